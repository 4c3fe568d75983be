// Saving and loading a large document, against pugixml alone on the same
// file, and the peak memory of a load against the file's size.
//
//   bench_file_io            runs everything and prints the figures
//   bench_file_io load FILE  (used by the run above) loads FILE in this fresh
//                            process and prints the peak memory it took
//   bench_file_io parse FILE the same for pugixml alone
#include "BenchDocumentWindow.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "model/modXML.h"
#include "platform/Random.h"
#include "view/clsRuler.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <pugixml.hpp>
#include <string>

namespace {

// Scales platform::RandomUnit by 2000 to give one coordinate.
double R() { return platform::RandomUnit() * 2000.0; }

Vertex RandomPoint(std::int32_t color, double size)
{
    // The last field is true only when a fresh RandomUnit draw is under 0.1.
    return Vertex{R(), R(), color, size, platform::RandomUnit() < 0.1};
}

// 100 segments of 1000 points and 16 elements of 32 x 64 tiles.
void Fill(clsMesh& m)
{
    // A fixed seed gives every run of the program the same points, and so the same file to save
    // and load.
    platform::SeedRandom(1);
    // Entry 0 is an empty placeholder: segments, points and elements are filled and counted from
    // index 1.
    QList<Segment> segments{Segment{}};
    for (int s = 1; s <= 100; ++s) {
        Segment seg;
        seg.Name = QStringLiteral("Segment %1").arg(s);
        seg.Color = 0x123456;
        seg.Points.append(Vertex{});
        for (int i = 1; i <= 1000; ++i)
            seg.Points.append(RandomPoint(255, 5));
        seg.PointCount = 1000;
        segments.append(seg);
    }
    m.SegmentCount = 100;
    m.CopySegments(segments);
    QList<Element> elements{Element{}};
    for (int e = 1; e <= 16; ++e) {
        Element el;
        el.Name = QStringLiteral("Element %1").arg(e);
        el.TileXCount = 32;
        el.TileYCount = 64;
        // The tile grid is sized before the 1-based Set calls below fill each of its 32 x 64
        // cells.
        el.Tiles.Resize(32, 64);
        for (int x = 1; x <= 32; ++x) {
            for (int y = 1; y <= 64; ++y) {
                Tile t;
                for (std::size_t k = 1; k <= 4; ++k)
                    t.Points[k] = RandomPoint(0, 0);
                el.Tiles.Set(x, y, t);
            }
        }
        el.ParentIndex = 1;
        el.SliceIndex = e;
        elements.append(el);
    }
    m.ElementCount = 16;
    m.CopyElements(elements);
    m.ElementMatrixNX = 16;
    m.ElementMatrixNY = 1;
    // A 16 x 1 element matrix whose cell i holds element i, one cell per element added above.
    Grid2D<std::int32_t> mx(16, 1);
    for (int i = 1; i <= 16; ++i)
        mx.Set(i, 1, i);
    m.CopyElementMatrix(mx);
}

// The best of `runs` timings, in milliseconds.
double Time(int runs, const std::function<void()>& f)
{
    // Starting at 1e300 means the first run always replaces it; only the quickest run is reported.
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return best;
}

// Peak memory taken by one load in this (fresh) process, in kB.
int PeakOfOne(const char* what, const char* file)
{
    // VmHWM is the process's resident high-water mark, which never falls. The difference is only
    // this load's peak because this process has loaded nothing else yet.
    const long before = StatusKb("VmHWM");
    bool ok = false;
    if (std::string(what) == "load") {
        BenchWindow w;
        ok = w.Mesh.Load(w, QString::fromLocal8Bit(file));
        // The figure goes to stdout, where the parent process reads it back.
        std::printf("%ld\n", StatusKb("VmHWM") - before);
    } else {
        pugi::xml_document doc;
        ok = bool(doc.load_file(file));
        std::printf("%ld\n", StatusKb("VmHWM") - before);
    }
    // The exit status reports failure, but the parent reads only stdout.
    return ok ? 0 : 1;
}

long PeakInFreshProcess(const QString& what, const QString& file)
{
    QProcess p;
    // Restarts this same program with two arguments, so that its main takes the argc == 3 branch
    // into PeakOfOne.
    p.start(QCoreApplication::applicationFilePath(), {what, file});
    p.waitForFinished(-1);
    // If the child printed nothing, toLong yields 0.
    return p.readAllStandardOutput().trimmed().toLong();
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Child mode: argv[1] is "load" or "parse" and argv[2] the file.
    if (argc == 3)
        return PeakOfOne(argv[1], argv[2]);

    QTemporaryDir dir;
    const QString path = dir.filePath("big.xml");
    // pugixml takes a char path, so it is converted once, outside every timing.
    const QByteArray native = path.toLocal8Bit();
    BenchWindow source;
    Fill(source.Mesh);

    const int runs = 5;
    // Each run overwrites the same file; its size is read after the last save.
    const double save = Time(runs, [&] { source.Mesh.Save(source, path); });
    const double fileMb = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    // A new BenchWindow each run, so every load starts from an empty document.
    const double load = Time(runs, [&] {
        BenchWindow w;
        w.Mesh.Load(w, path);
    });
    pugi::xml_document parsed;
    const double parse = Time(runs, [&] {
        pugi::xml_document d;
        d.load_file(native.constData());
    });
    // Parsed once outside the timings to give the write timing its input; format_raw writes it
    // without indentation.
    parsed.load_file(native.constData());
    const QByteArray copy = dir.filePath("copy.xml").toLocal8Bit();
    const double write =
        Time(runs, [&] { parsed.save_file(copy.constData(), "", pugi::format_raw); });

    const long loadPeak = PeakInFreshProcess(QStringLiteral("load"), path);
    const long parsePeak = PeakInFreshProcess(QStringLiteral("parse"), path);
    // In kB, to match the peaks read back from the child processes.
    const double fileKb = fileMb * 1024.0;

    std::printf("document: 100,000 segment points, 16 elements of 32 x 64 tiles; file %.1f MB\n",
                fileMb);
    std::printf("save            %8.1f ms\n", save);
    std::printf("pugixml write   %8.1f ms\n", write);
    std::printf("load            %8.1f ms\n", load);
    std::printf("pugixml parse   %8.1f ms\n", parse);
    std::printf("save / pugixml write  %.2f\n", save / write);
    std::printf("load / pugixml parse  %.2f\n", load / parse);
    std::printf("peak memory of a load         %8.1f MB  (%.2f x the file)\n", loadPeak / 1024.0,
                loadPeak / fileKb);
    std::printf("peak memory of pugixml parse  %8.1f MB  (%.2f x the file)\n", parsePeak / 1024.0,
                parsePeak / fileKb);
    return 0;
}
