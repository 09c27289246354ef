#pragma once

#include <QString>
#include <cstdint>

namespace records::ModFunction {

// The text fitted to a width: padded with blanks on the right; a longer text is cut
// when p_booCortar is true and returned whole otherwise.
QString strAjustarLongitud(int16_t p_intLongitud, const QString &p_strTexto, bool p_booCortar);
// The number right-aligned in a column of p_intAncho; 0 gives only blanks, a longer
// text keeps its first characters.
QString strAlinearNumero(int32_t p_lngNumero, int32_t p_intAncho);
// Record-sequence check of a data file: "INI", one record, then "INI" again or "FIR".
// p_strEstado is the caller's one-character state, " " at the start of each file.
bool booComprobarSecuencia(const QString &p_strTipoRegistro, QString &p_strEstado);

} // namespace records::ModFunction
