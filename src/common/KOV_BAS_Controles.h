#pragma once

#include "runtime/Collection.h"

#include <cstdint>

class QWidget;

// The enabled state of every control of a window, remembered in a list the caller owns,
// and put back. Each item of the list is a collection "NAME" (text), "INDEX" (-1 outside
// a control array) and "ENABLED" (Boolean). Nothing here shows a message: a control that
// cannot be read or found is passed over.
namespace common::KOV_BAS {

// Empties the list, remembers every control and, with p_booDeshabilitar, disables them.
void DeshabilitarControlesFormulario(QWidget *p_Formulario, runtime::Collection &p_colEstados,
                                     bool p_booDeshabilitar);
// Puts back each remembered state; the list keeps its items.
void RestaurarControlesFormulario(QWidget *p_Formulario, runtime::Collection &p_colEstados);
// Mode 1 enables every remembered control, 2 disables it, 3 puts back its state; any other
// mode changes nothing.
void FijarEstadoControles(QWidget *p_Formulario, runtime::Collection &p_colEstados,
                          int32_t p_lngModo);

} // namespace common::KOV_BAS
