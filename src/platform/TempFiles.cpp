#include "TempFiles.h"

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
QStringList namesStartingWith(const QString &folder, const QString &start)
{
    QStringList names;
    DIR *d = ::opendir(QFile::encodeName(folder).constData());
    if (!d)
        return names;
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

// Deletes the files of this naming pattern in the folder that no process holds, with the
// half-written replacements of them (AtomicFile): what a killed process left behind (the
// caller holds the mutex).
void sweep(Made &m, const QString &folder, const QString &prefix)
{
    const QString key = QFileInfo(folder).absoluteFilePath() + QLatin1Char('\n') + prefix;
    if (m.swept.contains(key))
        return;
    m.swept.insert(key);
    const QRegularExpression pattern(QStringLiteral("^") +
                                     QRegularExpression::escape(prefix.left(3)) +
                                     QStringLiteral("[0-9A-F]{1,4}\\.TMP(\\.~[A-Za-z0-9]{6})?$"));
    const QStringList names = namesStartingWith(folder, prefix.left(3));
    for (const QString &name : names) {
        if (!pattern.match(name).hasMatch())
            continue;
        const QString path = path::join(folder, name);
        if (m.names.contains(path))
            continue;
        const int fd = lockfile::acquire(path, false);
        if (fd >= 0) {
            ::unlink(QFile::encodeName(path).constData());
            ::close(fd);
        }
    }
}

// 1 when created, 0 when taken, -1 on any other failure.
int tryCreate(const QString &path, bool hold)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST ? 0 : -1;
    Made &m = made();
    m.names.insert(path);
    if (hold && afterCreated())
        afterCreated()(path);
    if (hold && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // A sweep elsewhere may have taken it between our open and our lock.
        if (!lockfile::namesOpenFile(fd, path)) {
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

} // namespace

QString tempFileName(const QString &folder, const QString &prefix, unsigned unique)
{
    if (folder.isEmpty() || !QFileInfo(path::native(folder)).isDir())
        return QString();
    // Only the low 16 bits count, as on Windows; when they are zero a free number is sought.
    unique &= kLastNumber;
    if (unique != 0)
        return nameFor(folder, prefix, unique);

    Made &m = made();
    QMutexLocker lock(&m.mutex);
    prune(m);
    sweep(m, folder, prefix);
    unsigned number = QRandomGenerator::global()->bounded(1u, kLastNumber + 1);
    for (unsigned tried = 0; tried < kLastNumber; ++tried) {
        const QString candidate = nameFor(folder, prefix, number);
        const int result = tryCreate(candidate, true);
        if (result > 0)
            return candidate;
        if (result < 0)
            return QString();
        number = number == kLastNumber ? 1 : number + 1;
    }
    return QString();
}

bool createExclusive(const QString &path)
{
    QMutexLocker lock(&made().mutex);
    return tryCreate(path::native(path), false) > 0;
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
