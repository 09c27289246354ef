#pragma once

#include "runtime/Currency.h"
#include "runtime/Variant.h"

#include <QString>
#include <cstdint>

// The four forms of a value: database (BAS), memory (MEM), screen (PAN) and file (FIC).
// Screen numbers use the module's decimal separator (",") and thousands separator (".");
// memory dates and times are the texts "DD-MM-YYYY" and "HH:MM:SS".
//
// Every routine reports a failed step in an information box and goes on. Routines that
// build an amount also take an optional p_booCorrecto: set to true, and to false when a
// step failed; an amount beyond the currency range then gives 0, never a part of it.
namespace common::FuncConversionYColecciones {

// Memory value (Long, Currency, String or Boolean) to its screen text.
QString strMEM_PAN(const runtime::Variant &p_varValor, int32_t p_lngLongitud,
                   int32_t p_lngDecimales, bool p_booMostrarCero, bool p_booCodigo,
                   bool p_booSeparadoresMiles, const QString &p_strFormatoGenerico,
                   bool p_booCerosIZQ, bool p_booCerosDER);

// Screen text to a value of the memory type ("CUR", "LNG", "STR", "BOO"); the caller's
// text is left trimmed (and, for "CUR" with p_booPuntoComa, with its point made a comma).
runtime::Variant varPAN_MEM(QString &p_strTexto, const QString &p_strTipoMemoria,
                            int32_t p_lngLongitud, int32_t p_lngDecimales,
                            const QString &p_strFormatoGenerico, bool p_booPuntoComa,
                            bool p_booSigno, bool *p_booCorrecto = nullptr);

QString strLongMEM_PAN(int32_t p_lngValor, int32_t p_lngLongitud, bool p_booMostrarCero,
                       bool p_booSeparadoresMiles, bool p_booCodigo, bool p_booCerosDER,
                       bool p_booCerosIZQ);
// Decimals clamped to 0..4, rounded half away from zero.
QString strCurrencyMEM_PAN(runtime::Currency p_curValor, bool p_booSeparadoresMiles,
                           int32_t p_intDecimales, bool p_booMostrarCero);
QString strStringMEM_PAN(const QString &p_strTexto, int32_t p_lngLongitud,
                         const QString &p_strFormatoGenerico, bool p_booCodigo, bool p_booCerosDER,
                         bool p_booCerosIZQ);
QString strBooleanMEM_PAN(bool p_booValor);

// Screen amount ("-1.234,567") rounded once, half away from zero, to the decimals (0..4).
runtime::Currency curCurrencyPAN_MEM(const QString &p_strTexto, int32_t p_intDecimales,
                                     bool *p_booCorrecto = nullptr);
int32_t lngLongPAN_MEM(const QString &p_strTexto);
QString strStringPAN_MEM(const QString &p_strTexto, int32_t p_lngLongitud,
                         const QString &p_strFormatoGenerico);
bool booBooleanPAN_MEM(const QString &p_strTexto);

QString strStringBAS_MEM(const QString &p_strTexto, int32_t p_lngLongitud,
                         const QString &p_strTipoBaseDatos);
int32_t lngLongBAS_MEM(const QString &p_strTexto, int32_t p_lngLongitud);

// Sign ("" or "-"), integer digits and decimal digits of a number text; a maximum of 0
// keeps every decimal digit.
void SepararNumeroEnPartes(const QString &p_strTexto, const QString &p_strSeparadorDecimal,
                           QString &p_strSigno, QString &p_strEnteros, QString &p_strDecimales,
                           int32_t p_intMaximoDecimales);
// Overflow is reported as "Importe demasiado grande".
runtime::Currency curFormarCurrency(const QString &p_strSigno, const QString &p_strEnteros,
                                    const QString &p_strDecimales, bool *p_booCorrecto = nullptr);
// Half away from zero, decimals clamped to 0..4.
runtime::Currency curRedondear(runtime::Currency p_curValor, int32_t p_intDecimales);

// Groups the digits by three; a "-" stays in front.
QString strPonerSeparadoresMiles(const QString &p_strNumero);
QString strSeparadorDecimal();
QString strSeparadorMiles();
QString strCambiarPuntoPorComa(const QString &p_strTexto);
bool booSoloDigitos(const QString &p_strTexto);

void DescomponerFecha(const QString &p_strTexto, int32_t &p_lngDia, int32_t &p_lngMes,
                      int32_t &p_lngAno);
QString strFormatearFecha(const QString &p_strTexto);
// "DD-MM-YYYY", or the empty text for anything that is no calendar date.
QString strNormalizarFecha(const QString &p_strTexto);
// Database "YYYY-MM-DD" to memory "DD-MM-YYYY", or the empty text.
QString strFechaBAS_MEM(const QString &p_strTexto);
void DescomponerHora(const QString &p_strTexto, int32_t &p_lngHoras, int32_t &p_lngMinutos,
                     int32_t &p_lngSegundos);
// "HH:MM:SS", or the empty text.
QString strNormalizarHora(const QString &p_strTexto);

// Data-file values to memory values (print module). No box of their own beyond the
// screen conversions they use.
// "S" or "X" (trimmed, any case).
bool booBooleanFIC_MEM(const QString &p_strTexto);
int32_t lngLongFIC_MEM(const QString &p_strTexto);
QString strStringFIC_MEM(const QString &p_strTexto);
// Every "." read as ",", then an amount of 2 decimals: "1234.5" is 1234,50.
runtime::Currency curCurrencyFIC_MEM(const QString &p_strTexto, bool *p_booCorrecto = nullptr);

namespace detail {
// An amount from its parts; a value beyond the range gives 0. The overflow is told as
// "Importe demasiado grande" with p_booImporteGrande, else by its own description under
// "Formar Currency", as every other failure is.
runtime::Currency formarCurrency(const QString &p_strSigno, const QString &p_strEnteros,
                                 const QString &p_strDecimales, bool *p_booCorrecto,
                                 bool p_booImporteGrande);
// The builds of this module differ in how they build an amount from its parts.
using FormarCurrency = runtime::Currency (*)(const QString &, const QString &, const QString &,
                                             bool *);
runtime::Currency curCurrencyPAN_MEM(const QString &p_strTexto, int32_t p_intDecimales,
                                     FormarCurrency p_formar, bool *p_booCorrecto);
} // namespace detail

} // namespace common::FuncConversionYColecciones
