/*
 * Holds the tool-mode flags and a table tying each flag to its canvas tool, toolbar key, menu item
 * and check box, and keeps those controls in step with the flags. A toggle turns its mode on after
 * ResetTools has cleared every mode, so the toggles leave at most one flag set. ArmedTool gives
 * the tool of the first set flag in table order. The canvas cursor, the drawing-tool latch and the
 * pattern-window menus follow from the flags and the active window's output mode.
 */
#include "ToolModes.h"

#include "CanvasTool.h"
#include "ImageLists.h"
#include "Toolbar.h"
#include "frmPattern.h"
#include "modView.h"
#include "model/clsMesh.h"
#include "platform/ControlNames.h"
#include "platform/MenuNames.h"
#include "platform/PictureBox.h"
#include "view/clsRuler.h"

#include <QAbstractButton>
#include <QToolButton>
#include <QAction>
#include <QCursor>
#include <QHash>
#include <QVariant>
#include <algorithm>
#include <array>
#include <cmath>

// The canvas tools, one per mode, each in its file of src/tools.
namespace CanvasTools {
CanvasTool& UserPoint();
CanvasTool& Symmetry();
CanvasTool& ColorPick();
CanvasTool& RulerOrigin();
CanvasTool& Move();
CanvasTool& Rotate();
CanvasTool& Scale();
CanvasTool& Select();
CanvasTool& Polygon();
CanvasTool& Line();
CanvasTool& Paint();
CanvasTool& Circle();
CanvasTool& Weld();
CanvasTool& SegmentOrder();
CanvasTool& Zoom();
CanvasTool& CrossSectionAssign();
CanvasTool& InfoText();
}  // namespace CanvasTools

namespace modUI {

// Set only through the Toggle functions and cleared by ResetTools; any of these may be read
// directly elsewhere.
bool UserPointToolActive = false;
bool SymmetryToolActive = false;
bool ColorPickToolActive = false;
bool RulerOptionsToolActive = false;
bool PointMoveToolActive = false;
bool MouseSelectToolActive = false;
bool SegmentPolygonToolActive = false;
bool ZoomSelectToolActive = false;
bool PointRotateToolActive = false;
bool PointScaleToolActive = false;
bool SegmentLineToolActive = false;
bool SegmentCircleToolActive = false;
bool SegmentWeldToolActive = false;
bool SegmentReorderToolActive = false;
bool SegmentPaintToolActive = false;
bool InfoTextToolActive = false;
bool CrossSectionAssignToolActive = false;
// Set back to 0 by each ResetTools, so every tool switch starts its click sequence over.
std::int32_t ToolClickStep = 0;
// True once IsDrawingToolActive has drawn the guides and symmetry line for the current drawing
// mode; false while no drawing mode is armed.
bool DrawingToolLatch = false;
// True only while SetToolCheckBox or SetToolbarButtonValue is inside a setChecked call, so code
// reacting to the check change can tell the change came from here.
bool UpdatingToolControls = false;

namespace {

using modView::ToolWindow;

enum class BoxKind { None, ToolWindowBox, RulerCorner };

struct Mode {
    // The flag's address also identifies the row: Toggle and ShowMode compare against it.
    bool* Flag;
    CanvasTool& (*Tool)();
    const char* Button;    // toolbar key, or empty
    const char* MenuItem;  // item of the active window, or empty
    BoxKind Box;
    ToolWindow BoxWindow;  // for a tool-window box
    const char* BoxName;
    bool Redraw;   // the toggle redraws the active window
    bool Drawing;  // a drawing mode: it hides the guide and symmetry-line controls
};

constexpr auto None = BoxKind::None;
constexpr auto InWindow = BoxKind::ToolWindowBox;
// A filler for the BoxWindow column in rows whose Box is not ToolWindowBox; BoxOf never reads it
// there.
constexpr ToolWindow NoWindow = ToolWindow::Sampler;  // unused without a box

// In the order the reset clears them.
const std::array<Mode, 17>& Modes()
{
    using namespace CanvasTools;
    using namespace ControlNames;
    using namespace MenuNames;
    // Row order matters: ArmedTool returns the first armed row and ResetTools clears rows top to
    // bottom. Move, Rotate, Scale, Select and Zoom redraw on toggle; Select, Zoom,
    // CrossSectionAssign and InfoText are not drawing modes.
    static const std::array<Mode, 17> modes = {{
        {&UserPointToolActive, UserPoint, "", "", InWindow, ToolWindow::Sampler, cmdPoints, false, true},
        {&SymmetryToolActive, Symmetry, "Symmetry", "", None, NoWindow, "", false, true},
        {&ColorPickToolActive, ColorPick, "", "", InWindow, ToolWindow::Sampler, cmdGetColor, false, true},
        {&RulerOptionsToolActive, RulerOrigin, "", "", BoxKind::RulerCorner, NoWindow, "", false, true},
        {&PointMoveToolActive, Move, "PointMove", mnuTransformMove, None, NoWindow, "", true, true},
        {&PointRotateToolActive, Rotate, "PointRotate", mnuTransformRotate, None, NoWindow, "", true, true},
        {&PointScaleToolActive, Scale, "PointScale", mnuTransformScale, None, NoWindow, "", true, true},
        {&MouseSelectToolActive, Select, "MouseSelect", "", None, NoWindow, "", true, false},
        {&SegmentPolygonToolActive, Polygon, "SegmentPolygon", mnuEditPolygon, None, NoWindow, "", false, true},
        {&SegmentLineToolActive, Line, "SegmentLine", mnuEditLine, None, NoWindow, "", false, true},
        {&SegmentPaintToolActive, Paint, "SegmentPaint", mnuEditPaint, InWindow, ToolWindow::SegmentPrimitives,
         cmdSegmentPaint, false, true},
        {&SegmentCircleToolActive, Circle, "SegmentCircle", mnuEditCircle, None, NoWindow, "", false, true},
        {&SegmentWeldToolActive, Weld, "SegmentWeld", mnuToolsWeld, None, NoWindow, "", false, true},
        {&SegmentReorderToolActive, SegmentOrder, "SegmentReorder", mnuToolsSelectSegmentOrder, None, NoWindow,
         "", false, true},
        {&ZoomSelectToolActive, Zoom, "ZoomSelect", "", None, NoWindow, "", true, false},
        {&CrossSectionAssignToolActive, CrossSectionAssign, "", "", InWindow, ToolWindow::MeshOptions,
         cmdAssignCrossSection, false, false},
        {&InfoTextToolActive, CanvasTools::InfoText, "", mnuEditInfoText, None, NoWindow, "", false, false},
    }};
    return modes;
}

std::function<double()>& PaintRadiusSource()
{
    // Empty until SetSegmentPaintRadiusSource is called; while empty, arming the paint tool leaves
    // the document's radius alone.
    static std::function<double()> source;
    return source;
}

// The mode's box: in its tool window (made, hidden, when it does not exist
// yet) or the active window's ruler-corner box.
QAbstractButton* BoxOf(const Mode& m, frmPattern* window)
{
    switch (m.Box) {
    case BoxKind::RulerCorner: return window ? window->GetRulerOptions() : nullptr;
    case BoxKind::ToolWindowBox:
        if (QWidget* w = modView::GetToolWindow(m.BoxWindow))
            return w->findChild<QAbstractButton*>(QString::fromLatin1(m.BoxName));
        return nullptr;
    case BoxKind::None: break;
    }
    return nullptr;
}

void CopyPaintRadius(frmPattern* window)
{
    const auto mesh = window ? window->GetMeshEngine() : nullptr;
    if (!mesh || !PaintRadiusSource())
        return;
    const double r = PaintRadiusSource()();
    // A NaN or infinite radius from the source is dropped and the document keeps its previous
    // radius.
    if (std::isfinite(r))
        mesh->SegmentPaintRadius = r;
}

// The mode's controls on or off: button, box, (on) the paint radius, menu item.
void ShowMode(const Mode& m, bool on)
{
    frmPattern* window = frmPattern::ActiveDocumentWindow();
    // The setters treat only 1 as on, so the bool is turned into 1 or 0.
    const int v = on ? 1 : 0;
    if (*m.Button)
        SetToolbarButtonValue(ToolbarButton(QString::fromLatin1(m.Button)), v);
    if (m.Box != BoxKind::None)
        SetToolCheckBox(BoxOf(m, window), v);
    // The radius is copied only when the paint mode turns on, not when it turns off.
    if (on && m.Flag == &SegmentPaintToolActive)
        CopyPaintRadius(window);
    if (QAction* item = *m.MenuItem ? modGlobal::FindMenuItem(window, QString::fromLatin1(m.MenuItem)) : nullptr) {
        // Made checkable each time, since the item may not have been created checkable.
        item->setCheckable(true);
        item->setChecked(on);
    }
}

void Toggle(bool& flag)
{
    const Mode* mode = nullptr;
    for (const Mode& m : Modes()) {
        if (m.Flag == &flag)
            mode = &m;
    }
    if (!mode)
        return;
    // The flag flips first; turning on then calls ResetTools, which clears this flag with all the
    // others, so it is set again afterwards. Turning off clears only this mode.
    flag = !flag;
    if (flag) {
        ResetTools();
        flag = true;
    }
    // After a reset every other control is already off, so only this mode's controls need
    // updating.
    ShowMode(*mode, flag);
    if (mode->Redraw) {
        if (frmPattern* window = frmPattern::ActiveDocumentWindow())
            window->RefreshWindow(true);
    }
}

// Name of the dynamic property on the canvas that records the cursor key last applied to it.
const char* const CursorKeyProperty = "toolCursorKey";

}  // namespace

// Each toggle flips one mode; a flag not in the table is ignored by Toggle.
void ToggleUserPoint() { Toggle(UserPointToolActive); }
void ToggleSymmetry() { Toggle(SymmetryToolActive); }
void ToggleColorPick() { Toggle(ColorPickToolActive); }
void ToggleRulerOptions() { Toggle(RulerOptionsToolActive); }
void TogglePointMove() { Toggle(PointMoveToolActive); }
void ToggleMouseSelect() { Toggle(MouseSelectToolActive); }
void ToggleSegmentPolygon() { Toggle(SegmentPolygonToolActive); }
void ToggleZoomSelect() { Toggle(ZoomSelectToolActive); }
void TogglePointRotate() { Toggle(PointRotateToolActive); }
void TogglePointScale() { Toggle(PointScaleToolActive); }
void ToggleSegmentLine() { Toggle(SegmentLineToolActive); }
void ToggleSegmentCircle() { Toggle(SegmentCircleToolActive); }
void ToggleSegmentWeld() { Toggle(SegmentWeldToolActive); }
void ToggleSegmentReorder() { Toggle(SegmentReorderToolActive); }
void ToggleSegmentPaint() { Toggle(SegmentPaintToolActive); }
void ToggleInfoText() { Toggle(InfoTextToolActive); }
void ToggleCrossSectionAssign() { Toggle(CrossSectionAssignToolActive); }

CanvasTool* ArmedTool()
{
    for (const Mode& m : Modes()) {
        // First armed row wins; nullptr when no flag is set.
        if (*m.Flag)
            return &m.Tool();
    }
    return nullptr;
}

void ResetTools()
{
    for (const Mode& m : Modes()) {
        *m.Flag = false;
        ShowMode(m, false);
    }
    if (frmPattern* window = frmPattern::ActiveDocumentWindow()) {
        // No flag is armed now, so this clears the canvas cursor.
        SetToolCursor(window->CanvasPicture());
        if (const auto ruler = window->getRuler())
            ruler->DelselectGuides(window);
        // The window's part of the reset runs only when there is an active window; the flags,
        // controls and click step are cleared either way.
        window->ResetDrawingModes();
    }
    ToolClickStep = 0;
}

void SetToolCursor(QWidget* canvas)
{
    if (!canvas)
        return;
    const CanvasTool* tool = ArmedTool();
    const QString key = tool ? tool->Cursor() : QString();
    // Mouse moves call this often: nothing to do when the cursor is already set.
    const bool set = canvas->testAttribute(Qt::WA_SetCursor);
    // Skips work when the recorded key matches and the widget is already in that state: no cursor
    // of its own for an empty key, or a bitmap cursor for a tool key. A standard cursor set by
    // other code forces it to be applied again.
    if (canvas->property(CursorKeyProperty).toString() == key &&
        (key.isEmpty() ? !set : set && canvas->cursor().shape() == Qt::BitmapCursor))
        return;
    canvas->setProperty(CursorKeyProperty, key);
    if (key.isEmpty()) {
        canvas->unsetCursor();
        return;
    }
    // One QCursor per key, built from the cursor picture with the shared hot spot the first time
    // the key is needed.
    static QHash<QString, QCursor> cursors;
    auto it = cursors.find(key);
    if (it == cursors.end()) {
        const int size = ImageLists::CursorImageSize;
        const QPixmap picture = ImageLists::Cursors().Icon(key).pixmap(size, size);
        it = cursors.insert(key, QCursor(picture, ImageLists::CursorHotSpot.x(), ImageLists::CursorHotSpot.y()));
    }
    canvas->setCursor(*it);
}

bool IsDrawingToolActive(frmPattern* window)
{
    // True when any armed row is a drawing mode; rows with Drawing false never count.
    const bool drawing =
        std::any_of(Modes().begin(), Modes().end(), [](const Mode& m) { return *m.Flag && m.Drawing; });
    if (!drawing) {
        DrawingToolLatch = false;
        return false;
    }
    // The guides and symmetry line are drawn on the first call after a drawing mode is armed;
    // later calls only return true until no drawing mode is armed again.
    if (!DrawingToolLatch) {
        DrawingToolLatch = true;
        if (window) {
            if (const auto ruler = window->getRuler())
                ruler->DrawGuides(window);
            if (const auto mesh = window->GetMeshEngine())
                mesh->DrawSymmetryLine(window->CanvasPicture()->Surface(), window);
        }
    }
    return true;
}

void SetToolCheckBox(QAbstractButton* box, std::int32_t value)
{
    if (!box)
        return;
    UpdatingToolControls = true;
    box->setCheckable(true);
    // Only 1 checks the box; any other value unchecks it.
    box->setChecked(value == 1);
    UpdatingToolControls = false;
    // Light green while down, the button face while up.
    box->setStyleSheet(value == 1 ? QStringLiteral("background-color: rgb(192,255,192); border: 1px solid palette(dark);")
                                  : QStringLiteral("background-color: palette(button); border: 1px solid palette(dark);"));
}

void SetToolbarButtonValue(QAction* button, std::int32_t value)
{
    if (!button)
        return;
    UpdatingToolControls = true;
    // Unlike the box setter, this does not make the action checkable; it only sets the state.
    button->setChecked(value == 1);
    UpdatingToolControls = false;
}

void SetSegmentPaintRadiusSource(std::function<double()> source) { PaintRadiusSource() = std::move(source); }

void UpdatePatternMenus(IDocumentWindow* window)
{
    if (!window)
        return;
    using namespace MenuNames;
    const auto set = [window](const char* name, auto apply) {
        if (QAction* item = modGlobal::FindMenuItem(window, QString::fromLatin1(name)))
            apply(item);
    };
    // The menu ticks are updated for every window, before the output-mode check.
    modView::UpdateMenuTicks(window);

    const OutputMode mode = window->getOutputMode();
    const bool element = mode == OutputMode::Element;
    const bool render = mode == OutputMode::Render;
    // For any other output mode only the ticks are updated.
    if (!element && !render && mode != OutputMode::Pattern)
        return;
    const auto disable = [&](const char* name) { set(name, [](QAction* a) { a->setEnabled(false); }); };
    // Off in element and render windows.
    for (const char* name : {mnuEditCreateSegment, mnuEditPaint, mnuEditPolygon, mnuEditLine, mnuEditCircle, mnuDelete,
                             mnuToolsSmooth, mnuToolsRelax, mnuToolsDivide, mnuToolsWeld,
                             mnuToolsReorderSegmentPoints, mnuToolsSelectSegmentOrder, mnuToolsFlipMeshNormals}) {
        // Element and render windows lose the editing items; pattern windows keep them as they
        // are.
        if (element || render)
            disable(name);
    }
    // Off in render windows only.
    for (const char* name : {mnuFileSave, mnuTransformMove, mnuTransformRotate, mnuTransformScale,
                             mnuTransformFlipHorizontal, mnuTransformFlipVertical, mnuTransformRotate90, mnuToolsClone,
                             mnuToolsCondensePoints}) {
        // Render windows also lose saving and the transforms, so in render mode both lists are
        // disabled.
        if (render)
            disable(name);
    }
    set(mnuToolsRenderElementPreview, [element](QAction* a) { a->setEnabled(element); });
}

}  // namespace modUI
