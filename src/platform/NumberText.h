// Numbers as the user reads them in text boxes and captions.
#pragma once

#include "Numeric.h"

#include <QLocale>
#include <QString>
#include <cmath>
#include <cstdint>
#include <optional>

namespace platform {

// The number a text holds in the user's locale; nothing when it is not a
// finite number.
inline std::optional<double> ToDouble(const QString& text)
{
    bool ok = false;
    const double v = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// The words that name a box whose text is not a number, for the action
// that read it ("Create Line: Y1 is not a number").
inline QString NotANumberMessage(const QString& Action, const QString& Field)
{
    return Action + QStringLiteral(": ") + Field + QStringLiteral(" is not a number");
}

// The 32-bit integer a text holds in the user's locale (a fraction rounds
// half to even); nothing when it is not a number or is beyond 32 bits.
inline std::optional<std::int32_t> ToLong(const QString& text)
{
    const auto v = ToDouble(text);
    return v ? ToLong(*v) : std::nullopt;
}

// v taken to `decimals` places (halves to even) and written in the user's
// locale in its shortest form: no grouping, no trailing zeros, no lone
// decimal separator (2.5, 0.33, 100, -12.75). A value that is not finite
// gives an empty text.
inline QString DecimalText(double v, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    double r = RoundHalfEven(v * scale) / scale;
    if (!std::isfinite(r))
        return {};
    if (r == 0)
        r = 0;  // no "-0"
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = loc.toString(r, 'f', decimals);
    const QString point = loc.decimalPoint();
    if (decimals > 0 && text.contains(point)) {
        while (text.endsWith(loc.zeroDigit()))
            text.chop(loc.zeroDigit().size());
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

// v with up to 15 significant digits in the user's locale, no grouping.
inline QString NumberText(double v)
{
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(v, 'g', 15);
}

}  // namespace platform
