/*
 * Checks the window that shows lines of text, taken from a file or added by code, as plain text or
 * as a list, and prints them on a chosen printer. Lambdas given to whenModal before exec() inspect
 * the open window and close it, and the comparisons mostly follow once exec() returns. Printing is
 * verified from its result: the PDF printer writes into a folder of the test, and the pages are
 * read back as text. The line printer is shared by the whole program, so cleanup() clears the name
 * a test may have left in it.
 */
#include "DialogDriver.h"
#include "Pdf.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "platform/CodePages.h"
#include "platform/MessageService.h"
#include "platform/print/LinePrinter.h"
#include "platform/print/Printers.h"
#include "submission/F_MOSTRAR.h"
#include "submission/clsGesPresentacion.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using submission::F_MOSTRAR;

// Each slot builds its own window or lets the manager open one.
class tst_F_MOSTRAR : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // Starts each test with no installed printers; a local scope in a test takes precedence until
    // that test returns.
    std::unique_ptr<platform::printers::ScopedInstalledPrinters> m_impresoras;

private Q_SLOTS:
    // The PDF folder lies inside the new temporary directory, so the files counted in a test can
    // only come from that test.
    void init()
    {
        // Printers of the test, never the system's print service.
        m_impresoras = std::make_unique<platform::printers::ScopedInstalledPrinters>(QStringList{});
        m_dir = std::make_unique<QTemporaryDir>();
        qputenv("QZ_PDF_FOLDER", QFile::encodeName(m_dir->filePath("pdf")));
        qputenv("QZ_HIDE_PDF_PRINTER", "0");
        testsupport::clearModals();
    }
    // The printers go back first, then the shared line printer forgets its name. The last check
    // fails a test whose window never opened.
    void cleanup()
    {
        m_impresoras.reset();
        platform::linePrinter().setPrinterName(QString());
        QCOMPARE(testsupport::pendingModals(), 0);
    }

    void textAndListStyles_data()
    {
        QTest::addColumn<bool>("lista");
        QTest::newRow("text") << false;
        QTest::newRow("list") << true;
    }

    // Both styles must show the same lines in the same order, with the one added by code before
    // those of the file.
    void textAndListStyles()
    {
        QFETCH(bool, lista);
        platform::ScopedMessageRecorder rec;
        const QString fichero = m_dir->filePath("errores.txt");
        QVERIFY(platform::writeAnsiFile(fichero, QString::fromUtf8("uno\r\nAñorga\r\ntres\r\n")));
        F_MOSTRAR w;
        w.strFichero = fichero;
        w.strTitulo = "Errores";
        // Added before exec(), which reads strFichero, so this line comes ahead of the file's
        // three.
        w.AddMensaje("antes");
        if (lista)
            w.EstiloLista();
        QStringList vistos;
        bool soloLectura = false;
        QString titulo;
        whenModal<F_MOSTRAR>([&](F_MOSTRAR &d) {
            titulo = d.windowTitle();
            auto *t = d.findChild<QPlainTextEdit *>("txtMensajes");
            auto *l = d.findChild<QListWidget *>("lstMensajes");
            // The window holds both widgets, and the style decides which one is visible.
            QCOMPARE(t->isVisible(), !lista);
            QCOMPARE(l->isVisible(), lista);
            if (lista) {
                for (int i = 0; i < l->count(); ++i)
                    vistos << l->item(i)->text();
            } else {
                soloLectura = t->isReadOnly();
                // Carriage returns are dropped before splitting. The text ends in a line break, so
                // four lines split into five pieces, the last of them empty.
                vistos = t->toPlainText().remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
            }
            d.close();
        });
        w.exec();
        QCOMPARE(titulo, QStringLiteral("Errores"));
        if (lista) {
            QCOMPARE(vistos, (QStringList{"antes", "uno", QString::fromUtf8("Añorga"), "tres"}));
        } else {
            QVERIFY(soloLectura);
            // Each line followed by a line break.
            QCOMPARE(vistos,
                     (QStringList{"antes", "uno", QString::fromUtf8("Añorga"), "tres", ""}));
        }
        // One added line plus three from the file: the break at the end of the file does not count
        // as a further, empty line.
        QCOMPARE(w.colMensajes.size(), 4);
        QVERIFY(rec->messages().empty());
    }

    // A path that does not exist must still open the window, with no text and no message. The
    // manager creates the window itself, so the lambda is the only way to reach it.
    void missingFileOpensEmptyThroughTheManager()
    {
        platform::ScopedMessageRecorder rec;
        submission::clsGesPresentacion g;
        QString texto = "?";
        whenModal<F_MOSTRAR>([&](F_MOSTRAR &d) {
            texto = d.findChild<QPlainTextEdit *>("txtMensajes")->toPlainText();
            d.close();
        });
        g.booMostrarFichero(m_dir->filePath("no-existe.txt"));
        QCOMPARE(texto, QString());
        QVERIFY(rec->messages().empty());
    }

    // Prints a file with accented letters and reads the PDF back, which shows that they survive
    // the whole way from ANSI file to page.
    void printsWindows1252OnTheChosenPrinter()
    {
        platform::ScopedMessageRecorder rec;
        // With nothing installed, the PDF printer is the one selected from the start, so the click
        // on print needs no choice beforehand.
        platform::printers::ScopedInstalledPrinters ninguna({});
        const QString fichero = m_dir->filePath("e.txt");
        QVERIFY(platform::writeAnsiFile(fichero, QString::fromUtf8("Línea uno: año\r\nDos\r\n")));
        F_MOSTRAR w;
        w.strFichero = fichero;
        QString elegida;
        whenModal<F_MOSTRAR>([&](F_MOSTRAR &d) {
            auto *cbo = d.findChild<QComboBox *>("cboImpresoras");
            elegida = cbo->currentText();
            QTest::mouseClick(d.findChild<QPushButton *>("cmd"), Qt::LeftButton);
            d.close();
        });
        w.exec();
        QCOMPARE(elegida, platform::kPdfPrinterName);
        const QStringList pdfs = pdfprueba::pdfs(m_dir->filePath("pdf"));
        QCOMPARE(pdfs.size(), 1);
        const QString pdf = m_dir->filePath("pdf/" + pdfs[0]);
        QCOMPARE(pdfprueba::numeroPaginas(pdf), 1);
        const auto paginas = pdfprueba::paginas(pdf);
        QCOMPARE(paginas.size(), 1);
        QStringList lineas;
        // Blank lines and the spaces around the text belong to the page layout, so they are
        // removed before comparing.
        for (const QString &l : paginas[0])
            if (!l.trimmed().isEmpty())
                lineas << l.trimmed();
        QCOMPARE(lineas, (QStringList{QString::fromUtf8("Línea uno: año"), "Dos"}));
        QVERIFY(rec->messages().empty());
    }

    // Printing with nothing to print must produce no file and leave no job open on the shared line
    // printer, where it would affect whatever is printed next.
    void noLinesNoPage()
    {
        platform::printers::ScopedInstalledPrinters ninguna({});
        F_MOSTRAR w;
        whenModal<F_MOSTRAR>([&](F_MOSTRAR &d) {
            QTest::mouseClick(d.findChild<QPushButton *>("cmd"), Qt::LeftButton);
            d.close();
        });
        w.exec();
        QVERIFY(pdfprueba::pdfs(m_dir->filePath("pdf")).isEmpty());
        QVERIFY(!platform::linePrinter().isJobOpen());
    }

    // A line is added so that the lack of a printer, not the lack of text, is what disables the
    // combo and the button.
    void noPrinterDisablesPrinting()
    {
        platform::printers::ScopedInstalledPrinters ninguna({});
        qputenv("QZ_HIDE_PDF_PRINTER", "1");
        F_MOSTRAR w;
        w.AddMensaje("x");
        bool combo = true, boton = true;
        whenModal<F_MOSTRAR>([&](F_MOSTRAR &d) {
            combo = d.findChild<QComboBox *>("cboImpresoras")->isEnabled();
            boton = d.findChild<QPushButton *>("cmd")->isEnabled();
            d.close();
        });
        w.exec();
        // Restored ahead of the checks, because a failing one leaves the function immediately.
        qputenv("QZ_HIDE_PDF_PRINTER", "0");
        QVERIFY(!combo);
        QVERIFY(!boton);
    }
};

QZ_REGISTER_TEST(tst_F_MOSTRAR)
#include "tst_F_MOSTRAR.moc"
