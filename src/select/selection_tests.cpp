// Whether an object counts as selected: any of its points is, or all are.
// An index that names no object counts as an object without points.
#include "PointFlags.h"
#include "model/clsMesh.h"

using namespace selflags;

// This is true when any user point is selected.
bool clsMesh::UserPointSelected() const { return AnySelected(UserPoints, UserPointCount); }

bool clsMesh::SegmentSelected(std::int32_t Index) const
{
    // An invalid index counts as an object without points, so none of its points is selected.
    if (!recs::Valid(Segments, SegmentCount, Index))
        return false;
    const Segment& s = Segments.at(Index);
    return AnySelected(s.Points, s.PointCount);
}

bool clsMesh::SegmentSelectedWhole(std::int32_t Index) const
{
    // An invalid index counts as an object without points, and none of its points is unselected,
    // so the answer is true.
    if (!recs::Valid(Segments, SegmentCount, Index))
        return true;
    const Segment& s = Segments.at(Index);
    return AllSelected(s.Points, s.PointCount);
}

namespace {
// Cross section j of segment i, or nullptr when there is none.
const CrossSection* FindCrossSection(const CowList<Segment>& segments, std::int32_t count, std::int32_t i,
                                     std::int32_t j)
{
    // Returns null when either the segment or the cross section is missing.
    if (!recs::Valid(segments, count, i))
        return nullptr;
    const Segment& s = segments.at(i);
    return recs::Valid(s.CrossSections, s.CrossSectionCount, j) ? &s.CrossSections.at(j) : nullptr;
}
}  // namespace

bool clsMesh::CrossSectionPointSelected(std::int32_t SegmentIndex, std::int32_t CrossSectionIndex) const
{
    const CrossSection* c = FindCrossSection(Segments, SegmentCount, SegmentIndex, CrossSectionIndex);
    // A missing cross section has no selected point.
    return c && AnySelected(c->Points, c->PointCount);
}

bool clsMesh::CrossSectionSelected(std::int32_t SegmentIndex, std::int32_t CrossSectionIndex) const
{
    const CrossSection* c = FindCrossSection(Segments, SegmentCount, SegmentIndex, CrossSectionIndex);
    // A missing cross section counts as wholly selected.
    return !c || AllSelected(c->Points, c->PointCount);
}

// Checks point k in each cross section. For example, with sections of 3 and 5 points and k of 4,
// only the second section is checked. The result is also true when the segment has no cross
// sections.
bool clsMesh::SliceSelected(std::int32_t SegmentIndex, std::int32_t CrossSectionPointIndex) const
{
    if (!recs::Valid(Segments, SegmentCount, SegmentIndex))
        return true;
    const Segment& s = Segments.at(SegmentIndex);
    const std::int32_t n = recs::Bound(s.CrossSections, s.CrossSectionCount);
    const std::int32_t k = CrossSectionPointIndex;
    for (std::int32_t j = 1; j <= n; ++j) {
        const CrossSection& c = s.CrossSections.at(j);
        // A cross section without point k does not stand in the way.
        if (recs::Valid(c.Points, c.PointCount, k) && !c.Points.at(k).Selected)
            return false;
    }
    return true;
}

bool clsMesh::MeshSelected(std::int32_t Index) const
{
    if (!recs::Valid(Meshes, MeshCount, Index))
        return false;
    const Mesh& m = Meshes.at(Index);
    const std::int32_t rows = recs::Bound(m.Segments, m.SegmentCount);
    // Returns at the first row that has a selected point.
    for (std::int32_t r = 1; r <= rows; ++r) {
        const Segment& row = m.Segments.at(r);
        if (AnySelected(row.Points, row.PointCount))
            return true;
    }
    return false;
}

bool clsMesh::ElementSelected(std::int32_t Index) const
{
    if (!recs::Valid(Elements, ElementCount, Index))
        return false;
    bool any = false;
    ForEachTile(Elements.at(Index), [&any](const Tile& t, std::int32_t, std::int32_t) {
        // Once a tile has a selected corner, the short-circuit skips AnyCorner for the remaining
        // tiles.
        any = any || AnyCorner(t.Points, true);
    });
    return any;
}

bool clsMesh::InfoTextSelected(std::int32_t Index) const
{
    return recs::Valid(InfoTexts, InfoTextCount, Index) && AnyCorner(InfoTexts.at(Index).Points, true);
}

// Counts selected user points, segment outline points, mesh row points and element tile corners.
// Cross-section points and info text corners are not counted. Each tile's copy of a shared corner
// counts on its own.
std::int32_t clsMesh::GetSelectedPointCount() const
{
    std::int32_t count = CountSelected(UserPoints, UserPointCount);
    const std::int32_t segments = recs::Bound(Segments, SegmentCount);
    for (std::int32_t i = 1; i <= segments; ++i) {
        const Segment& s = Segments.at(i);
        count += CountSelected(s.Points, s.PointCount);
    }
    const std::int32_t meshes = recs::Bound(Meshes, MeshCount);
    for (std::int32_t m = 1; m <= meshes; ++m) {
        const Mesh& mesh = Meshes.at(m);
        const std::int32_t rows = recs::Bound(mesh.Segments, mesh.SegmentCount);
        for (std::int32_t r = 1; r <= rows; ++r)
            count += CountSelected(mesh.Segments.at(r).Points, mesh.Segments.at(r).PointCount);
    }
    const std::int32_t elements = recs::Bound(Elements, ElementCount);
    for (std::int32_t e = 1; e <= elements; ++e) {
        ForEachTile(Elements.at(e), [&count](const Tile& t, std::int32_t, std::int32_t) {
            for (int k = 1; k <= 4; ++k)
                count += t.Points[k].Selected ? 1 : 0;
        });
    }
    return count;
}
