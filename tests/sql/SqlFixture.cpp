/*
 * Supplies the SQL tests with definition data and a real database to run statements on.
 * MemoryStorage answers requests for definition tables from rows held in memory, and the socio
 * functions give one matching example: property rows, mapping rows and a set of values. SqliteFile
 * wraps one SQLite connection and reports failures through return values and lastError.
 */
#include "SqlFixture.h"

#include "runtime/Currency.h"
#include "runtime/Strings.h"

#include <QSet>
#include <algorithm>
#include <sqlite3.h>

namespace sqltest {

// Replaces a table already stored under the same name in any case. Column names are kept as given,
// while requested fields are put in upper case before the search, so the names have to be passed
// in upper case.
void MemoryStorage::setTable(const QString &name, const QStringList &columns,
                             const QList<QStringList> &rows)
{
    m_tables.insert(name.toUpper(), Table{columns, rows});
}

// Call setTable first: for an unknown name this creates a table without columns, whose fields
// would all read as empty.
void MemoryStorage::addRows(const QString &name, const QList<QStringList> &rows)
{
    m_tables[name.toUpper()].rows.append(rows);
}

bool MemoryStorage::booRecuperarDatos(runtime::Collection &p_Campos, runtime::Collection &p_Tablas,
                                      runtime::Collection &,
                                      runtime::Collection &p_CamposOrdenacion,
                                      runtime::Collection &p_Datos)
{
    // Counted before the failure check, so refused requests are included.
    ++requests;
    if (fail)
        return false;
    QList<QStringList> result;
    if (rawAnswer) {
        // A raw answer skips the table lookup, trimming, sorting and removal of duplicates.
        result = *rawAnswer;
    } else {
        const QString tableName = p_Tablas.item(1).toString().toUpper();
        if (!m_tables.contains(tableName))
            return false;
        const Table &table = m_tables[tableName];
        QList<int> wanted;
        for (const auto &f : p_Campos)
            wanted << int(table.columns.indexOf(f.toString().toUpper()));
        QList<int> order;
        for (const auto &f : p_CamposOrdenacion)
            order << int(table.columns.indexOf(f.toString().toUpper()));
        QList<QStringList> sorted = table.rows;
        // Sorting comes before the columns are picked, so a field that was not requested can still
        // set the order. The comparison is by text, which puts "10" before "9", and equal rows
        // keep the order in which they were added.
        std::stable_sort(
            sorted.begin(), sorted.end(), [&](const QStringList &a, const QStringList &b) {
                for (int i : order) {
                    const int c = QString::compare(a.value(i).trimmed(), b.value(i).trimmed());
                    if (c != 0)
                        return c < 0;
                }
                return false;
            });
        QSet<QString> seen;
        for (const QStringList &row : sorted) {
            QStringList out;
            for (int i : wanted)
                out << runtime::trim(row.value(i));
            // The separator keeps different rows apart: "ab","c" and "a","bc" would otherwise
            // share a key. Values are trimmed first, so rows that differ only in outer blanks
            // count as one.
            const QString key = out.join(QChar(0x1f));
            if (seen.contains(key))
                continue;
            seen.insert(key);
            result << out;
        }
    }
    // Rows are appended without emptying p_Datos, and their values carry no key, so they are read
    // by position.
    for (const QStringList &row : result) {
        auto r = runtime::newCollection();
        for (const QString &v : row)
            r->add(v);
        p_Datos.add(r);
    }
    return true;
}

QStringList interfacesColumns()
{
    return {"CONEXION", "TABLA", "CAMPO", "CLAVE", "OBJETO", "PROPIEDAD", "TIPO_BAS"};
}

QStringList objetosColumns()
{
    return {"OBJETO",      "ORDEN",      "CAMPO",
            "DES_CAS",     "DES_EUS",    "TIPO",
            "OBLIGATORIO", "VAL_DEF",    "NUM",
            "TAG",         "CONTADOR",   "PARTIDA",
            "SUBPARTIDA",  "TIPO_DATO",  "DECIMALES",
            "TIPO_EXT",    "LON_EXT",    "TIPO_SAL",
            "LON_SAL",     "ADMITE_NEG", "CONTADOR_ALTERNATIVO",
            "MODALIDAD"};
}

// The values follow objetosColumns one for one, so both lists must change together. The property
// name also serves as both captions, and length goes into NUM.
QStringList objetoRow(const QString &object, int order, const QString &property,
                      const QString &type, int length, const QString &defaultValue)
{
    return {object,
            QString::number(order),
            property,
            property,
            property,
            type,
            "N",
            defaultValue,
            QString::number(length),
            "",
            "0",
            "0",
            "",
            "TEXTO",
            "0",
            "",
            "0",
            "",
            "0",
            "N",
            "0",
            ""};
}

QList<QStringList> socioObjectRows()
{
    return {objetoRow("SOCIO", 1, "CODIGO", "LNG", 5), objetoRow("SOCIO", 2, "NOMBRE", "STR", 40),
            objetoRow("SOCIO", 3, "CUOTA", "CUR", 2),
            objetoRow("SOCIO", 4, "FECHA_ALTA", "STR", 10),
            objetoRow("SOCIO", 5, "VIGENTE", "BOO", 1)};
}

// Rows are in CAMPO order. Only CODIGO is marked "S" in CLAVE, and column ALTA maps to a property
// of another name, FECHA_ALTA.
QList<QStringList> socioMappingRows(const QString &mapping)
{
    return {{mapping, "SOCIOS", "ALTA", "", "SOCIO", "FECHA_ALTA", "FEC"},
            {mapping, "SOCIOS", "CODIGO", "S", "SOCIO", "CODIGO", "NUM"},
            {mapping, "SOCIOS", "CUOTA", "N", "SOCIO", "CUOTA", "NUM"},
            {mapping, "SOCIOS", "NOMBRE", "", "SOCIO", "NOMBRE", "TXT"},
            {mapping, "SOCIOS", "VIGENTE", "", "SOCIO", "VIGENTE", "TXT"}};
}

// The date stays a text, while cuota is parsed into a Currency.
runtime::CollectionPtr socioSet(const QString &fechaAlta, int codigo, const QString &cuota,
                                const QString &nombre, bool vigente)
{
    auto socio = runtime::newCollection();
    runtime::Currency c;
    runtime::Currency::parse(cuota, c);
    socio->add(runtime::Variant::longValue(codigo), "CODIGO");
    socio->add(nombre, "NOMBRE");
    socio->add(c, "CUOTA");
    socio->add(fechaAlta, "FECHA_ALTA");
    socio->add(vigente, "VIGENTE");
    auto set = runtime::newCollection();
    set->add(socio, "SOCIO");
    return set;
}

// A constructor cannot return a failure, so check lastError after creating the object.
SqliteFile::SqliteFile(const QString &path)
{
    if (sqlite3_open(path.toUtf8().constData(), &m_db) != SQLITE_OK)
        lastError = QString::fromUtf8(sqlite3_errmsg(m_db));
}

SqliteFile::~SqliteFile()
{
    sqlite3_close(m_db);
}

bool SqliteFile::exec(const QString &statement)
{
    char *message = nullptr;
    if (sqlite3_exec(m_db, statement.toUtf8().constData(), nullptr, nullptr, &message) !=
        SQLITE_OK) {
        // SQLite allocates the message, so it is copied before being freed. On success lastError
        // keeps its earlier text; go by the returned value.
        lastError = QString::fromUtf8(message ? message : "");
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool SqliteFile::query(const QString &statement, QList<QStringList> &rows)
{
    rows.clear();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, statement.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        lastError = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            // The pointer is valid only until the next step, hence the copy. NULL gets its own
            // mark so that it differs from an empty text.
            const auto *text = sqlite3_column_text(stmt, i);
            row << (text ? QString::fromUtf8(reinterpret_cast<const char *>(text))
                         : QStringLiteral("<NULL>"));
        }
        rows << row;
    }
    // The loop also ends on an error, in which case rows holds what was read until then. The
    // message is taken before the statement is finalized, and finalizing happens either way so
    // that the connection can close.
    const bool ok = rc == SQLITE_DONE;
    if (!ok)
        lastError = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_finalize(stmt);
    return ok;
}

// A SELECT does not reset this count; it belongs to the latest INSERT, UPDATE or DELETE.
int SqliteFile::changes() const
{
    return sqlite3_changes(m_db);
}

} // namespace sqltest
