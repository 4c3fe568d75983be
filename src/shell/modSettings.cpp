#include "modSettings.h"

#include "DocumentWindowHost.h"
#include "frmSettings.h"
#include "platform/Numeric.h"

#include <QComboBox>
#include <QLocale>
#include <QSettings>
#include <cmath>

namespace modSettings {
namespace {

QVariant Read(const char* section, const char* key)
{
    QSettings s(QStringLiteral("Corvane"), QStringLiteral("Corvane"));
    return s.value(QString::fromLatin1(section) + QLatin1Char('/') + QString::fromLatin1(key));
}

void Write(const char* section, const char* key, const QString& value)
{
    QSettings s(QStringLiteral("Corvane"), QStringLiteral("Corvane"));
    s.setValue(QString::fromLatin1(section) + QLatin1Char('/') + QString::fromLatin1(key), value);
}

void LoadLong(const char* section, const char* key, std::int32_t def, std::int32_t& global)
{
    const QVariant v = Read(section, key);
    if (!v.isValid())
        global = def;
    else if (const auto n = ToLong(v.toString()))
        global = *n;
}

void LoadDouble(const char* section, const char* key, double def, double& global)
{
    const QVariant v = Read(section, key);
    if (!v.isValid())
        global = def;
    else if (const auto n = ToDouble(v.toString()))
        global = *n;
}

void LoadText(const char* section, const char* key, const char* def, QString& global)
{
    const QVariant v = Read(section, key);
    global = v.isValid() ? v.toString() : QString::fromLatin1(def);
}

}  // namespace

std::optional<double> ToDouble(const QString& text)
{
    bool ok = false;
    const double v = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<std::int32_t> ToLong(const QString& text)
{
    const auto v = ToDouble(text);
    return v ? platform::ToLong(*v) : std::nullopt;
}

QString NumberText(double value)
{
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(value, 'g', 15);
}

void LoadColorViewportBG() { LoadLong("Colors", "ColorViewportBG", Defaults::ColorViewportBG, ColorViewportBG); }
void SaveColorViewportBG(std::int32_t Value) { Write("Colors", "ColorViewportBG", QString::number(Value)); }

void LoadColorMeshPoint() { LoadLong("Colors", "ColorMeshPoint", Defaults::ColorMeshPoint, ColorMeshPoint); }
void SaveColorMeshPoint(std::int32_t Value) { Write("Colors", "ColorMeshPoint", QString::number(Value)); }

void LoadColorMesh() { LoadLong("Colors", "ColorMesh", Defaults::ColorMesh, ColorMesh); }
void SaveColorMesh(std::int32_t Value) { Write("Colors", "ColorMesh", QString::number(Value)); }

void LoadColorMeshGizmo() { LoadLong("Colors", "ColorMeshGizmo", Defaults::ColorMeshGizmo, ColorMeshGizmo); }
void SaveColorMeshGizmo(std::int32_t Value) { Write("Colors", "ColorMeshGizmo", QString::number(Value)); }

void LoadColorElementPoint() { LoadLong("Colors", "ColorElementPoint", Defaults::ColorElementPoint, ColorElementPoint); }
void SaveColorElementPoint(std::int32_t Value) { Write("Colors", "ColorElementPoint", QString::number(Value)); }

void LoadColorElement() { LoadLong("Colors", "ColorElement", Defaults::ColorElement, ColorElement); }
void SaveColorElement(std::int32_t Value) { Write("Colors", "ColorElement", QString::number(Value)); }

void LoadColorJointPoint() { LoadLong("Colors", "ColorJointPoint", Defaults::ColorJointPoint, ColorJointPoint); }
void SaveColorJointPoint(std::int32_t Value) { Write("Colors", "ColorJointPoint", QString::number(Value)); }

void LoadColorJoint() { LoadLong("Colors", "ColorJoint", Defaults::ColorJoint, ColorJoint); }
void SaveColorJoint(std::int32_t Value) { Write("Colors", "ColorJoint", QString::number(Value)); }

void LoadColorGrid() { LoadLong("Colors", "ColorGrid", Defaults::ColorGrid, ColorGrid); }
void SaveColorGrid(std::int32_t Value) { Write("Colors", "ColorGrid", QString::number(Value)); }

void LoadRulerMode() { LoadText("RulersAndGuides", "RulerMode", Defaults::RulerMode, RulerMode); }
void SaveRulerMode(const QString& Value) { Write("RulersAndGuides", "RulerMode", Value); }

void LoadRulerColorFG() { LoadLong("RulersAndGuides", "RulerColorFG", Defaults::RulerColorFG, RulerColorFG); }
void SaveRulerColorFG(std::int32_t Value) { Write("RulersAndGuides", "RulerColorFG", QString::number(Value)); }

void LoadRulerColorBG() { LoadLong("RulersAndGuides", "RulerColorBG", Defaults::RulerColorBG, RulerColorBG); }
void SaveRulerColorBG(std::int32_t Value) { Write("RulersAndGuides", "RulerColorBG", QString::number(Value)); }

void LoadGuideColor() { LoadLong("RulersAndGuides", "GuideColor", Defaults::GuideColor, GuideColor); }
void SaveGuideColor(std::int32_t Value) { Write("RulersAndGuides", "GuideColor", QString::number(Value)); }

void LoadRuleFineGrid() { LoadDouble("RulersAndGuides", "RuleFineGrid", Defaults::RuleFineGrid, RuleFineGrid); }
// Takes the percentage the dialog shows and stores the zoom factor.
void SaveRuleFineGrid(double Value) { Write("RulersAndGuides", "RuleFineGrid", NumberText(Value / 100.0)); }

void LoadDisplayUpdateSpeed() { LoadLong("Display", "DisplayUpdateSpeed", Defaults::DisplayUpdateSpeed, DisplayUpdateSpeed); }
void SaveDisplayUpdateSpeed(std::int32_t Value) { Write("Display", "DisplayUpdateSpeed", QString::number(Value)); }

void LoadDisplaySnapRadius() { LoadDouble("Display", "DisplaySnapRadius", Defaults::DisplaySnapRadius, DisplaySnapRadius); }
void SaveDisplaySnapRadius(double Value) { Write("Display", "DisplaySnapRadius", NumberText(Value)); }

void LoadDisplayPopupInfo() { LoadLong("Display", "DisplayPopupInfo", Defaults::DisplayPopupInfo, DisplayPopupInfo); }
void SaveDisplayPopupInfo(std::int32_t Value) { Write("Display", "DisplayPopupInfo", QString::number(Value)); }

void LoadHistorySteps() { LoadLong("Display", "HistorySteps", Defaults::HistorySteps, HistorySteps); }
void SaveHistorySteps(std::int32_t Value) { Write("Display", "HistorySteps", QString::number(Value)); }

void LoadDefaultRenderer() { LoadText("Display", "DefaultRenderer", Defaults::DefaultRenderer, DefaultRenderer); }
void SaveDefaultRenderer(const QString& Value) { Write("Display", "DefaultRenderer", Value); }

void LoadSettings()
{
    LoadColorElement();
    LoadColorElementPoint();
    LoadColorGrid();
    LoadColorMesh();
    LoadColorMeshPoint();
    LoadColorViewportBG();
    LoadColorJoint();
    LoadColorJointPoint();
    LoadColorMeshGizmo();
    if (IDocumentWindow* w = modGlobal::ActiveDocumentWindow())
        w->SetCanvasBackColor(ColorViewportBG);
    LoadRulerMode();
    LoadRulerColorBG();
    LoadRulerColorFG();
    LoadGuideColor();
    LoadRuleFineGrid();
    LoadDisplayUpdateSpeed();
    LoadDisplaySnapRadius();
    LoadDisplayPopupInfo();
    LoadHistorySteps();
    LoadDefaultRenderer();
}

void FillUnitCombo(QComboBox* combo, const QString& unit)
{
    if (!combo)
        return;
    combo->clear();
    combo->addItems({QStringLiteral("Pixels"), QStringLiteral("cm"), QStringLiteral("mm"), QStringLiteral("Inch")});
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
