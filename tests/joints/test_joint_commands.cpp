// Building and deleting joints on a document window: progress, Cancel, the
// busy window, history steps, and the rebuild when a file is opened.
#include "JointChecks.h"
#include "JointElements.h"
#include "commands/CommandsFixture.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <functional>

using namespace testsupport;
using platform::MsgResult;

namespace {

// The refusal a window logs when a command arrives while an operation runs; tests count it in the
// log to tell how many commands were turned away.
const QString BusyLine = QStringLiteral("Busy: command ignored until the running operation ends");

// Three elements: a bent column, a plain block, and one with a collapsed top
// edge.
QList<Element> ThreeElements()
{
    // Element 3 repeats (210, 0) in its top row, so its top edge has a zero-length stretch; that
    // is why the corner test expects exactly one collapsed joint over all three elements.
    return {ColumnElement({{0, 0}, {10, 10}, {10, 20}}, 20),
            GridElement({{{100, 0}, {110, 0}, {120, 0}}, {{100, 10}, {110, 10}, {120, 10}}}),
            GridElement({{{200, 0}, {210, 0}, {210, 0}}, {{200, 10}, {210, 10}, {220, 10}}})};
}

}  // namespace

// Each test starts from a window holding ThreeElements and one "Create Elements" step, so undoing
// the first joint build returns to elements without joints.
class JointCommands : public CommandTest {
protected:
    void SetUp() override
    {
        // The base setup runs first; the lines below use its window W.
        CommandTest::SetUp();
        W->SetMeshEngine(Document(ThreeElements()));
        W->AddHistoryStep(QStringLiteral("Create Elements"), QStringLiteral("Mesh"));
    }
    // The steps after the elements were made.
    QStringList JointSteps() const { return Steps().mid(1); }
    std::shared_ptr<clsMesh> Doc() const { return W->GetMeshEngine(); }
    // Document puts a blank Element at index 0, so E(1) is the first real element.
    const Element& E(std::int32_t i) const { return Doc()->ElementList().at(i); }
    QStringList LogLines() const { return Frame->MessagesText().split(QStringLiteral("\r\n")); }
    // With k = 1 the action runs during the first element's update, after the start's own
    // "Creating Joints" line.
    void During(int k, std::function<void()> action) { DuringJointUpdate(Frame.get(), k, std::move(action)); }
};

TEST_F(JointCommands, TheLogShowsEachElementThenReady)
{
    // "Creating Joints" is logged once at the start and once per element: 1 + 3 = 4 lines, then
    // "Application Ready".
    W->CreateJoints(1, 10, true, false);
    const QStringList lines = LogLines();
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines.mid(lines.size() - 5),
              (QStringList{"Creating Joints", "Creating Joints", "Creating Joints", "Creating Joints",
                           "Application Ready"}));
    EXPECT_TRUE(Frame->ProgressFrame()->isHidden());
    EXPECT_EQ(JointSteps(), QStringList{"Create Joints/Mesh"});
}

TEST_F(JointCommands, CancelDuringElementKLeavesTheRestAsTheyWere)
{
    W->CreateJoints(1, 10, true, false);
    // A copy taken after the size-10 build, so the cancelled build can be shown to leave element 3
    // untouched.
    const Element third = E(3);
    During(2, [this] {
        EXPECT_TRUE(Frame->CancelProgressButton()->isEnabled());
        QTest::mouseClick(Frame->CancelProgressButton(), Qt::LeftButton);
    });
    // Cancel is clicked during element 2: elements 1 and 2 are rebuilt at size 4, element 3 keeps
    // size 10, and the bar stops at 2.
    W->CreateJoints(1, 4, true, false);
    EXPECT_EQ(E(1).JointSize, 4);
    EXPECT_EQ(E(2).JointSize, 4);
    // For a left joint, corner 1 is placed from inner corner 2, so their distance equals the new
    // size.
    EXPECT_NEAR(Distance(E(2).JointsLeft.at(1).Points[1], E(2).JointsLeft.at(1).Points[2]), 4, 1e-9);
    EXPECT_EQ(E(3), third);
    EXPECT_EQ(Frame->ProgressBar()->value(), 2);  // one step per element
    EXPECT_TRUE(LogLines().endsWith("Application Ready"));
    // Kept: the cancelled build is still recorded.
    EXPECT_EQ(JointSteps(), (QStringList{"Create Joints/Mesh", "Create Joints/Mesh"}));
}

TEST_F(JointCommands, TheWindowIsBusyWhileItBuilds)
{
    // Each command here must be refused, not queued. DeleteJoints needs no scripted answer because
    // the refusal comes before its question. CloseWindow is refused too, so W is still the only
    // window afterwards.
    During(1, [this] {
        EXPECT_TRUE(W->IsBusy());
        W->DeleteJoints();  // no question: refused first
        W->HistoryStateBack();
        W->CreateElements();
        W->CreateJoints(1, 3, true, true);
        W->CloseWindow();
        Flush();
    });
    W->CreateJoints(1, 10, true, true);
    EXPECT_FALSE(W->IsBusy());
    EXPECT_EQ(Windows(), QList<frmPattern*>{W});
    // At least one refusal line for each of the five commands sent while busy.
    EXPECT_GE(Frame->MessagesText().count(BusyLine), 5);
    EXPECT_EQ(JointSteps(), QStringList{"Create Joints/Mesh"});
    for (std::int32_t i = 1; i <= 3; ++i) {
        EXPECT_TRUE(E(i).JointsLeftRightCreated);
        EXPECT_TRUE(E(i).JointsTopBottomCreated);
        EXPECT_EQ(E(i).JointSize, 10);
    }
}

TEST_F(JointCommands, CreateJointsPutsEveryOuterCornerAtTheJointSize)
{
    W->CreateJoints(1, 10, true, true);
    EXPECT_EQ(JointSteps(), QStringList{"Create Joints/Mesh"});
    int collapsed = 0;
    for (std::int32_t i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        collapsed += ExpectOuterCornersAt(E(i), 10);
    }
    // Only element 3's collapsed top stretch is expected to be collapsed.
    EXPECT_EQ(collapsed, 1);

    const auto built = Doc()->ElementList();
    // Back returns to the "Create Elements" step, where no joints exist; Forward must restore the
    // exact built list.
    W->HistoryStateBack();
    EXPECT_FALSE(E(1).JointsLeftRightCreated);
    EXPECT_TRUE(E(1).JointsLeft.isEmpty());
    W->HistoryStateForward();
    EXPECT_EQ(Doc()->ElementList(), built);

    // Both kinds off: the step is recorded, nothing changes.
    W->CreateJoints(1, 3, false, false);
    // A build with both kinds off still records a step, although the elements do not change.
    EXPECT_EQ(JointSteps(), (QStringList{"Create Joints/Mesh", "Create Joints/Mesh"}));
    EXPECT_EQ(Doc()->ElementList(), built);
}

TEST_F(JointCommands, NoElementsNoJoints)
{
    // An empty document: the scripted OK answers the warning, and no step or progress line may
    // follow.
    W->SetMeshEngine(Document({}));
    ScriptedMessages messages{{"Unable to create Joints: You must create Elements First", MsgResult::OK}};
    W->CreateJoints(1, 10, true, true);
    EXPECT_TRUE(JointSteps().isEmpty());
    EXPECT_FALSE(Frame->MessagesText().contains(QStringLiteral("Creating Joints")));
}

TEST_F(JointCommands, DeleteJointsAsksFirst)
{
    W->CreateJoints(1, 10, true, true);
    {
        // Answering No must leave the joints and the history as they were.
        ScriptedMessages ask{{"Do you really want to delete Joints?", MsgResult::No}};
        W->DeleteJoints();
    }
    EXPECT_TRUE(E(1).JointsLeftRightCreated);
    EXPECT_EQ(JointSteps(), QStringList{"Create Joints/Mesh"});
    {
        ScriptedMessages ask{{"Do you really want to delete Joints?", MsgResult::Yes}};
        W->DeleteJoints();
    }
    // Deleting is recorded under its own action, "RecycleBin".
    EXPECT_EQ(JointSteps(), (QStringList{"Create Joints/Mesh", "Delete Joints/RecycleBin"}));
    for (std::int32_t i = 1; i <= 3; ++i) {
        EXPECT_FALSE(E(i).JointsLeftRightCreated);
        EXPECT_FALSE(E(i).JointsTopBottomCreated);
        EXPECT_TRUE(E(i).JointsTop.isEmpty());
        EXPECT_EQ(E(i).JointSize, 0);
    }
}

TEST_F(JointCommands, OpeningRebuildsTheJointsAtTheSavedSize)
{
    W->CreateJoints(1, 7, true, true);
    const auto built = Doc()->ElementList();
    const QString file = Path(QStringLiteral("joints.xml"));
    {
        ScriptedFiles files{file};
        ASSERT_TRUE(W->Save(false));
    }
    // While the opened document's joints are rebuilt, its window is busy.
    int refusals = -1;
    // The action runs while the reopened document rebuilds its first element; refusals starts at
    // -1 so a callback that never ran shows up.
    During(1, [&] {
        frmPattern* opening = Active();
        ASSERT_TRUE(opening && opening != W);
        EXPECT_TRUE(opening->IsBusy());
        opening->HistoryStateBack();
        opening->DeleteJoints();
        refusals = int(Frame->MessagesText().count(BusyLine));
    });
    {
        ScriptedFiles files{file};
        // Ctrl+O opens the file that ScriptedFiles supplies; Flush lets the open and the rebuild
        // finish.
        QTest::keyClick(Frame.get(), Qt::Key_O, Qt::ControlModifier);
        Flush();
    }
    // Two refusals: HistoryStateBack and DeleteJoints on the opening window.
    EXPECT_EQ(refusals, 2);
    frmPattern* opened = Active();
    ASSERT_TRUE(opened && opened != W);
    EXPECT_FALSE(opened->IsBusy());
    const auto& elements = opened->GetMeshEngine()->ElementList();
    ASSERT_EQ(elements.size(), built.size());
    // Index 0 is the placeholder element, so the comparison starts at 1.
    for (qsizetype i = 1; i < elements.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(elements.at(i).JointSize, 7);
        EXPECT_TRUE(elements.at(i).JointsLeftRightCreated);
        EXPECT_TRUE(elements.at(i).JointsTopBottomCreated);
        EXPECT_EQ(elements.at(i).JointsLeft, built.at(i).JointsLeft);
        EXPECT_EQ(elements.at(i).JointsRight, built.at(i).JointsRight);
        EXPECT_EQ(elements.at(i).JointsTop, built.at(i).JointsTop);
        EXPECT_EQ(elements.at(i).JointsBottom, built.at(i).JointsBottom);
    }
    // The rebuild on opening adds no step of its own; the only step is the open.
    EXPECT_EQ(Steps(opened), QStringList{"Open File/Open"});
}
