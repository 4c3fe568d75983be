// Editing the point lists of segments and mesh rows: divide, weld, segment
// order, reverse, relax and smooth. Each rebuilds a point list once, and the
// cross sections of an outline move with their points.
#include "model/ListRemoval.h"
#include "model/clsMesh.h"
#include "model/modMath.h"

#include <algorithm>
#include <vector>

namespace {

std::int32_t PointsOf(const Segment& s) { return recs::Bound(s.Points, s.PointCount); }

// A point list rebuilt from a segment's old one: each new point is an old
// point, kept whole, or a new one. Finish puts the list in place and moves
// each cross-section entry (entry j belongs to point j) with its point; new
// points get empty entries and the entries of dropped points go.
class PointRebuild {
public:
    // The old list is kept as a copy, so Old and Keep go on reading the old points, whatever
    // happens to the segment itself.
    explicit PointRebuild(const Segment& s) : m_old(s.Points), m_count(PointsOf(s))
    {
        m_points.reserve(qsizetype(m_count) + 1);
        // The new entry 0 is the old entry 0, or an empty vertex for an empty old list, so the
        // 1-based layout survives the rebuild.
        m_points.append(m_count >= 0 && !m_old.isEmpty() ? m_old.at(0) : Vertex{});
        m_from.reserve(std::size_t(m_count) + 1);
        // m_from[j] holds the old index that new point j came from. A 0 marks a new point, and the
        // 0 for entry 0 lines both lists up.
        m_from.push_back(0);
    }
    std::int32_t OldCount() const { return m_count; }
    const Vertex& Old(std::int32_t j) const { return m_old.at(j); }
    void Keep(std::int32_t j)
    {
        m_points.append(m_old.at(j));
        // The same j may be kept twice; each copy then takes that point's cross-section entry.
        m_from.push_back(j);
    }
    void Add(const Vertex& v)
    {
        m_points.append(v);
        m_from.push_back(0);
    }
    void Finish(Segment& s)
    {
        // Both cross-section lists are remapped through the same m_from. Neither call reads
        // s.Points, so the points can be replaced afterwards.
        MoveEntries(s.CrossSections, s.CrossSectionCount);
        MoveEntries(s.CrossSectionsTop, s.CrossSectionTopCount);
        s.PointCount = std::int32_t(m_points.size() - 1);
        // m_points is moved out, so each rebuild is finished once.
        s.Points = std::move(m_points);
    }

private:
    void MoveEntries(CrossSectionList& list, std::int32_t& count) const
    {
        // A list without entries is left as it is.
        const std::int32_t n = recs::Bound(list, count);
        if (n == 0)
            return;
        std::size_t last = 0;  // the last new point that takes an entry
        // Example: 5 old points and 5 entries, with points 1, 3 and 5 kept, give m_from {0, 1, 3,
        // 5} and entries {e0, e1, e3, e5}. With only 3 entries, last is 2 and the result is {e0,
        // e1, e3}, so the third new point gets none.
        for (std::size_t j = 1; j < m_from.size(); ++j) {
            if (m_from[j] >= 1 && m_from[j] <= n)
                last = j;
        }
        CrossSectionList out;
        out.reserve(qsizetype(last) + 1 + std::max(0, n - m_count));
        out.append(list.at(0));
        // A new point up to last that has no old entry gets an empty CrossSection, so later
        // entries stay on their points.
        for (std::size_t j = 1; j <= last; ++j)
            out.append(m_from[j] >= 1 && m_from[j] <= n ? list.at(m_from[j]) : CrossSection{});
        // Entries past the old points belong to none and stay.
        for (std::int32_t k = m_count + 1; k <= n; ++k)
            out.append(list.at(k));
        // The count leaves out entry 0, like PointCount.
        count = std::int32_t(out.size() - 1);
        list = std::move(out);
    }

    const VertexList m_old;
    const std::int32_t m_count;
    VertexList m_points;
    std::vector<std::int32_t> m_from;
};

// Builds a point through modMath::InsertPoint on a throwaway list, so new points get the fields
// InsertPoint gives a fresh point. Entry 1 is read as the one point inserted into the empty list.
Vertex NewPoint(double x, double y)
{
    VertexList scratch;
    std::int32_t n = 0;
    std::int32_t at = 1;
    modMath::InsertPoint(at, x, y, scratch, n);
    return scratch.at(1);
}

void SetAllSelected(Segment& row, bool on)
{
    const std::int32_t n = PointsOf(row);
    for (std::int32_t j = 1; j <= n; ++j) {
        if (row.Points.at(j).Selected != on)
            row.Points[j].Selected = on;
    }
}

}  // namespace

void clsMesh::DivideObject(IPatternWindow* Target)
{
    // Only segments present at the start are examined. step counts them, while i indexes a list
    // that shrinks when a divided segment is removed and grows at the end with each new piece.
    const std::int32_t examined = recs::Bound(Segments, SegmentCount);
    std::int32_t i = 1;
    for (std::int32_t step = 1; step <= examined && i <= recs::Bound(Segments, SegmentCount); ++step) {
        if (!SegmentSelected(i)) {
            ++i;
            continue;
        }
        const Segment source = Segments.at(i);
        PointRebuild part(source);
        PointRebuild rest(source);
        const std::int32_t n = part.OldCount();
        std::int32_t f = 0;
        std::int32_t l = 0;
        // The selected points go to the piece. f is the first selected point and l the last; l
        // stays 0 when only one point is selected.
        for (std::int32_t j = 1; j <= n; ++j) {
            if (source.Points.at(j).Selected) {
                part.Keep(j);
                if (f == 0)
                    f = j;
                else
                    l = j;
            }
        }
        // The kept segment holds the unselected points, plus f and l as joints unless they are its
        // ends. Example: 6 points with 2 to 5 selected give a piece of 2, 3, 4, 5 and a kept
        // segment of 1, 2, 5, 6.
        for (std::int32_t j = 1; j <= n; ++j) {
            if (!source.Points.at(j).Selected || (j == f && f != 1) || (j == l && l != n))
                rest.Keep(j);
        }
        // The piece starts as a full copy of the source, so Finish maps the source's cross
        // sections onto the selected points.
        Segment piece = source;
        part.Finish(piece);
        AddSegment(piece);
        // The reference is taken only after AddSegment has changed Segments.
        Segment& kept = Segments[i];
        rest.Finish(kept);
        // A segment whose points all went into the piece is removed. i is not advanced, because
        // the next segment moves into its place.
        if (kept.PointCount == 0) {
            modMath::RemoveSegmentRecord(i, Segments, SegmentCount);
            continue;
        }
        DeselectSegment(Target, i);
        ++i;
    }
}

void clsMesh::WeldSegments(IPatternWindow*, std::int32_t SourceSegmentIndex, std::int32_t TargetSegmentIndex)
{
    const std::int32_t s = SourceSegmentIndex;
    const std::int32_t t = TargetSegmentIndex;
    if (s == t || !recs::Valid(Segments, SegmentCount, s) || !recs::Valid(Segments, SegmentCount, t))
        return;
    const Segment& source = Segments.at(s);
    const std::int32_t n = PointsOf(source);
    // k is the target's first selected point. With no selected point, or an empty source, nothing
    // changes.
    const std::int32_t k = modMath::GetNextSelectedPoint(1, Segments.at(t).Points, Segments.at(t).PointCount);
    if (n == 0 || k == 0)
        return;
    // Target point k is replaced by the source's points, moved so that source point 1 lands on it.
    // Its cross-section entry goes, and the source points get empty entries.
    PointRebuild weld(Segments.at(t));
    const std::int32_t m = weld.OldCount();
    const Vertex& qk = weld.Old(k);
    const double dx = qk.X - source.Points.at(1).X;
    const double dy = qk.Y - source.Points.at(1).Y;
    // ex, ey is the source's end-to-end offset, by which every target point after k is shifted.
    const double ex = source.Points.at(n).X - source.Points.at(1).X;
    const double ey = source.Points.at(n).Y - source.Points.at(1).Y;
    for (std::int32_t j = 1; j < k; ++j)
        weld.Keep(j);
    source.Points.forEachRun(1, qsizetype(n) + 1, [&](const Vertex* run, qsizetype, qsizetype count) {
        for (qsizetype c = 0; c < count; ++c)
            weld.Add(NewPoint(run[c].X + dx, run[c].Y + dy));
    });
    for (std::int32_t j = k + 1; j <= m; ++j) {
        weld.Keep(j);
    }
    Segment& target = Segments[t];
    weld.Finish(target);
    // Example: target (0, 0), (10, 0), (20, 0) with k = 2 and source (0, 0), (0, 5), (3, 5) give
    // (0, 0), (10, 0), (10, 5), (13, 5), (23, 5). The loop starts at k + n, the first old target
    // point after the source's points.
    for (std::int32_t j = k + n; j <= target.PointCount; ++j) {
        Vertex& p = target.Points[j];
        p.X += ex;
        p.Y += ey;
    }
    // The source is removed only after the target is written, so index t is used before any
    // removal can shift it.
    modMath::RemoveSegmentRecord(s, Segments, SegmentCount);
}

// Swaps TargetIndex with the segment under the mouse. An invalid index on either side sets
// TargetIndex to 0 and returns false; hitting the same segment returns true and changes nothing.
bool clsMesh::SetSegmentPositionInArrayFromMouse(std::int32_t& TargetIndex, double X, double Y)
{
    if (!recs::Valid(Segments, SegmentCount, TargetIndex)) {
        TargetIndex = 0;
        return false;
    }
    const std::int32_t i = getSegmentIndexFromMouse(X, Y);
    if (!recs::Valid(Segments, SegmentCount, i)) {
        TargetIndex = 0;
        return false;
    }
    if (i != TargetIndex) {
        // a is copied first because the first replace overwrites that entry.
        const Segment a = Segments.at(TargetIndex);
        Segments.replace(TargetIndex, Segments.at(i));
        Segments.replace(i, a);
    }
    return true;
}

void clsMesh::ReorderObjectPoints()
{
    const std::int32_t count = recs::Bound(Segments, SegmentCount);
    for (std::int32_t i = 1; i <= count; ++i) {
        if (!SegmentSelected(i))
            continue;
        PointRebuild reversed(Segments.at(i));
        // Keeping the old points from last to first reverses the segment, and its cross-section
        // entries reverse with them.
        for (std::int32_t j = reversed.OldCount(); j >= 1; --j)
            reversed.Keep(j);
        reversed.Finish(Segments[i]);
    }
    const std::int32_t meshes = recs::Bound(Meshes, MeshCount);
    for (std::int32_t i = 1; i <= meshes; ++i) {
        if (!MeshSelected(i))
            continue;
        Mesh& mesh = Meshes[i];
        // Each selected mesh has its grid transposed and its name cleared, and then every row is
        // reversed.
        modMath::TransposeMeshGrid(mesh);
        mesh.Name.clear();
        const std::int32_t rows = recs::Bound(mesh.Segments, mesh.SegmentCount);
        for (std::int32_t r = 1; r <= rows; ++r)
            modMath::ReversePoints(mesh.Segments[r]);
    }
}

void clsMesh::RelaxObject()
{
    const std::int32_t count = recs::Bound(Segments, SegmentCount);
    for (std::int32_t i = 1; i <= count; ++i) {
        if (!SegmentSelected(i) || PointsOf(Segments.at(i)) < 3)
            continue;
        PointRebuild relaxed(Segments.at(i));
        const std::int32_t n = relaxed.OldCount();
        for (std::int32_t j = 1; j <= n; ++j) {
            // Keeps the odd-numbered points and the last one: 6 points become 1, 3, 5, 6, and 5
            // points become 1, 3, 5. Segments with fewer than 3 points are skipped.
            if (j % 2 == 1 || j == n)
                relaxed.Keep(j);
        }
        relaxed.Finish(Segments[i]);
    }
    const std::int32_t meshes = recs::Bound(Meshes, MeshCount);
    for (std::int32_t i = 1; i <= meshes; ++i) {
        if (!MeshSelected(i))
            continue;
        Mesh& mesh = Meshes[i];
        const std::int32_t rows = recs::Bound(mesh.Segments, mesh.SegmentCount);
        // Every row of a selected mesh is thinned, whatever its length.
        for (std::int32_t r = 1; r <= rows; ++r)
            modMath::RemoveAlternatePoints(mesh.Segments[r].Points, mesh.Segments[r].PointCount);
    }
}

namespace {

// The first and last selected points of a segment; 0 and 0 for none.
std::pair<std::int32_t, std::int32_t> SelectedSpan(const Segment& s)
{
    // Example: with points 2 and 5 selected in a 6-point segment, this gives {2, 5}; a single
    // selected point gives first equal to last.
    const std::int32_t first = modMath::GetNextSelectedPoint(1, s.Points, s.PointCount);
    std::int32_t last = first;
    if (first == 0)
        return {0, 0};
    // forEachRun passes each run with the index of its first element, so at + k is the point
    // number.
    s.Points.forEachRun(first + 1, qsizetype(PointsOf(s)) + 1, [&last](const Vertex* run, qsizetype at, qsizetype c) {
        for (qsizetype k = 0; k < c; ++k) {
            if (run[k].Selected)
                last = std::int32_t(at + k);
        }
    });
    return {first, last};
}

}  // namespace

limits::Growth clsMesh::SmoothGrowth() const
{
    // Predicts what SmoothObject adds. A segment gains last - first midpoints, and a row of a
    // selected mesh with n points gains n - 1. LongestRow keeps the largest new length and Entries
    // sums the added points. Example: a 5-point row gives a longest row of 9 and 4 entries.
    limits::Growth g;
    const auto add = [&g](std::int64_t points, std::int64_t added) {
        g.LongestRow = std::max(g.LongestRow, points + added);
        g.Entries += added;
    };
    const std::int32_t count = recs::Bound(Segments, SegmentCount);
    for (std::int32_t i = 1; i <= count; ++i) {
        // As in SmoothObject, a segment counts by its selected span, not by SegmentSelected.
        const auto [first, last] = SelectedSpan(Segments.at(i));
        if (last > first)
            add(PointsOf(Segments.at(i)), last - first);
    }
    const std::int32_t meshes = recs::Bound(Meshes, MeshCount);
    for (std::int32_t i = 1; i <= meshes; ++i) {
        if (!MeshSelected(i))
            continue;
        const Mesh& mesh = Meshes.at(i);
        const std::int32_t rows = recs::Bound(mesh.Segments, mesh.SegmentCount);
        for (std::int32_t r = 1; r <= rows; ++r) {
            const std::int32_t n = PointsOf(mesh.Segments.at(r));
            if (n >= 2)
                add(n, n - 1);
        }
    }
    return g;
}

limits::Growth clsMesh::WeldGrowth(std::int32_t SourceSegmentIndex, std::int32_t TargetSegmentIndex) const
{
    // Example: a 3-point source welded into a 3-point target gives a 5-point row.
    if (SourceSegmentIndex == TargetSegmentIndex || !recs::Valid(Segments, SegmentCount, SourceSegmentIndex) ||
        !recs::Valid(Segments, SegmentCount, TargetSegmentIndex))
        return {};
    // The source's points take the place of one target point; the source goes.
    return {std::int64_t(PointsOf(Segments.at(TargetSegmentIndex))) + PointsOf(Segments.at(SourceSegmentIndex)) - 1, 0};
}

void clsMesh::SmoothObject()
{
    const std::int32_t count = recs::Bound(Segments, SegmentCount);
    for (std::int32_t i = 1; i <= count; ++i) {
        const Segment& s = Segments.at(i);
        // With no selected point the span is {0, 0}, and with one it is first equal to last;
        // either leaves the segment unchanged.
        const auto [first, last] = SelectedSpan(s);
        if (last == first)
            continue;
        const std::int32_t n = PointsOf(s);
        PointRebuild smooth(s);
        for (std::int32_t j = 1; j <= n; ++j) {
            smooth.Keep(j);
            // A midpoint follows each point from first up to the one before last. Example: 5
            // points with 2 and 4 selected get midpoints after 2 and 3, giving 7 points. Midpoints
            // carry empty cross-section entries.
            if (j >= first && j < last) {
                const Vertex& p = smooth.Old(j);
                const Vertex& q = smooth.Old(j + 1);
                smooth.Add(NewPoint((p.X + q.X) / 2, (p.Y + q.Y) / 2));
            }
        }
        smooth.Finish(Segments[i]);
    }
    // Each row is subdivided with the whole mesh selected, so the midpoints
    // of every row but the last end up selected.
    const std::int32_t meshes = recs::Bound(Meshes, MeshCount);
    for (std::int32_t i = 1; i <= meshes; ++i) {
        if (!MeshSelected(i))
            continue;
        Mesh& mesh = Meshes[i];
        const std::int32_t rows = recs::Bound(mesh.Segments, mesh.SegmentCount);
        // Every row is selected before any row is subdivided.
        for (std::int32_t r = 1; r <= rows; ++r)
            SetAllSelected(mesh.Segments[r], true);
        for (std::int32_t r = 1; r <= rows; ++r) {
            Segment& row = mesh.Segments[r];
            modMath::SubdivideSelectedPoints(row.Points, row.PointCount);
            // Re-selecting a subdivided row takes in its new midpoints; the last row keeps
            // whatever selection SubdivideSelectedPoints left.
            if (r < rows)
                SetAllSelected(row, true);
        }
    }
}
