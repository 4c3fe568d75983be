// The freehand paint tool: a left press in a drawing window starts a new
// painted segment, the drag adds points once the pointer is far enough from
// the last one, and the release records the step.
#include "shell/CanvasTool.h"
#include "shell/frmPattern.h"

namespace {

class PaintTool final : public CanvasTool {
public:
    QString Cursor() const override { return QStringLiteral("SegmentPaint"); }

    bool Press(frmPattern& Window, const ToolEvent& e) override
    {
        if (e.Drawing)
            Window.PaintSegment(e.X, e.Y, true);
        return false;
    }
    void Move(frmPattern& Window, const ToolEvent& e) override { Window.PaintSegment(e.X, e.Y, false); }
    void Release(frmPattern& Window, const ToolEvent& e) override
    {
        Window.AddHistoryStep(QStringLiteral("Freehand Segment Paint"), QStringLiteral("SegmentPaint"));
    }
};

}  // namespace

namespace CanvasTools {
CanvasTool& Paint() { return ToolObject<PaintTool>(); }
}  // namespace CanvasTools
