#include "modXML.h"

#include "platform/Dialogs.h"
#include "platform/Numeric.h"
#include "platform/RegularFile.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#ifndef CORVANE_VERSION
#define CORVANE_VERSION "1.0.0"
#endif

namespace modXML {
namespace {

constexpr unsigned kParseFlags =
    pugi::parse_default | pugi::parse_embed_pcdata | pugi::parse_ws_pcdata_single;

void ShowError(const QString& text)
{
    platform::MsgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Critical);
}

// ---- Value texts -------------------------------------------------------------

struct NumText {
    char s[40];
    std::size_t n;  // length
};

NumText FormatDouble(double v)
{
    NumText t{};
    const auto r = std::to_chars(t.s, t.s + sizeof t.s - 1, v, std::chars_format::general, 15);
    *r.ptr = '\0';
    t.n = std::size_t(r.ptr - t.s);
    return t;
}

NumText FormatSingle(float v)
{
    NumText t{};
    const auto r = std::to_chars(t.s, t.s + sizeof t.s - 1, v, std::chars_format::general, 7);
    *r.ptr = '\0';
    t.n = std::size_t(r.ptr - t.s);
    return t;
}

NumText FormatLong(std::int32_t v)
{
    NumText t{};
    const auto r = std::to_chars(t.s, t.s + sizeof t.s - 1, v);
    *r.ptr = '\0';
    t.n = std::size_t(r.ptr - t.s);
    return t;
}

// base followed by i, or by i "_" j.
NumText ItemName(const char* base, std::int32_t i, std::int32_t j = 0)
{
    NumText t{};
    const std::size_t n = std::strlen(base);
    std::memcpy(t.s, base, n);
    char* end = t.s + sizeof t.s - 1;
    char* p = std::to_chars(t.s + n, end, i).ptr;
    if (j > 0) {
        *p++ = '_';
        p = std::to_chars(p, end, j).ptr;
    }
    *p = '\0';
    t.n = std::size_t(p - t.s);
    return t;
}

// The white space of XML.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The sections under the root, in file order.
enum SectionId {
    kHeader,
    kCanvas,
    kRuler,
    kSymmetry,
    kUserPoints,
    kSegments,
    kMesh,
    kInfoText,
    kElements,
    kMaterials,
    kSectionCount
};
constexpr const char* kSectionNames[kSectionCount] = {
    "Header", "Canvas", "Ruler", "Symmetry", "UserPoints", "Segments", "Mesh", "InfoText",
    "Elements", "Materials"};

}  // namespace

// ---- Writing -----------------------------------------------------------------

// Writes elements straight into the file being saved, byte for byte as
// pugixml's raw serialisation of the same tree: no white space between
// elements, an element without content as <Name/>, and "&", "<", ">" and the
// control characters but tab, line feed and carriage return escaped in texts.
struct XmlTree::Writer {
    explicit Writer(const QString& path) : Path(path), File(path), Buffer(new char[kCapacity])
    {
        Ok = File.open(QIODevice::WriteOnly);
        if (!Ok)
            Error = File.errorString();
    }

    void Put(const char* s, std::size_t n)
    {
        if (n > kCapacity - Used) {
            Flush();
            if (n > kCapacity) {
                WriteOut(s, n);
                return;
            }
        }
        std::memcpy(Buffer.get() + Used, s, n);
        Used += n;
    }
    void Put(std::string_view s) { Put(s.data(), s.size()); }

    // A new child of the innermost open element; its '>' waits for its
    // first child or text.
    void Start(const char* name)
    {
        CloseStartTag();
        const std::size_t n = std::strlen(name);
        Put('<');
        Put(name, n);
        StartTagOpen = true;
        Open.push_back(Names.size());
        Names.append(name, n);
    }

    // Closes the innermost open element.
    void End()
    {
        if (Open.empty())
            return;
        const std::size_t at = Open.back();
        if (StartTagOpen) {
            Put("/>");
            StartTagOpen = false;
        } else {
            Put("</");
            Put(Names.data() + at, Names.size() - at);
            Put('>');
        }
        Names.resize(at);
        Open.pop_back();
    }

    // An element holding the text, without content (<Name/>) when the text
    // is empty; `escape` for a text that may hold markup characters.
    void Leaf(const char* name, const char* text, std::size_t n, bool escape)
    {
        CloseStartTag();
        const std::size_t nameLength = std::strlen(name);
        Put('<');
        Put(name, nameLength);
        if (n == 0) {
            Put("/>");
            return;
        }
        Put('>');
        if (escape)
            PutEscaped(text, n);
        else
            Put(text, n);
        Put("</");
        Put(name, nameLength);
        Put('>');
    }

    // Makes the section the root's child being written: the sections before
    // it that no writer has filled are written empty. Sections come in file
    // order; the current one may be added to until a later one begins.
    bool BeginSection(SectionId id)
    {
        if (id == Current)
            return true;
        if (id < Begun) {
            Q_ASSERT_X(false, "modXML", "sections are written in file order");
            return false;
        }
        if (Current >= 0)
            End();
        for (int k = Begun; k < id; ++k) {
            Start(kSectionNames[k]);
            End();
        }
        Start(kSectionNames[id]);
        Current = id;
        Begun = id + 1;
        return true;
    }

    // Writes the sections left, ends the root and commits the file.
    bool Finish()
    {
        if (Current >= 0)
            End();
        Current = -1;
        for (int k = Begun; k < kSectionCount; ++k) {
            Start(kSectionNames[k]);
            End();
        }
        Begun = kSectionCount;
        while (!Open.empty())
            End();
        Flush();
        if (Ok && !File.commit()) {
            Ok = false;
            Error = File.errorString();
        }
        if (!Ok)
            File.cancelWriting();
        return Ok;
    }

    const QString Path;
    QSaveFile File;
    bool Ok = true;
    QString Error;  // the first failure's

private:
    static constexpr std::size_t kCapacity = std::size_t(1) << 16;

    void Put(char c)
    {
        if (Used == kCapacity)
            Flush();
        Buffer[Used++] = c;
    }

    void PutEscaped(const char* s, std::size_t n)
    {
        const auto plain = [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return c != '&' && c != '<' && c != '>'
                && (u >= 32 || c == '\t' || c == '\n' || c == '\r');
        };
        const char* end = s + n;
        while (s < end) {
            const char* p = s;
            while (p < end && plain(*p))
                ++p;
            Put(s, std::size_t(p - s));
            if (p == end)
                break;
            const auto c = static_cast<unsigned char>(*p);
            if (c == '&') {
                Put("&amp;");
            } else if (c == '<') {
                Put("&lt;");
            } else if (c == '>') {
                Put("&gt;");
            } else {
                const char e[5] = {'&', '#', char('0' + c / 10), char('0' + c % 10), ';'};
                Put(e, sizeof e);
            }
            s = p + 1;
        }
    }

    void CloseStartTag()
    {
        if (StartTagOpen) {
            Put('>');
            StartTagOpen = false;
        }
    }

    void Flush()
    {
        WriteOut(Buffer.get(), Used);
        Used = 0;
    }

    void WriteOut(const char* s, std::size_t n)
    {
        if (Ok && n > 0 && File.write(s, qint64(n)) != qint64(n)) {
            Ok = false;
            Error = File.errorString();
        }
    }

    std::unique_ptr<char[]> Buffer;
    std::size_t Used = 0;
    std::string Names;              // the names of the open elements, one after another
    std::vector<std::size_t> Open;  // where each open element's name starts in Names
    bool StartTagOpen = false;      // the last start tag still lacks its '>'
    int Current = -1;               // the section being written, -1 for none
    int Begun = 0;                  // sections begun so far
};

// ---- Reading -----------------------------------------------------------------

namespace {

// One element of a file read. The elements are stored in document order, so
// that an element's first child follows it; End is the index after its last
// descendant. Name and Value are offsets of '\0'-ended texts.
struct Entry {
    std::uint32_t Name;
    std::uint32_t Value;  // the element's text: its first text child, "" when none
    std::uint32_t End;
};

constexpr std::uint32_t kNoPlace = 0xFFFFFFFFu;

}  // namespace

// The file's elements. The root and its sections carry no text (no reader
// asks for one); every element below them has the text pugixml gives it.
struct XmlTree::Reader {
    QString Path;
    std::unique_ptr<char[]> Buffer;  // the file, parsed in place, and a '\0' after it
    std::vector<char> Pool;          // names and texts, when they were copied out
    const char* Text = nullptr;      // what Name and Value are offsets into
    std::vector<Entry> Nodes;        // [0] is the root; empty when there is none
    bool PieceByPiece = false;

    // The list entries the reads took, against MaxListEntries. A section
    // read again replaces its earlier share, so the total is the file's
    // whichever sections are read and how often.
    mutable std::array<std::int64_t, kSectionCount> Entries{};
    mutable std::int64_t EntryTotal = 0;
    mutable int Reading = kHeader;  // the section whose share grows
    mutable bool OverLimit = false;

    void BeginSection(SectionId id) const
    {
        EntryTotal -= Entries[id];
        Entries[id] = 0;
        Reading = id;
    }
    // Takes n entries; false (and the file refused) when they pass the limit.
    bool Take(std::int64_t n) const
    {
        if (OverLimit || n > MaxListEntries - EntryTotal) {
            OverLimit = true;
            return false;
        }
        Entries[std::size_t(Reading)] += n;
        EntryTotal += n;
        return true;
    }
};

XmlTree::XmlTree() = default;
XmlTree::~XmlTree() = default;

bool XmlTree::ReadPieceByPiece() const { return In && In->PieceByPiece; }

namespace {

using Out = XmlTree::Writer;

// An element of a file read, or none. Asking none for a child or a sibling
// gives none.
class Node {
public:
    Node() = default;
    static Node Root(const XmlTree& tree)
    {
        const XmlTree::Reader* r = tree.In.get();
        return r && !r->Nodes.empty() ? Node(r, 0, r->Nodes[0].End) : Node();
    }

    explicit operator bool() const { return R != nullptr; }
    // The file read, nullptr for none.
    const XmlTree::Reader* File() const { return R; }
    const char* Name() const { return R->Text + R->Nodes[I].Name; }
    const char* Value() const { return R ? R->Text + R->Nodes[I].Value : ""; }

    Node FirstChild() const
    {
        if (!R)
            return {};
        const std::uint32_t end = R->Nodes[I].End;
        return I + 1 < end ? Node(R, I + 1, end) : Node();
    }

    Node Next() const
    {
        if (!R)
            return {};
        const std::uint32_t next = R->Nodes[I].End;
        return next < Limit ? Node(R, next, Limit) : Node();
    }

    // The first child of that name.
    Node Child(const char* name) const
    {
        for (Node c = FirstChild(); c; c = c.Next()) {
            if (std::strcmp(c.Name(), name) == 0)
                return c;
        }
        return {};
    }

private:
    Node(const XmlTree::Reader* r, std::uint32_t i, std::uint32_t limit) : R(r), I(i), Limit(limit)
    {
    }
    const XmlTree::Reader* R = nullptr;
    std::uint32_t I = 0;
    std::uint32_t Limit = 0;  // the index after the parent's last descendant
};

// The section under the root, or none. The lists read from it take their
// entries as its share of the file's.
Node Section(const XmlTree& tree, SectionId id)
{
    if (tree.In)
        tree.In->BeginSection(id);
    return Node::Root(tree).Child(kSectionNames[id]);
}

// ---- Section writing -----------------------------------------------------------

void AddText(Out& w, const char* name, const char* text)
{
    w.Leaf(name, text, std::strlen(text), true);
}

void AddString(Out& w, const char* name, const QString& text)
{
    const QByteArray utf8 = XmlSafeText(text).toUtf8();
    w.Leaf(name, utf8.constData(), std::size_t(utf8.size()), true);
}

void AddDouble(Out& w, const char* name, double v)
{
    const NumText t = FormatDouble(v);
    w.Leaf(name, t.s, t.n, false);
}
void AddSingle(Out& w, const char* name, float v)
{
    const NumText t = FormatSingle(v);
    w.Leaf(name, t.s, t.n, false);
}
void AddLong(Out& w, const char* name, std::int32_t v)
{
    const NumText t = FormatLong(v);
    w.Leaf(name, t.s, t.n, false);
}
void AddBoolean(Out& w, const char* name, bool v)
{
    w.Leaf(name, v ? "True" : "False", v ? 4 : 5, false);
}

// The writer of the tree with the section begun, or nullptr when the tree
// is not being saved or the section comes out of order.
Out* WritableSection(XmlTree& tree, SectionId id)
{
    return tree.Out && tree.Out->BeginSection(id) ? tree.Out.get() : nullptr;
}

// The count element, then one item element per entry 1..count, filled by
// write(writer, entry).
template <class L, class Write>
void WriteList(Out& w, const char* countName, const char* base, const L& list,
               std::int32_t count, Write write)
{
    const std::int32_t n = recs::Bound(list, count);
    AddLong(w, countName, n);
    for (std::int32_t i = 1; i <= n; ++i) {
        w.Start(ItemName(base, i).s);
        write(w, list.at(i));
        w.End();
    }
}

void WritePoint(Out& w, const Vertex& v)
{
    AddDouble(w, "X", v.X);
    AddDouble(w, "Y", v.Y);
    AddDouble(w, "Size", v.Size);
    AddLong(w, "Color", v.Color);
    AddBoolean(w, "Selected", v.Selected);
}

void WritePointNodes(Out& w, const VertexList& points, std::int32_t count)
{
    WriteList(w, "PointCount", "Point", points, count, WritePoint);
}

void WriteCorners(Out& w, const Quad& q) { WriteList(w, "PointCount", "Point", q, 4, WritePoint); }

void WriteCrossSection(Out& w, const CrossSection& x)
{
    AddString(w, "Name", x.Name);
    AddLong(w, "Color", x.Color);
    AddLong(w, "NumberOfSlices", x.NumberOfSlices);
    AddLong(w, "SubDivisions", x.SubDivisions);
    WritePointNodes(w, x.Points, x.PointCount);
}

void WriteSegment(Out& w, const Segment& s)
{
    AddString(w, "Name", s.Name);
    AddLong(w, "Color", s.Color);
    WritePointNodes(w, s.Points, s.PointCount);
    w.Start("CrossSections");
    WriteList(w, "CrossSectionCount", "CrossSection", s.CrossSections, s.CrossSectionCount,
              WriteCrossSection);
    w.End();
    w.Start("CrossSectionsTop");
    WriteList(w, "CrossSectionTopCount", "CrossSectionTop", s.CrossSectionsTop,
              s.CrossSectionTopCount, WriteCrossSection);
    w.End();
}

// The document's segments and a mesh's rows.
template <class L>
void WriteSegmentNodes(Out& w, const L& segments, std::int32_t count)
{
    WriteList(w, "SegmentCount", "Segment", segments, count, WriteSegment);
}

void WriteTileNodes(Out& w, const Element& e)
{
    const std::int32_t nx = std::clamp(e.TileXCount, 0, std::max(e.Tiles.UpperX(), 0));
    const std::int32_t ny = std::clamp(e.TileYCount, 0, std::max(e.Tiles.UpperY(), 0));
    AddLong(w, "TileXCount", nx);
    AddLong(w, "TileYCount", ny);
    for (std::int32_t x = 1; x <= nx; ++x) {
        for (std::int32_t y = 1; y <= ny; ++y) {
            const Tile& t = e.Tiles.Ref(x, y);
            w.Start(ItemName("Tile", x, y).s);
            AddDouble(w, "Width", t.Width);
            AddDouble(w, "Height", t.Height);
            WriteCorners(w, t.Points);
            w.End();
        }
    }
}

void WriteInfoText(Out& w, const InfoText& t)
{
    AddString(w, "Text", t.Text);
    AddString(w, "FontName", t.FontName);
    AddDouble(w, "FontSize", t.FontSize);
    AddBoolean(w, "FontBold", t.FontBold);
    AddDouble(w, "Width", t.Width);
    AddDouble(w, "Height", t.Height);
    AddLong(w, "Color", t.Color);
    AddBoolean(w, "LockSize", t.LockSize);
    WriteCorners(w, t.Points);
}

void WriteElement(Out& w, const Element& e)
{
    AddString(w, "Name", e.Name);
    AddLong(w, "TileDrawColor", e.TileDrawColor);
    AddLong(w, "TileDrawSize", e.TileDrawSize);
    AddLong(w, "PointDrawColor", e.PointDrawColor);
    AddLong(w, "PointDrawSize", e.PointDrawSize);
    AddDouble(w, "JointSize", e.JointSize);
    AddBoolean(w, "JointsLeftRightCreated", e.JointsLeftRightCreated);
    AddBoolean(w, "JointsTopBottomCreated", e.JointsTopBottomCreated);
    AddLong(w, "ParentIndex", e.ParentIndex);
    AddLong(w, "SliceIndex", e.SliceIndex);
    AddLong(w, "MaterialIndex", e.MaterialIndex);
    WriteTileNodes(w, e);
}

void WriteMaterial(Out& w, const Material& m)
{
    AddString(w, "Name", m.Name);
    AddLong(w, "Color", m.Color);
    AddString(w, "TextureFileName", m.TextureFileName);
    AddDouble(w, "TileU", m.TileU);
    AddDouble(w, "TileV", m.TileV);
}

void WriteGuides(Out& w, const char* container, const char* countName, const char* base,
                 const QList<Guide>& guides, std::int32_t count, bool horizontal)
{
    const std::int32_t n = recs::Bound(guides, count);
    std::int32_t active = 0;
    for (std::int32_t i = 1; i <= n; ++i)
        active += guides.at(i).Active ? 1 : 0;
    w.Start(container);
    AddLong(w, countName, active);
    std::int32_t k = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
        const Guide& g = guides.at(i);
        if (g.Active)
            AddSingle(w, ItemName(base, ++k).s, horizontal ? g.Y : g.X);
    }
    w.End();
}

// ---- Loading -----------------------------------------------------------------

pugi::xml_node FirstElement(pugi::xml_node n)
{
    while (n && n.type() != pugi::node_element)
        n = n.next_sibling();
    return n;
}

// Appends top and every element under it to nodes, in document order, with
// the offsets place(text) gives for their names and texts; false when a
// text cannot be placed or there are too many elements. `open` is room for
// the elements whose End is still to come.
template <class Place>
bool AppendElements(pugi::xml_node top, std::vector<Entry>& nodes, Place place,
                    std::vector<std::uint32_t>& open)
{
    open.clear();
    pugi::xml_node n = top;
    for (;;) {
        const std::uint32_t name = place(n.name());
        const std::uint32_t value = place(n.child_value());
        if (name == kNoPlace || value == kNoPlace || nodes.size() >= kNoPlace - 1)
            return false;
        const auto index = std::uint32_t(nodes.size());
        nodes.push_back({name, value, index + 1});
        if (pugi::xml_node c = FirstElement(n.first_child())) {
            open.push_back(index);
            n = c;
            continue;
        }
        for (;;) {
            if (n == top)
                return true;
            if (pugi::xml_node s = FirstElement(n.next_sibling())) {
                n = s;
                break;
            }
            n = n.parent();
            nodes[open.back()].End = std::uint32_t(nodes.size());
            open.pop_back();
        }
    }
}

// Indexes a file without pugixml's tree of the whole file. The root and its
// sections are read here; pugixml parses the sections' children (the items
// and fields), a run of neighbours at a time and in place, and only one
// run's tree exists at a time.
//
// The index is the one pugixml's parse of the whole file gives. A run holds
// whole elements with, between them, only text, comments, processing
// instructions and CDATA, all of which pugixml reads alike alone and inside
// an element; everything outside the runs is checked here to be what
// pugixml takes without a word. Anything else (another encoding, a document
// type, text or a second element beside the root, a '\0', a file that is not
// well-formed) gives false, and the caller lets pugixml parse the whole file.
class PieceIndexer {
public:
    PieceIndexer(char* text, std::size_t size, std::vector<Entry>& nodes)
        : T(text), N(size), Nodes(nodes)
    {
    }

    bool Run()
    {
        if (N >= kNoPlace || std::memchr(T, '\0', N) || !IsUtf8())
            return false;
        Nodes.reserve(N / 4 + 2);  // at most; only what is used takes memory
        std::size_t p = 0;
        if (N >= 3 && std::memcmp(T, "\xEF\xBB\xBF", 3) == 0)
            p = 3;
        if (!AroundRoot(p))
            return false;
        Tag root;
        if (!StartTag(p, root) || !CheckStartTag(root))
            return false;
        AddContainer(root);
        p = root.End;
        if (!root.SelfClosing) {
            for (;;) {
                if (!Gap(p))
                    return false;
                if (T[p + 1] == '/') {
                    if (!EndTag(p, root))
                        return false;
                    break;
                }
                Tag section;
                if (!StartTag(p, section) || !CheckStartTag(section))
                    return false;
                const std::size_t at = AddContainer(section);
                p = section.End;
                if (!section.SelfClosing && !Items(p, section))
                    return false;
                Nodes[at].End = std::uint32_t(Nodes.size());
            }
        }
        Nodes[0].End = std::uint32_t(Nodes.size());
        return AroundRoot(p) && p == N;
    }

private:
    // Runs of items are parsed once they reach this size.
    static constexpr std::size_t kRunBytes = std::size_t(1) << 16;

    struct Tag {
        std::size_t Begin = 0;  // '<'
        std::size_t NameEnd = 0;
        std::size_t End = 0;  // after '>'
        bool SelfClosing = false;
    };

    enum class Mark { None, Skipped, Bad };

    static bool IsNameStart(char c)
    {
        const auto u = static_cast<unsigned char>(c);
        return unsigned((u | 0x20) - 'a') < 26u || c == '_' || c == ':' || u >= 0x80;
    }
    static bool IsNameChar(char c)
    {
        return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }

    bool Starts(std::size_t p, std::string_view s) const
    {
        return N - p >= s.size() && std::memcmp(T + p, s.data(), s.size()) == 0;
    }

    // The index after the first `s` from `from` on, or 0 when there is none.
    std::size_t After(std::size_t from, std::string_view s) const
    {
        const std::size_t at = std::string_view(T, N).find(s, from);
        return at == std::string_view::npos ? 0 : at + s.size();
    }

    // The encoding pugixml takes the file to be in is UTF-8: no byte-order
    // mark or pattern of another, and no encoding in the declaration but
    // UTF-8.
    bool IsUtf8() const
    {
        if (N < 4 || Starts(0, "\xEF\xBB\xBF"))
            return true;
        const auto d0 = static_cast<unsigned char>(T[0]);
        if (d0 == 0xFE || d0 == 0xFF)
            return false;
        if (!Starts(0, "<?xm"))
            return true;
        for (std::size_t i = 4; i + 1 < N && T[i] != '?'; ++i) {
            if (T[i] != 'e' || T[i + 1] != 'n')
                continue;
            std::size_t q = i;
            if (!Starts(q, "encoding"))
                return false;
            q += 8;
            while (q < N && IsSpace(T[q]))
                ++q;
            if (q >= N || T[q++] != '=')
                return false;
            while (q < N && IsSpace(T[q]))
                ++q;
            if (q >= N || (T[q] != '"' && T[q] != '\''))
                return false;
            const char quote = T[q++];
            return N - q > 5 && qstrnicmp(T + q, "utf-8", 5) == 0 && T[q + 5] == quote;
        }
        return true;
    }

    // Skips a comment or a processing instruction at p (and, inside an
    // element, CDATA).
    Mark Markup(std::size_t& p, bool inElement) const
    {
        std::size_t end = 0;
        if (Starts(p, "<!--"))
            end = After(p + 4, "-->");
        else if (inElement && Starts(p, "<![CDATA["))
            end = After(p + 9, "]]>");
        else if (Starts(p, "<?") && IsNameStart(T[p + 2]))
            end = After(p + 3, "?>");
        else
            return Starts(p, "<?") || Starts(p, "<!") ? Mark::Bad : Mark::None;
        if (end == 0)
            return Mark::Bad;
        p = end;
        return Mark::Skipped;
    }

    // Skips white space, comments and processing instructions, all that may
    // stand before and after the root here.
    bool AroundRoot(std::size_t& p) const
    {
        for (;;) {
            while (p < N && IsSpace(T[p]))
                ++p;
            const Mark m = Markup(p, false);
            if (m == Mark::Bad)
                return false;
            if (m == Mark::None)
                return true;
        }
    }

    // Inside an element: skips text, comments, processing instructions and
    // CDATA to the next start or end tag.
    bool Gap(std::size_t& p) const
    {
        for (;;) {
            const void* lt = std::memchr(T + p, '<', N - p);
            if (!lt)
                return false;
            p = std::size_t(static_cast<const char*>(lt) - T);
            if (T[p + 1] == '/' || IsNameStart(T[p + 1]))
                return true;
            if (Markup(p, true) != Mark::Skipped)
                return false;
        }
    }

    // The '>' of the tag whose name starts at q, past quoted attribute
    // values; N when there is none.
    std::size_t TagClose(std::size_t q) const
    {
        for (;;) {
            const char c = T[q];
            if (c == '>' || q >= N)
                return q;
            if (c == '"' || c == '\'') {
                const void* close = std::memchr(T + q + 1, c, N - q - 1);
                if (!close)
                    return N;
                q = std::size_t(static_cast<const char*>(close) - T);
            }
            ++q;
        }
    }

    bool StartTag(std::size_t p, Tag& tag) const
    {
        if (p >= N || T[p] != '<' || !IsNameStart(T[p + 1]))
            return false;
        std::size_t q = p + 1;
        while (IsNameChar(T[q]))
            ++q;
        tag.Begin = p;
        tag.NameEnd = q;
        q = TagClose(q);
        if (q >= N)
            return false;
        tag.SelfClosing = T[q - 1] == '/';
        tag.End = q + 1;
        return true;
    }

    // pugixml takes the start tag (its attributes too) with the name found.
    bool CheckStartTag(const Tag& tag) const
    {
        const std::string_view name(T + tag.Begin + 1, tag.NameEnd - tag.Begin - 1);
        std::string element(T + tag.Begin, tag.End - tag.Begin);
        if (!tag.SelfClosing)
            element.append("</").append(name).append(">");
        pugi::xml_document d;
        if (!d.load_buffer(element.data(), element.size(), kParseFlags, pugi::encoding_utf8))
            return false;
        const pugi::xml_node e = d.document_element();
        return e && !FirstElement(e.next_sibling()) && name == e.name();
    }

    // The end tag at p closes the tag: its name, white space and '>'.
    bool EndTag(std::size_t& p, const Tag& tag) const
    {
        const std::size_t length = tag.NameEnd - tag.Begin - 1;
        std::size_t q = p + 2;
        if (N - q < length || std::memcmp(T + q, T + tag.Begin + 1, length) != 0)
            return false;
        q += length;
        while (q < N && IsSpace(T[q]))
            ++q;
        if (q >= N || T[q] != '>')
            return false;
        p = q + 1;
        return true;
    }

    // The index after the element whose start tag is at p; 0 when it has no
    // end in the file.
    std::size_t ElementEnd(std::size_t p) const
    {
        std::size_t depth = 0;
        for (;;) {
            const char c = T[p + 1];
            if (c == '/') {
                const void* gt = std::memchr(T + p + 2, '>', N - p - 2);
                if (!gt)
                    return 0;
                p = std::size_t(static_cast<const char*>(gt) - T) + 1;
                if (--depth == 0)
                    return p;
            } else if (c == '!' || c == '?') {
                if (Markup(p, true) != Mark::Skipped)
                    return 0;
            } else {
                const std::size_t q = TagClose(p + 1);
                if (q >= N)
                    return 0;
                p = q + 1;
                if (T[q - 1] != '/')
                    ++depth;
                else if (depth == 0)
                    return p;
            }
            const void* lt = std::memchr(T + p, '<', N - p);
            if (!lt)
                return 0;
            p = std::size_t(static_cast<const char*>(lt) - T);
        }
    }

    // The root or a section: its name ends where its start tag had the next
    // character, and it holds no text.
    std::size_t AddContainer(const Tag& tag)
    {
        T[tag.NameEnd] = '\0';
        Nodes.push_back({std::uint32_t(tag.Begin + 1), std::uint32_t(N), 0});
        return Nodes.size() - 1;
    }

    // The children of a section, up to and with its end tag.
    bool Items(std::size_t& p, const Tag& section)
    {
        std::size_t begin = 0;
        std::size_t end = 0;
        for (;;) {
            if (!Gap(p))
                return false;
            if (T[p + 1] == '/')
                return (end == begin || ParseRun(begin, end)) && EndTag(p, section);
            const std::size_t e = ElementEnd(p);
            if (e == 0)
                return false;
            if (end == begin)
                begin = p;
            end = p = e;
            if (end - begin >= kRunBytes) {
                if (!ParseRun(begin, end))
                    return false;
                begin = end;
            }
        }
    }

    bool ParseRun(std::size_t begin, std::size_t end)
    {
        if (!Piece.load_buffer_inplace(T + begin, end - begin, kParseFlags, pugi::encoding_utf8))
            return false;
        const auto place = [this](const char* s) {
            if (!*s)
                return std::uint32_t(N);
            const auto at = reinterpret_cast<std::uintptr_t>(s) - reinterpret_cast<std::uintptr_t>(T);
            return at < N ? std::uint32_t(at) : kNoPlace;
        };
        for (pugi::xml_node c = FirstElement(Piece.first_child()); c;
             c = FirstElement(c.next_sibling())) {
            if (!AppendElements(c, Nodes, place, Open))
                return false;
        }
        return true;
    }

    char* T;  // the file, with a '\0' after it
    std::size_t N;
    std::vector<Entry>& Nodes;
    std::vector<std::uint32_t> Open;
    pugi::xml_document Piece;
};

// The whole file (its size, then what a sequential file gives) into a new
// buffer with a '\0' after it; false when it cannot be read.
bool ReadWhole(QFile& file, std::unique_ptr<char[]>& buffer, std::size_t& size)
{
    const qint64 expected = file.size();
    if (expected > 0 && !file.isSequential()) {
        buffer.reset(new (std::nothrow) char[std::size_t(expected) + 1]);
        if (!buffer || file.read(buffer.get(), expected) != expected)
            return false;
        size = std::size_t(expected);
    } else {
        const QByteArray data = file.readAll();
        buffer.reset(new (std::nothrow) char[std::size_t(data.size()) + 1]);
        if (!buffer)
            return false;
        std::memcpy(buffer.get(), data.constData(), std::size_t(data.size()));
        size = std::size_t(data.size());
    }
    buffer[size] = '\0';
    return true;
}

// 1-based line and column (in characters) of a byte offset.
std::pair<int, int> LineAndColumn(const char* data, std::size_t size, std::ptrdiff_t offset)
{
    const std::size_t end = std::size_t(std::clamp<std::ptrdiff_t>(offset, 0, std::ptrdiff_t(size)));
    int line = 1;
    int column = 1;
    for (std::size_t k = 0; k < end; ++k) {
        const char c = data[k];
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

// ---- Section reading -----------------------------------------------------------

void ReadDoubleNode(Node n, double& v)
{
    if (n)
        ParseDouble(n.Value(), v);
}
void ReadSingleNode(Node n, float& v)
{
    if (n)
        ParseSingle(n.Value(), v);
}
void ReadLongNode(Node n, std::int32_t& v)
{
    if (n)
        ParseLong(n.Value(), v);
}
void ReadBooleanNode(Node n, bool& v)
{
    if (n)
        ParseBoolean(n.Value(), v);
}
void ReadTextNode(Node n, QString& v)
{
    if (n)
        v = QString::fromUtf8(n.Value());
}

// The numbers of an item name: base followed by a decimal number from 1
// without leading zeros (and, for two-number items, "_" and a second one).
bool ParseIndex(const char*& p, std::int32_t& v)
{
    if (*p < '1' || *p > '9')
        return false;
    std::int64_t n = 0;
    while (*p >= '0' && *p <= '9') {
        n = n * 10 + (*p++ - '0');
        if (n > 2147483647)
            return false;
    }
    v = std::int32_t(n);
    return true;
}

struct ItemRef {
    std::int32_t I = 0;
    std::int32_t J = 0;
    Node At;
};

// One walk over the element children of a parent: the first child of each
// field name, and every item child named base + number(s).
template <std::size_t N>
struct Scan {
    Node Parent;
    std::array<Node, N> Field{};
    std::vector<ItemRef> Items;

    Scan(Node parent, const std::array<const char*, N>& names, const char* base = nullptr,
         bool twoIndexes = false)
        : Parent(parent)
    {
        const std::size_t baseLen = base ? std::strlen(base) : 0;
        for (Node c = parent.FirstChild(); c; c = c.Next()) {
            const char* name = c.Name();
            bool matched = false;
            for (std::size_t k = 0; k < N; ++k) {
                if (std::strcmp(name, names[k]) == 0) {
                    if (!Field[k])
                        Field[k] = c;
                    matched = true;
                    break;
                }
            }
            if (matched || !base || std::strncmp(name, base, baseLen) != 0)
                continue;
            const char* p = name + baseLen;
            ItemRef r;
            r.At = c;
            if (!ParseIndex(p, r.I))
                continue;
            if (twoIndexes && (*p++ != '_' || !ParseIndex(p, r.J)))
                continue;
            if (*p == '\0')
                Items.push_back(r);
        }
    }
};

// The counts of a list read from a file (nx by ny for a grid, nx alone for a
// list): each bounded by the highest item number present that is neither
// above it nor, for a grid, beside it (a negative count is 0). The entries
// count against the file's limit; past it the file is refused and the list
// reads as empty.
template <std::size_t N>
void BoundCounts(const Scan<N>& scan, std::int32_t& nx, std::int32_t* ny = nullptr)
{
    const std::int32_t limX = std::max(nx, 0);
    const std::int32_t limY = ny ? std::max(*ny, 0) : 0;
    std::int32_t bx = 0;
    std::int32_t by = 0;
    for (const ItemRef& r : scan.Items) {
        if (r.I <= limX && r.J <= limY) {
            bx = std::max(bx, r.I);
            by = std::max(by, r.J);
        }
    }
    const std::int64_t entries = ny ? std::int64_t(bx) * by : bx;
    const XmlTree::Reader* file = scan.Parent.File();
    if (entries > 0 && file && !file->Take(entries))
        bx = by = 0;
    nx = bx;
    if (ny)
        *ny = by;
}

// Calls read(item, entry) for each item 1..n by number, the first of each
// name.
template <class Read>
void ReadItems(const std::vector<ItemRef>& items, std::int32_t n, Read read)
{
    std::vector<bool> seen(std::size_t(n) + 1);
    for (const ItemRef& r : items) {
        if (r.I > n || seen[std::size_t(r.I)])
            continue;
        seen[std::size_t(r.I)] = true;
        read(r.At, r.I);
    }
}

// The count from countNode (bounded), or the count as it was when the file
// has none; the list is resized to it keeping its entries, and each item
// present is read into its entry.
template <std::size_t N, class L, class Read>
void ReadList(const Scan<N>& scan, Node countNode, L& list, std::int32_t& count, Read read)
{
    std::int32_t n = std::max(count, 0);
    std::int32_t c = 0;
    if (countNode && ParseLong(countNode.Value(), c)) {
        BoundCounts(scan, c);
        n = c;
    }
    count = n;
    if (n > 0 || !list.isEmpty())
        recs::ResizeTo(list, n);
    if (n > 0)
        ReadItems(scan.Items, n, [&](Node item, std::int32_t i) { read(item, list[i]); });
}

// Reads the grid items into a fresh 0..nx by 0..ny grid.
template <class T, class Read>
void ReadGrid(const std::vector<ItemRef>& items, std::int32_t nx, std::int32_t ny, Grid2D<T>& grid,
              Read read)
{
    if (nx > 0 && ny > 0)
        grid.Resize(nx, ny);
    else
        grid.Clear();
    std::vector<bool> seen(std::size_t(nx + 1) * std::size_t(ny + 1));
    for (const ItemRef& r : items) {
        if (r.I > nx || r.J > ny)
            continue;
        const std::size_t k = std::size_t(r.J) * std::size_t(nx + 1) + std::size_t(r.I);
        if (seen[k])
            continue;
        seen[k] = true;
        if (T* cell = grid.Ptr(r.I, r.J))
            read(r.At, *cell);
    }
}

void ReadPoint(Node item, Vertex& v)
{
    const Scan<5> s(item, {"X", "Y", "Size", "Color", "Selected"});
    ReadDoubleNode(s.Field[0], v.X);
    ReadDoubleNode(s.Field[1], v.Y);
    ReadDoubleNode(s.Field[2], v.Size);
    ReadLongNode(s.Field[3], v.Color);
    ReadBooleanNode(s.Field[4], v.Selected);
}

template <std::size_t N>
void ReadPointNodes(const Scan<N>& scan, Node countNode, VertexList& points, std::int32_t& count)
{
    ReadList(scan, countNode, points, count, ReadPoint);
}

// Corners 1..4 of a quad; PointCount selects how many (all four when the
// file has none).
template <std::size_t N>
void ReadCorners(const Scan<N>& scan, Node countNode, Quad& q)
{
    std::int32_t n = 4;
    ReadLongNode(countNode, n);
    n = std::clamp(n, 0, 4);
    ReadItems(scan.Items, n, [&q](Node item, std::int32_t i) { ReadPoint(item, q[std::size_t(i)]); });
}

void ReadCrossSection(Node item, CrossSection& x)
{
    const Scan<5> s(item, {"Name", "Color", "NumberOfSlices", "SubDivisions", "PointCount"},
                    "Point");
    ReadPointNodes(s, s.Field[4], x.Points, x.PointCount);
    ReadTextNode(s.Field[0], x.Name);
    ReadLongNode(s.Field[1], x.Color);
    ReadLongNode(s.Field[2], x.NumberOfSlices);
    ReadLongNode(s.Field[3], x.SubDivisions);
}

void ReadCrossSectionList(Node container, const char* countName, const char* base,
                          CrossSectionList& list, std::int32_t& count)
{
    const Scan<1> s(container, {countName}, base);
    ReadList(s, s.Field[0], list, count, ReadCrossSection);
}

void ReadSegment(Node item, Segment& seg)
{
    const Scan<5> s(item, {"Name", "Color", "PointCount", "CrossSections", "CrossSectionsTop"},
                    "Point");
    ReadPointNodes(s, s.Field[2], seg.Points, seg.PointCount);
    ReadTextNode(s.Field[0], seg.Name);
    ReadLongNode(s.Field[1], seg.Color);
    ReadCrossSectionList(s.Field[3], "CrossSectionCount", "CrossSection", seg.CrossSections,
                         seg.CrossSectionCount);
    ReadCrossSectionList(s.Field[4], "CrossSectionTopCount", "CrossSectionTop",
                         seg.CrossSectionsTop, seg.CrossSectionTopCount);
}

void ReadMesh(Node item, Mesh& m)
{
    const Scan<2> s(item, {"Name", "SegmentCount"}, "Segment");
    ReadTextNode(s.Field[0], m.Name);
    ReadList(s, s.Field[1], m.Segments, m.SegmentCount, ReadSegment);
}

void ReadInfoText(Node item, InfoText& t)
{
    const Scan<9> s(item,
                    {"Text", "FontName", "FontSize", "FontBold", "Width", "Height", "Color",
                     "LockSize", "PointCount"},
                    "Point");
    ReadTextNode(s.Field[0], t.Text);
    ReadTextNode(s.Field[1], t.FontName);
    ReadDoubleNode(s.Field[2], t.FontSize);
    ReadBooleanNode(s.Field[3], t.FontBold);
    ReadDoubleNode(s.Field[4], t.Width);
    ReadDoubleNode(s.Field[5], t.Height);
    ReadLongNode(s.Field[6], t.Color);
    ReadBooleanNode(s.Field[7], t.LockSize);
    ReadCorners(s, s.Field[8], t.Points);
}

void ReadTile(Node item, Tile& t)
{
    const Scan<3> s(item, {"Width", "Height", "PointCount"}, "Point");
    ReadDoubleNode(s.Field[0], t.Width);
    ReadDoubleNode(s.Field[1], t.Height);
    ReadCorners(s, s.Field[2], t.Points);
}

void ReadElement(Node item, Element& e)
{
    const Scan<13> s(item,
                     {"Name", "TileDrawColor", "TileDrawSize", "PointDrawColor", "PointDrawSize",
                      "JointSize", "JointsLeftRightCreated", "JointsTopBottomCreated",
                      "ParentIndex", "SliceIndex", "MaterialIndex", "TileXCount", "TileYCount"},
                     "Tile", true);
    ReadTextNode(s.Field[0], e.Name);
    ReadLongNode(s.Field[1], e.TileDrawColor);
    ReadLongNode(s.Field[2], e.TileDrawSize);
    ReadLongNode(s.Field[3], e.PointDrawColor);
    ReadLongNode(s.Field[4], e.PointDrawSize);
    ReadDoubleNode(s.Field[5], e.JointSize);
    ReadBooleanNode(s.Field[6], e.JointsLeftRightCreated);
    ReadBooleanNode(s.Field[7], e.JointsTopBottomCreated);
    ReadLongNode(s.Field[8], e.ParentIndex);
    ReadLongNode(s.Field[9], e.SliceIndex);
    ReadLongNode(s.Field[10], e.MaterialIndex);
    ReadLongNode(s.Field[11], e.TileXCount);
    ReadLongNode(s.Field[12], e.TileYCount);
    BoundCounts(s, e.TileXCount, &e.TileYCount);
    ReadGrid(s.Items, e.TileXCount, e.TileYCount, e.Tiles, ReadTile);
}

void ReadElementMatrix(Node m, Grid2D<std::int32_t>& matrix, std::int32_t& nx, std::int32_t& ny)
{
    const Scan<2> s(m, {"ElementMatrixNX", "ElementMatrixNY"}, "ElementMatrix", true);
    std::int32_t rx = nx;
    std::int32_t ry = ny;
    if (m) {
        ReadLongNode(s.Field[0], rx);
        ReadLongNode(s.Field[1], ry);
        BoundCounts(s, rx, &ry);
    }
    nx = std::max(rx, 0);
    ny = std::max(ry, 0);
    ReadGrid(s.Items, nx, ny, matrix,
             [](Node cell, std::int32_t& v) { ParseLong(cell.Value(), v); });
}

void ReadMaterial(Node item, Material& m)
{
    const Scan<5> s(item, {"Name", "Color", "TextureFileName", "TileU", "TileV"});
    ReadTextNode(s.Field[0], m.Name);
    ReadLongNode(s.Field[1], m.Color);
    ReadTextNode(s.Field[2], m.TextureFileName);
    ReadDoubleNode(s.Field[3], m.TileU);
    ReadDoubleNode(s.Field[4], m.TileV);
}

void ReadCanvasNode(CanvasRecord& canvas, QString& outputMode, Node root)
{
    const Scan<8> s(root.Child("Canvas"),
                    {"OutputMode", "Top", "Left", "Height", "Width", "PictureFileName",
                     "Resolution", "CenterBackGroundImage"});
    outputMode.clear();
    ReadTextNode(s.Field[0], outputMode);
    ReadDoubleNode(s.Field[1], canvas.Top);
    ReadDoubleNode(s.Field[2], canvas.Left);
    ReadDoubleNode(s.Field[3], canvas.Height);
    ReadDoubleNode(s.Field[4], canvas.Width);
    ReadTextNode(s.Field[5], canvas.PictureFileName);
    ReadDoubleNode(s.Field[6], canvas.Resolution);
    ReadBooleanNode(s.Field[7], canvas.CenterBackGroundImage);
}

}  // namespace

// ---- Value forms ----------------------------------------------------------------

QByteArray DoubleText(double v) { return QByteArray(FormatDouble(v).s); }
QByteArray SingleText(float v) { return QByteArray(FormatSingle(v).s); }

bool ParseDouble(const char* text, double& v)
{
    if (!text)
        return false;
    const char* b = text;
    const char* e = text + std::strlen(text);
    while (b < e && IsSpace(*b))
        ++b;
    while (e > b && IsSpace(e[-1]))
        --e;
    if (b < e && *b == '+' && ++b < e && *b == '-')
        return false;
    if (b == e || e - b > 400)
        return false;
    const std::size_t len = std::size_t(e - b);
    // "." is the decimal separator; without one, a lone "," is.
    char buf[408];
    const char* comma = static_cast<const char*>(std::memchr(b, ',', len));
    if (comma) {
        if (std::memchr(b, '.', len) || std::memchr(comma + 1, ',', std::size_t(e - comma - 1)))
            return false;
        std::memcpy(buf, b, len);
        buf[comma - b] = '.';
        b = buf;
    }
    double r = 0;
    const auto res = std::from_chars(b, b + len, r, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != b + len || !std::isfinite(r))
        return false;
    v = r;
    return true;
}

bool ParseSingle(const char* text, float& v)
{
    double d = 0;
    if (!ParseDouble(text, d) || std::abs(d) > 3.4028234663852886e38)
        return false;
    v = float(d);
    return true;
}

bool ParseLong(const char* text, std::int32_t& v)
{
    double d = 0;
    if (!ParseDouble(text, d))
        return false;
    const auto l = platform::ToLong(d);
    if (!l)
        return false;
    v = *l;
    return true;
}

bool ParseBoolean(const char* text, bool& v)
{
    if (!text)
        return false;
    const QByteArray t = QByteArray(text).trimmed();
    if (t.compare("True", Qt::CaseInsensitive) == 0) {
        v = true;
        return true;
    }
    if (t.compare("False", Qt::CaseInsensitive) == 0) {
        v = false;
        return true;
    }
    double d = 0;
    if (!ParseDouble(text, d))
        return false;
    v = d != 0;
    return true;
}

QString XmlSafeText(const QString& text)
{
    const auto allowed = [](char32_t c) {
        return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
            || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
    };
    QString out;
    const qsizetype n = text.size();
    for (qsizetype k = 0; k < n; ++k) {
        const QChar c = text.at(k);
        if (c.isHighSurrogate() && k + 1 < n && text.at(k + 1).isLowSurrogate()) {
            out.append(c);
            out.append(text.at(++k));
        } else if (!c.isSurrogate() && allowed(c.unicode())) {
            out.append(c);
        }
    }
    return out;
}

// ---- The tree ----------------------------------------------------------------------

namespace {

// The tree of the file read, or nullptr (after the message) when its root
// holds none of the sections of a document.
std::unique_ptr<XmlTree> ReadTree(const QString& path, std::unique_ptr<XmlTree::Reader> in)
{
    in->Path = path;
    auto tree = std::make_unique<XmlTree>();
    tree->In = std::move(in);
    for (Node c = Node::Root(*tree).FirstChild(); c; c = c.Next()) {
        for (const char* name : kSectionNames) {
            if (std::strcmp(c.Name(), name) == 0)
                return tree;
        }
    }
    ShowError(QStringLiteral("\"%1\" is not a Corvane file: it holds none of the sections of one.")
                  .arg(path));
    return nullptr;
}

}  // namespace

std::unique_ptr<XmlTree> NewXmlDocument(const QString& path, const CanvasRecord& canvas,
                                        const QString& outputMode)
{
    auto tree = std::make_unique<XmlTree>();
    tree->Out = std::make_unique<XmlTree::Writer>(path);
    tree->Out->Put("<?xml version=\"1.0\"?>");
    tree->Out->Start("File");
    WriteHeaderSection(*tree);
    WriteCanvasNode(canvas, outputMode, *tree);
    return tree;
}

std::unique_ptr<XmlTree> OpenXmlDocument(const QString& path)
{
    QFile file;
    QString error;
    if (!platform::OpenRegularFile(file, path, error)) {
        ShowError(QStringLiteral("Could not open \"%1\": %2").arg(path, error));
        return nullptr;
    }
    const auto cannotRead = [&] {
        ShowError(QStringLiteral("Could not read \"%1\": %2").arg(path, file.errorString()));
    };
    auto in = std::make_unique<XmlTree::Reader>();
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    if (!ReadWhole(file, data, size)) {
        cannotRead();
        return nullptr;
    }
    if (!file.isSequential()) {
        in->Buffer = std::move(data);
        in->Text = in->Buffer.get();
        if (PieceIndexer(in->Buffer.get(), size, in->Nodes).Run()) {
            in->PieceByPiece = true;
            return ReadTree(path, std::move(in));
        }
        // Parsed in part: read it again for pugixml on the whole file.
        in = std::make_unique<XmlTree::Reader>();
        if (!file.seek(0) || !ReadWhole(file, data, size)) {
            cannotRead();
            return nullptr;
        }
    }

    // pugixml on the whole file, copying the names and texts out of its tree.
    {
        pugi::xml_document doc;
        const pugi::xml_parse_result r = doc.load_buffer(data.get(), size, kParseFlags);
        if (!r) {
            const auto [line, column] = LineAndColumn(data.get(), size, r.offset);
            ShowError(
                QStringLiteral("\"%1\" is not a well-formed XML file: %2 (line %3, column %4).")
                    .arg(path, QString::fromUtf8(r.description()))
                    .arg(line)
                    .arg(column));
            return nullptr;
        }
        data.reset();
        in->Nodes.reserve(size / 4 + 2);  // at most; only what is used takes memory
        std::vector<char>& pool = in->Pool;
        pool.push_back('\0');
        const auto place = [&pool](const char* s) {
            if (!*s)
                return std::uint32_t(0);
            const std::size_t at = pool.size();
            pool.insert(pool.end(), s, s + std::strlen(s) + 1);
            return at < kNoPlace ? std::uint32_t(at) : kNoPlace;
        };
        const pugi::xml_node root = doc.document_element();
        std::vector<std::uint32_t> open;
        if (root && !AppendElements(root, in->Nodes, place, open)) {
            ShowError(QStringLiteral("Could not read \"%1\": it holds too much.").arg(path));
            return nullptr;
        }
    }
    in->Text = in->Pool.data();
    return ReadTree(path, std::move(in));
}

bool ListsWithinLimit(const XmlTree& tree)
{
    if (!tree.In || !tree.In->OverLimit)
        return true;
    static_assert(MaxListEntries == 10'000'000, "the message names the limit");
    ShowError(QStringLiteral("Could not read \"%1\": its lists pass the limit of 10,000,000 "
                             "points or tiles.")
                  .arg(tree.In->Path));
    return false;
}

bool SaveXmlDocument(XmlTree& tree)
{
    if (!tree.Out)
        return false;
    XmlTree::Writer& w = *tree.Out;
    if (w.Finish())
        return true;
    ShowError(QStringLiteral("Could not save \"%1\": %2").arg(w.Path, w.Error));
    return false;
}

// ---- Sections ----------------------------------------------------------------------

void WriteHeaderSection(XmlTree& tree)
{
    Out* w = WritableSection(tree, kHeader);
    if (!w)
        return;
    AddText(*w, "ApplicationName", "Quarnel");
    AddText(*w, "Version", CORVANE_VERSION);
    AddString(*w, "DateCreated",
              QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    AddText(*w, "Info", "A Corvane pattern document, made with the cut-out pattern designer.");
}

void WriteCanvasNode(const CanvasRecord& canvas, const QString& outputMode, XmlTree& tree)
{
    Out* w = WritableSection(tree, kCanvas);
    if (!w)
        return;
    AddString(*w, "OutputMode", outputMode);
    AddDouble(*w, "Top", canvas.Top);
    AddDouble(*w, "Left", canvas.Left);
    AddDouble(*w, "Height", canvas.Height);
    AddDouble(*w, "Width", canvas.Width);
    AddString(*w, "PictureFileName", canvas.PictureFileName);
    AddDouble(*w, "Resolution", canvas.Resolution);
    AddBoolean(*w, "CenterBackGroundImage", canvas.CenterBackGroundImage);
}

void ReadCanvasSection(const XmlTree& tree, CanvasRecord& canvas, QString& outputMode)
{
    ReadCanvasNode(canvas, outputMode, Node::Root(tree));
}

void WriteRulerSection(XmlTree& tree, const QList<Guide>& hGuides, std::int32_t hCount,
                       const QList<Guide>& vGuides, std::int32_t vCount, float originX,
                       float originY)
{
    Out* w = WritableSection(tree, kRuler);
    if (!w)
        return;
    AddSingle(*w, "OriginX", originX);
    AddSingle(*w, "OriginY", originY);
    WriteGuides(*w, "HGuides", "HGuideCount", "Y", hGuides, hCount, true);
    WriteGuides(*w, "VGuides", "VGuideCount", "X", vGuides, vCount, false);
}

void ReadRulerSection(const XmlTree& tree, QList<Guide>& hGuides, std::int32_t& hCount,
                      QList<Guide>& vGuides, std::int32_t& vCount, float& originX,
                      float& originY)
{
    const Scan<4> s(Section(tree, kRuler), {"OriginX", "OriginY", "HGuides", "VGuides"});
    ReadSingleNode(s.Field[0], originX);
    ReadSingleNode(s.Field[1], originY);
    const Scan<1> h(s.Field[2], {"HGuideCount"}, "Y");
    ReadList(h, h.Field[0], hGuides, hCount,
             [](Node n, Guide& g) { ParseSingle(n.Value(), g.Y); });
    const Scan<1> v(s.Field[3], {"VGuideCount"}, "X");
    ReadList(v, v.Field[0], vGuides, vCount,
             [](Node n, Guide& g) { ParseSingle(n.Value(), g.X); });
}

void WriteSymmetrySection(XmlTree& tree, const Vertex& symmetry)
{
    Out* w = WritableSection(tree, kSymmetry);
    if (!w)
        return;
    AddLong(*w, "PointCount", 1);
    w->Start("Point1");
    WritePoint(*w, symmetry);
    w->End();
}

void ReadSymmetrySection(const XmlTree& tree, Vertex& symmetry)
{
    const Scan<1> s(Section(tree, kSymmetry), {"PointCount"}, "Point");
    VertexList points;
    std::int32_t count = 1;
    ReadPointNodes(s, s.Field[0], points, count);
    symmetry = recs::Get(points, count, 1);
}

void WriteUserPointsSection(XmlTree& tree, const VertexList& points, std::int32_t count)
{
    if (Out* w = WritableSection(tree, kUserPoints))
        WritePointNodes(*w, points, count);
}

void ReadUserPointsSection(const XmlTree& tree, VertexList& points, std::int32_t& count)
{
    const Scan<1> s(Section(tree, kUserPoints), {"PointCount"}, "Point");
    ReadPointNodes(s, s.Field[0], points, count);
}

void WriteSegmentsSection(XmlTree& tree, const CowList<Segment>& segments, std::int32_t count)
{
    if (Out* w = WritableSection(tree, kSegments))
        WriteSegmentNodes(*w, segments, count);
}

void ReadSegmentsSection(const XmlTree& tree, CowList<Segment>& segments, std::int32_t& count)
{
    const Scan<1> s(Section(tree, kSegments), {"SegmentCount"}, "Segment");
    ReadList(s, s.Field[0], segments, count, ReadSegment);
}

void WriteMeshSection(XmlTree& tree, const QList<Mesh>& meshes, std::int32_t count)
{
    Out* w = WritableSection(tree, kMesh);
    if (!w)
        return;
    WriteList(*w, "MeshCount", "Mesh", meshes, count, [](Out& o, const Mesh& m) {
        AddString(o, "Name", m.Name);
        WriteSegmentNodes(o, m.Segments, m.SegmentCount);
    });
}

void ReadMeshSection(const XmlTree& tree, QList<Mesh>& meshes, std::int32_t& count)
{
    const Scan<1> s(Section(tree, kMesh), {"MeshCount"}, "Mesh");
    ReadList(s, s.Field[0], meshes, count, ReadMesh);
}

void WriteInfoTextSection(XmlTree& tree, const QList<InfoText>& texts, std::int32_t count)
{
    if (Out* w = WritableSection(tree, kInfoText))
        WriteList(*w, "InfoTextCount", "InfoText", texts, count, WriteInfoText);
}

void ReadInfoTextSection(const XmlTree& tree, QList<InfoText>& texts, std::int32_t& count)
{
    const Scan<1> s(Section(tree, kInfoText), {"InfoTextCount"}, "InfoText");
    ReadList(s, s.Field[0], texts, count, ReadInfoText);
}

void WriteElementsSection(XmlTree& tree, const CowList<Element>& elements, std::int32_t count,
                          const Grid2D<std::int32_t>& matrix, std::int32_t nx, std::int32_t ny)
{
    Out* w = WritableSection(tree, kElements);
    if (!w)
        return;
    WriteList(*w, "ElementCount", "Element", elements, count, WriteElement);
    w->Start("ElementMatrix");
    const std::int32_t mx = std::clamp(nx, 0, std::max(matrix.UpperX(), 0));
    const std::int32_t my = std::clamp(ny, 0, std::max(matrix.UpperY(), 0));
    AddLong(*w, "ElementMatrixNX", mx);
    AddLong(*w, "ElementMatrixNY", my);
    for (std::int32_t i = 1; i <= mx; ++i) {
        for (std::int32_t j = 1; j <= my; ++j)
            AddLong(*w, ItemName("ElementMatrix", i, j).s, matrix.Ref(i, j));
    }
    w->End();
}

void ReadElementsSection(const XmlTree& tree, CowList<Element>& elements, std::int32_t& count,
                         Grid2D<std::int32_t>& matrix, std::int32_t& nx, std::int32_t& ny)
{
    const Scan<2> s(Section(tree, kElements), {"ElementCount", "ElementMatrix"}, "Element");
    ReadList(s, s.Field[0], elements, count, ReadElement);
    ReadElementMatrix(s.Field[1], matrix, nx, ny);
}

void WriteMaterialsSection(XmlTree& tree, const QList<Material>& materials, std::int32_t count)
{
    if (Out* w = WritableSection(tree, kMaterials))
        WriteList(*w, "MaterialCount", "Material", materials, count, WriteMaterial);
}

void ReadMaterialsSection(const XmlTree& tree, QList<Material>& materials, std::int32_t& count)
{
    const Scan<1> s(Section(tree, kMaterials), {"MaterialCount"}, "Material");
    ReadList(s, s.Field[0], materials, count, ReadMaterial);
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
