// Mouse events on the canvas and keys of the document window. The handlers
// keep the steps every tool shares and hand the rest to the armed canvas
// tool (src/tools); the keys that no tool takes are the window's own
// single-key commands. Modifier tests compare the mask (1 Shift, 2 Ctrl,
// 4 Alt) with 2 only: Ctrl alone counts as Ctrl, every other combination as
// without it.
#include "CanvasTool.h"
#include "ToolModes.h"
#include "modView.h"
#include "frmPattern.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "platform/PictureBox.h"
#include "select/clsSelection.h"
#include "view/clsRuler.h"
#include "view/clsView.h"
#include "view/modNavigator.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>

using modView::ToolWindow;

namespace {

// The key's virtual-key code, or 0 for a key the window has no use for.
std::int16_t VirtualKey(const QKeyEvent* e)
{
    const int k = e->key();
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return std::int16_t(k);  // 65..90
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return std::int16_t(keypad ? 96 + (k - Qt::Key_0) : k);  // 96..105 or 48..57
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return std::int16_t(112 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Space: return 32;
    case Qt::Key_Plus: return keypad ? 107 : 187;
    case Qt::Key_Minus: return keypad ? 109 : 189;
    default: return 0;
    }
}

std::int16_t ShiftMask(Qt::KeyboardModifiers m)
{
    std::int16_t mask = 0;
    if (m & Qt::ShiftModifier)
        mask |= 1;
    if (m & Qt::ControlModifier)
        mask |= 2;
    if (m & Qt::AltModifier)
        mask |= 4;
    return mask;
}

int ButtonCode(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

}  // namespace

// ---- Helpers -----------------------------------------------------------------------

bool frmPattern::SnapMouse(float& X, float& Y, int Kinds, bool CheckNow, bool TestOnly)
{
    const std::shared_ptr<clsSelection> selection = SelectionEngine;
    if (!selection)
        return false;
    bool grid = Kinds & SnapGrid;
    bool guide = Kinds & SnapGuide;
    bool symmetry = Kinds & SnapSymmetry;
    bool mesh = Kinds & SnapMeshPoint;
    bool segment = Kinds & SnapSegmentPoint;
    bool user = Kinds & SnapUserPoint;
    bool element = Kinds & SnapElementPoint;
    bool text = Kinds & SnapInfoText;
    return selection->SnapMouseTo(this, PatternSampler.get(), Ruler.get(), X, Y, grid, guide, symmetry, mesh, segment,
                                  user, element, text, CheckNow, TestOnly);
}

void frmPattern::RefreshObjectList()
{
    QWidget* window = modView::GetToolWindow(ToolWindow::ObjectProperties);
    QTreeWidget* list = window ? window->findChild<QTreeWidget*>(QStringLiteral("ListObjects")) : nullptr;
    if (const std::shared_ptr<clsMesh> mesh = MeshEngine; mesh && list)
        mesh->getObjectProperties(list, this);
}

// ---- Mouse -----------------------------------------------------------------------------

void frmPattern::CanvasMouseDown(const QMouseEvent* e)
{
    if (RefusedWhileBusy())
        return;
    const QPointer<frmPattern> self(this);
    const ToolEvent event{ButtonCode(e->button()), ShiftMask(e->modifiers()), float(e->position().x()),
                          float(e->position().y())};

    // Every press on the canvas marks the document changed.
    Changed = true;
    if (CanvasTool* tool = modUI::ArmedTool(); tool && tool->Down(*this, event))
        return;
    if (event.Button == 1) {
        DrawWindow(event.Button, event.Shift, event.X, event.Y);
        if (!self || Unloaded)
            return;
    }
    Tool.LastMouseX = event.X;
    Tool.LastMouseY = event.Y;
}

bool frmPattern::DrawWindow(int Button, int Shift, float X, float Y)
{
    if (RefusedWhileBusy())
        return false;
    const QPointer<frmPattern> self(this);
    const std::shared_ptr<clsSelection> selection = SelectionEngine;
    ToolEvent event{Button, Shift, X, Y};
    event.Drawing = OutputMode == QLatin1String("PatternOutput") && MeshEngine;

    if (OutputMode != QLatin1String("PatternOutput")) {
        QCoreApplication::processEvents();
        if (!self || Unloaded)
            return false;
    }
    CanvasTool* tool = modUI::ArmedTool();
    // Only the polygon tool goes on with the segment being drawn.
    if (event.Drawing && !(tool && tool->ContinuesSegment()))
        Tool.DrawnSegmentIndex = 0;
    if (!tool)
        return false;
    if (tool->DrawsBand() && selection)
        selection->SetSelectionRectangleCoords(X, Y);
    return tool->Press(*this, event);
}

void frmPattern::CanvasMouseMove(const QMouseEvent* e)
{
    if (IsBusy())
        return;
    ToolEvent event{0, ShiftMask(e->modifiers()), float(e->position().x()), float(e->position().y())};
    const std::shared_ptr<clsSelection> selection = SelectionEngine;

    modUI::SetToolCursor(picPattern);
    modUI::IsDrawingToolActive(this);
    SnapMouse(event.X, event.Y, SnapAll, false, false);
    if (Ruler)
        Ruler->RenderMousePosition(this, event.X, event.Y);

    if (e->buttons() & Qt::LeftButton) {
        event.Button = 1;
        CanvasTool* tool = modUI::ArmedTool();
        if (tool && tool->DrawsBand() && !Tool.MoveDragging && selection)
            selection->ShowSelectionRectAngle(picPattern->Surface(), event.X, event.Y);
        // Whether the pointer is over an object point, without moving the system pointer.
        event.OverObject = SnapMouse(event.X, event.Y, SnapObjects, true, true);
        if (tool)
            tool->Move(*this, event);
    }
    Tool.LastMouseX = event.X;
    Tool.LastMouseY = event.Y;
}

void frmPattern::CanvasMouseUp(const QMouseEvent* e)
{
    if (IsBusy())
        return;
    modView::LoadFileProperties(this);
    RefreshObjectList();
    if (e->button() != Qt::LeftButton)
        return;
    ToolEvent event{1, ShiftMask(e->modifiers()), float(e->position().x()), float(e->position().y())};
    const float X = event.X;
    const float Y = event.Y;
    const std::shared_ptr<clsSelection> selection = SelectionEngine;
    clsSampler* sampler = PatternSampler.get();

    if (!event.Ctrl() && Tool.MoveDragging && Tool.MoveDragMoved) {
        // The end of a move drag, whatever tool is armed by now: near its
        // start it counts as a click.
        event.EndedMoveDrag = true;
        if (modUI::PointMoveToolActive)
            Tool.MoveDragMoved = false;
        if (X - 5 > Tool.MoveStartX || X + 5 < Tool.MoveStartX || Y - 5 > Tool.MoveStartY ||
            Y + 5 < Tool.MoveStartY)
            Tool.MoveDragging = false;
        else if (selection)
            selection->SelectObject(this, sampler, X, Y, event.Shift, false);
    } else if (selection) {
        selection->SelectObject(this, sampler, X, Y, event.Shift, true);
    }
    if (CanvasTool* tool = modUI::ArmedTool())
        tool->Release(*this, event);
    if (selection)
        selection->HideSelectionRectangle(this);
    RefreshWindow(true);
}

void frmPattern::DragOver(const DragSource& Source, float X, float Y)
{
    if (IsBusy() || Source.What == DragSource::None)
        return;
    const int grid = View && View->SnapToGrid() ? SnapGrid : 0;
    SnapMouse(X, Y, grid | SnapSymmetry | SnapObjects, true, false);
    if (Source.What == DragSource::SymmetryLine)
        SymmetryLine->move(SymmetryLine->x(), 0);
}

// The scale tool's fixed pivot survives a change of tool; its drag, like the
// rotate tool's, does not.
void frmPattern::ResetDrawingModes()
{
    Tool.DrawnSegmentIndex = 0;
    Tool.MoveDragging = false;
    Tool.MoveDragMoved = false;
    Tool.RotateDragging = false;
    Tool.RotatePivotFixed = false;
    Tool.ScaleDragging = false;
    Tool.LineStarted = false;
    Tool.CircleStarted = false;
    modUI::ToolClickStep = 0;
    Tool.WeldTargetSegment = 0;
    Tool.WeldSourceSegment = 0;
    Tool.PaintLastY = 0;
    Tool.PaintLastX = 0;
}

// ---- Keys ----------------------------------------------------------------------------------

void frmPattern::keyPressEvent(QKeyEvent* e)
{
    if (const std::int16_t key = VirtualKey(e))
        KeyWindow(key, ShiftMask(e->modifiers()));
    else if (!IsBusy())
        AfterKey();  // a key with no row still refreshes
    QWidget::keyPressEvent(e);
}

void frmPattern::AfterKey()
{
    modUI::SetToolCursor(picPattern);
    modView::LoadFileProperties(this);
    RefreshObjectList();
}

void frmPattern::KeyWindow(std::int16_t KeyCode, std::int16_t Shift)
{
    if (RefusedWhileBusy())
        return;
    using namespace modUI;
    const QPointer<frmPattern> self(this);
    const bool ctrl = Shift == 2;
    // Runs the action when Ctrl is not held alone.
    const auto unless = [ctrl](auto run) {
        if (!ctrl)
            run();
    };

    // The armed tool takes its keys first; a key it takes matches no row below.
    CanvasTool* tool = ArmedTool();
    const std::int16_t row = tool && tool->Key(*this, KeyCode, Shift) ? 0 : KeyCode;
    switch (row) {
    case 27:
        if (!ctrl)
            ResetTools();
        if (OutputMode == QLatin1String("RenderOutput"))
            CloseWindow();
        break;
    case 40: unless([this] { RotateObject(90); }); break;
    case 46: unless([this] { DeleteObjects(); }); break;
    case 77: unless(&TogglePointMove); break;
    case 82: unless(&TogglePointRotate); break;
    case 83: unless(&TogglePointScale); break;
    case 87: unless(&ToggleSegmentWeld); break;
    case 68: unless([this] { DivideObject(); }); break;
    case 67: unless(&ToggleSegmentCircle); break;
    case 90: unless(&ToggleZoomSelect); break;
    case 96:
    case 48:
        if (ctrl)
            modNavigator::ZoomOriginalSize(this);
        break;
    case 78: unless(&modView::ToggleNavigatorWindow); break;
    case 13:
        unless([this] {
            if (const std::shared_ptr<clsSelection> selection = SelectionEngine)
                selection->SelectWholeObject(this);
        });
        break;
    case 32:
    case 69: ToggleMouseSelect(); break;
    case 70: unless(&ToggleSegmentPaint); break;
    case 80: unless(&ToggleSegmentPolygon); break;
    case 76: unless(&ToggleSegmentLine); break;
    case 65: unless(&ToggleSymmetry); break;
    case 72: unless([this] { FlipHorizontal(); }); break;
    case 86: unless([this] { FlipVertical(); }); break;
    case 79: unless([this] { ReorderObjectPoints(); }); break;
    case 71: unless(&ToggleSegmentReorder); break;
    case 120: unless(&modView::MinimizeToolWindows); break;
    case 84: unless(&ToggleInfoText); break;
    case 88: unless(&ToggleCrossSectionAssign); break;
    default: break;
    }

    // A key that closed the window leaves nothing of it to refresh.
    if (!self || Unloaded)
        return;
    AfterKey();
}
