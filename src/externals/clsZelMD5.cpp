/*
 * Computes a keyed MD5 of a file and either writes it as a closing mark line or compares it with
 * the mark already there. The constructor settles the key, setStrClave can replace it, and sealing
 * and verifying pass it to the same digest object. Both reset the error number first, so the error
 * methods speak of the latest of these calls. Sealed temporary copies are deleted with the object,
 * so a caller must finish with them while it lives.
 */
#include "externals/clsZelMD5.h"

#include "externals/FileErrors.h"
#include "externals/clsFicTemporal.h"
#include "platform/AtomicFile.h"
#include "platform/Folders.h"
#include "platform/MessageService.h"
#include "platform/Profile.h"
#include "runtime/Error.h"

#include <QFile>

namespace externals {

namespace {

// The built-in seal key, used when the installation sets none. It must match the one of
// whoever verifies the sealed files.
const char kClaveInterna[] = "HALVENOR SELLO FICHERO";

const QString kFicheroAjustes = QStringLiteral("HALVENOR.INI");

QString mensajeLongitud()
{
    return QStringLiteral("La longitud de la clave no puede ser superior a ") +
           QString::number(clsZelMD5::kLongitudClave) + QStringLiteral(" caracteres.");
}

// Copies `from` followed by `tail` into the open device.
bool copiarConMarca(const QString &from, QIODevice &to, const QByteArray &tail)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray chunk;
    while (!(chunk = in.read(1 << 16)).isEmpty())
        if (to.write(chunk) != chunk.size())
            return false;
    // An empty chunk ends the loop at the end of the file and on a read error alike; this test
    // keeps the mark from being put on a truncated copy.
    if (in.error() != QFileDevice::NoError)
        return false;
    return to.write(tail) == tail.size();
}

// A failure on the source side leaves no error on the written file, so it ends in the default case
// as DeviceIO.
int errorEscritura(const QFileDevice &file)
{
    switch (file.error()) {
    case QFileDevice::ResourceError:
        return runtime::err::DiskFull;
    case QFileDevice::PermissionsError:
        return runtime::err::PermissionDenied;
    case QFileDevice::OpenError:
        return openErrorNumber(file.fileName());
    default:
        return runtime::err::DeviceIO;
    }
}

} // namespace

clsZelMD5::clsZelMD5()
{
    m_strClave = QString::fromLatin1(kClaveInterna).leftJustified(kLongitudClave, QLatin1Char(' '));
    const QString ajuste = platform::profile::getString(
        platform::path::join(platform::programFolder(), kFicheroAjustes), QStringLiteral("Sello"),
        QStringLiteral("Clave"), QString());
    // An empty setting must not reach setStrClave, where an empty key means plain MD5. A setting
    // of more than 64 characters is refused there, which leaves the built-in key in force.
    if (!ajuste.isEmpty())
        setStrClave(ajuste);
}

clsZelMD5::~clsZelMD5()
{
    for (const QString &path : std::as_const(m_temporales))
        QFile::remove(path);
}

void clsZelMD5::setStrClave(const QString &value)
{
    if (value.size() > kLongitudClave) {
        platform::showInformation(QStringLiteral("ZEL"), mensajeLongitud());
        return;
    }
    // A key of 10 characters gains 54 blanks. The blanks belong to the key, so trailing blanks
    // given by the caller make no difference.
    m_strClave =
        value.isEmpty() ? QString() : value.leftJustified(kLongitudClave, QLatin1Char(' '));
}

QString clsZelMD5::strError() const
{
    if (m_intError == kClaveIncorrecta)
        return QStringLiteral("La clave del fichero no coincide con su contenido.");
    if (m_intError > 0)
        return runtime::standardDescription(m_intError);
    return QString();
}

void clsZelMD5::MsgBoxError() const
{
    if (m_intError != 0)
        platform::showInformation(QStringLiteral("MD5"), strError());
}

std::optional<QString> clsZelMD5::clave() const
{
    if (m_strClave.isEmpty())
        return std::nullopt;
    return m_strClave;
}

bool clsZelMD5::booAbrir(const QString &path)
{
    // Only tests that the file can be read and records the error number if not; the handle closes
    // on return and the digest gets the path.
    QFile file(path);
    if (path.trimmed().isEmpty() || !file.open(QIODevice::ReadOnly)) {
        m_intError = qint16(openErrorNumber(path));
        return false;
    }
    return true;
}

bool clsZelMD5::booCodificarFichero(const QString &p_strFichero)
{
    m_intError = 0;
    m_strFicheroCodificado.clear();
    const QString path = platform::path::native(p_strFichero);
    if (!booAbrir(path))
        return false;

    m_strMD5 = m_md5.DigestFileToHexStr(path, 0, clave());
    if (!m_md5.booProcesoOK()) {
        m_intError = m_md5.intError();
        return false;
    }
    // One letter, 32 digits and 2 line-end bytes make the 35 of kLongitudMarca, which verification
    // passes to the digest; the two must change together.
    const QByteArray marca = "Z" + m_strMD5.toLatin1() + "\r\n";

    if (m_booUtilizarTemporal) {
        const QString temporal = clsFicTemporal().strCrear();
        if (temporal.isEmpty()) {
            m_intError = runtime::err::PathFileAccess;
            return false;
        }
        QFile copia(temporal);
        const bool ok = copia.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                        copiarConMarca(path, copia, marca) && copia.flush();
        if (!ok) {
            // Read before close(), which can clear or replace the file's error.
            m_intError = qint16(errorEscritura(copia));
            copia.close();
            QFile::remove(temporal);
            return false;
        }
        copia.close();
        m_temporales << temporal;
        m_strFicheroCodificado = temporal;
        return true;
    }

    // In place: the sealed file replaces the original only once it is complete.
    platform::AtomicFile sellado(path);
    if (!sellado.open(QIODevice::WriteOnly) || !copiarConMarca(path, sellado, marca) ||
        !sellado.commit()) {
        m_intError =
            qint16(sellado.systemError() ? platform::writeErrorNumber(sellado.systemError())
                                         : runtime::err::DeviceIO);
        return false;
    }
    m_strFicheroCodificado = path;
    return true;
}

bool clsZelMD5::booDeCodificarFichero(const QString &p_strFichero)
{
    m_intError = 0;
    const QString path = platform::path::native(p_strFichero);
    if (!booAbrir(path))
        return false;
    m_strMD5 = m_md5.DigestFileToHexStr(path, kLongitudMarca, clave());
    if (!m_md5.booProcesoOK()) {
        m_intError = m_md5.intError();
        return false;
    }
    m_strMarcaFichero = m_md5.strMarcaFichero();
    if (m_strMarcaFichero != m_strMD5) {
        m_intError = kClaveIncorrecta;
        return false;
    }
    return true;
}

} // namespace externals
