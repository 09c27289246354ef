/*
 * Runs the program's real start, QZ110_MAIN::Main(), against a private copy of the program folder
 * and checks what it reports, opens, writes and leaves behind. Tests that start the program follow
 * one path: alter files in the copy, queue handlers for the dialogs that will block, call Main(),
 * then wait until no handler is pending before judging the result. Deleting the returned Mdi
 * closes the program, so checks on the database files or leftovers come after that. State is
 * shared through the VarGlobal pointers, which cleanup() releases before the folder goes. Two
 * tests call no start: one checks the copying helper, the other completion from a list.
 */
#include "../platform/db/DbFixture.h"
#include "DialogDriver.h"
#include "FolderEntries.h"
#include "ProgramaCopiado.h"
#include "ProgramaRed.h"
#include "ScopedEnv.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowActivation.h"
#include "common/KOV_FINI.h"
#include "main/F_ESCUDO.h"
#include "main/F_RED.h"
#include "main/FicherosPrograma.h"
#include "main/Mdi.h"
#include "main/QZ110_MAIN.h"
#include "main/VarGlobal.h"
#include "main/clsGestorRed.h"
#include "main/ctlTextBox.h"
#include "objects/clsgestorObjetos.h"
#include "platform/MessageService.h"
#include "platform/db/Database.h"
#include "platform/dialogs/MessageBoxService.h"
#include "screens/F_INICIO.h"
#include "sql/clsGestorConexSQL.h"

#include "platform/Folders.h"

#include <QApplication>
#include <QDirIterator>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace mainprogram;

namespace {

// The order matters: startUp() compares the reported statuses with a prefix of this list. A row
// with estados = 2 expects kEstados.mid(0, 2), that is, the network and the reading database, and
// nothing after them.
const QStringList kEstados = {
    "Abriendo el Interfaz de Red ...",     "Abriendo base de datos de lectura",
    "Abriendo base de datos de escritura", "Cargando el gestor de mensajes",
    "Cargando el gestor de pantallas",     "Cargando el gestor de objetos",
    "Cargando el gestor de validaciones",  "Cargando el gestor de conexiones SQL",
    "Cargando el gestor de ficheros"};
// Closes the message list of each start that fails, after the message naming the cause. It is
// expected in Spanish even when the settings ask for Basque.
const QString kCritico =
    "No se pudo iniciar correctamente la carga de la aplicación 'Declaración y Liquidación-2004'.";

} // namespace

class tst_QZ110_MAIN : public QObject
{
    Q_OBJECT

private:
    // Rebuilt by init() for each data row, since Qt Test calls init() and cleanup() around every
    // row. A test may therefore delete, rename or lock databases in the copy without disturbing
    // the next one.
    std::unique_ptr<maintest::ProgramaCopiado> m_dir;
    QString m_prog;
    // Status texts as handed to the observer. m_ventana holds what the start-up window's label
    // showed at the same moments, so in startUp() both lists must have the same length.
    QStringList m_estados;
    QStringList m_ventana;

    // Built on each call because m_prog changes with every init().
    QString ini() const { return m_prog + "/quelvix.INI"; }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<maintest::ProgramaCopiado>();
        QVERIFY(m_dir->ok());
        m_prog = m_dir->programa();
        m_estados.clear();
        m_ventana.clear();
        // The observer captures this and is stored outside the object, so cleanup() has to replace
        // it with an empty one. It runs inside Main(), which is the one moment when the start-up
        // window's label can be read for that status.
        QZ110_MAIN::setObservadorEstados([this](const QString &s) {
            m_estados << s;
            // What the start-up window shows at that moment.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *inicio = qobject_cast<screens::F_INICIO *>(w))
                    if (auto *l = inicio->findChild<QLabel *>("lblMensaje"))
                        m_ventana << l->text();
        });
    }

    // The order counts. The observer goes first because it points into this object; the global
    // objects and the network manager go before m_dir, because the databases they work with lie in
    // that folder. Qt Test also calls this after a failed check, so handlers left unused by an
    // early return are cleared here as well.
    void cleanup()
    {
        QZ110_MAIN::setObservadorEstados({});
        QZ110_MAIN::LiberarObjetosGlobales();
        VarGlobal::goGestorRed.reset();
        testsupport::clearModals();
        m_dir.reset();
    }

    // Each row gives the case to prepare, whether the window must come up, the language it must
    // report, how many statuses are reached and the full list of messages in order. For starts
    // that fail, idioma is left empty because there is no window to ask.
    void startUp_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("arranca");
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<int>("estados");
        QTest::addColumn<QStringList>("textos");
        // The first start looks for the previous year's program; none is registered.
        QTest::newRow("no settings file")
            << "sin-ini" << true << "C" << 9
            << QStringList{"No se ha encontrado la instalación del programa del ejercicio "
                           "anterior.\r\n¿Desea intentar recuperar datos del Ejercicio anterior "
                           "de todas formas?"};
        // The stored value has quotes, a leading blank and a small letter, and the window must
        // still report "E": the setting is normalised before use.
        QTest::newRow("Idioma \" e\"") << "idioma" << true << "E" << 9 << QStringList();
        // Data rows are built before init() makes the folder, so its path is not known here.
        // startUp() puts m_prog in place of "<prog>" just before comparing.
        QTest::newRow("definitions database missing")
            << "sin-bdl" << false << "" << 2
            << QStringList{"No se encuentra el archivo '<prog>/QZ110_BDL.MDB'.", kCritico};
        // One status only: the lock database belongs to the network step, so the start stops
        // before it announces the reading database.
        QTest::newRow("lock database held exclusively")
            << "bloqueada" << false << "" << 1
            << QStringList{"El programa está bloqueado por otro usuario.", kCritico};
        QTest::newRow("BDV.mdb missing") << "sin-bdv" << true << "C" << 9 << QStringList();
        QTest::newRow("BDV.mdb current") << "bdv-actual" << true << "C" << 9 << QStringList();
        QTest::newRow("data database as qz110_bde.mdb")
            << "minusculas" << true << "C" << 9 << QStringList();
        // An empty definitions table stops the start, naming it, before the data opens.
        for (const char *tabla : {"INTERFACES_BAS", "OBJETOS", "MENSAJES", "PRESENTACION_CAMPOS"})
            QTest::addRow("definitions table %s empty", tabla)
                << QStringLiteral("vacia:") + tabla << false << "" << 2
                << QStringList{QStringLiteral("La tabla %1 de la base de datos de definiciones "
                                              "está vacía.")
                                   .arg(tabla),
                               kCritico};
        // The "vacia-e:" prefix selects Basque settings, and the part after the colon still names
        // the table to empty. Only the message about the table is translated.
        QTest::newRow("definitions table empty, in Basque")
            << "vacia-e:INTERFACES_BAS" << false << "" << 2
            << QStringList{"Definizioen datu-baseko INTERFACES_BAS taula hutsik dago.", kCritico};
    }

    // Prepares the case named by the row, runs Main() once and checks the outcome. Failing rows
    // return halfway, after the checks on messages and globals; the others go on to the window,
    // the databases and the lock files.
    void startUp()
    {
        QFETCH(QString, caso);
        QFETCH(bool, arranca);
        QFETCH(QString, idioma);
        QFETCH(int, estados);
        QFETCH(QStringList, textos);
        const QString bdv = m_prog + "/BDV.mdb";
        // Stays null except in the "bloqueada" case. It is declared at function level because the
        // other process has to hold its lock for the whole of Main().
        std::unique_ptr<QProcess> bloqueo;
        if (caso == "sin-ini") {
            // Queued before Main() because the dialog blocks inside that call, and no line after
            // it could press the button.
            whenModal<F_RED>([](F_RED &w) {
                QTest::mouseClick(w.findChild<QPushButton *>("Cmd"), Qt::LeftButton);
            });
        } else {
            // PrimeraVez=N makes this a later start, so neither the network dialog nor the
            // previous year's question is expected. Only "idioma" and the "vacia-e:" rows add the
            // Basque setting.
            QVERIFY(testsupport::writeFile(ini(),
                                           caso == "idioma" || caso.startsWith("vacia-e:")
                                               ? "[Opciones]\r\nIdioma=\" e\"\r\n[Instalacion]\r\n"
                                                 "PrimeraVez=N\r\n"
                                               : "[Instalacion]\r\nPrimeraVez=N\r\n"));
        }
        // section(':', 1) takes what follows the first colon: "vacia:OBJETOS" gives OBJETOS, and
        // "vacia-e:INTERFACES_BAS" gives INTERFACES_BAS.
        if (caso.contains(':'))
            QVERIFY(
                dbtest::rawQuery(m_prog + "/QZ110_BDL.MDB", "DELETE FROM " + caso.section(':', 1))
                    .isEmpty());
        if (caso == "sin-bdl")
            QVERIFY(QFile::remove(m_prog + "/QZ110_BDL.MDB"));
        if (caso == "sin-bdv")
            QVERIFY(QFile::remove(bdv));
        // The extra table makes BDV.mdb differ from QZ110_BDE.MDB, so if the start copied over a
        // file that is already current, the byte comparison at the end would show it.
        if (caso == "bdv-actual")
            QVERIFY(dbtest::rawQuery(bdv, "CREATE TABLE MARCA (A)").isEmpty());
        // On a file system that tells case apart, the start has to find the file under this name.
        // A later check makes sure it did not create a second one in capitals.
        if (caso == "minusculas")
            QVERIFY(QFile::rename(m_prog + "/QZ110_BDE.MDB", m_prog + "/qz110_bde.mdb"));
        if (caso == "bloqueada") {
            const QString lck = platform::db::Database::lockFilePath(m_prog + "/WQ11003RED.MDB");
            QVERIFY(!lck.isEmpty());
            bloqueo = std::make_unique<QProcess>();
            // The lock has to belong to another process to look like another user's. The sleep
            // only sets an upper limit, as the process is killed once Main() returns.
            bloqueo->start("flock", {"-x", lck, "sleep", "30"});
            QVERIFY(bloqueo->waitForStarted());
            // waitForStarted() tells that flock was launched, not that it already holds the lock.
            // Without this wait Main() could get in first and start normally.
            QTRY_VERIFY(maintest::bloqueadoPorOtro(lck));
        }
        // Read after the case has been prepared and before the start, so it includes the MARCA
        // table. Only the "bdv-actual" row uses it.
        const QByteArray bdvAntes = dbtest::fileBytes(bdv);
        // Queued only for rows that reach this dialog. In a failing row the handler would never be
        // used.
        if (arranca)
            whenModal<F_ESCUDO>(
                [](F_ESCUDO &w) {
                    QCOMPARE(w.findChild<QLabel *>("lblTitulo_1")->text(),
                             "I.R.P.F - Retenciones Modelos 110/111");
                    QTest::mouseClick(w.findChild<QPushButton *>("cmd"), Qt::LeftButton);
                },
                testsupport::kWindowManagerGuardMs);

        platform::ScopedMessageRecorder recorder;
        // Answers the question about the previous year's data. No other row scripts an answer,
        // because none of them expects a question.
        if (caso == "sin-ini")
            recorder->script(platform::Answer::No);
        // Returns null when the start fails. Otherwise the test owns the window, and destroying it
        // is what ends the program further down.
        std::unique_ptr<Mdi> mdi(QZ110_MAIN::Main());
        // The lock holder is ended before the comparisons, since a failed one returns from the
        // function at once.
        if (bloqueo) {
            bloqueo->kill();
            bloqueo->waitForFinished();
        }
        textos.replaceInStrings("<prog>", m_prog);
        QCOMPARE(recorder->texts(), textos);
        QCOMPARE(m_estados, kEstados.mid(0, estados));
        // The window adds its own " ..." to each status.
        QCOMPARE(m_ventana.value(0), "Abriendo el Interfaz de Red ... ...");
        // One label text for each status proves that the start-up window was up at every step.
        // value(0) above yields an empty string if none was seen, so that case fails the
        // comparison instead of reading out of range.
        QCOMPARE(m_ventana.size(), estados);
        QCOMPARE(mdi != nullptr, arranca);
        // The default is "S", so an "N" can only come from the file. In the "sin-ini" row no
        // settings were written by the test, which shows that the start itself recorded the first
        // run.
        const QString primera =
            common::KOV_FINI::strLeerValorINI(ini(), "Instalacion", "PrimeraVez", "S");
        if (!arranca) {
            QCOMPARE(recorder->messages().back().icon, platform::Icon::Critical);
            QCOMPARE(recorder->titles().back(), "Tarmendia");
            // A start that fails must leave neither the writing database nor the screen manager in
            // the globals, even when the reading step had already begun.
            QVERIFY(!VarGlobal::goBDEscritura && !VarGlobal::goGestorPantallas);
            return;
        }
        QCOMPARE(primera, "N");
        QCOMPARE(mdi->strIdioma(), idioma);
        // The handler may run after Main() has returned, so the count is polled. Zero means the
        // dialog did appear and was answered.
        QTRY_COMPARE_WITH_TIMEOUT(testsupport::pendingModals(), 0,
                                  testsupport::kWindowManagerGuardMs);
        QCOMPARE(mdi->windowTitle(),
                 idioma == "E" ? "Atxikipenen aitorpenak: 110 eta 111 ereduak (v1.1)"
                               : "Declaraciones de retenciones: modelos 110 y 111 (v1.1)");
        // A missing BDV.mdb is made anew as an exact copy of the data database. The files are
        // compared while the window is still open.
        if (caso == "sin-bdv")
            QCOMPARE(dbtest::fileBytes(bdv), dbtest::fileBytes(m_prog + "/QZ110_BDE.MDB"));
        if (caso == "bdv-actual")
            QCOMPARE(dbtest::fileBytes(bdv), bdvAntes);
        if (caso == "minusculas")
            QVERIFY(!QFile::exists(m_prog + "/QZ110_BDE.MDB"));
        QVERIFY(VarGlobal::goGestorRed->booConectado());
        // Closing the window has to release the writing database. The network manager outlives it
        // and is dropped separately, and only then is the folder searched for lock files.
        mdi.reset();
        QVERIFY(!VarGlobal::goBDEscritura);
        // Once the program has ended it leaves no lock file behind.
        VarGlobal::goGestorRed.reset();
        QDirIterator locks(m_prog, {"*.lck"}, QDir::Files | QDir::Hidden,
                           QDirIterator::Subdirectories);
        QVERIFY2(!locks.hasNext(), qPrintable(locks.hasNext() ? locks.next() : QString()));
    }

    // The start makes nothing in the user's configuration folder: the program keeps its
    // settings in its settings file, and the Windows folder's stand-in there is made only
    // when something is written to it. The first start (installation, the first-start
    // question) included.
    void startMakesNoConfigFolder_data()
    {
        QTest::addColumn<bool>("primera");
        QTest::newRow("first start") << true;
        QTest::newRow("later start") << false;
    }
    // Main() runs with the configuration folder redirected to an empty one inside the copy, so
    // whatever the program puts there shows up in the final listing.
    void startMakesNoConfigFolder()
    {
        QFETCH(bool, primera);
        const QString config = m_dir->ruta("config");
        QVERIFY(QDir().mkpath(config));
        testsupport::ScopedEnv sinWindows("QZ_WINDOWS_DIR", QByteArray());
        // Must be set before Main(), because Qt takes the user's configuration folder from this
        // variable on Linux.
        testsupport::ScopedEnv xdg("XDG_CONFIG_HOME", QFile::encodeName(config));
        if (primera)
            whenModal<F_RED>([](F_RED &w) {
                QTest::mouseClick(w.findChild<QPushButton *>("Cmd"), Qt::LeftButton);
            });
        else
            QVERIFY(testsupport::writeFile(ini(), "[Instalacion]\r\nPrimeraVez=N\r\n"));
        whenModal<F_ESCUDO>([](F_ESCUDO &w) {
            QTest::mouseClick(w.findChild<QPushButton *>("cmd"), Qt::LeftButton);
        });
        platform::ScopedMessageRecorder recorder;
        // Used in the first start only; with PrimeraVez=N the question is not asked and the answer
        // stays unused.
        recorder->script(platform::Answer::No);
        std::unique_ptr<Mdi> mdi(QZ110_MAIN::Main());
        QVERIFY(mdi);
        QTRY_COMPARE(testsupport::pendingModals(), 0);
        // The window is destroyed before the listing, so files written while closing would count
        // too.
        mdi.reset();
        // Hidden entries are included because a dot file or folder would also break the rule; "."
        // and ".." are left out, as they are present in any folder.
        QCOMPARE(QDir(config).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // What running the program leaves in the program folder (settings, work data, the users'
    // folder, locks, exchange files) never reaches a test's copy: it holds the data as built
    // and the print module.
    void programCopyAsBuilt()
    {
        QTemporaryDir fake;
        // Two sources are imitated: hecho is the data as built, usado the program folder after
        // use. The copy must take its databases from the first and only the print module from the
        // second.
        const QString hecho = fake.filePath("data/programa");
        const QString usado = fake.filePath("programa");
        const QMap<QString, QByteArray> construidos = {{"QZ110_BDE.MDB", "datos vacios"},
                                                       {"WQ11003RED.MDB", "bloqueos"},
                                                       {"Vasquel/_PRN/F_ENT.TXT", "formatos"}};
        for (auto it = construidos.cbegin(); it != construidos.cend(); ++it) {
            QVERIFY(testsupport::writeFile(hecho + "/" + it.key(), it.value()));
            QVERIFY(testsupport::writeFile(usado + "/" + it.key(), it.value()));
        }
        QVERIFY(testsupport::writeFile(usado + "/quelvix", "principal"));
        QVERIFY(testsupport::writeFile(usado + "/Vasquel/pelanor", "modulo"));
        // One run of the program.
        QVERIFY(testsupport::writeFile(usado + "/QZ110_BDE.MDB", "datos del usuario"));
        for (const char *f :
             {"quelvix.INI", "quelvix.INI.lck", "~1234.lck", "_Usuarios/Usuario_0001.TXT",
              "Vasquel/ZELERR.TXT", "Vasquel/HALVENOR.INI", "ZELDAT.TXT"})
            QVERIFY(testsupport::writeFile(usado + "/" + f, "del uso"));

        const QString copia = fake.filePath("copia");
        QVERIFY(testsupport::copyBuiltProgram(copia, hecho, usado));
        // Collecting relative path and content in one map lets a single comparison catch a
        // missing, an extra or an altered file.
        QMap<QString, QByteArray> copiados;
        QDirIterator it(copia, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            copiados[QDir(copia).relativeFilePath(f)] = testsupport::readFile(f);
        }
        QMap<QString, QByteArray> esperados = construidos;
        // The print module is the one expected file that the built data lacks. The main program,
        // "quelvix", is also only in usado and must not be copied.
        esperados["Vasquel/pelanor"] = "modulo";
        QCOMPARE(copiados, esperados);
        // The iterator above lists files only, so an empty _Usuarios folder would have gone
        // unnoticed.
        QVERIFY(!QFileInfo::exists(copia + "/_Usuarios"));
        // Without the build's own data there is nothing to copy.
        QVERIFY(
            !testsupport::copyBuiltProgram(fake.filePath("otra"), fake.filePath("nada"), usado));

        // The copy this test runs on: the built data, byte for byte.
        QDirIterator real(m_prog, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        int ficheros = 0;
        while (real.hasNext()) {
            const QString f = real.next();
            const QString rel = QDir(m_prog).relativeFilePath(f);
            // The print module does not come from the built data, so it has no shipped file to
            // compare with. The local counter does not hide the name before "::", because that
            // lookup ignores variables.
            if (rel == QLatin1String(ficheros::MODULO_IMPRESION))
                continue;
            ++ficheros;
            QVERIFY2(QFileInfo::exists(testsupport::shippedFile(rel)), qPrintable(rel));
            QCOMPARE(testsupport::readFile(f),
                     testsupport::readFile(testsupport::shippedFile(rel)));
        }
        // Without a minimum, an empty copy would pass, as the loop would have nothing to compare.
        QVERIFY(ficheros > 10);
    }

    // At the first start the previous year's question comes in a real box while the start-up
    // window is up: the start-up window steps aside for it.
    void theFirstStartQuestionIsNotUnderTheStartUpWindow()
    {
        whenModal<F_RED>(
            [](F_RED &w) { QTest::mouseClick(w.findChild<QPushButton *>("Cmd"), Qt::LeftButton); });
        // Each question adds "exists|visible" for the start-up window. The expected single entry
        // "1|0" means it was asked once, with the window still alive but hidden.
        QStringList vistas;
        // Looks the window up anew on each call, since it may be gone after the start. The cast on
        // nullptr is needed because both returns must have the same type for the lambda's return
        // type to be deduced.
        const auto inicio = [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *i = qobject_cast<screens::F_INICIO *>(w))
                    return i;
            return static_cast<screens::F_INICIO *>(nullptr);
        };
        whenModal<QMessageBox>([&](QMessageBox &caja) {
            screens::F_INICIO *i = inicio();
            vistas << QString("%1|%2").arg(i != nullptr).arg(i && i->isVisible());
            QVERIFY(caja.text().contains("ejercicio anterior"));
            QTest::mouseClick(caja.button(QMessageBox::No), Qt::LeftButton);
        });
        whenModal<F_ESCUDO>(
            [](F_ESCUDO &w) {
                QTest::mouseClick(w.findChild<QPushButton *>("cmd"), Qt::LeftButton);
            },
            testsupport::kWindowManagerGuardMs);
        platform::ScopedMessageRecorder previo;
        // Set after the recorder, so the real service is the one in force and the question opens
        // an actual QMessageBox for the handler above.
        platform::setMessageService(std::make_shared<platform::MessageBoxService>());
        std::unique_ptr<Mdi> mdi(QZ110_MAIN::Main());
        QVERIFY(mdi);
        QTRY_COMPARE_WITH_TIMEOUT(testsupport::pendingModals(), 0,
                                  testsupport::kWindowManagerGuardMs);
        QCOMPARE(vistas, QStringList{"1|0"});
        // Answering No still ends the first start: the settings file is marked, so the question
        // will not come again.
        QCOMPARE(common::KOV_FINI::strLeerValorINI(ini(), "Instalacion", "PrimeraVez", "S"), "N");
        QVERIFY(!inicio() || !inicio()->isVisible());
    }

    // The shared helpers on the services of a real start.
    void helpers()
    {
        QVERIFY(testsupport::writeFile(ini(), "[Instalacion]\r\nPrimeraVez=N\r\n"));
        // Inserted before Main(), while the program does not yet have the database open. The
        // lookup by NIF further down depends on this person.
        QVERIFY(dbtest::rawQuery(m_prog + "/QZ110_BDE.MDB",
                                 "INSERT INTO PERSONAS (NIF, NOMBRE, PRO_COD) VALUES "
                                 "('12345678Z', 'Ane Etxeberria', 1)")
                    .isEmpty());
        whenModal<F_ESCUDO>(
            [](F_ESCUDO &w) {
                QTest::mouseClick(w.findChild<QPushButton *>("cmd"), Qt::LeftButton);
            },
            testsupport::kWindowManagerGuardMs);
        platform::ScopedMessageRecorder recorder;
        std::unique_ptr<Mdi> mdi(QZ110_MAIN::Main());
        QVERIFY(mdi);
        QTRY_COMPARE_WITH_TIMEOUT(testsupport::pendingModals(), 0,
                                  testsupport::kWindowManagerGuardMs);
        // Fourteen lists; numeric codes lose their zeros.
        QCOMPARE(VarGlobal::colListas->count(), 14);
        // The lists are nested collections: list name, then "K_" plus the code, then the fields of
        // the entry.
        const auto provincias =
            VarGlobal::colListas->item("PROVINCIAS").objectAs<runtime::Collection>();
        const auto aldoria = provincias->item("K_1").objectAs<runtime::Collection>();
        QCOMPARE(aldoria->item("CODIGO").toString(), "1");
        QCOMPARE(aldoria->item("DES_CAS").toString(), "ALDORIA");
        QVERIFY(VarGlobal::colListas->item("FIN_PER").objectAs<runtime::Collection>()->count() > 0);
        // Messages by group, number and language.
        QCOMPARE(QZ110_MAIN::strObtenerMensaje("pan", 18, "e").toString(),
                 "Ezin izan da segurtasun-kopia berreskuratu.");
        QCOMPARE(QZ110_MAIN::strObtenerMensaje("PAN", 18, "x").toString(),
                 "No se ha podido recuperar la copia de seguridad.");
        // One row through a named mapping.
        auto declarante = runtime::newCollection();
        QVERIFY(VarGlobal::goGestorObjetos->booCrearObjeto("DECLARANTE", *declarante));
        QVERIFY(VarGlobal::goGestorObjetos->AsignarValor("DECLARANTE", "NIF", QString("12345678Z"),
                                                         *declarante));
        // The mapping finds its objects by the key they have here. It reads the NIF from
        // DECLARANTE and writes the name back into the same object, which is why the result can be
        // read through declarante afterwards.
        runtime::Collection valores;
        valores.add(runtime::Variant(declarante), "DECLARANTE");
        QVERIFY(QZ110_MAIN::booRecuperarDatosConexion("DATOS_PERSONA", valores,
                                                      *VarGlobal::goGestorConexSQL,
                                                      *VarGlobal::goGestorObjetos, nullptr));
        QString nombre;
        QVERIFY(VarGlobal::goGestorObjetos->RecuperarValor("DECLARANTE", "NOMBRE", nombre,
                                                           *declarante));
        QCOMPARE(nombre, "Ane Etxeberria");
        // No person has this NIF. The call must report that by returning false, without a message,
        // as the last check confirms.
        QVERIFY(VarGlobal::goGestorObjetos->AsignarValor("DECLARANTE", "NIF", QString("X1234567L"),
                                                         *declarante));
        QVERIFY(!QZ110_MAIN::booRecuperarDatosConexion("DATOS_PERSONA", valores,
                                                       *VarGlobal::goGestorConexSQL,
                                                       *VarGlobal::goGestorObjetos, nullptr));
        QVERIFY(recorder->messages().empty());
    }

    // A recovery record planted in the work folder, local or shared, changes nothing
    // outside it and stops nothing: the start reaches the main window with one message in
    // the user's language, and the record is set aside.
    void aPlantedRecordStopsNothing_data()
    {
        // registro is the text of the record: member, expanded temporary, safety copy and size,
        // separated by bars. plantar names a link or FIFO to set up besides the ordinary files;
        // when empty, the record alone is the trap.
        QTest::addColumn<bool>("red");
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("registro");
        QTest::addColumn<QString>("plantar");
        for (const bool red : {false, true}) {
            const auto fila = [red](const char *nombre, const char *registro,
                                    const char *plantar = "", const char *idioma = "C") {
                QTest::addRow("%s, %s", red ? "network" : "local", nombre)
                    << red << QString(idioma) << QString(registro) << QString(plantar);
            };
            // The sizes are chosen to fit, so that a wrong length is not what gets the record
            // rejected: rc.txt holds "MALO!", 5 bytes, and .profile holds "perfil", 6 bytes.
            fila("absolute", "<casa>/.bashrc|rc.txt||5");
            fila("absolute, in Basque", "<casa>/.bashrc|rc.txt||5", "", "E");
            fila("climbing", "../../casa/.profile|ZEL1.TMP||5");
            fila("climbing, undone", "QZ110_BDE.MDB|ZEL2.TMP|_bak/../../casa/.profile|6");
            fila("another folder", "QZ110_BDE.MDB|_Usuarios/ZEL1.TMP||5");
            fila("name not from the list", "WQ11003RED.MDB|ZEL1.TMP||5");
            // The temporary is a link to .bashrc, whose text "rc de casa" is 10 bytes long, so the
            // size agrees with the file behind the link.
            fila("link", "QZ110_BDE.MDB|ZEL3.TMP||10", "enlace-temporal");
            fila("_bak link", "QZ110_BDE.MDB|ZEL2.TMP|_bak/QZ110_BDE1.BAK|5", "enlace-bak");
            fila("FIFO as the record", "", "fifo-registro");
            fila("FIFO as the member's temporary", "QZ110_BDE.MDB|ZEL3.TMP||5", "fifo-temporal");
            fila("FIFO as the copy", "QZ110_BDE.MDB|ZEL2.TMP|_bak/QZ110_BDE2.BAK|5", "fifo-bak");
            fila("FIFO as the member", "QZ110_BDE.MDB|ZEL1.TMP|_bak/QZ110_BDE1.BAK|5",
                 "fifo-miembro");
        }
    }
    // Builds a folder outside the work folder, plants the trap, starts the program and compares
    // both sides with snapshots taken beforehand. The same body serves the local and the network
    // installation; only the work folder changes.
    void aPlantedRecordStopsNothing()
    {
        QFETCH(bool, red);
        QFETCH(QString, idioma);
        QFETCH(QString, registro);
        QFETCH(QString, plantar);
        const QString casa = m_dir->ruta("casa");
        const QString trabajo = red ? m_dir->ruta("red") : m_prog;
        QVERIFY(testsupport::writeFile(casa + "/.bashrc", "rc de casa"));
        QVERIFY(testsupport::writeFile(casa + "/.profile", "perfil"));
        QVERIFY(testsupport::writeFile(casa + "/QZ110_BDE1.BAK", "ajeno"));
        QByteArray ajustes = "[Instalacion]\r\nPrimeraVez=N\r\n";
        // Put in front, not behind: the network keys appended below must still fall under
        // [Instalacion], which therefore has to stay the last section.
        if (idioma == "E")
            ajustes = "[Opciones]\r\nIdioma=E\r\n" + ajustes;
        if (red) {
            ajustes += "TipoInstalacion=RED\r\nCarpetaRed=" + QFile::encodeName(trabajo) + "\r\n";
            QVERIFY(QDir().mkpath(trabajo));
            // In a network installation the data and lock databases are used from the shared
            // folder, so it needs its own copies.
            for (const char *f : {"QZ110_BDE.MDB", "WQ11003RED.MDB"})
                QVERIFY(QFile::copy(m_prog + "/" + f, trabajo + "/" + f));
        }
        QVERIFY(testsupport::writeFile(ini(), ajustes));
        QVERIFY(testsupport::writeFile(trabajo + "/rc.txt", "MALO!"));
        QVERIFY(testsupport::writeFile(trabajo + "/ZEL1.TMP", "NUEVO"));
        QVERIFY(testsupport::writeFile(trabajo + "/_bak/QZ110_BDE1.BAK", "viejo"));
        QVERIFY(testsupport::writeFile(trabajo + "/_Usuarios/ZEL1.TMP", "NUEVO"));
        const QString manifiesto = trabajo + "/ZEL_RESTAURACION.TXT";
        // Gives the path in the file system's encoding for the system calls. The temporary it
        // returns lives until the end of the full expression, long enough for constData().
        const auto a = [&](const QString &rel) { return QFile::encodeName(trabajo + "/" + rel); };
        if (plantar == "enlace-temporal") {
            QVERIFY(::symlink(QFile::encodeName(casa + "/.bashrc").constData(),
                              a("ZEL3.TMP").constData()) == 0);
        } else if (plantar == "enlace-bak") {
            // The real folder must go first, because symlink() fails if the name is taken. Through
            // the link, _bak/QZ110_BDE1.BAK then leads to the 5-byte "ajeno" file outside the work
            // folder.
            QVERIFY(QDir(trabajo + "/_bak").removeRecursively());
            QVERIFY(::symlink(QFile::encodeName(casa).constData(), a("_bak").constData()) == 0);
        } else if (plantar == "fifo-registro") {
            // Opening a FIFO to read normally blocks until someone writes, so a start that simply
            // opened it would hang instead of failing.
            QVERIFY(::mkfifo(QFile::encodeName(manifiesto).constData(), 0600) == 0);
        } else if (plantar == "fifo-temporal") {
            QVERIFY(::mkfifo(a("ZEL3.TMP").constData(), 0600) == 0);
        } else if (plantar == "fifo-miembro") {
            // mkfifo() also refuses an existing name, so the data database has to be removed
            // before the FIFO can replace it.
            QVERIFY(QFile::remove(trabajo + "/QZ110_BDE.MDB"));
            QVERIFY(::mkfifo(a("QZ110_BDE.MDB").constData(), 0600) == 0);
        } else if (plantar == "fifo-bak") {
            QVERIFY(::mkfifo(a("_bak/QZ110_BDE2.BAK").constData(), 0600) == 0);
        }
        // Skipped when the record is itself a FIFO: opening it to write would block with no
        // reader. In the other rows "<casa>" becomes the real path here, since it was unknown when
        // the rows were built.
        if (plantar != "fifo-registro")
            QVERIFY(testsupport::writeFile(manifiesto, registro.replace("<casa>", casa).toUtf8()));
        // Taken after everything has been planted, so that any difference found later comes from
        // the start.
        const auto fuera = testsupport::folderEntries(casa);
        const auto miembro = [&] {
            return testsupport::folderEntries(trabajo).value("QZ110_BDE.MDB");
        };
        const QByteArray datos = miembro();

        whenModal<F_ESCUDO>([](F_ESCUDO &w) {
            QTest::mouseClick(w.findChild<QPushButton *>("cmd"), Qt::LeftButton);
        });
        platform::ScopedMessageRecorder recorder;
        std::unique_ptr<Mdi> mdi(QZ110_MAIN::Main());
        // Checked before the branch so that it also covers the start that fails. It is repeated
        // once the dialogs are done.
        QCOMPARE(testsupport::folderEntries(casa), fuera);
        if (plantar == "fifo-miembro") {
            // No data database to open: the start ends, waiting on nothing; in a network
            // installation the record has been set aside first.
            QVERIFY(!mdi);
            QCOMPARE(recorder->texts().last(), kCritico);
            // The message about the record comes first only in the network case; locally the texts
            // begin with something else.
            QCOMPARE(recorder->texts().first().startsWith("El registro de una restauración"), red);
            QCOMPARE(miembro(), datos);
            return;
        }
        QVERIFY(mdi);
        QTRY_COMPARE(testsupport::pendingModals(), 0);
        QCOMPARE(recorder->texts().size(), 1);
        QVERIFY2(recorder->texts().first().startsWith(
                     idioma == "E" ? "Eten zen berreskurapen baten erregistroa ez da baliozkoa"
                                   : "El registro de una restauración interrumpida no es válido"),
                 qPrintable(recorder->texts().first()));
        QCOMPARE(testsupport::folderEntries(casa), fuera);
        // exists() follows links and says no for a broken one, so a link left under the record's
        // name has to be asked for separately.
        QVERIFY(!QFileInfo::exists(manifiesto) && !QFileInfo(manifiesto).isSymLink());
        QVERIFY(QFileInfo::exists(trabajo + "/ZEL_RESTAURACION_ANULADA.TXT"));
        // The window is closed first, so the comparison sees the database as the program finally
        // leaves it: the rejected record must not have changed it.
        mdi.reset();
        QCOMPARE(miembro(), datos);
    }

    // The start completes a restore cut short (its record and expanded member as the restore
    // leaves them), and sweeps what killed restores and print runs left in the work folder
    // and the temporary folder; what another process holds stays.
    void theStartMendsARestoreAndSweepsItsLeftovers()
    {
        QTemporaryDir temporal;
        const QByteArray tmpdir = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temporal.path()));
        // Declared after temporal and tmpdir, so it runs before they are destroyed, and also when
        // a check returns early.
        const auto volver = qScopeGuard([&] { qputenv("TMPDIR", tmpdir); });
        // Makes sure Qt already follows the new TMPDIR. Otherwise the sweep would look in the
        // machine's own temporary folder and the checks below would mean nothing.
        QCOMPARE(QDir::tempPath(), temporal.path());
        QVERIFY(testsupport::writeFile(ini(), "[Instalacion]\r\nPrimeraVez=N\r\n"));
        const QString bd = m_prog + "/QZ110_BDE.MDB";
        QVERIFY(dbtest::rawQuery(bd, "INSERT INTO PERSONAS (NIF, NOMBRE, PRO_COD) VALUES "
                                     "('12345678Z', 'Ane Etxeberria', 1)")
                    .isEmpty());
        // Two states of the same database are needed: with the person, as the restore should leave
        // it, and without, as it was before. The file on disk stays in the second state until the
        // start mends it.
        const QByteArray restaurada = dbtest::fileBytes(bd);
        QVERIFY(dbtest::rawQuery(bd, "DELETE FROM PERSONAS").isEmpty());
        const QByteArray vieja = dbtest::fileBytes(bd);
        QVERIFY(testsupport::writeFile(m_prog + "/ZEL1A2B.TMP", restaurada));
        QVERIFY(testsupport::writeFile(m_prog + "/_bak/QZ110_BDE1.BAK", vieja));
        // The recorded size is the real length of the expanded member, so this record is valid and
        // the start has to act on it.
        QVERIFY(testsupport::writeFile(m_prog + "/ZEL_RESTAURACION.TXT",
                                       "QZ110_BDE.MDB|ZEL1A2B.TMP|_bak/QZ110_BDE1.BAK|" +
                                           QByteArray::number(restaurada.size()) + "\r\n"));
        // Left by killed runs: a half-expanded member, the copies cut out, the print module's.
        const QStringList sobras = {m_prog + "/ZELC0DE.TMP", m_prog + "/_bak/ZEL77.TMP",
                                    temporal.filePath("ZEL1.TMP"), temporal.filePath("_$$2F.TMP"),
                                    m_prog + "/_$$3.TMP"};
        for (const QString &f : sobras)
            QVERIFY(testsupport::writeFile(f, "a medias"));
        // Held by a run still going on.
        const QString tenido = temporal.filePath("ZELBEEF.TMP");
        // Its name is like those of the leftovers, and only the lock held by the other process
        // sets it apart.
        QVERIFY(testsupport::writeFile(tenido, "en uso"));
        QProcess otro;
        otro.start("flock", {"-x", tenido, "sleep", "30"});
        QVERIFY(otro.waitForStarted());
        // Waits until the lock is really held; a start that came earlier would find the file free
        // and could sweep it.
        QTRY_VERIFY(maintest::bloqueadoPorOtro(tenido));

        whenModal<F_ESCUDO>([](F_ESCUDO &w) {
            QTest::mouseClick(w.findChild<QPushButton *>("cmd"), Qt::LeftButton);
        });
        platform::ScopedMessageRecorder recorder;
        std::unique_ptr<Mdi> mdi(QZ110_MAIN::Main());
        otro.kill();
        otro.waitForFinished();
        QVERIFY(mdi);
        QTRY_COMPARE(testsupport::pendingModals(), 0);
        // One message for the completed restore and none for the sweep.
        QCOMPARE(recorder->texts(),
                 QStringList{"Se ha completado una restauración de copia de seguridad que "
                             "quedó interrumpida."});
        for (const QString &f : sobras)
            QVERIFY2(!QFileInfo::exists(f), qPrintable(f));
        QCOMPARE(testsupport::readFile(tenido), QByteArray("en uso"));
        QVERIFY(!QFileInfo::exists(m_prog + "/ZEL_RESTAURACION.TXT"));
        QVERIFY(!QFileInfo::exists(m_prog + "/ZEL1A2B.TMP"));
        // The program is closed before the database is read from outside. Finding the person
        // proves that the expanded member took the place of the old data.
        mdi.reset();
        QCOMPARE(dbtest::rawQuery(bd, "SELECT NOMBRE FROM PERSONAS"),
                 QList<QStringList>{{"Ane Etxeberria"}});
    }

    void completingFromAList_data()
    {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("resultado");
        // "  arm " covers both trimming and case. Text without a match is kept in capitals, not
        // cleared.
        QTest::newRow("first letters, blanks") << "  arm "
                                               << "ARMENTA";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("no match") << "zz"
                                  << "ZZ";
    }

    // Needs no start: a small PROVINCIAS list is put straight into the global lists, in the nested
    // form the program uses.
    void completingFromAList()
    {
        QFETCH(QString, tecleado);
        QFETCH(QString, resultado);
        VarGlobal::colListas = runtime::newCollection();
        auto lista = runtime::newCollection();
        // ARMENTA and ARMAGNA both begin with ARM. The expected ARMENTA comes first in the list
        // though not in the alphabet, so list order decides.
        for (const auto &[codigo, texto] :
             {std::pair{"1", "ALDORIA"}, {"2", "ARMENTA"}, {"3", "ARMAGNA"}}) {
            auto item = runtime::newCollection();
            item->add(QString(codigo), "CODIGO");
            item->add(QString(texto), "DES_CAS");
            // The suffix makes the two languages differ: reading the wrong field for "C" would
            // give ARMENTA_E.
            item->add(QString(texto) + "_E", "DES_EUS");
            lista->add(runtime::Variant(item), QString("K_") + codigo);
        }
        VarGlobal::colListas->add(runtime::Variant(lista), "PROVINCIAS");
        ctlTextBox caja;
        caja.setText(tecleado);
        // True is expected in all three rows, so the result does not tell whether a match was
        // found; only the text does.
        QVERIFY(QZ110_MAIN::booBuscarCampo(caja, "PROVINCIAS", "C"));
        QCOMPARE(caja.Text(), resultado);
        VarGlobal::colListas.reset();
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a source file,
// not in a header.
QZ_REGISTER_TEST(tst_QZ110_MAIN)
#include "tst_QZ110_MAIN.moc"
