#include "TestRegistry.h"
#include "platform/print/LinePrinter.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using platform::LinePrinter;

namespace {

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
    for (const QString &pagina :
         ejecutar("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"}).split(QLatin1Char('\f'))) {
        QStringList lineas;
        for (QString l : pagina.split(QLatin1Char('\n'))) {
            while (l.endsWith(QLatin1Char(' ')))
                l.chop(1);
            if (!l.isEmpty())
                lineas.append(l);
        }
        if (!lineas.isEmpty())
            r.append(lineas);
    }
    return r;
}

} // namespace

class tst_LinePrinter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void trabajoAbiertoHastaTerminar()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("salida.pdf");
        LinePrinter impresora;
        impresora.setPdfFile(pdf);
        QVERIFY(impresora.endDoc()); // nothing open
        QVERIFY(impresora.printLine(QStringLiteral("Primera línea")));
        QVERIFY(impresora.isJobOpen());
        impresora.setFont(QStringLiteral("Courier New"), 12, true);
        QVERIFY(impresora.printLine(QStringLiteral("  Segunda, sangrada")));
        // Written only when the job ends.
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(impresora.endDoc());
        QVERIFY(!impresora.isJobOpen());
        QCOMPARE(impresora.outputFile(), pdf);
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
            todas.append(QStringLiteral("Linea %1").arg(i, 3, 10, QLatin1Char('0')));
            QVERIFY(impresora.printLine(todas.last()));
        }
        QVERIFY(impresora.endDoc());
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
        QCOMPARE(juntas, todas);
    }

    void destinoPdf()
    {
        LinePrinter impresora;
        qputenv("QZ_PRINT_PDF", "/tmp/desde-entorno.pdf");
        QCOMPARE(impresora.pdfTarget(), QStringLiteral("/tmp/desde-entorno.pdf"));
        impresora.setPdfFile(QStringLiteral("\\tmp\\elegido.pdf"));
        QCOMPARE(impresora.pdfTarget(), QStringLiteral("/tmp/elegido.pdf"));
        qunsetenv("QZ_PRINT_PDF");
        impresora.setPdfFile(QString());
        // No printer in the test environment: a new PDF file in the user's data folder.
        QTemporaryDir datos;
        const QByteArray antes = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(datos.path()));
        const QString destino = impresora.pdfTarget();
        if (antes.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", antes);
        QVERIFY2(destino.startsWith(datos.path() + QLatin1Char('/')), qPrintable(destino));
        QVERIFY(destino.endsWith(QLatin1String(".pdf")));
    }

    void letraDeRespaldo()
    {
        LinePrinter impresora;
        impresora.setFont(QStringLiteral("Courier New"), 8, false);
        QCOMPARE(impresora.fontName(), QStringLiteral("Courier New"));
        const QString usada = impresora.fontFamilyUsed();
        QVERIFY(QFontDatabase::families().contains(usada));
        QVERIFY(QFontInfo(QFont(usada)).fixedPitch());
        impresora.setFont(QStringLiteral("Tipo Que No Existe"), 8, false);
        QCOMPARE(impresora.fontName(), impresora.fontFamilyUsed());
        QVERIFY(QFontInfo(QFont(impresora.fontFamilyUsed())).fixedPitch());
    }

    void destinoImposible()
    {
        QTemporaryDir dir;
        LinePrinter impresora;
        impresora.setPdfFile(dir.filePath("no/existe/salida.pdf"));
        QVERIFY(!impresora.printLine(QStringLiteral("x")));
        QVERIFY(!impresora.isJobOpen());
        QVERIFY(impresora.lastError().contains(QStringLiteral("salida.pdf")));
    }
};

QZ_REGISTER_TEST(tst_LinePrinter)
#include "tst_LinePrinter.moc"
