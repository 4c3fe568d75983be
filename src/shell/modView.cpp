#include "modView.h"

#include "DocumentWindowHost.h"
#include "frmmain.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/MenuNames.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMargins>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QWheelEvent>
#include <QWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace modView {

bool RenderingOptionsWindowVisible = false;
bool SamplerWindowVisible = false;
bool MeshOptionsWindowVisible = false;
bool NavigatorWindowVisible = false;
bool NumericWindowVisible = false;
bool SegmentPrimitivesWindowVisible = false;
bool PrintWindowVisible = false;
bool FilePropertiesWindowVisible = false;
bool MaterialsWindowVisible = false;
bool HistoryWindowVisible = false;
bool GuidesWindowVisible = false;
bool ObjectPropertiesWindowVisible = false;

namespace {

struct Entry {
    Entry(bool* flag, const char* menuItem, bool refreshOnShow)
        : Flag(flag), MenuItem(menuItem), RefreshOnShow(refreshOnShow)
    {
    }
    bool* Flag;
    const char* MenuItem;  // of the active document window
    bool RefreshOnShow;    // redraw the active document when shown
    std::function<QWidget*()> Factory;
    QPointer<QWidget> Window;
    std::function<void(QWidget*)> Empty;  // clears it while there is no document
    bool Minimised = false;               // hidden by MinimizeToolWindows
    bool Aside = false;                   // hidden while a file dialog is open
    QRect AsideGeometry;
};

std::array<Entry, 12>& Entries()
{
    static std::array<Entry, 12> e = {{
        {&RenderingOptionsWindowVisible, MenuNames::mnuViewRenderingOptions, false},
        {&SamplerWindowVisible, MenuNames::mnuViewSampler, false},
        {&MeshOptionsWindowVisible, MenuNames::mnuViewMeshOptions, false},
        {&NavigatorWindowVisible, MenuNames::mnuViewNavigator, true},
        {&NumericWindowVisible, MenuNames::mnuViewMRS, false},
        {&SegmentPrimitivesWindowVisible, MenuNames::mnuEditCreateSegment, true},
        {&PrintWindowVisible, MenuNames::mnuWindowPrint, false},
        {&FilePropertiesWindowVisible, MenuNames::mnuFileProperties, false},
        {&MaterialsWindowVisible, MenuNames::mnuWindowMaterial, false},
        {&HistoryWindowVisible, MenuNames::mnuViewHistory, false},
        {&GuidesWindowVisible, MenuNames::mnuViewGuideDialog, false},
        {&ObjectPropertiesWindowVisible, MenuNames::mnuObjectProperties, false},
    }};
    return e;
}

Entry& EntryOf(ToolWindow which) { return Entries()[std::size_t(which)]; }

bool Inside(const QObject* o, const QObject* window)
{
    for (; o; o = o->parent()) {
        if (o == window)
            return true;
    }
    return false;
}

// A key that the frame or a document window binds as a shortcut (their menu
// items): while the tool window is active it is the tool window's key.
bool ShortcutOutside(const QKeyEvent* key, const QWidget* toolWindow)
{
    const QWidget* frame = toolWindow->parentWidget();
    if (!frame || key->key() == 0 || key->key() == Qt::Key_unknown)
        return false;
    const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    for (const QAction* a : frame->findChildren<QAction*>()) {
        if (a->shortcuts().contains(pressed) && !Inside(a, toolWindow))
            return true;
    }
    for (const QShortcut* s : frame->findChildren<QShortcut*>()) {
        if (s->keys().contains(pressed) && !Inside(s, toolWindow))
            return true;
    }
    return false;
}

// Shows a hidden tool window in its normal state. A window manager that
// minimised it with the frame leaves it minimised; mapped so, it would be
// out of reach, or take the frame down with it again.
void ShowAgain(QWidget* w) { w->showNormal(); }

// Shows a window put aside again, as it went: not made active by its return.
// A window manager that activates a window as it maps it (xfwm4) would take
// the keyboard from the window the user was in, and the program's request
// to activate that one again, taken after, makes Qt take it for active while
// the X server's focus stays with the window shown.
void ShowWithoutActivating(QWidget* w)
{
    // Read by Qt's X platform as it maps the window.
    const char* const property = "_q_showWithoutActivating";
    w->winId();
    QWindow* handle = w->windowHandle();
    const QVariant was = handle->property(property);
    handle->setProperty(property, true);
    ShowAgain(w);
    handle->setProperty(property, was);
}

// In sight: shown, neither minimised nor put aside. The Window menu ticks
// exactly these.
bool Shown(const Entry& e) { return *e.Flag && e.Window && !e.Minimised && !e.Aside; }

// Shows or empties a window that shows the active document.
void ShowDocument(Entry& e, bool document)
{
    if (!e.Empty || !e.Window)
        return;
    for (QWidget* control : e.Window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!control->isWindow())
            control->setEnabled(document);
    }
    if (!document)
        e.Empty(e.Window);
}

// Close box and Esc hide through the toggle; activation keeps it on top;
// a key reaches the tool window before any shortcut of the frame.
class ToolWindowFilter : public QObject {
public:
    ToolWindowFilter(ToolWindow which, QObject* parent) : QObject(parent), m_which(which) {}
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Close:
            e->ignore();
            Toggle(m_which);
            return true;
        case QEvent::ShortcutOverride:
            if (ShortcutOutside(static_cast<QKeyEvent*>(e), static_cast<QWidget*>(watched))) {
                e->accept();
                return true;
            }
            break;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
                Toggle(m_which);
                return true;
            }
            break;
        case QEvent::WindowActivate:
            modWindowState::SetTopMostWindow(static_cast<QWidget*>(watched), true);
            break;
        default: break;
        }
        return false;
    }

private:
    ToolWindow m_which;
};

}  // namespace

void RegisterToolWindow(ToolWindow which, std::function<QWidget*()> factory, std::function<void(QWidget*)> empty)
{
    Entry& e = EntryOf(which);
    e.Factory = std::move(factory);
    e.Empty = std::move(empty);
}

QWidget* GetToolWindow(ToolWindow which)
{
    Entry& e = EntryOf(which);
    frmmain* frame = frmmain::Instance();
    if (e.Window || !e.Factory || !frame)
        return e.Window;
    QWidget* w = e.Factory();
    if (!w)
        return nullptr;
    w->setParent(frame, (w->windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);
    w->hide();
    w->installEventFilter(new ToolWindowFilter(which, w));
    e.Window = w;
    e.Minimised = false;
    e.Aside = false;
    if (!modGlobal::ActiveDocumentWindow())
        ShowDocument(e, false);
    return w;
}

bool IsToolWindowMinimized(ToolWindow which)
{
    const Entry& e = EntryOf(which);
    return e.Window && (e.Minimised || e.Window->isMinimized());
}

void ActiveDocumentChanged(IDocumentWindow* window)
{
    // A frame that is going takes its tool windows with it.
    if (!frmmain::Instance())
        return;
    for (Entry& e : Entries())
        ShowDocument(e, window != nullptr);
}

void Toggle(ToolWindow which)
{
    Entry& e = EntryOf(which);
    QWidget* w = GetToolWindow(which);
    IDocumentWindow* doc = modGlobal::ActiveDocumentWindow();
    if (w && e.Minimised) {
        e.Minimised = false;
        ShowAgain(w);
        w->raise();
        UpdateMenuTicks(doc);
        return;
    }
    if (w && w->isMinimized()) {
        w->showNormal();
        return;
    }
    // Put aside for a while: its item, unticked, brings it back now.
    if (w && e.Aside && *e.Flag) {
        e.Aside = false;
        w->setGeometry(e.AsideGeometry);
        ShowAgain(w);
        w->raise();
        UpdateMenuTicks(doc);
        return;
    }
    *e.Flag = !*e.Flag;
    e.Aside = false;
    if (*e.Flag) {
        if (w) {
            PlaceFormAtCursor(w);
            ShowAgain(w);
            w->raise();
        }
        if (e.RefreshOnShow && doc)
            doc->RefreshWindow(true);
    } else if (w) {
        w->hide();
    }
    UpdateMenuTicks(doc);
}

void UpdateMenuTicks(IDocumentWindow* window)
{
    if (!window)
        return;
    for (const Entry& e : Entries()) {
        if (QAction* item = modGlobal::FindMenuItem(window, QString::fromLatin1(e.MenuItem))) {
            item->setCheckable(true);
            item->setChecked(Shown(e));
        }
    }
}

void ToggleRenderingOptionsWindow() { Toggle(ToolWindow::RenderingOptions); }
void ToggleSamplerWindow() { Toggle(ToolWindow::Sampler); }
void ToggleMeshOptionsWindow() { Toggle(ToolWindow::MeshOptions); }
void ToggleNavigatorWindow() { Toggle(ToolWindow::Navigator); }
void ToggleNumericWindow() { Toggle(ToolWindow::Numeric); }
void ToggleSegmentPrimitivesWindow() { Toggle(ToolWindow::SegmentPrimitives); }
void TogglePrintWindow() { Toggle(ToolWindow::Print); }
void ToggleFilePropertiesWindow() { Toggle(ToolWindow::FileProperties); }
void ToggleMaterialsWindow() { Toggle(ToolWindow::Materials); }
void ToggleHistoryWindow() { Toggle(ToolWindow::History); }
void ToggleGuidesWindow() { Toggle(ToolWindow::Guides); }
void ToggleObjectPropertiesWindow() { Toggle(ToolWindow::ObjectProperties); }

namespace {

// A control that steps its value on a wheel turn.
bool StepsOnWheel(const QObject* o)
{
    return qobject_cast<const QComboBox*>(o) || qobject_cast<const QAbstractSpinBox*>(o)
        || qobject_cast<const QTabBar*>(o)
        || (qobject_cast<const QAbstractSlider*>(o) && !qobject_cast<const QScrollBar*>(o));
}

const char* const OwnFocusPolicy = "formOwnFocusPolicy";

// Wheel clicks less than this many milliseconds apart, with the pointer moved
// less than a drag would need, are one turn of the wheel.
constexpr std::int64_t TurnPause = 500;

// The scroll area of ScrollingContent: as large as the controls it holds,
// and as much wider as its scroll bar takes while PlaceForm shows it.
class FormScrollArea : public QScrollArea {
public:
    explicit FormScrollArea(QWidget* form);
    bool Scrolls() const { return verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn; }
    // Shows or hides the scroll bar. While the form scrolls, no list, spin
    // box, slider or tab strip takes the focus from the wheel.
    void SetScrolls(bool on)
    {
        setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        for (QWidget* c : widget()->findChildren<QWidget*>()) {
            if (!StepsOnWheel(c))
                continue;
            QVariant own = c->property(OwnFocusPolicy);
            if (!own.isValid()) {
                own = int(c->focusPolicy());
                c->setProperty(OwnFocusPolicy, own);
            }
            const auto policy = Qt::FocusPolicy(own.toInt());
            c->setFocusPolicy(on && (policy & Qt::WheelFocus) == Qt::WheelFocus ? Qt::StrongFocus : policy);
        }
    }
    // A wheel click on its way from the widget under the pointer up to the
    // form, as it reaches the receiver. While the form scrolls, a click over
    // a list, spin box, slider or tab strip goes on to the form and scrolls
    // it, focus or not; a turn one of whose clicks has moved the form goes on
    // scrolling it over whatever the scrolling brings under the pointer, a
    // list view of its own too. Returns whether the receiver is passed over.
    bool PassOver(QWidget* receiver, QWheelEvent* e)
    {
        if (!Scrolls())
            return false;
        const std::int64_t now = platform::MonotonicMs();
        const QPoint at = e->globalPosition().toPoint();
        const int value = verticalScrollBar()->value();
        const bool goesOn = m_turn && now >= m_turn->Ms && now - m_turn->Ms < TurnPause
            && (at - m_turn->At).manhattanLength() < QApplication::startDragDistance();
        const bool owned = goesOn && (m_turn->Moved || value != m_turn->From);
        if (receiver == viewport() || receiver == verticalScrollBar()) {
            m_turn = Turn{at, now, value, owned};
            return false;
        }
        if (receiver != widget() && !widget()->isAncestorOf(receiver))
            return false;
        if (!owned && !StepsOnWheel(receiver))
            return false;
        e->ignore();
        return true;
    }
    QSize sizeHint() const override
    {
        // Controls placed without a layout give their size as a fixed one.
        QSize s = widget()->sizeHint().expandedTo(widget()->minimumSizeHint()).expandedTo(widget()->minimumSize());
        if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
            s.rwidth() += verticalScrollBar()->sizeHint().width();
        return s;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == widget() && e->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, e);
    }

private:
    // The last click of a turn that reached the form, the form's place
    // before it, and whether the turn was the form's already (an earlier
    // click moved it).
    struct Turn {
        QPoint At;
        std::int64_t Ms;
        int From;
        bool Moved;
    };
    std::optional<Turn> m_turn;
};

// Hands each wheel click inside a scrolling form to its scroll area first.
class WheelTurns : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Wheel || !watched->isWidgetType())
            return false;
        auto* receiver = static_cast<QWidget*>(watched);
        for (QWidget* w = receiver; w && !w->isWindow(); w = w->parentWidget()) {
            if (auto* area = dynamic_cast<FormScrollArea*>(w))
                return area->PassOver(receiver, static_cast<QWheelEvent*>(e));
        }
        return false;
    }
};

FormScrollArea::FormScrollArea(QWidget* form) : QScrollArea(form)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A click on the form off its controls, or on a control that takes no
    // focus from a click (a tool button), leaves the focus where it was, as
    // on a form without a scroll area.
    setFocusPolicy(Qt::TabFocus);
    static QPointer<WheelTurns> turns;
    if (!turns) {
        turns = new WheelTurns(qApp);
        qApp->installEventFilter(turns);
    }
}

// The window manager's frame around a window as far as it is known: nothing
// before the window was first shown, nor while the window manager has not
// yet told it (Qt's guess then may miss a handle). A shown window's own is
// the frame the window manager told last; the widget keeps the one it took
// in before until the window system moves or resizes it.
QMargins KnownFrame(const QWidget* w)
{
    if (w->isVisible() && w->windowHandle())
        return platform::ToldFrame(w).value_or(QMargins());
    const QRect f = w->frameGeometry();
    const QRect g = w->geometry();
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

// The frame last seen on a placed form once shown.
std::optional<QMargins> SeenFrame;

QMargins FrameEstimate(const QWidget* form)
{
    const QMargins own = KnownFrame(form);
    if (!own.isNull())
        return own;
    if (SeenFrame)
        return *SeenFrame;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w != form && w->isVisible() && !KnownFrame(w).isNull())
            return KnownFrame(w);
    }
    return {};
}

// Takes in at once the sizes the form's controls give as they show (a combo
// box sizes to its items anew at its first show), which the layouts would
// take in only a few posted events later.
void Settle(QWidget* form)
{
    for (QWidget* c : form->findChildren<QWidget*>())
        c->updateGeometry();
    if (QLayout* layout = form->layout())
        layout->activate();
}

const char* const PlacementName = "PlaceFormFrame";

// Places a form again at its point once it shows with its real frame: the
// window manager frames it some events after the show. Before it is mapped,
// a form that settles at another size as it shows (a tab strip lays out its
// pages then) is placed again at that size with the frame as estimated: the
// window system may never tell the frame.
class PlaceWithRealFrame : public QObject {
public:
    PlaceWithRealFrame(QWidget* form, QPoint at) : QObject(form), m_at(at), m_size(form->size())
    {
        // The frame may be told when nothing else reaches the form.
        platform::FrameToldEvent();
        setObjectName(QLatin1String(PlacementName));
        form->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        auto* form = static_cast<QWidget*>(watched);
        if (e->type() == QEvent::Hide) {
            Done(form);
        } else if (e->type() == QEvent::Show && !form->testAttribute(Qt::WA_Mapped)) {
            // Its controls have shown, the window is not mapped yet: a form
            // that settles at another size now is placed at it before the
            // window manager takes it in, since some never learn of size
            // hints that change meanwhile.
            Settle(form);
            if (form->size() != m_size) {
                Done(form);
                PlaceAgain(form, m_at);
            }
        } else if (form->isVisible() && !KnownFrame(form).isNull()) {
            SeenFrame = KnownFrame(form);
            Done(form);
            // Never in the midst of painting.
            const QEvent::Type t = e->type();
            if (t == QEvent::Paint || t == QEvent::UpdateRequest || t == QEvent::UpdateLater)
                QMetaObject::invokeMethod(form, [form, at = m_at] { PlaceAgain(form, at); }, Qt::QueuedConnection);
            else
                PlaceAgain(form, m_at);
        } else if (e->type() == QEvent::Resize && !e->spontaneous() && form->isVisible()
                   && !form->testAttribute(Qt::WA_Mapped)) {
            // Once the form has settled; a later placement takes over.
            QMetaObject::invokeMethod(
                form,
                [form, self = QPointer<PlaceWithRealFrame>(this)] {
                    if (self && form->size() != self->m_size && !form->testAttribute(Qt::WA_Mapped))
                        PlaceAgain(form, self->m_at);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    // A form minimised by then stays where it is: Qt brings a minimised
    // window back when it is moved.
    static void PlaceAgain(QWidget* form, QPoint at)
    {
        if (!platform::MinimisedNow(form))
            PlaceForm(form, at);
    }
    void Done(QWidget* form)
    {
        form->removeEventFilter(this);
        setParent(nullptr);
        deleteLater();
    }
    QPoint m_at;
    QSize m_size;  // as placed
};

// Pulls [start, start + length) inside [low, high); a length larger than
// the room keeps the start at low.
int Pull(int start, int length, int low, int high)
{
    return std::max(low, std::min(start, high - length));
}

// The screen's room in which a frame lies wholly on the screen in the
// screen's own pixels too. On a scaled screen Qt rounds the room to logical
// pixels, and at a fractional scale also a window's place, its size and its
// frame, each on its own: the room is narrowed by as many logical pixels as
// those roundings can add up to.
QRect InsideRoom(const QScreen* screen)
{
    const QRect room = screen->availableGeometry();
    // Qt's own scale: X has no pixel ratio of its own.
    const qreal scale = QGuiApplication::platformName() == QLatin1String("xcb") ? screen->devicePixelRatio() : 1;
    if (scale == 1)
        return room;
    const qreal rounding = 0.5 + (scale == std::floor(scale) ? 0 : 0.5 + 1 / scale);
    const int in = int(std::ceil(rounding));
    return room.marginsRemoved(QMargins(in, in, in, in));
}

}  // namespace

QWidget* ScrollingContent(QWidget* form)
{
    auto* area = new FormScrollArea(form);
    auto* content = new QWidget;
    area->setWidget(content);
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return content;
}

QVBoxLayout* ScrollingLayout(QWidget* form)
{
    auto* layout = new QVBoxLayout(ScrollingContent(form));
    QStyleOption option;
    option.initFrom(form);
    option.state |= QStyle::State_Window;
    const QStyle* s = form->style();
    layout->setContentsMargins(s->pixelMetric(QStyle::PM_LayoutLeftMargin, &option, form),
                               s->pixelMetric(QStyle::PM_LayoutTopMargin, &option, form),
                               s->pixelMetric(QStyle::PM_LayoutRightMargin, &option, form),
                               s->pixelMetric(QStyle::PM_LayoutBottomMargin, &option, form));
    return layout;
}

void PlaceFormAtCursor(QWidget* form) { PlaceForm(form, QCursor::pos()); }

namespace {

// A form fitted to the room of the screen at a point: the size it shows with
// there, without its frame, and its frame as known or estimated.
struct Fitted {
    QRect Room;
    QMargins Frame;
    QSize Client;
    QSize Size() const { return Client.grownBy(Frame); }
};

std::optional<Fitted> Fit(QWidget* form, QPoint at)
{
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    const QRect room = InsideRoom(screen);
    const QMargins frame = FrameEstimate(form);
    // Take the size the form shows with: polished, and adjusted as a first
    // show adjusts a form that was never sized.
    form->ensurePolished();
    if (!form->testAttribute(Qt::WA_Resized))
        form->adjustSize();
    QLayout* layout = form->layout();
    const auto fit = [layout] {
        if (layout) {
            layout->invalidate();
            layout->activate();
        }
    };
    if (auto* area = form->findChild<FormScrollArea*>(QString(), Qt::FindDirectChildrenOnly)) {
        area->setMaximumHeight(QWIDGETSIZE_MAX);
        area->SetScrolls(false);
        // Measured without fitting: a shown form would take the size it
        // has unscrolled to the window system on the way.
        int natural = form->height();
        int areaNatural = area->height();
        if (layout) {
            layout->invalidate();
            natural = layout->totalSizeHint().height();
            areaNatural = area->sizeHint().height();
        }
        const int over = natural + frame.top() + frame.bottom() - room.height();
        if (over > 0) {
            area->setMaximumHeight(std::max(0, areaNatural - over));
            area->SetScrolls(true);
        }
    }
    fit();
    // A form of fixed size shows at it, even while the window system still
    // reports an earlier size; and none is larger than the room, whatever
    // size the window system reported.
    const QSize client = (form->minimumSize() == form->maximumSize() ? form->minimumSize() : form->size())
                             .boundedTo(room.size().shrunkBy(frame));
    return Fitted{room, frame, client};
}

}  // namespace

void PlaceForm(QWidget* form, QPoint at)
{
    if (!form)
        return;
    const std::optional<Fitted> fitted = Fit(form, at);
    if (!fitted)
        return;
    const QRect& room = fitted->Room;
    const QSize size = fitted->Size();
    // The client area's place: a position given with the frame is taken as
    // the client's by some platforms while the frame is not known.
    const QPoint corner(Pull(at.x(), size.width(), room.left(), room.right() + 1),
                        Pull(at.y(), size.height(), room.top(), room.bottom() + 1));
    form->setGeometry(QRect(corner + QPoint(fitted->Frame.left(), fitted->Frame.top()), fitted->Client));
    delete form->findChild<QObject*>(QLatin1String(PlacementName), Qt::FindDirectChildrenOnly);
    if (KnownFrame(form).isNull())
        new PlaceWithRealFrame(form, at);
}

void PlaceFormCentred(QWidget* form, const QRect& over)
{
    if (!form)
        return;
    const std::optional<Fitted> fitted = Fit(form, over.center());
    if (!fitted)
        return;
    const QSize size = fitted->Size();
    PlaceForm(form, QPoint(over.left() + over.width() / 2 - size.width() / 2,
                           over.top() + over.height() / 2 - size.height() / 2));
}

void PlaceDialog(QWidget* dialog)
{
    if (!dialog)
        return;
    if (const QWidget* owner = dialog->parentWidget()) {
        PlaceFormCentred(dialog, owner->window()->frameGeometry());
        return;
    }
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        PlaceFormCentred(dialog, screen->availableGeometry());
}

void MinimizeToolWindows()
{
    for (Entry& e : Entries()) {
        // One that owns an open dialog goes down and comes back with the
        // frame through the window manager, and its dialog with it.
        if (*e.Flag && e.Window && e.Window->isVisible() && !platform::OwnsOpenDialog(e.Window)) {
            e.Minimised = true;
            e.Window->hide();
        }
    }
    UpdateMenuTicks(modGlobal::ActiveDocumentWindow());
}

namespace {
int AsideDepth = 0;
QPointer<QWidget> ActiveBeforeAside;
}  // namespace

void StepAsideToolWindows()
{
    if (AsideDepth++ > 0)
        return;
    ActiveBeforeAside = QApplication::activeWindow();
    for (Entry& e : Entries()) {
        // One that owns an open dialog stays.
        if (e.Window && e.Window->isVisible() && !platform::OwnsOpenDialog(e.Window)) {
            e.Aside = true;
            e.AsideGeometry = e.Window->geometry();
            e.Window->hide();
        }
    }
    UpdateMenuTicks(modGlobal::ActiveDocumentWindow());
}

void BringBackToolWindows()
{
    if (AsideDepth == 0 || --AsideDepth > 0)
        return;
    for (Entry& e : Entries()) {
        if (!e.Aside)
            continue;
        e.Aside = false;
        // Toggled off or minimised meanwhile: it stays out of sight.
        if (e.Window && *e.Flag && !e.Minimised) {
            e.Window->setGeometry(e.AsideGeometry);
            ShowWithoutActivating(e.Window);
        }
    }
    UpdateMenuTicks(modGlobal::ActiveDocumentWindow());
    if (ActiveBeforeAside && ActiveBeforeAside->isVisible())
        ActiveBeforeAside->activateWindow();
    ActiveBeforeAside.clear();
}

bool IsPutAside(const QWidget* window)
{
    return window && std::any_of(Entries().begin(), Entries().end(),
                                 [window](const Entry& e) { return e.Aside && e.Window == window; });
}

namespace {
int UnderDepth = 0;
// The tool windows out of the band on top for a file dialog's time: those
// that were in it, and those whose activation asked for it meanwhile.
QList<QPointer<QWidget>> HeldUnder;
QPointer<QWidget> ActiveBeforeUnder;

bool BandOnTop() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }
}  // namespace

void KeepToolWindowsUnder()
{
    if (UnderDepth++ > 0 || !BandOnTop())
        return;
    ActiveBeforeUnder = QApplication::activeWindow();
    // Changed in place: mapped anew, a window is a new one to some window
    // managers, which place it anew or give it the keyboard. Taken out bottom
    // to top, and put back in that order: a window manager stacks each window
    // it moves into the band at the top of it, so they stand in their order
    // again.
    QList<QWidget*> onTop;
    for (const Entry& e : Entries()) {
        if (e.Window && e.Window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            onTop.append(e.Window);
    }
    for (QWidget* w : platform::BottomToTop(onTop)) {
        modWindowState::SetTopMostWindow(w, false);
        HeldUnder.append(w);
    }
}

void PutToolWindowsBackOnTop()
{
    if (UnderDepth == 0 || --UnderDepth > 0)
        return;
    // In the order they stood in before, the ones activated meanwhile last.
    for (const QPointer<QWidget>& w : std::exchange(HeldUnder, {})) {
        if (w)
            modWindowState::SetTopMostWindow(w, true);
    }
    // A window manager that passed the keyboard on as the dialog went (to
    // the main window, on openbox, where it had not yet seen the owner take
    // it) gives it back.
    if (ActiveBeforeUnder && ActiveBeforeUnder->isVisible())
        ActiveBeforeUnder->activateWindow();
    ActiveBeforeUnder.clear();
}

namespace {
// A tool window asking for the band on top while a file dialog keeps it
// under: it goes there as the dialog closes.
bool HeldUnderNow(QWidget* window)
{
    if (UnderDepth == 0 || !BandOnTop()
        || std::none_of(Entries().begin(), Entries().end(), [window](const Entry& e) { return e.Window == window; }))
        return false;
    if (!HeldUnder.contains(window))
        HeldUnder.append(window);
    return true;
}
}  // namespace

}  // namespace modView

namespace modWindowState {

int SetTopMostWindow(QWidget* window, bool OnTop)
{
    if (!window || !window->isWindow())
        return 0;
    if (OnTop && modView::HeldUnderNow(window))
        return 1;
    const Qt::WindowFlags now = window->windowFlags();
    const Qt::WindowFlags want = OnTop ? now | Qt::WindowStaysOnTopHint : now & ~Qt::WindowStaysOnTopHint;
    if (want != now) {
        // Changes the band in place: setWindowFlags would hide the window.
        window->overrideWindowFlags(want);
        if (QWindow* handle = window->windowHandle())
            handle->setFlags(want);
        if (!OnTop)
            platform::LeaveLayerOnTop(window);
    }
    return OnTop ? 1 : 0;
}

}  // namespace modWindowState
