// Small drawing routines shared by every canvas drawer: the one-colour line
// bracket, point handles, flash marks, the sampler's focus cross and colour
// splitting. Positions are picture pixels (model coordinates times the zoom).
#pragma once

#include "model/DrawingServices.h"  // GetRandomColor, GetScreenDPI
#include "platform/Colour.h"
#include "platform/Surface.h"
#include "platform/SurfaceRun.h"

#include <QString>
#include <cstdint>
#include <vector>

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

// DrawVertex with its squares drawn through `run`, open on `target`, for
// the many points of one drawer call; the target's pen must be one pixel
// solid. Reused by every drawer of point handles.
inline void DrawVertex(const QString& label, platform::Surface& target, platform::Surface::Run& run, double x,
                       double y, bool selected, bool showHandle, bool showLabel)
{
    detail::Mark(label, target, x, y, selected, showHandle, showLabel,
                 [&](double cx, double cy, double k) { run.Square(cx, cy, k, target.ForeColor); });
}

// A zoomed, unrounded picture point and the whole pixel a line pen puts it
// on (halves to even; none past 32 bits or for a coordinate that is not a
// number). Drawers convert each grid point once and hand it to LineBatch.
struct PathPoint {
    double x = 0;
    double y = 0;
    platform::PixelPoint px;
    static PathPoint Of(double x, double y) { return {x, y, {platform::ToPixel(x), platform::ToPixel(y)}}; }
};

// The edges of one drawer call on `target`, by the path the target's
// AutoRedraw picks for each line. Off: the line pen, taken up for the
// batch's life with its colour and width 1: ends rounded to whole pixels,
// halves to even, end pixel left out, whatever the target's own pen. On: the
// picture's Line method: ends handed over unrounded in single precision, in
// the target's pen at the time of the call. Lines are gathered and reach the
// surface in batches, so call Flush before drawing anything else on the
// target (labels, handles) to keep the stacking order; the pen changing
// flushes by itself. A line with an end that has no pixel is left out.
// Reused by every drawer of mesh, element, joint and grid edges.
class LineBatch {
public:
    // The line pen of `penColour` is taken up (both paths are open).
    LineBatch(platform::Surface& target, std::int32_t penColour);
    // No line pen: every line takes the Line method (gizmos, element grids).
    explicit LineBatch(platform::Surface& target);
    ~LineBatch();
    LineBatch(const LineBatch&) = delete;
    LineBatch& operator=(const LineBatch&) = delete;

    void Line(const PathPoint& a, const PathPoint& b)
    {
        if (m_pen && !m_target.AutoRedraw)
            PenLine(a.px, b.px);
        else
            PictureLine(a.x, a.y, b.x, b.y);
    }
    void Line(double x1, double y1, double x2, double y2) { Line(PathPoint::Of(x1, y1), PathPoint::Of(x2, y2)); }
    void Flush();

private:
    static constexpr std::size_t kBatch = 1024;
    void PenLine(const platform::PixelPoint& a, const platform::PixelPoint& b)
    {
        if (!a.Valid() || !b.Valid())
            return;
        if (!m_pictureLines.empty())
            Flush();
        m_penLines.push_back({std::int32_t(a.x), std::int32_t(a.y), std::int32_t(b.x), std::int32_t(b.y)});
        if (m_penLines.size() >= kBatch)
            Flush();
    }
    void PictureLine(double x1, double y1, double x2, double y2);

    platform::Surface& m_target;
    bool m_pen = false;
    std::int32_t m_colour = 0;
    std::vector<platform::PixelLine> m_penLines;
    std::vector<platform::PictureLine> m_pictureLines;
    // The target's pen when the gathered picture lines were given.
    std::int32_t m_foreColor = 0;
    int m_drawWidth = 1;
    platform::LineStyle m_drawStyle = platform::LineStyle::Solid;
    platform::DrawMode m_mode = platform::DrawMode::Copy;
};

}  // namespace modDrawing
