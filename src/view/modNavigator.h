// Zoom, scrolling and the navigator of a document window.
//
// The zoom factor is held twice per window, by its clsSampler (the canvas
// picture, background and rulers) and by its clsMesh (the objects); every
// operation here sets both to the same value. Points are picture pixels
// (canvas pixels times the zoom factor) unless named otherwise; navigator
// pixels are canvas pixels times NavigatorScale.
#pragma once

class ICanvasWindow;

namespace modNavigator {

// The largest side of the canvas picture: the canvas dialog refuses a
// larger canvas and the zoom keeps the zoomed picture within it.
constexpr double MaxPictureSide = 16383;

// Navigator pixels per canvas pixel, set by every thumbnail redraw.
extern double NavigatorScale;
// Start corner of the zoom rectangle, picture pixels; one for the program.
extern float ZoomRectangleStartX;
extern float ZoomRectangleStartY;

// The largest zoom factor that keeps both sides of the canvas picture within
// 16383 pixels; 1 for a canvas without a usable side.
double GetMaxZoomFactor(ICanvasWindow* Window);

// Zooms the window to Percent (100 = full size): a value above the maximum
// becomes the maximum, then one below 1 becomes 10. With X and Y both
// non-zero (picture pixels at the zoom before the change) the view is
// centred on that point; otherwise the canvas point at half the viewport's
// size comes to the middle of the view. Redraws the navigator. Returns the
// percent applied.
double SetZoom(ICanvasWindow* Window, double Percent, float X, float Y);
// SetZoom with the navigator slider's percent plus (minus) 100, about the
// point (X, Y); (0, 0) for none. A Ctrl-click with the zoom tool passes the
// clicked point.
void ZoomIn(ICanvasWindow* Window, float X, float Y);
void ZoomOut(ICanvasWindow* Window, float X, float Y);
// Maximises the window and zooms so that the whole canvas fits the viewport,
// scrolled to the top left.
void ZoomFitOnScreen(ICanvasWindow* Window);
// Maximises the window and shows the canvas at its own size (zoom factor
// 0.999999999, picture exactly the canvas size) from the top left.
void ZoomOriginalSize(ICanvasWindow* Window);
// Left button down with the zoom tool: stores the start corner.
void SetZoomRectangleStart(float X, float Y);
// Left button up with the zoom tool: zooms so that the rectangle from the
// start corner to (X, Y) grows to the canvas picture's size (capped at the
// maximum) and scrolls to its top-left corner. A rectangle of no width or
// no height does nothing.
void ZoomToRectangle(ICanvasWindow* Window, float X, float Y);
// Centres the view on the picture point (X, Y), then redraws the window.
void CenterViewOnCanvasPoint(ICanvasWindow* Window, float X, float Y);
// Centres the view on the canvas point under the navigator point (X, Y), as
// far as the scroll range allows. Redraws nothing.
void ScrollToNavigatorPoint(ICanvasWindow* Window, float X, float Y);
// The visible part of the canvas in navigator pixels.
void GetNavigatorViewRectangle(ICanvasWindow* Window, double& X1, double& Y1, double& X2, double& Y2);

// The navigator's zoom read-out, slider and thumbnail for the window, then
// its view rectangle.
void DrawNavigator(ICanvasWindow* Window);
// The view rectangle alone, when the thumbnail shows this window.
void DrawNavigatorViewRectangle(ICanvasWindow* Window);
// The view rectangle centred on a navigator point while the user drags.
void DragNavigatorViewRectangle(ICanvasWindow* Window, float X, float Y);

}  // namespace modNavigator
