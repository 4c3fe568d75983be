/*
 * Shows what was drawn on the surface on a paint device, either through a painter the caller keeps
 * open on it or through one of its own.
 */
#include "PageSurface.h"

#include <QPaintDevice>
#include <QPainter>

namespace platform {

PageSurface::PageSurface(QPaintDevice& device)
    : m_device(device), m_size(device.width(), device.height()),
      m_dpi(device.logicalDpiX(), device.logicalDpiY())
{
}

bool PageSurface::Finish(QPainter* painter)
{
    // The store is brought up to date before it is read.
    UpdateStore();
    const QImage& store = StoreImage();
    if (store.isNull())
        return false;
    if (painter) {
        painter->drawImage(0, 0, store);
        return true;
    }
    QPainter p;
    if (!p.begin(&m_device))
        return false;
    p.drawImage(0, 0, store);
    // Whether the painter finished is the result.
    return p.end();
}

}  // namespace platform
