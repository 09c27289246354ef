#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace platform::db {

struct FieldDef
{
    QString name;
    QString declaredType;
};

// The definition of a table: its name as stored and its fields in order.
class TableDef
{
public:
    TableDef(const QString &name, std::vector<FieldDef> fields)
        : m_name(name), m_fields(std::move(fields))
    {}

    const QString &name() const { return m_name; }
    const std::vector<FieldDef> &fields() const { return m_fields; }
    QStringList fieldNames() const;
    // Name compared without regard to case.
    bool hasField(const QString &name) const;
    // Raises 3265 when there is no such field.
    const FieldDef &field(const QString &name) const;

private:
    QString m_name;
    std::vector<FieldDef> m_fields;
};

} // namespace platform::db
