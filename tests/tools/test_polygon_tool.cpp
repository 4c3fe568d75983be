// The polygon tool driven on the canvas: left presses go on with the
// polygon being drawn, a right press ends it, and a left press with any
// other tool starts afresh.
#include "SampleDocument.h"
#include "commands/CommandsFixture.h"
#include "model/clsMesh.h"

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
