#pragma once

#include "runtime/Collection.h"
#include "runtime/Error.h"

#include <QString>
#include <memory>

namespace records {

// The item of a model collection (formats, items of a format, fields of a group) as the
// class asked for; null when the key names no item or an item of another kind.
template <typename T>
std::shared_ptr<T> elemento(const runtime::Collection &p_col, const QString &p_strClave)
{
    return p_col.contains(p_strClave) ? p_col.item(p_strClave).objectAs<T>() : nullptr;
}

// The same, raising the collection's error for a missing key (5) or position (9), and 5
// for an item of another kind.
template <typename T, typename Clave>
std::shared_ptr<T> elementoRequerido(const runtime::Collection &p_col, const Clave &p_clave)
{
    auto e = p_col.item(p_clave).template objectAs<T>();
    if (!e)
        runtime::raise(runtime::err::InvalidCall);
    return e;
}

} // namespace records
