// Mouse events on the canvas and keys of the document window: the canvas
// tools of the armed tool mode, and the window's single-key commands.
// Modifier tests compare the mask (1 Shift, 2 Ctrl, 4 Alt) with 2 only: Ctrl
// alone counts as Ctrl, every other combination as without it.
#include "MessageLog.h"
#include "ToolModes.h"
#include "ToolWindowControls.h"
#include "frmPattern.h"
#include "modGlobal.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "model/modMath.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"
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

// The snap switches of clsSelection::SnapMouseTo.
enum SnapKind {
    SnapGrid = 1,
    SnapGuide = 2,
    SnapSymmetry = 4,
    SnapMeshPoint = 8,
    SnapSegmentPoint = 16,
    SnapUserPoint = 32,
    SnapElementPoint = 64,
    SnapInfoText = 128,
    SnapObjects = SnapMeshPoint | SnapSegmentPoint | SnapUserPoint | SnapElementPoint | SnapInfoText,
    SnapAll = SnapGrid | SnapGuide | SnapSymmetry | SnapObjects,
};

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

double Sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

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
    const int button = ButtonCode(e->button());
    const int shift = ShiftMask(e->modifiers());
    const float X = float(e->position().x());
    const float Y = float(e->position().y());
    const std::shared_ptr<clsMesh> mesh = MeshEngine;
    const std::shared_ptr<clsSelection> selection = SelectionEngine;

    // Every press on the canvas marks the document changed.
    Changed = true;
    if (button == 1) {
        if (shift == 2 && modUI::ZoomSelectToolActive) {
            modNavigator::ZoomIn(this, X, Y);
            return;
        }
        if (modUI::PointMoveToolActive && mesh && selection && mesh->GetSelectedPointCount() <= 1) {
            selection->SetSelectionRectangleCoords(X, Y);
            selection->SelectObject(this, PatternSampler.get(), X, Y, shift, false);
            RefreshWindow(true);
        }
        if (modUI::PointMoveToolActive)
            MoveDragging = true;
        DrawWindow(button, shift, X, Y);
        if (!self || Unloaded)
            return;
    } else if (button == 2) {
        if (shift == 2 && modUI::ZoomSelectToolActive) {
            modNavigator::ZoomOut(this, X, Y);
            return;
        }
        if (shift != 2 && modUI::ZoomSelectToolActive)
            modNavigator::CenterViewOnCanvasPoint(this, X, Y);
        if (modUI::PointRotateToolActive) {
            RotatePivotFixed = !RotatePivotFixed;
            RotatePivotX = X;
            RotatePivotY = Y;
        }
        if (modUI::PointScaleToolActive) {
            ScalePivotFixed = !ScalePivotFixed;
            ScalePivotX = X;
            ScalePivotY = Y;
        }
        if (modUI::SegmentPolygonToolActive)
            DrawnSegmentIndex = 0;
    }
    LastMouseX = X;
    LastMouseY = Y;
}

bool frmPattern::DrawWindow(int Button, int Shift, float X, float Y)
{
    if (RefusedWhileBusy())
        return false;
    using namespace modUI;
    const QPointer<frmPattern> self(this);
    const std::shared_ptr<clsMesh> mesh = MeshEngine;
    const std::shared_ptr<clsSelection> selection = SelectionEngine;
    bool result = false;

    if (OutputMode != QLatin1String("PatternOutput")) {
        QCoreApplication::processEvents();
        if (!self || Unloaded)
            return false;
    } else if (mesh) {
        if (UserPointToolActive) {
            mesh->SetUserPoint(CanvasPicture(), X, Y, modGlobal::UserPointColor, modGlobal::UserPointSize,
                               modGlobal::UserPointLabelled);
            AddHistoryStep(QStringLiteral("Set Sampler Point"), QStringLiteral("Sampler"));
            result = true;
        }
        if (SymmetryToolActive) {
            mesh->SetSymmetry(CanvasPicture(), X, modGlobal::SymmetryLineColor, modGlobal::SymmetryLineSize,
                              modGlobal::SymmetryLineLabelled);
            AddHistoryStep(QStringLiteral("Set Symmetry Axis"), QStringLiteral("Symmetry"));
            result = true;
        }
        if (ColorPickToolActive) {
            const std::int32_t colour = CanvasPicture()->Point(X, Y);
            if (colour >= 0)
                modView::SetControlColor(ToolWindow::Sampler, "picSampleColor", colour);
            result = true;
        }
        if (SegmentPolygonToolActive) {
            DrawnSegmentIndex = mesh->UserDrawSegment(CanvasPicture(), X, Y, DrawnSegmentIndex);
            AddHistoryStep(QStringLiteral("Polygon Segment Paint"), QStringLiteral("SegmentPolygon"));
            result = true;
        } else {
            DrawnSegmentIndex = 0;
        }
        if (SegmentLineToolActive) {
            if (LineStarted) {
                ToolClickStep += 1;
            } else {
                LineStarted = true;
                LineStartX = X;
                LineStartY = Y;
            }
        }
        if (SegmentCircleToolActive) {
            if (CircleStarted) {
                ToolClickStep += 1;
            } else {
                CircleStarted = true;
                CircleCenterX = X;
                CircleCenterY = Y;
            }
        }
        if (SegmentWeldToolActive && selection) {
            if (ToolClickStep > 2 || ToolClickStep < 0)
                ToolClickStep = 0;
            ToolClickStep += 1;
            selection->SetSelectionRectangleCoords(X, Y);
            if (ToolClickStep == 1) {
                // The source: the press must land on a segment point.
                if (SnapMouse(X, Y, SnapSegmentPoint, true, false))
                    WeldSourceSegment = mesh->getSegmentIndexFromMouse(X, Y);
                else
                    ToolClickStep -= 1;
            } else if (ToolClickStep == 2) {
                if (selection->SelectObject(this, PatternSampler.get(), X, Y, 0, false)) {
                    WeldTargetSegment = mesh->getSegmentIndexFromMouse(X, Y);
                    WeldObject();
                    ToolClickStep = 0;
                } else {
                    ToolClickStep -= 1;
                }
            }
        }
        if (SegmentReorderToolActive) {
            ToolClickStep += 1;
            mesh->SetSegmentPositionInArrayFromMouse(ToolClickStep, X, Y);
            AddHistoryStep(QStringLiteral("Set Segment Order"), QStringLiteral("SegmentReorder"));
        }
        if (SegmentPaintToolActive)
            PaintSegment(X, Y, true);
    }

    if (RulerOptionsToolActive && Ruler) {
        Ruler->SetOrigin(this, X, Y);
        result = true;
    }
    if ((MouseSelectToolActive || PointMoveToolActive || ZoomSelectToolActive) && selection)
        selection->SetSelectionRectangleCoords(X, Y);
    if (PointRotateToolActive) {
        if (!RotatePivotFixed) {
            RotatePivotX = X;
            RotatePivotY = Y;
        }
        RotateDragging = true;
    }
    if (PointScaleToolActive) {
        if (!ScalePivotFixed) {
            ScalePivotX = X;
            ScalePivotY = Y;
        }
        ScaleDragging = true;
    }
    if (InfoTextToolActive && OutputMode != QLatin1String("RenderOutput")) {
        SetInfoText(X, Y);
        if (!self || Unloaded)
            return result;
    }
    if (ZoomSelectToolActive)
        modNavigator::SetZoomRectangleStart(X, Y);
    return result;
}

void frmPattern::CanvasMouseMove(const QMouseEvent* e)
{
    if (IsBusy())
        return;
    using namespace modUI;
    const int shift = ShiftMask(e->modifiers());
    float X = float(e->position().x());
    float Y = float(e->position().y());
    const std::shared_ptr<clsMesh> mesh = MeshEngine;
    const std::shared_ptr<clsSelection> selection = SelectionEngine;

    modUI::SetToolCursor(CanvasPicture());
    modUI::IsDrawingToolActive(this);
    SnapMouse(X, Y, SnapAll, false, false);
    if (Ruler)
        Ruler->RenderMousePosition(this, X, Y);

    if (e->buttons() & Qt::LeftButton) {
        if ((MouseSelectToolActive || PointMoveToolActive || ZoomSelectToolActive) && !MoveDragging && selection)
            selection->ShowSelectionRectAngle(CanvasPicture(), X, Y);
        const bool overObject = SnapMouse(X, Y, SnapObjects, true, true);
        if (overObject && shift != 2 && PointMoveToolActive && !MoveDragMoved) {
            MoveDragging = true;
            MoveStartX = X;
            MoveStartY = Y;
        }
        if (PointMoveToolActive && MoveDragging) {
            if (mesh) {
                if (mesh->GetSelectedPointCount() == 1)
                    mesh->MoveObject(selection.get(), this, MoveStartX, MoveStartY, X, Y, true);
                else
                    mesh->MoveObject(selection.get(), this, LastMouseX, LastMouseY, X, Y, false);
            }
            LastMouseX = X;
            LastMouseY = Y;
            RefreshWindow(false);
            MoveDragMoved = true;
            return;
        }
        const double step = shift == 2 ? 10 : 1;
        if (PointRotateToolActive && RotateDragging) {
            RotateObject(Sign(Y - LastMouseY) * step);
            RefreshWindow(false);
        }
        if (PointScaleToolActive && ScaleDragging) {
            const double v = Sign(Y - LastMouseY) * step;
            if (mesh)
                mesh->ScaleObject(selection.get(), this, v, v, ScalePivotX, ScalePivotY, ScalePivotFixed, false);
            RefreshWindow(false);
        }
        if (SegmentPaintToolActive)
            PaintSegment(X, Y, false);
    }
    LastMouseX = X;
    LastMouseY = Y;
}

void frmPattern::CanvasMouseUp(const QMouseEvent* e)
{
    if (IsBusy())
        return;
    using namespace modUI;
    modView::LoadFileProperties(this);
    RefreshObjectList();
    if (e->button() != Qt::LeftButton)
        return;
    const int shift = ShiftMask(e->modifiers());
    const float X = float(e->position().x());
    const float Y = float(e->position().y());
    const std::shared_ptr<clsMesh> mesh = MeshEngine;
    const std::shared_ptr<clsSelection> selection = SelectionEngine;
    clsSampler* sampler = PatternSampler.get();

    if (shift != 2 && MoveDragging && MoveDragMoved) {
        // The end of a move drag: near its start it counts as a click.
        if (PointMoveToolActive)
            MoveDragMoved = false;
        if (X - 5 > MoveStartX || X + 5 < MoveStartX || Y - 5 > MoveStartY || Y + 5 < MoveStartY)
            MoveDragging = false;
        else if (selection)
            selection->SelectObject(this, sampler, X, Y, shift, false);
    } else {
        if (selection)
            selection->SelectObject(this, sampler, X, Y, shift, true);
        if (CrossSectionAssignToolActive && mesh) {
            if (ToolClickStep == 0) {
                CrossSectionShapeSegment = mesh->getSegmentIndexFromMouse(X, Y);
                if (CrossSectionShapeSegment > 0)
                    ToolClickStep = 1;
            } else {
                CrossSectionOutlineSegment = mesh->getSegmentIndexFromMouse(X, Y);
                if (CrossSectionOutlineSegment != 0) {
                    const std::int32_t n = mesh->CrossSectionGetPointCount(CrossSectionOutlineSegment);
                    const std::int32_t m = mesh->SegmentGetPointCount(CrossSectionShapeSegment);
                    if (n == m || n <= 0) {
                        mesh->CrossSectionAssign(CrossSectionOutlineSegment, CrossSectionShapeSegment);
                        AddHistoryStep(QStringLiteral("Assign Cross Section"), QStringLiteral("CrossSectionSegment"));
                    } else {
                        platform::MsgBox(QStringLiteral("Invalid Cross Section: Please Provide a Cross Section with ") +
                                             QString::number(n) + QStringLiteral("  Points"),
                                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
                    }
                    ToolClickStep = 0;
                    ToggleCrossSectionAssign();
                    ToggleMouseSelect();
                }
            }
        }
    }

    if (shift != 2 && ZoomSelectToolActive)
        modNavigator::ZoomToRectangle(this, X, Y);
    if (PointRotateToolActive) {
        AddHistoryStep(QStringLiteral("Rotate Objects"), QStringLiteral("PointRotate"));
        RotateDragging = false;
    }
    if (SegmentLineToolActive && LineStarted) {
        if (ToolClickStep >= 2) {
            LineStarted = false;
            ToolClickStep = 0;
            const std::optional<std::int32_t> subdivision = platform::ToLong(
                modView::ControlText(ToolWindow::SegmentPrimitives, "txtLineSubdivisions", QStringLiteral("8")));
            if (mesh && subdivision)
                mesh->CreateSegmentLine(CanvasPicture(), LineStartX, LineStartY, X, Y, *subdivision);
            AddHistoryStep(QStringLiteral("Create Line"), QStringLiteral("SegmentLine"));
        } else {
            ToolClickStep += 1;
        }
    }
    if (SegmentCircleToolActive && CircleStarted) {
        if (ToolClickStep >= 2) {
            CircleStarted = false;
            ToolClickStep = 0;
            const double r = modMath::GetDistance(CircleCenterX, CircleCenterY, X, Y);
            const std::optional<std::int32_t> subdivisions = platform::ToLong(
                modView::ControlText(ToolWindow::SegmentPrimitives, "txtNGonSubdivisions", QStringLiteral("32")));
            const std::optional<double> revolution = platform::ToDouble(
                modView::ControlText(ToolWindow::SegmentPrimitives, "txtRevolution", QStringLiteral("1")));
            if (mesh && subdivisions && revolution)
                mesh->CreateNGon(CanvasPicture(), CircleCenterX, CircleCenterY, r, *subdivisions, *revolution);
            AddHistoryStep(QStringLiteral("Create NGon or Circle"), QStringLiteral("SegmentCircle"));
        } else {
            ToolClickStep += 1;
        }
    }
    if (PointScaleToolActive) {
        AddHistoryStep(QStringLiteral("Scale Objects"), QStringLiteral("PointScale"));
        ScaleDragging = false;
    }
    if (SegmentPaintToolActive)
        AddHistoryStep(QStringLiteral("Freehand Segment Paint"), QStringLiteral("SegmentPaint"));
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
        GetSymmetryLine()->move(GetSymmetryLine()->x(), 0);
}

// The scale tool's fixed pivot survives a change of tool; its drag, like the
// rotate tool's, does not.
void frmPattern::ResetDrawingModes()
{
    DrawnSegmentIndex = 0;
    MoveDragging = false;
    MoveDragMoved = false;
    RotateDragging = false;
    RotatePivotFixed = false;
    ScaleDragging = false;
    LineStarted = false;
    CircleStarted = false;
    modUI::ToolClickStep = 0;
    WeldTargetSegment = 0;
    WeldSourceSegment = 0;
    PaintLastY = 0;
    PaintLastX = 0;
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
    const bool ctrl = Shift == 2;
    // Runs the action when Ctrl is not held alone.
    const auto unless = [ctrl](auto run) {
        if (!ctrl)
            run();
    };

    switch (KeyCode) {
    case 27:
        if (!ctrl)
            ResetTools();
        if (OutputMode == QLatin1String("RenderOutput"))
            CloseWindow();
        break;
    case 37:
    case 38:
    case 39:
    case 40:
        if (PointMoveToolActive)
            MoveObjectByKey(KeyCode, Shift);
        else if (KeyCode == 40 && !ctrl)
            RotateObject(90);
        break;
    case 107:
        if (PointRotateToolActive)
            RotateObjectByKey(KeyCode, Shift);
        if (ctrl && ZoomSelectToolActive)
            modNavigator::ZoomIn(this, 0, 0);
        if (PointScaleToolActive)
            ScaleObjectByKey(KeyCode, Shift);
        break;
    case 109:
        if (ctrl && ZoomSelectToolActive)
            modNavigator::ZoomOut(this, 0, 0);
        if (PointRotateToolActive)
            RotateObjectByKey(KeyCode, Shift);
        if (PointScaleToolActive)
            ScaleObjectByKey(KeyCode, Shift);
        break;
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
        if (ctrl && ZoomSelectToolActive)
            modNavigator::ZoomFitOnScreen(this);
        if (!ctrl) {
            if (const std::shared_ptr<clsSelection> selection = SelectionEngine)
                selection->SelectWholeObject(this);
        }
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
