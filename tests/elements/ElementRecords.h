// Meshes and elements built as records for the element tests.
#pragma once

#include "model/clsMesh.h"

#include <QList>
#include <functional>
#include <memory>

namespace elementtest {

// A mesh of `rows` rows of `points` points: point p of row r at
// (x0 + (p - 1) * dx, y0 + (r - 1) * dy).
inline Mesh GridMesh(std::int32_t rows, std::int32_t points, double x0, double y0, double dx, double dy)
{
    Mesh m;
    m.Segments.append(Segment{});
    for (std::int32_t r = 1; r <= rows; ++r) {
        Segment s;
        s.Points.append(Vertex{});
        for (std::int32_t p = 1; p <= points; ++p)
            s.Points.append(Vertex{x0 + (p - 1) * dx, y0 + (r - 1) * dy, 0x0000FF, 3, false});
        s.PointCount = points;
        m.Segments.append(s);
    }
    m.SegmentCount = rows;
    return m;
}

// A quad with corners 1..4 at the given points.
inline Quad Corners(std::initializer_list<std::pair<double, double>> points)
{
    Quad q{};
    std::size_t k = 1;
    for (const auto& [x, y] : points)
        q[k++] = Vertex{x, y, 0, 0, false};
    return q;
}

// An element of nx x ny tiles, tile (p, r) from corner(p, r).
inline Element TileElement(std::int32_t nx, std::int32_t ny, const std::function<Quad(std::int32_t, std::int32_t)>& corner)
{
    Element e;
    e.TileXCount = nx;
    e.TileYCount = ny;
    e.Tiles.Resize(nx, ny);
    for (std::int32_t r = 1; r <= ny; ++r)
        for (std::int32_t p = 1; p <= nx; ++p)
            e.Tiles.Ptr(p, r)->Points = corner(p, r);
    return e;
}

// A regular element: tiles w x h from (x0, y0).
inline Element RegularElement(std::int32_t nx, std::int32_t ny, double x0, double y0, double w, double h)
{
    return TileElement(nx, ny, [=](std::int32_t p, std::int32_t r) {
        const double x = x0 + (p - 1) * w;
        const double y = y0 + (r - 1) * h;
        return Corners({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
    });
}

// A document holding the elements as entries 1..n.
inline std::shared_ptr<clsMesh> WithElements(const QList<Element>& elements)
{
    auto doc = std::make_shared<clsMesh>();
    doc->Initialize();
    CowList<Element> list{Element{}};
    for (const Element& e : elements)
        list.append(e);
    doc->CopyElements(list);
    doc->ElementCount = std::int32_t(elements.size());
    return doc;
}

// The grid boxes of a document's elements computed.
inline void InitGrids(clsMesh& doc)
{
    for (std::int32_t i = 1; i <= doc.ElementCount; ++i)
        doc.ElementGridInitialize(i);
}

}  // namespace elementtest
