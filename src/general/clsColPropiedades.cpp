/*
 * Reads values from a collection by key or position and converts them to the type asked for. The
 * typed readers go through booTieneValor, which relies on the two-argument booExiste, the one
 * place where exceptions are caught. The conversion itself runs outside that catch, so a present
 * value that does not convert still raises. Propiedad bypasses this chain and lets lookup failures
 * through.
 */
#include "general/clsColPropiedades.h"

#include "runtime/Error.h"

namespace general {

runtime::Variant clsColPropiedades::Propiedad(const runtime::Variant &p_varClave) const
{
    // Without this test the lookup below would go through a null pointer.
    if (!m_col)
        runtime::raise(runtime::err::ObjectNotSet);
    return m_col->item(p_varClave);
}

bool clsColPropiedades::booExiste(const runtime::Variant &p_varClave) const
{
    runtime::Variant ignored;
    return booExiste(p_varClave, ignored);
}

bool clsColPropiedades::booExiste(const runtime::Variant &p_varClave,
                                  runtime::Variant &p_varValor) const
{
    // No collection counts as an absent key here, not as an error as in Propiedad.
    if (!m_col)
        return false;
    try {
        // When item throws, the assignment does not happen and p_varValor keeps what the caller
        // had in it.
        p_varValor = m_col->item(p_varClave);
        return true;
    } catch (...) {
        return false;
    }
}

bool clsColPropiedades::booTieneValor(const runtime::Variant &p_varClave) const
{
    runtime::Variant ignored;
    return booTieneValor(p_varClave, ignored);
}

bool clsColPropiedades::booTieneValor(const runtime::Variant &p_varClave,
                                      runtime::Variant &p_varValor) const
{
    // Read into a local first, so that an element that is present but empty or null does not
    // overwrite p_varValor.
    runtime::Variant value;
    if (!booExiste(p_varClave, value) || value.isEmpty() || value.isNull())
        return false;
    p_varValor = value;
    return true;
}

QString clsColPropiedades::strPropiedad(const runtime::Variant &p_varClave) const
{
    runtime::Variant value;
    return booTieneValor(p_varClave, value) ? value.toString() : QString();
}

int32_t clsColPropiedades::lngPropiedad(const runtime::Variant &p_varClave) const
{
    runtime::Variant value;
    // A stored 0 and an absent key give the same answer; use booTieneValor to tell them apart.
    return booTieneValor(p_varClave, value) ? value.toLong() : 0;
}

int16_t clsColPropiedades::intPropiedad(const runtime::Variant &p_varClave) const
{
    runtime::Variant value;
    return booTieneValor(p_varClave, value) ? value.toInteger() : int16_t(0);
}

runtime::Currency clsColPropiedades::curPropiedad(const runtime::Variant &p_varClave) const
{
    runtime::Variant value;
    return booTieneValor(p_varClave, value) ? value.toCurrency() : runtime::Currency();
}

double clsColPropiedades::dblPropiedad(const runtime::Variant &p_varClave) const
{
    runtime::Variant value;
    return booTieneValor(p_varClave, value) ? value.toDouble() : 0.0;
}

} // namespace general
