// What the model needs of the document window that holds it. The window
// implements this; the model finds it through the owner of a target picture.
#pragma once

class QObject;

namespace platform { class PictureBox; }

class IPatternWindow {
public:
    virtual ~IPatternWindow() = default;
    // The draggable symmetry-line control.
    virtual void HideSymmetryLine() = 0;
};

// The window that owns `target`, or nullptr.
IPatternWindow* WindowOf(const platform::PictureBox* target);
