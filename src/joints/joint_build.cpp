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

double JointWidth(double jointSize, double renderZoom, double fallback)
{
    const double v = jointSize / renderZoom;
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

void clsMesh::CreateJointsLeftRight(IPatternWindow* Target, double JointSize, double RenderZoom)
{
    const std::int32_t n = recs::Bound(Elements, ElementCount);
    for (std::int32_t i = 1; i <= n; ++i) {
        Element& e = Elements[i];
        SizeJoints(e.JointsLeft, e.TileYCount, e.Tiles.UpperY());
        SizeJoints(e.JointsRight, e.TileYCount, e.Tiles.UpperY());
        e.JointSize = JointWidth(JointSize, RenderZoom, e.JointSize);
        e.JointsLeftRightCreated = true;
    }
}

void clsMesh::CreateJointsTopBottom(IPatternWindow* Target, double JointSize, double RenderZoom)
{
    const std::int32_t n = recs::Bound(Elements, ElementCount);
    for (std::int32_t i = 1; i <= n; ++i) {
        Element& e = Elements[i];
        SizeJoints(e.JointsTop, e.TileXCount, e.Tiles.UpperX());
        SizeJoints(e.JointsBottom, e.TileXCount, e.Tiles.UpperX());
        e.JointSize = JointWidth(JointSize, RenderZoom, e.JointSize);
        e.JointsTopBottomCreated = true;
    }
}
