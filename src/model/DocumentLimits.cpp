/*
 * Counts a document's list entries the way a reader of its saved file would take them, and decides
 * whether a command may grow the document. The Counting visitor is passed to the modXML section
 * walkers, which call its Field, List, Grid and Element members as saving does; it only adds to
 * Total. clsMesh::FileEntries sums every section this way. The limits functions compare that sum
 * against the caps and show the refusal message when a check fails.
 */
#include "DocumentLimits.h"

#include "XmlFields.h"
#include "clsMesh.h"
#include "platform/Dialogs.h"

#include <algorithm>
#include <type_traits>

namespace {

// Records whose items hold lists of their own.
template <class T>
constexpr bool HoldsLists = std::is_same_v<T, Segment> || std::is_same_v<T, CrossSection> ||
                            std::is_same_v<T, Mesh> || std::is_same_v<T, Element>;

// Walks the file descriptions as saving does, adding up the list entries a
// reader of the saved file takes: each list its items, each grid its cells.
class Counting {
public:
    // 64-bit, so summing many int32 lists and grid products cannot overflow.
    std::int64_t Total = 0;

    template <class T>
    void Field(const char*, const T&)
    {
    }
    template <class L>
    void List(const char*, const char*, const L& list, std::int32_t count)
    {
        // Items are 1-based, entries 1..n, so n is the item count.
        const std::int32_t n = recs::Bound(list, count);
        Total += n;
        using T = std::remove_cvref_t<decltype(list.at(0))>;
        // Records that hold lists are walked field by field, so their inner lists add to Total as
        // well.
        if constexpr (HoldsLists<T>) {
            for (std::int32_t i = 1; i <= n; ++i)
                modXML::Fields(*this, list.at(i));
        }
    }
    template <class L, class M>
    void List(const char*, const char*, const L& list, std::int32_t count, M)
    {
        // This overload adds the items only and never walks into them.
        Total += recs::Bound(list, count);
    }
    // Corners are read whatever their count and take no entries.
    void Corners(const char*, const char*, const Quad&) {}
    template <class T>
    void Grid(const char*, const char*, const char*, const Grid2D<T>& grid, std::int32_t nx, std::int32_t ny)
    {
        // Counts are clamped to the grid's real bounds: nx 5, UpperX 3, ny 2 and UpperY 4 count
        // 3*2 = 6 cells. A negative upper bound gives 0.
        const std::int64_t mx = std::clamp(nx, 0, std::max(grid.UpperX(), 0));
        const std::int64_t my = std::clamp(ny, 0, std::max(grid.UpperY(), 0));
        Total += mx * my;
    }
    template <class Body>
    void Element(const char*, Body&& body)
    {
        body(*this);
    }
};

}  // namespace

std::int64_t clsMesh::ElementFileEntries() const
{
    Counting c;
    modXML::ElementsSection(c, Elements, ElementCount, ElementMatrix, ElementMatrixNX, ElementMatrixNY);
    return c.Total;
}

std::int64_t clsMesh::FileEntries() const
{
    Counting c;
    const std::int32_t one = 1;
    // Symmetry is counted as a one-item list: entry 0 is a default vertex and entry 1 holds
    // Symmetry.
    const VertexList symmetry{Vertex{}, Symmetry};
    modXML::SymmetrySection(c, symmetry, one);
    modXML::UserPointsSection(c, UserPoints, UserPointCount);
    modXML::SegmentsSection(c, Segments, SegmentCount);
    modXML::MeshSection(c, Meshes, MeshCount);
    modXML::InfoTextSection(c, InfoTexts, InfoTextCount);
    modXML::MaterialsSection(c, Materials, MaterialCount);
    return c.Total + ElementFileEntries();
}

namespace limits {

static_assert(MaxDocumentEntries == 10'000'000 && MaxRowPoints == 1'000'000, "the texts name the limits");

std::int64_t SegmentEntries(const Segment& segment)
{
    Counting c;
    modXML::Fields(c, segment);
    // The 1 counts the segment itself as an item of its list.
    return 1 + c.Total;
}

std::int64_t DocumentEntries(const clsMesh& document, std::int64_t guides)
{
    return document.FileEntries() + guides;
}

QString RowRefusal(const QString& command)
{
    return QStringLiteral("Unable to %1: a segment or mesh row would hold more than 1,000,000 points.")
        .arg(command);
}

QString DocumentRefusal(const QString& command)
{
    return QStringLiteral("Unable to %1: the document would hold more than 10,000,000 points or tiles, "
                          "more than a file can hold.")
        .arg(command);
}

QString FileRefusal(const QString& path)
{
    return QStringLiteral("Could not read \"%1\": its lists pass the limit of 10,000,000 points or tiles.")
        .arg(path);
}

namespace {

bool Refuse(const QString& text)
{
    platform::MsgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    return false;
}

}  // namespace

bool RowAllowed(std::int64_t points, const QString& command)
{
    // Refuse runs only when the row is over the cap. It shows the message and yields false.
    return points <= MaxRowPoints || Refuse(RowRefusal(command));
}

bool DocumentAllowed(std::int64_t before, std::int64_t after, const QString& command)
{
    // A document already past the cap may still shrink or stay the same size. For example, 12M
    // before and 11M after passes.
    return after <= MaxDocumentEntries || after <= before || Refuse(DocumentRefusal(command));
}

bool GrowthAllowed(const clsMesh& document, const Growth& growth, const QString& command, std::int64_t guides)
{
    if (!RowAllowed(growth.LongestRow, command))
        return false;
    // No added entries skips counting the whole document, which walks every list.
    if (growth.Entries <= 0)
        return true;
    const std::int64_t before = DocumentEntries(document, guides);
    return DocumentAllowed(before, before + growth.Entries, command);
}

}  // namespace limits
