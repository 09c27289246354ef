#pragma once

#include "general/clsValidacion.h"
#include "runtime/Variant.h"

#include <QString>
#include <cstdint>

namespace general {

// Analyses a number as typed: optional sign ("+", "-" or a blank), integer digits, one
// decimal separator from strSeparadores_Decimales_Validos (".," by default; empty means
// any non-digit) and decimal digits. Codes: 1 bad first character, 2 bad character in
// the integer part, 3 bad character in the decimal part, 100 a trapped failure (shown in
// a box). The results read neutral unless the form was accepted.
class clsValNumero
{
public:
    clsValNumero();

    // The integer digits grouped in threes with "." (or the first character given).
    QString strEntero_con_miles();
    QString strEntero_con_miles(const runtime::Variant &p_strSeparador_de_miles);

    int16_t intError() const { return m_estado.intError(); }
    bool booVal_Correcto() const { return m_estado.booValor_Correcto(); }
    bool booFmt_Correcto() const { return m_estado.booFormato_Correcto(); }
    QString strValor() const { return m_estado.strValor(); }
    // Analyses the text, unchanged (blanks count).
    void strValor(const QString &p_strValor);

    bool booEs_Cero() const;
    bool booEs_Decimal() const;
    QString strSeparador_Decimal() const;
    double dblValor_Entero() const;
    double dblValor_Numerico() const;
    double dblValor_Decimal() const;
    QString strValor_Entero() const;
    QString strValor_Decimal() const;
    int16_t intNum_Enteros() const;
    int16_t intNum_Decimales() const;
    QString strSigno() const;
    bool booNegativo() const;
    bool booPositivo() const;
    int16_t intNum_Ceros_Izquierda() const;
    bool booTiene_Signo() const;

    // A different list analyses the held text again.
    void strSeparadores_Decimales_Validos(const QString &p_strSeparadores);
    QString strSeparadores_Decimales_Validos() const { return m_strSeparadores_Decimales_Validos; }

private:
    bool Analizar();
    void Iniciar_Propiedades();
    void MostrarError(const QString &title);

    clsValidacion m_estado;
    QString m_strSeparadores_Decimales_Validos;
    bool m_booTiene_Signo = false;
    QString m_strSigno;
    bool m_booPositivo = false;
    bool m_booNegativo = false;
    int16_t m_intNum_Ceros_Izquierda = 0;
    int16_t m_intNum_Enteros = 0;
    double m_dblValor_Entero = 0;
    QString m_strValor_Entero;
    bool m_booEs_Decimal = false;
    QString m_strSeparador_Decimal;
    int16_t m_intNum_Decimales = 0;
    double m_dblValor_Decimal = 0;
    QString m_strValor_Decimal;
    bool m_booEs_Cero = false;
    double m_dblValor_Numerico = 0;
};

} // namespace general
