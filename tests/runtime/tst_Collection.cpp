/*
 * Pins down how Collection treats keys, positions and failures. Items are counted from 1 and may
 * have a key, which is matched without regard to case, and keys must keep finding their items
 * while insertions and removals shift the positions. Failures are checked by number: errorOf turns
 * a thrown Error into an int that the tests compare. The table-driven tests take their rows from
 * the function of the same name ending in _data.
 */
#include "Colecciones.h"
#include "TestRegistry.h"
#include "runtime/Collection.h"
#include "runtime/Error.h"

#include <QTest>

using testsupport::textos;
using namespace runtime;

namespace {
// Returns 0 when nothing was thrown, so a test can expect success and failure with the same
// comparison. An exception of another type is not caught here and ends the test.
int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.number();
    }
    return 0;
}

} // namespace

class tst_Collection : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keysIgnoreCase_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("same");
        QTest::newRow("ASCII") << "LST01_ITEM"
                               << "lst01_Item" << true;
        QTest::newRow("ASCII, other text") << "NIF"
                                           << "NIFS" << false;
        QTest::newRow("accented") << QString::fromUtf8("K_Ñandú") << QString::fromUtf8("k_ñANDÚ")
                                  << true;
        // The Kelvin sign is a character of its own, U+212A, whose lower case is the plain letter
        // k.
        QTest::newRow("Kelvin sign folds to k") << QString::fromUtf8("\u212A_1") << "K_1" << true;
        QTest::newRow("Kelvin sign, lower") << QString::fromUtf8("\u212A_1") << "k_1" << true;
        // Lower-casing both sides is not enough here: the micro sign stays as it is, while capital
        // mu becomes the Greek small mu. Only case folding brings them together. The final sigma
        // in the next row is the same kind of case.
        QTest::newRow("micro sign and mu")
            << QString::fromUtf8("µ") << QString::fromUtf8("Μ") << true;
        QTest::newRow("final sigma") << QString::fromUtf8("ς") << QString::fromUtf8("Σ") << true;
        QTest::newRow("title-case digraph")
            << QString::fromUtf8("ǅ") << QString::fromUtf8("ǆ") << true;
        // These characters take two UTF-16 units each in a QString, so folding unit by unit would
        // miss the match.
        QTest::newRow("outside the BMP")
            << QString::fromUtf8("\U00010400") << QString::fromUtf8("\U00010428") << true;
        // Folding maps one character to one character; ß is not expanded to two letters.
        QTest::newRow("sharp s is not SS") << QString::fromUtf8("ß") << "SS" << false;
        QTest::newRow("leading blank") << "A"
                                       << " A" << false;
    }
    // The key under test sits between two others, so a wrong position would show. If the keys
    // match, adding "dos" fails and three items remain; if not, it becomes the fourth.
    void keysIgnoreCase()
    {
        QFETCH(QString, key);
        QFETCH(QString, other);
        QFETCH(bool, same);
        Collection c;
        c.add("first", "X");
        c.add("uno", key);
        c.add("last", "Y");
        QCOMPARE(c.contains(other), same);
        QCOMPARE(c.indexOf(other), same ? 2 : 0);
        QCOMPARE(errorOf([&] { c.add("dos", other); }), same ? int(err::DuplicateKey) : 0);
        c.remove(1); // positions move; the keys still find their items
        QCOMPARE(c.item(key).toString(), QString("uno"));
        if (same) {
            QCOMPARE(c.item(other).toString(), QString("uno"));
            c.remove(other);
            QVERIFY(!c.contains(key));
        } else {
            QCOMPARE(c.item(other).toString(), QString("dos"));
        }
        // When the keys match, the first and second items are gone and "last" with key Y is at 1.
        // Otherwise only the first was removed, and "uno" has moved up to 1.
        QCOMPARE(c.keyAt(1), same ? QString("Y") : key); // the key as added
    }
    void blanksCount()
    {
        Collection c;
        c.add(1, "A");
        QVERIFY(!c.contains(" A"));
        QCOMPARE(errorOf([&] { c.item(" A"); }), err::InvalidCall);
    }
    // The column "which" is an index into the actions array of failures(), so rows and actions
    // must be kept in the same order.
    void failures_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("error");
        QTest::newRow("duplicate key, other case") << 0 << 457;
        QTest::newRow("absent key") << 1 << 5;
        QTest::newRow("position 0") << 2 << 9;
        QTest::newRow("position past end") << 3 << 9;
        QTest::newRow("remove absent key") << 4 << 5;
        QTest::newRow("empty key lookup") << 5 << 5;
        QTest::newRow("before absent key") << 6 << 5;
    }
    // The collection holds two items, so positions 0 and 3 lie just outside the valid range. The
    // second item has no key, and looking up an empty key must fail rather than find it.
    void failures()
    {
        QFETCH(int, which);
        QFETCH(int, error);
        Collection c;
        c.add("a", "KEY");
        c.add("b");
        const std::function<void()> actions[] = {
            [&] { c.add("x", "key"); },
            [&] { c.item("NONE"); },
            [&] { c.item(0); },
            [&] { c.item(3); },
            [&] { c.remove("NONE"); },
            [&] { c.item(QString()); },
            [&] { c.addBefore("x", "", "NONE"); },
        };
        QCOMPARE(errorOf(actions[which]), error);
        QCOMPARE(c.count(), 2); // a failed call changes nothing
    }
    // The fixed point may be a position or a key: "a" goes before position 1, and "c" goes after
    // the item with key B.
    void orderAndInsertion()
    {
        Collection c;
        c.add("b", "B");
        c.addBefore("a", "A", 1);
        c.addAfter("c", "C", "B");
        c.add("d");
        QCOMPARE(textos(c), QStringList({"a", "b", "c", "d"}));
        QCOMPARE(c.indexOf("c"), 3);
        QCOMPARE(c.keyAt(4), QString());
    }
    void removeKeepsKeysInStep()
    {
        Collection c;
        for (const char *k : {"A", "B", "C", "D"})
            c.add(QString::fromLatin1(k).toLower(), QString::fromLatin1(k));
        // Removing position 2 leaves a, c, d, so C is now at 2 and must be found there, not at its
        // old place 3.
        c.remove(2);   // b
        c.remove("C"); // c, found after the first removal moved it
        QCOMPARE(textos(c), QStringList({"a", "d"}));
        QCOMPARE(c.item("D").toString(), QString("d"));
        QCOMPARE(c.indexOf("D"), 2);
        c.add("b2", "B"); // the removed key is free again
        QCOMPARE(c.count(), 3);
        c.clear();
        QCOMPARE(c.count(), 0);
        QVERIFY(!c.contains("A"));
    }
    // Small and large collections alike (a large one keeps an index of its keys).
    void keysFollowPositions_data()
    {
        QTest::addColumn<int>("n");
        for (int n : {3, 16, 17, 40})
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    // The list esperado mirrors the keys, with an empty string for an item without one, and gets
    // every change at the position less one. For n = 3 the end state is Ñ, after, two items
    // without a key, Clave3 and one more without a key.
    void keysFollowPositions()
    {
        QFETCH(int, n);
        Collection c;
        QStringList esperado;
        for (int i = 1; i <= n; ++i) {
            c.add(i, QStringLiteral("Clave%1").arg(i));
            c.add(-i); // without a key
            esperado << QStringLiteral("Clave%1").arg(i) << QString();
        }
        c.addBefore(0, QStringLiteral("Ñ"), 1);
        esperado.prepend(QStringLiteral("Ñ"));
        // With Ñ in front, the order is Ñ, Clave1, no key, Clave2, so position 4 is Clave2.
        c.remove(4); // the second keyed item
        esperado.removeAt(3);
        c.remove(QStringLiteral("CLAVE1"));
        esperado.removeAt(1);
        c.addAfter(99, QStringLiteral("after"), QStringLiteral("ñ"));
        esperado.insert(1, QStringLiteral("after"));
        QCOMPARE(c.count(), int(esperado.size()));
        for (int i = 0; i < esperado.size(); ++i) {
            QCOMPARE(c.keyAt(i + 1), esperado[i]);
            if (!esperado[i].isEmpty()) {
                QCOMPARE(c.indexOf(esperado[i].toLower()), i + 1);
                // The add must fail. If it went through, the collection would grow during the
                // loop.
                QCOMPARE(errorOf([&] { c.add(0, esperado[i].toUpper()); }), int(err::DuplicateKey));
            }
        }
        QVERIFY(!c.contains(QStringLiteral("clave2")) && !c.contains(QStringLiteral("clave1")));
        // Many items have no key, yet an empty key matches none of them.
        QCOMPARE(c.indexOf(QString()), 0);
        QCOMPARE(errorOf([&] { c.addBefore(0, "x", QString()); }), int(err::InvalidCall));
        c.clear();
        // Reusing an old key after clear() shows that its former position is forgotten: it must
        // now be at 1.
        c.add(1, QStringLiteral("clave3"));
        QCOMPARE(c.indexOf(QStringLiteral("CLAVE3")), 1);
        QVERIFY(!c.contains(QStringLiteral("clave4")));
    }
    // The type held by the Variant decides: a number is a position, a text is a key. The text "10"
    // finds "x" although there are only two items.
    void itemByVariant()
    {
        Collection c;
        c.add("x", "10");
        c.add("y");
        QCOMPARE(c.item(Variant(2)).toString(), QString("y"));
        QCOMPARE(c.item(Variant("10")).toString(), QString("x"));
    }
    // The outer collection holds a reference to the inner one, not a copy, so what is added
    // through outer can be read from inner.
    void sharedByReference()
    {
        CollectionPtr inner = newCollection();
        Collection outer;
        outer.add(inner, "ROW");
        outer.item("ROW").toCollection()->add(5, "V");
        QCOMPARE(inner->item("V").toLong(), 5);
    }
};

QZ_REGISTER_TEST(tst_Collection)
#include "tst_Collection.moc"
