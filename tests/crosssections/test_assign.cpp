// Assigning a drawn shape to an outline as cross sections.
#include "CrossSectionDocs.h"
#include "model/modMath.h"
#include "platform/Numeric.h"

using namespace testsupport;
using namespace xstest;

namespace {

const Points Square{{400, 300}, {440, 300}, {440, 340}, {400, 340}};

// Axis at 200: outline 1 (100, 50), (150, 100); segment 2 the square.
clsMesh SquareDoc()
{
    return Document(200, {{{100, 50}, {150, 100}}, Square});
}

}  // namespace

TEST(CrossSectionAssign, TheSquareOnEveryPoint)
{
    clsMesh doc = SquareDoc();
    Segment drawn = doc.GetSegment(2);
    drawn.Points[3].Selected = true;  // the copies end unselected all the same
    doc.ReplaceSegment(2, drawn);
    drawn = doc.GetSegment(2);
    doc.CrossSectionAssign(1, 2);
    const Segment o = doc.GetSegment(1);
    ASSERT_EQ(o.CrossSectionCount, 2);
    ASSERT_EQ(o.CrossSectionTopCount, 2);
    // R 100, C (420, 320), w 20; f 5 and 2.5.
    ExpectNear(PointsOf(o.CrossSectionsTop.at(1)), {{320, 220}, {520, 220}, {520, 420}, {320, 420}}, 1e-9);
    ExpectNear(PointsOf(o.CrossSections.at(1)), {{200, -50}, {400, -50}, {400, 150}, {200, 150}}, 1e-9);
    ExpectNear(PointsOf(o.CrossSectionsTop.at(2)), {{370, 270}, {470, 270}, {470, 370}, {370, 370}}, 1e-9);
    ExpectNear(PointsOf(o.CrossSections.at(2)), {{250, 50}, {350, 50}, {350, 150}, {250, 150}}, 1e-9);
    for (const CrossSectionList* list : {&o.CrossSections, &o.CrossSectionsTop})
        for (int j = 1; j <= 2; ++j)
            for (int k = 1; k <= 4; ++k)
                EXPECT_FALSE(list->at(j).Points.at(k).Selected);
    EXPECT_EQ(doc.GetSegment(2), drawn);  // the drawn shape stays as it is
    EXPECT_EQ(o.Points, SquareDoc().GetSegment(1).Points);
    EXPECT_TRUE(doc.CrossSectionExists());
    EXPECT_EQ(doc.CrossSectionGetPointCount(1), 4);
}

TEST(CrossSectionAssign, OnlyTheSelectedPoint)
{
    clsMesh doc = SquareDoc();
    SelectPoint(doc, 1, 2);
    doc.CrossSectionAssign(1, 2);
    const Segment o = doc.GetSegment(1);
    ASSERT_EQ(o.CrossSectionCount, 2);
    ASSERT_EQ(o.CrossSectionTopCount, 2);
    EXPECT_EQ(o.CrossSections.at(1), CrossSection{});
    EXPECT_EQ(o.CrossSectionsTop.at(1), CrossSection{});
    ExpectNear(PointsOf(o.CrossSections.at(2)), {{250, 50}, {350, 50}, {350, 150}, {250, 150}}, 1e-9);
    EXPECT_TRUE(o.Points.at(2).Selected);  // the outline's selection is kept
}

// A circle replaced by a drawn shape keeps its place within half a pixel,
// its name and counts; the new shape is no longer moved to the column.
TEST(CrossSectionAssign, ASecondShapeKeepsTheOldCentre)
{
    clsMesh doc = Document(200, {{{100, 50}, {150, 100}}, Square, {{10, 7.3}, {50, 7.3}, {50, 47.3}, {10, 47.3}}});
    SelectPoint(doc, 1, 1);
    doc.BuildCrossSection(1, 3);
    const Vertex old = modMath::GetPolygonCenter(doc.GetSegment(1).CrossSections.at(1).Points, 5);
    doc.CrossSectionAssign(1, 3);  // point 1 only, still selected
    const CrossSection x = doc.GetSegment(1).CrossSections.at(1);
    ASSERT_EQ(x.PointCount, 4);
    const Vertex now = modMath::GetPolygonCenter(x.Points, 4);
    EXPECT_LE(std::abs(now.X - old.X), 0.5);
    EXPECT_LE(std::abs(now.Y - old.Y), 0.5);
    EXPECT_NEAR(x.Points.at(2).X - x.Points.at(1).X, 200, 1e-9);  // scaled by 5
    EXPECT_EQ(x.Name, QStringLiteral("XS1"));
    EXPECT_EQ(x.NumberOfSlices, 1);
    EXPECT_EQ(x.SubDivisions, 3);
    // The top copy stays where the shape was drawn.
    Points top = PointsOf(x);
    for (auto& [tx, ty] : top) {
        tx -= platform::RoundHalfEven(old.X - 30);
        ty -= platform::RoundHalfEven(old.Y - 27.3);
    }
    ExpectNear(PointsOf(doc.GetSegment(1).CrossSectionsTop.at(1)), top, 1e-9);

}

// The move to the column is by whole pixels, halves going to the even one.
TEST(CrossSectionAssign, TheMoveRoundsHalvesToEven)
{
    struct Case {
        double OutlineY, ShapeShiftX;
        std::pair<double, double> First;  // point 1 of the cross section
    } cases[] = {
        // dx -120, dy = round(-268.5) = -268; the top copy's point 1 is (320, 220).
        {51.5, 0, {200, -48}},
        // dx = round(-120.5) = -120, dy = round(2.5) = 2; top point 1 (320.5, 220).
        {322.5, 0.5, {200.5, 222}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.OutlineY);
        Points shape = Square;
        for (auto& [x, y] : shape)
            x += c.ShapeShiftX;
        clsMesh doc = Document(200, {{{100, c.OutlineY}}, shape});
        doc.CrossSectionAssign(1, 2);
        const Points got = PointsOf(doc.GetSegment(1).CrossSections.at(1));
        ASSERT_EQ(got.size(), 4u);
        ExpectNear({got.front()}, {c.First}, 1e-9);
    }
}

TEST(CrossSectionAssign, RightOfTheAxisTurnsHalfRound)
{
    clsMesh doc = Document(200, {{{250, 50}}, Square});
    doc.CrossSectionAssign(1, 2);
    // f = -2.5 about (420, 320).
    ExpectNear(PointsOf(doc.GetSegment(1).CrossSectionsTop.at(1)),
               {{470, 370}, {370, 370}, {370, 270}, {470, 270}}, 1e-9);
}

TEST(CrossSectionAssign, ListsLongerThanTheOutlineAreCut)
{
    clsMesh doc = SquareDoc();
    GiveCrossSections(doc, 1, {Section({{1, 1}}), Section({{2, 2}}), Section({{3, 3}}), Section({{4, 4}})});
    doc.CrossSectionAssign(1, 2);
    const Segment o = doc.GetSegment(1);
    EXPECT_EQ(o.CrossSectionCount, 2);
    EXPECT_EQ(o.CrossSectionTopCount, 2);
    EXPECT_EQ(o.CrossSections.size(), 3);
    EXPECT_EQ(o.CrossSectionsTop.size(), 3);
}

// Shapes that give no finite scale, and indexes that name no segment.
TEST(CrossSectionAssign, ShapesWithoutAScaleChangeNothing)
{
    const std::vector<Points> shapes{{{400, 300}}, {{400, 300}, {400, 340}, {400, 380}}, {}};
    for (const Points& shape : shapes) {
        SCOPED_TRACE(shape.size());
        clsMesh doc = Document(200, {{{100, 50}, {150, 100}}, shape});
        const clsMesh before = doc;
        doc.CrossSectionAssign(1, 2);
        EXPECT_TRUE(doc.SameData(before));
    }
    clsMesh doc = SquareDoc();
    const clsMesh before = doc;
    for (const auto& [o, d] : std::vector<std::pair<int, int>>{{0, 2}, {3, 2}, {1, 0}, {1, 3}, {-1, -1}})
        doc.CrossSectionAssign(o, d);
    EXPECT_TRUE(doc.SameData(before));
}

// An outline point on the axis puts its whole cross section on the centre.
TEST(CrossSectionAssign, APointOnTheAxis)
{
    clsMesh doc = Document(200, {{{100, 50}, {200, 80}}, Square});
    doc.CrossSectionAssign(1, 2);
    for (const auto& [x, y] : PointsOf(doc.GetSegment(1).CrossSectionsTop.at(2))) {
        EXPECT_EQ(x, 420);
        EXPECT_EQ(y, 320);
    }
}
