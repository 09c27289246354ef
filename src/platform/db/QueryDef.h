#pragma once

#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"
#include "runtime/Variant.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace platform::db {

class Database;

// A stored query: a view of the database. A view takes parameters through the function
// PARAMETRO('name') in its text (CREATE VIEW Q AS SELECT * FROM T WHERE NIF =
// PARAMETRO('NIF')); each is given a value before the query is opened. Keeps a reference to
// its database, which must stay open while the query is used.
class QueryDef
{
public:
    QueryDef(Database &database, const QString &name, const QString &sql,
             std::vector<FieldDef> fields);

    const QString &name() const { return m_name; }
    const QString &sql() const { return m_sql; }
    const std::vector<FieldDef> &fields() const { return m_def.fields(); }
    bool hasField(const QString &name) const { return m_def.hasField(name); }
    // Raises 3265 when there is no such field.
    const FieldDef &field(const QString &name) const { return m_def.field(name); }

    // Parameter names in order of first use; compared without regard to case.
    QStringList parameterNames() const;
    // Raises 3265 when the query has no parameter of that name.
    void setParameter(const QString &name, const runtime::Variant &value);
    const runtime::Variant &parameter(const QString &name) const;

    // Opens the query as a snapshot; a parameter without a value raises 3061.
    std::unique_ptr<Recordset> openRecordset();
    void close() {}

private:
    int parameterIndex(const QString &name) const; // -1 when absent

    Database *m_database;
    QString m_name;
    QString m_sql;
    TableDef m_def;
    std::vector<std::pair<QString, runtime::Variant>> m_parameters;
};

} // namespace platform::db
