// Snapping the pointer on a document of 100,000 points, beside a bare loop
// that box-tests the same coordinates held in one flat array.
//
// Document on a 4000 x 4000 canvas: 1,008 user points; 40 segments of 250
// points, 20 of them with a 10-point cross section at every point; a mesh of
// 100 rows of 300 points; an element of 32 x 64 tiles (8,192 corner copies);
// 200 info texts (800 corners). 100,000 points in all, spread at random.
//
// One mouse-move snap runs the point tests the way the window's snap does
// with every switch on: user, segment (with cross sections), mesh, element
// and info-text points in mode "SnapMouse", each around the position the
// previous one left, then the symmetry axis. The band runs the same tests
// in mode "Select" over the whole canvas, inverting every point. Figures are
// per call, the median and the best of many runs, at zoom 1 and 2.
#include "model/PatternWindow.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr double kCanvas = 4000;
constexpr int kRuns = 301;

// A fixed sequence of positions on the canvas.
class Spread {
public:
    double Next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(m_state >> 11) / double(1ULL << 53) * kCanvas;
    }

private:
    std::uint64_t m_state = 12345;
};

struct Document {
    std::shared_ptr<clsMesh> Mesh = std::make_shared<clsMesh>();
    std::vector<double> Flat;  // x, y of every point, in scan order
};

Vertex Point(Spread& s, std::vector<double>& flat)
{
    const Vertex v{s.Next(), s.Next(), 255, 5, false};
    flat.push_back(v.X);
    flat.push_back(v.Y);
    return v;
}

VertexList Points(Spread& s, std::vector<double>& flat, int n)
{
    VertexList l;
    l.reserve(n + 1);
    l.append(Vertex{});
    for (int i = 0; i < n; ++i)
        l.append(Point(s, flat));
    return l;
}

Document Build()
{
    Document d;
    clsMesh& m = *d.Mesh;
    m.Initialize();
    Spread s;
    std::vector<double>& flat = d.Flat;

    m.CopyUserPoints(Points(s, flat, 1008));
    m.UserPointCount = 1008;

    for (int i = 1; i <= 40; ++i) {
        Segment seg;
        seg.Points = VertexList{Vertex{}};
        seg.Points.reserve(251);
        const bool sections = i <= 20;
        if (sections) {
            seg.CrossSections = CrossSectionList{CrossSection{}};
            seg.CrossSectionCount = 250;
        }
        for (int p = 1; p <= 250; ++p) {
            seg.Points.append(Point(s, flat));
            if (sections) {
                CrossSection c;
                c.Points = Points(s, flat, 10);
                c.PointCount = 10;
                seg.CrossSections.append(c);
            }
        }
        seg.PointCount = 250;
        m.AddSegment(seg);
    }

    ::Mesh mesh;
    mesh.Segments = {Segment{}};
    for (int r = 1; r <= 100; ++r) {
        Segment row;
        row.Points = Points(s, flat, 300);
        row.PointCount = 300;
        mesh.Segments.append(row);
    }
    mesh.SegmentCount = 100;
    m.AddMesh(mesh);

    // Element corners in the order the element test visits them.
    Element e;
    e.TileXCount = 32;
    e.TileYCount = 64;
    e.Tiles.Resize(32, 64);
    for (int c = 1; c <= 32; ++c) {
        for (int r = 1; r <= 64; ++r) {
            Tile t;
            for (int k = 1; k <= 4; ++k)
                t.Points[k] = Point(s, flat);
            e.Tiles.Set(c, r, t);
        }
    }
    m.CopyElements({Element{}, e});
    m.ElementCount = 1;

    for (int i = 0; i < 200; ++i) {
        InfoText t;
        for (int k = 1; k <= 4; ++k)
            t.Points[k] = Point(s, flat);
        m.AddInfoText(t);
    }
    m.CopySymmetry(Vertex{kCanvas / 2, kCanvas, 255, 1, false});
    return d;
}

struct Window : IPatternWindow {
    std::shared_ptr<clsMesh> Doc;
    void HideSymmetryLine() override {}
    std::shared_ptr<clsMesh> GetMeshEngine() const override { return Doc; }
};

// The median and the best of kRuns timings of f, in microseconds.
void Time(const char* what, const std::function<void()>& f)
{
    std::vector<double> us;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    std::sort(us.begin(), us.end());
    std::printf("  %-44s median %8.1f us   best %8.1f us\n", what, us[us.size() / 2], us.front());
}

}  // namespace

int main()
{
    const Document d = Build();
    clsMesh& m = *d.Mesh;
    Window w;
    w.Doc = d.Mesh;
    clsSampler sampler;
    std::printf("points: %zu\n", d.Flat.size() / 2);

    volatile float sink = 0;
    for (double zoom : {1.0, 2.0}) {
        m.ZoomFactor = zoom;
        std::printf("zoom %.0f\n", zoom);
        // A pointer over the first segment's first point, so the chain hits.
        const Vertex target = m.SegmentList().at(1).Points.at(1);
        const float mx = float(target.X * zoom) + 2;
        const float my = float(target.Y * zoom) - 2;
        const QString mode = QStringLiteral("SnapMouse");

        Time("snap, every point kind and the axis", [&] {
            float x = mx;
            float y = my;
            bool selected = false;
            m.SnapMouseToUserPoint(nullptr, &w, x, y, x, y, mode, selected);
            m.SnapMouseToSegmentPoint(nullptr, &w, x, y, x, y, mode, selected);
            m.SnapMouseToMeshPoint(nullptr, &w, x, y, x, y, mode, selected);
            m.SnapMouseToElementPoint(nullptr, &w, x, y, x, y, mode, selected);
            m.SnapMouseToInfoText(nullptr, &w, x, y, x, y, mode, selected);
            sampler.SnapMouseToSymmetry(&w, x, y);
            sink = x + y + float(selected);
        });

        Time("bare loop over the flat coordinates", [&] {
            const double left = double(mx) - 5, right = double(mx) + 5;
            const double top = double(my) - 5, bottom = double(my) + 5;
            const double* p = d.Flat.data();
            const std::size_t n = d.Flat.size();
            double lx = mx, ly = my;
            for (std::size_t i = 0; i < n; i += 2) {
                const double px = p[i] * zoom;
                const double py = p[i + 1] * zoom;
                if (px >= left && px <= right && py >= top && py <= bottom) {
                    lx = px;
                    ly = py;
                }
            }
            sink = float(lx + ly);
        });

        Time("band over the whole canvas, every point kind", [&] {
            const QString select = QStringLiteral("Select");
            const float side = float(kCanvas * zoom);
            bool selected = false;
            for (auto f : {&clsMesh::SnapMouseToUserPoint, &clsMesh::SnapMouseToSegmentPoint,
                           &clsMesh::SnapMouseToMeshPoint, &clsMesh::SnapMouseToElementPoint,
                           &clsMesh::SnapMouseToInfoText}) {
                float x = side;
                float y = side;
                (m.*f)(nullptr, &w, 0, 0, x, y, select, selected);
            }
        });

        Time("segment index under the pointer (a miss)", [&] {
            sink = float(m.getSegmentIndexFromMouse(-100, -100));
        });
        Time("selected point count", [&] { sink = float(m.GetSelectedPointCount()); });
    }
    (void)sink;
    return 0;
}
