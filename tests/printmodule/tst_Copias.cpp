/*
 * Tests the printed copies of a declaration and the PDF417 barcode on them, from the loaded values
 * to the finished PDF. The usual path is load, calculated values, barcode bitmap, print, and each
 * step needs what the one before it left in the value set. The results are then examined from
 * outside the module: page texts, title and images come from PDF tools, and the barcode is decoded
 * and decompressed to be compared with the record it was made from. The remaining tests make one
 * step fail and check that no page comes out, or that the right error is recorded.
 */
#include "../platform/pdf417/BarcodeReader.h"
#include "../platform/print/PdfTools.h"
#include "Entorno.h"
#include "Iconv.h"
#include "StormOracle.h"
#include "TestRegistry.h"

#include <QImage>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

using namespace entorno;
using runtime::Collection;

class tst_Copias : public QObject
{
    Q_OBJECT

    QString bmp(Entorno &e, Collection &v)
    {
        // booObtenerFicheroPDF leaves the path of the barcode picture in this property; it is
        // empty when no picture was made.
        QString s;
        e.objetos.RecuperarValor("OTROS", "PDF_BMP_01", s, printmodule::instancia(v, "OTROS"));
        return s;
    }
    // Loads, computes and makes the barcode of a valid declaration.
    bool preparada(Entorno &e, Collection &valores, Collection &lote, Collection &errs,
                   externals::clsPDF &barras, Collection &colPDF, bool internet = false)
    {
        // The order matters: the load creates both value sets, the calculation fills in derived
        // values, and the barcode record is built from the result. The first step to fail ends the
        // chain with false. The caller keeps barras and colPDF, so both last through the printing.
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
        // The build puts them there: without them the build is broken.
        QVERIFY2(QFile::exists(prn("F_ENT.TXT")), "the program folder has no print-module files");
    }

    void copias_data()
    {
        // The two counts are what the parameter file asks for. Administration copies give one page
        // however many are asked for, so 3+0 expects one page, while interesado copies give a page
        // each, so 1+2 expects three.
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
        // The path is read before printing, because the picture file may be gone afterwards.
        const QString imagen = bmp(e, valores);
        QVERIFY(QFile::exists(imagen));
        QVERIFY(e.pv.booImprimirDeclaracion(valores, "REF0000001", e.progreso));
        QCOMPARE(errs.count(), 0);
        QCOMPARE(cajas->texts(), QStringList{});
        // the bitmap goes once a copy was printed or prepared
        QCOMPARE(QFile::exists(imagen), adm == 0 && inter == 0);
        // The label keeps the value of the last copy made. Interesado copies come after the
        // administration copy, so their label wins when both kinds are printed.
        QString ejemplar;
        e.objetos.RecuperarValor("OTROS", "EJEMPLAR", ejemplar,
                                 printmodule::instancia(valores, "OTROS"));
        if (inter > 0)
            QCOMPARE(ejemplar, e.mensaje("123", "MEN"));
        else if (adm > 0)
            QCOMPARE(ejemplar, e.mensaje("122", "MEN"));
        const QStringList pdfs = e.pdfs();
        // With no copies there may be no file at all, or a file without pages. The checks below
        // need a page, so the test ends here.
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
            // The administration page, if asked for, is the first; the rest carry the interesado
            // label. For 0+2 the first page is already an interesado copy.
            const bool administracion = adm > 0 && i == 0;
            QVERIFY2(t.contains(e.mensaje(administracion ? "122" : "123", "MEN")), qPrintable(t));
        }
        // The title is the same for each row that prints pages, even 0+2, which has no
        // administration page.
        QCOMPARE(pdftools::info(pdfs.first(), "Title"),
                 QStringLiteral("Mod.110 - Administración 1"));
    }

    // The administration copy's barcode, read back from the PDF, is "ZELPDF.TXT" compressed;
    // its text is in the host form, in the OEM code page (850): "Ñ" is 0xA5, accents go.
    void codigoDeBarras_data()
    {
        // Pairs the name as entered with the form expected in the barcode: capitals, with accents
        // and diaeresis dropped but "Ñ" kept, so "Güell" becomes "GUELL".
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("enElCodigo");
        QTest::newRow("plain") << "GARCIA LOPEZ ANA"
                               << "GARCIA LOPEZ ANA";
        QTest::newRow("eñe and accents") << "IBÁÑEZ MUÑOZ JOSÉ"
                                         << "IBAÑEZ MUÑOZ JOSE";
        QTest::newRow("lower case") << "Iñaki Núñez Güell"
                                    << "IÑAKI NUÑEZ GUELL";
    }
    void codigoDeBarras()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, enElCodigo);
        // The result must not be empty: a search for an empty byte array always succeeds, and the
        // check on the name further down would prove nothing.
        const QByteArray oem = testsupport::iconvTo("CP850", enElCodigo);
        QVERIFY(!oem.isEmpty());
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar(QString(), 1, 0));
        Collection valores, lote, errs, colPDF;
        externals::clsPDF barras;
        // Goes through the same three steps as preparada(), written out here because the name has
        // to be changed before the lines are made.
        Declaracion d = Declaracion::valida();
        d.nombre = nombre;
        QVERIFY(e.cargar(d.lineas(), valores, errs, &lote));
        QVERIFY(e.pv.booObtenerValoresCalculados(valores, lote, false, false));
        QVERIFY(
            e.pv.booObtenerFicheroPDF(valores, false, false, barras, colPDF, errs, "REF0000001"));
        QFile zel(e.ruta("ZELPDF.TXT"));
        QVERIFY(zel.open(QIODevice::ReadOnly));
        const QByteArray registro = zel.readAll();
        QVERIFY(registro.endsWith("\r\n"));
        QCOMPARE(colPDF.count(), 1);
        // The collection holds the record without its line end. toLatin1() makes one byte of each
        // character, and the match with the file shows that the string carries the OEM codes
        // themselves as characters.
        QCOMPARE(colPDF.item(QStringLiteral("1")).toString().toLatin1() + "\r\n", registro);
        // host form: no lower case letters
        QCOMPARE(registro.toUpper(), registro);
        QVERIFY(registro.startsWith("PDF110110"));
        QVERIFY(e.pv.booImprimirDeclaracion(valores, "REF0000001", e.progreso));
        QCOMPARE(e.pdfs().size(), 1);
        QDir().mkpath(e.ruta("img"));
        // Extracts the embedded images at their stored size, so this first reading does not depend
        // on how the page is drawn.
        pdftools::run("pdfimages", {"-png", e.pdfs().first(), e.ruta("img/i")});
        QByteArray leido;
        // The page background is among the extracted images, so each one is tried and the bytes
        // are taken from an image that decodes.
        for (const QString &f : QDir(e.ruta("img")).entryList({"*.png"})) {
            const barcode::Decoded d = barcode::readPdf417(e.ruta("img/") + f);
            if (d.ok)
                leido = d.bytes;
        }
        QVERIFY(!leido.isEmpty());
        QByteArray expandido;
        // The barcode holds compressed data; decompress returns 0 on success, and the output must
        // equal the record file byte for byte, line end included.
        QCOMPARE(storm::decompress(leido, expandido), 0u);
        QCOMPARE(expandido, registro);
        // The record may hold bytes that are not printable text, so a failure shows it
        // percent-encoded.
        QVERIFY2(expandido.contains(oem), expandido.toPercentEncoding(" +").constData());
        // the page as printed, at 300 dpi
        pdftools::run("pdftoppm",
                      {"-r", "300", "-png", "-singlefile", e.pdfs().first(), e.ruta("pagina")});
        // The second reading takes the whole drawn page and must give the same compressed bytes as
        // the stored image. As those are known not to be empty, this also covers a failed decode.
        const barcode::Decoded pagina = barcode::readPdf417(e.ruta("pagina.png"));
        QCOMPARE(pagina.bytes, leido);
        QCOMPARE(cajas->texts(), QStringList{});
    }

    // The barcode is stored losslessly (a 1-bit image, not JPEG) and, as placed on the page,
    // lies inside the frame the form draws for it, where the decoder reads it whole.
    void codigoDeBarrasEnSuMarco()
    {
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar(QString(), 1, 0));
        Collection valores, lote, errs, colPDF;
        externals::clsPDF barras;
        QVERIFY(preparada(e, valores, lote, errs, barras, colPDF));
        QVERIFY(e.pv.booImprimirDeclaracion(valores, "REF0000001", e.progreso));
        QCOMPARE(e.pdfs().size(), 1);
        const QString pdf = e.pdfs().first();

        // page 1: the background, then the barcode
        const QStringList lista = pdftools::run("pdfimages", {"-list", pdf}).split('\n');
        QStringList barcodes;
        // The first two lines of the listing are headings. Columns 0, 2 and 5 are page, type and
        // colour, so this keeps the images of page 1 that are not the RGB background; mid(3, 6)
        // takes width through encoding.
        for (const QString &l : lista.mid(2)) {
            const QStringList c = l.simplified().split(' ');
            if (c.size() >= 14 && c[0] == "1" && c[2] == "image" && c[5] != "rgb")
                barcodes << c.mid(3, 6).join(' ');
        }
        // width height color comp bpc enc
        QCOMPARE(barcodes, QStringList{"282 236 gray 1 1 image"});

        // The frame: 40 twips around the field's corner, 7000 x 2300 twips.
        QString def;
        QVERIFY(platform::readAnsiFile(prn("DEF_IMP.TXT"), def));
        // Takes the field's position from the print definition instead of repeating it here, so
        // the test follows the form if the field moves.
        const auto campo = QRegularExpression("^C@11001@(\\d+)@(\\d+)@@[^@]*@@@B@",
                                              QRegularExpression::MultilineOption)
                               .match(def);
        QVERIFY(campo.hasMatch());
        // The definition gives the vertical position first.
        const int y = campo.captured(1).toInt(), x = campo.captured(2).toInt();
        const double ppp = 300;
        // There are 1440 twips to an inch, so at 300 dpi 7000 twips are 1458 pixels and 2300 twips
        // are 479.
        auto px = [&](double twips) { return int(std::lround(twips * ppp / 1440)); };
        const QRect marco(QPoint(px(x - 40), px(y - 40)),
                          QPoint(px(x - 40 + 7000), px(y - 40 + 2300)));
        pdftools::run("pdftoppm", {"-r", QString::number(ppp), "-gray", "-png", "-singlefile", "-f",
                                   "1", "-l", "1", pdf, e.ruta("pagina")});
        QImage pagina(e.ruta("pagina.png"));
        QVERIFY(!pagina.isNull());
        pagina = pagina.convertToFormat(QImage::Format_Grayscale8);
        // Nothing dark from the field's line down to the captions under the frame but the
        // frame and what it holds.
        const QRect dentro = marco.adjusted(-2, -2, 2, 2);
        QStringList fuera;
        // Pixels darker than half grey count as ink. The search stops after five stray points,
        // which is enough to show where the problem lies without filling the log.
        for (int j = px(y); j < px(15900) && fuera.size() < 5; ++j)
            for (int i = 0; i < pagina.width() && fuera.size() < 5; ++i)
                if (qGray(pagina.pixel(i, j)) < 128 && !dentro.contains(i, j))
                    fuera << QStringLiteral("(%1, %2)").arg(i).arg(j);
        QVERIFY2(fuera.isEmpty(), qPrintable(fuera.join(' ')));
        const QString recorte = e.ruta("marco.png");
        // Cuts three pixels inside the frame so that its lines are not in the picture given to the
        // decoder. A barcode reaching over the frame would lose its edge here and fail to read.
        QVERIFY(pagina.copy(marco.adjusted(3, 3, -3, -3)).save(recorte));
        const barcode::Decoded leido = barcode::readPdf417(recorte);
        QVERIFY(leido.ok);
        QByteArray expandido;
        QCOMPARE(storm::decompress(leido.bytes, expandido), 0u);
        QCOMPARE(expandido, colPDF.item(QStringLiteral("1")).toString().toLatin1() + "\r\n");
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
        // The Internet case also needs a file name in the parameter file, so one in the temporary
        // folder is passed.
        QVERIFY(e.preparar(internet ? e.ruta("decl.110") : QString(), 1, 0));
        // an incompressible preset of 2500 characters
        QString relleno;
        // A fixed seed gives the same text on each run, and unsigned arithmetic wraps at 32 bits.
        // The upper half of x picks one of 36 characters: the first step gives 54236, and 54236
        // mod 36 is 20, which is "U". Text this irregular stays long after compression.
        quint32 x = 12345;
        for (int i = 0; i < 2500; ++i) {
            x = x * 1103515245u + 12345u;
            relleno += QChar("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"[(x >> 16) % 36]);
        }
        QString def;
        QVERIFY(platform::readAnsiFile(prn("F_PDF.TXT"), def));
        // Finds the start of the NOMBRE line of the PDF110 record, and the new field is inserted
        // as a line of its own in front of it. A result of -1 would mean that the line was not
        // found.
        const int nombre = def.indexOf(QRegularExpression("PDF110\\|[^|]*\\|NOMBRE\\|"));
        QVERIFY(nombre > 0);
        def.insert(nombre, "PDF110|-|RELLENO|TXT|2500|" + relleno + "|S|Relleno|||\r\n");
        QVERIFY(platform::writeAnsiFile(e.ruta("F_PDF.TXT"), def));
        // Loads the changed format into the object pv already points to, so no rewiring is needed.
        // It must follow preparar(), which loads the shipped format.
        QVERIFY(e.pdf.booFormatos_Cargar(e.ruta("F_PDF.TXT")));
        Collection valores, lote, errs, colPDF;
        externals::clsPDF barras;
        QVERIFY(e.cargar(Declaracion::valida().lineas(), valores, errs, &lote));
        QVERIFY(e.pv.booObtenerValoresCalculados(valores, lote, internet, false));
        // The expected result is the flag itself: true for an Internet run, false on paper.
        QCOMPARE(
            e.pv.booObtenerFicheroPDF(valores, internet, false, barras, colPDF, errs, "REF0000001"),
            internet);
        // The record is built and kept in both cases, so what fails is the making of the barcode
        // and not the record. No picture path is left in either case.
        QVERIFY(colPDF.item(QStringLiteral("1")).toString().contains(relleno.left(100)));
        QCOMPARE(bmp(e, valores), QString());
        if (internet) {
            QCOMPARE(errs.count(), 0);
        } else {
            QCOMPARE(codigos(errs), QStringList{"213"});
            // Collections are counted from 1, so this is the first and single error.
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
        // Taking this set out after the declaration was fully prepared makes the failure happen
        // while the print map is built, not in an earlier step.
        valores.remove(QStringLiteral("XMLIMP"));
        QVERIFY(!e.pv.booImprimirDeclaracion(valores, "REF0000001", e.progreso));
        QVERIFY(!cajas->texts().isEmpty());
        // A PDF file may have been started, so the test looks for pages, not for the absence of a
        // file.
        for (const QString &pdf : e.pdfs())
            QVERIFY(pdftools::pageCount(pdf) <= 0);
    }

    void copiasNoNumericas()
    {
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar(QString(), 1, 1));
        // The count is replaced after preparar(), so the text reaches the printing step without
        // passing through the parameter file.
        e.parametros.setStrParametro("COP_INT", "dos");
        Collection valores, lote, errs, colPDF;
        externals::clsPDF barras;
        QVERIFY(preparada(e, valores, lote, errs, barras, colPDF));
        QVERIFY(!e.pv.booImprimirDeclaracion(valores, "REF0000001", e.progreso));
        // One message box is expected. The administration count is still a valid 1, yet the check
        // below wants no pages: a bad interesado count stops that copy as well.
        QCOMPARE(cajas->titles(), QStringList{"Imprimir Declaración"});
        for (const QString &pdf : e.pdfs())
            QVERIFY(pdftools::pageCount(pdf) <= 0);
    }
};

QZ_REGISTER_TEST(tst_Copias)
#include "tst_Copias.moc"
