// The grid box of an element.
#include "model/SettingsValues.h"
#include "model/clsMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The box around the gathered corners, in single precision.
struct Extent {
    float MinX = std::numeric_limits<float>::max();
    float MinY = std::numeric_limits<float>::max();
    float MaxX = std::numeric_limits<float>::lowest();
    float MaxY = std::numeric_limits<float>::lowest();
    bool Any = false;

    void Add(const Quad& q)
    {
        for (std::size_t k = 1; k <= 4; ++k) {
            const float x = float(q[k].X);
            const float y = float(q[k].Y);
            if (!std::isfinite(x) || !std::isfinite(y))
                continue;
            MinX = std::min(MinX, x);
            MinY = std::min(MinY, y);
            MaxX = std::max(MaxX, x);
            MaxY = std::max(MaxY, y);
            Any = true;
        }
    }
    void Add(const QList<JointTile>& joints)
    {
        for (qsizetype k = 1; k < joints.size(); ++k)
            Add(joints.at(k).Points);
    }
};

}  // namespace

void clsMesh::ElementGridInitialize(std::int32_t Index)
{
    if (!recs::Valid(Elements, ElementCount, Index))
        return;
    Element& e = Elements[Index];
    const std::int32_t nx = std::clamp(e.TileXCount, 0, std::max(e.Tiles.UpperX(), 0));
    const std::int32_t ny = std::clamp(e.TileYCount, 0, std::max(e.Tiles.UpperY(), 0));
    // The first and the last tile of every tile row, and the joints built.
    Extent box;
    for (std::int32_t y = 1; y <= ny && nx >= 1; ++y) {
        box.Add(e.Tiles.Ref(1, y).Points);
        box.Add(e.Tiles.Ref(nx, y).Points);
    }
    if (e.JointsLeftRightCreated) {
        box.Add(e.JointsLeft);
        box.Add(e.JointsRight);
    }
    if (e.JointsTopBottomCreated) {
        box.Add(e.JointsTop);
        box.Add(e.JointsBottom);
    }
    ElementGrid& g = e.Grid;
    if (box.Any) {
        g.MinX = box.MinX;
        g.MinY = box.MinY;
        g.Width = double(box.MaxX) - double(box.MinX);
        g.Height = double(box.MaxY) - double(box.MinY);
    }
    g.TilesX = e.TileXCount;
    g.TilesY = e.TileYCount;
    g.MaxX = g.MinX + g.Width;
    g.MaxY = g.MinY + g.Height;
    if (g.TilesX != 0)
        g.TileWidth = g.Width / g.TilesX;
    if (g.TilesY != 0)
        g.TileHeight = g.Height / g.TilesY;
    g.Color = modSettings::ColorGrid;
    g.DrawWidth = 1;
}
