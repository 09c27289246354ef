/*
 * Prints through LinePrinter and checks what comes out by running pdftotext and pdfinfo on the
 * PDF. The first printLine opens a job, endDoc puts the finished file in its place and abandonDoc
 * drops it. The target is the file given to setPdfFile, else the one in QZ_PRINT_PDF; with neither
 * and no printer installed, "Fichero PDF" makes a new file in QZ_PDF_FOLDER. Environment variables
 * belong to the whole process, so one set by a test must be gone before the next test runs.
 */
#include "Letras.h"
#include "ScopedEnv.h"
#include "TestRegistry.h"
#include "platform/Clock.h"
#include "platform/print/LinePrinter.h"

#include "platform/print/Printers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using platform::LinePrinter;
using testsupport::ScopedEnv;

namespace {

// Gives the program's standard output, or a null string if it does not start, takes over 30
// seconds or exits with an error. Callers need no check of their own: the missing text makes their
// comparison fail.
QString ejecutar(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Pages of text as pdftotext gives them, trailing blanks and empty lines left out.
QList<QStringList> paginas(const QString &pdf)
{
    QList<QStringList> r;
    // pdftotext ends every page with a form feed, so the split leaves an empty piece after the
    // last page: two pages give three pieces.
    for (const QString &pagina :
         ejecutar("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"}).split(QLatin1Char('\f'))) {
        QStringList lineas;
        for (QString l : pagina.split(QLatin1Char('\n'))) {
            // Only blanks at the end go; those at the start are indentation, which
            // trabajoAbiertoHastaTerminar checks.
            while (l.endsWith(QLatin1Char(' ')))
                l.chop(1);
            if (!l.isEmpty())
                lineas.append(l);
        }
        // Drops the piece after the last form feed, and with it any page without text, so the size
        // of the result counts only pages with something on them.
        if (!lineas.isEmpty())
            r.append(lineas);
    }
    return r;
}

} // namespace

// Each slot builds its own LinePrinter, so font, document name and target never pass from one test
// to another.
class tst_LinePrinter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // On "Fichero PDF" a job's file and title name what it is; a job that names nothing
    // takes the application's name, also after one that did.
    void nombreDelDocumento()
    {
        QTemporaryDir dir;
        ScopedEnv carpeta("QZ_PDF_FOLDER", QFile::encodeName(dir.path()));
        platform::printers::ScopedInstalledPrinters ninguna({});
        // The file name carries the date and time of the job; with the clock held here it ends in
        // 20040229-103005.
        platform::ScopedClock reloj(QDateTime(QDate(2004, 2, 29), QTime(10, 30, 5)));
        LinePrinter impresora;
        impresora.setDocumentName(QStringLiteral("Aitorpenen zerrenda"));
        QVERIFY(impresora.printLine(QStringLiteral("lerroa")));
        QVERIFY(impresora.endDoc());
        QCOMPARE(QFileInfo(impresora.outputFile()).fileName(),
                 QStringLiteral("Aitorpenen zerrenda-20040229-103005.pdf"));
        QVERIFY(ejecutar("pdfinfo", {impresora.outputFile()})
                    .contains(QRegularExpression(QStringLiteral("Title:\\s+Aitorpenen zerrenda"))));
        // endDoc clears the name, which is why the next job falls back to the application's.
        QVERIFY(impresora.documentName().isEmpty());
        QVERIFY(impresora.printLine(QStringLiteral("linea")));
        QVERIFY(impresora.endDoc());
        QCOMPARE(QFileInfo(impresora.outputFile()).fileName(),
                 QCoreApplication::applicationName() + QStringLiteral("-20040229-103005.pdf"));
        // A name given to a job that is dropped goes with it.
        impresora.setDocumentName(QStringLiteral("Lista de errores"));
        QVERIFY(impresora.printLine(QStringLiteral("linea")));
        impresora.abandonDoc();
        QVERIFY(impresora.documentName().isEmpty());
    }

    void trabajoAbiertoHastaTerminar()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("salida.pdf");
        LinePrinter impresora;
        impresora.setPdfFile(pdf);
        // Ending with no job open counts as success, so callers may call endDoc without asking
        // first.
        QVERIFY(impresora.endDoc()); // nothing open
        QVERIFY(impresora.printLine(QStringLiteral("Primera línea")));
        QVERIFY(impresora.isJobOpen());
        // The font changes in the middle of an open job; the single page expected below shows that
        // this neither ends the job nor starts a new page.
        impresora.setFont(QStringLiteral("Courier New"), 12, true);
        QVERIFY(impresora.printLine(QStringLiteral("  Segunda, sangrada")));
        // Written only when the job ends.
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(impresora.endDoc());
        QVERIFY(!impresora.isJobOpen());
        QCOMPARE(impresora.outputFile(), pdf);
        // The outer list holds pages and the inner ones lines: one page with two lines, the second
        // still indented.
        QCOMPARE(paginas(pdf), (QList<QStringList>{{QStringLiteral("Primera línea"),
                                                    QStringLiteral("  Segunda, sangrada")}}));
    }

    void saltosDePagina()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("largo.pdf");
        LinePrinter impresora;
        impresora.setPdfFile(pdf);
        impresora.setFont(QStringLiteral("Courier New"), 8, false);
        QStringList todas;
        for (int i = 1; i <= 200; ++i) {
            // Padded to three digits, as in "Linea 007", so every line is different and a lost,
            // repeated or misplaced one shows up in the final comparison.
            todas.append(QStringLiteral("Linea %1").arg(i, 3, 10, QLatin1Char('0')));
            QVERIFY(impresora.printLine(todas.last()));
        }
        QVERIFY(impresora.endDoc());
        // The page count is still there after the job has ended, and must agree with pdfinfo and
        // with the pages of text read back.
        QVERIFY(impresora.pageCount() >= 2);
        const QString info = ejecutar("pdfinfo", {pdf});
        const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        QVERIFY2(m.hasMatch(), qPrintable(info));
        QCOMPARE(m.captured(1).toInt(), impresora.pageCount());
        const QList<QStringList> leidas = paginas(pdf);
        QCOMPARE(leidas.size(), impresora.pageCount());
        QStringList juntas;
        for (const QStringList &p : leidas)
            juntas += p;
        // The pages joined in order must give back exactly what was printed, so no line is lost or
        // doubled at a page break.
        QCOMPARE(juntas, todas);
    }

    void destinoPdf()
    {
        LinePrinter impresora;
        // Set after the printer object was built: the variable is looked up when the target is
        // asked for, not in the constructor.
        qputenv("QZ_PRINT_PDF", "/tmp/desde-entorno.pdf");
        QCOMPARE(impresora.pdfTarget(), QStringLiteral("/tmp/desde-entorno.pdf"));
        // A file set on the object wins over the variable, and backslashes in its path become
        // slashes.
        impresora.setPdfFile(QStringLiteral("\\tmp\\elegido.pdf"));
        QCOMPARE(impresora.pdfTarget(), QStringLiteral("/tmp/elegido.pdf"));
        qunsetenv("QZ_PRINT_PDF");
        // An empty name takes the choice back; with the variable gone too, no target is left.
        impresora.setPdfFile(QString());
        QCOMPARE(impresora.pdfTarget(), QString());
    }

    // With no printer installed, "Fichero PDF" takes the job: a new file in its folder.
    void ficheroPdfSinImpresoras()
    {
        QTemporaryDir dir;
        qputenv("QZ_PDF_FOLDER", QFile::encodeName(dir.path()));
        platform::printers::ScopedInstalledPrinters ninguna({});
        LinePrinter impresora;
        QCOMPARE(impresora.printerName(), platform::kPdfPrinterName);
        QVERIFY(impresora.printLine(QStringLiteral("Sin impresora")));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty()); // aside until the end
        QVERIFY(impresora.endDoc());
        // Hidden files are listed as well, so a working file left behind would make the count 2.
        const QStringList ficheros = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(ficheros.size(), 1);
        QCOMPARE(impresora.outputFile(), dir.filePath(ficheros.first()));
        QCOMPARE(paginas(impresora.outputFile()),
                 (QList<QStringList>{{QStringLiteral("Sin impresora")}}));
        qunsetenv("QZ_PDF_FOLDER");
    }

    // Hidden pseudo-printer and nothing installed: nothing prints, the job never opens.
    void sinNingunaImpresora()
    {
        qputenv("QZ_HIDE_PDF_PRINTER", "1");
        platform::printers::ScopedInstalledPrinters ninguna({});
        LinePrinter impresora;
        QCOMPARE(impresora.printerName(), QString());
        // The refusal comes at the first line, with the reason in lastError, and not at endDoc.
        QVERIFY(!impresora.printLine(QStringLiteral("x")));
        QVERIFY(!impresora.isJobOpen());
        QCOMPARE(impresora.lastError(), QStringLiteral("No hay impresora disponible."));
        qunsetenv("QZ_HIDE_PDF_PRINTER");
    }

    void abandonarTrabajo_data()
    {
        // True prints to a named file that already exists, false to a new file of "Fichero PDF".
        QTest::addColumn<bool>("conNombre");
        QTest::newRow("fichero con nombre") << true;
        QTest::newRow("Fichero PDF") << false;
    }

    // An abandoned job writes no PDF, and a named file already there stays as it was.
    void abandonarTrabajo()
    {
        QFETCH(bool, conNombre);
        QTemporaryDir dir;
        qputenv("QZ_PDF_FOLDER", QFile::encodeName(dir.path()));
        platform::printers::ScopedInstalledPrinters ninguna({});
        const QString pdf = dir.filePath("anterior.pdf");
        // Old contents that the abandoned job must leave untouched.
        if (conNombre) {
            QFile f(pdf);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("anterior");
        }
        LinePrinter impresora;
        impresora.setPdfFile(conNombre ? pdf : QString());
        for (int i = 0; i < 150; ++i)
            QVERIFY(impresora.printLine(QStringLiteral("Linea %1").arg(i)));
        impresora.abandonDoc();
        QVERIFY(!impresora.isJobOpen());
        QCOMPARE(impresora.outputFile(), QString());
        // Listing hidden files too makes sure that the dropped job leaves no working file in the
        // folder.
        const QStringList quedan = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(quedan, conNombre ? QStringList{QStringLiteral("anterior.pdf")} : QStringList{});
        if (conNombre) {
            QFile f(pdf);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("anterior"));
        }
        // The next job starts afresh.
        QVERIFY(impresora.printLine(QStringLiteral("Nuevo")));
        QVERIFY(impresora.endDoc());
        // Asks outputFile for the path, as only one of the two rows has a name known beforehand.
        QCOMPARE(paginas(impresora.outputFile()), (QList<QStringList>{{QStringLiteral("Nuevo")}}));
        qunsetenv("QZ_PDF_FOLDER");
    }

    void lineasPorPagina_data()
    {
        QTest::addColumn<int>("lineas");
        QTest::addColumn<int>("hojas");
        QTest::newRow("85") << 85 << 1;
        // Three sheets for 180 lines means that two are not enough, so a sheet holds fewer than
        // 90. With the row above, the capacity must lie between 85 and 89.
        QTest::newRow("180") << 180 << 3;
    }

    // Portrait A4 holds 85 lines of 8 points (and not many more).
    void lineasPorPagina()
    {
        QFETCH(int, lineas);
        QFETCH(int, hojas);
        QTemporaryDir dir;
        LinePrinter impresora;
        impresora.setPdfFile(dir.filePath("hojas.pdf"));
        impresora.setFont(QStringLiteral("Courier New"), 8, false);
        for (int i = 1; i <= lineas; ++i)
            QVERIFY(impresora.printLine(QString(110, QLatin1Char('x'))));
        QVERIFY(impresora.endDoc());
        QCOMPARE(impresora.pageCount(), hojas);
        // The word boundary keeps an expected 1 from matching a count such as 10.
        QCOMPARE(ejecutar("pdfinfo", {dir.filePath("hojas.pdf")})
                     .contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(hojas))),
                 true);
        // 110 characters of 8 points fit the line.
        for (const QStringList &p : paginas(dir.filePath("hojas.pdf")))
            for (const QString &l : p)
                QCOMPARE(l.trimmed(), QString(110, QLatin1Char('x')));
    }

    void letraDeRespaldo()
    {
        LinePrinter impresora;
        impresora.setFont(QStringLiteral("Courier New"), 8, false);
        // The name asked for is kept even when another family has to draw it; fontFamilyUsed tells
        // which one does.
        QCOMPARE(impresora.fontName(), QStringLiteral("Courier New"));
        const QString usada = impresora.fontFamilyUsed();
        QVERIFY(QFontDatabase::families().contains(usada));
        // Whatever family stands in, its glyphs must share one width, or columns lined up with
        // spaces would drift.
        QVERIFY2(letras::mismoAvance(usada), qPrintable(usada));
        impresora.setFont(QStringLiteral("Tipo Que No Existe"), 8, false);
        // An unknown name is not kept, unlike Courier New above: fontName then gives the family
        // really used.
        QCOMPARE(impresora.fontName(), impresora.fontFamilyUsed());
        QVERIFY2(letras::mismoAvance(impresora.fontFamilyUsed()),
                 qPrintable(impresora.fontFamilyUsed()));
        QVERIFY(QFontDatabase::isFixedPitch(impresora.fontFamilyUsed()));
    }

    void destinoImposible()
    {
        QTemporaryDir dir;
        LinePrinter impresora;
        impresora.setPdfFile(dir.filePath("no/existe/salida.pdf"));
        // The missing folder is noticed when the first line tries to open the job, so no lines are
        // taken for a file that cannot be written.
        QVERIFY(!impresora.printLine(QStringLiteral("x")));
        QVERIFY(!impresora.isJobOpen());
        // The message has to name the file, so that the user can tell which target failed.
        QVERIFY(impresora.lastError().contains(QStringLiteral("salida.pdf")));
    }
};

QZ_REGISTER_TEST(tst_LinePrinter)
#include "tst_LinePrinter.moc"
