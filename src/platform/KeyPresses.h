// Which window each key's press went to. A window that acts on a key's
// release asks whether it had the press: a key whose press closed a dialog
// over it is the dialog's alone, though its release comes to the window.
// The repeats of a held key belong to its press, wherever they land.
#pragma once

#include <functional>

class QKeyEvent;
class QWidget;

namespace platform {

// Notes the window of every key press from now on; later calls do nothing.
void WatchKeyPresses();
// Whether the window of `w` had the press of the key `release` lets go of
// (for a repeat, of the key still held).
bool HadKeyPress(const QWidget* w, const QKeyEvent* release);
// Calls `act` when `release` ends the press of a key that the window of `w`
// had: never for a repeat, nor once `w` is gone or hidden. A release from
// the window system is known to end the press once the events it sent with
// it are taken in, so `act` runs later.
void OnLastKeyRelease(QWidget* w, const QKeyEvent* release, std::function<void()> act);

}  // namespace platform
