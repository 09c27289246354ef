#pragma once

#include "platform/db/SqlText.h"
#include "runtime/Collection.h"

#include <QString>
#include <QStringList>

namespace objects {
class clsgestorObjetos;
}

namespace sql {

class clsConexionCampo;

// One table of a mapping with its columns, in ascending column-name order.
class clsConexionTabla : public runtime::Object
{
public:
    // Bare name of the first column fed by the object's property; empty when none.
    QString strNombreCampoBas(const QString &p_StrObjeto, const QString &p_strPropiedad) const;
    const QString &strNombre() const { return m_strNombre; }
    QString strNombreSQL() const;
    const QString &strConexion() const { return m_strConexion; }

    // p_Filas: one row per column (column name, key flag, object, property, literal
    // form); the rows are removed from the list as they are loaded.
    bool booCargarTabla(const QString &p_strConexion, const QString &p_strTabla,
                        runtime::Collection &p_Filas);

    // The statement of one kind; p_strSQL receives it only when the generator succeeds.
    bool booGenerarINSERT(runtime::Collection &p_Datos, objects::clsgestorObjetos &p_GestorObjetos,
                          QString &p_strSQL) const;
    bool booGenerarUPDATE(runtime::Collection &p_Datos, objects::clsgestorObjetos &p_GestorObjetos,
                          QString &p_strSQL) const;
    bool booGenerarSELECT(runtime::Collection &p_Datos, objects::clsgestorObjetos &p_GestorObjetos,
                          QString &p_strSQL) const;
    // Loads a row (texts in column order) into the instances of p_MEM.
    bool booBAS_MEM(runtime::Collection &p_BAS, runtime::Collection &p_MEM,
                    objects::clsgestorObjetos &p_GestorObjetos) const;
    bool booBAS_MEM(const QStringList &p_BAS, runtime::Collection &p_MEM,
                    objects::clsgestorObjetos &p_GestorObjetos) const;
    bool booGenerarDELETE(runtime::Collection &p_Datos, objects::clsgestorObjetos &p_GestorObjetos,
                          QString &p_strSQL) const;
    // The same statements with their values at "?" marks: text() gives the statement above.
    bool booGenerarINSERT(runtime::Collection &p_Datos, objects::clsgestorObjetos &p_GestorObjetos,
                          platform::db::BoundStatement &p_Sentencia) const;
    bool booGenerarUPDATE(runtime::Collection &p_Datos, objects::clsgestorObjetos &p_GestorObjetos,
                          platform::db::BoundStatement &p_Sentencia) const;
    bool booGenerarSELECT(runtime::Collection &p_Datos, objects::clsgestorObjetos &p_GestorObjetos,
                          platform::db::BoundStatement &p_Sentencia) const;
    bool booGenerarDELETE(runtime::Collection &p_Datos, objects::clsgestorObjetos &p_GestorObjetos,
                          platform::db::BoundStatement &p_Sentencia) const;
    bool booGenerarCONSULTA(runtime::Collection &p_Valores, runtime::Collection &p_CamposOrden,
                            runtime::Collection &p_CamposWhere,
                            objects::clsgestorObjetos &p_GestorObjetos, QString &p_strSQL) const;
    // Appends {"TABLA": bracketed name, "CAMPOS": bracketed column names}.
    void DiseñoBaseDatos(runtime::Collection &p_Lista) const;

    // The list, then the separator when the list is not empty, then the item; an empty
    // item leaves the list as it is. Both are trimmed first.
    static QString strConcatenar(const QString &p_strLista, const QString &p_strItem,
                                 const QString &p_strSeparador);

    const runtime::Collection &colCampos() const { return m_colCampos; }

private:
    clsConexionCampo &campo(int p_lngIndice) const;
    template <typename Fila>
    bool cargarFila(const Fila &p_BAS, runtime::Collection &p_MEM,
                    objects::clsgestorObjetos &p_GestorObjetos) const;
    // The literals of the columns in column order, split into key and other columns (the key
    // columns only when p_Resto is null); false after the first value that cannot be made
    // and, with p_booClaveConValor, after a message under the title when a key column has
    // no value.
    bool booLiterales(runtime::Collection &p_Datos, objects::clsgestorObjetos &p_GestorObjetos,
                      std::vector<platform::db::Literal> &p_Clave,
                      std::vector<platform::db::Literal> *p_Resto, bool p_booClaveConValor,
                      const QString &p_strTitulo) const;
    // The statement of a kind with "?" at each value, made once: UPDATE marks the other
    // columns, then the key; INSERT every column; SELECT and DELETE the key.
    const QString &strPlantilla(int p_intTipo) const;

    QString m_strNombre;
    QString m_strConexion;
    runtime::Collection m_colCampos;
    std::vector<clsConexionCampo *> m_Campos; // those of m_colCampos, in its order
    mutable QString m_strPlantillas[4];
};

} // namespace sql
