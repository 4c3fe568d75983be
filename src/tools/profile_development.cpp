// Profile development: an outline beside the symmetry axis turned into the
// edge of one flat slice of a body of revolution, and back.
#include "model/clsMesh.h"
#include "model/modMath.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979;

// Rewrites the points of `out` (a copy of `in`): X by `newX`, Y so that each
// step keeps the length of the step of `in` it comes from. A step without a
// real root keeps the previous point's height.
template <class F>
void Develop(const Segment& in, Segment& out, F newX)
{
    const std::int32_t n = std::min(recs::Bound(in.Points, in.PointCount), recs::Bound(out.Points, out.PointCount));
    double prevX = 0;
    double prevY = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
        const Vertex& p = in.Points.at(i);
        const double x = newX(p);
        double y = p.Y;
        if (i > 1) {
            const Vertex& q = in.Points.at(i - 1);
            const double l = modMath::GetDistance(q.X, q.Y, p.X, p.Y);
            const double d = l * l - (prevX - x) * (prevX - x);
            y = d >= 0 ? prevY + std::sqrt(d) : prevY;
        }
        Vertex& v = out.Points[i];
        if (std::isfinite(x) && std::isfinite(y)) {
            v.X = x;
            v.Y = y;
        }
        v.Selected = false;
        prevX = v.X;
        prevY = v.Y;
    }
}

}  // namespace

void clsMesh::OutlineToSlice(const Segment& Outline, Segment& Slice, std::int32_t SliceCount) const
{
    if (SliceCount < 1)
        return;
    const double s = Symmetry.X;
    Develop(Outline, Slice, [&](const Vertex& p) {
        return s - modMath::GetDistance(p.X, p.Y, s, p.Y) * Pi / SliceCount;
    });
}

limits::Growth clsMesh::ConvertGrowth() const
{
    limits::Growth g;
    const std::int32_t count = recs::Bound(Segments, SegmentCount);
    for (std::int32_t i = 1; i <= count; ++i) {
        if (!SegmentSelected(i))
            continue;
        const Segment& s = Segments.at(i);
        g.LongestRow = std::max<std::int64_t>(g.LongestRow, recs::Bound(s.Points, s.PointCount));
        g.Entries += limits::SegmentEntries(s);
    }
    return g;
}

void clsMesh::CreateSegmentFromOutline(IPatternWindow*, std::int32_t SliceCount)
{
    if (SliceCount < 1)
        return;
    const std::int32_t count = recs::Bound(Segments, SegmentCount);
    for (std::int32_t i = 1; i <= count; ++i) {
        if (!SegmentSelected(i))
            continue;
        Segment slice = Segments.at(i);
        OutlineToSlice(Segments.at(i), slice, SliceCount);
        AddSegment(slice);
    }
}

void clsMesh::CreateOutlineFromSegment(IPatternWindow*, std::int32_t SliceCount)
{
    if (SliceCount < 1)
        return;
    const double s = Symmetry.X;
    const std::int32_t count = recs::Bound(Segments, SegmentCount);
    for (std::int32_t i = 1; i <= count; ++i) {
        if (!SegmentSelected(i))
            continue;
        Segment outline = Segments.at(i);
        Develop(Segments.at(i), outline, [&](const Vertex& p) {
            return s - std::fabs(p.X - s) * SliceCount / Pi;
        });
        AddSegment(outline);
    }
}
