/*
 * Defines one global per settings table entry and sets each from stored text or its default. Take
 * converts the text to the global's own type, checks it against the row, and falls back to the
 * row's Default when the text is absent, does not convert or is rejected.
 */
#include "SettingsValues.h"

#include "platform/NumberText.h"

#include <limits>

namespace modSettings {
namespace {
// The unused pointer argument only picks the overload that matches the global's type inside Take's
// visit.
std::optional<std::int32_t> Converted(const QString& text, std::int32_t*) { return platform::ToLong(text); }
std::optional<double> Converted(const QString& text, double*) { return platform::ToDouble(text); }
std::optional<QString> Converted(const QString& text, QString*) { return text; }

std::int32_t DefaultOf(const Setting& row, std::int32_t*) { return std::get<std::int32_t>(row.Default); }
double DefaultOf(const Setting& row, double*) { return std::get<double>(row.Default); }
QString DefaultOf(const Setting& row, QString*) { return QString::fromLatin1(std::get<const char*>(row.Default)); }

bool Usable(const Setting& row, std::int32_t value)
{
    // Colour accepts 0..0xFFFFFF and Count accepts 1 and up, so a stored Count of 0 falls back to
    // its default.
    const Bounds b = Range(row.Type);
    return value >= b.Least && value <= b.Most;
}
bool Usable(const Setting&, double) { return true; }
// A Text row with no Choices accepts any text; otherwise the text must match one of them.
bool Usable(const Setting& row, const QString& value) { return row.Choices.isEmpty() || row.Choices.contains(value); }
}  // namespace

#define CORVANE_SETTING_DEFINE(Name, Group, K, ...) KindTypes<Kind::K>::Value Name{};
CORVANE_SETTINGS(CORVANE_SETTING_DEFINE)
#undef CORVANE_SETTING_DEFINE

const std::vector<Setting>& Table()
{
#define CORVANE_SETTING_ROW(Name, Group, K, Value, Tab, Shown, Object, Label, ...) \
    Setting{Group, #Name, Kind::K, &Name, Defaults::Name, QStringList{__VA_ARGS__}},
    // Built once, on the first call.
    static const std::vector<Setting> rows{CORVANE_SETTINGS(CORVANE_SETTING_ROW)};
#undef CORVANE_SETTING_ROW
    return rows;
}

Bounds Range(Kind k)
{
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    switch (k) {
    case Kind::Colour: return {0, 0xFFFFFF};
    case Kind::Count: return {1, most};
    default: return {std::numeric_limits<std::int32_t>::min(), most};
    }
}

void Take(const Setting& row, const std::optional<QString>& stored)
{
    std::visit(
        [&](auto* global) {
            const auto value = stored ? Converted(*stored, global) : std::nullopt;
            *global = value && Usable(row, *value) ? *value : DefaultOf(row, global);
        },
        row.Global);
}

void SetDefaults()
{
    // Passing no stored text gives every global its Default.
    for (const Setting& row : Table())
        Take(row, std::nullopt);
}

void ClearValues()
{
// Resets each global to its value-initialised state (zero or empty), not to its Default.
#define CORVANE_SETTING_CLEAR(Name, ...) Name = {};
    CORVANE_SETTINGS(CORVANE_SETTING_CLEAR)
#undef CORVANE_SETTING_CLEAR
}

}  // namespace modSettings
