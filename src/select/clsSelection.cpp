#include "clsSelection.h"

void clsSelection::SelectAll(frmPattern* Window) {}
void clsSelection::SelectWholeObject(frmPattern* Window) {}
void clsSelection::SelectInvert(frmPattern* Window) {}
void clsSelection::DeselectAll(frmPattern* Window) {}
