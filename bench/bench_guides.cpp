// Opening and redrawing documents with many guides, half horizontal and half
// vertical, spread over three quarters of the canvas: File > Open through the
// whole window (load, guide list, zoom to fit, first redraw, shown), a full
// redraw, and finding the guide under a point where there is none (every
// guide looked at). Each figure is the best of several runs. Prints the
// times, the time per guide, and the time per guide over that of a document
// without guides (net).
//
//   bench_guides            1,000, 10,000 and 100,000 guides
//   bench_guides N ...      the given numbers of guides
#include "model/SettingsValues.h"
#include "model/clsSampler.h"
#include "platform/Dialogs.h"
#include "shell/frmPattern.h"
#include "shell/frmmain.h"
#include "shell/modGlobal.h"
#include "view/clsRuler.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kCanvas = 2000;  // canvas pixels a side
constexpr int kSpread = kCanvas * 3 / 4;  // guides lie above and left of this

// Writes a document with n guides through a document window's save.
bool WriteDocument(const QString& file, int n)
{
    auto* w = dynamic_cast<frmPattern*>(modGlobal::CreatePatternWindow(OutputMode::Pattern, false));
    if (!w)
        return false;
    w->GetPatternSampler()->Initialize(w, kCanvas, kCanvas, QString(), true, false, 72);
    clsRuler& ruler = *w->getRuler();
    for (int i = 0; i < n; ++i) {
        // A spread that visits every part of the canvas.
        const float at = float((long long)i * 7919 % (kSpread * 4)) / 4.0f;
        if (i % 2)
            ruler.AddVGuide(at);
        else
            ruler.AddHGuide(at);
    }
    platform::SetFileDialogHandler([file](const platform::FileDialogCall&) { return file; });
    const bool saved = w->Save(true);
    w->SetChanged(false);
    w->CloseWindow();
    QCoreApplication::processEvents();
    return saved;
}

struct Figures {
    double open = 0;    // File > Open until shown, ms
    double redraw = 0;  // one full redraw, ms
    double hit = 0;     // one hit test, ms
};

Figures MeasureOnce(const QString& file)
{
    Figures f;
    platform::SetFileDialogHandler([file](const platform::FileDialogCall&) { return file; });
    QElapsedTimer t;
    t.start();
    frmmain::FileOpen();
    QCoreApplication::processEvents();
    f.open = t.nsecsElapsed() / 1e6;
    auto* w = frmPattern::ActiveDocumentWindow();
    if (!w)
        return f;

    constexpr int redraws = 5;
    t.restart();
    for (int i = 0; i < redraws; ++i)
        w->RefreshWindow(true);
    QCoreApplication::processEvents();
    f.redraw = t.nsecsElapsed() / 1e6 / redraws;

    constexpr int hits = 20;
    const clsRuler& ruler = *w->getRuler();
    const double z = w->GetPatternSampler()->ZoomFactor;
    const QPoint empty(int((kSpread + 100) * z), int((kSpread + 100) * z));
    volatile int found = 0;
    t.restart();
    for (int i = 0; i < hits; ++i)
        found = found + (ruler.GuideAt(w, empty).IsGuide() ? 1 : 0);
    f.hit = t.nsecsElapsed() / 1e6 / hits;

    w->SetChanged(false);
    w->CloseWindow();
    QCoreApplication::processEvents();
    return f;
}

Figures Measure(const QString& file, int runs)
{
    std::vector<Figures> all;
    for (int i = 0; i < runs; ++i)
        all.push_back(MeasureOnce(file));
    const auto best = [&all](double Figures::*m) {
        double b = all.front().*m;
        for (const Figures& f : all)
            b = std::min(b, f.*m);
        return b;
    };
    return {best(&Figures::open), best(&Figures::redraw), best(&Figures::hit)};
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    modSettings::SetDefaults();
    platform::SetMsgBoxHandler([](const platform::MsgCall& m) {
        std::printf("unexpected message: %s\n", qPrintable(m.Text));
        return platform::MsgResult::Cancel;
    });

    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(QString::fromLocal8Bit(argv[i]).toInt());
    if (sizes.empty())
        sizes = {1000, 10000, 100000};

    auto* frame = new frmmain;
    frame->ShowAtStart();
    QCoreApplication::processEvents();

    // A document without guides gives the part of every figure that does
    // not depend on them. The first documents opened warm up the caches.
    const QString empty = dir.filePath(QStringLiteral("guides0.xml"));
    const QString warm = dir.filePath(QStringLiteral("warm.xml"));
    if (!WriteDocument(empty, 0) || !WriteDocument(warm, 1000))
        return 1;
    Measure(warm, 3);
    const Figures base = Measure(empty, 25);
    std::printf("no guides: open and show %.1f ms, redraw %.2f ms\n", base.open, base.redraw);
    std::printf("%9s %12s %10s %10s %14s %16s %10s\n", "guides", "open+show", "redraw", "total", "us per guide",
                "us/guide (net)", "miss");
    for (const int n : sizes) {
        const QString file = dir.filePath(QStringLiteral("guides%1.xml").arg(n));
        if (!WriteDocument(file, n))
            return 1;
        const Figures f = Measure(file, n >= 100000 ? 3 : n >= 10000 ? 9 : 25);
        const double total = f.open + f.redraw;
        const double net = total - base.open - base.redraw;
        std::printf("%9d %9.1f ms %7.1f ms %7.1f ms %14.2f %16.2f %7.3f ms\n", n, f.open, f.redraw, total,
                    total * 1000 / n, net * 1000 / n, f.hit);
    }
    delete frame;
    return 0;
}
