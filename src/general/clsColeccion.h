#pragma once

#include "runtime/Collection.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace general {

// An ordered collection that also answers the key and the position of each element.
// Positions are those of the elements now, so they stay right after removals. Nothing
// is reported: a failed step gives the neutral result.
class clsColeccion
{
public:
    clsColeccion() = default;
    ~clsColeccion();
    clsColeccion(const clsColeccion &) = delete;
    clsColeccion &operator=(const clsColeccion &) = delete;

    // A blank key adds the element without a key; a key in use adds nothing.
    void Add(const runtime::Variant &p_varItem, const QString &p_strClave = QString());
    // The elements in order, for a range-for.
    std::vector<runtime::Variant> NewEnum() const;
    // By key or 1-based position (a numeric value); an absent one changes nothing.
    void Remove(const runtime::Variant &p_varClave);
    // The element by key or position; the empty value when there is none.
    runtime::Variant Item(const runtime::Variant &p_varClave) const;
    // The key of the element at the position; empty when it has none or is absent.
    QString strClave(int32_t p_lngIndice) const;
    // The position of the element with the key; 0 when absent.
    int32_t lngIndice(const QString &p_strClave) const;
    int32_t lngCount() const;
    void Clear();

private:
    runtime::CollectionPtr m_colElementos;
};

} // namespace general
