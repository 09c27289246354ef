/*
 * Exercises the text functions: trimming, slicing, searching, filling and the readers that turn
 * text into numbers. Positions count from 1, and a search that finds nothing answers 0. The number
 * readers follow two conventions: val and decimalValue take a point as the decimal mark and stop
 * at the first character that does not fit, while parseNumber and isNumeric take a comma and judge
 * the whole text. Numbers out of range raise error 6 in val, but make parseNumber and decimalValue
 * return false.
 */
#include "TestRegistry.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <QTest>

using namespace runtime;

class tst_Strings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void allDigits_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("digitos");
        // Empty text holds no character that is not a digit, so the answer is true; a caller that
        // needs at least one digit must check the length itself.
        QTest::newRow("vacio") << QString() << true;
        QTest::newRow("digitos") << "0123456789" << true;
        QTest::newRow("letra") << "12a" << false;
        QTest::newRow("blanco") << " 12" << false;
        QTest::newRow("signo") << "-12" << false;
        QTest::newRow("punto") << "1.2" << false;
        // These are Unicode digits, which QChar::isDigit would accept. Just 0 to 9 count here, and
        // the full-width 1 below is refused too.
        QTest::newRow("otra escritura") << QString::fromUtf8("\u0661\u0662") << false;
        QTest::newRow("ancho completo") << QString::fromUtf8("\uFF11") << false;
    }
    void allDigits()
    {
        QFETCH(QString, texto);
        QFETCH(bool, digitos);
        QCOMPARE(runtime::allDigits(texto), digitos);
    }

    void trimBlanksOnly()
    {
        // A tab is not a blank. It ends the trimming on the right, so the space in front of it
        // stays as well.
        QCOMPARE(trim(QString("  a b \t")), QString("a b \t"));
        QCOMPARE(lTrim(QString("  a ")), QString("a "));
        QCOMPARE(rTrim(QString("  a ")), QString("  a"));
    }
    // Each row writes its call as text, the function name and its numbers split by colons, and
    // expects either the result or "#5" for run-time error 5. A start past the end gives empty
    // text, while a start of 0 or a negative length is an error.
    void midLeftRight_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("expected");
        QTest::newRow("mid start") << "mid:1:2"
                                   << "ab";
        QTest::newRow("mid past end") << "mid:9:2"
                                      << "";
        QTest::newRow("mid rest") << "mid:3"
                                  << "cde";
        QTest::newRow("mid rest past end") << "mid:9"
                                           << "";
        QTest::newRow("mid rest zero start") << "mid:0"
                                             << "#5";
        QTest::newRow("mid negative length") << "mid:1:-1"
                                             << "#5";
        QTest::newRow("mid zero length") << "mid:2:0"
                                         << "";
        QTest::newRow("mid zero start") << "mid:0:1"
                                        << "#5";
        QTest::newRow("left long") << "left:9"
                                   << "abcde";
        QTest::newRow("left negative") << "left:-1"
                                       << "#5";
        QTest::newRow("right") << "right:2"
                               << "de";
    }
    void midLeftRight()
    {
        QFETCH(QString, call);
        QFETCH(QString, expected);
        const QString s = "abcde";
        const QStringList p = call.split(':');
        QString got;
        try {
            // The two-part form has to be tested first, because the next branch reads p[2], which
            // "mid:3" does not have.
            if (p[0] == "mid" && p.size() == 2)
                got = mid(s, p[1].toInt());
            else if (p[0] == "mid")
                got = mid(s, p[1].toInt(), p[2].toInt());
            else if (p[0] == "left")
                got = left(s, p[1].toInt());
            else
                got = right(s, p[1].toInt());
        } catch (const Error &e) {
            got = "#" + QString::number(e.number());
        }
        QCOMPARE(got, expected);
    }
    void inStrFamily()
    {
        QCOMPARE(inStr("a|b|c", "|"), 2);
        QCOMPARE(inStr("a|b|c", "|", 3), 4);
        QCOMPARE(inStr("abc", "x"), 0);
        // An empty search text is found at once, at the start position.
        QCOMPARE(inStr("abc", "", 2), 2);
        QCOMPARE(inStrRev("a|b|c", "|"), 4);
        // The start is the last position a match may touch: searching back from 3 finds the bar at
        // 2.
        QCOMPARE(inStrRev("a|b|c", "|", 3), 2);
        // "bc" begins at 2 but ends at 3, beyond the start position, so it does not count.
        QCOMPARE(inStrRev("abc", "bc", 2), 0);
    }
    void replaceAndFill()
    {
        // Inserted text is not searched again; otherwise replacing X by XX would never end.
        QCOMPARE(replace("aXbXc", "X", "XX"), QString("aXXbXXc"));
        QCOMPARE(replace("abc", "", "-"), QString("abc"));
        QCOMPARE(space(3), QString("   "));
        QCOMPARE(string(2, '0'), QString("00"));
    }
    void val_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("plain") << "12" << 12.0;
        QTest::newRow("point decimal") << "12.5" << 12.5;
        QTest::newRow("comma stops") << "12,5" << 12.0;
        QTest::newRow("blanks skipped") << " 1 2 3" << 123.0;
        QTest::newRow("trailing text") << "42abc" << 42.0;
        QTest::newRow("none") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("negative") << "-3.25x" << -3.25;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("hex") << "&H10" << 16.0;
        // A literal that fits 16 bits is read as a signed 16-bit number: FFFF is -1, and F000 is
        // 61440 - 65536 = -4096.
        QTest::newRow("hex 16-bit") << "&HFFFF" << -1.0;
        QTest::newRow("octal") << "&O17" << 15.0;
        QTest::newRow("hex 16-bit high") << "&HF000" << -4096.0;
        QTest::newRow("hex 32-bit") << "&HFFFFFFFF" << -1.0;
        // The same value as FFFF, but the leading zero makes five digits, so it is read as 32 bits
        // wide and stays positive.
        QTest::newRow("hex 5 digits") << "&H0FFFF" << 65535.0;
        QTest::newRow("hex 32-bit high") << "&H80000000" << -2147483648.0;
        QTest::newRow("hex stops at non-digit") << "&H1FG" << 31.0;
        QTest::newRow("octal 16-bit") << "&O177777" << -1.0;
        // Six digits like the row above, yet 65536 no longer fits 16 bits. For octal the value
        // settles the width, not the number of digits.
        QTest::newRow("octal past 16 bits") << "&O200000" << 65536.0;
        QTest::newRow("octal 32-bit") << "&O37777777777" << -1.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
    }
    void val()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(runtime::val(text), expected);
    }
    void valLiteralOverflow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("9 hex digits") << "&H100000000";
        QTest::newRow("16 hex digits") << "&HFFFFFFFFFFFFFFFF";
        // These 40 digits need 160 bits and the 30 octal ones below need 90, so overflow must be
        // noticed before a 64-bit accumulator wraps round.
        QTest::newRow("40 hex digits") << "&H" + QString(40, QLatin1Char('F'));
        // Exactly 2 to the 32nd, one more than the largest octal literal that val accepts.
        QTest::newRow("octal past 32 bits") << "&O40000000000";
        QTest::newRow("30 octal digits") << "&O" + QString(30, QLatin1Char('7'));
    }
    void valLiteralOverflow()
    {
        QFETCH(QString, text);
        // Stays 0 if nothing is raised, which makes the comparison with 6 fail.
        int number = 0;
        try {
            runtime::val(text);
        } catch (const Error &e) {
            number = e.number();
        }
        QCOMPARE(number, 6);
        double d = 0;
        QVERIFY(!parseNumber(text, d));
        // The largest 32-bit pattern still passes, which pins the limit from below.
        QVERIFY(parseNumber("&HFFFFFFFF", d));
        QCOMPARE(d, -1.0);
    }
    // The C form is read the same in any locale; the range decides, not the digits.
    void decimalValue_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("inRange");
        QTest::addColumn<double>("expected");
        QTest::newRow("point") << QByteArray("12.5") << true << 12.5;
        QTest::newRow("plus") << QByteArray("+7") << true << 7.0;
        QTest::newRow("minus and exponent") << QByteArray("-3.25e2") << true << -325.0;
        QTest::newRow("stops at a comma") << QByteArray("12,5") << true << 12.0;
        QTest::newRow("no digits") << QByteArray("abc") << true << 0.0;
        QTest::newRow("empty") << QByteArray("") << true << 0.0;
        QTest::newRow("largest") << QByteArray("1e308") << true << 1e308;
        // The exponent alone does not decide: 0.0001e312 is 1e308 and fits, while 0.001e312 is
        // 1e309 and does not. In the rows marked false the expected value is a filler that is not
        // compared.
        QTest::newRow("small but in range") << QByteArray("0.0001e312") << true << 1e308;
        QTest::newRow("too large") << QByteArray("1e309") << false << 0.0;
        QTest::newRow("too large, point first") << QByteArray("0.001e312") << false << 0.0;
        QTest::newRow("too large, negative") << QByteArray("-2e308") << false << 0.0;
        QTest::newRow("400 digits") << QByteArray("1") + QByteArray(400, '0') << false << 0.0;
        QTest::newRow("too small") << QByteArray("1e-400") << true << 0.0;
        // The value is 1e-325, below the smallest double. Underflow counts as in range and gives
        // zero.
        QTest::newRow("too small, many digits") << QByteArray("100000e-330") << true << 0.0;
    }
    void decimalValue()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, inRange);
        QFETCH(double, expected);
        // A start value that no row expects, so a call that leaves d unwritten is caught even
        // where the result is 0.
        double d = -99;
        QCOMPARE(runtime::decimalValue(std::string_view(text.constData(), size_t(text.size())), d),
                 inRange);
        if (inRange)
            QCOMPARE(d, expected);
    }
    void valOutOfRange()
    {
        int number = 0;
        try {
            runtime::val(QStringLiteral("1e400"));
        } catch (const Error &e) {
            number = e.number();
        }
        QCOMPARE(number, 6);
        QCOMPARE(runtime::val(QStringLiteral("1e-400")), 0.0);
        double d = 0;
        QVERIFY(!parseNumber(QStringLiteral("1E400"), d));
        // With a comma this time, as parseNumber expects. The tiny negative may end up as negative
        // zero, which still equals 0.0.
        QVERIFY(parseNumber(QStringLiteral("-1,5E-400"), d));
        QCOMPARE(d, 0.0);
    }
    void isNumeric_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("digits") << "123" << true;
        QTest::newRow("blanks and sign") << " -12 " << true;
        QTest::newRow("plus") << "+5" << true;
        QTest::newRow("decimal comma") << "12,5" << true;
        QTest::newRow("thousands") << "1.234.567,89" << true;
        QTest::newRow("two commas") << "1,2,3" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << "   " << false;
        QTest::newRow("letters") << "12a" << false;
        QTest::newRow("exponent") << "1E2" << true;
        QTest::newRow("sign only") << "-" << false;
        QTest::newRow("comma only") << "," << false;
        QTest::newRow("leading comma") << ",5" << true;
        // A point groups thousands here and so cannot lead, whereas the comma in the row above
        // can.
        QTest::newRow("leading thousands") << ".5" << false;
    }
    void isNumeric()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QCOMPARE(runtime::isNumeric(Variant(text)), numeric);
    }
    void isNumericKinds()
    {
        // An empty Variant counts as a number, unlike the empty text in the table above. Null and
        // dates do not.
        QVERIFY(runtime::isNumeric(Variant()));
        QVERIFY(!runtime::isNumeric(Variant::null()));
        QVERIFY(!runtime::isNumeric(Variant(Date::fromSerial(3))));
    }
};

QZ_REGISTER_TEST(tst_Strings)
#include "tst_Strings.moc"
