// The print module's data file, hostile: a whole run of the driver over it (paper, or an
// Internet run when the first byte is odd; the rest is the file). Properties: no crash,
// hang or sanitizer report; the errors file is written and readable with its own format;
// its last record is "209" exactly when the run succeeded, and a success processed at
// least one declaration; the PDF folder holds whole PDF files only.
#include "FuzzSupport.h"
#include "platform/CodePages.h"
#include "printmodule/clsMain.h"
#include "progress/clsGestorProgreso.h"
#include "records/clsProcesadorFicheros.h"
#include "CopiaCarpeta.h"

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
                       "FICHEROINTERNET=%3\r\nCOPIASINTERESADO=0\r\nCOPIASADMINISTRACION=0\r\n"
                       "IMPRESORA=Fichero PDF\r\nZEL=S\r\nIDIOMA=C\r\n")
            .arg(ruta(QStringLiteral("datos.txt")), ruta(QStringLiteral("errores.txt")), internet));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    testsupport::copyFolder(QStringLiteral(QZ_BINARY_DIR "/programa/Vasquel"), ruta(QStringLiteral("prog")));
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
    for (const QString &f : QDir(ruta(QStringLiteral("pdf")))
                                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        QZ_FUZZ_CHECK(f.endsWith(QLatin1String(".pdf")));
    return 0;
}
