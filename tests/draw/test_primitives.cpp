// Pixel rules of the picture and the small drawing routines.
#include "DrawFixture.h"
#include "draw/modDrawing.h"
#include "platform/PictureBox.h"

#include <QElapsedTimer>

using namespace drawtest;
using platform::RGB;

// Columns(row, from, to, colour) gives the columns of that row holding the colour; a line from x
// 20 to 60 inks 40 pixels, 20 to 59, and leaves out its end pixel 60.
TEST_F(DrawTest, LinesLeaveOutTheirEndPixelInEitherDirection)
{
    pic->ForeColor = 0;
    pic->Line(20, 40, 60, 40);
    const std::vector<int> fwd = Columns(40, 0, 399, 0);
    ASSERT_EQ(fwd.size(), 40u);
    EXPECT_EQ(fwd.front(), 20);
    EXPECT_EQ(fwd.back(), 59);
    EXPECT_TRUE(Blank(60, 40));

    pic->Line(60, 50, 20, 50);  // reversed: 60 down to 21
    const std::vector<int> back = Columns(50, 0, 399, 0);
    ASSERT_EQ(back.size(), 40u);
    // Reversed, the start pixel 60 is drawn and the end pixel 20 left out, so the run is 21 to 60.
    EXPECT_EQ(back.front(), 21);
    EXPECT_EQ(back.back(), 60);

    pic->Line(10, 10, 10, 30);  // vertical
    EXPECT_EQ(At(10, 10), 0);
    EXPECT_EQ(At(10, 29), 0);
    EXPECT_TRUE(Blank(10, 30));

    pic->Line(100, 100, 110, 110);  // diagonal
    EXPECT_EQ(At(100, 100), 0);
    EXPECT_EQ(At(109, 109), 0);
    EXPECT_TRUE(Blank(110, 110));
    // The current point moves to the end point even though its pixel stays blank.
    EXPECT_EQ(pic->CurrentX, 110);
    EXPECT_EQ(pic->CurrentY, 110);

    // Halves round to even: 20.5 -> 20, 21.5 -> 22.
    pic->Line(20.5, 200, 21.5, 200);
    // The start 20.5 becomes 20 and the end 21.5 becomes 22, which is left out, so only 20 and 21
    // are inked.
    EXPECT_EQ(At(20, 200), 0);
    EXPECT_EQ(At(21, 200), 0);
    EXPECT_TRUE(Blank(22, 200));
}

TEST_F(DrawTest, LinesFarOutsideAreClippedAndNonFiniteOnesSkipped)
{
    pic->ForeColor = 0;
    // Unclipped, these would walk four billion pixels.
    pic->Line(-2e9, 5, 2e9, 5);
    // The diagonal is checked only by the row count below and by the blank checks that follow.
    pic->Line(-2e9, -1.5e9, 2e9, 1.5e9);
    // The horizontal line fills all 400 columns of row 5 once clipped to the picture.
    EXPECT_EQ(Columns(5, 0, 399, 0).size(), 400u);
    // A NaN start or an end at 1e300 gives no pixels, so neither line may leave ink near its
    // finite end.
    pic->Line(std::nan(""), 0, 10, 10);
    pic->Line(0, 0, 1e300, 10);
    EXPECT_TRUE(Blank(8, 8));
    EXPECT_TRUE(Blank(200, 0));
}

TEST_F(DrawTest, ThePictureDrawsInPicturePixelsIntoTheVisiblePart)
{
    // A 1000 x 1000 picture scrolled by (300, 200) inside a 100 x 80 viewport.
    QWidget viewport;
    viewport.resize(100, 80);
    platform::PictureBox canvas(&viewport);
    canvas.resize(1000, 1000);
    canvas.move(-300, -200);
    canvas.Surface().Cls();
    // The scroll offset (300, 200) and the viewport size give the visible part in picture
    // coordinates, and the store is only that big.
    EXPECT_EQ(canvas.Surface().VisibleRect(), QRect(300, 200, 100, 80));
    EXPECT_EQ(canvas.Surface().Store().size(), QSize(100, 80));
    canvas.Surface().ForeColor = 0;
    canvas.Surface().Line(0, 250, 1000, 250);
    // Drawing takes picture coordinates, so row 250 is inked from 300 to 399, the part the store
    // holds.
    EXPECT_EQ(canvas.Surface().Point(300, 250), 0);
    EXPECT_EQ(canvas.Surface().Point(399, 250), 0);
    EXPECT_EQ(canvas.Surface().Point(300, 251), 0xFFFFFF);
    EXPECT_EQ(canvas.Surface().Point(10, 250), -1);  // outside the store
}

TEST_F(DrawTest, AnUnselectedHandleIsAHollowSquareInTheCurrentColour)
{
    pic->ForeColor = RGB(0, 0, 255);
    modDrawing::DrawVertex(QString(), *pic, 20, 20, false, true, false);
    const std::int32_t blue = RGB(0, 0, 255);
    // A handle at (20, 20) spans x - 5 to x + 4: ten pixels, its far edges left out as a line's
    // end pixels are.
    EXPECT_EQ(Ink(QRect(0, 0, 60, 60)), QRect(QPoint(15, 15), QPoint(24, 24)));
    for (int k = 15; k <= 24; ++k) {
        EXPECT_EQ(At(k, 15), blue);
        EXPECT_EQ(At(k, 24), blue);
        EXPECT_EQ(At(15, k), blue);
        EXPECT_EQ(At(24, k), blue);
    }
    // The inside of the hollow square stays blank.
    EXPECT_EQ(Ink(QRect(QPoint(16, 16), QPoint(23, 23))), QRect());
    EXPECT_EQ(pic->ForeColor, blue);
}

TEST_F(DrawTest, ASelectedHandleFillsRedAndPutsTheColourBack)
{
    pic->ForeColor = RGB(0, 0, 255);
    modDrawing::DrawVertex(QString(), *pic, 20, 20, true, true, false);
    EXPECT_EQ(Ink(QRect(0, 0, 60, 60)), QRect(QPoint(15, 15), QPoint(24, 24)));
    // Ink with a colour bounds only pixels of that colour; the whole 10 x 10 square is red.
    EXPECT_EQ(Ink(QRect(QPoint(15, 15), QPoint(24, 24)), kRed), QRect(QPoint(15, 15), QPoint(24, 24)));
    for (int y = 15; y <= 24; ++y) {
        for (int x = 15; x <= 24; ++x)
            ASSERT_EQ(At(x, y), kRed) << x << "," << y;
    }
    // ForeColor is back to blue after the red fill.
    EXPECT_EQ(pic->ForeColor, RGB(0, 0, 255));
}

TEST_F(DrawTest, AHandleAtAHalfPixelRoundsItsEdgesToEven)
{
    pic->ForeColor = 0;
    modDrawing::DrawVertex(QString(), *pic, 10.5, 10.5, false, true, false);
    // Edges at 10.5 - 5 = 5.5 round to 6 and 10.5 + 5 = 15.5 round to 16, which is left out,
    // giving 6 to 15.
    EXPECT_EQ(Ink(QRect(0, 0, 40, 40)), QRect(QPoint(6, 6), QPoint(15, 15)));
}

TEST_F(DrawTest, LabelsSitAtPlusThreeAndAreRedForSelectedPoints)
{
    struct Case {
        bool selected, handle, label;
    };
    // The handle stays off in every case, so any ink is the label's; a label only shows when its
    // flag is set.
    for (const Case c : {Case{true, false, true}, Case{false, false, true}, Case{true, false, false},
                         Case{false, false, false}}) {
        pic->Cls();
        pic->ForeColor = RGB(0, 128, 0);
        pic->FontName = QStringLiteral("Arial");
        pic->FontSize = 10;
        modDrawing::DrawVertex(QStringLiteral("H"), *pic, 50, 50, c.selected, c.handle, c.label);
        const QRect ink = Ink(QRect(0, 0, 200, 200));
        if (!c.label) {
            EXPECT_TRUE(ink.isEmpty());
        } else {
            ASSERT_FALSE(ink.isEmpty());
            // The tolerance of 2 allows for where glyph ink starts inside the text cell.
            EXPECT_NEAR(ink.left(), 53, 2);
            EXPECT_NEAR(ink.top(), 53, 2);
            EXPECT_EQ(Ink(ink, c.selected ? kRed : RGB(0, 128, 0)), ink);
        }
        EXPECT_EQ(pic->ForeColor, RGB(0, 128, 0));
    }
}

TEST_F(DrawTest, TheFocusCrossUndoesItselfWhenDrawnTwice)
{
    pic->ForeColor = RGB(10, 200, 30);
    pic->Line(0, 50, 400, 50);
    modDrawing::DrawVertex(QString(), *pic, 50, 50, true, true, false);
    // The store after the outline and the red handle is the reference each pair of calls must
    // return to.
    const QImage before = pic->Store().copy();
    for (bool cross : {false, true}) {
        modDrawing::DrawFocusCross(*pic, 50.5f, 50, 20, cross);
        EXPECT_NE(pic->Store(), before);
        // The small square's top-left corner is at the point; the cross
        // runs through it.
        EXPECT_FALSE(Ink(QRect(QPoint(50, 40), QPoint(55, 49))).isEmpty());
        if (cross) {
            EXPECT_FALSE(Ink(QRect(QPoint(48, 30), QPoint(52, 40))).isEmpty());
        }
        // The second identical call undoes the first, so calls must come in matched pairs.
        modDrawing::DrawFocusCross(*pic, 50.5f, 50, 20, cross);
        EXPECT_EQ(pic->Store(), before);
    }
}

TEST_F(DrawTest, FlashVertexLeavesTheTargetRedSolidAndThin)
{
    pic->ForeColor = 0;
    pic->DrawWidth = 3;
    pic->DrawStyle = platform::LineStyle::Dot;
    // FlashVertex leaves ForeColor red, DrawWidth 1 and a solid style whatever they were before.
    modDrawing::FlashVertex(*pic, 100, 100);
    EXPECT_EQ(pic->ForeColor, kRed);
    EXPECT_EQ(pic->DrawWidth, 1);
    EXPECT_EQ(pic->DrawStyle, platform::LineStyle::Solid);
    EXPECT_EQ(At(95, 95), kRed);              // the square
    EXPECT_EQ(Ink(QRect(108, 95, 5, 10), kRed).isEmpty(), false);  // the circle
}

TEST_F(DrawTest, TheLineBracketDrawsInItsOwnPen)
{
    pic->ForeColor = 0;
    modDrawing::BeginLineDrawing(*pic, RGB(0, 0, 255), 1);
    // DrawLineGDI takes no picture; it draws through the bracket opened by BeginLineDrawing.
    modDrawing::DrawLineGDI(10, 10, 30, 10);
    modDrawing::DrawLineGDI(30, 10, 30, 30);
    modDrawing::EndLineDrawing(*pic);
    // After EndLineDrawing this call inks nothing, as the check on (50, 50) shows.
    modDrawing::DrawLineGDI(50, 50, 60, 50);  // no bracket open
    // Row 10 holds 21 blue columns: 10 to 29 from the first line and 30 from the second's start.
    EXPECT_EQ(Columns(10, 0, 100, RGB(0, 0, 255)).size(), 21u);
    EXPECT_EQ(At(30, 10), RGB(0, 0, 255));  // drawn once, by the second line
    EXPECT_TRUE(Blank(30, 30));
    EXPECT_TRUE(Blank(50, 50));
    // The bracket's pen leaves the picture's ForeColor and current point untouched.
    EXPECT_EQ(pic->ForeColor, 0);
    EXPECT_EQ(pic->CurrentX, 0);
}

TEST(SplitRGB, GivesTheThreeBytes)
{
    struct Case {
        std::int32_t colour, r, g, b;
    };
    for (const Case c : {Case{RGB(32, 64, 128), 32, 64, 128}, Case{-1, 255, 0, 0},
                         Case{0xFFFFFF, 255, 255, 255}, Case{0, 0, 0, 0}}) {
        // Set to -1 so that an output SplitRGB does not write is caught.
        std::int32_t r = -1, g = -1, b = -1;
        modDrawing::SplitRGB(c.colour, r, g, b);
        EXPECT_EQ(r, c.r);
        EXPECT_EQ(g, c.g);
        EXPECT_EQ(b, c.b);
    }
}
