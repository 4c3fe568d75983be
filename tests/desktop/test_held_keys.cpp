// Keys held on the X server's keyboard, with the server's own repeats: a held
// key acts in the window of its first press, once on its release where the
// window acts on releases, and a dialog that closes on the press leaves the
// repeats unused. Each case counts the presses the program got, so that it
// cannot pass without repeats.
#include "DocWinFixture.h"
#include "TestSupport.h"
#include "ToolWindowFlags.h"
#include "FileDialog.h"
#include "Keysyms.h"
#include "XDesktop.h"
#include "select/frmObjectParameters.h"
#include "select/frmObjectProperties.h"
#include "shell/ColorBox.h"
#include "shell/clsHistory.h"
#include "shell/frmSettings.h"
#include "shell/modView.h"
#include "view/CanvasProperties.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWindow>

using namespace testsupport;
using desktop::WmState;
using desktop::XDesktop;
using namespace desktop::keys;

namespace {


// The presses and releases of a key that reach the program's windows, seen
// before any widget takes them.
class KeyCount : public QObject {
public:
    explicit KeyCount(Qt::Key key) : m_key(key) { qApp->installEventFilter(this); }
    int Presses = 0;
    int Releases = 0;
    // Run as the first press comes and as the first release comes.
    std::function<void()> AtPress;
    std::function<void()> AtRelease;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if ((e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) || !qobject_cast<QWindow*>(watched)
            || static_cast<QKeyEvent*>(e)->key() != m_key)
            return false;
        if (e->type() == QEvent::KeyPress) {
            if (++Presses == 1 && AtPress)
                AtPress();
        } else if (++Releases == 1 && AtRelease) {
            AtRelease();
        }
        return false;
    }

private:
    Qt::Key m_key;
};

class HeldKeysOnX : public DocWinTest {
protected:
    RealDialogs Real;
    XDesktop X;

    bool RepeatWas = false;

    void SetUp() override
    {
        ASSERT_TRUE(X.Connected());
        RepeatWas = X.AutoRepeat();
        X.SetAutoRepeat(true);
        ASSERT_TRUE(X.AutoRepeat());
        DocWinTest::SetUp();
        ActivateAndWait(Frame.get());
    }
    void TearDown() override
    {
        // No key stays down for the next test, however this one ended.
        for (const std::uint32_t key : {KeyReturn, KeyDown, KeyA, KeyX})
            X.KeyUp(key);
        X.SetAutoRepeat(RepeatWas);
        modView::SetCanvasPropertiesHandler([](frmCanvasProperties&) {});
        modView::ObjectPropertiesWindowVisible = false;
        ClearToolWindowFlags();
        DocWinTest::TearDown();
    }
    static desktop::Window Id(QWidget* w) { return XDesktop::Of(w); }
    static bool Wait(const std::function<bool()>& condition) { return XDesktop::WaitFor(condition); }
    static int Steps(frmPattern* w) { return w->getHistoryEngine()->StepCount; }
    QStringList StepsSince(frmPattern* w, int mark) const
    {
        QStringList out;
        const auto history = w->getHistoryEngine();
        for (int i = mark + 1; i <= history->StepCount; ++i)
            out << history->GetStep(i).Action;
        return out;
    }
    // The window up and active, as the user's click leaves it: it has the keyboard.
    void ActivateAndWait(QWidget* w)
    {
        ASSERT_TRUE(X.ActivateAndWait(w, Frame.get())) << w->windowTitle().toStdString() << " is not active" << X.Describe();
    }
    // Keeps the key down until the program has had repeats of it.
    void HoldUntilRepeated(const KeyCount& count)
    {
        EXPECT_TRUE(Wait([&] { return count.Presses >= 3; })) << "the server sent no repeats" << X.Describe();
    }
    // The body on the Canvas Properties of File > New, up and active;
    // whether it ran.
    bool InNewCanvasProperties(const std::function<void(frmCanvasProperties*)>& body)
    {
        return WhileModal([&] { QTest::keyClick(Frame.get(), Qt::Key_N, Qt::ControlModifier); },
                          [&](QWidget* d) {
                              auto* canvas = qobject_cast<frmCanvasProperties*>(d);
                              ASSERT_TRUE(canvas) << d->metaObject()->className();
                              ActivateAndWait(canvas);
                              if (!HasFatalFailure())
                                  body(canvas);
                          });
    }
    // Return pressed on the Canvas Properties of File > New, and kept down:
    // whether the dialog closed on the press.
    bool ReturnDownClosesNewCanvasProperties()
    {
        bool closed = false;
        const bool ran = InNewCanvasProperties([&](frmCanvasProperties* d) {
            X.KeyDown(KeyReturn);
            closed = Wait([d] { return !d->isVisible(); });
        });
        return ran && closed;
    }
    // Waits until the program has the key's release; by then it has every
    // repeat the server sent before it. The repeats came as presses alone:
    // the one release is the key's real one.
    void ExpectRepeatsAndRelease(const KeyCount& count)
    {
        ASSERT_TRUE(Wait([&] { return count.Releases > 0; })) << "the release never came" << X.Describe();
        EXPECT_GE(count.Presses, 2) << "the server sent no repeats";
        EXPECT_EQ(count.Releases, 1) << "the repeats came with releases";
    }
    // The key held until the program has had repeats of it, then let go,
    // and its release taken in.
    void HoldAndLetGo(std::uint32_t keysym, const KeyCount& count)
    {
        X.KeyDown(keysym);
        HoldUntilRepeated(count);
        X.KeyUp(keysym);
        ExpectRepeatsAndRelease(count);
    }
    // File > Open of the fixture with its segments S1, "Hull", S3 and a mesh,
    // the Object Properties list shown and active, row 0 selected.
    frmPattern* OpenWithObjectList(QTreeWidget*& list)
    {
        {
            ScriptedFiles files{FixturePath(QStringLiteral("selection.xml"))};
            QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier);
        }
        Flush();
        frmPattern* w = Active();
        if (!w)
            return nullptr;
        auto* window = qobject_cast<frmObjectProperties*>(modView::GetToolWindow(modView::ToolWindow::ObjectProperties));
        modView::Toggle(modView::ToolWindow::ObjectProperties);
        ActivateAndWait(window);
        if (HasFatalFailure())
            return nullptr;
        list = window->ListObjects();
        const QPoint row = list->visualItemRect(list->topLevelItem(0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
        list->setFocus();
        return w;
    }
};

// Down held in the Object Properties list reaches the document once,
// on its release: the selected segment turns once.
TEST_F(HeldKeysOnX, DownHeldInObjectPropertiesRotatesOnce)
{
    QTreeWidget* list = nullptr;
    frmPattern* w = OpenWithObjectList(list);
    ASSERT_TRUE(w && list);
    ASSERT_TRUE(list->topLevelItem(0)->isSelected());
    const int mark = Steps(w);
    KeyCount count(Qt::Key_Down);
    HoldAndLetGo(KeyDown, count);
    EXPECT_EQ(StepsSince(w, mark), QStringList{QStringLiteral("Rotate Objects 90\u00B0")});
}

// Enter held in Object Parameters leaves it open until the release, which
// applies what was typed, once.
TEST_F(HeldKeysOnX, EnterHeldInObjectParametersActsOnceOnTheRelease)
{
    QTreeWidget* list = nullptr;
    frmPattern* w = OpenWithObjectList(list);
    ASSERT_TRUE(w && list);
    const int mark = Steps(w);
    const QString renamed = QStringLiteral("Renamed");
    bool openAtRelease = false;
    bool ran = false;
    const QPoint row = list->visualItemRect(list->topLevelItem(1)).center();
    WhileModal(
        [&] {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, row);
        },
        [&](QWidget* dialog) {
            auto* d = qobject_cast<frmObjectParameters*>(dialog);
            ASSERT_TRUE(d);
            ran = true;
            ActivateAndWait(d);
            d->txtName->setText(renamed);
            KeyCount count(Qt::Key_Return);
            count.AtRelease = [&] { openAtRelease = d->isVisible(); };
            HoldAndLetGo(KeyReturn, count);
            EXPECT_TRUE(openAtRelease) << "closed before the release";
            EXPECT_TRUE(Wait([d] { return !d->isVisible(); }));
        });
    ASSERT_TRUE(ran);
    EXPECT_EQ(StepsSince(w, mark), QStringList{QStringLiteral("Edit Object")});
    EXPECT_EQ(w->GetMeshEngine()->GetSegment(2).Name, renamed);
}

// Enter held on the Canvas Properties of File > New closes it on the
// press; its repeats and release reach the new document and do nothing there.
TEST_F(HeldKeysOnX, EnterHeldOnTheCanvasPropertiesOfNewLeavesTheDocumentAlone)
{
    modView::SetCanvasPropertiesHandler({});
    ActivateAndWait(Frame.get());
    KeyCount count(Qt::Key_Return);
    const bool closed = ReturnDownClosesNewCanvasProperties();
    frmPattern* w = Active();
    const int mark = w ? Steps(w) : 0;
    HoldUntilRepeated(count);
    X.KeyUp(KeyReturn);
    ASSERT_TRUE(closed) << "Enter did not close Canvas Properties";
    ASSERT_TRUE(w);
    ExpectRepeatsAndRelease(count);
    EXPECT_EQ(StepsSince(w, mark), QStringList());
    EXPECT_FALSE(w->getChanged());
    EXPECT_FALSE(w->windowTitle().contains(QLatin1Char('*'))) << w->windowTitle().toStdString();
}

// Enter pressed on the Canvas Properties of File > New closes it; let go in
// another program, the key's next press in the document window is a new
// press, the window's.
TEST_F(HeldKeysOnX, AKeyLetGoInAnotherProgramIsPressedAnew)
{
    modView::SetCanvasPropertiesHandler({});
    const desktop::Window other = X.OpenWindow("Another program");
    ASSERT_TRUE(Wait([&] { return X.State(other) == WmState::Normal; })) << X.Describe();
    ActivateAndWait(Frame.get());
    KeyCount count(Qt::Key_Return);
    const bool closed = ReturnDownClosesNewCanvasProperties();
    X.Activate(other);
    const bool away = Wait([&] { return X.Active() == other; });
    X.KeyUp(KeyReturn);
    ASSERT_TRUE(closed) << "Enter did not close Canvas Properties";
    ASSERT_TRUE(away) << X.Describe();
    frmPattern* w = Active();
    ASSERT_TRUE(w);
    const int mark = Steps(w);
    ActivateAndWait(Frame.get());
    X.Key(KeyReturn);
    EXPECT_TRUE(Wait([&] { return count.Releases > 0 && !StepsSince(w, mark).isEmpty(); }))
        << "the press did nothing" << X.Describe();
    EXPECT_EQ(StepsSince(w, mark), QStringList{QStringLiteral("Select Objects")});
    EXPECT_EQ(count.Releases, 1) << "the first release came to the program";
    X.CloseWindow(other);
}

// Enter held in Select Color over Program Settings closes Select Color
// on the press; Program Settings stays open and the document has no step.
TEST_F(HeldKeysOnX, EnterHeldInTheColourDialogLeavesProgramSettingsOpen)
{
    frmPattern* w = NewByKey();
    ASSERT_TRUE(w);
    const int mark = Steps(w);
    ActivateAndWait(Frame.get());
    KeyCount count(Qt::Key_Return);
    bool ran = false;
    WhileModal([w] { modGlobal::FindMenuItem(w, QStringLiteral("mnuFileProgramSettings"))->trigger(); },
               [&](QWidget* settings) {
                   ActivateAndWait(settings);
                   WhileModal(
                       [settings] {
                           QTest::mouseClick(static_cast<frmSettings*>(settings)->picColorViewportBG, Qt::LeftButton);
                       },
                       [&](QWidget* colour) {
                           ASSERT_TRUE(qobject_cast<QColorDialog*>(colour));
                           ActivateAndWait(colour);
                           X.KeyDown(KeyReturn);
                           ran = Wait([colour] { return !colour->isVisible(); });
                       },
                       settings);
                   HoldUntilRepeated(count);
                   X.KeyUp(KeyReturn);
                   ExpectRepeatsAndRelease(count);
                   EXPECT_TRUE(settings->isVisible()) << "Program Settings closed";
               });
    ASSERT_TRUE(ran) << "Enter did not close Select Color";
    EXPECT_EQ(StepsSince(w, mark), QStringList());
    EXPECT_FALSE(w->getChanged());
}

// A key pressed in File > Open's name box while its completion list is up,
// which closes the list, and held: its repeats type in the box.
TEST_F(HeldKeysOnX, AKeyThatClosesTheCompletionListRepeatsInTheNameBox)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* dir : {"product-walk", "product-work"})
        ASSERT_TRUE(QDir(folder.path()).mkdir(QLatin1String(dir)));
    platform::SetLastFileFolder(folder.path());
    ActivateAndWait(Frame.get());
    const bool ran = WhileModal([&] { QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier); },
                                [&](QWidget* d) {
                                    QLineEdit* name = desktop::NameBoxOnceRead(d, folder.path(), 2);
                                    ASSERT_TRUE(name && name->completer());
                                    ActivateAndWait(d);
                                    const QString start = QStringLiteral("produc");
                                    QAbstractItemView* list = name->completer()->popup();
                                    X.Type(start, 0);
                                    ASSERT_TRUE(Wait([&] { return name->text() == start && list->isVisible(); }))
                                        << "no completion list for " << name->text().toStdString();
                                    KeyCount count(Qt::Key_X);
                                    bool listUp = false;
                                    count.AtPress = [&] { listUp = list->isVisible(); };
                                    HoldAndLetGo(KeyX, count);
                                    EXPECT_TRUE(listUp) << "the press came with the list down";
                                    EXPECT_FALSE(list->isVisible()) << "the list stayed up";
                                    EXPECT_EQ(name->text(), start + QString(count.Presses, QLatin1Char('x')));
                                });
    EXPECT_TRUE(ran);
}

// A key pressed in the Canvas Properties of File > New, which closes before
// the program sees the key's release: the same key, sent by another program
// to a box of the next Canvas Properties, types there.
TEST_F(HeldKeysOnX, AKeySentWhileTheSameKeyIsDownTypes)
{
    // Held without repeats: the key stays down, and nothing more comes of it.
    X.SetAutoRepeat(false);
    modView::SetCanvasPropertiesHandler({});
    ActivateAndWait(Frame.get());
    const auto typeIn = [this](frmCanvasProperties* d, const std::function<void()>& key, const char* how) {
        QLineEdit* box = d->txtBackGroundPictureFileName;
        box->clear();
        box->setFocus();
        key();
        EXPECT_TRUE(Wait([box] { return box->text() == QStringLiteral("a"); }))
            << "the key " << how << " typed \"" << box->text().toStdString() << '"';
    };
    EXPECT_TRUE(InNewCanvasProperties([&](frmCanvasProperties* d) {
        typeIn(d, [this] { X.KeyDown(KeyA); }, "pressed on the keyboard");
        d->reject();
    }));
    ActivateAndWait(Frame.get());
    EXPECT_TRUE(InNewCanvasProperties([&](frmCanvasProperties* d) {
        typeIn(d, [this, d] { X.SendKey(Id(d), KeyA); }, "another program sent");
    }));
    X.KeyUp(KeyA);
}

}  // namespace
