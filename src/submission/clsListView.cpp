/*
 * Drives a flat QTreeWidget for callers that count rows and columns from 1 and measure in twips,
 * where Qt counts from 0 and measures in pixels. Conectar comes first: the methods reach the
 * widget through lista(), which raises while there is none. Columns are declared next, and each,
 * hidden or not, leaves a descriptor and a visibility flag; rows are then filled by walking those
 * flags. The sort column and order are kept here and applied again as rows arrive.
 */
#include "submission/clsListView.h"

#include "common/KOV_FIC.h"
#include "common/KOV_FINI.h"
#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "platform/Twips.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>

#include <memory>

namespace submission {

namespace {

Qt::Alignment alineacion(qint32 p_lngCodigo)
{
    switch (p_lngCodigo) {
    case 1:
        return Qt::AlignRight | Qt::AlignVCenter;
    case 2:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

int twipsAPixeles(double p_dblTwips)
{
    // Adding 0.5 before the cast rounds a positive width to the nearest pixel: 66.6 gives 67 and
    // 66.4 gives 66.
    return int(p_dblTwips / platform::kTwipsPerPixel + 0.5);
}

} // namespace

QTreeWidget *clsListView::lista() const
{
    // The QPointer turns null when the widget is destroyed, so a list that is gone raises just
    // like one that was never connected.
    if (!objListView)
        runtime::raise(runtime::err::ObjectNotSet);
    return objListView.data();
}

void clsListView::Ordenar()
{
    QTreeWidget *l = lista();
    // sortItems works even with the widget's own sorting switched off. Cells hold text, so "10"
    // comes before "9".
    if (m_booOrdenar)
        l->sortItems(m_lngSortKey, m_lngSortOrder == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void clsListView::booPermitirOrdenar(bool p_booValor)
{
    try {
        // Asked for before the flag changes: without a list this raises and m_booOrdenar keeps its
        // value.
        QTreeWidget *l = lista();
        m_booOrdenar = p_booValor;
        // Header clicks sort only through ColumnClick; the list sorts by text.
        l->setSortingEnabled(false);
        l->header()->setSortIndicatorShown(false);
        // Switching sorting on orders the rows already present; switching it off leaves them where
        // they are.
        Ordenar();
    } catch (...) {
    }
}

void clsListView::Conectar(QTreeWidget *p_Control, bool p_booInicializar, bool p_booPermitirOrdenar)
{
    platform::failure::step(QStringLiteral("Conectar"), [&] {
        objListView = nullptr;
        objListView = p_Control;
        // A null p_Control raises here, before any setting is touched.
        QTreeWidget *l = lista();
        // Without p_booInicializar the control keeps its own look and p_booPermitirOrdenar is not
        // read, so the sort flag stays as it was.
        if (p_booInicializar) {
            // Selection visible without the focus, whole rows, several rows, grid lines,
            // report view, no editing in place.
            QPalette pal = l->palette();
            pal.setColor(QPalette::Inactive, QPalette::Highlight,
                         pal.color(QPalette::Active, QPalette::Highlight).lighter(130));
            pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         pal.color(QPalette::Active, QPalette::HighlightedText));
            l->setPalette(pal);
            l->setSelectionBehavior(QAbstractItemView::SelectRows);
            l->setAllColumnsShowFocus(true);
            l->setSelectionMode(QAbstractItemView::ExtendedSelection);
            l->setStyleSheet(
                QStringLiteral("QTreeView::item { border-right: 1px solid #d4d4d4; border-bottom: "
                               "1px solid #d4d4d4; }"
                               "QTreeView::item:selected { background: palette(highlight); color: "
                               "palette(highlighted-text); }"));
            l->setRootIsDecorated(false);
            l->setItemsExpandable(false);
            // Lets Qt take the height of one row for all of them instead of measuring each, which
            // matters in long lists.
            l->setUniformRowHeights(true);
            l->header()->setStretchLastSection(false);
            l->header()->setSectionsMovable(false);
            booPermitirOrdenar(p_booPermitirOrdenar);
            l->setEditTriggers(QAbstractItemView::NoEditTriggers);
        }
        // A path already set is kept, also when it was derived from a control connected earlier.
        if (strFicheroConfiguracion.isEmpty())
            strFicheroConfiguracion = common::KOV_FIC::strComponerRuta(
                platform::writableProgramFolder(), l->objectName() + QStringLiteral(".INI"));
    });
}

bool clsListView::booAgregarColumna(const QString &p_strTitulo, qint32 p_lngAncho,
                                    qint32 p_lngAlineacion, bool p_booVisible)
{
    bool correcto = true;
    // Hidden columns use up a number too, so the key follows the order of declaration, not the
    // header position: visible, hidden, visible gives K_0, K_1 and K_2, with K_2 in the second
    // header column.
    const QString clave = QStringLiteral("K_") + QString::number(m_lngContadorColumnas);
    ++m_lngContadorColumnas;
    if (p_booVisible) {
        try {
            QTreeWidget *l = lista();
            // A new QTreeWidget already has one column. While column 0 carries no key it is that
            // default one, so n is 0 and the first declared column takes it over; after that n is
            // the real count and the column goes at the end.
            const int n = l->headerItem() && l->columnCount() > 0 &&
                                  !l->headerItem()->data(0, Qt::UserRole).toString().isEmpty()
                              ? l->columnCount()
                              : 0;
            l->setColumnCount(n + 1);
            l->headerItem()->setText(n, p_strTitulo);
            l->headerItem()->setData(n, Qt::UserRole, clave);
            // The first visible column gets code 0, left, whatever alignment other than -1 was
            // asked for.
            if (p_lngAlineacion != -1)
                AlineacionColumna(n + 1, n == 0 ? 0 : p_lngAlineacion);
            if (p_lngAncho != -1)
                AnchoColumna(n + 1, p_lngAncho);
        } catch (const std::exception &e) {
            platform::failure::show(QStringLiteral("Agregar Columna"), e);
            correcto = false;
        }
    }
    // Recorded even when the column is hidden or the header failed, so that m_colColumnas and
    // m_visibles keep the same length and a value's position in a row still finds its own column.
    auto descriptor = runtime::newCollection();
    descriptor->add(p_strTitulo, QStringLiteral("TITULO"));
    descriptor->add(p_booVisible, QStringLiteral("VISIBLE"));
    descriptor->add(clave, QStringLiteral("KEY"));
    m_colColumnas.add(runtime::Variant(descriptor), clave);
    m_visibles.append(p_booVisible);
    return correcto;
}

void clsListView::AlineacionColumna(qint32 p_lngColumna, qint32 p_lngAlineacion)
{
    platform::failure::step(QStringLiteral("Alineacion Columna"), [&] {
        QTreeWidget *l = lista();
        if (p_lngColumna < 1 || p_lngColumna > l->columnCount())
            runtime::raise(35600, QStringLiteral("Índice fuera de los límites"));
        const int c = p_lngColumna - 1;
        const Qt::Alignment a = alineacion(p_lngAlineacion);
        // The header's alignment is also the store for later rows: booAgregarFila copies it into
        // each new cell, while the loop below brings the existing rows into line.
        l->headerItem()->setTextAlignment(c, a);
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            l->topLevelItem(i)->setTextAlignment(c, a);
    });
}

void clsListView::AnchoColumna(qint32 p_lngColumna, qint32 p_lngAncho)
{
    platform::failure::step(QStringLiteral("Alineacion Columna"), [&] {
        QTreeWidget *l = lista();
        if (p_lngColumna < 1 || p_lngColumna > l->columnCount())
            runtime::raise(35600, QStringLiteral("Índice fuera de los límites"));
        l->setColumnWidth(p_lngColumna - 1, twipsAPixeles(p_lngAncho));
    });
}

// The row carries a value for each declared column, hidden ones included. Two positions advance
// separately: i over the values and visibles over the cells. With flags true, false, true and
// values a, b, c, cell 0 gets a and cell 1 gets c.
bool clsListView::booAgregarFila(const runtime::Collection &p_colFila, const QString &p_strKey)
{
    bool correcto = true;
    QTreeWidget *l = nullptr;
    // The item is filled before it joins the list, so that the list is told once.
    std::unique_ptr<QTreeWidgetItem> item;
    int visibles = 0;
    for (int i = 1; i <= p_colFila.count(); ++i) {
        try {
            if (i > m_visibles.size())
                m_colColumnas.item(i); // no such column: raises
            if (!m_visibles.at(i - 1))
                continue;
            // After a failure no more cells are filled, but the loop still looks for values
            // without a column. The cells filled so far still become a row, and the method returns
            // false.
            if (!correcto)
                continue;
            if (!l)
                l = lista();
            if (visibles >= l->columnCount())
                runtime::raise(35600, QStringLiteral("Índice fuera de los límites"));
            if (visibles == 0) {
                item = std::make_unique<QTreeWidgetItem>();
                if (!p_strKey.isEmpty())
                    item->setData(0, Qt::UserRole, p_strKey);
            } else if (!item) {
                runtime::raise(runtime::err::ObjectNotSet);
            }
            item->setText(visibles, p_colFila.item(i).toString());
            item->setTextAlignment(visibles,
                                   Qt::Alignment(l->headerItem()->textAlignment(visibles)));
            ++visibles;
        } catch (const std::exception &e) {
            platform::failure::show(QStringLiteral("Agregar Fila"), e);
            correcto = false;
        }
    }
    try {
        if (item) {
            // The list owns the item from here on, so the unique_ptr has to let go of it or it
            // would be deleted twice.
            QTreeWidgetItem *nuevo = item.release();
            l->addTopLevelItem(nuevo);
            // A new item is not selected: asking the selection again changes nothing.
            if (nuevo->isSelected())
                nuevo->setSelected(false);
            // Sorting may move the new row away from the end, so row positions a caller noted
            // earlier can now mean other rows.
            if (m_booOrdenar)
                Ordenar();
        }
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Agregar Fila"), e);
        correcto = false;
    }
    return correcto;
}

void clsListView::ColumnClick(qint32 p_lngColumna)
{
    OrdenarPorColumna(p_lngColumna, true);
}

void clsListView::OrdenarPorColumna(qint32 p_lngColumna, bool p_booInvertirOrden)
{
    try {
        QTreeWidget *l = lista();
        // A new column keeps the present direction; only the same column asked for again flips it,
        // and only with p_booInvertirOrden. From column 2 ascending, a click on 2 gives
        // descending, and a click on 3 then stays descending.
        if (m_lngSortKey != p_lngColumna - 1)
            m_lngSortKey = p_lngColumna - 1;
        else if (p_booInvertirOrden)
            m_lngSortOrder = m_lngSortOrder == 0 ? 1 : 0;
        // Column and order are already stored by now, so a later booPermitirOrdenar(true) sorts by
        // them.
        if (!m_booOrdenar)
            return;
        Ordenar();
        const QString marca = m_lngSortOrder == 0 ? QStringLiteral("+") : QStringLiteral("-");
        for (int c = 0; c < l->columnCount(); ++c) {
            const QString clave = l->headerItem()->data(c, Qt::UserRole).toString();
            // The title is rebuilt from the descriptor, not from the header text, so an earlier
            // mark disappears instead of piling up: "Nombre +" becomes "Nombre -", not "Nombre +
            // -".
            QString titulo =
                m_colColumnas.item(clave).toCollection()->item(QStringLiteral("TITULO")).toString();
            if (c + 1 == p_lngColumna)
                titulo += QStringLiteral(" ") + marca;
            l->headerItem()->setText(c, titulo);
        }
    } catch (...) {
    }
}

// Positions are added in list order, from 1, to whatever p_colElementos already holds; it is not
// emptied first.
bool clsListView::booElementosSeleccionados(runtime::Collection &p_colElementos)
{
    return platform::failure::guarded(QStringLiteral("Elementos seleccionados"), false, [&] {
        QTreeWidget *l = lista();
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (l->topLevelItem(i)->isSelected())
                p_colElementos.add(qint32(i + 1));
        return true;
    });
}

void clsListView::SeleccionarTodos()
{
    platform::failure::step(QStringLiteral("Seleccionar Todos"), [&] { lista()->selectAll(); });
}

void clsListView::GuardarConfiguracion(QString &p_strFichero)
{
    try {
        // p_strFichero is a reference, so a caller that passes it empty gets back the path that
        // was used.
        if (p_strFichero.isEmpty())
            p_strFichero = strFicheroConfiguracion;
        QTreeWidget *l = lista();
        const int n = l->columnCount();
        common::KOV_FINI::EscribirValorINI(p_strFichero, QStringLiteral("Configuracion"),
                                           QStringLiteral("Columnas"), QString::number(n));
        // Entries are numbered by header position, so hidden columns have none, and a different
        // set of visible columns would read these widths into other columns.
        for (int c = 0; c < n; ++c)
            common::KOV_FINI::EscribirValorINI(
                p_strFichero, QStringLiteral("Columna") + QString::number(c + 1),
                QStringLiteral("Ancho"),
                runtime::doubleToString(float(l->columnWidth(c) * platform::kTwipsPerPixel)));
    } catch (...) {
    }
}

void clsListView::CargarConfiguracion(QString &p_strFichero)
{
    try {
        if (p_strFichero.isEmpty())
            p_strFichero = strFicheroConfiguracion;
        const QFileInfo fi(p_strFichero);
        // With no file, or an empty one, the present widths stay.
        if (!fi.exists() || fi.size() == 0)
            return;
        QTreeWidget *l = lista();
        for (int c = 0; c < l->columnCount(); ++c) {
            const double ancho = runtime::val(common::KOV_FINI::strLeerValorINI(
                p_strFichero, QStringLiteral("Columna") + QString::number(c + 1),
                QStringLiteral("Ancho"), QStringLiteral("0")));
            // A missing entry reads as 0 and leaves its column alone, so a file with fewer columns
            // than the list is no problem.
            if (ancho > 0)
                l->setColumnWidth(c, twipsAPixeles(ancho));
        }
    } catch (...) {
    }
}

void clsListView::AjustarAnchos()
{
    try {
        QTreeWidget *l = lista();
        const int n = l->columnCount();
        if (n == 0)
            return;
        QList<int> anchos, minimos;
        int total = 0;
        for (int c = 0; c < n; ++c) {
            l->resizeColumnToContents(c);
            minimos << l->header()->sectionSizeHint(c);
            // Eight pixels are added to the contents' width, and the title's own width is the
            // floor.
            anchos << qMax(l->columnWidth(c) + 8, minimos.last());
            total += anchos.last();
        }
        // Room for a vertical scroll bar the rows may bring.
        const int sitio = l->contentsRect().width() -
                          l->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, l) - 2;
        // Takes the excess from the widest columns first. With room for 300, minimums of 50 and
        // widths 200, 150, 100, the steps give 150, 150, 100, then 100, 150, 100, then 100, 100,
        // 100. Among equals the leftmost gives way first.
        while (total > sitio) {
            // The widest that may still give way, down to the next width below its own.
            int mayor = -1;
            for (int c = 0; c < n; ++c)
                if (anchos[c] > minimos[c] && (mayor < 0 || anchos[c] > anchos[mayor]))
                    mayor = c;
            // Each column is at its minimum: the loop has to end here although the total is still
            // too wide.
            if (mayor < 0)
                break;
            int debajo = minimos[mayor];
            for (int c = 0; c < n; ++c)
                if (anchos[c] < anchos[mayor])
                    debajo = qMax(debajo, anchos[c]);
            // Never more than the excess and never below the next width; at least 1, so each pass
            // brings the loop nearer its end.
            const int paso = qMax(1, qMin(total - sitio, anchos[mayor] - debajo));
            anchos[mayor] -= paso;
            total -= paso;
        }
        for (int c = 0; c < n; ++c)
            l->setColumnWidth(c, anchos[c]);
    } catch (...) {
    }
}

void clsListView::AmpliarCortadas()
{
    try {
        QTreeWidget *l = lista();
        const int n = l->columnCount();
        const int sitio = l->contentsRect().width() -
                          l->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, l) - 2;
        int total = 0;
        for (int c = 0; c < n; ++c)
            total += l->columnWidth(c);
        // Two rounds, so that the titles of all columns get their share of the room before any
        // text does.
        for (int paso = 0; paso < 2; ++paso) {
            for (int c = 0; c < n && total < sitio; ++c) {
                int necesita = l->header()->sectionSizeHint(c);
                // The cast is needed because QTreeView makes sizeHintForColumn protected, while
                // the base class has it public.
                if (paso == 1)
                    necesita = qMax(necesita,
                                    static_cast<QAbstractItemView *>(l)->sizeHintForColumn(c) + 8);
                // The last column to widen may get only part of its need: 50 wanted with 20 left
                // gives 20. A column already wide enough gives 0 or less and is not narrowed.
                const int mas = qMin(necesita - l->columnWidth(c), sitio - total);
                if (mas <= 0)
                    continue;
                l->setColumnWidth(c, l->columnWidth(c) + mas);
                total += mas;
            }
        }
    } catch (...) {
    }
}

void clsListView::Clear()
{
    try {
        // Removes the rows only; header, descriptors and sort state stay, so rows can be added
        // again at once.
        lista()->clear();
    } catch (...) {
    }
}

void clsListView::SeleccionarFila(qint32 p_lngFila)
{
    try {
        QTreeWidget *l = lista();
        // A position outside the list is ignored. With the extended selection Conectar sets, the
        // rows already selected remain so.
        if (p_lngFila >= 1 && p_lngFila <= l->topLevelItemCount())
            l->topLevelItem(p_lngFila - 1)->setSelected(true);
    } catch (...) {
    }
}

} // namespace submission
