// Walks over the selected points of a point list, one memory run at a time.
#pragma once

#include "model/Records.h"

#include <optional>
#include <utility>

namespace selpts {

// Calls f(point) for each selected point among 1..count, in index order.
template <class F>
void Read(const VertexList& points, std::int32_t count, F&& f)
{
    const std::int32_t n = recs::Bound(points, count);
    points.forEachRun(1, qsizetype(n) + 1, [&](const Vertex* run, qsizetype, qsizetype len) {
        for (qsizetype k = 0; k < len; ++k) {
            if (run[k].Selected)
                f(run[k]);
        }
    });
}

// Calls f(point) with a writable point for each selected point among
// 1..count; only the runs that hold a selected point are written to, so a
// shared list copies no more than it must.
template <class F>
void Write(VertexList& points, std::int32_t count, F&& f)
{
    const std::int32_t n = recs::Bound(points, count);
    std::as_const(points).forEachRun(1, qsizetype(n) + 1, [&](const Vertex* run, qsizetype i, qsizetype len) {
        qsizetype k = 0;
        while (k < len && !run[k].Selected)
            ++k;
        if (k == len)
            return;
        Vertex* w = &points[i];  // the run, unshared
        for (; k < len; ++k) {
            if (w[k].Selected)
                f(w[k]);
        }
    });
}

// Whether any of points 1..count is selected.
inline bool Any(const VertexList& points, std::int32_t count)
{
    const std::int32_t n = recs::Bound(points, count);
    bool any = false;
    points.forEachRun(1, qsizetype(n) + 1, [&](const Vertex* run, qsizetype, qsizetype len) {
        for (qsizetype k = 0; k < len && !any; ++k)
            any = run[k].Selected;
    });
    return any;
}

// A running mean of points.
struct Mean {
    double SumX = 0;
    double SumY = 0;
    std::int64_t Count = 0;
    void Add(const Vertex& p)
    {
        SumX += p.X;
        SumY += p.Y;
        ++Count;
    }
    std::optional<Vertex> Centre() const
    {
        if (Count == 0)
            return std::nullopt;
        Vertex c;
        c.X = SumX / double(Count);
        c.Y = SumY / double(Count);
        return c;
    }
};

}  // namespace selpts

namespace selpts {

// Sets the selected flag of points 1..count.
inline void SetAll(VertexList& points, std::int32_t count, bool Selected)
{
    const std::int32_t n = recs::Bound(points, count);
    for (std::int32_t i = 1; i <= n; ++i) {
        if (points.at(i).Selected != Selected)
            points[i].Selected = Selected;
    }
}

}  // namespace selpts
