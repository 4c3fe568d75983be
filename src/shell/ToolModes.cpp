#include "ToolModes.h"

#include "Toolbar.h"
#include "frmPattern.h"
#include "modView.h"
#include "view/clsRuler.h"

#include <QAction>
#include <QToolButton>
#include <array>

namespace modUI {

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
std::int32_t ToolClickStep = 0;
bool UpdatingToolControls = false;

namespace {

struct Mode {
    bool* Flag;
    const char* Button;    // toolbar key, or empty
    const char* MenuItem;  // item of the active window, or empty
    bool Redraw;
};

// In the order the reset clears them.
const std::array<Mode, 17>& Modes()
{
    static const std::array<Mode, 17> modes = {{
        {&UserPointToolActive, "", "", false},
        {&SymmetryToolActive, "Symmetry", "", false},
        {&ColorPickToolActive, "", "", false},
        {&RulerOptionsToolActive, "", "", false},
        {&PointMoveToolActive, "PointMove", "mnuTransformMove", true},
        {&PointRotateToolActive, "PointRotate", "mnuTransformRotate", true},
        {&PointScaleToolActive, "PointScale", "mnuTransformScale", true},
        {&MouseSelectToolActive, "MouseSelect", "", true},
        {&SegmentPolygonToolActive, "SegmentPolygon", "mnuEditPolygon", false},
        {&SegmentLineToolActive, "SegmentLine", "mnuEditLine", false},
        {&SegmentPaintToolActive, "SegmentPaint", "mnuEditPaint", false},
        {&SegmentCircleToolActive, "SegmentCircle", "mnuEditCircle", false},
        {&SegmentWeldToolActive, "SegmentWeld", "mnuToolsWeld", false},
        {&SegmentReorderToolActive, "SegmentReorder", "mnuToolsSelectSegmentOrder", false},
        {&ZoomSelectToolActive, "ZoomSelect", "", true},
        {&CrossSectionAssignToolActive, "", "", false},
        {&InfoTextToolActive, "", "mnuEditInfoText", false},
    }};
    return modes;
}

void ShowMode(const Mode& m, bool on)
{
    frmPattern* window = frmPattern::ActiveDocumentWindow();
    UpdatingToolControls = true;
    if (QAction* button = *m.Button ? ToolbarButton(QString::fromLatin1(m.Button)) : nullptr)
        button->setChecked(on);
    if (m.Flag == &RulerOptionsToolActive && window)
        window->GetRulerOptions()->setChecked(on);
    UpdatingToolControls = false;
    if (QAction* item = *m.MenuItem ? modGlobal::FindMenuItem(window, QString::fromLatin1(m.MenuItem)) : nullptr) {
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
    flag = !flag;
    if (flag) {
        ResetTools();
        flag = true;
    }
    ShowMode(*mode, flag);
    if (mode->Redraw) {
        if (frmPattern* window = frmPattern::ActiveDocumentWindow())
            window->RefreshWindow(true);
    }
}

}  // namespace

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

void ResetTools()
{
    for (const Mode& m : Modes()) {
        *m.Flag = false;
        ShowMode(m, false);
    }
    if (frmPattern* window = frmPattern::ActiveDocumentWindow()) {
        if (const auto ruler = window->getRuler())
            ruler->DelselectGuides(window);
        window->ResetDrawingModes();
    }
    ToolClickStep = 0;
}

void UpdatePatternMenus(IDocumentWindow* window)
{
    if (!window)
        return;
    const auto set = [window](const char* name, auto apply) {
        if (QAction* item = modGlobal::FindMenuItem(window, QString::fromLatin1(name)))
            apply(item);
    };
    const auto tick = [&](const char* name, bool on) {
        set(name, [on](QAction* a) {
            a->setCheckable(true);
            a->setChecked(on);
        });
    };
    tick("mnuViewRenderingOptions", modView::RenderingOptionsWindowVisible);
    tick("mnuViewSampler", modView::SamplerWindowVisible);
    tick("mnuViewMeshOptions", modView::MeshOptionsWindowVisible);

    const QString mode = window->getOutputMode();
    const bool element = mode == QLatin1String("ElementOutput");
    const bool render = mode == QLatin1String("RenderOutput");
    if (!element && !render && mode != QLatin1String("PatternOutput"))
        return;
    const auto disable = [&](const char* name) { set(name, [](QAction* a) { a->setEnabled(false); }); };
    // Off in element and render windows.
    for (const char* name : {"mnuEditCreateSegment", "mnuEditPaint", "mnuEditPolygon", "mnuEditLine",
                             "mnuEditCircle", "mnuDelete", "mnuToolsSmooth", "mnuToolsRelax", "mnuToolsDivide",
                             "mnuToolsWeld", "mnuToolsReorderSegmentPoints", "mnuToolsSelectSegmentOrder",
                             "mnuToolsFlipMeshNormals"}) {
        if (element || render)
            disable(name);
    }
    // Off in render windows only.
    for (const char* name : {"mnuFileSave", "mnuTransformMove", "mnuTransformRotate", "mnuTransformScale",
                             "mnuTransformFlipHorizontal", "mnuTransformFlipVertical", "mnuTransformRotate90",
                             "mnuToolsClone", "mnuToolsCondensePoints"}) {
        if (render)
            disable(name);
    }
    set("mnuToolsRenderElementPreview", [element](QAction* a) { a->setEnabled(element); });
}

}  // namespace modUI
