// Linear meshes: every outline point becomes a straight row to the right, in
// steps of its distance to the symmetry axis.
#include "MeshBuild.h"

#include <cmath>

std::int64_t clsMesh::LinearMeshPointCount(std::int32_t SubDivisions, bool Selection) const
{
    // The same rows as the radial mesh makes.
    return RadialMeshPointCount(SubDivisions, Selection);
}

void clsMesh::CreateLinearMesh(IPatternWindow* Target, std::int32_t SubDivisions, bool Selection)
{
    if (LinearMeshPointCount(SubDivisions, Selection) > MaxMeshPoints)
        return;
    const std::int64_t s = std::int64_t(SubDivisions) - 1;
    const std::int64_t length = meshbuild::RowLength(s);
    const double xs = Symmetry.X;
    const std::int32_t count = recs::Bound(Segments, SegmentCount);
    for (std::int32_t i = 1; i <= count; ++i) {
        if (Selection && !SegmentSelected(i))
            continue;
        const Segment& outline = Segments.at(i);
        const std::int32_t points = recs::Bound(outline.Points, outline.PointCount);
        Mesh mesh;
        mesh.Segments.reserve(qsizetype(points) + 1);
        for (std::int32_t j = 1; j <= points; ++j) {
            const Vertex& p = outline.Points.at(j);
            Segment row = meshbuild::Row(modSettings::ColorMesh, length);
            // One point needs no step.
            const double d = s > 0 ? std::abs(p.X - xs) / double(s) : 0.0;
            double x = p.X;
            for (std::int64_t k = 0; k < length; ++k) {
                meshbuild::Add(row, meshbuild::Point(x, p.Y, 5.0));
                x += d;
            }
            recs::Append(mesh.Segments, mesh.SegmentCount, row);
        }
        recs::Append(Meshes, MeshCount, mesh);
    }
    DeselectAllObjects();
    SelectMesh(MeshCount);
}
