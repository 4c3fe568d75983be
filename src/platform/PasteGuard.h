// Pastes into text boxes, each from one read of the clipboard. Qt 6.4's
// multi-line text boxes read the first format of the clipboard's data
// without looking whether there is one, and fault where there is none (on
// X11 whenever nothing owns the clipboard, or its owner has just left); Qt
// reads the live clipboard several times for one paste, and waits for an
// owner that does not answer each time.
#pragma once

#include <QtGui/qtguiglobal.h>

namespace platform {

// From now on every editable text box, those in Qt's own dialogs too, pastes
// through this layer: a paste key and a middle click read the clipboard (or
// the selection) once and insert exactly what that read gave; the context
// menu's Paste inserts what the menu's own read gave, and reads again only
// where the clipboard changed hands after the menu opened. Nothing to paste
// pastes nothing. On X the program reads
// the selections itself (XSelections), each independent of the other, and
// pastes its own copy from its own data. An owner that lets the wait for its
// answer run out costs that one wait: the repeats of the paste key whose
// press waited, and the gestures that came during the wait (taken in after
// it), ask it nothing; on X, while it owes that answer, each paste of its
// selection pastes nothing at once. Once the late answer has come, or the
// selection has changed hands, a new press of a paste key, a new middle
// click or a newly opened context menu asks again. Later calls do nothing.
void GuardPastes();

#if QT_CONFIG(xcb)
class XSelections;
// The program's own reader of the X selections; none off X.
const XSelections* SelectionReader();
#endif

}  // namespace platform
