/*
 * Exercises the period window in its own modal loop against the DECLARACION110 table of a started
 * program. Each test sets the window's public fields, registers a handler with whenModal and calls
 * exec(), which does not return until the handler has closed the window. The same fields then
 * carry the result, and the message recorder and a direct query show what was asked and what was
 * written. init() rewrites the two rows before each test and each data row, so a test may move or
 * delete them freely.
 */
#include "../platform/db/DbFixture.h"
#include "GestorVentanas.h"
#include "ProgramaArrancado.h"
#include "TestRegistry.h"
#include "main/F_PERIODO.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace mainprogram;

// Needed for the answer to be a column type in the data tables.
Q_DECLARE_METATYPE(platform::Answer)

namespace {

// The two questions are compared word for word: kCls5 for a large company with a quarter, kCls6
// for another declarant with a month.
const QString kCls5 =
    "El declarante es una gran empresa y el periodo elegido es trimestral. ¿Desea continuar?";
const QString kCls6 =
    "El declarante no es una gran empresa y el periodo elegido es mensual. ¿Desea continuar?";

// Picks the period entry at `posicion` with the keyboard.
void elegirPeriodo(F_PERIODO &w, int posicion)
{
    // Home first makes the result independent of the preselected entry; then one Down per step.
    // Position 4 is therefore the fifth entry, "05M", and position 12 the first quarter, "1T".
    auto *cbo = w.findChild<QComboBox *>("CboPeriodo");
    cbo->setFocus();
    QTest::keyClick(cbo, Qt::Key_Home);
    for (int i = 0; i < posicion; ++i)
        QTest::keyClick(cbo, Qt::Key_Down);
}

// Button 0 accepts and button 1 cancels in this window.
void pulsar(F_PERIODO &w, int boton)
{
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Cmd_%1").arg(boton)),
                      Qt::LeftButton);
}

} // namespace

class tst_F_PERIODO : public QObject
{
    Q_OBJECT

    std::unique_ptr<maintest::ProgramaArrancado> m_prog;

    // Queries the data file directly, past the window's own code. A NULL comes back as the text
    // "<NULL>", and the tests expect an empty list from statements that return no rows.
    QList<QStringList> q(const QString &sql) { return dbtest::rawQuery(m_prog->datos(), sql); }

private Q_SLOTS:
    void initTestCase()
    {
        // Started once for all the tests; only the table rows are renewed between them.
        m_prog = std::make_unique<maintest::ProgramaArrancado>();
        QVERIFY(m_prog->ok());
    }
    void init()
    {
        QVERIFY(q("DELETE FROM DECLARACION110").isEmpty());
        // MODELO starts as NULL so that an update shows even when the period stays the same. The
        // second row has the same declarant and year, which reveals an update that reaches further
        // than its CONTADOR.
        QVERIFY(q("INSERT INTO DECLARACION110 (NIF, EJERCICIO, PERIODO, CONTADOR, MODELO) "
                  "VALUES ('12345678Z', 2004, '2T', 5, NULL), "
                  "('12345678Z', 2004, '7X', 6, NULL)")
                    .isEmpty());
    }
    // A handler still waiting here means that the window it was meant for never opened.
    void cleanup() { QCOMPARE(testsupport::pendingModals(), 0); }
    void cleanupTestCase() { m_prog.reset(); }

    // A new declaration: the year is 2004 whatever today's, the period today's month - 1
    // unless another is picked; a large company picking a quarter, or another declarant a
    // month, is asked.
    void confirmations_data()
    {
        QTest::addColumn<bool>("gran");
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<int>("posicion"); // -1: the preselected entry
        QTest::addColumn<platform::Answer>("respuesta");
        QTest::addColumn<QString>("pregunta");
        QTest::addColumn<QString>("periodo"); // "" when the answer keeps the window open

        const auto si = platform::Answer::Yes;
        const auto no = platform::Answer::No;
        // Entries 0 to 11 are the months and 12 to 15 the quarters, so 12 gives "1T" and 15 gives
        // "4T".
        QTest::newRow("large, quarter, yes")
            << true << QDate(2004, 5, 3) << 12 << si << kCls5 << "1T";
        QTest::newRow("large, quarter, no") << true << QDate(2004, 5, 3) << 15 << no << kCls5 << "";
        // No question is expected in this row, so the scripted answer stays unused; the same goes
        // for the last row.
        QTest::newRow("large, month") << true << QDate(2004, 5, 3) << -1 << si << ""
                                      << "05M";
        QTest::newRow("other, month, yes")
            << false << QDate(2026, 3, 15) << -1 << si << kCls6 << "03M";
        // The last day of December preselects entry 12 - 1 = 11, while the year offered must still
        // be 2004 and not 2003.
        QTest::newRow("other, month, no")
            << false << QDate(2003, 12, 31) << -1 << no << kCls6 << "";
        QTest::newRow("other, quarter") << false << QDate(2004, 1, 1) << 15 << no << ""
                                        << "4T";
    }
    void confirmations()
    {
        QFETCH(bool, gran);
        QFETCH(QDate, hoy);
        QFETCH(int, posicion);
        QFETCH(platform::Answer, respuesta);
        QFETCH(QString, pregunta);
        QFETCH(QString, periodo);

        // The clock has to be fixed before the window exists, because the preselected month comes
        // from today's date: 15 March gives entry 2.
        platform::ScopedClock reloj(QDateTime(hoy, QTime(10, 0)));
        platform::ScopedMessageRecorder rec;
        rec->script(respuesta);
        F_PERIODO w;
        w.booAlta = true;
        w.booGran_Empresa = gran;
        QString ejercicioMostrado;
        // currentIndex() never returns -2, since -1 is already "nothing selected". A handler that
        // did not run is thus told apart from an empty selection.
        int preseleccion = -2;
        bool abierta = false;
        bool aceptadoAbierta = false;
        // Registered before exec(), which blocks. Everything that must be seen while the window is
        // open is copied out here and compared after the loop has ended.
        whenModal<F_PERIODO>([&](F_PERIODO &d) {
            ejercicioMostrado = d.findChild<QComboBox *>("CboEjercicio")->currentText();
            preseleccion = d.findChild<QComboBox *>("CboPeriodo")->currentIndex();
            if (posicion >= 0)
                elegirPeriodo(d, posicion);
            pulsar(d, 0);
            abierta = d.isVisible();
            if (abierta) {
                // After a "No" the window is still open with booAceptar already true, but with
                // period and year empty. The cancel click below then has to turn booAceptar back
                // to false, which is checked after exec().
                aceptadoAbierta = d.booAceptar && d.strPeriodo.isEmpty() && d.lngEjercicio == 0;
                // Without this click exec() would not return after a refused period.
                pulsar(d, 1);
            }
        });
        w.exec();
        QCOMPARE(ejercicioMostrado, "2004");
        QCOMPARE(preseleccion, hoy.month() - 1);
        // The whole list is compared, so a missing question and an extra one both fail.
        QCOMPARE(rec->texts(), pregunta.isEmpty() ? QStringList() : QStringList{pregunta});
        if (!pregunta.isEmpty())
            QCOMPARE(rec->titles(), QStringList{"Cambio de periodo"});
        QCOMPARE(abierta, periodo.isEmpty());
        QCOMPARE(aceptadoAbierta, periodo.isEmpty());
        QCOMPARE(w.booAceptar, !periodo.isEmpty());
        QCOMPARE(w.strPeriodo, periodo);
        // The year is only handed back with an accepted period; otherwise it stays 0.
        QCOMPARE(w.lngEjercicio, periodo.isEmpty() ? 0 : 2004);
        // A new declaration's choice writes nothing.
        QCOMPARE(q("SELECT PERIODO, MODELO FROM DECLARACION110 WHERE CONTADOR = 5"),
                 (QList<QStringList>{{"2T", "<NULL>"}}));
    }

    // A change of period moves the row; the current period is preselected, and the update
    // runs even when nothing changed.
    void changeOfPeriod_data()
    {
        QTest::addColumn<int>("posicion");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("modelo");
        // The period decides the model: a month is stored as 111 and a quarter as 110. The month
        // also raises the kCls6 question, as booGran_Empresa is not set in this test.
        QTest::newRow("to a month") << 4 << "05M"
                                    << "111";
        QTest::newRow("unchanged") << -1 << "2T"
                                   << "110";
    }
    void changeOfPeriod()
    {
        QFETCH(int, posicion);
        QFETCH(QString, periodo);
        QFETCH(QString, modelo);
        platform::ScopedMessageRecorder rec;
        // Used by the month row only; the unchanged quarter asks nothing.
        rec->script(platform::Answer::Yes);
        F_PERIODO w;
        w.booAlta = false;
        w.strNif = "12345678Z";
        w.lngEjercicio = 2004;
        // Goes in as the current period and comes out as the chosen one, so the row "to a month"
        // must see it change from "2T" to "05M".
        w.strPeriodo = "2T";
        w.lngContador = 5;
        int preseleccion = -2;
        whenModal<F_PERIODO>([&](F_PERIODO &d) {
            preseleccion = d.findChild<QComboBox *>("CboPeriodo")->currentIndex();
            if (posicion >= 0)
                elegirPeriodo(d, posicion);
            pulsar(d, 0);
        });
        w.exec();
        // "2T" is the second quarter: 12 months come first, so its entry is 12 + 1 = 13.
        QCOMPARE(preseleccion, 13);
        QVERIFY(w.booAceptar);
        QCOMPARE(w.strPeriodo, periodo);
        QCOMPARE(w.lngEjercicio, 2004);
        QCOMPARE(rec->texts(), modelo == "111" ? QStringList{kCls6} : QStringList());
        // For the unchanged period the only trace of the update is MODELO going from NULL to
        // "110".
        QCOMPARE(q("SELECT EJERCICIO, PERIODO, MODELO FROM DECLARACION110 WHERE CONTADOR = 5"),
                 (QList<QStringList>{{"2004", periodo, modelo}}));
        // The other declaration of the same declarant and year must keep its code.
        QCOMPARE(q("SELECT PERIODO FROM DECLARACION110 WHERE CONTADOR = 6"),
                 (QList<QStringList>{{"7X"}}));
    }

    // A code missing from the list selects nothing: accept is refused under "Cmd Click"
    // and the window stays open until cancelled.
    void codeNotInList()
    {
        platform::ScopedMessageRecorder rec;
        F_PERIODO w;
        w.strNif = "12345678Z";
        // booAlta keeps its initial value in this test; the fields describe the existing row 6,
        // whose code "7X" the list does not offer.
        w.lngEjercicio = 2004;
        w.strPeriodo = "7X";
        w.lngContador = 6;
        int preseleccion = -2;
        bool abierta = false;
        whenModal<F_PERIODO>([&](F_PERIODO &d) {
            preseleccion = d.findChild<QComboBox *>("CboPeriodo")->currentIndex();
            pulsar(d, 0);
            abierta = d.isVisible();
            // Cancelled here because the refused accept leaves the window, and with it exec(),
            // running.
            pulsar(d, 1);
        });
        w.exec();
        // Qt's value for a combo box with no current entry.
        QCOMPARE(preseleccion, -1);
        QVERIFY(abierta);
        QCOMPARE(rec->titles(), QStringList{"Cmd Click"});
        QVERIFY(!w.booAceptar);
        // Cancelling empties the fields that went in as "7X" and 2004, so a caller must not read
        // them as the old values.
        QCOMPARE(w.strPeriodo, "");
        QCOMPARE(w.lngEjercicio, 0);
        QCOMPARE(q("SELECT PERIODO, MODELO FROM DECLARACION110 WHERE CONTADOR = 6"),
                 (QList<QStringList>{{"7X", "<NULL>"}}));
    }

    // A declaration removed elsewhere is not reported as moved.
    void rowGone()
    {
        // Removed before the window opens, so the update by CONTADOR 5 finds no row to change.
        QVERIFY(q("DELETE FROM DECLARACION110 WHERE CONTADOR = 5").isEmpty());
        platform::ScopedMessageRecorder rec;
        F_PERIODO w;
        w.strNif = "12345678Z";
        w.lngEjercicio = 2004;
        w.strPeriodo = "2T";
        w.lngContador = 5;
        bool abierta = false;
        whenModal<F_PERIODO>([&](F_PERIODO &d) {
            // Entry 14 is "3T". A quarter raises no question for a declarant that is not a large
            // company, which leaves the failed update as the only source of a message.
            elegirPeriodo(d, 14);
            pulsar(d, 0);
            abierta = d.isVisible();
            pulsar(d, 1);
        });
        w.exec();
        QVERIFY(abierta);
        QCOMPARE(rec->messages().size(), size_t(1)); // the database interface's box
        QVERIFY(!w.booAceptar);
        QCOMPARE(q("SELECT COUNT(*) FROM DECLARACION110 WHERE PERIODO = '3T'")[0][0], "0");
    }

    // Cancel, by its button or by Esc, returns nothing and changes nothing, in both modes;
    // the texts follow the language.
    void cancel_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<bool>("alta");
        QTest::addColumn<int>("como"); // 0 Cancelar, 1 Esc, 2 the window manager's close
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<QString>("texto");
        // In change mode the visible text is the translated name of "2T"; in the new-declaration
        // rows it is the month of the fixed clock, May.
        QTest::newRow("Basque, change, Cancelar") << "E" << false << 0 << "Aldi-aldaketa"
                                                  << "Aldia"
                                                  << "Bigarren hiruhilekoa";
        QTest::newRow("Basque, change, Esc") << "E" << false << 1 << "Aldi-aldaketa"
                                             << "Aldia"
                                             << "Bigarren hiruhilekoa";
        QTest::newRow("Spanish, change, Esc") << "C" << false << 1 << "Cambio de periodo"
                                              << "Periodo"
                                              << "Segundo trimestre";
        QTest::newRow("Spanish, new, Esc") << "C" << true << 1 << "Cambio de periodo"
                                           << "Periodo"
                                           << "Mayo";
        // Asking the window manager to close a window needs a real X server, so these rows exist
        // only on that platform.
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            QTest::newRow("Basque, new, close") << "E" << true << 2 << "Aldi-aldaketa"
                                                << "Aldia"
                                                << "Maiatza";
            QTest::newRow("Spanish, change, close") << "C" << false << 2 << "Cambio de periodo"
                                                    << "Periodo"
                                                    << "Segundo trimestre";
        }
    }
    void cancel()
    {
        QFETCH(QString, idioma);
        QFETCH(bool, alta);
        QFETCH(int, como);
        QFETCH(QString, titulo);
        QFETCH(QString, etiqueta);
        QFETCH(QString, texto);
        platform::ScopedClock reloj(QDateTime(QDate(2004, 5, 3), QTime(10, 0)));
        platform::ScopedMessageRecorder rec;
        F_PERIODO w;
        w.strIdioma = idioma;
        w.booAlta = alta;
        // In new-declaration mode the identifying fields are left at their initial values.
        if (!alta) {
            w.strNif = "12345678Z";
            w.lngEjercicio = 2004;
            w.strPeriodo = "2T";
            w.lngContador = 5;
        }
        QString tituloVisto, etiquetaVista, textoVisto;
        // Starts as true so that the test fails if the handler never gets to look at the window.
        bool abierta = true;
        whenModal<F_PERIODO>([&](F_PERIODO &d) {
            tituloVisto = d.windowTitle();
            etiquetaVista = d.findChild<QLabel *>("Lbl_1")->text();
            textoVisto = d.findChild<QComboBox *>("CboPeriodo")->currentText();
            // Moves away from the preselected entry first, so that cancelling has a change to
            // discard.
            elegirPeriodo(d, 0);
            if (como == 1) {
                // Where the user's key goes: the list that has the focus.
                QVERIFY(d.focusWidget());
                QTest::keyClick(d.focusWidget(), Qt::Key_Escape);
            } else if (como == 2) {
                QVERIFY(QTest::qWaitForWindowExposed(&d));
                QVERIFY(testsupport::pedirCierreAlGestor(&d));
                // The close request travels through the window manager and takes effect later,
                // hence the retry.
                QTRY_VERIFY(!d.isVisible());
            } else {
                pulsar(d, 1);
            }
            abierta = d.isVisible();
            // If the chosen way of cancelling did not work, the button ends exec(); the test then
            // fails on the value of abierta instead of hanging.
            if (abierta)
                pulsar(d, 1);
        });
        w.exec();
        QVERIFY(!abierta);
        QCOMPARE(tituloVisto, titulo);
        QCOMPARE(etiquetaVista, etiqueta);
        QCOMPARE(textoVisto, texto);
        QVERIFY(!w.booAceptar);
        QCOMPARE(w.strPeriodo, "");
        QCOMPARE(w.lngEjercicio, 0);
        QVERIFY(rec->texts().isEmpty());
        QCOMPARE(q("SELECT PERIODO FROM DECLARACION110 WHERE CONTADOR = 5"),
                 (QList<QStringList>{{"2T"}}));
    }
};

QZ_REGISTER_TEST(tst_F_PERIODO)
#include "tst_F_PERIODO.moc"
