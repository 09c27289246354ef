/*
 * Runs clsGesVal110 against declarants and declarations built by the fixture and compares the
 * error records and reports with expected ones. initTestCase creates the object manager and code
 * lists once; each test then makes its own service and message recorder. The table tests start
 * from a form that passes, change a few fields with sin and expect "COD:CMP1" texts in rule order.
 * A broken rule shows up as a record in the error list, an internal failure as a recorded message,
 * and the two are checked separately.
 */
#include "FixturaReglas.h"
#include "TestRegistry.h"
#include "platform/CodePages.h"
#include "platform/MessageService.h"
#include "rules/clsGesVal110.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using pruebas::instancia;
using pruebas::resumen;
using rules::clsGesVal110;
using runtime::Collection;
using runtime::CollectionPtr;
using runtime::Variant;

namespace {

// A declarant that passes every rule: resident natural person, Bizkaia, street "CL",
// section 1 epigraph 6151, the bank account of the IBAN registry's Spanish example.
const QStringList kDeclaranteCorrecto = {"DOMICILIO=MAYOR 1",
                                         "MUNICIPIO=BILBAO",
                                         "NIF=12345678Z",
                                         "NOMBRE=GARCIA LOPEZ JUAN",
                                         "PROVINCIA=Bizkaia",
                                         "PRO_COD=48",
                                         "CP=48001",
                                         "SIGLAS=CL",
                                         "ACT_CLA=1",
                                         "ACT_EPI=6151",
                                         "ENTIDAD=2100",
                                         "SUCURSAL=0418",
                                         "DC=45",
                                         "CUENTA=0200051332"};

// One filled row and totals that pass.
const QStringList kDeclaracionCorrecta = {"EJERCICIO=2004", "PARTIDA01=2",    "PARTIDA12=1000",
                                          "PARTIDA23=150",  "PARTIDA36=1000", "PARTIDA37=50",
                                          "PARTIDA39=150"};

// Returns base with the given assignments replacing those of the same name; names not in base are
// added at the end, as PARTIDA34 is for the declaration. base is a copy, so the shared constants
// stay unchanged.
QStringList sin(QStringList base, const QStringList &cambios)
{
    for (const QString &c : cambios) {
        // The equals sign is part of the prefix, so a name matches only as a whole. Each change
        // must contain one: without it the prefix would be empty and match every entry.
        const QString nombre = c.left(c.indexOf('=') + 1);
        for (QString &b : base)
            if (b.startsWith(nombre))
                b = c;
        if (!base.contains(c))
            base << c;
    }
    return base;
}

} // namespace

// Qt Test runs initTestCase before the other slots and calls a slot ending in _data to fill the
// table of the slot it is named after.
class tst_clsGesVal110 : public QObject
{
    Q_OBJECT

    std::shared_ptr<objects::clsgestorObjetos> m_gestor;
    // Shared by the tests and not altered by them; missingListIsAFailure needs a different set and
    // builds its own.
    CollectionPtr m_listas;

    // Gives each test a fresh service, so headings, folder and language set by one do not reach
    // the next. "Titulo" becomes the key of the first result block, and the argument names the
    // object whose definitions the declaration rules use.
    std::unique_ptr<clsGesVal110> servicio(const QString &declaracion = "DEC110")
    {
        auto s = std::make_unique<clsGesVal110>();
        s->booInicializar(m_gestor, "DECLARANTE", declaracion, "Titulo", m_listas);
        s->strIdioma("C");
        return s;
    }

    CollectionPtr datos(const QStringList &declarante, const QStringList &declaracion)
    {
        const CollectionPtr d = runtime::newCollection();
        d->add(instancia(*m_gestor, "DECLARANTE", sin(kDeclaranteCorrecto, declarante)),
               "DECLARANTE");
        d->add(instancia(*m_gestor, "DEC110", sin(kDeclaracionCorrecta, declaracion)), "DEC110");
        return d;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The recorder has to exist before the load, because gestorPrueba does not hand back the
        // outcome; an empty recorder shows that loading raised no message.
        platform::ScopedMessageRecorder boxes;
        m_gestor = pruebas::gestorPrueba();
        m_listas = pruebas::listasPrueba();
        QVERIFY2(boxes->messages().empty(), qPrintable(boxes->texts().join('\n')));
    }

    void declarante_data()
    {
        QTest::addColumn<QStringList>("cambios");
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QStringList>("esperado");
        const QString c = "C";
        QTest::newRow("correct") << QStringList{} << c << QStringList{};
        // The control digits are not checked when all four bank fields are empty; one filled field
        // is enough to bring the rule in, as "9 only the account" shows.
        QTest::newRow("no bank data")
            << QStringList{"ENTIDAD=", "SUCURSAL=", "DC=", "CUENTA="} << c << QStringList{};
        // The words needed in the name depend on the NIF: one is enough for an entity, two for a
        // foreigner with an NIE, while a resident needs three.
        QTest::newRow("entity, one word")
            << QStringList{"NIF=B12345674", "NOMBRE=ACME"} << c << QStringList{};
        QTest::newRow("foreigner with NIE, two words")
            << QStringList{"NIF=X1234567L", "NOMBRE=JOHN SMITH"} << c << QStringList{};
        QTest::newRow("two blanks between words")
            << QStringList{"NOMBRE=GARCIA  LOPEZ JUAN"} << c << QStringList{};
        // Section 0 and epigraph 00000 belong together: 6151 is refused in section 0, and 00000 is
        // refused in section 1 although LISTA_EPIGRAFES_1 holds it.
        QTest::newRow("section 0, epigraph 00000")
            << QStringList{"ACT_CLA=0", "ACT_EPI=00000"} << c << QStringList{};
        // The fixture has no LISTA_EPIGRAFES_4, so the epigraph "zz" passes unchecked.
        QTest::newRow("section without epigraph list")
            << QStringList{"ACT_CLA=4", "ACT_EPI=zz"} << c << QStringList{};
        QTest::newRow("section 2")
            << QStringList{"ACT_CLA=2", "ACT_EPI=7231"} << c << QStringList{};
        QTest::newRow("Álava, code 1, postcode 01002")
            << QStringList{"PROVINCIA=Álava", "PRO_COD=1", "CP=01002"} << c << QStringList{};
        // The postcode stays 48001 while the province has code 1, and that passes: the postcode is
        // checked against the province list, not against the declarant's own province.
        QTest::newRow("Basque names")
            << QStringList{"PROVINCIA=Araba", "PRO_COD=1"} << "E" << QStringList{};
        QTest::newRow("postcode with blanks around")
            << QStringList{"CP= 48001 "} << c << QStringList{};

        QTest::newRow("1 mandatory")
            << QStringList{"MUNICIPIO="} << c << QStringList{"1:MUNICIPIO"};
        // A text of blanks counts as empty, and only the first missing field in definition order
        // is reported, so MUNICIPIO does not appear.
        QTest::newRow("1 first mandatory only")
            << QStringList{"DOMICILIO=  ", "MUNICIPIO="} << c << QStringList{"1:DOMICILIO"};
        QTest::newRow("3 resident, two words")
            << QStringList{"NOMBRE=GARCIA LOPEZ"} << c << QStringList{"3:NOMBRE"};
        // If the leading blank counted as a word, there would be three and the name would pass.
        QTest::newRow("3 leading blank is no word")
            << QStringList{"NOMBRE= GARCIA LOPEZ"} << c << QStringList{"3:NOMBRE"};
        QTest::newRow("3 foreigner, one word")
            << QStringList{"NIF=X1234567L", "NOMBRE=SMITH"} << c << QStringList{"3:NOMBRE"};
        // 12345678 leaves 14 on division by 23, which stands for Z, so A is wrong.
        QTest::newRow("7 wrong letter")
            << QStringList{"NIF=12345678A"} << c << QStringList{"7:NIF"};
        QTest::newRow("7 and 3, one word")
            << QStringList{"NIF=12345678A", "NOMBRE=ACME"} << c << QStringList{"7:NIF", "3:NOMBRE"};
        // The weighted sums are 95 for 21000418 and 105 for 0200051332. Modulo 11 they leave 7 and
        // 6, so the digits must be 11 - 7 = 4 and 11 - 6 = 5.
        QTest::newRow("9 wrong control digits") << QStringList{"DC=46"} << c << QStringList{"9:DC"};
        QTest::newRow("9 only the account")
            << QStringList{"ENTIDAD=", "SUCURSAL=", "DC=", "CUENTA=123"} << c
            << QStringList{"9:DC"};
        QTest::newRow("13 unknown province")
            << QStringList{"PROVINCIA=Madrid"} << c << QStringList{"13:PROVINCIA"};
        QTest::newRow("13 letter case counts")
            << QStringList{"PROVINCIA=BIZKAIA"} << c << QStringList{"13:PROVINCIA"};
        // Álava is the Spanish text of code 1, and with language E the name has to be Araba. An
        // unknown name gives 13 alone, without a complaint about the code.
        QTest::newRow("13 Spanish name, Basque user")
            << QStringList{"PROVINCIA=Álava", "PRO_COD=1", "CP=01002"} << "E"
            << QStringList{"13:PROVINCIA"};
        QTest::newRow("14 other code")
            << QStringList{"PRO_COD=20"} << c << QStringList{"14:PROVINCIA"};
        QTest::newRow("15 unknown street type")
            << QStringList{"SIGLAS=ZZ"} << c << QStringList{"15:SIGLAS"};
        QTest::newRow("15 empty Spanish text")
            << QStringList{"SIGLAS=XX"} << c << QStringList{"15:SIGLAS"};
        // An unknown section ends the activity check: epigraph 99999 brings no error 17.
        QTest::newRow("16 unknown section")
            << QStringList{"ACT_CLA=9", "ACT_EPI=99999"} << c << QStringList{"16:ACT_CLA"};
        QTest::newRow("17 section 0 with an epigraph")
            << QStringList{"ACT_CLA=0", "ACT_EPI=6151"} << c << QStringList{"17:ACT_EPI"};
        QTest::newRow("17 not in its list")
            << QStringList{"ACT_EPI=9999"} << c << QStringList{"17:ACT_EPI"};
        QTest::newRow("17 epigraph 00000 in section 1")
            << QStringList{"ACT_EPI=00000"} << c << QStringList{"17:ACT_EPI"};
        QTest::newRow("17 other section's list")
            << QStringList{"ACT_CLA=3", "ACT_EPI=7231"} << c << QStringList{"17:ACT_EPI"};
        QTest::newRow("19 four digits") << QStringList{"CP=4800"} << c << QStringList{"19:CP"};
        QTest::newRow("19 six digits") << QStringList{"CP=480011"} << c << QStringList{"19:CP"};
        QTest::newRow("19 letters") << QStringList{"CP=48ABC"} << c << QStringList{"19:CP"};
        QTest::newRow("19 unlisted province")
            << QStringList{"CP=49001"} << c << QStringList{"19:CP"};
        // CP is defined as not mandatory, so its absence gives 19 and not 1.
        QTest::newRow("19 empty") << QStringList{"CP="} << c << QStringList{"19:CP"};
        // Errors come in the order the rules run, not by code, so 19 stands before 15. One error
        // can also keep another away: Madrid gives 13 without 14, and section 9 gives 16 without
        // 17.
        QTest::newRow("every rule, in rule order")
            << QStringList{"DOMICILIO=", "NIF=12345678A", "NOMBRE=ACME", "PROVINCIA=Madrid",
                           "CP=4800",    "SIGLAS=ZZ",     "ACT_CLA=9",   "DC=46"}
            << c << QStringList{"1:DOMICILIO", "7:NIF",     "3:NOMBRE",   "13:PROVINCIA",
                                "19:CP",       "15:SIGLAS", "16:ACT_CLA", "9:DC"};
    }

    void declarante()
    {
        QFETCH(QStringList, cambios);
        QFETCH(QString, idioma);
        QFETCH(QStringList, esperado);
        platform::ScopedMessageRecorder boxes;
        auto s = servicio();
        s->strIdioma(idioma);
        const CollectionPtr inst =
            instancia(*m_gestor, "DECLARANTE", sin(kDeclaranteCorrecto, cambios));
        Collection errores;
        // The validation must append to the caller's list and not clear it. This item is plain
        // text, not a record, so it is removed before resumen reads the list.
        errores.add(QStringLiteral("earlier item"));
        const bool correcto = s->booValidarDeclarante(*inst, errores);

        QCOMPARE(errores.item(1).toString(), QStringLiteral("earlier item"));
        errores.remove(1);
        QCOMPARE(resumen(errores), esperado);
        // The result and the list have to agree: true exactly when nothing was added.
        QCOMPARE(correcto, esperado.isEmpty());
        for (const Variant &v : errores) {
            const CollectionPtr r = v.toCollection();
            QCOMPARE(r->count(), 5);
            QCOMPARE(r->keyAt(1), QStringLiteral("COD"));
            QCOMPARE(r->item("COD").type(), runtime::VarType::Long);
            QCOMPARE(r->item("OBJ").toString(), QStringLiteral("DECLARANTE"));
            QCOMPARE(r->item("CMP2").toString(), QString());
            QCOMPARE(r->item("TIP").toString(), QStringLiteral("GRAVE"));
            // Every named field is a property the caller can describe and focus.
            QVERIFY(
                !m_gestor->strDescripcion("DECLARANTE", r->item("CMP1").toString(), "C").isEmpty());
        }
        QVERIFY2(boxes->messages().empty(), qPrintable(boxes->texts().join('\n')));
    }

    // The boxes form eleven rows: count n, amount n + 11 and withheld n + 22, so row 5 is
    // PARTIDA05, PARTIDA16 and PARTIDA27. The box names expected for errors 101, 102, 103 and 105
    // follow from this.
    void declaracion_data()
    {
        QTest::addColumn<QStringList>("cambios");
        QTest::addColumn<QStringList>("esperado");
        const QStringList vacia = {"PARTIDA01=0", "PARTIDA12=0", "PARTIDA23=0",
                                   "PARTIDA36=0", "PARTIDA37=0", "PARTIDA39=0"};
        QTest::newRow("correct") << QStringList{} << QStringList{};
        // Length 12 means ten whole digits and two decimals, so 9999999999.99 still fits and
        // 10000000000 gives 18, with either sign.
        QTest::newRow("widest amount") << QStringList{"PARTIDA34=9999999999.99"} << QStringList{};
        // A negative count and amount also make a filled row. Withheld 0 is greater than -500, yet
        // no 105 is expected.
        QTest::newRow("negative filled row")
            << QStringList{"PARTIDA01=-1", "PARTIDA12=-500", "PARTIDA23=0"} << QStringList{};
        // The withheld part has to stay strictly below the amount of 1000: 999.99 passes and 1000
        // gives 105.
        QTest::newRow("withheld just below the amount")
            << QStringList{"PARTIDA23=999.99"} << QStringList{};
        // PARTIDA36 is 1000, so PARTIDA37 must reach 50; 49.99 gives 104, but 0 leaves the box out
        // of the check.
        QTest::newRow("5 % exactly") << QStringList{"PARTIDA37=50"} << QStringList{};
        QTest::newRow("no 5 % box") << QStringList{"PARTIDA37=0"} << QStringList{};
        QTest::newRow("total 0") << QStringList{"PARTIDA39=0"} << QStringList{};

        // For a mandatory number, 0 counts as missing.
        QTest::newRow("1 mandatory") << QStringList{"EJERCICIO=0"} << QStringList{"1:EJERCICIO"};
        QTest::newRow("18 too wide")
            << QStringList{"PARTIDA34=10000000000"} << QStringList{"18:PARTIDA34"};
        QTest::newRow("18 too wide, negative")
            << QStringList{"PARTIDA34=-10000000000"} << QStringList{"18:PARTIDA34"};
        // PARTIDA35 is assigned first, but the report follows definition order and names only the
        // first field that is too wide.
        QTest::newRow("18 first of two")
            << QStringList{"PARTIDA35=10000000000", "PARTIDA34=10000000000"}
            << QStringList{"18:PARTIDA34"};
        QTest::newRow("100 every box 0") << vacia << QStringList{"100:PARTIDA01"};
        QTest::newRow("101 count without amount")
            << QStringList{"PARTIDA05=3"} << QStringList{"101:PARTIDA16"};
        QTest::newRow("101 row 11") << QStringList{"PARTIDA11=1"} << QStringList{"101:PARTIDA22"};
        QTest::newRow("102 amount without count")
            << QStringList{"PARTIDA16=1000"} << QStringList{"102:PARTIDA05"};
        // 50 is withheld with no count and no amount: the missing count gives 103 on PARTIDA05,
        // and 50 not being below 0 gives 105 on PARTIDA27.
        QTest::newRow("103 and 105 withheld alone")
            << QStringList{"PARTIDA27=50"} << QStringList{"103:PARTIDA05", "105:PARTIDA27"};
        QTest::newRow("105 withheld equal to amount")
            << QStringList{"PARTIDA23=1000"} << QStringList{"105:PARTIDA23"};
        QTest::newRow("104 below 5 %")
            << QStringList{"PARTIDA37=49.99"} << QStringList{"104:PARTIDA37"};
        // The value at fault is in PARTIDA39, while the error names PARTIDA38.
        QTest::newRow("106 negative total")
            << QStringList{"PARTIDA39=-0.01"} << QStringList{"106:PARTIDA38"};
        // Row errors come before those on the whole form, and 106 before 104. Error 100 appears
        // although PARTIDA02 is 3 and PARTIDA26 is 50: a count or a withheld sum alone does not
        // satisfy that rule.
        QTest::newRow("every rule, in rule order")
            << QStringList{"EJERCICIO=0",  "PARTIDA34=10000000000", "PARTIDA01=0",
                           "PARTIDA12=0",  "PARTIDA23=0",           "PARTIDA02=3",
                           "PARTIDA26=50", "PARTIDA39=-1",          "PARTIDA37=1"}
            << QStringList{"1:EJERCICIO",   "18:PARTIDA34",  "101:PARTIDA13", "103:PARTIDA04",
                           "105:PARTIDA26", "100:PARTIDA01", "106:PARTIDA38", "104:PARTIDA37"};
    }

    void declaracion()
    {
        QFETCH(QStringList, cambios);
        QFETCH(QStringList, esperado);
        platform::ScopedMessageRecorder boxes;
        auto s = servicio();
        const CollectionPtr inst =
            instancia(*m_gestor, "DEC110", sin(kDeclaracionCorrecta, cambios));
        Collection errores;
        const bool correcto = s->booValidarDeclaracion(*inst, errores);
        QCOMPARE(resumen(errores), esperado);
        QCOMPARE(correcto, esperado.isEmpty());
        for (const Variant &v : errores) {
            QCOMPARE(v.toCollection()->item("OBJ").toString(), QStringLiteral("DEC110"));
            QCOMPARE(v.toCollection()->item("TIP").toString(), QStringLiteral("GRAVE"));
        }
        QVERIFY2(boxes->messages().empty(), qPrintable(boxes->texts().join('\n')));
    }

    // Lengths whose nines are no currency value are failures, not findings; a length
    // that forms one still counts.
    void amountLengthOutOfRange()
    {
        platform::ScopedMessageRecorder boxes;
        auto s = servicio("DEC_MAL");
        const CollectionPtr inst = instancia(*m_gestor, "DEC_MAL", {"IMPORTE_C=10"});
        Collection errores;
        QVERIFY(!s->booValidarDeclaracion(*inst, errores));
        // At length 3 the same two-decimal pattern gives a limit of 9.99, so 10 is too wide. Error
        // 100 follows because DEC_MAL has no PARTIDA boxes to fill.
        QCOMPARE(resumen(errores), (QStringList{"18:IMPORTE_C", "100:PARTIDA01"}));
        // One message for IMPORTE_A, of length 15, and one for IMPORTE_B, of length 0.
        QCOMPARE(boxes->titles().count("Campos obligatorios"), 2);
    }

    void missingListIsAFailure()
    {
        platform::ScopedMessageRecorder boxes;
        auto s = servicio();
        // A new set of lists, so removing SIGLAS does not touch m_listas.
        const CollectionPtr listas = pruebas::listasPrueba();
        listas->remove("SIGLAS");
        s->colListas(listas);
        // The bank check runs after the street type check, so its error 9 shows that the
        // validation went on.
        const CollectionPtr inst =
            instancia(*m_gestor, "DECLARANTE", sin(kDeclaranteCorrecto, {"DC=46"}));
        Collection errores;
        QVERIFY(!s->booValidarDeclarante(*inst, errores));
        // The later rules still ran.
        QCOMPARE(resumen(errores), QStringList{"9:DC"});
        QCOMPARE(boxes->titles(), QStringList{"booValidarDeclarante"});
    }

    // Entries "K_1" to "K_" + count are visited; a gap is reported and skipped.
    void postcodeSearchGoesOnPastAMissingEntry()
    {
        platform::ScopedMessageRecorder boxes;
        auto s = servicio();
        // Three entries make the search visit K_1, K_2 and K_3. K_2 is missing and gives the
        // message, K_3 holds code 48 and matches the start of 48001, and K_20 only brings the
        // count to 3.
        Collection provincias;
        provincias.add(pruebas::entrada("1", "Álava", "Araba"), "K_1");
        provincias.add(pruebas::entrada("48", "Bizkaia", "Bizkaia"), "K_3");
        provincias.add(pruebas::entrada("20", "Gipuzkoa", "Gipuzkoa"), "K_20");
        Collection errores;
        // Valid, but the trapped failure still makes the result false.
        QVERIFY(!s->booValidarCodigoPostal("48001", provincias, errores));
        QCOMPARE(resumen(errores), QStringList{});
        QCOMPARE(boxes->titles(), QStringList{"Validar Código Postal"});
    }

    void lookups()
    {
        platform::ScopedMessageRecorder boxes;
        auto s = servicio();
        const Collection &provincias = *m_listas->item("PROVINCIAS").toCollection();
        bool encontrada = true;
        int32_t codigo = 0;
        QVERIFY(s->booValidarProvincia(provincias, "Gipuzkoa", encontrada, "C", codigo));
        QVERIFY(encontrada);
        QCOMPARE(codigo, 20);
        // A non-zero mark, so that a reset to 0 on failure would show.
        codigo = 7;
        QVERIFY(!s->booValidarProvincia(provincias, "Madrid", encontrada, "C", codigo));
        QVERIFY(!encontrada);
        QCOMPARE(codigo, 7); // left as it was
        codigo = 0;
        QVERIFY(!s->booValidarProvincia(provincias, "Gipuzkoa", encontrada, "X", codigo));
        QVERIFY(!encontrada);

        // Municipalities are searched by position.
        Collection municipios;
        municipios.add(pruebas::entrada("20", "Bilbao", "Bilbo"), "A");
        municipios.add(pruebas::entrada("0", "Ninguno", "Bat ere ez"), "B");
        QVERIFY(s->booValidarMunicipio(municipios, "Bilbo", encontrada, "E", codigo));
        QCOMPARE(codigo, 20);
        // Found and valid are two answers: the name is there, so encontrada is true, but its code
        // 0 makes the result false.
        QVERIFY(!s->booValidarMunicipio(municipios, "Ninguno", encontrada, "C", codigo));
        QVERIFY(encontrada);
        QCOMPARE(codigo, 0);

        const Collection &secciones = *m_listas->item("SECCIONES").toCollection();
        QString seccion = "x";
        QVERIFY(s->booValidarSeccion(secciones, "2", encontrada, "C", seccion));
        QCOMPARE(seccion, QStringLiteral("2"));
        // Unlike codigo in the province search, seccion is emptied when nothing is found.
        QVERIFY(!s->booValidarSeccion(secciones, "7", encontrada, "C", seccion));
        QVERIFY(!encontrada);
        QCOMPARE(seccion, QString());

        const Collection &epigrafes = *m_listas->item("LISTA_EPIGRAFES_1").toCollection();
        QVERIFY(s->booValidarEpigrafe(epigrafes, "6591", encontrada, "C", codigo));
        QCOMPARE(codigo, 6591);
        QVERIFY(!s->booValidarEpigrafe(epigrafes, "00000", encontrada, "C", codigo));
        QVERIFY(encontrada); // found, but its code is 0

        const Collection &siglas = *m_listas->item("SIGLAS").toCollection();
        // Lower case is accepted here, while province names must match in letter case. XX is in
        // the list but fails for its empty Spanish text.
        QVERIFY(s->booValidarSiglas(siglas, "av"));
        QVERIFY(!s->booValidarSiglas(siglas, "XX"));
        QVERIFY(!s->booValidarSiglas(siglas, "ZZ"));
        QVERIFY(boxes->messages().empty());
    }

    // ---- Whole form and report ----

    void wholeFormCorrect()
    {
        platform::ScopedMessageRecorder boxes;
        QTemporaryDir carpeta;
        auto s = servicio();
        s->strCarpetaTrabajo(carpeta.path());
        s->AgregarMsg("Modelo ", "K_1");
        CollectionPtr resultado = runtime::newCollection();
        // Old content must be gone afterwards, or the count of 3 and the key order below would not
        // hold.
        resultado->add(QStringLiteral("stale"));
        QVERIFY(s->booValidarModelo110(*datos({}, {}), resultado, "E"));
        QCOMPARE(resultado->count(), 3);
        QCOMPARE(resultado->keyAt(1), QStringLiteral("Titulo"));
        QCOMPARE(resultado->keyAt(2), QStringLiteral("DECLARANTE"));
        QCOMPARE(resultado->keyAt(3), QStringLiteral("DEC110"));
        QCOMPARE(resultado->item(1).toCollection()->item(1).toString(),
                 QStringLiteral("Modelo 110"));
        // Item 3 of each block is its error list. Blocks exist even when these lists are empty, so
        // errors have to be looked for inside them.
        for (const Variant &bloque : *resultado)
            QCOMPARE(bloque.toCollection()->item(3).toCollection()->count(), 0);
        QVERIFY(!s->booExistenErrores(*resultado));
        // With nothing to report the call succeeds and leaves no file.
        QVERIFY(s->booMostrarErrores(*resultado, *m_listas->item("ERRORES").toCollection()));
        QVERIFY(!QFile::exists(carpeta.filePath("Errores.txt")));
        QVERIFY(boxes->messages().empty());
    }

    void wholeFormDeclarantFails()
    {
        platform::ScopedMessageRecorder boxes;
        QTemporaryDir carpeta;
        auto s = servicio();
        s->strCarpetaTrabajo(carpeta.path());
        s->AgregarMsg("Validación del modelo ", "K_1");
        s->AgregarMsg("Declarante: ", "K_2");
        s->AgregarMsg("Datos del declarante", "K_3");
        s->AgregarMsg("Declaración", "K_5");
        // A null pointer is a valid start: the validation creates the collection.
        CollectionPtr resultado;
        // The declaration is wrong too, but its rules do not run.
        QVERIFY(!s->booValidarModelo110(
            *datos({"NOMBRE=GARCÍA LÓPEZ", "SIGLAS=ZZ"}, {"EJERCICIO=0"}), resultado, "C"));
        QCOMPARE(resultado->count(), 2);
        QVERIFY(!resultado->contains("DEC110"));
        const CollectionPtr bloque = resultado->item("DECLARANTE").toCollection();
        QCOMPARE(bloque->item(1).toString(), QStringLiteral("Datos del declarante"));
        QCOMPARE(bloque->item(2).toString(), QStringLiteral("GARCÍA LÓPEZ"));
        QCOMPARE(resumen(*bloque->item(3).toCollection()), (QStringList{"3:NOMBRE", "15:SIGLAS"}));
        QVERIFY(s->booExistenErrores(*resultado));

        QVERIFY(s->booMostrarErrores(*resultado, *m_listas->item("ERRORES").toCollection()));
        QFile informe(carpeta.filePath("Errores.txt"));
        QVERIFY(informe.open(QIODevice::ReadOnly));
        // The report is compared byte by byte, as ANSI text with CRLF line ends. Each error line
        // joins the code, the type, the Spanish text of that code from ERRORES and the field name.
        const QByteArray esperado =
            platform::toAnsi(QStringLiteral("-----------------------------------------\r\n"
                                            " * Validación del modelo 110\r\n"
                                            "   Declarante: GARCÍA LÓPEZ * \r\n"
                                            "-----------------------------------------\r\n"
                                            " - Datos del declarante GARCÍA LÓPEZ - \r\n"
                                            "   3 GRAVE Error número 3 NOMBRE \r\n"
                                            "   15 GRAVE Error número 15 SIGLAS \r\n"));
        QCOMPARE(informe.readAll(), esperado);
        QVERIFY(boxes->messages().empty());
    }

    void wholeFormDeclarationBlock()
    {
        platform::ScopedMessageRecorder boxes;
        auto s = servicio();
        s->AgregarMsg("Declaración", "K_5");
        CollectionPtr resultado;
        QVERIFY(!s->booValidarModelo110(*datos({}, {"PARTIDA39=-1"}), resultado, "C"));
        const CollectionPtr bloque = resultado->item("DEC110").toCollection();
        QCOMPARE(bloque->item(1).toString(), QStringLiteral("Declaración"));
        QCOMPARE(bloque->item(2).toString(), QString());
        QCOMPARE(resumen(*bloque->item(3).toCollection()), QStringList{"106:PARTIDA38"});
    }

    void headings()
    {
        platform::ScopedMessageRecorder boxes;
        auto s = servicio();
        s->AgregarMsg("Uno ", "K_1");
        // Differs from K_1 only in letter case and counts as a duplicate: it is reported and the
        // first text stays, which gives "Uno 110".
        s->AgregarMsg("Otro", "k_1");
        QCOMPARE(boxes->titles(), QStringList{"Agregar mensaje al Gestor de Validaciones"});
        CollectionPtr resultado;
        s->booValidarModelo110(*datos({}, {}), resultado, "C");
        QCOMPARE(resultado->item(1).toCollection()->item(1).toString(), QStringLiteral("Uno 110"));

        // Without headings the blocks are still built: the title is the bare 110 and the other two
        // headings are empty.
        s->VaciarMsg();
        s->booValidarModelo110(*datos({}, {}), resultado, "C");
        QCOMPARE(resultado->item(1).toCollection()->item(1).toString(), QStringLiteral("110"));
        QCOMPARE(resultado->item(1).toCollection()->item(2).toString(),
                 QStringLiteral("GARCIA LOPEZ JUAN"));
        QCOMPARE(resultado->item(2).toCollection()->item(1).toString(), QString());
        QCOMPARE(resultado->item(3).toCollection()->item(1).toString(), QString());
    }

    // Without a folder of its own the report goes where the program may write.
    void reportInWritableProgramFolder()
    {
        platform::ScopedMessageRecorder boxes;
        QTemporaryDir carpeta;
        const QByteArray anterior = qgetenv("QZ_PROGRAM_DIR");
        qputenv("QZ_PROGRAM_DIR", QFile::encodeName(carpeta.path()));
        auto s = servicio();
        CollectionPtr resultado;
        // The one-digit postcode provides an error, because without one no report is written.
        s->booValidarModelo110(*datos({"CP=1"}, {}), resultado, "C");
        const bool escrito =
            s->booMostrarErrores(*resultado, *m_listas->item("ERRORES").toCollection());
        // The variable is put back before the QVERIFY calls, since a failing QVERIFY leaves the
        // function at once and would skip this line.
        qputenv("QZ_PROGRAM_DIR", anterior);
        QVERIFY(escrito);
        QVERIFY(QFile::exists(carpeta.filePath("Errores.txt")));
    }

    void unreadableResultCountsAsErrors()
    {
        platform::ScopedMessageRecorder boxes;
        auto s = servicio();
        Collection resultado;
        // A text where a block is expected makes the reading fail. The answer is then true, so an
        // unreadable result is not taken for one without errors.
        resultado.add(QStringLiteral("not a block"));
        QVERIFY(s->booExistenErrores(resultado));
        QCOMPARE(boxes->titles(), QStringList{"Existen Errores"});
    }
};

// The .moc file is included below because the Q_OBJECT class is defined in a source file and not
// in a header.
QZ_REGISTER_TEST(tst_clsGesVal110)
#include "tst_clsGesVal110.moc"
