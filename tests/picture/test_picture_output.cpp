// Read-back into tile buffers, the band files of a production render, and
// the output picture of a preview: saved, and shown by the navigator.
#include "BmpReader.h"
#include "ScriptedDialogs.h"
#include "render/clsDirectX.h"
#include "platform/Surface.h"
#include "render/Spread.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <cmath>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace testsupport;

namespace {

const QString Bitmap = QStringLiteral("Bitmap | *.bmp");

// The colour of tile (column, row) as a document colour (0x00BBGGRR) and as
// the reader gives it (0x00RRGGBB).
std::int32_t TileColour(int column, int row) { return (column * 40 + 10) | (row * 50 + 20) << 8 | 0x80 << 16; }
std::int64_t FilePixel(int column, int row) { return 0x80 | (row * 50 + 20) << 8 | std::int64_t(column * 40 + 10) << 16; }
// Each tile's frame also holds a yellow square over its top-left quarter.
constexpr std::int32_t SquareColour = 0x00FFFF;
constexpr std::int64_t SquarePixel = 0xFFFF00;

// An engine with our device on a target of one tile's size.
struct Renderer {
    Renderer(double w, double h) : Target{QSize(int(w), int(h))}
    {
        EXPECT_TRUE(Engine.Initialise(QStringLiteral("Hardware"), &Target));
    }
    // Draws the frame of tile (column, row) and reads it back.
    void Tile(int column, int row, double w, double h, std::int32_t colour)
    {
        Engine.ResetUVMap();
        std::int32_t element = 0, joint = -1;
        const double x1 = std::floor(w / 2), y1 = std::floor(h / 2);
        if (x1 > 0 && y1 > 0)
            Engine.BuildRenderElement(element, joint, 0, 0, x1, 0, x1, y1, 0, y1, 0, 0, 1, 1, 0, false, SquareColour,
                                      0, QString(), QStringLiteral("Point"), 0);
        Engine.Render(false, false, colour, true, false, false, false);
        Engine.BuildByteBuffer(Target, 0, 0, 0, 0, w, h);
    }
    platform::ImageSurface Target;
    clsDirectX Engine;
};

// A production render of one slice: each tile is drawn and read back, bands
// from the bottom row of tiles up. `extra` tiles more than NX go into every
// band. False when a band failed.
bool RenderSlice(Renderer& r, const QString& path, int nx, int ny, double abx, double aby, int extra = 0)
{
    bool ok = true;
    for (int row = ny - 1; row >= 0 && ok; --row) {
        for (int column = 0; column < nx + extra; ++column)
            r.Tile(column, row, abx, aby, column < nx ? TileColour(column, row) : 0xFF00FF);
        ok = r.Engine.RenderToFile(row == ny - 1, path, Bitmap, nx, ny, abx, aby);
        EXPECT_EQ(r.Engine.GetTileBufferCount(), 0);
    }
    return ok;
}
bool RenderSlice(const QString& path, int nx, int ny, double abx, double aby, int extra = 0)
{
    Renderer r(abx, aby);
    return RenderSlice(r, path, nx, ny, abx, aby, extra);
}

}  // namespace

TEST(PictureOutput, BandFilesHaveTheLayoutOfTheTiles)
{
    struct Case {
        const char* what;
        double abx, aby;
        int nx, ny;
        std::int32_t width, height;
        std::int64_t row;
        std::uint32_t image;
        std::int64_t file;
        int extra;
    };
    const Case cases[] = {
        {"640 x 480, 3 x 2", 640, 480, 3, 2, 1920, 960, 5760, 5529600, 5529654, 0},
        {"one tile", 8, 4, 1, 1, 8, 4, 24, 96, 150, 0},
        {"one row a tile", 8, 1, 2, 3, 16, 3, 48, 144, 198, 0},
        {"odd rows", 4, 5, 3, 3, 12, 15, 36, 540, 594, 0},
        {"tiles 6 wide, padded at the row's end", 6, 3, 2, 2, 12, 6, 36, 216, 270, 0},
        {"more tiles than NX", 8, 2, 2, 2, 16, 4, 48, 192, 246, 2},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("slice.bmp"));
        ASSERT_TRUE(RenderSlice(path, c.nx, c.ny, c.abx, c.aby, c.extra));
        BmpReader bmp(path);
        ASSERT_TRUE(bmp.Valid());
        EXPECT_EQ(bmp.bfType, 0x4D42);
        EXPECT_EQ(bmp.bfSize, c.file);
        EXPECT_EQ(bmp.FileSize, c.file);
        EXPECT_EQ(bmp.bfReserved1 | bmp.bfReserved2, 0);
        EXPECT_EQ(bmp.bfOffBits, 54u);
        EXPECT_EQ(bmp.biSize, 40u);
        EXPECT_EQ(bmp.biWidth, c.width);
        EXPECT_EQ(bmp.biHeight, c.height);
        EXPECT_EQ(bmp.biPlanes, 1);
        EXPECT_EQ(bmp.biBitCount, 24);
        EXPECT_EQ(bmp.biCompression | bmp.biXPelsPerMeter | bmp.biYPelsPerMeter | bmp.biClrUsed | bmp.biClrImportant,
                  0u);
        EXPECT_EQ(bmp.biSizeImage, c.image);
        EXPECT_EQ(bmp.Stride(), c.row);
        // Each tile where it belongs, its rows in their order: its corners
        // and its first column, top-down.
        const int w = int(c.abx), h = int(c.aby);
        const auto expected = [&](int x, int y) {
            return x % w < w / 2 && y % h < h / 2 ? SquarePixel : FilePixel(x / w, y / h);
        };
        for (int row = 0; row < c.ny; ++row)
            for (int column = 0; column < c.nx; ++column) {
                for (const QPoint p : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
                    EXPECT_EQ(bmp.Pixel(column * w + p.x(), row * h + p.y()),
                              expected(column * w + p.x(), row * h + p.y()))
                        << column << "," << row << " at " << p.x() << "," << p.y();
                for (int y = 0; y < h; ++y)
                    EXPECT_EQ(bmp.Pixel(column * w, row * h + y), expected(column * w, row * h + y)) << y;
            }
        // The file's first row is the bottom row of the bottom tiles, its last
        // the top row of the top ones; each row ends with the rightmost tile's
        // last pixel, then zeros.
        QFile raw(path);
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        raw.seek(54);
        const QByteArray first = raw.read(c.row);
        raw.seek(c.file - c.row);
        const QByteArray last = raw.read(c.row);
        const auto colourAt = [](const QByteArray& row, int x) {
            const auto* b = reinterpret_cast<const uchar*>(row.constData() + 3 * x);
            return std::int64_t(b[2]) << 16 | b[1] << 8 | b[0];
        };
        EXPECT_EQ(colourAt(first, 0), expected(0, c.height - 1));
        EXPECT_EQ(colourAt(last, 0), expected(0, 0));
        for (int y = 0; y < c.height; ++y) {
            const QByteArray row = bmp.Row(y);
            ASSERT_EQ(row.size(), c.row);
            EXPECT_EQ(colourAt(row, c.width - 1), expected(c.width - 1, y));
            for (std::int64_t k = 3 * c.width; k < c.row; ++k)
                EXPECT_EQ(row[qsizetype(k)], '\0');
        }
        // The headers are those of the picture, and nothing else is there.
        EXPECT_EQ(bmp.Header, bmp::HeaderBytes(bmp::FileHeader(bmp::Layout::OfPicture(c.width, c.height)),
                                               bmp::InfoHeader(bmp::Layout::OfPicture(c.width, c.height))));
        EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("slice.bmp")});
    }
}

TEST(PictureOutput, TilesReadWithoutADeviceKeepTheirSizeInTheTargetsColour)
{
    clsDirectX engine;
    platform::ImageSurface target(QSize(20, 10));
    target.BackColor = 0x336699;
    engine.BuildByteBuffer(target, 3, 4, 0, 0, 7, 5);
    ASSERT_EQ(engine.GetTileBufferCount(), 1);
    const auto* tile = engine.GetTileBuffer(1);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->Stride, 24);  // 21 bytes padded to 24
    EXPECT_EQ(tile->Bytes.size(), 24 * 5);
    EXPECT_EQ(tile->InfoHeader.biWidth, 7);
    EXPECT_EQ(tile->InfoHeader.biHeight, 5);
    EXPECT_EQ(tile->InfoHeader.biBitCount, 24);
    EXPECT_EQ(tile->InfoHeader.biSizeImage, 120u);
    EXPECT_EQ(tile->FileHeader.bfSize, 174u);
    EXPECT_EQ(tile->OffsetX, 3);
    EXPECT_EQ(tile->OffsetY, 4);
    EXPECT_TRUE(tile->Tag.isEmpty());
    const auto* b = reinterpret_cast<const uchar*>(tile->Bytes.constData());
    EXPECT_EQ(b[0], 0x33);  // blue
    EXPECT_EQ(b[1], 0x66);
    EXPECT_EQ(b[2], 0x99);  // red
    EXPECT_EQ(b[21], 0);
    // Shown in the target.
    EXPECT_EQ(target.Point(6, 4), 0x336699);
    EXPECT_FALSE(engine.GetTileBuffer(0));
    EXPECT_FALSE(engine.GetTileBuffer(2));
}

// A frame read back in bands of rows side by side, while the next frame is
// drawn, gives the bytes of one band: bottom-up rows of the whole frame,
// each padded; the next frame's tile has its own.
TEST(PictureOutput, ReadBackInPartsGivesTheRowsOfOne)
{
    const auto read = [](int parts) {
        render::SetMaxParts(parts);
        Renderer r(1001, 767);
        r.Tile(2, 1, 1001, 767, TileColour(2, 1));
        r.Tile(0, 0, 1001, 767, TileColour(0, 0));
        render::SetMaxParts(0);
        const TileBuffer* first = r.Engine.GetTileBuffer(1);
        const TileBuffer* second = r.Engine.GetTileBuffer(2);
        return std::pair{first ? first->Bytes : QByteArray(), second ? second->Bytes : QByteArray()};
    };
    const auto [one, next] = read(1);
    ASSERT_EQ(one.size(), 3004 * 767);
    ASSERT_EQ(next.size(), 3004 * 767);
    // Bottom row first: the square lies over the frame's top-left quarter.
    const auto pixel = [](const QByteArray& rows, int x, int row) {
        const auto* p = reinterpret_cast<const uchar*>(rows.constData() + row * 3004 + 3 * x);
        return std::int64_t(p[2]) << 16 | p[1] << 8 | p[0];
    };
    EXPECT_EQ(pixel(one, 0, 766), SquarePixel);
    EXPECT_EQ(pixel(one, 1000, 766), FilePixel(2, 1));
    EXPECT_EQ(pixel(one, 0, 0), FilePixel(2, 1));
    EXPECT_EQ(pixel(next, 1000, 0), FilePixel(0, 0));
    for (const int parts : {2, 3, 8}) {
        const auto [first, second] = read(parts);
        EXPECT_EQ(first, one) << parts;
        EXPECT_EQ(second, next) << parts;
    }
}

TEST(PictureOutput, AnotherFileTypeWritesNothingAndEmptiesTheList)
{
    QTemporaryDir dir;
    clsDirectX engine;
    platform::ImageSurface target(QSize(8, 8));
    engine.BuildByteBuffer(target, 0, 0, 0, 0, 8, 8);
    engine.BuildByteBuffer(target, 0, 0, 0, 0, 8, 8);
    EXPECT_TRUE(engine.RenderToFile(true, dir.filePath(QStringLiteral("x.jpg")), QStringLiteral("JPEG | *.jpg"), 2, 1,
                                    8, 8));
    EXPECT_EQ(engine.GetTileBufferCount(), 0);
    EXPECT_TRUE(FilesIn(dir.path()).isEmpty());
}

// An existing, longer file of the slice's name is replaced, not extended;
// a slice that is dropped or fails leaves it byte for byte as it was, with
// no temporary file behind.
TEST(PictureOutput, AnExistingFileIsReplacedOnlyByAWholeSlice)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("slice_0001.bmp"));
    const QByteArray old(2000000, '\x5c');
    const auto putOld = [&] { ASSERT_TRUE(WriteFile(path, old)); };
    putOld();
    ASSERT_TRUE(RenderSlice(path, 2, 2, 16, 8));
    EXPECT_EQ(QFileInfo(path).size(), 54 + 32 * 3 * 16);
    EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("slice_0001.bmp")});

    // Cancelled after the first band: the engine goes with the render.
    putOld();
    {
        Renderer r(16, 8);
        r.Tile(0, 1, 16, 8, 0);
        ASSERT_TRUE(r.Engine.RenderToFile(true, path, Bitmap, 1, 2, 16, 8));
        EXPECT_EQ(ReadFile(path), old);
    }
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("slice_0001.bmp")});

    // A new slice over an unfinished one drops the unfinished one.
    {
        Renderer r(16, 8);
        r.Tile(0, 1, 16, 8, 0);
        ASSERT_TRUE(r.Engine.RenderToFile(true, dir.filePath(QStringLiteral("a.bmp")), Bitmap, 1, 2, 16, 8));
        ASSERT_TRUE(RenderSlice(r, dir.filePath(QStringLiteral("b.bmp")), 1, 1, 16, 8));
    }
    EXPECT_EQ(FilesIn(dir.path()), (QStringList{QStringLiteral("b.bmp"), QStringLiteral("slice_0001.bmp")}));
}

// The disk refuses the second band (a file size limit stands in for a full
// disk): one critical message names the file and the system's reason, the
// render learns of it, and the old file is as it was.
TEST(PictureOutput, ABandThatCannotBeWrittenStopsTheSlice)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.bmp"));
    const QByteArray old(100, '\x01');
    ASSERT_TRUE(WriteFile(path, old));
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small{54 + 640 * 480 * 3 + 1000, limit.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool ok = true;
    {
        ScriptedMessages m{{QStringLiteral("Could not write \"%1\": ").arg(path)}};
        Renderer r(640, 480);
        ok = RenderSlice(r, path, 1, 3, 640, 480);
        ASSERT_EQ(m.Shown().size(), 1);
        EXPECT_EQ(m.Shown()[0].Icon, platform::MsgIcon::Critical);
        EXPECT_TRUE(m.Shown()[0].Text.contains(QStringLiteral("File too large"))) << m.Shown()[0].Text.toStdString();
        // Later bands of the stopped slice write nothing and say nothing.
        r.Tile(0, 0, 640, 480, 0);
        EXPECT_FALSE(r.Engine.RenderToFile(false, path, Bitmap, 1, 3, 640, 480));
    }
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("full.bmp")});
}

TEST(PictureOutput, APictureTooLargeForABmpIsRefusedWritingNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.bmp"));
    clsDirectX engine;
    ScriptedMessages m{{QStringLiteral("Could not write \"%1\": a picture of 40960 × 107520 pixels takes "
                                       "13212057654 bytes")
                            .arg(path)}};
    EXPECT_FALSE(engine.RenderToFile(true, path, Bitmap, 40, 140, 1024, 768));
    EXPECT_TRUE(FilesIn(dir.path()).isEmpty());
}

// Saving the output picture: a 24-bit bottom-up BMP with the picture's
// pixels, replacing an older file.
TEST(PictureOutput, SavePreviewWritesTheOutputPicture)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preview.bmp"));
    clsDirectX engine;
    EXPECT_FALSE(engine.SavePreview(path));  // no picture yet
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_TRUE(WriteFile(path, QByteArray(300000, 'x')));
    QImage picture(37, 23, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 7, y * 11, (x ^ y) * 3));
    engine.CurrentOutputPicture = picture;
    ASSERT_TRUE(engine.SavePreview(path));
    BmpReader bmp(path);
    ASSERT_TRUE(bmp.Valid());
    EXPECT_EQ(bmp.biHeight, 23);
    EXPECT_EQ(bmp.FileSize, 54 + 112 * 23);
    QImageReader reader(path);
    const QImage back = reader.read();
    ASSERT_FALSE(back.isNull()) << reader.errorString().toStdString();
    ASSERT_EQ(back.size(), picture.size());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(back.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
}
