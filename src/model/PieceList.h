// A list stored in pieces of PieceSize entries, each piece shared
// copy-on-write. Copying the list copies nothing; changing an entry of a copy
// copies the one piece that holds the entry and, past the first piece, the
// piece handles (one per PieceSize entries), so an edit of a long list costs
// about one piece, not the whole list. Inserting or removing entries moves
// the entries behind them and so copies the pieces from there to the end; the
// pieces before stay shared. The first piece is held in the list itself, so
// a list of at most PieceSize entries takes one block.
//
// Every piece holds PieceSize entries but the last, which holds the rest.
// The interface is QList's where the document uses it. Const access (at(),
// const operator[], const iteration, forEachRun) never copies. Non-const
// access copies the piece it reaches when that piece is shared, so prefer
// at() or std::as_const when only reading. As with QList, a reference or
// iterator obtained from a non-const accessor must not be kept across a copy
// of the list.
#pragma once

#include <QList>

#include <algorithm>
#include <compare>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <span>
#include <type_traits>
#include <utility>

template <class T>
class PieceList {
public:
    static constexpr int PieceShift = 8;
    static constexpr qsizetype PieceSize = qsizetype(1) << PieceShift;

private:
    static constexpr qsizetype Mask = PieceSize - 1;
    using Piece = QList<T>;
    using Pieces = QList<Piece>;

    // A position in the list. It reaches the piece of its entry when first
    // dereferenced and then walks within it, so stepping costs no lookup; a
    // non-const iterator copies only the pieces it reaches when shared.
    template <bool Const>
    class Iterator {
        using List = std::conditional_t<Const, const PieceList, PieceList>;

    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = qsizetype;
        using pointer = std::conditional_t<Const, const T*, T*>;
        using reference = std::conditional_t<Const, const T&, T&>;

        Iterator() = default;
        Iterator(List* list, qsizetype i) : m_list(list), m_i(i) {}
        operator Iterator<true>() const requires(!Const) { return Iterator<true>(m_list, m_i); }

        reference operator*() const
        {
            if (!m_at)
                Load();
            return *m_at;
        }
        pointer operator->() const { return &**this; }
        reference operator[](difference_type n) const { return *(*this + n); }
        Iterator& operator++()
        {
            ++m_i;
            if (m_at && ++m_at == m_end)
                m_at = nullptr;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator t = *this;
            ++*this;
            return t;
        }
        Iterator& operator--()
        {
            if (m_at && (m_i & Mask) != 0)
                --m_at;
            else
                m_at = nullptr;
            --m_i;
            return *this;
        }
        Iterator operator--(int)
        {
            Iterator t = *this;
            --*this;
            return t;
        }
        Iterator& operator+=(difference_type n)
        {
            const qsizetype j = m_i + n;
            // Still within the loaded piece: the entries it holds are
            // (m_i & Mask) before m_at and m_end - m_at from it.
            if (m_at && (j >> PieceShift) == (m_i >> PieceShift)
                && (j & Mask) < (m_i & Mask) + (m_end - m_at))
                m_at += n;
            else
                m_at = nullptr;
            m_i = j;
            return *this;
        }
        Iterator& operator-=(difference_type n) { return *this += -n; }
        friend Iterator operator+(Iterator a, difference_type n) { return a += n; }
        friend Iterator operator+(difference_type n, Iterator a) { return a += n; }
        friend Iterator operator-(Iterator a, difference_type n) { return a -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.m_i - b.m_i; }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_i == b.m_i; }
        friend std::strong_ordering operator<=>(const Iterator& a, const Iterator& b) { return a.m_i <=> b.m_i; }

    private:
        void Load() const
        {
            const qsizetype p = m_i >> PieceShift;
            if constexpr (Const) {
                const Piece& piece = m_list->PieceAt(p);
                m_at = piece.constData() + (m_i & Mask);
                m_end = piece.constData() + piece.size();
            } else {
                Piece& piece = m_list->PieceRef(p);
                T* data = piece.data();
                m_at = data + (m_i & Mask);
                m_end = data + piece.size();
            }
        }

        List* m_list = nullptr;
        qsizetype m_i = 0;
        mutable pointer m_at = nullptr;  // entry m_i once its piece is reached
        mutable pointer m_end = nullptr;  // the end of that piece
    };

public:
    using value_type = T;
    using size_type = qsizetype;
    using difference_type = qsizetype;
    using reference = T&;
    using const_reference = const T&;
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    PieceList() = default;
    explicit PieceList(qsizetype n) { resize(n); }
    PieceList(std::initializer_list<T> values)
    {
        reserve(qsizetype(values.size()));
        for (const T& v : values)
            append(v);
    }
    PieceList(const PieceList&) = default;
    PieceList& operator=(const PieceList&) = default;
    // The list moved from is left empty.
    PieceList(PieceList&& other) noexcept
        : m_first(std::move(other.m_first)), m_rest(std::move(other.m_rest)),
          m_size(std::exchange(other.m_size, 0)), m_reserved(std::exchange(other.m_reserved, 0))
    {
    }
    PieceList& operator=(PieceList&& other) noexcept
    {
        PieceList moved(std::move(other));
        swap(moved);
        return *this;
    }
    void swap(PieceList& other) noexcept
    {
        m_first.swap(other.m_first);
        m_rest.swap(other.m_rest);
        std::swap(m_size, other.m_size);
        std::swap(m_reserved, other.m_reserved);
    }
    friend void swap(PieceList& a, PieceList& b) noexcept { a.swap(b); }

    qsizetype size() const { return m_size; }
    qsizetype count() const { return m_size; }
    qsizetype length() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    bool empty() const { return m_size == 0; }

    const T& at(qsizetype i) const
    {
        return i < PieceSize ? m_first.at(i) : m_rest.at((i >> PieceShift) - 1).at(i & Mask);
    }
    const T& operator[](qsizetype i) const { return at(i); }
    T& operator[](qsizetype i) { return i < PieceSize ? m_first[i] : m_rest[(i >> PieceShift) - 1][i & Mask]; }
    T value(qsizetype i) const { return i >= 0 && i < m_size ? at(i) : T{}; }

    const T& first() const { return at(0); }
    const T& last() const { return at(m_size - 1); }
    const T& constFirst() const { return first(); }
    const T& constLast() const { return last(); }
    T& first() { return (*this)[0]; }
    T& last() { return (*this)[m_size - 1]; }

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_size); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }
    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, m_size); }

    // Entries i.. to the end of their piece, which lie side by side in
    // memory; empty when i is not an entry.
    std::span<const T> runAt(qsizetype i) const
    {
        if (i < 0 || i >= m_size)
            return {};
        const Piece& piece = PieceAt(i >> PieceShift);
        const qsizetype offset = i & Mask;
        return {piece.constData() + offset, std::size_t(piece.size() - offset)};
    }
    // Calls f(run, i, n) for the entries from..to - 1 (bounded by the list),
    // one run of n consecutive entries of one piece at a time: run[k] is
    // entry i + k. Reading the list this way costs no lookup per entry.
    template <class F>
    void forEachRun(qsizetype from, qsizetype to, F f) const
    {
        from = std::max<qsizetype>(from, 0);
        to = std::min(to, m_size);
        while (from < to) {
            const std::span<const T> run = runAt(from);
            const qsizetype n = std::min(qsizetype(run.size()), to - from);
            f(run.data(), from, n);
            from += n;
        }
    }

    // New entries are default records.
    void resize(qsizetype n)
    {
        if (n <= 0) {
            clear();
            return;
        }
        if (n == m_size)
            return;
        if (n < m_size) {
            const qsizetype pieces = PiecesFor(n);
            if (m_rest.size() != pieces - 1)
                m_rest.resize(pieces - 1);
            const qsizetype rest = n - ((pieces - 1) << PieceShift);
            if (LastPiece().size() != rest)
                LastPieceRef().resize(rest);
            m_size = n;
            return;
        }
        if (LastPiece().size() < PieceSize) {
            Piece& last = LastPieceRef();
            const qsizetype add = std::min(PieceSize - last.size(), n - m_size);
            last.resize(last.size() + add);
            m_size += add;
        }
        if (m_size < n)
            m_rest.reserve(PiecesFor(n) - 1);
        while (m_size < n) {
            const qsizetype add = std::min(PieceSize, n - m_size);
            m_rest.append(Piece(add));
            m_size += add;
        }
    }
    // Room for n entries: whole pieces, and the last one sized to hold the
    // rest exactly.
    void reserve(qsizetype n)
    {
        if (n <= m_size)
            return;
        m_reserved = n;
        if (PiecesFor(n) > 1)
            m_rest.reserve(PiecesFor(n) - 1);
        if (LastPiece().size() < PieceSize)
            LastPieceRef().reserve(std::min(PieceSize, n - (m_rest.size() << PieceShift)));
    }
    void clear()
    {
        m_first = Piece();
        m_rest.clear();
        m_size = 0;
        m_reserved = 0;
    }

    void append(const T& v) { Emplace(v); }
    void append(T&& v) { Emplace(std::move(v)); }
    void append(std::initializer_list<T> values)
    {
        reserve(m_size + qsizetype(values.size()));
        for (const T& v : values)
            append(v);
    }
    void append(const PieceList& other)
    {
        if (&other == this) {
            const PieceList copy = other;
            append(copy);
            return;
        }
        reserve(m_size + other.size());
        other.forEachRun(0, other.size(),
                         [this](const T* run, qsizetype, qsizetype n) { append(std::span<const T>(run, n)); });
    }
    // Copies of `values`, which must not be entries of this list, piece by
    // piece.
    void append(std::span<const T> values)
    {
        const T* from = values.data();
        qsizetype left = qsizetype(values.size());
        if (m_reserved < m_size + left)
            reserve(m_size + left);
        while (left > 0) {
            if (m_size >= PieceSize && (m_size & Mask) == 0)
                AddPiece();
            const qsizetype n = std::min(left, PieceSize - (m_size & Mask));
            LastPieceRef().append(typename Piece::const_iterator(from), typename Piece::const_iterator(from + n));
            from += n;
            left -= n;
            m_size += n;
        }
    }
    void push_back(const T& v) { append(v); }
    void push_back(T&& v) { append(std::move(v)); }
    PieceList& operator<<(const T& v)
    {
        append(v);
        return *this;
    }

    // Entries i.. move up one place; 0 <= i <= size().
    void insert(qsizetype i, const T& v)
    {
        T copy(v);
        const qsizetype n = m_size;
        Emplace(T{});
        if (i < n)
            std::move_backward(begin() + i, begin() + n, begin() + n + 1);
        (*this)[i] = std::move(copy);
    }
    void replace(qsizetype i, const T& v) { (*this)[i] = v; }
    // Removes entries i..i + n - 1, which must exist.
    void remove(qsizetype i, qsizetype n = 1)
    {
        if (n <= 0)
            return;
        std::move(begin() + i + n, end(), begin() + i);
        resize(m_size - n);
    }
    void removeAt(qsizetype i) { remove(i); }
    void removeFirst() { remove(0); }
    void removeLast() { resize(m_size - 1); }
    void swapItemsAt(qsizetype i, qsizetype j)
    {
        using std::swap;
        swap((*this)[i], (*this)[j]);
    }

    // Entries pos.. (len of them, or all to the end).
    PieceList mid(qsizetype pos, qsizetype len = -1) const
    {
        pos = std::clamp<qsizetype>(pos, 0, m_size);
        const qsizetype end = len < 0 ? m_size : std::min(m_size, pos + len);
        PieceList out;
        out.reserve(end - pos);
        forEachRun(pos, end, [&out](const T* run, qsizetype, qsizetype n) { out.append(std::span<const T>(run, n)); });
        return out;
    }

    // The pieces that hold entries.
    qsizetype pieceCount() const { return PiecesFor(m_size); }
    // True when both lists share all their pieces (a copy not yet changed).
    bool isSharedWith(const PieceList& other) const
    {
        return m_first.isSharedWith(other.m_first) && m_rest.isSharedWith(other.m_rest);
    }
    // True when piece p of both lists is one shared piece.
    bool sharesPiece(qsizetype p, const PieceList& other) const
    {
        return p >= 0 && p < pieceCount() && p < other.pieceCount()
            && PieceAt(p).constData() == other.PieceAt(p).constData();
    }

    friend bool operator==(const PieceList& a, const PieceList& b)
    {
        if (a.m_size != b.m_size)
            return false;
        for (qsizetype p = 0; p < PiecesFor(a.m_size); ++p) {
            const Piece& x = a.PieceAt(p);
            const Piece& y = b.PieceAt(p);
            if (x.constData() != y.constData() && !(x == y))
                return false;
        }
        return true;
    }

private:
    static qsizetype PiecesFor(qsizetype n) { return (n + Mask) >> PieceShift; }

    const Piece& PieceAt(qsizetype p) const { return p == 0 ? m_first : m_rest.at(p - 1); }
    Piece& PieceRef(qsizetype p) { return p == 0 ? m_first : m_rest[p - 1]; }
    const Piece& LastPiece() const { return m_rest.isEmpty() ? m_first : m_rest.constLast(); }
    Piece& LastPieceRef() { return m_rest.isEmpty() ? m_first : m_rest.last(); }

    // A new last piece after a whole one, with room for what was reserved,
    // else whole: a list that fills a piece is a long one.
    void AddPiece()
    {
        const qsizetype wanted = m_reserved - m_size;
        Piece piece;
        piece.reserve(wanted > 0 ? std::min(PieceSize, wanted) : PieceSize);
        m_rest.append(std::move(piece));
    }

    template <class U>
    void Emplace(U&& v)
    {
        if (m_size < PieceSize) {
            m_first.append(std::forward<U>(v));
        } else {
            if ((m_size & Mask) == 0)
                AddPiece();
            m_rest.last().append(std::forward<U>(v));
        }
        ++m_size;
    }

    // Piece 0 holds entries 0..PieceSize - 1 (none when the list is empty);
    // the others, whole pieces and then the rest, are never empty.
    Piece m_first;
    Pieces m_rest;
    qsizetype m_size = 0;
    qsizetype m_reserved = 0;  // what reserve() last asked for
};
