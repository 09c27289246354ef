/*
 * Checks a date reader that splits a text into day, month and year and then tests whether they
 * form a real date. Form and value are judged separately: a text of acceptable form can still be
 * read in the various layouts when its date is impossible, while a refused form reads as empty or
 * 0. The order of the parts, the year limits and the separators are options, and changing one
 * judges the stored text again. The calendar rules are compared with QDate over the range of years
 * allowed by default.
 */
#include "TestRegistry.h"
#include "general/clsValFecha.h"

#include <QDate>
#include <QTest>

using general::clsValFecha;
using general::tipFormatoFecha;

// Lets the enum be stored in a test data column and fetched again. It has to stand outside any
// namespace and before its first use.
Q_DECLARE_METATYPE(general::tipFormatoFecha)

class tst_clsValFecha : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void analyse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<tipFormatoFecha>("formato");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("valida");
        QTest::addColumn<QString>("ddmmaaaa"); // strFecha_ddmmaaaa when the form is accepted

        const auto dmy = general::tipffDDMMAAAA;
        const auto ymd = general::tipffaaaammdd;
        QTest::newRow("01/05/2004") << "01/05/2004" << dmy << 0 << true << "01052004";
        QTest::newRow("1-5-2004") << "1-5-2004" << dmy << 0 << true << "01052004";
        QTest::newRow("no separators") << "01052004" << dmy << 0 << true << "01052004";
        // The turning point for two-digit years lies between 03 and 04: 03 becomes 2003 and 04
        // becomes 1904. A single digit follows another rule, so 4 becomes 2004.
        QTest::newRow("two-digit 04 is 1904") << "1/5/04" << dmy << 0 << true << "01051904";
        QTest::newRow("two-digit 03 is 2003") << "1/5/03" << dmy << 0 << true << "01052003";
        QTest::newRow("one digit") << "1/5/4" << dmy << 0 << true << "01052004";
        // Three-digit years are completed into the span 1500 to 2500: 499 becomes 2499 and 500
        // becomes 1500.
        QTest::newRow("three digits 499") << "1/5/499" << dmy << 0 << true << "01052499";
        QTest::newRow("three digits 500") << "1/5/500" << dmy << 0 << true << "01051500";
        // The month is complete after two digits, so the year may follow without a separator.
        QTest::newRow("month into year") << "01/052004" << dmy << 0 << true << "01052004";
        // The separator after the day, or its absence, sets the rule for the rest: a different one
        // or a late one gives error 2.
        QTest::newRow("other second separator") << "01/05-2004" << dmy << 2 << false << "";
        QTest::newRow("separator only later") << "0105/2004" << dmy << 2 << false << "";
        QTest::newRow("letter after year") << "01/05/2004x" << dmy << 3 << false << "";
        QTest::newRow("five-digit year") << "01/05/20045" << dmy << 4 << false << "";
        QTest::newRow("leading separator") << "/01/05/2004" << dmy << 1 << false << "";
        QTest::newRow("no year") << "01/05/" << dmy << 3 << false << "";
        // From here on the form is accepted and the value is wrong, so the error is 10 or more and
        // the digits can still be read.
        QTest::newRow("day 32") << "32/01/2004" << dmy << 10 << false << "32012004";
        QTest::newRow("month 13") << "01/13/2004" << dmy << 11 << false << "01132004";
        QTest::newRow("above range") << "01/01/2501" << dmy << 12 << false << "01012501";
        QTest::newRow("below range") << "01/01/1499" << dmy << 13 << false << "01011499";
        QTest::newRow("31 April") << "31/04/2004" << dmy << 14 << false << "31042004";
        // 31 February counts as a day 31 in a month without one, hence 14. Error 15 is for 30
        // February and 16 for 29 February outside a leap year.
        QTest::newRow("31 February") << "31/02/2004" << dmy << 14 << false << "31022004";
        QTest::newRow("30 February") << "30/02/2004" << dmy << 15 << false << "30022004";
        QTest::newRow("29 Feb 2003") << "29/02/2003" << dmy << 16 << false << "29022003";
        QTest::newRow("29 Feb 2004") << "29/02/2004" << dmy << 0 << true << "29022004";
        QTest::newRow("29 Feb 2000") << "29/02/2000" << dmy << 0 << true << "29022000";
        // 1900 divides by 100 but not by 400, so it is no leap year, unlike 2000.
        QTest::newRow("29 Feb 1900") << "29/02/1900" << dmy << 16 << false << "29021900";
        QTest::newRow("day 0") << "00/05/2004" << dmy << 10 << false << "00052004";
        QTest::newRow("month 0") << "01/00/2004" << dmy << 11 << false << "01002004";
        // Both parts are wrong, but the day is checked first, so 10 is reported and not 11.
        QTest::newRow("day and month 0") << "00/00/2004" << dmy << 10 << false << "00002004";
        QTest::newRow("ymd") << "2004/05/01" << ymd << 0 << true << "01052004";
        QTest::newRow("ymd no separators") << "20040501" << ymd << 0 << true << "01052004";
        QTest::newRow("ymd two separators") << "2004//05/01" << ymd << 0 << true << "01052004";
        QTest::newRow("ymd year takes 0405") << "04/05/01" << ymd << 1 << false << "";
        // An unknown order leaves the text unread without setting an error, so error 0 alone does
        // not mean that a date is valid.
        QTest::newRow("other order value")
            << "01/05/2004" << tipFormatoFecha(2) << 0 << false << "";
    }
    void analyse()
    {
        QFETCH(QString, text);
        QFETCH(tipFormatoFecha, formato);
        QFETCH(int, error);
        QFETCH(bool, valida);
        QFETCH(QString, ddmmaaaa);
        clsValFecha f;
        f.Formato(formato);
        f.strValor(text);
        QCOMPARE(int(f.intError()), error);
        QCOMPARE(f.booVal_Correcto(), valida);
        // An empty expected text marks a refused form; a date that is merely impossible still has
        // one.
        QCOMPARE(f.booFmt_Correcto(), !ddmmaaaa.isEmpty());
        QCOMPARE(f.strFecha_ddmmaaaa(), ddmmaaaa);
        QCOMPARE(f.strValor(), text);
    }

    void components()
    {
        clsValFecha f;
        f.strValor("01/05/2004");
        QCOMPARE(int(f.intDia()), 1);
        QCOMPARE(int(f.intMes()), 5);
        QCOMPARE(int(f.intAno()), 2004);
        QCOMPARE(int(f.intAno_con_siglo()), 2004);
        QVERIFY(f.booHay_Separador());
        QCOMPARE(f.strSeparador(), QString("/"));
        QCOMPARE(f.strFechaS_aaaammdd(), QString("2004/05/01"));
        QCOMPARE(f.strFecha_aammdd().toString(), QString("040501"));
        QCOMPARE(f.strFecha_ddmmaa(), QString("010504"));
        QCOMPARE(f.strFecha_aaaammdd(), QString("20040501"));
        QCOMPARE(f.strFecha(), QString("01052004"));
        QCOMPARE(f.strFechaS(), QString("01/05/2004"));
        // A separator passed in replaces the one from the text. A blank or empty one is ignored,
        // and the text's own "/" is used.
        QCOMPARE(f.strFechaS_ddmmaa("-"), QString("01-05-04"));
        QCOMPARE(f.strFechaS_ddmmaa(" "), QString("01/05/04"));
        QCOMPARE(f.strFechaS_aammdd(""), QString("04/05/01"));

        f.strValor("1-5-2004");
        // strDia gives the digits as written and strDia_dd fills them to two.
        QCOMPARE(f.strDia(), QString("1"));
        QCOMPARE(f.strDia_dd(), QString("01"));
        QCOMPARE(f.strMes_mm(), QString("05"));
        QCOMPARE(int(f.intNum_Digitos_Dia()), 1);
        QCOMPARE(f.strSeparador(), QString("-"));
        QCOMPARE(f.strFechaS_ddmmaaaa(), QString("01-05-2004"));

        f.strValor("01052004");
        QVERIFY(!f.booHay_Separador());
        // Without a separator this reads "0", but the layouts below fall back to "/".
        QCOMPARE(f.strSeparador(), QString("0"));
        QCOMPARE(f.strFechaS_ddmmaaaa(), QString("01/05/2004"));

        f.strValor("1/5/04");
        QCOMPARE(f.strAno_con_Siglo(), QString("1904"));
        QCOMPARE(f.strAno_aaaa(), QString("1904"));
        QCOMPARE(f.strAno_aa(), QString("04"));
        // Counts the digits that were written, not those of the completed year 1904.
        QCOMPARE(int(f.intNum_Digitos_Ano()), 2);
    }

    void valueRefusedKeepsLayouts()
    {
        clsValFecha f;
        // The form is fine and the day is not, which must not empty the layouts.
        f.strValor("30/02/2004");
        QVERIFY(f.booFmt_Correcto());
        QVERIFY(!f.booVal_Correcto());
        QCOMPARE(f.strFechaS_ddmmaaaa(), QString("30/02/2004"));
    }

    void rejectedFormReadsNeutral()
    {
        clsValFecha f;
        // The letter at the end spoils the form, so even the day and month already read are not
        // handed out.
        f.strValor("01/05/2004x");
        QCOMPARE(int(f.intDia()), 0);
        QCOMPARE(f.strDia(), QString());
        QCOMPARE(f.strSeparador(), QString());
        QVERIFY(f.strFecha_aammdd().isEmpty());
        QCOMPARE(f.strFechaS_ddmmaaaa(), QString());
    }

    void empty()
    {
        clsValFecha f;
        f.strValor("");
        QVERIFY(!f.booFmt_Correcto());
        QVERIFY(!f.booVal_Correcto());
        // Empty text is neither accepted nor reported as an error.
        QCOMPARE(int(f.intError()), 0);
    }

    void options()
    {
        clsValFecha f;
        QCOMPARE(f.strSeparadores_Validos(), QString("/-."));
        QCOMPARE(int(f.intAno_Menor_Valido()), 1500);
        QCOMPARE(int(f.intAno_Mayor_Valido()), 2500);
        QCOMPARE(f.Formato(), general::tipffDDMMAAAA);

        f.strValor("01/05/2004");
        // A limit that is not allowed is ignored and the old one stays: 2600 lies above 2500, and
        // 1500 would equal the lower limit. The lower limit may not reach the upper one either.
        f.intAno_Mayor_Valido(2600);
        QCOMPARE(int(f.intAno_Mayor_Valido()), 2500);
        f.intAno_Mayor_Valido(1500);
        QCOMPARE(int(f.intAno_Mayor_Valido()), 2500);
        f.intAno_Menor_Valido(2500);
        QCOMPARE(int(f.intAno_Menor_Valido()), 1500);
        QVERIFY(f.booVal_Correcto());

        // strValor is not called again. The stored year 2004 is now above 2003, which gives 12,
        // and a lower limit of 2005 gives 13 further down.
        f.intAno_Mayor_Valido(2003);
        QCOMPARE(int(f.intError()), 12);
        QVERIFY(!f.booVal_Correcto());
        f.intAno_Mayor_Valido(2500);
        QVERIFY(f.booVal_Correcto());
        f.intAno_Menor_Valido(2005);
        QCOMPARE(int(f.intError()), 13);

        f.intAno_Menor_Valido(1500);
        // With "-" as the one separator the "/" after the day is no longer known, which gives
        // error 1. The empty list that follows makes "/" acceptable again.
        f.strSeparadores_Validos("-");
        QCOMPARE(int(f.intError()), 1);
        f.strSeparadores_Validos("");
        QVERIFY(f.booVal_Correcto());

        f.Formato(tipFormatoFecha(2));
        QVERIFY(!f.booFmt_Correcto());
        QVERIFY(!f.booVal_Correcto());
        QCOMPARE(int(f.intError()), 0);
        // Read year first: year 0105, month 20, day 04.
        f.Formato(general::tipffaaaammdd);
        QVERIFY(f.booFmt_Correcto());
        // Year 105 is also below 1500, but the month is checked before the year limits, so 11 is
        // reported and not 13.
        QCOMPARE(int(f.intError()), 11);
        QCOMPARE(int(f.intAno()), 105);
    }

    // Every day of some years against the Gregorian calendar.
    void gregorianCalendar_data()
    {
        QTest::addColumn<int>("year");
        // The set holds both default limits, century years with a leap day (1600, 2000, 2400) and
        // without (1500, 1700, 1900, 2100, 2500), and ordinary years. QDate applies the Gregorian
        // rules to 1500 too.
        for (int y : {1500, 1600, 1700, 1900, 1999, 2000, 2003, 2004, 2100, 2400, 2500})
            QTest::newRow(qPrintable(QString::number(y))) << y;
    }
    void gregorianCalendar()
    {
        QFETCH(int, year);
        clsValFecha f;
        for (int m = 1; m <= 12; ++m) {
            // Days run to 31 in every month on purpose, so the dates that do not exist are tried
            // as well.
            for (int d = 1; d <= 31; ++d) {
                const QString text = QString::asprintf("%02d/%02d/%04d", d, m, year);
                f.strValor(text);
                QVERIFY2(f.booVal_Correcto() == QDate::isValid(year, m, d), qPrintable(text));
            }
        }
    }

    void leapDaysOfEveryYear()
    {
        clsValFecha f;
        // Both ends are included and equal the default limits, so a refusal can come from the leap
        // rule alone and not from the range.
        for (int y = 1500; y <= 2500; ++y) {
            f.strValor(QString::asprintf("29/02/%04d", y));
            QVERIFY2(f.booVal_Correcto() == QDate::isLeapYear(y), qPrintable(QString::number(y)));
        }
    }
};

QZ_REGISTER_TEST(tst_clsValFecha)
#include "tst_clsValFecha.moc"
