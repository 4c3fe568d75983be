// The mesh window's buttons and the menu's "Flip Mesh Normals" on a real
// drawing window: each runs its command, records its step and can be undone.
#include "MeshFixture.h"
#include "platform/Clock.h"
#include "platform/Surface.h"

#include <QAction>
#include <QCheckBox>
#include <QTabBar>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace testsupport;
using platform::MsgResult;

namespace {

// Fixture for the mesh commands. SetUp and TearDown wrap the base fixture's. The helpers add two
// mirrored outlines or trigger a menu item by its object name.
class MeshCommands : public MeshWindowTest {
protected:
    void SetUp() override
    {
        MeshWindowTest::SetUp();
        // Cleared so that each test sees getChanged() turn true only because of its own command.
        W->SetChanged(false);
    }
    void TearDown() override
    {
        // MeshFromSegmentsKeepsTheWindowBusy installs a clock that reads its local counter. An
        // empty source goes back in before the base teardown, so nothing reads that counter after
        // the test.
        platform::SetMonotonicSource({});
        MeshWindowTest::TearDown();
    }
    // Two outlines left of the axis at x = 100.
    void TwoSegments()
    {
        Doc()->AddSegment(MakeSegment({{20, 30}, {40, 60}, {50, 90}}));
        Doc()->AddSegment(MakeSegment({{60, 30}, {70, 60}, {80, 90}}));
        Vertex axis;
        axis.X = 100;
        // Only X of the axis vertex is set. Meshes later run from a point to its mirror across x =
        // 100, for example from (60, 30) to (140, 30).
        Doc()->CopySymmetry(axis);
    }
    void Menu(const char* name)
    {
        // ASSERT_TRUE in this void helper only leaves the helper, so a missing item fails the test
        // without triggering anything.
        QAction* item = modGlobal::FindMenuItem(W, name);
        ASSERT_TRUE(item) << name;
        item->trigger();
    }
};

}  // namespace

TEST_F(MeshCommands, MeshButtonsBuildRecordAndUndo)
{
    // Each row holds the step text the button should record, the mesh count it should leave and
    // the segment count of the mesh at that same index. Radial and linear leave two meshes; Mesh
    // From Segments leaves one.
    const struct {
        QPushButton* button;
        const char* step;
        int meshes;
        int rows;
    } table[] = {
        {Win->cmdCreateMesh, "Create Radial Mesh/Mesh", 2, 3},
        {Win->cmdLinearMesh, "Create Linear Mesh/Mesh", 2, 3},
        {Win->cmdCreateMeshFromSegments, "Create Mesh From Segments/Mesh", 1, 3},
    };
    TwoSegments();
    // Gives the history a base entry, so each mesh step lands second and undo has a meshless state
    // to return to.
    W->AddHistoryStep(QStringLiteral("Create Segment"), QStringLiteral("CreateSegment"));
    for (const auto& row : table) {
        SCOPED_TRACE(row.step);
        W->SetChanged(false);
        const int before = RedrawCount();
        ASSERT_EQ(Doc()->MeshCount, 0);
        QTest::mouseClick(row.button, Qt::LeftButton);
        ASSERT_EQ(Doc()->MeshCount, row.meshes);
        EXPECT_EQ(Doc()->MeshList().at(row.meshes).SegmentCount, row.rows);
        EXPECT_TRUE(OnlyMeshSelected(*Doc(), row.meshes));
        // One step after "Create Segment", whatever was undone before.
        ASSERT_EQ(int(Steps().size()), 2);
        EXPECT_EQ(Steps().last(), row.step);
        EXPECT_TRUE(W->getChanged());
        EXPECT_GT(RedrawCount(), before);
        // Snapshot compared after redo, to show that redo restores exactly what the click built.
        const auto built = Doc()->Clone();

        Menu("mnuEditUndo");
        EXPECT_EQ(Doc()->MeshCount, 0);
        Menu("mnuEditRedo");
        EXPECT_TRUE(Doc()->SameData(*built));
        // Leaves no mesh, which the next row's ASSERT_EQ on MeshCount needs. The next click
        // replaces this undone step, so the history stays at two steps.
        Menu("mnuEditUndo");
    }
}

TEST_F(MeshCommands, FlipMeshNormalsFromTheMenu)
{
    TwoSegments();
    QTest::mouseClick(Win->cmdCreateMesh, Qt::LeftButton);
    // The selected mesh as built, with 3 rows. It is the reference both for the flipped points and
    // for equality after undo.
    const Mesh before = Doc()->GetMesh(2);
    ASSERT_EQ(before.SegmentCount, 3);
    Menu("mnuToolsFlipMeshNormals");
    EXPECT_EQ(Steps().last(), "Flip Mesh Normals/Mesh");
    // After the flip there are 5 rows instead of 3. The point at row 4, column 2 equals the one at
    // row 2, column 4 before, so rows and columns change places.
    EXPECT_EQ(Doc()->GetMesh(2).SegmentCount, 5);
    EXPECT_EQ(Doc()->GetMesh(2).Segments.at(4).Points.at(2), before.Segments.at(2).Points.at(4));
    EXPECT_EQ(Doc()->GetMesh(1).SegmentCount, 3);  // not selected
    Menu("mnuEditUndo");
    EXPECT_EQ(Doc()->GetMesh(2), before);
}

TEST_F(MeshCommands, WithoutSegmentsTheMessageAndNoStep)
{
    // No outline exists, so each button shows the refusal with an exclamation icon, and the script
    // answers OK.
    for (QPushButton* b : {Win->cmdCreateMesh, Win->cmdLinearMesh, Win->cmdCreateMeshFromSegments}) {
        SCOPED_TRACE(b->text().toStdString());
        ScriptedMessages messages{{"Unable to create Mesh: You must create Segments First", MsgResult::OK}};
        QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_EQ(messages.Shown().size(), 1);
        EXPECT_EQ(messages.Shown()[0].Text, "Unable to create Mesh: You must create Segments First");
        EXPECT_EQ(messages.Shown()[0].Icon, platform::MsgIcon::Exclamation);
    }
    EXPECT_TRUE(Steps().isEmpty());
    EXPECT_EQ(Doc()->MeshCount, 0);
}

// A count that does not convert (letters, beyond 32 bits, not finite)
// records the step and builds nothing; one whose mesh would pass 10,000,000
// points is refused with a message and changes nothing.
TEST_F(MeshCommands, SubdivisionTexts)
{
    TwoSegments();
    for (const char* text : {"abc", "1e10", "-3000000000", "inf", "nan", ""}) {
        SCOPED_TRACE(text);
        Win->txtSubdivisionX->setText(QString::fromLatin1(text));
        // Counted per text, because each click adds one step even though no mesh results.
        const int steps = int(Steps().size());
        QTest::mouseClick(Win->cmdCreateMesh, Qt::LeftButton);
        EXPECT_EQ(int(Steps().size()), steps + 1);
        EXPECT_EQ(Steps().last(), "Create Radial Mesh/Mesh");
        EXPECT_EQ(Doc()->MeshCount, 0);
    }
    // This count converts to 32 bits, but the mesh it asks for would pass the 10,000,000-point
    // limit, so every button is refused.
    Win->txtSubdivisionX->setText("2000000000");
    for (QPushButton* b : {Win->cmdCreateMesh, Win->cmdLinearMesh, Win->cmdCreateMeshFromSegments}) {
        SCOPED_TRACE(b->text().toStdString());
        W->SetChanged(false);
        const auto before = Doc()->Clone();
        const int steps = int(Steps().size());
        ScriptedMessages messages{{"10,000,000 points", MsgResult::OK}};
        QTest::mouseClick(b, Qt::LeftButton);
        // A refusal leaves the same data and the same step count, and the changed flag stays as it
        // was cleared at the top of the loop.
        EXPECT_TRUE(Doc()->SameData(*before));
        EXPECT_EQ(int(Steps().size()), steps);
        EXPECT_FALSE(W->getChanged());
    }
    // "Selected Segment Only" with one segment selected: one mesh.
    Win->txtSubdivisionX->setText("2");
    // The box starts unticked, so one click ticks it.
    QTest::mouseClick(Win->chkMeshSelectedOnly, Qt::LeftButton);
    ASSERT_TRUE(Win->chkMeshSelectedOnly->isChecked());
    // Nothing selected: the step all the same, no mesh.
    for (QPushButton* b : {Win->cmdCreateMesh, Win->cmdLinearMesh, Win->cmdCreateMeshFromSegments}) {
        const int steps = int(Steps().size());
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(int(Steps().size()), steps + 1);
        EXPECT_EQ(Doc()->MeshCount, 0);
    }
    SelectPoint(*Doc(), 2);
    QTest::mouseClick(Win->cmdLinearMesh, Qt::LeftButton);
    ASSERT_EQ(Doc()->MeshCount, 1);
    // With subdivision 2, row 1 runs from the second outline's point (60, 30) to its mirror (140,
    // 30) across x = 100. That is two steps of 40, giving three points.
    EXPECT_EQ(RowPoints(*Doc(), 1, 1), (std::vector<std::pair<double, double>>{{60, 30}, {100, 30}, {140, 30}}));
}

TEST_F(MeshCommands, DeleteButtonAsksFirst)
{
    TwoSegments();
    QTest::mouseClick(Win->cmdCreateMesh, Qt::LeftButton);
    ASSERT_EQ(Doc()->MeshCount, 2);
    const int steps = int(Steps().size());
    {
        // Each answer has its own scope, so its script ends before the next click. Answering No
        // keeps both meshes and the history unchanged.
        ScriptedMessages messages{{"Do you really want to delete Mesh?", MsgResult::No}};
        QTest::mouseClick(Win->cmdDeleteMesh, Qt::LeftButton);
    }
    EXPECT_EQ(Doc()->MeshCount, 2);
    EXPECT_EQ(int(Steps().size()), steps);
    {
        // Answering Yes removes both meshes and records the step under RecycleBin.
        ScriptedMessages messages{{"Do you really want to delete Mesh?", MsgResult::Yes}};
        QTest::mouseClick(Win->cmdDeleteMesh, Qt::LeftButton);
    }
    EXPECT_EQ(Doc()->MeshCount, 0);
    EXPECT_EQ(Steps().last(), "Delete Mesh/RecycleBin");
}

// Spanning a mesh is a long operation: the window is busy meanwhile, events
// come through at most every 50 ms, the traces go to the canvas store.
TEST_F(MeshCommands, MeshFromSegmentsKeepsTheWindowBusy)
{
    // Two vertical outlines, at x = 20 and x = 80. The point (50, 30) lies midway along their top
    // row, where a traced row would paint.
    Doc()->AddSegment(MakeSegment({{20, 30}, {20, 60}}));
    Doc()->AddSegment(MakeSegment({{80, 30}, {80, 60}}));
    platform::Surface& canvas = W->CanvasSurface();
    canvas.ForeColor = platform::RGB(0, 0, 255);
    // The pixel must not already have the trace colour, or traced would come out true without any
    // drawing.
    ASSERT_NE(canvas.Point(50, 30), canvas.ForeColor);
    for (const bool clockRuns : {false, true}) {
        SCOPED_TRACE(clockRuns);
        std::int64_t now = 0;
        // With clockRuns, each clock read adds 60 ms, which is more than the 50 ms spacing, so
        // events get through during the command. With the clock stopped, no time passes and the
        // timer waits until the command ends.
        platform::SetMonotonicSource([&] { return now += clockRuns ? 60 : 0; });
        bool ran = false;
        bool busy = false;
        bool traced = false;
        // A zero-delay timer queued before the click. It fires inside the command only if the
        // command lets events through, and it records busy state and canvas at that moment.
        QTimer::singleShot(0, W, [&] {
            ran = true;
            busy = W->IsBusy();
            // The first row's stretch, unzoomed, before the redraw.
            traced = canvas.Point(50, 30) == canvas.ForeColor;
        });
        QTest::mouseClick(Win->cmdCreateMeshFromSegments, Qt::LeftButton);
        EXPECT_EQ(ran, clockRuns);
        EXPECT_EQ(busy, clockRuns);
        EXPECT_EQ(traced, clockRuns);
        EXPECT_FALSE(W->IsBusy());
        EXPECT_EQ(Steps().last(), "Create Mesh From Segments/Mesh");
        // Runs the timer that the stopped clock held back, so ran is true in both passes.
        QCoreApplication::processEvents();
        EXPECT_TRUE(ran);
    }
    // Nothing is undone between the passes, so each pass adds one mesh.
    EXPECT_EQ(Doc()->MeshCount, 2);
}

// The element, joint and cross-section buttons reach their commands.
TEST_F(MeshCommands, ElementJointAndCrossSectionButtonsRunTheirCommands)
{
    {
        // The answers are listed in the order the four clicks below ask. Elements and joints are
        // refused, and both deletions are declined.
        ScriptedMessages messages{{"Unable to create Elements: You must create Mesh First", MsgResult::OK},
                                  {"Unable to create Joints: You must create Elements First", MsgResult::OK},
                                  {"Do you really want to delete Joints?", MsgResult::No},
                                  {"Do you really want to remove Cross Sections?", MsgResult::No}};
        QTest::mouseClick(Win->cmdCreateElements, Qt::LeftButton);
        QTest::mouseClick(Win->cmdCreateJoints, Qt::LeftButton);
        QTest::mouseClick(Win->cmdDeleteJoints, Qt::LeftButton);
        // Brings the Cross Section frame forward, where the delete-cross-sections button sits.
        Win->TabStripElements->setCurrentIndex(1);
        QTest::mouseClick(Win->cmdDeleteCrossSections, Qt::LeftButton);
    }
    EXPECT_TRUE(Steps().isEmpty());
    // Each text fails the numeric check: 1 and 0 are not above 1, -3 is negative, and x and the
    // empty text are not numbers.
    for (const char* text : {"1", "0", "-3", "x", ""}) {
        SCOPED_TRACE(text);
        Win->txtElemensFromCrossSectionSubdivision->setText(QString::fromLatin1(text));
        ScriptedMessages messages{
            {"Elements from Cross Section Object: Please define Subdivisions as a numeric value > 1.", MsgResult::OK}};
        QTest::mouseClick(Win->cmdCrossSectionCreateElements, Qt::LeftButton);
    }
    // 1.5 and 3 pass the subdivision check, so the command reaches its next refusal: there is no
    // object built from cross sections.
    for (const char* text : {"1.5", "3"}) {
        SCOPED_TRACE(text);
        Win->txtElemensFromCrossSectionSubdivision->setText(QString::fromLatin1(text));
        ScriptedMessages messages{{"Elements from Cross Section Object: You must create your Object using Cross "
                                   "Sections first.",
                                   MsgResult::OK}};
        QTest::mouseClick(Win->cmdCrossSectionCreateElements, Qt::LeftButton);
    }
    EXPECT_TRUE(Steps().isEmpty());

    // Without a document window the buttons do nothing.
    W->close();
    Flush();
    ASSERT_FALSE(frmPattern::ActiveDocumentWindow());
    // No answers are scripted and nothing is expected afterwards; the clicks only need to return
    // with no document window.
    for (QPushButton* b : {Win->cmdCreateMesh, Win->cmdDeleteMesh, Win->cmdCreateJoints, Win->cmdDeleteJoints,
                           Win->cmdCreateElements})
        QTest::mouseClick(b, Qt::LeftButton);
}
