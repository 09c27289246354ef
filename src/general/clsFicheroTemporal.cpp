/*
 * Creates temporary files and remembers each as a path plus an open descriptor, so that deletion
 * can be limited to files that are still the same. strCrear obtains a name and recordar adds it to
 * m_creados; Borrar compares each pair before deleting, while the destructor only closes the
 * descriptors. booReCrear works on the current name and needs a successful strCrear before it.
 */
#include "general/clsFicheroTemporal.h"

#include "general/FuncionesBasicas.h"
#include "platform/TempFiles.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace general {

namespace {

// Device and inode together identify a file. lstat is used so that a symbolic link put at the path
// is compared as itself and not as its target.
bool sameFile(int fd, const QByteArray &name)
{
    struct stat open;
    struct stat named;
    return ::fstat(fd, &open) == 0 && ::lstat(name.constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

} // namespace

clsFicheroTemporal::~clsFicheroTemporal()
{
    for (const Creado &c : m_creados)
        ::close(c.fd);
}

void clsFicheroTemporal::recordar(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    // booReCrear records a path that is already listed: the new descriptor replaces the old one,
    // which is closed, so a path appears once.
    for (Creado &c : m_creados) {
        if (c.path == path) {
            ::close(c.fd);
            c.fd = fd;
            return;
        }
    }
    m_creados.push_back({path, fd});
}

QString clsFicheroTemporal::strCrear(const QString &p_strPath,
                                     const std::optional<QString> &p_strPrefijo,
                                     std::optional<int16_t> p_intIndice)
{
    try {
        // Cleared first, so that an early return leaves no name from an earlier call.
        m_strNF_Temporal.clear();
        m_booCreado = false;
        const QString prefix = p_strPrefijo.value_or(strPrefijoDefecto());
        const int16_t index = p_intIndice.value_or(0);
        // The first folder used sticks: after strCrear("/a"), strCrear("/b") still creates in "/a"
        // until strPath is written again.
        if (FuncionesBasicas::booStrVacio(m_strPath))
            m_strPath = FuncionesBasicas::booStrVacio(p_strPath)
                            ? FuncionesBasicas::strGetTempPath()
                            : p_strPath;

        // A negative index wraps into 16 bits, so -1 becomes 65535; 0 leaves the choice of number
        // to tempFileName.
        const unsigned unique = uint16_t(index);
        const QString name = platform::tempFileName(m_strPath, prefix, unique);
        if (name.isEmpty())
            return QString();
        // A name from a given number is created too, and only when nobody has it.
        if (unique != 0 && !platform::createExclusive(name))
            return QString();
        recordar(name);
        m_strNF_Temporal = name;
        m_booCreado = true;
        return name;
    } catch (...) {
        m_strNF_Temporal.clear();
        m_booCreado = false;
        return QString();
    }
}

void clsFicheroTemporal::Borrar()
{
    // The descriptor is closed last, because it keeps the inode from being reused while the
    // comparison is made.
    for (const Creado &c : m_creados) {
        const QByteArray name = QFile::encodeName(c.path);
        // Only a file that is still the one made here.
        if (sameFile(c.fd, name))
            ::unlink(name.constData());
        ::close(c.fd);
    }
    m_creados.clear();
    m_strNF_Temporal.clear();
    m_booCreado = false;
}

bool clsFicheroTemporal::booReCrear()
{
    if (!m_booCreado)
        return false;
    const QByteArray name = QFile::encodeName(m_strNF_Temporal);
    // No O_EXCL, since the file normally exists. O_NOFOLLOW makes the open fail on a symbolic
    // link, and 0600 matters only when the file is created again.
    const int fd =
        ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    recordar(m_strNF_Temporal);
    return true;
}

} // namespace general
