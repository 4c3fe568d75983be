// Zoomed picture pixels to canvas pixels, never storing a non-finite value.
#pragma once

#include <cmath>

// out := value / zoom, unless that is not a finite number (zoom 0, NaN
// input), in which case `out` keeps what it held.
inline void Unzoom(double value, double zoom, double& out)
{
    const double v = value / zoom;
    if (std::isfinite(v))
        out = v;
}
