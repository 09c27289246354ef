/*
 * Checks clsValNumFijo, which validates a seven-digit number with a control letter and an optional
 * type letter in front. One table drives one test: each row gives the text and the automatic
 * formatting setting, then the expected held text, verdicts, error code, control letter and type.
 * Rejected formats yield neither control letter nor type, whatever could be read from the text.
 */
#include "TestRegistry.h"
#include "general/clsValNumFijo.h"

#include <QTest>

using general::clsValNumFijo;

class tst_clsValNumFijo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The letra column is the letter the number calls for, not the one that was typed. Error codes
    // in the rows are 1 for too long, 2 for too short and 5 for a letter among the digits.
    void cases_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("auto_");
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("fmt");
        QTest::addColumn<bool>("val");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("letra");
        QTest::addColumn<QString>("tipo");

        QTest::newRow("1234567E") << "1234567E" << false << "1234567E" << true << true << 0 << "E"
                                  << "";
        QTest::newRow("with type")
            << "A1234567E" << false << "A1234567E" << true << true << 0 << "E"
            << "A";
        // The number calls for E, so the format passes, the value fails and the error stays 0.
        QTest::newRow("wrong letter")
            << "1234567A" << false << "1234567A" << true << false << 0 << "E"
            << "";
        QTest::newRow("0000000C") << "0000000C" << false << "0000000C" << true << true << 0 << "C"
                                  << "";
        QTest::newRow("0100000D") << "0100000D" << false << "0100000D" << true << true << 0 << "D"
                                  << "";
        QTest::newRow("9999999S") << "9999999S" << false << "9999999S" << true << true << 0 << "S"
                                  << "";
        QTest::newRow("auto letter") << "123n" << true << "0000123N" << true << true << 0 << "N"
                                     << "";
        // Padding goes between the type letter and the number, bringing 123 to seven digits.
        QTest::newRow("auto type") << "a123n" << true << "A0000123N" << true << true << 0 << "N"
                                   << "A";
        QTest::newRow("auto seven digits")
            << "1234567" << true << "1234567" << false << false << 2 << ""
            << "";
        // Eight characters already have full length, so the final 8 is taken as the control
        // character. The number is then 1234567, which calls for E, and just the value fails.
        QTest::newRow("auto leaves eight")
            << "12345678" << true << "12345678" << true << false << 0 << "E"
            << "";
        QTest::newRow("too long") << "12345678E" << false << "12345678E" << false << false << 1
                                  << ""
                                  << "";
        QTest::newRow("too long with type")
            << "A12345678E" << false << "A12345678E" << false << false << 1 << ""
            << "";
        QTest::newRow("too short") << "123456E" << false << "123456E" << false << false << 2 << ""
                                   << "";
        QTest::newRow("letter in number")
            << "1234X67E" << false << "1234X67E" << false << false << 5 << ""
            << "";
        // The length is right for a text with a type, but the B falls where the first digit
        // belongs.
        QTest::newRow("two type letters")
            << "AB234567E" << false << "AB234567E" << false << false << 5 << ""
            << "";
        QTest::newRow("lower case")
            << " a1234567e " << false << "A1234567E" << true << true << 0 << "E"
            << "A";
        // Empty text carries no error, yet neither verdict is positive.
        QTest::newRow("empty") << "" << false << "" << false << false << 0 << ""
                               << "";
    }
    void cases()
    {
        QFETCH(QString, text);
        QFETCH(bool, auto_);
        QFETCH(QString, held);
        QFETCH(bool, fmt);
        QFETCH(bool, val);
        QFETCH(int, error);
        QFETCH(QString, letra);
        QFETCH(QString, tipo);
        clsValNumFijo n;
        // Set before the write so that the text is padded when it is analysed.
        n.booAutoFormato(auto_);
        n.strValor(text);
        QCOMPARE(n.strValor(), held);
        QCOMPARE(n.booFmtCorrecto(), fmt);
        QCOMPARE(n.booValCorrecto(), val);
        QCOMPARE(int(n.intError()), error);
        QCOMPARE(n.strLetraControl(), letra);
        QCOMPARE(n.strTipo(), tipo);
        // Given again, nothing changes.
        n.strValor(text);
        QCOMPARE(n.booValCorrecto(), val);
        QCOMPARE(int(n.intError()), error);
    }
};

QZ_REGISTER_TEST(tst_clsValNumFijo)
#include "tst_clsValNumFijo.moc"
