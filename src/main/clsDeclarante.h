#pragma once

#include "runtime/Collection.h"

#include <QString>
#include <QStringList>

namespace database {
class clsInterfazAlmacDAO36;
}

namespace mainprogram {

// The declarant business object: one "DECLARANTE" instance in memory, one PERSONAS row
// and one DECLARANTES row of the data database on disk, both keyed by NIF. It keeps no
// state; it works on the caller's collections and the program's global services.
class clsDeclarante
{
public:
    // p_Datos becomes a new instance with every default.
    bool booNUEVO(runtime::CollectionPtr &p_Datos);
    // Loads the declarant of the NIF (trimmed, upper-cased); an empty NIF gives a fresh
    // instance. True only when both rows were found.
    bool booBAS_MEM(runtime::CollectionPtr &p_Datos, const QString &p_strNif);
    // A declarant from another program's database through the named connections, then
    // completed; p_Datos (a set) receives the instance under "DECLARANTE".
    bool booIMPORTACION_BAS_MEM(runtime::Collection &p_Datos, const QString &p_strNif,
                                const QStringList &p_colConexion,
                                database::clsInterfazAlmacDAO36 &p_Interfaz,
                                const QString &p_strIdioma, bool p_boo190, bool p_booIva);
    bool booIMPORTACION_CompletarDatos(runtime::Collection &p_Datos, const QString &p_strIdioma,
                                       bool p_boo190, bool p_booIva);
    // Writes both rows in one transaction: both or neither.
    bool booMEM_BAS(runtime::Collection &p_Datos, bool p_booAlta, const QString &p_strIdioma,
                    bool p_booImportacion);
    // Deletes both rows and the declarant's declarations in one transaction.
    bool booELIMINAR(runtime::CollectionPtr &p_Datos, const QString &p_strIdioma);
    bool booVALIDAR(runtime::Collection &p_Datos, QString &p_strProp, const QString &p_strIdioma,
                    bool p_booMensaje);
};

} // namespace mainprogram
