/*
 * Runs a query and copies its records, as text, into a collection of collections. A failed opening
 * ends the routine at once. After that each field is read and added in try blocks of its own, so a
 * bad field is reported and the rest of its row still goes in. A failure while moving to the next
 * record or closing keeps the rows already added, so a false answer may come with a partly filled
 * collection.
 */
#include "common/KOV_BAS.h"

#include "platform/FailureBox.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

namespace common::KOV_BAS {

namespace {

const QString kTitulo = QStringLiteral("booBAS_CargarColeccion");

void mostrar(const std::exception &e)
{
    platform::failure::show(kTitulo, e);
}

} // namespace

bool booBAS_CargarColeccion(platform::db::Database *p_Dtb, runtime::Collection &p_Col,
                            QString &p_strSQL, int32_t p_lngMaximo,
                            const QList<runtime::Variant> &p_Parametros)
{
    bool fallo = false;
    p_Col.clear();

    std::unique_ptr<platform::db::Recordset> rst;
    try {
        if (!p_Dtb)
            runtime::raise(runtime::err::ObjectNotSet);
        rst = p_Dtb->openRecordset(p_strSQL, p_Parametros);
    } catch (const std::exception &e) {
        mostrar(e);
        return false;
    }

    try {
        int32_t contador = 0;
        while (!rst->eof()) {
            ++contador;
            auto fila = runtime::newCollection();
            for (int i = 0; i < rst->fieldCount(); ++i) {
                const platform::db::Field &campo = rst->field(i);
                // A failed reading leaves this empty, and the field is still added below, so the
                // later fields keep their positions in the row.
                QString texto;
                try {
                    texto = campo.text();
                } catch (const std::exception &e) {
                    mostrar(e);
                    fallo = true;
                }
                try {
                    fila->add(texto, runtime::trim(runtime::uCase(campo.name())));
                } catch (const std::exception &e) {
                    mostrar(e);
                    fallo = true;
                }
            }
            p_Col.add(fila);
            // Tested after the row is added and before the move: a maximum of 1 keeps one row and
            // does not call moveNext.
            if (p_lngMaximo > 0 && contador == p_lngMaximo)
                break;
            rst->moveNext();
        }
        rst->close();
    } catch (const std::exception &e) {
        mostrar(e);
        fallo = true;
    }
    return !fallo;
}

} // namespace common::KOV_BAS
