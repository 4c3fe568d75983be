// The polygon tool: each left press in a drawing window adds a vertex to the
// polygon being drawn and records the step; a right press ends the polygon,
// so the next left press starts a new one.
#include "model/clsMesh.h"
#include "shell/CanvasTool.h"
#include "shell/frmPattern.h"

namespace {

class PolygonTool final : public CanvasTool {
public:
    QString Cursor() const override { return QStringLiteral("SegmentPolygon"); }
    bool ContinuesSegment() const override { return true; }

    bool Down(frmPattern& Window, const ToolEvent& e) override
    {
        if (e.Button == 2)
            Window.Tool.DrawnSegmentIndex = 0;
        return false;
    }

    bool Press(frmPattern& Window, const ToolEvent& e) override
    {
        if (!e.Drawing)
            return false;
        ToolState& s = Window.Tool;
        s.DrawnSegmentIndex =
            Window.GetMeshEngine()->UserDrawSegment(Window.CanvasSurface(), e.X, e.Y, s.DrawnSegmentIndex);
        Window.AddHistoryStep(QStringLiteral("Polygon Segment Paint"), QStringLiteral("SegmentPolygon"));
        return true;
    }
};

}  // namespace

namespace CanvasTools {
CanvasTool& Polygon() { return ToolObject<PolygonTool>(); }
}  // namespace CanvasTools
