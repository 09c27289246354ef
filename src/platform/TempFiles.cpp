#include "TempFiles.h"

#include "Folders.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr unsigned kLastNumber = 0xFFFF;

QString nameFor(const QString &folder, const QString &prefix, unsigned number)
{
    return path::join(folder, prefix.left(3) + QString::number(number, 16).toUpper() +
                                  QStringLiteral(".TMP"));
}

// 1 when created, 0 when taken, -1 on any other failure.
int tryCreate(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return 1;
    }
    return errno == EEXIST ? 0 : -1;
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

    unsigned number = QRandomGenerator::global()->bounded(1u, kLastNumber + 1);
    for (unsigned tried = 0; tried < kLastNumber; ++tried) {
        const QString candidate = nameFor(folder, prefix, number);
        const int result = tryCreate(candidate);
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
    return tryCreate(path::native(path)) > 0;
}

} // namespace platform
