/*
 * Drives a list wrapper over a real QTreeWidget and checks what reaches the widget: headers,
 * cells, selection, sort order and column widths. Each test builds its own widget and wrapper, and
 * all but one attach them with Conectar before adding columns and rows. Callers of the wrapper
 * count columns and rows from 1, while the widget counts from 0, so most expectations differ by
 * one. Message boxes are captured by a recorder and compared by title, and the width file lives in
 * a temporary program directory renewed for each test.
 */
#include "TestRegistry.h"
#include "TestSupport.h"
#include "platform/MessageService.h"
#include "submission/clsListView.h"

#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using submission::clsListView;

namespace {

// One value per declared column, in declaration order, hidden columns included.
runtime::Collection fila(const QStringList &valores)
{
    runtime::Collection c;
    for (const QString &v : valores)
        c.add(v);
    return c;
}

QStringList cabeceras(const QTreeWidget &l)
{
    QStringList out;
    for (int c = 0; c < l.columnCount(); ++c)
        out << l.headerItem()->text(c);
    return out;
}

// Positions come back through the collection, counted from 1; the boolean result is ignored here.
QList<int> seleccionadas(clsListView &v)
{
    runtime::Collection c;
    v.booElementosSeleccionados(c);
    QList<int> out;
    for (const runtime::Variant &p : c)
        out << p.toLong();
    return out;
}

} // namespace

class tst_clsListView : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

private Q_SLOTS:
    // Qt Test runs this before each test function. Replacing the pointer deletes the previous
    // directory, so a width file saved by one test can't be loaded by the next.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        qputenv("QZ_PROGRAM_DIR", QFile::encodeName(m_dir->path()));
    }

    void hiddenColumnsKeepTheirPlace()
    {
        platform::ScopedMessageRecorder rec;
        QTreeWidget l;
        // Named before Conectar because the configuration path, checked right after it, is built
        // from the object name.
        l.setObjectName("lstPresentacion");
        clsListView v;
        v.Conectar(&l, true, false);
        QCOMPARE(v.strFicheroConfiguracion, m_dir->filePath("lstPresentacion.INI"));
        QVERIFY(v.booAgregarColumna("Uno", -1, 2, true));
        QVERIFY(v.booAgregarColumna("Oculta", -1, -1, false));
        QVERIFY(v.booAgregarColumna("Tres", -1, 1, true));
        // Keys number every declared column from 0, hidden ones too, while keyAt counts from 1.
        // The hidden column uses up K_1, so the widget's second column carries K_2.
        QCOMPARE(v.colColumnas().keyAt(1), QStringLiteral("K_0"));
        QCOMPARE(v.colColumnas().keyAt(2), QStringLiteral("K_1"));
        QCOMPARE(v.colColumnas().keyAt(3), QStringLiteral("K_2"));
        QCOMPARE(l.columnCount(), 2);
        QCOMPARE(l.headerItem()->data(0, Qt::UserRole).toString(), QStringLiteral("K_0"));
        QCOMPARE(l.headerItem()->data(1, Qt::UserRole).toString(), QStringLiteral("K_2"));
        // The first header is left-aligned whatever was asked; the next takes its own.
        QCOMPARE(Qt::Alignment(l.headerItem()->textAlignment(0)) & Qt::AlignHorizontal_Mask,
                 Qt::AlignLeft);
        // "Tres" asked for 1, which comes out as right-aligned.
        QCOMPARE(Qt::Alignment(l.headerItem()->textAlignment(1)) & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight);
        // "b" belongs to the hidden column and is dropped, so "c" lands in widget column 1.
        QVERIFY(v.booAgregarFila(fila({"a", "b", "c"})));
        QCOMPARE(l.topLevelItemCount(), 1);
        QCOMPARE(l.topLevelItem(0)->text(0), QStringLiteral("a"));
        QCOMPARE(l.topLevelItem(0)->text(1), QStringLiteral("c"));
        QVERIFY(rec->messages().empty());
        // A row longer than the columns: a box per extra value, false.
        QVERIFY(!v.booAgregarFila(fila({"x", "y", "z", "w", "v"})));
        // Five values against three declared columns leave "w" and "v" over, hence two boxes. The
        // row is still added with the values that fit.
        QCOMPARE(rec->titles(), (QStringList{"Agregar Fila", "Agregar Fila"}));
        QCOMPARE(l.topLevelItem(1)->text(1), QStringLiteral("z"));
    }

    void beforeConectarEveryUseFails()
    {
        platform::ScopedMessageRecorder rec;
        clsListView v;
        QVERIFY(!v.booAgregarColumna("Uno", -1, -1, true));
        runtime::Collection c;
        QVERIFY(!v.booElementosSeleccionados(c));
        v.Clear();
        v.SeleccionarFila(1);
        // Only two titles for four calls: Clear and SeleccionarFila do nothing, silently, without
        // a widget.
        QCOMPARE(rec->titles(), (QStringList{"Agregar Columna", "Elementos seleccionados"}));
        // The column is still counted and described.
        QCOMPARE(v.lngContadorColumnas(), 1);
    }

    void selectionByPosition()
    {
        platform::ScopedMessageRecorder rec;
        QTreeWidget l;
        clsListView v;
        v.Conectar(&l, true, false);
        v.booAgregarColumna("N", -1, -1, true);
        for (int i = 1; i <= 6; ++i)
            v.booAgregarFila(fila({QString::number(i)}));
        QCOMPARE(seleccionadas(v), QList<int>{});
        QCOMPARE(l.selectionMode(), QAbstractItemView::ExtendedSelection);
        // Clicks as a user makes them: the second row, then Ctrl and the fifth.
        l.show();
        // The clicks below aim at item rectangles, which need the list shown and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&l));
        QTest::mouseClick(l.viewport(), Qt::LeftButton, {},
                          l.visualItemRect(l.topLevelItem(1)).center());
        QTest::mouseClick(l.viewport(), Qt::LeftButton, Qt::ControlModifier,
                          l.visualItemRect(l.topLevelItem(4)).center());
        QCOMPARE(seleccionadas(v), (QList<int>{2, 5}));
        l.clearSelection();
        v.SeleccionarFila(3);
        QCOMPARE(seleccionadas(v), QList<int>{3});
        v.SeleccionarFila(5);
        // There are only six rows, so 99 is ignored without a message. SeleccionarFila adds to the
        // selection, so 3 stays selected along with 5.
        v.SeleccionarFila(99);
        QCOMPARE(seleccionadas(v), (QList<int>{3, 5}));
        v.SeleccionarTodos();
        QCOMPARE(seleccionadas(v).size(), 6);
        // Rows added afterwards come unselected; Clear keeps the columns.
        v.booAgregarFila(fila({"7"}));
        QCOMPARE(seleccionadas(v).size(), 6);
        v.Clear();
        QCOMPARE(l.topLevelItemCount(), 0);
        QCOMPARE(l.columnCount(), 1);
        QVERIFY(v.booAgregarFila(fila({"otra"})));
        QVERIFY(rec->messages().empty());
    }

    void sortMarks()
    {
        QTreeWidget l;
        clsListView v;
        v.Conectar(&l, true, true);
        v.booAgregarColumna("A", -1, -1, true);
        v.booAgregarColumna("B", -1, -1, true);
        v.booAgregarFila(fila({"1", "z"}));
        v.booAgregarFila(fila({"2", "a"}));
        v.booAgregarFila(fila({"10", "m"}));
        v.OrdenarPorColumna(2, false);
        // The sort key counts from 0: column 2 gives 1.
        QCOMPARE(v.lngSortKey(), 1);
        QCOMPARE(cabeceras(l), (QStringList{"A", "B +"}));
        QCOMPARE(l.topLevelItem(0)->text(1), QStringLiteral("a"));
        // The second argument flips the current direction: ascending "+" becomes descending "-".
        v.OrdenarPorColumna(2, true);
        QCOMPARE(cabeceras(l), (QStringList{"A", "B -"}));
        QCOMPARE(l.topLevelItem(0)->text(1), QStringLiteral("z"));
        // By text: "10" before "2".
        v.ColumnClick(1);
        // The mark moves to the clicked column and the descending direction left by B carries
        // over; the next call, with true, flips it to ascending.
        QCOMPARE(cabeceras(l), (QStringList{"A -", "B"}));
        v.OrdenarPorColumna(1, true);
        QCOMPARE(cabeceras(l), (QStringList{"A +", "B"}));
        QCOMPARE(l.topLevelItem(0)->text(0), QStringLiteral("1"));
        QCOMPARE(l.topLevelItem(1)->text(0), QStringLiteral("10"));

        // Without sorting the headers and the rows never change.
        QTreeWidget m;
        clsListView w;
        w.Conectar(&m, true, false);
        w.booAgregarColumna("A", -1, -1, true);
        w.booAgregarFila(fila({"b"}));
        w.booAgregarFila(fila({"a"}));
        // Conectar's last argument was false for this list, so the call leaves "b" ahead of "a"
        // and adds no mark.
        w.OrdenarPorColumna(1, true);
        QCOMPARE(cabeceras(m), QStringList{"A"});
        QCOMPARE(m.topLevelItem(0)->text(0), QStringLiteral("b"));
    }

    void widthFile()
    {
        QTreeWidget l;
        l.setObjectName("lst");
        clsListView v;
        v.Conectar(&l, true, false);
        v.booAgregarColumna("A", 1500, -1, true);
        v.booAgregarColumna("B", -1, -1, true);
        v.booAgregarColumna("C", 750, -1, true);
        // Widths are given in units of 15 to the pixel: 1500 / 15 = 100 and 750 / 15 = 50.
        QCOMPARE(l.columnWidth(0), 100);
        QCOMPARE(l.columnWidth(2), 50);
        // Column B was added with -1, so its width is whatever the list gave it; kept to compare
        // after loading.
        const int porDefecto = l.columnWidth(1);
        // No file: nothing changes.
        QString vacio;
        v.CargarConfiguracion(vacio);
        // The argument is an output: it returns the path used, even when no file exists there.
        QCOMPARE(vacio, m_dir->filePath("lst.INI"));
        QCOMPARE(l.columnWidth(0), 100);

        l.setColumnWidth(0, 120);
        QString fichero;
        v.GuardarConfiguracion(fichero);
        const QString texto = QString::fromLatin1(testsupport::readFile(fichero));
        QVERIFY2(texto.contains("[Configuracion]") && texto.contains("Columnas=3"),
                 qPrintable(texto));
        // Saved in the same units as booAgregarColumna takes: 120 pixels * 15 = 1800. Sections
        // count from 1, so Columna1 is widget column 0.
        QVERIFY2(texto.contains("[Columna1]") && texto.contains("Ancho=1800"), qPrintable(texto));

        // 0, a word and a decimal comma: the first two keep their width, the comma reads
        // as its whole part.
        testsupport::writeFile(fichero, "[Columna1]\r\nAncho=0\r\n[Columna2]\r\nAncho=ancho\r\n"
                                        "[Columna3]\r\nAncho=1500,7\r\n");
        QString otra;
        v.CargarConfiguracion(otra);
        QCOMPARE(l.columnWidth(0), 120);
        QCOMPARE(l.columnWidth(1), porDefecto);
        // 1500,7 is read as 1500, and 1500 / 15 = 100 replaces the earlier 50.
        QCOMPARE(l.columnWidth(2), 100);
    }
};

// Q_OBJECT is used in a .cpp, so the moc output has to be included here, after the class is
// complete.
QZ_REGISTER_TEST(tst_clsListView)
#include "tst_clsListView.moc"
