/*
 * Reduces text to a digest of its lines and moves such digests to and from manifest text. The
 * functions share no state: a line built by manifestLine is parsed back by readManifest, which
 * upper-cases the name. Lookups in the result therefore need upper-case names.
 */
#include "ShippedFiles.h"

#include <QCryptographicHash>
#include <QList>

#include <algorithm>

namespace platform::shipped {

Digest digestOfLines(const QByteArray &bytes)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 size = 0;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && bytes.at(end) != '\r' && bytes.at(end) != '\n')
            ++end;
        hash.addData(QByteArrayView(bytes.constData() + start, end - start));
        hash.addData(QByteArrayView("\r\n", 2));
        // Counts two bytes for the line end whatever stood there: "a\nb" gives 3 + 3 = 6, as
        // "a\r\nb\r\n" does.
        size += end - start + 2;
        // CR LF, LF or CR end the line.
        if (end < n && bytes.at(end) == '\r' && end + 1 < n && bytes.at(end + 1) == '\n')
            ++end;
        start = end + 1;
    }
    return Digest{size, hash.result().toHex()};
}

QByteArray manifestLine(const QString &name, const Digest &digest)
{
    return name.toUtf8() + '|' + QByteArray::number(digest.size) + '|' + digest.sha256 + "\r\n";
}

bool readManifest(const QByteArray &bytes, QHash<QString, Digest> &entries)
{
    entries.clear();
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // The split leaves an empty piece after the last line end.
        if (line.isEmpty())
            continue;
        const QList<QByteArray> items = line.split('|');
        bool ok = false;
        // A wrong item count leaves ok false, so the line is refused below.
        const qint64 size = items.size() == 3 ? items.at(1).toLongLong(&ok) : -1;
        const QString name = QString::fromUtf8(items.value(0)).trimmed().toUpper();
        const QByteArray sha = items.value(2).toLower();
        const bool hex = sha.size() == 64 && std::all_of(sha.begin(), sha.end(), [](char c) {
                             return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                         });
        // On refusal, entries keeps the lines read before this one.
        if (!ok || size < 0 || !hex || name.isEmpty() || entries.contains(name))
            return false;
        entries.insert(name, Digest{size, sha});
    }
    return !entries.isEmpty();
}

} // namespace platform::shipped
