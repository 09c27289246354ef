/*
 * Walks a folder path one component at a time, opening each part relative to the descriptor of the
 * one before, so a step depends on the folder held and not on a path looked up again. open() takes
 * the base and then calls folder() for each part; the other operations work on plain names under
 * the resulting descriptor. Copies of a handle share that descriptor, which is closed with the
 * last of them.
 */
#include "FolderHandle.h"

#include "Folders.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

int openFolderAt(int at, const QByteArray &name)
{
    int fd;
    do {
        // O_NOFOLLOW guards only the last component, which is enough because folder() passes a
        // single plain name.
        fd = ::openat(at, name.constData(),
                      O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

std::shared_ptr<int> FolderHandle::own(int fd)
{
    // In open(), assigning the child over h drops the last reference to the parent folder, and
    // this deleter then closes it.
    return std::shared_ptr<int>(new int(fd), [](int *p) {
        if (*p >= 0)
            ::close(*p);
        delete p;
    });
}

bool FolderHandle::isPlainName(const QString &name)
{
    // A backslash is legal in a Linux name but path::native() would read it as a separator; a zero
    // character would cut the encoded name short.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(0));
}

FolderHandle FolderHandle::open(const QString &base, const QString &relative, bool create,
                                QStringList *made)
{
    FolderHandle h;
    if (base.isEmpty()) {
        errno = ENOENT;
        return h;
    }
    // The base itself is the caller's (the work folder as configured): it may be a link.
    const int fd = ::open(QFile::encodeName(path::native(base)).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return h;
    h.m_fd = own(fd);
    h.m_path = path::native(base);
    while (h.m_path.size() > 1 && h.m_path.endsWith(QLatin1Char('/')))
        h.m_path.chop(1);
    // "a//b" visits a, then b. A ".." is not skipped: folder() refuses it and the walk ends with a
    // closed handle.
    for (const QString &part : path::native(relative).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        h = h.folder(part, create, made);
        if (!h.isOpen())
            return h;
    }
    return h;
}

QString FolderHandle::filePath(const QString &name) const
{
    return path::join(m_path, name);
}

FolderHandle FolderHandle::folder(const QString &name, bool create, QStringList *made) const
{
    FolderHandle h;
    if (!isOpen() || !isPlainName(name)) {
        errno = EINVAL;
        return h;
    }
    const QByteArray encoded = QFile::encodeName(name);
    int fd = openFolderAt(this->fd(), encoded);
    if (fd < 0 && errno == ENOENT && create) {
        if (::mkdirat(this->fd(), encoded.constData(), 0777) == 0) {
            if (made)
                made->append(filePath(name));
        } else if (errno != EEXIST) {
            // EEXIST means someone else made the entry since the first open. It is not added to
            // *made, and the second open decides whether it is a real folder.
            return h;
        }
        fd = openFolderAt(this->fd(), encoded);
    }
    if (fd < 0)
        return h;
    h.m_fd = own(fd);
    h.m_path = filePath(name);
    return h;
}

FolderHandle::Kind FolderHandle::kind(const QString &name, struct stat *st) const
{
    struct stat own;
    struct stat &s = st ? *st : own;
    if (!isOpen() || !isPlainName(name))
        return Kind::Other;
    if (::fstatat(fd(), QFile::encodeName(name).constData(), &s, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Kind::Absent : Kind::Other;
    return S_ISREG(s.st_mode) ? Kind::Regular : Kind::Other;
}

int FolderHandle::openRegular(const QString &name, int flags) const
{
    if (!isOpen() || !isPlainName(name)) {
        errno = EINVAL;
        return -1;
    }
    // Looked at first, so that a FIFO or a device is never opened at all.
    if (kind(name) != Kind::Regular) {
        errno = ELOOP;
        return -1;
    }
    int fd;
    do {
        fd = ::openat(this->fd(), QFile::encodeName(name).constData(),
                      O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    // The entry may have been exchanged since kind() looked, so the type is checked again on the
    // descriptor itself.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = ELOOP;
        return -1;
    }
    return fd;
}

bool FolderHandle::rename(const QString &from, const QString &to) const
{
    if (!isOpen() || !isPlainName(from) || !isPlainName(to)) {
        errno = EINVAL;
        return false;
    }
    return ::renameat(fd(), QFile::encodeName(from).constData(), fd(),
                      QFile::encodeName(to).constData()) == 0;
}

bool FolderHandle::remove(const QString &name) const
{
    if (!isOpen() || !isPlainName(name)) {
        errno = EINVAL;
        return false;
    }
    return ::unlinkat(fd(), QFile::encodeName(name).constData(), 0) == 0;
}

bool FolderHandle::removeFolder(const QString &name) const
{
    if (!isOpen() || !isPlainName(name)) {
        errno = EINVAL;
        return false;
    }
    // AT_REMOVEDIR removes an empty folder only; one with entries fails and stays.
    return ::unlinkat(fd(), QFile::encodeName(name).constData(), AT_REMOVEDIR) == 0;
}

bool FolderHandle::sync() const
{
    // Syncing the folder makes its entries durable, such as a rename, not the contents of the
    // files in it.
    return isOpen() && ::fsync(fd()) == 0;
}

} // namespace platform
