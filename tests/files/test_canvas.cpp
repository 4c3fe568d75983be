#include "BmpGifFiles.h"
#include "JpegFiles.h"
#include "ScriptedDialogs.h"
#include "TestWindow.h"
#include "platform/Colour.h"

#include <QImage>
#include <QImageReader>
#include <QScopeGuard>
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

// A JPEG background picture reads as Qt's own reader reads it (grey in 8
// bits, colour in 32), pixel for pixel and not turned by an orientation tag;
// so does one whose data is whole but that lacks its end marker.
TEST(Canvas, IntactJpegPicturesReadAsQtReadsThem)
{
    QTemporaryDir dir;
    const QList<JpegFile> files = IntactJpegs(dir);
    ASSERT_EQ(files.size(), 7);
    for (const JpegFile& f : files) {
        SCOPED_TRACE(f.Name.toStdString());
        const QImage want = QImageReader(f.Path).read();
        ASSERT_FALSE(want.isNull());
        QImage got;
        ASSERT_TRUE(clsSampler::LoadBackGroundPicture(f.Path, got));
        EXPECT_EQ(Difference(got, want).toStdString(), "");
    }
    // Qt's limit of 0 is no limit.
    const int limit = QImageReader::allocationLimit();
    const auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });
    QImageReader::setAllocationLimit(0);
    QImage got;
    EXPECT_TRUE(clsSampler::LoadBackGroundPicture(files.first().Path, got));
    EXPECT_FALSE(got.isNull());
}

// A JPEG background picture that cannot be read whole is refused with the
// reason, whatever its size, and so is one whose picture takes more memory
// than Qt's reader allows (a picture at that limit is decoded, and found to
// hold less data than its size asks); so is a BMP or GIF that Qt's reader
// shows with a part filled in. The canvas keeps the picture it had. A whole
// BMP or GIF, with bytes after it or without the GIF trailer, is taken.
TEST(Canvas, PicturesThatCannotBeReadWholeAreRefusedWithTheReason)
{
    ASSERT_EQ(QImageReader::allocationLimit(), 128);
    QTemporaryDir dir;
    const QString truncated = QStringLiteral("The file ends before its JPEG picture does: it is truncated.");
    const QString damaged =
        QStringLiteral("The JPEG picture is damaged, or stored in a way this program cannot decode.");
    const QString good = dir.filePath(QStringLiteral("good.jpg"));
    ASSERT_TRUE(NoisyPicture(QSize(64, 48)).save(good));
    const auto written = [&](const char* name, bool progressive) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QImageWriter writer(path, "jpeg");
        writer.setProgressiveScanWrite(progressive);
        EXPECT_TRUE(writer.write(NoisyPicture(QSize(300, 200))));
        return FileBytes(path);
    };
    const QByteArray baseline = written("baseline.jpg", false);
    const QByteArray progressive = written("progressive.jpg", true);
    // The file with its frame claiming w x h pixels.
    const auto claiming = [](QByteArray data, int w, int h) {
        const qsizetype frame = data.indexOf("\xFF\xC0");
        EXPECT_GT(frame, 0);
        const char size[4] = {char(h >> 8), char(h & 0xFF), char(w >> 8), char(w & 0xFF)};
        return frame > 0 ? data.replace(frame + 5, 4, QByteArray(size, 4)) : data;
    };
    struct Case {
        QString Name;
        QByteArray Data;
        QString Reason;
        bool QtTakesIt;  // Qt's reader gives a picture, part of it made up
    };
    QList<Case> cases = {
        {"cut.jpg", baseline.left(baseline.size() / 2), truncated, true},
        {"cut-progressive.jpg", progressive.left(progressive.size() / 2), truncated, true},
        {"too-large.jpg", claiming(baseline, 5793, 5793),
         QStringLiteral("The JPEG picture of 5793 x 5793 pixels takes 129 MiB, more than the 128 MiB this program "
                        "reads a picture into."),
         false},
        {"largest.jpg", claiming(baseline, 5792, 5792), damaged, true},
    };
    const QList<PictureBytes> pictures = BmpAndGifPictures();
    for (const PictureBytes& p : pictures)
        if (!p.Reason.isEmpty())
            cases.append({p.Name, p.Data, p.Reason, true});
    TestWindow w;
    w.Sampler.Initialize(&w, 100, 100, good, false, false, 72);
    const qint64 key = w.Sampler.getBackGroundPicture().cacheKey();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        const QString path = dir.filePath(c.Name);
        ASSERT_TRUE(WriteBytes(path, c.Data));
        EXPECT_EQ(QImageReader(path).read().isNull(), !c.QtTakesIt);
        ScriptedMessages msgs{
            {QStringLiteral("Could not load the background picture \"") + path + QStringLiteral("\": ") + c.Reason}};
        w.Sampler.Initialize(&w, 100, 100, path, false, false, 72);
        EXPECT_EQ(msgs.Shown().size(), 1);
        EXPECT_EQ(w.Sampler.GetBackGroundPictureFileName(), good);
        EXPECT_EQ(w.Sampler.getBackGroundPicture().cacheKey(), key);
    }
    for (const PictureBytes& p : pictures) {
        if (!p.Reason.isEmpty())
            continue;
        SCOPED_TRACE(p.Name.toStdString());
        const QString path = dir.filePath(p.Name);
        ASSERT_TRUE(WriteBytes(path, p.Data));
        w.Sampler.Initialize(&w, 100, 100, path, false, false, 72);
        EXPECT_EQ(w.Sampler.GetBackGroundPictureFileName(), path);
        EXPECT_EQ(Difference(w.Sampler.getBackGroundPicture(), QImageReader(path).read()).toStdString(), "");
        EXPECT_EQ(Difference(w.Sampler.getBackGroundPicture().convertToFormat(QImage::Format_RGB32),
                             p.Picture.convertToFormat(QImage::Format_RGB32))
                      .toStdString(),
                  "");
    }
}

// A run-length coded BMP whose data skips pixels gives them palette entry 0
// on every read, and so does the painted canvas; a BMP whose pixels index
// past its palette is held with a colour for every index, black past the
// file's, and painted so.
TEST(Canvas, PixelsAFileLeavesUnsetArePaletteEntryZero)
{
    QTemporaryDir dir;
    TestWindow w(OutputMode::Pattern, 100, 100);
    for (const PictureBytes& p : SkippingRleBmps() + QList<PictureBytes>{PastPaletteBmp()}) {
        SCOPED_TRACE(p.Name.toStdString());
        ASSERT_TRUE(WriteBytes(dir.filePath(p.Name), p.Data));
        const QString path = dir.filePath(p.Name);
        ScriptedMessages none;
        for (int read = 0; read < 3; ++read) {
            DirtyHeap(uchar(0x5A + read * 0x31));
            w.Sampler.Initialize(&w, 100, 100, path, false, false, 72);
            const QImage picture = w.Sampler.getBackGroundPicture();
            ASSERT_EQ(w.Sampler.GetBackGroundPictureFileName(), path);
            EXPECT_EQ(Difference(picture.convertToFormat(QImage::Format_RGB32), p.Picture).toStdString(), "");
            if (picture.format() == QImage::Format_Indexed8) {
                EXPECT_EQ(picture.colorCount(), 256);
            }
        }
        w.Sampler.Zoom(&w, 200);
        w.Canvas->Surface().Cls();
        w.Sampler.DrawBackGround(w.Canvas->Surface(), w.Container->size());
        for (int y = 0; y < p.Picture.height(); ++y)
            for (int x = 0; x < p.Picture.width(); ++x) {
                const QRgb c = p.Picture.pixel(x, y);
                EXPECT_EQ(w.Canvas->Surface().Point(2 * x + 1, 2 * y + 1), platform::RGB(qRed(c), qGreen(c), qBlue(c)))
                    << x << "," << y;
            }
    }
}

// A background picture that cannot be read says why: cut short, damaged, or
// too large for the memory a picture is read into (with its size in
// pixels). A whole PNG, and a BMP whose data offset is 0, are taken with the
// file's pixels, the BMP as the same file with its offset written.
TEST(Canvas, ARefusalSaysWhatIsWrong)
{
    ASSERT_EQ(QImageReader::allocationLimit(), 128);
    QTemporaryDir dir;
    TestWindow w;
    for (const PictureBytes& p : PicturesWithReasons(128)) {
        SCOPED_TRACE(p.Name.toStdString());
        const QString path = dir.filePath(p.Name);
        ASSERT_TRUE(WritePicture(path, p));
        if (!p.Reason.isEmpty()) {
            ScriptedMessages msgs{{QStringLiteral("Could not load the background picture \"") + path +
                                   QStringLiteral("\": ") + p.Reason}};
            w.Sampler.Initialize(&w, 100, 100, path, false, false, 72);
            EXPECT_EQ(msgs.Shown().size(), 1);
            EXPECT_NE(w.Sampler.GetBackGroundPictureFileName(), path);
            continue;
        }
        w.Sampler.Initialize(&w, 100, 100, path, false, false, 72);
        EXPECT_EQ(w.Sampler.GetBackGroundPictureFileName(), path);
        EXPECT_EQ(Difference(w.Sampler.getBackGroundPicture().convertToFormat(QImage::Format_RGB32),
                             p.Picture.convertToFormat(QImage::Format_RGB32))
                      .toStdString(),
                  "");
    }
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
