#pragma once

#include <QString>

// One key of a settings file named by folder and file name (the folder may be the macro
// "($WINDIR)"); the program's version. The window routines of this module are in
// B_Utilidades_ComunVentanas.h.
namespace common::B_Utilidades_Comun {

// The program's version numbers.
constexpr int kVersionMayor = 1;
constexpr int kVersionMenor = 1;
constexpr int kVersionRevision = 0;

// The folder ("($WINDIR)" in any case is the Windows folder, empty the current folder)
// joined to the name; a leading separator of the name is kept.
QString strRutaCompleta(const QString &p_strCarpeta, const QString &p_strFichero);
// The Windows folder, neither trimmed nor changed in case.
QString strCarpetaWindows();
// The first p_intLongitud characters; "" for 0 or less.
QString strParteIzquierda(const QString &p_strTexto, int p_intLongitud);
// The value (at most 1023 characters), or the default when missing.
QString strLeerINI(const QString &p_strCarpeta, const QString &p_strFichero,
                   const QString &p_strSeccion, const QString &p_strClave,
                   const QString &p_strDefecto);
void EscribirINI(const QString &p_strCarpeta, const QString &p_strFichero,
                 const QString &p_strSeccion, const QString &p_strClave, const QString &p_strValor);
void EscribirINIRuta(const QString &p_strFichero, const QString &p_strSeccion,
                     const QString &p_strClave, const QString &p_strValor);
// " (v1.1)", or " (Test v1.1.3)" for a revision other than 0, to append to a title.
QString strVersionCaption();

} // namespace common::B_Utilidades_Comun
