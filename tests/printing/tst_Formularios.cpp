/*
 * Prints forms, listings and annexes from a small definition and reads the PDF back with
 * command-line tools to check words, positions, pictures, fonts and titles. Before each test
 * init() builds a temporary folder with the definition, the pictures and an output folder, and
 * leaves no installed printers, so that output goes to the PDF printer. Printed pages gather in an
 * open document until FinalizarDocumento() delivers the file, so tests call it before they look
 * for a PDF. Recorded message boxes show which errors the user would see. The current printer and
 * the orientation are held outside the processor, so cleanup() puts them back.
 */
#include "../platform/print/PdfTools.h"
#include "ScopedEnv.h"
#include "TestRegistry.h"
#include "platform/CodePages.h"
#include "platform/MessageService.h"
#include "platform/print/Printers.h"
#include "printing/B_Impresion.h"
#include "printing/ClsProcesadorImpresion.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using printing::ClsProcesadorImpresion;
using runtime::Collection;
namespace B = printing::B_Impresion;

namespace {

const char *const kDefinicion = "P@F01@Formulario@fondo.png@N@\n"
                                "C@F01@1000@2000@@1@@@T@I@S@@@10@Nombre@N\n"
                                "C@F01@1400@2000@@2@@@N@D@N@@@5@Numero@N\n"
                                "C@F01@1800@2000@@3@@@I@D@N@@@8@Importe@N\n"
                                "C@F01@3000@1000@@4@@@B@@N@@@0@Barras@N\n"
                                "C@F01@2200@2000@@5@@@T@D@N@@@3@Cortado@N\n"
                                "P@V01@Vital@FONDO.PNG@S@\n"
                                "C@V01@1000@2000@@1@@@T@I@N@@@10@Nombre@N\n"
                                "P@L04@Listado@FONDO.PNG@N@\n"
                                "C@L04@500@1000@@1@@@T@I@S@@@20@Cabecera@N\n"
                                "C@L04@2000@1000@@2@@@T@I@N@@@10@Col1@S\n"
                                "C@L04@2000@4000@@3@@@N@D@N@@@6@Col2@S\n"
                                "P@A01@Anexo@SIN_FONDO.PNG@N@\n";

// The picture is white with its top left quarter in the given colour. PNG keeps its resolution in
// dots per metre, so 100 dots per inch become 100 / 0.0254, rounded to 3937. The painter is ended
// before the image is changed further and saved.
bool crearPng(const QString &ruta, int ancho, int alto, int ppp, QColor color)
{
    QImage img(ancho, alto, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(0, 0, ancho / 2, alto / 2, color);
    p.end();
    img.setDotsPerMeterX(qRound(ppp / 0.0254));
    img.setDotsPerMeterY(qRound(ppp / 0.0254));
    return img.save(ruta, "PNG");
}

using testsupport::ScopedEnv;

struct Palabra
{
    int pagina;
    double x, y;
    QString texto;
};

// Words with their boxes (points from the top-left corner), as pdftotext -bbox gives them.
QList<Palabra> palabras(const QString &pdf)
{
    QList<Palabra> r;
    const QString html = pdftools::run("pdftotext", {"-bbox", "-enc", "UTF-8", pdf, "-"});
    int pagina = 0;
    // One expression matches both page openings and words, in document order. Each page tag raises
    // the counter, so the words after it get that page's number, counted from 1.
    static const QRegularExpression re(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++pagina;
            continue;
        }
        QString t = m.captured(3);
        t.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
        r.append({pagina, m.captured(1).toDouble(), m.captured(2).toDouble(), t});
    }
    return r;
}

// Compares whole words on one page and returns the first match, or nothing. A value with a blank
// in it arrives as separate words, so "Ana Pérez" has to be looked for as "Ana".
std::optional<Palabra> buscar(const QList<Palabra> &ps, const QString &texto, int pagina = 1)
{
    for (const Palabra &p : ps)
        if (p.texto == texto && p.pagina == pagina)
            return p;
    return std::nullopt;
}

struct Imagen
{
    int pagina;
    int ancho, alto;
    int ppp;
};

// The images drawn, as pdfimages -list gives them (soft masks left out).
QList<Imagen> imagenes(const QString &pdf)
{
    QList<Imagen> r;
    const QStringList lineas = pdftools::run("pdfimages", {"-list", pdf}).split('\n');
    // The first two lines are the table's heading. After simplified() the columns are split by
    // single blanks: 0 is the page, 2 the kind, 3 and 4 the width and height in pixels, 12 the
    // horizontal resolution as drawn.
    for (const QString &l : lineas.mid(2)) {
        const QStringList c = l.simplified().split(' ');
        if (c.size() < 14 || c[2] != QLatin1String("image"))
            continue;
        r.append({c[0].toInt(), c[3].toInt(), c[4].toInt(), c[12].toInt()});
    }
    return r;
}

// Values are keyed the way the processor looks them up, so the pair {2, "42"} is stored under K_2
// for the field whose counter is 2.
std::shared_ptr<Collection> mapa(const QList<QPair<int, QString>> &valores)
{
    auto c = std::make_shared<Collection>();
    for (const auto &v : valores)
        c->add(v.second, QStringLiteral("K_%1").arg(v.first));
    return c;
}

} // namespace

class tst_Formularios : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Points the PDF printer at the test's own folder for as long as the object lives.
    std::unique_ptr<ScopedEnv> m_carpeta;
    // An empty printer list keeps the tests independent of the printers installed on the machine.
    std::unique_ptr<platform::printers::ScopedInstalledPrinters> m_impresoras;
    std::unique_ptr<ClsProcesadorImpresion> m_proc;
    // Full path of the picture for field 4. Being absolute, it still works when a test moves the
    // background folder.
    QString m_barras;

    QString carpetaPdf() const { return m_dir->filePath("pdf"); }
    QStringList pdfs() const
    {
        // Hidden files are listed too, so a leftover working file in the folder would also be
        // noticed.
        return QDir(carpetaPdf()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // The one PDF that the last document wrote.
    QString unicoPdf()
    {
        const QStringList f = pdfs();
        // An empty path means none or several files, so a test that writes a second document must
        // first move or remove the first.
        return f.size() == 1 ? QDir(carpetaPdf()).filePath(f.first()) : QString();
    }
    // One value for each field of F01. "1.234,56" fills its 8 characters exactly, while "ABCDE" is
    // longer than the 3 of field 5, so that the cut shows.
    std::shared_ptr<Collection> valoresF01()
    {
        return mapa({{1, "Ana Pérez"}, {2, "42"}, {3, "1.234,56"}, {4, m_barras}, {5, "ABCDE"}});
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QDir().mkpath(carpetaPdf());
        m_carpeta = std::make_unique<ScopedEnv>("QZ_PDF_FOLDER", QFile::encodeName(carpetaPdf()));
        m_impresoras = std::make_unique<platform::printers::ScopedInstalledPrinters>(QStringList{});
        // The pictures get different resolutions, 100 here and 200 for the bitmap field, so the
        // tests can tell them apart in the PDF by that figure alone.
        QVERIFY(crearPng(m_dir->filePath("FONDO.PNG"), 300, 150, 100, Qt::blue));
        m_barras = m_dir->filePath("barras.png");
        QVERIFY(crearPng(m_barras, 60, 20, 200, Qt::black));
        const QString def = m_dir->filePath("DEF_IMP.TXT");
        QVERIFY(platform::writeAnsiFile(def, QString::fromUtf8(kDefinicion)));
        m_proc = std::make_unique<ClsProcesadorImpresion>();
        QVERIFY(m_proc->booCargar(def));
        m_proc->setStrRutaArchivo(m_dir->path());
        // Must follow the setup of the folder and the printer list, because this is where the
        // processor settles on its printer.
        QVERIFY(m_proc->booInicializarImpresora());
    }

    void cleanup()
    {
        // A test may end with a document still open, as fondoAusente() does, or stop halfway at a
        // failed check. The document is dropped first, while the printer and the folder still
        // exist.
        B::AbandonarDocumento();
        B::setImpresoraActual(QString());
        B::setOrientacion(1);
        // Released in the reverse order of init(), so the temporary folder goes last, after
        // everything that refers to it.
        m_proc.reset();
        m_impresoras.reset();
        m_carpeta.reset();
        m_dir.reset();
    }

    // Texts, positions, pictures and the job's title of one form page.
    void formulario()
    {
        platform::ScopedMessageRecorder cajas;
        // The page is asked for as "f01" although the definition says F01: page codes match in any
        // case.
        auto datos = valoresF01();
        QVERIFY(
            m_proc->ImprimirPagina(*datos, QStringLiteral("f01"), QStringLiteral("Modelo 110")));
        QVERIFY(pdfs().isEmpty()); // delivered at the end of the document
        QVERIFY(m_proc->FinalizarDocumento());
        QCOMPARE(cajas->texts(), QStringList{});
        const QString pdf = unicoPdf();
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(pdftools::pageCount(pdf), 1);
        QCOMPARE(pdftools::info(pdf, "Title"), QStringLiteral("Modelo 110"));
        QVERIFY(pdftools::info(pdf, "Page size").startsWith("595 x 842"));

        QFile golden(QFINDTESTDATA("data/formulario.txt"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        QCOMPARE(pdftools::pages(pdf).value(0).join('\n'),
                 QString::fromUtf8(golden.readAll()).trimmed());

        // X/20 and Y/20 points: the text's top a half point above Y at 8 points.
        const QList<Palabra> ps = palabras(pdf);
        const auto ana = buscar(ps, "Ana");
        QVERIFY(ana);
        QVERIFY2(qAbs(ana->x - 100) < 0.3, qPrintable(QString::number(ana->x)));
        QVERIFY2(qAbs(ana->y - 50) <= 1.0, qPrintable(QString::number(ana->y)));
        const auto numero = buscar(ps, "42");
        QVERIFY(numero);
        // Right alignment: X is 2000 / 20 = 100 points and "42" leaves 3 of its 5 characters
        // blank. A character of the fixed-width face is 0.6 * 8 = 4.8 points wide, so the word
        // starts at 114.4.
        QVERIFY2(qAbs(numero->x - (100 + 3 * 4.8)) < 0.3, qPrintable(QString::number(numero->x)));
        // The fields' Y values are 1000 and 1400, and 400 / 20 gives the 20 points between the
        // lines.
        QVERIFY2(qAbs(numero->y - ana->y - 20) < 0.05, qPrintable(QString::number(numero->y)));
        const auto cortado = buscar(ps, "CDE"); // a text keeps its last characters
        QVERIFY(cortado);

        // Background at its size (100 dpi) and the bitmap field (200 dpi).
        const QList<Imagen> imgs = imagenes(pdf);
        QCOMPARE(imgs.size(), 2);
        QCOMPARE(imgs[0].ancho, 300);
        QCOMPARE(imgs[0].ppp, 100);
        QCOMPARE(imgs[1].ancho, 60);
        QCOMPARE(imgs[1].ppp, 200);
    }

    void reglaVital_data()
    {
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("siempre");
        QTest::addColumn<int>("hojas");
        QTest::addColumn<int>("palabras");
        // Nombre is the vital field of F01. If it is blank, the sheet is left out even though the
        // other fields have values.
        QTest::newRow("vital en blanco") << "F01"
                                         << "   " << false << 0 << 0;
        QTest::newRow("vital vacío") << "F01"
                                     << "" << false << 0 << 0;
        // With siempre the sheet prints all the same. The three words are "42", "1,00" and "ABC";
        // the blank name adds none, and "x" in the next row makes four.
        QTest::newRow("siempre") << "F01"
                                 << "   " << true << 1 << 3;
        QTest::newRow("vital con valor") << "F01"
                                         << "x" << false << 1 << 4;
        // Here the S stands on the page line and not on the field, and the sheet comes out with
        // its background and no words.
        QTest::newRow("página vital en blanco") << "V01"
                                                << "" << false << 1 << 0;
    }

    void reglaVital()
    {
        QFETCH(QString, pagina);
        QFETCH(QString, nombre);
        QFETCH(bool, siempre);
        QFETCH(int, hojas);
        QFETCH(int, palabras);
        platform::ScopedMessageRecorder cajas;
        auto datos = mapa({{1, nombre}, {2, "42"}, {3, "1,00"}, {4, m_barras}, {5, "ABC"}});
        if (pagina == "V01")
            datos = mapa({{1, nombre}});
        QVERIFY(m_proc->ImprimirPagina(*datos, pagina, "t", siempre));
        QVERIFY(m_proc->FinalizarDocumento());
        QCOMPARE(cajas->texts(), QStringList{});
        // A left-out sheet must not leave an empty document behind: no file is written at all.
        if (hojas == 0) {
            QCOMPARE(pdfs(), QStringList{});
            return;
        }
        const QString pdf = unicoPdf();
        QCOMPARE(pdftools::pageCount(pdf), hojas);
        // The local variable palabras hides the function of that name, so the call needs the
        // leading colons.
        QCOMPARE(::palabras(pdf).size(), palabras);
        QVERIFY(!imagenes(pdf).isEmpty()); // the background
    }

    // Two pages between two ends are one document; nothing blank at its end.
    void documentos()
    {
        auto datos = valoresF01();
        QVERIFY(m_proc->ImprimirPagina(*datos, "F01", "Primero"));
        QVERIFY(m_proc->ImprimirPagina(*datos, "F01", "Segundo"));
        QVERIFY(m_proc->FinalizarDocumento());
        // Ending twice is harmless: with no document open the call still returns true and writes
        // nothing.
        QVERIFY(m_proc->FinalizarDocumento()); // nothing open
        const QString primero = unicoPdf();
        QCOMPARE(pdftools::pageCount(primero), 2);
        // The title comes from the page that opened the document; the one given with the second
        // page is ignored.
        QCOMPARE(pdftools::info(primero, "Title"), QStringLiteral("Primero"));
        // Moved out of the output folder, since unicoPdf() needs the next document to be alone
        // there.
        QVERIFY(QFile::rename(primero, m_dir->filePath("primero.pdf")));
        // The new orientation is followed by another booInicializarImpresora() before printing;
        // the page then measures 842 x 595 points instead of 595 x 842.
        m_proc->setLngOrientacion(2);
        QVERIFY(m_proc->booInicializarImpresora());
        QVERIFY(m_proc->MAC_ImprimirPagina(*datos, "F01"));
        QVERIFY(m_proc->FinalizarDocumento());
        const QString segundo = unicoPdf();
        QCOMPARE(pdftools::pageCount(segundo), 1);
        QVERIFY2(pdftools::info(segundo, "Page size").startsWith("842 x 595"),
                 qPrintable(pdftools::run("pdfinfo", {segundo})));
        // MAC_ImprimirPagina() takes no title, so the job carries the application's name.
        QCOMPARE(pdftools::info(segundo, "Title"), QCoreApplication::applicationName());
    }

    void listado_data()
    {
        QTest::addColumn<int>("filas");
        QTest::addColumn<int>("hojas");
        // The listing prints 50 rows to a sheet, so 50 rows just fill one and row 51 opens the
        // second; 120 rows make 50 + 50 + 20, three sheets. With no rows there is no document, not
        // even for the heading.
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("50") << 50 << 1;
        QTest::newRow("51") << 51 << 2;
        QTest::newRow("120") << 120 << 3;
    }

    void listado()
    {
        QFETCH(int, filas);
        QFETCH(int, hojas);
        platform::ScopedMessageRecorder cajas;
        auto cabecera = mapa({{1, "Resumen"}});
        Collection lista;
        for (int i = 1; i <= filas; ++i)
            lista.add(mapa({{2, QStringLiteral("F%1").arg(i)}, {3, QString::number(i * 7)}}));
        QVERIFY(m_proc->MAC_ImprimirListado(*cabecera, lista, "L04", 50, "Listado"));
        QVERIFY(m_proc->FinalizarDocumento());
        QCOMPARE(cajas->texts(), QStringList{});
        // The call takes the rows out of the caller's list as part of printing; code that needs
        // them afterwards must keep its own copy.
        QCOMPARE(lista.count(), 0);
        if (hojas == 0) {
            QCOMPARE(pdfs(), QStringList{});
            return;
        }
        const QString pdf = unicoPdf();
        QCOMPARE(pdftools::pageCount(pdf), hojas);
        QCOMPARE(pdftools::info(pdf, "Title"), QStringLiteral("Listado"));
        const QList<Palabra> ps = palabras(pdf);
        const auto primera = buscar(ps, "F1");
        QVERIFY(primera);
        QVERIFY(qAbs(primera->x - 50) < 0.3);
        // The heading is printed again on each sheet, not only on the first.
        for (int h = 1; h <= hojas; ++h)
            QVERIFY(buscar(ps, "Resumen", h));
        if (filas >= 2) {
            const auto segunda = buscar(ps, "F2");
            QVERIFY(segunda);
            // Both rows use the same field definition; the processor moves each row 10 points
            // below the one before.
            QVERIFY2(qAbs(segunda->y - primera->y - 10) < 0.05,
                     qPrintable(QString::number(segunda->y)));
            // Row 2 holds 2 * 7 = 14. Col2 starts at 4000 / 20 = 200 points and is 6 characters
            // wide, so two digits leave 4 blanks of 4.8 points before them.
            const auto importe = buscar(ps, "14");
            QVERIFY(importe);
            QVERIFY(qAbs(importe->x - (200 + 4 * 4.8)) < 0.3);
        }
        if (filas > 50) {
            // The second sheet starts again at the field's own Y.
            const auto otra = buscar(ps, "F51", 2);
            QVERIFY(otra);
            QVERIFY(qAbs(otra->y - primera->y) < 0.05);
            QVERIFY(qAbs(otra->x - primera->x) < 0.05);
        }
    }

    void listadoSinFilasPorHoja()
    {
        platform::ScopedMessageRecorder cajas;
        auto cabecera = mapa({{1, "Resumen"}});
        Collection lista;
        lista.add(mapa({{2, "x"}, {3, "1"}}));
        // Zero rows per sheet is refused before anything prints: one message, a false result, and
        // the list keeps its row.
        QVERIFY(!m_proc->MAC_ImprimirListado(*cabecera, lista, "L04", 0, "Listado"));
        QCOMPARE(cajas->titles(), QStringList{"Imprimir Documento"});
        QCOMPARE(lista.count(), 1);
        QVERIFY(m_proc->FinalizarDocumento());
        QCOMPARE(pdfs(), QStringList{});
    }

    void listadoSinValorVital()
    {
        auto cabecera = mapa({{1, "  "}});
        Collection lista;
        for (int i = 1; i <= 3; ++i)
            lista.add(mapa({{2, "x"}, {3, "1"}}));
        // A blank vital field in the heading suppresses the whole listing. This is not an error,
        // so the call returns true, but unlike a printed listing it leaves the rows in the list.
        QVERIFY(m_proc->MAC_ImprimirListado(*cabecera, lista, "L04", 2, "Listado"));
        QVERIFY(m_proc->FinalizarDocumento());
        QCOMPARE(lista.count(), 3);
        QCOMPARE(pdfs(), QStringList{});
    }

    void marcado_data()
    {
        QTest::addColumn<bool>("conBorrador");
        QTest::addColumn<bool>("borradorExiste");
        QTest::newRow("sin") << false << false;
        QTest::newRow("con") << true << true;
        QTest::newRow("imagen ausente") << true << false;
    }

    // The marking: four pictures with white left transparent, and the text.
    void marcado()
    {
        QFETCH(bool, conBorrador);
        QFETCH(bool, borradorExiste);
        const QString borrador = m_dir->filePath("borrador.png");
        // 72 dots per inch is used by no other picture here, which lets the count below pick out
        // the marks.
        if (borradorExiste)
            QVERIFY(crearPng(borrador, 40, 40, 72, Qt::red));
        // Setting the picture's path is what turns the marking on. If the file is missing, the
        // text still prints, there are no pictures and no message appears.
        if (conBorrador)
            m_proc->strBorradorWMF = borrador;
        platform::ScopedMessageRecorder cajas;
        auto datos = valoresF01();
        QVERIFY(m_proc->ImprimirPagina(*datos, "F01", "t"));
        auto cabecera = mapa({{1, "Resumen"}});
        Collection lista;
        lista.add(mapa({{2, "x"}, {3, "1"}}));
        QVERIFY(m_proc->MAC_ImprimirListado(*cabecera, lista, "L04", 50, "t"));
        QVERIFY(m_proc->FinalizarDocumento());
        QCOMPARE(cajas->texts(), QStringList{});
        const QString pdf = unicoPdf();
        const QList<QStringList> hojas = pdftools::pages(pdf);
        QCOMPARE(hojas.size(), 2);
        for (const QStringList &h : hojas)
            QCOMPARE(h.join('\n').contains("Ejemplar no válido para su presentación."),
                     conBorrador);
        int marcas = 0;
        for (const Imagen &i : imagenes(pdf))
            marcas += i.ppp == 72 ? 1 : 0;
        // Four marks on each of the two sheets, the form and the listing, make 8.
        QCOMPARE(marcas, borradorExiste ? 8 : 0);
    }

    void fondoAusente()
    {
        platform::ScopedMessageRecorder cajas;
        auto datos = valoresF01();
        QVERIFY(m_proc->ImprimirPagina(*datos, "F01", "t"));
        QCOMPARE(m_proc->strFondoFallido(), QString());
        // No picture is found in this folder. The page still prints and the call returns true; the
        // loss shows only in the message and in strFondoFallido().
        m_proc->setStrRutaArchivo(m_dir->filePath("otra"));
        QVERIFY(m_proc->ImprimirPagina(*datos, "F01", "t"));
        // the caller learns which picture the page went without
        QCOMPARE(m_proc->strFondoFallido(), QStringLiteral("FONDO.PNG"));
        QVERIFY(m_proc->FinalizarDocumento());
        QCOMPARE(cajas->titles(), QStringList{"Imprimir Preimpreso"});
        const QString pdf = unicoPdf();
        QVERIFY(buscar(palabras(pdf), "Ana", 2));
        QCOMPARE(imagenes(pdf).size(), 3); // the background on the first sheet, two bitmaps
        m_proc->setStrRutaArchivo(m_dir->path());
        // A page whose background is found clears the name kept from the earlier failure. This
        // page's document stays open for cleanup() to drop.
        QVERIFY(m_proc->ImprimirPagina(*datos, "F01", "t"));
        QCOMPARE(m_proc->strFondoFallido(), QString());
    }

    // The background is stored once in a document whatever its sheets, and a picture file
    // that changes between documents is read again.
    void fondoUnaVezPorDocumento()
    {
        auto datos = valoresF01();
        auto objetos = [](const QString &pdf) {
            QStringList r; // page, width, object
            for (const QString &l : pdftools::run("pdfimages", {"-list", pdf}).split('\n').mid(2)) {
                const QStringList c = l.simplified().split(' ');
                // Only pictures at 100 dots per inch are kept, which leaves out the bitmap field
                // at 200.
                if (c.size() >= 14 && c[2] == QLatin1String("image") &&
                    c[12] == QLatin1String("100"))
                    r << c[0] + ' ' + c[3] + ' ' + c[10];
            }
            return r;
        };
        for (int i = 0; i < 3; ++i)
            QVERIFY(m_proc->ImprimirPagina(*datos, "F01", "t"));
        QVERIFY(m_proc->FinalizarDocumento());
        const QStringList primero = objetos(unicoPdf());
        QCOMPARE(primero.size(), 3);
        // The third part is the number of the PDF object. The same number on all three pages shows
        // that they share one stored picture.
        const QString objeto = primero[0].section(' ', 2);
        QCOMPARE(primero, (QStringList{"1 300 " + objeto, "2 300 " + objeto, "3 300 " + objeto}));
        QVERIFY(QFile::remove(unicoPdf()));
        // Same name, new content: 200 pixels wide instead of 300, so a picture kept from the first
        // document would show up in the width.
        QVERIFY(crearPng(m_dir->filePath("FONDO.PNG"), 200, 150, 100, Qt::green));
        QVERIFY(m_proc->ImprimirPagina(*datos, "F01", "t"));
        QVERIFY(m_proc->FinalizarDocumento());
        QCOMPARE(objetos(unicoPdf()).value(0).section(' ', 0, 1), QStringLiteral("1 200"));
    }

    // An unknown face prints in the Courier stand-in; an installed one is used.
    void letra_data()
    {
        QTest::addColumn<QString>("pedida");
        QTest::addColumn<QString>("enPdf");
        QTest::newRow("por omisión") << ""
                                     << "LiberationMono";
        QTest::newRow("desconocida") << "Tipo Que No Existe"
                                     << "LiberationMono";
        QTest::newRow("instalada") << "DejaVu Sans"
                                   << "DejaVuSans";
    }

    void letra()
    {
        QFETCH(QString, pedida);
        QFETCH(QString, enPdf);
        if (!pedida.isEmpty())
            m_proc->TipoLetra(pedida);
        m_proc->TamañoLetra("9");
        // Field 4 has an empty value, which prints no picture and is not an error, unlike a value
        // that is missing or a file that cannot be read.
        auto datos = mapa({{1, "Texto"}, {2, "1"}, {3, "2"}, {4, ""}, {5, "X"}});
        QVERIFY(m_proc->ImprimirPagina(*datos, "F01", "t"));
        QVERIFY(m_proc->FinalizarDocumento());
        const QString fuentes = pdftools::run("pdffonts", {unicoPdf()});
        // Two heading lines are skipped and the empty last line is filtered out, leaving one line
        // for each font.
        const QStringList lineas = fuentes.split('\n').mid(2).filter(QRegularExpression("\\S"));
        QVERIFY2(!lineas.isEmpty(), qPrintable(fuentes));
        for (const QString &l : lineas) {
            const QString nombre = l.split(' ').first();
            // Embedded fonts may carry a prefix before their name, hence contains(). "DejaVuSans"
            // is also part of "DejaVuSansMono", so a Mono face is refused unless one was expected.
            QVERIFY2(nombre.contains(enPdf) && (enPdf.contains("Mono") || !nombre.contains("Mono")),
                     qPrintable(fuentes));
        }
    }

    void rechazos_data()
    {
        QTest::addColumn<int>("contador");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("caja");
        QTest::addColumn<QString>("ausente");
        // Six digits do not fit in 5 characters. A text would keep its last characters, but a cut
        // number would read as another amount, so "23456" must not appear either.
        QTest::newRow("número largo")
            << 2 << "123456"
            << "Valor Campo|El valor '123456' no cabe en 5 caracteres. Contador '2'"
            << "23456";
        QTest::newRow("importe largo")
            << 3 << "12.345.678,90"
            << "Valor Campo|El valor '12.345.678,90' no cabe en 8 caracteres. Contador '3'"
            << "678,90";
        // The null string means that the key is left out of the map altogether, which is not the
        // same as an empty value.
        QTest::newRow("sin valor")
            << 2 << QString()
            << "Valor Campo|Argumento o llamada a procedimiento no válida Contador '2'"
            << "";
        // Only the title is compared, since vista need only begin with this text.
        QTest::newRow("imagen ilegible") << 4 << "/no/existe.png"
                                         << "Imprimir Campo|"
                                         << "";
    }

    // A value that cannot print as it is makes the call false; the rest of the page prints.
    void rechazos()
    {
        QFETCH(int, contador);
        QFETCH(QString, valor);
        QFETCH(QString, caja);
        QFETCH(QString, ausente);
        auto datos = valoresF01();
        datos->remove(QStringLiteral("K_%1").arg(contador));
        if (!valor.isNull())
            datos->add(valor, QStringLiteral("K_%1").arg(contador));
        platform::ScopedMessageRecorder cajas;
        QVERIFY(!m_proc->ImprimirPagina(*datos, "F01", "t"));
        QVERIFY(m_proc->FinalizarDocumento());
        // One bad field gives one message; the fields around it go on printing, as the search for
        // "Ana" confirms.
        QCOMPARE(cajas->messages().size(), size_t(1));
        const QString vista =
            cajas->messages().front().title + "|" + cajas->messages().front().text;
        QVERIFY2(vista.startsWith(caja), qPrintable(vista));
        const QString texto = pdftools::pages(unicoPdf()).value(0).join('\n');
        QVERIFY(texto.contains("Ana"));
        if (!ausente.isEmpty())
            QVERIFY2(!texto.contains(ausente), qPrintable(texto));
    }

    void blancosQueSobran()
    {
        auto datos = valoresF01();
        datos->remove("K_3");
        // With its two blanks the text has 10 characters for a field of 8. It is accepted because
        // the blanks are dropped before the length is checked.
        datos->add(QStringLiteral("  1.234,56"), "K_3");
        platform::ScopedMessageRecorder cajas;
        QVERIFY(m_proc->ImprimirPagina(*datos, "F01", "t"));
        QVERIFY(m_proc->FinalizarDocumento());
        QVERIFY(cajas->messages().empty());
        QVERIFY(buscar(palabras(unicoPdf()), "1.234,56"));
    }

    void paginaDesconocida()
    {
        platform::ScopedMessageRecorder cajas;
        auto datos = valoresF01();
        Collection lista;
        QVERIFY(!m_proc->ImprimirPagina(*datos, "X99", "t"));
        QVERIFY(!m_proc->MAC_ImprimirListado(*datos, lista, "X99", 50, "t"));
        QVERIFY(!m_proc->COL_ImprimirAnexo(lista, "X99"));
        QVERIFY(!m_proc->ImprimirDePrueba("X99"));
        // Each of the four calls shows two messages, one titled after the operation and one
        // without a title; the second of each pair explains the cause.
        QCOMPARE(cajas->titles(),
                 (QStringList{"Imprimir Documento", "", "Imprimir Documento", "",
                              "Imprimir Documento", "", "Impresion de prueba", ""}));
        QCOMPARE(cajas->texts()[1],
                 QStringLiteral("No se encuentra la página cuyo código es 'X99'"));
        QVERIFY(m_proc->FinalizarDocumento());
        QCOMPARE(pdfs(), QStringList{});
    }

    void sinImpresora()
    {
        // init() already left no installed printers, so hiding the PDF printer leaves none at all.
        ScopedEnv oculta("QZ_HIDE_PDF_PRINTER", "1");
        platform::ScopedMessageRecorder cajas;
        // Choosing the printer fails quietly, by its result alone. The message comes only when a
        // page is printed.
        QVERIFY(!m_proc->booInicializarImpresora());
        QVERIFY(cajas->messages().empty());
        auto datos = valoresF01();
        QVERIFY(!m_proc->ImprimirPagina(*datos, "F01", "t"));
        QCOMPARE(cajas->titles(), QStringList{"Imprimir Página"});
        QCOMPARE(cajas->texts(), QStringList{"No hay impresora disponible."});
        // The first end reports the failed document; after that nothing is pending and the second
        // returns true.
        QVERIFY(!m_proc->FinalizarDocumento());
        QVERIFY(m_proc->FinalizarDocumento());
        QCOMPARE(pdfs(), QStringList{});
    }

    void eleccionDeImpresora()
    {
        platform::printers::ScopedInstalledPrinters dos({"Oficina", "hp_laser"}, "Oficina");
        QCOMPARE(B::impresoraActual(), QStringLiteral("Oficina"));
        // The name is matched without regard to case or to the blanks around it.
        m_proc->setStrImpresora(" FICHERO PDF ");
        QVERIFY(m_proc->booInicializarImpresora());
        QCOMPARE(B::impresoraActual(), platform::kPdfPrinterName);
        m_proc->setStrImpresora("HP_LASER");
        QVERIFY(m_proc->booInicializarImpresora());
        // The installed spelling is kept, not the one that was asked for.
        QCOMPARE(B::impresoraActual(), QStringLiteral("hp_laser"));
        // An unknown name is not an error: the call returns true and the printer chosen before
        // stays.
        m_proc->setStrImpresora("Nada");
        QVERIFY(m_proc->booInicializarImpresora());
        QCOMPARE(B::impresoraActual(), QStringLiteral("hp_laser"));
        // The PDF printer by its Basque name is the same printer.
        m_proc->setStrImpresora("PDF fitxategia");
        QVERIFY(m_proc->booInicializarImpresora());
        QCOMPARE(B::impresoraActual(), platform::kPdfPrinterName);
    }

    // "Fichero PDF" by name: a whole document without asking the system for its printers.
    void ficheroPdfSinListarImpresoras()
    {
        platform::printers::ScopedInstalledPrinters dos({"Oficina", "hp_laser"}, "Oficina");
        m_proc->setStrImpresora("fichero pdf");
        QVERIFY(m_proc->booInicializarImpresora());
        auto datos = valoresF01();
        QVERIFY(m_proc->ImprimirPagina(*datos, "F01", "t"));
        QVERIFY(m_proc->FinalizarDocumento());
        QCOMPARE(B::impresoraActual(), platform::kPdfPrinterName);
        QCOMPARE(pdftools::pageCount(unicoPdf()), 1);
        // Reading impresoraActual() above is covered too: it must not ask for the list either.
        QCOMPARE(dos.queries(), 0);
    }

    void anexo()
    {
        // An annex item carries its own position, alignment, value and width, so its keys are
        // names and not the counters that mapa() writes.
        auto item = [](QList<QPair<QString, QString>> v) {
            auto c = std::make_shared<Collection>();
            for (const auto &p : v)
                c->add(p.second, p.first);
            return c;
        };
        Collection items;
        items.add(item({{"K_PX", "1000"},
                        {"K_PY", "2000"},
                        {"K_ALIN", "d"},
                        {"K_VALOR", "7"},
                        {"K_LON", "3"}}));
        // The empty alignment makes this item fail. It prints nothing and makes the call false,
        // but the item after it still prints.
        items.add(item({{"K_PX", "1000"},
                        {"K_PY", "3000"},
                        {"K_ALIN", ""},
                        {"K_VALOR", "Nada"},
                        {"K_LON", "9"}}));
        items.add(
            item({{"K_PY", "3000"}, {"K_ALIN", "c"}, {"K_VALOR", "Izquierda"}, {"K_LON", "9"}}));
        platform::ScopedMessageRecorder cajas;
        QVERIFY(!m_proc->COL_ImprimirAnexo(items, "A01"));
        QVERIFY(m_proc->FinalizarDocumento());
        QCOMPARE(items.count(), 0);
        // The first message is for SIN_FONDO.PNG, which does not stop the page; the second is for
        // the refused item.
        QCOMPARE(cajas->titles(), (QStringList{"Imprimir Preimpreso", "Imprimir Anexo"}));
        const QList<Palabra> ps = palabras(unicoPdf());
        QCOMPARE(ps.size(), 2);
        const auto siete = buscar(ps, "7");
        QVERIFY(siete);
        // 1000 / 20 = 50 points, plus the 2 blanks that "7" leaves in its 3 characters. The lower
        // case "d" counts as right alignment.
        QVERIFY(qAbs(siete->x - (50 + 2 * 4.8)) < 0.3);
        const auto izquierda = buscar(ps, "Izquierda"); // no X: at 0
        QVERIFY(izquierda);
        QVERIFY(qAbs(izquierda->x) < 0.3);
        QVERIFY(qAbs(izquierda->y - siete->y - 50) < 0.05);
    }

    void dePrueba()
    {
        platform::ScopedMessageRecorder cajas;
        QVERIFY(m_proc->ImprimirDePrueba("F01"));
        QCOMPARE(cajas->texts(), QStringList{});
        // The test print ends its own document, so the PDF is there without a call to
        // FinalizarDocumento().
        QCOMPARE(B::booDocumentoAbierto(), false);
        QStringList textos;
        for (const Palabra &p : palabras(unicoPdf()))
            textos << p.texto;
        // Each text field shows its counter, then X up to its width: field 2 is 5 characters wide
        // and gives "2XXXX". Field 4 is the bitmap and adds no word.
        QCOMPARE(textos, (QStringList{"1XXXXXXXXX", "2XXXX", "3XXXXXXX", "5XX"}));
    }
};

QZ_REGISTER_TEST(tst_Formularios)
#include "tst_Formularios.moc"
