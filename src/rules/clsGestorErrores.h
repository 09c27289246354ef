#pragma once

#include "runtime/Collection.h"

#include <QString>
#include <QStringList>

namespace rules {

// Writes a nested validation result (title block first, then one block per object, each
// holding heading, name and error list by position) as a plain-text report appended to
// a file in Windows-1252 with CR LF line ends. The report is appended in one atomic step:
// the file holds either every earlier report plus this one, or stays as it was.
class clsGestorErrores
{
public:
    // Keeps the nested result, the message list (Spanish text of each code in "DES_CAS"
    // under "K_" + code) and the report file's path.
    bool booInicializar(const runtime::Collection &p_colErrores,
                        const runtime::Collection &p_colMensajes, const QString &p_strNF_Err);
    // Appends one report; false when it could not be written.
    bool booDetallarErrores();

private:
    bool booEscribirLinea(const QString &p_strLinea);
    bool booEscribirBloque(const runtime::Collection &p_colBloque);
    QString strMensajeError(const QString &p_strCodigo) const;
    bool booAnadirAlFichero();

    runtime::Collection m_colErrores;
    runtime::Collection m_colMensajes;
    QString m_strNF_Err;
    QStringList m_lineas; // lines of the report being written
};

} // namespace rules
