// Radial meshes: every outline point becomes an arc about the symmetry axis,
// centred where the outline's local tangent meets the axis.
#include "MeshBuild.h"
#include "model/modMath.h"

#include <algorithm>
#include <cmath>

std::int64_t clsMesh::RadialMeshPointCount(std::int32_t SubDivisions, bool Selection) const
{
    const std::int64_t perRow = meshbuild::RowLength(std::int64_t(SubDivisions) - 1);
    std::int64_t total = 0;
    const std::int32_t count = recs::Bound(Segments, SegmentCount);
    for (std::int32_t i = 1; i <= count; ++i) {
        if (Selection && !SegmentSelected(i))
            continue;
        const Segment& s = Segments.at(i);
        total = meshbuild::Plus(total, meshbuild::Times(perRow, recs::Bound(s.Points, s.PointCount)));
    }
    return total;
}

void clsMesh::CreateRadialMesh(IPatternWindow* Target, std::int32_t SubDivisions, bool Selection)
{
    if (RadialMeshPointCount(SubDivisions, Selection) > limits::MaxDocumentEntries)
        return;
    // Below -1 every row is empty anyway.
    const std::int32_t steps = std::int32_t(std::max<std::int64_t>(std::int64_t(SubDivisions) - 1, -1));
    const std::int32_t count = recs::Bound(Segments, SegmentCount);
    for (std::int32_t i = 1; i <= count; ++i) {
        if (Selection && !SegmentSelected(i))
            continue;
        recs::Append(Meshes, MeshCount, Mesh{});
        const Segment outline = Segments.at(i);
        BuildRadialMesh(MeshCount, outline, 1, outline.PointCount, steps);
    }
    DeselectAllObjects();
    SelectMesh(MeshCount);
}

void clsMesh::BuildRadialMesh(std::int32_t MeshIndex, const Segment& Outline, std::int32_t FirstPoint,
                              std::int32_t LastPoint, std::int32_t Steps)
{
    if (!recs::Valid(Meshes, MeshCount, MeshIndex))
        return;
    const std::int32_t n = recs::Bound(Outline.Points, Outline.PointCount);
    const std::int32_t first = std::max(FirstPoint, 1);
    const std::int32_t last = std::min(LastPoint, n);
    if (first > last)
        return;
    meshbuild::RowBuilder rows(Meshes[MeshIndex], last - first + 1);
    const double xs = Symmetry.X;
    const std::int64_t length = meshbuild::RowLength(Steps);
    // The tangent line; the last point keeps the line of the point before.
    double m = 0;
    double c = 0;
    bool line = false;
    for (std::int32_t i = first; i <= last; ++i) {
        const Vertex& p = Outline.Points.at(i);
        if (i + 1 <= n) {
            const Vertex& from = i == first ? p : Outline.Points.at(i - 1);
            const Vertex& to = Outline.Points.at(i + 1);
            modMath::GetLineEquation(from.X, from.Y, to.X, to.Y, m, c);
            line = true;
        }
        const double yc = m * xs + c;
        const double r = modMath::GetDistance(p.X, p.Y, xs, yc);
        rows.Begin(length, 0);
        if (!line || !(r > 0) || !std::isfinite(r) || !std::isfinite(yc)) {
            // No circle: a row of copies of the outline point.
            for (std::int64_t k = 0; k < length; ++k)
                rows.Add(meshbuild::Point(p.X, p.Y, 3.0));
        } else {
            const double theta = std::asin(std::clamp((xs - p.X) / r, -1.0, 1.0));
            // The side of the centre the outline point lies on, so that the
            // row starts at it; the sign rule of the tangent line when level.
            double sigma = 0;
            if (p.Y > yc)
                sigma = 1;
            else if (p.Y < yc)
                sigma = -1;
            else if (m > 0 && c > 0)
                sigma = -1;
            else if (c != 0)
                sigma = c > 0 ? 1 : -1;
            else
                sigma = -1;
            // From the outline point (j = Steps) over the axis to its mirror image.
            for (std::int64_t j = Steps; j >= -std::int64_t(Steps); --j) {
                const double a = Steps == 0 ? 0.0 : theta / Steps * double(j);
                rows.Add(meshbuild::Point(xs - r * std::sin(a), yc + sigma * r * std::cos(a), 3.0));
            }
        }
    }
}
