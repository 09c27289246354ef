/*
 * Adapts QTableWidget to callers that count an optional fixed row as row 0, give widths in twips
 * and alignments as number codes. The fixed row lives in the horizontal header, so public row
 * numbers are turned into table rows before cells are touched. m_row and m_col hold the current
 * position, from which setRowSel and setSort work, so they have to be set first. Cells are created
 * when written, with the alignment that m_alignments holds for their column. Reading, writing,
 * adding or removing at a bad index raises error 381, while setRow and setTopRow let it pass.
 */
#include "screens/FlexGrid.h"

#include "platform/TextOrder.h"
#include "platform/Twips.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

namespace screens {

namespace {

// Three codes to each side: 0 to 2 left, 3 to 5 centred, 6 to 8 right; the remainder by 3 picks
// top, middle or bottom. So 7 is right and, as 7 % 3 = 1, in the middle. Other codes, such as the
// default 9, give left and middle.
Qt::Alignment alineacion(int codigo)
{
    Qt::Alignment h = Qt::AlignLeft;
    if (codigo >= 3 && codigo <= 5)
        h = Qt::AlignHCenter;
    else if (codigo >= 6 && codigo <= 8)
        h = Qt::AlignRight;
    Qt::Alignment v = Qt::AlignVCenter;
    if (codigo >= 0 && codigo <= 8) {
        const int dentro = codigo % 3;
        v = dentro == 0 ? Qt::AlignTop : dentro == 1 ? Qt::AlignVCenter : Qt::AlignBottom;
    }
    return h | v;
}

// The row header is never shown: it measures nothing, so that the table does not measure
// row captions after every inserted row.
class CabeceraFilas : public QHeaderView
{
public:
    explicit CabeceraFilas(QWidget *parent) : QHeaderView(Qt::Vertical, parent) {}
    QSize sizeHint() const override { return QSize(0, defaultSectionSize()); }

protected:
    QSize sectionSizeFromContents(int) const override { return QSize(0, defaultSectionSize()); }
};

// A cell made by the grid: its column's alignment until one is set on it, without
// storing it in every cell.
class Celda : public QTableWidgetItem
{
public:
    Celda(const QString &p_strTexto, Qt::Alignment p_Alineacion)
        : QTableWidgetItem(p_strTexto), m_Alineacion(p_Alineacion)
    {}
    QVariant data(int role) const override
    {
        if (role == Qt::TextAlignmentRole && !m_booPropia)
            return QVariant::fromValue(m_Alineacion);
        return QTableWidgetItem::data(role);
    }
    void setData(int role, const QVariant &value) override
    {
        // An alignment set in any way, setTextAlignment included, ends the use of m_Alineacion for
        // this cell.
        if (role == Qt::TextAlignmentRole)
            m_booPropia = true;
        QTableWidgetItem::setData(role, value);
    }
    QTableWidgetItem *clone() const override { return new Celda(*this); }

private:
    Qt::Alignment m_Alineacion;
    bool m_booPropia = false;
};

} // namespace

FlexGrid::FlexGrid(QWidget *parent) : QTableWidget(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalHeader(new CabeceraFilas(this));
    verticalHeader()->hide();
    horizontalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // Rows keep one height: a long fill does not lay the rows out again after each one.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Scrolled by whole rows, as TopRow counts them.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setRowCount(1);
}

// With one fixed row and five table rows this is 6, and grid row 3 is table row 2.
int FlexGrid::Rows() const
{
    return rowCount() + m_fixedRows;
}

void FlexGrid::setRows(int p_lngRows)
{
    setRowCount(qMax(0, p_lngRows - m_fixedRows));
}

void FlexGrid::setCols(int p_lngCols)
{
    setColumnCount(p_lngCols);
    // The list only grows, so a column taken away and added again gets its old code back.
    while (m_alignments.size() < p_lngCols)
        m_alignments.append(9);
}

void FlexGrid::setFixedRows(int p_lngFixedRows)
{
    // The total is read before m_fixedRows changes and restored after it: 6 rows with 1 fixed have
    // 5 in the table, and 6 once the fixed one is dropped.
    const int filas = Rows();
    m_fixedRows = qBound(0, p_lngFixedRows, 1);
    horizontalHeader()->setVisible(m_fixedRows == 1);
    setRows(filas);
}

void FlexGrid::setRow(int p_lngRow)
{
    // Kept even when the table has no such row; the table's current cell then stays where it was.
    m_row = p_lngRow;
    if (p_lngRow >= m_fixedRows && tableRow(p_lngRow) < rowCount()) {
        // Moving the current cell would normally scroll to it and select it; with auto-scroll off
        // and NoUpdate, view and selection stay as they are.
        const bool desplazaba = hasAutoScroll();
        setAutoScroll(false);
        setCurrentCell(tableRow(p_lngRow), qBound(0, m_col, qMax(0, columnCount() - 1)),
                       QItemSelectionModel::NoUpdate);
        setAutoScroll(desplazaba);
    }
}

int FlexGrid::RowSel() const
{
    const QModelIndexList filas =
        selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    if (filas.isEmpty())
        return m_row;
    return filas.first().row() + m_fixedRows;
}

// Selects from m_row to p_lngRowSel, in either order: with one fixed row, 1 and 3 select table
// rows 0 to 2. A range wholly in the fixed row, or reaching past the last row, leaves nothing
// selected.
void FlexGrid::setRowSel(int p_lngRowSel)
{
    clearSelection();
    const int desde = qMin(m_row, p_lngRowSel), hasta = qMax(m_row, p_lngRowSel);
    if (hasta < m_fixedRows)
        return;
    QItemSelection seleccion;
    const int primera = tableRow(qMax(desde, m_fixedRows)), ultima = tableRow(hasta);
    if (ultima >= rowCount() || columnCount() == 0)
        return;
    seleccion.select(model()->index(primera, 0), model()->index(ultima, columnCount() - 1));
    // SingleSelection limits what the view selects for the user, not a direct call on the
    // selection model, so several rows can be selected here.
    selectionModel()->select(seleccion, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QItemSelectionModel::SelectionFlags FlexGrid::selectionCommand(const QModelIndex &index,
                                                               const QEvent *event) const
{
    const QItemSelectionModel::SelectionFlags orden = QTableWidget::selectionCommand(index, event);
    // A click on empty space or with Ctrl could otherwise clear the selected row; NoUpdate keeps
    // it.
    if (!index.isValid() || orden.testFlag(QItemSelectionModel::Deselect) ||
        orden.testFlag(QItemSelectionModel::Toggle))
        return QItemSelectionModel::NoUpdate;
    return orden;
}

int FlexGrid::TopRow() const
{
    const int fila = rowAt(0);
    return (fila < 0 ? 0 : fila) + m_fixedRows;
}

void FlexGrid::setTopRow(int p_lngRow)
{
    const int fila = tableRow(p_lngRow);
    if (fila < 0 || fila >= rowCount())
        return;
    // Rows just added are laid out first, so that the scroll range reaches them.
    executeDelayedItemsLayout();
    // Scrolling by item makes the bar's value a row number and not a pixel offset.
    verticalScrollBar()->setValue(fila);
}

bool FlexGrid::RowIsVisible(int p_lngRow) const
{
    if (p_lngRow < m_fixedRows)
        return true;
    const int fila = tableRow(p_lngRow);
    if (fila >= rowCount())
        return false;
    const int y = rowViewportPosition(fila);
    // The whole row has to fit: in a viewport 100 high, a row 20 high counts at y 80 but not at y
    // 81.
    return y >= 0 && y + rowHeight(fila) <= viewport()->height();
}

// Null when the cell or the header has not been written yet, so callers must check.
QTableWidgetItem *FlexGrid::celda(int row, int col) const
{
    if (row < m_fixedRows)
        return horizontalHeaderItem(col);
    return item(tableRow(row), col);
}

QString FlexGrid::TextMatrix(int p_lngRow, int p_lngCol) const
{
    if (p_lngRow < 0 || p_lngRow >= Rows() || p_lngCol < 0 || p_lngCol >= columnCount())
        runtime::raise(381, QStringLiteral("Subíndice fuera del intervalo"));
    const QTableWidgetItem *i = celda(p_lngRow, p_lngCol);
    return i ? i->text() : QString();
}

void FlexGrid::setTextMatrix(int p_lngRow, int p_lngCol, const QString &p_strTexto)
{
    if (p_lngRow < 0 || p_lngRow >= Rows() || p_lngCol < 0 || p_lngCol >= columnCount())
        runtime::raise(381, QStringLiteral("Subíndice fuera del intervalo"));
    if (p_lngRow < m_fixedRows) {
        auto *h = horizontalHeaderItem(p_lngCol);
        if (!h) {
            h = new QTableWidgetItem;
            setHorizontalHeaderItem(p_lngCol, h);
        }
        h->setText(p_strTexto);
        h->setTextAlignment(alineacion(m_alignments.value(p_lngCol, 9)));
        return;
    }
    auto *i = item(tableRow(p_lngRow), p_lngCol);
    if (!i) {
        setItem(tableRow(p_lngRow), p_lngCol,
                new Celda(p_strTexto, alineacion(m_alignments.value(p_lngCol, 9))));
    } else {
        i->setText(p_strTexto);
    }
}

int FlexGrid::ColWidth(int p_lngCol) const
{
    if (isColumnHidden(p_lngCol))
        return 0;
    // The width given, while the column still has it (the user may drag it wider).
    const int pedido = m_anchos.value(p_lngCol, -1);
    // The twips asked for are returned because converting to pixels and back loses the remainder:
    // at 15 twips a pixel, 1000 could come back only as a multiple of 15.
    if (pedido > 0 && platform::twipsToPixels(pedido) == columnWidth(p_lngCol))
        return pedido;
    return columnWidth(p_lngCol) * platform::kTwipsPerPixel;
}

void FlexGrid::setColWidth(int p_lngCol, int p_lngTwips)
{
    if (p_lngCol < 0 || p_lngCol >= columnCount())
        runtime::raise(381, QStringLiteral("Subíndice fuera del intervalo"));
    m_anchos.insert(p_lngCol, p_lngTwips);
    // Zero or less hides the column, and ColWidth then answers 0.
    setColumnHidden(p_lngCol, p_lngTwips <= 0);
    if (p_lngTwips > 0)
        setColumnWidth(p_lngCol, platform::twipsToPixels(p_lngTwips));
}

int FlexGrid::ColAlignment(int p_lngCol) const
{
    return m_alignments.value(p_lngCol, 9);
}

void FlexGrid::setColAlignment(int p_lngCol, int p_lngAlineacion)
{
    if (p_lngCol < 0 || p_lngCol >= columnCount())
        runtime::raise(381, QStringLiteral("Subíndice fuera del intervalo"));
    while (m_alignments.size() <= p_lngCol)
        m_alignments.append(9);
    m_alignments[p_lngCol] = p_lngAlineacion;
    applyAlignment(p_lngCol);
}

// Overrides alignments set on single cells. Missing cells are skipped, as they get the code when
// they are made.
void FlexGrid::applyAlignment(int col)
{
    const Qt::Alignment a = alineacion(m_alignments.value(col, 9));
    for (int r = 0; r < rowCount(); ++r)
        if (auto *i = item(r, col))
            i->setTextAlignment(a);
    if (auto *h = horizontalHeaderItem(col))
        h->setTextAlignment(a);
}

void FlexGrid::setSort(int p_intSort)
{
    if (p_intSort != 1 || m_col < 0 || m_col >= columnCount())
        return;
    const int cols = columnCount();
    QList<QList<QTableWidgetItem *>> filas;
    // takeItem hands over ownership, so the items can be put back in another order without being
    // deleted. The fixed row, being in the header, takes no part.
    for (int r = 0; r < rowCount(); ++r) {
        QList<QTableWidgetItem *> fila;
        for (int c = 0; c < cols; ++c)
            fila.append(takeItem(r, c));
        filas.append(fila);
    }
    const int col = m_col;
    auto texto = [col](const QList<QTableWidgetItem *> &f) {
        return f.value(col) ? f.value(col)->text() : QString();
    };
    // Numbers come before texts and compare by value: "10", "B", "9", "A" become 9, 10, A, B. The
    // stable sort keeps equal rows in their former order.
    std::stable_sort(filas.begin(), filas.end(), [&](const auto &a, const auto &b) {
        const QString ta = texto(a), tb = texto(b);
        double na = 0, nb = 0;
        const bool numA = runtime::parseNumber(ta, na), numB = runtime::parseNumber(tb, nb);
        if (numA && numB)
            return na < nb;
        if (numA != numB)
            return numA;
        return platform::compareText(ta, tb) < 0;
    });
    for (int r = 0; r < filas.size(); ++r)
        for (int c = 0; c < cols; ++c)
            setItem(r, c, filas[r][c]);
}

void FlexGrid::AddItem(const QString &p_strTexto, int p_lngRow)
{
    const int fila = p_lngRow < 0 ? rowCount() : tableRow(p_lngRow);
    if (fila < 0 || fila > rowCount())
        runtime::raise(381, QStringLiteral("Subíndice fuera del intervalo"));
    const QStringList textos = p_strTexto.split(QLatin1Char('\t'));
    if (fila > 0 && fila == rowCount() - 1) {
        // Before the last row (a grid filling up above its left-over row): the last row
        // moves down one place, which the table does without shifting every row.
        setRowCount(rowCount() + 1);
        // With four table rows and a new one for row 3, the cells of row 3 go to row 4 first;
        // otherwise setItem below would delete them.
        for (int c = 0; c < columnCount(); ++c)
            setItem(fila + 1, c, takeItem(fila, c));
    } else {
        insertRow(fila);
    }
    // Surplus texts are dropped; columns without a text get no new cell and read as empty.
    for (int c = 0; c < columnCount() && c < textos.size(); ++c)
        setItem(fila, c, new Celda(textos[c], alineacion(m_alignments.value(c, 9))));
}

void FlexGrid::InsertRows(int p_lngRow, int p_lngCount)
{
    const int fila = tableRow(p_lngRow), antes = rowCount();
    if (fila < 0 || fila > antes || p_lngCount < 0)
        runtime::raise(381, QStringLiteral("Subíndice fuera del intervalo"));
    if (p_lngCount == 0)
        return;
    // The room is made at the end. Inserting 2 rows at 1 among 5 then moves 4 to 6, 3 to 5, 2 to 4
    // and 1 to 3; in the other direction row 1 would overwrite row 3 before that had moved. The
    // new rows have no cells.
    setRowCount(antes + p_lngCount);
    // The rows from the row on move down, the last first.
    for (int r = antes - 1; r >= fila; --r)
        for (int c = 0; c < columnCount(); ++c)
            if (auto *i = takeItem(r, c))
                setItem(r + p_lngCount, c, i);
}

void FlexGrid::RemoveRows(int p_lngRow, int p_lngCount)
{
    const int fila = tableRow(p_lngRow);
    if (fila < 0 || p_lngCount < 0 || fila + p_lngCount > rowCount())
        runtime::raise(381, QStringLiteral("Subíndice fuera del intervalo"));
    if (p_lngCount == 0)
        return;
    if (rowCount() - p_lngCount < 1)
        runtime::raise(30015, QStringLiteral("No se puede eliminar la última fila no fija"));
    for (int r = fila; r < fila + p_lngCount; ++r)
        for (int c = 0; c < columnCount(); ++c)
            delete takeItem(r, c);
    // The rows below move up, the first first.
    for (int r = fila + p_lngCount; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (auto *i = takeItem(r, c))
                setItem(r - p_lngCount, c, i);
    // Removing 2 rows at 1 from 6 has moved 3, 4 and 5 to 1, 2 and 3, so the last two rows are
    // empty and can be cut off.
    setRowCount(rowCount() - p_lngCount);
}

void FlexGrid::setRowTexts(int p_lngRow, const QString &p_strTexto)
{
    setRowTexts(p_lngRow, p_strTexto.split(QLatin1Char('\t')));
}

void FlexGrid::setRowTexts(int p_lngRow, const QStringList &p_Textos)
{
    const int fila = tableRow(p_lngRow);
    if (fila < 0 || fila >= rowCount())
        runtime::raise(381, QStringLiteral("Subíndice fuera del intervalo"));
    // An empty list counts as one empty text, just as splitting an empty string gives.
    const QStringList textos = p_Textos.isEmpty() ? QStringList{QString()} : p_Textos;
    const int llenas = int(qMin(textos.size(), qsizetype(columnCount())));
    // The model tells its views of the row's new cells once; the table's own signals come
    // for each cell, as one by one.
    {
        // Without this, setItem would make the model emit dataChanged for each cell.
        const QSignalBlocker bloqueo(model());
        for (int c = 0; c < llenas; ++c)
            setItem(fila, c, new Celda(textos[c], alineacion(m_alignments.value(c, 9))));
    }
    if (llenas > 0) {
        Q_EMIT model()->dataChanged(model()->index(fila, 0), model()->index(fila, llenas - 1));
        // Starts at 1, because the table answers dataChanged with its own signals for the first
        // cell of the range.
        for (int c = 1; c < llenas; ++c) {
            Q_EMIT itemChanged(item(fila, c));
            Q_EMIT cellChanged(fila, c);
        }
    }
    // Cells left from a longer row are deleted, so that old texts do not remain beside the new
    // ones.
    for (int c = llenas; c < columnCount(); ++c)
        delete takeItem(fila, c);
}

void FlexGrid::RemoveItem(int p_lngRow)
{
    const int fila = tableRow(p_lngRow);
    if (fila < 0 || fila >= rowCount())
        runtime::raise(381, QStringLiteral("Subíndice fuera del intervalo"));
    // The grid keeps one row below the fixed one, as the original refused to remove it.
    if (rowCount() <= 1)
        runtime::raise(30015, QStringLiteral("No se puede eliminar la última fila no fija"));
    removeRow(fila);
}

} // namespace screens
