#include "SettingsValues.h"

#include "platform/Colour.h"

namespace modSettings {

using platform::RGB;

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
    ColorViewportBG = RGB(120, 120, 120);
    ColorMeshPoint = RGB(255, 0, 0);
    ColorMesh = 0;
    ColorMeshGizmo = RGB(0, 255, 255);
    ColorElementPoint = RGB(0, 200, 0);
    ColorElement = 0;
    ColorJointPoint = RGB(255, 128, 0);
    ColorJoint = RGB(255, 0, 0);
    ColorGrid = RGB(150, 150, 150);
    RulerMode = QStringLiteral("cm");
    RulerColorFG = RGB(180, 180, 180);
    RulerColorBG = RGB(50, 50, 50);
    GuideColor = RGB(50, 50, 50);
    RuleFineGrid = 4;
    DisplayUpdateSpeed = 0;
    DisplaySnapRadius = 5;
    DisplayPopupInfo = 1;
    HistorySteps = 255;
    DefaultRenderer = QStringLiteral("Hardware");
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
