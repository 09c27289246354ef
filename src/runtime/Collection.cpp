/*
 * Ordered list of variants with optional keys that ignore case. Every insertion goes through
 * insertAt, which refuses duplicate keys, and key searches end in positionOfFolded, which scans a
 * small collection and uses m_index once it has outgrown kSearchedInOrder. While m_indexed is set,
 * m_index must give the current place of each keyed item, so insertions and removals renumber the
 * items behind them. Callers count positions from 1, the internal helpers from 0 with -1 for not
 * found.
 */
#include "runtime/Collection.h"

#include "runtime/Error.h"

namespace runtime {

QString Collection::fold(const QString &key)
{
    // Keys already in upper-case ASCII, such as "K_19", come back unchanged without building a new
    // string; "Cod" becomes "COD". The scan may stop at the first non-ASCII character because full
    // folding is then needed whatever follows.
    bool ascii = true, lower = false;
    for (const QChar ch : key) {
        const char16_t c = ch.unicode();
        if (c >= 0x80) {
            ascii = false;
            break;
        }
        if (c >= u'a' && c <= u'z')
            lower = true;
    }
    if (ascii && !lower)
        return key;
    // Folding leaves no upper-case ASCII letter, so upper-casing them after it keeps apart
    // what folding keeps apart.
    QString f = ascii ? key : key.toCaseFolded();
    for (QChar &ch : f)
        if (ch.unicode() >= u'a' && ch.unicode() <= u'z')
            ch = QChar(char16_t(ch.unicode() - (u'a' - u'A')));
    return f;
}

int Collection::positionOfKey(const QString &key) const
{
    return key.isEmpty() ? -1 : positionOfFolded(fold(key));
}

int Collection::positionOfFolded(const QString &folded) const
{
    if (folded.isEmpty())
        return -1;
    if (m_indexed) {
        auto it = m_index.constFind(folded);
        return it == m_index.constEnd() ? -1 : it.value();
    }
    // An item without a key has an empty folded key, which matches no key.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].folded == folded)
            return int(i);
    return -1;
}

void Collection::reindexFrom(int position0)
{
    // Expects m_items to be changed already. Items before position0 keep their entries, and items
    // without a key have none.
    for (int i = position0; i < int(m_items.size()); ++i)
        if (!m_items[size_t(i)].key.isEmpty())
            m_index[m_items[size_t(i)].folded] = i;
}

void Collection::insertAt(int position0, const Variant &item, const QString &key)
{
    const QString folded = key.isEmpty() ? QString() : fold(key);
    // Tested before anything changes, so a refused key leaves the collection as it was. Items
    // without a key can be added freely.
    if (!key.isEmpty() && positionOfFolded(folded) >= 0)
        raise(err::DuplicateKey);
    m_items.insert(m_items.begin() + position0, Entry{item, key, folded});
    if (m_indexed) {
        if (!key.isEmpty())
            m_index.insert(folded, position0);
        // Inserting at 0 before three items gives the new key 0 and renumbers the others to 1, 2
        // and 3; an append has nothing to renumber.
        if (position0 + 1 < int(m_items.size()))
            reindexFrom(position0 + 1);
    } else if (int(m_items.size()) > kSearchedInOrder) {
        // The index is built in full when the size first passes the limit. Later removals keep it
        // in use, and only clear returns to scanning.
        m_indexed = true;
        reindexFrom(0);
    }
}

void Collection::add(const Variant &item, const QString &key)
{
    insertAt(int(m_items.size()), item, key);
}

void Collection::addBefore(const Variant &item, const QString &key, int before)
{
    if (before < 1 || before > count())
        raise(err::SubscriptOutOfRange);
    insertAt(before - 1, item, key);
}

void Collection::addBefore(const Variant &item, const QString &key, const QString &beforeKey)
{
    int p = positionOfKey(beforeKey);
    if (p < 0)
        raise(err::InvalidCall);
    insertAt(p, item, key);
}

void Collection::addAfter(const Variant &item, const QString &key, int after)
{
    if (after < 1 || after > count())
        raise(err::SubscriptOutOfRange);
    // The 1-based position of an item equals the 0-based slot behind it: after 2 means slot 2, the
    // third place.
    insertAt(after, item, key);
}

void Collection::addAfter(const Variant &item, const QString &key, const QString &afterKey)
{
    int p = positionOfKey(afterKey);
    if (p < 0)
        raise(err::InvalidCall);
    insertAt(p + 1, item, key);
}

Variant &Collection::item(int index)
{
    if (index < 1 || index > count())
        raise(err::SubscriptOutOfRange);
    // The reference points into the item storage, so a later insertion or removal can invalidate
    // it.
    return m_items[size_t(index - 1)].value;
}

const Variant &Collection::item(int index) const
{
    return const_cast<Collection *>(this)->item(index);
}

Variant &Collection::item(const QString &key)
{
    int p = key.isEmpty() ? -1 : positionOfKey(key);
    if (p < 0)
        raise(err::InvalidCall);
    return m_items[size_t(p)].value;
}

const Variant &Collection::item(const QString &key) const
{
    return const_cast<Collection *>(this)->item(key);
}

const Variant &Collection::item(const Variant &indexOrKey) const
{
    // A numeric variant is taken as a position, even if a key has the same digits; other values
    // are looked up as key text.
    if (indexOrKey.isNumeric())
        return item(int(indexOrKey.toLong()));
    return item(indexOrKey.toString());
}

void Collection::remove(int index)
{
    if (index < 1 || index > count())
        raise(err::SubscriptOutOfRange);
    const Entry &entry = m_items[size_t(index - 1)];
    // The index entry must go first, because entry refers to the element that erase destroys.
    if (m_indexed && !entry.key.isEmpty())
        m_index.remove(entry.folded);
    m_items.erase(m_items.begin() + (index - 1));
    // The items behind the gap have moved down by one, beginning with the slot just vacated.
    if (m_indexed)
        reindexFrom(index - 1);
}

void Collection::remove(const QString &key)
{
    int p = key.isEmpty() ? -1 : positionOfKey(key);
    if (p < 0)
        raise(err::InvalidCall);
    remove(p + 1);
}

void Collection::clear()
{
    m_items.clear();
    m_index.clear();
    m_indexed = false;
}

bool Collection::contains(const QString &key) const
{
    return positionOfKey(key) >= 0;
}

int Collection::indexOf(const QString &key) const
{
    // Absence gives 0, which is no valid position: -1 from the search plus 1.
    return key.isEmpty() ? 0 : positionOfKey(key) + 1;
}

const QString &Collection::keyAt(int index) const
{
    if (index < 1 || index > count())
        raise(err::SubscriptOutOfRange);
    return m_items[size_t(index - 1)].key;
}

} // namespace runtime
