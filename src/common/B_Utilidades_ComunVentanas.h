#pragma once

#include <cstdint>

class QWidget;

// The window routines of B_Utilidades_Comun.
namespace common::B_Utilidades_Comun {

// Moves the focus from the focused control to the next one in tab order, as Tab would,
// and sets the caller's key code to 0 so that the key itself is swallowed. The data
// windows call it from their key preview for Enter.
void EnviarTecla_Tab(int16_t &p_intKeyCode);
// Appends the program's version to the window's title (" (v1.1)").
void PonerVersionCaption(QWidget &p_Ventana);

} // namespace common::B_Utilidades_Comun
