#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <sys/stat.h>

namespace platform {

// A folder held open, reached from a trusted base folder through real folders only (never
// a link), so that what is done by name in it stays in it whatever is put in its place
// afterwards. Names given to its operations are plain names: a separator, "." or ".." is
// refused. Nothing here follows a link or waits on a FIFO.
class FolderHandle
{
public:
    enum class Kind { Absent, Regular, Other };

    FolderHandle() = default;
    // The base folder as given, then each part of `relative` below it ("/" or "\"
    // separated, empty parts skipped) without following a link; a part that is "." or "..",
    // a link or no folder fails with errno ELOOP / ENOTDIR / EINVAL. With `create`, missing
    // parts are made and their paths appended to *made.
    static FolderHandle open(const QString &base, const QString &relative = QString(),
                             bool create = false, QStringList *made = nullptr);

    bool isOpen() const { return m_fd && *m_fd >= 0; }
    int fd() const { return m_fd ? *m_fd : -1; }
    // The path it was reached by, "/" separated.
    const QString &path() const { return m_path; }
    QString filePath(const QString &name) const;

    // The folder `name` in this one, not through a link; made when missing and `create`.
    FolderHandle folder(const QString &name, bool create = false,
                        QStringList *made = nullptr) const;
    // What is at `name`: nothing, a regular file, or anything else (a link, FIFO, device,
    // folder). Anything that cannot be told is Other.
    Kind kind(const QString &name, struct stat *st = nullptr) const;
    // Opens the regular file at `name` for reading (flags added), not through a link and
    // never waiting: -1 with errno ELOOP / EINVAL for anything else.
    int openRegular(const QString &name, int flags = 0) const;
    // Renames within the folder (a link at `to` is replaced, never followed).
    bool rename(const QString &from, const QString &to) const;
    bool remove(const QString &name) const;
    bool removeFolder(const QString &name) const;
    bool sync() const;

    // A plain name: not empty, no separator, not "." or "..".
    static bool isPlainName(const QString &name);

private:
    std::shared_ptr<int> m_fd;
    QString m_path;
    static std::shared_ptr<int> own(int fd);
};

} // namespace platform
