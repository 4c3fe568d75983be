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
#include "platform/ControlNames.h"
#include "platform/KeyCodes.h"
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
        return std::int16_t(KeyCode::A + (k - Qt::Key_A));
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return std::int16_t((keypad ? KeyCode::Numpad0 : KeyCode::Digit0) + (k - Qt::Key_0));
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return std::int16_t(KeyCode::F1 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Left: return KeyCode::Left;
    case Qt::Key_Up: return KeyCode::Up;
    case Qt::Key_Right: return KeyCode::Right;
    case Qt::Key_Down: return KeyCode::Down;
    case Qt::Key_Delete: return KeyCode::Delete;
    case Qt::Key_Escape: return KeyCode::Escape;
    case Qt::Key_Return:
    case Qt::Key_Enter: return KeyCode::Enter;
    case Qt::Key_Space: return KeyCode::Space;
    case Qt::Key_Plus: return keypad ? KeyCode::NumpadPlus : KeyCode::Plus;
    case Qt::Key_Minus: return keypad ? KeyCode::NumpadMinus : KeyCode::Minus;
    default: return 0;
    }
}

std::int16_t MaskOf(Qt::KeyboardModifiers m)
{
    std::int16_t mask = 0;
    if (m & Qt::ShiftModifier)
        mask |= ShiftMask::Shift;
    if (m & Qt::ControlModifier)
        mask |= ShiftMask::Ctrl;
    if (m & Qt::AltModifier)
        mask |= ShiftMask::Alt;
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
    // A hidden list is filled when it shows.
    if (!modView::ObjectPropertiesWindowVisible)
        return;
    QWidget* window = modView::GetToolWindow(ToolWindow::ObjectProperties);
    if (!window || !window->isVisible())
        return;
    QTreeWidget* list = window->findChild<QTreeWidget*>(QString::fromLatin1(ControlNames::ListObjects));
    if (const std::shared_ptr<clsMesh> mesh = MeshEngine; mesh && list)
        mesh->getObjectProperties(list, this);
}

// ---- Mouse -----------------------------------------------------------------------------

void frmPattern::CanvasMouseDown(const QMouseEvent* e)
{
    if (RefusedWhileBusy())
        return;
    const QPointer<frmPattern> self(this);
    const ToolEvent event{ButtonCode(e->button()), MaskOf(e->modifiers()), float(e->position().x()),
                          float(e->position().y())};

    // Every press on the canvas marks the document changed; the release
    // refreshes the lists.
    Changed = true;
    BuildWindowName();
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
    event.Drawing = OutputMode == OutputMode::Pattern && MeshEngine;

    if (OutputMode != OutputMode::Pattern) {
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
    ToolEvent event{0, MaskOf(e->modifiers()), float(e->position().x()), float(e->position().y())};
    const std::shared_ptr<clsSelection> selection = SelectionEngine;

    modUI::SetToolCursor(CanvasPicture());
    modUI::IsDrawingToolActive(this);
    SnapMouse(event.X, event.Y, SnapAll, false, false);
    if (Ruler)
        Ruler->RenderMousePosition(this, event.X, event.Y);

    if (e->buttons() & Qt::LeftButton) {
        event.Button = 1;
        CanvasTool* tool = modUI::ArmedTool();
        if (tool && tool->DrawsBand() && !Tool.MoveDragging && selection)
            selection->ShowSelectionRectAngle(CanvasSurface(), event.X, event.Y);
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
    if (e->button() != Qt::LeftButton) {
        RefreshObjectList();
        return;
    }
    ToolEvent event{1, MaskOf(e->modifiers()), float(e->position().x()), float(e->position().y())};
    const float X = event.X;
    const float Y = event.Y;
    const std::shared_ptr<clsSelection> selection = SelectionEngine;
    clsSampler* sampler = PatternSampler.get();

    if (!event.Ctrl() && Tool.MoveDragChanged) {
        Tool.MoveDragChanged = false;
        AddHistoryStep(QStringLiteral("Move Objects"), QStringLiteral("PointMove"));
    }
    // The selection may move its copies of X, Y onto the point it hits.
    float selX = X;
    float selY = Y;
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
            selection->SelectObject(this, sampler, selX, selY, event.Shift, false);
    } else if (selection) {
        selection->SelectObject(this, sampler, selX, selY, event.Shift, true);
    }
    if (CanvasTool* tool = modUI::ArmedTool())
        tool->Release(*this, event);
    if (selection)
        selection->HideSelectionRectangle(this);
    RefreshWindow(true);
    // The list shows what the release selected.
    RefreshObjectList();
}

void frmPattern::DragOver(const DragSource& Source, float X, float Y)
{
    if (IsBusy() || Source.What == DragSource::None)
        return;
    const int grid = View && View->SnapToGrid() ? SnapGrid : 0;
    SnapMouse(X, Y, grid | SnapSymmetry | SnapObjects, true, false);
    if (Source.What == DragSource::SymmetryLine)
        GetSymmetryLine()->move(GetSymmetryLine()->x(), 0);
}

// A change of tool frees both pivots and ends their drags.
void frmPattern::ResetDrawingModes()
{
    Tool.DrawnSegmentIndex = 0;
    Tool.MoveDragging = false;
    Tool.MoveDragMoved = false;
    Tool.RotateDragging = false;
    Tool.RotatePivotFixed = false;
    Tool.ScaleDragging = false;
    Tool.ScalePivotFixed = false;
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
    HandleKey(e);
    QWidget::keyPressEvent(e);
}

void frmPattern::HandleKey(const QKeyEvent* e)
{
    if (const std::int16_t key = VirtualKey(e))
        KeyWindow(key, MaskOf(e->modifiers()));
    else if (!IsBusy())
        AfterKey();  // a key with no row still refreshes
}

void frmPattern::AfterKey()
{
    modUI::SetToolCursor(CanvasPicture());
    modView::LoadFileProperties(this);
    RefreshObjectList();
}

void frmPattern::KeyWindow(std::int16_t KeyCode, std::int16_t Shift)
{
    if (RefusedWhileBusy())
        return;
    using namespace modUI;
    const QPointer<frmPattern> self(this);
    const bool ctrl = Shift == ShiftMask::Ctrl;
    // Runs the action when Ctrl is not held alone.
    const auto unless = [ctrl](auto run) {
        if (!ctrl)
            run();
    };

    // The armed tool takes its keys first; a key it takes matches no row below.
    CanvasTool* tool = ArmedTool();
    const std::int16_t row = tool && tool->Key(*this, KeyCode, Shift) ? 0 : KeyCode;
    switch (row) {
    case KeyCode::Escape:
        if (!ctrl)
            ResetTools();
        if (OutputMode == OutputMode::Render)
            CloseWindow();
        break;
    case KeyCode::Down: unless([this] { RotateObject(90); }); break;
    case KeyCode::Delete: unless([this] { DeleteObjects(); }); break;
    case KeyCode::M: unless(&TogglePointMove); break;
    case KeyCode::R: unless(&TogglePointRotate); break;
    case KeyCode::S: unless(&TogglePointScale); break;
    case KeyCode::W: unless(&ToggleSegmentWeld); break;
    case KeyCode::D: unless([this] { DivideObject(); }); break;
    case KeyCode::C: unless(&ToggleSegmentCircle); break;
    case KeyCode::Z: unless(&ToggleZoomSelect); break;
    case KeyCode::Numpad0:
    case KeyCode::Digit0:
        if (ctrl)
            modNavigator::ZoomOriginalSize(this);
        break;
    case KeyCode::N: unless(&modView::ToggleNavigatorWindow); break;
    case KeyCode::Enter:
        unless([this] {
            if (const std::shared_ptr<clsSelection> selection = SelectionEngine)
                selection->SelectWholeObject(this);
        });
        break;
    case KeyCode::Space:
    case KeyCode::E: ToggleMouseSelect(); break;
    case KeyCode::F: unless(&ToggleSegmentPaint); break;
    case KeyCode::P: unless(&ToggleSegmentPolygon); break;
    case KeyCode::L: unless(&ToggleSegmentLine); break;
    case KeyCode::A: unless(&ToggleSymmetry); break;
    case KeyCode::H: unless([this] { FlipHorizontal(); }); break;
    case KeyCode::V: unless([this] { FlipVertical(); }); break;
    case KeyCode::O: unless([this] { ReorderObjectPoints(); }); break;
    case KeyCode::G: unless(&ToggleSegmentReorder); break;
    case KeyCode::F9: unless(&modView::MinimizeToolWindows); break;
    case KeyCode::T: unless(&ToggleInfoText); break;
    case KeyCode::X: unless(&ToggleCrossSectionAssign); break;
    default: break;
    }

    // A key that closed the window leaves nothing of it to refresh.
    if (!self || Unloaded)
        return;
    AfterKey();
}
