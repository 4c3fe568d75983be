// Selecting and clearing whole objects. Only flags that change are written,
// so lists shared with history steps are copied only where they change. An
// index that names no object changes nothing.
#include "PointFlags.h"
#include "model/clsMesh.h"

#include <vector>

using namespace selflags;

namespace {

// Writes all four corners unconditionally. Callers first check AnyCorner, so a quad whose corners
// already match is not written.
void SetQuad(Quad& q, bool flag)
{
    for (int k = 1; k <= 4; ++k)
        q[k].Selected = flag;
}

// The outline of segment i.
void SetOutline(CowList<Segment>& segments, std::int32_t i, bool flag)
{
    // Reads through at() and writes through [] only when Changes reports a flag that differs. This
    // way a list shared with history steps is not copied when nothing changes.
    const Segment& s = segments.at(i);
    if (Changes(s.Points, s.PointCount, flag)) {
        Segment& w = segments[i];
        Set(w.Points, w.PointCount, flag);
    }
}

// Cross section j of segment i, when the segment has it.
void SetCrossSection(CowList<Segment>& segments, std::int32_t count, std::int32_t i, std::int32_t j, bool flag)
{
    // Callers pass indexes unchecked, so an invalid segment or a missing cross section returns
    // here silently.
    if (!recs::Valid(segments, count, i))
        return;
    const Segment& s = segments.at(i);
    if (!recs::Valid(s.CrossSections, s.CrossSectionCount, j))
        return;
    const CrossSection& c = s.CrossSections.at(j);
    if (Changes(c.Points, c.PointCount, flag)) {
        CrossSection& w = segments[i].CrossSections[j];
        Set(w.Points, w.PointCount, flag);
    }
}

}  // namespace

void clsMesh::SelectUserPoints(IPatternWindow* Target)
{
    if (Changes(UserPoints, UserPointCount, true))
        Set(UserPoints, UserPointCount, true);
}

void clsMesh::SelectSegment(IPatternWindow* Target, std::int32_t Index)
{
    if (recs::Valid(Segments, SegmentCount, Index))
        SetOutline(Segments, Index, true);
}

void clsMesh::DeselectSegment(IPatternWindow* Target, std::int32_t Index)
{
    if (!recs::Valid(Segments, SegmentCount, Index))
        return;
    // The outline is cleared first, and then each cross section.
    SetOutline(Segments, Index, false);
    // Every cross section, also those past the outline's last point, so
    // nothing is left selected that no command could clear.
    const std::int32_t n = recs::Bound(Segments.at(Index).CrossSections, Segments.at(Index).CrossSectionCount);
    for (std::int32_t j = 1; j <= n; ++j)
        SetCrossSection(Segments, SegmentCount, Index, j, false);
}

void clsMesh::SelectCrossSection(IPatternWindow* Target, std::int32_t SegmentIndex, std::int32_t CrossSectionIndex)
{
    SetCrossSection(Segments, SegmentCount, SegmentIndex, CrossSectionIndex, true);
}

void clsMesh::DeselectCrossSection(std::int32_t SegmentIndex, std::int32_t CrossSectionIndex)
{
    SetCrossSection(Segments, SegmentCount, SegmentIndex, CrossSectionIndex, false);
}

// Gives every cross section the point indexes that are selected in any cross section. For example,
// suppose section 1 has point 2 selected and section 2 has point 3 selected. Then marked holds
// indexes 2 and 3, and both sections end with points 2 and 3 selected. A section with only two
// points gains just point 2.
void clsMesh::SelectSlice(std::int32_t SegmentIndex)
{
    if (!recs::Valid(Segments, SegmentCount, SegmentIndex))
        return;
    // One pass gathers the point indexes selected in some cross section, a
    // second selects them in every cross section that has them.
    std::vector<char> marked;
    // The cross sections are fetched again at each use rather than held. Each read then sees
    // Segments as it stands after the writes made earlier in the second pass.
    const auto crossSections = [this, SegmentIndex]() -> const CrossSectionList& {
        return Segments.at(SegmentIndex).CrossSections;
    };
    const std::int32_t n = recs::Bound(crossSections(), Segments.at(SegmentIndex).CrossSectionCount);
    for (std::int32_t j = 1; j <= n; ++j) {
        const CrossSection& c = crossSections().at(j);
        ForEachRun(c.Points, c.PointCount, [&marked](const Vertex* run, qsizetype first, qsizetype count) {
            for (qsizetype k = 0; k < count; ++k) {
                if (run[k].Selected) {
                    // The marked vector grows, zero-filled, so that its size is the highest marked
                    // index plus one. Slot 0 is never set, because point indexes start at 1.
                    if (qsizetype(marked.size()) <= first + k)
                        marked.resize(std::size_t(first + k + 1), 0);
                    marked[std::size_t(first + k)] = 1;
                }
            }
        });
    }
    for (std::int32_t j = 1; j <= n; ++j) {
        const CrossSection& c = crossSections().at(j);
        // The scan is limited to both this section's points and the marked range. When nothing is
        // marked, last is -1 and the section is skipped.
        const std::int32_t last = std::min(recs::Bound(c.Points, c.PointCount), std::int32_t(marked.size()) - 1);
        std::int32_t k = 1;
        // Finds the first point that would change. A section with none is never written, so it is
        // not copied.
        while (k <= last && !(marked[std::size_t(k)] && !c.Points.at(k).Selected))
            ++k;
        if (k > last)
            continue;  // nothing to add here
        VertexList& points = Segments[SegmentIndex].CrossSections[j].Points;
        for (; k <= last; ++k) {
            // Reads through as_const so that the check does not go through the writable path; only
            // points that change are assigned.
            if (marked[std::size_t(k)] && !std::as_const(points).at(k).Selected)
                points[k].Selected = true;
        }
    }
}

namespace {
// The caller has validated index. Each row is checked and written on its own, so rows that already
// match stay untouched.
void SetMesh(QList<Mesh>& meshes, std::int32_t index, bool flag)
{
    const std::int32_t rows = recs::Bound(meshes.at(index).Segments, meshes.at(index).SegmentCount);
    for (std::int32_t r = 1; r <= rows; ++r) {
        const Segment& row = meshes.at(index).Segments.at(r);
        if (Changes(row.Points, row.PointCount, flag)) {
            Segment& w = meshes[index].Segments[r];
            Set(w.Points, w.PointCount, flag);
        }
    }
}

void SetElement(CowList<Element>& elements, std::int32_t index, bool flag)
{
    // The first pass only reads: it checks whether any tile has a corner with the opposite flag.
    // If none does, the element is left unwritten.
    bool changes = false;
    ForEachTile(elements.at(index), [&](const Tile& t, std::int32_t, std::int32_t) {
        changes = changes || AnyCorner(t.Points, !flag);
    });
    if (!changes)
        return;
    Element& e = elements[index];
    std::int32_t nx = 0;
    std::int32_t ny = 0;
    // TileBounds gives the tile grid size, and every tile in it gets all four corners set.
    TileBounds(e, nx, ny);
    for (std::int32_t x = 1; x <= nx; ++x) {
        for (std::int32_t y = 1; y <= ny; ++y)
            SetQuad(e.Tiles.Ptr(x, y)->Points, flag);
    }
}

void SetInfoText(QList<InfoText>& texts, std::int32_t index, bool flag)
{
    // The corners are written only when at least one of them differs from flag.
    if (AnyCorner(texts.at(index).Points, !flag))
        SetQuad(texts[index].Points, flag);
}
}  // namespace

void clsMesh::SelectMesh(std::int32_t MeshIndex)
{
    if (recs::Valid(Meshes, MeshCount, MeshIndex))
        SetMesh(Meshes, MeshIndex, true);
}

void clsMesh::DeselectMesh(IPatternWindow* Target, std::int32_t Index)
{
    if (recs::Valid(Meshes, MeshCount, Index))
        SetMesh(Meshes, Index, false);
}

void clsMesh::SelectElement(std::int32_t Index)
{
    if (recs::Valid(Elements, ElementCount, Index))
        SetElement(Elements, Index, true);
}

void clsMesh::SelectInfoText(std::int32_t Index)
{
    if (recs::Valid(InfoTexts, InfoTextCount, Index))
        SetInfoText(InfoTexts, Index, true);
}

void clsMesh::DeselectInfoText(std::int32_t Index)
{
    if (recs::Valid(InfoTexts, InfoTextCount, Index))
        SetInfoText(InfoTexts, Index, false);
}

// Each helper writes only on change, so calling this on an already selected document copies
// nothing. The loop bounds come from recs::Bound, so each index is in range.
void clsMesh::SelectAllObjects()
{
    SelectUserPoints(nullptr);
    for (std::int32_t i = 1; i <= recs::Bound(Segments, SegmentCount); ++i)
        SelectSegment(nullptr, i);
    for (std::int32_t m = 1; m <= recs::Bound(Meshes, MeshCount); ++m)
        SelectMesh(m);
    for (std::int32_t e = 1; e <= recs::Bound(Elements, ElementCount); ++e)
        SelectElement(e);
    for (std::int32_t t = 1; t <= recs::Bound(InfoTexts, InfoTextCount); ++t)
        SelectInfoText(t);
}

void clsMesh::DeselectAllObjects()
{
    if (Changes(UserPoints, UserPointCount, false))
        Set(UserPoints, UserPointCount, false);
    for (std::int32_t i = 1; i <= recs::Bound(Segments, SegmentCount); ++i)
        DeselectSegment(nullptr, i);
    for (std::int32_t m = 1; m <= recs::Bound(Meshes, MeshCount); ++m)
        DeselectMesh(nullptr, m);
    // Elements are cleared through SetElement directly, with indexes bounded by recs::Bound.
    for (std::int32_t e = 1; e <= recs::Bound(Elements, ElementCount); ++e)
        SetElement(Elements, e, false);
    for (std::int32_t t = 1; t <= recs::Bound(InfoTexts, InfoTextCount); ++t)
        DeselectInfoText(t);
}

void clsMesh::SelectWholeObject(IPatternWindow* Target)
{
    // Each test sees what the steps before it selected.
    if (UserPointSelected())
        SelectUserPoints(Target);
    for (std::int32_t i = 1; i <= recs::Bound(Segments, SegmentCount); ++i) {
        // A segment with any selected outline point gets its whole outline selected.
        if (SegmentSelected(i))
            SelectSegment(Target, i);
        const std::int32_t n = recs::Bound(Segments.at(i).CrossSections, Segments.at(i).CrossSectionCount);
        for (std::int32_t j = 1; j <= n; ++j) {
            // Suppose section 1 has a selected point. SelectSlice then selects that index in the
            // later sections, so their tests pass too and each of them is selected whole.
            if (CrossSectionPointSelected(i, j)) {
                SelectSlice(i);
                SelectCrossSection(Target, i, j);
            }
        }
    }
    for (std::int32_t m = 1; m <= recs::Bound(Meshes, MeshCount); ++m) {
        // Any selected point in any row selects every row of the mesh.
        if (MeshSelected(m))
            SelectMesh(m);
    }
    for (std::int32_t e = 1; e <= recs::Bound(Elements, ElementCount); ++e) {
        // Any selected tile corner selects every corner of every tile.
        if (ElementSelected(e))
            SelectElement(e);
    }
}
