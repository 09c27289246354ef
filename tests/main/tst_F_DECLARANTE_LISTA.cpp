/*
 * Exercises the list of declarants inside the main window: its buttons, the row they act on, and
 * the refusals when another program holds a lock. There is no init(), because the tests start the
 * program themselves, one of them with network settings; cleanup() drops it. Rows are usually put
 * in the database first, then abrir() opens the list, which loads them. A click that opens a modal
 * form does not return until that form closes, so its whenModal handler is registered before the
 * click.
 */
#include "../platform/db/DbFixture.h"
#include "DialogDriver.h"
#include "ProgramaArrancado.h"
#include "ProgramaRed.h"
#include "TestRegistry.h"
#include "main/F_DECLARANTE.h"
#include "main/F_DECLARANTE_LISTA.h"
#include "main/F_NIF.h"
#include "main/VarGlobal.h"
#include "main/ctlTextBox.h"
#include "platform/MessageService.h"
#include "screens/FlexGrid.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

using namespace mainprogram;

namespace {

// These texts are compared whole with what the recorder caught, so they must follow the wording of
// the list.
const QString kPan2 = "¿Desea borrar el declarante seleccionado y todos sus datos?";
const QString kPan6 = "Otro usuario está utilizando los datos. Inténtelo de nuevo cuando termine.";
const QString kPan19 = "Otro usuario está modificando este declarante. Inténtelo más tarde.";
// Settings that start the program in network mode, needed for the lock test.
const QByteArray kIniRed =
    "[Instalacion]\r\nPrimeraVez=N\r\n[Configuracion Red]\r\nHabilitado=Si\r\n";

} // namespace

class tst_F_DECLARANTE_LISTA : public QObject
{
    Q_OBJECT

    std::unique_ptr<maintest::ProgramaArrancado> m_prog;
    QList<QStringList> q(const QString &sql) { return dbtest::rawQuery(m_prog->datos(), sql); }

    // A declarant needs a row in both tables. A failed QVERIFY here returns from this helper only;
    // the calling test goes on, though it is marked as failed.
    void alta(const QString &nif, const QString &nombre)
    {
        QVERIFY(
            q(QString("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('%1', '%2')").arg(nif, nombre))
                .isEmpty());
        QVERIFY(q(QString("INSERT INTO DECLARANTES (NIF) VALUES ('%1')").arg(nif)).isEmpty());
    }

    // Opens the list through its menu action, as the user does, and lets pending events run before
    // looking for it. Returns null if no list was opened, so callers check the result.
    F_DECLARANTE_LISTA *abrir()
    {
        m_prog->mdi()->findChild<QAction *>("MnuDec_1")->trigger();
        QApplication::processEvents();
        return m_prog->mdi()->findChild<F_DECLARANTE_LISTA *>();
    }
    static screens::FlexGrid *grid(QWidget *w)
    {
        return w->findChild<screens::FlexGrid *>("grdDeclarantes");
    }
    // The capital matters: the list's buttons are Cmd_n, those of the declarant form cmd_n. In
    // these tests 0 adds, 1 modifies, 2 deletes, 4 closes and 5 changes the NIF.
    static QPushButton *cmd(QWidget *w, int i)
    {
        return w->findChild<QPushButton *>(QStringLiteral("Cmd_%1").arg(i));
    }
    // Rows() counts the heading too, so the fixed rows are taken off to get the number of
    // declarants.
    static int filas(QWidget *w) { return grid(w)->Rows() - grid(w)->FixedRows(); }

private Q_SLOTS:
    // Runs after failed tests as well. Clearing the modals keeps a handler that was never used
    // from acting on a form of the next test.
    void cleanup()
    {
        m_prog.reset();
        testsupport::clearModals();
    }

    void emptyList()
    {
        m_prog = std::make_unique<maintest::ProgramaArrancado>();
        QVERIFY(m_prog->ok());
        auto *w = abrir();
        QVERIFY(w);
        // The list sits in an MDI subwindow, which is its parent widget; the maximized state and
        // the window flags belong to that one.
        auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        QVERIFY(sub && sub->isMaximized());
        QVERIFY(!(sub->windowFlags() & Qt::WindowCloseButtonHint));
        // With no declarant to act on, these buttons are disabled; adding and closing remain
        // possible.
        for (int i : {1, 2, 3, 5})
            QVERIFY(!cmd(w, i)->isEnabled());
        QVERIFY(cmd(w, 0)->isEnabled() && cmd(w, 4)->isEnabled());
        QTest::mouseClick(cmd(w, 4), Qt::LeftButton);
        // Closing may need further events before the subwindow leaves the area, hence the retry.
        QTRY_VERIFY(m_prog->mdi()->mdiArea()->subWindowList().isEmpty());
    }

    // Both declarants of the first load show their NIF and name in the two columns.
    void firstLoadShowsEveryDeclarant()
    {
        m_prog = std::make_unique<maintest::ProgramaArrancado>();
        QVERIFY(m_prog->ok());
        // Inserted in the opposite order to the one expected in the grid, so the check below also
        // shows that the list is sorted.
        alta("A58818501", "ZETA SA");
        alta("12345678Z", "ARANA ANE");
        auto *w = abrir();
        QVERIFY(w);
        auto *g = grid(w);
        QCOMPARE(filas(w), 2);
        QCOMPARE(g->Cols(), 2);
        QCOMPARE(g->ColWidth(0), 1400);
        QCOMPARE(g->ColWidth(1), 5400);
        // Row 0 is the heading, so the first declarant is in row 1.
        QCOMPARE(g->TextMatrix(1, 0) + "|" + g->TextMatrix(1, 1), "12345678Z|ARANA ANE");
        QCOMPARE(g->TextMatrix(2, 0) + "|" + g->TextMatrix(2, 1), "A58818501|ZETA SA");
        QTest::mouseClick(cmd(w, 4), Qt::LeftButton);
    }

    // Takes one declarant through adding, cancelled modifying and deleting in the same open list,
    // so each step relies on the selection and the rows left by the one before.
    void newModifyDelete()
    {
        m_prog = std::make_unique<maintest::ProgramaArrancado>();
        QVERIFY(m_prog->ok());
        alta("A58818501", "ZETA SA");
        auto *w = abrir();
        QVERIFY(w);
        QCOMPARE(filas(w), 1);

        whenModal<F_DECLARANTE>([](F_DECLARANTE &d) {
            // House number, telephone, epigraph and description are left out, and the save must
            // still pass without a message. With section 0 no epigraph has to be typed.
            const QList<std::pair<int, QString>> campos = {
                {0, "12345678Z"}, {1, "ARANA GOÑI ANE"}, {2, "CL"},     {3, "MAYOR"},
                {9, "KARVENIA"},  {10, "ERLANDA"},       {11, "19001"}, {13, "0"}};
            for (const auto &[i, t] : campos) {
                QLineEdit *e =
                    d.findChild<ctlTextBox *>(QStringLiteral("txt_%1").arg(i))->cajaInterna();
                e->setFocus();
                QTest::keyClicks(e, t);
                // Tab leaves the box, which runs the form's step for it before the next one is
                // filled.
                QTest::keyClick(e, Qt::Key_Tab);
            }
            QTest::mouseClick(d.findChild<QPushButton *>("cmd_0"), Qt::LeftButton);
            // A refused save leaves the form open; cancelling it lets the click on the list return
            // and the checks report the failure.
            if (d.isVisible())
                QTest::mouseClick(d.findChild<QPushButton *>("cmd_1"), Qt::LeftButton);
        });
        platform::ScopedMessageRecorder rec;
        QTest::mouseClick(cmd(w, 0), Qt::LeftButton);
        QCOMPARE(rec->texts().join("|"), QString());
        // The list has reloaded by itself after the save: ZETA SA and the new one.
        QCOMPARE(filas(w), 2);

        // The saved declarant is the selected one; a cancelled modify keeps it selected.
        for (int vez = 0; vez < 2; ++vez) {
            QString cargado;
            whenModal<F_DECLARANTE>([&cargado](F_DECLARANTE &d) {
                cargado = d.findChild<ctlTextBox *>("txt_0")->Text() + "|" +
                          d.findChild<ctlTextBox *>("txt_1")->Text();
                QTest::mouseClick(d.findChild<QPushButton *>("cmd_1"), Qt::LeftButton);
            });
            // The click returns once the handler has cancelled the form, so cargado is already
            // filled for the comparison.
            QTest::mouseClick(cmd(w, 1), Qt::LeftButton);
            QCOMPARE(cargado, "12345678Z|ARANA GOÑI ANE");
        }

        // Delete answered No, then Yes.
        rec->script(platform::Answer::No);
        // The scripted answer is given to the question this click raises. With No, both rows must
        // remain.
        QTest::mouseClick(cmd(w, 2), Qt::LeftButton);
        QCOMPARE(rec->texts(), QStringList{kPan2});
        QCOMPARE(rec->titles(), QStringList{"Borrar Declarante"});
        QCOMPARE(filas(w), 2);
        // Clears the messages already checked, so they do not mix with those of the next step.
        rec->clear();
        rec->script(platform::Answer::Yes);
        QTest::mouseClick(cmd(w, 2), Qt::LeftButton);
        QCOMPARE(filas(w), 1);
        QCOMPARE(q("SELECT COUNT(*) FROM PERSONAS WHERE NIF = '12345678Z'")[0][0], "0");

        // Gone from another workstation: nothing opens and the list reloads empty.
        QVERIFY(q("DELETE FROM DECLARANTES").isEmpty());
        // Just the DECLARANTES row was removed; the person ZETA SA is still in PERSONAS and must
        // not be listed on that account. The grid still shows the old row until the click.
        rec->clear();
        QTest::mouseClick(cmd(w, 1), Qt::LeftButton);
        QCOMPARE(testsupport::pendingModals(), 0);
        // A disabled button shows that the list noticed the loss and has no row left to act on.
        QVERIFY(!cmd(w, 1)->isEnabled());

        QTest::mouseClick(cmd(w, 4), Qt::LeftButton);
    }

    // The row the user picked is the one acted on, also after a click below the last row
    // or a Ctrl+click on the picked row: the grid keeps it highlighted. Its declarations
    // go with it: the NIF made again has none.
    void actsOnTheRowTheUserPicked_data()
    {
        QTest::addColumn<QString>("despues");
        QTest::newRow("click on the row") << "";
        QTest::newRow("then below the last row") << "debajo";
        QTest::newRow("then Ctrl+click on it") << "control";
    }
    void actsOnTheRowTheUserPicked()
    {
        QFETCH(QString, despues);
        m_prog = std::make_unique<maintest::ProgramaArrancado>();
        QVERIFY(m_prog->ok());
        // Sorted the same way by NIF and by name, so nifs[2] is in grid row 3. The picked row is
        // in the middle: acting on the first or the last one by mistake would be noticed.
        const QStringList nifs = {"11111111H", "22222222J", "33333333P", "44444444A", "55555555K"};
        const QStringList nombres = {"ARANA", "BIDEA", "ETXEA", "GORBEA", "MENDIA"};
        for (int i = 0; i < nifs.size(); ++i)
            alta(nifs[i], nombres[i]);
        // Two declarations of the picked declarant, which must disappear, and one of another,
        // which must survive.
        QVERIFY(q("INSERT INTO DECLARACION110 (NIF, EJERCICIO, PERIODO, CONTADOR) VALUES "
                  "('33333333P', 2004, '1T', 1), ('33333333P', 2004, '2T', 2), "
                  "('11111111H', 2004, '1T', 3)")
                    .isEmpty());
        auto *w = abrir();
        QVERIFY(w);
        auto *g = grid(w);
        QCOMPARE(filas(w), 5);
        QCOMPARE(g->TextMatrix(3, 0), QStringLiteral("33333333P"));

        // Takes a grid row, heading included, and gives the centre of its cell in viewport
        // coordinates. The model does not count the fixed rows: grid row 3 is model row 2.
        auto centro = [g](int fila) {
            return g->visualRect(g->model()->index(fila - g->FixedRows(), 1)).center();
        };
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centro(3));
        if (despues == "debajo") {
            const QRect ultima = g->visualRect(g->model()->index(4, 1));
            // 20 pixels under the fifth and last row. The two checks that follow make sure that
            // the point is still inside the viewport and on no row; otherwise the click would test
            // something else.
            const QPoint abajo(ultima.center().x(), ultima.bottom() + 20);
            QVERIFY(abajo.y() < g->viewport()->height());
            QVERIFY(!g->indexAt(abajo).isValid());
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, abajo);
        } else if (despues == "control") {
            // In a plain Qt view a Ctrl+click can deselect a selected row; here it has to stay
            // selected.
            QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, centro(3));
        }
        // The highlighted row and RowSel() are checked separately, because what the user sees and
        // what the buttons use must agree.
        const QModelIndexList marcadas = g->selectionModel()->selectedRows();
        QCOMPARE(marcadas.size(), 1);
        QCOMPARE(marcadas.first().row() + g->FixedRows(), 3);
        QCOMPARE(g->RowSel(), 3);

        QString cargado;
        whenModal<F_DECLARANTE>([&cargado](F_DECLARANTE &d) {
            cargado = d.findChild<ctlTextBox *>("txt_0")->Text();
            QTest::mouseClick(d.findChild<QPushButton *>("cmd_1"), Qt::LeftButton);
        });
        QTest::mouseClick(cmd(w, 1), Qt::LeftButton);
        QCOMPARE(cargado, QStringLiteral("33333333P"));

        platform::ScopedMessageRecorder rec;
        rec->script(platform::Answer::Yes);
        QTest::mouseClick(cmd(w, 2), Qt::LeftButton);
        QCOMPARE(rec->texts(), QStringList{kPan2});
        QCOMPARE(filas(w), 4);
        QCOMPARE(q("SELECT NIF FROM PERSONAS ORDER BY NIF"),
                 (QList<QStringList>{{"11111111H"}, {"22222222J"}, {"44444444A"}, {"55555555K"}}));
        // Counters 1 and 2 went with their declarant; counter 3 belongs to 11111111H and stays.
        QCOMPARE(q("SELECT NIF, CONTADOR FROM DECLARACION110"),
                 (QList<QStringList>{{"11111111H", "3"}}));
        alta("33333333P", "BERRIA");
        QCOMPARE(q("SELECT COUNT(*) FROM DECLARACION110 WHERE NIF = '33333333P'")[0][0], "0");
        QTest::mouseClick(cmd(w, 4), Qt::LeftButton);
    }

    // A second program locks the only declarant, the buttons are tried against that lock, and then
    // again once the other program has left.
    void locksOfAnotherWorkstation()
    {
        m_prog = std::make_unique<maintest::ProgramaArrancado>(kIniRed);
        QVERIFY(m_prog->ok());
        alta("A58818501", "ZETA SA");
        // Without network mode the rest of the test would say nothing about locks, so this is
        // checked first.
        QVERIFY(VarGlobal::goGestorRed->booModoRed());
        auto *w = abrir();
        QVERIFY(w);
        maintest::ProgramaRed otro(m_prog->programa());
        // arrancar() must return some text; an empty one counts as a failed start. Both programs
        // use the same folder, and so the same network file.
        QVERIFY(!otro.arrancar(m_prog->programa() + "/_Usuarios",
                               m_prog->programa() + "/WQ11003RED.MDB")
                     .isEmpty());
        // The lock is named by its kind and the NIF, so it covers this one declarant.
        QCOMPARE(otro.orden({"lock", "DECLARANTE", "A58818501"}), "OK");

        platform::ScopedMessageRecorder rec;
        // One refusal is expected for each click. No answer is scripted for the delete, because
        // the lock must stop it before the question is asked.
        for (int i : {1, 2, 3})
            QTest::mouseClick(cmd(w, i), Qt::LeftButton);
        QCOMPARE(rec->texts(), (QStringList{kPan19, kPan19, kPan19}));
        QCOMPARE(rec->titles().value(0), "Lista de Declarantes");
        QCOMPARE(filas(w), 1);
        QCOMPARE(q("SELECT COUNT(*) FROM PERSONAS")[0][0], "1");

        rec->clear();
        // The NIF change is refused with a different message, about the data being in use and not
        // about this declarant being modified.
        QTest::mouseClick(cmd(w, 5), Qt::LeftButton);
        QCOMPARE(rec->texts(), QStringList{kPan6});
        // The other program has to be gone before the next attempt, or the NIF change would be
        // refused again.
        QVERIFY(otro.salir());

        // Alone again: the NIF change opens.
        rec->clear();
        whenModal<F_NIF>([](F_NIF &d) {
            QLineEdit *e = d.findChild<ctlTextBox *>("Txt_0")->cajaInterna();
            e->setFocus();
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Delete);
            QTest::keyClicks(e, "B58818508");
            // The new NIF is typed but the form is cancelled: the point here is that it opens, not
            // that it changes anything.
            QTest::mouseClick(d.findChild<QPushButton *>("Cmd_1"), Qt::LeftButton);
        });
        QTest::mouseClick(cmd(w, 5), Qt::LeftButton);
        QCOMPARE(rec->texts().join("|"), QString());
        // Having opened and closed the NIF change, the program must still be connected to the
        // network.
        QVERIFY(VarGlobal::goGestorRed->booConectado());
        QTest::mouseClick(cmd(w, 4), Qt::LeftButton);
    }
};

// As the class is declared in this .cpp file, the moc output included below is needed for it to
// link.
QZ_REGISTER_TEST(tst_F_DECLARANTE_LISTA)
#include "tst_F_DECLARANTE_LISTA.moc"
