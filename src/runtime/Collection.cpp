#include "runtime/Collection.h"

#include "runtime/Error.h"

namespace runtime {

int Collection::positionOfKey(const QString &key) const
{
    auto it = m_index.constFind(fold(key));
    return it == m_index.constEnd() ? -1 : it.value();
}

void Collection::reindexFrom(int position0)
{
    for (int i = position0; i < int(m_items.size()); ++i)
        if (!m_items[size_t(i)].key.isEmpty())
            m_index[fold(m_items[size_t(i)].key)] = i;
}

void Collection::insertAt(int position0, const Variant &item, const QString &key)
{
    if (!key.isEmpty() && m_index.contains(fold(key)))
        raise(err::DuplicateKey);
    m_items.insert(m_items.begin() + position0, Entry{item, key});
    if (!key.isEmpty())
        m_index.insert(fold(key), position0);
    if (position0 + 1 < int(m_items.size()))
        reindexFrom(position0 + 1);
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
    if (indexOrKey.isNumeric())
        return item(int(indexOrKey.toLong()));
    return item(indexOrKey.toString());
}

void Collection::remove(int index)
{
    if (index < 1 || index > count())
        raise(err::SubscriptOutOfRange);
    const QString key = m_items[size_t(index - 1)].key;
    if (!key.isEmpty())
        m_index.remove(fold(key));
    m_items.erase(m_items.begin() + (index - 1));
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
}

bool Collection::contains(const QString &key) const
{
    return !key.isEmpty() && m_index.contains(fold(key));
}

int Collection::indexOf(const QString &key) const
{
    return key.isEmpty() ? 0 : positionOfKey(key) + 1;
}

QString Collection::keyAt(int index) const
{
    if (index < 1 || index > count())
        raise(err::SubscriptOutOfRange);
    return m_items[size_t(index - 1)].key;
}

} // namespace runtime
