#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

// A folder that cannot be written, as a user meets a read-only installation, for the
// object's lifetime. Without root its permissions do it (read and search for the owner).
// Root writes through permissions, so there a read-only bind mount of the folder over
// itself does it (writes fail with EROFS), in a mount namespace of the calling thread's
// own: the rest of the machine never sees the mount, and a crash leaves none behind. At the
// end the mount goes, and the thread goes back to its namespace and working folder unless a
// thread it started meanwhile shares them (the kernel refuses then; the namespace left holds
// nothing of its own). reason() says why neither could be done (root without
// CAP_SYS_ADMIN, as in some containers).
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &path) : m_path(QFile::encodeName(path))
    {
        struct stat st;
        if (::stat(m_path.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            fail("no folder " + path);
            return;
        }
        if (::geteuid() != 0) {
            if (::chmod(m_path.constData(), 0500) != 0) {
                fail("chmod " + path);
                return;
            }
            m_mode = st.st_mode & 07777;
            m_changedMode = true;
            return;
        }
        m_namespace = ::open("/proc/self/ns/mnt", O_RDONLY | O_CLOEXEC);
        m_workingFolder = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (m_namespace < 0 || m_workingFolder < 0) {
            fail(QStringLiteral("the mount namespace"));
            return;
        }
        if (::unshare(CLONE_NEWNS) != 0) {
            fail(QStringLiteral("a mount namespace of its own (unshare)"));
            return;
        }
        m_unshared = true;
        // Mounts made here stay here; those made outside still come in.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_SLAVE, nullptr) != 0) {
            fail(QStringLiteral("a private mount namespace"));
            return;
        }
        if (::mount(m_path.constData(), m_path.constData(), nullptr, MS_BIND, nullptr) != 0) {
            fail("a bind mount of " + path);
            return;
        }
        m_mounted = true;
        if (::mount(nullptr, m_path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                    nullptr) != 0) {
            fail("a read-only mount of " + path);
            return;
        }
    }
    ~ReadOnlyFolder() { restore(); }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool active() const { return m_reason.isEmpty(); }
    QString reason() const { return m_reason; }

    // Makes the folder writable again (also done at the end).
    void restore()
    {
        if (m_changedMode)
            ::chmod(m_path.constData(), m_mode);
        m_changedMode = false;
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
        m_mounted = false;
        if (m_unshared && ::setns(m_namespace, CLONE_NEWNS) == 0)
            ::fchdir(m_workingFolder);
        m_unshared = false;
        for (int *fd : {&m_namespace, &m_workingFolder}) {
            if (*fd >= 0)
                ::close(*fd);
            *fd = -1;
        }
    }

private:
    void fail(const QString &what)
    {
        const int error = errno;
        m_reason = QStringLiteral("cannot make a folder read-only: ") + what +
                   QStringLiteral(": ") + QString::fromLocal8Bit(::strerror(error));
        restore();
    }

    QByteArray m_path;
    mode_t m_mode = 0;
    bool m_changedMode = false;
    bool m_unshared = false;
    bool m_mounted = false;
    int m_namespace = -1;
    int m_workingFolder = -1;
    QString m_reason;
};

} // namespace testsupport
