// Which window each key's press went to. A window that acts on a key's
// release asks whether it had the press: a key whose press closed a dialog
// over it is the dialog's alone, though its release comes to the window.
#pragma once

class QKeyEvent;
class QWidget;

namespace platform {

// Notes the window of every key press from now on; later calls do nothing.
void WatchKeyPresses();
// Whether the window of `w` had the press of the key `release` lets go of
// (for an autorepeated release, of the key still held).
bool HadKeyPress(const QWidget* w, const QKeyEvent* release);

}  // namespace platform
