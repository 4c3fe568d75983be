#include "XmlIndex.h"
#include "XmlStream.h"
#include "XmlValues.h"

#include "platform/Dialogs.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <algorithm>
#include <new>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace modXML {
namespace {

std::int64_t g_entryLimit = MaxListEntries;
// The readers' room held now and at most, and the bytes they read.
std::int64_t g_held = 0;
std::uint64_t g_heldPeak = 0;
std::uint64_t g_read = 0;

constexpr unsigned kParseFlags =
    pugi::parse_default | pugi::parse_embed_pcdata | pugi::parse_ws_pcdata_single;

constexpr std::uint64_t kNoPlace = ~std::uint64_t(0);
// The place of an empty text.
constexpr std::uint64_t kEmpty = 0;
constexpr std::size_t kMaxNodes = 0xFFFFFFFEu;

// Room for the elements of a file of this text: at most one per '<' that
// does not start an end tag.
std::size_t ElementsAtMost(const char* text, std::size_t size)
{
    std::size_t n = 2;
    for (std::size_t i = 0; i + 1 < size; ++i)
        n += std::size_t(text[i] == '<') & std::size_t(text[i + 1] != '/');
    if (size > 0)
        n += text[size - 1] == '<';
    return std::min(n, kMaxNodes);
}

// An entry for an element whose name and text are at these places.
bool MakeEntry(std::uint64_t name, std::uint64_t value, std::uint32_t end, Entry& e)
{
    if (name == kNoPlace || value == kNoPlace)
        return false;
    e.End = end;
    return e.Set(name, value == kEmpty ? name : value);
}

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
bool AppendElements(pugi::xml_node top, EntryList& nodes, Place place,
                    std::vector<std::uint32_t>& open)
{
    open.clear();
    pugi::xml_node n = top;
    for (;;) {
        const auto index = std::uint32_t(nodes.size());
        Entry e;
        const std::uint64_t name = place(n.name());  // first: the pool keeps the name first
        const std::uint64_t value = place(n.child_value());
        if (nodes.size() >= kMaxNodes || !MakeEntry(name, value, index + 1, e))
            return false;
        nodes.push_back(e);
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
// sections are read here, and so are the items written plainly (as this
// program writes them: see PlainElement); pugixml parses the other items, a
// run of neighbours at a time and in place, and only one run's tree exists
// at a time.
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
    PieceIndexer(char* text, std::size_t size, EntryList& nodes)
        : T(text), N(size), Nodes(nodes)
    {
    }

    // The size of the largest piece pugixml parsed, in bytes.
    std::size_t LargestRun = 0;

    bool Run()
    {
        if (N >= Entry::kMaxName || std::memchr(T, '\0', N) || !IsUtf8())
            return false;
        Nodes.reserve(ElementsAtMost(T, N));
        std::size_t p = 0;
        if (N >= 3 && std::memcmp(T, "\xEF\xBB\xBF", 3) == 0)
            p = 3;
        if (!AroundRoot(p))
            return false;
        Tag root;
        if (!StartTag(p, root) || !CheckStartTag(root))
            return false;
        if (AddContainer(root) == kNoIndex)
            return false;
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
                if (at == kNoIndex)
                    return false;
                p = section.End;
                if (!section.SelfClosing && !Items(p, section, 0))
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
    // Items are read as containers this many levels below the sections at
    // most (the file format nests lists four deep).
    static constexpr int kMaxDepth = 8;
    // Plain items nest this deep at most.
    static constexpr int kMaxPlainDepth = 32;

    struct Tag {
        std::size_t Begin = 0;  // '<'
        std::size_t NameEnd = 0;
        std::size_t End = 0;  // after '>'
        bool SelfClosing = false;
    };

    enum class Mark { None, Skipped, Bad };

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
            p = Find(p, '<');
            if (p >= N)
                return false;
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
                q = Find(q + 1, c);
                if (q >= N)
                    return N;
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
    // end in the file. container: whether it holds child elements and,
    // between them, only white space, comments and processing instructions,
    // so that pugixml gives it no text, as the index gives a container.
    std::size_t ElementEnd(std::size_t p, bool* container = nullptr) const
    {
        std::size_t depth = 0;
        bool child = false;
        bool text = false;
        for (;;) {
            const char c = T[p + 1];
            if (c == '/') {
                p = Find(p + 2, '>');
                if (p >= N)
                    return 0;
                ++p;
                if (--depth == 0)
                    break;
            } else if (c == '!' || c == '?') {
                text = text || (depth == 1 && Starts(p, "<![CDATA["));
                if (Markup(p, true) != Mark::Skipped)
                    return 0;
            } else {
                child = child || depth == 1;
                const std::size_t q = TagClose(p + 1);
                if (q >= N)
                    return 0;
                p = q + 1;
                if (T[q - 1] != '/')
                    ++depth;
                else if (depth == 0)
                    break;
            }
            const std::size_t lt = Find(p, '<');
            if (lt >= N)
                return 0;
            if (depth == 1) {
                for (; p < lt && !text; ++p)
                    text = !IsSpace(T[p]);
            }
            p = lt;
        }
        if (container)
            *container = child && !text;
        return p;
    }

    // The first c at or after p; N when there is none.
    std::size_t Find(std::size_t p, char c) const
    {
        while (p < N && T[p] != c)
            ++p;
        return p;
    }

    // The root, a section or an item read as a container: its name ends
    // where its start tag had the next character, and it holds no text.
    // Its index; kNoIndex when the index is full.
    std::size_t AddContainer(const Tag& tag)
    {
        if (Nodes.size() >= kMaxNodes)
            return kNoIndex;
        T[tag.NameEnd] = '\0';
        Entry e;
        e.Set(tag.Begin + 1, tag.Begin + 1);
        Nodes.push_back(e);
        return Nodes.size() - 1;
    }
    static constexpr std::size_t kNoIndex = ~std::size_t(0);

    // The children of a section or of an item read as a container, up to
    // and with its end tag. An item larger than a run is itself read as a
    // container when it can be (see ElementEnd), so that no piece
    // pugixml parses is much larger than a run, however large one item is.
    bool Items(std::size_t& p, const Tag& parent, int depth)
    {
        std::size_t begin = 0;
        std::size_t end = 0;
        for (;;) {
            if (!Gap(p))
                return false;
            if (T[p + 1] == '/')
                return (end == begin || ParseRun(begin, end)) && EndTag(p, parent);
            if (const std::size_t plainEnd = PlainElement(p)) {
                if (end != begin && !ParseRun(begin, end))
                    return false;
                if (!AppendPlain())
                    return false;
                begin = end = p = plainEnd;
                continue;
            }
            bool container = false;
            const std::size_t e = ElementEnd(p, &container);
            if (e == 0)
                return false;
            Tag item;
            if (e - p > kRunBytes && depth < kMaxDepth && container && StartTag(p, item)
                && CheckStartTag(item)) {
                if (end != begin && !ParseRun(begin, end))
                    return false;
                begin = end = e;
                const std::size_t at = AddContainer(item);
                if (at == kNoIndex)
                    return false;
                p = item.End;
                if (!Items(p, item, depth + 1) || p != e)
                    return false;
                Nodes[at].End = std::uint32_t(Nodes.size());
                continue;
            }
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

    // An item pugixml reads as it is written: elements without attributes,
    // each holding either text without references or carriage returns, or
    // child elements with only white space between them. Such an item of up
    // to a run's size is indexed here, into Plain, its ends counted from 0;
    // its end, or 0 when it is not such an item.
    std::size_t PlainElement(std::size_t p)
    {
        Plain.clear();
        const std::size_t limit = std::min(N, p + kRunBytes);
        std::array<std::uint32_t, kMaxPlainDepth> open;
        int depth = 0;
        for (;;) {
            // A start tag at p.
            const std::size_t name = p + 1;
            if (!IsNameStart(T[name]))
                return 0;
            std::size_t q = name + 1;
            while (IsNameChar(T[q]))
                ++q;
            while (IsSpace(T[q]))
                ++q;
            Entry e;
            e.Set(name, name);
            e.End = std::uint32_t(Plain.size() + 1);
            if (T[q] == '/') {
                if (T[q + 1] != '>')
                    return 0;
                Plain.push_back(e);
                p = q + 2;
            } else if (T[q] == '>') {
                const std::size_t content = q + 1;
                std::size_t t = content;
                bool white = true;
                bool special = false;
                for (char c; (c = T[t]) != '<'; ++t) {
                    if (t >= limit)
                        return 0;
                    white = white && IsSpace(c);
                    special = special || c == '&' || c == '\r';
                }
                if (T[t + 1] == '/') {
                    if (special || (t > content && !e.Set(name, content)))
                        return 0;
                    Plain.push_back(e);
                    p = t;
                    if (!PlainEndTag(p, name))
                        return 0;
                } else {
                    if (!white || depth == kMaxPlainDepth)
                        return 0;
                    open[std::size_t(depth++)] = std::uint32_t(Plain.size());
                    Plain.push_back(e);
                    p = t;
                    continue;
                }
            } else {
                return 0;
            }
            // After an element: white space, then a sibling or the parent's end.
            for (;;) {
                if (depth == 0)
                    return p;
                while (IsSpace(T[p]))
                    ++p;
                if (p >= limit || T[p] != '<')
                    return 0;
                if (T[p + 1] != '/')
                    break;
                Entry& parent = Plain[open[std::size_t(--depth)]];
                if (!PlainEndTag(p, parent.Name()))
                    return 0;
                parent.End = std::uint32_t(Plain.size());
            }
        }
    }

    // The end tag at p closes the element whose name starts at name: p goes
    // past it.
    bool PlainEndTag(std::size_t& p, std::uint64_t name) const
    {
        std::size_t q = p + 2;
        std::size_t n = name;
        while (IsNameChar(T[n])) {
            if (T[q++] != T[n++])
                return false;
        }
        while (IsSpace(T[q]))
            ++q;
        if (T[q] != '>')
            return false;
        p = q + 1;
        return true;
    }

    // Appends the plain item indexed to the index, ending its names and
    // texts.
    bool AppendPlain()
    {
        const std::size_t base = Nodes.size();
        if (Plain.size() > kMaxNodes - base)
            return false;
        for (Entry e : Plain) {
            std::size_t n = e.Name();
            while (IsNameChar(T[n]))
                ++n;
            if (std::uint64_t v = e.Value()) {
                while (T[v] != '<')
                    ++v;
                T[v] = '\0';
            }
            T[n] = '\0';
            e.End += std::uint32_t(base);
            Nodes.push_back(e);
        }
        return true;
    }

    bool ParseRun(std::size_t begin, std::size_t end)
    {
        LargestRun = std::max(LargestRun, end - begin);
        if (!Piece.load_buffer_inplace(T + begin, end - begin, kParseFlags, pugi::encoding_utf8))
            return false;
        const auto place = [this](const char* s) {
            if (!*s)
                return kEmpty;
            const auto at = reinterpret_cast<std::uintptr_t>(s) - reinterpret_cast<std::uintptr_t>(T);
            return at < N ? std::uint64_t(at) : kNoPlace;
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
    EntryList& Nodes;
    std::vector<std::uint32_t> Open;
    std::vector<Entry> Plain;
    pugi::xml_document Piece;
};

// A buffer of size bytes in pages of its own; empty when there is no room.
TextBuffer NewText(std::size_t size)
{
    void* p = MapPages(size);
    return p ? TextBuffer(static_cast<char*>(p), MappedText{size}) : TextBuffer(nullptr, MappedText{0});
}

// The whole file (its size, then what a sequential file gives) into a new
// buffer with a '\0' after it; false when it cannot be read.
bool ReadWhole(QFile& file, TextBuffer& buffer, std::size_t& size)
{
    const qint64 expected = file.size();
    if (expected > 0 && !file.isSequential()) {
        buffer = NewText(std::size_t(expected) + 1);
        if (!buffer || file.read(buffer.get(), expected) != expected)
            return false;
        size = std::size_t(expected);
        CountRead(size);
    } else {
        const QByteArray data = file.readAll();
        CountRead(std::size_t(data.size()));
        buffer = NewText(std::size_t(data.size()) + 1);
        if (!buffer)
            return false;
        std::memcpy(buffer.get(), data.constData(), std::size_t(data.size()));
        size = std::size_t(data.size());
    }
    buffer.get()[size] = '\0';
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

}  // namespace

std::int64_t ListEntryLimit() { return g_entryLimit; }

void SetListEntryLimit(std::int64_t entries) { g_entryLimit = std::max<std::int64_t>(entries, 0); }

void HoldBytes(std::int64_t bytes)
{
    g_held += bytes;
    g_heldPeak = std::max(g_heldPeak, std::uint64_t(std::max<std::int64_t>(g_held, 0)));
}

void CountRead(std::uint64_t bytes) { g_read += bytes; }

std::uint64_t ReaderPeakBytes() { return g_heldPeak; }

std::uint64_t ReaderBytesRead() { return g_read; }

void ResetReaderFigures()
{
    g_heldPeak = std::uint64_t(std::max<std::int64_t>(g_held, 0));
    g_read = 0;
}

void* MapPages(std::size_t size)
{
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    madvise(p, size, MADV_HUGEPAGE);
    HoldBytes(std::int64_t(size));
    return p;
}

void UnmapPages(void* p, std::size_t size)
{
    if (p) {
        munmap(p, size);
        HoldBytes(-std::int64_t(size));
    }
}

void MappedText::operator()(char* p) const { UnmapPages(p, Size); }

void XmlTree::Reader::Release(const char* from, const char* to) const
{
    if (!ReleaseAsRead || !Buffer
        || (Reading != kUserPoints && Reading != kSegments && Reading != kMesh
            && Reading != kElements))
        return;
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(from) + page - 1) / page * page;
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(to) / page * page;
    const auto text = reinterpret_cast<std::uintptr_t>(Buffer.get());
    if (begin < text || end > text + Buffer.get_deleter().Size || begin >= end)
        return;
    if (madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED) == 0)
        Released += end - begin;
}

XmlTree::Reader::Reader() = default;
XmlTree::Reader::~Reader() = default;

void ShowError(const QString& text)
{
    platform::MsgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Critical);
}

std::unique_ptr<XmlTree::Reader> IndexFile(const QString& path)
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
    in->Path = path;
    TextBuffer data(nullptr, MappedText{0});
    std::size_t size = 0;
    if (!ReadWhole(file, data, size)) {
        cannotRead();
        return nullptr;
    }
    if (!file.isSequential()) {
        in->Buffer = std::move(data);
        in->Text = in->Buffer.get();
        PieceIndexer indexer(in->Buffer.get(), size, in->Nodes);
        if (indexer.Run()) {
            in->PieceByPiece = true;
            in->LargestPiece = indexer.LargestRun;
            return in;
        }
        // Parsed in part: read it again for pugixml on the whole file.
        in = std::make_unique<XmlTree::Reader>();
        in->Path = path;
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
        in->Nodes.reserve(ElementsAtMost(data.get(), size));
        data.reset();
        std::vector<char>& pool = in->Pool;
        pool.push_back('\0');
        const auto place = [&pool](const char* s) {
            if (!*s)
                return kEmpty;
            const std::size_t at = pool.size();
            pool.insert(pool.end(), s, s + std::strlen(s) + 1);
            return std::uint64_t(at);
        };
        const pugi::xml_node root = doc.document_element();
        std::vector<std::uint32_t> open;
        if (root && !AppendElements(root, in->Nodes, place, open)) {
            ShowError(QStringLiteral("Could not read \"%1\": it holds too much.").arg(path));
            return nullptr;
        }
    }
    in->Text = in->Pool.data();
    return in;
}

}  // namespace modXML
