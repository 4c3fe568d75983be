#include "TestSupport.h"
#include "ViewFixture.h"

#include "model/SettingsValues.h"
#include "platform/Colour.h"
#include "shell/ToolModes.h"
#include "shell/clsHistory.h"
#include "shell/frmSettings.h"
#include "shell/modView.h"
#include "view/RulerInput.h"
#include "view/frmGuideParameters.h"
#include "view/frmGuides.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

using namespace testsupport;

namespace {

class Interaction : public ViewTest {
protected:
    void TearDown() override
    {
        EXPECT_FALSE(modRulerInput::Dragging());
        ViewTest::TearDown();
    }
    using ViewTest::Drag;
    // The canvas point at x on horizontal guide i, at y on vertical guide i.
    QPoint H(int i, int x) { return {x, GuidePixel(true, i)}; }
    QPoint V(int i, int y) { return {GuidePixel(false, i), y}; }
    // Drags on the canvas from a to b.
    void Drag(QPoint a, QPoint b) { Drag(Canvas(), a, Canvas(), b); }
    static QStringList Rows() { return GuideRows(false); }
};

}  // namespace

TEST_F(Interaction, AGuideDraggedOutOfTheTopRulerLandsWhereItIsDropped)
{
    Zoom(2);
    Drag(W->GetHRuler(), QPoint(100, 5), Canvas(), QPoint(300, 120));
    ASSERT_EQ(Ruler().HGuideCount, 1);
    EXPECT_EQ(Ruler().HGuides[1].Y, 60);
    EXPECT_TRUE(Ruler().HGuides[1].Selected);
    EXPECT_EQ(Rows(), QStringList{"HGuide1=60 Pixel"});
    EXPECT_EQ(GuideAt(300, 120), DragSource::Guide(true, 1));
    EXPECT_EQ(Canvas()->Surface().Point(300, 120), Blue);

    // Out of the left ruler, with the canvas scrolled.
    W->GetVScroll()->setValue(50);
    Flush();
    Drag(W->GetVRuler(), QPoint(5, 100), Canvas(), QPoint(90, 200));
    ASSERT_EQ(Ruler().VGuideCount, 1);
    EXPECT_EQ(Ruler().VGuides[1].X, 45);
    EXPECT_EQ(Rows(), (QStringList{"VGuide1=45 Pixel", "HGuide1=60 Pixel"}));
}

TEST_F(Interaction, AGuideDraggedOutAndDroppedWhereNothingTakesItIsGone)
{
    // Back on its own ruler, on the other ruler, on the corner box.
    Drag(W->GetHRuler(), QPoint(100, 5), W->GetHRuler(), QPoint(200, 5));
    Drag(W->GetHRuler(), QPoint(100, 5), W->GetVRuler(), QPoint(5, 200));
    Drag(W->GetVRuler(), QPoint(5, 100), W->GetRulerOptions(), QPoint(5, 5));
    Drag(W->GetVRuler(), QPoint(5, 100), W->GetHScroll(), QPoint(40, 5));
    for (const bool horizontal : {true, false}) {
        for (const Guide& g : horizontal ? Ruler().HGuides : Ruler().VGuides)
            EXPECT_FALSE(g.Active);
    }
    EXPECT_TRUE(Rows().isEmpty());

    // The number is handed out again by the next guide.
    Drag(W->GetHRuler(), QPoint(100, 5), Canvas(), QPoint(300, 80));
    EXPECT_EQ(Ruler().HGuideCount, 1);
    EXPECT_EQ(Ruler().HGuides[1].Y, 80);
    EXPECT_EQ(Rows(), QStringList{"HGuide1=80 Pixel"});
}

TEST_F(Interaction, GuidesDroppedOnGuidesAndRulers)
{
    Ruler().NewHGuide(W, 50, true);
    Ruler().NewHGuide(W, 150, true);
    Ruler().NewVGuide(W, 250, true);
    Redraw();

    // Onto another horizontal guide: its y, exactly.
    Drag(H(2, 300), H(1, 400));
    EXPECT_EQ(Ruler().HGuides[2].Y, 50);
    // Onto a vertical guide: the pointer's y.
    Drag(H(2, 300), V(1, 170));
    EXPECT_EQ(Ruler().HGuides[2].Y, 170);
    // A vertical guide onto a horizontal one: that point's x.
    Drag(V(1, 300), H(1, 330));
    EXPECT_EQ(Ruler().VGuides[1].X, 330);
    EXPECT_EQ(GuidePixel(false, 1), 330);
    EXPECT_EQ(GuideAt(330, Canvas()->height() - 1), DragSource::Guide(false, 1));
    // A vertical guide on the horizontal ruler changes nothing.
    Drag(Canvas(), V(1, 300), W->GetHRuler(), QPoint(100, 5));
    EXPECT_TRUE(Ruler().VGuides[1].Active);
    EXPECT_EQ(Ruler().VGuides[1].X, 330);
    EXPECT_EQ(Ruler().HGuides[1].Y, 50);
    EXPECT_EQ(Ruler().HGuides[2].Y, 170);
    // A guide released over itself keeps its place.
    Drag(H(1, 300), H(1, 310));
    EXPECT_EQ(Ruler().HGuides[1].Y, 50);
    // A horizontal guide on its own ruler is deleted.
    Drag(Canvas(), H(1, 300), W->GetHRuler(), QPoint(100, 5));
    EXPECT_FALSE(Ruler().HGuides[1].Active);
    EXPECT_EQ(GuideAt(300, 50), DragSource{});
    EXPECT_EQ(Rows(), (QStringList{"VGuide1=330 Pixel", "HGuide2=170 Pixel"}));
}

TEST_F(Interaction, TheSymmetryLineMovesByDragAndGoesAtZero)
{
    W->GetMeshEngine()->SetSymmetry(Canvas()->Surface(), W, 200, 255, 1, true);
    Ruler().NewVGuide(W, 320, true);
    Redraw();
    QWidget* axis = W->GetSymmetryLine();
    ASSERT_TRUE(axis->isVisible());

    // Onto a vertical guide: exactly the guide's x.
    Drag(axis, QPoint(0, 100), Canvas(), V(1, 140));
    EXPECT_EQ(W->GetMeshEngine()->GetSymmetry().X, 320);
    EXPECT_EQ(axis->x(), 320);
    // Over itself it stays.
    Drag(axis, QPoint(0, 100), axis, QPoint(0, 150));
    EXPECT_EQ(W->GetMeshEngine()->GetSymmetry().X, 320);
    // The guide on it lies over the axis and takes the mouse.
    Drag(axis, QPoint(0, 100), Canvas(), QPoint(380, 150));
    EXPECT_EQ(Ruler().VGuides[1].X, 380);
    EXPECT_EQ(W->GetMeshEngine()->GetSymmetry().X, 320);
    // On the canvas at 0: no axis, and no strip left standing.
    Drag(axis, QPoint(0, 100), Canvas(), QPoint(0, 150));
    EXPECT_EQ(W->GetMeshEngine()->GetSymmetry().X, 0);
    EXPECT_FALSE(axis->isVisible());
}

// The axis is saved with the document: moving it marks the window changed
// (no history step), and the canvas shows it at its new place only.
TEST_F(Interaction, AMovedSymmetryLineLeavesNoLineBehindAndMarksTheWindowChanged)
{
    W->GetMeshEngine()->SetSymmetry(Canvas()->Surface(), W, 200, 255, 1, true);
    Redraw();
    ASSERT_FALSE(W->getChanged());
    const std::int32_t steps = W->getHistoryEngine()->StepCount;
    const std::int32_t red = platform::RGB(255, 0, 0);
    const auto colour = [this](int x, int y) { return Canvas()->Surface().Point(x, y); };
    ASSERT_EQ(colour(200, 40), red);
    QWidget* axis = W->GetSymmetryLine();

    // A press on the axis is not a press on the canvas, and released over
    // itself the axis stays: nothing changed.
    Drag(axis, QPoint(0, 100), axis, QPoint(0, 150));
    EXPECT_EQ(W->GetMeshEngine()->GetSymmetry().X, 200);
    EXPECT_FALSE(W->getChanged());

    Drag(axis, QPoint(0, 100), Canvas(), QPoint(300, 150));
    EXPECT_EQ(W->GetMeshEngine()->GetSymmetry().X, 300);
    EXPECT_NE(colour(200, 40), red);
    EXPECT_NE(colour(200, 300), red);
    EXPECT_EQ(colour(300, 40), red);
    EXPECT_EQ(colour(300, 300), red);
    EXPECT_TRUE(W->getChanged());
    EXPECT_TRUE(W->windowTitle().startsWith(QStringLiteral("Untitled* - "))) << W->windowTitle().toStdString();
    EXPECT_EQ(W->getHistoryEngine()->StepCount, steps);
    {
        ScriptedMessages m{{"The File has been changed", platform::MsgResult::Cancel}};
        EXPECT_FALSE(W->QueryClose());
        EXPECT_EQ(m.Shown().size(), 1);
    }

    // At 0 the axis goes, and its line with it.
    Drag(axis, QPoint(0, 100), Canvas(), QPoint(0, 150));
    EXPECT_EQ(W->GetMeshEngine()->GetSymmetry().X, 0);
    EXPECT_FALSE(axis->isVisible());
    EXPECT_NE(colour(300, 40), red);
    EXPECT_NE(colour(0, 40), red);
    EXPECT_EQ(W->getHistoryEngine()->StepCount, steps);
}

TEST_F(Interaction, PressingRestingAndDoubleClickingAGuide)
{
    Ruler().OriginX = 20;
    Ruler().NewVGuide(W, 50, true);
    Ruler().NewVGuide(W, 100, true);
    Ruler().NewHGuide(W, 40, true);
    Redraw();

    // A left press selects; a right press neither selects nor drags.
    QTest::mousePress(Canvas(), Qt::RightButton, {}, V(2, 30));
    QTest::mouseMove(Canvas(), V(2, 60));
    QTest::mouseRelease(Canvas(), Qt::RightButton, {}, V(2, 60));
    EXPECT_TRUE(Ruler().HGuides[1].Selected);
    EXPECT_FALSE(modRulerInput::Dragging());
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, V(2, 30));
    EXPECT_TRUE(Ruler().VGuides[2].Selected);
    EXPECT_FALSE(Ruler().HGuides[1].Selected);
    EXPECT_EQ(frmGuides::Instance()->ListGuides->currentItem()->text(0), QStringLiteral("VGuide2"));

    // Resting on it reads its position from the origin, under a sizing arrow.
    const auto rest = [this](QPoint at) {
        QMouseEvent e(QEvent::MouseMove, at, Canvas()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Canvas(), &e);
    };
    rest(V(2, 30));
    EXPECT_EQ(LastLog(), QStringLiteral("VGuide2 ::: 100 Pixel"));
    EXPECT_EQ(Canvas()->cursor().shape(), Qt::SizeHorCursor);
    rest(H(1, 200));
    EXPECT_EQ(LastLog(), QStringLiteral("HGuide1 ::: 40 Pixel"));
    EXPECT_EQ(Canvas()->cursor().shape(), Qt::SizeVerCursor);
    // Off the guides the canvas reads the pointer and has its own pointer again.
    rest(V(2, 30) + QPoint(1, 0));
    EXPECT_TRUE(LastLog().startsWith(QStringLiteral("X:"))) << LastLog().toStdString();
    EXPECT_NE(Canvas()->cursor().shape(), Qt::SizeHorCursor);
    // Where two guides cross, the horizontal one takes the mouse.
    rest(QPoint(GuidePixel(false, 2), GuidePixel(true, 1)));
    EXPECT_EQ(LastLog(), QStringLiteral("HGuide1 ::: 40 Pixel"));

    // A double-click edits it at the pointer.
    int shown = 0;
    QTimer::singleShot(0, [&] {
        frmGuideParameters* d = frmGuideParameters::Current();
        ASSERT_TRUE(d);
        ++shown;
        EXPECT_TRUE(d->optV->isChecked());
        EXPECT_FALSE(d->optV->isEnabled());
        EXPECT_EQ(d->txtPosition->text(), QStringLiteral("100"));
        EXPECT_EQ(d->getGuideIndex(), 2);
        // Owned by the window of the canvas.
        EXPECT_EQ(d->windowHandle()->transientParent(), Canvas()->window()->windowHandle());
        d->txtPosition->setText("10");
        QTest::keyClick(d->txtPosition, Qt::Key_Return);
    });
    QTest::mouseDClick(Canvas(), Qt::LeftButton, {}, V(2, 30));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Ruler().VGuides[2].X, 30);
}

TEST_F(Interaction, RulerClicksAndTheCornerBox)
{
    // A right press on either ruler shows and hides the Guides window.
    QTest::mousePress(W->GetHRuler(), Qt::RightButton, {}, QPoint(50, 5));
    QTest::mouseRelease(W->GetHRuler(), Qt::RightButton, {}, QPoint(50, 5));
    EXPECT_TRUE(modView::GuidesWindowVisible);
    EXPECT_TRUE(frmGuides::Instance()->isVisible());
    QTest::mousePress(W->GetVRuler(), Qt::RightButton, {}, QPoint(5, 50));
    EXPECT_FALSE(frmGuides::Instance()->isVisible());
    QTest::mouseRelease(W->GetVRuler(), Qt::RightButton, {}, QPoint(5, 50));

    // A double-click opens the settings on "Rulers and Guides".
    QString tab;
    QTimer::singleShot(0, [&] {
        frmSettings* d = frmSettings::Current();
        ASSERT_TRUE(d);
        tab = d->TabStrip->tabText(d->TabStrip->currentIndex());
        d->close();
    });
    QTest::mouseDClick(W->GetVRuler(), Qt::LeftButton, {}, QPoint(5, 50));
    EXPECT_EQ(tab, QStringLiteral("Rulers and Guides"));

    // The corner box switches the set-origin mode; twice leaves it off.
    QTest::mouseClick(W->GetRulerOptions(), Qt::LeftButton);
    EXPECT_TRUE(modUI::RulerOptionsToolActive);
    EXPECT_TRUE(W->GetRulerOptions()->isChecked());
    QTest::mouseClick(W->GetRulerOptions(), Qt::LeftButton);
    EXPECT_FALSE(modUI::RulerOptionsToolActive);
    EXPECT_FALSE(W->GetRulerOptions()->isChecked());
}

TEST_F(Interaction, WithGuidesHiddenAGuideCanStillBeDraggedOut)
{
    View().ToggleGuides(W, &Ruler());
    Drag(W->GetHRuler(), QPoint(100, 5), Canvas(), QPoint(300, 90));
    EXPECT_EQ(Ruler().HGuides[1].Y, 90);
    EXPECT_EQ(GuideAt(300, 90), DragSource{});
    EXPECT_NE(Canvas()->Surface().Point(300, 90), Blue);
}

TEST_F(Interaction, ADragThroughTheWindowSystemHoldsTheMouseUntilRelease)
{
    QWindow* frame = Frame->windowHandle();
    ASSERT_TRUE(frame);
    const auto at = [this](QWidget* w, QPoint p) { return w->mapTo(Frame.get(), p); };
    QTest::mousePress(frame, Qt::LeftButton, {}, at(W->GetVRuler(), QPoint(5, 100)));
    QTest::mouseMove(frame, at(W->GetVRuler(), QPoint(8, 100)));
    QTest::mouseMove(frame, at(Canvas(), QPoint(150, 100)));
    QTest::mouseMove(frame, at(Canvas(), QPoint(210, 100)));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, at(Canvas(), QPoint(210, 100)));
    Flush();
    ASSERT_EQ(Ruler().VGuideCount, 1);
    EXPECT_EQ(Ruler().VGuides[1].X, 210);
    EXPECT_EQ(Rows(), QStringList{"VGuide1=210 Pixel"});
}

TEST_F(Interaction, AMovedOrDeletedGuideLeavesNoLineBehind)
{
    Ruler().NewVGuide(W, 150, true);
    Ruler().NewHGuide(W, 80, true);
    Ruler().NewHGuide(W, 200, true);
    Redraw();
    const auto colour = [this](QPoint p) { return Canvas()->Surface().Point(p.x(), p.y()); };
    const auto guide = [](std::int32_t c) { return c == modSettings::GuideColor || c == Blue; };
    ASSERT_TRUE(guide(colour({150, 40})));
    ASSERT_TRUE(guide(colour({300, 80})));

    // Moved on the canvas: drawn (selected) at the new column only.
    Drag(V(1, 40), QPoint(260, 40));
    EXPECT_EQ(Ruler().VGuides[1].X, 260);
    EXPECT_FALSE(guide(colour({150, 40})));
    EXPECT_FALSE(guide(colour({150, 300})));
    EXPECT_EQ(colour({260, 40}), Blue);

    // Dropped on its ruler: gone from the canvas.
    Drag(Canvas(), H(1, 300), W->GetHRuler(), QPoint(100, 5));
    EXPECT_FALSE(Ruler().IsGuide(true, 1));
    EXPECT_FALSE(guide(colour({300, 80})));
    EXPECT_FALSE(guide(colour({30, 80})));

    // Removed from the Guides window: gone from the canvas.
    frmGuides* list = frmGuides::Instance();
    list->SetCurrentGuideName(QStringLiteral("HGuide2"));
    list->SelectGuide();
    ASSERT_EQ(colour({300, 200}), Blue);
    list->cmdDelete->click();
    Flush();
    EXPECT_FALSE(Ruler().IsGuide(true, 2));
    EXPECT_FALSE(guide(colour({300, 200})));
    EXPECT_EQ(colour({260, 40}), modSettings::GuideColor);
}

TEST_F(Interaction, TheSymmetryStripIsOnePixelColumn)
{
    W->GetMeshEngine()->SetSymmetry(Canvas()->Surface(), W, 200, 255, 1, true);
    Redraw();
    QWidget* axis = W->GetSymmetryLine();
    ASSERT_TRUE(axis->isVisible());
    EXPECT_EQ(axis->geometry(), QRect(200, 0, 1, Canvas()->height()));
    EXPECT_EQ(Canvas()->childAt(200, 50), axis);
    EXPECT_EQ(Canvas()->childAt(201, 50), nullptr);
    // A press beside it is the canvas's: no drag of the axis.
    QTest::mousePress(Canvas(), Qt::LeftButton, {}, QPoint(201, 50));
    QTest::mouseMove(Canvas(), QPoint(203, 52));
    EXPECT_FALSE(modRulerInput::Dragging());
    QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, QPoint(203, 52));
    EXPECT_EQ(W->GetMeshEngine()->GetSymmetry().X, 200);
}

// Moving over the canvas reads the pointer out from the origin; with the
// corner box armed, a click on the canvas puts the origin there.
TEST_F(Interaction, TheReadoutAndTheSetOriginClickOnTheCanvas)
{
    Zoom(2);
    Redraw();
    Ruler().OriginX = 10;
    Ruler().OriginY = 20;
    const QImage ruler = W->GetHRuler()->Surface().Store().copy();
    QTest::mouseMove(Canvas(), QPoint(100, 60));
    EXPECT_EQ(LastLog(), QStringLiteral("X:40 Pixel Y:10 Pixel"));
    // The pointer's mark on the top ruler, in its column alone.
    const auto marked = [&](int x) {
        for (int y = 0; y < ruler.height(); ++y)
            if (W->GetHRuler()->Surface().Store().pixel(x, y) != ruler.pixel(x, y))
                return true;
        return false;
    };
    EXPECT_TRUE(marked(100));
    EXPECT_FALSE(marked(99));
    EXPECT_FALSE(marked(101));

    QTest::mouseClick(W->GetRulerOptions(), Qt::LeftButton);
    ASSERT_TRUE(modUI::RulerOptionsToolActive);
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, QPoint(120, 80));
    Flush();
    EXPECT_EQ(Ruler().OriginX, 60);
    EXPECT_EQ(Ruler().OriginY, 40);
    // The rulers count from there: a full tick at the click, the next 100
    // canvas pixels (200 screen pixels) on.
    const auto column = [this](int x) {
        int ink = 0;
        for (int y = 0; y < 15; ++y)
            ink += W->GetHRuler()->Surface().Point(x, y) == modSettings::RulerColorFG ? 1 : 0;
        return ink;
    };
    EXPECT_EQ(column(120), 15);
    EXPECT_EQ(column(320), 15);
    EXPECT_LT(column(220), 15);
    QTest::mouseMove(Canvas(), QPoint(220, 70));
    EXPECT_EQ(LastLog(), QStringLiteral("X:50 Pixel Y:-5 Pixel"));
}

// A guide lies over the canvas: the mouse on it never reaches the canvas
// tools, so no pointer readout and no ruler marks. The moves come within
// the snapping's interval: the one beside the guide does not snap to it.
TEST_F(Interaction, AGuideTakesTheMouseBeforeTheCanvas)
{
    HeldClock clock;
    Ruler().NewVGuide(W, 100, true);
    Redraw();
    QTest::mouseMove(Canvas(), V(1, 50) + QPoint(20, 0));
    const QImage ruler = W->GetHRuler()->Surface().Store().copy();
    QTest::mouseMove(Canvas(), V(1, 50));
    EXPECT_EQ(LastLog(), QStringLiteral("VGuide1 ::: 100 Pixel"));
    EXPECT_EQ(W->GetHRuler()->Surface().Store(), ruler);
    QTest::mouseMove(Canvas(), V(1, 50) + QPoint(1, 0));
    EXPECT_EQ(LastLog(), QStringLiteral("X:101 Pixel Y:50 Pixel"));
    EXPECT_NE(W->GetHRuler()->Surface().Store(), ruler);
}
