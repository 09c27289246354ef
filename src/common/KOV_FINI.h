#pragma once

#include <QString>

// One key of a settings file named by its full path; the data folder of another program
// of the family.
namespace common::KOV_FINI {

// The value (at most 255 characters) trimmed; the default, trimmed, when missing.
QString strLeerValorINI(const QString &p_strFichero, const QString &p_strSeccion,
                        const QString &p_strClave, const QString &p_strDefecto);
// Writes the key, creating file and section when missing.
void EscribirValorINI(const QString &p_strFichero, const QString &p_strSeccion,
                      const QString &p_strClave, const QString &p_strValor);
// The same, false when the value was not written: the settings layer refuses what would
// not read back (a line break, a character outside Windows-1252) or cannot write the file.
bool booEscribirValorINI(const QString &p_strFichero, const QString &p_strSeccion,
                         const QString &p_strClave, const QString &p_strValor);
// The data folder of the program registered under the key in "ZEL.INI" of the Windows
// folder: its settings file's CarpetaRed for a network installation, else its own folder.
// "" when it is not registered.
QString strCarpetaRed(const QString &p_strPrograma, const QString &p_strFicheroINI);

} // namespace common::KOV_FINI
