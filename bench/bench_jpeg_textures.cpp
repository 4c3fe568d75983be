// Reading intact JPEG textures smaller than the device's largest size, of
// that size and larger: for each,
// the time of the read, the growth of resident memory from just before it to
// its peak, and the texture's size (or why it was refused). The pictures are
// written first (not timed) as 8 x 8 blocks of colour, at quality 95.
// Then BMP and GIF pictures of 4000 x 4000 (24-bit and run-length coded
// 8-bit BMPs, bottom-up and top-down; LZW-coded), each read by our reader,
// as a texture, and by Qt's own reader: the best of five reads of each.
//
//   bench_jpeg_textures            3000 to 16385 a side, and progressive
//   bench_jpeg_textures --largest  also 65500 x 65500, the largest the JPEG
//                                  library decodes (about 30 s to write)
//   bench_jpeg_textures --bmp-gif  the BMP and GIF pictures only
#include "BenchApp.h"
#include "BenchJpeg.h"
#include "BenchPictures.h"
#include "BenchMemory.h"
#include "platform/WholePicture.h"
#include "render/TexturePicture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>

namespace {

struct Case {
    int Width;
    int Height;
    bool Progressive;
};

void Bench(const QString& folder, const Case& c)
{
    const QString path = folder + QStringLiteral("/bench.jpg");
    const bool written = WriteJpeg(path, {c.Width, c.Height, 3, 95, c.Progressive}, [&c](int y, std::uint8_t* row) {
        for (int x = 0; x < c.Width; ++x) {
            const std::uint32_t h = std::uint32_t(x / 8) * 2654435761u ^ std::uint32_t(y / 8) * 40503u;
            row[3 * x] = std::uint8_t(h >> 8);
            row[3 * x + 1] = std::uint8_t(h >> 16);
            row[3 * x + 2] = std::uint8_t(h >> 24);
        }
    });
    if (!written) {
        std::printf("could not write %s\n", qPrintable(path));
        return;
    }
    const double fileMB = QFileInfo(path).size() / (1024.0 * 1024.0);
    ResetPeak();
    const double before = ResidentMB();
    QElapsedTimer t;
    t.start();
    render::TexturePicture picture = render::ReadTexturePicture(path);
    const double ms = t.nsecsElapsed() / 1e6;
    const double growth = PeakMB() - before;
    const QString result = picture.Image.isNull()
                               ? QStringLiteral("refused: %1 / %2").arg(picture.Error, picture.Reason)
                               : QStringLiteral("%1 x %2").arg(picture.Image.width()).arg(picture.Image.height());
    std::printf("%5d x %-5d %-11s  file %7.1f MB  read %8.1f ms  peak growth %7.1f MB  %s\n", c.Width, c.Height,
                c.Progressive ? "progressive" : "baseline", fileMB, ms, growth, qPrintable(result));
    picture = {};
    QFile::remove(path);
}

// 8 x 8 blocks of a palette's 256 colours.
QImage BlockPicture(QSize size)
{
    QImage image(size, QImage::Format_Indexed8);
    QList<QRgb> palette;
    for (std::uint32_t i = 0; i < 256; ++i)
        palette.append(qRgb(int(i * 2654435761u >> 24), int(i * 40503u >> 8 & 255), int(255 - i)));
    image.setColorTable(palette);
    for (int y = 0; y < size.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < image.bytesPerLine(); ++x)
            row[x] = uchar((std::uint32_t(x / 8) * 2654435761u ^ std::uint32_t(y / 8) * 40503u) >> 13);
    }
    return image;
}

// The best of five times of `read`, in ms; `read` says whether it read.
double BestMs(const std::function<bool()>& read, bool& ok)
{
    double best = std::numeric_limits<double>::max();
    ok = true;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        ok = read() && ok;
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

void BenchOther(const QString& folder, const char* name, const QByteArray& data)
{
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size()) {
        std::printf("could not write %s\n", qPrintable(path));
        return;
    }
    out.close();
    bool ours = false, texture = false, qt = false;
    const double oursMs = BestMs(
        [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) &&
                   !platform::ReadPicture(file, QImageReader::allocationLimit()).Image.isNull();
        },
        ours);
    const double textureMs = BestMs([&] { return !render::ReadTexturePicture(path).Image.isNull(); }, texture);
    const double qtMs = BestMs([&] { return !QImageReader(path).read().isNull(); }, qt);
    std::printf("%-31s file %6.1f MB  ours %7.1f ms%s  as texture %7.1f ms%s  Qt's reader %7.1f ms%s  ours / Qt %.2f\n",
                name, data.size() / (1024.0 * 1024.0), oursMs, ours ? "" : " (refused)", textureMs,
                texture ? "" : " (refused)", qtMs, qt ? "" : " (failed)", oursMs / qtMs);
    QFile::remove(path);
}

void BenchOthers(const QString& folder)
{
    const QImage blocks = BlockPicture(QSize(4000, 4000));
    const QImage rgb = blocks.convertToFormat(QImage::Format_RGB32);
    BenchOther(folder, "4000 x 4000 24-bit.bmp", BmpBytes(rgb));
    BenchOther(folder, "4000 x 4000 24-bit top-down.bmp", BmpBytes(rgb, true));
    BenchOther(folder, "4000 x 4000 rle8.bmp", RleBmpBytes(blocks, 8));
    BenchOther(folder, "4000 x 4000 rle8 top-down.bmp", RleBmpBytes(blocks, 8, true));
    BenchOther(folder, "4000 x 4000.gif", GifBytes(blocks));
}

}  // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    const bool largest = argc > 1 && std::strcmp(argv[1], "--largest") == 0;
    if (argc > 1 && std::strcmp(argv[1], "--bmp-gif") == 0) {
        BenchOthers(app.Folder());
        return 0;
    }
    std::printf("JPEG textures read for a device of 8192 a side (an 8192 x 8192 texture is 256 MB)\n");
    const Case cases[] = {
        {3000, 3000, false},  {4000, 4000, false},   {3000, 3000, true},
        {8192, 8192, false},  {8193, 8193, false},   {9000, 9000, false}, {12000, 12000, false},
        {16384, 16384, false}, {16385, 16385, false}, {65500, 64, false},  {12000, 12000, true},
    };
    for (const Case& c : cases)
        Bench(app.Folder(), c);
    if (largest)
        Bench(app.Folder(), {65500, 65500, false});
    std::printf("BMP and GIF pictures read whole\n");
    BenchOthers(app.Folder());
    return 0;
}
