// Small helpers shared by the guide model, the guide interaction and the
// guides window.
#pragma once

#include "CanvasWindow.h"
#include "platform/Numeric.h"

#include <QString>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace guidehelpers {

// "HGuide" or "VGuide" and the number.
inline QString GuideName(bool horizontal, std::int32_t n)
{
    return (horizontal ? QStringLiteral("HGuide") : QStringLiteral("VGuide")) + QString::number(n);
}

// The number in a guide name: what remains without both prefixes.
inline std::int32_t GuideNumber(QString name)
{
    name.remove(QStringLiteral("HGuide")).remove(QStringLiteral("VGuide"));
    return name.toInt();
}

// A position in whole pixels, kept within what a widget can take.
inline int Pixel(double v)
{
    return std::isfinite(v) ? int(std::clamp(platform::RoundHalfEven(v), -1.0e7, 1.0e7)) : 0;
}

// The document window's outer size: its sub-window's frame when it has one.
inline QSize OuterSize(ICanvasWindow* w)
{
    return w->OuterWindow()->size();
}

}  // namespace guidehelpers
