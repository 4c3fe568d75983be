/*
 * Moves the mouse pointer through the handler kept in a function-local static, or through
 * QCursor::setPos when that handler is empty.
 */
#include "Cursor.h"

#include <QCursor>

namespace platform {
namespace {
std::function<void(const QPoint&)>& Handler()
{
    static std::function<void(const QPoint&)> h;
    return h;
}
}  // namespace

void SetCursorPos(const QPoint& global)
{
    if (Handler())
        Handler()(global);
    else
        QCursor::setPos(global);
}

void SetCursorPosHandler(std::function<void(const QPoint&)> handler) { Handler() = std::move(handler); }

}  // namespace platform
