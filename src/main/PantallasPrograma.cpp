/*
 * Keeps one replaceable callback in a function-local static, so it is built at first use;
 * booInicializarPantalla tests it before calling, and an unbound one answers false.
 */
#include "main/PantallasPrograma.h"

namespace mainprogram {

namespace {
InicializadorPantalla &inicializador()
{
    static InicializadorPantalla f;
    return f;
}
} // namespace

void setInicializadorPantalla(InicializadorPantalla f)
{
    inicializador() = std::move(f);
}

bool booInicializarPantalla(const QString &p_strClave, QWidget &p_ventana,
                            const QString &p_strIdioma, bool p_booCentrar)
{
    return inicializador() && inicializador()(p_strClave, p_ventana, p_strIdioma, p_booCentrar);
}

} // namespace mainprogram
