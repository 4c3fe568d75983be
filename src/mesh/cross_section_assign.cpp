// Assigning a drawn shape to the points of an outline: each copy is scaled to
// its point's distance from the symmetry axis, kept where the shape was drawn
// in the second list, and moved into place in the first.
#include "model/clsMesh.h"
#include "model/modMath.h"
#include "platform/Numeric.h"
#include "tools/SelectedPoints.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The smallest X of points 1..n, each taken in single precision.
float SmallestX(const VertexList& points, std::int32_t n)
{
    float least = std::numeric_limits<float>::infinity();
    for (std::int32_t i = 1; i <= n; ++i)
        least = std::min(least, float(points.at(i).X));
    return least;
}

bool Finite(const Vertex& v) { return std::isfinite(v.X) && std::isfinite(v.Y); }

}  // namespace

limits::Growth clsMesh::CrossSectionAssignGrowth(std::int32_t OutlineSegmentIndex,
                                                 std::int32_t CrossSectionSegmentIndex) const
{
    if (!recs::Valid(Segments, SegmentCount, OutlineSegmentIndex) ||
        !recs::Valid(Segments, SegmentCount, CrossSectionSegmentIndex))
        return {};
    const Segment& shape = Segments.at(CrossSectionSegmentIndex);
    const std::int32_t m = recs::Bound(shape.Points, shape.PointCount);
    if (m < 2)
        return {};
    // The outline's lists become one entry per point; the points that take
    // the shape hold m points in both.
    const Segment& o = Segments.at(OutlineSegmentIndex);
    const std::int32_t n = recs::Bound(o.Points, o.PointCount);
    const bool any = selpts::Any(o.Points, n);
    const auto points = [](const CrossSectionList& list, std::int32_t k) -> std::int64_t {
        return k < list.size() ? recs::Bound(list.at(k).Points, list.at(k).PointCount) : 0;
    };
    std::int64_t after = 1 + n + 2 * std::int64_t(n);
    for (std::int32_t i = 1; i <= n; ++i) {
        if (o.Points.at(i).Selected || !any)
            after += 2 * std::int64_t(m);
        else
            after += points(o.CrossSections, i) + points(o.CrossSectionsTop, i);
    }
    return {m, after - limits::SegmentEntries(o)};
}

// A shape of fewer than two points, or without extent left of its centre,
// gives no scale and changes nothing.
void clsMesh::CrossSectionAssign(std::int32_t OutlineSegmentIndex, std::int32_t CrossSectionSegmentIndex)
{
    if (!recs::Valid(Segments, SegmentCount, OutlineSegmentIndex) ||
        !recs::Valid(Segments, SegmentCount, CrossSectionSegmentIndex))
        return;
    const Segment& shape = Segments.at(CrossSectionSegmentIndex);
    const std::int32_t m = recs::Bound(shape.Points, shape.PointCount);
    if (m < 2)
        return;
    VertexList drawn = shape.Points;
    drawn.resize(qsizetype(m) + 1);
    for (std::int32_t p = 1; p <= m; ++p) {
        if (drawn.at(p).Selected)
            drawn[p].Selected = false;
    }
    // The centre of every copy before it moves, and its left half-width.
    const Vertex c = modMath::GetPolygonCenter(drawn, m);
    const double w = c.X - double(SmallestX(drawn, m));
    if (!Finite(c) || !(w > 0) || !std::isfinite(w))
        return;

    Segment o = Segments.at(OutlineSegmentIndex);
    const std::int32_t n = recs::Bound(o.Points, o.PointCount);
    recs::ResizeTo(o.CrossSections, n);
    o.CrossSectionCount = n;
    recs::ResizeTo(o.CrossSectionsTop, n);
    o.CrossSectionTopCount = n;
    for (std::int32_t j = 1; j <= n; ++j) {
        const CrossSection& read = o.CrossSections.at(j);
        const std::int32_t count = recs::Bound(read.Points, read.PointCount);
        for (std::int32_t p = 1; p <= count; ++p) {
            if (read.Points.at(p).Selected)
                o.CrossSections[j].Points[p].Selected = false;
        }
    }

    const double xs = Symmetry.X;
    // The reach of the outline: its farthest point from the axis.
    const float reach = n > 0 ? float(std::abs(xs - double(SmallestX(o.Points, n)))) : 0.0f;
    std::int32_t selected = 0;
    for (std::int32_t i = 1; i <= n; ++i)
        selected += o.Points.at(i).Selected ? 1 : 0;

    for (std::int32_t i = 1; i <= n; ++i) {
        const Vertex p = o.Points.at(i);
        if (!p.Selected && selected > 0)
            continue;
        const double r = xs - p.X;
        const double q = w / r;
        const double f = ((1 / q) * 100) / 100;
        if (!std::isfinite(f))
            continue;
        CrossSection& cs = o.CrossSections[i];
        std::optional<Vertex> old;
        if (cs.PointCount > 0) {
            const Vertex b = modMath::GetPolygonCenter(cs.Points, cs.PointCount);
            if (Finite(b))
                old = b;
        }
        cs.Points = drawn;
        cs.PointCount = m;
        for (std::int32_t k = 1; k <= m; ++k) {
            Vertex& v = cs.Points[k];
            modMath::ScalePoint(nullptr, c.X, c.Y, v.X, v.Y, f, f, true);
        }
        o.CrossSectionsTop[i] = cs;
        const double dx = platform::RoundHalfEven(old ? old->X - c.X : xs - c.X + double(reach));
        const double dy = platform::RoundHalfEven(old ? old->Y - c.Y : p.Y - c.Y);
        for (std::int32_t k = 1; k <= m; ++k) {
            Vertex& v = cs.Points[k];
            v.X += dx;
            v.Y += dy;
        }
    }
    Segments[OutlineSegmentIndex] = std::move(o);
}
