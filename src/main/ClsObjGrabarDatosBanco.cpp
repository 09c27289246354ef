#include "main/ClsObjGrabarDatosBanco.h"

#include "common/FuncConversionBaseDatos.h"
#include "database/clsInterfazAlmacDAO36.h"
#include "main/VarGlobal.h"
#include "objects/clsgestorObjetos.h"
#include "platform/FailureBox.h"
#include "runtime/Error.h"
#include "sql/clsGestorConexSQL.h"

namespace mainprogram {

using namespace VarGlobal;

namespace {
const QString kObjeto = QStringLiteral("DECLARANTE");
} // namespace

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
        datos.add(runtime::Variant(declarante), kObjeto);
        runtime::Collection colSQL;
        if (!goGestorConexSQL->booGenerarUPDATE(QStringLiteral("DATOS_BANCARIOS"), datos,
                                                *goGestorObjetos, colSQL))
            return false;
        if (colSQL.count() != 1)
            return false;
        // The builder checked the mapping and the values; its statement carries them as
        // literals, so the same update runs with the values bound instead, each in its
        // database form (an empty one as null).
        QList<runtime::Variant> parametros;
        for (const char *propiedad : {"ENTIDAD", "SUCURSAL", "DC", "CUENTA", "NIF"}) {
            const QString nombre = QString::fromLatin1(propiedad);
            bool convertido = true;
            const QString valor = common::FuncConversionBaseDatos::strMEM_BAS(
                declarante->item(nombre), goGestorObjetos->lngNumero(kObjeto, nombre), &convertido);
            if (!convertido)
                return false;
            parametros << (valor.isEmpty() ? runtime::Variant::null() : runtime::Variant(valor));
        }
        // A declarant whose row has gone is not stored: the window stays open.
        return goBDEscritura->booEjecutarSQL(
            QStringLiteral("UPDATE [DECLARANTES] SET [ENTIDAD] = ?, [SUCURSAL] = ?, [DC] = ?, "
                           "[CUENTA] = ? WHERE [NIF] = ?"),
            true, false, true, parametros);
    });
}

} // namespace mainprogram
