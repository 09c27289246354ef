/*
 * Checks that changes made under a transaction object last only if it is committed. Each test
 * starts from a table with the single row 'a', changes it through a connection, lets the
 * transaction end in some way, and then reads the file by its path to see what was kept.
 */
#include "DbFixture.h"
#include "EngineCheck.h"
#include "TestRegistry.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrors.h"
#include "platform/db/Transaction.h"

#include <QTemporaryDir>
#include <QTest>

using platform::db::Database;
using platform::db::Transaction;

class tst_Transaction : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;

    // Reads by path and not through the connection under test. The order makes the lists
    // comparable.
    QList<QStringList> rows() { return dbtest::rawQuery(m_path, "SELECT A FROM T ORDER BY A"); }

private Q_SLOTS:
    // Qt calls this before every test function, so each one finds just the row 'a'.
    void init()
    {
        m_path = m_dir.filePath("T.MDB");
        QVERIFY(dbtest::buildDatabase(m_path, "CREATE TABLE T (A TEXT PRIMARY KEY);"
                                              "INSERT INTO T VALUES ('a');"));
    }

    void rolledBackUnlessCommitted()
    {
        auto db = Database::open(m_path, false, false);
        {
            // Leaving the block without commit() must undo both the insert and the delete.
            Transaction t(*db);
            db->execute("INSERT INTO T VALUES ('b')");
            db->execute("DELETE FROM T WHERE A = 'a'");
        }
        QCOMPARE(rows(), QList<QStringList>{{"a"}});
        {
            Transaction t(*db);
            db->execute("INSERT INTO T VALUES ('b')");
            t.commit();
            QVERIFY(!t.isActive());
        }
        QCOMPARE(rows(), (QList<QStringList>{{"a"}, {"b"}}));
    }

    // A failing statement inside leaves the earlier ones to the transaction's outcome.
    void failureInside()
    {
        auto db = Database::open(m_path, false, false);
        try {
            Transaction t(*db);
            db->execute("INSERT INTO T VALUES ('b')");
            // 'a' is already there and A is the primary key, so this throws. The transaction is
            // destroyed on the way to the handler, which takes 'b' back as well.
            db->execute("INSERT INTO T VALUES ('a')");
            t.commit();
        } catch (const runtime::Error &e) {
            QCOMPARE(e.number(), platform::db::engine::DuplicateKey);
        }
        QCOMPARE(rows(), QList<QStringList>{{"a"}});
    }

    void nested()
    {
        auto db = Database::open(m_path, false, false);
        Transaction outer(*db);
        db->execute("INSERT INTO T VALUES ('b')");
        {
            // Dropped without commit: only 'c' goes, while 'b' stays with the outer transaction.
            Transaction inner(*db);
            db->execute("INSERT INTO T VALUES ('c')");
        }
        {
            Transaction inner(*db);
            db->execute("INSERT INTO T VALUES ('d')");
            inner.commit();
        }
        outer.commit();
        QCOMPARE(rows(), (QList<QStringList>{{"a"}, {"b"}, {"d"}}));
    }

    void closedDatabase()
    {
        auto db = Database::open(m_path, false, false);
        // Held by pointer so that it can be destroyed at a chosen moment, after the database is
        // closed.
        auto t = std::make_unique<Transaction>(*db);
        db->execute("INSERT INTO T VALUES ('b')");
        db->close();
        t.reset();
        QCOMPARE(rows(), QList<QStringList>{{"a"}});
    }
};

QZ_REGISTER_TEST(tst_Transaction)
#include "tst_Transaction.moc"
