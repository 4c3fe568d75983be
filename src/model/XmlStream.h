// Loading a file written plainly, as this program writes it, without its
// text or an index of it in memory: the file is read front to back through
// a window of its text, each section straight into its records.
//
// A plain file has an optional <?xml version="1.0"?>, then one root holding
// the sections; every element below has no attributes and holds either text
// (without carriage returns, and with no reference but &lt; &gt; &amp;
// &apos; &quot;) or child elements with only white space between them.
//
// A section is read as it is written: every field the description names, in
// its order, and every list as its count followed by the items 1..count in
// order. The sections asked for are found going on through the file; one
// asked for again, or after a later one, is read again from its place. The
// sections passed without being asked for are checked to be plain, and the
// canvas to be as it is written, so that reading it later cannot fail.
//
// Anything else (a file or a section that is not so) stops the reading and
// marks the stream failed; the caller then reads the file through its index,
// which takes any layout. Read so, such a file gives what the index gives.
//
// A list whose count passes the file's limit is not read: its items are
// passed over as they are written, without being kept, until they pass the
// limit too. Then the file is refused there; a list whose items stop short
// of that fails the stream.
#pragma once

#include "XmlFields.h"
#include "XmlIndex.h"
#include "XmlWalk.h"

#include <QBuffer>
#include <QFile>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace modXML {

// A file read front to back through a window of its text.
class TextStream {
public:
    TextStream() = default;
    TextStream(const TextStream&) = delete;
    TextStream& operator=(const TextStream&) = delete;
    ~TextStream();

    bool Open(const QString& path, QString& error);
    // Reads the text given instead of a file.
    void Open(const QByteArray& text);
    std::uint64_t Size() const { return FileSize; }
    // The place of the next character in the file.
    std::uint64_t Offset() const { return WindowAt + Cur; }
    // Moves to a place in the file; false when it cannot be read.
    bool Seek(std::uint64_t offset);

    // The character k after the next one, reading on as needed; '\0' past
    // the end of the file.
    char Peek(std::size_t k = 0) { return Cur + k < End || Fill(k + 1) ? Buf[Cur + k] : '\0'; }
    // The distance to the next c, reading on as needed; npos when the file
    // has none.
    std::size_t Find(char c);
    // Goes to the next c, giving up what comes before it as it goes, so
    // that the window never grows: false, at the end of the file, when the
    // file has none.
    bool SkipTo(char c);
    // The next characters, as many as Peek or Find has reached, and a '\0'
    // after them.
    const char* Here() const { return Buf.get() + Cur; }
    // The next n characters (fewer at the end of the file), and a '\0'
    // after them.
    const char* Ensure(std::size_t n)
    {
        if (Cur + n > End)
            Fill(n);
        return Here();
    }
    void Skip(std::size_t n) { Cur += n; }
    // The characters the window holds from the next one on.
    std::size_t Held() const { return End - Cur; }
    // The text from one place to another, the stream left at the second.
    QByteArray Text(std::uint64_t from, std::uint64_t to);

    static constexpr std::size_t npos = ~std::size_t(0);

private:
    static constexpr std::size_t kWindow = std::size_t(1) << 18;
    // At least need characters after the cursor, unless the file ends first.
    bool Fill(std::size_t need);

    void Start();

    QFile File;
    QBuffer Memory;
    QIODevice* Device = nullptr;
    std::uint64_t FileSize = 0;
    std::unique_ptr<char[]> Buf;  // Room for Room characters and a '\0'
    std::size_t Room = 0;
    std::size_t Cur = 0;
    std::size_t End = 0;
    std::uint64_t WindowAt = 0;  // the place of Buf[0] in the file
};

// The elements of a plain file, read from the stream: the primitives of the
// section reading below.
class PlainReader {
public:
    explicit PlainReader(TextStream& s) : S(s) {}

    void SkipSpace()
    {
        while (IsSpace(S.Peek()))
            S.Skip(1);
    }
    // Tags are read whole from the window: one longer than this is not
    // taken.
    static constexpr std::size_t kTagRoom = 256;
    // A start tag of that name: 1 for an open one, 2 for an empty one, 0
    // (and nothing read) for anything else.
    int StartTag(const char* name);
    // The end tag of that name, after white space.
    bool EndTag(const char* name);
    // The text up to the next tag, its references replaced.
    bool Text(std::string& out);
    // A field: its start tag, text and end tag, or its empty tag.
    bool Leaf(const char* name, std::string& text);

    TextStream& S;
};

// A file being read as a stream.
struct StreamState {
    TextStream Text;
    // The place of each section's start tag (the first of its name) that
    // the reading has reached, -1 for the others.
    std::array<std::int64_t, kSectionCount> SectionAt{};
    // The text of the canvas and the ruler, once reached: the window reads
    // them again after the document has changed, and from here, not from
    // the file, which may have changed too.
    std::array<QByteArray, kSectionCount> Kept;
    std::string Root;
    std::uint64_t Frontier = 0;  // how far the reading has gone
    bool AtRootEnd = false;      // at the root's end tag: every section is found
    bool Failed = false;
    bool Refused = false;  // the lists pass the limit: the reading is over
    // The items the lists being read claim past the ones reached, which the
    // index, bounding a count by its highest item, may not take.
    std::int64_t Unreached = 0;
};

// Goes on through the sections to the one asked for (a SectionId), leaving
// the stream at its start tag: true; or, when the file has no more sections,
// to the root's end tag: false. Sections passed are checked.
bool PassTo(const XmlTree::Reader& file, int section);

// Passes over the items of a list (base1 .. base<nx>, ny 0) or of a grid
// (base<i>_<j>, j running fastest) that come next, as they are written,
// keeping nothing: true once the entries the index would take for the
// items passed exceed room; false when the items stop or are not written
// plainly before that.
bool PassItems(TextStream& s, const char* base, std::int32_t nx, std::int32_t ny,
               std::int64_t room);

// Counts the entries of the lists in those sections, as the index would
// take them, through a window of the file at path, keeping nothing of it:
// true once they pass ListEntryLimit (XmlEntryScan.cpp). A false leaves the
// answer to the index.
bool ListsPassLimit(const QString& path, std::span<const SectionId> sections);

// The least text a description's elements take in a file as it is
// written: every field empty (<Name/>), every count of one digit, every list
// without items.
class Measuring {
public:
    std::uint64_t Bytes = 0;

    template <class T>
    void Field(const char* name, const T&)
    {
        Bytes += std::strlen(name) + 3;
    }
    template <class L, class... Member>
    void List(const char* countName, const char*, const L&, std::int32_t, Member...)
    {
        Count(countName);
    }
    void Corners(const char* countName, const char*, const Quad&) { Count(countName); }
    template <class T>
    void Grid(const char* nxName, const char* nyName, const char*, const Grid2D<T>&, std::int32_t,
              std::int32_t)
    {
        Count(nxName);
        Count(nyName);
    }
    template <class Body>
    void Element(const char* name, Body&& body)
    {
        Bytes += 2 * std::strlen(name) + 5;
        body(*this);
    }

private:
    void Count(const char* name) { Bytes += 2 * std::strlen(name) + 6; }
};

// Reads a section's description from the stream (see the top of this file).
class Streaming {
public:
    Streaming(TextStream& s, const XmlTree::Reader& file) : P(s), File(file) {}

    // A section the file does not have reads as the index reads it.
    template <class Describe>
    static void Section(const XmlTree::Reader& file, SectionId id, Describe&& describe)
    {
        StreamState& state = *file.Stream;
        if (state.Failed || state.Refused)
            return;
        if (!state.Kept[id].isNull()) {
            TextStream kept;
            kept.Open(state.Kept[id]);
            Streaming(kept, file).Element(kSectionNames[id], describe);
            return;
        }
        const bool ahead = state.SectionAt[id] < 0;
        if (ahead && !PassTo(file, id)) {
            if (!state.Failed)
                Reading::Walk(Node(), describe);
            return;
        }
        const auto at = std::uint64_t(state.SectionAt[id]);
        if (!state.Text.Seek(at)) {
            state.Failed = true;
            return;
        }
        Streaming reading(state.Text, file);
        reading.Element(kSectionNames[id], describe);
        if (!reading.Ok || !ahead)
            return;
        state.Frontier = state.Text.Offset();
        if (Kept(id))
            state.Kept[id] = state.Text.Text(at, state.Frontier);
    }

    // The sections kept in memory once reached.
    static bool Kept(int id) { return id == kCanvas || id == kRuler; }

    bool Read() const { return Ok; }

    template <class T>
    void Field(const char* name, T& v)
    {
        if (Ok && !P.Leaf(name, Text))
            Fail();
        if (Ok)
            Convert(Text.c_str(), v);
    }

    template <class L>
    void List(const char* countName, const char* base, L& list, std::int32_t& count)
    {
        using T = std::remove_reference_t<decltype(list[0])>;
        ReadList(countName, base, list, count, LeastItemText<T>(std::strlen(base) + 1),
                 [this](const char* name, auto& entry) { Item(name, entry); });
    }
    template <class L, class M>
    void List(const char* countName, const char* base, L& list, std::int32_t& count, M member)
    {
        ReadList(countName, base, list, count, std::strlen(base) + 4,
                 [this, member](const char* name, auto& entry) { Field(name, entry.*member); });
    }

    void Corners(const char* countName, const char* base, Quad& q)
    {
        std::int32_t n = 0;
        if (!Count(countName, n) || n > 4)
            return Fail();
        for (std::int32_t i = 1; i <= n && Ok; ++i)
            Item(ItemName(base, i).s, q[std::size_t(i)]);
    }

    // Items base<i>_<j>, j running fastest. A grid with a count of 0 holds
    // no cells and keeps both counts as written, as the index reads it.
    template <class T>
    void Grid(const char* nxName, const char* nyName, const char* base, Grid2D<T>& grid,
              std::int32_t& nx, std::int32_t& ny)
    {
        std::int32_t x = 0;
        std::int32_t y = 0;
        if (!Count(nxName, x) || !Count(nyName, y))
            return;
        const std::int64_t cells = std::int64_t(x) * y;
        if (!Takes(cells, LeastItemText<T>(std::strlen(base) + 3), base, x, y))
            return;
        nx = x;
        ny = y;
        if (cells == 0) {
            // No cell to walk, however large the other count.
            grid.Clear();
            return;
        }
        grid.Resize(x, y);
        for (std::int32_t i = 1; i <= x && Ok; ++i) {
            for (std::int32_t j = 1; j <= y && Ok; ++j)
                Item(ItemName(base, i, j).s, *grid.Ptr(i, j));
        }
    }

    template <class Body>
    void Element(const char* name, Body&& body)
    {
        if (Ok && P.StartTag(name) != 1)
            Fail();
        if (!Ok)
            return;
        body(*this);
        if (Ok && !P.EndTag(name))
            Fail();
    }

private:
    template <class T>
    void Item(const char* name, T& entry)
    {
        if constexpr (IsValue<T>)
            Field(name, entry);
        else
            Element(name, [&entry](auto& v) { Fields(v, entry); });
    }

    // The least text an item of that type with a name of that length takes
    // in a file as it is written.
    template <class T>
    static std::uint64_t LeastItemText(std::size_t nameLength)
    {
        if constexpr (IsValue<T>) {
            return nameLength + 3;
        } else {
            static const std::uint64_t fields = [] {
                T entry{};
                Measuring m;
                Fields(m, entry);
                return m.Bytes;
            }();
            return 2 * nameLength + 5 + fields;
        }
    }

    // A count that is a whole number from 0.
    bool Count(const char* name, std::int32_t& n)
    {
        if (Ok && (!P.Leaf(name, Text) || !ParseLong(Text.c_str(), n) || n < 0))
            Fail();
        return Ok;
    }

    // Items that the rest of the file has room for, each taking at least
    // that much text, taken against the file's limit: the items of a list
    // (nx of them, ny 0) or of a grid (nx by ny). Items that pass the limit
    // are passed over without being kept: when enough of them are there to
    // pass it, the file is refused; when not (a count may claim more than
    // its items), the index reads the file. The items the enclosing lists
    // claim but have not reached leave room too: the file may not have them.
    bool Takes(std::int64_t items, std::uint64_t least, const char* base, std::int32_t nx,
               std::int32_t ny = 0)
    {
        const std::uint64_t left = P.S.Size() - P.S.Offset();
        if (Ok && std::uint64_t(items) > left / least)
            Fail();
        if (!Ok || items <= 0)
            return Ok;
        const std::int64_t room = File.Room();
        if (File.Take(items))
            return true;
        if (PassItems(P.S, base, nx, ny, room + File.Stream->Unreached))
            Refuse();
        else
            Fail();
        return false;
    }

    // As the index reads a list whose items are all present: the list grows
    // as its items come, keeping the entries it had.
    template <class L, class Read>
    void ReadList(const char* countName, const char* base, L& list, std::int32_t& count,
                  std::uint64_t least, Read read)
    {
        std::int32_t n = 0;
        if (!Count(countName, n) || !Takes(n, least, base, n))
            return;
        count = n;
        if (list.size() > qsizetype(n) + 1)
            recs::ResizeTo(list, n);
        std::int64_t& unreached = File.Stream->Unreached;
        const std::int64_t outer = unreached;
        for (std::int32_t i = 1; i <= n && Ok; ++i) {
            if (list.size() <= i)
                recs::ResizeTo(list, std::min(n, std::max(i, std::int32_t(2 * list.size()))));
            unreached = outer + (n - i);
            read(ItemName(base, i).s, list[i]);
        }
        unreached = outer;
        if (Ok && (n > 0 || !list.isEmpty()))
            recs::ResizeTo(list, n);
    }

    void Fail()
    {
        Ok = false;
        File.Stream->Failed = true;
    }

    void Refuse()
    {
        Ok = false;
        File.Stream->Refused = true;
    }

    PlainReader P;
    const XmlTree::Reader& File;
    std::string Text;
    bool Ok = true;
};

}  // namespace modXML
