/*
 * Picks a random colour near the viewport background and passes the screen DPI through from the
 * platform layer.
 */
#include "DrawingServices.h"

#include "SettingsValues.h"
#include "platform/Random.h"
#include "platform/Screen.h"

namespace modDrawing {
namespace {
std::int32_t RandomChannel(std::int32_t c)
{
    const double r = platform::RandomUnit();
    // A channel at 255 gets any value in 0..255. Otherwise a random offset is added and clamped: c
    // 200 and r 0.5 give 327, which becomes 255.
    const double v = c == 255 ? 255.0 * r : 255.0 * r + c;
    const auto i = std::int32_t(v);
    return i > 255 ? 255 : (i < 0 ? 0 : i);
}
}  // namespace

std::int32_t GetRandomColor()
{
    const std::int32_t bg = modSettings::ColorViewportBG;
    const std::int32_t r = RandomChannel(bg & 0xFF);
    const std::int32_t g = RandomChannel((bg >> 8) & 0xFF);
    const std::int32_t b = RandomChannel((bg >> 16) & 0xFF);
    // Packed the same way the background is read: red is the low byte, then green, then blue.
    return r + 256 * g + 65536 * b;
}

double GetScreenDPI() { return platform::ScreenDpi(); }

}  // namespace modDrawing
