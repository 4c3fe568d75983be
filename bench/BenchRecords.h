// Records that the benchmarks build their documents from.
#pragma once

#include "model/Records.h"

#include <malloc.h>

// Bytes in use on the heap (small blocks plus mmapped large ones).
inline long long HeapInUse()
{
    const struct mallinfo2 mi = mallinfo2();
    return static_cast<long long>(mi.uordblks + mi.hblkhd);
}

// Segment number s with points 1..n, sized exactly (no spare capacity).
inline Segment BenchSegment(int s, int n)
{
    Segment seg;
    seg.Name = QStringLiteral("Segment %1").arg(s);
    seg.Points.reserve(n + 1);
    seg.Points.append(Vertex{});
    for (int p = 1; p <= n; ++p)
        seg.Points.append(Vertex{double(p), double(s), 255, 5, false});
    seg.PointCount = n;
    return seg;
}

// An element of nx by ny tiles whose tile (i, j) has the corners
// At(i, j), At(i + 1, j), At(i + 1, j + 1), At(i, j + 1): neighbours share
// corners.
template <class F>
Element CornerGridElement(int nx, int ny, const F& At)
{
    Element el;
    el.TileXCount = nx;
    el.TileYCount = ny;
    el.Tiles.Resize(nx, ny);
    for (int i = 1; i <= nx; ++i)
        for (int j = 1; j <= ny; ++j) {
            Tile t;
            t.Points[1] = At(i, j);
            t.Points[2] = At(i + 1, j);
            t.Points[3] = At(i + 1, j + 1);
            t.Points[4] = At(i, j + 1);
            el.Tiles.Set(i, j, t);
        }
    return el;
}

// Element number e with nx by ny tiles.
inline Element BenchElement(int e, int nx, int ny)
{
    Element el;
    el.Name = QStringLiteral("Element %1").arg(e);
    el.TileXCount = nx;
    el.TileYCount = ny;
    el.Tiles.Resize(nx, ny);
    for (int i = 1; i <= nx; ++i)
        for (int j = 1; j <= ny; ++j) {
            Tile t;
            for (int k = 1; k <= 4; ++k)
                t.Points[k] = Vertex{double(i + k), double(j + e), 0, 0, false};
            el.Tiles.Set(i, j, t);
        }
    return el;
}
