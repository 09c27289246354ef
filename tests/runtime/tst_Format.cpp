/*
 * Runs format() over one table of value, pattern and expected text. Numbers come out with a
 * decimal comma and points between thousands, although the pattern itself is written with a
 * decimal point and grouping commas. The kind of value steers the result: numbers and numeric text
 * go through the digit pattern, dates and date text through the day and time letters, and other
 * text comes back unchanged.
 */
#include "TestRegistry.h"
#include "runtime/Strings.h"

#include <QTest>

using namespace runtime;

// QTest stores column values by meta-type, so this has to stand before the first
// addColumn<Variant>.
Q_DECLARE_METATYPE(runtime::Variant)

class tst_Format : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void format_data()
    {
        QTest::addColumn<Variant>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("four decimals") << Variant(1.5) << "#0.0000"
                                       << "1,5000";
        QTest::newRow("half away") << Variant(2.345) << "0.00"
                                   << "2,35";
        QTest::newRow("negative") << Variant(-2.5) << "0"
                                  << "-3";
        QTest::newRow("zero fill") << Variant(42) << "00000"
                                   << "00042";
        QTest::newRow("grouping") << Variant(1234567.891) << "#,##0.00"
                                  << "1.234.567,89";
        QTest::newRow("optional decimals") << Variant(1.5) << "0.##"
                                           << "1,5";
        QTest::newRow("hash zero") << Variant(0) << "#"
                                   << "";
        // The second section serves negative values and brings its own sign marks, so -5 shows as
        // (5) with no minus added. A third section, as in the next row, serves zero.
        QTest::newRow("sections negative") << Variant(-5) << "0;(0)"
                                           << "(5)";
        QTest::newRow("sections zero") << Variant(0) << "0;-0;cero"
                                       << "cero";
        // The sign is decided after rounding: -0.001 becomes 0,00 and must not keep a minus.
        QTest::newRow("rounds to zero") << Variant(-0.001) << "0.00"
                                        << "0,00";
        QTest::newRow("literal") << Variant(5) << "0 €"
                                 << "5 €";
        QTest::newRow("numeric text") << Variant("12,5") << "0.00"
                                      << "12,50";
        QTest::newRow("plain text") << Variant("abc") << "0.00"
                                    << "abc";
        QTest::newRow("date") << Variant(Date::fromDate(QDate(2004, 3, 7))) << "dd/mm/yyyy"
                              << "07/03/2004";
        QTest::newRow("date compact") << Variant(Date::fromDate(QDate(2004, 3, 7))) << "yyyymmdd"
                                      << "20040307";
        // The letters mm mean minutes after hh but the month in dd/mm/yyyy. Month 3 and minute 4
        // differ here, so a mix-up would show as 03.
        QTest::newRow("time") << Variant(Date::fromDateTime(QDate(2004, 3, 7), QTime(8, 4, 9)))
                              << "hh:mm:ss"
                              << "08:04:09";
        QTest::newRow("time nn") << Variant(Date::fromDateTime(QDate(2004, 3, 7), QTime(8, 4, 9)))
                                 << "hhnnss"
                                 << "080409";
        QTest::newRow("date text") << Variant("7/3/2004") << "dd/mm/yyyy"
                                   << "07/03/2004";
        QTest::newRow("empty pattern") << Variant(1.5) << ""
                                       << "1,5";
        // No fixed buffer: every digit of a large number is written.
        QTest::newRow("1e300 whole")
            << Variant(1e300) << "0" << QString::fromLatin1(QByteArray::number(1e300, 'f', 0));
        // The expected text is 0,5 followed by 599 zeros, 600 decimals in total.
        QTest::newRow("many decimals") << Variant(0.5) << "0." + QString(600, QLatin1Char('0'))
                                       << "0," + QString("5") + QString(599, QLatin1Char('0'));
    }
    void format()
    {
        QFETCH(Variant, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        // The qualifier is needed: inside the class, plain format would find the test slot of the
        // same name.
        QCOMPARE(runtime::format(value, pattern), expected);
    }
};

QZ_REGISTER_TEST(tst_Format)
#include "tst_Format.moc"
