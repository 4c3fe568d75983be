// Writing a production render's picture file: a picture of about 1 GiB (and
// one of a quarter of it) from 1024 x 768 tiles read back from the render
// device's 32-bit back buffer through the band writer, beside the same
// bytes written plainly in band-sized writes to the same folder. Both are timed until the
// data is on disk; the peak resident memory of each is measured from its
// start. Prints both times, their ratio and both peaks.
#include "BenchApp.h"
#include "platform/Surface.h"
#include "render/BmpBandWriter.h"
#include "render/clsDirectX.h"

#include <QElapsedTimer>
#include <QFile>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int TileWidth = 1024, TileHeight = 768, Across = 16;

// Peak resident memory since the last reset, in MB; the reset starts a new peak.
double PeakMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}
void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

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
// on disk, its CPU time and its peak resident memory.
template <class F>
Result Measure(const QString& path, F&& write)
{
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

// The same number of bytes written plainly: headers, then one band buffer
// per band, then flushed to disk.
Result WritePlainly(const QString& path, int bands)
{
    return Measure(path, [&] {
        const bmp::Layout layout = bmp::Layout::OfPicture(std::int64_t(TileWidth) * Across,
                                                          std::int64_t(TileHeight) * bands);
        QByteArray band(qsizetype(layout.Row * TileHeight), '\x40');
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        file.write(bmp::HeaderBytes(bmp::FileHeader(layout), bmp::InfoHeader(layout)));
        for (int b = 0; b < bands; ++b) {
            band[0] = char(b);
            file.write(band);
        }
        file.flush();
        ::fdatasync(file.handle());
    });
}

// Each write twice, alternating; the faster of each pair counts.
void Compare(const QString& folder, int bands)
{
    Renderer renderer;
    const QString plainPath = folder + QStringLiteral("/plain.bmp");
    const QString enginePath = folder + QStringLiteral("/engine.bmp");
    const double bandMB = 3.0 * TileWidth * Across * TileHeight / (1 << 20);
    Result plain, engine;
    for (int run = 0; run < 2; ++run) {
        const Result e = WriteThroughEngine(renderer, enginePath, bands);
        QFile::remove(enginePath);
        const Result p = WritePlainly(plainPath, bands);
        QFile::remove(plainPath);
        if (run == 0 || p.Seconds < plain.Seconds)
            plain = p;
        if (run == 0 || e.Seconds < engine.Seconds)
            engine = e;
    }
    std::printf("%d x %d pixels, %.1f MiB, %d bands of %.1f MiB\n", TileWidth * Across, TileHeight * bands,
                engine.Bytes / double(1 << 20), bands, bandMB);
    std::printf("  plain writes        %7.3f s (cpu %6.3f s)  %7.1f MiB/s  peak %7.1f MB\n", plain.Seconds,
                plain.Cpu, plain.Bytes / double(1 << 20) / plain.Seconds, plain.Peak);
    std::printf("  read-back and bands %7.3f s (cpu %6.3f s)  %7.1f MiB/s  peak %7.1f MB\n", engine.Seconds,
                engine.Cpu, engine.Bytes / double(1 << 20) / engine.Seconds, engine.Peak);
    std::printf("  throughput ratio %.2f (target at least 0.80); peaks differ by %.1f MB (%.2f bands)\n",
                plain.Seconds / engine.Seconds, engine.Peak - plain.Peak, (engine.Peak - plain.Peak) / bandMB);
}

}  // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    const double band = 3.0 * TileWidth * Across * TileHeight;
    const int full = int(std::ceil(double(1LL << 30) / band));
    Compare(app.Folder(), full);
    Compare(app.Folder(), std::max(1, full / 4));
    return 0;
}
