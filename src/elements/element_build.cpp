// Building elements from meshes: one base element per mesh taken, its tiles
// the mesh's quads, repeated as slices shifted to the right, each entered in
// the element matrix.
#include "mesh/MeshBuild.h"
#include "model/DocumentLimits.h"
#include "model/SettingsValues.h"
#include "model/clsMesh.h"
#include "model/modMath.h"
#include "platform/Dialogs.h"
#include "shell/modProgress.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The tile counts of the element built from a mesh; a mesh without rows or
// with one-point rows has none.
struct TileCounts {
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

TileCounts CountTiles(const Mesh& m)
{
    const std::int32_t rows = recs::Bound(m.Segments, m.SegmentCount);
    if (rows < 1)
        return {};
    const Segment& first = m.Segments.at(1);
    return {std::max(recs::Bound(first.Points, first.PointCount) - 1, 0), rows - 1};
}

// The meshes taken, as entries 1..n (entry 0 empty).
QList<Mesh> TakeMeshes(const QList<Mesh>& meshes, std::int32_t count, bool selection,
                       const std::function<bool(std::int32_t)>& selected)
{
    QList<Mesh> taken{Mesh{}};
    const std::int32_t n = recs::Bound(meshes, count);
    for (std::int32_t i = 1; i <= n; ++i) {
        if (!selection || selected(i))
            taken.append(meshes.at(i));
    }
    return taken;
}

// The base element of a mesh: tile (p, r) lies between rows r, r + 1 and
// points p, p + 1; only X and Y are taken. A point a short row lacks
// leaves its corner at (0, 0); a tile past row 1's length is not stored.
// An element without tiles holds no cells, as a file read leaves it.
Element BaseElement(const Mesh& m)
{
    Element e;
    e.TileDrawColor = modSettings::ColorElement;
    e.TileDrawSize = 1;
    e.PointDrawColor = modSettings::ColorElementPoint;
    e.PointDrawSize = 3;
    const TileCounts n = CountTiles(m);
    e.TileXCount = n.X;
    e.TileYCount = n.Y;
    e.MaterialIndex = 0;
    if (n.X > 0 && n.Y > 0)
        e.Tiles.Resize(n.X, n.Y);
    const auto point = [&m](std::int32_t r, std::int32_t p, Vertex& corner) {
        const Segment& row = m.Segments.at(r);
        if (p >= 1 && p <= recs::Bound(row.Points, row.PointCount)) {
            const Vertex& v = row.Points.at(p);
            corner.X = v.X;
            corner.Y = v.Y;
        }
    };
    for (std::int32_t r = 1; r <= n.Y; ++r) {
        const Segment& row = m.Segments.at(r);
        const std::int32_t last = std::min(recs::Bound(row.Points, row.PointCount) - 1, n.X);
        for (std::int32_t p = 1; p <= last; ++p) {
            Quad& q = e.Tiles.Ptr(p, r)->Points;
            point(r, p, q[1]);
            point(r, p + 1, q[2]);
            point(r + 1, p + 1, q[3]);
            point(r + 1, p, q[4]);
        }
    }
    return e;
}

// Slice s of base element `base`: its tiles moved right by Shift.
Element SliceElement(const Element& base, std::int32_t Parent, std::int32_t Slice, double Shift)
{
    Element e;
    e.PointDrawColor = base.PointDrawColor;
    e.PointDrawSize = base.PointDrawSize;
    e.TileDrawColor = base.TileDrawColor;
    e.TileDrawSize = base.TileDrawSize;
    e.TileXCount = base.TileXCount;
    e.TileYCount = base.TileYCount;
    e.ParentIndex = Parent;
    e.SliceIndex = Slice;
    e.MaterialIndex = 0;
    // The base's tiles hold nothing but their corners' X and Y.
    e.Tiles = base.Tiles;
    const std::int32_t nx = std::min(e.TileXCount, e.Tiles.UpperX());
    const std::int32_t ny = std::min(e.TileYCount, e.Tiles.UpperY());
    for (std::int32_t y = 1; y <= ny; ++y) {
        for (std::int32_t x = 1; x <= nx; ++x) {
            Quad& q = e.Tiles.Ptr(x, y)->Points;
            for (std::size_t k = 1; k <= 4; ++k)
                q[k].X = q[k].X + Shift;
        }
    }
    return e;
}

}  // namespace

bool clsMesh::ElementBuildWithinLimit(std::int32_t ElementSliceCount, bool Selection, bool UseMeshes,
                                      std::int64_t Guides) const
{
    const std::int64_t slices = std::max(ElementSliceCount, 0);
    const std::int64_t copies = UseMeshes ? 1 : std::max<std::int64_t>(slices, 1);
    std::int64_t n = 0;
    std::int64_t tiles = 0;
    const std::int32_t meshes = recs::Bound(Meshes, MeshCount);
    for (std::int32_t i = 1; i <= meshes; ++i) {
        if (Selection && !MeshSelected(i))
            continue;
        const TileCounts c = CountTiles(Meshes.at(i));
        ++n;
        tiles = meshbuild::Plus(tiles, meshbuild::Times(std::int64_t(c.X), c.Y));
    }
    // The new elements with their tiles, and the matrix's cells, in place
    // of the elements and the matrix there are.
    const std::int64_t built = meshbuild::Plus(meshbuild::Plus(meshbuild::Times(tiles, copies), meshbuild::Times(n, copies)),
                                               meshbuild::Times(n, slices));
    const std::int64_t before = limits::DocumentEntries(*this, Guides);
    return limits::DocumentAllowed(before, meshbuild::Plus(before - ElementFileEntries(), built),
                                   QStringLiteral("create Elements"));
}

bool clsMesh::CreateElements(IPatternWindow* Target, std::int32_t ElementSliceCount, double ElementSliceSpacing,
                             bool Selection, bool OrderY, bool UseMeshes)
{
    // A negative count is taken as 0.
    const std::int32_t slices = std::max(ElementSliceCount, 0);
    if (!ElementBuildWithinLimit(slices, Selection, UseMeshes))
        return false;

    QList<Mesh> work = TakeMeshes(Meshes, MeshCount, Selection, [this](std::int32_t i) { return MeshSelected(i); });
    const std::int32_t n = std::int32_t(work.size() - 1);
    if (OrderY)
        modMath::SortMeshesByMeanY(work, n);

    if (UseMeshes) {
        ElementMatrixNX = n;
        ElementMatrixNY = slices;
    } else {
        ElementMatrixNX = slices;
        ElementMatrixNY = n;
    }
    ElementMatrix = Grid2D<std::int32_t>(ElementMatrixNX, ElementMatrixNY);

    Elements = CowList<Element>();
    ElementCount = 0;
    Elements.reserve(qsizetype(n) * std::max(UseMeshes ? 1 : slices, 1) + 1);
    Elements.append(Element{});

    modProgress::StartProgress(QStringLiteral("Building Elements"), 1, UseMeshes ? n : slices, false);
    for (std::int32_t i = 1; i <= n; ++i) {
        Element e = BaseElement(work.at(i));
        const std::int32_t index = ElementCount + 1;
        e.ParentIndex = UseMeshes ? 1 : index;
        e.SliceIndex = UseMeshes ? i : 1;
        Elements.append(std::move(e));
        ElementCount = index;
        if (UseMeshes)
            ElementMatrix.Set(i, 1, index);
        else
            ElementMatrix.Set(1, i, index);
        ElementGridInitialize(index);
    }

    if (!UseMeshes) {
        float x0 = 0;
        float y0 = 0;
        float width = 0;
        float height = 0;
        ElementOutputSize(x0, y0, width, height, false);
        const double step = double(width) + ElementSliceSpacing;
        const std::int32_t bases = ElementCount;
        modProgress::StartProgress(QStringLiteral("Building Slices"), 1, bases, false);
        for (std::int32_t e = 1; e <= bases; ++e) {
            modProgress::UpdateProgress(e, QStringLiteral("Building Slices"));
            for (std::int32_t s = 2; s <= slices; ++s) {
                const std::int32_t index = ElementCount + 1;
                const double shift = std::isfinite(step) ? double(s - 1) * step : 0;
                Elements.append(SliceElement(Elements.at(e), e, s, std::isfinite(shift) ? shift : 0));
                ElementCount = index;
                ElementGridInitialize(index);
                ElementMatrix.Set(s, e, index);
            }
        }
    }

    // A program that is ending opens no new window.
    if (!modProgress::QuitRequested())
        RefreshElements(Target, true, Selection);
    modProgress::EndProgress();
    return true;
}
