// Where the program takes each of its windows to be.
#pragma once

namespace platform {

// Takes each top-level window's place, as the window manager reports it,
// from the X server itself. A window manager reports a window's place in a
// configure event of its own, which Qt takes as it stands; icewm reports a
// window shown again in its "above" layer 19 px lower than it put it, so Qt
// took the window for somewhere it was not (drop-down lists and menus
// opened off their boxes). Once is enough; it lasts as long as
// the application. Nothing off X.
void TakeWindowPlacesFromServer();

}  // namespace platform
