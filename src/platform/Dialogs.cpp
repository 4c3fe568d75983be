#include "Dialogs.h"

#include "Colour.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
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

struct Aside {
    std::function<void()> Before, After;
};
Aside& FileAside()
{
    static Aside a;
    return a;
}

// The aside steps around one file dialog, undone however it ends.
class AsideScope {
public:
    AsideScope() : m_after(FileAside().After)
    {
        if (FileAside().Before)
            FileAside().Before();
    }
    ~AsideScope()
    {
        if (m_after)
            m_after();
    }
    AsideScope(const AsideScope&) = delete;
    AsideScope& operator=(const AsideScope&) = delete;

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

QString AskFile(bool save, QWidget* parent, const QString& caption, const QString& filter,
                const QString& initialPath)
{
    const AsideScope aside;
    const QString start = StartPath(initialPath);
    QString chosen;
    if (FileHandler()) {
        chosen = FileHandler()(FileDialogCall{save, caption, filter, start});
    } else {
        // A parent that has stepped aside hands the dialog to its visible owner.
        QFileDialog dialog(DialogOwner(parent), caption, start, QtFilter(filter));
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // Added before the dialog asks about overwriting, so it asks about
        // the file that is written.
        if (save)
            dialog.setDefaultSuffix(FilterExtension(filter));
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
    top->activateWindow();
}

namespace {
// Whether the window is minimised as the window system has it now. The
// window system reports each window's change on its own, one maybe well
// after another: an X server is asked for the window manager's state.
bool MinimisedNow(const QWidget* w)
{
#if QT_CONFIG(xcb)
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !w->windowHandle() || !w->isVisible())
        return w->isMinimized();
    // The program has one connection: its atom is asked once.
    static const xcb_atom_t state = [c] {
        static const char name[] = "WM_STATE";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
        xcb_atom_t found = XCB_ATOM_NONE;
        if (atom)
            found = atom->atom;
        std::free(atom);
        return found;
    }();
    if (state == XCB_ATOM_NONE)
        return w->isMinimized();
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, static_cast<xcb_window_t>(w->windowHandle()->winId()), state, state, 0, 1),
        nullptr);
    // ICCCM: 3 is IconicState.
    const bool iconic = reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4
                     && *static_cast<const std::uint32_t*>(xcb_get_property_value(reply)) == 3;
    std::free(reply);
    return iconic;
#else
    return w->isMinimized();
#endif
}

// Watches the changes of state that the window system reports of the open
// dialogs, and acts once the reports already received are taken in, on the
// state then: the window system reports each window's change on its own.
class DialogsInSight : public QObject {
public:
    explicit DialogsInSight(QWidget* main) : QObject(main), m_main(main) { qApp->installEventFilter(this); }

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

private:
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

void SetFileDialogAside(std::function<void()> before, std::function<void()> after)
{
    FileAside() = Aside{std::move(before), std::move(after)};
}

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
