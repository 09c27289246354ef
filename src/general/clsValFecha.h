#pragma once

#include "general/clsValidacion.h"
#include "runtime/Variant.h"

#include <QString>
#include <cstdint>

namespace general {

// Order of the components in the text.
enum tipFormatoFecha : int32_t {
    tipffDDMMAAAA = 0,
    tipffaaaammdd = 1,
};

// Analyses a date as typed (day, month, year or year, month, day; separators from
// strSeparadores_Validos, "/-." by default, or none), gives the year its century (two
// digits: 00-03 are 2000-2003, 04-99 are 1904-1999), checks that the date exists within
// intAno_Menor_Valido..intAno_Mayor_Valido (1500..2500) and rebuilds it in fixed layouts.
// Form codes 1 day, 2 month, 3 year, 4 characters left over; value codes 10 day (0 or
// above 31), 11 month (0 or above 12), 12 year above the range, 13 below it, 14 day 31
// in a shorter month, 15 February 30, 16 February 29 outside a leap year; 100 a trapped
// failure (shown in a box). Results read neutral unless the form was accepted.
class clsValFecha
{
public:
    clsValFecha();

    int16_t intDia() const;
    // With a separator argument (its first character); omitted, empty or blank, the
    // separator found in the text, else "/".
    QString strFechaS_ddmmaa(const runtime::Variant &p_strSeparador = runtime::Variant());
    QString strFechaS_ddmmaaaa(const runtime::Variant &p_strSeparador = runtime::Variant());
    QString strFechaS_aammdd(const runtime::Variant &p_strSeparador = runtime::Variant());
    QString strFechaS_aaaammdd(const runtime::Variant &p_strSeparador = runtime::Variant());
    QString strFecha_ddmmaa() const;
    QString strFecha_ddmmaaaa() const;
    // In the order of Formato; empty for another value.
    QString strFecha() const;
    QString strFechaS();
    // The empty value when the form was not accepted.
    runtime::Variant strFecha_aammdd() const;
    QString strFecha_aaaammdd() const;
    int16_t intNum_Digitos_Dia() const;
    int16_t intNum_Digitos_Mes() const;
    int16_t intNum_Digitos_Ano() const;
    int16_t intMes() const;
    int16_t intAno() const;
    int16_t intAno_con_siglo() const;

    void strSeparadores_Validos(const QString &p_strSeparadores);
    QString strSeparadores_Validos() const { return m_strSeparadores_Validos; }
    // Any value is stored; only the two named ones lead to an analysis.
    void Formato(tipFormatoFecha p_Formato);
    tipFormatoFecha Formato() const { return m_Formato; }
    int16_t intAno_Menor_Valido() const { return m_intAno_Menor_Valido; }
    int16_t intAno_Mayor_Valido() const { return m_intAno_Mayor_Valido; }
    // Ignored outside 1500..2500 or when the range would be empty.
    void intAno_Mayor_Valido(int16_t p_intAno);
    void intAno_Menor_Valido(int16_t p_intAno);

    QString strDia() const;
    bool booFmt_Correcto() const { return m_estado.booFormato_Correcto(); }
    bool booVal_Correcto() const { return m_estado.booValor_Correcto(); }
    bool booHay_Separador() const;
    QString strMes() const;
    // "0" for an accepted text without separator.
    QString strSeparador() const;
    QString strAno() const;
    QString strMes_mm() const;
    QString strDia_dd() const;
    QString strAno_aaaa() const;
    QString strAno_aa() const;
    QString strAno_con_Siglo() const;

    // Analyses the text, unchanged.
    void strValor(const QString &p_strValor);
    QString strValor() const { return m_estado.strValor(); }
    int16_t intError() const { return m_estado.intError(); }

private:
    static bool booBisiesto(int16_t p_intAno);
    void Asignar_Siglo_Ano();
    void MostrarError(const QString &title);
    bool Validar_Fecha();
    void Iniciar_Propiedades();
    bool Analizar();
    qsizetype Analizar_Ano(qsizetype p, bool separatorAllowed);
    qsizetype Analizar_Mes(qsizetype p);
    qsizetype Analizar_Dia(qsizetype p, bool separatorAllowed);
    // What a component reader does with a non-digit.
    enum class Separador {
        Ninguno,      // a finding
        Termina,      // one of the list is recorded and ends the component
        Sigue,        // one of the list is recorded and the component goes on
        ElEncontrado, // only the one recorded before, which ends the component
    };
    qsizetype leerComponente(qsizetype p, int16_t maxDigitos, Separador regla, int16_t codigo,
                             QString &texto, int16_t &digitos, int16_t &valor,
                             const QString &title);
    bool isSeparator(QChar c) const;
    void reanalizar();
    QString separatorFor(const runtime::Variant &argument) const;
    QString conSeparador(const QString &a, const QString &b, const QString &c,
                         const runtime::Variant &argument, const char *title);

    clsValidacion m_estado;
    QString m_strSeparadores_Validos;
    int16_t m_intAno_Menor_Valido = 1500;
    int16_t m_intAno_Mayor_Valido = 2500;
    tipFormatoFecha m_Formato = tipffDDMMAAAA;
    bool m_booError = false;
    int16_t m_intNum_Digitos_Dia = 0;
    int16_t m_intDia = 0;
    QString m_strDia;
    int16_t m_intNum_Digitos_Mes = 0;
    int16_t m_intMes = 0;
    QString m_strMes;
    int16_t m_intNum_Digitos_Ano = 0;
    int16_t m_intAno = 0;
    QString m_strAno;
    bool m_booHay_Separador = false;
    QString m_strSeparador;
    int16_t m_intAno_con_siglo = 0;
    QString m_strAno_con_Siglo;
};

} // namespace general
