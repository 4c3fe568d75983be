// The segment-order tool: each left press in a drawing window puts the
// segment under the pointer at the next position (1, 2, 3, ...) and records
// the step, whether or not anything moved; a press on empty canvas or past
// the last segment starts the count again.
#include "model/clsMesh.h"
#include "shell/CanvasTool.h"
#include "shell/ToolModes.h"
#include "shell/frmPattern.h"

namespace {

class SegmentOrderTool final : public CanvasTool {
public:
    QString Cursor() const override { return QStringLiteral("SegmentReorder"); }

    bool Press(frmPattern& Window, const ToolEvent& e) override
    {
        if (!e.Drawing)
            return false;
        modUI::ToolClickStep += 1;
        Window.GetMeshEngine()->SetSegmentPositionInArrayFromMouse(modUI::ToolClickStep, e.X, e.Y);
        Window.AddHistoryStep(QStringLiteral("Set Segment Order"), QStringLiteral("SegmentReorder"));
        return false;
    }
};

}  // namespace

namespace CanvasTools {
CanvasTool& SegmentOrder() { return ToolObject<SegmentOrderTool>(); }
}  // namespace CanvasTools
