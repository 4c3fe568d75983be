// The texts of values and item names in a file. Parsing, and the texts for
// callers outside the file format, are declared in modXML.h.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace modXML {

// A number's or an item name's text, '\0'-ended.
struct NumText {
    char s[40];
    std::size_t n;  // length
};

// At most 15 significant digits.
inline NumText FormatDouble(double v)
{
    NumText t{};
    const auto r = std::to_chars(t.s, t.s + sizeof t.s - 1, v, std::chars_format::general, 15);
    *r.ptr = '\0';
    t.n = std::size_t(r.ptr - t.s);
    return t;
}

// At most 7 significant digits.
inline NumText FormatSingle(float v)
{
    NumText t{};
    const auto r = std::to_chars(t.s, t.s + sizeof t.s - 1, v, std::chars_format::general, 7);
    *r.ptr = '\0';
    t.n = std::size_t(r.ptr - t.s);
    return t;
}

inline NumText FormatLong(std::int32_t v)
{
    NumText t{};
    const auto r = std::to_chars(t.s, t.s + sizeof t.s - 1, v);
    *r.ptr = '\0';
    t.n = std::size_t(r.ptr - t.s);
    return t;
}

// base followed by i, or by i "_" j.
inline NumText ItemName(const char* base, std::int32_t i, std::int32_t j = 0)
{
    NumText t{};
    const std::size_t n = std::strlen(base);
    std::memcpy(t.s, base, n);
    char* end = t.s + sizeof t.s - 1;
    char* p = std::to_chars(t.s + n, end, i).ptr;
    if (j > 0) {
        *p++ = '_';
        p = std::to_chars(p, end, j).ptr;
    }
    *p = '\0';
    t.n = std::size_t(p - t.s);
    return t;
}

// The white space of XML.
inline bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The characters that start and continue an element's name, as pugixml
// takes them.
inline bool IsNameStart(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return unsigned((u | 0x20) - 'a') < 26u || c == '_' || c == ':' || u >= 0x80;
}
inline bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

}  // namespace modXML
