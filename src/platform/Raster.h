// The pixel rasteriser of the drawing surface: one-pixel solid lines and
// outlines written straight into an RGB32 store. Internal to the surface:
// included by Surface.cpp and SurfaceRun.h only.
#pragma once

#include "Surface.h"

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {
namespace raster {

// A 0x00BBGGRR colour as an opaque RGB32 pixel.
inline QRgb PixelOf(std::int32_t c)
{
    return 0xFF000000u | (QRgb(c & 0xFF) << 16) | (QRgb(c & 0xFF00)) | (QRgb(c >> 16) & 0xFF);
}

// The pixels of an RGB32 store, written in one drawing mode.
template <DrawMode M>
struct Pixels {
    uchar* bits;
    qsizetype bpl;
    std::int64_t w;
    std::int64_t h;
    QRgb rgb;
    // ShortLineSteps for this store, or nullptr.
    const std::int32_t* shortSteps = nullptr;

    QRgb* Row(std::int64_t y) const { return reinterpret_cast<QRgb*>(bits + y * bpl); }
    void Set(QRgb& p) const
    {
        if constexpr (M == DrawMode::Copy)
            p = rgb;
        else if constexpr (M == DrawMode::Invert)
            p ^= 0x00FFFFFF;
        else
            p ^= (rgb & 0x00FFFFFF);
    }
    // One pixel that lies inside the store.
    void Put(std::int64_t x, std::int64_t y) const { Set(Row(y)[x]); }
    // Row y from x1 to x2, both included, clipped.
    void Span(std::int64_t y, std::int64_t x1, std::int64_t x2) const
    {
        if (y < 0 || y >= h)
            return;
        x1 = std::max<std::int64_t>(x1, 0);
        x2 = std::min<std::int64_t>(x2, w - 1);
        QRgb* row = Row(y);
        if constexpr (M == DrawMode::Copy) {
            if (x1 <= x2)
                std::fill(row + x1, row + x2 + 1, rgb);
        } else {
            for (std::int64_t x = x1; x <= x2; ++x)
                Set(row[x]);
        }
    }
    // Column x from y1 to y2, both included, clipped.
    void Column(std::int64_t x, std::int64_t y1, std::int64_t y2) const
    {
        if (x < 0 || x >= w)
            return;
        y1 = std::max<std::int64_t>(y1, 0);
        y2 = std::min<std::int64_t>(y2, h - 1);
        for (std::int64_t y = y1; y <= y2; ++y)
            Put(x, y);
    }
};

// The pixels of the line from (0, 0) towards (dx, dy), end pixel left out:
// along the major axis one pixel per step, the minor offset at step i being
// floor((2 i lb + la) / (2 la)). Calls put(x, y) for each, in order.
template <class F>
constexpr void Steps(std::int64_t dx, std::int64_t dy, F&& put)
{
    const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const std::int64_t la = xMajor ? adx : ady, lb = xMajor ? ady : adx;
    const std::int64_t sa = (xMajor ? dx : dy) < 0 ? -1 : 1, sb = (xMajor ? dy : dx) < 0 ? -1 : 1;
    std::int64_t a = 0, b = 0, err = la;
    for (std::int64_t i = 0; i < la; ++i) {
        if (xMajor)
            put(a, b);
        else
            put(b, a);
        a += sa;
        err += 2 * lb;
        if (err >= 2 * la) {
            err -= 2 * la;
            b += sb;
        }
    }
}

// The pixels of every short line as Steps gives them, as offsets in a store
// of row length `stride`: for lines with |dx| and |dy| up to N (4, then 7),
// N entries a line, in order, the list filled up to N by repeating the first
// pixel, so that drawing one in copy mode needs no loop.
template <int N>
struct ShortLines {
    static constexpr std::size_t kLines = (2 * N + 1) * (2 * N + 1);
    static bool Holds(std::int64_t dx, std::int64_t dy)
    {
        return std::uint64_t(dx + N) <= std::uint64_t(2 * N) && std::uint64_t(dy + N) <= std::uint64_t(2 * N);
    }
    static std::size_t At(std::int64_t dx, std::int64_t dy)
    {
        return std::size_t((dy + N) * (2 * N + 1) + dx + N) * N;
    }
    static void Append(std::vector<std::int32_t>& steps, std::int64_t stride)
    {
        const std::size_t first = steps.size();
        steps.resize(first + kLines * N);
        for (int dy = -N; dy <= N; ++dy) {
            for (int dx = -N; dx <= N; ++dx) {
                std::int32_t* line = &steps[first + At(dx, dy)];
                int n = 0;
                Steps(dx, dy, [&](std::int64_t x, std::int64_t y) { line[n++] = std::int32_t(y * stride + x); });
                std::fill(line + n, line + N, line[0]);
            }
        }
    }
};
using ShortLines4 = ShortLines<4>;
using ShortLines7 = ShortLines<7>;
inline std::vector<std::int32_t> ShortLineSteps(std::int64_t stride)
{
    std::vector<std::int32_t> steps;
    ShortLines4::Append(steps, stride);
    ShortLines7::Append(steps, stride);
    return steps;
}

// Draws the short line (dx, dy) from `start` in copy mode through
// ShortLineSteps, when it is one; false when it is not.
inline bool ShortLine(QRgb* start, const std::int32_t* shortSteps, std::int64_t dx, std::int64_t dy,
                      QRgb rgb)
{
    if (!shortSteps)
        return false;
    if (ShortLines4::Holds(dx, dy)) {
        const std::int32_t* steps = shortSteps + ShortLines4::At(dx, dy);
        for (int k = 0; k < 4; ++k)
            start[steps[k]] = rgb;
        return true;
    }
    if (ShortLines7::Holds(dx, dy)) {
        const std::int32_t* steps = shortSteps + ShortLines4::kLines * 4 + ShortLines7::At(dx, dy);
        for (int k = 0; k < 7; ++k)
            start[steps[k]] = rgb;
        return true;
    }
    return false;
}

// The pixels of Steps from `start`, which with the whole line lies inside the
// store of row length `stride`.
template <class P>
void LineFrom(const P& px, QRgb* start, std::int64_t stride, std::int64_t dx, std::int64_t dy)
{
    if constexpr (std::is_same_v<P, Pixels<DrawMode::Copy>>) {
        if (ShortLine(start, px.shortSteps, dx, dy, px.rgb))
            return;
    }
    Steps(dx, dy, [&](std::int64_t x, std::int64_t y) { px.Set(start[y * stride + x]); });
}

// The pixels of the line from (x1, y1) towards (x2, y2), end pixel left out,
// in store coordinates; the line has a length and its box reaches into the
// store. The pixels are those of Steps; only the steps that can fall inside
// the store are walked, so a line costs at most the store's size whatever
// its length.
template <class P>
void Line(const P& px, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
    const std::int64_t w = px.w, h = px.h;
    const std::int64_t dx = x2 - x1, dy = y2 - y1;
    // A row or a column: its pixels clipped at once.
    if (dy == 0) {
        px.Span(y1, dx > 0 ? x1 : x2 + 1, dx > 0 ? x2 - 1 : x1);
        return;
    }
    if (dx == 0) {
        px.Column(x1, dy > 0 ? y1 : y2 + 1, dy > 0 ? y2 - 1 : y1);
        return;
    }
    if (x1 >= 0 && x1 < w && x2 >= 0 && x2 < w && y1 >= 0 && y1 < h && y2 >= 0 && y2 < h) {
        LineFrom(px, px.Row(y1) + x1, px.bpl / std::int64_t(sizeof(QRgb)), dx, dy);
        return;
    }

    const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const std::int64_t sa = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t sb = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t la = xMajor ? adx : ady, lb = xMajor ? ady : adx;
    const std::int64_t twoLa = 2 * la, twoLb = 2 * lb;
    const std::int64_t a1 = xMajor ? x1 : y1, b1 = xMajor ? y1 : x1;
    const std::int64_t limA = xMajor ? w : h, limB = xMajor ? h : w;
    std::int64_t i0 = 0, i1 = la - 1;
    if (sa > 0) {
        i0 = std::max(i0, -a1);
        i1 = std::min(i1, limA - 1 - a1);
    } else {
        i0 = std::max(i0, a1 - (limA - 1));
        i1 = std::min(i1, a1);
    }
    if (i0 > i1)
        return;
    std::int64_t b = b1, err = la;
    if (i0 > 0) {
        const __int128 num = __int128(2) * i0 * lb + la;
        b += sb * std::int64_t(num / twoLa);
        err = std::int64_t(num % twoLa);
    }
    std::int64_t a = a1 + sa * i0;
    for (std::int64_t i = i0; i <= i1; ++i) {
        if (b >= 0 && b < limB) {
            if (xMajor)
                px.Put(a, b);
            else
                px.Put(b, a);
        } else if ((sb > 0 && b >= limB) || (sb < 0 && b < 0)) {
            break;  // moving away from the store for good
        }
        a += sa;
        err += twoLb;
        if (err >= twoLa) {
            err -= twoLa;
            b += sb;
        }
    }
}

// The outline of a point handle, ten pixels a side, whose top-left pixel is
// `p`, in copy mode: ten pixels across, eight rows of two, ten.
inline void HandleOutline(QRgb* p, std::int64_t stride, QRgb rgb)
{
    auto ten = [rgb](QRgb* q) {
#if defined(__SSE2__)
        const __m128i four = _mm_set1_epi32(int(rgb));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(q), four);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(q + 4), four);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(q + 8), four);
#else
        std::fill_n(q, 10, rgb);
#endif
    };
    ten(p);
    for (int k = 0; k < 8; ++k) {
        p += stride;
        p[0] = rgb;
        p[9] = rgb;
    }
    ten(p + stride);
}

// The outline of columns x1..x2 - 1 and rows y1..y2 - 1 (x1 < x2, y1 < y2),
// in store coordinates, clipped; each pixel written once.
template <class P>
void Outline(const P& px, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
    const std::int64_t xr = x2 - 1, yb = y2 - 1;  // last column and row
    if (x1 >= 0 && y1 >= 0 && xr < px.w && yb < px.h) {
        QRgb* row = px.Row(y1);
        if constexpr (std::is_same_v<P, Pixels<DrawMode::Copy>>) {
            if (xr - x1 == 9 && yb - y1 == 9) {
                HandleOutline(row + x1, px.bpl / std::int64_t(sizeof(QRgb)), px.rgb);
                return;
            }
        }
        for (std::int64_t x = x1; x <= xr; ++x)
            px.Set(row[x]);
        if (yb == y1)
            return;
        for (std::int64_t y = y1 + 1; y < yb; ++y) {
            row = px.Row(y);
            px.Set(row[x1]);
            if (xr > x1)
                px.Set(row[xr]);
        }
        row = px.Row(yb);
        for (std::int64_t x = x1; x <= xr; ++x)
            px.Set(row[x]);
        return;
    }
    px.Span(y1, x1, xr);
    if (yb > y1)
        px.Span(yb, x1, xr);
    px.Column(x1, y1 + 1, yb - 1);
    if (xr > x1)
        px.Column(xr, y1 + 1, yb - 1);
}

}  // namespace raster

}  // namespace platform
