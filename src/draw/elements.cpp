// The element layout: element grid boxes with their captions, element tiles
// with their labels and corner handles, joint outlines and joint handles.
#include "DrawHelpers.h"
#include "modDrawing.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "model/modMath.h"
#include "platform/Numeric.h"
#include "platform/SurfaceRun.h"

#include <algorithm>
#include <array>

using drawhelpers::HasPixel;
using drawhelpers::kRed;
using modDrawing::PathPoint;

namespace {

// The tile columns and rows an element really holds.
std::int32_t Columns(const Element& e) { return std::min(e.TileXCount, e.Tiles.UpperX()); }
std::int32_t Rows(const Element& e) { return std::min(e.TileYCount, e.Tiles.UpperY()); }

// Corners 1..4 of a quad zoomed (entry k for corner k), and whether the box
// around them meets the draw area.
struct ZoomedQuad {
    std::array<PathPoint, 5> p;
    bool Of(const Quad& q, double z, const DrawRect& area)
    {
        drawhelpers::ItemBox box;
        for (int k = 1; k <= 4; ++k) {
            p[k] = PathPoint::Of(q[k].X * z, q[k].Y * z);
            box.Add(p[k].x, p[k].y);
        }
        return box.Meets(area);
    }
};

// Entry `index` of a joint list, or nullptr when the list is shorter.
const JointTile* JointAt(const QList<JointTile>& list, std::int32_t index)
{
    return index >= 1 && index < list.size() ? &list.at(index) : nullptr;
}

// The joints 1..count of a pair of lists that either list holds.
std::int32_t JointBound(const QList<JointTile>& a, const QList<JointTile>& b, std::int32_t count)
{
    return std::max(recs::Bound(a, count), recs::Bound(b, count));
}

// Each pair of opposite joints of an element, nullptr for an entry that its
// list lacks: left and right per tile row, then top and bottom per tile
// column, each side under its flag.
template <class F>
void ForJointPairs(const Element& el, const F& visit)
{
    if (el.JointsLeftRightCreated)
        for (std::int32_t r = 1, n = JointBound(el.JointsLeft, el.JointsRight, el.TileYCount); r <= n; ++r)
            visit(JointAt(el.JointsLeft, r), JointAt(el.JointsRight, r));
    if (el.JointsTopBottomCreated)
        for (std::int32_t c = 1, n = JointBound(el.JointsTop, el.JointsBottom, el.TileXCount); c <= n; ++c)
            visit(JointAt(el.JointsTop, c), JointAt(el.JointsBottom, c));
}

// A text at (x, y) picture pixels, as single-precision numbers; nothing
// where the position has no pixel.
void PrintAt(platform::Surface& t, double x, double y, const QString& text)
{
    const double sx = platform::Single(x), sy = platform::Single(y);
    if (!HasPixel(sx, sy))
        return;
    t.CurrentX = sx;
    t.CurrentY = sy;
    t.Print(text);
}

}  // namespace

void clsMesh::DrawElementGrid(platform::Surface& Target) const
{
    Target.FontName = QStringLiteral("Arial");
    Target.DrawWidth = 1;
    Target.DrawStyle = platform::LineStyle::Solid;
    Target.FontSize = 8;
    Target.FontBold = false;
    const double h = platform::Single(Target.TextHeight(QStringLiteral("X")));
    modDrawing::LineBatch lines(Target);
    const std::int32_t count = recs::Bound(Elements, ElementCount);
    for (std::int32_t e = 1; e <= count; ++e) {
        const Element& el = Elements.at(e);
        const ElementGrid& g = el.Grid;
        if (g.NoBox)
            continue;
        const double z = ZoomFactor;
        lines.Flush();
        Target.ForeColor = modSettings::ColorGrid;
        // A material that is not in the list has no name.
        const QString material = recs::Valid(Materials, MaterialCount, el.MaterialIndex)
                                     ? Materials.at(el.MaterialIndex).Name
                                     : QString();
        const double x0 = g.MinX * z, y0 = g.MinY * z, x1 = g.MaxX * z, y1 = g.MaxY * z;
        PrintAt(Target, x0, y0 - 2 * h, QStringLiteral("Slice %1").arg(el.SliceIndex));
        PrintAt(Target, x0, y0 - h, material);
        const double l = platform::Single(x0), t = platform::Single(y0), r = platform::Single(x1),
                     b = platform::Single(y1);
        if (HasPixel(l, t) && HasPixel(r, b))
            Target.RectangleOutline(l, t, r, b);
        // The regular grid over the box: its last column and row lines lie on
        // the box's right and bottom sides.
        for (std::int32_t k = 1; k <= g.TilesX; ++k) {
            const double x = x0 + k * g.TileWidth * z;
            lines.Line(x, y0, x, y1);
        }
        for (std::int32_t k = 1; k <= g.TilesY; ++k) {
            const double y = (g.MinY + k * g.TileHeight) * z;
            lines.Line(x0, y, x1, y);
        }
    }
}

void clsMesh::DrawElementTiles(platform::Surface& Target) const
{
    drawhelpers::TilePen(Target);
    ZoomedQuad q;
    const std::int32_t count = recs::Bound(Elements, ElementCount);
    for (std::int32_t e = 1; e <= count; ++e) {
        const Element& el = Elements.at(e);
        const std::int32_t nx = Columns(el), ny = Rows(el);
        // An element without tiles has no place on the canvas: not even its
        // label is drawn.
        if (nx < 1 || ny < 1)
            continue;
        // A material that is not in the list counts as none.
        Target.ForeColor = recs::Valid(Materials, MaterialCount, el.MaterialIndex)
                               ? Materials.at(el.MaterialIndex).Color
                               : modSettings::ColorElement;
        const double z = ZoomFactor;
        {
            modDrawing::LineBatch lines(Target, Target.ForeColor);
            // Each tile draws its sides towards the previous column and row;
            // the last column and the last row add the outer sides.
            for (std::int32_t c = 1; c <= nx; ++c) {
                for (std::int32_t r = 1; r <= ny; ++r) {
                    if (!q.Of(el.Tiles.Ref(c, r).Points, z, DrawArea))
                        continue;
                    lines.Line(q.p[1], q.p[4]);
                    lines.Line(q.p[1], q.p[2]);
                    if (c == nx)
                        lines.Line(q.p[2], q.p[3]);
                    if (r == ny)
                        lines.Line(q.p[3], q.p[4]);
                }
            }
        }
        if (ElementSelected(e))
            Target.ForeColor = kRed;
        // The label's top-left corner at the mean of the tile corners.
        const Vertex centre = modMath::GetElementCenter(el);
        PrintAt(Target, centre.X * z, centre.Y * z, el.Name.isEmpty() ? QStringLiteral("E%1").arg(e) : el.Name);
    }
}

void clsMesh::DrawElementPoints(platform::Surface& Target, bool ShowPoints) const
{
    Target.DrawWidth = 1;
    Target.DrawStyle = platform::LineStyle::Solid;
    if (!ShowPoints)
        return;
    platform::Surface::Run run(Target);
    ZoomedQuad q;
    const std::int32_t count = recs::Bound(Elements, ElementCount);
    for (std::int32_t e = 1; e <= count; ++e) {
        const Element& el = Elements.at(e);
        Target.ForeColor = modSettings::ColorElementPoint;
        const double z = ZoomFactor;
        const std::int32_t nx = Columns(el), ny = Rows(el);
        for (std::int32_t c = 1; c <= nx; ++c) {
            for (std::int32_t r = 1; r <= ny; ++r) {
                const Quad& corners = el.Tiles.Ref(c, r).Points;
                if (!q.Of(corners, z, DrawArea))
                    continue;
                const auto handle = [&](int k) {
                    if (HasPixel(q.p[k].x, q.p[k].y))
                        modDrawing::DrawVertex(QString(), Target, run, q.p[k].x, q.p[k].y, corners[k].Selected,
                                               true, false);
                };
                // Every grid point once, but the inner points of the last row,
                // which neighbouring last-row tiles both hold.
                handle(1);
                if (r == ny) {
                    handle(4);
                    handle(3);
                }
                if (c == nx)
                    handle(2);
            }
        }
    }
}

void clsMesh::DrawJointTiles(platform::Surface& Target) const
{
    Target.DrawWidth = 1;
    Target.DrawStyle = platform::LineStyle::Solid;
    Target.ForeColor = modSettings::ColorJoint;
    modDrawing::LineBatch lines(Target, modSettings::ColorJoint);
    const DrawRect& area = DrawArea;
    // The outlines 4-1-2-3-4 of a pair of opposite joints, edge by edge in
    // turn; each edge is drawn whole when the box of its ends meets the area.
    const auto pair = [&](const JointTile* a, const JointTile* b, double z) {
        static constexpr int kFrom[] = {4, 1, 2, 3}, kTo[] = {1, 2, 3, 4};
        for (int s = 0; s < 4; ++s) {
            for (const JointTile* j : {a, b}) {
                if (!j)
                    continue;
                const Vertex& u = j->Points[kFrom[s]];
                const Vertex& v = j->Points[kTo[s]];
                const PathPoint p = PathPoint::Of(u.X * z, u.Y * z), r = PathPoint::Of(v.X * z, v.Y * z);
                drawhelpers::ItemBox box;
                box.Add(p.x, p.y);
                box.Add(r.x, r.y);
                if (box.Meets(area))
                    lines.Line(p, r);
            }
        }
    };
    const std::int32_t count = recs::Bound(Elements, ElementCount);
    for (std::int32_t e = 1; e <= count; ++e) {
        const Element& el = Elements.at(e);
        const double z = ZoomFactor;
        ForJointPairs(el, [&](const JointTile* a, const JointTile* b) { pair(a, b, z); });
    }
}

void clsMesh::DrawJointPoints(platform::Surface& Target, bool ShowPoints) const
{
    Target.DrawWidth = 1;
    Target.DrawStyle = platform::LineStyle::Solid;
    Target.ForeColor = modSettings::ColorJointPoint;
    if (!ShowPoints)
        return;
    platform::Surface::Run run(Target);
    const auto handles = [&](const JointTile* j, double z) {
        if (!j)
            return;
        for (int k = 1; k <= 4; ++k) {
            const Vertex& v = j->Points[k];
            const double x = v.X * z, y = v.Y * z;
            if (IsInDrawArea(x, y) && HasPixel(x, y))
                modDrawing::DrawVertex(QString(), Target, run, x, y, v.Selected, true, false);
        }
    };
    const std::int32_t count = recs::Bound(Elements, ElementCount);
    for (std::int32_t e = 1; e <= count; ++e) {
        const Element& el = Elements.at(e);
        const double z = ZoomFactor;
        ForJointPairs(el, [&](const JointTile* a, const JointTile* b) {
            handles(a, z);
            handles(b, z);
        });
    }
}
