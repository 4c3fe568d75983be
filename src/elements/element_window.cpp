// The element window: a build opens a new "ElementOutput" document window
// with copies of the calling canvas and document, its canvas sized to the
// layout with its border; every redraw of such a window draws the layout.
#include "model/DrawingServices.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "shell/clsHistory.h"
#include "shell/frmPattern.h"
#include "shell/modGlobal.h"
#include "view/clsView.h"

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
    if (ElementCount < 1)
        return;
    QPointer<frmPattern> w;
    if (CreateNewWindow) {
        // The calling window's canvas, read before the new window takes the focus.
        const clsSampler* from = Target ? Target->GetPatternSampler() : nullptr;
        std::shared_ptr<clsSampler> sampler = from ? from->Clone() : std::make_shared<clsSampler>();
        const double resolution = from ? from->getCanvasResolution() * modDrawing::GetScreenDPI() : 72.0;

        w = dynamic_cast<frmPattern*>(modGlobal::CreatePatternWindow(OutputMode::Element, false));
        if (!w)
            return;
        // The window draws its own copy once, when it is set up; the first
        // picture is then drawn over that, from this document.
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
    } else {
        w = dynamic_cast<frmPattern*>(Target);
    }
    if (!w)
        return;

    // No events run here: the layout is drawn in one go.
    platform::Surface& picture = w->CanvasSurface();
    const std::shared_ptr<clsView> view = w->GetView();
    DrawElementGrid(picture);
    DrawElementTiles(picture);
    DrawElementPoints(picture, view && view->ViewPoints());
    DrawJointTiles(picture);
    DrawJointPoints(picture, view && view->ViewPoints());
    DrawElementGizmo(picture, view && view->ViewObjectGizmo(), 1.0, 0.0, 0.0);
    DrawInfoText(picture);
}
