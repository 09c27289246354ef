/*
 * Checks how printers are listed, found and named, where PDF output goes, and how a PrintDocument
 * passes from begin() through drawing to end() or abandon(). The installed printers are replaced
 * by lists given to ScopedInstalledPrinters and the settings come through ScopedEnv, so both are
 * set up before the calls that depend on them. Tests that print use an empty list, which leaves
 * the PDF printer as the one candidate. Finished files are read back through pdftools, and folder
 * listings show whether anything was left behind. A slot ending in _data supplies the rows for the
 * slot of the same name, which Qt Test runs once per row.
 */
#include "FileSizeLimit.h"
#include "Letras.h"
#include "PdfTools.h"
#include "ScopedEnv.h"
#include "SmallFileSystem.h"
#include "TestRegistry.h"
#include "platform/Clock.h"
#include "platform/print/PrintDocument.h"
#include "platform/print/Printers.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using platform::kPdfPrinterName;
using platform::PrintDocument;
namespace printers = platform::printers;

namespace {

// Gives every document in these tests the same page: A4 portrait with margins of 10 mm on each
// side.
QPageLayout a4()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

using testsupport::ScopedEnv;

// Lists hidden files as well, so a temporary file with a leading dot would also show up in the
// comparisons. The order is by name, which lets the tests compare against a fixed list.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A page that does not compress: a PDF of some hundred kilobytes.
void drawNoise(QPainter &p)
{
    // 400 x 400 pixels at 4 bytes each make 640000 bytes of raw image, far above the 60000 bytes
    // that discoLleno leaves for writing.
    QImage noise(400, 400, QImage::Format_RGB32);
    // The fixed seed gives the same pixels on each run, so the size of the PDF does not vary by
    // chance.
    QRandomGenerator random(43);
    // The OR sets the top byte, the alpha channel, to 0xFF, and leaves the other 24 bits random.
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate() | 0xFF000000u);
    p.drawImage(QRectF(100, 100, 2000, 2000), noise);
    p.drawText(QPointF(100, 2200), QStringLiteral("12345678Z ES7620770024003102575766"));
}

// Returns the permission bits of the file, or -1 when stat fails, a value no real mode can equal.
// The mask 07777 drops the file type bits, so a regular file of mode 0640 gives exactly 0640.
int modeOf(const QString &file)
{
    struct stat st;
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

} // namespace

// Each slot builds its own folder, environment and printer list on the stack, so no test relies on
// the result of another one.
class tst_Printers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The PDF printer comes after the installed ones and disappears when hidden. Without a system
    // default the first name in the list is taken: HP_LaserJet for two printers, the PDF printer
    // when nothing is installed, and an empty name when that one is hidden too.
    void lista_data()
    {
        QTest::addColumn<QStringList>("instaladas");
        QTest::addColumn<QString>("predeterminadaSistema");
        QTest::addColumn<bool>("oculta");
        QTest::addColumn<QStringList>("nombres");
        QTest::addColumn<QString>("predeterminada");
        const QStringList dos{"HP_LaserJet", "Oficina"};
        QTest::newRow("ninguna") << QStringList{} << "" << false << QStringList{kPdfPrinterName}
                                 << kPdfPrinterName;
        QTest::newRow("ninguna, oculta") << QStringList{} << "" << true << QStringList{} << "";
        QTest::newRow("dos") << dos << "Oficina" << false
                             << QStringList{"HP_LaserJet", "Oficina", kPdfPrinterName} << "Oficina";
        QTest::newRow("dos sin predeterminada")
            << dos << "" << false << QStringList{"HP_LaserJet", "Oficina", kPdfPrinterName}
            << "HP_LaserJet";
        QTest::newRow("dos, oculta") << dos << "Oficina" << true << dos << "Oficina";
    }

    void lista()
    {
        QFETCH(QStringList, instaladas);
        QFETCH(QString, predeterminadaSistema);
        QFETCH(bool, oculta);
        // The value "1" hides the PDF printer. Both guards live until the slot returns, so the
        // three queries below see the same environment and the same list.
        ScopedEnv env("QZ_HIDE_PDF_PRINTER", oculta ? QByteArray("1") : QByteArray());
        printers::ScopedInstalledPrinters sustitutas(instaladas, predeterminadaSistema);
        QFETCH(QStringList, nombres);
        QFETCH(QString, predeterminada);
        QCOMPARE(printers::printerNames(), nombres);
        QCOMPARE(printers::defaultPrinterName(), predeterminada);
        QCOMPARE(printers::isPdfPrinterHidden(), oculta);
    }

    // Rows are searched in the list Oficina, oficina, HP that buscar() installs. Two names
    // differing only in case are there on purpose, to tell an exact match from a loose one.
    void buscar_data()
    {
        QTest::addColumn<bool>("oculta");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("encontrada");
        QTest::newRow("exacta") << false << "Oficina"
                                << "Oficina";
        QTest::newRow("mayúsculas") << false << "FICHERO PDF" << kPdfPrinterName;
        // With its blanks the name equals no entry, so the loose search applies and the first
        // entry that matches without regard to case wins: Oficina, although oficina is also in the
        // list.
        QTest::newRow("blancos") << false << " oficina "
                                 << "Oficina";
        // The same word without blanks equals the second entry exactly, and that match wins over
        // the earlier Oficina.
        QTest::newRow("caso exacto primero") << false << "oficina"
                                             << "oficina";
        QTest::newRow("desconocida") << false << "Nada"
                                     << "";
        QTest::newRow("vacía") << false << ""
                               << "";
        // Hiding removes the printer from the search as well as from the list, so its own name
        // finds nothing.
        QTest::newRow("oculta") << true << "FICHERO PDF"
                                << "";
        // The PDF printer by its Basque name is the same printer.
        QTest::newRow("nombre vasco") << false << "PDF fitxategia" << kPdfPrinterName;
        QTest::newRow("nombre vasco, mayúsculas") << false << " PDF FITXATEGIA " << kPdfPrinterName;
        QTest::newRow("nombre vasco, oculta") << true << "PDF fitxategia"
                                              << "";
    }

    // The PDF printer shows its name in the user's language; it is kept and passed by one
    // name, and any other printer shows as the system names it.
    void nombreMostrado_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("mostrado");
        // The second column is the language code and the third the name to show. The code is
        // accepted in lower case and with blanks around it, as the " e " row requires.
        QTest::newRow("castellano") << kPdfPrinterName << "C"
                                    << "Fichero PDF";
        QTest::newRow("euskera") << kPdfPrinterName << "E"
                                 << "PDF fitxategia";
        QTest::newRow("euskera, minúscula") << kPdfPrinterName << " e "
                                            << "PDF fitxategia";
        // The name passed in may itself be the Basque one; the language code alone decides which
        // of the two names is shown.
        QTest::newRow("nombre vasco en castellano") << "PDF fitxategia"
                                                    << "C"
                                                    << "Fichero PDF";
        QTest::newRow("otra impresora") << "Oficina"
                                        << "E"
                                        << "Oficina";
    }
    void nombreMostrado()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, idioma);
        QFETCH(QString, mostrado);
        QCOMPARE(printers::displayName(nombre, idioma), mostrado);
        // A name that has been shown to the user must still be recognised: translating the PDF
        // printer keeps it the PDF printer, and another printer does not turn into it.
        QCOMPARE(printers::isPdfPrinter(mostrado), printers::isPdfPrinter(nombre));
    }

    // Compares the name returned by findPrinter(), which is spelled as in the list and not as
    // requested. An empty result means not found.
    void buscar()
    {
        QFETCH(bool, oculta);
        ScopedEnv env("QZ_HIDE_PDF_PRINTER", oculta ? QByteArray("1") : QByteArray());
        printers::ScopedInstalledPrinters sustitutas({"Oficina", "oficina", "HP"});
        QFETCH(QString, nombre);
        QFETCH(QString, encontrada);
        QCOMPARE(printers::findPrinter(nombre), encontrada);
    }

    // Asks for the folder first with QZ_PDF_FOLDER set and then without it. In both cases
    // pdfFolder() has to return a path that already exists, since a document is written there
    // directly afterwards.
    void carpetaPdf()
    {
        QTemporaryDir dir;
        {
            // Neither pdf nor nueva exists yet, so the query has to create both levels. The
            // trailing slash must be gone from the result. The inner block ends this setting
            // before the next one for the same variable begins.
            ScopedEnv env("QZ_PDF_FOLDER", QFile::encodeName(dir.filePath("pdf/nueva/")));
            QCOMPARE(printers::pdfFolder(), dir.filePath("pdf/nueva"));
            QVERIFY(QDir(dir.filePath("pdf/nueva")).exists());
        }
        // Default: the user's documents folder, the same for both programs.
        ScopedEnv sinCarpeta("QZ_PDF_FOLDER", QByteArray());
        // On Linux Qt derives the documents folder from HOME and from the user-dirs file under
        // XDG_CONFIG_HOME. Both are pointed into the temporary folder, so the settings of the
        // account running the tests play no part.
        ScopedEnv home("HOME", QFile::encodeName(dir.path()));
        ScopedEnv config("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
        const QString esperada =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // This check stands before the call to pdfFolder(), which creates the folder: if the
        // redirection had not worked, the test ends here and creates nothing in the real home.
        QVERIFY2(esperada.startsWith(dir.path()), qPrintable(esperada));
        QCOMPARE(printers::pdfFolder(), esperada);
        QVERIFY(QDir(esperada).exists());
    }

    // Each document on "Fichero PDF" is a new file, named by its title and the moment.
    void documentosNuevos()
    {
        QTemporaryDir dir;
        ScopedEnv env("QZ_PDF_FOLDER", QFile::encodeName(dir.path()));
        printers::ScopedInstalledPrinters ninguna({});
        // The clock stands still for the three documents, so they all ask for the same file name.
        // That forces the numbered suffixes checked at the end.
        platform::ScopedClock reloj(QDateTime(QDate(2004, 2, 29), QTime(10, 30, 5)));
        for (int i = 1; i <= 3; ++i) {
            PrintDocument doc;
            QVERIFY2(doc.begin(QStringLiteral("FICHERO PDF"), QStringLiteral("Modelo 110: copia/1"),
                               a4()),
                     qPrintable(doc.lastError()));
            doc.painter().setFont(QFont(QStringLiteral("Liberation Mono"), 10));
            doc.painter().drawText(QPointF(100, 200), QStringLiteral("Documento %1").arg(i));
            // Only the third document gets a second page, so the page count below is 1, 1 and 2.
            if (i == 3) {
                QVERIFY(doc.newPage());
                doc.painter().drawText(QPointF(100, 200), QStringLiteral("Segunda hoja"));
            }
            // While a document is open no file with the .pdf extension exists for it: during round
            // i only the i - 1 earlier ones are there. The new one appears with end().
            QCOMPARE(filesIn(dir.path()).filter(QStringLiteral(".pdf")).size(), i - 1);
            QVERIFY2(doc.end(), qPrintable(doc.lastError()));
            // The title inside the PDF keeps the colon and the slash, while the file name loses
            // both: "Modelo 110: copia/1" becomes "Modelo 110 copia1".
            QCOMPARE(pdftools::info(doc.outputFile(), QStringLiteral("Title")),
                     QStringLiteral("Modelo 110: copia/1"));
            QCOMPARE(pdftools::pageCount(doc.outputFile()), i == 3 ? 2 : 1);
            QCOMPARE(pdftools::pages(doc.outputFile()).first().first().trimmed(),
                     QStringLiteral("Documento %1").arg(i));
        }
        // The first document has no suffix, the next two get -2 and -3. It is listed last because
        // the order is by character and '-' sorts before '.'.
        QCOMPARE(filesIn(dir.path()), (QStringList{"Modelo 110 copia1-20040229-103005-2.pdf",
                                                   "Modelo 110 copia1-20040229-103005-3.pdf",
                                                   "Modelo 110 copia1-20040229-103005.pdf"}));
    }

    // Covers the two ways a document can end without output: an explicit abandon(), and
    // destruction while still open. The same object is begun again after abandon(), so that call
    // must leave it ready for a new document.
    void abandonar()
    {
        QTemporaryDir dir;
        ScopedEnv env("QZ_PDF_FOLDER", QFile::encodeName(dir.path()));
        printers::ScopedInstalledPrinters ninguna({});
        {
            PrintDocument doc;
            QVERIFY(doc.begin(kPdfPrinterName, QString(), a4()));
            doc.painter().drawText(QPointF(100, 200), QStringLiteral("x"));
            doc.abandon();
            QVERIFY(!doc.isOpen());
            // Calling end() without an open document counts as success, and outputFile() is then
            // empty.
            QVERIFY(doc.end()); // nothing open
            QCOMPARE(doc.outputFile(), QString());
            QVERIFY(doc.begin(kPdfPrinterName, QString(), a4()));
            doc.painter().drawText(QPointF(100, 200), QStringLiteral("y"));
        } // dropped open: abandoned
        QCOMPARE(filesIn(dir.path()), QStringList{});
    }

    // An empty name asks for the default printer. With nothing installed and the PDF printer
    // hidden there is none, which has a message of its own; a name that is not found is quoted in
    // the error.
    void sinImpresora_data()
    {
        QTest::addColumn<bool>("oculta");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("error");
        QTest::newRow("ninguna") << true << ""
                                 << "No hay impresora disponible.";
        QTest::newRow("oculta pedida")
            << true << kPdfPrinterName << "No existe la impresora 'Fichero PDF'.";
        QTest::newRow("desconocida") << false << "Nada"
                                     << "No existe la impresora 'Nada'.";
    }

    void sinImpresora()
    {
        QFETCH(bool, oculta);
        QTemporaryDir dir;
        ScopedEnv folder("QZ_PDF_FOLDER", QFile::encodeName(dir.path()));
        ScopedEnv env("QZ_HIDE_PDF_PRINTER", oculta ? QByteArray("1") : QByteArray());
        printers::ScopedInstalledPrinters ninguna({});
        QFETCH(QString, nombre);
        QFETCH(QString, error);
        PrintDocument doc;
        // A refused begin() must leave the document closed, set the error text and create no file
        // in the folder.
        QVERIFY(!doc.begin(nombre, QString(), a4()));
        QVERIFY(!doc.isOpen());
        QCOMPARE(doc.lastError(), error);
        QCOMPARE(filesIn(dir.path()), QStringList{});
    }

    // A named file is replaced whole only when the document ends.
    void ficheroConNombre()
    {
        QTemporaryDir dir;
        // The fourth argument of begin() names the output file and takes the place of the name
        // built from title and time. The empty printer name selects the default, which is the PDF
        // printer here because none is installed.
        const QString pdf = dir.filePath("informe.pdf");
        QFile previo(pdf);
        QVERIFY(previo.open(QIODevice::WriteOnly));
        previo.write("previo");
        previo.close();
        printers::ScopedInstalledPrinters ninguna({});
        PrintDocument doc;
        QVERIFY(doc.begin(QString(), QStringLiteral("Informe"), a4(), pdf));
        QCOMPARE(doc.outputFile(), pdf);
        doc.painter().drawText(QPointF(100, 200), QStringLiteral("Nuevo"));
        // Six bytes is the length of "previo". The old file is still intact after drawing, so a
        // document given up at this point would not have cost the user the earlier report.
        QCOMPARE(QFileInfo(pdf).size(), qint64(6));
        QVERIFY(doc.end());
        QCOMPARE(pdftools::pages(pdf), (QList<QStringList>{{QStringLiteral("Nuevo")}}));
        QCOMPARE(filesIn(dir.path()), QStringList{"informe.pdf"});
    }

    // A write that fails on the way (a full disk, the file size limit) fails the document:
    // no file under a final name, none half-written aside, the reason said.
    void discoLleno_data()
    {
        QTest::addColumn<bool>("tmpfs");
        QTest::addColumn<bool>("conNombre");
        // Each kind of failure is tried with both ways of naming the output, because the name
        // built from the title and the name given by the caller must both stay free of leftovers.
        QTest::newRow("tmpfs lleno, Fichero PDF") << true << false;
        QTest::newRow("tmpfs lleno, fichero con nombre") << true << true;
        QTest::newRow("límite de tamaño, Fichero PDF") << false << false;
        QTest::newRow("límite de tamaño, fichero con nombre") << false << true;
    }
    void discoLleno()
    {
        QFETCH(bool, tmpfs);
        QFETCH(bool, conNombre);
        testsupport::SmallFileSystem fs("2m");
        QTemporaryDir dir;
        QString folder = dir.path();
        if (tmpfs) {
            // Mounting can be refused by the system. The row is then skipped with the reason
            // given, and the rows with the size limit still run.
            if (!fs.mounted())
                QSKIP(qPrintable(fs.reason()));
            // Leaves 60000 bytes free, enough to begin a document but too little for two pages of
            // noise.
            QVERIFY(fs.fillLeaving(60000));
            folder = fs.path();
        }
        ScopedEnv env("QZ_PDF_FOLDER", QFile::encodeName(folder));
        printers::ScopedInstalledPrinters ninguna({});
        // Taken after the file system has been filled, so the files that fill it belong to the
        // expected listing at the end.
        const QStringList before = filesIn(folder);
        PrintDocument doc;
        QVERIFY(doc.begin(kPdfPrinterName, QStringLiteral("Modelo 110"), a4(),
                          conNombre ? folder + "/informe.pdf" : QString()));
        {
            // The limit is created only for rows without tmpfs. The pointer is declared in this
            // block so that the limit covers drawing and end(), and is gone before the checks that
            // follow.
            std::unique_ptr<testsupport::ScopedFileSizeLimit> limit;
            if (!tmpfs) {
                limit = std::make_unique<testsupport::ScopedFileSizeLimit>(60000);
                QVERIFY(limit->ok());
            }
            drawNoise(doc.painter());
            QVERIFY(doc.newPage());
            drawNoise(doc.painter());
            // The drawing calls report nothing, so the failed write has to surface here as false.
            // From then on outputFile() is empty, even when the caller supplied the name.
            QVERIFY(!doc.end());
        }
        QVERIFY2(doc.lastError().startsWith(QStringLiteral("Disco lleno: ")),
                 qPrintable(doc.lastError()));
        QCOMPARE(doc.outputFile(), QString());
        QCOMPARE(filesIn(folder), before);
    }

    // A printed file carries the declarant's data: it gets the permissions the user's
    // umask gives a new file, like every other file the programs write.
    void permisosSegunUmask_data()
    {
        QTest::addColumn<int>("mascara");
        QTest::addColumn<int>("modo");
        // The mode is 0666 without the bits of the mask. For 027: 0666 & ~027 = 0640, so the group
        // may read and others get nothing.
        QTest::newRow("077") << 077 << 0600;
        QTest::newRow("027") << 027 << 0640;
        QTest::newRow("022") << 022 << 0644;
    }
    void permisosSegunUmask()
    {
        QFETCH(int, mascara);
        QFETCH(int, modo);
        QTemporaryDir dir;
        ScopedEnv env("QZ_PDF_FOLDER", QFile::encodeName(dir.path()));
        printers::ScopedInstalledPrinters ninguna({});
        // The umask belongs to the whole process, and setting a new one is the way to obtain the
        // old one. It is set before begin() and stays through end(), so it applies whichever of
        // the two creates the file.
        const mode_t previa = ::umask(mode_t(mascara));
        PrintDocument doc;
        const bool begun = doc.begin(kPdfPrinterName, QStringLiteral("Modelo 110"), a4());
        if (begun) {
            doc.painter().drawText(QPointF(100, 200), QStringLiteral("12345678Z"));
            QVERIFY(doc.end());
        }
        ::umask(previa);
        QVERIFY(begun);
        QCOMPARE(modeOf(doc.outputFile()), modo);
    }

    void letras_data()
    {
        QTest::addColumn<QString>("pedida");
        QTest::addColumn<bool>("compatible");
        QTest::newRow("COURIER NEW") << "COURIER NEW" << true;
        QTest::newRow("Courier New") << "Courier New" << true;
        QTest::newRow("COURIER") << "COURIER" << true;
        QTest::newRow("instalada") << "Liberation Mono" << true;
        QTest::newRow("desconocida") << "Tipo Que No Existe" << false;
    }

    // resolveFont() maps a requested font name to an installed family. The family must exist in
    // the font database in every row, even for a name nobody has installed.
    void letras()
    {
        QFETCH(QString, pedida);
        QFETCH(bool, compatible);
        const platform::ResolvedFont r = platform::resolveFont(pedida);
        QCOMPARE(r.compatible, compatible);
        // A compatible name is reported as it was requested, even if another family stands in for
        // it; "COURIER NEW" stays "COURIER NEW". An incompatible one is reported as the family
        // really used.
        QCOMPARE(r.reportedName, compatible ? pedida : r.family);
        QVERIFY(QFontDatabase::families().contains(r.family));
        QVERIFY2(letras::mismoAvance(r.family), qPrintable(r.family));
        // A name with no face of its own gets one that Qt lays out as fixed pitch too, the
        // set-up's Liberation Mono when it is there.
        if (!compatible) {
            QVERIFY2(QFontDatabase::isFixedPitch(r.family), qPrintable(r.family));
            if (QFontDatabase::families().contains(QStringLiteral("Liberation Mono")))
                QCOMPARE(r.family, QStringLiteral("Liberation Mono"));
        }
        if (pedida.startsWith(QLatin1String("COURIER")) &&
            !QFontDatabase::families().contains(QStringLiteral("Courier New")) &&
            !QFontDatabase::families().contains(QStringLiteral("Courier")))
            QVERIFY2(r.family.contains(QLatin1String("Liberation Mono")) ||
                         r.family.contains(QLatin1String("Nimbus Mono")),
                     qPrintable(r.family));
    }
};

QZ_REGISTER_TEST(tst_Printers)
#include "tst_Printers.moc"
