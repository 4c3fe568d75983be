#include "modSettings.h"

#include "DocumentWindowHost.h"
#include "frmSettings.h"
#include "platform/NumberText.h"

#include <QComboBox>
#include <QSettings>

namespace modSettings {
namespace {

QString Path(const Setting& row)
{
    return QString::fromLatin1(row.Group) + QLatin1Char('/') + QString::fromLatin1(row.Key);
}

void Write(const Setting& row, const QString& value)
{
    QSettings s(QStringLiteral("Corvane"), QStringLiteral("Corvane"));
    s.setValue(Path(row), value);
}

}  // namespace

void Load(const Setting& row)
{
    const QVariant v = QSettings(QStringLiteral("Corvane"), QStringLiteral("Corvane")).value(Path(row));
    const QString text = v.toString();
    if (std::int32_t* const* global = std::get_if<std::int32_t*>(&row.Global)) {
        if (!v.isValid())
            **global = std::get<std::int32_t>(row.Default);
        else if (const auto n = platform::ToLong(text))
            **global = *n;
    } else if (double* const* global = std::get_if<double*>(&row.Global)) {
        if (!v.isValid())
            **global = std::get<double>(row.Default);
        else if (const auto n = platform::ToDouble(text))
            **global = *n;
    } else if (QString* const* global = std::get_if<QString*>(&row.Global)) {
        **global = v.isValid() ? text : QString::fromLatin1(std::get<const char*>(row.Default));
    }
}

void Save(const Setting& row, std::int32_t value) { Write(row, QString::number(value)); }

void Save(const Setting& row, double value)
{
    Write(row, platform::NumberText(row.Type == Kind::Percent ? value / 100.0 : value));
}

void Save(const Setting& row, const QString& value) { Write(row, value); }

#define CORVANE_SETTING_PROCEDURES(Name, Group, K, ...)                                            \
    void Load##Name() { Load(Row(Id::Name)); }                                                      \
    void Save##Name(KindTypes<Kind::K>::Argument Value) { Save(Row(Id::Name), Value); }
CORVANE_SETTINGS(CORVANE_SETTING_PROCEDURES)
#undef CORVANE_SETTING_PROCEDURES

void LoadSettings()
{
    for (const Setting& row : Table())
        Load(row);
    if (IDocumentWindow* w = modGlobal::ActiveDocumentWindow())
        w->SetCanvasBackColor(ColorViewportBG);
}

void FillUnitCombo(QComboBox* combo, const QString& unit)
{
    if (!combo)
        return;
    combo->clear();
    combo->addItems(Row(Id::RulerMode).Choices);
    combo->setCurrentText(unit.isEmpty() ? RulerMode : unit);
}

void ShowSettingsDialog(const QString& action)
{
    frmSettings dialog;
    dialog.Prepare(action);
    dialog.exec();
}

void ApplySettings()
{
    if (frmSettings* d = frmSettings::Current())
        d->StoreValues();
    LoadSettings();
    if (IDocumentWindow* w = modGlobal::ActiveDocumentWindow()) {
        w->RefreshWindow(true);
        w->LoadGuideList();
    }
}

}  // namespace modSettings
