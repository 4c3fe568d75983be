// The outline tracer on a 4000 x 4000 picture with a circle of radius 1800,
// traced between two user points on it, against as many bare pixel reads
// plus one event-loop pass per sweep; the memory the trace adds; and a
// blank picture of the same size.
#include "BenchRecords.h"
#include "model/PatternWindow.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QImage>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <malloc.h>

namespace {

// Side of the square picture in pixels. The circle's centre is at 2000, 2000, so a radius of 1800
// keeps the ring between 200 and 3800 on both axes, well inside the picture.
constexpr int kSide = 4000;
constexpr double kCircle = 1800;

// A window without widgets: the document and its sampler only.
class BareWindow : public IPatternWindow {
public:
    // Only the two calls the tracer makes back through the window are given bodies. The sampler it
    // gets is the one SetPicture loads, so both traces below read the picture set last.
    void HideSymmetryLine() override {}
    clsSampler* GetPatternSampler() override { return &Sampler; }
    std::shared_ptr<clsMesh> GetMeshEngine() const override { return Mesh; }
    clsSampler Sampler;
    // Made with the window; main calls Initialize on it before the first trace.
    std::shared_ptr<clsMesh> Mesh = std::make_shared<clsMesh>();
};

// Wall time of one call of f, in milliseconds, on the steady clock, so a change of the system time
// cannot bend the figure.
template <class F>
double Millis(F f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Both pictures go in with resolution 1 and zoom 1, so the circle trace and the blank trace see
// their pictures at the same scale.
void SetPicture(BareWindow& w, const QImage& picture)
{
    CanvasRecord c;
    c.Width = picture.width();
    c.Height = picture.height();
    c.Picture = picture;
    c.Resolution = 1;
    w.Sampler.SetCanvas(c);
    w.Sampler.ZoomFactor = 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // A platform the caller has already chosen is kept; otherwise the offscreen one lets the
    // benchmark run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::SetPauseSource([](int) {});  // no pause

    QImage picture(kSide, kSide, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // A four-connected ring one pixel wide: every pixel the circle passes through.
    for (int y = 0; y < kSide; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < kSide; ++x) {
            const double dx = x - kSide / 2.0;
            const double dy = y - kSide / 2.0;
            const double d = std::hypot(dx, dy);
            // The half-width of the band grows with the angle. On an axis, dy is 0 and half is
            // 0.5, so d must lie in 1799.5 to 1800.5. At 45 degrees half is about 0.707, which
            // widens the band enough for diagonal steps to stay four-connected. The d > 0 test
            // covers the exact centre pixel, where the division would be by zero.
            const double half = d > 0 ? 0.5 * (std::abs(dx) + std::abs(dy)) / d : 0.5;
            if (std::abs(d - kCircle) <= half)
                row[x] = qRgb(0, 0, 0);
        }
    }
    BareWindow w;
    SetPicture(w, picture);
    w.Mesh->Initialize();
    // The two user points are the ring's top, at 2000, 200, and its bottom, at 2000, 3800.
    const double top = kSide / 2.0 - kCircle;
    const double bottom = kSide / 2.0 + kCircle;

    // The heap is read just before and just after the trace, so only what the trace keeps counts.
    const long long heap0 = HeapInUse();
    const double trace = Millis([&] {
        w.Sampler.SampleSegment(&w, kSide / 2.0, top, kSide / 2.0, bottom, 0xFFFFFF, 50, 5, 1, 1, -90);
    });
    const long long added = HeapInUse() - heap0;
    // These counters are read straight after the circle trace, because the baseline replays
    // exactly this many reads and event-loop passes.
    const std::int64_t probes = w.Sampler.TraceProbes;
    const std::int64_t sweeps = w.Sampler.TraceSweeps;
    const Segment& t = w.Sampler.TraceRecord();
    const std::int32_t points = t.PointCount;
    // Reached means the point at index PointCount - 1 lies within 5 pixels of the bottom point on
    // both axes. A trace of fewer than two points counts as not reached.
    const bool reached = points >= 2 && std::abs(t.Points.at(points - 1).X - kSide / 2.0) <= 5
        && std::abs(t.Points.at(points - 1).Y - bottom) <= 5;

    // The baseline: the same number of pixel reads around the same circle,
    // and one event-loop pass per sweep.
    volatile std::uint32_t sink = 0;
    const double baseline = Millis([&] {
        std::int64_t done = 0;
        for (std::int64_t s = 0; s < sweeps; ++s) {
            const double a = 2 * 3.14159265358979 * double(s) / double(std::max<std::int64_t>(sweeps, 1));
            const double cx = kSide / 2.0 + kCircle * std::cos(a);
            const double cy = kSide / 2.0 + kCircle * std::sin(a);
            // Spreads the remaining reads over the remaining sweeps so that their sum is exactly
            // probes. For example, 10 probes over 3 sweeps give 3, 3 and 4. The divisor is never
            // zero, because s < sweeps.
            const std::int64_t n = (probes - done) / (sweeps - s);
            for (std::int64_t k = 0; k < n; ++k) {
                // Each read lies on a circle of radius 5 about a point of the ring, at 1-degree
                // steps. The clamp keeps every index inside the picture.
                const int x = std::clamp(int(std::nearbyint(cx + 5 * std::cos(k * 0.0174532925))), 0, kSide - 1);
                const int y = std::clamp(int(std::nearbyint(cy + 5 * std::sin(k * 0.0174532925))), 0, kSide - 1);
                // The volatile sink keeps the reads from being optimised away.
                sink = sink + reinterpret_cast<const QRgb*>(picture.constScanLine(y))[x];
            }
            done += n;
            QCoreApplication::processEvents();
        }
    });

    // A white picture of the same size gives the tracer nothing to follow, from 100, 100 to 3900,
    // 3900.
    QImage blank(kSide, kSide, QImage::Format_RGB32);
    blank.fill(Qt::white);
    SetPicture(w, blank);
    const double empty = Millis([&] {
        w.Sampler.SampleSegment(&w, 100, 100, 3900, 3900, 0xFFFFFF, 50, 5, 1, 1, -90);
    });

    std::printf("Circle r=%.0f on %dx%d, radius 5, angle 1 degree, no pause\n", kCircle, kSide, kSide);
    std::printf("  trace        %8.1f ms  %lld probes  %lld sweeps  %d points  target %s\n", trace,
                (long long)probes, (long long)sweeps, points, reached ? "reached" : "not reached");
    // Prints a ratio of 0 instead of dividing by a zero baseline.
    std::printf("  baseline     %8.1f ms  (bare reads + one event-loop pass per sweep)  ratio %.2f\n", baseline,
                baseline > 0 ? trace / baseline : 0.0);
    // An RGB32 picture holds 4 bytes a pixel, so 4000 x 4000 comes to 64,000,000 bytes.
    std::printf("  memory added %8lld bytes  (%.3f %% of the picture's %lld bytes)\n", added,
                100.0 * double(added) / double(picture.sizeInBytes()), (long long)picture.sizeInBytes());
    // TraceProbes is read after the blank trace, so this line shows that trace's figure.
    std::printf("  blank picture %7.2f ms  %lld probes\n", empty, (long long)w.Sampler.TraceProbes);
    return 0;
}
