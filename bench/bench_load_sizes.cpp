// Load time and peak memory against the file's size, for each kind of list a
// document file holds, with pugixml's parse of the same file beside them.
// Every load and parse runs in a fresh process of its own, so that its peak
// resident memory is its own.
//
//   bench_load_sizes                    the table for 1, 10 and 100 MB of
//                                       each kind, then for 100,000,
//                                       1,000,000 and the limit's entries of
//                                       tiles and of segment points (the
//                                       limit's tiles take 6 GB of disk and
//                                       about 10 GB of memory), then for
//                                       tiles one past the limit, which the
//                                       load refuses
//   bench_load_sizes KIND MB ...        the rows of one kind for the sizes
//                                       given (MB, or entries with a suffix
//                                       "e", such as 10000000e)
//   bench_load_sizes load FILE          one load in this process: prints
//                                       milliseconds, processor
//                                       milliseconds, peak kB, base kB,
//                                       resident kB after the load and 1
//                                       when the load refused the file for
//                                       the limit, else 0
//   bench_load_sizes parse FILE         the same for pugixml alone
//   bench_load_sizes make KIND N FILE   writes a file of N entries of KIND
//   bench_load_sizes resave IN OUT      loads IN and saves it as OUT
//
// KIND is segpoints, userpoints, meshrows, tiles or cells; with "+comment"
// (tiles+comment) the file has a comment after its root's start tag, so
// that it is not written plainly and loads through its index. The files go
// to $BENCH_DIR (default: a temporary folder) and are removed after their
// row.
#include "BenchApp.h"
#include "BenchDocumentWindow.h"
#include "model/clsMesh.h"
#include "model/DocumentLimits.h"
#include "model/clsSampler.h"
#include "model/modXML.h"
#include "platform/Random.h"
#include "view/clsRuler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <sys/resource.h>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace {

Vertex RandomPoint()
{
    return Vertex{platform::RandomUnit() * 2000.0, platform::RandomUnit() * 2000.0, 255, 5,
                  platform::RandomUnit() < 0.1};
}

VertexList RandomPoints(std::int64_t n)
{
    VertexList points;
    points.append(Vertex{});
    for (std::int64_t i = 0; i < n; ++i)
        points.append(RandomPoint());
    return points;
}

// A document holding n entries of one kind of list.
void Fill(clsMesh& m, const std::string& kind, std::int64_t n)
{
    platform::SeedRandom(1);
    if (kind == "userpoints") {
        m.CopyUserPoints(RandomPoints(n));
        m.UserPointCount = std::int32_t(n);
    } else if (kind == "segpoints") {
        // Segments of at most 1,000,000 points, the most one segment holds.
        CowList<Segment> segments{Segment{}};
        for (std::int64_t done = 0; done < n;) {
            const std::int64_t k = std::min<std::int64_t>(n - done, 1'000'000);
            Segment s;
            s.Name = QStringLiteral("Segment %1").arg(segments.size());
            s.Color = 0x123456;
            s.Points = RandomPoints(k);
            s.PointCount = std::int32_t(k);
            segments.append(s);
            done += k;
        }
        m.CopySegments(segments);
        m.SegmentCount = std::int32_t(segments.size() - 1);
    } else if (kind == "meshrows") {
        // Meshes of 1000 rows of 100 points.
        QList<Mesh> meshes{Mesh{}};
        for (std::int64_t done = 0; done < n;) {
            Mesh mesh;
            mesh.Name = QStringLiteral("Mesh %1").arg(meshes.size());
            mesh.Segments.append(Segment{});
            for (int r = 0; r < 1000 && done < n; ++r) {
                const std::int64_t k = std::min<std::int64_t>(n - done, 100);
                Segment row;
                row.Name = QStringLiteral("Row %1").arg(r + 1);
                row.Points = RandomPoints(k);
                row.PointCount = std::int32_t(k);
                mesh.Segments.append(row);
                done += k;
            }
            mesh.SegmentCount = std::int32_t(mesh.Segments.size() - 1);
            meshes.append(mesh);
        }
        m.CopyMeshes(meshes);
        m.MeshCount = std::int32_t(meshes.size() - 1);
    } else if (kind == "tiles") {
        // Elements of 100 x up to 1000 tiles.
        CowList<Element> elements{Element{}};
        for (std::int64_t done = 0; done < n;) {
            const std::int32_t ny = std::int32_t(std::max<std::int64_t>(
                std::min<std::int64_t>((n - done) / 100, 1000), 1));
            const std::int32_t nx = std::int32_t(std::min<std::int64_t>(n - done, 100));
            Element e;
            e.Name = QStringLiteral("Element %1").arg(elements.size());
            e.TileXCount = nx;
            e.TileYCount = ny;
            e.Tiles.Resize(nx, ny);
            for (int x = 1; x <= nx; ++x) {
                for (int y = 1; y <= ny; ++y) {
                    Tile t;
                    t.Width = platform::RandomUnit() * 10;
                    t.Height = platform::RandomUnit() * 10;
                    for (std::size_t c = 1; c <= 4; ++c)
                        t.Points[c] = RandomPoint();
                    e.Tiles.Set(x, y, t);
                }
            }
            e.ParentIndex = 1;
            e.SliceIndex = std::int32_t(elements.size());
            elements.append(e);
            done += std::int64_t(nx) * ny;
        }
        m.CopyElements(elements);
        m.ElementCount = std::int32_t(elements.size() - 1);
    } else if (kind == "cells") {
        const std::int32_t nx = 1000;
        const auto ny = std::int32_t(std::max<std::int64_t>(n / nx, 1));
        Grid2D<std::int32_t> matrix(nx, ny);
        for (int i = 1; i <= nx; ++i) {
            for (int j = 1; j <= ny; ++j)
                matrix.Set(i, j, std::int32_t(platform::RandomUnit() * 1000));
        }
        m.CopyElementMatrix(matrix);
        m.ElementMatrixNX = nx;
        m.ElementMatrixNY = ny;
    }
}

// The kind of list, without "+comment".
std::string ListKind(const std::string& kind)
{
    return kind.substr(0, kind.find('+'));
}

bool Commented(const std::string& kind)
{
    return kind.find("+comment") != std::string::npos;
}

// Puts a comment after the root's start tag of the file at path.
bool AddComment(const QString& path)
{
    QFile in(path);
    QFile out(path + QStringLiteral(".commented"));
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    QByteArray head = in.read(4096);
    const qsizetype root = head.indexOf("<File>");
    if (root < 0)
        return false;
    head.insert(root + 6, "<!-- not written plainly -->");
    bool ok = out.write(head) == head.size();
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(qint64(64) << 20);
        ok = out.write(chunk) == chunk.size();
    }
    in.close();
    out.close();
    return ok && QFile::remove(path) && QFile::rename(out.fileName(), path);
}

// Writes a file of n entries of the kind.
bool Make(const std::string& kind, std::int64_t n, const QString& path)
{
    BenchWindow w;
    Fill(w.Mesh, ListKind(kind), n);
    return w.Mesh.Save(w, path) && (!Commented(kind) || AddComment(path));
}

// The processor time this process took, in milliseconds: the figure that a
// machine shared with other work changes least.
double CpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (double(u.ru_utime.tv_sec) + double(u.ru_stime.tv_sec)) * 1e3
           + (double(u.ru_utime.tv_usec) + double(u.ru_stime.tv_usec)) / 1e3;
}

// A small document of every kind, loaded (or parsed) once before the run, so
// that the figures are the file's and not the process's first use of the
// code.
void WarmUp(const std::string& what)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("warm.xml"));
    {
        BenchWindow w;
        for (const char* kind : {"segpoints", "userpoints", "meshrows", "tiles", "cells"})
            Fill(w.Mesh, kind, 2);
        w.Mesh.Save(w, path);
    }
    if (what == "load") {
        BenchWindow w;
        w.Mesh.Load(w, path);
    } else {
        pugi::xml_document doc;
        doc.load_file(path.toLocal8Bit().constData());
    }
}

// One load or parse in this fresh process.
int RunOne(const std::string& what, const char* file)
{
    WarmUp(what);
    // What the warm-up freed goes back, so that the run takes fresh memory.
    malloc_trim(0);
    const long base = StatusKb("VmRSS");
    const double cpu0 = CpuMs();
    bool ok = false;
    const auto t0 = std::chrono::steady_clock::now();
    double ms = 0;
    long held = 0;  // resident after the run, what it read still held
    bool refused = false;
    if (what == "load") {
        // A file past the limit is refused with a message; any other
        // message fails the run.
        platform::SetMsgBoxHandler([&refused](const platform::MsgCall& m) {
            refused = refused || m.Text.contains(QStringLiteral("pass the limit"));
            if (!refused)
                std::fprintf(stderr, "unexpected message: %s\n", qPrintable(m.Text));
            return platform::MsgResult::OK;
        });
        BenchWindow w;
        ok = w.Mesh.Load(w, QString::fromLocal8Bit(file));
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                 .count();
        held = StatusKb("VmRSS");
    } else {
        pugi::xml_document doc;
        ok = bool(doc.load_file(file));
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                 .count();
        held = StatusKb("VmRSS");
    }
    std::printf("%.3f %.3f %ld %ld %ld %d\n", ms, CpuMs() - cpu0, StatusKb("VmHWM"), base, held,
                refused ? 1 : 0);
    return ok || refused ? 0 : 1;
}

struct Run {
    double Ms = 0;      // elapsed
    double CpuMs = 0;   // processor time
    double PeakMb = 0;  // above the process's own before the run
    double HeldMb = 0;  // the document (or tree) read, resident after the run
    bool Refused = false;  // the load refused the file for the limit
};

// The best time of `runs` fresh processes, and the peak of the last.
Run InFreshProcess(const QString& what, const QString& file, int runs)
{
    Run best{1e300, 1e300, 0};
    for (int r = 0; r < runs; ++r) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {what, file});
        p.waitForFinished(-1);
        const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
        if (p.exitCode() != 0 || f.size() != 6) {
            std::printf("  %s of %s failed\n", qPrintable(what), qPrintable(file));
            return {};
        }
        best.Ms = std::min(best.Ms, f[0].toDouble());
        best.CpuMs = std::min(best.CpuMs, f[1].toDouble());
        best.PeakMb = (f[2].toDouble() - f[3].toDouble()) / 1024.0;
        best.HeldMb = (f[4].toDouble() - f[3].toDouble()) / 1024.0;
        best.Refused = f[5] == "1";
    }
    return best;
}

// Entries of the kind in about mb megabytes, from the size of a sample.
std::int64_t EntriesFor(const std::string& kind, double mb, const QString& folder)
{
    const std::int64_t sample = 20000;
    const QString path = folder + QStringLiteral("/sample.xml");
    Make(kind, sample, path);
    const double perEntry = double(QFileInfo(path).size()) / double(sample);
    QFile::remove(path);
    return std::max<std::int64_t>(1, std::int64_t(mb * 1024 * 1024 / perEntry));
}

// The most tiles or segment points a file within the limit holds: each
// element of up to 100,000 tiles, and each segment of up to 1,000,000
// points, is an entry as well, and so is what every document holds. Tiles
// are taken in whole rows of 100, so that only the last element is short.
std::int64_t AtTheLimit(const std::string& kind)
{
    const bool tiles = kind == "tiles";
    const std::int64_t perItem = tiles ? 100'000 : 1'000'000;
    BenchWindow w;
    Fill(w.Mesh, kind, perItem);
    const std::int64_t fixed = limits::DocumentEntries(w.Mesh) - perItem - 1;
    const std::int64_t n = (limits::MaxDocumentEntries - fixed) * perItem / (perItem + 1);
    return tiles ? n - n % 100 : n;
}

void Row(const std::string& kind, std::int64_t entries, const QString& folder)
{
    const QString path = folder + QStringLiteral("/%1-%2.xml").arg(QString::fromStdString(kind)).arg(entries);
    double saveMs = 0;
    {
        BenchWindow w;
        Fill(w.Mesh, ListKind(kind), entries);
        const auto t0 = std::chrono::steady_clock::now();
        w.Mesh.Save(w, path);
        saveMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count();
    }
    if (Commented(kind) && !AddComment(path))
        std::printf("  no comment put in %s\n", qPrintable(path));
    const double mb = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    const int runs = mb < 20 ? 5 : mb < 300 ? 2 : 1;
    const Run load = InFreshProcess(QStringLiteral("load"), path, runs);
    // pugixml's tree takes six to seven times the file: a parse the machine
    // has no room for is left out.
    const bool parseFits = mb * 8 < double(ProcFieldKb("/proc/meminfo", "MemAvailable")) / 1024;
    const Run parse = parseFits ? InFreshProcess(QStringLiteral("parse"), path, runs) : Run{};
    QFile::remove(path);
    std::printf("%-13s %10lld %8.1f %9.0f %9.0f %9.0f %7.2f %8.1f %5.2f", kind.c_str(),
                static_cast<long long>(entries), mb, saveMs, load.Ms, load.CpuMs, load.CpuMs / mb,
                load.PeakMb, load.PeakMb / mb);
    if (load.Refused)
        std::printf(" %8s", "refused");
    else
        std::printf(" %8.1f", load.HeldMb);
    if (parseFits)
        std::printf(" %9.0f %9.0f %7.2f %8.1f %5.2f\n", parse.Ms, parse.CpuMs, parse.CpuMs / mb,
                    parse.PeakMb, load.CpuMs / parse.CpuMs);
    else
        std::printf(" %9s %9s %7s %8s %5s  (no room for pugixml's tree)\n", "-", "-", "-", "-", "-");
    std::fflush(stdout);
}

void Header()
{
    std::printf("%-13s %10s %8s %9s %9s %9s %7s %8s %5s %8s %9s %9s %7s %8s %5s\n", "kind",
                "entries", "file MB", "save ms", "load ms", "cpu ms", "cpu/MB", "peak MB",
                "xfile", "doc MB", "parse ms", "cpu ms", "cpu/MB", "peak MB", "l/p");
}

}  // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    if (argc == 3 && (std::strcmp(argv[1], "load") == 0 || std::strcmp(argv[1], "parse") == 0))
        return RunOne(argv[1], argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "resave") == 0) {
        BenchWindow w;
        return w.Mesh.Load(w, QString::fromLocal8Bit(argv[2]))
                       && w.Mesh.Save(w, QString::fromLocal8Bit(argv[3]))
                   ? 0
                   : 1;
    }
    if (argc == 5 && std::strcmp(argv[1], "make") == 0)
        return Make(argv[2], std::stoll(argv[3]), QString::fromLocal8Bit(argv[4])) ? 0 : 1;

    QTemporaryDir temp(qEnvironmentVariableIsEmpty("BENCH_DIR")
                           ? QDir::tempPath() + QStringLiteral("/bench_load_sizes-XXXXXX")
                           : qEnvironmentVariable("BENCH_DIR") + QStringLiteral("/bench_load_sizes-XXXXXX"));
    const QString folder = temp.path();
    std::printf("load: clsMesh::Load of the file; parse: pugixml's load_file of the same file;\n"
                "each after a small file of every kind, so that the code has run once.\n"
                "ms: elapsed, cpu: processor time (best of the runs); peak: the process's peak\n"
                "resident memory above its resident memory before the run; xfile: that peak\n"
                "over the file's size; doc: the document loaded, resident after the load, or\n"
                "\"refused\" for a file refused for the limit; l/p: load over parse, processor\n"
                "time. A kind with \"+comment\" loads through its index.\n");
    Header();
    if (argc >= 3) {
        const std::string kind = argv[1];
        for (int a = 2; a < argc; ++a) {
            const std::string size = argv[a];
            if (!size.empty() && size.back() == 'e')
                Row(kind, std::stoll(size.substr(0, size.size() - 1)), folder);
            else
                Row(kind, EntriesFor(kind, std::stod(size), folder), folder);
        }
        return 0;
    }
    for (const char* kind : {"segpoints", "userpoints", "meshrows", "tiles", "cells"}) {
        for (const double mb : {1.0, 10.0, 100.0})
            Row(kind, EntriesFor(kind, mb, folder), folder);
    }
    for (const char* kind : {"tiles", "segpoints"}) {
        for (const std::int64_t n : {std::int64_t(100'000), std::int64_t(1'000'000), AtTheLimit(kind)})
            Row(kind, n, folder);
    }
    // One tile past the limit: refused, written plainly and otherwise.
    for (const char* kind : {"tiles", "tiles+comment"})
        Row(kind, limits::MaxDocumentEntries + 1, folder);
    return 0;
}
