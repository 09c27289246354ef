#pragma once

#include <QString>

namespace externals {

// Names and creates temporary files: "ZEL" + a unique hexadecimal number + ".TMP" in the
// system's temporary folder. The caller owns each file it is given and removes it.
class clsFicTemporal
{
public:
    // The temporary folder with its final separator; "" on failure.
    QString strGetTempPath() const;
    // Full path of a newly created empty file; "" on failure.
    QString strCrear() const;
    // The names' prefix, for the sweep of what a killed process left.
    static QString strPrefijo() { return QStringLiteral("ZEL"); }
};

} // namespace externals
