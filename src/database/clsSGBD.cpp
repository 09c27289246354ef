/*
 * Runs the engine calls on a database that the caller owns and passes in, turning exceptions into
 * a box and a false answer. Action statements pass through one private template, the sole writer
 * of the error number, error text and row count, so these must be read before the next action
 * statement; reads leave them alone. Row reads build or take a SELECT, open a recordset through
 * booConsulta and hand it to a booLeerFilas overload, which fills the output and closes it. The
 * design check and the stored queries use the engine's definitions instead.
 */
#include "database/clsSGBD.h"

#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "platform/db/EngineErrors.h"
#include "platform/db/SqlText.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <QRegularExpression>

namespace database {

namespace {

using platform::db::Database;
using platform::db::Recordset;
using runtime::Collection;

// Turns a null database into a numbered runtime error, so that it reaches the caller's catch like
// an engine failure. It has to run before p_Dtb is dereferenced, because a null pointer access
// could not be caught there.
void requireDatabase(Database *p_Dtb)
{
    if (!p_Dtb)
        runtime::raise(runtime::err::ObjectNotSet);
}

// A name that the design list writes between square brackets designates the name inside.
QString sinCorchetes(const QString &name)
{
    // Both brackets are needed: "[A B]" has 5 characters and gives the 3 from position 1, "A B",
    // while "[A B" comes back as it is.
    if (name.size() >= 2 && name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        return name.mid(1, name.size() - 2);
    return name;
}

// Tells the statements for which zero changed rows can count as a failure. Leading blanks and
// letter case don't matter, and the word must end there: "  update T" matches, "UPDATED" and
// "INSERT" do not.
bool esActualizacionOBorrado(const QString &sql)
{
    static const QRegularExpression kind(QStringLiteral("^\\s*(UPDATE|DELETE)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    return kind.match(sql).hasMatch();
}

// Title for the findings of the check, a missing table or field. The next title is for a check
// broken off by an exception.
const QString kTituloDiseño = QStringLiteral("Comprobación del diseño de la Base de Datos");
const QString kTituloValidacion = QStringLiteral("Validación del diseño de la base de datos");

} // namespace

// Replaces the database in p_Dtb. The old one is let go before the new one is tried, so after a
// false answer p_Dtb is empty and the former database is no longer available through it.
bool clsSGBD::booAbrirBaseDatos(std::shared_ptr<Database> &p_Dtb, const QString &p_strNombre,
                                bool p_booExclusiva, bool p_booSoloLectura, bool p_booSinMensajes)
{
    if (p_Dtb) {
        // An error while closing is dropped on purpose: the old database is being given up and
        // must not prevent opening the new one.
        try {
            p_Dtb->close();
        } catch (...) {
        }
        p_Dtb.reset();
    }
    // Repeats for as long as the user answers Retry; success, another answer or p_booSinMensajes
    // leaves the loop.
    for (;;) {
        try {
            p_Dtb = Database::open(p_strNombre, p_booExclusiva, p_booSoloLectura);
            return true;
        } catch (const std::exception &e) {
            if (p_booSinMensajes)
                return false;
            const platform::Answer answer =
                platform::msgBox(platform::failure::describe(e), platform::Buttons::RetryCancel,
                                 platform::Icon::Exclamation, QStringLiteral("Base de Datos"));
            if (answer != platform::Answer::Retry)
                return false;
        }
    }
}

// Common body of both booEjecutarSQL overloads. p_Ejecutar makes the engine call and returns the
// changed rows; p_strSQL serves just to recognise the kind of statement. p_Texto is a function so
// that the text for the box, with bound values written in, is made only when a box is shown.
template <typename Ejecutar>
bool clsSGBD::ejecutar(const QString &p_strSQL, bool p_booMensajeError,
                       bool p_booMensajeSiDuplicado, Database *p_Dtb, bool p_booExigirFilas,
                       Ejecutar &&p_Ejecutar, const std::function<QString()> &p_Texto)
{
    // Cleared before anything can fail, so that no result of the previous statement survives. The
    // row count is assigned only when the engine call returns, hence it stays 0 after a failed
    // one.
    lngUltimoError = 0;
    strUltimoError.clear();
    lngFilasAfectadas = 0;
    try {
        // Must precede p_Ejecutar, whose lambdas dereference the same pointer.
        requireDatabase(p_Dtb);
        lngFilasAfectadas = p_Ejecutar();
        // The statement itself has succeeded here, but an UPDATE that matched nothing is raised as
        // an error and handled by the catch below: the caller gets false, error 3021 and 0 rows.
        // An INSERT with 0 rows still answers true.
        if (p_booExigirFilas && lngFilasAfectadas == 0 && esActualizacionOBorrado(p_strSQL))
            platform::db::raiseEngine(platform::db::engine::NoCurrentRecord);
        return true;
    } catch (const std::exception &e) {
        auto *r = dynamic_cast<const runtime::Error *>(&e);
        // An exception without a number of its own is recorded as InvalidCall, so a failure does
        // not leave the 0 that means success. The text is then derived from the number, not taken
        // from the exception.
        lngUltimoError = r ? r->number() : runtime::err::InvalidCall;
        strUltimoError = platform::db::errorText(lngUltimoError);
        // A duplicate key with p_booMensajeSiDuplicado false stays silent, yet false is answered
        // and the number kept, so the caller can ask booClaveDuplicada and react in its own way.
        // With p_booMensajeError false there is no box for any error.
        if (p_booMensajeError &&
            (p_booMensajeSiDuplicado || lngUltimoError != platform::db::engine::DuplicateKey))
            platform::showInformation(QStringLiteral("Error de grabación en Base de Datos "),
                                      strUltimoError + QStringLiteral("\n\n") + p_Texto());
        return false;
    }
}

bool clsSGBD::booEjecutarSQL(const QString &p_strSQL, bool p_booMensajeError,
                             bool p_booMensajeSiDuplicado, Database *p_Dtb, bool p_booExigirFilas,
                             const QList<runtime::Variant> &p_Parametros)
{
    // The lambdas capture by reference, which is enough because ejecutar calls them before it
    // returns and does not keep them.
    return ejecutar(
        p_strSQL, p_booMensajeError, p_booMensajeSiDuplicado, p_Dtb, p_booExigirFilas,
        [&] { return p_Dtb->execute(p_strSQL, p_Parametros); }, [&] { return p_strSQL; });
}

bool clsSGBD::booEjecutarSQL(const platform::db::BoundStatement &p_Sentencia,
                             bool p_booMensajeError, bool p_booMensajeSiDuplicado, Database *p_Dtb,
                             bool p_booExigirFilas)
{
    return ejecutar(
        p_Sentencia.sql, p_booMensajeError, p_booMensajeSiDuplicado, p_Dtb, p_booExigirFilas,
        [&] { return p_Dtb->execute(p_Sentencia); }, [&] { return p_Sentencia.text(); });
}

bool clsSGBD::booClaveDuplicada() const
{
    return lngUltimoError == platform::db::engine::DuplicateKey;
}

// On success the caller owns the recordset and must read and close it; the booLeerFilas overloads
// do both.
bool clsSGBD::booConsulta(Database *p_Dtb, const QString &p_strSQL,
                          std::unique_ptr<Recordset> &p_Rst)
{
    try {
        requireDatabase(p_Dtb);
        p_Rst = p_Dtb->openRecordset(p_strSQL);
        return true;
    } catch (const std::exception &e) {
        // Drops whatever the pointer held before, so that after a false answer the caller has no
        // earlier recordset to read by mistake.
        p_Rst.reset();
        platform::failure::show(QStringLiteral("Consulta SQL"), e);
        return false;
    }
}

bool clsSGBD::booConsulta(Database *p_Dtb, const platform::db::BoundStatement &p_Sentencia,
                          std::unique_ptr<Recordset> &p_Rst)
{
    try {
        requireDatabase(p_Dtb);
        p_Rst = p_Dtb->openRecordset(p_Sentencia);
        return true;
    } catch (const std::exception &e) {
        p_Rst.reset();
        platform::failure::show(QStringLiteral("Consulta SQL"), e);
        return false;
    }
}

// An empty collection gives an empty text without an error, so the result alone does not reveal a
// failure. p_booError is set but not cleared here: the caller starts it at false, and can then
// pass it through several calls.
QString clsSGBD::strListaCamposSQL(Collection &p_Campos, bool &p_booError)
{
    try {
        QStringList nombres;
        for (const runtime::Variant &v : p_Campos)
            nombres << platform::db::bracketName(v.toString());
        return nombres.join(QLatin1Char(','));
    } catch (const std::exception &e) {
        p_booError = true;
        platform::failure::show(QStringLiteral("Lista Campos"), e);
        return QString();
    }
}

// For fields A and B, table T, a blank condition and order A, the result is "SELECT DISTINCT
// [A],[B] FROM [T]  ORDER BY [A]". The absent condition leaves two spaces in the middle, as the
// trim touches just the ends.
QString clsSGBD::strConstruirSELECT(Collection &p_Campos, Collection &p_Tablas,
                                    const QString &p_strWhere, Collection &p_CamposOrdenacion)
{
    return platform::failure::guarded(QStringLiteral("Construir SELECT"), QString(), [&] {
        // The first name refused ends the building (its box has been shown).
        bool error = false;
        const QString campos = strListaCamposSQL(p_Campos, error);
        if (error)
            return QString();
        const QString from = QStringLiteral("FROM ") + strListaCamposSQL(p_Tablas, error);
        if (error)
            return QString();
        // The condition is given without the word WHERE, which is put in front here. One made of
        // blanks counts as none, since a bare WHERE would break the statement.
        const QString where =
            runtime::trim(p_strWhere).isEmpty() ? QString() : QStringLiteral("WHERE ") + p_strWhere;
        QString order;
        if (p_CamposOrdenacion.count() > 0)
            order = QStringLiteral("ORDER BY ") + strListaCamposSQL(p_CamposOrdenacion, error);
        if (error)
            return QString();
        return runtime::trim(QStringLiteral("SELECT DISTINCT ") + campos + QLatin1Char(' ') + from +
                             QLatin1Char(' ') + where + QLatin1Char(' ') + order);
    });
}

bool clsSGBD::booRecuperarDatos(Database *p_Dtb, Collection &p_Campos, Collection &p_Tablas,
                                const QString &p_strWhere, Collection &p_CamposOrdenacion,
                                Collection &p_Datos, const QString &p_strSQL)
{
    return booRecuperarDatos_Extendida(p_Dtb, p_Campos, p_Tablas, p_strWhere, p_CamposOrdenacion,
                                       p_Datos, p_strSQL, false);
}

// A non-empty p_strSQL takes precedence: tables, condition and order are then ignored, but
// p_Campos still chooses the columns read from the rows. After a false answer p_Datos may hold the
// rows read before the failure.
bool clsSGBD::booRecuperarDatos_Extendida(Database *p_Dtb, Collection &p_Campos,
                                          Collection &p_Tablas, const QString &p_strWhere,
                                          Collection &p_CamposOrdenacion, Collection &p_Datos,
                                          const QString &p_strSQL, bool p_booIndexar)
{
    return platform::failure::guarded(QStringLiteral("booRecuperarDatos"), false, [&] {
        p_Datos.clear();
        QString sentencia = p_strSQL;
        if (sentencia.isEmpty()) {
            sentencia = strConstruirSELECT(p_Campos, p_Tablas, p_strWhere, p_CamposOrdenacion);
            // The box was shown while building, so this leaves quietly; a built statement has at
            // least its SELECT words and cannot be empty.
            if (sentencia.isEmpty())
                return false;
        }
        std::unique_ptr<Recordset> rst;
        if (!booConsulta(p_Dtb, sentencia, rst))
            return false;
        return booLeerFilas(*rst, p_Campos, p_Datos, p_booIndexar);
    });
}

bool clsSGBD::booRecuperarDatos_Extendida(Database *p_Dtb,
                                          const platform::db::BoundStatement &p_Sentencia,
                                          Collection &p_Datos, bool p_booIndexar)
{
    return platform::failure::guarded(QStringLiteral("booRecuperarDatos"), false, [&] {
        p_Datos.clear();
        std::unique_ptr<Recordset> rst;
        if (!booConsulta(p_Dtb, p_Sentencia, rst))
            return false;
        // Left empty so that booLeerFilas fills it with the recordset's own names and thus reads
        // all the columns.
        Collection campos;
        return booLeerFilas(*rst, campos, p_Datos, p_booIndexar);
    });
}

bool clsSGBD::booRecuperarFilas(Database *p_Dtb, const QString &p_strSQL,
                                QList<QStringList> &p_Filas)
{
    return platform::failure::guarded(QStringLiteral("booRecuperarDatos"), false, [&] {
        p_Filas.clear();
        QString sentencia = p_strSQL;
        if (sentencia.isEmpty()) {
            Collection campos, tablas, orden;
            // With nothing to build from, this yields "SELECT DISTINCT  FROM". The engine refuses
            // it and booConsulta shows why, so an empty statement is reported rather than answered
            // with no rows.
            sentencia = strConstruirSELECT(campos, tablas, QString(), orden);
            if (sentencia.isEmpty())
                return false;
        }
        std::unique_ptr<Recordset> rst;
        if (!booConsulta(p_Dtb, sentencia, rst))
            return false;
        return booLeerFilas(*rst, p_Filas);
    });
}

bool clsSGBD::booRecuperarFilas(Database *p_Dtb, const platform::db::BoundStatement &p_Sentencia,
                                QList<QStringList> &p_Filas)
{
    return platform::failure::guarded(QStringLiteral("booRecuperarDatos"), false, [&] {
        p_Filas.clear();
        std::unique_ptr<Recordset> rst;
        if (!booConsulta(p_Dtb, p_Sentencia, rst))
            return false;
        return booLeerFilas(*rst, p_Filas);
    });
}

// Gives one text per column, in column order. Rows stored before a failure remain in p_Filas.
bool clsSGBD::booLeerFilas(Recordset &p_Rst, QList<QStringList> &p_Filas)
{
    // As the collections of texts: each field as the first of its name is found, a row
    // with a field that cannot be read is shown and ends the reading.
    bool fallo = false;
    std::vector<int> posiciones;
    bool buscados = false;
    while (!p_Rst.eof()) {
        if (!buscados) {
            buscados = true;
            // Done at the first row and reused for the rest. With columns A, B, A the positions
            // are 0, 1, 0: the third text repeats the first column, as a lookup by name would
            // give.
            for (int i = 0; i < p_Rst.fieldCount(); ++i)
                posiciones.push_back(p_Rst.firstOfName(i));
        }
        if (!fallo) {
            QStringList fila;
            fila.reserve(qsizetype(posiciones.size()));
            for (size_t i = 0; i < posiciones.size(); ++i) {
                try {
                    fila.append(runtime::trim(p_Rst.text(posiciones[i])));
                } catch (const std::exception &e) {
                    // The loop goes on over the other columns, so several unreadable fields of one
                    // row show a box apiece. The row is then discarded, and later rows are stepped
                    // over without reading, which avoids the same boxes again.
                    fallo = true;
                    platform::failure::show(QStringLiteral("booObtenerValores '") +
                                                p_Rst.fieldName(int(i)) + QLatin1Char('\''),
                                            e);
                }
            }
            if (!fallo)
                p_Filas.append(std::move(fila));
        }
        p_Rst.moveNext();
    }
    p_Rst.close();
    return !fallo;
}

// Rows with the chosen fields, in the order of p_Campos. The first row with an unreadable field is
// left out, and so are those after it, while earlier ones stay in p_Datos.
bool clsSGBD::booLeerFilas(Recordset &p_Rst, Collection &p_Campos, Collection &p_Datos,
                           bool p_booIndexar)
{
    bool fallo = false;
    // Each wanted field's position, looked up once: the first field of that name without
    // regard to case, as the recordset finds it. A name that is not there (or not a text)
    // is asked of the recordset at every row, which shows its box there.
    std::vector<std::pair<QString, int>> campos;
    bool buscados = false;
    while (!p_Rst.eof()) {
        // An empty list means all columns. The names go into the caller's own collection, and this
        // happens once there is a row: a result without rows leaves it empty.
        if (p_Campos.count() == 0) {
            for (const QString &nombre : p_Rst.fieldNames())
                p_Campos.add(nombre);
        }
        if (!buscados) {
            buscados = true;
            int i = 0;
            for (const runtime::Variant &v : p_Campos) {
                // A negative position means that the field has to be asked by name: -1 is the
                // starting value, -2 marks a name that could not be converted or a lookup that
                // threw.
                std::pair<QString, int> campo{QString(), -1};
                try {
                    campo.first = v.toString();
                    campo.second = p_Rst.fieldIndex(campo.first, i);
                } catch (const std::exception &) {
                    campo.second = -2;
                }
                campos.push_back(campo);
                ++i;
            }
        }
        if (!fallo) {
            auto fila = runtime::newCollection();
            bool correcto = true;
            for (int i = 0; i < int(campos.size()); ++i) {
                if (campos[size_t(i)].second < 0) {
                    // Read by name: the failure and its box as any row would show them.
                    Collection uno;
                    Collection nombre;
                    // Collections count from 1 and the vector from 0, so campos[0] belongs to
                    // item(1).
                    nombre.add(p_Campos.item(i + 1));
                    if (!booObtenerValores_Extendida(p_Rst, nombre, uno, p_booIndexar))
                        correcto = false;
                    // An unreadable field still yields one empty text, whereas a name that is no
                    // text yields none, and then there is nothing to copy.
                    if (uno.count() == 1)
                        fila->add(uno.item(1), p_booIndexar ? uno.keyAt(1) : QString());
                    continue;
                }
                const auto &[nombre, posicion] = campos[size_t(i)];
                // Adding lies inside the try as well, so a key that the collection refuses counts
                // as a failure of this field.
                try {
                    const QString texto = runtime::trim(p_Rst.text(posicion));
                    if (p_booIndexar)
                        fila->add(texto, nombre);
                    else
                        fila->add(texto);
                } catch (const std::exception &e) {
                    correcto = false;
                    platform::failure::show(
                        QStringLiteral("booObtenerValores '") + nombre + QLatin1Char('\''), e);
                }
            }
            if (correcto)
                p_Datos.add(fila);
            else
                fallo = true;
        }
        p_Rst.moveNext();
    }
    p_Rst.close();
    return !fallo;
}

bool clsSGBD::booObtenerValores(Recordset &p_Rst, Collection &p_Campos, Collection &p_Valores)
{
    return booObtenerValores_Extendida(p_Rst, p_Campos, p_Valores, false);
}

// Reads the current row without moving it. A field that cannot be read leaves an empty text in its
// place, so the later values keep their positions: A, X, B with X missing gives the texts of A, ""
// and B, and the answer false.
bool clsSGBD::booObtenerValores_Extendida(Recordset &p_Rst, Collection &p_Campos,
                                          Collection &p_Valores, bool p_booIndexar)
{
    bool correcto = true;
    p_Valores.clear();
    for (const runtime::Variant &v : p_Campos) {
        QString nombre;
        try {
            nombre = v.toString();
            QString texto;
            // The inner try covers just the reading, so that the add below still runs after a
            // failure. The outer one takes a name that is no text or a refused key, where nothing
            // is added.
            try {
                texto = runtime::trim(p_Rst.field(nombre).text());
            } catch (const std::exception &e) {
                correcto = false;
                platform::failure::show(
                    QStringLiteral("booObtenerValores '") + nombre + QLatin1Char('\''), e);
            }
            if (p_booIndexar)
                p_Valores.add(texto, nombre);
            else
                p_Valores.add(texto);
        } catch (const std::exception &e) {
            correcto = false;
            platform::failure::show(
                QStringLiteral("booObtenerValores '") + nombre + QLatin1Char('\''), e);
        }
    }
    return correcto;
}

bool clsSGBD::booValidarDiseñoBaseDatos(Database *p_Dtb, Collection &p_Diseño)
{
    return platform::failure::guarded(kTituloValidacion, false, [&] {
        while (p_Diseño.count() > 0) {
            // Copied before the removal, because the item is still needed for the check. After a
            // false answer p_Diseño holds just the items behind the failed one.
            const runtime::Variant elemento = p_Diseño.item(1);
            p_Diseño.remove(1);
            if (!booComprobarTabla(p_Dtb, *elemento.toCollection()))
                return false;
        }
        return true;
    });
}

// Stops at the first missing name, so one call reports one finding. An empty "CAMPOS" list checks
// just that the table or query exists.
bool clsSGBD::booComprobarTabla(Database *p_Dtb, Collection &p_Tabla)
{
    return platform::failure::guarded(kTituloValidacion, false, [&] {
        requireDatabase(p_Dtb);
        const QString nombre = p_Tabla.item(QStringLiteral("TABLA")).toString();
        const QString objeto = sinCorchetes(nombre);
        std::vector<platform::db::FieldDef> campos;
        QString clase;
        // Tables are looked up first, so a table hides a stored query of the same name. clase
        // keeps which was found for the wording of the field message.
        if (p_Dtb->hasTable(objeto)) {
            campos = p_Dtb->tableDef(objeto).fields();
            clase = QStringLiteral("Tabla");
        } else if (p_Dtb->hasQuery(objeto)) {
            campos = p_Dtb->queryDef(objeto).fields();
            clase = QStringLiteral("consulta");
        } else {
            platform::showInformation(kTituloDiseño, QStringLiteral("No existe la tabla ni la "
                                                                    "consulta '") +
                                                         nombre +
                                                         QStringLiteral("' en la base de datos."));
            return false;
        }
        // Wraps the fields in a table definition even when they come from a query, so that one
        // hasField search serves both.
        const platform::db::TableDef definicion(objeto, campos);
        runtime::CollectionPtr lista = p_Tabla.item(QStringLiteral("CAMPOS")).toCollection();
        while (lista->count() > 0) {
            const QString campo = lista->item(1).toString();
            lista->remove(1);
            // The search uses the name without brackets, the message shows it as the design list
            // writes it.
            if (!definicion.hasField(sinCorchetes(campo))) {
                platform::showInformation(
                    kTituloDiseño, QStringLiteral("No existe el campo '") + campo +
                                       QStringLiteral("' en la ") + clase + QStringLiteral(" '") +
                                       nombre + QStringLiteral("' de la base de datos."));
                return false;
            }
        }
        return true;
    });
}

bool clsSGBD::booObtenerDatosQuery(Database *p_Dtb, const QString &p_strNombreQuery,
                                   Collection &p_colParametros, Collection &p_colResultado)
{
    return platform::failure::guarded(QStringLiteral("booObtenerDatosQuery"), false, [&] {
        requireDatabase(p_Dtb);
        platform::db::QueryDef consulta = p_Dtb->queryDef(p_strNombreQuery);
        // Cleared once the query has been found: if the lookup throws, the caller's earlier
        // contents stay. A failure further on can leave part of the rows.
        p_colResultado.clear();
        // The values must be set before the recordset is opened, as the query runs with them.
        for (const runtime::Variant &v : p_colParametros) {
            const runtime::CollectionPtr parametro = v.toCollection();
            consulta.setParameter(parametro->item(QStringLiteral("PARAMETRO")).toString(),
                                  parametro->item(QStringLiteral("VALOR")));
        }
        std::unique_ptr<Recordset> rst = consulta.openRecordset();
        if (rst->recordCount() > 0) {
            while (!rst->eof() && !rst->bof()) {
                auto fila = runtime::newCollection();
                // Takes all the fields by position and keys them by their own names. The texts go
                // in untrimmed, unlike those of the booLeerFilas overloads, so comparisons by the
                // caller must allow for trailing blanks.
                for (int i = 0; i < rst->fieldCount(); ++i)
                    fila->add(rst->field(i).text(), rst->field(i).name());
                p_colResultado.add(fila);
                rst->moveNext();
            }
        }
        rst->close();
        consulta.close();
        return true;
    });
}

} // namespace database
