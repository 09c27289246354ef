/*
 * Answers whether a database holds a given table or stored query, and shows two fixed messages
 * about the previous year's program. booComprobarBaseDatos prepares and opens the file, then
 * leaves the lookup to booExisteTabla or booExisteConsulta, which also serve a database that is
 * already open.
 */
#include "main/KOV_BAS_Importacion.h"

#include "main/BaseDatosJet.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "platform/db/Database.h"

namespace mainprogram::KOV_BAS {

namespace {
const QString kTarmendia = QStringLiteral("Tarmendia");
const QString kComprobar = QStringLiteral("Comprobar Base de Datos");
} // namespace

bool booComprobarBaseDatos(const QString &p_strBaseDatos, int32_t p_lngModo,
                           const QString &p_strNombre, const QString &p_strIdioma)
{
    return platform::failure::guarded(kComprobar, false, [&]() -> bool {
        // Declared before bd and so destroyed after it: the object that prepared the file outlives
        // the connection opened on its path.
        jet::BaseDatosOrigen origen;
        origen.strIdioma = p_strIdioma;
        QString error;
        // A failed preparation comes back as a text in error, not as an exception, so it is shown
        // here.
        if (!origen.booPreparar(p_strBaseDatos, error)) {
            platform::failure::show(kComprobar, error);
            return false;
        }
        auto bd = platform::db::Database::open(origen.strRuta(), true, true);
        bool boo = false;
        if (p_lngModo == 1)
            boo = booExisteTabla(*bd, p_strNombre);
        else if (p_lngModo == 2)
            boo = booExisteConsulta(*bd, p_strNombre);
        bd->close();
        return boo;
    });
}

// A lookup that throws reads the same as a missing table: false.
bool booExisteTabla(platform::db::Database &p_Bd, const QString &p_strNombre)
{
    try {
        return p_Bd.hasTable(p_strNombre);
    } catch (...) {
        return false;
    }
}

bool booExisteConsulta(platform::db::Database &p_Bd, const QString &p_strNombre)
{
    try {
        return p_Bd.hasQuery(p_strNombre);
    } catch (...) {
        return false;
    }
}

// Only a Yes gives true; a failure while asking counts as No.
bool booConfirmarBusquedaAnterior()
{
    try {
        return platform::msgBox(
                   QStringLiteral("No se ha encontrado la instalación del programa del ejercicio "
                                  "anterior.\r\n¿Desea intentar recuperar datos del Ejercicio "
                                  "anterior de todas formas?"),
                   platform::Buttons::YesNo, platform::Icon::Question,
                   kTarmendia) == platform::Answer::Yes;
    } catch (...) {
        return false;
    }
}

void MostrarBaseDatosNoAnterior()
{
    try {
        platform::showInformation(
            kTarmendia,
            QStringLiteral(
                "La base de datos escogida no corresponde al programa del ejercicio anterior"));
    } catch (...) {
    }
}

} // namespace mainprogram::KOV_BAS
