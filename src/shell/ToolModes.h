// The tool modes: seventeen program-wide flags, at most one of them set,
// each switched by its toggle, which keeps the mode's toolbar button, menu
// item and tool-window box in step; the canvas tool each flag arms; the
// canvas cursor; the drawing latch; and the menu state of a document window.
#pragma once

#include <cstdint>
#include <functional>

class CanvasTool;
class IDocumentWindow;
class QAbstractButton;
class QAction;
class QWidget;
class frmPattern;

namespace modUI {

extern bool UserPointToolActive;
extern bool SymmetryToolActive;
extern bool ColorPickToolActive;
extern bool RulerOptionsToolActive;
extern bool PointMoveToolActive;
extern bool MouseSelectToolActive;
extern bool SegmentPolygonToolActive;
extern bool ZoomSelectToolActive;
extern bool PointRotateToolActive;
extern bool PointScaleToolActive;
extern bool SegmentLineToolActive;
extern bool SegmentCircleToolActive;
extern bool SegmentWeldToolActive;
extern bool SegmentReorderToolActive;
extern bool SegmentPaintToolActive;
extern bool InfoTextToolActive;
extern bool CrossSectionAssignToolActive;

// Clicks taken by the current multi-click tool.
extern std::int32_t ToolClickStep;
// True from the first canvas mouse move in a drawing mode until the first
// one with no drawing mode: the guide and symmetry-line controls stay hidden.
extern bool DrawingToolLatch;
// True while a mode control is set from code: its click does nothing then.
extern bool UpdatingToolControls;

// Each turns its mode on (every other mode off first) or off, and sets the
// mode's toolbar button, tool-window box and the active window's menu item
// to match.
void ToggleUserPoint();
void ToggleSymmetry();
void ToggleColorPick();
void ToggleRulerOptions();
void TogglePointMove();
void ToggleMouseSelect();
void ToggleSegmentPolygon();
void ToggleZoomSelect();
void TogglePointRotate();
void TogglePointScale();
void ToggleSegmentLine();
void ToggleSegmentCircle();
void ToggleSegmentWeld();
void ToggleSegmentReorder();
void ToggleSegmentPaint();
void ToggleInfoText();
void ToggleCrossSectionAssign();

// The canvas tool of the mode that is on, or nullptr with no mode on.
CanvasTool* ArmedTool();

// Every mode off, its controls released, and the active window's cursor,
// guides and drawing state reset.
void ResetTools();

// The canvas cursor of the mode that is on; the default pointer for none.
void SetToolCursor(QWidget* canvas);
// True while a drawing mode is on. The first call in a drawing mode sets
// DrawingToolLatch and draws the guides and the symmetry line once, which
// hides their controls; a call with no drawing mode clears the latch.
bool IsDrawingToolActive(frmPattern* window);

// Sets a mode box (1 down, 0 up) without its click switching the mode, and
// paints it light green while down.
void SetToolCheckBox(QAbstractButton* box, std::int32_t value);
// Sets a mode button of the toolbar (1 pressed, 0 released) likewise.
void SetToolbarButtonValue(QAction* button, std::int32_t value);
// The face colour of a mode box while down, 0x00BBGGRR.
constexpr std::int32_t ToolCheckBoxDownColor = 0xC0FFC0;

// The freehand paint radius typed in the Segment window, in canvas pixels.
// The Segment window sets it when made; turning freehand painting on copies
// its value into the active document.
void SetSegmentPaintRadiusSource(std::function<double()> source);

// The three tool-window ticks of the window's menu and the items its output
// mode disables (Render Element Preview is enabled in element windows).
void UpdatePatternMenus(IDocumentWindow* window);

}  // namespace modUI
