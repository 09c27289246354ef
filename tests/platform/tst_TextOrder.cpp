/*
 * Checks compareText, both with an explicit language code and with the one set through
 * setMessageLanguage. The sorting test takes lists that are already in the expected order,
 * disturbs them and has to rebuild them by comparison alone, while the other test checks the sign
 * of single comparisons.
 */
#include "TestRegistry.h"
#include "platform/MessageService.h"
#include "platform/TextOrder.h"

#include <QTest>
#include <algorithm>

using namespace platform;

class tst_TextOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Sorted as each language does: accented letters with their plain ones, case ignored.
    void sortsAsTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("Spanish") << "C"
                                 << QStringList{"Álava", "Ávila", "burgos", "Cáceres", "Nájera",
                                                "Ñandú", "ñu",    "Zamora", "zeta"};
        QTest::newRow("Basque") << "E"
                                << QStringList{"Álava", "Araba",   "Ávila",   "Bizkaia", "burgos",
                                               "Ézaro", "Gasteiz", "Zazeres", "zeta"};
    }
    void sortsAsTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, sorted);
        QStringList shuffled = sorted;
        // Reversing also exposes false ties: stable_sort leaves words that compare as 0 in their
        // reversed order, so the list would no longer match.
        std::reverse(shuffled.begin(), shuffled.end());
        std::stable_sort(shuffled.begin(), shuffled.end(), [&](const QString &a, const QString &b) {
            return compareText(a, b, language) < 0;
        });
        QCOMPARE(shuffled, sorted);
    }

    void caseIgnoredAndTheProgramsLanguageByDefault()
    {
        QCOMPARE(compareText("burgos", "Burgos", "C"), 0);
        QVERIFY(compareText("Álava", "zeta", "C") < 0);
        // The language set here outlives the comparison, so it goes back to C before the last
        // check.
        setMessageLanguage("E");
        QVERIFY(compareText("Ávila", "Bizkaia") < 0);
        setMessageLanguage("C");
        QVERIFY(compareText("Ñandú", "Nájera") > 0);
    }
};

QZ_REGISTER_TEST(tst_TextOrder)
#include "tst_TextOrder.moc"
