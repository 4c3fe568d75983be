/*
 * Builds and runs the document window. The constructor sets up the canvas controls, then the
 * menus, then the sizes; modGlobal::CreatePatternWindow then gives a new window its ruler, view,
 * selection, history, sampler and mesh engines and shows it in the frame or on its own. On
 * activation and focus the window becomes the active document, and the caption, File Properties,
 * object list and materials window follow it, with repeated list refreshes merged into one queued
 * call. Canvas mouse events reach the tool handlers through the window's event filter, and a
 * change of the visible part queues one full redraw. Closing asks QueryClose; Unload then lets the
 * render and sampler engines go, only once.
 */
#include "frmPattern.h"

#include "RedrawSteps.h"
#include "Toolbar.h"
#include "ToolModes.h"
#include "clsHistory.h"
#include "frmHistory.h"
#include "frmmain.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "ToolWindowControls.h"
#include "modView.h"
#include "platform/Colour.h"
#include "platform/NumberText.h"
#include "platform/Numeric.h"
#include "platform/PictureBox.h"
#include "render/clsDirectX.h"
#include "render/frmMaterial.h"
#include "select/clsSelection.h"
#include "view/CanvasArea.h"
#include "view/CanvasProperties.h"
#include "view/RulerInput.h"
#include "view/clsRuler.h"
#include "view/clsView.h"
#include "view/modNavigator.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace {

// The zoom in percent as the caption shows it: two decimals at most, halves
// to even, no trailing zeros, in the user's locale.
QString ZoomText(double zoom)
{
    const QString text = platform::DecimalText(zoom * 100, 2);
    // If the text comes back empty, the caption shows "0" rather than leaving " @ %" with no
    // number.
    return text.isEmpty() ? QStringLiteral("0") : text;
}

QString OutputWord(const OutputMode& mode)
{
    // Any mode value the switch does not name, Unknown included, reaches the "N/A" below.
    switch (mode.Value()) {
    case OutputMode::Pattern: return QStringLiteral("Mesh & Segments");
    case OutputMode::Element: return QStringLiteral("Elements");
    case OutputMode::Render: return QStringLiteral("Render Preview");
    case OutputMode::Unknown: break;
    }
    return QStringLiteral("N/A");
}

// What the toolbar buttons that act on a document window do.
void RegisterToolbarActions()
{
    using W = frmPattern;
    // Wraps a command so that it runs on the document window that is active at click time, not at
    // registration; with no active document window the click does nothing.
    const auto onWindow = [](std::function<void(W*)> run) {
        return [run] {
            if (W* w = W::ActiveDocumentWindow())
                run(w);
        };
    };
    // Wraps a mode toggle so that a click reported while modUI::UpdatingToolControls is set does
    // not toggle the mode.
    const auto mode = [](void (*toggle)()) {
        return [toggle] {
            if (!modUI::UpdatingToolControls)
                toggle();
        };
    };
    const std::vector<std::pair<const char*, std::function<void()>>> actions = {
        {"Save", onWindow([](W* w) { w->Save(false); })},
        {"Undo", onWindow([](W* w) { w->HistoryStateBack(); })},
        {"Redo", onWindow([](W* w) { w->HistoryStateForward(); })},
        {"MouseSelect", mode(&modUI::ToggleMouseSelect)},
        {"SelectWholeObject", onWindow([](W* w) {
             // Whole-object selection needs the window's selection engine; a window without one
             // ignores the button.
             if (const auto s = w->GetSelectionEngine())
                 s->SelectWholeObject(w);
         })},
        {"ZoomFitOnScreen", onWindow([](W* w) { modNavigator::ZoomFitOnScreen(w); })},
        {"ZoomSelect", mode(&modUI::ToggleZoomSelect)},
        {"ZoomIn", onWindow([](W* w) { modNavigator::ZoomIn(w, 0, 0); })},
        {"ZoomOut", onWindow([](W* w) { modNavigator::ZoomOut(w, 0, 0); })},
        {"ZoomFitOriginalSize", onWindow([](W* w) { modNavigator::ZoomOriginalSize(w); })},
        {"SegmentPaint", mode(&modUI::ToggleSegmentPaint)},
        {"SegmentPolygon", mode(&modUI::ToggleSegmentPolygon)},
        {"SegmentLine", mode(&modUI::ToggleSegmentLine)},
        {"SegmentCircle", mode(&modUI::ToggleSegmentCircle)},
        {"Symmetry", mode(&modUI::ToggleSymmetry)},
        {"PointMove", mode(&modUI::TogglePointMove)},
        {"PointRotate", mode(&modUI::TogglePointRotate)},
        {"PointScale", mode(&modUI::TogglePointScale)},
        {"FlipHorizontal", onWindow([](W* w) { w->FlipHorizontal(); })},
        {"FlipVertical", onWindow([](W* w) { w->FlipVertical(); })},
        {"Rotate90CW", onWindow([](W* w) { w->RotateObject(90.0); })},
        {"Smooth", onWindow([](W* w) { w->SmoothObjects(); })},
        {"Relax", onWindow([](W* w) { w->RelaxObjects(); })},
        {"Clone", onWindow([](W* w) { w->CloneObject(); })},
        {"SegmentDivide", onWindow([](W* w) { w->DivideObject(); })},
        {"SegmentWeld", mode(&modUI::ToggleSegmentWeld)},
        {"ReorderPoints", onWindow([](W* w) { w->ReorderObjectPoints(); })},
        {"SegmentReorder", mode(&modUI::ToggleSegmentReorder)},
    };
    // Each key is registered under its Latin-1 name. This runs again for every window that
    // CreatePatternWindow makes.
    for (const auto& [key, run] : actions)
        modUI::SetToolbarAction(QString::fromLatin1(key), run);
}

}  // namespace

// Steps is never null from construction on; SetRedrawSteps keeps it that way.
frmPattern::frmPattern(QWidget* parent) : QWidget(parent), Steps(std::make_shared<RedrawSteps>())
{
    setObjectName(QStringLiteral("frmPattern"));
    setWindowTitle(QStringLiteral("Pattern Window"));
    setFocusPolicy(Qt::StrongFocus);
    RepaintTimer = new QTimer(this);
    RepaintTimer->setSingleShot(true);
    // The single-shot timer redraws only if the back store is still stale when it fires.
    connect(RepaintTimer, &QTimer::timeout, this, [this] {
        if (StoreStale)
            RefreshWindow(true);
    });
    BuildControls();
    BuildMenus();
    // Initialize sizes the canvas picture from the viewport of the canvas area, so it must come
    // after BuildControls.
    Initialize();
    // The caption holds the changed mark, the zoom and the file's name.
    connect(this, &QWidget::windowTitleChanged, this, [this] { ShowFileProperties(); });
}

frmPattern::~frmPattern()
{
    // The filter and the connections are removed before the child controls are destroyed, so no
    // canvas event or ViewChanged signal reaches a window already part-way through destruction.
    // Unload returns at once if closeEvent already ran it.
    CanvasPicture()->removeEventFilter(this);
    CanvasControls->disconnect(this);
    Unload();
}

frmPattern* frmPattern::ActiveDocumentWindow()
{
    // Yields nullptr when there is no active document window or it is not a frmPattern.
    return dynamic_cast<frmPattern*>(modGlobal::ActiveDocumentWindow());
}

ICanvasWindow* ICanvasWindow::Active() { return frmPattern::ActiveDocumentWindow(); }

void frmPattern::BuildControls()
{
    // The window is passed both as the Qt parent and as the window the area serves.
    CanvasControls = new CanvasArea(this, this);
    connect(CanvasControls, &CanvasArea::ViewChanged, this, [this] { ScheduleRepaint(); });
    CanvasPicture()->installEventFilter(this);
    // As with the toolbar's mode buttons, a click during a tool-control update is ignored.
    connect(GetRulerOptions(), &QToolButton::clicked, this, [] {
        if (!modUI::UpdatingToolControls)
            modUI::ToggleRulerOptions();
    });

    // No control takes the keyboard focus: the window sees every key.
    for (QWidget* w : findChildren<QWidget*>())
        w->setFocusPolicy(Qt::NoFocus);
    // Its filter on the canvas comes after the window's, so it sees the
    // mouse first.
    modRulerInput::Attach(this);
}

void frmPattern::Initialize()
{
    // Order: picture to the viewport's size, layout of the controls, then the window's own size.
    // The final resize triggers resizeEvent, which lays the controls out again.
    CanvasPicture()->resize(GetContainer()->size());
    ResizeWindow();
    resize(800, 600);
}

void frmPattern::ResizeWindow()
{
    // The canvas area always covers the whole window.
    CanvasControls->setGeometry(rect());
    CanvasControls->LayOut();
}

void frmPattern::ApplyCanvas()
{
    // The local copy keeps the sampler alive for the call, even if the window's pointer is
    // replaced meanwhile.
    if (const std::shared_ptr<clsSampler> sampler = PatternSampler)
        sampler->SizeZoomedPicture(this);
    // The redraw places the strip on an axis; without one it stays hidden.
    if (!MeshEngine || MeshEngine->GetSymmetry().X == 0)
        HideSymmetryLine();
    // Layout and navigator come before the full redraw, so the redraw sees the new scroll range.
    ResizeWindow();
    modNavigator::DrawNavigator(this);
    RefreshWindow(true);
}

QMdiSubWindow* frmPattern::SubWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

QWidget* frmPattern::OuterWindow() const
{
    if (QMdiSubWindow* sub = SubWindow())
        return sub;
    // Out of the frame, the window is its own outer window; the const_cast only fits the const
    // signature.
    return const_cast<frmPattern*>(this);
}

void frmPattern::SetRedrawSteps(std::shared_ptr<RedrawSteps> Value)
{
    // A null value installs a fresh RedrawSteps, so callers never need to check Steps.
    Steps = Value ? std::move(Value) : std::make_shared<RedrawSteps>();
}

// ---- Caption -----------------------------------------------------------------

QString frmPattern::BuildFileNameDisplay() const
{
    if (FileName.isEmpty())
        return QStringLiteral("Untitled");
    // Either separator ends the folder part, and lastIndexOf gives -1 when there is none. Example:
    // "C:\\work/a.b.pat" gives slash at the '/', the name "a.b.pat", and the dot before "pat", so
    // the result is "a.b".
    const qsizetype slash = std::max(FileName.lastIndexOf(QLatin1Char('\\')), FileName.lastIndexOf(QLatin1Char('/')));
    const QString name = FileName.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A name without a dot is shown whole.
    return dot < 0 ? name : name.left(dot);
}

void frmPattern::BuildWindowName()
{
    // Without a mesh engine the zoom is 0 and the caption shows "0%". Example: file "shirt.pat",
    // changed, Pattern mode, zoom 1.5 gives "shirt* - Mesh & Segments @ 150%".
    const double zoom = MeshEngine ? MeshEngine->ZoomFactor : 0;
    setWindowTitle(BuildFileNameDisplay() + (Changed ? QStringLiteral("*") : QString()) +
                   QStringLiteral(" - ") + OutputWord(OutputMode) + QStringLiteral(" @ ") + ZoomText(zoom) +
                   QStringLiteral("%"));
}

void frmPattern::SetChanged(bool Value)
{
    Changed = Value;
    BuildWindowName();
    // Clearing the mark refreshes only the caption; setting it also queues the document lists.
    if (Value)
        RefreshDocumentListsLater();
}

void frmPattern::SetOutputMode(const ::OutputMode& Value)
{
    OutputMode = Value;
    // The caption is not rebuilt here: its mode word changes at the next BuildWindowName.
    modUI::UpdatePatternMenus(this);
    modUI::UpdateToolbarButtons(this);
}

// ---- Activation, focus, keys and the canvas's events --------------------------

void frmPattern::Activated()
{
    // Becoming the active document window must come first, since RefreshDocumentLists does nothing
    // for a window that is not the active one.
    modGlobal::SetActiveDocumentWindow(this);
    modUI::UpdatePatternMenus(this);
    modUI::UpdateToolbarButtons(this);
    RefreshDocumentLists();
    modNavigator::DrawNavigator(this);
    // The history list is shared by all windows, so activation refills it from this window's
    // history.
    if (HistoryEngine)
        HistoryEngine->BuildHistoryList();
    if (Ruler) {
        // Guides are deselected, then the guide list is reloaded from this window's ruler.
        Ruler->DelselectGuides(this);
        Ruler->LoadGuideList(this);
    }
    modWindowState::SetTopMostWindow(this, true);
    RefreshWindow(true);
}

void frmPattern::RefreshDocumentLists()
{
    // Windows in the background and unloaded windows leave the shared lists alone.
    if (modGlobal::ActiveDocumentWindow() != this || Unloaded)
        return;
    modView::LoadFileProperties(this);
    if (auto* materials = qobject_cast<frmMaterial*>(modView::GetToolWindow(modView::ToolWindow::Materials))) {
        materials->ShowCaption();
        if (MeshEngine)
            MeshEngine->getMaterials(materials);
    }
    RefreshObjectList();
}

void frmPattern::RefreshDocumentListsLater()
{
    // std::exchange sets the flag and returns its old value, so a second call before the queued
    // one runs adds nothing. Example: SetChanged(true) and a history change in the same command
    // give one refresh.
    if (std::exchange(ListsPending, true))
        return;
    QTimer::singleShot(0, this, [this] {
        ListsPending = false;
        RefreshDocumentLists();
    });
}

void frmPattern::focusInEvent(QFocusEvent* e)
{
    // Focus alone makes the window the active document, without the full activation work of
    // Activated.
    modGlobal::SetActiveDocumentWindow(this);
    QWidget::focusInEvent(e);
}

void frmPattern::resizeEvent(QResizeEvent* e)
{
    // The base handler runs first; the window's controls are then laid out to the new size.
    QWidget::resizeEvent(e);
    ResizeWindow();
}

bool frmPattern::eventFilter(QObject* watched, QEvent* e)
{
    // Events of other watched objects go to the base class unchanged.
    if (watched != CanvasPicture())
        return QWidget::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    // A double click is handled as a press, so the second press of a quick pair still reaches the
    // tools.
    case QEvent::MouseButtonDblClick:  // the second press of a quick pair
        CanvasMouseDown(static_cast<QMouseEvent*>(e));
        break;
    case QEvent::MouseMove:
        CanvasMouseMove(static_cast<QMouseEvent*>(e));
        break;
    case QEvent::MouseButtonRelease:
        CanvasMouseUp(static_cast<QMouseEvent*>(e));
        break;
    default: break;
    }
    // Returning false lets the canvas picture and any other filters see the event as well.
    return false;
}

// The back store of the canvas covers the visible part only: when that part
// changes it is renewed, and the canvas is drawn again after the event.
void frmPattern::ScheduleRepaint()
{
    // Nothing to do when no redraw is waiting and the visible rectangle equals the one drawn last.
    if (!StoreStale && CanvasSurface().VisibleRect() == DrawnVisible)
        return;
    StoreStale = true;
    // At most one queued call at a time; more requests in the same pass only keep StoreStale set.
    if (RepaintPending)
        return;
    RepaintPending = true;
    QTimer::singleShot(0, this, [this] { RepaintNow(); });
}

void frmPattern::RepaintNow()
{
    RepaintPending = false;
    // If the store is no longer marked stale when the queued call runs, nothing is drawn.
    if (StoreStale)
        RefreshWindow(false);
}

// ---- IDocumentWindow and IPatternWindow -------------------------------------

void frmPattern::SetCanvasBackColor(std::int32_t Colour) { CanvasSurface().BackColor = Colour; }

void frmPattern::LoadGuideList()
{
    if (Ruler)
        Ruler->LoadGuideList(this);
}

void frmPattern::HideSymmetryLine() { CanvasControls->HideSymmetryLine(); }

void frmPattern::PlaceSymmetryLine(double Top, double Left, double Height, bool Visible)
{
    CanvasControls->PlaceSymmetryLine(Top, Left, Height, Visible);
}

// Read each time the user points are drawn, whether the window is shown or not.
QString frmPattern::SamplerRadiusText() const
{
    // Without the sampler window's control the radius text is "30" and the angle 0.
    return modView::ControlText(modView::ToolWindow::Sampler, ControlNames::txtSampleRadius, QStringLiteral("30"));
}

int frmPattern::SamplerStartAngle() const
{
    return modView::ControlValue(modView::ToolWindow::Sampler, ControlNames::SliderStartAngle, 0);
}

// A window without a view object reports no grid.
bool frmPattern::ViewGrid() const { return View && View->ViewGrid(); }

void frmPattern::ToggleGrid()
{
    if (View)
        View->ToggleGrid(this);
}

void frmPattern::SetSymmetryAxis(double X)
{
    if (MeshEngine)
        MeshEngine->SetSymmetry(CanvasSurface(), this, X, 255, 1, true);
}

platform::Surface& frmPattern::CanvasSurface() { return CanvasPicture()->Surface(); }

void frmPattern::ResizeCanvasPicture(int Width, int Height)
{
    platform::PictureBox* pic = CanvasPicture();
    // Width first, keeping the current height; then the height, keeping the new width.
    pic->resize(Width, pic->height());
    pic->resize(pic->width(), Height);
}

void frmPattern::SaveRuler(modXML::XmlTree& Tree)
{
    if (Ruler)
        Ruler->SaveRuler(Tree);
}

void frmPattern::LoadRuler(const modXML::XmlTree& Tree)
{
    if (Ruler)
        Ruler->LoadRuler(this, Tree);
}

void frmPattern::CheckMenuItem(const QString& Name, bool Checked)
{
    if (QAction* item = modGlobal::FindMenuItem(this, Name)) {
        // The action is made checkable first, since Qt ignores setChecked on an action that is not
        // checkable. A name with no menu item is ignored.
        item->setCheckable(true);
        item->setChecked(Checked);
    }
}

// Dropping a guide or the symmetry line on the canvas.
void frmPattern::DragDrop(const DragSource& Source, float X, float Y)
{
    // Without a ruler no drop does anything, the symmetry line included.
    if (!Ruler)
        return;
    switch (Source.What) {
    // A vertical guide takes the drop's X, a horizontal guide its Y.
    case DragSource::VGuide: Ruler->SetVGuide(this, Source.Index, X); break;
    case DragSource::HGuide: Ruler->SetHGuide(this, Source.Index, Y); break;
    case DragSource::SymmetryLine: {
        if (!MeshEngine)
            break;
        // The axis before the drop, to tell whether the drop moved it.
        const Vertex before = MeshEngine->GetSymmetry();
        MeshEngine->SetSymmetry(CanvasSurface(), this, X, platform::RGB(255, 0, 0), 1, true);
        // At x 0 there is no axis: its strip goes with it.
        if (MeshEngine->GetSymmetry().X == 0)
            MeshEngine->DeleteSymmetry(this);
        // The axis is saved with the document but is no history step: a
        // move marks the document changed, and the redraw takes the old
        // line away and shows the mark in the caption.
        if (!(MeshEngine->GetSymmetry() == before))
            SetChanged(true);
        RefreshWindow(true);
        break;
    }
    case DragSource::None: break;
    }
}

// ---- Closing -------------------------------------------------------------------

void frmPattern::ResetWindow()
{
    // Reset only applies when the window has a mesh engine.
    if (MeshEngine)
        MeshEngine->Reset(this);
}

void frmPattern::CloseWindow()
{
    // In the frame it is the sub-window that closes; on its own the widget closes itself.
    if (QMdiSubWindow* sub = SubWindow())
        sub->close();
    else
        close();
}

void frmPattern::closeEvent(QCloseEvent* e)
{
    // A refused close leaves the window open and unchanged.
    if (!QueryClose()) {
        e->ignore();
        return;
    }
    Unload();
    e->accept();
}

// Whoever still holds an engine (a running operation) keeps it alive; the
// window itself goes later, through the event loop.
void frmPattern::Unload()
{
    // The guard makes Unload run once, whether closeEvent or the destructor calls it first.
    if (Unloaded)
        return;
    Unloaded = true;
    // The render engine is destroyed before the window's reference goes; the other engines stay
    // until the window is deleted.
    if (RenderEngine)
        RenderEngine->Destroy();
    RenderEngine.reset();
    PatternSampler.reset();
    // The active-window pointer is cleared only if it still points here.
    if (modGlobal::ActiveDocumentWindow() == this)
        modGlobal::SetActiveDocumentWindow(nullptr);
}

// ---- Making a window ------------------------------------------------------------

IDocumentWindow* modGlobal::CreatePatternWindow(const OutputMode& Mode, bool ShowCanvasDialog)
{
    RegisterToolbarActions();
    auto* w = new frmPattern;
    // Every switch below redraws; the window is drawn once it is in place.
    std::optional<frmPattern::RedrawHold> hold(std::in_place, w);
    // The engines are set before the history is followed and before the sampler and mesh exist, so
    // later calls can find them on the window.
    w->SetRuler(std::make_shared<clsRuler>());
    w->SetView(std::make_shared<clsView>());
    w->setSelectionEngine(std::make_shared<clsSelection>());
    w->SetHistoryEngine(std::make_shared<clsHistory>());
    // The shared History list follows this history from now on; trims do not refresh the document
    // lists, every other change queues one refresh.
    HistoryListModel::Instance().Follow(*w->getHistoryEngine());
    QObject::connect(w->getHistoryEngine().get(), &clsHistory::Changed, w, [w](clsHistory::Change What) {
        if (What != clsHistory::Change::Trimmed)
            w->RefreshDocumentListsLater();
    });

    // Without a primary screen the sampler is sized for 1024 by 768.
    QSize screen(1024, 768);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        screen = s->geometry().size();
    auto sampler = std::make_shared<clsSampler>();
    sampler->Initialize(w, float(screen.width()), float(screen.height()), QString(), true, false, 72);
    w->SetPatternSampler(sampler);

    auto mesh = std::make_shared<clsMesh>();
    mesh->Initialize();
    w->SetMeshEngine(mesh);

    w->SetCanvasBackColor(modSettings::ColorViewportBG);

    clsView* view = w->GetView().get();
    // Each call toggles one view option on this window; the ruler is needed for the guides.
    view->ToggleRulers(w);
    view->ToggleGuides(w, w->getRuler().get());
    view->ToggleSnapToGuides(w);
    view->TogglePoints(w);
    view->ToggleBackGround(w);
    view->ToggleObjectGizmo(w);

    w->SetOutputMode(Mode);
    modUI::ResetTools();

    if (frmmain* frame = frmmain::Instance()) {
        QMdiSubWindow* sub = frame->AddDocumentWindow(w);
        QMdiArea* mdi = frame->MdiArea();
        // The connection's context is the window, so it ends with it; only activation of this
        // window's own sub-window calls Activated.
        QObject::connect(mdi, &QMdiArea::subWindowActivated, w, [w](QMdiSubWindow* s) {
            if (s && s->widget() == w)
                w->Activated();
        });
        sub->showMaximized();
        // Activated runs on the activation signal, so the sub-window is made active explicitly
        // when showing it did not.
        if (mdi->activeSubWindow() != sub)
            mdi->setActiveSubWindow(sub);
    } else {
        // On its own the window deletes itself when closed, and there is no activation signal, so
        // Activated is called directly.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->showMaximized();
        w->Activated();
    }

    // The first history step, after which the document is marked unchanged.
    w->getHistoryEngine()->Add(w, QStringLiteral("New File"), QStringLiteral("New"));
    w->SetChanged(false);
    // Ending the hold draws the window once if any redraw was asked for while it was held.
    hold.reset();

    // The canvas chosen in the dialog is part of making the window: the
    // new document is still unchanged.
    if (ShowCanvasDialog) {
        // The dialog runs its own event loop and the window may close during it; the QPointer
        // tells, and nullptr is returned then.
        const QPointer<frmPattern> made(w);
        modView::ShowCanvasProperties(w);
        if (!made)
            return nullptr;
        w->SetChanged(false);
    }
    return w;
}

IDocumentWindow* modGlobal::OpenPatternFile()
{
    // What the new window changes of the one active before it.
    frmmain* frame = frmmain::Instance();
    QMdiArea* mdi = frame ? frame->MdiArea() : nullptr;
    // The previously active sub-window's state and geometry are noted before the new maximized
    // window can change them.
    const QPointer<QMdiSubWindow> before = mdi ? mdi->activeSubWindow() : nullptr;
    const Qt::WindowStates state = before ? before->windowState() : Qt::WindowNoState;
    const QRect geometry = before ? before->geometry() : QRect();

    auto* window = dynamic_cast<frmPattern*>(CreatePatternWindow(OutputMode::Pattern, false));
    // A null window, or a file that loaded, is returned as it is.
    if (!window || window->LoadFile())
        return window;
    // Unchanged, so it closes without a question.
    window->CloseWindow();
    if (before) {
        // A window that was not maximized but is now is restored; a window that was neither
        // maximized nor minimized gets its old geometry back.
        if (!(state & Qt::WindowMaximized) && before->isMaximized())
            before->showNormal();
        if (!(state & (Qt::WindowMaximized | Qt::WindowMinimized)))
            before->setGeometry(geometry);
        // mdi is never null here, since a non-null before implies it; focus goes back to the
        // window that was active before.
        if (mdi->activeSubWindow() != before)
            mdi->setActiveSubWindow(before);
    }
    return nullptr;
}
