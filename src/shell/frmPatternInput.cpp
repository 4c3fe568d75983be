// Mouse presses on the canvas and keys of the document window.
#include "ToolModes.h"
#include "frmPattern.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// The key's virtual-key code, or 0 for a key the window has no use for.
std::int16_t VirtualKey(const QKeyEvent* e)
{
    const int k = e->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return std::int16_t(k);  // 65..90
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return std::int16_t(k);  // 48..57
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return std::int16_t(112 + (k - Qt::Key_F1));
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    switch (k) {
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Space: return 32;
    case Qt::Key_Plus: return keypad ? 107 : 187;
    case Qt::Key_Minus: return keypad ? 109 : 189;
    default: return 0;
    }
}

std::int16_t ShiftMask(Qt::KeyboardModifiers m)
{
    std::int16_t mask = 0;
    if (m & Qt::ShiftModifier)
        mask |= 1;
    if (m & Qt::ControlModifier)
        mask |= 2;
    if (m & Qt::AltModifier)
        mask |= 4;
    return mask;
}

}  // namespace

void frmPattern::keyPressEvent(QKeyEvent* e)
{
    if (const std::int16_t key = VirtualKey(e))
        KeyWindow(key, ShiftMask(e->modifiers()));
    QWidget::keyPressEvent(e);
}

void frmPattern::CanvasMouseDown(const QMouseEvent* e)
{
    // Every press on the canvas marks the document changed.
    Changed = true;
    if (e->button() == Qt::LeftButton)
        DrawWindow(1, ShiftMask(e->modifiers()), float(e->position().x()), float(e->position().y()));
}

void frmPattern::KeyWindow(std::int16_t KeyCode, std::int16_t Shift) {}

bool frmPattern::DrawWindow(int Button, int Shift, float X, float Y) { return false; }

void frmPattern::ResetDrawingModes()
{
    RotatePivotFixed = false;
    modUI::ToolClickStep = 0;
}
