// Radial and linear meshes built from outlines.
#include "MeshFixture.h"
#include "model/SettingsValues.h"

#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

using Points = std::vector<std::pair<double, double>>;

// Meshes are numbered from 1 here: after one build, MeshList().at(1) is the mesh just made, and
// its SegmentCount is one row per outline point.
int RowCount(const clsMesh& doc, int m) { return doc.MeshList().at(m).SegmentCount; }

// Sets the angles of the two-points case: three subdivisions give five points, four steps of Pi /
// 8 over a quarter turn.
constexpr double Pi = 3.14159265358979;

}  // namespace

// ---- Radial ------------------------------------------------------------------------------

TEST(RadialMesh, EdgeCases)
{
    // Both points of the two-points case lie on y = x, so their distances from the centre (100,
    // 100) are 50 * r2 and 20 * r2.
    const double r2 = std::sqrt(2.0);
    // One outline document and the rows the radial build must give it.
    struct Case {
        const char* name;
        // The axis position handed to Document; a value of 0 acts as an axis at x = 0.
        double xs;
        std::vector<Points> outlines;
        int subdivisions;
        // Expected rows of mesh 1 (exact to 1e-9), or only counts when empty.
        std::vector<Points> rows;
        // Expected rows, one per outline point, even when no row has points.
        int rowCount;
        // Expected points per row: 2 * subdivisions - 1, with the middle point on the axis (3
        // gives 5, 1 gives 1), and 0 for zero or negative subdivisions.
        int rowLength;
    };
    // Trace of "three level points": the chord of the neighbours lies level at y = 50, so the
    // centre is (100, 50); the point (40, 50) has radius 60, and two subdivisions give (40, 50),
    // the axis point (100, 110) and the mirror (160, 50).
    const std::vector<Case> table = {
        // The line through both points, y = x, meets the axis at (100, 100).
        {"two points", 100, {{{50, 50}, {80, 80}}}, 3,
         {{{50, 50}, {100 - 50 * r2 * std::sin(Pi / 8), 100 - 50 * r2 * std::cos(Pi / 8)}, {100, 100 - 50 * r2},
           {100 + 50 * r2 * std::sin(Pi / 8), 100 - 50 * r2 * std::cos(Pi / 8)}, {150, 50}},
          {{80, 80}, {100 - 20 * r2 * std::sin(Pi / 8), 100 - 20 * r2 * std::cos(Pi / 8)}, {100, 100 - 20 * r2},
           {100 + 20 * r2 * std::sin(Pi / 8), 100 - 20 * r2 * std::cos(Pi / 8)}, {120, 80}}},
         2, 5},
        // The first point on the axis is its own centre: copies of it.
        {"first point on the axis", 100, {{{100, 40}, {60, 80}, {40, 120}}}, 3, {}, 3, 5},
        // A level chord through the middle point: a half circle bulging down.
        {"three level points", 100, {{{10, 50}, {40, 50}, {70, 50}}}, 2,
         {{}, {{40, 50}, {100, 110}, {160, 50}}, {}}, 3, 3},
        // No axis: about x = 0.
        {"no axis", 0, {{{-30, 20}, {-20, 20}, {-10, 20}}}, 2, {{}, {{-20, 20}, {0, 40}, {20, 20}}, {}}, 3, 3},
        {"one subdivision: the point on the axis", 0, {{{-30, 20}, {-20, 20}, {-10, 20}}}, 1,
         {{}, {{0, 40}}, {}}, 3, 1},
        {"one point: copies of it", 100, {{{40, 30}}}, 3, {{{40, 30}, {40, 30}, {40, 30}, {40, 30}, {40, 30}}}, 1,
         5},
        {"no subdivisions", 100, {{{40, 30}, {50, 60}}}, 0, {}, 2, 0},
        {"negative subdivisions", 100, {{{40, 30}, {50, 60}}}, -3, {}, 2, 0},
        // Right of the axis and rising: the row still starts at the point.
        {"right of the axis", 100, {{{150, 10}, {160, 20}}}, 2, {{{150, 10}}, {{160, 20}}}, 2, 3},
    };
    // Each case builds a fresh document, so no case sees another's meshes or selection.
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        clsMesh doc = Document(c.xs, c.outlines);
        // With false every segment is used, selected points or not.
        doc.CreateRadialMesh(nullptr, c.subdivisions, false);
        ASSERT_EQ(doc.MeshCount, 1);
        ASSERT_EQ(RowCount(doc, 1), c.rowCount);
        for (int r = 1; r <= c.rowCount; ++r) {
            const Points got = RowPoints(doc, 1, r);
            EXPECT_EQ(int(got.size()), c.rowLength);
            // A missing or empty expected row leaves want null, so that row is checked for its
            // length only.
            const Points* want = r <= int(c.rows.size()) && !c.rows[r - 1].empty() ? &c.rows[r - 1] : nullptr;
            // The first point sits on the axis, so every point of its row must equal it; this
            // check is not in the table.
            if (!want && std::string(c.name) == "first point on the axis" && r == 1) {
                for (const auto& p : got)
                    EXPECT_EQ(p, std::make_pair(100.0, 40.0));
            }
            // The comparison stops at the shorter of the two rows, because a length mismatch is
            // already reported above.
            for (std::size_t k = 0; want && k < want->size() && k < got.size(); ++k) {
                EXPECT_NEAR(got[k].first, (*want)[k].first, 1e-9) << "row " << r << " point " << k + 1;
                EXPECT_NEAR(got[k].second, (*want)[k].second, 1e-9) << "row " << r << " point " << k + 1;
            }
        }
    }
}

// A vertical outline gives a vertical chord, which never meets the axis; the rows come out
// straight instead. Row r stays at y = 10 * r and runs from 40 to the mirror at 160 in steps of
// 30.
TEST(RadialMesh, VerticalOutlineGivesStraightRowsToTheMirrorImage)
{
    clsMesh doc = Document(100, {{{40, 10}, {40, 20}, {40, 30}}});
    doc.CreateRadialMesh(nullptr, 3, false);
    for (int r = 1; r <= 3; ++r) {
        const Points row = RowPoints(doc, 1, r);
        ASSERT_EQ(row.size(), 5u);
        for (int k = 0; k < 5; ++k) {
            EXPECT_NEAR(row[k].first, 40 + 30 * k, 1e-3);
            EXPECT_NEAR(row[k].second, 10.0 * r, 1e-3);
        }
    }
}

TEST(RadialMesh, SegmentsTakenSelectionAndPointRecords)
{
    // Builds must copy this colour into each point they make.
    modSettings::ColorMeshPoint = 0x123456;
    // Three outlines, the middle one without points.
    clsMesh doc = Document(100, {{{40, 30}, {50, 60}}, {}, {{60, 30}, {70, 60}, {80, 90}}});
    doc.CreateRadialMesh(nullptr, 3, false);
    // Each outline gives a mesh, even one without points.
    ASSERT_EQ(doc.MeshCount, 3);
    EXPECT_EQ(RowCount(doc, 1), 2);
    EXPECT_EQ(RowCount(doc, 2), 0);  // the segment without points
    EXPECT_EQ(RowCount(doc, 3), 3);
    EXPECT_TRUE(OnlyMeshSelected(doc, 3));
    // Row 2 of mesh 3 is built from the outline point (70, 60).
    const Segment& row = doc.MeshList().at(3).Segments.at(2);
    EXPECT_EQ(row.Color, 0);
    EXPECT_TRUE(row.Name.isEmpty());
    // Radial mesh points have size 3; linear ones have size 5.
    EXPECT_EQ(row.Points.at(1).Size, 3.0);
    EXPECT_EQ(row.Points.at(1).Color, 0x123456);
    modSettings::SetDefaults();
    // The colour is kept in the point record, so resetting the settings leaves it unchanged.
    EXPECT_EQ(doc.MeshList().at(3).Segments.at(2).Points.at(1).Color, 0x123456);

    // Only segments with a selected point; with none, no mesh and the last
    // mesh selected.
    SelectPoint(doc, 3);
    // With true, only the outline holding the selected point is used; its three points give the
    // three rows checked below.
    doc.CreateRadialMesh(nullptr, 2, true);
    ASSERT_EQ(doc.MeshCount, 4);
    EXPECT_EQ(RowCount(doc, 4), 3);
    EXPECT_TRUE(OnlyMeshSelected(doc, 4));
    doc.SelectMesh(1);
    doc.CreateRadialMesh(nullptr, 2, true);
    EXPECT_EQ(doc.MeshCount, 4);
    // Selecting mesh 1 leaves no point selected, and after the build mesh 4 is again the only one
    // selected.
    EXPECT_TRUE(OnlyMeshSelected(doc, 4));
}

// Outlines left and right of the axis, rising and falling, above and below
// the canvas origin: row r starts at outline point r, passes the axis in its
// middle, ends at the mirror image, all on one circle about the axis.
TEST(RadialMesh, RowsRunFromThePointOverTheAxisToItsMirrorImage)
{
    // A fixed seed makes the random outlines the same on every run.
    QRandomGenerator random(2026);
    const double xs = 300;
    int outlines = 0;
    // Two sides, two slopes and two heights give eight outline setups, with four trials each.
    for (const double side : {-1.0, 1.0}) {
        for (const double rise : {-1.0, 1.0}) {
            for (const double y0 : {-400.0, 400.0}) {
                for (int trial = 0; trial < 4; ++trial) {
                    SCOPED_TRACE(testing::Message() << side << " " << rise << " " << y0 << " " << trial);
                    Points outline;
                    // X moves 15 per step with jitter under 10, so it grows by more than 5 each
                    // time and no chord is vertical; Y moves 25 per step with jitter under 20, so
                    // no chord is level.
                    for (int k = 0; k < 12; ++k)
                        outline.emplace_back(xs + side * (20 + 15 * k + random.bounded(10.0)),
                                             y0 + rise * (25 * k + random.bounded(20.0)));
                    clsMesh doc = Document(xs, {outline});
                    doc.CreateRadialMesh(nullptr, 4, false);
                    ASSERT_EQ(RowCount(doc, 1), 12);
                    for (int r = 1; r <= 12; ++r) {
                        const Points row = RowPoints(doc, 1, r);
                        ASSERT_EQ(row.size(), 7u);
                        const auto [x, y] = outline[r - 1];
                        // The centre: where the chord of the neighbours
                        // (the first two, the last and the one two back)
                        // meets the axis.
                        const int a = r == 1 ? 0 : r == 12 ? 9 : r - 2;
                        const int b = r == 1 ? 1 : r == 12 ? 11 : r;
                        const double m = (outline[a].second - outline[b].second) /
                                         (outline[a].first - outline[b].first);
                        // The chord's Y where it meets the axis, x = xs, is the circle's centre.
                        const double yc = outline[b].second + m * (xs - outline[b].first);
                        const double radius = std::hypot(x - xs, y - yc);
                        // Four subdivisions give seven points, so index 3 is the middle.
                        const auto [mx, my] = row[3];
                        // The tolerance grows with the radius, since larger coordinates carry
                        // larger rounding errors.
                        const double tol = 1e-9 * std::max(1.0, radius);
                        EXPECT_NEAR(row[0].first, x, tol);
                        EXPECT_NEAR(row[0].second, y, tol);
                        EXPECT_NEAR(mx, xs, tol);
                        EXPECT_NEAR(row[6].first, 2 * xs - x, tol);
                        EXPECT_NEAR(row[6].second, y, tol);
                        // The middle point lies one radius straight above or below the centre,
                        // whichever side the arc passes.
                        EXPECT_NEAR(std::abs(my - yc), radius, tol);
                        for (const auto& [px, py] : row)
                            EXPECT_NEAR(std::hypot(px - xs, py - yc), radius, tol);
                        ++outlines;
                    }
                }
            }
        }
    }
    // 8 setups times 4 trials times 12 rows is 384 rows checked.
    EXPECT_EQ(outlines, 8 * 4 * 12);
}

TEST(RadialMesh, BuildPastTheLimitChangesNothing)
{
    clsMesh doc = Document(100, {{{40, 30}, {50, 60}}});
    // Each of the two rows would hold 2 * 2000000000 - 1 points, about 8e9 in total, which only
    // fits a 64-bit count; both builders report the same total.
    EXPECT_EQ(doc.RadialMeshPointCount(2000000000, false), 2 * (4000000000LL - 1));
    EXPECT_EQ(doc.LinearMeshPointCount(2000000000, false), 2 * (4000000000LL - 1));
    // A copy taken before the builds, to show that they add nothing.
    const auto before = doc.Clone();
    doc.CreateRadialMesh(nullptr, 2000000000, false);
    doc.CreateLinearMesh(nullptr, 2000000000, false);
    EXPECT_TRUE(doc.SameData(*before));
}

// ---- Linear ------------------------------------------------------------------------------

TEST(LinearMesh, EdgeCases)
{
    struct Case {
        const char* name;
        Points outline;
        int subdivisions;
        // With three subdivisions a point at 40 and the axis at 100 step by 30 to 160, where the
        // row ends.
        std::vector<std::vector<double>> rowsX;  // X of each row's points, all at the outline point's Y
    };
    // Trace: the step is the distance to the axis divided by subdivisions - 1, and X always grows.
    // So 130 steps by 15 to 190, and a point on the axis repeats 100.
    const std::vector<Case> table = {
        {"left of the axis", {{40, 50}, {70, 80}}, 3, {{40, 70, 100, 130, 160}, {70, 85, 100, 115, 130}}},
        {"right of the axis", {{130, 50}}, 3, {{130, 145, 160, 175, 190}}},
        {"on the axis", {{100, 50}}, 3, {{100, 100, 100, 100, 100}}},
        {"one subdivision", {{40, 50}, {70, 80}}, 1, {{40}, {70}}},
        {"no subdivisions", {{40, 50}, {70, 80}}, 0, {{}, {}}},
        {"negative subdivisions", {{40, 50}}, -2, {{}}},
        // Each X is the one before plus the step, to the last bit.
        {"steps added one by one", {{40, 50}}, 10,
         {{40.0, 46.666666666666664, 53.33333333333333, 59.99999999999999, 66.66666666666666, 73.33333333333333, 80.0,
           86.66666666666667, 93.33333333333334, 100.00000000000001, 106.66666666666669, 113.33333333333336,
           120.00000000000003, 126.6666666666667, 133.33333333333337, 140.00000000000003, 146.66666666666669,
           153.33333333333334, 160.0}}},
    };
    // Rows must take this colour, which the check below relies on.
    modSettings::ColorMesh = 0x00AA00;
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        clsMesh doc = Document(100, {c.outline});
        doc.CreateLinearMesh(nullptr, c.subdivisions, false);
        ASSERT_EQ(doc.MeshCount, 1);
        // There is one row per outline point even with no subdivisions; those rows simply have no
        // points.
        ASSERT_EQ(RowCount(doc, 1), int(c.rowsX.size()));
        for (int r = 1; r <= RowCount(doc, 1); ++r) {
            const Segment& row = doc.MeshList().at(1).Segments.at(r);
            EXPECT_EQ(row.Color, 0x00AA00);
            const Points got = RowPoints(doc, 1, r);
            ASSERT_EQ(got.size(), c.rowsX[r - 1].size());
            for (std::size_t k = 0; k < got.size(); ++k) {
                EXPECT_EQ(got[k].first, c.rowsX[r - 1][k]) << k;
                EXPECT_EQ(got[k].second, c.outline[r - 1].second);
                // Points index from 1 in the Points list, so point k of the copy sits at k + 1.
                EXPECT_EQ(row.Points.at(qsizetype(k) + 1).Size, 5.0);
                EXPECT_EQ(row.Points.at(qsizetype(k) + 1).Color, modSettings::ColorMeshPoint);
            }
        }
        EXPECT_TRUE(OnlyMeshSelected(doc, 1));
    }
    // Restores the settings for the tests that follow.
    modSettings::SetDefaults();
}

TEST(LinearMesh, SegmentsTakenAndSelection)
{
    clsMesh doc = Document(100, {{{40, 50}, {70, 80}}, {{20, 10}}});
    // This selection does not limit a build called with false.
    SelectPoint(doc, 1);
    doc.CreateLinearMesh(nullptr, 3, false);
    ASSERT_EQ(doc.MeshCount, 2);
    EXPECT_EQ(RowCount(doc, 1), 2);
    EXPECT_EQ(RowCount(doc, 2), 1);
    EXPECT_TRUE(OnlyMeshSelected(doc, 2));  // the outline point selected before is not

    SelectPoint(doc, 2);
    // With true, only the second outline is used; its point (20, 10) steps by 80 over two
    // subdivisions.
    doc.CreateLinearMesh(nullptr, 2, true);
    ASSERT_EQ(doc.MeshCount, 3);
    EXPECT_EQ(RowPoints(doc, 3, 1), (Points{{20, 10}, {100, 10}, {180, 10}}));
    doc.SelectMesh(1);
    // Mesh 1 is selected and no point is, so this build adds no mesh and mesh 3 ends up selected.
    doc.CreateLinearMesh(nullptr, 2, true);
    EXPECT_EQ(doc.MeshCount, 3);
    EXPECT_TRUE(OnlyMeshSelected(doc, 3));
}
