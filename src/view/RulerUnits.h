// The four length units of the rulers, shared by the conversions, the ruler
// drawing and the grid snapping.
#pragma once

#include "platform/Numeric.h"
#include "platform/Screen.h"

#include <QLocale>
#include <QString>
#include <cmath>

namespace rulerunits {

enum class Unit { Pixels, Cm, Mm, Inch, Unknown };

// The unit a word names, compared exactly (letter case included).
inline Unit UnitOf(const QString& word)
{
    if (word == QLatin1String("Pixels"))
        return Unit::Pixels;
    if (word == QLatin1String("cm"))
        return Unit::Cm;
    if (word == QLatin1String("mm"))
        return Unit::Mm;
    if (word == QLatin1String("Inch"))
        return Unit::Inch;
    return Unit::Unknown;
}

// Units per inch; 0 for pixels and unknown words.
inline double PerInch(Unit u)
{
    switch (u) {
    case Unit::Cm: return 2.54;
    case Unit::Mm: return 25.4;
    case Unit::Inch: return 1;
    default: return 0;
    }
}

// The word written after a number of the unit.
inline QString Word(Unit u)
{
    switch (u) {
    case Unit::Pixels: return QStringLiteral("Pixel");
    case Unit::Cm: return QStringLiteral("cm");
    case Unit::Mm: return QStringLiteral("mm");
    case Unit::Inch: return QStringLiteral("Inch");
    default: return QString();
    }
}

// A length as shown to the user: two decimals, halves to the even
// hundredth; 0 for what is not a finite number (and never -0).
inline double TwoDecimals(double v)
{
    const double n = platform::RoundHalfEven(v * 100) / 100;
    return std::isfinite(n) && n != 0 ? n : 0;
}

// A number as the user's locale writes it in its shortest form, without
// grouping: 2.5, 0.33, 100, -12.75.
inline QString LocaleNumber(double v)
{
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(v, 'f', QLocale::FloatingPointShortest);
}

// A layout length in twips (1/1440 inch) as screen pixels.
inline int TwipsToPixels(int twips)
{
    return int(platform::RoundHalfEven(twips * platform::ScreenDpi() / 1440));
}

}  // namespace rulerunits
