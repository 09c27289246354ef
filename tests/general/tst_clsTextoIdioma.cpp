/*
 * Checks a store of texts by language code: codes match without regard to case, the first text
 * added for a code stays, its outer blanks are trimmed, and an unknown code gives an empty string.
 */
#include "TestRegistry.h"
#include "general/clsTextoIdioma.h"

#include <QTest>

using general::clsTextoIdioma;

class tst_clsTextoIdioma : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstTextTrimmedStays()
    {
        clsTextoIdioma t;
        QCOMPARE(int(t.intCount()), 0);
        QCOMPARE(t.strTexto("C"), QString());
        t.Add("C", "  Hola  ");
        QCOMPARE(t.strTexto("C"), QString("Hola"));
        QCOMPARE(t.strTexto("E"), QString());
        t.Add("C", "Adiós");
        t.Add("c", "Otra");
        QCOMPARE(t.strTexto("C"), QString("Hola"));
        t.Add("E", "Kaixo");
        QCOMPARE(int(t.intCount()), 2);
        QCOMPARE(t.strTexto("e"), QString("Kaixo"));
    }
};

QZ_REGISTER_TEST(tst_clsTextoIdioma)
#include "tst_clsTextoIdioma.moc"
