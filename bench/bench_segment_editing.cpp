// Smooth, relax, divide (every other point selected) and weld on one long
// segment, each beside a plain copy of the same points.
#include "BenchRecords.h"
#include "model/clsMesh.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kPoints = 100000;

// A document of one segment whose points are selected by `selected`, and a
// second short segment for the weld.
clsMesh MakeDocument(const std::function<bool(int)>& selected)
{
    clsMesh d;
    d.Initialize();
    Segment s = BenchSegment(1, kPoints);
    for (int p = 1; p <= kPoints; ++p)
        s.Points[p].Selected = selected(p);
    d.AddSegment(s);
    return d;
}

// Best of five runs, in milliseconds; the document is made afresh outside
// the timing.
double Best(const std::function<bool(int)>& selected, const std::function<void(clsMesh&)>& op)
{
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
        clsMesh d = MakeDocument(selected);
        QElapsedTimer t;
        t.start();
        op(d);
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

}  // namespace

int main()
{
    const auto all = [](int) { return true; };
    const auto alternate = [](int p) { return p % 2 == 1; };
    const auto first = [](int p) { return p == 1; };
    const double copy = Best(all, [](clsMesh& d) {
        const Segment s = d.GetSegment(1);
        VertexList copy;
        copy.reserve(s.Points.size());
        s.Points.forEachRun(0, s.Points.size(), [&copy](const Vertex* run, qsizetype, qsizetype n) {
            for (qsizetype k = 0; k < n; ++k)
                copy.append(run[k]);
        });
        if (copy.size() != s.Points.size())
            std::fprintf(stderr, "copy lost points\n");
    });
    const double smooth = Best(all, [](clsMesh& d) { d.SmoothObject(); });
    const double relax = Best(all, [](clsMesh& d) { d.RelaxObject(); });
    const double divide = Best(alternate, [](clsMesh& d) { d.DivideObject(nullptr); });
    // The long segment welded into a short one at its first point.
    const double weld = Best(first, [](clsMesh& d) {
        Segment target = BenchSegment(2, 3);
        target.Points[1].Selected = true;
        d.AddSegment(target);
        d.WeldSegments(nullptr, 1, 2);
        if (d.SegmentGetPointCount(1) != kPoints + 2)
            std::fprintf(stderr, "weld gave %d points\n", d.SegmentGetPointCount(1));
    });
    std::printf("%d points, best of 5 (ms)\n", kPoints);
    std::printf("%-8s %10.3f\n", "copy", copy);
    std::printf("%-8s %10.3f  %.1fx\n", "smooth", smooth, smooth / copy);
    std::printf("%-8s %10.3f  %.1fx\n", "relax", relax, relax / copy);
    std::printf("%-8s %10.3f  %.1fx\n", "divide", divide, divide / copy);
    std::printf("%-8s %10.3f  %.1fx\n", "weld", weld, weld / copy);
    return 0;
}
