// A drawing surface: a back store with the drawing state that drawers leave
// for each other, over a widget's visible part or an image.
//
// The picture has a logical size (e.g. the zoomed canvas) and lies in a
// viewport that shows part of it; the back store covers only that part, so a
// canvas of 16383 pixels a side costs no more memory than the window shows.
// Coordinates passed to the drawing calls are picture pixels.
//
// Pixel rules (those of the classic device-context calls the drawers were
// written for): no antialiasing; a coordinate becomes a whole pixel by
// rounding halves to even; a line leaves out its end pixel, in whichever
// direction it runs; a rectangle outline leaves out its right and bottom
// edge lines; text is placed by the top-left corner of its cell. One-pixel
// solid lines and outlines are rasterised directly (Raster.h), since they
// are the bulk of every redraw; wider or styled lines, circles and text go
// through QPainter.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRect>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <utility>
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

// A line between whole picture pixels, as a line pen draws it.
struct PixelLine {
    std::int32_t x1, y1, x2, y2;
};
// A line between picture points handed over in single precision, as Line
// draws it.
struct PictureLine {
    float x1, y1, x2, y2;
};

namespace raster {
template <DrawMode M>
struct Pixels;
}

class Surface {
public:
    Surface() = default;
    virtual ~Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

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
    // Whether the picture keeps what is drawn on it to show it again (the
    // navigator's thumbnail): the canvas drawers then draw edges with the
    // picture's own pen (Lines) rather than with a line pen (PenLines).
    bool AutoRedraw = false;

    // The picture's size in pixels.
    double ScaleWidth() const { return Where().size.width(); }
    double ScaleHeight() const { return Where().size.height(); }
    // Where the picture's top-left corner lies in the viewport that shows
    // it: 0 or negative when scrolled; (0, 0) for a picture shown whole.
    QPoint Position() const { return Where().position; }

    // The part of the picture that the viewport shows and the back store
    // holds, in picture pixels.
    QRect VisibleRect() const;
    // Brings the back store up to the visible part; drawing calls do so
    // when the picture moved or resized.
    void UpdateStore();

    void Cls();
    // A line in the foreground colour, or in `colour`, with the current
    // width, style and mode; the end pixel is left out. CurrentX/Y := (x2, y2).
    void Line(double x1, double y1, double x2, double y2);
    void Line(double x1, double y1, double x2, double y2, std::int32_t colour);
    // A solid line of its own colour and width, drawn in copy mode; the
    // drawing state, CurrentX and CurrentY are left alone.
    void PenLine(double x1, double y1, double x2, double y2, std::int32_t colour, int width);
    // Batches of lines, in order, for drawers with many of them: the same
    // pixels as one call per line, without the per-call set-up. PenLines
    // draws as PenLine does; Lines as Line does, in the current pen, and
    // leaves CurrentX/Y at the last line's end. A line with an end that has
    // no pixel is left out.
    virtual void PenLines(std::span<const PixelLine> lines, std::int32_t colour, int width);
    virtual void Lines(std::span<const PictureLine> lines);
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
    virtual void Print(const QString& text);
    // Paints the `source` part of `picture` stretched over `dest` (picture
    // pixels); only what falls into the back store is drawn.
    void PaintPicture(const QImage& picture, const QRectF& dest, const QRectF& source);
    // Text measured in the current font: the widest of its lines ('\n'
    // separated) and the height of all of them.
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;
    QFont CurrentFont() const;
    // Shows what was drawn at once: a picture on screen repaints now.
    void Flush() { Show(); }
    // Expires when the surface is destroyed, for holders that may outlive it.
    std::weak_ptr<const void> Alive() const { return m_alive; }

    // The back store. A copy taken of it stays as it is: the next drawing
    // call detaches.
    const QImage& Store() const;

    // Long runs of one-pixel solid lines and rectangle outlines, drawn
    // straight into the store in the picture's Mode as it was when the run
    // opened: the same pixels as Line and RectangleOutline give with such a
    // pen, without the per-call set-up. Nothing may move or resize the
    // picture while a run is open; other drawing calls may come between.
    // The inline members are in SurfaceRun.h.
    class Run {
    public:
        explicit Run(Surface& picture) : Run(picture, picture.Mode) {}
        Run(Surface& picture, DrawMode mode);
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
        friend class Surface;
        inline void Outline(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                            std::int32_t colour);
        template <class F>
        void WithMode(std::int32_t colour, F&& f);

        // The pixel of `colour`, kept from the call before.
        inline QRgb Rgb(std::int32_t colour);
        // The store's pixels in copy mode, for `colour`.
        inline raster::Pixels<DrawMode::Copy> CopyPixels(std::int32_t colour);
        // LineInside past the short lines of copy mode: the line (dx, dy) from
        // pixel `at` of the store.
        void LineFrom(std::int64_t at, std::int64_t dx, std::int64_t dy, std::int32_t colour);
        // Square past the handles wholly inside the store in copy mode.
        void AnySquare(double x, double y, double k, std::int32_t colour);

        Surface& m_picture;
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
    // Where the picture lies: its size, its top-left corner in the viewport
    // and the viewport's size, all in pixels.
    struct Placement {
        QSize size;
        QPoint position;
        QSize viewport;
        bool operator==(const Placement&) const = default;
    };
    virtual Placement Where() const = 0;
    // Pixels per inch across and down, for the store and for text.
    virtual QSize Dpi() const = 0;
    // Something was drawn.
    virtual void Changed() {}
    // Shows what was drawn at once.
    virtual void Show() {}

    // The store as it is, for a subclass that shows or copies it; not handed
    // out, so drawing goes on in place.
    const QImage& StoreImage() const { return m_store; }
    // Replaces the store's pixels with `image` (of the visible part's size).
    void SetStoreImage(const QImage& image);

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
    void Touched() { Changed(); }
    void Begin(QPainter& p, const Pen& pen) const;
    void StrokeLine(double x1, double y1, double x2, double y2, const Pen& pen);
    void StrokeLines(std::span<const PixelLine> lines, const Pen& pen);
    void Outline(double l, double t, double r, double b, const Pen& pen);
    const QFontMetricsF& Metrics() const;
    // The metrics to measure text with, and the factor to scale them by.
    const QFontMetricsF& MeasuringMetrics(double& scale) const;
    // A paint device of the surface's resolution to measure text against.
    const QImage& MeasuringDevice() const;

    QImage m_store;
    QRect m_visible;
    // Direct pixel access to the store, and the placement it was made for.
    uchar* m_bits = nullptr;
    qsizetype m_bpl = 0;
    // Pixel offsets of short lines in the store (raster::ShortLineSteps).
    std::vector<std::int32_t> m_shortSteps;
    // The pixels of the last batch of Lines.
    std::vector<PixelLine> m_pixelLines;
    std::optional<Placement> m_placement;
    mutable bool m_handedOut = false;
    // The font of the last FontName/FontSize/FontBold, and its metrics.
    mutable QString m_fontName;
    mutable double m_fontSize = -1;
    mutable bool m_fontBold = false;
    mutable QFont m_font;
    mutable std::optional<QFontMetricsF> m_metrics;
    mutable std::optional<std::pair<QFont, QFontMetricsF>> m_largeMetrics;
    mutable QImage m_measuring;
    std::shared_ptr<const void> m_alive = std::make_shared<const int>(0);
};

// A picture in memory, shown whole: the store is the image.
class ImageSurface : public Surface {
public:
    // A blank picture of `size` in BackColor, at the default resolution of
    // images.
    explicit ImageSurface(const QSize& size);
    // A picture that starts as `image` (as 32-bit RGB), at its resolution.
    explicit ImageSurface(const QImage& image);

    // What the picture holds.
    QImage Image() const { return Store(); }

protected:
    Placement Where() const override { return {m_size, QPoint(), m_size}; }
    QSize Dpi() const override { return m_dpi; }

private:
    QSize m_size;
    QSize m_dpi;
};

}  // namespace platform
