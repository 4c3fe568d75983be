/*
 * Gives the tick count and the pause, each through a replaceable function held in a function-local
 * static. When no function is set, Qt's monotonic clock or a thread sleep answers.
 */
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
}  // namespace

std::int32_t TickCount()
{
    if (Source())
        return Source()();
    // The monotonic clock counts from the system's start; the count wraps.
    QElapsedTimer now;
    now.start();
    // Keeps only the low 32 bits, so the count wraps and may read negative.
    return std::int32_t(std::uint32_t(now.msecsSinceReference()));
}

void SetTickCountSource(std::function<std::int32_t()> source) { Source() = std::move(source); }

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
    // An installed pause gets every value; the real one sleeps only for positive ms.
    if (PauseSource())
        PauseSource()(ms);
    else if (ms > 0)
        QThread::msleep(unsigned(ms));
}

void SetPauseSource(std::function<void(int)> source) { PauseSource() = std::move(source); }

}  // namespace platform
