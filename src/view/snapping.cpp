// Snapping the mouse to guides and to the grid of the ruler unit.
#include "clsRuler.h"

#include "CanvasWindow.h"
#include "RulerUnits.h"
#include "model/Records.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "platform/Numeric.h"
#include "view/clsView.h"

#include <cmath>

// Guides snap each axis on its own. The result is true when X, Y or both were moved.
bool clsRuler::SnapMouseToGuides(ICanvasWindow* Target, float& X, float& Y) const
{
    const auto view = Target ? Target->GetView() : nullptr;
    if (!view || !view->ViewGuides() || !view->SnapToGuides())
        return false;
    const double radius = modSettings::DisplaySnapRadius;
    // The lowest-numbered guide within the radius wins, at the pixel where it
    // is drawn; hidden guides count.
    const auto snap = [&](bool horizontal, float& v) {
        const std::int32_t count = horizontal ? HGuideCount : VGuideCount;
        // Guides are numbered from 1. The loop runs up to the limit recs::Bound gives for the
        // guide array and its count.
        for (std::int32_t i = 1; i <= recs::Bound(horizontal ? HGuides : VGuides, count); ++i) {
            if (!IsGuide(horizontal, i))
                continue;
            const auto t = float(GuidePixel(Target, horizontal, i));
            // The window includes both ends. With radius 5 and a guide drawn at 100, any v from 95
            // to 105 becomes 100.
            if (float(t - radius) <= v && v <= float(t + radius)) {
                v = t;
                return true;
            }
        }
        return false;
    };
    // Horizontal guides move Y and vertical guides move X. Both are tried, so a point near a
    // crossing snaps on both axes.
    const bool y = snap(true, Y);
    const bool x = snap(false, X);
    return x || y;
}

// Grid snapping moves X and Y together, to the nearest grid crossing, once either one lies within
// the radius.
bool clsRuler::SnapMouseToGrid(ICanvasWindow* Target, float& X, float& Y) const
{
    const auto view = Target ? Target->GetView() : nullptr;
    if (!view || !view->SnapToGrid())
        return false;
    double step = 0;
    switch (rulerunits::UnitOf(modSettings::RulerMode)) {
    case rulerunits::Unit::Pixels: step = 50; break;
    case rulerunits::Unit::Cm: step = 0.5; break;
    case rulerunits::Unit::Mm: step = 5; break;
    case rulerunits::Unit::Inch: step = 0.5; break;
    case rulerunits::Unit::Unknown: return false;  // no grid
    }
    const auto mesh = Target->GetMeshEngine();
    const double z = mesh ? mesh->ZoomFactor : 0;
    const double radius = modSettings::DisplaySnapRadius;
    // The nearest grid line along one axis, zoomed canvas pixels.
    const auto nearest = [&](float v, float origin) -> std::optional<float> {
        // v is taken relative to the zoomed origin, converted to ruler units and rounded to a
        // multiple of step * z. Example: step 0.5, z 1, u 1.3 gives 2.6, rounded to 3, so 1.5
        // units.
        const double u = PixelToUnit(Target, v - origin * z, modSettings::RulerMode);
        const double g = platform::RoundHalfEven(u / (step * z)) * step * z;
        const double at = origin * z + UnitToPixel(Target, modSettings::RulerMode, g);
        if (!std::isfinite(at))
            return std::nullopt;
        return float(at);
    };
    const std::optional<float> gx = nearest(X, OriginX);
    const std::optional<float> gy = nearest(Y, OriginY);
    // If either axis gives a non-finite pixel, nothing snaps.
    if (!gx || !gy)
        return false;
    const auto near = [radius](float v, float g) { return float(g - radius) <= v && v <= float(g + radius); };
    // One axis near its line is enough, but both coordinates are then replaced.
    if (!near(X, *gx) && !near(Y, *gy))
        return false;
    X = *gx;
    Y = *gy;
    return true;
}
