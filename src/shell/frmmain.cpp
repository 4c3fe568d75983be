/*
 * Builds and runs the program's main frame: an MDI area for document windows, File and Help menus,
 * a toolbar built from button definitions, and a status strip with a message log and a progress
 * strip. The frame stores itself in a file-level pointer, so static entry points such as Instance,
 * FileNew and the menu items can reach it. The menu bar shows either the active document's menus
 * or the frame's own, and is recomputed when a sub-window is activated or destroyed. Log lines
 * reach the CR LF text at once, while the widget gets them either directly or batched until events
 * run. Closing asks once, waits through m_quitConfirmed and OperationEnded while an operation
 * runs, and asks every document before any sub-window is deleted.
 */
#include "frmmain.h"

#include <QPointer>

#include "DocumentWindowHost.h"
#include "ImageLists.h"
#include "MessageLog.h"
#include "Toolbar.h"
#include "frmHistory.h"
#include "frmPattern.h"
#include "tools/frmSampling.h"
#include "frmProperties.h"
#include "mesh/frmMesh.h"
#include "tools/frmSegmentPrimitives.h"
#include "frmSplash.h"
#include "modGlobal.h"
#include "modProgress.h"
#include "modSettings.h"
#include "modView.h"
#include "platform/AppInfo.h"
#include "platform/Dialogs.h"
#include "platform/KeyPresses.h"
#include "platform/MenuNames.h"
#include "platform/PasteGuard.h"
#include "platform/SizeHints.h"
#include "platform/WindowPlaces.h"
#include "print/frmPrint.h"
#include "render/frmMaterial.h"
#include "render/frmRender.h"
#include "select/frmObjectProperties.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QStyleOptionToolButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace {
// The frame made last. Instance returns it, and the destructor clears it only while it still
// points at that frame.
frmmain* g_frame = nullptr;

// A push button with an arrow beside it; the arrow runs its own action.
class DropDownButton : public QToolButton {
public:
    using QToolButton::QToolButton;
    // Runs when the left button goes down on the arrow part. An empty function makes the arrow do
    // nothing, since the press is consumed either way.
    std::function<void()> OnArrow;

protected:
    // The arrow rectangle comes from the style for the button's current options, so it matches
    // what is painted. Consuming the press keeps the empty menu from popping up; any other press
    // goes to QToolButton.
    void mousePressEvent(QMouseEvent* e) override
    {
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        const QRect arrow =
            style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButtonMenu, this);
        if (e->button() == Qt::LeftButton && arrow.contains(e->position().toPoint())) {
            e->accept();
            if (OnArrow)
                OnArrow();
            return;
        }
        QToolButton::mousePressEvent(e);
    }
};

// Gives null both for no sub-window and for a widget that is not an IDocumentWindow.
IDocumentWindow* DocumentOf(QMdiSubWindow* sub)
{
    return sub ? dynamic_cast<IDocumentWindow*>(sub->widget()) : nullptr;
}

// Adds a named action whose trigger calls run. The menu is the connection's context, so the
// connection ends with the menu. Captureless lambdas, as for Program Settings, convert to run.
QAction* MenuItem(QMenu* menu, const char* name, const QString& caption, void (*run)(),
                  const QKeySequence& shortcut = {})
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(shortcut);
    QObject::connect(a, &QAction::triggered, menu, [run] { run(); });
    return a;
}
}  // namespace

frmmain::frmmain(QWidget* parent) : QMainWindow(parent)
{
    // Set before the steps below, so that Instance already gives this frame while they run.
    g_frame = this;
    // Every window's keys: a held key acts in the window of its first press.
    platform::WatchKeyPresses();
    platform::KeepSizeHintsSound();
    platform::TakeWindowPlacesFromServer();
    setObjectName(QStringLiteral("frmmain"));
    setWindowTitle(platform::AppTitle());
    setWindowIcon(ImageLists::ProgramIcon());

    m_mdi = new QMdiArea;
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    m_mdi->setAccessibleName(QStringLiteral("Documents"));
    m_mdi->setBackground(QColor(0x80, 0x80, 0x80));
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this] { ShowMenus(); });

    auto* central = new QWidget;
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(m_mdi, 1);
    setCentralWidget(central);

    BuildMenus();
    BuildToolbar();
    BuildStatusStrip();
    // The status strip is found by the object name BuildStatusStrip gives it, so that call must
    // come first. It lands in the central layout below the MDI area.
    v->addWidget(findChild<QWidget*>(QStringLiteral("StatusBar")));
    // Needs BuildMenus first: with no document window active, it shows m_ownMenus.
    ShowMenus();
    modUI::LoadToolbarImages();
    frmProperties::Register();
    frmHistory::Register();
    frmObjectProperties::Register();
    frmSampling::Register();
    frmSegmentPrimitives::Register();
    frmMesh::Register();
    frmPrint::Register();
    frmMaterial::Register();
    frmRender::Register();
    // These hooks point at modView functions; the destructor resets them so they never outlive the
    // frame.
    platform::SetFileDialogSteps(&modView::KeepToolWindowsUnder, &modView::PutToolWindowsBackOnTop);
    platform::SetFileDialogPlacement(&modView::PlaceDialog);
    platform::KeepDialogsInSight(this);
    platform::GuardPastes();
}

frmmain::~frmmain()
{
    // Closing the MDI area while the frame goes must not reach this half-gone frame.
    disconnect(m_mdi, nullptr, this, nullptr);
    // Only the frame still registered undoes the global hooks.
    if (g_frame == this) {
        g_frame = nullptr;
        platform::SetFileDialogSteps({}, {});
        platform::SetFileDialogPlacement({});
    }
}

frmmain* frmmain::Instance() { return g_frame; }

void frmmain::ShowAtStart()
{
    // Sized to the screen as well, for desktops without a window manager.
    if (QScreen* s = QGuiApplication::primaryScreen())
        setGeometry(s->availableGeometry());
    showMaximized();
}

void frmmain::BuildMenus()
{
    using namespace MenuNames;
    auto* file = new QMenu(QStringLiteral("File"), this);
    file->setObjectName(QString::fromLatin1(mnuFile));
    MenuItem(file, MnuFileNew, QStringLiteral("New"), &frmmain::FileNew, QKeySequence(Qt::CTRL | Qt::Key_N));
    MenuItem(file, mnuFileOpen, QStringLiteral("Open"), &frmmain::FileOpen, QKeySequence(Qt::CTRL | Qt::Key_O));
    MenuItem(file, mnuToolsProgramSettings, QStringLiteral("Program Settings"),
             [] { modSettings::ShowSettingsDialog(QStringLiteral("ActionSetColorOptions")); });
    MenuItem(file, mnuFileQuit, QStringLiteral("Quit"), &modGlobal::QuitApplication);

    auto* help = new QMenu(QStringLiteral("Help"), this);
    help->setObjectName(QString::fromLatin1(mnuHelp));
    MenuItem(help, mnuHelpUserManual, QStringLiteral("User Manual"), &modGlobal::OpenUserManual,
             QKeySequence(Qt::Key_F1));
    MenuItem(help, mnuHelpAbout, QStringLiteral("About"), &frmSplash::ShowAbout);
    // Shown by ShowMenus whenever no document window is current.
    m_ownMenus = {file, help};
}

void frmmain::BuildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("Toolbar"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setAccessibleName(QStringLiteral("Toolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(ImageLists::ToolbarImageSize, ImageLists::ToolbarImageSize));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Each definition becomes one action, stored in m_buttons under def.Key; a separator adds no
    // entry.
    for (const modUI::ToolbarButtonDef& def : modUI::ToolbarButtonDefs()) {
        if (def.Style == modUI::ButtonStyle::Separator) {
            m_toolbar->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(def.Key);
        const QString tip = QString::fromUtf8(def.ToolTip);
        auto* a = new QAction(tip, this);
        a->setObjectName(key);
        a->setToolTip(tip);
        a->setCheckable(def.Style == modUI::ButtonStyle::Check);
        // The key is captured by value, and every click is routed by it to
        // modUI::ToolbarButtonClick.
        connect(a, &QAction::triggered, this, [key] { modUI::ToolbarButtonClick(key); });
        if (def.Style == modUI::ButtonStyle::DropDown) {
            auto* b = new DropDownButton(m_toolbar);
            b->setDefaultAction(a);
            b->setMenu(new QMenu(b));  // gives the button its arrow
            b->setPopupMode(QToolButton::MenuButtonPopup);
            // The arrow calls modView::ToggleHistoryWindow instead of opening the empty menu.
            b->OnArrow = [] { modView::ToggleHistoryWindow(); };
            m_toolbar->addWidget(b);
        } else {
            m_toolbar->addAction(a);
        }
        // Uses the tool tip as the accessible name wherever the toolbar has a widget for the
        // action.
        if (QWidget* w = m_toolbar->widgetForAction(a))
            w->setAccessibleName(tip);
        m_buttons.insert(key, a);
    }
}

void frmmain::BuildStatusStrip()
{
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("StatusBar"));
    strip->setAccessibleName(QStringLiteral("Status"));
    // 23 pixels is the 21-pixel message box plus the 1-pixel top and bottom margins.
    strip->setFixedHeight(23);
    auto* h = new QHBoxLayout(strip);
    h->setContentsMargins(0, 1, 0, 1);
    h->setSpacing(0);

    m_messages = new QPlainTextEdit;
    m_messages->setObjectName(QStringLiteral("txtMessages"));
    m_messages->setAccessibleName(QStringLiteral("Application Messages"));
    m_messages->setReadOnly(true);
    m_messages->setFixedSize(289, 21);
    m_messages->setFont(QFont(QStringLiteral("Courier New"), 9));
    m_messages->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_messages->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_messages->setFrameShape(QFrame::NoFrame);
    m_messages->document()->setDocumentMargin(1);
    QPalette p = m_messages->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    m_messages->setPalette(p);
    // The log keeps CR LF while the widget uses LF; both start with the same header line.
    m_log = QStringLiteral("Application Messages\r\n");
    m_messages->setPlainText(QStringLiteral("Application Messages\n"));
    h->addWidget(m_messages);
    h->addStretch(0);

    // At the right end, 705 pixels wide where the frame has the room; on a
    // narrower frame the bar gives way, so the frame never grows past the
    // screen and Cancel stays on it.
    auto* frame = new QFrame;
    m_frameProgress = frame;
    frame->setObjectName(QStringLiteral("frameProgress"));
    frame->setAccessibleName(QStringLiteral("Progress"));
    // At full width, the 601-pixel bar and the 81-pixel Cancel leave 23 pixels of stretch between
    // them.
    frame->setMaximumWidth(705);
    auto* fh = new QHBoxLayout(frame);
    fh->setContentsMargins(0, 0, 0, 0);
    fh->setSpacing(0);
    m_progressBar = new QProgressBar;
    m_progressBar->setObjectName(QStringLiteral("ProgressBar"));
    m_progressBar->setAccessibleName(QStringLiteral("Progress"));
    m_progressBar->setFixedHeight(15);
    m_progressBar->setMaximumWidth(601);
    m_progressBar->setTextVisible(false);
    m_cmdCancelProgress = new QPushButton(QStringLiteral("Cancel"));
    m_cmdCancelProgress->setObjectName(QStringLiteral("cmdCancelProgress"));
    m_cmdCancelProgress->setFixedSize(81, 15);
    m_cmdCancelProgress->setFocusPolicy(Qt::NoFocus);
    connect(m_cmdCancelProgress, &QPushButton::clicked, this, [] { modProgress::CancelProgress(); });
    fh->addWidget(m_progressBar, 1);
    fh->addStretch(0);
    fh->addWidget(m_cmdCancelProgress);
    // Stays hidden until modProgress::StartProgress shows it; EndProgress hides it again.
    frame->hide();
    h->addWidget(frame, 1);
}

// The active document window's menus, or the frame's own while none is.
void frmmain::ShowMenus()
{
    const IDocumentWindow* doc = DocumentOf(m_mdi->currentSubWindow());
    // A document's menus replace the frame's own entirely; null entries are skipped below.
    const QList<QMenu*> menus = doc ? doc->WindowMenus() : m_ownMenus;
    QList<QAction*> wanted;
    for (QMenu* m : menus) {
        if (m)
            wanted.append(m->menuAction());
    }
    // Activating a window with the same menus leaves the bar as it is, without a rebuild.
    if (menuBar()->actions() == wanted)
        return;
    menuBar()->clear();
    for (QAction* a : wanted)
        menuBar()->addAction(a);
}

QMdiSubWindow* frmmain::AddDocumentWindow(QWidget* window)
{
    QMdiSubWindow* sub = m_mdi->addSubWindow(window);
    // Ctrl+W is the document's Whole Object, not the sub-window's Close
    // (documents close with Ctrl+Q): both would leave the key to neither.
    if (QMenu* menu = sub->systemMenu()) {
        for (QAction* a : menu->actions()) {
            QList<QKeySequence> keys = a->shortcuts();
            if (keys.removeAll(QKeySequence(Qt::CTRL | Qt::Key_W)) > 0)
                a->setShortcuts(keys);
        }
    }
    // Queued, so the menus are worked out once the destroyed sub-window has left the MDI area.
    connect(sub, &QObject::destroyed, this, [this] { ShowMenus(); }, Qt::QueuedConnection);
    return sub;
}

QList<IDocumentWindow*> frmmain::DocumentWindows() const
{
    QList<IDocumentWindow*> out;
    // Sub-windows without a document widget are left out; the order is the MDI area's list order.
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        if (IDocumentWindow* d = DocumentOf(sub))
            out.append(d);
    }
    return out;
}

void frmmain::AppendMessage(const QString& message, bool hold)
{
    QString shown = message;
    // Only the widget's copy is converted to LF; the log keeps the message as given.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Once the log reaches MessageLogCapacity characters, it starts over and the widget is to be
    // replaced by this line alone. The leading LF leaves an empty first line, and lines still held
    // are dropped from the widget.
    if (m_log.size() >= modUI::MessageLogCapacity) {
        m_log.clear();
        m_held = QStringLiteral("\n") + shown;
        m_heldReplace = true;
    } else if (m_holding) {
        m_held += QLatin1Char('\n') + shown;
    } else {
        m_held = shown;
    }
    // After a reset the log begins with CR LF, then this message.
    m_log += QStringLiteral("\r\n") + message;
    // Only the first held line since the last showing schedules a showing; later held lines ride
    // on that timer.
    if (!m_holding && hold)
        QTimer::singleShot(0, this, &frmmain::ShowHeldMessages);
    m_holding = true;
    // A line that is not held shows at once everything pending, held lines included.
    if (!hold)
        ShowHeldMessages();
    emit MessageAdded(message);
}

void frmmain::ShowHeldMessages()
{
    // Nothing pending, as when the timer fires after a not-held line has already shown the held
    // ones.
    if (!m_holding)
        return;
    // One block per line either way, as line by line.
    if (m_heldReplace)
        m_messages->setPlainText(m_held);
    else
        m_messages->appendPlainText(m_held);
    m_held.clear();
    m_holding = false;
    m_heldReplace = false;
    m_messages->moveCursor(QTextCursor::End);
    m_messages->ensureCursorVisible();
}

void frmmain::FileNew() { modGlobal::CreatePatternWindow(OutputMode::Pattern, true); }

// The opened window has drawn itself, fitted, once its document was in place.
void frmmain::FileOpen() { modGlobal::OpenPatternFile(); }

bool frmmain::event(QEvent* e)
{
    // Each activation refreshes the title and the toolbar images.
    if (e->type() == QEvent::WindowActivate) {
        setWindowTitle(platform::AppTitle());
        modUI::LoadToolbarImages();
    }
    return QMainWindow::event(e);
}

void frmmain::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::WindowStateChange) {
        // The tool windows are minimised with the frame, and the dialogs come back when the frame
        // leaves the minimised state.
        if (isMinimized())
            modView::MinimizeToolWindows();
        else if (static_cast<QWindowStateChangeEvent*>(e)->oldState().testFlag(Qt::WindowMinimized))
            platform::ShowDialogsAgain();
    }
    QMainWindow::changeEvent(e);
}

// Every document is asked before any window goes: a No or a Cancel anywhere
// keeps them all.
void frmmain::closeEvent(QCloseEvent* e)
{
    // Reads and resets the flag in one step, so one confirmation covers a single close attempt.
    const bool confirmed = std::exchange(m_quitConfirmed, false);
    if (!confirmed &&
        platform::MsgBox(QStringLiteral("Do you really want to Quit Corvane?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Exclamation) != platform::MsgResult::Yes) {
        e->ignore();
        return;
    }
    // A running operation stops at its next step, as for File > Quit; the
    // documents are asked once it has ended.
    if (OperationRunning()) {
        modProgress::RequestQuit();
        // The close is refused for now; OperationEnded calls close again, and this flag skips the
        // question.
        m_quitConfirmed = true;
        e->ignore();
        return;
    }
    // The close check lets events through: a window closed meanwhile is
    // simply gone from the list.
    QList<QPointer<QMdiSubWindow>> subs;
    // Copied into QPointers before asking, because QueryClose may run events that delete
    // sub-windows.
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        subs.append(sub);
    for (const QPointer<QMdiSubWindow>& sub : subs) {
        IDocumentWindow* doc = sub ? DocumentOf(sub) : nullptr;
        if (doc && !doc->QueryClose()) {
            // A refusal withdraws the quit request, so later operations are no longer told to
            // stop.
            modProgress::ClearQuitRequest();
            e->ignore();
            return;
        }
    }
    // Deleted through the event loop, so that nothing running in a window
    // loses it under its feet.
    for (const QPointer<QMdiSubWindow>& sub : subs) {
        if (!sub)
            continue;
        sub->hide();
        sub->deleteLater();
    }
    e->accept();
    // Accepting alone would only close the frame; QuitApplication ends the program.
    modGlobal::QuitApplication();
}

bool frmmain::OperationRunning() const
{
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        // Only frmPattern windows can report being busy; other document windows never count.
        const auto* window = dynamic_cast<const frmPattern*>(DocumentOf(sub));
        if (window && window->IsBusy())
            return true;
    }
    return false;
}

void frmmain::OperationEnded()
{
    // With no close waiting, an operation's end needs nothing more.
    if (!m_quitConfirmed)
        return;
    // Deferred to the event loop, so the ending operation finishes unwinding first. Both
    // conditions are checked again, since another operation may have started meanwhile.
    QTimer::singleShot(0, this, [this] {
        if (m_quitConfirmed && !OperationRunning())
            close();
    });
}
