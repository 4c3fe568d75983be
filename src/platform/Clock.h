// The clocks: the tick count, milliseconds since the system started as a
// wrapping 32-bit count, and the monotonic clock in 64-bit milliseconds,
// which never wraps. Tests replace both.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

std::int32_t TickCount();
// Replaces the clock; an empty function restores the system's.
void SetTickCountSource(std::function<std::int32_t()> source);

std::int64_t MonotonicMs();
// Replaces the monotonic clock; an empty function restores the system's.
void SetMonotonicSource(std::function<std::int64_t()> source);

// When a long operation lets events through: at most every Interval
// milliseconds of the monotonic clock, and at once if the clock went back.
class EventGate {
public:
    static constexpr std::int64_t Interval = 50;
    EventGate() : m_last(MonotonicMs()) {}
    bool Due() const
    {
        const std::int64_t now = MonotonicMs();
        return now < m_last || now - m_last >= Interval;
    }
    // Events have just run.
    void Ran() { m_last = MonotonicMs(); }

private:
    std::int64_t m_last;
};

}  // namespace platform

namespace platform {

// Waits `ms` milliseconds; tests replace the pause.
void Pause(int ms);
// Replaces the pause; an empty function restores the real one.
void SetPauseSource(std::function<void(int)> source);

}  // namespace platform
