// The tool-mode table: each mode arms a tool of its own.
#include "commands/CommandsFixture.h"
#include "shell/CanvasTool.h"

#include <set>

using namespace testsupport;

// The fixture adds nothing to CommandTest; each test starts with no tool armed.
class ToolTable : public CommandTest {};

TEST_F(ToolTable, EachModeArmsItsOwnToolAndNoModeNone)
{
    using namespace modUI;
    EXPECT_EQ(ArmedTool(), nullptr);
    std::set<const CanvasTool*> tools;
    // Each toggle must arm a tool on its first call and disarm it on its second.
    for (void (*toggle)() :
         {ToggleUserPoint, ToggleSymmetry, ToggleColorPick, ToggleRulerOptions, TogglePointMove, ToggleMouseSelect,
          ToggleSegmentPolygon, ToggleZoomSelect, TogglePointRotate, TogglePointScale, ToggleSegmentLine,
          ToggleSegmentCircle, ToggleSegmentWeld, ToggleSegmentReorder, ToggleSegmentPaint, ToggleInfoText,
          ToggleCrossSectionAssign}) {
        toggle();
        ASSERT_NE(ArmedTool(), nullptr);
        tools.insert(ArmedTool());
        toggle();
        EXPECT_EQ(ArmedTool(), nullptr);
    }
    // The set keeps only distinct pointers, so a size of 17 for 17 toggles shows that no two modes
    // share a tool.
    EXPECT_EQ(tools.size(), 17u);
}
