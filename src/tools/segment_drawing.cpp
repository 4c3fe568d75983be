// Drawing segments: clicked polygons, straight lines, rings and freehand
// painting. Positions come in zoomed picture pixels and are stored unzoomed.
#include "draw/modDrawing.h"
#include "model/DocumentLimits.h"
#include "model/clsMesh.h"
#include "model/SettingsValues.h"
#include "model/modMath.h"
#include "platform/NumberText.h"
#include "shell/frmPattern.h"
#include "view/clsView.h"

#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979;
// The most points one drawn segment holds.
constexpr std::int32_t MaxDrawnPoints = std::int32_t(limits::MaxRowPoints);

bool Finite(double v) { return std::isfinite(v); }

// A new segment of n steps: n + 1 points.
limits::Growth DrawnGrowth(std::int32_t n)
{
    // For n steps the new row holds n + 1 points; the second count is one higher, as the list also
    // holds the empty entry 0. Example: n = 4 gives {5, 6}.
    return {std::int64_t(n) + 1, std::int64_t(n) + 2};
}

// A segment of the given unzoomed points, entry 0 empty.
Segment ScratchSegment(const std::vector<std::pair<double, double>>& points)
{
    Segment s;
    s.Points.reserve(qsizetype(points.size()) + 1);
    // Entry 0 is a placeholder so that point j sits at index j, the 1-based layout every loop over
    // 1..PointCount reads.
    s.Points.append(Vertex{});
    for (const auto& [x, y] : points) {
        Vertex v;
        v.X = x;
        v.Y = y;
        v.Color = modSettings::ColorMeshPoint;
        v.Size = 5;
        s.Points.append(v);
    }
    // PointCount leaves out entry 0: three input points give a list of four entries and a count of
    // 3.
    s.PointCount = std::int32_t(points.size());
    return s;
}

bool AllFinite(const std::vector<std::pair<double, double>>& points)
{
    for (const auto& [x, y] : points) {
        if (!Finite(x) || !Finite(y))
            return false;
    }
    return true;
}

}  // namespace

std::int32_t clsMesh::UserDrawSegment(platform::Surface& Target, double X, double Y, std::int32_t Index)
{
    // The click arrives in zoomed pixels. A ZoomFactor of 0 gives an infinite or NaN position, and
    // then no point is added, though the segments are still redrawn.
    const double x = X / ZoomFactor;
    const double y = Y / ZoomFactor;
    if (Finite(x) && Finite(y)) {
        // Index 0 starts a new segment. AddSegment appends, so the new segment's number is
        // SegmentCount; returning it lets a later call extend the same segment by passing it back.
        if (Index == 0) {
            Segment s;
            AddSegment(s);
            Index = SegmentCount;
        }
        if (recs::Valid(Segments, SegmentCount, Index)) {
            Segment& s = Segments[Index];
            // A segment that already holds MaxDrawnPoints points takes no more clicks, and nothing
            // signals the drop.
            if (recs::Bound(s.Points, s.PointCount) < MaxDrawnPoints)
                modMath::InsertPoint(s.PointCount, x, y, s.Points, s.PointCount);
        }
    }
    bool points = true;
    bool numbers = false;
    if (frmPattern* w = frmPattern::ActiveDocumentWindow()) {
        if (const std::shared_ptr<clsView> view = w->GetView()) {
            points = view->ViewPoints();
            numbers = view->ViewPointNumbers();
        }
    }
    DrawSegments(Target, false);
    DrawSegmentPoints(Target, points, numbers, false);
    return Index;
}

void clsMesh::CreateSegmentLine(platform::Surface&, double X0, double Y0, double X, double Y,
                                std::int32_t SubDivision)
{
    const std::int32_t n = SubDivision;
    if (n < 1 || !Finite(X0) || !Finite(Y0) || !Finite(X) || !Finite(Y) ||
        !limits::GrowthAllowed(*this, DrawnGrowth(n), QStringLiteral("Create Line")))
        return;
    double m1 = 0, c1 = 0, m2 = 0, c2 = 0;
    modMath::GetLineEquation(X0, Y0, X0 + 100, Y0, m1, c1);
    // The absolute slope of the line from start to end gives an angle between 0 and π/2; sx and sy
    // then turn the steps into the right quadrant.
    modMath::GetLineEquation(X0, Y0, X, Y, m2, c2);
    const double slope = std::fabs(m2);
    double a = std::atan(slope);
    // Near-zero slopes count as horizontal and slopes of 1e9 or more as vertical, so a straight up
    // or down line gets the angle π/2.
    if (slope < 1e-9)
        a = 0;
    else if (slope >= 1e9)
        a = Pi / 2;
    // Example: from (0, 0) to (30, 40) with n = 5, the distance is 50 and the step 10. The angle
    // has cosine 0.6 and sine 0.8, so point k lies at (6k, 8k) and point 5 at the end, before each
    // is divided by ZoomFactor.
    const double step = modMath::GetDistance(X0, Y0, X, Y) / n;
    const double sx = X < X0 ? -1 : 1;
    const double sy = Y < Y0 ? -1 : 1;
    std::vector<std::pair<double, double>> points;
    points.reserve(std::size_t(n) + 1);
    for (std::int32_t k = 0; k <= n; ++k)
        points.emplace_back((X0 + k * sx * step * std::cos(a)) / ZoomFactor,
                            (Y0 + k * sy * step * std::sin(a)) / ZoomFactor);
    if (AllFinite(points))
        AddSegment(ScratchSegment(points));
}

void clsMesh::CreateNGon(platform::Surface&, double X0, double Y0, double R, std::int32_t SubDivisions,
                         double Revolution)
{
    const std::int32_t n = SubDivisions;
    if (n < 1 || !Finite(X0) || !Finite(Y0) || !Finite(R) || !Finite(Revolution) ||
        !limits::GrowthAllowed(*this, DrawnGrowth(n), QStringLiteral("Create NGon or Circle")))
        return;
    const double step = 2 * Pi * Revolution / n;
    std::vector<std::pair<double, double>> points;
    points.reserve(std::size_t(n) + 1);
    // Walked from the last angle down, so the ring ends straight below the
    // centre.
    for (std::int32_t k = n; k >= 0; --k) {
        // Revolution scales the swept angle: 1 is a full turn. Example: n = 4, R = 10, centre (0,
        // 0), Revolution 1 gives (0, 10), (10, 0), (0, -10), (-10, 0), (0, 10), so the first and
        // last points coincide and close the ring.
        const double t = k * step + Pi / 2;
        points.emplace_back((X0 + R * std::cos(t)) / ZoomFactor, (Y0 + R * std::sin(t)) / ZoomFactor);
    }
    if (AllFinite(points))
        AddSegment(ScratchSegment(points));
}

std::int32_t clsMesh::PaintSegment(IPatternWindow* Target, std::int32_t Index, double X, double Y,
                                   bool LimitPointCount, const QString& MaxPointCount)
{
    const double x = X / ZoomFactor;
    const double y = Y / ZoomFactor;
    if (!Finite(x) || !Finite(y))
        return Index;
    // A limit that is not a whole number of at least 2 counts as none (0).
    const std::optional<double> text = platform::ToDouble(MaxPointCount);
    // Example: with LimitPointCount set, "12" gives 12, while "2.5", "1", text that is no number,
    // or a value above MaxDrawnPoints all give 0.
    const std::int32_t max =
        LimitPointCount && text && *text >= 2 && *text == std::floor(*text) && *text <= MaxDrawnPoints
            ? std::int32_t(*text)
            : 0;
    const bool limit = max > 0;
    // Target need not be a frmPattern; without one, painting still works but records no history
    // step and shows no flash.
    frmPattern* window = dynamic_cast<frmPattern*>(Target);
    if (Index == 0) {
        AddSegment(Segment{});
        Index = SegmentCount;
    }
    if (!recs::Valid(Segments, SegmentCount, Index))
        return Index;
    // A segment already holding max points gets a history step, and a fresh segment begins at the
    // full one's last point, so the pieces of one stroke join.
    if (limit && max == recs::Bound(Segments.at(Index).Points, Segments.at(Index).PointCount)) {
        if (window)
            window->AddHistoryStep(QStringLiteral("Freehand Segment Paint"), QStringLiteral("SegmentPaint"));
        const Segment& full = Segments.at(Index);
        // The last point is copied before AddSegment, so it does not rest on references into
        // Segments across the append.
        const Vertex last = full.Points.at(recs::Bound(full.Points, full.PointCount));
        AddSegment(Segment{});
        Index = SegmentCount;
        Segment& s = Segments[Index];
        modMath::InsertPoint(s.PointCount, last.X, last.Y, s.Points, s.PointCount);
    }
    Segment& s = Segments[Index];
    if (recs::Bound(s.Points, s.PointCount) >= MaxDrawnPoints)
        return Index;
    modMath::InsertPoint(s.PointCount, x, y, s.Points, s.PointCount);
    // The flash comes when the segment reaches max - 1 points. Example: max 12 flashes at the 11th
    // point, the 12th fills the segment, and the next call starts a new segment at the 12th point.
    // The position is zoomed again for the canvas.
    if (limit && s.PointCount == max - 1 && window)
        modDrawing::FlashVertex(window->CanvasSurface(), x * ZoomFactor, y * ZoomFactor);
    return Index;
}
