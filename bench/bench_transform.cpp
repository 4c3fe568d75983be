// One move, rotate and scale drag event on 100,000 selected points, beside
// the same rotation over the same coordinates held in one flat array.
//
// Document: one segment of 1,000 outline points, each with a 33-point cross
// section (33,000 points); an element of 32 x 64 tiles (8,192 corner
// copies); 57,808 user points. Every point is selected. A drag event is the
// operation with the selected-point count the move tool asks for first.
// Figures are per call, the median and the best of many runs.
#include "model/clsMesh.h"
#include "platform/Numeric.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// An odd run count puts the median at a single sorted entry, index 50 of 101.
constexpr int kRuns = 101;

// Builds a one-based list: slot 0 holds a blank vertex, then n selected points whose x cycles
// through 0 to 996 while y creeps up from `y` by 1/997 per point (i = 1000 gives x 3, y + 1.003).
VertexList Selected(int n, double y)
{
    VertexList l;
    l.reserve(n + 1);
    l.append(Vertex{});
    for (int i = 1; i <= n; ++i)
        l.append(Vertex{double(i % 997), y + i / 997.0, 255, 5, true});
    return l;
}

// Fills a shared document with every kind of selected point the transforms visit and reports their
// sum in `total`.
std::shared_ptr<clsMesh> Build(std::int64_t& total)
{
    auto m = std::make_shared<clsMesh>();
    m->Initialize();
    m->ZoomFactor = 1;
    Segment seg;
    seg.Points = Selected(1000, 0);
    seg.PointCount = 1000;
    seg.CrossSections.reserve(1001);
    seg.CrossSections.append(CrossSection{});
    for (int j = 1; j <= 1000; ++j) {
        CrossSection c;
        c.Points = Selected(33, j);
        c.PointCount = 33;
        seg.CrossSections.append(c);
    }
    seg.CrossSectionCount = 1000;
    m->AddSegment(seg);
    Element e;
    e.TileXCount = 32;
    e.TileYCount = 64;
    e.Tiles.Resize(32, 64);
    for (int i = 1; i <= 32; ++i)
        for (int j = 1; j <= 64; ++j) {
            Tile t;
            for (int k = 1; k <= 4; ++k)
                t.Points[k] = Vertex{double(i + (k == 2 || k == 3)), double(j + (k > 2)), 0, 0, true};
            e.Tiles.Set(i, j, t);
        }
    m->ElementCount = 1;
    m->CopyElements({Element{}, e});
    // 100000 − 1000 − 33000 − 8192 leaves 57,808 user points, making the total exactly 100,000.
    const int users = 100000 - 1000 - 33000 - 32 * 64 * 4;
    m->CopyUserPoints(Selected(users, 5000));
    m->UserPointCount = users;
    total = 1000 + 33000 + 32 * 64 * 4 + users;
    return m;
}

struct Figures {
    double Median = 0;
    double Best = 0;
};

// Returns the median and best of kRuns calls in milliseconds, taken after sorting ascending.
Figures Time(const std::function<void()>& f)
{
    std::vector<double> ms;
    for (int r = 0; r < kRuns; ++r) {
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front()};
}

}  // namespace

int main()
{
    std::int64_t total = 0;
    const std::shared_ptr<clsMesh> m = Build(total);
    // The same coordinates, in one flat array.
    std::vector<double> flat;
    flat.reserve(std::size_t(total) * 2);
    // Copies points 1..n of a list, skipping the blank slot 0, as x, y pairs.
    const auto grab = [&](const VertexList& l, int n) {
        for (int i = 1; i <= n; ++i) {
            flat.push_back(l.at(i).X);
            flat.push_back(l.at(i).Y);
        }
    };
    grab(m->UserPointList(), m->UserPointCount);
    const Segment& s = m->SegmentList().at(1);
    grab(s.Points, s.PointCount);
    for (int j = 1; j <= 1000; ++j)
        grab(s.CrossSections.at(j).Points, 33);
    // Element corners enter as x = k % 33, y = k / 33 (k = 100 gives 1, 3), filling the flat array
    // to the same point count.
    for (int k = 0; k < 32 * 64 * 4; ++k) {
        flat.push_back(k % 33);
        flat.push_back(k / 33);
    }

    std::int32_t counted = 0;
    // The document is never rebuilt, so each timed run moves, rotates or scales points the
    // previous runs already changed.
    const Figures move = Time([&] {
        counted = m->GetSelectedPointCount();
        m->MoveObject(nullptr, nullptr, 10, 10, 11, 12, false);
    });
    const Figures rotate = Time([&] {
        counted = m->GetSelectedPointCount();
        m->RotateObject(nullptr, nullptr, 1, 0, 0, false);
    });
    const Figures scale = Time([&] {
        counted = m->GetSelectedPointCount();
        m->ScaleObject(nullptr, nullptr, 1, 1, 0, 0, false, false);
    });
    const double t = platform::Pi / 180;
    const double c = std::cos(t), sn = std::sin(t);
    // Two passes: the first averages the points into a centroid, the second rotates each point
    // about it, so (cx + 1, cy) goes to (cx + cos t, cy + sin t).
    const Figures bare = Time([&] {
        double sx = 0, sy = 0;
        const std::size_t n = flat.size() / 2;
        for (std::size_t i = 0; i < n; ++i) {
            sx += flat[2 * i];
            sy += flat[2 * i + 1];
        }
        const double cx = sx / double(n), cy = sy / double(n);
        for (std::size_t i = 0; i < n; ++i) {
            const double dx = flat[2 * i] - cx, dy = flat[2 * i + 1] - cy;
            flat[2 * i] = cx + dx * c - dy * sn;
            flat[2 * i + 1] = cy + dx * sn + dy * c;
        }
    });
    std::printf("points: %lld (selected-point count %d)\n", static_cast<long long>(total), counted);
    std::printf("%-28s %10s %10s %8s\n", "per drag event", "median ms", "best ms", "x flat");
    // The last column divides each median by the flat rotation's median, so the flat row itself
    // reads 1.00.
    const auto row = [&](const char* name, const Figures& f) {
        std::printf("%-28s %10.3f %10.3f %8.2f\n", name, f.Median, f.Best, f.Median / bare.Median);
    };
    row("move", move);
    row("rotate", rotate);
    row("scale", scale);
    row("flat rotation", bare);
    return 0;
}
