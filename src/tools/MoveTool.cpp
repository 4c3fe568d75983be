// The move tool: a left press with at most one point selected selects what
// lies at the pointer; the drag moves the selection (a single selected point
// goes onto the pointer); the arrow keys move it by 1 pixel, 30 with Ctrl.
// The release that ends the drag is the window's: it ends the drag whatever
// tool is armed by then.
#include "model/clsMesh.h"
#include "platform/KeyCodes.h"
#include "select/clsSelection.h"
#include "shell/CanvasTool.h"
#include "shell/frmPattern.h"

namespace {

// The one selected user, outline, mesh or tile point.
std::optional<Vertex> SinglePoint(const clsMesh& Mesh)
{
    for (auto centre : {&clsMesh::GetUserPointsCenter, &clsMesh::GetSegmentPointsCenter,
                        &clsMesh::GetMeshPointsCenter, &clsMesh::GetElementPointsCenter}) {
        if (const std::optional<Vertex> p = (Mesh.*centre)())
            return p;
    }
    return std::nullopt;
}

bool AnythingSelected(const clsMesh& Mesh)
{
    if (Mesh.GetSelectedPointCount() > 0)
        return true;
    for (std::int32_t i = 1; i <= Mesh.InfoTextCount; ++i) {
        if (Mesh.InfoTextSelected(i))
            return true;
    }
    for (std::int32_t i = 1; i <= Mesh.SegmentCount; ++i) {
        for (std::int32_t j = 1; j <= Mesh.SegmentGetPointCount(i); ++j) {
            if (Mesh.CrossSectionPointSelected(i, j))
                return true;
        }
    }
    return false;
}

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
            double x0 = s.LastMouseX;
            double y0 = s.LastMouseY;
            // A single selected point goes onto the pointer, and the rest of
            // the selection (cross sections, texts) by the same offset.
            if (mesh->GetSelectedPointCount() == 1) {
                if (const std::optional<Vertex> p = SinglePoint(*mesh)) {
                    x0 = p->X * mesh->ZoomFactor;
                    y0 = p->Y * mesh->ZoomFactor;
                }
            }
            if ((x0 != e.X || y0 != e.Y) && !s.MoveDragChanged)
                s.MoveDragChanged = AnythingSelected(*mesh);
            mesh->MoveObject(selection, &Window, x0, y0, e.X, e.Y, false);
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
