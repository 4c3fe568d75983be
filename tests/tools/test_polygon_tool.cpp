// The polygon tool driven on the canvas: left presses go on with the
// polygon being drawn, a right press ends it, and a left press with any
// other tool starts afresh.
#include "SampleDocument.h"
#include "commands/CommandsFixture.h"
#include "model/clsMesh.h"
#include "platform/Surface.h"
#include "shell/RedrawSteps.h"

using namespace testsupport;

class PolygonTool : public CommandTest {};

TEST_F(PolygonTool, LeftPressesGoOnWithThePolygonUntilARightPress)
{
    for (const char* name : {"A", "B"})
        W->GetMeshEngine()->AddSegment(MakeSegment(QString::fromLatin1(name), {V(1, 1), V(5, 5)}));
    modUI::ToggleSegmentPolygon();
    W->Tool.DrawnSegmentIndex = 2;  // segment B is being drawn
    Click(Qt::LeftButton, 40, 40);
    Click(Qt::LeftButton, 60, 40);
    EXPECT_EQ(W->Tool.DrawnSegmentIndex, 2);
    EXPECT_EQ(Steps(), (QStringList{"Polygon Segment Paint/SegmentPolygon", "Polygon Segment Paint/SegmentPolygon"}));
    Click(Qt::RightButton, 60, 40);
    EXPECT_EQ(W->Tool.DrawnSegmentIndex, 0);
    EXPECT_EQ(Steps().size(), 2);

    // Any other tool's left press in a drawing window ends it too.
    modUI::ToggleSegmentLine();
    W->Tool.DrawnSegmentIndex = 2;
    Click(Qt::LeftButton, 60, 40);
    EXPECT_EQ(W->Tool.DrawnSegmentIndex, 0);
}

TEST_F(PolygonTool, DrawsNothingInAnElementWindow)
{
    W = dynamic_cast<frmPattern*>(modGlobal::CreatePatternWindow(OutputMode::Element, false));
    ASSERT_TRUE(W);
    Watch(W);
    modUI::ToggleSegmentPolygon();
    W->Tool.DrawnSegmentIndex = 1;
    Click(Qt::LeftButton, 40, 40);
    EXPECT_EQ(W->Tool.DrawnSegmentIndex, 1);
    EXPECT_TRUE(Steps().isEmpty());
}

// Each press draws the polygon at once, before its release.
TEST_F(PolygonTool, APressDrawsTheVertexAtOnce)
{
    W->SetRedrawSteps(std::make_shared<RedrawSteps>());
    W->SetCanvasBackColor(0xFFFFFF);
    W->RefreshWindow(true);
    modUI::ToggleSegmentPolygon();
    const platform::Surface& canvas = W->CanvasSurface();
    // Whether anything is drawn within 6 pixels of (x, y).
    auto drawn = [&](int x, int y) {
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx)
                if (canvas.Point(x + dx, y + dy) != 0xFFFFFF)
                    return true;
        return false;
    };
    ASSERT_FALSE(drawn(40, 40));
    ASSERT_FALSE(drawn(60, 40));
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 40, 40);
    EXPECT_TRUE(drawn(40, 40));  // its handle
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 40, 40);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 80, 40);
    EXPECT_TRUE(drawn(60, 40));  // the side to it
    EXPECT_EQ(W->GetMeshEngine()->SegmentGetPointCount(1), 2);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 80, 40);
}
