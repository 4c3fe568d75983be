// The rulers of a document window: origin and guides. Drawing, units and
// the guide controls are still to come; the origin and the guides already
// go to and come from the document file.
#pragma once

#include "model/Guide.h"

#include <QList>
#include <cstdint>

class IPatternWindow;
class frmPattern;
namespace platform { class PictureBox; }
namespace modXML { class XmlTree; }

class clsRuler {
public:
    float OriginX = 0;  // unzoomed canvas pixels
    float OriginY = 0;
    // Entries 0..count; entry 0 unused.
    QList<Guide> HGuides;
    QList<Guide> VGuides;
    std::int32_t HGuideCount = 0;
    std::int32_t VGuideCount = 0;

    // Appends an active guide.
    void AddHGuide(float Y);
    void AddVGuide(float X);
    // Removes every guide.
    void RemoveGuides();

    // Writes the origin and the active guides into the ruler section.
    void SaveRuler(modXML::XmlTree& Tree) const;
    // Takes the origin from the ruler section (each keeps its value when the
    // file has none) and replaces the guides with the ones stored.
    void LoadRuler(IPatternWindow* Window, const modXML::XmlTree& Tree);

    // ---- Drawing and the guide list (the window's rulers and canvas) --------
    // Paints both rulers from the origin, and the grid when it is switched on.
    void DrawRuler(frmPattern* Window, platform::PictureBox* HRuler, platform::PictureBox* VRuler);
    // Places the guide controls and draws the guide lines on the canvas.
    void DrawGuides(frmPattern* Window);
    // The origin cross over the given width and height of the canvas picture.
    void DrawOrigin(platform::PictureBox* Target, double Width, double Height, frmPattern* Window);
    // Clears the selected flag of every guide, then draws the guides.
    void DelselectGuides(frmPattern* Window);
    // Refills the list of the guides window.
    void LoadGuideList(frmPattern* Window);
    // The pointer position in ruler units to the message log, and the
    // position markers on both rulers; X, Y zoomed picture pixels.
    void RenderMousePosition(frmPattern* Window, float X, float Y);
    // The origin at the zoomed picture point (X, Y).
    void SetOrigin(frmPattern* Window, float X, float Y);
};
