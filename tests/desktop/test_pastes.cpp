// Pastes into the Info Text box on an X server, from the clipboard and the
// selection of another program: one that answers, late or in parts, one
// that is gone after its first answer or after its text, one that never
// answers, one that stops and goes on, and none at all. Keys and clicks
// come from the keyboard and the pointer, with the server's own key repeats.
#include "ClipboardOwner.h"
#include "ContextMenu.h"
#include "FileDialog.h"
#include "Keysyms.h"
#include "XDesktop.h"
#include "commands/CommandsFixture.h"
#include "platform/Dialogs.h"
#include "platform/PasteGuard.h"
#include "platform/XSelections.h"
#include "tools/frmInfoText.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QCompleter>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QMouseEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QThread>
#include <atomic>
#include <chrono>
#include <iostream>
#include <optional>
#include <thread>

using namespace testsupport;
using desktop::ClipboardOwner;
using desktop::XDesktop;
using Answers = ClipboardOwner::Answers;
using namespace desktop::keys;

namespace {


const QString Before = QStringLiteral("12");

long long MsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// Counts the presses of a key that the window system hands the program,
// repeats included, and tells the X server's time of the latest.
class PressCounter : public QObject {
public:
    explicit PressCounter(int key) : m_key(key) { qApp->installEventFilter(this); }
    std::atomic<int> Count{0};
    std::atomic<std::uint32_t> Latest{0};

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && o->isWindowType() && static_cast<QKeyEvent*>(e)->key() == m_key) {
            ++Count;
            Latest = static_cast<std::uint32_t>(static_cast<QKeyEvent*>(e)->timestamp());
        }
        return false;
    }

private:
    int m_key;
};

struct Route {
    const char* Name;
    std::function<void(XDesktop&, QPlainTextEdit*)> Paste;
    // It pastes the selection, not the clipboard.
    bool Selection = false;
};

// Tells when the window system hands the program a middle button's release,
// before the program acts on it.
class MiddleReleases : public QObject {
public:
    MiddleReleases() { qApp->installEventFilter(this); }
    bool Seen = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        Seen = Seen
            || (e->type() == QEvent::MouseButtonRelease && e->spontaneous()
                && static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton);
        return false;
    }
};

// Below the text: the cursor goes to its end.
QPoint BelowTheText(QPlainTextEdit* text) { return text->viewport()->mapToGlobal(text->viewport()->rect().center()); }

const QList<Route> KeyAndMouseRoutes{
    {"Ctrl+V", [](XDesktop& x, QPlainTextEdit*) { x.Key(KeyV, KeyControl); }},
    {"Shift+Insert", [](XDesktop& x, QPlainTextEdit*) { x.Key(KeyInsert, KeyShift); }},
    {"Ctrl+Shift+Insert",
     [](XDesktop& x, QPlainTextEdit*) {
         x.KeyDown(KeyControl);
         x.Key(KeyInsert, KeyShift);
         x.KeyUp(KeyControl);
     },
     true},
    {"middle click",
     [](XDesktop& x, QPlainTextEdit* text) {
         const QPoint at = BelowTheText(text);
         const MiddleReleases released;
         x.Click(MiddleButton, at.x(), at.y());
         // A window manager that takes the click first, to raise the window,
         // lets it on late, after keys typed meanwhile: the paste is done
         // once the program has the release.
         EXPECT_TRUE(XDesktop::WaitFor([&] { return released.Seen; }));
     },
     true},
};

class DesktopPastes : public CommandTest {
protected:
    XDesktop X;

    // Opens Info Text with a click of the text tool on the canvas and runs
    // `body` on its text box, up and active on the screen.
    void InInfoText(const std::function<void(QPlainTextEdit*)>& body)
    {
        ASSERT_TRUE(X.Connected());
        if (!modUI::InfoTextToolActive)
            QTest::keyClick(W, Qt::Key_T);
        const bool ran = WhileModal([&] { Click(Qt::LeftButton, 40, 40); }, [&](QWidget* d) {
            ASSERT_TRUE(XDesktop::WaitFor([&] { return X.Active() == XDesktop::Of(d) && d->isActiveWindow(); }))
                << X.Describe();
            QPlainTextEdit* text = static_cast<frmInfoText*>(d)->txtText;
            text->setFocus();
            body(text);
        });
        EXPECT_TRUE(ran);
    }
    // `Before` in the box, the cursor at its end.
    static void Reset(QPlainTextEdit* text)
    {
        text->setPlainText(Before);
        text->moveCursor(QTextCursor::End);
    }
    // Types x and waits until it is in the box: every key and click before
    // it has been handled.
    void TypeMark(QPlainTextEdit* text)
    {
        const qsizetype marks = text->toPlainText().count(QLatin1Char('x'));
        X.Key(KeyX);
        EXPECT_TRUE(XDesktop::WaitFor([&] { return text->toPlainText().count(QLatin1Char('x')) > marks; }))
            << text->toPlainText().left(80).toStdString();
    }
    // A program that never answers owns the clipboard and the selection, the
    // server repeats held keys, and Info Text's box holds `Before`.
    void WithASilentOwner(const std::function<void(ClipboardOwner&, QPlainTextEdit*)>& body)
    {
        ClipboardOwner silent(Answers::Never, "25");
        ASSERT_TRUE(silent.Owns());
        X.SetAutoRepeat(true);
        InInfoText([&](QPlainTextEdit* text) {
            Reset(text);
            body(silent, text);
        });
    }
    // The X server's clock has gone on since the program took in the end of
    // a wait: a gesture from now on comes after the wait.
    void AfterTheWait()
    {
        const std::uint32_t now = X.ServerTime();
        EXPECT_TRUE(XDesktop::WaitFor([&] { return X.ServerTime() != now; }));
    }
    // Opens the context menu with a right click: its Paste item.
    QAction* OpenTheMenu(QPlainTextEdit* text) { return desktop::OpenContextMenu(X, BelowTheText(text)); }
    // The context menu's Paste, chosen with the pointer.
    void PasteFromTheMenu(QPlainTextEdit* text) { desktop::PasteFromContextMenu(X, BelowTheText(text)); }
};

// 1 MiB of text in lines.
QByteArray LargeText()
{
    QByteArray large;
    for (int line = 0; large.size() < (1 << 20); ++line)
        large += QByteArray::number(line).rightJustified(63, '.') + '\n';
    large.truncate(1 << 20);
    return large;
}

// The owner answers: its text is pasted, on every route, 1 MiB whole.
TEST_F(DesktopPastes, AnOwnersTextIsPastedOnEveryRoute)
{
    QList<Route> routes = KeyAndMouseRoutes;
    routes.append({"context menu Paste", [this](XDesktop&, QPlainTextEdit* text) { PasteFromTheMenu(text); }});
    InInfoText([&](QPlainTextEdit* text) {
        for (const Route& r : routes) {
            SCOPED_TRACE(r.Name);
            Reset(text);
            ClipboardOwner owner(Answers::Always, "25");
            ASSERT_TRUE(owner.Owns());
            r.Paste(X, text);
            EXPECT_TRUE(XDesktop::WaitFor([&] { return text->toPlainText() == Before + QStringLiteral("25"); }))
                << text->toPlainText().toStdString();
        }
        const QByteArray large = LargeText();
        Reset(text);
        ClipboardOwner owner(Answers::Always, large);
        ASSERT_TRUE(owner.Owns());
        X.Key(KeyV, KeyControl);
        EXPECT_TRUE(XDesktop::WaitFor([&] { return text->toPlainText().size() > Before.size(); }));
        EXPECT_TRUE(text->toPlainText() == Before + QString::fromLatin1(large)) << "the 1 MiB paste is not whole";
    });
}

// Nobody owns the clipboard or the selection: nothing is pasted, and the
// program goes on.
TEST_F(DesktopPastes, NothingToPastePastesNothing)
{
    {
        // It takes both and leaves them to no one.
        const ClipboardOwner gone(Answers::Never, {});
        ASSERT_TRUE(gone.Owns());
    }
    InInfoText([&](QPlainTextEdit* text) {
        for (const Route& r : KeyAndMouseRoutes) {
            SCOPED_TRACE(r.Name);
            Reset(text);
            r.Paste(X, text);
            TypeMark(text);
            EXPECT_EQ(text->toPlainText(), Before + QLatin1Char('x'));
        }
    });
}

// The owner gives the list of its formats and is gone before it is asked for
// the text: nothing is pasted, and the program goes on.
TEST_F(DesktopPastes, AnOwnerGoneAfterItsFirstAnswerPastesNothing)
{
    InInfoText([&](QPlainTextEdit* text) {
        for (const Route& r : KeyAndMouseRoutes) {
            SCOPED_TRACE(r.Name);
            Reset(text);
            ClipboardOwner owner(Answers::OnceThenQuit, "25");
            ASSERT_TRUE(owner.Owns());
            r.Paste(X, text);
            ASSERT_TRUE(XDesktop::WaitFor([&] { return owner.Gone(); }));
            TypeMark(text);
            EXPECT_EQ(text->toPlainText(), Before + QLatin1Char('x'));
        }
    });
}

// Ctrl+V held for 3 s, and pressed once more, while a program that never
// answers owns the clipboard: the program waits for it once, not once per
// repeat, nor for the press made during the wait; a new press after the
// wait asks it nothing while it owes its answer, and the program pastes
// once the clipboard changes hands.
TEST_F(DesktopPastes, AHeldPasteWaitsForASilentOwnerOnce)
{
    WithASilentOwner([&](ClipboardOwner& silent, QPlainTextEdit* text) {
        PressCounter presses(Qt::Key_V);
        std::atomic<bool> released = false;
        std::chrono::steady_clock::time_point releasedAt;
        // Held on the keyboard while the program runs.
        std::thread hand([&] {
            XDesktop keyboard;
            keyboard.KeyDown(KeyControl);
            keyboard.KeyDown(KeyV);
            QThread::msleep(3000);
            keyboard.KeyUp(KeyV);
            // A new press while the program still waits.
            keyboard.Key(KeyV);
            keyboard.KeyUp(KeyControl);
            releasedAt = std::chrono::steady_clock::now();
            released = true;
        });
        ASSERT_TRUE(XDesktop::WaitFor([&] { return released.load(); }, 60000));
        hand.join();
        TypeMark(text);
        const auto answered = std::chrono::steady_clock::now() - releasedAt;
        std::cout << "[          ] a key typed after the release answered in "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(answered).count() << " ms\n";
        EXPECT_EQ(text->toPlainText(), Before + QLatin1Char('x'));
        EXPECT_GT(presses.Count, 2) << "the server did not repeat the key";
        EXPECT_EQ(silent.Requests(), 1);

        // A new press pastes nothing and asks nothing.
        AfterTheWait();
        X.Key(KeyV, KeyControl);
        TypeMark(text);
        EXPECT_EQ(text->toPlainText(), Before + QStringLiteral("xx"));
        EXPECT_EQ(silent.Requests(), 1);

        ClipboardOwner answering(Answers::Always, "25");
        ASSERT_TRUE(answering.Owns());
        X.Key(KeyV, KeyControl);
        EXPECT_TRUE(XDesktop::WaitFor([&] { return text->toPlainText() == Before + QStringLiteral("xx25"); }))
            << text->toPlainText().toStdString();
    });
}

// Ctrl+V held on past the wait for a program that never answers: the
// repeats made after the wait ask it nothing, as those made during it.
TEST_F(DesktopPastes, APasteKeyHeldPastTheWaitAsksNothingMore)
{
    WithASilentOwner([&](ClipboardOwner& silent, QPlainTextEdit* text) {
        PressCounter presses(Qt::Key_V);
        std::atomic<bool> letGo = false;
        std::atomic<bool> released = false;
        std::thread hand([&] {
            XDesktop keyboard;
            keyboard.KeyDown(KeyControl);
            keyboard.KeyDown(KeyV);
            XDesktop::WaitWhileBusy([&] { return letGo.load(); }, 60000);
            keyboard.KeyUp(KeyV);
            keyboard.KeyUp(KeyControl);
            released = true;
        });
        // The program runs again after asking: its wait is over. The key is
        // let go once a repeat made after that has reached the program.
        std::optional<std::uint32_t> over;
        const bool done = XDesktop::WaitFor(
            [&] {
                if (!over && silent.Requests() > 0)
                    over = X.ServerTime();
                if (over && std::int32_t(presses.Latest - *over) > 0)
                    letGo = true;
                return released.load();
            },
            60000);
        letGo = true;
        hand.join();
        ASSERT_TRUE(done);
        TypeMark(text);
        EXPECT_EQ(text->toPlainText(), Before + QLatin1Char('x'));
        EXPECT_EQ(silent.Requests(), 1);
    });
}

// A program that owns the clipboard and the selection stops, as by a
// signal, and goes on later. A paste, or a right click alone, while it is
// stopped waits for it and pastes nothing; once it goes on, a new paste
// pastes its text, and a new menu offers Paste.
TEST_F(DesktopPastes, AStoppedOwnerIsPastedFromOnceItGoesOn)
{
    struct Case {
        Route Paste;
        // What the stopped owner is asked by.
        std::function<void(QPlainTextEdit*)> Ask;
    };
    const auto byRoute = [this](const Route& r) {
        return [this, r](QPlainTextEdit* text) {
            r.Paste(X, text);
            TypeMark(text);
            EXPECT_EQ(text->toPlainText(), Before + QLatin1Char('x'));
        };
    };
    const auto byMenu = [this](QPlainTextEdit* text) {
        QAction* paste = OpenTheMenu(text);
        EXPECT_TRUE(paste && !paste->isEnabled());
        X.Key(KeyEscape);
        EXPECT_TRUE(XDesktop::WaitFor([] { return !QApplication::activePopupWidget(); }));
        TypeMark(text);
    };
    const Route ctrlV = KeyAndMouseRoutes.at(0);
    const Route middle = KeyAndMouseRoutes.at(3);
    const Route menu{"context menu Paste", [this](XDesktop&, QPlainTextEdit* text) { PasteFromTheMenu(text); }};
    const QList<Case> cases{{ctrlV, byRoute(ctrlV)}, {middle, byRoute(middle)}, {menu, byMenu}};
    InInfoText([&](QPlainTextEdit* text) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Paste.Name);
            Reset(text);
            ClipboardOwner owner(Answers::Stopped, "25");
            ASSERT_TRUE(owner.Owns());
            c.Ask(text);
            ASSERT_TRUE(owner.Continue());
            AfterTheWait();
            c.Paste.Paste(X, text);
            EXPECT_TRUE(XDesktop::WaitFor([&] { return text->toPlainText() == Before + QStringLiteral("x25"); }))
                << text->toPlainText().toStdString();
        }
    });
}

// The owner gives its formats and its text and is gone before it is asked
// anything more: the paste inserts the text it gave, the clipboard's or the
// selection's as the route reads, and reads nothing more.
TEST_F(DesktopPastes, AnOwnerGoneAfterItsTextIsPastedFromOnce)
{
    InInfoText([&](QPlainTextEdit* text) {
        for (const Route& r : KeyAndMouseRoutes) {
            SCOPED_TRACE(r.Name);
            Reset(text);
            ClipboardOwner owner(Answers::TextThenQuit, "25", "37");
            ASSERT_TRUE(owner.Owns());
            r.Paste(X, text);
            ASSERT_TRUE(XDesktop::WaitFor([&] { return owner.Gone(); }));
            TypeMark(text);
            EXPECT_EQ(text->toPlainText(), Before + (r.Selection ? "37" : "25") + QLatin1Char('x'));
            EXPECT_EQ(owner.Requests(), 2);
        }
    });
}

}  // namespace

namespace {

// A program stops while it owns the clipboard and the selection, and answers
// all that waited at once when it goes on, as GTK programs do: it offers a
// UTF-8 text by its MIME name and takes the selections at a real time. A
// paste while it is stopped waits for it once; after that, while it owes
// that answer, every paste of that selection pastes nothing at once and
// asks it nothing, since Qt would take its late answer for the answer to a
// later request. Its debt is on that selection alone: a paste of the other
// asks it, and waits once too. Once the answers have come, each new paste
// pastes its text, and a new owner's copy pastes.
TEST_F(DesktopPastes, AnOwnerThatOwesAnAnswerIsAskedNothingUntilItComes)
{
    const Route ctrlV = KeyAndMouseRoutes.at(0);
    const Route middle = KeyAndMouseRoutes.at(3);
    InInfoText([&](QPlainTextEdit* text) {
        for (const Route& r : {ctrlV, middle}) {
            SCOPED_TRACE(r.Name);
            const Route& other = r.Selection ? ctrlV : middle;
            Reset(text);
            ClipboardOwner owner(Answers::Stopped, "25", "25", {true, true});
            ASSERT_TRUE(owner.Owns());
            r.Paste(X, text);
            TypeMark(text);
            AfterTheWait();
            r.Paste(X, text);
            TypeMark(text);
            other.Paste(X, text);
            TypeMark(text);
            AfterTheWait();
            other.Paste(X, text);
            TypeMark(text);
            QString expected = Before + QStringLiteral("xxxx");
            EXPECT_EQ(text->toPlainText(), expected);
            ASSERT_TRUE(owner.Continue());
            EXPECT_EQ(owner.Requests(), 2) << "it was asked while it owed an answer";
            for (int i = 0; i < 3; ++i) {
                r.Paste(X, text);
                expected += QStringLiteral("25");
                EXPECT_TRUE(XDesktop::WaitFor([&] { return text->toPlainText() == expected; }))
                    << "paste " << i + 1 << ": " << text->toPlainText().toStdString();
            }
            ClipboardOwner next(Answers::Always, "37");
            ASSERT_TRUE(next.Owns());
            r.Paste(X, text);
            expected += QStringLiteral("37");
            EXPECT_TRUE(XDesktop::WaitFor([&] { return text->toPlainText() == expected; }))
                << text->toPlainText().toStdString();
        }
    });
}

// A right click while a stopped program owns the clipboard opens the menu
// after one wait, its Paste off; the menu is closed with a click. Once the
// program has gone on, a new right click, with no key pressed since before
// the wait, opens a menu whose Paste pastes its text: the menu is new with
// the click that opened it.
TEST_F(DesktopPastes, AMenuOpenedWithThePointerIsNewWithItsClick)
{
    InInfoText([&](QPlainTextEdit* text) {
        Reset(text);
        TypeMark(text);
        ClipboardOwner owner(Answers::Stopped, "25");
        ASSERT_TRUE(owner.Owns());
        QAction* paste = OpenTheMenu(text);
        EXPECT_TRUE(paste && !paste->isEnabled());
        // Beside the text box, in the dialog's margin.
        const QPoint beside = text->window()->mapToGlobal(QPoint(2, 2));
        X.Click(LeftButton, beside.x(), beside.y());
        ASSERT_TRUE(XDesktop::WaitFor([] { return !QApplication::activePopupWidget(); }));
        ASSERT_TRUE(owner.Continue());
        AfterTheWait();
        PasteFromTheMenu(text);
        EXPECT_TRUE(XDesktop::WaitFor([&] { return text->toPlainText() == Before + QStringLiteral("x25"); }))
            << text->toPlainText().toStdString();
    });
}

// Ctrl+V waits for a stopped program; once it has gone on, the Menu key
// opens a menu whose Paste pastes its text: the menu is new with its key's
// press, which the program takes in after the menu.
TEST_F(DesktopPastes, AMenuOpenedFromTheKeyboardIsNewWithItsKey)
{
    InInfoText([&](QPlainTextEdit* text) {
        Reset(text);
        ClipboardOwner owner(Answers::Stopped, "25");
        ASSERT_TRUE(owner.Owns());
        X.Key(KeyV, KeyControl);
        TypeMark(text);
        ASSERT_TRUE(owner.Continue());
        AfterTheWait();
        X.Key(KeyMenu);
        QMenu* menu = desktop::ShownMenu();
        ASSERT_TRUE(menu);
        desktop::ChoosePaste(X, menu->findChild<QAction*>(QStringLiteral("edit-paste")));
        EXPECT_TRUE(XDesktop::WaitFor([&] { return text->toPlainText() == Before + QStringLiteral("x25"); }))
            << text->toPlainText().toStdString();
    });
}

// The owner gives its formats at once and its text in parts, longer than a
// wait in all: what came is its answer, and is pasted.
TEST_F(DesktopPastes, ASlowAnswerIsPasted)
{
    InInfoText([&](QPlainTextEdit* text) {
        Reset(text);
        ClipboardOwner slow(Answers::Slowly, "Sheep-25.v2");
        ASSERT_TRUE(slow.Owns());
        X.Key(KeyV, KeyControl);
        TypeMark(text);
        EXPECT_EQ(text->toPlainText(), Before + QStringLiteral("Sheep-25.v2x"));
    });
}

// Ctrl+V in a file dialog's name box while its completion list is up is the
// box's paste: a program that never answers is asked once, and the next key
// lands in the box.
TEST_F(DesktopPastes, APasteWithTheCompletionListUpAsksOnce)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* dir : {"product-walk", "products"})
        ASSERT_TRUE(QDir(folder.path()).mkpath(QLatin1String(dir)));
    platform::SetLastFileFolder(folder.path());
    RealDialogs real;
    ClipboardOwner silent(Answers::Never, "25");
    ASSERT_TRUE(silent.Owns());
    const bool ran = WhileModal([&] { QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier); }, [&](QWidget* d) {
        QLineEdit* name = desktop::NameBoxOnceRead(d, folder.path(), 2);
        ASSERT_TRUE(name && name->completer());
        ASSERT_TRUE(XDesktop::WaitFor([&] { return X.Active() == XDesktop::Of(d) && name->hasFocus(); }))
            << X.Describe();
        X.Type(QStringLiteral("prod"), 30);
        QAbstractItemView* list = name->completer()->popup();
        ASSERT_TRUE(XDesktop::WaitFor([&] { return list->isVisible() && name->text() == QStringLiteral("prod"); }))
            << name->text().toStdString();
        X.Key(KeyV, KeyControl);
        X.Type(QStringLiteral("u"), 30);
        EXPECT_TRUE(XDesktop::WaitFor([&] { return name->text() == QStringLiteral("produ"); }))
            << name->text().toStdString();
        EXPECT_EQ(silent.Requests(), 1);
    });
    EXPECT_TRUE(ran);
}

}  // namespace

namespace {

// A former owner's late answer reaches the program during a paste of the
// next owner's text. X stops while it owns the clipboard and the selection,
// and a paste waits for it once. Y copies, and answers each request 2 s
// after it came; X answers its old request while Y has one of the next
// paste's requests, before Y answers it. That paste takes Y's answers
// alone: Y's text is pasted, and nothing of X's. X's late answer is its
// list of formats, or a refusal, which names no property, both during Y's
// list; or, where X stopped at its text, that text during Y's text, naming
// the same selection and target: the property alone tells them apart.
TEST_F(DesktopPastes, AFormerOwnersLateAnswerIsNotPasted)
{
    struct Case {
        const char* Name;
        Answers Former;
        ClipboardOwner::Offer Offer;
        // Y's request during which X answers, and X's requests in all.
        int During;
        int FormerRequests;
    };
    const Route ctrlV = KeyAndMouseRoutes.at(0);
    const Route middle = KeyAndMouseRoutes.at(3);
    ClipboardOwner::Offer late;
    late.DelayMs = 2000;
    ClipboardOwner::Offer refuses;
    refuses.RefusesAll = true;
    ClipboardOwner::Offer atText;
    atText.OnlyTarget = "UTF8_STRING";
    atText.OnlyType = "UTF8_STRING";
    atText.StopsAtText = true;
    const QList<Case> cases{{"a late list", Answers::Stopped, {}, 1, 1},
                            {"a late refusal", Answers::Stopped, refuses, 1, 1},
                            {"a late text", Answers::Always, atText, 2, 2}};
    InInfoText([&](QPlainTextEdit* text) {
        for (const Case& c : cases) {
            for (const Route& r : {ctrlV, middle}) {
                SCOPED_TRACE(std::string(r.Name) + ", " + c.Name);
                Reset(text);
                ClipboardOwner former(c.Former, "37", "37", c.Offer);
                ASSERT_TRUE(former.Owns());
                r.Paste(X, text);
                TypeMark(text);
                ClipboardOwner next(Answers::Always, "25", "25", late);
                ASSERT_TRUE(next.Owns());
                const std::function<void()> answer = [&former] { former.Continue(); };
                if (c.During == 1)
                    next.OnNextRequest(answer);
                else
                    next.OnNextRequest([&] { next.OnNextRequest(answer); });
                r.Paste(X, text);
                EXPECT_TRUE(XDesktop::WaitFor([&] { return text->toPlainText() == Before + QStringLiteral("x25"); }))
                    << text->toPlainText().toStdString();
                EXPECT_EQ(former.Requests(), c.FormerRequests);
                TypeMark(text);
                EXPECT_EQ(text->toPlainText(), Before + QStringLiteral("x25x"));
                EXPECT_EQ(next.Requests(), 2);
            }
        }
    });
}

// One selection's owner hangs while the other's answers: a paste of the
// hung one waits once and pastes nothing; then the other's routes paste its
// text at once, by its keys and, for the clipboard, the context menu. So
// too where one window owns both and hangs on one only: its debt is on
// that selection alone.
TEST_F(DesktopPastes, AHungOwnerOfOneSelectionNeverBlocksTheOther)
{
    struct Case {
        const char* Name;
        bool HungClipboard;
        Route Hung;
        QList<Route> Healthy;
        bool OneWindow = false;
    };
    const Route ctrlV = KeyAndMouseRoutes.at(0);
    const Route ctrlShiftInsert = KeyAndMouseRoutes.at(2);
    const Route middle = KeyAndMouseRoutes.at(3);
    const Route menu{"context menu Paste", [this](XDesktop&, QPlainTextEdit* text) { PasteFromTheMenu(text); }};
    const QList<Case> cases{{"the selection's owner hangs", false, middle, {ctrlV, menu}},
                            {"the clipboard's owner hangs", true, ctrlV, {middle, ctrlShiftInsert}},
                            {"one window hangs on the selection", false, middle, {ctrlV, menu}, true},
                            {"one window hangs on the clipboard", true, ctrlV, {middle, ctrlShiftInsert}, true}};
    InInfoText([&](QPlainTextEdit* text) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Name);
            Reset(text);
            ClipboardOwner::Offer healthyTakes;
            healthyTakes.TakesClipboard = !c.HungClipboard;
            healthyTakes.TakesSelection = c.HungClipboard;
            ClipboardOwner::Offer hungTakes;
            hungTakes.TakesClipboard = c.HungClipboard;
            hungTakes.TakesSelection = !c.HungClipboard;
            // One window: it lists its formats on both, and never answers a
            // text request of the hung one.
            ClipboardOwner::Offer both;
            both.IgnoresSelection = c.HungClipboard ? "CLIPBOARD" : "PRIMARY";
            std::optional<ClipboardOwner> healthy, hung;
            if (c.OneWindow) {
                healthy.emplace(Answers::Always, "25", "25", both);
            } else {
                healthy.emplace(Answers::Always, "25", "25", healthyTakes);
                hung.emplace(Answers::Never, "37", "37", hungTakes);
            }
            ASSERT_TRUE(healthy->Owns() && (!hung || hung->Owns()));
            c.Hung.Paste(X, text);
            TypeMark(text);
            const int asked = healthy->Requests();
            QString expected = Before + QLatin1Char('x');
            for (const Route& r : c.Healthy) {
                SCOPED_TRACE(r.Name);
                r.Paste(X, text);
                expected += QStringLiteral("25");
                EXPECT_TRUE(XDesktop::WaitFor([&] { return text->toPlainText() == expected; }))
                    << text->toPlainText().toStdString();
            }
            // The hung one's formats and each of its texts, or its one
            // request.
            EXPECT_EQ(c.OneWindow ? asked : hung->Requests(), c.OneWindow ? 4 : 1);
        }
    });
}

// A key typed while a paste waits for a program that never answers lands
// once the wait is over, though nothing comes after it.
TEST_F(DesktopPastes, AKeyTypedDuringAWaitLandsAfterIt)
{
    WithASilentOwner([&](ClipboardOwner& silent, QPlainTextEdit* text) {
        std::thread hand([&] {
            XDesktop keyboard;
            // The program has asked, and waits.
            XDesktop::WaitWhileBusy([&] { return silent.Requests() > 0; }, 60000);
            keyboard.Key(KeyX);
        });
        X.Key(KeyV, KeyControl);
        EXPECT_TRUE(XDesktop::WaitFor([&] { return text->toPlainText() == Before + QLatin1Char('x'); }))
            << text->toPlainText().toStdString();
        hand.join();
    });
}

// A program that never answers takes the clipboard and the selection
// again, as when it copies anew: the server tells the program they changed
// hands, and a paste of either asks it again, once.
TEST_F(DesktopPastes, AnOwnerThatTakesItsSelectionsAgainIsAskedAgain)
{
    WithASilentOwner([&](ClipboardOwner& silent, QPlainTextEdit* text) {
        X.Key(KeyV, KeyControl);
        TypeMark(text);
        ASSERT_TRUE(XDesktop::WaitFor([&] { return silent.Requests() == 1; }));
        silent.TakeAgain();
        KeyAndMouseRoutes.at(3).Paste(X, text);
        TypeMark(text);
        EXPECT_EQ(text->toPlainText(), Before + QStringLiteral("xx"));
        EXPECT_TRUE(XDesktop::WaitFor([&] { return silent.Requests() == 2; })) << silent.Requests();
    });
}

// The program's own copy, made with the context menu's Copy, is pasted from
// its own data while another program owes an answer for the selection.
TEST_F(DesktopPastes, TheProgramsOwnCopyPastesWhileAnotherOwnerOwesAnAnswer)
{
    WithASilentOwner([&](ClipboardOwner& silent, QPlainTextEdit* text) {
        KeyAndMouseRoutes.at(3).Paste(X, text);
        TypeMark(text);
        // Selected as a call selects it: the selection stays the silent
        // owner's.
        text->selectAll();
        // It owns the clipboard too, and owes nothing there: the menu asks
        // it once, and offers no Paste after the wait.
        QAction* paste = OpenTheMenu(text);
        ASSERT_TRUE(paste);
        EXPECT_FALSE(paste->isEnabled());
        desktop::Choose(X, paste->parent()->findChild<QAction*>(QStringLiteral("edit-copy")));
        ASSERT_TRUE(XDesktop::WaitFor([] { return QGuiApplication::clipboard()->ownsClipboard(); }));
        X.Key(KeyRight);
        X.Key(KeyV, KeyControl);
        EXPECT_TRUE(XDesktop::WaitFor([&] { return text->toPlainText() == QStringLiteral("12x12x"); }))
            << text->toPlainText().toStdString();
        EXPECT_FALSE(QGuiApplication::clipboard()->ownsSelection());
        EXPECT_EQ(silent.Requests(), 2);
    });
}

// The texts are asked for as "text/plain;charset=utf-8", UTF8_STRING,
// STRING, TEXT, then text/plain, each read in the encoding of the type the
// owner wrote. A refusal, whatever target it names, or a request never
// answered, goes on to the next: an owner that refuses the MIME name, with
// the request's time or with time 0, or never answers it, gives its
// UTF8_STRING; one that refuses UTF8_STRING, its first, its STRING; one that
// refuses both naming STRING or no target in its notify, its STRING; one
// that never answers UTF8_STRING, its MIME name, asked first. An owner that
// names STRING in its notify of a UTF-8 answer: its UTF-8 text. An owner
// that offers STRING alone, or TEXT alone answered as STRING: its Latin-1
// text; text/plain alone: UTF-8 where its bytes are, else Latin-1. Each
// pasted twice, on the key and the mouse route: the second asks what the
// first asked, but for a format never answered, which is owed and skipped.
TEST_F(DesktopPastes, TextsAreAskedForInTurnAndReadInTheirEncoding)
{
    struct Case {
        const char* Name;
        ClipboardOwner::Offer Offer;
        QByteArray Given;
        int Owed = 0;
    };
    const QString pasted = QString::fromUtf8("25 \xc3\xa9t\xc3\xa9");
    ClipboardOwner::Offer refused;
    refused.Utf8Mime = true;
    refused.RefusesUtf8Mime = true;
    ClipboardOwner::Offer refusedAtTimeZero = refused;
    refusedAtTimeZero.TimeZero = true;
    ClipboardOwner::Offer namesString;
    namesString.Utf8Mime = true;
    namesString.NamesTarget = "STRING";
    ClipboardOwner::Offer latin1;
    latin1.Latin1Only = true;
    ClipboardOwner::Offer textOnly;
    textOnly.OnlyTarget = "TEXT";
    textOnly.OnlyType = "STRING";
    ClipboardOwner::Offer plainOnly;
    plainOnly.OnlyTarget = "text/plain";
    plainOnly.OnlyType = "text/plain";
    ClipboardOwner::Offer utf8Refused;
    utf8Refused.Refuses = "UTF8_STRING";
    ClipboardOwner::Offer utf8RefusedAtTimeZero = utf8Refused;
    utf8RefusedAtTimeZero.TimeZero = true;
    ClipboardOwner::Offer bothRefusedNamingString = refused;
    bothRefusedNamingString.Refuses = "UTF8_STRING";
    bothRefusedNamingString.RefusalNames = "STRING";
    ClipboardOwner::Offer bothRefusedNamingNone = bothRefusedNamingString;
    bothRefusedNamingNone.RefusalNames = "";
    ClipboardOwner::Offer mimeNeverAnswered;
    mimeNeverAnswered.Utf8Mime = true;
    mimeNeverAnswered.IgnoresTarget = "text/plain;charset=utf-8";
    ClipboardOwner::Offer utf8NeverAnswered = mimeNeverAnswered;
    utf8NeverAnswered.IgnoresTarget = "UTF8_STRING";
    const QList<Case> cases{{"the MIME name refused", refused, pasted.toUtf8()},
                            {"the MIME name refused at time 0", refusedAtTimeZero, pasted.toUtf8()},
                            {"UTF8_STRING refused", utf8Refused, pasted.toLatin1()},
                            {"UTF8_STRING refused at time 0", utf8RefusedAtTimeZero, pasted.toLatin1()},
                            {"both refused naming STRING", bothRefusedNamingString, pasted.toLatin1()},
                            {"both refused naming no target", bothRefusedNamingNone, pasted.toLatin1()},
                            {"the MIME name never answered", mimeNeverAnswered, pasted.toUtf8(), 1},
                            {"UTF8_STRING never answered", utf8NeverAnswered, pasted.toUtf8()},
                            {"a notify naming STRING", namesString, pasted.toUtf8()},
                            {"STRING alone", latin1, pasted.toLatin1()},
                            {"TEXT alone, as STRING", textOnly, pasted.toLatin1()},
                            {"text/plain alone, in UTF-8", plainOnly, pasted.toUtf8()},
                            {"text/plain alone, in Latin-1", plainOnly, pasted.toLatin1()}};
    InInfoText([&](QPlainTextEdit* text) {
        for (const Case& c : cases) {
            for (const Route& r : {KeyAndMouseRoutes.at(0), KeyAndMouseRoutes.at(3)}) {
                SCOPED_TRACE(std::string(c.Name) + ", " + r.Name);
                Reset(text);
                ClipboardOwner owner(Answers::Always, c.Given, c.Given, c.Offer);
                ASSERT_TRUE(owner.Owns());
                QList<int> asked;
                for (const QString& expected : {Before + pasted, Before + pasted + pasted}) {
                    const int before = owner.Requests();
                    r.Paste(X, text);
                    EXPECT_TRUE(XDesktop::WaitFor([&] { return text->toPlainText() == expected; }))
                        << text->toPlainText().toStdString();
                    asked << owner.Requests() - before;
                }
                EXPECT_EQ(asked.at(1), asked.at(0) - c.Owed);
            }
        }
    });
}

// A transfer in parts whose next part is late past a wait: the paste
// pastes nothing, and the owner owes that part. A paste meanwhile asks it
// nothing. Once the part has come, the program takes the rest away as it
// comes, and the next paste asks again and pastes the whole text.
TEST_F(DesktopPastes, ATransferInPartsThatStallsCostsOneWait)
{
    ClipboardOwner::Offer offer;
    offer.PartBytes = 4;
    offer.PartMs = 50;
    offer.HoldsFirstPart = true;
    InInfoText([&](QPlainTextEdit* text) {
        Reset(text);
        ClipboardOwner owner(Answers::Always, "Sheep-25.v2", "Sheep-25.v2", offer);
        ASSERT_TRUE(owner.Owns());
        X.Key(KeyV, KeyControl);
        TypeMark(text);
        EXPECT_EQ(text->toPlainText(), Before + QLatin1Char('x'));
        X.Key(KeyV, KeyControl);
        TypeMark(text);
        EXPECT_EQ(text->toPlainText(), Before + QStringLiteral("xx"));
        // Its late part and the rest are written; a key typed after them
        // comes after them.
        owner.ReleaseParts();
        ASSERT_TRUE(XDesktop::WaitFor([&] { return owner.PartsGiven() == 4; }));
        TypeMark(text);
        X.Key(KeyV, KeyControl);
        EXPECT_TRUE(XDesktop::WaitFor([&] { return text->toPlainText() == Before + QStringLiteral("xxxSheep-25.v2"); }))
            << text->toPlainText().toStdString();
        // Its formats and its text, twice: nothing between.
        EXPECT_EQ(owner.Requests(), 4);
    });
}

// A transfer in parts larger than a read takes is cut off: the paste
// pastes nothing and asks the owner for no other text.
TEST_F(DesktopPastes, ATransferInPartsTooLargeEndsTheRead)
{
    ClipboardOwner::Offer offer;
    offer.PartBytes = 1 << 20;
    const QByteArray huge((65 << 20) + 1, 'a');
    InInfoText([&](QPlainTextEdit* text) {
        Reset(text);
        ClipboardOwner owner(Answers::Always, huge, huge, offer);
        ASSERT_TRUE(owner.Owns());
        X.Key(KeyV, KeyControl);
        TypeMark(text);
        EXPECT_EQ(text->toPlainText(), Before + QLatin1Char('x'));
        // Its formats and its UTF8_STRING.
        EXPECT_EQ(owner.Requests(), 2);
    });
}

// The owner sends 1 MiB in parts of 64 KiB, each 0.4 s after the last was
// taken: longer than a wait in all, each part well within one. The whole
// text is pasted.
TEST_F(DesktopPastes, ALongTransferInPartsIsPastedWhole)
{
    ClipboardOwner::Offer offer;
    offer.PartBytes = 64 << 10;
    offer.PartMs = 400;
    const QByteArray large = LargeText();
    InInfoText([&](QPlainTextEdit* text) {
        Reset(text);
        ClipboardOwner owner(Answers::Always, large, large, offer);
        ASSERT_TRUE(owner.Owns());
        X.Key(KeyV, KeyControl);
        TypeMark(text);
        EXPECT_TRUE(text->toPlainText() == Before + QString::fromLatin1(large) + QLatin1Char('x'))
            << "the transfer in parts is not whole: " << text->toPlainText().size() << " characters";
    });
}

// A transfer in parts that has not ended when the read has held the
// program its longest: an owner that trickles 100 bytes a part, each 1 s
// after the last was taken, or one that sends 64 KiB parts as fast as they
// are taken, both without end. The paste pastes nothing, cut well before a
// minute of parts; the program takes no part after it, so the owner's
// transfer stalls at the part it wrote last; and the owner owes: the next
// paste asks it nothing.
TEST_F(DesktopPastes, ATransferInPartsCutAtTheReadsEndIsGivenUp)
{
    struct Case {
        const char* Name;
        int PartBytes;
        int PartMs;
        // Parts it can have written by the read's end: the trickle's 10 s.
        int MostParts;
    };
    const QList<Case> cases{{"a trickle", 100, 1000, 12}, {"a flood", 64 << 10, 0, (64 << 4) + 2}};
    InInfoText([&](QPlainTextEdit* text) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Name);
            Reset(text);
            ClipboardOwner::Offer offer;
            offer.PartBytes = c.PartBytes;
            offer.PartMs = c.PartMs;
            offer.Endless = true;
            ClipboardOwner owner(Answers::Always, "25", "25", offer);
            ASSERT_TRUE(owner.Owns());
            const auto asked = std::chrono::steady_clock::now();
            X.Key(KeyV, KeyControl);
            TypeMark(text);
            std::cout << "[          ] " << c.Name << ": a key typed with the paste landed after "
                      << MsSince(asked) << " ms\n";
            EXPECT_EQ(text->toPlainText(), Before + QLatin1Char('x'));
            // The part written after the program's last take waits in its
            // property.
            ASSERT_TRUE(XDesktop::WaitFor([&] { return owner.PartsGiven() == owner.PartsTaken() + 1; }));
            const int given = owner.PartsGiven();
            EXPECT_LE(given, c.MostParts);
            X.Key(KeyV, KeyControl);
            TypeMark(text);
            EXPECT_EQ(text->toPlainText(), Before + QStringLiteral("xx"));
            EXPECT_EQ(owner.PartsGiven(), given);
            // Its formats and its UTF8_STRING, once.
            EXPECT_EQ(owner.Requests(), 2);
        }
    });
}

}  // namespace

namespace {

// It offers its UTF-8 text by its MIME name alone and never answers a text
// request until it goes on.
ClipboardOwner::Offer StallsAtItsText()
{
    ClipboardOwner::Offer offer;
    offer.OnlyTarget = "text/plain;charset=utf-8";
    offer.OnlyType = "text/plain;charset=utf-8";
    offer.StopsAtText = true;
    return offer;
}

// It offers its UTF-8 text by both names, and refuses the MIME name with
// time 0.
ClipboardOwner::Offer RefusesMimeAtTimeZero()
{
    ClipboardOwner::Offer offer;
    offer.Utf8Mime = true;
    offer.RefusesUtf8Mime = true;
    offer.TimeZero = true;
    return offer;
}

// An owner that refuses the MIME name with time 0, as many do, and gives its
// UTF8_STRING: its refusal is the current request's, though an earlier
// request of that selection and target is still owed. X owes its text and
// Y copies; or the owner itself owed, copied anew and then refused its old
// request with time 0. Each paste after pastes the owner's text, also once
// X is gone.
TEST_F(DesktopPastes, ARefusalOfTimeZeroIsTheCurrentRequestsThoughAnEarlierIsOwed)
{
    const ClipboardOwner::Offer stalls = StallsAtItsText();
    const ClipboardOwner::Offer refuses = RefusesMimeAtTimeZero();
    ClipboardOwner::Offer stallsThenRefuses = refuses;
    stallsThenRefuses.StopsAtText = true;
    const Route ctrlV = KeyAndMouseRoutes.at(0);
    const Route middle = KeyAndMouseRoutes.at(3);
    InInfoText([&](QPlainTextEdit* text) {
        for (const Route& r : {ctrlV, middle}) {
            SCOPED_TRACE(r.Name);
            Reset(text);
            {
                SCOPED_TRACE("a former owner owes");
                std::optional<ClipboardOwner> former(std::in_place, Answers::Always, "37", "37", stalls);
                ASSERT_TRUE(former->Owns());
                r.Paste(X, text);
                TypeMark(text);
                ClipboardOwner next(Answers::Always, "25", "25", refuses);
                ASSERT_TRUE(next.Owns());
                QString expected = Before + QLatin1Char('x');
                for (int i = 0; i < 3; ++i) {
                    // The last once the former owner is gone.
                    if (i == 2)
                        former.reset();
                    r.Paste(X, text);
                    expected += QStringLiteral("25");
                    EXPECT_TRUE(XDesktop::WaitFor([&] { return text->toPlainText() == expected; }))
                        << "paste " << i + 1 << ": " << text->toPlainText().toStdString();
                }
            }
            {
                SCOPED_TRACE("the owner refuses its old request late");
                Reset(text);
                ClipboardOwner owner(Answers::Always, "25", "25", stallsThenRefuses);
                ASSERT_TRUE(owner.Owns());
                r.Paste(X, text);
                TypeMark(text);
                owner.TakeAgain();
                ASSERT_TRUE(owner.Continue());
                QString expected = Before + QLatin1Char('x');
                for (int i = 0; i < 2; ++i) {
                    r.Paste(X, text);
                    expected += QStringLiteral("25");
                    EXPECT_TRUE(XDesktop::WaitFor([&] { return text->toPlainText() == expected; }))
                        << "paste " << i + 1 << ": " << text->toPlainText().toStdString();
                }
            }
        }
    });
}

// An owner that answers each request 3.5 s after it came, and refuses its
// MIME name: its formats, the refusal and its UTF8_STRING take longer than
// 10 s in all, each well within its wait. Its text is pasted.
TEST_F(DesktopPastes, ASlowOwnerIsPastedWithinTheRead)
{
    ClipboardOwner::Offer offer;
    offer.Utf8Mime = true;
    offer.RefusesUtf8Mime = true;
    offer.DelayMs = 3500;
    InInfoText([&](QPlainTextEdit* text) {
        Reset(text);
        ClipboardOwner slow(Answers::Always, "25", "25", offer);
        ASSERT_TRUE(slow.Owns());
        const auto asked = std::chrono::steady_clock::now();
        X.Key(KeyV, KeyControl);
        TypeMark(text);
        std::cout << "[          ] pasted in " << MsSince(asked) << " ms\n";
        EXPECT_EQ(text->toPlainText(), Before + QStringLiteral("25x"));
        EXPECT_EQ(slow.Requests(), 3);
    });
}

// An owner that answers each request 6 s after it came, past every wait,
// one request after another: the first paste pastes nothing, and its late
// list of formats is kept; the second stands that list in for its own
// late one, and its text requests run out; the third pastes the text the
// owner gave late. Once it has copied anew, with a new text, nothing kept
// is used: the next paste asks it for its formats alone, and pastes
// nothing.
TEST_F(DesktopPastes, AnOwnerThatAlwaysAnswersLateIsPastedByTheThirdPaste)
{
    ClipboardOwner::Offer offer;
    offer.DelayMs = 6000;
    InInfoText([&](QPlainTextEdit* text) {
        Reset(text);
        ClipboardOwner late(Answers::Always, "25", "25", offer);
        ASSERT_TRUE(late.Owns());
        QString expected = Before;
        for (int i = 1; i <= 2; ++i) {
            X.Key(KeyV, KeyControl);
            TypeMark(text);
            expected += QLatin1Char('x');
            EXPECT_EQ(text->toPlainText(), expected);
            ASSERT_TRUE(XDesktop::WaitFor([&] { return late.Answered() >= i; }));
        }
        X.Key(KeyV, KeyControl);
        expected += QStringLiteral("25");
        EXPECT_TRUE(XDesktop::WaitFor([&] { return text->toPlainText() == expected; }))
            << text->toPlainText().toStdString();
        // Formats; formats, UTF8_STRING and STRING; formats and UTF8_STRING:
        // each taken in once the owner has answered the one before.
        EXPECT_TRUE(XDesktop::WaitFor([&] { return late.Requests() == 6; })) << late.Requests();
        late.SetText("37");
        late.TakeAgain();
        X.Key(KeyV, KeyControl);
        TypeMark(text);
        EXPECT_EQ(text->toPlainText(), expected + QLatin1Char('x'));
        EXPECT_TRUE(XDesktop::WaitFor([&] { return late.Requests() == 7; })) << late.Requests();
    });
}

// An owner gives a text late, which is kept; then it changes its text
// without taking its selections again. The next paste pastes the text it
// gives now, not the one kept.
TEST_F(DesktopPastes, AnAnswerKeptNeverWinsOverTheOwnersAnswerNow)
{
    InInfoText([&](QPlainTextEdit* text) {
        for (const Route& r : {KeyAndMouseRoutes.at(0), KeyAndMouseRoutes.at(3)}) {
            SCOPED_TRACE(r.Name);
            Reset(text);
            ClipboardOwner owner(Answers::Always, "37", "37", StallsAtItsText());
            ASSERT_TRUE(owner.Owns());
            r.Paste(X, text);
            TypeMark(text);
            ASSERT_TRUE(owner.Continue());
            owner.SetText("25");
            r.Paste(X, text);
            EXPECT_TRUE(XDesktop::WaitFor([&] { return text->toPlainText() == Before + QStringLiteral("x25"); }))
                << text->toPlainText().toStdString();
            EXPECT_EQ(owner.Requests(), 4);
        }
    });
}

// Y stalls at its text; X copies and stalls at its text too; Z copies,
// answering each request 2 s late. X refuses its old request with time 0,
// and the next paste is made: during its request for Z's formats, or for
// Z's text, Y gives its old text to the property it was asked to use. The
// paste pastes Z's text, and nothing of Y's or X's.
TEST_F(DesktopPastes, FormerOwnersLateAnswersNeverLandInTheNewOwnersPaste)
{
    ClipboardOwner::Offer refusesLate = StallsAtItsText();
    refusesLate.Refuses = "text/plain;charset=utf-8";
    refusesLate.TimeZero = true;
    ClipboardOwner::Offer slow;
    slow.DelayMs = 2000;
    InInfoText([&](QPlainTextEdit* text) {
        for (const int during : {1, 2}) {
            for (const Route& r : {KeyAndMouseRoutes.at(0), KeyAndMouseRoutes.at(3)}) {
                SCOPED_TRACE(std::string(r.Name) + ", during request " + std::to_string(during));
                Reset(text);
                ClipboardOwner y(Answers::Always, "37", "37", StallsAtItsText());
                ASSERT_TRUE(y.Owns());
                r.Paste(X, text);
                TypeMark(text);
                ClipboardOwner x(Answers::Always, "41", "41", refusesLate);
                ASSERT_TRUE(x.Owns());
                r.Paste(X, text);
                TypeMark(text);
                ClipboardOwner z(Answers::Always, "25", "25", slow);
                ASSERT_TRUE(z.Owns());
                ASSERT_TRUE(x.Continue());
                TypeMark(text);
                const std::function<void()> answer = [&y] { y.Continue(); };
                if (during == 1)
                    z.OnNextRequest(answer);
                else
                    z.OnNextRequest([&] { z.OnNextRequest(answer); });
                r.Paste(X, text);
                EXPECT_TRUE(XDesktop::WaitFor([&] { return text->toPlainText() == Before + QStringLiteral("xxx25"); }))
                    << text->toPlainText().toStdString();
                EXPECT_EQ(y.Answered(), 2);
                EXPECT_EQ(z.Requests(), 2);
            }
        }
    });
}

// A former owner X stalls at its text request, and refuses it, with that
// request's time, while the next paste waits for the new owner's list of
// formats, which offers STRING alone. The refusal is X's, not the list's:
// the paste asks the new owner for its list and its STRING, and pastes it.
TEST_F(DesktopPastes, ARefusalWithAnEarlierRequestsTimeIsThatRequests)
{
    ClipboardOwner::Offer refusesLate = StallsAtItsText();
    refusesLate.Refuses = "text/plain;charset=utf-8";
    ClipboardOwner::Offer latin1;
    latin1.Latin1Only = true;
    InInfoText([&](QPlainTextEdit* text) {
        Reset(text);
        ClipboardOwner x(Answers::Always, "37", "37", refusesLate);
        ASSERT_TRUE(x.Owns());
        X.Key(KeyV, KeyControl);
        TypeMark(text);
        ClipboardOwner z(Answers::Always, "25", "25", latin1);
        ASSERT_TRUE(z.Owns());
        z.OnNextRequest([&] { x.Continue(); });
        X.Key(KeyV, KeyControl);
        EXPECT_TRUE(XDesktop::WaitFor([&] { return text->toPlainText() == Before + QStringLiteral("x25"); }))
            << text->toPlainText().toStdString();
        EXPECT_EQ(x.Answered(), 2);
        EXPECT_EQ(z.Requests(), 2);
    });
}

// An owner answers each request 3.5 s after it came; the paste key is
// pressed, or the middle button clicked, three times, 1 s apart, each a
// gesture of its own. The gestures made during the first one's read paste
// what it gave, asking nothing: the text three times, from one read.
TEST_F(DesktopPastes, PastesMadeDuringAReadPasteWhatItGave)
{
    ClipboardOwner::Offer offer;
    offer.DelayMs = 3500;
    const QList<std::pair<Route, std::function<void(XDesktop&, QPoint)>>> routes{
        {KeyAndMouseRoutes.at(0), [](XDesktop& x, QPoint) { x.Key(KeyV, KeyControl); }},
        {KeyAndMouseRoutes.at(3), [](XDesktop& x, QPoint at) { x.Click(MiddleButton, at.x(), at.y()); }}};
    InInfoText([&](QPlainTextEdit* text) {
        for (const auto& [r, again] : routes) {
            SCOPED_TRACE(r.Name);
            Reset(text);
            ClipboardOwner slow(Answers::Always, "25", "25", offer);
            ASSERT_TRUE(slow.Owns());
            const QPoint at = BelowTheText(text);
            const auto gesture = again;
            std::thread hand([&slow, at, gesture] {
                XDesktop other;
                // The program has asked, and waits.
                XDesktop::WaitWhileBusy([&] { return slow.Requests() > 0; }, 60000);
                for (int i = 0; i < 2; ++i) {
                    std::this_thread::sleep_for(std::chrono::seconds(1));
                    gesture(other, at);
                }
            });
            const auto asked = std::chrono::steady_clock::now();
            r.Paste(X, text);
            const QString expected = Before + QStringLiteral("252525");
            EXPECT_TRUE(XDesktop::WaitFor([&] { return text->toPlainText() == expected; }))
                << text->toPlainText().toStdString();
            std::cout << "[          ] " << r.Name << ": three pasted in " << MsSince(asked) << " ms\n";
            hand.join();
            TypeMark(text);
            EXPECT_EQ(text->toPlainText(), expected + QLatin1Char('x'));
            EXPECT_EQ(slow.Requests(), 2);
        }
    });
}

// A former owner Y stalls at its text, and the next owner is pasted from
// until the requestor windows have used up their property names more than
// once. When a request of a paste names the property name of Y's old
// request again, on whatever window, Y gives its old text to its own: the
// paste pastes the new owner's text, never Y's. What the reader holds stays
// within its bounds, and its oldest windows go.
TEST_F(DesktopPastes, WhatTheReaderHoldsStaysBounded)
{
    const platform::XSelections* reader = platform::SelectionReader();
    ASSERT_TRUE(reader);
    ClipboardOwner::Offer latin1;
    latin1.Latin1Only = true;
    InInfoText([&](QPlainTextEdit* text) {
        Reset(text);
        ClipboardOwner former(Answers::Always, "37", "37", StallsAtItsText());
        ASSERT_TRUE(former.Owns());
        X.Key(KeyV, KeyControl);
        TypeMark(text);
        const std::uint32_t formersProperty = former.LastProperty();
        ClipboardOwner next(Answers::Always, "2", "2", latin1);
        ASSERT_TRUE(next.Owns());
        std::function<void()> watch = [&] {
            if (next.LastProperty() == formersProperty)
                former.Continue();
            else
                next.OnNextRequest(watch);
        };
        next.OnNextRequest(watch);
        platform::XSelections::Holding most;
        // Formats and STRING: two names a paste.
        const int pastes = (platform::MostWindows + 1) * platform::MostNames / 2;
        for (int i = 0; i < pastes; ++i) {
            X.Key(KeyV, KeyControl);
            ASSERT_TRUE(XDesktop::WaitFor([&] { return text->toPlainText().size() == Before.size() + 2 + i; }))
                << "paste " << i + 1;
            const platform::XSelections::Holding held = reader->Held();
            most = {std::max(most.Late, held.Late), std::max(most.Kept, held.Kept), std::max(most.Names, held.Names),
                    std::max(most.Windows, held.Windows)};
        }
        next.OnNextRequest({});
        EXPECT_EQ(text->toPlainText(), Before + QLatin1Char('x') + QString(pastes, QLatin1Char('2')));
        EXPECT_EQ(former.Answered(), 2) << "no request named the former owner's property again";
        std::cout << "[          ] held at most " << most.Late << " requests, " << most.Names << " names, "
                  << most.Windows << " windows\n";
        EXPECT_LE(most.Late, platform::MostNames * platform::MostWindows);
        EXPECT_LE(most.Names, platform::MostNames);
        EXPECT_EQ(most.Windows, platform::MostWindows);
        EXPECT_EQ(reader->Held().Windows, platform::MostWindows);
        EXPECT_EQ(next.Requests(), 2 * pastes);
    });
}

// The context menu's Paste inserts what the menu's own read gave: an owner
// that answers each request 4 s after it came is asked for its formats and
// its text once in all. Where the clipboard changed hands after the menu
// opened, Paste reads the new owner's text.
TEST_F(DesktopPastes, TheMenusPasteInsertsWhatItsOwnReadGave)
{
    ClipboardOwner::Offer slowly;
    slowly.DelayMs = 4000;
    InInfoText([&](QPlainTextEdit* text) {
        {
            SCOPED_TRACE("a slow owner");
            Reset(text);
            ClipboardOwner slow(Answers::Always, "25", "25", slowly);
            ASSERT_TRUE(slow.Owns());
            PasteFromTheMenu(text);
            EXPECT_TRUE(XDesktop::WaitFor([&] { return text->toPlainText() == Before + QStringLiteral("25"); }))
                << text->toPlainText().toStdString();
            EXPECT_EQ(slow.Requests(), 2);
        }
        {
            SCOPED_TRACE("changed hands");
            Reset(text);
            ClipboardOwner first(Answers::Always, "25");
            ASSERT_TRUE(first.Owns());
            QAction* paste = OpenTheMenu(text);
            ClipboardOwner next(Answers::Always, "37");
            ASSERT_TRUE(next.Owns());
            desktop::ChoosePaste(X, paste);
            EXPECT_TRUE(XDesktop::WaitFor([&] { return text->toPlainText() == Before + QStringLiteral("37"); }))
                << text->toPlainText().toStdString();
            EXPECT_EQ(next.Requests(), 2);
        }
    });
}

}  // namespace
