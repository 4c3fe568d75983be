// The colour-pick tool driven on the canvas: a left press takes the canvas
// pixel's colour into the Sampler window's sample colour box.
#include "commands/CommandsFixture.h"
#include "shell/ColorBox.h"
#include "shell/modView.h"

using namespace testsupport;

class ColorPickTool : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        QWidget* sampler = modView::GetToolWindow(modView::ToolWindow::Sampler);
        ASSERT_TRUE(sampler);
        Box = sampler->findChild<ColorBox*>(QStringLiteral("picSampleColor"));
        ASSERT_TRUE(Box);
        Box->SetColor(Unset);
        modUI::ToggleColorPick();
    }

    static constexpr std::int32_t Unset = 0x010203;
    QPointer<ColorBox> Box;
};

TEST_F(ColorPickTool, APressTakesTheCanvasColourInADrawingWindowOnly)
{
    W->SetCanvasBackColor(0x4080C0);
    W->RefreshWindow(true);
    const std::int32_t colour = W->CanvasPicture()->Surface().Point(30, 20);
    ASSERT_NE(colour, Unset);
    Click(Qt::LeftButton, 30, 20);
    EXPECT_EQ(Box->Color(), colour);
    EXPECT_TRUE(Steps().isEmpty());

    Box->SetColor(Unset);
    W = dynamic_cast<frmPattern*>(modGlobal::CreatePatternWindow(OutputMode::Element, false));
    ASSERT_TRUE(W);
    Watch(W);
    modUI::ToggleColorPick();  // the new window reset the tools
    Click(Qt::LeftButton, 30, 20);
    EXPECT_EQ(Box->Color(), Unset);
}
