#include "modDrawing.h"

#include "platform/Clock.h"
#include "platform/Colour.h"
#include "platform/Surface.h"


namespace modDrawing {
namespace {

constexpr std::int32_t kRed = platform::RGB(255, 0, 0);

// The open line bracket: its picture (none once that is gone), colour and
// width.
struct LineBracket {
    platform::Surface* target = nullptr;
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

void SplitRGB(std::int32_t colour, std::int32_t& red, std::int32_t& green, std::int32_t& blue)
{
    red = colour & 255;
    green = (colour / 256) & 255;
    blue = (colour / 65536) & 255;
}

}  // namespace modDrawing
