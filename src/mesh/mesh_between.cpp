// A mesh spanned between segments: row g runs through the g-th points of
// the segments taken, each stretch divided into equal steps.
#include "MeshBuild.h"
#include "model/modMath.h"
#include "platform/Clock.h"
#include "platform/Surface.h"
#include "shell/frmPattern.h"

#include <QCoreApplication>
#include <QPointer>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Events are let through at most every EventGate::Interval while a mesh is
// spanned; the clock is read after each row and within a row every
// ClockPoints points.
constexpr std::int64_t ClockPoints = 4096;
// Traces are drawn in batches of at most this many lines.
constexpr std::size_t TraceBatch = 4096;

QList<Segment> TakenSegments(const CowList<Segment>& segments, std::int32_t count,
                             const std::function<bool(std::int32_t)>& selected, bool Selection)
{
    QList<Segment> out;
    const std::int32_t n = recs::Bound(segments, count);
    for (std::int32_t i = 1; i <= n; ++i) {
        if (!Selection || selected(i))
            out.append(segments.at(i));
    }
    return out;
}

std::int32_t Points(const Segment& s) { return recs::Bound(s.Points, s.PointCount); }

// A point of the new mesh, which ends up selected alone.
Vertex Point(double X, double Y)
{
    Vertex v = meshbuild::Point(X, Y, 5.0);
    v.Selected = true;
    return v;
}

// The traces and the events of the long operation, on a live window only.
// Traces are gathered and drawn together, always before events run, so the
// canvas shows each one as if drawn at once.
class Progress {
public:
    explicit Progress(IPatternWindow* Target) : m_window(dynamic_cast<frmPattern*>(Target)) {}
    ~Progress() { Draw(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // A line in the canvas's current pen, as Surface::Line draws it.
    void Trace(double x1, double y1, double x2, double y2)
    {
        if (!m_window)
            return;
        const std::int64_t a = platform::ToPixel(x1), b = platform::ToPixel(y1);
        const std::int64_t c = platform::ToPixel(x2), d = platform::ToPixel(y2);
        if (Exact(a) && Exact(b) && Exact(c) && Exact(d)) {
            m_lines.push_back({float(a), float(b), float(c), float(d)});
        } else {
            // Beyond what a float holds exactly, or no pixel: drawn alone.
            Draw();
            if (!m_window->IsClosing())
                m_window->CanvasSurface().Line(x1, y1, x2, y2);
        }
        m_endX = x2;
        m_endY = y2;
        m_pending = true;
        if (m_lines.size() >= TraceBatch)
            Draw();
    }
    // Points placed within a row.
    void Placed(std::int64_t n)
    {
        m_due -= n;
        if (m_due <= 0)
            Step();
    }
    // Lets events through when the gate says they are due.
    void Step()
    {
        m_due = ClockPoints;
        if (!m_window)
            return;
        if (!m_events.Due())
            return;
        Draw();
        if (!m_window->IsClosing())
            m_window->CanvasSurface().Flush();
        QCoreApplication::processEvents();
        m_events.Ran();
    }

private:
    static bool Exact(std::int64_t v) { return v >= -(std::int64_t(1) << 24) && v <= (std::int64_t(1) << 24); }
    void Draw()
    {
        if (!m_pending)
            return;
        if (m_window && !m_window->IsClosing()) {
            platform::Surface& canvas = m_window->CanvasSurface();
            canvas.Lines(m_lines);
            canvas.CurrentX = m_endX;
            canvas.CurrentY = m_endY;
        }
        m_lines.clear();
        m_pending = false;
    }

    QPointer<frmPattern> m_window;
    platform::EventGate m_events;
    std::int64_t m_due = ClockPoints;
    std::vector<platform::PictureLine> m_lines;
    double m_endX = 0;
    double m_endY = 0;
    bool m_pending = false;  // lines traced since the last drawing
};

}  // namespace

std::int64_t clsMesh::MeshToolPointCount(std::int32_t SubDivisions, bool Selection) const
{
    std::int64_t n = 0;
    std::int64_t rows = -1;
    const std::int32_t count = recs::Bound(Segments, SegmentCount);
    for (std::int32_t i = 1; i <= count; ++i) {
        if (Selection && !SegmentSelected(i))
            continue;
        ++n;
        if (rows < 0)
            rows = Points(Segments.at(i));
    }
    if (n < 2 || SubDivisions < 0 || rows <= 0)
        return 0;
    return meshbuild::Times(rows, meshbuild::Plus(meshbuild::Times(n - 1, SubDivisions), 1));
}

void clsMesh::CreateMeshTool(IPatternWindow* Target, std::int32_t SubDivisions, bool Selection)
{
    const QList<Segment> s =
        TakenSegments(Segments, SegmentCount, [this](std::int32_t i) { return SegmentSelected(i); }, Selection);
    const std::int32_t n = std::int32_t(s.size());
    const std::int32_t d = SubDivisions;
    // One segment spans nothing; nor do negative subdivisions or a first
    // segment without points.
    if (n < 2 || d < 0 || Points(s.at(0)) == 0 || MeshToolPointCount(d, Selection) > limits::MaxDocumentEntries)
        return;
    const std::int32_t rows = Points(s.at(0));
    const std::int64_t perRow = std::int64_t(n - 1) * d + 1;
    Mesh mesh;
    {
        Progress progress(Target);
        meshbuild::RowBuilder builder(mesh, rows);
        for (std::int32_t g = 1; g <= rows; ++g) {
            builder.Begin(perRow, modSettings::ColorMesh);
            for (std::int32_t i = 0; i + 1 < n; ++i) {
                const bool lastStretch = i + 2 == n;
                const std::int32_t k = lastStretch ? d : d - 1;
                const Segment& si = s.at(i);
                const Segment& next = s.at(i + 1);
                if (g <= Points(si) && g <= Points(next)) {
                    const Vertex& a = si.Points.at(g);
                    const Vertex& b = next.Points.at(g);
                    const double sx = a.X < b.X ? 1 : a.X > b.X ? -1 : 0;
                    const double sy = a.Y < b.Y ? 1 : a.Y > b.Y ? -1 : 0;
                    double m = 0;
                    double c = 0;
                    modMath::GetLineEquation(a.X, a.Y, b.X, b.Y, m, c);
                    const double step = d > 0 ? modMath::GetDistance(a.X, a.Y, b.X, b.Y) / d : 0.0;
                    const double angle = modMath::GetAngleBetweenSlopes(m, 0);
                    const double dx = sx * step * std::cos(angle);
                    const double dy = sy * step * std::sin(angle);
                    progress.Trace(a.X, a.Y, b.X, b.Y);
                    double x = a.X;
                    double y = a.Y;
                    for (std::int32_t j = 0; j <= k; ++j) {
                        if (j > 0) {
                            x += dx;
                            y += dy;
                        }
                        builder.Add(Point(x, y));
                    }
                } else {
                    // A missing end point keeps the stretch on its start; a
                    // missing start on the last point placed (the row's first
                    // point when none is placed yet).
                    const Vertex at =
                        g <= Points(si) ? si.Points.at(g) : builder.Written() ? builder.Last() : s.at(0).Points.at(g);
                    for (std::int32_t j = 0; j <= k; ++j)
                        builder.Add(Point(at.X, at.Y));
                }
                progress.Placed(k + 1);
            }
            progress.Step();
        }
    }

    DeselectAllObjects();
    // The new mesh ends up selected alone: its points are made selected.
    recs::Append(Meshes, MeshCount, std::move(mesh));
    // Rows run towards larger X and down the canvas; a single point or a
    // single row counts as running the wrong way.
    Mesh& last = Meshes[MeshCount];
    const auto transpose = [&last] {
        modMath::TransposeMeshGrid(last);
        last.Name.clear();
    };
    const auto at = [&last](std::int32_t r, std::int32_t p) { return last.Segments.at(r).Points.at(p); };
    if (last.SegmentCount >= 1) {
        if (Points(last.Segments.at(1)) < 2 || at(1, 2).X - at(1, 1).X < 0)
            transpose();
    }
    if (last.SegmentCount < 2 || at(2, 1).Y - at(1, 1).Y < 0)
        transpose();
}
