// The main road again, each window on it closed the way a user closes it with the close box
// of its frame: the window manager's close request. The window it came from must be back in
// front and usable, and the program whole: a close box never strands a window or takes the
// services away from under one.

#include "../main/AlMostrarEntrada.h"
#include "../main/PantallaSeleccion.h"
#include "../main/ProgramaCopiado.h"
#include "../main/Teclado.h"
#include "../platform/db/DbFixture.h"
#include "DialogDriver.h"
#include "GestorVentanas.h"
#include "Recorrido.h"
#include "ScopedEnv.h"
#include "TestRegistry.h"
#include "WindowActivation.h"
#include "main/F_DECLARACION110.h"
#include "main/F_DECLARACION_LISTA.h"
#include "main/F_DECLARANTE.h"
#include "main/F_DECLARANTE_LISTA.h"
#include "main/F_NIF.h"
#include "main/F_PERIODO.h"
#include "main/VarGlobal.h"
#include "main/clsGestorRed.h"
#include "platform/Clock.h"
#include "platform/print/Printers.h"
#include "submission/F_ARBOL_ERRORES.h"
#include "submission/F_IMPRESORA.h"
#include "submission/F_MOSTRAR.h"
#include "submission/F_SELECCION.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using namespace mainprogram;
using namespace recorrido;
using maintest::escribir;

namespace {

const QString kNif = QStringLiteral("12345678Z");

#define DELANTE(w) QZ_DELANTE(m_mdi, w)

// A modal window, once shown, closed by the window manager as its close box does: it goes,
// and what it was asked for does not happen.
template <typename Ventana> void cerrarConElGestor(const QString &nombre)
{
    whenModal<Ventana>(
        [nombre](Ventana &w) {
            QVERIFY(testsupport::waitForExposure(&w));
            foto(nombre);
            QVERIFY(testsupport::pedirCierreAlGestor(&w));
            QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), kEsperaVentana);
        },
        kEsperaVentana);
}

// The selection screen back in front after a window over it went: active, its buttons
// there to click.
void seleccionDelante(submission::F_SELECCION *s)
{
    QVERIFY(s && s->isVisible());
    QVERIFY2(testsupport::waitForActivation(s),
             qPrintable(QApplication::activeWindow() ? QApplication::activeWindow()->objectName()
                                                     : QString("none")));
    QVERIFY(boton(s, "cmd_1")->isEnabled());
}

} // namespace

class tst_CierresGestor : public QObject
{
    Q_OBJECT

    std::unique_ptr<maintest::ProgramaCopiado> m_prog;
    std::unique_ptr<testsupport::ScopedEnv> m_desatendido, m_pdf;
    QPointer<Mdi> m_mdi;

    QString datos() const { return m_prog->programa() + "/QZ110_BDE.MDB"; }
    QStringList pdfs() const { return QDir(m_prog->ruta("pdf")).entryList({"*.pdf"}); }

    // The selection screen opened from the menu bar, `enPantalla` run on it; once it has
    // gone, the main window back, enabled and in front, with its services.
    void conSeleccion(const std::function<void(submission::F_SELECCION *)> &enPantalla)
    {
        QVERIFY(maintest::conSeleccion(m_mdi, enPantalla));
        QTRY_VERIFY(!maintest::seleccionAbierta());
        QVERIFY(testsupport::waitForActivation(m_mdi));
        QVERIFY(m_mdi->isEnabled());
        QVERIFY(VarGlobal::goGestorObjetos && VarGlobal::goBDEscritura);
        foto("principal_" + QString::number(++m_vueltas));
    }
    int m_vueltas = 0;

    // The printing options of a print run answered: a place, the PDF printer, Aceptar.
    static void imprimirEnPdf(const QString &pdf)
    {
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
    }

private Q_SLOTS:
    void init()
    {
        m_prog = std::make_unique<maintest::ProgramaCopiado>();
        QVERIFY(m_prog->ok());
        QDir().mkpath(m_prog->ruta("pdf"));
        m_desatendido = std::make_unique<testsupport::ScopedEnv>("QZ_UNATTENDED", "1");
        m_pdf = std::make_unique<testsupport::ScopedEnv>("QZ_PDF_FOLDER",
                                                         QFile::encodeName(m_prog->ruta("pdf")));
        m_vueltas = 0;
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

    void closeBoxes_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("pdf"); // the PDF printer's name in the language
        QTest::newRow("Spanish") << QByteArray() << "Fichero PDF";
        QTest::newRow("Basque") << QByteArray("[Opciones]\r\nIdioma=E\r\n") << "PDF fitxategia";
    }
    void closeBoxes()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs the X server of the window tests");
        QFETCH(QByteArray, ini);
        QFETCH(QString, pdf);
        platform::ScopedMessageRecorder cajas;
        platform::ScopedClock reloj(QDateTime(QDate(2004, 4, 20), QTime(10, 30, 0)));
        platform::printers::ScopedInstalledPrinters impresoras({"Laser"}, "Laser");
        m_mdi = primerArranque(*m_prog, ini, *cajas);
        QVERIFY(m_mdi);
        QTRY_COMPARE(testsupport::pendingModals(), 0);
        QVERIFY(testsupport::waitForActivation(m_mdi));
        cajas->clear();

        // The declarant window, new and then to modify, and the NIF change: each closed by
        // its close box, the list back in front.
        menu(m_mdi, "MnuDeclarante_0", "MnuDec_1");
        auto *declarantes = m_mdi->findChild<F_DECLARANTE_LISTA *>();
        DELANTE(declarantes);
        cerrarConElGestor<F_DECLARANTE>("F_DECLARANTE_nuevo");
        pulsar(boton(declarantes, "Cmd_0"));
        QCOMPARE(testsupport::pendingModals(), 0);
        DELANTE(declarantes);
        QCOMPARE(dbtest::rawQuery(datos(), "SELECT COUNT(*) FROM DECLARANTES"),
                 (QList<QStringList>{{"0"}}));
        whenModal<F_DECLARANTE>(
            [](F_DECLARANTE &d) {
                const QList<std::pair<int, QString>> campos = {
                    {0, kNif},       {1, "ARANA GOÑI ANE"}, {2, "CL"},     {3, "MAYOR"},
                    {9, "KARVENIA"}, {10, "ERLANDA"},       {11, "19001"}, {13, "0"}};
                for (const auto &[i, t] : campos)
                    escribir(d, i, t);
                pulsar(boton(&d, "cmd_0"));
            },
            kEsperaVentana);
        pulsar(boton(declarantes, "Cmd_0"));
        QCOMPARE(testsupport::pendingModals(), 0);
        DELANTE(declarantes);
        auto *gd = declarantes->findChild<screens::FlexGrid *>("grdDeclarantes");
        elegirFila(gd, 1, 1);
        cerrarConElGestor<F_DECLARANTE>("F_DECLARANTE_modificar");
        pulsar(boton(declarantes, "Cmd_1"));
        QCOMPARE(testsupport::pendingModals(), 0);
        DELANTE(declarantes);
        cerrarConElGestor<F_NIF>("F_NIF");
        pulsar(boton(declarantes, "Cmd_5"));
        QCOMPARE(testsupport::pendingModals(), 0);
        DELANTE(declarantes);
        QCOMPARE(dbtest::rawQuery(datos(), "SELECT NIF FROM DECLARANTES"),
                 (QList<QStringList>{{kNif}}));

        // The period window closed by its close box: no entry window, the list in front.
        elegirFila(gd, 1, 1);
        pulsar(boton(declarantes, "Cmd_3"));
        QTRY_VERIFY(!m_mdi->findChild<F_DECLARANTE_LISTA *>());
        QPointer<F_DECLARACION_LISTA> lista = m_mdi->findChild<F_DECLARACION_LISTA *>();
        DELANTE(lista);
        cerrarConElGestor<F_PERIODO>("F_PERIODO");
        pulsar(boton(lista, "Cmd_0"));
        QCOMPARE(testsupport::pendingModals(), 0);
        QVERIFY(!m_mdi->findChild<F_DECLARACION110 *>());
        DELANTE(lista);

        // The entry window has no close box of its own; the main window's is refused while
        // it is open, and the entry goes on to be saved.
        whenModal<F_PERIODO>(
            [](F_PERIODO &d) {
                // The second quarter: a quarterly period, as the declarant files.
                auto *periodo = d.findChild<QComboBox *>("CboPeriodo");
                periodo->setFocus(Qt::MouseFocusReason);
                QTest::keyClick(periodo, Qt::Key_Home);
                for (int i = 0; i < 13; ++i)
                    QTest::keyClick(periodo, Qt::Key_Down);
                pulsar(boton(&d, "Cmd_0"));
            },
            kEsperaVentana);
        AlMostrarEntrada nueva([this](F_DECLARACION110 &d) {
            DELANTE(&d);
            maintest::Cierres cierres(m_mdi);
            QVERIFY(testsupport::pedirCierreAlGestor(m_mdi));
            QTRY_VERIFY_WITH_TIMEOUT(cierres.n > 0, kEsperaVentana);
            QVERIFY(m_mdi->isVisible());
            DELANTE(&d);
            escribir(d, 1, "3");
            escribir(d, 12, "12000");
            pulsar(boton(&d, "cmd_0"));
        });
        pulsar(boton(lista, "Cmd_0"));
        QVERIFY(nueva.hecho());
        QTRY_VERIFY(!m_mdi->findChild<F_DECLARACION110 *>());
        DELANTE(lista);
        QCOMPARE(dbtest::rawQuery(datos(), "SELECT PARTIDA01 FROM DECLARACION110"),
                 (QList<QStringList>{{"3"}}));
        pulsar(boton(lista, "Cmd_4"));
        declarantes = nullptr;
        QTRY_VERIFY((declarantes = m_mdi->findChild<F_DECLARANTE_LISTA *>()));
        DELANTE(declarantes);
        pulsar(boton(declarantes, "Cmd_4"));
        QTRY_VERIFY(m_mdi->mdiArea()->subWindowList().isEmpty());

        // The selection screen closed by its close box: the main window back, whole.
        conSeleccion([](submission::F_SELECCION *s) {
            foto("F_SELECCION");
            QVERIFY(testsupport::pedirCierreAlGestor(s));
        });

        // Over the selection screen: the printing options closed by their close box print
        // nothing; then a print run to the PDF printer through the real print module.
        conSeleccion([&](submission::F_SELECCION *s) {
            pulsar(boton(s, "cmdSelAll"));
            cerrarConElGestor<submission::F_IMPRESORA>("F_IMPRESORA");
            pulsar(boton(s, "cmd_1"));
            QCOMPARE(testsupport::pendingModals(), 0);
            seleccionDelante(s);
            QCOMPARE(pdfs(), QStringList());
            imprimirEnPdf(pdf);
            pulsar(boton(s, "cmd_1"));
            QCOMPARE(testsupport::pendingModals(), 0);
            QTRY_COMPARE_WITH_TIMEOUT(pdfs().size(), 1, kEsperaModulo);
            seleccionDelante(s);
            // The rows reloaded with the run's stamp, each text whole in the room there is.
            auto *lst = s->findChild<QTreeWidget *>("lstPresentacion");
            for (int c = 0; c < lst->columnCount(); ++c)
                QVERIFY2(lst->columnWidth(c) >=
                             static_cast<QAbstractItemView *>(lst)->sizeHintForColumn(c),
                         qPrintable(lst->headerItem()->text(c)));
            foto("F_SELECCION_impreso");
            pulsar(boton(s, "cmd_4"));
        });
        QCOMPARE(cajas->texts().join("|"), QString());

        // A declarant the rules refuse: the error tree over the selection screen, closed by
        // its close box.
        QVERIFY(dbtest::rawQuery(datos(), "UPDATE PERSONAS SET NOMBRE = ''").isEmpty());
        conSeleccion([&](submission::F_SELECCION *s) {
            pulsar(boton(s, "cmdSelAll"));
            imprimirEnPdf(pdf);
            bool arbol = false;
            whenModal<submission::F_ARBOL_ERRORES>(
                [&](submission::F_ARBOL_ERRORES &w) {
                    arbol = true;
                    QVERIFY(testsupport::waitForExposure(&w));
                    auto *cbo = w.findChild<QComboBox *>("cboImpresoras");
                    QVERIFY(cbo && cbo->findText(pdf) >= 0);
                    foto("F_ARBOL_ERRORES");
                    QVERIFY(testsupport::pedirCierreAlGestor(&w));
                    QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), kEsperaVentana);
                },
                kEsperaVentana);
            pulsar(boton(s, "cmd_1"));
            QCOMPARE(testsupport::pendingModals(), 0);
            QVERIFY(arbol);
            seleccionDelante(s);
            QCOMPARE(pdfs().size(), 1);
            pulsar(boton(s, "cmd_4"));
        });

        // An Internet run the print module cannot end (its filing format emptied): its
        // errors file shown over the selection screen, closed by its close box.
        QVERIFY(
            dbtest::rawQuery(datos(), "UPDATE PERSONAS SET NOMBRE = 'ARANA GOÑI ANE'").isEmpty());
        QVERIFY(testsupport::writeFile(m_prog->programa() + "/Vasquel/_PRN/F_XML_110.TXT", ""));
        cajas->clear();
        conSeleccion([&](submission::F_SELECCION *s) {
            pulsar(boton(s, "cmdSelAll"));
            whenModal<submission::F_IMPRESORA>(
                [](submission::F_IMPRESORA &w) { pulsar(w.findChild<QPushButton *>("Cmd_0")); },
                kEsperaVentana);
            bool visto = false;
            whenModal<submission::F_MOSTRAR>(
                [&](submission::F_MOSTRAR &w) {
                    visto = true;
                    QVERIFY(testsupport::waitForExposure(&w));
                    // Without a caption of its own: the program's, never the executable's.
                    QVERIFY(!w.windowTitle().isEmpty());
                    QVERIFY(w.windowTitle() != QGuiApplication::applicationDisplayName());
                    foto("F_MOSTRAR");
                    QVERIFY(testsupport::pedirCierreAlGestor(&w));
                    QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), kEsperaVentana);
                },
                kEsperaModulo);
            pulsar(boton(s, "cmd_2"));
            QTRY_COMPARE_WITH_TIMEOUT(testsupport::pendingModals(), 0, kEsperaModulo);
            QVERIFY2(visto, qPrintable(cajas->texts().join('\n')));
            seleccionDelante(s);
            pulsar(boton(s, "cmd_4"));
        });

        // Out of the program by its own close box.
        QVERIFY(testsupport::pedirCierreAlGestor(m_mdi));
        QTRY_VERIFY_WITH_TIMEOUT(!m_mdi || !m_mdi->isVisible(), kEsperaVentana);
    }
};

QZ_REGISTER_TEST(tst_CierresGestor)
#include "tst_CierresGestor.moc"
