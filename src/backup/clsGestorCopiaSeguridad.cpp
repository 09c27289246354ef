#include "backup/clsGestorCopiaSeguridad.h"

#include "backup/F_ELEGIR.h"
#include "backup/F_GUARDAR.h"
#include "common/KOV_FIC.h"
#include "externals/clsCompresorPkware.h"
#include "externals/clsFicTemporal.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/CodePages.h"
#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "platform/MessageService.h"
#include "platform/TempFiles.h"
#include "platform/dcl/Dcl.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace backup {

namespace {

constexpr qint64 kPiezaCopia = 512;

const QString kTituloZEL = QStringLiteral("ZEL");
const QString kTituloClave = QStringLiteral("Restaurar copia de seguridad");
const QString kTituloDescomprimir = QStringLiteral("Descomprimir fichero");

// Deletes the temporary files it holds when the operation ends, however it ends.
class Temporales
{
public:
    ~Temporales()
    {
        const QStringList colFicheros = std::exchange(m_colFicheros, {});
        for (const QString &strFichero : colFicheros)
            borrar(strFichero);
    }
    QString add(const QString &strFichero)
    {
        if (!strFichero.isEmpty())
            m_colFicheros.append(strFichero);
        return strFichero;
    }
    // Only while the name still names the file this process made: never what was put there.
    void borrar(const QString &strFichero)
    {
        const int fd = strFichero.isEmpty() ? -1 : platform::openHeldTempFile(strFichero, false);
        if (fd >= 0) {
            ::unlink(QFile::encodeName(strFichero).constData());
            ::close(fd);
        }
        platform::releaseTempFile(strFichero);
        m_colFicheros.removeAll(strFichero);
    }

private:
    QStringList m_colFicheros;
};

// The hourglass while the work runs; the previous pointer comes back on every way out.
class CursorEspera
{
public:
    CursorEspera()
    {
        if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            m_booActivo = true;
        }
    }
    ~CursorEspera()
    {
        if (m_booActivo)
            QApplication::restoreOverrideCursor();
    }

private:
    bool m_booActivo = false;
};

QString strNuevoTemporal()
{
    const QString strFichero = externals::clsFicTemporal().strCrear();
    if (strFichero.isEmpty())
        runtime::raise(runtime::err::PathFileAccess);
    return platform::path::native(strFichero);
}

qint64 lngTamano(const QString &strFichero)
{
    const QFileInfo info(strFichero);
    if (!info.exists())
        runtime::raise(runtime::err::FileNotFound);
    return info.size();
}

void escribir(QFile &oFichero, const QByteArray &bytDatos)
{
    if (oFichero.write(bytDatos) != bytDatos.size())
        runtime::raise(runtime::err::DiskFull);
}

// Appends a file to an open one in pieces of 512 bytes.
void anadirFichero(QFile &oDestino, const QString &strOrigen)
{
    QFile oOrigen(strOrigen);
    if (!oOrigen.open(QIODevice::ReadOnly))
        runtime::raise(runtime::err::FileNotFound);
    qint64 lngResto = oOrigen.size();
    while (lngResto > 0) {
        const QByteArray bytPieza = oOrigen.read(qMin(kPiezaCopia, lngResto));
        if (bytPieza.isEmpty())
            runtime::raise(runtime::err::InputPastEnd);
        escribir(oDestino, bytPieza);
        lngResto -= bytPieza.size();
    }
}

void grabarEnDisco(QFile &oFichero)
{
    if (!oFichero.flush() || ::fsync(oFichero.handle()) != 0)
        runtime::raise(runtime::err::DeviceIO);
}

// A file about to take another's place gets that file's read and write permissions, or the
// ones a new file would get: the temporary files are created private to the user. Never an
// execute or set-id bit: what a copy brings is data.
void igualarPermisos(const QString &strNuevo, const QString &strVivo)
{
    struct stat st;
    mode_t modo;
    if (::stat(QFile::encodeName(strVivo).constData(), &st) == 0) {
        modo = st.st_mode & 0666;
    } else {
        const mode_t mascara = ::umask(0);
        ::umask(mascara);
        modo = 0666 & ~mascara;
    }
    ::chmod(QFile::encodeName(strNuevo).constData(), modo);
}

// Replaces a file in one step; its description of the failure, or empty text.
QString strRenombrar(const QString &strDesde, const QString &strHasta)
{
    if (::rename(QFile::encodeName(strDesde).constData(),
                 QFile::encodeName(strHasta).constData()) == 0)
        return QString();
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool booSinSeparador(const QString &strTexto)
{
    return !strTexto.contains(QLatin1Char('/')) && !strTexto.contains(QLatin1Char('\\'));
}

// A subfolder to compare: "/" separators, none at either end, letter case ignored.
QString strClaveSubRuta(const QString &strSubRuta)
{
    QString strClave = platform::path::native(runtime::trim(strSubRuta));
    while (strClave.startsWith(QLatin1Char('/')))
        strClave.remove(0, 1);
    while (strClave.endsWith(QLatin1Char('/')))
        strClave.chop(1);
    return strClave.toUpper();
}

// Expands a member's stream into a temporary file this process made and holds (written
// through the very file it made, never reopened by name), stopping as soon as it would pass
// the recorded length, so that a hostile stream cannot fill the disk first. True only for a
// stream that gives exactly the recorded length; synced when it is to replace a live file.
bool booExpandirMiembro(const QString &strComprimido, const QString &strDestino, qint64 lngTamOrig,
                        bool booSincronizar)
{
    QFile oEntrada;
    QFile oSalida;
    const int fdEntrada = platform::openHeldTempFile(strComprimido, false);
    if (fdEntrada < 0 ||
        !oEntrada.open(fdEntrada, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fdEntrada >= 0)
            ::close(fdEntrada);
        return false;
    }
    const int fdSalida = platform::openHeldTempFile(strDestino, true);
    if (fdSalida < 0 || ::ftruncate(fdSalida, 0) != 0 ||
        !oSalida.open(fdSalida, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        if (fdSalida >= 0)
            ::close(fdSalida);
        return false;
    }
    qint64 lngEscritos = 0;
    const int intEstado = platform::dcl::explode(
        [&](char *buffer, qint64 size) { return oEntrada.read(buffer, size); },
        [&](const char *data, qint64 size) {
            if (lngEscritos + size > lngTamOrig)
                return false;
            lngEscritos += size;
            return oSalida.write(data, size) == size;
        });
    bool booOK = intEstado == platform::dcl::Ok && lngEscritos == lngTamOrig && oSalida.flush();
    if (booOK && booSincronizar)
        booOK = ::fsync(oSalida.handle()) == 0;
    oSalida.close();
    return booOK && oSalida.error() == QFileDevice::NoError;
}

// Writes bytes into a temporary file this process made and holds.
void escribirTemporal(const QString &strTemporal, const QByteArray &bytDatos)
{
    const int fd = platform::openHeldTempFile(strTemporal, true);
    QFile oFichero;
    if (fd < 0 || ::ftruncate(fd, 0) != 0 ||
        !oFichero.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        runtime::raise(runtime::err::PathFileAccess);
    }
    escribir(oFichero, bytDatos);
    if (!oFichero.flush())
        runtime::raise(runtime::err::DiskFull);
    oFichero.close();
}

// A member's place as the copy records it, for a message: control characters shown as '?'.
QString strMiembroLegible(const QString &strSubRuta, const QString &strNombre)
{
    const QString strSub = runtime::trim(strSubRuta);
    QString strTexto = strSub.isEmpty() ? runtime::trim(strNombre)
                                        : strSub + QLatin1Char('/') + runtime::trim(strNombre);
    for (QChar &c : strTexto) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('?');
    }
    return strTexto;
}

// The restore in progress, written beside the members' base folder before the first live
// file is replaced and removed after the last: a restore cut short there is completed or
// undone by the next use of the manager in that folder. Each line names, relative to the
// base folder, a listed member, its expanded temporary beside it and its numbered copy in
// the "_bak" folder beside it (empty when there was no live file), and the member's length.
const QString kManifiesto = QStringLiteral("ZEL_RESTAURACION.TXT");
// Where a record that names anything else is set aside: never carried out.
const QString kManifiestoAnulado = QStringLiteral("ZEL_RESTAURACION_ANULADA.TXT");
const QString kCarpetaBak = QStringLiteral("_bak");
const QString kPrefijoTemporal = QStringLiteral("ZEL");
// Far above what a restore of the listed files writes.
constexpr qint64 kMaxManifiesto = 64 * 1024;

using platform::FolderHandle;

struct Entrada
{
    QString strVivo; // as the record names them, relative to the base folder
    QString strTemporal;
    QString strCopiaBak; // empty when the live file did not exist
    qint64 lngTamOrig = 0;
    FolderHandle oCarpeta; // the member's folder
    QString strNombre;
    QString strNombreTemporal;
    FolderHandle oCarpetaBak; // closed when absent
    QString strNombreBak;
};

QString strEnCarpeta(const QString &strCarpeta, const QString &strNombre)
{
    return strCarpeta.isEmpty() ? strNombre : strCarpeta + QLatin1Char('/') + strNombre;
}

// A relative path of plain parts: no root, drive, backslash, control character, empty part,
// "." or "..".
bool booRutaRelativaSimple(const QString &strRuta)
{
    if (strRuta.isEmpty() || strRuta.contains(QLatin1Char('\\')) ||
        strRuta.contains(QLatin1Char(':')))
        return false;
    for (const QChar c : strRuta) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    for (const QString &strParte : strRuta.split(QLatin1Char('/'))) {
        if (!FolderHandle::isPlainName(strParte))
            return false;
    }
    return true;
}

bool booNombreTemporal(const QString &strNombre)
{
    static const QRegularExpression patron(QStringLiteral("^ZEL[0-9A-F]{1,4}\\.TMP$"));
    return patron.match(strNombre).hasMatch();
}

QString strNombreBak(const QString &strNombreVivo, int i)
{
    return common::KOV_FIC::strExtraerNombreSinExtension(strNombreVivo) + QString::number(i) +
           QStringLiteral(".BAK");
}

bool booNombreBak(const QString &strNombreVivo, const QString &strNombre)
{
    static const QRegularExpression patron(QStringLiteral("^(.*)([1-9][0-9]{0,4})\\.BAK$"));
    const QRegularExpressionMatch m = patron.match(strNombre);
    if (!m.hasMatch() || m.captured(2).toInt() > 32767)
        return false;
    return strNombreBak(strNombreVivo, m.captured(2).toInt()) == strNombre;
}

// The record's lines, when every one names only what a restore of the listed files
// (relative paths) writes, each member once; nothing is looked at on disk here.
bool booLeerLineas(const QString &strTexto, const QStringList &colListados,
                   QList<Entrada> &colEntradas)
{
    static const QRegularExpression numero(QStringLiteral("^[0-9]{1,18}$"));
    QStringList colVistos;
    QStringList colTemporales;
    for (const QString &strLinea : strTexto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const QStringList colCampos = strLinea.split(QLatin1Char('|'));
        if (colCampos.size() != 4)
            return false;
        Entrada e;
        e.strVivo = colCampos.at(0);
        e.strTemporal = colCampos.at(1);
        e.strCopiaBak = colCampos.at(2);
        if (!booRutaRelativaSimple(e.strVivo) || !numero.match(colCampos.at(3)).hasMatch())
            return false;
        e.lngTamOrig = colCampos.at(3).toLongLong();
        const QString strClave = e.strVivo.toUpper();
        bool booListado = false;
        for (const QString &strListado : colListados)
            booListado = booListado || strListado.toUpper() == strClave;
        if (!booListado || colVistos.contains(strClave))
            return false;
        colVistos << strClave;
        const QString strCarpeta = platform::path::folderOf(e.strVivo);
        const QString strPrefijo = strCarpeta.isEmpty() ? QString() : strCarpeta + QLatin1Char('/');
        e.strNombre = platform::path::fileName(e.strVivo);
        e.strNombreTemporal = e.strTemporal.mid(strPrefijo.size());
        if (!e.strTemporal.startsWith(strPrefijo) || !booNombreTemporal(e.strNombreTemporal) ||
            colTemporales.contains(e.strTemporal))
            return false;
        colTemporales << e.strTemporal;
        if (!e.strCopiaBak.isEmpty()) {
            const QString strPrefijoBak = strPrefijo + kCarpetaBak + QLatin1Char('/');
            e.strNombreBak = e.strCopiaBak.mid(strPrefijoBak.size());
            if (!e.strCopiaBak.startsWith(strPrefijoBak) ||
                !booNombreBak(e.strNombre, e.strNombreBak))
                return false;
        }
        colEntradas.append(e);
    }
    return !colEntradas.isEmpty();
}

// Opens every place a valid record names, through real folders only; false when one of
// them is a link, FIFO, device or folder (or a folder is missing): the record is void.
bool booAbrirLugares(const QString &strBase, QList<Entrada> &colEntradas)
{
    for (Entrada &e : colEntradas) {
        e.oCarpeta = FolderHandle::open(strBase, platform::path::folderOf(e.strVivo));
        if (!e.oCarpeta.isOpen() || e.oCarpeta.kind(e.strNombre) == FolderHandle::Kind::Other ||
            e.oCarpeta.kind(e.strNombreTemporal) == FolderHandle::Kind::Other)
            return false;
        if (e.strCopiaBak.isEmpty())
            continue;
        if (e.oCarpeta.kind(kCarpetaBak) == FolderHandle::Kind::Absent)
            continue;
        e.oCarpetaBak = e.oCarpeta.folder(kCarpetaBak);
        if (!e.oCarpetaBak.isOpen() ||
            e.oCarpetaBak.kind(e.strNombreBak) == FolderHandle::Kind::Other)
            return false;
    }
    return true;
}

// The name in the folder names the open file (never through a link).
bool booNombraAbierto(const FolderHandle &oCarpeta, const QString &strNombre, int fd)
{
    struct stat stAbierto;
    struct stat stNombrado;
    return fd >= 0 && ::fstat(fd, &stAbierto) == 0 &&
           oCarpeta.kind(strNombre, &stNombrado) == FolderHandle::Kind::Regular &&
           stAbierto.st_dev == stNombrado.st_dev && stAbierto.st_ino == stNombrado.st_ino;
}

// Renames the open file at `strDesde` over `strHasta` within the folder, only while that
// name is still the open file, and checks afterwards that `strHasta` is it: what another put
// there in between is taken away again, never left in the live file's place.
bool booRenombrarAbierto(const FolderHandle &oCarpeta, const QString &strDesde,
                         const QString &strHasta, int fd)
{
    if (!booNombraAbierto(oCarpeta, strDesde, fd)) {
        errno = ELOOP;
        return false;
    }
    if (!oCarpeta.rename(strDesde, strHasta))
        return false;
    if (!booNombraAbierto(oCarpeta, strHasta, fd)) {
        oCarpeta.remove(strHasta);
        errno = ELOOP;
        return false;
    }
    oCarpeta.sync();
    return true;
}

mode_t modoNuevo()
{
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    return 0666 & ~mascara;
}

// The read and write bits of the live file at that name, or those of a new file. Never an
// execute or set-id bit: what a copy brings is data.
mode_t modoDe(const FolderHandle &oCarpeta, const QString &strNombre)
{
    struct stat st;
    return oCarpeta.kind(strNombre, &st) == FolderHandle::Kind::Regular ? st.st_mode & 0666
                                                                        : modoNuevo();
}

bool booMismoContenido(const FolderHandle &oCarpetaA, const QString &strA,
                       const FolderHandle &oCarpetaB, const QString &strB)
{
    QFile a;
    QFile b;
    const int fdA = oCarpetaA.openRegular(strA);
    const int fdB = oCarpetaB.isOpen() ? oCarpetaB.openRegular(strB) : -1;
    const bool booAbiertos = fdA >= 0 && fdB >= 0 &&
                             a.open(fdA, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle) &&
                             b.open(fdB, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    if (!booAbiertos) {
        if (fdA >= 0 && !a.isOpen())
            ::close(fdA);
        if (fdB >= 0 && !b.isOpen())
            ::close(fdB);
        return false;
    }
    if (a.size() != b.size())
        return false;
    while (!a.atEnd()) {
        if (a.read(1 << 16) != b.read(1 << 16))
            return false;
    }
    return true;
}

// Copies a regular file of one folder into another, whole and synced, or not at all: through
// a temporary beside the target, renamed over `strHasta` or, when `strHasta` is empty, to the
// first free numbered copy of the live file `strNombreVivo` (its name in *strHecho). No link
// is followed at either end; errno in intError (ELOOP: the source is no regular file).
bool booCopiarEnCarpeta(const FolderHandle &oDesde, const QString &strDesde,
                        const FolderHandle &oHasta, const QString &strHasta,
                        const QString &strNombreVivo, QString *strHecho, int &intError)
{
    const int fdDesde = oDesde.openRegular(strDesde);
    if (fdDesde < 0) {
        intError = errno == ENOENT ? ENOENT : ELOOP;
        return false;
    }
    struct stat st;
    ::fstat(fdDesde, &st);
    QFile oEntrada;
    oEntrada.open(fdDesde, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    errno = 0;
    const QString strTemporal = platform::tempFileNameIn(oHasta, kPrefijoTemporal);
    const int fd = strTemporal.isEmpty() ? -1 : platform::openHeldTempFile(strTemporal, true);
    if (fd < 0) {
        intError = errno ? errno : EIO;
        if (!strTemporal.isEmpty())
            oHasta.remove(platform::path::fileName(strTemporal));
        platform::releaseTempFile(strTemporal);
        return false;
    }
    const QString strNombreTemporal = platform::path::fileName(strTemporal);
    const auto fallar = [&](int intCausa) {
        intError = intCausa ? intCausa : EIO;
        ::close(fd);
        oHasta.remove(strNombreTemporal);
        platform::releaseTempFile(strTemporal);
        return false;
    };
    while (!oEntrada.atEnd()) {
        const QByteArray bytPieza = oEntrada.read(1 << 16);
        if (bytPieza.isEmpty())
            return fallar(EIO);
        qint64 lngHecho = 0;
        while (lngHecho < bytPieza.size()) {
            const ssize_t n =
                ::write(fd, bytPieza.constData() + lngHecho, size_t(bytPieza.size() - lngHecho));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return fallar(errno);
            lngHecho += n;
        }
    }
    ::fchmod(fd, st.st_mode & 0666);
    if (::fsync(fd) != 0)
        return fallar(errno);
    QString strDestino = strHasta;
    for (int i = 1; strDestino.isEmpty() && i <= 32767; ++i) {
        if (oHasta.kind(strNombreBak(strNombreVivo, i)) == FolderHandle::Kind::Absent)
            strDestino = strNombreBak(strNombreVivo, i);
    }
    if (strDestino.isEmpty())
        return fallar(EEXIST);
    if (!booRenombrarAbierto(oHasta, strNombreTemporal, strDestino, fd))
        return fallar(errno);
    ::close(fd);
    platform::releaseTempFile(strTemporal);
    oHasta.sync();
    if (strHecho)
        *strHecho = strDestino;
    return true;
}

} // namespace

QString strComponerRutaCopia(const QString &p_strParte1, const QString &p_strParte2)
{
    return platform::failure::guarded(QStringLiteral("Componer Ruta"), QString(), [&] {
        QString strParte1 = runtime::trim(p_strParte1);
        QString strParte2 = runtime::trim(p_strParte2);
        if (!strParte1.endsWith(QLatin1Char('/')) && !strParte1.endsWith(QLatin1Char('\\')))
            strParte1 += QLatin1Char('/');
        if (strParte2.startsWith(QLatin1Char('/')) || strParte2.startsWith(QLatin1Char('\\')))
            strParte2.remove(0, 1);
        return platform::path::native(strParte1 + strParte2);
    });
}

QString clsGestorCopiaSeguridad::strTexto(const QString &p_strCas, const QString &p_strEus) const
{
    return strIdioma == QLatin1String("C") ? p_strCas : p_strEus;
}

QString clsGestorCopiaSeguridad::strRutaMiembro(const QString &p_strSubRuta,
                                                const QString &p_strNombre) const
{
    return strComponerRutaCopia(strRuta, strComponerRutaCopia(p_strSubRuta, p_strNombre));
}

QString clsGestorCopiaSeguridad::strNombreDefecto() const
{
    return strTexto(QStringLiteral("Copia Seguridad "), QStringLiteral("Segurtasun Kopia ")) +
           strModelo + QLatin1Char(' ') + QString::number(intEjercicio);
}

// A name must fit its field whole and stay inside the base folder.
bool clsGestorCopiaSeguridad::booComprobarNombres(const QString &p_strSubRuta,
                                                  const QString &p_strArchivo,
                                                  const QString &p_strTitulo)
{
    const auto noCabe = [&](int intAncho, const QString &strValor) {
        platform::showInformation(
            p_strTitulo,
            strTexto(QStringLiteral("El texto no cabe en su campo de %1 caracteres de la copia "
                                    "de seguridad: %2"),
                     QStringLiteral("Testua ez da sartzen segurtasun kopiaren %1 karaktereko "
                                    "eremuan: %2"))
                .arg(QString::number(intAncho), runtime::trim(strValor)));
        return false;
    };
    const auto noValido = [&](const QString &strValor) {
        platform::showInformation(
            p_strTitulo,
            strTexto(QStringLiteral("El texto no es válido en la copia de seguridad: %1"),
                     QStringLiteral("Testua ez da baliozkoa segurtasun kopian: %1"))
                .arg(runtime::trim(strValor)));
        return false;
    };

    QString strCampo;
    const QString strNombre = runtime::trim(p_strArchivo);
    if (strNombre.size() > FormatoZEL::kAnchoNombre)
        return noCabe(FormatoZEL::kAnchoNombre, p_strArchivo);
    if (strNombre.isEmpty() || strNombre == QLatin1String(".") ||
        strNombre == QLatin1String("..") || !booSinSeparador(strNombre) ||
        !FormatoZEL::booAjustar(strNombre, FormatoZEL::kAnchoNombre, strCampo))
        return noValido(p_strArchivo);

    const QString strSubRuta = runtime::trim(p_strSubRuta);
    if (strSubRuta.size() > FormatoZEL::kAnchoSubRuta)
        return noCabe(FormatoZEL::kAnchoSubRuta, p_strSubRuta);
    if (!FormatoZEL::booAjustar(strSubRuta, FormatoZEL::kAnchoSubRuta, strCampo))
        return noValido(p_strSubRuta);
    for (const QString &strParte : platform::path::native(strSubRuta).split(QLatin1Char('/'))) {
        if (strParte == QLatin1String(".") || strParte == QLatin1String(".."))
            return noValido(p_strSubRuta);
    }
    return true;
}

QString clsGestorCopiaSeguridad::strBase() const
{
    return platform::path::native(runtime::trim(strRuta));
}

// A listed file's place below strRuta: its plain parts joined by "/".
QString clsGestorCopiaSeguridad::strRelativoMiembro(const QString &p_strSubRuta,
                                                    const QString &p_strNombre) const
{
    return platform::path::native(strComponerRutaCopia(p_strSubRuta, p_strNombre))
        .split(QLatin1Char('/'), Qt::SkipEmptyParts)
        .join(QLatin1Char('/'));
}

QStringList clsGestorCopiaSeguridad::colRelativosListados() const
{
    QStringList colRelativos;
    for (const Fichero &oFichero : m_colFicheros)
        colRelativos << strRelativoMiembro(oFichero.SUBRUTINA, oFichero.NOMBRE);
    return colRelativos;
}

// Something that is no regular file (a link, FIFO, device or folder) where the restore
// would read or write one: refused, never followed nor waited on.
void clsGestorCopiaSeguridad::AvisarLugarRechazado(const QString &p_strTitulo,
                                                   const QString &p_strLugar)
{
    QString strLugar = p_strLugar;
    for (QChar &c : strLugar) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('?');
    }
    platform::showInformation(
        p_strTitulo,
        strTexto(QStringLiteral("En el lugar de %1 hay algo que no es un fichero o una carpeta "
                                "normal (un enlace, una FIFO o un dispositivo); no se ha "
                                "cambiado ningún fichero."),
                 QStringLiteral("%1 dagoen lekuan ez dago fitxategi edo karpeta arrunt bat "
                                "(esteka, FIFO edo gailu bat dago); ez da fitxategirik "
                                "aldatu."))
            .arg(strLugar));
}

bool clsGestorCopiaSeguridad::booRutaEsperada(const QString &p_strSubRuta,
                                              const QString &p_strNombre, QString &p_strVivo,
                                              QString *p_strRelativo) const
{
    const QString strSubRuta = strClaveSubRuta(p_strSubRuta);
    const QString strNombre = runtime::trim(p_strNombre).toUpper();
    for (const Fichero &oFichero : m_colFicheros) {
        if (strClaveSubRuta(oFichero.SUBRUTINA) == strSubRuta &&
            runtime::trim(oFichero.NOMBRE).toUpper() == strNombre) {
            // The path is built from the program's own name, never from the copy's text.
            p_strVivo = strRutaMiembro(oFichero.SUBRUTINA, oFichero.NOMBRE);
            if (p_strRelativo)
                *p_strRelativo = strRelativoMiembro(oFichero.SUBRUTINA, oFichero.NOMBRE);
            return true;
        }
    }
    return false;
}

bool clsGestorCopiaSeguridad::booAgregarFichero(const QString &p_strSubRuta,
                                                const QString &p_strArchivo)
{
    return platform::failure::guarded(QStringLiteral("Agregar fichero"), false, [&] {
        if (!booComprobarNombres(p_strSubRuta, p_strArchivo, QStringLiteral("Agregar fichero")))
            return false;
        m_colFicheros.append({p_strSubRuta, p_strArchivo});
        return true;
    });
}

// What the steps of saving a copy share; the wait cursor ends before the temporary files go.
struct clsGestorCopiaSeguridad::Salvado
{
    QString &strFichero;
    bool &booCancelado;
    Temporales oTemporales = {};
    // The members one after the other, each compressed.
    QString strDatos = {};
    std::optional<CursorEspera> oCursor = std::nullopt;
};

bool clsGestorCopiaSeguridad::booSalvar(QString &p_strFichero, bool &p_booCancelado)
{
    p_booCancelado = false;
    return platform::failure::guarded(QStringLiteral("Salvar fichero"), false, [&] {
        if (!booRecuperarRestauracion())
            return false;
        Salvado e{p_strFichero, p_booCancelado};
        if (!booClaveCabe())
            return false;
        if (m_colFicheros.size() > FormatoZEL::kMaxMiembros)
            runtime::raise(runtime::err::Overflow);
        e.strDatos = e.oTemporales.add(strNuevoTemporal());
        if (!booElegirFicheroSalvado(e))
            return true;
        e.oCursor.emplace();
        return booComprimirMiembros(e) && booEscribirCopia(e);
    });
}

bool clsGestorCopiaSeguridad::booClaveCabe()
{
    QString strCampo;
    if (FormatoZEL::booAjustar(strClave, FormatoZEL::kAnchoClave, strCampo))
        return true;
    platform::showInformation(
        QStringLiteral("Salvar fichero"),
        strTexto(QStringLiteral("El texto no cabe en su campo de %1 caracteres de la "
                                "copia de seguridad: %2"),
                 QStringLiteral("Testua ez da sartzen segurtasun kopiaren %1 "
                                "karaktereko eremuan: %2"))
            .arg(QString::number(FormatoZEL::kAnchoClave), runtime::trim(strClave)));
    return false;
}

// The file the copy goes to, chosen by the user; false when the user gives up.
bool clsGestorCopiaSeguridad::booElegirFicheroSalvado(Salvado &e)
{
    QString strElegido;
    {
        F_GUARDAR frmGuardar(QApplication::activeWindow());
        frmGuardar.strIdioma = strIdioma;
        frmGuardar.strPathDefecto = platform::path::native(strRuta);
        frmGuardar.strArchivoDefecto = strNombreDefecto();
        frmGuardar.exec();
        if (!frmGuardar.booAceptar) {
            e.booCancelado = true;
            return false;
        }
        strElegido = frmGuardar.strArchivoEscogido();
    }
    strElegido = platform::path::native(strElegido);
    // An existing copy is replaced only when the user says so.
    if (common::KOV_FIC::booExisteRuta(strElegido)) {
        const QString strPregunta =
            strTexto(QStringLiteral("Ya existe el fichero %1. ¿Desea sustituirlo?"),
                     QStringLiteral("%1 fitxategia badago lehendik. Ordeztu nahi duzu?"))
                .arg(strElegido);
        if (platform::messages().show(platform::Icon::Question, platform::Buttons::YesNo,
                                      kTituloZEL, strPregunta) != platform::Answer::Yes) {
            e.booCancelado = true;
            return false;
        }
    }
    e.strFichero = strElegido;
    return true;
}

bool clsGestorCopiaSeguridad::booComprimirMiembros(Salvado &e)
{
    m_colMiembros.clear();
    externals::clsCompresorPkware oCompresor;
    for (const Fichero &oFichero : m_colFicheros) {
        const QString strOrigen = strRutaMiembro(oFichero.SUBRUTINA, oFichero.NOMBRE);
        // Only a regular file reached through real folders is read: never a FIFO's wait.
        const QString strRelativo = strRelativoMiembro(oFichero.SUBRUTINA, oFichero.NOMBRE);
        errno = 0;
        const FolderHandle oCarpeta =
            FolderHandle::open(strBase(), platform::path::folderOf(strRelativo));
        if ((!oCarpeta.isOpen() && (errno == ELOOP || errno == ENOTDIR)) ||
            (oCarpeta.isOpen() &&
             oCarpeta.kind(platform::path::fileName(strRelativo)) == FolderHandle::Kind::Other)) {
            AvisarLugarRechazado(QStringLiteral("Salvar fichero"), strOrigen);
            return false;
        }
        const QString strComprimido = e.oTemporales.add(strNuevoTemporal());
        if (!oCompresor.bPKWCompress(strOrigen, strComprimido)) {
            platform::showInformation(
                kTituloZEL, strTexto(QStringLiteral("No se ha podido comprimir el fichero"),
                                     QStringLiteral("Fitxategia ezin izan da konprimatu")));
            return false;
        }
        RellenarCabeceras(oFichero, strComprimido, strOrigen);
        if (!AgregarFicheroBinario(e.strDatos, strComprimido))
            return false;
        e.oTemporales.borrar(strComprimido);
    }
    return true;
}

// The copy is written and verified under a temporary name beside its place, and takes the
// chosen name only when it has proved sound.
bool clsGestorCopiaSeguridad::booEscribirCopia(Salvado &e)
{
    if (runtime::trim(e.strFichero).isEmpty())
        return false;
    const QString strCarpeta = platform::path::folderOf(e.strFichero);
    errno = 0;
    const QString strNuevo = e.oTemporales.add(
        strCarpeta.isEmpty() ? QString()
                             : platform::tempFileName(strCarpeta, QStringLiteral("ZEL")));
    if (strNuevo.isEmpty()) {
        const int intError = errno;
        // A folder that is there but refuses the file says why.
        platform::failure::show(
            QStringLiteral("Crear fichero"),
            runtime::Error(!strCarpeta.isEmpty() && QFileInfo(strCarpeta).isDir()
                               ? platform::writeErrorNumber(intError)
                               : runtime::err::PathNotFound));
        e.strFichero.clear();
        return false;
    }
    if (!booCrearFichero(strNuevo, e.strDatos)) {
        e.strFichero.clear();
        return false;
    }
    if (!booComprobarCopiaSeguridad(strNuevo))
        return false;
    igualarPermisos(strNuevo, e.strFichero);
    const QString strError = strRenombrar(strNuevo, e.strFichero);
    if (!strError.isEmpty()) {
        platform::showInformation(QStringLiteral("Crear fichero"), strError);
        e.strFichero.clear();
        return false;
    }
    return true;
}

void clsGestorCopiaSeguridad::RellenarCabeceras(const Fichero &p_oFichero,
                                                const QString &p_strComprimido,
                                                const QString &p_strOrigen)
{
    Miembro oMiembro;
    oMiembro.SUBRUTINA = p_oFichero.SUBRUTINA;
    oMiembro.NOMBRE = p_oFichero.NOMBRE;
    oMiembro.TAMCOMP = lngTamano(p_strComprimido);
    oMiembro.TAMORIG = lngTamano(p_strOrigen);
    m_colMiembros.append(oMiembro);
}

bool clsGestorCopiaSeguridad::AgregarFicheroBinario(const QString &p_strDestino,
                                                    const QString &p_strOrigen)
{
    return platform::failure::guarded(QStringLiteral("Agregar fichero binario"), false, [&] {
        QFile oDestino(p_strDestino);
        if (!oDestino.open(QIODevice::WriteOnly | QIODevice::Append))
            runtime::raise(runtime::err::PathFileAccess);
        anadirFichero(oDestino, p_strOrigen);
        oDestino.close();
        if (oDestino.error() != QFileDevice::NoError)
            runtime::raise(runtime::err::DiskFull);
        return true;
    });
}

bool clsGestorCopiaSeguridad::booCrearFichero(const QString &p_strFichero,
                                              const QString &p_strDatos)
{
    return platform::failure::guarded(QStringLiteral("Crear fichero"), false, [&] {
        if (runtime::trim(p_strFichero).isEmpty())
            return false;
        QString strLinea;
        const int intMiembros = int(m_colFicheros.size());
        // Every value was checked against its field when it was added; a size that has
        // outgrown its field since is refused here rather than cut.
        if (!FormatoZEL::booLineaCabecera(strClave, platform::now(), intMiembros, strLinea))
            runtime::raise(runtime::err::Overflow);
        QByteArray bytCabecera = platform::toAnsi(strLinea) + "\r\n";
        for (const Miembro &oMiembro : m_colMiembros) {
            if (!FormatoZEL::booLineaMiembro(oMiembro.SUBRUTINA, oMiembro.NOMBRE, oMiembro.TAMCOMP,
                                             oMiembro.TAMORIG, strLinea)) {
                platform::showInformation(
                    QStringLiteral("Crear fichero"),
                    strTexto(QStringLiteral("El fichero es demasiado grande para la copia de "
                                            "seguridad: %1"),
                             QStringLiteral("Fitxategia handiegia da segurtasun kopiarako: %1"))
                        .arg(runtime::trim(oMiembro.NOMBRE)));
                return false;
            }
            bytCabecera += platform::toAnsi(strLinea) + "\r\n";
        }

        QFile oFichero(p_strFichero);
        if (!oFichero.open(QIODevice::ReadWrite | QIODevice::Truncate))
            runtime::raise(runtime::err::PathFileAccess);
        escribir(oFichero, bytCabecera);
        if (!oFichero.flush())
            runtime::raise(runtime::err::DiskFull);
        const qint64 lngLongitud = oFichero.size();
        if (!oFichero.seek(0))
            runtime::raise(runtime::err::DeviceIO);
        escribir(oFichero, FormatoZEL::bytCampoLongitud(lngLongitud));
        if (!oFichero.seek(lngLongitud))
            runtime::raise(runtime::err::DeviceIO);
        if (!booConcatenarFicheros(oFichero, p_strDatos))
            return false;
        grabarEnDisco(oFichero);
        oFichero.close();
        return true;
    });
}

bool clsGestorCopiaSeguridad::booConcatenarFicheros(QFile &p_oDestino, const QString &p_strOrigen)
{
    return platform::failure::guarded(QStringLiteral("Concatenar Ficheros"), false, [&] {
        anadirFichero(p_oDestino, p_strOrigen);
        return true;
    });
}

bool clsGestorCopiaSeguridad::booRecuperarCabeceras(const QString &p_strFichero)
{
    return platform::failure::guarded(QStringLiteral("Recuperar cabeceras"), false, [&] {
        m_colMiembros.clear();
        m_lngBytesCabecera = 0;
        QFile oFichero(platform::path::native(p_strFichero));
        if (!oFichero.open(QIODevice::ReadOnly))
            runtime::raise(runtime::err::FileNotFound);
        FormatoZEL::Cabecera oCabecera;
        const int intResultado = FormatoZEL::intLeerCabecera(oFichero, strClave, oCabecera);
        if (intResultado == FormatoZEL::kClaveDistinta) {
            platform::showInformation(
                kTituloClave, QStringLiteral("La clave no coincide con la de ésta copia de ") +
                                  QStringLiteral("seguridad (") + strClave + QLatin1Char(')'));
            return false;
        }
        if (intResultado != 0)
            runtime::raise(intResultado);
        for (const FormatoZEL::Miembro &oLeido : oCabecera.colMiembros) {
            Miembro oMiembro;
            oMiembro.SUBRUTINA = oLeido.SUBRUTINA;
            oMiembro.NOMBRE = oLeido.NOMBRE;
            if (!FormatoZEL::booLeerNumero(oLeido.TAMCOMP, oMiembro.TAMCOMP) ||
                !FormatoZEL::booLeerNumero(oLeido.TAMORIG, oMiembro.TAMORIG))
                runtime::raise(runtime::err::TypeMismatch);
            m_colMiembros.append(oMiembro);
        }
        m_lngBytesCabecera = oCabecera.lngBytes;
        return true;
    });
}

bool clsGestorCopiaSeguridad::booRecomponerFicheros(const QString &p_strFichero, Modo p_modo)
{
    return platform::failure::guarded(QStringLiteral("Recomponer ficheros"), false, [&] {
        Temporales oTemporales;
        QFile oFichero(platform::path::native(p_strFichero));
        if (!oFichero.open(QIODevice::ReadOnly))
            runtime::raise(runtime::err::FileNotFound);
        qint64 lngPosicion = 0;
        if (!FormatoZEL::booLeerNumero(QString::fromLatin1(oFichero.read(10)), lngPosicion) ||
            lngPosicion != m_lngBytesCabecera)
            runtime::raise(runtime::err::TypeMismatch);

        // Every member must be one of the listed files (each once, when restoring) before
        // anything is expanded: a copy is outside input and never names a place of its own.
        QStringList colVivos;
        QStringList colRelativos;
        for (const Miembro &oMiembro : m_colMiembros) {
            QString strVivo;
            QString strRelativo;
            if (!booRutaEsperada(oMiembro.SUBRUTINA, oMiembro.NOMBRE, strVivo, &strRelativo) ||
                (p_modo == Modo::Restaurar && colVivos.contains(strVivo))) {
                platform::showInformation(
                    kTituloClave,
                    strTexto(QStringLiteral("La copia de seguridad contiene un fichero que no "
                                            "se puede restaurar: %1"),
                             QStringLiteral("Segurtasun kopiak berreskuratu ezin den fitxategi "
                                            "bat dauka: %1"))
                        .arg(strMiembroLegible(oMiembro.SUBRUTINA, oMiembro.NOMBRE)));
                return false;
            }
            colVivos.append(strVivo);
            colRelativos.append(strRelativo);
        }
        if (p_modo == Modo::Restaurar && colVivos.isEmpty()) {
            platform::showInformation(
                kTituloClave,
                strTexto(QStringLiteral("La copia de seguridad no contiene ningún fichero que "
                                        "restaurar."),
                         QStringLiteral("Segurtasun kopiak ez dauka berreskuratzeko "
                                        "fitxategirik.")));
            return false;
        }

        // An expanded member that has not taken its live file's place is deleted with the
        // other temporary files, also when a run-time error ends the loop.
        QList<Expandido> colExpandidos;
        for (qsizetype i = 0; i < m_colMiembros.size(); ++i) {
            const Miembro &oMiembro = m_colMiembros.at(i);
            const qint64 n = oMiembro.TAMCOMP;
            if (lngPosicion + n > oFichero.size())
                runtime::raise(runtime::err::InputPastEnd);
            const QString strComprimido = oTemporales.add(strNuevoTemporal());
            {
                if (!oFichero.seek(lngPosicion))
                    runtime::raise(runtime::err::InputPastEnd);
                const QByteArray bytFlujo = oFichero.read(n);
                if (bytFlujo.size() != n)
                    runtime::raise(runtime::err::InputPastEnd);
                escribirTemporal(strComprimido, bytFlujo);
                lngPosicion += n;
            }
            bool booOK;
            if (p_modo == Modo::Comprobar) {
                booOK = booCompararBD(strComprimido, colVivos.at(i), oMiembro.TAMORIG);
            } else {
                Expandido oExpandido;
                booOK = booDescomprimirFichero(colRelativos.at(i), strComprimido, oMiembro.TAMORIG,
                                               oExpandido);
                if (booOK) {
                    oTemporales.add(oExpandido.strTemporal);
                    colExpandidos.append(oExpandido);
                }
            }
            oTemporales.borrar(strComprimido);
            if (!booOK)
                return false;
        }
        return p_modo == Modo::Comprobar || booSustituirFicheros(colExpandidos);
    });
}

bool clsGestorCopiaSeguridad::booCompararBD(const QString &p_strComprimido,
                                            const QString &p_strVivo, qint64 p_lngTamOrig)
{
    return platform::failure::guarded(QStringLiteral("CompararBD"), false, [&] {
        Temporales oTemporales;
        const QString strExpandido = oTemporales.add(strNuevoTemporal());
        if (!booExpandirMiembro(p_strComprimido, strExpandido, p_lngTamOrig, false))
            return false;
        return common::KOV_FIC::booCompararFicheros(strExpandido, p_strVivo);
    });
}

bool clsGestorCopiaSeguridad::booComprobarCopiaSeguridad(const QString &p_strFichero)
{
    return platform::failure::guarded(QStringLiteral("Comprobar Copia Seguridad"), false, [&] {
        m_colMiembros.clear();
        return booRecuperarCabeceras(p_strFichero) &&
               booRecomponerFicheros(p_strFichero, Modo::Comprobar);
    });
}

bool clsGestorCopiaSeguridad::booRestaurar(bool &p_booCancelado)
{
    p_booCancelado = false;
    return platform::failure::guarded(QStringLiteral("Restaurar"), false, [&] {
        // Without a base folder the members would land at the file system's root.
        if (runtime::trim(strRuta).isEmpty())
            runtime::raise(runtime::err::PathNotFound);
        if (!booRecuperarRestauracion())
            return false;

        QString strElegido = testing::strCopiaElegida;
        if (strElegido.isEmpty()) {
            F_ELEGIR frmElegir(QApplication::activeWindow());
            frmElegir.strIdioma = strIdioma;
            frmElegir.strPathDefecto = platform::path::native(
                !runtime::trim(strCarpetaElegir).isEmpty() && QFileInfo(strCarpetaElegir).isDir()
                    ? strCarpetaElegir
                    : strRuta);
            frmElegir.AddExtension(QStringLiteral("*") + QStringLiteral(".ZEL"),
                                   QStringLiteral("Copia de seguridad"),
                                   QStringLiteral("Segurtasun  kopia"));
            frmElegir.exec();
            if (frmElegir.booAceptar)
                strElegido = frmElegir.strArchivoEscogido();
            else
                p_booCancelado = true;
        }
        if (p_booCancelado)
            return true;

        CursorEspera oCursor;
        if (runtime::trim(strElegido).isEmpty())
            return false;
        if (!booRecuperarCabeceras(strElegido))
            return false;
        m_colCarpetasNuevas.clear();
        const bool booOK = booRecomponerFicheros(strElegido, Modo::Restaurar);
        if (!booOK)
            QuitarCarpetasNuevas();
        return booOK;
    });
}

// Expands a member beside its live file; the live file itself is not touched here. The
// member's folder is reached through real folders only, and its live file must be a regular
// file or absent.
bool clsGestorCopiaSeguridad::booDescomprimirFichero(const QString &p_strRelativo,
                                                     const QString &p_strComprimido,
                                                     qint64 p_lngTamOrig, Expandido &p_oExpandido)
{
    return platform::failure::guarded(kTituloDescomprimir, false, [&] {
        const QString strCarpeta = platform::path::folderOf(p_strRelativo);
        const QString strNombre = platform::path::fileName(p_strRelativo);
        CrearCarpetas(strBase());
        QStringList colHechas;
        errno = 0;
        const FolderHandle oCarpeta = FolderHandle::open(strBase(), strCarpeta, true, &colHechas);
        const int intError = errno;
        m_colCarpetasNuevas << colHechas;
        if (!oCarpeta.isOpen() && (intError == ELOOP || intError == ENOTDIR)) {
            AvisarLugarRechazado(kTituloDescomprimir, platform::path::join(strBase(), strCarpeta));
            return false;
        }
        if (oCarpeta.isOpen() && oCarpeta.kind(strNombre) == FolderHandle::Kind::Other) {
            AvisarLugarRechazado(kTituloDescomprimir, oCarpeta.filePath(strNombre));
            return false;
        }
        const QString strTemporal =
            oCarpeta.isOpen() ? platform::tempFileNameIn(oCarpeta, kPrefijoTemporal) : QString();
        // A member counts as whole only when it expands and gives back its recorded length.
        const bool booOK = !strTemporal.isEmpty() &&
                           booExpandirMiembro(p_strComprimido, strTemporal, p_lngTamOrig, true);
        if (!booOK) {
            if (!strTemporal.isEmpty())
                oCarpeta.remove(platform::path::fileName(strTemporal));
            platform::releaseTempFile(strTemporal);
            platform::showInformation(
                kTituloZEL, strTexto(QStringLiteral("No se ha podido descomprimir el fichero"),
                                     QStringLiteral("Fitxategia ezin izan da deskonprimatu")));
            return false;
        }
        p_oExpandido.strCarpeta = strCarpeta;
        p_oExpandido.strNombre = strNombre;
        p_oExpandido.strTemporal = strTemporal;
        p_oExpandido.oCarpeta = oCarpeta;
        p_oExpandido.booExistia = oCarpeta.kind(strNombre) == FolderHandle::Kind::Regular;
        return true;
    });
}

// Makes the base folder and the missing ones above it (the configured place), remembering
// which this restore made.
void clsGestorCopiaSeguridad::CrearCarpetas(const QString &p_strCarpeta)
{
    QStringList colNuevas;
    for (QString strCarpeta = QDir::cleanPath(p_strCarpeta);
         !strCarpeta.isEmpty() && !QFileInfo(strCarpeta).exists();
         strCarpeta = platform::path::folderOf(strCarpeta)) {
        colNuevas.prepend(strCarpeta);
        if (platform::path::folderOf(strCarpeta) == strCarpeta)
            break;
    }
    for (const QString &strCarpeta : colNuevas) {
        if (!QDir().mkdir(strCarpeta))
            return;
        m_colCarpetasNuevas.append(strCarpeta);
    }
}

// A failed restore takes away the folders it made, as far as they are empty again; those
// below the base folder only through real folders.
void clsGestorCopiaSeguridad::QuitarCarpetasNuevas()
{
    const QString strRaiz = QDir::cleanPath(strBase()) + QLatin1Char('/');
    for (qsizetype i = m_colCarpetasNuevas.size() - 1; i >= 0; --i) {
        const QString strCarpeta = QDir::cleanPath(m_colCarpetasNuevas.at(i));
        if (strCarpeta.startsWith(strRaiz)) {
            const QString strRelativa = strCarpeta.mid(strRaiz.size());
            FolderHandle::open(strBase(), platform::path::folderOf(strRelativa))
                .removeFolder(platform::path::fileName(strRelativa));
        } else {
            QDir().rmdir(strCarpeta);
        }
    }
    m_colCarpetasNuevas.clear();
}

namespace {

// Closes a descriptor of this file's own, when it holds one.
void cerrar(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

// What a record line of an expanded member says.
Entrada entradaDe(const QString &strCarpeta, const QString &strNombre, const QString &strTemporal,
                  const QString &strNombreBak, qint64 lngTamOrig)
{
    Entrada e;
    e.strVivo = strEnCarpeta(strCarpeta, strNombre);
    e.strTemporal = strEnCarpeta(strCarpeta, platform::path::fileName(strTemporal));
    e.strCopiaBak = strNombreBak.isEmpty()
                        ? QString()
                        : strEnCarpeta(strEnCarpeta(strCarpeta, kCarpetaBak), strNombreBak);
    e.lngTamOrig = lngTamOrig;
    return e;
}

// Writes the record whole and synced under a temporary name and renames it into place; the
// descriptor answered holds its lock (-1 on failure, errno in intError).
int intEscribirManifiesto(const FolderHandle &oBase, const QList<Entrada> &colEntradas,
                          int &intError)
{
    QString strTexto;
    for (const Entrada &e : colEntradas)
        strTexto += e.strVivo + QLatin1Char('|') + e.strTemporal + QLatin1Char('|') +
                    e.strCopiaBak + QLatin1Char('|') + QString::number(e.lngTamOrig) +
                    QStringLiteral("\r\n");
    const QByteArray bytTexto = platform::toAnsi(strTexto);
    errno = 0;
    const QString strTemporal = platform::tempFileNameIn(oBase, kPrefijoTemporal);
    const int fd = strTemporal.isEmpty() ? -1 : platform::openHeldTempFile(strTemporal, true);
    if (fd < 0) {
        intError = errno ? errno : EIO;
        platform::releaseTempFile(strTemporal);
        return -1;
    }
    // The file made there is held under its lock from its creation: so is the record.
    const bool booOK =
        ::write(fd, bytTexto.constData(), size_t(bytTexto.size())) == bytTexto.size() &&
        ::fchmod(fd, modoNuevo()) == 0 && ::fsync(fd) == 0 &&
        oBase.rename(platform::path::fileName(strTemporal), kManifiesto);
    intError = booOK ? 0 : (errno ? errno : EIO);
    if (!booOK) {
        oBase.remove(platform::path::fileName(strTemporal));
        ::close(fd);
    }
    platform::releaseTempFile(strTemporal);
    if (!booOK)
        return -1;
    oBase.sync();
    return fd;
}

} // namespace

// Keeps a numbered copy of every live file, then puts every expanded member in its place.
// A failure on the way puts back the files already replaced; a kill on the way is mended
// from the record by booRecuperarRestauracion. Everything is done by name inside folders
// reached through real folders: nothing is followed out of the base folder.
bool clsGestorCopiaSeguridad::booSustituirFicheros(QList<Expandido> &p_colExpandidos)
{
    const FolderHandle oBase = FolderHandle::open(strBase());
    int intCerrojo = -1;
    const auto oSoltar = qScopeGuard([&intCerrojo] { cerrar(intCerrojo); });
    const auto deshacer = [&] {
        for (Expandido &oExpandido : p_colExpandidos) {
            if (oExpandido.booSustituido) {
                if (oExpandido.booExistia) {
                    int intError = 0;
                    if (booCopiarEnCarpeta(oExpandido.oCarpetaBak, oExpandido.strNombreBak,
                                           oExpandido.oCarpeta, oExpandido.strNombre, QString(),
                                           nullptr, intError))
                        oExpandido.booSustituido = false;
                } else if (oExpandido.oCarpeta.remove(oExpandido.strNombre)) {
                    oExpandido.booSustituido = false;
                }
            }
        }
        // A numbered copy stays only where it is still the one place of the old contents.
        bool booTodos = true;
        for (const Expandido &oExpandido : p_colExpandidos) {
            if (!oExpandido.strNombreBak.isEmpty() && !oExpandido.booSustituido)
                oExpandido.oCarpetaBak.remove(oExpandido.strNombreBak);
            booTodos = booTodos && !oExpandido.booSustituido;
        }
        if (intCerrojo >= 0 && booTodos)
            oBase.remove(kManifiesto);
    };
    try {
        if (!oBase.isOpen())
            runtime::raise(runtime::err::PathNotFound);
        for (Expandido &oExpandido : p_colExpandidos) {
            if (!oExpandido.booExistia)
                continue;
            QStringList colHechas;
            oExpandido.oCarpetaBak = oExpandido.oCarpeta.folder(kCarpetaBak, true, &colHechas);
            m_colCarpetasNuevas << colHechas;
            if (!oExpandido.oCarpetaBak.isOpen()) {
                AvisarLugarRechazado(kTituloDescomprimir,
                                     oExpandido.oCarpeta.filePath(kCarpetaBak));
                deshacer();
                return false;
            }
            int intError = 0;
            if (!booCopiarEnCarpeta(oExpandido.oCarpeta, oExpandido.strNombre,
                                    oExpandido.oCarpetaBak, QString(), oExpandido.strNombre,
                                    &oExpandido.strNombreBak, intError)) {
                if (intError == ELOOP)
                    AvisarLugarRechazado(kTituloDescomprimir,
                                         oExpandido.oCarpeta.filePath(oExpandido.strNombre));
                else
                    platform::showInformation(
                        kTituloDescomprimir,
                        runtime::standardDescription(platform::writeErrorNumber(intError)));
                deshacer();
                return false;
            }
        }
        QList<Entrada> colEntradas;
        for (const Expandido &oExpandido : p_colExpandidos) {
            // The length of the file made, never of what its name may name now.
            struct stat st;
            const int fd = platform::openHeldTempFile(oExpandido.strTemporal, true);
            const qint64 lngTam = fd >= 0 && ::fstat(fd, &st) == 0 ? qint64(st.st_size) : -1;
            if (fd >= 0)
                ::close(fd);
            if (lngTam < 0)
                runtime::raise(runtime::err::PathFileAccess);
            colEntradas.append(entradaDe(oExpandido.strCarpeta, oExpandido.strNombre,
                                         oExpandido.strTemporal, oExpandido.strNombreBak, lngTam));
        }
        int intError = 0;
        // Held while the renames run: a recovery elsewhere leaves a live restore alone.
        intCerrojo = intEscribirManifiesto(oBase, colEntradas, intError);
        if (intCerrojo < 0) {
            platform::showInformation(
                kTituloDescomprimir,
                runtime::standardDescription(platform::writeErrorNumber(intError)));
            deshacer();
            return false;
        }
        int intRenombrados = 0;
        for (Expandido &oExpandido : p_colExpandidos) {
            const int fd = platform::openHeldTempFile(oExpandido.strTemporal, true);
            if (fd >= 0)
                ::fchmod(fd, modoDe(oExpandido.oCarpeta, oExpandido.strNombre));
            const bool booRenombrado =
                fd >= 0 && booRenombrarAbierto(oExpandido.oCarpeta,
                                               platform::path::fileName(oExpandido.strTemporal),
                                               oExpandido.strNombre, fd);
            const int intError = errno;
            if (fd >= 0)
                ::close(fd);
            if (!booRenombrado) {
                if (intError == ELOOP)
                    AvisarLugarRechazado(kTituloDescomprimir, oExpandido.strTemporal);
                else
                    platform::showInformation(kTituloDescomprimir,
                                              QString::fromLocal8Bit(std::strerror(intError)));
                deshacer();
                return false;
            }
            oExpandido.booSustituido = true;
            if (testing::intCorteTrasRenombrar > 0 &&
                ++intRenombrados == testing::intCorteTrasRenombrar)
                ::_exit(0);
        }
        oBase.remove(kManifiesto);
        oBase.sync();
        return true;
    } catch (const std::exception &e) {
        platform::failure::show(kTituloDescomprimir, e);
        deshacer();
    }
    return false;
}

bool clsGestorCopiaSeguridad::booRecuperarRestauracion()
{
    const QString strTitulo = QStringLiteral("Restaurar copia de seguridad");
    const FolderHandle oBase = strBase().isEmpty() ? FolderHandle() : FolderHandle::open(strBase());
    if (!oBase.isOpen() || oBase.kind(kManifiesto) == FolderHandle::Kind::Absent)
        return true;

    // A record that names anything but what a restore of the listed files writes is set
    // aside untouched, and so is anything but a regular file at its name.
    const auto anular = [&](int &fd) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        QString strApartado = kManifiestoAnulado;
        bool booApartado = oBase.rename(kManifiesto, strApartado);
        for (int i = 2; !booApartado && i <= 9; ++i) {
            strApartado = QStringLiteral("ZEL_RESTAURACION_ANULADA%1.TXT").arg(i);
            booApartado = oBase.kind(strApartado) == FolderHandle::Kind::Absent &&
                          oBase.rename(kManifiesto, strApartado);
        }
        platform::showInformation(
            strTitulo,
            booApartado
                ? strTexto(QStringLiteral("El registro de una restauración interrumpida no es "
                                          "válido: nombra ficheros que una restauración no "
                                          "escribe o lugares que no son ficheros normales. No "
                                          "se ha cambiado ningún fichero; el "
                                          "registro se ha apartado como %1."),
                           QStringLiteral("Eten zen berreskurapen baten erregistroa ez da "
                                          "baliozkoa: berreskurapen batek idazten ez dituen "
                                          "fitxategiak edo fitxategi arruntak ez diren lekuak "
                                          "aipatzen ditu. Ez da fitxategirik aldatu; "
                                          "erregistroa %1 izenarekin utzi da alde batera."))
                      .arg(oBase.filePath(strApartado))
                : strTexto(QStringLiteral("El registro de una restauración interrumpida no es "
                                          "válido: nombra ficheros que una restauración no "
                                          "escribe o lugares que no son ficheros normales. No "
                                          "se ha cambiado ningún fichero; borre el "
                                          "registro %1."),
                           QStringLiteral("Eten zen berreskurapen baten erregistroa ez da "
                                          "baliozkoa: berreskurapen batek idazten ez dituen "
                                          "fitxategiak edo fitxategi arruntak ez diren lekuak "
                                          "aipatzen ditu. Ez da fitxategirik aldatu; "
                                          "ezabatu %1 erregistroa."))
                      .arg(oBase.filePath(kManifiesto)));
        return false;
    };

    int intCerrojo = oBase.openRegular(kManifiesto);
    const auto oSoltar = qScopeGuard([&intCerrojo] { cerrar(intCerrojo); });
    if (intCerrojo < 0)
        return anular(intCerrojo);
    // A restore still running holds it: nothing to mend.
    if (::flock(intCerrojo, LOCK_EX | LOCK_NB) != 0)
        return true;
    struct stat st;
    if (::fstat(intCerrojo, &st) != 0 || st.st_size > kMaxManifiesto)
        return anular(intCerrojo);
    QByteArray bytTexto(qsizetype(st.st_size) + 1, '\0');
    qsizetype lngLeidos = 0;
    for (;;) {
        const ssize_t n =
            ::read(intCerrojo, bytTexto.data() + lngLeidos, size_t(bytTexto.size() - lngLeidos));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            platform::showInformation(
                strTitulo,
                strTexto(QStringLiteral("No se puede leer el registro de una restauración "
                                        "interrumpida: %1"),
                         QStringLiteral("Ezin da irakurri eten zen berreskurapen baten "
                                        "erregistroa: %1"))
                    .arg(oBase.filePath(kManifiesto)));
            return false;
        }
        if (n == 0)
            break;
        lngLeidos += n;
        if (lngLeidos > kMaxManifiesto)
            return anular(intCerrojo);
        if (lngLeidos == bytTexto.size())
            bytTexto.resize(bytTexto.size() + 4096);
    }
    bytTexto.truncate(lngLeidos);
    // Every line is checked, and every place it names looked at, before the first action.
    QList<Entrada> colEntradas;
    if (!booLeerLineas(platform::fromAnsi(bytTexto), colRelativosListados(), colEntradas) ||
        !booAbrirLugares(strBase(), colEntradas))
        return anular(intCerrojo);

    // Which live files had taken their member's place: a temporary that is gone was renamed
    // over its live file (or lost: then the live file is still the numbered copy's twin).
    QList<bool> colSustituido;
    bool booCompleto = true;
    for (const Entrada &e : colEntradas) {
        struct stat stTemporal;
        const bool booPendiente =
            e.oCarpeta.kind(e.strNombreTemporal, &stTemporal) == FolderHandle::Kind::Regular;
        bool booHecho;
        if (booPendiente)
            booHecho = false;
        else if (e.strCopiaBak.isEmpty())
            booHecho = e.oCarpeta.kind(e.strNombre) == FolderHandle::Kind::Regular;
        else
            booHecho = !booMismoContenido(e.oCarpeta, e.strNombre, e.oCarpetaBak, e.strNombreBak);
        colSustituido.append(booHecho);
        if (!booHecho && !(booPendiente && stTemporal.st_size == e.lngTamOrig))
            booCompleto = false;
    }
    bool booOK = true;
    if (booCompleto) {
        for (qsizetype i = 0; i < colEntradas.size(); ++i) {
            const Entrada &e = colEntradas.at(i);
            if (colSustituido.at(i))
                continue;
            const int fd = e.oCarpeta.openRegular(e.strNombreTemporal);
            if (fd >= 0)
                ::fchmod(fd, modoDe(e.oCarpeta, e.strNombre));
            booOK = fd >= 0 &&
                    booRenombrarAbierto(e.oCarpeta, e.strNombreTemporal, e.strNombre, fd) && booOK;
            if (fd >= 0)
                ::close(fd);
        }
    } else {
        for (qsizetype i = 0; i < colEntradas.size(); ++i) {
            const Entrada &e = colEntradas.at(i);
            e.oCarpeta.remove(e.strNombreTemporal);
            if (!colSustituido.at(i)) {
                if (e.oCarpetaBak.isOpen())
                    e.oCarpetaBak.remove(e.strNombreBak);
                continue;
            }
            int intError = 0;
            if (e.strCopiaBak.isEmpty())
                booOK = e.oCarpeta.remove(e.strNombre) && booOK;
            else if (e.oCarpetaBak.isOpen() &&
                     booCopiarEnCarpeta(e.oCarpetaBak, e.strNombreBak, e.oCarpeta, e.strNombre,
                                        QString(), nullptr, intError))
                e.oCarpetaBak.remove(e.strNombreBak);
            else
                booOK = false;
        }
    }
    if (!booOK) {
        platform::showInformation(
            strTitulo,
            strTexto(QStringLiteral("No se ha podido terminar una restauración interrumpida; "
                                    "las copias de los ficheros están en las carpetas _bak."),
                     QStringLiteral("Ezin izan da amaitu eten zen berreskurapen bat; "
                                    "fitxategien kopiak _bak karpetetan daude.")));
        return false;
    }
    oBase.remove(kManifiesto);
    oBase.sync();
    platform::showInformation(
        strTitulo,
        booCompleto
            ? strTexto(QStringLiteral("Se ha completado una restauración de copia de seguridad "
                                      "que quedó interrumpida."),
                       QStringLiteral("Eten zen segurtasun kopia baten berreskurapena amaitu "
                                      "da."))
            : strTexto(QStringLiteral("Se ha deshecho una restauración de copia de seguridad "
                                      "que quedó interrumpida: los ficheros vuelven a estar "
                                      "como antes."),
                       QStringLiteral("Eten zen segurtasun kopia baten berreskurapena desegin "
                                      "da: fitxategiak lehen bezala daude.")));
    return true;
}

void clsGestorCopiaSeguridad::BarrerTemporales()
{
    const FolderHandle oBase = strBase().isEmpty() ? FolderHandle() : FolderHandle::open(strBase());
    // Those of a restore that a record still names wait for its recovery.
    if (oBase.isOpen() && oBase.kind(kManifiesto) == FolderHandle::Kind::Absent) {
        QStringList colCarpetas;
        for (const QString &strRelativo : colRelativosListados()) {
            const QString strCarpeta = platform::path::folderOf(strRelativo);
            if (colCarpetas.contains(strCarpeta))
                continue;
            colCarpetas << strCarpeta;
            const FolderHandle oCarpeta = FolderHandle::open(strBase(), strCarpeta);
            platform::sweepTempFiles(oCarpeta, kPrefijoTemporal);
            if (oCarpeta.isOpen() && oCarpeta.kind(kCarpetaBak) != FolderHandle::Kind::Absent)
                platform::sweepTempFiles(oCarpeta.folder(kCarpetaBak), kPrefijoTemporal);
        }
    }
    const QString strTemporales = externals::clsFicTemporal().strGetTempPath();
    if (!strTemporales.isEmpty())
        platform::sweepTempFiles(strTemporales, kPrefijoTemporal);
}

namespace testing {
int intCorteTrasRenombrar = 0;
QString strCopiaElegida;
} // namespace testing

} // namespace backup
