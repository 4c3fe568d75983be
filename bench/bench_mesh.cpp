// Mesh builds on long outlines, beside plain loops that compute the same
// points into a preallocated array.
//
//   radial, linear   one outline of 3,000 points, SubDivisions 20
//                    (3,000 rows of 39 points)
//   between          20 segments of 3,000 points, SubDivisions 20, in a
//                    drawing window: with its traces and events, and with
//                    both off (no window)
// Figures are the median and the best of several runs, per build. The two
// sides of a comparison run in turn, so that the machine's load falls on
// both alike. The plain loops write into memory that is already there; so
// that the builds are measured without the kernel's first touch of fresh
// pages, freed memory is kept by the allocator between runs, as in a
// program that has been running for a while.
//
// bench_mesh [radial|linear|between] runs one part alone.
#include "BenchApp.h"
#include "model/clsMesh.h"
#include "model/modMath.h"
#include "model/SettingsValues.h"
#include "shell/frmPattern.h"
#include "shell/frmmain.h"
#include "shell/modGlobal.h"

#include <QElapsedTimer>
#include <malloc.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kPoints = 3000;
constexpr int kSubDivisions = 20;
constexpr double kAxis = 1500;

struct Figures {
    double Median = 0;
    double Best = 0;
};

struct Side {
    std::function<void()> Prepare;  // not timed
    std::function<void()> Run;
};

// Runs a and b in turn, `runs` times each.
std::pair<Figures, Figures> Compare(int runs, const Side& a, const Side& b)
{
    std::vector<double> ms[2];
    for (int r = 0; r < runs; ++r) {
        for (int k = 0; k < 2; ++k) {
            // Each side goes first in every other round.
            const Side& side = (k == 0) == (r % 2 == 0) ? a : b;
            side.Prepare();
            QElapsedTimer t;
            t.start();
            side.Run();
            ms[&side == &a ? 0 : 1].push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    const auto figures = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return Figures{v[v.size() / 2], v.front()};
    };
    return {figures(ms[0]), figures(ms[1])};
}

Segment Outline(double x0, double wave)
{
    Segment s;
    s.Points.reserve(kPoints + 1);
    s.Points.append(Vertex{});
    for (int k = 1; k <= kPoints; ++k)
        s.Points.append(Vertex{x0 + wave * std::sin(k * 0.01), 10 + 0.3 * k, 0, 5, false});
    s.PointCount = kPoints;
    return s;
}

std::shared_ptr<clsMesh> Document(int segments)
{
    auto doc = std::make_shared<clsMesh>();
    doc->Initialize();
    doc->CopySymmetry(Vertex{kAxis, 0, 0, 0, false});
    for (int i = 0; i < segments; ++i)
        doc->AddSegment(Outline(100 + 60 * i, 30));
    return doc;
}

void Print(const char* name, const std::pair<Figures, Figures>& f, const char* against)
{
    std::printf("%-34s median %8.2f ms  best %8.2f ms   %s median %8.2f ms  best %8.2f ms   ratio %.2f\n", name,
                f.first.Median, f.first.Best, against, f.second.Median, f.second.Best,
                f.first.Median / f.second.Median);
}

// The mesh's points, row after row.
std::vector<Vertex> Flat(const clsMesh& doc)
{
    std::vector<Vertex> out;
    const Mesh& m = doc.MeshList().at(doc.MeshCount);
    for (std::int32_t r = 1; r <= m.SegmentCount; ++r) {
        const Segment& row = m.Segments.at(r);
        for (std::int32_t p = 1; p <= row.PointCount; ++p)
            out.push_back(row.Points.at(p));
    }
    return out;
}

// Whether the build and the plain loop made the same points.
void Check(const char* name, const clsMesh& doc, const std::vector<Vertex>& plain)
{
    const std::vector<Vertex> built = Flat(doc);
    double worst = 0;
    bool same = built.size() == plain.size();
    for (std::size_t k = 0; same && k < built.size(); ++k) {
        worst = std::max({worst, std::abs(built[k].X - plain[k].X), std::abs(built[k].Y - plain[k].Y)});
        same = built[k].Color == plain[k].Color && built[k].Size == plain[k].Size
            && built[k].Selected == plain[k].Selected;
    }
    if (!same || worst > 1e-9)
        std::printf("%s: the plain loop's points differ from the build's (largest difference %g)\n", name, worst);
}

}  // namespace

int main(int argc, char** argv)
{
    // One part alone when named.
    const QByteArray only = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const auto part = [&only](const char* name) { return only.isEmpty() || only == name; };
    BenchApp app(argc, argv);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    const Segment outline = Outline(300, 200);
    const std::shared_ptr<clsMesh> base = Document(0);
    base->AddSegment(outline);
    const int row = 2 * kSubDivisions - 1;
    std::vector<Vertex> flat(std::size_t(kPoints) * row);
    std::shared_ptr<clsMesh> doc;
    const auto fresh = [&] { doc = base->Clone(); };
    const auto none = [] {};

    if (part("radial")) {
        const Side build{fresh, [&] { doc->CreateRadialMesh(nullptr, kSubDivisions, false); }};
        const Side plain{none, [&] {
            const int steps = kSubDivisions - 1;
            const Colour colour = modSettings::ColorMeshPoint;
            double m = 0, c = 0;
            std::size_t at = 0;
            for (int i = 1; i <= kPoints; ++i) {
                const Vertex& p = outline.Points.at(i);
                if (i < kPoints) {
                    const Vertex& a = outline.Points.at(i == 1 ? 1 : i - 1);
                    const Vertex& b = outline.Points.at(i + 1);
                    m = (a.Y - b.Y) / (a.X - b.X);
                    c = b.Y - m * b.X;
                }
                const double yc = m * kAxis + c;
                const double r = std::hypot(p.X - kAxis, p.Y - yc);
                const double theta = std::asin(std::clamp((kAxis - p.X) / r, -1.0, 1.0));
                const double sigma = p.Y > yc ? 1 : -1;
                for (int j = steps; j >= -steps; --j) {
                    const double a = theta / steps * j;
                    flat[at++] = Vertex{kAxis - r * std::sin(a), yc + sigma * r * std::cos(a), colour, 3, true};
                }
            }
        }};
        const auto f = Compare(21, build, plain);
        Check("radial", *doc, flat);
        Print("radial mesh, 3,000 x 39 points", f, "plain loop");
    }

    if (part("linear")) {
        const Side build{fresh, [&] { doc->CreateLinearMesh(nullptr, kSubDivisions, false); }};
        const Side plain{none, [&] {
            const int s = kSubDivisions - 1;
            const Colour colour = modSettings::ColorMeshPoint;
            std::size_t at = 0;
            for (int i = 1; i <= kPoints; ++i) {
                const Vertex& p = outline.Points.at(i);
                const double d = std::abs(p.X - kAxis) / s;
                double x = p.X;
                for (int k = 0; k < row; ++k) {
                    flat[at++] = Vertex{x, p.Y, colour, 5, true};
                    x += d;
                }
            }
        }};
        const auto f = Compare(21, build, plain);
        Check("linear", *doc, flat);
        Print("linear mesh, 3,000 x 39 points", f, "plain loop");
        // The floor that the document's rows set: the same points written
        // into 3,000 row records of their own.
        std::shared_ptr<QList<Segment>> rows;
        const Side bare{[&] { rows.reset(); }, [&] {
            rows = std::make_shared<QList<Segment>>();
            rows->reserve(kPoints + 1);
            rows->emplaceBack();
            const int s = kSubDivisions - 1;
            const Colour colour = modSettings::ColorMeshPoint;
            for (int i = 1; i <= kPoints; ++i) {
                const Vertex& p = outline.Points.at(i);
                Segment& r = rows->emplaceBack();
                r.Points.resize(row + 1);
                r.PointCount = row;
                const double d = std::abs(p.X - kAxis) / s;
                double x = p.X;
                auto at = r.Points.begin() + 1;
                for (int k = 0; k < row; ++k, ++at) {
                    *at = Vertex{x, p.Y, colour, 5, true};
                    x += d;
                }
            }
        }};
        Print("  the same into bare row records", Compare(21, bare, plain), "plain loop");
    }

    if (part("between")) {
        auto* frame = new frmmain;
        frame->ShowAtStart();
        QCoreApplication::processEvents();
        auto* w = dynamic_cast<frmPattern*>(modGlobal::CreatePatternWindow(OutputMode::Pattern, false));
        if (!w)
            return 1;
        QCoreApplication::processEvents();
        const std::shared_ptr<clsMesh> many = Document(20);
        std::shared_ptr<clsMesh> other;
        const Side traced{[&] { doc = many->Clone(); }, [&] { doc->CreateMeshTool(w, kSubDivisions, false); }};
        const Side quiet{[&] { other = many->Clone(); }, [&] { other->CreateMeshTool(nullptr, kSubDivisions, false); }};
        const auto f = Compare(9, traced, quiet);
        if (Flat(*doc) != Flat(*other))
            std::printf("between: the builds with and without a window differ\n");
        std::printf("between 20 segments, %d points per build\n", kPoints * (19 * kSubDivisions + 1));
        Print("  with traces and events", f, "both off");
        w->SetChanged(false);
        w->CloseWindow();
        QCoreApplication::processEvents();
        delete frame;
    }
    return 0;
}
