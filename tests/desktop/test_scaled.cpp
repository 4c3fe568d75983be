// On a scaled desktop (QT_SCALE_FACTOR 1.5 or 2), as on any other: every
// tool window and every dialog placed at the pointer opens at its own size,
// its frame wholly on the screen in the X server's pixels, and no window
// tells the window manager a negative base size. A window larger than the
// screen, or the program's memory past a bound, ends the test early: such a
// window takes all the machine's memory.
#include "DocWinFixture.h"
#include "ToolWindowFlags.h"
#include "Keysyms.h"
#include "XDesktop.h"
#include "platform/Dialogs.h"
#include "platform/XConnection.h"
#include "render/frmMaterial.h"
#include "render/frmRender.h"
#include "shell/modView.h"
#include "view/CanvasProperties.h"

#include <QFileDialog>
#include <QHash>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

using namespace testsupport;
using desktop::WmState;
using desktop::XDesktop;
using modView::ToolWindow;
using namespace desktop::keys;

namespace {


constexpr std::int64_t MemoryBound = std::int64_t(1536) << 20;

std::int64_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0;
    std::int64_t resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Ends the program, with a word why, as soon as its memory passes the
// bound, wherever the program is busy meanwhile.
class MemoryGuard {
public:
    MemoryGuard()
        : m_thread([this] {
              while (!m_stop) {
                  if (ResidentBytes() > MemoryBound) {
                      std::fprintf(stderr, "The program's memory passed %lld MB\n",
                                   static_cast<long long>(MemoryBound >> 20));
                      std::_Exit(1);
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
          })
    {
    }
    ~MemoryGuard()
    {
        m_stop = true;
        m_thread.join();
    }
    MemoryGuard(const MemoryGuard&) = delete;
    MemoryGuard& operator=(const MemoryGuard&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The sizes the window system gave the program's windows beyond those the
// program asked: a window manager may make a window as large as the X
// server allows.
class GrownByTheWindowSystem : public QObject {
public:
    GrownByTheWindowSystem() { qApp->installEventFilter(this); }
    QHash<const QWidget*, QSize> Grown;
    QHash<const QWidget*, QSize> Asked;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if ((e->type() != QEvent::Resize && e->type() != QEvent::Show) || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow())
            return false;
        // A report may come late, of a size asked before: the largest
        // asked since the window was shown is its own.
        const QSize size = w->size();
        if (e->type() == QEvent::Show) {
            m_asked.insert(w, size);
        } else if (!e->spontaneous()) {
            m_asked.insert(w, size.expandedTo(m_asked.value(w)));
        } else if (size.width() > m_asked.value(w).width() + 1 || size.height() > m_asked.value(w).height() + 1) {
            Grown.insert(w, size);
            Asked.insert(w, m_asked.value(w));
        }
        return false;
    }

private:
    QHash<const QWidget*, QSize> m_asked;
};

// Counts the events of a type that reach a widget.
class EventCounter : public QObject {
public:
    EventCounter(QWidget* w, QEvent::Type type, int& seen) : m_widget(w), m_type(type), m_seen(seen)
    {
        w->installEventFilter(this);
    }
    ~EventCounter() override { m_widget->removeEventFilter(this); }
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == m_type)
            ++m_seen;
        return false;
    }

private:
    QWidget* m_widget;
    QEvent::Type m_type;
    int& m_seen;
};

class ScaledDesktop : public DocWinTest {
protected:
    RealDialogs Real;
    XDesktop X;
    MemoryGuard Guard;
    GrownByTheWindowSystem WindowSystem;

    void SetUp() override
    {
        ASSERT_TRUE(X.Connected());
        DocWinTest::SetUp();
        ASSERT_TRUE(Wait([this] { return X.State(Id(Frame.get())) == WmState::Normal; })) << X.Describe();
        ExpectSoundHints(Frame.get());
    }
    void TearDown() override
    {
        modView::SetCanvasPropertiesHandler([](frmCanvasProperties&) {});
        ClearToolWindowFlags();
        DocWinTest::TearDown();
    }
    static desktop::Window Id(QWidget* w) { return XDesktop::Of(w); }
    // Sets the window's frame as a window manager tells it, in the screen's
    // pixels, and returns once the X server has it.
    static void TellFrame(QWidget* w, const QMargins& m)
    {
        xcb_connection_t* c = platform::XConnection();
        const std::uint32_t extents[] = {std::uint32_t(m.left()), std::uint32_t(m.right()), std::uint32_t(m.top()),
                                         std::uint32_t(m.bottom())};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, Id(w), platform::XAtom(c, "_NET_FRAME_EXTENTS"),
                            XCB_ATOM_CARDINAL, 32, 4, extents);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    static bool Wait(const std::function<bool()>& condition) { return XDesktop::WaitFor(condition); }

    // The main window up, active and holding the keyboard, the pointer in
    // the screen's far corner: a window placed at the pointer is pulled
    // against the screen's right and bottom edges.
    void ReadyForKeys()
    {
        const QRect screen = X.Screen();
        X.MovePointer(screen.right(), screen.bottom());
        X.Activate(Id(Frame.get()));
        ASSERT_TRUE(Wait([this] { return X.Active() == Id(Frame.get()) && Frame->isActiveWindow(); }))
            << "the main window is not active" << X.Describe();
    }
    // File > New by its key with the main window active, as the user makes
    // a document: the check runs on Canvas Properties, then OK.
    void NewThroughCanvasProperties(const std::function<void(QWidget*)>& check)
    {
        modView::SetCanvasPropertiesHandler({});
        ReadyForKeys();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(WhileModal([&] { QTest::keyClick(Frame.get(), Qt::Key_N, Qt::ControlModifier); },
                               [&](QWidget* d) {
                                   check(d);
                                   qobject_cast<QDialog*>(d)->accept();
                               }))
            << "File > New opened nothing";
    }
    void ExpectSoundHints(QWidget* w)
    {
        const std::optional<QSize> base = X.BaseSize(Id(w));
        if (base) {
            EXPECT_TRUE(base->width() >= 0 && base->height() >= 0)
                << w->windowTitle().toStdString() << " tells the window manager a base size of " << base->width()
                << " x " << base->height();
        }
    }
    bool LargerThanTheScreen(QWidget* w)
    {
        const QSize size = X.Geometry(Id(w)).size();
        const QSize screen = X.Screen().size();
        return size.width() > screen.width() || size.height() > screen.height();
    }
    // Once the window manager has framed the window and the program has
    // taken that in: the frame lies wholly on the
    // screen in the X server's pixels, and the window has the size the
    // program gave it, no larger one that the window system gave.
    void ExpectOnTheScreenAtItsOwnSize(QWidget* w)
    {
        SCOPED_TRACE(w->windowTitle().toStdString());
        const desktop::Window id = Id(w);
        ASSERT_TRUE(Wait([&] {
            return LargerThanTheScreen(w) || (X.State(id) == WmState::Normal && X.FrameExtents(id));
        })) << "the window manager did not frame it" << X.Describe();
        ASSERT_FALSE(LargerThanTheScreen(w)) << "it came " << X.Geometry(id).width() << " x "
                                             << X.Geometry(id).height() << " on a screen of "
                                             << X.Screen().width() << " x " << X.Screen().height();
        // The program has taken in the frame (and placed the window again),
        // what it asked then has reached the window manager, which has
        // done it, and the program has taken that in.
        ASSERT_TRUE(X.TakenIn(id));
        xcb_flush(platform::XConnection());
        ASSERT_TRUE(X.Barrier(Id(Frame.get()))) << X.Describe();
        ASSERT_TRUE(X.TakenIn(id));
        ExpectSoundHints(w);
        const QRect client = X.Geometry(id);
        const QRect frame = client.marginsAdded(*X.FrameExtents(id));
        const QRect room = X.WorkArea();
        EXPECT_TRUE(room.contains(frame)) << "the frame (" << frame.left() << ", " << frame.top() << ") to ("
                                          << frame.right() << ", " << frame.bottom() << ") leaves the room ("
                                          << room.left() << ", " << room.top() << ") to (" << room.right() << ", "
                                          << room.bottom() << ")";
        const QSize grown = WindowSystem.Grown.value(w);
        EXPECT_FALSE(grown.isValid()) << "the window system made it " << grown.width() << " x " << grown.height() << ", asked "
                                     << WindowSystem.Asked.value(w).width() << " x " << WindowSystem.Asked.value(w).height();
        const qreal scale = w->devicePixelRatioF();
        const QSize own(int(std::lround(w->width() * scale)), int(std::lround(w->height() * scale)));
        EXPECT_LE(std::abs(client.width() - own.width()), 1)
            << "it is " << client.width() << " wide, and the program has it " << own.width();
        EXPECT_LE(std::abs(client.height() - own.height()), 1)
            << "it is " << client.height() << " high, and the program has it " << own.height();
    }
};

struct Opening {
    ToolWindow Which;
    std::uint32_t Key;  // with Ctrl where the modifier is given; else its menu item
    std::uint32_t Modifier;
    const char* MenuItem;
};

// Each tool window as the user opens it: by its key where it has one,
// else by its item in the document window's menus.
const Opening ToolWindows[] = {
    {ToolWindow::ObjectProperties, KeyF4, 0, nullptr},
    {ToolWindow::Navigator, 'n', 0, nullptr},
    {ToolWindow::Numeric, 't', KeyControl, nullptr},
    {ToolWindow::Sampler, 'p', KeyControl, nullptr},
    {ToolWindow::MeshOptions, 'm', KeyControl, nullptr},
    {ToolWindow::RenderingOptions, 'r', KeyControl, nullptr},
    {ToolWindow::SegmentPrimitives, 0, 0, "mnuEditCreateSegment"},
    {ToolWindow::Print, 0, 0, "mnuWindowPrint"},
    {ToolWindow::FileProperties, 0, 0, "mnuFileProperties"},
    {ToolWindow::Materials, 0, 0, "mnuWindowMaterial"},
    {ToolWindow::History, 0, 0, "mnuViewHistory"},
    {ToolWindow::Guides, 0, 0, "mnuViewGuideDialog"},
};

// The document comes as the user makes it, through Canvas Properties: before
// a tool window's first show its frame is estimated from that dialog's, which
// may differ from its own (Fluxbox gives a window that can be resized a
// handle at the bottom).
TEST_F(ScaledDesktop, EveryToolWindowOpensOnTheScreenAtItsOwnSize)
{
    NewThroughCanvasProperties([&](QWidget* d) { ExpectOnTheScreenAtItsOwnSize(d); });
    ASSERT_FALSE(HasFatalFailure());
    frmPattern* w = Active();
    ASSERT_TRUE(w);
    for (const Opening& o : ToolWindows) {
        QWidget* tool = modView::GetToolWindow(o.Which);
        ASSERT_TRUE(tool);
        SCOPED_TRACE(tool->windowTitle().toStdString());
        ReadyForKeys();
        ASSERT_FALSE(HasFatalFailure());
        if (o.Key) {
            X.Key(o.Key, o.Modifier);
        } else {
            QAction* item = modGlobal::FindMenuItem(w, QLatin1String(o.MenuItem));
            ASSERT_TRUE(item);
            item->trigger();
        }
        ASSERT_TRUE(Wait([&] { return tool->isVisible(); })) << "it did not open";
        ExpectOnTheScreenAtItsOwnSize(tool);
        modView::Toggle(o.Which);
        ASSERT_TRUE(Wait([&] { return X.State(Id(tool)) != WmState::Normal; })) << X.Describe();
    }
}

// Canvas Properties (File > New), Program Settings and Material Parameters,
// each placed at the pointer; and a message box.
TEST_F(ScaledDesktop, DialogsOpenOnTheScreenAtTheirOwnSize)
{
    modView::SetCanvasPropertiesHandler({});
    const auto check = [this](QWidget* d) {
        X.Activate(Id(d));
        ExpectOnTheScreenAtItsOwnSize(d);
    };
    ReadyForKeys();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(WhileModal([&] { QTest::keyClick(Frame.get(), Qt::Key_N, Qt::ControlModifier); }, check))
        << "File > New opened nothing";
    frmPattern* w = Active();
    ASSERT_TRUE(w);
    ReadyForKeys();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(WhileModal([&] { modGlobal::FindMenuItem(w, QStringLiteral("mnuFileProgramSettings"))->trigger(); },
                           check));
    modView::Toggle(ToolWindow::Materials);
    auto* materials = qobject_cast<frmMaterial*>(modView::GetToolWindow(ToolWindow::Materials));
    ASSERT_TRUE(materials);
    ExpectOnTheScreenAtItsOwnSize(materials);
    ReadyForKeys();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(WhileModal([&] { materials->cmdAdd->click(); }, check));
    modView::Toggle(ToolWindow::RenderingOptions);
    auto* render = qobject_cast<frmRender*>(modView::GetToolWindow(ToolWindow::RenderingOptions));
    ASSERT_TRUE(render);
    EXPECT_TRUE(WhileModal([&] { render->cmdRender->click(); }, [&](QWidget* box) {
        ASSERT_TRUE(Wait([&] { return X.State(Id(box)) == WmState::Normal; })) << X.Describe();
        ExpectSoundHints(box);
        EXPECT_FALSE(LargerThanTheScreen(box));
    })) << "Render showed no message";
}

// Open and Save As (an untitled document's Save): Qt's file dialogs, however
// large Qt makes them.
TEST_F(ScaledDesktop, FileDialogsOpenOnTheScreenAtTheirOwnSize)
{
    // The new window is the active one once the window manager has the
    // main window active. The key is a shortcut of the active window.
    ReadyForKeys();
    ASSERT_FALSE(HasFatalFailure());
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w || Wait([&] { return (w = Active()) != nullptr; }));
    for (const char* item : {"mnuFileOpen", "mnuFileSave"}) {
        SCOPED_TRACE(item);
        ReadyForKeys();
        ASSERT_FALSE(HasFatalFailure());
        QAction* action = modGlobal::FindMenuItem(w, QLatin1String(item));
        ASSERT_TRUE(action);
        EXPECT_TRUE(WhileModal([&] { action->trigger(); },
                               [&](QWidget* d) {
                                   EXPECT_TRUE(qobject_cast<QFileDialog*>(d)) << d->windowTitle().toStdString();
                                   ExpectOnTheScreenAtItsOwnSize(d);
                               }))
            << "it opened no dialog";
    }
}

// A shown window's frame is known once the window manager has told it and Qt
// has taken that in: Qt places the window with the frame it holds, which may
// be a guess from the window tree made while the window was being framed.
TEST_F(ScaledDesktop, AWindowsFrameIsTheOneTheWindowManagerToldLast)
{
    ReadyForKeys();
    ASSERT_FALSE(HasFatalFailure());
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w || Wait([&] { return Active() != nullptr; }));
    modView::Toggle(ToolWindow::Navigator);
    QWidget* tool = modView::GetToolWindow(ToolWindow::Navigator);
    ASSERT_TRUE(tool);
    ExpectOnTheScreenAtItsOwnSize(tool);
    ASSERT_FALSE(HasFatalFailure());
    const QMargins before = tool->windowHandle()->frameMargins();
    const std::optional<QMargins> was = X.FrameExtents(Id(tool));
    ASSERT_TRUE(was);
    // In the screen's pixels, whole in the window's own at 1.5 and 2.
    TellFrame(tool, QMargins(6, 12, 18, 24));
    EXPECT_EQ(tool->windowHandle()->frameMargins(), before) << "Qt took in the new frame at once";
    EXPECT_FALSE(platform::ToldFrame(tool)) << "a frame Qt has not taken in counts as known";
    const qreal scale = tool->devicePixelRatioF();
    const auto own = [scale](int n) { return int(std::lround(n / scale)); };
    EXPECT_TRUE(Wait([&] { return platform::ToldFrame(tool).has_value(); }));
    EXPECT_EQ(platform::ToldFrame(tool), QMargins(own(6), own(12), own(18), own(24)));
    TellFrame(tool, *was);
    EXPECT_TRUE(Wait([&] { return platform::ToldFrame(tool) == QMargins(own(was->left()), own(was->top()),
                                                                        own(was->right()), own(was->bottom())); }));
    modView::Toggle(ToolWindow::Navigator);
}

// A frame told reaches the window's widget where Qt gave the window another
// native window as it showed it and the widget kept the old id (Canvas
// Properties, File > New).
TEST_F(ScaledDesktop, AFrameToldReachesAWindowShownInANewNativeWindow)
{
    const QEvent::Type told = platform::FrameToldEvent();
    NewThroughCanvasProperties([&](QWidget* d) {
        ExpectOnTheScreenAtItsOwnSize(d);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_NE(d->internalWinId(), d->windowHandle()->winId()) << "the widget has the id of the window it shows in";
        int seen = 0;
        EventCounter counter(d, told, seen);
        const std::optional<QMargins> was = X.FrameExtents(Id(d));
        ASSERT_TRUE(was);
        TellFrame(d, QMargins(6, 12, 18, 24));
        EXPECT_TRUE(Wait([&] { return seen > 0; })) << "the frame told never reached it";
        TellFrame(d, *was);
    });
}

}  // namespace
