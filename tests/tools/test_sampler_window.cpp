// The "Sampler" window on the real document window: its defaults, its tool
// buttons, the delete button, hiding, the redraws its settings cause, and
// the Sample button end to end.
#include "SamplerFixture.h"
#include "SliderSupport.h"
#include "shell/ColorBox.h"
#include "shell/ToolModes.h"
#include "shell/Toolbar.h"
#include "shell/modGlobal.h"
#include "shell/modView.h"
#include "tools/frmSampling.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

using namespace testsupport;

class SamplerWindow : public SamplerTest {
protected:
    void SetUp() override
    {
        SamplerTest::SetUp();
        // Ctrl+P on the document window shows the sampler; the first test checks that it is
        // visible and that its View menu item is ticked.
        QTest::keyClick(W, Qt::Key_P, Qt::ControlModifier);
        // The window is fetched through modView rather than built here. The cast yields null if
        // that tool window is not a frmSampling, and the ASSERT then stops the test.
        S = qobject_cast<frmSampling*>(modView::GetToolWindow(modView::ToolWindow::Sampler));
        ASSERT_TRUE(S);
    }
    // A line across the picture from one user point to the other, and a
    // radius that traces it.
    void LineBetweenUserPoints()
    {
        Picture();
        HLine(0, 99, 50);
        SetPicture();
        // Both user points lie at Y 50, so Sample has the drawn line to trace from one point to
        // the other.
        AddUserPoint(10, 50);
        AddUserPoint(90, 50);
        // A radius of 5 replaces the default of 30 checked in the first test.
        S->txtSampleRadius->setText(QStringLiteral("5"));
    }
    // Reads the check mark on the View menu's Sampler item, which the tests expect to follow the
    // window's visibility each time it is shown or hidden.
    bool Ticked() const { return modGlobal::FindMenuItem(W, QStringLiteral("mnuViewSampler"))->isChecked(); }

    // A QPointer turns null if the window is destroyed, so the test of the close box can tell
    // hiding from deleting.
    QPointer<frmSampling> S;
};

TEST_F(SamplerWindow, CtrlPShowsItWithItsDefaultsAndTheToolbarHidesIt)
{
    EXPECT_TRUE(S->isVisible());
    EXPECT_TRUE(Ticked());
    EXPECT_EQ(S->windowTitle(), QStringLiteral("Sampler"));
    EXPECT_EQ(S->txtSampleRadius->text(), QStringLiteral("30"));
    EXPECT_EQ(S->txtSampleAngle->text(), QStringLiteral("1"));
    // The start angle defaults to -90 inside a slider range of -180 to 180.
    EXPECT_EQ(S->SliderStartAngle->value(), -90);
    EXPECT_EQ(S->SliderStartAngle->minimum(), -180);
    EXPECT_EQ(S->SliderStartAngle->maximum(), 180);
    EXPECT_TRUE(S->optCCW->isChecked());
    EXPECT_FALSE(S->optCW->isChecked());
    EXPECT_EQ(S->picSampleColor->Color(), 0xFFFFFF);
    EXPECT_EQ(S->SliderColorTolerance->value(), 50);
    EXPECT_EQ(S->SliderColorTolerance->maximum(), 255);
    // Vertical alignment flags are masked off, so only the horizontal alignment is compared.
    EXPECT_EQ(S->txtSampleRadius->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_FALSE(S->cmdDeleteUserPoints->accessibleName().isEmpty());
    EXPECT_FALSE(S->cmdGetColor->accessibleName().isEmpty());

    // The Sampler toolbar button toggles the window; since Ctrl+P has just shown it, this trigger
    // hides it and clears the menu tick.
    modUI::ToolbarButton(QStringLiteral("Sampler"))->trigger();
    EXPECT_FALSE(S->isVisible());
    EXPECT_FALSE(Ticked());
}

TEST_F(SamplerWindow, EscAndTheCloseBoxHideIt)
{
    // Escape typed into a child edit box hides the whole window, not just the box.
    QTest::keyClick(S->txtSampleAngle, Qt::Key_Escape);
    EXPECT_FALSE(S->isVisible());
    EXPECT_FALSE(Ticked());
    // The window is shown again before the close box is tried.
    QTest::keyClick(W, Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(S->isVisible());
    S->close();
    // S is still non-null after close(), so closing only hides the window.
    EXPECT_TRUE(S);
    EXPECT_FALSE(S->isVisible());
    EXPECT_FALSE(Ticked());
}

TEST_F(SamplerWindow, DefinePointsAndTheColourPickSwitchTools)
{
    // cmdPoints arms the user-point tool. Each canvas click then adds one user point and one "Set
    // Sampler Point/Sampler" step.
    QTest::mouseClick(S->cmdPoints, Qt::LeftButton);
    EXPECT_TRUE(modUI::UserPointToolActive);
    EXPECT_TRUE(S->cmdPoints->isChecked());
    Click(Qt::LeftButton, 20, 30);
    Click(Qt::LeftButton, 60, 40);
    EXPECT_EQ(Doc()->UserPointCount, 2);
    EXPECT_EQ(Steps(), QStringList({QStringLiteral("Set Sampler Point/Sampler"),
                                    QStringLiteral("Set Sampler Point/Sampler")}));

    // Arming the colour pick disarms the user-point tool and unchecks its button, because the two
    // tools exclude each other.
    QTest::mouseClick(S->cmdGetColor, Qt::LeftButton);
    EXPECT_TRUE(modUI::ColorPickToolActive);
    EXPECT_FALSE(modUI::UserPointToolActive);
    EXPECT_FALSE(S->cmdPoints->isChecked());
    // A press on a blue pixel turns the colour box blue; no step.
    W->CanvasSurface().ForeColor = 0xFF0000;
    // A filled rectangle from (25, 15) to (35, 25) in 0xFF0000, so the click at (30, 20) lands
    // inside it and the colour box takes that same value.
    W->CanvasSurface().Rect(25, 15, 35, 25, true);
    Click(Qt::LeftButton, 30, 20);
    EXPECT_EQ(S->picSampleColor->Color(), 0xFF0000);
    // The count is still 2 from the user points, because picking a colour records no history step.
    EXPECT_EQ(Steps().size(), 2);

    QTest::mouseClick(S->cmdPoints, Qt::LeftButton);
    EXPECT_TRUE(modUI::UserPointToolActive);
    EXPECT_FALSE(modUI::ColorPickToolActive);
    EXPECT_FALSE(S->cmdGetColor->isChecked());
    // A second click on an already checked cmdPoints turns the tool off again.
    QTest::mouseClick(S->cmdPoints, Qt::LeftButton);
    EXPECT_FALSE(modUI::UserPointToolActive);
    EXPECT_FALSE(S->cmdPoints->isChecked());
}

TEST_F(SamplerWindow, TheDeleteButtonAsksFirst)
{
    AddUserPoint(10, 10);
    AddUserPoint(20, 20);
    {
        // Each ScriptedMessages lives in its own block, so its scripted answer applies only to the
        // click made inside that block.
        ScriptedMessages answers({{QStringLiteral("Do you really want to delete Sampler Points?"),
                                   platform::MsgResult::No}});
        QTest::mouseClick(S->cmdDeleteUserPoints, Qt::LeftButton);
    }
    // Answering No leaves both points and records no step.
    EXPECT_EQ(Doc()->UserPointCount, 2);
    EXPECT_TRUE(Steps().isEmpty());
    {
        ScriptedMessages answers({{QStringLiteral("Do you really want to delete Sampler Points?"),
                                   platform::MsgResult::Yes}});
        QTest::mouseClick(S->cmdDeleteUserPoints, Qt::LeftButton);
    }
    EXPECT_EQ(Doc()->UserPointCount, 0);
    // Answering Yes removes every user point with a single step filed under RecycleBin.
    EXPECT_EQ(Steps(), QStringList({QStringLiteral("Delete Sampler Points/RecycleBin")}));
}

TEST_F(SamplerWindow, TheRadiusBoxAndTheStartAngleSliderRedraw)
{
    int before = RedrawCount();
    S->txtSampleRadius->selectAll();
    // Typing "12" over the selection changes the text twice, first to "1" and then to "12", and
    // each change redraws once, which gives before + 2.
    QTest::keyClicks(S->txtSampleRadius, QStringLiteral("12"));
    EXPECT_EQ(RedrawCount(), before + 2);
    EXPECT_EQ(S->txtSampleRadius->text(), QStringLiteral("12"));

    before = RedrawCount();
    S->SliderStartAngle->setFocus();
    // The arrow key moves the angle from -90 to -89 without a redraw.
    QTest::keyClick(S->SliderStartAngle, Qt::Key_Right);
    EXPECT_EQ(S->SliderStartAngle->value(), -89);
    EXPECT_EQ(RedrawCount(), before);
    const QPoint handle = SliderHandleCentre(S->SliderStartAngle);
    QTest::mousePress(S->SliderStartAngle, Qt::LeftButton, {}, handle);
    QTest::mouseRelease(S->SliderStartAngle, Qt::LeftButton, {}, handle);
    // A press and release on the handle, with no movement in between, redraws exactly once.
    EXPECT_EQ(RedrawCount(), before + 1);
}

TEST_F(SamplerWindow, TheRadiusLinesFollowTheRadiusBox)
{
    // The redraw steps and a white background mean any non-white pixel was drawn.
    W->SetRedrawSteps(std::make_shared<RedrawSteps>());
    W->SetCanvasBackColor(0xFFFFFF);
    AddUserPoint(60, 80);
    S->txtSampleRadius->setText(QStringLiteral("40"));
    const platform::Surface& s = W->CanvasSurface();
    // From the user point at (60, 80), a radius of 40 reaches up to Y 40, so (60, 45) lies on the
    // line. With radius 10 the line only reaches Y 70, so (60, 45) turns white and (60, 73) is
    // drawn.
    EXPECT_NE(s.Point(60, 45), 0xFFFFFF);  // the line runs up 40 pixels
    S->txtSampleRadius->setText(QStringLiteral("10"));
    EXPECT_EQ(s.Point(60, 45), 0xFFFFFF);
    EXPECT_NE(s.Point(60, 73), 0xFFFFFF);
}

TEST_F(SamplerWindow, SampleTracesAndRecordsTheStep)
{
    LineBetweenUserPoints();
    // One click on Sample traces the line into one segment of more than 2 points. It records the
    // step, leaves the document window maximised at zoom 1 with both scroll bars at 0, and keeps
    // the sampler shown.
    QTest::mouseClick(S->cmdSample, Qt::LeftButton);
    ASSERT_EQ(Doc()->SegmentCount, 1);
    EXPECT_GT(Doc()->GetSegment(1).PointCount, 2);
    EXPECT_EQ(Steps().last(), QStringLiteral("Sample Segment/Sampler"));
    EXPECT_TRUE(W->SubWindow()->isMaximized());
    EXPECT_TRUE(S->isVisible());
    EXPECT_FALSE(modView::IsToolWindowMinimized(modView::ToolWindow::Sampler));
    EXPECT_NEAR(W->GetPatternSampler()->ZoomFactor, 1, 1e-6);
    EXPECT_EQ(W->GetHScroll()->value(), 0);
    EXPECT_EQ(W->GetVScroll()->value(), 0);
}

// Sample puts the shown tool windows aside for the trace and brings every
// one back as it was; the Window menu ticks what is in sight throughout, and
// an unticked item brings its window back at once.
TEST_F(SamplerWindow, SampleBringsBackEveryToolWindowItPutAside)
{
    LineBetweenUserPoints();
    // Looks up a menu action of W by its object name.
    const auto item = [this](const char* name) { return modGlobal::FindMenuItem(W, QString::fromLatin1(name)); };
    // The flags outlive a test's frame.
    if (!S->isVisible())
        QTest::keyClick(W, Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(S->isVisible());
    // These flags are cleared so that each trigger below shows its window rather than hiding it.
    modView::HistoryWindowVisible = false;
    modView::MeshOptionsWindowVisible = false;
    modView::NumericWindowVisible = false;
    item("mnuViewHistory")->trigger();
    item("mnuViewMeshOptions")->trigger();
    QWidget* history = modView::GetToolWindow(modView::ToolWindow::History);
    QWidget* mesh = modView::GetToolWindow(modView::ToolWindow::MeshOptions);
    ASSERT_TRUE(history && mesh);
    // Each window is moved to its own spot, so the geometry after Sample is compared against a
    // known, non-default place.
    history->move(300, 40);
    mesh->move(40, 300);
    // Pending events run here, so the geometry read next reflects the moves.
    Flush();
    const QRect historyAt = history->geometry();
    const QRect meshAt = mesh->geometry();
    const QRect samplerAt = S->geometry();

    // Records what the timer callback sees while Sample is running, for the checks after the
    // click.
    struct During {
        bool Ran = false;
        bool AllAside = false;
        bool NoneTicked = false;
        bool MeshBack = false;
    } during;
    // A zero-delay single shot fires the next time events are processed. The test expects that to
    // happen while Sample has the windows put aside, and Ran shows that it fired at all.
    QTimer::singleShot(0, [&] {
        during.Ran = true;
        during.AllAside = !history->isVisible() && !mesh->isVisible() && !S->isVisible();
        during.NoneTicked = !item("mnuViewHistory")->isChecked() && !item("mnuViewMeshOptions")->isChecked() &&
                            !item("mnuViewSampler")->isChecked();
        // Triggering the mesh options item mid-trace brings that window back at once and ticks it.
        item("mnuViewMeshOptions")->trigger();
        during.MeshBack = mesh->isVisible() && item("mnuViewMeshOptions")->isChecked();
    });
    QTest::mouseClick(S->cmdSample, Qt::LeftButton);
    ASSERT_EQ(Doc()->SegmentCount, 1);
    ASSERT_TRUE(during.Ran);
    EXPECT_TRUE(during.AllAside);
    EXPECT_TRUE(during.NoneTicked);
    EXPECT_TRUE(during.MeshBack);

    // Each window that was shown is paired with its menu item and the geometry it must regain.
    struct Back {
        QWidget* Window;
        const char* Item;
        QRect At;
    };
    for (const Back& b : {Back{history, "mnuViewHistory", historyAt}, Back{mesh, "mnuViewMeshOptions", meshAt},
                          Back{S.data(), "mnuViewSampler", samplerAt}}) {
        EXPECT_TRUE(b.Window->isVisible()) << b.Item;
        EXPECT_TRUE(item(b.Item)->isChecked()) << b.Item;
        EXPECT_EQ(b.Window->geometry(), b.At) << b.Item;
    }
    // What was hidden before stays hidden and unticked.
    QWidget* numeric = modView::GetToolWindow(modView::ToolWindow::Numeric);
    // The numeric window may never have been created, and a null pointer counts as hidden here.
    EXPECT_FALSE(numeric && numeric->isVisible());
    EXPECT_FALSE(item("mnuViewMRS")->isChecked());
    // These flags outlive the test, so they are cleared for later tests.
    modView::HistoryWindowVisible = false;
    modView::MeshOptionsWindowVisible = false;
}

TEST_F(SamplerWindow, SettingsThatCannotTraceStillRecordTheStep)
{
    LineBetweenUserPoints();
    struct Case {
        const char* Radius;
        const char* Angle;
    };
    int steps = 0;
    // Radius 0, angle 0 and a non-numeric angle each trace nothing. Even so, every click adds one
    // "Sample Segment/Sampler" step, which the counter steps follows.
    for (const Case& c : {Case{"0", "1"}, Case{"5", "0"}, Case{"5", "abc"}}) {
        S->txtSampleRadius->setText(QString::fromLatin1(c.Radius));
        S->txtSampleAngle->setText(QString::fromLatin1(c.Angle));
        QTest::mouseClick(S->cmdSample, Qt::LeftButton);
        EXPECT_EQ(Doc()->SegmentCount, 0) << c.Radius << " " << c.Angle;
        EXPECT_EQ(Steps().size(), ++steps);
        EXPECT_EQ(Steps().last(), QStringLiteral("Sample Segment/Sampler"));
    }
}

TEST_F(SamplerWindow, EscOnTheDocumentWindowResetsTheTools)
{
    QTest::mouseClick(S->cmdGetColor, Qt::LeftButton);
    ASSERT_TRUE(modUI::ColorPickToolActive);
    // Escape on the document window disarms the colour pick and unchecks its button, while the
    // sampler stays shown.
    QTest::keyClick(W, Qt::Key_Escape);
    EXPECT_FALSE(modUI::ColorPickToolActive);
    EXPECT_FALSE(S->cmdGetColor->isChecked());
    EXPECT_TRUE(S->isVisible());
}

TEST_F(SamplerWindow, ThePictureButtonsShowTheirPictures)
{
    // The picture buttons must carry icons.
    EXPECT_FALSE(S->cmdDeleteUserPoints->icon().isNull());
    EXPECT_FALSE(S->cmdGetColor->icon().isNull());
}
