/*
 * Checks how a recordset turns stored values into typed values and text, finds its fields, and
 * moves through its records. Most tests query table V, filled once at the start with three rows
 * chosen for their edge cases. One test builds a recordset straight from values in memory, and
 * another uses a database of its own because it deletes rows and closes the connection. What is
 * read after the end or after closing must raise the engine's error numbers.
 */
#include "DbFixture.h"
#include "EngineCheck.h"
#include "TestRegistry.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrors.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using platform::db::Database;
using namespace platform::db::engine;
using dbtest::errorOf;

class tst_Recordset : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::shared_ptr<Database> m_db;

private Q_SLOTS:
    void initTestCase()
    {
        // Row 1 holds ordinary values, row 2 a null, an empty text and a date not in ISO form, row
        // 3 a number too large for 32 bits and nulls. The rows of texts_data() name them by ID, so
        // a change here must be carried over there.
        const QString path = m_dir.filePath("DATOS.MDB");
        QString error;
        QVERIFY2(dbtest::buildDatabase(
                     path,
                     "CREATE TABLE V (ID INTEGER, ENTERO INTEGER, REAL_ REAL, IMPORTE CURRENCY, "
                     "  FECHA DATE, MOMENTO DATETIME, TEXTO TEXT, NUMERO NUMERIC);"
                     "INSERT INTO V VALUES (1, 12, 1234.5, 12.3456, '2004-02-15', "
                     "  '2004-02-15 13:05:09', '  con blancos ', 7);"
                     "INSERT INTO V VALUES (2, NULL, -0.25, 1000, '15/02/2004', NULL, '', 12.5);"
                     "INSERT INTO V VALUES (3, 3000000000, 1e20, NULL, NULL, NULL, NULL, NULL);",
                     &error),
                 qPrintable(error));
        m_db = Database::open(path, false, true);
    }

    // Values become text as the engine's default conversion writes them.
    void texts_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("varType");
        // The type follows the value and not just the column: ENTERO gives a Long for 12, a Double
        // for 3000000000 and a Null in row 2.
        QTest::newRow("whole number") << 1 << "ENTERO"
                                      << "12" << int(runtime::VarType::Long);
        // 3000000000 is above 2147483647, the largest signed 32-bit number, so the value has to
        // become a Double to keep its digits.
        QTest::newRow("beyond 32 bits") << 3 << "ENTERO"
                                        << "3000000000" << int(runtime::VarType::Double);
        QTest::newRow("decimal comma") << 1 << "REAL_"
                                       << "1234,5" << int(runtime::VarType::Double);
        QTest::newRow("negative") << 2 << "REAL_"
                                  << "-0,25" << int(runtime::VarType::Double);
        QTest::newRow("exponent") << 3 << "REAL_"
                                  << "1E+20" << int(runtime::VarType::Double);
        QTest::newRow("currency") << 1 << "IMPORTE"
                                  << "12,3456" << int(runtime::VarType::Currency);
        QTest::newRow("currency whole") << 2 << "IMPORTE"
                                        << "1000" << int(runtime::VarType::Currency);
        QTest::newRow("date") << 1 << "FECHA"
                              << "15/02/2004" << int(runtime::VarType::Date);
        QTest::newRow("date and time") << 1 << "MOMENTO"
                                       << "15/02/2004 13:05:09" << int(runtime::VarType::Date);
        // The column is a DATE, but the stored text is not in the form of row 1, '2004-02-15', so
        // it stays a String. Its text equals that of the real date; only the type tells them
        // apart.
        QTest::newRow("date stored as typed") << 2 << "FECHA"
                                              << "15/02/2004" << int(runtime::VarType::String);
        QTest::newRow("text not trimmed") << 1 << "TEXTO"
                                          << "  con blancos " << int(runtime::VarType::String);
        QTest::newRow("empty text") << 2 << "TEXTO"
                                    << "" << int(runtime::VarType::String);
        // Null and empty text both read as "". The type, and isNull() with it, is what separates
        // them.
        QTest::newRow("null") << 2 << "ENTERO"
                              << "" << int(runtime::VarType::Null);
        QTest::newRow("numeric whole") << 1 << "NUMERO"
                                       << "7" << int(runtime::VarType::Long);
        QTest::newRow("numeric decimal") << 2 << "NUMERO"
                                         << "12,5" << int(runtime::VarType::Double);
    }

    void texts()
    {
        QFETCH(int, id);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, varType);
        // The id is bound to the placeholder, and ID is different in each row, so the recordset
        // holds exactly the record wanted.
        auto rst = m_db->openRecordset("SELECT * FROM V WHERE ID = ?", {id});
        QVERIFY(!rst->eof());
        QCOMPARE(rst->field(field).text(), text);
        QCOMPARE(rst->field(field).value().varType(), varType);
        QCOMPARE(rst->field(field).isNull(), varType == int(runtime::VarType::Null));
        // By position, without the field: the same value and text.
        const int i = rst->fieldIndex(field);
        QCOMPARE(rst->text(i), text);
        QCOMPARE(rst->value(i).varType(), varType);
    }

    // A real's text is the conversion's, whichever way it is made: decimals of up to four
    // places and fifteen digits, and every other real (beyond the digits, exponents, sums
    // that are no such decimal, the smallest and largest).
    void realTexts()
    {
        // Values at the edges of the short decimal form: both zeros, sums that miss the decimal by
        // a bit, numbers around fifteen digits, and the smallest and largest doubles.
        QList<double> reales = {0.0,
                                -0.0,
                                0.1 + 0.2,
                                1e-5,
                                0.0001,
                                -0.0001,
                                1e15,
                                999999999999999.0,
                                123456789012345.6,
                                1e20,
                                5e-324,
                                1.7976931348623157e308,
                                0.5,
                                2.675,
                                -1234.5,
                                99999999999.9999,
                                0.30000000000000004,
                                1.0 / 3};
        // A shift-and-xor generator with a fixed start gives the same numbers on every run, so a
        // failure can be repeated. The start must not be zero, or each step would give zero again.
        quint64 x = 88172645463325252ULL;
        for (int i = 0; i < 20000; ++i) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            // Zero to four decimals, the range of the short form.
            const int decimales = int(x % 5);
            // Up to fifteen digits when x is a multiple of 4, otherwise up to twelve. With entero
            // 12345 and decimales 2, the value below is 123.45 or -123.45.
            const qint64 entero =
                qint64((x >> 8) % 1000000000000000ULL) / qint64(x % 4 == 0 ? 1 : 1000);
            const double v = double(entero) / std::pow(10.0, decimales) * ((x >> 3) % 2 ? -1 : 1);
            // The neighbouring double is added too. It lies next to a short decimal without being
            // the one closest to it as a rule, so a conversion that rounds too early shows up
            // here.
            reales << v << std::nextafter(v, 1e300);
        }
        std::vector<std::vector<runtime::Variant>> filas;
        for (double v : reales)
            filas.push_back({runtime::Variant(v)});
        // Built from rows in memory, so the doubles reach the recordset bit for bit without
        // passing through SQL text or a file.
        platform::db::Recordset rst({platform::db::Field("R", "REAL")}, std::move(filas));
        // The recordset starts on its first record and moves once per value, so both stay in step
        // and the last move ends at eof.
        for (double v : reales) {
            QCOMPARE(rst.field(0).text(), runtime::Variant(v).toString());
            rst.moveNext();
        }
    }

    void fields()
    {
        // The alias ends in a blank on purpose. Lookup by name ignores case but not that blank, so
        // "NOMBRE " is found and "Nombre" is not.
        auto rst = m_db->openRecordset("SELECT ID, TEXTO AS [Nombre ], 1 + 1 FROM V ORDER BY ID");
        QCOMPARE(rst->fieldCount(), 3);
        QCOMPARE(rst->fieldNames(), (QStringList{"ID", "Nombre ", "1 + 1"}));
        QCOMPARE(rst->field(0).name(), QStringLiteral("ID"));
        QCOMPARE(rst->field(0).declaredType(), QStringLiteral("INTEGER"));
        // An expression has no column behind it, so its declared type is empty.
        QCOMPARE(rst->field(2).declaredType(), QString());
        QCOMPARE(rst->field("id").text(), QStringLiteral("1"));
        QCOMPARE(rst->field("NOMBRE ").text(), QStringLiteral("  con blancos "));
        QVERIFY(rst->hasField("nombre "));
        QVERIFY(!rst->hasField("Nombre"));
        QCOMPARE(errorOf([&] { rst->field("NADA"); }), ItemNotFound);
        // Three fields take positions 0 to 2; the first position past each end gives the same
        // error as an unknown name.
        QCOMPARE(errorOf([&] { rst->field(3); }), ItemNotFound);
        QCOMPARE(errorOf([&] { rst->field(-1); }), ItemNotFound);
    }

    // Forward-only: eof after the last record; the count is of records reached.
    void walking()
    {
        auto rst = m_db->openRecordset("SELECT ID FROM V ORDER BY ID");
        QVERIFY(!rst->bof());
        QList<int> ids;
        QList<int> counts;
        while (!rst->eof()) {
            ids << rst->field(0).value().toLong();
            // Read before moving on, so the count already includes the current record: 1, 2, 3.
            counts << rst->recordCount();
            rst->moveNext();
        }
        QCOMPARE(ids, (QList<int>{1, 2, 3}));
        QCOMPARE(counts, (QList<int>{1, 2, 3}));
        // Reaching eof is normal, but moving again or reading a value from there is an error.
        QCOMPARE(errorOf([&] { rst->moveNext(); }), NoCurrentRecord);
        QCOMPARE(errorOf([&] { rst->field(0).value(); }), NoCurrentRecord);

        auto none = m_db->openRecordset("SELECT ID FROM V WHERE ID = 99");
        QVERIFY(none->eof());
        // With no records, bof and eof are both true from the start, yet the field names can still
        // be read.
        QVERIFY(none->bof());
        QCOMPARE(none->recordCount(), 0);
        QCOMPARE(none->fieldNames(), QStringList{"ID"});
    }

    void closing()
    {
        auto rst = m_db->openRecordset("SELECT ID FROM V");
        rst->close();
        QVERIFY(!rst->isOpen());
        // After close() even eof() raises an error, so a loop on a closed recordset cannot pass
        // for one that has ended.
        QCOMPARE(errorOf([&] { rst->eof(); }), ObjectNotValid);
        QCOMPARE(errorOf([&] { rst->field(0); }), ObjectNotValid);
    }

    // A snapshot holds its rows: it outlives its database and keeps no lock on the file.
    void snapshot()
    {
        const QString path = m_dir.filePath("SNAP.MDB");
        QVERIFY(dbtest::buildDatabase(path, "CREATE TABLE T (A TEXT); INSERT INTO T VALUES "
                                            "('x'), ('y');"));
        auto db = Database::open(path, false, false);
        auto rst = db->openRecordset("T");
        // A second connection deletes both rows while the recordset is still open. A lock held by
        // the recordset would make the delete fail.
        auto other = Database::open(path, false, false);
        QCOMPARE(other->execute("DELETE FROM T"), 2);
        db->close();
        // The rows are gone from the file and the connection is closed, so both values can only
        // come from what the recordset keeps in memory.
        QCOMPARE(rst->field("A").text(), QStringLiteral("x"));
        rst->moveNext();
        QCOMPARE(rst->field("A").text(), QStringLiteral("y"));
    }
};

QZ_REGISTER_TEST(tst_Recordset)
#include "tst_Recordset.moc"
