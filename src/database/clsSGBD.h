#pragma once

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace database {

// The engine wrapper behind clsInterfazAlmacDAO36: every engine call of the library is made
// here. Failures are shown in information boxes (titles as the operations name them) and
// answered false; no exception leaves a member.
class clsSGBD
{
public:
    // Error number and its standard message text of the last booEjecutarSQL; 0 and the
    // empty text after a success.
    int32_t lngUltimoError = 0;
    QString strUltimoError;
    // Rows that the last booEjecutarSQL changed.
    int32_t lngFilasAfectadas = 0;

    // Opens p_strNombre into p_Dtb (closing what it held). Unless p_booSinMensajes, a
    // failure shows the engine's description under "Base de Datos" with Retry and Cancel.
    bool booAbrirBaseDatos(std::shared_ptr<platform::db::Database> &p_Dtb,
                           const QString &p_strNombre, bool p_booExclusiva, bool p_booSoloLectura,
                           bool p_booSinMensajes);
    // Runs one action statement failing on error. With p_booExigirFilas an UPDATE or
    // DELETE that changed no row fails too (error 3021). p_Parametros are bound to the
    // statement's "?" marks in order.
    bool booEjecutarSQL(const QString &p_strSQL, bool p_booMensajeError,
                        bool p_booMensajeSiDuplicado, platform::db::Database *p_Dtb,
                        bool p_booExigirFilas = false,
                        const QList<runtime::Variant> &p_Parametros = {});
    // The same with a statement's values bound; the box shows them written in.
    bool booEjecutarSQL(const platform::db::BoundStatement &p_Sentencia, bool p_booMensajeError,
                        bool p_booMensajeSiDuplicado, platform::db::Database *p_Dtb,
                        bool p_booExigirFilas = false);
    bool booClaveDuplicada() const;
    // Opens a snapshot; a failure shows the engine's description under "Consulta SQL".
    bool booConsulta(platform::db::Database *p_Dtb, const QString &p_strSQL,
                     std::unique_ptr<platform::db::Recordset> &p_Rst);
    bool booConsulta(platform::db::Database *p_Dtb, const platform::db::BoundStatement &p_Sentencia,
                     std::unique_ptr<platform::db::Recordset> &p_Rst);

    // "SELECT DISTINCT " + fields + " FROM " + tables + " WHERE ..." + " ORDER BY ...",
    // trimmed; the empty text after a failure (box shown).
    QString strConstruirSELECT(runtime::Collection &p_Campos, runtime::Collection &p_Tablas,
                               const QString &p_strWhere, runtime::Collection &p_CamposOrdenacion);
    // Names bracketed and joined by ","; a name that is not plain shows "Lista Campos" and
    // sets p_booError.
    QString strListaCamposSQL(runtime::Collection &p_Campos, bool &p_booError);

    bool booRecuperarDatos(platform::db::Database *p_Dtb, runtime::Collection &p_Campos,
                           runtime::Collection &p_Tablas, const QString &p_strWhere,
                           runtime::Collection &p_CamposOrdenacion, runtime::Collection &p_Datos,
                           const QString &p_strSQL);
    bool booRecuperarDatos_Extendida(platform::db::Database *p_Dtb, runtime::Collection &p_Campos,
                                     runtime::Collection &p_Tablas, const QString &p_strWhere,
                                     runtime::Collection &p_CamposOrdenacion,
                                     runtime::Collection &p_Datos, const QString &p_strSQL,
                                     bool p_booIndexar);
    // Every column of a bound statement's rows, as booRecuperarDatos_Extendida reads a
    // statement text.
    bool booRecuperarDatos_Extendida(platform::db::Database *p_Dtb,
                                     const platform::db::BoundStatement &p_Sentencia,
                                     runtime::Collection &p_Datos, bool p_booIndexar);
    // The same rows, every column in order, each as a list of its trimmed texts.
    bool booRecuperarFilas(platform::db::Database *p_Dtb, const QString &p_strSQL,
                           QList<QStringList> &p_Filas);
    bool booRecuperarFilas(platform::db::Database *p_Dtb,
                           const platform::db::BoundStatement &p_Sentencia,
                           QList<QStringList> &p_Filas);
    bool booObtenerValores(platform::db::Recordset &p_Rst, runtime::Collection &p_Campos,
                           runtime::Collection &p_Valores);
    bool booObtenerValores_Extendida(platform::db::Recordset &p_Rst, runtime::Collection &p_Campos,
                                     runtime::Collection &p_Valores, bool p_booIndexar);

    bool booValidarDiseñoBaseDatos(platform::db::Database *p_Dtb, runtime::Collection &p_Diseño);
    bool booComprobarTabla(platform::db::Database *p_Dtb, runtime::Collection &p_Tabla);

    bool booObtenerDatosQuery(platform::db::Database *p_Dtb, const QString &p_strNombreQuery,
                              runtime::Collection &p_colParametros,
                              runtime::Collection &p_colResultado);

private:
    template <typename Ejecutar>
    bool ejecutar(const QString &p_strSQL, bool p_booMensajeError, bool p_booMensajeSiDuplicado,
                  platform::db::Database *p_Dtb, bool p_booExigirFilas, Ejecutar &&p_Ejecutar,
                  const std::function<QString()> &p_Texto);
    // The rows of an open recordset into p_Datos (closing it), the fields of p_Campos found
    // once for all the rows.
    bool booLeerFilas(platform::db::Recordset &p_Rst, runtime::Collection &p_Campos,
                      runtime::Collection &p_Datos, bool p_booIndexar);
    bool booLeerFilas(platform::db::Recordset &p_Rst, QList<QStringList> &p_Filas);
};

} // namespace database
