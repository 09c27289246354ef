#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Windows-1252 ("ANSI") and code page 850 ("OEM") from full tables. Characters that a
// code page cannot hold become '?' and clear *ok when given.
QByteArray toAnsi(const QString &text, bool *ok = nullptr);
QString fromAnsi(const QByteArray &bytes);
QByteArray toOem(const QString &text, bool *ok = nullptr);
QString fromOem(const QByteArray &bytes);

// The text taken as OEM bytes and shown as ANSI, and back (OemToChar / CharToOem).
QString oemToAnsi(const QString &text);
QString ansiToOem(const QString &text);

// Reads and writes whole single-byte text files.
bool readAnsiFile(const QString &path, QString &text);
// Atomic (AtomicFile): the old file stays whole on any failure, errno in *systemError.
bool writeAnsiFile(const QString &path, const QString &text, bool *representable = nullptr,
                   int *systemError = nullptr);

} // namespace platform
