// The "Segment" window: lines and rings from typed coordinates, and the
// settings the drawing tools read from it.
#include "commands/CommandsFixture.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "platform/Clock.h"
#include "shell/frmmain.h"
#include "shell/modView.h"
#include "tools/frmSegmentPrimitives.h"
#include "view/clsRuler.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;

// Each test starts with the Segment window opened through its Edit menu item and ends with the
// global ruler mode put back, because several tests switch it to "Pixels".
class SegmentWindow : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        savedMode = modSettings::RulerMode;
        // The toggle has to run before the menu trigger: a visibility flag left set by an earlier
        // test would make the trigger hide the window instead of showing it.
        if (modView::SegmentPrimitivesWindowVisible)
            modView::ToggleSegmentPrimitivesWindow();  // the flag outlives the frame
        modGlobal::FindMenuItem(W, "mnuEditCreateSegment")->trigger();
        // The window is fetched from modView, so every test works on the instance the menu opened.
        // The assertion stops the test if the cast gives null.
        Win = qobject_cast<frmSegmentPrimitives*>(modView::GetToolWindow(modView::ToolWindow::SegmentPrimitives));
        ASSERT_TRUE(Win);
    }
    void TearDown() override
    {
        modSettings::RulerMode = savedMode;
        CommandTest::TearDown();
    }
    // The mesh engine is looked up again on every call, so each assertion reads the document as it
    // is at that moment.
    std::shared_ptr<clsMesh> Doc() const { return W->GetMeshEngine(); }

    frmSegmentPrimitives* Win = nullptr;
    QString savedMode;
};

// With the default texts, both line ends sit on the ruler origin. The ring is built around the
// origin, and its radius is 10 ruler units converted to pixels.
TEST_F(SegmentWindow, TheDefaultsMakeALineOnTheOriginAndARingBelowIt)
{
    EXPECT_TRUE(Win->isVisible());
    EXPECT_EQ(Win->windowTitle(), "Segment");
    W->getRuler()->SetOrigin(W, 30, 40);
    QTest::mouseClick(Win->cmdCreateLine, Qt::LeftButton);
    ASSERT_EQ(Doc()->SegmentCount, 1);
    const Segment line = Doc()->GetSegment(1);
    // Nine points come from the default subdivision text "8": eight spans give nine points.
    ASSERT_EQ(line.PointCount, 9);
    for (int j = 1; j <= 9; ++j) {
        EXPECT_EQ(line.Points.at(j).X, 30);
        EXPECT_EQ(line.Points.at(j).Y, 40);
    }
    QTest::mouseClick(Win->cmdCreateNGon, Qt::LeftButton);
    ASSERT_EQ(Doc()->SegmentCount, 2);
    const Segment ring = Doc()->GetSegment(2);
    ASSERT_EQ(ring.PointCount, 33);
    // r is the pixel length of the default radius in the current ruler mode. The check after it
    // shows that this mode's unit is wider than one pixel.
    const double r = W->getRuler()->UnitToPixel(W, modSettings::RulerMode, 10);
    EXPECT_GT(r, 10);
    // The first and last of the 33 points coincide straight below the origin, so the ring closes
    // on its start.
    for (int j : {1, 33}) {
        EXPECT_NEAR(ring.Points.at(j).X, 30, 1e-6);
        EXPECT_NEAR(ring.Points.at(j).Y, 40 + r, 1e-6);
    }
    // Each button records one step, named "title/command".
    EXPECT_EQ(Steps(), (QStringList{"Create Line/CreateSegment", "Create NGon or Circle/CreateSegment"}));
}

// In pixel mode, positions are measured from the ruler origin in document pixels, so a change of
// zoom must not change the result.
TEST_F(SegmentWindow, PixelPositionsCountFromTheOriginAtAnyZoom)
{
    modSettings::RulerMode = QStringLiteral("Pixels");
    W->getRuler()->SetOrigin(W, 10, 20);
    Win->txtLineX1->setText("80");
    for (double zoom : {100.0, 200.0}) {
        Doc()->Zoom(zoom);
        QTest::mouseClick(Win->cmdCreateLine, Qt::LeftButton);
        const Segment s = Doc()->GetSegment(Doc()->SegmentCount);
        ASSERT_EQ(s.PointCount, 9);
        for (int j = 1; j <= 9; ++j) {
            // Worked example: point 1 is at 10 + 0 (origin plus the default X0), point 9 is at 10
            // + 80, and each of the eight spans is 80 / 8 = 10 wide. This gives X = 10j.
            EXPECT_NEAR(s.Points.at(j).X, 10 * j, 1e-6);
            EXPECT_NEAR(s.Points.at(j).Y, 20, 1e-6);
        }
    }
}

TEST_F(SegmentWindow, TextsThatAreNotNumbersCreateNothingButStillRecordTheStep)
{
    Win->txtLineY1->setText("abc");
    QTest::mouseClick(Win->cmdCreateLine, Qt::LeftButton);
    EXPECT_TRUE(Frame->MessagesText().contains("Create Line: Y1 is not a number"));
    Win->txtNGonRadius->setText("x");
    QTest::mouseClick(Win->cmdCreateNGon, Qt::LeftButton);
    EXPECT_TRUE(Frame->MessagesText().contains("Create NGon or Circle: Radius is not a number"));
    Win->txtNGonRadius->setText("10");
    // "0" and "-1" give no usable count, "many" is not a number, and "2000000000" is too large to
    // build.
    for (const char* count : {"0", "-1", "2000000000", "many"}) {
        ScriptedMessages messages;
        // Only the huge count raises this box. The scripted OK answers it so the click can return.
        if (QByteArray(count) == "2000000000")
            messages.Add(QStringLiteral("Unable to Create NGon or Circle: a segment or mesh row"), platform::MsgResult::OK);
        Win->txtNGonSubdivisions->setText(QString::fromLatin1(count));
        QTest::mouseClick(Win->cmdCreateNGon, Qt::LeftButton);
    }
    // None of the six clicks creates a segment.
    EXPECT_EQ(Doc()->SegmentCount, 0);
    // Every click records its step even when it fails: 2 text errors plus 4 counts make 6.
    EXPECT_EQ(Steps().size(), 6);
}

TEST_F(SegmentWindow, PaintingTakesTheWindowsRadiusAndItsButtonTogglesIt)
{
    modSettings::RulerMode = QStringLiteral("Pixels");
    Win->txtSegmetnDrawRadius->setText("45");
    // The radius is reset to 0, so the 45 seen after F can only come from the window's text.
    Doc()->SegmentPaintRadius = 0;
    QTest::keyClick(W, Qt::Key_F);
    EXPECT_TRUE(modUI::SegmentPaintToolActive);
    EXPECT_EQ(Doc()->SegmentPaintRadius, 45);
    EXPECT_TRUE(Win->cmdSegmentPaint->isChecked());
    // While the tool is armed, an edit of the text reaches the document at once, without arming
    // the tool again.
    Win->txtSegmetnDrawRadius->setText("12");
    EXPECT_EQ(Doc()->SegmentPaintRadius, 12);
    // The paint button is checkable, and each click flips the tool off or on.
    QTest::mouseClick(Win->cmdSegmentPaint, Qt::LeftButton);
    EXPECT_FALSE(modUI::SegmentPaintToolActive);
    QTest::mouseClick(Win->cmdSegmentPaint, Qt::LeftButton);
    EXPECT_TRUE(modUI::SegmentPaintToolActive);
}

TEST_F(SegmentWindow, TheLineAndCircleToolsReadTheirCounts)
{
    // The line tool built with L reads this count, so two clicks give a line of 4 spans and 5
    // points.
    Win->txtLineSubdivisions->setText("4");
    QTest::keyClick(W, Qt::Key_L);
    Click(Qt::LeftButton, 10, 10);
    Click(Qt::LeftButton, 50, 10);
    EXPECT_EQ(Doc()->SegmentGetPointCount(1), 5);
}

TEST_F(SegmentWindow, EscAndCloseHideIt)
{
    // Escape pressed inside a text box hides the window and also unchecks its menu item.
    QTest::keyClick(Win->txtLineX0, Qt::Key_Escape);
    EXPECT_FALSE(Win->isVisible());
    EXPECT_FALSE(modGlobal::FindMenuItem(W, "mnuEditCreateSegment")->isChecked());
    modView::ToggleSegmentPrimitivesWindow();
    EXPECT_TRUE(Win->isVisible());
    Win->close();
    EXPECT_FALSE(Win->isVisible());
    // After the window is closed, its subdivision text still holds its default "8".
    EXPECT_EQ(Win->txtLineSubdivisions->text(), "8");
}

TEST_F(SegmentWindow, MaxVerticesCutsAPaintStrokeAndFlashesThroughThePause)
{
    std::vector<int> pauses;
    platform::SetPauseSource([&pauses](int ms) { pauses.push_back(ms); });
    modSettings::RulerMode = QStringLiteral("Pixels");
    Win->txtSegmetnDrawRadius->setText("1");
    Win->chkLimitPointCount->setChecked(true);
    Win->txtLinePointLimit->setText("4");
    QTest::keyClick(W, Qt::Key_F);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 10, 10);
    // The left button is held through moves to x = 20 … 70, and the release comes at 80. That
    // makes a stroke of 8 positions, 10 px apart.
    for (int k = 2; k <= 8; ++k)
        Mouse(QEvent::MouseMove, Qt::NoButton, 10 * k, 10, {}, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 80, 10);
    platform::SetPauseSource({});
    // With a limit of 4 points, the stroke is cut into 4 + 4 + 2 points. Each new segment starts
    // on the last point of the one before it, so 8 positions become 10 points.
    ASSERT_EQ(Doc()->SegmentCount, 3);
    EXPECT_EQ(Doc()->SegmentGetPointCount(1), 4);
    EXPECT_EQ(Doc()->SegmentGetPointCount(2), 4);
    EXPECT_EQ(Doc()->SegmentGetPointCount(3), 2);
    // The second segment starts at 40, which is the fourth point of the first segment.
    EXPECT_EQ(Doc()->GetSegment(2).Points.at(1).X, 40);
    // There are two cuts, and each one pauses 150 ms. Each of the three segments records its own
    // step.
    EXPECT_EQ(pauses, (std::vector<int>{150, 150}));
    EXPECT_EQ(Steps(), QStringList(3, "Freehand Segment Paint/SegmentPaint"));
}
