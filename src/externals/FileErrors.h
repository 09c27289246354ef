#pragma once

#include <QString>

namespace externals {

// The run-time error number for a file that could not be opened: 53 missing, 76 missing
// folder, 75 a folder or no name, 70 access denied.
int openErrorNumber(const QString &path);

} // namespace externals
