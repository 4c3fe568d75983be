// The selection commands of one document window. Selection itself lives in
// the Selected flags of the document's points.
#pragma once

class frmPattern;

class clsSelection {
public:
    // Each records its history step and redraws the window.
    void SelectAll(frmPattern* Window);
    void SelectWholeObject(frmPattern* Window);
    void SelectInvert(frmPattern* Window);
    // Clears the selection and records "Deselect Objects"; no redraw.
    void DeselectAll(frmPattern* Window);
};
