// The program's windows on an X server with a real window manager, driven the
// way task bars and pagers drive them: the open dialogs go down
// and come back with the main window, in their order, the top one active; a
// dialog minimised alone comes back; a maximised one stays maximised; after
// each, Escape answers the dialog and Ctrl+M shows the Mesh window.
#include "DocWinFixture.h"
#include "ToolWindowFlags.h"
#include "Keysyms.h"
#include "XDesktop.h"
#include "render/frmMaterial.h"
#include "render/frmMaterialParameters.h"
#include "render/frmRender.h"
#include "shell/frmSettings.h"
#include "shell/ColorBox.h"
#include "shell/modView.h"
#include "tools/frmMRS.h"
#include "view/frmGuides.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <algorithm>

using namespace testsupport;
using desktop::WmState;
using desktop::XDesktop;
using modView::ToolWindow;
using namespace desktop::keys;

namespace {


// No test starts before the window manager manages the screen.
class WindowManagerUp : public ::testing::Environment {
public:
    void SetUp() override
    {
        XDesktop x;
        ASSERT_TRUE(x.Connected()) << "no X server";
        ASSERT_TRUE(XDesktop::WaitFor([&x] { return !x.WindowManager().isEmpty(); }))
            << "no window manager came up";
    }
};
const auto* const WmEnvironment = ::testing::AddGlobalTestEnvironment(new WindowManagerUp);

QWidget* Tool(ToolWindow which) { return modView::GetToolWindow(which); }

// Tells when the program takes in a change of the window's state that
// `change` picks, and runs `meanwhile` right then, once, before the program
// acts on it: the program is busy meanwhile and takes in nothing. (A
// window's own filters run after the program's application-wide ones, and
// before the window's own handling.)
class StateChangeTakenIn : public QObject {
public:
    using Pick = std::function<bool(const QWidget*, const QWindowStateChangeEvent*)>;
    StateChangeTakenIn(QWidget* w, Pick change, std::function<void()> meanwhile = {})
        : m_window(w), m_change(std::move(change)), m_meanwhile(std::move(meanwhile))
    {
        w->installEventFilter(this);
    }
    ~StateChangeTakenIn() override { m_window->removeEventFilter(this); }
    StateChangeTakenIn(const StateChangeTakenIn&) = delete;
    StateChangeTakenIn& operator=(const StateChangeTakenIn&) = delete;

    bool eventFilter(QObject*, QEvent* e) override
    {
        if (!Seen && e->type() == QEvent::WindowStateChange && e->spontaneous()
            && m_change(m_window, static_cast<const QWindowStateChangeEvent*>(e))) {
            Seen = true;
            if (m_meanwhile)
                m_meanwhile();
        }
        return false;
    }
    bool Seen = false;

private:
    QWidget* m_window;
    Pick m_change;
    std::function<void()> m_meanwhile;
};

bool WentDown(const QWidget* w, const QWindowStateChangeEvent*) { return w->isMinimized(); }
bool CameBack(const QWidget* w, const QWindowStateChangeEvent* e)
{
    return e->oldState().testFlag(Qt::WindowMinimized) && !w->isMinimized();
}

class Desktop : public DocWinTest {
protected:
    RealDialogs Real;
    XDesktop X;

    void SetUp() override
    {
        ASSERT_TRUE(X.Connected());
        DocWinTest::SetUp();
        // Active, as the user's click leaves it: the frame's shortcuts act
        // there only (a window manager may leave the focus where it was).
        ASSERT_TRUE(X.ActivateAndWait(Frame.get(), Frame.get())) << X.Describe();
    }
    void TearDown() override
    {
        ClearToolWindowFlags();
        DocWinTest::TearDown();
    }
    static desktop::Window Id(QWidget* w) { return XDesktop::Of(w); }
    static bool Wait(const std::function<bool()>& condition) { return XDesktop::WaitFor(condition); }
    QString Name(QWidget* w) const { return w->windowTitle(); }

    // The main window as a task bar takes it down. A window manager may let
    // a request pass while a dialog has only just come up: then, as a user
    // would, the task bar is clicked again. Whether it passed is read once
    // the window manager has taken the request in, from the main window's
    // state alone: which window is active may still be changing then.
    void FrameDown() { ClickDown(Frame.get(), [this] { return X.State(Id(Frame.get())) != WmState::Normal; }); }
    // Any window taken down so, until `down` holds once the window manager
    // has taken the request in.
    void ClickDown(QWidget* w, const std::function<bool()>& down)
    {
        for (Clicks = 1; Clicks <= 20; ++Clicks) {
            X.Iconify(Id(w));
            ASSERT_TRUE(X.Barrier(Id(Frame.get()))) << X.Describe();
            if (down())
                return;
        }
    }
    int Clicks = 0;
    // Brought back as a pager brings it back.
    void FrameUp()
    {
        X.Activate(Id(Frame.get()));
        EXPECT_TRUE(Wait([this] { return X.State(Id(Frame.get())) == WmState::Normal; })) << X.Describe();
    }
    bool AllIn(const QList<QWidget*>& windows, WmState state)
    {
        return std::all_of(windows.begin(), windows.end(), [&](QWidget* w) { return X.State(Id(w)) == state; });
    }
    // The main window and each dialog down.
    void ExpectDown(const QList<QWidget*>& dialogs)
    {
        EXPECT_TRUE(Wait([&] { return AllIn(QList<QWidget*>(dialogs) << Frame.get(), WmState::Iconic); }))
            << "the dialogs are not down with the main window (" << Clicks << " clicks)" << X.Describe();
    }
    // Each dialog shown, above the one below it, the top one active; then
    // the program has taken in that they are back, and the window manager
    // what the program asked then (it activates the top dialog once it takes
    // in the main window's return, which brings back a window that a task
    // bar took down meanwhile).
    void ExpectBack(const QList<QWidget*>& dialogs)
    {
        EXPECT_TRUE(Wait([&] { return Back(dialogs); })) << "the dialogs are not back in their order, the top one active"
                                                         << X.Describe();
        EXPECT_TRUE(X.TakenIn(Id(Frame.get())));
        EXPECT_TRUE(X.Barrier(Id(Frame.get()))) << X.Describe();
    }
    bool Back(const QList<QWidget*>& dialogs)
    {
        if (!AllIn(QList<QWidget*>(dialogs) << Frame.get(), WmState::Normal) || X.Active() != Id(dialogs.last()))
            return false;
        const QList<desktop::Window> stack = X.Stacking();
        qsizetype below = -1;
        for (QWidget* d : dialogs) {
            const qsizetype at = stack.indexOf(Id(d));
            if (at <= below)
                return false;
            below = at;
        }
        return true;
    }
    // Once the window manager has done what it was asked, the program is
    // either down whole or up whole, the top dialog active: never up with a
    // dialog out of sight. Down, it comes back whole with the main window.
    void ExpectWholeAndBack(const QList<QWidget*>& dialogs)
    {
        EXPECT_TRUE(Wait([&] { return Back(dialogs) || AllIn(QList<QWidget*>(dialogs) << Frame.get(), WmState::Iconic); }))
            << "a dialog is out of sight" << X.Describe();
        if (X.State(Id(Frame.get())) == WmState::Iconic)
            FrameUp();
        ExpectBack(dialogs);
    }
    // The dialog minimised alone, as a task bar does it.
    void MinimiseAlone(QWidget* dialog, const QList<QWidget*>& open)
    {
        X.Iconify(Id(dialog));
        ASSERT_TRUE(X.Barrier(Id(Frame.get()))) << X.Describe();
        ExpectWholeAndBack(open);
    }
    // While the program is busy, the window manager does what `meanwhile`
    // asks and then takes the main window down as a task bar asks it; only
    // then does the program take in what the window system reported. The
    // minimise stands, whatever the program asks of the window manager on
    // taking that in; then everything comes back with the main window.
    void DownWhileBusy(const QList<QWidget*>& open, const std::function<void()>& meanwhile)
    {
        meanwhile();
        ASSERT_FALSE(HasFatalFailure());
        DownBusy(open);
        ASSERT_FALSE(HasFatalFailure());
        ExpectTheMinimiseStands(open);
    }
    // ... or as soon as the program has taken in the change of the window's
    // state that `change` picks, which `gesture` brings about, before it acts
    // on it; the gesture is told when that is. With `actsFirst`, the program
    // then acts on what it has queued before it takes in any report that
    // came meanwhile, as an event loop may: the state the window system
    // reported lags the X server's then.
    void DownWhileTakingIn(const QList<QWidget*>& open, QWidget* w, const StateChangeTakenIn::Pick& change,
                           const std::function<void(const StateChangeTakenIn&)>& gesture, bool actsFirst = false)
    {
        const StateChangeTakenIn taken(w, change, [&] {
            DownBusy(open);
            if (actsFirst)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        });
        gesture(taken);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(Wait([&] { return taken.Seen; })) << "the program took in no such change" << X.Describe();
        ASSERT_FALSE(HasFatalFailure());
        ExpectTheMinimiseStands(open);
    }
    // The main window taken down as a task bar asks it, while the program
    // takes in nothing.
    void DownBusy(const QList<QWidget*>& open)
    {
        X.Iconify(Id(Frame.get()));
        ASSERT_TRUE(XDesktop::WaitWhileBusy([&] { return AllIn(QList<QWidget*>(open) << Frame.get(), WmState::Iconic); }))
            << X.Describe();
    }
    // The main window brought back as a pager brings it back, while the
    // program takes in nothing.
    void UpBusy(const QList<QWidget*>& open)
    {
        X.Activate(Id(Frame.get()));
        ASSERT_TRUE(XDesktop::WaitWhileBusy([&] { return AllIn(QList<QWidget*>(open) << Frame.get(), WmState::Normal); }))
            << X.Describe();
    }
    void ExpectTheMinimiseStands(const QList<QWidget*>& open)
    {
        const QList<QWidget*> all = QList<QWidget*>(open) << Frame.get();
        ASSERT_TRUE(X.TakenIn(Id(Frame.get())));
        // The window manager has taken in what the program asked by then. It
        // may take a window back (_NET_WM_STATE_HIDDEN off) before it maps it.
        ASSERT_TRUE(X.Barrier(Id(Frame.get()))) << X.Describe();
        EXPECT_TRUE(AllIn(all, WmState::Iconic)
                    && X.NetState(Id(Frame.get())).contains(QStringLiteral("_NET_WM_STATE_HIDDEN")))
            << "the program brought the main window back" << X.Describe();
        FrameUp();
        ExpectBack(open);
    }
    // Escape, typed on the keyboard, answers the dialog.
    void EscapeCloses(QWidget* dialog)
    {
        // Once the window manager has taken in what the program asked of it
        // (a file dialog closed brings the tool windows back, and the window
        // manager may hand each the keyboard on its way).
        ASSERT_TRUE(X.Barrier(Id(Frame.get()))) << X.Describe();
        ASSERT_TRUE(Wait([&] { return X.Active() == Id(dialog) && X.Focus() == Id(dialog); }))
            << Name(dialog).toStdString() << " is not active" << X.Describe();
        X.Key(KeyEscape);
        EXPECT_TRUE(Wait([dialog] { return !dialog->isVisible(); })) << Name(dialog).toStdString();
    }
    // Ctrl+M, typed on the keyboard, shows the Mesh window.
    void ExpectTheProgramTakesKeys()
    {
        X.Activate(Id(Frame.get()));
        ASSERT_TRUE(Wait([this] { return X.Active() == Id(Frame.get()) && Frame->isActiveWindow(); }))
            << "the main window is not active" << X.Describe();
        X.Key(KeyM, KeyControl);
        QWidget* mesh = Tool(ToolWindow::MeshOptions);
        EXPECT_TRUE(Wait([this, mesh] { return mesh->isVisible() && X.State(Id(mesh)) == WmState::Normal; }));
        modView::Toggle(ToolWindow::MeshOptions);
    }

    // Opens the dialogs one on the other (testsupport::WithDialogs), each up
    // and active before the next, and closes them from the top with Escape.
    // Busy, the body runs on the dialogs as soon as the program has shown
    // them, before it takes in anything the window system reports.
    bool WithDialogs(const QList<DialogGesture>& gestures, const std::function<void(const QList<QWidget*>&)>& body,
                     bool busy = false)
    {
        const auto up = [this, busy](QWidget* d) {
            if (!busy) {
                EXPECT_TRUE(Wait([&] { return X.State(Id(d)) == WmState::Normal && X.Active() == Id(d); }))
                    << Name(d).toStdString() << " is not up and active" << X.Describe();
                // Once the program has taken in that it is up, and the window
                // manager what the program asked then: Qt asks to activate a
                // dialog once it takes in its map, which brings back a window
                // that a task bar took down meanwhile, in a bare Qt program too.
                EXPECT_TRUE(X.TakenIn(Id(d)));
                EXPECT_TRUE(X.Barrier(Id(Frame.get()))) << X.Describe();
            }
        };
        return testsupport::WithDialogs(gestures, body, up, [this](QWidget* d) { EscapeCloses(d); });
    }

    struct Stack {
        const char* Name;
        std::optional<ToolWindow> From;  // shown first
        QList<std::function<void(QWidget*)>> Gestures;
    };
    // A question, a dialog and a message asked from tool windows.
    static QList<Stack> ToolWindowDialogs()
    {
        return {
            {"Clear Guides question", ToolWindow::Guides, {[](QWidget*) { frmGuides::Instance()->cmdReset->click(); }}},
            {"Material Parameters",
             ToolWindow::Materials,
             {[](QWidget*) { qobject_cast<frmMaterial*>(Tool(ToolWindow::Materials))->cmdAdd->click(); }}},
            {"Unable to Render",
             ToolWindow::RenderingOptions,
             {[](QWidget*) { qobject_cast<frmRender*>(Tool(ToolWindow::RenderingOptions))->cmdRender->click(); }}},
        };
    }
    // Colour dialogs, on a tool window and on a dialog.
    QList<Stack> ColourDialogs()
    {
        frmPattern* w = Active();
        return {
            {"Rendering Options' colour dialog",
             ToolWindow::RenderingOptions,
             {[](QWidget*) {
                 auto* render = qobject_cast<frmRender*>(Tool(ToolWindow::RenderingOptions));
                 QTest::mouseClick(render->picRenderBackgroundColor, Qt::LeftButton);
             }}},
            {"Program Settings and its colour dialog",
             std::nullopt,
             {[w](QWidget*) { modGlobal::FindMenuItem(w, QStringLiteral("mnuFileProgramSettings"))->trigger(); },
              [](QWidget* settings) {
                  QTest::mouseClick(static_cast<frmSettings*>(settings)->picColorViewportBG, Qt::LeftButton);
              }}},
        };
    }
    void Open(const Stack& s)
    {
        X.Activate(Id(Frame.get()));
        ASSERT_TRUE(Wait([this] { return X.Active() == Id(Frame.get()); })) << X.Describe();
        if (s.From) {
            // Shown and active, as the user's click on its button leaves it.
            QWidget* from = Tool(*s.From);
            modView::Toggle(*s.From);
            ASSERT_TRUE(X.ActivateAndWait(from, Frame.get())) << X.Describe();
        }
    }
    // Opens each stack, runs the body on its dialogs (see WithDialogs),
    // closes them with Escape, and checks that the program takes keys again.
    void ForEach(const QList<Stack>& stacks, const std::function<void(const QList<QWidget*>&)>& body,
                 bool busy = false)
    {
        for (const Stack& s : stacks) {
            SCOPED_TRACE(s.Name);
            Open(s);
            EXPECT_TRUE(WithDialogs(s.Gestures, body, busy));
            ExpectTheProgramTakesKeys();
            if (s.From) {
                // In sight, whether it went down with the main window or not.
                QWidget* from = Tool(*s.From);
                EXPECT_TRUE(Wait([&] { return from->isVisible() && X.State(Id(from)) == WmState::Normal; }))
                    << Name(from).toStdString() << " is out of sight" << X.Describe();
                modView::Toggle(*s.From);
                EXPECT_TRUE(Wait([&] { return !from->isVisible(); }));
            }
        }
    }
};

// A dialog asked from a tool window goes down with the main window and comes
// back with it, each time.
TEST_F(Desktop, ADialogOfAToolWindowGoesDownAndComesBackWithTheMainWindow)
{
    ASSERT_TRUE(NewByKey());
    ForEach(ToolWindowDialogs(), [&](const QList<QWidget*>& open) {
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            FrameDown();
            ExpectDown(open);
            FrameUp();
            ExpectBack(open);
        }
    });
}

// A main window taken down while the program is busy stays down, however
// late the program takes in that it came back meanwhile, as a pager brings
// it back, with its dialogs.
TEST_F(Desktop, AMinimiseStandsWhenTheProgramTakesInLateThatTheMainWindowCameBack)
{
    ASSERT_TRUE(NewByKey());
    ForEach(ToolWindowDialogs(), [&](const QList<QWidget*>& open) {
        FrameDown();
        ExpectDown(open);
        DownWhileBusy(open, [&] { UpBusy(open); });
    });
}

// ... or that the main window came back, taken in before the main window went
// down again and acted on after: the program asks to activate no dialog then.
TEST_F(Desktop, AMinimiseStandsWhenTheProgramActsLateOnTheMainWindowComingBack)
{
    ASSERT_TRUE(NewByKey());
    ForEach(ToolWindowDialogs(), [&](const QList<QWidget*>& open) {
        FrameDown();
        ExpectDown(open);
        ASSERT_TRUE(X.TakenIn(Id(Frame.get())));
        // Back while the program is busy: it takes in at once that every
        // window came back.
        DownWhileTakingIn(open, Frame.get(), CameBack, [&](const StateChangeTakenIn&) { UpBusy(open); });
    });
}

// ... or that a dialog went down (alone, where the window manager offers it),
// acted on once the main window is down too but before the program has taken
// that in: the program brings no dialog back then.
TEST_F(Desktop, AMinimiseStandsWhenTheProgramActsOnADialogGoneDownBeforeItTakesInTheMainWindow)
{
    ASSERT_TRUE(NewByKey());
    ForEach(ToolWindowDialogs(), [&](const QList<QWidget*>& open) {
        QWidget* d = open.last();
        const bool alone = X.Allows(Id(d), "_NET_WM_ACTION_MINIMIZE");
        DownWhileTakingIn(
            open, d, WentDown,
            [&](const StateChangeTakenIn& taken) {
                ClickDown(alone ? d : Frame.get(), [&] { return taken.Seen || X.State(Id(d)) != WmState::Normal; });
            },
            true);
    });
}

// ... or that the main window, which the dialog blocks, had the focus
// meanwhile: Qt asks to activate the dialog on that.
TEST_F(Desktop, AMinimiseStandsWhenTheProgramTakesInLateThatTheMainWindowHadTheFocus)
{
    // Openbox gives the focus to the dialog that blocks the window itself.
    if (X.WindowManager() == QLatin1String("Openbox"))
        GTEST_SKIP() << "the main window never has the focus while a dialog blocks it";
    ASSERT_TRUE(NewByKey());
    ForEach(ToolWindowDialogs(), [&](const QList<QWidget*>& open) {
        ASSERT_TRUE(X.TakenIn(Id(Frame.get())));
        DownWhileBusy(open, [&] {
            X.Activate(Id(Frame.get()));
            ASSERT_TRUE(XDesktop::WaitWhileBusy([&] { return X.Active() == Id(Frame.get()); })) << X.Describe();
        });
    });
}

// ... or that the dialog came up: Qt activates a dialog once it takes in
// that it is mapped, and the program places it again once it knows its frame.
TEST_F(Desktop, AMinimiseStandsWhenTheProgramTakesInLateThatADialogCameUp)
{
    ASSERT_TRUE(NewByKey());
    ForEach(
        ToolWindowDialogs(),
        [&](const QList<QWidget*>& open) {
            DownWhileBusy(open, [&] {
                ASSERT_TRUE(XDesktop::WaitWhileBusy([&] { return AllIn(open, WmState::Normal); })) << X.Describe();
            });
        },
        true);
}

// A file dialog withdraws no tool window, one that owns an open dialog
// included: a window manager keeps a dialog down while the window it belongs
// to is withdrawn.
TEST_F(Desktop, AToolWindowThatOwnsAnOpenDialogStaysInSightUnderAFileDialog)
{
    ASSERT_TRUE(NewByKey());
    QWidget* guides = Tool(ToolWindow::Guides);
    modView::Toggle(ToolWindow::Guides);
    ASSERT_TRUE(Wait([&] { return X.State(Id(guides)) == WmState::Normal; })) << X.Describe();
    const Stack texture{
        "Material Parameters' texture file",
        ToolWindow::Materials,
        {[](QWidget*) { qobject_cast<frmMaterial*>(Tool(ToolWindow::Materials))->cmdAdd->click(); },
         [](QWidget* parameters) {
             qobject_cast<frmMaterialParameters*>(parameters)->cmdBrowseTextureFileName->click();
         }}};
    ForEach({texture}, [&](const QList<QWidget*>& open) {
        ASSERT_EQ(open.size(), 2);
        ASSERT_TRUE(X.Barrier(Id(open.last()))) << X.Describe();
        EXPECT_TRUE(guides->isVisible());
        EXPECT_TRUE(AllIn({guides, Tool(ToolWindow::Materials), open.first(), open.last()}, WmState::Normal))
            << X.Describe();
    });
    EXPECT_TRUE(guides->isVisible() && X.State(Id(guides)) == WmState::Normal) << X.Describe();
    modView::Toggle(ToolWindow::Guides);
}

// A file dialog asked from the main window keeps Transform under it.
// Transform, activated as a task bar does once the dialog is answered,
// takes the keys typed: the window the X server has active is the one Qt
// has active.
TEST_F(Desktop, KeysReachAToolWindowActivatedAfterAFileDialog)
{
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    auto* transform = qobject_cast<frmMRS*>(Tool(ToolWindow::Numeric));
    ASSERT_TRUE(transform);
    modView::Toggle(ToolWindow::Numeric);
    ASSERT_TRUE(X.ActivateAndWait(transform, Frame.get(), true)) << X.Describe();
    QLineEdit* box = transform->txtMoveX;
    box->setFocus();
    box->clear();
    X.Type(QStringLiteral("123456"), 10);
    ASSERT_TRUE(Wait([box] { return box->text() == QStringLiteral("123456"); })) << box->text().toStdString();
    ASSERT_TRUE(X.ActivateAndWait(Frame.get(), Frame.get(), true)) << X.Describe();
    QAction* save = modGlobal::FindMenuItem(w, QStringLiteral("mnuFileSave"));
    ASSERT_TRUE(save);
    EXPECT_TRUE(WhileModal([save] { save->trigger(); },
                           [&](QWidget* dialog) {
                               ASSERT_TRUE(Wait([&] {
                                   return X.Active() == Id(dialog) && X.Focus() == Id(dialog) && dialog->isActiveWindow();
                               })) << X.Describe();
                               X.Key(KeyEscape);
                               ASSERT_TRUE(Wait([dialog] { return !dialog->isVisible(); }));
                           }))
        << "Save opened no dialog";
    ASSERT_TRUE(transform->isVisible() && X.State(Id(transform)) == WmState::Normal) << X.Describe();
    // What the program asked on the dialog's close has reached the window
    // manager, and the program has taken in what it did.
    ASSERT_TRUE(X.Barrier(Id(Frame.get()))) << X.Describe();
    ASSERT_TRUE(X.TakenIn(Id(transform)));
    ASSERT_TRUE(X.TakenIn(Id(Frame.get())));
    // The window the window manager shows active is the one the keys reach.
    QWidget* active = QApplication::activeWindow();
    EXPECT_TRUE(active && Id(active) == X.Active()) << X.Describe();
    // Transform was not activated: the main window, where the user was,
    // holds the keyboard, for the window manager, for X and for the program.
    EXPECT_TRUE(active == Frame.get() && X.Active() == Id(Frame.get()) && X.Focus() == Id(Frame.get()))
        << "Transform became active on " << X.WindowManager().toStdString() << X.Describe();
    X.Activate(Id(transform));
    ASSERT_TRUE(Wait([&] { return X.Active() == Id(transform) && X.Focus() == Id(transform); })) << X.Describe();
    ASSERT_TRUE(X.TakenIn(Id(transform)));
    X.Type(QStringLiteral("9"), 0);
    EXPECT_TRUE(Wait([box] { return box->text().contains(QLatin1Char('9')); }))
        << "the key reached no box; the program has "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : "no window")
        << " active" << X.Describe();
}

// File > Open keeps the shown tool windows, each once active and so kept on
// top, mapped under it, and on top again once answered: each stands where it
// stood, the program's idea of its place is the X server's, and Rendering
// Options' Render Mode list opens right under its box.
TEST_F(Desktop, AToolWindowStandsThroughAFileDialogWhereTheProgramTakesItToStand)
{
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    QHash<QWidget*, QRect> stood;
    for (const ToolWindow which : {ToolWindow::Numeric, ToolWindow::Sampler, ToolWindow::RenderingOptions}) {
        QWidget* t = Tool(which);
        modView::Toggle(which);
        ASSERT_TRUE(X.ActivateAndWait(t, Frame.get())) << X.Describe();
        stood[t] = X.Geometry(Id(t));
        ASSERT_EQ(t->geometry(), stood[t]) << Name(t).toStdString();
    }
    ASSERT_TRUE(X.ActivateAndWait(Frame.get(), Frame.get())) << X.Describe();
    QAction* open = modGlobal::FindMenuItem(w, QStringLiteral("mnuFileOpen"));
    ASSERT_TRUE(open);
    EXPECT_TRUE(WhileModal([open] { open->trigger(); },
                           [&](QWidget* dialog) {
                               for (QWidget* t : stood.keys()) {
                                   EXPECT_TRUE(t->isVisible() && X.State(Id(t)) == WmState::Normal)
                                       << Name(t).toStdString() << " is out of sight" << X.Describe();
                               }
                               EscapeCloses(dialog);
                           }))
        << "File > Open opened no dialog";
    for (QWidget* t : stood.keys())
        ASSERT_TRUE(t->isVisible() && X.State(Id(t)) == WmState::Normal) << X.Describe();
    // The window manager has framed them, and the program has taken in all
    // it was told of them.
    ASSERT_TRUE(X.Barrier(Id(Frame.get()))) << X.Describe();
    for (QWidget* t : stood.keys()) {
        SCOPED_TRACE(Name(t).toStdString());
        ASSERT_TRUE(X.TakenIn(Id(t)));
        EXPECT_EQ(X.Geometry(Id(t)), stood[t]);
        EXPECT_EQ(t->geometry(), X.Geometry(Id(t)));
    }
    auto* render = qobject_cast<frmRender*>(Tool(ToolWindow::RenderingOptions));
    QComboBox* mode = render->cboRenderMode;
    // Above the others, and its list's arrow clicked as the user clicks it.
    ASSERT_TRUE(X.ActivateAndWait(render, Frame.get())) << X.Describe();
    const QPoint box = X.Geometry(Id(render)).topLeft() + mode->mapTo(render, QPoint(0, 0));
    X.Click(LeftButton, box.x() + mode->width() - 4, box.y() + mode->height() / 2);
    QWidget* list = nullptr;
    ASSERT_TRUE(Wait([&] {
        list = QApplication::activePopupWidget();
        return list && list->isVisible() && X.Geometry(Id(list)).isValid();
    })) << "the list did not open";
    const QRect shown = X.Geometry(Id(list));
    // On the box's bottom row, as Qt places it.
    EXPECT_EQ(shown.topLeft(), box + mode->rect().bottomLeft())
        << "the list opened at " << shown.x() << "," << shown.y() << ", its box is at " << box.x() << "," << box.y();
    X.Key(KeyEscape);
    EXPECT_TRUE(Wait([] { return !QApplication::activePopupWidget(); }));
}

// With colour dialogs up, the main window taken down leaves the program
// whole, down or up as the window manager rules, and brings every dialog
// back in its order.
TEST_F(Desktop, OpenDialogsComeBackWithTheMainWindowInTheirOrder)
{
    ASSERT_TRUE(NewByKey());
    ForEach(ColourDialogs(), [&](const QList<QWidget*>& open) {
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            FrameDown();
            ExpectWholeAndBack(open);
        }
    });
}

// A modal dialog that a task bar minimised alone comes back at once, or
// takes the main window down with it and comes back with it.
TEST_F(Desktop, ADialogMinimisedAloneIsNeverOutOfSight)
{
    ASSERT_TRUE(NewByKey());
    ForEach(ToolWindowDialogs() << ColourDialogs(), [&](const QList<QWidget*>& open) {
        for (QWidget* d : open) {
            SCOPED_TRACE(Name(d).toStdString());
            MinimiseAlone(d, open);
        }
    });
}

// A file dialog that the user maximised comes back maximised, from down with
// the main window or minimised alone.
TEST_F(Desktop, AMaximisedDialogStaysMaximised)
{
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    const QList<Stack> fileOpen{
        {"File Open", std::nullopt, {[w](QWidget*) { modGlobal::FindMenuItem(w, QStringLiteral("mnuFileOpen"))->trigger(); }}}};
    ForEach(fileOpen, [&](const QList<QWidget*>& open) {
        QWidget* d = open.first();
        // Where the window manager offers it.
        if (!X.Allows(Id(d), "_NET_WM_ACTION_MAXIMIZE_VERT"))
            return;
        X.Maximise(Id(d));
        ASSERT_TRUE(Wait([&] { return X.Maximised(Id(d)); })) << X.Describe();
        FrameDown();
        ExpectDown(open);
        FrameUp();
        ExpectBack(open);
        EXPECT_TRUE(X.Maximised(Id(d)));
        MinimiseAlone(d, open);
        EXPECT_TRUE(X.Maximised(Id(d)));
    });
}

}  // namespace
