/*
 * Checks that booBAS_CargarColeccion turns the result of an SQL query into a collection of rows,
 * each row being a collection of values keyed by column name. A database is built once in a
 * temporary directory and shared by all the rows of both tables. One table covers successful
 * loads, which must raise no message, and the other covers failures, which must return false and
 * report under the function's name. The target collection starts with a left-over entry, so both
 * also prove that it is emptied first.
 */
#include "../database/Ayudas.h"
#include "../database/BasesPrueba.h"
#include "TestRegistry.h"
#include "common/KOV_BAS.h"
#include "platform/MessageService.h"

#include <QTemporaryDir>
#include <QTest>

using common::KOV_BAS::booBAS_CargarColeccion;
using platform::db::Database;
using runtime::Collection;
using namespace pruebas;

class tst_KOV_BAS : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after the directory so that it is destroyed first, releasing this handle before the
    // directory is removed.
    std::shared_ptr<Database> m_db;

private Q_SLOTS:
    // Qt Test runs this once before the other slots; a failed check here keeps them from running.
    void initTestCase()
    {
        const QString path = m_dir.filePath("QZ110_BDE.MDB");
        QString error;
        QVERIFY2(dbtest::buildDatabase(path, datos(), &error), qPrintable(error));
        m_db = Database::open(path, false, true);
    }

    void cargar_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("maximo");
        QTest::addColumn<QList<QStringList>>("esperado");
        QTest::addColumn<QStringList>("claves");
        // The alias "[Nombre ]" has mixed case and a trailing blank, while the expected key is
        // "NOMBRE": keys are trimmed and upper-cased. Values are left alone, as the blanks around
        // "Beti" show.
        const QString todas = "SELECT NIF, NOMBRE AS [Nombre ], CP FROM PERSONAS ORDER BY NIF";
        const QList<QStringList> dos{{"11111111H", "D'Alba", "01001"},
                                     {"22222222J", "  Beti  ", ""}};
        const QStringList claves{"NIF", "NOMBRE", "CP"};
        QTest::newRow("all rows, values not trimmed") << todas << 0 << dos << claves;
        // Zero and negative maximums both mean no limit.
        QTest::newRow("negative maximum") << todas << -1 << dos << claves;
        QTest::newRow("maximum 1") << todas << 1 << dos.mid(0, 1) << claves;
        QTest::newRow("maximum above the rows") << todas << 5 << dos << claves;
        QTest::newRow("numbers and dates as regional text")
            << "SELECT PARTIDA12, EJERCICIO, FECHA FROM DECLARACION110 WHERE CONTADOR = 1" << 0
            << QList<QStringList>{{"1234,5", "2004", "20/04/2004"}}
            << QStringList{"PARTIDA12", "EJERCICIO", "FECHA"};
        // An empty result counts as success. No row exists to compare, so the expected keys stay
        // empty.
        QTest::newRow("no rows") << "SELECT * FROM PERSONAS WHERE NIF = 'X'" << 0
                                 << QList<QStringList>{} << QStringList{};
    }

    void cargar()
    {
        QFETCH(QString, sql);
        QFETCH(int, maximo);
        QFETCH(QList<QStringList>, esperado);
        QFETCH(QStringList, claves);
        platform::ScopedMessageRecorder recorder;
        Collection filasLeidas;
        filasLeidas.add(QStringLiteral("left over"));
        QVERIFY(booBAS_CargarColeccion(m_db.get(), filasLeidas, sql, maximo));
        QCOMPARE(filas(filasLeidas), esperado);
        // Rows are stored without a key; only the values inside them have one. The qualified name
        // is needed because the fetched variable claves hides the function.
        QCOMPARE(pruebas::claves(filasLeidas), QStringList(esperado.size(), QString()));
        for (const runtime::Variant &fila : filasLeidas)
            QCOMPARE(pruebas::claves(*fila.toCollection()), claves);
        QCOMPARE(recorder->messages().size(), size_t(0));
    }

    void failures_data()
    {
        QTest::addColumn<bool>("sinBase");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QList<QStringList>>("esperado");
        QTest::addColumn<int>("cajas");
        QTest::newRow("missing table")
            << false << "SELECT * FROM NADA" << QList<QStringList>{} << 1;
        QTest::newRow("no database")
            << true << "SELECT * FROM PERSONAS" << QList<QStringList>{} << 1;
        // NIF and nif collide as keys, so each of the two rows raises one message, two in all.
        // Loading goes on: NOMBRE is still stored after the refused column, and both rows are kept
        // although the call returns false.
        QTest::newRow("names equal once upper-cased: the second is not stored")
            << false << "SELECT NIF, CP AS nif, NOMBRE FROM PERSONAS ORDER BY 1"
            << QList<QStringList>{{"11111111H", "D'Alba"}, {"22222222J", "  Beti  "}} << 2;
    }

    void failures()
    {
        QFETCH(bool, sinBase);
        QFETCH(QString, sql);
        QFETCH(QList<QStringList>, esperado);
        QFETCH(int, cajas);
        platform::ScopedMessageRecorder recorder;
        Collection filasLeidas;
        filasLeidas.add(QStringLiteral("left over"));
        QVERIFY(!booBAS_CargarColeccion(sinBase ? nullptr : m_db.get(), filasLeidas, sql, 0));
        QCOMPARE(filas(filasLeidas), esperado);
        // Checks both the number of messages and that each carries the same title.
        QCOMPARE(recorder->titles(), QStringList(cajas, "booBAS_CargarColeccion"));
    }
};

QZ_REGISTER_TEST(tst_KOV_BAS)
#include "tst_KOV_BAS.moc"
