// The redraw of a document window, in its fixed order.
#include "RedrawSteps.h"
#include "ToolModes.h"
#include "frmPattern.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "platform/Clock.h"
#include "platform/PictureBox.h"
#include "render/clsDirectX.h"
#include "view/clsView.h"

#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

// Fills the picture's whole area, from its origin to its width and height, with the background
// colour; the surface's ForeColor stays set to that colour afterwards.
void frmPattern::ClearScreen()
{
    platform::Surface& canvas = CanvasSurface();
    canvas.ForeColor = canvas.BackColor;
    canvas.Rect(0, 0, CanvasPicture()->width(), CanvasPicture()->height(), true);
}

// Holds nest by counting; a null window is accepted here and ignored again on destruction.
frmPattern::RedrawHold::RedrawHold(frmPattern* w) : Window(w)
{
    if (w)
        ++w->RedrawHolds;
}

frmPattern::RedrawHold::~RedrawHold()
{
    // Only the release of the outermost hold goes on: with two holds, the first destructor takes
    // the count from 2 to 1 and returns.
    if (!Window || --Window->RedrawHolds > 0)
        return;
    // The recorded request is taken and cleared before the unloaded check, so it is never left
    // behind for a later hold.
    const std::optional<bool> asked = std::exchange(Window->HeldRedraw, std::nullopt);
    if (Window->Unloaded)
        return;
    // A recorded request is replayed with its own flag; without one, a full redraw is still forced
    // when the store went stale or the visible rectangle differs from the one the last full redraw
    // saw.
    if (asked)
        Window->RefreshWindow(*asked);
    else if (Window->StoreStale || Window->CanvasSurface().VisibleRect() != Window->DrawnVisible)
        Window->RefreshWindow(true);
}

// While a hold is active, the call is recorded instead of drawn. The flags are ORed: held calls
// with false, true, false leave true, so one request for an immediate redraw wins.
bool frmPattern::HoldsRedraw(bool RefreshNow)
{
    if (RedrawHolds <= 0)
        return false;
    HeldRedraw = HeldRedraw.value_or(false) || RefreshNow;
    return true;
}

void frmPattern::RefreshWindow(bool RefreshNow)
{
    // A call made while a redraw runs is dropped, not recorded, so a step that asks for a refresh
    // cannot recurse into this method.
    if (RefreshBusy || HoldsRedraw(RefreshNow))
        return;
    RefreshBusy = true;
    // Clears the busy flag on every way out of the method, an exception from a step included.
    struct Done {
        bool& Busy;
        ~Done() { Busy = false; }
    } done{RefreshBusy};
    // Held for the whole redraw, whatever the steps do to the window.
    const std::shared_ptr<RedrawSteps> steps = Steps;
    const std::shared_ptr<clsView> view = View;
    // A view option reads as false when there is no view.
    const auto on = [&view](bool (clsView::*get)() const) { return view && ((*view).*get)(); };

    steps->DrawNavigatorViewRectangle(*this);
    BuildWindowName();

    const std::int32_t now = platform::TickCount();
    // The difference is taken in 64 bits so it cannot overflow; when it falls outside the 32-bit
    // range, as after the tick counter wraps, the redraw is never thinned.
    const long long elapsed = (long long)now - LastRefreshTick;
    const bool comparable =
        elapsed >= std::numeric_limits<std::int32_t>::min() && elapsed <= std::numeric_limits<std::int32_t>::max();
    // Thinned means only the overlays below are drawn: the call did not ask for an immediate
    // redraw, a full one has been done, and at most DisplayUpdateSpeed ms have passed. With 50 and
    // 30 ms elapsed it is thinned.
    const bool thinned = !RefreshNow && FullRedrawDone && comparable && elapsed <= modSettings::DisplayUpdateSpeed;

    if (!thinned) {
        // The picture's offset inside its container, made positive, starts the drawn area: a
        // picture at (-200, -50) in an 800 by 600 container gives 200, 50 to 1000, 650.
        const double x1 = std::abs(CanvasPicture()->x());
        const double y1 = std::abs(CanvasPicture()->y());
        steps->DrawSetArea(*this, x1, y1, x1 + GetContainer()->width(), y1 + GetContainer()->height());

        const bool rulers = on(&clsView::ViewRulers);
        if (OutputMode == OutputMode::Render) {
            if (RenderEngine)
                steps->RenderRefresh(*this);
            if (rulers)
                steps->DrawRuler(*this);
            if (RenderEngine)
                steps->DrawElementGizmo(*this, on(&clsView::ViewObjectGizmo));
        } else if (OutputMode == OutputMode::Pattern) {
            const bool points = on(&clsView::ViewPoints);
            const bool numbers = on(&clsView::ViewPointNumbers);
            const bool gizmo = on(&clsView::ViewObjectGizmo);
            // With a background, the screen is cleared first only on an immediate redraw;
            // otherwise the background is drawn over what is there.
            if (on(&clsView::ViewBackGround)) {
                if (RefreshNow)
                    steps->ClearScreen(*this);
                steps->DrawBackGround(*this);
            } else {
                steps->ClearScreen(*this);
            }
            if (rulers)
                steps->DrawRuler(*this);
            // Each step draws over those before it, so this order decides what stays on top.
            steps->DrawMeshTiles(*this);
            steps->DrawMeshPoints(*this, points, numbers);
            steps->DrawSegments(*this, false);
            steps->DrawSegmentPoints(*this, points, numbers, true);
            steps->DrawMeshGizmo(*this, gizmo);
            steps->DrawSegmentGizmo(*this, gizmo);
            steps->DrawSymmetryLine(*this);
            steps->DrawUserPoints(*this);
            steps->DrawInfoText(*this);
        } else if (OutputMode == OutputMode::Element) {
            // Element mode always clears, and renders the engine output behind the elements only
            // when there is an engine and the background option is on.
            steps->ClearScreen(*this);
            if (RenderEngine && on(&clsView::ViewBackGround))
                steps->RenderRefresh(*this);
            if (rulers)
                steps->DrawRuler(*this);
            steps->RefreshElements(*this);
        }
        // Taken after the steps, so the interval counts from the end of the last full redraw;
        // DrawnVisible is what RedrawHold compares on release.
        LastRefreshTick = platform::TickCount();
        FullRedrawDone = true;
        StoreStale = false;
        DrawnVisible = CanvasSurface().VisibleRect();
    } else if (StoreStale && !RepaintTimer->isActive()) {
        // The renewed store waits for the full redraw the interval allows.
        const long long wait = (long long)modSettings::DisplayUpdateSpeed - elapsed + 1;
        // With a speed of 50 and 30 ms elapsed the wait is 21 ms, one past the interval's end; it
        // is not restarted while one is already running.
        RepaintTimer->start(int(std::clamp(wait, 1LL, 60000LL)));
    }

    // Guides, origin and pivot marks are drawn on every call, thinned or not.
    steps->DrawGuides(*this);
    if (on(&clsView::ViewRulers))
        steps->DrawOrigin(*this);
    // Pivots are divided by the mesh zoom: with zoom 2, (300, 120) is marked at (150, 60). With no
    // mesh engine the zoom is 0, the quotient is not finite and no mark is drawn.
    const double zoom = MeshEngine ? MeshEngine->ZoomFactor : 0;
    const auto mark = [&](double x, double y) {
        const double cx = x / zoom;
        const double cy = y / zoom;
        if (std::isfinite(cx) && std::isfinite(cy))
            steps->DrawMassCenter(*this, cx, cy);
    };
    if (modUI::PointRotateToolActive && Tool.RotatePivotFixed)
        mark(Tool.RotatePivotX, Tool.RotatePivotY);
    if (modUI::PointScaleToolActive && Tool.ScalePivotFixed)
        mark(Tool.ScalePivotX, Tool.ScalePivotY);
}

// The navigator's thumbnail of a render window.
void frmPattern::DrawOutputPicture(platform::Surface& Target) const
{
    // The copied pointer keeps the engine alive through the draw; without an engine nothing is
    // drawn.
    if (const std::shared_ptr<clsDirectX> engine = RenderEngine)
        engine->DrawCurrentOutputPicture(Target);
}
