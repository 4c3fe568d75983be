// One-pass removal from the document's 1-based lists (entries 0..count).
#pragma once

#include "Records.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace recs {

// keep[i] for entries 1..n of a list; keep[0] is unused.
using KeepFlags = std::vector<char>;

// The flags for entries 1..Bound(list, count), from keep(index, entry).
template <class L, class Pred>
KeepFlags FlagsOf(const L& list, std::int32_t count, Pred keep)
{
    const std::int32_t n = Bound(list, count);
    KeepFlags flags(std::size_t(n) + 1, 1);
    for (std::int32_t i = 1; i <= n; ++i)
        flags[std::size_t(i)] = keep(i, list.at(i)) ? 1 : 0;
    return flags;
}

inline bool AllKept(const KeepFlags& keep)
{
    for (std::size_t i = 1; i < keep.size(); ++i) {
        if (!keep[i])
            return false;
    }
    return true;
}

// Entry i moved into place w; a CowList moves the handle, copying no record.
template <class T>
void MoveEntry(QList<T>& list, qsizetype w, qsizetype i)
{
    list[w] = std::move(list[i]);
}
template <class T>
void MoveEntry(CowList<T>& list, qsizetype w, qsizetype i)
{
    list.swapItemsAt(w, i);
}

// Moves the kept entries 1..keep.size()-1 down into place, in order, and
// sizes the list to entries 0..kept; returns the new count. A list with
// nothing to remove is left untouched (it stays shared with its copies) and
// `count` is returned as it was.
template <class L>
std::int32_t KeepEntries(L& list, std::int32_t count, const KeepFlags& keep)
{
    if (AllKept(keep))
        return count;
    const auto n = std::int32_t(keep.size()) - 1;
    std::int32_t w = 1;
    for (std::int32_t i = 1; i <= n; ++i) {
        if (!keep[std::size_t(i)])
            continue;
        if (w != i)
            MoveEntry(list, w, i);
        ++w;
    }
    ResizeTo(list, w - 1);
    return w - 1;
}

// The same for a list in pieces: the kept entries move down with one walk
// through the pieces from the first removed entry; the pieces before it stay
// shared.
template <class T>
std::int32_t KeepEntries(PieceList<T>& list, std::int32_t count, const KeepFlags& keep)
{
    if (AllKept(keep))
        return count;
    const auto n = std::int32_t(keep.size()) - 1;
    std::int32_t first = 1;
    while (keep[std::size_t(first)])
        ++first;
    auto w = list.begin() + first;
    auto r = w;
    for (std::int32_t i = first; i <= n; ++i, ++r) {
        if (!keep[std::size_t(i)])
            continue;
        *w = std::move(*r);
        ++w;
    }
    const auto kept = std::int32_t(w - list.begin()) - 1;
    ResizeTo(list, kept);
    return kept;
}

// Keeps the entries for which keep(index, entry) holds, in one pass, and
// updates `count`; returns which entries were kept.
template <class L, class Pred>
KeepFlags KeepWhere(L& list, std::int32_t& count, Pred keep)
{
    KeepFlags flags = FlagsOf(list, count, keep);
    count = KeepEntries(list, count, flags);
    return flags;
}

// Removes entry `index` (1..count); anything else changes nothing.
template <class L>
void RemoveAt(L& list, std::int32_t& count, std::int32_t index)
{
    if (Valid(list, count, index))
        KeepWhere(list, count, [index](std::int32_t i, const auto&) { return i != index; });
}

}  // namespace recs
