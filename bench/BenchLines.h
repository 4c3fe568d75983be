// Line drawing beside QPainter alone: the viewport the drawers draw into, a
// surface that records the pen lines a drawer hands over, and the one-pixel
// pen QPainter draws them with.
#pragma once

#include "platform/Colour.h"
#include "platform/PictureBox.h"
#include "platform/Surface.h"

#include <QLine>
#include <QPainter>
#include <QPen>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

// A picture box in a width x height viewport, sized for the zoom as far as a
// widget may grow, and cleared.
struct ZoomedView {
    ZoomedView(int width, int height, double zoom) : Box(&Viewport)
    {
        Viewport.resize(width, height);
        Box.resize(int(std::min(width * zoom, 16383.0)), int(std::min(height * zoom, 16383.0)));
        Box.Surface().Cls();
    }
    platform::Surface& Canvas() { return Box.Surface(); }
    QWidget Viewport;
    platform::PictureBox Box;
};

// Records the pen lines handed to the picture, and draws nothing.
class LineRecorder : public platform::ImageSurface {
public:
    LineRecorder() : ImageSurface(QSize(1, 1)) {}
    void PenLines(std::span<const platform::PixelLine> lines, std::int32_t, int) override
    {
        for (const auto& l : lines)
            Lines.push_back(QLine(l.x1, l.y1, l.x2, l.y2));
    }
    std::vector<QLine> Lines;
};

// A cosmetic one-pixel pen with flat caps, as the drawers' line path uses.
inline QPen ThinPen(std::int32_t c)
{
    QPen pen(platform::ToQColor(c));
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}
