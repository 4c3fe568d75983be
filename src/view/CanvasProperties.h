// The canvas properties dialog of a document window.
#pragma once

class frmPattern;

namespace modView {

// Fills the dialog from the window's canvas and shows it modally; OK applies
// its values to the canvas.
void ShowCanvasProperties(frmPattern* Window);

}  // namespace modView
