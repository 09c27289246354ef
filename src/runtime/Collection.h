#pragma once

#include "runtime/Variant.h"

#include <QHash>
#include <QString>
#include <vector>

namespace runtime {

// The original's keyed collection: ordered, positions from 1, each item with an optional
// text key unique in the collection and compared without regard to letter case (Unicode
// case folding; blanks count). Adding a key twice raises 457, an absent key 5 and a
// position out of range 9.
class Collection : public Object
{
public:
    Collection() = default;

    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }

    void add(const Variant &item, const QString &key = QString());
    // Inserts before or after the item at a position or with a key.
    void addBefore(const Variant &item, const QString &key, int before);
    void addBefore(const Variant &item, const QString &key, const QString &beforeKey);
    void addAfter(const Variant &item, const QString &key, int after);
    void addAfter(const Variant &item, const QString &key, const QString &afterKey);

    Variant &item(int index);
    const Variant &item(int index) const;
    Variant &item(const QString &key);
    const Variant &item(const QString &key) const;
    // A numeric variant is a position, any other a key.
    const Variant &item(const Variant &indexOrKey) const;
    const Variant &operator[](int index) const { return item(index); }
    const Variant &operator[](const QString &key) const { return item(key); }

    void remove(int index);
    void remove(const QString &key);
    void clear();

    // Not in the original, which trapped the failure of a lookup instead.
    bool contains(const QString &key) const;
    int indexOf(const QString &key) const; // 0 when absent
    const QString &keyAt(int index) const; // the key as added, empty when none

    // Range-for over the items.
    auto begin() { return Iterator{m_items.begin()}; }
    auto end() { return Iterator{m_items.end()}; }
    auto begin() const { return ConstIterator{m_items.begin()}; }
    auto end() const { return ConstIterator{m_items.end()}; }

private:
    struct Entry
    {
        Variant value;
        QString key;
        QString folded; // fold(key), worked out once
    };
    using Items = std::vector<Entry>;
    struct Iterator
    {
        Items::iterator it;
        Variant &operator*() const { return it->value; }
        Iterator &operator++()
        {
            ++it;
            return *this;
        }
        bool operator!=(const Iterator &o) const { return it != o.it; }
    };
    struct ConstIterator
    {
        Items::const_iterator it;
        const Variant &operator*() const { return it->value; }
        ConstIterator &operator++()
        {
            ++it;
            return *this;
        }
        bool operator!=(const ConstIterator &o) const { return it != o.it; }
    };

    // The form keys are compared in: the case folding with ASCII letters upper-cased, so
    // that a key of upper-case ASCII (the usual one) serves as it is.
    static QString fold(const QString &key);
    void insertAt(int position0, const Variant &item, const QString &key);
    int positionOfKey(const QString &key) const; // 0-based, -1 when absent
    int positionOfFolded(const QString &folded) const;
    void reindexFrom(int position0);

    // Up to this many items, keys are looked for one by one; past it, through the index.
    static constexpr int kSearchedInOrder = 16;
    Items m_items;
    bool m_indexed = false;
    QHash<QString, int> m_index; // folded key -> 0-based position, once m_indexed
};

inline CollectionPtr newCollection()
{
    return std::make_shared<Collection>();
}

} // namespace runtime
