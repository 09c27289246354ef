#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace testsupport {

QString dataFile(const QString &folder, const QString &name)
{
    return QStringLiteral(QZ_TESTS_DIR) + QLatin1Char('/') + folder + QStringLiteral("/data/") +
           name;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator rnd(seed);
    QByteArray out(size, Qt::Uninitialized);
    for (auto &c : out)
        c = char(rnd.bounded(256));
    return out;
}

} // namespace testsupport
