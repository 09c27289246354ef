#pragma once

#include <QIcon>

namespace submission::iconos {

// The error tree's own pictures: 1 error, 2 group, 3 information; the printer button's.
QIcon icono(int p_intImagen);
QIcon impresora();
// The selection screen's: its window, the Internet file and the change of payment form.
QIcon seleccion();
QIcon internet();
QIcon formaPago();

} // namespace submission::iconos
