/*
 * Checks the validation rules of a declaration, the texts of its errors, its word count and the
 * two maps made from its values. Most tests take the same path: prepare an Entorno, load the lines
 * of a valid declaration into a values collection, change a few properties with poner, then call
 * booValidar and compare the codes or descriptions it left. Because the starting point is valid,
 * an error can be put down to the changes of that row. The order of the errors is part of what is
 * compared.
 */
#include "Entorno.h"
#include "TestRegistry.h"

#include <QTest>

using namespace entorno;
using runtime::Collection;
using runtime::Currency;

namespace {

// Outside oracles: the NIE letter and the CIF control digit, the bank check digits.
QString nie(int numero) // X + 7 digits + letter of the number
{
    // The number is padded to seven digits and its remainder by 23 picks the letter. For 1234567
    // the remainder is 19, which gives "X1234567L".
    return "X" + QStringLiteral("%1").arg(numero, 7, 10, QLatin1Char('0')) +
           QString("TRWAGMYFPDXBNJZSQVHLCKE").at(numero % 23);
}
QString cif(const QString &letra, const QString &siete)
{
    int suma = 0;
    for (int i = 0; i < 7; ++i) {
        const int d = siete.at(i).digitValue();
        // i counts from zero, so the second, fourth and sixth digits are added as they are. The
        // others are doubled and the two digits of the result are added up.
        if (i % 2 == 1)
            suma += d;
        else
            suma += (2 * d) / 10 + (2 * d) % 10;
    }
    // "1234567" gives 2+2+6+4+1+6+5 = 26, so the control digit is 4 and "B" yields "B12345674".
    // The outer % 10 turns a 10 into 0 when the sum ends in zero.
    return letra + siete + QString::number((10 - suma % 10) % 10);
}

// "OBJ.PROP=value;..." written by the property's memory type.
bool poner(Entorno &e, Collection &valores, const QString &cambios)
{
    // Empty parts are skipped, so an empty list of changes or a trailing ";" does nothing. Changes
    // are applied from left to right, and a later one to the same property wins.
    for (const QString &c : cambios.split(';', Qt::SkipEmptyParts)) {
        // The text is cut at the first "=" only. "NOMBRE=" therefore gives an empty value, which
        // is how the rows blank a property.
        const QString destino = c.section('=', 0, 0), valor = c.section('=', 1);
        const QString obj = destino.section('.', 0, 0), prop = destino.section('.', 1);
        const QString tipo = e.objetos.strTipoMemoria(obj, prop);
        runtime::Variant v;
        if (tipo == "CUR") {
            Currency cur;
            if (!Currency::parse(valor, cur))
                return false;
            v = cur;
        } else if (tipo == "LNG") {
            // Text that is not a number becomes 0 here without failing, unlike the currency
            // branch.
            v = runtime::Variant::longValue(valor.toInt());
        } else if (tipo == "BOO") {
            // Only a capital "S" gives True; any other text gives False.
            v = valor == "S";
        } else {
            v = valor;
        }
        // A refused assignment stops the loop, with the earlier changes already in valores.
        if (!e.objetos.AsignarValor(obj, prop, v, printmodule::instancia(valores, obj)))
            return false;
    }
    return true;
}

} // namespace

class tst_Reglas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The build puts them there: without them the build is broken.
        QVERIFY2(QFile::exists(prn("F_ENT.TXT")), "the program folder has no print-module files");
    }

    // An empty list of codes means that the declaration must pass. Otherwise the codes are listed
    // in the order in which booValidar must add them, repeats included.
    void reglas_data()
    {
        QTest::addColumn<bool>("internet");
        QTest::addColumn<QString>("cambios");
        QTest::addColumn<QStringList>("codigos");
        const QString a = "DECLARANTE.";
        // The check digits are worked out by dc from the same bank, branch and account, so this
        // account passes until a row changes one part.
        const QString cuentaBuena = QString("DECLARANTE.ENTIDAD=2095;DECLARANTE.SUCURSAL=0001;"
                                            "DECLARANTE.DC=%1;DECLARANTE.CUENTA=1234567890")
                                        .arg(dc("2095", "0001", "1234567890"));
        QTest::newRow("correcta") << false << "" << QStringList{};
        // Only 095 is expected although the NIF is malformed too: a missing mandatory value keeps
        // the later complaint out of the list.
        QTest::newRow("obligatorio vacío, NIF malo")
            << false << a + "NOMBRE=;" + a + "NIF=123" << QStringList{"095"};
        // 12345678 leaves 14 when divided by 23, which calls for "Z", so "A" is wrong.
        QTest::newRow("letra del NIF") << false << a + "NIF=12345678A" << QStringList{"010"};
        QTest::newRow("persona dos palabras")
            << false << a + "NOMBRE=GARCIA ANA" << QStringList{"012"};
        // The same two words that give 012 with a personal NIF are enough with an "X" number; one
        // word gives 013.
        QTest::newRow("extranjero dos palabras")
            << false << a + "NIF=" + nie(1234567) + ";" + a + "NOMBRE=GARCIA ANA" << QStringList{};
        QTest::newRow("extranjero una palabra")
            << false << a + "NIF=" + nie(1234567) + ";" + a + "NOMBRE=GARCIA" << QStringList{"013"};
        QTest::newRow("entidad una palabra")
            << false << a + "NIF=" + cif("B", "1234567") + ";" + a + "NOMBRE=ZUBIAUR"
            << QStringList{};
        QTest::newRow("comas sin blancos")
            << false << a + "NOMBRE=GARCIA,LOPEZ,ANA" << QStringList{};
        // The extra commas do not count as words: only GARCIA and ANA remain, one short for a
        // person.
        QTest::newRow("comas, dos partes")
            << false << a + "NOMBRE=,GARCIA,,ANA," << QStringList{"012"};
        QTest::newRow("sección 4")
            << false << a + "ACT_EPI=123456;" + a + "ACT_CLA=4" << QStringList{"023"};
        QTest::newRow("sección 2")
            << false << a + "ACT_EPI=123456;" + a + "ACT_CLA=2" << QStringList{};
        // Class 9 goes unchecked here because the activity code has not been set.
        QTest::newRow("sin epígrafe") << false << a + "ACT_CLA=9" << QStringList{};
        QTest::newRow("111 periodo 12")
            << false << "OTROS.MODELO=111;DEC110.PERIODO=12" << QStringList{};
        QTest::newRow("110 periodo 5") << false << "DEC110.PERIODO=5" << QStringList{"006"};
        // Model and period are both reported, so the refused model does not stop the period check.
        QTest::newRow("112 periodo 13")
            << false << "OTROS.MODELO=112;DEC110.PERIODO=13" << QStringList{"005", "006"};
        QTest::newRow("cuenta correcta") << false << cuentaBuena << QStringList{};
        // DC is assigned twice. The 99 comes last and replaces the good digits.
        QTest::newRow("cuenta mal")
            << false << cuentaBuena + ";DECLARANTE.DC=99" << QStringList{"027"};
        QTest::newRow("casilla 35") << false << "DEC110.PARTIDA35=9999" << QStringList{"154"};
        QTest::newRow("todo cero")
            << false
            << "DEC110.PARTIDA01=0;DEC110.PARTIDA12=0;DEC110.PARTIDA23=0;DEC110.PARTIDA34=0;"
               "DEC110.PARTIDA35=0;DEC110.PARTIDA36=0;DEC110.PARTIDA39=0"
            << QStringList{};
        QTest::newRow("cuenta sin importe")
            << false << "DEC110.PARTIDA02=3;DEC110.PARTIDA34=5" << QStringList{"095"};
        // The two equal codes are for two different boxes, 02 and 13, as textosCompletos shows
        // through their descriptions.
        QTest::newRow("solo retención")
            << false << "DEC110.PARTIDA24=10;DEC110.PARTIDA36=1510;DEC110.PARTIDA39=1510"
            << QStringList{"095", "095"};
        QTest::newRow("39 no suma") << false << "DEC110.PARTIDA39=1" << QStringList{"156"};
        // The limit is 5% of box 36: 50 on 1000. Box 39 is set to 1000 + 49.99 = 1049.99 so that
        // the sum rule stays quiet and only 157 appears.
        QTest::newRow("recargo bajo") << false
                                      << "DEC110.PARTIDA23=1000;DEC110.PARTIDA36=1000;DEC110."
                                         "PARTIDA37=49.99;DEC110.PARTIDA39=1049.99"
                                      << QStringList{"157"};
        QTest::newRow("recargo justo") << false
                                       << "DEC110.PARTIDA23=1000;DEC110.PARTIDA36=1000;DEC110."
                                          "PARTIDA37=50;DEC110.PARTIDA39=1050"
                                       << QStringList{};
        QTest::newRow("aplazamiento Internet")
            << true << "OTROS.APLAZAM=S;" + cuentaBuena << QStringList{"203"};
        QTest::newRow("deuda en papel") << false << "OTROS.DEUDA=S" << QStringList{};
        const QString grande = "DEC110.PARTIDA23=%1;DEC110.PARTIDA36=%1;DEC110.PARTIDA39=%1";
        QTest::newRow("tope Internet") << true << grande.arg("99999999.99") << QStringList{};
        // One cent above the previous row crosses the limit. The two rows after this one show that
        // a bank account, or a declaration on paper, lifts it.
        QTest::newRow("tope Internet + 0,01")
            << true << grande.arg("100000000.00") << QStringList{"211"};
        QTest::newRow("tope con cuenta")
            << true << grande.arg("100000000.00") + ";" + cuentaBuena << QStringList{};
        QTest::newRow("tope en papel") << false << grande.arg("100000000.00") << QStringList{};
    }
    void reglas()
    {
        QFETCH(bool, internet);
        QFETCH(QString, cambios);
        QFETCH(QStringList, codigos);
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        // The path given to preparar selects the mode: a file for Internet, an empty string for
        // paper.
        QVERIFY(e.preparar(internet ? e.ruta("decl.110") : QString()));
        Collection valores, errs;
        QVERIFY(e.cargar(Declaracion::valida().lineas(), valores, errs));
        // Loading must leave no errors, since errs is passed on to booValidar and its codes are
        // compared whole.
        QCOMPARE(errs.count(), 0);
        // The reference goes first, so that the records checked below can be matched with
        // REF0000007.
        QVERIFY(poner(e, valores, "OTROS.REFERENCIA=REF0000007;" + cambios));
        // The four managers belong to e. They are handed over by address, so e has to outlive the
        // calls on d.
        printmodule::clsDeclaracion110 d;
        d.setIntNumeroDeclaracionProceso(7);
        d.clsGestorErrores = &e.errores;
        d.clsGestorObjetos = &e.objetos;
        d.clsGestorMensajes = &e.mensajes;
        d.clsGestorParametros = &e.parametros;
        QCOMPARE(d.booValidar(e.objetos, valores, errs), codigos.isEmpty());
        // The qualifier is needed: the fetched variable codigos hides the function of the same
        // name.
        QCOMPARE(entorno::codigos(errs), codigos);
        for (const runtime::Variant &v : errs) {
            const Collection &r = *v.toCollection();
            QCOMPARE(r.item(QStringLiteral("TIPO")).toString(), QStringLiteral("GRV"));
            QCOMPARE(r.item(QStringLiteral("REFERENCIA")).toString(), QStringLiteral("REF0000007"));
            QCOMPARE(r.item(QStringLiteral("CORRELATIVO")).toInteger(), int16_t(7));
            // Only the start is compared, because some descriptions carry the offending value or
            // name after the message.
            QVERIFY(r.item(QStringLiteral("DESCRIPCION"))
                        .toString()
                        .startsWith(e.mensaje(r.item(QStringLiteral("CODIGO")).toString())));
        }
        QCOMPARE(cajas->texts(), QStringList{});
    }

    void textosAnexos()
    {
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar());
        Collection valores, errs;
        QVERIFY(e.cargar(Declaracion::valida().lineas(), valores, errs));
        // ACT_EPI is filled in so that the class gets checked. The class is a single blank, which
        // must reach the description unchanged.
        QVERIFY(poner(e, valores,
                      "DECLARANTE.NIF=12345678A;DECLARANTE.ACT_EPI=1;DECLARANTE.ACT_CLA= "));
        printmodule::clsDeclaracion110 d;
        d.clsGestorErrores = &e.errores;
        d.clsGestorObjetos = &e.objetos;
        d.clsGestorMensajes = &e.mensajes;
        d.clsGestorParametros = &e.parametros;
        QVERIFY(!d.booValidar(e.objetos, valores, errs));
        QCOMPARE(descripciones(errs),
                 (QStringList{e.mensaje("010") + "12345678A", e.mensaje("023") + " "}));
        // an empty mandatory property names its description
        Collection otra, errs2;
        // A fresh pair of collections keeps the two errors above out of this comparison, while d
        // is used again as it is.
        QVERIFY(e.cargar(Declaracion::valida().lineas(), otra, errs2));
        QVERIFY(poner(e, otra, "DECLARANTE.NOMBRE="));
        QVERIFY(!d.booValidar(e.objetos, otra, errs2));
        QCOMPARE(
            descripciones(errs2),
            QStringList{e.mensaje("095") + e.objetos.strDescripcion("DECLARANTE", "NOMBRE", "C")});
    }

    // Texts that end in ":" name what they are about: the model refused, the box missing.
    void textosCompletos_data()
    {
        QTest::addColumn<QString>("cambios");
        QTest::addColumn<QStringList>("textos");
        // Period 1 is set along with the model so that the period rule adds no text of its own.
        QTest::newRow("modelo 112")
            << "OTROS.MODELO=112;DEC110.PERIODO=1"
            << QStringList{"Modelo de declaración no admitido (solo 110 o 111):112"};
        // An empty model is shown as two quotes, so the text does not end at the colon.
        QTest::newRow("sin modelo") << "OTROS.MODELO=;DEC110.PERIODO=1"
                                    << QStringList{"Modelo de declaración no admitido (solo 110 o "
                                                   "111):''"};
        QTest::newRow("perceptores sin importe")
            << "DEC110.PARTIDA02=3;DEC110.PARTIDA34=5"
            << QStringList{"Falta un dato obligatorio:Casilla 13"};
        QTest::newRow("solo retención")
            << "DEC110.PARTIDA24=10;DEC110.PARTIDA36=1510;DEC110.PARTIDA39=1510"
            << QStringList{"Falta un dato obligatorio:Casilla 02",
                           "Falta un dato obligatorio:Casilla 13"};
    }
    void textosCompletos()
    {
        QFETCH(QString, cambios);
        QFETCH(QStringList, textos);
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar());
        Collection valores, errs;
        QVERIFY(e.cargar(Declaracion::valida().lineas(), valores, errs));
        QVERIFY(poner(e, valores, cambios));
        printmodule::clsDeclaracion110 d;
        d.clsGestorErrores = &e.errores;
        d.clsGestorObjetos = &e.objetos;
        d.clsGestorMensajes = &e.mensajes;
        d.clsGestorParametros = &e.parametros;
        QVERIFY(!d.booValidar(e.objetos, valores, errs));
        QCOMPARE(descripciones(errs), textos);
    }

    void palabras_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("n");
        // Blanks and commas both separate words and a run of them counts as one break, so text
        // made only of separators gives 0.
        QTest::newRow("vacío") << "" << 0;
        QTest::newRow("blancos") << "  , ,, " << 0;
        QTest::newRow("tres") << "GARCIA LOPEZ ANA" << 3;
        QTest::newRow("comas") << "GARCIA,LOPEZ,ANA" << 3;
        QTest::newRow("extremos") << " ,GARCIA  ,, ANA, " << 2;
    }
    void palabras()
    {
        QFETCH(QString, texto);
        QFETCH(int, n);
        QCOMPARE(int(printmodule::clsDeclaracion110::intObtenerNumeroPalabras(texto)), n);
    }

    // Maps come back with the current declaration only; PDF_RESULTADO loses its dots in
    // the file-form map alone.
    void mapas()
    {
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar());
        Collection valores, errs;
        QVERIFY(e.cargar(Declaracion::valida().lineas(), valores, errs));
        QVERIFY(poner(e, valores, "OTROS.PDF_RESULTADO=1234567.89"));
        printmodule::clsDeclaracion110 d;
        Collection imp, fic;
        // Both maps start with an old entry, which would survive if the methods only added to what
        // they receive.
        imp.add(QString("viejo"), "K_VIEJO");
        fic.add(QString("viejo"), "K_VIEJO");
        QVERIFY(d.booObtenerMAC_IMP(e.objetos, valores, imp));
        QVERIFY(d.booObtenerMAC_FIC(e.objetos, valores, fic));
        QVERIFY(!imp.contains("K_VIEJO"));
        QVERIFY(!fic.contains("K_VIEJO"));
        QString clave;
        // The key of the property in the maps is asked of the object manager and not written out
        // here.
        QVERIFY(e.objetos.booContador("OTROS", "PDF_RESULTADO",
                                      printmodule::instancia(valores, "OTROS"), clave));
        QVERIFY2(imp.item(clave).toString().contains('.'), qPrintable(imp.item(clave).toString()));
        QVERIFY(!fic.item(clave).toString().contains('.'));
        // 1234567.89 has to keep all its digits when the dot goes, hence 123456789.
        QVERIFY(fic.item(clave).toString().contains("123456789"));
        // the box table: a row for each box with a value
        const Collection &tabla = *fic.item(QStringLiteral("TABLA_PARTIDAS")).toCollection();
        QVERIFY(tabla.contains("K_23"));
        QCOMPARE(tabla.item(QStringLiteral("K_23")).toCollection()->item("PARTIDA").toString(),
                 QStringLiteral("23"));
        QVERIFY(!tabla.contains("K_24"));
        QCOMPARE(cajas->texts(), QStringList{});
        // a second booNuevo on a filled set adds nothing
        QVERIFY(!d.booNuevo(e.objetos, valores));
        QCOMPARE(valores.count(), 4);
    }
};

QZ_REGISTER_TEST(tst_Reglas)
#include "tst_Reglas.moc"
