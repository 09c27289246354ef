/*
 * Runs the database interface against two small databases, one of definitions and one of data, and
 * checks what callers can observe: returned rows and keys, the SQL that reaches the engine, error
 * numbers and message boxes. init rebuilds both files before each test and each data row, so
 * writes do not leak from one case to the next. Slots ending in _data supply the rows for the slot
 * of the same name, which opens its own connection and records the boxes shown meanwhile. Output
 * arguments are often filled beforehand with a "left over" entry, to show whether the call empties
 * them.
 */
#include "Ayudas.h"
#include "BasesPrueba.h"
#include "TestRegistry.h"
#include "database/clsInterfazAlmacDAO36.h"
#include "platform/MessageService.h"
#include "platform/db/EngineErrors.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using database::clsInterfazAlmacDAO36;
using platform::db::Database;
using runtime::Collection;
using namespace pruebas;

namespace {

// Answers every box with Retry after running an action, and records the boxes.
class ServicioReintento : public platform::MessageService
{
public:
    // Runs while the box is up, before Retry is returned, so a test can change what the caller is
    // about to try again. May be left empty.
    std::function<void()> alMostrar;
    QStringList titulos;
    platform::Answer show(platform::Icon, platform::Buttons, const QString &title,
                          const QString &) override
    {
        titulos << title;
        if (alMostrar)
            alMostrar();
        return platform::Answer::Retry;
    }
};

// Returns the statements the engine reports while accion runs. The observer is static, not tied to
// one connection, and it holds a reference to the local list, so it must be removed before this
// function returns.
QStringList capturar(std::function<void()> accion)
{
    QStringList sentencias;
    Database::setStatementObserver([&](const QString &s) { sentencias << s; });
    accion();
    Database::setStatementObserver({});
    return sentencias;
}

} // namespace

class tst_clsInterfazAlmacDAO36 : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the definitions file; m_datos is that of the data file. init sets both, and tests
    // that need the raw file use the same paths.
    QString m_definiciones;
    QString m_datos;

private Q_SLOTS:
    // QtTest calls this slot by its name before each test function and again before each of its
    // data rows. Tests may therefore delete or change rows freely, and counts such as two persons
    // hold at the start of each.
    void init()
    {
        m_definiciones = m_dir.filePath("QZ110_BDL.MDB");
        m_datos = m_dir.filePath("QZ110_BDE.MDB");
        QString error;
        QVERIFY2(dbtest::buildDatabase(m_definiciones, definiciones(), &error), qPrintable(error));
        QVERIFY2(dbtest::buildDatabase(m_datos, datos(), &error), qPrintable(error));
    }

    // The storage operation: rows of trimmed texts by position, distinct, in the order asked.
    void recuperarDatos_data()
    {
        // D opens the definitions database; any other value, here E, opens the data database.
        QTest::addColumn<QString>("base");
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<QStringList>("tablas");
        QTest::addColumn<QList<QStringList>>("opciones");
        QTest::addColumn<QStringList>("orden");
        // Compared as exact text, spaces included: without conditions two spaces stand before
        // ORDER BY, with conditions one, and without an order nothing follows the last condition.
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<QList<QStringList>>("esperado");

        // The next case reads five rows from the same table; asked for OBJETO alone, they collapse
        // to two values.
        QTest::newRow("one field, each value once")
            << "D" << QStringList{"OBJETO"} << QStringList{"OBJETOS"} << QList<QStringList>{}
            << QStringList{"OBJETO"} << "SELECT DISTINCT [OBJETO] FROM [OBJETOS]  ORDER BY [OBJETO]"
            << QList<QStringList>{{"DEC110"}, {"DECLARANTE"}};
        // Sorting uses OBJETO although it is not among the fields returned, so the three DEC110
        // rows come before the two of DECLARANTE. Within DEC110, 9 precedes 10, which shows ORDEN
        // sorted as a number; as text, 10 would come first.
        QTest::newRow("fields in the order asked, numeric order")
            << "D" << QStringList{"CAMPO", "ORDEN", "DES_CAS", "DES_EUS"} << QStringList{"OBJETOS"}
            << QList<QStringList>{} << QStringList{"OBJETO", "ORDEN"}
            << "SELECT DISTINCT [CAMPO],[ORDEN],[DES_CAS],[DES_EUS] FROM [OBJETOS]  ORDER BY "
               "[OBJETO],[ORDEN]"
            << QList<QStringList>{{"EJERCICIO", "1", "Ejercicio", "Ekitaldia"},
                                  {"PARTIDA09", "9", "Casilla 09", ""},
                                  {"PARTIDA10", "10", "Casilla 10", ""},
                                  {"NIF", "1", "NIF", "IFZ"},
                                  {"NOMBRE", "2", "Nombre", "Izena"}};
        // NUMERICO puts the value into the statement bare, as in [EJERCICIO]=2004, while TEXTO
        // puts it in quotes. Conditions are joined with AND in the order given.
        QTest::newRow("text and numeric conditions")
            << "E" << QStringList{"PERIODO"} << QStringList{"DECLARACION110"}
            << QList<QStringList>{{"NIF", "TEXTO", "11111111H"}, {"EJERCICIO", "NUMERICO", "2004"}}
            << QStringList{"PERIODO"}
            << "SELECT DISTINCT [PERIODO] FROM [DECLARACION110] WHERE [NIF]='11111111H' AND "
               "[EJERCICIO]=2004 ORDER BY [PERIODO]"
            << QList<QStringList>{{"1T"}, {"2T"}};
        // An empty type counts as text. The apostrophe is doubled inside the quotes, so D'Alba
        // travels as 'D''Alba' and still matches the stored name. An empty order list drops the
        // ORDER BY clause.
        QTest::newRow("apostrophe matched literally, no order")
            << "E" << QStringList{"NIF", "NOMBRE"} << QStringList{"PERSONAS"}
            << QList<QStringList>{{"NOMBRE", "", "D'Alba"}} << QStringList{}
            << "SELECT DISTINCT [NIF],[NOMBRE] FROM [PERSONAS] WHERE [NOMBRE]='D''Alba'"
            << QList<QStringList>{{"11111111H", "D'Alba"}};
        // An unknown type such as X is also quoted as text. The name comes back as Beti although
        // obtenerDatosQuery, which does not trim, reads it as "  Beti  ".
        QTest::newRow("null and blanks give the empty text")
            << "E" << QStringList{"NOMBRE", "CP"} << QStringList{"PERSONAS"}
            << QList<QStringList>{{"NIF", "X", "22222222J"}} << QStringList{}
            << "SELECT DISTINCT [NOMBRE],[CP] FROM [PERSONAS] WHERE [NIF]='22222222J'"
            << QList<QStringList>{{"Beti", ""}};
        // Results carry a decimal comma. A numeric condition refuses that same form, as
        // recuperarDatosRefused shows with 1234,5, so a value read here cannot be passed back
        // unchanged.
        QTest::newRow("numbers in regional form")
            << "E" << QStringList{"PARTIDA12"} << QStringList{"DECLARACION110"}
            << QList<QStringList>{{"CONTADOR", "NUMERICO", "1"}} << QStringList{}
            << "SELECT DISTINCT [PARTIDA12] FROM [DECLARACION110] WHERE [CONTADOR]=1"
            << QList<QStringList>{{"1234,5"}};
        // A stored query can stand where a table name is expected, with its own column names in
        // fields and conditions.
        QTest::newRow("stored query")
            << "E" << QStringList{"C020_NOMBRE"} << QStringList{"CONSULTA_DECLARANTES"}
            << QList<QStringList>{{"C010_NIF", "", "11111111H"}} << QStringList{}
            << "SELECT DISTINCT [C020_NOMBRE] FROM [CONSULTA_DECLARANTES] WHERE "
               "[C010_NIF]='11111111H'"
            << QList<QStringList>{{"D'Alba"}};
        // With its quotes doubled the whole value stays one literal, so the OR inside it is only
        // text and no person matches. Finding nothing is still a success: the call returns true
        // with no rows.
        QTest::newRow("no row matches")
            << "E" << QStringList{"NIF"} << QStringList{"PERSONAS"}
            << QList<QStringList>{{"NIF", "", "x' OR '1'='1"}} << QStringList{}
            << "SELECT DISTINCT [NIF] FROM [PERSONAS] WHERE [NIF]='x'' OR ''1''=''1'"
            << QList<QStringList>{};
    }

    void recuperarDatos()
    {
        QFETCH(QString, base);
        QFETCH(QStringList, campos);
        QFETCH(QStringList, tablas);
        QFETCH(QList<QStringList>, opciones);
        QFETCH(QStringList, orden);
        QFETCH(QString, sentencia);
        QFETCH(QList<QStringList>, esperado);
        platform::ScopedMessageRecorder recorder;
        clsInterfazAlmacDAO36 bd;
        // The second argument asks for exclusive use and the third for read-only access; reading
        // needs no more than a shared, read-only connection.
        QVERIFY(bd.booConectar(base == "D" ? m_definiciones : m_datos, false, true));
        Collection c = textos(campos), t = textos(tablas), o = condiciones(opciones),
                   s = textos(orden), datos;
        // A row from an earlier call must not survive: the output is replaced, not appended to.
        datos.add(QStringLiteral("left over"));
        bool ok = false;
        // The capture starts after the connection is made, so statements run while connecting are
        // not counted and exactly one is expected.
        const QStringList vistas = capturar([&] { ok = bd.booRecuperarDatos(c, t, o, s, datos); });
        QVERIFY(ok);
        QCOMPARE(vistas, QStringList{sentencia});
        QCOMPARE(filas(datos), esperado);
        // Rows have no keys, so callers must read fields by position, in the order they were asked
        // for.
        for (const runtime::Variant &fila : datos)
            QCOMPARE(claves(*fila.toCollection()), QStringList(campos.size(), QString()));
        QCOMPARE(recorder->messages().size(), size_t(0));
    }

    // Text columns of definition tables compare without regard to case: DISTINCT folds them.
    void distinctIgnoresCase()
    {
        platform::ScopedMessageRecorder recorder;
        clsInterfazAlmacDAO36 bd;
        QVERIFY(bd.booConectar(m_definiciones, false, true));
        Collection c = textos({"CODIGO"}), t = textos({"LISTA_SIGLAS"}), o, s, datos;
        QVERIFY(bd.booRecuperarDatos(c, t, o, s, datos));
        // Grouped without regard to case, the stored codes give two, the same two that
        // agregarLista turns into K_AV and K_CL.
        QCOMPARE(datos.count(), 2);
        // The condition is written Dec110 while the table holds DEC110. Conditions must ignore
        // case as DISTINCT does, or this would find nothing.
        Collection c2 = textos({"OBJETO"}), t2 = textos({"OBJETOS"}),
                   o2 = condiciones({{"OBJETO", "", "Dec110"}}), s2, datos2;
        QVERIFY(bd.booRecuperarDatos(c2, t2, o2, s2, datos2));
        QCOMPARE(datos2.count(), 1);
    }

    // Refused before anything reaches the engine.
    void recuperarDatosRefused_data()
    {
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<QStringList>("tablas");
        QTest::addColumn<QList<QStringList>>("opciones");
        QTest::addColumn<QStringList>("orden");
        // The title tells which check refused the input: Construir Where for conditions, Lista
        // Campos for the names of fields, tables and order columns.
        QTest::addColumn<QString>("titulo");
        // Numeric values go into the statement unquoted, so the whole text has to be a number;
        // copied as it stands, OR 1=1 would turn the filter into one that matches every row.
        QTest::newRow("numeric value that is not a number")
            << QStringList{"NIF"} << QStringList{"DECLARACION110"}
            << QList<QStringList>{{"EJERCICIO", "NUMERICO", "2004 OR 1=1"}} << QStringList{}
            << "Construir Where";
        // An empty value would leave the comparison unfinished, as in [EJERCICIO]= with nothing
        // after it.
        QTest::newRow("empty numeric value") << QStringList{"NIF"} << QStringList{"DECLARACION110"}
                                             << QList<QStringList>{{"EJERCICIO", "NUMERICO", ""}}
                                             << QStringList{} << "Construir Where";
        QTest::newRow("numeric value with a regional comma")
            << QStringList{"NIF"} << QStringList{"DECLARACION110"}
            << QList<QStringList>{{"PARTIDA12", "NUMERICO", "1234,5"}} << QStringList{}
            << "Construir Where";
        // Put between brackets, this name would read [NIF]=[NIF] OR [NIF]='x', a condition true
        // for every row that has a NIF.
        QTest::newRow("condition field") << QStringList{"NIF"} << QStringList{"PERSONAS"}
                                         << QList<QStringList>{{"NIF]=[NIF] OR [NIF", "", "x"}}
                                         << QStringList{} << "Construir Where";
        // The closing bracket would end the field name early, and the rest would become SQL of its
        // own, with the real FROM clause commented out. One bad name refuses the whole list, even
        // after a good one.
        QTest::newRow("field") << QStringList{"NIF", "NOMBRE] FROM [PERSONAS]; --"}
                               << QStringList{"PERSONAS"} << QList<QStringList>{} << QStringList{}
                               << "Lista Campos";
        // Names must be given bare, since the builder adds the brackets itself.
        // booValidarDiseñoBaseDatos differs: it takes names with or without them.
        QTest::newRow("bracketed field") << QStringList{"[NIF]"} << QStringList{"PERSONAS"}
                                         << QList<QStringList>{} << QStringList{} << "Lista Campos";
        // A table entry is one name, so an alias after it is refused.
        QTest::newRow("table") << QStringList{"NIF"} << QStringList{"PERSONAS P"}
                               << QList<QStringList>{} << QStringList{} << "Lista Campos";
        // An order entry is only a column name; a direction cannot be asked for this way.
        QTest::newRow("order") << QStringList{"NIF"} << QStringList{"PERSONAS"}
                               << QList<QStringList>{} << QStringList{"NIF DESC"} << "Lista Campos";
    }

    void recuperarDatosRefused()
    {
        QFETCH(QStringList, campos);
        QFETCH(QStringList, tablas);
        QFETCH(QList<QStringList>, opciones);
        QFETCH(QStringList, orden);
        QFETCH(QString, titulo);
        platform::ScopedMessageRecorder recorder;
        clsInterfazAlmacDAO36 bd;
        QVERIFY(bd.booConectar(m_datos, false, true));
        Collection c = textos(campos), t = textos(tablas), o = condiciones(opciones),
                   s = textos(orden), datos;
        datos.add(QStringLiteral("left over"));
        // Starts as true so that the check below proves the call returned false.
        bool ok = true;
        const QStringList vistas = capturar([&] { ok = bd.booRecuperarDatos(c, t, o, s, datos); });
        QVERIFY(!ok);
        // An empty capture shows the refusal came before any SQL was sent, not as an engine error.
        QCOMPARE(vistas, QStringList());
        // The output is emptied on refusal too, so a caller that ignores the result sees no old
        // rows.
        QCOMPARE(datos.count(), 0);
        QCOMPARE(recorder->titles(), QStringList{titulo});
    }

    // With no field there is nothing to select. The call fails and empties the output like the
    // other refusals, but the box is titled Consulta SQL, not Lista Campos.
    void emptyFieldList()
    {
        platform::ScopedMessageRecorder recorder;
        clsInterfazAlmacDAO36 bd;
        QVERIFY(bd.booConectar(m_datos, false, true));
        Collection c, t = textos({"PERSONAS"}), o, s, datos;
        datos.add(QStringLiteral("left over"));
        QVERIFY(!bd.booRecuperarDatos(c, t, o, s, datos));
        QCOMPARE(datos.count(), 0);
        QCOMPARE(recorder->titles(), QStringList{"Consulta SQL"});
    }

    void recuperarDatosSQL_data()
    {
        QTest::addColumn<QString>("sql");
        // When true, each value is stored under its column name; otherwise the rows have no keys,
        // and the expected keys are empty texts, one per column.
        QTest::addColumn<bool>("indexar");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QList<QStringList>>("esperado");
        QTest::addColumn<QStringList>("claves");
        QTest::addColumn<QStringList>("titulos");
        QTest::newRow("every column in order, trimmed")
            << "SELECT * FROM PERSONAS ORDER BY NIF" << false << true
            << QList<QStringList>{{"11111111H", "D'Alba", "01001"}, {"22222222J", "Beti", ""}}
            << QStringList{"", "", ""} << QStringList{};
        QTest::newRow("indexed by column name")
            << "SELECT C020_NOMBRE, C010_NIF FROM CONSULTA_DECLARANTES ORDER BY C010_NIF" << true
            << true << QList<QStringList>{{"D'Alba", "11111111H"}, {"Beti", "22222222J"}}
            << QStringList{"C020_NOMBRE", "C010_NIF"} << QStringList{};
        // The statement runs as written, with no DISTINCT added, so the two 2004 declarations both
        // appear.
        QTest::newRow("rows not distinct")
            << "SELECT EJERCICIO FROM DECLARACION110 WHERE NIF = '11111111H' ORDER BY 1" << false
            << true << QList<QStringList>{{"2003"}, {"2004"}, {"2004"}} << QStringList{""}
            << QStringList{};
        // Column names are matched without regard to case and the first match wins, so NOMBRE AS
        // nif gives 11111111H again, not D'Alba. The real 1.5 becomes 1,5, the null an empty text,
        // and the blanks around x are trimmed.
        QTest::newRow("a name twice, a real, a null, blanks")
            << "SELECT NIF, NOMBRE AS nif, 1.5, NULL, '  x ' FROM PERSONAS ORDER BY 1" << false
            << true
            << QList<QStringList>{{"11111111H", "11111111H", "1,5", "", "x"},
                                  {"22222222J", "22222222J", "1,5", "", "x"}}
            << QStringList{"", "", "", "", ""} << QStringList{};
        QTest::newRow("no row") << "SELECT * FROM PERSONAS WHERE NIF = 'X'" << false << true
                                << QList<QStringList>{} << QStringList{} << QStringList{};
        // An empty statement is a failure with a box, not an empty result; it shares its title
        // with engine errors such as the missing table below.
        QTest::newRow("empty statement") << "" << false << false << QList<QStringList>{}
                                         << QStringList{} << QStringList{"Consulta SQL"};
        QTest::newRow("missing table")
            << "SELECT * FROM NADA" << false << false << QList<QStringList>{} << QStringList{}
            << QStringList{"Consulta SQL"};
    }

    void recuperarDatosSQL()
    {
        QFETCH(QString, sql);
        QFETCH(bool, indexar);
        QFETCH(bool, ok);
        QFETCH(QList<QStringList>, esperado);
        QFETCH(QStringList, claves);
        QFETCH(QStringList, titulos);
        platform::ScopedMessageRecorder recorder;
        clsInterfazAlmacDAO36 bd;
        QVERIFY(bd.booConectar(m_datos, false, false));
        Collection datos;
        datos.add(QStringLiteral("left over"));
        QCOMPARE(bd.booRecuperarDatosSQL(sql, datos, indexar), ok);
        QCOMPARE(filas(datos), esperado);
        // The fetched column named claves hides the helper function, so the helper has to be
        // called with its namespace.
        for (const runtime::Variant &fila : datos)
            QCOMPARE(pruebas::claves(*fila.toCollection()), claves);
        QCOMPARE(recorder->titles(), titulos);
        // The same rows as lists of texts.
        recorder->clear();
        // Both functions must agree on result, rows and titles for the same statement. The
        // recorder was cleared just before, so only the boxes of this second call are compared.
        QList<QStringList> listas{{"left over"}};
        QCOMPARE(bd.booRecuperarFilasSQL(sql, listas), ok);
        QCOMPARE(listas, esperado);
        QCOMPARE(recorder->titles(), titulos);
    }

    void agregarLista_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QStringList>("columnas"); // code, Spanish, Basque, order
        QTest::addColumn<bool>("numerico");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("claves");
        QTest::addColumn<QStringList>("primero"); // CODIGO, DES_CAS, DES_EUS
        QTest::addColumn<QStringList>("titulos");
        const QStringList comunes{"CODIGO", "TXT_CAS", "TXT_EUS", "CODIGO"};
        // The list name is trimmed and upper-cased to SIGLAS. Each code becomes a key with K_ in
        // front, and codes that differ only in case give one entry.
        QTest::newRow("codes upper-cased, rows once")
            << "  siglas "
            << "LISTA_SIGLAS" << comunes << false << true << QStringList{"K_AV", "K_CL"}
            << QStringList{"AV", "Avenida", "Etorbidea"} << QStringList{};
        // Codes are turned into numbers after sorting: the stored texts 01, 10 and 2 keep that
        // order but become 1, 10 and 2, so K_10 stands before K_2.
        QTest::newRow("numeric codes")
            << "PROVINCIAS"
            << "LISTA_PROVINCIAS" << comunes << true << true << QStringList{"K_1", "K_10", "K_2"}
            << QStringList{"1", "ALDERA", "ALDERA"} << QStringList{};
        // Without the numeric flag the leading zero is part of the code, and the first key is
        // K_01.
        QTest::newRow("codes as stored")
            << "PROVINCIAS"
            << "LISTA_PROVINCIAS" << comunes << false << true << QStringList{"K_01", "K_10", "K_2"}
            << QStringList{"01", "ALDERA", "ALDERA"} << QStringList{};
        // The source columns may have any name, because the caller passes them; the entries use
        // CODIGO, DES_CAS and DES_EUS whatever the source calls them.
        QTest::newRow("from a stored query")
            << "LISTA_EPIGRAFES_1"
            << "CONSULTA_EPI_1" << QStringList{"CODIGO", "DES_CAS", "DES_EUS", "CODIGO"} << false
            << true << QStringList{"K_0111", "K_0112"}
            << QStringList{"0111", "Cereales", "Zerealak"} << QStringList{};
        // A repeated code would need the same key twice, so the whole list is refused, not just
        // the second row.
        QTest::newRow("a code twice")
            << "R"
            << "LISTA_REPETIDA" << comunes << false << false << QStringList{} << QStringList{}
            << QStringList{"Crear Lista"};
        // As numbers both codes become 7 and would share the key K_7, so the list fails. The next
        // case reads the same table as texts, where K_07 and K_7 stay apart.
        QTest::newRow("07 and 7 as numbers")
            << "C"
            << "LISTA_CEROS" << comunes << true << false << QStringList{} << QStringList{}
            << QStringList{"Crear Lista"};
        QTest::newRow("07 and 7 as texts")
            << "C"
            << "LISTA_CEROS" << comunes << false << true << QStringList{"K_07", "K_7"}
            << QStringList{"07", "Siete", "Zazpi"} << QStringList{};
        // Reading the table fails before any list is built, so the box carries the title of the
        // query step.
        QTest::newRow("missing table") << "N"
                                       << "NADA" << comunes << false << false << QStringList{}
                                       << QStringList{} << QStringList{"Consulta SQL"};
        // Upper-cased, ya becomes YA, the key of the list that agregarLista puts in beforehand.
        QTest::newRow("name already present")
            << "ya"
            << "LISTA_SIGLAS" << comunes << false << false << QStringList{} << QStringList{}
            << QStringList{"Agregar Lista"};
    }

    void agregarLista()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, tabla);
        QFETCH(QStringList, columnas);
        QFETCH(bool, numerico);
        QFETCH(bool, ok);
        QFETCH(QStringList, claves);
        QFETCH(QStringList, primero);
        QFETCH(QStringList, titulos);
        platform::ScopedMessageRecorder recorder;
        clsInterfazAlmacDAO36 bd;
        QVERIFY(bd.booConectar(m_definiciones, false, true));
        Collection listas;
        // This list provides the name clash for one case and, in the others, shows that existing
        // lists are left alone.
        listas.add(runtime::newCollection(), QStringLiteral("YA"));
        QCOMPARE(bd.booAgregarLista(nombre, columnas[0], numerico, columnas[1], columnas[2],
                                    columnas[3], tabla, listas),
                 ok);
        QCOMPARE(recorder->titles(), titulos);
        if (!ok) {
            // A failure leaves no half-built list behind: only YA remains.
            QCOMPARE(listas.count(), 1);
            return;
        }
        QCOMPARE(pruebas::claves(listas), (QStringList{"YA", nombre.trimmed().toUpper()}));
        // Positions in a collection start at 1, so the new list, added after YA, is item 2.
        const auto lista = listas.item(2).toCollection();
        QCOMPARE(pruebas::claves(*lista), claves);
        const auto item = lista->item(1).toCollection();
        QCOMPARE(pruebas::claves(*item), (QStringList{"CODIGO", "DES_CAS", "DES_EUS"}));
        QCOMPARE(textos(*item), primero);
    }

    void obtenerDatosQuery_data()
    {
        QTest::addColumn<QString>("consulta");
        // An empty list means that no parameter is passed at all.
        QTest::addColumn<QStringList>("parametro"); // name, value
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QList<QStringList>>("esperado");
        QTest::addColumn<QStringList>("titulos");
        QTest::addColumn<QStringList>("claves"); // of every row
        const QStringList declaraciones{"EJERCICIO", "PERIODO", "PARTIDA12"};
        QTest::newRow("rows of the parameter")
            << "DECLARACIONES_DE" << QStringList{"P_NIF", "11111111H"} << true
            << QList<QStringList>{{"2003", "4T", "10"},
                                  {"2004", "1T", "1234,5"},
                                  {"2004", "2T", "0"}}
            << QStringList{} << declaraciones;
        // Query and parameter names are found without regard to case. The null amount of this
        // declaration comes back as an empty text.
        QTest::newRow("null as empty text")
            << "declaraciones_de" << QStringList{"p_nif", "22222222J"} << true
            << QList<QStringList>{{"2004", "1T", ""}} << QStringList{} << declaraciones;
        QTest::newRow("no row") << "DECLARACIONES_DE" << QStringList{"P_NIF", "X"} << true
                                << QList<QStringList>{} << QStringList{} << declaraciones;
        // Unlike booRecuperarDatos, this call keeps the blanks around Beti. A query that declares
        // no parameters runs with an empty parameter collection.
        QTest::newRow("texts not trimmed")
            << "CONSULTA_DECLARANTES" << QStringList{} << true
            << QList<QStringList>{{"11111111H", "D'Alba"}, {"22222222J", "  Beti  "}}
            << QStringList{} << (QStringList{"C010_NIF", "C020_NOMBRE"});
        // The query declares P_NIF, not NIF, so the call fails. By then the earlier row has been
        // removed, and the output is empty.
        QTest::newRow("unknown parameter")
            << "DECLARACIONES_DE" << QStringList{"NIF", "X"} << false << QList<QStringList>{}
            << QStringList{"booObtenerDatosQuery"} << QStringList{};
        // A declared parameter must receive a value; leaving it out is an error, not a null.
        QTest::newRow("parameter without value")
            << "DECLARACIONES_DE" << QStringList{} << false << QList<QStringList>{}
            << QStringList{"booObtenerDatosQuery"} << QStringList{};
        // Only stored queries are accepted. The name is refused before the output is touched, so
        // the earlier row is still there with its key LEFT, unlike in the two parameter failures
        // above.
        QTest::newRow("a table is not a query")
            << "PERSONAS" << QStringList{} << false << QList<QStringList>{{"left over"}}
            << QStringList{"booObtenerDatosQuery"} << QStringList{"LEFT"};
    }

    void obtenerDatosQuery()
    {
        QFETCH(QString, consulta);
        QFETCH(QStringList, parametro);
        QFETCH(bool, ok);
        QFETCH(QList<QStringList>, esperado);
        QFETCH(QStringList, titulos);
        QFETCH(QStringList, claves);
        platform::ScopedMessageRecorder recorder;
        clsInterfazAlmacDAO36 bd;
        QVERIFY(bd.booConectar(m_datos, false, true));
        Collection parametros, resultado;
        if (!parametro.isEmpty()) {
            auto p = runtime::newCollection();
            p->add(parametro[0], QStringLiteral("PARAMETRO"));
            p->add(parametro[1], QStringLiteral("VALOR"));
            parametros.add(p);
        }
        // The left-over row is itself a collection, because filas and the key check below open
        // each row as one.
        auto sobra = runtime::newCollection();
        sobra->add(QStringLiteral("left over"), QStringLiteral("LEFT"));
        resultado.add(sobra);
        QCOMPARE(bd.booObtenerDatosQuery(consulta, parametros, resultado), ok);
        QCOMPARE(filas(resultado), esperado);
        QCOMPARE(recorder->titles(), titulos);
        // Rows are keyed by column name here, so callers can read a field by name as well as by
        // position.
        for (const runtime::Variant &fila : resultado)
            QCOMPARE(pruebas::claves(*fila.toCollection()), claves);
    }

    void validarDiseno_data()
    {
        QTest::addColumn<QList<QStringList>>("diseño"); // table, then its fields
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("texto");
        // Items still in the description afterwards: each one is removed as it is taken up, and
        // checking stops at the first fault.
        QTest::addColumn<int>("quedan");
        // Names match with or without brackets and in either case, and stored queries are checked
        // just like tables. All three items are consumed, leaving none.
        QTest::newRow("all present")
            << QList<QStringList>{{"[DECLARACION110]", "[NIF]", "[PERIODO]"},
                                  {"PERSONAS", "nif", "NOMBRE"},
                                  {"[CONSULTA_DECLARANTES]", "[C010_NIF]"}}
            << true << QString() << 0;
        // PERSONAS passes and is removed; DECLARACION110 is removed too and fails at its first
        // missing field. The missing field [NADA] after it and the missing table [NADA] go
        // unreported, so of three items one remains.
        QTest::newRow("missing field of a table")
            << QList<QStringList>{{"[PERSONAS]", "[NIF]"},
                                  {"[DECLARACION110]", "[NIF]", "[PERIODOS]", "[NADA]"},
                                  {"[NADA]"}}
            << false
            << "No existe el campo '[PERIODOS]' en la Tabla '[DECLARACION110]' de la base de "
               "datos."
            << 1;
        // The query names its column C010_NIF, so NIF is not found in it. The text says consulta
        // instead of Tabla.
        QTest::newRow("missing field of a query")
            << QList<QStringList>{{"[CONSULTA_DECLARANTES]", "[NIF]"}} << false
            << "No existe el campo '[NIF]' en la consulta '[CONSULTA_DECLARANTES]' de la base "
               "de datos."
            << 0;
        // The name is looked up among tables and queries before its fields, so the message is
        // about the table, not about NIF. PERSONAS is never reached and remains.
        QTest::newRow("missing table")
            << QList<QStringList>{{"[DECLARANTES]", "[NIF]"}, {"[PERSONAS]"}} << false
            << "No existe la tabla ni la consulta '[DECLARANTES]' en la base de datos." << 1;
    }

    void validarDiseno()
    {
        QFETCH(QList<QStringList>, diseño);
        QFETCH(bool, ok);
        QFETCH(QString, texto);
        QFETCH(int, quedan);
        platform::ScopedMessageRecorder recorder;
        clsInterfazAlmacDAO36 bd;
        QVERIFY(bd.booConectar(m_datos, false, false));
        Collection descripcion;
        // The first text of each list is the table and the rest are its fields; a list with only a
        // table gives an empty field collection.
        for (const QStringList &d : diseño) {
            auto item = runtime::newCollection();
            item->add(d[0], QStringLiteral("TABLA"));
            item->add(std::make_shared<Collection>(textos(d.mid(1))), QStringLiteral("CAMPOS"));
            descripcion.add(item);
        }
        // The call uses up the description it is given, so a caller that needs it afterwards has
        // to keep a copy.
        QCOMPARE(bd.booValidarDiseñoBaseDatos(descripcion), ok);
        QCOMPARE(descripcion.count(), quedan);
        if (ok) {
            QCOMPARE(recorder->messages().size(), size_t(0));
        } else {
            QCOMPARE(recorder->titles(),
                     QStringList{"Comprobación del diseño de la Base de Datos"});
            QCOMPARE(recorder->texts(), QStringList{texto});
        }
    }

    void ejecutarSQL_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("mensajeError");
        // Matters only when mensajeError is true: it decides whether a duplicate key also gets a
        // box.
        QTest::addColumn<bool>("mensajeSiDuplicado");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("caja");
        // init has already stored a person with this NIF, so the insert breaks the unique key.
        const QString repetido = "INSERT INTO PERSONAS (NIF) VALUES ('11111111H')";
        const QString otro = "INSERT INTO NADA VALUES (1)";
        QTest::newRow("runs") << "UPDATE PERSONAS SET CP = '48001'" << true << true << true << 0
                              << false;
        // The duplicate raises no box, but the call still returns false and keeps 3022 as the last
        // error, so the caller can deal with it.
        QTest::newRow("duplicate, box unless duplicate")
            << repetido << true << false << false << 3022 << false;
        QTest::newRow("duplicate, box always") << repetido << true << true << false << 3022 << true;
        // With mensajeError false nothing is shown, even though the second flag asks for a box on
        // duplicates.
        QTest::newRow("duplicate, no box") << repetido << false << true << false << 3022 << false;
        // The second flag silences duplicates only; a missing table, error 3078, still gets its
        // box.
        QTest::newRow("other, box unless duplicate")
            << otro << true << false << false << 3078 << true;
        QTest::newRow("other, no box") << otro << false << false << false << 3078 << false;
    }

    void ejecutarSQL()
    {
        QFETCH(QString, sql);
        QFETCH(bool, mensajeError);
        QFETCH(bool, mensajeSiDuplicado);
        QFETCH(bool, ok);
        QFETCH(int, error);
        QFETCH(bool, caja);
        platform::ScopedMessageRecorder recorder;
        clsInterfazAlmacDAO36 bd;
        QVERIFY(bd.booConectar(m_datos, false, false));
        QCOMPARE(bd.booEjecutarSQL(sql, mensajeError, mensajeSiDuplicado), ok);
        QCOMPARE(bd.lngUltimoError(), error);
        // True for 3022 and for no other result in these cases, so callers can tell a repeated key
        // from other errors without comparing numbers.
        QCOMPARE(bd.booClaveDuplicada(), error == 3022);
        QCOMPARE(bd.strUltimoError(), error ? platform::db::errorText(error) : QString());
        if (caja) {
            QCOMPARE(recorder->titles(), QStringList{"Error de grabación en Base de Datos "});
            // The box shows the engine's error text, a blank line and then the full statement.
            QCOMPARE(recorder->texts(), QStringList{platform::db::errorText(error) + "\n\n" + sql});
        } else {
            QCOMPARE(recorder->messages().size(), size_t(0));
        }
        // The next successful statement clears the error.
        QVERIFY(bd.booEjecutarSQL("DELETE FROM PERSONAS WHERE NIF = 'X'", true, true));
        // The DELETE above matches no person, yet it counts as a success because the fourth
        // argument, which asks for affected rows, is left out.
        QVERIFY(!bd.booClaveDuplicada());
        QCOMPARE(bd.lngUltimoError(), 0);
    }

    // Asked for, an UPDATE or DELETE that matched no row is a failure.
    void ejecutarSQLExigeFilas_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("exigir");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("filas");
        // In SQL a comparison with NULL is never true, so this UPDATE is valid but changes
        // nothing.
        QTest::newRow("update of no row, asked")
            << "UPDATE PERSONAS SET CP = NULL WHERE NIF = NULL" << true << false << 0;
        QTest::newRow("update of no row, not asked")
            << "UPDATE PERSONAS SET CP = NULL WHERE NIF = NULL" << false << true << 0;
        // The verb is recognised after leading blanks and in lower case; otherwise the missing row
        // would pass as a success.
        QTest::newRow("delete of no row, asked")
            << "  delete FROM PERSONAS WHERE NIF = 'X'" << true << false << 0;
        QTest::newRow("update of a row, asked")
            << "UPDATE PERSONAS SET CP = NULL WHERE NIF = '22222222J'" << true << true << 1;
        // This person has three declarations, one of 2003 and two of 2004, and the affected count
        // must report them all.
        QTest::newRow("delete of rows, asked")
            << "DELETE FROM DECLARACION110 WHERE NIF = '11111111H'" << true << true << 3;
        // WHERE 0 selects nothing, so no row is inserted. The demand for rows covers UPDATE and
        // DELETE only, and the INSERT succeeds with a count of 0.
        QTest::newRow("insert, asked") << "INSERT INTO PERSONAS (NIF) SELECT NIF FROM PERSONAS "
                                          "WHERE 0"
                                       << true << true << 0;
    }

    void ejecutarSQLExigeFilas()
    {
        QFETCH(QString, sql);
        QFETCH(bool, exigir);
        QFETCH(bool, ok);
        QFETCH(int, filas);
        platform::ScopedMessageRecorder recorder;
        clsInterfazAlmacDAO36 bd;
        QVERIFY(bd.booConectar(m_datos, false, false));
        QCOMPARE(bd.booEjecutarSQL(sql, true, true, exigir), ok);
        QCOMPARE(bd.lngFilasAfectadas(), filas);
        // The engine itself ran the statement without error; the interface reports the missing
        // rows as NoCurrentRecord and shows the usual write-error box.
        QCOMPARE(bd.lngUltimoError(), ok ? 0 : platform::db::engine::NoCurrentRecord);
        QCOMPARE(recorder->titles(),
                 ok ? QStringList{} : QStringList{"Error de grabación en Base de Datos "});
    }

    void conectarMissingFile()
    {
        // The directory is shared by the whole class, so this name must not be used elsewhere: the
        // first part needs the file to be absent, and the second puts it there.
        const QString ruta = m_dir.filePath("LLEGA.MDB");
        {
            platform::ScopedMessageRecorder recorder;
            // Cancel ends the attempts; the connection fails after a single box and leaves Dtb
            // null.
            recorder->script(platform::Answer::Cancel);
            clsInterfazAlmacDAO36 bd;
            QVERIFY(!bd.booConectar(ruta, false, false));
            QVERIFY(!bd.Dtb);
            QCOMPARE(recorder->messages().size(), size_t(1));
            const auto &caja = recorder->messages()[0];
            QCOMPARE(caja.title, QStringLiteral("Base de Datos"));
            QCOMPARE(caja.icon, platform::Icon::Exclamation);
            QCOMPARE(caja.buttons, platform::Buttons::RetryCancel);
            QVERIFY(caja.text.contains(ruta));
        }
        {
            // Retry after the file has been put in place.
            platform::ScopedMessageRecorder restores;
            auto servicio = std::make_shared<ServicioReintento>();
            // The copy happens while the box is open, so the attempt that follows Retry finds the
            // file. An action that did not supply it would leave the caller asking again.
            servicio->alMostrar = [&] { QFile::copy(m_datos, ruta); };
            platform::setMessageService(servicio);
            clsInterfazAlmacDAO36 bd;
            QVERIFY(bd.booConectar(ruta, false, false));
            // One title means one box: the first retry succeeded and asked nothing more.
            QCOMPARE(servicio->titulos, QStringList{"Base de Datos"});
            QVERIFY(bd.Dtb && bd.Dtb->isOpen());
        }
    }

    void conectarExclusive()
    {
        platform::ScopedMessageRecorder recorder;
        clsInterfazAlmacDAO36 compartida, exclusiva;
        QVERIFY(compartida.booConectar(m_datos, false, false));
        // A shared connection to the same file is enough to refuse exclusive use. The refusal
        // shows no box and leaves Dtb null.
        QVERIFY(!exclusiva.booConectar(m_datos, true, false));
        QVERIFY(!exclusiva.Dtb);
        // Missing file, exclusive: no box either.
        QVERIFY(!exclusiva.booConectar(m_dir.filePath("NADA.MDB"), true, false));
        // Exclusive attempts fail silently for a busy file and for a missing one, whereas a shared
        // attempt on a missing file asks whether to retry. Callers have to test the result.
        QCOMPARE(recorder->messages().size(), size_t(0));
        // Connecting elsewhere closes the first database.
        QVERIFY(compartida.booConectar(m_definiciones, false, true));
        // The same request that failed above now succeeds, because the shared connection has moved
        // to the other file and released this one.
        QVERIFY(exclusiva.booConectar(m_datos, true, false));
        QVERIFY(exclusiva.Dtb->isExclusive());
    }

    void readOnlyRefusesWrites()
    {
        platform::ScopedMessageRecorder recorder;
        clsInterfazAlmacDAO36 bd;
        QVERIFY(bd.booConectar(m_datos, false, true));
        QVERIFY(!bd.booEjecutarSQL("DELETE FROM PERSONAS", true, false));
        // The refusal is kept as an ordinary last error, and the box appears because mensajeError
        // is true.
        QCOMPARE(bd.lngUltimoError(), platform::db::engine::ReadOnly);
        QCOMPARE(recorder->titles(), QStringList{"Error de grabación en Base de Datos "});
        // Counts the persons straight from the file, not through bd, to show that both are still
        // there.
        QCOMPARE(dbtest::rawQuery(m_datos, "SELECT count(*) FROM PERSONAS"),
                 QList<QStringList>{{"2"}});
    }

    void closed()
    {
        platform::ScopedMessageRecorder recorder;
        clsInterfazAlmacDAO36 bd;
        QVERIFY(bd.booConectar(m_datos, false, false));
        // Callers run their own engine calls on the open database.
        std::shared_ptr<Database> propia = bd.Dtb;
        // One declaration of 2003 exists, so execute returns 1.
        QCOMPARE(propia->execute("DELETE FROM DECLARACION110 WHERE EJERCICIO = 2003"), 1);
        bd.CerrarBD();
        // Closing twice must do no harm, so callers need not track whether the database is still
        // open.
        bd.CerrarBD();
        QVERIFY(!bd.Dtb);
        QVERIFY(!propia->isOpen());
        QVERIFY(!bd.booEjecutarSQL("DELETE FROM PERSONAS", false, false));
        // Without an open database the statement fails with 91. No box appears, because
        // mensajeError is false.
        QCOMPARE(bd.lngUltimoError(), 91);
        Collection datos;
        QVERIFY(!bd.booRecuperarDatosSQL("SELECT * FROM PERSONAS", datos));
        Collection diseño;
        auto item = runtime::newCollection();
        item->add(QStringLiteral("PERSONAS"), QStringLiteral("TABLA"));
        // The field list may be empty; the check fails for want of a database before any field
        // matters.
        item->add(runtime::newCollection(), QStringLiteral("CAMPOS"));
        diseño.add(item);
        QVERIFY(!bd.booValidarDiseñoBaseDatos(diseño));
        // Reading and checking the design each show one box. The design box has a title of its own
        // here, different from the one for a missing table or field.
        QCOMPARE(recorder->titles(),
                 (QStringList{"Consulta SQL", "Validación del diseño de la base de datos"}));
        // The lock went with the database.
        QVERIFY(bd.booConectar(m_datos, true, false));
    }

    void cargarColeccion()
    {
        platform::ScopedMessageRecorder recorder;
        clsInterfazAlmacDAO36 bd;
        QVERIFY(bd.booConectar(m_datos, false, true));
        Collection filasLeidas;
        QString sql = QStringLiteral("SELECT nombre, NIF FROM PERSONAS ORDER BY NIF");
        // The last argument limits the rows: two persons exist and only the first by NIF is
        // loaded.
        QVERIFY(bd.booCargarColeccion(filasLeidas, sql, 1));
        QCOMPARE(filas(filasLeidas), (QList<QStringList>{{"D'Alba", "11111111H"}}));
        // Keys are the column names in upper case, so nombre in the statement is stored as NOMBRE.
        QCOMPARE(claves(*filasLeidas.item(1).toCollection()), (QStringList{"NOMBRE", "NIF"}));
        bd.CerrarBD();
        QVERIFY(!bd.booCargarColeccion(filasLeidas, sql, 0));
        // The row loaded before is gone: a failed call empties the collection too, here with the
        // database already closed.
        QCOMPARE(filasLeidas.count(), 0);
        QCOMPARE(recorder->titles(), QStringList{"booBAS_CargarColeccion"});
    }
};

QZ_REGISTER_TEST(tst_clsInterfazAlmacDAO36)
#include "tst_clsInterfazAlmacDAO36.moc"
