/*
 * Checks how currency amounts become plain text for the database and for files, and how an amount
 * is put together from a sign, integer digits and decimal digits. Slots with a table take their
 * rows from the _data slot of the same name, and a pseudo-random sweep compares the text with the
 * currency's own fixed text. Amounts are written as text and read by importe, with "max" and "min"
 * for the ends of the range. Where a message recorder is in scope, the messages are checked along
 * with the value.
 */
#include "Importes.h"
#include "TestRegistry.h"
#include "common/FuncConversionMoneda.h"

#include <QTest>

using namespace common::FuncConversionMoneda;

class tst_FuncConversionMoneda : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textoBaseDatos_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("1234.567, 2") << "1234.567" << 2 << "1234.57";
        QTest::newRow("-3, 2") << "-3" << 2 << "-3.00";
        QTest::newRow("0.5, 2") << "0.5" << 2 << "0.50";
        // Zero is judged on the amount before rounding: 0 gives an empty text, while -0.004 below
        // rounds to zero and still prints "0.00".
        QTest::newRow("zero") << "0" << 2 << "";
        QTest::newRow("zero, no decimals") << "0" << 0 << "";
        QTest::newRow("1234.567, 0") << "1234.567" << 0 << "1235";
        QTest::newRow("six asked") << "1.5" << 6 << "1.5000";
        QTest::newRow("rounds to zero") << "-0.004" << 2 << "0.00";
        QTest::newRow("12.5, 2") << "12.5" << 2 << "12.50";
        QTest::newRow("12.5, 0") << "12.5" << 0 << "13";
        QTest::newRow("half away, not to even") << "2.345" << 2 << "2.35";
        QTest::newRow("half away negative") << "-2.5" << 0 << "-3";
        QTest::newRow("no grouping") << "1234567.891" << 2 << "1234567.89";
        // Places below zero count as zero, so 1234.5 becomes 1235 and is not rounded to tens.
        QTest::newRow("below zero decimals") << "1234.5" << -1 << "1235";
        QTest::newRow("largest") << "max" << 4 << "922337203685477.5807";
        QTest::newRow("smallest") << "min" << 4 << "-922337203685477.5808";
    }
    void textoBaseDatos()
    {
        QFETCH(QString, valor);
        QFETCH(int, decimales);
        QFETCH(QString, esperado);
        platform::ScopedMessageRecorder rec;
        QCOMPARE(strCurrencyMEM_BAS(importe(valor), decimales), esperado);
        // The file text is the same text.
        QCOMPARE(strCurrencyMEM_FIC(importe(valor), decimales), esperado);
        QVERIFY(rec->messages().empty());
    }
    // Any amount and places: the currency's own fixed text ("." point, halves away from
    // zero), zero as the empty text, a negative that rounds to zero without its sign.
    void textoBaseDatosComoFijo()
    {
        // A fixed seed repeats the same amounts on each run. It must not be zero, because xorshift
        // never leaves zero.
        quint64 x = 0x9E6C63D0676A9A99ULL;
        platform::ScopedMessageRecorder rec;
        for (int i = 0; i < 20000; ++i) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            // The shift runs from 2 to 62, so the value stays below 2^62, the change of sign
            // cannot overflow, and small amounts come up as well as large ones.
            const int64_t raw = int64_t(x >> (2 + x % 61)) * ((x >> 9) % 2 ? -1 : 1);
            const int decimales = int(x % 8) - 2;
            const runtime::Currency c = runtime::Currency::fromRaw(raw);
            const QString esperado = c.isZero() ? QString() : c.toFixed(decimales);
            QCOMPARE(strCurrencyMEM_BAS(c, decimales), esperado);
        }
        QVERIFY(rec->messages().empty());
    }

    void decimalesFueraDe16Bits()
    {
        platform::ScopedMessageRecorder rec;
        // Both 70000 and -70000 lie outside -32768 to 32767; the result is then an empty text plus
        // a message that names the routine.
        QCOMPARE(strCurrencyMEM_BAS(importe("12.5"), 70000), QString());
        QCOMPARE(strCurrencyMEM_FIC(importe("12.5"), -70000), QString());
        QCOMPARE(cajas(*rec), (QStringList{"MEM->BAS (currency)|Desbordamiento",
                                           "MEM->FIC (currency)|Desbordamiento"}));
    }
    void textoParaElFichero()
    {
        // The filing driver cuts the two-decimal text into its integer and decimal digits.
        const QString t = strCurrencyMEM_FIC(importe("12.5"), 2);
        // "12.50" has five characters, so dropping three removes the point and both decimals.
        QCOMPARE(t.left(t.size() - 3), QStringLiteral("12"));
        QCOMPARE(t.right(2), QStringLiteral("50"));
    }

    void curFormarCurrency_data()
    {
        QTest::addColumn<QString>("signo");
        QTest::addColumn<QString>("enteros");
        QTest::addColumn<QString>("decimales");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QStringList>("mensajes");
        const QStringList ninguno;
        const QStringList desbordamiento{"Formar Currency|Desbordamiento"};
        QTest::newRow("-12.345") << "-"
                                 << "12"
                                 << "345"
                                 << "-12.345" << ninguno;
        QTest::newRow("0.5") << ""
                             << ""
                             << "5"
                             << "0.5" << ninguno;
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << "0" << ninguno;
        // "05" means five hundredths, so its leading zero has to survive: 3.05, not 3.5.
        QTest::newRow("05") << ""
                            << "3"
                            << "05"
                            << "3.05" << ninguno;
        QTest::newRow("plus") << " + "
                              << " 3 "
                              << " 5 "
                              << "3.5" << ninguno;
        QTest::newRow("other sign") << "x"
                                    << "3"
                                    << ""
                                    << "3" << ninguno;
        // These digits fit the range only below zero, so the parts cannot be joined as a positive
        // amount and negated afterwards.
        QTest::newRow("smallest") << "-"
                                  << "922337203685477"
                                  << "5808"
                                  << "min" << ninguno;
        QTest::newRow("integer too large") << ""
                                           << "922337203685478"
                                           << "5"
                                           << "0" << desbordamiento;
        QTest::newRow("sixteen digits") << "-"
                                        << "1234567890123456"
                                        << ""
                                        << "0" << desbordamiento;
        // An unreadable integer part counts as zero and the decimals stay, giving 0.5, whereas an
        // overflow gives 0 for the whole amount. Both clear the flag.
        QTest::newRow("not a number")
            << ""
            << "abc"
            << "5"
            << "0.5" << QStringList{"Formar Currency|No coinciden los tipos"};
    }
    void curFormarCurrency()
    {
        QFETCH(QString, signo);
        QFETCH(QString, enteros);
        QFETCH(QString, decimales);
        QFETCH(QString, esperado);
        QFETCH(QStringList, mensajes);
        platform::ScopedMessageRecorder rec;
        // Starts as the opposite of the expected flag, so a call that leaves it untouched fails
        // the row.
        bool ok = mensajes.isEmpty() ? false : true;
        // The full name is needed because this slot has the same name and would hide the function.
        QCOMPARE(common::FuncConversionMoneda::curFormarCurrency(signo, enteros, decimales, &ok),
                 importe(esperado));
        QCOMPARE(ok, mensajes.isEmpty());
        QCOMPARE(cajas(*rec), mensajes);
    }

    void separador()
    {
        QCOMPARE(strSeparadorDecimal(), QStringLiteral(","));
        QCOMPARE(strSeparadorDecimal(), QStringLiteral(","));
    }
};

QZ_REGISTER_TEST(tst_FuncConversionMoneda)
#include "tst_FuncConversionMoneda.moc"
