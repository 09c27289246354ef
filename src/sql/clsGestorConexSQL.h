#pragma once

#include "platform/db/SqlText.h"
#include "runtime/Collection.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace common {
class InterfazAlmacenamiento;
}
namespace objects {
class clsgestorObjetos;
}

namespace sql {

class clsConexion;

// The SQL builder: keeps the named mappings between business objects and tables
// (table INTERFACES_BAS of the definitions database), turns them into statement texts
// over a set of object instances and loads database rows back into instances. It never
// touches a database itself.
//
// A set of instances is a collection of object instances keyed by object name; a
// statement list is a collection of texts that the generators append to.
class clsGestorConexSQL
{
public:
    clsGestorConexSQL();
    ~clsGestorConexSQL();
    clsGestorConexSQL(const clsGestorConexSQL &) = delete;
    clsGestorConexSQL &operator=(const clsGestorConexSQL &) = delete;

    // Table names left out of the design list; empty at creation.
    runtime::Collection &colTablasExternas() { return m_colTablasExternas; }
    const runtime::Collection &colTablasExternas() const { return m_colTablasExternas; }
    // What the load asks the storage for: fields, tables, conditions and order.
    runtime::Collection &CARGA_Conexiones_Campos() { return m_CARGA_Conexiones_Campos; }
    runtime::Collection &CARGA_Conexiones_Tablas() { return m_CARGA_Conexiones_Tablas; }
    runtime::Collection &CARGA_Conexiones_Campos_Orden() { return m_CARGA_Conexiones_Campos_Orden; }
    runtime::Collection &CARGA_Conexiones_Opciones() { return m_CARGA_Conexiones_Opciones; }

    // Replaces every mapping with those read through the storage.
    bool booCargarConexiones(common::InterfazAlmacenamiento &p_InterfazAlmacenamiento);

    // List query over the mapping's single table: p_CamposWhere holds conditions
    // {"CAMPO", "OPERADOR"} whose values come from p_Valores (an empty value leaves the
    // condition out); p_CamposOrden holds column names (ascending) or items
    // {"CAMPO", "TIPO_ORDEN"}.
    bool booGenerarCONSULTA(const QString &p_strConexion, runtime::Collection &p_Valores,
                            runtime::Collection &p_CamposOrden, runtime::Collection &p_CamposWhere,
                            objects::clsgestorObjetos &p_GestorObjetos, QString &p_strSQL);
    // One statement per table of the mapping, appended to p_SQL in table order.
    bool booGenerarINSERT(const QString &p_strConexion, runtime::Collection &p_Datos,
                          objects::clsgestorObjetos &p_GestorObjetos, runtime::Collection &p_SQL);
    bool booGenerarSELECT(const QString &p_strConexion, runtime::Collection &p_Datos,
                          objects::clsgestorObjetos &p_GestorObjetos, runtime::Collection &p_SQL);
    bool booGenerarUPDATE(const QString &p_strConexion, runtime::Collection &p_Datos,
                          objects::clsgestorObjetos &p_GestorObjetos, runtime::Collection &p_SQL);
    bool booGenerarDELETE(const QString &p_strConexion, runtime::Collection &p_Datos,
                          objects::clsgestorObjetos &p_GestorObjetos, runtime::Collection &p_SQL);
    // The same statements with their values at "?" marks, to be run with the values bound
    // (the database interface takes them as they are); each one's text() is the statement
    // above. One statement text serves every value, so it is prepared once.
    using Sentencias = std::vector<platform::db::BoundStatement>;
    bool booGenerarINSERT(const QString &p_strConexion, runtime::Collection &p_Datos,
                          objects::clsgestorObjetos &p_GestorObjetos, Sentencias &p_SQL);
    bool booGenerarSELECT(const QString &p_strConexion, runtime::Collection &p_Datos,
                          objects::clsgestorObjetos &p_GestorObjetos, Sentencias &p_SQL);
    bool booGenerarUPDATE(const QString &p_strConexion, runtime::Collection &p_Datos,
                          objects::clsgestorObjetos &p_GestorObjetos, Sentencias &p_SQL);
    bool booGenerarDELETE(const QString &p_strConexion, runtime::Collection &p_Datos,
                          objects::clsgestorObjetos &p_GestorObjetos, Sentencias &p_SQL);

    // Empties p_Lista and fills it with one {"TABLA", "CAMPOS"} per mapped table that is
    // not external, names bracketed.
    void DiseñoBaseDatos(runtime::Collection &p_Lista);

    // Loads a row (texts in the order of the mapping's columns) into the instances of
    // p_MEM.
    bool booBAS_MEM(const QString &p_strConexion, runtime::Collection &p_BAS,
                    runtime::Collection &p_MEM, objects::clsgestorObjetos &p_GestorObjetos);
    bool booBAS_MEM(const QString &p_strConexion, const QStringList &p_BAS,
                    runtime::Collection &p_MEM, objects::clsgestorObjetos &p_GestorObjetos);

    // Bare column name fed by the property in the mapping's first table; object and
    // property compare exactly. Empty when none; never shows a message.
    QString strNombreCampoBas(const QString &p_strConexion, const QString &p_StrObjeto,
                              const QString &p_strPropiedad) const;

private:
    template <typename Lista>
    bool booGenerarSentencias(const QString &p_strConexion, runtime::Collection &p_Datos,
                              objects::clsgestorObjetos &p_GestorObjetos, Lista &p_SQL,
                              int p_intTipo, const QString &p_strTitulo);
    const clsConexion &conexion(const QString &p_strConexion) const;

    runtime::Collection m_colTablasExternas;
    runtime::Collection m_CARGA_Conexiones_Campos;
    runtime::Collection m_CARGA_Conexiones_Tablas;
    runtime::Collection m_CARGA_Conexiones_Campos_Orden;
    runtime::Collection m_CARGA_Conexiones_Opciones;
    runtime::Collection m_colConexiones;
    // The mapping last looked up and the name it was asked by, until the mappings are
    // loaded again.
    mutable QString m_strUltimaConexion;
    mutable std::shared_ptr<const clsConexion> m_UltimaConexion;
};

} // namespace sql
