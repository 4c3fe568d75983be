/*
 * Tests the free functions in modMath: plane geometry such as distances, line equations, angles,
 * rotation, scaling, mirroring and centres; numeric helpers; and edits to point lists, record
 * lists and mesh grids. Most lists are 1-based with a sentinel entry 0 that the tests check is
 * never read or moved. Counts are passed separately, and the tests cover counts beyond the list,
 * which the functions bound to the entries present. Tests of functions that give new points a
 * colour set modSettings::ColorMeshPoint first and call SetDefaults afterwards, so later tests see
 * the defaults.
 */
#include "SampleDocument.h"
#include "model/SettingsValues.h"
#include "model/modMath.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <random>

using namespace testsupport;

namespace {

// Used only to turn degrees into radians for the expected rotations, and the 1e-9 tolerance covers
// its last-digit difference from full precision.
constexpr double Pi15 = 3.14159265358979;
// The angle the slope tests expect for perpendicular or vertical lines, compared within a few
// ulps.
constexpr double RightAngle = 1.570796326794895;
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// Points named by their X: "ABC" gives X = 1, 2, 3 (Y = 10·X).
VertexList Letters(const std::string& s)
{
    // The X of -1 on entry 0 can never come from a letter, so tests can see if entry 0 was moved
    // or overwritten.
    VertexList l{Vertex{-1, -1, 0, 0, false}};
    for (char ch : s)
        l.append(V(ch - 'A' + 1, 10 * (ch - 'A' + 1)));
    return l;
}

std::string Names(const VertexList& l, std::int32_t n)
{
    std::string s;
    for (std::int32_t i = 1; i <= n; ++i) {
        const double x = l.at(i).X;
        // Any X that is not a whole number from 1 to 26 prints as '*', so inserted or interpolated
        // points stand out in the string.
        s += x == std::floor(x) && x >= 1 && x <= 26 ? char('A' + int(x) - 1) : '*';
    }
    return s;
}

std::vector<double> Xs(const VertexList& l)
{
    std::vector<double> v;
    // Starts at 1 to skip the sentinel and stops at the list's real size instead of a count.
    for (qsizetype i = 1; i < l.size(); ++i)
        v.push_back(l.at(i).X);
    return v;
}

// In row r, point j gets X = 10r + j, Y = y0 + r + j, Color = 1000r + j and Size 5, and it is
// selected when r + j is even. For example, row 2 point 3 is (23, 5), colour 2003, unselected.
// Rows get colour 100 + r and two cross-section entries with a count of 1.
Mesh MakeMesh(const QString& name, std::int32_t rows, std::int32_t cols, double y0 = 0)
{
    Mesh m;
    m.Name = name;
    m.Segments.append(Segment{});
    for (std::int32_t r = 1; r <= rows; ++r) {
        Segment s;
        s.Color = 100 + r;
        s.Name = QStringLiteral("row%1").arg(r);
        s.Points.append(Vertex{});
        for (std::int32_t j = 1; j <= cols; ++j)
            s.Points.append(Vertex{double(10 * r + j), y0 + r + j, r * 1000 + j, 5, (r + j) % 2 == 0});
        s.PointCount = cols;
        s.CrossSections = {CrossSection{}, CrossSection{}};
        s.CrossSectionCount = 1;
        m.Segments.append(s);
    }
    m.SegmentCount = rows;
    return m;
}

// A mesh whose points all have the given Y.
Mesh FlatMesh(const QString& name, double y)
{
    Mesh m;
    m.Name = name;
    // Two points at the same Y, so any mean of Y is exactly y.
    m.Segments = {Segment{}, MakeSegment(QString(), {V(0, y), V(5, y)})};
    m.SegmentCount = 1;
    return m;
}

}  // namespace

// ---- Geometry --------------------------------------------------------------

TEST(MathGeometry, Distance)
{
    EXPECT_DOUBLE_EQ(modMath::GetDistance(1, 2, 4, 6), 5);
    // 1e200 squared overflows to infinity, and the function reports 0 instead of an infinite
    // distance.
    EXPECT_EQ(modMath::GetDistance(0, 0, 1e200, 0), 0);  // the square overflows
    EXPECT_EQ(modMath::GetDistance(0, 0, Inf, 0), 0);
}

TEST(MathGeometry, LineEquation)
{
    struct Case { double x1, y1, x2, y2, m, c; };
    // An exactly vertical line and one off by 5e-10 in X both get 1e9 for slope and intercept. The
    // last case goes from (1,3) to (3,-1), giving slope -2 and intercept 3 + 2 = 5.
    const Case cases[] = {
        {5, 1, 5, 9, 1e9, 1e9},
        {5, 1, 5.0000000005, 9, 1e9, 1e9},
        {0, 0, 2, 4, 2, 0},
        {1, 3, 3, -1, -2, 5},
    };
    for (const Case& k : cases) {
        // The -7 presets make sure a call that leaves the outputs untouched fails.
        double m = -7, c = -7;
        modMath::GetLineEquation(k.x1, k.y1, k.x2, k.y2, m, c);
        EXPECT_DOUBLE_EQ(m, k.m) << k.x1 << "," << k.y1 << " " << k.x2 << "," << k.y2;
        EXPECT_DOUBLE_EQ(c, k.c) << k.x1 << "," << k.y1 << " " << k.x2 << "," << k.y2;
    }
}

// A vertical line must not let waiting events (a user's command) run.
TEST(MathGeometry, VerticalLineDoesNotRunPendingEvents)
{
    bool ran = false;
    // A zero-delay timer runs only when the event loop is pumped. If either call pumped events,
    // ran would already be true before the explicit processEvents.
    QTimer::singleShot(0, [&ran] { ran = true; });
    double m = 0, c = 0, px = 0, py = 10;
    modMath::GetLineEquation(5, 1, 5, 9, m, c);
    modMath::RotatePoint(nullptr, 0, 0, px, py, 90);
    EXPECT_FALSE(ran);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST(MathGeometry, AngleBetweenSlopes)
{
    struct Case { double m1, m2, angle; };
    // Slopes 0 and 1 are 45 degrees apart, which is atan(1). A slope of 1e9 is treated as
    // vertical, so against 0 it gives a right angle and against itself 0. A NaN slope also yields
    // a right angle.
    const Case cases[] = {
        {0, 1, std::atan(1.0)},
        {1, 0, std::atan(1.0)},
        {1, -1, RightAngle},  // perpendicular: the denominator is 0
        {2, 2, 0},
        {0, 1e9, RightAngle},
        {1e9, 0, RightAngle},
        {1e9, 1e9, 0},
        {0, std::sqrt(3.0), std::atan(std::sqrt(3.0))},
        {NaN, 1, RightAngle},
    };
    for (const Case& k : cases)
        EXPECT_DOUBLE_EQ(modMath::GetAngleBetweenSlopes(k.m1, k.m2), k.angle) << k.m1 << " " << k.m2;
}

TEST(MathGeometry, Quadrant)
{
    struct Case { double x1, y1, x2, y2; std::int32_t q; };
    // Quadrants are taken from the second point relative to the first: (+,-) is 1, (-,-) is 2,
    // (-,+) is 3 and (+,+) is 4. A point on either axis, or the same point, gives 0. For example,
    // (3,3) to (4,2) is (+1,-1), which is 1.
    const Case cases[] = {
        {0, 0, 1, -1, 1}, {0, 0, -1, -1, 2}, {0, 0, -1, 1, 3}, {0, 0, 1, 1, 4},
        {0, 0, 0, 5, 0},  {0, 0, 5, 0, 0},   {0, 0, 0, 0, 0},  {3, 3, 4, 2, 1},
        {3, 3, 2, 4, 3},
    };
    for (const Case& k : cases)
        EXPECT_EQ(modMath::GetQuadrant(k.x1, k.y1, k.x2, k.y2), k.q) << k.x2 << "," << k.y2;
}

TEST(MathGeometry, RotatePointTurnsClockwiseOnScreen)
{
    struct Case { double cx, cy, px, py, deg, ex, ey; };
    // With Y growing downward, +90 moves (10,0) to (0,10). The last case turns (2,-7) about (2,3):
    // the offset (0,-10) becomes (10,0), landing at (12,3).
    const Case cases[] = {
        {0, 0, 10, 0, 90, 0, 10},
        {0, 0, 0, 10, 90, -10, 0},
        {0, 0, 0, -10, 90, 10, 0},
        {0, 0, -10, 0, 90, 0, -10},
        {0, 0, 10, 0, -90, 0, -10},
        {0, 0, 10, 0, 180, -10, 0},
        {0, 0, 10, 0, 360, 10, 0},
        {5, 5, 5, 5, 90, 5, 5},    // the centre stays
        {7, -3, 7, -3, 33, 7, -3},
        {2, 3, 12, 3, 90, 2, 13},  // level with an off-origin centre
        {2, 3, 2, -7, 90, 12, 3},  // straight above it
    };
    for (const Case& k : cases) {
        double x = k.px, y = k.py;
        modMath::RotatePoint(nullptr, k.cx, k.cy, x, y, k.deg);
        EXPECT_NEAR(x, k.ex, 1e-9) << k.px << "," << k.py << " by " << k.deg;
        EXPECT_NEAR(y, k.ey, 1e-9) << k.px << "," << k.py << " by " << k.deg;
    }
}

// Points in every quadrant, on the axes and near them, against the rotation
// formula.
TEST(MathGeometry, RotatePointMatchesRotationFormula)
{
    const double cx = 3.5, cy = -2;
    const double offsets[][2] = {{4, 1},   {-4, 1},  {-4, -1}, {4, -1}, {0, 6},
                                 {0, -6},  {6, 0},   {-6, 0},  {1e-10, 5}, {5, 1e-12}};
    for (const auto& o : offsets) {
        // 725 degrees checks turns past a full circle, and the 1e-10 and 1e-12 offsets sit just
        // off the axes.
        for (double deg : {0.0, 15.0, 90.0, 135.0, -45.0, 270.0, 725.0}) {
            const double a = deg * Pi15 / 180;
            double x = cx + o[0], y = cy + o[1];
            modMath::RotatePoint(nullptr, cx, cy, x, y, deg);
            EXPECT_NEAR(x, cx + o[0] * std::cos(a) - o[1] * std::sin(a), 1e-9) << o[0] << "," << o[1] << " " << deg;
            EXPECT_NEAR(y, cy + o[0] * std::sin(a) + o[1] * std::cos(a), 1e-9) << o[0] << "," << o[1] << " " << deg;
        }
    }
}

TEST(MathGeometry, ScalePoint)
{
    struct Case { double cx, cy, px, py, fx, fy; bool absolute; double ex, ey; };
    // With absolute set, the offset from the centre is multiplied by the factors: (10,20) about
    // (0,0) by (2,3) gives (20,60). Otherwise each factor is added to 1 first, so the same case
    // gives (30,80). In the fifth case, (15,25) about (5,5) becomes (5 + 10·1.1, 5 + 20·0.5) =
    // (16,15).
    const Case cases[] = {
        {0, 0, 10, 20, 2, 3, true, 20, 60},
        {0, 0, 10, 20, 2, 3, false, 30, 80},
        {5, 5, 10, 20, 1, 1, true, 10, 20},
        {5, 5, 10, 20, 0, 0, false, 10, 20},
        {5, 5, 15, 25, 0.1, -0.5, false, 16, 15},
        {5, 5, 15, 25, -1, 0, true, -5, 5},
    };
    for (const Case& k : cases) {
        double x = k.px, y = k.py;
        modMath::ScalePoint(nullptr, k.cx, k.cy, x, y, k.fx, k.fy, k.absolute);
        EXPECT_DOUBLE_EQ(x, k.ex);
        EXPECT_DOUBLE_EQ(y, k.ey);
    }
}

TEST(MathGeometry, MirrorSelectedPoints)
{
    struct Case { double ax1, ay1, ax2, ay2, ex, ey; };
    // The axis x = 50 sends (30,7) to (70,7), and y = 20 sends it to (30,33). A one-point axis at
    // (50,20) reflects through both lines, giving (70,33). The slanted axis leaves the point where
    // it was.
    const Case cases[] = {
        {50, 0, 50, 100, 70, 7},  // vertical axis
        {0, 20, 100, 20, 30, 33}, // horizontal axis
        {50, 20, 50, 20, 70, 33}, // through one point
        {0, 0, 10, 10, 30, 7},    // slanted: nothing
    };
    for (const Case& k : cases) {
        VertexList pts = Points({V(30, 7, true), V(30, 7), V(80, 40, true)});
        modMath::MirrorSelectedPoints(pts, 3, k.ax1, k.ay1, k.ax2, k.ay2);
        EXPECT_DOUBLE_EQ(pts[1].X, k.ex) << k.ax1 << "," << k.ay1 << " " << k.ax2 << "," << k.ay2;
        EXPECT_DOUBLE_EQ(pts[1].Y, k.ey) << k.ax1 << "," << k.ay1 << " " << k.ax2 << "," << k.ay2;
        EXPECT_EQ(pts[2], V(30, 7));  // unselected
        EXPECT_EQ(pts[0], Vertex{});
    }
    // A point beyond the axis goes the other way; a count past the list is
    // bounded.
    VertexList pts = Points({V(80, 40, true)});
    // The count of 9 is cut to the one point held, and X = 80 reflected in x = 50 gives 20.
    modMath::MirrorSelectedPoints(pts, 9, 50, 0, 50, 100);
    EXPECT_DOUBLE_EQ(pts[1].X, 20);
}

TEST(MathGeometry, PolygonCenterLeavesTheClosingPointOut)
{
    struct Case { VertexList pts; std::int32_t n; double ex, ey; };
    // The last point is dropped when it rounds to the same whole numbers as the first. In the
    // first case (0.4,-0.4) matches (0,0), leaving the mean of four, (5,5). In the second case
    // (0.6,0) does not match, so all five are averaged, giving 20.6/5 = 4.12. Halves round to the
    // even number, so 0.5 matches 0 and 1.5 matches 2.4. The count of 99 is bounded to three
    // points.
    const Case cases[] = {
        {Points({V(0, 0), V(10, 0), V(10, 10), V(0, 10), V(0.4, -0.4)}), 5, 5, 5},
        {Points({V(0, 0), V(10, 0), V(10, 10), V(0, 10), V(0.6, 0)}), 5, 4.12, 4},
        {Points({V(0.5, 0), V(2, 0), V(0, 0)}), 3, 1.25, 0},  // 0.5 rounds to 0
        {Points({V(1.5, 0), V(4, 0), V(2.4, 0)}), 3, 2.75, 0}, // 1.5 rounds to 2
        {Points({V(0, 0), V(10, 0), V(10, 10)}), 99, 20.0 / 3, 10.0 / 3},
    };
    for (const Case& k : cases) {
        const Vertex c = modMath::GetPolygonCenter(k.pts, k.n);
        EXPECT_DOUBLE_EQ(c.X, k.ex);
        EXPECT_DOUBLE_EQ(c.Y, k.ey);
        // The centre is a bare position with no colour, size or selection.
        EXPECT_EQ(c.Color, 0);
        EXPECT_EQ(c.Size, 0);
        EXPECT_FALSE(c.Selected);
    }
}

// A centre of nothing is NaN; the callers skip it.
TEST(MathGeometry, CentreOfNothingIsNaN)
{
    const Vertex centres[] = {
        modMath::GetPolygonCenter(Points({}), 0),
        modMath::GetPolygonCenter(Points({V(3, 4)}), 1),
        modMath::GetPolygonCenter(VertexList{}, 3),
        modMath::GetMeshCenter(QList<Segment>{}, 0),
        modMath::GetMeshCenter(MakeMesh("M", 2, 0).Segments, 2),
        modMath::GetElementCenter(Element{}),
    };
    for (const Vertex& c : centres) {
        EXPECT_TRUE(std::isnan(c.X));
        EXPECT_TRUE(std::isnan(c.Y));
    }
}

TEST(MathGeometry, MeshAndElementCenters)
{
    // The mean of X over both rows is (11+12+13+21+22+23)/6 = 17, and the mean of Y over 2..4 and
    // 3..5 is 3.5. With one row, the mean of X is 12.
    const Mesh m = MakeMesh("M", 2, 3);  // x 11..13 and 21..23, y 2..4 and 3..5
    Vertex c = modMath::GetMeshCenter(m.Segments, 2);
    EXPECT_DOUBLE_EQ(c.X, 17);
    EXPECT_DOUBLE_EQ(c.Y, 3.5);
    c = modMath::GetMeshCenter(m.Segments, 1);
    EXPECT_DOUBLE_EQ(c.X, 12);
    c = modMath::GetMeshCenter(m.Segments, 50);  // bounded by the rows held
    EXPECT_DOUBLE_EQ(c.X, 17);

    Element e = MakeElement(2, 1, 0, 0);  // tiles x 1..2 and 2..3, y 1..2
    c = modMath::GetElementCenter(e);
    EXPECT_DOUBLE_EQ(c.X, 2);
    EXPECT_DOUBLE_EQ(c.Y, 1.5);
    // A tile count past the grid is bounded, so the centre does not move.
    e.TileXCount = 40;  // more than the grid holds
    c = modMath::GetElementCenter(e);
    EXPECT_DOUBLE_EQ(c.X, 2);
}

TEST(MathGeometry, SolveQuadratic)
{
    double x1 = -1, x2 = -1;
    // x² - 3x + 2 has roots 2 and 1, and with a > 0 the larger root comes first.
    modMath::SolveQuadratic(1, -3, 2, x1, x2);
    EXPECT_DOUBLE_EQ(x1, 2);
    EXPECT_DOUBLE_EQ(x2, 1);
    modMath::SolveQuadratic(-1, 3, -2, x1, x2);  // a < 0: x1 is the smaller root
    EXPECT_DOUBLE_EQ(x1, 1);
    EXPECT_DOUBLE_EQ(x2, 2);
    // A negative discriminant, a = 0, all zeros and a NaN coefficient all leave both outputs
    // untouched.
    const std::vector<std::array<double, 3>> noRoots = {{1, 0, 1}, {0, 2, 1}, {0, 0, 0}, {NaN, 1, 1}};
    for (const auto& abc : noRoots) {
        x1 = 7;
        x2 = 8;
        modMath::SolveQuadratic(abc[0], abc[1], abc[2], x1, x2);
        EXPECT_EQ(x1, 7);
        EXPECT_EQ(x2, 8);
    }
}

TEST(MathGeometry, PowerOfTwoBelow)
{
    struct Case { double v; std::int32_t i; double after; };
    // The result i is the smallest exponent, at least 1, with 2^i ≥ v, and v becomes 2^(i-1). For
    // example, 300 gives 9, since 512 ≥ 300, and v becomes 256. 512 also gives 9 and 256, and
    // values up to 2 give 1 and 1. At the largest double, i reaches 1024 while v becomes 2^1023.
    const Case cases[] = {
        {1000, 10, 512}, {512, 9, 256}, {0.3, 1, 1}, {300, 9, 256}, {257, 9, 256},
        {2, 1, 1},       {1, 1, 1},     {0, 1, 1},   {-5, 1, 1},    {2.5, 2, 2},
        {1e300, 997, std::ldexp(1.0, 996)}, {std::numeric_limits<double>::max(), 1024, std::ldexp(1.0, 1023)},
    };
    for (const Case& k : cases) {
        double v = k.v;
        EXPECT_EQ(modMath::GetPowerOfTwoBelow(v), k.i) << k.v;
        EXPECT_EQ(v, k.after) << k.v;
    }
    // Non-finite input returns 0 and leaves v non-finite.
    for (double bad : {NaN, Inf, -Inf}) {
        double v = bad;
        EXPECT_EQ(modMath::GetPowerOfTwoBelow(v), 0);
        EXPECT_TRUE(!std::isfinite(v));
    }
}

TEST(MathGeometry, IsNotLong)
{
    struct Case { double d; bool notLong; };
    // The value is rounded with halves going to even, then checked against the 32-bit range. So
    // 2147483647.5 rounds up out of range, while 2147483646.5 and -2147483648.5 round to values
    // inside it.
    const Case cases[] = {
        {2147483647.0, false},  {-2147483648.0 - 0.4, false}, {2147483647.5, true},
        {2147483646.5, false},  {-2147483648.5, false},       {-2147483649.0, true},
        {1e10, true},           {0, false},                   {NaN, true},
        {Inf, true},            {-Inf, true},
    };
    for (const Case& k : cases)
        EXPECT_EQ(modMath::IsNotLong(k.d), k.notLong) << std::setprecision(17) << k.d;
}

// ---- Arrays ------------------------------------------------------------------

TEST(MathArrays, CombSortKeepsEntryZeroAndHonoursN)
{
    // Entry 0 (99) never moves. With n = 3 only 5, 3, 9 are sorted, and the trailing 1, 3 stay
    // where they were.
    const QList<float> start{99, 5, 3, 9, 1, 3};
    QList<float> v = start;
    modMath::CombSort(v, false);
    EXPECT_EQ(v, (QList<float>{99, 1, 3, 3, 5, 9}));
    v = start;
    modMath::CombSort(v, 3, false);
    EXPECT_EQ(v, (QList<float>{99, 3, 5, 9, 1, 3}));
    v = start;
    modMath::CombSort(v, true);
    EXPECT_EQ(v, (QList<float>{99, 9, 5, 3, 3, 1}));
    v = start;
    modMath::CombSort(v, 50, false);  // bounded by the list
    EXPECT_EQ(v, (QList<float>{99, 1, 3, 3, 5, 9}));
    for (std::int32_t n : {0, 1, -3}) {
        v = start;
        modMath::CombSort(v, n, false);
        EXPECT_EQ(v, start);
    }
    QList<float> empty;
    modMath::CombSort(empty, false);
    EXPECT_TRUE(empty.isEmpty());
}

// Every length, including those where the rule of eleven applies, sorts like
// std::sort; a NaN among the values does not stop the sort from ending.
TEST(MathArrays, CombSortSortsEveryLength)
{
    // The fixed seed makes failures repeatable. Quarter steps from -12.5 to 12.5 give many equal
    // values. The -1000 sentinel is smaller than all of them, so it would move if entry 0 were
    // sorted.
    std::mt19937 gen(5);
    std::uniform_int_distribution<int> d(-50, 50);
    for (int n = 0; n <= 120; ++n) {
        for (bool descending : {false, true}) {
            QList<float> v{-1000};
            for (int i = 0; i < n; ++i)
                v.append(float(d(gen)) / 4);
            QList<float> expected = v;
            if (descending)
                std::sort(expected.begin() + 1, expected.end(), std::greater<float>());
            else
                std::sort(expected.begin() + 1, expected.end());
            modMath::CombSort(v, descending);
            EXPECT_EQ(v, expected) << n << (descending ? " descending" : "");
        }
    }
    // Only the size is checked, because the order is unspecified with NaN present.
    QList<float> v{0, 3, float(NaN), 1, 2, float(NaN), -1};
    modMath::CombSort(v, false);
    EXPECT_EQ(v.size(), 7);
}

TEST(MathArrays, SortMeshesByMeanY)
{
    // Entry 0 stays put, and entries 1..4 are ordered by ascending mean Y.
    QList<Mesh> meshes{Mesh{QStringLiteral("zero"), {}, 0}, FlatMesh("40", 40), FlatMesh("30", 30),
                       FlatMesh("10", 10), FlatMesh("20", 20)};
    modMath::SortMeshesByMeanY(meshes, 4);
    QStringList names;
    for (const Mesh& m : meshes)
        names << m.Name;
    EXPECT_EQ(names, (QStringList{"zero", "10", "20", "30", "40"}));
    EXPECT_EQ(meshes[1], FlatMesh("10", 10));  // moved whole
}

TEST(MathArrays, SortMeshesByMeanYKeepsEveryMeshWithEqualMeans)
{
    const Mesh a = FlatMesh("a", 20), b = FlatMesh("b", 10), c = FlatMesh("c", 20),
               d = FlatMesh("d", 10), e = MakeMesh("e", 0, 0), f = FlatMesh("f", 10);
    QList<Mesh> meshes{Mesh{}, a, b, c, d, e, f, FlatMesh("beyond n", -5)};
    modMath::SortMeshesByMeanY(meshes, 6);
    // The mesh e has no points and sorts first. Equal means keep their original order (b, d, f,
    // then a, c). The mesh past n is untouched even though its mean is the lowest.
    const QList<Mesh> expected{Mesh{}, e, b, d, f, a, c, FlatMesh("beyond n", -5)};
    EXPECT_EQ(meshes, expected);
}

TEST(MathArrays, InsertPoint)
{
    // The new point takes this colour, with size 5 and no selection.
    modSettings::ColorMeshPoint = 0x123456;
    VertexList pts = Letters("ABC");
    std::int32_t n = 3, index = 2;
    // Index 2 puts the new point before B and shifts B and C up.
    modMath::InsertPoint(index, 7.5, 8.5, pts, n);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(pts.size(), 5);
    EXPECT_EQ(Names(pts, n), "A*BC");
    EXPECT_EQ(pts[2], (Vertex{7.5, 8.5, 0x123456, 5, false}));
    EXPECT_EQ(pts[0].X, -1);

    // Passing the count itself as the index appends.
    pts = Letters("ABC");
    n = 3;
    // Both arguments bind to the same variable n, which is how this call appends the point.
    modMath::InsertPoint(n, 7.5, 8.5, pts, n);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(pts.size(), 5);
    EXPECT_EQ(Names(pts, n), "ABC*");

    // Into an empty list, with and without entry 0.
    for (VertexList empty : {VertexList{}, VertexList{Vertex{}}}) {
        n = 0;
        index = 1;
        modMath::InsertPoint(index, 1, 10, empty, n);
        EXPECT_EQ(n, 1);
        EXPECT_EQ(empty.size(), 2);
        EXPECT_EQ(empty[1].X, 1);
    }
    modSettings::SetDefaults();

    // Outside 1..n+1 nothing changes.
    for (std::int32_t bad : {0, -1, 5, 100}) {
        pts = Letters("ABC");
        n = 3;
        index = bad;
        modMath::InsertPoint(index, 0, 0, pts, n);
        EXPECT_EQ(n, 3) << bad;
        EXPECT_EQ(pts, Letters("ABC")) << bad;
    }
}

TEST(MathArrays, RemovePoint)
{
    struct Case { const char* list; std::int32_t index; const char* after; };
    const Case cases[] = {
        {"ABC", 1, "BC"}, {"ABC", 3, "AB"}, {"ABC", 2, "AC"}, {"A", 1, ""},
        {"ABC", 0, "ABC"}, {"ABC", 4, "ABC"}, {"", 1, ""}, {"ABC", -2, "ABC"},
    };
    for (const Case& k : cases) {
        VertexList pts = Letters(k.list);
        std::int32_t n = std::int32_t(std::strlen(k.list));
        modMath::RemovePoint(k.index, pts, n);
        EXPECT_EQ(Names(pts, n), k.after) << k.list << " at " << k.index;
        EXPECT_EQ(pts.size(), n + 1) << k.list << " at " << k.index;
        EXPECT_EQ(pts[0].X, -1);
    }
    // The count never reaches past the list.
    VertexList pts = Letters("AB");
    // Index 5 is past the two points held, so nothing happens. After removing B the count is the
    // one point left, not 9 - 1.
    std::int32_t n = 9;
    modMath::RemovePoint(5, pts, n);
    EXPECT_EQ(n, 9);
    modMath::RemovePoint(2, pts, n);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(Names(pts, n), "A");
}

namespace {
// Removes entry 2 of three named records and entry 9 (outside); checks order
// and sizes.
template <class R, class L = QList<R>, class Remove, class Name>
void CheckRecordRemoval(Remove remove, Name setName)
{
    // Entry 0 plus three named records. Index 9 is rejected, and removing 2 closes the gap to
    // leave "0", "1", "3".
    L list(4);
    for (int i = 0; i < 4; ++i)
        setName(list[i], QString::number(i));
    std::int32_t n = 3;
    remove(9, list, n);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(list.size(), 4);
    remove(2, list, n);
    ASSERT_EQ(n, 2);
    ASSERT_EQ(list.size(), 3);
    L expected(3);
    setName(expected[0], "0");
    setName(expected[1], "1");
    setName(expected[2], "3");
    EXPECT_EQ(list, expected);
}
}  // namespace

TEST(MathArrays, RemoveRecordFamily)
{
    CheckRecordRemoval<InfoText>(modMath::RemoveInfoTextRecord, [](InfoText& r, QString s) { r.Text = s; });
    CheckRecordRemoval<Segment, CowList<Segment>>(modMath::RemoveSegmentRecord, [](Segment& r, QString s) {
        r = MakeSegment(s, {V(1, 2), V(3, 4)});
    });
    CheckRecordRemoval<Mesh>(modMath::RemoveMeshRecord, [](Mesh& r, QString s) { r = MakeMesh(s, 2, 2); });
    CheckRecordRemoval<Element, CowList<Element>>(modMath::RemoveElementRecord, [](Element& r, QString s) {
        r = MakeElement(1, 2, 0, 0);
        r.Name = s;
    });
}

TEST(MathArrays, GetNextSelectedPoint)
{
    const VertexList pts = Points({V(1, 0), V(2, 0, true), V(3, 0), V(4, 0), V(5, 0, true)});
    struct Case { std::int32_t start, n, found; };
    // The search runs from start to n and returns 0 when no selected point is found. A start below
    // 1 begins at 1, and an n past the list is bounded. With n = 4 the point at 5 is out of reach.
    const Case cases[] = {{3, 5, 5}, {6, 5, 0}, {1, 5, 2}, {0, 5, 2}, {-4, 5, 2},
                          {3, 4, 0}, {3, 99, 5}, {1, 0, 0}};
    for (const Case& k : cases)
        EXPECT_EQ(modMath::GetNextSelectedPoint(k.start, pts, k.n), k.found) << k.start << " " << k.n;
}

TEST(MathArrays, SubdivideSelectedPoints)
{
    modSettings::ColorMeshPoint = 0x00ABCDEF;
    const auto ten = [](const std::vector<int>& selected) {
        VertexList l{Vertex{-1, -1, 0, 0, false}};
        for (int i = 1; i <= 10; ++i)
            l.append(Vertex{double(i), 2.0 * i, 7, 3, std::find(selected.begin(), selected.end(), i) != selected.end()});
        return l;
    };
    // Points 3 and 7 are selected, so each of the four gaps between them gets a midpoint, raising
    // n from 10 to 14. The new points take ColorMeshPoint and size 5, while the originals keep
    // colour 7 and size 3.
    VertexList pts = ten({3, 7});
    std::int32_t n = 10;
    modMath::SubdivideSelectedPoints(pts, n);
    EXPECT_EQ(n, 14);
    EXPECT_EQ(pts.size(), 15);
    EXPECT_EQ(Xs(pts), (std::vector<double>{1, 2, 3, 3.5, 4, 4.5, 5, 5.5, 6, 6.5, 7, 8, 9, 10}));
    EXPECT_EQ(pts[4], (Vertex{3.5, 7, 0x00ABCDEF, 5, false}));
    EXPECT_TRUE(pts[3].Selected);
    EXPECT_TRUE(pts[11].Selected);
    EXPECT_EQ(pts[5], (Vertex{4, 8, 7, 3, false}));
    EXPECT_EQ(pts[0].X, -1);

    pts = ten({2, 5, 6});  // three selected: one stretch from 2 to 6
    n = 10;
    modMath::SubdivideSelectedPoints(pts, n);
    EXPECT_EQ(Xs(pts), (std::vector<double>{1, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6, 7, 8, 9, 10}));
    modSettings::SetDefaults();

    // One selected point or none gives no stretch, so the list is unchanged.
    for (const std::vector<int>& sel : std::vector<std::vector<int>>{{10}, {4}, {}}) {
        pts = ten(sel);
        n = 10;
        modMath::SubdivideSelectedPoints(pts, n);
        EXPECT_EQ(n, 10);
        EXPECT_EQ(pts, ten(sel));
    }
}

TEST(MathArrays, RemoveAlternatePoints)
{
    struct Case { const char* list; const char* after; };
    // Every second point is dropped, but the last point is always kept: ABCD keeps D and gives
    // ACD.
    const Case cases[] = {{"ABCDE", "ACE"}, {"ABCD", "ACD"}, {"ABCDEF", "ACEF"}, {"ABC", "AC"},
                          {"AB", "AB"},     {"A", "A"},      {"", ""}};
    for (const Case& k : cases) {
        VertexList pts = Letters(k.list);
        std::int32_t n = std::int32_t(std::strlen(k.list));
        modMath::RemoveAlternatePoints(pts, n);
        EXPECT_EQ(Names(pts, n), k.after) << k.list;
        EXPECT_EQ(pts.size(), n + 1) << k.list;
        EXPECT_EQ(pts[0].X, -1);
    }
}

TEST(MathArrays, ReversePoints)
{
    Segment s = MakeSegment("S", {V(1, 10), V(2, 20), V(3, 30), V(4, 40)});
    s.Points[0] = Vertex{-1, -1, 0, 0, false};
    s.Color = 42;
    s.PointCount = 3;  // the fourth entry is not part of the list
    modMath::ReversePoints(s);
    EXPECT_EQ(Names(s.Points, 4), "CBAD");
    EXPECT_EQ(s.Points[0].X, -1);
    EXPECT_EQ(s.Name, "S");
    EXPECT_EQ(s.Color, 42);
    // The count is bounded to four points, so CBAD reverses to DABC.
    s.PointCount = 50;  // bounded by the list
    modMath::ReversePoints(s);
    EXPECT_EQ(Names(s.Points, 4), "DABC");
}

TEST(MathArrays, TransposeMeshGrid)
{
    // Two rows of three become three rows of two. Each new row takes the first old row's colour,
    // 101, and has no name or cross sections. A second transpose restores the points but not that
    // row data.
    const Mesh original = MakeMesh("M", 2, 3);
    Mesh m = original;
    modMath::TransposeMeshGrid(m);
    ASSERT_EQ(m.SegmentCount, 3);
    ASSERT_EQ(m.Segments.size(), 4);
    EXPECT_EQ(m.Name, "M");
    for (std::int32_t j = 1; j <= 3; ++j) {
        const Segment& row = m.Segments[j];
        EXPECT_EQ(row.PointCount, 2);
        ASSERT_EQ(row.Points.size(), 3);
        EXPECT_EQ(row.Color, 101);
        EXPECT_TRUE(row.Name.isEmpty());
        EXPECT_EQ(row.CrossSectionCount, 0);
        EXPECT_TRUE(row.CrossSections.isEmpty());
        for (std::int32_t r = 1; r <= 2; ++r)
            EXPECT_EQ(row.Points[r], original.Segments[r].Points[j]);
    }
    modMath::TransposeMeshGrid(m);
    ASSERT_EQ(m.SegmentCount, 2);
    for (std::int32_t r = 1; r <= 2; ++r) {
        EXPECT_EQ(m.Segments[r].PointCount, 3);
        EXPECT_EQ(m.Segments[r].Points.mid(1), original.Segments[r].Points.mid(1));
    }

    Mesh empty = MakeMesh("E", 0, 0);
    modMath::TransposeMeshGrid(empty);
    EXPECT_EQ(empty, MakeMesh("E", 0, 0));
    Mesh none;
    // The count stays 4 because there are no rows to read.
    none.SegmentCount = 4;  // a count with no rows behind it
    modMath::TransposeMeshGrid(none);
    EXPECT_EQ(none.SegmentCount, 4);
    EXPECT_TRUE(none.Segments.isEmpty());

    // A row shorter than the first bounds the grid; no point is made up.
    Mesh ragged = MakeMesh("R", 2, 3);
    ragged.Segments[2].Points.resize(3);
    ragged.Segments[2].PointCount = 2;
    // The result has two rows, one for each column both rows share.
    modMath::TransposeMeshGrid(ragged);
    EXPECT_EQ(ragged.SegmentCount, 2);
}

TEST(MathArrays, HasCoincidentPoints)
{
    struct Case { VertexList pts; std::int32_t n; bool result; };
    // The comparison is exact, so a Y that differs by 1e-7 counts as a different point. An empty
    // list, and a count with no points behind it, both report true.
    const Case cases[] = {
        {Points({V(0, 0), V(0, 0), V(5, 5), V(5, 5)}), 4, true},
        {Points({V(0, 0), V(0, 0), V(5, 0), V(5, 5)}), 4, false},
        {Points({V(1, 1), V(1, 1), V(1, 1), V(5, 5)}), 4, true},
        {Points({V(0, 0), V(1, 0), V(5, 0), V(5, 5)}), 4, false},
        {Points({V(2, 3), V(2, 3)}), 2, true},
        {Points({V(2, 3), V(2, 3.0000001)}), 2, false},
        {Points({}), 0, true},
        {VertexList{}, 4, true},  // nothing behind the count
    };
    for (const Case& k : cases)
        EXPECT_EQ(modMath::HasCoincidentPoints(k.pts, k.n), k.result) << Xs(k.pts).size();
}
