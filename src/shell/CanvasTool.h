// The canvas tools: one object per tool mode, armed by its flag in the
// tool-mode table (ToolModes.cpp). The document window keeps the steps every
// tool shares (the busy check, snapping, the ruler readout, the rubber band,
// the selection at the release) and hands the rest of each canvas mouse
// event and key to the armed tool. A tool keeps nothing itself: what lasts
// between events is the window's ToolState and modUI::ToolClickStep.
#pragma once

#include "platform/KeyCodes.h"

#include <QString>
#include <cstdint>

class frmPattern;

// What the canvas tools keep between events, one per document window.
// Positions are zoomed canvas pixels.
struct ToolState {
    // Where the move drag first was over an object point.
    float MoveStartX = 0;
    float MoveStartY = 0;
    bool MoveDragging = false;
    bool MoveDragMoved = false;  // the drag has moved the selection
    bool MoveDragChanged = false;  // the drag has moved a selected point: its release records the step
    bool RotateDragging = false;
    bool RotatePivotFixed = false;  // a right click pins the pivot, the next frees it
    bool ScaleDragging = false;
    bool ScalePivotFixed = false;
    bool LineStarted = false;
    double LineStartX = 0;
    double LineStartY = 0;
    bool CircleStarted = false;
    double CircleCenterX = 0;
    double CircleCenterY = 0;
    std::int32_t WeldTargetSegment = 0;
    std::int32_t WeldSourceSegment = 0;
    double RotatePivotX = 0;
    double RotatePivotY = 0;
    double ScalePivotX = 0;
    double ScalePivotY = 0;
    float PaintLastY = 0;
    float PaintLastX = 0;
    // The pointer at the previous canvas mouse event.
    float LastMouseY = 0;
    float LastMouseX = 0;
    // Segment the polygon and freehand tools add to; 0 = the next point starts one.
    std::int32_t DrawnSegmentIndex = 0;
    std::int32_t CrossSectionOutlineSegment = 0;
    std::int32_t CrossSectionShapeSegment = 0;
};

// A canvas mouse event as the tools see it.
struct ToolEvent {
    int Button = 0;  // 1 left, 2 right, 4 middle
    int Shift = 0;   // 1 Shift, 2 Ctrl, 4 Alt
    float X = 0;
    float Y = 0;
    // Press: the window draws (OutputMode::Pattern) and has its document.
    bool Drawing = false;
    // Move: the object test found an object point (X, Y lie on it).
    bool OverObject = false;
    // Release: the release ended a move drag instead of selecting in the band.
    bool EndedMoveDrag = false;

    // Every modifier test compares the mask with 2: Ctrl alone.
    bool Ctrl() const { return Shift == ShiftMask::Ctrl; }
};

class CanvasTool {
public:
    virtual ~CanvasTool() = default;

    // The key of the canvas cursor in the main frame's cursor images.
    virtual QString Cursor() const = 0;
    // Mouse down, any button, before the window's DrawWindow; true ends the
    // handler there (the last mouse position is not stored).
    virtual bool Down(frmPattern& Window, const ToolEvent& e) { return false; }
    // The left press, inside DrawWindow; the result is DrawWindow's.
    virtual bool Press(frmPattern& Window, const ToolEvent& e) { return false; }
    // A mouse move with the left button held, after the rubber band and the
    // object test.
    virtual void Move(frmPattern& Window, const ToolEvent& e) {}
    // The left release, after the selection and before the band is hidden
    // and the window redrawn.
    virtual void Release(frmPattern& Window, const ToolEvent& e) {}
    // A key of KeyWindow; true when the tool took it, so that the key's own
    // command does not run.
    virtual bool Key(frmPattern& Window, std::int16_t KeyCode, std::int16_t Shift) { return false; }

    // The rubber band follows the left drag: the press sets its anchor and
    // each move draws it.
    virtual bool DrawsBand() const { return false; }
    // A left press in a drawing window goes on with the segment being drawn
    // (DrawnSegmentIndex) instead of starting afresh.
    virtual bool ContinuesSegment() const { return false; }
};

// The one object of a tool class, made at its first use.
template <class Tool>
CanvasTool& ToolObject()
{
    static Tool tool;
    return tool;
}
