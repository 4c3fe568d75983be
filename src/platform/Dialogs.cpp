#include "Dialogs.h"

#include "Colour.h"
#include "XConnection.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHash>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace platform {
namespace {
// The installed handler of one kind of dialog; empty = the real dialog.
template <class H>
H& Slot()
{
    static H h;
    return h;
}
MsgHandler& Handler() { return Slot<MsgHandler>(); }
FileDialogHandler& FileHandler() { return Slot<FileDialogHandler>(); }
ColorDialogHandler& ColorHandler() { return Slot<ColorDialogHandler>(); }
FontDialogHandler& FontHandler() { return Slot<FontDialogHandler>(); }

struct Steps {
    std::function<void()> Before;
    std::function<void()> After;
};
Steps& FileSteps()
{
    static Steps steps;
    return steps;
}

std::function<void(QWidget*)>& FilePlacement()
{
    static std::function<void(QWidget*)> place;
    return place;
}

// The steps around one file dialog, the last taken however it ends.
class StepsScope {
public:
    StepsScope() : m_after(FileSteps().After)
    {
        if (FileSteps().Before)
            FileSteps().Before();
    }
    ~StepsScope()
    {
        if (m_after)
            m_after();
    }
    StepsScope(const StepsScope&) = delete;
    StepsScope& operator=(const StepsScope&) = delete;

private:
    std::function<void()> m_after;
};

// "Corvane | *.xml" becomes "Corvane (*.xml)"; "*.bmp; *.jpg" becomes "*.bmp *.jpg".
QString QtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i].trimmed() + QStringLiteral(" (") +
                   QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')).simplified() +
                   QLatin1Char(')');
    return out.isEmpty() ? filter : out.join(QStringLiteral(";;"));
}

QString& LastFolder()
{
    static QString folder;
    return folder;
}

// The extension of the filter's first "*.ext" pattern, without the dot.
QString FilterExtension(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    if (parts.size() < 2)
        return QString();
    const QString first = parts[1].split(QLatin1Char(';')).first().trimmed();
    if (!first.startsWith(QStringLiteral("*.")))
        return QString();
    const QString ext = first.mid(2);
    return ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?')) ? QString() : ext;
}

// Where a dialog opens: the given path, a bare name in the last folder.
QString StartPath(const QString& initialPath)
{
    if (LastFolder().isEmpty() || (!initialPath.isEmpty() && !QFileInfo(initialPath).isRelative()))
        return initialPath;
    return initialPath.isEmpty() ? LastFolder() : QDir(LastFolder()).filePath(initialPath);
}

// Gives the keyboard to the window that owns the dialog, where the dialog
// has it and that window is in sight.
void HandKeyboardToOwner(const QWidget* dialog);

// A file dialog that hands the keyboard to its owner as it closes, before
// it goes: a window manager that moves the keyboard when a dialog goes may
// pass over a tool window (openbox, xfwm4 give it to the main window), and
// keys typed until the owner is activated again would act there.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    void done(int result) override
    {
        HandKeyboardToOwner(this);
        QFileDialog::done(result);
    }
};

QString AskFile(bool save, QWidget* parent, const QString& caption, const QString& filter,
                const QString& initialPath)
{
    const StepsScope steps;
    const QString start = StartPath(initialPath);
    QString chosen;
    if (FileHandler()) {
        chosen = FileHandler()(FileDialogCall{save, caption, filter, start});
    } else {
        // The dialog is the asking window's own: transient for it, with that
        // window in sight under it. A parent out of sight hands it to its
        // visible owner.
        FileDialog dialog(DialogOwner(parent), caption, start, QtFilter(filter));
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // Added before the dialog asks about overwriting, so it asks about
        // the file that is written.
        if (save)
            dialog.setDefaultSuffix(FilterExtension(filter));
        if (FilePlacement())
            FilePlacement()(&dialog);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().first();
    }
    if (chosen.isEmpty())
        return chosen;
    if (save)
        chosen = WithFilterExtension(chosen, filter);
    LastFolder() = QFileInfo(chosen).absolutePath();
    return chosen;
}
}  // namespace

QWidget* DialogOwner(QWidget* asked)
{
    QWidget* owner = asked ? asked->window() : QApplication::activeWindow();
    while (owner && !owner->isVisible())
        owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
    if (owner)
        return owner;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && qobject_cast<QMainWindow*>(w))
            return w;
    }
    return nullptr;
}

namespace {
bool OpenDialog(const QWidget* w)
{
    return w->isWindow() && w->isVisible() && (w->windowType() == Qt::Dialog || w->isModal());
}

// How many open dialogs stand below the dialog: those that own it.
int DialogsBelow(const QWidget* dialog)
{
    int n = 0;
    for (const QWidget* o = dialog->parentWidget(); o; o = o->parentWidget())
        n += OpenDialog(o) ? 1 : 0;
    return n;
}
}  // namespace

bool OwnsOpenDialog(const QWidget* window)
{
    const QWindow* handle = window ? window->windowHandle() : nullptr;
    if (!handle)
        return false;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w == window || !OpenDialog(w) || !w->windowHandle())
            continue;
        for (const QWindow* owner = w->windowHandle()->transientParent(); owner; owner = owner->transientParent()) {
            if (owner == handle)
                return true;
        }
    }
    return false;
}

namespace {
// The window system reports each window's change on its own, one maybe well
// after another, and the program takes the reports in late when it is busy:
// an X server is asked how the windows are now.
#if QT_CONFIG(xcb)

bool IconicNow(xcb_connection_t* c, xcb_window_t window)
{
    const xcb_atom_t state = XAtom(c, "WM_STATE");
    if (state == XCB_ATOM_NONE)
        return false;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, state, state, 0, 1), nullptr);
    // ICCCM: 3 is IconicState.
    const bool iconic = reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4
                     && *static_cast<const std::uint32_t*>(xcb_get_property_value(reply)) == 3;
    std::free(reply);
    return iconic;
}

// The window's map state; none for a window that is gone.
std::optional<std::uint8_t> MapStateNow(xcb_connection_t* c, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const std::optional<std::uint8_t> state = reply ? std::optional<std::uint8_t>(reply->map_state) : std::nullopt;
    std::free(reply);
    return state;
}

bool FocusedNow(xcb_connection_t* c, xcb_window_t window)
{
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const bool focused = reply && reply->focus == window;
    std::free(reply);
    return focused;
}

// The modal dialog that Qt hands the focus on to when the window gets or
// loses it (asks to activate the dialog): the one that blocks the window.
QWindow* BlockingModal(xcb_window_t window)
{
    QWindow* modal = QGuiApplication::modalWindow();
    if (!modal)
        return nullptr;
    const QWindow* w = OwnTopLevel(window);
    // A popup (a menu, a completion list) has the keyboard by a grab of its
    // own, never from the window manager; Qt needs its reports to keep the
    // dialog under it active.
    if (!w || w == modal || w->type() == Qt::Popup || modal->isAncestorOf(w, QWindow::IncludeTransients))
        return nullptr;
    const bool blocks =
        modal->modality() == Qt::ApplicationModal || w->isAncestorOf(modal, QWindow::IncludeTransients);
    return blocks ? modal : nullptr;
}
#endif

void HandKeyboardToOwner(const QWidget* dialog)
{
#if QT_CONFIG(xcb)
    const QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    xcb_connection_t* c = XConnection();
    if (!c || !owner || !owner->isVisible() || !owner->windowHandle() || !dialog->windowHandle())
        return;
    const auto to = static_cast<xcb_window_t>(owner->windowHandle()->winId());
    // Only from the dialog, and to a window in sight.
    if (!FocusedNow(c, static_cast<xcb_window_t>(dialog->windowHandle()->winId()))
        || MapStateNow(c, to) != XCB_MAP_STATE_VIEWABLE)
        return;
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, to, XCB_CURRENT_TIME);
    xcb_flush(c);
#else
    Q_UNUSED(dialog);
#endif
}

}  // namespace

bool MinimisedNow(const QWidget* window)
{
#if QT_CONFIG(xcb)
    xcb_connection_t* c = XConnection();
    if (c && window->windowHandle() && window->isVisible() && XAtom(c, "WM_STATE") != XCB_ATOM_NONE)
        return IconicNow(c, static_cast<xcb_window_t>(window->windowHandle()->winId()));
#endif
    return window->isMinimized();
}

QList<QWidget*> BottomToTop(QList<QWidget*> windows)
{
#if QT_CONFIG(xcb)
    xcb_connection_t* c = XConnection();
    if (!c)
        return windows;
    const xcb_window_t root = XRoot(c);
    // The X server's own order: a window manager's list may differ (icewm's).
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree)
        return windows;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const QList<xcb_window_t> order(children, children + xcb_query_tree_children_length(tree));
    std::free(tree);
    // The root window's child that holds the window: the frame the window
    // manager put it in.
    const auto at = [&](const QWidget* w) -> qsizetype {
        if (!w->windowHandle())
            return -1;
        for (auto x = static_cast<xcb_window_t>(w->windowHandle()->winId());;) {
            xcb_query_tree_reply_t* up = xcb_query_tree_reply(c, xcb_query_tree(c, x), nullptr);
            const xcb_window_t parent = up ? up->parent : xcb_window_t(XCB_NONE);
            std::free(up);
            if (parent == root)
                return order.indexOf(x);
            if (parent == XCB_NONE)
                return -1;
            x = parent;
        }
    };
    QHash<const QWidget*, qsizetype> place;
    for (const QWidget* w : windows)
        place.insert(w, at(w));
    std::stable_sort(windows.begin(), windows.end(),
                     [&place](const QWidget* a, const QWidget* b) { return place.value(a) < place.value(b); });
#endif
    return windows;
}

#if QT_CONFIG(xcb)
namespace {
// Whether the window manager lists the atom among those it supports (in
// `list` on the root window); once it does, it is not asked again.
bool Supported(xcb_connection_t* c, xcb_atom_t atom, const char* list = "_NET_SUPPORTED")
{
    static QList<xcb_atom_t> known;
    if (known.contains(atom))
        return true;
    const xcb_window_t root = XRoot(c);
    const xcb_atom_t supported = XAtom(c, list);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int n = xcb_get_property_value_length(reply) / 4;
        found = std::find(atoms, atoms + n, atom) != atoms + n;
    }
    std::free(reply);
    if (found)
        known.append(atom);
    return found;
}
}  // namespace
#endif

void LeaveLayerOnTop(const QWidget* window)
{
#if QT_CONFIG(xcb)
    xcb_connection_t* c = XConnection();
    const QWindow* handle = window->windowHandle();
    const xcb_atom_t layer = c ? XAtom(c, "_WIN_LAYER") : xcb_atom_t(XCB_ATOM_NONE);
    if (!handle || layer == XCB_ATOM_NONE || !Supported(c, layer, "_WIN_PROTOCOLS"))
        return;
    xcb_client_message_event_t e;
    std::memset(&e, 0, sizeof e);
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = static_cast<xcb_window_t>(handle->winId());
    e.type = layer;
    // The normal layer of the older window manager hints.
    e.data.data32[0] = 4;
    e.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, XRoot(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(c);
#else
    Q_UNUSED(window);
#endif
}

std::optional<QMargins> ToldFrame(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    if (!handle)
        return std::nullopt;
#if QT_CONFIG(xcb)
    xcb_connection_t* c = XConnection();
    const xcb_atom_t extents = c ? XAtom(c, "_NET_FRAME_EXTENTS") : xcb_atom_t(XCB_ATOM_NONE);
    if (extents != XCB_ATOM_NONE && Supported(c, extents)) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c, xcb_get_property(c, 0, static_cast<xcb_window_t>(handle->winId()), extents, XCB_ATOM_CARDINAL, 0, 4),
            nullptr);
        std::optional<QMargins> told;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 16) {
            // Left, right, top, bottom in the screen's pixels.
            const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            const qreal scale = handle->devicePixelRatio();
            const auto own = [scale](std::uint32_t n) { return int(std::lround(n / scale)); };
            told = QMargins(own(v[0]), own(v[2]), own(v[1]), own(v[3]));
        }
        std::free(reply);
        // Qt places the window with the frame it holds.
        if (told && handle->frameMargins() != *told)
            return std::nullopt;
        return told;
    }
#endif
    return handle->frameMargins();
}

QEvent::Type FrameToldEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
#if QT_CONFIG(xcb)
    static bool posting = false;
    xcb_connection_t* c = XConnection();
    if (posting || !c || !qApp)
        return type;
    posting = true;
    class FrameReports : public QObject, public QAbstractNativeEventFilter {
    public:
        FrameReports(xcb_atom_t extents, int type) : QObject(qApp), m_extents(extents), m_type(type) {}
        bool nativeEventFilter(const QByteArray& kind, void* message, qintptr*) override
        {
            if (kind != "xcb_generic_event_t")
                return false;
            const auto* e = static_cast<const xcb_generic_event_t*>(message);
            if ((e->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            if (p->atom != m_extents || p->state != XCB_PROPERTY_NEW_VALUE)
                return false;
            // By the window it shows in now: Qt may give a window another
            // native window as it shows it, and the widget keeps the old id.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                const QWindow* shown = w->windowHandle();
                if (shown && shown->handle() && shown->winId() == WId(p->window)) {
                    QCoreApplication::postEvent(w, new QEvent(QEvent::Type(m_type)));
                    break;
                }
            }
            return false;
        }

    private:
        xcb_atom_t m_extents;
        int m_type;
    };
    qApp->installNativeEventFilter(new FrameReports(XAtom(c, "_NET_FRAME_EXTENTS"), type));
#endif
    return type;
}

namespace {
// The main window that KeepDialogsInSight watches.
QPointer<QWidget>& MainWindow()
{
    static QPointer<QWidget> main;
    return main;
}

bool MainWindowDownNow() { return MainWindow() && MinimisedNow(MainWindow()); }

// Whether the window has the focus, as the X server has it now.
bool FocusedNow(QWindow* window)
{
#if QT_CONFIG(xcb)
    if (xcb_connection_t* c = XConnection())
        return FocusedNow(c, static_cast<xcb_window_t>(window->winId()));
#endif
    return window->isActive();
}

// Asks to activate the window, unless the main window is minimised or the
// window has the focus already, as the X server has them now: a window
// manager brings an activated dialog back with the windows it belongs to.
void ActivateUnlessDone(QWindow* window)
{
    if (!MainWindowDownNow() && !FocusedNow(window))
        window->requestActivate();
}
}  // namespace

void ShowDialogsAgain()
{
    QList<QWidget*> open;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (OpenDialog(w))
            open.append(w);
    }
    if (open.isEmpty())
        return;
    std::stable_sort(open.begin(), open.end(),
                     [](const QWidget* a, const QWidget* b) { return DialogsBelow(a) < DialogsBelow(b); });
    for (QWidget* w : open) {
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->raise();
    }
    QWidget* top = QApplication::activeModalWidget();
    if (!top)
        top = open.last();
    top->raise();
    if (top->windowHandle())
        ActivateUnlessDone(top->windowHandle());
}

namespace {
// Watches the changes of state that the window system reports of the open
// dialogs, and acts once the reports already received are taken in, on the
// state then: the window system reports each window's change on its own.
//
// It also keeps Qt from acting on reports it takes in late where that would
// undo a minimise of the main window (a window manager brings an activated
// dialog back with the windows it belongs to): on a map that the window has
// lost since (Qt activates a window then that was asked to be active before
// it was mapped), and on the focus of a window that a modal dialog blocks
// (Qt asks to activate the dialog) while the main window is minimised or
// the dialog has the focus already.
class DialogsInSight : public QObject, public QAbstractNativeEventFilter {
public:
    explicit DialogsInSight(QWidget* main) : QObject(main), m_main(main)
    {
        MainWindow() = main;
        qApp->installEventFilter(this);
        qApp->installNativeEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::WindowStateChange || !e->spontaneous() || !watched->isWidgetType()
            || watched == m_main)
            return false;
        const auto* w = static_cast<QWidget*>(watched);
        const bool was = static_cast<QWindowStateChangeEvent*>(e)->oldState().testFlag(Qt::WindowMinimized);
        if (OpenDialog(w) && (w->isMinimized() ? w->isModal() : was) && !m_queued) {
            m_queued = true;
            QMetaObject::invokeMethod(this, [this] { Recover(); }, Qt::QueuedConnection);
        }
        return false;
    }

    // Returns whether Qt passes the event over.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
#if QT_CONFIG(xcb)
        xcb_connection_t* c = XConnection();
        if (!c || type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        switch (e->response_type & 0x7f) {
        case XCB_MAP_NOTIFY: {
            // A map that the X server has undone since: an unmap follows.
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(e);
            return map->event == map->window && MapStateNow(c, map->window) == XCB_MAP_STATE_UNMAPPED;
        }
        case XCB_FOCUS_IN:
        case XCB_FOCUS_OUT: {
            // Qt passes over the pointer's own focus events.
            const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(e);
            return focus->detail != XCB_NOTIFY_DETAIL_POINTER && StaleFocus(focus->event);
        }
        case XCB_CLIENT_MESSAGE: {
            const auto* protocol = reinterpret_cast<const xcb_client_message_event_t*>(e);
            return protocol->format == 32 && protocol->type == XAtom(c, "WM_PROTOCOLS")
                && protocol->data.data32[0] == XAtom(c, "WM_TAKE_FOCUS") && StaleFocus(protocol->window);
        }
        default: return false;
        }
#else
        Q_UNUSED(type);
        Q_UNUSED(message);
        return false;
#endif
    }

private:
#if QT_CONFIG(xcb)
    static bool StaleFocus(xcb_window_t window)
    {
        QWindow* modal = BlockingModal(window);
        return modal && (MainWindowDownNow() || FocusedNow(modal));
    }
#endif

    // A dialog minimised while the main window or another dialog is up
    // comes back, and so do the others, the top one active.
    void Recover()
    {
        m_queued = false;
        bool down = false;
        bool up = m_main->isVisible() && !MinimisedNow(m_main);
        for (const QWidget* w : QApplication::topLevelWidgets()) {
            if (w != m_main && OpenDialog(w))
                (MinimisedNow(w) ? down : up) = true;
        }
        if (down && up)
            ShowDialogsAgain();
    }

    QWidget* m_main;
    bool m_queued = false;
};
}  // namespace

void KeepDialogsInSight(QWidget* main) { new DialogsInSight(main); }

void ModalTitleBar(QWidget* dialog)
{
    // The fixed-size hint stays where a dialog has it.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           (dialog->windowFlags() & Qt::MSWindowsFixedSizeDialogHint));
    // Tool windows are kept on top; a modal dialog hidden under one would
    // leave the program looking frozen, so it joins them there.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != dialog && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
            break;
        }
    }
}

MsgResult MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& caption)
{
    const QString title = caption.isEmpty() ? QStringLiteral("Corvane") : caption;
    if (Handler())
        return Handler()(MsgCall{text, buttons, icon, title});

    QMessageBox box(DialogOwner());
    ModalTitleBar(&box);
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case MsgIcon::None: break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    switch (buttons) {
    case MsgButtons::OK: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // The pointer is the arrow while the box is up, even during a busy operation.
    const bool busy = QGuiApplication::overrideCursor() != nullptr;
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    const int answer = box.exec();
    if (busy)
        QGuiApplication::restoreOverrideCursor();
    switch (answer) {
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    default: return buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::OK;
    }
}

void SetMsgBoxHandler(MsgHandler handler) { Handler() = std::move(handler); }
void SetFileDialogHandler(FileDialogHandler handler) { FileHandler() = std::move(handler); }

void SetFileDialogSteps(std::function<void()> before, std::function<void()> after)
{
    FileSteps() = Steps{std::move(before), std::move(after)};
}

void SetFileDialogPlacement(std::function<void(QWidget*)> place) { FilePlacement() = std::move(place); }

QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& filter,
                        const QString& initialPath)
{
    return AskFile(false, parent, caption, filter, initialPath);
}

QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& filter,
                        const QString& initialPath)
{
    return AskFile(true, parent, caption, filter, initialPath);
}

QString WithFilterExtension(const QString& path, const QString& filter)
{
    const QString ext = FilterExtension(filter);
    const QString name = QFileInfo(path).fileName();
    if (path.isEmpty() || ext.isEmpty() || name.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return name.endsWith(QLatin1Char('.')) ? path + ext : path + QLatin1Char('.') + ext;
}

void SetLastFileFolder(const QString& folder) { LastFolder() = folder; }

void SetColorDialogHandler(ColorDialogHandler handler) { ColorHandler() = std::move(handler); }
void SetFontDialogHandler(FontDialogHandler handler) { FontHandler() = std::move(handler); }

std::optional<std::int32_t> ChooseColor(QWidget* parent, std::int32_t initial)
{
    if (ColorHandler())
        return ColorHandler()(ColorDialogCall{initial});
    const QColor c = QColorDialog::getColor(ToQColor(initial), DialogOwner(parent));
    if (!c.isValid())
        return std::nullopt;
    return FromQColor(c);
}

std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial)
{
    if (FontHandler())
        return FontHandler()(FontDialogCall{initial});
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, DialogOwner(parent));
    if (!ok)
        return std::nullopt;
    return f;
}

}  // namespace platform
