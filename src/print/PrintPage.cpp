/*
 * Draws a page as vector strokes and text. Every drawing call goes through Ready, which opens the
 * page once through the callback and then forgets the cached pen and font. Line pieces that
 * continue one another wait in m_polyline and are sent as one stroke by Flush. Box, Print, Reset
 * and the destructor flush first, so the page keeps the order things were drawn in. Pen and font
 * are set on the painter only when they differ from the cached ones, and text metrics are taken
 * from the device itself.
 */
#include "PrintPage.h"

#include "platform/Colour.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <cmath>

namespace print {

namespace {
// Font metrics overflow at very large sizes: text is measured at this size
// at most and scaled in proportion.
constexpr double kMeasuredSizeLimit = 1000;
}  // namespace

Page::Page(QPaintDevice& device, QPainter& painter, std::function<bool(QPainter&)> open)
    : m_device(device), m_painter(painter), m_open(std::move(open))
{
}

Page::~Page() { Flush(); }

void Page::Reset()
{
    // Flushing before clearing m_drawn puts the held lines on the page they were drawn for, not on
    // the next one.
    Flush();
    m_drawn = false;
}

bool Page::Ready()
{
    // m_failed is never cleared, so after one failed opening every later drawing, on any copy, is
    // dropped.
    if (m_failed)
        return false;
    if (!m_drawn) {
        if (!m_open(m_painter)) {
            m_failed = true;
            return false;
        }
        m_drawn = true;
        // The caches are cleared so the next Use and Print set pen and font on the freshly opened
        // painter.
        m_pen.reset();
        m_font.reset();
    }
    return m_painter.isActive();
}

void Page::Use(const Pen& pen)
{
    if (m_pen == pen)
        return;
    m_pen = pen;
    QPen p(platform::ToQColor(pen.colour));
    p.setWidthF(pen.width);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    m_painter.setPen(p);
}

void Page::Flush()
{
    if (m_polyline.size() < 2) {
        m_polyline.clear();
        return;
    }
    Use(m_polylinePen);
    if (m_polyline.size() == 2)
        m_painter.drawLine(m_polyline[0], m_polyline[1]);
    else
        m_painter.drawPolyline(m_polyline);
    m_polyline.clear();
}

void Page::Line(double x1, double y1, double x2, double y2, std::int32_t colour)
{
    CurrentX = x2;
    CurrentY = y2;
    if (!Ready())
        return;
    const Pen pen{colour, DrawWidth};
    const QPointF from(x1, y1), to(x2, y2);
    // Example: Line(0,0,10,0) then Line(10,0,10,10) in one colour and width append (10,10) to the
    // same polyline, drawn with a round join; a new colour, width or start point flushes and
    // starts anew.
    if (m_polyline.isEmpty() || pen != m_polylinePen || m_polyline.last() != from) {
        Flush();
        m_polylinePen = pen;
        m_polyline.append(from);
    }
    m_polyline.append(to);
}

void Page::Box(double l, double t, double r, double b)
{
    if (!Ready())
        return;
    Flush();
    Use({ForeColor, DrawWidth});
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(QRectF(QPointF(l, t), QPointF(r, b)).normalized());
}

QFont Page::CurrentFont() const
{
    const double size = FontSize > 0 ? FontSize : 1;
    if (m_fontName != FontName || m_fontSize != size || m_fontBold != FontBold) {
        m_fontName = FontName;
        m_fontSize = size;
        m_fontBold = FontBold;
        m_currentFont = QFont(FontName);
        m_currentFont.setBold(FontBold);
        QFont measured = m_currentFont;
        // Example: size 3000 is measured at 1000 on the device, and the height and ascent are then
        // multiplied by 3.
        measured.setPointSizeF(std::min(size, kMeasuredSizeLimit));
        const QFontMetricsF fm(measured, &m_device);
        const double scale = size > kMeasuredSizeLimit ? size / kMeasuredSizeLimit : 1;
        m_lineHeight = fm.height() * scale;
        m_ascent = fm.ascent() * scale;
        m_currentFont.setPointSizeF(size);
    }
    return m_currentFont;
}

double Page::LineHeight() const
{
    CurrentFont();
    return m_lineHeight;
}

void Page::Print(const QString& text)
{
    const QFont font = CurrentFont();
    const double x = CurrentX, y = CurrentY;
    CurrentX = 0;
    CurrentY += m_lineHeight;
    // The cursor has moved already, so an empty or undrawable line still takes one line height.
    if (text.isEmpty() || !std::isfinite(x) || !std::isfinite(y) || !Ready())
        return;
    Flush();
    Use({ForeColor, DrawWidth});
    if (m_font != font) {
        m_font = font;
        m_painter.setFont(font);
    }
    // drawText takes the baseline, hence the ascent added to reach the top of the cell.
    m_painter.drawText(QPointF(x, y + m_ascent), text);
}

}  // namespace print
