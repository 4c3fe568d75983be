// A paste with nothing to paste does nothing. Qt 6.4's multi-line text
// boxes read the first format of the clipboard's data without looking
// whether there is one, and fault where there is none (on X11 whenever
// nothing owns the clipboard or the selection); a line edit would delete its
// selected text.
#pragma once

namespace platform {

// Watches every text box from now on, those in Qt's own dialogs too: a paste
// key, a middle click and the context menu's Paste do nothing while the
// clipboard (or, where they paste it, the selection) holds nothing. Later
// calls do nothing.
void GuardPastes();

}  // namespace platform
