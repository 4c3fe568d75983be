// The screen's pixels per inch: the primary screen's logical DPI, or the
// value a test pins.
#pragma once

namespace platform {

double ScreenDpi();
// A value > 0 overrides the screen; 0 returns to it.
void SetScreenDpiOverride(double dpi);

}  // namespace platform
