#pragma once

// The program folder as the build lays it. Its data files are taken from the build's own
// copy (QZ_SHIPPED_DIR), never from the program folder, where running the program leaves
// its settings file, work data, users' folder and locks; the print module's executable,
// which running never changes, from the program folder.

#include "main/FicherosPrograma.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace testsupport {

inline QString shippedDir()
{
    return QStringLiteral(QZ_SHIPPED_DIR);
}

inline QString builtProgramDir()
{
    return QStringLiteral(QZ_BUILT_PROGRAM_DIR);
}

// A shipped data file by its path in the program folder ("Vasquel/_PRN/F_ENT.TXT").
inline QString shippedFile(const QString &relative = QString())
{
    return relative.isEmpty() ? shippedDir() : shippedDir() + QLatin1Char('/') + relative;
}

// The print module's executable as built.
inline QString builtPrintModule()
{
    return builtProgramDir() + QLatin1Char('/') +
           QString::fromLatin1(mainprogram::ficheros::MODULO_IMPRESION);
}

// Copies into `to` the shipped data of `shipped` and, when built, the print module of
// `program` (the main program's executable is left out: the tests link its code). False on
// the first file that cannot be copied.
inline bool copyBuiltProgram(const QString &to, const QString &shipped = shippedDir(),
                             const QString &program = builtProgramDir())
{
    const auto copy = [](const QString &from, const QString &target) {
        QDir().mkpath(QFileInfo(target).absolutePath());
        return QFile::copy(from, target);
    };
    if (!QFileInfo(shipped).isDir())
        return false;
    QDirIterator it(shipped, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (!copy(f, to + QLatin1Char('/') + QDir(shipped).relativeFilePath(f)))
            return false;
    }
    const QString modulo = QString::fromLatin1(mainprogram::ficheros::MODULO_IMPRESION);
    const QString built = program + QLatin1Char('/') + modulo;
    return !QFileInfo::exists(built) || copy(built, to + QLatin1Char('/') + modulo);
}

} // namespace testsupport
