// Moving the mouse pointer. Tests replace the move.
#pragma once

#include <QPoint>
#include <functional>

namespace platform {

// Puts the mouse pointer at the screen position.
void SetCursorPos(const QPoint& global);
// Replaces the move; an empty function restores the system's.
void SetCursorPosHandler(std::function<void(const QPoint&)> handler);

}  // namespace platform
