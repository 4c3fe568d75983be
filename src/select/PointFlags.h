// Reading and writing the Selected flags of 1-based point lists. Reads go
// through the lists' runs; writes touch only the points whose flag changes,
// so a list shared with a history step is copied only where it really
// changes.
#pragma once

#include "model/Records.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

namespace selflags {

// Calls f(run, first, n) for the points 1..count that exist, one run of
// consecutive points at a time: run[k] is point first + k.
template <class F>
void ForEachRun(const VertexList& points, std::int32_t count, F f)
{
    points.forEachRun(1, qsizetype(recs::Bound(points, count)) + 1, f);
}

// Whether a point of 1..count has its flag equal to `flag`.
inline bool Any(const VertexList& points, std::int32_t count, bool flag)
{
    bool found = false;
    ForEachRun(points, count, [&](const Vertex* run, qsizetype, qsizetype n) {
        for (qsizetype k = 0; k < n && !found; ++k)
            found = run[k].Selected == flag;
    });
    return found;
}

inline bool AnySelected(const VertexList& points, std::int32_t count) { return Any(points, count, true); }

// Every point 1..count selected; true for a list without points.
inline bool AllSelected(const VertexList& points, std::int32_t count)
{
    return recs::Bound(points, count) == std::max(count, 0) && !Any(points, count, false);
}

inline std::int32_t CountSelected(const VertexList& points, std::int32_t count)
{
    std::int32_t selected = 0;
    ForEachRun(points, count, [&](const Vertex* run, qsizetype, qsizetype n) {
        for (qsizetype k = 0; k < n; ++k)
            selected += run[k].Selected ? 1 : 0;
    });
    return selected;
}

// Whether setting points 1..count to `flag` changes one of them.
inline bool Changes(const VertexList& points, std::int32_t count, bool flag) { return Any(points, count, !flag); }

// Sets the flag of points 1..count.
inline void Set(VertexList& points, std::int32_t count, bool flag)
{
    const qsizetype n = qsizetype(recs::Bound(points, count)) + 1;
    for (qsizetype p = 1; p < n;) {
        // Skip the run that already holds the flag, without copying it.
        const std::span<const Vertex> run = std::as_const(points).runAt(p);
        const qsizetype end = std::min(n, p + qsizetype(run.size()));
        bool differs = false;
        for (qsizetype k = p; k < end && !differs; ++k)
            differs = run[std::size_t(k - p)].Selected != flag;
        if (differs) {
            for (auto it = points.begin() + p; p < end; ++p, ++it)
                it->Selected = flag;
        }
        p = end;
    }
}

// The tiles (columns 1..nx, rows 1..ny) of an element that really exist.
inline void TileBounds(const Element& e, std::int32_t& nx, std::int32_t& ny)
{
    nx = std::min(e.TileXCount, e.Tiles.UpperX());
    ny = std::min(e.TileYCount, e.Tiles.UpperY());
}

// Calls f(tile, column, row) for the element's tiles, columns 1..nx and,
// within a column, rows 1..ny.
template <class F>
void ForEachTile(const Element& e, F f)
{
    std::int32_t nx = 0;
    std::int32_t ny = 0;
    TileBounds(e, nx, ny);
    for (std::int32_t x = 1; x <= nx; ++x) {
        for (std::int32_t y = 1; y <= ny; ++y)
            f(e.Tiles.Ref(x, y), x, y);
    }
}

// Whether a corner 1..4 of the quad has its flag equal to `flag`.
inline bool AnyCorner(const Quad& q, bool flag)
{
    return q[1].Selected == flag || q[2].Selected == flag || q[3].Selected == flag || q[4].Selected == flag;
}

}  // namespace selflags
