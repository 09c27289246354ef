/*
 * Checks the four-decimal Currency type and the rounding helpers that work on plain doubles. The
 * table-driven slots come in pairs: QTest runs the slot ending in _data first, then calls its
 * partner once per row, and QFETCH reads the columns by name. Conversion from double,
 * multiplication and toLong settle a half on the even neighbour, while toFixed moves it away from
 * zero, so the same tie can give two results. Errors are caught and compared by number.
 */
#include "TestRegistry.h"
#include "runtime/Currency.h"
#include "runtime/Error.h"

#include <QTest>
#include <cmath>

using runtime::Currency;

class tst_Currency : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The raw value is the amount times 10000, so 1234.5 becomes 12345000. Ties are settled on
    // that scaled number: 0.00015 gives 1.5 and goes to 2, while 2.00025 gives 20002.5 and stays
    // at 20002.
    void fromDouble_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("raw");
        QTest::newRow("plain") << 1234.5 << qint64(12345000);
        QTest::newRow("binary noise") << 0.1 << qint64(1000);
        QTest::newRow("half to even down") << 0.00005 << qint64(0);
        QTest::newRow("half to even up") << 0.00015 << qint64(2);
        QTest::newRow("half to even 2.5") << 2.00025 << qint64(20002);
        QTest::newRow("negative half") << -0.00015 << qint64(-2);
        QTest::newRow("max") << 922337203685477.0 << qint64(9223372036854770000LL);
    }
    void fromDouble()
    {
        QFETCH(double, value);
        QFETCH(qint64, raw);
        QCOMPARE(Currency::fromDouble(value).raw(), raw);
    }
    void overflowRaises()
    {
        // QFAIL is reached if the call returns normally. Here 1e16 times 10000 is 1e20, far past a
        // signed 64-bit raw value.
        try {
            Currency::fromDouble(1e16);
            QFAIL("no error");
        } catch (const runtime::Error &e) {
            QCOMPARE(e.number(), 6);
        }
        // The left operand fits, with a raw value of 9e18; it is the product, 9e20, that does not.
        try {
            (void)(Currency::fromLong(900000000000000LL) * int64_t(100));
            QFAIL("no error");
        } catch (const runtime::Error &e) {
            QCOMPARE(e.number(), 6);
        }
    }
    void toLongIsBankers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("2.5") << "2.5" << 2;
        QTest::newRow("3.5") << "3.5" << 4;
        QTest::newRow("-2.5") << "-2.5" << -2;
        QTest::newRow("2.5001") << "2.5001" << 3;
    }
    void toLongIsBankers()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        Currency c;
        QVERIFY(Currency::parse(text, c));
        QCOMPARE(c.toLong(), expected);
    }
    void halfAway_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("fixed");
        QTest::newRow("2.345/2") << "2.345" << 2 << "2.35";
        QTest::newRow("-2.345/2") << "-2.345" << 2 << "-2.35";
        QTest::newRow("2.3449/2") << "2.3449" << 2 << "2.34";
        QTest::newRow("1234.5/0") << "1234.5" << 0 << "1235";
        QTest::newRow("1234.5/2") << "1234.5" << 2 << "1234.50";
        QTest::newRow("-0.005/2") << "-0.005" << 2 << "-0.01";
        QTest::newRow("0.0001/4") << "0.0001" << 4 << "0.0001";
        // Nine decimals are cut to the four that exist. The fifth digit is gone before toFixed
        // runs: fromDouble turned 12345.6 into raw 12346.
        QTest::newRow("clamped") << "1.23456" << 9 << "1.2346";
    }
    void halfAway()
    {
        QFETCH(QString, text);
        QFETCH(int, decimals);
        QFETCH(QString, fixed);
        Currency c;
        // parse refuses a fifth nonzero decimal: build 1.23456 from a double
        if (!Currency::parse(text, c))
            c = Currency::fromDouble(text.toDouble());
        QCOMPARE(c.toFixed(decimals), fixed);
    }
    void parseRefuses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("comma") << "1,5";
        QTest::newRow("five decimals") << "1.00001";
        // Scaled by 10000 this is 9223372036854780000, just above the 64-bit limit of
        // 9223372036854775807. One unit less is the "max" row of fromDouble.
        QTest::newRow("too big") << "922337203685478";
        QTest::newRow("letters") << "12a";
        QTest::newRow("sign only") << "-";
    }
    void parseRefuses()
    {
        QFETCH(QString, text);
        Currency c;
        QVERIFY(!Currency::parse(text, c));
    }
    void arithmetic()
    {
        Currency a, b;
        QVERIFY(Currency::parse("10.0001", a));
        QVERIFY(Currency::parse("0.5", b));
        QCOMPARE((a * b).toPlainString(), QString("5")); // 5.00005 -> half even -> 5.0000
        QCOMPARE((a + b).toPlainString(), QString("10.5001"));
        // The quotient 3.33336667 is rounded to four places, not cut, hence the final 4.
        QCOMPARE((a / Currency::fromLong(3)).toPlainString(), QString("3.3334"));
        QCOMPARE(Currency::fromLong(-7).toPlainString(), QString("-7"));
    }
    void roundHelpers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("even");
        QTest::addColumn<double>("away");
        QTest::newRow("2.5") << 2.5 << 2.0 << 3.0;
        QTest::newRow("3.5") << 3.5 << 4.0 << 4.0;
        QTest::newRow("-2.5") << -2.5 << -2.0 << -3.0;
        QTest::newRow("0.49") << 0.49 << 0.0 << 0.0;
        QTest::newRow("6.5") << 6.5 << 6.0 << 7.0;
        QTest::newRow("whole") << 7.0 << 7.0 << 7.0;
        QTest::newRow("negative whole") << -12.0 << -12.0 << -12.0;
        QTest::newRow("largest whole rounded")
            << 999999999999999.0 << 999999999999999.0 << 999999999999999.0;
    }
    void roundHelpers()
    {
        QFETCH(double, value);
        QFETCH(double, even);
        QFETCH(double, away);
        QCOMPARE(runtime::roundHalfEven(value), even);
        QCOMPARE(runtime::roundHalfAway(value), away);
        // Negative zero compares equal to zero, so QCOMPARE could not tell them apart and the sign
        // bit has to be read.
        QVERIFY(!std::signbit(runtime::roundHalfEven(-0.0))); // a negative zero comes back as zero
    }
    void roundHalfAwayDecimals()
    {
        QCOMPARE(runtime::roundHalfAway(2.345, 2), 2.35);
        // The double nearest to 1.005 lies slightly below it, so multiplying by 100 and rounding
        // would give 1.0. The tie has to be settled on the decimal digits as written.
        QCOMPARE(runtime::roundHalfAway(1.005, 2), 1.01);
        QCOMPARE(runtime::roundHalfAway(0.99995, 4), 1.0);
    }
};

QZ_REGISTER_TEST(tst_Currency)
#include "tst_Currency.moc"
