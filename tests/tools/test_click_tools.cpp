// The weld, cross-section and info-text tools driven on the canvas.
#include "commands/CommandsFixture.h"
#include "tools/frmInfoText.h"

#include <QTimer>

using namespace testsupport;

class ClickTools : public CommandTest {};

// On an empty canvas there is no segment to pick: the clicks are ignored.
TEST_F(ClickTools, WeldAndCrossSectionClicksThatMissAreIgnored)
{
    modUI::ToggleSegmentWeld();
    Click(Qt::LeftButton, 50, 50);
    EXPECT_EQ(modUI::ToolClickStep, 0);

    modUI::ToggleCrossSectionAssign();
    Click(Qt::LeftButton, 50, 50);
    EXPECT_EQ(modUI::ToolClickStep, 0);
    modUI::ToolClickStep = 1;  // a shape was picked: the outline click misses and waits again
    Click(Qt::LeftButton, 50, 50);
    EXPECT_EQ(modUI::ToolClickStep, 1);
    EXPECT_TRUE(modUI::CrossSectionAssignToolActive);
    EXPECT_TRUE(Steps().isEmpty());
}

TEST_F(ClickTools, TheInfoTextToolOpensItsWindowButNotInARenderWindow)
{
    int opened = 0;
    const auto answer = [&opened] {
        QTimer::singleShot(0, [&opened] {
            if (auto* d = qobject_cast<frmInfoText*>(QApplication::activeModalWidget())) {
                ++opened;
                d->reject();
            }
        });
    };
    modUI::ToggleInfoText();
    answer();
    Click(Qt::LeftButton, 30, 30);
    EXPECT_EQ(opened, 1);

    W = dynamic_cast<frmPattern*>(modGlobal::CreatePatternWindow(OutputMode::Render, false));
    ASSERT_TRUE(W);
    Watch(W);
    modUI::ToggleInfoText();
    answer();
    Click(Qt::LeftButton, 30, 30);
    Flush();
    EXPECT_EQ(opened, 1);
}
