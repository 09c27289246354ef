#include "../platform/pdf417/BarcodeReader.h"
#include "../platform/print/PdfTools.h"
#include "Entorno.h"
#include "StormOracle.h"
#include "TestRegistry.h"

#include <QTest>

using namespace entorno;
using runtime::Collection;

class tst_Copias : public QObject
{
    Q_OBJECT

    QString bmp(Entorno &e, Collection &v)
    {
        QString s;
        e.objetos.RecuperarValor("OTROS", "PDF_BMP_01", s, printmodule::instancia(v, "OTROS"));
        return s;
    }
    // Loads, computes and makes the barcode of a valid declaration.
    bool preparada(Entorno &e, Collection &valores, Collection &lote, Collection &errs,
                   externals::clsPDF &barras, Collection &colPDF, bool internet = false)
    {
        if (!e.cargar(Declaracion::valida().lineas(), valores, errs, &lote))
            return false;
        if (!e.pv.booObtenerValoresCalculados(valores, lote, internet, false))
            return false;
        return e.pv.booObtenerFicheroPDF(valores, internet, false, barras, colPDF, errs,
                                         "REF0000001");
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!QFile::exists(prn("F_ENT.TXT")))
            QSKIP("the program folder has no print-module files");
    }

    void copias_data()
    {
        QTest::addColumn<int>("adm");
        QTest::addColumn<int>("inter");
        QTest::addColumn<int>("paginas");
        QTest::newRow("1+2") << 1 << 2 << 3;
        QTest::newRow("3+0") << 3 << 0 << 1;
        QTest::newRow("0+2") << 0 << 2 << 2;
        QTest::newRow("0+0") << 0 << 0 << 0;
    }
    void copias()
    {
        QFETCH(int, adm);
        QFETCH(int, inter);
        QFETCH(int, paginas);
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar(QString(), adm, inter));
        Collection valores, lote, errs, colPDF;
        externals::clsPDF barras;
        QVERIFY(preparada(e, valores, lote, errs, barras, colPDF));
        const QString imagen = bmp(e, valores);
        QVERIFY(QFile::exists(imagen));
        QVERIFY(e.pv.booImprimirDeclaracion(valores, "REF0000001", e.progreso));
        QCOMPARE(errs.count(), 0);
        QCOMPARE(cajas->texts(), QStringList{});
        // the bitmap goes once a copy was printed or prepared
        QCOMPARE(QFile::exists(imagen), adm == 0 && inter == 0);
        QString ejemplar;
        e.objetos.RecuperarValor("OTROS", "EJEMPLAR", ejemplar,
                                 printmodule::instancia(valores, "OTROS"));
        if (inter > 0)
            QCOMPARE(ejemplar, e.mensaje("123", "MEN"));
        else if (adm > 0)
            QCOMPARE(ejemplar, e.mensaje("122", "MEN"));
        const QStringList pdfs = e.pdfs();
        if (paginas == 0) {
            QVERIFY(pdfs.size() <= 1);
            if (!pdfs.isEmpty())
                QVERIFY(pdftools::pageCount(pdfs.first()) <= 0);
            return;
        }
        QCOMPARE(pdfs.size(), 1);
        QCOMPARE(pdftools::pageCount(pdfs.first()), paginas);
        const QList<QStringList> textos = pdftools::pages(pdfs.first());
        QCOMPARE(textos.size(), paginas);
        for (int i = 0; i < paginas; ++i) {
            const QString t = textos[i].join('\n');
            QVERIFY(t.contains("12345678Z"));
            const bool administracion = adm > 0 && i == 0;
            QVERIFY2(t.contains(e.mensaje(administracion ? "122" : "123", "MEN")), qPrintable(t));
        }
        QCOMPARE(pdftools::info(pdfs.first(), "Title"),
                 QStringLiteral("Mod.110 - Administración 1"));
    }

    // The administration copy's barcode, read back from the PDF, is "ZELPDF.TXT" compressed.
    void codigoDeBarras()
    {
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar(QString(), 1, 0));
        Collection valores, lote, errs, colPDF;
        externals::clsPDF barras;
        QVERIFY(preparada(e, valores, lote, errs, barras, colPDF));
        QFile zel(e.ruta("ZELPDF.TXT"));
        QVERIFY(zel.open(QIODevice::ReadOnly));
        const QByteArray registro = zel.readAll();
        QVERIFY(registro.endsWith("\r\n"));
        QCOMPARE(colPDF.count(), 1);
        QCOMPARE(colPDF.item(QStringLiteral("1")).toString().toLatin1() + "\r\n", registro);
        // host form: no lower case letters
        QCOMPARE(registro.toUpper(), registro);
        QVERIFY(registro.startsWith("PDF110110"));
        QVERIFY(e.pv.booImprimirDeclaracion(valores, "REF0000001", e.progreso));
        QCOMPARE(e.pdfs().size(), 1);
        QDir().mkpath(e.ruta("img"));
        pdftools::run("pdfimages", {"-png", e.pdfs().first(), e.ruta("img/i")});
        QByteArray leido;
        for (const QString &f : QDir(e.ruta("img")).entryList({"*.png"})) {
            const barcode::Decoded d = barcode::readPdf417(e.ruta("img/") + f);
            if (d.ok)
                leido = d.bytes;
        }
        QVERIFY(!leido.isEmpty());
        QByteArray expandido;
        QCOMPARE(storm::decompress(leido, expandido), 0u);
        QCOMPARE(expandido, registro);
        // the page as printed, at 300 dpi
        pdftools::run("pdftoppm",
                      {"-r", "300", "-png", "-singlefile", e.pdfs().first(), e.ruta("pagina")});
        const barcode::Decoded pagina = barcode::readPdf417(e.ruta("pagina.png"));
        QCOMPARE(pagina.bytes, leido);
        QCOMPARE(cajas->texts(), QStringList{});
    }

    // A record too long for one block: "213" and a failure on paper, nothing in an Internet run.
    void registroDemasiadoLargo_data()
    {
        QTest::addColumn<bool>("internet");
        QTest::newRow("papel") << false;
        QTest::newRow("Internet") << true;
    }
    void registroDemasiadoLargo()
    {
        QFETCH(bool, internet);
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar(internet ? e.ruta("decl.110") : QString(), 1, 0));
        // an incompressible preset of 2500 characters
        QString relleno;
        quint32 x = 12345;
        for (int i = 0; i < 2500; ++i) {
            x = x * 1103515245u + 12345u;
            relleno += QChar("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"[(x >> 16) % 36]);
        }
        QString def;
        QVERIFY(platform::readAnsiFile(prn("F_PDF.TXT"), def));
        const int nombre = def.indexOf(QRegularExpression("PDF110\\|[^|]*\\|NOMBRE\\|"));
        QVERIFY(nombre > 0);
        def.insert(nombre, "PDF110|-|RELLENO|TXT|2500|" + relleno + "|S|Relleno|||\r\n");
        QVERIFY(platform::writeAnsiFile(e.ruta("F_PDF.TXT"), def));
        QVERIFY(e.pdf.booFormatos_Cargar(e.ruta("F_PDF.TXT")));
        Collection valores, lote, errs, colPDF;
        externals::clsPDF barras;
        QVERIFY(e.cargar(Declaracion::valida().lineas(), valores, errs, &lote));
        QVERIFY(e.pv.booObtenerValoresCalculados(valores, lote, internet, false));
        QCOMPARE(
            e.pv.booObtenerFicheroPDF(valores, internet, false, barras, colPDF, errs, "REF0000001"),
            internet);
        QVERIFY(colPDF.item(QStringLiteral("1")).toString().contains(relleno.left(100)));
        QCOMPARE(bmp(e, valores), QString());
        if (internet) {
            QCOMPARE(errs.count(), 0);
        } else {
            QCOMPARE(codigos(errs), QStringList{"213"});
            QCOMPARE(errs.item(1).toCollection()->item(QStringLiteral("TIPO")).toString(),
                     QStringLiteral("GRV"));
            QCOMPARE(descripciones(errs), QStringList{e.mensaje("213")});
        }
        QCOMPARE(cajas->texts(), QStringList{});
    }

    // Copies only from a map built whole: a failed map prints no copy at all.
    void mapaFallido()
    {
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar(QString(), 0, 2));
        Collection valores, lote, errs, colPDF;
        externals::clsPDF barras;
        QVERIFY(preparada(e, valores, lote, errs, barras, colPDF));
        valores.remove(QStringLiteral("XMLIMP"));
        QVERIFY(!e.pv.booImprimirDeclaracion(valores, "REF0000001", e.progreso));
        QVERIFY(!cajas->texts().isEmpty());
        for (const QString &pdf : e.pdfs())
            QVERIFY(pdftools::pageCount(pdf) <= 0);
    }

    void copiasNoNumericas()
    {
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar(QString(), 1, 1));
        e.parametros.setStrParametro("COP_INT", "dos");
        Collection valores, lote, errs, colPDF;
        externals::clsPDF barras;
        QVERIFY(preparada(e, valores, lote, errs, barras, colPDF));
        QVERIFY(!e.pv.booImprimirDeclaracion(valores, "REF0000001", e.progreso));
        QCOMPARE(cajas->titles(), QStringList{"Imprimir Declaración"});
        for (const QString &pdf : e.pdfs())
            QVERIFY(pdftools::pageCount(pdf) <= 0);
    }
};

QZ_REGISTER_TEST(tst_Copias)
#include "tst_Copias.moc"
