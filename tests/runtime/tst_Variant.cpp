/*
 * Checks how a Variant names its kind and converts itself to the other types. The conversion slots
 * send their call through outcome(), which turns both a result and a raised error into text, so a
 * single expected column can hold "2" or "#13". Three numbers recur: 13 for a value of the wrong
 * kind or unreadable text, 6 for a number outside the target's range and 94 for Null. Text is read
 * with a decimal comma and points for thousands.
 */
#include "TestRegistry.h"
#include "runtime/Collection.h"
#include "runtime/Error.h"
#include "runtime/Variant.h"

#include <QTest>

using namespace runtime;

Q_DECLARE_METATYPE(runtime::Variant)

namespace {
// Runs a conversion and answers its text, or "#n" for run-time error n.
template <typename F> QString outcome(F f)
{
    // Other exception types pass through and fail the test. f must return something that converts
    // to QString, so numeric conversions are wrapped in QString::number by their callers.
    try {
        return f();
    } catch (const Error &e) {
        return QLatin1Char('#') + QString::number(e.number());
    }
}
} // namespace

class tst_Variant : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void varTypes_data()
    {
        QTest::addColumn<Variant>("value");
        QTest::addColumn<int>("code");
        QTest::newRow("empty") << Variant() << 0;
        QTest::newRow("null") << Variant::null() << 1;
        // The C++ type picks the constructor, and with it the code: int16_t gives 2, a plain int
        // gives 3.
        QTest::newRow("integer") << Variant(int16_t(3)) << 2;
        QTest::newRow("long") << Variant(3) << 3;
        QTest::newRow("double") << Variant(3.5) << 5;
        QTest::newRow("currency") << Variant(Currency::fromLong(3)) << 6;
        QTest::newRow("date") << Variant(Date::fromSerial(1)) << 7;
        QTest::newRow("string") << Variant("x") << 8;
        QTest::newRow("collection") << Variant(newCollection()) << 9;
        QTest::newRow("boolean") << Variant(true) << 11;
    }
    void varTypes()
    {
        QFETCH(Variant, value);
        QFETCH(int, code);
        QCOMPARE(value.varType(), code);
    }
    void toLong_data()
    {
        QTest::addColumn<Variant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << Variant() << "0";
        QTest::newRow("null") << Variant::null() << "#94";
        // True is -1 as a number, with all bits set, and toCurrency below agrees.
        QTest::newRow("true is -1") << Variant(true) << "-1";
        QTest::newRow("2.5 to even") << Variant(2.5) << "2";
        QTest::newRow("3.5 to even") << Variant(3.5) << "4";
        QTest::newRow("text with comma") << Variant("2,5") << "2";
        // The point groups thousands, so this is 1234 and not 1.234 rounded to 1.
        QTest::newRow("text thousands") << Variant("1.234") << "1234";
        QTest::newRow("text blanks sign") << Variant("  -12 ") << "-12";
        // Empty text is refused although an empty Variant gives 0.
        QTest::newRow("text empty") << Variant("") << "#13";
        QTest::newRow("text letters") << Variant("abc") << "#13";
        // 3e9 is above 2147483647, the largest 32-bit signed number.
        QTest::newRow("overflow") << Variant(3e9) << "#6";
        QTest::newRow("hex") << Variant("&HFF") << "255";
        QTest::newRow("object") << Variant(newCollection()) << "#13";
    }
    void toLong()
    {
        QFETCH(Variant, value);
        QFETCH(QString, expected);
        QCOMPARE(outcome([&] { return QString::number(value.toLong()); }), expected);
    }
    void toInteger_data()
    {
        QTest::addColumn<Variant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("max") << Variant(32767) << "32767";
        QTest::newRow("over") << Variant(32768) << "#6";
        // Rounding comes before the range check: 32767.5 goes to the even 32768, which is one too
        // many.
        QTest::newRow("32767.5 to even over") << Variant(32767.5) << "#6";
        QTest::newRow("min") << Variant("-32768") << "-32768";
    }
    void toInteger()
    {
        QFETCH(Variant, value);
        QFETCH(QString, expected);
        QCOMPARE(outcome([&] { return QString::number(value.toInteger()); }), expected);
    }
    void toString_data()
    {
        QTest::addColumn<Variant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << Variant() << "";
        QTest::newRow("null") << Variant::null() << "#94";
        QTest::newRow("true") << Variant(true) << "True";
        QTest::newRow("double") << Variant(1234.5) << "1234,5";
        QTest::newRow("double small") << Variant(0.1) << "0,1";
        QTest::newRow("double big") << Variant(1e16) << "1E+16";
        QTest::newRow("currency") << Variant(Currency::fromDouble(-12.3)) << "-12,3";
        QTest::newRow("date") << Variant(Date::fromDate(QDate(2004, 5, 1))) << "01/05/2004";
        // The hour has no leading zero, while minutes and seconds do. The row above shows that a
        // midnight time is left out.
        QTest::newRow("date and time")
            << Variant(Date::fromDateTime(QDate(2004, 5, 1), QTime(9, 5, 7)))
            << "01/05/2004 9:05:07";
        // Serial 0.5 is noon on day zero. With no whole days in the value, just the time is
        // written.
        QTest::newRow("time only") << Variant(Date::fromSerial(0.5)) << "12:00:00";
        QTest::newRow("object") << Variant(newCollection()) << "#13";
    }
    void toString()
    {
        QFETCH(Variant, value);
        QFETCH(QString, expected);
        QCOMPARE(outcome([&] { return value.toString(); }), expected);
    }
    void toBool_data()
    {
        QTest::addColumn<Variant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << Variant() << "0";
        QTest::newRow("True text") << Variant(" true ") << "1";
        QTest::newRow("False text") << Variant("FALSE") << "0";
        QTest::newRow("number text") << Variant("-1") << "1";
        QTest::newRow("zero text") << Variant("0") << "0";
        QTest::newRow("S is not boolean") << Variant("S") << "#13";
        // Anything but zero is true. Rounding to a whole number first would turn 0.5 into 0 and
        // the answer into false.
        QTest::newRow("double") << Variant(0.5) << "1";
    }
    void toBool()
    {
        QFETCH(Variant, value);
        QFETCH(QString, expected);
        // QString::number promotes the bool to int, hence "1" and "0" in the table.
        QCOMPARE(outcome([&] { return QString::number(value.toBool()); }), expected);
    }
    void toCurrency_data()
    {
        QTest::addColumn<Variant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text comma") << Variant("1.234,5678") << "1234.5678";
        // Currency::parse refuses a fifth decimal, but this conversion rounds it: raw 0.5 goes to
        // the even 0.
        QTest::newRow("text five decimals to even") << Variant("0,00005") << "0";
        QTest::newRow("double") << Variant(12.34) << "12.34";
        QTest::newRow("bool") << Variant(true) << "-1";
        QTest::newRow("text bad") << Variant("1,2,3") << "#13";
    }
    void toCurrency()
    {
        QFETCH(Variant, value);
        QFETCH(QString, expected);
        QCOMPARE(outcome([&] { return value.toCurrency().toPlainString(); }), expected);
    }
    // Numbers are day serials with 2 as 1 January 1900. A number outside the range raises 6, but
    // text that leads outside it raises 13, because it is then not readable as a date.
    void toDate_data()
    {
        QTest::addColumn<Variant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("day first") << Variant("01/05/2004") << "2004-05-01";
        QTest::newRow("dashes") << Variant("1-5-2004") << "2004-05-01";
        QTest::newRow("two-digit year") << Variant("1/5/04") << "2004-05-01";
        QTest::newRow("31 april") << Variant("31/04/2004") << "#13";
        // 1900 was not a leap year, being divisible by 100 but not by 400; 2000 was.
        QTest::newRow("29 feb 1900") << Variant("29/02/1900") << "#13";
        QTest::newRow("29 feb 2000") << Variant("29/02/2000") << "2000-02-29";
        QTest::newRow("serial") << Variant(2.0) << "1900-01-01";
        // The original's range: 1 January 100 to 31 December 9999.
        QTest::newRow("first day") << Variant(-657434.0) << "0100-01-01";
        QTest::newRow("last day") << Variant(2958465.5) << "9999-12-31";
        // The fraction is the time of day and counts forward even for a negative serial, so
        // -657434.9 is late on the first day, not early on the day before.
        QTest::newRow("first day, late") << Variant(-657434.9) << "0100-01-01";
        QTest::newRow("first day text, late") << Variant("1/1/100 23:00") << "0100-01-01";
        QTest::newRow("before the first") << Variant(-657435.0) << "#6";
        QTest::newRow("after the last") << Variant(2958466.0) << "#6";
        QTest::newRow("huge serial") << Variant(1e31) << "#6";
        QTest::newRow("huge serial text") << Variant("1E+31") << "#13";
        QTest::newRow("last serial text") << Variant("2958465") << "9999-12-31";
        QTest::newRow("year 10000 text") << Variant("1/1/10000") << "#13";
    }
    void toDate()
    {
        QFETCH(Variant, value);
        QFETCH(QString, expected);
        // Comparing the date alone drops the time, so the rows with a fraction show just which day
        // was chosen.
        QCOMPARE(outcome([&] { return value.toDate().date().toString(Qt::ISODate); }), expected);
    }
    void objects()
    {
        auto c = newCollection();
        Variant v(c);
        // The same pointer must come back: the Variant shares the collection and does not copy it.
        QCOMPARE(v.toCollection().get(), c.get());
        // The lambda drops the result and returns an empty string, which would be compared if no
        // error came.
        QCOMPARE(outcome([&] {
                     Variant(5).toCollection();
                     return QString();
                 }),
                 QString("#13"));
        // A null pointer still has the object kind, so the failure is 91 and not the wrong-kind
        // error 13.
        QCOMPARE(outcome([&] {
                     Variant(CollectionPtr()).toCollection();
                     return QString();
                 }),
                 QString("#91"));
        QCOMPARE(Error(13).bracketed(), QString("[13]:No coinciden los tipos"));
    }
};

QZ_REGISTER_TEST(tst_Variant)
#include "tst_Variant.moc"
