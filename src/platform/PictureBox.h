// A drawing surface with the state that drawers leave for each other.
//
// The picture has a logical size (the widget's size, e.g. the zoomed canvas)
// but its back store covers only the part that is visible inside the parent
// widget, so a canvas of 16383 pixels a side costs no more memory than the
// window shows. Coordinates passed to the drawing calls are picture pixels.
#pragma once

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <cstdint>

class QPainter;

namespace platform {

enum class DrawMode { Copy, Invert, Xor };
enum class LineStyle { Solid, Dash, Dot };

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
    void Line(double x1, double y1, double x2, double y2);
    void Rect(double x1, double y1, double x2, double y2, bool filled);
    void Circle(double cx, double cy, double r);
    void PSet(double x, double y);
    std::int32_t Point(double x, double y) const;  // -1 outside the store
    void Print(const QString& text);               // at CurrentX/CurrentY, top-left
    // Paints the `source` part of `picture` stretched over `dest` (picture
    // pixels); only what falls into the back store is drawn.
    void PaintPicture(const QImage& picture, const QRectF& dest, const QRectF& source);
    // Text measured in the current font: the widest of its lines ('\n'
    // separated) and the height of all of them.
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;
    QFont CurrentFont() const;

    const QImage& Store() const { return m_store; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void moveEvent(QMoveEvent*) override;

private:
    void Begin(QPainter& p) const;
    QPointer<QObject> m_owner;
    QImage m_store;
    QRect m_visible;
};

}  // namespace platform
