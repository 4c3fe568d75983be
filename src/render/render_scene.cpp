// The scene of one viewport tile: every element taking part adds its tiles
// as one render element and each joint side as one render joint, with the
// joints' delimiters and slice labels; every element visited is a progress
// step, where Cancel is seen.
#include "render/RenderOptions.h"
#include "render/clsDirectX.h"

#include "model/clsMesh.h"
#include "model/modMath.h"
#include "platform/Surface.h"
#include "shell/modProgress.h"

#include <cmath>

namespace {

// Corner k of a joint quad.
struct Corner {
    double X;
    double Y;
};

// The joint quad of a side: nothing when the list does not hold it.
const JointTile* JointQuad(const QList<JointTile>& list, std::int32_t q)
{
    return q >= 1 && q < list.size() ? &list.at(q) : nullptr;
}

// The mean length of a tile's upper and lower edges; 0 when it cannot be read.
double MeanEdgeWidth(const Element& e, std::int32_t i, std::int32_t j)
{
    if (!e.Tiles.Contains(i, j))
        return 0;
    const Quad& p = e.Tiles.Ref(i, j).Points;
    return (modMath::GetDistance(p[3].X, p[3].Y, p[4].X, p[4].Y) + modMath::GetDistance(p[1].X, p[1].Y, p[2].X, p[2].Y)) /
           2;
}

enum class Side { Left, Right, Top, Bottom };

}  // namespace

void clsMesh::BuildSliceLabel(const platform::Surface& Target, clsDirectX& Engine, const Quad& Points, double OffsetX,
                              double OffsetY, const QString& Text, Colour Color) const
{
    VertexList corners;
    for (std::size_t k = 0; k <= 4; ++k)
        corners.append(Points[k]);
    if (modMath::HasCoincidentPoints(corners, 4))
        return;
    const double cx = (Points[1].X + Points[2].X + Points[3].X + Points[4].X) / 4;
    const double cy = (Points[1].Y + Points[2].Y + Points[3].Y + Points[4].Y) / 4;
    const double height = Target.TextHeight(Text);
    const double width = Target.TextWidth(Text);
    Engine.BuildInfoText(cx - width / 2 + OffsetX, cy - height / 2 + OffsetY, width, height, Text,
                         QStringLiteral("Arial"), 8, true, Color);
}

bool clsMesh::AssembleRenderTile(const RenderTileContext& Tile) const
{
    const RenderOptions& o = *Tile.Options;
    clsDirectX& engine = *Tile.Engine;
    const double zoom = o.RenderZoom;
    const double shiftX = Tile.TileOffsetX * zoom;
    const double shiftY = Tile.TileOffsetY * zoom;
    const QString progressText =
        QStringLiteral("Rendering Slice %1 of %2").arg(Tile.Slice).arg(Tile.SliceCount);
    const std::int32_t count = recs::Bound(Elements, ElementCount);

    for (std::int32_t e = 1; e <= count; ++e) {
        const Element& el = Elements.at(e);
        bool takesPart = true;
        if (o.SliceIndex != 0)
            takesPart = el.SliceIndex == o.SliceIndex;
        else if (o.RenderMode == render::Production)
            takesPart = el.SliceIndex == Tile.Slice;

        if (takesPart) {
            // Element tiles, column by column.
            std::int32_t elementIndex = 0;
            std::int32_t noJoint = -1;
            const TextureMap& em = el.TextureMap;
            double U = em.U0;
            for (std::int32_t i = 1; i <= el.TileXCount; ++i) {
                double V = em.V0;
                for (std::int32_t j = 1; j <= el.TileYCount; ++j) {
                    if (el.Tiles.Contains(i, j)) {
                        const Quad& p = el.Tiles.Ref(i, j).Points;
                        const auto x = [&](int k) { return (p[std::size_t(k)].X + Tile.TileOffsetX) * zoom; };
                        const auto y = [&](int k) { return (p[std::size_t(k)].Y + Tile.TileOffsetY) * zoom; };
                        engine.BuildRenderElement(elementIndex, noJoint, x(1), y(1), x(2), y(2), x(3), y(3), x(4),
                                                  y(4), U, V, em.DU, em.DV, o.MeshColor, o.ShowMesh, em.Color,
                                                  o.JointColor, em.TextureFileName, o.TextureFilterName, el.ZOrder);
                    }
                    V += em.DV;
                }
                U += em.DU;
            }

            // Joint sides: only those built and asked for, so that joints of
            // another zoom are never placed as if built for this one.
            const bool leftRight = el.JointsLeftRightCreated && o.RenderJointsLeftRight;
            const bool topBottom = el.JointsTopBottomCreated && o.RenderJointsTopBottom;
            for (const Side side : {Side::Left, Side::Right, Side::Top, Side::Bottom}) {
                const bool vertical = side == Side::Left || side == Side::Right;
                if (vertical ? !leftRight : !topBottom)
                    continue;
                const QList<JointTile>& quads = side == Side::Left    ? el.JointsLeft
                                                : side == Side::Right ? el.JointsRight
                                                : side == Side::Top   ? el.JointsTop
                                                                      : el.JointsBottom;
                const TextureMap& m = side == Side::Left    ? el.JointLeftTextureMap
                                      : side == Side::Right ? el.JointRightTextureMap
                                      : side == Side::Top   ? el.JointTopTextureMap
                                                            : el.JointBottomTextureMap;
                const QString firstLabel = side == Side::Left    ? QStringLiteral("L^")
                                           : side == Side::Right ? QStringLiteral("R^")
                                           : side == Side::Top   ? QStringLiteral("L^")
                                                                 : QStringLiteral("L~");
                const QString lastLabel = side == Side::Left    ? QStringLiteral("L~")
                                          : side == Side::Right ? QStringLiteral("R~")
                                          : side == Side::Top   ? QStringLiteral("R^")
                                                                : QStringLiteral("R~");
                const std::int32_t n = vertical ? el.TileYCount : el.TileXCount;
                std::int32_t jointIndex = 0;
                std::int32_t noElement = -1;
                double running = vertical ? m.V0 : m.U0;
                for (std::int32_t q = 1; q <= n; ++q) {
                    double U0 = 0, V0 = 0, DU = 0, DV = 0;
                    if (vertical) {
                        const double w = MeanEdgeWidth(el, side == Side::Left ? 1 : el.TileXCount, q);
                        const double uExtent = w == 0 ? m.DU : m.DU / w * el.JointSize;
                        U0 = side == Side::Left ? m.U0 - uExtent : m.U0;
                        V0 = running;
                        DU = uExtent;
                        DV = m.DV;
                    } else {
                        const double vExtent = side == Side::Top ? JointTopDV(e, q) : JointBottomDV(e, q);
                        U0 = running;
                        V0 = side == Side::Top ? m.V0 - vExtent : m.V0;
                        DU = m.DU;
                        DV = vExtent;
                    }
                    if (const JointTile* quad = JointQuad(quads, q)) {
                        const Quad& p = quad->Points;
                        if (o.RenderSliceInfoText && Tile.Target) {
                            const QString number = QString::number(el.SliceIndex);
                            if (q == 1)
                                BuildSliceLabel(*Tile.Target, engine, p, shiftX, shiftY, number + firstLabel,
                                                o.SliceInfoTextColor);
                            if (q == n)
                                BuildSliceLabel(*Tile.Target, engine, p, shiftX, shiftY, number + lastLabel,
                                                o.SliceInfoTextColor);
                        }
                        const auto c = [&](int k) { return Corner{shiftX + p[std::size_t(k)].X, shiftY + p[std::size_t(k)].Y}; };
                        engine.BuildRenderElement(noElement, jointIndex, c(1).X, c(1).Y, c(2).X, c(2).Y, c(3).X,
                                                  c(3).Y, c(4).X, c(4).Y, U0, V0, DU, DV, o.MeshColor, o.ShowMesh,
                                                  m.Color, o.JointColor, m.TextureFileName, o.TextureFilterName,
                                                  el.ZOrder);
                        // Radial and tangential lines of the side.
                        int r1 = 1, r2 = 2, t1 = 2, t2 = 3;
                        switch (side) {
                        case Side::Left: break;
                        case Side::Right: t1 = 1, t2 = 4; break;
                        case Side::Top: r2 = 4, t1 = 4, t2 = 3; break;
                        case Side::Bottom: r2 = 4, t1 = 1, t2 = 2; break;
                        }
                        engine.BuildJointDelimitersLR(c(r1).X, c(r1).Y, c(r2).X, c(r2).Y, c(t1).X, c(t1).Y, c(t2).X,
                                                      c(t2).Y, o.JointColor);
                    }
                    running += vertical ? m.DV : m.DU;
                }
            }
        }

        // Progress step; Cancel ends every loop around it.
        if (Tile.Progress)
            ++*Tile.Progress;
        if (!modProgress::UpdateProgress(Tile.Progress ? *Tile.Progress : e, progressText))
            return false;
    }
    return true;
}
