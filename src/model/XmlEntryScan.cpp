// Counting a file's list entries through a window of its text, before its
// index is built: a file whose lists pass the limit is refused without its
// text or index in memory.
//
// The count is the least the index would take: items are counted as the
// index counts them (a list up to its highest item within its count, a grid
// up to its highest item numbers within its counts), but only those the
// pass can be sure of: items after their counts, counts of plain text, and
// the lists inside an item only when the item is the first of its number.
// Whatever the pass does not take (a document type, another encoding, a
// file that is not well-formed) ends the count where it stands, and the
// index tells the rest.
#include "XmlFields.h"
#include "XmlStream.h"
#include "XmlWalk.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace modXML {
namespace {

// What an element holds that counts against the limit: one list or grid of
// items, and children that hold lists of their own.
struct Shape {
    const char* Count = nullptr;   // the list's count, or the grid's first
    const char* CountY = nullptr;  // the grid's second count
    const char* Base = nullptr;    // the items' base name; nullptr: no items
    const Shape* Item = nullptr;   // what a list's item holds, when it holds lists
    std::vector<std::pair<const char*, const Shape*>> Children;

    bool Empty() const { return !Base && Children.empty(); }
};

template <class T>
const Shape* ShapeOf();
template <class Body>
const Shape* ShapeOfBody(Body&& body);

// Gathers a description's shape; touches no member.
class Shaping {
public:
    explicit Shaping(Shape& s) : S(s) {}

    template <class T>
    void Field(const char*, const T&)
    {
    }
    template <class L>
    void List(const char* countName, const char* base, const L& list, std::int32_t)
    {
        S.Count = countName;
        S.Base = base;
        using T = std::remove_cvref_t<decltype(list.at(0))>;
        if constexpr (!IsValue<T>)
            S.Item = ShapeOf<T>();
    }
    template <class L, class M>
    void List(const char* countName, const char* base, const L&, std::int32_t, M)
    {
        S.Count = countName;
        S.Base = base;
    }
    void Corners(const char*, const char*, const Quad&) {}
    // Grid items hold no lists.
    template <class T>
    void Grid(const char* nxName, const char* nyName, const char* base, const Grid2D<T>&,
              std::int32_t, std::int32_t)
    {
        S.Count = nxName;
        S.CountY = nyName;
        S.Base = base;
    }
    template <class Body>
    void Element(const char* name, Body&& body)
    {
        if (const Shape* child = ShapeOfBody(body))
            S.Children.emplace_back(name, child);
    }

private:
    Shape& S;
};

// The shape of a record's items, nullptr when they hold no lists.
template <class T>
const Shape* ShapeOf()
{
    static const Shape shape = [] {
        Shape s;
        Shaping v(s);
        T entry{};
        Fields(v, entry);
        return s;
    }();
    return shape.Empty() ? nullptr : &shape;
}

// The shape of an element whose content body names.
template <class Body>
const Shape* ShapeOfBody(Body&& body)
{
    static const Shape shape = [&body] {
        Shape s;
        Shaping v(s);
        body(v);
        return s;
    }();
    return shape.Empty() ? nullptr : &shape;
}

// The shape of a section, nullptr for one without lists.
const Shape* SectionShape(SectionId id)
{
    static const std::array<Shape, kSectionCount> shapes = [] {
        std::array<Shape, kSectionCount> all;
        const auto shape = [&all](SectionId section, auto describe) {
            Shaping v(all[std::size_t(section)]);
            describe(v);
        };
        QList<Guide> guides;
        VertexList points;
        CowList<Segment> segments;
        QList<Mesh> meshes;
        QList<InfoText> texts;
        CowList<Element> elements;
        Grid2D<std::int32_t> matrix;
        CowList<Material> materials;
        std::int32_t n = 0;
        float origin = 0;
        shape(kRuler, [&](auto& v) { RulerSection(v, guides, n, guides, n, origin, origin); });
        shape(kSymmetry, [&](auto& v) { SymmetrySection(v, points, n); });
        shape(kUserPoints, [&](auto& v) { UserPointsSection(v, points, n); });
        shape(kSegments, [&](auto& v) { SegmentsSection(v, segments, n); });
        shape(kMesh, [&](auto& v) { MeshSection(v, meshes, n); });
        shape(kInfoText, [&](auto& v) { InfoTextSection(v, texts, n); });
        shape(kElements, [&](auto& v) { ElementsSection(v, elements, n, matrix, n, n); });
        shape(kMaterials, [&](auto& v) { MaterialsSection(v, materials, n); });
        return all;
    }();
    const Shape& s = shapes[std::size_t(id)];
    return s.Empty() ? nullptr : &s;
}

// The characters of names, as pugixml takes them.
struct NameChars {
    std::array<bool, 256> Start{};
    std::array<bool, 256> Rest{};
    NameChars()
    {
        for (int c = 0; c < 256; ++c) {
            Start[std::size_t(c)] = IsNameStart(char(c));
            Rest[std::size_t(c)] = IsNameChar(char(c));
        }
    }
};
const NameChars kNames;

inline bool NameStart(char c) { return kNames.Start[static_cast<unsigned char>(c)]; }
inline bool NameRest(char c) { return kNames.Rest[static_cast<unsigned char>(c)]; }

// The name from name to end is s.
bool Named(const char* name, const char* end, const char* s)
{
    const auto n = std::size_t(end - name);
    return std::strncmp(name, s, n) == 0 && s[n] == '\0';
}

// One pass over the file, counting the entries of the sections asked for.
//
// The markup the file is written in is read straight from the window held;
// anything else (attributes, white space in tags, comments, processing
// instructions, character data, a tag longer than the window's margin) a
// character at a time.
class EntryScan {
public:
    EntryScan(TextStream& s, const std::array<const Shape*, kSectionCount>& sections,
              std::int64_t limit)
        : S(s), Sections(sections), Limit(limit)
    {
    }

    // True once the entries counted pass the limit; false when the root
    // ends first, or the file holds what the pass does not take.
    bool Run()
    {
        if (!AtRoot())
            return false;
        for (;;) {
            const char* const begin = S.Ensure(kMargin);
            const std::size_t held = S.Held();
            if (held == 0)
                return false;
            const char* const end = begin + held;  // a '\0' there
            // Tokens starting before safe end before the end of what is
            // held, unless they are longer than the margin.
            const char* const safe = held > kMargin ? end - kMargin : end;
            const char* p = begin;
            Step step = Step::Next;
            while (step == Step::Next) {
                // Texts are short: a loop finds their end sooner than a call.
                while (*p != '<' && *p != '\0')
                    ++p;
                if (p >= safe)
                    break;
                step = *p == '<' ? Token(p, end) : Step::Stop;  // a '\0' ends the count
            }
            S.Skip(std::size_t(p - begin));
            if (step == Step::Slow)
                step = SlowToken();
            if (step == Step::Stop)
                return Passed;
        }
    }

private:
    enum class Step { Next, Slow, Stop };

    // An element being counted: the root, a section, or an element with
    // lists inside one.
    struct Frame {
        const Shape* S = nullptr;  // nullptr: the root
        std::uint32_t Depth = 0;   // its depth, 1 for the root
        std::uint32_t Found = 0;   // the children found (the root: sections), a bit each
        bool CountFound = false;
        bool CountYFound = false;
        bool HasCount = false;   // the count was read
        bool HasCountY = false;
        std::int64_t N = 0;      // the counts, from 0
        std::int64_t NY = 0;
        std::int64_t MaxI = 0;   // the highest item numbers within the counts
        std::int64_t MaxJ = 0;
        std::int64_t Last = 0;   // the highest item number of all
        std::int64_t Entries = 0;
    };

    static constexpr std::uint32_t kMaxDepth = 4096;
    static constexpr std::size_t kMaxName = 256;
    // What a token read from memory may take: tags and counts of the file
    // format, with room to spare.
    static constexpr std::size_t kMargin = 2048;

    // Past the byte-order mark, if any; false for a file in another
    // encoding than UTF-8 or one like it.
    bool AtRoot()
    {
        if (std::strncmp(S.Ensure(3), "\xEF\xBB\xBF", 3) == 0)
            S.Skip(3);
        const auto c = static_cast<unsigned char>(*S.Ensure(1));
        return c != 0x00 && c != 0xFE && c != 0xFF;
    }

    // The token at p ('<'), when it is an end tag or a start tag without
    // attributes: p goes past it. Slow (p left) for any other.
    Step Token(const char*& p, const char* end)
    {
        if (p[1] == '/') {
            const char* q = p + 2;
            while (NameRest(*q))
                ++q;
            if (*q != '>')
                return Step::Slow;
            p = q + 1;
            return EndTag();
        }
        if (!NameStart(p[1]))
            return Step::Slow;
        const char* name = p + 1;
        const char* q = name + 1;
        while (NameRest(*q))
            ++q;
        bool empty = false;
        const char* after = nullptr;
        if (*q == '>') {
            after = q + 1;
        } else if (*q == '/' && q[1] == '>') {
            empty = true;
            after = q + 2;
        } else {
            return Step::Slow;
        }
        if (std::size_t(q - name) > kMaxName)
            q = name;
        p = after;
        return StartTag(name, q, empty, after, end);
    }

    // The token at the stream, read a character at a time.
    Step SlowToken()
    {
        const char c = S.Peek(1);
        if (c == '/') {
            if (!SkipPast(">"))
                return Step::Stop;
            return EndTag();
        }
        if (c == '?')
            return SkipPast("?>") ? Step::Next : Step::Stop;
        if (c == '!') {
            if (std::strncmp(S.Ensure(4), "<!--", 4) == 0)
                return SkipPast("-->") ? Step::Next : Step::Stop;
            if (std::strncmp(S.Ensure(9), "<![CDATA[", 9) == 0)
                return SkipPast("]]>") ? Step::Next : Step::Stop;
            return Step::Stop;
        }
        S.Skip(1);
        if (!NameStart(S.Peek()))
            return Step::Stop;
        // Names longer than any the file format has are kept empty.
        Name.clear();
        bool longName = false;
        for (char ch; NameRest(ch = S.Peek()); S.Skip(1)) {
            if (Name.size() < kMaxName)
                Name.push_back(ch);
            else
                longName = true;
        }
        if (longName)
            Name.clear();
        bool empty = false;
        for (;;) {
            const char ch = S.Peek();
            if (IsSpace(ch)) {
                S.Skip(1);
            } else if (ch == '>') {
                S.Skip(1);
                break;
            } else if (ch == '/' && S.Peek(1) == '>') {
                S.Skip(2);
                empty = true;
                break;
            } else if (!Attribute()) {
                return Step::Stop;
            }
        }
        const char* content = S.Ensure(kMargin);
        const char* name = Name.c_str();
        return StartTag(name, name + Name.size(), empty, content, content + S.Held());
    }

    // Goes past the next `end`; false when the file has none. What it passes
    // is given up as it goes, however long.
    bool SkipPast(const char* end)
    {
        const std::size_t length = std::strlen(end);
        for (;;) {
            if (!S.SkipTo(end[0]))
                return false;
            if (std::strncmp(S.Ensure(length), end, length) == 0) {
                S.Skip(length);
                return true;
            }
            S.Skip(1);
        }
    }

    // An attribute, skipped: its name, '=' and its quoted value.
    bool Attribute()
    {
        if (!NameStart(S.Peek()))
            return false;
        while (NameRest(S.Peek()))
            S.Skip(1);
        while (IsSpace(S.Peek()))
            S.Skip(1);
        if (S.Peek() != '=')
            return false;
        S.Skip(1);
        while (IsSpace(S.Peek()))
            S.Skip(1);
        const char quote = S.Peek();
        if (quote != '"' && quote != '\'')
            return false;
        S.Skip(1);
        if (!S.SkipTo(quote))
            return false;
        S.Skip(1);
        return true;
    }

    // An end tag closes the innermost element.
    Step EndTag()
    {
        if (Depth == 0)
            return Step::Stop;
        if (Frames.back().Depth == Depth) {
            Frames.pop_back();
            if (Frames.empty())
                return Step::Stop;  // the root's end: all is counted
        }
        --Depth;
        return Step::Next;
    }

    // A start tag, named from name to nameEnd (empty for a name too long),
    // its content (when not empty) held from content to end.
    Step StartTag(const char* name, const char* nameEnd, bool empty, const char* content,
                  const char* end)
    {
        if (Depth == 0) {
            // The root.
            if (empty || !Frames.empty())
                return Step::Stop;
            Frames.push_back(Frame{nullptr, 1});
        } else if (Frames.back().Depth == Depth) {
            Child(name, nameEnd, empty, content, end);
        }
        if (!empty && ++Depth > kMaxDepth)
            return Step::Stop;
        return Passed ? Step::Stop : Step::Next;
    }

    // A child of the element counted at the top.
    void Child(const char* name, const char* nameEnd, bool empty, const char* content,
               const char* end)
    {
        Frame& f = Frames.back();
        if (!f.S) {
            for (int id = 0; id < kSectionCount; ++id) {
                if (!Named(name, nameEnd, kSectionNames[id]))
                    continue;
                const bool first = !(f.Found & (1u << id));
                f.Found |= 1u << id;
                if (first && !empty && Sections[std::size_t(id)])
                    Open(Sections[std::size_t(id)]);
                return;
            }
            return;
        }
        const Shape& s = *f.S;
        if (s.Count && Named(name, nameEnd, s.Count)) {
            if (!f.CountFound) {
                f.CountFound = true;
                f.HasCount = !empty && ReadCount(content, end, f.N);
            }
            return;
        }
        if (s.CountY && Named(name, nameEnd, s.CountY)) {
            if (!f.CountYFound) {
                f.CountYFound = true;
                f.HasCountY = !empty && ReadCount(content, end, f.NY);
            }
            return;
        }
        std::int32_t i = 0;
        std::int32_t j = 0;
        // The name ends before a character that is not a name's.
        if (s.Base && ItemNumbers(name, s.Base, s.CountY != nullptr, i, j) == nameEnd) {
            Item(f, i, j, empty);
            return;
        }
        for (std::size_t k = 0; k < s.Children.size() && k < 32; ++k) {
            if (!Named(name, nameEnd, s.Children[k].first))
                continue;
            const bool first = !(f.Found & (1u << k));
            f.Found |= 1u << k;
            if (first && !empty)
                Open(s.Children[k].second);
            return;
        }
    }

    // Item i (of a list) or i, j (of a grid) of the element at the top.
    void Item(Frame& f, std::int32_t i, std::int32_t j, bool empty)
    {
        const bool first = i > f.Last;
        f.Last = std::max<std::int64_t>(f.Last, i);
        if (!f.HasCount || i > f.N)
            return;
        if (f.S->CountY) {
            if (!f.HasCountY || j > f.NY)
                return;
            f.MaxI = std::max<std::int64_t>(f.MaxI, i);
            f.MaxJ = std::max<std::int64_t>(f.MaxJ, j);
            Take(f, f.MaxI * f.MaxJ);
            return;
        }
        f.MaxI = std::max<std::int64_t>(f.MaxI, i);
        Take(f, f.MaxI);
        if (first && !empty && f.S->Item && !Passed)
            Open(f.S->Item);
    }

    // The element at the top holds that many entries now.
    void Take(Frame& f, std::int64_t entries)
    {
        Total += entries - f.Entries;
        f.Entries = entries;
        Passed = Passed || Total > Limit;
    }

    void Open(const Shape* shape)
    {
        Frame f;
        f.S = shape;
        f.Depth = Depth + 1;
        Frames.push_back(f);
    }

    // A count's value from its content, held from text to end: plain text
    // up to its end tag, as a count read gives it (from 0).
    bool ReadCount(const char* text, const char* end, std::int64_t& n)
    {
        const auto* lt = static_cast<const char*>(std::memchr(text, '<', std::size_t(end - text)));
        if (!lt || lt[1] != '/' || lt - text > 400)
            return false;
        if (std::memchr(text, '&', std::size_t(lt - text)))
            return false;
        Text.assign(text, lt);
        std::int32_t v = 0;
        if (!ParseLong(Text.c_str(), v))
            return false;
        n = std::max(v, 0);
        return true;
    }

    TextStream& S;
    const std::array<const Shape*, kSectionCount>& Sections;
    const std::int64_t Limit;
    std::vector<Frame> Frames;
    std::uint32_t Depth = 0;  // the elements open
    std::int64_t Total = 0;
    bool Passed = false;
    std::string Name;
    std::string Text;
};

}  // namespace

bool ListsPassLimit(const QString& path, std::span<const SectionId> sections)
{
    std::array<const Shape*, kSectionCount> shapes{};
    bool any = false;
    for (const SectionId id : sections) {
        shapes[std::size_t(id)] = SectionShape(id);
        any = any || shapes[std::size_t(id)];
    }
    TextStream s;
    QString error;
    return any && s.Open(path, error) && EntryScan(s, shapes, ListEntryLimit()).Run();
}

}  // namespace modXML
