#pragma once

#include <QString>

namespace platform {

// Temporary file names as the platform made them: folder + up to three characters of
// the prefix + a hexadecimal number + ".TMP". With unique 0 a free number is chosen and
// the file is created empty (O_EXCL, mode 0600); otherwise the name is built from the
// number and nothing is created. Answers the empty text on failure.
QString tempFileName(const QString &folder, const QString &prefix, unsigned unique = 0);

// Creates a new empty file exclusively (O_EXCL, 0600). False when it exists or fails.
bool createExclusive(const QString &path);

} // namespace platform
