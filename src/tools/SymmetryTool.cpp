// The symmetry tool: a left press in a drawing window puts the symmetry axis there.
#include "model/clsMesh.h"
#include "shell/CanvasTool.h"
#include "shell/frmPattern.h"
#include "shell/modGlobal.h"

namespace {

class SymmetryTool final : public CanvasTool {
public:
    QString Cursor() const override { return QStringLiteral("Symmetry"); }
    bool Press(frmPattern& Window, const ToolEvent& e) override
    {
        if (!e.Drawing)
            return false;
        Window.GetMeshEngine()->SetSymmetry(Window.CanvasSurface(), &Window, e.X, modGlobal::SymmetryLineColor,
                                            modGlobal::SymmetryLineSize, modGlobal::SymmetryLineLabelled);
        Window.AddHistoryStep(QStringLiteral("Set Symmetry Axis"), QStringLiteral("Symmetry"));
        return true;
    }
};

}  // namespace

namespace CanvasTools {
CanvasTool& Symmetry() { return ToolObject<SymmetryTool>(); }
}  // namespace CanvasTools
