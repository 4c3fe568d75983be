// Reading intact JPEG textures smaller than the device's largest size, of
// that size and larger: for each,
// the time of the read, the growth of resident memory from just before it to
// its peak, and the texture's size (or why it was refused). The pictures are
// written first (not timed) as 8 x 8 blocks of colour, at quality 95.
//
//   bench_jpeg_textures            3000 to 16385 a side, and progressive
//   bench_jpeg_textures --largest  also 65500 x 65500, the largest the JPEG
//                                  library decodes (about 30 s to write)
#include "BenchApp.h"
#include "BenchJpeg.h"
#include "BenchMemory.h"
#include "render/TexturePicture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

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

}  // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    const bool largest = argc > 1 && std::strcmp(argv[1], "--largest") == 0;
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
    return 0;
}
