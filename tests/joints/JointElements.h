// Elements made point by point for the joint tests.
#pragma once

#include "model/clsMesh.h"

#include <QPointF>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace testsupport {

constexpr double Pi = 3.14159265358979;

inline Vertex P(QPointF p) { return Vertex{p.x(), p.y(), 0, 0, false}; }

// A grid element from its point rows: tile (c, r) has corners
// rows[r-1][c-1], rows[r-1][c], rows[r][c], rows[r][c-1].
inline Element GridElement(const std::vector<std::vector<QPointF>>& rows)
{
    Element e;
    e.TileYCount = std::int32_t(rows.size()) - 1;
    e.TileXCount = std::int32_t(rows.front().size()) - 1;
    e.Tiles.Resize(e.TileXCount, e.TileYCount);
    for (std::int32_t r = 1; r <= e.TileYCount; ++r) {
        for (std::int32_t c = 1; c <= e.TileXCount; ++c) {
            Tile t;
            t.Points[1] = P(rows[r - 1][c - 1]);
            t.Points[2] = P(rows[r - 1][c]);
            t.Points[3] = P(rows[r][c]);
            t.Points[4] = P(rows[r][c - 1]);
            e.Tiles.Set(c, r, t);
        }
    }
    e.Grid.TilesX = e.TileXCount;
    e.Grid.TilesY = e.TileYCount;
    return e;
}

// One tile column whose left edge runs through `left` and right edge
// through the same points moved by dx.
inline Element ColumnElement(const std::vector<QPointF>& left, double dx)
{
    std::vector<std::vector<QPointF>> rows;
    for (const QPointF& p : left)
        rows.push_back({p, p + QPointF(dx, 0)});
    return GridElement(rows);
}

// One tile row whose top edge runs through `top` and bottom edge through the
// same points moved by d.
inline Element RowElement(const std::vector<QPointF>& top, QPointF d)
{
    std::vector<QPointF> bottom;
    for (const QPointF& p : top)
        bottom.push_back(p + d);
    return GridElement({top, bottom});
}

inline std::shared_ptr<clsMesh> Document(const QList<Element>& elements)
{
    auto d = std::make_shared<clsMesh>();
    d->Initialize();
    CowList<Element> list;
    list.append(Element{});
    for (const Element& e : elements)
        list.append(e);
    d->CopyElements(list);
    d->ElementCount = std::int32_t(elements.size());
    return d;
}

inline QPointF At(const JointTile& j, int corner) { return {j.Points[corner].X, j.Points[corner].Y}; }

// Corners 1..4 of a joint, each within 1e-7.
inline void ExpectQuad(const JointTile& j, const std::vector<QPointF>& corners)
{
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(j.Points[k].X, corners[k - 1].x(), 1e-7);
        EXPECT_NEAR(j.Points[k].Y, corners[k - 1].y(), 1e-7);
    }
}

// The point at distance d from c along the angle a.
inline QPointF Along(QPointF c, double d, double a) { return c + QPointF(d * std::cos(a), d * std::sin(a)); }

// > 0 when p lies left of the line a -> b (y down: clockwise on screen).
inline double SideOf(QPointF a, QPointF b, QPointF p)
{
    return (b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x());
}

}  // namespace testsupport
