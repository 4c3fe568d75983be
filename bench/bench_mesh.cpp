// Mesh builds on long outlines, beside plain loops that compute the same
// points into a preallocated array.
//
//   radial, linear   one outline of 3,000 points, SubDivisions 20
//                    (3,000 rows of 39 points)
//   between          20 segments of 3,000 points, SubDivisions 20, in a
//                    drawing window: with its traces and events, and with
//                    both off (no window)
// Figures are the median and the best of several runs, per build. The
// plain loops write into memory that is already there; so that the builds
// are measured without the kernel's first touch of fresh pages, freed
// memory is kept by the allocator between runs, as in a program that has
// been running for a while.
#include "BenchApp.h"
#include "model/clsMesh.h"
#include "model/modMath.h"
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
#include <vector>

namespace {

constexpr int kPoints = 3000;
constexpr int kSubDivisions = 20;
constexpr double kAxis = 1500;

struct Figures {
    double Median = 0;
    double Best = 0;
};

Figures Time(int runs, const std::function<void()>& prepare, const std::function<void()>& f)
{
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        prepare();
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front()};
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

void Print(const char* name, const Figures& f, const char* against, const Figures& plain)
{
    std::printf("%-34s median %8.2f ms  best %8.2f ms   %s median %8.2f ms  best %8.2f ms   ratio %.2f\n", name,
                f.Median, f.Best, against, plain.Median, plain.Best, f.Median / plain.Median);
}

}  // namespace

int main(int argc, char** argv)
{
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

    // Radial.
    const Figures radial = Time(21, fresh, [&] { doc->CreateRadialMesh(nullptr, kSubDivisions, false); });
    const Figures radialPlain = Time(21, none, [&] {
        const int steps = kSubDivisions - 1;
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
                flat[at++] = Vertex{kAxis - r * std::sin(a), yc + sigma * r * std::cos(a), 255, 3, false};
            }
        }
    });
    Print("radial mesh, 3,000 x 39 points", radial, "plain loop", radialPlain);

    // Linear.
    const Figures linear = Time(21, fresh, [&] { doc->CreateLinearMesh(nullptr, kSubDivisions, false); });
    const Figures linearPlain = Time(21, none, [&] {
        const int s = kSubDivisions - 1;
        std::size_t at = 0;
        for (int i = 1; i <= kPoints; ++i) {
            const Vertex& p = outline.Points.at(i);
            const double d = std::abs(p.X - kAxis) / s;
            double x = p.X;
            for (int k = 0; k < row; ++k) {
                flat[at++] = Vertex{x, p.Y, 255, 5, false};
                x += d;
            }
        }
    });
    Print("linear mesh, 3,000 x 39 points", linear, "plain loop", linearPlain);
    // The floor that the document's rows set: the same points written into
    // 3,000 row lists of their own.
    std::shared_ptr<QList<Segment>> rows;
    const Figures linearRows = Time(21, [&] { rows.reset(); }, [&] {
        rows = std::make_shared<QList<Segment>>();
        rows->reserve(kPoints + 1);
        rows->append(Segment{});
        const int s = kSubDivisions - 1;
        for (int i = 1; i <= kPoints; ++i) {
            const Vertex& p = outline.Points.at(i);
            rows->append(Segment{});
            Segment& r = rows->last();
            r.Points.resize(row + 1);
            r.PointCount = row;
            const double d = std::abs(p.X - kAxis) / s;
            double x = p.X;
            auto at = r.Points.begin() + 1;
            for (int k = 0; k < row; ++k, ++at) {
                *at = Vertex{x, p.Y, 255, 5, false};
                x += d;
            }
        }
    });
    Print("  the same into bare row lists", linearRows, "plain loop", linearPlain);

    // Between segments, in a window and without one.
    auto* frame = new frmmain;
    frame->ShowAtStart();
    QCoreApplication::processEvents();
    auto* w = dynamic_cast<frmPattern*>(modGlobal::CreatePatternWindow(OutputMode::Pattern, false));
    if (!w)
        return 1;
    QCoreApplication::processEvents();
    const std::shared_ptr<clsMesh> many = Document(20);
    const auto freshMany = [&] { doc = many->Clone(); };
    const Figures traced = Time(7, freshMany, [&] { doc->CreateMeshTool(w, kSubDivisions, false); });
    const Figures quiet = Time(7, freshMany, [&] { doc->CreateMeshTool(nullptr, kSubDivisions, false); });
    std::printf("between 20 segments, %d points per build\n", kPoints * (19 * kSubDivisions + 1));
    Print("  with traces and events", traced, "both off", quiet);
    w->SetChanged(false);
    w->CloseWindow();
    QCoreApplication::processEvents();
    delete frame;
    return 0;
}
