// Saving and loading walk the same descriptions of the records (XmlFields.h):
// Writing writes each element a description names, Reading reads it.
#pragma once

#include "Records.h"
#include "XmlIndex.h"
#include "XmlValues.h"
#include "XmlWriter.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace modXML {

// An entry held in one element's text, not in fields of its own.
template <class T>
constexpr bool IsValue = std::is_arithmetic_v<T> || std::is_same_v<T, QString>;

// ---- Saving ---------------------------------------------------------------------

// Writes the elements a description names, in its order, into the element
// the writer has open.
class Writing {
public:
    explicit Writing(XmlTree::Writer& w) : W(w) {}

    void Field(const char* name, const QString& v)
    {
        const QByteArray utf8 = XmlSafeText(v).toUtf8();
        W.Leaf(name, utf8.constData(), std::size_t(utf8.size()), true);
    }
    void Field(const char* name, double v)
    {
        const NumText t = FormatDouble(v);
        W.Leaf(name, t.s, t.n, false);
    }
    void Field(const char* name, float v)
    {
        const NumText t = FormatSingle(v);
        W.Leaf(name, t.s, t.n, false);
    }
    void Field(const char* name, std::int32_t v)
    {
        const NumText t = FormatLong(v);
        W.Leaf(name, t.s, t.n, false);
    }
    void Field(const char* name, bool v) { W.Leaf(name, v ? "True" : "False", v ? 4 : 5, false); }
    // No other type has a form in the file.
    template <class T>
    void Field(const char* name, const T& v) = delete;

    template <class L>
    void List(const char* countName, const char* base, const L& list, std::int32_t count)
    {
        const std::int32_t n = recs::Bound(list, count);
        Field(countName, n);
        for (std::int32_t i = 1; i <= n; ++i)
            Item(ItemName(base, i).s, list.at(i));
    }
    template <class L, class M>
    void List(const char* countName, const char* base, const L& list, std::int32_t count,
              M member)
    {
        const std::int32_t n = recs::Bound(list, count);
        Field(countName, n);
        for (std::int32_t i = 1; i <= n; ++i)
            Field(ItemName(base, i).s, list.at(i).*member);
    }

    void Corners(const char* countName, const char* base, const Quad& q)
    {
        List(countName, base, q, 4);
    }

    // Only the cells the grid holds are written, whatever the counts say. A
    // count of 0 (or less) leaves no cell to write: the counts are written
    // as they stand, so that n x 0 reads back as n x 0, and no cell is
    // walked, however large the other count.
    template <class T>
    void Grid(const char* nxName, const char* nyName, const char* base, const Grid2D<T>& grid,
              std::int32_t nx, std::int32_t ny)
    {
        const bool cells = nx > 0 && ny > 0;
        const std::int32_t mx = cells ? std::clamp(nx, 0, std::max(grid.UpperX(), 0)) : std::max(nx, 0);
        const std::int32_t my = cells ? std::clamp(ny, 0, std::max(grid.UpperY(), 0)) : std::max(ny, 0);
        Field(nxName, mx);
        Field(nyName, my);
        if (!cells)
            return;
        for (std::int32_t i = 1; i <= mx; ++i) {
            for (std::int32_t j = 1; j <= my; ++j)
                Item(ItemName(base, i, j).s, grid.Ref(i, j));
        }
    }

    template <class Body>
    void Element(const char* name, Body&& body)
    {
        W.Start(name);
        body(*this);
        W.End();
    }

private:
    template <class T>
    void Item(const char* name, const T& entry)
    {
        if constexpr (IsValue<T>) {
            Field(name, entry);
        } else {
            W.Start(name);
            Fields(*this, entry);
            W.End();
        }
    }

    XmlTree::Writer& W;
};

// ---- Loading --------------------------------------------------------------------

// The element names a description walks in one element: its fields in order
// and the base name of its numbered items.
struct Layout {
    static constexpr int kMaxFields = 16;
    std::array<const char*, kMaxFields> Names;
    int Count = 0;
    const char* Base = nullptr;  // nullptr: no items
    bool TwoIndexes = false;     // items named base<i>_<j>
};

// Gathers a description's layout; touches no member.
class Gathering {
public:
    explicit Gathering(Layout& layout) : L(layout) {}

    template <class T>
    void Field(const char* name, const T&)
    {
        Add(name);
    }
    template <class L, class... Member>
    void List(const char* countName, const char* base, const L&, std::int32_t, Member...)
    {
        Add(countName);
        Items(base, false);
    }
    void Corners(const char* countName, const char* base, const Quad&)
    {
        Add(countName);
        Items(base, false);
    }
    template <class T>
    void Grid(const char* nxName, const char* nyName, const char* base, const Grid2D<T>&,
              std::int32_t, std::int32_t)
    {
        Add(nxName);
        Add(nyName);
        Items(base, true);
    }
    template <class Body>
    void Element(const char* name, Body&&)
    {
        Add(name);
    }

private:
    void Add(const char* name)
    {
        Q_ASSERT_X(!NamedLikeAnItem(name), "modXML", "a field named like an item");
        Q_ASSERT_X(L.Count < Layout::kMaxFields, "modXML", "too many fields in one element");
        if (L.Count < Layout::kMaxFields)
            L.Names[std::size_t(L.Count++)] = name;
    }
    void Items(const char* base, bool twoIndexes)
    {
        Q_ASSERT_X(!L.Base, "modXML", "one kind of numbered items per element");
        L.Base = base;
        L.TwoIndexes = twoIndexes;
        for (int k = 0; k < L.Count; ++k)
            Q_ASSERT_X(!NamedLikeAnItem(L.Names[std::size_t(k)]), "modXML", "a field named like an item");
    }
    // Reading takes such a name for an item's.
    bool NamedLikeAnItem(const char* name) const
    {
        const std::size_t n = L.Base ? std::strlen(L.Base) : 0;
        return L.Base && std::strncmp(name, L.Base, n) == 0 && name[n] >= '1' && name[n] <= '9';
    }
    Layout& L;
};

// A field's value from its text; a text that does not convert leaves it.
inline void Convert(const char* text, QString& v) { v = QString::fromUtf8(text); }
inline void Convert(const char* text, double& v) { ParseDouble(text, v); }
inline void Convert(const char* text, float& v) { ParseSingle(text, v); }
inline void Convert(const char* text, std::int32_t& v) { ParseLong(text, v); }
inline void Convert(const char* text, bool& v) { ParseBoolean(text, v); }

template <class T>
void ReadValue(Node n, T& v)
{
    if (n)
        Convert(n.Value(), v);
}

// What follows prefix in name; nullptr when name does not start with it.
inline const char* AfterPrefix(const char* name, const char* prefix)
{
    while (*prefix && *name == *prefix) {
        ++name;
        ++prefix;
    }
    return *prefix ? nullptr : name;
}

// The number of an item name: a decimal number from 1 without leading zeros.
inline bool ParseIndex(const char*& p, std::int32_t& v)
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

// The numbers of an item named base<i>, or base<i>_<j> for a grid: where
// they end in name, or nullptr where name is not so made.
inline const char* ItemNumbers(const char* name, const char* base, bool grid, std::int32_t& i,
                               std::int32_t& j)
{
    const char* p = AfterPrefix(name, base);
    if (!p || !ParseIndex(p, i))
        return nullptr;
    if (grid && (*p++ != '_' || !ParseIndex(p, j)))
        return nullptr;
    return p;
}

// Reads the elements a description names from the children of one element,
// found in one walk over them: the first child of each field's name, and
// every item named after the base. A missing element (the parent itself too)
// leaves its member as it was; a text that does not convert likewise.
//
// A list's count is bounded by the highest item number present, never above
// it (a negative count is 0); the list is resized to it keeping its entries,
// and each item present is read into its entry, the first of each number. A
// missing count leaves the count as it was. The entries count against the
// file's limit; past it the file is refused and the list reads as empty.
class Reading {
public:
    // A description names the same elements for every record: its layout
    // is gathered once.
    template <class Body>
    static void Walk(Node at, Body&& body)
    {
        static const Layout layout = [&body] {
            Layout l;
            Gathering gathering(l);
            body(gathering);
            return l;
        }();
        Reading reading(at, layout);
        body(reading);
    }

    template <class T>
    void Field(const char*, T& v)
    {
        ReadValue(Next(), v);
    }

    template <class L>
    void List(const char*, const char*, L& list, std::int32_t& count)
    {
        ReadList(list, count, [](Node item, auto& entry) { ReadItem(item, entry); });
    }
    template <class L, class M>
    void List(const char*, const char*, L& list, std::int32_t& count, M member)
    {
        ReadList(list, count, [member](Node item, auto& entry) { ReadValue(item, entry.*member); });
    }

    // The count selects how many of corners 1..4 are read (all four when the
    // file has none); a quad is never resized.
    void Corners(const char*, const char*, Quad& q)
    {
        std::int32_t n = 4;
        ReadValue(Next(), n);
        n = std::clamp(n, 0, 4);
        ReadItems(n, [&q](Node item, std::int32_t i) { ReadItem(item, q[std::size_t(i)]); });
    }

    // The grid is sized afresh to 0..nx by 0..ny; with a count of 0 it holds
    // no cells. Counts are read and bounded only when the parent element is
    // present.
    template <class T>
    void Grid(const char*, const char*, const char*, Grid2D<T>& grid, std::int32_t& nx,
              std::int32_t& ny)
    {
        const Node nxNode = Next();
        const Node nyNode = Next();
        if (Parent) {
            ReadValue(nxNode, nx);
            ReadValue(nyNode, ny);
            BoundCounts(nx, &ny);
        }
        nx = std::max(nx, 0);
        ny = std::max(ny, 0);
        const bool cells = nx > 0 && ny > 0;
        if (cells)
            grid.Resize(nx, ny);
        else
            grid.Clear();
        std::vector<bool> seen(cells ? std::size_t(nx + 1) * std::size_t(ny + 1) : 0);
        Releasing releasing;
        for (const ItemRef& r : Items) {
            releasing.Before(Parent.ChildAt(r.At));
            if (!cells || r.I > nx || r.J > ny)
                continue;
            const std::size_t k = std::size_t(r.J) * std::size_t(nx + 1) + std::size_t(r.I);
            if (seen[k])
                continue;
            seen[k] = true;
            if (T* cell = grid.Ptr(r.I, r.J))
                ReadItem(Parent.ChildAt(r.At), *cell);
        }
    }

    template <class Body>
    void Element(const char*, Body&& body)
    {
        Walk(Next(), body);
    }

private:
    // Gives back the text of the items read in a run of neighbours (items
    // with no other element between them), a step at a time: before an item
    // is read, what its run holds before it has been read (or skipped).
    class Releasing {
    public:
        void Before(Node item)
        {
            const char* start = item.Name() - 1;
            if (!Last || Last.Next().Index() != item.Index())
                From = start;
            else if (start - From >= kStep)
                Release(item, start);
            Last = item;
        }

    private:
        static constexpr std::ptrdiff_t kStep = std::ptrdiff_t(1) << 20;
        void Release(Node item, const char* to)
        {
            item.File()->Release(From, to);
            From = to;
        }
        Node Last;
        const char* From = nullptr;
    };

    // An item of the element read: its numbers and its place in the index.
    struct ItemRef {
        std::int32_t I = 0;
        std::int32_t J = 0;
        std::uint32_t At = 0;
    };

    Reading(Node parent, const Layout& layout) : Parent(parent), FieldCount(layout.Count)
    {
        // Files list the fields in the description's order: the field after
        // the last one found is tried first.
        int expected = 0;
        for (Node c = parent.FirstChild(); c; c = c.Next()) {
            const char* name = c.Name();
            if (expected < layout.Count && SameName(name, layout.Names[std::size_t(expected)])) {
                if (!FieldAt[std::size_t(expected)])
                    FieldAt[std::size_t(expected)] = c;
                ++expected;
                continue;
            }
            ItemRef r;
            if (const char* end = layout.Base ? ItemNumbers(name, layout.Base, layout.TwoIndexes, r.I, r.J) : nullptr) {
                r.At = c.Index();
                if (*end == '\0')
                    Items.push_back(r);
                continue;
            }
            for (int k = 0; k < layout.Count; ++k) {
                if (SameName(name, layout.Names[std::size_t(k)])) {
                    if (!FieldAt[std::size_t(k)])
                        FieldAt[std::size_t(k)] = c;
                    expected = k + 1;
                    break;
                }
            }
        }
    }

    // Names are short: compared here rather than by the library.
    static bool SameName(const char* a, const char* b)
    {
        while (*a && *a == *b) {
            ++a;
            ++b;
        }
        return *a == *b;
    }

    // The element of the next field the description names.
    Node Next() { return Taken < FieldCount ? FieldAt[std::size_t(Taken++)] : Node(); }

    template <class T>
    static void ReadItem(Node item, T& entry)
    {
        if constexpr (IsValue<T>)
            ReadValue(item, entry);
        else
            Walk(item, [&entry](auto& v) { Fields(v, entry); });
    }

    // The counts of a list (nx alone) or a grid (nx by ny): each bounded by
    // the highest item number present that is neither above it nor, for a
    // grid, beside it (a negative count is 0). A grid with a count of 0
    // holds no cells, and its other count stands as written.
    void BoundCounts(std::int32_t& nx, std::int32_t* ny = nullptr) const
    {
        if (ny && (nx == 0 || *ny == 0)) {
            nx = std::max(nx, 0);
            *ny = std::max(*ny, 0);
            return;
        }
        const std::int32_t limX = std::max(nx, 0);
        const std::int32_t limY = ny ? std::max(*ny, 0) : 0;
        std::int32_t bx = 0;
        std::int32_t by = 0;
        for (const ItemRef& r : Items) {
            if (r.I <= limX && r.J <= limY) {
                bx = std::max(bx, r.I);
                by = std::max(by, r.J);
            }
        }
        const std::int64_t entries = ny ? std::int64_t(bx) * by : bx;
        const XmlTree::Reader* file = Parent.File();
        if (entries > 0 && file && !file->Take(entries))
            bx = by = 0;
        nx = bx;
        if (ny)
            *ny = by;
    }

    // Calls read(item, number) for each item 1..n, the first of each number.
    template <class Read>
    void ReadItems(std::int32_t n, Read read) const
    {
        std::vector<bool> seen(std::size_t(n) + 1);
        Releasing releasing;
        for (const ItemRef& r : Items) {
            releasing.Before(Parent.ChildAt(r.At));
            if (r.I > n || seen[std::size_t(r.I)])
                continue;
            seen[std::size_t(r.I)] = true;
            read(Parent.ChildAt(r.At), r.I);
        }
    }

    template <class L, class Read>
    void ReadList(L& list, std::int32_t& count, Read read)
    {
        const Node countNode = Next();
        std::int32_t n = std::max(count, 0);
        std::int32_t c = 0;
        if (countNode && ParseLong(countNode.Value(), c)) {
            BoundCounts(c);
            n = c;
        }
        count = n;
        // The list grows (doubling) as its items come, so that the text of
        // the items read goes before the room for the last ones is taken.
        if (list.size() > qsizetype(n) + 1)
            recs::ResizeTo(list, n);
        if (n > 0) {
            ReadItems(n, [&](Node item, std::int32_t i) {
                if (list.size() <= i)
                    recs::ResizeTo(list, std::min(n, std::max(i, std::int32_t(2 * list.size()))));
                read(item, list[i]);
            });
        }
        if (n > 0 || !list.isEmpty())
            recs::ResizeTo(list, n);
    }

    Node Parent;
    std::array<Node, Layout::kMaxFields> FieldAt{};
    int FieldCount = 0;
    int Taken = 0;
    std::vector<ItemRef> Items;
};

}  // namespace modXML
