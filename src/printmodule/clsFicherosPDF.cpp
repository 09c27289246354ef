/*
 * Keeps two files open across the declarations of a run and rewrites each from offset 0 for every
 * record, through one helper that writes first and trims afterwards. Each descriptor is opened on
 * first use and closed by the destructor. Errors on the working file reach the caller; those on
 * the copy do not.
 */
#include "printmodule/clsFicherosPDF.h"

#include "platform/Folders.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace printmodule {

namespace {

// The bytes from the file's start, the file cut after them; the system's error number, 0
// when all went well.
int intEscribirEnSuSitio(int p_fd, const QByteArray &p_bytes)
{
    for (qsizetype hecho = 0; hecho < p_bytes.size();) {
        const ssize_t n = ::pwrite(p_fd, p_bytes.constData() + hecho,
                                   size_t(p_bytes.size() - hecho), off_t(hecho));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes would leave hecho unchanged and the loop endless, so it counts as a
        // full disk.
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        hecho += n;
    }
    struct stat st;
    if (::fstat(p_fd, &st) != 0)
        return errno;
    // A 500-byte record written over one of 700 still has 200 old bytes behind it here; equal
    // sizes need no cut.
    if (st.st_size != p_bytes.size() && ::ftruncate(p_fd, off_t(p_bytes.size())) != 0)
        return errno;
    return 0;
}

} // namespace

clsFicherosPDF::~clsFicherosPDF()
{
    if (m_fdTrabajo >= 0)
        ::close(m_fdTrabajo);
    if (m_fdCopia >= 0)
        ::close(m_fdCopia);
    m_temporal.Borrar();
}

bool clsFicherosPDF::booEscribirTrabajo(const QByteArray &p_bytes, int &p_intError)
{
    p_intError = 0;
    if (m_fdTrabajo < 0) {
        m_strTrabajo = m_temporal.strCrear();
        if (m_strTrabajo.isEmpty())
            return false;
        m_fdTrabajo =
            ::open(QFile::encodeName(m_strTrabajo).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        // The descriptor stays -1 after a failure, so the next call starts again from strCrear.
        if (m_fdTrabajo < 0) {
            p_intError = errno;
            return false;
        }
    }
    p_intError = intEscribirEnSuSitio(m_fdTrabajo, p_bytes);
    return p_intError == 0;
}

void clsFicherosPDF::EscribirCopia(const QByteArray &p_bytes)
{
    if (m_fdCopia < 0 && !m_booSinCopia) {
        const QString copia =
            QDir(platform::writableProgramFolder()).filePath(QStringLiteral("ZELPDF.TXT"));
        // Never waits on a FIFO; anything but a regular file is left alone.
        m_fdCopia = ::open(QFile::encodeName(copia).constData(),
                           O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
        struct stat st;
        if (m_fdCopia >= 0 && (::fstat(m_fdCopia, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(m_fdCopia);
            m_fdCopia = -1;
        }
        // A failed opening is remembered and not tried again; a failed write leaves the descriptor
        // in use.
        m_booSinCopia = m_fdCopia < 0;
    }
    if (m_fdCopia >= 0)
        intEscribirEnSuSitio(m_fdCopia, p_bytes);
}

} // namespace printmodule
