// The mouse on a document window's rulers, guides and symmetry line, and
// the in-window drag of a guide or of the symmetry line. Guides are drawn on
// the canvas and found under the mouse by position.
//
// A drag begins at the first mouse move with the left button held and holds
// the mouse until the button is released; an outline of the dragged guide or
// line follows the pointer. The release drops it on what lies under the
// pointer: the canvas, a guide or the symmetry line move it there
// (ICanvasWindow::DragDrop), the ruler of a guide's own direction deletes the
// guide, and anywhere else takes no drop.
#pragma once

#include "DragSource.h"

class ICanvasWindow;

namespace modRulerInput {

// Handles the mouse on the window's two rulers, its symmetry line and the
// guides on its canvas.
void Attach(ICanvasWindow* Window);
// Begins dragging Source, a guide or the symmetry line of Window.
// A Fresh guide (just dragged out of a ruler) that no target takes is
// deleted.
void BeginDrag(ICanvasWindow* Window, const DragSource& Source, bool Fresh);
// True while a drag holds the mouse.
bool Dragging();

}  // namespace modRulerInput
