// What the model needs of the document window that holds it. The window
// implements this and hands itself to the model operations that need it.
#pragma once

#include "OutputMode.h"

#include <QString>

#include <memory>

class clsMesh;
class clsSampler;
namespace platform { class Surface; }

namespace modXML { class XmlTree; }

class IPatternWindow {
public:
    virtual ~IPatternWindow() = default;
    // The draggable symmetry-line control.
    virtual void HideSymmetryLine() = 0;

    // ---- Canvas, output mode and files -----------------------------------
    // The window overrides these; the defaults let a window without a canvas
    // (or a test stand-in) ignore what it does not hold.
    // Sizes the canvas picture (picPattern), first its width, then its
    // height, in whole pixels.
    virtual void ResizeCanvasPicture(int Width, int Height) {}
    virtual clsSampler* GetPatternSampler() { return nullptr; }
    // The document's name as the caption shows it.
    virtual QString DocumentName() const { return {}; }
    // The window's document.
    virtual std::shared_ptr<clsMesh> GetMeshEngine() const { return {}; }
    virtual OutputMode getOutputMode() const { return {}; }
    virtual void SetOutputMode(const OutputMode& Value) {}
    // The canvas picture's surface, on which info texts are measured.
    virtual platform::Surface* MeasuringSurface() { return nullptr; }
    // The texts "Number of Slices" and "Subdivision (if applicable)" of the
    // mesh tool window.
    virtual QString MeshSliceCountText() const { return QStringLiteral("8"); }
    virtual QString MeshSubdivisionText() const { return QStringLiteral("3"); }
    virtual void RefreshWindow(bool RefreshNow) {}
    // The grid view switch.
    virtual bool ViewGrid() const { return false; }
    virtual void ToggleGrid() {}
    // Sets the document's symmetry axis at canvas-picture x X (red, size 1).
    virtual void SetSymmetryAxis(double X) {}
    // The ruler section of a document file, written and read by the window's
    // ruler.
    virtual void SaveRuler(modXML::XmlTree& Tree) {}
    virtual void LoadRuler(const modXML::XmlTree& Tree) {}
    // Places the symmetry-line control on the canvas picture (picture pixels)
    // and shows or hides it.
    virtual void PlaceSymmetryLine(double Top, double Left, double Height, bool Visible) {}
    // The outline sampler's radius text (user's locale) and start angle in
    // whole degrees, as its window holds them; these are its defaults.
    virtual QString SamplerRadiusText() const { return QStringLiteral("30"); }
    virtual int SamplerStartAngle() const { return 0; }
};
