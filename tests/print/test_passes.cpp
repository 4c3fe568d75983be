// The passes of one printed copy on an image page.
#include "PrintFixture.h"

#include <cmath>
#include <limits>

using namespace testsupport;

// The labelled point (100, 50) lands at page (200, 100) at scale 2. The test checks its 10-pixel
// square alone, then adds its number, then the label and lines.
TEST_F(PrintTest, APointPrintsItsSquareItsNumberAndItsSegmentsLabelAtTwiceItsPlace)
{
    clsMesh d;
    // The labelled point of a 4-point segment is point 2.
    SetSegments(d, {ColourSegment(0x000080, {V(60, 50), V(100, 50), V(140, 50), V(180, 50)})});
    PrintOptions o = AllOn(&Source);
    // Lines and numbers are off, so the checks around the square see only the square.
    o.PrintSegments = o.PrintPointNumbers = false;
    QImage page = Copy(d, o, 2);
    // The square from (195, 95) to (205, 105).
    const QRgb c = Rgb(0x000080);
    // The corners sit 5 page pixels from the point on each axis, at 195 and 205.
    EXPECT_EQ(page.pixel(195, 95), c);
    EXPECT_EQ(page.pixel(205, 95), c);
    EXPECT_EQ(page.pixel(195, 105), c);
    EXPECT_EQ(page.pixel(205, 105), c);
    // The square is only an outline. The boxes to its right and below it show it reaches no
    // further than 205.
    EXPECT_FALSE(Ink(page, 196, 96, 204, 104));
    EXPECT_FALSE(Ink(page, 206, 90, 210, 110));
    EXPECT_FALSE(Ink(page, 190, 106, 210, 110));

    // The number " 2" from (200, 100): ink right of and below it only.
    o.PrintPointNumbers = true;
    page = Copy(d, o, 2);
    // The number starts at the point itself. It inks right of and below (200, 100), while the
    // square's inside left of x = 200 stays clear.
    EXPECT_TRUE(Ink(page, 200, 100, 220, 115));
    EXPECT_FALSE(Ink(page, 196, 96, 199, 103));

    // The label "S1" from ((100 + 25) s, (50 + 25) s), before the segment's lines.
    o = AllOn(&Source);
    o.PrintSegmentPoints = false;
    page = Copy(d, o, 2);
    // With segment points off, the strip between the point and the label at (250, 150) stays
    // empty.
    EXPECT_TRUE(Ink(page, 250, 150, 280, 170));
    EXPECT_FALSE(Ink(page, 240, 110, 249, 149));
    EXPECT_EQ(page.pixel(300, 100), c);  // a line at y = 100
}

// Points sit 50 model pixels apart on y = 40, which is page y = 80 at scale 2. For each n from 1
// to 5, all five line and label places are checked, even where point j does not exist.
TEST_F(PrintTest, ASegmentOfNPointsPrintsNMinusOneLinesAndItsLabelAtPointHalfN)
{
    PrintOptions o = AllOn(&Source);
    o.PrintSegmentPoints = false;
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        QList<Vertex> points;
        for (int j = 1; j <= n; ++j)
            points.append(V(20 + 50 * (j - 1), 40));
        clsMesh d;
        SetSegments(d, {ColourSegment(0x000080, points)});
        const QImage page = Copy(d, o, 2, {700, 300});
        for (int j = 1; j <= 5; ++j) {
            // The middle of the line from point j to point j + 1.
            const int x = 2 * (20 + 50 * (j - 1)) + 50;
            // For j = 1 the line runs from page x 40 to 140, so its middle is 90. Only lines with
            // j < n exist, so n points give n - 1 lines.
            EXPECT_EQ(page.pixel(x, 80) == Rgb(0x000080), j < n) << "line " << j;
            // The label by point j (page (2 (x + 25), 2 (40 + 25))).
            const int lx = 2 * (20 + 50 * (j - 1) + 25);
            // The label goes by point n / 2 with integer division. n = 2 and 3 label point 1, and
            // n = 4 and 5 label point 2. n = 1 gives point 0, which no j matches, so a single
            // point has no label.
            EXPECT_EQ(Ink(page, lx, 130, lx + 25, 150), n >= 2 && j == n / 2) << "label " << j;
        }
    }
}

TEST_F(PrintTest, AMeshPrintsAlongRowsInTheMeshColourAndAcrossInTheRowsColours)
{
    // 3 rows of 4 points, 40 model pixels apart; the rows' own colours
    // differ from the current mesh colour.
    Mesh m;
    // An empty segment fills slot 0, so the rows take slots 1 to 3, which SegmentCount = 3 counts.
    m.Segments.append(Segment{});
    const Colour rows[] = {0x101010, 0x202020, 0x303030};
    for (int r = 0; r < 3; ++r) {
        QList<Vertex> points;
        for (int p = 0; p < 4; ++p)
            points.append(V(20 + 40 * p, 20 + 40 * r));
        m.Segments.append(ColourSegment(rows[r], points));
    }
    m.SegmentCount = 3;
    clsMesh d;
    // The meshes are also used from slot 1, so MeshCount = 1 takes m and not the empty mesh before
    // it.
    d.CopyMeshes({Mesh{}, m});
    d.MeshCount = 1;
    PrintOptions o = AllOn(&Source);
    o.PrintMeshPoints = false;
    const QImage page = Copy(d, o, 2);
    int along = 0, across = 0;
    for (int r = 0; r < 3; ++r) {
        // Along a row, the middle between points p and p + 1 is at model x 40 + 40p. Three middles
        // in each of 3 rows give 9, all in the mesh colour 0x0000FF and none in a row's colour.
        for (int p = 0; p < 3; ++p)
            along += page.pixel(2 * (40 + 40 * p), 2 * (20 + 40 * r)) == Rgb(0x0000FF);
    }
    for (int r = 0; r < 2; ++r) {
        // Between rows r and r + 1, the middle under each of the 4 points is at model y 40 + 40r.
        // Two gaps times 4 give 8, each in the colour of the upper row r.
        for (int p = 0; p < 4; ++p)
            across += page.pixel(2 * (20 + 40 * p), 2 * (40 + 40 * r)) == Rgb(rows[r]);
    }
    EXPECT_EQ(along, 9);
    EXPECT_EQ(across, 8);

    // Mesh points: every point of row 3 is numbered 3, its square in the
    // mesh-point colour.
    o.PrintMesh = false;
    o.PrintMeshPoints = true;
    const QImage points = Copy(d, o, 2);
    // Row 3's last point (140, 100) lands at page (280, 200). Its square's top-left corner is 5
    // pixels up and left of it, in the mesh-point colour 0x00FF00.
    EXPECT_EQ(points.pixel(2 * 140 - 5, 2 * 100 - 5), Rgb(0x00FF00));
    EXPECT_TRUE(Ink(points, 2 * 140, 2 * 100, 2 * 140 + 15, 2 * 100 + 12));
    // With numbers off, a box inside the square is empty. So the ink found there above came from
    // the number, not the square.
    o.PrintPointNumbers = false;
    EXPECT_FALSE(Ink(Copy(d, o, 2), 2 * 140 + 1, 2 * 100 + 1, 2 * 140 + 3, 2 * 100 + 3));
}

// An X by Y grid has X(Y + 1) horizontal and Y(X + 1) vertical edges. For X = 3 and Y = 2 that is
// 9 + 8 = 17 = 2XY + X + Y.
TEST_F(PrintTest, AnElementPrintsEveryGridEdgeOnceAndAHandleOnEveryGridPoint)
{
    const int X = 3, Y = 2;
    clsMesh d;
    SetElements(d, {MakeElement(X, Y, 20, 20, 40)});
    PrintOptions o = AllOn(&Source);
    const QImage page = Copy(d, o, 2);
    // Grid line i is at model 20 + 40i, which gives page 40, 120, 200 and 280.
    const auto at = [](int i) { return 2 * (20 + 40 * i); };
    int edges = 0, handles = 0;
    // Each edge is sampled at its middle, 40 page pixels from its start.
    for (int j = 0; j <= Y; ++j)
        for (int i = 0; i < X; ++i)
            edges += page.pixel(at(i) + 40, at(j)) == Rgb(0xFF0000);
    for (int i = 0; i <= X; ++i)
        for (int j = 0; j < Y; ++j)
            edges += page.pixel(at(i), at(j) + 40) == Rgb(0xFF0000);
    // Each of the 4 × 3 = 12 grid points has a handle whose corner is 5 pixels up and left of it.
    for (int i = 0; i <= X; ++i)
        for (int j = 0; j <= Y; ++j)
            handles += page.pixel(at(i) - 5, at(j) - 5) == Rgb(0x00FFFF);
    EXPECT_EQ(edges, 2 * X * Y + X + Y);
    EXPECT_EQ(handles, (X + 1) * (Y + 1));
    // Each 80-pixel tile is empty from 10 pixels inside its edges, clear of the handles, which
    // reach 5 pixels inward.
    for (int i = 0; i < X; ++i)
        for (int j = 0; j < Y; ++j)
            EXPECT_FALSE(Ink(page, at(i) + 10, at(j) + 10, at(i) + 70, at(j) + 70)) << i << "," << j;

    o.PrintElementPoints = false;
    const QImage bare = Copy(d, o, 2);
    // Without element points, the handle's corner is white, but the edge through the same grid
    // point is still drawn.
    EXPECT_EQ(bare.pixel(at(0) - 5, at(0) - 5), qRgb(255, 255, 255));
    EXPECT_EQ(bare.pixel(at(0) + 40, at(0)), Rgb(0xFF0000));
}

TEST_F(PrintTest, JointsPrintBySideUnderTheirFlags)
{
    const QRgb joint = Rgb(0xFF00FF), handle = Rgb(0xFFFF00);
    const struct {
        bool leftRight, topBottom;
    } table[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message() << row.leftRight << row.topBottom);
        // One tile from (50, 50) to (90, 90), joints 10 wide.
        Element e = MakeElement(1, 1, 50, 50, 40);
        AddJoints(e, 10, row.leftRight, row.topBottom);
        clsMesh d;
        SetElements(d, {e});
        PrintOptions o = AllOn(&Source);
        // Element edges and handles are off, so only the joints can ink the sampled pixels.
        o.PrintElements = o.PrintElementPoints = false;
        const QImage page = Copy(d, o, 2);
        // Outer edges of each side, and a corner handle of each.
        EXPECT_EQ(page.pixel(80, 140) == joint, row.leftRight);   // left, x = 40
        EXPECT_EQ(page.pixel(200, 140) == joint, row.leftRight);  // right, x = 100
        EXPECT_EQ(page.pixel(140, 80) == joint, row.topBottom);   // top, y = 40
        EXPECT_EQ(page.pixel(140, 200) == joint, row.topBottom);  // bottom, y = 100
        EXPECT_EQ(page.pixel(75, 95) == handle, row.leftRight);   // left outer upper (80, 100)
        EXPECT_EQ(page.pixel(175, 75) == handle, row.topBottom);  // top outer right (180, 80)
    }
}

// A line break is the exact text $vbcrlf$, and the uppercase form is no break. A trailing break
// still adds an empty line, and two breaks in a row leave an empty middle line.
TEST_F(PrintTest, InfoTextsPrintLineByLineAtTheirCornerInTheirOwnPointSize)
{
    const struct {
        const char* text;
        int lines;
    } table[] = {
        {"A$vbcrlf$$vbcrlf$B", 3},
        {"A$vbcrlf$", 2},
        {"A$VBCRLF$B", 1},
        {"AB", 1},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text);
        InfoText t;
        t.Text = QString::fromLatin1(row.text);
        t.FontName = QStringLiteral("Arial");
        t.FontSize = 12;
        t.Color = 0x008000;
        // Points[1] is where the text starts: (30, 20) at scale 2 is page (60, 40).
        t.Points[1] = V(30, 20);
        clsMesh d;
        d.CopyInfoTexts({InfoText{}, t});
        d.InfoTextCount = 1;
        PrintOptions o = AllOn(&Source);
        ImagePage page(QSize(600, 400));
        print::PrintCopy(d, page.Page, o, 2);
        // The height is measured from the page's font on the same image the text was drawn on.
        const double height = QFontMetricsF(page.Page.CurrentFont(), &page.Image).height();
        // CurrentY ends one line height per line below y = 40, so an empty line still advances it.
        EXPECT_NEAR(page.Page.CurrentY, 40 + row.lines * height, 0.01);
        const QImage img = page.Done();
        EXPECT_TRUE(Ink(img, 60, 40, 80, 40 + int(height)));
        // Nothing is inked left of x = 60 or above y = 40.
        EXPECT_FALSE(Ink(img, 0, 0, 59, 399));
        EXPECT_FALSE(Ink(img, 0, 0, 599, 39));
        // The middle of three lines is empty.
        if (row.lines == 3) {
            EXPECT_FALSE(Ink(img, 60, 40 + int(height) + 1, 200, 40 + int(2 * height) - 1));
        }
    }
}

TEST_F(PrintTest, AnInfoTextKeepsItsPointSizeAtAnyScaleWhileItsPlaceScales)
{
    InfoText t;
    t.Text = QStringLiteral("H");
    t.FontName = QStringLiteral("Arial");
    t.FontSize = 12;
    t.Points[1] = V(20, 10);
    clsMesh d;
    d.CopyInfoTexts({InfoText{}, t});
    d.InfoTextCount = 1;
    // The ink's box of the letter, at two scales.
    const auto box = [&](double s) {
        // The box is the union of every non-white pixel, so it bounds all of the letter's ink.
        const QImage img = Copy(d, AllOn(&Source), s);
        QRect r;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                    r |= QRect(x, y, 1, 1);
        return r;
    };
    // From scale 2 to 6, the place (20, 10) moves from page (40, 20) to (120, 60), a shift of (80,
    // 40). The letter's box keeps its size.
    const QRect a = box(2), b = box(6);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_EQ(a.size(), b.size());
    EXPECT_EQ(b.topLeft() - a.topLeft(), QPoint(80, 40));
}

TEST_F(PrintTest, TheLineSizeRoundsHalvesToEvenAndOneBelowOneKeepsTheWidth)
{
    clsMesh d;
    SetSegments(d, {ColourSegment(0, {V(10, 10), V(50, 10)})});
    const struct {
        double size;
        int width;
    } table[] = {{2.5, 2}, {3.5, 4}, {2.6, 3}, {0, 7}, {0.4, 7}, {40000, 7}, {std::nan(""), 7}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.size);
        PrintOptions o = AllOn(&Source);
        o.LineSize = row.size;
        ImagePage page(QSize(200, 100));
        // 7 is a width no accepted size in the table rounds to, so a width that was kept shows as
        // 7.
        page.Page.DrawWidth = 7;
        print::PrintCopy(d, page.Page, o, 2);
        EXPECT_EQ(page.Page.DrawWidth, row.width);
    }
}

TEST_F(PrintTest, AHandleIsTenPagePixelsAtAnyScaleAndAWideLineOnlyThickensIt)
{
    clsMesh d;
    SetSegments(d, {ColourSegment(0, {V(50, 50)})});
    PrintOptions o = AllOn(&Source);
    o.PrintPointNumbers = false;
    // The point sits at c = 50s. At each scale its square's corners are at c ± 5, its inside is
    // empty, and nothing is inked 6 to 15 pixels to either side.
    for (const double s : {1.0, 2.0, 3.0}) {
        SCOPED_TRACE(s);
        const QImage page = Copy(d, o, s);
        const int c = int(50 * s);
        EXPECT_EQ(page.pixel(c - 5, c - 5), qRgb(0, 0, 0));
        EXPECT_EQ(page.pixel(c + 5, c + 5), qRgb(0, 0, 0));
        EXPECT_FALSE(Ink(page, c - 4, c - 4, c + 4, c + 4));
        EXPECT_FALSE(Ink(page, c + 6, c - 15, c + 15, c + 15));
        EXPECT_FALSE(Ink(page, c - 15, c - 15, c - 6, c + 15));
    }
    // A line size of 3 widens the outline around x = 95 to pixels 94 to 96. Its inside from 98 to
    // 102 stays empty, so the square keeps its 10-pixel size.
    o.LineSize = 3;
    const QImage thick = Copy(d, o, 2);
    EXPECT_EQ(thick.pixel(94, 100), qRgb(0, 0, 0));
    EXPECT_EQ(thick.pixel(96, 100), qRgb(0, 0, 0));
    EXPECT_FALSE(Ink(thick, 98, 98, 102, 102));
}

TEST_F(PrintTest, OnlyTheInfoTextsPrintWithEveryFlagOffAndNumbersNeedTheirPointPass)
{
    clsMesh d;
    SetSegments(d, {ColourSegment(0, {V(50, 50), V(100, 50)})});
    SetElements(d, {MakeElement(1, 1, 20, 100, 20)});
    PrintOptions o = AllOn(&Source);
    // Only PrintPointNumbers stays on, and it prints nothing without a point pass, so the page
    // stays blank until an info text is added.
    o.PrintSegments = o.PrintSegmentPoints = o.PrintMesh = o.PrintMeshPoints = o.PrintElements =
        o.PrintElementPoints = o.PrintJoints = o.PrintJointPoints = false;
    EXPECT_FALSE(Ink(Copy(d, o, 2), 0, 0, 599, 399));
    InfoText t;
    t.Text = QStringLiteral("x");
    t.FontName = QStringLiteral("Arial");
    t.FontSize = 10;
    d.CopyInfoTexts({InfoText{}, t});
    d.InfoTextCount = 1;
    // The text's place is left at its default, and its ink falls in the top-left box.
    EXPECT_TRUE(Ink(Copy(d, o, 2), 0, 0, 30, 30));
}

TEST_F(PrintTest, ACoordinateWithNoPagePlaceSkipsOnlyItsDrawingAndCountsBeyondTheListsAreBounded)
{
    const double huge = std::numeric_limits<double>::max();
    clsMesh d;
    // Points 1 and 2 have no page place, so only points 3 and 4 are expected to print.
    Segment s = ColourSegment(0, {V(huge, 10), V(std::nan(""), 10), V(50, 50), V(90, 50)});
    s.PointCount = 9;  // beyond its points
    SetSegments(d, {s});
    d.SegmentCount = 5;  // beyond the list
    SetElements(d, {MakeElement(1, 1, 20, 100, 20)});
    Element e = d.GetElement(1);
    e.TileXCount = 4;  // beyond its tiles
    e.JointsLeftRightCreated = e.JointsTopBottomCreated = true;  // with no joint tiles
    // Elements without tiles whose other count is the largest a file holds.
    Element wide;
    // These counts are the largest a 32-bit field holds, set against empty tile lists.
    wide.TileXCount = std::numeric_limits<std::int32_t>::max();
    wide.JointsLeftRightCreated = wide.JointsTopBottomCreated = true;
    Element tall;
    tall.TileYCount = std::numeric_limits<std::int32_t>::max();
    tall.JointsLeftRightCreated = tall.JointsTopBottomCreated = true;
    SetElements(d, {e, wide, tall});
    d.ElementCount = 5;
    d.MeshCount = 2;
    d.InfoTextCount = 4;
    // Copy must return with the valid parts drawn. At scale 2, point 3 is at page (100, 100), the
    // line's middle is at (140, 100), and the element's left edge at model x 20 runs from page y
    // 200 to 240.
    const QImage page = Copy(d, AllOn(&Source), 2);
    EXPECT_EQ(page.pixel(140, 100), qRgb(0, 0, 0));  // the line from point 3 to 4
    EXPECT_EQ(page.pixel(95, 95), qRgb(0, 0, 0));    // point 3's square
    EXPECT_EQ(page.pixel(40, 220), Rgb(0xFF0000));   // the element's left edge
}

TEST_F(PrintTest, AWideLineHasRoundCaps)
{
    clsMesh d;
    SetSegments(d, {ColourSegment(0, {V(50, 50), V(100, 50)})});
    PrintOptions o = AllOn(&Source);
    o.PrintSegmentPoints = false;
    o.LineSize = 9;
    // At scale 1, a 9-wide line runs from (50, 50) to (100, 50).
    const QImage page = Copy(d, o, 1);
    // Half the width (4.5) beyond each end, rounded off at the corners.
    EXPECT_EQ(page.pixel(103, 50), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(47, 50), qRgb(0, 0, 0));
    // Pixels 4 above and below the axis lie within the half width of 4.5.
    EXPECT_EQ(page.pixel(75, 46), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(75, 54), qRgb(0, 0, 0));
    // (103, 46) is 5 from the end point (100, 50), outside a 4.5 round cap, so it stays white
    // where a square cap would ink it.
    EXPECT_EQ(page.pixel(103, 46), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(47, 54), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(105, 50), qRgb(255, 255, 255));
}

TEST_F(PrintTest, ThePassesDrawInTheirOrderEdgesThenPointsThenJointsThenJointPoints)
{
    // One tile from (50, 50), top joints 10 wide: at s = 2 the corner is at
    // (100, 100), and page pixel (105, 100) lies on the tile's top edge, the
    // joint's lower edge and the right side of both handles there.
    Element e = MakeElement(1, 1, 50, 50, 40);
    AddJoints(e, 10, false, true);
    clsMesh d;
    SetElements(d, {e});
    const struct {
        bool elementPoints, joints, jointPoints;
        Colour top;
    } table[] = {
        {true, true, true, 0xFFFF00},
        {true, true, false, 0xFF00FF},
        {true, false, false, 0x00FFFF},
        {false, false, false, 0xFF0000},
    };
    // The rows switch off, in turn, joint points, joints and element points. The expected colour
    // steps back from the joint handle to the joint edge, the element handle and the element edge,
    // showing that the last pass to draw colours the pixel.
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message() << row.elementPoints << row.joints << row.jointPoints);
        PrintOptions o = AllOn(&Source);
        o.PrintElementPoints = row.elementPoints;
        o.PrintJoints = row.joints;
        o.PrintJointPoints = row.jointPoints;
        EXPECT_EQ(Copy(d, o, 2).pixel(105, 100), Rgb(row.top));
    }
}
