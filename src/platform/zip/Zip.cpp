#include "Zip.h"

#include "platform/AtomicFile.h"
#include "platform/CodePages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <zip.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace platform::zip {

namespace {

struct Archive
{
    zip_t *z = nullptr;
    ~Archive()
    {
        if (z)
            zip_discard(z);
    }
};

struct EntryFile
{
    zip_file_t *f = nullptr;
    ~EntryFile()
    {
        if (f)
            zip_fclose(f);
    }
};

// Passwords as the Windows controls took them: single-byte ANSI text.
QByteArray passwordBytes(const QString &password)
{
    return platform::toAnsi(password);
}

int openForReading(const QString &archive, const QString &password, Archive &a)
{
    int error = 0;
    a.z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!a.z)
        return error ? error : ZIP_ER_OPEN;
    if (!password.isEmpty() &&
        zip_set_default_password(a.z, passwordBytes(password).constData()) != 0)
        return zip_error_code_zip(zip_get_error(a.z));
    return Ok;
}

QString entryName(zip_t *z, zip_uint64_t index)
{
    const char *name = zip_get_name(z, index, ZIP_FL_ENC_GUESS);
    return name ? QString::fromUtf8(name) : QString();
}

} // namespace

bool isSafeEntryName(const QString &name)
{
    if (name.isEmpty())
        return false;
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (n.startsWith(QLatin1Char('/')))
        return false;
    // A drive ("C:..."), a stream, or a Qt resource path (":/..."): none is a plain name.
    if (n.contains(QLatin1Char(':')))
        return false;
    const QStringList parts = n.split(QLatin1Char('/'));
    for (const QString &part : parts)
        if (part == QLatin1String(".."))
            return false;
    return true;
}

int pack(const QString &archive, const QStringList &files, const QString &password)
{
    if (files.isEmpty())
        return NothingToPack;
    QSet<QString> names;
    for (const QString &file : files) {
        const QFileInfo info(file);
        if (!info.isFile() || !info.isReadable())
            return SourceMissing;
        if (names.contains(info.fileName()))
            return DuplicateName;
        names.insert(info.fileName());
    }
    Archive a;
    int error = 0;
    a.z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!a.z)
        return error ? error : ZIP_ER_OPEN;
    const QByteArray secret = passwordBytes(password);
    for (const QString &file : files) {
        zip_source_t *source = zip_source_file(
            a.z, QFile::encodeName(QFileInfo(file).absoluteFilePath()).constData(), 0, -1);
        if (!source)
            return zip_error_code_zip(zip_get_error(a.z));
        const zip_int64_t index = zip_file_add(a.z, QFileInfo(file).fileName().toUtf8().constData(),
                                               source, ZIP_FL_ENC_GUESS);
        if (index < 0) {
            zip_source_free(source);
            return zip_error_code_zip(zip_get_error(a.z));
        }
        if (zip_set_file_compression(a.z, zip_uint64_t(index), ZIP_CM_DEFLATE, 9) != 0)
            return zip_error_code_zip(zip_get_error(a.z));
        if (!password.isEmpty() &&
            zip_file_set_encryption(a.z, zip_uint64_t(index), ZIP_EM_TRAD_PKWARE,
                                    secret.constData()) != 0)
            return zip_error_code_zip(zip_get_error(a.z));
    }
    // libzip writes a temporary file beside the archive and renames it at the end.
    if (zip_close(a.z) != 0)
        return zip_error_code_zip(zip_get_error(a.z));
    a.z = nullptr;
    return Ok;
}

int list(const QString &archive, QStringList &names, const QString &password)
{
    names.clear();
    Archive a;
    if (const int status = openForReading(archive, password, a))
        return status;
    const zip_int64_t count = zip_get_num_entries(a.z, 0);
    if (count < 0)
        return ZIP_ER_INCONS;
    for (zip_int64_t i = 0; i < count; ++i)
        names << entryName(a.z, zip_uint64_t(i));
    return Ok;
}

namespace {

// An entry's place under the target folder: its path parts without empty and "." parts.
struct Placement
{
    QString name;     // as in the archive
    QString relative; // parts joined with "/"
    bool folder = false;
};

int refuse(int status, const QString &name, QString *offending)
{
    if (offending)
        *offending = name;
    return status;
}

} // namespace

int extract(const QString &archive, const QString &folder, const QString &password,
            QString *offending)
{
    Archive a;
    if (const int status = openForReading(archive, password, a))
        return status;
    const zip_int64_t count = zip_get_num_entries(a.z, 0);
    if (count < 0)
        return ZIP_ER_INCONS;

    // Every entry is checked before anything is made: its name, then files against folders
    // among the entries, then against what the target already holds.
    std::vector<Placement> entries;
    QHash<QString, QString> files;   // relative path -> entry name
    QHash<QString, QString> folders; // relative path -> first entry needing it
    for (zip_int64_t i = 0; i < count; ++i) {
        Placement p;
        p.name = entryName(a.z, zip_uint64_t(i));
        if (!isSafeEntryName(p.name))
            return refuse(UnsafeName, p.name, offending);
        QString n = p.name;
        n.replace(QLatin1Char('\\'), QLatin1Char('/'));
        p.folder = n.endsWith(QLatin1Char('/'));
        QStringList parts;
        for (const QString &part : n.split(QLatin1Char('/')))
            if (!part.isEmpty() && part != QLatin1String("."))
                parts << part;
        p.relative = parts.join(QLatin1Char('/'));
        const int folderParts = p.folder ? int(parts.size()) : int(parts.size()) - 1;
        for (int k = 1; k <= folderParts; ++k)
            folders.insert(QStringList(parts.mid(0, k)).join(QLatin1Char('/')), p.name);
        if (!p.folder && !p.relative.isEmpty())
            files.insert(p.relative, p.name);
        entries.push_back(p);
    }
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        if (folders.contains(it.key()))
            return refuse(NameConflict, folders.value(it.key()), offending);

    const QFileInfo rootInfo(folder);
    if (rootInfo.exists() && !rootInfo.isDir())
        return TargetFolder;
    const QString base = rootInfo.absoluteFilePath();
    auto under = [&base](const QString &relative) {
        return relative.isEmpty() ? base : base + QLatin1Char('/') + relative;
    };
    // Nothing is made or written through a link, nor over an item of the other kind.
    for (auto it = folders.cbegin(); it != folders.cend(); ++it) {
        const QFileInfo info(under(it.key()));
        if (info.isSymLink())
            return refuse(UnsafeName, it.value(), offending);
        if (info.exists() && !info.isDir())
            return refuse(NameConflict, it.value(), offending);
    }
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QFileInfo info(under(it.key()));
        if (info.isSymLink())
            return refuse(UnsafeName, it.value(), offending);
        if (info.isDir())
            return refuse(NameConflict, it.value(), offending);
    }

    // Every file's data is read through once (checksum, password) before anything is made,
    // so that a damaged later entry does not leave the earlier ones extracted.
    for (zip_int64_t i = 0; i < count; ++i) {
        const Placement &p = entries[size_t(i)];
        if (p.folder || p.relative.isEmpty())
            continue;
        EntryFile entry;
        entry.f = zip_fopen_index(a.z, zip_uint64_t(i), 0);
        if (!entry.f)
            return zip_error_code_zip(zip_get_error(a.z));
        char buffer[1 << 15];
        zip_int64_t got;
        while ((got = zip_fread(entry.f, buffer, sizeof buffer)) > 0) {
        }
        if (got < 0)
            return zip_error_code_zip(zip_file_get_error(entry.f));
    }

    if (!QDir().mkpath(base))
        return TargetFolder;
    QStringList needed = folders.keys();
    std::sort(needed.begin(), needed.end()); // a parent before its children
    for (const QString &relative : needed) {
        const QString path = under(relative);
        if (!QFileInfo(path).isDir() && !QDir().mkdir(path))
            return refuse(TargetFolder, folders.value(relative), offending);
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        const Placement &p = entries[size_t(i)];
        if (p.folder || p.relative.isEmpty())
            continue;
        const QString target = under(p.relative);
        EntryFile entry;
        entry.f = zip_fopen_index(a.z, zip_uint64_t(i), 0);
        if (!entry.f)
            return zip_error_code_zip(zip_get_error(a.z));
        platform::AtomicFile out(target);
        if (!out.open(QIODevice::WriteOnly))
            return WriteFailed;
        char buffer[1 << 15];
        zip_int64_t got;
        while ((got = zip_fread(entry.f, buffer, sizeof buffer)) > 0)
            if (out.write(buffer, got) != got)
                return WriteFailed;
        if (got < 0) // damaged data, bad checksum or wrong password
            return zip_error_code_zip(zip_file_get_error(entry.f));
        if (!out.commit())
            return WriteFailed;
    }
    return Ok;
}

} // namespace platform::zip
