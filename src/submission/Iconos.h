#pragma once

#include <QIcon>

namespace submission::iconos {

// The error tree's own pictures: 1 error, 2 group, 3 information; the printer button's.
QIcon icono(int p_intImagen);
QIcon impresora();

} // namespace submission::iconos
