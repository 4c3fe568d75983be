// Transformations of the selection on the document: centres, move, rotate,
// scale, flips, clone and condense.
#include "FakePatternWindow.h"
#include "SampleDocument.h"
#include "model/SettingsValues.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Tolerance for values computed from exact inputs.
constexpr double Eps = 1e-9;

// An element of nx by ny tiles of size 10 from (0, 0), nothing selected.
Element Grid10(std::int32_t nx, std::int32_t ny)
{
    Element e;
    e.TileXCount = nx;
    e.TileYCount = ny;
    // Indices are 1-based. Neighbouring tiles each hold their own copy of every shared corner.
    e.Tiles.Resize(nx, ny);
    for (std::int32_t i = 1; i <= nx; ++i) {
        for (std::int32_t j = 1; j <= ny; ++j) {
            Tile t;
            const double x = (i - 1) * 10.0, y = (j - 1) * 10.0;
            t.Points[1] = V(x, y);
            t.Points[2] = V(x + 10, y);
            t.Points[3] = V(x + 10, y + 10);
            t.Points[4] = V(x, y + 10);
            e.Tiles.Set(i, j, t);
        }
    }
    return e;
}

// Selects every tile's copy of the grid point (x, y).
void SelectGridPoint(Element& e, double x, double y)
{
    for (std::int32_t i = 1; i <= e.TileXCount; ++i)
        for (std::int32_t j = 1; j <= e.TileYCount; ++j)
            for (int k = 1; k <= 4; ++k) {
                // Exact equality is enough here, because grid values are whole multiples of 10.
                Vertex& p = e.Tiles.Ptr(i, j)->Points[k];
                if (p.X == x && p.Y == y)
                    p.Selected = true;
            }
}

// Builds a cross section from the given points, with its count set to match.
CrossSection Section(std::initializer_list<Vertex> pts)
{
    CrossSection c;
    c.Points = Points(pts);
    c.PointCount = std::int32_t(pts.size());
    return c;
}

// A bare mesh with no window. It is initialized first, and then its zoom factor is set.
struct Doc {
    clsMesh d;
    Doc(double zoom = 1)
    {
        d.Initialize();
        d.ZoomFactor = zoom;
    }
    void Users(std::initializer_list<Vertex> pts)
    {
        d.UserPointCount = std::int32_t(pts.size());
        d.CopyUserPoints(Points(pts));
    }
    void Add(const Segment& s) { d.AddSegment(s); }
    void Elements(std::initializer_list<Element> es)
    {
        // Slot 0 holds an empty placeholder element, and the count covers only the elements given.
        CowList<Element> l{Element{}};
        for (const Element& e : es)
            l.append(e);
        d.ElementCount = std::int32_t(es.size());
        d.CopyElements(l);
    }
    void Text(const InfoText& t)
    {
        QList<InfoText> l = d.InfoTextList();
        // An empty list gets the placeholder at slot 0 first. The count is then size − 1, so the
        // placeholder is not counted.
        if (l.isEmpty())
            l.append(InfoText{});
        l.append(t);
        d.InfoTextCount = std::int32_t(l.size() - 1);
        d.CopyInfoTexts(l);
    }
    Vertex User(int i) const { return d.GetUserPoint(i); }
    Vertex Outline(int s, int i) const { return d.GetSegment(s).Points.at(i); }
};

// A 30 × 10 box from (10, 10) to (40, 20). Only corner 3 can be selected.
InfoText Box(double size, bool selectedCorner3, bool locked = false)
{
    InfoText t;
    t.Text = QStringLiteral("Label");
    t.FontName = QStringLiteral("Arial");
    t.FontSize = size;
    t.LockSize = locked;
    t.Points[1] = V(10, 10);
    t.Points[2] = V(40, 10);
    t.Points[3] = V(40, 20, selectedCorner3);
    t.Points[4] = V(10, 20);
    t.Width = 30;
    t.Height = 10;
    return t;
}

void ExpectAt(const Vertex& p, double x, double y)
{
    EXPECT_NEAR(p.X, x, 1e-6) << "x";
    EXPECT_NEAR(p.Y, y, 1e-6) << "y";
}

}  // namespace

// ---- Centres ------------------------------------------------------------------

TEST(SelectionCentres, EachKindIsTheMeanOfItsSelectedPoints)
{
    Doc a;
    a.Users({V(12, 7, true)});
    ExpectAt(*a.d.GetUserPointsCenter(), 12, 7);
    EXPECT_FALSE(a.d.GetSegmentPointsCenter());  // other kinds: none, not (0, 0)
    EXPECT_FALSE(a.d.GetMeshPointsCenter());
    EXPECT_FALSE(a.d.GetElementPointsCenter());

    Doc b;
    // The mean of the four selected corners is (5, 5). The unselected (100, 100) is ignored.
    b.Users({V(0, 0, true), V(10, 0, true), V(10, 10, true), V(0, 10, true), V(100, 100)});
    ExpectAt(*b.d.GetUserPointsCenter(), 5, 5);

    // Element corners count per tile copy.
    Element e = Grid10(2, 2);
    // All nine grid points are selected, giving 16 tile copies. Each tile's copies average to that
    // tile's centre, and the mean of the four tiles is (10, 10).
    for (double x : {0, 10, 20})
        for (double y : {0, 10, 20})
            SelectGridPoint(e, x, y);
    Doc c;
    c.Elements({e});
    ExpectAt(*c.d.GetElementPointsCenter(), 10, 10);
    // (10, 10) is shared by four tiles, so it counts four times, and (0, 0) counts once. The mean
    // is (4 · 10 + 0) / 5 = 8 on each axis.
    Element f = Grid10(2, 2);
    SelectGridPoint(f, 10, 10);
    SelectGridPoint(f, 0, 0);
    c.Elements({f});
    ExpectAt(*c.d.GetElementPointsCenter(), 8, 8);

    Doc none;
    EXPECT_FALSE(none.d.GetUserPointsCenter());
    // An empty document has no user points and no cross section 1, so both give no centre.
    EXPECT_FALSE(none.d.GetCrossSectionPointsCenter(1));
}

TEST(SelectionCentres, CrossSectionsLeaveOutAClosingPoint)
{
    struct Case {
        Vertex last;
        bool counted;
    } cases[] = {{V(100.4, 50.2, true), false}, {V(101.6, 50, true), true}};
    for (const Case& k : cases) {
        Doc a;
        Segment s = MakeSegment({}, {V(0, 0, true), V(500, 500)});
        s.CrossSections = {CrossSection{}, Section({V(99.6, 49.8, true), V(120, 60, true), k.last})};
        s.CrossSectionCount = 1;
        a.Add(s);
        const Vertex c = *a.d.GetCrossSectionPointsCenter(1);
        const double n = k.counted ? 3 : 2;
        // Worked numbers: (99.6 + 120) / 2 = 109.8 when the last point is left out, and (99.6 +
        // 120 + 101.6) / 3 ≈ 107.07 when it is counted.
        EXPECT_NEAR(c.X, (99.6 + 120 + (k.counted ? k.last.X : 0)) / n, Eps);
        // The outline centre counts only the outline point.
        ExpectAt(*a.d.GetSegmentPointsCenter(), 0, 0);
    }
    // A single point closes onto itself and never counts.
    Doc b;
    Segment s = MakeSegment({}, {V(0, 0)});
    s.CrossSections = {CrossSection{}, Section({V(3, 3, true)})};
    s.CrossSectionCount = 1;
    b.Add(s);
    // The only point doubles as its own closing point, so no points remain to average.
    EXPECT_FALSE(b.d.GetCrossSectionPointsCenter(1));
}

// ---- Move ------------------------------------------------------------------------

TEST(MoveObject, RelativeAndAbsoluteAtEachZoom)
{
    // Relative moves divide the pointer's travel by the zoom: at zoom 2, (10, −10) becomes (5,
    // −5), so (10, 20) ends at (15, 15). An absolute move puts the point at (x, y) / zoom and
    // ignores (x0, y0): at zoom 0.5, (40, 60) gives (80, 120).
    struct Case {
        double zoom, x0, y0, x, y;
        bool absolute;
        double ex, ey;  // where (10, 20) ends
    } cases[] = {
        {2, 100, 100, 110, 90, false, 15, 15},
        {1.5, 0, 0, 30, 0, false, 30, 20},
        {0.5, 7, 9, 40, 60, true, 80, 120},
        {1, 0, 0, -15, -25, false, -5, -5},
    };
    for (const Case& k : cases) {
        Doc a(k.zoom);
        a.Users({V(10, 20, true), V(1, 1)});
        a.d.MoveObject(nullptr, nullptr, k.x0, k.y0, k.x, k.y, k.absolute);
        ExpectAt(a.User(1), k.ex, k.ey);
        // The unselected user point stays where it was.
        ExpectAt(a.User(2), 1, 1);
    }
}

TEST(MoveObject, EveryKindMovesByItsOwnFlags)
{
    Doc a;
    Segment s = MakeSegment({}, {V(0, 0, true), V(5, 0), V(9, 9, true)});
    s.CrossSections = {CrossSection{}, Section({V(1, 1), V(2, 2, true)}), Section({V(3, 3, true)})};
    s.CrossSectionCount = 2;
    s.CrossSectionsTop = s.CrossSections;
    s.CrossSectionTopCount = 2;
    a.Add(s);
    Element e = Grid10(2, 1);
    e.Tiles.Ptr(1, 1)->Points[1].Selected = true;  // corner (0, 0) of tile 1 only
    // Tile 2's corner is moved to 100, so tile 1's moved corner alone sets the grid's left edge.
    e.Tiles.Ptr(2, 1)->Points[1].X = 100;            // keep the box edge on tile 1
    Element plain = Grid10(1, 1);
    a.Elements({e, plain});
    // The grid boxes are built before the move, so the later checks can show that MinX follows the
    // moved corner.
    a.d.ElementGridInitialize(1);
    a.d.ElementGridInitialize(2);
    a.Text(Box(10, true));
    a.Text(Box(10, false));

    // This is a relative move of −10 in X at zoom 1.
    a.d.MoveObject(nullptr, nullptr, 0, 0, -10, 0, false);
    const Segment r = a.d.GetSegment(1);
    ExpectAt(r.Points.at(1), -10, 0);
    ExpectAt(r.Points.at(2), 5, 0);
    ExpectAt(r.CrossSections.at(1).Points.at(1), 1, 1);
    // Only the selected cross-section points move: (2, 2) goes to (−8, 2) and (3, 3) goes to (−7,
    // 3).
    ExpectAt(r.CrossSections.at(1).Points.at(2), -8, 2);
    ExpectAt(r.CrossSections.at(2).Points.at(1), -7, 3);
    ExpectAt(r.CrossSectionsTop.at(2).Points.at(1), 3, 3);  // never moves
    const Element m = a.d.GetElement(1);
    ExpectAt(m.Tiles.Ref(1, 1).Points[1], -10, 0);
    // Corner 4 of tile 1 was not selected, and it stays at (0, 10).
    ExpectAt(m.Tiles.Ref(1, 1).Points[4], 0, 10);  // the other copies stay
    EXPECT_EQ(m.Grid.MinX, -10);
    // Element 2 has nothing selected, so its box keeps MinX 0.
    EXPECT_EQ(a.d.GetElement(2).Grid.MinX, 0);
    // A text with one corner selected moves whole; one without stays.
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(a.d.InfoTextList().at(1).Points[k].X, Box(10, true).Points[k].X - 10);
        EXPECT_EQ(a.d.InfoTextList().at(2).Points[k].X, Box(10, true).Points[k].X);
    }
    // An absolute move puts every selected point on the same spot, so the text's four corners and
    // outline point 3 all land on (50, 60).
    a.d.MoveObject(nullptr, nullptr, 0, 0, 50, 60, true);
    for (int k = 1; k <= 4; ++k)
        ExpectAt(a.d.InfoTextList().at(1).Points[k], 50, 60);
    ExpectAt(a.Outline(1, 3), 50, 60);

    // A zoom of 0 would give no finite offset: nothing moves.
    a.d.ZoomFactor = 0;
    a.d.MoveObject(nullptr, nullptr, 0, 0, 5, 5, false);
    ExpectAt(a.Outline(1, 3), 50, 60);
}

// ---- Rotate -----------------------------------------------------------------------

TEST(RotateObject, TurnsAboutThePivotOrEachKindsCentre)
{
    // In the zoom-2 case, the pivot (200, 100) is divided by the zoom, giving (100, 50). (110, 50)
    // lies 10 to its right and turns to (100, 60). A point on the pivot stays put.
    struct Case {
        double theta, zoom, px, py;
        Vertex from;
        double ex, ey;
    } cases[] = {
        {0, 1, 0, 0, V(10, 0, true), 10, 0},      {360, 1, 0, 0, V(10, 0, true), 10, 0},
        {90, 1, 0, 0, V(10, 0, true), 0, 10},     {90, 1, 0, 0, V(0, 10, true), -10, 0},
        {-90, 1, 0, 0, V(10, 0, true), 0, -10},   {90, 2, 200, 100, V(110, 50, true), 100, 60},
        {90, 1, 5, 5, V(5, 5, true), 5, 5},
    };
    for (const Case& k : cases) {
        Doc a(k.zoom);
        a.Users({k.from});
        a.d.RotateObject(nullptr, nullptr, k.theta, k.px, k.py, true);
        ExpectAt(a.User(1), k.ex, k.ey);
    }
    // Own centres: a lone point is its own centre; user points do not turn
    // about the segment's centre; texts never turn.
    Doc b;
    b.Users({V(3, 4, true)});
    b.Add(MakeSegment({}, {V(0, 0, true), V(10, 0, true)}));
    b.Text(Box(10, true));
    // With the last argument false, each kind turns about its own centre. The lone user point is
    // its own centre and stays at (3, 4). The segment turns about (5, 0): (0, 0) goes to (5, −5).
    b.d.RotateObject(nullptr, nullptr, 90, 0, 0, false);
    ExpectAt(b.User(1), 3, 4);
    ExpectAt(b.Outline(1, 1), 5, -5);
    ExpectAt(b.Outline(1, 2), 5, 5);
    // The text compares equal to a fresh box, so none of its fields changed.
    EXPECT_EQ(b.d.InfoTextList().at(1), Box(10, true));
}

// The cross sections of one segment turn about one centre, taken first.
TEST(RotateObject, CrossSectionsOfASegmentShareOneCentre)
{
    Doc a;
    Segment s = MakeSegment({}, {V(0, 0), V(50, 0)});
    s.CrossSections = {CrossSection{}, Section({V(0, 0, true), V(2, 0, true), V(0, 0, true)}),
                       Section({V(10, 0, true), V(12, 0, true), V(10, 0, true)})};
    s.CrossSectionCount = 2;
    a.Add(s);
    // The shared centre is the mean of (0, 0), (2, 0), (10, 0) and (12, 0), which is (6, 0); the
    // closing points are left out. Turning (0, 0) about it gives (6, −6).
    a.d.RotateObject(nullptr, nullptr, 90, 0, 0, false);
    const Segment r = a.d.GetSegment(1);
    const double first[][2] = {{6, -6}, {6, -4}, {6, -6}};
    const double second[][2] = {{6, 4}, {6, 6}, {6, 4}};
    for (int k = 0; k < 3; ++k) {
        ExpectAt(r.CrossSections.at(1).Points.at(k + 1), first[k][0], first[k][1]);
        ExpectAt(r.CrossSections.at(2).Points.at(k + 1), second[k][0], second[k][1]);
    }
    // The outline points are not selected, so the segment stays put.
    ExpectAt(r.Points.at(2), 50, 0);
}

// ---- Scale ------------------------------------------------------------------------

TEST(ScaleObject, FactorsAboutThePivot)
{
    // Absolute factors are percentages: 200 doubles X and −100 mirrors it. Relative factors add to
    // 100 %, so 1 gives 101 %, which takes (10, 5) to (10.1, 5.05). At zoom 0.5, the pivot (50,
    // 25) becomes (100, 50), and doubling about it sends (10, 5) to (−80, −40).
    struct Case {
        double fx, fy;
        bool absolute;
        double zoom, px, py;
        double ex, ey;  // where (10, 5) ends
    } cases[] = {
        {200, 100, true, 1, 0, 0, 20, 5},   {100, 100, true, 1, 0, 0, 10, 5},
        {0, 0, false, 1, 0, 0, 10, 5},      {1, 1, false, 1, 0, 0, 10.1, 5.05},
        {-100, 100, true, 1, 0, 0, -10, 5}, {200, 200, true, 0.5, 50, 25, -80, -40},
    };
    for (const Case& k : cases) {
        Doc a(k.zoom);
        a.Users({V(10, 5, true)});
        a.d.ScaleObject(nullptr, nullptr, k.fx, k.fy, k.px, k.py, true, k.absolute);
        ExpectAt(a.User(1), k.ex, k.ey);
    }
}

TEST(ScaleObject, OwnCentresAndTextSizes)
{
    Doc a;
    a.Users({V(0, 0, true), V(10, 20, true)});
    a.Text(Box(10, true));
    // With no pivot and 0 % on both axes, the two user points collapse onto their centre (5, 10).
    a.d.ScaleObject(nullptr, nullptr, 0, 0, 0, 0, false, true);
    ExpectAt(a.User(1), 5, 10);
    ExpectAt(a.User(2), 5, 10);
    EXPECT_EQ(a.d.InfoTextList().at(1).FontSize, 2);  // a size of 0 is stored as 2

    Doc b;
    b.Text(Box(10, true));
    b.Text(Box(10, true, true));
    b.Text(Box(10, false));
    // At 200 % × 100 %, the selected text's size goes from 10 to 15. Corner 1 stays at (10, 10)
    // and the box grows to the right.
    b.d.ScaleObject(nullptr, nullptr, 200, 100, 0, 0, false, true);
    const InfoText grown = b.d.InfoTextList().at(1);
    EXPECT_EQ(grown.FontSize, 15);
    ExpectAt(grown.Points[1], 10, 10);
    EXPECT_GT(grown.Points[3].X, grown.Points[1].X);
    // The size-locked text and the text with no selected corner stay unchanged.
    EXPECT_EQ(b.d.InfoTextList().at(2), Box(10, true, true));
    EXPECT_EQ(b.d.InfoTextList().at(3), Box(10, false));
}

// ---- Flips -------------------------------------------------------------------------

TEST(Flips, SegmentsChangePlacesAndTwiceComesBack)
{
    Doc a;
    a.Add(MakeSegment(QStringLiteral("A"), {V(0, 0, true), V(0, 10, true)}));
    a.Add(MakeSegment(QStringLiteral("B"), {V(0, 100, true), V(0, 110, true)}));
    a.Users({V(3, 3, true)});
    // The horizontal flip mirrors every selected segment in Y about one shared centre, y = 55, so
    // A and B swap places. The user point is not flipped.
    a.d.FlipObjectHorizontal(nullptr);
    ExpectAt(a.Outline(1, 1), 0, 110);
    ExpectAt(a.Outline(1, 2), 0, 100);
    ExpectAt(a.Outline(2, 1), 0, 10);
    ExpectAt(a.Outline(2, 2), 0, 0);
    ExpectAt(a.User(1), 3, 3);
    EXPECT_EQ(a.d.GetSegment(1).CrossSectionCount, 0);  // no lists: none made
    // A second flip brings (0, 110) back to (0, 0).
    a.d.FlipObjectHorizontal(nullptr);
    ExpectAt(a.Outline(1, 1), 0, 0);

    Element e = Grid10(1, 1);
    e.Tiles.Ptr(1, 1)->Points[1].Selected = true;
    e.Tiles.Ptr(1, 1)->Points[2].Selected = true;
    a.Elements({e});
    // The vertical flip mirrors the two selected corners in X about their centre x = 5, so they
    // swap. The grid width stays 10.
    a.d.FlipObjectVerical(nullptr);
    ExpectAt(a.d.GetElement(1).Tiles.Ref(1, 1).Points[1], 10, 0);
    ExpectAt(a.d.GetElement(1).Tiles.Ref(1, 1).Points[2], 0, 0);
    EXPECT_EQ(a.d.GetElement(1).Grid.Width, 10);
}

namespace {
// Supplies the slice and subdivision texts that the flip reads from the pattern window.
struct MeshTexts : FakePatternWindow {
    QString slices = QStringLiteral("1"), subdivisions = QStringLiteral("3");
    QString MeshSliceCountText() const override { return slices; }
    QString MeshSubdivisionText() const override { return subdivisions; }
};
}  // namespace

TEST(Flips, RebuildCircularCrossSectionsOnce)
{
    Doc a;
    // The symmetry point's X of 100 is the X of the rebuilt circle's centre below.
    a.d.CopySymmetry(V(100, 0));
    Segment one = MakeSegment({}, {V(40, 50), V(60, 60)});
    one.CrossSections = {CrossSection{}, Section({V(1, 1), V(2, 2)}), CrossSection{}};
    one.CrossSectionCount = 2;
    a.Add(one);
    // Segment 2's selected first and last points are both at (40, 50).
    a.Add(MakeSegment({}, {V(40, 50, true), V(7, 7), V(40, 50, true)}));
    MeshTexts w;
    a.d.FlipObjectVerical(&w);
    const Segment two = a.d.GetSegment(2);
    // The list grows to three sections, and the new slot 2 is left empty.
    EXPECT_EQ(two.CrossSectionCount, 3);
    EXPECT_EQ(two.CrossSections.at(2).PointCount, 0);
    const CrossSection& c = two.CrossSections.at(1);
    EXPECT_EQ(c.Name, QStringLiteral("XS1"));
    EXPECT_EQ(c.PointCount, 5);
    EXPECT_EQ(c.NumberOfSlices, 1);
    EXPECT_EQ(c.SubDivisions, 3);
    // A closed five-point circle about (100, 50) with radius 60, which starts and ends at (100,
    // 110).
    const double circle[][2] = {{100, 110}, {40, 50}, {100, -10}, {160, 50}, {100, 110}};
    for (int k = 0; k < 5; ++k) {
        ExpectAt(c.Points.at(k + 1), circle[k][0], circle[k][1]);
        EXPECT_EQ(c.Points.at(k + 1).Color, modSettings::ColorMeshPoint);
        EXPECT_EQ(c.Points.at(k + 1).Size, 5);
        EXPECT_FALSE(c.Points.at(k + 1).Selected);
    }
    // Segment 1 has no selected points, so its cross section stays untouched.
    EXPECT_EQ(a.d.GetSegment(1).CrossSections.at(1).PointCount, 2);  // unselected: kept

    // Texts that are not whole numbers, or counts that make no circle, keep
    // the cross sections as they were.
    for (auto [s, d] : {std::pair{"abc", "3"}, std::pair{"0", "3"}, std::pair{"2", "-1"}}) {
        w.slices = QString::fromLatin1(s);
        w.subdivisions = QString::fromLatin1(d);
        const Segment before = a.d.GetSegment(2);
        a.d.FlipObjectVerical(&w);
        // The whole cross-section list is compared with the copy taken before the flip.
        EXPECT_EQ(a.d.GetSegment(2).CrossSections, before.CrossSections) << s << d;
    }
}

// ---- Clone and condense --------------------------------------------------------------

TEST(CloneObject, CopiesSelectedObjectsThirtyAwayAndSelectsThem)
{
    // At zoom 2 the copy still lands 30 units away, so the offset is not divided by the zoom.
    Doc a(2);
    Segment s = MakeSegment(QStringLiteral("Sq"), {V(0, 0, true), V(10, 0), V(10, 10), V(0, 10)});
    s.CrossSections = {CrossSection{}, Section({V(1, 1, true)})};
    s.CrossSectionCount = 1;
    a.Add(s);
    Segment onlyCross = MakeSegment(QStringLiteral("X"), {V(0, 0)});
    onlyCross.CrossSections = {CrossSection{}, Section({V(1, 1, true)})};
    onlyCross.CrossSectionCount = 1;
    // This segment has only a cross-section point selected and is not cloned, which is why three
    // segments result rather than four.
    a.Add(onlyCross);
    a.Users({V(5, 5, true)});
    a.Text(Box(10, true));
    a.d.CloneObject(nullptr);
    ASSERT_EQ(a.d.SegmentCount, 3);
    const Segment copy = a.d.GetSegment(3);
    EXPECT_EQ(copy.Name, QStringLiteral("Sq"));
    const double at[][2] = {{30, 30}, {40, 30}, {40, 40}, {30, 40}};
    for (int k = 0; k < 4; ++k) {
        ExpectAt(copy.Points.at(k + 1), at[k][0], at[k][1]);
        EXPECT_TRUE(copy.Points.at(k + 1).Selected);
        EXPECT_FALSE(a.Outline(1, k + 1).Selected);
    }
    ExpectAt(copy.CrossSections.at(1).Points.at(1), 1, 1);  // on the source's
    EXPECT_FALSE(a.d.GetSegment(1).CrossSections.at(1).Points.at(1).Selected);
    ASSERT_EQ(a.d.InfoTextCount, 2);
    // The text with a selected corner is copied 30 units away: 10 + 30 = 40. The copy is selected,
    // and the source loses its selection.
    EXPECT_EQ(a.d.InfoTextList().at(2).Points[1].X, 40);
    EXPECT_TRUE(a.d.InfoTextList().at(2).Points[1].Selected);
    EXPECT_FALSE(a.d.InfoTextList().at(1).Points[3].Selected);
    // The selected user point is not deselected by the clone.
    EXPECT_TRUE(a.User(1).Selected);

    a.d.CloneObject(nullptr);  // the copy is cloned, not the source
    ASSERT_EQ(a.d.SegmentCount, 4);
    // The copy at (30, 30) is cloned again, 30 further away, to (60, 60).
    ExpectAt(a.Outline(4, 1), 60, 60);
    ExpectAt(a.Outline(1, 1), 0, 0);
}

TEST(CondenseObject, GathersEachKindOnItsCentre)
{
    Doc a;
    a.Add(MakeSegment({}, {V(0, 0, true), V(10, 0, true), V(99, 99)}));
    a.Users({V(1, 1, true), V(3, 3, true)});
    Element e = Grid10(1, 1);
    e.Tiles.Ptr(1, 1)->Points[1].Selected = true;
    e.Tiles.Ptr(1, 1)->Points[3].Selected = true;
    a.Elements({e});
    a.d.CondenseObjectPoints();
    // The two selected outline points gather on their centre (5, 0). The unselected (99, 99)
    // stays.
    ExpectAt(a.Outline(1, 1), 5, 0);
    ExpectAt(a.Outline(1, 2), 5, 0);
    ExpectAt(a.Outline(1, 3), 99, 99);
    // The selected user points do not move: (1, 1) stays where it is.
    ExpectAt(a.User(1), 1, 1);
    // Tile corners 1 and 3, at (0, 0) and (10, 10), gather on (5, 5).
    ExpectAt(a.d.GetElement(1).Tiles.Ref(1, 1).Points[3], 5, 5);
    // Corner 2 is still at (10, 0), so the rebuilt box keeps MaxX 10 and width 10.
    EXPECT_EQ(a.d.GetElement(1).Grid.MaxX, 10);  // the grid box follows
    EXPECT_EQ(a.d.GetElement(1).Grid.Width, 10);
}
