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

// Writes the Count points of a new row in place, one after the other: the
// row, appended to the mesh's rows, holds exactly Count points once all are
// written.
class RowWriter {
public:
    RowWriter(Mesh& mesh, Colour Color, std::int64_t Count)
    {
        recs::Append(mesh.Segments, mesh.SegmentCount, Segment{});
        Segment& row = mesh.Segments.last();
        const std::int32_t n = std::int32_t(Count > 0 ? Count : 0);
        row.Color = Color;
        row.Points.resize(qsizetype(n) + 1);
        row.PointCount = n;
        m_at = row.Points.begin() + 1;
    }
    void Add(const Vertex& v)
    {
        *m_at = v;
        ++m_at;
        m_last = v;
        m_written = true;
    }
    bool Written() const { return m_written; }
    const Vertex& Last() const { return m_last; }

private:
    VertexList::iterator m_at;
    Vertex m_last;
    bool m_written = false;
};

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
