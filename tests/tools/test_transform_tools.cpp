// The transformations driven on the real window: the move, rotate and scale
// tools, their keys, and the Transform and Tools menu items.
#include "SampleDocument.h"
#include "commands/CommandsFixture.h"
#include "shell/modGlobal.h"

using namespace testsupport;

namespace {

// The helpers drive the real window's document and send pointer events to it.
class TransformTools : public CommandTest {
protected:
    std::shared_ptr<clsMesh> Doc() const { return W->GetMeshEngine(); }
    // The user point count is set to the number of points given, and then the list built by Points
    // is copied in.
    void Users(std::initializer_list<Vertex> pts)
    {
        Doc()->UserPointCount = std::int32_t(pts.size());
        Doc()->CopyUserPoints(Points(pts));
    }
    Vertex User(int i) const { return Doc()->GetUserPoint(i); }
    // A move with no button held puts the pointer where the next press will land.
    void Hover(int x, int y) { Mouse(QEvent::MouseMove, Qt::NoButton, x, y); }
    void DragTo(int x, int y, Qt::KeyboardModifiers mods = {})
    {
        Mouse(QEvent::MouseMove, Qt::NoButton, x, y, mods, Qt::LeftButton);
    }
    // ASSERT_TRUE inside a void helper returns only from the helper. If the item is missing, the
    // trigger is skipped and the test carries on to report its own failures.
    void Menu(const char* name)
    {
        QAction* a = modGlobal::FindMenuItem(W, QString::fromLatin1(name));
        ASSERT_TRUE(a) << name;
        a->trigger();
    }
};

// Each coordinate is compared within 1e-6 and labelled "x" or "y", so a failure shows which axis
// is off.
void ExpectAt(const Vertex& p, double x, double y)
{
    EXPECT_NEAR(p.X, x, 1e-6) << "x";
    EXPECT_NEAR(p.Y, y, 1e-6) << "y";
}

}  // namespace

// One selected point goes onto the pointer and takes its selected cross
// section along by the same offset; the release records one step. The press
// is a Ctrl-click beside the point, which keeps the selection as it is (a
// plain press would clear it first, cross section and all).
TEST_F(TransformTools, MoveDragPutsOnePointOnThePointer)
{
    Segment s = MakeSegment({}, {V(300, 300)});
    CrossSection c;
    c.Points = Points({V(310, 300, true), V(320, 300, true)});
    c.PointCount = 2;
    // Slot 0 of the cross-section list is an empty placeholder, and slot 1 holds the two selected
    // points.
    s.CrossSections = {CrossSection{}, c};
    s.CrossSectionCount = 1;
    Doc()->AddSegment(s);
    Users({V(50, 50, true)});
    QTest::keyClick(W, Qt::Key_M);
    ASSERT_TRUE(modUI::PointMoveToolActive);
    Hover(60, 60);
    // The press lands at (60, 60), ten pixels from the point at (50, 50).
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 60, 60, Qt::ControlModifier);
    DragTo(420, 410);
    DragTo(430, 440);
    // The single point lands on the pointer. That is a jump of (430 − 50, 440 − 50) = (380, 390),
    // the same offset the cross-section point takes.
    ExpectAt(User(1), 430, 440);
    const Segment r = Doc()->GetSegment(1);
    ExpectAt(r.CrossSections.at(1).Points.at(1), 690, 690);  // moved by (380, 390), not onto the pointer
    // The outline point is not selected, so it stays where it is.
    ExpectAt(r.Points.at(1), 300, 300);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 430, 440);
    EXPECT_EQ(Steps(), QStringList{"Move Objects/PointMove"});
}

TEST_F(TransformTools, MoveDragMovesSeveralByThePointersTravel)
{
    Users({V(10, 10, true), V(20, 30, true), V(5, 5)});
    QTest::keyClick(W, Qt::Key_M);
    Hover(200, 200);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 200, 200);
    DragTo(210, 205);
    DragTo(230, 215);
    // The pointer travelled (30, 15) from the press: (10, 10) goes to (40, 25) and (20, 30) goes
    // to (50, 45). The unselected (5, 5) stays.
    ExpectAt(User(1), 40, 25);
    ExpectAt(User(2), 50, 45);
    ExpectAt(User(3), 5, 5);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 230, 215);
    EXPECT_EQ(Steps(), QStringList{"Move Objects/PointMove"});
    // A drag with nothing selected records nothing: only its press clears
    // the selection, with that step.
    Users({V(10, 10)});
    Hover(300, 300);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 300, 300);
    DragTo(340, 300);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 340, 300);
    // The empty drag adds only the deselect step from its press. The release records nothing.
    EXPECT_EQ(Steps(), (QStringList{"Move Objects/PointMove", "Deselect Objects/MouseSelect"}));
}

TEST_F(TransformTools, ArrowKeysMoveByZoomedPixels)
{
    Users({V(10, 10, true)});
    // The zoom factor is set directly, so the arrow steps below can be checked against 1.5.
    Doc()->ZoomFactor = 1.5;
    QTest::keyClick(W, Qt::Key_M);
    QTest::keyClick(W, Qt::Key_Right, Qt::ControlModifier);
    // At zoom 1.5, Ctrl+Right moves the point from x = 10 to x = 30.
    ExpectAt(User(1), 30, 10);
    QTest::keyClick(W, Qt::Key_Up);
    // A plain Up moves it by 1 / 1.5 ≈ 0.667 in document units, which is one screen pixel at this
    // zoom.
    ExpectAt(User(1), 30, 10 - 1 / 1.5);
    EXPECT_EQ(Steps(), (QStringList{"Move Objects/PointMove", "Move Objects/PointMove"}));
}

TEST_F(TransformTools, RotateDragTurnsAboutThePinnedPivot)
{
    Users({V(110, 100, true)});
    QTest::keyClick(W, Qt::Key_R);
    ASSERT_TRUE(modUI::PointRotateToolActive);
    // A right click pins the pivot at (100, 100), 10 units to the left of the point.
    Click(Qt::RightButton, 100, 100);
    ASSERT_TRUE(W->Tool.RotatePivotFixed);
    // Keypad - with Ctrl: 10 degrees back.
    QTest::keyClick(W, Qt::Key_Minus, Qt::KeypadModifier | Qt::ControlModifier);
    // −10 degrees, in radians.
    const double u = -10 * 3.14159265358979 / 180;
    ExpectAt(User(1), 100 + 10 * std::cos(u), 100 + 10 * std::sin(u));
    EXPECT_EQ(Steps(), QStringList{"Rotate Objects/PointRotate"});
    Hover(300, 300);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 300, 300);
    // A 15 px downward drag in five steps turns the point from −10 to −5 degrees: 1 degree for
    // every 3 px here.
    for (int k = 1; k <= 5; ++k)
        DragTo(300, 300 + 3 * k);
    const double t = -5 * 3.14159265358979 / 180;
    ExpectAt(User(1), 100 + 10 * std::cos(t), 100 + 10 * std::sin(t));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 300, 315);
    // The whole drag records just one step, on release.
    EXPECT_EQ(Steps().size(), 2);
    EXPECT_EQ(Steps().last(), QStringLiteral("Rotate Objects/PointRotate"));
}

TEST_F(TransformTools, DownTurnsNinetyWithoutTheMoveTool)
{
    Users({V(0, 0, true), V(10, 0, true)});
    // With no tool armed, Down turns the selection 90 degrees about its centre (5, 0). (0, 0) goes
    // to (5, −5) and (10, 0) goes to (5, 5).
    QTest::keyClick(W, Qt::Key_Down);
    ExpectAt(User(1), 5, -5);
    ExpectAt(User(2), 5, 5);
    Menu("mnuTransformRotate90");
    // The menu item turns the points again about the same centre, so (5, −5) goes to (10, 0).
    ExpectAt(User(1), 10, 0);
    EXPECT_EQ(Steps(), (QStringList{"Rotate Objects 90\u00B0/Rotate90CW", "Rotate Objects 90\u00B0/Rotate90CW"}));
}

TEST_F(TransformTools, ScaleToolKeysAndDrag)
{
    Users({V(0, 0, true), V(100, 50, true)});
    std::int32_t text = 0;
    double size = 10;
    Doc()->InfoTextSet(W->CanvasSurface(), text, 200, 200, QStringLiteral("Size"), QStringLiteral("Arial"), size,
                       false, 0, false);
    InfoText t = Doc()->InfoTextList().at(text);
    // The corner is selected on a local copy of the text, and the whole list is written back with
    // CopyInfoTexts.
    t.Points[1].Selected = true;
    QList<InfoText> texts = Doc()->InfoTextList();
    texts[text] = t;
    Doc()->CopyInfoTexts(texts);
    QTest::keyClick(W, Qt::Key_S);
    ASSERT_TRUE(modUI::PointScaleToolActive);
    QTest::keyClick(W, Qt::Key_Minus, Qt::KeypadModifier);  // "Absolute": 99 %
    // The scale is 99 % about the centre (50, 25): 0 goes to 50 − 49.5 = 0.5 and 0 goes to 25 −
    // 24.75 = 0.25. The text has a selected corner, so its size goes from 10 to 9.9.
    ExpectAt(User(1), 0.5, 0.25);
    ExpectAt(User(2), 99.5, 49.75);
    EXPECT_NEAR(Doc()->InfoTextList().at(text).FontSize, 9.9, 1e-9);
    EXPECT_EQ(Steps(), QStringList{"Scale Objects/PointScale"});
    Hover(300, 300);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 300, 300);
    DragTo(300, 290, Qt::ControlModifier);  // up: 10 % smaller on both axes
    // Distances are checked rather than positions, so the result does not depend on where the
    // drag's pivot lies.
    EXPECT_NEAR(User(2).X - User(1).X, 99 * 0.9, 1e-9);
    EXPECT_NEAR(User(2).Y - User(1).Y, 49.5 * 0.9, 1e-9);
    EXPECT_NEAR(Doc()->InfoTextList().at(text).FontSize, 9.9 * 0.9, 1e-9);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 300, 290);
    EXPECT_FALSE(W->Tool.ScaleDragging);
    EXPECT_EQ(Steps().last(), QStringLiteral("Scale Objects/PointScale"));
    // A change of tool frees the pivot.
    Click(Qt::RightButton, 5, 5);
    ASSERT_TRUE(W->Tool.ScalePivotFixed);
    QTest::keyClick(W, Qt::Key_R);
    EXPECT_FALSE(W->Tool.ScalePivotFixed);
}

TEST_F(TransformTools, FlipKeysCloneAndCondense)
{
    Doc()->AddSegment(MakeSegment({}, {V(0, 0, true), V(10, 20, true)}));
    QTest::keyClick(W, Qt::Key_H);
    // H mirrors the two points about their centre in Y here: (0, 0) becomes (0, 20).
    ExpectAt(Doc()->GetSegment(1).Points.at(1), 0, 20);
    QTest::keyClick(W, Qt::Key_V);
    // V then mirrors them in X: (0, 20) becomes (10, 20).
    ExpectAt(Doc()->GetSegment(1).Points.at(1), 10, 20);
    QTest::keyClick(W, Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(Doc()->SegmentCount, 2);
    // Ctrl+C adds a copy 30 units right and down: (10, 20) becomes (40, 50). Only the copy stays
    // selected.
    ExpectAt(Doc()->GetSegment(2).Points.at(1), 40, 50);
    Menu("mnuToolsCondensePoints");
    // The copy's selected points (40, 50) and (30, 30) both gather on their centre (35, 40).
    ExpectAt(Doc()->GetSegment(2).Points.at(1), 35, 40);
    ExpectAt(Doc()->GetSegment(2).Points.at(2), 35, 40);
    Menu("mnuTransformFlipHorizontal");
    Menu("mnuTransformFlipVertical");
    Menu("mnuToolsClone");
    EXPECT_EQ(Steps(), (QStringList{"Flip Objects Horizontally/FlipHorizontal", "Flip Objects Vertically/FlipVertical",
                                    "Clone Objects/Clone", "Condense Vertices/Redo",
                                    "Flip Objects Horizontally/FlipHorizontal", "Flip Objects Vertically/FlipVertical",
                                    "Clone Objects/Clone"}));
}

TEST_F(TransformTools, ToolbarButtonsRunTheCommands)
{
    Users({V(0, 0, true), V(10, 0, true)});
    Doc()->AddSegment(MakeSegment({}, {V(0, 0, true), V(10, 20, true)}));
    for (const char* key : {"FlipHorizontal", "FlipVertical", "Rotate90CW", "Clone"}) {
        QAction* button = Frame->ToolbarButton(QString::fromLatin1(key));
        ASSERT_TRUE(button) << key;
        button->trigger();
    }
    // The segment is flipped both ways to (10, 20) and (0, 0), then turned about (5, 10), which
    // maps (dx, dy) to (−dy, dx): (10, 20) becomes (−5, 15).
    ExpectAt(Doc()->GetSegment(1).Points.at(1), -5, 15);  // mirrored both ways, then turned
    // The user points are turned about their centre (5, 0): (0, 0) becomes (5, −5).
    ExpectAt(User(1), 5, -5);                              // turned, never mirrored
    EXPECT_EQ(Doc()->SegmentCount, 2);
    EXPECT_EQ(Steps(), (QStringList{"Flip Objects Horizontally/FlipHorizontal", "Flip Objects Vertically/FlipVertical",
                                    "Rotate Objects 90\u00B0/Rotate90CW", "Clone Objects/Clone"}));
}
