/*
 * Plane geometry and list editing shared by the model. The geometry helpers work on slopes,
 * intercepts, distances and centres, and signal vertical lines and empty inputs with fixed values
 * such as 1e9 and NaN rather than failing. The list helpers treat every record list as 1-based:
 * entry 0 is a placeholder that is kept through each edit, and a separate count n is limited by
 * recs::Bound before any index is used. Functions that change a list's length rebuild or resize it
 * and then write the new count back through n, so the list and its count stay matched.
 */
#include "modMath.h"

#include "SettingsValues.h"
#include "platform/Numeric.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace modMath {

namespace {

constexpr double Vertical = 1e9;      // slope and intercept of a vertical line
constexpr double Tiny = 1e-9;         // x values closer than this make a vertical line
constexpr double RightAngle = 1.570796326794895;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

double Sign(double v) { return v < 0 ? -1.0 : (v > 0 ? 1.0 : 0.0); }

// With no points the centre is NaN in both coordinates rather than a division by zero.
Vertex CenterOf(double sumX, double sumY, std::int64_t count)
{
    Vertex v;
    v.X = count > 0 ? sumX / double(count) : NaN;
    v.Y = count > 0 ? sumY / double(count) : NaN;
    return v;
}

// A new point always takes the mesh point colour, size 5, and starts unselected.
Vertex NewPoint(double x, double y)
{
    Vertex v;
    v.X = x;
    v.Y = y;
    v.Color = modSettings::ColorMeshPoint;
    v.Size = 5;
    v.Selected = false;
    return v;
}

// Removes entry `index` of 1..n; the list then holds exactly entries 0..n.
template <class L>
void RemoveEntry(std::int32_t index, L& list, std::int32_t& n)
{
    // An index outside 1..count, including 0, leaves the list and n untouched.
    const std::int32_t count = recs::Bound(list, n);
    if (index < 1 || index > count)
        return;
    recs::ResizeTo(list, count);
    list.remove(index);
    n = count - 1;
}

}  // namespace

// ---- Geometry --------------------------------------------------------------

double GetDistance(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double d = std::sqrt(dx * dx + dy * dy);
    // An overflow to infinity or a NaN input gives a distance of 0.
    return std::isfinite(d) ? d : 0.0;
}

void GetLineEquation(double x1, double y1, double x2, double y2, double& m, double& c)
{
    // Nearly equal x values cannot give a slope, so both m and c are set to the Vertical marker.
    if (std::abs(x1 - x2) < Tiny) {
        m = Vertical;
        c = Vertical;
        return;
    }
    // For (0, 1) and (2, 5), m = (1 − 5)/(0 − 2) = 2 and c = 5 − 2 × 2 = 1.
    m = (y1 - y2) / (x1 - x2);
    c = y2 - m * x2;
}

double GetAngleBetweenSlopes(double m1, double m2)
{
    // A denominator of zero means the slopes are perpendicular (m1 × m2 = −1).
    const double den = m1 * m2 + 1;
    if (den == 0)
        return RightAngle;
    // This is the tangent of the angle between the lines; for m1 = 0 and m2 = 1, t = 1 and the
    // result is atan 1, a quarter of π. The result always lies between 0 and a right angle.
    const double t = std::abs((m2 - m1) / den);
    if (t < Tiny)
        return 0;
    if (t < Vertical)
        return std::atan(t);
    return RightAngle;  // also a t that is not a number
}

std::int32_t GetQuadrant(double x1, double y1, double x2, double y2)
{
    // With screen y growing downwards, quadrant 1 is right and up, and the count continues
    // counter-clockwise. A point level with the start on either axis gives 0.
    if (x2 > x1 && y2 < y1)
        return 1;
    if (x2 < x1 && y2 < y1)
        return 2;
    if (x2 < x1 && y2 > y1)
        return 3;
    if (x2 > x1 && y2 > y1)
        return 4;
    return 0;
}

void RotatePoint(QObject*, double cx, double cy, double& px, double& py, double degrees)
{
    double m1 = 0, c1 = 0, m2 = 0, c2 = 0;
    // The line through the centre and a point 100 to its right is horizontal, so alpha is the
    // point's angle from the horizontal, between 0 and a right angle.
    GetLineEquation(cx, cy, cx + 100, cy, m1, c1);
    GetLineEquation(cx, cy, px, py, m2, c2);
    const double alpha = GetAngleBetweenSlopes(m1, m2);
    const double r = GetDistance(cx, cy, px, py);
    // Nudge a coordinate level with the centre so that both signs are set.
    if (px == cx)
        px += 0.1;
    if (py == cy)
        py += 0.1;
    // The signs of the centre-minus-point offsets pick the side the point lies on and set which
    // way the degrees turn theta.
    const double sx = Sign(cx - px);
    const double sy = Sign(cy - py);
    const double theta = alpha + sx * sy * degrees * platform::Pi / 180;
    px = sx * r * std::cos(sx * platform::Pi + theta) + cx;
    py = sy * r * std::sin(sy * platform::Pi + theta) + cy;
}

void ScalePoint(QObject*, double cx, double cy, double& px, double& py, double fx, double fy,
                bool absolute)
{
    const double dx = px - cx;
    const double dy = py - cy;
    // Absolute factors multiply the offset from the centre. Otherwise the factor is added to 1: fx
    // = 0.5 turns an offset of 10 into 15.
    if (absolute) {
        px = dx * fx + cx;
        py = dy * fy + cy;
    } else {
        px = (1 + fx) * dx + cx;
        py = (1 + fy) * dy + cy;
    }
}

void MirrorSelectedPoints(VertexList& points, std::int32_t n, double ax1, double ay1, double ax2,
                          double ay2)
{
    const bool vertical = ax1 == ax2;
    const bool horizontal = ay1 == ay2;
    // Only axes parallel to x or y are handled; any other axis leaves the points as they are.
    if (!vertical && !horizontal)
        return;
    const std::int32_t count = recs::Bound(points, n);
    for (std::int32_t i = 1; i <= count; ++i) {
        Vertex& p = points[i];
        if (!p.Selected)
            continue;
        if (vertical) {
            const double d = GetDistance(p.X, 0, ax1, 0);
            // The point is reflected across the vertical axis: with ax1 = 10, x = 13 becomes 7 and
            // x = 4 becomes 16. When both ends of the axis are the same point, the reflection is
            // made in both coordinates.
            p.X = p.X > ax1 ? p.X - 2 * d : p.X + 2 * d;
        }
        if (horizontal) {
            const double d = GetDistance(0, p.Y, 0, ay1);
            p.Y = p.Y > ay1 ? p.Y - 2 * d : p.Y + 2 * d;
        }
    }
}

Vertex GetMeshCenter(const QList<Segment>& rows, std::int32_t n)
{
    double sx = 0, sy = 0;
    std::int64_t count = 0;
    const std::int32_t nRows = recs::Bound(rows, n);
    for (std::int32_t r = 1; r <= nRows; ++r) {
        const Segment& row = rows.at(r);
        const std::int32_t nPoints = recs::Bound(row.Points, row.PointCount);
        for (std::int32_t j = 1; j <= nPoints; ++j) {
            sx += row.Points.at(j).X;
            sy += row.Points.at(j).Y;
            ++count;
        }
    }
    return CenterOf(sx, sy, count);
}

Vertex GetPolygonCenter(const VertexList& points, std::int32_t n)
{
    std::int32_t count = recs::Bound(points, n);
    if (count >= 1) {
        const Vertex& first = points.at(1);
        const Vertex& last = points.at(count);
        // A closing point that rounds to the same place as the first is dropped, so the shared
        // point is not counted twice.
        if (platform::RoundHalfEven(first.X) == platform::RoundHalfEven(last.X)
            && platform::RoundHalfEven(first.Y) == platform::RoundHalfEven(last.Y))
            --count;
    }
    double sx = 0, sy = 0;
    for (std::int32_t i = 1; i <= count; ++i) {
        sx += points.at(i).X;
        sy += points.at(i).Y;
    }
    return CenterOf(sx, sy, count);
}

Vertex GetElementCenter(const Element& element)
{
    double sx = 0, sy = 0;
    std::int64_t count = 0;
    // The loops are limited by both the tile counts and the stored tile grid, and all four corners
    // of each tile are averaged.
    const std::int32_t nx = std::min(element.TileXCount, element.Tiles.UpperX());
    const std::int32_t ny = std::min(element.TileYCount, element.Tiles.UpperY());
    for (std::int32_t i = 1; i <= nx; ++i) {
        for (std::int32_t j = 1; j <= ny; ++j) {
            const Tile& t = element.Tiles.Ref(i, j);
            for (int k = 1; k <= 4; ++k) {
                sx += t.Points[k].X;
                sy += t.Points[k].Y;
                ++count;
            }
        }
    }
    return CenterOf(sx, sy, count);
}

void SolveQuadratic(double a, double b, double c, double& x1, double& x2)
{
    const double disc = b * b - 4 * a * c;
    // No real roots, a NaN discriminant or a = 0 leave x1 and x2 as they were.
    if (!(disc >= 0) || a == 0)
        return;
    const double root = std::sqrt(disc);
    // For a = 1, b = −3 and c = 2, the discriminant is 1, giving r1 = 2 and r2 = 1.
    const double r1 = (1 / (2 * a)) * (-b + root);
    const double r2 = (1 / (2 * a)) * (-b - root);
    if (!std::isfinite(r1) || !std::isfinite(r2))
        return;
    x1 = r1;
    x2 = r2;
}

std::int32_t GetPowerOfTwoBelow(double& v)
{
    if (!std::isfinite(v))
        return 0;
    // 2^1024 is infinite, so every finite v is reached by then.
    for (std::int32_t i = 1; i <= 1024; ++i) {
        // The first power of two reaching v sets the exponent. For v = 5, 2³ = 8 is the first, so
        // v becomes 4 and 3 is returned. A NaN or infinite v returns 0.
        if (std::ldexp(1.0, i) >= v) {
            v = std::ldexp(1.0, i - 1);
            return i;
        }
    }
    return 0;
}

// True when platform::ToLong cannot convert the value.
bool IsNotLong(double d) { return !platform::ToLong(d).has_value(); }

// ---- Arrays ------------------------------------------------------------------

void CombSort(QList<float>& values, bool descending)
{
    // n = size − 1 sorts entries 1..n and leaves entry 0 where it is.
    CombSort(values, std::int32_t(values.size() - 1), descending);
}

void CombSort(QList<float>& values, std::int32_t n, bool descending)
{
    const std::int32_t count = recs::Bound(values, n);
    std::int64_t gap = count;
    bool swapped = false;
    for (;;) {
        // The gap shrinks by 10/13 on each pass, so a count of 100 gives 76 first. Gaps of 9 or 10
        // are raised to 11.
        if (gap > 1)
            gap = gap * 10 / 13;
        else if (!swapped)
            break;
        if (gap == 9 || gap == 10)
            gap = 11;
        // A pass at gap 1 only exchanges out-of-order neighbours, which
        // lowers the number of inversions, so the passes end.
        swapped = false;
        for (std::int64_t i = 1; i + gap <= count; ++i) {
            float& a = values[i];
            float& b = values[i + gap];
            if (descending ? a < b : a > b) {
                std::swap(a, b);
                swapped = true;
            }
        }
    }
}

void SortMeshesByMeanY(QList<Mesh>& meshes, std::int32_t n)
{
    const std::int32_t count = recs::Bound(meshes, n);
    if (count < 2)
        return;
    // Means are indexed from 1 like the meshes; a mesh with no points gets a mean of 0.
    QList<float> means(count + 1);
    for (std::int32_t i = 1; i <= count; ++i) {
        const Mesh& m = meshes.at(i);
        float sum = 0;
        std::int64_t points = 0;
        const std::int32_t rows = recs::Bound(m.Segments, m.SegmentCount);
        for (std::int32_t r = 1; r <= rows; ++r) {
            const Segment& row = m.Segments.at(r);
            const std::int32_t nPoints = recs::Bound(row.Points, row.PointCount);
            for (std::int32_t j = 1; j <= nPoints; ++j) {
                sum = float(double(sum) + row.Points.at(j).Y);
                ++points;
            }
        }
        means[i] = points > 0 ? float(double(sum) / double(points)) : 0.0f;
    }
    // A stable sort: meshes with equal means keep their order (a mean that
    // is not a number goes last).
    QList<std::int32_t> order(count);
    for (std::int32_t i = 0; i < count; ++i)
        order[i] = i + 1;
    const auto before = [&means](std::int32_t a, std::int32_t b) {
        const float x = means[a];
        const float y = means[b];
        if (std::isnan(x))
            return false;
        return std::isnan(y) || x < y;
    };
    std::stable_sort(order.begin(), order.end(), before);
    QList<Mesh> sorted;
    sorted.reserve(count + 1);
    // Entry 0 is carried over unchanged, and the meshes are then moved back in sorted order into
    // 1..count.
    sorted.append(meshes.at(0));
    for (const std::int32_t i : order)
        sorted.append(std::move(meshes[i]));
    for (std::int32_t i = 1; i <= count; ++i)
        meshes[i] = std::move(sorted[i]);
}

void InsertPoint(std::int32_t& index, double x, double y, VertexList& points, std::int32_t& n)
{
    const std::int32_t before = n;
    const std::int32_t count = recs::Bound(points, n);
    // n is updated before index is read so that a caller passing n as the index gets the new
    // count: with 4 points and index bound to n, at = 5 and the point is appended.
    n = count + 1;
    // Read only now: a caller that passes n itself as the index appends.
    const std::int32_t at = index;
    // An index outside 1..count+1 restores the old n and inserts nothing.
    if (at < 1 || at > n) {
        n = before;
        return;
    }
    recs::ResizeTo(points, count);
    points.insert(at, NewPoint(x, y));
}

void RemovePoint(std::int32_t index, VertexList& points, std::int32_t& n)
{
    RemoveEntry(index, points, n);
}

void RemoveInfoTextRecord(std::int32_t index, QList<InfoText>& records, std::int32_t& n)
{
    RemoveEntry(index, records, n);
}

void RemoveSegmentRecord(std::int32_t index, CowList<Segment>& records, std::int32_t& n)
{
    RemoveEntry(index, records, n);
}

void RemoveMeshRecord(std::int32_t index, QList<Mesh>& records, std::int32_t& n)
{
    RemoveEntry(index, records, n);
}

void RemoveElementRecord(std::int32_t index, CowList<Element>& records, std::int32_t& n)
{
    RemoveEntry(index, records, n);
}

std::int32_t GetNextSelectedPoint(std::int32_t start, const VertexList& points, std::int32_t n)
{
    const std::int32_t count = recs::Bound(points, n);
    // A start below 1 begins at 1; 0 is returned when no point from there on is selected.
    for (std::int32_t i = std::max(start, 1); i <= count; ++i) {
        if (points.at(i).Selected)
            return i;
    }
    return 0;
}

void SubdivideSelectedPoints(VertexList& points, std::int32_t& n)
{
    const std::int32_t count = recs::Bound(points, n);
    const std::int32_t first = GetNextSelectedPoint(1, points, count);
    if (first == 0)
        return;
    std::int32_t last = first;
    for (std::int32_t i = first + 1; i <= count; ++i) {
        if (points.at(i).Selected)
            last = i;
    }
    if (last == first)
        return;
    VertexList out;
    out.reserve(qsizetype(count) + (last - first) + 1);
    // A midpoint follows every point from the first selected up to, but not including, the last
    // selected, unselected points in between included. With first = 2 and last = 4, midpoints go
    // after points 2 and 3 and n grows by 2.
    for (std::int32_t i = 0; i <= count; ++i) {
        const Vertex& p = points.at(i);
        out.append(p);
        if (i >= first && i < last) {
            const Vertex& q = points.at(i + 1);
            out.append(NewPoint((p.X + q.X) / 2, (p.Y + q.Y) / 2));
        }
    }
    points = std::move(out);
    n = std::int32_t(points.size() - 1);
}

void RemoveAlternatePoints(VertexList& points, std::int32_t& n)
{
    const std::int32_t count = recs::Bound(points, n);
    if (count < 3)
        return;
    VertexList out;
    out.reserve(count / 2 + 2);
    for (std::int32_t i = 0; i <= count; ++i) {
        // The placeholder, odd positions and the last point are kept: with count 6, entries 0, 1,
        // 3, 5 and 6 remain and n becomes 4. Fewer than three points are left alone.
        if (i % 2 == 1 || i == 0 || i == count)
            out.append(points.at(i));
    }
    points = std::move(out);
    n = std::int32_t(points.size() - 1);
}

void ReversePoints(Segment& segment)
{
    const std::int32_t count = recs::Bound(segment.Points, segment.PointCount);
    if (count < 2)
        return;
    // Only entries 1..count are reversed; entry 0 stays first.
    std::reverse(segment.Points.begin() + 1, segment.Points.begin() + 1 + count);
}

void TransposeMeshGrid(Mesh& mesh)
{
    const std::int32_t rows = recs::Bound(mesh.Segments, mesh.SegmentCount);
    if (rows == 0)
        return;
    // All rows of a mesh hold the same count; a shorter row bounds the grid
    // so that no point is made up.
    std::int32_t cols = recs::Bound(mesh.Segments.at(1).Points, mesh.Segments.at(1).PointCount);
    for (std::int32_t r = 2; r <= rows; ++r) {
        const Segment& row = mesh.Segments.at(r);
        cols = std::min(cols, recs::Bound(row.Points, row.PointCount));
    }
    // Every new row takes the colour of the old first row, and row j gathers point j of each old
    // row.
    const Colour color = mesh.Segments.at(1).Color;
    QList<Segment> out;
    out.reserve(qsizetype(cols) + 1);
    out.append(mesh.Segments.at(0));
    for (std::int32_t j = 1; j <= cols; ++j) {
        Segment s;
        s.Color = color;
        s.PointCount = rows;
        s.Points.reserve(qsizetype(rows) + 1);
        s.Points.append(Vertex{});
        for (std::int32_t r = 1; r <= rows; ++r)
            s.Points.append(mesh.Segments.at(r).Points.at(j));
        out.append(std::move(s));
    }
    mesh.Segments = std::move(out);
    mesh.SegmentCount = cols;
}

bool HasCoincidentPoints(const VertexList& points, std::int32_t n)
{
    const std::int32_t count = recs::Bound(points, n);
    std::int64_t pairs = 0;
    // Ordered pairs are counted, so two equal points count twice. The result compares that total
    // with the point count, and an empty list gives true.
    for (std::int32_t i = 1; i <= count; ++i) {
        for (std::int32_t j = 1; j <= count; ++j) {
            if (i != j && points.at(i).X == points.at(j).X && points.at(i).Y == points.at(j).Y)
                ++pairs;
        }
    }
    return pairs >= count;
}

}  // namespace modMath
