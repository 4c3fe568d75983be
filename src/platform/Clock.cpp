#include "Clock.h"

#include <QElapsedTimer>
#include <QThread>

namespace platform {
namespace {
std::function<std::int32_t()>& Source()
{
    static std::function<std::int32_t()> s;
    return s;
}
std::function<std::int64_t()>& MonotonicSource()
{
    static std::function<std::int64_t()> s;
    return s;
}
// The system's monotonic clock, counted from the system's start.
std::int64_t SystemMs()
{
    QElapsedTimer now;
    now.start();
    return now.msecsSinceReference();
}
}  // namespace

std::int32_t TickCount()
{
    if (Source())
        return Source()();
    return std::int32_t(std::uint32_t(SystemMs()));  // the count wraps
}

void SetTickCountSource(std::function<std::int32_t()> source) { Source() = std::move(source); }

std::int64_t MonotonicMs()
{
    if (MonotonicSource())
        return MonotonicSource()();
    return SystemMs();
}

void SetMonotonicSource(std::function<std::int64_t()> source) { MonotonicSource() = std::move(source); }

}  // namespace platform

namespace platform {
namespace {
std::function<void(int)>& PauseSource()
{
    static std::function<void(int)> s;
    return s;
}
}  // namespace

void Pause(int ms)
{
    if (PauseSource())
        PauseSource()(ms);
    else if (ms > 0)
        QThread::msleep(unsigned(ms));
}

void SetPauseSource(std::function<void(int)> source) { PauseSource() = std::move(source); }

}  // namespace platform
