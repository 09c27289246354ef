/*
 * Holds one mapping as a list of clsConexionTabla and passes statement building and row loading on
 * to them. booCargarConexion has to come first: it consumes the flat rows table by table through
 * strSepararGrupo. Both booGenerarSQL overloads run the loop in booGenerar and differ only in how
 * they store a statement. Queries and loading a row need a mapping with exactly one table. The
 * main operations run under a failure guard that is given false as its result.
 */
#include "sql/clsConexion.h"

#include "sql/FuncSQL.h"
#include "sql/clsConexionTabla.h"

#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <memory>

namespace sql {

namespace {

// Trimming and upper-casing put "Clientes " and "CLIENTES" in the same group.
QString primerValor(const runtime::Collection &fila)
{
    return runtime::uCase(runtime::trim(fila.item(1).toString()));
}

} // namespace

// p_Filas must hold at least one row, because the first is read before the loop. Only neighbouring
// rows are joined: with first values A, A, B, A one call takes two rows and leaves B and the last
// A, so the rows have to arrive sorted by that value.
QString strSepararGrupo(runtime::Collection &p_Filas, runtime::Collection &p_Grupo)
{
    const QString nombre = primerValor(*p_Filas.item(1).toCollection());
    while (p_Filas.count() > 0) {
        // The shared pointer keeps the row alive while it moves from one collection to the other.
        const runtime::CollectionPtr fila = p_Filas.item(1).toCollection();
        if (primerValor(*fila) != nombre)
            break;
        // Changes the row itself and moves its other values down one place. After the table name
        // goes, the column name is item 1, where booCargarPropiedades expects it.
        fila->remove(1);
        p_Grupo.add(fila);
        p_Filas.remove(1);
    }
    return nombre;
}

// Indexes count from 1. The reference lives as long as m_colTablas holds the table.
clsConexionTabla &clsConexion::tabla(int p_lngIndice) const
{
    return *m_colTablas.item(p_lngIndice).objectAs<clsConexionTabla>();
}

QString clsConexion::strNombreCampoBas(const QString &p_StrObjeto,
                                       const QString &p_strPropiedad) const
{
    if (m_colTablas.count() == 0)
        return QString();
    return tabla(1).strNombreCampoBas(p_StrObjeto, p_strPropiedad);
}

// The old tables and name go first, so a false result does not bring the previous mapping back;
// the tables loaded before the failing one remain.
bool clsConexion::booCargarConexion(const QString &p_strNombre, runtime::Collection &p_Filas)
{
    return platform::failure::guarded(QStringLiteral("Carga de Conexion"), false, [&] {
        m_colTablas.clear();
        m_strNombre = p_strNombre;
        while (p_Filas.count() > 0) {
            runtime::Collection grupo;
            const QString nombreTabla = strSepararGrupo(p_Filas, grupo);
            auto nueva = std::make_shared<clsConexionTabla>();
            if (!nueva->booCargarTabla(m_strNombre, nombreTabla, grupo))
                return false;
            // Added only once its rows have loaded, under its own name as key.
            m_colTablas.add(nueva, nueva->strNombre());
        }
        return true;
    });
}

// Keeps just the text of each statement; the overload below keeps the whole statement.
bool clsConexion::booGenerarSQL(runtime::Collection &p_Datos,
                                objects::clsgestorObjetos &p_GestorObjetos,
                                runtime::Collection &p_SQL, int p_intTipo) const
{
    return booGenerar(p_Datos, p_GestorObjetos, p_intTipo,
                      [&](const platform::db::BoundStatement &s) { p_SQL.add(s.text()); });
}

bool clsConexion::booGenerarSQL(runtime::Collection &p_Datos,
                                objects::clsgestorObjetos &p_GestorObjetos,
                                std::vector<platform::db::BoundStatement> &p_SQL,
                                int p_intTipo) const
{
    return booGenerar(p_Datos, p_GestorObjetos, p_intTipo,
                      [&](platform::db::BoundStatement &&s) { p_SQL.push_back(std::move(s)); });
}

// Private and used only by the two overloads above, so the template can be defined in this source
// file. p_Agregar receives each finished statement as an rvalue, to move from or just to read.
template <typename Agregar>
bool clsConexion::booGenerar(runtime::Collection &p_Datos,
                             objects::clsgestorObjetos &p_GestorObjetos, int p_intTipo,
                             Agregar &&p_Agregar) const
{
    return platform::failure::guarded(QStringLiteral("Generar SQL"), false, [&] {
        // A mapping without tables returns true and adds nothing, and its p_intTipo is then not
        // checked.
        for (int i = 1; i <= m_colTablas.count(); ++i) {
            const clsConexionTabla &t = tabla(i);
            platform::db::BoundStatement sentencia;
            bool correcto = false;
            switch (p_intTipo) {
            case tsINSERT:
                correcto = t.booGenerarINSERT(p_Datos, p_GestorObjetos, sentencia);
                break;
            case tsUPDATE:
                correcto = t.booGenerarUPDATE(p_Datos, p_GestorObjetos, sentencia);
                break;
            case tsDELETE:
                correcto = t.booGenerarDELETE(p_Datos, p_GestorObjetos, sentencia);
                break;
            case tsSELECT:
                correcto = t.booGenerarSELECT(p_Datos, p_GestorObjetos, sentencia);
                break;
            default:
                // A kind outside the four raises an error, which leaves through the guard and not
                // as a statement left empty.
                runtime::raise(runtime::err::InvalidCall);
            }
            // Statements of earlier tables have already been handed over, so after a false result
            // the output may hold part of the set.
            if (!correcto)
                return false;
            p_Agregar(std::move(sentencia));
        }
        return true;
    });
}

// Lists the design of each table except those named in p_colTablasExternas.
void clsConexion::DiseñoBaseDatos(runtime::Collection &p_Lista,
                                  const runtime::Collection &p_colTablasExternas) const
{
    platform::failure::step(QStringLiteral("Diseño Base Datos"), [&] {
        for (int i = 1; i <= m_colTablas.count(); ++i) {
            const clsConexionTabla &t = tabla(i);
            bool externa = false;
            for (const runtime::Variant &nombre : p_colTablasExternas) {
                // The outside name gets the same brackets, trimming and upper case first: "
                // pedidos " is compared as "[PEDIDOS]".
                if (FuncSQL::strNombreSQL(nombre.toString()) == t.strNombreSQL()) {
                    externa = true;
                    break;
                }
            }
            if (!externa)
                t.DiseñoBaseDatos(p_Lista);
        }
    });
}

bool clsConexion::booGenerarCONSULTA(runtime::Collection &p_Valores,
                                     runtime::Collection &p_CamposOrden,
                                     runtime::Collection &p_CamposWhere,
                                     objects::clsgestorObjetos &p_GestorObjetos,
                                     QString &p_strSQL) const
{
    return platform::failure::guarded(QStringLiteral("Generar CONSULTA"), false, [&] {
        // An empty mapping is refused as well, which also makes tabla(1) valid below.
        if (m_colTablas.count() != 1) {
            platform::showInformation(
                QStringLiteral("Desarrollo"),
                QStringLiteral(
                    "Solo pueden efectuarse consultas sobre conexiones con una sola tabla."));
            return false;
        }
        return tabla(1).booGenerarCONSULTA(p_Valores, p_CamposOrden, p_CamposWhere, p_GestorObjetos,
                                           p_strSQL);
    });
}

bool clsConexion::booBAS_MEM(runtime::Collection &p_BAS, runtime::Collection &p_MEM,
                             objects::clsgestorObjetos &p_GestorObjetos) const
{
    return cargarFila(p_BAS, p_MEM, p_GestorObjetos);
}

bool clsConexion::booBAS_MEM(const QStringList &p_BAS, runtime::Collection &p_MEM,
                             objects::clsgestorObjetos &p_GestorObjetos) const
{
    return cargarFila(p_BAS, p_MEM, p_GestorObjetos);
}

// One body for both row forms, a Collection or a const QStringList. The type of p_BAS picks the
// matching booBAS_MEM of the table.
template <typename Fila>
bool clsConexion::cargarFila(Fila &p_BAS, runtime::Collection &p_MEM,
                             objects::clsgestorObjetos &p_GestorObjetos) const
{
    return platform::failure::guarded(QStringLiteral("BAS->MEM"), false, [&] {
        if (m_colTablas.count() != 1) {
            platform::showInformation(QStringLiteral("Desarrollo"),
                                      QStringLiteral("Solo pueden efectuarse recuperaciones de "
                                                     "datos conexiones con una sola tabla."));
            return false;
        }
        return tabla(1).booBAS_MEM(p_BAS, p_MEM, p_GestorObjetos);
    });
}

} // namespace sql
