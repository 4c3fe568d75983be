/*
 * Ties a widget to its drawing surface: drawing on the surface queues one widget update, the paint
 * event draws the store at the surface's visible rectangle, and a resize or move makes the surface
 * update its store.
 */
#include "PictureBox.h"

#include "Colour.h"

#include <QPaintEvent>
#include <QPainter>

namespace platform {

// The surface of a picture box: placed where the widget lies in its parent,
// repainted when drawn on.
class PictureBox::WidgetSurface final : public platform::Surface {
public:
    explicit WidgetSurface(PictureBox& box) : m_box(box) {}

    void Paint(QPainter& p, const QRect& area)
    {
        // Cleared first, so a change made after this paint queues a new update.
        m_updateQueued = false;
        UpdateStore();
        const QImage& store = StoreImage();
        // With no store, such as a widget of zero size, the damaged area shows the back colour
        // instead.
        if (store.isNull()) {
            p.fillRect(area, ToQColor(BackColor));
            return;
        }
        p.drawImage(VisibleRect().topLeft(), store);
    }

protected:
    Placement Where() const override
    {
        if (const QWidget* parent = m_box.parentWidget())
            return {m_box.size(), m_box.pos(), parent->size()};
        return {m_box.size(), QPoint(), m_box.size()};
    }
    QSize Dpi() const override { return {m_box.logicalDpiX(), m_box.logicalDpiY()}; }
    void Changed() override
    {
        // Changes coalesce into one queued update until Paint runs and clears the flag.
        if (!m_updateQueued) {
            m_updateQueued = true;
            m_box.update();
        }
    }
    // Paints at once, not on the next event loop pass.
    void Show() override { m_box.repaint(); }

private:
    PictureBox& m_box;
    bool m_updateQueued = false;
};

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), m_surface(std::make_unique<WidgetSurface>(*this))
{
    // The paint event paints its area itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PictureBox::~PictureBox() = default;

platform::Surface& PictureBox::Surface() { return *m_surface; }
const platform::Surface& PictureBox::Surface() const { return *m_surface; }

void PictureBox::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    m_surface->Paint(p, e->rect());
}

// A new size or position changes the placement, so the store follows it.
void PictureBox::resizeEvent(QResizeEvent*) { m_surface->UpdateStore(); }
void PictureBox::moveEvent(QMoveEvent*) { m_surface->UpdateStore(); }

}  // namespace platform
