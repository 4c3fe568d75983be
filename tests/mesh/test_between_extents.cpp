// Meshes between segments, mesh extents and normal flips.
#include "MeshFixture.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

using Points = std::vector<std::pair<double, double>>;

// Collects every row of mesh m, in order, as plain point lists; meshes and their rows are numbered
// from 1 up to SegmentCount.
std::vector<Points> Rows(const clsMesh& doc, int m)
{
    std::vector<Points> out;
    for (int r = 1; r <= doc.MeshList().at(m).SegmentCount; ++r)
        out.push_back(RowPoints(doc, m, r));
    return out;
}

// Compares two meshes row by row, allowing 1e-9 per coordinate; failure messages give 1-based row
// and point numbers to match the mesh's own numbering.
void ExpectRows(const std::vector<Points>& got, const std::vector<Points>& want)
{
    // ASSERT leaves the function on a row-count or row-length mismatch, so want[r] and want[r][p]
    // are never indexed past their ends.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t r = 0; r < got.size(); ++r) {
        ASSERT_EQ(got[r].size(), want[r].size()) << "row " << r + 1;
        for (std::size_t p = 0; p < got[r].size(); ++p) {
            EXPECT_NEAR(got[r][p].first, want[r][p].first, 1e-9) << "row " << r + 1 << " point " << p + 1;
            EXPECT_NEAR(got[r][p].second, want[r][p].second, 1e-9) << "row " << r + 1 << " point " << p + 1;
        }
    }
}

// A mesh of `rows` rows of `cols` points at (10 p + offset, 10 r).
Mesh Grid(int rows, int cols, double offset, Colour firstRowColour)
{
    // Example: Grid(3, 5, 0, c) gives rows at y = 10, 20, 30, each with points at x = 10, 20, 30,
    // 40, 50.
    Mesh m;
    m.Name = QStringLiteral("grid");
    for (int r = 1; r <= rows; ++r) {
        Points pts;
        for (int p = 1; p <= cols; ++p)
            pts.emplace_back(10 * p + offset, 10 * r);
        Segment row = MakeSegment(pts);
        // Only row 1 takes the given colour and the others take 7, so the flip test can see where
        // the first row's colour ends up.
        row.Color = r == 1 ? firstRowColour : 7;
        recs::Append(m.Segments, m.SegmentCount, row);
    }
    return m;
}

}  // namespace

// ---- Between segments -------------------------------------------------------------------------

TEST(MeshBetweenSegments, Cases)
{
    // Each case gives the input segments, the subdivisions between neighbouring segments and the
    // expected mesh rows.
    struct Case {
        const char* name;
        std::vector<Points> segments;
        int subdivisions;
        std::vector<Points> rows;
    };
    // Each row gets subdivisions + 1 points per stretch, with neighbouring stretches sharing their
    // end points. "side by side" gives 4 points per row, at x = 0, 10, 20, 30. "three segments"
    // with 2 gives 2 * 2 + 1 = 5.
    const std::vector<Case> table = {
        {"side by side", {{{0, 0}, {0, 10}, {0, 20}}, {{30, 0}, {30, 10}, {30, 20}}}, 3,
         {{{0, 0}, {10, 0}, {20, 0}, {30, 0}}, {{0, 10}, {10, 10}, {20, 10}, {30, 10}},
          {{0, 20}, {10, 20}, {20, 20}, {30, 20}}}},
        // Row 1 runs towards smaller X: one transpose.
        {"towards smaller x", {{{0, 0}, {0, 10}, {0, 20}}, {{-30, 0}, {-30, 10}, {-30, 20}}}, 3,
         {{{0, 0}, {0, 10}, {0, 20}}, {{-10, 0}, {-10, 10}, {-10, 20}}, {{-20, 0}, {-20, 10}, {-20, 20}},
          {{-30, 0}, {-30, 10}, {-30, 20}}}},
        {"one above the other", {{{0, 0}, {10, 0}, {20, 0}}, {{0, 30}, {10, 30}, {20, 30}}}, 3,
         {{{0, 0}, {0, 10}, {0, 20}, {0, 30}}, {{10, 0}, {10, 10}, {10, 20}, {10, 30}},
          {{20, 0}, {20, 10}, {20, 20}, {20, 30}}}},
        // Row 2 starts above row 1: one transpose.
        {"second row above", {{{0, 10}, {10, 0}}, {{30, 10}, {40, 0}}}, 3,
         {{{0, 10}, {10, 0}}, {{10, 10}, {20, 0}}, {{20, 10}, {30, 0}}, {{30, 10}, {40, 0}}}},
        {"three segments", {{{0, 0}, {0, 10}}, {{20, 0}, {20, 10}}, {{40, 0}, {40, 10}}}, 2,
         {{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}}, {{0, 10}, {10, 10}, {20, 10}, {30, 10}, {40, 10}}}},
        {"one subdivision", {{{0, 0}, {0, 10}}, {{20, 0}, {20, 10}}, {{40, 0}, {40, 10}}}, 1,
         {{{0, 0}, {20, 0}, {40, 0}}, {{0, 10}, {20, 10}, {40, 10}}}},
        // The third row's stretch has no end point: copies of its start.
        {"shorter second segment", {{{0, 0}, {0, 10}, {0, 20}}, {{20, 0}, {20, 10}}}, 2,
         {{{0, 0}, {10, 0}, {20, 0}}, {{0, 10}, {10, 10}, {20, 10}}, {{0, 20}, {0, 20}, {0, 20}}}},
        // Only the last stretch places its start: two transposes give P rows
        // of one point, point g of S(n - 1).
        {"no subdivisions", {{{0, 0}, {0, 10}}, {{20, 0}, {20, 10}}, {{40, 0}, {40, 10}}}, 0,
         {{{20, 0}}, {{20, 10}}}},
    };
    // Every case uses the first outline's first point as a selection that the call is expected to
    // clear. It also checks that the new mesh has no name and takes its colours from modSettings.
    // Point size 5 comes from MakeSegment.
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        clsMesh doc = Document(0, c.segments);
        SelectPoint(doc, 1);
        doc.CreateMeshTool(nullptr, c.subdivisions, false);
        ASSERT_EQ(doc.MeshCount, 1);
        ExpectRows(Rows(doc, 1), c.rows);
        EXPECT_TRUE(doc.MeshList().at(1).Name.isEmpty());
        EXPECT_TRUE(OnlyMeshSelected(doc, 1));
        const Segment& row = doc.MeshList().at(1).Segments.at(1);
        EXPECT_EQ(row.Color, modSettings::ColorMesh);
        EXPECT_EQ(row.Points.at(1).Size, 5.0);
        EXPECT_EQ(row.Points.at(1).Color, modSettings::ColorMeshPoint);
    }
    // The segments' own points stand exactly in the rows.
    clsMesh doc = Document(0, {{{0, 0.3}, {0, 5}}, {{7.1, 1.9}, {7.1, 6}}, {{40.7, -3.3}, {40.7, 9}}});
    // With 2 subdivisions, the third point of row 1 (index 2) is exactly segment 2's first point
    // (7.1, 1.9), not a value rebuilt by interpolation.
    doc.CreateMeshTool(nullptr, 2, false);
    EXPECT_EQ(RowPoints(doc, 1, 1)[2], std::make_pair(7.1, 1.9));
}

TEST(MeshBetweenSegments, SegmentsTakenAndSelection)
{
    // Segments 2 and 4 stay unselected. With the selection flag set, only segments 1 and 3 are
    // spanned, giving rows from x = 0 to 30.
    clsMesh doc = Document(0, {{{0, 0}, {0, 10}}, {{100, 0}, {100, 10}}, {{30, 0}, {30, 10}}, {{60, 0}}});
    // Segment 3 is selected before segment 1, yet the rows still run from segment 1 to segment 3.
    SelectPoint(doc, 3, 2);
    SelectPoint(doc, 1, 1);
    doc.CreateMeshTool(nullptr, 3, true);
    ASSERT_EQ(doc.MeshCount, 1);
    ExpectRows(Rows(doc, 1), {{{0, 0}, {10, 0}, {20, 0}, {30, 0}}, {{0, 10}, {10, 10}, {20, 10}, {30, 10}}});
    EXPECT_TRUE(OnlyMeshSelected(doc, 1));

    // Nothing qualifies: no mesh, the selection as it was.
    doc.CreateMeshTool(nullptr, 3, true);
    // No second mesh is added, and mesh 1 keeps its selection.
    EXPECT_EQ(doc.MeshCount, 1);
    EXPECT_TRUE(OnlyMeshSelected(doc, 1));
}

// One segment, negative subdivisions or a first segment without points span
// nothing: no mesh, the selection kept.
TEST(MeshBetweenSegments, NothingToSpanAddsNothing)
{
    // When selection is true, the case also selects segment 1's first point before the call.
    const struct {
        const char* name;
        std::vector<Points> segments;
        int subdivisions;
        bool selection;
    } table[] = {
        {"one segment", {{{0, 0}, {0, 10}}}, 3, false},
        {"one selected segment", {{{0, 0}, {0, 10}}, {{30, 0}}}, 3, true},
        {"negative subdivisions", {{{0, 0}}, {{30, 0}}}, -1, false},
        {"first segment empty", {{}, {{30, 0}}, {{60, 0}}}, 3, false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        clsMesh doc = Document(0, row.segments);
        // A selected mesh is added first, so SameData also proves that existing meshes and their
        // selection are left alone.
        doc.AddMesh(Grid(2, 2, 0, 0));
        doc.SelectMesh(1);
        if (row.selection)
            SelectPoint(doc, 1);
        const auto before = doc.Clone();
        doc.CreateMeshTool(nullptr, row.subdivisions, row.selection);
        EXPECT_TRUE(doc.SameData(*before));
        // MeshToolPointCount reports 0 in each of these cases, matching the empty result.
        EXPECT_EQ(doc.MeshToolPointCount(row.subdivisions, row.selection), 0);
    }
    clsMesh big = Document(0, {{{0, 0}, {0, 10}}, {{30, 0}, {30, 10}}});
    // Two rows of 2000000000 + 1 points each make 4000000002 points, beyond 32-bit int. The LL
    // literal keeps the comparison 64-bit.
    EXPECT_EQ(big.MeshToolPointCount(2000000000, false), 2 * 2000000001LL);
    const auto before = big.Clone();
    // Even with this count, the document comes out unchanged.
    big.CreateMeshTool(nullptr, 2000000000, false);
    EXPECT_TRUE(big.SameData(*before));
}

// ---- Extents --------------------------------------------------------------------------------

TEST(MeshExtents, Cases)
{
    // sizeX and sizeY are the spans: example "negative", x from -30 to -10 gives 20, y from -6 to
    // -5 gives 1.
    struct Case {
        const char* name;
        std::vector<Points> rows;
        double sizeX, sizeY, minX, minY, maxX, maxY;
    };
    // "inner bulge" puts its highest point (10, 50) inside the middle row, so every point counts,
    // not only the outer rows.
    const std::vector<Case> table = {
        {"one point", {{{5, 7}}}, 0, 0, 5, 7, 5, 7},
        {"on x = 10", {{{10, 3}, {10, 9}}, {{10, -2}, {10, 4}}}, 0, 11, 10, -2, 10, 9},
        {"negative", {{{-30, -5}, {-10, -6}}}, 20, 1, -30, -6, -10, -5},
        {"inner bulge", {{{0, 0}, {10, 0}, {20, 0}}, {{0, 10}, {10, 50}, {20, 10}}, {{0, 20}, {10, 20}, {20, 20}}},
         20, 50, 0, 0, 20, 50},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        clsMesh doc;
        Mesh m;
        for (const Points& r : c.rows)
            recs::Append(m.Segments, m.SegmentCount, MakeSegment(r));
        doc.AddMesh(m);
        // The start values differ from every expected result, so each of the six outputs must
        // actually be written.
        double v[6] = {-1, -1, 99, 99, -99, -99};
        doc.MeshSize(1, v[0], v[1], v[2], v[3], v[4], v[5]);
        EXPECT_EQ(std::vector<double>(v, v + 6),
                  (std::vector<double>{c.sizeX, c.sizeY, c.minX, c.minY, c.maxX, c.maxY}));
    }
    // Index 0 keeps what is passed in; fresh variables on an empty mesh stay 0.
    clsMesh doc;
    doc.AddMesh(Mesh{});
    double sx = 9, sy = 9, minX = 4, minY = 0, maxX = 1, maxY = 0;
    // With index 0, the extents passed in stay as they are. Only the sizes are recomputed from
    // them: sx becomes 3 from minX 4 and maxX 1, and sy becomes 0.
    doc.MeshSize(0, sx, sy, minX, minY, maxX, maxY);
    EXPECT_EQ(std::vector<double>({sx, sy, minX, minY, maxX, maxY}), std::vector<double>({3, 0, 4, 0, 1, 0}));
    double z[6] = {};
    // An empty mesh writes zeros, so zero-initialised variables stay 0.
    doc.MeshSize(1, z[0], z[1], z[2], z[3], z[4], z[5]);
    EXPECT_EQ(std::vector<double>(z, z + 6), std::vector<double>(6, 0.0));
    // Outside 0..MeshCount nothing is written.
    for (const int index : {-1, 2, 1000}) {
        double o[6] = {11, 12, 13, 14, 15, 16};
        // Indexes -1, 2 and 1000 lie outside 0..MeshCount, and all six values keep their
        // sentinels.
        doc.MeshSize(index, o[0], o[1], o[2], o[3], o[4], o[5]);
        EXPECT_EQ(std::vector<double>(o, o + 6), std::vector<double>({11, 12, 13, 14, 15, 16}));
    }
}

// ---- Normal flip --------------------------------------------------------------------------------

TEST(MeshFlip, TransposesSelectedMeshesOnly)
{
    clsMesh doc;
    // The meshes are 3x5, 2x4 and 3x2, with x offsets 0, 100 and 200 so their points never
    // coincide.
    doc.AddMesh(Grid(3, 5, 0, 0x0000FF));
    doc.AddMesh(Grid(2, 4, 100, 0));
    doc.AddMesh(Grid(3, 2, 200, 0x00FF00));
    const auto before = doc.Clone();

    // Nothing selected: nothing changes.
    doc.FlipMeshNormals();
    EXPECT_TRUE(doc.SameData(*before));

    // A single selected point flips its mesh whole; mesh 2 stays.
    doc.SelectMesh(3);
    Mesh one = doc.GetMesh(1);
    one.Segments[2].Points[3].Selected = true;
    clsMesh flipped;
    flipped.AddMesh(one);
    flipped.AddMesh(doc.GetMesh(2));
    flipped.AddMesh(doc.GetMesh(3));
    double a[6] = {}, b[6] = {};
    // The extents before the flip are kept, to show later that flipping leaves them unchanged.
    flipped.MeshSize(1, a[0], a[1], a[2], a[3], a[4], a[5]);
    flipped.FlipMeshNormals();
    const Mesh& m = flipped.MeshList().at(1);
    // Flipping transposes the mesh: 3 rows of 5 points become 5 rows of 3.
    ASSERT_EQ(m.SegmentCount, 5);
    for (int r = 1; r <= 5; ++r)
        ASSERT_EQ(m.Segments.at(r).PointCount, 3);
    // Point 4 of row 2 becomes point 2 of row 4, and the selected point (2, 3) moves to (3, 2).
    EXPECT_EQ(m.Segments.at(4).Points.at(2), one.Segments.at(2).Points.at(4));
    EXPECT_TRUE(m.Segments.at(3).Points.at(2).Selected);
    EXPECT_TRUE(m.Name.isEmpty());
    // The test expects the last of the five new rows to carry the first row's colour 0x0000FF, and
    // the name "grid" to be cleared.
    EXPECT_EQ(m.Segments.at(5).Color, 0x0000FF);
    EXPECT_EQ(flipped.MeshList().at(2), doc.GetMesh(2));
    // Mesh 3 was selected through SelectMesh, so its 3 rows of 2 points become 2 rows.
    EXPECT_EQ(flipped.MeshList().at(3).SegmentCount, 2);
    flipped.MeshSize(1, b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_EQ(std::vector<double>(a, a + 6), std::vector<double>(b, b + 6));

    // Twice gives the grid back.
    flipped.FlipMeshNormals();
    // A second flip restores the point layout, selection included, but every row now has 0x0000FF,
    // not only row 1.
    const Mesh& back = flipped.MeshList().at(1);
    ASSERT_EQ(back.SegmentCount, 3);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(back.Segments.at(r).Color, 0x0000FF);
        EXPECT_EQ(back.Segments.at(r).Points, one.Segments.at(r).Points);
    }
    EXPECT_TRUE(back.Name.isEmpty());
    EXPECT_EQ(flipped.MeshList().at(3).SegmentCount, 3);
}
