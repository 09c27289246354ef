/*
 * Walks forward over rows held in memory, with m_position as the cursor and m_rows.size() as the
 * end. value and text read the row directly, while fields and field hand out Field objects that
 * are made on first request and refreshed by load at each move. Name lookups go through a
 * FieldIndex, either given at construction or built when first needed.
 */
#include "platform/db/Recordset.h"

#include "platform/db/EngineErrors.h"

namespace platform::db {

FieldIndex::FieldIndex(const std::vector<Field> &fields)
    : m_first(fields.size(), false), m_firstOf(fields.size(), 0)
{
    // Goes backwards because insert replaces an earlier entry of the same key, leaving the lowest
    // position.
    for (int i = int(fields.size()) - 1; i >= 0; --i)
        m_positions.insert(fields[size_t(i)].name().toCaseFolded(), i); // the first one stays
    // With columns A, B, a this gives m_firstOf 0, 1, 0 and marks the first two as first.
    for (int i = 0; i < int(fields.size()); ++i) {
        m_firstOf[size_t(i)] = m_positions.value(fields[size_t(i)].name().toCaseFolded());
        m_first[size_t(i)] = m_firstOf[size_t(i)] == i;
    }
}

int FieldIndex::find(const QString &name) const
{
    return m_positions.value(name.toCaseFolded(), -1);
}

Recordset::Recordset(std::vector<Field> fields, std::vector<std::vector<runtime::Variant>> rows,
                     std::shared_ptr<const FieldIndex> index)
    : Recordset(std::make_shared<const std::vector<Field>>(std::move(fields)), std::move(rows),
                std::move(index))
{}

Recordset::Recordset(std::shared_ptr<const std::vector<Field>> columns,
                     std::vector<std::vector<runtime::Variant>> rows,
                     std::shared_ptr<const FieldIndex> index)
    : m_columns(std::move(columns)), m_index(std::move(index)), m_rows(std::move(rows))
{}

const FieldIndex &Recordset::index() const
{
    if (!m_index)
        m_index = std::make_shared<const FieldIndex>(*m_columns);
    return *m_index;
}

int Recordset::fieldIndex(const QString &name, int hint) const
{
    checkOpen();
    const std::vector<Field> &columns = *m_columns;
    // The hint saves a hash lookup but must not change the answer. With columns A, B, a, hint 2
    // for "A" is refused by isFirst, and find gives 0.
    if (hint >= 0 && hint < int(columns.size()) && index().isFirst(hint) &&
        columns[size_t(hint)].name().compare(name, Qt::CaseInsensitive) == 0)
        return hint;
    return index().find(name);
}

void Recordset::checkOpen() const
{
    if (!m_open)
        raiseEngine(engine::ObjectNotValid);
}

const std::vector<Field> &Recordset::fields() const
{
    if (!m_fieldsMade) {
        // Set before load, which returns at once while it is false.
        m_fieldsMade = true;
        m_fields = *m_columns;
        load();
    }
    return m_fields;
}

void Recordset::load() const
{
    // Until someone asks for Field objects, moving copies no values.
    if (!m_fieldsMade)
        return;
    const bool current = m_position < m_rows.size();
    for (size_t i = 0; i < m_fields.size(); ++i) {
        m_fields[i].m_current = current;
        m_fields[i].m_value = current ? m_rows[m_position][i] : runtime::Variant();
    }
}

bool Recordset::eof() const
{
    checkOpen();
    return m_position >= m_rows.size();
}

bool Recordset::bof() const
{
    checkOpen();
    // Looks at the rows, not the position, so moving on does not change it.
    return m_rows.empty();
}

void Recordset::moveNext()
{
    checkOpen();
    if (m_position >= m_rows.size())
        raiseEngine(engine::NoCurrentRecord);
    ++m_position;
    load();
}

int Recordset::recordCount() const
{
    checkOpen();
    // Counts the rows reached so far, not the total: of three rows it gives 1 at the first and 3
    // at the last or past it, and 0 when there are none.
    return int(std::min(m_position + 1, m_rows.size()));
}

const Field &Recordset::field(int index) const
{
    checkOpen();
    if (index < 0 || index >= fieldCount())
        raiseEngine(engine::ItemNotFound);
    // The reference follows the cursor: after moveNext the same Field shows the next row.
    return fields()[size_t(index)];
}

const Field &Recordset::field(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        raiseEngine(engine::ItemNotFound);
    return fields()[size_t(i)];
}

const runtime::Variant &Recordset::value(int index) const
{
    checkOpen();
    if (index < 0 || index >= fieldCount())
        raiseEngine(engine::ItemNotFound);
    if (m_position >= m_rows.size())
        raiseEngine(engine::NoCurrentRecord);
    return m_rows[m_position][size_t(index)];
}

QString Recordset::text(int index) const
{
    return Field::textOf(value(index));
}

int Recordset::firstOfName(int index) const
{
    checkOpen();
    if (index < 0 || index >= fieldCount())
        raiseEngine(engine::ItemNotFound);
    // Needs this-> because the parameter hides the method of the same name.
    return this->index().firstOf(index);
}

QString Recordset::fieldName(int index) const
{
    checkOpen();
    if (index < 0 || index >= fieldCount())
        raiseEngine(engine::ItemNotFound);
    return (*m_columns)[size_t(index)].name();
}

bool Recordset::hasField(const QString &name) const
{
    return fieldIndex(name) >= 0;
}

QStringList Recordset::fieldNames() const
{
    checkOpen();
    QStringList out;
    out.reserve(fieldCount());
    for (const Field &f : *m_columns)
        out << f.name();
    return out;
}

void Recordset::close()
{
    m_open = false;
    m_rows.clear();
    // A Field still held by a caller then raises NoCurrentRecord instead of giving its old value.
    for (Field &f : m_fields)
        f.m_current = false;
}

} // namespace platform::db
