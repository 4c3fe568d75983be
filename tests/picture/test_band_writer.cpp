// The BMP band writer: the size rule, 64-bit offsets past 2 GiB, failing
// devices, the replaced file and bands written while the next is made.
#include "BmpReader.h"
#include "render/BmpBandWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <vector>

namespace {

// Takes every byte without keeping it and notes where each write began.
class CountingDevice : public QIODevice {
public:
    CountingDevice() { open(QIODevice::WriteOnly); }
    std::vector<std::pair<qint64, qint64>> Writes;  // offset, size
    qint64 Total = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 n) override
    {
        Writes.emplace_back(Total, n);
        Total += n;
        return n;
    }
};

// Fails every write once `room` bytes have been taken.
class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }
    qint64 Taken = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 n) override
    {
        if (Taken + n > m_room) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        Taken += n;
        return n;
    }

private:
    qint64 m_room;
};

}  // namespace

TEST(BandWriter, SizeRuleAtTheLimitsOfTheFormat)
{
    struct Case {
        std::int64_t width, height;
        bool fits;
        std::uint32_t bfSize, biSizeImage;
    };
    // S = 3 × width rounded up to 4 bytes; the file is 54 + S × height.
    const Case cases[] = {
        {16384, 43690, true, 2147450934u, 2147450880u},   // just under 2 GiB
        {16384, 43691, true, 2147500086u, 2147500032u},   // just over 2 GiB
        {16384, 87381, true, 4294950966u, 4294950912u},   // just under 4 GiB
        {16384, 87382, false, 0, 0},                      // just over 4 GiB
        {1431655746, 1, true, 4294967294u, 4294967240u},  // one row, wide
        {1431655747, 1, false, 0, 0},
        {1, 1073741810, true, 4294967294u, 4294967240u},  // one column, 4 bytes a row
        {1, 1073741811, false, 0, 0},
        {2147483648, 1, false, 0, 0},  // a side past 2^31 - 1
        {0, 10, false, 0, 0},
        {10, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const bmp::Layout layout = bmp::Layout::OfPicture(c.width, c.height);
        EXPECT_EQ(layout.Fits(), c.fits);
        if (!c.fits)
            continue;
        const bmp::BITMAPFILEHEADER file = bmp::FileHeader(layout);
        const bmp::BITMAPINFOHEADER info = bmp::InfoHeader(layout);
        EXPECT_EQ(+file.bfSize, c.bfSize);
        EXPECT_EQ(+info.biSizeImage, c.biSizeImage);
        EXPECT_EQ(std::int64_t(file.bfSize), layout.FileBytes());
        EXPECT_EQ(+info.biWidth, c.width);
        EXPECT_EQ(+info.biHeight, c.height);
        // As stored: unsigned little-endian values.
        const QByteArray h = bmp::HeaderBytes(file, info);
        EXPECT_EQ(qFromLittleEndian<std::uint32_t>(h.constData() + 2), c.bfSize);
        EXPECT_EQ(qFromLittleEndian<std::uint32_t>(h.constData() + 34), c.biSizeImage);
    }
}

TEST(BandWriter, RefusesAPictureOverTheLimitWritingNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.bmp"));
    bmp::BandWriter w(path);
    EXPECT_FALSE(w.Begin(bmp::Layout::OfPicture(16384, 87382)));
    EXPECT_TRUE(w.Error().contains(QStringLiteral("16384 × 87382 pixels")));
    EXPECT_TRUE(w.Error().contains(QStringLiteral("4295000118 bytes")));
    EXPECT_TRUE(testsupport::FilesIn(dir.path()).isEmpty());
}

// A picture over 2 GiB streamed to a device that keeps nothing: every band
// lands at its 64-bit offset, and the total is the size the header states.
TEST(BandWriter, StreamsPastTwoGibWithSixtyFourBitOffsets)
{
    const std::int64_t width = 16384, bandRows = 512, bands = 86;  // 44032 rows
    const bmp::Layout layout = bmp::Layout::OfPicture(width, bandRows * bands);
    ASSERT_GT(layout.FileBytes(), std::int64_t(1) << 31);
    const QByteArray band(qsizetype(layout.Row * bandRows), '\x5a');
    CountingDevice device;
    bmp::BandWriter w(device, QStringLiteral("counted.bmp"));
    ASSERT_TRUE(w.Begin(layout));
    for (int b = 0; b < bands; ++b)
        ASSERT_TRUE(w.WriteBand(band.constData(), band.size())) << b;
    EXPECT_TRUE(w.Complete());
    EXPECT_EQ(device.Total, layout.FileBytes());
    EXPECT_EQ(w.Written(), layout.FileBytes());
    ASSERT_EQ(device.Writes.size(), std::size_t(bands + 1));
    EXPECT_EQ(device.Writes[0], std::make_pair(qint64(0), qint64(54)));
    for (int b = 0; b < bands; ++b)
        EXPECT_EQ(device.Writes[b + 1], std::make_pair(54 + b * qint64(band.size()), qint64(band.size())));
    // One more band does not fit.
    EXPECT_FALSE(w.WriteBand(band.constData(), band.size()));
}

TEST(BandWriter, ADeviceFailingAfterSomeBytesStopsWithItsReason)
{
    const bmp::Layout layout = bmp::Layout::OfPicture(64, 30);
    const QByteArray band(qsizetype(layout.Row * 10), '\x11');
    FailingDevice device(54 + band.size() + 100);
    bmp::BandWriter w(device, QStringLiteral("failing.bmp"));
    ASSERT_TRUE(w.Begin(layout));
    EXPECT_TRUE(w.WriteBand(band.constData(), band.size()));
    EXPECT_FALSE(w.WriteBand(band.constData(), band.size()));
    EXPECT_EQ(w.Error(), QStringLiteral("No space left on device"));
    EXPECT_FALSE(w.Open());
    EXPECT_FALSE(w.WriteBand(band.constData(), band.size()));
}

// The picture takes the file's name only after its last band: an existing,
// longer file stays byte for byte as it was until then, and a picture that
// is dropped or fails leaves it so, with no temporary file behind.
TEST(BandWriter, ReplacesAnExistingFileOnlyWhenComplete)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("slice.bmp"));
    const QByteArray old(100000, '\x77');
    ASSERT_TRUE(testsupport::WriteFile(path, old));
    const bmp::Layout layout = bmp::Layout::OfPicture(8, 4);
    const QByteArray band(qsizetype(layout.Row * 2), '\x22');
    const auto onlyTheFile = [&] {
        EXPECT_EQ(testsupport::FilesIn(dir.path()), QStringList{QStringLiteral("slice.bmp")});
    };
    {
        bmp::BandWriter dropped(path);
        ASSERT_TRUE(dropped.Begin(layout));
        ASSERT_TRUE(dropped.WriteBand(band.constData(), band.size()));
        EXPECT_EQ(testsupport::ReadFile(path), old);
    }
    EXPECT_EQ(testsupport::ReadFile(path), old);
    onlyTheFile();
    {
        bmp::BandWriter misfit(path);
        ASSERT_TRUE(misfit.Begin(layout));
        EXPECT_FALSE(misfit.WriteBand(band.constData(), band.size() - 1));
        EXPECT_FALSE(misfit.Error().isEmpty());
    }
    EXPECT_EQ(testsupport::ReadFile(path), old);
    onlyTheFile();
    bmp::BandWriter whole(path);
    ASSERT_TRUE(whole.Begin(layout));
    ASSERT_TRUE(whole.WriteBand(band.constData(), band.size()));
    ASSERT_TRUE(whole.WriteBand(band.constData(), band.size()));
    EXPECT_TRUE(whole.Complete());
    onlyTheFile();
    const QByteArray now = testsupport::ReadFile(path);
    ASSERT_EQ(now.size(), 54 + 4 * 24);
    EXPECT_EQ(now.left(54), bmp::HeaderBytes(bmp::FileHeader(layout), bmp::InfoHeader(layout)));
    EXPECT_EQ(now.mid(54), band + band);
}

// Tiles side by side go to a file straight from their rows and to a device
// gathered, one write a band: both give the bytes of the gathered band,
// without the tiles' own row padding, each row padded to the picture's.
TEST(BandWriter, TilesAreWrittenAsTheGatheredBand)
{
    struct Case {
        std::vector<std::int64_t> widths;
        std::int64_t rows;
    };
    const Case cases[] = {
        {{5, 3, 7}, 2},     // rows padded, tiles padded differently
        {{8}, 3000},        // one tile of unpadded rows
        {{1, 1, 1}, 1500},  // many small pieces a band
        {{0, 4}, 5},        // a tile without pixels
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widths.size());
        std::vector<QByteArray> bytes;
        std::vector<bmp::TileRows> tiles;
        std::int64_t width = 0;
        for (std::size_t i = 0; i < c.widths.size(); ++i) {
            const std::int64_t w = c.widths[i], stride = bmp::RowBytes(w) + 4 * std::int64_t(i);
            QByteArray b(qsizetype(stride * c.rows), '\xEE');
            for (std::int64_t r = 0; r < c.rows; ++r)
                for (std::int64_t k = 0; k < 3 * w; ++k)
                    b[qsizetype(r * stride + k)] = char(r * 7 + k * 13 + std::int64_t(i) * 31);
            bytes.push_back(b);
            width += w;
        }
        for (std::size_t i = 0; i < c.widths.size(); ++i)
            tiles.push_back({bytes[i].constData(), bytes[i].size(), c.widths[i],
                             bmp::RowBytes(c.widths[i]) + 4 * std::int64_t(i)});
        const bmp::Layout layout = bmp::Layout::OfPicture(width, 2 * c.rows);
        QByteArray band;
        ASSERT_TRUE(bmp::GatherBand(tiles.data(), int(tiles.size()), c.rows, layout.Row, band));
        const QByteArray expected = bmp::HeaderBytes(bmp::FileHeader(layout), bmp::InfoHeader(layout)) + band + band;

        const QString path = dir.filePath(QStringLiteral("tiles.bmp"));
        bmp::BandWriter file(path);
        ASSERT_TRUE(file.Begin(layout));
        ASSERT_TRUE(file.WriteTiles(tiles.data(), int(tiles.size()), c.rows)) << file.Error().toStdString();
        ASSERT_TRUE(file.WriteTiles(tiles.data(), int(tiles.size()), c.rows)) << file.Error().toStdString();
        EXPECT_TRUE(file.Complete());
        EXPECT_EQ(testsupport::ReadFile(path), expected);

        CountingDevice counted;
        bmp::BandWriter device(counted, QStringLiteral("counted.bmp"));
        ASSERT_TRUE(device.Begin(layout));
        ASSERT_TRUE(device.WriteTiles(tiles.data(), int(tiles.size()), c.rows));
        ASSERT_TRUE(device.WriteTiles(tiles.data(), int(tiles.size()), c.rows));
        EXPECT_EQ(counted.Writes, (std::vector<std::pair<qint64, qint64>>{
                                      {0, 54}, {54, band.size()}, {54 + band.size(), band.size()}}));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        bmp::BandWriter gathered(buffer, QStringLiteral("buffer.bmp"));
        ASSERT_TRUE(gathered.Begin(layout));
        ASSERT_TRUE(gathered.WriteTiles(tiles.data(), int(tiles.size()), c.rows));
        ASSERT_TRUE(gathered.WriteTiles(tiles.data(), int(tiles.size()), c.rows));
        EXPECT_EQ(buffer.data(), expected);
    }
    // Tiles wider than the picture, or holding fewer rows, write nothing and
    // stop the file.
    const QByteArray small(12, '\x01');
    const bmp::TileRows four{small.constData(), small.size(), 4, 12};
    for (const auto& [layout, rows] : {std::pair{bmp::Layout::OfPicture(2, 2), std::int64_t(1)},
                                       std::pair{bmp::Layout::OfPicture(4, 2), std::int64_t(2)}}) {
        CountingDevice counted;
        bmp::BandWriter w(counted, QStringLiteral("misfit.bmp"));
        ASSERT_TRUE(w.Begin(layout));
        EXPECT_FALSE(w.WriteTiles(&four, 1, rows));
        EXPECT_FALSE(w.Error().isEmpty());
        EXPECT_FALSE(w.Open());
        EXPECT_EQ(counted.Total, 54);
    }
}

// Bands handed over while the one before is written: the file holds the
// gathered bands in order, each band's memory comes back once it is written,
// a writer dropped with a band on its way leaves the old file, and a band
// the disk refuses (a file size limit stands in for a full disk) is told by
// the next call, which drops the file.
TEST(BandWriter, BandsWrittenWhileTheNextIsMadeKeepOrderAndTellFailures)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bands.bmp"));
    const QByteArray old(1000, '\x33');
    ASSERT_TRUE(testsupport::WriteFile(path, old));
    // 3 tiles of 1000 and 1001 pixels: 9 MB over 4 bands, rows padded.
    const std::int64_t widths[3] = {1000, 1001, 1000}, rows = 250, bands = 4;
    const bmp::Layout layout = bmp::Layout::OfPicture(3001, rows * bands);
    const auto band = [&](int b) {
        std::vector<bmp::TileBytes> tiles;
        for (int i = 0; i < 3; ++i) {
            const std::int64_t stride = bmp::RowBytes(widths[i]);
            QByteArray bytes(qsizetype(stride * rows), Qt::Uninitialized);
            for (qsizetype k = 0; k < bytes.size(); ++k)
                bytes[k] = char(k * 7 + i * 31 + b * 101);
            tiles.push_back({bytes, widths[i], stride});
        }
        return tiles;
    };
    const auto gathered = [&](int b) {
        std::vector<bmp::TileBytes> tiles = band(b);
        std::vector<bmp::TileRows> views;
        for (const bmp::TileBytes& t : tiles)
            views.push_back({t.Bytes.constData(), t.Bytes.size(), t.Width, t.Stride});
        QByteArray out;
        EXPECT_TRUE(bmp::GatherBand(views.data(), 3, rows, layout.Row, out));
        return out;
    };
    const auto onlyTheFile = [&] {
        EXPECT_EQ(testsupport::FilesIn(dir.path()), QStringList{QStringLiteral("bands.bmp")});
    };
    {
        bmp::BandWriter dropped(path);
        ASSERT_TRUE(dropped.Begin(layout));
        ASSERT_TRUE(dropped.PutTiles(band(0), rows));
        ASSERT_TRUE(dropped.PutTiles(band(1), rows));
    }
    EXPECT_EQ(testsupport::ReadFile(path), old);
    onlyTheFile();

    QByteArray expected = bmp::HeaderBytes(bmp::FileHeader(layout), bmp::InfoHeader(layout));
    bmp::BandWriter whole(path);
    ASSERT_TRUE(whole.Begin(layout));
    for (int b = 0; b < bands; ++b) {
        ASSERT_TRUE(whole.PutTiles(band(b), rows)) << whole.Error().toStdString();
        // The memory of the band before comes back; the last band is waited
        // for, and its memory comes back too.
        EXPECT_EQ(whole.TakeSpare().size(), b == 0 ? 0u : b < bands - 1 ? 3u : 6u) << b;
        expected += gathered(b);
    }
    EXPECT_TRUE(whole.Complete());
    EXPECT_EQ(testsupport::ReadFile(path), expected);
    onlyTheFile();

    ASSERT_TRUE(testsupport::WriteFile(path, old));
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small{1 << 20, limit.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool first = false, second = false, third = true;
    QString error;
    {
        bmp::BandWriter full(path);
        if (full.Begin(layout)) {
            first = full.PutTiles(band(0), rows);
            second = full.PutTiles(band(1), rows);  // its write fails on its way
            third = full.PutTiles(band(2), rows);
        }
        error = full.Error();
        EXPECT_FALSE(full.Open());
        EXPECT_FALSE(full.PutTiles(band(3), rows));
    }
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_FALSE(third);
    EXPECT_TRUE(error.contains(QStringLiteral("File too large"))) << error.toStdString();
    EXPECT_EQ(testsupport::ReadFile(path), old);
    onlyTheFile();
}

TEST(BandWriter, AFolderThatCannotBeWrittenGivesTheSystemsReason)
{
    bmp::BandWriter w(QStringLiteral("/proc/no-such-folder/x.bmp"));
    EXPECT_FALSE(w.Begin(bmp::Layout::OfPicture(4, 4)));
    EXPECT_FALSE(w.Error().isEmpty());
}

// Rows of 32-bit pixels become 24-bit rows, bottom row first, each padded
// with zeros to a multiple of 4 bytes.
TEST(BandWriter, BottomUpRowsDropTheFourthByteAndPad)
{
    for (const int width : {1, 2, 3, 4, 5, 7, 8, 9}) {
        SCOPED_TRACE(width);
        QImage image(width, 3, QImage::Format_RGB32);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, qRgb(x * 10 + 1, y * 20 + 2, 200 + x));
        const QByteArray rows = bmp::BottomUpRows(image.constBits(), image.bytesPerLine(), width, 3);
        const std::int64_t stride = bmp::RowBytes(width);
        ASSERT_EQ(rows.size(), 3 * stride);
        for (int r = 0; r < 3; ++r) {
            const int y = 2 - r;
            for (int x = 0; x < width; ++x) {
                const auto* p = reinterpret_cast<const uchar*>(rows.constData() + r * stride + 3 * x);
                EXPECT_EQ(qRgb(p[2], p[1], p[0]), image.pixel(x, y)) << x << "," << y;
            }
            for (std::int64_t k = 3 * width; k < stride; ++k)
                EXPECT_EQ(rows[qsizetype(r * stride + k)], '\0');
        }
    }
}
