// The row builder the mesh builders share.
#include "mesh/MeshBuild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// Rows of every length the builder treats apart (empty, within a piece,
// across pieces, buffered and written in place), each written whole, short
// or past its end: a row holds entry 0 and exactly its Count points, those
// written in order and default points after them; the rows before stay.
TEST(RowBuilder, RowsHoldTheirCountOfPoints)
{
    const std::int64_t B = meshbuild::RowBuilder::BufferSize;
    const std::int64_t N = VertexList::PieceSize;
    struct Case {
        std::int64_t count;
        std::int64_t written;
    };
    const std::vector<Case> cases = {
        {0, 0}, {0, 3}, {-5, 1}, {1, 1}, {3, 3}, {3, 1}, {3, 5}, {N, N}, {N + 1, N + 1}, {B - 1, B - 1},
        {B - 1, B + 3}, {B, B}, {B, 10}, {B + N + 1, B + N + 1}, {B + N + 1, B + N + 5}, {B + N + 1, N + 2},
    };
    Mesh mesh;
    mesh.Segments = {Segment{}, Segment{}};
    mesh.Segments[1].Color = 99;
    mesh.SegmentCount = 1;
    const auto point = [](std::int64_t i, std::size_t k) {
        Vertex v;
        v.X = double(i);
        v.Y = double(k);
        v.Size = 3;
        return v;
    };
    {
        meshbuild::RowBuilder rows(mesh, std::int64_t(cases.size()));
        for (std::size_t k = 0; k < cases.size(); ++k) {
            const Case& c = cases[k];
            SCOPED_TRACE(k);
            rows.Begin(c.count, Colour(k));
            EXPECT_FALSE(rows.Written());
            for (std::int64_t i = 1; i <= c.written; ++i)
                rows.Add(point(i, k));
            const std::int64_t kept = std::min(c.written, std::max<std::int64_t>(c.count, 0));
            EXPECT_EQ(rows.Written(), kept > 0);
            if (kept > 0) {
                EXPECT_EQ(rows.Last(), point(kept, k));
            }
        }
    }
    ASSERT_EQ(mesh.SegmentCount, std::int32_t(cases.size()) + 1);
    ASSERT_EQ(mesh.Segments.size(), qsizetype(cases.size()) + 2);
    EXPECT_EQ(mesh.Segments.at(1).Color, 99);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(k);
        const Segment& row = mesh.Segments.at(qsizetype(k) + 2);
        const std::int64_t n = std::max<std::int64_t>(c.count, 0);
        EXPECT_EQ(row.Color, Colour(k));
        EXPECT_EQ(row.PointCount, n);
        ASSERT_EQ(row.Points.size(), n + 1);
        EXPECT_EQ(row.Points.pieceCount(), (n + N) / N);
        std::int64_t wrong = 0;
        for (std::int64_t i = 0; i <= n; ++i) {
            const Vertex expected = i >= 1 && i <= c.written ? point(i, k) : Vertex{};
            wrong += row.Points.at(i) == expected ? 0 : 1;
        }
        EXPECT_EQ(wrong, 0);
    }
}
