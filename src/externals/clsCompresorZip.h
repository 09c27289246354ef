#pragma once

#include "runtime/Collection.h"

#include <QString>
#include <QtGlobal>

namespace externals {

// Packs a list of files into a zip archive (optionally with a password) and unpacks an
// archive into a folder, listing its entries. The entries are the files' names, letter
// case kept.
class clsCompresorZip
{
public:
    clsCompresorZip();

    QString strPassword() const { return m_strPassword; }
    void setStrPassword(const QString &value) { m_strPassword = value; }
    // A count for the class user; the class neither sets nor reads it.
    qint32 lngFiles() const { return m_lngFiles; }
    void setLngFiles(qint32 value) { m_lngFiles = value; }
    // Before packing the paths to pack; after unpacking the entry names in archive order.
    runtime::CollectionPtr colFiles() const { return m_colFiles; }
    void setColFiles(const runtime::CollectionPtr &value) { m_colFiles = value; }

    void AddFile(const QString &p_strFile);
    // Writes a new archive at the path with the listed files (blank paths left out) and
    // empties the list. True when the archive exists there and holds them.
    bool booComprimir(const QString &p_strFile);
    // Extracts every entry into the folder. Entry names that would lead outside it are
    // refused with a message and nothing is extracted.
    bool booDescomprimir(const QString &p_strFileZip, const QString &p_strCarpetaDestino);
    // The full path of entry `p_lngNumArchivo` (from 1) in the last extraction folder;
    // "" outside the range.
    QString strArchivo(qint32 p_lngNumArchivo);

private:
    QString m_strPassword;
    qint32 m_lngFiles = 0;
    runtime::CollectionPtr m_colFiles;
    QString m_strCarpetaExtraccion;
};

} // namespace externals
