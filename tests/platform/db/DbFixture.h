#pragma once

// Small SQLite files built from SQL text with the plain SQLite library, and read back with
// it, independent of the engine layer under test.

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

namespace dbtest {

// Creates (or replaces) a database file holding what the script makes; the engine's
// message in *error on failure.
inline bool buildDatabase(const QString &path, const QString &script, QString *error = nullptr)
{
    QFile::remove(path);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return false;
    }
    char *message = nullptr;
    const int rc = sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK && error)
        *error = QString::fromUtf8(message);
    sqlite3_free(message);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

// Rows of a query, each value as text, NULL as "<NULL>"; one row {"<ERROR>", message} on
// failure.
inline QList<QStringList> rawQuery(const QString &path, const QString &sql)
{
    QList<QStringList> rows;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        rows << QStringList{QStringLiteral("<ERROR>"), QString::fromUtf8(sqlite3_errmsg(db))};
        sqlite3_close(db);
        return rows;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
            row << (text ? QString::fromUtf8(text) : QStringLiteral("<NULL>"));
        }
        rows << row;
    }
    if (rc != SQLITE_DONE)
        rows << QStringList{QStringLiteral("<ERROR>"), QString::fromUtf8(sqlite3_errmsg(db))};
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace dbtest
