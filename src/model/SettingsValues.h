// The program settings, one global per key, made from the rows of
// SettingsTable.h. They hold their zero values until the settings are first
// loaded at start-up; every subsystem reads them here.
#pragma once

#include "SettingsTable.h"
#include "platform/Colour.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace modSettings {

enum class Kind { Colour, Long, Count, Double, Percent, Text };
enum class Control { ColourBox, List, NumberBox, PercentBox, SpeedSlider, CheckBox };

// The type of a kind's global, of its default, and of its saver's argument.
template <Kind K>
struct KindTypes {
    using Value = std::int32_t;
    using Default = std::int32_t;
    using Argument = std::int32_t;
};
template <>
struct KindTypes<Kind::Double> {
    using Value = double;
    using Default = double;
    using Argument = double;
};
template <>
struct KindTypes<Kind::Percent> : KindTypes<Kind::Double> {};
template <>
struct KindTypes<Kind::Text> {
    using Value = QString;
    using Default = const char*;
    using Argument = const QString&;
};

// The value each key takes when it is absent from the store.
namespace Defaults {
using platform::RGB;
#define CORVANE_SETTING_DEFAULT(Name, Group, K, Value, ...) constexpr KindTypes<Kind::K>::Default Name = Value;
CORVANE_SETTINGS(CORVANE_SETTING_DEFAULT)
#undef CORVANE_SETTING_DEFAULT
}  // namespace Defaults

#define CORVANE_SETTING_GLOBAL(Name, Group, K, ...) extern KindTypes<Kind::K>::Value Name;
CORVANE_SETTINGS(CORVANE_SETTING_GLOBAL)
#undef CORVANE_SETTING_GLOBAL

// A setting's row as data, for code that walks them all.
struct Setting {
    const char* Group;
    const char* Key;
    Kind Type;
    std::variant<std::int32_t*, double*, QString*> Global;
    std::variant<std::int32_t, double, const char*> Default;
    QStringList Choices;
};

// The rows in table order, and one by its name.
#define CORVANE_SETTING_ID(Name, ...) Name,
enum class Id { CORVANE_SETTINGS(CORVANE_SETTING_ID) };
#undef CORVANE_SETTING_ID
const std::vector<Setting>& Table();
inline const Setting& Row(Id id) { return Table()[std::size_t(id)]; }

// The values a 32-bit kind can use: a colour has 24 bits, a count is at
// least 1.
struct Bounds {
    std::int32_t Least;
    std::int32_t Most;
};
Bounds Range(Kind k);

// Gives the row's global the stored text converted to its type; its default
// when the text is absent, does not convert or is a value the program cannot
// use (out of the kind's range, or none of the row's choices).
void Take(const Setting& row, const std::optional<QString>& stored);

// Puts every global at the default it takes when its key is absent.
void SetDefaults();
// Puts every global back at its zero value.
void ClearValues();

}  // namespace modSettings
