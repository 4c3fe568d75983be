// The section writers and readers: each walks its section's description
// (XmlFields.h), for saving or for loading.
#include "XmlFields.h"
#include "XmlStream.h"
#include "XmlWalk.h"
#include "modXML.h"

#include <QDateTime>
#include <QLocale>
#include <utility>

#ifndef CORVANE_VERSION
#define CORVANE_VERSION "1.0.0"
#endif

namespace modXML {
namespace {

// Writes what describe names into the section; nothing when the tree is not
// being saved or the section comes out of order.
template <class Describe>
void WriteSection(XmlTree& tree, SectionId id, Describe describe)
{
    if (tree.Out && tree.Out->BeginSection(id)) {
        Writing w(*tree.Out);
        describe(w);
    }
}

// Reads a section from either source. A streamed file first gets BeginSection and then
// Streaming::Section, which reads the section straight from the file window. Any other tree walks
// the section's node from the index with Reading::Walk. The same describe lambda serves both paths
// and the writer, so saving and loading name the same fields in the same order.
template <class Describe>
void ReadSection(const XmlTree& tree, SectionId id, Describe describe)
{
    if (tree.In && tree.In->Stream) {
        tree.In->BeginSection(id);
        Streaming::Section(*tree.In, id, describe);
        return;
    }
    Reading::Walk(Section(tree, id), describe);
}

// Entries 1..n of the guides that are active, and n.
QList<Guide> ActiveGuides(const QList<Guide>& guides, std::int32_t count, std::int32_t& n)
{
    // Entry 0 is a placeholder so the kept guides stay numbered from 1. For example, guides 1..3
    // with guide 2 inactive give {placeholder, g1, g3} and n = 2.
    QList<Guide> active{Guide{}};
    // The loop runs only to the bound recs::Bound gives for this count and list, so a count above
    // the list's entries does not index past them.
    const std::int32_t last = recs::Bound(guides, count);
    for (std::int32_t i = 1; i <= last; ++i) {
        if (guides.at(i).Active)
            active.append(guides.at(i));
    }
    n = std::int32_t(active.size() - 1);
    return active;
}

}  // namespace

void WriteHeaderSection(XmlTree& tree)
{
    WriteSection(tree, kHeader, [](auto& v) {
        // The header is built fresh on each save, with the current date and time in the locale's
        // short format.
        const HeaderRecord header{
            QStringLiteral("Quarnel"), QStringLiteral(CORVANE_VERSION),
            QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat),
            QStringLiteral("A Corvane pattern document, made with the cut-out pattern designer.")};
        // Fields hands every member of the header record to the writer, in the order the record's
        // description gives.
        Fields(v, header);
    });
}

void WriteCanvasNode(const CanvasRecord& canvas, const QString& outputMode, XmlTree& tree)
{
    WriteSection(tree, kCanvas, [&](auto& v) { CanvasSection(v, canvas, outputMode); });
}

void ReadCanvasSection(const XmlTree& tree, CanvasRecord& canvas, QString& outputMode)
{
    // Cleared first, so a file whose canvas lacks the output mode leaves it empty rather than
    // keeping the caller's old value.
    outputMode.clear();
    ReadSection(tree, kCanvas, [&](auto& v) { CanvasSection(v, canvas, outputMode); });
}

void WriteRulerSection(XmlTree& tree, const QList<Guide>& hGuides, std::int32_t hCount,
                       const QList<Guide>& vGuides, std::int32_t vCount, float originX,
                       float originY)
{
    std::int32_t hActive = 0;
    std::int32_t vActive = 0;
    // Only active guides are written, renumbered from 1, and the counts written are the active
    // counts, not hCount and vCount.
    const QList<Guide> h = ActiveGuides(hGuides, hCount, hActive);
    const QList<Guide> v = ActiveGuides(vGuides, vCount, vActive);
    WriteSection(tree, kRuler, [&](auto& w) {
        // The describe lambda receives the visitor (Writing here), and RulerSection writes both
        // guide lists with their counts and the origin.
        RulerSection(w, h, hActive, v, vActive, originX, originY);
    });
}

void ReadRulerSection(const XmlTree& tree, QList<Guide>& hGuides, std::int32_t& hCount,
                      QList<Guide>& vGuides, std::int32_t& vCount, float& originX,
                      float& originY)
{
    // On load, the same RulerSection fills the callers' lists and counts, which are written back
    // as stored, with no filtering by Active.
    ReadSection(tree, kRuler, [&](auto& r) {
        RulerSection(r, hGuides, hCount, vGuides, vCount, originX, originY);
    });
}

void WriteSymmetrySection(XmlTree& tree, const Vertex& symmetry)
{
    // The single symmetry point goes out as a one-item point list: entry 0 is a placeholder and
    // entry 1 the point, with a count of 1.
    const VertexList points{Vertex{}, symmetry};
    const std::int32_t count = 1;
    WriteSection(tree, kSymmetry, [&](auto& v) { SymmetrySection(v, points, count); });
}

void ReadSymmetrySection(const XmlTree& tree, Vertex& symmetry)
{
    VertexList points;
    // The count starts at 1, so a section that sets no count still reads entry 1.
    std::int32_t count = 1;
    ReadSection(tree, kSymmetry, [&](auto& v) { SymmetrySection(v, points, count); });
    // recs::Get takes entry 1 of the list read back, bounded by the count the section gave.
    symmetry = recs::Get(points, count, 1);
}

void WriteUserPointsSection(XmlTree& tree, const VertexList& points, std::int32_t count)
{
    WriteSection(tree, kUserPoints, [&](auto& v) { UserPointsSection(v, points, count); });
}

void ReadUserPointsSection(const XmlTree& tree, VertexList& points, std::int32_t& count)
{
    ReadSection(tree, kUserPoints, [&](auto& v) { UserPointsSection(v, points, count); });
}

void WriteSegmentsSection(XmlTree& tree, const CowList<Segment>& segments, std::int32_t count)
{
    WriteSection(tree, kSegments, [&](auto& v) { SegmentsSection(v, segments, count); });
}

void ReadSegmentsSection(const XmlTree& tree, CowList<Segment>& segments, std::int32_t& count)
{
    ReadSection(tree, kSegments, [&](auto& v) { SegmentsSection(v, segments, count); });
}

void WriteMeshSection(XmlTree& tree, const QList<Mesh>& meshes, std::int32_t count)
{
    WriteSection(tree, kMesh, [&](auto& v) { MeshSection(v, meshes, count); });
}

void ReadMeshSection(const XmlTree& tree, QList<Mesh>& meshes, std::int32_t& count)
{
    ReadSection(tree, kMesh, [&](auto& v) { MeshSection(v, meshes, count); });
}

void WriteInfoTextSection(XmlTree& tree, const QList<InfoText>& texts, std::int32_t count)
{
    WriteSection(tree, kInfoText, [&](auto& v) { InfoTextSection(v, texts, count); });
}

void ReadInfoTextSection(const XmlTree& tree, QList<InfoText>& texts, std::int32_t& count)
{
    ReadSection(tree, kInfoText, [&](auto& v) { InfoTextSection(v, texts, count); });
}

void WriteElementsSection(XmlTree& tree, const CowList<Element>& elements, std::int32_t count,
                          const Grid2D<std::int32_t>& matrix, std::int32_t nx, std::int32_t ny)
{
    WriteSection(tree, kElements,
                 [&](auto& v) { ElementsSection(v, elements, count, matrix, nx, ny); });
}

void ReadElementsSection(const XmlTree& tree, CowList<Element>& elements, std::int32_t& count,
                         Grid2D<std::int32_t>& matrix, std::int32_t& nx, std::int32_t& ny)
{
    ReadSection(tree, kElements,
                [&](auto& v) { ElementsSection(v, elements, count, matrix, nx, ny); });
}

void WriteMaterialsSection(XmlTree& tree, const CowList<Material>& materials, std::int32_t count)
{
    WriteSection(tree, kMaterials, [&](auto& v) { MaterialsSection(v, materials, count); });
}

void ReadMaterialsSection(const XmlTree& tree, CowList<Material>& materials, std::int32_t& count)
{
    ReadSection(tree, kMaterials, [&](auto& v) { MaterialsSection(v, materials, count); });
    // After loading, a tile factor of 0 becomes 1.0. For example, a material read with TileU 0 and
    // TileV 2 ends with TileU 1.0 and TileV 2.
    const std::int32_t n = recs::Bound(materials, count);
    for (std::int32_t i = 1; i <= n; ++i) {
        Material& m = materials[i];
        if (m.TileU == 0)
            m.TileU = 1.0;
        if (m.TileV == 0)
            m.TileV = 1.0;
    }
}

}  // namespace modXML
