/*
 * Place and Need only record controls. Apply then resets both scales to 1 and raises each scale
 * from every control's needed pixels over its design pixels, and from the caption width. Only
 * after that does it set the geometries and the window's fixed size, so later calls take effect
 * only at the next Apply.
 */
#include "DesignLayout.h"

#include "Numeric.h"
#include "Screen.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <algorithm>

namespace platform {
namespace {

// A control whose text is cut when it is smaller than its minimum size hint.
bool CarriesText(const QWidget* w)
{
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return !b->text().isEmpty();
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return !l->text().isEmpty();
    if (const auto* g = qobject_cast<const QGroupBox*>(w))
        return !g->title().isEmpty();
    // Line edits and combo boxes count even without text.
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w);
}

}  // namespace

DesignLayout::DesignLayout(QWidget* window, double widthTwips, double heightTwips)
    : m_window(window), m_size(widthTwips, heightTwips)
{
}

// At 96 dpi, 1440 twips (one inch) give 96 pixels.
double DesignLayout::Pixels(double twips) { return twips * ScreenDpi() / 1440; }

int DesignLayout::CaptionWidth(const QWidget* window)
{
    const QString caption = window->windowTitle();
    if (caption.isEmpty())
        return 0;
    QFont bold = window->font();
    bold.setBold(true);
    // The window manager draws an icon and up to three buttons beside it,
    // with margins: about five times the height of a title bar.
    const int bar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    // For example, a 120-pixel caption with a 20-pixel bar needs 220 pixels.
    return QFontMetrics(bold).horizontalAdvance(caption) + 5 * bar;
}

int DesignLayout::ListChrome(const QAbstractScrollArea* list)
{
    // Counts the scroll bar's width whether or not it shows.
    return 2 * list->frameWidth() + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
}

void DesignLayout::Place(QWidget* control, double left, double top, double width, double height)
{
    m_items.append({control, QRectF(left, top, width, height), QSize()});
}

void DesignLayout::Need(QWidget* control, QSize pixels)
{
    // Only controls already placed grow, so Need must follow Place.
    for (Item& item : m_items) {
        if (item.Control == control)
            item.Needed = item.Needed.expandedTo(pixels);
    }
}

void DesignLayout::Grow(QSize needed, QSizeF design)
{
    const double w = Pixels(design.width());
    const double h = Pixels(design.height());
    // The factor only rises; for example, 150 pixels needed on 100 design pixels gives 1.5.
    if (needed.width() > 0 && w > 0)
        m_sx = std::max(m_sx, needed.width() / w);
    if (needed.height() > 0 && h > 0)
        m_sy = std::max(m_sy, needed.height() / h);
}

// With scale 1.5 at 96 dpi, 1440 twips become 96 pixels, then 144.
int DesignLayout::X(double twips) const { return int(RoundHalfEven(Pixels(twips) * m_sx)); }
int DesignLayout::Y(double twips) const { return int(RoundHalfEven(Pixels(twips) * m_sy)); }

void DesignLayout::Apply()
{
    // The reset keeps a repeated Apply from compounding earlier growth.
    m_sx = m_sy = 1;
    for (const Item& item : m_items) {
        // Needed starts at (-1,-1); clamping to zero makes an unasked axis need nothing.
        QSize needed = item.Needed.expandedTo(QSize(0, 0));
        if (CarriesText(item.Control))
            needed = needed.expandedTo(item.Control->minimumSizeHint());
        Grow(needed, item.Twips.size());
    }
    // The caption limits only the width; window() is the top level even when a holding widget was
    // given.
    Grow(QSize(CaptionWidth(m_window->window()), 0), m_size);
    for (const Item& item : m_items) {
        const QRectF& r = item.Twips;
        item.Control->setGeometry(X(r.left()), Y(r.top()), X(r.width()), Y(r.height()));
    }
    m_window->setFixedSize(X(m_size.width()), Y(m_size.height()));
}

}  // namespace platform
