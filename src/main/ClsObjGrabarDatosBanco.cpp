#include "main/ClsObjGrabarDatosBanco.h"

#include "database/clsInterfazAlmacDAO36.h"
#include "main/VarGlobal.h"
#include "objects/clsgestorObjetos.h"
#include "platform/FailureBox.h"
#include "runtime/Error.h"
#include "sql/clsGestorConexSQL.h"

namespace mainprogram {

using namespace VarGlobal;

bool ClsObjGrabarDatosBanco::booMEM_BAS()
{
    const QString titulo = QStringLiteral("MEM->BAS");
    return platform::failure::guarded(titulo, false, [&]() -> bool {
        if (!goGestorObjetos || !goGestorConexSQL || !goBDEscritura)
            return false;
        runtime::CollectionPtr declarante = runtime::newCollection();
        declarante->add(strNif, QStringLiteral("NIF"));
        declarante->add(strCuenta, QStringLiteral("CUENTA"));
        declarante->add(strEntidad, QStringLiteral("ENTIDAD"));
        declarante->add(strDC, QStringLiteral("DC"));
        declarante->add(strSucursal, QStringLiteral("SUCURSAL"));
        runtime::Collection datos;
        datos.add(runtime::Variant(declarante), QStringLiteral("DECLARANTE"));
        runtime::Collection colSQL;
        if (!goGestorConexSQL->booGenerarUPDATE(QStringLiteral("DATOS_BANCARIOS"), datos,
                                                *goGestorObjetos, colSQL))
            return false;
        if (colSQL.count() != 1)
            return false;
        // A declarant whose row has gone is not stored: the window stays open.
        return goBDEscritura->booEjecutarSQL(colSQL.item(1).toString(), true, false, true);
    });
}

} // namespace mainprogram
