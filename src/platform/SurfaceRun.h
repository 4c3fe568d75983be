// The inline members of Surface::Run, for the drawers that draw runs.
#pragma once

#include "Raster.h"
#include "Surface.h"

namespace platform {

// Converts the colour only when it differs from the previous call's, so a run of lines in one
// colour pays for the conversion once.
inline QRgb Surface::Run::Rgb(std::int32_t colour)
{
    if (colour != m_colour) {
        m_colour = colour;
        m_rgb = raster::PixelOf(colour);
    }
    return m_rgb;
}

// Only copy-mode pixels get the short-line step table; the Pixels that WithMode builds for the
// other modes are made without it.
inline raster::Pixels<DrawMode::Copy> Surface::Run::CopyPixels(std::int32_t colour)
{
    return {m_bits, m_bpl, m_w, m_h, Rgb(colour), m_shortSteps};
}

template <class F>
void Surface::Run::WithMode(std::int32_t colour, F&& f)
{
    // Converts the colour afresh rather than through Rgb. Line and Outline reach this only for
    // Invert and Xor, having handled copy mode first.
    const QRgb rgb = raster::PixelOf(colour);
    switch (m_mode) {
    case DrawMode::Copy: f(raster::Pixels<DrawMode::Copy>{m_bits, m_bpl, m_w, m_h, rgb}); break;
    case DrawMode::Invert: f(raster::Pixels<DrawMode::Invert>{m_bits, m_bpl, m_w, m_h, rgb}); break;
    case DrawMode::Xor: f(raster::Pixels<DrawMode::Xor>{m_bits, m_bpl, m_w, m_h, rgb}); break;
    }
}

inline void Surface::Run::Line(const PixelPoint& a, const PixelPoint& b, std::int32_t colour)
{
    if (!a.Valid() || !b.Valid() || !m_bits)
        return;
    // Ends are shifted into store coordinates: with m_ox = 100, picture x = 130 is store column
    // 30. A line wholly off one side, or of zero length, draws nothing.
    const std::int64_t x1 = a.x - m_ox, y1 = a.y - m_oy, x2 = b.x - m_ox, y2 = b.y - m_oy;
    if (std::max(x1, x2) < 0 || std::min(x1, x2) >= m_w || std::max(y1, y2) < 0
        || std::min(y1, y2) >= m_h || (x1 == x2 && y1 == y2))
        return;
    if (m_mode == DrawMode::Copy) {
        raster::Line(CopyPixels(colour), x1, y1, x2, y2);
        return;
    }
    WithMode(colour, [&](const auto& px) { raster::Line(px, x1, y1, x2, y2); });
}

inline void Surface::Run::LineInside(const PixelPoint& a, const PixelPoint& b, std::int32_t colour)
{
    // No validity or bounds checks here: the caller must know that the store Holds both points.
    const std::int64_t dx = b.x - a.x, dy = b.y - a.y;
    if ((dx | dy) == 0)
        return;
    // Because m_origin is m_oy * m_stride + m_ox, `at` is the store offset of a. With stride 800
    // and origin (100, 50), a = (130, 60) gives 10 * 800 + 30 = 8030.
    const std::int64_t at = a.y * m_stride + a.x - m_origin;
    if (m_mode == DrawMode::Copy
        && raster::ShortLine(reinterpret_cast<QRgb*>(m_bits) + at, m_shortSteps, dx, dy, Rgb(colour)))
        return;
    LineFrom(at, dx, dy, colour);
}

inline void Surface::Run::Outline(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                                  std::int32_t colour)
{
    if (x1 == x2 || y1 == y2 || !m_bits)
        return;
    // x2 <= m_ox, not <, because column x2 itself is never drawn.
    if (x2 <= m_ox || x1 >= m_ox + m_w || y2 <= m_oy || y1 >= m_oy + m_h)
        return;  // columns x1..x2 - 1 and rows y1..y2 - 1 all outside
    if (m_mode == DrawMode::Copy) {
        raster::Outline(CopyPixels(colour), x1 - m_ox, y1 - m_oy, x2 - m_ox, y2 - m_oy);
        return;
    }
    WithMode(colour, [&](const auto& px) {
        raster::Outline(px, x1 - m_ox, y1 - m_oy, x2 - m_ox, y2 - m_oy);
    });
}

inline void Surface::Run::Square(double x, double y, double k, std::int32_t colour)
{
#if defined(__SSE2__)
    if (m_mode == DrawMode::Copy) {
        // A point handle, ten pixels a side, whose top-left corner lies
        // between m_handleFirst and m_handleLast: wholly inside the store.
        // Its corners are converted at once (a corner without a pixel comes
        // out as INT32_MIN and fails the test, see PixelPoint::OfSingle).
        const __m128d centre = _mm_set_pd(y, x), half = _mm_set1_pd(k);
        // Rounds like ToPixel. With x = 105 and k = 5, lt.x is 100 and rb.x is 110, whose
        // difference of 10 marks a handle.
        const __m128i lt = _mm_cvtpd_epi32(_mm_sub_pd(centre, half));
        const __m128i rb = _mm_cvtpd_epi32(_mm_add_pd(centre, half));
        const __m128i handle = _mm_andnot_si128(
            _mm_or_si128(_mm_cmpgt_epi32(m_handleFirst, lt), _mm_cmpgt_epi32(lt, m_handleLast)),
            _mm_cmpeq_epi32(_mm_sub_epi32(rb, lt), _mm_set1_epi32(10)));
        // Both low lanes, x and y, must pass; any other size, a handle partly outside, or another
        // mode goes to AnySquare.
        if ((_mm_movemask_epi8(handle) & 0xFF) == 0xFF) {
            const std::int64_t l = _mm_cvtsi128_si32(lt), t = _mm_cvtsi128_si32(_mm_srli_si128(lt, 4));
            raster::HandleOutline(reinterpret_cast<QRgb*>(m_bits) + (t * m_stride + l - m_origin),
                                  m_stride, Rgb(colour));
            return;
        }
    }
#endif
    AnySquare(x, y, k, colour);
}

}  // namespace platform
