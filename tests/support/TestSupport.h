#pragma once

#include <QString>
#include <QStringList>

namespace testsupport {

// A file of the test's data folder (tests/<folder>/data).
QString dataFile(const QString &folder, const QString &name);
// Writes bytes to a file, creating folders; false on failure.
bool writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);
// Bytes of a fixed pseudo-random sequence: the same for the same size and seed.
QByteArray randomBytes(qsizetype size, quint32 seed);
// Texts of amounts as the engine or a user may write them, of a fixed pseudo-random
// sequence: an optional sign, up to 16 digits, then maybe "." or "," and fewer than
// `decimals` digits.
QStringList randomAmountTexts(int count, int decimals, quint64 seed);

} // namespace testsupport
