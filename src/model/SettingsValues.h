// The program settings, one global per key. They hold their zero values until
// the settings are first loaded at start-up; every subsystem reads them here.
#pragma once

#include "platform/Colour.h"

#include <QString>
#include <cstdint>

namespace modSettings {

// The value each key takes when it is absent from the store.
namespace Defaults {
using platform::RGB;
constexpr std::int32_t ColorViewportBG = RGB(120, 120, 120);
constexpr std::int32_t ColorMeshPoint = RGB(255, 0, 0);
constexpr std::int32_t ColorMesh = 0;
constexpr std::int32_t ColorMeshGizmo = RGB(0, 255, 255);
constexpr std::int32_t ColorElementPoint = RGB(0, 200, 0);
constexpr std::int32_t ColorElement = 0;
constexpr std::int32_t ColorJointPoint = RGB(255, 128, 0);
constexpr std::int32_t ColorJoint = RGB(255, 0, 0);
constexpr std::int32_t ColorGrid = RGB(150, 150, 150);
constexpr const char* RulerMode = "cm";
constexpr std::int32_t RulerColorFG = RGB(180, 180, 180);
constexpr std::int32_t RulerColorBG = RGB(50, 50, 50);
constexpr std::int32_t GuideColor = RGB(50, 50, 50);
constexpr double RuleFineGrid = 4;
constexpr std::int32_t DisplayUpdateSpeed = 0;
constexpr double DisplaySnapRadius = 5;
constexpr std::int32_t DisplayPopupInfo = 1;
constexpr std::int32_t HistorySteps = 255;
constexpr const char* DefaultRenderer = "Hardware";
}  // namespace Defaults

extern std::int32_t ColorViewportBG;
extern std::int32_t ColorMeshPoint;
extern std::int32_t ColorMesh;
extern std::int32_t ColorMeshGizmo;
extern std::int32_t ColorElementPoint;
extern std::int32_t ColorElement;
extern std::int32_t ColorJointPoint;
extern std::int32_t ColorJoint;
extern std::int32_t ColorGrid;
extern QString RulerMode;
extern std::int32_t RulerColorFG;
extern std::int32_t RulerColorBG;
extern std::int32_t GuideColor;
extern double RuleFineGrid;
extern std::int32_t DisplayUpdateSpeed;
extern double DisplaySnapRadius;
extern std::int32_t DisplayPopupInfo;
extern std::int32_t HistorySteps;
extern QString DefaultRenderer;

// Puts every global at the default it takes when its key is absent.
void SetDefaults();
// Puts every global back at its zero value.
void ClearValues();

}  // namespace modSettings
