#pragma once

#include "runtime/Variant.h"

#include <QString>

namespace platform::db {

// A field of a recordset at its current record.
class Field
{
public:
    Field(const QString &name, const QString &declaredType)
        : m_name(name), m_declaredType(declaredType)
    {}

    // The column's name as the statement gives it.
    const QString &name() const { return m_name; }
    // The declared type of the column, empty for an expression.
    const QString &declaredType() const { return m_declaredType; }
    // The value at the current record: Null for an empty cell, Long for whole numbers
    // (Double beyond 32 bits), Double, Currency for CURRENCY/MONEY columns, Date for ISO
    // texts in DATE/TIME columns, String otherwise. Raises 3021 when there is no current
    // record.
    const runtime::Variant &value() const;
    bool isNull() const { return value().isNull(); }
    // The value as the engine's default conversion writes it (numbers with the regional
    // decimal comma, dates dd/mm/yyyy), the empty text for Null. Not trimmed.
    QString text() const;
    // The text of a value as text() writes it.
    static QString textOf(const runtime::Variant &value);

private:
    friend class Recordset;
    QString m_name;
    QString m_declaredType;
    runtime::Variant m_value;
    bool m_current = false;
};

} // namespace platform::db
