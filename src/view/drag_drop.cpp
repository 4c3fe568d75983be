// Dropping a guide or the symmetry line on the canvas.
#include "shell/frmPattern.h"

void frmPattern::DragDrop(QWidget* Source, float X, float Y) {}
