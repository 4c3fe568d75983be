/*
 * Holds the bodies of the selection commands declared in clsSelection.h. SnapMouseTo and
 * SelectObject both return false, so a caller sees no snap and no hit. SnapMouseTo also writes
 * false into each of its eight snap switches, even ones the caller passed in as true.
 */
#include "clsSelection.h"

void clsSelection::SelectAll(frmPattern* Window) {}
void clsSelection::SelectWholeObject(frmPattern* Window) {}
void clsSelection::SelectInvert(frmPattern* Window) {}
void clsSelection::DeselectAll(frmPattern* Window) {}

// Snapping and the rubber band are still to come: nothing snaps or is hit.
bool clsSelection::SnapMouseTo(frmPattern* Window, clsSampler* Sampler, clsRuler* Ruler, float& X, float& Y,
                               bool& SnapToGrid, bool& SnapToGuide, bool& SnapToSymmetry, bool& SnapToMeshPoint,
                               bool& SnapToSegmentPoint, bool& SnapToUserPoint, bool& SnapToElementPoint,
                               bool& SnapToInfoText, bool CheckNow, bool TestOnly)
{
    // Clearing all eight out switches means a caller that tests any one of them after the false
    // return reads no snap kind.
    SnapToGrid = SnapToGuide = SnapToSymmetry = SnapToMeshPoint = false;
    SnapToSegmentPoint = SnapToUserPoint = SnapToElementPoint = SnapToInfoText = false;
    return false;
}

void clsSelection::SetSelectionRectangleCoords(float X, float Y) {}
void clsSelection::ShowSelectionRectAngle(platform::Surface& Target, float X, float Y) {}
void clsSelection::HideSelectionRectangle(frmPattern* Window) {}

bool clsSelection::SelectObject(frmPattern* Window, clsSampler* Sampler, float X, float Y, int Shift,
                                bool AddToHistory)
{
    return false;
}
