/*
 * Table-driven tests of the conversions between memory values, database text and screen text, for
 * amounts, dates, flags, whole numbers and strings. Each slot ending in _data fills the rows that
 * the slot of the same name fetches and runs through one conversion. Conversions expected to raise
 * message boxes run under a recorder, so their boxes can be compared as text. Two cases go
 * further: one compares the amount reader with a longer route to the same result, and the last
 * writes values and reads them back.
 */
#include "Importes.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "common/FuncConversionBaseDatos.h"
#include "common/FuncConversionMoneda.h"
#include "common/FuncConversionYColecciones.h"
#include "runtime/Date.h"

#include <QTest>

using namespace common::FuncConversionBaseDatos;
using runtime::Variant;

// Needed so that a Variant can be a column type in the tables below; the macro has to stand at
// global scope and before the first use of the type.
Q_DECLARE_METATYPE(runtime::Variant)

class tst_FuncConversionBaseDatos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void strMEM_BAS_data()
    {
        QTest::addColumn<Variant>("valor");
        QTest::addColumn<int>("longitud");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QStringList>("mensajes");
        const QStringList ninguno;
        // Builds the one box expected for a refused type. The box has no title, so its line starts
        // with the bar, and the text quotes the type number.
        auto noTratable = [](const char *tipo) {
            return QStringList{QStringLiteral("|Variable de tipo no tratable '") +
                               QLatin1String(tipo) + QLatin1Char('\'')};
        };
        const auto cur = [](const char *t) { return Variant(importe(t)); };
        QTest::newRow("long zero") << Variant(0) << 0 << "" << ninguno;
        QTest::newRow("long negative") << Variant(-12) << 0 << "-12" << ninguno;
        QTest::newRow("long not grouped") << Variant(1234567) << 3 << "1234567" << ninguno;
        QTest::newRow("currency 2") << cur("12.5") << 2 << "12.50" << ninguno;
        // Halves round away from zero: 12.5 becomes 13, where rounding to even would give 12.
        QTest::newRow("currency 0") << cur("12.5") << 0 << "13" << ninguno;
        // Places beyond the four a Currency holds add nothing, so asking for 9 gives 12.5000.
        QTest::newRow("currency 9") << cur("12.5") << 9 << "12.5000" << ninguno;
        // The empty text for zero depends on the value before rounding: 0.004 is not zero, so it
        // is written as 0.00, while an exact zero gives an empty text.
        QTest::newRow("rounds to zero") << cur("0.004") << 2 << "0.00" << ninguno;
        QTest::newRow("currency zero") << cur("0") << 2 << "" << ninguno;
        QTest::newRow("currency half away") << cur("-1234.565") << 2 << "-1234.57" << ninguno;
        // Spaces are trimmed before the cut, so length 2 gives "ab" and not two blanks. Length 0
        // means no cut.
        QTest::newRow("text cut") << Variant("  abc  ") << 2 << "ab" << ninguno;
        QTest::newRow("text whole") << Variant("  abc  ") << 0 << "abc" << ninguno;
        QTest::newRow("date text kept") << Variant("05-03-2004") << 10 << "05-03-2004" << ninguno;
        QTest::newRow("true") << Variant(true) << 0 << "S" << ninguno;
        QTest::newRow("false") << Variant(false) << 0 << "N" << ninguno;
        QTest::newRow("date") << Variant(runtime::Date::fromDate(QDate(2004, 3, 5))) << 0 << ""
                              << noTratable("7");
        QTest::newRow("empty") << Variant() << 0 << "" << noTratable("0");
        // A 16-bit integer is refused although a plain int is accepted, so the type held by the
        // Variant matters and not just its value.
        QTest::newRow("integer") << Variant(int16_t(3)) << 0 << "" << noTratable("2");
        QTest::newRow("double") << Variant(2.5) << 0 << "" << noTratable("5");
    }
    void strMEM_BAS()
    {
        QFETCH(Variant, valor);
        QFETCH(int, longitud);
        QFETCH(QStringList, mensajes);
        platform::ScopedMessageRecorder rec;
        // The flag starts at the opposite of the expected result, so a conversion that leaves it
        // untouched fails the row.
        bool ok = !mensajes.isEmpty();
        QTEST(common::FuncConversionBaseDatos::strMEM_BAS(valor, longitud, &ok), "esperado");
        QCOMPARE(ok, mensajes.isEmpty());
        QCOMPARE(cajas(*rec), mensajes);
        // A failed comparison returns from the slot, so at this point the recorder holds as many
        // boxes as expected and front() is valid.
        if (!mensajes.isEmpty())
            QCOMPARE(rec->messages().front().icon, platform::Icon::Information);
    }

    void strFechaMEM_BAS_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("memory date") << "05-03-2004"
                                     << "2004-03-05";
        // Blanks, slashes, single digits and a two-digit year are put into the memory form before
        // the parts are turned round.
        QTest::newRow("normalised first") << " 5/3/04 "
                                          << "2004-03-05";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("no such day") << "31-04-2004"
                                     << "";
        // Only day-first text is taken, so converting a date twice gives an empty text and loses
        // it.
        QTest::newRow("database form refused") << "2004-03-05"
                                               << "";
    }
    void strFechaMEM_BAS()
    {
        QFETCH(QString, texto);
        QTEST(common::FuncConversionBaseDatos::strFechaMEM_BAS(texto), "esperado");
    }

    void booBooleanBAS_MEM_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("lower s") << " s " << true;
        QTest::newRow("S") << "S" << true;
        // Case and outer blanks are ignored, but the text must be a lone S; a longer word starting
        // with S reads as false.
        QTest::newRow("SI") << "SI" << false;
        QTest::newRow("N") << "N" << false;
        QTest::newRow("empty") << "" << false;
    }
    void booBooleanBAS_MEM()
    {
        QFETCH(QString, texto);
        QTEST(common::FuncConversionBaseDatos::booBooleanBAS_MEM(texto), "esperado");
    }

    void curCurrencyBAS_MEM_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QStringList>("mensajes");
        const QStringList ninguno;
        QTest::newRow("point") << "1234.5" << 2 << "1234.5" << ninguno;
        QTest::newRow("comma") << "1234,5" << 2 << "1234.5" << ninguno;
        QTest::newRow("empty") << "  " << 2 << "0" << ninguno;
        QTest::newRow("rounded") << "1234.567" << 2 << "1234.57" << ninguno;
        QTest::newRow("half away negative") << "-0.005" << 2 << "-0.01" << ninguno;
        // The fifth decimal carries through every nine: 0.99995 at four places becomes 1.
        QTest::newRow("rounded once") << "0.99995" << 4 << "1" << ninguno;
        QTest::newRow("whole") << "1234.5" << 0 << "1235" << ninguno;
        // The last point is the decimal one and the earlier point is dropped as grouping, so
        // 1.234.5 reads as 1234.5.
        QTest::newRow("last point decimal") << "1.234.5" << 2 << "1234.5" << ninguno;
        // The lower end of the range must be read exactly, with no overflow box.
        QTest::newRow("smallest") << "-922337203685477.5808" << 4 << "min" << ninguno;
        // Past the upper end the result is zero, the flag turns false and one box is shown, so a
        // caller needs the flag to tell this from a real zero.
        QTest::newRow("too large")
            << "922337203685478.5" << 2 << "0" << QStringList{"Formar Currency|Desbordamiento"};
    }
    void curCurrencyBAS_MEM()
    {
        QFETCH(QString, texto);
        QFETCH(int, decimales);
        QFETCH(QString, esperado);
        QFETCH(QStringList, mensajes);
        platform::ScopedMessageRecorder rec;
        bool ok = !mensajes.isEmpty();
        // The expected text is parsed too, so amounts are compared by value and trailing zeros do
        // not matter.
        QCOMPARE(common::FuncConversionBaseDatos::curCurrencyBAS_MEM(texto, decimales, &ok),
                 importe(esperado));
        QCOMPARE(ok, mensajes.isEmpty());
        QCOMPARE(cajas(*rec), mensajes);
    }

    // Plain amounts are read in one pass: the same amount and flag as the long way (the
    // last point made the decimal comma, then the screen reading), for every sign, length,
    // separator and number of places, near the largest amount too.
    void curCurrencyBAS_MEMAsTheLongWay()
    {
        namespace Y = common::FuncConversionYColecciones;
        // Edge texts: amounts around the upper end, long runs of leading zeros, a lone sign,
        // missing digits on either side, an inner blank, digits outside ASCII and repeated points.
        // In 922337203685476.99995, rounding at four places carries into the whole part.
        const QStringList bordes = {"922337203685476.9999",
                                    "922337203685476.99995",
                                    "-922337203685477",
                                    "922337203685477.5807",
                                    "0000000000000000000012,5",
                                    "-0,5",
                                    "+7.",
                                    ",25",
                                    "-",
                                    "1 2",
                                    "١٢",
                                    "12.5.0"};
        QStringList textos = bordes;
        textos << testsupport::randomAmountTexts(20000, 7, 0x9E3779B97F4A7C15ULL);
        platform::ScopedMessageRecorder rec;
        for (const QString &t : textos) {
            // Goes one step outside the 0 to 4 places a Currency can hold, on both sides, so
            // out-of-range requests must agree as well.
            for (int decimales = -1; decimales <= 5; ++decimales) {
                QString largo = t;
                // Only the last point changes: 12.5.0 becomes 12.5,0, and the screen reading then
                // treats the remaining point as grouping.
                if (const qsizetype punto = largo.lastIndexOf('.'); punto >= 0)
                    largo[punto] = ',';
                bool okLargo = true;
                const runtime::Currency esperado = Y::detail::curCurrencyPAN_MEM(
                    largo, decimales, &common::FuncConversionMoneda::curFormarCurrency, &okLargo);
                // Copy the boxes of the long way before clearing, so that the next call is
                // recorded alone. The clear at the end of the loop keeps its boxes out of the next
                // round.
                const QStringList cajasLargo = cajas(*rec);
                rec->clear();
                bool ok = true;
                QCOMPARE(
                    common::FuncConversionBaseDatos::curCurrencyBAS_MEM(t, decimales, &ok).raw(),
                    esperado.raw());
                QCOMPARE(ok, okLargo);
                QCOMPARE(cajas(*rec), cajasLargo);
                rec->clear();
            }
        }
    }

    void strLongMEM_PAN_data()
    {
        QTest::addColumn<int>("valor");
        QTest::addColumn<int>("longitud");
        QTest::addColumn<bool>("mostrarCero");
        QTest::addColumn<bool>("miles");
        QTest::addColumn<bool>("rellenar");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("zero fill") << 42 << 5 << false << false << true << "00042";
        // Filling works on the digits alone, so -42 and 42 both give 00042 and the sign cannot be
        // recovered.
        QTest::newRow("zero fill drops sign") << -42 << 5 << false << false << true << "00042";
        // The length is also a limit when filling: the leading digits stay and the rest are lost.
        QTest::newRow("zero fill cuts") << 123456 << 3 << false << false << true << "123";
        QTest::newRow("zero shown") << 0 << 0 << true << false << false << "0";
        // Hiding zero wins over filling, so the result is empty and not 00000.
        QTest::newRow("zero hidden") << 0 << 5 << false << false << true << "";
        QTest::newRow("grouped") << 1234567 << 0 << false << true << false << "1.234.567";
        QTest::newRow("grouped negative")
            << -1234567 << 0 << false << true << false << "-1.234.567";
        // A negative length neither fills nor cuts.
        QTest::newRow("negative length") << 42 << -5 << false << false << true << "42";
    }
    void strLongMEM_PAN()
    {
        QFETCH(int, valor);
        QFETCH(int, longitud);
        QFETCH(bool, mostrarCero);
        QFETCH(bool, miles);
        QFETCH(bool, rellenar);
        QTEST(common::FuncConversionBaseDatos::strLongMEM_PAN(valor, longitud, mostrarCero, miles,
                                                              rellenar),
              "esperado");
    }

    void strStringMEM_PAN_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("longitud");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("esperado");
        // With length 0 the text is only trimmed; the format name has no effect and 5-3-2004 stays
        // unpadded.
        QTest::newRow("no length ignores format") << " 5-3-2004 " << 0 << "FECHA"
                                                  << "5-3-2004";
        // The format name is matched without regard to case or outer blanks, and the date is
        // padded to two-digit day and month.
        QTest::newRow("date") << "5-3-2004" << 10 << " fecha "
                              << "05-03-2004";
        // Missing seconds are added as 00, which brings 9:5 to the full eight characters.
        QTest::newRow("time") << "9:5" << 8 << "HORA"
                              << "09:05:00";
        QTest::newRow("cut") << "abcdef" << 3 << ""
                             << "abc";
        QTest::newRow("no zero fill") << "12" << 5 << "CODIGO"
                                      << "12";
    }
    void strStringMEM_PAN()
    {
        QFETCH(QString, texto);
        QFETCH(int, longitud);
        QFETCH(QString, formato);
        QTEST(common::FuncConversionBaseDatos::strStringMEM_PAN(texto, longitud, formato),
              "esperado");
    }

    // What the SQL builder writes comes back as the same memory value.
    void idaYVuelta_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("decimales");
        // No value has more decimals than its row asks for, since rounding on the way out would
        // stop it from coming back equal.
        QTest::newRow("plain") << "1234.5" << 2;
        QTest::newRow("negative") << "-0.01" << 2;
        QTest::newRow("four") << "-922337203685477.5808" << 4;
        QTest::newRow("whole") << "922337203685477" << 0;
    }
    void idaYVuelta()
    {
        QFETCH(QString, valor);
        QFETCH(int, decimales);
        namespace B = common::FuncConversionBaseDatos;
        const QString base = B::strMEM_BAS(Variant(importe(valor)), decimales);
        // Starts false, so the check below passes only if the reading sets it.
        bool ok = false;
        QCOMPARE(B::curCurrencyBAS_MEM(base, decimales, &ok), importe(valor));
        QVERIFY(ok);
        // The smallest int is written as a subtraction because 2147483648 does not fit an int
        // before the minus is applied.
        QCOMPARE(B::lngLongBAS_MEM(B::strMEM_BAS(Variant(-2147483647 - 1), 0), 0), -2147483647 - 1);
        // A leap day goes out as 2004-02-29, and the FEC format brings it back day first.
        QCOMPARE(B::strStringBAS_MEM(B::strFechaMEM_BAS(QStringLiteral("29-02-2004")), 0,
                                     QStringLiteral("FEC")),
                 QStringLiteral("29-02-2004"));
    }
};

QZ_REGISTER_TEST(tst_FuncConversionBaseDatos)
#include "tst_FuncConversionBaseDatos.moc"
