// Small pieces the mesh builders share.
#pragma once

#include "model/Records.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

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

// Builds the rows of one mesh, appended after its rows 1..SegmentCount. A
// row's points are gathered side by side, then stored as its point list in
// one step; the row holds exactly the Count points it was begun with.
class RowBuilder {
public:
    explicit RowBuilder(Mesh& mesh) : m_mesh(mesh)
    {
        m_mesh.SegmentCount = recs::Bound(m_mesh.Segments, m_mesh.SegmentCount);
        recs::ResizeTo(m_mesh.Segments, m_mesh.SegmentCount);
    }
    // Room for `rows` more rows.
    void Reserve(std::int64_t rows) { m_mesh.Segments.reserve(m_mesh.Segments.size() + qsizetype(rows)); }
    void Begin(std::int64_t Count)
    {
        const std::size_t n = std::size_t(Count > 0 ? Count : 0) + 1;
        if (m_points.size() < n)
            m_points.resize(n);
        m_points[0] = Vertex{};
        m_count = n;
        m_written = 1;
    }
    void Add(const Vertex& v)
    {
        if (m_written < m_count)
            m_points[m_written++] = v;
    }
    bool Written() const { return m_written > 1; }
    const Vertex& Last() const { return m_points[m_written - 1]; }
    void End(Colour Color)
    {
        std::fill(m_points.begin() + std::ptrdiff_t(m_written), m_points.begin() + std::ptrdiff_t(m_count), Vertex{});
        Segment& row = m_mesh.Segments.emplaceBack();
        row.Color = Color;
        row.Points = VertexList(std::span<const Vertex>(m_points.data(), m_count));
        row.PointCount = std::int32_t(m_count - 1);
        ++m_mesh.SegmentCount;
    }

private:
    Mesh& m_mesh;
    std::vector<Vertex> m_points;  // entry 0, then the row's points
    std::size_t m_count = 1;
    std::size_t m_written = 1;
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
