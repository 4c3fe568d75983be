// A production render ("1024x768") of a textured element layout that
// covers A0 at 300 dpi (a 72 dpi canvas at scale 25 : 6), then of one that
// covers a quarter of it, beside writing as many bytes plainly to the same
// folder. Both are timed until the data is on disk. Prints times, bytes,
// throughputs, their ratio and the peak resident memory of each.
#include "BenchApp.h"
#include "BenchMemory.h"
#include "model/clsMesh.h"
#include "render/BmpBandWriter.h"
#include "render/RenderOptions.h"
#include "shell/DocumentWindowHost.h"
#include "shell/frmPattern.h"
#include "shell/frmmain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

void SyncFile(const QString& path)
{
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        ::fdatasync(f.handle());
}

// CPU seconds of this process so far, user and system.
double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Result {
    double Seconds = 0;
    double Cpu = 0;
    double Peak = 0;
    qint64 Bytes = 0;
};

// A layout of `across` × `down` elements of 8 × 8 tiles over width ×
// height canvas pixels, all of slice 1 and one textured material.
void Layout(clsMesh& d, double width, double height, int across, int down, const QString& texture)
{
    CowList<Element> list{Element{}};
    const double ew = width / across, eh = height / down;
    for (int r = 0; r < down; ++r) {
        for (int c = 0; c < across; ++c) {
            Element e;
            e.TileXCount = 8;
            e.TileYCount = 8;
            e.Tiles.Resize(8, 8);
            for (int j = 1; j <= 8; ++j) {
                for (int i = 1; i <= 8; ++i) {
                    const double x0 = c * ew + (i - 1) * ew / 8, y0 = r * eh + (j - 1) * eh / 8;
                    const double x1 = x0 + ew / 8, y1 = y0 + eh / 8;
                    Quad& q = e.Tiles.Ptr(i, j)->Points;
                    q[1] = Vertex{x0, y0};
                    q[2] = Vertex{x1, y0};
                    q[3] = Vertex{x1, y1};
                    q[4] = Vertex{x0, y1};
                }
            }
            e.SliceIndex = 1;
            e.MaterialIndex = 1;
            e.ParentIndex = r + 1;
            list.append(e);
        }
    }
    d.CopyElements(list);
    d.ElementCount = across * down;
    for (std::int32_t i = 1; i <= d.ElementCount; ++i)
        d.ElementGridInitialize(i);
    d.CopyMaterials({Material{}, Material{QStringLiteral("Cloth"), 0x808080, texture, 2, 2}});
    d.MaterialCount = 1;
}

Result RenderFile(frmPattern* w, const QString& path)
{
    RenderOptions o;
    o.Source = w;
    o.Renderer = QStringLiteral("Hardware");
    o.TextureFilterName = QStringLiteral("Linear (Normal Quality)");
    o.RenderZoom = 25.0 / 6.0;
    o.SliceIndex = 1;
    o.ViewPortSize = QStringLiteral("1024x768");
    o.RenderMode = render::Production;
    o.OutputFileName = path;
    ResetPeak();
    QElapsedTimer timer;
    timer.start();
    const double cpu = CpuSeconds();
    if (w->GetMeshEngine()->Render(o) != RenderResult::Completed)
        std::printf("render did not complete\n");
    SyncFile(path);
    return {timer.nsecsElapsed() / 1e9, CpuSeconds() - cpu, PeakMB(), QFile(path).size()};
}

Result WritePlainly(const QString& path, qint64 bytes)
{
    ResetPeak();
    QElapsedTimer timer;
    timer.start();
    const double cpu = CpuSeconds();
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QByteArray band(qsizetype(std::min<qint64>(bytes, 16 << 20)), '\x40');
        for (qint64 left = bytes; left > 0; left -= band.size())
            file.write(band.constData(), std::min<qint64>(left, band.size()));
        file.flush();
        ::fdatasync(file.handle());
    }
    return {timer.nsecsElapsed() / 1e9, CpuSeconds() - cpu, PeakMB(), file.size()};
}

void Compare(frmPattern* w, const QString& folder, const char* name, double width, double height, int across,
             int down, const QString& texture)
{
    Layout(*w->GetMeshEngine(), width, height, across, down, texture);
    const QString renderPath = folder + QStringLiteral("/render.bmp");
    const QString plainPath = folder + QStringLiteral("/plain.bmp");
    // Each twice, alternating; the faster of each pair counts.
    Result r, p;
    for (int run = 0; run < 2; ++run) {
        const Result rr = RenderFile(w, renderPath);
        QFile::remove(renderPath);
        const Result pp = WritePlainly(plainPath, rr.Bytes);
        QFile::remove(plainPath);
        if (run == 0 || rr.Seconds < r.Seconds)
            r = rr;
        if (run == 0 || pp.Seconds < p.Seconds)
            p = pp;
    }
    std::printf("%s: layout %.0f x %.0f canvas pixels (%d elements), picture %lld bytes (%.1f MiB)\n", name, width,
                height, across * down, static_cast<long long>(r.Bytes), r.Bytes / double(1 << 20));
    std::printf("  render        %7.3f s (cpu %6.3f s)  %7.1f MiB/s  peak %7.1f MB\n", r.Seconds, r.Cpu,
                r.Bytes / double(1 << 20) / r.Seconds, r.Peak);
    std::printf("  plain write   %7.3f s (cpu %6.3f s)  %7.1f MiB/s  peak %7.1f MB\n", p.Seconds, p.Cpu,
                p.Bytes / double(1 << 20) / p.Seconds, p.Peak);
    std::printf("  throughput ratio %.2f (target at least 0.50)\n", p.Seconds / r.Seconds);
}

}  // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    auto* frame = new frmmain;
    frame->ShowAtStart();
    QCoreApplication::processEvents();
    auto* w = dynamic_cast<frmPattern*>(modGlobal::CreatePatternWindow(OutputMode::Element, false));
    if (!w)
        return 1;
    QImage texture(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            texture.setPixel(x, y, qRgb(x, y, (x ^ y) & 0xFF));
    const QString texturePath = app.Folder() + QStringLiteral("/cloth.bmp");
    texture.save(texturePath, "BMP");
    // A0, 841 × 1189 mm, on a 72 dpi canvas.
    const double width = 841 / 25.4 * 72, height = 1189 / 25.4 * 72;
    Compare(w, app.Folder(), "A0", width, height, 8, 8, texturePath);
    Compare(w, app.Folder(), "A2 (a quarter)", width / 2, height / 2, 4, 4, texturePath);
    std::fflush(stdout);
    // Ends here: the frame's windows go with the process.
    std::_Exit(0);
}
