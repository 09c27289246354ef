#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace bench {

// Copies the built program folder (without the main program's executable and lock files)
// to p_strCarpeta and writes a settings file that skips the first-start questions; false
// when the settings cannot be written.
inline bool copiarPrograma(const QString &p_strCarpeta)
{
    const QString origen = QStringLiteral(QZ_BINARY_DIR "/programa");
    QDirIterator it(origen, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (f.endsWith(QLatin1String(".lck")) || f.endsWith(QLatin1String("/quelvix")))
            continue;
        const QString d = p_strCarpeta + QLatin1Char('/') + QDir(origen).relativeFilePath(f);
        QDir().mkpath(QFileInfo(d).absolutePath());
        QFile::copy(f, d);
    }
    QFile ini(p_strCarpeta + QStringLiteral("/quelvix.INI"));
    return ini.open(QIODevice::WriteOnly) && ini.write("[Instalacion]\r\nPrimeraVez=N\r\n") > 0;
}

} // namespace bench
