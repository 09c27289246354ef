/*
 * Decides which folders the program uses, and finds, copies and locks files. Folder choices look
 * at an environment variable first and then fall back, to the executable's folder or to an XDG
 * folder under the program's name. writableProgramFolder() adds a real write test and falls back
 * to the user's data folder. The path helpers turn backslashes into "/" and carry the other
 * functions. Copies either replace the destination through AtomicFile or write into the existing
 * file, and a lock file counts as held by its flock, not by its mere existence.
 */
#include "Folders.h"
#include "AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {

namespace {

QMutex &nameMutex()
{
    // Built on first use, so the name can be set even while other static objects are being
    // constructed.
    static QMutex mutex;
    return mutex;
}

QString &storedProgramName()
{
    static QString name;
    return name;
}

QString withoutTrailingSeparators(QString folder)
{
    // The size test keeps the root: "/data//" becomes "/data", but "/" stays "/".
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString environmentFolder(const char *variable)
{
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QString() : withoutTrailingSeparators(path::native(value));
}

// An XDG base folder: the variable when it holds an absolute path, else the fallback
// under the home folder.
QString xdgFolder(const char *variable, const char *fallbackUnderHome)
{
    const QString value = environmentFolder(variable);
    // A relative value is ignored: XDG_CONFIG_HOME=conf gives the fallback under the home folder.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    return path::join(QDir::homePath(), QString::fromLatin1(fallbackUnderHome));
}

QString created(const QString &folder)
{
    // The path is returned whether or not it could be made, so a caller learns of a failure when
    // it uses the folder.
    QDir().mkpath(folder);
    return folder;
}

QString executableFolder()
{
    // applicationDirPath() needs the application object; before that exists, the link
    // /proc/self/exe is resolved instead.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return exe.isEmpty() ? QDir::currentPath() : QFileInfo(exe).absolutePath();
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// Gives -1 when there is no separator, which fileName() turns into 0 by adding one, so that it
// returns the whole text.
qsizetype lastSeparator(const QString &p)
{
    for (qsizetype i = p.size() - 1; i >= 0; --i) {
        if (isSeparator(p.at(i)))
            return i;
    }
    return -1;
}

} // namespace

void setProgramName(const QString &name)
{
    QMutexLocker lock(&nameMutex());
    storedProgramName() = name;
}

QString programName()
{
    {
        // The lock ends with this block, before Qt is asked for its own name.
        QMutexLocker lock(&nameMutex());
        if (!storedProgramName().isEmpty())
            return storedProgramName();
    }
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("zel") : name;
}

QString programFolder()
{
    const QString overridden = environmentFolder("QZ_PROGRAM_DIR");
    return overridden.isEmpty() ? executableFolder() : overridden;
}

QString windowsFolder()
{
    QString folder = environmentFolder("QZ_WINDOWS_DIR");
    if (folder.isEmpty())
        folder = path::join(xdgFolder("XDG_CONFIG_HOME", ".config"), programName());
    return folder;
}

void makeWindowsFolderFor(const QString &file)
{
    // Only a file directly in the windows folder gets its folder made; any other missing folder
    // stays missing, so a mistyped path does not create one.
    const QString folder = path::folderOf(path::native(file));
    if (folder.isEmpty() || QFileInfo::exists(folder))
        return;
    const QString windows = windowsFolder();
    // Both sides are made absolute and cleaned as text, so "/a/./b" equals "/a/b"; links are not
    // resolved.
    if (QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) ==
        QDir::cleanPath(QFileInfo(windows).absoluteFilePath()))
        created(windows);
}

// One folder stands for both: nothing here tells them apart.
QString systemFolder()
{
    return windowsFolder();
}

QString tempPath()
{
    // A TMPDIR that names no folder is still the temporary folder: what is made there fails,
    // and says where, instead of going to another folder.
    QString folder = QDir::tempPath();
    if (folder.isEmpty()) {
        const QString given = environmentFolder("TMPDIR");
        // Made absolute, because a relative TMPDIR would change its meaning with the current
        // folder.
        folder = given.isEmpty() ? QStringLiteral("/tmp") : QFileInfo(given).absoluteFilePath();
    }
    return path::withTrailingSeparator(folder);
}

QString userDataFolder()
{
    return created(path::join(xdgFolder("XDG_DATA_HOME", ".local/share"), programName()));
}

QString writableProgramFolder()
{
    // A run asks at every file it keeps, and each probe is a file made and deleted: a
    // folder found writable stays so for the process while its owner and mode are the same,
    // and so is its mount (not remounted read-only, nothing mounted over it).
    static QMutex mutex;
    static QSet<QString> writable;
    const QString folder = programFolder();
    const QByteArray name = QFile::encodeName(folder);
    struct stat st = {};
    struct statvfs vfs = {};
    const bool known = ::stat(name.constData(), &st) == 0 && ::statvfs(name.constData(), &vfs) == 0;
    // Device and inode identify the folder itself: another one put at the same path gives a new
    // key and is probed afresh.
    const QString key = folder + QStringLiteral("\n%1:%2:%3:%4:%5:%6")
                                     .arg(st.st_mode)
                                     .arg(st.st_uid)
                                     .arg(st.st_gid)
                                     .arg(st.st_dev)
                                     .arg(st.st_ino)
                                     .arg((vfs.f_flag & ST_RDONLY) != 0);
    if (known) {
        QMutexLocker lock(&mutex);
        if (writable.contains(key))
            return folder;
    }
    // Only success is remembered. A folder that refuses now is probed again at the next call, so
    // it is used as soon as it becomes writable.
    if (!isFolderWritable(folder))
        return userDataFolder();
    if (known) {
        QMutexLocker lock(&mutex);
        writable.insert(key);
    }
    return folder;
}

bool isFolderWritable(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // Probe with a real file: access() can be wrong on network file systems (root
    // squashing, ACLs).
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Process 1234 drawing 0xab tries ".qzw1234-000000ab".
        const QString probe = path::join(
            folder, QStringLiteral(".qzw%1-%2")
                        .arg(::getpid())
                        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        const QByteArray name = QFile::encodeName(probe);
        // O_EXCL makes the open fail on a name already present, so the probe never touches, and
        // then deletes, a file that was there before.
        const int fd = ::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(name.constData());
            return true;
        }
        // Only a name clash is worth another draw; other errors say that the folder does not take
        // files.
        if (errno != EEXIST)
            return false;
    }
    return false;
}

QString findFileIgnoringCase(const QString &folder, const QString &name)
{
    // An empty name would join to the folder itself, which exists and would pass for a match.
    if (name.isEmpty())
        return QString();
    const QString dir = path::native(folder);
    const QString exact = path::join(dir, name);
    if (QFileInfo::exists(exact))
        return exact;
    QStringList entries =
        QDir(dir.isEmpty() ? QStringLiteral(".") : dir)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Sorting makes the choice independent of the order on disk: for "data.txt", "DATA.TXT" is
    // taken before "Data.txt".
    entries.sort(Qt::CaseSensitive);
    // Entries are bare names, so a name holding a separator can be found only by the exact test
    // above.
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return path::join(dir, entry);
    }
    return QString();
}

bool copyFileReplacing(const QString &source, const QString &destination, QString *error,
                       AtomicFile::Durability durability)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // Never waits on a FIFO or a device in the source's place.
    const int fd = ::open(QFile::encodeName(path::native(source)).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat kind;
    if (::fstat(fd, &kind) != 0 || !S_ISREG(kind.st_mode)) {
        ::close(fd);
        return fail(S_ISDIR(kind.st_mode) ? QStringLiteral("Is a directory")
                                          : QStringLiteral("Not a regular file"));
    }
    QFile in;
    // With AutoCloseHandle the descriptor belongs to the QFile once this succeeds, so the later
    // returns need not close it.
    if (!in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(in.errorString());
    }
    AtomicFile out(path::native(destination), durability);
    const auto outError = [&out]() {
        // EIO stands in when no errno was recorded, since strerror(0) would describe a success.
        return QString::fromLocal8Bit(std::strerror(out.systemError() ? out.systemError() : EIO));
    };
    if (!out.open(QIODevice::WriteOnly))
        return fail(outError());
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            out.cancelWriting();
            return fail(in.errorString());
        }
        if (n == 0)
            break;
        if (out.write(buffer, n) != n) {
            // The reason is taken before cancelling, so that the clean-up cannot alter it.
            const QString why = outError();
            out.cancelWriting();
            return fail(why);
        }
    }
    // The destination changes only here; each return above leaves the old file in place.
    if (!out.commit())
        return fail(outError());
    return true;
}

// Writes into the destination file itself, so an existing one keeps its inode, mode and hard
// links. In exchange, a failure part way leaves it partly overwritten, unlike copyFileReplacing().
bool copyFileInPlace(const QString &source, const QString &destination, QString *error)
{
    const auto fail = [error](int why) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(why));
        return false;
    };
    // Neither end is waited on: a FIFO or a device is refused as soon as it is opened.
    const auto openRegular = [](const QString &name, int flags, int &fd) {
        fd = ::open(QFile::encodeName(path::native(name)).constData(),
                    flags | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd < 0)
            return errno;
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            fd = -1;
            return EINVAL;
        }
        return 0;
    };
    int in = -1, out = -1;
    if (const int why = openRegular(source, O_RDONLY, in))
        return fail(why);
    // O_TRUNC is left out on purpose of order: if both names lead to one file, truncating it here
    // would empty the source before it is read.
    if (const int why = openRegular(destination, O_WRONLY | O_CREAT, out)) {
        ::close(in);
        return fail(why);
    }
    int why = 0;
    off_t done = 0;
    char buffer[64 * 1024];
    while (why == 0) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            why = n < 0 ? errno : 0;
            break;
        }
        for (ssize_t put = 0; why == 0 && put < n;) {
            // A write may be short: if 40000 of 65536 bytes go out, the next round writes the
            // other 25536 at done + 40000.
            const ssize_t m = ::pwrite(out, buffer + put, size_t(n - put), done + put);
            if (m < 0 && errno == EINTR)
                continue;
            // A write of nothing counts as EIO; otherwise the loop could repeat without end.
            if (m <= 0)
                why = m < 0 ? errno : EIO;
            else
                put += m;
        }
        done += n;
    }
    struct stat st;
    // Cuts off what an older, longer file had beyond the copy: 60 bytes written over 100 leave a
    // size of 100, trimmed to 60.
    if (why == 0 && (::fstat(out, &st) != 0 || (st.st_size != done && ::ftruncate(out, done) != 0)))
        why = errno;
    ::close(in);
    // Some file systems report a delayed write error only at close, so it counts, unless an
    // earlier error is already kept.
    if (::close(out) != 0 && why == 0)
        why = errno;
    return why == 0 || fail(why);
}

namespace lockfile {

namespace {
bool existsUnfollowed(const QByteArray &name)
{
    // lstat() looks at the entry itself, so a link whose target is missing still exists.
    struct stat st;
    return ::lstat(name.constData(), &st) == 0;
}

bool sameFile(int fd, const QByteArray &name)
{
    struct stat open;
    struct stat named;
    // Device and inode together identify a file. A link at the name does not match, since lstat()
    // describes the link and not its target.
    return ::fstat(fd, &open) == 0 && ::lstat(name.constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}
} // namespace

bool namesOpenFile(int fd, const QString &path)
{
    return fd >= 0 && sameFile(fd, QFile::encodeName(path));
}

void release(int fd, const QString &path)
{
    if (fd < 0)
        return;
    int rc;
    do {
        // A descriptor that already holds the exclusive lock gets it again at once. If another
        // open of the file holds it, this fails and the file is left alone.
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    // The file is deleted while the lock is still held and only if the name still leads to it.
    // Closing first would let another process take the lock and then lose its file to this unlink.
    if (rc == 0 && namesOpenFile(fd, path))
        ::unlink(QFile::encodeName(path).constData());
    ::close(fd);
}

// Returns the locked descriptor, which the caller hands to release(), or kHeld or kUnusable. A
// file left behind by a killed process can be taken at once, because its flock ended with that
// process.
int acquire(const QString &path, bool create)
{
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd;
        do {
            fd =
                ::open(name.constData(),
                       O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (create ? O_CREAT : 0), 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            const int error = errno;
            // These errors mean that something occupies the name, such as a folder, a link or a
            // file without access, so it counts as held. Others, such as a missing folder, give
            // kUnusable with create; without create, every failed open is kHeld.
            if (error == EISDIR || error == ELOOP || error == ETXTBSY || error == ENXIO ||
                ((error == EACCES || error == EPERM) && existsUnfollowed(name)))
                return kHeld;
            return create ? kUnusable : kHeld;
        }
        struct stat kind;
        if (::fstat(fd, &kind) != 0 || !S_ISREG(kind.st_mode)) {
            ::close(fd);
            return kHeld;
        }
        int rc;
        do {
            rc = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            ::close(fd);
            return kHeld;
        }
        // Its holder may have deleted the file between our open and our lock.
        if (sameFile(fd, name))
            return fd;
        ::close(fd);
        // The file just locked is no longer the one at the name. With create the next round opens
        // or makes the current one, three rounds at most; without it the attempt ends here.
        if (!create)
            return kHeld;
    }
    return kHeld;
}

} // namespace lockfile

namespace path {

QString native(const QString &p)
{
    QString out = p;
    out.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return out;
}

QString join(const QString &a, const QString &b)
{
    if (a.isEmpty())
        return native(b);
    if (b.isEmpty())
        return withTrailingSeparator(a);
    QString head = native(a);
    // Stripping "/" leaves an empty head, and the separator added below restores the root: "/" and
    // "b" give "/b".
    while (head.endsWith(QLatin1Char('/')))
        head.chop(1);
    QString tail = native(b);
    // Leading separators of the second part are dropped, so it never replaces the first: "/a/" and
    // "/b" give "/a/b".
    qsizetype start = 0;
    while (start < tail.size() && tail.at(start) == QLatin1Char('/'))
        ++start;
    return head + QLatin1Char('/') + tail.mid(start);
}

QString join(const QString &a, const QString &b, const QString &c)
{
    return join(join(a, b), c);
}

QString withTrailingSeparator(const QString &folder)
{
    QString out = native(folder);
    // An empty folder stays empty; adding a separator would turn it into the root.
    if (!out.isEmpty() && !out.endsWith(QLatin1Char('/')))
        out += QLatin1Char('/');
    return out;
}

QString fileName(const QString &p)
{
    return p.mid(lastSeparator(p) + 1);
}

QString folderOf(const QString &p)
{
    const qsizetype at = lastSeparator(p);
    if (at < 0)
        return QString();
    // The root is its own separator and must survive: "/x" gives "/", while "a/x" gives "a" and
    // "x" gives an empty text.
    if (at == 0)
        return QStringLiteral("/");
    return native(p.left(at));
}

} // namespace path

} // namespace platform
