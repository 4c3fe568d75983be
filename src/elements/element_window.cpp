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

// The whole pixels that bring a layout edge at `from` to the margin, when
// the edge lies before the canvas's first pixel.
double Step(float from)
{
    if (!(from < 1))
        return 0;
    const double d = std::ceil(clsMesh::ElementLayoutMargin - double(from));
    return std::isfinite(d) ? d : 0;
}

void Move(Quad& q, double dx, double dy)
{
    for (std::size_t k = 1; k <= 4; ++k) {
        q[k].X += dx;
        q[k].Y += dy;
    }
}

void Move(QList<JointTile>& joints, double dx, double dy)
{
    for (qsizetype k = 1; k < joints.size(); ++k)
        Move(joints[k].Points, dx, dy);
}

}  // namespace

bool clsMesh::ElementLayoutPlace()
{
    float x0 = 0;
    float y0 = 0;
    float width = -1;
    float height = -1;
    ElementOutputSize(x0, y0, width, height, false);
    if (width < 0)
        return false;  // nothing to place
    const double dx = Step(x0);
    const double dy = Step(y0);
    if (dx == 0 && dy == 0)
        return false;
    const std::int32_t n = recs::Bound(Elements, ElementCount);
    for (std::int32_t i = 1; i <= n; ++i) {
        Element& e = Elements[i];
        for (std::int32_t c = 1; c <= e.Tiles.UpperX(); ++c)
            for (std::int32_t r = 1; r <= e.Tiles.UpperY(); ++r)
                Move(e.Tiles.Ptr(c, r)->Points, dx, dy);
        Move(e.JointsLeft, dx, dy);
        Move(e.JointsRight, dx, dy);
        Move(e.JointsTop, dx, dy);
        Move(e.JointsBottom, dx, dy);
    }
    ElementGridInitializeAll();
    const std::int32_t texts = recs::Bound(InfoTexts, InfoTextCount);
    for (std::int32_t i = 1; i <= texts; ++i)
        Move(InfoTexts[i].Points, dx, dy);
    return true;
}

bool clsMesh::ElementLayoutCover(IPatternWindow* Target, bool Opening)
{
    if (!Target || Target->getOutputMode() != OutputMode::Element)
        return false;
    clsSampler* sampler = Target->GetPatternSampler();
    if (!sampler)
        return false;
    const bool moved = ElementLayoutPlace();
    float x0 = 0;
    float y0 = 0;
    float width = 0;
    float height = 0;
    ElementOutputSize(x0, y0, width, height, true);
    // The layout's far edges as it holds them: rebuilt from the bordered
    // size they can come out a float step beyond.
    float right = 0;
    float bottom = 0;
    ElementOutputFarEdges(right, bottom);
    CanvasRecord canvas = sampler->GetCanvas();
    // On opening, a side that holds the layout, its far edge included, is
    // kept as saved.
    const bool wider = std::isfinite(width) && width > canvas.Width && !(Opening && right <= canvas.Width);
    const bool higher = std::isfinite(height) && height > canvas.Height && !(Opening && bottom <= canvas.Height);
    if (wider)
        canvas.Width = width;
    if (higher)
        canvas.Height = height;
    if (wider || higher) {
        sampler->SetCanvas(canvas);
        sampler->SizeZoomedPicture(Target);
    }
    return moved || wider || higher;
}

void clsMesh::RefreshElements(IPatternWindow* Target, bool CreateNewWindow, bool Selection)
{
    if (ElementCount < 1)
        return;
    QPointer<frmPattern> w;
    bool moved = false;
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
        // The window's copy starts inside its canvas; a moved copy is drawn
        // by the window itself.
        moved = copy->ElementLayoutPlace();

        float x0 = 0;
        float y0 = 0;
        float width = 0;
        float height = 0;
        copy->ElementOutputSize(x0, y0, width, height, true);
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
    if (!w || moved)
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
