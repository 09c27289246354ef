#pragma once

#include "runtime/Currency.h"

#include <QString>
#include <cstdint>

// Amounts between the database text ("-1234.5"), the memory value and the screen text
// ("-1.234,50", zero as the empty text). Currency code "E" rounds to 2 places, any other
// to whole units; "P" shows no decimal places, any other 2.
//
// Failures are shown under "Funciones generales de conversión de formatos:<routine>" and the
// routine goes on. Routines that build an amount take an optional p_booCorrecto: set to
// true, and to false when the amount could not be built (an integer part beyond the
// currency range gives 0 and, in the screen form, the empty text).
namespace common::KOV_FOR {

QString strCurrencyBAS_PAN(const QString &p_strImporte, const QString &p_strMoneda,
                           bool *p_booCorrecto = nullptr);
runtime::Currency curBAS_VAL(const QString &p_strImporte, const QString &p_strMoneda,
                             bool *p_booCorrecto = nullptr);
QString strCurrencyVAL_BAS(runtime::Currency p_curValor, const QString &p_strMoneda,
                           bool *p_booCorrecto = nullptr);
QString strCurrencyVAL_PAN(runtime::Currency p_curValor, const QString &p_strMoneda,
                           bool *p_booCorrecto = nullptr);
// Any amount text to its database form; the last non-digit is the decimal separator.
QString strFormalizarValorBaseDatos(const QString &p_strImporte);
// Sign "+" or "-", integer digits without leading zeros, decimal digits without
// trailing zeros; each at least "0".
void voidTrocearNumero(const QString &p_strNumero, QString &p_strSigno, QString &p_strEnteros,
                       QString &p_strDecimales, const QString &p_strSeparador);
// A number as the user typed it: sign ("+", "-" or empty), integer digits and decimal
// digits, every other character skipped. The decimal separator is "," when there is one,
// else a single "." (two or more points are thousands separators).
void voidTrocearNumero(const QString &p_strNumero, QString &p_strSigno, QString &p_strEnteros,
                       QString &p_strDecimales);
runtime::Currency curCrearCurrency(const QString &p_strSigno, const QString &p_strEnteros,
                                   const QString &p_strDecimales, const QString &p_strMoneda,
                                   bool *p_booCorrecto = nullptr);
// The fraction 0.<digits> rounded half up to the places, as the regional number text.
QString strRedondearDecimales(const QString &p_strDecimales, int32_t p_intPosiciones);
double lngPotencia(int32_t p_lngBase, int32_t p_intExponente);
QString StrValorPantalla(const QString &p_strSigno, const QString &p_strEnteros,
                         const QString &p_strDecimales, int32_t p_intPosiciones,
                         bool p_booSeparadoresMiles);
QString strIncorporarSeparadoresDeMiles(const QString &p_strDigitos, const QString &p_strSeparador);
QString strEliminarCaracteresNoNumericos(const QString &p_strTexto);
QString strEliminarCerosIzquierda(const QString &p_strTexto);
QString strEliminarCerosDerecha(const QString &p_strTexto);
QString strCeroSiVacio(const QString &p_strTexto);

} // namespace common::KOV_FOR
