/*
 * Keeps the text under analysis together with the flags that tell an analyser whether to work and
 * callers whether to believe the result. The setters cascade, so a value can't read correct while
 * its form is rejected.
 */
#include "general/clsValidacion.h"

#include "platform/MessageService.h"

#include <new>

namespace general {

clsValidacion::clsValidacion()
{
    Iniciar_Propiedades();
}

void clsValidacion::Iniciar_Propiedades()
{
    m_strValor.clear();
    m_strTag.clear();
    m_booValor_Iniciado = false;
    m_booValor_Cambiado = false;
    m_booFormato_Correcto = false;
    m_booValor_Correcto = false;
    m_intTag = 0;
}

void clsValidacion::strValor(const QString &v)
{
    // The Cambiado test lets an identical text through when an option has changed and it must be
    // analysed again.
    if (v == m_strValor && !m_booValor_Cambiado && m_booValor_Iniciado)
        return;
    m_strValor = v;
    booFormato_Correcto(false);
    m_intError = 0;
    if (!v.isEmpty()) {
        m_booValor_Iniciado = true;
        m_booValor_Cambiado = true;
    } else {
        // Switching this off is enough to make the text, form and value getters read empty or
        // false.
        m_booValor_Iniciado = false;
    }
}

QString clsValidacion::strValor() const
{
    return m_booValor_Iniciado ? m_strValor : QString();
}

void clsValidacion::booFormato_Correcto(bool v)
{
    m_booFormato_Correcto = v;
    if (!v)
        booValor_Correcto(false);
}

bool clsValidacion::booFormato_Correcto() const
{
    return m_booValor_Iniciado && m_booFormato_Correcto;
}

void clsValidacion::booValor_Correcto(bool v)
{
    m_booValor_Correcto = v;
    if (v)
        m_intError = 0;
}

bool clsValidacion::booValor_Correcto() const
{
    return m_booValor_Iniciado && booFormato_Correcto() && m_booValor_Correcto;
}

void clsValidacion::MostrarError(const QString &title, const runtime::Error &error)
{
    // Callers are already handling a failure, so a second one from the message box is dropped
    // here.
    try {
        platform::messages().show(platform::Icon::Critical, platform::Buttons::Ok, title,
                                  error.bracketed());
    } catch (...) {
    }
}

runtime::Error clsValidacion::errorCapturado()
{
    try {
        // A bare throw raises the current exception again so that it can be sorted by type; with
        // none in flight the program would terminate.
        throw;
    } catch (const runtime::Error &e) {
        return e;
    } catch (const std::bad_alloc &) {
        return runtime::Error(runtime::err::OutOfMemory);
    } catch (...) {
        return runtime::Error(runtime::err::InvalidCall);
    }
}

} // namespace general
