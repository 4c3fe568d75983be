// The info-text tool: a left press opens the info-text window for the text
// under the pointer, or for a new text there; not in render windows.
#include "shell/CanvasTool.h"
#include "shell/frmPattern.h"

namespace {

class InfoTextTool final : public CanvasTool {
public:
    QString Cursor() const override { return QStringLiteral("InfoText"); }

    // The window may be gone when the info-text window closes.
    bool Press(frmPattern& Window, const ToolEvent& e) override
    {
        if (Window.getOutputMode() != OutputMode::Render)
            Window.SetInfoText(e.X, e.Y);
        return false;
    }
};

}  // namespace

namespace CanvasTools {
CanvasTool& InfoText() { return ToolObject<InfoTextTool>(); }
}  // namespace CanvasTools
