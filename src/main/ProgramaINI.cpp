/*
 * Builds the settings file's path from folder and name, both worked out again at each call, with
 * nothing cached.
 */
#include "main/ProgramaINI.h"

#include "platform/Folders.h"

namespace mainprogram {

QString strCarpetaINIPrograma()
{
    return platform::writableProgramFolder();
}

QString strNombreINIPrograma()
{
    return platform::programName() + QStringLiteral(".INI");
}

QString strFicheroINIPrograma()
{
    return platform::path::join(strCarpetaINIPrograma(), strNombreINIPrograma());
}

} // namespace mainprogram
