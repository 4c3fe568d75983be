// Segment outlines, labels, cross sections, slice lines, handles and gizmo.
#include "DrawFixture.h"
#include "SampleDocument.h"
#include "draw/modDrawing.h"
#include "model/clsMesh.h"

#include <cmath>

using namespace drawtest;
using platform::RGB;
using testsupport::MakeSegment;
using testsupport::V;

namespace {

constexpr std::int32_t kMesh = RGB(0, 160, 0);

Segment Coloured(Segment s, std::int32_t colour)
{
    s.Color = colour;
    return s;
}

// A circular cross section of `slices` x (`subdivisions` + 1) + 1 points about
// (cx, cy), starting at the angle pi/2, the last repeating the first.
CrossSection Circle(double cx, double cy, double r, int slices, int subdivisions)
{
    CrossSection c;
    c.NumberOfSlices = slices;
    c.SubDivisions = subdivisions;
    c.PointCount = slices * (subdivisions + 1) + 1;
    c.Points = {Vertex{}};
    for (int j = 1; j <= c.PointCount; ++j) {
        const double a = 3.14159265358979 / 2 + 2 * 3.14159265358979 * (j - 1) / (c.PointCount - 1);
        c.Points.append(V(cx + r * std::cos(a), cy + r * std::sin(a)));
    }
    return c;
}

class SegmentDraw : public DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        modSettings::ColorMesh = kMesh;
        doc.Initialize();
    }
    // Adds a segment keeping its colour (adding gives a random one).
    void Add(const Segment& s)
    {
        doc.AddSegment(s);
        doc.EditSegment(doc.SegmentCount, s.Name, s.Color);
        QList<Segment> all = doc.SegmentList();
        all[doc.SegmentCount] = s;
        doc.CopySegments(all);
    }
    clsMesh doc;
};

}  // namespace

TEST_F(SegmentDraw, AtZoomTwoAnEdgeAndItsLabelScale)
{
    Add(Coloured(MakeSegment(QStringLiteral("A"), {V(10, 20), V(30, 20)}), kBlue));
    doc.ZoomFactor = 2;
    doc.DrawSegments(*pic, false);
    const std::vector<int> xs = Columns(40, 0, 399, kBlue);
    ASSERT_FALSE(xs.empty());
    EXPECT_EQ(xs.front(), 20);
    EXPECT_EQ(xs.back(), 59);
    EXPECT_EQ(xs.size(), 40u);
    EXPECT_TRUE(Blank(60, 40));
    // The label of a two-point segment sits at point 1 + 25 units: (70, 90).
    const QRect label = Ink(QRect(62, 42, 200, 200));
    ASSERT_FALSE(label.isEmpty());
    EXPECT_NEAR(label.left(), 70, 2);
    EXPECT_NEAR(label.top(), 90, 2);
    // State left: width 1, solid, Arial bold 10, the outline colour.
    EXPECT_EQ(pic->DrawWidth, 1);
    EXPECT_EQ(pic->DrawStyle, platform::LineStyle::Solid);
    EXPECT_EQ(pic->FontName, QStringLiteral("Arial"));
    EXPECT_TRUE(pic->FontBold);
    EXPECT_EQ(pic->FontSize, 10);
    EXPECT_EQ(pic->ForeColor, kBlue);
}

TEST_F(SegmentDraw, NoSegmentsOnlySetsTheState)
{
    pic->ForeColor = 0x123456;
    pic->DrawWidth = 3;
    doc.DrawSegments(*pic, false);
    EXPECT_EQ(pic->ForeColor, 0x123456);
    EXPECT_EQ(pic->DrawWidth, 1);
    EXPECT_TRUE(pic->FontBold);
    EXPECT_TRUE(Ink(QRect(0, 0, 400, 300)).isEmpty());
}

TEST_F(SegmentDraw, SelectionColoursOutlineAndLabel)
{
    // Whole selection: red outline and label; partial: red label only.
    Add(Coloured(MakeSegment({}, {V(10, 10, true), V(100, 10, true)}), kBlue));
    Add(Coloured(MakeSegment({}, {V(10, 150), V(100, 150, true)}), kBlue));
    Add(Coloured(MakeSegment({}, {V(200, 10), V(300, 10)}), kBlue));
    doc.ZoomFactor = 1;
    doc.DrawSegments(*pic, false);
    EXPECT_EQ(At(50, 10), kRed);
    EXPECT_EQ(At(50, 150), kBlue);
    EXPECT_EQ(At(250, 10), kBlue);
    const QRect whole = Ink(QRect(30, 30, 60, 40));
    const QRect part = Ink(QRect(30, 170, 60, 40));
    const QRect none = Ink(QRect(220, 30, 60, 40));
    ASSERT_FALSE(whole.isEmpty());
    ASSERT_FALSE(part.isEmpty());
    ASSERT_FALSE(none.isEmpty());
    EXPECT_EQ(Ink(whole, kRed), whole);
    EXPECT_EQ(Ink(part, kRed), part);
    EXPECT_EQ(Ink(none, kBlue), none);
    EXPECT_EQ(pic->ForeColor, kBlue);  // the last outline's colour
}

TEST_F(SegmentDraw, TheLabelStandsAtHalfThePointCount)
{
    // Points 40 units apart along y = 20; the label is at point n / 2 + 25.
    struct Case {
        int points;
        int labelPoint;  // 0: no label
    };
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{3, 1}, Case{4, 2}, Case{5, 2}}) {
        SCOPED_TRACE(c.points);
        pic->Cls();
        doc.Initialize();
        doc.CopySegments({});
        doc.SegmentCount = 0;
        Segment s = Coloured(MakeSegment({}, {}), kBlue);
        for (int j = 1; j <= c.points; ++j)
            s.Points.append(V(40.0 * j, 20));
        s.PointCount = c.points;
        Add(s);
        doc.DrawSegments(*pic, false);
        const QRect label = Ink(QRect(0, 30, 400, 100));
        if (c.labelPoint == 0) {
            EXPECT_TRUE(label.isEmpty());
            EXPECT_TRUE(Ink(QRect(0, 0, 400, 30)).isEmpty());  // no edge either
        } else {
            ASSERT_FALSE(label.isEmpty());
            EXPECT_NEAR(label.left(), 40 * c.labelPoint + 25, 2);
            EXPECT_NEAR(label.top(), 45, 2);
            EXPECT_EQ(Columns(20, 0, 399, kBlue).size(), std::size_t(40 * (c.points - 1)));
        }
    }
}

TEST_F(SegmentDraw, SliceLinesJoinTheSliceStartsOfNeighbouringCrossSections)
{
    // Two circles of 8 slices x 3 subdivisions (33 points) far apart: the
    // slice lines are horizontal and cross x = 200 away from both circles.
    Segment s = Coloured(MakeSegment({}, {V(100, 100), V(300, 100)}), kBlue);
    s.CrossSections = {CrossSection{}, Circle(100, 100, 40, 8, 3), Circle(300, 100, 40, 8, 3)};
    s.CrossSectionCount = 2;
    Add(s);
    doc.DrawSegments(*pic, false);
    const CrossSection& c = s.CrossSections.at(1);
    int drawn = 0;
    for (int j = 1; j <= 33; ++j) {
        const int y = int(std::nearbyint(c.Points.at(j).Y));
        const bool slice = (j - 1) % 4 == 0;
        if (slice)
            ++drawn;
        if (y == 100)
            continue;  // the outline edge runs there
        EXPECT_EQ(At(200, y), slice ? kBlue : kWhite) << "point " << j;
    }
    EXPECT_EQ(drawn, 9);
    // Each cross section is drawn in ColorMesh.
    EXPECT_EQ(At(100, 140), kMesh);
    EXPECT_EQ(At(100, 60), kMesh);
}

TEST_F(SegmentDraw, SelectedSlicesAndCrossSectionsAreRed)
{
    Segment s = Coloured(MakeSegment({}, {V(100, 100), V(300, 100)}), kBlue);
    CrossSection a = Circle(100, 100, 40, 8, 3), b = Circle(300, 100, 40, 8, 3);
    for (int j = 1; j <= b.PointCount; ++j)
        b.Points[j].Selected = true;  // b wholly selected
    // Slice 1 (and 33, its repeat) selected in both, slice 17 in b only.
    a.Points[1].Selected = a.Points[33].Selected = true;
    s.CrossSections = {CrossSection{}, a, b};
    s.CrossSectionCount = 2;
    Add(s);
    doc.DrawSegments(*pic, false);
    auto yOf = [&](int j) { return int(std::nearbyint(a.Points.at(j).Y)); };
    EXPECT_EQ(At(200, yOf(1)), kRed);
    EXPECT_EQ(At(200, yOf(17)), kBlue);
    EXPECT_EQ(At(100, 60), kMesh);   // a keeps ColorMesh
    EXPECT_EQ(At(300, 60), kRed);    // b is red
}

TEST_F(SegmentDraw, CrossSectionsNeedACountAndMissingPointsDrawNothing)
{
    // Top copies without CrossSectionCount are not drawn.
    Segment s = Coloured(MakeSegment({}, {V(100, 100), V(300, 100)}), kBlue);
    s.CrossSectionsTop = {CrossSection{}, Circle(200, 200, 30, 4, 0)};
    s.CrossSectionTopCount = 1;
    Add(s);
    doc.DrawSegments(*pic, false);
    EXPECT_TRUE(Ink(QRect(160, 160, 80, 80)).isEmpty());

    // With a count the top wireframe is drawn; a shorter neighbour leaves
    // out the slice pieces it lacks.
    pic->Cls();
    s.CrossSectionCount = 2;
    CrossSection full = Circle(100, 100, 40, 4, 0), shorter = Circle(300, 100, 40, 4, 0);
    shorter.PointCount = 2;  // points 1 and 2 only
    shorter.Points.resize(3);
    s.CrossSections = {CrossSection{}, full, shorter};
    QList<Segment> list = doc.SegmentList();
    list[1] = s;
    doc.CopySegments(list);
    doc.DrawSegments(*pic, false);
    EXPECT_EQ(At(200, 230), kMesh);                        // top wireframe (circle 200,200 r 30)
    EXPECT_EQ(At(200, 140), kBlue);                        // slice at point 1
    EXPECT_EQ(At(200, int(std::nearbyint(100 + 40 * std::sin(3.14159265358979)))), kBlue);  // point 2 lies at y 100 (outline)
    EXPECT_EQ(At(200, 60), kWhite);                        // point 3 missing in the neighbour
}

TEST_F(SegmentDraw, NegativeSubDivisionsStillEnd)
{
    Segment s = Coloured(MakeSegment({}, {V(100, 100), V(300, 100)}), kBlue);
    CrossSection a = Circle(100, 100, 40, 8, 3), b = Circle(300, 100, 40, 8, 3);
    a.SubDivisions = b.SubDivisions = -5;
    s.CrossSections = {CrossSection{}, a, b};
    s.CrossSectionCount = 2;
    Add(s);
    doc.DrawSegments(*pic, false);
    doc.DrawSegmentPoints(*pic, true, false, false);
    // Step 1: every point gets its slice line and its handle.
    EXPECT_EQ(At(200, int(std::nearbyint(a.Points.at(2).Y))), kBlue);
    const Vertex& p2 = a.Points.at(2);
    EXPECT_EQ(At(int(std::nearbyint(p2.X - 5)), int(std::nearbyint(p2.Y))), modSettings::ColorMeshPoint);
}

TEST_F(SegmentDraw, HandlesOfOutlineAndThinnedCrossSectionPoints)
{
    // 4 slices x 3 subdivisions: 17 points; marks at 1, 5, 9, 13, 17.
    Segment s = Coloured(MakeSegment({}, {V(60, 60), V(300, 60, true)}), kBlue);
    s.CrossSections = {CrossSection{}, Circle(150, 150, 80, 4, 3)};
    s.CrossSectionCount = 1;
    Add(s);
    doc.DrawSegmentPoints(*pic, true, false, false);
    const CrossSection& c = s.CrossSections.at(1);
    auto leftEdge = [&](int j) {
        const Vertex& p = c.Points.at(j);
        return At(int(std::nearbyint(p.X - 5)), int(std::nearbyint(p.Y)));
    };
    for (int j = 1; j <= 17; ++j)
        EXPECT_EQ(leftEdge(j), (j - 1) % 4 == 0 ? modSettings::ColorMeshPoint : kWhite) << j;
    EXPECT_EQ(At(55, 60), kBlue);   // outline handle in the segment's colour
    EXPECT_EQ(At(300, 60), kRed);   // selected outline point filled red
    // Detail on: every point is marked.
    doc.DrawSegmentPoints(*pic, true, false, true);
    for (int j = 1; j <= 17; ++j)
        EXPECT_EQ(leftEdge(j), modSettings::ColorMeshPoint) << j;
    // State left: width 1, Arial 7 not bold, the segment's colour.
    EXPECT_EQ(pic->FontSize, 7);
    EXPECT_FALSE(pic->FontBold);
    EXPECT_EQ(pic->ForeColor, kBlue);
}

TEST_F(SegmentDraw, WithoutPointsOnlySelectedCrossSectionPointsShow)
{
    Segment s = Coloured(MakeSegment({}, {V(60, 60, true), V(300, 60)}), kBlue);
    CrossSection c = Circle(150, 150, 80, 4, 0);
    c.Points[2].Selected = true;
    s.CrossSections = {CrossSection{}, c};
    s.CrossSectionCount = 1;
    Add(s);
    doc.DrawSegmentPoints(*pic, false, false, true);
    const Vertex& p2 = c.Points.at(2);
    const QRect all = Ink(QRect(0, 0, 400, 300));
    EXPECT_EQ(all, QRect(QPoint(int(std::nearbyint(p2.X - 5)), int(std::nearbyint(p2.Y - 5))), QSize(10, 10)));
    EXPECT_EQ(Ink(all, kRed), all);
}

TEST_F(SegmentDraw, CrossSectionNumbersArePrintedOnce)
{
    // With detail on, point 5 of a 3-subdivision cross section is both a
    // detailed and a thinned mark; it shows its index alone.
    Segment s = Coloured(MakeSegment({}, {V(20, 20)}), kBlue);
    s.CrossSections = {CrossSection{}, Circle(200, 150, 100, 4, 3)};
    s.CrossSectionCount = 1;
    Add(s);
    doc.DrawSegmentPoints(*pic, false, true, true);
    const Vertex& p5 = s.CrossSections.at(1).Points.at(5);
    platform::ImageSurface ref(QSize(400, 300));
    ref.BackColor = kWhite;
    ref.Cls();
    ref.FontName = QStringLiteral("Arial");
    ref.FontSize = 7;
    ref.ForeColor = modSettings::ColorMeshPoint;
    modDrawing::DrawVertex(QStringLiteral("5"), ref, p5.X, p5.Y, false, false, true);
    const QRect area(int(p5.X), int(p5.Y), 20, 16);
    EXPECT_FALSE(Ink(area).isEmpty());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ASSERT_EQ(At(x, y), ref.Point(x, y)) << x << "," << y;
    }
}

TEST_F(SegmentDraw, TheGizmoPointsAlongTheFirstEdge)
{
    modSettings::ColorMeshGizmo = RGB(0, 200, 200);
    const std::int32_t g = RGB(0, 200, 200);
    Add(Coloured(MakeSegment({}, {V(50, 50), V(60, 50), V(90, 90)}), kBlue));
    Add(Coloured(MakeSegment({}, {V(200, 50), V(200, 70)}), kBlue));   // down
    Add(Coloured(MakeSegment({}, {V(300, 70), V(300, 50)}), kBlue));   // up
    Add(Coloured(MakeSegment({}, {V(350, 100)}), kBlue));              // one point
    // Switch off: nothing drawn or set.
    pic->ForeColor = 0x123456;
    doc.DrawSegmentGizmo(*pic, false);
    EXPECT_EQ(pic->ForeColor, 0x123456);
    EXPECT_TRUE(Ink(QRect(0, 0, 400, 300)).isEmpty());

    doc.DrawSegmentGizmo(*pic, true);
    // Shaft (50,50)-(60,50), barbs from the tip to about (55.05, 45.05) and
    // (55.05, 54.95); end pixels are left out.
    EXPECT_EQ(At(50, 50), g);
    EXPECT_EQ(At(59, 50), g);
    EXPECT_EQ(At(60, 50), g);  // the tip, drawn by the barbs
    EXPECT_EQ(At(57, 47), g);
    EXPECT_EQ(At(57, 53), g);
    EXPECT_EQ(Ink(QRect(0, 0, 100, 100)), QRect(QPoint(50, 46), QPoint(60, 54)));
    // Down: barbs above the tip at y 70; up: barbs below the tip at y 50.
    EXPECT_EQ(Ink(QRect(150, 0, 100, 100)), QRect(QPoint(196, 50), QPoint(204, 70)));
    EXPECT_EQ(Ink(QRect(250, 0, 100, 100)), QRect(QPoint(296, 50), QPoint(304, 70)));
    EXPECT_TRUE(Ink(QRect(330, 80, 60, 60)).isEmpty());
    EXPECT_EQ(pic->ForeColor, g);
    EXPECT_EQ(pic->FontSize, 8);
    EXPECT_FALSE(pic->FontBold);

    // At zoom 4 the shaft is four times as long; the barbs stay 7 pixels.
    pic->Cls();
    doc.ZoomFactor = 4;
    doc.DrawSegmentGizmo(*pic, true);
    EXPECT_EQ(At(200, 200), g);
    EXPECT_EQ(At(239, 200), g);
    EXPECT_EQ(Ink(QRect(150, 150, 150, 100)), QRect(QPoint(200, 196), QPoint(240, 204)));
}

TEST_F(SegmentDraw, ACoincidentFirstEdgeGivesADownwardArrowhead)
{
    modSettings::ColorMeshGizmo = RGB(0, 200, 200);
    Add(Coloured(MakeSegment({}, {V(100, 100), V(100, 100)}), kBlue));
    doc.DrawSegmentGizmo(*pic, true);
    EXPECT_EQ(Ink(QRect(0, 0, 400, 300)), QRect(QPoint(96, 96), QPoint(104, 100)));
}

TEST_F(SegmentDraw, AlikeTopCopiesDrawAsOne)
{
    // Three equal top copies give the picture of one.
    auto draw = [&](int copies) {
        pic->Cls();
        doc.CopySegments({});
        doc.SegmentCount = 0;
        Segment s = Coloured(MakeSegment({}, {V(300, 250), V(350, 250)}), kBlue);
        s.CrossSections = {CrossSection{}, Circle(300, 250, 10, 4, 0)};
        s.CrossSectionCount = 1;
        s.CrossSectionsTop = {CrossSection{}};
        for (int c = 0; c < copies; ++c)
            s.CrossSectionsTop.append(Circle(100, 100, 40, 8, 3));
        s.CrossSectionTopCount = copies;
        Add(s);
        doc.DrawSegments(*pic, false);
        return pic->Store().copy();
    };
    const QImage one = draw(1);
    EXPECT_EQ(At(100, 140), kMesh);
    EXPECT_EQ(draw(3), one);
}

TEST_F(SegmentDraw, CrossSectionHandlesLieOverTheSegmentsOwn)
{
    // A cross-section point 4 pixels right of outline point 2: its handle is
    // drawn after every outline handle of the segment.
    Segment s = Coloured(MakeSegment({}, {V(100, 100), V(200, 100)}), kBlue);
    CrossSection c;
    c.PointCount = 1;
    c.Points = {Vertex{}, V(204, 100)};
    s.CrossSections = {CrossSection{}, c};
    s.CrossSectionCount = 1;
    Add(s);
    doc.DrawSegmentPoints(*pic, true, false, true);
    EXPECT_EQ(At(199, 100), modSettings::ColorMeshPoint);  // its left edge over the outline handle
    EXPECT_EQ(At(204, 100), kBlue);                         // the outline handle's right edge inside it
}

TEST_F(SegmentDraw, ThinnedMarksComeBackOnTopOfLaterDetailedMarks)
{
    // Points 4 pixels apart; point 5 selected. The detailed pass draws
    // point 6 over point 5's red square, the thinned pass puts 5 back on top.
    Segment s = Coloured(MakeSegment({}, {V(20, 20)}), kBlue);
    CrossSection c;
    c.SubDivisions = 3;
    c.PointCount = 9;
    c.Points = {Vertex{}};
    for (int l = 1; l <= 9; ++l)
        c.Points.append(V(40 + 4 * l, 100, l == 5));
    s.CrossSections = {CrossSection{}, c};
    s.CrossSectionCount = 1;
    Add(s);
    doc.DrawSegmentPoints(*pic, true, false, true);
    EXPECT_EQ(At(59, 100), kRed);  // point 6's left edge, inside point 5's square
    EXPECT_EQ(At(67, 100), modSettings::ColorMeshPoint);  // point 8's left edge, outside it
}

TEST_F(SegmentDraw, CrossSectionsLongerThanAPieceDrawWhole)
{
    // Six short cross sections, then two of 601 points: the long ones are
    // read piece by piece, and read ahead while the short ones are drawn.
    Segment s = Coloured(MakeSegment({}, {V(20, 290), V(60, 290), V(100, 290), V(140, 290), V(180, 290),
                                          V(220, 290), V(260, 290), V(300, 290)}),
                         kBlue);
    s.CrossSections = {CrossSection{}};
    for (int k = 1; k <= 6; ++k)
        s.CrossSections.append(Circle(40 + 50 * k, 40, 15, 8, 3));
    const CrossSection left = Circle(100, 180, 60, 150, 3), right = Circle(300, 180, 60, 150, 3);
    s.CrossSections.append(left);
    s.CrossSections.append(right);
    s.CrossSectionCount = 8;
    Add(s);
    doc.DrawSegments(*pic, false);
    for (const CrossSection* c : {&left, &right}) {
        for (const int j : {100, 300, 550}) {
            const QPointF p(c->Points.at(j).X, c->Points.at(j).Y);
            EXPECT_FALSE(Ink(QRect(int(p.x()) - 1, int(p.y()) - 1, 3, 3), kMesh).isEmpty())
                << "point " << j << " at " << p.x() << ", " << p.y();
        }
    }
    pic->Cls();
    doc.DrawSegmentPoints(*pic, true, false, true);
    const Vertex& late = right.Points.at(550);
    EXPECT_FALSE(Ink(QRect(int(late.X) - 2, int(late.Y) - 2, 5, 5), modSettings::ColorMeshPoint).isEmpty());
}
