/*
 * Checks how clsValNumero takes a number text apart into sign, leading zeros, whole part,
 * separator and decimals, and converts it to a double. A table compares the full set of properties
 * for accepted and rejected texts. Further tests change the valid separators after a write, format
 * the whole part in thousands, and provoke runtime errors, which must end as error 100 and a
 * recorded message box and not leave the class.
 */
#include "TestRegistry.h"
#include "general/clsValNumero.h"
#include "platform/MessageService.h"

#include <QTest>
#include <cmath>

using general::clsValNumero;

class tst_clsValNumero : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // For accepted text without a separator the separador column is a blank; for rejected text it
    // is empty, which lets analyse tell the two apart. Error codes in the rows are 1 for a bad
    // first character, 2 for a bad later one and 3 for a second separator.
    void analyse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("entero");
        QTest::addColumn<int>("enteros");
        QTest::addColumn<int>("ceros");
        QTest::addColumn<QString>("separador");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("signo");
        QTest::addColumn<bool>("cero");

        QTest::newRow("123") << "123" << 0 << "123" << 3 << 0 << " "
                             << "" << 0 << 123.0 << "" << false;
        // Leading zeros are counted and dropped from the whole part, while the trailing zero of
        // the decimals is kept.
        QTest::newRow("-0012,50") << "-0012,50" << 0 << "12" << 2 << 2 << ","
                                  << "50" << 2 << -12.5 << "-" << false;
        // The last zero stays as the whole part, so three zeros count as two leading ones.
        QTest::newRow("000") << "000" << 0 << "0" << 1 << 2 << " "
                             << "" << 0 << 0.0 << "" << true;
        QTest::newRow("0.05") << "0.05" << 0 << "0" << 1 << 0 << "."
                              << "05" << 2 << 0.05 << "" << false;
        // A separator with nothing behind it is accepted and still makes the number a decimal one.
        QTest::newRow("5.") << "5." << 0 << "5" << 1 << 0 << "."
                            << "" << 0 << 5.0 << "" << false;
        // After a sign the whole part may be missing; without a sign, as in the .5 row below, the
        // same text gives error 1.
        QTest::newRow("-.5") << "-.5" << 0 << "" << 0 << 0 << "."
                             << "5" << 1 << -0.5 << "-" << false;
        QTest::newRow("+") << "+" << 0 << "" << 0 << 0 << " "
                           << "" << 0 << 0.0 << "+" << true;
        // A leading blank takes the place of a sign and is reported as one. Alone it is accepted
        // and counts as zero.
        QTest::newRow("blank") << " " << 0 << "" << 0 << 0 << " "
                               << "" << 0 << 0.0 << " " << true;
        QTest::newRow("leading blank") << " 12" << 0 << "12" << 2 << 0 << " "
                                       << "" << 0 << 12.0 << " " << false;
        QTest::newRow(".5") << ".5" << 1 << "" << 0 << 0 << ""
                            << "" << 0 << 0.0 << "" << false;
        QTest::newRow("trailing blank") << "12 " << 2 << "" << 0 << 0 << ""
                                        << "" << 0 << 0.0 << "" << false;
        // Thousands separators are not accepted on input: the point is taken as the decimal
        // separator, so the comma is a second one.
        QTest::newRow("thousands") << "1.234,56" << 3 << "" << 0 << 0 << ""
                                   << "" << 0 << 0.0 << "" << false;
        QTest::newRow("1,2,3") << "1,2,3" << 3 << "" << 0 << 0 << ""
                               << "" << 0 << 0.0 << "" << false;
        QTest::newRow("12a") << "12a" << 2 << "" << 0 << 0 << ""
                             << "" << 0 << 0.0 << "" << false;
        QTest::newRow("a12") << "a12" << 1 << "" << 0 << 0 << ""
                             << "" << 0 << 0.0 << "" << false;
    }
    void analyse()
    {
        QFETCH(QString, text);
        QFETCH(int, error);
        QFETCH(QString, entero);
        QFETCH(int, enteros);
        QFETCH(int, ceros);
        QFETCH(QString, separador);
        QFETCH(QString, decimal);
        QFETCH(int, decimales);
        QFETCH(double, valor);
        QFETCH(QString, signo);
        QFETCH(bool, cero);

        clsValNumero n;
        n.strValor(text);
        QCOMPARE(n.strValor(), text);
        QCOMPARE(int(n.intError()), error);
        QCOMPARE(n.booFmt_Correcto(), error == 0);
        QCOMPARE(n.booVal_Correcto(), error == 0);
        QCOMPARE(n.strValor_Entero(), entero);
        QCOMPARE(int(n.intNum_Enteros()), enteros);
        QCOMPARE(int(n.intNum_Ceros_Izquierda()), ceros);
        QCOMPARE(n.strSeparador_Decimal(), separador);
        // The separator decides this, not the number of decimals, so "5." is expected to be
        // decimal.
        QCOMPARE(n.booEs_Decimal(), error == 0 && separador != " ");
        QCOMPARE(n.strValor_Decimal(), decimal);
        QCOMPARE(int(n.intNum_Decimales()), decimales);
        QCOMPARE(n.dblValor_Numerico(), valor);
        QCOMPARE(n.strSigno(), signo);
        QCOMPARE(n.booTiene_Signo(), !signo.isEmpty());
        QCOMPARE(n.booNegativo(), signo == "-");
        // Zero counts as positive unless the text starts with a minus; rejected text is neither
        // positive nor negative.
        QCOMPARE(n.booPositivo(), error == 0 && signo != "-");
        QCOMPARE(n.booEs_Cero(), cero);
    }

    void minusAloneIsMinusZero()
    {
        clsValNumero n;
        n.strValor("-");
        QVERIFY(n.booEs_Cero());
        // Minus zero compares equal to zero, so the sign bit is the way to tell them apart.
        QVERIFY(std::signbit(n.dblValor_Numerico()));
        QCOMPARE(n.strEntero_con_miles(), QString());
    }

    void decimalValueAsWholeNumber()
    {
        clsValNumero n;
        n.strValor("3,05");
        // The decimals are read as a whole number of their own: "05" gives 5, not 0.05.
        QCOMPARE(n.dblValor_Decimal(), 5.0);
        QCOMPARE(n.dblValor_Entero(), 3.0);
    }

    // With an empty list a character that is no digit can serve as the separator, so 12x5 reads as
    // 12.5.
    void anySeparatorWhenListEmpty()
    {
        clsValNumero n;
        n.strSeparadores_Decimales_Validos("");
        n.strValor("12x5");
        QVERIFY(n.booVal_Correcto());
        QCOMPARE(n.strSeparador_Decimal(), QString("x"));
        QCOMPARE(n.dblValor_Numerico(), 12.5);
    }

    // Changing the list analyses the held text again without a new write. Once the point is off
    // the list it is an ordinary bad character, so the error is 2 and the number falls back to 0;
    // putting it back restores 1.5.
    void separatorChangeAnalysesAgain()
    {
        clsValNumero n;
        n.strValor("1.5");
        QVERIFY(n.booVal_Correcto());
        n.strSeparadores_Decimales_Validos(",");
        QCOMPARE(int(n.intError()), 2);
        QVERIFY(!n.booFmt_Correcto());
        QVERIFY(!n.booVal_Correcto());
        QCOMPARE(n.dblValor_Numerico(), 0.0);
        n.strSeparadores_Decimales_Validos(".,");
        QVERIFY(n.booVal_Correcto());
        QCOMPARE(n.dblValor_Numerico(), 1.5);
    }

    void sameTextNotAnalysedAgain()
    {
        clsValNumero n;
        n.strValor("12a");
        QCOMPARE(int(n.intError()), 2);
        n.strValor("12a");
        QCOMPARE(int(n.intError()), 2);
        // Empty text clears the earlier error but does not count as a correct format.
        n.strValor("");
        QCOMPARE(int(n.intError()), 0);
        QVERIFY(!n.booFmt_Correcto());
        QCOMPARE(n.strValor(), QString());
    }

    // The separator column cannot express a missing argument, so the word omit stands for it and
    // thousands then calls the method without one. An empty separator is a different case and
    // leaves the digits ungrouped.
    void thousands_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator"); // "omit" for no argument
        QTest::addColumn<QString>("expected");
        QTest::newRow("default") << "1234567,8"
                                 << "omit"
                                 << "1.234.567";
        QTest::newRow("blank") << "1234567"
                               << " "
                               << "1 234 567";
        // Of a longer separator the first character is used.
        QTest::newRow("first character") << "1234"
                                         << "*-"
                                         << "1*234";
        QTest::newRow("empty argument") << "1234"
                                        << ""
                                        << "1234";
        QTest::newRow("three digits") << "999"
                                      << "omit"
                                      << "999";
        QTest::newRow("leading zeros dropped") << "0001000"
                                               << "omit"
                                               << "1.000";
        QTest::newRow("rejected") << "12a"
                                  << "omit"
                                  << "";
    }
    void thousands()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(QString, expected);
        clsValNumero n;
        n.strValor(text);
        QCOMPARE(separator == "omit" ? n.strEntero_con_miles() : n.strEntero_con_miles(separator),
                 expected);
    }

    // 310 nines are about 1e310, beyond the largest double of about 1.8e308, so the text is well
    // formed but cannot be converted.
    void overflowIsTrapped()
    {
        // The recorder has to exist before the write, because the box is raised during the
        // analysis.
        platform::ScopedMessageRecorder boxes;
        clsValNumero n;
        n.strValor(QString(310, QChar('9')));
        QCOMPARE(int(n.intError()), 100);
        QVERIFY(!n.booFmt_Correcto());
        QVERIFY(!n.booVal_Correcto());
        QCOMPARE(boxes->titles(), QStringList{"Analizar"});
        QVERIFY(boxes->texts().first().startsWith("[6]:"));
    }

    // The failure comes from the formatting call, not from the write: 1234 itself is valid. The
    // call returns empty text, and the box title carries the class prefix that the one from the
    // analysis lacks.
    void nullSeparatorIsTrapped()
    {
        platform::ScopedMessageRecorder boxes;
        clsValNumero n;
        n.strValor("1234");
        QCOMPARE(n.strEntero_con_miles(runtime::Variant::null()), QString());
        QCOMPARE(int(n.intError()), 100);
        QCOMPARE(boxes->titles(), QStringList{"[ValNumero]strEntero_con_miles"});
    }
};

QZ_REGISTER_TEST(tst_clsValNumero)
#include "tst_clsValNumero.moc"
