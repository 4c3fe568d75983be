// Joint texture maps: each joint strip shows the picture of the element that
// continues beyond its edge, placed at the seam.
#include "model/clsMesh.h"
#include "model/modMath.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The first cell (slice i outer, piece j inner) that names each element,
// for the matrix and element count it was made from.
struct clsMesh::ElementCells {
    Grid2D<std::int32_t> Matrix;  // holds the matrix's data while indexed
    std::int32_t NX = 0;
    std::int32_t NY = 0;
    std::int32_t Elements = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> Cell;  // (0, 0): in no cell
};

namespace {

// The matrix's counts bounded by the cells that really exist.
std::pair<std::int32_t, std::int32_t> MatrixSpan(const Grid2D<std::int32_t>& m, std::int32_t nx, std::int32_t ny)
{
    return {std::clamp(nx, 0, std::max(m.UpperX(), 0)), std::clamp(ny, 0, std::max(m.UpperY(), 0))};
}

struct Neighbour {
    bool Valid = false;  // the cell names entry 0..ElementCount
    TextureMap Map;      // its own map (empty for entry 0)
    double TilesX = 0;
    double TilesY = 0;
};

}  // namespace

const clsMesh::ElementCells& clsMesh::ElementCellIndex() const
{
    const auto [nx, ny] = MatrixSpan(ElementMatrix, ElementMatrixNX, ElementMatrixNY);
    const std::int32_t count = recs::Bound(Elements, ElementCount);
    if (CellIndex && CellIndex->NX == nx && CellIndex->NY == ny && CellIndex->Elements == count &&
        CellIndex->Matrix.UpperX() == ElementMatrix.UpperX() && CellIndex->Matrix.UpperY() == ElementMatrix.UpperY() &&
        CellIndex->Matrix.Data().constData() == ElementMatrix.Data().constData())
        return *CellIndex;
    auto index = std::make_shared<ElementCells>();
    index->Matrix = ElementMatrix;
    index->NX = nx;
    index->NY = ny;
    index->Elements = count;
    index->Cell.assign(std::size_t(count) + 1, {0, 0});
    for (std::int32_t i = 1; i <= nx; ++i) {
        for (std::int32_t j = 1; j <= ny; ++j) {
            const std::int32_t v = ElementMatrix.Ref(i, j);
            if (v >= 1 && v <= count && index->Cell[std::size_t(v)].first == 0)
                index->Cell[std::size_t(v)] = {i, j};
        }
    }
    CellIndex = std::move(index);
    return *CellIndex;
}

void clsMesh::JointsBuildTextureMaps()
{
    const auto [nx, ny] = MatrixSpan(ElementMatrix, ElementMatrixNX, ElementMatrixNY);
    const std::int32_t count = recs::Bound(Elements, ElementCount);
    auto neighbour = [&](std::int32_t i, std::int32_t j) {
        Neighbour n;
        const std::int32_t v = ElementMatrix.Ref(i, j);
        if (v < 0 || v > count)
            return n;
        n.Valid = true;
        if (v == 0)
            return n;  // entry 0: an empty map
        const Element& e = Elements.at(v);
        n.Map = e.TextureMap;
        n.TilesX = double(e.Grid.TilesX);
        n.TilesY = double(e.Grid.TilesY);
        return n;
    };
    for (std::int32_t i = 1; i <= nx; ++i) {
        for (std::int32_t j = 1; j <= ny; ++j) {
            const std::int32_t v = ElementMatrix.Ref(i, j);
            if (v < 1 || v > count)
                continue;
            const bool leftRight = Elements.at(v).JointsLeftRightCreated;
            const bool topBottom = Elements.at(v).JointsTopBottomCreated;
            if (leftRight) {
                const Neighbour l = neighbour(i == 1 ? nx : i - 1, j);
                const Neighbour r = neighbour(i == nx ? 1 : i + 1, j);
                Element& e = Elements[v];
                if (l.Valid) {
                    e.JointLeftTextureMap = l.Map;
                    e.JointLeftTextureMap.U0 = l.TilesX * l.Map.DU + l.Map.U0;
                }
                e.JointLeftTextureMap.V0 = 0;
                if (r.Valid)
                    e.JointRightTextureMap = r.Map;
                e.JointRightTextureMap.V0 = 0;
            }
            if (topBottom) {
                const Neighbour t = neighbour(i, j == 1 ? ny : j - 1);
                const Neighbour b = neighbour(i, j == ny ? 1 : j + 1);
                Element& e = Elements[v];
                if (t.Valid) {
                    e.JointTopTextureMap = t.Map;
                    e.JointTopTextureMap.V0 = t.TilesY * t.Map.DV + t.Map.V0;
                }
                if (b.Valid)
                    e.JointBottomTextureMap = b.Map;
                e.JointBottomTextureMap.V0 = 0;
            }
        }
    }
}

namespace {

// The texture height of a joint quad of element e beside the tile of column
// tileIndex, in the row nearest to e, of the neighbour dj pieces away:
// D / h * JointSize, h the mean of the tile's side lengths; D when there is
// no such tile, h is 0 or the result is no number.
template <class Cells>
double JointDV(const CowList<Element>& elements, const Grid2D<std::int32_t>& matrix, const Cells& index,
               std::int32_t elementIndex, int dj, std::int32_t tileIndex, const TextureMap Element::*map)
{
    if (elementIndex < 1 || elementIndex > index.Elements)
        return 0;  // no element: an empty map
    const Element& e = elements.at(elementIndex);
    const double d = (e.*map).DV;
    const auto [i, j0] = index.Cell[std::size_t(elementIndex)];
    const std::int32_t j = j0 + dj;
    if (i == 0 || j < 1 || j > index.NY)
        return d;
    const std::int32_t v = matrix.Ref(i, j);
    if (v < 1 || v > index.Elements)
        return d;
    const Element& n = elements.at(v);
    const std::int32_t columns = std::clamp(n.TileXCount, 0, std::max(n.Tiles.UpperX(), 0));
    const std::int32_t rows = std::clamp(n.TileYCount, 0, std::max(n.Tiles.UpperY(), 0));
    if (tileIndex < 1 || tileIndex > columns || rows < 1)
        return d;
    const Quad& t = n.Tiles.Ref(tileIndex, dj < 0 ? rows : 1).Points;
    const double h =
        (modMath::GetDistance(t[2].X, t[2].Y, t[3].X, t[3].Y) + modMath::GetDistance(t[1].X, t[1].Y, t[4].X, t[4].Y)) /
        2;
    if (h == 0)
        return d;
    const double r = d / h * e.JointSize;
    return std::isfinite(r) ? r : d;
}

}  // namespace

double clsMesh::JointTopDV(std::int32_t ElementIndex, std::int32_t TileIndex) const
{
    return JointDV(Elements, ElementMatrix, ElementCellIndex(), ElementIndex, -1, TileIndex,
                   &Element::JointTopTextureMap);
}

double clsMesh::JointBottomDV(std::int32_t ElementIndex, std::int32_t TileIndex) const
{
    return JointDV(Elements, ElementMatrix, ElementCellIndex(), ElementIndex, 1, TileIndex,
                   &Element::JointBottomTextureMap);
}
