// The zoom tool: Ctrl + left press zooms in at the point and Ctrl + right
// press zooms out; a right press alone centres the view on the point; a left
// drag zooms to its rectangle; Ctrl with numeric-pad + and - zooms in and
// out, Ctrl + Enter fits the picture on the screen.
#include "platform/KeyCodes.h"
#include "shell/CanvasTool.h"
#include "shell/frmPattern.h"
#include "view/modNavigator.h"

namespace {

class ZoomTool final : public CanvasTool {
public:
    QString Cursor() const override { return QStringLiteral("ZoomSelect"); }
    bool DrawsBand() const override { return true; }

    bool Down(frmPattern& Window, const ToolEvent& e) override
    {
        if (e.Button == 1 && e.Ctrl()) {
            modNavigator::ZoomIn(&Window, e.X, e.Y);
            return true;
        }
        if (e.Button == 2 && e.Ctrl()) {
            modNavigator::ZoomOut(&Window, e.X, e.Y);
            return true;
        }
        if (e.Button == 2)
            modNavigator::CenterViewOnCanvasPoint(&Window, e.X, e.Y);
        return false;
    }

    bool Press(frmPattern& Window, const ToolEvent& e) override
    {
        modNavigator::SetZoomRectangleStart(e.X, e.Y);
        return false;
    }

    void Release(frmPattern& Window, const ToolEvent& e) override
    {
        if (!e.Ctrl())
            modNavigator::ZoomToRectangle(&Window, e.X, e.Y);
    }

    bool Key(frmPattern& Window, std::int16_t KeyCode, std::int16_t Shift) override
    {
        if (Shift != ShiftMask::Ctrl)
            return false;
        switch (KeyCode) {
        case KeyCode::NumpadPlus: modNavigator::ZoomIn(&Window, 0, 0); return true;
        case KeyCode::NumpadMinus: modNavigator::ZoomOut(&Window, 0, 0); return true;
        case KeyCode::Enter: modNavigator::ZoomFitOnScreen(&Window); return true;
        default: return false;
        }
    }
};

}  // namespace

namespace CanvasTools {
CanvasTool& Zoom() { return ToolObject<ZoomTool>(); }
}  // namespace CanvasTools
