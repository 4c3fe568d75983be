// The size hints every window of the program gives the window manager.
#pragma once

namespace platform {

// Gives every window, before it is mapped, a base size the window manager
// can take: never a negative one. On a scaled screen Qt gives every window
// a resize increment, and with it the window's base size, which is
// (-1, -1) scaled where the widget never set its own; a window manager that
// does arithmetic on it (fluxbox) makes the window as large as the X server
// allows. Once is enough; it lasts as long as the application.
void KeepSizeHintsSound();

}  // namespace platform
