#include "Zip.h"

#include "platform/AtomicFile.h"
#include "platform/CodePages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <zip.h>

#include <memory>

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
    if (n.size() >= 2 && n.at(1) == QLatin1Char(':')) // a drive, "C:..."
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

int extract(const QString &archive, const QString &folder, const QString &password,
            QString *offending)
{
    Archive a;
    if (const int status = openForReading(archive, password, a))
        return status;
    const zip_int64_t count = zip_get_num_entries(a.z, 0);
    if (count < 0)
        return ZIP_ER_INCONS;
    QStringList names;
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = entryName(a.z, zip_uint64_t(i));
        if (!isSafeEntryName(name)) {
            if (offending)
                *offending = name;
            return UnsafeName;
        }
        names << QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    }
    if (!QDir().mkpath(folder))
        return TargetFolder;
    const QString root = QFileInfo(folder).canonicalFilePath();
    auto inside = [&root](const QString &path) {
        const QString real = QFileInfo(path).canonicalFilePath();
        return !real.isEmpty() && (real == root || real.startsWith(root + QLatin1Char('/')));
    };
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString &name = names[int(i)];
        const QString target = QDir(root).filePath(name);
        const bool isFolder = name.endsWith(QLatin1Char('/'));
        const QString parent = isFolder ? target : QFileInfo(target).absolutePath();
        // Folders made on the way may not lead outside through a link.
        if (!QDir().mkpath(parent) || !inside(parent)) {
            if (offending)
                *offending = name;
            return UnsafeName;
        }
        if (isFolder)
            continue;
        if (QFileInfo(target).isSymLink()) {
            if (offending)
                *offending = name;
            return UnsafeName;
        }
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
