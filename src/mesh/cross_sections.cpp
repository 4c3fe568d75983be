// Circular cross sections about the symmetry axis.
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "platform/Numeric.h"

#include <cmath>

namespace {

// The most points one circle may hold.
constexpr std::int64_t MaxCirclePoints = 1000000;

// A circle of N steps about (X0, Y0) with the signed radius R, starting
// below the centre for R > 0; point N + 1 repeats point 1.
void BuildCrossSectionCircle(double X0, double Y0, double R, std::int32_t N, std::int32_t Number, CrossSection& c)
{
    const double step = 2 * platform::Pi / N;
    c.PointCount = N + 1;
    c.Points = VertexList(qsizetype(N) + 2);
    for (std::int32_t k = 0; k <= N; ++k) {
        const double theta = platform::Pi / 2 + k * step;
        Vertex& p = c.Points[k + 1];
        p.X = X0 + R * std::cos(theta);
        p.Y = Y0 + R * std::sin(theta);
        p.Color = modSettings::ColorMeshPoint;
        p.Size = 5;
        p.Selected = false;
    }
    c.Color = 0;
    c.Name = QStringLiteral("XS") + QString::number(Number);
}

}  // namespace

// Counts that give no circle (fewer than one slice, negative subdivisions,
// or more points than a circle may hold) change nothing.
void clsMesh::BuildCrossSection(std::int32_t NumberOfSlices, std::int32_t SubDivisions)
{
    const std::int64_t n = std::int64_t(NumberOfSlices) * SubDivisions + NumberOfSlices;
    if (NumberOfSlices < 1 || SubDivisions < 0 || n + 1 > MaxCirclePoints)
        return;
    const double xs = Symmetry.X;
    const std::int32_t count = recs::Bound(Segments, SegmentCount);
    for (std::int32_t i = 1; i <= count; ++i) {
        const Segment& read = Segments.at(i);
        const std::int32_t points = recs::Bound(read.Points, read.PointCount);
        bool any = false;
        for (std::int32_t j = 1; j <= points && !any; ++j)
            any = read.Points.at(j).Selected;
        if (!any)
            continue;
        Segment& s = Segments[i];
        if (s.CrossSectionCount == 0) {
            s.CrossSectionCount = s.PointCount;
            if (s.CrossSections.size() < qsizetype(s.PointCount) + 1)
                s.CrossSections.resize(qsizetype(s.PointCount) + 1);
        }
        const std::int32_t sections = recs::Bound(s.CrossSections, s.CrossSectionCount);
        for (std::int32_t j = 1; j <= std::min(points, sections); ++j) {
            const Vertex& p = s.Points.at(j);
            if (!p.Selected)
                continue;
            CrossSection& c = s.CrossSections[j];
            c.NumberOfSlices = NumberOfSlices;
            c.SubDivisions = SubDivisions;
            BuildCrossSectionCircle(xs, p.Y, xs - p.X, std::int32_t(n), j, c);
        }
    }
}
