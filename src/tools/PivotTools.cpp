// The rotate and scale tools turn or scale the selection about a pivot. A
// right click pins the pivot at the point, the next frees it; a left press
// puts a free pivot there and starts the drag; each move with the left
// button held turns by 1 degree or scales by 1 % (10 with Ctrl), down
// positive, up negative, whatever the distance; the release records the
// step. Numeric-pad + and - do the same by key.
#include "model/clsMesh.h"
#include "platform/KeyCodes.h"
#include "shell/CanvasTool.h"
#include "shell/frmPattern.h"

namespace {

// Where a pivot tool keeps its drag and its pivot in the window's state.
struct PivotFields {
    bool ToolState::*Dragging;
    bool ToolState::*Fixed;
    double ToolState::*X;
    double ToolState::*Y;
};

class PivotTool : public CanvasTool {
public:
    PivotTool(PivotFields Fields, const char* CursorKey, const char* Action)
        : m_fields(Fields), m_cursor(QString::fromLatin1(CursorKey)), m_action(QString::fromLatin1(Action))
    {
    }
    QString Cursor() const override { return m_cursor; }

    bool Down(frmPattern& Window, const ToolEvent& e) override
    {
        if (e.Button == 2) {
            ToolState& s = Window.Tool;
            s.*m_fields.Fixed = !(s.*m_fields.Fixed);
            s.*m_fields.X = e.X;
            s.*m_fields.Y = e.Y;
        }
        return false;
    }

    bool Press(frmPattern& Window, const ToolEvent& e) override
    {
        ToolState& s = Window.Tool;
        if (!(s.*m_fields.Fixed)) {
            s.*m_fields.X = e.X;
            s.*m_fields.Y = e.Y;
        }
        s.*m_fields.Dragging = true;
        return false;
    }

    void Move(frmPattern& Window, const ToolEvent& e) override
    {
        if (!(Window.Tool.*m_fields.Dragging))
            return;
        const double dy = e.Y - Window.Tool.LastMouseY;
        const double sign = dy > 0 ? 1 : dy < 0 ? -1 : 0;
        Step(Window, sign * (e.Ctrl() ? 10 : 1));
        Window.RefreshWindow(false);
    }

    void Release(frmPattern& Window, const ToolEvent& e) override
    {
        Window.AddHistoryStep(m_action, m_cursor);
        Window.Tool.*m_fields.Dragging = false;
    }

    bool Key(frmPattern& Window, std::int16_t KeyCode, std::int16_t Shift) override
    {
        if (KeyCode != KeyCode::NumpadPlus && KeyCode != KeyCode::NumpadMinus)
            return false;
        StepByKey(Window, KeyCode, Shift);
        return true;
    }

protected:
    // One drag step: degrees or percent.
    virtual void Step(frmPattern& Window, double Value) = 0;
    virtual void StepByKey(frmPattern& Window, std::int16_t KeyCode, std::int16_t Shift) = 0;

private:
    PivotFields m_fields;
    QString m_cursor;
    QString m_action;
};

class RotateTool final : public PivotTool {
public:
    RotateTool()
        : PivotTool({&ToolState::RotateDragging, &ToolState::RotatePivotFixed, &ToolState::RotatePivotX,
                     &ToolState::RotatePivotY},
                    "PointRotate", "Rotate Objects")
    {
    }

protected:
    void Step(frmPattern& Window, double Value) override { Window.RotateObject(Value); }
    void StepByKey(frmPattern& Window, std::int16_t KeyCode, std::int16_t Shift) override
    {
        Window.RotateObjectByKey(KeyCode, Shift);
    }
};

class ScaleTool final : public PivotTool {
public:
    ScaleTool()
        : PivotTool({&ToolState::ScaleDragging, &ToolState::ScalePivotFixed, &ToolState::ScalePivotX,
                     &ToolState::ScalePivotY},
                    "PointScale", "Scale Objects")
    {
    }

protected:
    // A relative scale by (100 + Value) percent in both directions.
    void Step(frmPattern& Window, double Value) override
    {
        const ToolState& s = Window.Tool;
        if (const std::shared_ptr<clsMesh> mesh = Window.GetMeshEngine())
            mesh->ScaleObject(Window.GetSelectionEngine().get(), &Window, Value, Value, s.ScalePivotX, s.ScalePivotY,
                              s.ScalePivotFixed, false);
    }
    void StepByKey(frmPattern& Window, std::int16_t KeyCode, std::int16_t Shift) override
    {
        Window.ScaleObjectByKey(KeyCode, Shift);
    }
};

}  // namespace

namespace CanvasTools {
CanvasTool& Rotate() { return ToolObject<RotateTool>(); }
CanvasTool& Scale() { return ToolObject<ScaleTool>(); }
}  // namespace CanvasTools
