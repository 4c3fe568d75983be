// What the model needs of the document window that holds it. The window
// implements this; the model finds it through the owner of a target picture.
#pragma once

#include <QString>

class QObject;

namespace platform { class PictureBox; }

class IPatternWindow {
public:
    virtual ~IPatternWindow() = default;
    // The draggable symmetry-line control.
    virtual void HideSymmetryLine() = 0;
    // Places the symmetry-line control on the canvas picture (picture pixels)
    // and shows or hides it.
    virtual void PlaceSymmetryLine(double Top, double Left, double Height, bool Visible) {}
    // The outline sampler's radius text (user's locale) and start angle in
    // whole degrees, as its window holds them; these are its defaults.
    virtual QString SamplerRadiusText() const { return QStringLiteral("30"); }
    virtual int SamplerStartAngle() const { return 0; }
};

// The window that owns `target`, or nullptr.
IPatternWindow* WindowOf(const platform::PictureBox* target);
