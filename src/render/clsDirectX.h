// The render engine of a render window, or of an element window after an
// element preview.
#pragma once

#include "model/PropertyRows.h"

#include <QString>
#include <cstdint>

namespace platform { class Surface; }

class clsDirectX {
public:
    // Zoom and offset of the current picture.
    double RenderZoom = 1;
    double OffsetX = 0;
    double OffsetY = 0;

    // Shows the last rendered frame again in the window it was rendered to.
    void Refresh(platform::Surface& Target, std::int32_t BackGroundColor);
    // Releases the device, the textures and the scene lists.
    void Destroy();
    // Writes the current output picture as a BMP file. A failure shows a
    // critical message and gives false.
    bool SavePreview(const QString& FileName);
    // Appends the engine's rows (render zoom, output and back buffer, the
    // current output's counts, the device's limits) to a file properties list.
    void LoadProperties(QList<PropertyRow>& List) const;
};
