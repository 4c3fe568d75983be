// The sampler-point tool: a left press in a drawing window adds a sampler point.
#include "model/clsMesh.h"
#include "shell/CanvasTool.h"
#include "shell/frmPattern.h"
#include "shell/modGlobal.h"

namespace {

class UserPointTool final : public CanvasTool {
public:
    QString Cursor() const override { return QStringLiteral("UserPoint"); }
    bool Press(frmPattern& Window, const ToolEvent& e) override
    {
        if (!e.Drawing)
            return false;
        Window.GetMeshEngine()->SetUserPoint(Window.CanvasSurface(), &Window, e.X, e.Y, modGlobal::UserPointColor,
                                             modGlobal::UserPointSize, modGlobal::UserPointLabelled);
        Window.AddHistoryStep(QStringLiteral("Set Sampler Point"), QStringLiteral("Sampler"));
        return true;
    }
};

}  // namespace

namespace CanvasTools {
CanvasTool& UserPoint() { return ToolObject<UserPointTool>(); }
}  // namespace CanvasTools
