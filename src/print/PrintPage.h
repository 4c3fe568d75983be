// A printer page drawn as vectors: lines, polylines, rectangle outlines and
// text go to a QPainter on the printer as they come, so the page keeps
// sharp lines and selectable text and takes no memory for its pixels.
// Coordinates are page pixels (the printer's device pixels) from the
// top-left corner of the printable area.
#pragma once

#include <QFont>
#include <QPolygonF>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QPaintDevice;
class QPainter;

namespace print {

class Page {
public:
    // `open` is called at the first drawing on the page with `painter`: it
    // opens the painter on the device (begins the job, or starts the next
    // page) and returns false when the page cannot be drawn on; nothing is
    // drawn after that.
    Page(QPaintDevice& device, QPainter& painter, std::function<bool(QPainter&)> open);
    ~Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // Drawing state, as the last pass leaves it.
    int DrawWidth = 1;               // page pixels
    std::int32_t ForeColor = 0;      // 0x00BBGGRR
    QString FontName = QStringLiteral("Arial");
    double FontSize = 8;             // points
    bool FontBold = false;
    double CurrentX = 0;
    double CurrentY = 0;

    // A line in `colour` with the current width, round caps and joins.
    // Lines that continue one another in the same pen go out as one
    // polyline. CurrentX/Y := (x2, y2).
    void Line(double x1, double y1, double x2, double y2, std::int32_t colour);
    // The outline of the rectangle (l, t)-(r, b) in the fore colour and the
    // current width.
    void Box(double l, double t, double r, double b);
    // The text with the top-left of its cell at CurrentX/Y, in the fore
    // colour and current font on a transparent background; then CurrentX :=
    // 0 and CurrentY moves one line height of the font down.
    void Print(const QString& text);
    // The current font and its line height in page pixels.
    QFont CurrentFont() const;
    double LineHeight() const;

    // Sends what is still held back to the printer.
    void Flush();
    // Whether anything was drawn, and whether the page could not be opened.
    bool Drawn() const { return m_drawn; }
    bool Failed() const { return m_failed; }
    // Makes the next drawing open the page again (for the next copy).
    void Reset();

private:
    struct Pen {
        std::int32_t colour;
        int width;
        bool operator==(const Pen&) const = default;
    };
    // Opens the page at its first drawing; false when nothing may be drawn.
    bool Ready();
    void Use(const Pen& pen);

    QPaintDevice& m_device;
    QPainter& m_painter;
    std::function<bool(QPainter&)> m_open;
    bool m_drawn = false;
    bool m_failed = false;
    // The polyline held back, and its pen.
    QPolygonF m_polyline;
    Pen m_polylinePen{};
    // The pen and font the painter holds.
    std::optional<Pen> m_pen;
    std::optional<QFont> m_font;
    // The font of FontName/FontSize/FontBold, made when they change.
    mutable QString m_fontName;
    mutable double m_fontSize = -1;
    mutable bool m_fontBold = false;
    mutable QFont m_currentFont;
    mutable double m_lineHeight = 0;
    mutable double m_ascent = 0;
};

}  // namespace print
