/*
 * Runs the main window end to end on a private copy of the program: start, menus, language,
 * printing, backup, restore and shutdown. init() makes the copy, arrancar() writes the settings
 * file, starts the program and waits until its first notice has been answered, and cleanup() takes
 * everything down again. Windows that block are answered by handlers registered before the menu
 * action that opens them. Outcomes are read from the recorded messages, the settings file, the
 * global objects and the data file itself, often byte for byte.
 */
#include "../platform/db/DbFixture.h"
#include "Captions.h"
#include "DatosGuardados.h"
#include "DialogDriver.h"
#include "GestorVentanas.h"
#include "PantallaSeleccion.h"
#include "ProgramaCopiado.h"
#include "ProgramaRed.h"
#include "ScopedEnv.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowActivation.h"
#include "backup/F_ELEGIR.h"
#include "backup/F_GUARDAR.h"
#include "backup/FolderTree.h"
#include "backup/clsGestorCopiaSeguridad.h"
#include "common/Controles.h"
#include "common/KOV_FINI.h"
#include "database/clsInterfazAlmacDAO36.h"
#include "main/F_ATTCON.h"
#include "main/F_DECLARACION_LISTA.h"
#include "main/F_DECLARANTE_LISTA.h"
#include "main/F_ESCUDO.h"
#include "main/Mdi.h"
#include "main/QZ110_MAIN.h"
#include "main/VarGlobal.h"
#include "main/clsDeclaracion.h"
#include "main/clsDeclarante.h"
#include "main/clsGestorRed.h"
#include "objects/clsgestorObjetos.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "platform/db/Database.h"
#include "platform/print/Printers.h"
#include "runtime/Currency.h"
#include "screens/FlexGrid.h"
#include "submission/F_IMPRESORA.h"
#include "submission/F_SELECCION.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace mainprogram;

namespace {

// Object names are matched with their case, so this finds the "cmd_" buttons but not those named
// "Cmd_", which the tests look up directly.
QPushButton *cmd(QWidget &w, int i)
{
    return w.findChild<QPushButton *>(QStringLiteral("cmd_%1").arg(i));
}

// Has to be registered before the program starts. The long limit is there because the notice
// depends on when the window manager activates the main window.
void contestarEscudo()
{
    whenModal<F_ESCUDO>(
        [](F_ESCUDO &w) { QTest::mouseClick(w.findChild<QPushButton *>("cmd"), Qt::LeftButton); },
        testsupport::kWindowManagerGuardMs);
}

void contestarGuardar(const QString &carpeta, const QString &nombre)
{
    // Captures by value, since the handler runs after this function has returned and its
    // parameters are gone.
    whenModal<backup::F_GUARDAR>([=](backup::F_GUARDAR &w) {
        w.findChild<backup::FolderTree *>("Carpeta")->setPath(carpeta);
        auto *txt = w.findChild<QLineEdit *>("txtArchivo");
        // Clears any proposed name first; the typed text would otherwise be added to it.
        txt->clear();
        QTest::keyClicks(txt, nombre);
        QTest::mouseClick(cmd(w, 0), Qt::LeftButton);
    });
}

// Chooses the backup file; *inicial gets the folder the chooser opened at.
void contestarElegir(const QString &fichero, QString *inicial = nullptr)
{
    // The pointer is copied but not what it points to, so the caller's string must live until the
    // chooser has been answered.
    whenModal<backup::F_ELEGIR>([=](backup::F_ELEGIR &w) {
        // Read before setPath() below, which moves the tree away from the folder it opened at.
        if (inicial)
            *inicial = w.findChild<backup::FolderTree *>("Carpeta")->path();
        w.findChild<backup::FolderTree *>("Carpeta")->setPath(QFileInfo(fichero).absolutePath());
        auto *lista = w.findChild<QListWidget *>("Archivo");
        // Searched only after the folder has been set, because the list shows the files of that
        // folder.
        const auto hallados = lista->findItems(QFileInfo(fichero).fileName(), Qt::MatchExactly);
        QVERIFY(!hallados.isEmpty());
        lista->setCurrentItem(hallados.first());
        QTest::mouseClick(cmd(w, 0), Qt::LeftButton);
    });
}

// A declarant and its first-quarter declaration, saved by their business objects.
void guardarDeclaracion(const QString &nif)
{
    // The declarant goes first, as the declaration refers to its NIF. Needs a started program, so
    // the tests call it after arrancar().
    QVERIFY(maintest::guardarDeclarante(nif, "ETXEBERRIA GOIKOETXEA MIREN"));
    runtime::Currency base, retencion;
    runtime::Currency::parse("12000.00", base);
    runtime::Currency::parse("1800.00", retencion);
    QVERIFY(maintest::guardarDeclaracion(nif, base, retencion) > 0);
}

// Texts compared with the recorded boxes. For a restore it is the last message that tells success
// (kPan16) from failure (kPan18), as others may come before it.
const QString kPan6 = "Otro usuario está utilizando los datos. Inténtelo de nuevo cuando termine.";
const QString kPan16 = "La copia de seguridad se ha recuperado correctamente.";
const QString kPan18 = "No se ha podido recuperar la copia de seguridad.";

} // namespace

class tst_Mdi : public QObject
{
    Q_OBJECT

private:
    // The window works on files inside this copy, so it must be destroyed before the copy is
    // removed; cleanup() follows that order.
    std::unique_ptr<maintest::ProgramaCopiado> m_prog;
    std::unique_ptr<Mdi> m_mdi;

    // Worked out on each call because init() makes a new copy for each test.
    QString datos() const { return m_prog->programa() + "/QZ110_BDE.MDB"; }
    // Gives null for a name that does not exist; most callers use the result directly, so a
    // renamed action crashes the test instead of failing a check.
    QAction *accion(const char *nombre) { return m_mdi->findChild<QAction *>(nombre); }

    bool arrancar(const QByteArray &ini = "[Instalacion]\r\nPrimeraVez=N\r\n")
    {
        // The settings are read at start, so the language and the other options have to be on disk
        // before Main() is called.
        testsupport::writeFile(m_prog->ini(), ini);
        contestarEscudo();
        // Main() hands over the window, or null when the program does not start; in that case
        // there is nothing more to wait for.
        m_mdi.reset(QZ110_MAIN::Main());
        if (!m_mdi)
            return false;
        // The notice comes at the main window's first activation, when the window manager
        // gets to it.
        (void)QTest::qWaitFor([] { return testsupport::pendingModals() == 0; },
                              testsupport::kWindowManagerGuardMs);
        // The result of the wait is dropped because the same condition is evaluated again here:
        // false means the notice never came within the limit.
        return testsupport::pendingModals() == 0;
    }

    // A backup copy of a data database file, made by the backup manager itself.
    QString copiaDe(const QString &bd, const QString &nombre)
    {
        // Each copy gets its own source folder, since the file inside must have the fixed name
        // QZ110_BDE.MDB. With the name "vieja" the source is origen-vieja/QZ110_BDE.MDB and the
        // result goes to the "copias" folder.
        const QString carpeta = m_prog->ruta("origen-" + nombre);
        QDir().mkpath(carpeta);
        QFile::copy(bd, carpeta + "/QZ110_BDE.MDB");
        backup::clsGestorCopiaSeguridad oCopia;
        oCopia.strClave = "COP_110/111_2004";
        oCopia.strRuta = carpeta;
        oCopia.strModelo = "110";
        oCopia.intEjercicio = 2004;
        oCopia.booAgregarFichero("", "QZ110_BDE.MDB");
        // Registered before booSalvar(), which opens the save window and waits for it.
        contestarGuardar(m_prog->ruta("copias"), nombre);
        QString fichero;
        bool cancelado = false;
        // An empty string stands for both a failed and a cancelled backup, so callers check for it
        // before restoring.
        return oCopia.booSalvar(fichero, cancelado) && !cancelado ? fichero : QString();
    }

private Q_SLOTS:
    void init()
    {
        // A fresh copy for each test, as many of them alter or replace the data database.
        m_prog = std::make_unique<maintest::ProgramaCopiado>();
        QVERIFY(m_prog->ok());
        QVERIFY(QDir().mkpath(m_prog->ruta("copias")));
    }

    void cleanup()
    {
        // The window goes first, then the global network object, and the program's files last.
        // Handlers left over are dropped in between, so they cannot answer a window of the next
        // test.
        m_mdi.reset();
        VarGlobal::goGestorRed.reset();
        testsupport::clearModals();
        m_prog.reset();
    }

    // The printing menu shows the selection screen over the data database while the main
    // window is disabled; closing the screen gives the window back. It runs before the tests
    // that end the program, after which no nested event loop waits any more.
    void printingMenuShowsTheSelectionWhileTheWindowWaits()
    {
        QVERIFY(arrancar());
        platform::ScopedMessageRecorder recorder;
        QVERIFY(accion("MnuImpresion_0")->isEnabled());
        QString titulo;
        bool principalDesactivada = false;
        bool cerrada = false;
        // The screen is modeless: look for it once the menu's wait has begun, for at most 5 s.
        QTimer buscar;
        int intentos = 0;
        // trigger() below does not return until the selection screen is gone, so the checks on the
        // open screen have to run from this timer, inside the menu's own event loop.
        connect(&buscar, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!qobject_cast<submission::F_SELECCION *>(w) || !w->isVisible())
                    continue;
                // Stopped before closing, so that no later tick looks at a screen that is going
                // away.
                buscar.stop();
                titulo = w->windowTitle();
                principalDesactivada = !m_mdi->isEnabled();
                // Closing the screen is what ends the wait in trigger().
                cerrada = w->close();
                return;
            }
            // 250 tries at 20 ms each make up the 5 seconds.
            if (++intentos > 250)
                buscar.stop();
        });
        buscar.start(20);
        accion("MnuImpresion_0")->trigger();
        buscar.stop();
        // If no screen was found, the recorded messages are the best hint why, so they become the
        // failure text.
        QVERIFY2(cerrada, qPrintable(recorder->texts().join('\n')));
        QVERIFY(principalDesactivada);
        QVERIFY(m_mdi->isEnabled());
        QCOMPARE(titulo, QZ110_MAIN::strObtenerMensaje("PAN", 20, "C").toString());
        // Without this, the comparison above would also pass if both texts were empty.
        QVERIFY(!titulo.isEmpty());
        QVERIFY2(recorder->messages().empty(), qPrintable(recorder->texts().join('\n')));
    }

    // The window manager's close request to the main window while the selection screen is
    // up: refused, the screen comes to the front, the services stay, and a run from the
    // screen prints; once the screen is gone the same request ends the program.
    void windowManagerCloseWaitsForTheSelection_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::newRow("Spanish") << QByteArray("[Instalacion]\r\nPrimeraVez=N\r\n");
        // The language comes from the settings file, so the whole run is in Basque from the start.
        QTest::newRow("Basque") << QByteArray("[Opciones]\r\nIdioma=E\r\n[Instalacion]\r\n"
                                              "PrimeraVez=N\r\n");
    }
    void windowManagerCloseWaitsForTheSelection()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs the X server of the window tests");
        QFETCH(QByteArray, ini);
        QVERIFY(arrancar(ini));
        QVERIFY(QTest::qWaitForWindowActive(m_mdi.get()));
        guardarDeclaracion("12345678Z");
        QVERIFY(QDir().mkpath(m_prog->ruta("pdf")));
        // Together with the folder set on the next line, this lets the print run finish without a
        // user and puts the PDF where it is counted below. Both variables are restored when the
        // test ends.
        testsupport::ScopedEnv desatendido("QZ_UNATTENDED", "1");
        testsupport::ScopedEnv pdf("QZ_PDF_FOLDER", QFile::encodeName(m_prog->ruta("pdf")));
        // Replaces the machine's own printers, so the contents of the printer list do not depend
        // on where the test runs.
        platform::printers::ScopedInstalledPrinters impresoras({"Laser"}, "Laser");
        // The fixed day is the one expected in FECHA at the end, 20/04/2004.
        platform::ScopedClock reloj(QDateTime(QDate(2004, 4, 20), QTime(10, 30, 0)));
        platform::ScopedMessageRecorder recorder;
        // Counts the close requests that reach the main window. This tells a refused request apart
        // from one that has not arrived yet.
        maintest::Cierres cierres(m_mdi.get());
        // A failed check inside a handler leaves only the handler, so this flag shows whether the
        // body ran to its end.
        bool hecho = false;
        QVERIFY(maintest::conSeleccion(m_mdi.get(), [&](submission::F_SELECCION *s) {
            QVERIFY(testsupport::pedirCierreAlGestor(m_mdi.get()));
            // Waits for the request to arrive; checked any earlier, the window would still be
            // visible for the wrong reason.
            QTRY_VERIFY(cierres.n >= 1);
            QVERIFY(m_mdi->isVisible());
            QVERIFY(!m_mdi->isEnabled());
            // The shared objects must survive the refused close, because the print run below needs
            // them.
            QVERIFY(VarGlobal::goGestorObjetos && VarGlobal::goBDEscritura);
            QTRY_COMPARE(QApplication::activeWindow(), s);
            if (qEnvironmentVariableIsSet("QZ_CAPTURA"))
                QGuiApplication::primaryScreen()->grabWindow(0).save(
                    qEnvironmentVariable("QZ_CAPTURA") + "/cierre_seleccion_" +
                    QString::fromLatin1(QTest::currentDataTag()) + ".png");
            // Print the declaration from the screen, to "Fichero PDF".
            whenModal<submission::F_IMPRESORA>([](submission::F_IMPRESORA &w) {
                auto *loc = w.findChild<QLineEdit *>("txt_0");
                // Focus and select all, so that typing replaces whatever location the window
                // proposes.
                loc->setFocus();
                loc->selectAll();
                QTest::keyClicks(loc, "bilbao");
                auto *cbo = w.findChild<QComboBox *>("cboImpresoras");
                cbo->setFocus();
                // The PDF entry is the last of the list; the next check confirms it before the run
                // is started.
                QTest::keyClick(cbo, Qt::Key_End);
                QVERIFY(platform::printers::isPdfPrinter(cbo->currentText()));
                QTest::mouseClick(w.findChild<QPushButton *>("Cmd_0"), Qt::LeftButton);
            });
            QTest::mouseClick(s->findChild<QPushButton *>("cmdSelAll"), Qt::LeftButton);
            // Opens the print options as a modal window, so this click returns only after the
            // handler above has answered them.
            QTest::mouseClick(s->findChild<QPushButton *>("cmd_1"), Qt::LeftButton);
            // Zero means that the options window really appeared and used up its handler.
            QCOMPARE(testsupport::pendingModals(), 0);
            QCOMPARE(QDir(m_prog->ruta("pdf")).entryList({"*.pdf"}).size(), 1);
            hecho = true;
            // Closes the selection screen, which lets conSeleccion() return.
            QTest::mouseClick(s->findChild<QPushButton *>("cmd_4"), Qt::LeftButton);
        }));
        QVERIFY2(hecho, qPrintable(recorder->texts().join('\n')));
        QVERIFY2(recorder->messages().empty(), qPrintable(recorder->texts().join('\n')));
        // Printing leaves its mark on the declaration: the date of the run and the destination
        // "P".
        QCOMPARE(dbtest::rawQuery(datos(), "SELECT FECHA, DESTINO FROM DECLARACION110"),
                 (QList<QStringList>{{"20/04/2004", "P"}}));
        QVERIFY(m_mdi->isVisible() && m_mdi->isEnabled());
        QVERIFY(VarGlobal::goGestorObjetos && VarGlobal::goBDEscritura);
        // The earlier refused request is already counted, so the second one is recognised by a
        // higher number and not by a fixed total.
        const int antes = cierres.n;
        QVERIFY(testsupport::pedirCierreAlGestor(m_mdi.get()));
        QTRY_VERIFY(cierres.n > antes);
        QTRY_VERIFY(!m_mdi->isVisible());
    }

    // The printing options open centred on the main window each time, their captions whole.
    void printingOptionsCentred_data() { windowManagerCloseWaitsForTheSelection_data(); }
    void printingOptionsCentred()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs the X server of the window tests");
        QFETCH(QByteArray, ini);
        QVERIFY(arrancar(ini));
        QVERIFY(QTest::qWaitForWindowActive(m_mdi.get()));
        guardarDeclaracion("12345678Z");
        platform::printers::ScopedInstalledPrinters impresoras({"Laser"}, "Laser");
        platform::ScopedMessageRecorder recorder;
        QList<QRect> marcos;
        // Collects the cut captions of both showings, so that the final check can name them all.
        QStringList cortados;
        bool hecho = false;
        QVERIFY(maintest::conSeleccion(m_mdi.get(), [&](submission::F_SELECCION *s) {
            // Two showings, because the position must not depend on where the window was left the
            // first time.
            for (int i = 0; i < 2; ++i) {
                // The references stay valid, as the handler runs during the second click below,
                // within the same pass of the loop.
                whenModal<submission::F_IMPRESORA>([&, i](submission::F_IMPRESORA &w) {
                    QVERIFY(QTest::qWaitForWindowExposed(&w));
                    // Where the window manager has put the frame, once it has.
                    QTRY_VERIFY(w.frameGeometry().size() != w.size());
                    // Its place once the window manager has framed it: centred on the main
                    // window (checked again below, for both showings).
                    const QPoint centro = m_mdi->frameGeometry().center();
                    // manhattanLength() adds both distances: 1 pixel across and 2 down give 3 and
                    // still pass, 2 and 2 do not.
                    QTRY_VERIFY((w.frameGeometry().center() - centro).manhattanLength() <= 3);
                    marcos << w.frameGeometry();
                    cortados << testsupport::cutCaptions(&w);
                    testsupport::saveShot(&w, QStringLiteral("F_IMPRESORA_%1_%2")
                                                  .arg(QString::fromLatin1(QTest::currentDataTag()))
                                                  .arg(i));
                    // Cancelled by its button, then by the window manager's close box.
                    if (i == 0) {
                        QTest::mouseClick(w.findChild<QPushButton *>("Cmd_1"), Qt::LeftButton);
                    } else {
                        QVERIFY(testsupport::pedirCierreAlGestor(&w));
                        // The close box works through the window manager, so the window disappears
                        // some time after the request.
                        QTRY_VERIFY(!w.isVisible());
                    }
                });
                QTest::mouseClick(s->findChild<QPushButton *>("cmdSelAll"), Qt::LeftButton);
                QTest::mouseClick(s->findChild<QPushButton *>("cmd_1"), Qt::LeftButton);
                QCOMPARE(testsupport::pendingModals(), 0);
                // Nothing printed, the screen back in front and usable.
                QVERIFY(s->isVisible() && s->findChild<QPushButton *>("cmd_1")->isEnabled());
                QTRY_COMPARE(QApplication::activeWindow(), s);
            }
            hecho = true;
            QTest::mouseClick(s->findChild<QPushButton *>("cmd_4"), Qt::LeftButton);
        }));
        QVERIFY2(hecho, qPrintable(recorder->texts().join('\n')));
        // Fewer than two frames means that a handler stopped at one of its checks.
        QCOMPARE(marcos.size(), 2);
        // Taken again now, to make sure the main window itself is still where both showings were
        // measured against.
        const QPoint centro = m_mdi->frameGeometry().center();
        for (const QRect &m : marcos)
            QVERIFY2((m.center() - centro).manhattanLength() <= 3,
                     qPrintable(QString("%1,%2 %3x%4 around %5,%6")
                                    .arg(m.x())
                                    .arg(m.y())
                                    .arg(m.width())
                                    .arg(m.height())
                                    .arg(centro.x())
                                    .arg(centro.y())));
        // Each frame could be near the centre and still differ from the other; this ties the two
        // positions together more tightly.
        QVERIFY((marcos[0].topLeft() - marcos[1].topLeft()).manhattanLength() <= 2);
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join('\n')));
    }

    // The declarant menu's separator is a line without text, in both languages; read by
    // name its caption is still "-".
    void menuSeparator()
    {
        QVERIFY(arrancar("[Opciones]\r\nIdioma=E\r\n[Instalacion]\r\nPrimeraVez=N\r\n"));
        // Each language is chosen in turn because changing it rewrites the captions, and that must
        // not turn the separator back into a line with text.
        for (const char *idioma : {"mnuIdEus_0", "mnuIdCas_0"}) {
            accion(idioma)->trigger();
            QAction *s = accion("MnuDec_2");
            QVERIFY(s && s->isSeparator());
            QCOMPARE(s->text(), QString());
            // The caption is read through the same function as the other controls; it gives "-"
            // although the action's own text is empty.
            QCOMPARE(common::controles::leer(s, "Caption").toString(), "-");
            QMenu *menu = accion("MnuDeclarante_0")->menu();
            // Three entries with the separator in the middle, so it divides the menu instead of
            // standing at one end.
            QCOMPARE(menu->actions().size(), 3);
            QVERIFY(menu->actions().at(1) == s);
            if (qEnvironmentVariableIsSet("QZ_CAPTURA")) {
                // popup() returns at once, so the test goes on to take the picture and hide the
                // menu itself.
                menu->popup(m_mdi->mapToGlobal(QPoint(10, 30)));
                QVERIFY(testsupport::waitForExposure(menu));
                menu->grab().save(qEnvironmentVariable("QZ_CAPTURA") + "/menu_" + idioma + ".png");
                menu->hide();
            }
        }
        // Writing "-" makes an ordinary entry a separator and empties its text; writing any other
        // caption must undo both. The "&" of the shortcut is kept.
        common::controles::escribir(accion("MnuDec_1"), "Caption", QString("-"));
        QVERIFY(accion("MnuDec_1")->isSeparator() && accion("MnuDec_1")->text().isEmpty());
        common::controles::escribir(accion("MnuDec_1"), "Caption", QString("&Abrir"));
        QVERIFY(!accion("MnuDec_1")->isSeparator());
        QCOMPARE(accion("MnuDec_1")->text(), "&Abrir");
    }

    void languageSwitch()
    {
        QVERIFY(arrancar("[Opciones]\r\nIdioma=E\r\n[Instalacion]\r\nPrimeraVez=N\r\n"));
        // The check marks follow the language read from the settings file, before any menu has
        // been used.
        QVERIFY(accion("mnuIdEus_0")->isChecked());
        QVERIFY(!accion("mnuIdCas_0")->isChecked());
        QCOMPARE(accion("mnuHacerCS_0")->text(), "Segurtasun-kopia egin");
        // The standard boxes follow the program's language.
        QCOMPARE(platform::messageLanguage(), "E");
        // There and back again, so the standard boxes are seen to follow both directions of the
        // change and not just the value set at start.
        accion("mnuIdCas_0")->trigger();
        QCOMPARE(platform::messageLanguage(), "C");
        accion("mnuIdEus_0")->trigger();
        QCOMPARE(platform::messageLanguage(), "E");
        accion("mnuIdCas_0")->trigger();
        QCOMPARE(accion("mnuHacerCS_0")->text(), "Hacer Copia de Seguridad");
        QCOMPARE(m_mdi->windowTitle(), "Declaraciones de retenciones: modelos 110 y 111 (v1.1)");
        QVERIFY(accion("mnuIdCas_0")->isChecked() && !accion("mnuIdEus_0")->isChecked());
        // The choice is written to the settings file straight away, not when the program ends.
        QCOMPARE(common::KOV_FINI::strLeerValorINI(m_prog->ini(), "Opciones", "Idioma", ""), "C");
        // The active language again: no new captions, but written all the same.
        common::KOV_FINI::EscribirValorINI(m_prog->ini(), "Opciones", "Idioma", "X");
        accion("mnuIdCas_0")->trigger();
        QCOMPARE(m_mdi->windowTitle(), "Declaraciones de retenciones: modelos 110 y 111 (v1.1)");
        QCOMPARE(common::KOV_FINI::strLeerValorINI(m_prog->ini(), "Opciones", "Idioma", ""), "C");
        QVERIFY(accion("mnuImportar190_0")->isEnabled() && accion("mnuImportarIVA_0")->isEnabled());
    }

    void closeRefusedWhileAChildIsOpen()
    {
        QVERIFY(arrancar());
        // Any open child window blocks the exit, so a plain label is enough.
        auto *hijo = m_mdi->mdiArea()->addSubWindow(new QLabel("hijo"));
        hijo->show();
        accion("MnuDec_3")->trigger();
        QVERIFY(m_mdi->isVisible());
        // The refusal has to come before anything is shut down, so the data database must still be
        // there.
        QVERIFY(VarGlobal::goBDEscritura);
        hijo->close();
        // Gone at once, so that no child is left in the area when the exit command is given again.
        delete hijo;
        accion("MnuDec_3")->trigger();
        QVERIFY(!m_mdi->isVisible());
    }

    void informationWindowOnlyOnce()
    {
        QVERIFY(arrancar());
        // Takes the activation away from the main window; without a change of active window there
        // would be no second activation to watch.
        QWidget otra;
        otra.show();
        QVERIFY(testsupport::activate(&otra));
        // Each activation asks for the information window through a queued call: once the
        // activation has come and what was queued after it has run, a second window would
        // have been shown (an unexpected modal window fails the test).
        struct Activaciones : QObject
        {
            int n = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                // The comparison adds 1 for an activation and 0 otherwise. Returning false lets
                // the event go on to the window.
                n += e->type() == QEvent::WindowActivate;
                return false;
            }
        } activaciones;
        m_mdi->installEventFilter(&activaciones);
        QVERIFY(testsupport::activate(m_mdi.get()));
        QTRY_VERIFY(activaciones.n > 0);
        bool despues = false;
        // A marker behind whatever is already queued for the window: once it has run, the calls
        // posted before it have run too.
        QMetaObject::invokeMethod(
            m_mdi.get(), [&despues] { despues = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(despues);
        m_mdi->removeEventFilter(&activaciones);
        QCOMPARE(testsupport::pendingModals(), 0); // no second information window
    }

    void backupThenRestore()
    {
        QVERIFY(arrancar());
        // The row that tells the states apart: present in the copy, deleted from the live data
        // afterwards, and back again only if the restore worked.
        QVERIFY(dbtest::rawQuery(datos(), "INSERT INTO PERSONAS (NIF, NOMBRE) VALUES "
                                          "('12345678Z', 'Ane')")
                    .isEmpty());
        platform::ScopedMessageRecorder recorder;
        // The name is typed without extension; the backup itself adds ".ZEL".
        contestarGuardar(m_prog->ruta("copias"), "copia");
        accion("mnuHacerCS_0")->trigger();
        const QString fichero = m_prog->ruta("copias") + "/copia.ZEL";
        QCOMPARE(recorder->texts().value(0),
                 "La copia de seguridad se ha realizado correctamente en " + fichero);
        // The data database is closed during the backup, so the command has to open it and connect
        // again before it returns.
        QVERIFY(VarGlobal::goBDEscritura->Dtb && VarGlobal::goGestorRed->booConectado());
        QVERIFY(dbtest::rawQuery(datos(), "DELETE FROM PERSONAS").isEmpty());
        // Drops the backup's message, leaving only those of the restore.
        recorder->clear();
        // The restore chooser opens where the copy was written, kept in the settings file.
        QCOMPARE(common::KOV_FINI::strLeerValorINI(m_prog->ini(), "Copia de Seguridad",
                                                   "UltimaCarpeta", ""),
                 m_prog->ruta("copias"));
        // Filled by the handler while the chooser is open, and compared once the command has
        // returned.
        QString inicial;
        contestarElegir(fichero, &inicial);
        accion("mnuRecuperarCS_0")->trigger();
        QCOMPARE(inicial, m_prog->ruta("copias"));
        QCOMPARE(recorder->texts().value(recorder->texts().size() - 1), kPan16);
        // Read from the file itself, so the check does not depend on what the program holds in
        // memory.
        QCOMPARE(dbtest::rawQuery(datos(), "SELECT NIF, NOMBRE FROM PERSONAS"),
                 (QList<QStringList>{{"12345678Z", "Ane"}}));
        QVERIFY(VarGlobal::goBDEscritura->Dtb && VarGlobal::goGestorRed->booConectado());
    }

    // A copy sent by someone else that also carries the print module's program: refused
    // whole, before any file of the work folder (here the program folder) is touched.
    void aCopyCarryingAProgramIsRefused()
    {
        const QString origen = m_prog->ruta("origen-ajena");
        QVERIFY(QDir().mkpath(origen + "/Vasquel"));
        QVERIFY(QFile::copy(m_prog->programa() + "/BDV.mdb", origen + "/qz110_bde.mdb"));
        QVERIFY(testsupport::writeFile(origen + "/Vasquel/pelanor", "#!/bin/sh\necho plantado\n"));
        QString fichero;
        {
            // This recorder lives only while the copy is made, so its messages do not mix with
            // those of the restore.
            platform::ScopedMessageRecorder recorder;
            backup::clsGestorCopiaSeguridad oCopia;
            oCopia.strClave = "COP_110/111_2004";
            oCopia.strRuta = origen;
            QVERIFY(oCopia.booAgregarFichero("", "qz110_bde.mdb"));
            // The second file is what makes the copy unacceptable; the database beside it is there
            // to show that it is not restored on its own.
            QVERIFY(oCopia.booAgregarFichero("Vasquel", "pelanor"));
            contestarGuardar(m_prog->ruta("copias"), "ajena");
            // Starts as true, so the check only passes if booSalvar() sets it to false.
            bool cancelado = true;
            QVERIFY(oCopia.booSalvar(fichero, cancelado) && !cancelado);
        }
        QVERIFY(arrancar());
        const QString modulo = m_prog->programa() + "/Vasquel/pelanor";
        // A known content that differs from the one inside the copy, so a replaced file cannot go
        // unnoticed.
        QVERIFY(testsupport::writeFile(modulo, "modulo"));
        // The executable bit is set as well, because the permissions are compared separately from
        // the bytes.
        QVERIFY(QFile::setPermissions(modulo, QFile::permissions(modulo) | QFile::ExeOwner));
        const QByteArray antes = dbtest::fileBytes(datos());
        const auto permisos = QFile::permissions(modulo);
        platform::ScopedMessageRecorder recorder;
        contestarElegir(fichero);
        accion("mnuRecuperarCS_0")->trigger();
        // The message names the refused file with its folder, so the user can tell which entry
        // stopped the restore.
        QVERIFY2(recorder->texts().contains("La copia de seguridad contiene un fichero que no se "
                                            "puede restaurar: Vasquel/pelanor"),
                 qPrintable(recorder->texts().join('|')));
        QCOMPARE(recorder->texts().value(recorder->texts().size() - 1), kPan18);
        QCOMPARE(testsupport::readFile(modulo), QByteArray("modulo"));
        QCOMPARE(QFile::permissions(modulo), permisos);
        QCOMPARE(dbtest::fileBytes(datos()), antes);
        // No "_bak" folder may be found in the program folder after the refusal.
        QVERIFY(!QFileInfo::exists(m_prog->programa() + "/_bak"));
        // The refusal also has to leave the program connected and usable.
        QVERIFY(VarGlobal::goBDEscritura->Dtb && VarGlobal::goGestorRed->booConectado());
    }

    void anOlderCopyComesBackInTheNewestDesign()
    {
        const QString vieja = m_prog->ruta("vieja.mdb");
        QVERIFY(QFile::copy(m_prog->programa() + "/BDV.mdb", vieja));
        QVERIFY(dbtest::rawQuery(vieja, "DELETE FROM T_VERSION").isEmpty());
        // Version 0 is older than the current design, which is 1, so the restore has to rebuild
        // the database.
        QVERIFY(dbtest::rawQuery(vieja, "INSERT INTO T_VERSION VALUES (0)").isEmpty());
        QVERIFY(dbtest::rawQuery(vieja, "DROP TABLE PERSONAS").isEmpty());
        // The columns are in another order and TELEFONO is missing. Copying by position would put
        // "Jon" into NIF, so the rebuild has to match the columns by name.
        QVERIFY(dbtest::rawQuery(vieja, "CREATE TABLE PERSONAS (NOMBRE TEXT, NIF TEXT)").isEmpty());
        QVERIFY(
            dbtest::rawQuery(vieja, "INSERT INTO PERSONAS VALUES ('Jon', 'X1234567L')").isEmpty());
        QVERIFY(dbtest::rawQuery(vieja, "INSERT INTO DECLARANTES (NIF) VALUES ('X1234567L')")
                    .isEmpty());
        // Made before the program starts; the backup manager does not need a running main window.
        const QString fichero = copiaDe(vieja, "vieja");
        QVERIFY(!fichero.isEmpty());
        QVERIFY(arrancar());
        platform::ScopedMessageRecorder recorder;
        contestarElegir(fichero);
        accion("mnuRecuperarCS_0")->trigger();
        QCOMPARE(recorder->texts().value(recorder->texts().size() - 1), kPan16);
        // The column that the old table lacked is there and comes out as NULL.
        QCOMPARE(dbtest::rawQuery(datos(), "SELECT NIF, NOMBRE, TELEFONO FROM PERSONAS"),
                 (QList<QStringList>{{"X1234567L", "Jon", "<NULL>"}}));
        QCOMPARE(dbtest::rawQuery(datos(), "SELECT NIF FROM DECLARANTES"),
                 (QList<QStringList>{{"X1234567L"}}));
        // After the rebuild the file carries the new version number, so it will not be taken for
        // an old one again.
        QCOMPARE(dbtest::rawQuery(datos(), "SELECT MAX(NUMERO) FROM T_VERSION"),
                 (QList<QStringList>{{"1"}}));
    }

    // An open list shows the restored declarants: the declarant list reloads with the same
    // declarant selected, a declaration list goes back to the declarant list.
    void openListsShowTheRestoredData_data()
    {
        QTest::addColumn<bool>("declaraciones");
        QTest::newRow("declarant list") << false;
        QTest::newRow("declaration list") << true;
    }
    void openListsShowTheRestoredData()
    {
        QFETCH(bool, declaraciones);
        // Adds the person and then the declarant with the same NIF, as the list takes the name
        // from one table and the NIF from the other.
        const auto alta = [](const QString &bd, const QString &nif, const QString &nombre) {
            QVERIFY(dbtest::rawQuery(bd, QString("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES "
                                                 "('%1', '%2')")
                                             .arg(nif, nombre))
                        .isEmpty());
            QVERIFY(dbtest::rawQuery(
                        bd, QString("INSERT INTO DECLARANTES (NIF) VALUES ('%1')").arg(nif))
                        .isEmpty());
        };
        const QString otra = m_prog->ruta("otra.mdb");
        // Taken before the program opens the live file, so the copy holds a complete database.
        QVERIFY(QFile::copy(datos(), otra));
        alta(otra, "12345678Z", "ARANA ANE");
        alta(otra, "A58818501", "ZETA SA");
        const QString fichero = copiaDe(otra, "dos");
        QVERIFY(!fichero.isEmpty());
        QVERIFY(arrancar());
        // The live data have one of the two declarants only. The other can reach the list just by
        // way of the restore.
        alta(datos(), "A58818501", "ZETA SA");
        accion("MnuDec_1")->trigger();
        QApplication::processEvents();
        auto *lista = m_mdi->findChild<F_DECLARANTE_LISTA *>();
        QVERIFY(lista);
        auto *g = lista->findChild<screens::FlexGrid *>("grdDeclarantes");
        // The heading counts as a row: one declarant gives 2 rows here, and two give 3 after the
        // restore.
        QCOMPARE(g->Rows(), 2);
        if (declaraciones) {
            // Opens the declaration list for the declarant shown, which the restore then has to
            // close again.
            QTest::mouseClick(lista->findChild<QPushButton *>("Cmd_3"), Qt::LeftButton);
            QTRY_VERIFY(m_mdi->findChild<F_DECLARACION_LISTA *>());
        }
        platform::ScopedMessageRecorder recorder;
        contestarElegir(fichero);
        accion("mnuRecuperarCS_0")->trigger();
        QCOMPARE(recorder->texts().value(recorder->texts().size() - 1), kPan16);
        // The list may go away after the command has returned, hence the retry.
        QTRY_VERIFY(!m_mdi->findChild<F_DECLARACION_LISTA *>());
        QCOMPARE(m_mdi->mdiArea()->subWindowList().size(), 1);
        // Looked up again, because the list seen before the restore may have been replaced and the
        // old pointer would then be invalid.
        lista = m_mdi->findChild<F_DECLARANTE_LISTA *>();
        QVERIFY(lista);
        g = lista->findChild<screens::FlexGrid *>("grdDeclarantes");
        QCOMPARE(g->Rows(), 3);
        QCOMPARE(g->TextMatrix(1, 1) + "|" + g->TextMatrix(2, 1), "ARANA ANE|ZETA SA");
        // ZETA SA was in row 1 and is now in row 2, behind ARANA ANE. The selection has to follow
        // the NIF and not the row number.
        QCOMPARE(g->TextMatrix(g->RowSel(), 0), "A58818501");
    }

    void aFailingRebuildLeavesTheLiveFile()
    {
        const QString rota = m_prog->ruta("rota.mdb");
        QVERIFY(QFile::copy(m_prog->programa() + "/BDV.mdb", rota));
        QVERIFY(dbtest::rawQuery(rota, "DELETE FROM T_VERSION").isEmpty());
        // Without this table the rebuild has nothing to copy the persons from, so it fails halfway
        // through the restore.
        QVERIFY(dbtest::rawQuery(rota, "DROP TABLE PERSONAS").isEmpty());
        const QString fichero = copiaDe(rota, "rota");
        QVERIFY(!fichero.isEmpty());
        QVERIFY(arrancar());
        // Taken after the start, so anything the start itself writes does not count as a change.
        const QByteArray antes = dbtest::fileBytes(datos());
        platform::ScopedMessageRecorder recorder;
        contestarElegir(fichero);
        accion("mnuRecuperarCS_0")->trigger();
        // This title shows that the restore got as far as copying the tables and was not turned
        // down earlier.
        QVERIFY(recorder->titles().contains("Copia Registro de Tablas"));
        QCOMPARE(recorder->texts().value(recorder->texts().size() - 1), kPan18);
        // The rebuild must not show in the live file at all, hence the comparison of all its
        // bytes.
        QCOMPARE(dbtest::fileBytes(datos()), antes);
        QVERIFY(VarGlobal::goBDEscritura->Dtb && VarGlobal::goGestorRed->booConectado());
    }

    // The rebuild fails and so does putting the live database back (its name is taken by
    // a folder meanwhile): the data before the restore are kept in the user's data folder
    // and the user is told where.
    void aFailedPutBackKeepsThePreviousData()
    {
        const QString rota = m_prog->ruta("rota.mdb");
        QVERIFY(QFile::copy(m_prog->programa() + "/BDV.mdb", rota));
        QVERIFY(dbtest::rawQuery(rota, "DELETE FROM T_VERSION").isEmpty());
        QVERIFY(dbtest::rawQuery(rota, "DROP TABLE PERSONAS").isEmpty());
        const QString fichero = copiaDe(rota, "rota");
        QVERIFY(!fichero.isEmpty());
        QVERIFY(arrancar());
        QVERIFY(dbtest::rawQuery(datos(), "INSERT INTO PERSONAS (NIF, NOMBRE) VALUES "
                                          "('12345678Z', 'Ane')")
                    .isEmpty());
        // Taken after the insert, so the data kept aside must include the new person.
        const QByteArray antes = dbtest::fileBytes(datos());
        const QString vivo = datos();
        const QString apartado = m_prog->ruta("vivo-apartado");
        platform::ScopedClock reloj(QDateTime(QDate(2004, 4, 20), QTime(10, 30, 0)));
        platform::ScopedMessageRecorder recorder;
        // Runs while a box is being shown, which is the only point between the failed rebuild and
        // the attempt to put the old data back. The first branch puts a folder in place of the
        // database, and the second undoes it once the user has been told.
        recorder->onShow = [&](const platform::RecordedMessage &m) {
            // The folder test keeps the exchange from being made twice if the same title appears
            // again.
            if (m.title == "Copia Registro de Tablas" && !QFileInfo(vivo).isDir()) {
                QFile::rename(vivo, apartado);
                QDir().mkpath(vivo);
            } else if (m.text.startsWith("No se han podido reponer")) {
                QDir(vivo).removeRecursively();
                QFile::rename(apartado, vivo);
            }
        };
        contestarElegir(fichero);
        accion("mnuRecuperarCS_0")->trigger();
        // Base name, date and time of the fixed clock, then the extension:
        // QZ110_BDE_20040420_103000.MDB.
        const QString conservada = qEnvironmentVariable("XDG_DATA_HOME") + "/quelvix/" +
                                   QFileInfo(vivo).completeBaseName() + "_20040420_103000." +
                                   QFileInfo(vivo).suffix();
        QVERIFY2(recorder->texts().contains(
                     "No se han podido reponer los datos anteriores a la recuperación. Se "
                     "conservan en " +
                     conservada),
                 qPrintable(recorder->texts().join("|")));
        QCOMPARE(recorder->texts().value(recorder->texts().size() - 1), kPan18);
        // The bytes prove that nothing was lost, and the query after them that the kept file still
        // opens as a database.
        QCOMPARE(dbtest::fileBytes(conservada), antes);
        QCOMPARE(dbtest::rawQuery(conservada, "SELECT NIF FROM PERSONAS"),
                 (QList<QStringList>{{"12345678Z"}}));
    }

    void exclusiveRefusedWhileAnotherRuns()
    {
        QVERIFY(arrancar());
        // A second program working on the same folder and the same network file, which is what
        // makes exclusive use impossible.
        maintest::ProgramaRed otro(m_prog->programa());
        QVERIFY(!otro.arrancar(m_prog->programa() + "/_Usuarios",
                               m_prog->programa() + "/WQ11003RED.MDB")
                     .isEmpty());
        const QByteArray antes = dbtest::fileBytes(datos());
        platform::ScopedMessageRecorder recorder;
        accion("mnuHacerCS_0")->trigger();
        accion("mnuRecuperarCS_0")->trigger();
        // One message per command and no handler registered: both must stop before they open any
        // window.
        QCOMPARE(recorder->texts(), (QStringList{kPan6, kPan6}));
        QCOMPARE(recorder->titles().value(0), m_mdi->windowTitle());
        // The refused commands must not leave the data database closed.
        QVERIFY(VarGlobal::goBDEscritura->Dtb);
        QCOMPARE(dbtest::fileBytes(datos()), antes);
        // Ends the other program before cleanup() removes the folder that both are using.
        QVERIFY(otro.salir());
    }

    // A data database that cannot be reopened after a command ends the program.
    void aDatabaseThatCannotBeReopenedEndsTheProgram()
    {
        QVERIFY(arrancar());
        const QString aparte = m_prog->ruta("aparte.mdb");
        // The handler needs the object for datos(), and copies the target path because it runs
        // after this statement.
        whenModal<backup::F_GUARDAR>([=, this](backup::F_GUARDAR &w) {
            // The data database is closed now: take it away.
            QVERIFY(QFile::rename(datos(), aparte));
            // The save window is cancelled, so the only thing that can go wrong is the opening of
            // the database afterwards.
            QTest::mouseClick(cmd(w, 1), Qt::LeftButton);
        });
        // Connected before the command, as the signal comes while the command is still running.
        QSignalSpy fin(m_mdi.get(), &Mdi::terminado);
        platform::ScopedMessageRecorder recorder;
        accion("mnuHacerCS_0")->trigger();
        QCOMPARE(fin.count(), 1);
        QVERIFY(m_mdi->booTerminado());
        // The window hides itself, but the object remains until cleanup(), so its state can still
        // be read.
        QVERIFY(!m_mdi->isVisible());
        QVERIFY(!recorder->messages().empty());
        QCOMPARE(recorder->titles().value(0), "Base de Datos");
    }

    void helpWindowInTheUsersLanguage()
    {
        QVERIFY(arrancar("[Opciones]\r\nIdioma=E\r\n[Instalacion]\r\nPrimeraVez=N\r\n"));
        whenModal<F_ATTCON>([](F_ATTCON &w) {
            QCOMPARE(w.windowTitle(), "Kontsulten arreta");
            QCOMPARE(w.findChild<QLabel *>("Lbl_4")->text(), "Zergari buruzko kontsultak");
            // This label must not be shown in Basque.
            QVERIFY(!w.findChild<QLabel *>("Lbl_6")->isVisible());
            // Ends the modal loop, so that the menu action below can return.
            w.reject();
        });
        accion("mnuAyCons_0")->trigger();
        // Shows that the help window did open and that the checks in its handler were reached.
        QCOMPARE(testsupport::pendingModals(), 0);
    }
};

QZ_REGISTER_TEST(tst_Mdi)
#include "tst_Mdi.moc"
