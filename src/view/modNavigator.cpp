#include "modNavigator.h"

#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "platform/Numeric.h"
#include "platform/PictureBox.h"
#include "shell/frmPattern.h"

#include <QMdiSubWindow>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace modNavigator {
namespace {

constexpr double MaxCanvasSide = 16383;

void Maximise(frmPattern* window)
{
    if (QMdiSubWindow* sub = window->SubWindow())
        sub->showMaximized();
    else
        window->showMaximized();
}

int Side(double v)
{
    return std::isfinite(v) ? int(std::clamp(platform::RoundHalfEven(v), 0.0, MaxCanvasSide)) : 0;
}

void ScrollToOrigin(frmPattern* window)
{
    window->GetHScroll()->setValue(0);
    window->GetVScroll()->setValue(0);
}

}  // namespace

void SetZoom(frmPattern* Window, double Percent, float X, float Y)
{
    if (!Window)
        return;
    clsSampler* sampler = Window->GetPatternSampler();
    const std::shared_ptr<clsMesh> mesh = Window->GetMeshEngine();
    if (!sampler || !mesh || !std::isfinite(Percent))
        return;
    const double side = std::max(sampler->GetCanvasWidth(), sampler->GetCanvasHeight());
    if (side > 0)
        Percent = std::min(Percent, MaxCanvasSide / side * 100);
    if (Percent < 1)
        Percent = 10;
    const double oldZoom = mesh->ZoomFactor;
    QWidget* view = Window->GetContainer();
    const double cx = (X != 0 && Y != 0) ? X : Window->GetHScroll()->value() + view->width() / 2.0;
    const double cy = (X != 0 && Y != 0) ? Y : Window->GetVScroll()->value() + view->height() / 2.0;

    sampler->Zoom(Window, Percent);
    mesh->ZoomFactor = Percent / 100;
    DrawNavigator(Window);

    Window->ResizeWindow();
    if (oldZoom > 0) {
        const double ratio = mesh->ZoomFactor / oldZoom;
        const double left = cx * ratio - view->width() / 2.0;
        const double top = cy * ratio - view->height() / 2.0;
        if (std::isfinite(left) && std::isfinite(top)) {
            QScrollBar* h = Window->GetHScroll();
            QScrollBar* v = Window->GetVScroll();
            h->setValue(int(std::clamp(left, double(h->minimum()), double(h->maximum()))));
            v->setValue(int(std::clamp(top, double(v->minimum()), double(v->maximum()))));
        }
    }
}

void ZoomFitOnScreen(frmPattern* Window)
{
    if (!Window)
        return;
    Maximise(Window);
    const clsSampler* sampler = Window->GetPatternSampler();
    const QWidget* view = Window->GetContainer();
    if (sampler && sampler->GetCanvasWidth() > 0 && sampler->GetCanvasHeight() > 0) {
        const double fit = std::min(view->width() / sampler->GetCanvasWidth(),
                                    view->height() / sampler->GetCanvasHeight());
        SetZoom(Window, fit * 100, 0, 0);
    }
    ScrollToOrigin(Window);
}

void ZoomOriginalSize(frmPattern* Window)
{
    if (!Window)
        return;
    Maximise(Window);
    SetZoom(Window, 99.9999999, 0, 0);
    ScrollToOrigin(Window);
    const clsSampler* sampler = Window->GetPatternSampler();
    platform::PictureBox* pic = Window->CanvasPicture();
    if (sampler && pic) {
        pic->move(0, 0);
        pic->resize(Side(sampler->GetCanvasWidth()), Side(sampler->GetCanvasHeight()));
    }
}

void ZoomIn(frmPattern* Window, float X, float Y) {}
void ZoomOut(frmPattern* Window, float X, float Y) {}
void DrawNavigator(frmPattern* Window) {}
void DrawNavigatorViewRectangle(frmPattern* Window) {}
// Zooming by the mouse is still to come.
void CenterViewOnCanvasPoint(frmPattern* Window, float X, float Y) {}
void SetZoomRectangleStart(float X, float Y) {}
void ZoomToRectangle(frmPattern* Window, float X, float Y) {}

}  // namespace modNavigator
