#pragma once

#include <QString>

namespace mainprogram {

// The main program's settings file: the executable's name + ".INI" in the folder where
// files "of the program folder" are written (the program folder when writable, else the
// per-user data folder). It never goes to a shared folder.
QString strCarpetaINIPrograma();
QString strNombreINIPrograma();
QString strFicheroINIPrograma();

} // namespace mainprogram
