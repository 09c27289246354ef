#pragma once

#include "runtime/Currency.h"

#include <QString>
#include <cstdint>

// Amount texts of the main program's and the SQL builder's builds of the value forms.
namespace common::FuncConversionMoneda {

// Database text of an amount: decimals clamped to 0..4, rounded half away from zero,
// "." as decimal point, no grouping; exactly 0 gives the empty text (12.5, 2 -> "12.50").
// Decimals that do not fit in 16 bits give the empty text and a box.
QString strCurrencyMEM_BAS(runtime::Currency p_curValor, int32_t p_lngDecimales);
// strCurrencyMEM_BAS's text of an amount other than zero as its digits: all of them
// (without sign or point), how many are decimals, and whether it is written with "-".
// False for the amounts near the ends of the range, and for decimals beyond 16 bits:
// those are to be asked of strCurrencyMEM_BAS.
bool booDigitosMEM_BAS(runtime::Currency p_curValor, int32_t p_lngDecimales, uint64_t &p_lngDigitos,
                       int32_t &p_lngDecimalesTexto, bool &p_booNegativo);
// File text of an amount: the same text as strCurrencyMEM_BAS.
QString strCurrencyMEM_FIC(runtime::Currency p_curValor, int32_t p_lngDecimales);
// Amount from sign, integer digits and decimal digits ("-", "12", "345" -> -12.345).
// A failure shows its own description under "Formar Currency"; an amount beyond the
// currency range gives 0 and p_booCorrecto false.
runtime::Currency curFormarCurrency(const QString &p_strSigno, const QString &p_strEnteros,
                                    const QString &p_strDecimales, bool *p_booCorrecto = nullptr);
// Always ",".
QString strSeparadorDecimal();

} // namespace common::FuncConversionMoneda
