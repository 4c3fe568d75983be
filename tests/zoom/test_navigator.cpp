#include "SampleDocument.h"
#include "ZoomFixture.h"
#include "shell/modView.h"
#include "view/frmNavigator.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <cmath>

using namespace testsupport;

namespace {

constexpr std::int32_t Red = 255;

class Navigator : public ZoomTest {
protected:
    void TearDown() override
    {
        if (modView::NavigatorWindowVisible)
            modView::ToggleNavigatorWindow();
        ZoomTest::TearDown();
    }
    static frmNavigator* Nav()
    {
        return qobject_cast<frmNavigator*>(modView::GetToolWindow(modView::ToolWindow::Navigator));
    }
    // Shows the navigator (drawn for the active window).
    static frmNavigator* ShowNav()
    {
        if (!modView::NavigatorWindowVisible)
            modView::ToggleNavigatorWindow();
        frmNavigator* nav = Nav();
        if (nav) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(nav));
        }
        return nav;
    }
    // Whether a red pixel lies within one pixel of (x, y) on the thumbnail.
    static bool RedNear(int x, int y)
    {
        const platform::PictureBox* pic = Nav()->picNavigator;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (pic->Surface().Point(x + dx, y + dy) == Red)
                    return true;
        return false;
    }
};

}  // namespace

TEST_F(Navigator, ThumbnailTakesItsScaleFromTheCanvasLongerSide)
{
    frmPattern* w = NewCanvas(2000, 1000);
    ASSERT_TRUE(w);
    frmNavigator* nav = Nav();
    ASSERT_TRUE(nav);  // made by the window's first redraw, hidden
    EXPECT_FALSE(nav->isVisible());
    EXPECT_EQ(nav->windowTitle(), QStringLiteral("Navigator"));
    EXPECT_EQ(nav->size(), QSize(344, 298));

    const struct {
        float Width, Height;
        double Scale;
        QSize Thumb;
    } cases[] = {
        {2000, 1000, 0.122, QSize(244, 122)},
        {1000, 2000, 0.099, QSize(99, 198)},
        {1000, 1000, 0.198, QSize(198, 198)},  // square: by the height
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << "x" << c.Height);
        w->GetPatternSampler()->Initialize(w, c.Width, c.Height, QString(), true, false, 72);
        modNavigator::DrawNavigator(w);
        EXPECT_DOUBLE_EQ(modNavigator::NavigatorScale, c.Scale);
        EXPECT_EQ(nav->picNavigator->size(), c.Thumb);
        // Centred across, 500 twips above the middle.
        EXPECT_EQ(nav->picNavigator->x(), int(std::nearbyint(172 - c.Thumb.width() / 2.0)));
        EXPECT_EQ(nav->picNavigator->y(), int(std::nearbyint(149 - c.Thumb.height() / 2.0 - 500 / 15.0)));
    }
}

TEST_F(Navigator, ThumbnailIsDrawnAtItsOwnScaleLeavingTheDocumentAlone)
{
    frmPattern* w = NewCanvas(2000, 1000);
    ASSERT_TRUE(w);
    w->GetMeshEngine()->AddSegment(MakeSegment(QStringLiteral("Line"), {V(100, 500), V(1900, 500)}));
    const Segment s = w->GetMeshEngine()->GetSegment(1);
    modNavigator::SetZoom(w, 300, 0, 0);
    w->RefreshWindow(true);
    const DrawRect area = w->GetMeshEngine()->DrawAreaRect();

    modNavigator::DrawNavigator(w);
    const platform::PictureBox* pic = Nav()->picNavigator;
    // The segment at 0.122 of its canvas place: row 61, from column 12 to 232.
    EXPECT_EQ(pic->Surface().Point(40, 61), s.Color);
    EXPECT_EQ(pic->Surface().Point(200, 61), s.Color);
    EXPECT_NE(pic->Surface().Point(40, 40), s.Color);
    EXPECT_NE(pic->Surface().Point(5, 61), s.Color);
    // The document kept its zoom and draw area.
    EXPECT_DOUBLE_EQ(MeshZoom(w), 3);
    EXPECT_DOUBLE_EQ(CanvasZoom(w), 3);
    EXPECT_EQ(w->GetMeshEngine()->DrawAreaRect(), area);
}

TEST_F(Navigator, ReadOutShowsTheZoomInPercent)
{
    frmPattern* w = NewCanvas(1000, 500);
    ASSERT_TRUE(w);
    frmNavigator* nav = Nav();
    ASSERT_TRUE(nav);
    const struct {
        double Factor;
        const char* Text;
        int Slider;
    } cases[] = {{1.5, "150 %", 150}, {1.0 / 3, "33.33 %", 33}, {16.383, "1638.3 %", 1638}, {0.1, "10 %", 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        modNavigator::SetZoom(w, c.Factor * 100, 0, 0);
        EXPECT_EQ(nav->txtZoomValue->text(), QString::fromLatin1(c.Text));
        EXPECT_EQ(nav->SliderZoom->value(), c.Slider);
    }
    EXPECT_EQ(nav->SliderZoom->maximum(), 1638);
}

TEST_F(Navigator, TypedPercentZoomsOnEnter)
{
    frmPattern* w = NewCanvas(2000, 1000);
    ASSERT_TRUE(w);
    frmNavigator* nav = ShowNav();
    ASSERT_TRUE(nav);
    QLineEdit* box = nav->txtZoomValue;
    EXPECT_EQ(box->text(), QStringLiteral("100 %"));

    box->setText(QStringLiteral(" 250 % "));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(MeshZoom(w), 2.5);
    EXPECT_DOUBLE_EQ(CanvasZoom(w), 2.5);
    EXPECT_EQ(box->text(), QStringLiteral("250 %"));
    EXPECT_EQ(box->selectedText(), box->text());

    // Letters: the slider's value again, applied again.
    modNavigator::SetZoom(w, 400, 0, 0);
    nav->SliderZoom->setValue(250);
    box->setText(QStringLiteral("abc"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), QStringLiteral("250 %"));
    EXPECT_DOUBLE_EQ(MeshZoom(w), 2.5);

    // Beyond the slider's range: brought into it, then capped by the zoom.
    box->setText(QStringLiteral("99999"));
    QTest::keyClick(box, Qt::Key_Enter);
    EXPECT_DOUBLE_EQ(MeshZoom(w), 8.19);  // slider maximum 819 for 16383 / 2000

    // Without a document window nothing happens.
    modGlobal::SetActiveDocumentWindow(nullptr);
    box->setText(QStringLiteral("300"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(MeshZoom(w), 8.19);
}

TEST_F(Navigator, SliderAppliesOnReleaseOrKey)
{
    frmPattern* w = NewCanvas(2000, 1000);
    ASSERT_TRUE(w);
    frmNavigator* nav = ShowNav();
    ASSERT_TRUE(nav);
    NavigatorSlider* slider = nav->SliderZoom;

    // Dragging shows the value in the box only.
    slider->setSliderDown(true);
    slider->setSliderPosition(300);
    EXPECT_EQ(nav->txtZoomValue->text(), QStringLiteral("300 %"));
    EXPECT_DOUBLE_EQ(MeshZoom(w), 1);
    slider->setSliderDown(false);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_DOUBLE_EQ(MeshZoom(w), 3);

    QTest::keyClick(slider, Qt::Key_Left);
    EXPECT_DOUBLE_EQ(MeshZoom(w), (300.0 - slider->singleStep()) / 100);
    EXPECT_EQ(nav->txtZoomValue->text(), QString::number(300 - slider->singleStep()) + QStringLiteral(" %"));
}

TEST_F(Navigator, ViewRectangleFramesTheVisiblePart)
{
    frmPattern* w = NewCanvas(2000, 1000);
    ASSERT_TRUE(w);
    modNavigator::DrawNavigator(w);
    const QSize view = View(w);
    const double s = modNavigator::NavigatorScale;
    // One pixel inside the visible part: left edge near x = 1, right edge
    // near the viewport's width in navigator pixels.
    EXPECT_TRUE(RedNear(1, 30));
    EXPECT_TRUE(RedNear(int(view.width() * s) - 1, 30));
    EXPECT_FALSE(RedNear(int(view.width() * s) + 8, 30));
    EXPECT_FALSE(RedNear(30, 30));

    // Scrolled: the next redraw of the window moves it.
    w->GetHScroll()->setValue(1000);
    w->RefreshWindow(true);
    EXPECT_FALSE(RedNear(1, 30));
    EXPECT_TRUE(RedNear(int(1000 * s) + 1, 30));

    // Another window's redraw does not draw over this thumbnail.
    frmPattern* other = NewCanvas(300, 300);
    ASSERT_TRUE(other);
    modNavigator::DrawNavigator(w);
    const QImage shown = Nav()->picNavigator->Surface().Store().copy();
    other->GetHScroll()->setValue(100);
    other->RefreshWindow(true);
    EXPECT_EQ(Nav()->picNavigator->Surface().Store(), shown);
}

TEST_F(Navigator, ClickAndDragOnTheThumbnailScroll)
{
    frmPattern* w = NewCanvas(2000, 1000);
    ASSERT_TRUE(w);
    frmNavigator* nav = ShowNav();
    ASSERT_TRUE(nav);
    platform::PictureBox* pic = nav->picNavigator;
    const QSize view = View(w);
    QScrollBar* h = w->GetHScroll();
    QScrollBar* v = w->GetVScroll();

    // A left click centres the view on the canvas point under it.
    QTest::mouseClick(pic, Qt::LeftButton, {}, QPoint(122, 61));
    EXPECT_EQ(Scroll(w), QPoint(std::min(h->maximum(), int(std::nearbyint(1000 - view.width() / 2.0))),
                                std::min(v->maximum(), int(std::nearbyint(500 - view.height() / 2.0)))));
    // A right click does nothing.
    h->setValue(0);
    v->setValue(0);
    QTest::mouseClick(pic, Qt::RightButton, {}, QPoint(122, 61));
    EXPECT_EQ(Scroll(w), QPoint(0, 0));

    // Dragging moves only the rectangle; the release scrolls.
    QTest::mousePress(pic, Qt::LeftButton, {}, QPoint(20, 20));
    QMouseEvent move(QEvent::MouseMove, QPointF(150, 60), pic->mapToGlobal(QPointF(150, 60)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pic, &move);
    const double hw = view.width() * modNavigator::NavigatorScale / 2;
    EXPECT_TRUE(RedNear(int(std::nearbyint(150 - hw)), 60));
    EXPECT_EQ(Scroll(w), QPoint(0, 0));
    QTest::mouseRelease(pic, Qt::LeftButton, {}, QPoint(150, 60));
    EXPECT_EQ(h->value(), std::min(h->maximum(), int(std::nearbyint(150 / 0.122 - view.width() / 2.0))));

    // Points beyond the thumbnail go to the ends of the scroll range.
    modNavigator::ScrollToNavigatorPoint(w, 400, 300);
    EXPECT_EQ(Scroll(w), QPoint(h->maximum(), v->maximum()));
    modNavigator::ScrollToNavigatorPoint(w, 2, 2);
    EXPECT_EQ(Scroll(w), QPoint(0, 0));
}

TEST_F(Navigator, KeepsItsMinimumSizeAndHidesInsteadOfClosing)
{
    frmPattern* w = NewCanvas(2000, 1000);
    ASSERT_TRUE(w);
    frmNavigator* nav = ShowNav();
    ASSERT_TRUE(nav);
    nav->resize(400, 200);
    EXPECT_EQ(nav->size(), QSize(320, 240));
    // The options frame follows the width and the bottom edge.
    EXPECT_EQ(nav->frameOptions->width(), 310);
    EXPECT_EQ(nav->frameOptions->geometry().bottom() + 1, 240 - 33);
    EXPECT_DOUBLE_EQ(modNavigator::NavigatorScale, (320 - 100) / 2000.0);

    QTest::keyClick(nav->txtZoomValue, Qt::Key_Escape);
    EXPECT_FALSE(nav->isVisible());
    EXPECT_FALSE(modView::NavigatorWindowVisible);
    ShowNav();
    EXPECT_FALSE(nav->close());
    EXPECT_FALSE(nav->isVisible());
}
