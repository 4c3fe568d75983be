// Reading and writing the program settings (the globals are in
// model/SettingsValues.h), the unit lists, and the settings dialog.
#pragma once

#include "model/SettingsValues.h"

#include <optional>

class QComboBox;

namespace modSettings {

// Reads every key into its global; a value that does not convert leaves the
// global as it was. Also gives the active document's canvas its background.
void LoadSettings();

// One loader and one saver per key. A loader reads its key (its default when
// absent); a saver writes its key and leaves the global alone.
void LoadColorViewportBG();
void SaveColorViewportBG(std::int32_t Value);
void LoadColorMeshPoint();
void SaveColorMeshPoint(std::int32_t Value);
void LoadColorMesh();
void SaveColorMesh(std::int32_t Value);
void LoadColorMeshGizmo();
void SaveColorMeshGizmo(std::int32_t Value);
void LoadColorElementPoint();
void SaveColorElementPoint(std::int32_t Value);
void LoadColorElement();
void SaveColorElement(std::int32_t Value);
void LoadColorJointPoint();
void SaveColorJointPoint(std::int32_t Value);
void LoadColorJoint();
void SaveColorJoint(std::int32_t Value);
void LoadColorGrid();
void SaveColorGrid(std::int32_t Value);
void LoadRulerMode();
void SaveRulerMode(const QString& Value);
void LoadRulerColorFG();
void SaveRulerColorFG(std::int32_t Value);
void LoadRulerColorBG();
void SaveRulerColorBG(std::int32_t Value);
void LoadGuideColor();
void SaveGuideColor(std::int32_t Value);
void LoadRuleFineGrid();
// Takes the percentage; stores it divided by 100.
void SaveRuleFineGrid(double Value);
void LoadDisplayUpdateSpeed();
void SaveDisplayUpdateSpeed(std::int32_t Value);
void LoadDisplaySnapRadius();
void SaveDisplaySnapRadius(double Value);
void LoadDisplayPopupInfo();
void SaveDisplayPopupInfo(std::int32_t Value);
void LoadHistorySteps();
void SaveHistorySteps(std::int32_t Value);
void LoadDefaultRenderer();
void SaveDefaultRenderer(const QString& Value);

// Fills the list with "Pixels", "cm", "mm", "Inch" and shows the unit, or
// RulerMode when the unit is empty.
void FillUnitCombo(QComboBox* combo, const QString& unit);

// The modal "Settings" dialog at the tab that the action chooses:
// "ActionSetColorOptions" (and any other word) 1, "ActionSetRulerOptions" 2,
// "ActionSetDisplayOptions" 3. Returns when it has closed.
void ShowSettingsDialog(const QString& action);
// Stores the open dialog's values, reloads the globals and refreshes the
// active document window.
void ApplySettings();

// Number conversions in the user's locale, shared with the dialog: nothing
// when the text is not a finite number (or, for Long, beyond 32 bits; a
// fraction rounds half to even).
std::optional<double> ToDouble(const QString& text);
std::optional<std::int32_t> ToLong(const QString& text);
// A double as the user's locale writes it: at most 15 digits, no grouping.
QString NumberText(double value);

}  // namespace modSettings
