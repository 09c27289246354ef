#pragma once

#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

namespace mainprogram {

// The declaration business object: one "DEC110" instance in memory, one DECLARACION110
// row of the data database on disk, keyed by NIF, EJERCICIO, PERIODO and CONTADOR. It
// keeps no state; it works on the caller's collections and the program's global services.
// A declaration set holds the declaration under "DEC110" and its declarant under
// "DECLARANTE".
class clsDeclaracion
{
public:
    // p_Datos becomes a new instance with every default.
    bool booNUEVA(runtime::CollectionPtr &p_Datos);
    // Loads the row of the declarant's NIF, the year, the period (trimmed, upper-cased) and
    // the counter into a new instance in p_Datos. An empty period or year 0 gives the
    // defaults only and is true; a missing row is false (the instance then holds the
    // defaults and the key).
    bool booBAS_MEM(runtime::CollectionPtr &p_Datos, const runtime::CollectionPtr &p_Declarante,
                    int32_t p_lngEjercicio, const QString &p_strPeriodo, int32_t p_lngContador);
    // Inserts (p_booAlta) or updates the set's row. A new declaration gets the table-wide
    // maximum counter + 1, read and inserted in one transaction; the set's "DEC110"
    // instance then carries it. A duplicate key shows message CLS 2.
    bool booMEM_BAS(runtime::Collection &p_Datos, bool p_booAlta, const QString &p_strIdioma);
    // Deletes the row of the declaration and its declarant.
    bool booELIMINAR(runtime::CollectionPtr &p_Datos, const runtime::CollectionPtr &p_Declarante,
                     const QString &p_strIdioma);
    // Runs the declaration rules on the set's "DEC110" instance; on a finding shows the
    // first one, puts the property to focus in p_strProp and returns false.
    bool booVALIDAR(runtime::Collection &p_Datos, QString &p_strProp, const QString &p_strIdioma);
    // Derives MODELO from the period, boxes 34, 35, 36 and 39, and resets DEUDA and
    // APLAZAMIENTO to "N". A failing step is shown and the remaining steps still run.
    void CALCULAR(runtime::CollectionPtr &p_Datos);
    void CALCULAR(runtime::Collection &p_Datos);
};

} // namespace mainprogram
