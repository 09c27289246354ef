#include "TestRegistry.h"
#include "runtime/Collection.h"
#include "runtime/Error.h"

#include <QTest>

using namespace runtime;

namespace {
int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.number();
    }
    return 0;
}

QStringList texts(const Collection &c)
{
    QStringList out;
    for (const Variant &v : c)
        out << v.toString();
    return out;
}
} // namespace

class tst_Collection : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keysIgnoreCase()
    {
        Collection c;
        c.add("uno", "K_Ñandú");
        QCOMPARE(c.item("k_ñANDÚ").toString(), QString("uno"));
    }
    void blanksCount()
    {
        Collection c;
        c.add(1, "A");
        QVERIFY(!c.contains(" A"));
        QCOMPARE(errorOf([&] { c.item(" A"); }), err::InvalidCall);
    }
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
    void failures()
    {
        QFETCH(int, which);
        QFETCH(int, error);
        Collection c;
        c.add("a", "KEY");
        c.add("b");
        const std::function<void()> actions[] = {
            [&] { c.add("x", "key"); },      [&] { c.item("NONE"); },
            [&] { c.item(0); },              [&] { c.item(3); },
            [&] { c.remove("NONE"); },       [&] { c.item(QString()); },
            [&] { c.addBefore("x", "", "NONE"); },
        };
        QCOMPARE(errorOf(actions[which]), error);
        QCOMPARE(c.count(), 2); // a failed call changes nothing
    }
    void orderAndInsertion()
    {
        Collection c;
        c.add("b", "B");
        c.addBefore("a", "A", 1);
        c.addAfter("c", "C", "B");
        c.add("d");
        QCOMPARE(texts(c), QStringList({"a", "b", "c", "d"}));
        QCOMPARE(c.indexOf("c"), 3);
        QCOMPARE(c.keyAt(4), QString());
    }
    void removeKeepsKeysInStep()
    {
        Collection c;
        for (const char *k : {"A", "B", "C", "D"})
            c.add(QString::fromLatin1(k).toLower(), QString::fromLatin1(k));
        c.remove(2);   // b
        c.remove("C"); // c, found after the first removal moved it
        QCOMPARE(texts(c), QStringList({"a", "d"}));
        QCOMPARE(c.item("D").toString(), QString("d"));
        QCOMPARE(c.indexOf("D"), 2);
        c.add("b2", "B"); // the removed key is free again
        QCOMPARE(c.count(), 3);
        c.clear();
        QCOMPARE(c.count(), 0);
        QVERIFY(!c.contains("A"));
    }
    void itemByVariant()
    {
        Collection c;
        c.add("x", "10");
        c.add("y");
        QCOMPARE(c.item(Variant(2)).toString(), QString("y"));
        QCOMPARE(c.item(Variant("10")).toString(), QString("x"));
    }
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
