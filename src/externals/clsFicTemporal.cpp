#include "externals/clsFicTemporal.h"

#include "platform/Folders.h"
#include "platform/TempFiles.h"

#include <exception>

namespace externals {

QString clsFicTemporal::strGetTempPath() const
{
    try {
        return platform::tempPath();
    } catch (const std::exception &) {
        return QString();
    }
}

QString clsFicTemporal::strCrear() const
{
    try {
        const QString folder = strGetTempPath();
        if (folder.isEmpty())
            return QString();
        return platform::tempFileName(folder, strPrefijo(), 0).trimmed();
    } catch (const std::exception &) {
        return QString();
    }
}

} // namespace externals
