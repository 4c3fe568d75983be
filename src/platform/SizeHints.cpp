/*
 * Installs one application-wide event filter that, on each window's Show, raises a negative base
 * width or height to zero before the window is mapped; the filter lets every event through.
 */
#include "SizeHints.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWindow>

namespace platform {
namespace {

// A window's show reaches its QWindow before the window is mapped.
class SoundBaseSize : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show && watched->isWindowType()) {
            auto* window = static_cast<QWindow*>(watched);
            const QSize base = window->baseSize();
            // For example (-1, -1) becomes (0, 0), and (-2, 5) becomes (0, 5).
            if (base.width() < 0 || base.height() < 0)
                window->setBaseSize(base.expandedTo(QSize(0, 0)));
        }
        return false;
    }
};

}  // namespace

void KeepSizeHintsSound()
{
    // The QPointer goes null if the filter is deleted, so a later call installs a new one; with no
    // qApp nothing is installed and a later call tries again.
    static QPointer<SoundBaseSize> filter;
    if (filter || !qApp)
        return;
    filter = new SoundBaseSize(qApp);
    qApp->installEventFilter(filter);
}

}  // namespace platform
