// Document colours are 24-bit values with red in the low byte (0x00BBGGRR).
#pragma once

#include <QColor>
#include <cstdint>

namespace platform {

inline QColor ToQColor(std::int32_t c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

inline std::int32_t FromQColor(const QColor& c)
{
    return std::int32_t(c.red()) | (std::int32_t(c.green()) << 8) | (std::int32_t(c.blue()) << 16);
}

constexpr std::int32_t RGB(int r, int g, int b)
{
    return std::int32_t(r) + 256 * std::int32_t(g) + 65536 * std::int32_t(b);
}

}  // namespace platform
