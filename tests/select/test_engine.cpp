// Click, band, key, menu and toolbar selection on a document opened from a
// fixture: user points U1 (100,100), U2 (300,200), U3 (306,100), U4 (94,150);
// segment 1 (105,95) (200,150) (400,400) with cross section 1 (150,150)
// (305,205) (306,205); segment 2 "Hull" (500,500) (520,500); segment 3
// (95,205) (94,205); mesh 1, one row (250,120) (250,300); texts "Band" from
// (150,180) to (180,192) and "Far" from (600,300) to (640,312).
#include "SelectFixture.h"

#include "model/clsSampler.h"
#include "platform/Surface.h"
#include "shell/ToolModes.h"
#include "view/clsRuler.h"

#include <QScrollBar>

using namespace testsupport;

namespace {

class Selecting : public SelectTest {
protected:
    void SetUp() override
    {
        SelectTest::SetUp();
        ASSERT_TRUE(Open("selection.xml"));
        QTest::keyClick(W, Qt::Key_Space);
        ASSERT_TRUE(modUI::MouseSelectToolActive);
        MarkSteps();
    }
    // Another fixture, with the select tool armed.
    bool OpenArmed(const char* fixture, bool draw = false)
    {
        if (!Open(fixture, draw))
            return false;
        if (!modUI::MouseSelectToolActive)
            modUI::ToggleMouseSelect();
        return true;
    }
};

const QStringList kInBand = {"U1", "U2", "S1.1", "S1.2", "S1x1.1", "S1x1.2", "S3.1", "M1r1.1", "T1"};

}  // namespace

TEST_F(Selecting, AClickTogglesTheBoxRoundItAfterDeselecting)
{
    Click(Qt::LeftButton, 100, 100);
    EXPECT_EQ(Selected(), (QStringList{"U1", "S1.1"}));
    EXPECT_EQ(NewSteps(), (QStringList{"Deselect Objects", "Select Objects"}));

    // Ctrl keeps the selection and toggles: one step only.
    MarkSteps();
    Click(Qt::LeftButton, 100, 100, Qt::ControlModifier);
    EXPECT_TRUE(Selected().isEmpty());
    EXPECT_EQ(NewSteps(), QStringList{"Select Objects"});
    Click(Qt::LeftButton, 100, 100, Qt::ControlModifier);
    Click(Qt::LeftButton, 300, 200, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (QStringList{"U1", "U2", "S1.1", "S1x1.2"}));

    // Shift is not Ctrl; a plain click on empty canvas only deselects.
    MarkSteps();
    Click(Qt::LeftButton, 300, 200, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (QStringList{"U2", "S1x1.2"}));
    MarkSteps();
    Click(Qt::LeftButton, 700, 50);
    EXPECT_TRUE(Selected().isEmpty());
    EXPECT_EQ(NewSteps(), QStringList{"Deselect Objects"});

    // E turns the select tool off: a click selects nothing then.
    QTest::keyClick(W, Qt::Key_E);
    ASSERT_FALSE(modUI::MouseSelectToolActive);
    MarkSteps();
    Click(Qt::LeftButton, 100, 100);
    EXPECT_TRUE(Selected().isEmpty());
    EXPECT_TRUE(NewSteps().isEmpty());
}

TEST_F(Selecting, ABandTogglesWhatItCoversInWhicheverDirectionItIsDragged)
{
    const std::pair<QPoint, QPoint> bands[] = {
        {{100, 100}, {300, 200}},
        {{300, 200}, {100, 100}},
        {{300, 100}, {100, 200}},
        {{100, 200}, {300, 100}},
    };
    for (const auto& [from, to] : bands) {
        SCOPED_TRACE(testing::Message() << from.x() << "," << from.y() << " to " << to.x() << "," << to.y());
        MarkSteps();
        Band(from, to);
        EXPECT_EQ(Selected(), kInBand);
        EXPECT_EQ(NewSteps(), (QStringList{"Deselect Objects", "Select Objects"}));
    }
    // With Ctrl the same band toggles them back.
    Band({300, 200}, {100, 100}, Qt::ControlModifier);
    EXPECT_TRUE(Selected().isEmpty());
}

TEST_F(Selecting, TheSelectMenuItsKeysAndTheWholeObjectButton)
{
    const int redraws = RedrawCount();
    QTest::keyClick(W, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (QStringList{"U1", "U2", "U3", "U4", "S1.1", "S1.2", "S1.3", "S2.1", "S2.2", "S3.1",
                                       "S3.2", "M1r1.1", "M1r1.2", "T1", "T2"}));
    EXPECT_GT(RedrawCount(), redraws);

    Click(Qt::LeftButton, 150, 150, Qt::ControlModifier);  // a cross-section point too
    QTest::keyClick(W, Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(Selected().isEmpty());
    EXPECT_EQ(NewSteps(), (QStringList{"Select Objects", "Select Objects", "Deselect Objects"}));

    // Whole Object: a cross-section point completes its cross section, a mesh
    // point its mesh, a user point all user points.
    Click(Qt::LeftButton, 150, 150, Qt::ControlModifier);
    MarkSteps();
    QTest::keyClick(W, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (QStringList{"S1x1.1", "S1x1.2", "S1x1.3"}));
    Click(Qt::LeftButton, 250, 120, Qt::ControlModifier);
    QTest::keyClick(W, Qt::Key_Return);
    EXPECT_EQ(Selected(), (QStringList{"S1x1.1", "S1x1.2", "S1x1.3", "M1r1.1", "M1r1.2"}));
    Click(Qt::LeftButton, 94, 150, Qt::ControlModifier);
    Frame->ToolbarButton(QStringLiteral("SelectWholeObject"))->trigger();
    EXPECT_EQ(Selected(), (QStringList{"U1", "U2", "U3", "U4", "S1x1.1", "S1x1.2", "S1x1.3", "M1r1.1", "M1r1.2"}));
    EXPECT_EQ(NewSteps(), (QStringList{"Select Objects", "Select Objects", "Select Objects", "Select Objects",
                                       "Select Objects"}));
}

// Invert Selection toggles every point of the whole zoomed canvas, also off
// the screen, and leaves the info texts; it arms the select tool.
TEST_F(Selecting, InvertSelectionCoversTheWholeZoomedCanvas)
{
    Click(Qt::LeftButton, 152, 182);  // the text "Band" at its first corner
    ASSERT_EQ(Selected(), QStringList{"T1"});
    Zoom(2);
    ASSERT_FALSE(W->CanvasSurface().VisibleRect().contains(1040, 1000));
    QTest::keyClick(W, Qt::Key_F);
    ASSERT_TRUE(modUI::SegmentPaintToolActive);
    MarkSteps();

    QTest::keyClick(W, Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(modUI::MouseSelectToolActive);
    EXPECT_EQ(Selected(), (QStringList{"U1", "U2", "U3", "U4", "S1.1", "S1.2", "S1.3", "S1x1.1", "S1x1.2", "S1x1.3",
                                       "S2.1", "S2.2", "S3.1", "S3.2", "M1r1.1", "M1r1.2", "T1"}));
    EXPECT_EQ(NewSteps(), QStringList{"Select Objects"});
    QTest::keyClick(W, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(Selected(), QStringList{"T1"});
}

TEST_F(Selecting, AnElementWindowSelectsOnlyElementsAndInfoTexts)
{
    // Element corners (100,100) of tile 1,1; a text from (103,103); a user,
    // a segment and a mesh point round (100,100).
    ASSERT_TRUE(OpenArmed("selection_elements.xml"));
    ASSERT_TRUE(W->getOutputMode() == OutputMode::Element);
    Click(Qt::LeftButton, 100, 100);
    EXPECT_EQ(Selected(), (QStringList{"E1t1,1c1", "T1"}));
    EXPECT_EQ(NewSteps(), (QStringList{"Deselect Objects", "Select Objects"}));

    // Snapping there knows no user points.
    float x = 101, y = 101;
    bool grid = false, guide = false, axis = false, mesh = true, segment = true, user = true, element = true,
         text = true;
    EXPECT_TRUE(Engine().SnapMouseTo(W, W->GetPatternSampler(), W->getRuler().get(), x, y, grid, guide, axis, mesh,
                                     segment, user, element, text, true, true));
    EXPECT_FALSE(user);
    EXPECT_FALSE(segment);
    EXPECT_FALSE(mesh);
    EXPECT_TRUE(element);
    EXPECT_TRUE(text);
}

// The band is drawn while the left button is held with the select and the
// zoom tool, and gone after the release.
TEST_F(Selecting, TheBandShowsWhileDragging)
{
    ASSERT_TRUE(OpenArmed("selection.xml", true));
    for (const bool zoom : {false, true}) {
        if (zoom)
            modUI::ToggleZoomSelect();
        ASSERT_TRUE(zoom ? modUI::ZoomSelectToolActive : modUI::MouseSelectToolActive);
        W->RefreshWindow(true);
        Flush();
        const platform::Surface& canvas = W->CanvasSurface();
        const std::int32_t before = canvas.Point(150, 100);
        const std::int32_t top = canvas.Point(280, 100), side = canvas.Point(349, 151);
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 100, 100);
        Now += 100;
        Mouse(QEvent::MouseMove, Qt::NoButton, 350, 250, {}, Qt::LeftButton);
        EXPECT_EQ(canvas.Point(150, 100), before ^ 0xFFFFFF);
        // The next move erases the band before: no trail where the new
        // band does not reach.
        EXPECT_EQ(canvas.Point(280, 100), top ^ 0xFFFFFF);
        EXPECT_EQ(canvas.Point(349, 151), side ^ 0xFFFFFF);
        Now += 100;
        Mouse(QEvent::MouseMove, Qt::NoButton, 250, 160, {}, Qt::LeftButton);
        EXPECT_EQ(canvas.Point(280, 100), top);
        EXPECT_EQ(canvas.Point(349, 151), side);
        EXPECT_EQ(canvas.Point(150, 100), before ^ 0xFFFFFF);
        Mouse(QEvent::MouseMove, Qt::NoButton, 300, 200, {}, Qt::LeftButton);
        if (!zoom) {
            Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 300, 200);
            EXPECT_EQ(canvas.Point(150, 100), before);
        } else {
            Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 300, 200, Qt::ControlModifier);
        }
    }
}

// A selection click reaches the engine only with the select, move and weld
// tools.
TEST_F(Selecting, OtherToolsDoNotSelect)
{
    QTest::keyClick(W, Qt::Key_R);
    ASSERT_TRUE(modUI::PointRotateToolActive);
    float x = 100, y = 100;
    EXPECT_FALSE(Engine().SelectObject(W, W->GetPatternSampler(), x, y, 0, true));
    EXPECT_TRUE(Selected().isEmpty());
    EXPECT_TRUE(NewSteps().isEmpty());
    // The move tool: X, Y end on the last point hit.
    QTest::keyClick(W, Qt::Key_M);
    Engine().SetSelectionRectangleCoords(98, 98);
    x = 103;
    y = 99;
    EXPECT_TRUE(Engine().SelectObject(W, W->GetPatternSampler(), x, y, 2, false));
    EXPECT_EQ(x, 105);
    EXPECT_EQ(y, 95);
    EXPECT_TRUE(NewSteps().isEmpty());
}
