/*
 * Locates, writes and reads test files and makes repeatable pseudo-random input. The generators
 * keep no state between calls, so equal arguments give equal data.
 */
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
    // A file that cannot be opened gives the same empty result as an empty one.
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

QStringList randomAmountTexts(int count, int decimals, quint64 seed)
{
    // The seed must not be zero: shifts and XORs keep zero at zero, so every text would be "-".
    quint64 x = seed;
    auto siguiente = [&] {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return x;
    };
    QStringList textos;
    for (int i = 0; i < count; ++i) {
        QString t;
        const quint64 r = siguiente();
        // Divisibility by 3 is tested first: 21 gives "-", 7 gives "+", 8 no sign.
        t += r % 3 == 0 ? "-" : r % 7 == 0 ? "+" : "";
        for (int d = int(siguiente() % 17); d > 0; --d)
            t += QChar(u'0' + char16_t(siguiente() % 10));
        const quint64 sep = siguiente() % 4;
        if (sep != 0)
            t += sep == 1 ? "." : ",";
        // decimals is a divisor, so it must be at least 1; 3 gives at most two digits.
        for (int d = int(siguiente() % quint64(decimals)); d > 0 && sep != 0; --d)
            t += QChar(u'0' + char16_t(siguiente() % 10));
        textos << t;
    }
    return textos;
}

} // namespace testsupport
