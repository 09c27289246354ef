/*
 * Splits sample lines at "|" and compares the items with the list expected for a given count, then
 * checks which lines pass as blank. The data rows feed one test body, so a new splitting case
 * needs only a new row.
 */
#include "TestRegistry.h"
#include "printservices/FuncBrekovar.h"

#include <QTest>

#include "Ayudas.h"

using namespace printservices;

class tst_FuncBrekovar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void booDescomponerLinea_data()
    {
        QTest::addColumn<QString>("linea");
        // n is a minimum, not a limit: "a|b|" gives two items with 0 and a third, empty one with
        // 3, while "a|b|c" with 2 still gives all three.
        QTest::addColumn<int>("n");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("final separator, no count") << "a|b|" << 0 << QStringList{"a", "b"};
        QTest::newRow("final separator, three") << "a|b|" << 3 << QStringList{"a", "b", ""};
        QTest::newRow("empty item between") << "a||b" << 0 << QStringList{"a", "", "b"};
        QTest::newRow("blanks only") << "   " << 0 << QStringList{""};
        QTest::newRow("empty line, two") << "" << 2 << QStringList{"", ""};
        QTest::newRow("TAB inside an item") << "a\tb|c" << 0 << QStringList{"ab", "c"};
        QTest::newRow("items trimmed, CR LF dropped") << " a | b \r\n"
                                                      << 2 << QStringList{"a", "b"};
        QTest::newRow("more items than asked") << "a|b|c" << 2 << QStringList{"a", "b", "c"};
    }
    void booDescomponerLinea()
    {
        QFETCH(QString, linea);
        QFETCH(int, n);
        QFETCH(QStringList, items);
        runtime::Collection r;
        // This item must be gone afterwards: the split replaces what the collection held instead
        // of adding to it.
        r.add(QStringLiteral("old"));
        QVERIFY(FuncBrekovar::booDescomponerLinea(linea, r, QStringLiteral("|"), int16_t(n)));
        QCOMPARE(ayudas::textos(r), items);
    }

    void booLineaEnBlanco()
    {
        QVERIFY(FuncBrekovar::booLineaEnBlanco(QString()));
        QVERIFY(FuncBrekovar::booLineaEnBlanco(QStringLiteral(" \t \r")));
        QVERIFY(!FuncBrekovar::booLineaEnBlanco(QStringLiteral(" |")));
    }
};

QZ_REGISTER_TEST(tst_FuncBrekovar)
#include "tst_FuncBrekovar.moc"
