#include "modSettings.h"

#include "DocumentWindowHost.h"
#include "frmSettings.h"
#include "modGlobal.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"

#include <QComboBox>
#include <QDir>
#include <QHash>
#include <QSet>
#include <QSettings>

namespace modSettings {
namespace {

QString Path(const Setting& row)
{
    return QString::fromLatin1(row.Group) + QLatin1Char('/') + QString::fromLatin1(row.Key);
}

QSettings Store() { return QSettings(QStringLiteral("Corvane"), QStringLiteral("Corvane")); }

// The values a store could not take, by its file and the key: they hold
// until the program ends.
QHash<QString, QString>& Unwritten()
{
    static QHash<QString, QString> values;
    return values;
}
QString HeldKey(const QSettings& s, const Setting& row) { return s.fileName() + QLatin1Char('\n') + Path(row); }

// Once per store and run: a store that cannot be written keeps nothing for
// the next start.
void TellNotWritten(const QString& file)
{
    static QSet<QString> told;
    if (told.contains(file))
        return;
    told.insert(file);
    platform::MsgBox(QStringLiteral("The settings could not be written to ") + QDir::toNativeSeparators(file) +
                         QStringLiteral(". Changed settings will not be kept when Corvane closes."),
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
}

// Whether what `s` holds reached its file. A store keeps the first error it
// met, a damaged file's read included, so a fresh store tells: it writes
// again what is still pending, and reads the file again where it did not
// change, damage and all.
bool Synced(QSettings& s)
{
    s.sync();
    if (s.status() != QSettings::FormatError)
        return s.status() == QSettings::NoError;
    return Store().status() == QSettings::NoError;
}

void Write(const Setting& row, const QString& value)
{
    QSettings s = Store();
    s.setValue(Path(row), value);
    if (Synced(s)) {
        Unwritten().remove(HeldKey(s, row));
        return;
    }
    Unwritten().insert(HeldKey(s, row), value);
    TellNotWritten(s.fileName());
}

}  // namespace

void Load(const Setting& row)
{
    const QSettings s = Store();
    const auto held = Unwritten().constFind(HeldKey(s, row));
    if (held != Unwritten().cend()) {
        Take(row, *held);
        return;
    }
    const QVariant v = s.value(Path(row));
    Take(row, v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt);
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
    modGlobal::SetListText(combo, unit.isEmpty() ? RulerMode : unit);
}

void ShowSettingsDialog(const QString& action)
{
    frmSettings dialog(platform::DialogOwner());
    dialog.Prepare(action);
    dialog.exec();
}

bool ApplySettings()
{
    if (frmSettings* d = frmSettings::Current(); d && !d->StoreValues())
        return false;
    LoadSettings();
    if (IDocumentWindow* w = modGlobal::ActiveDocumentWindow()) {
        w->RefreshWindow(true);
        w->LoadGuideList();
    }
    return true;
}

}  // namespace modSettings
