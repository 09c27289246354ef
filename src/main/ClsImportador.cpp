/*
 * Brings declarants in from the data database of another program or of the previous year.
 * booRecuperarDeclarantes finds the file through booBuscar and opens it by way of a
 * BaseDatosOrigen. For the type ANTERIOR it then copies two tables straight into strBaseDestino;
 * for the others it lets the user choose and reads each choice into p_Datos through objDeclarante.
 * booCargadeTablas is the second step for those, storing what p_Datos holds. strTipo steers the
 * whole path and must be set first, along with strIdioma and, outside ANTERIOR, the query and
 * objDeclarante.
 */
#include "main/ClsImportador.h"

#include "common/KOV_FIC.h"
#include "common/KOV_FINI.h"
#include "database/clsInterfazAlmacDAO36.h"
#include "main/BaseDatosJet.h"
#include "main/F_BUSCAR_BD.h"
#include "main/F_ELEGIR_DECLARANTES.h"
#include "main/KOV_BAS_Importacion.h"
#include "main/QZ110_MAIN.h"
#include "main/VarGlobal.h"
#include "main/clsDeclarante.h"
#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <QApplication>
#include <QDir>
#include <QUrl>

namespace mainprogram {

namespace {

// The types are kept in capitals because strTipo is trimmed and upper-cased before it is compared
// with them.
const QString kAnterior = QStringLiteral("ANTERIOR");
const QString k190 = QStringLiteral("190");
const QString kIva = QStringLiteral("IVA");
const QString kTituloRecuperar = QStringLiteral("Recuperar todos los declarantes");
// A fixed plain name, so it can be joined into the statements, where a schema name in FROM cannot
// be bound.
const QString kEsquemaOrigen = QStringLiteral("origen_importacion");

// The program's declarant class, reached through the importer's interface.
class DeclaranteDelPrograma : public DeclaranteImportacion
{
public:
    bool booIMPORTACION_BAS_MEM(runtime::Collection &p_Datos, const QString &p_strNif,
                                const QStringList &p_colConexion,
                                database::clsInterfazAlmacDAO36 &p_Interfaz,
                                const QString &p_strIdioma, bool p_boo190, bool p_booIva) override
    {
        return m_Declarante.booIMPORTACION_BAS_MEM(p_Datos, p_strNif, p_colConexion, p_Interfaz,
                                                   p_strIdioma, p_boo190, p_booIva);
    }
    bool booMEM_BAS(runtime::Collection &p_Datos, bool p_booAlta, const QString &p_strIdioma,
                    bool p_booImportacion) override
    {
        return m_Declarante.booMEM_BAS(p_Datos, p_booAlta, p_strIdioma, p_booImportacion);
    }

private:
    clsDeclarante m_Declarante;
};

// Raises a ready-made text as a run-time error, so that the nearest failure step or catch shows it
// like an engine error.
[[noreturn]] void fallar(const QString &p_strTexto)
{
    throw runtime::Error(0, p_strTexto);
}

// Quotes inside the name are not doubled, so only names already known to be plain may come here.
// booCopiarAnterior checks each column before the call.
QString entreComillas(const QString &p_strNombre)
{
    return QLatin1Char('"') + p_strNombre + QLatin1Char('"');
}

// Null when no window of the program is active; the dialog then opens without a parent.
QWidget *ventanaPadre()
{
    return QApplication::activeWindow();
}

} // namespace

std::unique_ptr<DeclaranteImportacion> nuevoDeclarante()
{
    return std::make_unique<DeclaranteDelPrograma>();
}

// The folder is placed under the user's home and is not checked for existence, as it serves only
// as a proposal. " iva " gives ZEL/MOD_IVA/2004; ANTERIOR, like any type other than 190 and IVA,
// gives ZEL/MOD_110/2003.
QString strCarpetaDefecto(const QString &p_strTipo)
{
    // "C:\ZEL\MOD_190\2003", "C:\ZEL\MOD_IVA\2004", "C:\ZEL\MOD_110\2003".
    const QString tipo = runtime::uCase(runtime::trim(p_strTipo));
    QString carpeta = QStringLiteral("ZEL/MOD_110/2003");
    if (tipo == k190)
        carpeta = QStringLiteral("ZEL/MOD_190/2003");
    else if (tipo == kIva)
        carpeta = QStringLiteral("ZEL/MOD_IVA/2004");
    return QDir::home().filePath(carpeta);
}

ClsImportador::ClsImportador() = default;
ClsImportador::~ClsImportador() = default;

QString ClsImportador::strTipoNormalizado() const
{
    return runtime::uCase(runtime::trim(strTipo));
}

// Depends on strCodigoPrograma, which booBuscar sets before each call. An empty result means that
// no folder is configured or that reading it failed. A path in return does not prove the file
// exists: when the search finds nothing the expected path is composed, and the caller has to test
// it.
QString ClsImportador::strFicheroMdbAnterior() const
{
    try {
        const QString tipo = strTipoNormalizado();
        QString ini;
        if (tipo == k190)
            ini = QStringLiteral("QZ190_2003.INI");
        else if (tipo == kIva)
            ini = QStringLiteral("QZIVA03.INI");
        else if (tipo == kAnterior)
            ini = QStringLiteral("QZ110_2002.INI");
        const QString carpeta =
            runtime::trim(common::KOV_FINI::strCarpetaRed(strCodigoPrograma, ini));
        if (carpeta.isEmpty())
            return QString();
        const QString nativa = platform::path::native(carpeta);
        // The file as named there, found without regard to letter case.
        const QString hallado = platform::findFileIgnoringCase(nativa, strNombreBaseDatosAnterior);
        if (!hallado.isEmpty())
            return hallado;
        return common::KOV_FIC::strComponerRuta(nativa, strNombreBaseDatosAnterior);
    } catch (...) {
        return QString();
    }
}

bool ClsImportador::booEsBaseDatosAnterior(const QString &p_strRuta) const
{
    try {
        // A database the check cannot open is not taken for the previous year's.
        jet::BaseDatosOrigen origen;
        origen.strIdioma = strIdioma;
        QString error;
        if (!origen.booPreparar(p_strRuta, error)) {
            platform::failure::show(QStringLiteral("Comprobar Base de Datos"), error);
            return false;
        }
        try {
            // A trial opening, closed at once. The answer below is the negated result of the
            // check, so a False that came from an unreadable file would turn into a yes; such a
            // file is reported and refused here first.
            platform::db::Database::open(origen.strRuta(), true, true)->close();
        } catch (const std::exception &e) {
            platform::failure::show(QStringLiteral("Comprobar Base de Datos"), e);
            return false;
        }
        return !KOV_BAS::booComprobarBaseDatos(p_strRuta, 1, QStringLiteral("EJERCICIO"),
                                               strIdioma);
    } catch (...) {
        return false;
    }
}

// Looks the key up in the list ERRORES and takes the Spanish text for language C and the Basque
// one for every other value. An unknown key or a list not yet loaded ends in the guard, which
// gives an empty text.
QString ClsImportador::strMensajesError(const QString &p_strClave) const
{
    return platform::failure::guarded(QString(), QString(), [&]() -> QString {
        const auto lista =
            VarGlobal::colListas->item(QStringLiteral("ERRORES")).objectAs<runtime::Collection>();
        const auto item = lista->item(p_strClave).objectAs<runtime::Collection>();
        return item
            ->item(strIdioma == QLatin1String("C") ? QStringLiteral("DES_CAS")
                                                   : QStringLiteral("DES_EUS"))
            .toString();
    });
}

QString ClsImportador::strMensaje(int p_lngNumero) const
{
    return QZ110_MAIN::strObtenerMensaje(QStringLiteral("IMPORTAR"), p_lngNumero, strIdioma)
        .toString();
}

// Tries the configured place first and asks the user only if that gives nothing. p_strRuta has to
// come in empty, since a text already in it would be returned as found. False means that the user
// gave up.
bool ClsImportador::booBuscar(QString &p_strRuta)
{
    const QString tipo = strTipoNormalizado();
    QStringList claves;
    if (tipo == k190)
        claves = {QStringLiteral("JX03")};
    else if (tipo == kIva)
        claves = {QStringLiteral("RJ03")};
    else if (tipo == kAnterior)
        claves = {QStringLiteral("WQ02V2"), QStringLiteral("WQ02")};
    // The first key that yields a path ends the search, even if no suitable file is there. For
    // ANTERIOR, WQ02 is therefore tried only when WQ02V2 has no folder configured.
    // strCodigoPrograma keeps the last key tried.
    for (const QString &clave : claves) {
        strCodigoPrograma = clave;
        const QString ruta = strFicheroMdbAnterior();
        if (ruta.isEmpty())
            continue;
        // The content is tested only for ANTERIOR; for the other types it is enough that the file
        // exists.
        if (common::KOV_FIC::booExisteFichero(ruta) &&
            (tipo != kAnterior || booEsBaseDatosAnterior(ruta)))
            p_strRuta = ruta;
        break;
    }
    if (!p_strRuta.isEmpty())
        return true;

    if (tipo == kAnterior && !KOV_BAS::booConfirmarBusquedaAnterior())
        return false;
    QString propuesta =
        common::KOV_FIC::strComponerRuta(strCarpetaDefecto(tipo), strNombreBaseDatosAnterior);
    // Runs until the user cancels or picks an acceptable file. After a refused one the dialog
    // proposes that same path again, so a small mistake can be corrected without starting from the
    // default folder.
    for (;;) {
        F_BUSCAR_BD ventana(ventanaPadre());
        ventana.strBDE = propuesta;
        ventana.strIdioma = strIdioma;
        if (tipo == kAnterior) {
            ventana.strAplicacion = QStringLiteral("Modelo 110, 111");
        } else {
            ventana.strTitulo = strMensaje(tipo == k190 ? 4 : 5);
            ventana.strMensaje = strMensaje(tipo == k190 ? 6 : 7);
            ventana.booRecuperarAñoAnterior = false;
            ventana.strErrorFicheroInexistente = strMensaje(3);
            ventana.strErrorNombreFichero = strMensaje(2);
            ventana.strFiltro = strMensaje(1) + QStringLiteral(" (*.*)|*.*|") + strMensaje(10) +
                                QStringLiteral(" |*.mdb");
        }
        ventana.exec();
        if (!ventana.booAceptado)
            return false;
        if (tipo != kAnterior || booEsBaseDatosAnterior(ventana.strBDE)) {
            p_strRuta = ventana.strBDE;
            return true;
        }
        KOV_BAS::MostrarBaseDatosNoAnterior();
        propuesta = ventana.strBDE;
    }
}

// Copies PERSONAS and DECLARANTES in one transaction, so either both arrive or neither does.
// Failures leave as exceptions and the result is never False, which is why the caller wraps the
// call in a failure step and ignores the value.
bool ClsImportador::booCopiarAnterior(const QString &p_strOrigen)
{
    auto destino = platform::db::Database::open(strBaseDestino, false, false);
    // Attached read-only by a bound path; the statements name only checked identifiers.
    const QString uri = QUrl::fromLocalFile(QFileInfo(p_strOrigen).absoluteFilePath())
                            .toString(QUrl::FullyEncoded) +
                        QStringLiteral("?mode=ro");
    destino->execute(QStringLiteral("ATTACH DATABASE ? AS ") + kEsquemaOrigen,
                     {runtime::Variant(uri)});
    try {
        // Declared inside the try so that it has ended before the DETACH in the catch runs; SQLite
        // does not detach a database that a transaction is still using.
        platform::db::Transaction t(*destino);
        for (const QString &tabla : {QStringLiteral("PERSONAS"), QStringLiteral("DECLARANTES")}) {
            QStringList columnas;
            auto rs = destino->openRecordset(
                QStringLiteral("SELECT name FROM pragma_table_info(?, '%1') ORDER BY cid")
                    .arg(kEsquemaOrigen),
                {runtime::Variant(tabla)});
            for (; !rs->eof(); rs->moveNext())
                columnas << rs->field(0).value().toString();
            if (columnas.isEmpty())
                fallar(QStringLiteral("No existe la tabla '%1' en la base de datos de origen.")
                           .arg(tabla));
            const platform::db::TableDef definicion = destino->tableDef(tabla);
            QStringList lista;
            for (const QString &columna : columnas) {
                // Names read from a foreign file end up in the statement text, so each must be a
                // plain identifier and exist in the target table. One that does not stops the
                // whole import; a target column the origin lacks just takes its default.
                if (!jet::booIdentificadorSimple(columna) || !definicion.hasField(columna))
                    fallar(QStringLiteral("El campo '%1' de la tabla '%2' no existe en la base de "
                                          "datos de destino.")
                               .arg(columna, tabla));
                lista << entreComillas(columna);
            }
            const QString campos = lista.join(QLatin1Char(','));
            // The same list serves both sides, so values go by name and not by position. For
            // PERSONAS with columns A and B this gives INSERT INTO main."PERSONAS" ("A","B")
            // SELECT "A","B" FROM origen_importacion."PERSONAS".
            destino->execute(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM %3.%1")
                                 .arg(entreComillas(definicion.name()), campos, kEsquemaOrigen));
        }
        t.commit();
    } catch (...) {
        // An error while detaching is dropped, so that the one thrown on is the original, which
        // tells why the copy failed.
        try {
            destino->execute(QStringLiteral("DETACH DATABASE ") + kEsquemaOrigen);
        } catch (...) {
        }
        throw;
    }
    destino->execute(QStringLiteral("DETACH DATABASE ") + kEsquemaOrigen);
    destino->close();
    return true;
}

// True means that no error occurred, not that something was imported. For ANTERIOR p_Datos stays
// untouched, as the rows go directly into the target database.
bool ClsImportador::booRecuperarDeclarantes(runtime::Collection &p_Datos)
{
    bool booError = false;
    try {
        const QString tipo = strTipoNormalizado();
        const bool p_boo190 = tipo == k190;
        const bool p_booIva = tipo == kIva;
        QString ruta;
        // Giving up the search is no error, so the answer is True with nothing added.
        if (!booBuscar(ruta) || ruta.isEmpty())
            return true;

        // Must be declared before interfaz: locals end in reverse order, so the connection goes
        // before the private copy it reads is removed.
        jet::BaseDatosOrigen origen;
        origen.strIdioma = strIdioma;
        QString error;
        if (!origen.booPreparar(ruta, error)) {
            platform::failure::show(kTituloRecuperar, error);
            return false;
        }
        database::clsInterfazAlmacDAO36 interfaz;
        if (!interfaz.booConectar(origen.strRuta(), false, true))
            return false;
        if (tipo == kAnterior) {
            if (!platform::failure::step(kTituloRecuperar,
                                         [&] { booCopiarAnterior(origen.strRuta()); }))
                booError = true;
        } else {
            auto filas = runtime::newCollection();
            QString sql = strConsultaRecuperacion;
            // A failed load marks the result as an error, but rows that did arrive are still
            // offered for choice.
            if (!interfaz.booCargarColeccion(*filas, sql, 0))
                booError = true;
            if (filas->count() > 0) {
                F_ELEGIR_DECLARANTES ventana(ventanaPadre());
                ventana.colNifs = filas;
                ventana.strIdioma = strIdioma;
                ventana.setWindowTitle((strIdioma == QLatin1String("C")
                                            ? QStringLiteral("Seleccion Declarantes ")
                                            : QStringLiteral("Aitortzaileen Hautatu ")) +
                                       strTipo);
                ventana.exec();
                const auto elegidos =
                    ventana.booAceptado ? ventana.colNifsSeleccionados : runtime::newCollection();
                // Collections count from 1. Each declarant has a failure step of its own, so one
                // that fails does not hold back the next: with three chosen and the second
                // failing, p_Datos gets two and the result is False.
                for (int i = 1; i <= elegidos->count(); ++i) {
                    if (!platform::failure::step(kTituloRecuperar, [&] {
                            // The first field of the chosen item is taken as the NIF, whatever its
                            // name.
                            const QString nif = elegidos->item(i)
                                                    .objectAs<runtime::Collection>()
                                                    ->item(1)
                                                    .toString();
                            if (!objDeclarante)
                                fallar(QStringLiteral("No hay objeto declarante."));
                            // A fresh collection for each declarant, because p_Datos keeps it as a
                            // separate entry for booCargadeTablas.
                            auto conjunto = runtime::newCollection();
                            if (objDeclarante->booIMPORTACION_BAS_MEM(
                                    *conjunto, nif, colConexionImportacion, interfaz, strIdioma,
                                    p_boo190, p_booIva))
                                p_Datos.add(conjunto);
                            else
                                booError = true;
                        }))
                        booError = true;
                }
            }
        }
        interfaz.CerrarBD();
    } catch (const std::exception &e) {
        platform::failure::show(kTituloRecuperar, e);
        booError = true;
    }
    return !booError;
}

// Stores each entry that booRecuperarDeclarantes left in p_Datos. Errors are caught entry by
// entry, so those stored before or after a failing one remain, and False says that at least one
// failed.
bool ClsImportador::booCargadeTablas(runtime::Collection &p_Datos)
{
    bool booError = false;
    for (int i = 1; i <= p_Datos.count(); ++i) {
        try {
            const auto conjunto = p_Datos.item(i).objectAs<runtime::Collection>();
            const auto instancia =
                conjunto->item(QStringLiteral("DECLARANTE")).objectAs<runtime::Collection>();
            // A field that is absent reads as an empty text, so an incomplete entry is skipped
            // below instead of raising an error.
            const auto valor = [&](const QString &p) {
                return instancia->contains(p) ? runtime::trim(instancia->item(p).toString())
                                              : QString();
            };
            // An entry without NIF or name is passed over silently and does not turn the result to
            // False.
            if (valor(QStringLiteral("NIF")).isEmpty() || valor(QStringLiteral("NOMBRE")).isEmpty())
                continue;
            if (!objDeclarante)
                fallar(QStringLiteral("No hay objeto declarante."));
            // The first True asks for a new record and the second marks the call as coming from an
            // import.
            if (!objDeclarante->booMEM_BAS(*conjunto, true, strIdioma, true))
                booError = true;
        } catch (const std::exception &e) {
            platform::failure::show(QStringLiteral("Carga de Tabla"), e);
            booError = true;
        }
    }
    return !booError;
}

} // namespace mainprogram
