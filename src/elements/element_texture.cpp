// Texture placement of the elements. An element's piece group is every
// element whose parent is the element itself or the element's parent and
// which has the element's material: u runs on across the group's tile
// columns in index order, v down each element's own rows.
#include "model/clsMesh.h"

#include <QHash>
#include <cmath>

namespace {

// A material index outside the list reads as the empty material.
Material MaterialOf(const QList<Material>& list, std::int32_t count, std::int32_t index)
{
    return recs::Get(list, count, index);
}

// A quotient that is not finite (a count of 0) is 0.
double Finite(double v) { return std::isfinite(v) ? v : 0; }

struct Placement {
    double Width = 0;
    double Height = 0;
    double DU = 0;
    double DV = 0;
};

// Steps 2 to 4 of the placement from the group's sums.
Placement Place(double sumWidth, double sumHeight, std::int64_t members, std::int64_t columns,
                const Element& e, const Material& m)
{
    Placement p;
    p.Width = sumWidth / double(members);
    p.Height = sumHeight / double(members);
    p.DU = columns != 0 ? Finite((1.0 / double(columns)) * m.TileU) : 0;
    p.DV = e.Grid.TilesY != 0 ? Finite((1.0 / double(e.Grid.TilesY)) * m.TileV) : 0;
    return p;
}

// A (parent, material) pair: the elements a group is made of.
using GroupKey = QPair<std::int32_t, std::int32_t>;

struct GroupSums {
    double Width = 0;
    double Height = 0;
    std::int64_t Members = 0;
    std::int64_t Columns = 0;
};

}  // namespace

void clsMesh::ElementCalculateUV(std::int32_t ElementIndex, double& Width, double& Height, double& DU, double& DV,
                                 double& U0, double& V0) const
{
    const std::int32_t n = recs::Bound(Elements, ElementCount);
    if (ElementIndex < 1 || ElementIndex > n)
        return;
    const Element& e = Elements.at(ElementIndex);
    const auto inGroup = [&](const Element& j) {
        return (j.ParentIndex == ElementIndex || j.ParentIndex == e.ParentIndex) && j.MaterialIndex == e.MaterialIndex;
    };
    GroupSums sums;
    for (std::int32_t j = 1; j <= n; ++j) {
        const Element& o = Elements.at(j);
        if (!inGroup(o))
            continue;
        sums.Width += o.Grid.Width;
        sums.Height += o.Grid.Height;
        sums.Columns += o.Grid.TilesX;
        ++sums.Members;
    }
    const Placement p =
        Place(sums.Width, sums.Height, sums.Members, sums.Columns, e, MaterialOf(Materials, MaterialCount, e.MaterialIndex));
    Width = p.Width;
    Height = p.Height;
    DU = p.DU;
    DV = p.DV;
    U0 = 0;
    V0 = 0;
    for (std::int32_t j = 1; j < ElementIndex; ++j) {
        const Element& o = Elements.at(j);
        if (inGroup(o))
            U0 = o.Grid.TilesX * DU + U0;
    }
}

void clsMesh::ElementBuildTextureMaps()
{
    const std::int32_t n = recs::Bound(Elements, ElementCount);
    // The sums of every (parent, material) pair, in index order.
    QHash<GroupKey, GroupSums> sums;
    sums.reserve(n);
    for (std::int32_t j = 1; j <= n; ++j) {
        const Element& o = Elements.at(j);
        GroupSums& g = sums[GroupKey(o.ParentIndex, o.MaterialIndex)];
        g.Width += o.Grid.Width;
        g.Height += o.Grid.Height;
        g.Columns += o.Grid.TilesX;
        ++g.Members;
    }
    // Along each pair: the columns counted so far and the u they reach, the
    // way the group's own sum runs while every member used one DU.
    struct Running {
        std::int64_t Columns = 0;
        double U = 0;
        double DU = 0;
        bool OneDU = true;
    };
    QHash<GroupKey, Running> running;
    running.reserve(n);
    for (std::int32_t i = 1; i <= n; ++i) {
        const Element& e = Elements.at(i);
        const Material m = MaterialOf(Materials, MaterialCount, e.MaterialIndex);
        const GroupKey parentKey(e.ParentIndex, e.MaterialIndex);
        const GroupKey ownKey(i, e.MaterialIndex);
        // Usually the group is the elements of one parent; an element that
        // is itself the parent of others adds those.
        const bool twoParents = e.ParentIndex != i && sums.contains(ownKey);
        GroupSums g = sums.value(parentKey);
        if (twoParents) {
            const GroupSums own = sums.value(ownKey);
            g.Width += own.Width;
            g.Height += own.Height;
            g.Members += own.Members;
            g.Columns += own.Columns;
        }
        const Placement p = Place(g.Width, g.Height, g.Members, g.Columns, e, m);
        Running& along = running[parentKey];
        double u0 = 0;
        if (twoParents)
            u0 = p.DU * double(along.Columns + running.value(ownKey).Columns);
        else if (along.OneDU && (along.Columns == 0 || along.DU == p.DU))
            u0 = along.U;
        else
            u0 = p.DU * double(along.Columns);
        ::TextureMap t = e.TextureMap;
        t.Width = p.Width;
        t.Height = p.Height;
        t.DU = p.DU;
        t.DV = p.DV;
        t.U0 = Finite(u0);
        t.V0 = 0;
        t.TextureFileName = m.TextureFileName;
        t.Color = m.Color;
        if (along.Columns != 0 && along.DU != p.DU)
            along.OneDU = false;
        along.DU = p.DU;
        along.U = e.Grid.TilesX * p.DU + along.U;
        along.Columns += e.Grid.TilesX;
        if (!(e.TextureMap == t))
            Elements[i].TextureMap = t;
    }
}
