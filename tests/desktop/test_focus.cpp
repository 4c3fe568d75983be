// Boxes that select their whole text when the focus comes to them, on an X
// server with a real window manager: the focus only coming back (the box's
// context menu closed, its Paste chosen, the user in another program and
// back) leaves the text and the caret as they were, so the next key lands at
// the caret; Tab, Shift+Tab and a click into the box select its text.
#include "ClipboardOwner.h"
#include "ContextMenu.h"
#include "Keysyms.h"
#include "ScriptedDialogs.h"
#include "TypistFixture.h"
#include "render/frmMaterial.h"
#include "render/frmRender.h"
#include "shell/frmSettings.h"
#include "shell/frmmain.h"
#include "shell/modView.h"
#include "tools/frmMRS.h"
#include "tools/frmSampling.h"
#include "view/CanvasProperties.h"
#include "view/frmGuideParameters.h"
#include "view/frmGuides.h"
#include "view/frmNavigator.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <tuple>
#include <xcb/xcb.h>

using namespace testsupport;
using desktop::ClipboardOwner;
using desktop::WmState;

namespace {

using Body = std::function<void(QLineEdit*)>;
using namespace desktop::keys;

// A box that selects on focus: how its window is shown, the body run on the
// box while the window is up and active, and the window closed.
struct BoxKind {
    const char* Name;
    std::function<void(const Body&)> In;
    // Its window shows the value anew whenever it is activated.
    bool ShownAnewOnActivation = false;
};

// A box of a tool window.
struct ToolBox {
    const char* Name;
    modView::ToolWindow Which;
    std::function<QLineEdit*(QWidget*)> Box;
};

// The focus leaving the box and coming back to it, and what the box then
// holds, "abcdef" typed with the caret after "ab", before Z is typed.
struct Return {
    const char* Name;
    std::function<void(QLineEdit*)> Go;
    QString Holds;
    bool ActivatesTheWindow = false;
};

class FocusOnX : public TypistTest {
protected:
    desktop::Window Other = 0;

    void SetUp() override
    {
        TypistTest::SetUp();
        if (HasFatalFailure())
            return;
        Other = X.OpenWindow("Another program");
        ASSERT_TRUE(Wait([this] { return X.State(Other) == WmState::Normal; })) << X.Describe();
    }
    void TearDown() override
    {
        if (Other)
            X.CloseWindow(Other);
        modView::SetCanvasPropertiesHandler([](frmCanvasProperties&) {});
        TypistTest::TearDown();
    }
    // A point of the box, each time at the other end of it: two clicks at
    // one point soon after each other would be a double click. Where the
    // program has the window now: it may have been placed anew meanwhile.
    QPoint InTheBox(QLineEdit* box)
    {
        EXPECT_TRUE(X.TakenIn(Id(box->window())));
        const int x = (AtTheRight = !AtTheRight) ? box->width() * 3 / 4 : box->width() / 4;
        return box->mapToGlobal(QPoint(x, box->height() / 2));
    }
    bool AtTheRight = false;

    // The dialog that the gesture opens, active, the body run on its box.
    void InDialog(const std::function<void()>& gesture, const std::function<QLineEdit*(QWidget*)>& box,
                  const Body& body)
    {
        ActivateAndWait(Frame.get());
        const bool ran = WhileModal(gesture, [&](QWidget* d) {
            ActivateAndWait(d);
            if (!HasFatalFailure())
                body(box(d));
        });
        EXPECT_TRUE(ran);
    }
    // The tool window shown and active, the body run on its box.
    void InToolWindow(modView::ToolWindow which, const std::function<QLineEdit*(QWidget*)>& box, const Body& body)
    {
        modView::Toggle(which);
        QWidget* window = modView::GetToolWindow(which);
        ASSERT_TRUE(window);
        ActivateAndWait(window);
        if (!HasFatalFailure())
            body(box(window));
        modView::Toggle(which);
    }
    // File > New's Canvas Properties.
    void InNewCanvasProperties(const std::function<QLineEdit*(frmCanvasProperties*)>& box, const Body& body)
    {
        modView::SetCanvasPropertiesHandler({});
        InDialog([this] { QTest::keyClick(Frame.get(), Qt::Key_N, Qt::ControlModifier); },
                 [&](QWidget* d) { return box(qobject_cast<frmCanvasProperties*>(d)); }, body);
    }

    QList<BoxKind> Kinds()
    {
        return {
            {"Canvas Properties' Background Image Filename",
             [this](const Body& body) {
                 InNewCanvasProperties([](frmCanvasProperties* d) { return d->txtBackGroundPictureFileName; },
                                       [&](QLineEdit* box) {
                                           EXPECT_TRUE(box->hasFocus()) << "Canvas Properties opened with the "
                                                                           "caret elsewhere";
                                           body(box);
                                       });
             }},
            {"Canvas Properties' Width",
             [this](const Body& body) {
                 InNewCanvasProperties([](frmCanvasProperties* d) { return d->txtWidth; }, body);
             }},
            {"Guide Position",
             [this](const Body& body) {
                 modView::Toggle(modView::ToolWindow::Guides);
                 InDialog([] { frmGuides::Instance()->cmdAdd->click(); },
                          [](QWidget* d) { return qobject_cast<frmGuideParameters*>(d)->txtPosition; }, body);
                 modView::Toggle(modView::ToolWindow::Guides);
             }},
            {"Program Settings' Snap Radius",
             [this](const Body& body) {
                 InDialog([this] { modGlobal::FindMenuItem(W, QStringLiteral("mnuFileProgramSettings"))->trigger(); },
                          [](QWidget* d) {
                              auto* box = d->findChild<QLineEdit*>(QStringLiteral("txtSnapRadius"));
                              QTabWidget* tabs = static_cast<frmSettings*>(d)->TabStrip;
                              for (int i = 0; box && i < tabs->count(); ++i) {
                                  if (tabs->widget(i)->isAncestorOf(box))
                                      tabs->setCurrentIndex(i);
                              }
                              return box;
                          },
                          body);
             }},
            {"Navigator's zoom value",
             [this](const Body& body) {
                 InToolWindow(modView::ToolWindow::Navigator,
                              [](QWidget* w) { return qobject_cast<frmNavigator*>(w)->txtZoomValue; }, body);
             },
             true},
            {"Transform's Move X",
             [this](const Body& body) {
                 InToolWindow(modView::ToolWindow::Numeric, [](QWidget* w) { return qobject_cast<frmMRS*>(w)->txtMoveX; },
                              body);
             }},
            {"Sampler's Radius",
             [this](const Body& body) {
                 InToolWindow(modView::ToolWindow::Sampler,
                              [](QWidget* w) { return qobject_cast<frmSampling*>(w)->txtSampleRadius; }, body);
             }},
            {"Rendering Options' Output Filename",
             [this](const Body& body) {
                 InToolWindow(modView::ToolWindow::RenderingOptions,
                              [](QWidget* w) { return qobject_cast<frmRender*>(w)->txtOutputFileName; }, body);
             }},
        };
    }

    QList<Return> Returns(ClipboardOwner& owner)
    {
        return {
            {"its context menu closed with Escape",
             [this](QLineEdit* box) {
                 ASSERT_TRUE(desktop::OpenContextMenu(X, InTheBox(box)));
                 X.Key(KeyEscape);
                 ASSERT_TRUE(Wait([] { return !QApplication::activePopupWidget(); }));
             },
             QStringLiteral("abZcdef")},
            {"Paste chosen from its context menu, twice",
             [this, &owner](QLineEdit* box) {
                 ASSERT_TRUE(owner.Owns());
                 desktop::PasteFromContextMenu(X, InTheBox(box));
                 ASSERT_TRUE(Wait([box] { return box->text() == QStringLiteral("ab25cdef"); }))
                     << box->text().toStdString();
                 desktop::PasteFromContextMenu(X, InTheBox(box));
                 ASSERT_TRUE(Wait([box] { return box->text() != QStringLiteral("ab25cdef"); }));
             },
             QStringLiteral("ab2525Zcdef")},
            {"another program active, then the window again as a task bar does",
             [this](QLineEdit* box) {
                 QWidget* window = box->window();
                 X.Activate(Other);
                 ASSERT_TRUE(Wait([&] { return X.Active() == Other && !window->isActiveWindow(); })) << X.Describe();
                 ActivateAndWait(window);
             },
             QStringLiteral("abZcdef"), true},
        };
    }

    // The box with the focus holds "abcdef" as typed, the caret after "ab".
    void TypeWithTheCaretInside(QLineEdit* box)
    {
        box->clear();
        ASSERT_TRUE(Wait([box] { return box->hasFocus(); }));
        TypeWithTheCaretAfterTwo(box, QStringLiteral("abcdef"));
    }
    // The text typed into the box that has the focus, over what it held
    // selected, then Home, Right, Right.
    void TypeWithTheCaretAfterTwo(QLineEdit* box, const QString& text)
    {
        X.Type(text, 10);
        ASSERT_TRUE(Wait([&] { return box->text() == text; })) << box->text().toStdString();
        X.Key(KeyHome);
        X.Key(KeyRight);
        X.Key(KeyRight);
        ASSERT_TRUE(Wait([box] { return box->cursorPosition() == 2; })) << box->cursorPosition();
    }
    // The box has the focus, its whole text selected.
    void ExpectAllSelected(QLineEdit* box, const char* how)
    {
        EXPECT_TRUE(Wait([box] { return box->hasFocus() && box->selectedText() == box->text(); }))
            << how << " selected " << box->selectedText().toStdString() << " of " << box->text().toStdString();
    }
    // The focus comes to the box from elsewhere: Tab, Shift+Tab, a click.
    void ExpectTheFocusFromElsewhereSelects(QLineEdit* box)
    {
        for (const bool back : {false, true}) {
            X.Key(KeyTab, back ? 0 : KeyShift);
            ASSERT_TRUE(Wait([box] { return !box->hasFocus(); }));
            X.Key(KeyTab, back ? KeyShift : 0);
            ExpectAllSelected(box, back ? "Shift+Tab" : "Tab");
        }
        X.Key(KeyTab);
        ASSERT_TRUE(Wait([box] { return !box->hasFocus(); }));
        const QPoint at = InTheBox(box);
        X.Click(LeftButton, at.x(), at.y());
        ExpectAllSelected(box, "a click");
    }
    // What the program has taken in has run, and what that posted.
    static void Settle()
    {
        for (int round = 0; round < 2; ++round) {
            bool done = false;
            QTimer::singleShot(0, [&done] { done = true; });
            ASSERT_TRUE(Wait([&done] { return done; }));
        }
    }
    // The tool window withdrawn, the main window active again.
    void ClosedAndBack(modView::ToolWindow which)
    {
        const desktop::Window id = Id(modView::GetToolWindow(which));
        ASSERT_TRUE(Wait([&] { return X.State(id) == WmState::Withdrawn; })) << X.Describe();
        ActivateAndWait(Frame.get());
    }
    // Typed on, the box reads the text whole once the program has taken in
    // the keys.
    void ExpectTyped(QLineEdit* box, const QString& rest, const QString& text)
    {
        X.Type(rest, 20);
        ASSERT_TRUE(X.TakenIn(Id(box->window())));
        EXPECT_EQ(box->text(), text);
    }
};

// For each kind of box: "abcdef" typed, the caret after "ab", the focus
// leaves the box and only comes back; Z then lands at the caret, and a
// second paste adds to the first. The focus coming from elsewhere selects.
TEST_F(FocusOnX, TheFocusOnlyComingBackKeepsTheCaret)
{
    ClipboardOwner owner(ClipboardOwner::Answers::Always, "25");
    for (const BoxKind& kind : Kinds()) {
        SCOPED_TRACE(kind.Name);
        kind.In([&](QLineEdit* box) {
            ASSERT_TRUE(box);
            box->setFocus();
            for (const Return& r : Returns(owner)) {
                if (r.ActivatesTheWindow && kind.ShownAnewOnActivation)
                    continue;
                SCOPED_TRACE(r.Name);
                TypeWithTheCaretInside(box);
                if (HasFatalFailure())
                    return;
                r.Go(box);
                if (HasFatalFailure())
                    return;
                ASSERT_TRUE(Wait([box] { return box->hasFocus(); }));
                X.Type(QStringLiteral("Z"), 0);
                EXPECT_TRUE(Wait([box] { return box->text().contains(QLatin1Char('Z')); }));
                EXPECT_EQ(box->text(), r.Holds);
            }
            ExpectTheFocusFromElsewhereSelects(box);
        });
    }
}

// Tab or Shift+Tab and the first key come in together: the box reads what
// was typed, over what it held. A click, its selection seen before the
// first key, is the control.
TEST_F(FocusOnX, AKeyThatCameWithTheTabLandsAsTyped)
{
    const struct {
        const char* Back;
        std::uint32_t Modifier;
        QString Held, Typed;
    } cases[] = {
        {"Tab", 0, "1", "1.5"},
        {"Shift+Tab", KeyShift, "0", "0.25"},
        {"Tab", 0, "S", "Sx"},
        {"a click", 0, "1", "1.5"},
    };
    const ToolBox boxes[] = {
        {"Transform's Move X", modView::ToolWindow::Numeric,
         [](QWidget* w) { return qobject_cast<frmMRS*>(w)->txtMoveX; }},
        {"Sampler's Radius", modView::ToolWindow::Sampler,
         [](QWidget* w) { return qobject_cast<frmSampling*>(w)->txtSampleRadius; }},
        {"Sampler's Angle", modView::ToolWindow::Sampler,
         [](QWidget* w) { return qobject_cast<frmSampling*>(w)->txtSampleAngle; }},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.Name);
        InToolWindow(b.Which, b.Box, [&](QLineEdit* box) {
            ASSERT_TRUE(box);
            box->setFocus();
            for (const auto& c : cases) {
                SCOPED_TRACE(c.Back + (" " + c.Typed).toStdString());
                ASSERT_TRUE(Wait([box] { return box->hasFocus(); }));
                box->setText(c.Held);
                X.Key(KeyTab, c.Modifier ? 0 : KeyShift);
                ASSERT_TRUE(Wait([box] { return !box->hasFocus(); }));
                if (c.Back == std::string("a click")) {
                    const QPoint at = InTheBox(box);
                    X.Click(LeftButton, at.x(), at.y());
                    ExpectAllSelected(box, "a click");
                    X.Type(c.Typed.left(1), 0);
                } else {
                    X.Key(KeyTab, c.Modifier);
                    X.Type(c.Typed.left(1), 0);
                }
                // The server has sent both; the program takes them in.
                X.Focus();
                ASSERT_TRUE(Wait([&] { return box->hasFocus() && box->text() == c.Typed.left(1); }))
                    << box->text().toStdString();
                Settle();
                ExpectTyped(box, c.Typed.mid(1), c.Typed);
            }
        });
        if (HasFatalFailure())
            return;
        ClosedAndBack(b.Which);
    }
}

// Transform stays shown under Save As: the user activating it as a task bar
// does once the dialog is closed comes back to it, and a key lands at the
// caret.
TEST_F(FocusOnX, AToolWindowUnderAFileDialogKeepsTheCaret)
{
    RealDialogs real;
    InToolWindow(modView::ToolWindow::Numeric, [](QWidget* w) { return qobject_cast<frmMRS*>(w)->txtMoveX; },
                 [&](QLineEdit* box) {
                     ASSERT_TRUE(box);
                     QWidget* transform = box->window();
                     box->setFocus();
                     ASSERT_TRUE(Wait([box] { return box->hasFocus(); }));
                     box->clear();
                     TypeWithTheCaretAfterTwo(box, QStringLiteral("123456"));
                     if (HasFatalFailure())
                         return;
                     ActivateAndWait(Frame.get());
                     QAction* save = Frame->ToolbarButtons().value(QStringLiteral("Save"));
                     ASSERT_TRUE(save && save->isEnabled());
                     const bool ran = WhileModal([save] { save->trigger(); }, [&](QWidget* d) {
                         EXPECT_TRUE(transform->isVisible() && X.State(Id(transform)) == WmState::Normal)
                             << "Transform is out of sight" << X.Describe();
                         ActivateAndWait(d);
                         X.Key(KeyEscape);
                         ASSERT_TRUE(Wait([d] { return !d->isVisible(); }));
                     });
                     ASSERT_TRUE(ran);
                     ASSERT_TRUE(Wait([&] { return transform->isVisible(); }));
                     ActivateAndWait(transform);
                     ASSERT_TRUE(Wait([box] { return box->hasFocus(); }));
                     Settle();
                     X.Type(QStringLiteral("9"), 0);
                     EXPECT_TRUE(Wait([box] { return box->text().contains(QLatin1Char('9')); }));
                     EXPECT_EQ(box->text(), QStringLiteral("1293456"));
                 });
}

// The windows each key press reached, the box or a widget it went on to,
// and those its shortcut check reached.
class KeysReached : public QObject {
public:
    KeysReached() { qApp->installEventFilter(this); }
    ~KeysReached() override { qApp->removeEventFilter(this); }
    KeysReached(const KeysReached&) = delete;
    KeysReached& operator=(const KeysReached&) = delete;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if ((e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) && watched->isWidgetType())
            Windows[static_cast<QKeyEvent*>(e)->key()].insert(static_cast<QWidget*>(watched)->window());
        return false;
    }
    QHash<int, QSet<QWidget*>> Windows;
};

// A tool window's own file dialog, asked by its button, is that window's:
// transient for it, with the window shown under it. Once the dialog is
// answered (cancelled, or a name accepted) and the window manager has moved
// the keyboard, a key typed at once reaches that window, where it lands at
// the caret in its box, and nothing of it reaches the main window.
TEST_F(FocusOnX, AToolWindowKeepsTheKeysThroughItsOwnFileDialog)
{
    RealDialogs real;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct {
        const char* Name;
        modView::ToolWindow Which;
        std::function<QAbstractButton*(QWidget*)> Button;
        // The box the keys land in, where the window has one.
        std::function<QLineEdit*(QWidget*)> Box;
        bool Accepted;
    } cases[] = {
        {"Rendering Options' ..., cancelled", modView::ToolWindow::RenderingOptions,
         [](QWidget* w) { return qobject_cast<frmRender*>(w)->cmdBrowseOutputFile; },
         [](QWidget* w) { return qobject_cast<frmRender*>(w)->txtScaleMin; }, false},
        {"Rendering Options' ..., a name accepted", modView::ToolWindow::RenderingOptions,
         [](QWidget* w) { return qobject_cast<frmRender*>(w)->cmdBrowseOutputFile; },
         [](QWidget* w) { return qobject_cast<frmRender*>(w)->txtScaleMin; }, true},
        {"Materials' Load, cancelled", modView::ToolWindow::Materials,
         [](QWidget* w) { return qobject_cast<frmMaterial*>(w)->cmdLoadMaterials; }, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        modView::Toggle(c.Which);
        QWidget* window = modView::GetToolWindow(c.Which);
        ASSERT_TRUE(window);
        ActivateAndWait(window);
        if (auto* render = qobject_cast<frmRender*>(window))
            render->txtOutputFileName->setText(folder.filePath(QStringLiteral("picture.bmp")));
        QLineEdit* box = c.Box ? c.Box(window) : nullptr;
        if (box) {
            // The click taken in before the keys: a window manager may hand
            // it on later.
            Settle();
            const QPoint at = InTheBox(box);
            X.Click(LeftButton, at.x(), at.y());
            ExpectAllSelected(box, "a click");
            X.Key(KeyA, KeyControl);
            TypeWithTheCaretAfterTwo(box, QStringLiteral("123456"));
            if (HasFatalFailure())
                return;
        }
        QAbstractButton* button = c.Button(window);
        const QPoint at = button->mapToGlobal(button->rect().center());
        bool answered = false;
        KeysReached keys;
        WhileModal(
            [&] {
                X.Click(LeftButton, at.x(), at.y());
                ASSERT_TRUE(Wait([&] { return answered && !QApplication::activeModalWidget(); }));
            },
            [&](QWidget* d) {
                ASSERT_TRUE(Wait([&] { return X.State(Id(d)) == WmState::Normal; })) << X.Describe();
                EXPECT_EQ(X.TransientFor(Id(d)), Id(window)) << X.Describe();
                EXPECT_TRUE(window->isVisible() && X.State(Id(window)) == WmState::Normal)
                    << "the window is out of sight" << X.Describe();
                ActivateAndWait(d);
                if (c.Accepted) {
                    auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    ASSERT_TRUE(name && Wait([name] { return name->hasFocus(); }));
                    X.Type(QStringLiteral("chosen"), 10);
                    X.Key(KeyReturn);
                } else {
                    X.Key(KeyEscape);
                }
                ASSERT_TRUE(Wait([d] { return !d->isVisible(); }));
                answered = true;
            });
        ASSERT_TRUE(answered);
        if (box) {
            EXPECT_EQ(qobject_cast<frmRender*>(window)->txtOutputFileName->text(),
                      folder.filePath(c.Accepted ? QStringLiteral("chosen.bmp") : QStringLiteral("picture.bmp")));
        }
        // The window manager has given the keyboard to a window of the
        // program's: the key is typed then, before anything else happens.
        const desktop::Window dialogGone = X.Focus();
        ASSERT_TRUE(Wait([&] {
            const desktop::Window f = X.Focus();
            return f == Id(window) || f == Id(Frame.get());
        })) << "the keyboard went to no window of the program's (it was on " << dialogGone << ")" << X.Describe();
        X.Type(QStringLiteral("9"), 0);
        ASSERT_TRUE(Wait([&] { return keys.Windows.contains(Qt::Key_9); })) << "the key reached no window";
        EXPECT_EQ(keys.Windows.value(Qt::Key_9), QSet<QWidget*>{window})
            << "the key reached " << (keys.Windows.value(Qt::Key_9).contains(Frame.get()) ? "the main window" : "another window");
        EXPECT_FALSE(std::any_of(keys.Windows.begin(), keys.Windows.end(),
                                 [this](const QSet<QWidget*>& w) { return w.contains(Frame.get()); }))
            << "a key reached the main window";
        if (box) {
            EXPECT_TRUE(Wait([box] { return box->text().contains(QLatin1Char('9')); }));
            EXPECT_EQ(box->text(), QStringLiteral("1293456"));
        }
        modView::Toggle(c.Which);
        if (HasFatalFailure())
            return;
        ClosedAndBack(c.Which);
    }
}

namespace {
// Counts the X server's unmaps of the windows, as the program takes them in.
class UnmapsSeen : public QAbstractNativeEventFilter {
public:
    explicit UnmapsSeen(QList<desktop::Window> windows) : m_windows(std::move(windows))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~UnmapsSeen() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    UnmapsSeen(const UnmapsSeen&) = delete;
    UnmapsSeen& operator=(const UnmapsSeen&) = delete;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if (type == "xcb_generic_event_t" && (e->response_type & 0x7f) == XCB_UNMAP_NOTIFY
            && m_windows.contains(reinterpret_cast<const xcb_unmap_notify_event_t*>(e)->window))
            ++Count;
        return false;
    }
    int Count = 0;

private:
    QList<desktop::Window> m_windows;
};
}  // namespace

// A file dialog asked by a tool window's own button, or by the main window's
// File > Open or Save As, with other tool windows shown apart, each kept on
// top: while it is up, the tool windows stay mapped where they stand, under
// the dialog in the X server's stacking order. Keys typed 0.15 s and 0.65 s
// after the Escape that closes it reach the window that asked for it alone,
// at the caret of its box; no tool window has moved, and they stand in
// their order. (A window mapped again after the dialog took the keyboard on
// Fluxbox.)
TEST_F(FocusOnX, KeysTypedAfterAFileDialogReachTheWindowThatAskedForIt)
{
    RealDialogs real;
    const struct {
        const char* Name;
        std::optional<modView::ToolWindow> Asking;  // else the main window
        std::function<void(QWidget*)> Ask;
    } cases[] = {
        {"Rendering Options' ...", modView::ToolWindow::RenderingOptions,
         [](QWidget* w) { qobject_cast<frmRender*>(w)->cmdBrowseOutputFile->click(); }},
        {"File > Open", {}, [this](QWidget*) { modGlobal::FindMenuItem(W, QStringLiteral("mnuFileOpen"))->trigger(); }},
        {"Save As", {}, [this](QWidget*) { modGlobal::FindMenuItem(W, QStringLiteral("mnuFileSaveAs"))->trigger(); }},
    };
    // Shown apart, each at the pointer.
    const std::tuple<modView::ToolWindow, int, int> shown[] = {
        {modView::ToolWindow::RenderingOptions, 1000, 60},
        {modView::ToolWindow::Materials, 40, 420},
        {modView::ToolWindow::Numeric, 620, 560},
    };
    QList<QWidget*> tools;
    for (const auto& [which, x, y] : shown) {
        X.MovePointer(x, y);
        modView::Toggle(which);
        tools << modView::GetToolWindow(which);
        ActivateAndWait(tools.last());
        if (HasFatalFailure())
            return;
    }
    QLineEdit* scale = qobject_cast<frmRender*>(tools.first())->txtScaleMin;
    // Which tool window stands above which, in the X server's stacking order.
    const auto stacking = [&] {
        QList<bool> above;
        for (QWidget* a : tools) {
            for (QWidget* b : tools)
                above << (a != b && X.Above(Id(a), Id(b)));
        }
        return above;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QWidget* asking = c.Asking ? modView::GetToolWindow(*c.Asking) : Frame.get();
        QLineEdit* box = c.Asking ? scale : nullptr;
        ActivateAndWait(asking);
        if (box) {
            Settle();
            const QPoint at = InTheBox(box);
            X.Click(LeftButton, at.x(), at.y());
            ExpectAllSelected(box, "a click");
            TypeWithTheCaretAfterTwo(box, QStringLiteral("123456"));
        }
        if (HasFatalFailure())
            return;
        QHash<QWidget*, QRect> stood;
        QList<desktop::Window> ids;
        for (QWidget* t : tools) {
            stood[t] = X.Geometry(Id(t));
            ids << Id(t);
        }
        const QList<bool> stacked = stacking();
        const UnmapsSeen unmaps(ids);
        KeysReached keys;
        desktop::XDesktop hand;
        std::atomic<bool> typed = false;
        std::thread typing;
        const bool ran = WhileModal([&] { c.Ask(asking); }, [&](QWidget* d) {
            ActivateAndWait(d);
            if (HasFatalFailure())
                return;
            EXPECT_TRUE(Wait([&] {
                return std::all_of(tools.begin(), tools.end(), [&](QWidget* t) { return X.Above(Id(d), Id(t)); });
            })) << "a tool window stands above the dialog" << X.Describe();
            for (QWidget* t : tools)
                EXPECT_EQ(X.State(Id(t)), WmState::Normal) << t->windowTitle().toStdString() << X.Describe();
            // As a typist's hand, whatever the program is doing.
            typing = std::thread([&hand, &typed] {
                const auto escape = std::chrono::steady_clock::now();
                hand.Key(KeyEscape);
                std::this_thread::sleep_until(escape + std::chrono::milliseconds(150));
                hand.Type(QStringLiteral("9"), 0);
                std::this_thread::sleep_until(escape + std::chrono::milliseconds(650));
                hand.Type(QStringLiteral("8"), 0);
                typed = true;
            });
            EXPECT_TRUE(Wait([d] { return !d->isVisible(); }));
        });
        if (typing.joinable()) {
            EXPECT_TRUE(Wait([&typed] { return typed.load(); }));
            typing.join();
        }
        ASSERT_TRUE(ran) << "no file dialog";
        ASSERT_TRUE(Wait([&] { return keys.Windows.contains(Qt::Key_9) && keys.Windows.contains(Qt::Key_8); }))
            << "a key reached no window" << X.Describe();
        for (const int key : {Qt::Key_9, Qt::Key_8}) {
            EXPECT_EQ(keys.Windows.value(key), QSet<QWidget*>{asking})
                << QKeySequence(key).toString().toStdString() << " reached "
                << (*keys.Windows.value(key).begin())->windowTitle().toStdString() << X.Describe();
        }
        if (box) {
            EXPECT_EQ(box->text(), QStringLiteral("12983456"));
        }
        EXPECT_EQ(unmaps.Count, 0) << "a tool window was unmapped";
        ASSERT_TRUE(X.Barrier(Id(Frame.get()))) << X.Describe();
        for (QWidget* t : tools) {
            SCOPED_TRACE(t->windowTitle().toStdString());
            EXPECT_EQ(X.State(Id(t)), WmState::Normal);
            EXPECT_EQ(X.Geometry(Id(t)), stood[t]);
        }
        // As the window manager has restacked them by now.
        EXPECT_TRUE(Wait([&] { return stacking() == stacked; })) << "the tool windows are stacked anew" << X.Describe();
    }
    for (const auto& [which, x, y] : shown)
        modView::Toggle(which);
}

// A tool window closed and opened again opens anew: the first click into
// its box selects the text, though the box had the focus in the earlier
// opening, whether the button is let go at once or once the press has
// selected; what is typed then replaces the text.
TEST_F(FocusOnX, TheFirstClickInAWindowOpenedAnewSelects)
{
    const ToolBox windows[] = {
        {"Navigator", modView::ToolWindow::Navigator,
         [](QWidget* w) { return qobject_cast<frmNavigator*>(w)->txtZoomValue; }},
        {"Transform", modView::ToolWindow::Numeric, [](QWidget* w) { return qobject_cast<frmMRS*>(w)->txtMoveX; }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.Name);
        for (const bool held : {false, true}) {
            SCOPED_TRACE(held ? "let go once the press has selected" : "let go at once");
            // Each opening at the same place, where the window opens at the
            // pointer: each click is then at the other end of the box from
            // the one before, and no two make a double click.
            X.MovePointer(100, 100);
            // The earlier opening: the caret in the box, after what was typed.
            InToolWindow(w.Which, w.Box, [&](QLineEdit* box) {
                ASSERT_TRUE(box);
                // The selection seen is the click's: a window manager may
                // hand the click on later.
                Settle();
                box->setCursorPosition(0);
                const QPoint at = InTheBox(box);
                X.Click(LeftButton, at.x(), at.y());
                ExpectAllSelected(box, "a click");
                X.Type(QStringLiteral("12"), 10);
                X.Key(KeyHome);
                ASSERT_TRUE(Wait([box] { return box->cursorPosition() == 0 && !box->hasSelectedText(); }));
            });
            if (HasFatalFailure())
                return;
            // Opened again from the main window, once it is closed.
            ClosedAndBack(w.Which);
            SCOPED_TRACE("opened anew");
            X.MovePointer(100, 100);
            InToolWindow(w.Which, w.Box, [&](QLineEdit* box) {
                ASSERT_TRUE(Wait([box] { return box->hasFocus(); }));
                // The caret in the box, not selected, once its window's
                // activation has selected: the selection seen is the click's.
                Settle();
                box->setCursorPosition(0);
                const QPoint at = InTheBox(box);
                X.ButtonDown(LeftButton, at.x(), at.y());
                if (held)
                    ExpectAllSelected(box, "the first press");
                X.ButtonUp(LeftButton);
                ExpectAllSelected(box, "the first click");
                ExpectTyped(box, QStringLiteral("250"), QStringLiteral("250"));
            });
            ClosedAndBack(w.Which);
        }
    }
}

}  // namespace
