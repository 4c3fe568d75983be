// Info texts, user points, the symmetry line and the mass-centre mark.
#include "DrawHelpers.h"
#include "DrawingToolLatch.h"
#include "modDrawing.h"
#include "model/PatternWindow.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "platform/Numeric.h"
#include "platform/Surface.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

using drawhelpers::kRed;

void clsMesh::DrawInfoText(platform::Surface& Target)
{
    const double z = ZoomFactor;
    const std::int32_t count = recs::Bound(InfoTexts, InfoTextCount);
    for (std::int32_t i = 1; i <= count; ++i) {
        // An empty text is given the name InfoText plus its number, and that name is stored, which
        // is why this drawer is not const.
        if (InfoTexts.at(i).Text.isEmpty())
            InfoTexts[i].Text = QStringLiteral("InfoText%1").arg(i);
        const InfoText& t = InfoTexts.at(i);
        Target.FontName = t.FontName;
        Target.FontBold = t.FontBold;
        // A locked text keeps its stored font size at every zoom; otherwise the size scales, so
        // size 10 at zoom 2 becomes 20.
        Target.FontSize = t.LockSize ? float(t.FontSize) : float(t.FontSize * z);
        Target.ForeColor = InfoTextSelected(i) ? kRed : t.Color;
        // Each of the four corners gets a handle, and a locked text also gets a 10-pixel diagonal
        // mark through each corner.
        for (int k = 1; k <= 4; ++k) {
            const double x = t.Points[k].X * z, y = t.Points[k].Y * z;
            modDrawing::DrawVertex(QString(), Target, x, y, t.Points[k].Selected, true, false);
            if (t.LockSize)
                Target.Line(x - 5, y - 5, x + 5, y + 5);
        }
        const double x1 = t.Points[1].X * z, y1 = t.Points[1].Y * z;
        // A locked text also gets a diagonal from corner 1 to corner 3.
        if (t.LockSize)
            Target.Line(x1, y1, t.Points[3].X * z, t.Points[3].Y * z);
        // The "$vbcrlf$" marker separates lines, and empty parts are kept, so a blank line still
        // gets its own Print call.
        const QStringList lines = t.Text.split(QStringLiteral("$vbcrlf$"), Qt::KeepEmptyParts,
                                               Qt::CaseSensitive);
        // Only CurrentX is reset for each line; the vertical step between lines is left to Print.
        Target.CurrentY = y1;
        for (const QString& line : lines) {
            Target.CurrentX = x1;
            Target.Print(line);
        }
    }
}

void clsMesh::DrawUserPoints(platform::Surface& Target, const IPatternWindow* Window) const
{
    Target.DrawWidth = 1;
    Target.DrawStyle = platform::LineStyle::Solid;
    Target.ForeColor = modSettings::ColorMeshPoint;
    Target.FontSize = 7;
    Target.FontName = QStringLiteral("Arial");
    // The sampler window's values; its defaults when there is no window.
    bool ok = false;
    // The radius text is parsed in the current locale. Without a window the text "30" is used, and
    // text that does not parse or is not finite gives a radius of 0.
    double r = QLocale().toDouble(Window ? Window->SamplerRadiusText() : QStringLiteral("30"), &ok);
    if (!ok || !std::isfinite(r))
        r = 0;
    // The start angle is in degrees and is turned into radians; for example 90 gives pi/2, so the
    // line runs along +y.
    const double a = (Window ? Window->SamplerStartAngle() : 0) * platform::Pi / 180;
    const double z = ZoomFactor;
    const std::int32_t count = recs::Bound(UserPoints, UserPointCount);
    for (std::int32_t i = 1; i <= count; ++i) {
        const Vertex& p = UserPoints.at(i);
        const double x = p.X * z, y = p.Y * z;
        // The point is culled in zoomed pixels, so it is tested after the zoom is applied.
        if (!IsInDrawArea(x, y))
            continue;
        modDrawing::DrawVertex(QString::number(i), Target, x, y, p.Selected, true, true);
        // The line end is placed in unzoomed units and then zoomed; a point at (10, 5) with r 30,
        // angle 0 and zoom 2 draws from (20, 10) to (80, 10).
        Target.Line(x, y, (r * std::cos(a) + p.X) * z, (r * std::sin(a) + p.Y) * z);
    }
}

void clsMesh::DrawSymmetryLine(platform::Surface& Target, IPatternWindow* Window) const
{
    // A symmetry X of exactly 0 means there is no line to draw.
    if (Symmetry.X == 0)
        return;
    Target.ForeColor = kRed;
    Target.DrawWidth = 1;
    Target.DrawStyle = platform::LineStyle::Solid;
    const double x = Symmetry.X * ZoomFactor;
    const double height = Target.ScaleHeight();
    if (Window)
        Window->PlaceSymmetryLine(0, x, height, !modUI::DrawingToolLatch);
    // The vertical line runs from the absolute y of the surface position down to its scale height.
    Target.Line(x, std::abs(double(Target.Position().y())), x, height);
}

void clsMesh::DrawMassCenter(platform::Surface& Target, double X, double Y) const
{
    Target.DrawWidth = 1;
    Target.DrawStyle = platform::LineStyle::Solid;
    Target.ForeColor = modSettings::GuideColor;
    Target.FontSize = 7;
    Target.FontBold = false;
    Target.FontName = QStringLiteral("Arial");
    // X and Y are unzoomed, and the mark is labelled MC.
    modDrawing::DrawVertex(QStringLiteral("MC"), Target, X * ZoomFactor, Y * ZoomFactor, false, true,
                           true);
}
