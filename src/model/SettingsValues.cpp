#include "SettingsValues.h"

namespace modSettings {

std::int32_t ColorViewportBG = 0;
std::int32_t ColorMeshPoint = 0;
std::int32_t ColorMesh = 0;
std::int32_t ColorMeshGizmo = 0;
std::int32_t ColorElementPoint = 0;
std::int32_t ColorElement = 0;
std::int32_t ColorJointPoint = 0;
std::int32_t ColorJoint = 0;
std::int32_t ColorGrid = 0;
QString RulerMode;
std::int32_t RulerColorFG = 0;
std::int32_t RulerColorBG = 0;
std::int32_t GuideColor = 0;
double RuleFineGrid = 0;
std::int32_t DisplayUpdateSpeed = 0;
double DisplaySnapRadius = 0;
std::int32_t DisplayPopupInfo = 0;
std::int32_t HistorySteps = 0;
QString DefaultRenderer;

void SetDefaults()
{
    ColorViewportBG = Defaults::ColorViewportBG;
    ColorMeshPoint = Defaults::ColorMeshPoint;
    ColorMesh = Defaults::ColorMesh;
    ColorMeshGizmo = Defaults::ColorMeshGizmo;
    ColorElementPoint = Defaults::ColorElementPoint;
    ColorElement = Defaults::ColorElement;
    ColorJointPoint = Defaults::ColorJointPoint;
    ColorJoint = Defaults::ColorJoint;
    ColorGrid = Defaults::ColorGrid;
    RulerMode = QString::fromLatin1(Defaults::RulerMode);
    RulerColorFG = Defaults::RulerColorFG;
    RulerColorBG = Defaults::RulerColorBG;
    GuideColor = Defaults::GuideColor;
    RuleFineGrid = Defaults::RuleFineGrid;
    DisplayUpdateSpeed = Defaults::DisplayUpdateSpeed;
    DisplaySnapRadius = Defaults::DisplaySnapRadius;
    DisplayPopupInfo = Defaults::DisplayPopupInfo;
    HistorySteps = Defaults::HistorySteps;
    DefaultRenderer = QString::fromLatin1(Defaults::DefaultRenderer);
}

void ClearValues()
{
    ColorViewportBG = ColorMeshPoint = ColorMesh = ColorMeshGizmo = 0;
    ColorElementPoint = ColorElement = ColorJointPoint = ColorJoint = ColorGrid = 0;
    RulerMode.clear();
    RulerColorFG = RulerColorBG = GuideColor = 0;
    RuleFineGrid = 0;
    DisplayUpdateSpeed = 0;
    DisplaySnapRadius = 0;
    DisplayPopupInfo = 0;
    HistorySteps = 0;
    DefaultRenderer.clear();
}

}  // namespace modSettings
