// Small helpers shared by the canvas drawers of this folder.
#pragma once

#include "model/Records.h"
#include "platform/Colour.h"

#include <cmath>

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
        if (!recs::Valid(lists, count, index))
            return;
        const auto& c = lists.at(index);
        const std::int32_t n = recs::Bound(c.Points, c.PointCount);
        m_at = reinterpret_cast<const char*>(c.Points.constData() + 1);
        m_end = m_at + std::size_t(n) * sizeof(Vertex);
    }
    void Step()
    {
        if (m_at < m_end) {
            __builtin_prefetch(m_at);
            m_at += 64;
        }
    }

private:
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
