/*
 * Creates, loads, saves, deletes, checks and computes a declaration held in a collection. Property
 * values go through the object manager, and the SQL for the row comes from the connection manager,
 * which is given a set holding the declaration and, where the key needs it, its declarant. The
 * operations run inside a failure guard, so a raised error is shown and ends as false. Saving
 * takes the counter and writes the row in one transaction, and CALCULAR guards its steps one by
 * one so that a failure in one does not stop the others.
 */
#include "main/clsDeclaracion.h"

#include "database/clsInterfazAlmacDAO36.h"
#include "main/QZ110_MAIN.h"
#include "main/VarGlobal.h"
#include "objects/clsgestorObjetos.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "platform/db/Transaction.h"
#include "rules/clsGesVal110.h"
#include "runtime/Currency.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "sql/clsGestorConexSQL.h"

using namespace mainprogram::VarGlobal;

namespace mainprogram {

namespace {

// Both the object type given to the manager and the key of the instance within a declaration set.
const QString kObjeto = QStringLiteral("DEC110");
const QString kDeclarante = QStringLiteral("DECLARANTE");
const QString kConexion = QStringLiteral("DATOS_DEC110");
const QString kTitulo = QStringLiteral("Tarmendia");

// The object manager; error 91 when the program has none.
objects::clsgestorObjetos &gestor()
{
    if (!goGestorObjetos)
        runtime::raise(runtime::err::ObjectNotSet);
    return *goGestorObjetos;
}

// The property name of a numbered box, padded to two digits: 1 gives "PARTIDA01" and 34 gives
// "PARTIDA34".
QString partida(int p_intNumero)
{
    return QStringLiteral("PARTIDA%1").arg(p_intNumero, 2, 10, QLatin1Char('0'));
}

// Wraps the caller's instance in a set for the connection manager. The set holds the pointer, and
// booBAS_MEM relies on that: it fills the key in through p_Datos after the set is built. A null
// declarant gets no entry at all.
runtime::Collection conjunto(const runtime::CollectionPtr &p_Datos,
                             const runtime::CollectionPtr &p_Declarante)
{
    runtime::Collection colDatos;
    colDatos.add(runtime::Variant(p_Datos), kObjeto);
    if (p_Declarante)
        colDatos.add(runtime::Variant(p_Declarante), kDeclarante);
    return colDatos;
}

// The set must hold an instance under the key, since the callers dereference the result at once.
runtime::CollectionPtr instancia(runtime::Collection &p_Datos)
{
    return p_Datos.item(kObjeto).objectAs<runtime::Collection>();
}

// The sum of a run of currency boxes; raises error 6 beyond the currency's range.
runtime::Currency sumaMoneda(const runtime::Collection &p_Datos, int p_intDesde, int p_intHasta)
{
    runtime::Currency curSuma;
    // Both ends are included, so 12 to 22 adds eleven boxes.
    for (int i = p_intDesde; i <= p_intHasta; ++i) {
        runtime::Currency curValor;
        gestor().RecuperarValor(kObjeto, partida(i), curValor, p_Datos);
        curSuma = curSuma + curValor;
    }
    return curSuma;
}

} // namespace

bool clsDeclaracion::booNUEVA(runtime::CollectionPtr &p_Datos)
{
    return platform::failure::guarded(QStringLiteral("Declaraci\u00F3n NUEVA"), false, [&] {
        // A null pointer gets a new collection. An existing one is emptied in place, so others
        // holding the same pointer see the new instance too.
        if (!p_Datos)
            p_Datos = runtime::newCollection();
        // Items are numbered from 1 and move down on removal, so removing the first one repeatedly
        // empties the collection.
        while (p_Datos->count() > 0)
            p_Datos->remove(1);
        gestor().booCrearObjeto(kObjeto, *p_Datos);
        return true;
    });
}

bool clsDeclaracion::booBAS_MEM(runtime::CollectionPtr &p_Datos,
                                const runtime::CollectionPtr &p_Declarante, int32_t p_lngEjercicio,
                                const QString &p_strPeriodo, int32_t p_lngContador)
{
    return platform::failure::guarded(
        QStringLiteral("(cabecera declaraci\u00F3n) BAS->MEM"), false, [&] {
            const QString strPeriodo = runtime::uCase(runtime::trim(p_strPeriodo));
            // Must come before the set is built: p_Datos may be null until here, and the set takes
            // the pointer as it is.
            booNUEVA(p_Datos);
            runtime::Collection colDatos = conjunto(p_Datos, p_Declarante);
            if (strPeriodo.isEmpty() || p_lngEjercicio == 0)
                return true;
            // The year, period and counter go into the instance before the lookup, which receives
            // the key only through the set.
            gestor().AsignarValor(kObjeto, QStringLiteral("EJERCICIO"),
                                  runtime::Variant::longValue(p_lngEjercicio), *p_Datos);
            gestor().AsignarValor(kObjeto, QStringLiteral("PERIODO"), strPeriodo, *p_Datos);
            gestor().AsignarValor(kObjeto, QStringLiteral("CONTADOR"),
                                  runtime::Variant::longValue(p_lngContador), *p_Datos);
            // Without its declarant no row can be told.
            if (!p_Declarante || !goGestorConexSQL)
                return false;
            return QZ110_MAIN::booRecuperarDatosConexion(kConexion, colDatos, *goGestorConexSQL,
                                                         gestor(), goBDEscritura.get());
        });
}

bool clsDeclaracion::booMEM_BAS(runtime::Collection &p_Datos, bool p_booAlta,
                                const QString &p_strIdioma)
{
    return platform::failure::guarded(
        QStringLiteral("(cabecera declaraci\u00F3n) MEM->BAS"), false, [&] {
            // The transaction below dereferences the database, so the services are tested before
            // it opens.
            if (!goBDEscritura || !goBDEscritura->Dtb || !goGestorConexSQL)
                return false;
            // The counter is read and the row written under one write lock: two workstations
            // never take the same counter.
            platform::db::Transaction tx(*goBDEscritura->Dtb);
            sql::clsGestorConexSQL::Sentencias colSQL;
            bool booGenerado = false;
            if (p_booAlta) {
                QList<QStringList> colFilas;
                if (!goBDEscritura->booRecuperarFilasSQL(
                        QStringLiteral("SELECT MAX(CONTADOR) FROM DECLARACION110"), colFilas))
                    return false;
                // MAX over an empty table is one row holding NULL. An empty text leaves 0 here, so
                // the first declaration gets counter 1.
                int32_t lngMaximo = 0;
                if (!colFilas.isEmpty()) {
                    const QString strMaximo = colFilas.front().value(0);
                    // Up to nine digits read without the general conversion.
                    if (strMaximo.size() <= 9 && runtime::allDigits(strMaximo))
                        lngMaximo = strMaximo.toInt();
                    else if (!strMaximo.isEmpty())
                        lngMaximo = runtime::Variant(strMaximo).toLong();
                }
                // Tested before adding 1, because overflow of a signed integer is undefined
                // behaviour.
                if (lngMaximo == INT32_MAX)
                    runtime::raise(runtime::err::Overflow);
                // The counter must be in the instance before the INSERT is generated, as the
                // statement is built from the set. A retry reads the maximum again and replaces
                // it.
                gestor().AsignarValor(kObjeto, QStringLiteral("CONTADOR"),
                                      runtime::Variant::longValue(lngMaximo + 1),
                                      *instancia(p_Datos));
                booGenerado =
                    goGestorConexSQL->booGenerarINSERT(kConexion, p_Datos, gestor(), colSQL);
            } else {
                // The counter is part of the key, so a modification keeps the one the instance
                // already carries.
                booGenerado =
                    goGestorConexSQL->booGenerarUPDATE(kConexion, p_Datos, gestor(), colSQL);
            }
            // A declaration is one row, so any other number of statements is a failure.
            if (!booGenerado || colSQL.size() != 1)
                return false;
            // A modification must find its row: one removed elsewhere is no save.
            if (!goBDEscritura->booEjecutarSQL(colSQL[0], true, false, !p_booAlta)) {
                // A duplicate key gets its own message in the user's language; other failures just
                // return false here.
                if (goBDEscritura->booClaveDuplicada())
                    platform::msgBox(
                        QZ110_MAIN::strObtenerMensaje(QStringLiteral("CLS"), 2, p_strIdioma)
                            .toString(),
                        platform::Buttons::Ok, platform::Icon::Information, kTitulo);
                return false;
            }
            // The last step on purpose: a return or error before it leaves the block uncommitted,
            // and the row is not kept.
            tx.commit();
            return true;
        });
}

bool clsDeclaracion::booELIMINAR(runtime::CollectionPtr &p_Datos,
                                 const runtime::CollectionPtr &p_Declarante, const QString &)
{
    return platform::failure::guarded(
        QStringLiteral("(cabecera declaraci\u00F3n) ELIMINAR"), false, [&] {
            // The declarant is required because its NIF is part of the row's key.
            if (!p_Datos || !p_Declarante || !goBDEscritura || !goGestorConexSQL)
                return false;
            runtime::Collection colDatos = conjunto(p_Datos, p_Declarante);
            runtime::Collection colSQL;
            if (!goGestorConexSQL->booGenerarDELETE(kConexion, colDatos, gestor(), colSQL))
                return false;
            if (colSQL.count() != 1)
                return false;
            // A single statement is atomic by itself, so no transaction is opened.
            return goBDEscritura->booEjecutarSQL(colSQL.item(1).toString(), true, false);
        });
}

bool clsDeclaracion::booVALIDAR(runtime::Collection &p_Datos, QString &p_strProp,
                                const QString &p_strIdioma)
{
    return platform::failure::guarded(QStringLiteral("(Cabecera) VALIDAR"), false, [&] {
        // The list of error texts is required up front, before the rules run, although only a
        // finding uses it.
        if (!goGestorValidaciones || !colListas)
            runtime::raise(runtime::err::ObjectNotSet);
        runtime::Collection colErrores;
        goGestorValidaciones->strIdioma(p_strIdioma);
        if (goGestorValidaciones->booValidarDeclaracion(*instancia(p_Datos), colErrores))
            return true;
        // The first finding and its text; a check that failed without one, or a finding
        // without its text, is an error of this operation.
        const auto error = colErrores.item(1).objectAs<runtime::Collection>();
        if (!error)
            runtime::raise(runtime::err::ObjectNotSet);
        // COD is the code of the finding; CMP1 and CMP2 name up to two properties it concerns, and
        // either may be empty.
        const QString strCod = error->item(QStringLiteral("COD")).toString();
        const QString strCmp1 = error->item(QStringLiteral("CMP1")).toString();
        const QString strCmp2 = error->item(QStringLiteral("CMP2")).toString();
        const auto colErr =
            colListas->item(QStringLiteral("ERRORES")).objectAs<runtime::Collection>();
        if (!colErr)
            runtime::raise(runtime::err::ObjectNotSet);
        // The texts are keyed by "K_" and the code, so code 25 is looked up as "K_25".
        const auto item =
            colErr->item(QStringLiteral("K_") + strCod).objectAs<runtime::Collection>();
        if (!item)
            runtime::raise(runtime::err::ObjectNotSet);
        QString strMensaje =
            item->item(p_strIdioma == QLatin1String("E") ? QStringLiteral("DES_EUS")
                                                         : QStringLiteral("DES_CAS"))
                .toString();
        // With both properties the message reads as the text, a colon, a line break, the first
        // description, a comma and the second. A missing property drops its part together with its
        // separator.
        if (!strCmp1.isEmpty())
            strMensaje += QStringLiteral(":") + QChar(10) +
                          gestor().strDescripcion(kObjeto, strCmp1, p_strIdioma);
        if (!strCmp2.isEmpty())
            strMensaje +=
                QStringLiteral(",") + gestor().strDescripcion(kObjeto, strCmp2, p_strIdioma);
        // Empty when the finding names no first property. On a valid declaration p_strProp is not
        // touched.
        p_strProp = strCmp1;
        platform::msgBox(strMensaje, platform::Buttons::Ok, platform::Icon::Information, kTitulo);
        return false;
    });
}

void clsDeclaracion::CALCULAR(runtime::CollectionPtr &p_Datos)
{
    // The method returns nothing, so a null instance is reported here instead of being passed on.
    if (!p_Datos) {
        platform::failure::show(QStringLiteral("CALCULAR"),
                                runtime::Error(runtime::err::ObjectNotSet));
        return;
    }
    CALCULAR(*p_Datos);
}

void clsDeclaracion::CALCULAR(runtime::Collection &p_Datos)
{
    const QString strTitulo = QStringLiteral("CALCULAR");
    // Each step on its own: a failing one is shown and the next still runs. A total that
    // cannot be computed is left as it was rather than written partly summed.
    platform::failure::guarded(strTitulo, false, [&] {
        QString strPeriodo;
        gestor().RecuperarValor(kObjeto, QStringLiteral("PERIODO"), strPeriodo, p_Datos);
        const QString strCodigo = runtime::trim(strPeriodo);
        QString strModelo;
        // The last letter of the period decides: "03M" gives model 111 and "1T" gives 110. Other
        // endings, lower-case letters included, assign an empty model, so none is left over from
        // an earlier period.
        if (strCodigo.endsWith(QLatin1Char('M')))
            strModelo = QStringLiteral("111");
        else if (strCodigo.endsWith(QLatin1Char('T')))
            strModelo = QStringLiteral("110");
        gestor().AsignarValor(kObjeto, QStringLiteral("MODELO"), strModelo, p_Datos);
        return true;
    });
    platform::failure::guarded(strTitulo, false, [&] {
        int32_t lngSuma = 0;
        // Boxes 1 to 11 are whole numbers and their total goes to box 34. A sum past 2147483647
        // raises the overflow error before the assignment, so box 34 keeps its old value.
        for (int i = 1; i <= 11; ++i) {
            int32_t lngValor = 0;
            gestor().RecuperarValor(kObjeto, partida(i), lngValor, p_Datos);
            if (__builtin_add_overflow(lngSuma, lngValor, &lngSuma))
                runtime::raise(runtime::err::Overflow);
        }
        gestor().AsignarValor(kObjeto, partida(34), runtime::Variant::longValue(lngSuma), p_Datos);
        return true;
    });
    platform::failure::guarded(strTitulo, false, [&] {
        // The sum is complete before AsignarValor is called, so an error in boxes 12 to 22 leaves
        // box 35 alone.
        gestor().AsignarValor(kObjeto, partida(35), sumaMoneda(p_Datos, 12, 22), p_Datos);
        return true;
    });
    // These live outside the step so that box 39 can use the sum itself instead of reading box 36
    // back.
    bool booCasilla36 = false;
    runtime::Currency curCasilla36;
    platform::failure::guarded(strTitulo, false, [&] {
        curCasilla36 = sumaMoneda(p_Datos, 23, 33);
        // Set before the write: if only storing box 36 fails, box 39 is still computed.
        booCasilla36 = true;
        gestor().AsignarValor(kObjeto, partida(36), curCasilla36, p_Datos);
        return true;
    });
    // Box 39 builds on box 36: without it there is nothing to add to.
    if (booCasilla36) {
        platform::failure::guarded(strTitulo, false, [&] {
            runtime::Currency cur37;
            runtime::Currency cur38;
            gestor().RecuperarValor(kObjeto, partida(37), cur37, p_Datos);
            gestor().RecuperarValor(kObjeto, partida(38), cur38, p_Datos);
            // Box 39 is 36 + 37 + 38; for example 100.00 + 20.00 + 5.50 gives 125.50.
            gestor().AsignarValor(kObjeto, partida(39), curCasilla36 + cur37 + cur38, p_Datos);
            return true;
        });
    }
    platform::failure::guarded(strTitulo, false, [&] {
        // Independent of the totals, so it runs even when the steps above have failed. Each
        // calculation discards earlier values of these two.
        gestor().AsignarValor(kObjeto, QStringLiteral("DEUDA"), QStringLiteral("N"), p_Datos);
        gestor().AsignarValor(kObjeto, QStringLiteral("APLAZAMIENTO"), QStringLiteral("N"),
                              p_Datos);
        return true;
    });
}

} // namespace mainprogram
