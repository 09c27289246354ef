/*
 * Checks the conversions between values and their text: amounts, whole numbers, strings, booleans,
 * dates and times, in both directions. Shown text uses a decimal comma and points between
 * thousands, and much of the table data settles how a point is read on the way back. Rows come
 * from the _data slot that shares a test's name, and QTEST compares a result with the column it
 * names. Amounts travel through the tables as text and are read by importe, so a row can ask for
 * the exact ends of the range with "max" and "min". Conversions that can fail run under a message
 * recorder, which shows whether a bad input was reported as well as what it returned.
 */
#include "Importes.h"
#include "TestRegistry.h"
#include "common/FuncConversionYColecciones.h"
#include "runtime/Date.h"

#include <QTest>
#include <limits>

using namespace common::FuncConversionYColecciones;
using runtime::Currency;
using runtime::Variant;

// Qt Test keeps table cells in QVariant, so a column of this type needs its metatype declared. The
// declaration has to stand at global scope, before the first addColumn or QFETCH that uses the
// type.
Q_DECLARE_METATYPE(runtime::Variant)

namespace {
// Nothing stands before the bar here, unlike "Redondear|Desbordamiento" further down, so a row
// that expects this text also checks that the first part is empty.
const QString kGrande = QStringLiteral("|Importe demasiado grande");
}

// Many slots bear the name of the function they test. Inside the class that name finds the slot,
// not the function brought in by the using directive, so such calls are written with their full
// namespace.
class tst_FuncConversionYColecciones : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void separadores()
    {
        QCOMPARE(strSeparadorDecimal(), QStringLiteral(","));
        QCOMPARE(strSeparadorDecimal(), QStringLiteral(","));
        QCOMPARE(strSeparadorMiles(), QStringLiteral("."));
    }

    // The text is split at the first decimal comma. Characters that are neither digits nor a
    // leading sign are skipped, and a part left without digits comes back as "0", so the two
    // number parts are not empty in these rows.
    void SepararNumeroEnPartes_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("maximo");
        QTest::addColumn<QString>("signo");
        QTest::addColumn<QString>("enteros");
        QTest::addColumn<QString>("decimales");
        // The minus goes to the sign, the point is skipped so that 1 and 234 join as "1234", and
        // the three decimals fit within the maximum of four.
        QTest::newRow("grouped negative") << "-1.234,567" << 4 << "-"
                                          << "1234"
                                          << "567";
        QTest::newRow("plus dropped") << " +12 " << 4 << ""
                                      << "12"
                                      << "0";
        QTest::newRow("empty") << "" << 4 << ""
                               << "0"
                               << "0";
        // Only the first comma splits the text. The second is skipped and the digits run on, so
        // the decimals are "23".
        QTest::newRow("second separator ignored") << "1,2,3" << 4 << ""
                                                  << "1"
                                                  << "23";
        // A minus counts as a sign only at the front. Here it is skipped like a letter, and 12 and
        // 5 join to 125.
        QTest::newRow("later minus skipped") << "12-5" << 4 << ""
                                             << "125"
                                             << "0";
        QTest::newRow("letters skipped") << "abc" << 4 << ""
                                         << "0"
                                         << "0";
        // Decimals beyond the maximum are cut, not rounded. A caller that needs rounding must
        // therefore ask for more digits than it keeps: curCurrencyPAN_MEM turns this same text
        // into 1 at four places.
        QTest::newRow("fifth decimal cut") << "0,99995" << 4 << ""
                                           << "0"
                                           << "9999";
        // A maximum of 0 means no limit, not zero decimals.
        QTest::newRow("no maximum") << "0,99995" << 0 << ""
                                    << "0"
                                    << "99995";
        // Leading zeros stay in the text, so the length of the integer part says nothing about the
        // size of the number.
        QTest::newRow("leading zeros kept") << "007,50" << 4 << ""
                                            << "007"
                                            << "50";
    }
    void SepararNumeroEnPartes()
    {
        QFETCH(QString, texto);
        QFETCH(int, maximo);
        // The three parts come back through reference arguments, in the order sign, integers,
        // decimals.
        QString s, e, d;
        common::FuncConversionYColecciones::SepararNumeroEnPartes(texto, QStringLiteral(","), s, e,
                                                                  d, maximo);
        QTEST(s, "signo");
        QTEST(e, "enteros");
        QTEST(d, "decimales");
    }

    // The parts are trimmed and an empty one counts as zero. When the amount does not fit, the
    // result is 0, the flag is false and one message is recorded.
    void curFormarCurrency_data()
    {
        QTest::addColumn<QString>("signo");
        QTest::addColumn<QString>("enteros");
        QTest::addColumn<QString>("decimales");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<bool>("correcto");
        QTest::addColumn<QStringList>("mensajes");
        const QStringList ninguno;
        QTest::newRow("negative") << "-"
                                  << "12"
                                  << "345"
                                  << "-12.345" << true << ninguno;
        QTest::newRow("decimals only") << ""
                                       << ""
                                       << "5"
                                       << "0.5" << true << ninguno;
        QTest::newRow("all empty") << ""
                                   << ""
                                   << ""
                                   << "0" << true << ninguno;
        // The decimals are read by position: "05" is five hundredths, so the result is 7.05 and
        // not 7.5.
        QTest::newRow("leading zero decimal") << " "
                                              << " 7 "
                                              << "05"
                                              << "7.05" << true << ninguno;
        QTest::newRow("plus") << "+"
                              << "1"
                              << ""
                              << "1" << true << ninguno;
        // An amount is a signed 64-bit count of ten-thousandths, so the largest is
        // 9223372036854775807 of them, which these two parts spell out exactly.
        QTest::newRow("largest") << ""
                                 << "922337203685477"
                                 << "5807"
                                 << "max" << true << ninguno;
        // The negative side reaches one ten-thousandth further than the positive one. The same
        // digits without the minus are too large, as the "sum too large" row shows.
        QTest::newRow("smallest") << "-"
                                  << "922337203685477"
                                  << "5808"
                                  << "min" << true << ninguno;
        // An integer part out of range fails the whole amount, not just its part.
        QTest::newRow("integer too large") << ""
                                           << "922337203685478"
                                           << "5"
                                           << "0" << false << QStringList{kGrande};
        // Each part is acceptable alone and only the sum goes past the end, by a single
        // ten-thousandth. Checking the integer part is not enough.
        QTest::newRow("sum too large") << ""
                                       << "922337203685477"
                                       << "5808"
                                       << "0" << false << QStringList{kGrande};
        // Twenty digits do not fit a signed 64-bit integer even before scaling to ten-thousandths,
        // so the digits themselves must be read with an overflow check.
        QTest::newRow("twenty digits") << "-"
                                       << "12345678901234567890"
                                       << "25"
                                       << "0" << false << QStringList{kGrande};
        // The integer part has 40002 digits but is worth 12. Range has to be decided by value; a
        // limit on the number of characters would reject this row.
        QTest::newRow("long run of leading zeros")
            << "" << QString(40000, QLatin1Char('0')) + QStringLiteral("12") << "5"
            << "12.5" << true << ninguno;
    }
    void curFormarCurrency()
    {
        QFETCH(QString, signo);
        QFETCH(QString, enteros);
        QFETCH(QString, decimales);
        QFETCH(QString, esperado);
        QFETCH(bool, correcto);
        platform::ScopedMessageRecorder rec;
        // Starts as the opposite of the expected flag, so the function has to write it on success
        // and on failure alike.
        bool ok = !correcto;
        const Currency c =
            common::FuncConversionYColecciones::curFormarCurrency(signo, enteros, decimales, &ok);
        QCOMPARE(c, importe(esperado));
        QCOMPARE(ok, correcto);
        QTEST(cajas(*rec), "mensajes");
    }

    // Halves go away from zero on both sides. The 0.125 and 2.5 rows tell this apart from rounding
    // to even, which would give 0.12 and 2.
    void curRedondear_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("2.345") << "2.345" << 2 << "2.35";
        QTest::newRow("-2.345") << "-2.345" << 2 << "-2.35";
        QTest::newRow("2.3449") << "2.3449" << 2 << "2.34";
        QTest::newRow("0.125 not to even") << "0.125" << 2 << "0.13";
        QTest::newRow("2.5 not to even") << "2.5" << 0 << "3";
        QTest::newRow("-2.5") << "-2.5" << 0 << "-3";
        QTest::newRow("-0.005") << "-0.005" << 2 << "-0.01";
        QTest::newRow("zero") << "0" << 2 << "0";
        // An amount holds four decimals, so asking for six leaves it unchanged.
        QTest::newRow("above four") << "7.1234" << 6 << "7.1234";
        // Negative places act as zero places. Rounding to tens would give 1230 instead of 1235.
        QTest::newRow("below zero") << "1234.5" << -1 << "1235";
        // The decimals .5807 round down to .58, so the largest amount can still be rounded at two
        // places without leaving the range.
        QTest::newRow("largest, 2") << "max" << 2 << "922337203685477.58";
        QTest::newRow("smallest, 4") << "min" << 4 << "min";
    }
    void curRedondear()
    {
        QFETCH(QString, valor);
        QFETCH(int, decimales);
        QFETCH(QString, esperado);
        platform::ScopedMessageRecorder rec;
        QCOMPARE(common::FuncConversionYColecciones::curRedondear(importe(valor), decimales),
                 importe(esperado));
        QVERIFY(rec->messages().empty());
    }
    // Rounding the largest amount to whole units would give 922337203685478, which does not fit.
    // The amount then comes back unrounded with a message, whereas curFormarCurrency and
    // curCurrencyPAN_MEM return 0 when they overflow.
    void curRedondearOutOfRange()
    {
        platform::ScopedMessageRecorder rec;
        QCOMPARE(common::FuncConversionYColecciones::curRedondear(importe("max"), 0),
                 importe("max"));
        QCOMPARE(cajas(*rec), QStringList{"Redondear|Desbordamiento"});
    }

    void strPonerSeparadoresMiles_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // Groups are counted from the right: 567, then 234, then the 1 that is left over.
        QTest::newRow("seven digits") << "1234567"
                                      << "1.234.567";
        // A plus is dropped while a minus is kept in front, and neither counts as a digit when the
        // groups are formed.
        QTest::newRow("plus") << "+1234"
                              << "1.234";
        QTest::newRow("minus in front") << "-1234"
                                        << "-1.234";
        // Exactly three digits must not gain a point in front.
        QTest::newRow("three") << "123"
                               << "123";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blanks") << " 1234 "
                                << "1.234";
        QTest::newRow("ten") << "1234567890"
                             << "1.234.567.890";
    }
    void strPonerSeparadoresMiles()
    {
        QFETCH(QString, texto);
        QTEST(common::FuncConversionYColecciones::strPonerSeparadoresMiles(texto), "esperado");
    }

    // The length, the cut and the zero fill matter for codes; the rows for ordinary numbers pass a
    // length of 0. Zero shows as an empty text unless mostrarCero is set.
    void strLongMEM_PAN_data()
    {
        QTest::addColumn<int>("valor");
        QTest::addColumn<int>("longitud");
        QTest::addColumn<bool>("mostrarCero");
        QTest::addColumn<bool>("miles");
        QTest::addColumn<bool>("codigo");
        QTest::addColumn<bool>("cerosDer");
        QTest::addColumn<bool>("cerosIzq");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("code zeros left")
            << 42 << 5 << false << false << true << false << true << "00042";
        QTest::newRow("code zeros right")
            << 42 << 5 << false << false << true << true << false << "42000";
        // With both fills asked for, only the left one is done. strStringMEM_PAN differs: there
        // the same request fills both sides.
        QTest::newRow("code both, left wins")
            << 42 << 5 << false << false << true << true << true << "00042";
        // A code that is too long keeps its first digits: 123456 at length 4 becomes 1234, not
        // 3456.
        QTest::newRow("code cut") << 123456 << 4 << false << false << true << false << false
                                  << "1234";
        // The sign goes before the cut. In the other order the three places would hold "-12" and
        // the result would be two digits.
        QTest::newRow("code drops sign")
            << -1234 << 3 << false << false << true << false << false << "123";
        QTest::newRow("grouped negative")
            << -1234 << 0 << false << true << false << false << false << "-1.234";
        QTest::newRow("plain negative")
            << -1234 << 0 << false << false << false << false << false << "-1234";
        QTest::newRow("zero hidden") << 0 << 0 << false << false << false << false << false << "";
        QTest::newRow("zero shown") << 0 << 0 << true << false << false << false << false << "0";
        // With a negative length the code handling does not apply: the number is neither cut nor
        // filled, and it even keeps its sign.
        QTest::newRow("negative length")
            << -42 << -3 << false << false << true << false << true << "-42";
        // The largest 32-bit value gets three points, giving thirteen characters, and is not cut
        // by the length of 0.
        QTest::newRow("largest grouped") << std::numeric_limits<int>::max() << 0 << false << true
                                         << false << false << false << "2.147.483.647";
    }
    void strLongMEM_PAN()
    {
        QFETCH(int, valor);
        QFETCH(int, longitud);
        QFETCH(bool, mostrarCero);
        QFETCH(bool, miles);
        QFETCH(bool, codigo);
        QFETCH(bool, cerosDer);
        QFETCH(bool, cerosIzq);
        QTEST(common::FuncConversionYColecciones::strLongMEM_PAN(valor, longitud, mostrarCero,
                                                                 miles, codigo, cerosDer, cerosIzq),
              "esperado");
    }

    // Rounding, the decimal comma, grouping and hiding of zero meet here. The order matters: zero
    // is tested on the amount as given, the sign is settled after rounding.
    void strCurrencyMEM_PAN_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("miles");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<bool>("mostrarCero");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("grouped negative") << "-1234.5" << true << 2 << false << "-1.234,50";
        QTest::newRow("zero shown") << "0" << false << 2 << true << "0,00";
        QTest::newRow("zero hidden") << "0" << true << 2 << false << "";
        QTest::newRow("no decimals") << "7" << false << 0 << false << "7";
        QTest::newRow("rounded") << "1234567.891" << true << 2 << false << "1.234.567,89";
        // No more than four decimals are written, because the amount has no more. The last one is
        // a filled zero: .891 becomes ,8910.
        QTest::newRow("six asked, four given")
            << "1234567.891" << true << 6 << false << "1.234.567,8910";
        // The amount is not zero, so it is shown although mostrarCero is false. Its rounded text
        // is zero, so the minus is left out.
        QTest::newRow("rounds to zero, no sign") << "-0.004" << false << 2 << false << "0,00";
        QTest::newRow("half away 2.345") << "2.345" << false << 2 << false << "2,35";
        QTest::newRow("half away 0.125") << "0.125" << false << 2 << false << "0,13";
        QTest::newRow("below one") << "0.5" << false << 2 << false << "0,50";
        QTest::newRow("largest") << "max" << true << 4 << false << "922.337.203.685.477,5807";
        // The digits of the smallest amount have no positive counterpart in a signed 64-bit
        // integer, so they cannot be obtained by simply negating the raw value.
        QTest::newRow("smallest") << "min" << true << 4 << false << "-922.337.203.685.477,5808";
    }
    void strCurrencyMEM_PAN()
    {
        QFETCH(QString, valor);
        QFETCH(bool, miles);
        QFETCH(int, decimales);
        QFETCH(bool, mostrarCero);
        QTEST(common::FuncConversionYColecciones::strCurrencyMEM_PAN(importe(valor), miles,
                                                                     decimales, mostrarCero),
              "esperado");
    }

    // Any amount and places as the currency's own fixed text shows them (halves away from
    // zero), with the decimal comma and, when asked, a point every three integer digits.
    void strCurrencyMEM_PANAsFixed()
    {
        // The seed is fixed, so a failing amount turns up again on the next run. It has to be
        // nonzero for the shifts below to produce anything but zero.
        quint64 x = 0x2545F4914F6CDD1DULL;
        for (int i = 0; i < 20000; ++i) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            // Shifts of 2 to 51 leave between 62 and 13 bits, so raw values range from tiny to
            // huge and can be negated without overflow.
            const int64_t raw = int64_t(x >> (2 + x % 50)) * ((x >> 7) % 2 ? -1 : 1);
            // Gives -1 to 5, one step beyond the useful range of 0 to 4 at each end.
            const int decimales = int(x % 7) - 1;
            const bool miles = (x >> 11) % 2;
            const Currency c = Currency::fromRaw(raw);
            QString fijo = c.toFixed(decimales);
            const bool negativo = fijo.startsWith('-');
            // The sign is taken off before grouping because the loop counts characters. With it,
            // "-123" would have four and become "-.123".
            if (negativo)
                fijo.remove(0, 1);
            QString enteros = fijo.section('.', 0, 0);
            // Without a point in the fixed text this section is empty, and the expected text then
            // gets no comma.
            const QString fraccion = fijo.section('.', 1);
            // Working from the right keeps the positions still to come valid after each insertion.
            // For 1234567, k is 4 and then 1, giving 1234.567 and then 1.234.567; stopping at k >
            // 0 avoids a point in front.
            for (qsizetype k = enteros.size() - 3; miles && k > 0; k -= 3)
                enteros.insert(k, '.');
            // Only a raw value of zero is hidden. A small amount that rounds to zero keeps its
            // zeros.
            const QString esperado = raw == 0
                                         ? QString()
                                         : (negativo ? "-" : "") + enteros +
                                               (fraccion.isEmpty() ? QString() : "," + fraccion);
            QCOMPARE(
                common::FuncConversionYColecciones::strCurrencyMEM_PAN(c, miles, decimales, false),
                esperado);
        }
    }

    // The text is trimmed, then cut to the length when that is above zero. Date and time formats
    // replace the cut by a normalised text, and zero fill is for codes made of digits.
    void strStringMEM_PAN_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("longitud");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<bool>("codigo");
        QTest::addColumn<bool>("cerosDer");
        QTest::addColumn<bool>("cerosIzq");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("trimmed") << "  abc  " << 0 << "" << false << false << false << "abc";
        QTest::newRow("cut") << "abcdef" << 3 << "" << false << false << false << "abc";
        // The first three characters are "ab" and a blank. The result is "ab", so the blank left
        // at the end by the cut is removed as well.
        QTest::newRow("cut then trimmed")
            << "ab cdef" << 3 << "" << false << false << false << "ab";
        QTest::newRow("code zeros left")
            << "12" << 5 << "CODIGO" << true << false << true << "00012";
        QTest::newRow("code zeros right") << "12" << 5 << "" << true << true << false << "12000";
        // The three missing zeros are added on each side, so the result has eight characters for a
        // length of 5.
        QTest::newRow("code both sides") << "12" << 5 << "" << true << true << true << "00012000";
        // One letter is enough to prevent the fill, so a code with letters stays as typed.
        QTest::newRow("code not digits") << "1a" << 5 << "" << true << false << true << "1a";
        QTest::newRow("not code") << "12" << 5 << "" << false << false << true << "12";
        // The format name is recognised in lower case and with blanks around it.
        QTest::newRow("date") << "311204" << 10 << " fecha " << false << false << false
                              << "31-12-2004";
        QTest::newRow("bad date") << "31-04-2004" << 10 << "FECHA" << false << false << false << "";
        // With length 0 the date format is not applied; the text is just trimmed. A caller that
        // wants a normalised date must pass a positive length.
        QTest::newRow("date, no length")
            << " 311204 " << 0 << "FECHA" << false << false << false << "311204";
        QTest::newRow("time") << "9:5" << 8 << "HORA" << false << false << false << "09:05:00";
    }
    void strStringMEM_PAN()
    {
        QFETCH(QString, texto);
        QFETCH(int, longitud);
        QFETCH(QString, formato);
        QFETCH(bool, codigo);
        QFETCH(bool, cerosDer);
        QFETCH(bool, cerosIzq);
        QTEST(common::FuncConversionYColecciones::strStringMEM_PAN(texto, longitud, formato, codigo,
                                                                   cerosDer, cerosIzq),
              "esperado");
    }

    // The type held by the variant picks the conversion. Types with no conversion give an empty
    // text and a message that carries the type's number.
    void strMEM_PAN_data()
    {
        QTest::addColumn<Variant>("valor");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QStringList>("mensajes");
        const QStringList ninguno;
        // Builds the expected message around the type number, so a row need only give the number
        // as text.
        auto noTratable = [](const char *tipo) {
            return QStringList{QStringLiteral("|Variable de tipo no tratable '") +
                               QLatin1String(tipo) + QLatin1Char('\'')};
        };
        // The test passes a length of 4, yet "-1.234" has six characters and is complete: the
        // length does not cut numbers.
        QTest::newRow("long") << Variant(-1234) << 2 << "-1.234" << ninguno;
        QTest::newRow("currency") << Variant(importe("1234.5")) << 2 << "1.234,50" << ninguno;
        // The length does apply to text: after trimming, "abcdef" is cut to its first four
        // characters.
        QTest::newRow("text") << Variant(" abcdef ") << 2 << "abcd" << ninguno;
        QTest::newRow("boolean") << Variant(true) << 2 << "S" << ninguno;
        QTest::newRow("empty") << Variant() << 2 << "" << noTratable("0");
        QTest::newRow("null") << Variant::null() << 2 << "" << noTratable("1");
        // A 16-bit integer is refused although the plain int above is accepted. Values have to be
        // widened before they are passed here.
        QTest::newRow("integer") << Variant(int16_t(5)) << 2 << "" << noTratable("2");
        QTest::newRow("double") << Variant(1.5) << 2 << "" << noTratable("5");
        QTest::newRow("date") << Variant(runtime::Date::fromDate(QDate(2004, 3, 5))) << 2 << ""
                              << noTratable("7");
    }
    void strMEM_PAN()
    {
        QFETCH(Variant, valor);
        QFETCH(int, decimales);
        platform::ScopedMessageRecorder rec;
        QTEST(common::FuncConversionYColecciones::strMEM_PAN(valor, 4, decimales, false, false,
                                                             true, QString(), false, false),
              "esperado");
        QTEST(cajas(*rec), "mensajes");
    }

    // The text argument is both input and output: it comes back trimmed, and with its point
    // changed to a comma when puntoComa asks for that. The column textoDespues checks this
    // separately from the returned value.
    void varPAN_MEM_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<bool>("puntoComa");
        QTest::addColumn<bool>("signo");
        QTest::addColumn<Variant>("esperado");
        QTest::addColumn<QString>("textoDespues");
        QTest::addColumn<bool>("correcto");
        const auto cur = [](const char *t) { return Variant(importe(t)); };
        // When signs are not allowed, a negative number becomes 0 without a message and the flag
        // stays true. The text still reads "-5", so the text and the value can differ after the
        // call.
        QTest::newRow("negative without sign")
            << " -5 "
            << "CUR" << 2 << false << false << cur("0") << "-5" << true;
        QTest::newRow("negative with sign")
            << " -5 "
            << "cur" << 2 << false << true << cur("-5") << "-5" << true;
        // The single point is turned into a comma first, so 1,234 is read as a decimal and rounds
        // to 1.23 at two places.
        QTest::newRow("point as comma")
            << "1.234"
            << "CUR" << 2 << true << true << cur("1.23") << "1,234" << true;
        // The same text without puntoComa means one thousand two hundred and thirty-four, since an
        // amount treats points as grouping.
        QTest::newRow("point as thousands")
            << "1.234"
            << "CUR" << 2 << false << true << cur("1234") << "1.234" << true;
        // The fifth decimal has to reach the rounding. Cutting to four places first would give
        // 0.9999 instead of 1.
        QTest::newRow("rounded once")
            << "0,99995"
            << "CUR" << 4 << false << true << cur("1") << "0,99995" << true;
        QTest::newRow("amount too large")
            << "922.337.203.685.478"
            << "CUR" << 2 << false << true << cur("0") << "922.337.203.685.478" << false;
        // A whole number reads back as it is shown, thousands separators and all.
        QTest::newRow("grouped long")
            << "1.234"
            << "LNG" << 0 << false << true << Variant(1234) << "1.234" << true;
        QTest::newRow("grouped negative long")
            << "-1.234.567"
            << "LNG" << 0 << false << true << Variant(-1234567) << "-1.234.567" << true;
        // Grouping is understood before the sign rule is applied, so this is -1234 turned into 0,
        // not a failed reading.
        QTest::newRow("grouped long, no sign")
            << "-1.234"
            << "LNG" << 0 << false << false << Variant(0) << "-1.234" << true;
        // Reading a whole number stops at the comma. The decimals are dropped and this is not an
        // error.
        QTest::newRow("comma stops")
            << "12,5"
            << "LNG" << 0 << false << true << Variant(12) << "12,5" << true;
        // One digit after the point is no thousands group, so this is two and a half. Halves go to
        // the even number here, which gives 2, unlike the rounding of amounts.
        QTest::newRow("point not grouping")
            << "2.5"
            << "LNG" << 0 << false << true << Variant(2) << "2.5" << true;
        // Anything but a well-formed grouping reads as a decimal point.
        QTest::newRow("leading zero group")
            << "0.500"
            << "LNG" << 0 << false << true << Variant(0) << "0.500" << true;
        // The comma spoils the grouping, so the point is read as a decimal one: 12.345 rounds to
        // 12, not 12345.
        QTest::newRow("grouping then decimals")
            << "12.345,6"
            << "LNG" << 0 << false << true << Variant(12) << "12.345,6" << true;
        // The last group has one digit, so this is not grouping either. The number ends at the
        // second point, and 1.234 rounds to 1.
        QTest::newRow("short last group")
            << "1.234.5"
            << "LNG" << 0 << false << true << Variant(1) << "1.234.5" << true;
        QTest::newRow("long group")
            << "1.2345"
            << "LNG" << 0 << false << true << Variant(1) << "1.2345" << true;
        // A first group that begins with zero is not accepted as grouping, which leaves 1.234 and
        // the result 1.
        QTest::newRow("zero first")
            << "01.234"
            << "LNG" << 0 << false << true << Variant(1) << "01.234" << true;
        // A first group may have at most three digits. Here the point is decimal, and 1234.567 is
        // rounded up to 1235, not truncated.
        QTest::newRow("four digits first")
            << "1234.567"
            << "LNG" << 0 << false << true << Variant(1235) << "1234.567" << true;
        QTest::newRow("grouped with plus")
            << "+12.345"
            << "LNG" << 0 << false << true << Variant(12345) << "+12.345" << true;
        // Out of the 32-bit range: the value is 0, the flag is false, and the text is left as it
        // was for the user to see.
        QTest::newRow("long too large")
            << "99999999999"
            << "LNG" << 0 << false << true << Variant(0) << "99999999999" << false;
        // Only the returned value is cut to the length of 4. The text itself is trimmed and keeps
        // all six letters.
        QTest::newRow("text") << " abcdef "
                              << "STR" << 0 << false << true << Variant("abcd") << "abcdef" << true;
        QTest::newRow("boolean") << " s "
                                 << "BOO" << 0 << false << true << Variant(true) << "s" << true;
        // An unknown type still returns the trimmed text, so only the flag and the message show
        // that the conversion was not done.
        QTest::newRow("unknown type")
            << " x "
            << "XYZ" << 0 << false << true << Variant("x") << "x" << false;
    }
    void varPAN_MEM()
    {
        QFETCH(QString, texto);
        QFETCH(QString, tipo);
        QFETCH(int, decimales);
        QFETCH(bool, puntoComa);
        QFETCH(bool, signo);
        QFETCH(bool, correcto);
        platform::ScopedMessageRecorder rec;
        bool ok = !correcto;
        const Variant v = common::FuncConversionYColecciones::varPAN_MEM(
            texto, tipo, 4, decimales, QString(), puntoComa, signo, &ok);
        QTEST(v, "esperado");
        QTEST(texto, "textoDespues");
        QCOMPARE(ok, correcto);
        // A message is expected exactly when the flag is false, so neither a silent failure nor a
        // message on success gets through.
        QCOMPARE(rec->messages().empty(), correcto);
    }
    void varPAN_MEMUnknownTypeMessage()
    {
        platform::ScopedMessageRecorder rec;
        // A named variable is used because the function changes its text argument in place.
        QString texto = QStringLiteral("x");
        common::FuncConversionYColecciones::varPAN_MEM(texto, QStringLiteral("xyz"), 0, 0,
                                                       QString(), false, true);
        // The message quotes the type as it was passed, in lower case, even though known types are
        // matched in either case.
        QCOMPARE(cajas(*rec), QStringList{"|Variable de tipo no tratable 'xyz'"});
    }

    // Splitting, joining and rounding are tested together here. Text without digits gives 0 and
    // counts as correct; only an amount out of range sets the flag to false.
    void curCurrencyPAN_MEM_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QStringList>("mensajes");
        const QStringList ninguno;
        QTest::newRow("-0,005") << "-0,005" << 2 << "-0.01" << ninguno;
        QTest::newRow("empty") << "" << 2 << "0" << ninguno;
        QTest::newRow("letters") << "abc" << 2 << "0" << ninguno;
        QTest::newRow("grouped") << "1.234,5" << 2 << "1234.5" << ninguno;
        QTest::newRow("grouped, rounded") << "1.234,567" << 2 << "1234.57" << ninguno;
        QTest::newRow("fifth decimal rounds") << "0,99995" << 4 << "1" << ninguno;
        // Rounding carries through the decimals into the integer part: 9,995 at two places becomes
        // 10.
        QTest::newRow("carry") << "9,995" << 2 << "10" << ninguno;
        QTest::newRow("half away 2,345") << "2,345" << 2 << "2.35" << ninguno;
        QTest::newRow("half away -2,345") << "-2,345" << 2 << "-2.35" << ninguno;
        QTest::newRow("not banker's 0,125") << "0,125" << 2 << "0.13" << ninguno;
        QTest::newRow("not banker's 2,5") << "2,5" << 0 << "3" << ninguno;
        // Nine places are reduced to the four an amount can hold, and the fifth decimal, 6, rounds
        // 1.2345 up to 1.2346.
        QTest::newRow("decimals clamped") << "1,23456" << 9 << "1.2346" << ninguno;
        QTest::newRow("largest") << "922.337.203.685.477,5807" << 4 << "max" << ninguno;
        QTest::newRow("too large") << "922.337.203.685.478" << 2 << "0" << QStringList{kGrande};
        // The integer part is in range, but the decimals .99995 round up to a whole unit, and
        // 922337203685478 no longer fits. The range must hold after rounding too.
        QTest::newRow("rounds out of range")
            << "922337203685477,99995" << 4 << "0" << QStringList{kGrande};
        // The zeros in front make the text 40004 characters long while its value is 12.5, so the
        // length must not be taken for an overflow.
        QTest::newRow("long text")
            << QString(40000, QLatin1Char('0')) + QStringLiteral("12,5") << 2 << "12.5" << ninguno;
    }
    void curCurrencyPAN_MEM()
    {
        QFETCH(QString, texto);
        QFETCH(int, decimales);
        QFETCH(QString, esperado);
        QFETCH(QStringList, mensajes);
        platform::ScopedMessageRecorder rec;
        bool ok = false;
        QCOMPARE(common::FuncConversionYColecciones::curCurrencyPAN_MEM(texto, decimales, &ok),
                 importe(esperado));
        QCOMPARE(ok, mensajes.isEmpty());
        QCOMPARE(cajas(*rec), mensajes);
    }

    // There is no flag here: a failure shows only as a message with the value 0, while text
    // without digits gives 0 and no message.
    void lngLongPAN_MEM_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("esperado");
        QTest::addColumn<QStringList>("mensajes");
        const QStringList ninguno;
        QTest::newRow("comma stops") << "12,5" << 12 << ninguno;
        // This function does not know thousands groups. varPAN_MEM with type LNG reads the same
        // text as 1234, so the two are not interchangeable for grouped numbers.
        QTest::newRow("point is decimal") << "1.234" << 1 << ninguno;
        QTest::newRow("letters") << "abc" << 0 << ninguno;
        // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Amounts round 2,5 to 3.
        QTest::newRow("half to even down") << "2.5" << 2 << ninguno;
        QTest::newRow("half to even up") << "3.5" << 4 << ninguno;
        // Blanks are skipped inside the number too, so separate digits join into 42.
        QTest::newRow("blanks") << " 4 2 " << 42 << ninguno;
        QTest::newRow("smallest") << "-2147483648" << std::numeric_limits<int>::min() << ninguno;
        QTest::newRow("too large")
            << "99999999999" << 0 << QStringList{"PAN->MEM (long)|Desbordamiento"};
    }
    void lngLongPAN_MEM()
    {
        QFETCH(QString, texto);
        platform::ScopedMessageRecorder rec;
        QTEST(common::FuncConversionYColecciones::lngLongPAN_MEM(texto), "esperado");
        QTEST(cajas(*rec), "mensajes");
    }

    // One table serves three functions. The column rutina picks the function, and the boolean
    // result is written as text so that all rows can share one expected column.
    void textosDeEntrada_data()
    {
        // strStringPAN_MEM, booBooleanPAN_MEM, strStringBAS_MEM
        QTest::addColumn<QString>("rutina");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("longitud");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("PAN cut") << "PAN"
                                 << " abcdef " << 3 << ""
                                 << "abc";
        // On input a code is not filled with zeros, even with the CODIGO format and a longer
        // length.
        QTest::newRow("PAN no zero fill") << "PAN"
                                          << "12" << 5 << "CODIGO"
                                          << "12";
        // A two-digit year of 51 belongs to the 1900s. DescomponerFecha below shows 50 going to
        // 2050.
        QTest::newRow("PAN date") << "PAN"
                                  << "1/2/51" << 10 << "FECHA"
                                  << "01-02-1951";
        QTest::newRow("PAN time") << "PAN"
                                  << "9:5" << 8 << "HORA"
                                  << "09:05:00";
        // As with output, a length of 0 leaves the date unnormalised and just trims it.
        QTest::newRow("PAN date, no length") << "PAN"
                                             << " 1/2/51 " << 0 << "FECHA"
                                             << "1/2/51";
        QTest::newRow("BOO s") << "BOO"
                               << " s " << 0 << ""
                               << "true";
        // The whole text has to be the single letter; a word that begins with it is false.
        QTest::newRow("BOO SI") << "BOO"
                                << "SI" << 0 << ""
                                << "false";
        // Dates from this source have the year first and are recognised by the type name in either
        // case. The length of 0 does not switch the date handling off here, unlike in the PAN
        // rows.
        QTest::newRow("BAS date") << "BAS"
                                  << " 2004-12-31 " << 0 << "fec"
                                  << "31-12-2004";
        // Month and day need two digits each. A shorter date gives an empty text instead of a
        // guess.
        QTest::newRow("BAS short date") << "BAS"
                                        << "2004-2-3" << 0 << "FEC"
                                        << "";
        QTest::newRow("BAS cut") << "BAS"
                                 << "abcdef" << 3 << "TXT"
                                 << "abc";
        QTest::newRow("BAS not cut") << "BAS"
                                     << " abc " << 0 << "TXT"
                                     << "abc";
    }
    void textosDeEntrada()
    {
        QFETCH(QString, rutina);
        QFETCH(QString, texto);
        QFETCH(int, longitud);
        QFETCH(QString, tipo);
        QString r;
        // Any name other than PAN or BOO falls through to strStringBAS_MEM, so a mistyped name in
        // a new row would test that function.
        if (rutina == QLatin1String("PAN"))
            r = strStringPAN_MEM(texto, longitud, tipo);
        else if (rutina == QLatin1String("BOO"))
            r = booBooleanPAN_MEM(texto) ? QStringLiteral("true") : QStringLiteral("false");
        else
            r = strStringBAS_MEM(texto, longitud, tipo);
        QTEST(r, "esperado");
    }

    void lngLongBAS_MEM_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("longitud");
        QTest::addColumn<int>("esperado");
        QTest::addColumn<QStringList>("mensajes");
        const QStringList ninguno;
        QTest::newRow("empty") << "" << 20 << 0 << ninguno;
        QTest::newRow("plain") << " 12 " << 20 << 12 << ninguno;
        // The cut comes before the reading, so a short length changes the number: the first three
        // characters give 123.
        QTest::newRow("cut first") << "123456" << 3 << 123 << ninguno;
        QTest::newRow("point is decimal") << "12.5" << 20 << 12 << ninguno;
        // The length of 20 is longer than the eleven digits, so nothing is cut and the full number
        // overflows the 32-bit range.
        QTest::newRow("too large")
            << "99999999999" << 20 << 0 << QStringList{"(long) BAS -> MEM|Desbordamiento"};
    }
    void lngLongBAS_MEM()
    {
        QFETCH(QString, texto);
        QFETCH(int, longitud);
        platform::ScopedMessageRecorder rec;
        QTEST(common::FuncConversionYColecciones::lngLongBAS_MEM(texto, longitud), "esperado");
        QTEST(cajas(*rec), "mensajes");
    }

    // The point is changed only when it can be the decimal one: a single point and no comma.
    // Otherwise it may be grouping, and the text comes back unchanged.
    void strCambiarPuntoPorComa_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("one point") << "12.5"
                                   << "12,5";
        QTest::newRow("two points") << "1.234.567"
                                    << "1.234.567";
        QTest::newRow("has comma") << "1.2,3"
                                   << "1.2,3";
        QTest::newRow("no point") << "12"
                                  << "12";
        QTest::newRow("empty") << ""
                               << "";
    }
    void strCambiarPuntoPorComa()
    {
        QFETCH(QString, texto);
        QTEST(common::FuncConversionYColecciones::strCambiarPuntoPorComa(texto), "esperado");
    }

    void booSoloDigitos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("digits") << "0123456789" << true;
        // An empty text passes because it has no character that is not a digit. A caller that
        // needs at least one digit must check for that itself.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("blank") << "12 3" << false;
        QTest::newRow("sign") << "-1" << false;
        // These are digits in Unicode, so a test with QChar::isDigit would accept them. Only 0 to
        // 9 may count.
        QTest::newRow("other script digit") << QString::fromUtf8("١٢") << false;
    }
    void booSoloDigitos()
    {
        QFETCH(QString, texto);
        QTEST(common::FuncConversionYColecciones::booSoloDigitos(texto), "esperado");
    }

    // The parts are taken without checking that the date exists. Six or eight digits in a row are
    // split by position, other texts at their separators.
    void DescomponerFecha_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("dia");
        QTest::addColumn<int>("mes");
        QTest::addColumn<int>("ano");
        QTest::newRow("eight digits") << "31122004" << 31 << 12 << 2004;
        QTest::newRow("six digits") << "311204" << 31 << 12 << 2004;
        QTest::newRow("pivot 51") << "1/2/51" << 1 << 2 << 1951;
        QTest::newRow("pivot 50") << "1.2.50" << 1 << 2 << 2050;
        // A missing year counts as 0, and the rule for short years turns it into 2000.
        QTest::newRow("no year") << "5-3" << 5 << 3 << 2000;
        QTest::newRow("letters skipped") << "a1b-2" << 1 << 2 << 2000;
        // Separators after the second are skipped, so "20" and "04" join to form the year 2004.
        QTest::newRow("extra separators") << "1-2-20-04" << 1 << 2 << 2004;
        // The century is added to short years only. Written with four digits, 0150 stays the year
        // 150.
        QTest::newRow("four-digit year kept") << "1-2-0150" << 1 << 2 << 150;
    }
    void DescomponerFecha()
    {
        QFETCH(QString, texto);
        // No row expects -9, so an output that the function leaves unwritten makes the comparison
        // fail.
        int32_t d = -9, m = -9, a = -9;
        common::FuncConversionYColecciones::DescomponerFecha(texto, d, m, a);
        QTEST(int(d), "dia");
        QTEST(int(m), "mes");
        QTEST(int(a), "ano");
    }

    // The result is DD-MM-YYYY for a date that exists, or an empty text. Nothing is corrected: 31
    // April does not move to 1 May.
    void strNormalizarFecha_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("DDMMYY") << "311204"
                                << "31-12-2004";
        QTest::newRow("DDMMYYYY") << "31122004"
                                  << "31-12-2004";
        QTest::newRow("slashes, pivot") << "1/2/51"
                                        << "01-02-1951";
        QTest::newRow("points") << "1.2.3"
                                << "01-02-2003";
        QTest::newRow("blanks") << "  5-3-2004 "
                                << "05-03-2004";
        QTest::newRow("31 April") << "31-04-2004"
                                  << "";
        QTest::newRow("29 February 2003") << "29-02-2003"
                                          << "";
        QTest::newRow("29 February 2004") << "29/02/2004"
                                          << "29-02-2004";
        // 1900 divides by 100 but not by 400 and so has no 29 February, while 2000 below has one.
        QTest::newRow("29 February 1900") << "29-02-1900"
                                          << "";
        QTest::newRow("29 February 2000") << "29-02-2000"
                                          << "29-02-2000";
        // The order is day, month, year, so 2004 is taken as the day and refused. Texts with the
        // year first belong to strFechaBAS_MEM.
        QTest::newRow("year first") << "2004-12-31"
                                    << "";
        QTest::newRow("day 0") << "00-01-2004"
                               << "";
        QTest::newRow("month 13") << "01-13-2004"
                                  << "";
        QTest::newRow("letters") << "abc"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("last day") << "31/12/9999"
                                  << "31-12-9999";
        // Eleven digits do not fit a 32-bit year. The text must be rejected as no date before the
        // number can overflow.
        QTest::newRow("year too long") << "01-01-99999999999"
                                       << "";
        QTest::newRow("day too long") << "99999999999-01-2004"
                                      << "";
    }
    void strNormalizarFecha()
    {
        QFETCH(QString, texto);
        QTEST(common::FuncConversionYColecciones::strNormalizarFecha(texto), "esperado");
    }

    // Here the parts are read by fixed position with the year first, so both the padding and the
    // order matter.
    void strFechaBAS_MEM_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("database date") << "2004-12-31"
                                       << "31-12-2004";
        QTest::newRow("short") << "2004-2-3"
                               << "";
        // The characters between the parts are not compared, so slashes work as well as hyphens,
        // and outer blanks are removed first.
        QTest::newRow("other separators") << " 2004/03/05 "
                                          << "05-03-2004";
        QTest::newRow("no such day") << "2003-02-29"
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void strFechaBAS_MEM()
    {
        QFETCH(QString, texto);
        QTEST(common::FuncConversionYColecciones::strFechaBAS_MEM(texto), "esperado");
    }

    void strFormatearFecha_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("date") << "05/03/2004"
                              << "05-03-2004";
        QTest::newRow("no date") << "31/04/2004"
                                 << "";
        // Text that is no date gives an empty result; the original is not passed through.
        QTest::newRow("text") << "mañana"
                              << "";
    }
    void strFormatearFecha()
    {
        QFETCH(QString, texto);
        QTEST(common::FuncConversionYColecciones::strFormatearFecha(texto), "esperado");
    }

    // Missing minutes and seconds are filled with 00. Hours run to 23, minutes and seconds to 59,
    // and a value beyond that gives an empty text.
    void strNormalizarHora_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("short") << "9:5"
                               << "09:05:00";
        QTest::newRow("hours only") << "12"
                                    << "12:00:00";
        QTest::newRow("full") << "23:59:59"
                              << "23:59:59";
        QTest::newRow("24") << "24:00"
                            << "";
        QTest::newRow("60 minutes") << "12:60"
                                    << "";
        QTest::newRow("60 seconds") << "12:00:60"
                                    << "";
        // The third colon is skipped, so 3 and 4 join as 34 seconds, the way extra separators are
        // treated in dates.
        QTest::newRow("extra colon") << "1:2:3:4"
                                     << "01:02:34";
        QTest::newRow("empty") << " "
                               << "";
        QTest::newRow("hours too long") << "99999999999:00"
                                        << "";
    }
    void strNormalizarHora()
    {
        QFETCH(QString, texto);
        QTEST(common::FuncConversionYColecciones::strNormalizarHora(texto), "esperado");
    }

    // X and S count as true in these rows, with case and outer blanks ignored. Longer words such
    // as SI are false, as is an empty text.
    void booleanFIC_MEM_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("x con blancos") << " x " << true;
        QTest::newRow("s") << "s" << true;
        QTest::newRow("X") << "X" << true;
        QTest::newRow("N") << "N" << false;
        QTest::newRow("vacío") << "" << false;
        QTest::newRow("SI") << "SI" << false;
    }

    void booleanFIC_MEM()
    {
        QFETCH(QString, texto);
        QTEST(booBooleanFIC_MEM(texto), "esperado");
    }

    // Expected values are whole ten-thousandths, so the comparison is exact: 1234.5 times 10000 is
    // 12345000.
    void currencyFIC_MEM_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint64>("diezmilesimas");
        QTest::newRow("1234.5") << "1234.5" << qint64(12345000);
        QTest::newRow("0012.34") << "0012.34" << qint64(123400);
        // The decimal mark may be a comma as well as a point, so a point here is not grouping.
        QTest::newRow("coma") << "7,25" << qint64(72500);
        QTest::newRow("negativo") << "-3.10" << qint64(-31000);
        // The amount is rounded to two places with halves going up: 1.005 becomes 1.01, which is
        // 10100. Unrounded it would be 10050.
        QTest::newRow("redondeo") << "1.005" << qint64(10100);
    }

    void currencyFIC_MEM()
    {
        QFETCH(QString, texto);
        QFETCH(qint64, diezmilesimas);
        // Starts as false, so the function has to set it to true itself.
        bool ok = false;
        const Currency c = curCurrencyFIC_MEM(texto, &ok);
        QVERIFY(ok);
        QCOMPARE(c.raw(), diezmilesimas);
    }

    void longYStringFIC_MEM()
    {
        QCOMPARE(lngLongFIC_MEM("42"), common::FuncConversionYColecciones::lngLongPAN_MEM("42"));
        // The point is decimal in both functions, so the value is -1 in each; thousands groups are
        // not recognised.
        QCOMPARE(lngLongFIC_MEM("-1.234"),
                 common::FuncConversionYColecciones::lngLongPAN_MEM("-1.234"));
        // Only the outer blanks go. The two blanks between the words stay, so the text is not
        // collapsed to single spaces.
        QCOMPARE(strStringFIC_MEM("  Ana  Pérez "), QStringLiteral("Ana  Pérez"));
    }
};

QZ_REGISTER_TEST(tst_FuncConversionYColecciones)
#include "tst_FuncConversionYColecciones.moc"
