/*
 * Drives the first-start dialogs from queued handlers and checks what they leave in the INI file,
 * the work folder and the recorded messages. init() gives each test a fresh program folder holding
 * two small files, and cleanup() insists that every queued handler was used. A modal dialog blocks
 * its caller, so the answers are queued in order of appearance before booCompletarInstalacion() or
 * exec() runs. ClsConfInstalacion objects come from configuracion(), which reads the INI path at
 * that moment, so the state of the folder must be settled first.
 */
#include "DialogDriver.h"
#include "EntornoPrograma.h"
#include "ReadOnlyFolder.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "backup/FolderTree.h"
#include "common/KOV_FINI.h"
#include "main/ClsConfInstalacion.h"
#include "main/F_RED.h"
#include "main/F_RUTA_BD.h"
#include "main/F_SELECDIRECT.h"
#include "main/ProgramaINI.h"
#include "platform/MessageService.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace mainprogram;

namespace {

// Returns null when no button has that object name. The template keyword is required because the
// type of w depends on W.
template <typename W> QPushButton *boton(W &w, const char *name)
{
    return w.template findChild<QPushButton *>(QString::fromLatin1(name));
}

// Queues one answer to the network question. The flag is captured by value because the handler
// runs after this function has returned.
void contestarRed(bool red)
{
    whenModal<F_RED>([red](F_RED &w) {
        // With false no option is touched, so the dialog's initial choice is confirmed;
        // localAnswer() expects that to be stored as LOCAL.
        if (red)
            QTest::mouseClick(w.findChild<QRadioButton *>("optRed_1"), Qt::LeftButton);
        QTest::mouseClick(boton(w, "Cmd"), Qt::LeftButton);
    });
}

void contestarCarpeta(const QString &carpeta)
{
    whenModal<F_RUTA_BD>([carpeta](F_RUTA_BD &w) {
        auto *txt = w.findChild<QLineEdit *>("Txt_0");
        // Typed keys are added to whatever the field already holds, so it is emptied first.
        txt->clear();
        QTest::keyClicks(txt, carpeta);
        QTest::mouseClick(boton(w, "Cmd_1"), Qt::LeftButton);
    });
}

// After this answer the network question comes back, so callers queue another contestarRed()
// behind it.
void cancelarCarpeta()
{
    whenModal<F_RUTA_BD>(
        [](F_RUTA_BD &w) { QTest::mouseClick(boton(w, "Cmd_2"), Qt::LeftButton); });
}

// The "<falta>" marker is the fallback value, so a key that was never written cannot pass for the
// empty CarpetaRed that localAnswer() expects.
QString leer(const QString &ini, const char *clave)
{
    return common::KOV_FINI::strLeerValorINI(ini, "Instalacion", clave, "<falta>");
}

} // namespace

class tst_ClsConfInstalacion : public QObject
{
    Q_OBJECT

private:
    // Replaced for each test; the paths below lie inside its program folder and are stale once it
    // is reset.
    std::unique_ptr<maintest::EntornoPrograma> m_entorno;
    QString m_datos, m_bloqueos;

    // Call it after any change to the program folder: when that folder is read-only,
    // strFicheroINIPrograma() gives a path in the user's data folder instead.
    ClsConfInstalacion configuracion() const
    {
        ClsConfInstalacion c;
        c.AgregarArchivosRed(m_datos);
        c.AgregarArchivosRed(m_bloqueos);
        // An empty name must do no harm: networkFolderMadeLevelByLevel() expects both files copied
        // and no message at all.
        c.AgregarArchivosRed("");
        c.StrFicheroINI = strFicheroINIPrograma();
        return c;
    }

private Q_SLOTS:
    void init()
    {
        m_entorno = std::make_unique<maintest::EntornoPrograma>();
        m_datos = m_entorno->programa() + "/QZ110_BDE.MDB";
        m_bloqueos = m_entorno->programa() + "/WQ11003RED.MDB";
        // The two contents differ, so a copy under the wrong name would show.
        QVERIFY(testsupport::writeFile(m_datos, "datos"));
        QVERIFY(testsupport::writeFile(m_bloqueos, "bloqueos"));
    }

    void cleanup()
    {
        // A handler still pending means that an expected dialog never opened. The count has to be
        // taken before clearModals() empties the queue.
        QCOMPARE(testsupport::pendingModals(), 0);
        testsupport::clearModals();
        m_entorno.reset();
    }

    // No answer is queued because no dialog should open. The values carry stray blanks and lower
    // case: " n " still counts as no, "red" reads as RED, and the folder loses its outer blanks
    // but keeps the one inside "Datos Red".
    void notTheFirstStart()
    {
        QVERIFY(testsupport::writeFile(m_entorno->ini(), "[Instalacion]\r\nPrimeraVez= n \r\n"
                                                         "TipoInstalacion=red\r\n"
                                                         "CarpetaRed= /srv/Datos Red \r\n"));
        ClsConfInstalacion c = configuracion();
        QVERIFY(!c.booPrimeraVez());
        QVERIFY(c.booCompletarInstalacion());
        QCOMPARE(c.strTipoInstalacion(), "RED");
        QCOMPARE(c.strCarpetaTrabajo(), "/srv/Datos Red");
        // The three lines written above hold one equals sign each, so a fourth would mean that a
        // key had been added.
        QCOMPARE(testsupport::readFile(m_entorno->ini()).count("="), 3);
    }

    void localAnswer()
    {
        ClsConfInstalacion c = configuracion();
        QVERIFY(c.booPrimeraVez());
        contestarRed(false);
        QVERIFY(c.booCompletarInstalacion());
        QCOMPARE(leer(m_entorno->ini(), "TipoInstalacion"), "LOCAL");
        // The key is expected to exist with an empty value, not to be absent.
        QCOMPARE(leer(m_entorno->ini(), "CarpetaRed"), "");
        QCOMPARE(c.strCarpetaTrabajo(), m_entorno->programa());
        QVERIFY(c.booPrimerPuesto());
    }

    void networkFolderMadeLevelByLevel()
    {
        const QString red = m_entorno->ruta("Red/Datos/Quelvix");
        contestarRed(true);
        // The path is typed with backslashes and one at the end. The INI must keep the backslashes
        // without the last one, while strCarpetaTrabajo() returns the same folder with forward
        // slashes.
        contestarCarpeta(QString(red).replace('/', '\\') + "\\");
        platform::ScopedMessageRecorder recorder;
        ClsConfInstalacion c = configuracion();
        QVERIFY(c.booCompletarInstalacion());
        QVERIFY(recorder->messages().empty());
        QCOMPARE(testsupport::readFile(red + "/QZ110_BDE.MDB"), QByteArray("datos"));
        QCOMPARE(testsupport::readFile(red + "/WQ11003RED.MDB"), QByteArray("bloqueos"));
        QCOMPARE(leer(m_entorno->ini(), "TipoInstalacion"), "RED");
        QCOMPARE(leer(m_entorno->ini(), "CarpetaRed"), QString(red).replace('/', '\\'));
        QCOMPARE(c.strCarpetaTrabajo(), red);
        // The folder held neither file before, so this is the first workstation;
        // aFolderWithBothIsTakenAsItIs() shows the opposite case.
        QVERIFY(c.booPrimerPuesto());
    }

    // Four dialogs in a row: network, a folder that is refused, the folder again and cancelled,
    // then the network question answered as local.
    void aFolderWithOnlyTheLockDatabaseIsRefused()
    {
        const QString red = m_entorno->ruta("Red");
        QVERIFY(testsupport::writeFile(red + "/WQ11003RED.MDB", "otro"));
        contestarRed(true);
        contestarCarpeta(red);
        cancelarCarpeta(); // shown again after the refusal
        contestarRed(false);
        platform::ScopedMessageRecorder recorder;
        ClsConfInstalacion c = configuracion();
        QVERIFY(c.booCompletarInstalacion());
        QCOMPARE(recorder->texts(), QStringList{"La ruta indicada: " + red + " no es válida."});
        QCOMPARE(recorder->titles(), QStringList{"ZEL"});
        // A refusal must come before any copying, so the missing database is not added to the
        // folder.
        QVERIFY(!QFile::exists(red + "/QZ110_BDE.MDB"));
        QCOMPARE(leer(m_entorno->ini(), "TipoInstalacion"), "LOCAL");
    }

    void aFolderWithBothIsTakenAsItIs()
    {
        const QString red = m_entorno->ruta("Red");
        // This text differs from the "datos" and "bloqueos" of the program folder, so overwriting
        // either shared file would be noticed.
        QVERIFY(testsupport::writeFile(red + "/QZ110_BDE.MDB", "compartido"));
        QVERIFY(testsupport::writeFile(red + "/WQ11003RED.MDB", "compartido"));
        contestarRed(true);
        contestarCarpeta(red);
        ClsConfInstalacion c = configuracion();
        QVERIFY(c.booCompletarInstalacion());
        QVERIFY(!c.booPrimerPuesto());
        QCOMPARE(testsupport::readFile(red + "/QZ110_BDE.MDB"), QByteArray("compartido"));
        QCOMPARE(testsupport::readFile(red + "/WQ11003RED.MDB"), QByteArray("compartido"));
        QCOMPARE(c.strCarpetaTrabajo(), red);
    }

    void emptyAndImpossibleFolders()
    {
        // A folder below a plain file cannot be made, not even by root.
        const QString fichero = m_entorno->ruta("fichero");
        QVERIFY(testsupport::writeFile(fichero, "x"));
        contestarRed(true);
        // One handler makes all three attempts, since a refused path leaves the same dialog open.
        whenModal<F_RUTA_BD>([fichero](F_RUTA_BD &w) {
            QTest::mouseClick(boton(w, "Cmd_1"), Qt::LeftButton); // empty
            auto *txt = w.findChild<QLineEdit *>("Txt_0");
            QTest::keyClicks(txt, "   ");
            QTest::mouseClick(boton(w, "Cmd_1"), Qt::LeftButton); // blank
            // The field is not cleared, so the path follows the three blanks typed before. The
            // message expected below names it without those blanks and without the final slash.
            QTest::keyClicks(txt, fichero + "/nueva/");
            QTest::mouseClick(boton(w, "Cmd_1"), Qt::LeftButton); // cannot be made
            QVERIFY(w.isVisible());
            QVERIFY(!w.booAceptado);
            QTest::mouseClick(boton(w, "Cmd_2"), Qt::LeftButton);
        });
        // Answers the network question that returns once the folder dialog is cancelled.
        contestarRed(false);
        platform::ScopedMessageRecorder recorder;
        ClsConfInstalacion c = configuracion();
        QVERIFY(c.booCompletarInstalacion());
        QCOMPARE(recorder->texts(),
                 (QStringList{"Debe especificar la ruta.", "Debe especificar la ruta.",
                              "No se ha podido crear la carpeta " + fichero + "/nueva"}));
        QCOMPARE(recorder->titles(), (QStringList{"", "", "Buscar Base de Datos"}));
        QCOMPARE(leer(m_entorno->ini(), "TipoInstalacion"), "LOCAL");
    }

    void browsingFillsTheFolder()
    {
        const QString red = m_entorno->ruta("Elegida");
        QVERIFY(QDir().mkdir(red));
        contestarRed(true);
        whenModal<F_RUTA_BD>([red](F_RUTA_BD &w) {
            // The inner handler is queued from inside the outer one, just before the click that
            // opens the picker. That click returns only when the picker has closed, so the chosen
            // folder can be read from Txt_0 right after it.
            whenModal<F_SELECDIRECT>([red](F_SELECDIRECT &s) {
                QCOMPARE(s.windowTitle(), "Seleccionar directorio");
                // With no default folder given, the picker starts in the home folder;
                // basqueFolderPicker() covers the case with one.
                QCOMPARE(s.findChild<QLabel *>("Lbl_1")->text(), QDir::homePath());
                QVERIFY(s.findChild<backup::FolderTree *>("Dir")->setPath(red));
                QCOMPARE(s.findChild<QLabel *>("Lbl_1")->text(), red);
                QTest::mouseClick(boton(s, "Cmd_0"), Qt::LeftButton);
            });
            QTest::mouseClick(boton(w, "Cmd_0"), Qt::LeftButton);
            QCOMPARE(w.findChild<QLineEdit *>("Txt_0")->text(), red);
            QTest::mouseClick(boton(w, "Cmd_1"), Qt::LeftButton);
        });
        ClsConfInstalacion c = configuracion();
        QVERIFY(c.booCompletarInstalacion());
        QVERIFY(QFile::exists(red + "/QZ110_BDE.MDB"));
    }

    // Runs the picker on its own, with the language code "e" and a starting folder set before
    // exec().
    void basqueFolderPicker()
    {
        F_SELECDIRECT s;
        s.strIdioma = "e";
        s.strArchivoDefecto = m_entorno->programa();
        const QString programa = m_entorno->programa();
        whenModal<F_SELECDIRECT>([programa](F_SELECDIRECT &s) {
            QCOMPARE(s.windowTitle(), "Aukeratu Direktorioa");
            QCOMPARE(boton(s, "Cmd_1")->text(), "Utzi");
            QCOMPARE(s.findChild<QLabel *>("Lbl_1")->text(), programa);
            QTest::mouseClick(boton(s, "Cmd_1"), Qt::LeftButton);
        });
        s.exec();
        QVERIFY(!s.booAceptado);
    }

    void aReadOnlyProgramFolderMovesWorkFolderAndSettings()
    {
        // Must stay in scope to the end of the test, because everything below depends on the
        // program folder refusing writes.
        testsupport::ReadOnlyFolder soloLectura(m_entorno->programa());
        if (!soloLectura.active())
            QSKIP(qPrintable(soloLectura.reason()));
        const QString usuario = m_entorno->ruta("datos-usuario/quelvix");
        QCOMPARE(strFicheroINIPrograma(), usuario + "/quelvix.INI");
        // Asking for the path must not create the file, otherwise the start below might not count
        // as the first.
        QVERIFY(!QFile::exists(strFicheroINIPrograma()));
        contestarRed(false);
        ClsConfInstalacion c = configuracion();
        QVERIFY(c.booPrimeraVez());
        QVERIFY(c.booCompletarInstalacion());
        QCOMPARE(c.strCarpetaTrabajo(), usuario);
        // In localAnswer() the work folder is the program folder, where both files already are.
        // Here it is another folder, so even a local installation has to copy them.
        QCOMPARE(testsupport::readFile(usuario + "/QZ110_BDE.MDB"), QByteArray("datos"));
        QCOMPARE(testsupport::readFile(usuario + "/WQ11003RED.MDB"), QByteArray("bloqueos"));
        QCOMPARE(leer(usuario + "/quelvix.INI", "TipoInstalacion"), "LOCAL");
        QVERIFY(c.booPrimerPuesto());
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
QZ_REGISTER_TEST(tst_ClsConfInstalacion)
#include "tst_ClsConfInstalacion.moc"
