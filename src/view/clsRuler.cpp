// Units, conversions, the origin and the mouse readout.
#include "clsRuler.h"

#include "CanvasArea.h"
#include "CanvasWindow.h"
#include "RulerUnits.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "platform/NumberText.h"
#include "platform/PictureBox.h"
#include "platform/Screen.h"
#include "shell/MessageLog.h"

#include <cmath>

using rulerunits::Unit;

namespace {

// Canvas dots per inch over screen pixels per inch, 0 without a canvas.
double ResolutionOf(const ICanvasWindow* target)
{
    // A missing window or sampler gives resolution 0, so a division by it yields infinity or NaN,
    // which the callers turn into 0.
    const auto sampler = target ? target->GetPatternSamplerShared() : nullptr;
    return sampler ? sampler->getCanvasResolution() : 0;
}

}  // namespace

// ---- Units ---------------------------------------------------------------------------

double clsRuler::PixelToUnit(const ICanvasWindow* Target, double Value, const QString& RulerLikeMode) const
{
    // The word must match exactly: "pixels" or "CM" is Unknown and gives 0. Pixels are only
    // rounded to single precision.
    const Unit u = rulerunits::UnitOf(RulerLikeMode);
    if (u == Unit::Pixels)
        return float(Value);
    if (u == Unit::Unknown)
        return 0;
    // Value / d is inches on screen, and times k it is in the unit: 96 pixels at a ScreenDpi of 96
    // in cm gives 2.54.
    const double k = rulerunits::PerInch(u);
    const double d = platform::ScreenDpi();
    // The screen's conversion, horizontally and vertically, in single precision.
    const float a = float(Value / d * k);
    const float b = float(Value / d * k);
    // Both halves are the same single, so the mean is that value; dividing by the resolution gives
    // canvas length: 2.54 at resolution 2 is 1.27, and at resolution 0 it is infinite and becomes
    // 0.
    const double result = (double(a) + double(b)) / 2 / ResolutionOf(Target);
    return std::isfinite(result) ? result : 0;
}

QString clsRuler::PixelToUnitString(const ICanvasWindow* Target, double Value, const QString& RulerLikeMode) const
{
    // An unknown unit gives 0 and an empty word, hence "0 ". Pixels are written with the word
    // "Pixel", so 2.54 cm reads "2.54 cm" in an English locale.
    const double n = rulerunits::TwoDecimals(PixelToUnit(Target, Value, RulerLikeMode));
    return rulerunits::LocaleNumber(n) + QLatin1Char(' ') + rulerunits::Word(rulerunits::UnitOf(RulerLikeMode));
}

double clsRuler::UnitToPixel(const ICanvasWindow* Target, const QString& RulerScaleMode, double Value) const
{
    // A pixel length passes even when it is infinite; only converted units are forced to 0 when
    // not finite.
    const double result = UnitToPixelUnchecked(Target, RulerScaleMode, Value);
    // A length in pixels is taken as it is.
    return std::isfinite(result) || rulerunits::UnitOf(RulerScaleMode) == Unit::Pixels ? result : 0;
}

double clsRuler::UnitToPixelUnchecked(const ICanvasWindow* Target, const QString& RulerScaleMode, double Value) const
{
    const Unit u = rulerunits::UnitOf(RulerScaleMode);
    if (u == Unit::Pixels)
        return float(Value);
    if (u == Unit::Unknown)
        return 0;
    // This is the inverse of PixelToUnit: 2.54 cm is 1 inch, which is 96 screen pixels at 96 dpi,
    // and times resolution 1 it is 96 canvas pixels.
    const float screen = float(Value / rulerunits::PerInch(u) * platform::ScreenDpi());
    return double(screen) * ResolutionOf(Target);
}

double clsRuler::ValueFromString(const QString& Value)
{
    QString text = Value;
    // "Pixels" is removed before "Pixel"; in the other order "Pixels" would leave an "s" and the
    // text would not convert.
    for (const char* word : {"cm", "Inch", "mm", "Pixels", "Pixel"})
        text.remove(QLatin1String(word));
    return platform::ToDouble(text.trimmed()).value_or(0);
}

// ---- Origin and mouse readout ------------------------------------------------------------

void clsRuler::RenderMousePosition(ICanvasWindow* Target, float X, float Y)
{
    if (!Target)
        return;
    const auto mesh = Target->GetMeshEngine();
    // Dividing by the zoom gives unzoomed canvas pixels, and subtracting the origin makes the
    // readout relative to it.
    const double z = mesh ? mesh->ZoomFactor : 0;
    modUI::AddMessage(QStringLiteral("X:") + PixelToUnitString(Target, X / z - OriginX, modSettings::RulerMode)
                      + QStringLiteral(" Y:")
                      + PixelToUnitString(Target, Y / z - OriginY, modSettings::RulerMode));

    // Each mark is an inversion: drawn again at the same place it goes.
    const QWidget* canvas = Target->Area()->picPattern();
    // The ruler mark sits at the canvas picture's offset plus the pointer, giving ruler pixels.
    // The previous mark is drawn once more to erase it before the new one.
    const auto mark = [](platform::PictureBox* ruler, std::optional<float>& last, float at, bool across) {
        if (!ruler)
            return;
        const int depth = clsRuler::RulerThickness;
        const auto draw = [&](float m) {
            // A non-finite position is skipped, and since it is still stored as last, the next
            // call's erase skips it too.
            if (!std::isfinite(m))
                return;
            if (across)
                ruler->Surface().FocusRect(m, 0, m, depth);
            else
                ruler->Surface().FocusRect(0, m, depth, m);
        };
        if (last)
            draw(*last);
        draw(at);
        last = at;
    };
    mark(Target->Area()->HRuler(), LastMarkH, float(canvas->x() + X), true);
    mark(Target->Area()->VRuler(), LastMarkV, float(canvas->y() + Y), false);
}

void clsRuler::SetOrigin(ICanvasWindow* Target, float X, float Y)
{
    const auto sampler = Target ? Target->GetPatternSamplerShared() : nullptr;
    // X = 200 at zoom 2 sets OriginX to 100. With no sampler the zoom is 0, the quotient is not
    // finite and the origin keeps its value, yet the guide list is rebuilt either way.
    const double z = sampler ? sampler->ZoomFactor : 0;
    const double x = X / z;
    const double y = Y / z;
    if (std::isfinite(x) && std::isfinite(y)) {
        OriginX = float(x);
        OriginY = float(y);
    }
    LoadGuideList(Target);
}
