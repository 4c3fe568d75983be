// Small documents and flag readers for the selection tests.
#pragma once

#include "SampleDocument.h"

#include <vector>

namespace seltest {

using testsupport::MakeSegment;
using testsupport::Points;
using testsupport::V;

// A cross section of n points at (x0 + k, y), each selected when its index is
// in `selected`.
inline CrossSection MakeCrossSection(std::int32_t n, double x0, double y, std::vector<std::int32_t> selected = {})
{
    CrossSection c;
    c.Points = VertexList{Vertex{}};
    for (std::int32_t k = 1; k <= n; ++k) {
        bool on = false;
        for (std::int32_t s : selected)
            on = on || s == k;
        c.Points.append(V(x0 + k, y, on));
    }
    c.PointCount = n;
    return c;
}

// Segment s with the given cross sections as entries 1..
inline void SetCrossSections(Segment& s, std::vector<CrossSection> list)
{
    s.CrossSections = CrossSectionList{CrossSection{}};
    for (const CrossSection& c : list)
        s.CrossSections.append(c);
    s.CrossSectionCount = std::int32_t(list.size());
}

// An element of nx x ny tiles on a grid of `step` pixels from (x0, y0): tile
// (c, r) has corner 1 at grid point (c - 1, r - 1), each tile its own copies.
inline Element MakeGridElement(std::int32_t nx, std::int32_t ny, double x0, double y0, double step)
{
    Element e;
    e.Name = QStringLiteral("E");
    e.TileXCount = nx;
    e.TileYCount = ny;
    e.Tiles.Resize(nx, ny);
    for (std::int32_t c = 1; c <= nx; ++c) {
        for (std::int32_t r = 1; r <= ny; ++r) {
            const double x = x0 + (c - 1) * step;
            const double y = y0 + (r - 1) * step;
            Tile t;
            t.Points[1] = V(x, y);
            t.Points[2] = V(x + step, y);
            t.Points[3] = V(x + step, y + step);
            t.Points[4] = V(x, y + step);
            e.Tiles.Set(c, r, t);
        }
    }
    return e;
}

inline InfoText MakeText(double x, double y, double w, double h)
{
    InfoText t;
    t.Text = QStringLiteral("T");
    t.FontName = QStringLiteral("Arial");
    t.FontSize = 10;
    t.Points[1] = V(x, y);
    t.Points[2] = V(x + w, y);
    t.Points[3] = V(x + w, y + h);
    t.Points[4] = V(x, y + h);
    return t;
}

inline std::shared_ptr<clsMesh> EmptyDocument()
{
    auto d = std::make_shared<clsMesh>();
    d->Initialize();
    return d;
}

inline void SetUserPoints(clsMesh& d, std::initializer_list<Vertex> pts)
{
    d.CopyUserPoints(Points(pts));
    d.UserPointCount = std::int32_t(pts.size());
}


// A mesh of the given rows.
inline Mesh MakeMesh(std::initializer_list<Segment> rows)
{
    Mesh m;
    m.Name = QStringLiteral("M");
    m.Segments = {Segment{}};
    for (const Segment& r : rows)
        m.Segments.append(r);
    m.SegmentCount = std::int32_t(rows.size());
    return m;
}

inline void SetElements(clsMesh& d, std::initializer_list<Element> list)
{
    CowList<Element> l{Element{}};
    for (const Element& e : list)
        l.append(e);
    d.CopyElements(l);
    d.ElementCount = std::int32_t(list.size());
}

// The flags of a point list 1..n as a string of 0 and 1.
inline std::string Flags(const VertexList& pts, std::int32_t n)
{
    std::string out;
    for (std::int32_t k = 1; k <= n; ++k)
        out += pts.at(k).Selected ? '1' : '0';
    return out;
}

inline std::string CrossFlags(const clsMesh& d, std::int32_t s, std::int32_t j)
{
    const CrossSection& c = d.SegmentList().at(s).CrossSections.at(j);
    return Flags(c.Points, c.PointCount);
}

inline std::string OutlineFlags(const clsMesh& d, std::int32_t s)
{
    const Segment& seg = d.SegmentList().at(s);
    return Flags(seg.Points, seg.PointCount);
}

inline std::string TextFlags(const clsMesh& d, std::int32_t t)
{
    std::string out;
    for (int k = 1; k <= 4; ++k)
        out += d.InfoTextList().at(t).Points[k].Selected ? '1' : '0';
    return out;
}

}  // namespace seltest
