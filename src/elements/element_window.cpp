// The element window that a build opens: a new "ElementOutput" document
// window with copies of the calling canvas and document, its canvas sized
// to the layout with its border.
#include "model/DrawingServices.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "shell/clsHistory.h"
#include "shell/frmPattern.h"
#include "shell/modGlobal.h"

#include <QPointer>
#include <cmath>

namespace {

// A canvas side of the layout: at least one pixel.
float CanvasSide(float v)
{
    return std::isfinite(v) && v >= 1 ? v : 1.0f;
}

}  // namespace

void clsMesh::RefreshElements(IPatternWindow* Target, bool CreateNewWindow, bool Selection)
{
    if (ElementCount < 1 || !CreateNewWindow)
        return;
    // The calling window's canvas, read before the new window takes the focus.
    const clsSampler* from = Target ? Target->GetPatternSampler() : nullptr;
    std::shared_ptr<clsSampler> sampler = from ? from->Clone() : std::make_shared<clsSampler>();
    const double resolution = from ? from->getCanvasResolution() * modDrawing::GetScreenDPI() : 72.0;

    const QPointer<frmPattern> w(dynamic_cast<frmPattern*>(modGlobal::CreatePatternWindow(OutputMode::Element, false)));
    if (!w)
        return;
    const frmPattern::RedrawHold hold(w);
    w->SetPatternSampler(sampler);
    const std::shared_ptr<clsMesh> copy = Clone();
    w->SetMeshEngine(copy);

    float x0 = 0;
    float y0 = 0;
    float width = 0;
    float height = 0;
    ElementOutputSize(x0, y0, width, height, true);
    width = CanvasSide(width);
    height = CanvasSide(height);
    // Sizes the canvas picture too.
    sampler->Initialize(w, width, height, QString(), false, false, resolution);
    copy->Initialize();
    DrawSetArea(0, 0, width, height);
    w->SetChanged(true);
    w->ApplyCanvas();
    w->BuildWindowName();
    // Undoing back to the window's start shows the layout, not an empty
    // document.
    if (const auto history = w->getHistoryEngine())
        history->ReplaceFirstStep(w);
}
