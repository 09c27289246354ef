#pragma once

#include <QString>

// The file and path routines this library compiles in. Paths accept "\" and "/" as
// separators and come out with "/".
namespace backup::KOV_FIC {

// The trimmed path up to and including its last separator; "" without one.
QString strExtraerRuta(const QString &p_strRuta);
// What follows the last separator of the trimmed path, trimmed.
QString strExtraerNombreFichero(const QString &p_strRuta);
// Clears the read-only state (failure ignored), then deletes. No message.
bool booBorrarFichero(const QString &p_strFichero);
// The path is not blank and names something that exists.
bool booExisteRuta(const QString &p_strRuta);

// The file name without its last extension: "A.B.MDB" gives "A.B", ".X" gives "".
QString strExtraerNombreSinExtension(const QString &p_strRuta);
// Makes the folder; every error is ignored.
void CrearCarpeta(const QString &p_strCarpeta);
// Byte-for-byte comparison in pieces of 5000 bytes; two empty files are equal.
bool booCompararFicheros(const QString &p_strFichero1, const QString &p_strFichero2);

} // namespace backup::KOV_FIC
