/*
 * Claims one numbered file in a folder and holds its lock as the sign that the number is taken.
 * strCrear stores the settings it is given, then walks the numbers until acquire yields a
 * descriptor, which stays in m_fd. booCerrar gives up the lock but keeps the file name, so that
 * booBorrar can still find the file later; the destructor goes through booBorrar. An instance
 * holds one open slot at a time.
 */
#include "general/clsFicheroUnico.h"

#include "general/FuncionesBasicas.h"
#include "platform/Folders.h"

#include <QFile>
#include <QFileInfo>
#include <limits>
#include <unistd.h>

namespace general {

clsFicheroUnico::~clsFicheroUnico()
{
    booBorrar();
}

void clsFicheroUnico::strFileExt(const QString &p_strFileExt)
{
    if (FuncionesBasicas::booStrVacio(p_strFileExt) || p_strFileExt == QLatin1String("."))
        return;
    if (!p_strFileExt.startsWith(QLatin1Char('.')))
        m_strFileExt = QLatin1Char('.') + p_strFileExt;
    else if (!p_strFileExt.mid(1).contains(QLatin1Char('.')))
        m_strFileExt = p_strFileExt;
}

void clsFicheroUnico::strPath(const QString &p_strPath)
{
    if (FuncionesBasicas::booStrVacio(p_strPath))
        return;
    m_strPath = FuncionesBasicas::strAddBS(p_strPath);
}

QString clsFicheroUnico::strCrear(const std::optional<QString> &p_strPath,
                                  const std::optional<QString> &p_strPrefijo,
                                  std::optional<int16_t> p_intLongitud,
                                  const std::optional<QString> &p_strFileExt,
                                  std::optional<int32_t> p_intCodigoInicio)
{
    try {
        if (m_booAbierto)
            return QString();
        // Arguments that are given replace the stored settings and stay for later calls, even when
        // this call ends without a slot.
        if (p_strPath)
            strPath(*p_strPath);
        if (p_strPrefijo)
            m_strPrefijo = *p_strPrefijo;
        if (p_intLongitud)
            m_intLongitud = *p_intLongitud;
        if (p_strFileExt)
            strFileExt(*p_strFileExt);
        int64_t code = p_intCodigoInicio.value_or(0);

        if (m_strPath.isEmpty() || !QFileInfo(m_strPath).isDir() || m_intLongitud == 0)
            return QString();
        // The length covers prefix and number: prefix "AB" with length 6 leaves 4 digits. A prefix
        // that fills the whole length leaves no room and is refused.
        const int digits = m_intLongitud - int(m_strPrefijo.size());
        if (digits < 1)
            return QString();
        // The largest number is 10^digits - 1, so 3 digits give 999. From 19 digits on, 10^digits
        // no longer fits in 64 bits and the type's own maximum serves as the limit.
        int64_t largest = std::numeric_limits<int64_t>::max();
        if (digits < 19) {
            largest = 1;
            for (int i = 0; i < digits; ++i)
                largest *= 10;
            largest -= 1;
        }

        // The loop condition compares before it increments: 998 goes on to 999, and after 999 the
        // search ends, so the largest number is tried too.
        do {
            const QString number =
                FuncionesBasicas::strAlinNumeroDer(QString::number(code), int16_t(digits));
            const QString name = m_strPrefijo + number + m_strFileExt;
            const QString path = m_strPath + name;
            const int fd = platform::lockfile::acquire(path, true);
            // kUnusable ends the whole search, while another negative answer just moves on to the
            // next number.
            if (fd == platform::lockfile::kUnusable)
                return QString();
            if (fd >= 0) {
                // Emptied only now that it is ours.
                if (::ftruncate(fd, 0) != 0) {
                    ::close(fd);
                    return QString();
                }
                // The state is written only once the file is locked and emptied, so a failed call
                // leaves the earlier code and name in place.
                m_fd = fd;
                m_strCodigo = number;
                m_strFileName = name;
                m_booAbierto = true;
                return path;
            }
        } while (code++ < largest);
        return QString();
    } catch (...) {
        return QString();
    }
}

bool clsFicheroUnico::booCerrar()
{
    // Closing the descriptor releases the lock. A second call finds m_booAbierto false and does
    // nothing.
    if (m_booAbierto) {
        ::close(m_fd);
        m_fd = -1;
        m_booAbierto = false;
    }
    return false;
}

bool clsFicheroUnico::booBorrar()
{
    if (m_strFileName.isEmpty()) {
        booCerrar();
        return false;
    }
    // The path is put together from the current m_strPath, so the folder must stay the same
    // between strCrear and this call.
    const QString path = m_strPath + m_strFileName;
    const QByteArray name = QFile::encodeName(path);
    if (m_booAbierto) {
        // Deleted while still locked, so nobody takes the old file meanwhile.
        if (platform::lockfile::namesOpenFile(m_fd, path))
            ::unlink(name.constData());
        booCerrar();
        return false;
    }
    // Closed before: delete it only when nobody has taken it since.
    const int fd = platform::lockfile::acquire(path, false);
    // The lock is held until after the unlink; without a descriptor the file is left where it is.
    if (fd >= 0) {
        ::unlink(name.constData());
        ::close(fd);
    }
    return false;
}

} // namespace general
