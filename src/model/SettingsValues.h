// The program settings, one global per key. They hold their zero values until
// the settings are first loaded at start-up; every subsystem reads them here.
#pragma once

#include <QString>
#include <cstdint>

namespace modSettings {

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
