#include "PictureBox.h"

#include "Colour.h"
#include "Numeric.h"

#include <QPainter>
#include <QPaintEvent>
#include <algorithm>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif


namespace platform {
namespace {

// A pixel coordinate: the half-to-even whole number, or nothing when the
// value is not finite or beyond 32 bits.
inline std::optional<std::int64_t> Px(double v)
{
    if (!(v > -2147483649.0 && v < 2147483648.0))  // NaN fails too
        return std::nullopt;
#if defined(__SSE2__)
    // The conversion rounds in the current mode: to nearest, halves to even.
    const std::int64_t r = _mm_cvtsd_si64(_mm_set_sd(v));
#else
    const auto r = std::int64_t(RoundHalfEven(v));
#endif
    if (r < -2147483648LL || r > 2147483647LL)
        return std::nullopt;
    return r;
}

// A rectangle in whole pixels, corners sorted.
struct PxRect {
    std::int64_t x1, y1, x2, y2;
};
std::optional<PxRect> Normalised(double l, double t, double r, double b)
{
    const auto pl = Px(l), pt = Px(t), pr = Px(r), pb = Px(b);
    if (!pl || !pt || !pr || !pb)
        return std::nullopt;
    return PxRect{std::min(*pl, *pr), std::min(*pt, *pb), std::max(*pl, *pr), std::max(*pt, *pb)};
}

// A 0x00BBGGRR colour as an opaque RGB32 pixel.
inline QRgb PixelOf(std::int32_t c)
{
    return 0xFF000000u | (QRgb(c & 0xFF) << 16) | (QRgb(c & 0xFF00)) | (QRgb(c >> 16) & 0xFF);
}

// Direct access to the pixels of an RGB32 store, in one drawing mode.
template <DrawMode M>
class Pixels {
public:
    Pixels(uchar* bits, qsizetype bpl, const QSize& size, std::int32_t colour)
        : m_bits(bits), m_bpl(bpl), m_w(size.width()), m_h(size.height()), m_rgb(PixelOf(colour))
    {
    }
    std::int64_t W() const { return m_w; }
    std::int64_t H() const { return m_h; }
    // Sets one pixel that lies inside the store.
    void Put(std::int64_t x, std::int64_t y)
    {
        QRgb& p = reinterpret_cast<QRgb*>(m_bits + y * m_bpl)[x];
        if constexpr (M == DrawMode::Copy)
            p = m_rgb;
        else if constexpr (M == DrawMode::Invert)
            p ^= 0x00FFFFFF;
        else
            p ^= (m_rgb & 0x00FFFFFF);
    }
    // Row y from x1 to x2, both included, clipped.
    void Span(std::int64_t y, std::int64_t x1, std::int64_t x2)
    {
        if (y < 0 || y >= m_h)
            return;
        x1 = std::max<std::int64_t>(x1, 0);
        x2 = std::min<std::int64_t>(x2, m_w - 1);
        if (M == DrawMode::Copy && x1 <= x2) {
            QRgb* row = reinterpret_cast<QRgb*>(m_bits + y * m_bpl);
            std::fill(row + x1, row + x2 + 1, m_rgb);
            return;
        }
        for (std::int64_t x = x1; x <= x2; ++x)
            Put(x, y);
    }
    // Column x from y1 to y2, both included, clipped.
    void Column(std::int64_t x, std::int64_t y1, std::int64_t y2)
    {
        if (x < 0 || x >= m_w)
            return;
        y1 = std::max<std::int64_t>(y1, 0);
        y2 = std::min<std::int64_t>(y2, m_h - 1);
        for (std::int64_t y = y1; y <= y2; ++y)
            Put(x, y);
    }

private:
    uchar* m_bits;
    qsizetype m_bpl;
    std::int64_t m_w;
    std::int64_t m_h;
    QRgb m_rgb;
};

// Calls f with the pixels of the store in the given mode.
template <class F>
void WithPixels(uchar* bits, qsizetype bpl, const QSize& size, DrawMode mode, std::int32_t colour,
                F&& f)
{
    switch (mode) {
    case DrawMode::Copy: {
        Pixels<DrawMode::Copy> px(bits, bpl, size, colour);
        f(px);
        break;
    }
    case DrawMode::Invert: {
        Pixels<DrawMode::Invert> px(bits, bpl, size, colour);
        f(px);
        break;
    }
    case DrawMode::Xor: {
        Pixels<DrawMode::Xor> px(bits, bpl, size, colour);
        f(px);
        break;
    }
    }
}

// The pixels of the line from (x1, y1) towards (x2, y2), end pixel left out,
// in store coordinates: along the major axis one pixel per step, the minor
// offset rounded. Only the steps that can fall inside the store are walked,
// so a line costs at most the store's size whatever its length.
template <class P>
void RasterLine(P& px, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
    const std::int64_t w = px.W(), h = px.H();
    if (std::max(x1, x2) < 0 || std::min(x1, x2) >= w || std::max(y1, y2) < 0
        || std::min(y1, y2) >= h)
        return;
    const std::int64_t dx = x2 - x1, dy = y2 - y1;
    const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    if (adx == 0 && ady == 0)
        return;
    const bool xMajor = adx >= ady;
    const std::int64_t a1 = xMajor ? x1 : y1, b1 = xMajor ? y1 : x1;
    const std::int64_t sa = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t sb = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t la = xMajor ? adx : ady, lb = xMajor ? ady : adx;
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
    // Minor offset at step i: floor((2 i lb + la) / (2 la)).
    const std::int64_t twoLa = 2 * la, twoLb = 2 * lb;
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

bool Simple(int width, LineStyle style) { return width <= 1 && style == LineStyle::Solid; }

}  // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect PictureBox::VisibleRect() const
{
    QRect r = rect();
    if (QWidget* p = parentWidget())
        r &= QRect(mapFromParent(QPoint(0, 0)), p->size());
    return r.isValid() ? r : QRect();
}

void PictureBox::UpdateStore()
{
    m_geometry = geometry();
    m_parentSize = parentWidget() ? parentWidget()->size() : QSize();
    const QRect vis = VisibleRect();
    if (vis == m_visible && !m_store.isNull())
        return;
    m_visible = vis;
    m_bits = nullptr;
    m_bpl = 0;
    if (vis.isEmpty()) {
        m_store = QImage();
        return;
    }
    m_store = QImage(vis.size(), QImage::Format_RGB32);
    // Text drawn into the store measures as on the widget.
    m_store.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    m_store.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    m_store.fill(ToQColor(BackColor));
    m_bits = m_store.bits();
    m_bpl = m_store.bytesPerLine();
}

bool PictureBox::Ready()
{
    // The common case, checked without calls: nothing moved or resized.
    const QWidget* p = parentWidget();
    if (!m_bits || geometry() != m_geometry || (p ? p->size() : QSize()) != m_parentSize)
        UpdateStore();
    if (m_handedOut && m_bits) {
        m_handedOut = false;
        m_bits = m_store.bits();  // detaches from a copy taken of the store
    }
    return m_bits != nullptr;
}

const QImage& PictureBox::Store() const
{
    m_handedOut = true;
    return m_store;
}

void PictureBox::Touched()
{
    if (!m_updateQueued) {
        m_updateQueued = true;
        update();
    }
}

void PictureBox::Begin(QPainter& p, const Pen& pen) const
{
    p.translate(-m_visible.topLeft());
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    QPen qpen(ToQColor(pen.colour));
    qpen.setCosmetic(true);
    qpen.setWidth(pen.width < 1 ? 1 : pen.width);
    qpen.setCapStyle(Qt::FlatCap);
    qpen.setJoinStyle(Qt::MiterJoin);
    switch (pen.style) {
    case LineStyle::Solid: qpen.setStyle(Qt::SolidLine); break;
    case LineStyle::Dash: qpen.setStyle(Qt::DashLine); break;
    case LineStyle::Dot: qpen.setStyle(Qt::DotLine); break;
    case LineStyle::DashDot: qpen.setStyle(Qt::DashDotLine); break;
    }
    p.setPen(qpen);
    switch (pen.mode) {
    case DrawMode::Copy: break;
    case DrawMode::Invert: p.setCompositionMode(QPainter::RasterOp_NotDestination); break;
    case DrawMode::Xor: p.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    }
}

void PictureBox::Cls()
{
    if (Ready())
        m_store.fill(ToQColor(BackColor));
    CurrentX = CurrentY = 0;
    Touched();
}

void PictureBox::StrokeLine(double x1, double y1, double x2, double y2, const Pen& pen)
{
    const auto ax = Px(x1), ay = Px(y1), bx = Px(x2), by = Px(y2);
    if (!ax || !ay || !bx || !by || !Ready())
        return;
    const std::int64_t ox = m_visible.left(), oy = m_visible.top();
    if (Simple(pen.width, pen.style)) {
        WithPixels(m_bits, m_bpl, m_visible.size(), pen.mode, pen.colour, [&](auto& px) {
            RasterLine(px, *ax - ox, *ay - oy, *bx - ox, *by - oy);
        });
    } else {
        const std::int64_t m = pen.width;
        if (std::max(*ax, *bx) + m < ox || std::min(*ax, *bx) - m > ox + m_visible.width()
            || std::max(*ay, *by) + m < oy || std::min(*ay, *by) - m > oy + m_visible.height())
            return;
        QPainter p(&m_store);
        Begin(p, pen);
        p.drawLine(QPointF(double(*ax), double(*ay)), QPointF(double(*bx), double(*by)));
    }
    Touched();
}

void PictureBox::Line(double x1, double y1, double x2, double y2)
{
    StrokeLine(x1, y1, x2, y2, CurrentPen());
    CurrentX = x2;
    CurrentY = y2;
}

void PictureBox::Line(double x1, double y1, double x2, double y2, std::int32_t colour)
{
    Pen pen = CurrentPen();
    pen.colour = colour;
    StrokeLine(x1, y1, x2, y2, pen);
    CurrentX = x2;
    CurrentY = y2;
}

void PictureBox::PenLine(double x1, double y1, double x2, double y2, std::int32_t colour, int width)
{
    StrokeLine(x1, y1, x2, y2, Pen{colour, width, LineStyle::Solid, DrawMode::Copy});
}

void PictureBox::Outline(double l, double t, double r, double b, const Pen& pen)
{
    const std::optional<PxRect> rc = Normalised(l, t, r, b);
    if (!rc || rc->x1 == rc->x2 || rc->y1 == rc->y2 || !Ready())
        return;
    auto [x1, y1, x2, y2] = *rc;
    const std::int64_t ox = m_visible.left(), oy = m_visible.top();
    const std::int64_t m = pen.width < 1 ? 1 : pen.width;
    if (x2 + m < ox || x1 - m > ox + m_visible.width() || y2 + m < oy
        || y1 - m > oy + m_visible.height())
        return;
    if (Simple(pen.width, pen.style)) {
        x1 -= ox;
        x2 -= ox + 1;  // last column
        y1 -= oy;
        y2 -= oy + 1;  // last row
        WithPixels(m_bits, m_bpl, m_visible.size(), pen.mode, pen.colour, [&](auto& px) {
            px.Span(y1, x1, x2);
            if (y2 > y1)
                px.Span(y2, x1, x2);
            px.Column(x1, y1 + 1, y2 - 1);
            if (x2 > x1)
                px.Column(x2, y1 + 1, y2 - 1);
        });
    } else {
        QPainter p(&m_store);
        Begin(p, pen);
        p.drawRect(QRect(QPoint(int(x1), int(y1)), QPoint(int(x2) - 1, int(y2) - 1)));
    }
    Touched();
}

void PictureBox::RectangleOutline(double l, double t, double r, double b)
{
    Outline(l, t, r, b, CurrentPen());
}

void PictureBox::FocusRect(double l, double t, double r, double b)
{
    const std::optional<PxRect> rc = Normalised(l, t, r, b);
    if (!rc || !Ready())
        return;
    const auto [x1, y1, x2, y2] = *rc;
    const std::int64_t ox = m_visible.left(), oy = m_visible.top();
    Pixels<DrawMode::Invert> px(m_bits, m_bpl, m_visible.size(), 0);
    // Every other pixel, by the parity of its picture position; each pixel
    // of the outline is visited once.
    auto dot = [&](std::int64_t x, std::int64_t y) {
        if (((x + y) & 1) == 0 && x >= ox && y >= oy && x - ox < px.W() && y - oy < px.H())
            px.Put(x - ox, y - oy);
    };
    auto row = [&](std::int64_t y, std::int64_t a, std::int64_t b) {
        if (y < oy || y - oy >= px.H())
            return;
        for (std::int64_t x = std::max(a, ox); x <= std::min(b, ox + px.W() - 1); ++x)
            dot(x, y);
    };
    auto col = [&](std::int64_t x, std::int64_t a, std::int64_t b) {
        if (x < ox || x - ox >= px.W())
            return;
        for (std::int64_t y = std::max(a, oy); y <= std::min(b, oy + px.H() - 1); ++y)
            dot(x, y);
    };
    if (y1 == y2) {
        row(y1, x1, x2 - 1);
    } else if (x1 == x2) {
        col(x1, y1, y2 - 1);
    } else {
        row(y1, x1, x2 - 1);
        if (y2 - 1 > y1)
            row(y2 - 1, x1, x2 - 1);
        col(x1, y1 + 1, y2 - 2);
        if (x2 - 1 > x1)
            col(x2 - 1, y1 + 1, y2 - 2);
    }
    Touched();
}

void PictureBox::Rect(double x1, double y1, double x2, double y2, bool filled)
{
    if (Ready()) {
        QPainter p(&m_store);
        Begin(p, CurrentPen());
        const QRectF r = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
        if (filled)
            p.fillRect(r, ToQColor(ForeColor));
        else
            p.drawRect(r);
    }
    CurrentX = x2;
    CurrentY = y2;
    Touched();
}

void PictureBox::Circle(double cx, double cy, double r)
{
    if (Ready() && r > 0 && std::isfinite(cx) && std::isfinite(cy) && std::isfinite(r)) {
        QPainter p(&m_store);
        Begin(p, CurrentPen());
        p.drawEllipse(QPointF(cx, cy), r, r);
    }
    CurrentX = cx;
    CurrentY = cy;
    Touched();
}

void PictureBox::PSet(double x, double y)
{
    const auto px = Px(x), py = Px(y);
    if (px && py && Ready()) {
        const std::int64_t sx = *px - m_visible.left(), sy = *py - m_visible.top();
        if (sx >= 0 && sy >= 0 && sx < m_visible.width() && sy < m_visible.height())
            reinterpret_cast<QRgb*>(m_bits + sy * m_bpl)[sx] = PixelOf(ForeColor);
    }
    CurrentX = x;
    CurrentY = y;
    Touched();
}

std::int32_t PictureBox::Point(double x, double y) const
{
    const auto px = Px(x), py = Px(y);
    if (!px || !py || m_store.isNull())
        return -1;
    const std::int64_t sx = *px - m_visible.left(), sy = *py - m_visible.top();
    if (sx < 0 || sy < 0 || sx >= m_store.width() || sy >= m_store.height())
        return -1;
    return FromQColor(QColor(m_store.pixel(int(sx), int(sy))));
}

QFont PictureBox::CurrentFont() const
{
    const double size = FontSize > 0 ? FontSize : 1;
    if (m_fontName != FontName || m_fontSize != size || m_fontBold != FontBold) {
        m_fontName = FontName;
        m_fontSize = size;
        m_fontBold = FontBold;
        m_font = QFont(FontName);
        m_font.setPointSizeF(size);
        m_font.setBold(FontBold);
        m_font.setStyleStrategy(QFont::NoAntialias);
        m_metrics.reset();
    }
    return m_font;
}

const QFontMetricsF& PictureBox::Metrics() const
{
    CurrentFont();
    if (!m_metrics)
        m_metrics.emplace(m_font, this);
    return *m_metrics;
}

void PictureBox::Print(const QString& text)
{
    const QFontMetricsF& fm = Metrics();
    const auto px = Px(CurrentX), py = Px(CurrentY);
    if (px && py && !text.isEmpty() && Ready()) {
        QPainter p(&m_store);
        Begin(p, CurrentPen());
        p.setFont(m_font);
        p.drawText(QPointF(double(*px), double(*py) + fm.ascent()), text);
        Touched();
    }
    CurrentX = 0;
    CurrentY += fm.height();
}

void PictureBox::PaintPicture(const QImage& picture, const QRectF& dest, const QRectF& source)
{
    UpdateStore();
    if (!m_store.isNull() && !picture.isNull() && dest.isValid() && source.isValid()) {
        QPainter p(&m_store);
        p.translate(-m_visible.topLeft());
        p.setClipRect(m_visible);
        p.drawImage(dest, picture, source);
    }
    update();
}

namespace {
// Font metrics overflow at very large sizes: text is measured at this size
// at most and scaled in proportion.
constexpr double MeasuredSizeLimit = 1000;
}  // namespace

const QFontMetricsF& PictureBox::MeasuringMetrics(double& scale) const
{
    const double size = FontSize > 0 ? FontSize : 1;
    scale = 1;
    if (size <= MeasuredSizeLimit)
        return Metrics();
    scale = size / MeasuredSizeLimit;
    QFont f = CurrentFont();
    f.setPointSizeF(MeasuredSizeLimit);
    if (!m_largeMetrics || m_largeMetrics->first != f)
        m_largeMetrics.emplace(f, QFontMetricsF(f, this));
    return m_largeMetrics->second;
}

double PictureBox::TextWidth(const QString& text) const
{
    // The widest line, as TextHeight counts every line.
    double scale = 1;
    const QFontMetricsF& fm = MeasuringMetrics(scale);
    double widest = 0;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line.toString()));
    return widest * scale;
}

double PictureBox::TextHeight(const QString& text) const
{
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    double scale = 1;
    return MeasuringMetrics(scale).height() * lines * scale;
}

void PictureBox::paintEvent(QPaintEvent* e)
{
    m_updateQueued = false;
    UpdateStore();
    QPainter p(this);
    if (m_store.isNull()) {
        p.fillRect(e->rect(), ToQColor(BackColor));
        return;
    }
    p.drawImage(m_visible.topLeft(), m_store);
}

void PictureBox::resizeEvent(QResizeEvent*) { UpdateStore(); }
void PictureBox::moveEvent(QMoveEvent*) { UpdateStore(); }

}  // namespace platform
