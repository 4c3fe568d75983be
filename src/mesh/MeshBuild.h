// Small pieces the mesh builders share.
#pragma once

#include "model/Records.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"

#include <algorithm>
#include <cstdint>

namespace meshbuild {

// A new mesh point: the mesh point colour of the moment, not selected.
inline Vertex Point(double X, double Y, double Size)
{
    Vertex v;
    v.X = X;
    v.Y = Y;
    v.Color = modSettings::ColorMeshPoint;
    v.Size = Size;
    v.Selected = false;
    return v;
}

// Builds the rows of one mesh, appended after its rows 1..SegmentCount.
// Each row is made in place with its Count points, which are then written
// one after the other.
class RowBuilder {
public:
    // Room is made for `rows` more rows.
    RowBuilder(Mesh& mesh, std::int64_t rows) : m_mesh(mesh)
    {
        m_mesh.SegmentCount = recs::Bound(m_mesh.Segments, m_mesh.SegmentCount);
        m_mesh.Segments.reserve(qsizetype(m_mesh.SegmentCount) + 1 + qsizetype(rows));
        recs::ResizeTo(m_mesh.Segments, m_mesh.SegmentCount);
    }
    // A new row of Count default points.
    void Begin(std::int64_t Count, Colour Color)
    {
        Segment& row = m_mesh.Segments.emplaceBack();
        ++m_mesh.SegmentCount;
        const std::int32_t n = std::int32_t(Count > 0 ? Count : 0);
        row.Color = Color;
        row.Points.resize(qsizetype(n) + 1);
        row.PointCount = n;
        m_first = row.Points.begin() + 1;
        m_at = m_first;
        m_end = row.Points.end();
    }
    // Writes the row's next point; past its last point, nothing.
    void Add(const Vertex& v)
    {
        if (m_at != m_end) {
            *m_at = v;
            ++m_at;
        }
    }
    bool Written() const { return m_at != m_first; }
    Vertex Last() const { return *(m_at - 1); }

private:
    Mesh& m_mesh;
    VertexList::iterator m_first;
    VertexList::iterator m_at;
    VertexList::iterator m_end;
};

// Appends `mesh` as entry count + 1 of the document's meshes, as
// recs::Append does, without copying it.
inline void AppendMesh(QList<Mesh>& meshes, std::int32_t& count, Mesh&& mesh)
{
    const std::int32_t n = recs::Bound(meshes, count);
    recs::ResizeTo(meshes, n);
    meshes.append(std::move(mesh));
    count = n + 1;
}

// Point counts, held at Cap once past it so that no sum or product overflows.
constexpr std::int64_t Cap = std::int64_t(1) << 40;
inline std::int64_t Times(std::int64_t a, std::int64_t b)
{
    if (a <= 0 || b <= 0)
        return 0;
    return a > Cap / b ? Cap : std::min(a * b, Cap);
}
inline std::int64_t Plus(std::int64_t a, std::int64_t b) { return std::min(a + b, Cap); }

// The points of one row of 2 * Steps + 1 points; none for Steps < 0.
inline std::int64_t RowLength(std::int64_t Steps) { return Steps < 0 ? 0 : 2 * Steps + 1; }

}  // namespace meshbuild
