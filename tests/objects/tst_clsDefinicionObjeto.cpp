/*
 * Checks how the values of an object instance become text in the PAN, FIC and Tabla Partidas
 * forms, and how the manager gathers those texts into maps keyed by counter or by box number. A
 * table of definitions built in tabla() is loaded once into a shared manager by initTestCase, and
 * the tests read that one set of definitions. Tests that need values take a fresh instance from
 * nuevo(), write to it through AsignarValor and then ask for the texts. Message boxes are
 * recorded, because a failed conversion shows up as a box title as well as an empty text or a
 * false result.
 */
#include "AlmacenamientoPrueba.h"
#include "Colecciones.h"
#include "TestRegistry.h"
#include "objects/clsgestorObjetos.h"
#include "platform/MessageService.h"

#include <QTest>

using objects::clsDefinicionObjeto;
using objects::clsgestorObjetos;
using pruebas::AlmacenamientoPrueba;
using runtime::Collection;
using runtime::CollectionPtr;
using runtime::Currency;
using runtime::Variant;
using testsupport::claves;

// QTest keeps the cells of its data tables by meta type, so this lets addColumn<Variant> and
// QFETCH carry a Variant. It has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(runtime::Variant)

namespace {

// Builds a Variant that really holds a Currency. CUR properties refuse other types, so a plain
// double or integer here would make AsignarValor fail before any conversion ran.
Variant cur(const char *texto)
{
    Currency c;
    // A literal that does not parse ends the run at once, so a typing slip cannot quietly turn
    // into a test of some other amount.
    if (!Currency::parse(QString::fromLatin1(texto), c))
        qFatal("bad amount %s", texto);
    return Variant(c);
}

// One property per data type; counter n and box 100 + n, the alternative counter 50 + n
// on the first three only.
const struct
{
    // num sets the zero padding of CODIGO on the PAN side: "3" turns 7 into 007 and "0" leaves it
    // as 7. decimales sets the places of PORCENTAJE and REAL, while IMPORTE gives two places with
    // the cell empty. Row order matters, since counters and box numbers are taken from the
    // position: a row put in the middle would move the K_ keys the tests expect.
    const char *campo, *tipo, *tipoDato, *num, *decimales;
} kSalida[] = {
    {"IMPORTE", "CUR", "IMPORTE", "15", ""}, {"FECHA", "STR", "FECHA", "10", ""},
    {"REAL", "CUR", "REAL", "5", "2"},       {"PORCENTAJE", "CUR", "PORCENTAJE", "5", "3"},
    {"TEXTO", "STR", "TEXTO", "20", ""},     {"EPIGRAFE", "STR", "EPIGRAFE", "4", ""},
    {"MARCA", "STR", "marca", "1", ""},      {"LOGICO", "BOO", "LOGICO", "1", ""},
    {"CODIGO", "LNG", "CODIGO", "3", ""},    {"CODIGO0", "LNG", "CODIGO", "0", ""},
    {"ENTERO", "LNG", "ENTERO", "5", ""},    {"OTRO", "STR", "RARO", "5", ""},
};

// Returns the definitions of two objects, SALIDA with one property per data type and OTROS for
// collisions and missing counters. OTROS reuses one counter of SALIDA on purpose.
AlmacenamientoPrueba tabla()
{
    AlmacenamientoPrueba a;
    int n = 0;
    for (const auto &p : kSalida) {
        // Raised before use, so numbering starts at 1: IMPORTE gets counter 1, box 101 and
        // alternative counter 51, and OTRO, the twelfth, gets counter 12, box 112 and alternative
        // "0".
        ++n;
        a.agregar({.objeto = "SALIDA",
                   .orden = QString::number(n),
                   .campo = p.campo,
                   .tipo = p.tipo,
                   .num = p.num,
                   .contador = QString::number(n),
                   .partida = QString::number(100 + n),
                   .tipo_dato = p.tipoDato,
                   .decimales = p.decimales,
                   .contador_alternativo = n <= 3 ? QString::number(50 + n) : "0"});
    }
    // A second object that shares counter 2 and has a text box and a property with no
    // counter cell.
    a.agregar({.objeto = "OTROS",
               .orden = "1",
               .campo = "LOCALIDAD",
               .tipo = "STR",
               .contador = "2",
               .tipo_dato = "TEXTO"});
    // Counter 30 is used by no property of SALIDA, so DIA can still enter a map that SALIDA has
    // already filled.
    a.agregar({.objeto = "OTROS",
               .orden = "2",
               .campo = "DIA",
               .tipo = "LNG",
               .contador = "30",
               .tipo_dato = "ENTERO"});
    // The empty counter cell is what makes booContador answer false for this property, and makes a
    // map built over OTROS report a "Contador" box.
    a.agregar({.objeto = "OTROS",
               .orden = "3",
               .campo = "SIN_CONTADOR",
               .tipo = "LNG",
               .contador = "",
               .tipo_dato = "ENTERO"});
    return a;
}

// Expected message for a data type with no conversion. It is written for 'RARO', and textos()
// swaps in the real type for the other properties.
QString desconocido(const QString &propiedad)
{
    return "La propiedad '" + propiedad + "' del objeto 'SALIDA' tiene un tipo desconocido 'RARO'";
}

} // namespace

// The manager and the SALIDA definition are shared by the tests, which change instances and maps
// but leave the definitions as loaded. A test that reloaded or edited them would change what later
// tests see.
class tst_clsDefinicionObjeto : public QObject
{
    Q_OBJECT

    clsgestorObjetos gestor;
    // Null until initTestCase fills it. It gives direct access to the text conversions, without
    // going through the maps of the manager.
    std::shared_ptr<clsDefinicionObjeto> salida;

    // Creates an instance filled with defaults. The recorder lives only in this function, so boxes
    // raised by the creation do not mix with those a test counts afterwards. The result is not
    // checked, so an unknown name gives back an empty collection.
    Collection nuevo(const QString &objeto)
    {
        platform::ScopedMessageRecorder boxes;
        Collection c;
        gestor.booCrearObjeto(objeto, c);
        return c;
    }

private Q_SLOTS:
    // Qt Test runs this slot once before the others and skips them if it fails, so the tests can
    // use salida without checking it for null.
    void initTestCase()
    {
        AlmacenamientoPrueba a = tabla();
        platform::ScopedMessageRecorder boxes;
        QVERIFY(gestor.booCargarGestorObjetos(a));
        // Loading is silent even though OTRO has an unknown data type and SIN_CONTADOR has no
        // counter: those cells are judged when they are used.
        QCOMPARE(boxes->texts(), QStringList());
        salida = gestor.Objetos->item("SALIDA").objectAs<clsDefinicionObjeto>();
        QVERIFY(salida);
    }

    // Each row gives one value and its four texts. For 1234567.891 in IMPORTE, pan groups
    // thousands and uses a decimal comma (1.234.567,89), fic has a point and no groups
    // (1234567.89), and both table texts drop the point (123456789). The last two columns differ
    // for a date held as eight digits.
    void textos_data()
    {
        QTest::addColumn<QString>("propiedad");
        QTest::addColumn<Variant>("valor");
        QTest::addColumn<QString>("pan");
        QTest::addColumn<QString>("fic");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("tablaRenta");
        QTest::newRow("IMPORTE grouped") << "IMPORTE" << cur("1234567.891") << "1.234.567,89"
                                         << "1234567.89"
                                         << "123456789"
                                         << "123456789";
        QTest::newRow("IMPORTE 1234.5") << "IMPORTE" << cur("1234.5") << "1.234,50"
                                        << "1234.50"
                                        << "123450"
                                        << "123450";
        QTest::newRow("IMPORTE 2.5") << "IMPORTE" << cur("2.5") << "2,50"
                                     << "2.50"
                                     << "250"
                                     << "250";
        // A tie is rounded away from zero: 0.005 gives 0,01, where rounding to even would give
        // 0,00. The table text is "0.01" without its point, so the leading zeros stay: 001.
        QTest::newRow("IMPORTE half away") << "IMPORTE" << cur("0.005") << "0,01"
                                           << "0.01"
                                           << "001"
                                           << "001";
        // Zero is empty for PAN and for the table but "0" for FIC. The empty table text matters
        // later, because tablaPartidas() expects no entry for such a property.
        QTest::newRow("IMPORTE 0") << "IMPORTE" << cur("0") << ""
                                   << "0"
                                   << ""
                                   << "";
        // Next to the row above, this shows that the zero case looks at the stored amount and not
        // at the rounded one: 0.001 is not zero, so it is written out as 0,00 and 000.
        QTest::newRow("IMPORTE 0.001") << "IMPORTE" << cur("0.001") << "0,00"
                                       << "0.00"
                                       << "000"
                                       << "000";
        // The sign stays in front in all four texts, also where the decimal point is taken out:
        // -1234.50 becomes -123450.
        QTest::newRow("IMPORTE negative") << "IMPORTE" << cur("-1234.5") << "-1.234,50"
                                          << "-1234.50"
                                          << "-123450"
                                          << "-123450";
        // FIC turns the date round to YYYYMMDD. Both table texts are empty for the form with
        // hyphens, in line with strFechaMEM_FIC, which gives nothing for ten characters.
        QTest::newRow("FECHA DD-MM-YYYY") << "FECHA" << Variant("25-12-2004") << "25-12-2004"
                                          << "20041225"
                                          << ""
                                          << "";
        // The same date held as eight digits does reach the table, but just when the last argument
        // is true: 25122004 becomes 20041225.
        QTest::newRow("FECHA eight digits") << "FECHA" << Variant("25122004") << "25-12-2004"
                                            << "20041225"
                                            << ""
                                            << "20041225";
        // April has 30 days, so the text has the right shape but names no day of the calendar. The
        // result is empty in every form and no box is shown.
        QTest::newRow("FECHA no date") << "FECHA" << Variant("31-04-2004") << ""
                                       << ""
                                       << ""
                                       << "";
        QTest::newRow("FECHA empty") << "FECHA" << Variant("") << ""
                                     << ""
                                     << ""
                                     << "";
        QTest::newRow("REAL 12.5") << "REAL" << cur("12.5") << "12,50"
                                   << "12.50"
                                   << "1250"
                                   << "1250";
        QTest::newRow("REAL 0") << "REAL" << cur("0") << ""
                                << "0"
                                << ""
                                << "";
        // Three places come from decimales, so 1234.5678 rounds to 1234,568. Unlike IMPORTE, the
        // thousands are not grouped.
        QTest::newRow("PORCENTAJE 3 decimals") << "PORCENTAJE" << cur("1234.5678") << "1234,568"
                                               << "1234.568"
                                               << "1234568"
                                               << "1234568";
        QTest::newRow("PORCENTAJE 0") << "PORCENTAJE" << cur("0") << ""
                                      << "0"
                                      << ""
                                      << "";
        // Blanks at both ends go and the one inside stays.
        QTest::newRow("TEXTO") << "TEXTO" << Variant(" abc d ") << "abc d"
                               << "abc d"
                               << "abc d"
                               << "abc d";
        QTest::newRow("TEXTO empty") << "TEXTO" << Variant("  ") << ""
                                     << ""
                                     << ""
                                     << "";
        // EPIGRAFE has PAN and FIC texts but no table text; asking for one gives an empty result
        // and a box, which textos() expects for this property and for MARCA.
        QTest::newRow("EPIGRAFE") << "EPIGRAFE" << Variant(" 1234 ") << "1234"
                                  << "1234"
                                  << ""
                                  << "";
        QTest::newRow("MARCA") << "MARCA" << Variant("X") << "X"
                               << "X"
                               << ""
                               << "";
        // True is "X" in PAN and FIC but "1" in the table. False is empty in all of them, so it
        // leaves no table entry.
        QTest::newRow("LOGICO true") << "LOGICO" << Variant(true) << "X"
                                     << "X"
                                     << "1"
                                     << "1";
        QTest::newRow("LOGICO false") << "LOGICO" << Variant(false) << ""
                                      << ""
                                      << ""
                                      << "";
        // Padding to num digits belongs to PAN alone: 7 is shown as 007 and written as 7
        // elsewhere.
        QTest::newRow("CODIGO zero digits") << "CODIGO" << Variant(7) << "007"
                                            << "7"
                                            << "7"
                                            << "7";
        // Unlike ENTERO, a zero code is still shown, as 000, while the table text stays empty.
        QTest::newRow("CODIGO 0") << "CODIGO" << Variant(0) << "000"
                                  << "0"
                                  << ""
                                  << "";
        QTest::newRow("CODIGO, NUM 0") << "CODIGO0" << Variant(7) << "7"
                                       << "7"
                                       << "7"
                                       << "7";
        QTest::newRow("ENTERO") << "ENTERO" << Variant(-42) << "-42"
                                << "-42"
                                << "-42"
                                << "-42";
        QTest::newRow("ENTERO 0") << "ENTERO" << Variant(0) << ""
                                  << "0"
                                  << ""
                                  << "";
        // RARO has no conversion, so all four texts are empty and each call adds a box.
        QTest::newRow("other data type") << "OTRO" << Variant("abc") << ""
                                         << ""
                                         << ""
                                         << "";
    }
    // Writes one value, asks for the four texts and then compares the boxes, so a row fails if a
    // conversion gives the right text but complains, or gives an empty one in silence where a box
    // is due.
    void textos()
    {
        QFETCH(QString, propiedad);
        QFETCH(Variant, valor);
        QFETCH(QString, pan);
        QFETCH(QString, fic);
        QFETCH(QString, tabla);
        QFETCH(QString, tablaRenta);
        Collection instancia = nuevo("SALIDA");
        // Checked because a refused value would leave the default in place, and the comparisons
        // below would then test the wrong amount.
        QVERIFY(gestor.AsignarValor("SALIDA", propiedad, valor, instancia));
        platform::ScopedMessageRecorder boxes;
        QCOMPARE(salida->strValorPAN(propiedad, instancia), pan);
        QCOMPARE(salida->strValorFIC(propiedad, instancia), fic);
        QCOMPARE(salida->strValorTablaPartidas(propiedad, instancia, false), tabla);
        QCOMPARE(salida->strValorTablaPartidas(propiedad, instancia, true), tablaRenta);
        // Titles are expected in call order: PAN, FIC, then the table twice. OTRO fails four
        // times, EPIGRAFE and MARCA twice, the other properties not at all.
        QStringList titulos;
        if (propiedad == "OTRO")
            titulos << "Valor PAN"
                    << "Valor FIC";
        if (propiedad == "OTRO" || propiedad == "EPIGRAFE" || propiedad == "MARCA")
            titulos << "Valor Tabla Partidas"
                    << "Valor Tabla Partidas";
        QCOMPARE(boxes->titles(), titulos);
        // The last box must name the data type of the property itself. For EPIGRAFE, 'RARO' is
        // replaced by 'EPIGRAFE'; the type is read back through strTipoDato so that its letter
        // case agrees with the message.
        if (!titulos.isEmpty())
            QCOMPARE(boxes->texts().last(),
                     desconocido(propiedad).replace("'RARO'",
                                                    "'" + salida->strTipoDato(propiedad) + "'"));
    }

    // Here the property is defined but the instance has lost its entry. Each conversion reports
    // this under its own title and returns an empty text.
    void textoSinValor()
    {
        Collection instancia = nuevo("SALIDA");
        instancia.remove("ENTERO");
        platform::ScopedMessageRecorder boxes;
        QCOMPARE(salida->strValorPAN("ENTERO", instancia), QString());
        QCOMPARE(salida->strValorFIC("ENTERO", instancia), QString());
        QCOMPARE(salida->strValorTablaPartidas("ENTERO", instancia, true), QString());
        QCOMPARE(boxes->titles(), (QStringList{"Valor PAN", "Valor FIC", "Valor Tabla Partidas"}));
    }

    // Builds the PAN map of a whole object. The name is passed in lower case to show that the
    // lookup ignores case, and the map already holds an entry with a key that no counter of SALIDA
    // produces.
    void macImp()
    {
        Collection instancia = nuevo("SALIDA");
        gestor.AsignarValor("SALIDA", "IMPORTE", cur("1234.5"), instancia);
        gestor.AsignarValor("SALIDA", "CODIGO", Variant(7), instancia);
        Collection mac;
        mac.add("previo", "K_99");
        platform::ScopedMessageRecorder boxes;
        // The unknown data type shows its box and leaves an empty text; the map is added
        // to, not emptied.
        QVERIFY(gestor.booObtenerMAC_IMP(instancia, "salida", mac));
        QCOMPARE(boxes->titles(), QStringList{"Valor PAN"});
        // Twelve properties and the earlier entry. Empty texts enter this map too, unlike the box
        // table, so K_11 (ENTERO at 0) and K_12 (the unknown type) both exist.
        QCOMPARE(mac.count(), 13);
        QCOMPARE(mac.item("K_99").toString(), QString("previo"));
        QCOMPARE(mac.item("K_1").toString(), QString("1.234,50"));
        QCOMPARE(mac.item("K_9").toString(), QString("007"));
        QCOMPARE(mac.item("K_11").toString(), QString());
        QCOMPARE(mac.item("K_12").toString(), QString());
    }

    // Adds two objects to one FIC map. Counter 2 belongs to FECHA in SALIDA and to LOCALIDAD in
    // OTROS, so the second call meets a key that is already taken.
    void macFicSobreDosObjetos()
    {
        Collection salidaValores = nuevo("SALIDA");
        gestor.AsignarValor("SALIDA", "FECHA", Variant("01-02-2004"), salidaValores);
        Collection otros = nuevo("OTROS");
        gestor.AsignarValor("OTROS", "LOCALIDAD", Variant("Bilbao"), otros);
        Collection mac;
        platform::ScopedMessageRecorder boxes;
        QVERIFY(gestor.booObtenerMAC_FIC(salidaValores, "SALIDA", mac));
        QCOMPARE(mac.count(), 12);
        QCOMPARE(mac.item("K_1").toString(), QString("0"));
        QCOMPARE(mac.item("K_2").toString(), QString("20040201"));
        // Drops the box that OTRO raised in the first call, leaving just those of the second.
        boxes->clear();
        // The collision and the missing counter each show a box and make the result false, but the
        // walk goes on: DIA still enters as K_30, the date under K_2 is kept, and the count goes
        // from 12 to 13.
        QVERIFY(!gestor.booObtenerMAC_FIC(otros, "OTROS", mac));
        QCOMPARE(boxes->titles(), (QStringList{"Obtener MAC FIC", "Contador"}));
        QCOMPARE(mac.item("K_2").toString(), QString("20040201"));
        QCOMPARE(mac.item("K_30").toString(), QString("0"));
        QCOMPARE(mac.count(), 13);
    }

    // With the flag set, keys come from the alternative counter and properties with "0" there are
    // left out. OTRO is among those, so its unknown type is not converted and no box appears.
    void contadorAlternativo()
    {
        Collection instancia = nuevo("SALIDA");
        Collection mac;
        platform::ScopedMessageRecorder boxes;
        QVERIFY(gestor.booObtenerMAC_IMP(instancia, "SALIDA", mac, true));
        QCOMPARE(claves(mac), (QStringList{"K_51", "K_52", "K_53"}));
        Collection fic;
        QVERIFY(gestor.booObtenerMAC_FIC(instancia, "SALIDA", fic, Variant(true)));
        // Defaults of IMPORTE, FECHA and REAL in FIC form: a zero amount is "0" and an empty date
        // is an empty text.
        QCOMPARE(pruebas::textos(fic), (QStringList{"0", "", "0"}));
        QCOMPARE(boxes->texts(), QStringList());
    }

    // Covers three calls: without text properties, with them, and again into a collection that is
    // already filled. Properties left at zero, such as REAL and CODIGO, give an empty table text
    // and get no entry.
    void tablaPartidas()
    {
        Collection instancia = nuevo("SALIDA");
        gestor.AsignarValor("SALIDA", "IMPORTE", cur("2.5"), instancia);
        gestor.AsignarValor("SALIDA", "FECHA", Variant("25122004"), instancia);
        gestor.AsignarValor("SALIDA", "TEXTO", Variant("abc"), instancia);
        gestor.AsignarValor("SALIDA", "LOGICO", Variant(true), instancia);
        gestor.AsignarValor("SALIDA", "ENTERO", Variant(3), instancia);
        Collection sin;
        platform::ScopedMessageRecorder boxes;
        // Without the flag no text property enters, whatever its data type.
        QVERIFY(gestor.booObtenerTablaPartidas(instancia, "SALIDA", sin));
        QCOMPARE(claves(sin), (QStringList{"K_101", "K_108", "K_111"}));
        // An entry is itself a collection holding the box number and the text. IMPORTE is in box
        // 101, and 2.5 passes through "2.50" to "250".
        const CollectionPtr fila = sin.item("K_101").toCollection();
        QCOMPARE(claves(*fila), (QStringList{"PARTIDA", "VALOR"}));
        QCOMPARE(fila->item("PARTIDA").toString(), QString("101"));
        QCOMPARE(fila->item("VALOR").toString(), QString("250"));
        // EPIGRAFE, MARCA and OTRO are text properties, so they are passed over before a
        // conversion could complain.
        QCOMPARE(boxes->texts(), QStringList());

        Collection con;
        QVERIFY(gestor.booObtenerTablaPartidas(instancia, "SALIDA", con, true));
        QCOMPARE(claves(con), (QStringList{"K_101", "K_102", "K_105", "K_108", "K_111"}));
        QCOMPARE(con.item("K_102").toCollection()->item("VALOR").toString(), QString("20041225"));
        // With the flag those three are converted as well; each shows one box and gets no entry,
        // yet the call still returns true.
        QCOMPARE(boxes->titles(), (QStringList{"Valor Tabla Partidas", "Valor Tabla Partidas",
                                               "Valor Tabla Partidas"}));

        boxes->clear();
        // Repeating the call meets K_101, K_108 and K_111 again. Each clash shows a box and the
        // rows already there stay, so a caller has to pass a collection without these boxes to get
        // true.
        QVERIFY(!gestor.booObtenerTablaPartidas(instancia, "SALIDA", sin));
        QCOMPARE(boxes->titles(), (QStringList(3, "Obtener Tabla de Partidas")));
        QCOMPARE(sin.count(), 3);
        QCOMPARE(sin.item("K_101").toCollection()->item("VALOR").toString(), QString("250"));
    }

    // An unknown object makes all three builders return false with one box each, and the map
    // handed in keeps what it had.
    void objetoNoDefinido()
    {
        Collection instancia, mapa;
        mapa.add("x", "K_1");
        platform::ScopedMessageRecorder boxes;
        QVERIFY(!gestor.booObtenerMAC_IMP(instancia, "NADA", mapa));
        QVERIFY(!gestor.booObtenerMAC_FIC(instancia, "NADA", mapa));
        QVERIFY(!gestor.booObtenerTablaPartidas(instancia, "NADA", mapa));
        QCOMPARE(boxes->titles(),
                 (QStringList{"Obtener MAC_IMP", "Obtener MAC_FIC", "Obtener Tabla de Partidas"}));
        QCOMPARE(mapa.count(), 1);
    }

    // clave is the text expected in the output key. It stays "antes" in the rows without a
    // counter, so a caller must look at the result before using the key.
    void contador_data()
    {
        QTest::addColumn<QString>("objeto");
        QTest::addColumn<QString>("propiedad");
        QTest::addColumn<bool>("tiene");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QStringList>("titulos");
        QTest::newRow("counter 12") << "SALIDA"
                                    << "OTRO" << true << "K_12" << QStringList();
        QTest::newRow("counter 30, lower case") << "otros"
                                                << "dia" << true << "K_30" << QStringList();
        QTest::newRow("no counter cell")
            << "OTROS"
            << "SIN_CONTADOR" << false << "antes" << QStringList{"Contador"};
        QTest::newRow("no property") << "OTROS"
                                     << "NADA" << false << "antes" << QStringList{"Contador"};
        // A missing object is reported under a different title from a missing property or an empty
        // counter cell.
        QTest::newRow("no object")
            << "NADA"
            << "DIA" << false << "antes" << QStringList{"Campo con contador"};
    }
    void contador()
    {
        QFETCH(QString, objeto);
        QFETCH(QString, propiedad);
        QFETCH(bool, tiene);
        QFETCH(QString, clave);
        QFETCH(QStringList, titulos);
        // Left empty on purpose: the key is found from the definition alone, with no value in the
        // instance.
        Collection instancia;
        QString key = "antes";
        platform::ScopedMessageRecorder boxes;
        QCOMPARE(gestor.booContador(objeto, propiedad, instancia, key), tiene);
        QCOMPARE(key, clave);
        QCOMPARE(boxes->titles(), titulos);
    }

    // Day, month and year are cut by position from eight characters, after blanks at the ends are
    // removed: 25|12|2004 becomes 20041225. A text of another length, such as the ten characters
    // with hyphens, gives an empty result.
    void fechaMEM_FIC_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("DDMMYYYY") << "25122004"
                                  << "20041225";
        QTest::newRow("blanks around") << " 01022004 "
                                       << "20040201";
        QTest::newRow("ten characters") << "25-12-2004"
                                        << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void fechaMEM_FIC()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(clsDefinicionObjeto::strFechaMEM_FIC(texto), esperado);
    }

    // Takes out the first point and leaves any later one, so "1.2.3" becomes "12.3". A text
    // without a point gives an empty result and not the text itself, so "250" is lost: callers
    // need a text that has its decimals.
    void quitarPuntoDecimal_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("2.50") << "2.50"
                              << "250";
        QTest::newRow("first point only") << "1.2.3"
                                          << "12.3";
        QTest::newRow("no point") << "250"
                                  << "";
        QTest::newRow("point at the end") << "12."
                                          << "12";
        QTest::newRow("empty") << ""
                               << "";
    }
    // Called on the class, with no definition loaded. The recorder shows that even the empty
    // results come without a box.
    void quitarPuntoDecimal()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        platform::ScopedMessageRecorder boxes;
        QCOMPARE(clsDefinicionObjeto::strQuitarPuntoDecimal(texto), esperado);
        QCOMPARE(boxes->texts(), QStringList());
    }
};

// The class is declared in a .cpp, so the meta-object code that moc makes for Q_OBJECT has to be
// included here, after the class is complete.
QZ_REGISTER_TEST(tst_clsDefinicionObjeto)
#include "tst_clsDefinicionObjeto.moc"
