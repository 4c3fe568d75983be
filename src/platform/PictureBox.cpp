#include "PictureBox.h"

#include "Colour.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

namespace platform {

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
    const QRect vis = VisibleRect();
    if (vis == m_visible && !m_store.isNull())
        return;
    m_visible = vis;
    if (vis.isEmpty()) {
        m_store = QImage();
        return;
    }
    m_store = QImage(vis.size(), QImage::Format_RGB32);
    m_store.fill(ToQColor(BackColor));
}

void PictureBox::Begin(QPainter& p) const
{
    p.translate(-m_visible.topLeft());
    QPen pen(ToQColor(ForeColor));
    pen.setCosmetic(true);
    pen.setWidth(DrawWidth < 1 ? 1 : DrawWidth);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    switch (DrawStyle) {
    case LineStyle::Solid: pen.setStyle(Qt::SolidLine); break;
    case LineStyle::Dash: pen.setStyle(Qt::DashLine); break;
    case LineStyle::Dot: pen.setStyle(Qt::DotLine); break;
    }
    p.setPen(pen);
    switch (Mode) {
    case DrawMode::Copy: break;
    case DrawMode::Invert: p.setCompositionMode(QPainter::RasterOp_NotDestination); break;
    case DrawMode::Xor: p.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    }
}

void PictureBox::Cls()
{
    UpdateStore();
    if (!m_store.isNull())
        m_store.fill(ToQColor(BackColor));
    CurrentX = CurrentY = 0;
    update();
}

void PictureBox::Line(double x1, double y1, double x2, double y2)
{
    UpdateStore();
    if (!m_store.isNull()) {
        QPainter p(&m_store);
        Begin(p);
        p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }
    CurrentX = x2;
    CurrentY = y2;
    update();
}

void PictureBox::Rect(double x1, double y1, double x2, double y2, bool filled)
{
    UpdateStore();
    if (!m_store.isNull()) {
        QPainter p(&m_store);
        Begin(p);
        const QRectF r = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
        if (filled)
            p.fillRect(r, ToQColor(ForeColor));
        else
            p.drawRect(r);
    }
    CurrentX = x2;
    CurrentY = y2;
    update();
}

void PictureBox::Circle(double cx, double cy, double r)
{
    UpdateStore();
    if (!m_store.isNull() && r > 0) {
        QPainter p(&m_store);
        Begin(p);
        p.drawEllipse(QPointF(cx, cy), r, r);
    }
    CurrentX = cx;
    CurrentY = cy;
    update();
}

void PictureBox::PSet(double x, double y)
{
    UpdateStore();
    const QPoint pt = QPointF(x, y).toPoint() - m_visible.topLeft();
    if (!m_store.isNull() && m_store.rect().contains(pt))
        m_store.setPixel(pt, ToQColor(ForeColor).rgb());
    CurrentX = x;
    CurrentY = y;
    update();
}

std::int32_t PictureBox::Point(double x, double y) const
{
    const QPoint pt = QPointF(x, y).toPoint() - m_visible.topLeft();
    if (m_store.isNull() || !m_store.rect().contains(pt))
        return -1;
    return FromQColor(QColor(m_store.pixel(pt)));
}

QFont PictureBox::CurrentFont() const
{
    QFont f(FontName);
    f.setPointSizeF(FontSize > 0 ? FontSize : 1);
    f.setBold(FontBold);
    return f;
}

void PictureBox::Print(const QString& text)
{
    UpdateStore();
    const QFont f = CurrentFont();
    const QFontMetricsF fm(f, this);
    if (!m_store.isNull()) {
        QPainter p(&m_store);
        Begin(p);
        p.setFont(f);
        p.drawText(QPointF(CurrentX, CurrentY + fm.ascent()), text);
    }
    CurrentY += fm.height();
    update();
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

double PictureBox::TextWidth(const QString& text) const
{
    // The widest line, as TextHeight counts every line.
    const QFontMetricsF fm(CurrentFont(), this);
    double widest = 0;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line.toString()));
    return widest;
}

double PictureBox::TextHeight(const QString& text) const
{
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    return QFontMetricsF(CurrentFont(), this).height() * lines;
}

void PictureBox::paintEvent(QPaintEvent* e)
{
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
