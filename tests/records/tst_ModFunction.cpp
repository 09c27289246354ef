/*
 * Checks three helpers for fixed-width records: padding or cutting a text, aligning a number, and
 * following the order of record types. The first two are plain calls. The third keeps its state in
 * a string that the caller passes in and gets back changed, so the table checks both the answer
 * and the state after the call.
 */
#include "TestRegistry.h"
#include "records/ModFunction.h"

#include <QTest>

using namespace records::ModFunction;

class tst_ModFunction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Short text is filled with blanks on the right. The last argument decides about long text:
    // true cuts abcd to abc, false returns it whole and so longer than asked.
    void ajustarLongitud()
    {
        QCOMPARE(strAjustarLongitud(3, "abc", true), QStringLiteral("abc"));
        QCOMPARE(strAjustarLongitud(3, "abcd", true), QStringLiteral("abc"));
        QCOMPARE(strAjustarLongitud(3, "abcd", false), QStringLiteral("abcd"));
        QCOMPARE(strAjustarLongitud(5, "ab", false), QStringLiteral("ab   "));
    }

    // Zero becomes blanks. A number too wide for its column keeps its first digits: 123456 in 5
    // gives 12345, which reads as another number.
    void alinearNumero()
    {
        QCOMPARE(strAlinearNumero(0, 5), QStringLiteral("     "));
        QCOMPARE(strAlinearNumero(42, 5), QStringLiteral("   42"));
        QCOMPARE(strAlinearNumero(-7, 3), QStringLiteral(" -7"));
        QCOMPARE(strAlinearNumero(123456, 5), QStringLiteral("12345"));
    }

    void secuencia_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("nuevo");
        QTest::addColumn<bool>("aceptado");
        QTest::newRow("inicio INI") << " "
                                    << "INI"
                                    << "I" << true;
        QTest::newRow("inicio DEC") << " "
                                    << "DEC"
                                    << " " << false;
        // The type is compared with its case, so ini does not open a sequence.
        QTest::newRow("inicio ini") << " "
                                    << "ini"
                                    << " " << false;
        QTest::newRow("I INI") << "I"
                               << "INI"
                               << "I" << false;
        // FIR cannot follow INI directly: a record of another type must come between them.
        QTest::newRow("I FIR") << "I"
                               << "FIR"
                               << "I" << false;
        QTest::newRow("I DEC") << "I"
                               << "DEC"
                               << "D" << true;
        QTest::newRow("I otro") << "I"
                                << "R01"
                                << "D" << true;
        QTest::newRow("D INI") << "D"
                               << "INI"
                               << "I" << true;
        // FIR closes the sequence and brings back the blank state, which only a new INI can leave.
        QTest::newRow("D FIR") << "D"
                               << "FIR"
                               << " " << true;
        QTest::newRow("D DEC") << "D"
                               << "DEC"
                               << "D" << false;
        QTest::newRow("estado raro") << "X"
                                     << "INI"
                                     << "X" << false;
    }

    void secuencia()
    {
        QFETCH(QString, estado);
        QFETCH(QString, tipo);
        QFETCH(QString, nuevo);
        QFETCH(bool, aceptado);
        QCOMPARE(booComprobarSecuencia(tipo, estado), aceptado);
        // Must come after the call, which updates estado in place.
        QCOMPARE(estado, nuevo);
    }
};

QZ_REGISTER_TEST(tst_ModFunction)
#include "tst_ModFunction.moc"
