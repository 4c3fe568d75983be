// Element grid boxes, the layout extent and the slice extent.
#include "ElementRecords.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace elementtest;

namespace {

// One row of three 10 x 10 tiles from (0, 0) whose middle tile is lifted
// by 10 and reaches 5 further out on both sides.
Element RowWithRaisedMiddle()
{
    // The first lambda argument runs over columns 1 to 3, so x is 0, 10 and 20 and the plain tiles
    // cover 0..10 and 20..30.
    return TileElement(3, 1, [](std::int32_t p, std::int32_t) {
        const double x = (p - 1) * 10.0;
        // The middle tile's top corners stretch to x -5 and 35 at y -10, so this interior tile
        // alone sets MinX, MaxX and MinY of the expected box {-5, -10, 35, 10}.
        if (p == 2)
            return Corners({{-5, -10}, {35, -10}, {x + 10, 10}, {x, 10}});
        return Corners({{x, 0}, {x + 10, 0}, {x + 10, 10}, {x, 10}});
    });
}

// Joint quads one pixel wide just outside a 2 x 2 element of 10 px tiles at (0, 0).
void AddJointQuads(Element& e, bool leftRight, bool topBottom)
{
    // Each joint list starts with an empty entry, like the element list handed to CopyElements in
    // the last test, so the two quads fill entries 1 and 2. The sides are 7, 6, 3 and 4 px thick,
    // so each side shows up as its own number in an expected box.
    e.JointsLeft = {JointTile{}, JointTile{Corners({{-7, 0}, {0, 0}, {0, 10}, {-7, 10}})},
                    JointTile{Corners({{-7, 10}, {0, 10}, {0, 20}, {-7, 20}})}};
    e.JointsRight = {JointTile{}, JointTile{Corners({{20, 0}, {26, 0}, {26, 10}, {20, 10}})},
                     JointTile{Corners({{20, 10}, {26, 10}, {26, 20}, {20, 20}})}};
    e.JointsTop = {JointTile{}, JointTile{Corners({{0, -3}, {10, -3}, {10, 0}, {0, 0}})},
                   JointTile{Corners({{10, -3}, {20, -3}, {20, 0}, {10, 0}})}};
    e.JointsBottom = {JointTile{}, JointTile{Corners({{0, 20}, {10, 20}, {10, 24}, {0, 24}})},
                      JointTile{Corners({{10, 20}, {20, 20}, {20, 24}, {10, 24}})}};
    // The lists stay filled either way; tests copy this element and clear these flags to check
    // that only the flags decide whether joints count.
    e.JointsLeftRightCreated = leftRight;
    e.JointsTopBottomCreated = topBottom;
}

struct Box {
    double MinX, MinY, MaxX, MaxY;
};

// Reads element i after its grid has been initialized; the document's elements start at index 1.
Box GridBox(const clsMesh& doc, std::int32_t i)
{
    const ElementGrid g = doc.GetElement(i).Grid;
    return {g.MinX, g.MinY, g.MaxX, g.MaxY};
}

}  // namespace

TEST(ElementGrid, BoxesFromEveryTileAndTheBuiltJoints)
{
    struct Case {
        const char* Name;
        Element E;
        Box Expected;
    };
    // The four variants differ only in the two joint flags. With every joint counted, the box
    // grows from the tiles' 0..20 to x -7..26 and y -3..24.
    Element joints = RegularElement(2, 2, 0, 0, 10, 10);
    AddJointQuads(joints, true, true);
    Element jointsOff = joints;
    jointsOff.JointsLeftRightCreated = jointsOff.JointsTopBottomCreated = false;
    Element leftRight = joints;
    leftRight.JointsTopBottomCreated = false;
    Element topBottom = joints;
    topBottom.JointsLeftRightCreated = false;
    const std::vector<Case> cases = {
        {"interior tiles widen the box", RowWithRaisedMiddle(), {-5, -10, 35, 10}},
        {"one tile", TileElement(1, 1, [](auto, auto) { return Corners({{5, 7}, {25, 3}, {30, 40}, {2, 35}}); }),
         {2, 3, 30, 40}},
        {"joints on every side", joints, {-7, -3, 26, 24}},
        {"joint flags off", jointsOff, {0, 0, 20, 20}},
        {"left and right only", leftRight, {-7, 0, 26, 20}},
        {"top and bottom only", topBottom, {0, -3, 20, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The single element becomes element 1, the only index the grid is built for.
        auto doc = WithElements({c.E});
        doc->ElementGridInitialize(1);
        const Box b = GridBox(*doc, 1);
        EXPECT_EQ(b.MinX, c.Expected.MinX);
        EXPECT_EQ(b.MinY, c.Expected.MinY);
        EXPECT_EQ(b.MaxX, c.Expected.MaxX);
        EXPECT_EQ(b.MaxY, c.Expected.MaxY);
        const ElementGrid g = doc->GetElement(1).Grid;
        EXPECT_EQ(g.TilesX, c.E.TileXCount);
        EXPECT_EQ(g.TilesY, c.E.TileYCount);
        // For the joint case Width is 26 - (-7) = 33, and TileWidth is 33 / 2 = 16.5.
        EXPECT_EQ(g.Width, b.MaxX - b.MinX);
        EXPECT_EQ(g.TileWidth, g.Width / g.TilesX);
        EXPECT_EQ(g.TileHeight, g.Height / g.TilesY);
        EXPECT_FALSE(g.NoBox);
    }
}

// Bounds are kept as floats: 100.1 becomes 100.0999984741211, and the width is float(200.1) -
// float(100.1). Columns 40 to 190 in steps of 37.5 are exact in float, so that grid gets whole
// numbers.
TEST(ElementGrid, SinglePrecisionAndWholePixels)
{
    // Columns from x = 100.1 to 200.1, and from 40 to 190.
    auto doc = WithElements({RegularElement(4, 1, 100.1, 0, 25, 10), RegularElement(4, 2, 40, 0, 37.5, 10)});
    InitGrids(*doc);
    const ElementGrid a = doc->GetElement(1).Grid;
    EXPECT_EQ(a.MinX, 100.0999984741211);
    EXPECT_EQ(a.Width, 100.00000762939453);
    EXPECT_EQ(a.MaxX, 200.10000610351562);
    EXPECT_EQ(a.TileWidth, 25.000001907348633);
    const ElementGrid b = doc->GetElement(2).Grid;
    EXPECT_EQ(b.Width, 150);
    EXPECT_EQ(b.TileWidth, 37.5);
    EXPECT_EQ(b.TileHeight, 10);
}

TEST(ElementGrid, NothingToGatherKeepsTheBoxOutOfEveryExtentAndStoresNoInfinity)
{
    // With this earlier box, MaxX is 5 + 30 = 35 and MaxY is 6 + 40 = 46; elements with nothing to
    // gather must keep exactly these values.
    ElementGrid former;
    former.MinX = 5;
    former.MinY = 6;
    former.Width = 30;
    former.Height = 40;
    // No tile rows; one-point rows (no tile column); joint flags set over
    // empty joint lists. And a grid whose counts pass its tiles: the tile
    // it holds gives its box.
    Element noRows;
    noRows.TileXCount = 3;
    Element noColumns;
    noColumns.TileYCount = 2;
    // This gives two rows that each hold no tile, so no corner can be read.
    noColumns.Tiles.Resize(0, 2);
    Element emptyJoints = noRows;
    emptyJoints.JointsLeftRightCreated = emptyJoints.JointsTopBottomCreated = true;
    // The counts claim 4 x 3 tiles but only one 10 x 10 tile exists, so only that tile gives the
    // box 0..10.
    Element pastTiles = RegularElement(1, 1, 0, 0, 10, 10);
    pastTiles.TileXCount = 4;
    pastTiles.TileYCount = 3;
    for (Element* e : {&noRows, &noColumns, &emptyJoints, &pastTiles})
        e->Grid = former;
    auto doc = WithElements({noRows, noColumns, emptyJoints, pastTiles});
    InitGrids(*doc);
    for (std::int32_t i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const ElementGrid g = doc->GetElement(i).Grid;
        // Elements 1 to 3 keep the earlier box and set NoBox; element 4 gets its tile's box.
        const bool kept = i != 4;
        EXPECT_EQ(g.MinX, kept ? 5 : 0);
        EXPECT_EQ(g.MinY, kept ? 6 : 0);
        EXPECT_EQ(g.MaxX, kept ? 35 : 10);
        EXPECT_EQ(g.MaxY, kept ? 46 : 10);
        EXPECT_EQ(g.TilesX, doc->GetElement(i).TileXCount);
        EXPECT_EQ(g.TilesY, doc->GetElement(i).TileYCount);
        // A count of 0 must give a tile size of 0 rather than a division result that is infinite
        // or NaN.
        EXPECT_TRUE(std::isfinite(g.TileWidth) && std::isfinite(g.TileHeight));
        EXPECT_EQ(g.NoBox, kept);
    }
    // Only the element with a tile counts in the layout and its slice.
    float x0 = 0, y0 = 0, w = 0, h = 0;
    // Elements flagged NoBox are left out, so both the layout and slice 0 are just element 4's 10
    // x 10 box.
    doc->ElementOutputSize(x0, y0, w, h, true);
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(y0, 0);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 10);
    x0 = y0 = w = h = 0;
    doc->ElementSliceSize(0, x0, y0, w, h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 10);
    // Element 1 has TileXCount 3, so its width 30 still splits into TileWidth 10.
    EXPECT_EQ(doc->GetElement(1).Grid.TileHeight, 0);  // TilesY 0
    EXPECT_EQ(doc->GetElement(1).Grid.TileWidth, 10);
    EXPECT_EQ(doc->GetElement(2).Grid.TileWidth, 0);   // TilesX 0
    // An index that names no element changes nothing.
    const clsMesh before = *doc;
    doc->ElementGridInitialize(0);
    doc->ElementGridInitialize(5);
    EXPECT_TRUE(doc->SameData(before));
}

TEST(ElementExtents, LayoutAndSliceBoxes)
{
    struct Case {
        const char* Name;
        QList<Element> Elements;
        float X0, Y0, Width, Height, BorderWidth, BorderHeight;
    };
    Element joints = RegularElement(2, 2, 0, 0, 10, 10);
    AddJointQuads(joints, true, false);
    Element jointsOff = joints;
    jointsOff.JointsLeftRightCreated = false;
    Element slice2 = RegularElement(1, 1, 200, 30, 300, 10);
    slice2.SliceIndex = 2;
    // With the flag true, the size becomes max plus min: in the first case the tiles span x
    // 20..520, so the width is 500 + 2 * 20 = 540 and the height is 30 + 2 * 10 = 50. Left of the
    // origin, 110 + 2 * (-10) gives 90.
    const std::vector<Case> cases = {
        {"20..520", {RegularElement(5, 1, 20, 10, 100, 30)}, 20, 10, 500, 30, 540, 50},
        {"left of the origin", {RegularElement(11, 1, -10, -5, 10, 25)}, -10, -5, 110, 25, 90, 15},
        {"left and right joints count", {joints}, -7, 0, 33, 20, 19, 20},
        {"filled joints with flags off do not", {jointsOff}, 0, 0, 20, 20, 20, 20},
        {"every slice counts", {RegularElement(1, 1, 20, 10, 30, 30), slice2}, 20, 10, 480, 30, 520, 50},
        {"single precision", {RegularElement(1, 1, 0.1, 0, 1, 1)}, 0.1f, 0, 1.0f, 1, float(float(1.1) - float(0.1)) + 2 * 0.1f,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto doc = WithElements(c.Elements);
        InitGrids(*doc);
        float x0 = 0, y0 = 0, w = 0, h = 0;
        // false gives the plain extent; true, called next, adds the origin offsets.
        doc->ElementOutputSize(x0, y0, w, h, false);
        EXPECT_EQ(x0, c.X0);
        EXPECT_EQ(y0, c.Y0);
        EXPECT_FLOAT_EQ(w, c.Width);
        EXPECT_EQ(h, c.Height);
        float bx = 0, by = 0, bw = 0, bh = 0;
        doc->ElementOutputSize(bx, by, bw, bh, true);
        EXPECT_EQ(bx, c.X0);
        EXPECT_EQ(by, c.Y0);
        EXPECT_EQ(bw, c.BorderWidth);
        EXPECT_EQ(bh, c.BorderHeight);
    }
}

TEST(ElementExtents, SliceBoxTakesGridsOnlyAndAnUnknownSliceChangesNothing)
{
    Element a = RegularElement(2, 2, 0, 0, 10, 10);
    a.SliceIndex = 1;
    AddJointQuads(a, true, true);
    Element b = RegularElement(1, 1, 100, 50, 10, 10);
    b.SliceIndex = 2;
    Element c = RegularElement(1, 1, 0, 40, 5, 5);
    c.SliceIndex = 1;
    auto doc = WithElements({a, b, c});
    InitGrids(*doc);
    // Start values that are not zero show whether each call wrote its outputs.
    float x0 = 1, y0 = 2, w = 3, h = 4;
    // Slice 1 joins a's grid, which includes its joints (x -7..26, y -3..24), with c at y 40..45:
    // width 33 and height 45 - (-3) = 48.
    doc->ElementSliceSize(1, x0, y0, w, h);
    EXPECT_EQ(x0, -7);
    EXPECT_EQ(y0, -3);
    EXPECT_EQ(w, 33);
    EXPECT_EQ(h, 48);
    doc->ElementSliceSize(2, x0, y0, w, h);
    EXPECT_EQ(x0, 100);
    EXPECT_EQ(y0, 50);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 10);
    // No element has slice 7, so the slice 2 values are left as they were.
    doc->ElementSliceSize(7, x0, y0, w, h);
    EXPECT_EQ(x0, 100);
    EXPECT_EQ(w, 10);
    // Without elements neither box is written.
    clsMesh empty;
    empty.ElementSliceSize(1, x0, y0, w, h);
    empty.ElementOutputSize(x0, y0, w, h, true);
    EXPECT_EQ(x0, 100);
    EXPECT_EQ(y0, 50);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 10);
}

TEST(ElementExtents, JointsOutsideTheGridWidenTheLayoutButNotTheSlice)
{
    Element a = RegularElement(2, 2, 0, 0, 10, 10);
    // The flags are off while the grid is built, so the grid covers only the tiles, 0..20.
    AddJointQuads(a, false, false);
    a.SliceIndex = 1;
    auto doc = WithElements({a});
    InitGrids(*doc);
    // Joints built after the grid: the grid does not hold them.
    Element withJoints = doc->GetElement(1);
    withJoints.JointsLeftRightCreated = true;
    // Entry 0 is an empty filler, so withJoints stays element 1.
    CowList<Element> list{Element{}, withJoints};
    doc->CopyElements(list);
    float x0 = 0, y0 = 0, w = 0, h = 0;
    // The layout reads the joint quads directly once the flag is set, giving -7 and 33, while the
    // slice box below reads the grid built before the flag was set.
    doc->ElementOutputSize(x0, y0, w, h, false);
    EXPECT_EQ(x0, -7);
    EXPECT_EQ(w, 33);
    doc->ElementSliceSize(1, x0, y0, w, h);
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(w, 20);
}
