// Scenes for the render tests: vertices, tiles and pixel reads.
#pragma once

#include "render/RenderDevice.h"
#include "render/RenderRecords.h"

#include <QImage>
#include <cstdint>

namespace rendertest {

inline RenderVertex V(float x, float y, std::uint32_t colour = 0xFFFFFFFF, float u = 0, float v = 0)
{
    RenderVertex r;
    r.X = x;
    r.Y = y;
    r.RHW = 1;
    r.Diffuse = colour;
    r.TU = u;
    r.TV = v;
    return r;
}

// The colour of back-buffer pixel (x, y) as 0xRRGGBB.
inline std::uint32_t Px(const RenderDevice& d, int x, int y)
{
    const uchar* row = d.Row(y);
    if (!row || x < 0 || x >= d.Width())
        return 0xDEADBEEF;
    return reinterpret_cast<const QRgb*>(row)[x] & 0xFFFFFFu;
}

// Two clockwise triangles covering (x0, y0)-(x1, y1), u and v running 0..1
// over it (scaled by `tile`).
inline void Rect(RenderDevice& d, float x0, float y0, float x1, float y1, std::uint32_t colour, float tile = 1,
                 float u0 = 0, float v0 = 0)
{
    const RenderVertex t[6] = {V(x0, y0, colour, u0, v0),        V(x1, y0, colour, u0 + tile, v0),
                               V(x1, y1, colour, u0 + tile, v0 + tile), V(x0, y0, colour, u0, v0),
                               V(x1, y1, colour, u0 + tile, v0 + tile), V(x0, y1, colour, u0, v0 + tile)};
    d.DrawTriangleList(t, 2);
}

}  // namespace rendertest
