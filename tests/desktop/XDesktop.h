// The desktop around the program, seen and driven the way task bars and
// pagers do it: a connection of its own to the X server,
// requests to the window manager, and the properties it sets on the
// program's windows. Waits always end: each has a time limit.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct xcb_connection_t;
class QWidget;

namespace desktop {

using Window = std::uint32_t;

// ICCCM WM_STATE.
enum class WmState { Withdrawn = 0, Normal = 1, Iconic = 3 };

class XDesktop {
public:
    XDesktop();
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    bool Connected() const { return m_c != nullptr; }
    // The window manager's own name, once one manages the screen; empty before.
    QString WindowManager();

    static Window Of(QWidget* w);

    WmState State(Window w);
    // The _NET_WM_STATE atoms' names ("_NET_WM_STATE_HIDDEN", ...).
    QList<QString> NetState(Window w);
    bool Maximised(Window w);
    // The client area in the root window's pixels, as the X server has it.
    QRect Geometry(Window w);
    // The frame's widths around the client area (_NET_FRAME_EXTENTS); none
    // before the window manager frames the window.
    std::optional<QMargins> FrameExtents(Window w);
    // The whole screen in its own pixels: the root window.
    QRect Screen();
    // The part of the screen that panels and task bars leave to windows
    // (_NET_WORKAREA); the whole screen where the window manager sets none.
    QRect WorkArea();
    // The base size that WM_NORMAL_HINTS gives the window manager, where
    // it gives one.
    std::optional<QSize> BaseSize(Window w);
    // The window the window belongs to for the window manager
    // (WM_TRANSIENT_FOR); 0 for none.
    Window TransientFor(Window w);
    // Whether the window manager offers the action (_NET_WM_ALLOWED_ACTIONS).
    bool Allows(Window w, const char* action);
    Window Active();
    // The window that has the keyboard, as the X server has it now: a window
    // manager may name a window active before it hands it the keyboard.
    Window Focus();
    // The managed windows, bottom to top.
    QList<Window> Stacking();
    // Whether the window stands above the other in the X server's own
    // stacking order: that of the root window's children, the frames the
    // window manager puts them in.
    bool Above(Window w, Window other);

    // The managed windows bottom to top, with their names and states, the
    // active one marked: for failure messages.
    std::string Describe();

    // A task bar's or pager's requests.
    void Iconify(Window w);
    void Activate(Window w);
    // Maximised, as a pager asks it.
    void Maximise(Window w);
    // Whether the window manager has taken in every request sent before:
    // it sets a state of the window's and takes it off again.
    bool Barrier(Window w);
    // The window up and active, as the user's click on it leaves it (with
    // `keyboard`, holding the keyboard too), once the program has taken it
    // in. It is activated once the program has taken in what it was told,
    // and the window manager what the program asked then (a barrier on the
    // program's main window): a request the program made before would
    // otherwise activate another window after it. Clicked again, as a user
    // would, where it did not become active.
    bool ActivateAndWait(QWidget* w, QWidget* main, bool keyboard = false);

    // Keys as the X server takes them from a keyboard.
    void KeyDown(std::uint32_t keysym);
    void KeyUp(std::uint32_t keysym);
    void Key(std::uint32_t keysym, std::uint32_t modifierKeysym = 0);

    // Text typed on the keyboard at a typist's pace: each character's key
    // pressed and let go, Shift held for a capital, `msPerKey` between
    // characters. Letters, digits, blanks and the keys of "/-." only.
    void Type(const QString& text, int msPerKey);
    // Keys another program sends to the window with XSendEvent, as
    // on-screen keyboards and automation tools do: each character's press
    // and release (Shift in the state for a capital).
    void SendKey(Window w, std::uint32_t keysym, bool shift = false);
    void SendText(Window w, const QString& text);

    // The pointer moved to a point of the screen.
    void MovePointer(int x, int y);
    // A mouse button clicked at a point of the screen, as the pointer does it.
    void Click(std::uint8_t button, int x, int y);
    // A button pressed at a point, and let go, as a hand does it: the program
    // may take in the press before the button is let go.
    void ButtonDown(std::uint8_t button, int x, int y);
    void ButtonUp(std::uint8_t button);
    // The X server's own key repeats for a held key, on or off for every
    // key (as `xset r on` and `xset r off` set them).
    void SetAutoRepeat(bool on);
    bool AutoRepeat();
    // A window of another program, shown with the name; closed again.
    Window OpenWindow(const char* name);
    void CloseWindow(Window w);

    // Waits while the event loop runs, at most the time limit.
    static bool WaitFor(const std::function<bool()>& condition, int ms = 30000);

    // Waits, at most the time limit, without running the event loop: the
    // program takes in nothing meanwhile, as while it is busy.
    static bool WaitWhileBusy(const std::function<bool()>& condition, int ms = 30000);
    // Runs the event loop until the program has taken in all that the X
    // server reported to it before: a property set on the window from here
    // is reported after it.
    bool TakenIn(Window w);

    // The X server's time now, as it stamps events.
    std::uint32_t ServerTime();

private:
    std::uint32_t Atom(const char* name);
    QList<std::uint32_t> Property32(Window w, const char* name);
    std::uint8_t Keycode(std::uint32_t keysym);
    void SendToRoot(Window w, const char* type, std::uint32_t d0, std::uint32_t d1 = 0, std::uint32_t d2 = 0);

    xcb_connection_t* m_c = nullptr;
    Window m_root = 0;
    QHash<QByteArray, std::uint32_t> m_atoms;
    QHash<std::uint32_t, std::uint8_t> m_keycodes;
};

}  // namespace desktop
