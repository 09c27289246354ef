// A backup copy restored by the main program's rule, hostile: its header and member list
// decide nothing but which listed file comes back. Properties: no crash, hang or sanitizer
// report; the work folder afterwards holds the data database, the untouched print module
// and at most one numbered copy, nothing else; no restored file has an execute bit; a
// failed restore leaves the data database as it was.
#include "FuzzSupport.h"
#include "backup/FormatoZEL.h"
#include "backup/clsGestorCopiaSeguridad.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>

namespace {

const QByteArray kVivo = "base de datos viva";
const QByteArray kModulo = "#!/bin/sh\necho modulo\n";

QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool escribir(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

int modo(const QString &ruta)
{
    struct stat st;
    return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    // A temporary folder of the target's own, to see that every temporary file goes away.
    const QString temporal = fuzz::scratch() + QStringLiteral("/tmp");
    QDir().mkpath(temporal);
    qputenv("TMPDIR", QFile::encodeName(temporal));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::silence();
    if (size > 1 << 16)
        return 0;
    const QByteArray bytes = fuzz::bytes(data, size);

    // The reader alone: a member list is whole lines of the header it announced.
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        backup::FormatoZEL::Cabecera cabecera;
        const int r = backup::FormatoZEL::intLeerCabecera(
            buffer, QStringLiteral("COP_110/111_2004"), cabecera);
        if (r == 0) {
            QZ_FUZZ_CHECK(cabecera.lngBytes == 120 + 65 * qint64(cabecera.colMiembros.size()));
            QZ_FUZZ_CHECK(cabecera.lngBytes <= qint64(size));
        }
    }

    const QString raiz = fuzz::scratch() + QStringLiteral("/zel");
    QDir(raiz).removeRecursively();
    const QString trabajo = raiz + QStringLiteral("/trabajo");
    QDir().mkpath(trabajo + QStringLiteral("/Vasquel"));
    const QString bd = trabajo + QStringLiteral("/QZ110_BDE.MDB");
    const QString modulo = trabajo + QStringLiteral("/Vasquel/pelanor");
    const QString copia = raiz + QStringLiteral("/copia.ZEL");
    if (!escribir(bd, kVivo) || !escribir(modulo, kModulo) || !escribir(copia, bytes))
        return 0;
    ::chmod(QFile::encodeName(bd).constData(), 0755);
    ::chmod(QFile::encodeName(modulo).constData(), 0755);

    backup::clsGestorCopiaSeguridad g;
    g.strClave = QStringLiteral("COP_110/111_2004");
    g.strRuta = trabajo;
    QZ_FUZZ_CHECK(g.booAgregarFichero(QString(), QStringLiteral("QZ110_BDE.MDB")));
    backup::testing::strCopiaElegida = copia;
    bool cancelado = true;
    const bool ok = g.booRestaurar(cancelado);
    backup::testing::strCopiaElegida.clear();
    QZ_FUZZ_CHECK(!cancelado);

    QStringList hallados;
    QDirIterator it(trabajo, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        hallados << QDir(trabajo).relativeFilePath(it.next());
    hallados.sort();
    QStringList esperados{QStringLiteral("QZ110_BDE.MDB"), QStringLiteral("Vasquel"),
                          QStringLiteral("Vasquel/pelanor")};
    if (ok)
        esperados << QStringLiteral("_bak") << QStringLiteral("_bak/QZ110_BDE1.BAK");
    esperados.sort();
    QZ_FUZZ_CHECK(hallados == esperados);
    QZ_FUZZ_CHECK(leer(modulo) == kModulo && modo(modulo) == 0755);
    if (ok) {
        QZ_FUZZ_CHECK(leer(trabajo + QStringLiteral("/_bak/QZ110_BDE1.BAK")) == kVivo);
        QZ_FUZZ_CHECK((modo(bd) & 0111) == 0);
    } else {
        QZ_FUZZ_CHECK(leer(bd) == kVivo);
    }
    // Nothing left in the temporary folder either.
    QZ_FUZZ_CHECK(QDir(QDir::tempPath())
                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                      .isEmpty());
    return 0;
}
