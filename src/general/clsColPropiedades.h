#pragma once

#include "runtime/Collection.h"
#include "runtime/Currency.h"

#include <QString>
#include <cstdint>

namespace general {

// Typed reading of a collection of property values that the caller holds.
// Propiedad and the typed readers hand failures to the caller as runtime::Error: 91 with
// no collection set, 5 for an absent key, 9 for a position out of range, 13 for a value
// that does not convert. booExiste and booTieneValor never raise.
class clsColPropiedades
{
public:
    void colPropiedades(const runtime::CollectionPtr &p_col) { m_col = p_col; }

    // By key or 1-based position (a numeric value); the element as stored.
    runtime::Variant Propiedad(const runtime::Variant &p_varClave) const;
    // The value converted when booTieneValor, else the empty text or 0.
    QString strPropiedad(const runtime::Variant &p_varClave) const;
    int32_t lngPropiedad(const runtime::Variant &p_varClave) const;
    int16_t intPropiedad(const runtime::Variant &p_varClave) const;
    runtime::Currency curPropiedad(const runtime::Variant &p_varClave) const;
    double dblPropiedad(const runtime::Variant &p_varClave) const;

    bool booExiste(const runtime::Variant &p_varClave) const;
    bool booExiste(const runtime::Variant &p_varClave, runtime::Variant &p_varValor) const;
    // Present and neither empty nor null.
    bool booTieneValor(const runtime::Variant &p_varClave) const;
    bool booTieneValor(const runtime::Variant &p_varClave, runtime::Variant &p_varValor) const;

private:
    runtime::CollectionPtr m_col;
};

} // namespace general
