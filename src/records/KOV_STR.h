#pragma once

#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

// Text-splitting routines of the shared text module, as the declaration rules use them.
namespace records::KOV_STR {

// Takes the first piece off p_strCadena at the first p_strSeparador (exact compare; an
// empty separator is "|", a longer one counts by its first character). True when a
// piece was taken off; false only for an empty text.
bool DividirCadena(const QString &p_strCadena, QString p_strSeparador, QString &p_strPrimero,
                   QString &p_strResto, bool p_booRecortar = false);
// Cuts the whole text into p_colPiezas (emptied first), adding empty pieces up to
// p_intMinimo; with p_booComoClaves each piece is also its own key (a repeated piece is
// reported and left out).
void DescomponerCadena(const QString &p_strCadena, const QString &p_strSeparador,
                       runtime::Collection &p_colPiezas, int16_t p_intMinimo, bool p_booRecortar,
                       bool p_booComoClaves);

} // namespace records::KOV_STR
