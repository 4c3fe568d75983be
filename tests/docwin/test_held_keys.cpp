// A held key belongs to the window of its first press: a dialog that closes
// on the press leaves the repeats and the release unused, wherever they land;
// a key held inside one window repeats there.
#include "DocWinFixture.h"
#include "HeldKey.h"
#include "shell/ColorBox.h"
#include "shell/clsHistory.h"
#include "shell/frmSettings.h"
#include "view/CanvasProperties.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace testsupport;

namespace {

class HeldKeys : public DocWinTest {
protected:
    void TearDown() override
    {
        modView::SetCanvasPropertiesHandler([](frmCanvasProperties&) {});
        DocWinTest::TearDown();
    }
    // The window that takes the document window's keys.
    static QWidget* KeysOf(frmPattern* w) { return w->focusWidget() ? w->focusWidget() : w; }
    static QWidget* KeysOf(QWidget* dialog) { return dialog->focusWidget() ? dialog->focusWidget() : dialog; }
    static int Steps(frmPattern* w) { return w->getHistoryEngine()->StepCount; }
    // File > New, its Canvas Properties shown to `work`.
    frmPattern* New(const std::function<void(frmCanvasProperties&)>& work)
    {
        modView::SetCanvasPropertiesHandler([&](frmCanvasProperties& d) {
            d.show();
            Activate(&d);
            work(d);
        });
        Activate(Frame.get());
        frmPattern* w = NewByKey();
        modView::SetCanvasPropertiesHandler([](frmCanvasProperties&) {});
        // The window manager activates the frame when the dialog has closed.
        Activate(Frame.get());
        return w;
    }
    // `box` in the shown and active dialog, with the focus, holding
    // "produc" and its completion list of two names up.
    static void WithCompletionListUp(QDialog& dialog, QLineEdit* box)
    {
        (new QVBoxLayout(&dialog))->addWidget(box);
        auto* completer =
            new QCompleter(QStringList{QStringLiteral("product-walk"), QStringLiteral("product-work")}, box);
        box->setCompleter(completer);
        dialog.show();
        Activate(&dialog);
        box->setFocus();
        box->setText(QStringLiteral("produc"));
        completer->complete();
        QAbstractItemView* list = completer->popup();
        ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }));
    }
};

// Enter held on the Canvas Properties of File > New closes it on the press;
// the repeats and the release then come to the new document window and do
// nothing there: no step, no change.
TEST_F(HeldKeys, EnterHeldOnTheCanvasPropertiesOfNewIsTheDialogsAlone)
{
    const std::vector<std::tuple<const char*, Repeats, bool>> cases = {
        {"repeats from X", Repeats::X, false},
        {"repeats from X, each key event placed among the presses", Repeats::X, true},
        {"repeats flagged in pairs", Repeats::FlaggedPairs, false},
    };
    for (const auto& [name, repeats, placed] : cases) {
        SCOPED_TRACE(name);
        std::optional<ScriptedKeyboard> keyboard;
        std::optional<UnplacedKeyboard> unplaced;
        if (placed)
            keyboard.emplace();
        else
            unplaced.emplace(repeats);
        HeldKey held(Qt::Key_Return, repeats);
        bool closed = false;
        frmPattern* w = New([&](frmCanvasProperties& d) {
            held.Press(KeysOf(&d));
            closed = !d.isVisible();
        });
        ASSERT_TRUE(w);
        EXPECT_TRUE(closed);
        const int steps = Steps(w);
        held.Repeat(KeysOf(w), 12);
        held.Release(KeysOf(w));
        EXPECT_EQ(Steps(w), steps);
        EXPECT_FALSE(w->getChanged());
        EXPECT_FALSE(w->windowTitle().contains(QLatin1Char('*'))) << w->windowTitle().toStdString();

        // Enter pressed in the window is the window's.
        HeldKey again(Qt::Key_Return, repeats);
        again.Press(KeysOf(w));
        again.Release(KeysOf(w));
        EXPECT_EQ(Steps(w), steps + 1);
    }
}

// A key's release that reached no widget (its dialog gone, or sent to another
// program) still let the key go: the key's next press is a new one, the
// document window's, whether the window system places each press (X) or
// only Qt flags the repeats (no keyboard probe). The repeats before it, to
// the document window, are still the closed dialog's.
TEST_F(HeldKeys, AKeyLetGoWhereNoWidgetSawItIsPressedAnewNextTime)
{
    const std::vector<std::tuple<const char*, Repeats, bool>> cases = {
        {"X places the presses", Repeats::X, true},
        {"no keyboard probe, Qt flags the repeats", Repeats::FlaggedPairs, false},
    };
    for (const auto& [name, repeats, placed] : cases) {
        SCOPED_TRACE(name);
        std::optional<ScriptedKeyboard> keyboard;
        if (placed)
            keyboard.emplace();
        HeldKey held(Qt::Key_Return, repeats);
        frmPattern* w = New([&](frmCanvasProperties& d) { held.Press(KeysOf(&d)); });
        ASSERT_TRUE(w);
        const int steps = Steps(w);
        held.Repeat(KeysOf(w), 3);
        EXPECT_EQ(Steps(w), steps);
        held.ReleaseUnseen();
        HeldKey again(Qt::Key_Return, repeats);
        again.Press(KeysOf(w));
        again.Release(KeysOf(w));
        EXPECT_EQ(Steps(w), steps + 1);
    }
}

// No keyboard probe: Return's press opens a message, over its dialog (New's
// Canvas Properties with a missing background picture) or after the dialog
// closed on it (Save As into a missing folder), and its release goes to no
// widget. Its flagged repeats leave the message up; the next press of
// Return, not flagged, closes it.
TEST_F(HeldKeys, AReturnWhoseReleaseWentElsewhereActsInTheMessageAfterIt)
{
    RealDialogs real;
    struct Seen {
        QString Text;
        bool UpAfterRepeats = false;
        bool Closed = false;
    };
    // The message up, Return held since a press whose release never came.
    const auto inMessage = [](HeldKey& held, QWidget* message, Seen& seen) {
        const auto* box = qobject_cast<QMessageBox*>(message);
        seen.Text = box ? box->text() : QString();
        held.Repeat(KeysOf(message), 3);
        seen.UpAfterRepeats = message->isVisible();
        held.ReleaseUnseen();
        HeldKey again(Qt::Key_Return, Repeats::FlaggedPairs);
        again.Press(KeysOf(message));
        seen.Closed = !message->isVisible();
        again.Release(KeysOf(message));
    };
    {
        SCOPED_TRACE("Canvas Properties of New, a missing picture");
        HeldKey held(Qt::Key_Return, Repeats::FlaggedPairs);
        Seen seen;
        New([&](frmCanvasProperties& d) {
            d.txtBackGroundPictureFileName->setText(Path(QStringLiteral("nope.png")));
            const bool ran = WhileModal([&] { held.Press(KeysOf(&d)); },
                                        [&](QWidget* message) { inMessage(held, message, seen); }, &d);
            EXPECT_TRUE(ran);
        });
        EXPECT_TRUE(seen.Text.startsWith(QStringLiteral("Could not load the background picture")))
            << seen.Text.toStdString();
        EXPECT_TRUE(seen.UpAfterRepeats);
        EXPECT_TRUE(seen.Closed);
    }
    {
        SCOPED_TRACE("Save As into a missing folder");
        frmPattern* w = New([](frmCanvasProperties&) {});
        ASSERT_TRUE(w);
        HeldKey held(Qt::Key_Return, Repeats::FlaggedPairs);
        Seen seen;
        bool dialogClosed = false;
        const int ran = WhileModals(
            [w] { modGlobal::FindMenuItem(w, QStringLiteral("mnuFileSaveAs"))->trigger(); },
            {[&](QWidget* files) {
                 auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                 ASSERT_TRUE(name);
                 name->setText(Path(QStringLiteral("missing/drawing.cvn")));
                 held.Press(name);
                 dialogClosed = !files->isVisible();
             },
             [&](QWidget* message) { inMessage(held, message, seen); }});
        EXPECT_EQ(ran, 2);
        EXPECT_TRUE(dialogClosed);
        EXPECT_TRUE(seen.Text.startsWith(QStringLiteral("Could not save"))) << seen.Text.toStdString();
        EXPECT_TRUE(seen.UpAfterRepeats);
        EXPECT_TRUE(seen.Closed);
    }
}

// Enter held in Select Color over Program Settings closes Select Color on the
// press; its repeats and release leave Program Settings open and reach no
// document window.
TEST_F(HeldKeys, EnterHeldInTheColourDialogLeavesProgramSettingsOpen)
{
    RealDialogs real;
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    const int steps = Steps(w);
    for (const Repeats repeats : {Repeats::X, Repeats::FlaggedPairs}) {
        SCOPED_TRACE(repeats == Repeats::X ? "repeats from X" : "repeats flagged in pairs");
        UnplacedKeyboard keyboard(repeats);
        const QList<DialogGesture> gestures{
            [w](QWidget*) { modGlobal::FindMenuItem(w, QStringLiteral("mnuFileProgramSettings"))->trigger(); },
            [](QWidget* settings) {
                QTest::mouseClick(static_cast<frmSettings*>(settings)->picColorViewportBG, Qt::LeftButton);
            },
        };
        const auto body = [&](const QList<QWidget*>& open) {
            QWidget* settings = open.at(0);
            QWidget* colour = open.at(1);
            ASSERT_EQ(colour->windowTitle(), QStringLiteral("Select Color"));
            HeldKey held(Qt::Key_Return, repeats);
            held.Press(KeysOf(colour));
            ASSERT_FALSE(colour->isVisible());
            Activate(settings);
            held.Repeat(KeysOf(settings), 12);
            held.Release(KeysOf(settings));
            EXPECT_TRUE(settings->isVisible());
        };
        const auto close = [](QWidget* d) {
            if (d->isVisible())
                QTest::keyClick(KeysOf(d), Qt::Key_Escape);
            EXPECT_TRUE(QTest::qWaitFor([d] { return !d->isVisible(); })) << d->windowTitle().toStdString();
        };
        EXPECT_TRUE(testsupport::WithDialogs(gestures, body, [](QWidget*) {}, close));
        EXPECT_EQ(Steps(w), steps);
        EXPECT_FALSE(w->getChanged());
    }
}

// A key held inside one window repeats there, and Qt's widgets see its
// repeats as repeats: typed text, Space on a button (pressed once, clicked
// on the release), and Ctrl+Z, whose shortcut undoes a step for the press
// and each repeat.
TEST_F(HeldKeys, AKeyHeldInItsWindowRepeatsThere)
{
    for (const Repeats repeats : {Repeats::X, Repeats::FlaggedPairs}) {
        SCOPED_TRACE(repeats == Repeats::X ? "repeats from X" : "repeats flagged in pairs");
        UnplacedKeyboard keyboard(repeats);
        QString typed;
        int pressed = 0;
        int clicked = 0;
        frmPattern* w = New([&](frmCanvasProperties& d) {
            d.txtWidth->clear();
            d.txtWidth->setFocus();
            HeldKey held(Qt::Key_7, repeats, QStringLiteral("7"));
            held.Press(d.txtWidth);
            held.Repeat(d.txtWidth, 4);
            held.Release(d.txtWidth);
            typed = d.txtWidth->text();

            QObject::connect(d.cmdPreview, &QPushButton::pressed, [&] { ++pressed; });
            QObject::connect(d.cmdPreview, &QPushButton::clicked, [&] { ++clicked; });
            d.cmdPreview->setFocus();
            HeldKey space(Qt::Key_Space, repeats, QStringLiteral(" "));
            space.Press(d.cmdPreview);
            space.Repeat(d.cmdPreview, 4);
            space.Release(d.cmdPreview);
        });
        ASSERT_TRUE(w);
        EXPECT_EQ(typed, QStringLiteral("77777"));
        EXPECT_EQ(pressed, 1);
        EXPECT_EQ(clicked, 1);

        for (int i = 0; i < 4; ++i)
            QTest::keyClick(KeysOf(w), Qt::Key_Return);
        const auto history = w->getHistoryEngine();
        ASSERT_EQ(history->Position, 5);
        HeldKey ctrl(Qt::Key_Control, repeats);
        ctrl.Press(KeysOf(w));
        HeldKey undo(Qt::Key_Z, repeats, QString(), Qt::ControlModifier);
        undo.Press(KeysOf(w));
        undo.Repeat(KeysOf(w), 2);
        undo.Release(KeysOf(w));
        ctrl.Release(KeysOf(w));
        EXPECT_EQ(history->Position, 2);
    }
}

// A key typed while a completion list is up reaches the list, which hands
// its shortcut override and then its press on to the box: that one press,
// typed once and taken as a first press, whether the list stays or goes.
TEST_F(HeldKeys, AKeyPassedOnByACompletionListIsItsFirstPress)
{
    // The presses that reach the box's own handler.
    struct Box : QLineEdit {
        QList<bool> Repeats;
        int Overrides = 0;
        bool event(QEvent* e) override
        {
            if (e->type() == QEvent::ShortcutOverride)
                ++Overrides;
            return QLineEdit::event(e);
        }
        void keyPressEvent(QKeyEvent* e) override
        {
            Repeats << e->isAutoRepeat();
            QLineEdit::keyPressEvent(e);
        }
    };
    ScriptedKeyboard keyboard;
    QDialog dialog;
    auto* box = new Box;
    WithCompletionListUp(dialog, box);
    ASSERT_FALSE(HasFatalFailure());
    QAbstractItemView* list = box->completer()->popup();
    for (const char* c : {"t", "-", "w", "x"}) {
        SCOPED_TRACE(c);
        const QString text = QString::fromLatin1(c);
        HeldKey key(Qt::Key(text.at(0).toUpper().unicode()), Repeats::X, text);
        box->Repeats.clear();
        box->Overrides = 0;
        QWidget* to = list->isVisible() ? static_cast<QWidget*>(list) : box;
        key.Press(to);
        key.Release(to);
        EXPECT_EQ(box->Repeats, QList<bool>{false});
        EXPECT_EQ(box->Overrides, 1);
    }
    EXPECT_EQ(box->text(), QStringLiteral("product-wx"));
}

// A key pressed while a completion list is up, which closes the list, and
// held: the list was the box's window, and the repeats type in the box.
TEST_F(HeldKeys, AKeyThatClosesACompletionListRepeatsInItsBox)
{
    ScriptedKeyboard keyboard;
    for (const Repeats repeats : {Repeats::X, Repeats::FlaggedPairs}) {
        SCOPED_TRACE(repeats == Repeats::X ? "repeats from X" : "repeats flagged in pairs");
        QDialog dialog;
        auto* box = new QLineEdit;
        WithCompletionListUp(dialog, box);
        ASSERT_FALSE(HasFatalFailure());
        QAbstractItemView* list = box->completer()->popup();
        HeldKey key(Qt::Key_X, repeats, QStringLiteral("x"));
        key.Press(list);
        ASSERT_FALSE(list->isVisible()) << "the completion list stayed up";
        key.Repeat(box, 3);
        key.Release(box);
        EXPECT_EQ(box->text(), QStringLiteral("producxxxx"));
    }
}

}  // namespace
