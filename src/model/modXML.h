// The XML of one document or materials file, and the section writers and
// readers of the file format.
//
// A saving or loading operation owns one XmlTree from start to end and hands
// it to every section procedure; nothing keeps a tree between operations.
// Every value is the text of an element named after its field; lists are a
// count element followed by items numbered from 1 (Point1, Tile2_3). Each
// record's elements are named once, in XmlFields.h, and saving and loading
// both walk that description.
//
// Saving streams the file as the section writers run, in file order, into
// the file being saved; the bytes are those of pugixml's raw serialisation
// of the same tree. Loading reads a file as this program writes it as a
// stream, front to back into the records (StreamXmlDocument). Any other file
// is read through the file's text and a compact index of its elements;
// pugixml parses what is not written plainly a run of section items at a
// time, so that its tree of the whole file never exists. Before it is
// indexed, such a file's lists are counted through a window of it, so that
// a file past the limit is refused without its text in memory.
//
// Numbers are written with "." and no grouping whatever the locale, and read
// accepting "." or, where no "." is present, a lone ",". A text that does not
// convert, a number that is not finite and a missing element leave the field
// as it was. A count is bounded by the highest item number present (never
// above the count; a negative count is 0), and items missing below it read
// as empty entries. The lists of one file hold at most MaxListEntries
// entries together; a file past that is refused.
#pragma once

#include "DocumentLimits.h"
#include "Guide.h"
#include "Records.h"
#include "XmlLayout.h"
#include "clsSampler.h"

#include <QString>
#include <memory>
#include <span>

namespace modXML {

// The most entries (points, tiles, matrix cells and every other list item)
// the lists read from one file may hold together: the document limit.
constexpr std::int64_t MaxListEntries = limits::MaxDocumentEntries;
// The limit the readers hold files to: MaxListEntries unless a test
// lowered it.
std::int64_t ListEntryLimit();
// Tests: lowers the limit the readers hold files to; MaxListEntries
// restores it.
void SetListEntryLimit(std::int64_t entries);

// What the readers took of files since the last reset, by which tests
// measure loads: the most bytes of files' text and indexes held at once,
// and the bytes read from files.
std::uint64_t ReaderPeakBytes();
std::uint64_t ReaderBytesRead();
void ResetReaderFigures();

class XmlTree {
public:
    XmlTree();
    ~XmlTree();
    XmlTree(const XmlTree&) = delete;
    XmlTree& operator=(const XmlTree&) = delete;

    struct Writer;  // saving: the file being written
    struct Reader;  // loading: the file's text and its elements
    std::unique_ptr<Writer> Out;
    std::unique_ptr<Reader> In;

    // Loading: true when the file was parsed piece by piece, false when
    // pugixml parsed it whole (a file the piece reader does not take as it
    // stands: another encoding, a document type, text beside the root).
    bool ReadPieceByPiece() const;
    // Loading piece by piece: the size of the largest piece, in bytes.
    std::size_t LargestPiece() const;
    // Loading: from now on, the file's text of the list items read (points,
    // tiles, rows, cells and the records holding them) is given back as the
    // reading goes on, so those lists can be read once only. The other
    // sections are kept whole.
    void ReleaseListsAsRead();
    // The bytes of the file's text given back so far.
    std::uint64_t ReleasedBytes() const;
};

// Starts writing the file at path (atomically: the old file stays whole
// unless the new one is complete): the root "File" with Header and the filled
// Canvas. The section writers then follow in file order (Ruler, Symmetry,
// UserPoints, Segments, Mesh, InfoText, Elements, Materials); a section no
// writer fills is written empty.
std::unique_ptr<XmlTree> NewXmlDocument(const QString& path, const CanvasRecord& canvas,
                                        const QString& outputMode);
// Reads a file written plainly, as this program writes it, as a stream: the
// section readers read each section front to back from the file, and
// neither the file's text nor an index of it is kept. nullptr (and no
// message) for a file that does not start so. The sections are best read in
// file order (Ruler, Symmetry, UserPoints, Segments, Mesh, InfoText,
// Elements, Materials).
std::unique_ptr<XmlTree> StreamXmlDocument(const QString& path);
// After the sections were read from a stream: true when each was as it is
// written and the rest of the file is plain and holds a section of a
// document, or when the stream found the file's lists past the limit
// (ListsWithinLimit then refuses it). Otherwise what was read is to be
// thrown away and the file read with OpenXmlDocument, which takes any
// layout. True for a tree not read as a stream.
bool StreamedWhole(const XmlTree& tree);
// Reads the file at path. A file that is missing, unreadable, not a regular
// file, not well-formed XML or without any section of a document shows a
// critical message naming the file (with line and column for bad XML) and
// gives nullptr. The lists of the sections named in `counted`, the ones to
// be read, are first counted through a small window of the file: when they
// already pass the limit, the file is refused as ListsWithinLimit refuses
// it (nullptr), before its text and index take their room.
std::unique_ptr<XmlTree> OpenXmlDocument(const QString& path,
                                         std::span<const SectionId> counted = {});
// After the sections were read: true when their lists stayed within
// MaxListEntries; otherwise shows a critical message naming the file and the
// limit, and gives false (the lists past the limit were read empty).
bool ListsWithinLimit(const XmlTree& tree);
// Ends the file and commits it. A failure (also one while writing, or in
// opening the file) shows a critical message and gives false.
bool SaveXmlDocument(XmlTree& tree);

// ---- Sections -------------------------------------------------------------
void WriteHeaderSection(XmlTree& tree);
void WriteCanvasNode(const CanvasRecord& canvas, const QString& outputMode, XmlTree& tree);
// Fields missing from the file keep their values; outputMode becomes the
// empty text when the file has none.
void ReadCanvasSection(const XmlTree& tree, CanvasRecord& canvas, QString& outputMode);

// Only active guides are written, numbered without gaps. Reading fills the Y
// (horizontal) or X (vertical) of entries 1..count of the given arrays.
void WriteRulerSection(XmlTree& tree, const QList<Guide>& hGuides, std::int32_t hCount,
                       const QList<Guide>& vGuides, std::int32_t vCount, float originX,
                       float originY);
void ReadRulerSection(const XmlTree& tree, QList<Guide>& hGuides, std::int32_t& hCount,
                      QList<Guide>& vGuides, std::int32_t& vCount, float& originX,
                      float& originY);

void WriteSymmetrySection(XmlTree& tree, const Vertex& symmetry);
// Values missing from the file read as 0.
void ReadSymmetrySection(const XmlTree& tree, Vertex& symmetry);

void WriteUserPointsSection(XmlTree& tree, const VertexList& points, std::int32_t count);
void ReadUserPointsSection(const XmlTree& tree, VertexList& points, std::int32_t& count);

void WriteSegmentsSection(XmlTree& tree, const CowList<Segment>& segments, std::int32_t count);
void ReadSegmentsSection(const XmlTree& tree, CowList<Segment>& segments, std::int32_t& count);

void WriteMeshSection(XmlTree& tree, const QList<Mesh>& meshes, std::int32_t count);
void ReadMeshSection(const XmlTree& tree, QList<Mesh>& meshes, std::int32_t& count);

void WriteInfoTextSection(XmlTree& tree, const QList<InfoText>& texts, std::int32_t count);
void ReadInfoTextSection(const XmlTree& tree, QList<InfoText>& texts, std::int32_t& count);

void WriteElementsSection(XmlTree& tree, const CowList<Element>& elements, std::int32_t count,
                          const Grid2D<std::int32_t>& matrix, std::int32_t nx, std::int32_t ny);
void ReadElementsSection(const XmlTree& tree, CowList<Element>& elements, std::int32_t& count,
                         Grid2D<std::int32_t>& matrix, std::int32_t& nx, std::int32_t& ny);

// A TileU or TileV of 0 (also a missing one) reads as 1.
void WriteMaterialsSection(XmlTree& tree, const CowList<Material>& materials, std::int32_t count);
void ReadMaterialsSection(const XmlTree& tree, CowList<Material>& materials, std::int32_t& count);

// ---- Value forms ------------------------------------------------------------
// A Double with at most 15 significant digits, a Single with at most 7.
QByteArray DoubleText(double v);
QByteArray SingleText(float v);
// Text to number; false (and v unchanged) when it does not convert.
bool ParseDouble(const char* text, double& v);
bool ParseSingle(const char* text, float& v);
bool ParseLong(const char* text, std::int32_t& v);
bool ParseBoolean(const char* text, bool& v);
// The text with every character that XML 1.0 cannot hold left out.
QString XmlSafeText(const QString& text);

}  // namespace modXML
