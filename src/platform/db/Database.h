#pragma once

#include "platform/db/QueryDef.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlText.h"
#include "platform/db/TableDef.h"
#include "runtime/Variant.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db {

struct PreparedStatement;

// One open database file, the stand-in for the original engine's database object over
// SQLite. Every failure raises runtime::Error with an engine number (EngineErrors.h).
//
// Sharing follows the original engine across processes: an advisory lock (flock) on a
// companion file, "~<inode>.lck" in the folder of the real file (lockFilePath), is held for
// the life of the connection, shared for a shared open and exclusive for an exclusive one.
// So an exclusive open fails while any other connection holds the file and a shared open
// fails while another holds it exclusively, in this process or another, whatever link it
// was opened through. The companion file has the database's permission bits; the last
// connection to let go of it deletes it. Only a read-only open in a folder where no
// companion file exists or can be made goes without the lock. A read-only open first rolls
// back the journal a killed writer left, when this process may write the file. Files are
// kept in the rollback-journal mode (never WAL), so that a closed database is one plain
// file that may be copied.
class Database
{
public:
    // Opens an existing file; read-only refuses every change (3027). Never creates a file.
    static std::shared_ptr<Database> open(const QString &path, bool exclusive, bool readOnly);
    // The companion lock file of an existing database file ("" when it is missing).
    static QString lockFilePath(const QString &path);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Closes the file and releases the lock; ignores errors. Later calls raise 3420.
    void close();
    bool isOpen() const { return m_db != nullptr; }
    // The path as given to open.
    const QString &name() const { return m_name; }
    bool isExclusive() const { return m_exclusive; }
    bool isReadOnly() const { return m_readOnly; }

    // Runs one action or definition statement, failing on error: a failing statement
    // changes nothing. Parameters bind to the "?" marks in order (Null and Empty as NULL,
    // Boolean as -1/0, Currency and Double as real, Date as ISO text). Answers the rows that
    // an INSERT, UPDATE or DELETE changed, 0 for other statements.
    int execute(const QString &sql, const QList<runtime::Variant> &parameters = {});
    // The same with a statement's literals bound to its marks (a number that no bound value
    // would give exactly as the text does is written in instead).
    int execute(const BoundStatement &statement);
    // Rows changed by the last execute.
    int recordsAffected() const { return m_recordsAffected; }

    // Opens a statement as a forward-only, read-only snapshot. A plain table or query name
    // opens all its rows. A statement that would change the database raises 3219.
    std::unique_ptr<Recordset> openRecordset(const QString &sql,
                                             const QList<runtime::Variant> &parameters = {});
    std::unique_ptr<Recordset> openRecordset(const BoundStatement &statement);

    // Definitions, names compared without regard to case; a missing one raises 3265.
    bool hasTable(const QString &name) const;
    bool hasQuery(const QString &name) const;
    TableDef tableDef(const QString &name) const;
    QueryDef queryDef(const QString &name);
    QStringList tableNames() const;
    QStringList queryNames() const;

    // The engine's idle call: lets pending work finish. Nothing is pending in this engine.
    static void idle() {}

    // Sees the text of every statement run or opened, on any database (for tests); an
    // empty function stops it.
    static void setStatementObserver(std::function<void(const QString &)> observer);

private:
    friend class QueryDef;
    friend class Transaction;
    friend struct DatabaseInternals;
    Database() = default;
    void checkOpen() const;
    std::unique_ptr<Recordset>
    query(const QString &sql, const QList<runtime::Variant> &parameters,
          const std::vector<std::pair<QString, runtime::Variant>> *queryParameters,
          const std::vector<Literal> *literals = nullptr);
    int run(const QString &sql, const QList<runtime::Variant> &parameters,
            const std::vector<Literal> *literals);
    // The statement of the text, prepared once and kept while the database is open; reset
    // and unbound by the caller after each use.
    std::shared_ptr<PreparedStatement> prepared(const QString &sql);
    void forgetPrepared();
    std::vector<FieldDef> fieldsOf(const QString &storedName) const;
    // The stored name and kind ("table"/"view") of a table or view; false when none.
    bool lookUp(const QString &name, const QString &type, QString &storedName,
                QString *sql = nullptr) const;

    sqlite3 *m_db = nullptr;
    int m_lockFd = -1;
    QString m_lockPath;
    QString m_name;
    bool m_exclusive = false;
    bool m_readOnly = false;
    int m_recordsAffected = 0;
    int m_transactionLevel = 0;
    // Values of the stored query being opened, read by PARAMETRO().
    const std::vector<std::pair<QString, runtime::Variant>> *m_queryParameters = nullptr;
    QString m_missingParameter;
    QHash<QString, std::shared_ptr<PreparedStatement>> m_prepared;
    // The statements last asked for, found again by the text's storage (the generators
    // hand out copies of one text) without hashing it.
    struct Recent
    {
        QString sql;
        std::shared_ptr<PreparedStatement> statement;
    };
    static constexpr int kRecent = 8;
    Recent m_recent[kRecent];
    int m_nextRecent = 0;
};

} // namespace platform::db
