/*
 * Draws into an RGB32 store that holds only the visible part of a picture placed by Where();
 * callers give picture coordinates, which are shifted by the visible rectangle's top-left. Ready()
 * rebuilds the store when the placement changes and detaches it again after Store() has handed it
 * out, so drawing calls check it first. Thin solid lines go through Run, which writes pixels
 * directly in the pen's draw mode; wider or styled lines, shapes and text go through a QPainter
 * set up by Begin. Calls that draw report it with Touched(), and the font, its metrics and a 1x1
 * measuring image are cached and rebuilt when their inputs change.
 */
#include "Surface.h"

#include "Colour.h"
#include "Raster.h"
#include "SurfaceRun.h"

#include <QPainter>
#include <algorithm>
#include <utility>

namespace platform {
namespace {

// A pixel coordinate, or nothing.
inline std::optional<std::int64_t> Px(double v)
{
    // ToPixel gives kNoPixel for a value with no pixel; here that becomes an empty optional.
    const std::int64_t r = ToPixel(v);
    return r == kNoPixel ? std::nullopt : std::optional<std::int64_t>(r);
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
    // For example l=10, t=7, r=4, b=20 gives {4, 7, 10, 20}.
    return PxRect{std::min(*pl, *pr), std::min(*pt, *pb), std::max(*pl, *pr), std::max(*pt, *pb)};
}

// Only pens at most one pixel wide and solid take Run's direct pixel path; every other pen goes
// through QPainter.
bool Simple(int width, LineStyle style) { return width <= 1 && style == LineStyle::Solid; }

// Whether a line between whole pixels, drawn with a pen `width` pixels wide,
// may reach the visible part `v`.
bool NearVisible(const QRect& v, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, int width)
{
    const std::int64_t ox = v.left(), oy = v.top(), m = width;
    // The visible rectangle is widened by the pen width on every side, and the line is dropped
    // only when its bounds lie wholly outside. For example, with v at (0,0) and 100 wide, a line
    // from x=103 to x=120 with width 3 is kept, because 103 - 3 is not past 100.
    return !(std::max(x1, x2) + m < ox || std::min(x1, x2) - m > ox + v.width() || std::max(y1, y2) + m < oy
             || std::min(y1, y2) - m > oy + v.height());
}


// The part of a picture placed so that its viewport shows.
QRect Visible(const QSize& size, const QPoint& position, const QSize& viewport)
{
    // The viewport is placed at -position in picture coordinates. For example, a 500x400 picture
    // at (-50, -30) in a 200x100 viewport shows (50, 30) with a size of 200x100.
    const QRect r = QRect(QPoint(0, 0), size) & QRect(-position, viewport);
    // An empty intersection becomes a null QRect, so that comparing it with m_visible is
    // consistent.
    return r.isValid() ? r : QRect();
}

// Dots per metre for `dpi` pixels per inch.
int DotsPerMeter(int dpi) { return qRound(dpi / 0.0254); }

}  // namespace

QRect Surface::VisibleRect() const
{
    const Placement p = Where();
    return Visible(p.size, p.position, p.viewport);
}

void Surface::UpdateStore()
{
    // The placement is kept so that Ready can tell when it changes.
    m_placement = Where();
    const QRect vis = Visible(m_placement->size, m_placement->position, m_placement->viewport);
    // When the placement moves but the visible part stays the same, the store keeps its pixels.
    if (vis == m_visible && !m_store.isNull())
        return;
    m_visible = vis;
    // The pointers are cleared first, so an empty visible part leaves Ready false.
    m_bits = nullptr;
    m_bpl = 0;
    m_shortSteps.clear();
    if (vis.isEmpty()) {
        m_store = QImage();
        return;
    }
    // The store covers only the visible part, so picture pixel (x, y) sits at (x - left, y - top).
    m_store = QImage(vis.size(), QImage::Format_RGB32);
    // Text drawn into the store measures as on the surface.
    const QSize dpi = Dpi();
    m_store.setDotsPerMeterX(DotsPerMeter(dpi.width()));
    m_store.setDotsPerMeterY(DotsPerMeter(dpi.height()));
    m_store.fill(ToQColor(BackColor));
    m_bits = m_store.bits();
    m_bpl = m_store.bytesPerLine();
    // The step table is built for the row length in pixels, which is bytes per line divided by 4.
    m_shortSteps = raster::ShortLineSteps(m_bpl / qsizetype(sizeof(QRgb)));
}

bool Surface::Ready()
{
    // The common case: nothing moved or resized.
    if (!m_bits || m_placement != Where())
        UpdateStore();
    // After Store(), a caller may hold a copy that shares the store's data; calling bits() again
    // detaches the store, so that later writes leave that copy as it was.
    if (m_handedOut && m_bits) {
        m_handedOut = false;
        m_bits = m_store.bits();  // detaches from a copy taken of the store
    }
    return m_bits != nullptr;
}

const QImage& Surface::Store() const
{
    // m_handedOut is changed from a const method; the next Ready fetches bits again.
    m_handedOut = true;
    return m_store;
}

Surface::Run::Run(Surface& picture, DrawMode mode) : m_picture(picture), m_mode(mode)
{
    // The store's pointer and geometry are copied once for the whole run; a store rebuilt while
    // the run lives would leave them stale.
    if (picture.Ready()) {
        m_bits = picture.m_bits;
        m_bpl = picture.m_bpl;
        m_ox = picture.m_visible.left();
        m_oy = picture.m_visible.top();
        m_w = picture.m_visible.width();
        m_h = picture.m_visible.height();
        m_stride = m_bpl / qsizetype(sizeof(QRgb));
        // Subtracting m_origin from y * stride + x gives the store index of picture pixel (x, y).
        // For example, ox=50, oy=30 and stride 200 give 6050.
        m_origin = m_oy * m_stride + m_ox;
        m_shortSteps = picture.m_shortSteps.data();
#if defined(__SSE2__)
        // The vectors are set only for a store at least 10 by 10; the last one is the origin plus
        // the size minus 10, so ox=50 with w=200 gives 240.
        if (m_w >= 10 && m_h >= 10) {
            m_handleFirst = _mm_setr_epi32(int(m_ox), int(m_oy), 0, 0);
            m_handleLast = _mm_setr_epi32(int(m_ox + m_w - 10), int(m_oy + m_h - 10), 0, 0);
        }
#endif
    }
}

void Surface::Run::LineFrom(std::int64_t at, std::int64_t dx, std::int64_t dy, std::int32_t colour)
{
    // `at` is a store index, counted in pixels from m_bits.
    QRgb* start = reinterpret_cast<QRgb*>(m_bits) + at;
    WithMode(colour, [&](const auto& px) { raster::LineFrom(px, start, m_stride, dx, dy); });
}

void Surface::Run::Columns(const std::vector<std::int64_t>& columns, std::int64_t y1, std::int64_t y2,
                           std::int32_t colour)
{
    // A line with the same start and end row covers no rows.
    if (!m_bits || y1 == y2)
        return;
    // The rows of the lines (end row left out) within the store.
    const std::int64_t top = std::max(y1 < y2 ? y1 : y2 + 1, m_oy) - m_oy;
    const std::int64_t bottom = std::min(y1 < y2 ? y2 - 1 : y1, m_oy + m_h - 1) - m_oy;
    std::vector<std::int32_t> inside;
    // Columns outside the store are dropped once here, not tested on every row.
    for (const std::int64_t x : columns) {
        if (x >= m_ox && x < m_ox + m_w)
            inside.push_back(std::int32_t(x - m_ox));
    }
    if (top > bottom || inside.empty())
        return;
    WithMode(colour, [&](const auto& pixels) {
        // A copy the stores below cannot reach, so its colour stays in a register.
        const auto px = pixels;
        for (std::int64_t y = top; y <= bottom; ++y) {
            QRgb* row = px.Row(y);
            for (const std::int32_t x : inside)
                px.Set(row[x]);
        }
    });
}

void Surface::Run::AnySquare(double x, double y, double k, std::int32_t colour)
{
    // The square has half-side k around (x, y); if any corner has no pixel, nothing is drawn.
    const std::int64_t l = ToPixel(x - k), t = ToPixel(y - k), r = ToPixel(x + k), b = ToPixel(y + k);
    if (l != kNoPixel && t != kNoPixel && r != kNoPixel && b != kNoPixel)
        Outline(std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b), colour);
}

Surface::Run::~Run()
{
    // Only a run that had a store reports a change.
    if (m_bits)
        m_picture.Touched();
}

void Surface::Begin(QPainter& p, const Pen& pen) const
{
    // The painter takes picture coordinates, moved so that the visible top-left lands at store (0,
    // 0).
    p.translate(-m_visible.topLeft());
    // Antialiasing is off, so every pixel is set whole and not blended.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    QPen qpen(ToQColor(pen.colour));
    // A cosmetic pen keeps its width in device pixels; widths below 1 are drawn as 1.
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
    // Copy keeps the painter's default composition; Invert inverts the destination whatever the
    // pen colour.
    switch (pen.mode) {
    case DrawMode::Copy: break;
    case DrawMode::Invert: p.setCompositionMode(QPainter::RasterOp_NotDestination); break;
    case DrawMode::Xor: p.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    }
}

void Surface::Cls()
{
    if (Ready())
        m_store.fill(ToQColor(BackColor));
    // The current position is reset even when there is no store.
    CurrentX = CurrentY = 0;
    Touched();
}

void Surface::StrokeLine(double x1, double y1, double x2, double y2, const Pen& pen)
{
    const auto ax = Px(x1), ay = Px(y1), bx = Px(x2), by = Px(y2);
    if (!ax || !ay || !bx || !by)
        return;
    if (Simple(pen.width, pen.style)) {
        Run run(*this, pen.mode);
        run.Line({*ax, *ay}, {*bx, *by}, pen.colour);
        return;
    }
    if (!Ready())
        return;
    // This cheap bounds test keeps QPainter away from lines that cannot show.
    if (!NearVisible(m_visible, *ax, *ay, *bx, *by, pen.width))
        return;
    QPainter p(&m_store);
    Begin(p, pen);
    p.drawLine(QPointF(double(*ax), double(*ay)), QPointF(double(*bx), double(*by)));
    Touched();
}

void Surface::Line(double x1, double y1, double x2, double y2)
{
    StrokeLine(x1, y1, x2, y2, CurrentPen());
    // The current position moves to the end point even when nothing was drawn.
    CurrentX = x2;
    CurrentY = y2;
}

void Surface::Line(double x1, double y1, double x2, double y2, std::int32_t colour)
{
    Pen pen = CurrentPen();
    pen.colour = colour;
    StrokeLine(x1, y1, x2, y2, pen);
    CurrentX = x2;
    CurrentY = y2;
}

void Surface::PenLine(double x1, double y1, double x2, double y2, std::int32_t colour, int width)
{
    // PenLine ignores the current style and draw mode and leaves the current position where it
    // was.
    StrokeLine(x1, y1, x2, y2, Pen{colour, width, LineStyle::Solid, DrawMode::Copy});
}

void Surface::StrokeLines(std::span<const PixelLine> lines, const Pen& pen)
{
    if (lines.empty())
        return;
    if (Simple(pen.width, pen.style)) {
        Run run(*this, pen.mode);
        for (const PixelLine& l : lines)
            run.Line({l.x1, l.y1}, {l.x2, l.y2}, pen.colour);
        return;
    }
    if (!Ready())
        return;
    // Only lines near the visible part go to one drawLines call.
    std::vector<QLineF> near;
    near.reserve(lines.size());
    for (const PixelLine& l : lines) {
        if (NearVisible(m_visible, l.x1, l.y1, l.x2, l.y2, pen.width))
            near.emplace_back(double(l.x1), double(l.y1), double(l.x2), double(l.y2));
    }
    if (near.empty())
        return;
    QPainter p(&m_store);
    Begin(p, pen);
    p.drawLines(near.data(), int(near.size()));
    Touched();
}

void Surface::PenLines(std::span<const PixelLine> lines, std::int32_t colour, int width)
{
    StrokeLines(lines, Pen{colour, width, LineStyle::Solid, DrawMode::Copy});
}

void Surface::Lines(std::span<const PictureLine> lines)
{
    if (lines.empty())
        return;
    // m_pixelLines is a member that is reused, so its capacity carries over between calls.
    m_pixelLines.clear();
    for (const PictureLine& l : lines) {
        // A line is dropped when any coordinate has no pixel.
        const std::int64_t x1 = ToPixel(l.x1), y1 = ToPixel(l.y1), x2 = ToPixel(l.x2), y2 = ToPixel(l.y2);
        if (x1 != kNoPixel && y1 != kNoPixel && x2 != kNoPixel && y2 != kNoPixel)
            m_pixelLines.push_back({std::int32_t(x1), std::int32_t(y1), std::int32_t(x2), std::int32_t(y2)});
    }
    StrokeLines(m_pixelLines, CurrentPen());
    // The position goes to the end of the last given line, even when that line was dropped.
    CurrentX = lines.back().x2;
    CurrentY = lines.back().y2;
}

void Surface::Outline(double l, double t, double r, double b, const Pen& pen)
{
    const std::optional<PxRect> rc = Normalised(l, t, r, b);
    // A rectangle of zero width or height draws nothing.
    if (!rc || rc->x1 == rc->x2 || rc->y1 == rc->y2)
        return;
    if (Simple(pen.width, pen.style)) {
        Run run(*this, pen.mode);
        run.Outline(rc->x1, rc->y1, rc->x2, rc->y2, pen.colour);
        return;
    }
    if (!Ready())
        return;
    auto [x1, y1, x2, y2] = *rc;
    const std::int64_t ox = m_visible.left(), oy = m_visible.top();
    const std::int64_t m = pen.width < 1 ? 1 : pen.width;
    if (x2 + m < ox || x1 - m > ox + m_visible.width() || y2 + m < oy
        || y1 - m > oy + m_visible.height())
        return;
    QPainter p(&m_store);
    Begin(p, pen);
    // Right and bottom are exclusive: l=4 and r=10 cover columns 4 to 9.
    p.drawRect(QRect(QPoint(int(x1), int(y1)), QPoint(int(x2) - 1, int(y2) - 1)));
    Touched();
}

void Surface::RectangleOutline(double l, double t, double r, double b)
{
    Outline(l, t, r, b, CurrentPen());
}

void Surface::FocusRect(double l, double t, double r, double b)
{
    const std::optional<PxRect> rc = Normalised(l, t, r, b);
    if (!rc || !Ready())
        return;
    const auto [x1, y1, x2, y2] = *rc;
    const std::int64_t ox = m_visible.left(), oy = m_visible.top();
    const raster::Pixels<DrawMode::Invert> px{m_bits, m_bpl, m_visible.width(), m_visible.height(), 0};
    // Every other pixel, by the parity of its picture position; each pixel
    // of the outline is visited once.
    auto dot = [&](std::int64_t x, std::int64_t y) {
        // Parity is taken in picture coordinates, so the dot pattern stays put when the view
        // scrolls. For example (3, 5) is inverted and (3, 4) is not.
        if (((x + y) & 1) == 0 && x >= ox && y >= oy && x - ox < px.w && y - oy < px.h)
            px.Put(x - ox, y - oy);
    };
    auto row = [&](std::int64_t y, std::int64_t a, std::int64_t b) {
        if (y < oy || y - oy >= px.h)
            return;
        for (std::int64_t x = std::max(a, ox); x <= std::min(b, ox + px.w - 1); ++x)
            dot(x, y);
    };
    auto col = [&](std::int64_t x, std::int64_t a, std::int64_t b) {
        if (x < ox || x - ox >= px.w)
            return;
        for (std::int64_t y = std::max(a, oy); y <= std::min(b, oy + px.h - 1); ++y)
            dot(x, y);
    };
    // A zero-height rectangle inverts one row from x1 to x2-1, and a zero-width one inverts one
    // column.
    if (y1 == y2) {
        row(y1, x1, x2 - 1);
    } else if (x1 == x2) {
        col(x1, y1, y2 - 1);
    } else {
        row(y1, x1, x2 - 1);
        // The bottom row is done only when it differs from the top one, since inverting a pixel
        // twice would restore it.
        if (y2 - 1 > y1)
            row(y2 - 1, x1, x2 - 1);
        // The columns leave out the top and bottom rows, which are already inverted. For example,
        // (0,0)-(4,3) inverts rows 0 and 2 over x 0 to 3, and columns 0 and 3 at y 1.
        col(x1, y1 + 1, y2 - 2);
        if (x2 - 1 > x1)
            col(x2 - 1, y1 + 1, y2 - 2);
    }
    Touched();
}

void Surface::Rect(double x1, double y1, double x2, double y2, bool filled)
{
    if (Ready()) {
        QPainter p(&m_store);
        Begin(p, CurrentPen());
        // Rect works on raw doubles, normalised; filling uses ForeColor, not the pen colour.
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

void Surface::Circle(double cx, double cy, double r)
{
    // A radius that is not positive or any coordinate that is not finite draws nothing, but the
    // position still moves.
    if (Ready() && r > 0 && std::isfinite(cx) && std::isfinite(cy) && std::isfinite(r)) {
        QPainter p(&m_store);
        Begin(p, CurrentPen());
        p.drawEllipse(QPointF(cx, cy), r, r);
    }
    CurrentX = cx;
    CurrentY = cy;
    Touched();
}

void Surface::PSet(double x, double y)
{
    const auto px = Px(x), py = Px(y);
    if (px && py && Ready()) {
        // These are store coordinates; anything outside the store is skipped.
        const std::int64_t sx = *px - m_visible.left(), sy = *py - m_visible.top();
        if (sx >= 0 && sy >= 0 && sx < m_visible.width() && sy < m_visible.height())
            reinterpret_cast<QRgb*>(m_bits + sy * m_bpl)[sx] = raster::PixelOf(ForeColor);
    }
    CurrentX = x;
    CurrentY = y;
    Touched();
}

std::int32_t Surface::Point(double x, double y) const
{
    const auto px = Px(x), py = Px(y);
    // The result is -1 when there is no store or the point has no pixel.
    if (!px || !py || m_store.isNull())
        return -1;
    const std::int64_t sx = *px - m_visible.left(), sy = *py - m_visible.top();
    if (sx < 0 || sy < 0 || sx >= m_store.width() || sy >= m_store.height())
        return -1;
    return FromQColor(QColor(m_store.pixel(int(sx), int(sy))));
}

QFont Surface::CurrentFont() const
{
    // A size at or below zero is measured and drawn as 1.
    const double size = FontSize > 0 ? FontSize : 1;
    // The font is rebuilt only when the name, size or bold changes; dropping the metrics makes
    // Metrics remake them.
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

const QFontMetricsF& Surface::Metrics() const
{
    CurrentFont();
    // The metrics are measured against the measuring image, so they follow the surface's DPI.
    if (!m_metrics)
        m_metrics.emplace(m_font, &MeasuringDevice());
    return *m_metrics;
}

void Surface::Print(const QString& text)
{
    const QFontMetricsF& fm = Metrics();
    const auto px = Px(CurrentX), py = Px(CurrentY);
    if (px && py && !text.isEmpty() && Ready()) {
        QPainter p(&m_store);
        Begin(p, CurrentPen());
        p.setFont(m_font);
        // drawText takes the baseline, so the ascent is added to make CurrentY the top of the
        // text.
        p.drawText(QPointF(double(*px), double(*py) + fm.ascent()), text);
        Touched();
    }
    // X returns to 0 and Y moves down one line height, even when nothing was drawn.
    CurrentX = 0;
    CurrentY += fm.height();
}

void Surface::PaintPicture(const QImage& picture, const QRectF& dest, const QRectF& source)
{
    UpdateStore();
    if (!m_store.isNull() && !picture.isNull() && dest.isValid() && source.isValid()) {
        QPainter p(&m_store);
        p.translate(-m_visible.topLeft());
        // The clip rectangle is in picture coordinates, like the translation above it.
        p.setClipRect(m_visible);
        p.drawImage(dest, picture, source);
    }
    Touched();
}

namespace {
// Font metrics overflow at very large sizes: text is measured at this size
// at most and scaled in proportion.
constexpr double MeasuredSizeLimit = 1000;
}  // namespace

const QFontMetricsF& Surface::MeasuringMetrics(double& scale) const
{
    const double size = FontSize > 0 ? FontSize : 1;
    scale = 1;
    if (size <= MeasuredSizeLimit)
        return Metrics();
    // For example, size 4000 is measured at 1000 with a scale of 4.
    scale = size / MeasuredSizeLimit;
    QFont f = CurrentFont();
    f.setPointSizeF(MeasuredSizeLimit);
    // The large metrics are cached and keyed by the font at the limit size.
    if (!m_largeMetrics || m_largeMetrics->first != f)
        m_largeMetrics.emplace(f, QFontMetricsF(f, &MeasuringDevice()));
    return m_largeMetrics->second;
}

double Surface::TextWidth(const QString& text) const
{
    // The widest line, as TextHeight counts every line.
    double scale = 1;
    const QFontMetricsF& fm = MeasuringMetrics(scale);
    double widest = 0;
    // For example, "ab\nabcd" measures as "abcd", times the scale.
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line.toString()));
    return widest * scale;
}

double Surface::TextHeight(const QString& text) const
{
    // For example, "a\nb" counts as 2 lines.
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    double scale = 1;
    return MeasuringMetrics(scale).height() * lines * scale;
}

const QImage& Surface::MeasuringDevice() const
{
    const QSize dpi = Dpi();
    // The image is rebuilt when Dpi() no longer matches the logical DPI it got from its dots per
    // metre.
    if (m_measuring.isNull() || m_measuring.logicalDpiX() != dpi.width()
        || m_measuring.logicalDpiY() != dpi.height()) {
        m_measuring = QImage(1, 1, QImage::Format_RGB32);
        m_measuring.setDotsPerMeterX(DotsPerMeter(dpi.width()));
        m_measuring.setDotsPerMeterY(DotsPerMeter(dpi.height()));
    }
    return m_measuring;
}

void Surface::SetStoreImage(const QImage& image)
{
    // Only an image of exactly the store's size is taken.
    if (!Ready() || image.size() != m_store.size())
        return;
    QPainter p(&m_store);
    // Source composition copies the pixels outright, without blending them with the background.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, image);
    p.end();
    // The pointer is fetched again after painting, so m_bits points at the store's current data.
    m_bits = m_store.bits();
    Touched();
}

ImageSurface::ImageSurface(const QSize& size) : m_size(size)
{
    // The DPI is that of a newly made QImage.
    const QImage blank(1, 1, QImage::Format_RGB32);
    m_dpi = QSize(blank.logicalDpiX(), blank.logicalDpiY());
    UpdateStore();
}

ImageSurface::ImageSurface(const QImage& image)
    : m_size(image.size()), m_dpi(image.logicalDpiX(), image.logicalDpiY())
{
    UpdateStore();
    // The image is copied into the new store; an empty store takes nothing.
    SetStoreImage(image);
}

}  // namespace platform
