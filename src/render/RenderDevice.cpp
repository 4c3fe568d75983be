#include "render/RenderDevice.h"

#include "platform/Surface.h"

#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <type_traits>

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

// The largest whole number not above v, for |v| < 1e15.
inline std::int64_t Floor(double v)
{
    const auto i = std::int64_t(v);
    return double(i) > v ? i - 1 : i;
}

// The whole part of v wrapped into 0 .. n-1.
inline std::int64_t Wrap(double v, std::int64_t n)
{
    if (!(std::abs(v) < 1e15)) {
        if (!std::isfinite(v))
            return 0;
        v = std::fmod(v, double(n));
    }
    std::int64_t i = Floor(v);
    if (std::uint64_t(i) >= std::uint64_t(n)) {
        i %= n;
        if (i < 0)
            i += n;
    }
    return i;
}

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

RenderDevice::~RenderDevice() = default;

QSize RenderDevice::BackBufferSize(double w, double h)
{
    const double rw = std::nearbyint(w), rh = std::nearbyint(h);
    if (!(rw >= 1 && rw <= MaxBackBufferSide && rh >= 1 && rh <= MaxBackBufferSide))
        return {};
    return QSize(int(rw), int(rh));
}

const uchar* RenderDevice::Row(int y) const
{
    if (y < 0 || y >= m_buffer.height())
        return nullptr;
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
    if (!m_buffer.isNull())
        m_buffer.fill(QRgb(0xFF000000u | argb));
}

void RenderDevice::DrawTriangleList(std::span<const RenderVertex> vertices, int count)
{
    const std::size_t n = std::min<std::size_t>(std::max(count, 0), vertices.size() / 3);
    for (std::size_t i = 0; i < n; ++i)
        Triangle(vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2]);
}

void RenderDevice::DrawLineStrip(std::span<const RenderVertex> vertices, int count)
{
    if (vertices.size() < 2)
        return;
    const std::size_t n = std::min<std::size_t>(std::max(count, 0), vertices.size() - 1);
    for (std::size_t i = 0; i < n; ++i)
        Line(vertices[i], vertices[i + 1]);
}

// ---- Triangles ------------------------------------------------------------------

namespace {

// How a triangle's pixels get their colour.
enum class Fill { Flat, Smooth, Nearest, Bilinear };

struct Shading {
    Plane r, g, b, u, v;
    QRgb flat = 0;
    std::uint32_t flatR = 255, flatG = 255, flatB = 255;
    bool smooth = false;  // the vertex colours differ
    const QImage* texture = nullptr;
    const QRgb* texels = nullptr;
    qsizetype texelStride = 0;  // QRgb a row
    std::int64_t tw = 0, th = 0;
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

inline QRgb Texel(const Shading& s, std::int64_t x, std::int64_t y)
{
    return s.texels[y * s.texelStride + x];
}

inline QRgb Sample(const Shading& s, double u, double v, bool bilinear)
{
    if (!bilinear)
        return Texel(s, Wrap(u * s.tw, s.tw), Wrap(v * s.th, s.th));
    double fx = u * s.tw - 0.5, fy = v * s.th - 0.5;
    if (!(std::abs(fx) < 1e15 && std::abs(fy) < 1e15)) {
        fx = std::isfinite(fx) ? std::fmod(fx, double(s.tw)) : 0;
        fy = std::isfinite(fy) ? std::fmod(fy, double(s.th)) : 0;
    }
    const std::int64_t x0 = Floor(fx), y0 = Floor(fy);
    const double a = fx - double(x0), b = fy - double(y0);
    const std::int64_t ix0 = Wrap(double(x0), s.tw), iy0 = Wrap(double(y0), s.th);
    const std::int64_t ix1 = ix0 + 1 == s.tw ? 0 : ix0 + 1, iy1 = iy0 + 1 == s.th ? 0 : iy0 + 1;
    return Bilinear(Texel(s, ix0, iy0), Texel(s, ix1, iy0), Texel(s, ix0, iy1), Texel(s, ix1, iy1),
                    std::uint32_t(a * 256), std::uint32_t(b * 256));
}

inline std::uint32_t ColourAt(const Plane& p, double x, double y)
{
    const double c = p.At(x, y);
    return c > 0 ? std::uint32_t(Nearest(std::min(c, 255.0))) : 0;
}

// A texture coordinate stepping along a span in texel units, wrapped into
// 0 .. n: 32 bits of fraction, the period n << 32.
struct Stepper {
    std::uint64_t at = 0, step = 0, period = 0;
    Stepper(double start, double perPixel, std::int64_t n) : period(std::uint64_t(n) << 32)
    {
        at = Fixed(start, n);
        step = Fixed(perPixel, n);
    }
    // v wrapped into [0, n), in fixed point.
    static std::uint64_t Fixed(double v, std::int64_t n)
    {
        const double dn = double(n);
        if (!(v >= 0 && v < dn)) {
            if (!(std::abs(v) < 1e15))
                v = std::isfinite(v) ? std::fmod(v, dn) : 0;
            v -= double(Floor(v / dn)) * dn;
            if (!(v >= 0 && v < dn))
                v = 0;
        }
        std::uint64_t f = std::uint64_t(v * 4294967296.0);
        return f >= std::uint64_t(n) << 32 ? 0 : f;
    }
    std::uint32_t Whole() const { return std::uint32_t(at >> 32); }
    std::uint32_t Fraction8() const { return std::uint32_t(at >> 24) & 0xFFu; }
    void Next()
    {
        at += step;
        if (at >= period)
            at -= period;
    }
};

// Fills pixels x0 .. x1 of `row` (at pixel row y).
template <Fill F>
void Span(QRgb* row, std::int64_t x0, std::int64_t x1, double y, const Shading& s)
{
    if constexpr (F == Fill::Flat) {
        std::fill(row + x0, row + x1 + 1, s.flat);
        return;
    } else if constexpr (F == Fill::Smooth) {
        for (std::int64_t x = x0; x <= x1; ++x)
            row[x] = Pack(ColourAt(s.r, double(x), y), ColourAt(s.g, double(x), y), ColourAt(s.b, double(x), y));
        return;
    } else {
        constexpr bool bilinear = F == Fill::Bilinear;
        if (s.smooth) {
            const double ur = s.u.base + s.u.dy * y, vr = s.v.base + s.v.dy * y;
            for (std::int64_t x = x0; x <= x1; ++x) {
                const QRgb t = Sample(s, ur + s.u.dx * double(x), vr + s.v.dx * double(x), bilinear);
                const std::uint32_t cr = ColourAt(s.r, double(x), y), cg = ColourAt(s.g, double(x), y),
                                    cb = ColourAt(s.b, double(x), y);
                row[x] = Pack(Modulate(Channel(t, 16), cr), Modulate(Channel(t, 8), cg), Modulate(Channel(t, 0), cb));
            }
            return;
        }
        // One colour: the texel coordinates step along the span.
        const double half = bilinear ? 0.5 : 0.0;
        const double tw = double(s.tw), th = double(s.th);
        Stepper u(s.u.At(double(x0), y) * tw - half, s.u.dx * tw, s.tw);
        Stepper v(s.v.At(double(x0), y) * th - half, s.v.dx * th, s.th);
        const std::uint32_t tw1 = std::uint32_t(s.tw - 1), th1 = std::uint32_t(s.th - 1);
        const auto run = [&](auto white) {
            for (std::int64_t x = x0; x <= x1; ++x, u.Next(), v.Next()) {
                const std::uint32_t ix = u.Whole(), iy = v.Whole();
                QRgb t;
                if constexpr (bilinear) {
                    const std::uint32_t ix1 = ix == tw1 ? 0 : ix + 1, iy1 = iy == th1 ? 0 : iy + 1;
                    const QRgb* r0 = s.texels + qsizetype(iy) * s.texelStride;
                    const QRgb* r1 = s.texels + qsizetype(iy1) * s.texelStride;
                    t = Bilinear(r0[ix], r0[ix1], r1[ix], r1[ix1], u.Fraction8(), v.Fraction8());
                } else {
                    t = s.texels[qsizetype(iy) * s.texelStride + ix] | 0xFF000000u;
                }
                if constexpr (decltype(white)::value)
                    row[x] = t;
                else
                    row[x] = Pack(Modulate(Channel(t, 16), s.flatR), Modulate(Channel(t, 8), s.flatG),
                                  Modulate(Channel(t, 0), s.flatB));
            }
        };
        if (s.flatR == 255 && s.flatG == 255 && s.flatB == 255)
            run(std::true_type{});
        else
            run(std::false_type{});
    }
}

}  // namespace

void RenderDevice::Triangle(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c)
{
    if (m_buffer.isNull())
        return;
    Fixed p[3];
    if (!Snap(a, p[0]) || !Snap(b, p[1]) || !Snap(c, p[2]))
        return;
    const std::int64_t area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    if (area <= 0)
        return;

    const std::int64_t W = m_buffer.width(), H = m_buffer.height();
    // Whole pixels from subpixels: an arithmetic shift floors.
    const auto floorPx = [](std::int64_t v) { return v >> 8; };
    const auto ceilPx = [](std::int64_t v) { return -((-v) >> 8); };
    const std::int64_t minX = std::max<std::int64_t>(0, ceilPx(std::min({p[0].x, p[1].x, p[2].x})));
    const std::int64_t maxX = std::min<std::int64_t>(W - 1, floorPx(std::max({p[0].x, p[1].x, p[2].x})));
    const std::int64_t minY = std::max<std::int64_t>(0, ceilPx(std::min({p[0].y, p[1].y, p[2].y})));
    const std::int64_t maxY = std::min<std::int64_t>(H - 1, floorPx(std::max({p[0].y, p[1].y, p[2].y})));
    if (minX > maxX || minY > maxY)
        return;

    // Edge i runs from vertex i to vertex i + 1; inside is E > 0, and a top
    // or left edge also holds its points (E >= 0).
    struct Edge {
        std::int64_t ax, ay, dx, dy, bias;
    } edges[3];
    for (int i = 0; i < 3; ++i) {
        const Fixed& s = p[i];
        const Fixed& e = p[(i + 1) % 3];
        Edge& ed = edges[i];
        ed.ax = s.x;
        ed.ay = s.y;
        ed.dx = e.x - s.x;
        ed.dy = e.y - s.y;
        const bool topLeft = (ed.dy == 0 && ed.dx > 0) || ed.dy < 0;
        ed.bias = topLeft ? 0 : 1;
    }

    // Attribute planes from the snapped positions, in pixels.
    const RenderVertex* v[3] = {&a, &b, &c};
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
    if (s.smooth) {
        const auto chan = [&](int shift) {
            return plane(Channel(d0, shift), Channel(d1, shift), Channel(d2, shift));
        };
        s.r = chan(16);
        s.g = chan(8);
        s.b = chan(0);
    }
    Fill fill = s.smooth ? Fill::Smooth : Fill::Flat;
    if (m_texture) {
        s.texture = m_texture.get();
        s.texels = reinterpret_cast<const QRgb*>(m_texture->constBits());
        s.texelStride = m_texture->bytesPerLine() / qsizetype(sizeof(QRgb));
        s.tw = m_texture->width();
        s.th = m_texture->height();
        s.u = plane(v[0]->TU, v[1]->TU, v[2]->TU);
        s.v = plane(v[0]->TV, v[1]->TV, v[2]->TV);
        fill = m_filter >= 2 && m_filter <= 5 ? Fill::Bilinear : Fill::Nearest;
    }

    // Per edge: E(x) = cRow + k x along a row, x in pixels; the bound of
    // the pixels with E >= bias estimated in floating point, then made exact.
    double inverse[3];
    for (int i = 0; i < 3; ++i)
        inverse[i] = edges[i].dy != 0 ? 1.0 / double(-edges[i].dy * kSub) : 0;
    uchar* bits = m_buffer.bits();
    const qsizetype bpl = m_buffer.bytesPerLine();
    for (std::int64_t y = minY; y <= maxY; ++y) {
        const std::int64_t py = y * kSub;
        std::int64_t lo = minX, hi = maxX;
        for (int i = 0; i < 3 && lo <= hi; ++i) {
            const Edge& e = edges[i];
            const std::int64_t cRow = e.dx * (py - e.ay) + e.dy * e.ax;
            const std::int64_t k = -e.dy * kSub;
            const auto inside = [&](std::int64_t x) { return cRow + k * x >= e.bias; };
            if (k == 0) {
                if (cRow < e.bias)
                    hi = lo - 1;
                continue;
            }
            const double guess = double(e.bias - cRow) * inverse[i];
            std::int64_t x = guess < double(minX - 1) ? minX - 1 : guess > double(maxX + 1) ? maxX + 1
                                                                                             : -Floor(-guess);
            if (k > 0) {
                // The first x inside.
                while (x <= maxX && !inside(x))
                    ++x;
                while (x > minX && inside(x - 1))
                    --x;
                lo = std::max(lo, x);
            } else {
                // The last x inside.
                while (x >= minX && !inside(x))
                    --x;
                while (x < maxX && inside(x + 1))
                    ++x;
                hi = std::min(hi, x);
            }
        }
        if (lo > hi)
            continue;
        QRgb* row = reinterpret_cast<QRgb*>(bits + y * bpl);
        const double fy = double(y);
        switch (fill) {
        case Fill::Flat: Span<Fill::Flat>(row, lo, hi, fy, s); break;
        case Fill::Smooth: Span<Fill::Smooth>(row, lo, hi, fy, s); break;
        case Fill::Nearest: Span<Fill::Nearest>(row, lo, hi, fy, s); break;
        case Fill::Bilinear: Span<Fill::Bilinear>(row, lo, hi, fy, s); break;
        }
    }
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
    m_target->PaintPicture(m_buffer, QRectF(0, 0, m_target->ScaleWidth(), m_target->ScaleHeight()),
                           QRectF(0, 0, m_buffer.width(), m_buffer.height()));
}
