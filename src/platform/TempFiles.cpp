#include "TempFiles.h"

#include "FolderHandle.h"
#include "Folders.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr unsigned kLastNumber = 0xFFFF;

QString nameFor(const QString &folder, const QString &prefix, unsigned number)
{
    return path::join(folder, prefix.left(3) + QString::number(number, 16).toUpper() +
                                  QStringLiteral(".TMP"));
}

// Temporary files this process made: those it named itself are held under an exclusive
// flock while their name still names them, so that another process's sweep passes them
// over; every one is remembered, so that this process never sweeps its own.
struct Made
{
    QMutex mutex;
    std::map<QString, int> held; // path -> locked descriptor
    QSet<QString> names;
    QSet<QString> swept; // folder + prefix already swept in this process
};

Made &made()
{
    static Made instance;
    return instance;
}

std::function<void(const QString &)> &afterCreated()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

// Lets go of the files that were deleted or renamed since (the caller holds the mutex).
void prune(Made &m)
{
    for (auto it = m.held.begin(); it != m.held.end();) {
        if (lockfile::namesOpenFile(it->second, it->first)) {
            ++it;
        } else {
            ::close(it->second);
            it = m.held.erase(it);
        }
    }
}

// The names in the folder that begin with `start` and are no folder, read straight from the
// folder (a system temporary folder may hold thousands of other names).
QStringList namesStartingWith(int folderFd, const QString &start)
{
    QStringList names;
    const int own = ::dup(folderFd);
    DIR *d = own < 0 ? nullptr : ::fdopendir(own);
    if (!d) {
        if (own >= 0)
            ::close(own);
        return names;
    }
    const QByteArray inicio = QFile::encodeName(start);
    while (const dirent *e = ::readdir(d)) {
        if (std::strncmp(e->d_name, inicio.constData(), size_t(inicio.size())) != 0 ||
            e->d_type == DT_DIR)
            continue;
        names << QFile::decodeName(e->d_name);
    }
    ::closedir(d);
    return names;
}

bool sameFileAt(int fd, int folderFd, const QByteArray &name)
{
    struct stat open;
    struct stat named;
    return ::fstat(fd, &open) == 0 &&
           ::fstatat(folderFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// Deletes the files of this naming pattern in the folder that no process holds, with the
// half-written replacements of them (AtomicFile): what a killed process left behind (the
// caller holds the mutex). A link, FIFO or anything but a plain file stays, unopened.
void sweep(Made &m, const FolderHandle &folder, const QString &prefix)
{
    if (!folder.isOpen())
        return;
    const QString key = QFileInfo(folder.path()).absoluteFilePath() + QLatin1Char('\n') + prefix;
    if (m.swept.contains(key))
        return;
    m.swept.insert(key);
    const QRegularExpression pattern(QStringLiteral("^") +
                                     QRegularExpression::escape(prefix.left(3)) +
                                     QStringLiteral("[0-9A-F]{1,4}\\.TMP(\\.~[A-Za-z0-9]{6})?$"));
    const QStringList names = namesStartingWith(folder.fd(), prefix.left(3));
    for (const QString &name : names) {
        if (!pattern.match(name).hasMatch())
            continue;
        if (m.names.contains(folder.filePath(name)))
            continue;
        const int fd = folder.openRegular(name, O_RDWR);
        if (fd < 0)
            continue;
        const QByteArray encoded = QFile::encodeName(name);
        int rc;
        do {
            rc = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (rc != 0 && errno == EINTR);
        // Its holder may have deleted it between our open and our lock.
        if (rc == 0 && sameFileAt(fd, folder.fd(), encoded))
            ::unlinkat(folder.fd(), encoded.constData(), 0);
        ::close(fd);
    }
}

// 1 when created, 0 when taken, -1 on any other failure.
int tryCreate(int folderFd, const QString &path, bool hold)
{
    const QByteArray name = QFile::encodeName(path::fileName(path));
    const int fd = ::openat(folderFd, name.constData(),
                            O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return errno == EEXIST ? 0 : -1;
    Made &m = made();
    m.names.insert(path);
    if (hold && afterCreated())
        afterCreated()(path);
    if (hold && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // A sweep elsewhere may have taken it between our open and our lock.
        if (!sameFileAt(fd, folderFd, name)) {
            ::close(fd);
            return 0;
        }
        m.held[path] = fd;
        return 1;
    }
    if (hold && errno == EWOULDBLOCK) {
        // A sweep elsewhere found the new file before we locked it and is deleting it:
        // the name is not ours.
        m.names.remove(path);
        ::close(fd);
        return 0;
    }
    ::close(fd);
    return 1;
}

QString createIn(const FolderHandle &folder, const QString &prefix)
{
    Made &m = made();
    QMutexLocker lock(&m.mutex);
    prune(m);
    sweep(m, folder, prefix);
    unsigned number = QRandomGenerator::global()->bounded(1u, kLastNumber + 1);
    for (unsigned tried = 0; tried < kLastNumber; ++tried) {
        const QString candidate = nameFor(folder.path(), prefix, number);
        const int result = tryCreate(folder.fd(), candidate, true);
        if (result > 0)
            return candidate;
        if (result < 0)
            return QString();
        number = number == kLastNumber ? 1 : number + 1;
    }
    return QString();
}

} // namespace

QString tempFileName(const QString &folder, const QString &prefix, unsigned unique)
{
    if (folder.isEmpty() || !QFileInfo(path::native(folder)).isDir())
        return QString();
    // Only the low 16 bits count, as on Windows; when they are zero a free number is sought.
    unique &= kLastNumber;
    if (unique != 0)
        return nameFor(folder, prefix, unique);
    return createIn(FolderHandle::open(folder), prefix);
}

QString tempFileNameIn(const FolderHandle &folder, const QString &prefix)
{
    if (!folder.isOpen())
        return QString();
    return createIn(folder, prefix);
}

int openHeldTempFile(const QString &path, bool write)
{
    Made &m = made();
    QMutexLocker lock(&m.mutex);
    const auto it = m.held.find(path::native(path));
    if (it == m.held.end())
        return -1;
    if (write)
        return ::fcntl(it->second, F_DUPFD_CLOEXEC, 0);
    int fd;
    do {
        fd = ::open(QFile::encodeName(path::native(path)).constData(),
                    O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat held;
    struct stat opened;
    if (::fstat(it->second, &held) != 0 || ::fstat(fd, &opened) != 0 ||
        held.st_dev != opened.st_dev || held.st_ino != opened.st_ino) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void sweepTempFiles(const FolderHandle &folder, const QString &prefix)
{
    Made &m = made();
    QMutexLocker lock(&m.mutex);
    prune(m);
    sweep(m, folder, prefix);
}

void sweepTempFiles(const QString &folder, const QString &prefix)
{
    if (!folder.isEmpty())
        sweepTempFiles(FolderHandle::open(folder), prefix);
}

bool createExclusive(const QString &path)
{
    QMutexLocker lock(&made().mutex);
    const QString native = path::native(path);
    const QString folder = path::folderOf(native);
    const int folderFd = folder.isEmpty() ? AT_FDCWD
                                          : ::open(QFile::encodeName(folder).constData(),
                                                   O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0 && folderFd != AT_FDCWD)
        return false;
    const bool created = tryCreate(folderFd, native, false) > 0;
    if (folderFd != AT_FDCWD)
        ::close(folderFd);
    return created;
}

void releaseTempFile(const QString &path)
{
    Made &m = made();
    QMutexLocker lock(&m.mutex);
    const auto it = m.held.find(path::native(path));
    if (it != m.held.end()) {
        ::close(it->second);
        m.held.erase(it);
    }
}

bool holdReplacedTempFile(const QString &path, int fd)
{
    Made &m = made();
    QMutexLocker lock(&m.mutex);
    const auto it = m.held.find(path::native(path));
    if (it == m.held.end())
        return false;
    ::close(it->second);
    it->second = fd;
    return true;
}

namespace testing {

ScopedAfterTempFileCreated::ScopedAfterTempFileCreated(std::function<void(const QString &)> hook)
{
    QMutexLocker lock(&made().mutex);
    afterCreated() = std::move(hook);
}

ScopedAfterTempFileCreated::~ScopedAfterTempFileCreated()
{
    QMutexLocker lock(&made().mutex);
    afterCreated() = nullptr;
}

} // namespace testing

} // namespace platform
