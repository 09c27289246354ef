#include "externals/FileErrors.h"

#include "runtime/Error.h"

#include <QDir>
#include <QFileInfo>

namespace externals {

int openErrorNumber(const QString &path)
{
    if (path.trimmed().isEmpty())
        return runtime::err::PathFileAccess;
    const QFileInfo info(path);
    if (info.isDir())
        return runtime::err::PathFileAccess;
    if (!info.exists())
        return QFileInfo(info.absolutePath()).isDir() ? runtime::err::FileNotFound
                                                      : runtime::err::PathNotFound;
    return runtime::err::PermissionDenied;
}

} // namespace externals
