#pragma once

#include "common/InterfazAlmacenamiento.h"
#include "platform/db/Database.h"
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace database {

class clsSGBD;

// One open database and the operations the programs run on it: statements, row reads
// into collections of texts, code lists, stored queries and the design check. It is also
// the database implementation of the storage interface. Failures are shown in information
// boxes through the message service and answered false; no exception leaves a member.
class clsInterfazAlmacDAO36 : public common::InterfazAlmacenamiento
{
public:
    clsInterfazAlmacDAO36();
    ~clsInterfazAlmacDAO36() override;
    clsInterfazAlmacDAO36(const clsInterfazAlmacDAO36 &) = delete;
    clsInterfazAlmacDAO36 &operator=(const clsInterfazAlmacDAO36 &) = delete;

    // The open database, or none; callers may run their own engine calls on it.
    std::shared_ptr<platform::db::Database> Dtb;

    // Runs one action statement failing on error. On failure, when p_booMensajeError and
    // either p_booMensajeSiDuplicado or the error is not the duplicate key 3022, shows the
    // error's text, an empty line and the statement under "Error de grabación en Base de
    // Datos ". With p_booExigirFilas an UPDATE or DELETE that changed no row fails as well
    // (error 3021), so that a caller asking whether a row was saved or removed is told.
    // p_Parametros are bound to the statement's "?" marks in order; none are pasted.
    bool booEjecutarSQL(const QString &p_strSQL, bool p_booMensajeError,
                        bool p_booMensajeSiDuplicado, bool p_booExigirFilas = false,
                        const QList<runtime::Variant> &p_Parametros = {});
    // The same with the statement's values bound; the box shows them written in.
    bool booEjecutarSQL(const platform::db::BoundStatement &p_Sentencia, bool p_booMensajeError,
                        bool p_booMensajeSiDuplicado, bool p_booExigirFilas = false);
    // True when the last booEjecutarSQL failed with the duplicate key 3022.
    bool booClaveDuplicada() const;
    // Rows that the last booEjecutarSQL changed.
    int32_t lngFilasAfectadas() const;
    // Error number and text of the last booEjecutarSQL (0 and "" after a success).
    int32_t lngUltimoError() const;
    QString strUltimoError() const;

    // Closes any open database and opens p_strBD. A shared open that fails shows the
    // engine's description under "Base de Datos" with Retry and Cancel; an exclusive one
    // fails without a box.
    bool booConectar(const QString &p_strBD, bool p_booExclusivo, bool p_booSoloLectura);

    // Reads the distinct rows of code, Spanish and Basque columns of p_strTabla ordered by
    // p_strCampoOrden into a list of items {"CODIGO", "DES_CAS", "DES_EUS"} keyed "K_" +
    // code (upper-cased; with p_booCodigoNumerico the number it holds, 01 becomes 1), and
    // adds it to p_Listas under p_strNombre upper-cased and trimmed.
    bool booAgregarLista(const QString &p_strNombre, const QString &p_strCampoCodigo,
                         bool p_booCodigoNumerico, const QString &p_strCampoDesCas,
                         const QString &p_strCampoDesEus, const QString &p_strCampoOrden,
                         const QString &p_strTabla, runtime::Collection &p_Listas);

    // Runs a whole SELECT into p_Datos: one collection per row, the trimmed texts of every
    // column in order ("" for null), also keyed by column name when p_booIndexar.
    bool booRecuperarDatosSQL(const QString &p_strSQL, runtime::Collection &p_Datos,
                              bool p_booIndexar = false);
    bool booRecuperarDatosSQL(const platform::db::BoundStatement &p_Sentencia,
                              runtime::Collection &p_Datos, bool p_booIndexar = false);
    // The same rows, each as a list of its texts.
    bool booRecuperarFilasSQL(const QString &p_strSQL, QList<QStringList> &p_Filas);
    bool booRecuperarFilasSQL(const platform::db::BoundStatement &p_Sentencia,
                              QList<QStringList> &p_Filas);

    // Runs the stored query with the parameters {"PARAMETRO", "VALOR"} into p_colResultado:
    // one collection per row, texts not trimmed ("" for null) keyed by field name.
    bool booObtenerDatosQuery(const QString &p_strNombreQuery,
                              runtime::Collection &p_colParametrosQuery,
                              runtime::Collection &p_colResultado);

    // The storage operation: SELECT DISTINCT of p_Campos from p_Tablas with the conditions
    // and order; rows of trimmed texts by position.
    bool booRecuperarDatos(runtime::Collection &p_Campos, runtime::Collection &p_Tablas,
                           runtime::Collection &p_Opciones, runtime::Collection &p_CamposOrdenacion,
                           runtime::Collection &p_Datos) override;

    // Closes and drops the database, ignoring errors.
    void CerrarBD();

    // Checks every item {"TABLA", "CAMPOS"} (names may be bracketed) against the tables and
    // stored queries of the database; consumes p_Diseño up to the first missing one.
    bool booValidarDiseñoBaseDatos(runtime::Collection &p_Diseño);

    // At most p_lngMaximo rows (all when 0 or less) of a SELECT, each a collection of texts
    // keyed by the trimmed, upper-cased field names (KOV_BAS::booBAS_CargarColeccion).
    bool booCargarColeccion(runtime::Collection &p_Col, QString &p_strSQL, int32_t p_lngMaximo);

private:
    // The conditions as a WHERE text; false after a "Construir Where" box.
    bool strConstruirWhere(runtime::Collection &p_Opciones, QString &p_strWhere);
    bool booCrearLista(const QString &p_strCampoCodigo, bool p_booCodigoNumerico,
                       const QString &p_strCampoDesCas, const QString &p_strCampoDesEus,
                       const QString &p_strCampoOrden, const QString &p_strTabla,
                       runtime::Collection &p_Lista);

    std::unique_ptr<clsSGBD> m_SGBD;
};

} // namespace database
