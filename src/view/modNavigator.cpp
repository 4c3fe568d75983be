/*
 * Keeps a document window's zoom and scrolling in step with the navigator tool window. SetZoom
 * limits the percent, zooms the sampler and the mesh by the same percent, resizes the window and
 * redraws the navigator, then scrolls so the chosen canvas point is in the middle. DrawNavigator
 * sets the shared NavigatorScale, paints the thumbnail, stores it in the form and records which
 * window it shows. The view-rectangle painters repaint that stored thumbnail before outlining, so
 * DrawNavigator must have run for the window first. The zoom rectangle's start corner is shared
 * state between the button-down and button-up calls.
 */
#include "modNavigator.h"

#include "CanvasArea.h"
#include "CanvasWindow.h"
#include "clsRuler.h"
#include "clsView.h"
#include "frmNavigator.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "platform/NumberText.h"
#include "platform/Numeric.h"
#include "platform/PictureBox.h"
#include "shell/modView.h"

#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

// F is a percent, so 250 gives a factor of 2.5; a non-finite result leaves the factor as it was.
void clsMesh::Zoom(double F)
{
    const double z = F / 100;
    if (std::isfinite(z))
        ZoomFactor = z;
}

namespace modNavigator {

// Starts at 1, so a navigator point used before any thumbnail is drawn maps one to one onto canvas
// pixels.
double NavigatorScale = 1;
float ZoomRectangleStartX = 0;
float ZoomRectangleStartY = 0;

namespace {

// The navigator is made by the tool-window registry on first use.
const bool NavigatorRegistered = [] {
    // The factory makes the frmNavigator; the second callback calls ShowNothing on the widget it
    // is handed.
    modView::RegisterToolWindow(
        modView::ToolWindow::Navigator, [] { return new frmNavigator; },
        [](QWidget* w) { static_cast<frmNavigator*>(w)->ShowNothing(); });
    return true;
}();

frmNavigator* Navigator()
{
    // Null when the registry has no widget or one of another type; callers then draw nothing.
    return qobject_cast<frmNavigator*>(modView::GetToolWindow(modView::ToolWindow::Navigator));
}

void Maximise(ICanvasWindow* window)
{
    window->OuterWindow()->showMaximized();
}

// A picture side in whole pixels, within what a widget can be.
int Side(double v)
{
    // A NaN, an infinity or a negative value gives 0, and 100.5 rounds half-even to 100.
    return std::isfinite(v) ? int(std::clamp(platform::RoundHalfEven(v), 0.0, double(QWIDGETSIZE_MAX))) : 0;
}

// A scroll value in picture pixels, rounded and limited to the bar's range.
void SetScroll(QScrollBar* bar, double value)
{
    if (!std::isfinite(value))
        return;
    // A value of 12.5 becomes 12, and anything past the ends of the bar becomes that end.
    const double v = std::clamp(platform::RoundHalfEven(value), double(bar->minimum()), double(bar->maximum()));
    bar->setValue(int(v));
}

void ScrollToOrigin(ICanvasWindow* window)
{
    window->Area()->HScroll()->setValue(0);
    window->Area()->VScroll()->setValue(0);
}

// The window's zoom factor (picture pixels per canvas pixel).
double ZoomOf(ICanvasWindow* window)
{
    const clsSampler* sampler = window->GetPatternSampler();
    // Zero without a sampler; every caller checks for a positive, finite zoom before dividing by
    // it.
    return sampler ? sampler->ZoomFactor : 0;
}

// Scrolls so that the canvas point (cx, cy) is in the middle of the view, as
// far as the scroll range allows.
void CentreOnCanvasPoint(ICanvasWindow* window, double cx, double cy)
{
    const double z = ZoomOf(window);
    if (!(z > 0) || !std::isfinite(z))
        return;
    const QWidget* view = window->Area()->Container();
    // Half the viewport, converted to canvas pixels, is taken off the point and floored at 0. With
    // an 800-wide view, z 2 and cx 500, left is 300 canvas pixels, so the scroll value is 600.
    const double left = std::max(0.0, cx - view->width() / z / 2);
    const double top = std::max(0.0, cy - view->height() / z / 2);
    SetScroll(window->Area()->HScroll(), left * z);
    SetScroll(window->Area()->VScroll(), top * z);
}

// The slider's percent for the window's zoom: the percent to two decimals,
// then to a whole number, within the slider's range.
int SliderPercent(ICanvasWindow* window, int maximum)
{
    const std::shared_ptr<clsMesh> mesh = window->GetMeshEngine();
    // The zoom is rounded to hundredths of a percent before conversion. A failed conversion gives
    // 1, and the result is held between 1 and the maximum, which is itself at least 1.
    const double pct = platform::RoundHalfEven((mesh ? mesh->ZoomFactor : 0) * 100 * 100) / 100;
    const auto whole = platform::ToLong(pct);
    return std::clamp(whole ? *whole : 1, 1, std::max(1, maximum));
}

int SliderMaximum(ICanvasWindow* window)
{
    // A failed conversion, or a maximum of 1 or less, gives a slider maximum of 1.
    const auto m = platform::ToLong(GetMaxZoomFactor(window) * 100);
    return m && *m > 1 ? *m : 1;
}

// The document drawn onto the thumbnail at the navigator scale. The drawers
// work on a copy of the document whose zoom is the scale, so the document's
// own zoom never changes.
void DrawThumbnail(ICanvasWindow* window, platform::Surface& pic, double s)
{
    clsSampler* sampler = window->GetPatternSampler();
    const std::shared_ptr<clsMesh> mesh = window->GetMeshEngine();
    const std::shared_ptr<clsView> view = window->GetView();
    const OutputMode mode = window->getOutputMode();
    if (mode == OutputMode::Pattern && sampler && mesh) {
        const QImage background = sampler->getBackGroundPicture();
        if (view && view->ViewBackGround() && !background.isNull()) {
            // The whole picture, where the canvas places it.
            const CanvasRecord canvas = sampler->GetCanvas();
            const double pw = background.width();
            const double ph = background.height();
            // With CenterBackGroundImage set, a 600-wide picture on a 1000-wide canvas starts at
            // 200, drawn at 200*s on the thumbnail.
            const double ox = canvas.CenterBackGroundImage ? canvas.Width / 2 - pw / 2 : 0;
            const double oy = canvas.CenterBackGroundImage ? canvas.Height / 2 - ph / 2 : 0;
            pic.PaintPicture(background, QRectF(ox * s, oy * s, pw * s, ph * s), QRectF(background.rect()));
        }
        const std::shared_ptr<clsMesh> thumb = mesh->Clone();
        thumb->ZoomFactor = s;
        // The drawing area is the thumbnail's own size, so the clone draws at scale s.
        thumb->DrawSetArea(0, 0, pic.ScaleWidth(), pic.ScaleHeight());
        thumb->DrawUserPoints(pic, window);
        thumb->DrawSegments(pic, false);
        // The thumbnail is kept: its mesh edges take the picture's own pen.
        pic.AutoRedraw = true;
        thumb->DrawMeshTiles(pic);
        pic.AutoRedraw = false;
    }
    if (mode == OutputMode::Element && mesh) {
        // Grids and tiles, the tile edges with the picture's own pen.
        const std::shared_ptr<clsMesh> thumb = mesh->Clone();
        thumb->ZoomFactor = s;
        thumb->DrawSetArea(0, 0, pic.ScaleWidth(), pic.ScaleHeight());
        pic.AutoRedraw = true;
        thumb->DrawElementGrid(pic);
        thumb->DrawElementTiles(pic);
        pic.AutoRedraw = false;
    }
    if (mode == OutputMode::Render)
        window->DrawOutputPicture(pic);

    // The origin cross at the thumbnail's scale.
    if (const std::shared_ptr<clsRuler> ruler = window->getRuler())
        ruler->DrawOriginAtScale(pic, pic.ScaleWidth(), pic.ScaleHeight(), s);
}

}  // namespace

double GetMaxZoomFactor(ICanvasWindow* Window)
{
    const clsSampler* sampler = Window ? Window->GetPatternSampler() : nullptr;
    if (!sampler)
        return 1;
    // For a 4000 x 2000 canvas, a is 4.09575 and b is 8.1915, so the result is 4.09575. A zero
    // side gives an infinite ratio, and that ratio is dropped.
    const double a = MaxPictureSide / sampler->GetCanvasWidth();
    const double b = MaxPictureSide / sampler->GetCanvasHeight();
    const bool aOk = std::isfinite(a) && a > 0;
    const bool bOk = std::isfinite(b) && b > 0;
    if (aOk && bOk)
        return a < b ? a : b;
    return aOk ? a : (bOk ? b : 1);
}

double SetZoom(ICanvasWindow* Window, double Percent, float X, float Y)
{
    clsSampler* sampler = Window ? Window->GetPatternSampler() : nullptr;
    const std::shared_ptr<clsMesh> mesh = Window ? Window->GetMeshEngine() : nullptr;
    if (!sampler || !mesh)
        return Percent;
    // A non-finite percent changes nothing and reports the current percent.
    if (!std::isfinite(Percent))
        return mesh->ZoomFactor * 100;
    const double maximum = GetMaxZoomFactor(Window);
    // The cap comes first, then the floor. On a 4000-wide canvas, 5000 becomes 409.575, and 0.5
    // becomes 10.
    if (maximum < Percent / 100)
        Percent = maximum * 100;
    if (Percent < 1)
        Percent = 10;

    // Hidden until the view is in place, so only the final view is painted.
    platform::PictureBox* pic = Window->Area()->picPattern();
    pic->hide();
    // Kept because X and Y are picture pixels at the old zoom; dividing by it gives canvas pixels.
    const double before = sampler->ZoomFactor;
    sampler->Zoom(Window, Percent);
    mesh->Zoom(Percent);
    // The resize comes before the centring, so the scroll uses the window at its new size.
    Window->ResizeWindow();
    DrawNavigator(Window);
    // Both must be non-zero; a point with either coordinate at 0 takes the default centring.
    if (X != 0 && Y != 0) {
        if (before > 0)
            CentreOnCanvasPoint(Window, X / before, Y / before);
    } else {
        // The canvas point at half the viewport's size comes to the middle.
        const QWidget* view = Window->Area()->Container();
        // With an 800 x 600 viewport, the canvas point (400, 300) comes to the middle.
        CentreOnCanvasPoint(Window, view->width() / 2.0, view->height() / 2.0);
    }
    pic->show();
    return Percent;
}

void ZoomIn(ICanvasWindow* Window, float X, float Y)
{
    if (!Window)
        return;
    DrawNavigator(Window);
    // A slider percent of 150 asks for 250.
    SetZoom(Window, SliderPercent(Window, SliderMaximum(Window)) + 100.0, X, Y);
}

void ZoomOut(ICanvasWindow* Window, float X, float Y)
{
    if (!Window)
        return;
    DrawNavigator(Window);
    // A slider percent of 150 gives 50; a slider percent of 80 gives -20, which SetZoom turns into
    // 10.
    SetZoom(Window, SliderPercent(Window, SliderMaximum(Window)) - 100.0, X, Y);
}

void ZoomFitOnScreen(ICanvasWindow* Window)
{
    if (!Window)
        return;
    Maximise(Window);
    const clsSampler* sampler = Window->GetPatternSampler();
    if (!sampler)
        return;
    const QWidget* view = Window->Area()->Container();
    // The whole canvas fits: the tighter of the two ratios.
    const double fit = std::min(view->width() / sampler->GetCanvasWidth(), view->height() / sampler->GetCanvasHeight());
    if (std::isfinite(fit) && fit > 0) {
        const double applied = SetZoom(Window, fit * 100, 0, 0);
        ScrollToOrigin(Window);
        platform::PictureBox* pic = Window->Area()->picPattern();
        pic->move(0, 0);
        // The picture is sized from the percent SetZoom applied, so 2000 wide at 50 percent gives
        // 1000.
        pic->resize(Side(sampler->GetCanvasWidth() * applied / 100), Side(sampler->GetCanvasHeight() * applied / 100));
    }
    // Runs again after the resize, and also when no usable fit was found.
    ScrollToOrigin(Window);
}

void ZoomOriginalSize(ICanvasWindow* Window)
{
    if (!Window)
        return;
    Maximise(Window);
    // 99.9999999 percent, which keeps the zoom factor just under 1.
    SetZoom(Window, 99.9999999, 0, 0);
    ScrollToOrigin(Window);
    const clsSampler* sampler = Window->GetPatternSampler();
    if (sampler) {
        platform::PictureBox* pic = Window->Area()->picPattern();
        pic->move(0, 0);
        pic->resize(Side(sampler->GetCanvasWidth()), Side(sampler->GetCanvasHeight()));
    }
}

void SetZoomRectangleStart(float X, float Y)
{
    ZoomRectangleStartX = X;
    ZoomRectangleStartY = Y;
}

void ZoomToRectangle(ICanvasWindow* Window, float X, float Y)
{
    const float sx = ZoomRectangleStartX;
    const float sy = ZoomRectangleStartY;
    // The start corner comes from the last SetZoomRectangleStart call.
    if (!Window || X == sx || Y == sy)
        return;
    const double z = ZoomOf(Window);
    if (!(z > 0) || !std::isfinite(z))
        return;
    const double dx = std::abs(double(sx) - X);
    const double dy = std::abs(double(sy) - Y);
    platform::PictureBox* pic = Window->Area()->picPattern();
    // The factor comes from the side that is larger relative to the other. For a 1000 x 800
    // picture at z 1 and a 200 x 100 drag, dx is larger, so f is 1000 / 200 = 5.
    double f = dx < dy ? pic->height() / dy * z : pic->width() / dx * z;
    f = std::min(f, GetMaxZoomFactor(Window));
    // Tiny non-zero coordinates: centred on the canvas origin, so at 0, 0.
    const double applied = SetZoom(Window, f * 100, 0.000001f, 0.000001f);

    pic->hide();
    // The rectangle's top-left goes from old picture pixels to canvas pixels, then to new picture
    // pixels. An x of 300 at z 1 with 500 percent applied scrolls to 1500.
    SetScroll(Window->Area()->HScroll(), std::min(sx, X) / z * applied / 100);
    SetScroll(Window->Area()->VScroll(), std::min(sy, Y) / z * applied / 100);
    pic->show();
}

void CenterViewOnCanvasPoint(ICanvasWindow* Window, float X, float Y)
{
    if (!Window)
        return;
    const double z = ZoomOf(Window);
    if (z > 0 && std::isfinite(z))
        CentreOnCanvasPoint(Window, X / z, Y / z);
    // The window is refreshed even when the zoom was unusable.
    Window->RefreshWindow(true);
}

void ScrollToNavigatorPoint(ICanvasWindow* Window, float X, float Y)
{
    if (Window)
        CentreOnCanvasPoint(Window, X / NavigatorScale, Y / NavigatorScale);
}

void GetNavigatorViewRectangle(ICanvasWindow* Window, double& X1, double& Y1, double& X2, double& Y2)
{
    if (!Window)
        return;
    const double z = ZoomOf(Window);
    // On a bail-out the outputs keep the caller's values; DrawNavigatorViewRectangle passes zeros.
    if (!(z > 0) || !std::isfinite(z))
        return;
    const double s = NavigatorScale;
    const QWidget* pic = Window->Area()->picPattern();
    const QWidget* view = Window->Area()->Container();
    // The picture's offset in the container, taken as positive. At x -600, z 2 and s 0.25, X1 is
    // 75.
    const double left = std::abs(pic->x());
    const double top = std::abs(pic->y());
    X1 = left * s / z;
    Y1 = top * s / z;
    X2 = (left + view->width()) * s / z;
    Y2 = (top + view->height()) * s / z;
}

void DrawNavigator(ICanvasWindow* Window)
{
    frmNavigator* nav = Window ? Navigator() : nullptr;
    clsSampler* sampler = Window ? Window->GetPatternSampler() : nullptr;
    const std::shared_ptr<clsMesh> mesh = Window ? Window->GetMeshEngine() : nullptr;
    if (!nav || !sampler || !mesh)
        return;

    const int maximum = SliderMaximum(Window);
    // The maximum is set first, so the new value is not held to the old maximum.
    nav->SliderZoom->setMaximum(maximum);
    nav->SliderZoom->setValue(SliderPercent(Window, maximum));
    nav->txtZoomValue->setText(platform::DecimalText(mesh->ZoomFactor * 100, 2) + QStringLiteral(" %"));

    // The canvas's longer side fills the room along the same direction.
    const double roomHeight = nav->height() - 100;
    const double roomWidth = nav->width() - 100;
    const double cw = sampler->GetCanvasWidth();
    const double ch = sampler->GetCanvasHeight();
    // A square canvas uses the height. With a 400 x 500 navigator and a 1000 x 2000 canvas, the
    // room is 300 x 400 and s is 400 / 2000 = 0.2.
    double s = ch >= cw ? roomHeight / ch : roomWidth / cw;
    // A zero scale, or one that cannot be converted, becomes 1.
    if (s == 0 || !platform::ToLong(s))
        s = 1;
    NavigatorScale = s;

    platform::PictureBox* pic = nav->picNavigator;
    pic->Surface().BackColor = Window->Area()->picPattern()->Surface().BackColor;
    const int ph = Side(ch * s);
    const int pw = Side(cw * s);
    // Centred across; vertically it is centred, then raised by frmNavigator::Pixels(500).
    const double top = nav->height() / 2.0 - ph / 2.0 - frmNavigator::Pixels(500);
    const double left = nav->width() / 2.0 - pw / 2.0;
    pic->setGeometry(int(platform::RoundHalfEven(left)), int(platform::RoundHalfEven(top)), pw, ph);
    pic->Surface().Cls();
    DrawThumbnail(Window, pic->Surface(), s);
    // The thumbnail is stored so rectangle redraws can restore it without drawing the document
    // again.
    nav->Thumbnail = pic->Surface().Store();
    // DrawNavigatorViewRectangle draws only for the window recorded here.
    nav->Shown = Window;
    DrawNavigatorViewRectangle(Window);
}

void DrawNavigatorViewRectangle(ICanvasWindow* Window)
{
    frmNavigator* nav = Window ? Navigator() : nullptr;
    if (!nav || nav->Shown != Window)
        return;
    platform::Surface& pic = nav->picNavigator->Surface();
    // The thumbnail again, without the previous rectangle.
    pic.PaintPicture(nav->Thumbnail, QRectF(pic.VisibleRect()), QRectF(nav->Thumbnail.rect()));
    pic.DrawStyle = platform::LineStyle::Solid;
    pic.ForeColor = 255;  // red
    pic.DrawWidth = 2;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GetNavigatorViewRectangle(Window, x1, y1, x2, y2);
    // The outline is drawn one pixel inside the view rectangle on each side.
    pic.RectangleOutline(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
}

void DragNavigatorViewRectangle(ICanvasWindow* Window, float X, float Y)
{
    frmNavigator* nav = Window ? Navigator() : nullptr;
    const double z = Window ? ZoomOf(Window) : 0;
    if (!nav || !(z > 0) || !std::isfinite(z))
        return;
    const QWidget* view = Window->Area()->Container();
    const double s = NavigatorScale;
    // Half the viewport in navigator pixels: an 800-wide view at s 0.2 and z 2 gives 40.
    const double hw = view->width() * s / z / 2;
    const double hh = view->height() * s / z / 2;
    platform::Surface& pic = nav->picNavigator->Surface();
    pic.PaintPicture(nav->Thumbnail, QRectF(pic.VisibleRect()), QRectF(nav->Thumbnail.rect()));
    pic.RectangleOutline(X - hw, Y - hh, X + hw, Y + hh);
}

}  // namespace modNavigator
