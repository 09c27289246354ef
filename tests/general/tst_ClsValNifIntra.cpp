/*
 * Table-driven check of a validator for intra-community VAT numbers. Qt Test runs validate() once
 * for each row that validate_data() adds, and a new validator is built per row, so no country or
 * number carries over to the next. The rows pair a country code with a number and the expected
 * verdict, probing length, letters and blanks. fresh() covers a state the table does not reach: an
 * object on which no setter has been called.
 */
#include "TestRegistry.h"
#include "general/ClsValNifIntra.h"

#include <QTest>

using general::ClsValNifIntra;

class tst_ClsValNifIntra : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void validate_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("valid");
        QTest::newRow("DK") << "DK"
                            << "12345678" << true;
        QTest::newRow("DK short") << "DK"
                                  << "1234567" << false;
        QTest::newRow("DK letter") << "DK"
                                   << "1234567A" << false;
        QTest::newRow("FI") << "FI"
                            << "12345678" << true;
        QTest::newRow("LU") << "LU"
                            << "1234567X" << false;
        QTest::newRow("IE any") << "IE"
                                << "1234567T" << true;
        QTest::newRow("AT") << "AT"
                            << "U12345678" << true;
        QTest::newRow("DE") << "DE"
                            << "123456789" << true;
        QTest::newRow("DE letter") << "DE"
                                   << "12345678X" << false;
        QTest::newRow("BE") << "BE"
                            << "123456789" << true;
        // Eight digits pass for DK and FI above but not for PT: the accepted length depends on the
        // country.
        QTest::newRow("PT") << "PT"
                            << "12345678" << false;
        QTest::newRow("EL") << "EL"
                            << "123456789" << true;
        // Greece goes by its VAT prefix EL; the same nine digits fail under GR.
        QTest::newRow("GR unknown") << "GR"
                                    << "123456789" << false;
        QTest::newRow("FR digits") << "FR"
                                   << "12345678901" << true;
        QTest::newRow("FR letters") << "FR"
                                    << "AB123456789" << true;
        QTest::newRow("IT") << "IT"
                            << "12345678901" << true;
        QTest::newRow("IT letter") << "IT"
                                   << "1234567890A" << false;
        QTest::newRow("NL") << "NL"
                            << "123456789B01" << true;
        QTest::newRow("SE") << "SE"
                            << "123456789012" << true;
        QTest::newRow("GB 5") << "GB"
                              << "GD123" << true;
        QTest::newRow("GB 9") << "GB"
                              << "12345678X" << true;
        QTest::newRow("GB 12") << "GB"
                               << "123456789012" << true;
        // GB takes 5, 9 or 12 characters in these rows, so 10 falls between two accepted lengths.
        QTest::newRow("GB 10") << "GB"
                               << "1234567890" << false;
        QTest::newRow("ES") << "ES"
                            << "12345678Z" << false;
        QTest::newRow("lower case code") << "dk"
                                         << "12345678" << false;
        QTest::newRow("code with blanks") << " DK "
                                          << "12345678" << true;
        QTest::newRow("GB with blanks") << " GB "
                                        << "12345" << true;
        QTest::newRow("number with blanks") << "DK"
                                            << " 12345678 " << true;
        QTest::newRow("blank inside") << "DK"
                                      << "1234 678" << false;
        // The text that fails for DK passes for IE: the inner blank is tolerated there, whereas DK
        // wants digits throughout.
        QTest::newRow("IE blank inside") << "IE"
                                         << "1234 678" << true;
    }
    void validate()
    {
        QFETCH(QString, country);
        QFETCH(QString, number);
        QFETCH(bool, valid);
        ClsValNifIntra v;
        v.strCodPais(country);
        v.strNifIntraComunitario(number);
        // The getters must return the text exactly as it was set. For " DK " the blanks come back
        // and the verdict is still true, so trimming belongs to the check and not to the setters.
        QCOMPARE(v.strCodPais(), country);
        QCOMPARE(v.strNifIntraComunitario(), number);
        QCOMPARE(v.booValidarNifIntracomunitario(), valid);
    }

    void fresh()
    {
        ClsValNifIntra v;
        // The country starts as DK, but with no number set the verdict is false.
        QCOMPARE(v.strCodPais(), QString("DK"));
        QVERIFY(!v.booValidarNifIntracomunitario());
    }
};

QZ_REGISTER_TEST(tst_ClsValNifIntra)
#include "tst_ClsValNifIntra.moc"
