/*
 * Prints two lines to a PDF through the shared printer, then checks the text and the fonts. The
 * printer's settings are checked straight after printing, while the PDF is read only once endDoc
 * has succeeded. Text comes back through textoPdf and font names through the external pdffonts
 * tool.
 */
#include "PdfTexto.h"
#include "TestRegistry.h"
#include "common/KOV_IMP.h"
#include "platform/print/LinePrinter.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using testsupport::textoPdf;

class tst_KOV_IMP : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void imprimirCadena()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("lineas.pdf");
        platform::LinePrinter &impresora = platform::linePrinter();
        // The shared printer goes back to its default even when a check fails.
        struct Restaurar
        {
            platform::LinePrinter &impresora;
            // Runs before dir is destroyed, because restaurar is declared later, so the printer
            // drops the path while the folder still exists.
            ~Restaurar() { impresora.setPdfFile(QString()); }
        } restaurar{impresora};
        impresora.setPdfFile(pdf);
        common::KOV_IMP::ImprimirCadena(false, QStringLiteral("Errores de la presentación"), 10);
        common::KOV_IMP::ImprimirCadena(true, QStringLiteral("  000123 NIF incorrecto"), 10);
        // The settings stay for the caller's following output.
        QVERIFY(impresora.fontName().toUpper().startsWith("COURIER NEW"));
        QCOMPARE(impresora.fontSize(), 10.0);
        QVERIFY(impresora.fontBold());
        QVERIFY(impresora.endDoc());
        impresora.setPdfFile(QString());

        QCOMPARE(textoPdf(pdf, 6), (QStringList{QStringLiteral("Errores de la presentación"),
                                                QStringLiteral("  000123 NIF incorrecto")}));
        // One regular and one bold face of a fixed-pitch family.
        QProcess p;
        p.start("pdffonts", {pdf});
        // Also fails when pdffonts cannot be started, so the tool must be on the PATH.
        QVERIFY(p.waitForFinished(30000));
        const QString fuentes = QString::fromUtf8(p.readAllStandardOutput());
        // Font names inside a PDF carry no spaces.
        const QString familia = impresora.fontFamilyUsed().remove(' ');
        QVERIFY2(fuentes.contains(familia), qPrintable(fuentes));
        QVERIFY2(fuentes.contains("Bold"), qPrintable(fuentes));
    }
};

QZ_REGISTER_TEST(tst_KOV_IMP)
#include "tst_KOV_IMP.moc"
