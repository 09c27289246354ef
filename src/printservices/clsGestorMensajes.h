#pragma once

#include "printservices/clsTablaMensajes.h"

#include <QString>

namespace printservices {

// The print module's bilingual messages, read from MENSAJES.TXT
// (CODIGO|TIPO|DES_CAS|DES_EUS).
class clsGestorMensajes
{
public:
    void setStrFicheroMensajes(const QString &p_strFichero) { m_strFicheroMensajes = p_strFichero; }
    bool booCargarTabla();
    // Code, type and language trimmed and upper-cased; any language but "E" is Spanish.
    QString strMensaje(const QString &p_strCodigo, const QString &p_strTipo,
                       const QString &p_strIdioma);

private:
    QString m_strFicheroMensajes;
    clsTablaMensajes m_objTabla;
};

} // namespace printservices
