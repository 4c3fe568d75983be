/*
 * Sends mouse events to the canvas and key presses to the window, then checks what the armed tool
 * does with them. It checks which fields of W->Tool change, which steps are recorded, and when the
 * caption and the file properties window refresh. modUI's toggles arm a tool for whichever window
 * gets the input, so each test toggles what it needs. KeyWindow is called directly where a key
 * code with a given modifier state is wanted.
 */
#include "CommandsFixture.h"
#include "SampleDocument.h"
#include "model/clsMesh.h"
#include "shell/frmProperties.h"
#include "shell/modView.h"

#include <QTreeWidget>

using namespace testsupport;
using platform::MsgResult;

class CanvasMouse : public CommandTest {};

// The caption shows the mark at once, also after a press that redraws nothing.
TEST_F(CanvasMouse, AnyPressMarksTheDocumentChangedInTheCaption)
{
    // Each button is pressed on a document freshly marked unchanged. The '*' must be in the
    // caption right after the press and must still be there after the release and a refresh.
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(int(button));
        W->SetChanged(false);
        // The refresh rebuilds the caption from the cleared mark, so the ASSERT below checks a
        // caption without '*'.
        W->RefreshWindow(true);
        ASSERT_FALSE(W->windowTitle().contains(QLatin1Char('*')));
        Mouse(QEvent::MouseButtonPress, button, 40, 40);
        EXPECT_TRUE(W->getChanged());
        // No RefreshWindow before this check: the press itself updates the caption.
        EXPECT_EQ(W->windowTitle(), QStringLiteral("Untitled* - Mesh & Segments @ 100%"));
        Mouse(QEvent::MouseButtonRelease, button, 40, 40);
        W->RefreshWindow(true);
        EXPECT_EQ(W->windowTitle(), QStringLiteral("Untitled* - Mesh & Segments @ 100%"));
    }
    // Nothing was armed: no step.
    EXPECT_TRUE(Steps().isEmpty());
}

// The line and circle tools each take a first click that only sets their started flag and
// ToolClickStep 1. A second click records the step and resets both. A third click starts again
// without recording.
TEST_F(CanvasMouse, TheLineAndCircleToolsTakeTwoClicksAndRecordOnce)
{
    // Each row pairs a toggle with a pointer to its started member of ToolState, read through
    // W->Tool.*started.
    const std::vector<std::tuple<void (*)(), bool ToolState::*, QString>> tools = {
        {&modUI::ToggleSegmentLine, &ToolState::LineStarted, "Create Line/SegmentLine"},
        {&modUI::ToggleSegmentCircle, &ToolState::CircleStarted, "Create NGon or Circle/SegmentCircle"},
    };
    for (const auto& [toggle, started, step] : tools) {
        SCOPED_TRACE(step.toStdString());
        // A fresh history for each row, so Steps() shows only this tool's step.
        W->getHistoryEngine()->Destroy();
        W->getHistoryEngine()->Add(W, QStringLiteral("New File"), QStringLiteral("New"));
        toggle();
        Click(Qt::LeftButton, 100, 120);
        EXPECT_TRUE(W->Tool.*started);
        EXPECT_EQ(modUI::ToolClickStep, 1);
        EXPECT_TRUE(Steps().isEmpty());
        Click(Qt::LeftButton, 300, 120);
        EXPECT_FALSE(W->Tool.*started);
        EXPECT_EQ(modUI::ToolClickStep, 0);
        EXPECT_EQ(Steps(), QStringList{step});
        // The next click starts anew.
        Click(Qt::LeftButton, 10, 10);
        EXPECT_EQ(Steps().size(), 1);
        // ResetTools clears the started flag left by the third click.
        modUI::ResetTools();
        EXPECT_FALSE(W->Tool.*started);
    }
    // Both start points still hold the third click's x, 10, after ResetTools: resetting clears the
    // flags but not the points.
    EXPECT_EQ(W->Tool.LineStartX, 10);
    EXPECT_EQ(W->Tool.CircleCenterX, 10);
}

// In an element window the same clicks set neither point and record nothing, yet the press still
// marks the document changed.
TEST_F(CanvasMouse, SymmetryAndSamplerPointToolsSetTheirPointOnlyInADrawingWindow)
{
    W->GetMeshEngine()->ZoomFactor = 2;
    modUI::ToggleSymmetry();
    Click(Qt::LeftButton, 200, 50);
    // At zoom 2 the click at x 200 puts the axis at 100: the click's position is divided by the
    // zoom.
    EXPECT_EQ(W->GetMeshEngine()->GetSymmetry().X, 100);
    modUI::ToggleUserPoint();
    Click(Qt::LeftButton, 60, 80);
    Click(Qt::LeftButton, 70, 80);
    EXPECT_EQ(W->GetMeshEngine()->UserPointCount, 2);
    EXPECT_EQ(Steps(), (QStringList{"Set Symmetry Axis/Symmetry", "Set Sampler Point/Sampler",
                                    "Set Sampler Point/Sampler"}));

    // The element window becomes W, and Watch gives it its own redraw counter, so Steps() and
    // RedrawCount() read the new window.
    auto* element = dynamic_cast<frmPattern*>(modGlobal::CreatePatternWindow(OutputMode::Element, false));
    ASSERT_TRUE(element);
    W = element;
    Watch(W);
    modUI::ToggleUserPoint();
    Click(Qt::LeftButton, 60, 80);
    modUI::ToggleSymmetry();
    Click(Qt::LeftButton, 60, 80);
    EXPECT_EQ(W->GetMeshEngine()->UserPointCount, 0);
    EXPECT_EQ(W->GetMeshEngine()->GetSymmetry().X, 0);
    EXPECT_TRUE(Steps().isEmpty());
    EXPECT_TRUE(W->getChanged());
}

// A right click fixes the pivot at the click, and a second right click frees it. A left press
// keeps a fixed pivot, but moves a free one to the press. The step is recorded once, at the
// release, however many moves the drag has.
TEST_F(CanvasMouse, RightClicksFixAndFreeThePivotsAndDragsRecordOnRelease)
{
    modUI::TogglePointRotate();
    Click(Qt::RightButton, 30, 40);
    EXPECT_TRUE(W->Tool.RotatePivotFixed);
    EXPECT_EQ(W->Tool.RotatePivotX, 30);
    EXPECT_EQ(W->Tool.RotatePivotY, 40);
    // A left press keeps a fixed pivot and starts the drag.
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 100, 100);
    EXPECT_TRUE(W->Tool.RotateDragging);
    EXPECT_EQ(W->Tool.RotatePivotX, 30);
    // The moves carry the held left button, as the moves of a drag do.
    Mouse(QEvent::MouseMove, Qt::NoButton, 100, 110, {}, Qt::LeftButton);
    Mouse(QEvent::MouseMove, Qt::NoButton, 100, 120, {}, Qt::LeftButton);
    EXPECT_EQ(W->Tool.LastMouseY, 120);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 100, 120);
    EXPECT_FALSE(W->Tool.RotateDragging);
    // Two moves, one step: the drag records only at its release.
    EXPECT_EQ(Steps(), QStringList{"Rotate Objects/PointRotate"});
    Click(Qt::RightButton, 5, 5);
    EXPECT_FALSE(W->Tool.RotatePivotFixed);
    // A free pivot follows the left press.
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 70, 80);
    EXPECT_EQ(W->Tool.RotatePivotX, 70);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 70, 80);

    modUI::TogglePointScale();
    EXPECT_FALSE(W->Tool.RotatePivotFixed);
    Click(Qt::RightButton, 11, 12);
    EXPECT_TRUE(W->Tool.ScalePivotFixed);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 100, 100);
    EXPECT_TRUE(W->Tool.ScaleDragging);
    EXPECT_EQ(W->Tool.ScalePivotX, 11);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 100, 100);
    EXPECT_EQ(Steps().last(), QStringLiteral("Scale Objects/PointScale"));
}

// The reorder tool records a step on every click, even on the empty document. The paint tool moves
// its last point on the press and on held moves, and records once at the release.
TEST_F(CanvasMouse, SegmentOrderRecordsEveryClickAndPaintRecordsOnRelease)
{
    modUI::ToggleSegmentReorder();
    Click(Qt::LeftButton, 10, 10);
    Click(Qt::LeftButton, 20, 10);
    EXPECT_EQ(Steps(), (QStringList{"Set Segment Order/SegmentReorder", "Set Segment Order/SegmentReorder"}));
    // Nothing under the pointer: the counter goes back to 0.
    EXPECT_EQ(modUI::ToolClickStep, 0);

    modUI::ToggleSegmentPaint();
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 100, 100);
    EXPECT_EQ(W->Tool.PaintLastX, 100);
    Mouse(QEvent::MouseMove, Qt::NoButton, 140, 100, {}, Qt::LeftButton);
    // The move is 40 pixels from the press, and the last point follows it.
    EXPECT_EQ(W->Tool.PaintLastX, 140);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 140, 100);
    EXPECT_EQ(Steps().last(), QStringLiteral("Freehand Segment Paint/SegmentPaint"));
}

TEST_F(CanvasMouse, ReleasingAButtonRefreshesTheFileProperties)
{
    auto* properties = qobject_cast<frmProperties*>(modView::GetToolWindow(modView::ToolWindow::FileProperties));
    ASSERT_TRUE(properties);
    // The segment is added straight to the mesh engine, so only the refresh that comes with the
    // click can bring SegmentCount 1 into the rows.
    W->GetMeshEngine()->AddSegment(MakeSegment(QStringLiteral("S"), {V(1, 1)}));
    Click(Qt::RightButton, 10, 10);
    EXPECT_TRUE(properties->Rows().contains(PropertyRow{QStringLiteral("SegmentCount"), QStringLiteral("1")}));
}

class Keys : public CommandTest {};

// Del is tried in the mesh window and in an element window whose Delete menu item is disabled.
// Both times exactly one delete step is recorded.
TEST_F(Keys, DelRecordsExactlyOneDeleteStepAlsoWhereTheMenuItemIsOff)
{
    QTest::keyClick(W, Qt::Key_Delete);
    EXPECT_EQ(Steps(), QStringList{"Delete Objects/RecycleBin"});
    // With Ctrl the menu's Del does not apply and the key runs nothing.
    W->KeyWindow(46, 2);
    EXPECT_EQ(Steps().size(), 1);

    // The element window replaces W without a call to Watch, and Steps() now reads its own
    // history.
    W = dynamic_cast<frmPattern*>(modGlobal::CreatePatternWindow(OutputMode::Element, false));
    ASSERT_TRUE(W);
    ASSERT_FALSE(modGlobal::FindMenuItem(W, QStringLiteral("mnuDelete"))->isEnabled());
    QTest::keyClick(W, Qt::Key_Delete);
    // The same single step, this time in the new window's history.
    EXPECT_EQ(Steps(), QStringList{"Delete Objects/RecycleBin"});
}

// Ctrl+C clones. Ctrl+S and Ctrl+O open the file dialog, which ScriptedFiles answers twice,
// logging whether each call was a save. Ctrl+N adds one window.
TEST_F(Keys, MenuShortcutsReachTheirCommands)
{
    QTest::keyClick(W, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Steps(), QStringList{"Clone Objects/Clone"});
    ScriptedFiles files{QString(), QString()};
    QTest::keyClick(W, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(files.Calls().size(), 1);
    EXPECT_TRUE(files.Calls()[0].Save);
    QTest::keyClick(W, Qt::Key_O, Qt::ControlModifier);
    Flush();
    ASSERT_EQ(files.Calls().size(), 2);
    EXPECT_FALSE(files.Calls()[1].Save);
    const int windows = int(Windows().size());
    // Sent to Active(), not W, since after the open another window may be active.
    QTest::keyClick(Active(), Qt::Key_N, Qt::ControlModifier);
    Flush();
    EXPECT_EQ(Windows().size(), windows + 1);
}

// Each letter must arm its flag with no modifier, with Shift and with Alt, and must not arm it
// with Ctrl alone. ResetTools before each press makes sure the key itself did the arming.
TEST_F(Keys, LettersArmTheirToolsWithoutCtrlOnly)
{
    using namespace modUI;
    const std::vector<std::pair<Qt::Key, bool*>> table = {
        {Qt::Key_M, &PointMoveToolActive},       {Qt::Key_R, &PointRotateToolActive},
        {Qt::Key_S, &PointScaleToolActive},      {Qt::Key_W, &SegmentWeldToolActive},
        {Qt::Key_C, &SegmentCircleToolActive},   {Qt::Key_Z, &ZoomSelectToolActive},
        {Qt::Key_F, &SegmentPaintToolActive},    {Qt::Key_P, &SegmentPolygonToolActive},
        {Qt::Key_L, &SegmentLineToolActive},     {Qt::Key_A, &SymmetryToolActive},
        {Qt::Key_G, &SegmentReorderToolActive},  {Qt::Key_T, &InfoTextToolActive},
        {Qt::Key_X, &CrossSectionAssignToolActive},
    };
    for (const auto& [key, flag] : table) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier),
                                                 Qt::KeyboardModifiers(Qt::AltModifier)}) {
            ResetTools();
            QTest::keyClick(W, key, mods);
            EXPECT_TRUE(*flag);
        }
        ResetTools();
        W->KeyWindow(std::int16_t(key), 2);  // Ctrl alone
        EXPECT_FALSE(*flag);
    }
    // Space and E toggle the select tool whatever is held.
    ResetTools();
    QTest::keyClick(W, Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_TRUE(MouseSelectToolActive);
    W->KeyWindow(69, 2);
    EXPECT_FALSE(MouseSelectToolActive);
    // Esc resets the tools; with Ctrl it leaves them armed.
    QTest::keyClick(W, Qt::Key_L);
    W->KeyWindow(27, 2);
    EXPECT_TRUE(SegmentLineToolActive);
    QTest::keyClick(W, Qt::Key_Escape);
    EXPECT_FALSE(SegmentLineToolActive);
    // N shows the navigator.
    QTest::keyClick(W, Qt::Key_N);
    EXPECT_TRUE(modView::NavigatorWindowVisible);
    // Toggled back so that the navigator ends hidden.
    modView::ToggleNavigatorWindow();
    // None of these keys records a step.
    EXPECT_TRUE(Steps().isEmpty());
}

TEST_F(Keys, CommandKeysRecordTheirSteps)
{
    QTest::keyClick(W, Qt::Key_D);
    QTest::keyClick(W, Qt::Key_H);
    QTest::keyClick(W, Qt::Key_V);
    QTest::keyClick(W, Qt::Key_O);
    QTest::keyClick(W, Qt::Key_Up);  // no move tool: nothing
    QTest::keyClick(W, Qt::Key_Down);
    W->KeyWindow(40, 2);  // Ctrl+Down without the move tool: nothing
    EXPECT_EQ(Steps(), (QStringList{"Divide Objects/SegmentDivide", "Flip Objects Horizontally/FlipHorizontal",
                                    "Flip Objects Vertically/FlipVertical", "Reorder Vertices/ReorderPoints",
                                    QStringLiteral("Rotate Objects 90\u00B0/Rotate90CW")}));
    // Destroy leaves no "New File" step, so the loop below reads the history from step 1.
    W->getHistoryEngine()->Destroy();

    QTest::keyClick(W, Qt::Key_M);
    // With the move tool armed, the arrows move objects with or without Ctrl. R switches to
    // rotate, and the keypad plus and minus rotate. S switches to scale, and keypad minus scales.
    QTest::keyClick(W, Qt::Key_Down);
    QTest::keyClick(W, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(W, Qt::Key_R);
    QTest::keyClick(W, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(W, Qt::Key_Minus, Qt::KeypadModifier | Qt::ControlModifier);
    QTest::keyClick(W, Qt::Key_Plus);  // not the keypad: nothing
    QTest::keyClick(W, Qt::Key_S);
    QTest::keyClick(W, Qt::Key_Minus, Qt::KeypadModifier);
    QStringList actions;
    for (int i = 1; i <= W->getHistoryEngine()->StepCount; ++i)
        actions << W->getHistoryEngine()->GetStep(i).Action;
    EXPECT_EQ(actions, (QStringList{"Move Objects", "Move Objects", "Rotate Objects", "Rotate Objects",
                                    "Scale Objects"}));
}

// Ctrl+Esc on a render window closes it and leaves the tools armed. W becomes active again, and
// the properties window then lists W's segment.
TEST_F(Keys, EscClosesARenderWindowAndTheKeyLeavesTheClosedWindowAlone)
{
    W->GetMeshEngine()->AddSegment(MakeSegment(QStringLiteral("S"), {V(1, 1)}));
    auto* render = dynamic_cast<frmPattern*>(modGlobal::CreatePatternWindow(OutputMode::Render, false));
    ASSERT_TRUE(render);
    QPointer<frmPattern> closing(render);
    modUI::ToggleSegmentLine();
    render->KeyWindow(27, 2);  // Ctrl+Esc: closes, tools stay armed
    Flush();
    // Either the window is already gone or it is hidden; both count as closed.
    EXPECT_TRUE(!closing || !closing->isVisible());
    EXPECT_TRUE(modUI::SegmentLineToolActive);
    EXPECT_EQ(Active(), W);
    // The list shows the window left, not the one the key closed.
    auto* properties = qobject_cast<frmProperties*>(modView::GetToolWindow(modView::ToolWindow::FileProperties));
    ASSERT_TRUE(properties);
    EXPECT_TRUE(properties->Rows().contains(PropertyRow{QStringLiteral("SegmentCount"), QStringLiteral("1")}));
}

TEST_F(Keys, AnyKeyRefreshesTheFileProperties)
{
    auto* properties = qobject_cast<frmProperties*>(modView::GetToolWindow(modView::ToolWindow::FileProperties));
    ASSERT_TRUE(properties);
    // Q runs no command, yet the properties window refreshes and shows the segment's two vertices.
    W->GetMeshEngine()->AddSegment(MakeSegment(QStringLiteral("S"), {V(1, 1), V(2, 2)}));
    QTest::keyClick(W, Qt::Key_Q);  // no command
    EXPECT_TRUE(properties->Rows().contains(PropertyRow{QStringLiteral("S1 Vertices"), QStringLiteral("2")}));
}

// The tool keys on the real window: M arms move and ticks "Move [M]", R
// switches to rotate, R again arms nothing, Esc resets every mode.
TEST_F(CommandTest, ToolKeysArmAndResetTheModes)
{
    // The menu action shows the armed state with its check mark, which stays in step with modUI's
    // flag.
    QAction* move = modGlobal::FindMenuItem(W, "mnuTransformMove");
    ASSERT_TRUE(move);
    EXPECT_EQ(move->text(), QStringLiteral("Move [M]"));
    QTest::keyClick(W, Qt::Key_M);
    EXPECT_TRUE(modUI::PointMoveToolActive);
    EXPECT_TRUE(move->isChecked());
    QTest::keyClick(W, Qt::Key_R);
    EXPECT_TRUE(modUI::PointRotateToolActive);
    EXPECT_FALSE(modUI::PointMoveToolActive);
    EXPECT_FALSE(move->isChecked());
    QTest::keyClick(W, Qt::Key_R);
    EXPECT_FALSE(modUI::PointRotateToolActive);
    QTest::keyClick(W, Qt::Key_M);
    ASSERT_TRUE(modUI::PointMoveToolActive);
    QTest::keyClick(W, Qt::Key_Escape);
    EXPECT_FALSE(modUI::PointMoveToolActive);
    EXPECT_FALSE(move->isChecked());
}
