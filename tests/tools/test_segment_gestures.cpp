// Drawing and editing segments on the real window: keys, canvas gestures,
// menu items and toolbar buttons, each with its history step.
#include "SampleDocument.h"
#include "commands/CommandsFixture.h"
#include "model/clsMesh.h"
#include "platform/Clock.h"
#include "shell/frmmain.h"

using namespace testsupport;

// A command-test fixture that adds shortcuts for the mesh engine, a left-button drag and single
// key presses on W.
class SegmentGestures : public CommandTest {
protected:
    std::shared_ptr<clsMesh> Doc() const { return W->GetMeshEngine(); }
    void Drag(std::initializer_list<QPoint> path)
    {
        // The path must not be empty, since its first point is read without a check.
        const QPoint first = *path.begin();
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, first.x(), first.y());
        QPoint last = first;
        for (const QPoint& p : path) {
            // A move event carries no button of its own; Qt::LeftButton is passed as the held
            // buttons, so the drag counts as pressed. The first point is visited again as a move
            // right after the press.
            Mouse(QEvent::MouseMove, Qt::NoButton, p.x(), p.y(), {}, Qt::LeftButton);
            last = p;
        }
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, last.x(), last.y());
    }
    // The tests below use these key presses as tool shortcuts on the document window.
    void Key(Qt::Key key) { QTest::keyClick(W, key); }
};

TEST_F(SegmentGestures, PolygonClicksMakeOneSegmentWithAStepPerVertex)
{
    Key(Qt::Key_P);
    Click(Qt::LeftButton, 20, 20);
    Click(Qt::LeftButton, 80, 20);
    Click(Qt::LeftButton, 80, 60);
    // The right click ends the polygon without adding a point, leaving 3 points and one step per
    // vertex.
    Click(Qt::RightButton, 80, 60);
    ASSERT_EQ(Doc()->SegmentCount, 1);
    EXPECT_EQ(Doc()->SegmentGetPointCount(1), 3);
    EXPECT_EQ(Steps(), QStringList(3, "Polygon Segment Paint/SegmentPolygon"));
    // Once the polygon has ended, the next left click starts a second segment instead of extending
    // the first.
    Click(Qt::LeftButton, 100, 100);  // after the right click: a new polygon
    EXPECT_EQ(Doc()->SegmentCount, 2);
}

TEST_F(SegmentGestures, LineAndCircleTakeTwoClicks)
{
    Key(Qt::Key_L);
    Click(Qt::LeftButton, 10, 10);
    // The first click only fixes the start, and nothing is created until the second click.
    EXPECT_EQ(Doc()->SegmentCount, 0);
    Click(Qt::LeftButton, 90, 10);
    ASSERT_EQ(Doc()->SegmentCount, 1);
    // The line from (10, 10) to (90, 10) holds 9 points, and Points is 1-based, so at(9) is the
    // last point, which sits at the second click's X of 90.
    EXPECT_EQ(Doc()->SegmentGetPointCount(1), 9);
    EXPECT_EQ(Doc()->GetSegment(1).Points.at(9).X, 90);

    Key(Qt::Key_C);
    Click(Qt::LeftButton, 100, 100);
    Click(Qt::LeftButton, 100, 120);
    ASSERT_EQ(Doc()->SegmentCount, 2);
    // The ring centred on the first click (100, 100) ends at the second click, 20 below it, so its
    // 33rd and last point has Y 120.
    EXPECT_EQ(Doc()->SegmentGetPointCount(2), 33);
    EXPECT_NEAR(Doc()->GetSegment(2).Points.at(33).Y, 120, 1e-9);
    EXPECT_EQ(Steps(), (QStringList{"Create Line/SegmentLine", "Create NGon or Circle/SegmentCircle"}));
}

TEST_F(SegmentGestures, FreehandPaintFollowsTheDrag)
{
    Key(Qt::Key_F);
    Drag({{10, 10}, {12, 10}, {60, 10}, {110, 10}, {160, 10}});
    ASSERT_EQ(Doc()->SegmentCount, 1);
    EXPECT_EQ(Doc()->SegmentGetPointCount(1), 4);  // the 2-pixel move adds none
    EXPECT_EQ(Steps(), QStringList{"Freehand Segment Paint/SegmentPaint"});
    // Each drag starts a new segment.
    Drag({{10, 100}, {60, 100}});
    EXPECT_EQ(Doc()->SegmentCount, 2);
}

TEST_F(SegmentGestures, WeldClicksJoinTheFirstSegmentIntoTheSecond)
{
    Doc()->AddSegment(MakeSegment("src", {V(20, 20), V(30, 20), V(30, 30)}));
    Doc()->AddSegment(MakeSegment("tgt", {V(100, 100), V(200, 100), V(300, 100)}));
    Key(Qt::Key_W);
    float x = 20;
    float y = 20;
    // The snap confirms that (20, 20) hits a segment point, so the first weld click picks segment
    // src.
    ASSERT_TRUE(W->SnapMouse(x, y, frmPattern::SnapSegmentPoint, true, true));
    Click(Qt::LeftButton, 20, 20);
    // After the source is picked, the tool waits at step 1 for the target click.
    EXPECT_EQ(modUI::ToolClickStep, 1);
    Click(Qt::LeftButton, 200, 100);
    ASSERT_EQ(Doc()->SegmentCount, 1);
    EXPECT_EQ(Doc()->GetSegment(1).Name, "tgt");
    // The source offsets (0,0), (10,0) and (10,10) are placed at the clicked target point (200,
    // 100). The target point after it shifts by the source's end offset, so 300 becomes 310, and
    // the segment ends with 5 points named tgt.
    EXPECT_EQ(Doc()->SegmentGetPointCount(1), 5);
    EXPECT_EQ(Doc()->GetSegment(1).Points.at(5).X, 310);
    EXPECT_TRUE(Steps().contains("Weld Objects/SegmentWeld"));
}

TEST_F(SegmentGestures, TheWeldCommandWeldsTheToolsTwoSegments)
{
    Doc()->AddSegment(MakeSegment("src", {V(20, 20), V(30, 20), V(30, 30)}));
    // WeldObject uses the tool's segment indices directly, so the splice point is marked here by
    // the selected middle vertex.
    Doc()->AddSegment(MakeSegment("tgt", {V(100, 100), V(200, 100, true), V(300, 100)}));
    Key(Qt::Key_W);
    EXPECT_TRUE(modUI::SegmentWeldToolActive);
    W->Tool.WeldSourceSegment = 1;
    W->Tool.WeldTargetSegment = 2;
    W->WeldObject();
    ASSERT_EQ(Doc()->SegmentCount, 1);
    EXPECT_EQ(Doc()->SegmentGetPointCount(1), 5);
    EXPECT_EQ(Steps(), QStringList{"Weld Objects/SegmentWeld"});
}

TEST_F(SegmentGestures, SegmentOrderClicksReorderTheList)
{
    for (auto [name, x] : {std::pair{"A", 20}, std::pair{"B", 60}, std::pair{"C", 100}})
        Doc()->AddSegment(MakeSegment(QString::fromLatin1(name), {V(x, 20)}));
    Key(Qt::Key_G);
    // The first click picks C at X 100, and the second moves it to where A stands, giving CAB with
    // two steps.
    Click(Qt::LeftButton, 100, 20);
    Click(Qt::LeftButton, 20, 20);
    EXPECT_EQ(Doc()->GetSegment(1).Name + Doc()->GetSegment(2).Name + Doc()->GetSegment(3).Name, "CAB");
    EXPECT_EQ(Steps(), QStringList(2, "Set Segment Order/SegmentReorder"));
}

TEST_F(SegmentGestures, EditingKeysMenuItemsAndButtonsRecordTheirSteps)
{
    // Ten points at X 10 to 100, with points 4 to 7 (X 40 to 70) selected.
    Segment s = MakeSegment("s", {});
    for (int j = 1; j <= 10; ++j)
        s.Points.append(V(j * 10, 50, j >= 4 && j <= 7));
    s.PointCount = 10;
    Doc()->AddSegment(s);
    Key(Qt::Key_D);
    EXPECT_EQ(Doc()->SegmentCount, 2);
    Key(Qt::Key_O);
    // O reverses the piece that D divided off, so its first point now has X 70.
    EXPECT_EQ(Doc()->GetSegment(2).Points.at(1).X, 70);  // the divided-off piece, reversed
    modGlobal::FindMenuItem(W, "mnuToolsSmooth")->trigger();
    // Smoothing adds a midpoint between each pair, taking 4 points to 7; relaxing drops every
    // second point, taking 7 to 4.
    EXPECT_EQ(Doc()->SegmentGetPointCount(2), 7);
    modGlobal::FindMenuItem(W, "mnuToolsRelax")->trigger();
    EXPECT_EQ(Doc()->SegmentGetPointCount(2), 4);
    modGlobal::FindMenuItem(W, "mnuToolsDivide")->trigger();
    modGlobal::FindMenuItem(W, "mnuToolsReorderSegmentPoints")->trigger();
    EXPECT_EQ(Steps(), (QStringList{"Divide Objects/SegmentDivide", "Reorder Vertices/ReorderPoints",
                                    "Smooth Objects/Smooth", "Relax Objects/Relax",
                                    "Divide Objects/SegmentDivide", "Reorder Vertices/ReorderPoints"}));
    // The toolbar buttons run the same four commands and add four more steps, for 10 in all.
    for (const char* key : {"Smooth", "Relax", "SegmentDivide", "ReorderPoints"})
        Frame->ToolbarButton(QString::fromLatin1(key))->trigger();
    EXPECT_EQ(Steps().size(), 10);
    EXPECT_EQ(Steps().mid(6), (QStringList{"Smooth Objects/Smooth", "Relax Objects/Relax",
                                           "Divide Objects/SegmentDivide", "Reorder Vertices/ReorderPoints"}));
}

TEST_F(SegmentGestures, ToolItemsArmTheirTools)
{
    // Each menu item is paired with the global flag it must set when triggered.
    const std::vector<std::pair<const char*, bool*>> table = {
        {"mnuEditPaint", &modUI::SegmentPaintToolActive},   {"mnuEditPolygon", &modUI::SegmentPolygonToolActive},
        {"mnuEditLine", &modUI::SegmentLineToolActive},     {"mnuEditCircle", &modUI::SegmentCircleToolActive},
        {"mnuEditInfoText", &modUI::InfoTextToolActive},    {"mnuToolsWeld", &modUI::SegmentWeldToolActive},
        {"mnuToolsSelectSegmentOrder", &modUI::SegmentReorderToolActive},
    };
    for (const auto& [item, flag] : table) {
        modGlobal::FindMenuItem(W, QString::fromLatin1(item))->trigger();
        EXPECT_TRUE(*flag) << item;
    }
}
