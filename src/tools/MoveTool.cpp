// The move tool: a left press with at most one point selected selects what
// lies at the pointer; the drag moves the selection (a single selected point
// follows the pointer); the arrow keys move it by 1 pixel, 30 with Ctrl.
// The release that ends the drag is the window's: it ends the drag whatever
// tool is armed by then.
#include "model/clsMesh.h"
#include "platform/KeyCodes.h"
#include "select/clsSelection.h"
#include "shell/CanvasTool.h"
#include "shell/frmPattern.h"

namespace {

class MoveTool final : public CanvasTool {
public:
    QString Cursor() const override { return QStringLiteral("PointMove"); }
    bool DrawsBand() const override { return true; }

    bool Down(frmPattern& Window, const ToolEvent& e) override
    {
        if (e.Button != 1)
            return false;
        const std::shared_ptr<clsMesh> mesh = Window.GetMeshEngine();
        const std::shared_ptr<clsSelection> selection = Window.GetSelectionEngine();
        if (mesh && selection && mesh->GetSelectedPointCount() <= 1) {
            selection->SetSelectionRectangleCoords(e.X, e.Y);
            selection->SelectObject(&Window, Window.GetPatternSampler(), e.X, e.Y, e.Shift, false);
            Window.RefreshWindow(true);
        }
        Window.Tool.MoveDragging = true;
        return false;
    }

    void Move(frmPattern& Window, const ToolEvent& e) override
    {
        ToolState& s = Window.Tool;
        if (e.OverObject && !e.Ctrl() && !s.MoveDragMoved) {
            s.MoveDragging = true;
            s.MoveStartX = e.X;
            s.MoveStartY = e.Y;
        }
        if (!s.MoveDragging)
            return;
        if (const std::shared_ptr<clsMesh> mesh = Window.GetMeshEngine()) {
            clsSelection* selection = Window.GetSelectionEngine().get();
            if (mesh->GetSelectedPointCount() == 1)
                mesh->MoveObject(selection, &Window, s.MoveStartX, s.MoveStartY, e.X, e.Y, true);
            else
                mesh->MoveObject(selection, &Window, s.LastMouseX, s.LastMouseY, e.X, e.Y, false);
        }
        s.LastMouseX = e.X;
        s.LastMouseY = e.Y;
        Window.RefreshWindow(false);
        s.MoveDragMoved = true;
    }

    bool Key(frmPattern& Window, std::int16_t KeyCode, std::int16_t Shift) override
    {
        if (KeyCode < KeyCode::Left || KeyCode > KeyCode::Down)
            return false;
        Window.MoveObjectByKey(KeyCode, Shift);
        return true;
    }
};

}  // namespace

namespace CanvasTools {
CanvasTool& Move() { return ToolObject<MoveTool>(); }
}  // namespace CanvasTools
