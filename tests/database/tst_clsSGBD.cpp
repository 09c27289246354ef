/*
 * Checks the SQL text that clsSGBD builds from lists of names, and what it answers when there is
 * no database to work on. Two slots are driven by tables of rows: one holds the exact sentence
 * expected, the other holds names that must be refused. A recorder in each test body collects the
 * message boxes, so a test can require silence or one given title. Each test makes its own
 * clsSGBD, so no error state passes from one to the next.
 */
#include "Ayudas.h"
#include "TestRegistry.h"
#include "database/clsSGBD.h"
#include "platform/MessageService.h"

#include <QTest>

using database::clsSGBD;
using runtime::Collection;
using namespace pruebas;

class tst_clsSGBD : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this with construirSELECT by the _data suffix. The column names and types must
    // match the QFETCH calls there, or the fetch aborts the test.
    void construirSELECT_data()
    {
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<QStringList>("tablas");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QStringList>("orden");
        QTest::addColumn<QString>("sentencia");
        // The two blanks before ORDER BY are part of the expected text: they stay when the WHERE
        // part is left out, and the comparison is exact.
        QTest::newRow("no condition, one order field")
            << QStringList{"OBJETO"} << QStringList{"OBJETOS"} << "" << QStringList{"OBJETO"}
            << "SELECT DISTINCT [OBJETO] FROM [OBJETOS]  ORDER BY [OBJETO]";
        QTest::newRow("blank condition counts as none")
            << QStringList{"OBJETO"} << QStringList{"OBJETOS"} << "   " << QStringList{"OBJETO"}
            << "SELECT DISTINCT [OBJETO] FROM [OBJETOS]  ORDER BY [OBJETO]";
        QTest::newRow("lists joined without blanks")
            << QStringList{"OBJETO", "ORDEN"} << QStringList{"OBJETOS", "MENSAJES"} << ""
            << QStringList{"OBJETO", "ORDEN"}
            << "SELECT DISTINCT [OBJETO],[ORDEN] FROM [OBJETOS],[MENSAJES]  ORDER BY "
               "[OBJETO],[ORDEN]";
        // The condition goes in as given, so its brackets and quotes come from the caller; only
        // the listed names get brackets added.
        QTest::newRow("condition, no order")
            << QStringList{"NIF"} << QStringList{"PERSONAS"} << "[NIF]='X' AND [EJERCICIO]=2004"
            << QStringList{}
            << "SELECT DISTINCT [NIF] FROM [PERSONAS] WHERE [NIF]='X' AND [EJERCICIO]=2004";
        QTest::newRow("nothing but a table") << QStringList{"A"} << QStringList{"T"} << ""
                                             << QStringList{} << "SELECT DISTINCT [A] FROM [T]";
        QTest::newRow("accented names") << QStringList{"AÑO"} << QStringList{"DISEÑO"} << ""
                                        << QStringList{} << "SELECT DISTINCT [AÑO] FROM [DISEÑO]";
        // An empty list is not an error here: the sentence keeps both blanks around the missing
        // fields and no box is shown.
        QTest::newRow("empty field list") << QStringList{} << QStringList{"T"} << ""
                                          << QStringList{} << "SELECT DISTINCT  FROM [T]";
    }

    void construirSELECT()
    {
        QFETCH(QStringList, campos);
        QFETCH(QStringList, tablas);
        QFETCH(QString, where);
        QFETCH(QStringList, orden);
        QFETCH(QString, sentencia);
        platform::ScopedMessageRecorder recorder;
        clsSGBD sgbd;
        Collection c = textos(campos), t = textos(tablas), o = textos(orden);
        QCOMPARE(sgbd.strConstruirSELECT(c, t, where, o), sentencia);
        QCOMPARE(recorder->messages().size(), size_t(0));
    }

    // A name that is not plain stops the building after one box.
    void refusedName_data()
    {
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<QStringList>("tablas");
        QTest::addColumn<QStringList>("orden");
        QTest::newRow("field") << QStringList{"A", "B]; DELETE FROM [T"} << QStringList{"T"}
                               << QStringList{};
        // Both lists are bad, yet one box is expected: "A B" ends the building before "T;" can
        // raise a second.
        QTest::newRow("field and table")
            << QStringList{"A B"} << QStringList{"T;"} << QStringList{};
        QTest::newRow("table") << QStringList{"A"} << QStringList{"T", "[U]"} << QStringList{};
        // A sort direction cannot travel inside an order name, since the blank in "A DESC" makes
        // it refused.
        QTest::newRow("order") << QStringList{"A"} << QStringList{"T"} << QStringList{"A DESC"};
    }

    void refusedName()
    {
        QFETCH(QStringList, campos);
        QFETCH(QStringList, tablas);
        QFETCH(QStringList, orden);
        platform::ScopedMessageRecorder recorder;
        clsSGBD sgbd;
        Collection c = textos(campos), t = textos(tablas), o = textos(orden);
        QCOMPARE(sgbd.strConstruirSELECT(c, t, QString(), o), QString());
        // The title is the same whichever list held the bad name.
        QCOMPARE(recorder->titles(), QStringList{"Lista Campos"});
    }

    void listaCampos()
    {
        platform::ScopedMessageRecorder recorder;
        clsSGBD sgbd;
        bool error = false;
        Collection vacia, dos = textos({"OBJETO", "ORDEN"});
        QCOMPARE(sgbd.strListaCamposSQL(vacia, error), QString());
        QCOMPARE(sgbd.strListaCamposSQL(dos, error), QStringLiteral("[OBJETO],[ORDEN]"));
        // The flag starts false and is read after both calls, so neither the empty list nor the
        // valid one may leave it set.
        QVERIFY(!error);
    }

    void withoutDatabase()
    {
        platform::ScopedMessageRecorder recorder;
        clsSGBD sgbd;
        QVERIFY(!sgbd.booEjecutarSQL("DELETE FROM T", false, false, nullptr));
        QCOMPARE(sgbd.lngUltimoError, 91);
        std::unique_ptr<platform::db::Recordset> rst;
        QVERIFY(!sgbd.booConsulta(nullptr, "SELECT 1", rst));
        QVERIFY(!rst);
        // The two failed calls together leave a single box; the failed statement is told by its
        // return value and lngUltimoError.
        QCOMPARE(recorder->titles(), QStringList{"Consulta SQL"});
    }
};

// The .moc include has to come after the class, because Q_OBJECT is used in a source file.
QZ_REGISTER_TEST(tst_clsSGBD)
#include "tst_clsSGBD.moc"
