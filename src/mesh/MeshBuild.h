// Small pieces the mesh builders share.
#pragma once

#include "model/Records.h"
#include "model/DocumentLimits.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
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

// Builds the rows of one mesh, appended after its rows 1..SegmentCount.
// Each row is made for its Count points, which are then written one after
// the other: those of a row of fewer than BufferSize points into a buffer
// that the row, made with room for them, takes whole when the next row
// begins or the builder ends; those of a longer row into the row itself,
// made with default points first. A point write never calls out, which
// keeps the callers' loops tight; a row left short keeps default points at
// its end. The mesh is whole once the builder has ended.
class RowBuilder {
public:
    static constexpr std::int64_t BufferSize = std::int64_t(1) << 16;

    // Room is made for `rows` more rows.
    RowBuilder(Mesh& mesh, std::int64_t rows) : m_mesh(mesh)
    {
        m_mesh.SegmentCount = recs::Bound(m_mesh.Segments, m_mesh.SegmentCount);
        m_mesh.Segments.reserve(qsizetype(m_mesh.SegmentCount) + 1 + qsizetype(rows));
        recs::ResizeTo(m_mesh.Segments, m_mesh.SegmentCount);
    }
    RowBuilder(const RowBuilder&) = delete;
    RowBuilder& operator=(const RowBuilder&) = delete;
    ~RowBuilder() { Finish(); }
    // A new row of Count points.
    void Begin(std::int64_t Count, Colour Color)
    {
        Finish();
        Segment& row = m_mesh.Segments.emplaceBack();
        ++m_mesh.SegmentCount;
        const std::int32_t n = std::int32_t(Count > 0 ? Count : 0);
        row.Color = Color;
        row.PointCount = n;
        m_runs.clear();
        if (n < BufferSize) {
            if (m_buffer.size() <= std::size_t(n))
                m_buffer.resize(std::size_t(n) + 1);
            m_buffer[0] = Vertex{};  // entry 0
            row.Points.reserve(qsizetype(n) + 1);
            m_buffered = &row.Points;
            m_at = m_buffer.data() + 1;
            m_end = m_at + n;
        } else {
            row.Points.resize(qsizetype(n) + 1);
            for (qsizetype i = 1; i <= n;) {
                Vertex* at = &row.Points[i];
                const qsizetype run = qsizetype(std::as_const(row.Points).runAt(i).size());
                m_runs.push_back({at, at + run});
                i += run;
            }
            m_at = m_runs.front().first;
            m_end = m_runs.front().second;
        }
        m_run = 1;
        m_first = m_at;
    }
    // Writes the row's next point; past its last point, nothing.
    void Add(const Vertex& v)
    {
        if (m_at == m_end) [[unlikely]] {
            if (m_run >= m_runs.size())
                return;
            m_at = m_runs[m_run].first;
            m_end = m_runs[m_run].second;
            ++m_run;
        }
        *m_at++ = v;
    }
    bool Written() const { return m_at != m_first; }
    // The point written last (entry 0 before the first).
    Vertex Last() const { return *(m_at - 1); }

private:
    // Hands the buffer to the row begun last, filled up with default points.
    void Finish()
    {
        if (!m_buffered)
            return;
        std::fill(m_at, m_end, Vertex{});
        m_buffered->append(std::span<const Vertex>(m_buffer.data(), std::size_t(m_end - m_buffer.data())));
        m_buffered = nullptr;
    }

    Mesh& m_mesh;
    std::vector<Vertex> m_buffer;  // the points of a short row
    VertexList* m_buffered = nullptr;  // the row that takes them
    std::vector<std::pair<Vertex*, Vertex*>> m_runs;  // the points of a long row, run by run
    std::size_t m_run = 0;  // the run after the one written
    Vertex* m_first = nullptr;  // where the row's point 1 goes
    Vertex* m_at = nullptr;  // where its next point goes
    Vertex* m_end = nullptr;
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
