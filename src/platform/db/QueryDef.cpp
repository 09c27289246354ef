/*
 * Finds the parameters of a stored query by scanning its SQL text, holds a value for each, and
 * opens the view with them. The constructor fixes the set of names, so setParameter can only fill
 * in names found there, and it must be called before openRecordset for its value to count.
 */
#include "platform/db/QueryDef.h"

#include "platform/db/Database.h"
#include "platform/db/EngineErrors.h"

#include <QRegularExpression>

namespace platform::db {

QueryDef::QueryDef(Database &database, const QString &name, const QString &sql,
                   std::vector<FieldDef> fields)
    : m_database(&database), m_name(name), m_sql(sql), m_def(name, std::move(fields))
{
    // Compiled once for all queries. The group accepts doubled quotes, so a name does not end at
    // an escaped one.
    static const QRegularExpression use(
        QStringLiteral("PARAMETRO\\s*\\(\\s*'((?:[^']|'')*)'\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    auto it = use.globalMatch(sql);
    while (it.hasNext()) {
        QString parameter = it.next().captured(1);
        // Undoes the SQL escape: 'D''A' is kept as D'A, the form callers pass.
        parameter.replace(QStringLiteral("''"), QStringLiteral("'"));
        // A name used twice, even in different case, gets one entry, so one value serves every
        // use.
        if (parameterIndex(parameter) < 0)
            m_parameters.emplace_back(parameter, runtime::Variant());
    }
}

int QueryDef::parameterIndex(const QString &name) const
{
    for (size_t i = 0; i < m_parameters.size(); ++i) {
        if (m_parameters[i].first.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QStringList QueryDef::parameterNames() const
{
    QStringList out;
    for (const auto &p : m_parameters)
        out << p.first;
    return out;
}

void QueryDef::setParameter(const QString &name, const runtime::Variant &value)
{
    const int i = parameterIndex(name);
    if (i < 0)
        raiseEngine(engine::ItemNotFound);
    m_parameters[size_t(i)].second = value;
}

const runtime::Variant &QueryDef::parameter(const QString &name) const
{
    const int i = parameterIndex(name);
    if (i < 0)
        raiseEngine(engine::ItemNotFound);
    return m_parameters[size_t(i)].second;
}

std::unique_ptr<Recordset> QueryDef::openRecordset()
{
    // Quotes inside the name are doubled so that it stays one identifier: a"b becomes "a""b".
    return m_database->query(QStringLiteral("SELECT * FROM ") + QLatin1Char('"') +
                                 QString(m_name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                                 QLatin1Char('"'),
                             {}, &m_parameters);
}

} // namespace platform::db
