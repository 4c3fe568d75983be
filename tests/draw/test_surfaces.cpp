// A surface that is no widget: a plain image, drawn on by the same drawers
// as the canvas.
#include "DrawFixture.h"

using namespace drawtest;
using platform::RGB;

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

