// Surfaces that are no widget: a plain image and a page of a paint device,
// drawn on by the same drawers as the canvas.
#include "DrawFixture.h"
#include "SampleDocument.h"
#include "model/clsMesh.h"
#include "platform/PageSurface.h"

#include <QPainter>

using namespace drawtest;
using platform::RGB;
using testsupport::MakeSegment;
using testsupport::V;

namespace {

constexpr std::int32_t kGrey = RGB(128, 128, 128);

// An image of `size` in `colour`, at `dpi` pixels per inch.
QImage Filled(QSize size, std::int32_t colour, int dpi = 96, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(platform::ToQColor(colour));
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    return image;
}

std::int32_t Pixel(const QImage& image, int x, int y) { return platform::FromQColor(image.pixelColor(x, y)); }

// A document of one blue segment from (10, 20) to (90, 20), drawn whole.
clsMesh OneSegment()
{
    modSettings::SetDefaults();
    clsMesh doc;
    doc.Initialize();
    doc.ZoomFactor = 1;
    doc.AddSegment(MakeSegment(QString(), {V(10, 20), V(90, 20)}));
    doc.EditSegment(1, QStringLiteral("S"), kBlue);
    doc.DrawSetArea(0, 0, 1000, 1000);
    return doc;
}

}  // namespace

TEST(ImageSurface, StartsAsItsImageAndHandsBackWhatWasDrawn)
{
    // Any format is taken as 32-bit RGB; the image given stays as it was.
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888}) {
        SCOPED_TRACE(int(format));
        const QImage image = Filled(QSize(60, 40), kGrey, 96, format);
        platform::ImageSurface s(image);
        EXPECT_EQ(s.ScaleWidth(), 60);
        EXPECT_EQ(s.ScaleHeight(), 40);
        EXPECT_EQ(s.VisibleRect(), QRect(0, 0, 60, 40));
        EXPECT_EQ(s.Position(), QPoint(0, 0));
        EXPECT_EQ(s.Point(30, 30), kGrey);
        s.ForeColor = kBlue;
        s.Line(0, 10, 60, 10);
        EXPECT_EQ(s.Point(59, 10), kBlue);
        EXPECT_EQ(s.Image().format(), QImage::Format_RGB32);
        EXPECT_EQ(Pixel(s.Image(), 5, 10), kBlue);
        EXPECT_EQ(Pixel(s.Image(), 5, 11), kGrey);
        EXPECT_EQ(Pixel(image, 5, 10), kGrey);
        // Clearing fills with the background colour.
        s.Cls();
        EXPECT_EQ(s.Point(5, 10), kWhite);
    }
    // A blank one is its background colour; an empty one has no pixels.
    platform::ImageSurface blank(QSize(5, 5));
    EXPECT_EQ(blank.Point(4, 4), kWhite);
    EXPECT_EQ(blank.Point(5, 4), -1);
    platform::ImageSurface none{QImage()};
    none.Line(0, 0, 10, 10);
    EXPECT_TRUE(none.Image().isNull());
}

TEST(ImageSurface, TextMeasuresAtTheImagesResolution)
{
    platform::ImageSurface screen(Filled(QSize(10, 10), kWhite, 96));
    platform::ImageSurface fine(Filled(QSize(10, 10), kWhite, 192));
    for (platform::Surface* s : {static_cast<platform::Surface*>(&screen), static_cast<platform::Surface*>(&fine)})
        s->FontSize = 12;
    const double ratio = fine.TextHeight(QStringLiteral("Hg")) / screen.TextHeight(QStringLiteral("Hg"));
    EXPECT_NEAR(ratio, 2, 0.15);
}

TEST(PageSurface, TheDrawersDrawOnAPageThatFinishPaintsOntoItsDevice)
{
    clsMesh doc = OneSegment();
    QImage page = Filled(QSize(200, 100), kGrey, 300);
    {
        platform::PageSurface s(page);
        EXPECT_EQ(s.ScaleWidth(), 200);
        EXPECT_EQ(s.ScaleHeight(), 100);
        doc.DrawSegments(s, false);
        doc.CopySymmetry(Vertex{150, 100, 255, 1, false});
        doc.DrawSymmetryLine(s, nullptr);
        // Nothing reaches the device before Finish.
        EXPECT_EQ(Pixel(page, 50, 20), kGrey);
        EXPECT_TRUE(s.Finish());
    }
    EXPECT_EQ(Pixel(page, 10, 20), kBlue);
    EXPECT_EQ(Pixel(page, 89, 20), kBlue);
    EXPECT_EQ(Pixel(page, 90, 20), kWhite);  // end pixel left out
    EXPECT_EQ(Pixel(page, 150, 50), kRed);
    EXPECT_EQ(Pixel(page, 50, 60), kWhite);  // the page is painted whole
    EXPECT_EQ(page.dotsPerMeterX(), qRound(300 / 0.0254));

    // Through a painter the caller holds open, as a printer keeps one
    // across its pages.
    QImage second = Filled(QSize(200, 100), kGrey);
    {
        platform::PageSurface s(second);
        s.ForeColor = kBlue;
        s.PSet(3, 4);
        QPainter p(&second);
        EXPECT_TRUE(s.Finish(&p));
    }
    EXPECT_EQ(Pixel(second, 3, 4), kBlue);
    EXPECT_EQ(Pixel(second, 4, 4), kWhite);

    // A device without pixels is not painted.
    QImage empty;
    platform::PageSurface nothing(empty);
    nothing.Line(0, 0, 5, 5);
    EXPECT_FALSE(nothing.Finish());
}
