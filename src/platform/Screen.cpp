/*
 * Gives the screen DPI: a positive override wins, then the mean of the primary screen's logical X
 * and Y DPI, and 96 when there is no GUI application, no screen or no positive value.
 */
#include "Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {
namespace {
// 0 means no override is set.
double g_override = 0;
}

double ScreenDpi()
{
    if (g_override > 0)
        return g_override;
    // qobject_cast yields null under a plain QCoreApplication, which has no screens.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* s = app->primaryScreen()) {
            const double dpi = (s->logicalDotsPerInchX() + s->logicalDotsPerInchY()) / 2.0;
            if (dpi > 0)
                return dpi;
        }
    }
    return 96.0;
}

void SetScreenDpiOverride(double dpi) { g_override = dpi > 0 ? dpi : 0; }

}  // namespace platform
