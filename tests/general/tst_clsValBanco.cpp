/*
 * Checks the validation of a Spanish bank account given as four parts: bank, branch, two check
 * digits and account number. Each part is stored through its own setter, and booValidar then
 * judges the four together, so the order of the setters must not matter. Short parts are filled
 * with zeros on the left, but a setter does not refuse wrong contents; that is left to booValidar.
 */
#include "TestRegistry.h"
#include "general/clsValBanco.h"

#include <QTest>

using general::clsValBanco;

class tst_clsValBanco : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void validate_data()
    {
        QTest::addColumn<QString>("entidad");
        QTest::addColumn<QString>("sucursal");
        QTest::addColumn<QString>("dc");
        QTest::addColumn<QString>("cuenta");
        QTest::addColumn<bool>("valid");
        // The Spanish example of the IBAN registry: ES91 2100 0418 4502 0005 1332.
        QTest::newRow("IBAN registry example") << "2100"
                                               << "0418"
                                               << "45"
                                               << "0200051332" << true;
        QTest::newRow("registry example, other DC") << "2100"
                                                    << "0418"
                                                    << "54"
                                                    << "0200051332" << false;
        // The first check digit covers bank and branch: 1*10 + 1*6 = 16, remainder 5 by 11, and 11
        // - 5 = 6. The second covers the account: 1*6 = 6, and 11 - 6 = 5.
        QTest::newRow("65") << "0001"
                            << "0001"
                            << "65"
                            << "0000000001" << true;
        QTest::newRow("66") << "0001"
                            << "0001"
                            << "66"
                            << "0000000001" << false;
        // The same account as "65", with the leading zeros left to the setters.
        QTest::newRow("zero-filled parts") << "1"
                                           << "1"
                                           << "65"
                                           << "1" << true;
        // A remainder of 1 would give 10, which is not a digit, so 1 is used. Bank and branch add
        // up to 1*10 + 4*6 = 34, remainder 1, and the account adds up to 1.
        QTest::newRow("both remainders 1") << "0001"
                                           << "0004"
                                           << "11"
                                           << "1000000000" << true;
        // Here 1*4 + 1*7 = 11 leaves remainder 0, and 11 - 0 = 11 is written as 0.
        QTest::newRow("first sum multiple of 11") << "1000"
                                                  << "0100"
                                                  << "05"
                                                  << "0000000001" << true;
        QTest::newRow("DC written as 5") << "1000"
                                         << "0100"
                                         << "5"
                                         << "0000000001" << true;
        QTest::newRow("bank 0") << "0000"
                                << "0000"
                                << "00"
                                << "0000000001" << false;
        QTest::newRow("account 0") << "0001"
                                   << "0001"
                                   << "00"
                                   << "0000000000" << false;
        QTest::newRow("letter in account") << "0001"
                                           << "0001"
                                           << "65"
                                           << "00000000A1" << false;
        // An empty check digit part must not let the letter through.
        QTest::newRow("letter, empty DC") << "0001"
                                          << "0001"
                                          << ""
                                          << "00000000A1" << false;
        // Blanks are removed before the zeros are added, and the nine-digit account becomes
        // 0200051332.
        QTest::newRow("blanks around") << " 2100 "
                                       << "0418"
                                       << "45"
                                       << "200051332" << true;
    }
    void validate()
    {
        QFETCH(QString, entidad);
        QFETCH(QString, sucursal);
        QFETCH(QString, dc);
        QFETCH(QString, cuenta);
        QFETCH(bool, valid);
        clsValBanco b;
        // The payment-form window writes them in this order.
        b.strCuenta(cuenta);
        b.strDC(dc);
        b.strSucursal(sucursal);
        b.strEntidad(entidad);
        QCOMPARE(b.booValidar(), valid);
        // Asking twice shows that validating does not alter the stored parts.
        QCOMPARE(b.booValidar(), valid);
    }

    void storedParts()
    {
        clsValBanco b;
        // A new instance reads as zeros at full width: 4, 4, 2 and 10 digits. That is not a valid
        // account.
        QCOMPARE(b.strEntidad(), QString("0000"));
        QCOMPARE(b.strSucursal(), QString("0000"));
        QCOMPARE(b.strDC(), QString("00"));
        QCOMPARE(b.strCuenta(), QString("0000000000"));
        QVERIFY(!b.booValidar());

        b.strEntidad("21");
        QCOMPARE(b.strEntidad(), QString("0021"));
        b.strSucursal("1");
        QCOMPARE(b.strSucursal(), QString("0001"));
        b.strDC("5");
        QCOMPARE(b.strDC(), QString("05"));
        b.strCuenta("1");
        QCOMPARE(b.strCuenta(), QString("0000000001"));
        // Filling never cuts, so a part that is too long is kept whole.
        b.strEntidad("123456");
        QCOMPARE(b.strEntidad(), QString("123456"));
        // An empty account stays empty instead of turning into ten zeros, so it differs from the
        // initial value.
        b.strCuenta("");
        QCOMPARE(b.strCuenta(), QString());
        b.strCuenta("00000000A1");
        QCOMPARE(b.strCuenta(), QString("00000000A1"));
    }
};

QZ_REGISTER_TEST(tst_clsValBanco)
#include "tst_clsValBanco.moc"
