#include "ScriptedDialogs.h"
#include "TestWindow.h"
#include "platform/Colour.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace testsupport;

TEST(Canvas, ResolutionIsARatioToTheScreen)
{
    clsSampler s;
    s.SetCanvasResolution(72);
    EXPECT_EQ(s.getCanvasResolution(), 0.75);
    s.SetCanvasResolution(300);
    EXPECT_EQ(s.getCanvasResolution(), 3.125);
}

TEST(Canvas, InitializeSizesTheCanvasPicture)
{
    TestWindow w(OutputMode::Pattern, 640, 480);
    w.Sampler.ZoomFactor = 3;
    w.Sampler.Initialize(&w, 300, 150, {}, false, true, 96);
    EXPECT_EQ(w.Canvas->width(), 300);
    EXPECT_EQ(w.Canvas->height(), 150);
    EXPECT_EQ(w.AxisX, 150);
    EXPECT_EQ(w.Sampler.ZoomFactor, 1);
    EXPECT_EQ(w.Sampler.getCanvasResolution(), 1);
    EXPECT_FALSE(w.Sampler.GetCanvas().CenterBackGroundImage);
}

TEST(Canvas, ZoomSizesTheCanvasPicture)
{
    struct Case {
        OutputMode::Kind mode;
        int w, h;
    };
    for (const Case& c : {Case{OutputMode::Render, 150, 76}, Case{OutputMode::Pattern, 152, 76}}) {
        SCOPED_TRACE(c.mode);
        TestWindow w(c.mode);
        w.Sampler.Initialize(&w, 101, 51, {}, false, false, 72);
        w.Sampler.Zoom(&w, 150);
        EXPECT_EQ(w.Sampler.ZoomFactor, 1.5);
        EXPECT_EQ(w.Canvas->width(), c.w);  // 151.5 goes to the even 152
        EXPECT_EQ(w.Canvas->height(), c.h);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

TEST(Canvas, CentredPictureIsPaintedWhereItBelongs)
{
    QTemporaryDir dir;
    QImage pic(100, 50, QImage::Format_RGB32);
    pic.fill(Qt::red);
    const QString path = dir.filePath("pic.bmp");
    ASSERT_TRUE(pic.save(path));

    TestWindow w(OutputMode::Pattern, 600, 300);
    w.Sampler.Initialize(&w, 300, 150, path, true, false, 72);
    w.Sampler.Zoom(&w, 200);
    ASSERT_EQ(w.Canvas->width(), 600);
    w.Canvas->Surface().Cls();
    w.Sampler.DrawBackGround(w.Canvas->Surface(), w.Container->size());
    const std::int32_t red = platform::RGB(255, 0, 0);
    const std::int32_t white = platform::RGB(255, 255, 255);
    EXPECT_EQ(w.Canvas->Surface().Point(200, 100), red);
    EXPECT_EQ(w.Canvas->Surface().Point(399, 199), red);
    EXPECT_EQ(w.Canvas->Surface().Point(300, 150), red);
    EXPECT_EQ(w.Canvas->Surface().Point(199, 150), white);
    EXPECT_EQ(w.Canvas->Surface().Point(300, 99), white);
    EXPECT_EQ(w.Canvas->Surface().Point(400, 150), white);
    EXPECT_EQ(w.Canvas->Surface().Point(300, 200), white);

    // Scrolled by (150, 50) inside a 200 x 100 viewport: only that part is
    // painted, the picture stays put on the canvas.
    w.Container->resize(200, 100);
    w.Canvas->move(-150, -50);
    w.Canvas->Surface().UpdateStore();
    w.Canvas->Surface().Cls();
    w.Sampler.DrawBackGround(w.Canvas->Surface(), w.Container->size());
    EXPECT_EQ(w.Canvas->Surface().Store().size(), QSize(200, 100));
    EXPECT_EQ(w.Canvas->Surface().Point(200, 100), red);
    EXPECT_EQ(w.Canvas->Surface().Point(199, 100), white);
    EXPECT_EQ(w.Canvas->Surface().Point(349, 149), red);

    // Without a container nothing is painted; without a picture the target
    // is cleared to its background.
    w.Canvas->Surface().Cls();
    w.Sampler.DrawBackGround(w.Canvas->Surface(), std::nullopt);
    EXPECT_EQ(w.Canvas->Surface().Point(200, 100), white);
    clsSampler none;
    none.ZoomFactor = 1;
    w.Canvas->Surface().ForeColor = red;
    w.Canvas->Surface().Rect(150, 50, 350, 150, true);
    none.DrawBackGround(w.Canvas->Surface(), w.Container->size());
    EXPECT_EQ(w.Canvas->Surface().Point(200, 100), white);
}

TEST(Canvas, PictureThatFailsToLoadKeepsTheOldOne)
{
    QTemporaryDir dir;
    QImage pic(4, 4, QImage::Format_RGB32);
    pic.fill(Qt::green);
    const QString good = dir.filePath("good.jpg");
    ASSERT_TRUE(pic.save(good));
    const QString bad = dir.filePath("bad.gif");
    WriteAll(bad, "not a picture");

    TestWindow w;
    w.Sampler.Initialize(&w, 100, 100, good, false, false, 72);
    const qint64 key = w.Sampler.getBackGroundPicture().cacheKey();
    ASSERT_FALSE(w.Sampler.getBackGroundPicture().isNull());
    {
        ScriptedMessages msgs{{QStringLiteral("Could not load the background picture \"") + bad}};
        w.Sampler.Initialize(&w, 100, 100, bad, false, false, 72);
        ASSERT_EQ(msgs.Shown().size(), 1);
        EXPECT_EQ(msgs.Shown()[0].Icon, platform::MsgIcon::Critical);
    }
    EXPECT_EQ(w.Sampler.GetBackGroundPictureFileName(), good);
    EXPECT_EQ(w.Sampler.getBackGroundPicture().cacheKey(), key);
    // An empty name keeps the picture and its name too.
    w.Sampler.Initialize(&w, 100, 100, {}, false, false, 72);
    EXPECT_EQ(w.Sampler.GetBackGroundPictureFileName(), good);
    EXPECT_EQ(w.Sampler.getBackGroundPicture().cacheKey(), key);
}

// A document whose picture is missing when it is opened keeps the picture's
// name, so saving it again does not lose the link.
TEST(Canvas, AMissingPictureKeepsItsNameThroughLoadAndSave)
{
    QTemporaryDir dir;
    QImage pic(4, 4, QImage::Format_RGB32);
    pic.fill(Qt::green);
    const QString picture = dir.filePath("plan.bmp");
    ASSERT_TRUE(pic.save(picture));
    const QString doc = dir.filePath("doc.xml");
    {
        TestWindow w;
        w.Sampler.Initialize(&w, 100, 100, picture, true, false, 72);
        ASSERT_TRUE(w.Mesh.Save(w, doc));
    }
    ASSERT_TRUE(QFile::remove(picture));
    TestWindow opened;
    {
        ScriptedMessages msgs{{QStringLiteral("Could not load the background picture \"") + picture}};
        ASSERT_TRUE(opened.Mesh.Load(opened, doc));
    }
    EXPECT_EQ(opened.Sampler.GetBackGroundPictureFileName(), picture);
    EXPECT_TRUE(opened.Sampler.getBackGroundPicture().isNull());
    const QString again = dir.filePath("again.xml");
    ASSERT_TRUE(opened.Mesh.Save(opened, again));
    EXPECT_TRUE(ReadAll(again).contains(("<PictureFileName>" + picture + "</PictureFileName>").toUtf8()));
}

TEST(Canvas, CloneSharesThePictureAndCopiesTheRest)
{
    QTemporaryDir dir;
    // A 1 x 1 GIF picture.
    const QString path = dir.filePath("p.gif");
    WriteAll(path, QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                              "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01"
                              "\x00\x00\x02\x02D\x01\x00;",
                              43));
    TestWindow w;
    w.Sampler.Initialize(&w, 100, 100, path, false, false, 72);
    w.Sampler.SamplerPointCount = 3;
    w.Sampler.ZoomFactor = 2;
    ASSERT_EQ(w.Sampler.getBackGroundPicture().size(), QSize(1, 1));
    auto c = w.Sampler.Clone();
    EXPECT_EQ(c->GetCanvas(), w.Sampler.GetCanvas());
    EXPECT_EQ(c->getBackGroundPicture().cacheKey(), w.Sampler.getBackGroundPicture().cacheKey());
    EXPECT_EQ(c->SamplerPointCount, 3);
    EXPECT_EQ(c->ZoomFactor, 2);
    CanvasRecord r = c->GetCanvas();
    r.PictureFileName = QStringLiteral("other");
    c->SetCanvas(r);
    EXPECT_EQ(w.Sampler.GetBackGroundPictureFileName(), path);
}
