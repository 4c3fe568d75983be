// The drawing, editing and profile operations of the document, on small
// documents, and how cross sections follow the points they belong to.
#include "SampleDocument.h"
#include "ScriptedDialogs.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "platform/Surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace testsupport;

namespace {

struct XY {
    double X;
    double Y;
};

// Each test gets a freshly initialised mesh at zoom 100, a 50 by 50 image surface for drawing
// calls, and helpers that build and read 1-based segments.
class SegmentOps : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed seed makes any use of the platform random source repeat from run to run.
        platform::SeedRandom(3);
        d.Initialize();
        // At zoom 100 screen and stored coordinates match; the line cases show that zoom 200
        // halves them.
        d.Zoom(100);
    }
    // The points of segment i.
    std::vector<XY> Pts(std::int32_t i) const
    {
        std::vector<XY> out;
        // The segment is read as a copy, and its points run from 1 to PointCount.
        const Segment s = d.GetSegment(i);
        for (std::int32_t j = 1; j <= s.PointCount; ++j)
            out.push_back({s.Points.at(j).X, s.Points.at(j).Y});
        return out;
    }
    // The X of each point of segment i (its points numbered 1..n in X).
    std::vector<double> Xs(std::int32_t i) const
    {
        std::vector<double> out;
        for (const XY& p : Pts(i))
            out.push_back(p.X);
        return out;
    }
    std::vector<bool> Flags(std::int32_t i) const
    {
        std::vector<bool> out;
        const Segment s = d.GetSegment(i);
        for (std::int32_t j = 1; j <= s.PointCount; ++j)
            out.push_back(s.Points.at(j).Selected);
        return out;
    }
    // A segment of n points at X = 1..n, Y 0, with the listed points selected.
    void AddNumbered(std::int32_t n, const std::vector<std::int32_t>& selected, const QString& name = "S")
    {
        // Point j gets X = j and Y 0, and it is selected when j appears in the selected list.
        Segment s = MakeSegment(name, {});
        for (std::int32_t j = 1; j <= n; ++j) {
            bool on = false;
            for (std::int32_t k : selected)
                on = on || k == j;
            s.Points.append(V(j, 0, on));
        }
        s.PointCount = n;
        d.AddSegment(s);
    }
    // Gives segment i one cross section per point, named by the point's X.
    void AddCrossSections(std::int32_t i)
    {
        Segment s = d.GetSegment(i);
        // Index 0 is filled with an empty cross section so that cross section j lines up with
        // point j.
        s.CrossSections.append(CrossSection{});
        for (std::int32_t j = 1; j <= s.PointCount; ++j) {
            CrossSection c;
            c.Name = QString::number(s.Points.at(j).X);
            c.Points = Points({V(0, 0, true)});
            c.PointCount = 1;
            s.CrossSections.append(c);
        }
        s.CrossSectionCount = s.PointCount;
        // s is a local copy, so it must be written back for the cross sections to take effect.
        d.ReplaceSegment(i, s);
    }
    QStringList CrossNames(std::int32_t i) const
    {
        QStringList out;
        const Segment s = d.GetSegment(i);
        for (std::int32_t j = 1; j <= s.CrossSectionCount; ++j)
            out << s.CrossSections.at(j).Name;
        return out;
    }

    clsMesh d;
    platform::ImageSurface surface{QSize(50, 50)};
};

void ExpectPoints(const std::vector<XY>& got, const std::vector<XY>& want, double tol = 1e-9)
{
    // ASSERT returns only from this helper, so a size mismatch skips the point checks. The
    // messages number points from 1.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_NEAR(got[k].X, want[k].X, tol) << "point " << k + 1;
        EXPECT_NEAR(got[k].Y, want[k].Y, tol) << "point " << k + 1;
    }
}

}  // namespace

// ---- Drawing ----------------------------------------------------------------

TEST_F(SegmentOps, PolygonClicksStoreUnzoomedPointsInOneSegment)
{
    // At zoom 200 the screen click (200, 100) is stored as (100, 50), as the checks below show.
    d.Zoom(200);
    std::int32_t index = d.UserDrawSegment(surface, 200, 100, 0);
    // Index 0 starts a new segment and returns its index, 1; passing 1 back adds the next point to
    // the same segment.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(d.UserDrawSegment(surface, 210, 120, index), 1);
    const Vertex p = d.GetSegment(1).Points.at(1);
    EXPECT_EQ(p.X, 100);
    EXPECT_EQ(p.Y, 50);
    EXPECT_EQ(p.Color, modSettings::ColorMeshPoint);
    EXPECT_EQ(p.Size, 5);
    EXPECT_FALSE(p.Selected);
    EXPECT_EQ(d.SegmentGetPointCount(1), 2);
    // A new polygon starts with index 0; an index naming no segment adds nothing.
    EXPECT_EQ(d.UserDrawSegment(surface, 0, 0, 0), 2);
    // Index 9 names no segment, so it comes back unchanged and no segment is added.
    EXPECT_EQ(d.UserDrawSegment(surface, 0, 0, 9), 9);
    EXPECT_EQ(d.SegmentCount, 2);
}

TEST_F(SegmentOps, LinesRunEvenlyFromTheFirstClickToTheRelease)
{
    struct Case {
        double X0, Y0, X, Y, Zoom;
        std::vector<XY> Want;
    };
    // A count of 4 yields 5 evenly spaced points, from the first click to the end inclusive. At
    // zoom 200 the end at 100 is stored as 50, so the step is 12.5.
    const std::vector<Case> cases = {
        {0, 0, 100, 0, 100, {{0, 0}, {25, 0}, {50, 0}, {75, 0}, {100, 0}}},
        {0, 0, 100, 0, 200, {{0, 0}, {12.5, 0}, {25, 0}, {37.5, 0}, {50, 0}}},
        {100, 0, 0, 0, 100, {{100, 0}, {75, 0}, {50, 0}, {25, 0}, {0, 0}}},
        {10, 80, 10, 0, 100, {{10, 80}, {10, 60}, {10, 40}, {10, 20}, {10, 0}}},
        {0, 0, 40, 40, 100, {{0, 0}, {10, 10}, {20, 20}, {30, 30}, {40, 40}}},
    };
    for (const Case& c : cases) {
        d.Zoom(c.Zoom);
        d.CreateSegmentLine(surface, c.X0, c.Y0, c.X, c.Y, 4);
        ExpectPoints(Pts(d.SegmentCount), c.Want, 1e-6);
    }
}

TEST_F(SegmentOps, RingsEndBelowTheCentreAndRunCounterClockwise)
{
    d.CreateNGon(surface, 50, 50, 10, 4, 1);
    // The centre is (50, 50), radius 10 and 4 sides. The ring starts and ends at (50, 60) and runs
    // through (60, 50), so 4 sides give 5 points and no cross sections.
    ExpectPoints(Pts(1), {{50, 60}, {60, 50}, {50, 40}, {40, 50}, {50, 60}}, 1e-9);
    EXPECT_EQ(d.GetSegment(1).CrossSectionCount, 0);
}

TEST_F(SegmentOps, BadCountsCreateNothing)
{
    for (std::int32_t n : {0, -1, 2000000000}) {
        // A count past the row limit is refused with its message.
        ScriptedMessages messages;
        // Counts of 0 and -1 create nothing without a message. 2000000000 passes the 1,000,000
        // point limit, so each call's refusal message is scripted with OK.
        if (n > 0) {
            messages.Add(QStringLiteral("Unable to Create Line: a segment or mesh row would hold more than "
                                        "1,000,000 points."),
                         platform::MsgResult::OK);
            messages.Add(QStringLiteral("Unable to Create NGon or Circle: a segment or mesh row"),
                         platform::MsgResult::OK);
        }
        d.CreateSegmentLine(surface, 0, 0, 100, 0, n);
        d.CreateNGon(surface, 50, 50, 10, n, 1);
    }
    EXPECT_EQ(d.SegmentCount, 0);
    // A NaN radius or an infinite end point also creates nothing.
    d.CreateNGon(surface, 50, 50, std::nan(""), 4, 1);
    EXPECT_EQ(d.SegmentCount, 0);
    d.CreateSegmentLine(surface, 0, 0, INFINITY, 0, 4);
    EXPECT_EQ(d.SegmentCount, 0);
}

TEST_F(SegmentOps, PaintWithAVertexLimitContinuesInNewSegments)
{
    std::int32_t index = 0;
    for (int k = 0; k < 40; ++k)
        index = d.PaintSegment(nullptr, index, k * 10, 0, true, "16");
    // 40 points: 16, then 15 more (plus the shared start), then the rest.
    ASSERT_EQ(d.SegmentCount, 3);
    // Segment 1 holds 16 points. Segment 2 repeats that last point and adds 15 more, for 16.
    // Segment 3 repeats segment 2's last point and adds the remaining 40 - 16 - 15 = 9, for 10.
    EXPECT_EQ(d.SegmentGetPointCount(1), 16);
    EXPECT_EQ(d.SegmentGetPointCount(2), 16);
    EXPECT_EQ(d.SegmentGetPointCount(3), 10);
    EXPECT_EQ(Pts(2).front().X, Pts(1).back().X);
    EXPECT_EQ(Pts(3).front().X, Pts(2).back().X);
    EXPECT_EQ(index, 3);
}

TEST_F(SegmentOps, PaintLimitsThatAreNotWholeNumbersOfAtLeastTwoCountAsNone)
{
    // Each of these texts means no limit, so its 5 points stay in one new segment, and the six
    // texts leave 6 segments.
    for (const char* text : {"0", "1", "-3", "2.5", "abc", ""}) {
        std::int32_t index = 0;
        for (int k = 0; k < 5; ++k)
            index = d.PaintSegment(nullptr, index, k, 0, true, QString::fromLatin1(text));
        EXPECT_EQ(d.SegmentGetPointCount(index), 5) << text;
    }
    EXPECT_EQ(d.SegmentCount, 6);
}

// ---- Divide ------------------------------------------------------------------

TEST_F(SegmentOps, DivideSplitsTheSelectedRunOff)
{
    struct Case {
        std::vector<std::int32_t> Selected;
        std::vector<double> NewX, SourceX;
    };
    // A run inside the segment, such as 4 to 7, goes to the new segment, while the source keeps
    // the run's two end points as shared ends (1..4 and 7..10). A leading run leaves the source
    // starting at its last point. Scattered points {3, 7} and single points are copied off, and
    // the source keeps them too, except for a lone first point.
    const std::vector<Case> cases = {
        {{4, 5, 6, 7}, {4, 5, 6, 7}, {1, 2, 3, 4, 7, 8, 9, 10}},
        {{1, 2, 3, 4}, {1, 2, 3, 4}, {4, 5, 6, 7, 8, 9, 10}},
        {{7, 8, 9, 10}, {7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7}},
        {{3, 7}, {3, 7}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {{1}, {1}, {2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {{10}, {10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        clsMesh fresh;
        fresh.Initialize();
        // Each case starts from a fresh, initialised mesh.
        d = fresh;
        AddNumbered(10, c.Selected, "Name");
        d.DivideObject(nullptr);
        ASSERT_EQ(d.SegmentCount, 2);
        EXPECT_EQ(Xs(2), c.NewX);
        EXPECT_EQ(Xs(1), c.SourceX);
        EXPECT_EQ(d.GetSegment(2).Name, "Name");
        EXPECT_TRUE(d.SegmentSelectedWhole(2));
        EXPECT_FALSE(d.SegmentSelected(1));
    }
}

TEST_F(SegmentOps, DivideOfAWhollySelectedSegmentMovesItToTheEnd)
{
    AddNumbered(3, {}, "A");
    AddNumbered(3, {1, 2, 3}, "B");
    AddNumbered(4, {2, 3}, "C");
    // The wholly selected B moves after C. C's inner run {2, 3} goes to a new segment 4, and C
    // keeps all four points.
    d.DivideObject(nullptr);
    ASSERT_EQ(d.SegmentCount, 4);
    EXPECT_EQ(d.GetSegment(1).Name, "A");
    EXPECT_EQ(d.GetSegment(2).Name, "C");
    EXPECT_EQ(Xs(2), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(d.GetSegment(3).Name, "B");
    EXPECT_EQ(Xs(4), (std::vector<double>{2, 3}));
}

TEST_F(SegmentOps, DivideGivesEachPartTheCrossSectionsOfItsOwnPoints)
{
    AddNumbered(10, {4, 5, 6, 7});
    AddCrossSections(1);
    d.DivideObject(nullptr);
    // Cross sections follow their points, so the shared points 4 and 7 have one in both parts. The
    // source's kept cross section ends up deselected.
    EXPECT_EQ(CrossNames(2), (QStringList{"4", "5", "6", "7"}));
    EXPECT_EQ(CrossNames(1), (QStringList{"1", "2", "3", "4", "7", "8", "9", "10"}));
    EXPECT_FALSE(d.GetSegment(1).CrossSections.at(1).Points.at(1).Selected);
}

// ---- Weld ----------------------------------------------------------------------

TEST_F(SegmentOps, WeldSplicesTheSourceInAtTheSelectedPoint)
{
    struct Case {
        int Selected;
        std::vector<XY> Want;
    };
    // The source offsets (0,0), (10,0) and (10,10) replace the selected target point. Target
    // points after it shift by (10, 10); for example, with point 2 selected, 300 becomes 310 and
    // 100 becomes 110.
    const std::vector<Case> cases = {
        {2, {{100, 100}, {200, 100}, {210, 100}, {210, 110}, {310, 110}}},
        {1, {{100, 100}, {110, 100}, {110, 110}, {210, 110}, {310, 110}}},
        {3, {{100, 100}, {200, 100}, {300, 100}, {310, 100}, {310, 110}}},
    };
    for (const Case& c : cases) {
        clsMesh fresh;
        fresh.Initialize();
        d = fresh;
        d.AddSegment(MakeSegment("src", {V(0, 0), V(10, 0), V(10, 10)}));
        d.AddSegment(MakeSegment("tgt", {V(100, 100, c.Selected == 1), V(200, 100, c.Selected == 2),
                                          V(300, 100, c.Selected == 3)}));
        AddCrossSections(2);
        d.WeldSegments(nullptr, 1, 2);
        ASSERT_EQ(d.SegmentCount, 1);
        EXPECT_EQ(d.GetSegment(1).Name, "tgt");
        ExpectPoints(Pts(1), c.Want);
        // The welded-in points are new; the selected target point went with its cross section.
        QStringList names = CrossNames(1);
        // Five cross section names remain when the first or second point is selected, and two when
        // the last one is. In no case does the selected point's name, such as "200", survive.
        EXPECT_EQ(names.size(), c.Selected == 3 ? 2 : 5);
        EXPECT_FALSE(names.contains(QString::number(c.Selected * 100)));
    }
}

TEST_F(SegmentOps, WeldRefusesWhatItCannotJoin)
{
    d.AddSegment(MakeSegment("a", {V(0, 0), V(10, 0)}));
    d.AddSegment(MakeSegment("b", {V(50, 50), V(60, 50)}));  // nothing selected
    d.AddSegment(MakeSegment("c", {V(70, 70, true)}));
    Segment empty = MakeSegment("e", {});
    d.AddSegment(empty);
    const clsMesh before = d;
    // The pairs cover welding a segment into itself, index 0, indices past the end, a target with
    // nothing selected, and the empty segment e as source. SameData confirms none of them changed
    // the mesh.
    for (auto [s, t] : std::vector<std::pair<int, int>>{{3, 3}, {0, 3}, {1, 0}, {1, 9}, {9, 3}, {1, 2}, {4, 3}}) {
        d.WeldSegments(nullptr, s, t);
        EXPECT_TRUE(d.SameData(before)) << s << " into " << t;
    }
}

// ---- Segment order ---------------------------------------------------------------

TEST_F(SegmentOps, SegmentOrderClicksPutSegmentsInPlace)
{
    d.AddSegment(MakeSegment("A", {V(10, 10)}));
    d.AddSegment(MakeSegment("B", {V(50, 10)}));
    d.AddSegment(MakeSegment("C", {V(90, 10)}));
    const auto names = [this] {
        return d.GetSegment(1).Name + d.GetSegment(2).Name + d.GetSegment(3).Name;
    };
    // Step 1 at (90, 10) picks C. Step 2 at A's place moves C there. Step 3 on B returns true but
    // leaves CAB. Step 4 returns false and resets the step to 0, as does a click that hits no
    // segment.
    std::int32_t step = 1;
    EXPECT_TRUE(d.SetSegmentPositionInArrayFromMouse(step, 90, 10));
    step = 2;
    EXPECT_TRUE(d.SetSegmentPositionInArrayFromMouse(step, 10, 10));
    EXPECT_EQ(names(), "CAB");
    step = 3;
    EXPECT_TRUE(d.SetSegmentPositionInArrayFromMouse(step, 50, 10));
    EXPECT_EQ(names(), "CAB");
    step = 4;
    EXPECT_FALSE(d.SetSegmentPositionInArrayFromMouse(step, 50, 10));
    EXPECT_EQ(step, 0);
    step = 1;
    EXPECT_FALSE(d.SetSegmentPositionInArrayFromMouse(step, 300, 300));
    EXPECT_EQ(step, 0);
    EXPECT_EQ(names(), "CAB");
}

// ---- Reverse, relax, smooth ----------------------------------------------------------

TEST_F(SegmentOps, ReverseTurnsSegmentsWithTheirCrossSectionsAndMeshGrids)
{
    // Segment 1 has point 2 selected; it is reversed together with its cross sections, and the
    // selection follows its point to index 3. Segment 2 has nothing selected and stays as it is.
    AddNumbered(4, {2});
    AddCrossSections(1);
    AddNumbered(3, {});
    Mesh m;
    m.Name = "M";
    m.Segments = {Segment{}, MakeSegment("", {V(1, 1, true), V(2, 1), V(3, 1)}),
                  MakeSegment("", {V(1, 2), V(2, 2), V(3, 2)})};
    m.SegmentCount = 2;
    d.AddMesh(m);
    d.ReorderObjectPoints();
    EXPECT_EQ(Xs(1), (std::vector<double>{4, 3, 2, 1}));
    EXPECT_EQ(CrossNames(1), (QStringList{"4", "3", "2", "1"}));
    EXPECT_EQ(Flags(1), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(Xs(2), (std::vector<double>{1, 2, 3}));
    // The mesh had one selected point. Its 2 rows of 3 become 3 rows of 2 with the name cleared,
    // and row j holds (j, 2) and then (j, 1).
    const Mesh r = d.GetMesh(1);
    ASSERT_EQ(r.SegmentCount, 3);
    EXPECT_TRUE(r.Name.isEmpty());
    for (std::int32_t j = 1; j <= 3; ++j) {
        ASSERT_EQ(r.Segments.at(j).PointCount, 2);
        EXPECT_EQ(r.Segments.at(j).Points.at(1).Y, 2);  // b_j then a_j
        EXPECT_EQ(r.Segments.at(j).Points.at(2).Y, 1);
        EXPECT_EQ(r.Segments.at(j).Points.at(1).X, j);
    }
}

TEST_F(SegmentOps, RelaxDropsEverySecondPointAndItsCrossSection)
{
    struct Case {
        std::int32_t N;
        std::vector<double> Want;
    };
    const std::vector<Case> cases = {
        {10, {1, 3, 5, 7, 9, 10}}, {9, {1, 3, 5, 7, 9}}, {2, {1, 2}}, {1, {1}}};
    for (const Case& c : cases) {
        clsMesh fresh;
        fresh.Initialize();
        d = fresh;
        AddNumbered(c.N, {1});
        AddCrossSections(1);
        AddNumbered(c.N, {});  // not selected: left alone
        d.RelaxObject();
        EXPECT_EQ(Xs(1), c.Want);
        EXPECT_EQ(d.SegmentGetPointCount(2), c.N);
        QStringList want;
        for (double x : c.Want)
            want << QString::number(x);
        EXPECT_EQ(CrossNames(1), want);
    }
}

TEST_F(SegmentOps, SmoothAddsMidpointsBetweenTheSelectedPoints)
{
    AddNumbered(8, {3, 7});
    AddCrossSections(1);
    AddNumbered(4, {4});
    AddNumbered(4, {1});
    d.SmoothObject();
    // Midpoints are added only between the selected points 3 and 7, giving 3.5, 4.5, 5.5 and 6.5.
    // The new points are unselected and get blank cross section names. Segments 2 and 3 keep their
    // 4 points.
    EXPECT_EQ(Xs(1), (std::vector<double>{1, 2, 3, 3.5, 4, 4.5, 5, 5.5, 6, 6.5, 7, 8}));
    EXPECT_EQ(Flags(1), (std::vector<bool>{false, false, true, false, false, false, false, false, false, false,
                                           true, false}));
    EXPECT_EQ(CrossNames(1), (QStringList{"1", "2", "3", "", "4", "", "5", "", "6", "", "7", "8"}));
    EXPECT_EQ(d.SegmentGetPointCount(2), 4);
    EXPECT_EQ(d.SegmentGetPointCount(3), 4);
}

TEST_F(SegmentOps, SmoothOfAMeshSubdividesEveryRow)
{
    Mesh m;
    m.Segments = {Segment{}};
    for (int r = 1; r <= 3; ++r)
        m.Segments.append(MakeSegment("", {V(0, r, r == 2), V(2, r), V(4, r), V(6, r)}));
    m.SegmentCount = 3;
    d.AddMesh(m);
    // Each row of X 0, 2, 4, 6 gains midpoints, giving 7 points at X 0 to 6 in steps of 1.
    d.SmoothObject();
    const Mesh s = d.GetMesh(1);
    for (int r = 1; r <= 3; ++r) {
        const Segment& row = s.Segments.at(r);
        ASSERT_EQ(row.PointCount, 7);
        for (int j = 1; j <= 7; ++j) {
            EXPECT_EQ(row.Points.at(j).X, j - 1);
            EXPECT_EQ(row.Points.at(j).Selected, r < 3 || j % 2 == 1) << r << "," << j;
        }
    }
}

// ---- Profiles ------------------------------------------------------------------------

TEST_F(SegmentOps, OutlineToSegmentDevelopsTheSelectedOutlines)
{
    Vertex axis;
    axis.X = 400;
    d.CopySymmetry(axis);
    // A point 100 left of the axis at 400 is expected at 400 - 100·π/8, about 360.73.
    const double x = 400 - 100 * 3.14159265358979 / 8;
    d.AddSegment(MakeSegment("a", {V(300, 100, true), V(300, 200)}));
    d.AddSegment(MakeSegment("b", {V(300, 100), V(340, 130, true)}));
    d.AddSegment(MakeSegment("c", {V(450, 100)}));
    d.AddSegment(MakeSegment("right", {V(500, 100, true)}));
    // Only the selected outlines a, b and right are developed, into new segments 5 to 7. The
    // unselected c is skipped, and the originals stay selected while the new ones do not.
    d.CreateSegmentFromOutline(nullptr, 8);
    ASSERT_EQ(d.SegmentCount, 7);
    ExpectPoints(Pts(7), {{x, 100}});  // right of the axis, developed left of it
    ExpectPoints(Pts(5), {{x, 100}, {x, 200}});
    // The side of b from (300, 100) to (340, 130) is 50 long, and its horizontal change of 40
    // scales by π/8 to about 15.71. So Y = 100 + √(2500 − 15.71²) ≈ 147.47.
    ExpectPoints(Pts(6), {{x, 100}, {400 - 60 * 3.14159265358979 / 8, 100 + std::sqrt(2500 - std::pow(100 - 60, 2) * std::pow(3.14159265358979 / 8, 2))}});
    EXPECT_NEAR(Pts(6)[1].Y, 147.47, 0.01);
    EXPECT_EQ(d.GetSegment(5).Name, "a");
    EXPECT_FALSE(d.SegmentSelected(5));
    EXPECT_TRUE(d.SegmentSelected(1));
}

TEST_F(SegmentOps, SegmentToOutlineGivesTheOutlineBack)
{
    Vertex axis;
    axis.X = 400;
    d.CopySymmetry(axis);
        d.AddSegment(MakeSegment("o", {V(300, 100, true), V(320, 150), V(310, 220), V(280, 300)}));
    d.CreateSegmentFromOutline(nullptr, 8);
    d.DeselectAllObjects();
    Segment slice = d.GetSegment(2);
    // Points is 1-based, so this selects the first point of the developed slice for the reverse
    // conversion.
    slice.Points[1].Selected = true;
    d.ReplaceSegment(2, slice);
    d.CreateOutlineFromSegment(nullptr, 8);
    // Developing the outline and converting it back gives segment 3, which matches the original
    // outline to within 1e-6.
    ExpectPoints(Pts(3), Pts(1), 1e-6);
}

TEST_F(SegmentOps, ProfilesRefuseBadCountsAndKeepTheHeightOnAStepWithoutARoot)
{
    Vertex axis;
    axis.X = 400;
    d.CopySymmetry(axis);
    // A near-horizontal step: with 3 slices its width changes by more than its length.
    d.AddSegment(MakeSegment("o", {V(300, 100, true), V(200, 101), V(200, 151)}));
    // Slice counts of 0 and -1 are refused by both conversions and add no segment.
    for (std::int32_t n : {0, -1}) {
        d.CreateSegmentFromOutline(nullptr, n);
        d.CreateOutlineFromSegment(nullptr, n);
    }
    EXPECT_EQ(d.SegmentCount, 1);
    d.CreateSegmentFromOutline(nullptr, 3);
    const std::vector<XY> p = Pts(2);
    ASSERT_EQ(p.size(), 3u);
    // The near-horizontal step has no root, so the developed point keeps the previous height of
    // 100. The vertical step of 50 that follows then lands at 150.
    EXPECT_EQ(p[1].Y, 100);
    EXPECT_NEAR(p[2].Y, 150, 1e-9);
}
