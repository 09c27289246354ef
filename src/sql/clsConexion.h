#pragma once

#include "platform/db/SqlText.h"
#include "runtime/Collection.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace objects {
class clsgestorObjetos;
}

namespace sql {

class clsConexionTabla;

// Statement kinds, as the facade passes them to a mapping.
enum TipoSentencia : int { tsINSERT = 1, tsUPDATE = 2, tsDELETE = 3, tsSELECT = 4 };

// One named mapping: its tables in ascending name order.
class clsConexion : public runtime::Object
{
public:
    // Looks only at the first table; empty when nothing matches.
    QString strNombreCampoBas(const QString &p_StrObjeto, const QString &p_strPropiedad) const;
    const QString &strNombre() const { return m_strNombre; }

    // p_Filas: the mapping's rows without the mapping name (table, column, key flag,
    // object, property, literal form); consumed.
    bool booCargarConexion(const QString &p_strNombre, runtime::Collection &p_Filas);

    // Appends one statement per table to p_SQL; stops at the first table that fails.
    bool booGenerarSQL(runtime::Collection &p_Datos, objects::clsgestorObjetos &p_GestorObjetos,
                       runtime::Collection &p_SQL, int p_intTipo) const;
    // The same statements with their values bound.
    bool booGenerarSQL(runtime::Collection &p_Datos, objects::clsgestorObjetos &p_GestorObjetos,
                       std::vector<platform::db::BoundStatement> &p_SQL, int p_intTipo) const;
    void DiseñoBaseDatos(runtime::Collection &p_Lista,
                         const runtime::Collection &p_colTablasExternas) const;
    bool booGenerarCONSULTA(runtime::Collection &p_Valores, runtime::Collection &p_CamposOrden,
                            runtime::Collection &p_CamposWhere,
                            objects::clsgestorObjetos &p_GestorObjetos, QString &p_strSQL) const;
    bool booBAS_MEM(runtime::Collection &p_BAS, runtime::Collection &p_MEM,
                    objects::clsgestorObjetos &p_GestorObjetos) const;
    bool booBAS_MEM(const QStringList &p_BAS, runtime::Collection &p_MEM,
                    objects::clsgestorObjetos &p_GestorObjetos) const;

    const runtime::Collection &colTablas() const { return m_colTablas; }

private:
    clsConexionTabla &tabla(int p_lngIndice) const;
    template <typename Fila>
    bool cargarFila(Fila &p_BAS, runtime::Collection &p_MEM,
                    objects::clsgestorObjetos &p_GestorObjetos) const;
    template <typename Agregar>
    bool booGenerar(runtime::Collection &p_Datos, objects::clsgestorObjetos &p_GestorObjetos,
                    int p_intTipo, Agregar &&p_Agregar) const;

    QString m_strNombre;
    runtime::Collection m_colTablas;
};

// Moves the leading rows whose first value (trimmed, upper-cased) equals that of the
// first row into p_Grupo, dropping that value from each; returns the value.
QString strSepararGrupo(runtime::Collection &p_Filas, runtime::Collection &p_Grupo);

} // namespace sql
