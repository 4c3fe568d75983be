// Writing a production render's picture file: a picture of about 1 GiB (and
// one of a quarter of it) from 1024 x 768 tiles read back from the render
// device's 32-bit back buffer through the band writer, beside the same
// bytes written plainly in band-sized writes to the same folder. Both are
// timed until the data is on disk, each starting with no picture file in the
// folder and nothing waiting to be written; the peak resident memory of each
// is measured from its start. They run in turn, several times (the first
// argument, 5 by default); prints the best and median times, their ratios
// and both peaks, and beside them the plain writes that start the disk on
// each band as the band writer does.
#include "BenchApp.h"
#include "BenchMemory.h"
#include "platform/Surface.h"
#include "render/BmpBandWriter.h"
#include "render/clsDirectX.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int TileWidth = 1024, TileHeight = 768, Across = 16;

struct Result {
    double Seconds = 0;
    double Cpu = 0;
    double Peak = 0;
    qint64 Bytes = 0;
};

// CPU seconds of this process so far, user and system.
double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The render's target and engine with a frame in its back buffer, made
// before either write is measured: both writes run beside them.
struct Renderer {
    Renderer()
    {
        Engine.Initialise(QStringLiteral("Hardware"), &Target);
        std::int32_t element = 0, joint = -1;
        Engine.BuildRenderElement(element, joint, 100, 50, 900, 50, 900, 700, 100, 700, 0, 0, 1, 1, 0, false,
                                  0x3080C0, 0, QString(), QStringLiteral("Point"), 0);
        Engine.Render(false, false, 0x204060, true, false, false, false);
    }
    platform::ImageSurface Target{QSize(TileWidth, TileHeight)};
    clsDirectX Engine;
};

// Runs `write`, which writes the file `path`: its time until the data is
// on disk, its CPU time and its peak resident memory. Each run starts alike:
// no picture file in the folder and everything written before on disk.
template <class F>
Result Measure(const QString& path, F&& write)
{
    const QDir folder = QFileInfo(path).dir();
    for (const QString& name : folder.entryList({QStringLiteral("*.bmp")}, QDir::Files))
        QFile::remove(folder.filePath(name));
    ::sync();
    ResetPeak();
    Result r;
    QElapsedTimer timer;
    timer.start();
    const double cpu = CpuSeconds();
    write();
    r.Seconds = timer.nsecsElapsed() / 1e9;
    r.Cpu = CpuSeconds() - cpu;
    r.Peak = PeakMB();
    r.Bytes = QFile(path).size();
    return r;
}

// The picture through the engine: every tile read back from the target's
// frame, each band of tiles appended to the file.
Result WriteThroughEngine(Renderer& renderer, const QString& path, int bands)
{
    return Measure(path, [&] {
        for (int band = 0; band < bands; ++band) {
            for (int i = 0; i < Across; ++i)
                renderer.Engine.BuildByteBuffer(renderer.Target, 0, 0, 0, 0, TileWidth, TileHeight);
            if (!renderer.Engine.RenderToFile(band == 0, path, QStringLiteral("Bitmap | *.bmp"), Across, bands,
                                              TileWidth, TileHeight))
                std::printf("band %d failed\n", band);
        }
    });
}

// The same bytes written plainly: headers, then one band buffer per band,
// then flushed to disk. The band is made before the timing starts, from one
// tile read back and copied across. With `startEachBand` the disk is told
// to start on each band as it is written, as the band writer does.
Result WritePlainly(Renderer& renderer, const QString& path, int bands, bool startEachBand)
{
    const bmp::Layout layout =
        bmp::Layout::OfPicture(std::int64_t(TileWidth) * Across, std::int64_t(TileHeight) * bands);
    renderer.Engine.BuildByteBuffer(renderer.Target, 0, 0, 0, 0, TileWidth, TileHeight);
    const TileBuffer& tile = *renderer.Engine.GetTileBuffer(1);
    const std::vector<bmp::TileRows> tiles(Across, {tile.Bytes.constData(), tile.Bytes.size(), TileWidth, tile.Stride});
    QByteArray band;
    bmp::GatherBand(tiles.data(), Across, TileHeight, layout.Row, band);
    renderer.Engine.RenderToFile(true, path, QStringLiteral("none"), 1, 1, TileWidth, TileHeight);
    return Measure(path, [&] {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        file.write(bmp::HeaderBytes(bmp::FileHeader(layout), bmp::InfoHeader(layout)));
        for (int b = 0; b < bands; ++b) {
            file.write(band);
            if (startEachBand && file.flush())
                ::sync_file_range(file.handle(), file.pos() - band.size(), band.size(), SYNC_FILE_RANGE_WRITE);
        }
        file.flush();
        ::fdatasync(file.handle());
    });
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::vector<double> Seconds(const std::vector<Result>& rs)
{
    std::vector<double> v;
    for (const Result& r : rs)
        v.push_back(r.Seconds);
    return v;
}
double Best(const std::vector<Result>& rs)
{
    const std::vector<double> v = Seconds(rs);
    return *std::min_element(v.begin(), v.end());
}
double Peak(const std::vector<Result>& rs)
{
    double p = 0;
    for (const Result& r : rs)
        p = std::max(p, r.Peak);
    return p;
}
// The median of a's times over b's, run by run.
double MedianRatio(const std::vector<Result>& a, const std::vector<Result>& b)
{
    std::vector<double> v;
    for (std::size_t i = 0; i < a.size(); ++i)
        v.push_back(a[i].Seconds / b[i].Seconds);
    return Median(v);
}

// The writes `runs` times each, in turns that change which goes first; a
// third, the plain writes starting the disk on each band, is shown beside.
void Compare(const QString& folder, int bands, int runs)
{
    Renderer renderer;
    const QString plainPath = folder + QStringLiteral("/plain.bmp");
    const QString enginePath = folder + QStringLiteral("/engine.bmp");
    const double bandMB = 3.0 * TileWidth * Across * TileHeight / (1 << 20);
    std::vector<Result> plain, started, engine;
    for (int run = 0; run < runs; ++run) {
        if (run % 2 == 0)
            engine.push_back(WriteThroughEngine(renderer, enginePath, bands));
        plain.push_back(WritePlainly(renderer, plainPath, bands, false));
        started.push_back(WritePlainly(renderer, plainPath, bands, true));
        if (run % 2 == 1)
            engine.push_back(WriteThroughEngine(renderer, enginePath, bands));
    }
    QFile::remove(enginePath);
    QFile::remove(plainPath);
    if (engine.front().Bytes != plain.front().Bytes)
        std::printf("the files differ in size: %lld and %lld bytes\n", engine.front().Bytes, plain.front().Bytes);
    const double mib = engine.front().Bytes / double(1 << 20);
    std::printf("%d x %d pixels, %.1f MiB, %d bands of %.1f MiB, %d runs each\n", TileWidth * Across,
                TileHeight * bands, mib, bands, bandMB, runs);
    const auto line = [&](const char* name, const std::vector<Result>& rs) {
        std::vector<double> cpu;
        for (const Result& r : rs)
            cpu.push_back(r.Cpu);
        std::printf("  %-28s best %6.3f s  median %6.3f s (cpu %6.3f s)  %7.1f MiB/s  peak %7.1f MB\n", name,
                    Best(rs), Median(Seconds(rs)), Median(cpu), mib / Best(rs), Peak(rs));
    };
    line("plain writes", plain);
    line("read-back and bands", engine);
    std::printf("  throughput ratio: best %.2f, median %.2f, median of runs side by side %.2f (target at least "
                "0.80)\n  peaks differ by %.1f MB (%.2f bands)\n",
                Best(plain) / Best(engine), Median(Seconds(plain)) / Median(Seconds(engine)),
                MedianRatio(plain, engine), Peak(engine) - Peak(plain), (Peak(engine) - Peak(plain)) / bandMB);
    line("plain, disk started per band", started);
    std::printf("  against it: best %.2f, median %.2f, median of runs side by side %.2f\n", Best(started) / Best(engine),
                Median(Seconds(started)) / Median(Seconds(engine)), MedianRatio(started, engine));
}

}  // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    const double band = 3.0 * TileWidth * Across * TileHeight;
    const int full = int(std::ceil(double(1LL << 30) / band));
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    Compare(app.Folder(), full, runs);
    Compare(app.Folder(), std::max(1, full / 4), runs);
    return 0;
}
