// Small drawing routines shared by every canvas drawer: the one-colour line
// bracket, point handles, flash marks, the sampler's focus cross and colour
// splitting. Positions are picture pixels (model coordinates times the zoom).
#pragma once

#include "model/DrawingServices.h"  // GetRandomColor, GetScreenDPI
#include "platform/Colour.h"
#include "platform/Surface.h"

#include <QString>
#include <cstdint>

namespace modDrawing {

// Opens a run of solid lines of one colour and width on `target`; the lines
// leave the target's drawing state alone. One bracket at a time.
void BeginLineDrawing(platform::Surface& target, std::int32_t colour, std::int32_t width);
// A line of the open bracket, end pixel left out; nothing outside a bracket.
void DrawLineGDI(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
void EndLineDrawing(platform::Surface& target);

// The ±5-pixel square handle of a point in the target's current colour, red
// and filled when selected, with an optional label at (x + 3, y + 3). The
// target's foreground colour is as it was afterwards.
void DrawVertex(const QString& label, platform::Surface& target, double x, double y,
                bool selected, bool showHandle, bool showLabel);
// Marks a point just added by freehand painting: a red square and circle,
// then a pause of 150 ms. Leaves the target red, solid, width 1.
void FlashVertex(platform::Surface& target, double x, double y);
// The sampler's inverting marker: drawing it twice with the same arguments
// restores the picture.
void DrawFocusCross(platform::Surface& target, float x, float y, float radius, bool showCross);

// The three bytes of a 0x00BBGGRR colour (signed division, as stored).
void SplitRGB(std::int32_t colour, std::int32_t& red, std::int32_t& green, std::int32_t& blue);

namespace detail {

// The marks of DrawVertex; `square(x, y, k)` draws the outline of the
// rectangle (x - k, y - k)-(x + k, y + k) in the target's pen.
template <class Square>
void FullMark(const QString& label, platform::Surface& target, double x, double y,
              bool selected, bool showHandle, bool showLabel, Square& square)
{
    const std::int32_t colour = target.ForeColor;
    if (showHandle)
        square(x, y, 5);
    if (selected) {
        target.ForeColor = platform::RGB(255, 0, 0);
        if (showHandle) {
            // Nested squares that fill the handle.
            for (int k = 5; k >= 0; --k)
                square(x, y, k);
        }
    }
    if (showLabel) {
        target.CurrentX = platform::Single(x + 3);
        target.CurrentY = platform::Single(y + 3);
        target.Print(label);
    }
    target.ForeColor = colour;
}

template <class Square>
inline void Mark(const QString& label, platform::Surface& target, double x, double y,
                 bool selected, bool showHandle, bool showLabel, Square&& square)
{
    // The common mark, an unselected point without label, is its outline.
    if (!selected && !showLabel) {
        if (showHandle)
            square(x, y, 5);
        return;
    }
    FullMark(label, target, x, y, selected, showHandle, showLabel, square);
}

}  // namespace detail

}  // namespace modDrawing
