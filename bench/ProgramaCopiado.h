#pragma once

#include "ProgramaConstruido.h"

#include <QFile>
#include <QString>

namespace bench {

// Copies the program folder as the build lays it (without the main program's executable)
// to p_strCarpeta and writes a settings file that skips the first-start questions; false
// when the copy or the settings cannot be written.
inline bool copiarPrograma(const QString &p_strCarpeta)
{
    if (!testsupport::copyBuiltProgram(p_strCarpeta))
        return false;
    QFile ini(p_strCarpeta + QStringLiteral("/quelvix.INI"));
    return ini.open(QIODevice::WriteOnly) && ini.write("[Instalacion]\r\nPrimeraVez=N\r\n") > 0;
}

} // namespace bench
