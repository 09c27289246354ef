#pragma once

namespace platform::db {

class Database;

// A transaction on an open database: begun on creation, rolled back at its end unless
// committed. Transactions nest (an inner one is a savepoint of the outer one).
class Transaction
{
public:
    // Raises an engine error when the transaction cannot begin.
    explicit Transaction(Database &database);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Raises an engine error when the changes cannot be committed; the transaction has then
    // been rolled back.
    void commit();
    // Ignores errors.
    void rollback();
    bool isActive() const { return m_active; }

private:
    Database &m_database;
    bool m_active = false;
    bool m_savepoint = false;
    int m_level = 0;
};

} // namespace platform::db
