// Mesh extents, normal flips and the test for assigned cross sections.
#include "model/clsMesh.h"
#include "model/modMath.h"

#include <cmath>

// When Index is outside the range, every output is left untouched. Otherwise the extents start
// from the first point of row 1; if that row has no points, they start from whatever the caller
// passed in. For example, points with X from 2 to 7 give MinX 2, MaxX 7 and SizeX 5.
void clsMesh::MeshSize(std::int32_t Index, double& SizeX, double& SizeY, double& MinX, double& MinY, double& MaxX,
                       double& MaxY) const
{
    // Index 0 passes this check, provided Meshes holds an element at 0.
    if (Index < 0 || Index > MeshCount || Index >= Meshes.size())
        return;
    const Mesh& mesh = Meshes.at(Index);
    const std::int32_t rows = recs::Bound(mesh.Segments, mesh.SegmentCount);
    if (rows >= 1) {
        const Segment& first = mesh.Segments.at(1);
        if (recs::Bound(first.Points, first.PointCount) >= 1) {
            MaxX = first.Points.at(1).X;
            MaxY = first.Points.at(1).Y;
            MinX = MaxX;
            MinY = MaxY;
        }
    }
    for (std::int32_t r = 1; r <= rows; ++r) {
        const Segment& row = mesh.Segments.at(r);
        const std::int32_t points = recs::Bound(row.Points, row.PointCount);
        for (std::int32_t p = 1; p <= points; ++p) {
            const Vertex& v = row.Points.at(p);
            if (v.X >= MaxX)
                MaxX = v.X;
            if (v.Y >= MaxY)
                MaxY = v.Y;
            if (v.X < MinX)
                MinX = v.X;
            if (v.Y < MinY)
                MinY = v.Y;
        }
    }
    SizeX = std::abs(MaxX - MinX);
    SizeY = std::abs(MaxY - MinY);
}

void clsMesh::FlipMeshNormals()
{
    // Only meshes that are both selected and within the bound of the list are transposed, which
    // swaps their rows and columns, and each such mesh's name is cleared.
    const std::int32_t count = recs::Bound(Meshes, MeshCount);
    for (std::int32_t i = 1; i <= count; ++i) {
        if (!MeshSelected(i))
            continue;
        Mesh& mesh = Meshes[i];
        modMath::TransposeMeshGrid(mesh);
        mesh.Name.clear();
    }
}

bool clsMesh::CrossSectionExists() const
{
    const std::int32_t count = recs::Bound(Segments, SegmentCount);
    // Returns true as soon as one segment has both a positive cross-section count and a positive
    // top count.
    for (std::int32_t i = 1; i <= count; ++i) {
        const Segment& s = Segments.at(i);
        if (s.CrossSectionCount > 0 && s.CrossSectionTopCount > 0)
            return true;
    }
    return false;
}

