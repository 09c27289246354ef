/*
 * Nests transactions through a level count held in the Database: level 1 is a real BEGIN, deeper
 * levels are savepoints named after their level. Ending one sets the count to the level below, so
 * inner transactions must end before outer ones.
 */
#include "platform/db/Transaction.h"

#include "platform/db/Database.h"

namespace platform::db {

Transaction::Transaction(Database &database) : m_database(database)
{
    m_level = m_database.m_transactionLevel + 1;
    m_savepoint = m_level > 1;
    if (m_savepoint)
        m_database.execute(QStringLiteral("SAVEPOINT qz_t%1").arg(m_level));
    else
        m_database.execute(m_database.isReadOnly() ? QStringLiteral("BEGIN")
                                                   : QStringLiteral("BEGIN IMMEDIATE"));
    // Reached only once the statement has succeeded; if it throws, the count is unchanged.
    m_database.m_transactionLevel = m_level;
    m_active = true;
}

Transaction::~Transaction()
{
    rollback();
}

void Transaction::commit()
{
    if (!m_active)
        return;
    try {
        m_database.execute(m_savepoint ? QStringLiteral("RELEASE qz_t%1").arg(m_level)
                                       : QStringLiteral("COMMIT"));
    } catch (...) {
        // m_active is still true here, so this really rolls back.
        rollback();
        throw;
    }
    m_active = false;
    m_database.m_transactionLevel = m_level - 1;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    m_database.m_transactionLevel = m_level - 1;
    if (!m_database.isOpen())
        return;
    try {
        if (m_savepoint) {
            // ROLLBACK TO undoes the changes but keeps the savepoint; RELEASE then removes it.
            m_database.execute(QStringLiteral("ROLLBACK TO qz_t%1").arg(m_level));
            m_database.execute(QStringLiteral("RELEASE qz_t%1").arg(m_level));
        } else {
            m_database.execute(QStringLiteral("ROLLBACK"));
        }
    } catch (...) {
    }
}

} // namespace platform::db
