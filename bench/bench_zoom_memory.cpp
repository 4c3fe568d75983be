// Memory of a document window whose canvas is 16383 x 16383 pixels at its
// largest zoom: the canvas picture is that size, its back store only the
// viewport's. Prints the resident memory before the window, after setting
// up the canvas, and after zooming, scrolling and redrawing, and the time of
// those steps.
#include "model/SettingsValues.h"
#include "model/clsSampler.h"
#include "platform/PictureBox.h"
#include "shell/DocumentWindowHost.h"
#include "shell/frmPattern.h"
#include "shell/frmmain.h"
#include "shell/modGlobal.h"
#include "view/modNavigator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Resident and peak resident memory of this process, in MB.
void PrintMemory(const char* when)
{
    // On a system without /proc/self/status both values stay -1 and print as -1.0.
    QFile status(QStringLiteral("/proc/self/status"));
    double rss = -1, peak = -1;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            // Both lines give kB after a six-character label, so the first field divided by 1024
            // is MB; for example "VmRSS:   204800 kB" gives 200.0.
            if (line.startsWith("VmRSS:"))
                rss = line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
            else if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
        }
    }
    std::printf("%-44s resident %7.1f MB  peak %7.1f MB\n", when, rss, peak);
}

}  // namespace

int main(int argc, char** argv)
{
    // An explicit platform choice is kept; otherwise the run needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings are pointed at a temporary directory that is deleted when main returns; the
    // environment variable is set before QApplication is built.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    modSettings::SetDefaults();

    auto* frame = new frmmain;
    frame->ShowAtStart();
    QCoreApplication::processEvents();
    PrintMemory("main frame");

    // The sampler, scroll bars and canvas used below belong to frmPattern, so any other window
    // type ends the run with exit code 1.
    auto* w = dynamic_cast<frmPattern*>(modGlobal::CreatePatternWindow(OutputMode::Pattern, false));
    if (!w)
        return 1;
    QCoreApplication::processEvents();
    PrintMemory("drawing window");

    QElapsedTimer t;
    t.start();
    w->GetPatternSampler()->Initialize(w, 16383, 16383, QString(), true, true, 72);
    // The zoom asked for is far above any usable value, and the percent SetZoom returns is printed
    // later as the zoom it settled on.
    const double percent = modNavigator::SetZoom(w, 100000, 0, 0);
    QCoreApplication::processEvents();
    w->RefreshWindow(true);
    // nsecsElapsed divided by 1e6 gives milliseconds.
    const double setup = t.nsecsElapsed() / 1e6;
    PrintMemory("16383 x 16383 canvas at its largest zoom");

    t.restart();
    const int steps = 20;
    // i runs from 0 to steps, so there are 21 positions from the first corner to the last; at i =
    // 10 each bar is set to half its maximum.
    for (int i = 0; i <= steps; ++i) {
        w->GetHScroll()->setValue(w->GetHScroll()->maximum() * i / steps);
        w->GetVScroll()->setValue(w->GetVScroll()->maximum() * i / steps);
        w->RefreshWindow(true);
    }
    // This is the average of one step: the total milliseconds divided by the 21 positions.
    const double scrolled = t.nsecsElapsed() / 1e6 / (steps + 1);
    QCoreApplication::processEvents();
    PrintMemory("after scrolling it corner to corner");

    const platform::PictureBox* pic = w->CanvasPicture();
    const QImage& store = pic->Surface().Store();
    std::printf("zoom %.1f %%, canvas picture %d x %d, viewport %d x %d, back store %d x %d (%.1f MB)\n", percent,
                pic->width(), pic->height(), w->GetContainer()->width(), w->GetContainer()->height(),
                store.width(), store.height(), store.sizeInBytes() / 1048576.0);
    std::printf("set-up and first redraw %.1f ms, one scroll step and redraw %.2f ms\n", setup, scrolled);
    // A full-size store would be 16383 × 16383 pixels at 4 bytes each, 1073610756 bytes, printed
    // as 1023.9 MB.
    std::printf("a full-size back store would take %.1f MB\n", 16383.0 * 16383.0 * 4 / 1048576.0);

    delete frame;
    return 0;
}
