// JPEG textures: intact ones read as Qt reads them, larger ones than the
// device takes read reduced to its largest texture, within the memory of
// that texture, and any that cannot be read whole refused with the real
// reason, whatever their size.
#include "../../bench/BenchMemory.h"
#include "JpegFiles.h"
#include "ScriptedDialogs.h"
#include "platform/Surface.h"
#include "render/RenderDevice.h"
#include "render/TexturePicture.h"
#include "render/clsDirectX.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using testsupport::FileBytes;
using testsupport::ScriptedMessages;

const QString Truncated = QStringLiteral("The file ends before its JPEG picture does: it is truncated.");

namespace {

constexpr int Side = RenderDevice::MaxTextureWidth;

// The colour of the 8 x 8 pixel block (bx, by) of the test pictures: one
// JPEG block each, so every block stays flat and its colour all but exact.
QRgb BlockColour(int bx, int by)
{
    std::uint32_t h = std::uint32_t(bx) * 2654435761u ^ (std::uint32_t(by) * 40503u + 0x9E3779B9u);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return 0xFF000000u | (h & 0xFFFFFFu);
}

// Writes the block picture of w x h pixels.
QString BlockJpeg(const QTemporaryDir& dir, const char* name, int w, int h, bool progressive = false)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    std::vector<std::uint8_t> blockRow;  // the row of the blocks last written
    int blockY = -1;
    const bool written = WriteJpeg(path, {w, h, 3, 95, progressive}, [&](int y, std::uint8_t* row) {
        if (y / 8 != blockY) {
            blockY = y / 8;
            blockRow.resize(std::size_t(w) * 3);
            for (int x = 0; x < w; ++x) {
                const QRgb c = BlockColour(x / 8, blockY);
                blockRow[3 * std::size_t(x)] = std::uint8_t(qRed(c));
                blockRow[3 * std::size_t(x) + 1] = std::uint8_t(qGreen(c));
                blockRow[3 * std::size_t(x) + 2] = std::uint8_t(qBlue(c));
            }
        }
        std::memcpy(row, blockRow.data(), blockRow.size());
    });
    EXPECT_TRUE(written) << name;
    return path;
}

// Pixel (x, y) of the block picture of `from` pixels reduced to `to` by
// area averaging: the mean of the source over the part it covers.
QRgb Averaged(QSize from, QSize to, int x, int y)
{
    // The source pixels under target pixel k, each with its overlap (in
    // units of 1 / to).
    const auto under = [](int k, long long fromN, long long toN, auto&& f) {
        const long long a = k * fromN, b = (k + 1) * fromN;
        for (long long i = a / toN; i * toN < b; ++i)
            f(int(i), double(std::min(b, (i + 1) * toN) - std::max(a, i * toN)));
    };
    double sum[3] = {};
    under(y, from.height(), to.height(), [&](int sy, double wy) {
        under(x, from.width(), to.width(), [&](int sx, double wx) {
            const QRgb c = BlockColour(sx / 8, sy / 8);
            sum[0] += qRed(c) * wx * wy;
            sum[1] += qGreen(c) * wx * wy;
            sum[2] += qBlue(c) * wx * wy;
        });
    });
    const double area = double(from.width()) * from.height();
    return qRgb(int(std::lround(sum[0] / area)), int(std::lround(sum[1] / area)), int(std::lround(sum[2] / area)));
}

bool Near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The corners, the middle and points spread over a picture of `size`.
QList<QPoint> ChosenPoints(QSize size)
{
    const int w = size.width(), h = size.height();
    QList<QPoint> points{{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, h / 2}};
    std::uint32_t r = 12345;
    for (int i = 0; i < 40; ++i) {
        r = r * 1103515245u + 12345u;
        const int x = int((r >> 8) % std::uint32_t(w));
        r = r * 1103515245u + 12345u;
        points.append({x, int((r >> 8) % std::uint32_t(h))});
    }
    return points;
}

class JpegTextures : public ::testing::Test {
protected:
    QTemporaryDir Dir;
};

}  // namespace

// An intact JPEG the device takes whole reads as Qt's own reader reads it,
// pixel for pixel, and is not turned by an orientation tag; so does one
// whose data is whole but that lacks its end marker.
TEST_F(JpegTextures, IntactOnesReadAsQtReadsThem)
{
    const QList<testsupport::JpegFile> files = testsupport::IntactJpegs(Dir);
    ASSERT_EQ(files.size(), 7);
    for (const testsupport::JpegFile& f : files) {
        SCOPED_TRACE(f.Name.toStdString());
        QImageReader qt(f.Path);
        if (f.Name == QLatin1String("turned.jpg")) {
            EXPECT_EQ(qt.transformation(), QImageIOHandler::TransformationRotate90);
        }
        const QImage want = qt.read().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(want.isNull());
        const render::TexturePicture got = render::ReadTexturePicture(f.Path);
        ASSERT_FALSE(got.Image.isNull()) << got.Reason.toStdString();
        EXPECT_EQ(testsupport::Difference(got.Image, want).toStdString(), "");
    }
}

// The texture load refuses a JPEG cut to half its bytes, small or large,
// baseline or progressive, with one message naming the file and the
// truncation, and keeps no texture; the intact one loads as drawn.
TEST_F(JpegTextures, TheTextureLoadRefusesACutOneWhateverItsSize)
{
    struct Case {
        const char* Name;
        int Side;
        bool Progressive;
        bool Cut;
    };
    const Case cases[] = {
        {"3000.jpg", 3000, false, true},
        {"4000.jpg", 4000, false, true},
        {"progressive.jpg", 3000, true, true},
        {"intact.jpg", 3000, false, false},
    };
    platform::ImageSurface target(QSize(16, 16));
    clsDirectX engine;
    ASSERT_TRUE(engine.Initialise(QStringLiteral("Hardware"), &target));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = BlockJpeg(Dir, c.Name, c.Side, c.Side, c.Progressive);
        QFile file(path);
        ScriptedMessages messages;
        if (c.Cut) {
            ASSERT_TRUE(file.resize(file.size() / 2));
            messages.Add(QStringLiteral("Unable to Load Texture: ") + path, platform::MsgResult::OK);
        }
        const std::int32_t index = engine.LoadTexture(path, QStringLiteral("Point"));
        ASSERT_GT(index, 0);
        const auto& texture = engine.TextureList()[std::size_t(index)].Texture;
        QFile::remove(path);
        if (c.Cut) {
            EXPECT_FALSE(texture);
            ASSERT_EQ(messages.Shown().size(), 1);
            EXPECT_TRUE(messages.Shown()[0].Text.endsWith(QStringLiteral("\nAdditional Info: ") + Truncated))
                << messages.Shown()[0].Text.toStdString();
            continue;
        }
        ASSERT_TRUE(texture);
        ASSERT_EQ(texture->size(), QSize(c.Side, c.Side));
        for (const QPoint& p : ChosenPoints(texture->size()))
            EXPECT_TRUE(Near(texture->pixel(p), BlockColour(p.x() / 8, p.y() / 8), 3))
                << p.x() << "," << p.y() << ": " << std::hex << texture->pixel(p);
    }
}

// Every JPEG larger than the device takes loads with each side reduced to
// at most the device's, each pixel the mean of the part of the picture it
// covers; the largest side the JPEG library decodes too, and a progressive
// one.
TEST_F(JpegTextures, LargeOnesLoadReducedToTheDeviceSide)
{
    struct Case {
        const char* Name;
        QSize Size;
        bool Progressive;
    };
    const Case cases[] = {
        {"a.jpg", {8193, 8193}, false},
        {"b.jpg", {12000, 12000}, false},
        {"c.jpg", {65500, 16}, false},
        {"d.jpg", {24, 9001}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        platform::ImageSurface target(QSize(16, 16));
        clsDirectX engine;  // one a picture: one texture of 256 MB at a time
        ASSERT_TRUE(engine.Initialise(QStringLiteral("Hardware"), &target));
        const QString path = BlockJpeg(Dir, c.Name, c.Size.width(), c.Size.height(), c.Progressive);
        const std::int32_t index = engine.LoadTexture(path, QStringLiteral("Point"));
        const auto& texture = engine.TextureList()[std::size_t(index)].Texture;
        QFile::remove(path);
        ASSERT_TRUE(texture);
        const QSize reduced = c.Size.boundedTo(QSize(Side, Side));
        ASSERT_EQ(texture->size(), reduced);
        EXPECT_EQ(texture->format(), QImage::Format_RGB32);
        int wrong = 0;
        for (const QPoint& p : ChosenPoints(reduced)) {
            const QRgb want = Averaged(c.Size, reduced, p.x(), p.y()), got = texture->pixel(p);
            if (!Near(got, want, 3) && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << p.x() << "," << p.y() << ": " << std::hex << got << " not " << want;
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Grey and CMYK JPEGs read reduced give the colours Qt's reader gives them
// at the device's size.
TEST_F(JpegTextures, GreyAndCmykReadAsQtReadsThem)
{
    struct Case {
        int Components;
        std::uint8_t Samples[4];
    };
    const Case cases[] = {{1, {77}}, {4, {200, 150, 100, 180}}, {4, {10, 240, 128, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Components);
        const auto flat = [&c](int w) {
            return [&c, w](int, std::uint8_t* row) {
                for (int x = 0; x < w; ++x)
                    std::memcpy(row + x * c.Components, c.Samples, std::size_t(c.Components));
            };
        };
        const QString small = Dir.filePath(QStringLiteral("small.jpg"));
        const QString large = Dir.filePath(QStringLiteral("large.jpg"));
        ASSERT_TRUE(WriteJpeg(small, {16, 16, c.Components}, flat(16)));
        ASSERT_TRUE(WriteJpeg(large, {8200, 16, c.Components}, flat(8200)));
        const QImage qt = QImageReader(small).read();
        const render::TexturePicture reduced = render::ReadTexturePicture(large);
        ASSERT_FALSE(qt.isNull());
        ASSERT_FALSE(reduced.Image.isNull()) << reduced.Reason.toStdString();
        EXPECT_EQ(reduced.Image.size(), QSize(8192, 16));
        for (const QPoint p : {QPoint(0, 0), QPoint(4000, 8), QPoint(8191, 15)})
            EXPECT_TRUE(Near(reduced.Image.pixel(p), qt.pixel(8, 8), 1))
                << std::hex << reduced.Image.pixel(p) << " not " << qt.pixel(8, 8);
    }
}

// A picture that cannot be read is refused with what is wrong with it: a
// JPEG cut short or damaged, large or small, of one scan or several, one too
// large to decode, a file that is no picture.
TEST_F(JpegTextures, UnreadableOnesGetTheRealReason)
{
    const QString truncated = Truncated;
    const QString damaged =
        QStringLiteral("The JPEG picture is damaged, or stored in a way this program cannot decode.");
    const auto bytes = [](const QString& path) { return FileBytes(path); };
    const QByteArray large = bytes(BlockJpeg(Dir, "large.jpg", 8200, 64));
    const QByteArray small = bytes(BlockJpeg(Dir, "small.jpg", 64, 64));
    const QByteArray progressive = bytes(BlockJpeg(Dir, "progressive.jpg", 16, 16, true));
    // Pictures of noise, whose data is most of the file.
    const QImage noise = testsupport::NoisyPicture(QSize(64, 64));
    const auto written = [&](const char* name, const JpegShape& shape) {
        const QString path = Dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(WriteJpeg(path, shape, [&](int y, std::uint8_t* row) {
            for (int x = 0; x < shape.Width; ++x) {
                const QRgb c = noise.pixel(x, y);
                row[3 * x] = std::uint8_t(qRed(c));
                row[3 * x + 1] = std::uint8_t(qGreen(c));
                row[3 * x + 2] = std::uint8_t(qBlue(c));
            }
        }));
        return bytes(path);
    };
    const QByteArray noisy = written("noisy.jpg", {64, 64});
    const QByteArray noisyProgressive = written("noisy-progressive.jpg", {64, 64, 3, 95, true});
    const QByteArray arithmetic = written("arithmetic.jpg", {64, 64, 3, 95, false, true});
    const QByteArray perComponent = written("per-component.jpg", {64, 64, 3, 95, false, false, true});
    ASSERT_GT(large.size(), 4000);
    // The file up to the start of its second scan: the first scan whole.
    const auto firstScan = [](const QByteArray& data) {
        const qsizetype second = data.indexOf("\xFF\xDA", data.indexOf("\xFF\xDA") + 2);
        EXPECT_GT(second, 0);
        return data.left(second);
    };
    const auto half = [](const QByteArray& data) { return data.left(data.size() / 2); };
    // Bytes of the entropy-coded data overwritten with a pattern that is no
    // valid code.
    const auto garbled = [](QByteArray data) {
        for (int i = data.size() / 2; i < data.size() / 2 + 64; ++i)
            data[i] = char(0xFE);
        return data;
    };
    // A picture whose frame (baseline or progressive) claims a side of
    // `side` pixels.
    const auto claiming = [](QByteArray data, const char* frameMarker, int side) {
        const qsizetype frame = data.indexOf(QByteArray(frameMarker, 2));
        EXPECT_GT(frame, 0);
        const char size[4] = {char(side >> 8), char(side & 0xFF), char(side >> 8), char(side & 0xFF)};
        if (frame > 0)
            data.replace(frame + 5, 4, QByteArray(size, 4));
        return data;
    };

    struct Case {
        const char* Name;
        QByteArray Data;
        QString Error;  // a part of it
        QString Reason;
    };
    const Case cases[] = {
        {"cut.jpg", half(large), QStringLiteral("premature end of data segment"), truncated},
        {"cut-small.jpg", half(noisy), QStringLiteral("premature end of data segment"), truncated},
        {"cut-progressive.jpg", half(noisyProgressive), QString(), truncated},
        {"between-scans.jpg", firstScan(noisyProgressive), QStringLiteral("Premature end of JPEG file"), truncated},
        {"per-component-cut.jpg", firstScan(perComponent), QStringLiteral("Premature end of JPEG file"), truncated},
        {"per-component-no-end.jpg", perComponent.chopped(2), QStringLiteral("Premature end of JPEG file"),
         truncated},
        {"arithmetic-cut.jpg", half(arithmetic), QString(), truncated},
        {"marker-in-data.jpg", noisy.left(noisy.size() / 2) + "\xFF\xD0" + noisy.mid(noisy.size() / 2 + 2),
         QStringLiteral("Corrupt JPEG data"), damaged},
        {"garbled.jpg", garbled(large), QStringLiteral("Corrupt JPEG data"), damaged},
        {"cut-header.jpg", small.left(200), QString(), truncated},
        {"bad-frame.jpg", QByteArray("\xFF\xD8\xFF\xC0\x00\x02", 6) + QByteArray(64, 'x'),
         QStringLiteral("Bogus marker length"), damaged},
        {"huge.jpg", claiming(progressive, "\xFF\xC2", 65500), QStringLiteral("Backing store not supported"),
         QStringLiteral("The JPEG picture of 65500 x 65500 pixels is stored progressively, and decoding it takes "
                        "more than the 1600 MiB this program allows.")},
        {"wide.jpg", claiming(small, "\xFF\xC0", 65535), QStringLiteral("65500"),
         QStringLiteral("The JPEG picture of 65535 x 65535 pixels is larger than the JPEG library decodes: at most "
                        "65500 a side.")},
        {"text.jpg", QByteArray("no picture here\n"), QString(),
         QStringLiteral("The file was read, but it holds no picture in a format this program reads.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = Dir.filePath(QString::fromLatin1(c.Name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.Data);
        f.close();
        const render::TexturePicture p = render::ReadTexturePicture(path);
        EXPECT_TRUE(p.Image.isNull());
        EXPECT_FALSE(p.Error.isEmpty());
        EXPECT_TRUE(p.Error.contains(c.Error)) << p.Error.toStdString();
        EXPECT_EQ(p.Reason.toStdString(), c.Reason.toStdString());
    }

    // The engine shows it in the texture message.
    const QString path = Dir.filePath(QStringLiteral("cut.jpg"));
    platform::ImageSurface target(QSize(16, 16));
    clsDirectX engine;
    ASSERT_TRUE(engine.Initialise(QStringLiteral("Hardware"), &target));
    ScriptedMessages messages{{QStringLiteral("Unable to Load Texture: ") + path}};
    engine.LoadTexture(path, QStringLiteral("Point"));
    EXPECT_TRUE(messages.Shown().value(0).Text.endsWith(QStringLiteral("\nAdditional Info: ") + truncated));
}

namespace {

constexpr char kChild[] = "CORVANE_LARGE_JPEG_CHILD";

}  // namespace

// The child: reads a 16385 x 16385 JPEG and reports the growth of its
// memory from just before the read to the peak.
TEST_F(JpegTextures, LargestSideChild)
{
    if (qEnvironmentVariableIsEmpty(kChild))
        GTEST_SKIP() << "run by TheLargestPictureDecodesWithinTheLargestTexturesMemory";
    const QString path = BlockJpeg(Dir, "16385.jpg", 16385, 16385);
    ResetPeak();
    const double before = ResidentMB();
    const render::TexturePicture p = render::ReadTexturePicture(path);
    const double peak = PeakMB();
    std::printf("size=%dx%d\n", p.Image.width(), p.Image.height());
    std::printf("growth=%.1f\n", peak - before);
}

// A JPEG of 16385 x 16385 pixels (held whole, 1 GiB) reads within the
// memory of the device's largest texture (256 MiB) and a small working set.
TEST(JpegTextureMemory, TheLargestPictureDecodesWithinTheLargestTexturesMemory)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChild), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=JpegTextures.LargestSideChild")});
    ASSERT_TRUE(child.waitForFinished(600000));
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    ASSERT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("size=8192x8192"))) << output.toStdString();
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("growth=([-\\d.]+)")).match(output);
    ASSERT_TRUE(m.hasMatch()) << output.toStdString();
    std::printf("%s MB growth in the child\n", qPrintable(m.captured(1)));
    EXPECT_LT(m.captured(1).toDouble(), 256 + 64) << output.toStdString();
}
