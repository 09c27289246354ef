/*
 * Creates, loads, imports, saves, deletes and checks a declarant, whose data are spread over two
 * connections, DATOS_PERSONA and DATOS_DECLARANTE. One instance in memory carries both parts, so
 * loading runs both lookups into it, while saving and deleting generate both statements first and
 * then run them in one transaction. An import reads from a database interface the caller supplies,
 * and then completes and normalises the fields. The shared services must already exist when these
 * methods run.
 */
#include "main/clsDeclarante.h"

#include "database/clsInterfazAlmacDAO36.h"
#include "main/QZ110_MAIN.h"
#include "main/VarGlobal.h"
#include "objects/clsgestorObjetos.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "platform/db/Transaction.h"
#include "rules/clsGesVal110.h"
#include "runtime/Strings.h"
#include "sql/clsGestorConexSQL.h"

using namespace mainprogram::VarGlobal;

namespace mainprogram {

namespace {

// Both the object type given to the manager and the key of the instance within a set.
const QString kObjeto = QStringLiteral("DECLARANTE");
const QString kTitulo = QStringLiteral("Tarmendia");

runtime::CollectionPtr instancia(runtime::Collection &p_Datos)
{
    return p_Datos.item(kObjeto).objectAs<runtime::Collection>();
}

// Tests for the property first, so an absent one reads as empty text.
QString texto(const runtime::Collection &p_Instancia, const QString &p_strPropiedad)
{
    return p_Instancia.contains(p_strPropiedad) ? p_Instancia.item(p_strPropiedad).toString()
                                                : QString();
}

// Writes through the object manager and not straight into the collection, so goGestorObjetos must
// be set.
void asignar(runtime::Collection &p_Instancia, const QString &p_strPropiedad,
             const runtime::Variant &p_Valor)
{
    goGestorObjetos->AsignarValor(kObjeto, p_strPropiedad, p_Valor, p_Instancia);
}

} // namespace

bool clsDeclarante::booNUEVO(runtime::CollectionPtr &p_Datos)
{
    return platform::failure::guarded(QStringLiteral("NUEVO Declarante"), false, [&]() -> bool {
        // An existing collection is emptied in place and keeps its identity for others who hold
        // it; a null pointer gets a new one.
        if (!p_Datos)
            p_Datos = runtime::newCollection();
        while (p_Datos->count() > 0)
            p_Datos->remove(1);
        return goGestorObjetos->booCrearObjeto(kObjeto, *p_Datos);
    });
}

bool clsDeclarante::booBAS_MEM(runtime::CollectionPtr &p_Datos, const QString &p_strNif)
{
    // Remembers a failed creation without stopping, so the lookups still run but the final result
    // is false.
    bool booResultado = true;
    return platform::failure::guarded(
        QStringLiteral("(declarante) BAS->MEM"), false, [&]() -> bool {
            const QString strNif = runtime::uCase(runtime::trim(p_strNif));
            // Also makes sure p_Datos is not null before it is put into the set and dereferenced.
            if (!booNUEVO(p_Datos))
                booResultado = false;
            runtime::Collection colDatos;
            colDatos.add(runtime::Variant(p_Datos), kObjeto);
            // A blank NIF means a new declarant: the instance keeps its defaults and nothing is
            // read.
            if (strNif.isEmpty())
                return booResultado;
            // The NIF goes into the instance before the lookups, because they receive the key only
            // through the set. It is trimmed and upper-cased, so " ab1 " is searched as "AB1".
            asignar(*p_Datos, QStringLiteral("NIF"), strNif);
            if (!QZ110_MAIN::booRecuperarDatosConexion(QStringLiteral("DATOS_PERSONA"), colDatos,
                                                       *goGestorConexSQL, *goGestorObjetos,
                                                       goBDEscritura.get()))
                return false;
            // Read only after DATOS_PERSONA has succeeded, into the same instance. A declarant
            // counts as loaded when both parts are found.
            if (!QZ110_MAIN::booRecuperarDatosConexion(QStringLiteral("DATOS_DECLARANTE"), colDatos,
                                                       *goGestorConexSQL, *goGestorObjetos,
                                                       goBDEscritura.get()))
                return false;
            return booResultado;
        });
}

bool clsDeclarante::booIMPORTACION_BAS_MEM(runtime::Collection &p_Datos, const QString &p_strNif,
                                           const QStringList &p_colConexion,
                                           database::clsInterfazAlmacDAO36 &p_Interfaz,
                                           const QString &p_strIdioma, bool p_boo190, bool p_booIva)
{
    bool booResultado = true;
    return platform::failure::guarded(
        QStringLiteral("(declarante) BAS->MEM"), false, [&]() -> bool {
            const QString strNif = runtime::uCase(runtime::trim(p_strNif));
            runtime::CollectionPtr oDeclarante = runtime::newCollection();
            if (!booNUEVO(oDeclarante))
                booResultado = false;
            // Added before anything is read, so the caller's set holds the instance even when the
            // result is false.
            p_Datos.add(runtime::Variant(oDeclarante), kObjeto);
            if (!strNif.isEmpty()) {
                asignar(*oDeclarante, QStringLiteral("NIF"), strNif);
                // The caller names the connections to read. A failing one does not end the loop:
                // the others still fill what they can, and the result turns false.
                for (const QString &strConexion : p_colConexion) {
                    if (!QZ110_MAIN::booRecuperarDatosConexion(
                            strConexion, p_Datos, *goGestorConexSQL, *goGestorObjetos, &p_Interfaz))
                        booResultado = false;
                }
            }
            // Completion runs only when everything so far has succeeded. With a blank NIF no
            // connection is read, and it then works on the defaults.
            if (booResultado &&
                !booIMPORTACION_CompletarDatos(p_Datos, p_strIdioma, p_boo190, p_booIva))
                booResultado = false;
            return booResultado;
        });
}

bool clsDeclarante::booIMPORTACION_CompletarDatos(runtime::Collection &p_Datos,
                                                  const QString &p_strIdioma, bool p_boo190,
                                                  bool p_booIva)
{
    bool booResultado = true;
    return platform::failure::guarded(QString(), false, [&]() -> bool {
        const auto oDeclarante = instancia(p_Datos);
        const auto colProvincias =
            colListas->item(QStringLiteral("PROVINCIAS")).objectAs<runtime::Collection>();
        // The province's code and name complete each other: a code other than 0 sets the name, and
        // code 0 is looked up from the name.
        const int32_t lngProCod = oDeclarante->item(QStringLiteral("PRO_COD")).toLong();
        if (lngProCod != 0) {
            // By the code, not the position: the list's order is no key.
            const QString clave = QStringLiteral("K_%1").arg(lngProCod);
            // Code 20 is looked up as "K_20". An unknown code clears the name and makes the result
            // false, but the remaining fields are still completed.
            if (colProvincias->contains(clave)) {
                const auto item = colProvincias->item(clave).objectAs<runtime::Collection>();
                // The name stored is the DES_CAS one, whatever p_strIdioma says.
                asignar(*oDeclarante, QStringLiteral("PROVINCIA"),
                        item->item(QStringLiteral("DES_CAS")).toString());
            } else {
                asignar(*oDeclarante, QStringLiteral("PROVINCIA"), QString());
                booResultado = false;
            }
        } else {
            bool booCorrecta = false;
            int32_t lngCod = 0;
            // booCorrecta and lngCod are filled in by this call. A name that is not recognised
            // leaves the code at 0 and, unlike an unknown code, does not make the result false.
            goGestorValidaciones->booValidarProvincia(
                *colProvincias, texto(*oDeclarante, QStringLiteral("PROVINCIA")), booCorrecta,
                p_strIdioma, lngCod);
            asignar(*oDeclarante, QStringLiteral("PRO_COD"), int(booCorrecta ? lngCod : 0));
        }

        QString strEpi = texto(*oDeclarante, QStringLiteral("ACT_EPI"));
        QString strCla = texto(*oDeclarante, QStringLiteral("ACT_CLA"));
        bool booCambio = false;
        // Two half-filled forms are brought to one, ACT_EPI "00000" with ACT_CLA "0": an empty
        // ACT_EPI with class "0", and six zeros with an empty class. Other combinations, both
        // empty included, stay as they were read.
        if (strEpi.isEmpty() && strCla == QLatin1String("0")) {
            strEpi = QStringLiteral("00000");
            booCambio = true;
        } else if (strCla.isEmpty() && strEpi == QLatin1String("000000")) {
            strCla = QStringLiteral("0");
            strEpi = QStringLiteral("00000");
            booCambio = true;
        }
        if (booCambio) {
            asignar(*oDeclarante, QStringLiteral("ACT_EPI"), strEpi);
            asignar(*oDeclarante, QStringLiteral("ACT_CLA"), strCla);
        }

        // p_boo190 wins over p_booIva and sets "N" whatever was read. With p_booIva alone the
        // value read is kept.
        if (p_boo190) {
            asignar(*oDeclarante, QStringLiteral("GRAN_EMPRESA"), QStringLiteral("N"));
        } else if (!p_booIva) {
            const QString g = runtime::trim(texto(*oDeclarante, QStringLiteral("GRAN_EMPRESA")));
            // The source's "G" becomes "S" and anything else, empty included, becomes "N".
            asignar(*oDeclarante, QStringLiteral("GRAN_EMPRESA"),
                    g == QLatin1String("G") ? QStringLiteral("S") : QStringLiteral("N"));
        }
        return booResultado;
    });
}

bool clsDeclarante::booMEM_BAS(runtime::Collection &p_Datos, bool p_booAlta,
                               const QString &p_strIdioma, bool p_booImportacion)
{
    // A plain try block instead of the usual guard, because an import must fail without a message
    // box.
    try {
        bool booFallo = false;
        sql::clsGestorConexSQL::Sentencias colSQL;
        if (p_booAlta) {
            // Both statements are generated before the transaction opens. Their order matters
            // below: index 0 is DATOS_PERSONA and index 1 is DATOS_DECLARANTE.
            if (!goGestorConexSQL->booGenerarINSERT(QStringLiteral("DATOS_PERSONA"), p_Datos,
                                                    *goGestorObjetos, colSQL))
                booFallo = true;
            if (!goGestorConexSQL->booGenerarINSERT(QStringLiteral("DATOS_DECLARANTE"), p_Datos,
                                                    *goGestorObjetos, colSQL))
                booFallo = true;
        } else {
            if (!goGestorConexSQL->booGenerarUPDATE(QStringLiteral("DATOS_PERSONA"), p_Datos,
                                                    *goGestorObjetos, colSQL))
                booFallo = true;
            if (!goGestorConexSQL->booGenerarUPDATE(QStringLiteral("DATOS_DECLARANTE"), p_Datos,
                                                    *goGestorObjetos, colSQL))
                booFallo = true;
        }
        // Exactly one statement per connection is expected. The database is tested here because
        // the transaction dereferences it.
        if (booFallo || colSQL.size() != 2 || !goBDEscritura || !goBDEscritura->Dtb)
            return false;

        // Both rows or neither; inside an import's own transaction this is a savepoint.
        platform::db::Transaction tx(*goBDEscritura->Dtb);
        // During an import the messages are switched off; the caller learns of a failure from the
        // result alone.
        const bool booMensaje = !p_booImportacion;
        // A modification must find its rows: one vanished elsewhere is no save.
        if (!goBDEscritura->booEjecutarSQL(colSQL[0], booMensaje, false, !p_booAlta)) {
            // A duplicate key is explained on this first statement, the DATOS_PERSONA one, and
            // only outside an import.
            if (booMensaje && goBDEscritura->booClaveDuplicada()) {
                platform::msgBox(
                    QZ110_MAIN::strObtenerMensaje(QStringLiteral("CLS"), 3, p_strIdioma).toString(),
                    platform::Buttons::Ok, platform::Icon::Information, kTitulo);
            }
            return false;
        }
        // A failure here returns before the commit, so the first row is not kept either.
        if (!goBDEscritura->booEjecutarSQL(colSQL[1], booMensaje, booMensaje, !p_booAlta))
            return false;
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        // An import swallows the error's text and just gets false from the return below.
        if (!p_booImportacion)
            platform::failure::show(QStringLiteral("(Declarante) MEM->BAS"), e);
    }
    return false;
}

bool clsDeclarante::booELIMINAR(runtime::CollectionPtr &p_Datos, const QString &)
{
    return platform::failure::guarded(
        QStringLiteral("(Declarante) ELIMINAR"), false, [&]() -> bool {
            runtime::Collection colDatos;
            colDatos.add(runtime::Variant(p_Datos), kObjeto);
            bool booFallo = false;
            runtime::Collection colSQL;
            // Generated in the reverse of the saving order: DATOS_DECLARANTE goes first and
            // DATOS_PERSONA last.
            if (!goGestorConexSQL->booGenerarDELETE(QStringLiteral("DATOS_DECLARANTE"), colDatos,
                                                    *goGestorObjetos, colSQL))
                booFallo = true;
            if (!goGestorConexSQL->booGenerarDELETE(QStringLiteral("DATOS_PERSONA"), colDatos,
                                                    *goGestorObjetos, colSQL))
                booFallo = true;
            // Nothing has been deleted yet at this point, so a missing statement leaves the data
            // whole.
            if (booFallo || colSQL.count() != 2 || !goBDEscritura || !goBDEscritura->Dtb)
                return false;
            // Bound as a parameter of the deletion below, not joined into its text.
            const QString strNif = runtime::trim(texto(*p_Datos, QStringLiteral("NIF")));
            // Covers three deletions: the declarations, then the two rows of the declarant. The
            // first does not demand a row, since a declarant may have no declarations.
            platform::db::Transaction tx(*goBDEscritura->Dtb);
            // The declarant's declarations go with it: a later declarant of the same NIF
            // starts without them.
            if (!goBDEscritura->booEjecutarSQL(
                    QStringLiteral("DELETE FROM [DECLARACION110] WHERE [NIF] = ?"), true, false,
                    false, {strNif}))
                return false;
            // This collection counts from 1, unlike the list used when saving, so item 1 is
            // DATOS_DECLARANTE and item 2 is DATOS_PERSONA.
            if (!goBDEscritura->booEjecutarSQL(colSQL.item(1).toString(), true, false))
                return false;
            if (!goBDEscritura->booEjecutarSQL(colSQL.item(2).toString(), true, true))
                return false;
            // Reached only when all three deletions have succeeded; a return before it keeps the
            // declarant and the declarations.
            tx.commit();
            return true;
        });
}

bool clsDeclarante::booVALIDAR(runtime::Collection &p_Datos, QString &p_strProp,
                               const QString &p_strIdioma, bool p_booMensaje)
{
    return platform::failure::guarded(QStringLiteral("(Declarante) VALIDAR"), false, [&]() -> bool {
        runtime::Collection colErrores;
        // The language is set on the shared rules object before each check, as another caller may
        // have left a different one.
        goGestorValidaciones->strIdioma(p_strIdioma);
        if (goGestorValidaciones->booValidarDeclarante(*instancia(p_Datos), colErrores))
            return true;
        // Without messages the caller gets only the result, and p_strProp stays unchanged.
        if (!p_booMensaje)
            return false;
        QString strMensaje;
        QString strCmp1;
        if (colErrores.count() > 0) {
            // Only the first finding is shown, even if the rules report several.
            const auto error = colErrores.item(1).objectAs<runtime::Collection>();
            const QString strCod = error->item(QStringLiteral("COD")).toString();
            strCmp1 = error->item(QStringLiteral("CMP1")).toString();
            const QString strCmp2 = error->item(QStringLiteral("CMP2")).toString();
            const auto colErr =
                colListas->item(QStringLiteral("ERRORES")).objectAs<runtime::Collection>();
            const QString clave = QStringLiteral("K_") + strCod;
            // A code that is not in the list leaves the text empty, and the message is then built
            // from the property descriptions alone.
            if (colErr->contains(clave)) {
                const auto item = colErr->item(clave).objectAs<runtime::Collection>();
                strMensaje =
                    item->item(p_strIdioma == QLatin1String("E") ? QStringLiteral("DES_EUS")
                                                                 : QStringLiteral("DES_CAS"))
                        .toString();
            }
            // A finding on two properties reads as the text, a colon, a line break, the first
            // description, a comma and the second.
            if (!strCmp1.isEmpty())
                strMensaje += QStringLiteral(":") + QChar(10) +
                              goGestorObjetos->strDescripcion(kObjeto, strCmp1, p_strIdioma);
            if (!strCmp2.isEmpty())
                strMensaje += QStringLiteral(",") +
                              goGestorObjetos->strDescripcion(kObjeto, strCmp2, p_strIdioma);
        }
        // The first property of the finding, for the caller to focus; empty when the finding names
        // none.
        p_strProp = strCmp1;
        platform::msgBox(strMensaje, platform::Buttons::Ok, platform::Icon::Information, kTitulo);
        return false;
    });
}

} // namespace mainprogram
