#pragma once

#include "common/FuncConversionMoneda.h"
#include "common/FuncConversionYColecciones.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"

#include <QString>
#include <cstdint>

// The SQL builder's value forms: memory to database texts and back. Database texts use "."
// as decimal point; dates are "YYYY-MM-DD" there and "DD-MM-YYYY" in memory.
namespace common::FuncConversionBaseDatos {

// Long, Currency (p_lngLongitud decimals), String (cut to p_lngLongitud) or Boolean ("S"/"N")
// to its database text; zero numbers give the empty text. Any other type shows
// "Variable de tipo no tratable '<code>'", gives the empty text and p_booCorrecto false.
QString strMEM_BAS(const runtime::Variant &p_varValor, int32_t p_lngLongitud,
                   bool *p_booCorrecto = nullptr);
// "05-03-2004" (or any text the date normaliser accepts) -> "2004-03-05"; else empty.
QString strFechaMEM_BAS(const QString &p_strFecha);
// True exactly for "S" (trimmed, any case).
bool booBooleanBAS_MEM(const QString &p_strTexto);
// Database amount ("1234.5", also "1234,5") rounded to the decimals; an amount beyond the
// currency range gives 0 and p_booCorrecto false.
runtime::Currency curCurrencyBAS_MEM(const QString &p_strTexto, int32_t p_lngDecimales,
                                     bool *p_booCorrecto = nullptr);

// Short screen forms of this build.
QString strStringMEM_PAN(const QString &p_strTexto, int32_t p_lngLongitud,
                         const QString &p_strFormato);
QString strLongMEM_PAN(int32_t p_lngValor, int32_t p_lngLongitud, bool p_booMostrarCero,
                       bool p_booSeparadoresMiles, bool p_booRellenarCeros);

// Routines this build shares with the other forms.
using FuncConversionMoneda::curFormarCurrency;
using FuncConversionMoneda::strCurrencyMEM_BAS;
using FuncConversionYColecciones::lngLongBAS_MEM;
using FuncConversionYColecciones::strBooleanMEM_PAN;
using FuncConversionYColecciones::strFechaBAS_MEM;
using FuncConversionYColecciones::strNormalizarFecha;
using FuncConversionYColecciones::strNormalizarHora;
using FuncConversionYColecciones::strPonerSeparadoresMiles;
using FuncConversionYColecciones::strSeparadorDecimal;
using FuncConversionYColecciones::strStringBAS_MEM;

} // namespace common::FuncConversionBaseDatos
