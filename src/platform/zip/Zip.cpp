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

// Opens the archive for reading and counts its entries.
int openForReading(const QString &archive, const QString &password, Archive &a, zip_int64_t &count)
{
    int error = 0;
    a.z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!a.z)
        return error ? error : ZIP_ER_OPEN;
    if (!password.isEmpty() &&
        zip_set_default_password(a.z, passwordBytes(password).constData()) != 0)
        return zip_error_code_zip(zip_get_error(a.z));
    count = zip_get_num_entries(a.z, 0);
    return count < 0 ? ZIP_ER_INCONS : Ok;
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
    zip_int64_t count = 0;
    if (const int status = openForReading(archive, password, a, count))
        return status;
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

// What an extraction makes: every entry's place, and the files and folders they need.
struct Plan
{
    std::vector<Placement> entries;
    QHash<QString, QString> files;   // relative path -> entry name
    QHash<QString, QString> folders; // relative path -> first entry needing it
};

bool isFile(const Placement &p)
{
    return !p.folder && !p.relative.isEmpty();
}

QString under(const QString &base, const QString &relative)
{
    return relative.isEmpty() ? base : base + QLatin1Char('/') + relative;
}

// Each entry's name checked and placed, then files checked against folders among the
// entries.
int planEntries(zip_t *z, zip_int64_t count, Plan &plan, QString *offending)
{
    for (zip_int64_t i = 0; i < count; ++i) {
        Placement p;
        p.name = entryName(z, zip_uint64_t(i));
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
            plan.folders.insert(QStringList(parts.mid(0, k)).join(QLatin1Char('/')), p.name);
        if (isFile(p))
            plan.files.insert(p.relative, p.name);
        plan.entries.push_back(p);
    }
    for (auto it = plan.files.cbegin(); it != plan.files.cend(); ++it)
        if (plan.folders.contains(it.key()))
            return refuse(NameConflict, plan.folders.value(it.key()), offending);
    return Ok;
}

// Nothing is made or written through a link, nor over an item of the other kind.
int checkTarget(const Plan &plan, const QString &base, QString *offending)
{
    for (auto it = plan.folders.cbegin(); it != plan.folders.cend(); ++it) {
        const QFileInfo info(under(base, it.key()));
        if (info.isSymLink())
            return refuse(UnsafeName, it.value(), offending);
        if (info.exists() && !info.isDir())
            return refuse(NameConflict, it.value(), offending);
    }
    for (auto it = plan.files.cbegin(); it != plan.files.cend(); ++it) {
        const QFileInfo info(under(base, it.key()));
        if (info.isSymLink())
            return refuse(UnsafeName, it.value(), offending);
        if (info.isDir())
            return refuse(NameConflict, it.value(), offending);
    }
    return Ok;
}

int openEntry(zip_t *z, size_t index, EntryFile &entry)
{
    entry.f = zip_fopen_index(z, zip_uint64_t(index), 0);
    return entry.f ? Ok : zip_error_code_zip(zip_get_error(z));
}

// Reads an open entry through, handing each piece to write (false: WriteFailed).
template <typename F> int readThrough(const EntryFile &entry, F &&write)
{
    char buffer[1 << 15];
    zip_int64_t got;
    while ((got = zip_fread(entry.f, buffer, sizeof buffer)) > 0)
        if (!write(buffer, got))
            return WriteFailed;
    if (got < 0) // damaged data, bad checksum or wrong password
        return zip_error_code_zip(zip_file_get_error(entry.f));
    return Ok;
}

// Every file's data read through once (checksum, password) before anything is made, so
// that a damaged later entry does not leave the earlier ones extracted.
int checkData(zip_t *z, const Plan &plan)
{
    for (size_t i = 0; i < plan.entries.size(); ++i) {
        if (!isFile(plan.entries[i]))
            continue;
        EntryFile entry;
        if (const int status = openEntry(z, i, entry))
            return status;
        if (const int status = readThrough(entry, [](const char *, zip_int64_t) { return true; }))
            return status;
    }
    return Ok;
}

int makeFolders(const Plan &plan, const QString &base, QString *offending)
{
    if (!QDir().mkpath(base))
        return TargetFolder;
    QStringList needed = plan.folders.keys();
    std::sort(needed.begin(), needed.end()); // a parent before its children
    for (const QString &relative : needed) {
        const QString path = under(base, relative);
        if (!QFileInfo(path).isDir() && !QDir().mkdir(path))
            return refuse(TargetFolder, plan.folders.value(relative), offending);
    }
    return Ok;
}

int writeFiles(zip_t *z, const Plan &plan, const QString &base)
{
    for (size_t i = 0; i < plan.entries.size(); ++i) {
        const Placement &p = plan.entries[i];
        if (!isFile(p))
            continue;
        EntryFile entry;
        if (const int status = openEntry(z, i, entry))
            return status;
        platform::AtomicFile out(under(base, p.relative));
        if (!out.open(QIODevice::WriteOnly))
            return WriteFailed;
        if (const int status = readThrough(entry, [&out](const char *data, zip_int64_t size) {
                return out.write(data, size) == size;
            }))
            return status;
        if (!out.commit())
            return WriteFailed;
    }
    return Ok;
}

} // namespace

int extract(const QString &archive, const QString &folder, const QString &password,
            QString *offending)
{
    Archive a;
    zip_int64_t count = 0;
    if (const int status = openForReading(archive, password, a, count))
        return status;
    // Every entry is checked before anything is made: its name, then files against folders
    // among the entries, then against what the target already holds, then its data.
    Plan plan;
    if (const int status = planEntries(a.z, count, plan, offending))
        return status;
    const QFileInfo rootInfo(folder);
    if (rootInfo.exists() && !rootInfo.isDir())
        return TargetFolder;
    const QString base = rootInfo.absoluteFilePath();
    if (const int status = checkTarget(plan, base, offending))
        return status;
    if (const int status = checkData(a.z, plan))
        return status;
    if (const int status = makeFolders(plan, base, offending))
        return status;
    return writeFiles(a.z, plan, base);
}

} // namespace platform::zip
