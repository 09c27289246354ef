#pragma once

#include "runtime/Variant.h"

#include <QString>
#include <cstdint>

// Justification of texts to a fixed width; a character search from the end.
namespace common::KOV_STR {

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

} // namespace common::KOV_STR
