// Tracing outlines from the background picture by colour: a walk from one
// user point to the next along the pixels that differ from the background
// colour.
#include "draw/modDrawing.h"
#include "model/DocumentLimits.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "model/modMath.h"
#include "platform/Clock.h"
#include "platform/PictureBox.h"
#include "platform/Surface.h"
#include "shell/MessageLog.h"
#include "shell/frmPattern.h"
#include "shell/modProgress.h"
#include "view/clsView.h"

#include <QPointer>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double Pi = 3.14159265358979;
// One traced segment holds at most this many points, start and target included.
constexpr std::int32_t MaxTracePoints = std::int32_t(limits::MaxRowPoints);
// After the start of each segment is marked, the walk pauses for this many milliseconds so the
// start cross can be seen before the walk begins.
constexpr std::int32_t PauseMilliseconds = 500;
const QString SamplingMessage = QStringLiteral("Sampling...");

// The canvas as the redraw paints its background at 100 %: the background
// picture where it is shown and covers the canvas, the canvas colour
// elsewhere. Nothing drawn over it (segments, marks, user points) is read.
class BackgroundLayer {
public:
    // Copies what the colour reads need, once per segment: the canvas size, the canvas colour and,
    // when the view shows the background and a picture exists, the picture and its offset. With no
    // window the picture is used whenever it exists, because m_showPicture starts as true.
    BackgroundLayer(const clsSampler& sampler, frmPattern* window)
    {
        const CanvasRecord canvas = sampler.GetCanvas();
        m_width = canvas.Width;
        m_height = canvas.Height;
        if (window) {
            m_backColor = window->CanvasSurface().BackColor;
            const std::shared_ptr<clsView> view = window->GetView();
            m_showPicture = view && view->ViewBackGround();
        }
        if (m_showPicture && !canvas.Picture.isNull()) {
            m_picture = canvas.Picture;
            if (canvas.CenterBackGroundImage) {
                // Centring example: a 1000-pixel canvas and a 300-pixel picture give an offset of
                // 350, so canvas x 350 reads picture column 0.
                m_offsetX = canvas.Width / 2 - m_picture.width() / 2.0;
                m_offsetY = canvas.Height / 2 - m_picture.height() / 2.0;
            }
            const QImage::Format f = m_picture.format();
            // These formats store one QRgb per pixel, so At can read the scan line directly
            // instead of calling pixel().
            m_direct = f == QImage::Format_RGB32 || f == QImage::Format_ARGB32
                || f == QImage::Format_ARGB32_Premultiplied;
        }
    }

    // Whether the pixel at (x, y), rounded half to even, lies on the canvas.
    bool OnCanvas(double x, double y, std::int64_t& px, std::int64_t& py) const
    {
        // The value is narrowed to float and then rounded half to even, so 2.5 becomes 2 and 3.5
        // becomes 4.
        const double fx = std::nearbyint(double(float(x)));
        const double fy = std::nearbyint(double(float(y)));
        if (!(fx >= 0 && fx < m_width && fy >= 0 && fy < m_height))
            return false;
        px = std::int64_t(fx);
        py = std::int64_t(fy);
        return true;
    }

    // The colour (0x00BBGGRR) at a canvas pixel.
    std::int32_t At(std::int64_t x, std::int64_t y) const
    {
        // Without a picture every pixel reads as the canvas colour. The walk then finds no outline
        // unless that colour differs from the sample colour by more than the tolerance.
        if (m_picture.isNull())
            return m_backColor;
        const double sx = std::floor(x - m_offsetX);
        const double sy = std::floor(y - m_offsetY);
        if (!(sx >= 0 && sx < m_picture.width() && sy >= 0 && sy < m_picture.height()))
            return m_backColor;
        const QRgb p = m_direct ? reinterpret_cast<const QRgb*>(m_picture.constScanLine(int(sy)))[int(sx)]
                                : m_picture.pixel(int(sx), int(sy));
        // Qt's ARGB value is repacked into 0x00BBGGRR and its alpha is dropped.
        return std::int32_t(qRed(p)) | (std::int32_t(qGreen(p)) << 8) | (std::int32_t(qBlue(p)) << 16);
    }

private:
    QImage m_picture;
    bool m_direct = false;
    bool m_showPicture = true;
    double m_offsetX = 0;
    double m_offsetY = 0;
    double m_width = 0;
    double m_height = 0;
    std::int32_t m_backColor = 0xFFFFFF;
};

// Scrolls the window so that (x, y) comes to the middle of the view, never
// past the canvas's left or top edge.
void ScrollTo(frmPattern& window, double x, double y)
{
    const QWidget* container = window.GetContainer();
    const auto set = [](QScrollBar* bar, double value) {
        // A target that is not finite leaves that scroll bar unchanged. Otherwise the value is
        // rounded and clamped to the bar's range.
        if (!std::isfinite(value))
            return;
        bar->setValue(int(std::clamp(std::nearbyint(value), double(bar->minimum()), double(bar->maximum()))));
    };
    set(window.GetHScroll(), std::max(0.0, x - container->width() / 2.0));
    set(window.GetVScroll(), std::max(0.0, y - container->height() / 2.0));
}

// The picture's position inside the container is negative once it is scrolled, so -pos is the
// first visible canvas pixel on each axis.
bool Visible(frmPattern& window, std::int64_t x, std::int64_t y)
{
    const QPoint at = window.CanvasPicture()->pos();
    const QWidget* container = window.GetContainer();
    return x >= -at.x() && x < -at.x() + container->width() && y >= -at.y() && y < -at.y() + container->height();
}

}  // namespace

// The start angle of the next sweep, taken from the slope of the last traced step a to b. A
// horizontal step gives -π/2. Otherwise the angle to the horizontal is folded by the sign of the
// slope and turned a quarter turn. A slope of magnitude 1e9 or more uses π as its base.
double clsSampler::SweepStartAngle(const Vertex& a, const Vertex& b)
{
    double m = 0;
    double c = 0;
    modMath::GetLineEquation(a.X, a.Y, b.X, b.Y, m, c);
    if (m == 0)
        return -Pi / 2;
    const double angle = modMath::GetAngleBetweenSlopes(m, 0);
    double theta = m > 0 ? angle - 2 * Pi : 2 * Pi - angle;
    if (std::abs(m) >= 1e9)
        theta = Pi;
    return theta + (m > 0 ? 1 : -1) * Pi / 2;
}

void clsSampler::Sample(IPatternWindow* Target, std::int32_t SampleColor, std::int32_t DeltaSampleColor,
                        double SamplerRadius, double SampleAngle, std::int32_t SamplerDirection, std::int32_t,
                        std::int32_t, double StartAngle)
{
    const std::shared_ptr<clsMesh> mesh = Target ? Target->GetMeshEngine() : nullptr;
    if (!mesh)
        return;
    // A step that could never end a turn, or a radius that never moves, is refused.
    if (!(SamplerRadius > 0) || !std::isfinite(SamplerRadius)) {
        modUI::AddMessage(QStringLiteral("Sampler Radius (Pixel) must be a number greater than 0: nothing sampled"));
        return;
    }
    if (!(SampleAngle >= 0.01) || !std::isfinite(SampleAngle)) {
        modUI::AddMessage(
            QStringLiteral("Sampler Angle (Degrees) must be a number of at least 0.01: nothing sampled"));
        return;
    }
    // A start angle that is not finite is treated as 0 degrees.
    if (!std::isfinite(StartAngle))
        StartAngle = 0;
    // The mesh is cleared first. The loop then adds one traced segment for each pair of
    // consecutive user points (1→2, 2→3, and so on), so fewer than two user points add none.
    mesh->DeleteMesh();
    // The QPointer notices if the window is destroyed during the long walk. The windowed flag
    // remembers that there was a window, so losing it ends the loop.
    const QPointer<frmPattern> window(dynamic_cast<frmPattern*>(Target));
    const bool windowed = window;
    for (std::int32_t k = 2; k <= mesh->UserPointCount; ++k) {
        if (modProgress::QuitRequested() || (windowed && (!window || window->IsClosing())))
            break;
        const Vertex a = mesh->GetUserPoint(k - 1);
        const Vertex b = mesh->GetUserPoint(k);
        SampleSegment(Target, a.X, a.Y, b.X, b.Y, SampleColor, DeltaSampleColor, SamplerRadius, SampleAngle,
                      SamplerDirection, StartAngle);
        // SampleSegment leaves its result in Trace, which is added and then selected as the newest
        // segment.
        mesh->AddSegment(Trace);
        mesh->SelectSegment(Target, mesh->SegmentCount);
    }
}

void clsSampler::SampleSegment(IPatternWindow* Target, double X1, double Y1, double X2, double Y2,
                               std::int32_t SampleColor, std::int32_t DeltaSampleColor, double SamplerRadius,
                               double SampleAngle, std::int32_t SamplerDirection, double StartAngle)
{
    // Trace and its probe and sweep counters start over for each segment.
    Trace = Segment{};
    TraceProbes = 0;
    TraceSweeps = 0;
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
    modDrawing::SplitRGB(SampleColor, red, green, blue);
    const auto append = [this](double x, double y) {
        Vertex v;
        v.X = x;
        v.Y = y;
        v.Size = 5;
        recs::Append(Trace.Points, Trace.PointCount, v);
    };

    const double r = SamplerRadius;
    // The step angle in radians: 5 degrees gives about 0.0873, so one full sweep probes about 72
    // directions.
    const double delta = SampleAngle * Pi / 180;
    double px = X1;
    double py = Y1;
    double prevX = px;
    double prevY = py;
    append(px, py);
    // Settings that could not end a walk make it a straight step.
    if (!(r > 0) || !std::isfinite(r) || !(SampleAngle >= 0.01) || !std::isfinite(SampleAngle)) {
        append(X2, Y2);
        return;
    }

    frmPattern* window = dynamic_cast<frmPattern*>(Target);
    const QPointer<frmPattern> alive(window);
    const BackgroundLayer layer(*this, window);
    // Draws only while the window still exists and is not closing. The cross flag picks the
    // start/stop mark instead of the step mark.
    const auto mark = [&](double x, double y, bool cross) {
        if (alive && !alive->IsClosing())
            modDrawing::DrawFocusCross(alive->CanvasSurface(), float(x), float(y), float(r), cross);
    };

    // Progress runs from 1 to 360 for each sweep, and a cancel through the progress bar stops the
    // walk.
    modProgress::StartProgress(SamplingMessage, 1, 360, true);
    mark(px, py, true);
    platform::Pause(PauseMilliseconds);

    double totalAngle = 0;
    double progressAngle = 0;
    bool done = false;
    bool stop = false;
    while (!done && !stop) {
        ++TraceSweeps;
        double theta = StartAngle * Pi / 180;
        // A sweep starts at StartAngle until some probe has failed and two points exist. After
        // that it starts from the direction of the last step.
        if (totalAngle != 0 && Trace.PointCount >= 2)
            theta = SweepStartAngle(Trace.Points.at(Trace.PointCount - 1), Trace.Points.at(Trace.PointCount));
        bool found = false;
        for (double turned = 0; turned <= 2 * Pi; turned += delta) {
            // The walk arrives when the current point is within r of the target on both axes. For
            // example, with r 10, a point at (95, 50) and a target at (100, 55) end the walk.
            if (std::abs(X2 - px) <= r && std::abs(Y2 - py) <= r) {
                done = true;
                break;
            }
            const double qx = px + r * std::cos(theta);
            const double qy = py + r * std::sin(theta);
            ++TraceProbes;
            std::int64_t ix = 0;
            std::int64_t iy = 0;
            bool outline = false;
            if (layer.OnCanvas(qx, qy, ix, iy)) {
                // A probe outside the visible area scrolls the view to centre the current point,
                // not the probe.
                if (alive && !alive->IsClosing() && !Visible(*alive, ix, iy))
                    ScrollTo(*alive, px, py);
                std::int32_t cr = 0;
                std::int32_t cg = 0;
                std::int32_t cb = 0;
                modDrawing::SplitRGB(layer.At(ix, iy), cr, cg, cb);
                // A probe counts as outline when any colour channel differs from the sample colour
                // by more than the tolerance. A probe off the canvas never counts.
                outline = std::abs(cr - red) > DeltaSampleColor || std::abs(cg - green) > DeltaSampleColor
                    || std::abs(cb - blue) > DeltaSampleColor;
            }
            // The probe must also be more than r/2 from the point before the current one, so the
            // walk does not step back where it came from. With r 10, a probe 4 pixels from that
            // point is passed over.
            if (outline && modMath::GetDistance(qx, qy, prevX, prevY) > r / 2) {
                prevX = px;
                prevY = py;
                px = qx;
                py = qy;
                mark(px, py, false);
                append(px, py);
                found = true;
                break;
            }
            // totalAngle grows only on a probe that fails and is never reset. SamplerDirection
            // sets the sense of the turn.
            totalAngle += delta;
            theta += SamplerDirection * delta;
            progressAngle += SampleAngle;
            // Each time the step degrees pass 360, the progress bar shows totalAngle, rounded and
            // capped at the int32 maximum.
            if (progressAngle > 360) {
                const double v = std::nearbyint(std::min(totalAngle, double(std::numeric_limits<std::int32_t>::max())));
                if (!modProgress::UpdateProgress(std::int32_t(v), SamplingMessage)) {
                    stop = true;
                    break;
                }
                progressAngle = 0;
            }
        }
        if (!found)
            mark(px, py, true);
        if (!modProgress::UpdateProgress(360, SamplingMessage))
            stop = true;
        // A full turn with no outline and no arrival ends the walk with a log line. The target is
        // still appended after the loop.
        if (!found && !done && !stop) {
            modUI::AddMessage(QStringLiteral("Sampling: no outline found within the sampler radius; the walk ends"));
            stop = true;
        }
        // The walk stops one point below MaxTracePoints, so appending the target afterwards keeps
        // the count within the limit.
        if (found && Trace.PointCount >= MaxTracePoints - 1) {
            modUI::AddMessage(QStringLiteral("Sampling: the walk reached %1 points and ends").arg(MaxTracePoints));
            stop = true;
        }
        if (alive && alive->IsClosing())
            stop = true;
    }
    // Every walk that ends, whether it arrived or was stopped, finishes with the target point.
    append(X2, Y2);
    modProgress::EndProgress();
}
