// Plain document records. Lists hold entries 0..Count: entry 0 exists (when
// the list is not empty) but is never part of the list. Every list is shared
// copy-on-write, so a copied record is observably deep while copying is cheap
// until one side is changed. Point and cross-section lists, which may be
// long, are shared in pieces, so a change copies only the piece it touches;
// the document's own lists of records are CowLists, shared per entry, so a
// change to one record copies only it.
#pragma once

#include "CowList.h"
#include "PieceList.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <utility>

using Colour = std::int32_t;  // 0x00BBGGRR

struct Vertex {
    double X = 0;
    double Y = 0;
    Colour Color = 0;
    double Size = 0;
    bool Selected = false;
    bool operator==(const Vertex&) const = default;
};
using VertexList = PieceList<Vertex>;

// A 0..NX by 0..NY array stored row-major in one shared list.
template <class T>
class Grid2D {
public:
    Grid2D() = default;
    Grid2D(std::int32_t nx, std::int32_t ny) { Resize(nx, ny); }

    // Sizes the grid to 0..nx by 0..ny with default entries; negative sizes
    // leave it empty.
    void Resize(std::int32_t nx, std::int32_t ny)
    {
        if (nx < 0 || ny < 0) {
            m_nx = m_ny = -1;
            m_data.clear();
            return;
        }
        m_nx = nx;
        m_ny = ny;
        m_data = QList<T>(qsizetype(nx + 1) * qsizetype(ny + 1));
    }
    void Clear() { Resize(-1, -1); }

    // Highest index in each dimension; -1 when the grid holds no entries.
    std::int32_t UpperX() const { return m_nx; }
    std::int32_t UpperY() const { return m_ny; }
    bool Contains(std::int32_t i, std::int32_t j) const
    {
        return i >= 0 && j >= 0 && i <= m_nx && j <= m_ny;
    }
    // Out-of-range reads give a default value; out-of-range writes do nothing.
    T At(std::int32_t i, std::int32_t j) const
    {
        return Contains(i, j) ? m_data.at(Offset(i, j)) : T{};
    }
    const T& Ref(std::int32_t i, std::int32_t j) const { return m_data.at(Offset(i, j)); }
    T* Ptr(std::int32_t i, std::int32_t j)
    {
        return Contains(i, j) ? &m_data[Offset(i, j)] : nullptr;
    }
    bool Set(std::int32_t i, std::int32_t j, const T& v)
    {
        if (!Contains(i, j))
            return false;
        m_data[Offset(i, j)] = v;
        return true;
    }
    const QList<T>& Data() const { return m_data; }
    bool operator==(const Grid2D&) const = default;

private:
    qsizetype Offset(std::int32_t i, std::int32_t j) const
    {
        return qsizetype(j) * (m_nx + 1) + i;
    }
    std::int32_t m_nx = -1;
    std::int32_t m_ny = -1;
    QList<T> m_data;
};

struct CrossSection {
    Colour Color = 0;
    QString Name;
    VertexList Points;
    std::int32_t PointCount = 0;
    std::int32_t NumberOfSlices = 0;
    std::int32_t SubDivisions = 0;
    bool operator==(const CrossSection&) const = default;
};
using CrossSectionList = PieceList<CrossSection>;

struct Segment {
    Colour Color = 0;
    QString Name;
    VertexList Points;
    std::int32_t PointCount = 0;
    CrossSectionList CrossSections;
    std::int32_t CrossSectionCount = 0;
    CrossSectionList CrossSectionsTop;
    std::int32_t CrossSectionTopCount = 0;
    bool operator==(const Segment&) const = default;
};

struct Mesh {
    QString Name;
    QList<Segment> Segments;
    std::int32_t SegmentCount = 0;
    bool operator==(const Mesh&) const = default;
};

using Quad = std::array<Vertex, 5>;  // corners 1..4; entry 0 unused

struct Tile {
    Quad Points{};
    double Width = 0;
    double Height = 0;
    bool operator==(const Tile&) const = default;
};

struct JointTile {
    Quad Points{};
    bool operator==(const JointTile&) const = default;
};

struct TextureMap {
    Colour Color = 0;
    QString TextureFileName;
    double Width = 0;
    double Height = 0;
    double U0 = 0;
    double V0 = 0;
    double DU = 0;
    double DV = 0;
    bool operator==(const TextureMap&) const = default;
};

struct ElementGrid {
    double Height = 0;
    double Width = 0;
    double Color = 0;
    double MinX = 0;
    double MinY = 0;
    double MaxX = 0;
    double MaxY = 0;
    std::int32_t DrawWidth = 0;
    std::int32_t TilesX = 0;
    std::int32_t TilesY = 0;
    double TileWidth = 0;
    double TileHeight = 0;
    // No corner was gathered when the box was last computed: it keeps its
    // former values, adds nothing to an extent and is not drawn.
    bool NoBox = false;
    bool operator==(const ElementGrid&) const = default;
};

struct Element {
    QString Name;
    Grid2D<Tile> Tiles;  // 0..TileXCount by 0..TileYCount; no cells when a count is 0
    std::int32_t TileXCount = 0;
    std::int32_t TileYCount = 0;
    Colour TileDrawColor = 0;
    std::int32_t TileDrawSize = 0;
    Colour PointDrawColor = 0;
    std::int32_t PointDrawSize = 0;
    QList<JointTile> JointsLeft;
    QList<JointTile> JointsRight;
    QList<JointTile> JointsTop;
    QList<JointTile> JointsBottom;
    double JointSize = 0;
    bool JointsLeftRightCreated = false;
    bool JointsTopBottomCreated = false;
    ElementGrid Grid;
    std::int32_t ParentIndex = 0;
    std::int32_t SliceIndex = 0;
    std::int32_t MaterialIndex = 0;
    ::TextureMap TextureMap;
    ::TextureMap JointRightTextureMap;
    ::TextureMap JointLeftTextureMap;
    ::TextureMap JointTopTextureMap;
    ::TextureMap JointBottomTextureMap;
    double ZOrder = 0;
    bool operator==(const Element&) const = default;
};

struct Material {
    QString Name;
    Colour Color = 0;
    QString TextureFileName;
    double TileU = 0;
    double TileV = 0;
    bool operator==(const Material&) const = default;
};

struct InfoText {
    QString Text;  // line breaks held as "$vbcrlf$"
    QString FontName;
    double FontSize = 0;
    bool FontBold = false;
    Quad Points{};
    double Width = 0;
    double Height = 0;
    Colour Color = 0;
    bool LockSize = false;
    bool operator==(const InfoText&) const = default;
};

// 1-based list helpers: a list holds entries 0..count; these never touch
// entry 0 and never read past the real container, whatever the count says.
namespace recs {

// The number of entries 1..n that really exist: min(count, size - 1), >= 0.
template <class L>
inline std::int32_t Bound(const L& list, std::int32_t count)
{
    const qsizetype real = list.size() - 1;
    if (count <= 0 || real <= 0)
        return 0;
    return count < real ? count : std::int32_t(real);
}

template <class L>
inline bool Valid(const L& list, std::int32_t count, std::int32_t index)
{
    return index >= 1 && index <= Bound(list, count);
}

// Entry `index` of the list, or a default record when it is not part of it.
template <class L>
inline typename L::value_type Get(const L& list, std::int32_t count, std::int32_t index)
{
    return Valid(list, count, index) ? list.at(index) : typename L::value_type{};
}

// Sizes the list to hold exactly entries 0..n (nothing for n < 0).
template <class L>
inline void ResizeTo(L& list, std::int32_t n)
{
    list.resize(n < 0 ? 0 : qsizetype(n) + 1);
}

// Appends `v` as entry count + 1, making entry 0 when the list is empty.
// Entries past the count are dropped first, so the list stays 0..count.
template <class L>
inline void Append(L& list, std::int32_t& count, typename L::value_type v)
{
    const std::int32_t n = Bound(list, count);
    ResizeTo(list, n);
    list.append(std::move(v));
    count = n + 1;
}

}  // namespace recs
