/*
 * Checks a collection of Variants that keeps insertion order and can be addressed by text key or
 * by position counted from 1. Each test builds its own collection, changes it through Add, Remove
 * or Clear, and reads it back through counts, keys, positions and items. A lookup that finds
 * nothing gives an empty value, an empty string or position 0 instead of an error.
 */
#include "TestRegistry.h"
#include "general/clsColeccion.h"

#include <QTest>

using general::clsColeccion;
using runtime::Variant;

namespace {

// Flattens the elements in enumeration order, so one comparison checks both contents and order.
QStringList texts(const clsColeccion &c)
{
    QStringList out;
    for (const Variant &v : c.NewEnum())
        out << v.toString();
    return out;
}

struct Marca : runtime::Object
{
    int n = 0;
};

} // namespace

class tst_clsColeccion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void duplicateKeyKeepsFirst()
    {
        clsColeccion c;
        c.Add("A", "k");
        // Keys match without regard to case, so "K" collides with "k" and this element is dropped,
        // not swapped in.
        c.Add("B", "K");
        QCOMPARE(c.lngCount(), 1);
        QCOMPARE(c.Item("k").toString(), QString("A"));
        QCOMPARE(c.Item("K").toString(), QString("A"));
    }

    void keysAndPositions()
    {
        clsColeccion c;
        QCOMPARE(c.lngCount(), 0);
        c.Add("x");
        c.Add("y", "b");
        QCOMPARE(c.lngCount(), 2);
        QCOMPARE(c.strClave(1), QString());
        QCOMPARE(c.strClave(2), QString("b"));
        // A position past the end reads like an element without a key, so an empty result does not
        // tell the two apart.
        QCOMPARE(c.strClave(3), QString());
        QCOMPARE(c.lngIndice("b"), 2);
        QCOMPARE(c.lngIndice("a"), 0);
        QVERIFY(c.Item(3).isEmpty());
        QVERIFY(c.Item("nada").isEmpty());
        QCOMPARE(c.Item(1).toString(), QString("x"));
        // A blank key is no key.
        c.Add("z", "   ");
        QCOMPARE(c.strClave(3), QString());
        QCOMPARE(texts(c), (QStringList{"x", "y", "z"}));
    }

    void removeByKeyThenPosition()
    {
        clsColeccion c;
        c.Add("x");
        c.Add("y", "b");
        c.Remove("b");
        QCOMPARE(c.lngCount(), 1);
        // The element without a key can be removed by its position.
        c.Remove(1);
        QCOMPARE(c.lngCount(), 0);
        // Removing a key or position that is not there changes nothing.
        c.Remove("b");
        c.Remove(5);
        QCOMPARE(c.lngCount(), 0);
    }

    // Positions are those of now: after a removal the keys and positions of the
    // elements behind it still match.
    void removalsKeepKeysAndPositionsRight()
    {
        clsColeccion c;
        c.Add("1", "a");
        c.Add("2", "b");
        c.Add("3", "c");
        c.Add("4", "d");
        c.Remove("a");
        // "c" moves from position 3 to 2 once "a" is gone.
        QCOMPARE(c.lngIndice("c"), 2);
        QCOMPARE(c.strClave(2), QString("c"));
        c.Remove("c");
        QCOMPARE(texts(c), (QStringList{"2", "4"}));
        QCOMPARE(c.strClave(1), QString("b"));
        QCOMPARE(c.strClave(2), QString("d"));
        QCOMPARE(c.lngIndice("d"), 2);
        c.Remove(2);
        QCOMPARE(texts(c), (QStringList{"2"}));
        QCOMPARE(c.lngIndice("d"), 0);
        QCOMPARE(c.Item("B").toString(), QString("2"));
    }

    void objectsComeBackAsReferences()
    {
        auto m = std::make_shared<Marca>();
        clsColeccion c;
        c.Add(Variant(m), "m");
        auto back = c.Item("m").objectAs<Marca>();
        QVERIFY(back);
        // Writing through the returned pointer and reading through the first one proves that both
        // refer to one object.
        back->n = 7;
        QCOMPARE(m->n, 7);
    }

    void clearAndReuse()
    {
        clsColeccion c;
        c.Add(1, "a");
        c.Add(2);
        c.Clear();
        QCOMPARE(c.lngCount(), 0);
        QCOMPARE(c.lngIndice("a"), 0);
        // Clear must forget the keys too, or this would count as a duplicate.
        c.Add(3, "a");
        QCOMPARE(c.lngCount(), 1);
        QCOMPARE(c.lngIndice("a"), 1);
    }
};

QZ_REGISTER_TEST(tst_clsColeccion)
#include "tst_clsColeccion.moc"
