#pragma once

#include "Colecciones.h"
#include "common/InterfazAlmacenamiento.h"
#include "runtime/Collection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct sqlite3;

namespace sqltest {

// Definition tables held in memory and served as the database storage serves them:
// the requested columns of every row as trimmed texts, distinct rows, sorted by the
// order fields as the database sorts text (binary).
class MemoryStorage : public common::InterfazAlmacenamiento
{
public:
    void setTable(const QString &name, const QStringList &columns, const QList<QStringList> &rows);
    void addRows(const QString &name, const QList<QStringList> &rows);
    // The next requests answer false.
    bool fail = false;
    // When set, every request answers exactly these rows.
    std::optional<QList<QStringList>> rawAnswer;
    int requests = 0;

    bool booRecuperarDatos(runtime::Collection &p_Campos, runtime::Collection &p_Tablas,
                           runtime::Collection &p_Opciones, runtime::Collection &p_CamposOrdenacion,
                           runtime::Collection &p_Datos) override;

private:
    struct Table
    {
        QStringList columns;
        QList<QStringList> rows;
    };
    QHash<QString, Table> m_tables;
};

// The seven columns of INTERFACES_BAS.
QStringList interfacesColumns();
// The 22 columns of OBJETOS.
QStringList objetosColumns();
// One OBJETOS row with the given memory type and length; the rest filled as shipped
// rows are (counters 0).
QStringList objetoRow(const QString &object, int order, const QString &property,
                      const QString &type, int length, const QString &defaultValue = QString());

// The worked example: object SOCIO (FECHA_ALTA STR 10, CODIGO LNG 5, CUOTA CUR 2,
// NOMBRE STR 40, VIGENTE BOO) and the mapping "SOCIOS_ALTA" over table SOCIOS.
QList<QStringList> socioObjectRows();
QList<QStringList> socioMappingRows(const QString &mapping = QStringLiteral("SOCIOS_ALTA"));

// A set {"SOCIO": instance} with the example's values.
runtime::CollectionPtr socioSet(const QString &fechaAlta = QStringLiteral("05-03-2004"),
                                int codigo = 7, const QString &cuota = QStringLiteral("12.5"),
                                const QString &nombre = QStringLiteral("D'Alba"),
                                bool vigente = true);

// A small SQLite database file for running generated statements.
class SqliteFile
{
public:
    explicit SqliteFile(const QString &path);
    ~SqliteFile();
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    // Runs one statement; false with the engine's message in lastError.
    bool exec(const QString &statement);
    // Rows of a query, every value as text (NULL as "<NULL>").
    bool query(const QString &statement, QList<QStringList> &rows);
    // Rows changed by the last statement.
    int changes() const;
    QString lastError;

private:
    sqlite3 *m_db = nullptr;
};

using testsupport::textos;

} // namespace sqltest
