// The index of a file read: its elements in document order, found piece by
// piece or, for a file the piece reader does not take, by pugixml's parse of
// the whole file.
#pragma once

#include "XmlLayout.h"
#include "modXML.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace modXML {

struct StreamState;

// One element of a file read. The elements are stored in document order, so
// that an element's first child follows it; End is the index after its last
// descendant. The name is a '\0'-ended text at an offset of up to 38 bits (a
// file up to 256 GB); the element's text (its first text child, "" when none)
// is a '\0'-ended text that follows the name at a distance of less than
// 2^26 bytes, or none.
struct Entry {
    static constexpr std::uint64_t kMaxName = std::uint64_t(1) << 38;
    static constexpr std::uint64_t kMaxDistance = std::uint64_t(1) << 26;

    std::uint32_t NameLow = 0;
    std::uint32_t High = 0;  // bits 0..5: the name's offset above 32 bits; 6..31: the distance
    std::uint32_t End = 0;

    // false when the offsets do not fit. An empty value is value == name.
    bool Set(std::uint64_t name, std::uint64_t value)
    {
        if (name >= kMaxName || value < name || value - name >= kMaxDistance)
            return false;
        NameLow = std::uint32_t(name);
        High = std::uint32_t(name >> 32) | std::uint32_t(value - name) << 6;
        return true;
    }
    std::uint64_t Name() const { return NameLow | std::uint64_t(High & 63u) << 32; }
    // The value's offset; 0 when it has none.
    std::uint64_t Value() const { return High >> 6 ? Name() + (High >> 6) : 0; }
};
static_assert(sizeof(Entry) == 12);

// Room of size bytes in pages of its own, in large pages where the system
// has them (fewer faults while a large file is read); nullptr when there is
// no room. UnmapPages gives it back.
void* MapPages(std::size_t size);
void UnmapPages(void* p, std::size_t size);

// The readers take (bytes > 0) or give back (bytes < 0) room for a file's
// text or index, and read bytes of a file: ReaderPeakBytes and
// ReaderBytesRead follow them.
void HoldBytes(std::int64_t bytes);
void CountRead(std::uint64_t bytes);

// A file's text in pages of its own, so that parts of it can be given back
// while the rest is read.
struct MappedText {
    std::size_t Size = 0;
    void operator()(char* p) const;
};
using TextBuffer = std::unique_ptr<char, MappedText>;

// An allocator that gives large blocks pages of their own (MapPages).
template <class T>
struct PageAllocator {
    using value_type = T;
    static constexpr std::size_t kLarge = std::size_t(2) << 20;
    PageAllocator() = default;
    template <class U>
    PageAllocator(const PageAllocator<U>&)
    {
    }
    T* allocate(std::size_t n)
    {
        if (n * sizeof(T) < kLarge)
            return std::allocator<T>().allocate(n);
        if (void* p = MapPages(n * sizeof(T)))
            return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t n)
    {
        if (n * sizeof(T) < kLarge)
            std::allocator<T>().deallocate(p, n);
        else
            UnmapPages(p, n * sizeof(T));
    }
    friend bool operator==(const PageAllocator&, const PageAllocator&) { return true; }
};
using EntryList = std::vector<Entry, PageAllocator<Entry>>;

// The file's elements. The root and its sections carry no text (no reader
// asks for one); every element below them has the text pugixml gives it.
struct XmlTree::Reader {
    Reader();
    ~Reader();
    QString Path;
    TextBuffer Buffer;               // the file, parsed in place, and a '\0' after it
    std::vector<char> Pool;          // names and texts, when they were copied out
    const char* Text = nullptr;      // what Name and Value are offsets into
    EntryList Nodes;                 // [0] is the root; empty when there is none
    bool PieceByPiece = false;
    std::size_t LargestPiece = 0;  // bytes of the largest piece parsed

    // The list entries the reads took, against ListEntryLimit. A section
    // read again replaces its earlier share, so the total is the file's
    // whichever sections are read and how often.
    mutable std::array<std::int64_t, kSectionCount> Entries{};
    mutable std::int64_t EntryTotal = 0;
    mutable int Reading = kHeader;  // the section whose share grows
    mutable bool OverLimit = false;

    // A file read as a stream (XmlStream.h), or none.
    std::unique_ptr<StreamState> Stream;

    // Loading: the text of the list items read goes as reading goes on.
    bool ReleaseAsRead = false;
    mutable std::uint64_t Released = 0;  // bytes given back
    // Gives back the whole pages of the text between from and to (items of
    // the list section being read, read already), when the file is read so.
    void Release(const char* from, const char* to) const;

    void BeginSection(SectionId id) const
    {
        EntryTotal -= Entries[id];
        Entries[id] = 0;
        Reading = id;
    }
    // The entries the lists may still take.
    std::int64_t Room() const { return OverLimit ? 0 : ListEntryLimit() - EntryTotal; }
    // Takes n entries; false (and the file refused) when they pass the limit.
    bool Take(std::int64_t n) const
    {
        if (OverLimit || n > Room()) {
            OverLimit = true;
            return false;
        }
        Entries[std::size_t(Reading)] += n;
        EntryTotal += n;
        return true;
    }
};

// The critical message of a file that cannot be read or written.
void ShowError(const QString& text);

// Reads and indexes the file at path. A file that cannot be opened or read,
// is not a regular file or is not well-formed XML shows a critical message
// naming the file (with line and column for bad XML) and gives nullptr.
std::unique_ptr<XmlTree::Reader> IndexFile(const QString& path);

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
    const char* Name() const { return R->Text + R->Nodes[I].Name(); }
    const char* Value() const
    {
        const std::uint64_t at = R ? R->Nodes[I].Value() : 0;
        return at ? R->Text + at : "";
    }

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

    // Where the element stands in the file's index, and the child of this
    // element that stands there.
    std::uint32_t Index() const { return I; }
    Node ChildAt(std::uint32_t index) const { return Node(R, index, R->Nodes[I].End); }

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
inline Node Section(const XmlTree& tree, SectionId id)
{
    if (tree.In)
        tree.In->BeginSection(id);
    return Node::Root(tree).Child(kSectionNames[id]);
}

}  // namespace modXML
