// The object list window and the object parameters dialog, on the fixture
// of test_engine.cpp: segments S1, "Hull" and S3 and one unnamed mesh.
#include "HeldKey.h"
#include "SelectFixture.h"

#include "model/SettingsValues.h"
#include "platform/Colour.h"
#include "select/frmObjectParameters.h"
#include "select/frmObjectProperties.h"
#include "shell/ColorBox.h"
#include "shell/ToolModes.h"
#include "shell/frmHistory.h"
#include "shell/modView.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

using namespace testsupport;

namespace {

class ObjectList : public SelectTest {
protected:
    void SetUp() override
    {
        SelectTest::SetUp();
        modSettings::ColorMesh = platform::RGB(1, 2, 3);
        ASSERT_TRUE(Open("selection.xml"));
    }
    void TearDown() override
    {
        modSettings::SetDefaults();
        SelectTest::TearDown();
    }
    frmObjectProperties* Window() const
    {
        return qobject_cast<frmObjectProperties*>(modView::GetToolWindow(modView::ToolWindow::ObjectProperties));
    }
    QTreeWidget* List() const { return Window()->ListObjects(); }
    // The rows as "type name", "*" before a selected one.
    QStringList Rows() const
    {
        QStringList out;
        for (int i = 0; i < List()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* r = List()->topLevelItem(i);
            out << (r->isSelected() ? "*" : "") + r->text(1) + " " + r->text(2);
        }
        return out;
    }
    QPoint RowPoint(int i) const { return List()->visualItemRect(List()->topLevelItem(i)).center(); }
    void ClickRow(int i, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, mods, RowPoint(i));
    }
    // Double-clicks row i; `fill` works the dialog that opens, which is then
    // closed with Esc if still open. False when no dialog opened.
    bool EditRow(int i, std::function<void(frmObjectParameters*)> fill)
    {
        bool opened = false;
        QTimer::singleShot(0, [&opened, fill] {
            frmObjectParameters* d = frmObjectParameters::Current();
            if (!d)
                return;
            opened = true;
            fill(d);
            if (frmObjectParameters::Current() == d && d->isVisible())
                QTest::keyClick(d, Qt::Key_Escape);
        });
        // A double click as the window system sends it.
        const QPoint at = RowPoint(i);
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(List()->viewport(), Qt::LeftButton, {}, at);
        Flush();
        return opened;
    }
    // Marks the steps, double-clicks row 1 and types the row's name with a
    // "+" after it; `work` then works the dialog, given the typed name.
    void EditTyped(const std::function<void(frmObjectParameters*, const QString&)>& work)
    {
        const QString typed = Doc().GetSegment(2).Name + QStringLiteral("+");
        MarkSteps();
        EXPECT_TRUE(EditRow(1, [&](frmObjectParameters* d) {
            d->txtName->setText(typed);
            work(d, typed);
        }));
    }
    // Opens the colour dialog of `d`, and `press` presses a key in it that
    // closes it.
    static void PressInColourDialog(frmObjectParameters* d, const std::function<void(QWidget*)>& press)
    {
        RealDialogs real;
        const bool ran = WhileModal([d] { QTest::mouseClick(d->picColor, Qt::LeftButton); }, [&](QWidget* colour) {
            EXPECT_TRUE(qobject_cast<QColorDialog*>(colour));
            press(colour->focusWidget() ? colour->focusWidget() : colour);
            EXPECT_FALSE(colour->isVisible());
        }, d);
        EXPECT_TRUE(ran);
    }
    QAction* MenuItem() const { return modGlobal::FindMenuItem(W, QStringLiteral("mnuObjectProperties")); }
};

}  // namespace

TEST_F(ObjectList, F4ShowsTheObjectsOfTheWindow)
{
    modSettings::GuideColor = platform::RGB(10, 20, 30);
    modSettings::ColorViewportBG = platform::RGB(200, 210, 220);
    QTest::keyClick(W, Qt::Key_F4);
    ASSERT_TRUE(Window() && Window()->isVisible());
    EXPECT_EQ(List()->palette().color(QPalette::Text), platform::ToQColor(platform::RGB(10, 20, 30)));
    EXPECT_EQ(List()->palette().color(QPalette::Base), platform::ToQColor(platform::RGB(200, 210, 220)));
    EXPECT_TRUE(MenuItem()->isChecked());
    EXPECT_EQ(Window()->windowTitle(), QStringLiteral("Object Properties"));
    EXPECT_EQ(Rows(), (QStringList{"Segment S1", "Segment Hull", "Segment S3", "Mesh M1"}));
    EXPECT_EQ(List()->topLevelItem(3)->foreground(3).color(), platform::ToQColor(platform::RGB(1, 2, 3)));
    EXPECT_EQ(List()->topLevelItem(1)->foreground(3).color(), platform::ToQColor(65280));
    EXPECT_EQ(List()->topLevelItem(1)->text(3), modGlobal::GetColorSwatchText());
    EXPECT_EQ(List()->topLevelItem(1)->text(0), QStringLiteral("2"));

    // A click on the canvas selects one point of segment 1: its row follows.
    QTest::keyClick(W, Qt::Key_Space);
    Click(Qt::LeftButton, 200, 150);
    EXPECT_EQ(Rows(), (QStringList{"*Segment S1", "Segment Hull", "Segment S3", "Mesh M1"}));

    // The element window lists its elements only.
    ASSERT_TRUE(Open("selection_elements.xml"));
    W->RefreshWindow(true);
    QTest::keyClick(W, Qt::Key_Shift);  // a key refreshes the list
    EXPECT_EQ(Rows(), (QStringList{"Element Piece", "Element E2"}));

    // The close box hides the list and clears the menu tick.
    Window()->close();
    EXPECT_FALSE(Window()->isVisible());
    EXPECT_FALSE(modView::ObjectPropertiesWindowVisible);
    EXPECT_FALSE(MenuItem()->isChecked());
}

TEST_F(ObjectList, ARowClickSelectsItsObjectWhollyWithoutAStep)
{
    QTest::keyClick(W, Qt::Key_F4);
    Doc().SelectAllObjects();
    MarkSteps();
    ClickRow(1);
    EXPECT_EQ(Selected(), (QStringList{"S2.1", "S2.2"}));
    ClickRow(3, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (QStringList{"S2.1", "S2.2", "M1r1.1", "M1r1.2"}));
    EXPECT_TRUE(NewSteps().isEmpty());

    // Keys typed in the list are the document window's; Esc hides the list.
    QTest::keyClick(List(), Qt::Key_M);
    EXPECT_TRUE(modUI::PointMoveToolActive);
    QTest::keyClick(List(), Qt::Key_Escape);
    EXPECT_FALSE(Window()->isVisible());
}

TEST_F(ObjectList, TheParametersDialogRenamesAndRecolours)
{
    QTest::keyClick(W, Qt::Key_F4);
    MarkSteps();
    // Enter renames and records "Edit Object".
    EXPECT_TRUE(EditRow(1, [](frmObjectParameters* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Parameters"));
        EXPECT_EQ(d->txtName->text(), QStringLiteral("Hull"));
        EXPECT_EQ(d->picColor->Color(), 65280);
        d->txtName->setText(QStringLiteral("Keel"));
        QTest::keyClick(d->txtName, Qt::Key_Return);
    }));
    EXPECT_EQ(Doc().GetSegment(2).Name, QStringLiteral("Keel"));
    EXPECT_EQ(Doc().GetSegment(2).Color, 65280);
    EXPECT_EQ(NewSteps(), QStringList{"Edit Object"});
    EXPECT_EQ(Rows().at(1), QStringLiteral("*Segment Keel"));

    // A mesh takes no colour here; Esc changes nothing.
    MarkSteps();
    EXPECT_TRUE(EditRow(3, [](frmObjectParameters* d) {
        ScriptedMessages message{{"Mesh and Element Colors can be set in the Program Options"}};
        d->txtName->setText(QStringLiteral("Body"));
        QTest::mouseClick(d->picColor, Qt::LeftButton);
        QTest::keyClick(d->txtName, Qt::Key_Escape);
    }));
    EXPECT_EQ(Doc().GetMesh(1).Name, QString());
    EXPECT_TRUE(NewSteps().isEmpty());

    // A segment's colour from the colour dialog, with OK.
    platform::SetColorDialogHandler([](const platform::ColorDialogCall&) { return std::optional<std::int32_t>(0xFF); });
    EXPECT_TRUE(EditRow(0, [](frmObjectParameters* d) {
        QTest::mouseClick(d->picColor, Qt::LeftButton);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    }));
    platform::SetColorDialogHandler([](const platform::ColorDialogCall&) {
        ADD_FAILURE() << "unexpected colour dialog";
        return std::optional<std::int32_t>();
    });
    EXPECT_EQ(Doc().GetSegment(1).Color, 0xFF);
    EXPECT_EQ(Doc().GetSegment(1).Name, QStringLiteral("S1"));  // the name shown is stored
    EXPECT_EQ(NewSteps(), QStringList{"Edit Object"});
}

// While shown, the list follows every command, undo, redo and history pick
// without a click.
TEST_F(ObjectList, TheShownListFollowsCommandsUndoRedoAndHistoryPicks)
{
    QTest::keyClick(W, Qt::Key_F4);
    const QStringList all{"Segment S1", "Segment Hull", "Segment S3", "Mesh M1"};
    ASSERT_EQ(Rows(), all);
    const auto follows = [this](const QStringList& want) {
        const bool ok = QTest::qWaitFor([&] { return Rows() == want; });
        return ok ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << Rows().join(", ").toStdString();
    };
    const auto item = [this](const char* name) { return modGlobal::FindMenuItem(W, QString::fromLatin1(name)); };

    Doc().SelectSegment(W, 3);
    item("mnuDelete")->trigger();
    EXPECT_TRUE(follows({"Segment S1", "Segment Hull", "Mesh M1"}));
    item("mnuEditUndo")->trigger();
    EXPECT_TRUE(follows(all));
    item("mnuEditRedo")->trigger();
    EXPECT_TRUE(follows({"Segment S1", "Segment Hull", "Mesh M1"}));

    Doc().SelectSegment(W, 1);
    item("mnuToolsClone")->trigger();  // a new segment
    ASSERT_EQ(Doc().SegmentCount, 3);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Rows().size() == 4 && Rows().at(2).contains("Segment"); }))
        << Rows().join(", ").toStdString();

    // Picking the first step in the History window: the document as opened.
    item("mnuViewHistory")->trigger();
    auto* history = qobject_cast<frmHistory*>(modView::GetToolWindow(modView::ToolWindow::History));
    ASSERT_TRUE(history && history->isVisible());
    QTreeView* steps = history->ListHistory();
    const QRect first = steps->visualRect(steps->model()->index(0, 1));
    ASSERT_FALSE(first.isEmpty());
    QTest::mouseClick(steps->viewport(), Qt::LeftButton, {}, first.center());
    ASSERT_EQ(Doc().SegmentCount, 3);
    EXPECT_TRUE(follows(all));
    modView::HistoryWindowVisible = false;
}

// A row left from before the document changed names nothing: clicking it
// selects nothing, double-clicking opens no dialog.
TEST_F(ObjectList, AStaleRowChangesNothing)
{
    QTest::keyClick(W, Qt::Key_F4);
    Doc().SelectSegment(W, 3);
    Doc().RemoveSegment(3);  // not a command: the list is not refilled
    ASSERT_EQ(Doc().SegmentCount, 2);
    ASSERT_EQ(Rows().size(), 4);
    MarkSteps();
    ClickRow(2);
    EXPECT_TRUE(Selected().isEmpty());
    EXPECT_FALSE(EditRow(2, [](frmObjectParameters*) {}));
    EXPECT_TRUE(NewSteps().isEmpty());
    EXPECT_EQ(Doc().GetSegment(2).Name, QStringLiteral("Hull"));

    // Committed directly, an index or a type that names nothing changes
    // nothing, and the step is recorded all the same.
    const auto before = Doc().Clone();
    for (const auto& [index, type] : std::vector<std::pair<int, QString>>{
             {0, "Segment"}, {-1, "Mesh"}, {3, "Segment"}, {2, "Mesh"}, {1, "Element"}, {1, "segment"}})
        Engine().SetObjectProperties(index, type, QStringLiteral("X"), 0xFF, W);
    EXPECT_TRUE(Doc().SameData(*before));
    EXPECT_EQ(NewSteps().size(), 6);
    EXPECT_EQ(NewSteps().first(), QStringLiteral("Edit Object"));
}

// A hidden list is not refilled by keys and releases; it is when it shows.
TEST_F(ObjectList, AHiddenListIsFilledWhenItShows)
{
    QTest::keyClick(W, Qt::Key_F4);
    QTest::keyClick(W, Qt::Key_F4);
    ASSERT_FALSE(Window()->isVisible());
    Doc().EditSegment(1, QStringLiteral("Renamed"), 0);
    QTest::keyClick(W, Qt::Key_Shift);
    Click(Qt::LeftButton, 700, 50);
    EXPECT_EQ(Rows().at(0), QStringLiteral("Segment S1"));
    QTest::keyClick(W, Qt::Key_F4);
    EXPECT_EQ(Rows().at(0), QStringLiteral("Segment Renamed"));
}

// A key that closes the colour dialog is the colour dialog's alone: its
// release, which comes to the parameters dialog once the colour dialog has
// closed, leaves the parameters dialog open with what was typed in it, and
// the dialog's own Enter and Esc still work after that.
TEST_F(ObjectList, AKeyThatClosesTheColourDialogLeavesTheParametersOpen)
{
    QTest::keyClick(W, Qt::Key_F4);
    struct Case {
        const char* Name;
        Qt::Key InColourDialog;
        Qt::Key Then;
        bool Held = false;
    };
    const Case cases[] = {
        {"Enter, then Enter", Qt::Key_Return, Qt::Key_Return},
        {"Esc, then Enter", Qt::Key_Escape, Qt::Key_Return},
        {"Enter, then Esc", Qt::Key_Return, Qt::Key_Escape},
        {"Esc, then Esc", Qt::Key_Escape, Qt::Key_Escape},
        {"Enter held, then Enter", Qt::Key_Return, Qt::Key_Return, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString before = Doc().GetSegment(2).Name;
        EditTyped([&](frmObjectParameters* d, const QString& typed) {
            PressInColourDialog(d, [&](QWidget* to) { QTest::keyPress(to, c.InColourDialog); });
            // The release, and the repeats of a held key, come to the window
            // that has the focus now.
            ASSERT_TRUE(d->focusWidget());
            if (c.Held) {
                for (const QEvent::Type type : {QEvent::KeyRelease, QEvent::KeyPress}) {
                    QKeyEvent repeat(type, c.InColourDialog, Qt::NoModifier, QString(), true);
                    QApplication::sendEvent(d->focusWidget(), &repeat);
                }
            }
            QTest::keyRelease(d->focusWidget(), c.InColourDialog);
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(d->txtName->text(), typed);
            EXPECT_EQ(d->picColor->Color(), 65280);
            QTest::keyClick(d->focusWidget(), c.Then);
            EXPECT_FALSE(d->isVisible());
        });
        const bool ok = c.Then == Qt::Key_Return;
        EXPECT_EQ(Doc().GetSegment(2).Name, ok ? before + QStringLiteral("+") : before);
        EXPECT_EQ(NewSteps(), ok ? QStringList{"Edit Object"} : QStringList{});
    }
}

// A key held in the colour dialog repeats after the dialog closed: the
// repeats and the release come to the parameters dialog and stay the colour
// dialog's.
TEST_F(ObjectList, AKeyHeldInTheColourDialogClosesOnlyIt)
{
    QTest::keyClick(W, Qt::Key_F4);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        for (const Repeats repeats : {Repeats::X, Repeats::FlaggedPairs}) {
            SCOPED_TRACE(testing::Message() << (key == Qt::Key_Return ? "Enter" : "Esc") << ", repeats "
                                            << (repeats == Repeats::X ? "from X" : "flagged in pairs"));
            UnplacedKeyboard keyboard(repeats);
            const QString before = Doc().GetSegment(2).Name;
            EditTyped([&](frmObjectParameters* d, const QString& typed) {
                HeldKey held(key, repeats);
                PressInColourDialog(d, [&](QWidget* to) { held.Press(to); });
                ASSERT_TRUE(d->focusWidget());
                held.Repeat(d->focusWidget(), 3);
                held.Release(d->focusWidget());
                EXPECT_TRUE(d->isVisible());
                EXPECT_EQ(d->txtName->text(), typed);
            });
            EXPECT_EQ(Doc().GetSegment(2).Name, before);
            EXPECT_TRUE(NewSteps().isEmpty());
        }
    }
}

// Enter held in the parameters dialog acts once, on its real release; Enter
// held in another program and repeating in the dialog once the program has
// the keyboard is not the dialog's.
TEST_F(ObjectList, AHeldEnterActsOnlyOnTheLastReleaseOfAPressInTheParameters)
{
    QTest::keyClick(W, Qt::Key_F4);
    ScriptedKeyboard keyboard;
    const std::vector<std::tuple<const char*, bool, Repeats>> cases = {
        {"held in the dialog, repeats from X", true, Repeats::X},
        {"held in the dialog, repeats flagged in pairs", true, Repeats::FlaggedPairs},
        {"held in another program, repeats from X", false, Repeats::X},
        {"held in another program, repeats flagged in pairs", false, Repeats::FlaggedPairs},
    };
    for (const auto& [name, pressedInDialog, repeats] : cases) {
        SCOPED_TRACE(name);
        const QString before = Doc().GetSegment(2).Name;
        EditTyped([&](frmObjectParameters* d, const QString&) {
            HeldKey held(Qt::Key_Return, repeats);
            if (pressedInDialog)
                held.Press(d->txtName);
            else
                held.PressElsewhere();
            held.Repeat(d->txtName, 5);
            EXPECT_TRUE(d->isVisible());
            held.Release(d->txtName);
            EXPECT_EQ(d->isVisible(), !pressedInDialog);
        });
        EXPECT_EQ(Doc().GetSegment(2).Name, pressedInDialog ? before + QStringLiteral("+") : before);
        EXPECT_EQ(NewSteps(), pressedInDialog ? QStringList{"Edit Object"} : QStringList{});
    }
}

// Down held in the list rotates the selected object once, on its real
// release; its repeats still move through the list.
TEST_F(ObjectList, DownHeldInTheListRotatesOnce)
{
    QTest::keyClick(W, Qt::Key_F4);
    for (const Repeats repeats : {Repeats::X, Repeats::FlaggedPairs}) {
        SCOPED_TRACE(repeats == Repeats::X ? "repeats from X" : "repeats flagged in pairs");
        UnplacedKeyboard keyboard(repeats);
        ClickRow(0);
        MarkSteps();
        HeldKey held(Qt::Key_Down, repeats);
        held.Press(List());
        held.Repeat(List(), 2);
        EXPECT_EQ(List()->currentItem(), List()->topLevelItem(3));
        EXPECT_TRUE(NewSteps().isEmpty());
        held.Release(List());
        EXPECT_EQ(NewSteps(), QStringList{QStringLiteral("Rotate Objects 90\u00B0")});
    }
}

// Keys typed in the list reach the document window only when pressed in the
// list too, and held there since: a key let go and pressed again in another
// program is no window's when it comes back.
TEST_F(ObjectList, AKeyPressedInAnotherWindowIsNotTheDocumentWindowsOnItsRelease)
{
    QTest::keyClick(W, Qt::Key_F4);
    ASSERT_FALSE(modUI::PointMoveToolActive);
    QLineEdit other;
    ScriptedKeyboard keyboard;
    enum class Meanwhile { Nothing, Deactivated, LetGoElsewhere };
    const std::vector<std::tuple<const char*, QWidget*, Meanwhile, bool>> cases = {
        {"pressed in another window", &other, Meanwhile::Nothing, false},
        {"pressed in the list", List(), Meanwhile::Nothing, true},
        {"pressed in the list, the program inactive meanwhile", List(), Meanwhile::Deactivated, true},
        {"pressed in the list, let go and pressed again in another program", List(), Meanwhile::LetGoElsewhere,
         false},
    };
    for (const auto& [name, pressedIn, meanwhile, acts] : cases) {
        SCOPED_TRACE(name);
        modUI::PointMoveToolActive = false;
        HeldKey held(Qt::Key_M);
        held.Press(pressedIn);
        if (meanwhile == Meanwhile::Deactivated) {
            for (const QEvent::Type type : {QEvent::ApplicationDeactivate, QEvent::ApplicationActivate}) {
                QEvent e(type);
                QCoreApplication::sendEvent(qApp, &e);
            }
        }
        if (meanwhile == Meanwhile::LetGoElsewhere) {
            held.ReleaseUnseen();
            held.PressElsewhere();
        }
        held.Release(List());
        EXPECT_EQ(modUI::PointMoveToolActive, acts);
    }
    modUI::PointMoveToolActive = false;
}
