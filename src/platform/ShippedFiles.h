#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace platform::shipped {

// What a shipped text file holds, as the data build recorded it: the size and SHA-256 of
// its lines, each ended by CR LF. A last line without its line end is the same whole
// line, and LF or CR alone end a line as CR LF does, so that only the lines count.
struct Digest
{
    qint64 size = -1;
    QByteArray sha256; // lower-case hexadecimal
    bool operator==(const Digest &o) const { return size == o.size && sha256 == o.sha256; }
    bool operator!=(const Digest &o) const { return !(*this == o); }
};

Digest digestOfLines(const QByteArray &bytes);

// The manifest: one line "NAME|size|sha256" a file, names as the folder spells them.
QByteArray manifestLine(const QString &name, const Digest &digest);
// The manifest read back, keyed by the name in upper case; false when a line is not of
// that form or a name repeats.
bool readManifest(const QByteArray &bytes, QHash<QString, Digest> &entries);

} // namespace platform::shipped
