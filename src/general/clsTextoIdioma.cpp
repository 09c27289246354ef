/*
 * Keeps trimmed texts in a collection created by the first Add, with the language code as the key.
 * Exceptions are swallowed, so a text that could not be stored later reads as absent.
 */
#include "general/clsTextoIdioma.h"

#include "runtime/Strings.h"

namespace general {

void clsTextoIdioma::Add(const QString &p_strIdioma, const QString &p_strTexto)
{
    if (p_strIdioma.isEmpty())
        return;
    try {
        if (!m_colTextos)
            m_colTextos = runtime::newCollection();
        // Asking first keeps a repeated code from reaching add.
        if (!m_colTextos->contains(p_strIdioma))
            m_colTextos->add(runtime::trim(p_strTexto), p_strIdioma);
    } catch (...) {
    }
}

int16_t clsTextoIdioma::intCount() const
{
    return m_colTextos ? int16_t(m_colTextos->count()) : 0;
}

QString clsTextoIdioma::strTexto(const QString &p_strIdioma) const
{
    // An absent code is answered here without relying on the catch below.
    if (!m_colTextos || !m_colTextos->contains(p_strIdioma))
        return QString();
    try {
        return m_colTextos->item(p_strIdioma).toString();
    } catch (...) {
        return QString();
    }
}

} // namespace general
