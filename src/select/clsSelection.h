// The selection commands of one document window. Selection itself lives in
// the Selected flags of the document's points.
#pragma once

class clsRuler;
class clsSampler;
class frmPattern;
namespace platform { class Surface; }

class clsSelection {
public:
    // Each records its history step and redraws the window.
    void SelectAll(frmPattern* Window);
    void SelectWholeObject(frmPattern* Window);
    void SelectInvert(frmPattern* Window);
    // Clears the selection and records "Deselect Objects"; no redraw.
    void DeselectAll(frmPattern* Window);

    // ---- Pointer snapping and the rubber band -----------------------------
    // Moves X, Y (zoomed picture pixels) onto what it snaps to; each switch
    // that is on comes back telling whether its kind snapped. Without
    // CheckNow it does nothing within 50 ms of its last run; without
    // TestOnly it also moves the system pointer.
    bool SnapMouseTo(frmPattern* Window, clsSampler* Sampler, clsRuler* Ruler, float& X, float& Y, bool& SnapToGrid,
                     bool& SnapToGuide, bool& SnapToSymmetry, bool& SnapToMeshPoint, bool& SnapToSegmentPoint,
                     bool& SnapToUserPoint, bool& SnapToElementPoint, bool& SnapToInfoText, bool CheckNow,
                     bool TestOnly);
    // The band's anchor.
    void SetSelectionRectangleCoords(float X, float Y);
    // Draws the band from the anchor to (X, Y), erasing the previous one.
    void ShowSelectionRectAngle(platform::Surface& Target, float X, float Y);
    // Forgets the drawn band.
    void HideSelectionRectangle(frmPattern* Window);
    // With the select, move or weld tool armed: selects what lies in the band
    // from the anchor to (X, Y) (Shift 2 adds to the selection); true when
    // something was hit. AddToHistory records "Select Objects".
    bool SelectObject(frmPattern* Window, clsSampler* Sampler, float X, float Y, int Shift, bool AddToHistory);
};
