// The tick count: milliseconds since the system started, as a wrapping
// 32-bit count. Tests replace the clock.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

std::int32_t TickCount();
// Replaces the clock; an empty function restores the system's.
void SetTickCountSource(std::function<std::int32_t()> source);

}  // namespace platform

namespace platform {

// Waits `ms` milliseconds; tests replace the pause.
void Pause(int ms);
// Replaces the pause; an empty function restores the real one.
void SetPauseSource(std::function<void(int)> source);

}  // namespace platform
