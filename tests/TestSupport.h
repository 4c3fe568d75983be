// Shared helpers for the tests.
#pragma once

#include "platform/Clock.h"

#include <QString>

namespace testsupport {

// The folder of the small fixture files.
inline QString FixturePath(const QString& name)
{
    return QStringLiteral(CORVANE_FIXTURES) + QLatin1Char('/') + name;
}

// Holds the monotonic clock at Now while it lives, so that what the program
// decides by it (when a long operation lets events through, whether a mouse
// move snaps) goes by the test's steps, not by the machine's speed.
class HeldClock {
public:
    HeldClock() { platform::SetMonotonicSource([this] { return Now; }); }
    ~HeldClock() { platform::SetMonotonicSource({}); }
    HeldClock(const HeldClock&) = delete;
    HeldClock& operator=(const HeldClock&) = delete;
    std::int64_t Now = 1000;
};

}  // namespace testsupport
