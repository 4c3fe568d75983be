// The tool-mode flag that the canvas drawers read. It belongs to the tool
// modes of the shell, which set it; until they take it over it lives here.
#pragma once

namespace modUI {

// True while a drawing mode is active: the axis strip and the guide strips
// are hidden then.
extern bool DrawingToolLatch;

}  // namespace modUI
