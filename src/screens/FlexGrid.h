#pragma once

#include <QHash>
#include <QTableWidget>

namespace screens {

// The list grid of the screen manager's windows: a table with the members the grid
// algorithms use. Rows count the fixed caption row when there is one (FixedRows 1: row 0
// is the header, data row n is table row n - 1); widths are in twips; alignment codes
// 0-2 left, 3-5 centred, 6-8 right, 9 general.
class FlexGrid : public QTableWidget
{
    Q_OBJECT

public:
    explicit FlexGrid(QWidget *parent = nullptr);

    int Rows() const;
    void setRows(int p_lngRows);
    int Cols() const { return columnCount(); }
    void setCols(int p_lngCols);
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int p_lngFixedRows); // 0 or 1

    int Row() const { return m_row; }
    // Moves the current row without scrolling: only TopRow scrolls (and the user).
    void setRow(int p_lngRow);
    int Col() const { return m_col; }
    void setCol(int p_lngCol) { m_col = p_lngCol; }
    // The row the user sees highlighted.
    int RowSel() const;
    void setRowSel(int p_lngRowSel);
    int ColSel() const { return m_colSel; }
    void setColSel(int p_lngColSel) { m_colSel = p_lngColSel; }
    int TopRow() const;
    void setTopRow(int p_lngRow);
    bool RowIsVisible(int p_lngRow) const;

    QString TextMatrix(int p_lngRow, int p_lngCol) const;
    void setTextMatrix(int p_lngRow, int p_lngCol, const QString &p_strTexto);
    // The cell at Row, Col.
    QString Text() const { return TextMatrix(m_row, m_col); }
    void setText(const QString &p_strTexto) { setTextMatrix(m_row, m_col, p_strTexto); }

    int ColWidth(int p_lngCol) const;
    void setColWidth(int p_lngCol, int p_lngTwips);
    int ColAlignment(int p_lngCol) const;
    void setColAlignment(int p_lngCol, int p_lngAlineacion);
    void setWordWrap(bool p_booWordWrap) { QTableWidget::setWordWrap(p_booWordWrap); }

    // 1: generic ascending by the column Col (numbers as numbers, then texts).
    void setSort(int p_intSort);
    // Inserts a row of TAB-separated texts at the row (at the end when -1).
    void AddItem(const QString &p_strTexto, int p_lngRow = -1);
    void RemoveItem(int p_lngRow);
    // The same as p_lngCount times AddItem of an empty row at the row, or RemoveItem of the
    // row (refused whole where RemoveItem would refuse the last), but with one change of the
    // row count: the table lays itself out again after each.
    void InsertRows(int p_lngRow, int p_lngCount);
    void RemoveRows(int p_lngRow, int p_lngCount);
    // The cells of a row from TAB-separated texts, as AddItem fills the row it inserts: the
    // cells past the texts are left empty.
    void setRowTexts(int p_lngRow, const QString &p_strTexto);
    // The same from the texts as a list, each the text of one cell (none: one empty text).
    void setRowTexts(int p_lngRow, const QStringList &p_Textos);
    void Refresh() { viewport()->update(); }

protected:
    // A click outside the rows, or Ctrl with a click (or Space) on the selected row, keeps
    // the selection: the grid always has a highlighted current row, as the original had.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;

private:
    int tableRow(int row) const { return row - m_fixedRows; }
    QTableWidgetItem *celda(int row, int col) const;
    void applyAlignment(int col);

    int m_fixedRows = 0;
    int m_row = 0;
    int m_col = 0;
    int m_colSel = 0;
    QList<int> m_alignments;
    QHash<int, int> m_anchos; // twips asked for, by column
};

} // namespace screens
