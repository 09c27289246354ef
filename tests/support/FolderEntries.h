#pragma once

// What a folder holds, to compare before and after: never following a link nor opening a
// FIFO.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>

#include <sys/stat.h>

namespace testsupport {

// Every entry under a folder by its path there: its kind and, for a file, its bytes and
// mode; for a link, its target; a folder's entries follow it.
inline QMap<QString, QByteArray> folderEntries(const QString &folder,
                                               const QString &under = QString())
{
    QMap<QString, QByteArray> out;
    const QDir dir(under.isEmpty() ? folder : folder + QLatin1Char('/') + under);
    for (const QString &name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString rel = under.isEmpty() ? name : under + QLatin1Char('/') + name;
        const QString path = folder + QLatin1Char('/') + rel;
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        if (S_ISLNK(st.st_mode)) {
            out.insert(rel, "link:" + QFile::encodeName(QFile::symLinkTarget(path)));
        } else if (S_ISDIR(st.st_mode)) {
            out.insert(rel, "folder");
            out.insert(folderEntries(folder, rel));
        } else if (S_ISREG(st.st_mode)) {
            QFile f(path);
            const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : "<unreadable>";
            out.insert(rel, "file:" + bytes + ":" + QByteArray::number(st.st_mode & 07777));
        } else {
            out.insert(rel, "other");
        }
    }
    return out;
}

} // namespace testsupport
