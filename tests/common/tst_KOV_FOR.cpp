/*
 * Checks the conversions between typed text, amounts and screen text, from the full routines down
 * to the small text steps they could be built on. Amounts are rounded half away from zero: to two
 * decimals for code E, to whole units for other codes. Screen text uses a point for thousands and
 * a comma for decimals, and shows zero as an empty text. Most slots read rows from their _data
 * slot; where message boxes matter, a ScopedMessageRecorder catches them and cajas turns them into
 * comparable lines. Expected amounts are written with a decimal point and read by importe.
 */
#include "Importes.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "common/KOV_FOR.h"

#include <QTest>

using namespace common::KOV_FOR;

namespace {
// Builds the line that cajas is expected to give for one box: the module's title with the
// routine's name, a bar, then the message. texto is read as UTF-8, so accents in it survive.
QString caja(const char *rutina, const char *texto)
{
    return QStringLiteral("Funciones generales de conversión de formatos:") +
           QLatin1String(rutina) + QLatin1Char('|') + QString::fromUtf8(texto);
}
} // namespace

class tst_KOV_FOR : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void strCurrencyBAS_PAN_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("moneda");
        QTest::addColumn<QString>("esperado");
        // A lone separator is taken as the decimal one, whether point or comma, so this row and
        // the next give the same text.
        QTest::newRow("point") << "1234.5"
                               << "E"
                               << "1.234,50";
        QTest::newRow("comma") << "1234,5"
                               << "E"
                               << "1.234,50";
        QTest::newRow("blanks, trailing zero") << " 1234,50 "
                                               << "E"
                                               << "1.234,50";
        QTest::newRow("plus, three decimals") << "+1234.500"
                                              << "E"
                                              << "1.234,50";
        // The third decimal is 7, so 1234,567 goes up to 1234,57 before the thousands point is put
        // in.
        QTest::newRow("rounded") << "1234,567"
                                 << "E"
                                 << "1.234,57";
        QTest::newRow("million") << "1000000"
                                 << "E"
                                 << "1.000.000,00";
        QTest::newRow("negative") << "-12"
                                  << "E"
                                  << "-12,00";
        QTest::newRow("below one") << "0,5"
                                   << "E"
                                   << "0,50";
        // At two decimals -0.004 becomes zero, and zero is shown as an empty text with no minus
        // sign left over.
        QTest::newRow("rounds to zero") << "-0.004"
                                        << "E"
                                        << "";
        QTest::newRow("zero") << "0"
                              << "E"
                              << "";
        QTest::newRow("minus zero") << "-0"
                                    << "E"
                                    << "";
        QTest::newRow("zero decimals") << "0,00"
                                       << "E"
                                       << "";
        QTest::newRow("empty") << ""
                               << "E"
                               << "";
        // Text without digits counts as zero and not as a failure: the test still expects ok to be
        // true.
        QTest::newRow("letters") << "abc"
                                 << "E"
                                 << "";
        // Looks like one thousand two hundred and thirty-four, but a single point is decimal:
        // 1.234 is rounded to 1,23.
        QTest::newRow("single separator is decimal") << "1.234"
                                                     << "E"
                                                     << "1,23";
        QTest::newRow("half away") << "2,345"
                                   << "E"
                                   << "2,35";
        // The half moves away from zero on the negative side too: -2,345 gives -2,35, not -2,34.
        QTest::newRow("half away negative") << "-2,345"
                                            << "E"
                                            << "-2,35";
        // Rounding .995 to two places carries out of the decimals, so the integer part goes from 0
        // to 1.
        QTest::newRow("carry") << ".995"
                               << "E"
                               << "1,00";
        // The code is compared with regard to case, so "e" is not E. The amount is rounded to
        // whole units, 2,5 to 3, yet still shown with two decimals.
        QTest::newRow("lower-case code") << "2,5"
                                         << "e"
                                         << "3,00";
        // With P both the rounding and the display have no decimals, so 0,5 becomes 1 without a
        // comma.
        QTest::newRow("P half") << "0,5"
                                << "P"
                                << "1";
        QTest::newRow("P negative half") << "-0,5"
                                         << "P"
                                         << "-1";
        QTest::newRow("P grouped") << "1234,5"
                                   << "P"
                                   << "1.235";
        // 40000 leading zeros add nothing to the value; the length of the text alone must not fail
        // or change the amount.
        QTest::newRow("long text")
            << QString(40000, QLatin1Char('0')) + QStringLiteral("1,5") << "E"
            << "1,50";
    }
    void strCurrencyBAS_PAN()
    {
        QFETCH(QString, texto);
        QFETCH(QString, moneda);
        platform::ScopedMessageRecorder rec;
        // Starts false so that the check below proves the routine sets it on success.
        bool ok = false;
        QTEST(common::KOV_FOR::strCurrencyBAS_PAN(texto, moneda, &ok), "esperado");
        QVERIFY(ok);
        QVERIFY(rec->messages().empty());
    }
    // An integer part beyond the currency range fails the amount; its decimals alone
    // would be a wrong amount.
    // Plain amounts are read and written in one pass: the same text, flag and boxes as
    // the long way (read to its value, then written), for any sign, length, separator
    // and places, near the largest amount too, in each currency.
    void strCurrencyBAS_PANAsTheLongWay()
    {
        // Picked for the edges. 922337203685476,995 carries to 922337203685477 when rounded to
        // cents, right below the top of the currency range. -0,005 and -0,004 fall on the two
        // sides of the rounding limit, and the last few are a bare sign, inner blanks, mixed
        // separators and a letter among digits.
        QStringList textos = {"",
                              "  ",
                              " 12,5 ",
                              "922337203685476,995",
                              "922337203685477",
                              "-922337203685476,99",
                              "0000000000000000000012,5",
                              "-0,005",
                              "-0,004",
                              "+7.",
                              ",25",
                              "-",
                              "1 2",
                              "1.234,5",
                              "12e3"};
        textos << testsupport::randomAmountTexts(20000, 6, 0xD1B54A32D192ED03ULL);
        platform::ScopedMessageRecorder rec;
        for (const QString &t : textos) {
            // X is neither E nor P: it rounds to whole units but shows two decimals, so the three
            // codes take three different ways.
            for (const char *moneda : {"E", "P", "X"}) {
                // escrito starts true because the writing step is left out when reading fails; the
                // failure then shows through leido alone.
                bool leido = true, escrito = true;
                const runtime::Currency valor = common::KOV_FOR::curBAS_VAL(t, moneda, &leido);
                // A failed reading expects an empty text. Writing the 0 it returns would also give
                // an empty text, but could hide which step failed.
                const QString esperado =
                    leido ? common::KOV_FOR::strCurrencyVAL_PAN(valor, moneda, &escrito) : "";
                // The boxes of the long way are set aside and the recorder emptied, so that those
                // of the single call can be compared on their own.
                const QStringList cajasLargo = cajas(*rec);
                rec->clear();
                bool ok = true;
                QCOMPARE(common::KOV_FOR::strCurrencyBAS_PAN(t, moneda, &ok), esperado);
                // The single call must report a failure of either step, reading or writing.
                QCOMPARE(ok, leido && escrito);
                QCOMPARE(cajas(*rec), cajasLargo);
                // Emptied again, or these boxes would count for the next text or code.
                rec->clear();
            }
        }
    }

    void importeDemasiadoGrande()
    {
        platform::ScopedMessageRecorder rec;
        // Starts true, and is set back to true before each call, so that every QVERIFY proves that
        // this call cleared it.
        bool ok = true;
        // The integer part is above 922337203685477, the largest whole amount the currency type
        // holds. The result is 0 and not the 0,25 that the decimals alone would give.
        QCOMPARE(common::KOV_FOR::curBAS_VAL(QStringLiteral("9223372036854780,25"),
                                             QStringLiteral("E"), &ok),
                 importe("0"));
        QVERIFY(!ok);
        ok = true;
        QCOMPARE(common::KOV_FOR::strCurrencyBAS_PAN(QStringLiteral("-12345678901234567,5"),
                                                     QStringLiteral("E"), &ok),
                 QString());
        QVERIFY(!ok);
        ok = true;
        // One more than the largest whole amount, so it fails in the integer part before the
        // decimals can matter.
        QCOMPARE(common::KOV_FOR::curCrearCurrency(QStringLiteral("-"),
                                                   QStringLiteral("922337203685478"),
                                                   QStringLiteral("5"), QStringLiteral("E"), &ok),
                 importe("0"));
        QVERIFY(!ok);
        const QString desbordamiento = caja("curCrearCurrency", "Desbordamiento");
        // Each of the three calls gives exactly one box. The first two enter through other
        // routines, but their boxes name curCrearCurrency as well.
        QCOMPARE(cajas(*rec), (QStringList{desbordamiento, desbordamiento, desbordamiento}));
    }

    void curBAS_VAL_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("moneda");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("E rounds to cents") << "1234,567"
                                           << "E"
                                           << "1234.57";
        // Half a cent below zero goes away from zero, to one whole cent.
        QTest::newRow("E half away negative") << "-0,005"
                                              << "E"
                                              << "-0.01";
        // The point is decimal here too, and the half goes up: 1234.5 gives 1235.
        QTest::newRow("P whole") << "1234.5"
                                 << "P"
                                 << "1235";
        QTest::newRow("empty") << ""
                               << "E"
                               << "0";
        // Text without digits reads as 0 with ok true, so a caller cannot tell it from a typed
        // zero by the flag.
        QTest::newRow("letters") << "abc"
                                 << "E"
                                 << "0";
        QTest::newRow("carry") << ".995"
                               << "E"
                               << "1";
        QTest::newRow("2,345") << "2,345"
                               << "E"
                               << "2.35";
        QTest::newRow("-2,345") << "-2,345"
                                << "E"
                                << "-2.35";
        QTest::newRow("P 0,5") << "0,5"
                               << "P"
                               << "1";
        QTest::newRow("P -0,5") << "-0,5"
                                << "P"
                                << "-1";
        // As in the screen rows, "e" is not E and 2,5 is rounded to a whole 3.
        QTest::newRow("lower-case code") << "2,5"
                                         << "e"
                                         << "3";
        // The type ends at 922337203685477.5807, so .58 is the highest number of cents that still
        // fits under it.
        QTest::newRow("largest cents") << "922337203685477,58"
                                       << "E"
                                       << "922337203685477.58";
        QTest::newRow("smallest whole") << "-922337203685477"
                                        << "P"
                                        << "-922337203685477";
    }
    void curBAS_VAL()
    {
        QFETCH(QString, texto);
        QFETCH(QString, moneda);
        QFETCH(QString, esperado);
        // Starts false, so a success has to be reported and not just left alone.
        bool ok = false;
        QCOMPARE(common::KOV_FOR::curBAS_VAL(texto, moneda, &ok), importe(esperado));
        QVERIFY(ok);
    }

    void strCurrencyVAL_BAS_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("moneda");
        QTest::addColumn<QString>("esperado");
        // Rounded to the code's places first: 1234.5678 has four decimals and comes out with two,
        // after a decimal point and without thousands marks.
        QTest::newRow("E") << "1234.5678"
                           << "E"
                           << "1234.57";
        QTest::newRow("P negative half") << "-0.5"
                                         << "P"
                                         << "-1";
        // Only the zeros after the decimal point are dropped; those of 1200 belong to the number.
        QTest::newRow("no trailing zeros") << "1200"
                                           << "E"
                                           << "1200";
        QTest::newRow("zero") << "0"
                              << "E"
                              << "0";
        // This form writes zero as "0", where the screen form gives an empty text; the minus sign
        // goes with the rounding.
        QTest::newRow("rounds to zero") << "-0.004"
                                        << "E"
                                        << "0";
        QTest::newRow("decimals kept short") << "0.5"
                                             << "E"
                                             << "0.5";
    }
    void strCurrencyVAL_BAS()
    {
        QFETCH(QString, valor);
        QFETCH(QString, moneda);
        QTEST(common::KOV_FOR::strCurrencyVAL_BAS(importe(valor), moneda), "esperado");
    }

    void strCurrencyVAL_PAN_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("moneda");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("E") << "-1234.5"
                           << "E"
                           << "-1.234,50";
        // With P the half is rounded first, 1234.5 to 1235, and the thousands point is set after
        // that.
        QTest::newRow("P") << "1234.5"
                           << "P"
                           << "1.235";
        // A code other than E and P is rounded to whole units, 2.5 to 3, and then given two
        // decimals that are zero.
        QTest::newRow("other code shows two") << "2.5"
                                              << "X"
                                              << "3,00";
        QTest::newRow("zero") << "0"
                              << "E"
                              << "";
        // The integer part is 0, so the sign has to come from the amount itself and not from that
        // part.
        QTest::newRow("small") << "-0.05"
                               << "E"
                               << "-0,05";
    }
    void strCurrencyVAL_PAN()
    {
        QFETCH(QString, valor);
        QFETCH(QString, moneda);
        QTEST(common::KOV_FOR::strCurrencyVAL_PAN(importe(valor), moneda), "esperado");
    }

    void strFormalizarValorBaseDatos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // No currency is given to this routine, and the rows show no rounding: the value keeps its
        // decimals and loses only useless zeros.
        QTest::newRow("comma, blanks") << " 1234,50 "
                                       << "1234.5";
        // With both marks present the comma is the decimal one and the point is dropped as a
        // thousands mark: -1.234,5 becomes -1234.5.
        QTest::newRow("grouped negative") << "-1.234,5"
                                          << "-1234.5";
        QTest::newRow("plus, zeros") << "+007"
                                     << "7";
        // Once the digits turn out to be zero the minus sign is dropped, so "-0" is never
        // expected.
        QTest::newRow("minus zero") << "-0,00"
                                    << "0";
        QTest::newRow("trailing letters") << "12abc"
                                          << "12";
        QTest::newRow("letters") << "abc"
                                 << "0";
        // A lone point is decimal, and all three decimals stay: 1.234 is not turned into 1234 or
        // cut to two places.
        QTest::newRow("single point") << "1.234"
                                      << "1.234";
        QTest::newRow("empty") << ""
                               << "0";
        // A sign without digits is zero, as an empty text is.
        QTest::newRow("sign only") << " - "
                                   << "0";
        QTest::newRow("small negative") << "-0,05"
                                        << "-0.05";
        QTest::newRow("whole") << "1200"
                               << "1200";
    }
    void strFormalizarValorBaseDatos()
    {
        QFETCH(QString, texto);
        QTEST(common::KOV_FOR::strFormalizarValorBaseDatos(texto), "esperado");
    }

    void voidTrocearNumero_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("signo");
        QTest::addColumn<QString>("enteros");
        QTest::addColumn<QString>("decimales");
        // The test names "." as the decimal separator, so the comma is passed over as a thousands
        // mark: -1,234.50 splits into -, 1234 and 5, the last zero dropped.
        QTest::newRow("grouped") << "-1,234.50"
                                 << "-"
                                 << "1234"
                                 << "5";
        // With the separator given, the parts come out completed: a missing sign is + and missing
        // integer digits are 0.
        QTest::newRow("point first") << ".5"
                                     << "+"
                                     << "0"
                                     << "5";
        QTest::newRow("whole") << "7"
                               << "+"
                               << "7"
                               << "0";
        QTest::newRow("letters") << "abc"
                                 << "+"
                                 << "0"
                                 << "0";
        QTest::newRow("empty") << "  "
                               << "+"
                               << "0"
                               << "0";
        // Blanks after the sign are skipped, zeros go from the left of 0012 and from the right of
        // 3400.
        QTest::newRow("sign and blanks") << " + 0012.3400 "
                                         << "+"
                                         << "12"
                                         << "34";
    }
    void voidTrocearNumero()
    {
        QFETCH(QString, texto);
        // The parts start as "x" so that one the routine fails to set shows up, even where an
        // empty text or 0 is expected.
        QString s = "x", e = "x", d = "x";
        common::KOV_FOR::voidTrocearNumero(texto, s, e, d, QStringLiteral("."));
        QTEST(s, "signo");
        QTEST(e, "enteros");
        QTEST(d, "decimales");
    }

    // The user's number as typed: the separator is chosen from the text itself.
    void voidTrocearNumeroTecleado_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("signo");
        QTest::addColumn<QString>("enteros");
        QTest::addColumn<QString>("decimales");
        // The comma comes after the point, so it is the decimal separator and the point only marks
        // thousands.
        QTest::newRow("thousands point and comma") << "-1.234,56"
                                                   << "-"
                                                   << "1234"
                                                   << "56";
        // Without a separator given the parts stay as typed: no + is supplied for the missing
        // sign.
        QTest::newRow("single point is decimal") << "1.234"
                                                 << ""
                                                 << "1"
                                                 << "234";
        // The same mark twice cannot be decimal, so every digit goes to the integer part and the
        // decimals stay empty.
        QTest::newRow("two points are thousands") << "1.234.567"
                                                  << ""
                                                  << "1234567"
                                                  << "";
        // The first comma opens the decimals; the second is skipped and its digit joins them,
        // giving 34. Two commas are thus not treated like two points.
        QTest::newRow("second comma changes nothing") << "12,3,4"
                                                      << ""
                                                      << "12"
                                                      << "34";
        // The integer part stays empty here, where the form with a given separator would answer 0.
        QTest::newRow("no integer digits") << ",5"
                                           << ""
                                           << ""
                                           << "5";
        QTest::newRow("plus sign") << "+7"
                                   << "+"
                                   << "7"
                                   << "";
        QTest::newRow("three blanks") << "   "
                                      << ""
                                      << ""
                                      << "";
        QTest::newRow("letters and blanks skipped") << " 1 2a,3 "
                                                    << ""
                                                    << "12"
                                                    << "3";
        // A sign counts only in front of the digits. Inside the number it is skipped like a
        // letter, so 1-2 reads as 12 and not as a negative number.
        QTest::newRow("sign inside skipped") << "1-2"
                                             << ""
                                             << "12"
                                             << "";
    }

    void voidTrocearNumeroTecleado()
    {
        QFETCH(QString, texto);
        QString s = "x", e = "x", d = "x";
        common::KOV_FOR::voidTrocearNumero(texto, s, e, d);
        QTEST(s, "signo");
        QTEST(e, "enteros");
        QTEST(d, "decimales");
    }

    void strRedondearDecimales_data()
    {
        QTest::addColumn<QString>("digitos");
        QTest::addColumn<int>("posiciones");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QStringList>("mensajes");
        const QStringList ninguno;
        // The digits are those after the decimal separator, so "5" means 0,5 and not five units;
        // no zero is added to reach two places.
        QTest::newRow("5, 2") << "5" << 2 << "0,5" << ninguno;
        QTest::newRow("125, 2") << "125" << 2 << "0,13" << ninguno;
        // All dropped digits are judged at once: 0,12499 is under the half and stays 0,12.
        // Rounding digit by digit would go through 0,125 and end at 0,13.
        QTest::newRow("12499, 2") << "12499" << 2 << "0,12" << ninguno;
        // 0,995 carries into the units and the result is "1", without a comma or zeros.
        QTest::newRow("995, 2") << "995" << 2 << "1" << ninguno;
        // With no places kept, 0,5 is the half itself and goes to 1, while the 4 in the next row
        // goes to 0.
        QTest::newRow("5, 0") << "5" << 0 << "1" << ninguno;
        QTest::newRow("4, 0") << "4" << 0 << "0" << ninguno;
        QTest::newRow("exact") << "12" << 2 << "0,12" << ninguno;
        // 402 digits are more than a number type holds exactly; the result must still be that of
        // 0,129 and so on, with no box.
        QTest::newRow("many dropped digits")
            << QStringLiteral("12") + QString(400, '9') << 2 << "0,13" << ninguno;
        // A text that is not digits gives 0 and one box, so this mistake is told to the user and
        // not just swallowed.
        QTest::newRow("unreadable")
            << "x" << 2 << "0"
            << QStringList{caja("strRedondearDecimales", "No coinciden los tipos")};
    }
    void strRedondearDecimales()
    {
        QFETCH(QString, digitos);
        QFETCH(int, posiciones);
        platform::ScopedMessageRecorder rec;
        QTEST(common::KOV_FOR::strRedondearDecimales(digitos, posiciones), "esperado");
        QTEST(cajas(*rec), "mensajes");
    }

    void curCrearCurrency_data()
    {
        QTest::addColumn<QString>("signo");
        QTest::addColumn<QString>("enteros");
        QTest::addColumn<QString>("decimales");
        QTest::addColumn<QString>("moneda");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("E") << "+"
                           << "1234"
                           << "567"
                           << "E"
                           << "1234.57";
        // The zeros in front count: 005 is five thousandths, which rounds to one cent and takes
        // the sign.
        QTest::newRow("negative half") << "-"
                                       << "0"
                                       << "005"
                                       << "E"
                                       << "-0.01";
        // The carry from 995 reaches the integer part, so 0 becomes 1 and no decimals remain.
        QTest::newRow("carry") << "+"
                               << "0"
                               << "995"
                               << "E"
                               << "1";
        QTest::newRow("P") << "+"
                           << "1"
                           << "5"
                           << "P"
                           << "2";
        // Empty parts stand for zero, and the check on the recorder shows that they bring up no
        // box.
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << "E"
                               << "0";
        // The mirror of the largest amount in cents; the sign must not push it out of range.
        QTest::newRow("smallest") << "-"
                                  << "922337203685477"
                                  << "58"
                                  << "E"
                                  << "-922337203685477.58";
    }
    void curCrearCurrency()
    {
        QFETCH(QString, signo);
        QFETCH(QString, enteros);
        QFETCH(QString, decimales);
        QFETCH(QString, moneda);
        QFETCH(QString, esperado);
        platform::ScopedMessageRecorder rec;
        QCOMPARE(common::KOV_FOR::curCrearCurrency(signo, enteros, decimales, moneda),
                 importe(esperado));
        QVERIFY(rec->messages().empty());
    }

    void lngPotencia_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("exponente");
        QTest::addColumn<double>("esperado");
        QTest::newRow("10^2") << 10 << 2 << 100.0;
        QTest::newRow("10^0") << 10 << 0 << 1.0;
        // The result is 0 and not 0.1: a negative exponent gives no fraction.
        QTest::newRow("negative exponent") << 10 << -1 << 0.0;
        QTest::newRow("2^10") << 2 << 10 << 1024.0;
        // 10^12 does not fit in 32 bits, which is why the results are compared as double.
        QTest::newRow("beyond 32 bits") << 10 << 12 << 1e12;
    }
    void lngPotencia()
    {
        QFETCH(int, base);
        QFETCH(int, exponente);
        QTEST(common::KOV_FOR::lngPotencia(base, exponente), "esperado");
    }

    void StrValorPantalla_data()
    {
        QTest::addColumn<QString>("signo");
        QTest::addColumn<QString>("enteros");
        QTest::addColumn<QString>("decimales");
        QTest::addColumn<int>("posiciones");
        QTest::addColumn<bool>("miles");
        QTest::addColumn<QString>("esperado");
        // This step cuts and does not round: of 129 the 12 is shown, where rounding would give 13.
        // A caller that wants rounding has to do it before.
        QTest::newRow("extra decimals cut") << "+"
                                            << "1234"
                                            << "129" << 2 << true << "1.234,12";
        QTest::newRow("small negative") << "-"
                                        << "0"
                                        << "05" << 2 << true << "-0,05";
        // Zero is shown as an empty text even when a minus sign comes with it.
        QTest::newRow("zero") << "-"
                              << "0"
                              << "0" << 2 << true << "";
        // Missing decimals are filled with zeros up to the places asked for.
        QTest::newRow("padded") << "+"
                                << "12"
                                << "" << 2 << false << "12,00";
        QTest::newRow("no places") << "+"
                                   << "1234"
                                   << "5" << 0 << true << "1.234";
        // The 5 is cut off before the test for zero, so 0,5 without places counts as zero and
        // gives an empty text.
        QTest::newRow("no places, zero") << "-"
                                         << "0"
                                         << "5" << 0 << true << "";
        // The zeros of 007 go and no thousands mark is asked for; the 0 of 50 stays, as two places
        // are shown.
        QTest::newRow("leading zeros") << ""
                                       << "007"
                                       << "50" << 2 << false << "7,50";
        // A blank text counts as empty, and empty parts are zero.
        QTest::newRow("empty texts") << ""
                                     << " "
                                     << " " << 2 << true << "";
    }
    void StrValorPantalla()
    {
        QFETCH(QString, signo);
        QFETCH(QString, enteros);
        QFETCH(QString, decimales);
        QFETCH(int, posiciones);
        QFETCH(bool, miles);
        QTEST(common::KOV_FOR::StrValorPantalla(signo, enteros, decimales, posiciones, miles),
              "esperado");
    }

    void pasosDeTexto_data()
    {
        QTest::addColumn<QString>("rutina");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("right 120") << "der"
                                   << "120"
                                   << "12";
        // At least one digit is kept, so zeros alone end as a single 0 and not as an empty text.
        QTest::newRow("right 000") << "der"
                                   << "000"
                                   << "0";
        QTest::newRow("right 0") << "der"
                                 << "0"
                                 << "0";
        // An empty text stays empty here; supplying a 0 is the work of strCeroSiVacio.
        QTest::newRow("right empty") << "der"
                                     << ""
                                     << "";
        QTest::newRow("left 007") << "izq"
                                  << "007"
                                  << "7";
        QTest::newRow("left 000") << "izq"
                                  << "000"
                                  << "0";
        QTest::newRow("digits kept") << "num"
                                     << "a1b2"
                                     << "12";
        // Nothing is left after the letters go, and the answer is then 0 and not an empty text.
        QTest::newRow("no digits") << "num"
                                   << "abc"
                                   << "0";
        QTest::newRow("zero if empty") << "cero"
                                       << "   "
                                       << "0";
        // The blanks go even when the text is not empty.
        QTest::newRow("not empty") << "cero"
                                   << " 5 "
                                   << "5";
        QTest::newRow("thousands 1234567") << "miles"
                                           << "1234567"
                                           << "1.234.567";
        QTest::newRow("thousands 123") << "miles"
                                       << "123"
                                       << "123";
        // Groups of three are counted from the right and a mark goes only between groups, so three
        // digits get none and 1000 gets its first.
        QTest::newRow("thousands 100") << "miles"
                                       << "100"
                                       << "100";
        QTest::newRow("thousands 1000") << "miles"
                                        << "1000"
                                        << "1.000";
        QTest::newRow("thousands empty") << "miles"
                                         << ""
                                         << "";
    }
    void pasosDeTexto()
    {
        QFETCH(QString, rutina);
        QFETCH(QString, texto);
        QString r;
        // The first column picks the routine. The last branch takes whatever is left, so a
        // misspelt name would run the thousands step.
        if (rutina == QLatin1String("der"))
            r = strEliminarCerosDerecha(texto);
        else if (rutina == QLatin1String("izq"))
            r = strEliminarCerosIzquierda(texto);
        else if (rutina == QLatin1String("num"))
            r = strEliminarCaracteresNoNumericos(texto);
        else if (rutina == QLatin1String("cero"))
            r = strCeroSiVacio(texto);
        else
            r = strIncorporarSeparadoresDeMiles(texto, QStringLiteral("."));
        QTEST(r, "esperado");
    }
};

QZ_REGISTER_TEST(tst_KOV_FOR)
#include "tst_KOV_FOR.moc"
