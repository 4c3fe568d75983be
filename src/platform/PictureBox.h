// A drawing surface with the state that drawers leave for each other.
//
// The picture has a logical size (the widget's size, e.g. the zoomed canvas)
// but its back store covers only the part that is visible inside the parent
// widget, so a canvas of 16383 pixels a side costs no more memory than the
// window shows. Coordinates passed to the drawing calls are picture pixels.
//
// Pixel rules (those of the classic device-context calls the drawers were
// written for): no antialiasing; a coordinate becomes a whole pixel by
// rounding halves to even; a line leaves out its end pixel, in whichever
// direction it runs; a rectangle outline leaves out its right and bottom
// edge lines; text is placed by the top-left corner of its cell. One-pixel
// solid lines and outlines are rasterised here directly, since they are the
// bulk of every redraw; wider or styled lines, circles and text go through
// QPainter.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <optional>

class QPainter;

namespace platform {

enum class DrawMode { Copy, Invert, Xor };
enum class LineStyle { Solid, Dash, Dot, DashDot };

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
    // A line in the foreground colour, or in `colour`, with the current
    // width, style and mode; the end pixel is left out. CurrentX/Y := (x2, y2).
    void Line(double x1, double y1, double x2, double y2);
    void Line(double x1, double y1, double x2, double y2, std::int32_t colour);
    // A solid line of its own colour and width, drawn in copy mode; the
    // drawing state, CurrentX and CurrentY are left alone.
    void PenLine(double x1, double y1, double x2, double y2, std::int32_t colour, int width);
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
    void Print(const QString& text);
    // Paints the `source` part of `picture` stretched over `dest` (picture
    // pixels); only what falls into the back store is drawn.
    void PaintPicture(const QImage& picture, const QRectF& dest, const QRectF& source);
    // Text measured in the current font: the widest of its lines ('\n'
    // separated) and the height of all of them.
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;
    QFont CurrentFont() const;

    // The back store. A copy taken of it stays as it is: the next drawing
    // call detaches.
    const QImage& Store() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void moveEvent(QMoveEvent*) override;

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
    void Touched();
    void Begin(QPainter& p, const Pen& pen) const;
    void StrokeLine(double x1, double y1, double x2, double y2, const Pen& pen);
    void Outline(double l, double t, double r, double b, const Pen& pen);
    const QFontMetricsF& Metrics() const;
    // The metrics to measure text with, and the factor to scale them by.
    const QFontMetricsF& MeasuringMetrics(double& scale) const;

    QPointer<QObject> m_owner;
    QImage m_store;
    QRect m_visible;
    // Direct pixel access to the store, and what it was sized for.
    uchar* m_bits = nullptr;
    qsizetype m_bpl = 0;
    QRect m_geometry;
    QSize m_parentSize;
    mutable bool m_handedOut = false;
    bool m_updateQueued = false;
    // The font of the last FontName/FontSize/FontBold, and its metrics.
    mutable QString m_fontName;
    mutable double m_fontSize = -1;
    mutable bool m_fontBold = false;
    mutable QFont m_font;
    mutable std::optional<QFontMetricsF> m_metrics;
    mutable std::optional<std::pair<QFont, QFontMetricsF>> m_largeMetrics;
};

}  // namespace platform
