/*
 * Checks the object manager from end to end: loading definitions from a test storage, looking up
 * attributes and box numbers, creating instances with defaults, and then reading, writing,
 * listing, dumping and copying them. initTestCase loads three objects into one shared manager,
 * which later tests use with fresh instances from nuevo(); tests of loading itself build their own
 * manager and storage. Failures are seen in three places, which are compared together: the result,
 * the recorded message boxes, and what is left in the output arguments. Names are looked up
 * without regard to case throughout.
 */
#include "AlmacenamientoPrueba.h"
#include "Colecciones.h"
#include "TestRegistry.h"
#include "objects/clsgestorObjetos.h"
#include "platform/CodePages.h"
#include "platform/MessageService.h"
#include "runtime/Collection.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using objects::clsgestorObjetos;
using pruebas::AlmacenamientoPrueba;
using pruebas::Fila;
using runtime::Collection;
using runtime::Currency;
using runtime::Variant;
using testsupport::claves;

// The tables of defectos, tipos and vacio have Variant columns, because the exact type of a value,
// and not just its content, decides whether a property accepts it.
Q_DECLARE_METATYPE(runtime::Variant)

namespace {

// Gives the bare Currency, so the same helper serves comparisons of amounts and values wrapped in
// a Variant. Literals use a decimal point.
Currency cur(const char *texto)
{
    Currency c;
    Currency::parse(QString::fromLatin1(texto), c);
    return c;
}

// Rows given out of order: the storage sorts them by object and position.
AlmacenamientoPrueba tablaObjetos()
{
    AlmacenamientoPrueba a;
    // Most cells are filled, so that atributos() can read nearly every attribute from this one
    // property. The cells with lower case or blanks must come back tidy ("p00im" as P00IM, " a "
    // as A), "2.6" decimals must come back as 3, and the missing des_eus must give an empty Basque
    // description.
    a.agregar({.objeto = "DEC110",
               .orden = "3",
               .campo = "PARTIDA12",
               .des_cas = "Partida 12",
               .tipo = "CUR",
               .num = "15",
               .contador = "12",
               .partida = "12",
               .subpartida = "x",
               .tipo_dato = "IMPORTE",
               .decimales = "2.6",
               .tipo_ext = "p00im",
               .lon_ext = "17",
               .tipo_sal = "n",
               .lon_sal = "13",
               .admite_neg = " s ",
               .contador_alternativo = "20",
               .modalidad = " a "});
    a.agregar({.objeto = "DECLARANTE",
               .orden = "2",
               .campo = "NOMBRE",
               .des_cas = "Nombre",
               .des_eus = "Izena",
               .tipo = "STR",
               .obligatorio = "S",
               .num = "40",
               .contador = "2",
               .tipo_dato = "TEXTO"});
    // Position 1 is added after position 2, so NIF comes first in the loaded object only if the
    // ORDEN column is respected.
    a.agregar({.objeto = "DECLARANTE",
               .orden = "1",
               .campo = "NIF",
               .des_cas = "NIF",
               .des_eus = "IFZ",
               .tipo = "STR",
               .obligatorio = "S",
               .num = "9",
               .contador = "1",
               .tipo_dato = "TEXTO"});
    a.agregar({.objeto = "DECLARANTE",
               .orden = "3",
               .campo = "ENTIDAD",
               .tipo = "LNG",
               .obligatorio = "S",
               .num = "4",
               .contador = "3",
               .tipo_dato = "CODIGO"});
    // The one Boolean of this object. Its default "S" makes it true, so a copy or a write of false
    // can be told apart from a fresh default.
    a.agregar({.objeto = "DECLARANTE",
               .orden = "4",
               .campo = "JURIDICA",
               .tipo = "BOO",
               .obligatorio = "S",
               .val_def = "S",
               .tipo_dato = "LOGICO"});
    // Not mandatory, unlike the four other properties of DECLARANTE. vacio() uses it to show that
    // an empty value alone is no error.
    a.agregar({.objeto = "DECLARANTE",
               .orden = "5",
               .campo = "NOTAS",
               .tipo = "STR",
               .tipo_dato = "TEXTO"});
    a.agregar({.objeto = "DEC110",
               .orden = "1",
               .campo = "MODELO",
               .tipo = "STR",
               .val_def = "110",
               .num = "3",
               .tag = " abc "});
    // The lower-case "s" still counts as mandatory: vacio() expects an error when this amount is
    // zero.
    a.agregar({.objeto = "DEC110",
               .orden = "2",
               .campo = "PARTIDA01",
               .tipo = "CUR",
               .obligatorio = "s",
               .num = "15",
               .partida = "1",
               .tipo_dato = "IMPORTE"});
    // Box "0" means no box: indicePartidas() expects 0 to be absent from the index although this
    // row gives it.
    a.agregar({.objeto = "DEC110",
               .orden = "4",
               .campo = "PORCENTAJE",
               .tipo = "CUR",
               .partida = "0",
               .tipo_dato = "PORCENTAJE",
               .decimales = "2"});
    // Lower-case "lng" must be read as LNG, and the empty num is the case where lngNumero shows a
    // box and gives 0.
    a.agregar({.objeto = "DEC110",
               .orden = "5",
               .campo = "EJERCICIO",
               .tipo = "lng",
               .num = "",
               .tipo_dato = "ENTERO"});
    // XYZ is a memory type the manager does not know. Loading accepts it; creating, copying and
    // testing for empty each report it.
    a.agregar({.objeto = "DEC110", .orden = "6", .campo = "RARO", .tipo = "XYZ"});
    return a;
}

// Defaults: one property per case.
const struct
{
    // The first letter of campo tells the memory type. 0.03125 and 0.09375 are 1/32 and 3/32,
    // exact in binary and exactly halfway between two amounts of four decimals, so they test the
    // tie rule without noise from representation.
    const char *campo, *tipo, *valDef;
} kDefectos[] = {
    {"L_VACIO", "LNG", ""},   {"L_75", "LNG", "7.5"},      {"L_65", "LNG", "6.5"},
    {"L_M25", "LNG", "-2.5"}, {"L_TEXTO", "LNG", "12abc"}, {"C_VACIO", "CUR", ""},
    {"C_125", "CUR", "12.5"}, {"C_PAR", "CUR", "0.03125"}, {"C_IMPAR", "CUR", "0.09375"},
    {"C_COMA", "CUR", "3,5"}, {"B_S", "BOO", "S"},         {"B_N", "BOO", "N"},
    {"B_MIN", "BOO", "s"},    {"B_VACIO", "BOO", ""},      {"S_TEXTO", "STR", "Abc d"},
    {"S_VACIO", "STR", ""},
};

// Adds one more object to the storage, numbering positions from 1 in table order. It has to run
// before the load for DEFECTOS to be known.
void agregarDefectos(AlmacenamientoPrueba &a)
{
    int orden = 0;
    for (const auto &d : kDefectos)
        a.agregar({.objeto = "DEFECTOS",
                   .orden = QString::number(++orden),
                   .campo = d.campo,
                   .tipo = d.tipo,
                   .val_def = d.valDef});
}

} // namespace

// The storage is a member because it keeps the requests made during the load, and
// cargaPideLasDosConsultas reads them later. Loading from it a second time would break the count
// of two.
class tst_clsgestorObjetos : public QObject
{
    Q_OBJECT

    AlmacenamientoPrueba almacen;
    // Loaded once and shared by the tests. They change instances, not definitions, so the order in
    // which they run does not matter after initTestCase.
    clsgestorObjetos gestor;

    // Gives an instance with defaults and swallows the boxes of the creation. For DEC110 there is
    // one every time, because of RARO, and it would otherwise be counted in the tests.
    Collection nuevo(const QString &objeto)
    {
        platform::ScopedMessageRecorder boxes;
        Collection c;
        gestor.booCrearObjeto(objeto, c);
        return c;
    }

private Q_SLOTS:
    void initTestCase()
    {
        almacen = tablaObjetos();
        agregarDefectos(almacen);
        platform::ScopedMessageRecorder boxes;
        QVERIFY(gestor.booCargarGestorObjetos(almacen));
        // The unknown type XYZ and the empty cells raise no box at load time.
        QCOMPARE(boxes->texts(), QStringList());
    }

    // The lists from which the queries are built, and the empty object collection, exist as soon
    // as the manager is constructed, before any load.
    void construccion()
    {
        clsgestorObjetos g;
        QCOMPARE(pruebas::textos(*g.Campos), pruebas::columnas());
        QCOMPARE(pruebas::textos(*g.Campos_Origen), QStringList{"OBJETOS"});
        QCOMPARE(pruebas::textos(*g.Campos_Orden), (QStringList{"OBJETO", "ORDEN"}));
        QCOMPARE(g.Objetos->count(), 0);
    }

    // The load asks twice: first for the object names, then for the rows with every column. Both
    // are sorted, and the second also by position, which is what puts properties in order within
    // their object.
    void cargaPideLasDosConsultas()
    {
        QCOMPARE(int(almacen.peticiones.size()), 2);
        const auto &p1 = almacen.peticiones[0];
        QCOMPARE(p1.campos, QStringList{"OBJETO"});
        QCOMPARE(p1.tablas, QStringList{"OBJETOS"});
        QCOMPARE(p1.orden, QStringList{"OBJETO"});
        QCOMPARE(p1.opciones, 0);
        const auto &p2 = almacen.peticiones[1];
        QCOMPARE(p2.campos, pruebas::columnas());
        QCOMPARE(p2.orden, (QStringList{"OBJETO", "ORDEN"}));
        QCOMPARE(p2.opciones, 0);
    }

    // Rows were added out of order, so these lists show the order of the queries: objects by name,
    // properties by position.
    void cargaSigueElOrden()
    {
        QCOMPARE(claves(*gestor.Objetos), (QStringList{"DEC110", "DECLARANTE", "DEFECTOS"}));
        auto dec = gestor.Objetos->item("dec110").objectAs<objects::clsDefinicionObjeto>();
        QVERIFY(dec);
        QCOMPARE(dec->strNombre, QString("DEC110"));
        QCOMPARE(claves(*dec->Propiedades), (QStringList{"MODELO", "PARTIDA01", "PARTIDA12",
                                                         "PORCENTAJE", "EJERCICIO", "RARO"}));
        // Collections are numbered from 1. A property is kept as a collection with one entry per
        // column, 22 in all.
        QCOMPARE(dec->Propiedades->item(1).toCollection()->count(), 22);
        platform::ScopedMessageRecorder boxes;
        QCOMPARE(dec->strPropiedad(1), QString("MODELO"));
        // DEC110 has six properties, so 7 is the first index out of range: an empty name and one
        // box.
        QCOMPARE(dec->strPropiedad(7), QString());
        QCOMPARE(boxes->titles(), QStringList{"Propiedad"});
    }

    // A table without rows is a valid load: true, no objects, no box.
    void cargaVacia()
    {
        AlmacenamientoPrueba vacio;
        clsgestorObjetos g;
        platform::ScopedMessageRecorder boxes;
        QVERIFY(g.booCargarGestorObjetos(vacio));
        QCOMPARE(g.Objetos->count(), 0);
        QCOMPARE(boxes->texts(), QStringList());
    }

    // titulos, objetos and propiedadesDeA describe how far the load got, and peticiones how many
    // queries were made. Nothing is rolled back, so a caller that gets false holds a partly filled
    // manager.
    void cargaFallida_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QStringList>("titulos");
        QTest::addColumn<QStringList>("objetos");
        QTest::addColumn<QStringList>("propiedadesDeA");
        QTest::addColumn<int>("peticiones");
        // Without the names there is nothing to fill, so the second query is not made. The manager
        // adds no box of its own.
        QTest::newRow("first request refused")
            << 0 << QStringList() << QStringList() << QStringList() << 1;
        // Objects are created from the first answer, so A and B exist but have no properties.
        QTest::newRow("second request refused")
            << 1 << QStringList() << QStringList{"A", "B"} << QStringList() << 2;
        // P2 is already in the object when its box number is refused, so it stays in the list. P3
        // comes after the stop and is missing.
        QTest::newRow("duplicate box number")
            << 2 << QStringList{"Agregar Indice"} << QStringList{"A", "B"}
            << QStringList{"P1", "P2"} << 2;
        // The third row is renamed to "p2", which clashes with P2 although the case differs. The
        // load stops there, so B stays without properties.
        QTest::newRow("duplicate property")
            << 3 << QStringList{"Cargar Propiedad"} << QStringList{"A", "B"}
            << QStringList{"P1", "P2"} << 2;
        // The name query is made to return just A. The three rows of A load, and the first row of
        // B finds no object to go into.
        QTest::newRow("object not listed")
            << 4 << QStringList{"Cargar Gestor Objetos"} << QStringList{"A"}
            << QStringList{"P1", "P2", "P3"} << 2;
    }
    void cargaFallida()
    {
        QFETCH(int, caso);
        QFETCH(QStringList, titulos);
        QFETCH(QStringList, objetos);
        QFETCH(QStringList, propiedadesDeA);
        QFETCH(int, peticiones);

        AlmacenamientoPrueba a;
        // Box 5 on the first row serves two ends: caso 2 repeats it, and the last check uses it to
        // see whether any row was read.
        a.agregar({.objeto = "A", .orden = "1", .campo = "P1", .tipo = "STR", .partida = "5"});
        a.agregar({.objeto = "A", .orden = "2", .campo = "P2", .tipo = "STR"});
        a.agregar({.objeto = "A", .orden = "3", .campo = "P3", .tipo = "STR"});
        a.agregar({.objeto = "B", .orden = "1", .campo = "Q1", .tipo = "STR"});
        // The request to refuse is counted from 1: 1 is the query for names, 2 the one for rows.
        if (caso == 0)
            a.fallarEnPeticion = 1;
        if (caso == 1)
            a.fallarEnPeticion = 2;
        // Row 1 is P2 and cell 11 its box number, which now repeats the 5 of P1. Both indexes
        // start at 0, and the cell follows the column order of the table.
        if (caso == 2)
            a.filas[1][11] = "5";
        if (caso == 3)
            a.filas[2][2] = "p2";
        // These names replace what the first query would have found in the rows.
        if (caso == 4)
            a.nombresFijos = QStringList{"A"};

        clsgestorObjetos g;
        platform::ScopedMessageRecorder boxes;
        QVERIFY(!g.booCargarGestorObjetos(a));
        QCOMPARE(boxes->titles(), titulos);
        if (caso == 2)
            QCOMPARE(boxes->texts(),
                     QStringList{"Hay dos propiedades con el mismo número de partida '5'"});
        QCOMPARE(claves(*g.Objetos), objetos);
        // When the first request is refused A does not exist, and item("A") would have nothing to
        // return.
        if (g.Objetos->contains("A"))
            QCOMPARE(
                claves(*g.Objetos->item("A").objectAs<objects::clsDefinicionObjeto>()->Propiedades),
                propiedadesDeA);
        QCOMPARE(int(a.peticiones.size()), peticiones);
        // What was loaded before the failure stays.
        QCOMPARE(g.booExisteNumeroPartida(5), caso >= 2);
    }

    // A repeated object name is reported but does not stop the load, unlike a repeated property or
    // box number. "a" clashes with "A" without regard to case, the first definition stays, and P1
    // is then loaded into it.
    void nombreRepetidoNoDetieneLaCarga()
    {
        AlmacenamientoPrueba a;
        a.agregar({.objeto = "A", .orden = "1", .campo = "P1", .tipo = "STR"});
        a.nombresFijos = QStringList{"A", "a"};
        clsgestorObjetos g;
        platform::ScopedMessageRecorder boxes;
        QVERIFY(g.booCargarGestorObjetos(a));
        QCOMPARE(boxes->titles(), QStringList{"Crear Definicion Objeto"});
        QCOMPARE(claves(*g.Objetos), QStringList{"A"});
    }

    // The index covers box numbers across objects. Zero, absent and negative numbers are ordinary
    // answers of "not found", with no box.
    void indicePartidas_data()
    {
        QTest::addColumn<int>("partida");
        QTest::addColumn<bool>("existe");
        QTest::addColumn<QString>("objeto");
        QTest::addColumn<QString>("propiedad");
        QTest::newRow("box 12") << 12 << true << "DEC110"
                                << "PARTIDA12";
        QTest::newRow("box 1") << 1 << true << "DEC110"
                               << "PARTIDA01";
        QTest::newRow("box 0 never indexed") << 0 << false << ""
                                             << "";
        QTest::newRow("absent box") << 99 << false << ""
                                    << "";
        QTest::newRow("negative box") << -12 << false << ""
                                      << "";
    }
    void indicePartidas()
    {
        QFETCH(int, partida);
        QFETCH(bool, existe);
        QFETCH(QString, objeto);
        QFETCH(QString, propiedad);
        platform::ScopedMessageRecorder boxes;
        // Both outputs start with a text so that the rows without a match show they are emptied
        // and not left as they were.
        QString o = "antes", p = "antes";
        QCOMPARE(gestor.booObtenerObjetoyPropiedadPorPartida(partida, o, p), existe);
        QCOMPARE(o, objeto);
        QCOMPARE(p, propiedad);
        QCOMPARE(gestor.booExisteNumeroPartida(partida), existe);
        QCOMPARE(boxes->texts(), QStringList());
    }

    // Makes four rows for each accessor: found, found in lower case, unknown object and unknown
    // property. The single rows below add cells that are empty or need rounding or trimming, and
    // the choice of language.
    void atributos_data()
    {
        QTest::addColumn<QString>("operacion");
        QTest::addColumn<QString>("objeto");
        QTest::addColumn<QString>("propiedad");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QString>("titulo");
        struct Caso
        {
            // One text column holds every result, so numbers and Booleans are written as text. The
            // two titles are apart because an accessor can report a missing object and a missing
            // property under different names.
            const char *operacion, *propiedad, *valor, *tituloObjeto, *tituloPropiedad;
        };
        // A title does not identify an accessor: "Partida", for example, is expected from
        // strTipoDato, lngPartida and intDecimales when the object is missing. Use the row name to
        // find which one failed.
        const Caso casos[] = {
            {"strTipoMemoria", "PARTIDA12", "CUR", "Tipo", "Tipo Memoria"},
            {"strTipoDato", "PARTIDA12", "IMPORTE", "Partida", "Tipo Dato"},
            {"strTipoExterno", "PARTIDA12", "P00IM", "Tipo externo", "Tipo Externo"},
            {"strTipoSalida", "PARTIDA12", "N", "Tipo salida", "Tipo Salida"},
            {"strModalidad", "PARTIDA12", "A", "Modalidad", "Modalidad"},
            {"strTag", "MODELO", "ABC", "TAG", "Tag"},
            {"lngNumero", "PARTIDA12", "15", "Numero", "Longitud del campo"},
            {"lngLongitudExterna", "PARTIDA12", "17", "Longitud externa",
             "Longitud externa del campo"},
            {"lngLongitudSalida", "PARTIDA12", "13", "Longitud salida",
             "Longitud salida del campo"},
            {"lngContador", "PARTIDA12", "12", "Contador", "Contador"},
            {"lngContadorAlternativo", "PARTIDA12", "20", "Comprobar Admite Negativos", "Contador"},
            {"lngPartida", "PARTIDA12", "12", "Partida", "Partida"},
            {"intDecimales", "PARTIDA12", "3", "Partida", "Decimales"},
            {"booSubPartida", "PARTIDA12", "true", "SubPartida", "SubPartida"},
            {"booAdmiteNegativo", "PARTIDA12", "true", "Comprobar Admite Negativos",
             "Admite Negativo"},
            {"strDescripcion:E", "PARTIDA12", "", "Obtener Descripción", "Descripcion"},
        };
        for (const Caso &c : casos) {
            const QString op = c.operacion;
            QTest::addRow("%s", c.operacion) << op << "DEC110" << c.propiedad << c.valor << "";
            QTest::addRow("%s, lower case", c.operacion)
                << op << "dec110" << QString(c.propiedad).toLower() << c.valor << "";
            // The neutral result of a failed lookup follows from the prefix of the operation:
            // "false" for boo, an empty text for str, "0" for the numeric ones.
            const QString vacio = op.startsWith("boo") ? "false" : op.startsWith("str") ? "" : "0";
            QTest::addRow("%s, no object", c.operacion)
                << op << "NADA" << c.propiedad << vacio << c.tituloObjeto;
            QTest::addRow("%s, no property", c.operacion) << op << "DEC110"
                                                          << "NADA" << vacio << c.tituloPropiedad;
        }
        // An empty length is reported with a box, while an empty box number or an empty number of
        // decimals, in the rows below, gives 0 in silence.
        QTest::newRow("empty NUM") << "lngNumero"
                                   << "DEC110"
                                   << "EJERCICIO"
                                   << "0"
                                   << "Longitud del campo";
        QTest::newRow("empty PARTIDA") << "lngPartida"
                                       << "DEC110"
                                       << "EJERCICIO"
                                       << "0"
                                       << "";
        QTest::newRow("DECIMALES 2") << "intDecimales"
                                     << "DEC110"
                                     << "PORCENTAJE"
                                     << "2"
                                     << "";
        QTest::newRow("empty DECIMALES") << "intDecimales"
                                         << "DEC110"
                                         << "EJERCICIO"
                                         << "0"
                                         << "";
        // The cell holds "lng"; the accessor returns it in upper case, so callers can compare with
        // LNG directly.
        QTest::newRow("memory type trimmed, upper") << "strTipoMemoria"
                                                    << "DEC110"
                                                    << "EJERCICIO"
                                                    << "LNG"
                                                    << "";
        QTest::newRow("no sub-box") << "booSubPartida"
                                    << "DECLARANTE"
                                    << "NIF"
                                    << "false"
                                    << "";
        QTest::newRow("Basque") << "strDescripcion:E"
                                << "DECLARANTE"
                                << "NIF"
                                << "IFZ"
                                << "";
        // The language code is trimmed and compared without regard to case, so " e " selects
        // Basque like "E".
        QTest::newRow("Basque, lower case with blanks") << "strDescripcion: e "
                                                        << "DECLARANTE"
                                                        << "NIF"
                                                        << "IFZ"
                                                        << "";
        QTest::newRow("Spanish") << "strDescripcion:C"
                                 << "DECLARANTE"
                                 << "nif"
                                 << "NIF"
                                 << "";
        // Any code other than E falls back to the Spanish text: the rows with C, with an empty
        // code and with X all expect it.
        QTest::newRow("empty language") << "strDescripcion:"
                                        << "DECLARANTE"
                                        << "NIF"
                                        << "NIF"
                                        << "";
        QTest::newRow("other language") << "strDescripcion:X"
                                        << "DECLARANTE"
                                        << "NOMBRE"
                                        << "Nombre"
                                        << "";
    }
    // Runs the accessor named in the row and compares its text and its box title, so one body
    // serves all the accessors.
    void atributos()
    {
        QFETCH(QString, operacion);
        QFETCH(QString, objeto);
        QFETCH(QString, propiedad);
        QFETCH(QString, esperado);
        QFETCH(QString, titulo);
        // Splits "strDescripcion:E" into the operation and the language E. An operation without a
        // colon gives an empty language and keeps its whole name.
        const QString idioma = operacion.section(':', 1);
        const QString op = operacion.section(':', 0, 0);
        const QString o = objeto, p = propiedad;
        // Through a const reference the calls compile only if the accessors are const, which is
        // part of what is tested here.
        const clsgestorObjetos &g = gestor;
        auto n = [](int v) { return QString::number(v); };
        auto b = [](bool v) { return QString(v ? "true" : "false"); };
        // The lambdas capture the locals by reference, so this table must not outlive the
        // function.
        const QHash<QString, std::function<QString()>> ops = {
            {"strTipoMemoria", [&] { return g.strTipoMemoria(o, p); }},
            {"strTipoDato", [&] { return g.strTipoDato(o, p); }},
            {"strTipoExterno", [&] { return g.strTipoExterno(o, p); }},
            {"strTipoSalida", [&] { return g.strTipoSalida(o, p); }},
            {"strModalidad", [&] { return g.strModalidad(o, p); }},
            {"strTag", [&] { return g.strTag(o, p); }},
            {"lngNumero", [&] { return n(g.lngNumero(o, p)); }},
            {"lngLongitudExterna", [&] { return n(g.lngLongitudExterna(o, p)); }},
            {"lngLongitudSalida", [&] { return n(g.lngLongitudSalida(o, p)); }},
            {"lngContador", [&] { return n(g.lngContador(o, p)); }},
            {"lngContadorAlternativo", [&] { return n(g.lngContadorAlternativo(o, p)); }},
            {"lngPartida", [&] { return n(g.lngPartida(o, p)); }},
            {"intDecimales", [&] { return n(g.intDecimales(o, p)); }},
            {"booSubPartida", [&] { return b(g.booSubPartida(o, p)); }},
            {"booAdmiteNegativo", [&] { return b(g.booAdmiteNegativo(o, p)); }},
            {"strDescripcion", [&] { return g.strDescripcion(o, p, idioma); }},
        };
        // A misspelt operation stops here. Without this check the lookup would give an empty
        // std::function, and calling that throws.
        QVERIFY(ops.contains(op));
        platform::ScopedMessageRecorder boxes;
        QCOMPARE(ops[op](), esperado);
        QCOMPARE(boxes->titles(), titulo.isEmpty() ? QStringList() : QStringList{titulo});
    }

    // Defaults are texts in the table and become typed values. Whole numbers round ties to the
    // even neighbour: 7.5 gives 8, 6.5 gives 6 and -2.5 gives -2. A number is read as far as it
    // goes, so "12abc" gives 12, and an empty text gives zero.
    void defectos_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<Variant>("esperado");
        QTest::newRow("LNG empty") << "L_VACIO" << Variant(0);
        QTest::newRow("LNG 7.5 to even") << "L_75" << Variant(8);
        QTest::newRow("LNG 6.5 to even") << "L_65" << Variant(6);
        QTest::newRow("LNG -2.5 to even") << "L_M25" << Variant(-2);
        QTest::newRow("LNG leading number") << "L_TEXTO" << Variant(12);
        QTest::newRow("CUR empty") << "C_VACIO" << Variant(Currency());
        QTest::newRow("CUR 12.5") << "C_125" << Variant(cur("12.5"));
        // 0.03125 lies between 0.0312 and 0.0313, and the even last digit wins: 0.0312. In the
        // next row 0.09375 goes up to 0.0938 by the same rule.
        QTest::newRow("CUR half to even, down") << "C_PAR" << Variant(cur("0.0312"));
        QTest::newRow("CUR half to even, up") << "C_IMPAR" << Variant(cur("0.0938"));
        // The comma is not a decimal sign in this column: "3,5" is read up to the 3.
        QTest::newRow("CUR comma stops the number") << "C_COMA" << Variant(cur("3"));
        QTest::newRow("BOO S") << "B_S" << Variant(true);
        QTest::newRow("BOO N") << "B_N" << Variant(false);
        // Just a capital S means true here, unlike the mandatory mark, where a lower-case s also
        // counts.
        QTest::newRow("BOO lower-case s") << "B_MIN" << Variant(false);
        QTest::newRow("BOO empty") << "B_VACIO" << Variant(false);
        QTest::newRow("STR") << "S_TEXTO" << Variant("Abc d");
        QTest::newRow("STR empty") << "S_VACIO" << Variant(QString());
    }
    // A default can be had by creating an instance or by asking varValorDefecto. Both are compared
    // with the same value, so the two ways cannot drift apart.
    void defectos()
    {
        QFETCH(QString, campo);
        QFETCH(Variant, esperado);
        platform::ScopedMessageRecorder boxes;
        Collection instancia;
        QVERIFY(gestor.booCrearObjeto("DEFECTOS", instancia));
        QVERIFY(instancia.item(campo) == esperado);
        QVERIFY(gestor.varValorDefecto("DEFECTOS", campo) == esperado);
        QCOMPARE(boxes->texts(), QStringList());
    }

    // A missing property shows two boxes, first from the lookup of its memory type and then from
    // the default itself. An unknown memory type shows none.
    void defectoSinDefinicion_data()
    {
        QTest::addColumn<QString>("objeto");
        QTest::addColumn<QString>("propiedad");
        QTest::addColumn<QStringList>("titulos");
        QTest::newRow("no object") << "NADA"
                                   << "NIF" << QStringList{"Valor Por defecto de una Propiedad"};
        QTest::newRow("no property") << "DECLARANTE"
                                     << "NADA" << QStringList{"Tipo Memoria", "Valor por defecto"};
        QTest::newRow("unknown memory type") << "DEC110"
                                             << "RARO" << QStringList();
    }
    void defectoSinDefinicion()
    {
        QFETCH(QString, objeto);
        QFETCH(QString, propiedad);
        QFETCH(QStringList, titulos);
        platform::ScopedMessageRecorder boxes;
        // Whatever the reason, the result is an empty text and not an empty Variant.
        QVERIFY(gestor.varValorDefecto(objeto, propiedad) == Variant(QString()));
        QCOMPARE(boxes->titles(), titulos);
    }

    // On success the collection is emptied first, entries with and without a key alike, and then
    // filled in definition order. The keys are those of the definition, even when the object is
    // asked for in lower case.
    void crearObjetoVaciaLaColeccion()
    {
        Collection instancia;
        instancia.add(1, "BASURA");
        instancia.add(2);
        platform::ScopedMessageRecorder boxes;
        QVERIFY(gestor.booCrearObjeto("declarante", instancia));
        QCOMPARE(claves(instancia), (QStringList{"NIF", "NOMBRE", "ENTIDAD", "JURIDICA", "NOTAS"}));
        QVERIFY(instancia.item("ENTIDAD") == Variant(0));
        QVERIFY(instancia.item("JURIDICA") == Variant(true));
        QCOMPARE(boxes->texts(), QStringList());
    }

    void crearObjetoConTipoDesconocido()
    {
        // Every creation says so, not only the first.
        for (int vez = 1; vez <= 2; ++vez) {
            Collection instancia;
            platform::ScopedMessageRecorder boxes;
            // The unknown property is skipped and reported, and creation still succeeds with five
            // of the six properties. Code that reads RARO from such an instance finds no entry.
            QVERIFY(gestor.booCrearObjeto("DEC110", instancia));
            QVERIFY(!instancia.contains("RARO"));
            QCOMPARE(instancia.count(), 5);
            QCOMPARE(boxes->titles(), QStringList{"Crear Objeto"});
            QCOMPARE(boxes->texts(), QStringList{"Propiedad de tipo desconocido 'XYZ'"});
        }
    }

    void instanciasIndependientes()
    {
        // Instances made one after another share nothing: a value written in one is in no
        // other, and creating again into a used one brings back every default.
        Collection a = nuevo("DECLARANTE");
        gestor.AsignarValor("DECLARANTE", "NIF", Variant("12345678Z"), a);
        gestor.AsignarValor("DECLARANTE", "JURIDICA", Variant(false), a);
        // b is made after a was changed, so a manager that handed out the same stored values twice
        // would show the changes of a here.
        Collection b = nuevo("DECLARANTE");
        QVERIFY(b.item("NIF") == Variant(QString()));
        QVERIFY(b.item("JURIDICA") == Variant(true));
        QVERIFY(a.item("NIF") == Variant("12345678Z"));
        platform::ScopedMessageRecorder boxes;
        // Creating again over a used instance needs no cleaning by the caller: the values go back
        // to their defaults and no key is doubled.
        QVERIFY(gestor.booCrearObjeto("DECLARANTE", a));
        QCOMPARE(claves(a), (QStringList{"NIF", "NOMBRE", "ENTIDAD", "JURIDICA", "NOTAS"}));
        QVERIFY(a.item("NIF") == Variant(QString()));
        QVERIFY(a.item("JURIDICA") == Variant(true));
        QCOMPARE(boxes->texts(), QStringList());
    }

    // With an unknown object the collection is left as it was. It is emptied just when a
    // definition has been found.
    void crearObjetoSinDefinicion()
    {
        Collection instancia;
        instancia.add(1, "X");
        platform::ScopedMessageRecorder boxes;
        QVERIFY(!gestor.booCrearObjeto("NADA", instancia));
        QCOMPARE(boxes->titles(), QStringList{"Crear Objeto"});
        QCOMPARE(instancia.count(), 1);
    }

    // No conversion takes place: a property takes exactly one variable type. LNG refuses even a
    // 16-bit integer, CUR refuses a double, and an unset Variant is not an empty text.
    void tipos_data()
    {
        QTest::addColumn<QString>("propiedad");
        QTest::addColumn<Variant>("variable");
        QTest::addColumn<bool>("coincide");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("LNG, long") << "ENTIDAD" << Variant(5) << true << "LNG";
        QTest::newRow("LNG, 16-bit integer") << "ENTIDAD" << Variant(int16_t(5)) << false << "LNG";
        QTest::newRow("LNG, currency") << "ENTIDAD" << Variant(cur("5")) << false << "LNG";
        QTest::newRow("LNG, text") << "ENTIDAD" << Variant("5") << false << "LNG";
        QTest::newRow("CUR, currency") << "PARTIDA01" << Variant(cur("2.5")) << true << "CUR";
        QTest::newRow("CUR, long") << "PARTIDA01" << Variant(5) << false << "CUR";
        QTest::newRow("CUR, double") << "PARTIDA01" << Variant(2.5) << false << "CUR";
        QTest::newRow("BOO, Boolean") << "JURIDICA" << Variant(false) << true << "BOO";
        QTest::newRow("BOO, text") << "JURIDICA" << Variant("S") << false << "BOO";
        QTest::newRow("STR, text") << "NIF" << Variant("X") << true << "STR";
        QTest::newRow("STR, long") << "NIF" << Variant(1) << false << "STR";
        QTest::newRow("STR, empty variable") << "NIF" << Variant() << false << "STR";
    }
    void tipos()
    {
        QFETCH(QString, propiedad);
        QFETCH(Variant, variable);
        QFETCH(bool, coincide);
        QFETCH(QString, tipo);
        // PARTIDA01 is the one property in this table that belongs to DEC110; the others are in
        // DECLARANTE.
        const QString objeto = propiedad == "PARTIDA01" ? "DEC110" : "DECLARANTE";
        Collection instancia = nuevo(objeto);
        // Kept to show that a refused write leaves the earlier value in place.
        const Variant antes = instancia.item(propiedad);
        platform::ScopedMessageRecorder boxes;

        // Writing.
        QCOMPARE(gestor.AsignarValor(objeto, propiedad, variable, instancia), coincide);
        QVERIFY(instancia.item(propiedad) == (coincide ? variable : antes));
        // Reading and writing share the end of the message, so it is built once for both.
        const QString mensaje = "una variable que no es del tipo '" + tipo + "'";
        if (coincide) {
            QCOMPARE(boxes->texts(), QStringList());
        } else {
            QCOMPARE(boxes->titles(), QStringList{"Asignar Valor"});
            QCOMPARE(boxes->texts(), QStringList{"Intenta asignar a la propiedad '" + propiedad +
                                                 "' del objeto '" + objeto + "' " + mensaje});
        }
        boxes->clear();

        // Reading: the variable takes the value, or stays as it was.
        Variant leido = variable;
        QCOMPARE(gestor.RecuperarValor(objeto, propiedad, leido, instancia), coincide);
        QVERIFY(leido == (coincide ? instancia.item(propiedad) : variable));
        if (coincide) {
            QCOMPARE(boxes->texts(), QStringList());
        } else {
            QCOMPARE(boxes->titles(), QStringList{"Recuperar Valor"});
            QCOMPARE(boxes->texts(), QStringList{"Intenta recuperar la propiedad '" + propiedad +
                                                 "' del objeto '" + objeto + "' " + mensaje});
        }
    }

    // Three ways for a value to be out of reach: no such object, no such property, or a defined
    // property whose entry was removed from the instance.
    void leerSinDefinicion_data()
    {
        QTest::addColumn<QString>("objeto");
        QTest::addColumn<QString>("propiedad");
        QTest::addColumn<bool>("quitar");
        QTest::newRow("no object") << "NADA"
                                   << "NIF" << false;
        QTest::newRow("no property") << "DECLARANTE"
                                     << "NADA" << false;
        QTest::newRow("not in the instance") << "DECLARANTE"
                                             << "NIF" << true;
    }
    void leerSinDefinicion()
    {
        QFETCH(QString, objeto);
        QFETCH(QString, propiedad);
        QFETCH(bool, quitar);
        Collection instancia = nuevo("DECLARANTE");
        if (quitar)
            instancia.remove(propiedad);
        const int entradas = instancia.count();
        platform::ScopedMessageRecorder boxes;
        Variant v("antes");
        QVERIFY(!gestor.RecuperarValor(objeto, propiedad, v, instancia));
        QVERIFY(v == Variant("antes"));
        QVERIFY(!gestor.AsignarValor(objeto, propiedad, Variant("nuevo"), instancia));
        // A failed write must not add an entry, not even for NIF, which is defined but was
        // removed.
        QCOMPARE(instancia.count(), entradas);
        // In the row with the unknown object NIF is still in the instance, and there it has to
        // keep its default.
        QVERIFY(!instancia.contains(propiedad) || instancia.item(propiedad) == Variant(QString()));
        QCOMPARE(boxes->titles(), (QStringList{"Recuperar Valor", "Asignar Valor"}));
    }

    void asignarDosVecesDejaUnaEntradaEnSuSitio()
    {
        // Written in place: one entry, its key as created, its position kept.
        Collection instancia = nuevo("DECLARANTE");
        platform::ScopedMessageRecorder boxes;
        // Written under "nif" and then under "NIF": both reach the same entry, and the key keeps
        // the capitals of the definition.
        QVERIFY(gestor.AsignarValor("DECLARANTE", "nif", Variant("A"), instancia));
        QVERIFY(gestor.AsignarValor("DECLARANTE", "NIF", Variant("B"), instancia));
        QVERIFY(gestor.AsignarValor("DECLARANTE", "ENTIDAD", Variant(2095), instancia));
        QCOMPARE(claves(instancia), (QStringList{"NIF", "NOMBRE", "ENTIDAD", "JURIDICA", "NOTAS"}));
        QVERIFY(instancia.item("NIF") == Variant("B"));
        QVERIFY(instancia.item("ENTIDAD") == Variant(2095));
        QCOMPARE(boxes->texts(), QStringList());
    }

    // Covers the calls that take a 32-bit integer, a Currency or a QString directly. They follow
    // the same type rule as the Variant form.
    void lecturasTipadas()
    {
        Collection instancia = nuevo("DEC110");
        gestor.AsignarValor("DEC110", "PARTIDA01", Variant(cur("12.34")), instancia);
        gestor.AsignarValor("DEC110", "EJERCICIO", Variant(2004), instancia);
        platform::ScopedMessageRecorder boxes;
        int32_t ejercicio = 0;
        QVERIFY(gestor.RecuperarValor("DEC110", "EJERCICIO", ejercicio, instancia));
        QCOMPARE(ejercicio, 2004);
        Currency c;
        QVERIFY(gestor.RecuperarValor("DEC110", "PARTIDA01", c, instancia));
        QCOMPARE(c, cur("12.34"));
        QString s;
        QVERIFY(gestor.RecuperarValor("DEC110", "MODELO", s, instancia));
        QCOMPARE(s, QString("110"));
        // PARTIDA01 is an amount, so reading it into an integer fails with a box, and 77 shows
        // that the variable was not zeroed.
        int32_t l = 77;
        QVERIFY(!gestor.RecuperarValor("DEC110", "PARTIDA01", l, instancia));
        QCOMPARE(l, 77);
        QCOMPARE(boxes->titles(), QStringList{"Recuperar Valor"});
    }

    // Empty means zero for CUR and LNG and just blanks for STR. The smallest amount, 0.0001, is
    // not empty, and neither is -1. A Boolean does not count as empty even when false, so a
    // mandatory one raises no error here.
    void vacio_data()
    {
        QTest::addColumn<QString>("objeto");
        QTest::addColumn<QString>("propiedad");
        QTest::addColumn<Variant>("valor");
        QTest::addColumn<bool>("vacio");
        QTest::addColumn<bool>("obligatorioVacio");
        QTest::newRow("CUR 0") << "DEC110"
                               << "PARTIDA01" << Variant(Currency()) << true << true;
        QTest::newRow("CUR 0.0001") << "DEC110"
                                    << "PARTIDA01" << Variant(cur("0.0001")) << false << false;
        QTest::newRow("LNG 0") << "DECLARANTE"
                               << "ENTIDAD" << Variant(0) << true << true;
        QTest::newRow("LNG -1") << "DECLARANTE"
                                << "ENTIDAD" << Variant(-1) << false << false;
        QTest::newRow("STR blanks") << "DECLARANTE"
                                    << "NIF" << Variant("   ") << true << true;
        QTest::newRow("STR text") << "DECLARANTE"
                                  << "NIF" << Variant(" a ") << false << false;
        QTest::newRow("BOO false") << "DECLARANTE"
                                   << "JURIDICA" << Variant(false) << false << false;
        QTest::newRow("BOO true") << "DECLARANTE"
                                  << "JURIDICA" << Variant(true) << false << false;
        QTest::newRow("not mandatory") << "DECLARANTE"
                                       << "NOTAS" << Variant("") << true << false;
    }
    void vacio()
    {
        QFETCH(QString, objeto);
        QFETCH(QString, propiedad);
        QFETCH(Variant, valor);
        QFETCH(bool, vacio);
        QFETCH(bool, obligatorioVacio);
        Collection instancia = nuevo(objeto);
        // Checked because the defaults of these properties are mostly empty too, so a refused
        // write could pass for a right answer.
        QVERIFY(gestor.AsignarValor(objeto, propiedad, valor, instancia));
        platform::ScopedMessageRecorder boxes;
        QCOMPARE(gestor.booVacio(objeto, propiedad, instancia), vacio);
        QCOMPARE(gestor.booErrorDatoObligatorio(objeto, propiedad, instancia), obligatorioVacio);
        QCOMPARE(boxes->texts(), QStringList());
    }

    // The failures do not all answer alike: an unknown type or object gives false with a box,
    // while a value that cannot be read gives true.
    void vacioFallos()
    {
        Collection instancia = nuevo("DEC110");
        platform::ScopedMessageRecorder boxes;
        QVERIFY(!gestor.booVacio("DEC110", "RARO", instancia));
        QCOMPARE(boxes->titles(), QStringList{"Gestor de Objetos"});
        QCOMPARE(
            boxes->texts(),
            QStringList{"La propiedad 'RARO' del objeto 'DEC110' tiene un tipo desconocido 'XYZ'"});
        boxes->clear();
        QVERIFY(!gestor.booErrorDatoObligatorio("NADA", "NIF", instancia));
        QCOMPARE(boxes->titles(), QStringList{"Comprobar campo vacío"});
        boxes->clear();
        // A value that cannot be read counts as empty.
        instancia.remove("PARTIDA01");
        // PARTIDA01 is mandatory and its entry is gone, so the missing data is reported as an
        // error and does not slip through as filled.
        QVERIFY(gestor.booErrorDatoObligatorio("DEC110", "PARTIDA01", instancia));
        QCOMPARE(boxes->titles(), QStringList{"Recuperar Valor"});
    }

    // A known object replaces the content of the list, so "viejo" goes. An unknown one shows a box
    // and leaves the five names of the call before.
    void listaPropiedades()
    {
        Collection lista;
        lista.add("viejo");
        platform::ScopedMessageRecorder boxes;
        gestor.ObtenerListaPropiedades("DECLARANTE", lista);
        QCOMPARE(pruebas::textos(lista),
                 (QStringList{"NIF", "NOMBRE", "ENTIDAD", "JURIDICA", "NOTAS"}));
        gestor.ObtenerListaPropiedades("NADA", lista);
        QCOMPARE(lista.count(), 5);
        QCOMPARE(boxes->titles(), QStringList{"Obtener Lista Propiedades"});
    }

    // Each entry is a small collection with the name, the description in the chosen language and
    // the value as text. Values are trimmed, so " Ana " is listed as "Ana", and the old content of
    // the list is dropped.
    void listaValores()
    {
        Collection instancia = nuevo("DECLARANTE");
        gestor.AsignarValor("DECLARANTE", "NOMBRE", Variant(" Ana "), instancia);
        Collection lista;
        lista.add("viejo");
        platform::ScopedMessageRecorder boxes;
        gestor.ListaValores("DECLARANTE", instancia, lista, "E");
        QCOMPARE(lista.count(), 5);
        const auto nombre = lista.item(2).toCollection();
        QCOMPARE(nombre->item("PROPIEDAD").toString(), QString("NOMBRE"));
        QCOMPARE(nombre->item("DESCRIPCION").toString(), QString("Izena"));
        QCOMPARE(nombre->item("VALOR").toString(), QString("Ana"));
        QCOMPARE(boxes->texts(), QStringList());
    }

    // Writes one name=value line per property in definition order, in a file named after the
    // object. The temporary directory removes itself at the end of the test.
    void volcado()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Collection instancia = nuevo("DECLARANTE");
        gestor.AsignarValor("DECLARANTE", "NOMBRE", Variant("Ñandú S.A."), instancia);
        gestor.AsignarValor("DECLARANTE", "ENTIDAD", Variant(2095), instancia);
        platform::ScopedMessageRecorder boxes;
        gestor.MostrarValoresObjeto(dir.path(), instancia, "DECLARANTE");
        QFile f(dir.filePath("ZEL_DECLARANTE.TXT"));
        // Opened without text mode, so the line ends are compared as the bytes that were written.
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The file uses one byte per letter: Ñ is D1 and ú is FA. The literal is split after \xD1
        // because the "a" that follows is also a hexadecimal digit and would be read as part of
        // the escape.
        QVERIFY(bytes.contains("NOMBRE=\xD1"
                               "and\xFA S.A.\r\n"));
        QCOMPARE(
            platform::fromAnsi(bytes),
            QString("NIF=\r\nNOMBRE=Ñandú S.A.\r\nENTIDAD=2095\r\nJURIDICA=True\r\nNOTAS=\r\n"));
        QCOMPARE(boxes->texts(), QStringList());
    }

    // Tries a value missing from the instance and a directory that does not exist. Both fail
    // without a box, so a caller can tell just by the absence of the file.
    void volcadoFallidoNoDejaFichero()
    {
        QTemporaryDir dir;
        Collection instancia = nuevo("DECLARANTE");
        // NOTAS is the last property, so its absence is met after the other lines have been
        // produced; even then no partial file may remain.
        instancia.remove("NOTAS");
        platform::ScopedMessageRecorder boxes;
        gestor.MostrarValoresObjeto(dir.path(), instancia, "DECLARANTE");
        gestor.MostrarValoresObjeto(dir.path() + "/no/existe", nuevo("DECLARANTE"), "DECLARANTE");
        QVERIFY(!QFile::exists(dir.filePath("ZEL_DECLARANTE.TXT")));
        QCOMPARE(boxes->texts(), QStringList());
    }

    // The three values set here differ from their defaults, false for JURIDICA among them, so
    // equality at the end proves a copy and not a fresh instance. What the target held before is
    // dropped.
    void copiar()
    {
        Collection origen = nuevo("DECLARANTE");
        gestor.AsignarValor("DECLARANTE", "NIF", Variant("12345678Z"), origen);
        gestor.AsignarValor("DECLARANTE", "ENTIDAD", Variant(2095), origen);
        gestor.AsignarValor("DECLARANTE", "JURIDICA", Variant(false), origen);
        Collection destino;
        destino.add("basura", "BASURA");
        platform::ScopedMessageRecorder boxes;
        QVERIFY(gestor.booCopiarObjeto("DECLARANTE", origen, destino));
        QCOMPARE(destino.count(), 5);
        QVERIFY(!destino.contains("BASURA"));
        for (const QString p : {"NIF", "NOMBRE", "ENTIDAD", "JURIDICA", "NOTAS"})
            QVERIFY2(destino.item(p) == origen.item(p), qPrintable(p));
        QCOMPARE(boxes->texts(), QStringList());
    }

    void copiarSinLaPropiedadDaElDefecto()
    {
        // NOMBRE follows NIF and is missing in the origin: it keeps its default.
        Collection origen = nuevo("DECLARANTE");
        gestor.AsignarValor("DECLARANTE", "NIF", Variant("12345678Z"), origen);
        origen.remove("NOMBRE");
        Collection destino;
        platform::ScopedMessageRecorder boxes;
        // A property that cannot be read is reported once and does not fail the copy: the result
        // is true, and the target keeps the default it was created with.
        QVERIFY(gestor.booCopiarObjeto("DECLARANTE", origen, destino));
        QVERIFY(destino.item("NIF") == Variant("12345678Z"));
        QVERIFY(destino.item("NOMBRE") == Variant(QString()));
        QCOMPARE(boxes->titles(), QStringList{"Recuperar Valor"});
    }

    // Unlike booCrearObjeto, a failed copy does empty the target, so the old content is lost even
    // when the object is unknown.
    void copiarSinDefinicion()
    {
        Collection origen = nuevo("DECLARANTE");
        Collection destino;
        destino.add(1, "X");
        platform::ScopedMessageRecorder boxes;
        QVERIFY(!gestor.booCopiarObjeto("NADA", origen, destino));
        QCOMPARE(destino.count(), 0);
        // The failure shows two boxes: a titled one, and then one with neither title nor icon that
        // carries the reason. The full messages are read because titles alone would not show the
        // icon.
        QCOMPARE(boxes->messages().size(), size_t(2));
        QCOMPARE(boxes->messages()[0].title, QString("Copiar Objeto"));
        QCOMPARE(boxes->messages()[1].title, QString());
        QVERIFY(boxes->messages()[1].icon == platform::Icon::None);
        QCOMPARE(boxes->messages()[1].text,
                 QString("No se encuentra el objeto 'NADA' en la lista de objetos."));
    }

    // The unknown type is reported twice, once while the target is created with its defaults and
    // once when the values are copied. Neither report makes the copy fail.
    void copiarConTipoNoTratable()
    {
        Collection origen = nuevo("DEC110");
        Collection destino;
        platform::ScopedMessageRecorder boxes;
        QVERIFY(gestor.booCopiarObjeto("DEC110", origen, destino));
        QCOMPARE(boxes->texts(),
                 (QStringList{
                     "Propiedad de tipo desconocido 'XYZ'",
                     "La propiedad 'RARO' del objeto 'DEC110' tiene un tipo no tratable 'XYZ'."}));
    }

    // Copies an object from one set of objects into another under the same key. Covers a first
    // copy, a second one to the same target, and an object that the origin lacks.
    void agregarAConjunto()
    {
        // Held by a shared pointer, so the test can go on changing the instance after it was put
        // into the origin set.
        auto declarante = std::make_shared<Collection>(nuevo("DECLARANTE"));
        gestor.AsignarValor("DECLARANTE", "NIF", Variant("A"), *declarante);
        Collection origen, destino;
        origen.add(declarante, "DECLARANTE");
        platform::ScopedMessageRecorder boxes;
        QVERIFY(gestor.booAgregarObjeto_Col("DECLARANTE", origen, destino));
        const auto copia = destino.item("DECLARANTE").toCollection();
        // The target holds an instance of its own and not the same pointer, so later changes in
        // the origin do not reach it.
        QVERIFY(copia != declarante);
        QVERIFY(copia->item("NIF") == Variant("A"));
        QCOMPARE(boxes->texts(), QStringList());

        // Changed before the second attempt so that an overwrite would show: the refused call must
        // leave "A" in the target.
        gestor.AsignarValor("DECLARANTE", "NIF", Variant("B"), *declarante);
        QVERIFY(!gestor.booAgregarObjeto_Col("DECLARANTE", origen, destino));
        QCOMPARE(boxes->titles(), QStringList{"Agregar Objeto"});
        QCOMPARE(boxes->texts(),
                 QStringList{"No se puedo agregar el objeto 'DECLARANTE' a la colección destino de "
                             "objetos.\r\nCompruebe que no le ha agregado antes."});
        QCOMPARE(destino.count(), 1);
        QVERIFY(destino.item("DECLARANTE").toCollection()->item("NIF") == Variant("A"));
        boxes->clear();

        // DEC110 is defined in the manager but was not put into the origin set, so it is the set
        // that is searched and the message names the key it expected.
        QVERIFY(!gestor.booAgregarObjeto_Col("DEC110", origen, destino));
        QCOMPARE(boxes->texts(), QStringList{"No se encuentra el objeto 'DEC110' en la colección "
                                             "origen de objetos.\r\nCompruebe que lo ha insertado "
                                             "con la clave correspondiente: 'DEC110'"});
    }

    // Both are called on the class, with no manager loaded. The checks are loose, so a new version
    // number does not break them.
    void version()
    {
        QVERIFY(clsgestorObjetos::VersionMajor() >= 1);
        QVERIFY(!clsgestorObjetos::VersionPath().isEmpty());
    }
};

// The moc include that follows must stay below the class, since the generated code needs its full
// declaration.
QZ_REGISTER_TEST(tst_clsgestorObjetos)
#include "tst_clsgestorObjetos.moc"
