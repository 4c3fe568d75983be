// Numbers and texts to and from the texts of a file.
#include "XmlValues.h"
#include "modXML.h"

#include "platform/Numeric.h"

#include <cmath>
#include <system_error>

namespace modXML {

// The text comes from FormatDouble, which gives at most 15 significant digits; SingleText gives at
// most 7.
QByteArray DoubleText(double v) { return QByteArray(FormatDouble(v).s); }
QByteArray SingleText(float v) { return QByteArray(FormatSingle(v).s); }

bool ParseDouble(const char* text, double& v)
{
    if (!text)
        return false;
    const char* b = text;
    const char* e = text + std::strlen(text);
    // XML white space is trimmed from both ends before parsing.
    while (b < e && IsSpace(*b))
        ++b;
    while (e > b && IsSpace(e[-1]))
        --e;
    // from_chars takes no '+', so one is skipped here; "+-1" is refused rather than read as -1.
    if (b < e && *b == '+' && ++b < e && *b == '-')
        return false;
    // The 400-character limit keeps a copy within buf.
    if (b == e || e - b > 400)
        return false;
    const std::size_t len = std::size_t(e - b);
    // "." is the decimal separator; without one, a lone "," is.
    char buf[408];
    // A single comma with no dot becomes the decimal point in a copy, so "1,5" reads as 1.5. A
    // second comma or any dot with a comma is refused.
    const char* comma = static_cast<const char*>(std::memchr(b, ',', len));
    if (comma) {
        if (std::memchr(b, '.', len) || std::memchr(comma + 1, ',', std::size_t(e - comma - 1)))
            return false;
        std::memcpy(buf, b, len);
        buf[comma - b] = '.';
        b = buf;
    }
    double r = 0;
    const auto res = std::from_chars(b, b + len, r, std::chars_format::general);
    // The whole text must convert. Out-of-range values, infinities and NaN are refused.
    if (res.ec != std::errc() || res.ptr != b + len || !std::isfinite(r))
        return false;
    v = r;
    return true;
}

bool ParseSingle(const char* text, float& v)
{
    double d = 0;
    // Finite doubles beyond float's largest value would turn into infinity, so they are refused.
    if (!ParseDouble(text, d) || std::abs(d) > 3.4028234663852886e38)
        return false;
    v = float(d);
    return true;
}

bool ParseLong(const char* text, std::int32_t& v)
{
    double d = 0;
    if (!ParseDouble(text, d))
        return false;
    // An empty result from ToLong refuses the text, and v is left unchanged.
    const auto l = platform::ToLong(d);
    if (!l)
        return false;
    v = *l;
    return true;
}

bool ParseBoolean(const char* text, bool& v)
{
    if (!text)
        return false;
    const QByteArray t = QByteArray(text).trimmed();
    // "True" and "False" match in any case. Any other number is true when nonzero, so "0,0" gives
    // false.
    if (t.compare("True", Qt::CaseInsensitive) == 0) {
        v = true;
        return true;
    }
    if (t.compare("False", Qt::CaseInsensitive) == 0) {
        v = false;
        return true;
    }
    double d = 0;
    if (!ParseDouble(text, d))
        return false;
    v = d != 0;
    return true;
}

QString XmlSafeText(const QString& text)
{
    // These are the characters XML 1.0 allows; all others are dropped.
    const auto allowed = [](char32_t c) {
        return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
            || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
    };
    QString out;
    const qsizetype n = text.size();
    for (qsizetype k = 0; k < n; ++k) {
        const QChar c = text.at(k);
        // A high surrogate followed by a low one is kept as a pair, and a lone surrogate is
        // dropped.
        if (c.isHighSurrogate() && k + 1 < n && text.at(k + 1).isLowSurrogate()) {
            out.append(c);
            out.append(text.at(++k));
        } else if (!c.isSurrogate() && allowed(c.unicode())) {
            out.append(c);
        }
    }
    return out;
}

}  // namespace modXML
