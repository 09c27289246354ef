/*
 * Checks the shipped data database in two ways: its state as delivered, and what happens when a
 * declarant and a declaration are written to it. initTestCase loads object definitions and SQL
 * mappings once from the definitions database, and the writing tests share them. Data flows from
 * conjunto(), which builds the value sets, through guardar(), which turns them into INSERT
 * statements and runs them, into a private copy of the database. The results are then read with
 * raw queries, which bypass the classes that wrote them.
 */
#include "../platform/db/DbFixture.h"
#include "DatosPrograma.h"
#include "TestRegistry.h"

#include "database/clsInterfazAlmacDAO36.h"
#include "objects/clsgestorObjetos.h"
#include "platform/MessageService.h"
#include "runtime/Currency.h"
#include "sql/clsGestorConexSQL.h"

#include <QTemporaryDir>
#include <QTest>

using runtime::Collection;
using runtime::CollectionPtr;
using runtime::Variant;

namespace {

// Amounts are built from text so that 99999999999.99 reaches the currency type without passing
// through a double. The result of parse is not looked at, so callers must pass a well-formed
// number with a decimal point.
runtime::Currency importe(const QString &texto)
{
    runtime::Currency c;
    runtime::Currency::parse(texto, c);
    return c;
}

} // namespace

// The data database as shipped, and a declarant with a declaration written by the SQL
// builder's statements into a copy of it, read back through the list views.
class tst_BaseDatos : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Connected in initTestCase and read by both loaders there, so the connection has to come
    // before m_objetos and m_sql are filled.
    database::clsInterfazAlmacDAO36 m_bdl;
    objects::clsgestorObjetos m_objetos;
    sql::clsGestorConexSQL m_sql;

    // A declaration set: the declarant and its declaration.
    CollectionPtr conjunto(const QString &nif, int contador, const QString &periodo)
    {
        // Both objects are created before values are assigned to them. Boxes that get no value
        // here, such as PARTIDA02 and PARTIDA37, are read back as NULL in idaYVuelta.
        auto declarante = runtime::newCollection();
        auto declaracion = runtime::newCollection();
        m_objetos.booCrearObjeto("DECLARANTE", *declarante);
        m_objetos.booCrearObjeto("DEC110", *declaracion);
        // PRO_COD is passed as a long because its property is numeric, while codes such as ENTIDAD
        // "0021" stay text to keep their leading zeros. The accented name exercises text beyond
        // ASCII.
        const QList<QPair<QString, Variant>> d{{"NIF", nif},
                                               {"NOMBRE", QStringLiteral("PEÑA IBÁÑEZ, MARÍA")},
                                               {"SIGLAS", "CL"},
                                               {"VIA", "MAYOR"},
                                               {"PORTAL", "12"},
                                               {"MUNICIPIO", "VILLAMAR"},
                                               {"PROVINCIA", "KARVENIA"},
                                               {"PRO_COD", Variant::longValue(19)},
                                               {"CP", "19001"},
                                               {"ACT_CLA", "1"},
                                               {"ACT_EPI", "1011"},
                                               {"GRAN_EMPRESA", "N"},
                                               {"ENTIDAD", "0021"},
                                               {"SUCURSAL", "0001"},
                                               {"DC", "05"},
                                               {"CUENTA", "0123456789"}};
        for (const auto &v : d)
            m_objetos.AsignarValor("DECLARANTE", v.first, v.second, *declarante);
        m_objetos.AsignarValor("DEC110", "EJERCICIO", Variant::longValue(2004), *declaracion);
        m_objetos.AsignarValor("DEC110", "PERIODO", periodo, *declaracion);
        m_objetos.AsignarValor("DEC110", "CONTADOR", Variant::longValue(contador), *declaracion);
        m_objetos.AsignarValor("DEC110", "MODELO", QStringLiteral("110"), *declaracion);
        m_objetos.AsignarValor("DEC110", "PARTIDA01", Variant::longValue(3), *declaracion);
        // Eleven integer digits and two decimals make 13 digits, the size the definitions give an
        // amount box.
        m_objetos.AsignarValor("DEC110", "PARTIDA12", importe("99999999999.99"), *declaracion);
        m_objetos.AsignarValor("DEC110", "PARTIDA23", importe("1234.56"), *declaracion);
        m_objetos.AsignarValor("DEC110", "PARTIDA38", importe("-0.01"), *declaracion);
        m_objetos.AsignarValor("DEC110", "PARTIDA39", importe("1234.55"), *declaracion);
        // The object names serve as keys of the set. The declarant has to be present even when
        // only the declaration is saved, because the declaration's NIF column is mapped to
        // DECLARANTE.NIF.
        auto set = runtime::newCollection();
        set->add(declarante, "DECLARANTE");
        set->add(declaracion, "DEC110");
        return set;
    }

    // Runs the INSERTs of one connection in the order generated and stops at the first failure,
    // leaving the earlier ones executed. mensaje fills both flags of booEjecutarSQL, and
    // contadorUnico turns it off for the insert it expects to fail.
    bool guardar(database::clsInterfazAlmacDAO36 &bd, const QString &conexion, Collection &set,
                 bool mensaje = true)
    {
        Collection sentencias;
        if (!m_sql.booGenerarINSERT(conexion, set, m_objetos, sentencias))
            return false;
        for (const Variant &s : sentencias)
            if (!bd.booEjecutarSQL(s.toString(), mensaje, mensaje))
                return false;
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        platform::ScopedMessageRecorder rec;
        QVERIFY(m_bdl.booConectar(datos::copia(m_tmp, datos::bdl()), false, true));
        QVERIFY(m_objetos.booCargarGestorObjetos(m_bdl));
        QVERIFY(m_sql.booCargarConexiones(m_bdl));
    }

    // Shipped without persons, declarants or declarations; the template is a copy.
    void comoSeEntrega()
    {
        const QString bde = datos::bde();
        for (const char *t : {"PERSONAS", "DECLARANTES", "DECLARACION110"})
            QCOMPARE(dbtest::rawQuery(bde, QString("SELECT COUNT(*) FROM ") + t),
                     QList<QStringList>{{"0"}});
        QCOMPARE(dbtest::rawQuery(bde, "SELECT MAX(NUMERO) FROM T_VERSION"),
                 QList<QStringList>{{"1"}});
        QCOMPARE(dbtest::rawQuery(bde, "SELECT * FROM EJERCICIO"), QList<QStringList>{{"2004"}});
        // The data database carries its own copy of the period list, which has to match the one in
        // the definitions row by row.
        QCOMPARE(dbtest::rawQuery(bde, "SELECT * FROM LISTA_PERIODOS ORDER BY ORDEN"),
                 dbtest::rawQuery(datos::bdl(), "SELECT * FROM LISTA_PERIODOS ORDER BY ORDEN"));
        QCOMPARE(dbtest::fileBytes(datos::programa(mainprogram::ficheros::BD_DATOS_VACIA)),
                 dbtest::fileBytes(bde));
        const QString bloqueos = datos::programa(mainprogram::ficheros::BD_BLOQUEOS);
        QCOMPARE(dbtest::rawQuery(bloqueos, "SELECT name FROM pragma_table_info('BLOQUEOS')"),
                 (QList<QStringList>{{"OBJETO"}, {"VALOR"}, {"USUARIO"}}));
        QCOMPARE(dbtest::rawQuery(bloqueos, "SELECT COUNT(*) FROM BLOQUEOS"),
                 QList<QStringList>{{"0"}});
        // No foreign key leads out of DECLARACION110, which fits contadorUnico, where deleting a
        // person leaves the declarations in place.
        QCOMPARE(dbtest::rawQuery(bde, "PRAGMA foreign_key_list('DECLARACION110')"),
                 QList<QStringList>{});
    }

    void idaYVuelta()
    {
        // A folder of its own keeps the rows written here away from other tests, since
        // datos::copia would reuse a file already present in m_tmp.
        QTemporaryDir dir;
        const QString copia = dir.filePath(mainprogram::ficheros::BD_DATOS);
        QVERIFY(QFile::copy(datos::bde(), copia));
        // QFile::copy carries the permissions over, so a read-only source would give a copy that
        // cannot be written.
        QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner);
        platform::ScopedMessageRecorder rec;
        database::clsInterfazAlmacDAO36 bd;
        QVERIFY(bd.booConectar(copia, false, false));
        // One set feeds three connections, and each picks the columns of its own table: PERSONAS,
        // DECLARANTES and DECLARACION110.
        CollectionPtr set = conjunto("B12345674", 7, "1T");
        QVERIFY(guardar(bd, "DATOS_PERSONA", *set));
        QVERIFY(guardar(bd, "DATOS_DECLARANTE", *set));
        QVERIFY(guardar(bd, "DATOS_DEC110", *set));
        QCOMPARE(rec->texts(), QStringList());
        bd.CerrarBD();

        QCOMPARE(dbtest::rawQuery(copia, "SELECT * FROM CONSULTA_DECLARANTES"),
                 (QList<QStringList>{{"B12345674", QStringLiteral("PEÑA IBÁÑEZ, MARÍA")}}));
        // The 13 is the position of 1T in the period list, where twelve months come before the
        // four quarters.
        QCOMPARE(
            dbtest::rawQuery(copia, "SELECT * FROM CONSULTA_DECLARACIONES WHERE NIF = 'B12345674'"),
            (QList<QStringList>{{"7", "2004", "110", "B12345674", "13", "1T", "Primer trimestre",
                                 "Lehen hiruhilekoa"}}));
        // PARTIDA37 was never assigned and FECHA is not among the mapped columns, so both come
        // back as NULL.
        QCOMPARE(dbtest::rawQuery(
                     copia,
                     "SELECT NIF, NOMBRE, EJERCICIO, PERIODO, ORDEN, MODELO, CONTADOR, "
                     "PARTIDA37, PARTIDA39, ENTIDAD, SUCURSAL, DC, CUENTA, FECHA FROM LST03"),
                 (QList<QStringList>{{"B12345674", QStringLiteral("PEÑA IBÁÑEZ, MARÍA"), "2004",
                                      "1T", "13", "110", "7", "<NULL>", "1234.55", "0021", "0001",
                                      "05", "0123456789", "<NULL>"}}));
        // A 13-digit amount, a count and a negative amount come back exact; zero is stored empty.
        QCOMPARE(dbtest::rawQuery(copia,
                                  "SELECT PARTIDA01, PARTIDA12, PARTIDA23, PARTIDA38, PARTIDA02, "
                                  "PRO_COD FROM DECLARACION110, PERSONAS"),
                 (QList<QStringList>{{"3", "99999999999.99", "1234.56", "-0.01", "<NULL>", "19"}}));
    }

    // The counter is unique over the whole table: a second declaration that took the same
    // counter fails as a duplicate; the declarant's deletion leaves its declarations.
    void contadorUnico()
    {
        QTemporaryDir dir;
        const QString copia = dir.filePath(mainprogram::ficheros::BD_DATOS);
        QVERIFY(QFile::copy(datos::bde(), copia));
        QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner);
        platform::ScopedMessageRecorder rec;
        database::clsInterfazAlmacDAO36 bd;
        QVERIFY(bd.booConectar(copia, false, false));
        QVERIFY(guardar(bd, "DATOS_DEC110", *conjunto("B12345674", 7, "1T")));
        // Declarant and period differ from the first insert and only the counter 7 repeats, so the
        // failure can come from the counter alone.
        QVERIFY(!guardar(bd, "DATOS_DEC110", *conjunto("A11111112", 7, "2T"), false));
        QVERIFY(bd.booClaveDuplicada());
        // The same declarant, year and period are accepted again once the counter is 8.
        QVERIFY(guardar(bd, "DATOS_DEC110", *conjunto("B12345674", 8, "1T")));
        QVERIFY(guardar(bd, "DATOS_PERSONA", *conjunto("B12345674", 7, "1T")));
        QVERIFY(
            bd.booEjecutarSQL("DELETE FROM PERSONAS WHERE NIF = 'B12345674'", true, true, true));
        bd.CerrarBD();
        // Counters 7 and 8 remain; the refused insert left no row.
        QCOMPARE(dbtest::rawQuery(copia, "SELECT COUNT(*) FROM DECLARACION110"),
                 QList<QStringList>{{"2"}});
    }
};

QZ_REGISTER_TEST(tst_BaseDatos)
#include "tst_BaseDatos.moc"
