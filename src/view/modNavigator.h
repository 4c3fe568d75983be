// Zoom and navigation of a document window.
#pragma once

class frmPattern;

namespace modNavigator {

// Zooms the window's canvas and document to Percent (100 = full size),
// capped so that the canvas stays within 16383 pixels a side; a value below
// 1 becomes 10. Scrolls so that the canvas point (X, Y), or when either is 0
// the middle of the view, keeps its place.
void SetZoom(frmPattern* Window, double Percent, float X, float Y);
// Maximises the window, zooms so that the whole canvas fits the viewport and
// scrolls to the top left.
void ZoomFitOnScreen(frmPattern* Window);
// Maximises the window and shows the canvas at full size from the top left.
void ZoomOriginalSize(frmPattern* Window);
void ZoomIn(frmPattern* Window, float X, float Y);
void ZoomOut(frmPattern* Window, float X, float Y);
// The navigator window's read-out, thumbnail and view frame for the window.
void DrawNavigator(frmPattern* Window);
void DrawNavigatorViewRectangle(frmPattern* Window);
// Scrolls so that the canvas point (X, Y) is in the middle of the view.
void CenterViewOnCanvasPoint(frmPattern* Window, float X, float Y);
// The start corner of the zoom rectangle (one for the program).
void SetZoomRectangleStart(float X, float Y);
// Zooms to the rectangle from the start corner to (X, Y).
void ZoomToRectangle(frmPattern* Window, float X, float Y);

}  // namespace modNavigator
