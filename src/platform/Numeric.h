// Rounding and conversions shared by every subsystem.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

namespace platform {

// Rounds halves to the even neighbour.
inline double RoundHalfEven(double v) { return std::nearbyint(v); }

// The half-to-even integer of v when it is finite and fits 32 bits.
inline std::optional<std::int32_t> ToLong(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    const double r = RoundHalfEven(v);
    if (r < -2147483648.0 || r > 2147483647.0)
        return std::nullopt;
    return std::int32_t(r);
}

constexpr double Pi = 3.14159265358979;

}  // namespace platform
