/*
 * Drives clsControladorGrid against a real FlexGrid in a small window and checks what a load
 * leaves behind: rows, selected row, button states and the Datos collection. Lista carries the
 * set-up: preparar builds the environment and declares columns and buttons, inicializar hands the
 * controller its pointers, and CargarGrid then queries and fills the grid. Selection fields and
 * query conditions are added between preparar and inicializar, selection values after it. A
 * message recorder created first in each test shows whether anything was reported. The last two
 * tests print to a PDF and check the text read back from it.
 */
#include "PantallasPrueba.h"
#include "PdfTexto.h"
#include "TestRegistry.h"
#include "platform/MessageService.h"
#include "platform/print/LinePrinter.h"
#include "screens/FlexGrid.h"
#include "screens/clsControladorGrid.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>

using namespace pantallas;
using screens::clsControladorGrid;
using screens::FlexGrid;

namespace {

// The fields are tax number, name, amount and order. Sorted by name they come out as A1, C3, B2,
// an order that differs both from this one and from the order by tax number, so a test can tell
// which order was used.
const QList<QStringList> kFilas = {
    {"B2", "Zubia", "1234.5", "7"}, {"A1", "Arrieta", "10", "2"}, {"C3", "Mendi", "0", "9"}};

// A list window: the grid with the caption row and two buttons that need a row.
struct VentanaLista : QWidget
{
    // The child widgets have this window as parent, which deletes them, so the raw pointers below
    // need no clean-up.
    VentanaLista()
    {
        setObjectName(QStringLiteral("F_DECLARANTES_LISTA"));
        grd = new FlexGrid(this);
        grd->setObjectName(QStringLiteral("grdLista"));
        grd->setCols(4);
        grd->setFixedRows(1);
        grd->setRows(2);
        for (int i = 0; i < 2; ++i) {
            cmd[i] = new QPushButton(this);
            // Name and index property together spell out the pairs cmd 0 and cmd 1 that preparar
            // registers as dependent controls.
            cmd[i]->setObjectName(QStringLiteral("cmd_%1").arg(i));
            cmd[i]->setProperty("index", i);
        }
    }
    FlexGrid *grd;
    QPushButton *cmd[2];
};

// Holds everything one test needs. Members are destroyed in reverse order, so the controller goes
// before the window and the environment whose addresses inicializar gave it; keep c declared after
// them.
struct Lista
{
    Entorno e;
    VentanaLista w;
    clsControladorGrid c;
    runtime::Collection orden;

    // Returns false if the environment or the screen definitions fail to load, and the caller must
    // check this before going on. The rows given become the data that later queries read.
    bool preparar(const QList<QStringList> &filas)
    {
        if (!e.construir(definiciones(), datos(filas)) ||
            !e.pantallas.booCargarGestorPantallas(e.definicion))
            return false;
        // Column numbers count from 1 here and from 0 in the grid: the width 3000 of column 2 is
        // read back as ColWidth(1). The fourth grid column gets no call but is still filled by a
        // load.
        c.AddColumna(1, 1500, 3);
        c.AddColumna(2, 3000, 0);
        c.AddColumna(3, 1500, 7);
        c.AddControlDependiente(QStringLiteral("cmd"), 0);
        c.AddControlDependiente(QStringLiteral("cmd"), 1);
        orden.add(QStringLiteral("C020_NOMBRE"));
        return true;
    }
    // Applies the declared widths and alignments to the grid, so it has to run after preparar. No
    // rows are loaded yet.
    void inicializar()
    {
        c.Inicializar(&e.pantallas, &e.conexiones, &e.datos, &e.objetos, &w,
                      QStringLiteral("LISTA_DECLARANTES"), QStringLiteral("LST01_ITEM"),
                      QStringLiteral("C"), w.grd);
    }
    // Starts below the caption row. For an empty list the grid still has one blank data row, so
    // the result is one empty text, not an empty list.
    QStringList columna(int col) const
    {
        QStringList r;
        for (int f = 1; f < w.grd->Rows(); ++f)
            r << w.grd->TextMatrix(f, col);
        return r;
    }
};

} // namespace

class tst_clsControladorGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyList()
    {
        platform::ScopedMessageRecorder rec;
        Lista l;
        QVERIFY2(l.preparar({}), qPrintable(l.e.error));
        l.inicializar();
        l.c.CargarGrid(l.orden);
        // The caption row and one blank row remain when there is no data, so Rows() cannot tell an
        // empty list from a list of one; lngFilas() can.
        QCOMPARE(l.w.grd->Rows(), 2);
        QCOMPARE(l.columna(0), QStringList{QString()});
        QCOMPARE(l.w.grd->TextMatrix(0, 1), QStringLiteral("Nombre"));
        QCOMPARE(l.c.lngFilas(), 0);
        // The selected row is 1 even without data, so it must not be taken as proof that a record
        // exists.
        QCOMPARE(l.c.lngFilaSeleccionada(), 1);
        QVERIFY(!l.w.cmd[0]->isEnabled() && !l.w.cmd[1]->isEnabled());
        QVERIFY(rec->messages().empty());
    }

    void rowsInQueryOrder()
    {
        platform::ScopedMessageRecorder rec;
        Lista l;
        QVERIFY(l.preparar(kFilas));
        l.inicializar();
        QCOMPARE(l.w.grd->ColWidth(1), 3000);
        QCOMPARE(l.w.grd->ColAlignment(2), 7);
        l.c.CargarGrid(l.orden);
        QCOMPARE(l.w.grd->Rows(), 4);
        QCOMPARE(l.columna(1), (QStringList{"Arrieta", "Mendi", "Zubia"}));
        // An amount of 0 is shown as an empty cell, while the others get two decimals and a point
        // for thousands.
        QCOMPARE(l.columna(2), (QStringList{"10,00", "", "1.234,50"}));
        QCOMPARE(l.c.lngFilas(), 3);
        QCOMPARE(l.c.lngFilaSeleccionada(), 1);
        QVERIFY(l.w.cmd[0]->isEnabled() && l.w.cmd[1]->isEnabled());
        // Row n of the grid is position n of the instances.
        QCOMPARE(l.c.Datos->item(3).toCollection()->item(QStringLiteral("NIF")).toString(),
                 QStringLiteral("B2"));
        QVERIFY(rec->messages().empty());

        // The previous collection is replaced, not emptied.
        const runtime::CollectionPtr antes = l.c.Datos;
        l.c.CargarGrid(l.orden);
        QVERIFY(antes != l.c.Datos);
        QCOMPARE(antes->count(), 3);
    }

    void rowsOfAnEarlierFillGiveWay()
    {
        platform::ScopedMessageRecorder rec;
        Lista l;
        QVERIFY(l.preparar(kFilas));
        l.inicializar();
        // Makes seven rows: the caption, five old ones and the initial blank row, pushed down to
        // row 6. The load must cut these to four and overwrite each cell of the rows it keeps.
        for (int i = 1; i <= 5; ++i)
            l.w.grd->AddItem(QStringLiteral("viejo\tviejo\tviejo\tviejo"), i);
        l.w.grd->setTextMatrix(6, 3, QStringLiteral("viejo"));
        l.c.CargarGrid(l.orden);
        QCOMPARE(l.w.grd->Rows(), 4);
        QCOMPARE(l.columna(1), (QStringList{"Arrieta", "Mendi", "Zubia"}));
        QCOMPARE(l.columna(3), (QStringList{"2", "9", "7"}));
        QVERIFY(rec->messages().empty());
    }

    void keepsTheSelectedRow_data()
    {
        QTest::addColumn<QList<int>>("posiciones");
        QTest::addColumn<QVariantList>("valores");
        QTest::addColumn<int>("fila");
        // Position 1 is the tax number, and B2 belongs to Zubia, third by name, hence row 3. The
        // cases that expect 1 use keys whose record is not in row 1, so they show the fallback and
        // not a match.
        QTest::newRow("by tax number") << QList<int>{1} << QVariantList{"B2"} << 3;
        QTest::newRow("other letter case does not match")
            << QList<int>{1} << QVariantList{"b2"} << 1;
        QTest::newRow("no match") << QList<int>{1} << QVariantList{"X9"} << 1;
        // Position 4 is the order field, compared here with the number 9. Each position needs its
        // value, and all of them must match for the row to be kept.
        QTest::newRow("two values") << QList<int>{1, 4} << QVariantList{"C3", 9} << 2;
        QTest::newRow("two values, one differs") << QList<int>{1, 4} << QVariantList{"C3", 8} << 1;
        // C3 alone would match row 2, but a missing second value makes the whole key fail.
        QTest::newRow("fewer values than positions") << QList<int>{1, 4} << QVariantList{"C3"} << 1;
        QTest::newRow("values without positions") << QList<int>{} << QVariantList{"C3"} << 1;
    }

    void keepsTheSelectedRow()
    {
        QFETCH(QList<int>, posiciones);
        QFETCH(QVariantList, valores);
        QFETCH(int, fila);
        platform::ScopedMessageRecorder rec;
        Lista l;
        QVERIFY(l.preparar(kFilas));
        for (int p : posiciones)
            l.c.AddCampoSeleccion(int16_t(p));
        l.inicializar();
        l.c.ValoresSeleccion_RESET();
        // Integers are passed on as numbers and the rest as text, so the comparison is tried with
        // both kinds of value.
        for (const QVariant &v : valores)
            l.c.ValoresSeleccion_ADD(v.typeId() == QMetaType::Int ? runtime::Variant(v.toInt())
                                                                  : runtime::Variant(v.toString()));
        l.c.CargarGrid(l.orden);
        QCOMPARE(l.c.lngFilaSeleccionada(), fila);
        QVERIFY(rec->messages().empty());
    }

    // The kept row becomes the top row when asked and it was out of sight; not asked, the
    // grid never scrolls.
    void topRowOfTheKeptRow_data()
    {
        QTest::addColumn<bool>("filaArriba");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<int>("arriba");
        QTest::newRow("asked, out of sight") << true << "N25" << 25;
        QTest::newRow("asked, in sight") << true << "N03" << 1;
        QTest::newRow("not asked") << false << "N25" << 1;
    }
    void topRowOfTheKeptRow()
    {
        QFETCH(bool, filaArriba);
        QFETCH(QString, clave);
        QFETCH(int, arriba);
        platform::ScopedMessageRecorder rec;
        QList<QStringList> filas;
        // Numbers are padded to two digits in both key and name, so sorting by name gives numeric
        // order and record N25 lands in row 25.
        for (int i = 1; i <= 40; ++i)
            filas << QStringList{QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0')),
                                 QStringLiteral("Nombre %1").arg(i, 2, 10, QLatin1Char('0')), "1",
                                 "1"};
        Lista l;
        QVERIFY(l.preparar(filas));
        l.c.AddCampoSeleccion(1);
        // Leaves height for about eight rows of the forty, so row 3 is in sight from the top and
        // row 25 is not.
        l.w.grd->setGeometry(0, 0, 400, 8 * l.w.grd->rowHeight(0) + 30);
        l.w.resize(420, l.w.grd->height() + 20);
        l.w.show();
        // Whether a row is in sight depends on the real layout, so the window must be on screen
        // before the load.
        QVERIFY(QTest::qWaitForWindowExposed(&l.w));
        l.inicializar();
        l.c.ValoresSeleccion_ADD(clave);
        l.c.CargarGrid(l.orden, filaArriba);
        const int fila = clave.mid(1).toInt();
        QCOMPARE(l.c.lngFilaSeleccionada(), fila);
        QCOMPARE(l.w.grd->TopRow(), arriba);
        // Row 25 is visible only if scrolling was asked for; row 3 is visible either way.
        QCOMPARE(l.w.grd->RowIsVisible(fila), filaArriba || fila < 5);
        QVERIFY(rec->messages().empty());
    }

    void conditionsReachTheQuery()
    {
        platform::ScopedMessageRecorder rec;
        Lista l;
        QVERIFY(l.preparar(kFilas));
        l.c.AddCondicionConsulta(QStringLiteral("NIF"), QStringLiteral("="), QStringLiteral("C3"));
        // No record has order 5, so this condition would empty the list if its removal did not
        // work. Removing a name that was never added is accepted without a message.
        l.c.AddCondicionConsulta(QStringLiteral("ORDEN"), QStringLiteral("="), 5);
        l.c.RemoveCondicionConsulta(QStringLiteral("ORDEN"));
        l.c.RemoveCondicionConsulta(QStringLiteral("NADA"));
        l.inicializar();
        l.c.CargarGrid(l.orden);
        QCOMPARE(l.columna(0), QStringList{QStringLiteral("C3")});
        QVERIFY(rec->messages().empty());
    }

    void aFailedQueryLeavesAnEmptyList()
    {
        platform::ScopedMessageRecorder rec;
        Lista l;
        QVERIFY(l.preparar(kFilas));
        l.c.Inicializar(&l.e.pantallas, &l.e.conexiones, &l.e.datos, &l.e.objetos, &l.w,
                        QStringLiteral("NO_EXISTE"), QStringLiteral("LST01_ITEM"),
                        QStringLiteral("C"), l.w.grd);
        l.c.CargarGrid(l.orden);
        QCOMPARE(l.c.lngFilas(), 0);
        // Same end state as an empty list, but here a message is expected.
        QCOMPARE(l.w.grd->Rows(), 2);
        QVERIFY(!l.w.cmd[0]->isEnabled());
        QVERIFY(!rec->messages().empty());
    }

    // The nested call must only leave its request behind: it returns with Datos unchanged, and the
    // outer CargarGrid runs the second load before it returns. Only the last order remains
    // visible.
    void aLoadAskedForDuringALoadRunsAfterIt()
    {
        platform::ScopedMessageRecorder rec;
        Lista l;
        QVERIFY(l.preparar(kFilas));
        l.inicializar();
        runtime::Collection porNif;
        porNif.add(QStringLiteral("C010_NIF"));
        bool pedido = false;
        runtime::CollectionPtr durante;
        // An event handled during the load's yields asks for another order.
        QTimer::singleShot(0, [&] {
            pedido = true;
            durante = l.c.Datos;
            l.c.CargarGrid(porNif);
            // Not started inside the running load.
            QVERIFY(durante == l.c.Datos);
        });
        l.c.CargarGrid(l.orden);
        QVERIFY(pedido);
        // Order by tax number. The first load alone would have given A1, C3, B2.
        QCOMPARE(l.columna(0), (QStringList{"A1", "B2", "C3"}));
        QCOMPARE(l.c.lngFilas(), 3);
        QVERIFY(rec->messages().empty());
    }

    void listing()
    {
        platform::ScopedMessageRecorder rec;
        Lista l;
        QVERIFY(l.preparar(kFilas));
        l.inicializar();
        l.c.CargarGrid(l.orden);
        l.w.grd->setColWidth(3, 0); // the order column is hidden
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("listado.pdf"));
        platform::linePrinter().setPdfFile(pdf);
        runtime::Collection totales;
        // The field is named in lower case with blanks around it; how its total is printed is
        // fixed by the expected listing.
        totales.add(QStringLiteral(" importe "));
        l.c.ImprimirFlexGrid(QStringLiteral("Lista de declarantes"),
                             QStringLiteral("ejercicio 2004"), l.w.grd, *l.c.Datos, l.e.objetos,
                             QStringLiteral("LST01_ITEM"), QStringLiteral("C"), totales, false, 10);
        // The printer keeps its file between calls, so it is reset before the checks, as a failed
        // check leaves the function at once.
        platform::linePrinter().setPdfFile(QString());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(rec->messages().empty());
        QFile golden(QStringLiteral(QZ_TEST_DATA_DIR "/listado.txt"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        QStringList esperado = QString::fromUtf8(golden.readAll()).split(QLatin1Char('\n'));
        // A newline at the end of the file becomes an extra empty item in the split, which would
        // upset the line count.
        while (!esperado.isEmpty() && esperado.last().isEmpty())
            esperado.removeLast();
        QCOMPARE(testsupport::textoPdf(pdf, 6.0), esperado);
    }

    void listingPositionsFromTenThousand()
    {
        platform::ScopedMessageRecorder rec;
        Lista l;
        QVERIFY(l.preparar({}));
        l.inicializar();
        auto datos = runtime::newCollection();
        // The items are built directly instead of being queried. The grid stays unloaded and gives
        // only the column layout; the printed rows come from this collection.
        for (int i = 1; i <= 10000; ++i) {
            auto item = runtime::newCollection();
            l.e.objetos.booCrearObjeto(QStringLiteral("LST01_ITEM"), *item);
            l.e.objetos.AsignarValor(QStringLiteral("LST01_ITEM"), QStringLiteral("NIF"),
                                     QStringLiteral("N%1").arg(i), *item);
            datos->add(item);
        }
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("largo.pdf"));
        platform::linePrinter().setPdfFile(pdf);
        runtime::Collection sinTotales;
        l.c.ImprimirFlexGrid(QString(), QString(), l.w.grd, *datos, l.e.objetos,
                             QStringLiteral("LST01_ITEM"), QStringLiteral("C"), sinTotales, true);
        platform::linePrinter().setPdfFile(QString());
        const QStringList texto = testsupport::textoPdf(pdf, 4.2);
        // Each record takes a line of its own, and the captions add more.
        QVERIFY(texto.size() > 10000);
        // The position column takes the five digits of 10,000.
        QVERIFY(texto.contains(QStringLiteral("    1.    N1")));
        QVERIFY(texto.contains(QStringLiteral(" 9999.   N9999")));
        QVERIFY(texto.contains(QStringLiteral("10000.  N10000")));
        QVERIFY(rec->messages().empty());
    }
};

QZ_REGISTER_TEST(tst_clsControladorGrid)
#include "tst_clsControladorGrid.moc"
