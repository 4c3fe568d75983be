// The object names of the tool-window controls that other windows read or
// set by name, under the tool window that holds them. Each constant holds
// its own name; the window that makes the control gives it this name.
#pragma once

#define CORVANE_CONTROL_NAME(name) inline constexpr char name[] = #name;

namespace ControlNames {

// ToolWindow::Sampler
CORVANE_CONTROL_NAME(cmdPoints)
CORVANE_CONTROL_NAME(cmdGetColor)
CORVANE_CONTROL_NAME(txtSampleRadius)
CORVANE_CONTROL_NAME(txtSampleAngle)
CORVANE_CONTROL_NAME(SliderStartAngle)
CORVANE_CONTROL_NAME(SliderColorTolerance)
CORVANE_CONTROL_NAME(optCCW)
CORVANE_CONTROL_NAME(picSampleColor)

// ToolWindow::MeshOptions
CORVANE_CONTROL_NAME(cmdAssignCrossSection)
CORVANE_CONTROL_NAME(txtSubdivisionX)
CORVANE_CONTROL_NAME(chkMeshSelectedOnly)
CORVANE_CONTROL_NAME(txtConvertSliceCount)
CORVANE_CONTROL_NAME(txtElementSliceCount)
CORVANE_CONTROL_NAME(txtElementSliceSpacing)
CORVANE_CONTROL_NAME(chkElementSelectedMeshOnly)

// ToolWindow::Numeric
CORVANE_CONTROL_NAME(chkScaleAbsolute)

// ToolWindow::SegmentPrimitives
CORVANE_CONTROL_NAME(cmdSegmentPaint)
CORVANE_CONTROL_NAME(txtLineSubdivisions)
CORVANE_CONTROL_NAME(txtNGonSubdivisions)
CORVANE_CONTROL_NAME(txtRevolution)
CORVANE_CONTROL_NAME(chkLimitPointCount)
CORVANE_CONTROL_NAME(txtLinePointLimit)

// ToolWindow::ObjectProperties
CORVANE_CONTROL_NAME(ListObjects)

}  // namespace ControlNames

#undef CORVANE_CONTROL_NAME
