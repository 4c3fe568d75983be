// Small helpers shared by the canvas drawers of this folder.
#pragma once

#include "model/Records.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "platform/Colour.h"
#include "platform/Surface.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

// Whether a picture position has a whole pixel.
inline bool HasPixel(double x, double y)
{
    return platform::ToPixel(x) != platform::kNoPixel && platform::ToPixel(y) != platform::kNoPixel;
}

// The box around the tested points of one drawn item (a grid cell's edges,
// a tile, a joint edge), in zoomed picture pixels. The item is drawn when
// the box meets the draw area, borders included, so an item crossing the
// area with all its points outside is drawn too; a box of one point is the
// point test. Points that are not numbers are left out of the box; an
// empty box, or an area whose corners are not in order, meets nothing.
// Reused by every culled drawer of items with several points.
struct ItemBox {
    double x1 = std::numeric_limits<double>::infinity(), y1 = x1;
    double x2 = -std::numeric_limits<double>::infinity(), y2 = x2;
    void Add(double x, double y)
    {
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        x1 = std::min(x1, x);
        x2 = std::max(x2, x);
        y1 = std::min(y1, y);
        y2 = std::max(y2, y);
    }
    bool Meets(const DrawRect& a) const
    {
        return a.X1 <= a.X2 && a.Y1 <= a.Y2 && x1 <= a.X2 && x2 >= a.X1 && y1 <= a.Y2 && y2 >= a.Y1;
    }
};

// The pen and label font of mesh and element tiles.
inline void TilePen(platform::Surface& t)
{
    t.DrawWidth = 1;
    t.DrawStyle = platform::LineStyle::Solid;
    t.FontSize = 10;
    t.FontName = QStringLiteral("Arial");
    t.FontBold = true;
}

// The pen and font of the object gizmos.
inline void GizmoPen(platform::Surface& t)
{
    t.ForeColor = modSettings::ColorMeshGizmo;
    t.DrawWidth = 1;
    t.DrawStyle = platform::LineStyle::Solid;
    t.FontName = QStringLiteral("Arial");
    t.FontSize = 8;
    t.FontBold = false;
}

// The straight distance between two points; 0 when it does not compute.
inline double Distance(double x1, double y1, double x2, double y2)
{
    const double d = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    return std::isfinite(d) ? d : 0;
}

}  // namespace drawhelpers
