/*
 * Builds and lays out the canvas area of a document window: a grey viewport holding the canvas
 * picture, a red axis strip on that picture, two rulers with a corner button, and two scroll bars.
 * LayOut sizes every child from the area's size and whether the rulers are shown, and sets the
 * scroll ranges from the picture's size. The scroll bars' values move the picture inside the
 * viewport through ScrollCanvas. An event filter on the picture relays out when the picture
 * resizes and emits ViewChanged when it moves.
 */
#include "CanvasArea.h"

#include "CanvasWindow.h"
#include "clsRuler.h"
#include "platform/Numeric.h"
#include "platform/PictureBox.h"

#include <QEvent>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace {

constexpr int RulerSize = clsRuler::RulerThickness;

// Makes a child that fills itself with the given colour and starts hidden.
QWidget* Strip(QWidget* parent, const char* name, const QString& accessible, const QColor& colour,
               Qt::CursorShape cursor)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setAccessibleName(accessible);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setCursor(cursor);
    w->hide();
    return w;
}

platform::PictureBox* RulerBox(QWidget* parent, const char* name, const QString& accessible)
{
    auto* r = new platform::PictureBox(parent);
    r->setObjectName(QString::fromLatin1(name));
    r->setAccessibleName(accessible);
    r->Surface().BackColor = 0xFFFFFF;
    r->hide();
    return r;
}

QScrollBar* ScrollBar(QWidget* parent, Qt::Orientation o, const char* name, const QString& accessible)
{
    auto* s = new QScrollBar(o, parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setAccessibleName(accessible);
    // The range stays empty until LayOut measures the canvas picture.
    s->setSingleStep(50);
    s->setPageStep(200);
    s->setRange(0, 0);
    return s;
}

// The scroll maximum, when a 16-bit scroll value can hold it.
bool ScrollMaximum(int extent, int shown, int& maximum)
{
    // The subtraction is done in long long so huge extents cannot overflow. For example, extent
    // 1000 shown in 600 gives 400, extent 300 in 600 gives 0, and extent 40000 in 100 gives 39900,
    // which does not fit, so the caller keeps the old range.
    const long long m = (long long)extent - shown;
    if (m < -32768 || m > 32767)
        return false;
    maximum = m < 0 ? 0 : int(m);
    return true;
}

}  // namespace

CanvasArea::CanvasArea(ICanvasWindow* Window, QWidget* parent) : QWidget(parent), m_window(Window)
{
    setObjectName(QStringLiteral("CanvasArea"));
    setAccessibleName(QStringLiteral("Canvas Area"));

    m_container = new QWidget(this);
    m_container->setObjectName(QStringLiteral("Container"));
    m_container->setAccessibleName(QStringLiteral("Canvas View"));
    m_container->setAutoFillBackground(true);
    QPalette p = m_container->palette();
    p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    m_container->setPalette(p);

    m_picPattern = new platform::PictureBox(m_container);
    m_picPattern->setObjectName(QStringLiteral("picPattern"));
    m_picPattern->setAccessibleName(QStringLiteral("Canvas"));
    // The filter lets eventFilter see the picture's resize and move events.
    m_picPattern->installEventFilter(this);
    m_picPattern->setMouseTracking(true);

    m_symmetryLine = Strip(m_picPattern, "SymmetryLine", QStringLiteral("Symmetry Line"), QColor(255, 0, 0),
                           Qt::SizeHorCursor);
    // The strip keeps this 1-pixel width; PlaceSymmetryLine only sets its position and height.
    m_symmetryLine->resize(1, 0);
    // The mouse on the axis is the axis's, never a press on the canvas.
    m_symmetryLine->setAttribute(Qt::WA_NoMousePropagation);

    m_hRuler = RulerBox(this, "HRuler", QStringLiteral("Horizontal Ruler"));
    m_vRuler = RulerBox(this, "VRuler", QStringLiteral("Vertical Ruler"));
    m_rulerOptions = new QToolButton(this);
    m_rulerOptions->setObjectName(QStringLiteral("RulerOptions"));
    m_rulerOptions->setAccessibleName(QStringLiteral("Ruler Options"));
    m_rulerOptions->setToolTip(QStringLiteral("Ruler Options"));
    m_rulerOptions->setCheckable(true);
    m_rulerOptions->setStyleSheet(QStringLiteral("QToolButton:checked { background: rgb(192,255,192); }"));
    m_rulerOptions->hide();

    m_hScroll = ScrollBar(this, Qt::Horizontal, "HScroll", QStringLiteral("Horizontal Scroll"));
    m_vScroll = ScrollBar(this, Qt::Vertical, "VScroll", QStringLiteral("Vertical Scroll"));
    connect(m_hScroll, &QScrollBar::valueChanged, this, [this] { ScrollCanvas(); });
    connect(m_vScroll, &QScrollBar::valueChanged, this, [this] { ScrollCanvas(); });
}

// Holds the area rather than the window, so the QPointer reads null once the area widget is
// destroyed.
CanvasWindowPointer::CanvasWindowPointer(ICanvasWindow* Window) : m_area(Window ? Window->Area() : nullptr) {}

void CanvasArea::LayOut()
{
    // With the rulers hidden, r is 0 and the viewport starts at the area's top-left. For a
    // 500-pixel-wide area that leaves cw = 500 - 17 = 483.
    const int r = m_hRuler->isHidden() ? 0 : RulerSize;
    const int cw = std::max(0, width() - r - ScrollBarSize);
    const int ch = std::max(0, height() - r - ScrollBarSize);
    m_container->setGeometry(r, r, cw, ch);
    m_rulerOptions->setGeometry(0, 0, r, r);
    m_hRuler->setGeometry(r, 0, cw, r);
    m_vRuler->setGeometry(0, r, r, ch);
    m_hScroll->setGeometry(r, r + ch, cw, ScrollBarSize);
    m_vScroll->setGeometry(r + cw, r, ScrollBarSize, ch);

    int maximum = 0;
    if (ScrollMaximum(m_picPattern->width(), cw, maximum))
        m_hScroll->setRange(0, maximum);
    if (ScrollMaximum(m_picPattern->height(), ch, maximum))
        m_vScroll->setRange(0, maximum);
    // A bar is enabled only when the picture is larger than the viewport on its axis.
    m_vScroll->setEnabled(m_picPattern->height() > ch);
    m_hScroll->setEnabled(m_picPattern->width() > cw);
    // The range may have shrunk below the current value, so the picture is moved again to match.
    ScrollCanvas();
    emit ViewChanged();
}

void CanvasArea::ShowRulers(bool Visible)
{
    m_hRuler->setVisible(Visible);
    m_vRuler->setVisible(Visible);
    m_rulerOptions->setVisible(Visible);
    LayOut();
}

void CanvasArea::ScrollCanvas()
{
    // Negative scroll values move the picture up and left inside the viewport, which clips it.
    const QPoint to(-m_hScroll->value(), -m_vScroll->value());
    if (m_picPattern->pos() != to)
        m_picPattern->move(to);
}

void CanvasArea::PlaceSymmetryLine(double Top, double Left, double Height, bool Visible)
{
    const auto pixel = [](double v) {
        // A non-finite value becomes 0. Others are rounded and clamped to plus or minus 1e9 so the
        // int conversion stays in range.
        return std::isfinite(v) ? int(std::clamp(platform::RoundHalfEven(v), -1.0e9, 1.0e9)) : 0;
    };
    // A negative height is kept at 0.
    m_symmetryLine->setGeometry(pixel(Left), pixel(Top), m_symmetryLine->width(), std::max(0, pixel(Height)));
    m_symmetryLine->setVisible(Visible);
}

void CanvasArea::HideSymmetryLine() { m_symmetryLine->hide(); }

void CanvasArea::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    LayOut();
}

// The canvas picture resized lays the area out; moved, it shows another part.
bool CanvasArea::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_picPattern) {
        // A resized picture changes the scroll ranges, so the whole area is laid out again.
        if (e->type() == QEvent::Resize)
            LayOut();
        else if (e->type() == QEvent::Move)
            emit ViewChanged();
    }
    // The event is passed on, never consumed.
    return QWidget::eventFilter(watched, e);
}
