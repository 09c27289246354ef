#pragma once

#include "runtime/Collection.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// Reading of the print module's "|"-separated definition files.
namespace printservices::FuncBrekovar {

// Splits a line at the separator: TAB, CR and LF dropped, items trimmed of blanks, a
// final empty item not counted, the result completed with empty texts up to
// p_intElementos (when greater than 0). Items beyond that count are kept.
bool booDescomponerLinea(const QString &p_strLinea, runtime::Collection &p_colResultado,
                         const QString &p_strSeparador, int16_t p_intElementos);

// True when nothing is left once blanks, TAB, CR and LF are removed.
bool booLineaEnBlanco(const QString &p_strLinea);

// The lines of a Windows-1252 text file as sequential input gives them (CR LF, CR or LF
// end a line; a final line end opens no further line). A file that cannot be read
// raises run-time error 53.
QStringList colLeerLineas(const QString &p_strFichero);

} // namespace printservices::FuncBrekovar
