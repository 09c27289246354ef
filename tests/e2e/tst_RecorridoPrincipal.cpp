// The main road walked as a user walks it, by clicks on the real windows of the real
// start-up: first start, a new declarant, its declaration list, a new model 110
// declaration, printed to the PDF printer by the real print module, and out of the program.
// Each window the walk comes back to must be shown, active and maximised: a click lands
// where the user sees the window, not where the widget would be.

#include "../main/AlMostrarEntrada.h"
#include "../main/ProgramaCopiado.h"
#include "../main/Teclado.h"
#include "../platform/db/DbFixture.h"
#include "DialogDriver.h"
#include "Recorrido.h"
#include "ScopedEnv.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowActivation.h"
#include "main/F_DECLARACION110.h"
#include "main/F_DECLARACION_LISTA.h"
#include "main/F_DECLARANTE.h"
#include "main/F_DECLARANTE_LISTA.h"
#include "main/F_ESCUDO.h"
#include "main/F_PERIODO.h"
#include "main/F_RED.h"
#include "main/Mdi.h"
#include "main/QZ110_MAIN.h"
#include "main/VarGlobal.h"
#include "main/clsGestorRed.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "platform/print/Printers.h"
#include "screens/FlexGrid.h"
#include "submission/F_IMPRESORA.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace mainprogram;
using maintest::escribir;

namespace {

using namespace recorrido;

const QString kNif = QStringLiteral("12345678Z");
const QString kNombre = QStringLiteral("ARANA GOÑI ANE");

// What the screen shows of the widget is what the widget paints now: nothing stale is left
// there from a window that went.
void enPantalla(QWidget *w)
{
    QVERIFY(w);
    const auto igual = [w] {
        const QImage propia = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint origen = w->mapToGlobal(QPoint(0, 0));
        const QImage pantalla = QGuiApplication::primaryScreen()
                                    ->grabWindow(0, origen.x(), origen.y(), w->width(), w->height())
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGB32);
        return propia == pantalla;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(igual(), qPrintable(w->objectName()), 3000);
}

#define DELANTE(w) QZ_DELANTE(m_mdi, w)

} // namespace

class tst_RecorridoPrincipal : public QObject
{
    Q_OBJECT

    std::unique_ptr<maintest::ProgramaCopiado> m_prog;
    std::unique_ptr<testsupport::ScopedEnv> m_desatendido, m_pdf;
    QPointer<Mdi> m_mdi;

    QString programa(const QString &n) const { return m_prog->programa() + "/" + n; }

private Q_SLOTS:
    void init()
    {
        m_prog = std::make_unique<maintest::ProgramaCopiado>();
        QVERIFY(m_prog->ok());
        QDir().mkpath(m_prog->ruta("pdf"));
        m_desatendido = std::make_unique<testsupport::ScopedEnv>("QZ_UNATTENDED", "1");
        m_pdf = std::make_unique<testsupport::ScopedEnv>("QZ_PDF_FOLDER",
                                                         QFile::encodeName(m_prog->ruta("pdf")));
    }

    void cleanup()
    {
        delete m_mdi.data();
        VarGlobal::goGestorRed.reset();
        testsupport::clearModals();
        m_pdf.reset();
        m_desatendido.reset();
        m_prog.reset();
    }

    void walk_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("pdf"); // the PDF printer's name in the language
        QTest::newRow("Spanish") << QByteArray() << "Lista de Declarantes"
                                 << "Fichero PDF";
        QTest::newRow("Basque") << QByteArray("[Opciones]\r\nIdioma=E\r\n")
                                << "Aitortzaileen zerrenda"
                                << "PDF fitxategia";
    }
    void walk()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, titulo);
        QFETCH(QString, pdf);
        platform::ScopedMessageRecorder cajas;
        platform::ScopedClock reloj(QDateTime(QDate(2004, 4, 20), QTime(10, 30, 0)));
        platform::printers::ScopedInstalledPrinters impresoras({"Laser"}, "Laser");

        // First start: a local installation; no previous year's program, and no search.
        QVERIFY(!QFile::exists(m_prog->ini()));
        m_mdi = primerArranque(*m_prog, ini, *cajas);
        QVERIFY(m_mdi);
        QTRY_COMPARE(testsupport::pendingModals(), 0);
        QVERIFY(m_mdi->isVisible());
        QVERIFY(testsupport::waitForActivation(m_mdi));
        QCOMPARE(cajas->texts().size(), 1);
        cajas->clear();

        // Declarante > Abrir: the empty declarant list.
        menu(m_mdi, "MnuDeclarante_0", "MnuDec_1");
        auto *declarantes = m_mdi->findChild<F_DECLARANTE_LISTA *>();
        DELANTE(declarantes);
        QCOMPARE(declarantes->findChild<QLabel *>("lblTitulo_0")->text(), titulo);

        // Nuevo: the declarant typed and accepted.
        whenModal<F_DECLARANTE>(
            [](F_DECLARANTE &d) {
                const QList<std::pair<int, QString>> campos = {
                    {0, kNif},       {1, kNombre},    {2, "CL"},     {3, "MAYOR"},
                    {9, "KARVENIA"}, {10, "ERLANDA"}, {11, "19001"}, {13, "0"}};
                for (const auto &[i, t] : campos)
                    escribir(d, i, t);
                pulsar(boton(&d, "cmd_0"));
            },
            kEsperaVentana);
        pulsar(boton(declarantes, "Cmd_0"));
        QCOMPARE(testsupport::pendingModals(), 0);
        QCOMPARE(cajas->texts().join("|"), QString());
        DELANTE(declarantes);
        auto *gd = declarantes->findChild<screens::FlexGrid *>("grdDeclarantes");
        QCOMPARE(gd->TextMatrix(gd->RowSel(), 0), kNif);

        // Declaraciones: the declarant's declarations, none yet.
        elegirFila(gd, 1, 1);
        pulsar(boton(declarantes, "Cmd_3"));
        QTRY_VERIFY(!m_mdi->findChild<F_DECLARANTE_LISTA *>());
        QPointer<F_DECLARACION_LISTA> lista = m_mdi->findChild<F_DECLARACION_LISTA *>();
        DELANTE(lista);

        // Nueva: the second quarter, then the amounts of box 01 in the entry window.
        whenModal<F_PERIODO>(
            [](F_PERIODO &d) {
                auto *periodo = d.findChild<QComboBox *>("CboPeriodo");
                periodo->setFocus(Qt::MouseFocusReason);
                // The second quarter's place in the period list.
                const int objetivo = 13;
                QTest::keyClick(periodo, Qt::Key_Home);
                for (int i = 0; i < objetivo; ++i)
                    QTest::keyClick(periodo, Qt::Key_Down);
                QCOMPARE(periodo->currentIndex(), objetivo);
                pulsar(boton(&d, "Cmd_0"));
            },
            kEsperaVentana);
        AlMostrarEntrada nueva([this](F_DECLARACION110 &d) {
            DELANTE(&d);
            escribir(d, 1, "3");
            escribir(d, 12, "12000");
            escribir(d, 23, "1800");
            pulsar(boton(&d, "cmd_0"));
        });
        pulsar(boton(lista, "Cmd_0"));
        QVERIFY(nueva.hecho());
        QCOMPARE(testsupport::pendingModals(), 0);
        QCOMPARE(cajas->texts().join("|"), QString());
        QVERIFY(lista);
        QTRY_VERIFY(!m_mdi->findChild<F_DECLARACION110 *>());
        DELANTE(lista);
        auto *g = lista->findChild<screens::FlexGrid *>("grdDeclaraciones");
        QCOMPARE(g->TextMatrix(g->RowSel(), 6).trimmed(), "2T");
        const auto guardada = dbtest::rawQuery(
            programa("QZ110_BDE.MDB"), "SELECT PERIODO, PARTIDA01, PARTIDA12 FROM DECLARACION110");
        QCOMPARE(guardada, (QList<QStringList>{{"2T", "3", "12000"}}));

        // Modificar, then Imprimir to "Fichero PDF" from the entry window, and back.
        whenModal<submission::F_IMPRESORA>(
            [pdf](submission::F_IMPRESORA &w) {
                auto *loc = w.findChild<QLineEdit *>("txt_0");
                loc->setFocus();
                loc->selectAll();
                QTest::keyClicks(loc, "bilbao");
                auto *cbo = w.findChild<QComboBox *>("cboImpresoras");
                cbo->setFocus();
                QTest::keyClick(cbo, Qt::Key_End);
                QCOMPARE(cbo->currentText(), pdf);
                pulsar(w.findChild<QPushButton *>("Cmd_0"));
            },
            kEsperaVentana);
        bool impreso = false;
        AlMostrarEntrada modificar([&](F_DECLARACION110 &d) {
            DELANTE(&d);
            pulsar(boton(&d, "cmd_2"));
            QTRY_VERIFY_WITH_TIMEOUT(!QDir(m_prog->ruta("pdf")).entryList({"*.pdf"}).isEmpty(),
                                     kEsperaModulo);
            impreso = true;
            DELANTE(&d);
            pulsar(boton(&d, "cmd_1"));
        });
        elegirFila(g, 1, 3);
        pulsar(boton(lista, "Cmd_1"));
        QVERIFY(modificar.hecho());
        QVERIFY(impreso);
        QCOMPARE(testsupport::pendingModals(), 0);
        QCOMPARE(cajas->texts().join("|"), QString());
        QTRY_VERIFY(!m_mdi->findChild<F_DECLARACION110 *>());
        DELANTE(lista);
        const auto sello = dbtest::rawQuery(programa("QZ110_BDE.MDB"),
                                            "SELECT FECHA, DESTINO FROM DECLARACION110");
        QCOMPARE(sello, (QList<QStringList>{{"20/04/2004", "P"}}));

        // Salir: the declarant list again, with its own grid and the declarant selected.
        pulsar(boton(lista, "Cmd_4"));
        QTRY_VERIFY(!m_mdi->findChild<F_DECLARACION_LISTA *>());
        declarantes = m_mdi->findChild<F_DECLARANTE_LISTA *>();
        DELANTE(declarantes);
        gd = declarantes->findChild<screens::FlexGrid *>("grdDeclarantes");
        enPantalla(gd->horizontalHeader());
        enPantalla(gd->viewport());
        QCOMPARE(gd->Cols(), 2);
        QCOMPARE(gd->Rows(), 2);
        QCOMPARE(gd->TextMatrix(gd->RowSel(), 0), kNif);
        QCOMPARE(gd->TextMatrix(gd->RowSel(), 1), kNombre);

        // Salir of the list, then Declarante > Salir: the program ends.
        pulsar(boton(declarantes, "Cmd_4"));
        QTRY_VERIFY(m_mdi->mdiArea()->subWindowList().isEmpty());
        menu(m_mdi, "MnuDeclarante_0", "MnuDec_3");
        QTRY_VERIFY(!m_mdi || !m_mdi->isVisible());
        QCOMPARE(cajas->texts().join("|"), QString());
    }
};

QZ_REGISTER_TEST(tst_RecorridoPrincipal)
#include "tst_RecorridoPrincipal.moc"
