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
    void borrar(const QString &strFichero)
    {
        if (!strFichero.isEmpty() && QFileInfo::exists(strFichero))
            common::KOV_FIC::booBorrarFichero(strFichero);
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

// Expands a member's stream into a file, stopping as soon as it would pass the recorded
// length, so that a hostile stream cannot fill the disk first. True only for a stream that
// gives exactly the recorded length; synced when it is to replace a live file.
bool booExpandirMiembro(const QString &strComprimido, const QString &strDestino, qint64 lngTamOrig,
                        bool booSincronizar)
{
    QFile oEntrada(strComprimido);
    QFile oSalida(strDestino);
    if (!oEntrada.open(QIODevice::ReadOnly) ||
        !oSalida.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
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
// undone by the next use of the manager in that folder.
const QString kManifiesto = QStringLiteral("ZEL_RESTAURACION.TXT");

struct Entrada
{
    QString strVivo;
    QString strTemporal;
    QString strCopiaBak; // empty when the live file did not exist
    qint64 lngTamOrig = 0;
};

QString strRelativo(const QString &strBase, const QString &strRuta)
{
    return strRuta.isEmpty() ? QString() : QDir(strBase).relativeFilePath(strRuta);
}

QString strAbsoluto(const QString &strBase, const QString &strRelativa)
{
    return strRelativa.isEmpty() ? QString()
                                 : QDir::cleanPath(QDir(strBase).absoluteFilePath(strRelativa));
}

bool booEscribirManifiesto(const QString &strBase, const QList<Entrada> &colEntradas, int *intError)
{
    QString strTexto;
    for (const Entrada &e : colEntradas)
        strTexto += strRelativo(strBase, e.strVivo) + QLatin1Char('|') +
                    strRelativo(strBase, e.strTemporal) + QLatin1Char('|') +
                    strRelativo(strBase, e.strCopiaBak) + QLatin1Char('|') +
                    QString::number(e.lngTamOrig) + QStringLiteral("\r\n");
    return platform::writeAnsiFile(platform::path::join(strBase, kManifiesto), strTexto, nullptr,
                                   intError);
}

// False when the manifest is there but cannot be read whole.
bool booLeerManifiesto(const QString &strBase, QList<Entrada> &colEntradas)
{
    QString strTexto;
    if (!platform::readAnsiFile(platform::path::join(strBase, kManifiesto), strTexto))
        return false;
    for (const QString &strLinea : strTexto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const QStringList colCampos = strLinea.split(QLatin1Char('|'));
        bool booNumero = false;
        Entrada e;
        if (colCampos.size() != 4 || colCampos.at(0).isEmpty() || colCampos.at(1).isEmpty())
            return false;
        e.strVivo = strAbsoluto(strBase, colCampos.at(0));
        e.strTemporal = strAbsoluto(strBase, colCampos.at(1));
        e.strCopiaBak = strAbsoluto(strBase, colCampos.at(2));
        e.lngTamOrig = colCampos.at(3).toLongLong(&booNumero);
        if (!booNumero)
            return false;
        colEntradas.append(e);
    }
    return true;
}

bool booMismoContenido(const QString &strA, const QString &strB)
{
    QFile a(strA);
    QFile b(strB);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    while (!a.atEnd()) {
        if (a.read(1 << 16) != b.read(1 << 16))
            return false;
    }
    return true;
}

// Copies a file whole and synced, or not at all; errno in *intError.
bool booCopiarSincronizado(const QString &strDesde, const QString &strHasta, int &intError)
{
    QFile oDesde(strDesde);
    if (!oDesde.open(QIODevice::ReadOnly)) {
        intError = ENOENT;
        return false;
    }
    platform::AtomicFile oHasta(strHasta);
    if (!oHasta.open()) {
        intError = oHasta.systemError();
        return false;
    }
    while (!oDesde.atEnd()) {
        const QByteArray bytPieza = oDesde.read(1 << 16);
        if (bytPieza.isEmpty() || oHasta.write(bytPieza) != bytPieza.size()) {
            intError = oHasta.systemError() ? oHasta.systemError() : EIO;
            return false;
        }
    }
    if (!oHasta.commit()) {
        intError = oHasta.systemError();
        return false;
    }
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

bool clsGestorCopiaSeguridad::booRutaEsperada(const QString &p_strSubRuta,
                                              const QString &p_strNombre, QString &p_strVivo) const
{
    const QString strSubRuta = strClaveSubRuta(p_strSubRuta);
    const QString strNombre = runtime::trim(p_strNombre).toUpper();
    for (const Fichero &oFichero : m_colFicheros) {
        if (strClaveSubRuta(oFichero.SUBRUTINA) == strSubRuta &&
            runtime::trim(oFichero.NOMBRE).toUpper() == strNombre) {
            // The path is built from the program's own name, never from the copy's text.
            p_strVivo = strRutaMiembro(oFichero.SUBRUTINA, oFichero.NOMBRE);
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
    Temporales oTemporales;
    // The members one after the other, each compressed.
    QString strDatos;
    std::optional<CursorEspera> oCursor;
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
        for (const Miembro &oMiembro : m_colMiembros) {
            QString strVivo;
            if (!booRutaEsperada(oMiembro.SUBRUTINA, oMiembro.NOMBRE, strVivo) ||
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
                QFile oComprimido(strComprimido);
                if (!oComprimido.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    runtime::raise(runtime::err::PathFileAccess);
                escribir(oComprimido, bytFlujo);
                if (!oComprimido.flush())
                    runtime::raise(runtime::err::DiskFull);
                oComprimido.close();
                lngPosicion += n;
            }
            bool booOK;
            if (p_modo == Modo::Comprobar) {
                booOK = booCompararBD(strComprimido, colVivos.at(i), oMiembro.TAMORIG);
            } else {
                Expandido oExpandido;
                booOK = booDescomprimirFichero(colVivos.at(i), strComprimido, oMiembro.TAMORIG,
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

// Expands a member beside its live file; the live file itself is not touched here.
bool clsGestorCopiaSeguridad::booDescomprimirFichero(const QString &p_strVivo,
                                                     const QString &p_strComprimido,
                                                     qint64 p_lngTamOrig, Expandido &p_oExpandido)
{
    return platform::failure::guarded(kTituloDescomprimir, false, [&] {
        const QString strCarpeta = platform::path::folderOf(p_strVivo);
        if (!strCarpeta.isEmpty())
            CrearCarpetas(strCarpeta);
        const QString strTemporal = strCarpeta.isEmpty()
                                        ? QString()
                                        : platform::tempFileName(strCarpeta, QStringLiteral("ZEL"));
        // A member counts as whole only when it expands and gives back its recorded length.
        const bool booOK = !strTemporal.isEmpty() &&
                           booExpandirMiembro(p_strComprimido, strTemporal, p_lngTamOrig, true);
        if (!booOK) {
            if (!strTemporal.isEmpty())
                common::KOV_FIC::booBorrarFichero(strTemporal);
            platform::showInformation(
                kTituloZEL, strTexto(QStringLiteral("No se ha podido descomprimir el fichero"),
                                     QStringLiteral("Fitxategia ezin izan da deskonprimatu")));
            return false;
        }
        p_oExpandido.strVivo = p_strVivo;
        p_oExpandido.strTemporal = strTemporal;
        p_oExpandido.booExistia = common::KOV_FIC::booExisteRuta(p_strVivo);
        return true;
    });
}

// Makes a folder and the missing ones above it, remembering which this restore made.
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

// A failed restore takes away the folders it made, as far as they are empty again.
void clsGestorCopiaSeguridad::QuitarCarpetasNuevas()
{
    for (qsizetype i = m_colCarpetasNuevas.size() - 1; i >= 0; --i)
        QDir().rmdir(m_colCarpetasNuevas.at(i));
    m_colCarpetasNuevas.clear();
}

QString clsGestorCopiaSeguridad::strCopiaBak(const QString &p_strVivo)
{
    const QString strCarpeta = common::KOV_FIC::strExtraerRuta(p_strVivo);
    CrearCarpetas(strCarpeta + QStringLiteral("_bak"));
    const QString strBase = strCarpeta + QStringLiteral("_bak/") +
                            common::KOV_FIC::strExtraerNombreSinExtension(p_strVivo);
    for (int i = 1; i <= 32767; ++i) {
        const QString strCandidato = strBase + QString::number(i) + QStringLiteral(".BAK");
        if (!common::KOV_FIC::booExisteRuta(strCandidato))
            return strCandidato;
    }
    runtime::raise(runtime::err::FileExists);
}

// Keeps a numbered copy of every live file, then puts every expanded member in its place.
// A failure on the way puts back the files already replaced; a kill on the way is mended
// from the manifest by booRecuperarRestauracion.
bool clsGestorCopiaSeguridad::booSustituirFicheros(QList<Expandido> &p_colExpandidos)
{
    const QString strBase = platform::path::native(runtime::trim(strRuta));
    bool booManifiesto = false;
    const auto deshacer = [&] {
        for (Expandido &oExpandido : p_colExpandidos) {
            if (oExpandido.booSustituido) {
                if (oExpandido.booExistia) {
                    int intError = 0;
                    if (booCopiarSincronizado(oExpandido.strCopiaBak, oExpandido.strVivo, intError))
                        oExpandido.booSustituido = false;
                } else if (QFile::remove(oExpandido.strVivo)) {
                    oExpandido.booSustituido = false;
                }
            }
        }
        // A numbered copy stays only where it is still the one place of the old contents.
        bool booTodos = true;
        for (const Expandido &oExpandido : p_colExpandidos) {
            if (!oExpandido.strCopiaBak.isEmpty() && !oExpandido.booSustituido)
                QFile::remove(oExpandido.strCopiaBak);
            booTodos = booTodos && !oExpandido.booSustituido;
        }
        if (booManifiesto && booTodos)
            QFile::remove(platform::path::join(strBase, kManifiesto));
    };
    try {
        for (Expandido &oExpandido : p_colExpandidos) {
            if (!oExpandido.booExistia)
                continue;
            const QString strCopia = strCopiaBak(oExpandido.strVivo);
            int intError = 0;
            if (!booCopiarSincronizado(oExpandido.strVivo, strCopia, intError)) {
                platform::showInformation(
                    kTituloDescomprimir,
                    runtime::standardDescription(platform::writeErrorNumber(intError)));
                deshacer();
                return false;
            }
            igualarPermisos(strCopia, oExpandido.strVivo);
            oExpandido.strCopiaBak = strCopia;
        }
        QList<Entrada> colEntradas;
        for (const Expandido &oExpandido : p_colExpandidos)
            colEntradas.append({oExpandido.strVivo, oExpandido.strTemporal, oExpandido.strCopiaBak,
                                QFileInfo(oExpandido.strTemporal).size()});
        int intError = 0;
        if (!booEscribirManifiesto(strBase, colEntradas, &intError)) {
            platform::showInformation(
                kTituloDescomprimir,
                runtime::standardDescription(platform::writeErrorNumber(intError)));
            deshacer();
            return false;
        }
        booManifiesto = true;
        // Held while the renames run: a recovery elsewhere leaves a live restore alone.
        const int intCerrojo =
            ::open(QFile::encodeName(platform::path::join(strBase, kManifiesto)).constData(),
                   O_RDONLY | O_CLOEXEC);
        if (intCerrojo >= 0)
            ::flock(intCerrojo, LOCK_EX);
        struct Soltar
        {
            int fd;
            ~Soltar()
            {
                if (fd >= 0)
                    ::close(fd);
            }
        } oSoltar{intCerrojo};
        int intRenombrados = 0;
        for (Expandido &oExpandido : p_colExpandidos) {
            igualarPermisos(oExpandido.strTemporal, oExpandido.strVivo);
            const QString strError = strRenombrar(oExpandido.strTemporal, oExpandido.strVivo);
            if (!strError.isEmpty()) {
                platform::showInformation(kTituloDescomprimir, strError);
                deshacer();
                return false;
            }
            oExpandido.booSustituido = true;
            if (testing::intCorteTrasRenombrar > 0 &&
                ++intRenombrados == testing::intCorteTrasRenombrar)
                ::_exit(0);
        }
        QFile::remove(platform::path::join(strBase, kManifiesto));
        return true;
    } catch (const std::exception &e) {
        platform::failure::show(kTituloDescomprimir, e);
        deshacer();
    }
    return false;
}

bool clsGestorCopiaSeguridad::booRecuperarRestauracion()
{
    const QString strBase = platform::path::native(runtime::trim(strRuta));
    if (strBase.isEmpty() || !QFileInfo::exists(platform::path::join(strBase, kManifiesto)))
        return true;
    const QString strTitulo = QStringLiteral("Restaurar copia de seguridad");
    // A restore still running holds it: nothing to mend.
    const int intCerrojo =
        ::open(QFile::encodeName(platform::path::join(strBase, kManifiesto)).constData(),
               O_RDONLY | O_CLOEXEC);
    if (intCerrojo >= 0 && ::flock(intCerrojo, LOCK_EX | LOCK_NB) != 0) {
        ::close(intCerrojo);
        return true;
    }
    struct Soltar
    {
        int fd;
        ~Soltar()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } oSoltar{intCerrojo};
    QList<Entrada> colEntradas;
    if (!booLeerManifiesto(strBase, colEntradas)) {
        platform::showInformation(
            strTitulo,
            strTexto(QStringLiteral("No se puede leer el registro de una restauración "
                                    "interrumpida: %1"),
                     QStringLiteral("Ezin da irakurri eten zen berreskurapen baten erregistroa: "
                                    "%1"))
                .arg(platform::path::join(strBase, kManifiesto)));
        return false;
    }
    // Which live files had taken their member's place: a temporary that is gone was renamed
    // over its live file (or lost: then the live file is still the numbered copy's twin).
    QList<bool> colSustituido;
    bool booCompleto = true;
    for (const Entrada &e : colEntradas) {
        const bool booPendiente = QFileInfo::exists(e.strTemporal);
        bool booHecho;
        if (booPendiente)
            booHecho = false;
        else if (e.strCopiaBak.isEmpty())
            booHecho = QFileInfo::exists(e.strVivo);
        else
            booHecho = !booMismoContenido(e.strVivo, e.strCopiaBak);
        colSustituido.append(booHecho);
        if (!booHecho && !(booPendiente && QFileInfo(e.strTemporal).size() == e.lngTamOrig))
            booCompleto = false;
    }
    bool booOK = true;
    if (booCompleto) {
        for (qsizetype i = 0; i < colEntradas.size(); ++i) {
            const Entrada &e = colEntradas.at(i);
            if (colSustituido.at(i))
                continue;
            igualarPermisos(e.strTemporal, e.strVivo);
            booOK = strRenombrar(e.strTemporal, e.strVivo).isEmpty() && booOK;
        }
    } else {
        for (qsizetype i = 0; i < colEntradas.size(); ++i) {
            const Entrada &e = colEntradas.at(i);
            QFile::remove(e.strTemporal);
            if (!colSustituido.at(i)) {
                if (!e.strCopiaBak.isEmpty())
                    QFile::remove(e.strCopiaBak);
                continue;
            }
            int intError = 0;
            if (e.strCopiaBak.isEmpty())
                booOK = QFile::remove(e.strVivo) && booOK;
            else if (booCopiarSincronizado(e.strCopiaBak, e.strVivo, intError))
                QFile::remove(e.strCopiaBak);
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
    QFile::remove(platform::path::join(strBase, kManifiesto));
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

namespace testing {
int intCorteTrasRenombrar = 0;
QString strCopiaElegida;
} // namespace testing

} // namespace backup
