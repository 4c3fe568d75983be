// The rulers, the grid and the origin cross.
#include "clsRuler.h"

#include "CanvasArea.h"
#include "CanvasWindow.h"
#include "RulerUnits.h"
#include "draw/modDrawing.h"
#include "model/SettingsValues.h"
#include "model/clsSampler.h"
#include "platform/Numeric.h"
#include "platform/PictureBox.h"
#include "platform/Screen.h"
#include "view/clsView.h"

#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

using rulerunits::Unit;

namespace {

enum class PassKind { Major, Half, Tenth };

// Ticks closer than this are not drawn: a step of 0, a negative or a tiny
// canvas resolution would never reach the end of the ruler.
constexpr double MinimumTickSpacing = 2;
// Ticks this far outside a ruler cannot show any part of their label.
constexpr double LabelReach = 1000;
// An origin further off than this is not shown: the tick positions would
// lose their precision.
constexpr double MaxStart = 1.0e9;

// What one ruler's passes need; "along" is x for the top ruler, y for the
// left one.
struct Axis {
    platform::Surface* Ruler;
    bool Top;          // the top ruler
    double Start;      // container position of the origin, pixels
    double Length;     // container width (height)
    double Offset;     // |picture offset| along the ruler
    double Across;     // |picture offset| across the ruler
    double AcrossLength;  // container height (width)
};

int GridPixel(double v)
{
    return std::isfinite(v) ? int(std::clamp(platform::RoundHalfEven(v), -2.0e9, 2.0e9)) : 0;
}

class RulerPainter {
public:
    RulerPainter(ICanvasWindow* window, double zoom, double majorPixels, double label)
        : m_window(window), m_zoom(zoom), m_major(majorPixels), m_label(label)
    {
    }

    void Passes(const Axis& a) const
    {
        m_lastLabel.reset();
        if (!(m_zoom > 0) || !(std::abs(a.Start) < MaxStart))
            return;
        Pass(a, PassKind::Major);
        if (m_zoom >= 1) {
            Pass(a, PassKind::Half);
            Pass(a, PassKind::Tenth);
        }
    }

private:
    void Pass(const Axis& a, PassKind kind) const
    {
        const double d = kind == PassKind::Major ? m_major : kind == PassKind::Half ? m_major / 2 : m_major / 10;
        if (!(d >= MinimumTickSpacing) || !std::isfinite(d))
            return;
        // Forward from the origin, then backward; each ends after the first
        // tick past the visible ruler. Ticks far before it are stepped over.
        for (const int dir : {1, -1}) {
            const double before = dir > 0 ? -LabelReach - a.Start : a.Start - a.Length - LabelReach;
            const double first = before > 0 ? std::ceil(before / d) : 0;
            for (double k = first;; ++k) {
                const double x = a.Start + dir * k * d;
                Tick(a, kind, x, dir * k);
                if (dir > 0 ? x > a.Length : x < 0)
                    break;
            }
        }
    }

    void Tick(const Axis& a, PassKind kind, double x, double k) const
    {
        const double depth = clsRuler::RulerThickness;
        platform::Surface* r = a.Ruler;
        const auto line = [&](double from) {
            if (a.Top)
                r->Line(x, from, x, depth);
            else
                r->Line(from, x, depth, x);
        };
        bool grid = false;
        switch (kind) {
        case PassKind::Major: {
            // Below full size every other tick is a short one without a label.
            const bool full = m_zoom >= 1 || std::fmod(std::abs(k), 2) == 0;
            line(full ? 0 : depth / 2);
            if (full)
                Label(a, x, k * m_label);
            grid = Grid();
            break;
        }
        case PassKind::Half:
            line(depth / 2);
            grid = Grid();
            break;
        case PassKind::Tenth:
            line(depth * 3 / 4);
            grid = Grid() && m_zoom >= modSettings::RuleFineGrid;
            break;
        }
        if (!grid)
            return;
        const double along = a.Offset + x;
        if (a.Top)
            modDrawing::DrawLineGDI(GridPixel(along), GridPixel(a.Across), GridPixel(along),
                                    GridPixel(a.Across + a.AcrossLength));
        else
            modDrawing::DrawLineGDI(GridPixel(a.Across), GridPixel(along), GridPixel(a.Across + a.AcrossLength),
                                    GridPixel(along));
    }

    bool Grid() const
    {
        const auto view = m_window->GetView();
        return view && view->ViewGrid();
    }

    // A label that would overlap the label drawn before it on the ruler is
    // left out.
    void Label(const Axis& a, double x, double value) const
    {
        if (value == 0)
            value = 0;  // no "-0"
        const QString number = QString::number(value, 'f', 0);
        platform::Surface* r = a.Ruler;
        // A blank holds the place of the sign on the top ruler; the left one
        // writes one character per line, downwards from the tick.
        const QString text = a.Top && value >= 0 ? QLatin1Char(' ') + number : number;
        const double length = a.Top ? r->TextWidth(text) : r->TextHeight(QString()) * double(text.size());
        const std::int64_t at = platform::ToPixel(x);
        if (at == platform::kNoPixel)
            return;
        const double from = double(at);
        const double to = from + length;
        if (m_lastLabel && from < m_lastLabel->second && m_lastLabel->first < to)
            return;
        m_lastLabel.emplace(from, to);
        if (a.Top) {
            r->CurrentX = x;
            r->CurrentY = 0;
            r->Print(text);
            return;
        }
        r->CurrentY = x;
        for (const QChar c : text) {
            r->CurrentX = 0;
            r->Print(QString(c));
        }
    }

    ICanvasWindow* m_window;
    double m_zoom;
    double m_major;  // screen pixels between major ticks
    double m_label;  // label step
    // Where the last label drawn on the ruler begins and ends along it.
    mutable std::optional<std::pair<double, double>> m_lastLabel;
};

void PrepareRuler(platform::Surface* r)
{
    r->BackColor = modSettings::RulerColorBG;
    r->ForeColor = modSettings::RulerColorFG;
    r->DrawWidth = 1;
    r->DrawStyle = platform::LineStyle::Solid;
    r->Mode = platform::DrawMode::Copy;
    r->Cls();
    r->FontName = QStringLiteral("Arial");
    r->FontSize = 6.5;
    r->FontBold = false;
}

}  // namespace

void clsRuler::DrawRuler(ICanvasWindow* Target, platform::PictureBox* HRuler, platform::PictureBox* VRuler)
{
    if (!Target || !HRuler || !VRuler)
        return;
    const QWidget* container = Target->Area()->Container();
    platform::PictureBox* canvas = Target->Area()->picPattern();
    const int t = RulerThickness;
    HRuler->resize(container->width(), t);
    VRuler->resize(t, container->height());
    if (QToolButton* corner = Target->Area()->RulerOptions()) {
        corner->resize(t, t);
        corner->raise();
    }
    // The repaint wipes the mouse marks.
    LastMarkH.reset();
    LastMarkV.reset();

    const auto sampler = Target->GetPatternSamplerShared();
    const double z = sampler ? sampler->ZoomFactor : 0;
    const double r = sampler ? sampler->getCanvasResolution() : 0;
    const double dpi = platform::ScreenDpi();
    // Major step s in the unit's screen measure, its label step and the
    // screen pixels of one measure. An unknown unit is shown as pixels.
    double s = 100;
    double label = 100;
    double measure = 1;
    switch (rulerunits::UnitOf(modSettings::RulerMode)) {
    case Unit::Cm:
        s = r;
        label = 1;
        measure = dpi / 2.54;
        break;
    case Unit::Mm:
        s = 10 * r;
        label = 10;
        measure = dpi / 25.4;
        break;
    case Unit::Inch:
        s = r;
        label = 1;
        measure = dpi;
        break;
    default: break;
    }
    if (z < 1) {
        const double n = std::floor(1 / z);
        s *= n;
        label *= n;
    }

    modDrawing::BeginLineDrawing(canvas->Surface(), modSettings::ColorGrid, 1);
    const RulerPainter painter(Target, z, s * z * measure, label);
    const double left = canvas->x();
    const double top = canvas->y();

    PrepareRuler(&HRuler->Surface());
    HRuler->Surface().Line(0, 14, HRuler->width(), 14);
    painter.Passes({&HRuler->Surface(), true, left + OriginX * z, double(container->width()), std::abs(left),
                    std::abs(top), double(container->height())});

    PrepareRuler(&VRuler->Surface());
    VRuler->Surface().Line(14, 0, 14, VRuler->height());
    painter.Passes({&VRuler->Surface(), false, top + OriginY * z, double(container->height()), std::abs(top),
                    std::abs(left), double(container->width())});
    modDrawing::EndLineDrawing(canvas->Surface());
}

void clsRuler::DrawOrigin(platform::Surface& Target, double Width, double Height, ICanvasWindow* Source) const
{
    const auto sampler = Source ? Source->GetPatternSamplerShared() : nullptr;
    DrawOriginAtScale(Target, Width, Height, sampler ? sampler->ZoomFactor : 0);
}

void clsRuler::DrawOriginAtScale(platform::Surface& Target, double Width, double Height, double z) const
{
    const platform::LineStyle style = Target.DrawStyle;
    Target.DrawWidth = 1;
    Target.ForeColor = modSettings::GuideColor;
    Target.DrawStyle = platform::LineStyle::DashDot;
    const double x = OriginX * z;
    const double y = OriginY * z;
    Target.Line(x, 0, x, Height);
    Target.Line(0, y, Width, y);
    Target.DrawStyle = style;
}
