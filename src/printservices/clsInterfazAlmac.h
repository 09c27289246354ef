#pragma once

#include "common/InterfazAlmacenamiento.h"

#include <QString>

namespace printservices {

// Object definitions from two text files: OBJ_OBJ.TXT (one object a line) when one
// column is wanted, OBJ_PRO.TXT (one property a line) for two or more. Column names,
// tables, conditions and order are not read; blank lines are skipped.
class clsInterfazAlmac : public common::InterfazAlmacenamiento
{
public:
    void setStrFicheroObjetos(const QString &p_strFicheroObjetos)
    {
        m_strFicheroObjetos = p_strFicheroObjetos;
    }
    void setStrFicheroPropiedades(const QString &p_strFicheroPropiedades)
    {
        m_strFicheroPropiedades = p_strFicheroPropiedades;
    }

    bool booRecuperarDatos(runtime::Collection &p_colCamposRecuperar,
                           runtime::Collection &p_colOrigen_Campos,
                           runtime::Collection &p_colOpciones,
                           runtime::Collection &p_colOrden_Campos,
                           runtime::Collection &x_colValores) override;

private:
    QString m_strFicheroObjetos;
    QString m_strFicheroPropiedades;
};

} // namespace printservices
