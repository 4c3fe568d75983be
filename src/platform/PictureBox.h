// A drawing surface with the state that drawers leave for each other.
//
// The picture has a logical size (the widget's size, e.g. the zoomed canvas)
// but its back store covers only the part that is visible inside the parent
// widget, so a canvas of 16383 pixels a side costs no more memory than the
// window shows. Coordinates passed to the drawing calls are picture pixels.
//
// Pixel rules (those of the classic device-context calls the drawers were
// written for): no antialiasing; a coordinate becomes a whole pixel by
// rounding halves to even; a line leaves out its end pixel, in whichever
// direction it runs; a rectangle outline leaves out its right and bottom
// edge lines; text is placed by the top-left corner of its cell. One-pixel
// solid lines and outlines are rasterised here directly, since they are the
// bulk of every redraw; wider or styled lines, circles and text go through
// QPainter.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class QPainter;

namespace platform {

enum class DrawMode { Copy, Invert, Xor };
enum class LineStyle { Solid, Dash, Dot, DashDot };

// A coordinate with no pixel: not finite, or beyond 32 bits. Nothing that
// needs it is drawn.
constexpr std::int64_t kNoPixel = std::numeric_limits<std::int64_t>::min();

// The whole pixel of a picture coordinate: the nearest whole number, halves
// to even; kNoPixel when there is none.
inline std::int64_t ToPixel(double v)
{
    if (!(v > -2147483649.0 && v < 2147483648.0))  // NaN fails too
        return kNoPixel;
#if defined(__SSE2__)
    // The conversion rounds in the current mode: to nearest, halves to even.
    const std::int64_t r = _mm_cvtsd_si64(_mm_set_sd(v));
#else
    const auto r = std::int64_t(std::nearbyint(v));
#endif
    return r < -2147483648LL || r > 2147483647LL ? kNoPixel : r;
}

// v in single precision, as the drawers hand positions over. Narrowed
// through a volatile: GCC 12 may otherwise keep two such values that are
// stored side by side in double precision.
inline double Single(double v)
{
    volatile float f = float(v);
    return f;
}

// A point in whole picture pixels.
struct PixelPoint {
    std::int64_t x = kNoPixel;
    std::int64_t y = kNoPixel;
    // The pixel of (x, y) handed over in single precision, as ToPixel gives
    // it for each coordinate.
    static PixelPoint OfSingle(double x, double y)
    {
#if defined(__SSE2__)
        // Both at once. A coordinate whose pixel does not fit 32 bits comes
        // out as INT32_MIN, which is also a pixel: that case goes the long way.
        const __m128i r = _mm_cvtps_epi32(_mm_cvtpd_ps(_mm_set_pd(y, x)));
        if (!AnyInt32Min(r))
            return {_mm_cvtsi128_si32(r), _mm_cvtsi128_si32(_mm_srli_si128(r, 4))};
#endif
        return {ToPixel(Single(x)), ToPixel(Single(y))};
    }
    bool Valid() const { return x != kNoPixel && y != kNoPixel; }
    bool operator==(const PixelPoint&) const = default;

private:
#if defined(__SSE2__)
    // Whether either of the two low lanes is INT32_MIN.
    static bool AnyInt32Min(__m128i r)
    {
        return (_mm_movemask_epi8(_mm_cmpeq_epi32(r, _mm_set1_epi32(INT32_MIN))) & 0xFF) != 0;
    }
#endif
};

// ---- Pixel rasterisation shared by the drawing calls and runs ----------------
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

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The object (usually the document window) that owns this picture.
    QObject* Owner() const { return m_owner; }
    void SetOwner(QObject* owner) { m_owner = owner; }

    // Drawing state, as left by the last drawer.
    std::int32_t ForeColor = 0;
    std::int32_t BackColor = 0xFFFFFF;
    int DrawWidth = 1;
    LineStyle DrawStyle = LineStyle::Solid;
    DrawMode Mode = DrawMode::Copy;
    QString FontName = QStringLiteral("Arial");
    double FontSize = 8;
    bool FontBold = false;
    double CurrentX = 0;
    double CurrentY = 0;

    double ScaleWidth() const { return width(); }
    double ScaleHeight() const { return height(); }

    // The part of the picture that the back store holds, in picture pixels.
    QRect VisibleRect() const;
    // Recomputes the visible part; called when the picture moves or resizes.
    void UpdateStore();

    void Cls();
    // A line in the foreground colour, or in `colour`, with the current
    // width, style and mode; the end pixel is left out. CurrentX/Y := (x2, y2).
    void Line(double x1, double y1, double x2, double y2);
    void Line(double x1, double y1, double x2, double y2, std::int32_t colour);
    // A solid line of its own colour and width, drawn in copy mode; the
    // drawing state, CurrentX and CurrentY are left alone.
    void PenLine(double x1, double y1, double x2, double y2, std::int32_t colour, int width);
    // The outline of the rectangle (l, t)-(r, b) in the current pen, inside
    // not filled; right and bottom edge lines left out (columns l..r-1, rows
    // t..b-1 for a 1-pixel pen).
    void RectangleOutline(double l, double t, double r, double b);
    // A dotted outline of (l, t)-(r, b) that inverts the pixels under it, so
    // that drawing it twice restores the picture. A rectangle of zero height
    // or width gives a dotted line.
    void FocusRect(double l, double t, double r, double b);
    void Rect(double x1, double y1, double x2, double y2, bool filled);
    void Circle(double cx, double cy, double r);
    void PSet(double x, double y);
    std::int32_t Point(double x, double y) const;  // -1 outside the store
    // Prints at CurrentX/CurrentY (top-left of the text cell), then moves to
    // the start of the next line: CurrentX := 0, CurrentY += line height.
    void Print(const QString& text);
    // Paints the `source` part of `picture` stretched over `dest` (picture
    // pixels); only what falls into the back store is drawn.
    void PaintPicture(const QImage& picture, const QRectF& dest, const QRectF& source);
    // Text measured in the current font: the widest of its lines ('\n'
    // separated) and the height of all of them.
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;
    QFont CurrentFont() const;

    // The back store. A copy taken of it stays as it is: the next drawing
    // call detaches.
    const QImage& Store() const;

    // Long runs of one-pixel solid lines and rectangle outlines, drawn
    // straight into the store in the picture's Mode as it was when the run
    // opened: the same pixels as Line and RectangleOutline give with such a
    // pen, without the per-call set-up. Nothing may move or resize the
    // picture while a run is open; other drawing calls may come between.
    class Run {
    public:
        explicit Run(PictureBox& picture) : Run(picture, picture.Mode) {}
        Run(PictureBox& picture, DrawMode mode);
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

        // Whether the box [x1, x2] x [y1, y2] of picture pixels reaches into
        // the store.
        bool Touches(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) const
        {
            return m_bits && x2 >= m_ox && x1 < m_ox + m_w && y2 >= m_oy && y1 < m_oy + m_h;
        }
        // Whether the box lies wholly inside the store.
        bool Holds(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) const
        {
            return m_bits && x1 >= m_ox && x2 < m_ox + m_w && y1 >= m_oy && y2 < m_oy + m_h;
        }
        // The line from a towards b, end pixel left out.
        inline void Line(const PixelPoint& a, const PixelPoint& b, std::int32_t colour);
        // The same for two points that the store Holds, with fewer checks.
        inline void LineInside(const PixelPoint& a, const PixelPoint& b, std::int32_t colour);
        // For each x of `columns`, the line from (x, y1) towards (x, y2):
        // the same pixels, written row by row, so that many such lines cost
        // about one pass over the rows they cross.
        void Columns(const std::vector<std::int64_t>& columns, std::int64_t y1, std::int64_t y2,
                     std::int32_t colour);
        // The outline of (x - k, y - k)-(x + k, y + k), right and bottom edge
        // lines left out, as RectangleOutline draws it: the squares of point
        // handles.
        inline void Square(double x, double y, double k, std::int32_t colour);

    private:
        friend class PictureBox;
        inline void Outline(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                            std::int32_t colour);
        template <class F>
        void WithMode(std::int32_t colour, F&& f);

        // The pixel of `colour`, kept from the call before.
        QRgb Rgb(std::int32_t colour)
        {
            if (colour != m_colour) {
                m_colour = colour;
                m_rgb = raster::PixelOf(colour);
            }
            return m_rgb;
        }
        // The store's pixels in copy mode, for `colour`.
        raster::Pixels<DrawMode::Copy> CopyPixels(std::int32_t colour)
        {
            return {m_bits, m_bpl, m_w, m_h, Rgb(colour), m_shortSteps};
        }
        // LineInside past the short lines of copy mode: the line (dx, dy) from
        // pixel `at` of the store.
        void LineFrom(std::int64_t at, std::int64_t dx, std::int64_t dy, std::int32_t colour);
        // Square past the handles wholly inside the store in copy mode.
        void AnySquare(double x, double y, double k, std::int32_t colour);

        PictureBox& m_picture;
        uchar* m_bits = nullptr;
        qsizetype m_bpl = 0;
        std::int64_t m_ox = 0, m_oy = 0, m_w = 0, m_h = 0;
        std::int64_t m_stride = 0;  // pixels a row
        std::int64_t m_origin = 0;  // m_oy * m_stride + m_ox
        DrawMode m_mode = DrawMode::Copy;
        const std::int32_t* m_shortSteps = nullptr;
        std::int32_t m_colour = 0;
        QRgb m_rgb = 0xFF000000u;
#if defined(__SSE2__)
        // The first and last top-left corners (x, y) of a point handle that
        // lies wholly inside the store; none without a store.
        __m128i m_handleFirst = _mm_set1_epi32(1);
        __m128i m_handleLast = _mm_set1_epi32(0);
#endif
    };

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void moveEvent(QMoveEvent*) override;

private:
    struct Pen {
        std::int32_t colour;
        int width;
        LineStyle style;
        DrawMode mode;
    };
    Pen CurrentPen() const { return {ForeColor, DrawWidth, DrawStyle, Mode}; }
    // True when the store exists (after bringing it up to date).
    bool Ready();
    void Touched();
    void Begin(QPainter& p, const Pen& pen) const;
    void StrokeLine(double x1, double y1, double x2, double y2, const Pen& pen);
    void Outline(double l, double t, double r, double b, const Pen& pen);
    const QFontMetricsF& Metrics() const;
    // The metrics to measure text with, and the factor to scale them by.
    const QFontMetricsF& MeasuringMetrics(double& scale) const;

    QPointer<QObject> m_owner;
    QImage m_store;
    QRect m_visible;
    // Direct pixel access to the store, and what it was sized for.
    uchar* m_bits = nullptr;
    qsizetype m_bpl = 0;
    // Pixel offsets of short lines in the store (raster::ShortLineSteps).
    std::vector<std::int32_t> m_shortSteps;
    QRect m_geometry;
    QSize m_parentSize;
    mutable bool m_handedOut = false;
    bool m_updateQueued = false;
    // The font of the last FontName/FontSize/FontBold, and its metrics.
    mutable QString m_fontName;
    mutable double m_fontSize = -1;
    mutable bool m_fontBold = false;
    mutable QFont m_font;
    mutable std::optional<QFontMetricsF> m_metrics;
    mutable std::optional<std::pair<QFont, QFontMetricsF>> m_largeMetrics;
};

template <class F>
void PictureBox::Run::WithMode(std::int32_t colour, F&& f)
{
    const QRgb rgb = raster::PixelOf(colour);
    switch (m_mode) {
    case DrawMode::Copy: f(raster::Pixels<DrawMode::Copy>{m_bits, m_bpl, m_w, m_h, rgb}); break;
    case DrawMode::Invert: f(raster::Pixels<DrawMode::Invert>{m_bits, m_bpl, m_w, m_h, rgb}); break;
    case DrawMode::Xor: f(raster::Pixels<DrawMode::Xor>{m_bits, m_bpl, m_w, m_h, rgb}); break;
    }
}

inline void PictureBox::Run::Line(const PixelPoint& a, const PixelPoint& b, std::int32_t colour)
{
    if (!a.Valid() || !b.Valid() || !m_bits)
        return;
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

inline void PictureBox::Run::LineInside(const PixelPoint& a, const PixelPoint& b,
                                        std::int32_t colour)
{
    const std::int64_t dx = b.x - a.x, dy = b.y - a.y;
    if ((dx | dy) == 0)
        return;
    const std::int64_t at = a.y * m_stride + a.x - m_origin;
    if (m_mode == DrawMode::Copy
        && raster::ShortLine(reinterpret_cast<QRgb*>(m_bits) + at, m_shortSteps, dx, dy, Rgb(colour)))
        return;
    LineFrom(at, dx, dy, colour);
}

inline void PictureBox::Run::Outline(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                     std::int64_t y2, std::int32_t colour)
{
    if (x1 == x2 || y1 == y2 || !m_bits)
        return;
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

inline void PictureBox::Run::Square(double x, double y, double k, std::int32_t colour)
{
#if defined(__SSE2__)
    if (m_mode == DrawMode::Copy) {
        // A point handle, ten pixels a side, whose top-left corner lies
        // between m_handleFirst and m_handleLast: wholly inside the store.
        // Its corners are converted at once (a corner without a pixel comes
        // out as INT32_MIN and fails the test, see PixelPoint::OfSingle).
        const __m128d centre = _mm_set_pd(y, x), half = _mm_set1_pd(k);
        const __m128i lt = _mm_cvtpd_epi32(_mm_sub_pd(centre, half));
        const __m128i rb = _mm_cvtpd_epi32(_mm_add_pd(centre, half));
        const __m128i handle = _mm_andnot_si128(
            _mm_or_si128(_mm_cmpgt_epi32(m_handleFirst, lt), _mm_cmpgt_epi32(lt, m_handleLast)),
            _mm_cmpeq_epi32(_mm_sub_epi32(rb, lt), _mm_set1_epi32(10)));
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
