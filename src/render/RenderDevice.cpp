#include "render/RenderDevice.h"

#include "platform/Surface.h"
#include "render/Spread.h"

#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Vertices beyond this many pixels from the origin are dropped.
constexpr double kVertexLimit = 2097152.0;
// Subpixel steps a pixel.
constexpr std::int64_t kSub = 256;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)  // b > 0
{
    std::int64_t q = a / b;
    if ((a % b) != 0 && a < 0)
        --q;
    return q;
}

// v rounded to the nearest whole number, halves to even, for |v| < 2^51:
// the addition rounds in the current mode.
inline double Nearest(double v)
{
    constexpr double magic = 6755399441055744.0;  // 1.5 * 2^52
    const double t = v + magic;
    return t - magic;
}

bool Usable(double x, double y)
{
    return std::abs(x) <= kVertexLimit && std::abs(y) <= kVertexLimit;  // NaN fails
}

struct Fixed {
    std::int64_t x = 0, y = 0;
};

bool Snap(const RenderVertex& v, Fixed& f)
{
    const double x = v.X, y = v.Y;
    if (!Usable(x, y))
        return false;
    f.x = std::int64_t(Nearest(x * kSub));
    f.y = std::int64_t(Nearest(y * kSub));
    return true;
}

inline std::uint32_t Channel(std::uint32_t c, int shift) { return (c >> shift) & 0xFFu; }

inline QRgb Pack(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// t * c + 127 div 255, per channel.
inline std::uint32_t Modulate(std::uint32_t t, std::uint32_t c) { return (t * c + 127) / 255; }

// An attribute over the triangle: value at pixel (x, y) = base + dx x + dy y.
struct Plane {
    double base = 0, dx = 0, dy = 0;
    double At(double x, double y) const { return base + dx * x + dy * y; }
};

}  // namespace

RenderDevice::RenderDevice(QSize size, platform::Surface* target)
    : m_buffer(size.isValid() ? size : QSize(), QImage::Format_RGB32), m_target(target)
{
    if (target)
        m_targetAlive = target->Alive();
    if (!m_buffer.isNull())
        m_buffer.fill(QColor(0, 0, 0));
}

RenderDevice::~RenderDevice()
{
    // Rows may still be read from the buffer.
    render::WaitLater();
}

QSize RenderDevice::BackBufferSize(double w, double h)
{
    const double rw = std::nearbyint(w), rh = std::nearbyint(h);
    if (!(rw >= 1 && rw <= MaxBackBufferSide && rh >= 1 && rh <= MaxBackBufferSide))
        return {};
    return QSize(int(rw), int(rh));
}

const QImage& RenderDevice::BackBuffer() const
{
    Flush();
    return m_buffer;
}

const uchar* RenderDevice::Row(int y) const
{
    if (y < 0 || y >= m_buffer.height())
        return nullptr;
    Flush();
    return m_buffer.constScanLine(y);
}

void RenderDevice::SetTexture(std::shared_ptr<const QImage> texture)
{
    if (texture && (texture->isNull() || texture->format() != QImage::Format_RGB32))
        texture.reset();
    m_texture = std::move(texture);
}

void RenderDevice::Clear(std::uint32_t argb)
{
    // Every pixel is covered: the queue would not show. The clear is done
    // with the new frame's triangles, each strip's rows before it draws.
    m_batches.clear();
    m_queued.clear();
    if (m_buffer.isNull())
        return;
    m_clear = QRgb(0xFF000000u | argb);
    render::Rouse();
}

void RenderDevice::DrawLineStrip(std::span<const RenderVertex> vertices, int count)
{
    if (vertices.size() < 2)
        return;
    const std::size_t n = std::min<std::size_t>(std::max(count, 0), vertices.size() - 1);
    if (n > 0)
        Flush();
    for (std::size_t i = 0; i < n; ++i)
        Line(vertices[i], vertices[i + 1]);
}

// ---- Triangles ------------------------------------------------------------------

namespace {

// One texture axis over a triangle, exactly: with a the triangle's doubled
// area in subpixels and (w1, w2) the weights of vertices 1 and 2 at a
// sample point times a, the position in 2^-32 texels is
// U0 + (w1 d1 + w2 d2) / a. It is held as a whole part P (wrapped into the
// period, and moved by the rounding offset of bilinear sampling) and a
// remainder r in [0, a); along a row it steps by kq and kr.
struct TexelAxis {
    std::int64_t U0 = 0, d1 = 0, d2 = 0;
    std::int64_t a = 1;
    std::uint64_t period = 0;  // size << 32; 0 for a power of two (wraps by masks)
    std::int64_t offset = 0;  // added to P: -1/2 texel and +1/2 of 1/256 for bilinear
    std::uint64_t kq = 0;  // a pixel along a row
    std::int64_t kr = 0;
    std::uint64_t dq = 0;  // a row down
    std::int64_t dr = 0;
    double inverseA = 1;
    bool level = true;  // no step along a row
};

using Wide = __int128;

// n mod m into [0, m) for the period m, or n's low 64 bits for m = 0.
inline std::uint64_t Reduce(Wide n, std::uint64_t m)
{
    if (m == 0)
        return std::uint64_t(n);
    Wide r = n % Wide(m);
    if (r < 0)
        r += Wide(m);
    return std::uint64_t(r);
}

// floor(n / a) and n mod a; a > 0.
inline void DivideFloor(Wide n, std::int64_t a, Wide& q, std::int64_t& r)
{
    q = n / a;
    Wide rest = n - q * a;
    if (rest < 0) {
        rest += a;
        --q;
    }
    r = std::int64_t(rest);
}

// Each vertex's coordinate t times size, moved by whole periods so that the
// first lies in [0, size), in 2^-32 texels (halves to even), held within
// +-2^30 texels.
TexelAxis MakeAxis(const float (&t)[3], std::int64_t size, bool powerOfTwo, bool bilinear, std::int64_t area,
                   std::int64_t w1x, std::int64_t w2x, std::int64_t w1y, std::int64_t w2y)
{
    TexelAxis axis;
    const double n = double(size);
    const double first = double(t[0]);
    const double shift = std::isfinite(first) ? std::floor(first) * n : 0.0;
    std::int64_t f[3];
    for (int i = 0; i < 3; ++i) {
        double v = double(t[i]) * n - shift;
        if (!std::isfinite(v))
            v = 0;
        v = std::clamp(v, -1073741824.0, 1073741824.0);
        f[i] = std::int64_t(std::nearbyint(v * 4294967296.0));
    }
    axis.U0 = f[0];
    axis.d1 = f[1] - f[0];
    axis.d2 = f[2] - f[0];
    axis.a = area;
    axis.period = powerOfTwo ? 0 : std::uint64_t(size) << 32;
    if (bilinear)
        axis.offset = -(std::int64_t(1) << 31) + (std::int64_t(1) << 23);
    const Wide k = Wide(w1x) * axis.d1 + Wide(w2x) * axis.d2;
    Wide whole;
    DivideFloor(k, area, whole, axis.kr);
    axis.kq = Reduce(whole, axis.period);
    axis.level = k == 0;
    DivideFloor(Wide(w1y) * axis.d1 + Wide(w2y) * axis.d2, area, whole, axis.dr);
    axis.dq = Reduce(whole, axis.period);
    axis.inverseA = 1.0 / double(area);
    return axis;
}

// The position of `axis` at the sample point with weights (w1, w2).
inline void AxisAt(const TexelAxis& axis, std::int64_t w1, std::int64_t w2, std::uint64_t& p, std::int64_t& r)
{
    Wide whole;
    DivideFloor(Wide(w1) * axis.d1 + Wide(w2) * axis.d2, axis.a, whole, r);
    p = Reduce(whole + axis.U0 + axis.offset, axis.period);
}

// A step of (q, k) whole and remainder, the remainder below a. Exact: the
// triangle's steps have no remainder (k is 0).
template <bool PowerOfTwo, bool Exact = false>
inline void AxisAdd(const TexelAxis& axis, std::uint64_t q, std::int64_t k, std::uint64_t& p, std::int64_t& r)
{
    p += q;
    if constexpr (Exact) {
        if constexpr (!PowerOfTwo)
            p -= p >= axis.period ? axis.period : 0;
        return;
    }
    r += k;
    const bool carry = r >= axis.a;
    r -= carry ? axis.a : 0;
    p += carry;
    if constexpr (!PowerOfTwo)
        p -= p >= axis.period ? axis.period : 0;
}

// One pixel's step along a row.
template <bool PowerOfTwo, bool Exact = false>
inline void AxisStep(const TexelAxis& axis, std::uint64_t& p, std::int64_t& r)
{
    AxisAdd<PowerOfTwo, Exact>(axis, axis.kq, axis.kr, p, r);
}

// The position d >= 0 pixels further along the row, without a wide division:
// the carry out of the remainders is below d + 1, so a double's estimate is
// off by one at most.
template <bool Exact>
inline void AxisJump(const TexelAxis& axis, std::uint64_t p, std::int64_t r, std::int64_t d, std::uint64_t& out,
                     std::int64_t& outR)
{
    if constexpr (Exact) {
        outR = r;
        out = p + std::uint64_t(d) * axis.kq;
        if (axis.period)
            out %= axis.period;
        return;
    }
    const Wide rest = Wide(r) + Wide(d) * axis.kr;
    std::int64_t c = std::int64_t((double(r) + double(d) * double(axis.kr)) * axis.inverseA);
    Wide left = rest - Wide(c) * axis.a;
    while (left < 0) {
        left += axis.a;
        --c;
    }
    while (left >= axis.a) {
        left -= axis.a;
        ++c;
    }
    outR = std::int64_t(left);
    out = p + std::uint64_t(d) * axis.kq + std::uint64_t(c);  // below 2^61 with a period
    if (axis.period)
        out %= axis.period;
}

// The texel of a nearest sample at p.
template <bool PowerOfTwo>
inline std::uint32_t NearestTexel(std::uint64_t p, std::uint32_t mask)
{
    return PowerOfTwo ? std::uint32_t(p >> 32) & mask : std::uint32_t(p >> 32);
}

// A bilinear sample's position at p in 1/256 texels, halves to even.
template <bool PowerOfTwo>
inline std::uint32_t BilinearPosition(std::uint64_t p, std::int64_t r, std::uint32_t mask256)
{
    const std::uint32_t q = PowerOfTwo ? std::uint32_t(p >> 24) & mask256 : std::uint32_t(p >> 24);
    // A tie (nothing below the 1/256) goes to the even neighbour.
    const std::uint32_t tie = std::uint32_t((std::uint64_t(r) | (p & 0xFFFFFFu)) == 0);
    return q - (q & tie);
}

// How a triangle's pixels get their colour.
enum class Fill { Flat, Smooth, Nearest, Bilinear };

struct Shading {
    Plane r, g, b;
    QRgb flat = 0;
    std::uint32_t flatR = 255, flatG = 255, flatB = 255;
    bool smooth = false;  // the vertex colours differ
    bool white = true;    // one colour, and that white
    const QRgb* texels = nullptr;
    qsizetype texelStride = 0;  // QRgb a row
    std::int64_t tw = 0, th = 0;
    bool powerOfTwo = false;  // both sides
    bool bilinear = false;
    TexelAxis u, v;           // exact texel positions across and down
    Fixed p0;                 // the first vertex, snapped
    std::int64_t e1x = 0, e1y = 0, e2x = 0, e2y = 0;  // the other two less the first

    // The weights of vertices 1 and 2 at pixel (x, y), times the doubled area.
    void WeightsAt(std::int64_t x, std::int64_t y, std::int64_t& w1, std::int64_t& w2) const
    {
        const std::int64_t sx = x * kSub - p0.x, sy = y * kSub - p0.y;
        w1 = sx * e2y - sy * e2x;
        w2 = e1x * sy - e1y * sx;
    }
};

// The bilinear mix of four texels with 8-bit fractions a (across) and b
// (down), each channel rounded to nearest, halves to even. Red and blue go
// together in two 32-bit lanes.
inline QRgb Bilinear(QRgb t00, QRgb t10, QRgb t01, QRgb t11, std::uint32_t a, std::uint32_t b)
{
    const std::uint32_t ia = 256 - a, ib = 256 - b;
    const std::uint32_t w00 = ia * ib, w10 = a * ib, w01 = ia * b, w11 = a * b;  // sum 65536
    const auto rb = [](QRgb t) { return (std::uint64_t(t & 0xFF0000u) << 16) | (t & 0xFFu); };
    const auto g = [](QRgb t) { return (t >> 8) & 0xFFu; };
    const std::uint64_t vrb = rb(t00) * w00 + rb(t10) * w10 + rb(t01) * w01 + rb(t11) * w11;
    const std::uint32_t vg = g(t00) * w00 + g(t10) * w10 + g(t01) * w01 + g(t11) * w11;
    const std::uint64_t orb = (vrb + 0x00007FFF00007FFFull + ((vrb >> 16) & 0x0000000100000001ull)) >> 16;
    const std::uint32_t og = (vg + 0x7FFFu + ((vg >> 16) & 1u)) >> 16;
    return 0xFF000000u | std::uint32_t((orb >> 16) & 0xFF0000u) | (og << 8) | std::uint32_t(orb & 0xFFu);
}

#if defined(__SSE2__)
// The same mix with SSE2, one pixel's four channels at a time: across with
// 16-bit multiply-adds (each sum below 65536), then down in single precision,
// where every product and sum is a whole number below 2^24 and so exact; the
// conversion back rounds halves to even (the default rounding mode).
struct BilinearWeights {
    alignas(16) std::int16_t across[256][8];  // 256 - a, a
    alignas(16) float down[256][2][4];        // (256 - b) / 65536, b / 65536
    BilinearWeights()
    {
        for (int f = 0; f < 256; ++f) {
            for (int k = 0; k < 4; ++k) {
                across[f][2 * k] = std::int16_t(256 - f);
                across[f][2 * k + 1] = std::int16_t(f);
                down[f][0][k] = float(256 - f) / 65536.0f;
                down[f][1][k] = float(f) / 65536.0f;
            }
        }
    }
};

const BilinearWeights& Weights()
{
    static const BilinearWeights weights;
    return weights;
}

// One pixel's mix, its channels as 32-bit lanes.
inline __m128i BilinearSse(QRgb t00, QRgb t10, QRgb t01, QRgb t11, std::uint32_t a, std::uint32_t b,
                           const BilinearWeights& w)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(t00)), _mm_cvtsi32_si128(int(t10))), zero);
    const __m128i bottom = _mm_unpacklo_epi8(
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(t01)), _mm_cvtsi32_si128(int(t11))), zero);
    const __m128i across = _mm_load_si128(reinterpret_cast<const __m128i*>(w.across[a]));
    const __m128 h0 = _mm_cvtepi32_ps(_mm_madd_epi16(top, across));
    const __m128 h1 = _mm_cvtepi32_ps(_mm_madd_epi16(bottom, across));
    const __m128 s = _mm_add_ps(_mm_mul_ps(h0, _mm_load_ps(w.down[b][0])), _mm_mul_ps(h1, _mm_load_ps(w.down[b][1])));
    return _mm_cvtps_epi32(s);
}

// Two mixes packed into two opaque pixels.
inline __m128i PackTwo(__m128i first, __m128i second)
{
    const __m128i words = _mm_packs_epi32(first, second);
    return _mm_or_si128(_mm_packus_epi16(words, words), _mm_set1_epi32(int(0xFF000000u)));
}
#endif

inline QRgb Texel(const Shading& s, std::int64_t x, std::int64_t y)
{
    return s.texels[y * s.texelStride + x];
}

// The texel colour at positions (pu, ru) and (pv, rv) of the axes.
inline QRgb SampleAt(const Shading& s, std::uint64_t pu, std::int64_t ru, std::uint64_t pv, std::int64_t rv)
{
    const std::uint64_t tw = std::uint64_t(s.tw), th = std::uint64_t(s.th);
    if (!s.bilinear)
        return Texel(s, std::int64_t((pu >> 32) % tw), std::int64_t((pv >> 32) % th));
    // 256 times a side divides 2^32: the low 32 bits of a wrapped position keep it.
    const auto position = [](std::uint64_t p, std::int64_t r, std::uint64_t n) {
        std::uint32_t q = std::uint32_t(std::uint32_t(p >> 24) % (n << 8));
        if (r == 0 && (p & 0xFFFFFFu) == 0)
            q -= q & 1u;
        return q;
    };
    const std::uint32_t qu = position(pu, ru, tw), qv = position(pv, rv, th);
    const std::int64_t ix0 = qu >> 8, iy0 = qv >> 8;
    const std::int64_t ix1 = ix0 + 1 == s.tw ? 0 : ix0 + 1, iy1 = iy0 + 1 == s.th ? 0 : iy0 + 1;
    return Bilinear(Texel(s, ix0, iy0), Texel(s, ix1, iy0), Texel(s, ix0, iy1), Texel(s, ix1, iy1), qu & 0xFFu,
                    qv & 0xFFu);
}

inline std::uint32_t ColourAt(const Plane& p, double x, double y)
{
    const double c = p.At(x, y);
    return c > 0 ? std::uint32_t(Nearest(std::min(c, 255.0))) : 0;
}

inline QRgb Modulated(QRgb t, const Shading& s)
{
    return Pack(Modulate(Channel(t, 16), s.flatR), Modulate(Channel(t, 8), s.flatG), Modulate(Channel(t, 0), s.flatB));
}

// Pixels out[0 .. n-1] of a span of one colour, the texel positions at
// (pu, ru) and (pv, rv), stepping exactly a pixel. With both sides powers
// of two the positions run on modulo 2^64 and wrap by masks; else each step
// wraps. Level: v does not change along a row, so neither do the texel rows.
template <bool PowerOfTwo, bool White, bool IsBilinear, bool Level, bool Exact>
inline void TexturedRun(QRgb* out, std::int64_t n, std::uint64_t pu, std::int64_t ru, std::uint64_t pv,
                        std::int64_t rv, const Shading& s)
{
    const QRgb* texels = s.texels;
    const qsizetype stride = s.texelStride;
    const std::uint32_t tw = std::uint32_t(s.tw), th = std::uint32_t(s.th);
    const std::uint32_t mu = tw - 1, mv = th - 1;
    const auto step = [&] {
        AxisStep<PowerOfTwo, Exact>(s.u, pu, ru);
        if constexpr (!Level)
            AxisStep<PowerOfTwo, Exact>(s.v, pv, rv);
    };
    if constexpr (IsBilinear) {
        const std::uint32_t mu256 = (tw << 8) - 1, mv256 = (th << 8) - 1;
        // The four texels about the position and its fractions.
        // Level: the texel rows and their fraction hold along the span.
        const std::uint32_t qvLevel = Level ? BilinearPosition<PowerOfTwo>(pv, rv, mv256) : 0;
        const auto corners = [&](QRgb (&q)[4], std::uint32_t& a, std::uint32_t& b) {
            const std::uint32_t qu = BilinearPosition<PowerOfTwo>(pu, ru, mu256);
            const std::uint32_t qv = Level ? qvLevel : BilinearPosition<PowerOfTwo>(pv, rv, mv256);
            const std::uint32_t ix = qu >> 8, iy = qv >> 8;
            const std::uint32_t ix1 = PowerOfTwo ? (ix + 1) & mu : ix == mu ? 0 : ix + 1;
            const QRgb* r0 = texels + qsizetype(iy) * stride;
            const QRgb* r1 = PowerOfTwo ? texels + qsizetype((iy + 1) & mv) * stride : iy == mv ? texels : r0 + stride;
            q[0] = r0[ix];
            q[1] = r0[ix1];
            q[2] = r1[ix];
            q[3] = r1[ix1];
            a = qu & 0xFFu;
            b = qv & 0xFFu;
            step();
        };
        QRgb q[4];
        std::uint32_t a, b;
#if defined(__SSE2__)
        if constexpr (White) {
            const BilinearWeights& w = Weights();
            std::int64_t i = 0;
            for (; i + 1 < n; i += 2) {
                corners(q, a, b);
                const __m128i first = BilinearSse(q[0], q[1], q[2], q[3], a, b, w);
                corners(q, a, b);
                const __m128i second = BilinearSse(q[0], q[1], q[2], q[3], a, b, w);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), PackTwo(first, second));
            }
            if (i < n) {
                corners(q, a, b);
                const __m128i last = BilinearSse(q[0], q[1], q[2], q[3], a, b, w);
                out[i] = QRgb(_mm_cvtsi128_si32(PackTwo(last, last)));
            }
            return;
        }
#endif
        for (std::int64_t i = 0; i < n; ++i) {
            corners(q, a, b);
            const QRgb t = Bilinear(q[0], q[1], q[2], q[3], a, b);
            out[i] = White ? t : Modulated(t, s);
        }
    } else {
        for (std::int64_t i = 0; i < n; ++i) {
            const QRgb t =
                texels[qsizetype(NearestTexel<PowerOfTwo>(pv, mv)) * stride + NearestTexel<PowerOfTwo>(pu, mu)] |
                0xFF000000u;
            out[i] = White ? t : Modulated(t, s);
            step();
        }
    }
}

// Fills pixels x0 .. x1 of `row` (at pixel row y) untextured, or textured
// with colours that differ.
void PlainSpan(Fill fill, QRgb* row, std::int64_t x0, std::int64_t x1, double y, const Shading& s)
{
    switch (fill) {
    case Fill::Flat:
        std::fill(row + x0, row + x1 + 1, s.flat);
        return;
    case Fill::Smooth:
        for (std::int64_t x = x0; x <= x1; ++x)
            row[x] = Pack(ColourAt(s.r, double(x), y), ColourAt(s.g, double(x), y), ColourAt(s.b, double(x), y));
        return;
    case Fill::Nearest:
    case Fill::Bilinear:
        break;
    }
    std::int64_t w1, w2;
    s.WeightsAt(x0, std::int64_t(y), w1, w2);
    std::uint64_t pu, pv;
    std::int64_t ru, rv;
    AxisAt(s.u, w1, w2, pu, ru);
    AxisAt(s.v, w1, w2, pv, rv);
    for (std::int64_t x = x0; x <= x1; ++x) {
        const QRgb t = SampleAt(s, pu, ru, pv, rv);
        AxisStep<false>(s.u, pu, ru);
        AxisStep<false>(s.v, pv, rv);
        const std::uint32_t cr = ColourAt(s.r, double(x), y), cg = ColourAt(s.g, double(x), y),
                            cb = ColourAt(s.b, double(x), y);
        row[x] = Pack(Modulate(Channel(t, 16), cr), Modulate(Channel(t, 8), cg), Modulate(Channel(t, 0), cb));
    }
}

// A sloped edge's bound on the covered pixels of each row, stepped from row
// to row without division: q = floor(P / d) with P = E(0, y) - bias, d > 0,
// r the remainder. A left edge's first pixel in is -q, a right edge's last
// pixel in is q.
struct EdgeWalk {
    std::int64_t q = 0, r = 0, d = 1;
    std::int64_t dq = 0, dr = 0;  // the step of P a row, as dq d + dr
    void Next()
    {
        q += dq;
        r += dr;
        // Without a branch: the carry depends on the slope, row by row.
        const std::int64_t carry = -std::int64_t(r >= d);
        q -= carry;
        r -= d & carry;
    }
};

// A triangle's rows in the buffer, with the walks of its sloped edges: one
// bounding the rows on the left, one on the right, and a third on either
// side (or none, holding the box's left side, when the triangle has a level
// edge). Level edges only bound the rows, so they narrow minY .. maxY.
struct Rows {
    EdgeWalk left, right, third;
    bool thirdLeft = true;
    std::int64_t minX = 0, maxX = -1, minY = 0, maxY = -1;
    uchar* bits = nullptr;
    qsizetype bpl = 0;
};

// The covered pixels lo .. hi of the next row (empty: lo > hi).
inline void NextRow(Rows& rows, std::int64_t& lo, std::int64_t& hi)
{
    const std::int64_t third = rows.third.q;
    lo = std::max({rows.minX, -rows.left.q, rows.thirdLeft ? -third : rows.minX});
    hi = std::min({rows.maxX, rows.right.q, rows.thirdLeft ? rows.maxX : third});
    rows.left.Next();
    rows.right.Next();
    rows.third.Next();
}

// span(row, lo, hi, y) for each row's covered pixels lo .. hi.
template <class SpanFunction>
void EachSpan(const Rows& walks, SpanFunction&& span)
{
    Rows rows = walks;
    for (std::int64_t y = rows.minY; y <= rows.maxY; ++y) {
        std::int64_t lo, hi;
        NextRow(rows, lo, hi);
        if (lo <= hi)
            span(reinterpret_cast<QRgb*>(rows.bits + y * rows.bpl), lo, hi, double(y));
    }
}

// A textured triangle of one colour: each span's first texel positions are
// worked out exactly, then stepped along the span. Each row's start is
// worked out before the row above is filled, so that it overlaps that fill.
template <bool PowerOfTwo, bool White, bool IsBilinear, bool Level, bool Exact>
[[gnu::noinline]] void TexturedRows(const Rows& walks, const Shading& s)
{
    Rows rows = walks;
    struct Start {
        std::int64_t lo = 0, hi = -1;
        std::uint64_t pu = 0, pv = 0;
        std::int64_t ru = 0, rv = 0;
    };
    // The positions at the rows' left bound, stepped down row by row.
    std::uint64_t anchorU, anchorV;
    std::int64_t restU, restV;
    {
        std::int64_t w1, w2;
        s.WeightsAt(rows.minX, rows.minY, w1, w2);
        AxisAt(s.u, w1, w2, anchorU, restU);
        AxisAt(s.v, w1, w2, anchorV, restV);
    }
    const auto start = [&] {
        Start r;
        NextRow(rows, r.lo, r.hi);
        if (r.lo <= r.hi) {
            AxisJump<Exact>(s.u, anchorU, restU, r.lo - rows.minX, r.pu, r.ru);
            AxisJump<Exact>(s.v, anchorV, restV, r.lo - rows.minX, r.pv, r.rv);
        }
        AxisAdd<PowerOfTwo, Exact>(s.u, s.u.dq, s.u.dr, anchorU, restU);
        AxisAdd<PowerOfTwo, Exact>(s.v, s.v.dq, s.v.dr, anchorV, restV);
        return r;
    };
    Start current = start();
    for (std::int64_t y = rows.minY; y <= rows.maxY; ++y) {
        const Start next = y < rows.maxY ? start() : Start{};
        if (current.lo <= current.hi)
            TexturedRun<PowerOfTwo, White, IsBilinear, Level, Exact>(reinterpret_cast<QRgb*>(rows.bits + y * rows.bpl) + current.lo,
                                                              current.hi - current.lo + 1, current.pu, current.ru,
                                                              current.pv, current.rv, s);
        current = next;
    }
}

template <bool PowerOfTwo, bool White, bool IsBilinear, bool Level>
void TexturedRowsBySteps(const Rows& rows, const Shading& s)
{
    // Steps that fall on whole 2^-32 texels carry no remainder.
    const bool exact = s.u.kr == 0 && s.v.kr == 0 && s.u.dr == 0 && s.v.dr == 0;
    exact ? TexturedRows<PowerOfTwo, White, IsBilinear, Level, true>(rows, s)
          : TexturedRows<PowerOfTwo, White, IsBilinear, Level, false>(rows, s);
}

template <bool IsBilinear>
void TexturedRows(const Rows& rows, const Shading& s)
{
    // Textures laid square to the buffer keep v along a row.
    const bool level = s.v.level;
    if (s.powerOfTwo && s.white)
        level ? TexturedRowsBySteps<true, true, IsBilinear, true>(rows, s)
              : TexturedRowsBySteps<true, true, IsBilinear, false>(rows, s);
    else if (s.powerOfTwo)
        TexturedRowsBySteps<true, false, IsBilinear, false>(rows, s);
    else if (s.white)
        level ? TexturedRowsBySteps<false, true, IsBilinear, true>(rows, s)
              : TexturedRowsBySteps<false, true, IsBilinear, false>(rows, s);
    else
        TexturedRowsBySteps<false, false, IsBilinear, false>(rows, s);
}

}  // namespace

namespace {

// What a triangle draws into and with, taken once a list.
struct Target {
    uchar* bits = nullptr;
    qsizetype bpl = 0;
    std::int64_t W = 0, H = 0;
    std::int64_t top = 0, bottom = 0;  // the rows drawn: top .. bottom - 1
    const QRgb* texels = nullptr;  // none: untextured
    qsizetype texelStride = 0;
    std::int64_t tw = 0, th = 0;
    bool bilinear = false;
};

Target TargetOf(QImage& buffer, const QImage* texture, int filter)
{
    Target t;
    t.bits = buffer.bits();
    t.bpl = buffer.bytesPerLine();
    t.W = buffer.width();
    t.H = buffer.height();
    t.bottom = t.H;
    if (texture) {
        t.texels = reinterpret_cast<const QRgb*>(texture->constBits());
        t.texelStride = texture->bytesPerLine() / qsizetype(sizeof(QRgb));
        t.tw = texture->width();
        t.th = texture->height();
    }
    t.bilinear = filter >= 2 && filter <= 5;
    return t;
}

void FillTriangle(const Target& target, const RenderVertex& a, const RenderVertex& b, const RenderVertex& c)
{
    Fixed p[3];
    if (!Snap(a, p[0]) || !Snap(b, p[1]) || !Snap(c, p[2]))
        return;
    const std::int64_t area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    if (area <= 0)
        return;

    const std::int64_t W = target.W, H = target.H;
    // Whole pixels from subpixels: an arithmetic shift floors.
    const auto floorPx = [](std::int64_t v) { return v >> 8; };
    const auto ceilPx = [](std::int64_t v) { return -((-v) >> 8); };
    const std::int64_t minX = std::max<std::int64_t>(0, ceilPx(std::min({p[0].x, p[1].x, p[2].x})));
    const std::int64_t maxX = std::min<std::int64_t>(W - 1, floorPx(std::max({p[0].x, p[1].x, p[2].x})));
    // Rows outside the strip are left to the others; the walks below start
    // from exact values on any row, so a strip's rows come out as drawn whole.
    const std::int64_t minY = std::max<std::int64_t>(std::max<std::int64_t>(0, target.top),
                                                     ceilPx(std::min({p[0].y, p[1].y, p[2].y})));
    const std::int64_t maxY = std::min<std::int64_t>(std::min(H, target.bottom) - 1,
                                                     floorPx(std::max({p[0].y, p[1].y, p[2].y})));
    if (minX > maxX || minY > maxY)
        return;

    // Edge i runs from vertex i to vertex i + 1: E(x, y) = dx (256 y - ay)
    // - dy (256 x - ax) in subpixels. Inside is E > 0; a top or left edge
    // also holds its points (E >= 0). Level edges first: they may narrow
    // the rows the others' walks start on.
    Rows rows;
    rows.minX = minX;
    rows.maxX = maxX;
    rows.minY = minY;
    rows.maxY = maxY;
    rows.bits = target.bits;
    rows.bpl = target.bpl;
    const auto edge = [&](int i, std::int64_t& dx, std::int64_t& dy, std::int64_t& P) {
        const Fixed& s = p[i];
        const Fixed& e = p[(i + 1) % 3];
        dx = e.x - s.x;
        dy = e.y - s.y;
        const bool topLeft = (dy == 0 && dx > 0) || dy < 0;
        P = dx * (rows.minY * kSub - s.y) + dy * s.x - (topLeft ? 0 : 1);
    };
    for (int i = 0; i < 3; ++i) {
        std::int64_t dx, dy, P;
        edge(i, dx, dy, P);
        if (dy != 0)
            continue;
        // Rows y in while P + dp (y - minY) >= 0, dp = 256 dx (never 0 here).
        const std::int64_t dp = dx * kSub;
        if (dp > 0)
            rows.minY = std::max(rows.minY, rows.minY - FloorDiv(P, dp));
        else
            rows.maxY = std::min(rows.maxY, rows.minY + FloorDiv(P, -dp));
    }
    if (rows.minY > rows.maxY)
        return;
    bool haveLeft = false, haveRight = false;
    rows.third.q = -minX;
    for (int i = 0; i < 3; ++i) {
        std::int64_t dx, dy, P;
        edge(i, dx, dy, P);
        if (dy == 0)
            continue;
        // The edges' signs of dy are never all alike: one of each, and a third.
        bool& have = dy < 0 ? haveLeft : haveRight;
        EdgeWalk& w = have ? rows.third : dy < 0 ? rows.left : rows.right;
        if (have)
            rows.thirdLeft = dy < 0;
        have = true;
        w.d = std::abs(dy) * kSub;
        w.q = FloorDiv(P, w.d);
        w.r = P - w.q * w.d;
        w.dq = FloorDiv(dx, std::abs(dy));  // dx kSub over |dy| kSub
        w.dr = (dx - w.dq * std::abs(dy)) * kSub;
    }

    // Attribute planes from the snapped positions, in pixels.
    const double x0 = double(p[0].x) / kSub, y0 = double(p[0].y) / kSub;
    const double X1 = double(p[1].x - p[0].x) / kSub, Y1 = double(p[1].y - p[0].y) / kSub;
    const double X2 = double(p[2].x - p[0].x) / kSub, Y2 = double(p[2].y - p[0].y) / kSub;
    const double inverseDet = double(kSub * kSub) / double(area);
    const auto plane = [&](double f0, double f1, double f2) {
        Plane pl;
        pl.dx = ((f1 - f0) * Y2 - (f2 - f0) * Y1) * inverseDet;
        pl.dy = ((f2 - f0) * X1 - (f1 - f0) * X2) * inverseDet;
        pl.base = f0 - pl.dx * x0 - pl.dy * y0;
        return pl;
    };

    Shading s;
    const std::uint32_t d0 = a.Diffuse, d1 = b.Diffuse, d2 = c.Diffuse;
    s.smooth = ((d0 ^ d1) | (d0 ^ d2)) & 0x00FFFFFFu;
    s.flatR = Channel(d0, 16);
    s.flatG = Channel(d0, 8);
    s.flatB = Channel(d0, 0);
    s.flat = Pack(s.flatR, s.flatG, s.flatB);
    s.white = !s.smooth && (d0 & 0x00FFFFFFu) == 0x00FFFFFFu;
    if (s.smooth) {
        const auto chan = [&](int shift) {
            return plane(Channel(d0, shift), Channel(d1, shift), Channel(d2, shift));
        };
        s.r = chan(16);
        s.g = chan(8);
        s.b = chan(0);
    }
    Fill fill = s.smooth ? Fill::Smooth : Fill::Flat;
    if (!target.texels) {
        EachSpan(rows, [&](QRgb* row, std::int64_t x0, std::int64_t x1, double y) { PlainSpan(fill, row, x0, x1, y, s); });
        return;
    }
    s.texels = target.texels;
    s.texelStride = target.texelStride;
    s.tw = target.tw;
    s.th = target.th;
    s.powerOfTwo = (s.tw & (s.tw - 1)) == 0 && (s.th & (s.th - 1)) == 0;
    const bool bilinear = target.bilinear;
    s.bilinear = bilinear;
    s.p0 = p[0];
    s.e1x = p[1].x - p[0].x;
    s.e1y = p[1].y - p[0].y;
    s.e2x = p[2].x - p[0].x;
    s.e2y = p[2].y - p[0].y;
    // Along a row the weights step by 256 e2y and -256 e1y.
    const float tu[3] = {a.TU, b.TU, c.TU}, tv[3] = {a.TV, b.TV, c.TV};
    // A row down, by -256 e2x and 256 e1x.
    s.u = MakeAxis(tu, s.tw, s.powerOfTwo, bilinear, area, kSub * s.e2y, -kSub * s.e1y, -kSub * s.e2x, kSub * s.e1x);
    s.v = MakeAxis(tv, s.th, s.powerOfTwo, bilinear, area, kSub * s.e2y, -kSub * s.e1y, -kSub * s.e2x, kSub * s.e1x);
    fill = bilinear ? Fill::Bilinear : Fill::Nearest;
    if (s.smooth)
        EachSpan(rows, [&](QRgb* row, std::int64_t x0, std::int64_t x1, double y) { PlainSpan(fill, row, x0, x1, y, s); });
    else if (bilinear)
        TexturedRows<true>(rows, s);
    else
        TexturedRows<false>(rows, s);
}

}  // namespace

void RenderDevice::DrawTriangleList(std::span<const RenderVertex> vertices, int count)
{
    const std::size_t n = std::min<std::size_t>(std::max(count, 0), vertices.size() / 3);
    if (m_buffer.isNull() || n == 0)
        return;
    if (m_batches.empty() || m_batches.back().Texture != m_texture || m_batches.back().Filter != m_filter)
        m_batches.push_back({m_texture, m_filter, m_queued.size(), 0});
    // Triangles wholly beyond the buffer's pixels are left out (a vertex that
    // is not a number is kept: the fill drops it).
    const float right = float(m_buffer.width()), bottom = float(m_buffer.height());
    for (std::size_t i = 0; i < n; ++i) {
        const RenderVertex* v = &vertices[3 * i];
        if ((v[0].X < -1 && v[1].X < -1 && v[2].X < -1) || (v[0].Y < -1 && v[1].Y < -1 && v[2].Y < -1) ||
            (v[0].X > right && v[1].X > right && v[2].X > right) ||
            (v[0].Y > bottom && v[1].Y > bottom && v[2].Y > bottom))
            continue;
        m_queued.insert(m_queued.end(), v, v + 3);
        ++m_batches.back().Count;
    }
}

void RenderDevice::Flush() const
{
    // Every change of the pixels comes here first: rows being read from
    // the buffer are read whole before.
    render::WaitLater();
    if (m_batches.empty() && !m_clear)
        return;
    const std::int64_t W = m_buffer.width(), H = m_buffer.height();
    const int strips = render::SpreadParts(H);
    // Taken here: the threads only read them and write the rows.
    uchar* const bits = m_buffer.bits();
    const qsizetype bpl = m_buffer.bytesPerLine();
    std::vector<Target> targets;
    targets.reserve(m_batches.size());
    for (const Batch& b : m_batches)
        targets.push_back(TargetOf(m_buffer, b.Texture.get(), b.Filter));
    // Each strip clears and draws every triangle over rows top .. bottom - 1.
    const auto draw = [this, &targets, bits, bpl, W, H, strips](int strip) {
        const std::int64_t top = H * strip / strips, bottom = H * (strip + 1) / strips;
        if (m_clear)
            for (std::int64_t y = top; y < bottom; ++y) {
                QRgb* row = reinterpret_cast<QRgb*>(bits + y * bpl);
                std::fill(row, row + W, *m_clear);
            }
        for (std::size_t k = 0; k < m_batches.size(); ++k) {
            Target target = targets[k];
            target.top = top;
            target.bottom = bottom;
            const RenderVertex* v = m_queued.data() + m_batches[k].First;
            for (std::size_t i = 0; i < m_batches[k].Count; ++i, v += 3)
                FillTriangle(target, v[0], v[1], v[2]);
        }
    };
    render::Spread(strips, draw);
    m_clear.reset();
    m_batches.clear();
    m_queued.clear();
}

// ---- Lines ----------------------------------------------------------------------

void RenderDevice::Line(const RenderVertex& a, const RenderVertex& b)
{
    if (m_buffer.isNull() || !Usable(a.X, a.Y) || !Usable(b.X, b.Y))
        return;
    const std::int64_t x0 = std::int64_t(std::nearbyint(double(a.X))), y0 = std::int64_t(std::nearbyint(double(a.Y)));
    const std::int64_t dx = std::int64_t(std::nearbyint(double(b.X))) - x0;
    const std::int64_t dy = std::int64_t(std::nearbyint(double(b.Y))) - y0;
    const std::int64_t n = std::max(std::abs(dx), std::abs(dy));
    if (n == 0)
        return;
    const std::int64_t W = m_buffer.width(), H = m_buffer.height();

    // The steps k that may land in the buffer: along the longer axis the
    // pixel moves by one a step, so that axis bounds them.
    std::int64_t kLo = 0, kHi = n - 1;
    const auto bound = [&](std::int64_t start, std::int64_t d, std::int64_t size) {
        if (std::abs(d) != n)
            return;
        const std::int64_t first = d > 0 ? -start : start - (size - 1);
        const std::int64_t last = d > 0 ? size - 1 - start : start;
        kLo = std::max(kLo, first);
        kHi = std::min(kHi, last);
    };
    bound(x0, dx, W);
    bound(y0, dy, H);

    const std::uint32_t colour = a.Diffuse;
    const std::uint32_t sr = Channel(colour, 16), sg = Channel(colour, 8), sb = Channel(colour, 0);
    const QRgb solid = Pack(sr, sg, sb);
    for (std::int64_t k = kLo; k <= kHi; ++k) {
        const std::int64_t x = x0 + FloorDiv(2 * k * dx + n, 2 * n);
        const std::int64_t y = y0 + FloorDiv(2 * k * dy + n, 2 * n);
        if (x < 0 || y < 0 || x >= W || y >= H)
            continue;
        QRgb& d = reinterpret_cast<QRgb*>(m_buffer.scanLine(int(y)))[x];
        if (!m_blend) {
            d = solid;
            continue;
        }
        const auto mix = [](std::uint32_t s, std::uint32_t t) { return std::min<std::uint32_t>(255, (s * s + t * t + 127) / 255); };
        d = Pack(mix(sr, Channel(d, 16)), mix(sg, Channel(d, 8)), mix(sb, Channel(d, 0)));
    }
}

// ---- Text and presenting --------------------------------------------------------

void RenderDevice::DrawText(const QString& text, const QFont& font, int left, int top, std::uint32_t argb)
{
    if (m_buffer.isNull())
        return;
    Flush();
    QFont f = font;
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    QPainter painter(&m_buffer);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(f);
    painter.setPen(QColor::fromRgb(QRgb(0xFF000000u | argb)));
    const QFontMetrics metrics(f, &m_buffer);
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    qint64 y = top;
    for (const QString& line : lines.split(QLatin1Char('\n'))) {
        if (y + metrics.height() >= 0 && y < m_buffer.height())
            painter.drawText(QPointF(left, double(y + metrics.ascent())), line);
        y += metrics.height();
    }
}

void RenderDevice::Present() const
{
    if (m_buffer.isNull() || !m_target || m_targetAlive.expired())
        return;
    Flush();
    m_target->PaintPicture(m_buffer, QRectF(0, 0, m_target->ScaleWidth(), m_target->ScaleHeight()),
                           QRectF(0, 0, m_buffer.width(), m_buffer.height()));
}
