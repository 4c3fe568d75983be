// The symmetry axis and the user points (the sampler's points).
#include "clsMesh.h"
#include "PatternWindow.h"
#include "Unzoom.h"
#include "platform/Surface.h"

void clsMesh::SetSymmetry(platform::Surface& Target, IPatternWindow* Window, double X, Colour Color,
                          std::int32_t Size, bool Labelled)
{
    // X is unzoomed into canvas units, while Y takes the surface's scaled height rather than a
    // point coordinate.
    Unzoom(X, ZoomFactor, Symmetry.X);
    Symmetry.Y = Target.ScaleHeight();
    Symmetry.Color = Color;
    Symmetry.Size = Size;
    DrawSymmetryLine(Target, Window);
}

void clsMesh::DeleteSymmetry(IPatternWindow* Target)
{
    // X = Y = 0 is the cleared state; Color and Size keep their values, and a null window only
    // skips hiding the line.
    Symmetry.X = 0;
    Symmetry.Y = 0;
    if (Target)
        Target->HideSymmetryLine();
}

Vertex clsMesh::GetSymmetry() const { return Symmetry; }

void clsMesh::SetUserPoint(platform::Surface& Target, const IPatternWindow* Window, double X, double Y,
                           Colour Color, std::int32_t Size, bool Labelled)
{
    Vertex p;
    // Both coordinates are unzoomed by the current ZoomFactor, so the stored point is in canvas
    // units; all user points are then drawn again.
    Unzoom(X, ZoomFactor, p.X);
    Unzoom(Y, ZoomFactor, p.Y);
    p.Size = Size;
    p.Color = Color;
    recs::Append(UserPoints, UserPointCount, p);
    DrawUserPoints(Target, Window);
}
