// The cross-section gestures on a real drawing window: the assign tool by
// key and button, the delete button and Del, "Create Elements" of the
// "Cross Section" tab, and the flips rebuilding circles.
#include "CrossSectionDocs.h"
#include "model/OutputMode.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

using namespace testsupport;
using namespace xstest;
using platform::MsgResult;

namespace {

// Every test runs on a mesh window whose document has its symmetry axis at x = 100, taken from the
// X of the vertex passed to CopySymmetry.
class CrossSectionGestures : public MeshWindowTest {
protected:
    void SetUp() override
    {
        MeshWindowTest::SetUp();
        Vertex axis;
        axis.X = 100;
        Doc()->CopySymmetry(axis);
    }
    // Triggers the menu action with that object name and fails the test at once if there is none.
    void Menu(frmPattern* w, const char* name)
    {
        QAction* item = modGlobal::FindMenuItem(w, name);
        ASSERT_TRUE(item) << name;
        item->trigger();
    }
    // Outline 1 right of the axis, shape 2 a square.
    void OutlineAndSquare()
    {
        Doc()->AddSegment(MakeSegment({{150, 50}, {170, 80}}));
        Doc()->AddSegment(MakeSegment({{300, 300}, {340, 300}, {340, 340}, {300, 340}}));
    }
    // True once the click sequence has ended and the select tool is back.
    static bool SelectMode() { return modUI::MouseSelectToolActive && !modUI::CrossSectionAssignToolActive; }
};

}  // namespace

TEST_F(CrossSectionGestures, KeyXThenShapeThenOutlineAssigns)
{
    OutlineAndSquare();
    // X arms the assign tool and checks its button.
    QTest::keyClick(W, Qt::Key_X);
    ASSERT_TRUE(modUI::CrossSectionAssignToolActive);
    EXPECT_TRUE(Win->cmdAssignCrossSection->isChecked());
    // A click that hits no point leaves the sequence at its first step.
    Click(Qt::LeftButton, 320, 200);  // over nothing
    EXPECT_EQ(modUI::ToolClickStep, 0);
    // The square's corner picks the shape; nothing is recorded until the outline point is clicked.
    Click(Qt::LeftButton, 340, 300);
    EXPECT_EQ(modUI::ToolClickStep, 1);
    EXPECT_TRUE(Steps().filter(QStringLiteral("Assign")).isEmpty());
    // The outline point completes the assignment, records one history step and returns to the
    // select tool.
    Click(Qt::LeftButton, 170, 80);
    EXPECT_TRUE(SelectMode());
    EXPECT_FALSE(Win->cmdAssignCrossSection->isChecked());
    EXPECT_EQ(modUI::ToolClickStep, 0);
    EXPECT_EQ(Steps().last(), "Assign Cross Section/CrossSectionSegment");
    const Segment o = Doc()->GetSegment(1);
    ASSERT_EQ(o.CrossSectionCount, 2);
    // Entry 2 belongs to the clicked outline point (170, 80) and holds the square's four points.
    ASSERT_EQ(o.CrossSectionsTop.at(2).PointCount, 4);
    // Right of the axis the shape is turned half round: its first point
    // ends lower right of the centre (320, 320), scaled by -70 / 20.
    ExpectNear({PointsOf(o.CrossSectionsTop.at(2)).front()}, {{390, 390}}, 1e-9);
}

TEST_F(CrossSectionGestures, TheButtonArmsAndAnotherPointCountIsRefused)
{
    OutlineAndSquare();
    // Segment 3 is a triangle, three points against the four of the square already assigned.
    Doc()->AddSegment(MakeSegment({{300, 400}, {340, 400}, {320, 430}}));
    Doc()->CrossSectionAssign(1, 2);
    // Recorded first so that the later check can show the refused click adds no step.
    W->AddHistoryStep(QStringLiteral("Assign Cross Section"), QStringLiteral("CrossSectionSegment"));
    const auto before = Doc()->Clone();
    const QStringList steps = Steps();

    QTest::mouseClick(Win->cmdAssignCrossSection, Qt::LeftButton);
    ASSERT_TRUE(modUI::CrossSectionAssignToolActive);
    Click(Qt::LeftButton, 300, 400);
    {
        ScriptedMessages messages{
            {"Invalid Cross Section: Please Provide a Cross Section with 4  Points", MsgResult::OK}};
        // The outline click finds the point count differing from the assigned four, shows the
        // warning, and changes neither list.
        Click(Qt::LeftButton, 150, 50);
        ASSERT_EQ(messages.Shown().size(), 1);
        EXPECT_EQ(messages.Shown()[0].Icon, platform::MsgIcon::Exclamation);
    }
    EXPECT_TRUE(SelectMode());
    EXPECT_EQ(Steps(), steps);
    const Segment o = Doc()->GetSegment(1);
    EXPECT_EQ(o.CrossSections, before->GetSegment(1).CrossSections);
    EXPECT_EQ(o.CrossSectionsTop, before->GetSegment(1).CrossSectionsTop);

    // The same point count is taken.
    QTest::mouseClick(Win->cmdAssignCrossSection, Qt::LeftButton);
    // The square has four points again, so this assignment goes through and is recorded.
    Click(Qt::LeftButton, 300, 300);
    Click(Qt::LeftButton, 150, 50);
    EXPECT_EQ(Steps().last(), "Assign Cross Section/CrossSectionSegment");
}

TEST_F(CrossSectionGestures, TheDeleteButtonAndDel)
{
    OutlineAndSquare();
    Doc()->AddSegment(MakeSegment({{60, 200}, {70, 250}}));
    Doc()->CrossSectionAssign(1, 2);
    Doc()->CrossSectionAssign(3, 2);
    // Index 1 is the Cross Section tab, which holds the delete button.
    Win->TabStripElements->setCurrentIndex(1);
    {
        // Answering No to the question leaves every cross section and adds no history step.
        ScriptedMessages messages{{"Do you really want to remove Cross Sections?", MsgResult::No}};
        QTest::mouseClick(Win->cmdDeleteCrossSections, Qt::LeftButton);
    }
    EXPECT_EQ(Doc()->GetSegment(1).CrossSectionCount, 2);
    EXPECT_TRUE(Steps().filter(QStringLiteral("Delete")).isEmpty());

    // Del takes every cross section of a segment with a selected
    // cross-section point, and leaves the other segment's.
    Segment three = Doc()->GetSegment(3);
    // Marks a point of segment 3's second circle, which makes Del take that segment's cross
    // sections.
    three.CrossSections[2].Points[1].Selected = true;
    Doc()->ReplaceSegment(3, three);
    QTest::keyClick(W, Qt::Key_Delete);
    EXPECT_EQ(Steps().last(), "Delete Objects/RecycleBin");
    EXPECT_EQ(Doc()->GetSegment(3).CrossSectionTopCount, 0);
    EXPECT_EQ(Doc()->GetSegment(1).CrossSectionTopCount, 2);
    // Only the cross sections go; the three segments remain.
    ASSERT_EQ(Doc()->SegmentCount, 3);

    {
        // Yes removes every segment's cross sections under one "Delete Cross Section" step.
        ScriptedMessages messages{{"Do you really want to remove Cross Sections?", MsgResult::Yes}};
        QTest::mouseClick(Win->cmdDeleteCrossSections, Qt::LeftButton);
    }
    EXPECT_EQ(Steps().last(), "Delete Cross Section/RecycleBin");
    EXPECT_EQ(Doc()->GetSegment(1).CrossSectionCount, 0);
    EXPECT_EQ(Doc()->GetSegment(1).CrossSectionTopCount, 0);
    EXPECT_FALSE(Doc()->CrossSectionExists());
}

// The build keeps the window busy, opens the element window and records a
// step that undo takes back.
TEST_F(CrossSectionGestures, CreateElementsOpensTheLayoutAndCanBeUndone)
{
    Doc()->AddSegment(MakeSegment({{0, 50}, {50, 100}}));
    Doc()->AddSegment(MakeSegment({{400, 290}, {440, 320}, {400, 350}, {360, 320}, {400, 290}}));
    Doc()->CrossSectionAssign(1, 2);
    Element old;
    old.Name = QStringLiteral("old");
    // Slot 0 of the element list is an empty placeholder, and "old" sits at 1; the count is set by
    // hand to match.
    Doc()->CopyElements({Element{}, old});
    Doc()->ElementCount = 1;
    // Cleared so the changed flag checked after the build can only come from the build.
    W->SetChanged(false);
    // A baseline step, so that undo has a state with the single old element to return to.
    W->AddHistoryStep(QStringLiteral("Create Elements"), QStringLiteral("Mesh"));
    const Element before = Doc()->GetElement(1);
    const int windows = int(Windows().size());

    Win->TabStripElements->setCurrentIndex(1);
    Win->txtElemensFromCrossSectionSubdivision->setText(QStringLiteral("3"));
    bool busy = false;
    // The zero timer fires while the click is still being handled and records whether the window
    // is busy during the build.
    QTimer::singleShot(0, W, [&] { busy = W->IsBusy(); });
    QTest::mouseClick(Win->cmdCrossSectionCreateElements, Qt::LeftButton);
    EXPECT_TRUE(busy);
    EXPECT_FALSE(W->IsBusy());
    EXPECT_EQ(int(Windows().size()), windows + 1);
    ASSERT_TRUE(Active());
    EXPECT_EQ(Active()->getOutputMode(), OutputMode::Element);
    // The diamond on a two-point outline with three subdivisions makes four elements, as in the
    // element tests.
    EXPECT_EQ(Active()->GetMeshEngine()->ElementCount, 4);
    EXPECT_EQ(Doc()->ElementCount, 4);
    EXPECT_EQ(Steps().last(), "Create Elements/Mesh");
    EXPECT_TRUE(W->getChanged());

    // Undo brings back the single old element unchanged.
    Menu(W, "mnuEditUndo");
    ASSERT_EQ(Doc()->ElementCount, 1);
    EXPECT_EQ(Doc()->GetElement(1), before);
}

// With no document window open, the cross-section "Create Elements" still
// shows its messages and "Assign Cross Section" still switches the mode.
TEST_F(CrossSectionGestures, WithoutADocumentWindowTheCrossSectionButtonsStillAct)
{
    W->SetChanged(false);
    W->close();
    // Lets the close finish before checking that no document window is active.
    Flush();
    ASSERT_FALSE(frmPattern::ActiveDocumentWindow());
    Win->TabStripElements->setCurrentIndex(1);
    // A subdivision count of 1 fails the number check; 3 passes it and then finds no cross-section
    // object.
    const struct {
        const char* Subdivisions;
        const char* Message;
    } cases[] = {
        {"1", "Elements from Cross Section Object: Please define Subdivisions as a numeric value > 1."},
        {"3", "Elements from Cross Section Object: You must create your Object using Cross Sections first."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Subdivisions);
        Win->txtElemensFromCrossSectionSubdivision->setText(QString::fromLatin1(c.Subdivisions));
        ScriptedMessages messages{{QString::fromLatin1(c.Message), MsgResult::OK}};
        QTest::mouseClick(Win->cmdCrossSectionCreateElements, Qt::LeftButton);
        ASSERT_EQ(messages.Shown().size(), 1);
        EXPECT_EQ(messages.Shown()[0].Icon, platform::MsgIcon::Exclamation);
    }
    ASSERT_FALSE(modUI::CrossSectionAssignToolActive);
    // With no document window the button still toggles the tool, on and then off again.
    QTest::mouseClick(Win->cmdAssignCrossSection, Qt::LeftButton);
    EXPECT_TRUE(modUI::CrossSectionAssignToolActive);
    EXPECT_TRUE(Win->cmdAssignCrossSection->isChecked());
    QTest::mouseClick(Win->cmdAssignCrossSection, Qt::LeftButton);
    EXPECT_FALSE(modUI::CrossSectionAssignToolActive);
    EXPECT_FALSE(Win->cmdAssignCrossSection->isChecked());
}

// H and V mirror the selected outline points and give them new circles
// with the mesh window's counts.
TEST_F(CrossSectionGestures, FlipKeysRebuildCircles)
{
    Doc()->AddSegment(MakeSegment({{40, 50}, {60, 80}}));
    SelectPoint(*Doc(), 1, 1);
    SelectPoint(*Doc(), 1, 2);
    // Both outline points get 8 × 4 = 32-step circles first.
    Doc()->BuildCrossSection(8, 3);
    // The window's counts of 1 slice and 3 subdivisions rebuild each circle with five points.
    Win->txtConvertSliceCount->setText(QStringLiteral("1"));
    Win->txtSubdivisionX->setText(QStringLiteral("3"));
    const struct {
        Qt::Key key;
        const char* step;
        Points outline;
    } table[] = {
        {Qt::Key_V, "Flip Objects Vertically/FlipVertical", {{60, 50}, {40, 80}}},
        {Qt::Key_H, "Flip Objects Horizontally/FlipHorizontal", {{60, 80}, {40, 50}}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.step);
        QTest::keyClick(W, row.key);
        EXPECT_EQ(Steps().last(), row.step);
        const Segment s = Doc()->GetSegment(1);
        for (int j = 1; j <= 2; ++j) {
            const auto [x, y] = row.outline[std::size_t(j - 1)];
            EXPECT_EQ(s.Points.at(j).X, x);
            EXPECT_EQ(s.Points.at(j).Y, y);
            const CrossSection& c = s.CrossSections.at(j);
            ASSERT_EQ(c.PointCount, 5);
            // As in the circle tests, point 2 of each new circle lies on its outline point.
            EXPECT_NEAR(c.Points.at(2).X, x, 1e-9);
            EXPECT_NEAR(c.Points.at(2).Y, y, 1e-9);
        }
    }
}
