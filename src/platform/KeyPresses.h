// Which window each key belongs to: the window of its first press. A key
// stays down from its first press to its real release; on X a press of a key
// that is down is a repeat, whatever the server says. Where the window system
// has no keyboard probe, Qt flags every repeat, and a press it does not flag
// is a first press, though the key's release went elsewhere. Repeats and the
// release act in the key's window or nowhere: a dialog that closed on the
// press leaves them unused, and a key held in another program is no
// window's. A first press always goes on, however it travels (its shortcut
// override then the press, a completion list handing it to its box, a widget
// to its parent); a key another program sent is a press of its own. A window
// that acts on a key's release asks whether it had the press.
#pragma once

#include <QtGlobal>
#include <functional>
#include <optional>

class QKeyEvent;
class QWidget;

namespace platform {

// Watches every key from now on; later calls do nothing. On X the server is
// asked to send a held key's repeats as presses alone, with one release
// when the key is let go, and every press and release on the keyboard.
void WatchKeyPresses();
// Whether the window of `w` had the first press of the key `release` lets
// go of (for a repeat's release, of the key still held).
bool HadKeyPress(const QWidget* w, const QKeyEvent* release);
// Calls `act` at once when `release` is the real release of a key whose
// first press the window of `w` had, and `w` is shown: never for a repeat,
// and once for a release.
void OnLastKeyRelease(QWidget* w, const QKeyEvent* release, const std::function<void()>& act);

// Which press on the keyboard a key event belongs to, as the window system
// tells it: every press of a key is counted, wherever it went (another
// program, a window since gone). An event of a press the program did not
// have is no window's, and a key whose release went elsewhere is pressed
// anew by its next press.
struct KeyPlace {
    // The presses of the key so far, this one's included.
    quint32 Press = 0;
    // The event is that press itself, not a repeat of it.
    bool First = false;
};
// X has one, though the server may tell no places; Wayland and the
// offscreen platform have none.
struct KeyboardProbe {
    // Nothing for an event the keyboard did not make (sent by another
    // program, or by the program itself), or where the server tells none.
    std::function<std::optional<KeyPlace>(const QKeyEvent&)> Place;
};
// Replaces the window system's probe (tests); an empty probe puts it back.
void SetKeyboardProbe(KeyboardProbe probe);
// Which press on the keyboard `key` belongs to; nothing where the window
// system does not tell it (a key another program sent, no key watch).
std::optional<KeyPlace> PlaceOf(const QKeyEvent& key);

}  // namespace platform
