// A window laid out at design places in twips (1/1440 inch), sized for the
// font it shows: every place and size is scaled by one factor per axis, at
// least 1, large enough that each control gets the room its text needs (its
// minimum size hint) and the caption fits the title bar. The arrangement of
// the design stays.
#pragma once

#include <QList>
#include <QRectF>
#include <QSize>

class QAbstractScrollArea;
class QWidget;

namespace platform {

class DesignLayout {
public:
    // The window, or the widget that holds its controls, and its design
    // size, twips.
    DesignLayout(QWidget* window, double widthTwips, double heightTwips);

    // A control at its design place in its parent, twips.
    void Place(QWidget* control, double left, double top, double width, double height);
    // Room a control needs beyond its minimum size hint, pixels (a list's
    // columns, say); 0 asks for nothing along that axis.
    void Need(QWidget* control, QSize pixels);
    // Sets every place and the fixed size of the widget given; its window's
    // caption fits.
    void Apply();

    double ScaleX() const { return m_sx; }
    double ScaleY() const { return m_sy; }
    // Design twips as pixels of the scaled layout.
    int X(double twips) const;
    int Y(double twips) const;

    // Twips as pixels at the screen's resolution, unscaled.
    static double Pixels(double twips);
    // The width the window's caption needs: its text in the title font and
    // an allowance for the window manager's icon and buttons.
    static int CaptionWidth(const QWidget* window);
    // What a list's frame and vertical scroll bar take of its width: the
    // rest is the room of its columns.
    static int ListChrome(const QAbstractScrollArea* list);

private:
    struct Item {
        QWidget* Control;
        QRectF Twips;
        QSize Needed;
    };
    void Grow(QSize needed, QSizeF design);

    QWidget* m_window;
    QSizeF m_size;
    QList<Item> m_items;
    double m_sx = 1;
    double m_sy = 1;
};

}  // namespace platform
