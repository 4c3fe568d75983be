// Whether an object counts as selected: any of its points is.
#include "model/clsMesh.h"

#include <algorithm>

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

namespace {
// How many of points 1..n of the list are selected, stopping at `stopAt`.
std::int32_t CountSelected(const VertexList& points, std::int32_t count, std::int32_t stopAt)
{
    const std::int32_t n = recs::Bound(points, count);
    std::int32_t selected = 0;
    for (std::int32_t p = 1; p <= n && selected < stopAt; ++p) {
        if (points.at(p).Selected)
            ++selected;
    }
    return selected;
}
}  // namespace

bool clsMesh::SegmentSelectedWhole(std::int32_t Index) const
{
    if (!recs::Valid(Segments, SegmentCount, Index))
        return false;
    const Segment& s = Segments.at(Index);
    return CountSelected(s.Points, s.PointCount, s.PointCount) == std::max(s.PointCount, 0);
}

bool clsMesh::SegmentSelected(std::int32_t Index) const
{
    if (!recs::Valid(Segments, SegmentCount, Index))
        return false;
    const Segment& s = Segments.at(Index);
    return CountSelected(s.Points, s.PointCount, 1) > 0;
}

bool clsMesh::SliceSelected(std::int32_t SegmentIndex, std::int32_t j) const
{
    if (!recs::Valid(Segments, SegmentCount, SegmentIndex))
        return false;
    const Segment& s = Segments.at(SegmentIndex);
    const std::int32_t n = recs::Bound(s.CrossSections, s.CrossSectionCount);
    for (std::int32_t k = 1; k <= n; ++k) {
        const CrossSection& c = s.CrossSections.at(k);
        if (recs::Valid(c.Points, c.PointCount, j) && !c.Points.at(j).Selected)
            return false;
    }
    return true;
}

bool clsMesh::CrossSectionSelected(std::int32_t SegmentIndex, std::int32_t CrossSectionIndex) const
{
    if (!recs::Valid(Segments, SegmentCount, SegmentIndex))
        return false;
    const Segment& s = Segments.at(SegmentIndex);
    if (!recs::Valid(s.CrossSections, s.CrossSectionCount, CrossSectionIndex))
        return false;
    const CrossSection& c = s.CrossSections.at(CrossSectionIndex);
    return CountSelected(c.Points, c.PointCount, c.PointCount) == std::max(c.PointCount, 0);
}

bool clsMesh::UserPointSelected() const { return false; }

bool clsMesh::CrossSectionPointSelected(std::int32_t SegmentIndex, std::int32_t CrossSectionIndex) const
{
    return false;
}

std::int32_t clsMesh::GetSelectedPointCount() const { return 0; }
