// Circular cross sections, the cross-section queries and their removal.
#include "CrossSectionDocs.h"

using namespace testsupport;
using namespace xstest;

namespace {

// One table row: a one-segment outline, which of its points (counted from 1) get selected, the
// slice and subdivision counts handed to BuildCrossSection, the zoom in percent, the cross-section
// entry inspected and the circle expected in it.
struct CircleCase {
    const char* name;
    Points outline;
    std::vector<int> selected;
    std::int32_t slices;
    std::int32_t subdivisions;
    double zoom;  // percent
    int entry;    // the cross section looked at
    Points circle;
};

}  // namespace

TEST(CircularCrossSections, CirclesAboutTheAxis)
{
    // The circle about the axis at x = 100 through (40, 50) has centre (100, 50) and radius 60.
    // One slice of three subdivisions gives four quarter steps and five points, the last repeating
    // the first. A point left of the axis starts the circle on top, and a point right of it starts
    // it at the bottom.
    const Points left{{100, 110}, {40, 50}, {100, -10}, {160, 50}, {100, 110}};
    const Points right{{100, -10}, {160, 50}, {100, 110}, {40, 50}, {100, -10}};
    // Zoom 50 and 400 expect the same circle as zoom 100, so the circle is in document units
    // whatever the zoom.
    const std::vector<CircleCase> cases{
        {"left of the axis", {{40, 50}}, {1}, 1, 3, 100, 1, left},
        {"right of the axis", {{160, 50}}, {1}, 1, 3, 100, 1, right},
        {"zoom 0.5", {{40, 50}}, {1}, 1, 3, 50, 1, left},
        {"zoom 4", {{40, 50}}, {1}, 1, 3, 400, 1, left},
        {"points 2 and 4 of five", {{10, 0}, {40, 50}, {20, 0}, {70, 50}, {30, 0}}, {2, 4}, 1, 3, 100, 2, left},
    };
    for (const CircleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The first argument is the axis x; the second holds one outline per segment.
        clsMesh doc = Document(100, {c.outline});
        doc.Zoom(c.zoom);
        for (int p : c.selected)
            SelectPoint(doc, 1, p);
        doc.BuildCrossSection(c.slices, c.subdivisions);
        const Segment s = doc.GetSegment(1);
        // Every outline point gets an entry, selected or not.
        ASSERT_EQ(s.CrossSectionCount, s.PointCount);
        const CrossSection& x = s.CrossSections.at(c.entry);
        ExpectNear(PointsOf(x), c.circle, 1e-9);
        // For example, entry 2 is named "XS2".
        EXPECT_EQ(x.Name, QStringLiteral("XS%1").arg(c.entry));
        EXPECT_EQ(x.Color, 0);
        EXPECT_EQ(x.NumberOfSlices, 1);
        EXPECT_EQ(x.SubDivisions, 3);
        for (std::int32_t k = 1; k <= x.PointCount; ++k) {
            EXPECT_EQ(x.Points.at(k).Size, 5.0);
            EXPECT_EQ(x.Points.at(k).Color, modSettings::ColorMeshPoint);
            EXPECT_FALSE(x.Points.at(k).Selected);
        }
        // Unselected points get no circle; the second list stays empty.
        for (std::int32_t j = 1; j <= s.PointCount; ++j) {
            const bool chosen = std::find(c.selected.begin(), c.selected.end(), j) != c.selected.end();
            EXPECT_EQ(s.CrossSections.at(j).PointCount > 0, chosen) << j;
        }
        // Only the circle list is filled, so CrossSectionExists, which looks past it, stays false.
        EXPECT_EQ(s.CrossSectionTopCount, 0);
        EXPECT_FALSE(doc.CrossSectionExists());
    }
}

TEST(CircularCrossSections, TheWindowsDefaultsAndAPointPastTheCount)
{
    clsMesh doc = Document(100, {{{40, 50}}});
    SelectPoint(doc, 1);
    // Eight slices of four steps each (three subdivisions plus one) make 32 steps and 33 points.
    // Point 9, a quarter round from the top, lands back on the outline point (40, 50).
    doc.BuildCrossSection(8, 3);
    const CrossSection x = doc.GetSegment(1).CrossSections.at(1);
    ASSERT_EQ(x.PointCount, 33);
    EXPECT_NEAR(x.Points.at(9).X, 40, 1e-9);
    EXPECT_NEAR(x.Points.at(9).Y, 50, 1e-9);
    EXPECT_NEAR(x.Points.at(33).X, x.Points.at(1).X, 1e-9);

    // Three cross sections on five points: point 5 gets none.
    clsMesh past = Document(100, {{{10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}}});
    // Only points 1 to 3 have entries, so selected point 5 has nothing to rebuild and the segment
    // compares equal afterwards.
    GiveCrossSections(past, 1, {Section({{1, 1}}), Section({{2, 2}}), Section({{3, 3}})}, false);
    SelectPoint(past, 1, 5);
    const Segment before = past.GetSegment(1);
    past.BuildCrossSection(1, 3);
    EXPECT_EQ(past.GetSegment(1), before);
}

// Counts that make no circle, or more than 10,000 steps, change nothing.
TEST(CircularCrossSections, CountsWithoutACircleChangeNothing)
{
    // As these cases count them, the steps are slices × (subdivisions + 1). 0 × 4 and 1 × 0 make
    // no circle, a negative count none either, and 2,000,000,000 × 4, 3 × 2,000,000,001 and 1 ×
    // 10,001 pass the limit.
    const std::pair<std::int32_t, std::int32_t> refused[] = {
        {0, 3}, {-1, 3}, {2000000000, 3}, {3, 2000000000}, {1, -1}, {1, 10000}};
    for (const auto& [slices, subdivisions] : refused) {
        SCOPED_TRACE(testing::Message() << slices << " x " << subdivisions);
        clsMesh doc = Document(100, {{{40, 50}}});
        SelectPoint(doc, 1);
        const Segment before = doc.GetSegment(1);
        doc.BuildCrossSection(slices, subdivisions);
        EXPECT_EQ(doc.GetSegment(1), before);
    }
    // 10,000 steps is the most.
    clsMesh doc = Document(100, {{{40, 50}}});
    SelectPoint(doc, 1);
    // 1 × (9999 + 1) = 10,000 steps, plus the closing point, gives 10,001.
    doc.BuildCrossSection(1, 9999);
    EXPECT_EQ(doc.GetSegment(1).CrossSections.at(1).PointCount, 10001);
    // One slice without subdivisions is a single step round.
    doc.BuildCrossSection(1, 0);
    EXPECT_EQ(doc.GetSegment(1).CrossSections.at(1).PointCount, 2);
}

TEST(CrossSectionQueries, ExistsAndPointCount)
{
    clsMesh doc = Document(100, {{{40, 50}, {60, 70}, {80, 90}}, {{10, 10}}});
    SelectPoint(doc, 1, 3);
    doc.BuildCrossSection(8, 3);
    EXPECT_FALSE(doc.CrossSectionExists());  // circles alone fill one list
    // The argument is a segment index, and the count comes from its first non-empty entry.
    EXPECT_EQ(doc.CrossSectionGetPointCount(1), 33);  // past two empty entries
    // Segment 2 has nothing yet; 0, −1, 3 and 99 name no segment.
    for (int index : {2, 0, -1, 3, 99})
        EXPECT_EQ(doc.CrossSectionGetPointCount(index), 0) << index;

    GiveCrossSections(doc, 2, {Section({{1, 1}, {2, 2}, {1, 1}})});
    EXPECT_TRUE(doc.CrossSectionExists());
    EXPECT_EQ(doc.CrossSectionGetPointCount(2), 3);
}

namespace {

// Five segments; 2, 3 and 5 carry cross sections in both lists.
clsMesh FiveSegments()
{
    clsMesh doc = Document(100, {{{1, 1}}, {{2, 2}, {3, 3}}, {{4, 4}}, {{5, 5}}, {{6, 6}}});
    for (int i : {2, 3, 5})
        GiveCrossSections(doc, i, {Section({{10, 10}, {20, 10}, {10, 10}}), Section({{30, 30}, {40, 30}})});
    return doc;
}

// Counts and both lists must all be empty.
bool Empty(const Segment& s)
{
    return s.CrossSectionCount == 0 && s.CrossSectionTopCount == 0 && s.CrossSections.isEmpty() &&
           s.CrossSectionsTop.isEmpty();
}

}  // namespace

TEST(RemoveCrossSections, AllOfEverySegmentAtOnce)
{
    clsMesh doc = FiveSegments();
    const Segment one = doc.GetSegment(1);
    // True removes from every segment, selected or not.
    doc.RemoveCrossSections(true);
    for (int i : {2, 3, 5})
        EXPECT_TRUE(Empty(doc.GetSegment(i))) << i;
    EXPECT_EQ(doc.GetSegment(1), one);
    EXPECT_EQ(doc.GetSegment(2).PointCount, 2);  // the outline stays
    EXPECT_FALSE(doc.CrossSectionExists());
    const clsMesh after = doc;
    // A second removal finds nothing and leaves the data as it was.
    doc.RemoveCrossSections(true);
    EXPECT_TRUE(doc.SameData(after));
}

TEST(RemoveCrossSections, EverySegmentWithASelectedCrossSectionPoint)
{
    clsMesh doc = FiveSegments();
    for (int i : {2, 5}) {
        Segment s = doc.GetSegment(i);
        // Segment 2 marks a point of its second circle and segment 5 one of its first, so any
        // entry counts.
        s.CrossSections[i == 2 ? 2 : 1].Points[1].Selected = true;
        doc.ReplaceSegment(i, s);
    }
    const Segment three = doc.GetSegment(3);
    doc.RemoveCrossSections(false);
    EXPECT_TRUE(Empty(doc.GetSegment(2)));
    EXPECT_TRUE(Empty(doc.GetSegment(5)));
    // Segment 3 has no selected cross-section point and keeps both lists.
    EXPECT_EQ(doc.GetSegment(3), three);
    EXPECT_TRUE(doc.CrossSectionExists());

    // A selected outline point is no cross-section point.
    SelectPoint(doc, 3, 1);
    doc.RemoveCrossSections(false);
    EXPECT_EQ(doc.GetSegment(3).CrossSectionCount, 2);
}
