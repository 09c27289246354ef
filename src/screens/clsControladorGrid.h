#pragma once

#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

class QWidget;

namespace database {
class clsInterfazAlmacDAO36;
}
namespace objects {
class clsgestorObjetos;
}
namespace sql {
class clsGestorConexSQL;
}

namespace screens {

class FlexGrid;
class clsGestorPantallas;

// Drives the list grid of a list window: one list item instance per row of the list's
// query, the row texts from the item's screen bindings, the row to keep selected after a
// reload, the controls that need a row, and a plain text listing of the list.
class clsControladorGrid
{
public:
    clsControladorGrid();

    // A new collection after every load: a caller holding the previous one keeps it.
    runtime::CollectionPtr Datos;
    QString strIdioma = QStringLiteral("C");

    void ValoresSeleccion_ADD(const runtime::Variant &p_varValor);
    void ValoresSeleccion_RESET();
    void AddColumna(int32_t p_lngColumna, int32_t p_lngAncho, int32_t p_lngAlineacion);
    void Inicializar(clsGestorPantallas *p_GestorPantallas,
                     sql::clsGestorConexSQL *p_GestorConexionesSQL,
                     database::clsInterfazAlmacDAO36 *p_GestorAlmacenamiento,
                     objects::clsgestorObjetos *p_GestorObjetos, QWidget *p_Form,
                     const QString &p_strConexion, const QString &p_strItem,
                     const QString &p_strIdioma, FlexGrid *p_Grid);
    int32_t lngFilas() const;
    int32_t lngFilaSeleccionada() const;
    void AddCondicionConsulta(const QString &p_strCampoItem, const QString &p_strOperando,
                              const runtime::Variant &p_varValor,
                              const QString &p_strCampo = QString());
    void RemoveCondicionConsulta(const QString &p_strCampoItem);
    void AddControlDependiente(const QString &p_strNombre, int16_t p_intIndex);
    void AddCampoSeleccion(int16_t p_intNumero);
    // A load asked for while one runs (from an event handled during its yields) runs once
    // after it, with the latest arguments.
    void CargarGrid(runtime::Collection &p_CamposOrden, bool p_booFilaTopRow = false);
    void CargarFlexGrid(FlexGrid *p_Grid, runtime::Collection &p_Datos,
                        objects::clsgestorObjetos &p_GestorObjetos, const QString &p_strObjeto,
                        const QString &p_strIdioma);
    void ImprimirFlexGrid(const QString &p_strTitulo, const QString &p_strTitulo2, FlexGrid *p_Grid,
                          runtime::Collection &p_Datos, objects::clsgestorObjetos &p_GestorObjetos,
                          const QString &p_strObjeto, const QString &p_strIdioma,
                          runtime::Collection &p_colTotales, bool p_booHorizontal,
                          int32_t p_lngTama = 7);
    void SeleccionarFilaGrid(FlexGrid *p_Grid, int32_t p_lngNum);

private:
    void ConfigurarColumnas();
    bool booCargarLista(runtime::Collection &p_CamposOrden);
    int32_t lngBuscarFilaSeleccion() const;
    void HabilitarControlesDependientes(bool p_booEstado);
    void cargar(runtime::Collection &p_CamposOrden, bool p_booFilaTopRow);

    runtime::CollectionPtr colValoresSeleccion;
    clsGestorPantallas *GestorPantallas = nullptr;
    sql::clsGestorConexSQL *GestorConexionesSQL = nullptr;
    database::clsInterfazAlmacDAO36 *GestorAlmacenamiento = nullptr;
    objects::clsgestorObjetos *GestorObjetos = nullptr;
    QWidget *Form = nullptr;
    QString strConexion;
    QString strItem;
    runtime::CollectionPtr colCamposSeleccion;
    runtime::CollectionPtr colControlesDependientes;
    runtime::CollectionPtr colCondicionesConsulta;
    runtime::CollectionPtr colColumnas;
    FlexGrid *Grid = nullptr;

    bool m_booCargando = false;
    bool m_booPendiente = false;
    runtime::Collection m_OrdenPendiente;
    bool m_booTopPendiente = false;
};

} // namespace screens
