// The selection engine of one document window: click, band, key and menu
// selection, and the snapping of the pointer. Selection itself lives in the
// Selected flags of the document's points; the engine decides which kinds
// are tested, over which area and in which mode, records the history steps
// and asks the window to redraw.
#pragma once

#include <QString>
#include <cstdint>

class clsRuler;
class clsSampler;
class frmPattern;
class QTreeWidget;
namespace platform { class Surface; }

class clsSelection {
public:
    // Kept for the window's use; nothing reads it.
    std::int32_t PointHandleCount = 0;

    // ---- The object list ---------------------------------------------------
    // Opens the parameters dialog for the first selected row of the list
    // and redraws the window when it closes. A row that names no object of
    // the document only redraws.
    void EditObjectByName(QTreeWidget* Source, frmPattern* Target);
    // The selection becomes the objects of the list's selected rows; a row
    // that names no object selects nothing. Redraws; no history step.
    void SelectByName(QTreeWidget* Source, frmPattern* Target);
    // Renames object ObjectIndex of ObjectType ("Segment", "Mesh",
    // "Element"; a segment also takes Color) and records "Edit Object",
    // whatever the type. No redraw.
    void SetObjectProperties(std::int32_t ObjectIndex, const QString& ObjectType, const QString& Name,
                             std::int32_t Color, frmPattern* Target);

    // ---- Selection commands -------------------------------------------------
    // Each records "Select Objects" and redraws.
    void SelectAll(frmPattern* Target);
    void SelectWholeObject(frmPattern* Target);
    // Toggles every user, segment, mesh (element window: element) point on
    // the whole zoomed canvas, with the select tool armed unless the select
    // or move tool is; info texts keep their state.
    void SelectInvert(frmPattern* Target);
    // Clears the selection and records "Deselect Objects"; no redraw.
    void DeselectAll(frmPattern* Target);

    // ---- The rubber band ------------------------------------------------------
    // The band's anchor, zoomed picture pixels (the press point).
    void SetSelectionRectangleCoords(float X, float Y);
    // Erases the band drawn last and draws the one from the anchor to (X, Y),
    // as an inverting dotted outline.
    void ShowSelectionRectAngle(platform::Surface& Target, float X, float Y);
    // Forgets the drawn band; the window's next full redraw wipes it.
    void HideSelectionRectangle(frmPattern* Target);

    // ---- Click and band selection ------------------------------------------
    // With the select, move or weld tool armed: unless Shift is 2 (Ctrl
    // alone) deselects everything first ("Deselect Objects"), then toggles
    // every point (a whole info text) in the band from the anchor to (X, Y),
    // widened by 5 pixels, in whichever direction it was dragged. X, Y end on
    // the last point hit. True when something was hit; then AddToHistory
    // records "Select Objects". No redraw.
    bool SelectObject(frmPattern* Target, clsSampler* PatternSampler, float& X, float& Y, int Shift,
                      bool AddToHistory);

    // ---- Snapping the pointer ---------------------------------------------------
    // Moves X, Y (zoomed picture pixels) onto the object point found last,
    // then a guide, the symmetry axis and the grid, each step only when its
    // switch is on; each switch comes back telling whether its step snapped.
    // Without CheckNow it does nothing within 50 ms of its last run; without
    // TestOnly it also moves the mouse pointer there. True when any step
    // snapped.
    bool SnapMouseTo(frmPattern* Target, clsSampler* PatternSampler, clsRuler* Ruler, float& X, float& Y,
                     bool& SnapToGrid, bool& SnapToGuide, bool& SnapToSymmetry, bool& SnapToMeshPoint,
                     bool& SnapToSegmentPoint, bool& SnapToUserPoint, bool& SnapToElementPoint, bool& SnapToInfoText,
                     bool CheckNow, bool TestOnly);

private:
    // The band drawn last, picture pixels; all 0 when none is shown.
    std::int32_t BandLeft = 0;
    std::int32_t BandTop = 0;
    std::int32_t BandRight = 0;
    std::int32_t BandBottom = 0;
    // The band's anchor.
    float AnchorX = 0;
    float AnchorY = 0;
    // The monotonic clock at the end of the last snap that ran.
    std::int64_t LastSnapTime = 0;
};
