/*
 * Tests how the data lines of a declaration are checked and loaded into the value objects. The
 * checks on line format and on record order are called directly with good and spoiled line lists,
 * and the load is judged by the values read back, the errors collected and the lines left over.
 * Each test builds its own Entorno and changes a valid declaration in one respect, so an error can
 * be traced to that change. Expected error texts are put together from the message table, in the
 * same order and spacing as the module uses.
 */
#include "Entorno.h"
#include "TestRegistry.h"

#include <QTest>

using namespace entorno;
using runtime::Collection;
using runtime::Currency;

class tst_CargaDeclaracion : public QObject
{
    Q_OBJECT

    Currency importe(Entorno &e, Collection &valores, const QString &prop)
    {
        // Reads one property of the DEC110 instance held in the value set; the type of the
        // variable passed selects what is read, here a Currency.
        Currency c;
        e.objetos.RecuperarValor("DEC110", prop, c, printmodule::instancia(valores, "DEC110"));
        return c;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The build puts them there: without them the build is broken.
        QVERIFY2(QFile::exists(prn("F_ENT.TXT")), "the program folder has no print-module files");
    }

    // Every bad line gives its own "050" records; the check goes on past them.
    void formatoTresLineasMalas()
    {
        // Records message boxes instead of letting them interrupt the run. Declared before
        // Entorno, it is still active while Entorno is destroyed.
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar());
        QStringList l = Declaracion::valida().lineas();
        // Three different defects: an unknown record kind after R01, an R01 cut down to its name
        // just before R04, and a box number that is not numeric at the end. The second index
        // already counts the line inserted first.
        l.insert(1, "X99  basura");
        l.insert(3, "R01");
        l << "P00IMzz+0000000000001";
        Collection lineas = coleccion(l), errs;
        QVERIFY(!e.pv.booComprobarFormatoRegistros(lineas, errs, "REF0000003"));
        // A bad line may give more than one record, so the count is a lower bound.
        QVERIFY(errs.count() >= 3);
        for (const QString &c : codigos(errs))
            QCOMPARE(c, QStringLiteral("050"));
        for (const runtime::Variant &v : errs)
            QCOMPARE(v.toCollection()->item("REFERENCIA").toString(), QStringLiteral("REF0000003"));
        // The same declaration without the bad lines must pass and leave its error list empty,
        // which shows that the errors above come from the inserted lines.
        Collection buenas = coleccion(Declaracion::valida().lineas()), ninguno;
        QVERIFY(e.pv.booComprobarFormatoRegistros(buenas, ninguno, "REF0000003"));
        QCOMPARE(ninguno.count(), 0);
    }

    void orden_data()
    {
        // Each entry of textos holds two message codes split by a bar; the test looks both up and
        // joins their texts into one expected description.
        QTest::addColumn<QStringList>("quitar"); // kinds removed
        QTest::addColumn<bool>("r05Doble");
        QTest::addColumn<bool>("r02Primero");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("correcta") << QStringList{} << false << false << QStringList{};
        QTest::newRow("R02 primero") << QStringList{} << false << true << QStringList{"125|051"};
        QTest::newRow("dos R05") << QStringList{} << true << false << QStringList{"125|124"};
        QTest::newRow("sin R05") << QStringList{"R05"} << false << false << QStringList{"125|124"};
    }
    void orden()
    {
        QFETCH(QStringList, quitar);
        QFETCH(bool, r05Doble);
        QFETCH(bool, r02Primero);
        QFETCH(QStringList, textos);
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar());
        QStringList l = Declaracion::valida().lineas();
        // Removes each line that starts with the given record name.
        for (const QString &k : quitar)
            l.erase(std::remove_if(l.begin(), l.end(),
                                   [&](const QString &s) { return s.startsWith(k); }),
                    l.end());
        // The copy goes to the very end, after the box lines.
        if (r05Doble)
            l << l.filter(QRegularExpression("^R05")).first();
        if (r02Primero)
            l.swapItemsAt(0, 1);
        Collection lineas = coleccion(l), errs;
        // The check must succeed exactly when the row expects no error text.
        QCOMPARE(e.pv.booComprobarCondicionesRegistros(lineas, errs, "REF0000001"),
                 textos.isEmpty());
        QStringList esperado;
        // The two texts are joined with no space between them, unlike the messages for amounts and
        // line types below.
        for (const QString &t : textos)
            esperado << e.mensaje(t.section('|', 0, 0)) + e.mensaje(t.section('|', 1, 1));
        QCOMPARE(descripciones(errs), esperado);
        QCOMPARE(cajas->texts(), QStringList{});
    }

    void referencia()
    {
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar());
        Declaracion d = Declaracion::valida();
        d.referencia = "1100000000042";
        QStringList l = d.lineas();
        // A second R04 with another reference is appended, to show that the first one is taken.
        Declaracion otra = d;
        otra.referencia = "SEGUNDA";
        l << otra.lineas().filter(QRegularExpression("^R04"));
        Collection lineas = coleccion(l);
        // The field is 15 wide and the reference has 13 characters, so trailing blanks are trimmed
        // before comparing.
        QCOMPARE(e.pv.strReferenciaDeclaracion(lineas, "R04", "REFERENCIA").trimmed(),
                 QStringLiteral("1100000000042"));
        // With just the R01 line there is no R04 to read, and the result is an empty string, not
        // an error.
        Collection sin = coleccion(QStringList{l.first()});
        QCOMPARE(e.pv.strReferenciaDeclaracion(sin, "R04", "REFERENCIA"), QString());
    }

    // Records through their maps, box lines by box number; the lines are consumed.
    void carga()
    {
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar());
        Declaracion d = Declaracion::valida();
        // Adds a negative box and, through entidad, an R03 record, so that more than the default
        // records go through the load. The extra "Z9" line must be passed over without an error.
        d.casillas[37] = -1234;
        d.entidad = "2095";
        Collection valores, errs;
        Collection lineas = coleccion(d.lineas() << "Z9 ignorada");
        printmodule::clsDeclaracion110 dec;
        QVERIFY(dec.booNuevo(e.objetos, valores));
        QVERIFY(e.pv.booCargarDeclaracion(lineas, valores, errs, "REF0000001"));
        QCOMPARE(lineas.count(), 0);
        QCOMPARE(errs.count(), 0);
        // The raw Currency value counts ten-thousandths, so it is the cents times 100: 150000
        // cents give 15000000, and -1234 cents give -123400.
        QCOMPARE(importe(e, valores, "PARTIDA23"), Currency::fromRaw(15000000));
        QCOMPARE(importe(e, valores, "PARTIDA37"), Currency::fromRaw(-123400));
        int32_t n = 0;
        e.objetos.RecuperarValor("DEC110", "PARTIDA01", n,
                                 printmodule::instancia(valores, "DEC110"));
        QCOMPARE(n, 2);
        QString nombre, modelo;
        e.objetos.RecuperarValor("DECLARANTE", "NOMBRE", nombre,
                                 printmodule::instancia(valores, "DECLARANTE"));
        e.objetos.RecuperarValor("OTROS", "MODELO", modelo,
                                 printmodule::instancia(valores, "OTROS"));
        QCOMPARE(nombre, QStringLiteral("GARCIA LOPEZ ANA"));
        QCOMPARE(modelo, QStringLiteral("110"));
        // For an amount kind the last two digits become decimals, so 1234 reads as 12.34 with its
        // zeros and sign kept. The kind is accepted with blanks around it and in lower case. A
        // count value comes back unchanged.
        QCOMPARE(e.pv.strConvertirValorFIC(" p00im ", "+0000001234"),
                 QStringLiteral("+00000012.34"));
        QCOMPARE(e.pv.strConvertirValorFIC("P00N0", "+000000003"), QStringLiteral("+000000003"));
        QCOMPARE(cajas->texts(), QStringList{});
    }

    // The limit of a 13-digit box is eleven nines and 99; every box line is still loaded.
    void limiteDeImporte()
    {
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar());
        Declaracion d = Declaracion::valida();
        // Thirteen nines fill the amount field exactly: 99999999999.99, or 999999999999900 in raw
        // Currency units.
        d.casillas[12] = 9999999999999LL;  // the limit
        d.casillas[13] = -9999999999999LL; // the limit, negative
        QStringList l = d.lineas();
        Collection valores, errs;
        QVERIFY(e.cargar(l, valores, errs));
        QCOMPARE(errs.count(), 0);
        QCOMPARE(importe(e, valores, "PARTIDA12"), Currency::fromRaw(999999999999900LL));
    }

    // One cent over the limit: a "125" record of 125, blank, 159 and the box number. The
    // record holds 13 digits, so boxes 20 and 21 get 12-digit properties here.
    void unCentimoMas()
    {
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QString pro;
        QVERIFY(platform::readAnsiFile(prn("OBJ_PRO.TXT"), pro));
        QStringList filas = pro.split("\r\n");
        // In the property table, column 2 is the property name and column 8 its number of digits.
        // Rows are split and joined on the same separator, so the other columns stay as shipped.
        for (QString &f : filas) {
            QStringList c = f.split('|');
            if (c.size() > 8 && (c[2] == "PARTIDA20" || c[2] == "PARTIDA21"))
                c[8] = "12";
            f = c.join('|');
        }
        pro = filas.join("\r\n");
        // The edited table goes into the temporary folder and must be in place before preparar()
        // loads it.
        e.objPro = e.ruta("OBJ_PRO.TXT");
        QVERIFY(platform::writeAnsiFile(e.objPro, pro));
        QVERIFY(e.preparar());
        // Confirms that the edit reached the loaded objects; otherwise the amounts below would fit
        // and the test would fail for another reason.
        QCOMPARE(e.objetos.lngNumero("DEC110", "PARTIDA20"), 12);
        Declaracion d = Declaracion::valida();
        QStringList l = d.lineas();
        // Twelve digits end at 999999999999, so 1000000000000 is one cent too many for boxes 20
        // and 21, with either sign. Box 19 holds the largest twelve-digit value and box 22 a
        // single cent; neither may give an error.
        l << "P00IM20+1000000000000"
          << "P00IM21-1000000000000"
          << "P00IM22+0000000000001"
          << "P00IM19+0999999999999";
        Collection valores, errs;
        QVERIFY(!e.cargar(l, valores, errs));
        const QString t = e.mensaje("125") + ' ' + e.mensaje("159");
        QCOMPARE(codigos(errs), (QStringList{"125", "125"}));
        QCOMPARE(descripciones(errs), (QStringList{t + "20", t + "21"}));
        // the line after them is loaded all the same
        QCOMPARE(importe(e, valores, "PARTIDA22"), Currency::fromRaw(100));
    }

    void casillaDesconocida()
    {
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar());
        QStringList l = Declaracion::valida().lineas();
        // Position 5 lies between box 1 and box 12, so known boxes stand on both sides of the
        // unknown one.
        l.insert(5, "P00IM99+0000000000100");
        Collection valores, errs;
        QVERIFY(!e.cargar(l, valores, errs));
        QCOMPARE(codigos(errs), QStringList{"158"});
        QCOMPARE(descripciones(errs), QStringList{e.mensaje("125") + e.mensaje("158") + "99"});
    }

    // A count line for an amount box ends the load after that line.
    void tipoDeLinea()
    {
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar());
        QStringList l = Declaracion::valida().lineas();
        // Box 12 takes an amount, but this line has the count kind. It becomes the sixth line,
        // after four R records and box 1.
        l.insert(5, "P00N012+000000003");
        Collection valores, errs, lineas = coleccion(l);
        // Calls the load directly because e.cargar() works on its own collection and would hide
        // how many lines were left.
        printmodule::clsDeclaracion110 dec;
        QVERIFY(dec.booNuevo(e.objetos, valores));
        QVERIFY(!e.pv.booCargarDeclaracion(lineas, valores, errs, "REF0000001"));
        QCOMPARE(codigos(errs), QStringList{"125"});
        QCOMPARE(descripciones(errs),
                 QStringList{e.mensaje("125") + ' ' + e.mensaje("207") + "12 P00N0"});
        // Of 12 lines, the six up to and including the bad one are consumed and six remain, so the
        // load stopped there.
        QCOMPARE(lineas.count(), l.size() - 6);
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so its moc output is included below;
// without it the meta-object code would be missing at link time.
QZ_REGISTER_TEST(tst_CargaDeclaracion)
#include "tst_CargaDeclaracion.moc"
