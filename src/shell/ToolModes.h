// The tool modes: seventeen program-wide flags, at most one of them set,
// each switched by its toggle; and the menu state of a document window.
#pragma once

#include <cstdint>

class IDocumentWindow;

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
// True while a mode control is set from code: its click does nothing then.
extern bool UpdatingToolControls;

// Each turns its mode on (every other mode off first) or off, and sets the
// mode's toolbar button and the active window's menu item to match.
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

// Every mode off, its controls released, and the active window's drawing
// state reset.
void ResetTools();

// The three tool-window ticks of the window's menu and the items its output
// mode disables (Render Element Preview is enabled in element windows).
void UpdatePatternMenus(IDocumentWindow* window);

}  // namespace modUI
