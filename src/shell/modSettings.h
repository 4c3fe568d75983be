// Reading and writing the program settings (the globals are in
// model/SettingsValues.h), the unit lists, and the settings dialog.
#pragma once

#include "model/SettingsValues.h"

class QComboBox;

namespace modSettings {

// Reads every key into its global; a value the program cannot use gives the
// default. Also gives the active document's canvas its background.
void LoadSettings();

// One loader and one saver per row of the table: LoadColorViewportBG and
// SaveColorViewportBG, ..., LoadDisplayPopupInfo and SaveDisplayPopupInfo. A
// loader reads its key (its default when absent or unusable); a saver writes
// its key and leaves the global alone. A store that cannot be written is
// reported once per run; what it could not take is loaded until the program
// ends.
#define CORVANE_SETTING_PROCEDURES(Name, Group, K, ...) \
    void Load##Name();                                   \
    void Save##Name(KindTypes<Kind::K>::Argument Value);
CORVANE_SETTINGS(CORVANE_SETTING_PROCEDURES)
#undef CORVANE_SETTING_PROCEDURES

// The same for any row. A Percent row's saver takes the percentage and stores
// the factor.
void Load(const Setting& row);
void Save(const Setting& row, std::int32_t value);
void Save(const Setting& row, double value);
void Save(const Setting& row, const QString& value);

// Fills the list with the units RulerMode offers ("Pixels", "cm", "mm",
// "Inch") and shows the unit, or RulerMode when the unit is empty.
void FillUnitCombo(QComboBox* combo, const QString& unit);

// The modal "Settings" dialog at the tab that the action chooses:
// "ActionSetColorOptions" (and any other word) 1, "ActionSetRulerOptions" 2,
// "ActionSetDisplayOptions" 3. Returns when it has closed.
void ShowSettingsDialog(const QString& action);
// Stores the open dialog's values, reloads the globals and refreshes the
// active document window; false, with nothing stored, when the dialog
// refuses a value.
bool ApplySettings();

}  // namespace modSettings
