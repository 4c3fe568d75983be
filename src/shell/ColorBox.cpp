/*
 * A framed swatch that shows a 24-bit colour as its background and emits clicked on a left release
 * inside it or on Space; SetColor keeps the stored value and the palette in step.
 */
#include "ColorBox.h"

#include "platform/Colour.h"

#include <QKeyEvent>
#include <QMouseEvent>

ColorBox::ColorBox(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(48, 20);
    SetColor(0);
}

void ColorBox::SetColor(std::int32_t colour)
{
    m_color = colour & 0xFFFFFF;
    QPalette p = palette();
    p.setColor(QPalette::Window, platform::ToQColor(m_color));
    setPalette(p);
}

void ColorBox::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
}

void ColorBox::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Space)
        emit clicked();
    else
        QFrame::keyPressEvent(e);
}
