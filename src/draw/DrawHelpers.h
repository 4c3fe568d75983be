// Small helpers shared by the canvas drawers of this folder.
#pragma once

#include "model/Records.h"
#include "platform/Colour.h"

#include <cmath>

namespace drawhelpers {

constexpr std::int32_t kRed = platform::RGB(255, 0, 0);

// A model point in picture pixels, in the single precision the picture is
// handed.
struct Scaled {
    float x;
    float y;
    static Scaled Of(const Vertex& v, double z) { return {float(v.X * z), float(v.Y * z)}; }
};

// Point j of a list of `count` points, or nullptr when it is not part of it.
inline const Vertex* PointAt(const VertexList& points, std::int32_t count, std::int32_t j)
{
    return recs::Valid(points, count, j) ? &points.at(j) : nullptr;
}

// The straight distance between two points; 0 when it does not compute.
inline double Distance(double x1, double y1, double x2, double y2)
{
    const double d = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    return std::isfinite(d) ? d : 0;
}

}  // namespace drawhelpers
