// Joint texture maps and the texture heights of top and bottom joint quads.
#include "JointElements.h"

using namespace testsupport;

namespace {

// An element of nx by ny unit tiles with its own map and both joint flags.
Element Mapped(std::int32_t nx, std::int32_t ny, double u0, double du, double dv)
{
    std::vector<std::vector<QPointF>> rows;
    for (std::int32_t r = 0; r <= ny; ++r) {
        rows.emplace_back();
        for (std::int32_t c = 0; c <= nx; ++c)
            rows.back().push_back(QPointF(c, r));
    }
    Element e = GridElement(rows);
    e.TextureMap.U0 = u0;
    e.TextureMap.DU = du;
    e.TextureMap.DV = dv;
    e.JointsLeftRightCreated = true;
    e.JointsTopBottomCreated = true;
    e.JointSize = 10;
    return e;
}

// cells[j - 1][i - 1] is cell (i, j).
void SetMatrix(clsMesh& d, const std::vector<std::vector<std::int32_t>>& cells)
{
    const auto ny = std::int32_t(cells.size());
    const auto nx = std::int32_t(cells.front().size());
    Grid2D<std::int32_t> m(nx, ny);
    for (std::int32_t j = 1; j <= ny; ++j)
        for (std::int32_t i = 1; i <= nx; ++i)
            m.Set(i, j, cells[j - 1][i - 1]);
    d.CopyElementMatrix(m);
    d.ElementMatrixNX = nx;
    d.ElementMatrixNY = ny;
}

const Element& E(const std::shared_ptr<clsMesh>& d, std::int32_t i) { return d->ElementList().at(i); }

TextureMap Filled(double v)
{
    return TextureMap{7, QStringLiteral("old.bmp"), v, v, v, v, v, v};
}

}  // namespace

TEST(JointMaps, SlicesOfOnePieceContinueAcrossTheSeamsAndWrap)
{
    auto d = Document({Mapped(4, 2, 0, 1.0 / 12, 0.5), Mapped(4, 2, 1.0 / 3, 1.0 / 12, 0.5),
                       Mapped(4, 2, 2.0 / 3, 1.0 / 12, 0.5)});
    SetMatrix(*d, {{1, 2, 3}});
    d->JointsBuildTextureMaps();
    const double left[] = {1, 1.0 / 3, 2.0 / 3};
    const double right[] = {1.0 / 3, 2.0 / 3, 0};
    for (std::int32_t i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(E(d, i).JointLeftTextureMap.U0, left[i - 1], 1e-12);
        EXPECT_NEAR(E(d, i).JointRightTextureMap.U0, right[i - 1], 1e-12);
        EXPECT_EQ(E(d, i).JointLeftTextureMap.V0, 0);
        EXPECT_EQ(E(d, i).JointLeftTextureMap.DU, 1.0 / 12);
        // A single piece: each element is its own upper and lower neighbour.
        EXPECT_EQ(E(d, i).JointTopTextureMap.U0, E(d, i).TextureMap.U0);
        EXPECT_EQ(E(d, i).JointTopTextureMap.V0, 1.0);
        EXPECT_EQ(E(d, i).JointBottomTextureMap.V0, 0);
    }
}

TEST(JointMaps, PiecesOfOneSliceTakeTheBottomEdgeAboveAndWrap)
{
    Element first = Mapped(3, 5, 0, 0.1, 0.2);
    first.TextureMap.Color = 11;
    first.TextureMap.TextureFileName = QStringLiteral("first.bmp");
    first.TextureMap.Width = 3;
    first.TextureMap.Height = 4;
    Element last = Mapped(3, 5, 0.5, 0.1, 0.2);
    last.TextureMap.Color = 22;
    last.TextureMap.TextureFileName = QStringLiteral("last.bmp");
    last.TextureMap.Width = 5;
    last.TextureMap.Height = 6;
    auto d = Document({first, last});
    SetMatrix(*d, {{1}, {2}});
    d->JointsBuildTextureMaps();
    // The first piece's top map: every field of the last piece's, V0 at its
    // bottom edge.
    TextureMap top = last.TextureMap;
    top.V0 = 1.0;
    EXPECT_EQ(E(d, 1).JointTopTextureMap, top);
    EXPECT_EQ(E(d, 2).JointTopTextureMap.V0, 1.0);
    EXPECT_EQ(E(d, 2).JointTopTextureMap.Color, 11);
    // The last piece's bottom map: the first piece's, V0 0.
    TextureMap bottom = first.TextureMap;
    bottom.V0 = 0;
    EXPECT_EQ(E(d, 2).JointBottomTextureMap, bottom);
    EXPECT_EQ(E(d, 1).JointBottomTextureMap.V0, 0);
    // A single slice: its own left and right neighbour.
    EXPECT_EQ(E(d, 2).JointLeftTextureMap.U0, 3 * 0.1 + 0.5);
    EXPECT_EQ(E(d, 2).JointRightTextureMap.U0, 0.5);
}

TEST(JointMaps, FlagsEmptyCellsAndCellsThatNameNoElement)
{
    Element onlyLeftRight = Mapped(2, 2, 0.25, 0.5, 0.5);
    onlyLeftRight.JointsTopBottomCreated = false;
    onlyLeftRight.JointTopTextureMap = Filled(9);
    onlyLeftRight.JointBottomTextureMap = Filled(9);
    Element onlyTopBottom = Mapped(2, 2, 0.25, 0.5, 0.5);
    onlyTopBottom.JointsLeftRightCreated = false;
    onlyTopBottom.JointLeftTextureMap = Filled(9);
    Element beside = Mapped(2, 2, 0, 0.5, 0.5);
    beside.JointLeftTextureMap = Filled(9);
    beside.JointRightTextureMap = Filled(9);
    beside.JointTopTextureMap = Filled(9);
    beside.JointBottomTextureMap = Filled(9);
    auto d = Document({onlyLeftRight, onlyTopBottom, beside});
    // Element 3 sits between an empty cell and a cell naming element 99.
    SetMatrix(*d, {{1, 2}, {0, 3}, {-1, 99}});
    d->ElementMatrixNX = 5;  // beyond the matrix: bounded by it
    d->ElementMatrixNY = 7;
    d->JointsBuildTextureMaps();
    EXPECT_EQ(E(d, 1).JointTopTextureMap, Filled(9));
    EXPECT_EQ(E(d, 1).JointBottomTextureMap, Filled(9));
    EXPECT_EQ(E(d, 2).JointLeftTextureMap, Filled(9));
    EXPECT_EQ(E(d, 3).JointLeftTextureMap, TextureMap{});  // empty cell: entry 0
    // Cell (2, 3) names element 99: only the constant V0 = 0 is set.
    TextureMap kept = Filled(9);
    kept.V0 = 0;
    EXPECT_EQ(E(d, 3).JointBottomTextureMap, kept);
    EXPECT_EQ(E(d, 3).JointTopTextureMap.U0, 0.25);
    // No matrix: nothing happens, and the texture heights are the maps'.
    auto none = Document({Mapped(2, 2, 0, 0.5, 0.5)});
    none->JointsBuildTextureMaps();
    EXPECT_EQ(E(none, 1).JointLeftTextureMap, TextureMap{});
    EXPECT_EQ(none->JointTopDV(1, 1), 0);
    EXPECT_EQ(none->JointTopDV(99, 1), 0);
}

TEST(JointMaps, TextureHeightOfTopAndBottomJointQuads)
{
    // Element 1 above element 2; element 1 has two tile rows, and its
    // last-row tile of column 1 has a right edge 60 long and a left edge 40
    // long (its first-row tile is a unit square).
    Element above = Mapped(2, 2, 0, 0.5, 0.5);
    Tile t;
    t.Points[1] = P({0, 1});
    t.Points[2] = P({10, 1});
    t.Points[3] = P({10, 61});
    t.Points[4] = P({0, 41});
    above.Tiles.Set(1, 2, t);
    Element below = Mapped(3, 1, 0, 0.5, 0.5);
    below.JointTopTextureMap.DV = 0.2;
    below.JointBottomTextureMap.DV = 0.3;
    above.JointTopTextureMap.DV = 0.4;
    above.JointBottomTextureMap.DV = 0.1;
    auto d = Document({above, below});
    SetMatrix(*d, {{1}, {2}});
    EXPECT_NEAR(d->JointTopDV(2, 1), 0.2 / 50 * 10, 1e-15);
    EXPECT_NEAR(d->JointBottomDV(1, 2), 0.1 / 1 * 10, 1e-15);  // a unit tile of row 1 below
    // No neighbour across the ends: the map's DV, unscaled.
    EXPECT_EQ(d->JointTopDV(1, 1), 0.4);
    EXPECT_EQ(d->JointBottomDV(2, 1), 0.3);
    // A column beyond the neighbour's and an index in no cell.
    EXPECT_EQ(d->JointTopDV(2, 3), 0.2);
    EXPECT_EQ(d->JointTopDV(2, 0), 0.2);
    EXPECT_EQ(d->JointTopDV(5, 1), 0);
    // The matrix changes: the cells are looked up anew.
    SetMatrix(*d, {{2}, {1}});
    EXPECT_EQ(d->JointTopDV(2, 1), 0.2);
    EXPECT_NEAR(d->JointTopDV(1, 1), 0.4 / 1 * 10, 1e-15);
}

TEST(JointMaps, TextureHeightEdgeCases)
{
    Element above = Mapped(2, 1, 0, 0.5, 0.5);
    Tile flat;  // both sides 0 long
    flat.Points[1] = flat.Points[4] = P({0, 0});
    flat.Points[2] = flat.Points[3] = P({10, 0});
    above.Tiles.Set(1, 1, flat);
    Tile thin;  // both sides 1e-10 long
    thin.Points[1] = P({0, 0});
    thin.Points[2] = P({10, 0});
    thin.Points[3] = P({10, 1e-10});
    thin.Points[4] = P({0, 1e-10});
    above.Tiles.Set(2, 1, thin);
    Element below = Mapped(2, 1, 0, 0.5, 0.5);
    below.JointTopTextureMap.DV = 0.2;
    auto d = Document({above, below});
    // Element 2 is named twice; the first cell (slice 1) is the one used.
    SetMatrix(*d, {{1, 0}, {2, 2}});
    EXPECT_EQ(d->JointTopDV(2, 1), 0.2);
    EXPECT_NEAR(d->JointTopDV(2, 2), 0.2 / 1e-10 * 10, 1e-3);
    // A result that is no number is the map's DV.
    Element huge = below;
    huge.JointTopTextureMap.DV = 1e300;
    auto h = Document({above, huge});
    SetMatrix(*h, {{1}, {2}});
    EXPECT_EQ(h->JointTopDV(2, 2), 1e300);
}
