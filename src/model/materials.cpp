// The document's materials and the elements that use them.
#include "clsMesh.h"
#include "ListRemoval.h"

#include <cmath>

namespace {

QString MaterialName(const QString& name, std::int32_t number)
{
    // An empty name becomes "Material " followed by the position, for example "Material 3".
    return name.isEmpty() ? QStringLiteral("Material ") + QString::number(number) : name;
}

// A tiling factor that is not a finite number keeps the old one.
double FiniteOr(double value, double old) { return std::isfinite(value) ? value : old; }

}  // namespace

void clsMesh::NewMaterial(const QString& Name, Colour Color, const QString& TextureFileName,
                          double TileU, double TileV)
{
    recs::Append(Materials, MaterialCount, Material{});
    // The material just appended is the last entry, so it is the one filled in.
    Material& m = Materials.last();
    m.Name = MaterialName(Name, MaterialCount);
    m.Color = Color;
    m.TextureFileName = TextureFileName;
    // A new material has no old factor to fall back on, so a non-finite factor becomes 0.
    m.TileU = FiniteOr(TileU, 0);
    m.TileV = FiniteOr(TileV, 0);
}

void clsMesh::SetMaterial(std::int32_t Index, const QString& Name, Colour Color,
                          const QString& TextureFileName, double TileU, double TileV)
{
    if (!recs::Valid(Materials, MaterialCount, Index))
        return;
    Material& m = Materials[Index];
    // Clearing the name renames the material after its current index.
    m.Name = MaterialName(Name, Index);
    m.Color = Color;
    m.TextureFileName = TextureFileName;
    m.TileU = FiniteOr(TileU, m.TileU);
    m.TileV = FiniteOr(TileV, m.TileV);
}

Material clsMesh::GetMaterial(std::int32_t Index) const
{
    return recs::Get(Materials, MaterialCount, Index);
}

void clsMesh::RemoveMaterial(std::int32_t Index)
{
    // n is read before the removal, so the renumbering below still recognises indexes up to the
    // old count.
    const std::int32_t n = recs::Bound(Materials, MaterialCount);
    if (!recs::Valid(Materials, MaterialCount, Index))
        return;
    recs::RemoveAt(Materials, MaterialCount, Index);
    // Users of the removed material get none; users of later ones follow
    // their material down one place.
    const std::int32_t elements = recs::Bound(Elements, ElementCount);
    for (std::int32_t i = 1; i <= elements; ++i) {
        const std::int32_t used = Elements.at(i).MaterialIndex;
        // Removing material 2 of 5 sends elements using 2 to 0, 4 to 3 and 5 to 4. Elements using
        // 1, or an index above 5, are left alone.
        if (used == Index)
            Elements[i].MaterialIndex = 0;
        else if (used > Index && used <= n)
            Elements[i].MaterialIndex = used - 1;
    }
}

void clsMesh::DeleteMaterials()
{
    // With no materials left, every element loses its material.
    Materials.clear();
    MaterialCount = 0;
    const std::int32_t n = recs::Bound(Elements, ElementCount);
    for (std::int32_t i = 1; i <= n; ++i)
        Elements[i].MaterialIndex = 0;
}

void clsMesh::SetMaterialToElements(std::int32_t Index)
{
    if (!recs::Valid(Materials, MaterialCount, Index))
        return;
    const std::int32_t n = recs::Bound(Elements, ElementCount);
    for (std::int32_t i = 1; i <= n; ++i) {
        // Only selected elements change; an invalid Index, rejected above, changes none.
        if (ElementSelected(i))
            Elements[i].MaterialIndex = Index;
    }
}
