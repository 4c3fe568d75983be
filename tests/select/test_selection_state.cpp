#include "SelectionDocs.h"

#include <gtest/gtest.h>

using namespace seltest;

namespace {

// User points, a segment of 3 points with 5 cross sections of 4 points, a
// segment without points, one of 4 points without cross sections, a mesh of
// 2 rows of 3, a 2 x 2 tile element and an info text; nothing selected.
std::shared_ptr<clsMesh> Sample()
{
    auto d = EmptyDocument();
    SetUserPoints(*d, {V(1, 1), V(2, 2), V(3, 3)});
    Segment a = MakeSegment(QStringLiteral("A"), {V(10, 10), V(20, 10), V(30, 10)});
    SetCrossSections(a, {MakeCrossSection(4, 10, 40), MakeCrossSection(4, 20, 40), MakeCrossSection(4, 30, 40),
                         MakeCrossSection(4, 40, 40), MakeCrossSection(4, 50, 40)});
    d->AddSegment(a);
    d->AddSegment(MakeSegment(QStringLiteral("Empty"), {}));
    d->AddSegment(MakeSegment(QStringLiteral("C"), {V(10, 60), V(20, 60), V(30, 60), V(40, 60)}));
    d->AddMesh(MakeMesh({MakeSegment({}, {V(0, 80), V(1, 80), V(2, 80)}), MakeSegment({}, {V(0, 81), V(1, 81), V(2, 81)})}));
    SetElements(*d, {MakeGridElement(2, 2, 100, 100, 20)});
    d->AddInfoText(MakeText(200, 200, 40, 10));
    return d;
}

void SelectOutlinePoint(clsMesh& d, std::int32_t s, std::int32_t p)
{
    Segment seg = d.GetSegment(s);
    seg.Points[p].Selected = true;
    d.ReplaceSegment(s, seg);
}

void SelectCrossPoint(clsMesh& d, std::int32_t s, std::int32_t j, std::int32_t k)
{
    Segment seg = d.GetSegment(s);
    seg.CrossSections[j].Points[k].Selected = true;
    d.ReplaceSegment(s, seg);
}

}  // namespace

TEST(SelectionQueries, EmptyDocumentHasNothingSelected)
{
    auto d = EmptyDocument();
    EXPECT_FALSE(d->UserPointSelected());
    EXPECT_FALSE(d->SegmentSelected(1));
    EXPECT_FALSE(d->CrossSectionPointSelected(1, 1));
    EXPECT_FALSE(d->MeshSelected(1));
    EXPECT_FALSE(d->ElementSelected(1));
    EXPECT_FALSE(d->InfoTextSelected(1));
    EXPECT_EQ(d->GetSelectedPointCount(), 0);
}

TEST(SelectionQueries, ObjectsWithoutPoints)
{
    auto d = Sample();
    // A segment without points: not selected, but wholly.
    EXPECT_FALSE(d->SegmentSelected(2));
    EXPECT_TRUE(d->SegmentSelectedWhole(2));
    // A segment without cross sections: every slice whole, no cross-section
    // point selected.
    for (std::int32_t k : {1, 2, 4, 7}) {
        EXPECT_TRUE(d->SliceSelected(3, k)) << k;
        EXPECT_FALSE(d->CrossSectionPointSelected(3, k)) << k;
    }
    // A cross section without points.
    Segment s = d->GetSegment(1);
    s.CrossSections[2] = CrossSection{};
    s.CrossSections[2].Points = VertexList{Vertex{}};
    d->ReplaceSegment(1, s);
    EXPECT_FALSE(d->CrossSectionPointSelected(1, 2));
    EXPECT_TRUE(d->CrossSectionSelected(1, 2));
}

TEST(SelectionQueries, SliceWithEmptyCrossSections)
{
    // Cross sections only at outline points 2 and 5; the others empty.
    auto d = EmptyDocument();
    Segment s = MakeSegment(QStringLiteral("S"), {V(0, 0), V(1, 0), V(2, 0), V(3, 0), V(4, 0)});
    SetCrossSections(s, {CrossSection{}, MakeCrossSection(6, 0, 10, {3}), CrossSection{}, CrossSection{},
                         MakeCrossSection(6, 0, 20)});
    d->AddSegment(s);
    EXPECT_FALSE(d->SliceSelected(1, 3));
    SelectCrossPoint(*d, 1, 5, 3);
    EXPECT_TRUE(d->SliceSelected(1, 3));
    EXPECT_FALSE(d->SliceSelected(1, 2));
    EXPECT_TRUE(d->SliceSelected(1, 7));  // no cross section has point 7
}

TEST(SelectionQueries, CountLeavesOutCrossSectionsAndTexts)
{
    auto d = Sample();
    SelectCrossPoint(*d, 1, 2, 1);
    d->SelectInfoText(1);
    EXPECT_EQ(d->GetSelectedPointCount(), 0);
    EXPECT_FALSE(d->SegmentSelected(1));
    EXPECT_TRUE(d->CrossSectionPointSelected(1, 2));
    EXPECT_FALSE(d->CrossSectionSelected(1, 2));
    EXPECT_TRUE(d->InfoTextSelected(1));

    // A mesh wholly selected and one outline point: the mesh's 6 points + 1.
    d->SelectMesh(1);
    SelectOutlinePoint(*d, 3, 2);
    EXPECT_EQ(d->GetSelectedPointCount(), 7);
    EXPECT_TRUE(d->SegmentSelected(3));
    EXPECT_FALSE(d->SegmentSelectedWhole(3));
}

TEST(SelectionQueries, ElementGridPointCountsEachStoredCopy)
{
    auto d = Sample();
    // Grid point (120, 120) is the inner point of the 2 x 2 tiles: four copies.
    float x = 120;
    float y = 120;
    bool selected = false;
    ASSERT_TRUE(d->SnapMouseToElementPoint(nullptr, nullptr, x, y, x, y, QStringLiteral("Select"), selected));
    EXPECT_TRUE(d->ElementSelected(1));
    EXPECT_EQ(d->GetSelectedPointCount(), 4);
}

TEST(SelectObjects, AllSelectsEveryKindButCrossSections)
{
    auto d = Sample();
    d->SelectAllObjects();
    // 3 user + 7 outline + 6 mesh + 16 tile corners.
    EXPECT_EQ(d->GetSelectedPointCount(), 32);
    EXPECT_TRUE(d->InfoTextSelected(1));
    EXPECT_EQ(TextFlags(*d, 1), "1111");
    for (std::int32_t j = 1; j <= 5; ++j)
        EXPECT_FALSE(d->CrossSectionPointSelected(1, j)) << j;
    EXPECT_TRUE(d->SegmentSelectedWhole(1));
    EXPECT_TRUE(d->SegmentSelectedWhole(3));

    d->DeselectAllObjects();
    EXPECT_EQ(d->GetSelectedPointCount(), 0);
    EXPECT_FALSE(d->InfoTextSelected(1));
}

TEST(SelectObjects, DeselectAllClearsEveryCrossSection)
{
    // 3 outline points, 5 cross sections, everything selected: cross sections
    // 4 and 5 belong to no outline point and are cleared all the same.
    auto d = Sample();
    d->SelectAllObjects();
    for (std::int32_t j = 1; j <= 5; ++j)
        d->SelectCrossSection(nullptr, 1, j);
    d->DeselectAllObjects();
    for (std::int32_t j = 1; j <= 5; ++j)
        EXPECT_EQ(CrossFlags(*d, 1, j), "0000") << j;
    EXPECT_EQ(OutlineFlags(*d, 1), "000");
}

TEST(SelectObjects, SegmentLeavesItsCrossSectionsDeselectClearsThem)
{
    auto d = Sample();
    d->SelectSegment(nullptr, 1);
    EXPECT_TRUE(d->SegmentSelectedWhole(1));
    for (std::int32_t j = 1; j <= 5; ++j)
        EXPECT_FALSE(d->CrossSectionPointSelected(1, j));
    SelectCrossPoint(*d, 1, 2, 3);
    SelectCrossPoint(*d, 1, 5, 1);
    d->DeselectSegment(nullptr, 1);
    EXPECT_FALSE(d->SegmentSelected(1));
    EXPECT_EQ(CrossFlags(*d, 1, 2), "0000");
    EXPECT_EQ(CrossFlags(*d, 1, 5), "0000");
}

TEST(SelectObjects, CrossSectionSelectThenDeselectClearsAll)
{
    auto d = Sample();
    SelectCrossPoint(*d, 1, 3, 2);
    d->SelectCrossSection(nullptr, 1, 3);
    EXPECT_TRUE(d->CrossSectionSelected(1, 3));
    d->DeselectCrossSection(1, 3);
    EXPECT_EQ(CrossFlags(*d, 1, 3), "0000");
}

TEST(SelectObjects, SliceSpreadsEverySelectedIndex)
{
    auto d = Sample();
    SelectCrossPoint(*d, 1, 2, 1);
    SelectCrossPoint(*d, 1, 4, 3);
    d->SelectSlice(1);
    for (std::int32_t j = 1; j <= 5; ++j)
        EXPECT_EQ(CrossFlags(*d, 1, j), "1010") << j;

    // Without cross sections, or without selected cross-section points,
    // nothing changes.
    auto e = Sample();
    SelectOutlinePoint(*e, 1, 1);
    const auto before = e->Clone();
    e->SelectSlice(1);
    e->SelectSlice(3);
    EXPECT_TRUE(e->SameData(*before));
}

TEST(SelectObjects, SliceSkipsShorterCrossSections)
{
    auto d = EmptyDocument();
    Segment s = MakeSegment(QStringLiteral("S"), {V(0, 0), V(1, 0), V(2, 0)});
    SetCrossSections(s, {MakeCrossSection(5, 0, 10, {5}), MakeCrossSection(3, 0, 20), CrossSection{}});
    d->AddSegment(s);
    d->SelectSlice(1);
    EXPECT_EQ(CrossFlags(*d, 1, 1), "00001");
    EXPECT_EQ(CrossFlags(*d, 1, 2), "000");
}

TEST(SelectObjects, WholeObjectCascades)
{
    // One point of a cross section of a segment with 4 equal cross sections.
    struct Case {
        std::int32_t CrossSection;
        std::vector<std::string> Expected;  // flags of cross sections 1..4
    } cases[] = {
        // Cross section 2 spreads its slice, then is selected whole; cross
        // section 3 then has a selected point and spreads all of 2's indexes.
        {2, {"1111", "1111", "1111", "1111"}},
        // The last one: only the slice through the point and itself.
        {4, {"0100", "0100", "0100", "1111"}},
    };
    for (const Case& c : cases) {
        auto d = EmptyDocument();
        Segment s = MakeSegment(QStringLiteral("S"), {V(0, 0), V(1, 0), V(2, 0), V(3, 0)});
        SetCrossSections(s, {MakeCrossSection(4, 0, 10), MakeCrossSection(4, 0, 20), MakeCrossSection(4, 0, 30),
                             MakeCrossSection(4, 0, 40)});
        d->AddSegment(s);
        SelectCrossPoint(*d, 1, c.CrossSection, 2);
        d->SelectWholeObject(nullptr);
        for (std::int32_t j = 1; j <= 4; ++j)
            EXPECT_EQ(CrossFlags(*d, 1, j), c.Expected[std::size_t(j - 1)]) << c.CrossSection << " " << j;
        EXPECT_FALSE(d->SegmentSelected(1));  // the outline stays as it was
    }
}

TEST(SelectObjects, WholeObjectCompletesEachKind)
{
    auto d = Sample();
    const auto untouched = d->Clone();
    d->SelectWholeObject(nullptr);
    EXPECT_TRUE(d->SameData(*untouched));  // nothing selected: nothing changes

    SetUserPoints(*d, {V(1, 1), V(2, 2, true), V(3, 3)});
    SelectOutlinePoint(*d, 3, 4);
    Mesh m = d->GetMesh(1);
    m.Segments[2].Points[3].Selected = true;
    d->CopyMeshes({Mesh{}, m});
    float x = 100;  // the element's outer corner: one copy
    float y = 100;
    bool sel = false;
    d->SnapMouseToElementPoint(nullptr, nullptr, x, y, x, y, QStringLiteral("Select"), sel);
    d->SelectWholeObject(nullptr);

    EXPECT_EQ(Flags(d->UserPointList(), 3), "111");
    EXPECT_TRUE(d->SegmentSelectedWhole(3));
    EXPECT_FALSE(d->SegmentSelected(1));
    EXPECT_EQ(d->GetSelectedPointCount(), 3 + 4 + 6 + 16);
    EXPECT_FALSE(d->InfoTextSelected(1));  // info texts are not looked at
}

TEST(SelectObjects, IndexesNamingNoObjectChangeNothing)
{
    auto d = Sample();
    SelectOutlinePoint(*d, 1, 2);
    SelectCrossPoint(*d, 1, 5, 4);
    d->SelectInfoText(1);
    const auto before = d->Clone();
    const std::int32_t counts[] = {d->SegmentCount, d->MeshCount, d->ElementCount, d->InfoTextCount};
    for (std::int32_t bad : {0, -1, 1 << 30}) {
        const auto past = [&](std::int32_t count) { return bad == (1 << 30) ? count + 1 : bad; };
        SCOPED_TRACE(bad);
        d->SelectSegment(nullptr, past(counts[0]));
        d->DeselectSegment(nullptr, past(counts[0]));
        d->SelectCrossSection(nullptr, past(counts[0]), 1);
        d->DeselectCrossSection(past(counts[0]), 1);
        d->SelectCrossSection(nullptr, 1, past(5));  // a cross section the segment lacks
        d->DeselectCrossSection(1, past(5));
        d->SelectCrossSection(nullptr, 3, 1);  // a segment without cross sections
        d->SelectSlice(past(counts[0]));
        d->SelectMesh(past(counts[1]));
        d->DeselectMesh(nullptr, past(counts[1]));
        d->SelectElement(past(counts[2]));
        d->SelectInfoText(past(counts[3]));
        d->DeselectInfoText(past(counts[3]));
        EXPECT_TRUE(d->SameData(*before));

        // Any-tests answer false, all-tests true, as for an object without
        // points.
        EXPECT_FALSE(d->SegmentSelected(past(counts[0])));
        EXPECT_TRUE(d->SegmentSelectedWhole(past(counts[0])));
        EXPECT_FALSE(d->CrossSectionPointSelected(past(counts[0]), 1));
        EXPECT_FALSE(d->CrossSectionPointSelected(1, past(5)));
        EXPECT_TRUE(d->CrossSectionSelected(past(counts[0]), 1));
        EXPECT_TRUE(d->CrossSectionSelected(1, past(5)));
        EXPECT_TRUE(d->SliceSelected(past(counts[0]), 1));
        EXPECT_TRUE(d->SliceSelected(1, past(4)));
        EXPECT_FALSE(d->MeshSelected(past(counts[1])));
        EXPECT_FALSE(d->ElementSelected(past(counts[2])));
        EXPECT_FALSE(d->InfoTextSelected(past(counts[3])));
    }
}

TEST(SelectObjects, CountsAboveTheListsAreBounded)
{
    // Counts that claim more than the lists hold never reach past them.
    auto d = Sample();
    d->UserPointCount = 9;
    d->SegmentCount = 9;
    d->MeshCount = 9;
    d->ElementCount = 9;
    d->InfoTextCount = 9;
    d->SelectAllObjects();
    d->SelectWholeObject(nullptr);
    EXPECT_EQ(d->GetSelectedPointCount(), 32);
    d->DeselectAllObjects();
    EXPECT_EQ(d->GetSelectedPointCount(), 0);
}

TEST(SelectObjects, OnlyChangedRecordsAreCopied)
{
    // A history step shares the lists; selecting one segment copies that
    // segment only, and clearing an unselected document copies nothing.
    auto d = Sample();
    const auto step = d->Clone();
    d->DeselectAllObjects();
    EXPECT_TRUE(d->SegmentList().isSharedWith(step->SegmentList()));
    EXPECT_TRUE(d->UserPointList().isSharedWith(step->UserPointList()));
    EXPECT_TRUE(d->ElementList().isSharedWith(step->ElementList()));
    EXPECT_TRUE(d->MeshList().isSharedWith(step->MeshList()));
    d->SelectSegment(nullptr, 3);
    EXPECT_TRUE(d->SegmentList().sharesEntry(1, step->SegmentList()));
    EXPECT_FALSE(d->SegmentList().sharesEntry(3, step->SegmentList()));
    EXPECT_FALSE(step->SegmentSelected(3));
}
