// The ruler-origin tool: a left press in any window puts the rulers' origin there.
#include "shell/CanvasTool.h"
#include "shell/frmPattern.h"
#include "view/clsRuler.h"

namespace {

class RulerOriginTool final : public CanvasTool {
public:
    QString Cursor() const override { return QStringLiteral("Ruler"); }
    bool Press(frmPattern& Window, const ToolEvent& e) override
    {
        const std::shared_ptr<clsRuler> ruler = Window.getRuler();
        if (!ruler)
            return false;
        ruler->SetOrigin(&Window, e.X, e.Y);
        return true;
    }
};

}  // namespace

namespace CanvasTools {
CanvasTool& RulerOrigin() { return ToolObject<RulerOriginTool>(); }
}  // namespace CanvasTools
