// The document's rows of the file properties list.
#include "clsMesh.h"
#include "platform/Numeric.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

// A whole number with the locale's digit grouping; fractions are rounded.
QString Whole(double v)
{
    // A non-finite value shows as an empty cell.
    if (!std::isfinite(v))
        return QString();
    // The clamp keeps the qint64 cast in range. 1234.5 rounds to the even 1234 and is then grouped
    // by the locale, for example as "1,234".
    return QLocale().toString(qint64(std::clamp(platform::RoundHalfEven(v), -9.0e15, 9.0e15)));
}

// Gives a pair such as "640x480".
QString Size(double width, double height) { return Whole(width) + QStringLiteral("x") + Whole(height); }

PropertyRow Heading(const QString& name) { return {name, QString(), true}; }

}  // namespace

void clsMesh::LoadProperties(QList<PropertyRow>& List) const
{
    List.append(Heading(QStringLiteral("Segment Properties")));
    List.append({QStringLiteral("SegmentCount"), Whole(SegmentCount)});
    // Each loop stops at recs::Bound of the list and its count and starts at index 1, so a count
    // larger than the list never reads past it.
    const std::int32_t segments = recs::Bound(Segments, SegmentCount);
    for (std::int32_t i = 1; i <= segments; ++i)
        List.append({QStringLiteral("S%1 Vertices").arg(i), Whole(Segments.at(i).PointCount)});
    // An empty row separates one section from the next.
    List.append(PropertyRow{});

    List.append(Heading(QStringLiteral("Mesh Properties")));
    List.append({QStringLiteral("MeshCount"), Whole(MeshCount)});
    const std::int32_t meshes = recs::Bound(Meshes, MeshCount);
    for (std::int32_t i = 1; i <= meshes; ++i) {
        const Mesh& m = Meshes.at(i);
        // Summed as a double so that many large rows cannot overflow. A mesh's vertex figure is
        // the sum of its rows' PointCount.
        double points = 0;
        const std::int32_t rows = recs::Bound(m.Segments, m.SegmentCount);
        for (std::int32_t r = 1; r <= rows; ++r)
            points += m.Segments.at(r).PointCount;
        List.append({QStringLiteral("M%1 Vertices").arg(i), Whole(points)});
    }
    List.append(PropertyRow{});

    List.append(Heading(QStringLiteral("Element Properties")));
    List.append({QStringLiteral("ElementCount"), Whole(ElementCount)});
    float x0 = 0;
    float y0 = 0;
    float width = 0;
    float height = 0;
    // The width and height filled in here are the overall flat size shown on the next row.
    ElementOutputSize(x0, y0, width, height, false);
    List.append({QStringLiteral("Flat Size [Pixel]"), Size(width, height)});
    const std::int32_t elements = recs::Bound(Elements, ElementCount);
    for (std::int32_t i = 1; i <= elements; ++i) {
        const Element& e = Elements.at(i);
        List.append(Heading(QStringLiteral("E%1").arg(i)));
        List.append({QStringLiteral("NX x NY"), Size(e.TileXCount, e.TileYCount)});
        // The product is taken in double to avoid int overflow, at four corners per tile: 10 × 20
        // tiles gives 800.
        List.append({QStringLiteral("VertexCount"), Whole(double(e.TileXCount) * e.TileYCount * 4)});
        List.append({QStringLiteral("Flat Size [Pixel]"), Size(e.Grid.Width, e.Grid.Height)});
    }
    List.append(PropertyRow{});

    List.append(Heading(QStringLiteral("Material Properties")));
    // Unlike the other counts, this one is shown without locale grouping.
    List.append({QStringLiteral("MaterialCount"), QString::number(MaterialCount)});
    const std::int32_t materials = recs::Bound(Materials, MaterialCount);
    for (std::int32_t i = 1; i <= materials; ++i)
        List.append({Materials.at(i).Name, Materials.at(i).TextureFileName});
}
