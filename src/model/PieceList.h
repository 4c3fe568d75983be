// A list stored in pieces of PieceSize entries, each piece shared
// copy-on-write. Copying the list copies nothing; changing an entry of a copy
// copies the piece handles (one per PieceSize entries) and the one piece that
// holds the entry, so an edit of a long list costs about one piece, not the
// whole list. Inserting or removing entries moves the entries behind them and
// so copies the pieces from there to the end; the pieces before stay shared.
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
                const Piece& piece = m_list->m_pieces.at(p);
                m_at = piece.constData() + (m_i & Mask);
                m_end = piece.constData() + piece.size();
            } else {
                Piece& piece = m_list->m_pieces[p];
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

    qsizetype size() const { return m_size; }
    qsizetype count() const { return m_size; }
    qsizetype length() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    bool empty() const { return m_size == 0; }

    const T& at(qsizetype i) const { return m_pieces.at(i >> PieceShift).at(i & Mask); }
    const T& operator[](qsizetype i) const { return at(i); }
    T& operator[](qsizetype i) { return m_pieces[i >> PieceShift][i & Mask]; }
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
        const Piece& piece = m_pieces.at(i >> PieceShift);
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
            m_pieces.resize(pieces);
            const qsizetype rest = n - ((pieces - 1) << PieceShift);
            if (m_pieces.constLast().size() != rest)
                m_pieces.last().resize(rest);
            m_size = n;
            return;
        }
        if (!m_pieces.isEmpty() && m_pieces.constLast().size() < PieceSize) {
            Piece& last = m_pieces.last();
            const qsizetype add = std::min(PieceSize - last.size(), n - m_size);
            last.resize(last.size() + add);
            m_size += add;
        }
        m_pieces.reserve(PiecesFor(n));
        while (m_size < n) {
            const qsizetype add = std::min(PieceSize, n - m_size);
            m_pieces.append(Piece(add));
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
        m_pieces.reserve(PiecesFor(n));
        if (m_pieces.isEmpty())
            m_pieces.append(Piece());  // the only piece that may be empty
        if (m_pieces.constLast().size() < PieceSize)
            m_pieces.last().reserve(std::min(PieceSize, n - ((m_pieces.size() - 1) << PieceShift)));
    }
    void clear()
    {
        m_pieces.clear();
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
        other.forEachRun(0, other.size(), [this](const T* run, qsizetype, qsizetype n) {
            for (qsizetype k = 0; k < n; ++k)
                append(run[k]);
        });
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
        forEachRun(pos, end, [&out](const T* run, qsizetype, qsizetype n) {
            for (qsizetype k = 0; k < n; ++k)
                out.append(run[k]);
        });
        return out;
    }

    qsizetype pieceCount() const { return m_pieces.size(); }
    // True when both lists share their piece handles (a copy not yet changed).
    bool isSharedWith(const PieceList& other) const { return m_pieces.isSharedWith(other.m_pieces); }
    // True when piece p of both lists is one shared piece.
    bool sharesPiece(qsizetype p, const PieceList& other) const
    {
        return p >= 0 && p < pieceCount() && p < other.pieceCount()
            && m_pieces.at(p).constData() == other.m_pieces.at(p).constData();
    }

    friend bool operator==(const PieceList& a, const PieceList& b)
    {
        if (a.m_size != b.m_size)
            return false;
        for (qsizetype p = 0; p < PiecesFor(a.m_size); ++p) {
            const Piece& x = a.m_pieces.at(p);
            const Piece& y = b.m_pieces.at(p);
            if (x.constData() != y.constData() && !(x == y))
                return false;
        }
        return true;
    }

private:
    static qsizetype PiecesFor(qsizetype n) { return (n + Mask) >> PieceShift; }

    template <class U>
    void Emplace(U&& v)
    {
        if (m_pieces.isEmpty() || m_pieces.constLast().size() == PieceSize) {
            // Sized for what was reserved, else whole: a list that fills a
            // piece is a long one.
            Piece piece;
            const qsizetype wanted = m_reserved - m_size;
            if (wanted > 0 || !m_pieces.isEmpty())
                piece.reserve(wanted > 0 ? std::min(PieceSize, wanted) : PieceSize);
            m_pieces.append(std::move(piece));
        }
        m_pieces.last().append(std::forward<U>(v));
        ++m_size;
    }

    Pieces m_pieces;  // full pieces, then the rest; one empty piece only when reserved
    qsizetype m_size = 0;
    qsizetype m_reserved = 0;  // what reserve() last asked for
};
