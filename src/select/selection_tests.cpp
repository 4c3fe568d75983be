// Whether an object counts as selected: any of its points is.
#include "model/clsMesh.h"

bool clsMesh::ElementSelected(std::int32_t Index) const
{
    if (!recs::Valid(Elements, ElementCount, Index))
        return false;
    const Element& e = Elements.at(Index);
    for (std::int32_t i = 1; i <= e.TileXCount; ++i) {
        for (std::int32_t j = 1; j <= e.TileYCount; ++j) {
            if (!e.Tiles.Contains(i, j))
                continue;
            const Tile& t = e.Tiles.Ref(i, j);
            for (int k = 1; k <= 4; ++k) {
                if (t.Points[k].Selected)
                    return true;
            }
        }
    }
    return false;
}

bool clsMesh::MeshSelected(std::int32_t Index) const
{
    if (!recs::Valid(Meshes, MeshCount, Index))
        return false;
    const Mesh& m = Meshes.at(Index);
    const std::int32_t rows = recs::Bound(m.Segments, m.SegmentCount);
    for (std::int32_t r = 1; r <= rows; ++r) {
        const Segment& row = m.Segments.at(r);
        const std::int32_t n = recs::Bound(row.Points, row.PointCount);
        for (std::int32_t p = 1; p <= n; ++p) {
            if (row.Points.at(p).Selected)
                return true;
        }
    }
    return false;
}

bool clsMesh::InfoTextSelected(std::int32_t Index) const
{
    if (!recs::Valid(InfoTexts, InfoTextCount, Index))
        return false;
    const InfoText& t = InfoTexts.at(Index);
    for (int k = 1; k <= 4; ++k) {
        if (t.Points[k].Selected)
            return true;
    }
    return false;
}
