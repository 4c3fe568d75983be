#include "ZoomFixture.h"

#include <QTest>
#include <cmath>

using namespace testsupport;

namespace {

int Round(double v) { return int(std::nearbyint(v)); }

}  // namespace

class Zoom : public ZoomTest {};

TEST_F(Zoom, CapsAtTheLargestPictureAndFloorsAtTenPercent)
{
    frmPattern* w = NewCanvas(1000, 500);
    ASSERT_TRUE(w);
    EXPECT_DOUBLE_EQ(modNavigator::GetMaxZoomFactor(w), 16.383);

    const double applied = modNavigator::SetZoom(w, 2000, 0, 0);
    EXPECT_DOUBLE_EQ(applied, 1638.3);
    EXPECT_DOUBLE_EQ(MeshZoom(w), 16.383);
    EXPECT_DOUBLE_EQ(CanvasZoom(w), 16.383);
    EXPECT_EQ(Picture(w), QSize(16383, 8192));  // 8191.5 to the even neighbour

    for (const double asked : {0.5, 0.0, -30.0}) {
        SCOPED_TRACE(asked);
        EXPECT_DOUBLE_EQ(modNavigator::SetZoom(w, 500, 0, 0), 500);
        EXPECT_DOUBLE_EQ(modNavigator::SetZoom(w, asked, 0, 0), 10);
        EXPECT_DOUBLE_EQ(MeshZoom(w), 0.1);
        EXPECT_DOUBLE_EQ(CanvasZoom(w), 0.1);
        EXPECT_EQ(Picture(w), QSize(100, 50));
    }
}

TEST_F(Zoom, InAndOutStepByAHundredPercent)
{
    frmPattern* w = NewCanvas(1000, 500);
    ASSERT_TRUE(w);
    const struct {
        double From;
        bool In;
        double To;
    } cases[] = {
        {100, true, 200}, {200, false, 100}, {100, false, 10}, {10, true, 110}, {50, false, 10}, {1600, true, 1638.3},
        {33.333, true, 133},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.From << (c.In ? " in" : " out"));
        modNavigator::SetZoom(w, c.From, 0, 0);
        if (c.In)
            modNavigator::ZoomIn(w, 0, 0);
        else
            modNavigator::ZoomOut(w, 0, 0);
        EXPECT_DOUBLE_EQ(MeshZoom(w) * 100, c.To);
        EXPECT_DOUBLE_EQ(CanvasZoom(w), MeshZoom(w));
    }
    // The caption follows at the next redraw.
    w->RefreshWindow(true);
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("@ 133%")));
}

TEST_F(Zoom, WithoutAPointTheViewCentresOnHalfTheViewportSize)
{
    frmPattern* w = NewCanvas(2000, 1500);
    ASSERT_TRUE(w);
    const QSize view = View(w);
    ASSERT_GT(view.width(), 100);
    // Wherever the view was before.
    w->GetHScroll()->setValue(0);
    modNavigator::SetZoom(w, 300, 0, 0);
    EXPECT_EQ(Scroll(w), QPoint(Round(2.0 * view.width() / 2), Round(2.0 * view.height() / 2)));
    EXPECT_EQ(w->CanvasPicture()->pos(), -Scroll(w));
    // At zoom 1 or less the view stays at the top left.
    modNavigator::SetZoom(w, 100, 0, 0);
    EXPECT_EQ(Scroll(w), QPoint(0, 0));
    modNavigator::SetZoom(w, 40, 0, 0);
    EXPECT_EQ(Scroll(w), QPoint(0, 0));
}

TEST_F(Zoom, CtrlClickZoomsAboutTheClickedPoint)
{
    frmPattern* w = NewCanvas(2000, 1500);
    ASSERT_TRUE(w);
    const QSize view = View(w);
    // Ctrl + left button: zoom in about the point; the canvas point comes to
    // the middle of the view.
    modNavigator::ZoomIn(w, 300, 200);
    EXPECT_DOUBLE_EQ(MeshZoom(w), 2);
    EXPECT_EQ(Scroll(w), QPoint(Round(600 - view.width() / 2.0), Round(400 - view.height() / 2.0)));

    // Ctrl + right button: zoom out about a point of the zoomed picture.
    const QPoint at = Scroll(w) + QPoint(view.width() / 2, view.height() / 2);
    modNavigator::ZoomOut(w, float(at.x()), float(at.y()));
    EXPECT_DOUBLE_EQ(MeshZoom(w), 1);
    EXPECT_EQ(Scroll(w), QPoint(std::max(0, Round(at.x() / 2.0 - view.width() / 2.0)),
                                std::max(0, Round(at.y() / 2.0 - view.height() / 2.0))));

    // Right button alone: centre on the point, at the same zoom.
    modNavigator::SetZoom(w, 300, 0, 0);
    modNavigator::CenterViewOnCanvasPoint(w, 3000, 2400);
    EXPECT_DOUBLE_EQ(MeshZoom(w), 3);
    EXPECT_EQ(Scroll(w), QPoint(Round(3000 - view.width() / 2.0), Round(2400 - view.height() / 2.0)));
    // A point near the edge goes as far as the scroll range allows.
    modNavigator::CenterViewOnCanvasPoint(w, 5990, 4490);
    EXPECT_EQ(Scroll(w), QPoint(w->GetHScroll()->maximum(), w->GetVScroll()->maximum()));
    modNavigator::CenterViewOnCanvasPoint(w, 5, 5);
    EXPECT_EQ(Scroll(w), QPoint(0, 0));
}

TEST_F(Zoom, RectangleGrowsToThePictureSizeAndScrollsToItsCorner)
{
    frmPattern* w = NewCanvas(1000, 800);
    ASSERT_TRUE(w);
    // 100 x 50 picture pixels on a picture 1000 wide at zoom 1: 1000 %.
    modNavigator::SetZoomRectangleStart(100, 120);
    modNavigator::ZoomToRectangle(w, 200, 170);
    EXPECT_DOUBLE_EQ(MeshZoom(w), 10);
    EXPECT_DOUBLE_EQ(CanvasZoom(w), 10);
    EXPECT_EQ(Scroll(w), QPoint(1000, 1200));
    EXPECT_EQ(w->CanvasPicture()->pos(), QPoint(-1000, -1200));
    EXPECT_TRUE(w->CanvasPicture()->isVisible());

    // Dragged the other way round: the same zoom and view.
    modNavigator::SetZoom(w, 100, 0, 0);
    modNavigator::SetZoomRectangleStart(200, 170);
    modNavigator::ZoomToRectangle(w, 100, 120);
    EXPECT_DOUBLE_EQ(MeshZoom(w), 10);
    EXPECT_EQ(Scroll(w), QPoint(1000, 1200));

    // A taller rectangle goes by the height, at the present zoom: 800 * 10 /
    // 400 = 20, capped at 16383 / 1000.
    modNavigator::SetZoomRectangleStart(0, 0);
    modNavigator::ZoomToRectangle(w, 100, 400);
    EXPECT_DOUBLE_EQ(MeshZoom(w), 16.383);

    // No width or no height: nothing.
    modNavigator::SetZoom(w, 200, 0, 0);
    const QPoint before = Scroll(w);
    modNavigator::SetZoomRectangleStart(50, 60);
    modNavigator::ZoomToRectangle(w, 50, 300);
    modNavigator::ZoomToRectangle(w, 300, 60);
    EXPECT_DOUBLE_EQ(MeshZoom(w), 2);
    EXPECT_EQ(Scroll(w), before);
}

TEST_F(Zoom, OriginalSizeAndFitOnScreen)
{
    frmPattern* w = NewCanvas(1234, 567);
    ASSERT_TRUE(w);
    modNavigator::SetZoom(w, 250, 0, 0);
    w->SubWindow()->showNormal();

    modNavigator::ZoomOriginalSize(w);
    EXPECT_TRUE(w->SubWindow()->isMaximized());
    EXPECT_DOUBLE_EQ(MeshZoom(w), 0.999999999);
    EXPECT_DOUBLE_EQ(CanvasZoom(w), 0.999999999);
    EXPECT_EQ(Picture(w), QSize(1234, 567));
    EXPECT_EQ(Scroll(w), QPoint(0, 0));
    EXPECT_EQ(w->CanvasPicture()->pos(), QPoint(0, 0));

    // Fit on screen: the whole canvas in the viewport, touching it on the
    // side whose ratio is the tighter one.
    for (const QSizeF canvas : {QSizeF(400, 800), QSizeF(800, 800), QSizeF(3000, 1000)}) {
        SCOPED_TRACE(testing::Message() << canvas.width() << "x" << canvas.height());
        const float cw = float(canvas.width()), ch = float(canvas.height());
        w->GetPatternSampler()->Initialize(w, cw, ch, QString(), true, false, 72);
        modNavigator::SetZoom(w, 300, 0, 0);
        modNavigator::ZoomFitOnScreen(w);
        const QSize view = View(w);
        const double fit = std::min(view.width() / canvas.width(), view.height() / canvas.height());
        EXPECT_NEAR(MeshZoom(w), fit, 1e-12);
        EXPECT_DOUBLE_EQ(CanvasZoom(w), MeshZoom(w));
        EXPECT_LE(Picture(w).width(), view.width());
        EXPECT_LE(Picture(w).height(), view.height());
        EXPECT_EQ(Scroll(w), QPoint(0, 0));
    }
}

TEST_F(Zoom, ScrollBarsMoveThePictureAndFollowItsSize)
{
    frmPattern* w = NewCanvas(3000, 2000);
    ASSERT_TRUE(w);
    const QSize view = View(w);
    QScrollBar* h = w->GetHScroll();
    QScrollBar* v = w->GetVScroll();
    EXPECT_EQ(h->maximum(), 3000 - view.width());
    EXPECT_EQ(v->maximum(), 2000 - view.height());
    EXPECT_TRUE(h->isEnabled());
    EXPECT_EQ(h->singleStep(), 50);
    EXPECT_EQ(h->pageStep(), 200);

    // Dragging the thumb moves the picture as it goes.
    h->setSliderDown(true);
    h->setSliderPosition(120);
    EXPECT_EQ(w->CanvasPicture()->x(), -120);
    h->setSliderPosition(130);
    EXPECT_EQ(w->CanvasPicture()->x(), -130);
    h->setSliderDown(false);
    h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(w->CanvasPicture()->x(), -180);
    v->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(w->CanvasPicture()->y(), -200);

    // Smaller than the viewport: no range, bars off.
    modNavigator::SetZoom(w, 10, 0, 0);
    EXPECT_EQ(h->maximum(), 0);
    EXPECT_FALSE(h->isEnabled());
    EXPECT_FALSE(v->isEnabled());
    EXPECT_EQ(w->CanvasPicture()->pos(), QPoint(0, 0));
}

// The canvas picture may be 16383 pixels a side; its back store holds only
// what the viewport shows.
TEST_F(Zoom, BackStoreStaysTheSizeOfTheVisibleArea)
{
    const struct {
        float Width, Height;
        double Percent;
    } cases[] = {
        {1000, 500, 100},     {1000, 500, 2000},     {1000, 500, 10},
        {16383, 16383, 100}, {16383, 16383, 5000}, {200, 16383, 900},
    };
    frmPattern* w = NewCanvas(100, 100);
    ASSERT_TRUE(w);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << "x" << c.Height << " at " << c.Percent);
        w->GetPatternSampler()->Initialize(w, c.Width, c.Height, QString(), true, false, 72);
        modNavigator::SetZoom(w, c.Percent, 0, 0);
        w->GetHScroll()->setValue(w->GetHScroll()->maximum());
        w->GetVScroll()->setValue(w->GetVScroll()->maximum() / 2);
        Flush();
        w->RefreshWindow(true);
        platform::PictureBox* pic = w->CanvasPicture();
        const QSize view = View(w);
        EXPECT_LE(std::max(pic->width(), pic->height()), 16383);
        const QRect shown = QRect(-pic->pos(), view) & pic->rect();
        EXPECT_EQ(pic->Surface().VisibleRect(), shown);
        EXPECT_EQ(pic->Surface().Store().size(), shown.size());
        EXPECT_LE(pic->Surface().Store().sizeInBytes(), qsizetype(view.width()) * view.height() * 4);
    }
    // A canvas 16383 pixels high allows no zoom beyond its own size.
    EXPECT_DOUBLE_EQ(MeshZoom(w), 1);
    EXPECT_EQ(Picture(w), QSize(200, 16383));
}

// The zoom tool on the canvas itself: Ctrl + left press zooms in about the
// point, Ctrl + right press zooms out, a right press centres, and a drag
// zooms to its rectangle.
TEST_F(Zoom, TheZoomToolOnTheCanvas)
{
    frmPattern* w = NewCanvas(2000, 1500);
    ASSERT_TRUE(w);
    modUI::ToggleZoomSelect();
    ASSERT_TRUE(modUI::ZoomSelectToolActive);
    QWidget* canvas = w->CanvasPicture();
    const QSize view = View(w);
    const auto click = [&](Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint at) {
        QTest::mousePress(canvas, button, mods, at);
        QTest::mouseRelease(canvas, button, mods, at);
        Flush();
    };

    click(Qt::LeftButton, Qt::ControlModifier, QPoint(300, 200));
    EXPECT_DOUBLE_EQ(MeshZoom(w), 2);
    EXPECT_DOUBLE_EQ(CanvasZoom(w), 2);
    EXPECT_EQ(Scroll(w), QPoint(Round(600 - view.width() / 2.0), Round(400 - view.height() / 2.0)));

    // About the middle of the view, a point of the zoomed picture.
    const QPoint middle = Scroll(w) + QPoint(view.width() / 2, view.height() / 2);
    click(Qt::RightButton, Qt::ControlModifier, middle);
    EXPECT_DOUBLE_EQ(MeshZoom(w), 1);
    EXPECT_EQ(Scroll(w), QPoint(std::max(0, Round(middle.x() / 2.0 - view.width() / 2.0)),
                                std::max(0, Round(middle.y() / 2.0 - view.height() / 2.0))));

    // A right press alone centres the view on the point at the same zoom.
    modNavigator::SetZoom(w, 300, 0, 0);
    Flush();
    const QPoint corner = Scroll(w) + QPoint(view.width() - 20, view.height() - 30);
    click(Qt::RightButton, {}, corner);
    EXPECT_DOUBLE_EQ(MeshZoom(w), 3);
    EXPECT_EQ(Scroll(w), QPoint(Round(corner.x() - view.width() / 2.0), Round(corner.y() - view.height() / 2.0)));

    // A drag from (100, 120) to (200, 170) on a picture 1000 wide: 1000 %.
    frmPattern* r = NewCanvas(1000, 800);
    ASSERT_TRUE(r);
    modUI::ToggleZoomSelect();  // a new window resets the tools
    ASSERT_TRUE(modUI::ZoomSelectToolActive);
    canvas = r->CanvasPicture();
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(100, 120));
    QTest::mouseMove(canvas, QPoint(150, 140));
    QTest::mouseMove(canvas, QPoint(200, 170));
    EXPECT_DOUBLE_EQ(MeshZoom(r), 1);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(200, 170));
    Flush();
    EXPECT_DOUBLE_EQ(MeshZoom(r), 10);
    EXPECT_DOUBLE_EQ(CanvasZoom(r), 10);
    EXPECT_EQ(Scroll(r), QPoint(1000, 1200));
    EXPECT_EQ(r->CanvasPicture()->pos(), QPoint(-1000, -1200));

    // A click without a drag is a rectangle of no size: nothing.
    click(Qt::LeftButton, {}, QPoint(1050, 1250));
    EXPECT_DOUBLE_EQ(MeshZoom(r), 10);
    EXPECT_EQ(Scroll(r), QPoint(1000, 1200));
}
