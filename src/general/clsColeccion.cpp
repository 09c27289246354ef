/*
 * Wraps a keyed collection that comes into being with the first Add and is given up by Clear,
 * which the destructor also calls. Methods deal with the missing collection first, and Add, Remove
 * and Item swallow exceptions. A caller can therefore learn whether an Add worked only by looking
 * afterwards, with lngCount or lngIndice.
 */
#include "general/clsColeccion.h"

#include "general/FuncionesBasicas.h"

namespace general {

clsColeccion::~clsColeccion()
{
    Clear();
}

void clsColeccion::Add(const runtime::Variant &p_varItem, const QString &p_strClave)
{
    try {
        if (!m_colElementos)
            m_colElementos = runtime::newCollection();
        // A blank key takes the overload without a key, so several elements can be added without
        // one.
        if (FuncionesBasicas::booStrVacio(p_strClave))
            m_colElementos->add(p_varItem);
        else
            m_colElementos->add(p_varItem, p_strClave);
    } catch (...) {
    }
}

std::vector<runtime::Variant> clsColeccion::NewEnum() const
{
    // The elements are copied out, so the caller may Add or Remove while walking the result.
    std::vector<runtime::Variant> items;
    if (m_colElementos) {
        items.reserve(m_colElementos->count());
        for (const runtime::Variant &item : *m_colElementos)
            items.push_back(item);
    }
    return items;
}

void clsColeccion::Remove(const runtime::Variant &p_varClave)
{
    if (!m_colElementos)
        return;
    try {
        if (p_varClave.isNumeric())
            m_colElementos->remove(p_varClave.toLong());
        else
            m_colElementos->remove(p_varClave.toString());
    } catch (...) {
    }
}

runtime::Variant clsColeccion::Item(const runtime::Variant &p_varClave) const
{
    if (!m_colElementos)
        return runtime::Variant();
    try {
        return m_colElementos->item(p_varClave);
    } catch (...) {
        return runtime::Variant();
    }
}

QString clsColeccion::strClave(int32_t p_lngIndice) const
{
    // With three elements, positions 0 and 4 are turned away here before keyAt sees them.
    if (!m_colElementos || p_lngIndice < 1 || p_lngIndice > m_colElementos->count())
        return QString();
    return m_colElementos->keyAt(p_lngIndice);
}

int32_t clsColeccion::lngIndice(const QString &p_strClave) const
{
    if (!m_colElementos || FuncionesBasicas::booStrVacio(p_strClave))
        return 0;
    return m_colElementos->indexOf(p_strClave);
}

int32_t clsColeccion::lngCount() const
{
    return m_colElementos ? m_colElementos->count() : 0;
}

void clsColeccion::Clear()
{
    // The pointer goes by reference, so the helper can reset it; the other methods test it for
    // null and Add makes a new collection when needed.
    FuncionesBasicas::lngBorrarColeccion(m_colElementos);
}

} // namespace general
