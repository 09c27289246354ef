/*
 * Checks a reader that wraps a shared collection and hands out its elements by key or by position,
 * converted to a type. Each test fills a collection, passes it to the reader and then separates
 * three cases: an element with a value, one that exists but is empty or null, and one that is
 * missing. Failures are compared by error number through errorOf().
 */
#include "TestRegistry.h"
#include "general/clsColPropiedades.h"
#include "runtime/Error.h"

#include <QTest>
#include <functional>

using general::clsColPropiedades;
using runtime::Variant;

namespace {

int errorOf(const std::function<void()> &f)
{
    // Only runtime::Error is turned into a number; any other exception passes through and fails
    // the test. A return of 0 means that nothing was thrown.
    try {
        f();
    } catch (const runtime::Error &e) {
        return e.number();
    }
    return 0;
}

} // namespace

class tst_clsColPropiedades : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyElement()
    {
        auto col = runtime::newCollection();
        col->add(Variant(), "X");
        clsColPropiedades p;
        p.colPropiedades(col);
        QVERIFY(p.booExiste("X"));
        QVERIFY(!p.booTieneValor("X"));
        // An empty element reads as 0 or as empty text without an error.
        QCOMPARE(p.lngPropiedad("X"), 0);
        QCOMPARE(p.strPropiedad("X"), QString());
    }

    void nullElement()
    {
        auto col = runtime::newCollection();
        col->add(Variant::null(), "N");
        clsColPropiedades p;
        p.colPropiedades(col);
        QVERIFY(p.booExiste("N"));
        QVERIFY(!p.booTieneValor("N"));
        QCOMPARE(p.dblPropiedad("N"), 0.0);
    }

    void typedReaders()
    {
        auto col = runtime::newCollection();
        col->add(QStringLiteral("12,5"), "IMPORTE");
        col->add(int(40000), "LNG");
        col->add(QStringLiteral("abc"), "TXT");
        clsColPropiedades p;
        p.colPropiedades(col);
        QCOMPARE(p.dblPropiedad("IMPORTE"), 12.5);
        // Currency keeps four decimals as a scaled integer, so 12.5 is 125000. The key is found
        // regardless of case.
        QCOMPARE(p.curPropiedad("importe"), runtime::Currency::fromRaw(125000));
        QCOMPARE(p.lngPropiedad("LNG"), 40000);
        // Positions count from 1, so 2 is the element "LNG".
        QCOMPARE(p.strPropiedad(2), QString("40000"));
        QCOMPARE(p.strPropiedad("TXT"), QString("abc"));
        Variant value;
        QVERIFY(p.booTieneValor("TXT", value));
        QCOMPARE(value.toString(), QString("abc"));
        QVERIFY(p.booExiste(1, value));
        QCOMPARE(value.toString(), QString("12,5"));

        QCOMPARE(errorOf([&] { p.lngPropiedad("TXT"); }), runtime::err::TypeMismatch);
        // 40000 fits a long but exceeds 32767, the 16-bit maximum.
        QCOMPARE(errorOf([&] { p.intPropiedad("LNG"); }), runtime::err::Overflow);
    }

    void missingElements()
    {
        auto col = runtime::newCollection();
        col->add(1, "A");
        clsColPropiedades p;
        QVERIFY(!p.booExiste("A"));
        // With no collection set, booExiste() just answers false, while Propiedad() throws.
        QCOMPARE(errorOf([&] { p.Propiedad("A"); }), runtime::err::ObjectNotSet);
        p.colPropiedades(col);
        QCOMPARE(p.Propiedad("a").toLong(), 1);
        QVERIFY(!p.booExiste("B"));
        QVERIFY(!p.booExiste(2));
        QCOMPARE(p.lngPropiedad("B"), 0);
        // Propiedad() gives different errors for an unknown key and a position past the end; the
        // typed reader above returns 0 instead.
        QCOMPARE(errorOf([&] { p.Propiedad("B"); }), runtime::err::InvalidCall);
        QCOMPARE(errorOf([&] { p.Propiedad(2); }), runtime::err::SubscriptOutOfRange);
    }
};

QZ_REGISTER_TEST(tst_clsColPropiedades)
#include "tst_clsColPropiedades.moc"
