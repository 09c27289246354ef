/*
 * Builds one small database for the whole class and runs its stored queries through the shared
 * connection. Each test takes a query by name, looks at the parameters it declares, gives them
 * values and compares the records that come back. The tests only read, so they share the rows made
 * at the start and do not depend on each other's order.
 */
#include "DbFixture.h"
#include "EngineCheck.h"
#include "TestRegistry.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrors.h"

#include <QTemporaryDir>
#include <QTest>

using platform::db::Database;
using namespace platform::db::engine;
using dbtest::errorOf;

class tst_QueryDef : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::shared_ptr<Database> m_db;

    // Walks from the current record to the end and leaves the recordset at eof, so a second call
    // on the same recordset gives an empty list.
    static QStringList column(platform::db::Recordset &rst, const QString &name)
    {
        QStringList out;
        for (; !rst.eof(); rst.moveNext())
            out << rst.field(name).text();
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString path = m_dir.filePath("Q.MDB");
        QString error;
        QVERIFY2(dbtest::buildDatabase(
                     path,
                     "CREATE TABLE D (NIF TEXT, EJERCICIO INTEGER, PERIODO TEXT);"
                     "INSERT INTO D VALUES ('A', 2003, '1T'), ('A', 2004, '1T'), "
                     "  ('A', 2004, '2T'), ('B', 2004, '1T');"
                     "CREATE VIEW TODAS AS SELECT NIF, PERIODO FROM D ORDER BY NIF, PERIODO;"
                     "CREATE VIEW DE_UNO AS SELECT PERIODO FROM D WHERE NIF = PARAMETRO('NIF') "
                     "  AND EJERCICIO = PARAMETRO('Ejercicio') AND PARAMETRO('nif') <> '' "
                     "  ORDER BY PERIODO;",
                     &error),
                 qPrintable(error));
        m_db = Database::open(path, false, true);
    }

    void withoutParameters()
    {
        auto q = m_db->queryDef("todas");
        QCOMPARE(q.parameterNames(), QStringList());
        QCOMPARE(q.fields().size(), size_t(2));
        auto rst = q.openRecordset();
        // Sorted by NIF first: the two 1T and the 2T of A, then the 1T of B.
        QCOMPARE(column(*rst, "PERIODO"), (QStringList{"1T", "1T", "2T", "1T"}));
        QCOMPARE(errorOf([&] { q.setParameter("NIF", "A"); }), ItemNotFound);
    }

    // Qt runs parameters() once for each row added here, and QFETCH finds the columns by these
    // names.
    void parameters_data()
    {
        QTest::addColumn<QString>("nif");
        QTest::addColumn<int>("ejercicio");
        QTest::addColumn<QStringList>("periodos");
        QTest::newRow("A 2004") << "A" << 2004 << QStringList{"1T", "2T"};
        QTest::newRow("A 2003") << "A" << 2003 << QStringList{"1T"};
        // The whole text must be compared as one value. No NIF equals it, so no record comes back;
        // pasted into the SQL, its OR would let records through.
        QTest::newRow("quote in value") << "A' OR '1'='1" << 2004 << QStringList{};
    }

    void parameters()
    {
        QFETCH(QString, nif);
        QFETCH(int, ejercicio);
        QFETCH(QStringList, periodos);
        auto q = m_db->queryDef("DE_UNO");
        // The view asks for 'NIF', 'Ejercicio' and 'nif'. Names that differ only in case are one
        // parameter, listed once, with the first spelling and in order of appearance.
        QCOMPARE(q.parameterNames(), (QStringList{"NIF", "Ejercicio"}));
        q.setParameter("nif", nif);
        q.setParameter("EJERCICIO", ejercicio);
        QCOMPARE(q.parameter("Nif").toString(), nif);
        auto rst = q.openRecordset();
        QCOMPARE(column(*rst, "PERIODO"), periodos);
    }

    void missingValue()
    {
        auto q = m_db->queryDef("DE_UNO");
        q.setParameter("NIF", "A");
        // Ejercicio still has no value. The error belongs to opening the records: a failure in
        // queryDef or setParameter would fall outside errorOf.
        QCOMPARE(errorOf([&] { q.openRecordset(); }), TooFewParameters);
        // The view is read through a stored query only; a plain read has no values either.
        QCOMPARE(errorOf([&] { m_db->openRecordset("DE_UNO"); }), TooFewParameters);
    }
};

QZ_REGISTER_TEST(tst_QueryDef)
#include "tst_QueryDef.moc"
