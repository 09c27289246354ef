/*
 * Checks that a declarant saved, loaded, changed, validated, imported or deleted through
 * clsDeclarante leaves the right rows, messages and field values. The helpers build an object
 * field by field and wrap it in the keyed collection the class takes; the tests then pass it to
 * the class and read the tables back with plain SQL, so the class is not judged by its own reads.
 * Message boxes are caught by a recorder, whose contents are compared as well. The object manager
 * and SQL manager are reached through globals, so the started program has to exist before a helper
 * is called.
 */
#include "../platform/db/DbFixture.h"
#include "ProgramaArrancado.h"
#include "TestRegistry.h"
#include "main/VarGlobal.h"
#include "main/clsDeclarante.h"
#include "objects/clsgestorObjetos.h"
#include "platform/MessageService.h"
#include "sql/clsGestorConexSQL.h"

#include <QScopeGuard>
#include <QTest>

using namespace mainprogram;

namespace {

// Compared word for word with the box shown when an insert meets a NIF already in PERSONAS.
const QString kCls3 = "Ya existe un declarante con ese NIF.";

// Starts from booNUEVO and overwrites a fixed set of fields, so two declarants differ just in NIF
// and name. The NIF is not checked here, which lets validationMessage build one with a wrong
// letter.
runtime::CollectionPtr declarante(const QString &nif, const QString &nombre)
{
    runtime::CollectionPtr o = runtime::newCollection();
    clsDeclarante().booNUEVO(o);
    const auto &om = *VarGlobal::goGestorObjetos;
    const QList<std::pair<QString, QString>> valores = {{"NIF", nif},
                                                        {"NOMBRE", nombre},
                                                        {"SIGLAS", "CL"},
                                                        {"VIA", "MAYOR"},
                                                        {"PORTAL", "12"},
                                                        {"MUNICIPIO", "ERLANDA"},
                                                        {"PROVINCIA", "KARVENIA"},
                                                        {"CP", "19001"},
                                                        {"ACT_CLA", "2"},
                                                        {"ACT_EPI", "0111"},
                                                        {"ACT_PRAL", "ABOGADOS"},
                                                        {"GRAN_EMPRESA", "N"}};
    for (const auto &[p, v] : valores)
        om.AsignarValor("DECLARANTE", p, v, *o);
    // Set apart from the list because it goes in as a number, while the list carries strings.
    om.AsignarValor("DECLARANTE", "PRO_COD", 19, *o);
    return o;
}

// The key has to be "DECLARANTE", the name also used to assign the fields. The collection holds
// the pointer, not a copy of the fields: importCompletion reads its results from the object it
// wrapped.
runtime::Collection conjunto(const runtime::CollectionPtr &o)
{
    runtime::Collection c;
    c.add(runtime::Variant(o), "DECLARANTE");
    return c;
}

} // namespace

// Qt Test runs the private slots as tests, except init, cleanup and names ending in _data, which
// prepare them.
class tst_clsDeclarante : public QObject
{
    Q_OBJECT

    std::unique_ptr<maintest::ProgramaArrancado> m_prog;

    // Runs SQL on the test program's own database, past the class under test. Statements that give
    // no rows yield an empty list, hence the isEmpty checks around INSERT and CREATE.
    QList<QStringList> q(const QString &sql) { return dbtest::rawQuery(m_prog->datos(), sql); }

private Q_SLOTS:
    // Qt Test calls this before each test function, and again before each data row, so no rows
    // pass from one test to the next.
    void init()
    {
        m_prog = std::make_unique<maintest::ProgramaArrancado>();
        QVERIFY(m_prog->ok());
    }
    void cleanup() { m_prog.reset(); }

    void newModifyDelete()
    {
        platform::ScopedMessageRecorder rec;
        clsDeclarante o;
        auto datos = declarante("12345678Z", "D'ALBA ANE");
        auto c = conjunto(datos);
        // The second argument chooses between a new declarant (true) and a change (false); the
        // last one, true when importing, silences the boxes.
        QVERIFY(o.booMEM_BAS(c, true, "C", false));
        QCOMPARE(q("SELECT NOMBRE, PRO_COD, CP FROM PERSONAS WHERE NIF = '12345678Z'"),
                 (QList<QStringList>{{"D'ALBA ANE", "19", "19001"}}));
        // One save fills two tables: name, province code and postcode are read from PERSONAS,
        // activity and bank entity from DECLARANTES.
        QCOMPARE(q("SELECT ACT_CLA, ACT_EPI FROM DECLARANTES WHERE NIF = '12345678Z'"),
                 (QList<QStringList>{{"2", "0111"}}));

        // Loaded back trimmed and upper-cased.
        runtime::CollectionPtr leido;
        QVERIFY(o.booBAS_MEM(leido, " 12345678z "));
        QCOMPARE(leido->item("NOMBRE").toString(), "D'ALBA ANE");
        QCOMPARE(leido->item("ACT_EPI").toString(), "0111");

        // One field from each table is changed, so the save has to update both rows to pass.
        VarGlobal::goGestorObjetos->AsignarValor("DECLARANTE", "NOMBRE", "GOÑI MIKEL", *leido);
        VarGlobal::goGestorObjetos->AsignarValor("DECLARANTE", "ENTIDAD", "2095", *leido);
        auto c2 = conjunto(leido);
        QVERIFY(o.booMEM_BAS(c2, false, "C", false));
        // With no WHERE clause, this also shows that the change added no second row.
        QCOMPARE(q("SELECT NOMBRE FROM PERSONAS"), (QList<QStringList>{{"GOÑI MIKEL"}}));
        QCOMPARE(q("SELECT ENTIDAD FROM DECLARANTES"), (QList<QStringList>{{"2095"}}));

        // Its declarations go with the declarant; another declarant's stay. A declarant
        // made again with the NIF has none.
        QVERIFY(q("INSERT INTO DECLARACION110 (NIF, EJERCICIO, PERIODO, CONTADOR) "
                  "VALUES ('12345678Z', 2004, '1T', 1), ('12345678Z', 2004, '2T', 2), "
                  "('X1234567L', 2004, '1T', 3)")
                    .isEmpty());
        QVERIFY(o.booELIMINAR(leido, "C"));
        QCOMPARE(q("SELECT COUNT(*) FROM PERSONAS")[0][0], "0");
        QCOMPARE(q("SELECT COUNT(*) FROM DECLARANTES")[0][0], "0");
        QCOMPARE(q("SELECT NIF, CONTADOR FROM DECLARACION110"),
                 (QList<QStringList>{{"X1234567L", "3"}}));
        QVERIFY(rec->texts().isEmpty());
        auto nuevo = declarante("12345678Z", "BERRIA ANE");
        auto otra = conjunto(nuevo);
        QVERIFY(o.booMEM_BAS(otra, true, "C", false));
        QCOMPARE(q("SELECT COUNT(*) FROM DECLARACION110 WHERE NIF = '12345678Z'")[0][0], "0");
        // Removes the NIF again, so that the last lookup below meets an unknown one.
        QVERIFY(o.booELIMINAR(nuevo, "C"));

        // A blank NIF is a fresh instance, no read; an unknown one fails.
        runtime::CollectionPtr vacio;
        QVERIFY(o.booBAS_MEM(vacio, "  "));
        QCOMPARE(vacio->item("GRAN_EMPRESA").toString(), "N");
        QVERIFY(!o.booBAS_MEM(vacio, "12345678Z"));
        // A failed load still leaves the requested NIF in the object.
        QCOMPARE(vacio->item("NIF").toString(), "12345678Z");
    }

    void existingNif()
    {
        // The row is put in PERSONAS alone, so the refusal cannot depend on a row in DECLARANTES.
        QVERIFY(q("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('12345678Z', 'PRIMERO')").isEmpty());
        clsDeclarante o;
        {
            platform::ScopedMessageRecorder rec;
            auto c = conjunto(declarante("12345678Z", "SEGUNDO"));
            QVERIFY(!o.booMEM_BAS(c, true, "C", false));
            QCOMPARE(rec->texts(), QStringList{kCls3});
            QCOMPARE(rec->titles(), QStringList{"Tarmendia"});
        }
        {
            // Importing: no box at all.
            platform::ScopedMessageRecorder rec;
            auto c = conjunto(declarante("12345678Z", "SEGUNDO"));
            QVERIFY(!o.booMEM_BAS(c, true, "C", true));
            QVERIFY(rec->texts().isEmpty());
        }
        // Neither refused insert may overwrite the stored name or leave half a declarant in the
        // other table.
        QCOMPARE(q("SELECT NIF, NOMBRE FROM PERSONAS"),
                 (QList<QStringList>{{"12345678Z", "PRIMERO"}}));
        QCOMPARE(q("SELECT COUNT(*) FROM DECLARANTES")[0][0], "0");
    }

    // Makes writes to DECLARANTES fail and checks that PERSONAS is left as it was. The first
    // declarant is saved before the triggers exist, since they would refuse it too. In SQLite,
    // RAISE(ABORT) undoes just the failing statement and keeps the transaction open, so a PERSONAS
    // write made earlier in it stays unless it is rolled back.
    void failedSecondWriteLeavesBothTables()
    {
        clsDeclarante o;
        auto c = conjunto(declarante("12345678Z", "ANE"));
        QVERIFY(o.booMEM_BAS(c, true, "C", false));
        QVERIFY(q("CREATE TRIGGER NO_DEC_I BEFORE INSERT ON DECLARANTES BEGIN "
                  "SELECT RAISE(ABORT, 'refused'); END;")
                    .isEmpty());
        QVERIFY(q("CREATE TRIGGER NO_DEC_U BEFORE UPDATE ON DECLARANTES BEGIN "
                  "SELECT RAISE(ABORT, 'refused'); END;")
                    .isEmpty());
        const auto antes = q("SELECT * FROM PERSONAS ORDER BY NIF");

        platform::ScopedMessageRecorder rec;
        auto nuevo = conjunto(declarante("X1234567L", "BEÑAT"));
        QVERIFY(!o.booMEM_BAS(nuevo, true, "C", false));
        QCOMPARE(rec->messages().size(), size_t(1)); // the interface's box
        // It shows the statement with its values written in.
        runtime::Collection escrita;
        // Generates the expected statement from the same data; item(1) is the first one, as the
        // collection counts from 1. The box must end with a blank line and this text.
        QVERIFY(VarGlobal::goGestorConexSQL->booGenerarINSERT(
            "DATOS_DECLARANTE", nuevo, *VarGlobal::goGestorObjetos, escrita));
        QVERIFY2(rec->texts().value(0).endsWith("\n\n" + escrita.item(1).toString()),
                 qPrintable(rec->texts().value(0)));
        QVERIFY(escrita.item(1).toString().contains("'BEÑAT'") ||
                escrita.item(1).toString().contains("'X1234567L'"));
        QCOMPARE(q("SELECT * FROM PERSONAS ORDER BY NIF"), antes);

        auto cambio = declarante("12345678Z", "OTRO NOMBRE");
        auto c2 = conjunto(cambio);
        // Same rule for a change: the new name must not stay in PERSONAS when the DECLARANTES
        // update is refused.
        QVERIFY(!o.booMEM_BAS(c2, false, "C", false));
        QCOMPARE(q("SELECT * FROM PERSONAS ORDER BY NIF"), antes);
        QCOMPARE(q("SELECT COUNT(*) FROM DECLARANTES")[0][0], "1");

        // Importing: silent, and still nothing written.
        rec->clear();
        auto imp = conjunto(declarante("A58818501", "EMPRESA SA"));
        QVERIFY(!o.booMEM_BAS(imp, true, "C", true));
        QVERIFY(rec->texts().isEmpty());
        QCOMPARE(q("SELECT * FROM PERSONAS ORDER BY NIF"), antes);
    }

    // Both rows hold what the statements with their values written in would store (a
    // quote, a blank value as NULL, a number), for a new declarant and for a change.
    void savedAsWrittenIn()
    {
        platform::ScopedMessageRecorder rec;
        clsDeclarante o;
        auto datos = declarante("12345678Z", "O'NEIL D'ALBA");
        const auto &om = *VarGlobal::goGestorObjetos;
        // Three spaces must be stored as NULL, while the leading zeros of the account must survive
        // as text.
        om.AsignarValor("DECLARANTE", "TELEFONO", QString("   "), *datos);
        om.AsignarValor("DECLARANTE", "CUENTA", QString("0000012345"), *datos);
        // The order matters: the first pass creates the rows that the second one changes. Both
        // passes are compared with a full INSERT, since a change must leave the same row as a
        // fresh save of the same values.
        for (const bool alta : {true, false}) {
            if (!alta) {
                om.AsignarValor("DECLARANTE", "NOMBRE", QString("GOÑI 'EL' MIKEL"), *datos);
                // A province code of 0 is stored as NULL, as the typeof check after the loop
                // shows.
                om.AsignarValor("DECLARANTE", "PRO_COD", 0, *datos);
            }
            auto c = conjunto(datos);
            QVERIFY(o.booMEM_BAS(c, alta, "C", false));
            for (const auto &[conexion, tabla] :
                 {std::pair{"DATOS_PERSONA", "PERSONAS"}, {"DATOS_DECLARANTE", "DECLARANTES"}}) {
                runtime::Collection escrita;
                QVERIFY(VarGlobal::goGestorConexSQL->booGenerarINSERT(
                    conexion, c, *VarGlobal::goGestorObjetos, escrita));
                // Sends the generated statement to the scratch table. The prefix must match the
                // generated text exactly, or the insert would go to the real table.
                QString texto = escrita.item(1).toString();
                texto.replace(QStringLiteral("INSERT INTO [%1] ").arg(tabla),
                              "INSERT INTO [ESCRITA] ");
                // WHERE 0 copies the columns without rows. SQLite keeps the column affinities, so
                // values convert as in the real table, but not its keys, defaults or constraints.
                QVERIFY(
                    q(QStringLiteral("CREATE TABLE ESCRITA AS SELECT * FROM %1 WHERE 0").arg(tabla))
                        .isEmpty());
                // Runs even when a failed check returns early, and frees the name ESCRITA for the
                // next table.
                const auto borrar = qScopeGuard([&] { q("DROP TABLE ESCRITA"); });
                QVERIFY(q(texto).isEmpty());
                QString columnas;
                // Adds two expressions per column, so NIF gives ", typeof(NIF), quote(NIF)".
                // Together they tell NULL from an empty string and the number 19 from the text
                // '19'. The leading comma is then removed, but the space after it stays to
                // separate the list from SELECT.
                for (const auto &f :
                     q(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(tabla)))
                    columnas += QStringLiteral(", typeof(%1), quote(%1)").arg(f[0]);
                columnas.remove(0, 1);
                const auto guardada = q("SELECT" + columnas + " FROM " + tabla);
                QCOMPARE(guardada.size(), 1);
                QCOMPARE(guardada, q("SELECT" + columnas + " FROM ESCRITA"));
            }
        }
        QCOMPARE(q("SELECT NOMBRE, typeof(TELEFONO), typeof(PRO_COD) FROM PERSONAS"),
                 (QList<QStringList>{{"GOÑI 'EL' MIKEL", "null", "null"}}));
        runtime::CollectionPtr leido;
        QVERIFY(o.booBAS_MEM(leido, "12345678Z"));
        QCOMPARE(leido->item("NOMBRE").toString(), "GOÑI 'EL' MIKEL");
        QCOMPARE(leido->item("CUENTA").toString(), "0000012345");
        // The NULL written for the blank telephone reads back as an empty string.
        QCOMPARE(leido->item("TELEFONO").toString(), "");
        QVERIFY(rec->texts().isEmpty());
    }

    // A change that finds no row must fail and must not turn into an insert.
    void modifyOfAVanishedDeclarantFails()
    {
        clsDeclarante o;
        auto c = conjunto(declarante("12345678Z", "ANE"));
        platform::ScopedMessageRecorder rec;
        QVERIFY(!o.booMEM_BAS(c, false, "C", false));
        QCOMPARE(q("SELECT COUNT(*) FROM PERSONAS")[0][0], "0");
    }

    void validationMessage()
    {
        clsDeclarante o;
        platform::ScopedMessageRecorder rec;
        auto bueno = conjunto(declarante("12345678Z", "GOÑI ARANA ANE"));
        QString prop = "X";
        const bool bien = o.booVALIDAR(bueno, prop, "C", true);
        // Compared before the result, so that a failure prints the messages that explain it.
        QCOMPARE(rec->texts().join("|"), QString());
        QVERIFY(bien);

        // The letter of a NIF is fixed by the number modulo 23: 12345678 leaves 14, which is Z, so
        // A is wrong.
        auto malo = conjunto(declarante("12345678A", "GOÑI ARANA ANE"));
        QVERIFY(!o.booVALIDAR(malo, prop, "C", false));
        // With the last argument false, a failure is told by the return value alone: the property
        // keeps its "X" and no box appears. With true, as below, the property names the bad field
        // and the box is shown, in Basque for "E".
        QCOMPARE(prop, "X");
        QVERIFY(rec->texts().isEmpty());
        QVERIFY(!o.booVALIDAR(malo, prop, "E", true));
        QCOMPARE(prop, "NIF");
        QCOMPARE(rec->texts(), QStringList{"IFZ ez da zuzena:\nIFZ"});
        QCOMPARE(rec->titles(), QStringList{"Tarmendia"});
    }

    void importCompletion_data()
    {
        QTest::addColumn<int>("proCod");
        QTest::addColumn<QString>("provincia");
        QTest::addColumn<QString>("cla");
        QTest::addColumn<QString>("epi");
        QTest::addColumn<QString>("gran");
        QTest::addColumn<int>("origen"); // 0 neither, 1 form 190, 2 VAT
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("provinciaFin");
        QTest::addColumn<int>("proCodFin");
        QTest::addColumn<QString>("claFin");
        QTest::addColumn<QString>("epiFin");
        QTest::addColumn<QString>("granFin");
        // A listed code fills in the blank province name. Activity class "0" turns a blank heading
        // into "00000", and with origin 0 a "G" becomes "S".
        QTest::newRow("code 48") << 48 << ""
                                 << "0"
                                 << ""
                                 << "G" << 0 << true << "ABERLIA" << 48 << "0"
                                 << "00000"
                                 << "S";
        // An unlisted code makes the call fail and clears the name, yet the other fields are still
        // completed: blank class to "0", "000000" cut to "00000", "X" to "N".
        QTest::newRow("code not listed") << 99 << "KARVENIA"
                                         << ""
                                         << "000000"
                                         << "X" << 0 << false << "" << 99 << "0"
                                         << "00000"
                                         << "N";
        // With code 0 the name is looked up instead and gives 19. For form 190 a blank activity
        // stays blank and "G" becomes "N".
        QTest::newRow("name") << 0 << "KARVENIA"
                              << ""
                              << ""
                              << "G" << 1 << true << "KARVENIA" << 19 << ""
                              << ""
                              << "N";
        // An unknown name is no failure: it stays, with code 0. For VAT the "G" is kept.
        QTest::newRow("unknown name") << 0 << "NINGUNA"
                                      << "2"
                                      << "0111"
                                      << "G" << 2 << true << "NINGUNA" << 0 << "2"
                                      << "0111"
                                      << "G";
    }
    void importCompletion()
    {
        QFETCH(int, proCod);
        QFETCH(QString, provincia);
        QFETCH(QString, cla);
        QFETCH(QString, epi);
        QFETCH(QString, gran);
        QFETCH(int, origen);
        runtime::CollectionPtr o = runtime::newCollection();
        clsDeclarante dec;
        QVERIFY(dec.booNUEVO(o));
        const auto &om = *VarGlobal::goGestorObjetos;
        om.AsignarValor("DECLARANTE", "PRO_COD", proCod, *o);
        om.AsignarValor("DECLARANTE", "PROVINCIA", provincia, *o);
        om.AsignarValor("DECLARANTE", "ACT_CLA", cla, *o);
        om.AsignarValor("DECLARANTE", "ACT_EPI", epi, *o);
        om.AsignarValor("DECLARANTE", "GRAN_EMPRESA", gran, *o);
        auto c = conjunto(o);
        QFETCH(bool, ok);
        platform::ScopedMessageRecorder rec;
        // The single origin number becomes two flags: 2 gives false and true, 0 gives false twice.
        QCOMPARE(dec.booIMPORTACION_CompletarDatos(c, "E", origen == 1, origen == 2), ok);
        QTEST(o->item("PROVINCIA").toString(), "provinciaFin");
        QTEST(int(o->item("PRO_COD").toLong()), "proCodFin");
        QTEST(o->item("ACT_CLA").toString(), "claFin");
        QTEST(o->item("ACT_EPI").toString(), "epiFin");
        QTEST(o->item("GRAN_EMPRESA").toString(), "granFin");
    }
};

// The moc file is included below because the Q_OBJECT class is defined in a .cpp file, so its
// generated code needs the definition above it.
QZ_REGISTER_TEST(tst_clsDeclarante)
#include "tst_clsDeclarante.moc"
