// The rulers of a document window: origin and guides. Drawing, units and
// the guide controls are still to come; the origin and the guides already
// go to and come from the document file.
#pragma once

#include "model/Guide.h"

#include <QList>
#include <cstdint>

class IPatternWindow;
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
};
