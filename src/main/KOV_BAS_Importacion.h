#pragma once

// The main program's database checks and the two fixed messages of the previous-year import.

#include <QString>
#include <cstdint>

namespace platform::db {
class Database;
}

namespace mainprogram::KOV_BAS {

// Opens the database (a Jet file through its private copy) exclusive and read-only and
// looks for the table (mode 1) or stored query (mode 2); any other mode gives false. A
// failure shows its description (in the language p_strIdioma where it is the program's own)
// under "Comprobar Base de Datos" and gives false.
bool booComprobarBaseDatos(const QString &p_strBaseDatos, int32_t p_lngModo,
                           const QString &p_strNombre,
                           const QString &p_strIdioma = QStringLiteral("C"));
bool booExisteTabla(platform::db::Database &p_Bd, const QString &p_strNombre);
bool booExisteConsulta(platform::db::Database &p_Bd, const QString &p_strNombre);
// The Yes/No question when the previous year's program was not found; true on Yes.
bool booConfirmarBusquedaAnterior();
void MostrarBaseDatosNoAnterior();

} // namespace mainprogram::KOV_BAS
