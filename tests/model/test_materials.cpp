/*
 * Exercises the material list of clsMesh and checks how adding, renaming, removing, clearing and
 * assigning materials changes the material numbers stored on elements. The helpers build an
 * element list with one chosen material number per element, and some elements get a selected tile
 * corner. Other helpers read back the element numbers and material names in order, so each test
 * can compare whole sequences. The material list keeps an unused entry 0, so its size is always
 * one more than MaterialCount.
 */
#include "SampleDocument.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace testsupport;

namespace {

// Elements 1..n using the given material numbers; the ones in `selected`
// have a selected tile corner.
void SetElements(clsMesh& d, std::initializer_list<std::int32_t> materials,
                 std::initializer_list<int> selected = {})
{
    // Entry 0 is a placeholder, so the element built for the first material number sits at index
    // 1, matching ElementCount.
    QList<Element> els{Element{}};
    int i = 0;
    for (std::int32_t m : materials) {
        Element e = MakeElement(1, 1, 0, 0);
        e.MaterialIndex = m;
        // The pre-increment makes i the 1-based number of the element being built, so selected =
        // {2, 4} marks the second and fourth elements.
        if (std::find(selected.begin(), selected.end(), ++i) != selected.end()) {
            // The tile is copied out, changed and written back through Set. Only corner 2 of tile
            // (1,1) is selected, which is enough for SetMaterialToElements to count the element.
            Tile t = e.Tiles.At(1, 1);
            t.Points[2].Selected = true;
            e.Tiles.Set(1, 1, t);
        }
        els << e;
    }
    d.CopyElements(els);
    d.ElementCount = std::int32_t(materials.size());
}

std::vector<std::int32_t> MaterialIndexes(const clsMesh& d)
{
    std::vector<std::int32_t> out;
    // Walks 1..ElementCount, so entry 0 never shows up in the result.
    for (std::int32_t i = 1; i <= d.ElementCount; ++i)
        out.push_back(d.GetElement(i).MaterialIndex);
    return out;
}

QStringList MaterialNames(const clsMesh& d)
{
    QStringList out;
    for (std::int32_t i = 1; i <= d.MaterialCount; ++i)
        out << d.GetMaterial(i).Name;
    return out;
}

void AddABC(clsMesh& d)
{
    // Distinct texture names let a test tell which material moved to which number after a removal.
    d.NewMaterial("A", 0x0000FF, "a.bmp", 1, 1);
    d.NewMaterial("B", 0x00FF00, "b.bmp", 2, 2);
    d.NewMaterial("C", 0xFF0000, "c.bmp", 3, 3);
}

}  // namespace

TEST(Materials, NewAndSetNameEmptyMaterialsByNumber)
{
    clsMesh d;
    d.NewMaterial("Wood", 0x123456, "wood.bmp", 1.5, 2.5);
    d.NewMaterial("Stone", 0, {}, 1, 1);
    // An empty name is replaced by "Material N", where N is the material's own number, here 3.
    d.NewMaterial({}, 7, "x.png", 3, 4);
    EXPECT_EQ(d.MaterialCount, 3);
    EXPECT_EQ(d.MaterialList().size(), 4);
    EXPECT_EQ(d.GetMaterial(3), (Material{"Material 3", 7, "x.png", 3, 4}));
    EXPECT_EQ(d.GetMaterial(1), (Material{"Wood", 0x123456, "wood.bmp", 1.5, 2.5}));

    d.SetMaterial(2, {}, 9, "s.bmp", 5, 6);
    EXPECT_EQ(d.GetMaterial(2), (Material{"Material 2", 9, "s.bmp", 5, 6}));
    d.SetMaterial(1, "Oak", 1, {}, 1, 1);
    EXPECT_EQ(MaterialNames(d), (QStringList{"Oak", "Material 2", "Material 3"}));
}

TEST(Materials, RemoveRenumbersTheElementsThatUseLaterMaterials)
{
    clsMesh d;
    AddABC(d);
    SetElements(d, {1, 2, 3, 0, 2, 3, 1, 9});
    // With elements {1, 2, 3, 0, 2, 3, 1, 9}, removing material 2 clears its two users, moves C's
    // users from 3 to 2 and leaves 1, 0 and the out-of-range 9 alone.
    d.RemoveMaterial(2);
    EXPECT_EQ(MaterialNames(d), (QStringList{"A", "C"}));
    EXPECT_EQ(d.MaterialList().size(), 3);
    EXPECT_EQ(d.GetMaterial(2).TextureFileName, "c.bmp");
    // Users of B have none, of A keep 1, of C follow it to 2; a number that
    // named no material stays one.
    EXPECT_EQ(MaterialIndexes(d), (std::vector<std::int32_t>{1, 0, 2, 0, 0, 2, 1, 9}));

    // No material follows the removed one, so no number shifts down, and its users drop to 0.
    d.RemoveMaterial(2);  // now the last one
    EXPECT_EQ(MaterialNames(d), (QStringList{"A"}));
    EXPECT_EQ(MaterialIndexes(d), (std::vector<std::int32_t>{1, 0, 0, 0, 0, 0, 1, 9}));
}

TEST(Materials, DeleteMaterialsThenNewStartsAtOne)
{
    clsMesh d;
    AddABC(d);
    SetElements(d, {1, 3, 0});
    // Every element number, including 3, which was valid before, becomes 0 once the list is
    // emptied.
    d.DeleteMaterials();
    EXPECT_EQ(d.MaterialCount, 0);
    EXPECT_TRUE(d.MaterialList().isEmpty());
    EXPECT_EQ(MaterialIndexes(d), (std::vector<std::int32_t>{0, 0, 0}));
    d.NewMaterial({}, 0, {}, 1, 1);
    EXPECT_EQ(MaterialNames(d), (QStringList{"Material 1"}));
    EXPECT_EQ(d.MaterialList().size(), 2);
}

TEST(Materials, SetMaterialToElementsTakesOnlySelectedElementsAndRealMaterials)
{
    clsMesh d;
    AddABC(d);
    // Only elements 2 and 4 are selected, and element 4 starts with no material.
    SetElements(d, {1, 1, 2, 0}, {2, 4});
    for (std::int32_t bad : {0, -1, 4, 100}) {
        SCOPED_TRACE(bad);
        d.SetMaterialToElements(bad);
        EXPECT_EQ(MaterialIndexes(d), (std::vector<std::int32_t>{1, 1, 2, 0}));
    }
    // Material 3 reaches only the selected elements, even element 4, which had none.
    d.SetMaterialToElements(3);
    EXPECT_EQ(MaterialIndexes(d), (std::vector<std::int32_t>{1, 3, 2, 3}));

    // No element is selected after the rebuild, so a valid material changes nothing.
    SetElements(d, {1, 2});
    d.SetMaterialToElements(3);
    EXPECT_EQ(MaterialIndexes(d), (std::vector<std::int32_t>{1, 2}));
}

TEST(Materials, IndexesOutsideTheListChangeNothing)
{
    clsMesh d;
    AddABC(d);
    SetElements(d, {1, 2, 3});
    // The snapshot is compared field by field with SameData after all the out-of-range calls.
    const auto before = d.Clone();
    for (std::int32_t bad : {0, -1, 4}) {
        SCOPED_TRACE(bad);
        // An out-of-range number reads as a default-constructed Material.
        EXPECT_EQ(d.GetMaterial(bad), Material{});
        d.SetMaterial(bad, "X", 1, "x", 1, 1);
        d.RemoveMaterial(bad);
    }
    EXPECT_TRUE(d.SameData(*before));
}

TEST(Materials, TilingThatIsNotANumberIsNotStored)
{
    clsMesh d;
    // NaN and infinity are dropped, and the tiling stays at its default of 0.
    d.NewMaterial("A", 0, {}, std::nan(""), INFINITY);
    EXPECT_EQ(d.GetMaterial(1).TileU, 0);
    EXPECT_EQ(d.GetMaterial(1).TileV, 0);
    d.SetMaterial(1, "A", 0, {}, 2, 3);
    // Non-finite values here leave the earlier 2 and 3 in place instead of overwriting them.
    d.SetMaterial(1, "A", 0, {}, -INFINITY, std::nan(""));
    EXPECT_EQ(d.GetMaterial(1).TileU, 2);
    EXPECT_EQ(d.GetMaterial(1).TileV, 3);
}
