// Texture placement of the elements. An element's piece group is every
// element whose parent is the element itself or the element's parent and
// which has the element's material: u runs on across the group's tile
// columns in index order, v down each element's own rows.
#include "model/clsMesh.h"

#include <QHash>
#include <cmath>
#include <vector>

namespace {

// A material index outside the list reads as the empty material.
Material MaterialOf(const CowList<Material>& list, std::int32_t count, std::int32_t index)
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
                std::int32_t tilesY, const Material& m)
{
    Placement p;
    p.Width = sumWidth / double(members);
    p.Height = sumHeight / double(members);
    p.DU = columns != 0 ? Finite((1.0 / double(columns)) * m.TileU) : 0;
    p.DV = tilesY != 0 ? Finite((1.0 / double(tilesY)) * m.TileV) : 0;
    return p;
}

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
        Place(sums.Width, sums.Height, sums.Members, sums.Columns, e.Grid.TilesY,
              MaterialOf(Materials, MaterialCount, e.MaterialIndex));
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

namespace {

// The (parent, material) pairs of the elements, each with its sums and its
// running u. Parents are found by index (a parent outside the elements by
// hash), the materials of one parent along a short chain.
class Groups {
public:
    struct Group {
        std::int32_t Material = 0;
        std::int32_t Next = -1;
        GroupSums Sums;
        // Along the pair: the columns counted so far and the u they reach,
        // the way the group's own sum runs while every member used one DU.
        std::int64_t Columns = 0;
        double U = 0;
        double DU = 0;
        bool OneDU = true;
    };

    explicit Groups(std::int32_t n) : m_first(std::size_t(n) + 1, -1) { m_groups.reserve(std::size_t(n)); }

    // The pair's group, made when `make`; nullptr when there is none.
    Group* Find(std::int32_t parent, std::int32_t material, bool make)
    {
        std::int32_t* first = nullptr;
        if (parent >= 0 && std::size_t(parent) < m_first.size()) {
            first = &m_first[std::size_t(parent)];
        } else {
            const auto it = m_other.find(parent);
            if (it == m_other.end() && !make)
                return nullptr;
            first = &m_other[parent];
            if (it == m_other.end())
                *first = -1;
        }
        for (std::int32_t k = *first; k >= 0; k = m_groups[std::size_t(k)].Next) {
            if (m_groups[std::size_t(k)].Material == material)
                return &m_groups[std::size_t(k)];
        }
        if (!make)
            return nullptr;
        Group g;
        g.Material = material;
        g.Next = *first;
        *first = std::int32_t(m_groups.size());
        m_groups.push_back(g);
        return &m_groups.back();
    }

private:
    std::vector<std::int32_t> m_first;
    QHash<std::int32_t, std::int32_t> m_other;
    std::vector<Group> m_groups;
};

}  // namespace

void clsMesh::ElementBuildTextureMaps()
{
    const std::int32_t n = recs::Bound(Elements, ElementCount);
    // What the placement reads of each element, gathered once.
    struct Item {
        std::int32_t Parent;
        std::int32_t Material;
        std::int32_t TilesX;
        std::int32_t TilesY;
    };
    std::vector<Item> items(std::size_t(n) + 1);
    Groups groups(n);
    for (std::int32_t j = 1; j <= n; ++j) {
        const Element& o = Elements.at(j);
        items[std::size_t(j)] = {o.ParentIndex, o.MaterialIndex, o.Grid.TilesX, o.Grid.TilesY};
        GroupSums& g = groups.Find(o.ParentIndex, o.MaterialIndex, true)->Sums;
        g.Width += o.Grid.Width;
        g.Height += o.Grid.Height;
        g.Columns += o.Grid.TilesX;
        ++g.Members;
    }
    const Material none;
    for (std::int32_t i = 1; i <= n; ++i) {
        const Item& it = items[std::size_t(i)];
        const Material& m =
            recs::Valid(Materials, MaterialCount, it.Material) ? Materials.at(it.Material) : none;
        Groups::Group& along = *groups.Find(it.Parent, it.Material, false);
        // Usually the group is the elements of one parent; an element that
        // is itself the parent of others adds those.
        const Groups::Group* own = it.Parent != i ? groups.Find(i, it.Material, false) : nullptr;
        GroupSums g = along.Sums;
        if (own) {
            g.Width += own->Sums.Width;
            g.Height += own->Sums.Height;
            g.Members += own->Sums.Members;
            g.Columns += own->Sums.Columns;
        }
        const Placement p = Place(g.Width, g.Height, g.Members, g.Columns, it.TilesY, m);
        double u0 = 0;
        if (own)
            u0 = p.DU * double(along.Columns + own->Columns);
        else if (along.OneDU && (along.Columns == 0 || along.DU == p.DU))
            u0 = along.U;
        else
            u0 = p.DU * double(along.Columns);
        if (along.Columns != 0 && along.DU != p.DU)
            along.OneDU = false;
        along.DU = p.DU;
        along.U = it.TilesX * p.DU + along.U;
        along.Columns += it.TilesX;

        const ::TextureMap& t = Elements.at(i).TextureMap;
        u0 = Finite(u0);
        // Written only where it changes, so copies keep sharing the element.
        if (t.Width != p.Width || t.Height != p.Height || t.DU != p.DU || t.DV != p.DV || t.U0 != u0 || t.V0 != 0
            || t.TextureFileName != m.TextureFileName || t.Color != m.Color) {
            ::TextureMap& w = Elements[i].TextureMap;
            w.Width = p.Width;
            w.Height = p.Height;
            w.DU = p.DU;
            w.DV = p.DV;
            w.U0 = u0;
            w.V0 = 0;
            w.TextureFileName = m.TextureFileName;
            w.Color = m.Color;
        }
    }
}
