#pragma once

#include <QString>

namespace testsupport {

// A file of the test's data folder (tests/<folder>/data).
QString dataFile(const QString &folder, const QString &name);
// Writes bytes to a file, creating folders; false on failure.
bool writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);
// Bytes of a fixed pseudo-random sequence: the same for the same size and seed.
QByteArray randomBytes(qsizetype size, quint32 seed);

} // namespace testsupport
