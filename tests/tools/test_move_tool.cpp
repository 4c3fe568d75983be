// The move tool driven on the canvas. Nothing lies under the pointer on an
// empty canvas, so the drag's start stays where it was, at (0, 0).
#include "commands/CommandsFixture.h"

using namespace testsupport;

class MoveTool : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        modUI::TogglePointMove();
    }
    void Drag(int x0, int y0, int x1, int y1)
    {
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, x0, y0);
        Mouse(QEvent::MouseMove, Qt::NoButton, x1, y1, {}, Qt::LeftButton);
    }
};

TEST_F(MoveTool, ADragEndsAtItsReleaseWithoutAStep)
{
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 100, 100);
    EXPECT_TRUE(W->Tool.MoveDragging);
    EXPECT_FALSE(W->Tool.MoveDragMoved);
    Mouse(QEvent::MouseMove, Qt::NoButton, 110, 105, {}, Qt::LeftButton);
    EXPECT_TRUE(W->Tool.MoveDragMoved);
    EXPECT_EQ(W->Tool.LastMouseX, 110);
    EXPECT_EQ(W->Tool.LastMouseY, 105);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 110, 105);
    EXPECT_FALSE(W->Tool.MoveDragMoved);
    EXPECT_FALSE(W->Tool.MoveDragging);
    // Only the press's clearing of the selection: the drag records nothing.
    EXPECT_EQ(Steps(), QStringList{"Deselect Objects/MouseSelect"});
}

TEST_F(MoveTool, AReleaseNearTheStartCountsAsAClickAndCtrlKeepsTheDrag)
{
    // Within 5 pixels of the start a click: the drag is not ended.
    const struct {
        int X, Y;
        bool Click;
    } releases[] = {{4, 3, true}, {5, 5, true}, {6, 0, false}, {0, 6, false}};
    for (const auto& r : releases) {
        Drag(2, 2, r.X, r.Y);
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, r.X, r.Y);
        EXPECT_FALSE(W->Tool.MoveDragMoved) << r.X << "," << r.Y;
        EXPECT_EQ(W->Tool.MoveDragging, r.Click) << r.X << "," << r.Y;
    }

    Drag(100, 100, 120, 100);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 120, 100, Qt::ControlModifier);
    EXPECT_TRUE(W->Tool.MoveDragMoved);
    EXPECT_TRUE(W->Tool.MoveDragging);
}

// The release ends the drag even when the tool went off during it; the
// drag-moved mark stays until the move tool is armed again.
TEST_F(MoveTool, TheReleaseEndsADragWhoseToolWentOff)
{
    Drag(100, 100, 120, 100);
    QTest::keyClick(W, Qt::Key_M);
    ASSERT_FALSE(modUI::PointMoveToolActive);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 120, 100);
    EXPECT_FALSE(W->Tool.MoveDragging);
    EXPECT_TRUE(W->Tool.MoveDragMoved);
    QTest::keyClick(W, Qt::Key_M);
    EXPECT_FALSE(W->Tool.MoveDragMoved);
}
