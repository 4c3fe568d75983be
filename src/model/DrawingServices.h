// The two drawing services the model itself needs; the rest of modDrawing
// lives with the canvas drawers.
#pragma once

#include <cstdint>

namespace modDrawing {

// A random colour derived from the viewport background setting.
std::int32_t GetRandomColor();
// The screen's pixels per inch.
double GetScreenDPI();

}  // namespace modDrawing
