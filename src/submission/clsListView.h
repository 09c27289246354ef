#pragma once

#include "runtime/Collection.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QtGlobal>

class QTreeWidget;

namespace submission {

// Drives a report list (a QTreeWidget without tree) for a window: visible and hidden
// columns keyed "K_<n>", rows given by position, sorting with a mark after the sorted
// column's title, the selected rows by position (from 1) and the column widths, in twips,
// in "<control name>.INI" of the writable program folder.
class clsListView
{
public:
    QString strFicheroConfiguracion;

    void booPermitirOrdenar(bool p_booValor);
    void Conectar(QTreeWidget *p_Control, bool p_booInicializar, bool p_booPermitirOrdenar);
    bool booAgregarFila(const runtime::Collection &p_colFila, const QString &p_strKey = QString());
    // Alignment codes: 0 left, 1 right, 2 centred. Header indexes from 1.
    void AlineacionColumna(qint32 p_lngColumna, qint32 p_lngAlineacion);
    void AnchoColumna(qint32 p_lngColumna, qint32 p_lngAncho);
    // Width and alignment -1 keep the list's defaults.
    bool booAgregarColumna(const QString &p_strTitulo, qint32 p_lngAncho, qint32 p_lngAlineacion,
                           bool p_booVisible);
    void ColumnClick(qint32 p_lngColumna);
    void OrdenarPorColumna(qint32 p_lngColumna, bool p_booInvertirOrden);
    bool booElementosSeleccionados(runtime::Collection &p_colElementos);
    void SeleccionarTodos();
    void GuardarConfiguracion(QString &p_strFichero);
    void CargarConfiguracion(QString &p_strFichero);
    // Columns as wide as their titles and texts need; when they do not all fit the list,
    // the widest give way (never below their titles), so that no column runs past the
    // list. For lists without remembered widths.
    void AjustarAnchos();
    // Remembered widths kept, but a column they cut (its title first, then its texts) widens
    // into the room the list still has: no text is cut while the list shows empty room.
    void AmpliarCortadas();
    void Clear();
    void SeleccionarFila(qint32 p_lngFila);

    // The sort column (0-based) and order (0 ascending, 1 descending) of the list.
    qint32 lngSortKey() const { return m_lngSortKey; }
    qint32 lngSortOrder() const { return m_lngSortOrder; }
    qint32 lngContadorColumnas() const { return m_lngContadorColumnas; }
    const runtime::Collection &colColumnas() const { return m_colColumnas; }

private:
    QTreeWidget *lista() const;
    void Ordenar();

    QPointer<QTreeWidget> objListView;
    runtime::Collection m_colColumnas;
    QList<bool> m_visibles; // of each descriptor, in order
    qint32 m_lngContadorColumnas = 0;
    bool m_booOrdenar = false;
    qint32 m_lngSortKey = 0;
    qint32 m_lngSortOrder = 0;
};

} // namespace submission
