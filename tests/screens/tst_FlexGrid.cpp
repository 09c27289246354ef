/*
 * Checks that the batch row operations InsertRows, setRowTexts and RemoveRows leave a FlexGrid
 * just as AddItem and RemoveItem leave it one row at a time. The comparison tests fill separate
 * grids alike with llenar, take a different way on each, then compare texts through celdas and
 * item alignments through alineaciones. The refusal test runs bad calls through errorOf and
 * expects a given error number with the texts untouched.
 */
#include "TestRegistry.h"
#include "runtime/Error.h"
#include "screens/FlexGrid.h"

#include <QTest>

using screens::FlexGrid;

namespace {

// Gives the number of the runtime::Error that f throws, or 0 when it throws nothing. Exceptions of
// other types pass through to the caller.
int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const runtime::Error &e) {
        return e.number();
    }
    return 0;
}

// A grid with the caption row, three data rows and the texts of each cell.
void llenar(FlexGrid &g)
{
    g.setCols(3);
    g.setFixedRows(1);
    g.setRows(2);
    g.setColAlignment(2, 7);
    // This row starts at 1, and each AddItem below pushes it down one, so it ends at row 4 and the
    // grid has rows 0 to 4. Its middle cell is never given a text.
    g.setTextMatrix(1, 0, QStringLiteral("resto"));
    g.setTextMatrix(1, 2, QStringLiteral("resto 2"));
    for (int i = 1; i <= 3; ++i)
        g.AddItem(QStringLiteral("a%1\tb%1\tc%1").arg(i), i);
}

QList<QStringList> celdas(const FlexGrid &g)
{
    QList<QStringList> r;
    for (int f = 0; f < g.Rows(); ++f) {
        QStringList fila;
        for (int c = 0; c < g.Cols(); ++c)
            fila << g.TextMatrix(f, c);
        r << fila;
    }
    return r;
}

// Walks the cell items, not the grid rows, and writes -1 where a cell has no item. Comparing two
// of these lists therefore also shows whether both grids created items in the same cells.
QList<int> alineaciones(const FlexGrid &g)
{
    QList<int> r;
    for (int f = 0; f < g.rowCount(); ++f)
        for (int c = 0; c < g.Cols(); ++c)
            r << (g.item(f, c) ? int(g.item(f, c)->textAlignment()) : -1);
    return r;
}

} // namespace

class tst_FlexGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows made at once and then filled end as AddItem one by one leaves them.
    void rowsAtOnceAsOneByOne_data()
    {
        QTest::addColumn<int>("fila");
        QTest::addColumn<QStringList>("lineas");
        QTest::newRow("above the left-over row") << 4 << QStringList{"x\ty\tz", "p\tq", "r"};
        QTest::newRow("at the top") << 1 << QStringList{"x\ty\tz", "p"};
        QTest::newRow("in the middle") << 2 << QStringList{"m\tn\to"};
        // Row 5 equals Rows() after llenar, so this appends. It is the highest row an insert
        // accepts; 6 is refused further down.
        QTest::newRow("after the last row") << 5 << QStringList{"x\ty\tz", "\t\tw"};
        QTest::newRow("none") << 3 << QStringList{};
        // Splitting an empty line gives one empty text and splitting a lone TAB gives two, so
        // these rows differ in how many cells they name.
        QTest::newRow("empty lines") << 2 << QStringList{"", "\t"};
    }
    void rowsAtOnceAsOneByOne()
    {
        QFETCH(int, fila);
        QFETCH(QStringList, lineas);
        FlexGrid uno, juntas, listas;
        llenar(uno);
        llenar(juntas);
        llenar(listas);
        // Each line goes in one row below the previous one, which keeps the lines in their given
        // order.
        for (int i = 0; i < lineas.size(); ++i)
            uno.AddItem(lineas[i], fila + i);
        juntas.InsertRows(fila, int(lineas.size()));
        listas.InsertRows(fila, int(lineas.size()));
        for (int i = 0; i < lineas.size(); ++i) {
            juntas.setRowTexts(fila + i, lineas[i]);
            listas.setRowTexts(fila + i, lineas[i].split(QLatin1Char('\t')));
        }
        QCOMPARE(celdas(juntas), celdas(uno));
        QCOMPARE(alineaciones(juntas), alineaciones(uno));
        QCOMPARE(celdas(listas), celdas(uno));
        QCOMPARE(alineaciones(listas), alineaciones(uno));
    }

    void rowTextsEmptyTheCellsPastThem()
    {
        FlexGrid g;
        llenar(g);
        g.setRowTexts(2, QStringLiteral("solo"));
        QCOMPARE(celdas(g)[2], (QStringList{"solo", "", ""}));
        // Grid row 2 is item row 1 here, because item rows do not count the caption row.
        QVERIFY(!g.item(1, 1) && !g.item(1, 2));
        // As a list: no text is one empty text; each text is one cell, a TAB and all.
        g.setRowTexts(3, QStringList{});
        QCOMPARE(celdas(g)[3], (QStringList{"", "", ""}));
        QVERIFY(g.item(2, 0) && !g.item(2, 1) && !g.item(2, 2));
        g.setRowTexts(1, QStringList{"a\tb", "c"});
        QCOMPARE(celdas(g)[1], (QStringList{"a\tb", "c", ""}));
    }

    void rowsRemovedAtOnceAsOneByOne_data()
    {
        QTest::addColumn<int>("fila");
        QTest::addColumn<int>("cuantas");
        QTest::newRow("first two") << 1 << 2;
        QTest::newRow("middle one") << 2 << 1;
        QTest::newRow("last two") << 3 << 2;
        QTest::newRow("none") << 2 << 0;
    }
    void rowsRemovedAtOnceAsOneByOne()
    {
        QFETCH(int, fila);
        QFETCH(int, cuantas);
        FlexGrid uno, juntas;
        llenar(uno);
        llenar(juntas);
        // The row number stays the same on each pass, since the rows below move up after a
        // removal.
        for (int i = 0; i < cuantas; ++i)
            uno.RemoveItem(fila);
        juntas.RemoveRows(fila, cuantas);
        QCOMPARE(celdas(juntas), celdas(uno));
        QCOMPARE(alineaciones(juntas), alineaciones(uno));
    }

    void refusedWithNothingChanged_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<int>("error");
        QTest::newRow("insert past the end") << 0 << 381;
        QTest::newRow("insert into the caption row") << 1 << 381;
        QTest::newRow("remove past the end") << 2 << 381;
        // Rows 1 to 4 all exist, so the range is valid; what is refused is leaving no data row,
        // and that has its own number.
        QTest::newRow("remove every data row") << 3 << 30015;
        QTest::newRow("texts of an absent row") << 4 << 381;
    }
    void refusedWithNothingChanged()
    {
        QFETCH(int, caso);
        QFETCH(int, error);
        FlexGrid g;
        llenar(g);
        const auto antes = celdas(g);
        // caso is the index into this array, so the order here must match the numbers in the data
        // rows.
        const std::function<void()> acciones[] = {
            [&] { g.InsertRows(6, 1); },    [&] { g.InsertRows(0, 1); },
            [&] { g.RemoveRows(3, 3); },    [&] { g.RemoveRows(1, 4); },
            [&] { g.setRowTexts(5, "x"); },
        };
        QCOMPARE(errorOf(acciones[caso]), error);
        QCOMPARE(celdas(g), antes);
    }
};

QZ_REGISTER_TEST(tst_FlexGrid)
#include "tst_FlexGrid.moc"
