#pragma once

#include "runtime/Error.h"

#include <QString>
#include <cstdint>

namespace general {

// Internal to the library: the state every text analyser shares (the text under
// analysis, how far its analysis has come, the last error code and two free tags).
//
// An analyser gives a text with strValor(v); when booValor_Iniciado and booValor_Cambiado
// then both read true it resets its results, analyses once and writes booValor_Cambiado
// false. Changing an option writes booValor_Cambiado true and gives the held text again.
class clsValidacion
{
public:
    clsValidacion();

    // Texts and flags to their creation values; intError is kept.
    void Iniciar_Propiedades();

    int16_t intError() const { return m_intError; }
    void intError(int16_t v) { m_intError = v; }
    int16_t intTag() const { return m_intTag; }
    void intTag(int16_t v) { m_intTag = v; }
    QString strTag() const { return m_strTag; }
    void strTag(const QString &v) { m_strTag = v; }

    // The same text again while analysed changes nothing; any other write clears the
    // flags and intError (letter case counts).
    void strValor(const QString &v);
    // The held text while it is not empty.
    QString strValor() const;

    void booValor_Iniciado(bool v) { m_booValor_Iniciado = v; }
    bool booValor_Iniciado() const { return m_booValor_Iniciado; }
    void booValor_Cambiado(bool v) { m_booValor_Cambiado = v; }
    bool booValor_Cambiado() const { return m_booValor_Cambiado; }
    // Writing false also writes booValor_Correcto false.
    void booFormato_Correcto(bool v);
    // False while no text is held.
    bool booFormato_Correcto() const;
    // Writing true also writes intError 0.
    void booValor_Correcto(bool v);
    // False while no text is held or the form is not accepted.
    bool booValor_Correcto() const;

    // Shows "[" number "]:" description under the title; never fails.
    static void MostrarError(const QString &title, const runtime::Error &error);
    // The failure being handled, as a run-time error; call inside a catch block.
    static runtime::Error errorCapturado();

private:
    QString m_strValor;
    bool m_booValor_Iniciado = false;
    bool m_booValor_Cambiado = false;
    bool m_booFormato_Correcto = false;
    bool m_booValor_Correcto = false;
    int16_t m_intError = 0;
    int16_t m_intTag = 0;
    QString m_strTag;
};

} // namespace general
