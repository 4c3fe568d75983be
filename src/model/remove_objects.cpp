// Taking objects out of the document: the selected ones, one by index, or a
// whole list. Every removal walks its list once, so removing k of n entries
// costs O(n), not O(k n).
#include "clsMesh.h"
#include "ListRemoval.h"

#include <vector>

using recs::KeepFlags;

namespace {

std::int32_t RealPointCount(const Segment& s) { return recs::Bound(s.Points, s.PointCount); }

bool HasSelectedPoint(const Segment& s)
{
    const std::int32_t n = RealPointCount(s);
    for (std::int32_t p = 1; p <= n; ++p) {
        if (s.Points.at(p).Selected)
            return true;
    }
    return false;
}

// Whether removing the selection changes the segment.
bool Touched(const Segment& s) { return RealPointCount(s) == 0 || HasSelectedPoint(s); }

// Removes the selected points of `s`, and with each point the cross sections
// that belonged to it (entry j of either list belongs to point j; entries
// beyond the points belong to none and stay).
void RemoveSelectedPoints(Segment& s)
{
    const KeepFlags pointKept
        = recs::KeepWhere(s.Points, s.PointCount, [](std::int32_t, const Vertex& p) { return !p.Selected; });
    const auto owned = [&pointKept](std::int32_t j, const CrossSection&) {
        return std::size_t(j) >= pointKept.size() || pointKept[std::size_t(j)];
    };
    recs::KeepWhere(s.CrossSections, s.CrossSectionCount, owned);
    recs::KeepWhere(s.CrossSectionsTop, s.CrossSectionTopCount, owned);
}

// The new index of each entry 1..n after a removal (0 for a removed one).
std::vector<std::int32_t> NewIndexes(const KeepFlags& keep)
{
    std::vector<std::int32_t> to(keep.size(), 0);
    std::int32_t next = 0;
    for (std::size_t i = 1; i < keep.size(); ++i)
        to[i] = keep[i] ? ++next : 0;
    return to;
}

// An index that named a removed entry, or none, becomes 0.
std::int32_t Renumbered(const std::vector<std::int32_t>& to, std::int32_t index)
{
    return index >= 1 && std::size_t(index) < to.size() ? to[std::size_t(index)] : 0;
}

template <class L>
void Empty(L& list, std::int32_t& count)
{
    list.clear();
    count = 0;
}

}  // namespace

void clsMesh::RemoveSegment(std::int32_t SegmentIndex)
{
    // Only the segments that change are written, so an untouched list stays
    // shared with its copies.
    const KeepFlags untouched
        = recs::FlagsOf(Segments, SegmentCount, [SegmentIndex](std::int32_t i, const Segment& s) {
              return (SegmentIndex != 0 && i != SegmentIndex) || !Touched(s);
          });
    KeepFlags keep(untouched.size(), 1);
    for (std::size_t i = 1; i < keep.size(); ++i) {
        if (untouched[i])
            continue;
        Segment& s = Segments[qsizetype(i)];
        RemoveSelectedPoints(s);
        keep[i] = RealPointCount(s) > 0;
    }
    SegmentCount = recs::KeepEntries(Segments, SegmentCount, keep);
}

void clsMesh::RemoveMesh()
{
    recs::KeepWhere(Meshes, MeshCount, [this](std::int32_t i, const Mesh&) { return !MeshSelected(i); });
}

void clsMesh::RemoveElement()
{
    const KeepFlags keep = recs::KeepWhere(
        Elements, ElementCount, [this](std::int32_t i, const Element&) { return !ElementSelected(i); });
    if (recs::AllKept(keep))
        return;
    const std::vector<std::int32_t> to = NewIndexes(keep);
    // The slice number (SliceIndex) names no element and stays.
    for (std::int32_t i = 1; i <= ElementCount; ++i) {
        Element& e = Elements[i];
        e.ParentIndex = Renumbered(to, e.ParentIndex);
    }
    for (std::int32_t i = 1; i <= ElementMatrix.UpperX(); ++i) {
        for (std::int32_t j = 1; j <= ElementMatrix.UpperY(); ++j) {
            const std::int32_t v = ElementMatrix.Ref(i, j);
            if (v != 0)
                ElementMatrix.Set(i, j, Renumbered(to, v));
        }
    }
}

void clsMesh::RemoveInfoText()
{
    recs::KeepWhere(InfoTexts, InfoTextCount,
                    [this](std::int32_t i, const InfoText&) { return !InfoTextSelected(i); });
}

void clsMesh::RemoveUserPoint()
{
    recs::KeepWhere(UserPoints, UserPointCount, [](std::int32_t, const Vertex& p) { return !p.Selected; });
}

void clsMesh::DeleteMeshIndex(std::int32_t MeshIndex)
{
    if (MeshIndex != 0)
        recs::RemoveAt(Meshes, MeshCount, MeshIndex);
    else
        recs::KeepWhere(Meshes, MeshCount, [](std::int32_t, const Mesh&) { return false; });
}

void clsMesh::DeleteSegments() { Empty(Segments, SegmentCount); }
void clsMesh::DeleteMesh() { Empty(Meshes, MeshCount); }
void clsMesh::DeleteElements()
{
    Empty(Elements, ElementCount);
    // The matrix keeps its size but names no element any more.
    if (ElementMatrix.UpperX() >= 0)
        ElementMatrix.Resize(ElementMatrix.UpperX(), ElementMatrix.UpperY());
}
void clsMesh::DeleteUserPoints() { Empty(UserPoints, UserPointCount); }
void clsMesh::DeleteInfoText() { Empty(InfoTexts, InfoTextCount); }

void clsMesh::DeleteJoints()
{
    const std::int32_t n = recs::Bound(Elements, ElementCount);
    for (std::int32_t i = 1; i <= n; ++i) {
        Element& e = Elements[i];
        e.JointSize = 0;
        e.JointsLeftRightCreated = false;
        e.JointsTopBottomCreated = false;
        e.JointsLeft.clear();
        e.JointsRight.clear();
        e.JointsTop.clear();
        e.JointsBottom.clear();
    }
}
