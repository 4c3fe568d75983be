#include "modXML.h"

#include "platform/Dialogs.h"
#include "platform/Numeric.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#ifndef CORVANE_VERSION
#define CORVANE_VERSION "1.0.0"
#endif

namespace modXML {
namespace {

using Node = pugi::xml_node;

constexpr unsigned kParseFlags =
    pugi::parse_default | pugi::parse_embed_pcdata | pugi::parse_ws_pcdata_single;

void ShowError(const QString& text)
{
    platform::MsgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Critical);
}

// ---- Value texts -------------------------------------------------------------

struct NumText {
    char s[40];
};

NumText FormatDouble(double v)
{
    NumText t{};
    const auto r = std::to_chars(t.s, t.s + sizeof t.s - 1, v, std::chars_format::general, 15);
    *r.ptr = '\0';
    return t;
}

NumText FormatSingle(float v)
{
    NumText t{};
    const auto r = std::to_chars(t.s, t.s + sizeof t.s - 1, v, std::chars_format::general, 7);
    *r.ptr = '\0';
    return t;
}

NumText FormatLong(std::int32_t v)
{
    NumText t{};
    const auto r = std::to_chars(t.s, t.s + sizeof t.s - 1, v);
    *r.ptr = '\0';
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
    return t;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// ---- Writing -----------------------------------------------------------------

Node AddText(Node parent, const char* name, const char* text)
{
    Node n = parent.append_child(name);
    if (*text)
        n.append_child(pugi::node_pcdata).set_value(text);
    return n;
}

void AddString(Node parent, const char* name, const QString& text)
{
    AddText(parent, name, XmlSafeText(text).toUtf8().constData());
}

void AddDouble(Node parent, const char* name, double v) { AddText(parent, name, FormatDouble(v).s); }
void AddSingle(Node parent, const char* name, float v) { AddText(parent, name, FormatSingle(v).s); }
void AddLong(Node parent, const char* name, std::int32_t v) { AddText(parent, name, FormatLong(v).s); }
void AddBoolean(Node parent, const char* name, bool v)
{
    AddText(parent, name, v ? "True" : "False");
}

// The section under the root, made when it is missing.
Node WritableSection(XmlTree& tree, const char* name)
{
    Node s = tree.Section(name);
    return s ? s : tree.Root().append_child(name);
}

void WritePoint(Node parent, const char* name, const Vertex& v)
{
    Node n = parent.append_child(name);
    AddDouble(n, "X", v.X);
    AddDouble(n, "Y", v.Y);
    AddDouble(n, "Size", v.Size);
    AddLong(n, "Color", v.Color);
    AddBoolean(n, "Selected", v.Selected);
}

void WritePointNodes(const VertexList& points, std::int32_t count, Node parent)
{
    const std::int32_t n = recs::Bound(points, count);
    AddLong(parent, "PointCount", n);
    for (std::int32_t i = 1; i <= n; ++i)
        WritePoint(parent, ItemName("Point", i).s, points.at(i));
}

void WriteCorners(const Quad& q, Node parent)
{
    AddLong(parent, "PointCount", 4);
    for (std::int32_t i = 1; i <= 4; ++i)
        WritePoint(parent, ItemName("Point", i).s, q[std::size_t(i)]);
}

void WriteCrossSectionList(const QList<CrossSection>& list, std::int32_t count, Node segItem,
                           const char* container, const char* countName, const char* base)
{
    Node c = segItem.append_child(container);
    const std::int32_t n = recs::Bound(list, count);
    AddLong(c, countName, n);
    for (std::int32_t i = 1; i <= n; ++i) {
        const CrossSection& x = list.at(i);
        Node item = c.append_child(ItemName(base, i).s);
        AddString(item, "Name", x.Name);
        AddLong(item, "Color", x.Color);
        AddLong(item, "NumberOfSlices", x.NumberOfSlices);
        AddLong(item, "SubDivisions", x.SubDivisions);
        WritePointNodes(x.Points, x.PointCount, item);
    }
}

void WriteSegmentNodes(const QList<Segment>& segments, std::int32_t count, Node parent)
{
    const std::int32_t n = recs::Bound(segments, count);
    AddLong(parent, "SegmentCount", n);
    for (std::int32_t i = 1; i <= n; ++i) {
        const Segment& s = segments.at(i);
        Node item = parent.append_child(ItemName("Segment", i).s);
        AddString(item, "Name", s.Name);
        AddLong(item, "Color", s.Color);
        WritePointNodes(s.Points, s.PointCount, item);
        WriteCrossSectionList(s.CrossSections, s.CrossSectionCount, item, "CrossSections",
                              "CrossSectionCount", "CrossSection");
        WriteCrossSectionList(s.CrossSectionsTop, s.CrossSectionTopCount, item,
                              "CrossSectionsTop", "CrossSectionTopCount", "CrossSectionTop");
    }
}

void WriteTileNodes(const Element& e, Node item)
{
    const std::int32_t nx = std::clamp(e.TileXCount, 0, std::max(e.Tiles.UpperX(), 0));
    const std::int32_t ny = std::clamp(e.TileYCount, 0, std::max(e.Tiles.UpperY(), 0));
    AddLong(item, "TileXCount", nx);
    AddLong(item, "TileYCount", ny);
    for (std::int32_t x = 1; x <= nx; ++x) {
        for (std::int32_t y = 1; y <= ny; ++y) {
            const Tile& t = e.Tiles.Ref(x, y);
            Node tile = item.append_child(ItemName("Tile", x, y).s);
            AddDouble(tile, "Width", t.Width);
            AddDouble(tile, "Height", t.Height);
            WriteCorners(t.Points, tile);
        }
    }
}

void WriteGuides(Node parent, const char* container, const char* countName, const char* base,
                 const QList<Guide>& guides, std::int32_t count, bool horizontal)
{
    const std::int32_t n = recs::Bound(guides, count);
    std::int32_t active = 0;
    for (std::int32_t i = 1; i <= n; ++i)
        active += guides.at(i).Active ? 1 : 0;
    Node c = parent.append_child(container);
    AddLong(c, countName, active);
    std::int32_t k = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
        const Guide& g = guides.at(i);
        if (g.Active)
            AddSingle(c, ItemName(base, ++k).s, horizontal ? g.Y : g.X);
    }
}

// ---- Reading -----------------------------------------------------------------

void ReadDoubleNode(Node n, double& v)
{
    if (n)
        ParseDouble(n.child_value(), v);
}
void ReadSingleNode(Node n, float& v)
{
    if (n)
        ParseSingle(n.child_value(), v);
}
void ReadLongNode(Node n, std::int32_t& v)
{
    if (n)
        ParseLong(n.child_value(), v);
}
void ReadBooleanNode(Node n, bool& v)
{
    if (n)
        ParseBoolean(n.child_value(), v);
}
void ReadTextNode(Node n, QString& v)
{
    if (n)
        v = QString::fromUtf8(n.child_value());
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
    std::array<Node, N> Field{};
    std::vector<ItemRef> Items;
    std::int32_t Children = 0;

    Scan(Node parent, const std::array<const char*, N>& names, const char* base = nullptr,
         bool twoIndexes = false)
    {
        const std::size_t baseLen = base ? std::strlen(base) : 0;
        for (Node c = parent.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element)
                continue;
            ++Children;
            const char* name = c.name();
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

// The count read from a file, bounded by the items present: the highest
// item number that is neither above the count nor above the number of
// children (so a list never holds more entries than its element has
// children); a negative count is 0.
std::int32_t BoundCount(std::int32_t count, const std::vector<ItemRef>& items, std::int32_t children)
{
    const std::int32_t limit = std::min(std::max(count, 0), children);
    std::int32_t best = 0;
    for (const ItemRef& r : items) {
        if (r.I <= limit && r.I > best)
            best = r.I;
    }
    return best;
}

// Items 1..n by number, the first of each name.
std::vector<Node> ItemTable(const std::vector<ItemRef>& items, std::int32_t n)
{
    std::vector<Node> table(std::size_t(n) + 1);
    for (const ItemRef& r : items) {
        if (r.I <= n && !table[std::size_t(r.I)])
            table[std::size_t(r.I)] = r.At;
    }
    return table;
}

// The count from countNode (bounded), or the count as it was when the file
// has none; the list is resized to it keeping its entries, and each item
// present is read into its entry.
template <std::size_t N, class L, class Read>
void ReadList(const Scan<N>& scan, Node countNode, L& list, std::int32_t& count, Read read)
{
    std::int32_t n = std::max(count, 0);
    std::int32_t c = 0;
    if (countNode && ParseLong(countNode.child_value(), c))
        n = BoundCount(c, scan.Items, scan.Children);
    count = n;
    if (n > 0 || !list.isEmpty())
        recs::ResizeTo(list, n);
    if (n == 0 || scan.Items.empty())
        return;
    const std::vector<Node> table = ItemTable(scan.Items, n);
    for (std::int32_t i = 1; i <= n; ++i) {
        if (table[std::size_t(i)])
            read(table[std::size_t(i)], list[i]);
    }
}

// Two-number counts bounded by the items present; a grid with more cells
// than its element has children is refused (both 0).
void BoundGrid(std::int32_t& nx, std::int32_t& ny, const std::vector<ItemRef>& items,
               std::int32_t children)
{
    const std::int32_t limX = std::min(std::max(nx, 0), children);
    const std::int32_t limY = std::min(std::max(ny, 0), children);
    nx = ny = 0;
    for (const ItemRef& r : items) {
        if (r.I <= limX && r.J <= limY) {
            nx = std::max(nx, r.I);
            ny = std::max(ny, r.J);
        }
    }
    if (std::int64_t(nx) * ny > children)
        nx = ny = 0;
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
    const std::vector<Node> table = ItemTable(scan.Items, n);
    for (std::int32_t i = 1; i <= n; ++i) {
        if (table[std::size_t(i)])
            ReadPoint(table[std::size_t(i)], q[std::size_t(i)]);
    }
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
                          QList<CrossSection>& list, std::int32_t& count)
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
    BoundGrid(e.TileXCount, e.TileYCount, s.Items, s.Children);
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
        BoundGrid(rx, ry, s.Items, s.Children);
    }
    nx = std::max(rx, 0);
    ny = std::max(ry, 0);
    ReadGrid(s.Items, nx, ny, matrix,
             [](Node cell, std::int32_t& v) { ParseLong(cell.child_value(), v); });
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

// 1-based line and column (in characters) of a byte offset.
std::pair<int, int> LineAndColumn(const QByteArray& data, qint64 offset)
{
    offset = std::clamp<qint64>(offset, 0, data.size());
    int line = 1;
    int column = 1;
    for (qint64 k = 0; k < offset; ++k) {
        const char c = data.at(k);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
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
    char buf[408];
    std::memcpy(buf, b, std::size_t(e - b));
    const std::size_t len = std::size_t(e - b);
    // "." is the decimal separator; without one, a lone "," is.
    if (!std::memchr(buf, '.', len)) {
        char* comma = static_cast<char*>(std::memchr(buf, ',', len));
        if (comma) {
            if (std::memchr(comma + 1, ',', len - std::size_t(comma + 1 - buf)))
                return false;
            *comma = '.';
        }
    }
    double r = 0;
    const auto res = std::from_chars(buf, buf + len, r, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != buf + len || !std::isfinite(r))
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

std::unique_ptr<XmlTree> NewXmlDocument(const CanvasRecord& canvas, const QString& outputMode)
{
    auto tree = std::make_unique<XmlTree>();
    Node root = tree->Doc.append_child("File");
    WriteHeaderSection(root);
    Node c = tree->Doc.document_element().append_child("Canvas");
    WriteCanvasNode(canvas, outputMode, c);
    for (const char* name : {"Ruler", "Symmetry", "UserPoints", "Segments", "Mesh", "InfoText",
                             "Elements", "Materials"})
        root.append_child(name);
    return tree;
}

std::unique_ptr<XmlTree> OpenXmlDocument(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(QStringLiteral("Could not open \"%1\": %2").arg(path, file.errorString()));
        return nullptr;
    }
    // The file goes into a buffer that the tree owns and parses in place.
    QByteArray data;
    const qint64 size = file.size();
    void* buffer = nullptr;
    qint64 got = 0;
    if (size > 0) {
        buffer = pugi::get_memory_allocation_function()(std::size_t(size));
        if (buffer)
            got = file.read(static_cast<char*>(buffer), size);
    } else {
        data = file.readAll();  // not a plain file, or an empty one
        got = data.size();
        buffer = pugi::get_memory_allocation_function()(std::size_t(got > 0 ? got : 1));
        if (buffer && got > 0)
            std::memcpy(buffer, data.constData(), std::size_t(got));
    }
    if (!buffer || got < 0 || (size > 0 && got != size)) {
        if (buffer)
            pugi::get_memory_deallocation_function()(buffer);
        ShowError(QStringLiteral("Could not read \"%1\": %2").arg(path, file.errorString()));
        return nullptr;
    }
    auto tree = std::make_unique<XmlTree>();
    const pugi::xml_parse_result r =
        tree->Doc.load_buffer_inplace_own(buffer, std::size_t(got), kParseFlags);
    if (!r) {
        file.seek(0);
        const auto [line, column] = LineAndColumn(file.readAll(), r.offset);
        ShowError(QStringLiteral("\"%1\" is not a well-formed XML file: %2 (line %3, column %4).")
                      .arg(path, QString::fromUtf8(r.description()))
                      .arg(line)
                      .arg(column));
        return nullptr;
    }
    return tree;
}

bool SaveXmlDocument(const XmlTree& tree, const QString& path)
{
    struct Writer : pugi::xml_writer {
        QSaveFile* File = nullptr;
        bool Ok = true;
        void write(const void* data, std::size_t size) override
        {
            if (Ok && File->write(static_cast<const char*>(data), qint64(size)) != qint64(size))
                Ok = false;
        }
    };
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        Writer w;
        w.File = &file;
        tree.Doc.save(w, "", pugi::format_raw, pugi::encoding_utf8);
        ok = w.Ok && file.commit();
    }
    if (!ok) {
        const QString why = file.errorString();
        file.cancelWriting();
        ShowError(QStringLiteral("Could not save \"%1\": %2").arg(path, why));
    }
    return ok;
}

// ---- Sections ----------------------------------------------------------------------

void WriteHeaderSection(Node root)
{
    Node h = root.append_child("Header");
    AddText(h, "ApplicationName", "Quarnel");
    AddText(h, "Version", CORVANE_VERSION);
    AddString(h, "DateCreated",
              QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    AddText(h, "Info", "Corvane pattern document. Made with Corvane, the cut-out pattern designer.");
}

void WriteCanvasNode(const CanvasRecord& canvas, const QString& outputMode, Node node)
{
    AddString(node, "OutputMode", outputMode);
    AddDouble(node, "Top", canvas.Top);
    AddDouble(node, "Left", canvas.Left);
    AddDouble(node, "Height", canvas.Height);
    AddDouble(node, "Width", canvas.Width);
    AddString(node, "PictureFileName", canvas.PictureFileName);
    AddDouble(node, "Resolution", canvas.Resolution);
    AddBoolean(node, "CenterBackGroundImage", canvas.CenterBackGroundImage);
}

void ReadCanvasSection(const XmlTree& tree, CanvasRecord& canvas, QString& outputMode)
{
    ReadCanvasNode(canvas, outputMode, tree.Root());
}

void ReadCanvasNode(CanvasRecord& canvas, QString& outputMode, Node root)
{
    const Scan<8> s(root.child("Canvas"),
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

void WriteRulerSection(XmlTree& tree, const QList<Guide>& hGuides, std::int32_t hCount,
                       const QList<Guide>& vGuides, std::int32_t vCount, float originX,
                       float originY)
{
    Node r = WritableSection(tree, "Ruler");
    AddSingle(r, "OriginX", originX);
    AddSingle(r, "OriginY", originY);
    WriteGuides(r, "HGuides", "HGuideCount", "Y", hGuides, hCount, true);
    WriteGuides(r, "VGuides", "VGuideCount", "X", vGuides, vCount, false);
}

void ReadRulerSection(const XmlTree& tree, QList<Guide>& hGuides, std::int32_t& hCount,
                      QList<Guide>& vGuides, std::int32_t& vCount, float& originX,
                      float& originY)
{
    const Scan<4> s(tree.Section("Ruler"), {"OriginX", "OriginY", "HGuides", "VGuides"});
    ReadSingleNode(s.Field[0], originX);
    ReadSingleNode(s.Field[1], originY);
    const Scan<1> h(s.Field[2], {"HGuideCount"}, "Y");
    ReadList(h, h.Field[0], hGuides, hCount, [](Node n, Guide& g) { ParseSingle(n.child_value(), g.Y); });
    const Scan<1> v(s.Field[3], {"VGuideCount"}, "X");
    ReadList(v, v.Field[0], vGuides, vCount, [](Node n, Guide& g) { ParseSingle(n.child_value(), g.X); });
}

void WriteSymmetrySection(XmlTree& tree, const Vertex& symmetry)
{
    Node s = WritableSection(tree, "Symmetry");
    AddLong(s, "PointCount", 1);
    WritePoint(s, "Point1", symmetry);
}

void ReadSymmetrySection(const XmlTree& tree, Vertex& symmetry)
{
    const Scan<1> s(tree.Section("Symmetry"), {"PointCount"}, "Point");
    VertexList points;
    std::int32_t count = 1;
    ReadPointNodes(s, s.Field[0], points, count);
    symmetry = recs::Get(points, count, 1);
}

void WriteUserPointsSection(XmlTree& tree, const VertexList& points, std::int32_t count)
{
    WritePointNodes(points, count, WritableSection(tree, "UserPoints"));
}

void ReadUserPointsSection(const XmlTree& tree, VertexList& points, std::int32_t& count)
{
    const Scan<1> s(tree.Section("UserPoints"), {"PointCount"}, "Point");
    ReadPointNodes(s, s.Field[0], points, count);
}

void WriteSegmentsSection(XmlTree& tree, const QList<Segment>& segments, std::int32_t count)
{
    WriteSegmentNodes(segments, count, WritableSection(tree, "Segments"));
}

void ReadSegmentsSection(const XmlTree& tree, QList<Segment>& segments, std::int32_t& count)
{
    const Scan<1> s(tree.Section("Segments"), {"SegmentCount"}, "Segment");
    ReadList(s, s.Field[0], segments, count, ReadSegment);
}

void WriteMeshSection(XmlTree& tree, const QList<Mesh>& meshes, std::int32_t count)
{
    Node section = WritableSection(tree, "Mesh");
    const std::int32_t n = recs::Bound(meshes, count);
    AddLong(section, "MeshCount", n);
    for (std::int32_t i = 1; i <= n; ++i) {
        const Mesh& m = meshes.at(i);
        Node item = section.append_child(ItemName("Mesh", i).s);
        AddString(item, "Name", m.Name);
        WriteSegmentNodes(m.Segments, m.SegmentCount, item);
    }
}

void ReadMeshSection(const XmlTree& tree, QList<Mesh>& meshes, std::int32_t& count)
{
    const Scan<1> s(tree.Section("Mesh"), {"MeshCount"}, "Mesh");
    ReadList(s, s.Field[0], meshes, count, ReadMesh);
}

void WriteInfoTextSection(XmlTree& tree, const QList<InfoText>& texts, std::int32_t count)
{
    Node section = WritableSection(tree, "InfoText");
    const std::int32_t n = recs::Bound(texts, count);
    AddLong(section, "InfoTextCount", n);
    for (std::int32_t i = 1; i <= n; ++i) {
        const InfoText& t = texts.at(i);
        Node item = section.append_child(ItemName("InfoText", i).s);
        AddString(item, "Text", t.Text);
        AddString(item, "FontName", t.FontName);
        AddDouble(item, "FontSize", t.FontSize);
        AddBoolean(item, "FontBold", t.FontBold);
        AddDouble(item, "Width", t.Width);
        AddDouble(item, "Height", t.Height);
        AddLong(item, "Color", t.Color);
        AddBoolean(item, "LockSize", t.LockSize);
        WriteCorners(t.Points, item);
    }
}

void ReadInfoTextSection(const XmlTree& tree, QList<InfoText>& texts, std::int32_t& count)
{
    const Scan<1> s(tree.Section("InfoText"), {"InfoTextCount"}, "InfoText");
    ReadList(s, s.Field[0], texts, count, ReadInfoText);
}

void WriteElementsSection(XmlTree& tree, const QList<Element>& elements, std::int32_t count,
                          const Grid2D<std::int32_t>& matrix, std::int32_t nx, std::int32_t ny)
{
    Node section = WritableSection(tree, "Elements");
    const std::int32_t n = recs::Bound(elements, count);
    AddLong(section, "ElementCount", n);
    for (std::int32_t i = 1; i <= n; ++i) {
        const Element& e = elements.at(i);
        Node item = section.append_child(ItemName("Element", i).s);
        AddString(item, "Name", e.Name);
        AddLong(item, "TileDrawColor", e.TileDrawColor);
        AddLong(item, "TileDrawSize", e.TileDrawSize);
        AddLong(item, "PointDrawColor", e.PointDrawColor);
        AddLong(item, "PointDrawSize", e.PointDrawSize);
        AddDouble(item, "JointSize", e.JointSize);
        AddBoolean(item, "JointsLeftRightCreated", e.JointsLeftRightCreated);
        AddBoolean(item, "JointsTopBottomCreated", e.JointsTopBottomCreated);
        AddLong(item, "ParentIndex", e.ParentIndex);
        AddLong(item, "SliceIndex", e.SliceIndex);
        AddLong(item, "MaterialIndex", e.MaterialIndex);
        WriteTileNodes(e, item);
    }
    Node m = section.append_child("ElementMatrix");
    const std::int32_t mx = std::clamp(nx, 0, std::max(matrix.UpperX(), 0));
    const std::int32_t my = std::clamp(ny, 0, std::max(matrix.UpperY(), 0));
    AddLong(m, "ElementMatrixNX", mx);
    AddLong(m, "ElementMatrixNY", my);
    for (std::int32_t i = 1; i <= mx; ++i) {
        for (std::int32_t j = 1; j <= my; ++j)
            AddLong(m, ItemName("ElementMatrix", i, j).s, matrix.Ref(i, j));
    }
}

void ReadElementsSection(const XmlTree& tree, QList<Element>& elements, std::int32_t& count,
                         Grid2D<std::int32_t>& matrix, std::int32_t& nx, std::int32_t& ny)
{
    const Scan<2> s(tree.Section("Elements"), {"ElementCount", "ElementMatrix"}, "Element");
    ReadList(s, s.Field[0], elements, count, ReadElement);
    ReadElementMatrix(s.Field[1], matrix, nx, ny);
}

void WriteMaterialsSection(XmlTree& tree, const QList<Material>& materials, std::int32_t count)
{
    Node section = WritableSection(tree, "Materials");
    const std::int32_t n = recs::Bound(materials, count);
    AddLong(section, "MaterialCount", n);
    for (std::int32_t i = 1; i <= n; ++i) {
        const Material& m = materials.at(i);
        Node item = section.append_child(ItemName("Material", i).s);
        AddString(item, "Name", m.Name);
        AddLong(item, "Color", m.Color);
        AddString(item, "TextureFileName", m.TextureFileName);
        AddDouble(item, "TileU", m.TileU);
        AddDouble(item, "TileV", m.TileV);
    }
}

void ReadMaterialsSection(const XmlTree& tree, QList<Material>& materials, std::int32_t& count)
{
    const Scan<1> s(tree.Section("Materials"), {"MaterialCount"}, "Material");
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
