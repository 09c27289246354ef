#pragma once

#include "runtime/Collection.h"

#include <QString>
#include <QtGlobal>

namespace records {

// A container of several files in one. Each entry is a header line (nine digits giving
// the length L of the index record plus its CR LF, a blank, the record {size},{name},
// {description}, CR LF) followed by the stored file's bytes. Positions count from 1 at the
// container's first byte; sizes and positions are 64-bit. No file stays open between
// operations. The container is outside input: its index is checked as it is read, and
// extraction writes only inside the destination folder.
class clsFicheroMultiple
{
public:
    clsFicheroMultiple();

    const QString &strNombre() const { return m_strNombre; }
    // One entry per stored file, each keyed "NOMBRE", "DESCRIPCION", "TAMAÑO", "POSICION".
    const runtime::Collection &colIndice() const { return m_colIndice; }

    // Appends the file (its name part and the description, trimmed) to the open container
    // and reads the index again. A failed copy cuts the container back to its old length.
    bool booAgregarFichero(const QString &p_strFichero, const QString &p_strDescripcion);
    bool booAbrir(const QString &p_strFichero);
    // Creates the file empty (an existing one is emptied) and opens it.
    bool booCrear(const QString &p_strFichero);
    void Cerrar();
    // Item p_lngFichero, or all for 0, into the folder p_strNuevaRuta (the container's
    // folder when blank; the caller's variable receives it), under the stored name's file
    // part or, for one item, p_strNuevoNombre's. Each file is written whole or not at all.
    bool booExtraerFichero(qint32 p_lngFichero, QString &p_strNuevaRuta,
                           const QString &p_strNuevoNombre = QString());

    QString strItemNombre(qint32 p_lngFichero) const;
    qint64 lngItemPosicion(qint32 p_lngFichero) const;
    qint64 lngItemTamaño(qint32 p_lngFichero) const;
    QString strItemDescripcion(qint32 p_lngFichero) const;
    qint32 lngItemNumero() const { return m_colIndice.count(); }

private:
    bool booCargarIndice();
    runtime::CollectionPtr item(qint32 p_lngFichero) const;

    QString m_strNombre;
    runtime::Collection m_colIndice;
};

} // namespace records
