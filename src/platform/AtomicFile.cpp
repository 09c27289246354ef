/*
 * Replaces a file by filling a temporary beside it and renaming that over the target, so the
 * target's name keeps the old content until the new one is complete. Opening sweeps the folder for
 * leftovers, then creates and locks a temporary; writes pass through a buffer, and commit flushes,
 * optionally syncs, and renames. The first error sticks and makes the later writes and the commit
 * fail, after which the temporary is removed. The lock on the descriptor is what tells a live
 * writer's temporary from an abandoned one. The budget, error and sync counters are shared by the
 * whole process.
 */
#include "AtomicFile.h"
#include "TempFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QSet>

#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr qint64 kBufferSize = 1 << 16;
const char kTempMark[] = ".~";
constexpr int kTempRandom = 6;

// Negative means no fault is set; zero or more is the number of bytes that writes may still store.
std::atomic<qint64> g_faultBudget{-1};
std::atomic<int> g_faultError{0};
std::atomic<qint64> g_syncs{0};

int syncDescriptor(int fd)
{
    ++g_syncs;
    return ::fsync(fd);
}

QByteArray folderOf(const QByteArray &path)
{
    const int slash = path.lastIndexOf('/');
    // "a" gives ".", "/a" gives "/" and "/x/a" gives "/x".
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

bool isTempName(const QByteArray &name)
{
    // "a.txt.~Ab12Cd" has 13 characters, so the mark is expected at 13 - 6 - 2 = 5. At least one
    // character must come before it.
    const qsizetype mark = name.size() - kTempRandom - 2;
    if (mark < 1 || name.mid(mark, 2) != kTempMark)
        return false;
    for (qsizetype i = mark + 2; i < name.size(); ++i) {
        const char c = name.at(i);
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    }
    return true;
}

// Removes, once per folder and process, the temporaries there that no live writer holds:
// what a killed writer left.
void sweep(const QByteArray &target)
{
    static QMutex mutex;
    static QSet<QByteArray> swept;
    const QByteArray folder = folderOf(target);
    {
        QMutexLocker lock(&mutex);
        if (swept.contains(folder))
            return;
        // Entered before the scan, so a second writer goes on without waiting for it, and a folder
        // that can't be opened is not tried again.
        swept.insert(folder);
    }
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!isTempName(name))
            continue;
        const QByteArray path = folder + '/' + name;
        // O_NONBLOCK keeps a FIFO with a matching name from blocking the open; O_NOFOLLOW refuses
        // symbolic links.
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat held;
        struct stat named;
        // The lock fails while a writer holds the file. Inode and device are compared after
        // locking because the name may have passed to another file since the open, and that one
        // must stay.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
            S_ISREG(held.st_mode) && ::lstat(path.constData(), &named) == 0 &&
            held.st_ino == named.st_ino && held.st_dev == named.st_dev)
            ::unlink(path.constData());
        ::close(fd);
    }
    ::closedir(dir);
}

// The name still names the open file (a sweep elsewhere may have taken it before our lock).
bool stillNamed(int fd, const QByteArray &name)
{
    struct stat open;
    struct stat named;
    return ::fstat(fd, &open) == 0 && ::lstat(name.constData(), &named) == 0 &&
           open.st_ino == named.st_ino && open.st_dev == named.st_dev;
}

// The bytes the fault allows of a write of `size` (all when no fault is set).
qint64 allowedByFault(qint64 size)
{
    qint64 budget = g_faultBudget.load();
    while (budget >= 0) {
        const qint64 allowed = std::min(budget, size);
        // On a lost race the exchange reloads the budget and the loop recalculates. With a budget
        // of 10, two writes of 8 bytes get 8 and then 2, and later ones get 0.
        if (g_faultBudget.compare_exchange_weak(budget, budget - allowed))
            return allowed;
    }
    return size;
}

bool writeAll(int fd, const char *data, qint64 size, int &error)
{
    // Under a fault the allowed part is really written before the error is reported, as when a
    // disk fills up midway.
    const qint64 allowed = allowedByFault(size);
    qint64 done = 0;
    while (done < allowed) {
        const ssize_t n = ::write(fd, data + done, size_t(allowed - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        done += n;
    }
    if (allowed < size) {
        error = g_faultError.load();
        return false;
    }
    return true;
}

} // namespace

AtomicFile::AtomicFile(const QString &path, Durability durability)
    : m_path(path), m_durability(durability)
{}

AtomicFile::~AtomicFile()
{
    discard();
}

bool AtomicFile::fail(int error)
{
    // Later failures don't overwrite the first cause; an unknown cause (0) becomes EIO.
    if (m_error == 0)
        m_error = error ? error : EIO;
    setErrorString(QString::fromLocal8Bit(::strerror(m_error)));
    return false;
}

void AtomicFile::discard()
{
    // After a commit the descriptor is -1, so the destructor's call leaves the renamed file alone.
    if (m_fd >= 0) {
        ::unlink(m_tempName.constData());
        ::close(m_fd);
        m_fd = -1;
    }
    m_buffer.clear();
    if (isOpen())
        QIODevice::close();
}

bool AtomicFile::open(OpenMode mode)
{
    if (isOpen() || m_path.isEmpty() || (mode & ReadOnly) || !(mode & WriteOnly) || (mode & Append))
        return fail(EINVAL);
    m_error = 0;
    QString target = m_path;
    const QFileInfo info(m_path);
    // Writing goes to the file a link points to, so the rename replaces that file and the link
    // survives.
    if (info.isSymLink())
        target = info.symLinkTarget();
    m_target = target;
    const QByteArray encoded = QFile::encodeName(target);
    sweep(encoded);

    struct stat old;
    const bool existed = ::stat(encoded.constData(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode))
        return fail(EISDIR);
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Being in the target's folder keeps the temporary on the same file system, which rename
        // needs.
        QByteArray name = encoded + kTempMark;
        for (int i = 0; i < kTempRandom; ++i)
            name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        const int fd =
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return fail(errno);
        }
        // Another process's sweep can lock or remove the new file before this lock is taken;
        // another name is then tried.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !stillNamed(fd, name)) {
            ::close(fd);
            continue;
        }
        // The replacement is a new inode, so it must be given the old file's mode and owner. A
        // refused change of owner is tolerated.
        if (existed) {
            ::fchmod(fd, old.st_mode & 07777);
            if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
                (void)!::fchown(fd, old.st_uid, old.st_gid);
        }
        m_fd = fd;
        m_tempName = name;
        QIODevice::open(WriteOnly | Unbuffered);
        return true;
    }
    return fail(EEXIST);
}

qint64 AtomicFile::writeData(const char *data, qint64 size)
{
    if (m_fd < 0 || m_error != 0)
        return -1;
    // With 65,000 bytes buffered, 536 more still fit; 600 more cause a flush first and are then
    // buffered alone.
    if (m_buffer.size() + size <= kBufferSize) {
        m_buffer.append(data, size);
        return size;
    }
    if (!flushBuffer())
        return -1;
    // Large blocks skip the buffer, which was just emptied, so the byte order holds.
    if (size >= kBufferSize) {
        int error = 0;
        if (!writeAll(m_fd, data, size, error)) {
            fail(error);
            return -1;
        }
    } else {
        m_buffer.append(data, size);
    }
    return size;
}

bool AtomicFile::flushBuffer()
{
    if (m_buffer.isEmpty())
        return true;
    int error = 0;
    const bool ok = writeAll(m_fd, m_buffer.constData(), m_buffer.size(), error);
    m_buffer.clear();
    return ok || fail(error);
}

bool AtomicFile::commit()
{
    if (m_fd < 0)
        return fail(EBADF);
    bool ok = m_error == 0 && flushBuffer();
    // The data must reach the disk before the rename; otherwise a crash could leave the name on
    // incomplete content.
    if (ok && m_durability == Synced && syncDescriptor(m_fd) != 0)
        ok = fail(errno);
    if (!ok) {
        discard();
        return false;
    }
    const QByteArray target = QFile::encodeName(m_target);
    if (::rename(m_tempName.constData(), target.constData()) != 0) {
        fail(errno);
        discard();
        return false;
    }
    // Renamed: the file is in place even if the descriptor's close reports late. A held
    // temporary file keeps being held through the new file's lock, so that no other
    // process's sweep takes it for a leftover.
    if (!holdReplacedTempFile(m_target, m_fd) &&
        (m_target == m_path || !holdReplacedTempFile(m_path, m_fd)))
        ::close(m_fd);
    m_fd = -1;
    QIODevice::close();
    // Syncing the folder makes the rename itself durable. Its failure is ignored because the new
    // file is already in place.
    if (m_durability == Synced) {
        const int dir = ::open(folderOf(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            syncDescriptor(dir);
            ::close(dir);
        }
    }
    return true;
}

void AtomicFile::cancelWriting()
{
    discard();
}

bool replaceFile(const QString &path, const QByteArray &bytes, int *systemError,
                 AtomicFile::Durability durability)
{
    AtomicFile file(path, durability);
    // A failure at any step stops the chain, and the destructor removes whatever temporary
    // remains.
    const bool ok = file.open() && file.write(bytes) == bytes.size() && file.commit();
    if (systemError)
        *systemError = ok ? 0 : file.systemError();
    return ok;
}

bool renameDurably(const QString &from, const QString &to, int *systemError)
{
    const QByteArray origen = QFile::encodeName(from);
    const QByteArray destino = QFile::encodeName(to);
    int error = 0;
    // The source is synced before it takes its new name; if that fails, no rename is attempted.
    const int fd = ::open(origen.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || syncDescriptor(fd) != 0)
        error = errno;
    if (fd >= 0)
        ::close(fd);
    if (error == 0 && ::rename(origen.constData(), destino.constData()) != 0)
        error = errno;
    if (error == 0) {
        const int dir = ::open(folderOf(destino).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            syncDescriptor(dir);
            ::close(dir);
        }
    }
    if (systemError)
        *systemError = error;
    return error == 0;
}

int writeErrorNumber(int systemError)
{
    switch (systemError) {
    case EACCES:
    case EPERM:
    case EROFS:
        return 70; // Permiso denegado
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return 61; // Disco lleno
    case ENOENT:
    case ENOTDIR:
        return 76; // No se ha encontrado la ruta de acceso
    default:
        return 75; // Error de acceso a la ruta o el archivo
    }
}

namespace testing {

ScopedWriteFault::ScopedWriteFault(qint64 budget, int error)
{
    // Stored before the budget, so a write that meets the limit finds its error already set.
    g_faultError.store(error);
    g_faultBudget.store(budget);
}

ScopedWriteFault::~ScopedWriteFault()
{
    g_faultBudget.store(-1);
}

qint64 syncCount()
{
    // Counts attempts on files and folders alike, including failed ones, since the process
    // started.
    return g_syncs.load();
}

} // namespace testing

} // namespace platform
