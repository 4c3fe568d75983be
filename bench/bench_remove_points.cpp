// Removing the selected points of one long segment: the time should grow
// linearly with the segment's length (one pass), not with points x removed.
#include "model/clsMesh.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

// A segment of n points with every tenth one selected; with cross sections,
// one per point on both lists.
clsMesh MakeDocument(std::int32_t n, bool crossSections)
{
    Segment s;
    s.Points.reserve(n + 1);
    s.Points.append(Vertex{});
    for (std::int32_t i = 1; i <= n; ++i)
        s.Points.append(Vertex{double(i), double(i % 97), 255, 5, i % 10 == 0});
    s.PointCount = n;
    if (crossSections) {
        s.CrossSections = CrossSectionList(qsizetype(n) + 1);
        s.CrossSectionCount = n;
        s.CrossSectionsTop = s.CrossSections;
        s.CrossSectionTopCount = n;
    }
    clsMesh d;
    d.Initialize();
    d.CopySegments({Segment{}, s});
    d.SegmentCount = 1;
    return d;
}

double BestMilliseconds(std::int32_t n, bool crossSections)
{
    double best = 1e300;
    for (int rep = 0; rep < 5; ++rep) {
        clsMesh d = MakeDocument(n, crossSections);
        QElapsedTimer t;
        t.start();
        d.RemoveSegment(0);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (d.SegmentGetPointCount(1) != n - n / 10) {
            std::fprintf(stderr, "wrong point count %d\n", d.SegmentGetPointCount(1));
            return -1;
        }
        best = std::min(best, ms);
    }
    return best;
}

}  // namespace

int main()
{
    std::printf("%-12s %-10s %-16s %s\n", "points", "removed", "cross sections", "best of 5 (ms)");
    for (bool xs : {false, true}) {
        for (std::int32_t n : {100000, 200000, 400000})
            std::printf("%-12d %-10d %-16s %.3f\n", n, n / 10, xs ? "yes" : "no", BestMilliseconds(n, xs));
    }
    return 0;
}
