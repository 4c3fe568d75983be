// Elements from an outline with assigned cross sections: one profile per
// direction of the cross sections, each developed into a slice and meshed,
// the meshes laid side by side and built into the elements of one object.
// The profiles never enter the document; their meshes leave it again once
// the elements are built.
#include "MeshBuild.h"
#include "model/modMath.h"
#include "platform/Numeric.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

bool Finite(const Vertex& v) { return std::isfinite(v.X) && std::isfinite(v.Y); }

// The last segment that carries both cross-section lists, 0 when none does.
std::int32_t LastOutline(const CowList<Segment>& segments, std::int32_t count)
{
    std::int32_t outline = 0;
    const std::int32_t n = recs::Bound(segments, count);
    for (std::int32_t i = 1; i <= n; ++i) {
        const Segment& s = segments.at(i);
        if (s.CrossSectionCount > 0 && s.CrossSectionTopCount > 0)
            outline = i;
    }
    return outline;
}

// The directions of the outline's cross sections: the points of its first
// top cross section that has any, less the closing point.
std::int32_t Directions(const Segment& o)
{
    const std::int32_t tops = recs::Bound(o.CrossSectionsTop, o.CrossSectionTopCount);
    for (std::int32_t k = 1; k <= tops; ++k) {
        const CrossSection& c = o.CrossSectionsTop.at(k);
        const std::int32_t points = recs::Bound(c.Points, c.PointCount);
        if (points > 0)
            return points - 1;
    }
    return 0;
}

// Profile k: at each outline point's height, as far left of the axis as the
// body reaches in direction k (whole pixels). Outline points without a top
// cross section give no point.
std::vector<Segment> Profiles(const Segment& o, std::int32_t n, double xs)
{
    Segment empty;
    empty.Points.append(Vertex{});
    std::vector<Segment> profiles(std::size_t(n), empty);
    const std::int32_t points = recs::Bound(o.Points, o.PointCount);
    const std::int32_t tops = recs::Bound(o.CrossSectionsTop, o.CrossSectionTopCount);
    for (std::int32_t j = 1; j <= std::min(points, tops); ++j) {
        const double y = o.Points.at(j).Y;
        const CrossSection& c = o.CrossSectionsTop.at(j);
        const std::int32_t count = recs::Bound(c.Points, c.PointCount);
        const Vertex centre = modMath::GetPolygonCenter(c.Points, count);
        if (count == 0 || !Finite(centre))
            continue;
        for (std::int32_t k = 1; k <= std::min(n, count); ++k) {
            const Vertex& p = c.Points.at(k);
            const double d = platform::RoundHalfEven(modMath::GetDistance(p.X, p.Y, centre.X, centre.Y));
            Vertex v;
            v.X = xs - d;
            v.Y = y;
            Segment& profile = profiles[std::size_t(k - 1)];
            profile.Points.append(v);
            ++profile.PointCount;
        }
    }
    return profiles;
}

}  // namespace

bool clsMesh::CrossSectionCreateElements(IPatternWindow* Target, std::int32_t SubDivisions, bool Radial)
{
    const std::int32_t outline = LastOutline(Segments, SegmentCount);
    const std::int32_t n = outline > 0 ? Directions(Segments.at(outline)) : 0;
    if (n < 1) {
        DeselectAllObjects();
        return true;
    }
    const std::vector<Segment> profiles = Profiles(Segments.at(outline), n, Symmetry.X);

    // Both builders make rows of the same length.
    const std::int64_t row = meshbuild::RowLength(std::int64_t(SubDivisions) - 1);
    std::int64_t total = 0;
    for (const Segment& p : profiles)
        total = meshbuild::Plus(total, meshbuild::Times(row, p.PointCount));
    // The meshes' points alone; the element build checks the whole.
    const std::int64_t entries = limits::DocumentEntries(*this);
    if (!limits::DocumentAllowed(entries, meshbuild::Plus(entries, total), QStringLiteral("create Elements")))
        return false;
    // What a refused element build puts back.
    const clsMesh before = *this;
    DeselectAllObjects();

    // One mesh per developed profile that has points, each built by the
    // chosen builder on its own; the builder leaves the last one selected.
    // The work document goes before the meshes are moved, so that they are
    // not shared then.
    const std::int32_t meshes0 = recs::Bound(Meshes, MeshCount);
    recs::ResizeTo(Meshes, meshes0);
    MeshCount = meshes0;
    {
        clsMesh work;
        work.Initialize();
        work.CopySymmetry(Symmetry);
        for (const Segment& p : profiles) {
            if (p.PointCount < 1)
                continue;
            Segment slice = p;
            OutlineToSlice(p, slice, n);
            recs::Append(work.Segments, work.SegmentCount, slice);
        }
        if (work.SegmentCount > 0) {
            if (Radial)
                work.CreateRadialMesh(Target, SubDivisions, false);
            else
                work.CreateLinearMesh(Target, SubDivisions, false);
        }
        const std::int32_t made = recs::Bound(work.Meshes, work.MeshCount);
        for (std::int32_t m = 1; m <= made; ++m)
            recs::Append(Meshes, MeshCount, work.Meshes.at(m));
    }

    // Each moves right by three times the widths of the meshes before it.
    double sizeX = 0, sizeY = 0, minX = 0, minY = 0, maxX = 0, maxY = 0;
    double offset = 0;
    for (std::int32_t t = meshes0 + 1; t <= MeshCount; ++t) {
        MeshSize(t - 1, sizeX, sizeY, minX, minY, maxX, maxY);
        Mesh& mesh = Meshes[t];
        const std::int32_t rows = recs::Bound(mesh.Segments, mesh.SegmentCount);
        for (std::int32_t r = 1; r <= rows; ++r) {
            Segment& line = mesh.Segments[r];
            const std::int32_t points = recs::Bound(line.Points, line.PointCount);
            for (std::int32_t p = 1; p <= points; ++p) {
                Vertex& v = line.Points[p];
                v.X = 3 * sizeX + v.X + offset;
            }
        }
        offset = 3 * sizeX + offset;
    }

    if (MeshCount > meshes0) {
        const double spacing = sizeY / double(MeshCount - meshes0);
        if (!CreateElements(Target, 1, spacing, false, false, true)) {
            *this = before;
            return false;
        }
    }
    recs::ResizeTo(Meshes, meshes0);
    MeshCount = meshes0;
    return true;
}
