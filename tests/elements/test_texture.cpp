// Texture placement of elements over their piece groups.
#include "ElementRecords.h"

#include <gtest/gtest.h>

using namespace elementtest;

namespace {

Material Mat(double tileU, double tileV, const QString& file = QStringLiteral("wood.bmp"), Colour color = 0x123456)
{
    return Material{QStringLiteral("M"), color, file, tileU, tileV};
}

void SetMaterials(clsMesh& doc, const QList<Material>& materials)
{
    doc.CopyMaterials(QList<Material>{Material{}} + materials);
    doc.MaterialCount = std::int32_t(materials.size());
}

// An element of nx x ny 10 px tiles, a slice of `parent` carrying `material`.
Element Slice(std::int32_t nx, std::int32_t ny, std::int32_t parent, std::int32_t slice, std::int32_t material,
              double x0 = 0)
{
    Element e = RegularElement(nx, ny, x0, 0, 10, 10);
    e.ParentIndex = parent;
    e.SliceIndex = slice;
    e.MaterialIndex = material;
    return e;
}

TextureMap MapOf(const clsMesh& doc, std::int32_t i) { return doc.GetElement(i).TextureMap; }

// Every element's map from ElementCalculateUV, as the one-element walk gives it.
void ExpectSameAsOneByOne(const clsMesh& doc)
{
    for (std::int32_t i = 1; i <= doc.ElementCount; ++i) {
        SCOPED_TRACE(i);
        double w = -1, h = -1, du = -1, dv = -1, u0 = -1, v0 = -1;
        doc.ElementCalculateUV(i, w, h, du, dv, u0, v0);
        const TextureMap t = MapOf(doc, i);
        EXPECT_EQ(t.Width, w);
        EXPECT_EQ(t.Height, h);
        EXPECT_EQ(t.DU, du);
        EXPECT_EQ(t.DV, dv);
        EXPECT_EQ(t.U0, u0);
        EXPECT_EQ(t.V0, v0);
    }
}

}  // namespace

TEST(ElementTexture, OneElementAndThreeSlicesOfOnePiece)
{
    auto one = WithElements({Slice(6, 4, 1, 1, 1)});
    SetMaterials(*one, {Mat(3, 2)});
    InitGrids(*one);
    one->ElementBuildTextureMaps();
    const TextureMap t = MapOf(*one, 1);
    EXPECT_EQ(t.DU, 0.5);
    EXPECT_EQ(t.DV, 0.5);
    EXPECT_EQ(t.U0, 0);
    EXPECT_EQ(t.V0, 0);
    EXPECT_EQ(t.Width, 60);
    EXPECT_EQ(t.Height, 40);
    EXPECT_EQ(t.TextureFileName, QStringLiteral("wood.bmp"));
    EXPECT_EQ(t.Color, 0x123456);

    auto three = WithElements({Slice(10, 4, 1, 1, 1), Slice(10, 4, 1, 2, 1, 110), Slice(10, 4, 1, 3, 1, 220)});
    SetMaterials(*three, {Mat(2, 1)});
    InitGrids(*three);
    three->ElementBuildTextureMaps();
    const double du = (1.0 / 30) * 2;
    for (std::int32_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(MapOf(*three, i).DU, du);
        EXPECT_EQ(MapOf(*three, i).DV, 0.25);
    }
    EXPECT_EQ(MapOf(*three, 1).U0, 0);
    EXPECT_DOUBLE_EQ(MapOf(*three, 2).U0, 2.0 / 3);
    EXPECT_DOUBLE_EQ(MapOf(*three, 3).U0, 4.0 / 3);
    ExpectSameAsOneByOne(*three);
}

TEST(ElementTexture, MaterialsFormGroupsAndMeansCoverTheWholeGroup)
{
    // Piece 1: slices 1..4 with materials 1, 2, 1, 2; piece 2 (element 5)
    // and its slice 6 with material 1; element 7 without a material.
    auto doc = WithElements({Slice(4, 2, 1, 1, 1), Slice(6, 2, 1, 2, 2), Slice(8, 4, 1, 3, 1), Slice(2, 2, 1, 4, 2),
                             Slice(5, 5, 5, 1, 1), Slice(5, 5, 5, 2, 1), Slice(3, 3, 7, 1, 0)});
    SetMaterials(*doc, {Mat(1, 1), Mat(4, 2, QStringLiteral("stone.bmp"), 0x654321)});
    InitGrids(*doc);
    doc->ElementBuildTextureMaps();
    // Material 1 of piece 1: 4 + 8 columns.
    EXPECT_EQ(MapOf(*doc, 1).DU, 1.0 / 12);
    EXPECT_EQ(MapOf(*doc, 1).U0, 0);
    EXPECT_EQ(MapOf(*doc, 3).U0, 4 * (1.0 / 12));
    EXPECT_EQ(MapOf(*doc, 3).DV, 0.25);
    EXPECT_EQ(MapOf(*doc, 1).Width, 60);  // (40 + 80) / 2, the later member included
    EXPECT_EQ(MapOf(*doc, 1).Height, 30);
    // Material 2 of piece 1: 6 + 2 columns.
    EXPECT_EQ(MapOf(*doc, 2).DU, 4.0 / 8);
    EXPECT_EQ(MapOf(*doc, 2).U0, 0);
    EXPECT_EQ(MapOf(*doc, 4).U0, 6 * 0.5);
    EXPECT_EQ(MapOf(*doc, 4).TextureFileName, QStringLiteral("stone.bmp"));
    EXPECT_EQ(MapOf(*doc, 4).Color, 0x654321);
    // Piece 2 is a group of its own.
    EXPECT_EQ(MapOf(*doc, 5).U0, 0);
    EXPECT_EQ(MapOf(*doc, 6).U0, 5 * 0.1);
    // Material 0: nothing to spread.
    const TextureMap none = MapOf(*doc, 7);
    EXPECT_EQ(none.DU, 0);
    EXPECT_EQ(none.DV, 0);
    EXPECT_EQ(none.U0, 0);
    EXPECT_EQ(none.Color, 0);
    EXPECT_TRUE(none.TextureFileName.isEmpty());
    for (std::int32_t i = 1; i <= 7; ++i)
        EXPECT_EQ(MapOf(*doc, i).V0, 0);
    ExpectSameAsOneByOne(*doc);
}

TEST(ElementTexture, CrossSectionLayoutIsOneGroupAndOddParentsFollowTheGroupTest)
{
    // Elements from cross sections: every parent 1.
    auto layout = WithElements({Slice(2, 1, 1, 1, 1), Slice(3, 1, 1, 2, 1), Slice(5, 1, 1, 3, 1)});
    SetMaterials(*layout, {Mat(10, 1)});
    InitGrids(*layout);
    layout->ElementBuildTextureMaps();
    EXPECT_EQ(MapOf(*layout, 3).DU, 1.0);
    EXPECT_EQ(MapOf(*layout, 3).U0, 5.0);
    ExpectSameAsOneByOne(*layout);

    // A hand-made file: element 2 is the parent of element 3, element 4's
    // parent lies before it. The group test is one-sided.
    auto odd = WithElements({Slice(2, 1, 1, 1, 1), Slice(3, 1, 1, 2, 1), Slice(4, 1, 2, 1, 1), Slice(1, 1, 4, 2, 1),
                             Slice(6, 1, 99, 1, 1)});
    SetMaterials(*odd, {Mat(1, 1)});
    InitGrids(*odd);
    odd->ElementBuildTextureMaps();
    ExpectSameAsOneByOne(*odd);
    EXPECT_EQ(MapOf(*odd, 2).DU, 1.0 / 9);  // parents 1 and 2: 2 + 3 + 4
    EXPECT_EQ(MapOf(*odd, 3).DU, 1.0 / 4);  // parent 2 only (element 3 has no children)
    EXPECT_EQ(MapOf(*odd, 5).DU, 1.0 / 6);
}

TEST(ElementTexture, UnreadableMaterialsAndEmptyCountsStoreNoStaleOrInfiniteValues)
{
    Element noRows = Slice(3, 1, 2, 2, 1);
    noRows.TileYCount = 0;
    Element noColumns = Slice(1, 1, 3, 1, 1);
    noColumns.TileXCount = 0;
    auto doc = WithElements({Slice(2, 2, 1, 1, 5), noRows, noColumns});
    SetMaterials(*doc, {Mat(2, 3)});
    InitGrids(*doc);
    // Stale values from an earlier run must not survive.
    CowList<Element> list = doc->ElementList();
    for (std::int32_t i = 1; i <= 3; ++i) {
        list[i].TextureMap.DU = list[i].TextureMap.DV = 7;
        list[i].TextureMap.TextureFileName = QStringLiteral("old.bmp");
        list[i].TextureMap.Color = 9;
    }
    doc->CopyElements(list);
    doc->ElementBuildTextureMaps();
    // Material 5 of a list of 1 reads as material 0.
    EXPECT_EQ(MapOf(*doc, 1).DU, 0);
    EXPECT_EQ(MapOf(*doc, 1).DV, 0);
    EXPECT_TRUE(MapOf(*doc, 1).TextureFileName.isEmpty());
    EXPECT_EQ(MapOf(*doc, 1).Color, 0);
    // TilesY 0 gives DV 0; columns adding up to 0 give DU 0.
    EXPECT_EQ(MapOf(*doc, 2).DV, 0);
    EXPECT_EQ(MapOf(*doc, 3).DU, 0);
    EXPECT_EQ(MapOf(*doc, 3).DV, 3);
    // No material list at all.
    doc->DeleteMaterials();
    doc->ElementBuildTextureMaps();
    EXPECT_EQ(MapOf(*doc, 2).DU, 0);
    EXPECT_TRUE(MapOf(*doc, 2).TextureFileName.isEmpty());
    ExpectSameAsOneByOne(*doc);
    // An index that names no element changes nothing.
    double w = 1, h = 2, du = 3, dv = 4, u0 = 5, v0 = 6;
    doc->ElementCalculateUV(4, w, h, du, dv, u0, v0);
    doc->ElementCalculateUV(0, w, h, du, dv, u0, v0);
    EXPECT_EQ(w + h + du + dv + u0 + v0, 21);
}
