// Cross sections: a 64-point shape assigned to, and default circles built
// on, 300 and 3,000 selected outline points (time per point); elements from
// a 500-point outline with 64 directions, subdivisions 10, against building
// the same meshes and elements directly.
#include "BenchApp.h"
#include "model/clsMesh.h"
#include "model/modMath.h"
#include "platform/Numeric.h"
#include "shell/frmPattern.h"
#include "shell/frmmain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double Axis = 1000;

Vertex Point(double x, double y, bool selected)
{
    Vertex v;
    v.X = x;
    v.Y = y;
    v.Size = 5;
    v.Selected = selected;
    return v;
}

// An outline of n points left of the axis, all selected or none.
Segment Outline(int n, bool selected)
{
    Segment s;
    s.Points.append(Vertex{});
    for (int j = 1; j <= n; ++j)
        s.Points.append(Point(Axis - 200 - 100 * std::sin(j * 0.02), 10 + j * 2.0, selected));
    s.PointCount = n;
    return s;
}

// A drawn oval of `directions` points, closed by a copy of its first.
Segment Shape(int directions)
{
    Segment s;
    s.Points.append(Vertex{});
    for (int k = 0; k <= directions; ++k) {
        const double a = 2 * platform::Pi * (k % directions) / directions;
        s.Points.append(Point(3000 + 80 * std::cos(a), 500 + 50 * std::sin(a) + 10 * std::cos(3 * a), false));
    }
    s.PointCount = directions + 1;
    return s;
}

clsMesh Document(const QList<Segment>& segments)
{
    clsMesh d;
    d.Initialize();
    d.CopySymmetry(Point(Axis, 0, false));
    for (const Segment& s : segments)
        d.AddSegment(s);
    return d;
}

double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// The best of `runs` runs of f on a fresh copy of `doc`, in ms.
template <class F>
double Best(const clsMesh& doc, int runs, F f)
{
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        clsMesh d = doc;
        QElapsedTimer t;
        t.start();
        f(d);
        best = std::min(best, Ms(t));
    }
    return best;
}

// Closes the element windows the builds opened.
void CloseWindows(frmmain& frame)
{
    for (IDocumentWindow* d : frame.DocumentWindows()) {
        if (auto* w = dynamic_cast<frmPattern*>(d)) {
            w->SetChanged(false);
            w->close();
        }
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The developed profiles that the build from cross sections meshes: for each
// direction, the rounded reach at each outline point, then one of n slices.
QList<Segment> Profiles(const clsMesh& doc, int n)
{
    const Segment o = doc.GetSegment(1);
    QList<Segment> profiles;
    for (int k = 1; k <= n; ++k) {
        Segment p;
        p.Points.append(Vertex{});
        for (int j = 1; j <= o.PointCount; ++j) {
            const CrossSection& c = o.CrossSectionsTop.at(j);
            const Vertex centre = modMath::GetPolygonCenter(c.Points, c.PointCount);
            const Vertex& q = c.Points.at(k);
            const double d = platform::RoundHalfEven(modMath::GetDistance(q.X, q.Y, centre.X, centre.Y));
            p.Points.append(Point(Axis - d, o.Points.at(j).Y, false));
        }
        p.PointCount = o.PointCount;
        Segment slice = p;
        doc.OutlineToSlice(p, slice, n);
        profiles.append(slice);
    }
    return profiles;
}

}  // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    frmmain frame;
    frame.show();

    std::printf("%8s %14s %14s %14s %14s\n", "points", "assign ms", "ns per point", "circles ms", "ns per point");
    double assignPer[2] = {}, circlePer[2] = {};
    int row = 0;
    for (int n : {300, 3000}) {
        const clsMesh doc = Document({Outline(n, true), Shape(63)});
        const double assign = Best(doc, 9, [](clsMesh& d) { d.CrossSectionAssign(1, 2); });
        const double circles = Best(doc, 9, [](clsMesh& d) { d.BuildCrossSection(8, 3); });
        assignPer[row] = assign * 1e6 / n;
        circlePer[row] = circles * 1e6 / n;
        std::printf("%8d %14.3f %14.0f %14.3f %14.0f\n", n, assign, assignPer[row], circles, circlePer[row]);
        ++row;
    }
    std::printf("time per point at 3,000 / at 300: assign %.2f, circles %.2f (target <= 1.5)\n",
                assignPer[1] / assignPer[0], circlePer[1] / circlePer[0]);

    // Elements from cross sections against the same meshes and elements
    // built directly from the developed profiles.
    constexpr int Directions = 64;
    clsMesh body = Document({Outline(500, false), Shape(Directions)});
    body.CrossSectionAssign(1, 2);
    const clsMesh profiles = Document(Profiles(body, Directions));
    double fromSections = 1e300, direct = 1e300;
    std::int32_t elements = 0;
    for (int run = 0; run < 5; ++run) {
        {
            clsMesh d = body;
            QElapsedTimer t;
            t.start();
            d.CrossSectionCreateElements(nullptr, 10, true);
            fromSections = std::min(fromSections, Ms(t));
            elements = d.ElementCount;
        }
        CloseWindows(frame);
        {
            clsMesh d = profiles;
            QElapsedTimer t;
            t.start();
            d.CreateRadialMesh(nullptr, 10, false);
            d.CreateElements(nullptr, 1, 0, false, false, true);
            direct = std::min(direct, Ms(t));
        }
        CloseWindows(frame);
    }
    std::printf("elements from a 500-point outline, %d directions, subdivisions 10: %d elements, %.1f ms; "
                "directly %.1f ms; ratio %.2f (target <= 2)\n",
                Directions, elements, fromSections, direct, fromSections / direct);
    return 0;
}
