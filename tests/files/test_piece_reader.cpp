// Reading a file piece by piece: every layout pugixml takes reads to the same
// document as pugixml's parse of the whole file; files the piece reader does
// not take are parsed whole; malformed files are reported at the line and
// column where the whole file goes wrong. And the streamed writer writes
// what pugixml writes for the same tree.
#include "SampleDocument.h"
#include "ScriptedDialogs.h"
#include "TestWindow.h"
#include "model/modXML.h"

#include <cstring>
#include <functional>
#include <limits>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <sstream>

using namespace testsupport;

namespace {

// The parse options for every pugixml parse in this file. embed_pcdata stores element text in the
// element, and ws_pcdata_single keeps text that is only white space when it is the sole child, so
// pugixml's trees match the application's reads.
constexpr unsigned kFlags =
    pugi::parse_default | pugi::parse_embed_pcdata | pugi::parse_ws_pcdata_single;

// A document with awkward texts, many small items (several runs of pieces)
// and an item larger than a run.
void FillLarge(TestWindow& w)
{
    // The full sample document is the base; the lines below add to it.
    w.Mesh = *MakeFullDocument()->Clone();
    const Segment first = w.Mesh.GetSegment(1);
    // The name mixes a non-ASCII letter, leading and trailing spaces and every character that XML
    // escapes.
    w.Mesh.EditSegment(1, QStringLiteral(" Zürich <&> \"q\" 'x' "), first.Color);
    VertexList points{Vertex{}};
    // Point i has X = i*0.5 and Y = -i/3; for example i = 3 gives 1.5 and -1. The last field is
    // true only for every seventh point.
    for (int i = 1; i <= 2000; ++i)
        points.append(Vertex{i * 0.5, -i / 3.0, 255, 5, i % 7 == 0});
    w.Mesh.UserPointCount = 2000;
    w.Mesh.CopyUserPoints(points);
    Segment big;
    big.Name = QStringLiteral("Big");
    big.Points = points;
    big.PointCount = 2000;
    // The added segment repeats all 2000 points in one item, which is the item larger than a run.
    w.Mesh.AddSegment(big);
    w.Ruler.AddHGuide(12.5f);
}

struct Loaded {
    bool PieceByPiece = false;
    QByteArray Saved;  // the document loaded, saved again (without its date)
};

// Each call reuses in.xml and out.xml. OpenXmlDocument reports whether the content would be read
// piece by piece, and a fresh window then loads it and saves it again, so every result is a full
// load-and-save round trip.
Loaded LoadAndSave(const QTemporaryDir& dir, const QByteArray& content)
{
    const QString in = dir.filePath(QStringLiteral("in.xml"));
    const QString out = dir.filePath(QStringLiteral("out.xml"));
    WriteAll(in, content);
    Loaded r;
    const auto tree = modXML::OpenXmlDocument(in);
    EXPECT_TRUE(tree);
    // A null tree counts as not read piece by piece, after the failed expectation above.
    r.PieceByPiece = tree && tree->ReadPieceByPiece();
    TestWindow w;
    EXPECT_TRUE(w.Load(in));
    EXPECT_TRUE(w.Save(out));
    r.Saved = WithoutDate(ReadAll(out));
    return r;
}

// The file with the first `before` replaced.
QByteArray Replace(QByteArray s, const char* before, const QByteArray& after)
{
    const qsizetype at = s.indexOf(before);
    EXPECT_GE(at, 0) << before;
    // When before is missing, the failure is recorded and the text is returned unchanged, so the
    // variant reads like the original.
    return at < 0 ? s : s.replace(at, qsizetype(std::strlen(before)), after);
}

// The first element of that name, whole.
QByteArray FirstElement(const QByteArray& s, const char* name)
{
    // Only a bare tag without attributes matches. For name "X", this finds "<X>" and then the
    // first "</X>" after it, so a nested element of the same name would end the match early.
    const QByteArray open = QByteArray("<") + name + ">";
    const QByteArray close = QByteArray("</") + name + ">";
    const qsizetype at = s.indexOf(open);
    const qsizetype end = s.indexOf(close, at);
    EXPECT_TRUE(at >= 0 && end > at) << name;
    // When either tag is missing, the result is empty and the callers' replacements do nothing.
    return at < 0 || end < at ? QByteArray() : s.mid(at, end + close.size() - at);
}

// The file with the first element named a and the element b right after it
// in each other's place.
QByteArray SwapFirst(QByteArray s, const char* a, const char* b)
{
    // The second element is searched for only in the text after the first. The expectation then
    // requires it to start right there, so the replacement of both lengths swaps exactly those two
    // adjacent elements.
    const QByteArray first = FirstElement(s, a);
    const qsizetype at = s.indexOf(first);
    const QByteArray second = FirstElement(s.mid(at + first.size()), b);
    EXPECT_TRUE(s.mid(at + first.size()).startsWith(second)) << a << " " << b;
    return s.replace(at, first.size() + second.size(), second + first);
}

// Reindents the file two spaces per level and then turns each newline into lineEnd, which gives
// both the LF and the CR LF variants of one tree.
QByteArray Pretty(const QByteArray& file, const char* lineEnd)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_buffer(file.constData(), std::size_t(file.size()), kFlags));
    std::ostringstream s;
    doc.save(s, "  ", pugi::format_indent);
    return QByteArray::fromStdString(s.str()).replace("\n", lineEnd);
}

// Both the line and the column count from 1, and a newline starts column 1 again. Bytes of the
// form 10xxxxxx are UTF-8 continuation bytes and do not advance the column, so "é" (two bytes)
// counts as one column. An offset past the end stops at the end of the data.
std::pair<int, int> LineAndColumn(const QByteArray& data, std::ptrdiff_t offset)
{
    int line = 1;
    int column = 1;
    for (qsizetype k = 0; k < qsizetype(offset) && k < data.size(); ++k) {
        if (data.at(k) == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(data.at(k)) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

}  // namespace

TEST(PieceReader, WriterWritesWhatPugixmlWritesForTheSameTree)
{
    QTemporaryDir dir;
    TestWindow w;
    FillLarge(w);
    Segment s = w.Mesh.GetSegment(2);
    // The name holds a tab, a newline, a carriage return, the CDATA end sequence and markup
    // characters, which the writer has to escape as pugixml does.
    w.Mesh.EditSegment(2, QStringLiteral("tab\tline\ncr\r]]> & > <"), s.Color);
    auto texts = w.Mesh.InfoTextList();
    texts[1].FontName = QStringLiteral("  ");  // white space only
    texts[1].Text.clear();                     // no text: <Text/>
    w.Mesh.CopyInfoTexts(texts);
    ASSERT_TRUE(w.Save(dir.filePath("doc.xml")));
    ASSERT_TRUE(w.Mesh.SaveMaterials(w, dir.filePath("materials.xml")));  // empty sections
    for (const char* name : {"doc.xml", "materials.xml"}) {
        SCOPED_TRACE(name);
        const QByteArray file = ReadAll(dir.filePath(QString::fromLatin1(name)));
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_buffer(file.constData(), std::size_t(file.size()),
                                    (kFlags & ~pugi::parse_eol)));
        std::ostringstream again;
        // A raw save with no indent adds no white space, so the equality also shows that the
        // writer adds none of its own.
        doc.save(again, "", pugi::format_raw);
        EXPECT_EQ(file.toStdString(), again.str());
    }
}

TEST(PieceReader, LayoutsReadPieceByPieceToWhatTheWholeFileGives)
{
    QTemporaryDir dir;
    TestWindow source;
    FillLarge(source);
    ASSERT_TRUE(source.Save(dir.filePath("base.xml")));
    const QByteArray base = ReadAll(dir.filePath("base.xml"));
    // The body starts at the root, without the declaration, so variants can put their own prolog
    // in front.
    const QByteArray body = base.mid(base.indexOf("<File>"));
    const Loaded reference = LoadAndSave(dir, base);
    // The unaltered file must itself be read piece by piece and save back to itself apart from the
    // date; it is the reference every variant with same set is compared against.
    ASSERT_TRUE(reference.PieceByPiece);
    EXPECT_EQ(reference.Saved, WithoutDate(base));

    struct Variant {
        const char* name;
        QByteArray content;
        bool same;  // reads to the base document
    };
    // Variants with same false change what is read (a field dropped, text inside an item, an item
    // renamed or emptied). They must still match pugixml's whole parse, but not the reference.
    const Variant variants[] = {
        {"pretty-printed", Pretty(base, "\n"), true},
        {"pretty-printed, CR LF", Pretty(base, "\r\n"), true},
        {"another root name, white space in end tags",
         Replace(Replace(body, "<File>", "<Document>"), "</File>", "</Document \n>")
             .replace("</Segments>", "</Segments\t>"),
         true},
        {"byte-order mark, UTF-8 declaration, comments and instructions around the root",
         "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\n<!-- a <File> "
         "-->\n<?app <File/> ?>\n"
             + body + "\n<!-- </File> -->\n<?end?>\n",
         true},
        {"comments, instructions, CDATA and text between sections and items",
         Replace(Replace(Replace(body, "<File>",
                                 "<File>text <!-- <Segments> --><?pi </File>?>"
                                 "<![CDATA[</File><Segments>]]>"),
                         "<Segments>",
                         "<Segments> loose &amp; text<!-- </Segments> -->"
                         "<![CDATA[</Segments>]]><?pi </Segments>?>"),
                 "</Segment1><Segment2>",
                 "</Segment1>\n<!-- <Segment2> --><?pi <Segment3/> ?><Segment2>"),
         true},
        {"comments, instructions and CDATA inside items",
         Replace(Replace(body, "<Segment1>",
                         "<Segment1><!-- </Segment1> --><?pi </Segment1>?>"
                         "<![CDATA[</Segment1>]]>"),
                 "<Point7><X>", "<Point7><X><!-- > --><![CDATA[3]]><?x?>"),
         false},
        {"attributes holding '>', '/', quotes and tags",
         Replace(Replace(Replace(Replace(body, "<File>", "<File a=\"/>\" b='>'>"), "<Segments>",
                                 "<Segments note='a > b / \"c\"' x=\"</Segments>\" >"),
                         "<Segment1>", "<Segment1 x=\"</Segment1> />\" y='/'>"),
                 "<UserPoints>", "<UserPoints\tz='&gt;'\n>"),
         true},
        {"comments and instructions inside an item larger than a run",
         Replace(body, "<Name>Big</Name>", "<!-- </Segments> --><?pi <x>?>\n<Name>Big</Name>"),
         true},
        {"text and CDATA inside an item larger than a run",
         Replace(body, "<Name>Big</Name>", "loose <![CDATA[</Segments>]]><Name>Big</Name>"),
         true},
        {"empty and self-closing items",
         Replace(Replace(body, "<Segment2><Name>Second</Name>", "<Segment2/><Ignored><Name>Second</Name>"),
                 "</Segment2>", "</Ignored>"),
         false},
        {"sections empty and self-closing",
         Replace(Replace(body, "<Ruler>", "<Ruler/><Unknown></Unknown><Ignored>"), "</Ruler>",
                 "</Ignored>"),
         false},
        {"an empty header alone", "<File><Header/></File>", false},
        {"sections out of order, and a second section of a name",
         Replace(Replace(body, FirstElement(body, "Materials").constData(), ""), "<Segments>",
                 FirstElement(body, "Materials") + "<Segments>")
             .replace("</File>", "<Segments><SegmentCount>0</SegmentCount></Segments></File>"),
         true},
        {"a count above its items, items and fields out of order",
         Replace(body, FirstElement(body, "UserPoints").constData(),
                 SwapFirst(SwapFirst(Replace(FirstElement(body, "UserPoints"),
                                             "<PointCount>2000</PointCount>",
                                             "<PointCount>2001</PointCount>"),
                                     "Point1", "Point2"),
                           "X", "Y")),
         true},
        {"a field missing from a point", Replace(body, "<Size>5</Size>", ""), false},
        {"a field missing from the canvas",
         Replace(Replace(body, FirstElement(body, "Top").constData(), ""),
                 FirstElement(body, "Width").constData(), "<Width>777</Width>"),
         false},
        {"white space in the tags of items",
         Replace(Replace(Replace(body, "<Point2><X>", "<Point2 >\n <X\n>"), "</Point2>",
                         "\n</Point2\t>"),
                 "<Name>Second</Name>", "<Name\t>Second</Name >"),
         true},
        {"unknown, empty and deeply nested elements in items",
         Replace(body, "<Point3>",
                 "<Point3><Empty/><Deep>" + QByteArray("<a>").repeated(40) + "x"
                     + QByteArray("</a>").repeated(40) + "</Deep>"),
         true},
        {"white-space texts, references, carriage returns and loose text in items",
         Replace(Replace(Replace(Replace(Replace(body, "<Name>Second</Name>", "<Name> \t </Name>"),
                                         "<Name>Mesh</Name>", "<Name> \r\n</Name>"),
                                 "<Point4><X>", "<Point4>loose<X>&#50;&amp;\r\n"),
                         "</X><Y>", "</X><Y>\r"),
                 "<Name>Big</Name>", "<Name>B<i/></Name>"),
         false},
    };
    // Each variant is loaded twice: as written, through the piece reader, and with trailing text,
    // through the whole parse.
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        const Loaded pieces = LoadAndSave(dir, v.content);
        EXPECT_TRUE(pieces.PieceByPiece);
        // Text after the root is not for the piece reader: pugixml reads the
        // whole file.
        const Loaded whole = LoadAndSave(dir, v.content + "\ntrailing text");
        EXPECT_FALSE(whole.PieceByPiece);
        // Saved output is compared rather than trees, so any difference in what either path reads
        // shows up in the file it saves.
        EXPECT_EQ(pieces.Saved, whole.Saved);
        if (v.same)
            EXPECT_EQ(pieces.Saved, reference.Saved);
        else
            EXPECT_NE(pieces.Saved, reference.Saved);
    }
}

TEST(PieceReader, NoPieceIsMuchLargerThanARunHoweverLargeAnItem)
{
    QTemporaryDir dir;
    TestWindow source;
    FillLarge(source);
    const QString path = dir.filePath(QStringLiteral("big.xml"));
    ASSERT_TRUE(source.Save(path));
    // The file has to exceed 4 × 65536 bytes so that it is read in several pieces.
    ASSERT_GT(ReadAll(path).size(), 4 * 65536);
    const auto tree = modXML::OpenXmlDocument(path);
    ASSERT_TRUE(tree);
    EXPECT_TRUE(tree->ReadPieceByPiece());
    EXPECT_GT(tree->LargestPiece(), 0u);
    // Even with the 2000-point item, no piece may exceed 2 × 65536 bytes.
    EXPECT_LE(tree->LargestPiece(), 2u * 65536u);
}

// Points with values of every field, from a seed.
VertexList ManyPoints(int n, int seed)
{
    // Index 0 is a placeholder. Every field depends on i and seed; for i = 1 and seed = 1 the
    // point is X 1.25, Y 1 - 1/7, colour 32, 1.0 and false, since (1 + 1) % 5 is not 0.
    VertexList points{Vertex{}};
    for (int i = 1; i <= n; ++i)
        points.append(Vertex{i * 0.25 + seed, seed - i / 7.0, (i * 31 + seed) & 0xFFFFFF, double(i % 9), (i + seed) % 5 == 0});
    return points;
}

// Lists of each kind, each over a megabyte of the file.
void FillListsOverAMegabyte(TestWindow& w)
{
    w.Mesh = *MakeFullDocument()->Clone();
    // 12000 user points are set with a matching count; the segment, the mesh rows and the tiles
    // below give the other lists a similar size.
    w.Mesh.CopyUserPoints(ManyPoints(12000, 1));
    w.Mesh.UserPointCount = 12000;
    Segment s;
    s.Name = QStringLiteral("Long");
    s.Points = ManyPoints(12000, 2);
    s.PointCount = 12000;
    w.Mesh.AddSegment(s);
    Mesh m;
    m.Name = QStringLiteral("Rows");
    // The mesh's row list is 1-based too: an empty placeholder, then 120 rows of 100 points with a
    // different seed per row.
    m.Segments.append(Segment{});
    for (int r = 1; r <= 120; ++r) {
        Segment row;
        row.Points = ManyPoints(100, r);
        row.PointCount = 100;
        m.Segments.append(row);
    }
    m.SegmentCount = 120;
    w.Mesh.AddMesh(m);
    CowList<Element> elements = w.Mesh.ElementList();
    Element e;
    e.Name = QStringLiteral("Tiled");
    e.TileXCount = 50;
    e.TileYCount = 50;
    // The tile grid is sized before it is filled. Tiles are set at 1-based x and y, and their four
    // corners take seed x*100 + y, so no two tiles share corners.
    e.Tiles.Resize(50, 50);
    for (int x = 1; x <= 50; ++x) {
        for (int y = 1; y <= 50; ++y) {
            Tile t;
            t.Width = x;
            t.Height = y;
            const VertexList corners = ManyPoints(4, x * 100 + y);
            for (std::size_t c = 1; c <= 4; ++c)
                t.Points[c] = corners.at(qsizetype(c));
            e.Tiles.Set(x, y, t);
        }
    }
    elements.append(e);
    w.Mesh.CopyElements(elements);
    // The count leaves out the placeholder at index 0.
    w.Mesh.ElementCount = std::int32_t(elements.size() - 1);
}

// A file of FillListsOverAMegabyte's document in dir; empty when it could
// not be saved.
QString SavedListsOverAMegabyte(const QTemporaryDir& dir)
{
    TestWindow source;
    FillListsOverAMegabyte(source);
    const QString path = dir.filePath(QStringLiteral("lists.xml"));
    // Callers assert that the path is not empty before they use it.
    return source.Save(path) ? path : QString();
}

// The lists of a file read into m, the sections in the order given.
void ReadLists(const modXML::XmlTree& t, clsMesh& m, const std::vector<int>& order)
{
    // Sections are numbered 0 user points, 1 segments, 2 mesh and 3 elements, and any other number
    // means materials. Each read fills a local list and sets the count in m, and the lists go into
    // m only after all reads. The element matrix and its sizes are read but then dropped.
    VertexList user;
    CowList<Segment> segments;
    QList<Mesh> meshes;
    CowList<Element> elements;
    CowList<Material> materials;
    Grid2D<std::int32_t> matrix;
    std::int32_t nx = 0;
    std::int32_t ny = 0;
    for (const int section : order) {
        switch (section) {
        case 0:
            modXML::ReadUserPointsSection(t, user, m.UserPointCount);
            break;
        case 1:
            modXML::ReadSegmentsSection(t, segments, m.SegmentCount);
            break;
        case 2:
            modXML::ReadMeshSection(t, meshes, m.MeshCount);
            break;
        case 3:
            modXML::ReadElementsSection(t, elements, m.ElementCount, matrix, nx, ny);
            break;
        default:
            modXML::ReadMaterialsSection(t, materials, m.MaterialCount);
        }
    }
    m.CopyUserPoints(user);
    m.CopySegments(segments);
    m.CopyMeshes(meshes);
    m.CopyElements(elements);
    m.CopyMaterials(materials);
}

TEST(PieceReader, ListsReadOnceGiveTheirTextBackAndReadTheSame)
{
    QTemporaryDir dir;
    const QString path = SavedListsOverAMegabyte(dir);
    ASSERT_FALSE(path.isEmpty());

    // Every list read while its text goes reads as when it stays.
    const auto kept = modXML::OpenXmlDocument(path);
    // Two trees of the same file; only the second releases each list's text once it has been read.
    const auto released = modXML::OpenXmlDocument(path);
    ASSERT_TRUE(kept && released);
    released->ReleaseListsAsRead();
    clsMesh a;
    clsMesh b;
    // Both trees read the same four sections in the same order, so any difference comes from
    // releasing.
    ReadLists(*kept, a, {0, 1, 2, 3});
    ReadLists(*released, b, {0, 1, 2, 3});
    EXPECT_EQ(kept->ReleasedBytes(), 0u);
    // More than 2 MiB (2 << 20 = 2,097,152 bytes) has to have been released.
    EXPECT_GT(released->ReleasedBytes(), 2u << 20);
    EXPECT_TRUE(a.SameData(b));
    EXPECT_EQ(b.UserPointCount, 12000);
    // The last point's colour is (12000*31 + 1) & 0xFFFFFF = 372001, which is below the mask and
    // so unchanged.
    EXPECT_EQ(b.UserPointList().at(12000).Color, (12000 * 31 + 1) & 0xFFFFFF);

    // A load gives the document saved.
    TestWindow loaded;
    ASSERT_TRUE(loaded.Load(path));
    const QString again = dir.filePath(QStringLiteral("again.xml"));
    ASSERT_TRUE(loaded.Save(again));
    EXPECT_EQ(WithoutDate(ReadAll(again)), WithoutDate(ReadAll(path)));
}

TEST(StreamReader, AFileAsItIsWrittenReadsAsAStreamToWhatItsIndexGivesInAnyOrder)
{
    QTemporaryDir dir;
    const QString path = SavedListsOverAMegabyte(dir);
    ASSERT_FALSE(path.isEmpty());
    // The indexed tree gives the expected lists, materials included, read in file order.
    const auto indexed = modXML::OpenXmlDocument(path);
    ASSERT_TRUE(indexed);
    clsMesh expected;
    ReadLists(*indexed, expected, {0, 1, 2, 3, 4});
    EXPECT_EQ(expected.UserPointCount, 12000);

    // In file order, then with sections read after later ones and again.
    for (const std::vector<int>& order :
         {std::vector<int>{0, 1, 2, 3, 4}, std::vector<int>{3, 0, 4, 1, 2, 0, 3}}) {
        const auto streamed = modXML::StreamXmlDocument(path);
        ASSERT_TRUE(streamed);
        clsMesh m;
        ReadLists(*streamed, m, order);
        // True when the stream served every read without falling back to the index.
        EXPECT_TRUE(modXML::StreamedWhole(*streamed));
        EXPECT_TRUE(m.SameData(expected));
    }

    // A text longer than the window the file is read through.
    {
        TestWindow w;
        w.Mesh = *MakeFullDocument()->Clone();
        // 300000 letters and then a space, a non-ASCII letter and two characters that are escaped
        // in the file.
        const QString name = QString(300000, QLatin1Char('n')) + QStringLiteral(" <é>");
        w.Mesh.EditSegment(1, name, w.Mesh.GetSegment(1).Color);
        const QString longText = dir.filePath(QStringLiteral("long.xml"));
        ASSERT_TRUE(w.Save(longText));
        const auto streamed = modXML::StreamXmlDocument(longText);
        ASSERT_TRUE(streamed);
        CowList<Segment> segments;
        std::int32_t count = 0;
        modXML::ReadSegmentsSection(*streamed, segments, count);
        EXPECT_TRUE(modXML::StreamedWhole(*streamed));
        ASSERT_GE(count, 1);
        EXPECT_EQ(segments.at(1).Name, name);
    }

    // A text of references longer than the window, which cuts some of them,
    // passed over on the way to a later section and then read.
    {
        TestWindow w;
        w.Mesh = *MakeFullDocument()->Clone();
        // Each "<&>" is written as references, so 100000 repeats give a long text; order {2, 1}
        // reads the mesh first, which passes over the segments.
        const QString name = QStringLiteral("<&>").repeated(100000);
        w.Mesh.EditSegment(1, name, w.Mesh.GetSegment(1).Color);
        const QString references = dir.filePath(QStringLiteral("references.xml"));
        ASSERT_TRUE(w.Save(references));
        const auto streamed = modXML::StreamXmlDocument(references);
        ASSERT_TRUE(streamed);
        clsMesh m;
        ReadLists(*streamed, m, {2, 1});
        EXPECT_TRUE(modXML::StreamedWhole(*streamed));
        ASSERT_GE(m.SegmentCount, 1);
        EXPECT_EQ(m.GetSegment(1).Name, name);
    }

    // A file written otherwise is left to its index.
    const QByteArray commented = ReadAll(path).replace("<Mesh>", "<Mesh><!-- c -->");
    const QString other = dir.filePath(QStringLiteral("other.xml"));
    WriteAll(other, commented);
    const auto streamed = modXML::StreamXmlDocument(other);
    ASSERT_TRUE(streamed);
    clsMesh m;
    ReadLists(*streamed, m, {0, 1, 2, 3, 4});
    // The reads still succeed, but the stream has handed them to the index.
    EXPECT_FALSE(modXML::StreamedWhole(*streamed));
}

TEST(StreamReader, ASectionTheFileLacksReadsAsTheIndexReadsIt)
{
    // The element matrix's size is read on from the open document's.
    QTemporaryDir dir;
    // The file holds only a Symmetry section, with no Elements section.
    const QByteArray file =
        "<?xml version=\"1.0\"?>\n<Doc>\n <Symmetry>\n  <PointCount>0</PointCount>\n </Symmetry>\n</Doc>\n";
    TestWindow streamed;
    TestWindow indexed;
    for (TestWindow* w : {&streamed, &indexed}) {
        const QString path = dir.filePath(w == &streamed ? QStringLiteral("s.xml") : QStringLiteral("i.xml"));
        // A comment after the root is not for the stream.
        WriteAll(path, w == &streamed ? file : file + "<!-- c -->\n");
        // Both windows start with a 2 × 2 matrix size before the load.
        w->Mesh.ElementMatrixNX = 2;
        w->Mesh.ElementMatrixNY = 2;
        ASSERT_TRUE(w->Load(path));
    }
    EXPECT_EQ(indexed.Mesh.ElementMatrixData().UpperX(), 2);
    // The streamed load must leave the same data as the indexed one.
    EXPECT_TRUE(streamed.Mesh.SameData(indexed.Mesh));
}

TEST(StreamReader, TheCanvasAndRulerReadAgainAreTheOnesReadFirst)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.xml"));
    TestWindow source;
    source.Sampler.Initialize(&source, 321, 123, QString(), false, false, 72);
    source.Ruler.AddHGuide(12.5f);
    ASSERT_TRUE(source.Save(path));
    const auto tree = modXML::StreamXmlDocument(path);
    ASSERT_TRUE(tree);
    // Reads every list to the end of the stream and discards the mesh they go into.
    ReadLists(*tree, *std::make_unique<clsMesh>(), {0, 1, 2, 3, 4});
    ASSERT_TRUE(modXML::StreamedWhole(*tree));

    // The file changes on disk before the document takes its canvas and
    // ruler.
    TestWindow other;
    other.Sampler.Initialize(&other, 50, 60, QString(), false, false, 72);
    const QString changed = dir.filePath(QStringLiteral("changed.xml"));
    ASSERT_TRUE(other.Save(changed));
    // The original path is overwritten with a 50 × 60 document.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ReadAll(changed));
    f.close();

    CanvasRecord canvas;
    QString outputMode;
    modXML::ReadCanvasSection(*tree, canvas, outputMode);
    // Still 321 × 123, so the canvas comes from what the stream read and not from the file now on
    // disk.
    EXPECT_EQ(canvas.Width, 321);
    EXPECT_EQ(canvas.Height, 123);
    struct {
        QList<Guide> h, v;
        std::int32_t hCount = 0, vCount = 0;
        float originX = 0, originY = 0;
    } ruler;
    modXML::ReadRulerSection(*tree, ruler.h, ruler.hCount, ruler.v, ruler.vCount, ruler.originX,
                             ruler.originY);
    ASSERT_EQ(ruler.hCount, 1);
    // The guide list is 1-based, so the single guide is at index 1.
    EXPECT_EQ(ruler.h.at(1).Y, 12.5f);
}

TEST(PieceReader, FilesForTheWholeParseReadAsBefore)
{
    QTemporaryDir dir;
    const QByteArray doc =
        "<File><Segments><SegmentCount>1</SegmentCount><Segment1><Name>Zürich 日本</Name>"
        "<PointCount>1</PointCount><Point1><X>2.5</X></Point1></Segment1></Segments></File>";
    // The FF FE byte-order mark, followed by the text's UTF-16 code units at two bytes each.
    QByteArray utf16 = "\xFF\xFE";
    const QString text = QString::fromUtf8(doc);
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const struct {
        const char* name;
        QByteArray content;
        const char* segmentName;
    } cases[] = {
        {"Latin-1",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><File><Segments><SegmentCount>1</"
         "SegmentCount><Segment1><Name>Z\xFCrich</Name><PointCount>1</PointCount><Point1><X>2.5</"
         "X></Point1></Segment1></Segments></File>",
         "Zürich"},
        {"UTF-16", utf16, "Zürich 日本"},
        {"a document type with an internal subset",
         "<!DOCTYPE File [<!ELEMENT File ANY>]>" + doc, "Zürich 日本"},
        {"text before the root", "text" + doc, "Zürich 日本"},
        {"a second root", doc + "<File><Segments/></File>", "Zürich 日本"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("whole.xml"));
        WriteAll(path, c.content);
        const auto tree = modXML::OpenXmlDocument(path);
        ASSERT_TRUE(tree);
        // None of these layouts is read piece by piece; each goes to the whole parse, and the load
        // must still find the segment.
        EXPECT_FALSE(tree->ReadPieceByPiece());
        TestWindow w;
        ASSERT_TRUE(w.Load(path));
        ASSERT_EQ(w.Mesh.SegmentCount, 1);
        EXPECT_EQ(w.Mesh.GetSegment(1).Name, QString::fromUtf8(c.segmentName));
        EXPECT_EQ(w.Mesh.GetSegment(1).Points.value(1).X, 2.5);
    }
}

TEST(PieceReader, MalformedFilesAreReportedWhereTheWholeFileGoesWrong)
{
    QTemporaryDir dir;
    const QByteArray head =
        "<?xml version=\"1.0\"?>\n<File>\n<Segments>\n<SegmentCount>2</SegmentCount>\n";
    const QByteArray tail = "</Segments>\n</File>\n";
    // The array holds a NUL in the middle; sizeof - 1 drops only the final terminator, so the NUL
    // stays in the content.
    static const char withNul[] = "<Segment1/>\0<Segment2/>\n";
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"an item closed by the next item's tag",
         head + "<Segment1><Name>a</Name>\n</Segment2>\n" + tail},
        {"an item left open", head + "<Segment1><Name>a</Name>\n<Segment2></Segment2>\n" + tail},
        {"a field closed by another name", head + "<Segment1><Name>a</Nam></Segment1>\n" + tail},
        {"a field closed by a longer name", head + "<Segment1><Name>a</NameX></Segment1>\n" + tail},
        {"an end tag with more than white space", head + "<Segment1><Name>a</Name x></Segment1>\n" + tail},
        {"a section closed by another name", head + "<Segment1/>\n</Segment>\n</File>\n"},
        {"a '<' after a root read as it is written",
         "<File><Segments><SegmentCount>0</SegmentCount></Segments></File>\n<"},
        {"a field closed by another name in a section no list is read from",
         "<File>\n<Header><Info>a</Inf></Header>\n<Segments/>\n</File>\n"},
        {"a comment left open between items", head + "<Segment1/>\n<!-- open\n<Segment2/>\n" + tail},
        {"CDATA left open in an item",
         head + "<Segment1><Name><![CDATA[x</Name></Segment1>\n" + tail},
        {"an attribute value left open",
         head + "<Segment1 a=\"x>\n<Name>b</Name></Segment1>\n" + tail},
        {"a document type inside a section", head + "<!DOCTYPE x>\n" + tail},
        {"an instruction without a target", head + "<Segment1>\n<? x?></Segment1>\n" + tail},
        {"a bad attribute on a section", "<File>\n<Segments a=b>\n</Segments>\n</File>"},
        {"a section tag left open", "<File>\n<Header/>\n<Segments\n</File>"},
        {"the root left open", head + "</Segments>\n"},
        {"a '<' after the root", head + tail + "<"},
        {"a NUL between items", head + QByteArray(withNul, sizeof withNul - 1) + tail},
        {"two roots, the first left open", "<File>\n<Segments>\n</Segments>\n<File/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pugi::xml_document doc;
        // pugixml's whole parse with the same flags gives the description and byte offset that the
        // load's message must repeat.
        const pugi::xml_parse_result r =
            doc.load_buffer(c.content.constData(), std::size_t(c.content.size()), kFlags);
        ASSERT_FALSE(r);
        const auto [line, column] = LineAndColumn(c.content, r.offset);
        const QString path = dir.filePath(QStringLiteral("bad.xml"));
        WriteAll(path, c.content);
        const QString expected =
            QStringLiteral("\"%1\" is not a well-formed XML file: %2 (line %3, column %4).")
                .arg(path, QString::fromUtf8(r.description()))
                .arg(line)
                .arg(column);
        TestWindow w;
        // A segment is set up before the load so the test can check that a failed load leaves the
        // document as it was.
        w.Mesh.AddSegment(MakeSegment(QStringLiteral("before"), {V(1, 1)}));
        // Exactly one message, with the expected text, is scripted for the load to show.
        ScriptedMessages msgs{{expected}};
        EXPECT_FALSE(w.Load(path));
        ASSERT_EQ(msgs.Shown().size(), 1);
        EXPECT_EQ(msgs.Shown()[0].Text, expected);
        EXPECT_EQ(w.Mesh.GetSegment(1).Name, QStringLiteral("before"));
    }
}

// A grid with a count of 0 holds no cells; both counts read as they were
// written, through the stream and through the index alike, and the file
// saved again is the same. The other count costs nothing, however large.
TEST(StreamReader, GridsWithACountOf0ReadAsWrittenOnEitherPath)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("counts.xml"));
    const std::int32_t most = std::numeric_limits<std::int32_t>::max();
    // The elements of a one-row mesh (n x 0 tiles) and of a mesh of
    // one-point rows (0 x n), and a matrix of n x 0 cells; their grids
    // sized as a build leaves them, or empty as a file leaves them.
    const struct {
        std::int32_t Row, Column, Matrix;
        bool Sized;
    } counts[] = {{3, 2, 4, true}, {most, most, most, false}};
    for (const auto& n : counts) {
        SCOPED_TRACE(n.Row);
        {
            TestWindow w;
            Element row;
            row.TileXCount = n.Row;
            Element column;
            column.TileYCount = n.Column;
            if (n.Sized) {
                // n × 0 and 0 × n grids hold no cells, and neither does the n × 0 matrix.
                row.Tiles.Resize(n.Row, 0);
                column.Tiles.Resize(0, n.Column);
                w.Mesh.CopyElementMatrix(Grid2D<std::int32_t>(n.Matrix, 0));
            }
            w.Mesh.CopyElements(CowList<Element>{Element{}, row, column});
            w.Mesh.ElementCount = 2;
            w.Mesh.ElementMatrixNX = n.Matrix;
            w.Mesh.ElementMatrixNY = 0;
            ASSERT_TRUE(w.Save(path));
        }
        const QByteArray file = ReadAll(path);
        // Each count is written as given, even though no cells stand behind it.
        EXPECT_TRUE(file.contains(QStringLiteral("<TileXCount>%1</TileXCount>").arg(n.Row).toLatin1()));
        EXPECT_TRUE(file.contains(QStringLiteral("<TileYCount>%1</TileYCount>").arg(n.Column).toLatin1()));
        EXPECT_TRUE(file.contains(QStringLiteral("<ElementMatrixNX>%1</ElementMatrixNX>").arg(n.Matrix).toLatin1()));

        for (const bool stream : {true, false}) {
            SCOPED_TRACE(stream ? "stream" : "index");
            const auto tree = stream ? modXML::StreamXmlDocument(path) : modXML::OpenXmlDocument(path);
            ASSERT_TRUE(tree);
            CowList<Element> elements;
            std::int32_t count = 0;
            Grid2D<std::int32_t> matrix;
            // nx and ny start at 7 so the checks show that the read sets them.
            std::int32_t nx = 7;
            std::int32_t ny = 7;
            modXML::ReadElementsSection(*tree, elements, count, matrix, nx, ny);
            if (stream) {
                EXPECT_TRUE(modXML::StreamedWhole(*tree));
            }
            ASSERT_EQ(count, 2);
            EXPECT_EQ(elements.at(1).TileXCount, n.Row);
            EXPECT_EQ(elements.at(1).TileYCount, 0);
            // UpperX of -1 means the tile grid has no cells.
            EXPECT_EQ(elements.at(1).Tiles.UpperX(), -1);
            EXPECT_EQ(elements.at(2).TileXCount, 0);
            EXPECT_EQ(elements.at(2).TileYCount, n.Column);
            EXPECT_EQ(elements.at(2).Tiles.UpperX(), -1);
            EXPECT_EQ(nx, n.Matrix);
            EXPECT_EQ(ny, 0);
            EXPECT_EQ(matrix.UpperX(), -1);  // no cells
        }

        TestWindow loaded;
        ASSERT_TRUE(loaded.Load(path));
        const QString again = dir.filePath(QStringLiteral("again.xml"));
        ASSERT_TRUE(loaded.Save(again));
        // A load and save gives back the same file apart from the date.
        EXPECT_EQ(WithoutDate(ReadAll(again)), WithoutDate(file));
    }

    // Items beside a count of 0 are not cells: none is read.
    WriteAll(path, "<File><Elements><ElementCount>1</ElementCount><Element1><TileXCount>2</TileXCount>"
                   "<TileYCount>0</TileYCount><Tile1_1><Width>4</Width></Tile1_1></Element1></Elements></File>");
    TestWindow odd;
    ASSERT_TRUE(odd.Load(path));
    ASSERT_EQ(odd.Mesh.ElementCount, 1);
    EXPECT_EQ(odd.Mesh.GetElement(1).TileXCount, 2);
    EXPECT_EQ(odd.Mesh.GetElement(1).TileYCount, 0);
    // The tile item is not read into the grid, which stays empty.
    EXPECT_EQ(odd.Mesh.GetElement(1).Tiles.UpperX(), -1);
}
