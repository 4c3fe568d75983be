// Mesh grids with their labels, mesh point handles, and the x/y gizmos of
// meshes and elements.
#include "DrawHelpers.h"
#include "modDrawing.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "model/modMath.h"
#include "platform/Numeric.h"
#include "platform/SurfaceRun.h"

#include <cmath>
#include <utility>
#include <vector>

using drawhelpers::HasPixel;
using drawhelpers::kRed;
using modDrawing::PathPoint;

namespace {

// Points 1..PointCount of a mesh row, zoomed (entry k - 1 for point k).
void Zoomed(const Segment& row, double z, std::vector<PathPoint>& out)
{
    const std::int32_t n = recs::Bound(row.Points, row.PointCount);
    out.resize(std::size_t(n));
    PathPoint* to = out.data();
    row.Points.forEachRun(1, qsizetype(n) + 1, [&](const Vertex* from, qsizetype first, qsizetype len) {
        for (qsizetype k = 0; k < len; ++k)
            to[first - 1 + k] = PathPoint::Of(from[k].X * z, from[k].Y * z);
    });
}

// One axis of a gizmo from (x0, y0) towards (xr, yr): its tip and the ends
// of its two barbs.
struct Axis {
    double tx, ty, h1x, h1y, h2x, h2y;
};
Axis AxisTowards(double x0, double y0, double xr, double yr)
{
    constexpr double pi = platform::Pi;
    const double dx = xr - x0, dy = yr - y0;
    double a;
    if (dx != 0.0) {
        a = std::atan(dy / dx);
        if (dx < 0)
            a = a + pi;
    } else {
        a = dy < 0 ? 3.0 * pi / 2.0 : pi / 2.0;
    }
    Axis r{};
    r.tx = x0 + 50.0 * std::cos(a);
    r.ty = y0 + 50.0 * std::sin(a);
    a = a - 3.0 * pi / 4.0;
    r.h1x = r.tx + 7.0 * std::cos(a);
    r.h1y = r.ty + 7.0 * std::sin(a);
    a = a - pi / 2.0;
    r.h2x = r.tx + 7.0 * std::cos(a);
    r.h2y = r.ty + 7.0 * std::sin(a);
    return r;
}

// The x axis towards a and the y axis towards b from o, picture pixels, with
// their labels at the tips; nothing when a position has no pixel.
void DrawGizmo(platform::Surface& t, double x0, double y0, double xa, double ya, double xb, double yb)
{
    const Axis x = AxisTowards(x0, y0, xa, ya);
    const Axis y = AxisTowards(x0, y0, xb, yb);
    for (const Axis& s : {x, y}) {
        if (!HasPixel(x0, y0) || !HasPixel(s.tx, s.ty) || !HasPixel(s.h1x, s.h1y) || !HasPixel(s.h2x, s.h2y))
            return;
    }
    modDrawing::LineBatch lines(t);
    lines.Line(x.tx, x.ty, x.h1x, x.h1y);
    lines.Line(x.tx, x.ty, x.h2x, x.h2y);
    lines.Line(x0, y0, x.tx, x.ty);
    lines.Flush();
    t.CurrentX = platform::Single(x.tx);
    t.CurrentY = platform::Single(x.ty);
    t.Print(QStringLiteral("x"));
    lines.Line(x0, y0, y.tx, y.ty);
    lines.Line(y.tx, y.ty, y.h1x, y.h1y);
    lines.Line(y.tx, y.ty, y.h2x, y.h2y);
    lines.Flush();
    t.CurrentX = platform::Single(y.tx);
    t.CurrentY = platform::Single(y.ty);
    t.Print(QStringLiteral("y"));
}

}  // namespace

void clsMesh::DrawMeshTiles(platform::Surface& Target) const
{
    drawhelpers::TilePen(Target);
    const std::int32_t colour = modSettings::ColorMesh;
    modDrawing::LineBatch lines(Target, colour);
    std::vector<PathPoint> row, next;
    const std::int32_t count = recs::Bound(Meshes, MeshCount);
    for (std::int32_t m = 1; m <= count; ++m) {
        const Mesh& mesh = Meshes.at(m);
        const double z = ZoomFactor;
        // The label lies under this mesh's lines and over the meshes before.
        lines.Flush();
        const Vertex centre = modMath::GetMeshCenter(mesh.Segments, mesh.SegmentCount);
        const double lx = platform::Single(centre.X * z), ly = platform::Single(centre.Y * z);
        Target.ForeColor = MeshSelected(m) ? kRed : colour;
        // A mesh without points has no centre and gets no label.
        if (HasPixel(lx, ly)) {
            Target.CurrentX = lx;
            Target.CurrentY = ly;
            Target.Print(mesh.Name.isEmpty() ? QStringLiteral("M%1").arg(m) : mesh.Name);
        }
        Target.ForeColor = colour;

        // The edges from each point to the next in its row and to the same
        // point of the next row, each drawn once. They are culled by the box
        // of their three points; where a neighbour is missing (last point,
        // last row) the edge that exists is drawn untested.
        const std::int32_t rows = recs::Bound(mesh.Segments, mesh.SegmentCount);
        if (rows >= 1)
            Zoomed(mesh.Segments.at(1), z, row);
        for (std::int32_t r = 1; r <= rows; ++r) {
            if (r < rows)
                Zoomed(mesh.Segments.at(r + 1), z, next);
            else
                next.clear();
            const std::size_t n = row.size(), nn = next.size();
            for (std::size_t p = 0; p < n; ++p) {
                const PathPoint& a = row[p];
                const bool right = p + 1 < n, down = p < nn;
                if (right && down) {
                    drawhelpers::ItemBox box;
                    box.Add(a.x, a.y);
                    box.Add(row[p + 1].x, row[p + 1].y);
                    box.Add(next[p].x, next[p].y);
                    if (!box.Meets(DrawArea))
                        continue;
                }
                if (right)
                    lines.Line(a, row[p + 1]);
                if (down)
                    lines.Line(a, next[p]);
            }
            std::swap(row, next);
        }
    }
}

void clsMesh::DrawMeshPoints(platform::Surface& Target, bool ShowPoints, bool ShowPointNumbers) const
{
    Target.DrawWidth = 1;
    Target.DrawStyle = platform::LineStyle::Solid;
    Target.FontBold = false;
    Target.FontSize = 7;
    Target.FontName = QStringLiteral("Arial");
    const double z = ZoomFactor;
    platform::Surface::Run run(Target);
    const std::int32_t count = recs::Bound(Meshes, MeshCount);
    for (std::int32_t m = 1; m <= count; ++m) {
        Target.ForeColor = modSettings::ColorMeshPoint;
        // Neither handles nor numbers: nothing to see.
        if (!ShowPoints && !ShowPointNumbers)
            continue;
        const Mesh& mesh = Meshes.at(m);
        const std::int32_t rows = recs::Bound(mesh.Segments, mesh.SegmentCount);
        for (std::int32_t r = 1; r <= rows; ++r) {
            const Segment& row = mesh.Segments.at(r);
            // Every point of a row carries the row's number.
            const QString label = ShowPointNumbers ? QString::number(r) : QString();
            const std::int32_t n = recs::Bound(row.Points, row.PointCount);
            row.Points.forEachRun(1, qsizetype(n) + 1, [&](const Vertex* from, qsizetype, qsizetype len) {
                for (qsizetype k = 0; k < len; ++k) {
                    const Vertex& v = from[k];
                    const double x = v.X * z, y = v.Y * z;
                    if (!IsInDrawArea(x, y) || !HasPixel(x, y))
                        continue;
                    modDrawing::DrawVertex(label, Target, run, x, y, v.Selected, ShowPoints, ShowPointNumbers);
                }
            });
        }
    }
}

void clsMesh::DrawMeshGizmo(platform::Surface& Target, bool ShowGizmo) const
{
    if (!ShowGizmo)
        return;
    drawhelpers::GizmoPen(Target);
    const std::int32_t count = recs::Bound(Meshes, MeshCount);
    for (std::int32_t i = 1; i <= count; ++i) {
        const Mesh& mesh = Meshes.at(i);
        // Row 1 point 1, row 1 point 2 and row 2 point 1.
        if (recs::Bound(mesh.Segments, mesh.SegmentCount) < 2)
            continue;
        const Segment& first = mesh.Segments.at(1);
        const Segment& second = mesh.Segments.at(2);
        if (recs::Bound(first.Points, first.PointCount) < 2 || recs::Bound(second.Points, second.PointCount) < 1)
            continue;
        const double z = ZoomFactor;
        const Vertex& o = first.Points.at(1);
        const Vertex& a = first.Points.at(2);
        const Vertex& b = second.Points.at(1);
        DrawGizmo(Target, o.X * z, o.Y * z, a.X * z, a.Y * z, b.X * z, b.Y * z);
    }
}

void clsMesh::DrawElementGizmo(platform::Surface& Target, bool ShowGizmo, double RenderZoom, double OffsetX,
                               double OffsetY) const
{
    if (!ShowGizmo)
        return;
    drawhelpers::GizmoPen(Target);
    const std::int32_t count = recs::Bound(Elements, ElementCount);
    for (std::int32_t i = 1; i <= count; ++i) {
        const Element& e = Elements.at(i);
        // Corners 1, 2 and 4 of the first tile.
        if (e.TileXCount < 1 || e.TileYCount < 1 || !e.Tiles.Contains(1, 1))
            continue;
        const Quad& q = e.Tiles.Ref(1, 1).Points;
        const double s = ZoomFactor * RenderZoom;
        auto px = [&](double v, double offset) { return (v + offset) * s; };
        DrawGizmo(Target, px(q[1].X, OffsetX), px(q[1].Y, OffsetY), px(q[2].X, OffsetX), px(q[2].Y, OffsetY),
                  px(q[4].X, OffsetX), px(q[4].Y, OffsetY));
    }
}
