// The draw area and the two line paths.
#include "MeshDrawFixture.h"
#include "draw/modDrawing.h"

#include <cmath>
#include <limits>

using namespace meshdraw;

// Area corners and edges are inclusive. A NaN point or NaN corner gives outside, and so does an
// inverted area. A zero-size area at the origin holds only (0, 0).
TEST(DrawArea, PointsOnTheBordersAreInsideAndNothingIsInAnInvertedArea)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        DrawRect area;
        double x, y;
        bool inside;
    };
    const DrawRect a{10, 20, 110, 220};
    // The last two cases test an already zoomed X of 100.5 against areas ending at 100.5 and at
    // 100.
    for (const Case& c : {Case{a, 10, 100, true}, Case{a, 110, 100, true}, Case{a, 50, 20, true},
                          Case{a, 50, 220, true}, Case{a, 9.999, 100, false}, Case{a, 110.001, 100, false},
                          Case{a, 50, 19.999, false}, Case{a, 50, 220.001, false}, Case{a, nan, 100, false},
                          Case{a, 50, nan, false}, Case{{nan, 20, 110, 220}, 50, 100, false},
                          Case{{110, 20, 10, 220}, 50, 100, false}, Case{{110, 20, 10, 220}, 10, 100, false},
                          Case{{10, 220, 110, 20}, 50, 100, false}, Case{{}, 0, 0, true},
                          Case{{}, 0.001, 0, false}, Case{{}, 0, -0.001, false},
                          // 50.25 at zoom 2
                          Case{{0, 0, 100.5, 100}, 50.25 * 2, 10, true}, Case{{0, 0, 100, 100}, 50.25 * 2, 10, false}}) {
        // A fresh document for each case, so no earlier area remains.
        clsMesh d;
        d.DrawSetArea(c.area.X1, c.area.Y1, c.area.X2, c.area.Y2);
        EXPECT_EQ(d.IsInDrawArea(c.x, c.y), c.inside)
            << c.area.X1 << ' ' << c.area.Y1 << ' ' << c.area.X2 << ' ' << c.area.Y2 << " at " << c.x << ' ' << c.y;
    }
    // New and copied documents start with (0, 0, 0, 0).
    clsMesh fresh;
    fresh.Initialize();
    EXPECT_EQ(fresh.DrawAreaRect(), DrawRect{});
    // The area is set before cloning, so an empty rectangle on the clone shows that copying resets
    // it.
    fresh.DrawSetArea(1, 2, 3, 4);
    EXPECT_EQ(fresh.Clone()->DrawAreaRect(), DrawRect{});
}

// A point at 50.25 and zoom 2 is tested at 100.5: an area ending at 100.5 lets its one text
// through, and an area ending at 100 does not.
TEST_F(MeshDrawTest, AtZoomTwoAPointIsTestedAtItsZoomedPosition)
{
    Add(MakeMesh({{testsupport::V(50.25, 10)}}));
    doc.ZoomFactor = 2;
    for (const auto& [x2, drawn] : {std::pair{100.5, true}, std::pair{100.0, false}}) {
        pic->Calls.clear();
        doc.DrawSetArea(0, 0, x2, 100);
        doc.DrawMeshPoints(*pic, false, true);
        EXPECT_EQ(pic->Of(Call::Text).size(), drawn ? 1u : 0u) << x2;
    }
}

// On the pen path the ends are rounded half to even: 10.5 gives 10, 11.5 gives 12, -0.5 gives 0
// and 25.5 gives 26. The pixel at the last end is not painted, and ForeColor and CurrentX stay as
// they were.
TEST_F(MeshDrawTest, TheLinePenRoundsHalvesToEvenAndLeavesOutTheEndPixel)
{
    pic->ForeColor = kRed;  // not the pen's
    {
        // The lines reach the picture by the time the batch's scope ends, which the checks after
        // the block rely on.
        modDrawing::LineBatch lines(*pic, kBlue);
        lines.Line(10.5, 5, 20, 5);    // from 10
        lines.Line(11.5, 8, 20, 8);    // from 12
        lines.Line(-0.5, 11, 3, 11);   // from 0
        lines.Line(30, 20, 30, 25.5);  // to 26, left out
    }
    const std::vector<Call> pen = pic->Of(Call::Pen);
    ASSERT_EQ(pen.size(), 4u);
    EXPECT_EQ(pen[0].x1, 10);
    EXPECT_EQ(pen[1].x1, 12);
    EXPECT_EQ(pen[2].x1, 0);
    EXPECT_EQ(pen[3].y2, 26);
    EXPECT_EQ(At(9, 5), kWhite);
    EXPECT_EQ(At(10, 5), kBlue);
    EXPECT_EQ(At(19, 5), kBlue);
    EXPECT_EQ(At(20, 5), kWhite);  // no end pixel
    EXPECT_EQ(At(11, 8), kWhite);
    EXPECT_EQ(At(12, 8), kBlue);
    EXPECT_EQ(At(0, 11), kBlue);
    EXPECT_EQ(At(30, 25), kBlue);
    EXPECT_EQ(At(30, 26), kWhite);
    EXPECT_EQ(pic->ForeColor, kRed);
    EXPECT_EQ(pic->CurrentX, 0);
}

// With AutoRedraw the batch takes the picture method: ends are not rounded, and each line takes
// the ForeColor current when Line was called, not when the batch is flushed. CurrentX ends at the
// last line's end.
TEST_F(MeshDrawTest, ThePictureMethodTakesUnroundedEndsInTheForeColourAtTheTime)
{
    pic->AutoRedraw = true;
    pic->ForeColor = kRed;
    {
        modDrawing::LineBatch lines(*pic, kBlue);
        lines.Line(10.5, 5, 20.25, 5);
        pic->ForeColor = kGreen;
        lines.Line(11.5, 8, 20, 8);
        pic->ForeColor = kBlue;
        lines.Flush();
        EXPECT_EQ(pic->ForeColor, kBlue);
    }
    const std::vector<Call> lines = pic->Of(Call::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].x1, 10.5);
    EXPECT_EQ(lines[0].x2, 20.25);
    EXPECT_EQ(lines[0].colour, kRed);
    EXPECT_EQ(lines[1].x1, 11.5);
    EXPECT_EQ(lines[1].colour, kGreen);
    EXPECT_TRUE(pic->Of(Call::Pen).empty());
    EXPECT_EQ(At(10, 5), kRed);
    EXPECT_EQ(At(12, 8), kGreen);
    EXPECT_EQ(pic->CurrentX, 20);  // the last line's end
}

// An end that is NaN, infinite or as far out as 1e12 or -3e9 drops its line on both paths. Only
// the line at y = 7 gets through.
TEST_F(MeshDrawTest, NoLineWithAnEndWithoutPixelReachesThePicture)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (bool autoRedraw : {false, true}) {
        pic->AutoRedraw = autoRedraw;
        pic->Calls.clear();
        {
            modDrawing::LineBatch lines(*pic, kBlue);
            lines.Line(nan, 5, 20, 5);
            lines.Line(10, inf, 20, 5);
            lines.Line(10, 5, 1e12, 5);
            lines.Line(10, 5, 20, -3e9);
            lines.Line(10, 7, 20, 7);
        }
        ASSERT_EQ(pic->Calls.size(), 1u) << autoRedraw;
        EXPECT_EQ(pic->Calls[0].y1, 7);
    }
}
