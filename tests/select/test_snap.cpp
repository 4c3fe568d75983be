// Snapping the pointer: the engine's throttle and order, and the snaps of
// the running program (canvas moves and drags of guides and the axis). The
// fixture is that of test_engine.cpp.
#include "SelectFixture.h"

#include "model/SettingsValues.h"
#include "model/clsSampler.h"
#include "platform/PictureBox.h"
#include "view/clsRuler.h"
#include "view/clsView.h"

using namespace testsupport;

namespace {

class Snap : public SelectTest {
protected:
    void SetUp() override
    {
        SelectTest::SetUp();
        modSettings::RulerMode = QStringLiteral("Pixels");
        ASSERT_TRUE(Open("selection.xml"));
    }
    struct Switches {
        bool Grid = true, Guide = true, Symmetry = true, Mesh = true, Segment = true, User = true, Element = true,
             Text = true;
    };
    // The engine's snap of (X, Y) with the switches given.
    bool SnapAt(float& X, float& Y, Switches& s, bool CheckNow, bool TestOnly)
    {
        return Engine().SnapMouseTo(W, W->GetPatternSampler(), W->getRuler().get(), X, Y, s.Grid, s.Guide,
                                    s.Symmetry, s.Mesh, s.Segment, s.User, s.Element, s.Text, CheckNow, TestOnly);
    }
    QPoint Global(int x, int y) const { return W->CanvasPicture()->mapToGlobal(QPoint(x, y)); }
    QString LastLog() const
    {
        const QString& t = Frame->MessagesText();
        return t.mid(t.lastIndexOf(QStringLiteral("\r\n")) + 2);
    }
};

}  // namespace

TEST_F(Snap, ASecondSnapWithin50MsIsSkippedUnlessCheckNow)
{
    Switches s;
    float x = 97, y = 152;
    EXPECT_TRUE(SnapAt(x, y, s, false, false));
    EXPECT_EQ(QPointF(x, y), QPointF(94, 150));  // user point 4
    EXPECT_EQ(Warps, QList<QPoint>{Global(94, 150)});

    struct Case {
        int After;
        bool CheckNow;
        bool Runs;
    };
    const Case cases[] = {{30, false, false}, {20, false, false}, {0, true, true}, {51, false, true},
                          {50, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.After << " ms, CheckNow " << c.CheckNow);
        Now += c.After;
        Switches t;
        x = 97;
        y = 152;
        EXPECT_EQ(SnapAt(x, y, t, c.CheckNow, false), c.Runs);
        EXPECT_EQ(x, c.Runs ? 94 : 97);
        EXPECT_EQ(t.User, true);  // skipped: as passed; run: it snapped
    }

    // TestOnly moves X, Y and tells, but leaves the pointer.
    const qsizetype warps = Warps.size();
    Now += 100;
    x = 97;
    y = 152;
    EXPECT_TRUE(SnapAt(x, y, s, false, true));
    EXPECT_EQ(QPointF(x, y), QPointF(94, 150));
    EXPECT_EQ(Warps.size(), warps);

    // Nothing near: false, every switch off, no move.
    x = 700;
    y = 50;
    Switches none;
    EXPECT_FALSE(SnapAt(x, y, none, true, false));
    EXPECT_FALSE(none.User || none.Segment || none.Guide || none.Grid || none.Symmetry || none.Text);
    EXPECT_EQ(Warps.size(), warps);
}

// Pointer 3 pixels right of user point 4 (94, 150), a vertical guide 2
// pixels right of the point: the point first, then the guide.
TEST_F(Snap, APointThenAGuide)
{
    ASSERT_EQ(modSettings::DisplaySnapRadius, 5);
    W->getRuler()->NewVGuide(W, 96, true);
    Switches s;
    float x = 97, y = 150;
    EXPECT_TRUE(SnapAt(x, y, s, true, false));
    EXPECT_EQ(QPointF(x, y), QPointF(96, 150));
    EXPECT_TRUE(s.User);
    EXPECT_TRUE(s.Guide);
    EXPECT_FALSE(s.Segment);
    EXPECT_EQ(Warps, QList<QPoint>{Global(96, 150)});
}

TEST_F(Snap, NoAxisSnapOnceTheAxisIsDeleted)
{
    Doc().SetSymmetry(W->CanvasSurface(), W, 600, 255, 1, true);
    W->RefreshWindow(true);
    Switches s;
    s = Switches{false, false, true, false, false, false, false, false};
    float x = 604, y = 50;
    EXPECT_TRUE(SnapAt(x, y, s, true, true));
    EXPECT_EQ(x, 600);
    {
        ScriptedMessages yes{{"delete Symmetry", platform::MsgResult::Yes}};
        W->DeleteSymmetry();
    }
    s = Switches{false, false, true, false, false, false, false, false};
    x = 604;
    EXPECT_FALSE(SnapAt(x, y, s, true, true));
    EXPECT_EQ(x, 604);
    EXPECT_FALSE(s.Symmetry);
}

// The running program: a canvas move reads the snapped position in the
// ruler readout and puts the pointer there.
TEST_F(Snap, CanvasMovesSnapToTheGridAndToGuides)
{
    MoveTo(52, 47);
    EXPECT_EQ(LastLog(), QStringLiteral("X:52 Pixel Y:47 Pixel"));
    modGlobal::FindMenuItem(W, QStringLiteral("mnuSnapToGrid"))->trigger();
    ASSERT_TRUE(W->GetView()->SnapToGrid());
    MoveTo(52, 47);
    EXPECT_EQ(LastLog(), QStringLiteral("X:50 Pixel Y:50 Pixel"));
    EXPECT_EQ(Warps.last(), Global(50, 50));
    modGlobal::FindMenuItem(W, QStringLiteral("mnuSnapToGrid"))->trigger();

    W->getRuler()->NewVGuide(W, 400, true);
    MoveTo(402, 330);
    EXPECT_EQ(LastLog(), QStringLiteral("X:400 Pixel Y:330 Pixel"));
    // Near a point: the point.
    MoveTo(197, 152);
    EXPECT_EQ(LastLog(), QStringLiteral("X:200 Pixel Y:150 Pixel"));
    // Snap To Guides off: the guide no longer pulls.
    modGlobal::FindMenuItem(W, QStringLiteral("mnuSnapToGuides"))->trigger();
    MoveTo(402, 330);
    EXPECT_EQ(LastLog(), QStringLiteral("X:402 Pixel Y:330 Pixel"));
}

// Dragging a guide or the axis over the canvas snaps the pointer to points;
// the window system's release then comes where the pointer was put.
TEST_F(Snap, GuideAndAxisDragsSnapToPoints)
{
    QWidget* canvas = W->CanvasPicture();
    const auto drag = [&](QWidget* from, QPoint a, QPoint over) {
        QTest::mousePress(from, Qt::LeftButton, {}, a);
        QTest::mouseMove(from, a + QPoint(2, 2));
        const qsizetype warps = Warps.size();
        QTest::mouseMove(canvas, over);
        ASSERT_GT(Warps.size(), warps);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, canvas->mapFromGlobal(Warps.last()));
        Flush();
    };
    drag(W->GetHRuler(), QPoint(100, 5), QPoint(203, 152));
    ASSERT_EQ(W->getRuler()->HGuideCount, 1);
    EXPECT_EQ(W->getRuler()->HGuides[1].Y, 150);

    Doc().SetSymmetry(W->CanvasSurface(), W, 600, 255, 1, true);
    W->RefreshWindow(true);
    Flush();
    drag(W->GetSymmetryLine(), QPoint(0, 300), QPoint(252, 122));
    EXPECT_EQ(Doc().GetSymmetry().X, 250);
}

// The boxes are chained: each kind is tested round where the kinds before
// left the pointer.
TEST_F(Snap, EachKindStartsWhereTheOneBeforeLeftThePointer)
{
    Switches s;
    float x = 103, y = 101;
    EXPECT_TRUE(SnapAt(x, y, s, true, true));
    EXPECT_EQ(QPointF(x, y), QPointF(105, 95));  // user point 1, then segment point (105, 95)
    EXPECT_TRUE(s.User);
    EXPECT_TRUE(s.Segment);
}

// A point drawn where the grid snap put the pointer lands on the crossing.
TEST_F(Snap, APointDrawnNearAGridCrossingLandsOnIt)
{
    modGlobal::FindMenuItem(W, QStringLiteral("mnuSnapToGrid"))->trigger();
    ASSERT_TRUE(W->GetView()->SnapToGrid());
    modUI::ToggleSegmentPolygon();
    const std::int32_t before = Doc().SegmentCount;
    MoveTo(52, 47);
    ASSERT_EQ(Warps.last(), Global(50, 50));
    // The window system's click comes where the pointer was put.
    const QPoint at = W->CanvasPicture()->mapFromGlobal(Warps.last());
    Now += 100;
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, at.x(), at.y());
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, at.x(), at.y());
    ASSERT_EQ(Doc().SegmentCount, before + 1);
    const Segment& s = Doc().SegmentList().at(Doc().SegmentCount);
    ASSERT_GE(s.PointCount, 1);
    EXPECT_EQ(s.Points.at(1).X, 50);
    EXPECT_EQ(s.Points.at(1).Y, 50);
    modUI::ToggleSegmentPolygon();
}
