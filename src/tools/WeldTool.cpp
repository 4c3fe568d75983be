// The weld tool takes two presses in a drawing window: the first must land
// on a segment point and picks the source segment; the second selects the
// point under the pointer, picks the target segment and welds the source
// into it there. A press that misses is ignored and waits again.
#include "model/clsMesh.h"
#include "select/clsSelection.h"
#include "shell/CanvasTool.h"
#include "shell/ToolModes.h"
#include "shell/frmPattern.h"

namespace {

class WeldTool final : public CanvasTool {
public:
    QString Cursor() const override
    {
        return modUI::ToolClickStep == 0 ? QStringLiteral("SegmentWeld") : QStringLiteral("SegmentWeldOn");
    }

    bool Press(frmPattern& Window, const ToolEvent& e) override
    {
        const std::shared_ptr<clsSelection> selection = Window.GetSelectionEngine();
        if (!e.Drawing || !selection)
            return false;
        const std::shared_ptr<clsMesh> mesh = Window.GetMeshEngine();
        std::int32_t& step = modUI::ToolClickStep;
        ToolState& s = Window.Tool;
        float X = e.X;
        float Y = e.Y;
        if (step > 2 || step < 0)
            step = 0;
        step += 1;
        selection->SetSelectionRectangleCoords(X, Y);
        if (step == 1) {
            // The source: the press must land on a segment point.
            if (Window.SnapMouse(X, Y, frmPattern::SnapSegmentPoint, true, false))
                s.WeldSourceSegment = mesh->getSegmentIndexFromMouse(X, Y);
            else
                step -= 1;
        } else if (step == 2) {
            if (selection->SelectObject(&Window, Window.GetPatternSampler(), X, Y, 0, false)) {
                s.WeldTargetSegment = mesh->getSegmentIndexFromMouse(X, Y);
                Window.WeldObject();
                step = 0;
            } else {
                step -= 1;
            }
        }
        return false;
    }
};

}  // namespace

namespace CanvasTools {
CanvasTool& Weld() { return ToolObject<WeldTool>(); }
}  // namespace CanvasTools
