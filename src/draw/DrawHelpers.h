// Small helpers shared by the canvas drawers of this folder.
#pragma once

#include "model/Records.h"
#include "platform/Colour.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace drawhelpers {

constexpr std::int32_t kRed = platform::RGB(255, 0, 0);

// Points of a list that will be read soon, asked for from memory one cache
// line a Step, so that the requests spread over the work in between.
class Ahead {
public:
    // The points 1..count of `list` of `lists`, when there is such an entry.
    template <class Lists>
    void Start(const Lists& lists, std::int32_t count, std::int32_t index)
    {
        m_at = m_end = nullptr;
        m_points = nullptr;
        m_next = m_stop = 0;
        if (!recs::Valid(lists, count, index))
            return;
        const auto& c = lists.at(index);
        m_points = &c.Points;
        m_next = 1;
        m_stop = qsizetype(recs::Bound(c.Points, c.PointCount)) + 1;
        NextRun();
    }
    void Step()
    {
        if (m_at < m_end) {
            __builtin_prefetch(m_at);
            m_at += 64;
        } else if (m_next < m_stop) {
            NextRun();
        }
    }

private:
    // The points from m_next to the end of their piece.
    void NextRun()
    {
        const std::span<const Vertex> run = m_points->runAt(m_next);
        const qsizetype n = std::min(qsizetype(run.size()), m_stop - m_next);
        m_at = reinterpret_cast<const char*>(run.data());
        m_end = m_at + std::size_t(n) * sizeof(Vertex);
        m_next = n > 0 ? m_next + n : m_stop;
    }

    const VertexList* m_points = nullptr;
    qsizetype m_next = 0;
    qsizetype m_stop = 0;
    const char* m_at = nullptr;
    const char* m_end = nullptr;
};

// The straight distance between two points; 0 when it does not compute.
inline double Distance(double x1, double y1, double x2, double y2)
{
    const double d = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    return std::isfinite(d) ? d : 0;
}

}  // namespace drawhelpers
