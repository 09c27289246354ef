/*
 * Runs the database layer on a small SQLite file and checks its results, its error numbers and
 * what plain SQLite then reads back from the same file. init() rebuilds that file from kScript
 * before each test and each data row, so a test may change or lock it without touching the next.
 * Many tests come in pairs: the function ending in _data fills a table and QtTest runs its partner
 * once per row. Expected failures go through errorOf, where 0 stands for a call that raised
 * nothing. Where stored content matters, the check reads it with dbtest::rawQuery, so an engine
 * that misreads its own writes cannot agree with itself.
 */
#include "DbFixture.h"
#include "EngineCheck.h"
#include "TestRegistry.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrors.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

// QTest::addColumn and QFETCH carry values as metatypes, so parameterKinds needs this declaration.
// The macro has to stand at global scope and ahead of the first use.
Q_DECLARE_METATYPE(runtime::Variant)

using platform::db::Database;
using namespace platform::db::engine;
using dbtest::errorOf;

namespace {

// The expected errors and counts below rest on these rows. NIF compares without case, so 'a1'
// collides with 'A1'; A1 has a row in DECLARANTES, so deleting that person is refused. Adding a
// row here changes the figures that other tests spell out: 2 persons, 1 declarante.
const QString kScript = QStringLiteral(
    "CREATE TABLE PERSONAS (NIF TEXT COLLATE NOCASE PRIMARY KEY, NOMBRE TEXT NOT NULL, "
    "  CODIGO TEXT UNIQUE, EDAD INTEGER);"
    "CREATE TABLE DECLARANTES (NIF TEXT PRIMARY KEY REFERENCES PERSONAS(NIF), CUENTA TEXT);"
    "CREATE VIEW CONSULTA_PERSONAS AS SELECT NIF, NOMBRE FROM PERSONAS;"
    "INSERT INTO PERSONAS VALUES ('A1', 'Ana', 'C1', 30), ('B2', 'Bea', 'C2', 40);"
    "INSERT INTO DECLARANTES VALUES ('A1', '0001');");

} // namespace

class tst_Database : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the file init() made for the current row. The folder lives as long as the test
    // object, so files under other names, such as WAL.MDB, stay until the end of the run.
    QString m_path;

    // Gives a new database even when the name was used before, because buildDatabase removes the
    // old file first. A broken script stops the run through qFatal: the QtTest macros return
    // without a value, which a function returning QString cannot do.
    QString fresh(const QString &name = QStringLiteral("QZ110_BDE.MDB"))
    {
        const QString path = m_dir.filePath(name);
        QString error;
        if (!dbtest::buildDatabase(path, kScript, &error))
            qFatal("fixture: %s", qPrintable(error));
        return path;
    }

private Q_SLOTS:
    // QtTest calls init() before every test function and again before every data row.
    void init() { m_path = fresh(); }

    // Every connection orders texts in the user's language by the named collation; the
    // file itself stays plain (its schema names no collation of ours).
    void textCollation()
    {
        // The two flags are exclusive and read-only, in that order, as sharing() names them.
        auto db = Database::open(m_path, false, false);
        db->execute("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('C3', 'zeta'), ('D4', ?), "
                    "('E5', ?), ('F6', 'burgos')",
                    {QString::fromUtf8("Ávila"), QString::fromUtf8("Álava")});
        // The condition leaves out A1 and B2, so just the four new names are sorted. By bytes the
        // order would be burgos, zeta, Álava, Ávila, since Á begins with a byte above the ASCII
        // letters; the expected list therefore fails if the collation falls back to a binary
        // comparison.
        auto r = db->openRecordset(
            "SELECT NOMBRE FROM PERSONAS WHERE NIF > 'B2' ORDER BY NOMBRE COLLATE ALFABETICO");
        QStringList nombres;
        for (; !r->eof(); r->moveNext())
            nombres << r->field(0).value().toString();
        QCOMPARE(nombres, QStringList({QString::fromUtf8("Álava"), QString::fromUtf8("Ávila"),
                                       "burgos", "zeta"}));
        db->close();
        // A collation named in the schema would make the file depend on a function that other
        // SQLite programs do not register. The count of 0 shows the name was used in the query
        // alone.
        QCOMPARE(dbtest::rawQuery(m_path, "SELECT count(*) FROM sqlite_master WHERE sql LIKE "
                                          "'%ALFABETICO%'"),
                 (QList<QStringList>{{"0"}}));
    }

    // A second connection against a first one in the same process.
    void sharing_data()
    {
        // The error column is what the second open raises. In these rows it follows from the
        // exclusive flags: an exclusive second open gets FileInUse whatever the first one is, and
        // a shared one gets OpenedExclusively when the first is exclusive. Read-only on either
        // side does not change the result.
        QTest::addColumn<bool>("firstExclusive");
        QTest::addColumn<bool>("firstReadOnly");
        QTest::addColumn<bool>("secondExclusive");
        QTest::addColumn<bool>("secondReadOnly");
        QTest::addColumn<int>("error");
        QTest::newRow("shared, shared") << false << false << false << false << 0;
        QTest::newRow("shared read-only, shared") << false << true << false << false << 0;
        QTest::newRow("shared, exclusive") << false << false << true << false << FileInUse;
        QTest::newRow("shared read-only, exclusive") << false << true << true << false << FileInUse;
        QTest::newRow("exclusive, shared") << true << false << false << false << OpenedExclusively;
        QTest::newRow("exclusive, shared read-only")
            << true << false << false << true << OpenedExclusively;
        QTest::newRow("exclusive, exclusive") << true << false << true << false << FileInUse;
    }

    void sharing()
    {
        QFETCH(bool, firstExclusive);
        QFETCH(bool, firstReadOnly);
        QFETCH(bool, secondExclusive);
        QFETCH(bool, secondReadOnly);
        QFETCH(int, error);
        auto first = Database::open(m_path, firstExclusive, firstReadOnly);
        // Declared outside the lambda so that a second connection that does open stays open while
        // the first is closed.
        std::shared_ptr<Database> second;
        QCOMPARE(errorOf([&] { second = Database::open(m_path, secondExclusive, secondReadOnly); }),
                 error);
        // Once the first lets go, the second open succeeds.
        first->close();
        // In the rows expecting 0, the earlier second connection is still held while this open
        // runs, because the assignment replaces it afterwards. That works since those rows ask for
        // shared access on both sides.
        QCOMPARE(errorOf([&] { second = Database::open(m_path, secondExclusive, secondReadOnly); }),
                 0);
        QVERIFY(second->isOpen());
    }

    // The lock holds across processes: a child holds the file while the parent tries.
    void sharingAcrossProcesses_data()
    {
        // The child opens first, so its mode plays the part of the first connection in sharing(),
        // and the same error numbers are expected.
        QTest::addColumn<bool>("childExclusive");
        QTest::addColumn<bool>("parentExclusive");
        QTest::addColumn<int>("error");
        QTest::newRow("child shared, parent exclusive") << false << true << FileInUse;
        QTest::newRow("child exclusive, parent shared") << true << false << OpenedExclusively;
        QTest::newRow("child shared, parent shared") << false << false << 0;
    }

    void sharingAcrossProcesses()
    {
        QFETCH(bool, childExclusive);
        QFETCH(bool, parentExclusive);
        QFETCH(int, error);
        // Two pipes keep the processes in step. The child writes to ready once its open has
        // succeeded or failed, and then waits on done until the parent has made its own attempt.
        int ready[2], done[2];
        QVERIFY(pipe(ready) == 0 && pipe(done) == 0);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            char c = 0;
            int status = 0;
            try {
                auto db = Database::open(m_path, childExclusive, false);
                // The byte sent is the result: 1 after a successful open, still 0 when the open
                // throws.
                c = 1;
                (void)!write(ready[1], &c, 1);
                (void)!read(done[0], &c, 1);
                db->close();
            } catch (...) {
                status = 1;
                (void)!write(ready[1], &c, 1);
            }
            // Leaves without running destructors or exit handlers. The child has a copy of the
            // test object, and a normal exit could remove the temporary folder that the parent
            // still uses.
            _exit(status);
        }
        char c = 0;
        // Blocks until the child has reported, so the parent never tries before the child holds
        // its lock.
        QCOMPARE(read(ready[0], &c, 1), ssize_t(1));
        QCOMPARE(int(c), 1);
        std::shared_ptr<Database> mine;
        const int got = errorOf([&] { mine = Database::open(m_path, parentExclusive, false); });
        // The parent's own connection must be gone before the exclusive open at the end, or that
        // open would meet a lock of this same process.
        if (mine)
            mine->close();
        (void)!write(done[1], &c, 1);
        int status = -1;
        // Once the child has been collected, its connection is closed, which the last check
        // depends on.
        waitpid(child, &status, 0);
        for (int fd : {ready[0], ready[1], done[0], done[1]})
            close(fd);
        // Compared this late on purpose: a failing QCOMPARE returns at once, and doing so earlier
        // would leave the child waiting on its pipe and the descriptors open.
        QCOMPARE(got, error);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // The child's end released its lock.
        QCOMPARE(errorOf([&] { Database::open(m_path, true, false)->close(); }), 0);
    }

    void readOnlyRefusesWrites_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("insert") << "INSERT INTO PERSONAS VALUES ('C3', 'Cris', 'C3', 1)";
        QTest::newRow("update") << "UPDATE PERSONAS SET NOMBRE = 'X'";
        QTest::newRow("delete") << "DELETE FROM PERSONAS";
        QTest::newRow("create") << "CREATE TABLE T (A TEXT)";
    }

    void readOnlyRefusesWrites()
    {
        QFETCH(QString, sql);
        // The whole file is compared, not just its rows, so a change to the header or schema would
        // show as well.
        const QByteArray before = dbtest::fileBytes(m_path);
        auto db = Database::open(m_path, false, true);
        QCOMPARE(errorOf([&] { db->execute(sql); }), ReadOnly);
        db->close();
        QCOMPARE(dbtest::fileBytes(m_path), before);
    }

    void openFailures_data()
    {
        QTest::addColumn<QString>("file");
        // An empty value means that no file is made, which also tells the last check of
        // openFailures whether the path should exist.
        QTest::addColumn<QByteArray>("contents"); // written first unless empty
        QTest::addColumn<int>("error");
        QTest::newRow("missing file") << "NADA.MDB" << QByteArray() << FileNotFound;
        QTest::newRow("missing folder") << "NOHAY/NADA.MDB" << QByteArray() << InvalidPath;
        // 600 bytes are more than the header a SQLite file starts with, so the refusal comes from
        // the contents and not from a file too short to read.
        QTest::newRow("not a database")
            << "TEXTO.MDB" << QByteArray(600, 'x') << UnrecognizedFormat;
    }

    void openFailures()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, contents);
        QFETCH(int, error);
        const QString path = m_dir.filePath(file);
        if (!contents.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contents);
        }
        // Both modes must give the same error. Read-write is the one that could create a missing
        // file as a side effect, which the check after the loop would catch.
        for (bool readOnly : {false, true}) {
            QString description;
            QCOMPARE(errorOf([&] { Database::open(path, false, readOnly); }, &description), error);
            QVERIFY(!description.isEmpty());
        }
        // Opening never makes a database file.
        QCOMPARE(QFileInfo::exists(path), !contents.isEmpty());
    }

    void backslashPath()
    {
        QString path = m_path;
        // On Unix a backslash is an ordinary character in a file name, so this path exists only if
        // the engine turns it into slashes before opening.
        path.replace(QLatin1Char('/'), QLatin1Char('\\'));
        auto db = Database::open(path, false, true);
        QVERIFY(db->isOpen());
    }

    void executeErrors_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("error");
        QTest::newRow("primary key")
            << "INSERT INTO PERSONAS VALUES ('A1', 'X', 'C9', 1)" << DuplicateKey;
        QTest::newRow("primary key, other case")
            << "INSERT INTO PERSONAS VALUES ('a1', 'X', 'C9', 1)" << DuplicateKey;
        QTest::newRow("unique") << "INSERT INTO PERSONAS VALUES ('Z9', 'X', 'C1', 1)"
                                << DuplicateKey;
        // A1 already holds 'C1', so the clash comes at B2. The statement has to be undone as a
        // whole, which the row comparison in executeErrors confirms.
        QTest::newRow("update to a used key")
            << "UPDATE PERSONAS SET CODIGO = 'C1'" << DuplicateKey;
        QTest::newRow("not null") << "INSERT INTO PERSONAS (NIF) VALUES ('Z9')"
                                  << FieldCannotBeNull;
        QTest::newRow("related record missing")
            << "INSERT INTO DECLARANTES VALUES ('Z9', '1')" << RelatedRecordMissing;
        QTest::newRow("related records exist")
            << "DELETE FROM PERSONAS WHERE NIF = 'A1'" << RelatedRecordsExist;
        QTest::newRow("missing table") << "DELETE FROM NADA" << TableNotFound;
        // An unknown name in a statement is reported as a parameter without a value, the same
        // number parametersBind() expects for an unfilled placeholder.
        QTest::newRow("missing column") << "UPDATE PERSONAS SET NADA = 1" << TooFewParameters;
        QTest::newRow("syntax") << "UPDATE PERSONAS SET" << SyntaxError;
        QTest::newRow("syntax near") << "INSERT INTO PERSONAS VALUS (1)" << SyntaxError;
        QTest::newRow("empty") << "" << InvalidStatement;
        QTest::newRow("blank") << "   " << InvalidStatement;
        // The first statement is valid alone, so it must not run before the second is noticed:
        // DECLARANTES has to keep its row.
        QTest::newRow("two statements")
            << "DELETE FROM DECLARANTES; DELETE FROM PERSONAS" << TextAfterStatement;
        QTest::newRow("select") << "SELECT * FROM PERSONAS" << SelectNotExecutable;
        QTest::newRow("table exists") << "CREATE TABLE PERSONAS (A TEXT)" << TableExists;
    }

    void executeErrors()
    {
        QFETCH(QString, sql);
        QFETCH(int, error);
        // Read before the engine opens the file, and ordered by key so that two equal tables give
        // equal lists.
        const auto before = dbtest::rawQuery(m_path, "SELECT * FROM PERSONAS ORDER BY NIF");
        auto db = Database::open(m_path, false, false);
        QString description;
        QCOMPARE(errorOf([&] { db->execute(sql); }, &description), error);
        QVERIFY(!description.isEmpty());
        db->close();
        // A failing statement changes nothing.
        QCOMPARE(dbtest::rawQuery(m_path, "SELECT * FROM PERSONAS ORDER BY NIF"), before);
        // PERSONAS alone would not show a first statement that ran in the row with two statements,
        // as that one empties DECLARANTES.
        QCOMPARE(dbtest::rawQuery(m_path, "SELECT count(*) FROM DECLARANTES"),
                 QList<QStringList>{{"1"}});
    }

    void recordsAffected_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("rows");
        QTest::newRow("update two") << "UPDATE PERSONAS SET EDAD = EDAD + 1" << 2;
        QTest::newRow("update none") << "UPDATE PERSONAS SET EDAD = 1 WHERE NIF = 'X'" << 0;
        QTest::newRow("delete one") << "DELETE FROM DECLARANTES WHERE NIF = 'A1'" << 1;
        QTest::newRow("insert") << "INSERT INTO PERSONAS VALUES ('C3', 'Cris', 'C3', 1)" << 1;
        QTest::newRow("create table") << "CREATE TABLE T (A TEXT)" << 0;
    }

    void recordsAffected()
    {
        QFETCH(QString, sql);
        QFETCH(int, rows);
        auto db = Database::open(m_path, false, false);
        // A previous change must not leak into the count of a statement that changes none.
        db->execute("UPDATE PERSONAS SET EDAD = 5");
        // The update just run changed 2 rows, and SQLite's own change counter keeps its figure
        // through a statement like CREATE TABLE. Passing that counter on unchecked would give 2 in
        // the last row instead of 0.
        QCOMPARE(db->execute(sql), rows);
        QCOMPARE(db->recordsAffected(), rows);
    }

    void parametersBind()
    {
        auto db = Database::open(m_path, false, false);
        // The quote and the semicolon must arrive as plain data. Pasted into the SQL text, the
        // quote in D'4 would end the literal early.
        db->execute("INSERT INTO PERSONAS VALUES (?, ?, ?, ?)",
                    {QStringLiteral("D'4"), QStringLiteral("Dani; DROP TABLE PERSONAS"),
                     runtime::Variant::null(), 7});
        db->close();
        QCOMPARE(dbtest::rawQuery(m_path, "SELECT NOMBRE, CODIGO, EDAD FROM PERSONAS "
                                          "WHERE NIF = 'D''4'"),
                 (QList<QStringList>{{"Dani; DROP TABLE PERSONAS", "<NULL>", "7"}}));
        auto again = Database::open(m_path, false, false);
        // SQLite itself takes an unbound placeholder as NULL and the statement would run without
        // deleting anything; the engine has to raise an error instead.
        QCOMPARE(errorOf([&] { again->execute("DELETE FROM PERSONAS WHERE NIF = ?"); }),
                 TooFewParameters);
    }

    // Each kind of value binds as the engine stores it, read back with plain SQLite; the
    // same conversion serves the values of stored-query parameters.
    void parameterKinds_data()
    {
        // The stored and type columns are what SQLite reports for EDAD, an INTEGER column. Such a
        // column turns a real with a whole value into an integer, so the double and currency rows
        // use fractions, 0.25 and 12.5, to keep "real" visible. True is expected as -1, and a date
        // without a time as the date alone.
        QTest::addColumn<runtime::Variant>("value");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("type");
        QTest::newRow("empty") << runtime::Variant() << "<NULL>"
                               << "null";
        QTest::newRow("true") << runtime::Variant(true) << "-1"
                              << "integer";
        QTest::newRow("false") << runtime::Variant(false) << "0"
                               << "integer";
        QTest::newRow("integer") << runtime::Variant(int16_t(-7)) << "-7"
                                 << "integer";
        QTest::newRow("double") << runtime::Variant(0.25) << "0.25"
                                << "real";
        QTest::newRow("currency") << runtime::Variant(runtime::Currency::fromDouble(12.5)) << "12.5"
                                  << "real";
        QTest::newRow("date") << runtime::Variant(runtime::Date::fromDate(QDate(2004, 2, 15)))
                              << "2004-02-15"
                              << "text";
        QTest::newRow("date and time")
            << runtime::Variant(runtime::Date::fromDateTime(QDate(2004, 2, 15), QTime(13, 5, 9)))
            << "2004-02-15 13:05:09"
            << "text";
        QTest::newRow("text") << runtime::Variant(QStringLiteral("Ñandú")) << "Ñandú"
                              << "text";
    }

    void parameterKinds()
    {
        QFETCH(runtime::Variant, value);
        QFETCH(QString, stored);
        QFETCH(QString, type);
        auto db = Database::open(m_path, false, false);
        db->execute("UPDATE PERSONAS SET EDAD = ? WHERE NIF = 'A1'", {value});
        // The view picks the persons whose EDAD is the value of P. A1 has just been given that
        // value and B2 keeps 40, which no row of the table uses, so A1 is the one match.
        db->execute("CREATE VIEW V AS SELECT NIF FROM PERSONAS WHERE EDAD IS PARAMETRO('P')");
        auto query = db->queryDef("V");
        query.setParameter("P", value);
        const bool isEmpty = value.isEmpty();
        // An empty value behaves differently in the two places: execute() stores it as NULL, but a
        // query parameter set to it still counts as missing, so openRecordset() raises
        // TooFewParameters.
        QCOMPARE(errorOf([&] {
                     auto rst = query.openRecordset();
                     // With no row found, the empty string makes the comparison fail in the normal
                     // way, without reading a field that has no record behind it.
                     QCOMPARE(rst->eof() ? QString() : rst->field(0).text(), QStringLiteral("A1"));
                 }),
                 isEmpty ? TooFewParameters : 0);
        db->close();
        QCOMPARE(dbtest::rawQuery(m_path, "SELECT EDAD, typeof(EDAD) FROM PERSONAS "
                                          "WHERE NIF = 'A1'"),
                 (QList<QStringList>{{stored, type}}));
    }

    // The file stays a single plain file: WAL is turned off on a read-write open.
    void journalModeDelete()
    {
        // WAL mode is recorded in the file, so it outlasts the connection that set it. The first
        // rawQuery below confirms that the engine really starts from a WAL file.
        QVERIFY(dbtest::buildDatabase(m_dir.filePath("WAL.MDB"),
                                      "PRAGMA journal_mode=WAL; CREATE TABLE T (A TEXT);"));
        const QString path = m_dir.filePath("WAL.MDB");
        QCOMPARE(dbtest::rawQuery(path, "PRAGMA journal_mode"), QList<QStringList>{{"wal"}});
        auto db = Database::open(path, false, false);
        db->execute("INSERT INTO T VALUES ('x')");
        // Checked while the database is still open and has written something. SQLite removes the
        // -wal file when the last connection closes cleanly, so a check after close() alone would
        // pass in WAL mode too.
        QVERIFY(!QFileInfo::exists(path + "-wal"));
        db->close();
        QCOMPARE(dbtest::rawQuery(path, "PRAGMA journal_mode"), QList<QStringList>{{"delete"}});
        QVERIFY(!QFileInfo::exists(path + "-wal"));
        QVERIFY(!QFileInfo::exists(path + "-journal"));
    }

    void openRecordsetStatements_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("rows");
        QTest::newRow("select") << "SELECT * FROM PERSONAS" << 0 << 2;
        // A bare name, with or without brackets and in any case, opens the whole table or stored
        // query.
        QTest::newRow("table name") << "PERSONAS" << 0 << 2;
        QTest::newRow("bracketed query name") << "[consulta_personas]" << 0 << 2;
        QTest::newRow("missing table") << "SELECT * FROM NADA" << TableNotFound << 0;
        QTest::newRow("missing name") << "NADA" << TableNotFound << 0;
        QTest::newRow("delete") << "DELETE FROM PERSONAS" << InvalidOperation << 0;
        QTest::newRow("empty") << "" << InvalidStatement << 0;
    }

    void openRecordsetStatements()
    {
        QFETCH(QString, sql);
        QFETCH(int, error);
        QFETCH(int, rows);
        auto db = Database::open(m_path, false, false);
        std::unique_ptr<platform::db::Recordset> rst;
        QCOMPARE(errorOf([&] { rst = db->openRecordset(sql); }), error);
        // After an expected error rst is still null, so there is nothing to count.
        if (!error) {
            int n = 0;
            for (; !rst->eof(); rst->moveNext())
                ++n;
            QCOMPARE(n, rows);
        }
        QCOMPARE(dbtest::rawQuery(m_path, "SELECT count(*) FROM PERSONAS"),
                 QList<QStringList>{{"2"}});
    }

    void definitions()
    {
        auto db = Database::open(m_path, false, true);
        // DECLARANTES comes first although the script creates it second, so the list is not in
        // order of creation.
        QCOMPARE(db->tableNames(), (QStringList{"DECLARANTES", "PERSONAS"}));
        QCOMPARE(db->queryNames(), QStringList{"CONSULTA_PERSONAS"});
        // Names are looked up without regard to case, and tables and queries are kept apart: each
        // lookup refuses a name of the other kind.
        QVERIFY(db->hasTable("personas"));
        QVERIFY(!db->hasTable("CONSULTA_PERSONAS"));
        QVERIFY(db->hasQuery("Consulta_Personas"));
        QVERIFY(!db->hasQuery("PERSONAS"));

        const auto table = db->tableDef("Personas");
        // The definition reports the name as the schema spells it, not as the caller asked for it.
        QCOMPARE(table.name(), QStringLiteral("PERSONAS"));
        QCOMPARE(table.fieldNames(), (QStringList{"NIF", "NOMBRE", "CODIGO", "EDAD"}));
        QCOMPARE(table.field("edad").declaredType, QStringLiteral("INTEGER"));
        QCOMPARE(errorOf([&] { table.field("NADA"); }), ItemNotFound);

        const auto query = db->queryDef("consulta_personas");
        QCOMPARE(query.name(), QStringLiteral("CONSULTA_PERSONAS"));
        QVERIFY(query.hasField("NOMBRE"));
        QVERIFY(!query.hasField("EDAD"));

        QCOMPARE(errorOf([&] { db->tableDef("CONSULTA_PERSONAS"); }), ItemNotFound);
        QCOMPARE(errorOf([&] { db->queryDef("PERSONAS"); }), ItemNotFound);
        // SQLite can read this table, but the engine does not offer its internal tables as
        // definitions.
        QCOMPARE(errorOf([&] { db->tableDef("sqlite_master"); }), ItemNotFound);
    }

    void closedDatabase()
    {
        auto db = Database::open(m_path, false, false);
        db->close();
        // A second close() is allowed and changes nothing. The object itself lives on, so later
        // calls reach it and must raise ObjectNotValid.
        db->close();
        QVERIFY(!db->isOpen());
        QCOMPARE(errorOf([&] { db->execute("DELETE FROM DECLARANTES"); }), ObjectNotValid);
        QCOMPARE(errorOf([&] { db->openRecordset("PERSONAS"); }), ObjectNotValid);
        QCOMPARE(errorOf([&] { db->tableNames(); }), ObjectNotValid);
        // Closing released the lock.
        QCOMPARE(errorOf([&] { Database::open(m_path, true, false); }), 0);
    }

    void statementObserver()
    {
        QStringList seen;
        // The observer is static, shared by every Database, and this one refers to the local list.
        // It has to be removed before the function ends, or a later test would write to a list
        // that no longer exists. It is set before open(), and the expected list shows that opening
        // reports no statement of its own.
        Database::setStatementObserver([&](const QString &sql) { seen << sql; });
        auto db = Database::open(m_path, false, false);
        db->openRecordset("SELECT NIF FROM PERSONAS");
        db->execute("DELETE FROM DECLARANTES");
        Database::setStatementObserver({});
        db->execute("DELETE FROM DECLARANTES");
        QCOMPARE(seen, (QStringList{"SELECT NIF FROM PERSONAS", "DELETE FROM DECLARANTES"}));
    }

    // A statement run with its literals bound stores, in a column of each affinity, what
    // the statement with them written in stores: the same storage class and value.
    void boundAsWrittenIn_data()
    {
        using platform::db::Literal;
        // The kind travels as an int because no metatype is declared here for the enum;
        // boundAsWrittenIn() casts it back.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        const auto n = int(Literal::Kind::Number);
        const auto t = int(Literal::Kind::Text);
        QTest::newRow("null") << int(Literal::Kind::Null) << QString();
        QTest::newRow("text with a quote") << t << "D'Alba";
        QTest::newRow("empty text") << t << "";
        QTest::newRow("blanks around") << t << "  x ";
        QTest::newRow("date") << t << "2004-03-05";
        // Column affinity matters here: the NUMERIC column turns '0012' into 12, while the TEXT
        // column keeps the zeros. Binding the number 12 would lose them.
        QTest::newRow("digits as text") << t << "0012";
        QTest::newRow("whole") << n << "7";
        QTest::newRow("negative") << n << "-12";
        QTest::newRow("zero") << n << "0";
        QTest::newRow("minus zero") << n << "-0";
        QTest::newRow("amount") << n << "12.5000";
        QTest::newRow("negative amount") << n << "-7.0001";
        QTest::newRow("smallest amount") << n << "0.0001";
        QTest::newRow("whole amount") << n << "12.00";
        QTest::newRow("negative zero amount") << n << "-0.00";
        QTest::newRow("largest bound amount") << n << "99999999999.9999";
        // Without the point this is 9223372036854775807, far above 2^53 = 9007199254740992, so a
        // double cannot hold all the digits. The row above it has 15 digits and stays below that
        // limit.
        QTest::newRow("amount past 2^53 digits") << n << "922337203685477.5807";
        QTest::newRow("five decimals") << n << "1.23456";
        // This is 2^63 - 1, the last value SQLite keeps as an integer. The next row is one more,
        // and SQLite reads that literal as a real.
        QTest::newRow("largest whole") << n << "9223372036854775807";
        QTest::newRow("past the largest whole") << n << "9223372036854775808";
        QTest::newRow("smallest whole") << n << "-9223372036854775808";
        QTest::newRow("many digits") << n << "123456789012345678901234";
    }

    void boundAsWrittenIn()
    {
        QFETCH(int, kind);
        QFETCH(QString, value);
        checkBoundAsWrittenIn(platform::db::Literal{platform::db::Literal::Kind(kind), value});
    }

    // A number held as its digits is spelled with its point and a whole digit, and is
    // stored as that text written in.
    void digitsBoundAsWrittenIn_data()
    {
        // The value is digits divided by ten to the power of decimals: 125000 with 4 decimals is
        // 12.5000. The sign is separate, so digits can be unsigned and reach 9223372036854775808,
        // one past the signed range.
        QTest::addColumn<bool>("negative");
        QTest::addColumn<quint64>("digits");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("spelled");
        QTest::newRow("whole") << false << quint64(7) << 0 << "7";
        QTest::newRow("negative whole") << true << quint64(12) << 0 << "-12";
        QTest::newRow("amount") << false << quint64(125000) << 4 << "12.5000";
        QTest::newRow("whole amount") << false << quint64(1200) << 2 << "12.00";
        // The digit 5 is shorter than its 2 decimals, so zeros have to be put in front: 5 becomes
        // 0.05, and the sign goes before that.
        QTest::newRow("below one") << true << quint64(5) << 2 << "-0.05";
        QTest::newRow("zero amount") << false << quint64(0) << 2 << "0.00";
        QTest::newRow("smallest amount") << false << quint64(1) << 4 << "0.0001";
        QTest::newRow("largest bound amount")
            << false << quint64(999999999999999) << 4 << "99999999999.9999";
        QTest::newRow("past 2^53 digits")
            << true << quint64(9223372036854775807) << 4 << "-922337203685477.5807";
        QTest::newRow("five decimals") << false << quint64(123456) << 5 << "1.23456";
        QTest::newRow("largest whole")
            << false << quint64(9223372036854775807) << 0 << "9223372036854775807";
        QTest::newRow("past the largest whole")
            << false << quint64(9223372036854775808u) << 0 << "9223372036854775808";
    }

    void digitsBoundAsWrittenIn()
    {
        QFETCH(bool, negative);
        QFETCH(quint64, digits);
        QFETCH(int, decimals);
        QFETCH(QString, spelled);
        const auto literal = platform::db::Literal::number(negative, digits, decimals);
        QCOMPARE(literal.sql(), spelled);
        QCOMPARE(literal.spelled(), spelled);
        checkBoundAsWrittenIn(literal);
    }

private:
    // Stores the literal twice, bound in BOUND and written into the SQL in WRITTEN, and requires
    // equal rows. It is a private method and not a slot, so QtTest does not run it as a test.
    void checkBoundAsWrittenIn(const platform::db::Literal &literal)
    {
        auto db = Database::open(m_path, false, false);
        // One column for each way SQLite converts a value on storing; B has no type and keeps it
        // as it comes. Written in, 12.5000 is a real, so T receives '12.5'. Binding it as the text
        // 12.5000 would leave '12.5000' in T and text in B.
        const QString columns = QStringLiteral("(N NUMERIC, R REAL, T TEXT, I INTEGER, B)");
        db->execute(QStringLiteral("CREATE TABLE WRITTEN ") + columns);
        db->execute(QStringLiteral("CREATE TABLE BOUND ") + columns);
        const platform::db::BoundStatement bound{
            QStringLiteral("INSERT INTO [BOUND] ([N], [R], [T], [I], [B]) VALUES (?, ?, ?, ?, ?)"),
            {literal, literal, literal, literal, literal}};
        const QString l = literal.sql();
        QCOMPARE(bound.text(), QStringLiteral("INSERT INTO [BOUND] ([N], [R], [T], [I], [B]) "
                                              "VALUES (%1, %1, %1, %1, %1)")
                                   .arg(l));
        QCOMPARE(db->execute(bound), 1);
        db->execute(QStringLiteral("INSERT INTO WRITTEN VALUES (%1, %1, %1, %1, %1)").arg(l));
        // And by a key: the bound value finds the row the written one finds.
        const platform::db::BoundStatement byKey{
            QStringLiteral("SELECT COUNT(*) FROM [BOUND] WHERE [N]=? AND [T]=? AND [B]=?"),
            {literal, literal, literal}};
        const auto found = db->openRecordset(byKey)->field(0).value().toLong();
        // Lets go of the connection before plain SQLite reads the file.
        db.reset();
        // rawQuery returns everything as text, so the integer 7 and the text '7' would look alike.
        // typeof() and quote() keep the storage class and the exact value apart.
        const QString read = QStringLiteral(
            "SELECT typeof(N), quote(N), typeof(R), quote(R), typeof(T), quote(T), typeof(I), "
            "quote(I), typeof(B), quote(B) FROM ");
        const auto written = dbtest::rawQuery(m_path, read + QStringLiteral("WRITTEN"));
        QCOMPARE(dbtest::rawQuery(m_path, read + QStringLiteral("BOUND")), written);
        // Two empty lists would also be equal, so the row itself has to be there.
        QCOMPARE(written.size(), 1);
        // The expected count comes from SQLite and is not fixed at 1: for the null literal, a
        // comparison with = is never true and both sides give 0.
        QCOMPARE(found, dbtest::rawQuery(m_path, QStringLiteral("SELECT COUNT(*) FROM WRITTEN "
                                                                "WHERE N=%1 AND T=%1 AND B=%1")
                                                     .arg(l))[0][0]
                            .toInt());
    }

private Q_SLOTS:

    // Statements are prepared once and kept: a kept one holds no lock between uses, sees
    // a change of the design made through another connection, and goes with the database.
    void keptStatements()
    {
        auto db = Database::open(m_path, false, false);
        const QString select = QStringLiteral("SELECT * FROM PERSONAS WHERE NIF = ?");
        // The recordset is a temporary and is gone at the end of this line, leaving only the kept
        // statement behind. If that still held a read lock, the ALTER TABLE through the other
        // connection would fail.
        QCOMPARE(db->openRecordset(select, {runtime::Variant("A1")})->fieldCount(), 4);
        {
            auto other = Database::open(m_path, false, false);
            other->execute(QStringLiteral("ALTER TABLE PERSONAS ADD COLUMN NOTA TEXT"));
            other->execute(QStringLiteral("UPDATE PERSONAS SET NOTA = 'x' WHERE NIF = 'A1'"));
        }
        // The same SQL text as before, so a statement kept from the first use must notice the
        // added column: SELECT * now gives 5 fields instead of 4.
        auto rs = db->openRecordset(select, {runtime::Variant("A1")});
        QCOMPARE(rs->fieldCount(), 5);
        QCOMPARE(rs->field(QStringLiteral("nota")).value().toString(), QStringLiteral("x"));
        db->execute(QStringLiteral("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES (?, ?)"),
                    {runtime::Variant("C3"), runtime::Variant("Cris")});
        {
            auto other = Database::open(m_path, false, false);
            // rs is still open here, so a recordset in the caller's hands must not block a change
            // of the design either.
            other->execute(QStringLiteral("ALTER TABLE PERSONAS DROP COLUMN NOTA"));
            // Removes C3 so that the same INSERT can run again below without a duplicate key.
            other->execute(QStringLiteral("DELETE FROM PERSONAS WHERE NIF = 'C3'"));
        }
        QCOMPARE(db->openRecordset(select, {runtime::Variant("A1")})->fieldCount(), 4);
        QCOMPARE(db->execute(QStringLiteral("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES (?, ?)"),
                             {runtime::Variant("C3"), runtime::Variant("Cris")}),
                 1);
        db.reset();
        // Nothing kept stays behind the closed database.
        auto exclusive = Database::open(m_path, true, false);
        // A1, B2 and the C3 inserted the second time make 3.
        QCOMPARE(exclusive->openRecordset(QStringLiteral("SELECT COUNT(*) FROM PERSONAS"))
                     ->field(0)
                     .value()
                     .toLong(),
                 3);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included here, after the
// class, for its slots to be known to QtTest.
QZ_REGISTER_TEST(tst_Database)
#include "tst_Database.moc"
