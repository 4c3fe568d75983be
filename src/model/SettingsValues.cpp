#include "SettingsValues.h"

namespace modSettings {
namespace {
QString ValueOf(const char* text) { return QString::fromLatin1(text); }
template <class T>
T ValueOf(T value)
{
    return value;
}
}  // namespace

#define CORVANE_SETTING_DEFINE(Name, Group, K, ...) KindTypes<Kind::K>::Value Name{};
CORVANE_SETTINGS(CORVANE_SETTING_DEFINE)
#undef CORVANE_SETTING_DEFINE

const std::vector<Setting>& Table()
{
#define CORVANE_SETTING_ROW(Name, Group, K, Value, Tab, Shown, Object, Label, ...) \
    Setting{Group, #Name, Kind::K, &Name, Defaults::Name, QStringList{__VA_ARGS__}},
    static const std::vector<Setting> rows{CORVANE_SETTINGS(CORVANE_SETTING_ROW)};
#undef CORVANE_SETTING_ROW
    return rows;
}

void SetDefaults()
{
#define CORVANE_SETTING_RESET(Name, ...) Name = ValueOf(Defaults::Name);
    CORVANE_SETTINGS(CORVANE_SETTING_RESET)
#undef CORVANE_SETTING_RESET
}

void ClearValues()
{
#define CORVANE_SETTING_CLEAR(Name, ...) Name = {};
    CORVANE_SETTINGS(CORVANE_SETTING_CLEAR)
#undef CORVANE_SETTING_CLEAR
}

}  // namespace modSettings
