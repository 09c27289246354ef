#pragma once

#include "platform/db/Field.h"
#include "runtime/Variant.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace platform::db {

// The positions of a statement's fields by name: the first field of each name, names
// compared without regard to case.
class FieldIndex
{
public:
    explicit FieldIndex(const std::vector<Field> &fields);
    // -1 when no field has the name.
    int find(const QString &name) const;
    // Whether no field before the one at the position has its name.
    bool isFirst(int position) const { return m_first[size_t(position)]; }
    // The position of the first field of the name of the one at the position.
    int firstOf(int position) const { return m_firstOf[size_t(position)]; }

private:
    QHash<QString, int> m_positions; // case-folded name -> position
    std::vector<bool> m_first;
    std::vector<int> m_firstOf;
};

// A forward-only, read-only snapshot: the rows are read when it is opened, so it holds no
// lock on the database and stays valid after the database closes.
class Recordset
{
public:
    // The index, when given, is that of the fields (kept with a prepared statement).
    Recordset(std::vector<Field> fields, std::vector<std::vector<runtime::Variant>> rows,
              std::shared_ptr<const FieldIndex> index = {});
    // The same over a column list that several recordsets share.
    Recordset(std::shared_ptr<const std::vector<Field>> columns,
              std::vector<std::vector<runtime::Variant>> rows,
              std::shared_ptr<const FieldIndex> index = {});

    bool eof() const;
    // True only for a snapshot without rows (a forward-only recordset never moves back).
    bool bof() const;
    // Raises 3021 at the end.
    void moveNext();
    // Records reached so far: 0 when empty, 1 on the first record, and so on.
    int recordCount() const;

    int fieldCount() const { return int(m_columns->size()); }
    // Position from 0; raises 3265 out of range.
    const Field &field(int index) const;
    // What field(index).value() and field(index).text() give, without the field.
    const runtime::Variant &value(int index) const;
    QString text(int index) const;
    // What fieldIndex(field(index).name()) gives, and that name, without the fields.
    int firstOfName(int index) const;
    QString fieldName(int index) const;
    // Name compared without regard to case; the first of equal names; raises 3265.
    const Field &field(const QString &name) const;
    bool hasField(const QString &name) const;
    // The position field(name) reads, -1 when none; a position that may be it is tried
    // first.
    int fieldIndex(const QString &name, int hint = -1) const;
    QStringList fieldNames() const;

    // After closing, every member but isOpen raises 3420.
    void close();
    bool isOpen() const { return m_open; }

private:
    void checkOpen() const;
    void load() const;
    // The fields, made from the columns when first asked for and then kept at the current
    // record.
    const std::vector<Field> &fields() const;

    const FieldIndex &index() const;

    std::shared_ptr<const std::vector<Field>> m_columns;
    mutable std::vector<Field> m_fields;
    mutable bool m_fieldsMade = false;
    mutable std::shared_ptr<const FieldIndex> m_index;
    std::vector<std::vector<runtime::Variant>> m_rows;
    size_t m_position = 0;
    bool m_open = true;
};

} // namespace platform::db
