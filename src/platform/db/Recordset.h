#pragma once

#include "platform/db/Field.h"
#include "runtime/Variant.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace platform::db {

// A forward-only, read-only snapshot: the rows are read when it is opened, so it holds no
// lock on the database and stays valid after the database closes.
class Recordset
{
public:
    Recordset(std::vector<Field> fields, std::vector<std::vector<runtime::Variant>> rows);

    bool eof() const;
    // True only for a snapshot without rows (a forward-only recordset never moves back).
    bool bof() const;
    // Raises 3021 at the end.
    void moveNext();
    // Records reached so far: 0 when empty, 1 on the first record, and so on.
    int recordCount() const;

    int fieldCount() const { return int(m_fields.size()); }
    // Position from 0; raises 3265 out of range.
    const Field &field(int index) const;
    // Name compared without regard to case; the first of equal names; raises 3265.
    const Field &field(const QString &name) const;
    bool hasField(const QString &name) const;
    QStringList fieldNames() const;

    // After closing, every member but isOpen raises 3420.
    void close();
    bool isOpen() const { return m_open; }

private:
    void checkOpen() const;
    void load();

    std::vector<Field> m_fields;
    std::vector<std::vector<runtime::Variant>> m_rows;
    size_t m_position = 0;
    bool m_open = true;
};

} // namespace platform::db
