// Elements from an outline with assigned cross sections.
#include "CrossSectionDocs.h"
#include "docwin/DocWinFixture.h"
#include "model/OutputMode.h"

#include <cmath>

using namespace testsupport;
using namespace xstest;

namespace {

constexpr double Pi = 3.14159265358979;

const Points Diamond{{400, 290}, {440, 320}, {400, 350}, {360, 320}, {400, 290}};

class CrossSectionElements : public DocWinTest {
protected:
    // Axis 200, outline 1 (100, 50), (150, 100), segment 2 the shape
    // assigned to it, then the extra segments.
    static std::shared_ptr<clsMesh> Body(const Points& shape, const Points& outline = {{100, 50}, {150, 100}})
    {
        auto doc = std::make_shared<clsMesh>(Document(200, {outline, shape}));
        doc->CrossSectionAssign(1, 2);
        return doc;
    }
    // The document of the element window the build opened.
    std::shared_ptr<clsMesh> LayoutCopy() const
    {
        frmPattern* w = Active();
        if (!w || w->getOutputMode() != OutputMode::Element)
            return nullptr;
        return w->GetMeshEngine();
    }
    // Point 1 of every row of mesh m of doc, less the shift of its mesh.
    static Points Profile(const clsMesh& doc, int m, double shift)
    {
        Points out;
        const Mesh& mesh = doc.MeshList().at(m);
        for (int r = 1; r <= mesh.SegmentCount; ++r)
            out.emplace_back(mesh.Segments.at(r).Points.at(1).X - shift, mesh.Segments.at(r).Points.at(1).Y);
        return out;
    }
    static double Width(const clsMesh& doc, int m)
    {
        double sx = 0, sy = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        doc.MeshSize(m, sx, sy, x0, y0, x1, y1);
        return sx;
    }
};

// A profile of the outline points developed as one of n slices.
Points Developed(const Points& profile, int n)
{
    Points out;
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const double x = 200 - (200 - profile[i].first) * Pi / n;
        double y = profile[i].second;
        if (i > 0) {
            const double d = std::hypot(profile[i].first - profile[i - 1].first,
                                        profile[i].second - profile[i - 1].second);
            const double dx = out.back().first - x;
            y = out.back().second + std::sqrt(d * d - dx * dx);
        }
        out.emplace_back(x, y);
    }
    return out;
}

}  // namespace

TEST_F(CrossSectionElements, TheDiamond)
{
    auto doc = Body(Diamond);
    SelectPoint(*doc, 2, 1);
    const auto expected = doc->Clone();
    expected->DeselectAllObjects();
    ASSERT_TRUE(doc->CrossSectionCreateElements(nullptr, 3, true));

    // The document keeps its segments, gains no mesh, and ends deselected.
    ASSERT_EQ(doc->SegmentCount, 2);
    for (int i = 1; i <= 2; ++i)
        EXPECT_EQ(doc->GetSegment(i), expected->GetSegment(i));
    EXPECT_EQ(doc->MeshCount, 0);
    EXPECT_FALSE(AnythingSelected(*doc));
    // One object of four slices, one matrix row.
    ASSERT_EQ(doc->ElementCount, 4);
    EXPECT_EQ(doc->ElementMatrixNX, 4);
    EXPECT_EQ(doc->ElementMatrixNY, 1);
    for (int e = 1; e <= 4; ++e) {
        EXPECT_EQ(doc->GetElement(e).ParentIndex, 1);
        EXPECT_EQ(doc->GetElement(e).SliceIndex, e);
        EXPECT_EQ(doc->ElementMatrixData().At(e, 1), e);
        EXPECT_EQ(doc->GetElement(e).TileYCount, 1);
    }

    // The element window's copy still holds the four profile meshes, each
    // moved right by three times the widths before it.
    const auto copy = LayoutCopy();
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->MeshCount, 4);
    EXPECT_EQ(copy->SegmentCount, 2);
    // Top and bottom reach 75 and 37.5 (38), right and left 100 and 50.
    const Points profiles[] = {{{125, 50}, {162, 100}}, {{100, 50}, {150, 100}}, {{125, 50}, {162, 100}},
                               {{100, 50}, {150, 100}}};
    double shift = 0;
    for (int m = 1; m <= 4; ++m) {
        SCOPED_TRACE(m);
        ExpectNear(Profile(*copy, m, shift), Developed(profiles[m - 1], 4), 1e-6);
        shift += 3 * Width(*copy, m);
    }
    EXPECT_NEAR(Profile(*copy, 2, 3 * Width(*copy, 1))[0].first, 121.4602, 1e-4);
    // The element of each mesh starts where the mesh does.
    EXPECT_EQ(doc->GetElement(2).Tiles.Ref(1, 1).Points[1].X, copy->MeshList().at(2).Segments.at(1).Points.at(1).X);
}

TEST_F(CrossSectionElements, EarlierMeshesComeFirstAndStay)
{
    auto doc = Body(Diamond);
    Mesh earlier;
    earlier.Segments = {Segment{}, MakeSegment({{0, 0}, {10, 0}}), MakeSegment({{0, 10}, {10, 10}})};
    earlier.SegmentCount = 2;
    doc->AddMesh(earlier);
    ASSERT_TRUE(doc->CrossSectionCreateElements(nullptr, 3, true));
    ASSERT_EQ(doc->MeshCount, 1);
    EXPECT_EQ(doc->GetMesh(1), earlier);
    EXPECT_EQ(doc->ElementCount, 5);
    EXPECT_EQ(doc->ElementMatrixNX, 5);
    EXPECT_EQ(doc->GetElement(1).Tiles.Ref(1, 1).Points[3].X, 10);
    for (int e = 1; e <= 5; ++e)
        EXPECT_EQ(doc->GetElement(e).SliceIndex, e);
    // The first profile mesh moves by three times the earlier mesh's width.
    const auto copy = LayoutCopy();
    ASSERT_TRUE(copy);
    ExpectNear(Profile(*copy, 2, 30), Developed({{125, 50}, {162, 100}}, 4), 1e-6);
}

TEST_F(CrossSectionElements, LinearRows)
{
    auto doc = Body(Diamond);
    ASSERT_TRUE(doc->CrossSectionCreateElements(nullptr, 4, false));
    const auto copy = LayoutCopy();
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->MeshCount, 4);
    const Segment& row = copy->MeshList().at(2).Segments.at(1);
    ASSERT_EQ(row.PointCount, 7);
    for (int p = 1; p <= 7; ++p)
        EXPECT_EQ(row.Points.at(p).Y, 50);
    EXPECT_GT(row.Points.at(7).X, row.Points.at(1).X);
    EXPECT_EQ(doc->ElementCount, 4);
}

// Assigned to point 2 only: the first top entry is empty, and the
// directions come from the second. The user's segments all stay.
TEST_F(CrossSectionElements, AnEmptyFirstTopEntry)
{
    auto doc = std::make_shared<clsMesh>(Document(200, {{{100, 50}, {150, 100}}, Diamond, {{5, 5}}}));
    SelectPoint(*doc, 1, 2);
    doc->CrossSectionAssign(1, 2);
    ASSERT_EQ(doc->GetSegment(1).CrossSectionsTop.at(1).PointCount, 0);
    const auto before = doc->Clone();
    ASSERT_TRUE(doc->CrossSectionCreateElements(nullptr, 3, true));
    EXPECT_EQ(doc->SegmentCount, 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(doc->GetSegment(i).Points.at(1).X, before->GetSegment(i).Points.at(1).X);
    // Point 1 gives no profile point: one row per mesh.
    EXPECT_EQ(doc->ElementCount, 4);
    EXPECT_EQ(doc->GetElement(1).TileYCount, 0);
}

// Two outlines: only the last is built; no profile is left behind.
TEST_F(CrossSectionElements, TwoOutlines)
{
    auto doc = std::make_shared<clsMesh>(
        Document(200, {{{100, 50}, {150, 100}}, Diamond, {{120, 60}, {140, 90}, {160, 120}}}));
    doc->CrossSectionAssign(1, 2);
    doc->CrossSectionAssign(3, 2);
    ASSERT_TRUE(doc->CrossSectionCreateElements(nullptr, 3, true));
    EXPECT_EQ(doc->SegmentCount, 3);
    ASSERT_EQ(doc->ElementCount, 4);
    EXPECT_EQ(doc->GetElement(1).TileYCount, 2);  // three outline points
}

// A step whose developed width exceeds its length keeps the height before
// it instead of falling to 0.
TEST_F(CrossSectionElements, AThreeDirectionShapeDevelopsWithoutAHeightJump)
{
    auto doc = Body({{400, 300}, {440, 330}, {360, 330}, {400, 300}}, {{100, 50}, {150, 52}});
    ASSERT_TRUE(doc->CrossSectionCreateElements(nullptr, 3, false));
    const auto copy = LayoutCopy();
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->MeshCount, 3);
    for (int m = 1; m <= 3; ++m) {
        const Mesh& mesh = copy->MeshList().at(m);
        ASSERT_EQ(mesh.SegmentCount, 2);
        EXPECT_EQ(mesh.Segments.at(2).Points.at(1).Y, 50) << m;
    }
}

// Without an outline, or with one-point cross sections, everything is
// only deselected.
TEST_F(CrossSectionElements, NothingToBuildOnlyDeselects)
{
    for (const bool outline : {false, true}) {
        SCOPED_TRACE(outline);
        auto doc = std::make_shared<clsMesh>(Document(200, {{{100, 50}, {150, 100}}, {{1, 1}}}));
        if (outline)
            GiveCrossSections(*doc, 1, {Section({{1, 1}}), Section({{2, 2}})});
        SelectPoint(*doc, 2, 1);
        auto expected = doc->Clone();
        expected->DeselectAllObjects();
        ASSERT_TRUE(doc->CrossSectionCreateElements(nullptr, 3, true));
        EXPECT_TRUE(doc->SameData(*expected));
        EXPECT_FALSE(LayoutCopy());
    }
}

// Meshes past the document limit are refused with a message.
TEST_F(CrossSectionElements, PastThePointLimit)
{
    auto doc = Body(Diamond);
    const auto before = doc->Clone();
    ScriptedMessages messages{{"Unable to create Elements: the document would hold more than 10,000,000 points or tiles",
                               platform::MsgResult::OK}};
    EXPECT_FALSE(doc->CrossSectionCreateElements(nullptr, 2000000, true));
    EXPECT_TRUE(doc->SameData(*before));
}

// A point added to the outline after the assignment has no top cross
// section and gives the profiles nothing.
TEST_F(CrossSectionElements, OutlinePointsPastTheTopList)
{
    auto doc = Body(Diamond);
    Segment o = doc->GetSegment(1);
    o.Points.append(Vertex{160, 150, 0, 5, false});
    o.PointCount = 3;
    doc->ReplaceSegment(1, o);
    ASSERT_TRUE(doc->CrossSectionCreateElements(nullptr, 3, true));
    ASSERT_EQ(doc->ElementCount, 4);
    EXPECT_EQ(doc->GetElement(1).TileYCount, 1);  // two rows
}
