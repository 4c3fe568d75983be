// A list shared copy-on-write per element. It holds one shared handle per
// entry, so copying the list copies nothing, and changing one entry of a copy
// copies the handles (one pointer each) and that entry only; the other
// entries stay shared with every copy.
//
// The interface is QList's where the document uses it. Const access (at(),
// const operator[], const iteration) never copies. Non-const access copies the
// entry it hands out when that entry is shared, so prefer at() or
// std::as_const when only reading. As with QList, a reference obtained from a
// non-const accessor must not be kept across a copy of the list.
#pragma once

#include <QList>
#include <QSharedData>
#include <QSharedDataPointer>

#include <compare>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <utility>

template <class T>
class CowList {
    struct Node : QSharedData {
        Node() = default;
        explicit Node(const T& v) : Value(v) {}
        explicit Node(T&& v) : Value(std::move(v)) {}
        T Value{};
    };
    using Handle = QSharedDataPointer<Node>;
    using Handles = QList<Handle>;

    template <bool Const>
    class Iterator {
        using Base = std::conditional_t<Const, typename Handles::const_iterator, typename Handles::iterator>;

    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = qsizetype;
        using pointer = std::conditional_t<Const, const T*, T*>;
        using reference = std::conditional_t<Const, const T&, T&>;

        Iterator() = default;
        explicit Iterator(Base it) : m_it(it) {}
        // A non-const iterator hands out its entry after copying it when it
        // is shared with another list.
        reference operator*() const
        {
            if constexpr (Const)
                return (*m_it).constData()->Value;
            else
                return (*m_it).data()->Value;
        }
        pointer operator->() const { return &**this; }
        reference operator[](difference_type n) const { return *(*this + n); }
        Iterator& operator++() { ++m_it; return *this; }
        Iterator operator++(int) { Iterator t = *this; ++m_it; return t; }
        Iterator& operator--() { --m_it; return *this; }
        Iterator operator--(int) { Iterator t = *this; --m_it; return t; }
        Iterator& operator+=(difference_type n) { m_it += n; return *this; }
        Iterator& operator-=(difference_type n) { m_it -= n; return *this; }
        friend Iterator operator+(Iterator a, difference_type n) { return a += n; }
        friend Iterator operator+(difference_type n, Iterator a) { return a += n; }
        friend Iterator operator-(Iterator a, difference_type n) { return a -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.m_it - b.m_it; }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_it == b.m_it; }
        friend std::strong_ordering operator<=>(const Iterator& a, const Iterator& b)
        {
            return (a.m_it - b.m_it) <=> 0;
        }
        operator Iterator<true>() const requires(!Const)
        {
            return Iterator<true>(typename Handles::const_iterator(m_it));
        }

    private:
        Base m_it{};
    };

public:
    using value_type = T;
    using size_type = qsizetype;
    using difference_type = qsizetype;
    using reference = T&;
    using const_reference = const T&;
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    CowList() = default;
    explicit CowList(qsizetype n) { resize(n); }
    CowList(std::initializer_list<T> values)
    {
        m_items.reserve(qsizetype(values.size()));
        for (const T& v : values)
            append(v);
    }
    // Each entry of the QList becomes an entry of its own.
    CowList(const QList<T>& values)
    {
        m_items.reserve(values.size());
        for (const T& v : values)
            append(v);
    }
    operator QList<T>() const
    {
        QList<T> out;
        out.reserve(size());
        for (const T& v : *this)
            out.append(v);
        return out;
    }

    qsizetype size() const { return m_items.size(); }
    qsizetype count() const { return m_items.size(); }
    qsizetype length() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    bool empty() const { return m_items.isEmpty(); }

    const T& at(qsizetype i) const { return m_items.at(i).constData()->Value; }
    const T& operator[](qsizetype i) const { return at(i); }
    T& operator[](qsizetype i) { return m_items[i].data()->Value; }
    T value(qsizetype i) const { return i >= 0 && i < size() ? at(i) : T{}; }

    const T& first() const { return at(0); }
    const T& last() const { return at(size() - 1); }
    const T& constFirst() const { return first(); }
    const T& constLast() const { return last(); }
    T& first() { return (*this)[0]; }
    T& last() { return (*this)[size() - 1]; }

    const_iterator begin() const { return const_iterator(m_items.cbegin()); }
    const_iterator end() const { return const_iterator(m_items.cend()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }
    iterator begin() { return iterator(m_items.begin()); }
    iterator end() { return iterator(m_items.end()); }

    // New entries are default records (sharing one until one is changed).
    void resize(qsizetype n)
    {
        if (n > size())
            m_items.resize(n, Handle(new Node));
        else
            m_items.resize(n);
    }
    void reserve(qsizetype n) { m_items.reserve(n); }
    void clear() { m_items.clear(); }

    void append(const T& v) { m_items.append(Handle(new Node(v))); }
    void append(T&& v) { m_items.append(Handle(new Node(std::move(v)))); }
    // The other list's entries, shared with it.
    void append(const CowList& other) { m_items.append(other.m_items); }
    void push_back(const T& v) { append(v); }
    void push_back(T&& v) { append(std::move(v)); }
    CowList& operator<<(const T& v) { append(v); return *this; }

    void insert(qsizetype i, const T& v) { m_items.insert(i, Handle(new Node(v))); }
    void replace(qsizetype i, const T& v) { m_items.replace(i, Handle(new Node(v))); }
    void remove(qsizetype i, qsizetype n = 1) { m_items.remove(i, n); }
    void removeAt(qsizetype i) { m_items.removeAt(i); }
    void removeFirst() { m_items.removeFirst(); }
    void removeLast() { m_items.removeLast(); }
    // Swaps the entries' handles: nothing is copied.
    void swapItemsAt(qsizetype i, qsizetype j) { m_items.swapItemsAt(i, j); }

    // Entries pos.. (len of them, or all): shared with this list.
    CowList mid(qsizetype pos, qsizetype len = -1) const
    {
        CowList out;
        out.m_items = m_items.mid(pos, len);
        return out;
    }

    // The handle storage: equal for two lists that share it.
    const void* constData() const { return m_items.constData(); }
    bool isSharedWith(const CowList& other) const { return m_items.isSharedWith(other.m_items); }
    // True when entry i of both lists is one shared record.
    bool sharesEntry(qsizetype i, const CowList& other) const
    {
        return i >= 0 && i < size() && i < other.size()
            && m_items.at(i).constData() == other.m_items.at(i).constData();
    }

    friend bool operator==(const CowList& a, const CowList& b)
    {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i) {
            const Node* x = a.m_items.at(i).constData();
            const Node* y = b.m_items.at(i).constData();
            if (x != y && !(x->Value == y->Value))
                return false;
        }
        return true;
    }

private:
    Handles m_items;  // never holds a null handle
};
