#pragma once

#include "runtime/Collection.h"

#include <QStringList>

namespace testsupport {

// The items of a collection as texts, in order.
inline QStringList textos(const runtime::Collection &c)
{
    QStringList out;
    for (const runtime::Variant &v : c)
        out << v.toString();
    return out;
}

// The keys of a collection, in order (empty for an item without key).
inline QStringList claves(const runtime::Collection &c)
{
    QStringList out;
    for (int i = 1; i <= c.count(); ++i)
        out << c.keyAt(i);
    return out;
}

} // namespace testsupport
