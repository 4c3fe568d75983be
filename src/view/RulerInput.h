// The mouse on a document window's rulers, guides and symmetry line, and
// the in-window drag of a guide or of the symmetry line.
//
// A drag begins at the first mouse move with the left button held and holds
// the mouse until the button is released; an outline of the dragged control
// follows the pointer. The release drops the control on what lies under the
// pointer: the canvas, a guide or the symmetry line move it there
// (frmPattern::DragDrop), the ruler of a guide's own direction deletes the
// guide, and anywhere else takes no drop.
#pragma once

class frmPattern;
class QWidget;

namespace modRulerInput {

// Handles the mouse on the window's two rulers and its symmetry line.
void Attach(frmPattern* Window);
// Handles the mouse on one guide control of the window.
void AttachGuide(frmPattern* Window, QWidget* Control);
// Begins dragging Source, a guide control or the symmetry line of Window.
// A Fresh guide (just dragged out of a ruler) that no target takes is
// deleted.
void BeginDrag(frmPattern* Window, QWidget* Source, bool Fresh);
// True while a drag holds the mouse.
bool Dragging();

}  // namespace modRulerInput
