// A backup copy restored by the main program's rule, hostile: its header and member list
// decide nothing but which listed file comes back. Properties: no crash, hang or sanitizer
// report; the work folder afterwards holds the data database, the untouched print module
// and at most one numbered copy, nothing else; no restored file has an execute bit; a
// failed restore leaves the data database as it was.
// An input that starts with 'R' is a recovery record planted in the work folder instead: its
// second byte chooses links and FIFOs planted at the names a record may give (the record
// itself, the member, its temporaries, the "_bak" folder and copy, another folder), the rest
// is the record, "<F>" standing for the outside folder. Properties: no crash or hang;
// nothing outside the work folder changes, byte for byte; the print module stays as it was;
// a record that was handled is gone from its name.
#include "FolderEntries.h"
#include "FuzzSupport.h"
#include "backup/FormatoZEL.h"
#include "backup/clsGestorCopiaSeguridad.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <QMap>

#include <sys/stat.h>
#include <unistd.h>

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

void enlazar(const QString &destino, const QString &en)
{
    QFile::remove(en);
    QDir(en).removeRecursively();
    QZ_FUZZ_CHECK(
        ::symlink(QFile::encodeName(destino).constData(), QFile::encodeName(en).constData()) == 0);
}

void fifo(const QString &en)
{
    QFile::remove(en);
    QZ_FUZZ_CHECK(::mkfifo(QFile::encodeName(en).constData(), 0600) == 0);
}

// A recovery record planted in the work folder, with links and FIFOs at its names.
int registroPlantado(const QByteArray &bytes)
{
    const QString raiz = fuzz::scratch() + QStringLiteral("/registro");
    QDir(raiz).removeRecursively();
    const QString trabajo = raiz + QStringLiteral("/trabajo");
    const QString fuera = raiz + QStringLiteral("/fuera");
    QDir().mkpath(trabajo + QStringLiteral("/Vasquel"));
    QDir().mkpath(trabajo + QStringLiteral("/_bak"));
    QDir().mkpath(fuera + QStringLiteral("/sub"));
    const unsigned char plantar = bytes.size() > 1 ? static_cast<unsigned char>(bytes.at(1)) : 0;
    const QByteArray registro = bytes.mid(2).replace("<F>", QFile::encodeName(fuera));
    for (const auto &[ruta, datos] : std::initializer_list<std::pair<QString, QByteArray>>{
             {fuera + QStringLiteral("/.bashrc"), "rc de casa"},
             {fuera + QStringLiteral("/QZ110_BDE.MDB"), "ajena"},
             {fuera + QStringLiteral("/ZEL1.TMP"), "ajeno"},
             {fuera + QStringLiteral("/QZ110_BDE1.BAK"), "ajena"},
             {fuera + QStringLiteral("/registro.txt"), registro},
             {trabajo + QStringLiteral("/QZ110_BDE.MDB"), kVivo},
             {trabajo + QStringLiteral("/ZEL1.TMP"), "NUEVO"},
             {trabajo + QStringLiteral("/ZEL2.TMP"), "otra"},
             {trabajo + QStringLiteral("/_bak/QZ110_BDE1.BAK"), "viejo"},
             {trabajo + QStringLiteral("/Vasquel/pelanor"), kModulo}})
        QZ_FUZZ_CHECK(escribir(ruta, datos));
    ::chmod(QFile::encodeName(trabajo + QStringLiteral("/Vasquel/pelanor")).constData(), 0755);
    const QString manifiesto = trabajo + QStringLiteral("/ZEL_RESTAURACION.TXT");
    if (plantar & 0x01)
        fifo(manifiesto);
    else if (plantar & 0x02)
        enlazar(fuera + QStringLiteral("/registro.txt"), manifiesto);
    else
        QZ_FUZZ_CHECK(escribir(manifiesto, registro));
    if (plantar & 0x04)
        enlazar(fuera + QStringLiteral("/.bashrc"), trabajo + QStringLiteral("/ZEL1.TMP"));
    if (plantar & 0x08)
        enlazar(fuera, trabajo + QStringLiteral("/_bak"));
    else if (plantar & 0x80)
        fifo(trabajo + QStringLiteral("/_bak/QZ110_BDE1.BAK"));
    if (plantar & 0x10)
        fifo(trabajo + QStringLiteral("/ZEL2.TMP"));
    if (plantar & 0x20)
        enlazar(fuera + QStringLiteral("/QZ110_BDE.MDB"),
                trabajo + QStringLiteral("/QZ110_BDE.MDB"));
    if (plantar & 0x40)
        enlazar(fuera, trabajo + QStringLiteral("/Vasquel"));
    const auto antes = testsupport::folderEntries(fuera);
    const QByteArray modulo =
        testsupport::folderEntries(trabajo).value(QStringLiteral("Vasquel/pelanor"));

    backup::clsGestorCopiaSeguridad g;
    g.strRuta = trabajo;
    QZ_FUZZ_CHECK(g.booAgregarFichero(QString(), QStringLiteral("QZ110_BDE.MDB")));
    const bool ok = g.booRecuperarRestauracion();
    g.BarrerTemporales();

    QZ_FUZZ_CHECK(testsupport::folderEntries(fuera) == antes);
    QZ_FUZZ_CHECK(testsupport::folderEntries(trabajo).value(QStringLiteral("Vasquel/pelanor")) ==
                  modulo);
    struct stat st;
    if (ok)
        QZ_FUZZ_CHECK(::lstat(QFile::encodeName(manifiesto).constData(), &st) != 0);
    return 0;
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
    if (bytes.startsWith('R'))
        return registroPlantado(bytes);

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
