#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testsupport {

// A small tmpfs mounted over a temporary folder for the test's lifetime, so that a write
// can meet a real full disk. Only root can mount it; reason() tells why it is missing.
class SmallFileSystem
{
public:
    explicit SmallFileSystem(const QByteArray &size = "256k")
    {
        if (::geteuid() != 0) {
            m_reason = QStringLiteral("a tmpfs needs root to mount");
            return;
        }
        if (!m_dir.isValid()) {
            m_reason = QStringLiteral("no temporary folder");
            return;
        }
        const QByteArray options = "size=" + size + ",mode=0777";
        if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs",
                    MS_NOSUID | MS_NODEV, options.constData()) != 0) {
            m_reason = QStringLiteral("mount failed: ") + QString::fromLocal8Bit(::strerror(errno));
            return;
        }
        m_mounted = true;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool mounted() const { return m_mounted; }
    QString reason() const { return m_reason; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Fills the free space with one file, to be removed with unfill().
    bool fill()
    {
        const QByteArray name = QFile::encodeName(filePath(QStringLiteral("filler.bin")));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'x');
        for (;;) {
            const ssize_t n = ::write(fd, block.constData(), size_t(block.size()));
            if (n > 0)
                continue;
            const bool full = n < 0 && errno == ENOSPC;
            ::close(fd);
            return full;
        }
    }
    void unfill() { QFile::remove(filePath(QStringLiteral("filler.bin"))); }
    // Fills it and then frees about `bytes` again.
    bool fillLeaving(qint64 bytes)
    {
        if (!fill())
            return false;
        QFile filler(filePath(QStringLiteral("filler.bin")));
        return filler.resize(std::max<qint64>(0, filler.size() - bytes));
    }
    bool makeReadOnly()
    {
        return m_mounted && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs",
                                    MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_reason;
};

} // namespace testsupport
