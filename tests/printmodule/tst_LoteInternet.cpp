/*
 * Tests how a batch of declarations is filed over the Internet, with the module's classes called
 * directly in the test process: the check that the batch agrees with itself, the writing of the
 * filing file and the summary sheet printed from it. A batch is a list of value sets. lote() fills
 * them straight from short text rows where only the XMLIMP values matter, while generacion() takes
 * full declarations through calculation, barcode and accumulation. Each test builds its own
 * Entorno and batch, so no state passes from one case to the next.
 */
#include "../platform/print/PdfTools.h"
#include "CopiaCarpeta.h"
#include "Entorno.h"
#include "TestRegistry.h"
#include "filing/clsGestor_XML.h"

#include <QTest>

using namespace entorno;
using runtime::Collection;

namespace {

// Batch value sets: "model|exercise|period|NIF" each.
bool lote(Entorno &e, const QStringList &filas, Collection &lista)
{
    // Each row must have its four fields, as c[0] to c[3] are read without a check. A refused
    // value ends the batch with false, and lista then holds just the rows before it.
    for (const QString &f : filas) {
        const QStringList c = f.split('|');
        auto set = runtime::newCollection();
        printmodule::clsDeclaracion110 d;
        if (!d.booNuevo(e.objetos, *set))
            return false;
        Collection &x = printmodule::instancia(*set, "XMLIMP");
        // The origin is built from the row: model "110" and exercise "2004" give "KNM11004".
        // XML_COD_PERIODO is "1" whatever the period text says, so rows with different periods
        // differ in XML_PERIODO alone.
        if (!e.objetos.AsignarValor("XMLIMP", "XML_MODELO", c[0], x) ||
            !e.objetos.AsignarValor("XMLIMP", "XML_EJERCICIO",
                                    runtime::Variant::longValue(c[1].toInt()), x) ||
            !e.objetos.AsignarValor("XMLIMP", "XML_PERIODO", c[2], x) ||
            !e.objetos.AsignarValor("XMLIMP", "XML_NIF", c[3], x) ||
            !e.objetos.AsignarValor("XMLIMP", "XML_COD_PERIODO", QString("1"), x) ||
            !e.objetos.AsignarValor("XMLIMP", "XML_ORIGEN", "KNM" + c[0] + c[1].right(2), x) ||
            !e.objetos.AsignarValor("XMLIMP", "XML_NOMBRE", "NOMBRE " + c[3], x))
            return false;
        lista.add(set);
    }
    return true;
}

} // namespace

class tst_LoteInternet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The build puts them there: without them the build is broken.
        QVERIFY2(QFile::exists(prn("F_ENT.TXT")), "the program folder has no print-module files");
    }

    // An empty textos means the batch is accepted. Otherwise it lists the expected errors in
    // order, and the part after the bar is what the check adds to the message of that code.
    void comprobacion_data()
    {
        QTest::addColumn<QStringList>("filas");
        QTest::addColumn<QStringList>("textos"); // code|appended text
        const QString a = "110|2004|1er trimestre|12345678Z",
                      b = "110|2004|1er trimestre|87654321X";
        QTest::newRow("correcto") << QStringList{a, b} << QStringList{};
        // Blanks and letter case don't make a NIF different, yet the message shows it as written.
        // That is why two spaces follow the arrow here.
        QTest::newRow("NIF repetido") << QStringList{a, "110|2004|1er trimestre| 12345678z "}
                                      << QStringList{"110| ->  12345678z "};
        QTest::newRow("110 y 111")
            << QStringList{a, "111|2004|1er trimestre|87654321X"} << QStringList{"200|"};
        QTest::newRow("modelo 112")
            << QStringList{"112|2004|1er trimestre|12345678Z"} << QStringList{"005|112"};
        // The third row differs from the first in both exercise and period, but the 108 for the
        // exercise is the one reported for it: no 109 follows.
        QTest::newRow("NIF, periodo, ejercicio")
            << QStringList{a, "110|2004|1er trimestre|12345678Z", "110|2005|2º trimestre|11111111H"}
            << QStringList{"110| -> 12345678Z", "108|"};
        QTest::newRow("periodo") << QStringList{a, "110|2004|2º trimestre|87654321X"}
                                 << QStringList{"109|"};
    }
    void comprobacion()
    {
        QFETCH(QStringList, filas);
        QFETCH(QStringList, textos);
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar(e.ruta("envio.110")));
        Collection lista, errs, cabecera;
        QVERIFY(lote(e, filas, lista));
        // An entry left from before shows what happens to the header: an accepted batch replaces
        // it with four entries of its own, a refused one leaves it as the single entry.
        cabecera.add(QString("anterior"), "K_X");
        printmodule::clsPV110 &pv = e.pv;
        pv.setIntNumeroDeclaracionProceso(0);
        QCOMPARE(pv.booValidarModeloEjercicioPeriodoXML(lista, errs, cabecera), textos.isEmpty());
        QStringList esperado, real;
        // "110| -> 12345678Z" becomes "110:", the message of code 110 and then " -> 12345678Z". An
        // added text can't hold a bar itself, since section 1 stops at the next one.
        for (const QString &t : textos)
            esperado << t.section('|', 0, 0) + ":" + e.mensaje(t.section('|', 0, 0)) +
                            t.section('|', 1);
        for (const runtime::Variant &v : errs) {
            const Collection &r = *v.toCollection();
            real << r.item(QStringLiteral("CODIGO")).toString() + ":" +
                        r.item(QStringLiteral("DESCRIPCION")).toString();
            QCOMPARE(r.item(QStringLiteral("REFERENCIA")).toString(), QString(11, '-'));
        }
        // The lists are compared whole, so an extra error, a lacking one or a change of order
        // fails the case.
        QCOMPARE(real, esperado);
        if (!textos.isEmpty()) {
            QCOMPARE(cabecera.count(), 1);
            return;
        }
        // Header keys are "K_" and the number lngContador gives the property, asked for here so
        // that the test doesn't depend on the numbers themselves.
        auto clave = [&](const char *p) {
            return "K_" + QString::number(e.objetos.lngContador("XMLIMP", p));
        };
        QCOMPARE(cabecera.count(), 4);
        QCOMPARE(cabecera.keyAt(1), clave("XML_MODELO"));
        QCOMPARE(cabecera.item(1).toString(), QStringLiteral("110"));
        QCOMPARE(cabecera.keyAt(2), clave("XML_EJERCICIO"));
        QCOMPARE(cabecera.item(2).toLong(), 2004);
        QCOMPARE(cabecera.keyAt(3), clave("XML_COD_PERIODO"));
        QCOMPARE(cabecera.keyAt(4), clave("XML_ORIGEN"));
        QCOMPARE(cabecera.item(4).toString(), QStringLiteral("KNM11004"));
    }

    // Generator failures: more declarations than allowed, a file too large, anything else.
    void generacion_data()
    {
        QTest::addColumn<int>("declaraciones");
        QTest::addColumn<int>("tamano");
        QTest::addColumn<bool>("rutaMala");
        QTest::addColumn<QString>("codigo");
        // tamano is the limit given to the generator, not the size of a file: with 10, the file of
        // a single declaration is already too large. The 26 declarations go one past the maximum
        // of 25 set in generacion().
        QTest::newRow("bien") << 1 << 5000000 << false << "";
        QTest::newRow("más de 25") << 26 << 5000000 << false << "163";
        QTest::newRow("demasiado grande") << 1 << 10 << false << "106";
        QTest::newRow("otro fallo") << 1 << 5000000 << true << "107";
    }
    void generacion()
    {
        QFETCH(int, declaraciones);
        QFETCH(int, tamano);
        QFETCH(bool, rutaMala);
        QFETCH(QString, codigo);
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar(e.ruta("envio.110"), 0, 0));
        filing::clsGestor_XML xml;
        xml.setStrZELNET(e.ruta("ZELNET.TXT"));
        xml.setLngMaxDeclaraciones(25);
        xml.setLngMaxTamaño(tamano);
        QVERIFY(xml.booCargarFormato(prn("F_XML_110.TXT")));
        // The manager gets the address of a local object, so xml has to stay alive for the calls
        // made through e.pv below.
        e.pv.clsGestorXML = &xml;
        Collection lista, errs, cabecera;
        for (int i = 0; i < declaraciones; ++i) {
            // Every declaration needs its own NIF, or the batch check would refuse the repeated
            // one. The letter follows from the number modulo 23: 10000000 leaves 14, which picks Z
            // and gives 10000000Z.
            Declaracion d = Declaracion::valida();
            d.nif = QStringLiteral("%1").arg(10000000 + i) +
                    QString("TRWAGMYFPDXBNJZSQVHLCKE").at((10000000 + i) % 23);
            Collection valores, colPDF;
            auto pdf = runtime::newCollection();
            // The lambda puts a new set into lista before cargar() fills it, so the batch and the
            // load work on the same set. It is then fetched back as the last item, counting from
            // 1.
            QVERIFY(e.cargar(
                d.lineas(), valores, errs, &*[&] {
                    auto set = runtime::newCollection();
                    lista.add(set);
                    return set;
                }()));
            Collection &lote = *lista.item(lista.count()).toCollection();
            QVERIFY(e.pv.booObtenerValoresCalculados(valores, lote, true, false));
            externals::clsPDF barras;
            QVERIFY(e.pv.booObtenerFicheroPDF(valores, true, false, barras, *pdf, errs, "R"));
            QVERIFY(e.pv.booAcumularDeclaracionInternet(valores, pdf, errs, "R"));
        }
        QCOMPARE(errs.count(), 0);
        // This call fills cabecera, which the generator takes next, so it can't be left out even
        // though the batch is known to agree.
        QVERIFY(e.pv.booValidarModeloEjercicioPeriodoXML(lista, errs, cabecera));
        const QString destino = rutaMala ? e.ruta("no/hay/envio.110") : e.ruta("envio.110");
        QCOMPARE(e.pv.booGenerarFicheroInternet(destino, lista, errs, cabecera), codigo.isEmpty());
        QCOMPARE(codigos(errs), codigo.isEmpty() ? QStringList{} : QStringList{codigo});
        // A failure leaves exactly one error with the plain message of its code. Its reference has
        // ten dashes, against the eleven of the batch check.
        if (!codigo.isEmpty()) {
            QCOMPARE(descripciones(errs), QStringList{e.mensaje(codigo)});
            QCOMPARE(errs.item(1).toCollection()->item(QStringLiteral("REFERENCIA")).toString(),
                     QString(10, '-'));
            return;
        }
        QVERIFY(QFile::exists(destino));
        // one declaration: the summary page "02" alone
        QVERIFY(e.pv.booImprimirHojaInternet(lista, e.progreso));
        QCOMPARE(e.pdfs().size(), 1);
        QCOMPARE(pdftools::pageCount(e.pdfs().first()), 1);
        QCOMPARE(pdftools::info(e.pdfs().first(), "Title"),
                 QStringLiteral("Modelo 110 - Hoja Intenet"));
    }

    // Two declarations: the page "03" and a listing with a row each.
    void hojaYListado()
    {
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar(e.ruta("envio.110"), 0, 0));
        // No filing file is generated in this test, so one of 1234 bytes is written by hand for
        // the sheet to measure.
        QVERIFY(platform::writeAnsiFile(e.ruta("envio.110"), QString(1234, 'x')));
        Collection lista;
        QVERIFY(lote(e, {"110|2004|1er trimestre|12345678Z", "110|2004|1er trimestre|87654321X"},
                     lista));
        QVERIFY(e.pv.booImprimirHojaInternet(lista, e.progreso));
        QCOMPARE(e.pdfs().size(), 1);
        const QList<QStringList> paginas = pdftools::pages(e.pdfs().first());
        QCOMPARE(paginas.size(), 2);
        const QString listado = paginas[1].join('\n');
        QVERIFY2(listado.contains("12345678Z") && listado.contains("87654321X"),
                 qPrintable(listado));
        // lote() never sets XML_FIC_TAM, so the value found here was put into the batch by the
        // printing. The 1234 bytes read "1.234", with a dot for the thousands.
        QString tam;
        e.objetos.RecuperarValor("XMLIMP", "XML_FIC_TAM", tam,
                                 printmodule::instancia(*lista.item(1).toCollection(), "XMLIMP"));
        QCOMPARE(tam, QStringLiteral("1.234"));
        QCOMPARE(cajas->texts(), QStringList{});
    }

    // A sheet whose picture went away after the start prints without it: the sheet fails,
    // naming the picture.
    void hojaSinFondo_data()
    {
        QTest::addColumn<QStringList>("lineas");
        QTest::addColumn<QString>("imagen");
        QTest::newRow("una declaración")
            << QStringList{"110|2004|1er trimestre|12345678Z"} << "M11002.PNG";
        QTest::newRow("dos declaraciones")
            << QStringList{"110|2004|1er trimestre|12345678Z", "110|2004|1er trimestre|87654321X"}
            << "M11003.PNG";
    }
    void hojaSinFondo()
    {
        QFETCH(QStringList, lineas);
        QFETCH(QString, imagen);
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar(e.ruta("envio.110"), 0, 0));
        QVERIFY(platform::writeAnsiFile(e.ruta("envio.110"), QString(1234, 'x')));
        // The picture is removed from a copy of the folder, so the program folder the other tests
        // use stays complete.
        testsupport::copyFolder(vasquel("_WMF"), e.ruta("wmf"));
        QVERIFY(QFile::remove(e.ruta("wmf/" + imagen)));
        e.impresion->setStrRutaArchivo(e.ruta("wmf"));
        Collection lista;
        QVERIFY(lote(e, lineas, lista));
        QVERIFY(!e.pv.booImprimirHojaInternet(lista, e.progreso));
        QCOMPARE(e.pv.strFondoFallido(), imagen);
        // value(0) gives an empty string when no box was shown, so that case fails the comparison
        // instead of reading past the list.
        QCOMPARE(cajas->titles().value(0), QStringLiteral("Imprimir Preimpreso"));
    }
};

QZ_REGISTER_TEST(tst_LoteInternet)
#include "tst_LoteInternet.moc"
