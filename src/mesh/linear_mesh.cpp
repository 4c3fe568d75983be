// Linear meshes: every outline point becomes a straight row to the right, in
// steps of its distance to the symmetry axis.
#include "MeshBuild.h"

#include <cmath>
#include <vector>

std::int64_t clsMesh::LinearMeshPointCount(std::int32_t SubDivisions, bool Selection) const
{
    // The same rows as the radial mesh makes.
    return RadialMeshPointCount(SubDivisions, Selection);
}

void clsMesh::CreateLinearMesh(IPatternWindow* Target, std::int32_t SubDivisions, bool Selection)
{
    if (LinearMeshPointCount(SubDivisions, Selection) > limits::MaxDocumentEntries)
        return;
    const std::int64_t s = std::int64_t(SubDivisions) - 1;
    const std::int64_t length = meshbuild::RowLength(s);
    const double xs = Symmetry.X;
    const std::int32_t count = recs::Bound(Segments, SegmentCount);
    // The segments taken, before the selection goes; the last mesh made ends
    // up selected alone: its points are made selected.
    std::vector<std::int32_t> taken;
    for (std::int32_t i = 1; i <= count; ++i) {
        if (!Selection || SegmentSelected(i))
            taken.push_back(i);
    }
    const std::int32_t lastTaken = taken.empty() ? 0 : taken.back();
    DeselectAllObjects();
    for (const std::int32_t i : taken) {
        const Segment& outline = Segments.at(i);
        const std::int32_t points = recs::Bound(outline.Points, outline.PointCount);
        Mesh mesh;
        {
            meshbuild::RowBuilder rows(mesh, points);
            outline.Points.forEachRun(1, qsizetype(points) + 1, [&](const Vertex* run, qsizetype, qsizetype n) {
                for (qsizetype j = 0; j < n; ++j) {
                    const Vertex& p = run[j];
                    rows.Begin(length, modSettings::ColorMesh);
                    // One point needs no step.
                    const double d = s > 0 ? std::abs(p.X - xs) / double(s) : 0.0;
                    Vertex v = meshbuild::Point(p.X, p.Y, 5.0);
                    v.Selected = i == lastTaken;
                    double x = p.X;
                    for (std::int64_t k = 0; k < length; ++k) {
                        v.X = x;
                        rows.Add(v);
                        x += d;
                    }
                }
            });
        }
        recs::Append(Meshes, MeshCount, std::move(mesh));
    }
    if (lastTaken == 0)
        SelectMesh(MeshCount);
}
