#include "../platform/db/DbFixture.h"
#include "AlMostrarEntrada.h"
#include "Captions.h"
#include "DialogDriver.h"
#include "ProgramaArrancado.h"
#include "ProgramaRed.h"
#include "Teclado.h"
#include "TestRegistry.h"
#include "WindowActivation.h"
#include "database/clsInterfazAlmacDAO36.h"
#include "main/F_DECLARACION110.h"
#include "main/F_DECLARACION_LISTA.h"
#include "main/F_DECLARANTE_LISTA.h"
#include "main/F_PERIODO.h"
#include "main/VarGlobal.h"
#include "main/ctlTextBox.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "platform/db/Database.h"
#include "screens/FlexGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace mainprogram;
using maintest::caja;
using maintest::escribir;

namespace {

const QString kNif = "A58818501";
const QString kPan1 = "¿Desea borrar la declaración seleccionada?";
const QString kPan6 = "Otro usuario está utilizando los datos. Inténtelo de nuevo cuando termine.";
const QByteArray kIniRed =
    "[Instalacion]\r\nPrimeraVez=N\r\n[Configuracion Red]\r\nHabilitado=Si\r\n";
// Position of a period in the period window's list.
constexpr int k2T = 13;
constexpr int k3T = 14;

QPushButton *cmd(QWidget *w, const char *nombre, int i)
{
    return w->findChild<QPushButton *>(QStringLiteral("%1_%2").arg(QLatin1String(nombre)).arg(i));
}

// A click on a row of a grid, in a shown column.
void elegir(screens::FlexGrid *g, int fila, int columna = 3)
{
    QTableWidgetItem *celda = g->item(fila - g->FixedRows(), columna);
    QVERIFY(celda);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(celda).center());
    QApplication::processEvents();
}

// The period window: the period at a position of its list, then accept.
void elegirPeriodo(int posicion)
{
    whenModal<F_PERIODO>([posicion](F_PERIODO &d) {
        d.findChild<QComboBox *>("CboPeriodo")->setCurrentIndex(posicion);
        QTest::mouseClick(cmd(&d, "Cmd", 0), Qt::LeftButton);
    });
}

// Another process holding the data database open: a shared flock on its lock file.
class OtroConLaBase
{
public:
    explicit OtroConLaBase(const QString &lck)
    {
        m_p.start(QStringLiteral("flock"), {QStringLiteral("-s"), lck, QStringLiteral("cat")});
        m_p.waitForStarted(10000);
        // cat runs once the lock is held: its echo says so.
        m_p.write("x\n");
        m_ok = m_p.waitForReadyRead(10000) && m_p.readAll().startsWith("x");
    }
    ~OtroConLaBase()
    {
        m_p.closeWriteChannel();
        if (!m_p.waitForFinished(10000))
            m_p.kill();
        m_p.waitForFinished(10000);
    }
    bool ok() const { return m_ok; }

private:
    QProcess m_p;
    bool m_ok = false;
};

// Whether a process could open the data database shared now (no exclusive holder).
bool compartible(const QString &lck)
{
    QProcess p;
    p.start(QStringLiteral("flock"),
            {QStringLiteral("-n"), QStringLiteral("-s"), lck, QStringLiteral("true")});
    p.waitForFinished(10000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

class tst_F_DECLARACION_LISTA : public QObject
{
    Q_OBJECT

    std::unique_ptr<maintest::ProgramaArrancado> m_prog;
    QList<QStringList> q(const QString &sql) { return dbtest::rawQuery(m_prog->datos(), sql); }

    bool arrancar(const QByteArray &ini = "[Instalacion]\r\nPrimeraVez=N\r\n")
    {
        m_prog = std::make_unique<maintest::ProgramaArrancado>(ini);
        return m_prog->ok();
    }
    void declarante(const QString &nif, const QString &nombre, const QString &gran = "N")
    {
        QVERIFY(
            q(QString("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('%1', '%2')").arg(nif, nombre))
                .isEmpty());
        QVERIFY(q(QString("INSERT INTO DECLARANTES (NIF, GRAN_EMPRESA) VALUES ('%1', '%2')")
                      .arg(nif, gran))
                    .isEmpty());
    }
    void declaracion(const QString &periodo, int contador, int partida01 = 0,
                     const QString &nif = kNif)
    {
        const QString modelo = periodo.endsWith('M') ? "111" : "110";
        // Perceptors of box 01 with their amount and withholding (boxes 12 and 23).
        QVERIFY(q(QString("INSERT INTO DECLARACION110 (NIF, EJERCICIO, PERIODO, CONTADOR, MODELO, "
                          "PARTIDA01, PARTIDA12, PARTIDA23) VALUES ('%1', 2004, '%2', %3, '%4', "
                          "%5, %6, %7)")
                      .arg(nif, periodo)
                      .arg(contador)
                      .arg(modelo)
                      .arg(partida01)
                      .arg(partida01 ? 1000 : 0)
                      .arg(partida01 ? 100 : 0))
                    .isEmpty());
    }

    // The declarant list from the main menu, then its declarations button on the selected
    // declarant.
    F_DECLARACION_LISTA *abrir()
    {
        m_prog->mdi()->findChild<QAction *>("MnuDec_1")->trigger();
        QApplication::processEvents();
        auto *lista = m_prog->mdi()->findChild<F_DECLARANTE_LISTA *>();
        if (!lista)
            return nullptr;
        QTest::mouseClick(cmd(lista, "Cmd", 3), Qt::LeftButton);
        QApplication::processEvents();
        return m_prog->mdi()->findChild<F_DECLARACION_LISTA *>();
    }
    static screens::FlexGrid *grid(QWidget *w)
    {
        return w->findChild<screens::FlexGrid *>("grdDeclaraciones");
    }
    // Rows that show a declaration (an empty list keeps one empty row).
    static int filas(QWidget *w)
    {
        int n = 0;
        for (int r = grid(w)->FixedRows(); r < grid(w)->Rows(); ++r)
            n += !grid(w)->TextMatrix(r, 0).isEmpty();
        return n;
    }
    // Year, period and counter of a row (the selected one by default).
    static QString fila(QWidget *w, int r = -1)
    {
        auto *g = grid(w);
        if (r < 0)
            r = g->RowSel();
        return g->TextMatrix(r, 1).trimmed() + "/" + g->TextMatrix(r, 6).trimmed() + "/" +
               QString::number(g->TextMatrix(r, 2).toInt());
    }
    QString lck() const { return platform::db::Database::lockFilePath(m_prog->datos()); }

private Q_SLOTS:
    void init() { platform::setNowForTests(QDateTime(QDate(2004, 5, 20), QTime(10, 0))); }
    void cleanup()
    {
        m_prog.reset();
        testsupport::clearModals();
        platform::setNowForTests(QDateTime());
    }

    // From the declarant list to the declarant's declarations and back: the declarant's
    // lock is held meanwhile and released on the way back.
    void fromTheDeclarantListAndBack()
    {
        QVERIFY(arrancar(kIniRed));
        declarante(kNif, "ZETA SA");
        declarante("12345678Z", "ARANA ANE");
        maintest::ProgramaRed otro(m_prog->programa());
        QVERIFY(!otro.arrancar(m_prog->programa() + "/_Usuarios",
                               m_prog->programa() + "/WQ11003RED.MDB")
                     .isEmpty());
        m_prog->mdi()->findChild<QAction *>("MnuDec_1")->trigger();
        QApplication::processEvents();
        auto *declarantes = m_prog->mdi()->findChild<F_DECLARANTE_LISTA *>();
        QVERIFY(declarantes);
        // Sorted by name: ZETA SA is the second row.
        auto *gd = declarantes->findChild<screens::FlexGrid *>("grdDeclarantes");
        elegir(gd, 2, 1);
        QCOMPARE(gd->TextMatrix(gd->RowSel(), 0), kNif);
        platform::ScopedMessageRecorder rec;
        QTest::mouseClick(cmd(declarantes, "Cmd", 3), Qt::LeftButton);
        QTRY_VERIFY(!m_prog->mdi()->findChild<F_DECLARANTE_LISTA *>());
        auto *w = m_prog->mdi()->findChild<F_DECLARACION_LISTA *>();
        QVERIFY(w);
        QCOMPARE(rec->texts().join("|"), QString());
        QCOMPARE(m_prog->mdi()->mdiArea()->subWindowList().size(), 1);
        auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        QVERIFY(sub && sub->isMaximized());
        QVERIFY(!(sub->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(w->windowTitle(), "Lista de declaraciones");
        QCOMPARE(w->findChild<QLabel *>("lblDat_0")->text(), " ZETA SA");
        QCOMPARE(cmd(w, "Cmd", 3)->text(), "Modificar &Periodo");
        // No declarations: only new and back.
        QCOMPARE(filas(w), 0);
        for (int i : {1, 2, 3})
            QVERIFY(!cmd(w, "Cmd", i)->isEnabled());
        QVERIFY(cmd(w, "Cmd", 0)->isEnabled() && cmd(w, "Cmd", 4)->isEnabled());
        QVERIFY(otro.orden({"lock", "DECLARANTE", kNif}).startsWith("FAIL"));
        QCOMPARE(otro.orden({"lock", "DECLARANTE", "12345678Z"}), "OK");
        QCOMPARE(otro.orden({"unlock", "DECLARANTE", "12345678Z"}), "OK");
        // The declarant menu keeps this list, and with it the declarant's lock.
        m_prog->mdi()->findChild<QAction *>("MnuDec_1")->trigger();
        QApplication::processEvents();
        QVERIFY(!m_prog->mdi()->findChild<F_DECLARANTE_LISTA *>());
        QCOMPARE(m_prog->mdi()->mdiArea()->subWindowList().size(), 1);
        QVERIFY(otro.orden({"lock", "DECLARANTE", kNif}).startsWith("FAIL"));

        QTest::mouseClick(cmd(w, "Cmd", 4), Qt::LeftButton);
        QTRY_VERIFY(!m_prog->mdi()->findChild<F_DECLARACION_LISTA *>());
        declarantes = m_prog->mdi()->findChild<F_DECLARANTE_LISTA *>();
        QVERIFY(declarantes);
        gd = declarantes->findChild<screens::FlexGrid *>("grdDeclarantes");
        QCOMPARE(gd->TextMatrix(gd->RowSel(), 0), kNif);
        QCOMPARE(otro.orden({"lock", "DECLARANTE", kNif}), "OK");
        QVERIFY(otro.salir());
        // No box on the way, not even for the declarant list's caption.
        QCOMPARE(rec->texts().join("|"), QString());
    }

    // A declarant gone from another workstation opens no declaration list.
    void aDeclarantGoneOpensNothing()
    {
        QVERIFY(arrancar());
        declarante(kNif, "ZETA SA");
        m_prog->mdi()->findChild<QAction *>("MnuDec_1")->trigger();
        QApplication::processEvents();
        auto *declarantes = m_prog->mdi()->findChild<F_DECLARANTE_LISTA *>();
        QVERIFY(declarantes);
        QVERIFY(q("DELETE FROM DECLARANTES").isEmpty());
        QTest::mouseClick(cmd(declarantes, "Cmd", 3), Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY(!m_prog->mdi()->findChild<F_DECLARACION_LISTA *>());
        QVERIFY(!cmd(declarantes, "Cmd", 3)->isEnabled());
    }

    void columnsByLanguage_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("ancho5");
        QTest::addColumn<int>("ancho6");
        QTest::addColumn<QString>("texto");
        QTest::newRow("Spanish") << QByteArray("[Instalacion]\r\nPrimeraVez=N\r\n") << 5000 << 0
                                 << "Primer trimestre";
        QTest::newRow("Basque")
            << QByteArray("[Opciones]\r\nIdioma=E\r\n[Instalacion]\r\nPrimeraVez=N\r\n") << 0
            << 5000 << "Lehen hiruhilekoa";
    }
    void columnsByLanguage()
    {
        QFETCH(QByteArray, ini);
        QFETCH(int, ancho5);
        QFETCH(int, ancho6);
        QFETCH(QString, texto);
        QVERIFY(arrancar(ini));
        declarante(kNif, "ZETA SA");
        declarante("12345678Z", "ZUBIA ANE");
        // Sorted by year and the period's order; another declarant's are not listed.
        declaracion("4T", 3);
        declaracion("03M", 2);
        declaracion("1T", 1);
        declaracion("1T", 9, 0, "12345678Z");
        auto *w = abrir();
        QVERIFY(w);
        auto *g = grid(w);
        QCOMPARE(filas(w), 3);
        QCOMPARE(g->ColWidth(4), ancho5);
        QCOMPARE(g->ColWidth(5), ancho6);
        QCOMPARE(g->ColWidth(3), 1000);
        QCOMPARE(g->ColWidth(6), 1000);
        for (int c : {0, 1, 2, 7})
            QCOMPARE(g->ColWidth(c), 0);
        QCOMPARE(fila(w, 1), "2004/03M/2");
        QCOMPARE(fila(w, 2), "2004/1T/1");
        QCOMPARE(fila(w, 3), "2004/4T/3");
        QCOMPARE(g->TextMatrix(2, ancho5 ? 4 : 5).trimmed(), texto);
        QCOMPARE(g->TextMatrix(2, 3).trimmed(), "110");
        QCOMPARE(g->TextMatrix(1, 3).trimmed(), "111");
        // Both lists' captions whole in the language.
        testsupport::saveShot(m_prog->mdi(), QStringLiteral("LISTA_") + QTest::currentDataTag());
        QZ_VERIFY_CAPTIONS(w);
        QZ_VERIFY_CAPTIONS(m_prog->mdi()->findChild<F_DECLARANTE_LISTA *>());
        // The first row is selected; the row's buttons are enabled.
        QCOMPARE(g->RowSel(), 1);
        for (int i : {0, 1, 2, 3, 4})
            QVERIFY(cmd(w, "Cmd", i)->isEnabled());
    }

    // New: the period window, then the entry window, which the list waits for without
    // taking any command of its own; the saved declaration is selected afterwards.
    void newDeclarationIsSelectedAfterItsSave()
    {
        QVERIFY(arrancar());
        declarante(kNif, "ZETA SA");
        declaracion("1T", 1);
        declaracion("3T", 2);
        auto *w = abrir();
        QVERIFY(w);
        QCOMPARE(filas(w), 2);

        elegirPeriodo(k2T);
        QPointer<F_DECLARACION_LISTA> lista(w);
        bool ocupada = false;
        AlMostrarEntrada entrada([&](F_DECLARACION110 &d) {
            QVERIFY(d.booAlta);
            QVERIFY(d.booActivo);
            ocupada = lista->booOcupado();
            // The list's buttons do nothing meanwhile: no period window, no close.
            QTest::mouseClick(cmd(lista, "Cmd", 0), Qt::LeftButton);
            QTest::mouseClick(cmd(lista, "Cmd", 4), Qt::LeftButton);
            QApplication::processEvents();
            QVERIFY(lista);
            QCOMPARE(testsupport::pendingModals(), 0);
            escribir(d, 1, "3");
            escribir(d, 12, "1200");
            escribir(d, 23, "180");
            QTest::mouseClick(cmd(&d, "cmd", 0), Qt::LeftButton);
        });
        platform::ScopedMessageRecorder rec;
        QTest::mouseClick(cmd(w, "Cmd", 0), Qt::LeftButton);
        QVERIFY(entrada.hecho());
        QVERIFY(!entrada.abiertaTrasAccion());
        QVERIFY(ocupada);
        QVERIFY(lista);
        QCOMPARE(rec->texts().join("|"), QString());
        QVERIFY(!w->booOcupado());
        QVERIFY(!m_prog->mdi()->findChild<F_DECLARACION110 *>());
        QTRY_COMPARE(m_prog->mdi()->mdiArea()->subWindowList().size(), 1);
        const auto guardada =
            q("SELECT EJERCICIO, PERIODO, MODELO, CONTADOR, PARTIDA01 FROM DECLARACION110 "
              "WHERE PERIODO = '2T'");
        QCOMPARE(guardada.size(), 1);
        QCOMPARE(guardada[0].mid(0, 3), (QStringList{"2004", "2T", "110"}));
        QCOMPARE(guardada[0][4], "3");
        QCOMPARE(filas(w), 3);
        QCOMPARE(fila(w), "2004/2T/" + guardada[0][3]);
    }

    // A cancelled period window does nothing, not even a reload; an abandoned entry
    // window reloads and selects a declaration of the same period.
    void cancelledNewDeclaration()
    {
        QVERIFY(arrancar());
        declarante(kNif, "ZETA SA");
        declaracion("1T", 1);
        auto *w = abrir();
        QVERIFY(w);
        QCOMPARE(filas(w), 1);
        // Another workstation adds two declarations: only a reload shows them.
        declaracion("2T", 2);
        declaracion("3T", 3);

        whenModal<F_PERIODO>(
            [](F_PERIODO &d) { QTest::mouseClick(cmd(&d, "Cmd", 1), Qt::LeftButton); });
        platform::ScopedMessageRecorder rec;
        QTest::mouseClick(cmd(w, "Cmd", 0), Qt::LeftButton);
        QCOMPARE(testsupport::pendingModals(), 0);
        QCOMPARE(filas(w), 1);
        QVERIFY(!m_prog->mdi()->findChild<F_DECLARACION110 *>());

        elegirPeriodo(k3T);
        AlMostrarEntrada entrada([](F_DECLARACION110 &d) {
            escribir(d, 1, "7");
            QTest::mouseClick(cmd(&d, "cmd", 1), Qt::LeftButton);
        });
        QTest::mouseClick(cmd(w, "Cmd", 0), Qt::LeftButton);
        QVERIFY(entrada.hecho());
        QVERIFY(!entrada.abiertaTrasAccion());
        QCOMPARE(rec->texts().join("|"), QString());
        QCOMPARE(q("SELECT COUNT(*) FROM DECLARACION110")[0][0], "3");
        QCOMPARE(filas(w), 3);
        QCOMPARE(fila(w), "2004/3T/3");
    }

    // Modify opens the selected declaration with its counter; the grid's double click
    // does the same.
    void modifyTheSelectedDeclaration()
    {
        QVERIFY(arrancar());
        declarante(kNif, "ZETA SA");
        declaracion("1T", 4, 2);
        declaracion("2T", 5, 6);
        auto *w = abrir();
        QVERIFY(w);
        auto *g = grid(w);
        elegir(g, 2);
        QCOMPARE(fila(w), "2004/2T/5");

        QString vista;
        AlMostrarEntrada entrada([&vista](F_DECLARACION110 &d) {
            vista =
                QString("%1|%2|").arg(d.booAlta).arg(d.lngContador) + caja(d, 1)->Text().trimmed();
            escribir(d, 1, "8");
            QTest::mouseClick(cmd(&d, "cmd", 0), Qt::LeftButton);
        });
        platform::ScopedMessageRecorder rec;
        QTest::mouseClick(cmd(w, "Cmd", 1), Qt::LeftButton);
        QVERIFY(entrada.hecho());
        QVERIFY(!entrada.abiertaTrasAccion());
        QCOMPARE(rec->texts().join("|"), QString());
        QCOMPARE(vista, "0|5|6");
        QCOMPARE(q("SELECT PARTIDA01 FROM DECLARACION110 WHERE CONTADOR = 5")[0][0], "8");
        QCOMPARE(q("SELECT PARTIDA01 FROM DECLARACION110 WHERE CONTADOR = 4")[0][0], "2");
        QCOMPARE(fila(w), "2004/2T/5");

        // Double click on the first row, then cancel.
        vista.clear();
        AlMostrarEntrada otra([&vista](F_DECLARACION110 &d) {
            vista = QString::number(d.lngContador);
            QTest::mouseClick(cmd(&d, "cmd", 1), Qt::LeftButton);
        });
        elegir(g, 1);
        const QRect celda = g->visualItemRect(g->item(0, 3));
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, celda.center());
        QTRY_VERIFY(otra.hecho());
        QCOMPARE(vista, "4");
        QTRY_VERIFY(!m_prog->mdi()->findChild<F_DECLARACION110 *>());
        QCOMPARE(fila(w), "2004/1T/4");
    }

    // Delete asks first; No still reloads and keeps the declaration selected; Yes deletes
    // it and the first row is selected.
    void deleteAsksAndAlwaysReloads()
    {
        QVERIFY(arrancar());
        declarante(kNif, "ZETA SA");
        declaracion("1T", 1);
        declaracion("2T", 2);
        declaracion("3T", 3);
        auto *w = abrir();
        QVERIFY(w);
        auto *g = grid(w);
        elegir(g, 3);
        // Gone from another workstation: the reload after No shows it.
        QVERIFY(q("DELETE FROM DECLARACION110 WHERE CONTADOR = 1").isEmpty());

        // By its access key from the grid: the button takes the focus.
        platform::ScopedMessageRecorder rec;
        rec->script(platform::Answer::No);
        QVERIFY(testsupport::activate(m_prog->mdi()));
        g->setFocus();
        QTest::keyClick(g, Qt::Key_B, Qt::AltModifier);
        QTRY_COMPARE(rec->texts(), QStringList{kPan1});
        QCOMPARE(QApplication::focusWidget(), cmd(w, "Cmd", 2));
        QCOMPARE(rec->titles(), QStringList{"Borrar Declaración"});
        QCOMPARE(rec->messages()[0].icon, platform::Icon::Question);
        QCOMPARE(filas(w), 2);
        QCOMPARE(fila(w), "2004/3T/3");

        rec->clear();
        rec->script(platform::Answer::Yes);
        QTest::mouseClick(cmd(w, "Cmd", 2), Qt::LeftButton);
        QCOMPARE(rec->texts(), QStringList{kPan1});
        QCOMPARE(q("SELECT CONTADOR FROM DECLARACION110"), QList<QStringList>{{"2"}});
        QCOMPARE(filas(w), 1);
        QCOMPARE(fila(w), "2004/2T/2");

        rec->clear();
        rec->script(platform::Answer::Yes);
        QTest::mouseClick(cmd(w, "Cmd", 2), Qt::LeftButton);
        QCOMPARE(filas(w), 0);
        for (int i : {1, 2, 3})
            QVERIFY(!cmd(w, "Cmd", i)->isEnabled());
    }

    // The change of period holds the data database exclusively while the period window is
    // open, moves the row and selects it; shared access comes back afterwards.
    void changeOfPeriod()
    {
        QVERIFY(arrancar());
        declarante(kNif, "ZETA SA");
        declaracion("1T", 1, 5);
        declaracion("4T", 2);
        auto *w = abrir();
        QVERIFY(w);
        QCOMPARE(fila(w), "2004/1T/1");
        QVERIFY(compartible(lck()));

        bool exclusiva = false;
        QString entrada;
        whenModal<F_PERIODO>([&](F_PERIODO &d) {
            exclusiva = !compartible(lck()) && VarGlobal::goBDEscritura->Dtb->isExclusive();
            entrada = QString("%1|%2|%3|%4|%5")
                          .arg(d.booAlta)
                          .arg(d.strNif)
                          .arg(d.lngContador)
                          .arg(d.findChild<QComboBox *>("CboEjercicio")->currentText())
                          .arg(d.findChild<QComboBox *>("CboPeriodo")->currentIndex());
            d.findChild<QComboBox *>("CboPeriodo")->setCurrentIndex(k3T);
            QTest::mouseClick(cmd(&d, "Cmd", 0), Qt::LeftButton);
        });
        platform::ScopedMessageRecorder rec;
        QTest::mouseClick(cmd(w, "Cmd", 3), Qt::LeftButton);
        QCOMPARE(testsupport::pendingModals(), 0);
        QCOMPARE(rec->texts().join("|"), QString());
        QVERIFY(exclusiva);
        QCOMPARE(entrada, QString("0|%1|1|2004|12").arg(kNif));
        QVERIFY(compartible(lck()));
        QVERIFY(!VarGlobal::goBDEscritura->Dtb->isExclusive());
        QCOMPARE(q("SELECT PERIODO, MODELO, PARTIDA01 FROM DECLARACION110 WHERE CONTADOR = 1"),
                 (QList<QStringList>{{"3T", "110", "5"}}));
        QCOMPARE(fila(w), "2004/3T/1");

        // Cancelled: nothing moves, the same declaration stays selected.
        whenModal<F_PERIODO>([](F_PERIODO &d) {
            d.findChild<QComboBox *>("CboPeriodo")->setCurrentIndex(k2T);
            QTest::mouseClick(cmd(&d, "Cmd", 1), Qt::LeftButton);
        });
        QTest::mouseClick(cmd(w, "Cmd", 3), Qt::LeftButton);
        QCOMPARE(q("SELECT PERIODO FROM DECLARACION110 WHERE CONTADOR = 1")[0][0], "3T");
        QCOMPARE(fila(w), "2004/3T/1");
        QVERIFY(compartible(lck()));
    }

    // Another process with the data database open: PAN 6, no period window, nothing moved,
    // and the shared connection is back.
    void changeOfPeriodRefusedWhileAnotherHasTheDatabase()
    {
        QVERIFY(arrancar());
        declarante(kNif, "ZETA SA");
        declaracion("1T", 1);
        auto *w = abrir();
        QVERIFY(w);
        {
            OtroConLaBase otro(lck());
            QVERIFY(otro.ok());
            platform::ScopedMessageRecorder rec;
            QTest::mouseClick(cmd(w, "Cmd", 3), Qt::LeftButton);
            QCOMPARE(rec->texts(), QStringList{kPan6});
            QCOMPARE(rec->titles(), QStringList{"Lista de declaraciones"});
            QCOMPARE(rec->messages()[0].icon, platform::Icon::Information);
        }
        QCOMPARE(q("SELECT PERIODO FROM DECLARACION110")[0][0], "1T");
        QVERIFY(VarGlobal::goBDEscritura->Dtb);
        QVERIFY(!VarGlobal::goBDEscritura->Dtb->isExclusive());
        QCOMPARE(fila(w), "2004/1T/1");
        // The list still works on the shared connection.
        platform::ScopedMessageRecorder rec;
        rec->script(platform::Answer::Yes);
        QTest::mouseClick(cmd(w, "Cmd", 2), Qt::LeftButton);
        QCOMPARE(q("SELECT COUNT(*) FROM DECLARACION110")[0][0], "0");
        QCOMPARE(filas(w), 0);
    }

    // Last: the program ends, after which no nested event loop waits in this process.
    void aSharedReopenThatFailsEndsTheProgram()
    {
        QVERIFY(arrancar());
        declarante(kNif, "ZETA SA");
        declaracion("1T", 1);
        auto *w = abrir();
        QVERIFY(w);
        const QString aparte = m_prog->ruta("aparte.mdb");
        whenModal<F_PERIODO>([&](F_PERIODO &d) {
            // Held open exclusively here: taken away, it cannot be opened shared again.
            QVERIFY(QFile::rename(m_prog->datos(), aparte));
            QTest::mouseClick(cmd(&d, "Cmd", 1), Qt::LeftButton);
        });
        QSignalSpy fin(m_prog->mdi(), &Mdi::terminado);
        platform::ScopedMessageRecorder rec;
        QTest::mouseClick(cmd(w, "Cmd", 3), Qt::LeftButton);
        QCOMPARE(fin.count(), 1);
        QVERIFY(m_prog->mdi()->booTerminado());
        QVERIFY(!m_prog->mdi()->isVisible());
        QCOMPARE(rec->titles().value(0), "Base de Datos");
        QCOMPARE(rec->messages()[0].buttons, platform::Buttons::RetryCancel);
    }
};

QZ_REGISTER_TEST(tst_F_DECLARACION_LISTA)
#include "tst_F_DECLARACION_LISTA.moc"
