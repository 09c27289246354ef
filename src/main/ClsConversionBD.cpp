/*
 * Checks whether a data database already has the newest design and, if not, rebuilds it by pouring
 * its rows into a copy of the template StrBDVacia. booTranspasarDatos leads: it copies an
 * up-to-date origin whole, or else fills a temporary file through booCopiarRegistrosTablas and
 * copies that over the destination at the end. StrBDVacia and both table lists must be set
 * beforehand, as they decide what counts as new and which rows survive.
 */
#include "main/ClsConversionBD.h"

#include "common/KOV_FIC.h"
#include "general/clsFicheroTemporal.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrors.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <QFile>

namespace mainprogram {

namespace {

using platform::db::Database;

void informar(const QString &text)
{
    platform::msgBox(text, platform::Buttons::Ok, platform::Icon::Information, QString());
}

// Table and column names cannot be bound as parameters, so they go into the statement text in
// brackets; a name with a blank, such as Mi Tabla, then stays one identifier.
QString corchetes(const QString &nombre)
{
    return QLatin1Char('[') + QString(nombre).replace(QLatin1Char(']'), QStringLiteral("]]")) +
           QLatin1Char(']');
}

} // namespace

void ClsConversionBD::AgregarTablasNuevas(const QString &p_strConsulta)
{
    if (!p_strConsulta.isEmpty())
        m_colTablasNuevas.append(p_strConsulta);
}

void ClsConversionBD::AgregarTablas(const QString &p_strTabla)
{
    if (!p_strTabla.isEmpty())
        m_colTablas.append(p_strTabla);
}

// With no table registered through AgregarTablasNuevas the loop does not run, and two databases
// that open give True without a look at T_VERSION.
bool ClsConversionBD::booEsNuevaVersion(const QString &p_strBDVersionAnterior,
                                        const QString &p_strBDNuevaVersion)
{
    if (p_strBDVersionAnterior.isEmpty()) {
        informar(QStringLiteral("Debe establecer el parametro 'strVersionAnterior'."));
        return false;
    }
    if (p_strBDNuevaVersion.isEmpty()) {
        informar(QStringLiteral("Debe establecer el parametro 'strVersionActual'."));
        return false;
    }
    std::shared_ptr<Database> dbAnterior, dbNueva;
    // Opened in a try of its own, so a failure here is shown under its own title and is not taken
    // for an older design by the error numbers tested further down.
    try {
        dbAnterior = Database::open(p_strBDVersionAnterior, false, true);
        dbNueva = Database::open(p_strBDNuevaVersion, false, true);
    } catch (const std::exception &e) {
        // A database that cannot be opened (missing, not a database) says so as such.
        platform::failure::show(QStringLiteral("Abrir Base de Datos"), e);
        return false;
    }
    try {
        for (const QString &strTabla : m_colTablasNuevas) {
            if (!dbAnterior->hasTable(strTabla))
                return false;
            const auto rsMax =
                dbNueva->openRecordset(QStringLiteral("SELECT MAX(NUMERO) FROM T_VERSION"));
            const int16_t intVersion = runtime::cInt(rsMax->field(0).value());
            // The template's highest number must exist as a row in the older database. If the
            // template's is 7, an origin with rows 5, 6, 7 and 8 passes, and one that ends at 6
            // does not.
            const auto rs = dbAnterior->openRecordset(
                QStringLiteral("SELECT * FROM T_VERSION WHERE NUMERO = ?"),
                {runtime::Variant(intVersion)});
            if (rs->eof())
                return false;
        }
        return true;
    } catch (const runtime::Error &e) {
        // A missing table or column: not of this version.
        const int n = e.number();
        // These errors give False without a message, since they are expected of an older design,
        // for example one with no T_VERSION. Other errors are shown first and then give False too.
        if (n == platform::db::engine::ItemNotFound ||
            n == platform::db::engine::TooFewParameters || n == platform::db::engine::TableNotFound)
            return false;
        platform::failure::show(QStringLiteral("Nueva Versión"), e);
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Nueva Versión"), e);
    }
    return false;
}

bool ClsConversionBD::booTranspasarDatos(const QString &p_strBD_Origen,
                                         const QString &p_strBD_Destino, bool p_booComprobarVersion)
{
    if (p_strBD_Origen.isEmpty()) {
        informar(QStringLiteral("Debe establecer el parametro 'strBD_Origen'."));
        return false;
    }
    if (p_strBD_Destino.isEmpty()) {
        informar(QStringLiteral("Debe establecer el parametro 'strBD_Destino'."));
        return false;
    }
    return platform::failure::guarded(QStringLiteral("Transpasar Datos"), false, [&]() -> bool {
        // An origin that is already new is copied as a file, with all its tables and not just the
        // listed ones. When the check answers False, even because a database did not open, the
        // rebuild below is tried.
        if (p_booComprobarVersion && booEsNuevaVersion(p_strBD_Origen, StrBDVacia))
            return common::KOV_FIC::booCopiarFichero(p_strBD_Origen, p_strBD_Destino);

        general::clsFicheroTemporal oTemporal;
        const QString strTemporal = oTemporal.strCrear();
        // Each step needs the one before it: the template has to be in the temporary file before
        // rows can go in. A failure skips the rest, and the clean-up below still runs.
        bool booOK = !strTemporal.isEmpty() &&
                     common::KOV_FIC::booCopiarFichero(StrBDVacia, strTemporal) &&
                     booCopiarRegistrosTablas(p_strBD_Origen, strTemporal);
        if (booOK)
            booOK = common::KOV_FIC::booCopiarFichero(strTemporal, p_strBD_Destino);
        // The temporary goes whatever happened (the copy replaced the file made for it),
        // and the engine's companion lock file with it.
        if (!strTemporal.isEmpty()) {
            const QString strBloqueo = Database::lockFilePath(strTemporal);
            common::KOV_FIC::booBorrarFichero(strTemporal);
            if (!strBloqueo.isEmpty())
                QFile::remove(strBloqueo);
        }
        oTemporal.Borrar();
        return booOK;
    });
}

// Works without a transaction, so a failure halfway leaves some tables filled. That is acceptable
// because the target is the temporary file, which booTranspasarDatos then discards.
bool ClsConversionBD::booCopiarRegistrosTablas(const QString &p_strOrigen,
                                               const QString &p_strDestino)
{
    return platform::failure::guarded(
        QStringLiteral("Copia Registro de Tablas"), false, [&]() -> bool {
            {
                // Rows that the template brings in the listed tables are cleared first, so they
                // neither mix nor clash with the origin's. The block ends this connection's
                // pointer before the target is opened again.
                const auto dbDestino = Database::open(p_strDestino, false, false);
                for (const QString &strTabla : m_colTablas)
                    dbDestino->execute(QStringLiteral("DELETE FROM ") + corchetes(strTabla));
            }
            // The origin's own shared, read-only connection keeps it from being opened
            // exclusively meanwhile; its rows are read through the target's connection.
            const auto dbOrigen = Database::open(p_strOrigen, false, true);
            const auto dbDestino = Database::open(p_strDestino, false, false);
            // Attaching puts both files on one connection, which lets a single INSERT ... SELECT
            // move a whole table without passing the rows through the program.
            dbDestino->execute(QStringLiteral("ATTACH DATABASE ? AS origen"),
                               {runtime::Variant(p_strOrigen)});
            try {
                for (const QString &strTabla : m_colTablas) {
                    // By name on both sides: a plain SELECT * would go by position.
                    QStringList columnas;
                    // The column list comes from the origin. If it has A and B and the new design
                    // has A, B and C, the statement names [A], [B] and C takes its default. A
                    // column that the new design no longer has makes the INSERT fail, and with it
                    // the conversion.
                    for (const QString &strCampo : dbOrigen->tableDef(strTabla).fieldNames())
                        columnas << corchetes(strCampo);
                    const QString lista = columnas.join(QStringLiteral(", "));
                    dbDestino->execute(QStringLiteral("INSERT INTO main.") + corchetes(strTabla) +
                                       QStringLiteral(" (") + lista + QStringLiteral(") SELECT ") +
                                       lista + QStringLiteral(" FROM origen.") +
                                       corchetes(strTabla));
                }
            } catch (...) {
                // Detached on the error path as well, then thrown on so that the guard around it
                // reports the error and returns False.
                dbDestino->execute(QStringLiteral("DETACH DATABASE origen"));
                throw;
            }
            dbDestino->execute(QStringLiteral("DETACH DATABASE origen"));
            return true;
        });
}

} // namespace mainprogram
