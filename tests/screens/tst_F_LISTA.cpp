/*
 * Drives the F_LISTA dialog, a list of codes and descriptions, with simulated keys and clicks. The
 * dialog is modal and blocks its caller, so each test first hands whenModal an action and then
 * opens the list, either through elegir and clsGestorPantallas or with exec() on its own F_LISTA.
 * The action works on the open dialog, copies what it sees into local variables and closes it. The
 * comparisons then mostly follow once the call has returned, together with the code and
 * description handed back.
 */
#include "Captions.h"
#include "DialogDriver.h"
#include "TestRegistry.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "screens/F_LISTA.h"
#include "screens/FlexGrid.h"
#include "screens/clsGestorPantallas.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using screens::F_LISTA;
using screens::FlexGrid;

namespace {

// Builds the nested collection the dialog reads: one inner collection for each item, with its
// values under the keys CODIGO, DES_CAS and DES_EUS. Each item needs at least three strings, as
// the indexes are not checked.
runtime::CollectionPtr lista(const QList<QStringList> &items)
{
    auto l = runtime::newCollection();
    for (const QStringList &i : items) {
        auto c = runtime::newCollection();
        c->add(i[0], QStringLiteral("CODIGO"));
        c->add(i[1], QStringLiteral("DES_CAS"));
        c->add(i[2], QStringLiteral("DES_EUS"));
        l->add(c);
    }
    return l;
}

// The codes are out of order and tell number order from text order: by number they give 9, 10, 48,
// A, while as text 10 and 48 would come before 9. The two descriptions of an item differ, so a
// test can see which language was used.
const QList<QStringList> kProvincias = {{"48", "Bizkaia", "Bizkaia EU"},
                                        {"10", "Cáceres", "Zazeres"},
                                        {"9", "Burgos", "Burgos EU"},
                                        {"A", "Araba", "Araba EU"}};

// This helper and the two after it find children by object name, so renaming a control in the
// dialog makes them return null.
FlexGrid *grid(F_LISTA &f)
{
    return f.findChild<FlexGrid *>(QStringLiteral("grdLista"));
}
QPushButton *cmd(F_LISTA &f, int i)
{
    return f.findChild<QPushButton *>(QStringLiteral("cmd_%1").arg(i));
}
QRadioButton *opt(F_LISTA &f, int i)
{
    return f.findChild<QRadioButton *>(QStringLiteral("opt_%1").arg(i));
}

// Reads a column from row 0, since the first item is in that row and there is no heading row to
// skip.
QStringList columna(FlexGrid *g, int c)
{
    QStringList r;
    for (int f = 0; f < g->Rows(); ++f)
        r << g->TextMatrix(f, c);
    return r;
}

} // namespace

class tst_F_LISTA : public QObject
{
    Q_OBJECT

    // Opens the list through the screen manager and lets the action drive it.
    bool elegir(const QList<QStringList> &items, const QString &idioma,
                std::function<void(F_LISTA &)> accion, QString &codigo, QString &descripcion,
                bool ordenable = true)
    {
        // Has to come before the list is opened, because the call below returns only when the
        // dialog has closed.
        whenModal<F_LISTA>(accion);
        screens::clsGestorPantallas g;
        const bool r =
            g.booDesplegarListaDescripciones(lista(items), idioma, codigo, descripcion,
                                             QStringLiteral("Provincias"), 0, 0, ordenable);
        // On failure QCOMPARE executes a bare return, which does not compile in a function
        // returning bool; the lambda returns void. A count of 0 shows that the action was really
        // used.
        [&] { QCOMPARE(testsupport::pendingModals(), 0); }();
        return r;
    }

private Q_SLOTS:
    // Presses Enter without moving first, so the row accepted is the one selected on opening: code
    // 9, the lowest number, although it is third in the input.
    void enterAcceptsTheFirstCodeInNumberOrder()
    {
        platform::ScopedMessageRecorder rec;
        QStringList codigos, textos;
        QString c, d;
        QVERIFY(elegir(
            kProvincias, QStringLiteral("C"),
            [&](F_LISTA &f) {
                codigos = columna(grid(f), 0);
                textos = {f.windowTitle(), cmd(f, 0)->text(), cmd(f, 1)->text(), opt(f, 0)->text(),
                          opt(f, 1)->text()};
                QVERIFY(opt(f, 0)->isChecked());
                QTest::keyClick(grid(f), Qt::Key_Return);
            },
            c, d));
        QCOMPARE(codigos, (QStringList{"9", "10", "48", "A"}));
        QCOMPARE(textos, (QStringList{" Provincias", "&Aceptar", "&Cancelar", "Ordenar por código",
                                      "Ordenar por descripción"}));
        QCOMPARE(c, QStringLiteral("9"));
        QCOMPARE(d, QStringLiteral("Burgos"));
        QVERIFY(rec->messages().empty());
    }

    void doubleClickAcceptsTheRowInTheLanguageShown()
    {
        QString c, d;
        QStringList textos;
        QVERIFY(elegir(
            kProvincias, QStringLiteral("E"),
            [&](F_LISTA &f) {
                textos = {cmd(f, 0)->text(), cmd(f, 1)->text(), opt(f, 0)->text()};
                FlexGrid *g = grid(f);
                // Row 1 is counted after sorting, so it is code 10 and not the second item by
                // chance of input alone.
                const QRect celda = g->visualItemRect(g->item(1, 1));
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celda.center());
                QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, celda.center());
            },
            c, d));
        QCOMPARE(textos, (QStringList{"&Onartu", "&Utzi", "Ordenatu kodearen arabera"}));
        QCOMPARE(c, QStringLiteral("10"));
        QCOMPARE(d, QStringLiteral("Zazeres"));
    }

    // Enter takes the row the user picked, also after a click below the last row or a
    // Ctrl+click on it: the row stays highlighted.
    void enterTakesThePickedRow_data()
    {
        QTest::addColumn<QString>("despues");
        QTest::newRow("click on the row") << "";
        QTest::newRow("then below the last row") << "debajo";
        QTest::newRow("then Ctrl+click on it") << "control";
    }
    void enterTakesThePickedRow()
    {
        QFETCH(QString, despues);
        QString c, d;
        int marcadas = -1;
        QVERIFY(elegir(
            kProvincias, QStringLiteral("C"),
            [&](F_LISTA &f) {
                FlexGrid *g = grid(f);
                // Row 2 after sorting is code 48, which is neither the first row nor the last, so
                // falling back to either would be noticed.
                const QPoint tercera = g->visualItemRect(g->item(2, 1)).center();
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, tercera);
                if (despues == "debajo") {
                    const QRect ultima = g->visualItemRect(g->item(3, 1));
                    const QPoint abajo(ultima.center().x(), ultima.bottom() + 10);
                    // Makes sure that the point is inside the viewport but on no row; otherwise
                    // the click would not test the empty area.
                    QVERIFY(abajo.y() < g->viewport()->height() && !g->indexAt(abajo).isValid());
                    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, abajo);
                } else if (despues == "control") {
                    // By default Ctrl+click on a selected row of a Qt view deselects it; the count
                    // taken next must still be 1.
                    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, tercera);
                }
                marcadas = int(g->selectionModel()->selectedRows().size());
                QTest::keyClick(g, Qt::Key_Return);
            },
            c, d));
        QCOMPARE(marcadas, 1);
        QCOMPARE(c, QStringLiteral("48"));
        QCOMPARE(d, QStringLiteral("Bizkaia"));
    }

    void escapeCancels()
    {
        // Both strings start with text, so finding them empty proves that cancelling clears them.
        QString c = QStringLiteral("x"), d = QStringLiteral("y");
        QVERIFY(!elegir(
            kProvincias, QStringLiteral("e"),
            [&](F_LISTA &f) {
                // The language is "e" in lower case and the captions are the Spanish ones: only
                // the capital "E" selects Basque.
                QCOMPARE(cmd(f, 0)->text(), QStringLiteral("&Aceptar"));
                QTest::keyClick(grid(f), Qt::Key_Down);
                QTest::keyClick(&f, Qt::Key_Escape);
            },
            c, d));
        QVERIFY(c.isEmpty() && d.isEmpty());
    }

    void sortsByDescriptionAndBack()
    {
        QString c, d;
        QStringList porDescripcion, porCodigo;
        int filaSel = -1;
        QVERIFY(elegir(
            kProvincias, QStringLiteral("C"),
            [&](F_LISTA &f) {
                QTest::mouseClick(opt(f, 1), Qt::LeftButton);
                porDescripcion = columna(grid(f), 1);
                filaSel = grid(f)->RowSel();
                // Moves to row 1, Bizkaia with code 48. Sorting again must return the selection to
                // the first row, so accepting gives 9 and not 48.
                QTest::keyClick(grid(f), Qt::Key_Down);
                QTest::mouseClick(opt(f, 0), Qt::LeftButton);
                porCodigo = columna(grid(f), 0);
                QTest::mouseClick(cmd(f, 0), Qt::LeftButton);
            },
            c, d));
        QCOMPARE(porDescripcion, (QStringList{"Araba", "Bizkaia", "Burgos", "Cáceres"}));
        QCOMPARE(filaSel, 0);
        QCOMPARE(porCodigo, (QStringList{"9", "10", "48", "A"}));
        QCOMPARE(c, QStringLiteral("9"));
    }

    // By description the list follows the language shown: accented capitals among the
    // others, not after "z".
    void sortsAccentsInTheLanguagesOrder_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QStringList>("ordenados");
        QTest::newRow("C") << "C"
                           << QStringList{"Álava", "Ávila", "burgos", "Nájera", "Ñandú", "zeta"};
        // One row fewer than for "C", because the item without a Basque description is removed
        // before the list is opened.
        QTest::newRow("E") << "E" << QStringList{"Ábila", "Araba", "Burgos", "Ñandu", "Zeta"};
    }
    void sortsAccentsInTheLanguagesOrder()
    {
        QFETCH(QString, idioma);
        QFETCH(QStringList, ordenados);
        const QList<QStringList> items = {{"1", "zeta", "Zeta"},     {"2", "Ávila", "Ábila"},
                                          {"3", "Álava", "Araba"},   {"4", "Ñandú", "Ñandu"},
                                          {"5", "Nájera", "Burgos"}, {"6", "burgos", ""}};
        // This local variable hides the helper function of the same name within the test.
        QList<QStringList> lista = items;
        if (idioma == "E")
            lista.removeLast();
        platform::setMessageLanguage(idioma);
        QStringList porDescripcion;
        QString c, d;
        elegir(
            lista, idioma,
            [&](F_LISTA &f) {
                QTest::mouseClick(opt(f, 1), Qt::LeftButton);
                porDescripcion = columna(grid(f), 1);
                QTest::keyClick(&f, Qt::Key_Escape);
            },
            c, d);
        // The message language is shared by the whole program, so it is restored before the
        // comparison: a failing QCOMPARE returns at once and would leave "E" set for later tests.
        platform::setMessageLanguage("C");
        QCOMPARE(porDescripcion, ordenados);
    }

    // Every caption whole and apart, in both languages.
    void captionsWhole_data() { testsupport::addLanguageRows(); }
    void captionsWhole()
    {
        QFETCH(QString, idioma);
        QStringList cortados;
        QString c, d;
        elegir(
            kProvincias, idioma,
            [&](F_LISTA &f) {
                // Measured while the dialog is open and laid out; the captions found are joined
                // into the failure text.
                cortados = testsupport::cutCaptions(&f);
                QTest::keyClick(&f, Qt::Key_Escape);
            },
            c, d);
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join('\n')));
    }

    // With no items the grid still reports one row, so a row count alone does not show that the
    // list has something to choose. Accept and grid are disabled, Enter must leave the dialog
    // open, and only Escape closes it.
    void emptyList()
    {
        QString c = QStringLiteral("x"), d;
        bool aceptar = true, rejilla = true;
        int filas = 0;
        QVERIFY(!elegir(
            {}, QStringLiteral("C"),
            [&](F_LISTA &f) {
                aceptar = cmd(f, 0)->isEnabled();
                rejilla = grid(f)->isEnabled();
                filas = grid(f)->Rows();
                QTest::keyClick(&f, Qt::Key_Return);
                QVERIFY(f.isVisible());
                QTest::keyClick(&f, Qt::Key_Escape);
            },
            c, d));
        QVERIFY(!aceptar && !rejilla);
        QCOMPARE(filas, 1);
        QVERIFY(c.isEmpty());
    }

    void withoutSortingAndWithOwnCaptions()
    {
        F_LISTA f;
        f.Lista = lista(kProvincias);
        f.booOrdenable = false;
        f.strDescripcionOption1 = QStringLiteral("Por número");
        // A caption of blanks only counts as not given, so the default text is expected for this
        // option.
        f.strDescripcionOption2 = QStringLiteral("   ");
        whenModal<F_LISTA>([](F_LISTA &w) { QTest::keyClick(&w, Qt::Key_Escape); });
        f.exec();
        // Once the dialog has closed none of its children is visible; isHidden() is true only for
        // those hidden explicitly, which is what this checks.
        QVERIFY(opt(f, 0)->isHidden() && opt(f, 1)->isHidden());
        QCOMPARE(opt(f, 0)->text(), QStringLiteral("Por número"));
        QCOMPARE(opt(f, 1)->text(), QStringLiteral("Ordenar por descripción"));
        // Hiding the options does not stop the first sort: the rows are still in code order.
        QCOMPARE(columna(grid(f), 0), (QStringList{"9", "10", "48", "A"}));
        QVERIFY(!f.booAceptar);
    }

    void sizeAndWideDescriptions()
    {
        F_LISTA f;
        const QString larga(80, QLatin1Char('w'));
        f.Lista = lista({{"1", larga, larga}});
        f.lngAncho = 9000;
        f.lngAlto = 6000;
        whenModal<F_LISTA>([](F_LISTA &w) { QTest::keyClick(&w, Qt::Key_Escape); });
        f.exec();
        FlexGrid *g = grid(f);
        QVERIFY(g->ColWidth(1) > 3500);
        QCOMPARE(f.size(), platform::twipsSize(9000, 6000));
        // The grid grows by the difference; the buttons keep their distance to the edges.
        const QSize crece = platform::twipsSize(9000, 6000) - platform::twipsSize(5460, 3540);
        QCOMPARE(g->size(), platform::twipsSize(5265, 2805) + crece);
        QCOMPARE(cmd(f, 1)->pos(), platform::twipsRect(4185, 3000, 0, 0).topLeft() +
                                       QPoint(crece.width(), crece.height()));
        // The options stay at the left edge and do not move with the added width.
        QCOMPARE(opt(f, 1)->x(), platform::twipsToPixels(120));
    }
};

QZ_REGISTER_TEST(tst_F_LISTA)
#include "tst_F_LISTA.moc"
