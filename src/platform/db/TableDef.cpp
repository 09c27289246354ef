/*
 * Looks fields up by walking them in stored order, so the first of equal names wins.
 */
#include "platform/db/TableDef.h"

#include "platform/db/EngineErrors.h"

namespace platform::db {

QStringList TableDef::fieldNames() const
{
    QStringList out;
    for (const FieldDef &f : m_fields)
        out << f.name;
    return out;
}

bool TableDef::hasField(const QString &name) const
{
    for (const FieldDef &f : m_fields) {
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The reference points into m_fields, so it must not outlive this TableDef.
const FieldDef &TableDef::field(const QString &name) const
{
    for (const FieldDef &f : m_fields) {
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    }
    raiseEngine(engine::ItemNotFound);
}

} // namespace platform::db
