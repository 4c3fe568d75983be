// The grid box of an element, and the boxes of the element layout and of one
// slice. Boxes are taken over corners rounded to single precision, in one
// pass of minimum and maximum; corners that do not exist or are not finite
// are not gathered. A grid over which no corner was gathered has no box and
// adds nothing to the layout or a slice.
#include "model/SettingsValues.h"
#include "model/clsMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct Extent {
    float MinX = std::numeric_limits<float>::max();
    float MinY = std::numeric_limits<float>::max();
    float MaxX = std::numeric_limits<float>::lowest();
    float MaxY = std::numeric_limits<float>::lowest();
    bool Any = false;

    void Add(double x, double y)
    {
        const float fx = float(x);
        const float fy = float(y);
        if (!std::isfinite(fx) || !std::isfinite(fy))
            return;
        MinX = std::min(MinX, fx);
        MinY = std::min(MinY, fy);
        MaxX = std::max(MaxX, fx);
        MaxY = std::max(MaxY, fy);
        Any = true;
    }
    void Add(const Quad& q)
    {
        for (std::size_t k = 1; k <= 4; ++k)
            Add(q[k].X, q[k].Y);
    }
    // The box of a grid, when it has one.
    void Add(const ElementGrid& g)
    {
        if (g.NoBox)
            return;
        Add(g.MinX, g.MinY);
        Add(g.MaxX, g.MaxY);
    }
    // Entry i of a joint list, when it exists.
    void Add(const QList<JointTile>& joints, std::int32_t i)
    {
        if (i >= 1 && i < joints.size())
            Add(joints.at(i).Points);
    }
};

// The highest entry of a joint list, 0 for none.
std::int32_t Last(const QList<JointTile>& joints)
{
    return std::int32_t(std::max<qsizetype>(joints.size() - 1, 0));
}

// The joint corners of an element: left and right per tile row, top and
// bottom per tile column, each only where its flag says the joints exist.
void AddJoints(Extent& box, const Element& e)
{
    if (e.JointsLeftRightCreated) {
        const std::int32_t rows = std::min(e.TileYCount, std::max(Last(e.JointsLeft), Last(e.JointsRight)));
        for (std::int32_t r = 1; r <= rows; ++r) {
            box.Add(e.JointsLeft, r);
            box.Add(e.JointsRight, r);
        }
    }
    if (e.JointsTopBottomCreated) {
        const std::int32_t cols = std::min(e.TileXCount, std::max(Last(e.JointsTop), Last(e.JointsBottom)));
        for (std::int32_t j = 1; j <= cols; ++j) {
            box.Add(e.JointsTop, j);
            box.Add(e.JointsBottom, j);
        }
    }
}

}  // namespace

bool clsMesh::ElementSize(std::int32_t Index, double& Width, double& Height, double& X0, double& Y0,
                          std::int32_t& TilesX, std::int32_t& TilesY, bool IncludeJoints) const
{
    if (!recs::Valid(Elements, ElementCount, Index))
        return false;
    const Element& e = Elements.at(Index);
    TilesY = e.TileYCount;
    TilesX = e.TileXCount;
    Extent box;
    // Every corner of every tile the element holds, row by row as they are
    // stored: a row that bows past its end tiles widens the box.
    const std::int32_t rows = std::min(e.TileYCount, e.Tiles.UpperY());
    const std::int32_t columns = std::min(e.TileXCount, e.Tiles.UpperX());
    for (std::int32_t r = 1; r <= rows; ++r) {
        for (std::int32_t c = 1; c <= columns; ++c)
            box.Add(e.Tiles.Ref(c, r).Points);
    }
    if (IncludeJoints)
        AddJoints(box, e);
    if (!box.Any)
        return false;
    X0 = box.MinX;
    Y0 = box.MinY;
    Height = std::abs(double(box.MinY) - double(box.MaxY));
    Width = std::abs(double(box.MinX) - double(box.MaxX));
    return true;
}

void clsMesh::ElementGridInitialize(std::int32_t Index)
{
    if (!recs::Valid(Elements, ElementCount, Index))
        return;
    ElementGrid g = Elements.at(Index).Grid;
    g.NoBox = !ElementSize(Index, g.Width, g.Height, g.MinX, g.MinY, g.TilesX, g.TilesY, true);
    g.MaxX = g.MinX + g.Width;
    g.MaxY = g.MinY + g.Height;
    // A count of 0 has no tile size.
    g.TileWidth = g.TilesX != 0 ? g.Width / g.TilesX : 0;
    g.TileHeight = g.TilesY != 0 ? g.Height / g.TilesY : 0;
    g.Color = modSettings::ColorGrid;
    g.DrawWidth = 1;
    if (!(Elements.at(Index).Grid == g))
        Elements[Index].Grid = g;
}

void clsMesh::ElementGridInitializeAll()
{
    const std::int32_t n = recs::Bound(Elements, ElementCount);
    for (std::int32_t i = 1; i <= n; ++i)
        ElementGridInitialize(i);
}

namespace {

// The box of every element grid and joint tile of the document.
Extent LayoutExtent(const CowList<Element>& elements, std::int32_t count)
{
    Extent box;
    const std::int32_t n = recs::Bound(elements, count);
    for (std::int32_t i = 1; i <= n; ++i) {
        const Element& e = elements.at(i);
        box.Add(e.Grid);
        AddJoints(box, e);
    }
    return box;
}

}  // namespace

void clsMesh::ElementOutputSize(float& X0, float& Y0, float& Width, float& Height, bool AddBorder) const
{
    const Extent box = LayoutExtent(Elements, ElementCount);
    if (!box.Any)
        return;
    // The border repeats the margin from the origin beyond the far side.
    Width = box.MaxX - box.MinX;
    Height = box.MaxY - box.MinY;
    if (AddBorder) {
        Width = Width + 2 * box.MinX;
        Height = Height + 2 * box.MinY;
    }
    X0 = box.MinX;
    Y0 = box.MinY;
}

void clsMesh::ElementOutputFarEdges(float& Right, float& Bottom) const
{
    const Extent box = LayoutExtent(Elements, ElementCount);
    if (!box.Any)
        return;
    Right = box.MaxX;
    Bottom = box.MaxY;
}

void clsMesh::ElementSliceSize(std::int32_t SliceIndex, float& X0, float& Y0, float& Width, float& Height) const
{
    Extent box;
    const std::int32_t n = recs::Bound(Elements, ElementCount);
    for (std::int32_t i = 1; i <= n; ++i) {
        const Element& e = Elements.at(i);
        if (e.SliceIndex == SliceIndex)
            box.Add(e.Grid);
    }
    if (!box.Any)
        return;
    Width = box.MaxX - box.MinX;
    Height = box.MaxY - box.MinY;
    X0 = box.MinX;
    Y0 = box.MinY;
}
