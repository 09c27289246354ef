#include "platform/db/Recordset.h"

#include "platform/db/EngineErrors.h"

namespace platform::db {

Recordset::Recordset(std::vector<Field> fields, std::vector<std::vector<runtime::Variant>> rows)
    : m_fields(std::move(fields)), m_rows(std::move(rows))
{
    load();
}

void Recordset::checkOpen() const
{
    if (!m_open)
        raiseEngine(engine::ObjectNotValid);
}

void Recordset::load()
{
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
    return int(std::min(m_position + 1, m_rows.size()));
}

const Field &Recordset::field(int index) const
{
    checkOpen();
    if (index < 0 || index >= int(m_fields.size()))
        raiseEngine(engine::ItemNotFound);
    return m_fields[size_t(index)];
}

const Field &Recordset::field(const QString &name) const
{
    checkOpen();
    for (const Field &f : m_fields) {
        if (f.name().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    }
    raiseEngine(engine::ItemNotFound);
}

bool Recordset::hasField(const QString &name) const
{
    checkOpen();
    for (const Field &f : m_fields) {
        if (f.name().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QStringList Recordset::fieldNames() const
{
    checkOpen();
    QStringList out;
    for (const Field &f : m_fields)
        out << f.name();
    return out;
}

void Recordset::close()
{
    m_open = false;
    m_rows.clear();
    for (Field &f : m_fields)
        f.m_current = false;
}

} // namespace platform::db
