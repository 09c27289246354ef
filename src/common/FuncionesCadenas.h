#pragma once

#include "runtime/Collection.h"
#include "runtime/Variant.h"

#include <QString>
#include <cstdint>

// Text routines shared by the record engine, the rules and the listings: justification
// to a fixed width, a character search from the end, splitting at a separator. QtCore only.
namespace common::FuncionesCadenas {

// Kinds: 33 numbers (sign dropped, cut on the left, "0" fill), any other text (cut on
// the right, blank fill; the callers pass 31).
constexpr int16_t kTipoTexto = 31;
constexpr int16_t kTipoNumero = 33;
// Alignments: 10 right, 11 left, 12 centred; any other adds no fill.
constexpr int16_t kDerecha = 10;
constexpr int16_t kIzquierda = 11;
constexpr int16_t kCentro = 12;

QString strJustificar(const QString &p_strTexto, int16_t p_intTipo, int16_t p_intAlineacion,
                      int32_t p_lngAncho);
// strJustificar of the text kind, as a variant.
runtime::Variant varJustificar(const QString &p_strTexto, int16_t p_intAlineacion,
                               int32_t p_lngAncho);

// Position (from 1) of the last occurrence of the first character of p_strCaracter, case
// counting; 0 when either text is empty or the character does not occur.
int32_t strBurcarCaracterDesdeElFinal(const QString &p_strTexto, const QString &p_strCaracter);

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

} // namespace common::FuncionesCadenas
