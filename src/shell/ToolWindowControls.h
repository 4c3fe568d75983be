// What the document window reads from and writes to the tool windows of
// other subsystems: a control found by its object name (ControlNames) in the
// tool window, or the control's default while the window or the control is
// not there.
// Numbers typed in them convert with platform::ToDouble and ToLong.
#pragma once

#include "modView.h"
#include "platform/ControlNames.h"

#include <QString>
#include <cstdint>

namespace modView {

// A text box's text.
QString ControlText(ToolWindow which, const char* name, const QString& Default);
// A check box or option button set.
bool ControlChecked(ToolWindow which, const char* name, bool Default);
// A slider's value.
int ControlValue(ToolWindow which, const char* name, int Default);
// A colour box's colour (0x00BBGGRR), and setting it.
std::int32_t ControlColor(ToolWindow which, const char* name, std::int32_t Default);
void SetControlColor(ToolWindow which, const char* name, std::int32_t Colour);

}  // namespace modView
