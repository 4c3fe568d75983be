/*
 * Holds the shared drawing helpers: a single global line bracket, point handles, flash marks, the
 * focus cross, colour splitting and LineBatch. BeginLineDrawing stores the target, its Alive()
 * token, colour and width, DrawLineGDI draws through that record, and EndLineDrawing clears it.
 * LineBatch gathers pen lines and picture lines in separate lists and sends them to the surface in
 * order when Flush is called, when a list reaches kBatch lines, or when the batch is destroyed.
 */
#include "modDrawing.h"

#include "platform/Clock.h"
#include "platform/Colour.h"
#include "platform/Surface.h"

#include <utility>

namespace modDrawing {
namespace {

constexpr std::int32_t kRed = platform::RGB(255, 0, 0);

// The open line bracket: its picture (none once that is gone), colour and
// width.
struct LineBracket {
    platform::Surface* target = nullptr;
    // Once this token has expired, DrawLineGDI draws nothing even though target is still set.
    std::weak_ptr<const void> alive;
    std::int32_t colour = 0;
    std::int32_t width = 1;
};
LineBracket g_bracket;

}  // namespace

void BeginLineDrawing(platform::Surface& target, std::int32_t colour, std::int32_t width)
{
    g_bracket = LineBracket{&target, target.Alive(), colour, width};
}

void DrawLineGDI(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    if (g_bracket.target && !g_bracket.alive.expired())
        g_bracket.target->PenLine(x1, y1, x2, y2, g_bracket.colour, g_bracket.width);
}

void EndLineDrawing(platform::Surface& target)
{
    // Only the target the bracket was opened on closes it; ending with any other target leaves the
    // bracket open.
    if (g_bracket.target == &target)
        g_bracket = LineBracket{};
}

void DrawVertex(const QString& label, platform::Surface& target, double x, double y,
                bool selected, bool showHandle, bool showLabel)
{
    detail::Mark(label, target, x, y, selected, showHandle, showLabel,
                 [&target](double cx, double cy, double k) {
                     target.RectangleOutline(cx - k, cy - k, cx + k, cy + k);
                 });
}

void FlashVertex(platform::Surface& target, double x, double y)
{
    target.ForeColor = kRed;
    target.DrawStyle = platform::LineStyle::Solid;
    target.DrawWidth = 1;
    target.RectangleOutline(x - 5, y - 5, x + 5, y + 5);
    target.Circle(x, y, 10);
    target.Flush();
    platform::Pause(150);
}

void DrawFocusCross(platform::Surface& target, float x, float y, float radius, bool showCross)
{
    target.FocusRect(x, y, x + 5.0f, y + 5.0f);
    if (showCross) {
        target.FocusRect(x - radius, y, x + radius, y);
        target.FocusRect(x, y - radius, x, y + radius);
    }
}

LineBatch::LineBatch(platform::Surface& target, std::int32_t penColour)
    : m_target(target), m_pen(true), m_colour(penColour)
{
}

LineBatch::LineBatch(platform::Surface& target) : m_target(target) {}

// Lines still gathered when the batch ends reach the surface here.
LineBatch::~LineBatch() { Flush(); }

void LineBatch::PictureLine(double x1, double y1, double x2, double y2)
{
    const platform::PictureLine l{float(x1), float(y1), float(x2), float(y2)};
    // A line is dropped if any end has no pixel, the same rule PenLine applies through Valid().
    if (platform::ToPixel(l.x1) == platform::kNoPixel || platform::ToPixel(l.y1) == platform::kNoPixel
        || platform::ToPixel(l.x2) == platform::kNoPixel || platform::ToPixel(l.y2) == platform::kNoPixel)
        return;
    const platform::Surface& t = m_target;
    // Pending pen lines are flushed first to keep the stacking order. Gathered picture lines are
    // flushed if the target's pen changed after they were gathered, because each batch is drawn in
    // one pen.
    if (!m_penLines.empty()
        || (!m_pictureLines.empty()
            && (t.ForeColor != m_foreColor || t.DrawWidth != m_drawWidth || t.DrawStyle != m_drawStyle
                || t.Mode != m_mode)))
        Flush();
    // The pen is recorded only for the first line of a batch.
    if (m_pictureLines.empty()) {
        m_foreColor = t.ForeColor;
        m_drawWidth = t.DrawWidth;
        m_drawStyle = t.DrawStyle;
        m_mode = t.Mode;
    }
    m_pictureLines.push_back(l);
    if (m_pictureLines.size() >= kBatch)
        Flush();
}

void LineBatch::Flush()
{
    // PenLine and PictureLine each flush the other list before adding, so at most one list holds
    // lines here.
    if (!m_penLines.empty()) {
        m_target.PenLines(m_penLines, m_colour, 1);
        m_penLines.clear();
    }
    if (!m_pictureLines.empty()) {
        // Drawn in the pen they were given in.
        const std::int32_t colour = std::exchange(m_target.ForeColor, m_foreColor);
        const int width = std::exchange(m_target.DrawWidth, m_drawWidth);
        const platform::LineStyle style = std::exchange(m_target.DrawStyle, m_drawStyle);
        const platform::DrawMode mode = std::exchange(m_target.Mode, m_mode);
        m_target.Lines(m_pictureLines);
        m_pictureLines.clear();
        m_target.ForeColor = colour;
        m_target.DrawWidth = width;
        m_target.DrawStyle = style;
        m_target.Mode = mode;
    }
}

void SplitRGB(std::int32_t colour, std::int32_t& red, std::int32_t& green, std::int32_t& blue)
{
    red = colour & 255;
    // For example, 3351057 (0x332211) gives red 17, green 13090 & 255 = 34, and blue 51.
    green = (colour / 256) & 255;
    blue = (colour / 65536) & 255;
}

}  // namespace modDrawing
