// A printer page, or any other paint device, as a drawing surface: drawn
// into a store of the page's size at the device's resolution, then painted
// onto the device by Finish.
#pragma once

#include "Surface.h"

class QPaintDevice;

namespace platform {

class PageSurface : public Surface {
public:
    // The device must outlive the surface.
    explicit PageSurface(QPaintDevice& device);

    // Paints what was drawn onto the device, through `painter` when given
    // (open on the device, as a printer keeps one across its pages), else
    // through a painter of its own; false when the device cannot be painted
    // on or the page has no pixels.
    bool Finish(QPainter* painter = nullptr);

protected:
    Placement Where() const override { return {m_size, QPoint(), m_size}; }
    QSize Dpi() const override { return m_dpi; }

private:
    QPaintDevice& m_device;
    QSize m_size;
    QSize m_dpi;
};

}  // namespace platform
