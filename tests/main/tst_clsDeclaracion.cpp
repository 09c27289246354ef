/*
 * Tests the life of a declaration against a real database: totals, validation, saving, loading and
 * deleting, plus the filing loader and the numbering of rows saved by two processes at once. The
 * helpers build DEC110 and DECLARANTE objects in memory, a test fills boxes, usually runs
 * CALCULAR, then saves through booMEM_BAS and checks the table with raw SQL or a reload through
 * booBAS_MEM. The tests share one started program and its database, and the declaration table is
 * emptied before each of them. Anything else a test changes, such as triggers, extra tables,
 * global lists or observers, it has to put back itself.
 */
#include "../platform/db/DbFixture.h"
#include "Carrera.h"
#include "ProgramaArrancado.h"
#include "TestRegistry.h"
#include "main/ClsPresentacion.h"
#include "main/VarGlobal.h"
#include "main/clsDeclaracion.h"
#include "main/clsDeclarante.h"
#include "objects/clsgestorObjetos.h"
#include "platform/MessageService.h"
#include "platform/db/Database.h"
#include "runtime/Currency.h"
#include "runtime/Error.h"
#include "sql/clsGestorConexSQL.h"

#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

using namespace mainprogram;

namespace {

// Compared whole with the message shown in duplicateKey, so it must match the program's wording to
// the letter, accents included.
const QString kCls2 = "Ya existe una declaración con esos datos. No se ha guardado.";

// Dereferences the global pointer without a check, so it must already be set; the tests call this
// after initTestCase has built ProgramaArrancado.
const objects::clsgestorObjetos &om()
{
    return *VarGlobal::goGestorObjetos;
}

// Amounts are given as text so that four decimals reach Currency without passing through a double.
// Text that does not parse ends the whole run through qFatal, so a typing slip in the test data
// cannot pass for a zero amount.
runtime::Currency moneda(const QString &texto)
{
    runtime::Currency c;
    if (!runtime::Currency::parse(texto, c))
        qFatal("bad currency %s", qPrintable(texto));
    return c;
}

// Builds a box's property name, padding the number to two digits with zeros: 1 gives PARTIDA01 and
// 12 gives PARTIDA12.
QString casilla(int n)
{
    return QStringLiteral("PARTIDA%1").arg(n, 2, 10, QLatin1Char('0'));
}

// booNUEVO fills a collection that must exist beforehand, unlike booNUEVA below, which is handed a
// null pointer and creates the object. The NIF is then set in memory through the object manager.
runtime::CollectionPtr declarante(const QString &nif)
{
    runtime::CollectionPtr o = runtime::newCollection();
    clsDeclarante().booNUEVO(o);
    om().AsignarValor("DECLARANTE", "NIF", nif, *o);
    return o;
}

// A new declaration with its defaults plus year and period. The counter is left alone because
// booMEM_BAS assigns it on an insert, and the totals stay as they were until the test calls
// CALCULAR.
runtime::CollectionPtr declaracion(int ejercicio, const QString &periodo)
{
    runtime::CollectionPtr o;
    clsDeclaracion().booNUEVA(o);
    om().AsignarValor("DEC110", "EJERCICIO", ejercicio, *o);
    om().AsignarValor("DEC110", "PERIODO", periodo, *o);
    return o;
}

// Packs both objects under the keys that booVALIDAR and booMEM_BAS are given. The collection holds
// the pointers, not copies: a test can change dec afterwards and validate the same set again, and
// the counter given by a save can be read from dec.
runtime::Collection conjunto(const runtime::CollectionPtr &dec, const runtime::CollectionPtr &d)
{
    runtime::Collection c;
    c.add(runtime::Variant(dec), "DEC110");
    c.add(runtime::Variant(d), "DECLARANTE");
    return c;
}

} // namespace

class tst_clsDeclaracion : public QObject
{
    Q_OBJECT

    std::unique_ptr<maintest::ProgramaArrancado> m_prog;

    // Runs SQL directly on the data file, past the classes under test. Statements that return no
    // rows give an empty list, which is why the inserts, updates and deletes are wrapped in
    // isEmpty(). A database null comes back as the text <NULL>.
    QList<QStringList> q(const QString &sql) { return dbtest::rawQuery(m_prog->datos(), sql); }

private Q_SLOTS:
    void initTestCase()
    {
        m_prog = std::make_unique<maintest::ProgramaArrancado>();
        QVERIFY(m_prog->ok());
    }
    // Qt Test runs this before each test function and before each data row, so counters start
    // again from whatever the test itself inserts. No other table is emptied here.
    void init() { QVERIFY(q("DELETE FROM DECLARACION110").isEmpty()); }
    void cleanupTestCase() { m_prog.reset(); }

    // Values are streamed by position, so their order must follow the columns. Boxes 37 and 38 are
    // inputs although they are single columns; from modelo onwards the columns hold expected
    // results. The lists start at boxes 01, 12 and 23, and a short list leaves the remaining boxes
    // unassigned.
    void calcular_data()
    {
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QList<int>>("perceptores");  // boxes 01..
        QTest::addColumn<QStringList>("pagos");       // boxes 12..
        QTest::addColumn<QStringList>("retenciones"); // boxes 23..
        QTest::addColumn<QString>("p37");
        QTest::addColumn<QString>("p38");
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<int>("p34");
        QTest::addColumn<QString>("p35");
        QTest::addColumn<QString>("p36");
        QTest::addColumn<QString>("p39");
        QTest::addColumn<bool>("desborde");

        // With no box filled the totals must still come out as zero. The code 01T gives form 110
        // just as 1T does.
        QTest::newRow("zeros, a quarter code not in the list")
            << "01T" << QList<int>{} << QStringList{} << QStringList{} << "0"
            << "0"
            << "110" << 0 << "0"
            << "0"
            << "0" << false;
        // Box 34 is 5 - 3 + 10 = 12, box 35 is 100.5 - 200.25 = -99.75 and box 36 is -0.0001 +
        // 0.0002 = 0.0001. Box 39 adds boxes 37 and 38 to box 36: 0.0001 + 1.1111 - 2.2222 =
        // -1.111. The last count and the last withholding sit in boxes 11 and 33, so a sum that
        // stops one box early would fail.
        QTest::newRow("negatives reduce the totals, a month")
            << "12M" << QList<int>{5, -3, 0, 0, 0, 0, 0, 0, 0, 0, 10}
            << QStringList{"100.5", "-200.25"}
            << QStringList{"-0.0001", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0.0002"}
            << "1.1111"
            << "-2.2222"
            << "111" << 12 << "-99.75"
            << "0.0001"
            << "-1.111" << false;
        // Eleven times 1234567.8901 is 13580246.7911, and 0.0009 more gives 13580246.792, so no
        // digit of the fourth decimal may be lost. The blank after 1T does not stop the form from
        // being found.
        QTest::newRow("four decimals, trailing blank")
            << "1T " << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1} << QStringList(11, "0.0001")
            << QStringList(11, "1234567.8901") << "0.0009"
            << "0"
            << "110" << 11 << "0.0011"
            << "13580246.7911"
            << "13580246.792" << false;
        // 2147483647 + 1 does not fit in 32 bits, so box 34 keeps the -1 set beforehand while the
        // other totals are still worked out: 5.5 + 1 - 0.5 = 6 in box 39. The lower-case code
        // matches no form and leaves MODELO empty.
        QTest::newRow("32-bit overflow of box 34, lower-case code")
            << "1t" << QList<int>{2147483647, 1} << QStringList{"10"} << QStringList{"5.5"} << "1"
            << "-0.5"
            << "" << -1 << "10"
            << "5.5"
            << "6" << true;
        // The smallest int is written as a subtraction because 2147483648 is not an int literal.
        // The -1 comes last, in box 11, so the sum leaves the range on the final addition.
        QTest::newRow("negative overflow of box 34")
            << "2T" << QList<int>{-2147483647 - 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1} << QStringList{}
            << QStringList{"-3"} << "0"
            << "0"
            << "110" << -1 << "0"
            << "-3"
            << "-3" << true;
        // 2147483646 + 1 is exactly the largest int: it must be stored, with no overflow message.
        QTest::newRow("box 34 at the 32-bit limit")
            << "3T" << QList<int>{2147483646, 1} << QStringList{} << QStringList{} << "0"
            << "0"
            << "110" << 2147483647 << "0"
            << "0"
            << "0" << false;
    }
    void calcular()
    {
        QFETCH(QString, periodo);
        QFETCH(QList<int>, perceptores);
        QFETCH(QStringList, pagos);
        QFETCH(QStringList, retenciones);
        QFETCH(QString, p37);
        QFETCH(QString, p38);
        QFETCH(QString, modelo);
        QFETCH(int, p34);
        QFETCH(QString, p35);
        QFETCH(QString, p36);
        QFETCH(QString, p39);
        QFETCH(bool, desborde);

        auto o = declaracion(2004, periodo);
        for (int i = 0; i < perceptores.size(); ++i)
            QVERIFY(om().AsignarValor("DEC110", casilla(1 + i), perceptores[i], *o));
        for (int i = 0; i < pagos.size(); ++i)
            QVERIFY(om().AsignarValor("DEC110", casilla(12 + i), moneda(pagos[i]), *o));
        for (int i = 0; i < retenciones.size(); ++i)
            QVERIFY(om().AsignarValor("DEC110", casilla(23 + i), moneda(retenciones[i]), *o));
        QVERIFY(om().AsignarValor("DEC110", "PARTIDA37", moneda(p37), *o));
        QVERIFY(om().AsignarValor("DEC110", "PARTIDA38", moneda(p38), *o));
        // What the previous run left: an overflowing total keeps it.
        QVERIFY(om().AsignarValor("DEC110", "PARTIDA34", -1, *o));
        // Starting values that differ from every expected result, so the checks below prove that
        // CALCULAR writes these three properties, even when the result is an empty MODELO or a
        // plain N.
        QVERIFY(om().AsignarValor("DEC110", "MODELO", "XXX", *o));
        QVERIFY(om().AsignarValor("DEC110", "DEUDA", "S", *o));
        QVERIFY(om().AsignarValor("DEC110", "APLAZAMIENTO", "S", *o));

        platform::ScopedMessageRecorder rec;
        clsDeclaracion().CALCULAR(o);

        QCOMPARE(o->item("MODELO").toString(), modelo);
        QCOMPARE(o->item("PARTIDA34").toLong(), p34);
        QCOMPARE(o->item("PARTIDA35").toCurrency().toPlainString(), p35);
        QCOMPARE(o->item("PARTIDA36").toCurrency().toPlainString(), p36);
        QCOMPARE(o->item("PARTIDA39").toCurrency().toPlainString(), p39);
        QCOMPARE(o->item("DEUDA").toString(), "N");
        QCOMPARE(o->item("APLAZAMIENTO").toString(), "N");
        // An overflow is not thrown to the caller: it is shown as one message titled CALCULAR with
        // the standard overflow text. In the other rows nothing may be shown.
        if (desborde) {
            QCOMPARE(rec->titles(), QStringList{"CALCULAR"});
            QCOMPARE(rec->texts(),
                     QStringList{runtime::standardDescription(runtime::err::Overflow)});
        } else {
            QVERIFY2(rec->texts().isEmpty(), qPrintable(rec->texts().join('|')));
        }
    }

    // Follows one declaration through insert, reload, update and delete, with a second one beside
    // it to show that neighbouring rows are left alone. The steps depend on each other: the
    // counters 42 and 43 come from the row numbered 41, and the last save needs the row to be
    // deleted first.
    void newModifyDelete()
    {
        platform::ScopedMessageRecorder rec;
        clsDeclaracion o;
        // Another declarant's row: counters are unique over the whole table.
        QVERIFY(q("INSERT INTO DECLARACION110 (NIF, EJERCICIO, PERIODO, CONTADOR, MODELO) "
                  "VALUES ('X1234567L', 2004, '1T', 41, '110')")
                    .isEmpty());
        auto d = declarante("12345678Z");
        auto dec = declaracion(2004, "1T");
        om().AsignarValor("DEC110", "PARTIDA01", 3, *dec);
        om().AsignarValor("DEC110", "PARTIDA12", moneda("1500.25"), *dec);
        o.CALCULAR(dec);
        auto c = conjunto(dec, d);
        QVERIFY(o.booMEM_BAS(c, true, "C"));
        QCOMPARE(dec->item("CONTADOR").toLong(), 42);
        // Boxes 34 and 35 are stored as CALCULAR left them, 3 and 1500.25, which is why it runs
        // before the save.
        QCOMPARE(q("SELECT NIF, EJERCICIO, PERIODO, CONTADOR, MODELO, PARTIDA01, PARTIDA12, "
                   "PARTIDA34, PARTIDA35 FROM DECLARACION110 WHERE CONTADOR = 42"),
                 (QList<QStringList>{
                     {"12345678Z", "2004", "1T", "42", "110", "3", "1500.25", "3", "1500.25"}}));

        // A second declaration of the same year and period gets its own counter.
        auto otra = declaracion(2004, "1T");
        auto c2 = conjunto(otra, d);
        QVERIFY(o.booMEM_BAS(c2, true, "C"));
        QCOMPARE(otra->item("CONTADOR").toLong(), 43);

        // Loaded back by a trimmed, upper-cased period; an update keeps the counter and the
        // filing stamp.
        QVERIFY(q("UPDATE DECLARACION110 SET FECHA = '05/03/2004', HORA = '09:07:03', "
                  "DESTINO = 'P' WHERE CONTADOR = 42")
                    .isEmpty());
        runtime::CollectionPtr leida;
        // Year, period and counter together with the declarant's NIF pick the row. A null pointer
        // is passed in and the loaded object comes back through it.
        QVERIFY(o.booBAS_MEM(leida, d, 2004, " 1t ", 42));
        QCOMPARE(leida->item("PARTIDA12").toCurrency().toPlainString(), "1500.25");
        QCOMPARE(leida->item("PERIODO").toString(), "1T");
        om().AsignarValor("DEC110", "PARTIDA12", moneda("-7.0001"), *leida);
        auto c3 = conjunto(leida, d);
        // The second argument chooses between insert (true) and update (false). With false the
        // counter already in the object is used and no new one is taken.
        QVERIFY(o.booMEM_BAS(c3, false, "C"));
        QCOMPARE(leida->item("CONTADOR").toLong(), 42);
        // Row 43 was saved without amounts, and its untouched box is stored as null rather than as
        // 0.
        QCOMPARE(q("SELECT CONTADOR, PARTIDA12, FECHA, HORA, DESTINO FROM DECLARACION110 "
                   "WHERE NIF = '12345678Z' ORDER BY CONTADOR"),
                 (QList<QStringList>{{"42", "-7.0001", "05/03/2004", "09:07:03", "P"},
                                     {"43", "<NULL>", "<NULL>", "<NULL>", "<NULL>"}}));

        QVERIFY(o.booELIMINAR(leida, d, "C"));
        QCOMPARE(q("SELECT CONTADOR FROM DECLARACION110 ORDER BY CONTADOR"),
                 (QList<QStringList>{{"41"}, {"43"}}));
        // Checked before the failing save below, so that the single message counted afterwards can
        // come from nothing else.
        QVERIFY2(rec->texts().isEmpty(), qPrintable(rec->texts().join('|')));

        // A modification of a row gone elsewhere is no save.
        QVERIFY(!o.booMEM_BAS(c3, false, "C"));
        QCOMPARE(rec->messages().size(), size_t(1));
        // Rows 41 and 43 remain: an update that finds no row does not turn into an insert.
        QCOMPARE(q("SELECT COUNT(*) FROM DECLARACION110")[0][0], "2");
    }

    // In an empty table the first counter is 1. The rest sets apart two outcomes of a load: an
    // incomplete key succeeds with defaults, while a complete key without a row fails quietly,
    // with no message.
    void firstCounterAndLoads()
    {
        clsDeclaracion o;
        auto d = declarante("12345678Z");
        auto dec = declaracion(2004, "05M");
        auto c = conjunto(dec, d);
        QVERIFY(o.booMEM_BAS(c, true, "C"));
        QCOMPARE(dec->item("CONTADOR").toLong(), 1);

        // No period or no year: the defaults, nothing read.
        runtime::CollectionPtr vacia;
        QVERIFY(o.booBAS_MEM(vacia, d, 2004, "  ", 1));
        QCOMPARE(vacia->item("PERIODO").toString(), "");
        QCOMPARE(vacia->item("DEUDA").toString(), "N");
        // The same pointer is used again, and the object now in it must hold defaults. Its counter
        // is 0 although 1 was asked for, so the requested key is not copied in when the year is
        // missing.
        QVERIFY(o.booBAS_MEM(vacia, d, 0, "05M", 1));
        QCOMPARE(vacia->item("CONTADOR").toLong(), 0);

        // No row: false, the instance holds the key.
        platform::ScopedMessageRecorder rec;
        runtime::CollectionPtr falta;
        QVERIFY(!o.booBAS_MEM(falta, d, 2004, "05m", 2));
        QCOMPARE(falta->item("PERIODO").toString(), "05M");
        QCOMPARE(falta->item("CONTADOR").toLong(), 2);
        // Year, period and counter are those of the saved row, but the NIF is another one: the
        // declarant is part of the key.
        QVERIFY(!o.booBAS_MEM(falta, declarante("X1234567L"), 2004, "05M", 1));
        QVERIFY(rec->texts().isEmpty());
    }

    // There is no thirteenth month, yet the code ends in M and gives form 111. It must be saved
    // and loaded like any other code, without being refused or altered.
    void periodCodeNotInList()
    {
        clsDeclaracion o;
        auto d = declarante("12345678Z");
        auto dec = declaracion(2004, "13M");
        o.CALCULAR(dec);
        auto c = conjunto(dec, d);
        QVERIFY(o.booMEM_BAS(c, true, "C"));
        QCOMPARE(q("SELECT PERIODO, MODELO FROM DECLARACION110"),
                 (QList<QStringList>{{"13M", "111"}}));
        runtime::CollectionPtr leida;
        QVERIFY(o.booBAS_MEM(leida, d, 2004, "13M", 1));
        QCOMPARE(leida->item("MODELO").toString(), "111");
    }

    // The filing driver's loader: the stored row or false, never the defaults alone.
    void filingDriverLoader()
    {
        QVERIFY(q("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('12345678Z', 'ANE')").isEmpty());
        QVERIFY(q("INSERT INTO DECLARANTES (NIF) VALUES ('12345678Z')").isEmpty());
        QVERIFY(q("INSERT INTO DECLARACION110 (NIF, EJERCICIO, PERIODO, CONTADOR, PARTIDA37) "
                  "VALUES ('12345678Z', 2004, '1T', 9, 12.5)")
                    .isEmpty());
        // The loader is reached through the presentation object, as the filing code has it. A
        // lower-case NIF still finds its row, and NOMBRE, stored in PERSONAS, arrives in the
        // declarant object.
        ClsPresentacion p;
        runtime::CollectionPtr decl, dec;
        QVERIFY(p.objCargador->booCargarDeclarante(decl, "12345678z"));
        QCOMPARE(decl->item("NOMBRE").toString(), "ANE");
        QVERIFY(p.objCargador->booCargarDeclaracion(dec, "12345678Z", 2004, "1t", 9));
        QCOMPARE(dec->item("PARTIDA37").toCurrency().toPlainString(), "12.5");
        QVERIFY(!p.objCargador->booCargarDeclaracion(dec, "12345678Z", 2004, "1T", 8));
        // A blank period or year 0 is a failure here, whereas booBAS_MEM answers true with
        // defaults: filing must not go ahead on an empty declaration.
        QVERIFY(!p.objCargador->booCargarDeclaracion(dec, "12345678Z", 2004, " ", 9));
        QVERIFY(!p.objCargador->booCargarDeclaracion(dec, "12345678Z", 0, "1T", 9));
        QVERIFY(!p.objCargador->booCargarDeclarante(decl, " "));
        // init() empties the declaration table alone, so the rows added to these two tables are
        // removed here to keep them out of the tests that follow.
        QVERIFY(q("DELETE FROM DECLARANTES").isEmpty());
        QVERIFY(q("DELETE FROM PERSONAS").isEmpty());
    }

    void duplicateKey()
    {
        // Another workstation took the counter between the read and the insert.
        QVERIFY(q("CREATE TRIGGER ROBO BEFORE INSERT ON DECLARACION110 WHEN NEW.NIF <> 'OTRO' "
                  "BEGIN INSERT INTO DECLARACION110 (NIF, EJERCICIO, PERIODO, CONTADOR) "
                  "VALUES ('OTRO', 2004, '1T', NEW.CONTADOR); END")
                    .isEmpty());
        platform::ScopedMessageRecorder rec;
        clsDeclaracion o;
        auto c = conjunto(declaracion(2004, "1T"), declarante("12345678Z"));
        const bool ok = o.booMEM_BAS(c, true, "C");
        // The result is kept and the trigger dropped before anything is checked, because a failed
        // check leaves the function at once and would leave the trigger in place for later tests.
        QVERIFY(q("DROP TRIGGER ROBO").isEmpty());
        QVERIFY(!ok);
        QCOMPARE(rec->texts(), QStringList{kCls2});
        QCOMPARE(rec->titles(), QStringList{"Tarmendia"});
        // Nothing of the failed save stays.
        QCOMPARE(q("SELECT COUNT(*) FROM DECLARACION110")[0][0], "0");
    }

    // Each recipient box pairs with the amount box eleven higher: 01 with 12, 02 with 13. A valid
    // declaration leaves prop as it was, which the marker text makes visible.
    void validation()
    {
        clsDeclaracion o;
        auto dec = declaracion(2004, "1T");
        om().AsignarValor("DEC110", "PARTIDA01", 2, *dec);
        om().AsignarValor("DEC110", "PARTIDA12", moneda("1000"), *dec);
        om().AsignarValor("DEC110", "PARTIDA23", moneda("150"), *dec);
        o.CALCULAR(dec);
        auto c = conjunto(dec, declarante("12345678Z"));
        QString prop = "SIN TOCAR";
        QVERIFY(o.booVALIDAR(c, prop, "C"));
        QCOMPARE(prop, "SIN TOCAR");

        // Recipients without an amount: the first finding, its box to focus.
        om().AsignarValor("DEC110", "PARTIDA02", 2, *dec);
        // The totals are worked out again after the change, so that the missing amount in box 13
        // is the finding and not a stale box 34. The set c sees the new values because it shares
        // the object.
        o.CALCULAR(dec);
        platform::ScopedMessageRecorder rec;
        QVERIFY(!o.booVALIDAR(c, prop, "C"));
        QCOMPARE(prop, "PARTIDA13");
        QCOMPARE(rec->titles(), QStringList{"Tarmendia"});
        const QString texto = rec->texts().value(0);
        QVERIFY2(texto.endsWith(":\n" + om().strDescripcion("DEC110", "PARTIDA13", "C")),
                 qPrintable(texto));
        QVERIFY2(texto.size() > 14, qPrintable(texto));
        // The same finding is asked for in the second language. Without clearing, value(0) would
        // still be the first text and the comparison would prove nothing.
        rec->clear();
        QVERIFY(!o.booVALIDAR(c, prop, "E"));
        QVERIFY2(
            rec->texts().value(0).endsWith(":\n" + om().strDescripcion("DEC110", "PARTIDA13", "E")),
            qPrintable(rec->texts().value(0)));
        QVERIFY(rec->texts().value(0) != texto);
    }

    // A finding whose text the error list lacks is a failure of the check itself: shown
    // under its title, no half-made text, the property to focus left alone.
    void validationWithoutItsText()
    {
        clsDeclaracion o;
        auto dec = declaracion(2004, "1T");
        om().AsignarValor("DEC110", "PARTIDA02", 2, *dec);
        o.CALCULAR(dec);
        auto c = conjunto(dec, declarante("12345678Z"));
        runtime::Collection &listas = *VarGlobal::colListas;
        // The real error list is kept in a variant before it is taken out of the global lists and
        // replaced by an empty one. The guard puts it back on every way out, failed checks
        // included, since later tests read the same global.
        const runtime::Variant errores = listas.item("ERRORES");
        listas.remove("ERRORES");
        listas.add(runtime::Variant(runtime::newCollection()), "ERRORES");
        auto restaurar = qScopeGuard([&] {
            listas.remove("ERRORES");
            listas.add(errores, "ERRORES");
        });
        platform::ScopedMessageRecorder rec;
        QString prop = "SIN TOCAR";
        QVERIFY(!o.booVALIDAR(c, prop, "C"));
        QCOMPARE(prop, "SIN TOCAR");
        QCOMPARE(rec->titles(), QStringList{"(Cabecera) VALIDAR"});
        QVERIFY(!rec->texts().value(0).trimmed().isEmpty());
    }

    // A save binds its values: the row holds what the statement with them written in
    // would store (the same storage class and value in every column), and loads back as
    // it was saved.
    void savedAsWrittenIn_data()
    {
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QList<int>>("cuentas");   // boxes 01..11
        QTest::addColumn<QStringList>("importes"); // boxes 12..33, 37, 38
        // Whether every amount and total reads back whole (its stored real has at most 15
        // digits, as the engine's text of a real gives them).
        QTest::addColumn<bool>("vuelve");
        QTest::newRow("all empty") << "1T" << QList<int>{} << QStringList{} << true;
        QTest::newRow("amounts of every shape")
            << "04M" << QList<int>{1, 0, -3, 999999999}
            << QStringList{"0.0001", "-7.0001",      "12.5", "1500.25", "9999999.9999",
                           "-0.5",   "1234567.8901", "0",    "3",       "-9999999.9999"}
            << true;
        // The second amount is 2^53 + 1 ten-thousandths, one past the point up to which a double
        // holds every integer. With 16 digits these amounts may read back changed, so only the
        // stored form is compared.
        QTest::newRow("amounts past the exact reals")
            << "2T" << QList<int>{5}
            << QStringList{"922337203685.4775", "900719925474.0993", "-900719925474.0992",
                           "99999999999.9999"}
            << false;
    }

    void savedAsWrittenIn()
    {
        QFETCH(QString, periodo);
        QFETCH(QList<int>, cuentas);
        QFETCH(QStringList, importes);
        QFETCH(bool, vuelve);
        platform::ScopedMessageRecorder rec;
        // The apostrophe in the NIF has to be doubled in a statement with its values written in,
        // but not in a bound one. Both must store the same text.
        auto d = declarante("D'ALBA0Z");
        auto dec = declaracion(2004, periodo);
        // Boxes 34 to 36 and 39 are left out because CALCULAR fills them. The amounts are placed
        // in this order, so the eleventh would go to box 22 and the twenty-third to box 37.
        const int cajas[] = {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                             24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 37, 38};
        for (int i = 0; i < cuentas.size(); ++i)
            om().AsignarValor("DEC110", casilla(i + 1), cuentas[i], *dec);
        for (int i = 0; i < importes.size(); ++i)
            om().AsignarValor("DEC110", casilla(cajas[i]), moneda(importes[i]), *dec);
        clsDeclaracion o;
        o.CALCULAR(dec);
        auto c = conjunto(dec, d);
        QVERIFY(o.booMEM_BAS(c, true, "C"));

        // The same row written in, into a table of the same columns.
        runtime::Collection escrita;
        // Generated after the save, when the object already holds its counter; otherwise the two
        // rows would differ in CONTADOR.
        QVERIFY(VarGlobal::goGestorConexSQL->booGenerarINSERT(
            "DATOS_DEC110", c, *VarGlobal::goGestorObjetos, escrita));
        QCOMPARE(escrita.count(), 1);
        QString texto = escrita.item(1).toString();
        QVERIFY(texto.startsWith("INSERT INTO [DECLARACION110] "));
        texto.replace("INSERT INTO [DECLARACION110] ", "INSERT INTO [ESCRITA] ");
        // WHERE 0 copies the columns but no rows. SQLite keeps the type affinity of each column,
        // so values are converted as in the real table, and drops its keys and constraints.
        QVERIFY(q("CREATE TABLE ESCRITA AS SELECT * FROM DECLARACION110 WHERE 0").isEmpty());
        const auto borrar = qScopeGuard([&] { q("DROP TABLE ESCRITA"); });
        QVERIFY(q(texto).isEmpty());
        QString columnas;
        // For columns A and B this builds ", typeof(A), quote(A), typeof(B), quote(B)". typeof
        // tells an integer 3 from a real 3.0, and quote tells a null from a text. Removing the
        // first comma leaves the blank that separates the list from SELECT.
        for (const auto &f : q("SELECT name FROM pragma_table_info('DECLARACION110')"))
            columnas += QStringLiteral(", typeof(%1), quote(%1)").arg(f[0]);
        columnas.remove(0, 1);
        const auto guardada = q("SELECT" + columnas + " FROM DECLARACION110");
        QCOMPARE(guardada.size(), 1);
        QCOMPARE(guardada, q("SELECT" + columnas + " FROM ESCRITA"));

        runtime::CollectionPtr leida;
        QVERIFY(o.booBAS_MEM(leida, d, 2004, periodo, dec->item("CONTADOR").toLong()));
        // The loop is skipped whole when the amounts cannot read back exactly. Otherwise all 39
        // boxes are compared, totals included.
        for (int n = 1; n <= 39 && vuelve; ++n)
            QVERIFY2(leida->item(casilla(n)) == dec->item(casilla(n)),
                     qPrintable(casilla(n) + ": " + leida->item(casilla(n)).toString() +
                                " != " + dec->item(casilla(n)).toString()));
        for (const char *p : {"EJERCICIO", "PERIODO", "CONTADOR", "MODELO", "COMPLEMENTARIA"})
            QCOMPARE(leida->item(p), dec->item(p));
        QVERIFY2(rec->texts().isEmpty(), qPrintable(rec->texts().join('|')));
    }

    // Saves and loads bind their values: the statement a save or a load runs holds no value
    // of its own, so every save runs the one insert (or update) text, and every load the
    // one select, prepared once.
    void statementsCarryNoValues()
    {
        QStringList vistas;
        // The observer writes to a local list, so it must be removed before that list goes. The
        // guard is declared after the list and is therefore destroyed first.
        platform::db::Database::setStatementObserver([&](const QString &s) { vistas << s; });
        const auto dejar = qScopeGuard([] { platform::db::Database::setStatementObserver({}); });
        clsDeclaracion o;
        QList<runtime::CollectionPtr> guardadas;
        // NIF, period and amount differ between the two rounds, so equal statement texts cannot
        // contain them. Each round makes one insert, one load and one update, hence two statements
        // of each kind.
        for (const auto &[nif, periodo, importe] :
             {std::tuple{"12345678Z", "1T", "12.5"}, std::tuple{"X1234567L", "2T", "-7.0001"}}) {
            auto d = declarante(nif);
            auto dec = declaracion(2004, periodo);
            om().AsignarValor("DEC110", "PARTIDA12", moneda(importe), *dec);
            auto c = conjunto(dec, d);
            QVERIFY(o.booMEM_BAS(c, true, "C"));
            runtime::CollectionPtr leida;
            QVERIFY(o.booBAS_MEM(leida, d, 2004, periodo, dec->item("CONTADOR").toLong()));
            QCOMPARE(leida->item("PARTIDA12").toCurrency().toPlainString(), QString(importe));
            om().AsignarValor("DEC110", "PARTIDA13", moneda("3"), *leida);
            auto c2 = conjunto(leida, d);
            QVERIFY(o.booMEM_BAS(c2, false, "C"));
        }
        for (const char *inicio : {"INSERT INTO [DECLARACION110]", "UPDATE [DECLARACION110]",
                                   "SELECT [COMPLEMENTARIA]"}) {
            const QStringList estas = vistas.filter(QString(inicio));
            QCOMPARE(estas.size(), 2);
            QCOMPARE(estas[0], estas[1]);
            QVERIFY2(!estas[0].contains("12345678Z") && !estas[0].contains('\''),
                     qPrintable(estas[0]));
        }
    }

    // Checks that reading the highest counter and inserting the next one cannot be split by
    // another process. The existing row with 7 belongs to a third declarant, so both processes
    // have to continue from the whole table and not from their own rows.
    void countersOfTwoWorkstations()
    {
        // Two processes save declarations of different declarants into one database at once.
        constexpr int kCada = 100;
        QVERIFY(q("INSERT INTO DECLARACION110 (NIF, EJERCICIO, PERIODO, CONTADOR) "
                  "VALUES ('Y0000000Z', 2004, '1T', 7)")
                    .isEmpty());
        const QString nifs[2] = {"12345678Z", "X1234567L"};
        testsupport::Carrera carrera;
        carrera.empezar(QStringLiteral(QZ_BINARY_DIR "/tests/guardar_declaraciones"),
                        {{m_prog->programa(), m_prog->datos(), nifs[0], QString::number(kCada)},
                         {m_prog->programa(), m_prog->datos(), nifs[1], QString::number(kCada)}});
        // A failed check inside a helper returns from the helper alone, so the test has to ask
        // after each call and stop itself.
        QVERIFY(!QTest::currentTestFailed());
        carrera.terminar(60000, kCada);
        QVERIFY(!QTest::currentTestFailed());
        const auto filas = q("SELECT CONTADOR FROM DECLARACION110 WHERE NIF <> 'Y0000000Z'");
        QCOMPARE(filas.size(), 2 * kCada);
        QSet<int> contadores;
        for (const auto &f : filas) {
            const int n = f.value(0).toInt();
            // The counters must lie between 8 and 207. Those are 200 values for 200 rows, so once
            // the set below shows them to be distinct, the numbering has no gaps either.
            QVERIFY(n > 7 && n <= 7 + 2 * kCada);
            contadores.insert(n);
        }
        QCOMPARE(contadores.size(), 2 * kCada);
        for (const QString &nif : nifs)
            QCOMPARE(q("SELECT COUNT(*) FROM DECLARACION110 WHERE NIF = '" + nif + "'")[0][0],
                     QString::number(kCada));
    }
};

// The class is declared in a .cpp file, so the code moc generates for Q_OBJECT has to be included
// here, after the class definition.
QZ_REGISTER_TEST(tst_clsDeclaracion)
#include "tst_clsDeclaracion.moc"
