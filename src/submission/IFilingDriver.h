#pragma once

#include "runtime/Collection.h"

#include <QString>

namespace submission {

class clsGesPresentacion;

// The main program's filing driver, which the selection screen calls back. Rows are
// collections of texts keyed by upper-case field name (NIF, EJERCICIO, PERIODO, MODELO,
// PARTIDA37, PARTIDA39, ENTIDAD, SUCURSAL, DC, CUENTA).
class IFilingDriver
{
public:
    virtual ~IFilingDriver() = default;

    // Checks a selection ("P" print, "I" Internet file) before it is run; each failed check
    // adds its text to p_colErrores.
    virtual bool booValidarSeleccion(runtime::Collection &p_Datos, const QString &p_strTipo,
                                     runtime::Collection &p_colErrores,
                                     bool p_booPantalla = false) = 0;
    // Runs a whole printing or filing run; p_booRefresh comes back true when the stored
    // declarations changed and the list must be reloaded. p_Presentacion may be null.
    virtual bool booRealizarPresentacion(runtime::Collection &p_Datos, const QString &p_strTipo,
                                         bool &p_booRefresh,
                                         clsGesPresentacion *p_Presentacion) = 0;
    // Lets the user change the payment form of one row.
    virtual bool booModificarFormaPago(clsGesPresentacion *p_Presentacion,
                                       runtime::Collection &p_Datos) = 0;
};

} // namespace submission
