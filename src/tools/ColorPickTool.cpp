// The colour-pick tool: a left press in a drawing window takes the canvas
// pixel's colour as the outline sampler's sample colour.
#include "platform/PictureBox.h"
#include "shell/CanvasTool.h"
#include "shell/ToolWindowControls.h"
#include "shell/frmPattern.h"

namespace {

class ColorPickTool final : public CanvasTool {
public:
    QString Cursor() const override { return QStringLiteral("ColorPick"); }
    bool Press(frmPattern& Window, const ToolEvent& e) override
    {
        if (!e.Drawing)
            return false;
        const std::int32_t colour = Window.CanvasSurface().Point(e.X, e.Y);
        if (colour >= 0)
            modView::SetControlColor(modView::ToolWindow::Sampler, ControlNames::picSampleColor, colour);
        return true;
    }
};

}  // namespace

namespace CanvasTools {
CanvasTool& ColorPick() { return ToolObject<ColorPickTool>(); }
}  // namespace CanvasTools
