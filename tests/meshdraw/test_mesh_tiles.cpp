// Mesh grid lines and labels.
#include "MeshDrawFixture.h"

#include <QRect>
#include <limits>

using namespace meshdraw;
using testsupport::V;

namespace {

// A line as "x1,y1-x2,y2".
QString Text(const Call& c)
{
    // QString::arg prints whole values without decimals, so lines read like "10,10-20,10".
    return QStringLiteral("%1,%2-%3,%4").arg(c.x1).arg(c.y1).arg(c.x2).arg(c.y2);
}
// Pen and picture-method lines in call order, without texts.
QStringList Lines(const RecordingSurface& pic)
{
    QStringList out;
    for (const Call& c : pic.Calls)
        if (c.kind != Call::Text)
            out << Text(c);
    return out;
}

}  // namespace

// The label comes first. Then, row by row, each point draws its line to the right and its line
// down; the last row draws only rightward lines and the last column only downward ones. Two rows
// of three give 4 + 3 = 7 lines.
TEST_F(MeshDrawTest, TwoRowsOfThreeDrawSevenLinesInOrderAfterTheLabel)
{
    Add(MakeMesh({{V(10, 10), V(20, 10), V(30, 10)}, {V(10, 20), V(20, 20), V(30, 20)}}));
    doc.DrawMeshTiles(*pic);
    ASSERT_FALSE(pic->Calls.empty());
    EXPECT_EQ(pic->Calls.front().kind, Call::Text);
    EXPECT_EQ(pic->Calls.front().text, QStringLiteral("M1"));
    EXPECT_EQ(Lines(*pic), (QStringList{"10,10-20,10", "10,10-10,20", "20,10-30,10", "20,10-20,20", "30,10-30,20",
                                        "10,20-20,20", "20,20-30,20"}));
    for (const Call& c : pic->Of(Call::Pen))
        EXPECT_EQ(c.colour, modSettings::ColorMesh);
    // The picture's settings as left.
    EXPECT_EQ(pic->DrawWidth, 1);
    EXPECT_EQ(pic->DrawStyle, platform::LineStyle::Solid);
    EXPECT_EQ(pic->FontName, QStringLiteral("Arial"));
    EXPECT_EQ(pic->FontSize, 10);
    EXPECT_TRUE(pic->FontBold);
}

// Inner lines are culled when outside the area, but the last column's downward lines, the last
// row's rightward lines and the label are all still drawn.
TEST_F(MeshDrawTest, AMeshOutsideTheAreaDrawsItsLastColumnLastRowAndLabel)
{
    Add(MakeMesh({{V(100, 100), V(110, 100), V(120, 100)},
                  {V(100, 110), V(110, 110), V(120, 110)},
                  {V(100, 120), V(110, 120), V(120, 120)}}));
    doc.DrawSetArea(0, 0, 50, 50);
    doc.DrawMeshTiles(*pic);
    EXPECT_EQ(pic->Of(Call::Text).size(), 1u);
    EXPECT_EQ(Lines(*pic), (QStringList{"120,100-120,110", "120,110-120,120", "100,120-110,120", "110,120-120,120"}));
}

// A point's right and down lines are culled by the box of that point, its right neighbour and the
// point below it. Here that box spans x 150..250 and misses the area 0..100.
TEST_F(MeshDrawTest, AnInnerPointIsCulledByTheBoxOfItsThreePoints)
{
    doc.DrawSetArea(0, 0, 100, 100);
    // Its box misses the area: nothing from (150, 50).
    Add(MakeMesh({{V(150, 50), V(250, 50)}, {V(150, 150), V(250, 150)}}));
    doc.DrawMeshTiles(*pic);
    EXPECT_FALSE(Lines(*pic).contains("150,50-250,50"));
    EXPECT_FALSE(Lines(*pic).contains("150,50-150,150"));
    // With the next-row neighbour on the area's corner both lines are drawn whole.
    doc.DeleteMeshIndex(0);
    // The point below, (100, 100), lies on the area's corner; corners count as inside, so the box
    // touches the area.
    Add(MakeMesh({{V(150, 50), V(250, 50)}, {V(100, 100), V(250, 150)}}));
    pic->Calls.clear();
    doc.DrawMeshTiles(*pic);
    EXPECT_EQ(Lines(*pic).mid(0, 2), (QStringList{"150,50-250,50", "150,50-100,100"}));
}

TEST_F(MeshDrawTest, AtZoomEightACellCrossingTheWindowWithAllCornersOutsideIsDrawn)
{
    modSettings::ColorMesh = kGreen;
    // Zoomed: (-80, 160), (480, 160) and (-80, 480); its top edge crosses the
    // whole window. The rest of the grid lies outside.
    Add(MakeMesh({{V(-10, 20), V(60, 20), V(500, 20)},
                  {V(-10, 60), V(60, 60), V(500, 60)},
                  {V(-10, 500), V(60, 500), V(500, 500)}}));
    // With zoom 8 the cell is tested by the box of its zoomed corners, which overlaps the window.
    doc.ZoomFactor = 8;
    doc.DrawMeshTiles(*pic);
    // Pixels at both ends and the middle of row 160 prove that the top edge was drawn across the
    // whole width.
    for (int x : {0, 200, 399})
        EXPECT_EQ(At(x, 160), kGreen) << x;
}

TEST_F(MeshDrawTest, OneRowOnePointRowsAndASinglePointAreDrawnWhateverTheArea)
{
    // An area far from every point, so only meshes that skip culling draw anything.
    doc.DrawSetArea(1000, 1000, 1001, 1001);
    Add(MakeMesh({{V(10, 10), V(20, 10), V(30, 10)}}));
    Add(MakeMesh({{V(50, 10)}, {V(50, 20)}, {V(50, 30)}}));
    Add(MakeMesh({{V(70, 10)}}));
    doc.DrawMeshTiles(*pic);
    // A single row draws only its rightward lines and one-point rows only their downward ones; the
    // single point draws no line but still gets a label.
    EXPECT_EQ(Lines(*pic), (QStringList{"10,10-20,10", "20,10-30,10", "50,10-50,20", "50,20-50,30"}));
    QStringList labels;
    for (const Call& c : pic->Of(Call::Text))
        labels << c.text;
    EXPECT_EQ(labels, (QStringList{"M1", "M2", "M3"}));
}

TEST_F(MeshDrawTest, AtZoomTwoThePenRoundsAndThePictureMethodDoesNot)
{
    Add(MakeMesh({{V(10.25, 20), V(40, 20)}}));
    doc.ZoomFactor = 2;
    // The first draw takes the pen path; the second, after AutoRedraw is set, takes the picture
    // method.
    doc.DrawMeshTiles(*pic);
    pic->AutoRedraw = true;
    doc.DrawMeshTiles(*pic);
    const std::vector<Call> pen = pic->Of(Call::Pen), line = pic->Of(Call::Line);
    ASSERT_EQ(pen.size(), 1u);
    ASSERT_EQ(line.size(), 1u);
    // 10.25 at zoom 2 is 20.5, which the pen rounds half to even to 20.
    EXPECT_EQ(Text(pen[0]), QStringLiteral("20,40-80,40"));
    EXPECT_EQ(Text(line[0]), QStringLiteral("20.5,40-80,40"));
}

TEST_F(MeshDrawTest, ASelectedMeshHasARedLabelAndLinesInTheMeshColourOnBothPaths)
{
    modSettings::ColorMesh = kBlue;
    // The true on the second point makes the mesh count as selected in this test.
    Add(MakeMesh({{V(10, 10), V(100, 10, true)}}));
    for (bool autoRedraw : {false, true}) {
        pic->Calls.clear();
        pic->AutoRedraw = autoRedraw;
        doc.DrawMeshTiles(*pic);
        // Just the label and the one line, on both paths; ForeColor is left at the mesh colour
        // afterwards.
        ASSERT_EQ(pic->Calls.size(), 2u);
        EXPECT_EQ(pic->Calls[0].kind, Call::Text);
        EXPECT_EQ(pic->Calls[0].colour, kRed);
        EXPECT_EQ(pic->Calls[1].colour, kBlue);
        EXPECT_EQ(pic->ForeColor, kBlue);
        EXPECT_EQ(At(50, 10), kBlue);
    }
}

// A label is the mesh's name with its spaces kept, or else "M" and the mesh's index. It is placed
// at the mean of all the points times the zoom.
TEST_F(MeshDrawTest, LabelsAreTheNameOrMAndTheIndexAtTheMeanTimesTheZoom)
{
    Add(MakeMesh({{V(0, 0)}}));
    Add(MakeMesh({{V(0, 0)}}, QStringLiteral(" Front ")));
    Add(MakeMesh({{V(0, 0), V(60, 0)}, {V(0, 90), V(60, 90)}, {V(0, 90), V(60, 90)}}));
    doc.ZoomFactor = 1.5;
    doc.DrawMeshTiles(*pic);
    const std::vector<Call> texts = pic->Of(Call::Text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1].text, QStringLiteral(" Front "));
    // Trace for mesh 3: the mean X of 0 and 60 is 30; the mean Y of 0, 0, 90, 90, 90, 90 is 60. At
    // zoom 1.5 that gives (45, 90).
    EXPECT_EQ(texts[2].text, QStringLiteral("M3"));
    EXPECT_DOUBLE_EQ(texts[2].x1, 30 * 1.5);
    EXPECT_DOUBLE_EQ(texts[2].y1, 60 * 1.5);
    // Its top-left corner at the mean: ink starts there.
    const QRect ink = [&] {
        QRect box;
        // The zoomed grid lines lie at x 0 and 90 and y 0 and 135, all outside this box, so only
        // label ink in the mesh colour is found.
        for (int y = 80; y < 120; ++y)
            for (int x = 35; x < 85; ++x)
                if (At(x, y) == modSettings::ColorMesh)
                    box |= QRect(x, y, 1, 1);
        return box;
    }();
    ASSERT_FALSE(ink.isEmpty());
    // The tolerance allows for the blank margin inside the glyphs.
    EXPECT_NEAR(ink.left(), 45, 2);
    EXPECT_NEAR(ink.top(), 90, 4);
}

TEST_F(MeshDrawTest, WithoutMeshesOnlyTheSettingsChange)
{
    // ForeColor is left as set, but the bold font and size 10 are applied even with no meshes.
    pic->ForeColor = kGreen;
    pic->FontBold = false;
    doc.DrawMeshTiles(*pic);
    EXPECT_TRUE(pic->Calls.empty());
    EXPECT_EQ(pic->ForeColor, kGreen);
    EXPECT_TRUE(pic->FontBold);
    EXPECT_EQ(pic->FontSize, 10);
}

TEST_F(MeshDrawTest, PointlessMeshesAndUnusableCoordinatesDrawNothingOfThem)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Mesh empty;
    Add(empty);                          // no rows
    Add(MakeMesh({{}, {}}));             // rows without points
    Add(MakeMesh({{V(nan, 10), V(20, 10)}, {V(10, 1e12), V(20, 20)}}));
    // An area this large lets every drawable point past the cull, so anything missing is left out
    // for its own reasons.
    doc.DrawSetArea(-1e300, -1e300, 1e300, 1e300);
    for (bool autoRedraw : {false, true}) {
        pic->Calls.clear();
        pic->AutoRedraw = autoRedraw;
        doc.DrawMeshTiles(*pic);
        doc.DrawMeshPoints(*pic, true, true);
        // The gizmo adds no line either; the line check below covers all three calls.
        doc.DrawMeshGizmo(*pic, true);
        // Only the line between the two usable points; no label for the
        // pointless meshes or the one with a NaN centre.
        QStringList lines = Lines(*pic);
        EXPECT_EQ(lines, QStringList{"20,10-20,20"}) << autoRedraw;
        QStringList texts;
        for (const Call& c : pic->Of(Call::Text))
            texts << c.text;
        EXPECT_EQ(texts, (QStringList{"1", "2"})) << autoRedraw;  // the numbers of (20, 10) and (20, 20)
    }
}
