// Joint building. For now this sizes the joint lists and sets the joint
// size and flags of every element; the joint geometry is still to come.
#include "model/clsMesh.h"

#include <algorithm>
#include <cmath>

namespace {

// Entries 0..n, n bounded by the tile grid that is really there.
void SizeJoints(QList<JointTile>& joints, std::int32_t n, std::int32_t upper)
{
    joints = QList<JointTile>(qsizetype(std::clamp(n, 0, std::max(upper, 0))) + 1);
}

// One side pair of every element: both lists sized to one joint tile per
// tile row (or column), JointSize / RenderZoom stored (a size that does not
// divide keeps the old one) and the side's flag set.
struct JointSides {
    QList<JointTile> Element::*First;
    QList<JointTile> Element::*Second;
    std::int32_t Element::*Count;
    bool Vertical;  // along the rows: bounded by the grid's upper row
    bool Element::*Created;
};

void BuildSides(Element& e, const JointSides& side, double jointSize, double renderZoom)
{
    const std::int32_t upper = side.Vertical ? e.Tiles.UpperY() : e.Tiles.UpperX();
    SizeJoints(e.*side.First, e.*side.Count, upper);
    SizeJoints(e.*side.Second, e.*side.Count, upper);
    const double v = jointSize / renderZoom;
    if (std::isfinite(v))
        e.JointSize = v;
    e.*side.Created = true;
}

constexpr JointSides LeftRight{&Element::JointsLeft, &Element::JointsRight, &Element::TileYCount, true,
                               &Element::JointsLeftRightCreated};
constexpr JointSides TopBottom{&Element::JointsTop, &Element::JointsBottom, &Element::TileXCount, false,
                               &Element::JointsTopBottomCreated};

}  // namespace

void clsMesh::CreateJointsLeftRight(IPatternWindow* Target, double JointSize, double RenderZoom)
{
    const std::int32_t n = recs::Bound(Elements, ElementCount);
    for (std::int32_t i = 1; i <= n; ++i)
        BuildSides(Elements[i], LeftRight, JointSize, RenderZoom);
}

void clsMesh::CreateJointsTopBottom(IPatternWindow* Target, double JointSize, double RenderZoom)
{
    const std::int32_t n = recs::Bound(Elements, ElementCount);
    for (std::int32_t i = 1; i <= n; ++i)
        BuildSides(Elements[i], TopBottom, JointSize, RenderZoom);
}
