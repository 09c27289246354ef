// The print module's data file, hostile: a whole run of the driver over it (paper, or an
// Internet run when the first byte is odd; the rest is the file). Properties: no crash,
// hang or sanitizer report; the errors file is written and readable with its own format;
// its last record is "209" exactly when the run succeeded, and a success processed at
// least one declaration; the PDF folder holds whole PDF files only: each is drawn (one copy
// for the declarant, one for the administration) and read back through its cross-reference
// table, every object where the table says, the trailer naming the document's root.
#include "CopiaCarpeta.h"
#include "FuzzSupport.h"
#include "platform/CodePages.h"
#include "printmodule/clsMain.h"
#include "progress/clsGestorProgreso.h"
#include "records/clsProcesadorFicheros.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace {

QString ruta(const QString &nombre)
{
    return fuzz::scratch() + QLatin1Char('/') + nombre;
}

void parametros(const QString &fichero, const QString &internet)
{
    platform::writeAnsiFile(
        fichero,
        QStringLiteral("[Parametros]\r\nFICHERODATOS=%1\r\nFICHEROERRORES=%2\r\n"
                       "FICHEROINTERNET=%3\r\nCOPIASINTERESADO=1\r\nCOPIASADMINISTRACION=1\r\n"
                       "IMPRESORA=Fichero PDF\r\nZEL=S\r\nIDIOMA=C\r\n")
            .arg(ruta(QStringLiteral("datos.txt")), ruta(QStringLiteral("errores.txt")), internet));
}

// A PDF file whole: its header, its end mark, the cross-reference table where "startxref"
// says, each object in use at the offset the table gives, a trailer with the root.
bool pdfEntero(const QByteArray &pdf)
{
    if (!pdf.startsWith("%PDF-1.") || !pdf.trimmed().endsWith("%%EOF"))
        return false;
    const qsizetype marca = pdf.lastIndexOf("startxref");
    if (marca < 0)
        return false;
    bool ok = false;
    const qsizetype xref =
        pdf.mid(marca + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || xref <= 0 || xref >= marca || pdf.mid(xref, 4) != "xref")
        return false;
    qsizetype pos = pdf.indexOf('\n', xref) + 1;
    int objetos = 0;
    while (pos > 0 && pos < marca && !pdf.mid(pos, 7).startsWith("trailer")) {
        const qsizetype fin = pdf.indexOf('\n', pos);
        const QList<QByteArray> cabecera = pdf.mid(pos, fin - pos).trimmed().split(' ');
        bool ok1 = false;
        bool ok2 = false;
        const int primero = cabecera.value(0).toInt(&ok1);
        const int cuantos = cabecera.value(1).toInt(&ok2);
        if (fin < 0 || cabecera.size() != 2 || !ok1 || !ok2 || cuantos < 0)
            return false;
        pos = fin + 1;
        for (int i = 0; i < cuantos; ++i, pos += 20) {
            const QByteArray entrada = pdf.mid(pos, 20);
            if (entrada.size() != 20 || (entrada.at(17) != 'n' && entrada.at(17) != 'f'))
                return false;
            if (entrada.at(17) == 'f')
                continue;
            const qsizetype donde = entrada.left(10).toLongLong(&ok);
            if (!ok || donde <= 0 || donde >= xref ||
                !pdf.mid(donde, 32).startsWith(QByteArray::number(primero + i) + ' '))
                return false;
            const qsizetype obj = pdf.indexOf(" obj", donde);
            if (obj < 0 || obj > donde + 20 || pdf.indexOf("endobj", obj) < 0)
                return false;
            ++objetos;
        }
    }
    const qsizetype trailer = pdf.indexOf("trailer", xref);
    return objetos > 0 && trailer > 0 && trailer < marca &&
           pdf.mid(trailer, marca - trailer).contains("/Root");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    testsupport::copyFolder(QStringLiteral(QZ_BINARY_DIR "/programa/Vasquel"),
                            ruta(QStringLiteral("prog")));
    QDir().mkpath(ruta(QStringLiteral("pdf")));
    qputenv("QZ_PROGRAM_DIR", QFile::encodeName(ruta(QStringLiteral("prog"))));
    qputenv("QZ_PDF_FOLDER", QFile::encodeName(ruta(QStringLiteral("pdf"))));
    qputenv("QZ_WINDOWS_DIR", QFile::encodeName(ruta(QStringLiteral("win"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(ruta(QStringLiteral("xdg"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(ruta(QStringLiteral("xdg"))));
    qputenv("QZ_HIDE_PDF_PRINTER", "0");
    parametros(ruta(QStringLiteral("papel.ini")), QString());
    parametros(ruta(QStringLiteral("internet.ini")), ruta(QStringLiteral("envio.110")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::silence();
    if (size < 1 || size > 1 << 16)
        return 0;
    const bool internet = data[0] & 1;
    QFile datos(ruta(QStringLiteral("datos.txt")));
    if (!datos.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        datos.write(reinterpret_cast<const char *>(data + 1), qint64(size - 1)) != qint64(size - 1))
        return 0;
    datos.close();
    QFile::remove(ruta(QStringLiteral("errores.txt")));
    QFile::remove(ruta(QStringLiteral("envio.110")));
    QDir(ruta(QStringLiteral("pdf"))).removeRecursively();
    QDir().mkpath(ruta(QStringLiteral("pdf")));

    bool ok = false;
    {
        printmodule::clsMain driver;
        driver.strLineaComandos =
            ruta(internet ? QStringLiteral("internet.ini") : QStringLiteral("papel.ini"));
        progress::clsGestorProgreso progreso;
        ok = driver.booRealizarDeclaraciones(progreso);
        QZ_FUZZ_CHECK(!driver.booCancelado());
    }

    static records::clsProcesadorFicheros formato;
    static const bool cargado =
        formato.booFormatos_Cargar(ruta(QStringLiteral("prog/_PRN/F_LOG.TXT")));
    QZ_FUZZ_CHECK(cargado);
    QString texto;
    QZ_FUZZ_CHECK(platform::readAnsiFile(ruta(QStringLiteral("errores.txt")), texto));
    QStringList codigos;
    for (const QString &l : texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const QString codigo =
            formato.strFTO_ExtraerCampo(l, QStringLiteral("CODIGO"), QString(), 0).trimmed();
        QZ_FUZZ_CHECK(!codigo.isEmpty());
        if (codigo != QLatin1String("000"))
            codigos << codigo;
    }
    QZ_FUZZ_CHECK(codigos.value(0) == QLatin1String("094"));
    QZ_FUZZ_CHECK(codigos.last() == (ok ? QLatin1String("209") : QLatin1String("210")));
    if (ok)
        QZ_FUZZ_CHECK(codigos.contains(QStringLiteral("098")));
    const QStringList pdfs = QDir(ruta(QStringLiteral("pdf")))
                                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &f : pdfs) {
        QZ_FUZZ_CHECK(f.endsWith(QLatin1String(".pdf")));
        QFile pdf(ruta(QStringLiteral("pdf/")) + f);
        QZ_FUZZ_CHECK(pdf.open(QIODevice::ReadOnly));
        QZ_FUZZ_CHECK(pdfEntero(pdf.readAll()));
    }
    // A paper run that succeeded drew its copies.
    if (ok && !internet)
        QZ_FUZZ_CHECK(!pdfs.isEmpty());
    return 0;
}
