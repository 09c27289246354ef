#pragma once

#include <QString>

// Files, folders and paths. "/" separates; every routine also accepts "\" on input, and
// letter case is kept. Routines with a box title theirs "Funciones generales de
// ficheros:" + the routine's name.
namespace common::KOV_FIC {

// The trimmed path up to and including its last separator, trimmed; "" without one.
QString strExtraerRuta(const QString &p_strRuta);
// What follows the last separator of the trimmed path, trimmed; "" after a final one.
QString strExtraerNombreFichero(const QString &p_strRuta);
// Folder and name joined by exactly one separator; one leading separator of the name goes.
QString strComponerRuta(const QString &p_strCarpeta, const QString &p_strNombre);
// A file (not a folder) is at the trimmed path. No message.
bool booExisteFichero(const QString &p_strRuta);
// The untrimmed path names a folder. No message.
bool booEsDirectorio(const QString &p_strRuta);
// Restores the owner's write permission (failure ignored), then deletes. No message.
bool booBorrarFichero(const QString &p_strFichero);
// Copies through a temporary file in the destination's folder and a rename, so a failed
// copy leaves the old destination whole; a box with source, destination and error on
// failure.
bool booCopiarFichero(const QString &p_strOrigen, const QString &p_strDestino);
// Gives the owner write permission again. No message.
bool booQuitarAtributos(const QString &p_strRuta);
// The stand-ins of the Windows and system folders, trimmed, case kept.
QString strDirectorioWindows();
QString strDirectorioSystem();
// One folder; False on any failure, an existing folder included. No message.
bool booCrearDirectorio(const QString &p_strRuta);
// Every missing folder of an absolute path; True when all exist afterwards. A relative
// path, or one that begins with two separators (a network share), cannot be made. No
// message.
bool booCrearRuta(const QString &p_strRuta);

// The path is not blank and names something that exists.
bool booExisteRuta(const QString &p_strRuta);
// The file name without its last extension: "A.B.MDB" gives "A.B", ".X" gives "".
QString strExtraerNombreSinExtension(const QString &p_strRuta);
// Makes the folder; every error is ignored.
void CrearCarpeta(const QString &p_strCarpeta);
// Byte-for-byte comparison in pieces of 5000 bytes; two empty files are equal.
bool booCompararFicheros(const QString &p_strFichero1, const QString &p_strFichero2);

// What follows the last "." of the file name: the whole name without one, "" when the
// name ends in it.
QString strExtensionFichero(const QString &p_strRuta);

} // namespace common::KOV_FIC
