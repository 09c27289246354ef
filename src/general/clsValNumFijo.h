#pragma once

#include "general/clsValidacion.h"

#include <QString>
#include <cstdint>

namespace general {

// A fixed number: an optional type character, seven digits and a control letter.
// Codes: 1 more than eight characters after the type, 2 fewer, 5 a non-digit among the
// seven. A wrong control letter has no code. Nothing is shown.
class clsValNumFijo
{
public:
    clsValNumFijo() = default;

    int16_t intError() const { return m_estado.intError(); }
    // The text as analysed: trimmed, upper-cased, zero-filled.
    QString strValor() const { return m_estado.strValor(); }
    bool booValCorrecto() const { return m_estado.booValor_Correcto(); }
    bool booAutoFormato() const { return m_booAutoFormato; }
    // Zero-fills texts of 1 to 7 characters given afterwards.
    void booAutoFormato(bool p_booAutoFormato) { m_booAutoFormato = p_booAutoFormato; }
    bool booFmtCorrecto() const { return m_estado.booFormato_Correcto(); }
    QString strLetraControl() const { return booFmtCorrecto() ? m_strLetraControl : QString(); }
    void strValor(const QString &p_strValor) { Asignar_Valor(p_strValor); }
    // Empty when the number begins with a digit.
    QString strTipo() const { return m_strTipo; }

private:
    void Asignar_Valor(const QString &p_strValor);
    bool Analizar();
    bool Validar();
    void Iniciar_Propiedades();

    clsValidacion m_estado;
    bool m_booAutoFormato = false;
    QString m_strLetraControl;
    QString m_strTipo;
};

} // namespace general
