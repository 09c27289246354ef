// Zip extraction of hostile archives. The target folder holds a link to a folder beside
// it. Properties: no crash or sanitizer report; nothing is made outside the target folder
// (neither beside it, nor through the link, nor in the working folder); a failed
// extraction writes nothing.
#include "FuzzSupport.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>

namespace {

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                  QDir::System);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::silence();
    if (size > 1 << 16)
        return 0;
    const QString root = fuzz::scratch() + QStringLiteral("/zip");
    QDir(root).removeRecursively();
    const QString work = root + QStringLiteral("/cwd");
    const QString outside = root + QStringLiteral("/fuera");
    const QString target = root + QStringLiteral("/destino");
    QDir().mkpath(work);
    QDir().mkpath(outside);
    QDir().mkpath(target);
    QFile::link(outside, target + QStringLiteral("/lnk"));
    const QString archive = root + QStringLiteral("/in.zip");
    QFile f(archive);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        return 0;
    f.close();
    const QString before = QDir::currentPath();
    QDir::setCurrent(work);
    QStringList names;
    platform::zip::list(archive, names);
    const int status = platform::zip::extract(archive, target);
    QDir::setCurrent(before);
    QZ_FUZZ_CHECK(entries(work).isEmpty());
    QZ_FUZZ_CHECK(entries(outside).isEmpty());
    QZ_FUZZ_CHECK((entries(root) == QStringList{"cwd", "destino", "fuera", "in.zip"}));
    if (status != platform::zip::Ok)
        QZ_FUZZ_CHECK(entries(target) == QStringList{"lnk"});
    return 0;
}
