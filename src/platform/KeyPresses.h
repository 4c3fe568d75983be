// Which window each key belongs to: the window of its first press. A key
// stays down from its first press to its real release; a press of a key that
// is down is a repeat, whatever the window system says. Repeats and the
// release act in the key's window or nowhere: a dialog that closed on the
// press leaves them unused, and a key held in another program is no
// window's. A window that acts on a key's release asks whether it had the
// press.
#pragma once

#include <QSet>
#include <functional>
#include <optional>

class QKeyEvent;
class QWidget;

namespace platform {

// Watches every key from now on; later calls do nothing. On X the server is
// asked to send a held key's repeats as presses alone, with one release
// when the key is let go.
void WatchKeyPresses();
// Whether the window of `w` had the first press of the key `release` lets
// go of (for a repeat's release, of the key still held).
bool HadKeyPress(const QWidget* w, const QKeyEvent* release);
// Calls `act` at once when `release` is the real release of a key whose
// first press the window of `w` had, and `w` is shown: never for a repeat,
// and once for a release.
void OnLastKeyRelease(QWidget* w, const QKeyEvent* release, const std::function<void()>& act);

// The keyboard as the window system tells it. The keys held down are read
// whenever a window of the program gets the keyboard: keys let go meanwhile
// are let go, keys held that the program did not see pressed are no
// window's. A key event's place among the window system's key events orders
// the reads with the events, and tells a release that never reached a
// widget (its window gone or blocked): the key's next press is a new one.
struct KeysDown {
    // Native scan codes.
    QSet<quint32> ScanCodes;
    // Where the keys were read, as KeyPlace::At counts.
    quint32 At = 0;
};
struct KeyPlace {
    quint32 At = 0;
    // The releases of the key the window system sent before the event,
    // whether they reached a widget or not.
    std::optional<quint32> Releases;
};
struct KeyboardProbe {
    std::function<std::optional<KeysDown>()> Read;
    // Nothing for an event the window system did not send. A read holds
    // from the first key event at or after it; without `Place` it holds at
    // once.
    std::function<std::optional<KeyPlace>(const QKeyEvent&)> Place;
};
// Replaces the window system's probe (tests); a probe without `Read` puts
// it back.
void SetKeyboardProbe(KeyboardProbe probe);

}  // namespace platform
