/*
 * Drives a drawing window's commands by direct calls, by keys and by canvas clicks, and checks
 * what each leaves behind: the history steps after "New File", the count of redraws, the messages
 * shown and the document's data. Table tests run one command per row, and SCOPED_TRACE names the
 * row so that a failure points at its command. ScriptedMessages answers the questions and warnings
 * a command raises and lists what was shown. A BusyGuard makes the window refuse commands while it
 * lives. Tests that need objects to act on load MakeFullDocument first.
 */
#include "CommandsFixture.h"
#include "SampleDocument.h"
#include "model/clsMesh.h"
#include "shell/ToolWindowControls.h"
#include "shell/modView.h"
#include "shell/ColorBox.h"
#include "tools/frmInfoText.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

using namespace testsupport;
using platform::MsgResult;

namespace {

using Command = std::function<void(frmPattern*)>;

}  // namespace

class Commands : public CommandTest {};

// Every row must add exactly one step whose "Action/Icon" matches the row, plus at least one
// redraw. The document is not reloaded between rows, so each command acts on what the rows before
// it left.
TEST_F(Commands, CommonFormRecordsOneStepWithItsLabelAndIconThenRedraws)
{
    // The full sample gives each command something to act on. On the fixture's empty document
    // several of these commands stop at a precondition message instead, as the test below shows.
    W->SetMeshEngine(MakeFullDocument());
    const std::vector<std::tuple<const char*, Command, QString>> table = {
        {"CondensePoints", [](frmPattern* w) { w->CondensePoints(); }, "Condense Vertices/Redo"},
        {"CloneObject", [](frmPattern* w) { w->CloneObject(); }, "Clone Objects/Clone"},
        {"CreateMeshTool", [](frmPattern* w) { w->CreateMeshTool(); }, "Create Mesh From Segments/Mesh"},
        {"CreateRadialMesh", [](frmPattern* w) { w->CreateRadialMesh(); }, "Create Radial Mesh/Mesh"},
        {"CreateLinearMesh", [](frmPattern* w) { w->CreateLinearMesh(); }, "Create Linear Mesh/Mesh"},
        {"CreateSegmentFromOutline", [](frmPattern* w) { w->CreateSegmentFromOutline(); },
         "Convert Outline To Segment/Redo"},
        {"CreateOutlineFromSegment", [](frmPattern* w) { w->CreateOutlineFromSegment(); },
         "Convert Segment To Outline/Redo"},
        {"DeleteObjects", [](frmPattern* w) { w->DeleteObjects(); }, "Delete Objects/RecycleBin"},
        {"DivideObject", [](frmPattern* w) { w->DivideObject(); }, "Divide Objects/SegmentDivide"},
        {"FlipVertical", [](frmPattern* w) { w->FlipVertical(); }, "Flip Objects Vertically/FlipVertical"},
        {"FlipHorizontal", [](frmPattern* w) { w->FlipHorizontal(); }, "Flip Objects Horizontally/FlipHorizontal"},
        {"FlipMeshNormals", [](frmPattern* w) { w->FlipMeshNormals(); }, "Flip Mesh Normals/Mesh"},
        {"ReorderObjectPoints", [](frmPattern* w) { w->ReorderObjectPoints(); }, "Reorder Vertices/ReorderPoints"},
        {"RelaxObjects", [](frmPattern* w) { w->RelaxObjects(); }, "Relax Objects/Relax"},
        {"SmoothObjects", [](frmPattern* w) { w->SmoothObjects(); }, "Smooth Objects/Smooth"},
        {"WeldObject", [](frmPattern* w) { w->WeldObject(); }, "Weld Objects/SegmentWeld"},
        {"SetMaterialToElements", [](frmPattern* w) { w->SetMaterialToElements(1); },
         "Apply Material To Element/MaterialToElement"},
        {"CreateElements", [](frmPattern* w) { w->CreateElements(); }, "Create Elements/Mesh"},
        {"CreateJoints", [](frmPattern* w) { w->CreateJoints(1, 5, false, false); }, "Create Joints/Mesh"},
        {"RotateObject(90)", [](frmPattern* w) { w->RotateObject(90); }, QStringLiteral("Rotate Objects 90\u00B0/Rotate90CW")},
    };
    for (const auto& [name, run, step] : table) {
        SCOPED_TRACE(name);
        // The counts are taken again for each row, because earlier rows have already added their
        // own steps and redraws.
        const int steps = W->getHistoryEngine()->StepCount;
        const int redraws = RedrawCount();
        run(W);
        // ASSERT leaves the whole test, not just this row, so after a miscount the later rows go
        // unchecked.
        ASSERT_EQ(W->getHistoryEngine()->StepCount, steps + 1);
        // Steps() starts after "New File", so last() is the step this row's run added.
        EXPECT_EQ(Steps().last(), step);
        // Only an increase is required, since a command may redraw more than once.
        EXPECT_GT(RedrawCount(), redraws);
    }
}

TEST_F(Commands, DeleteObjectsRemovesTheSelectedObjectsAsOneStep)
{
    W->SetMeshEngine(MakeFullDocument());
    W->DeleteObjects();
    const auto mesh = W->GetMeshEngine();
    // The sample selects one point of the first segment and one user point.
    EXPECT_EQ(mesh->SegmentGetPointCount(1), 2);
    EXPECT_EQ(mesh->SegmentGetPointCount(2), 2);
    EXPECT_EQ(mesh->UserPointCount, 1);
    EXPECT_EQ(mesh->MeshCount, 1);
    EXPECT_EQ(mesh->InfoTextCount, 1);
    // One step covers the whole deletion, however many objects it removes.
    EXPECT_EQ(Steps(), QStringList{"Delete Objects/RecycleBin"});
    // The step holds the state after the deletion.
    EXPECT_TRUE(W->getHistoryEngine()->GetStep(2).Mesh->SameData(*mesh));
    // Nothing selected: the step is recorded all the same.
    W->DeleteObjects();
    // Two steps: the second deletion, with nothing selected, adds its own step.
    EXPECT_EQ(Steps().size(), 2);
}

// Each row runs on the fixture's empty document. It must show exactly one exclamation message with
// the row's text and add no step. It redraws or not as the row's bool says: the mesh, element and
// joint commands redraw even when refused, and the two converters do not.
TEST_F(Commands, PreconditionsShowTheirMessageAndRecordNothing)
{
    // An empty document: no segments, meshes or elements.
    const std::vector<std::tuple<const char*, Command, QString, bool>> table = {
        {"CreateRadialMesh", [](frmPattern* w) { w->CreateRadialMesh(); },
         "Unable to create Mesh: You must create Segments First", true},
        {"CreateLinearMesh", [](frmPattern* w) { w->CreateLinearMesh(); },
         "Unable to create Mesh: You must create Segments First", true},
        {"CreateMeshTool", [](frmPattern* w) { w->CreateMeshTool(); },
         "Unable to create Mesh: You must create Segments First", true},
        {"CreateSegmentFromOutline", [](frmPattern* w) { w->CreateSegmentFromOutline(); },
         "Unable to Convert: You must create Segments First", false},
        {"CreateOutlineFromSegment", [](frmPattern* w) { w->CreateOutlineFromSegment(); },
         "Unable to Convert: You must create Segments First", false},
        {"CreateElements", [](frmPattern* w) { w->CreateElements(); },
         "Unable to create Elements: You must create Mesh First", true},
        {"CreateJoints", [](frmPattern* w) { w->CreateJoints(1, 5, true, true); },
         "Unable to create Joints: You must create Elements First", true},
    };
    for (const auto& [name, run, message, redraws] : table) {
        SCOPED_TRACE(name);
        // Cancel is the scripted answer for every row. Only CreateJoints offers OK and Cancel; the
        // rest offer OK alone.
        ScriptedMessages messages{{message, MsgResult::Cancel}};
        const int before = RedrawCount();
        run(W);
        // ASSERT first, so Shown()[0] is never read from an empty list.
        ASSERT_EQ(messages.Shown().size(), 1);
        EXPECT_EQ(messages.Shown()[0].Text, message);
        EXPECT_EQ(messages.Shown()[0].Icon, platform::MsgIcon::Exclamation);
        EXPECT_EQ(messages.Shown()[0].Buttons,
                  QString(name) == "CreateJoints" ? platform::MsgButtons::OKCancel : platform::MsgButtons::OK);
        // Compared as bools: a row marked true needs at least one redraw, and a row marked false
        // needs none.
        EXPECT_EQ(RedrawCount() > before, redraws);
        EXPECT_TRUE(Steps().isEmpty());
    }
}

// Each destructive command asks a Yes/No question. Answered No, it must leave the data, the steps
// and the redraw count as they were. Answered Yes, it must record the row's step. DeleteSymmetry
// records only the deselect step, and ClearHistory's empty step means no step is expected.
TEST_F(Commands, DestructiveCommandsAskTheirQuestionAndNoRecordsNothing)
{
    const std::vector<std::tuple<const char*, Command, QString, QString>> table = {
        {"RemoveCrossSections", [](frmPattern* w) { w->RemoveCrossSections(); },
         "Do you really want to remove Cross Sections?", "Delete Cross Section/RecycleBin"},
        {"DeleteMesh", [](frmPattern* w) { w->DeleteMesh(); }, "Do you really want to delete Mesh?",
         "Delete Mesh/RecycleBin"},
        {"DeleteSegments", [](frmPattern* w) { w->DeleteSegments(); }, "Do you really want to delete Segments?",
         "Delete Segments/RecycleBin"},
        {"DeleteUserPoints", [](frmPattern* w) { w->DeleteUserPoints(); },
         "Do you really want to delete Sampler Points?", "Delete Sampler Points/RecycleBin"},
        {"DeleteJoints", [](frmPattern* w) { w->DeleteJoints(); }, "Do you really want to delete Joints?",
         "Delete Joints/RecycleBin"},
        {"DeleteMaterials(1)", [](frmPattern* w) { w->DeleteMaterials(1); },
         "Do you really want to clear Materials?", "Delete Materials/RecycleBin"},
        {"DeleteMaterials(0)", [](frmPattern* w) { w->DeleteMaterials(0); },
         "Do you really want to clear Materials?", "Delete Materials/RecycleBin"},
        // The axis goes with the selection cleared first.
        {"DeleteSymmetry", [](frmPattern* w) { w->DeleteSymmetry(); }, "Do you really want to delete Symmetry?",
         "Deselect Objects/MouseSelect"},
        {"ClearHistory", [](frmPattern* w) { w->ClearHistory(); }, "Do you really want to clear History?", ""},
    };
    for (const auto& [name, run, question, step] : table) {
        SCOPED_TRACE(name);
        // Each row starts from a fresh full document and a history holding only "New File", so
        // Steps() sees only this row's work.
        W->SetMeshEngine(MakeFullDocument());
        W->getHistoryEngine()->Destroy();
        W->getHistoryEngine()->Add(W, QStringLiteral("New File"), QStringLiteral("New"));
        // The clone keeps the state from before the run, so SameData can show that the No answer
        // changed nothing.
        const auto before = W->GetMeshEngine()->Clone();
        {
            // These scripted messages live only inside this block. The Yes below comes from a
            // fresh ScriptedMessages with its own list of shown messages.
            ScriptedMessages messages{{question, MsgResult::No}};
            const int redraws = RedrawCount();
            run(W);
            ASSERT_EQ(messages.Shown().size(), 1);
            EXPECT_EQ(messages.Shown()[0].Text, question);
            EXPECT_EQ(messages.Shown()[0].Buttons, platform::MsgButtons::YesNo);
            EXPECT_EQ(messages.Shown()[0].Icon, platform::MsgIcon::Exclamation);
            EXPECT_TRUE(Steps().isEmpty());
            EXPECT_TRUE(W->GetMeshEngine()->SameData(*before));
            EXPECT_EQ(RedrawCount(), redraws);
        }
        // After the Yes answer only the recorded steps are checked here; the next test checks what
        // the commands do to the data.
        ScriptedMessages messages{{question, MsgResult::Yes}};
        run(W);
        if (step.isEmpty())
            EXPECT_TRUE(Steps().isEmpty());
        else
            EXPECT_EQ(Steps(), QStringList{step});
    }
}

// Answered Yes, each command must change the document as its check says. DeleteMesh keeps both
// sample segments, DeleteSegments keeps the one mesh, and the others empty their own list or set
// the axis X to 0.
TEST_F(Commands, AnsweredYesTheSubsystemOneOperationsRun)
{
    const std::vector<std::tuple<const char*, Command, QString, std::function<bool(const clsMesh&)>>> table = {
        {"DeleteMesh", [](frmPattern* w) { w->DeleteMesh(); }, "delete Mesh?",
         [](const clsMesh& m) { return m.MeshCount == 0 && m.SegmentCount == 2; }},
        {"DeleteSegments", [](frmPattern* w) { w->DeleteSegments(); }, "delete Segments?",
         [](const clsMesh& m) { return m.SegmentCount == 0 && m.MeshCount == 1; }},
        {"DeleteUserPoints", [](frmPattern* w) { w->DeleteUserPoints(); }, "delete Sampler Points?",
         [](const clsMesh& m) { return m.UserPointCount == 0; }},
        {"DeleteMaterials(1)", [](frmPattern* w) { w->DeleteMaterials(1); }, "clear Materials?",
         [](const clsMesh& m) { return m.MaterialCount == 0; }},
        {"DeleteSymmetry", [](frmPattern* w) { w->DeleteSymmetry(); }, "delete Symmetry?",
         [](const clsMesh& m) { return m.GetSymmetry().X == 0; }},
    };
    for (const auto& [name, run, question, check] : table) {
        SCOPED_TRACE(name);
        // A fresh full document for each row, so each check sees only its own command's effect.
        W->SetMeshEngine(MakeFullDocument());
        ScriptedMessages messages{{question, MsgResult::Yes}};
        run(W);
        EXPECT_TRUE(check(*W->GetMeshEngine()));
    }
}

// The test runs with an axis and without one. Both times the window must end up changed, with a
// single "Deselect Objects" step. So the changed mark does not depend on an axis being removed.
TEST_F(Commands, DeletingTheAxisMarksTheDocumentChangedWithOnlyTheDeselectStep)
{
    for (const bool hasAxis : {true, false}) {
        SCOPED_TRACE(hasAxis);
        W->SetMeshEngine(MakeFullDocument());
        if (!hasAxis)
            W->GetMeshEngine()->DeleteSymmetry(W);
        // The changed mark and the history are both cleared, so whatever follows comes from
        // DeleteSymmetry alone.
        W->SetChanged(false);
        W->getHistoryEngine()->Destroy();
        ScriptedMessages messages{{"Do you really want to delete Symmetry?", MsgResult::Yes}};
        W->DeleteSymmetry();
        EXPECT_EQ(W->GetMeshEngine()->GetSymmetry().X, 0);
        // The selection is cleared first, with its step, which marks the
        // document changed with or without an axis; the axis has no step.
        EXPECT_TRUE(W->getChanged());
        // One step, not two: the history was destroyed and nothing re-added "New File" before it.
        ASSERT_EQ(W->getHistoryEngine()->StepCount, 1);
        EXPECT_EQ(W->getHistoryEngine()->GetStep(1).Action, QStringLiteral("Deselect Objects"));
    }
}

TEST_F(Commands, RotateRecordsOnlyForExactlyNinetyDegrees)
{
    // All four angles run on the same window first, so the empty Steps() below shows that none of
    // them recorded anything.
    for (const double theta : {-90.0, 90.5, 1.0, 0.0})
        W->RotateObject(theta);
    EXPECT_TRUE(Steps().isEmpty());
    W->RotateObject(90);
    EXPECT_EQ(Steps(), QStringList{QStringLiteral("Rotate Objects 90\u00B0/Rotate90CW")});
}

// Key steps do nothing until their tool is armed through modUI. After that, each accepted key adds
// one step and any other key adds none. The second argument is the modifier state; elsewhere these
// tests pass 2 for Ctrl alone.
TEST_F(Commands, KeyStepsActOnlyWithTheirToolArmed)
{
    W->MoveObjectByKey(37, 0);
    W->RotateObjectByKey(107, 0);
    EXPECT_TRUE(Steps().isEmpty());

    modUI::TogglePointMove();
    W->MoveObjectByKey(37, 2);
    W->MoveObjectByKey(40, 1);
    EXPECT_EQ(Steps(), (QStringList{"Move Objects/PointMove", "Move Objects/PointMove"}));

    modUI::TogglePointRotate();
    W->RotateObjectByKey(107, 2);
    W->RotateObjectByKey(109, 0);
    W->RotateObjectByKey(65, 0);  // any other key: nothing
    // mid(2) skips the two move steps, so only the rotate keys are compared.
    EXPECT_EQ(Steps().mid(2), (QStringList{"Rotate Objects/PointRotate", "Rotate Objects/PointRotate"}));

    // These scale steps are recorded with no scale toggle in between, while the rotate tool is
    // still armed.
    W->ScaleObjectByKey(107, 0);
    W->ScaleObjectByKey(109, 2);
    W->ScaleObjectByKey(65, 0);
    // mid(4) skips the move and rotate steps.
    EXPECT_EQ(Steps().mid(4), (QStringList{"Scale Objects/PointScale", "Scale Objects/PointScale"}));
}

// PaintSegment moves the last paint point on a press, or on a point far enough from the last one.
// The distance needed is the paint radius.
TEST_F(Commands, FreehandPaintAddsAPointOnlyBeyondThePaintRadius)
{
    modUI::ToggleSegmentPaint();
    W->GetMeshEngine()->SegmentPaintRadius = 0;  // taken as 30
    W->PaintSegment(100, 100, true);
    EXPECT_EQ(W->Tool.PaintLastX, 100);
    W->PaintSegment(120, 100, false);  // 20 pixels: too close
    EXPECT_EQ(W->Tool.PaintLastX, 100);
    // 131 is 31 pixels from the last point at 100, past the radius of 30, so it becomes the new
    // last point.
    W->PaintSegment(131, 100, false);
    EXPECT_EQ(W->Tool.PaintLastX, 131);
    W->PaintSegment(132, 100, true);  // the press always paints
    EXPECT_EQ(W->Tool.PaintLastX, 132);
    modUI::ResetTools();
    W->PaintSegment(300, 300, false);  // the tool is off
    // 0 here, not 132: resetting the tools cleared the last point, and with the tool off the call
    // set nothing.
    EXPECT_EQ(W->Tool.PaintLastX, 0);
    // Painting alone records no step; the step comes on the mouse release, as the input tests
    // show.
    EXPECT_TRUE(Steps().isEmpty());
}

// The dialog is modal, so a zero-delay timer reads its fields from inside its event loop. The
// timer then rejects the dialog, so the click returns, no text is added and no step is recorded.
TEST_F(Commands, TheTextToolOpensTheInfoTextDialogForANewText)
{
    modUI::ToggleInfoText();
    // The starting values differ from what the dialog should show, so each checked field proves it
    // was read.
    struct Seen {
        QString Text, Font, Size;
        bool Bold = true, Lock = true;
        std::int32_t Colour = -1, Index = -1;
        double X0 = 0, Y0 = 0;
    } seen;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmInfoText*>(QApplication::activeModalWidget());
        // An ASSERT inside the lambda leaves only the lambda. The checks below then fail on the
        // unread starting values.
        ASSERT_TRUE(d);
        seen = {d->txtText->toPlainText(), d->txtFontName->text(), d->txtFontSize->text(), d->chkFontBold->isChecked(),
                d->chkLockSize->isChecked(), d->picFontColor->Color(), d->getInfoTextIndex(), d->getX0(), d->getY0()};
        d->reject();
    });
    const int redraws = RedrawCount();
    // The empty document has no text under (700, 600), so the dialog opens for a new text with
    // index 0, placed at the click.
    Click(Qt::LeftButton, 700, 600);
    EXPECT_EQ(seen.Text, QString());
    EXPECT_EQ(seen.Font, QStringLiteral("Arial"));
    EXPECT_EQ(seen.Size, QStringLiteral("10"));
    EXPECT_FALSE(seen.Bold);
    EXPECT_FALSE(seen.Lock);
    EXPECT_EQ(seen.Colour, 0);
    EXPECT_EQ(seen.Index, 0);
    EXPECT_EQ(seen.X0, 700);
    EXPECT_EQ(seen.Y0, 600);
    // The canvas redraws even though the dialog was cancelled.
    EXPECT_GT(RedrawCount(), redraws);
    EXPECT_TRUE(Steps().isEmpty());
}

TEST_F(Commands, TheTextToolFillsTheDialogFromTheTextUnderThePointer)
{
    auto doc = MakeFullDocument();
    W->SetMeshEngine(doc);
    QString font, size;
    std::int32_t index = 0;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmInfoText*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        font = d->txtFontName->text();
        size = d->txtFontSize->text();
        index = d->getInfoTextIndex();
        d->reject();
    });
    // Called directly, not through a click. The text under the point gives the dialog index 1 and
    // its font settings.
    W->SetInfoText(10, 10);  // inside the sample's text box (5,5)-(50,25) at zoom 1
    EXPECT_EQ(index, 1);
    EXPECT_EQ(font, QStringLiteral("Arial"));
    EXPECT_EQ(size, QStringLiteral("10"));
}

// ControlText and ControlChecked read a named control of a tool window and return the given
// default when the window or the control is missing. A registered factory that builds a widget
// with matching object names makes the lookups read from that widget.
TEST_F(Commands, ToolWindowValuesComeFromTheNamedControlOrTheDefault)
{
    using modView::ToolWindow;
    // No window: the real one goes, a stand-in comes below.
    modView::RegisterToolWindow(ToolWindow::MeshOptions, {});
    delete modView::GetToolWindow(ToolWindow::MeshOptions);
    // With no factory and the window deleted, the lookup gets the default "3".
    EXPECT_EQ(modView::ControlText(ToolWindow::MeshOptions, "txtSubdivisionX", "3"), QStringLiteral("3"));
    QPointer<QLineEdit> box;
    modView::RegisterToolWindow(ToolWindow::MeshOptions, [&] {
        auto* w = new QWidget;
        box = new QLineEdit(QStringLiteral("abc"), w);
        box->setObjectName(QStringLiteral("txtSubdivisionX"));
        auto* check = new QCheckBox(w);
        check->setObjectName(QStringLiteral("chkMeshSelectedOnly"));
        check->setChecked(true);
        return w;
    });
    EXPECT_EQ(modView::ControlText(ToolWindow::MeshOptions, "txtSubdivisionX", "3"), QStringLiteral("abc"));
    EXPECT_TRUE(modView::ControlChecked(ToolWindow::MeshOptions, "chkMeshSelectedOnly", false));
    // An unknown control name falls back to the default, false.
    EXPECT_FALSE(modView::ControlChecked(ToolWindow::MeshOptions, "chkOther", false));

    // A subdivision that is not a number: the step and the redraw all the same.
    W->SetMeshEngine(MakeFullDocument());
    W->CreateRadialMesh();
    EXPECT_EQ(Steps(), QStringList{"Create Radial Mesh/Mesh"});

    // The empty factory is registered again, so later tests do not get this test's widget.
    modView::RegisterToolWindow(ToolWindow::MeshOptions, {});
}

TEST_F(Commands, ABusyWindowRefusesCommandsWithALogLineAndRecordsNothing)
{
    const QString busyLine = QStringLiteral("Busy: command ignored until the running operation ends");
    {
        // BusyGuard marks W busy for its scope; the braces end it before the final DeleteObjects.
        const frmPattern::BusyGuard busy(W);
        EXPECT_TRUE(W->IsBusy());
        const int redraws = RedrawCount();
        W->DeleteObjects();
        W->DeleteMesh();  // no question either
        W->RotateObject(90);
        W->CreateRadialMesh();  // no precondition message
        W->HistoryStateBack();
        QTest::keyClick(W, Qt::Key_Delete);
        QTest::keyClick(W, Qt::Key_M);
        Click(Qt::LeftButton, 50, 50);
        EXPECT_TRUE(Steps().isEmpty());
        // M would have armed the move tool if the key had got through.
        EXPECT_FALSE(modUI::PointMoveToolActive);
        EXPECT_FALSE(W->getChanged());
        EXPECT_EQ(RedrawCount(), redraws);
        // The log must end with the busy line, so nothing else was logged after the last refusal.
        EXPECT_TRUE(Frame->MessagesText().endsWith(busyLine));
        // Eight refusals are sent above: five calls, two keys and one click. GE allows more than
        // one line per refusal.
        EXPECT_GE(Frame->MessagesText().count(busyLine), 8);
    }
    EXPECT_FALSE(W->IsBusy());
    W->DeleteObjects();
    EXPECT_EQ(Steps(), QStringList{"Delete Objects/RecycleBin"});
}

// The guard is released after its window has closed and the pending events have run. The test
// passes if that release does not crash.
TEST_F(Commands, ABusyGuardOutlivingItsWindowDoesNoHarm)
{
    auto guard = std::make_unique<frmPattern::BusyGuard>(W);
    W->CloseWindow();
    Flush();
    guard.reset();
    SUCCEED();
}

// A busy window waits for its operation: closing it, or picking a step in
// the history window, is refused and logged.
TEST_F(Commands, ABusyWindowRefusesCloseAndHistoryPicks)
{
    // Two deletions give the history steps to pick from.
    W->DeleteObjects();
    W->DeleteObjects();
    const auto history = W->getHistoryEngine();
    const int steps = history->StepCount;
    {
        const frmPattern::BusyGuard busy(W);
        W->CloseWindow();
        Flush();
        // The close was refused, so the window stays active and shown.
        EXPECT_EQ(Active(), W);
        EXPECT_FALSE(W->isHidden());
        modView::ToggleHistoryWindow();
        auto* list = modView::GetToolWindow(modView::ToolWindow::History)->findChild<QAbstractItemView*>();
        ASSERT_TRUE(list);
        const QModelIndex first = list->model()->index(0, 0);
        list->setCurrentIndex(first);
        // The pick is sent as a click on the first row, as the user would make it. StepCount and
        // Position both staying at the last step show that it was refused.
        emit list->clicked(first);
        EXPECT_EQ(history->StepCount, steps);
        EXPECT_EQ(history->Position, steps);
    }
    // Without the guard, closing asks about the unsaved change. Answered No, the window closes and
    // no window is left.
    ScriptedMessages ask{{QStringLiteral("The File has been changed"), platform::MsgResult::No}};
    W->CloseWindow();
    Flush();
    EXPECT_TRUE(Windows().isEmpty());
}

// The canvas shows the armed tool's cursor as soon as the mouse moves over it.
TEST_F(Commands, TheCanvasCursorFollowsTheArmedTool)
{
    // With no tool armed, the canvas shows the plain shape recorded here.
    Mouse(QEvent::MouseMove, Qt::NoButton, 40, 40);
    const Qt::CursorShape plain = W->CanvasPicture()->cursor().shape();
    QTest::keyClick(W, Qt::Key_M);
    ASSERT_TRUE(modUI::PointMoveToolActive);
    // Each move goes to a new x (40, 41, 42), so every event is a real move.
    Mouse(QEvent::MouseMove, Qt::NoButton, 41, 40);
    const QCursor armed = W->CanvasPicture()->cursor();
    // A bitmap cursor can't be told apart by its shape alone, so either a bitmap or any shape
    // other than plain passes.
    EXPECT_TRUE(armed.shape() == Qt::BitmapCursor || armed.shape() != plain);
    QTest::keyClick(W, Qt::Key_Escape);
    Mouse(QEvent::MouseMove, Qt::NoButton, 42, 40);
    EXPECT_EQ(W->CanvasPicture()->cursor().shape(), plain);
}
