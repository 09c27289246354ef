/*
 * Keeps a collection of clsConexion mappings, read once through a storage interface, and answers
 * each later request by finding the mapping by name and handing it the work. Until
 * booCargarConexiones has filled the collection there is no mapping to find. The eight statement
 * generators differ only in statement kind, title and output list, so they share one template,
 * booGenerarSentencias. Most lookups go through conexion(), which remembers its last answer in
 * mutable members. Work is wrapped in failure guards carrying a title, so callers test a bool.
 */
#include "sql/clsGestorConexSQL.h"

#include "sql/clsConexion.h"

#include "common/InterfazAlmacenamiento.h"
#include "platform/FailureBox.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <memory>

namespace sql {

clsGestorConexSQL::clsGestorConexSQL()
{
    // The order matters. After CONEXION and TABLA come the five fields in the order
    // clsConexionTabla::booCargarTabla expects in its rows: column name, key flag, object,
    // property and literal form.
    for (const char *campo :
         {"CONEXION", "TABLA", "CAMPO", "CLAVE", "OBJETO", "PROPIEDAD", "TIPO_BAS"})
        m_CARGA_Conexiones_Campos.add(QString::fromLatin1(campo));
    m_CARGA_Conexiones_Tablas.add(QStringLiteral("INTERFACES_BAS"));
    // Sorting by these three keeps the rows of one mapping together, and those of one table within
    // it, with the columns ascending as clsConexionTabla keeps them. The conditions collection
    // stays empty here, so by default no filter is asked for.
    for (const char *campo : {"CONEXION", "TABLA", "CAMPO"})
        m_CARGA_Conexiones_Campos_Orden.add(QString::fromLatin1(campo));
}

clsGestorConexSQL::~clsGestorConexSQL() = default;

// The reference stays valid until the mappings are loaded again, so callers use it at once and
// don't store it. Although const, the method writes the remembered pair, so two threads must not
// call it on the same object at once.
const clsConexion &clsGestorConexSQL::conexion(const QString &p_strConexion) const
{
    // The same name as the last one (a list asks for its mapping once a row) is the same
    // mapping.
    if (m_UltimaConexion && ((p_strConexion.constData() == m_strUltimaConexion.constData() &&
                              p_strConexion.size() == m_strUltimaConexion.size()) ||
                             p_strConexion == m_strUltimaConexion))
        return *m_UltimaConexion;
    // The key is trimmed and upper-cased, so " ventas" and "VENTAS" find the same mapping. The
    // shortcut above compares the name exactly as given, so switching between spellings costs a
    // full lookup each time.
    auto encontrada =
        m_colConexiones.item(runtime::uCase(runtime::trim(p_strConexion))).objectAs<clsConexion>();
    // Stored only after the lookup has succeeded; if it throws, the former pair stays consistent.
    // The kept QString shares the caller's characters, which lets the pointer comparison hit next
    // time, and holds them alive so that their address can't come to belong to another text.
    m_UltimaConexion = encontrada;
    m_strUltimaConexion = p_strConexion;
    return *encontrada;
}

// The old mappings go before the new ones are read, so after a false result the collection holds
// only the groups completed before the failure, perhaps none.
bool clsGestorConexSQL::booCargarConexiones(
    common::InterfazAlmacenamiento &p_InterfazAlmacenamiento)
{
    return platform::failure::guarded(QStringLiteral("Cargar Conexiones"), false, [&] {
        m_colConexiones.clear();
        // The remembered mapping is held by its own pointer and would outlive the clear, still
        // answering to its name with the old columns.
        m_UltimaConexion.reset();
        m_strUltimaConexion.clear();
        runtime::Collection filas;
        if (!p_InterfazAlmacenamiento.booRecuperarDatos(
                m_CARGA_Conexiones_Campos, m_CARGA_Conexiones_Tablas, m_CARGA_Conexiones_Opciones,
                m_CARGA_Conexiones_Campos_Orden, filas))
            return false;
        // The loop relies on strSepararGrupo moving the rows of one mapping out of filas into
        // grupo; if rows stayed behind it would not end. No rows at all is a successful load with
        // no mappings.
        while (filas.count() > 0) {
            runtime::Collection grupo;
            const QString nombre = strSepararGrupo(filas, grupo);
            auto nueva = std::make_shared<clsConexion>();
            if (!nueva->booCargarConexion(nombre, grupo))
                return false;
            m_colConexiones.add(nueva, nueva->strNombre());
        }
        return true;
    });
}

// Lista is either a collection of texts or a vector of bound statements, and its type selects the
// booGenerarSQL overload. The list isn't emptied here, so a caller can gather statements from
// several calls. Being defined in this source file, the template can only be instantiated here.
template <typename Lista>
bool clsGestorConexSQL::booGenerarSentencias(const QString &p_strConexion,
                                             runtime::Collection &p_Datos,
                                             objects::clsgestorObjetos &p_GestorObjetos,
                                             Lista &p_SQL, int p_intTipo,
                                             const QString &p_strTitulo)
{
    return platform::failure::guarded(p_strTitulo, false, [&] {
        const clsConexion *c = nullptr;
        // The lookup has its own catch so that a mapping that can't be found is reported under
        // "Generar SQL"; failures while generating carry the title of the statement kind.
        try {
            c = &conexion(p_strConexion);
        } catch (const std::exception &e) {
            platform::failure::show(QStringLiteral("Generar SQL"), e);
            return false;
        }
        return c->booGenerarSQL(p_Datos, p_GestorObjetos, p_SQL, p_intTipo);
    });
}

bool clsGestorConexSQL::booGenerarINSERT(const QString &p_strConexion, runtime::Collection &p_Datos,
                                         objects::clsgestorObjetos &p_GestorObjetos,
                                         runtime::Collection &p_SQL)
{
    return booGenerarSentencias(p_strConexion, p_Datos, p_GestorObjetos, p_SQL, tsINSERT,
                                QStringLiteral("Generar INSERT"));
}

bool clsGestorConexSQL::booGenerarSELECT(const QString &p_strConexion, runtime::Collection &p_Datos,
                                         objects::clsgestorObjetos &p_GestorObjetos,
                                         runtime::Collection &p_SQL)
{
    return booGenerarSentencias(p_strConexion, p_Datos, p_GestorObjetos, p_SQL, tsSELECT,
                                QStringLiteral("Generar SELECT"));
}

bool clsGestorConexSQL::booGenerarUPDATE(const QString &p_strConexion, runtime::Collection &p_Datos,
                                         objects::clsgestorObjetos &p_GestorObjetos,
                                         runtime::Collection &p_SQL)
{
    return booGenerarSentencias(p_strConexion, p_Datos, p_GestorObjetos, p_SQL, tsUPDATE,
                                QStringLiteral("Generar UPDATE"));
}

bool clsGestorConexSQL::booGenerarDELETE(const QString &p_strConexion, runtime::Collection &p_Datos,
                                         objects::clsgestorObjetos &p_GestorObjetos,
                                         runtime::Collection &p_SQL)
{
    return booGenerarSentencias(p_strConexion, p_Datos, p_GestorObjetos, p_SQL, tsDELETE,
                                QStringLiteral("Generar DELETE"));
}

// From here on the same four kinds fill bound statements, with values kept apart from the text.
bool clsGestorConexSQL::booGenerarINSERT(const QString &p_strConexion, runtime::Collection &p_Datos,
                                         objects::clsgestorObjetos &p_GestorObjetos,
                                         Sentencias &p_SQL)
{
    return booGenerarSentencias(p_strConexion, p_Datos, p_GestorObjetos, p_SQL, tsINSERT,
                                QStringLiteral("Generar INSERT"));
}

bool clsGestorConexSQL::booGenerarSELECT(const QString &p_strConexion, runtime::Collection &p_Datos,
                                         objects::clsgestorObjetos &p_GestorObjetos,
                                         Sentencias &p_SQL)
{
    return booGenerarSentencias(p_strConexion, p_Datos, p_GestorObjetos, p_SQL, tsSELECT,
                                QStringLiteral("Generar SELECT"));
}

bool clsGestorConexSQL::booGenerarUPDATE(const QString &p_strConexion, runtime::Collection &p_Datos,
                                         objects::clsgestorObjetos &p_GestorObjetos,
                                         Sentencias &p_SQL)
{
    return booGenerarSentencias(p_strConexion, p_Datos, p_GestorObjetos, p_SQL, tsUPDATE,
                                QStringLiteral("Generar UPDATE"));
}

bool clsGestorConexSQL::booGenerarDELETE(const QString &p_strConexion, runtime::Collection &p_Datos,
                                         objects::clsgestorObjetos &p_GestorObjetos,
                                         Sentencias &p_SQL)
{
    return booGenerarSentencias(p_strConexion, p_Datos, p_GestorObjetos, p_SQL, tsDELETE,
                                QStringLiteral("Generar DELETE"));
}

// The text is emptied outside the guard, so a caller that ignores the result can't run the query
// of an earlier call.
bool clsGestorConexSQL::booGenerarCONSULTA(const QString &p_strConexion,
                                           runtime::Collection &p_Valores,
                                           runtime::Collection &p_CamposOrden,
                                           runtime::Collection &p_CamposWhere,
                                           objects::clsgestorObjetos &p_GestorObjetos,
                                           QString &p_strSQL)
{
    p_strSQL.clear();
    return platform::failure::guarded(QStringLiteral("Generar CONSULTA"), false, [&] {
        return conexion(p_strConexion)
            .booGenerarCONSULTA(p_Valores, p_CamposOrden, p_CamposWhere, p_GestorObjetos, p_strSQL);
    });
}

// Collection positions start at 1. The external table names are passed down so that each mapping
// can leave those tables out.
void clsGestorConexSQL::DiseñoBaseDatos(runtime::Collection &p_Lista)
{
    platform::failure::step(QStringLiteral("Diseño Base Datos"), [&] {
        p_Lista.clear();
        for (int i = 1; i <= m_colConexiones.count(); ++i)
            m_colConexiones.item(i).objectAs<clsConexion>()->DiseñoBaseDatos(p_Lista,
                                                                             m_colTablasExternas);
    });
}

// Called once per row when a list is loaded, which is where the remembered mapping in conexion()
// pays off.
bool clsGestorConexSQL::booBAS_MEM(const QString &p_strConexion, runtime::Collection &p_BAS,
                                   runtime::Collection &p_MEM,
                                   objects::clsgestorObjetos &p_GestorObjetos)
{
    return platform::failure::guarded(QStringLiteral("BAS->MEM"), false, [&] {
        return conexion(p_strConexion).booBAS_MEM(p_BAS, p_MEM, p_GestorObjetos);
    });
}

bool clsGestorConexSQL::booBAS_MEM(const QString &p_strConexion, const QStringList &p_BAS,
                                   runtime::Collection &p_MEM,
                                   objects::clsgestorObjetos &p_GestorObjetos)
{
    return platform::failure::guarded(QStringLiteral("BAS->MEM"), false, [&] {
        return conexion(p_strConexion).booBAS_MEM(p_BAS, p_MEM, p_GestorObjetos);
    });
}

// An unknown mapping is checked for first and gives an empty text, and the catch keeps any other
// failure quiet. The normalised name is what conexion() then remembers, so a caller using "ventas"
// elsewhere makes its next call there a full lookup.
QString clsGestorConexSQL::strNombreCampoBas(const QString &p_strConexion,
                                             const QString &p_StrObjeto,
                                             const QString &p_strPropiedad) const
{
    try {
        const QString nombre = runtime::uCase(runtime::trim(p_strConexion));
        if (!m_colConexiones.contains(nombre))
            return QString();
        return conexion(nombre).strNombreCampoBas(p_StrObjeto, p_strPropiedad);
    } catch (...) {
        return QString();
    }
}

} // namespace sql
