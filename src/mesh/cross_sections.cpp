// Circular cross sections about the symmetry axis, the point count of a
// segment's cross sections, and their removal.
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "platform/Numeric.h"
#include "tools/SelectedPoints.h"

#include <cmath>

namespace {

// The most steps one circle may take.
constexpr std::int64_t MaxCircleSteps = 10000;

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

// The steps of each circle; 0 for counts that give none (fewer than one
// slice, negative subdivisions, more steps than a circle may take).
std::int64_t CircleSteps(std::int32_t NumberOfSlices, std::int32_t SubDivisions)
{
    const std::int64_t n = std::int64_t(NumberOfSlices) * SubDivisions + NumberOfSlices;
    return NumberOfSlices < 1 || SubDivisions < 0 || n > MaxCircleSteps ? 0 : n;
}

}  // namespace

// Counts that give no circle (fewer than one slice, negative subdivisions,
// or more steps than a circle may take) change nothing.
void clsMesh::BuildCrossSection(std::int32_t NumberOfSlices, std::int32_t SubDivisions)
{
    const std::int64_t n = CircleSteps(NumberOfSlices, SubDivisions);
    if (n == 0)
        return;
    const double xs = Symmetry.X;
    const std::int32_t count = recs::Bound(Segments, SegmentCount);
    for (std::int32_t i = 1; i <= count; ++i) {
        const Segment& read = Segments.at(i);
        const std::int32_t points = recs::Bound(read.Points, read.PointCount);
        if (!selpts::Any(read.Points, points))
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

limits::Growth clsMesh::CrossSectionGrowth(std::int32_t NumberOfSlices, std::int32_t SubDivisions) const
{
    const std::int64_t n = CircleSteps(NumberOfSlices, SubDivisions);
    if (n == 0)
        return {};
    limits::Growth g{n + 1, 0};
    const std::int32_t count = recs::Bound(Segments, SegmentCount);
    for (std::int32_t i = 1; i <= count; ++i) {
        const Segment& s = Segments.at(i);
        const std::int32_t points = recs::Bound(s.Points, s.PointCount);
        if (!selpts::Any(s.Points, points))
            continue;
        // The entries of the list before and after, as BuildCrossSection
        // leaves it.
        const auto entry = [&s](std::int32_t k) -> std::int64_t {
            if (k >= s.CrossSections.size())
                return 1;
            const CrossSection& c = s.CrossSections.at(k);
            return 1 + recs::Bound(c.Points, c.PointCount);
        };
        const std::int32_t before = recs::Bound(s.CrossSections, s.CrossSectionCount);
        const std::int32_t after = s.CrossSectionCount == 0 ? std::max(s.PointCount, 0) : before;
        for (std::int32_t k = 1; k <= before; ++k)
            g.Entries -= entry(k);
        for (std::int32_t k = 1; k <= after; ++k)
            g.Entries += k <= points && s.Points.at(k).Selected ? 1 + n + 1 : entry(k);
    }
    return g;
}

std::int32_t clsMesh::CrossSectionGetPointCount(std::int32_t SegmentIndex) const
{
    if (!recs::Valid(Segments, SegmentCount, SegmentIndex))
        return 0;
    const Segment& s = Segments.at(SegmentIndex);
    const std::int32_t n = recs::Bound(s.CrossSections, s.CrossSectionCount);
    for (std::int32_t k = 1; k <= n; ++k) {
        const std::int32_t points = s.CrossSections.at(k).PointCount;
        if (points > 0)
            return points;
    }
    return 0;
}

// Empties both cross-section lists of every segment that has cross sections
// (AllCrossSections) or a selected cross-section point.
void clsMesh::RemoveCrossSections(bool AllCrossSections)
{
    const std::int32_t count = recs::Bound(Segments, SegmentCount);
    for (std::int32_t i = 1; i <= count; ++i) {
        const Segment& read = Segments.at(i);
        bool remove = false;
        if (AllCrossSections) {
            remove = read.CrossSectionCount != 0 || read.CrossSectionTopCount != 0 || !read.CrossSections.isEmpty() ||
                     !read.CrossSectionsTop.isEmpty();
        } else {
            const std::int32_t n = recs::Bound(read.CrossSections, read.CrossSectionCount);
            for (std::int32_t k = 1; k <= n && !remove; ++k)
                remove = CrossSectionPointSelected(i, k);
        }
        if (!remove)
            continue;
        Segment& s = Segments[i];
        s.CrossSections.clear();
        s.CrossSectionCount = 0;
        s.CrossSectionsTop.clear();
        s.CrossSectionTopCount = 0;
    }
}
