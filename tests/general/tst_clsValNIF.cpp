/*
 * Checks how clsValNIF normalises and judges Spanish tax identifiers, with the kind either
 * detected from the text or forced to person or entity. The helpers work out control characters
 * without the class under test; the random sweeps and the flag checks build their texts from them.
 * Qt Test runs a slot ending in _data first, then the slot of the same name once per row. The
 * remaining tests cover state kept in one object: repeated writes, leftovers of an earlier text
 * and settings switched after a write.
 */
#include "TestRegistry.h"
#include "general/clsValNIF.h"

#include <QRandomGenerator>
#include <QTest>

using general::clsValNIF;

namespace {

// The published DNI/NIE control letter: the number modulo 23 indexes this table.
QString dniLetter(int n)
{
    // For 12345678 the remainder is 14, which picks Z. The number must not be negative, since a
    // negative remainder is no position in the table.
    return QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE").mid(n % 23, 1);
}

// The published CIF rule: digits in even places as they are, digits in odd places
// doubled with the digits of the product added; the control is 10 minus the last digit
// of the sum (0 for 10), as a digit or as the letter of "JABCDEFGHI".
int cifControl(const QString &seven)
{
    // Needs seven decimal digits: the loop reads positions 0 to 6 without a length check, and
    // digitValue returns -1 for a character that is no digit.
    int sum = 0;
    for (int i = 0; i < 7; ++i) {
        const int d = seven.at(i).digitValue();
        // The index starts at 0, so an odd index is an even place. A doubled digit is at most 18,
        // so tens plus units is enough: 7 becomes 14 and adds 1 + 4 = 5.
        sum += (i % 2 == 1) ? d : (2 * d) / 10 + (2 * d) % 10;
    }
    // The outer modulo turns 10 into 0. For 1234567 the terms are 2, 2, 6, 4, 1, 6 and 5, which
    // give control 4, or D as a letter.
    return (10 - sum % 10) % 10;
}

// Picks the setter from the mode column of cases: 1 forces a person, 2 an entity, anything else
// leaves the kind to the class.
void write(clsValNIF &nif, int mode, const QString &text)
{
    if (mode == 1)
        nif.strValorNIF(text);
    else if (mode == 2)
        nif.strValorCIF(text);
    else
        nif.strValor(text);
}

} // namespace

class tst_clsValNIF : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Row values must follow the order and types of the columns. Format and value are separate
    // verdicts, and error can stay 0 when the value is wrong, so a row has to state all three.
    void cases_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("auto_");
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("fmt");
        QTest::addColumn<bool>("val");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("pf");
        QTest::addColumn<bool>("pj");

        QTest::newRow("trimmed, upper-cased")
            << " 12345678z " << 0 << false << "12345678Z" << true << true << 0 << true << false;
        QTest::newRow("wrong letter")
            << "12345678A" << 0 << false << "12345678A" << true << false << 0 << true << false;
        QTest::newRow("remainder 0")
            << "00000000T" << 0 << false << "00000000T" << true << true << 0 << true << false;
        // R is the right letter for 1, so it is the number itself that is refused.
        QTest::newRow("number 1 refused")
            << "00000001R" << 0 << false << "00000001R" << true << false << 0 << true << false;
        // Padding to eight digits goes in front, so the remainder, 13 for J, does not change.
        QTest::newRow("auto person")
            << "7654321j" << 0 << true << "07654321J" << true << true << 0 << true << false;
        // After the X the number is padded to seven digits, not eight; 123 leaves remainder 8,
        // which is P.
        QTest::newRow("auto NIE") << "x123p" << 0 << true << "X0000123P" << true << true << 0
                                  << true << false;
        // Digits are padded but no letter is added, so the text stays one character short and
        // gives error 2.
        QTest::newRow("auto digits only")
            << "1234567" << 0 << true << "01234567" << false << false << 2 << false << false;
        QTest::newRow("auto leaves ten")
            << "123456789Z" << 0 << true << "123456789Z" << false << false << 1 << false << false;
        QTest::newRow("short without auto")
            << "7654321J" << 0 << false << "7654321J" << false << false << 2 << false << false;
        QTest::newRow("NIE X") << "X0000000T" << 0 << false << "X0000000T" << true << true << 0
                               << true << false;
        QTest::newRow("Y in no list")
            << "Y0000000Z" << 0 << false << "Y0000000Z" << false << false << 4 << false << false;
        // Seven zeros add up to 0, so the control is the digit 0 or the letter J. B takes either
        // form.
        QTest::newRow("entity digit")
            << "B00000000" << 0 << false << "B00000000" << true << true << 0 << false << true;
        QTest::newRow("entity letter")
            << "B0000000J" << 0 << false << "B0000000J" << true << true << 0 << false << true;
        // The digit is the right control, but P takes it as a letter only. The format passes and
        // the text still counts as an entity, so error 4 concerns the control here.
        QTest::newRow("public body digit")
            << "P00000000" << 0 << false << "P00000000" << true << false << 4 << false << true;
        QTest::newRow("public body letter")
            << "P0000000J" << 0 << false << "P0000000J" << true << true << 0 << false << true;
        QTest::newRow("non-resident digit")
            << "N00000000" << 0 << false << "N00000000" << true << false << 4 << false << true;
        QTest::newRow("non-resident letter")
            << "N0000000J" << 0 << false << "N0000000J" << true << true << 0 << false << true;
        QTest::newRow("entity wrong letter")
            << "B0000000A" << 0 << false << "B0000000A" << true << false << 4 << false << true;
        // With the kind left open, W is read as a person, whose letter for 0 is T. In the two rows
        // below, J therefore fails until the text is forced to be an entity.
        QTest::newRow("W as person")
            << "W0000000T" << 0 << false << "W0000000T" << true << true << 0 << true << false;
        QTest::newRow("W entity letter, auto kind")
            << "W0000000J" << 0 << false << "W0000000J" << true << false << 0 << true << false;
        QTest::newRow("W entity letter, as CIF")
            << "W0000000J" << 2 << false << "W0000000J" << true << true << 0 << false << true;
        QTest::newRow("person as CIF")
            << "12345678Z" << 2 << false << "12345678Z" << false << false << 3 << false << false;
        QTest::newRow("entity as NIF")
            << "B00000000" << 1 << false << "B00000000" << false << false << 4 << false << false;
        // The same text gives error 5 when forced to a person and 4 with the kind left open, so
        // the code depends on the setter used.
        QTest::newRow("letter in number, NIF")
            << "X123456AT" << 1 << false << "X123456AT" << false << false << 5 << false << false;
        QTest::newRow("letter in number, auto")
            << "X123456AT" << 0 << false << "X123456AT" << false << false << 4 << false << false;
        QTest::newRow("empty") << "" << 0 << false << "" << false << false << 0 << false << false;
    }
    void cases()
    {
        QFETCH(QString, text);
        QFETCH(int, mode);
        QFETCH(bool, auto_);
        QFETCH(QString, held);
        QFETCH(bool, fmt);
        QFETCH(bool, val);
        QFETCH(int, error);
        QFETCH(bool, pf);
        QFETCH(bool, pj);
        clsValNIF nif;
        nif.booAutoFormato(auto_);
        write(nif, mode, text);
        QCOMPARE(nif.strValor(), held);
        QCOMPARE(nif.booFmt_Correcto(), fmt);
        QCOMPARE(nif.booVal_Correcto(), val);
        QCOMPARE(int(nif.intError()), error);
        QCOMPARE(nif.booPF(), pf);
        QCOMPARE(nif.booPJ(), pj);
    }

    // One object takes all the texts in turn, so a control character or flag left over from an
    // earlier write would show up.
    void controlCharacters()
    {
        clsValNIF nif;
        nif.strValor("12345678z");
        QCOMPARE(nif.strLetra_Control(), QString("Z"));
        QVERIFY(nif.booPFNormal());
        nif.strValor("B00000000");
        QCOMPARE(nif.strDigito_Control(), QString("0"));
        QCOMPARE(nif.strLetra_Control(), QString("J"));
        QVERIFY(nif.booPJSociedadLimitada());
        nif.strValor("N0000000J");
        // The sum gives 0 here too, but N has no digit form, so the digit is empty instead of 0.
        QCOMPARE(nif.strDigito_Control(), QString());
        QVERIFY(nif.booPJEntidadNoResidente());
        nif.strValor("P0000000J");
        QVERIFY(nif.booPJCorporacionLocal());
        QVERIFY(nif.booPJOrganismoEstatalLocal());
        nif.strValor("X0000000T");
        QVERIFY(nif.booPFExtranjeroConNie());
        QVERIFY(!nif.booPFNormal());
        // Needs the CIF setter, because strValor would take the W for a person and leave this flag
        // unset.
        nif.strValorCIF("W0000000J");
        QVERIFY(nif.booPJProvisionalZel());
        nif.strValor("");
        QCOMPARE(nif.strLetra_Control(), QString());
        QVERIFY(!nif.booPJProvisionalZel());
    }

    void publishedLetterTable()
    {
        // The fixed seed repeats the same numbers on each run, so a failure can be reproduced.
        QRandomGenerator random(110);
        clsValNIF nif;
        // 22 is the last remainder, 23 wraps to 0 and 24 to 1; 0 and 99999999 are the ends of the
        // eight-digit range.
        QList<int> numbers{0, 2, 22, 23, 24, 12345678, 99999999};
        for (int i = 0; i < 2000; ++i)
            numbers << int(random.bounded(100000000));
        for (int n : numbers) {
            // 00000001R is refused in spite of its right letter, so a 1 would fail the first check
            // below.
            if (n == 1)
                continue;
            const QString number = QString::asprintf("%08d", n);
            const QString letter = dniLetter(n);
            nif.strValor(number + letter);
            QVERIFY2(nif.booVal_Correcto() && nif.booPFNormal(), qPrintable(number + letter));
            // The letter of the next number is sure to be wrong, because neighbouring remainders
            // differ and no letter occurs twice in the table. The digits still come from n, so
            // 99999999 does not grow to nine digits.
            nif.strValor(number + dniLetter(n + 1));
            QVERIFY2(nif.booFmt_Correcto() && !nif.booVal_Correcto(), qPrintable(number));
        }
        for (const char *known : {"12345678Z", "X1234567L", "X0000000T", "00000023T"}) {
            nif.strValor(QString::fromLatin1(known));
            QVERIFY2(nif.booVal_Correcto(), known);
        }
        // The right letters would be Z, L and X.
        for (const char *wrong : {"12345678A", "X1234567M", "87654321Z"}) {
            nif.strValor(QString::fromLatin1(wrong));
            QVERIFY2(!nif.booVal_Correcto(), wrong);
        }
    }

    void nieLetters()
    {
        QRandomGenerator random(111);
        clsValNIF nif;
        for (int i = 0; i < 500; ++i) {
            const int n = int(random.bounded(10000000));
            // The X adds nothing to the number; the letter comes from the seven digits alone.
            const QString text = QString::asprintf("X%07d", n) + dniLetter(n);
            nif.strValor(text);
            QVERIFY2(nif.booVal_Correcto() && nif.booPFExtranjeroConNie(), qPrintable(text));
        }
    }

    // The flag column is an index into the flags array of kindFlags: persons take 0 to 6, entities
    // 7 to 18. The order of both strings must match that array; S, at position 11, gives 18.
    void kindFlags_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("flag");
        // The 0 stands for a text that starts with a digit instead of a kind letter.
        const char *pf = "0KLXTMW";
        for (int i = 0; pf[i]; ++i)
            QTest::newRow(qPrintable(QStringLiteral("PF ") + QChar(pf[i])))
                << QString(QChar(pf[i])) << i;
        const char *pj = "ABCDEFGHNPQS";
        for (int i = 0; pj[i]; ++i)
            QTest::newRow(qPrintable(QStringLiteral("PJ ") + QChar(pj[i])))
                << QString(QChar(pj[i])) << 7 + i;
    }
    void kindFlags()
    {
        QFETCH(QString, first);
        QFETCH(int, flag);
        clsValNIF nif;
        QString text;
        if (flag < 7) {
            // 7 digits after the kind letter (or 8 digits) and the right letter.
            text = first == "0" ? QStringLiteral("01234567") + dniLetter(1234567)
                                : first + QStringLiteral("1234567") + dniLetter(1234567);
            nif.strValorNIF(text);
        } else {
            // The letter form is accepted for each entity kind in the rows, while a digit would
            // fail for N, P, Q and S.
            text = first + QStringLiteral("1234567") +
                   QStringLiteral("JABCDEFGHI").mid(cifControl("1234567"), 1);
            nif.strValorCIF(text);
        }
        QVERIFY2(nif.booVal_Correcto(), qPrintable(text));
        const bool flags[] = {
            nif.booPFNormal(),
            nif.booPFMenorDeEdad(),
            nif.booPFResidenteEnExtranjero(),
            nif.booPFExtranjeroConNie(),
            nif.booPFExtranjeroSinNie(),
            nif.booPFExtranjeroConNieNoResidente(),
            nif.booPFProvisionalZel(),
            nif.booPJSociedadAnonima(),
            nif.booPJSociedadLimitada(),
            nif.booPJSociedadColectiva(),
            nif.booPJSociedadComanditaria(),
            nif.booPJComunidadDeBienes(),
            nif.booPJSociedadCooperativa(),
            nif.booPJAsociacion(),
            nif.booPJComunidadDePropietarios(),
            nif.booPJEntidadNoResidente(),
            nif.booPJCorporacionLocal(),
            nif.booPJOrganismoAutonomo(),
            nif.booPJOrganoDeLaAdministracion(),
        };
        // Exactly one flag may be set, the one at the row's index; the message names the index
        // that differs.
        for (int i = 0; i < int(std::size(flags)); ++i)
            QVERIFY2(flags[i] == (i == flag), qPrintable(QString::number(i)));
        // Indices 16 to 18 are P, Q and S, which share this group flag on top of their own.
        QCOMPARE(nif.booPJOrganismoEstatalLocal(), flag >= 16);
        QVERIFY(!nif.booPJProvisionalZel());
    }

    // The published CIF control, as digit and as letter.
    void cifRule()
    {
        QRandomGenerator random(112);
        clsValNIF nif;
        const QString kinds = QStringLiteral("ABCDEFGHNPQSW");
        for (int i = 0; i < 1000; ++i) {
            const QChar kind = kinds.at(int(random.bounded(kinds.size())));
            const QString seven = QString::asprintf("%07d", int(random.bounded(10000000)));
            const int c = cifControl(seven);
            const QString head = QString(kind) + seven;
            nif.strValorCIF(head + QString::number(c));
            // For these four kinds even the right digit must be refused.
            const bool letterOnly = QStringLiteral("NPQS").contains(kind);
            QVERIFY2(nif.booVal_Correcto() == !letterOnly, qPrintable(head));
            nif.strValorCIF(head + QStringLiteral("JABCDEFGHI").mid(c, 1));
            QVERIFY2(nif.booVal_Correcto() && nif.booPJ(), qPrintable(head));
            // The next digit, with 9 wrapping to 0, can never equal the control. A wrong control
            // spoils the value but not the format.
            nif.strValorCIF(head + QString::number((c + 1) % 10));
            QVERIFY2(!nif.booVal_Correcto() && nif.booFmt_Correcto(), qPrintable(head));
        }
        // B1234567D / B12345674: the sum is 26.
        nif.strValor("B12345674");
        QVERIFY(nif.booVal_Correcto());
        nif.strValor("B1234567D");
        QVERIFY(nif.booVal_Correcto());
        nif.strValor("P12345674");
        QVERIFY(!nif.booVal_Correcto());
        nif.strValor("P1234567D");
        QVERIFY(nif.booVal_Correcto());
    }

    // Read as an entity, this text would give error 3, as in the "person as CIF" row. The result
    // staying valid shows that unchanged text is not analysed again, even through another setter.
    // The last write differs in blank and case and normalises to the held text.
    void sameTextThroughAnotherWriteIsKept()
    {
        clsValNIF nif;
        nif.strValor("12345678Z");
        nif.strValorCIF("12345678Z");
        QVERIFY(nif.booVal_Correcto());
        QCOMPARE(int(nif.intError()), 0);
        nif.strValor(" 12345678z");
        QVERIFY(nif.booVal_Correcto());
    }

    // The switch acts at once on the text already held. While it is on, format and value pass but
    // no kind is assigned; turning it off brings back the ordinary verdict, error 2 for the short
    // text.
    void acceptAnything()
    {
        clsValNIF nif;
        nif.strValor("ABC");
        QVERIFY(!nif.booFmt_Correcto());
        nif.booDesconocido(true);
        QVERIFY(nif.booFmt_Correcto());
        QVERIFY(nif.booVal_Correcto());
        QCOMPARE(int(nif.intError()), 0);
        QVERIFY(!nif.booPF());
        QVERIFY(!nif.booPJ());
        nif.booDesconocido(false);
        QVERIFY(!nif.booFmt_Correcto());
        QVERIFY(!nif.booVal_Correcto());
        QCOMPARE(int(nif.intError()), 2);
    }

    // While anything is accepted, 123 is held unpadded although automatic formatting is on.
    // Switching back pads and analyses it without a new write, and eight digits without a letter
    // give error 2.
    void acceptAnythingOffFormatsAgain()
    {
        clsValNIF nif;
        nif.booAutoFormato(true);
        nif.booDesconocido(true);
        nif.strValor("123");
        QCOMPARE(nif.strValor(), QString("123"));
        QVERIFY(nif.booVal_Correcto());
        nif.booDesconocido(false);
        QCOMPARE(nif.strValor(), QString("00000123"));
        QCOMPARE(int(nif.intError()), 2);
    }
};

QZ_REGISTER_TEST(tst_clsValNIF)
#include "tst_clsValNIF.moc"
