#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace mainprogram {

// Has the program's screen manager give a window its texts: the screen key, the window,
// the language and whether to centre it. The start-up binds it; unbound, windows keep the
// texts they were built with.
using InicializadorPantalla = std::function<bool(const QString &clave, QWidget &ventana,
                                                 const QString &idioma, bool centrar)>;
void setInicializadorPantalla(InicializadorPantalla inicializador);
// False when unbound or when the screen manager refused.
bool booInicializarPantalla(const QString &p_strClave, QWidget &p_ventana,
                            const QString &p_strIdioma, bool p_booCentrar);

} // namespace mainprogram
