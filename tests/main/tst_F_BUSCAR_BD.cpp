/*
 * Drives the window F_BUSCAR_BD, which asks where a database file lies: accepting or refusing a
 * path, its captions in two languages, the conversion of filter strings, and the file chooser
 * behind its first button. The window tests set the public fields, make the window non-modal, show
 * it and wait for its exposure before they go on. Messages are caught by a ScopedMessageRecorder,
 * and the chooser by a whenModal handler that has to be registered before the click that opens it.
 * Files needed on disk lie in one temporary directory that the tests share.
 */
#include "Captions.h"
#include "DialogDriver.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowActivation.h"
#include "main/F_BUSCAR_BD.h"
#include "platform/MessageService.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using mainprogram::F_BUSCAR_BD;

// The temporary directory lives as long as the test object, so files written by one row are still
// there for the next; rows therefore use separate names and folders.
class tst_F_BUSCAR_BD : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Txt_0 is the box that holds the path.
    static QLineEdit *txt(F_BUSCAR_BD &w) { return w.findChild<QLineEdit *>("Txt_0"); }
    // Button 0 opens the chooser, 1 accepts and 2 cancels, as the captions expected in textos()
    // show.
    static void pulsar(F_BUSCAR_BD &w, int i)
    {
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Cmd_%1").arg(i)),
                          Qt::LeftButton);
    }

private Q_SLOTS:
    // Runs after each row, also when a failed check has left the test early, so that nothing
    // registered for a dialog carries over into the next row.
    void cleanup() { testsupport::clearModals(); }

    void aceptar_data()
    {
        QTest::addColumn<QString>("fichero");
        QTest::addColumn<bool>("aceptado");
        QTest::addColumn<QString>("mensaje");
        // The file name would be right here, but the folder falta is not created, so the missing
        // file is what gets reported.
        QTest::newRow("no existe") << "falta/QZ190_BDE.MDB" << false << "No existe el fichero.";
        QTest::newRow("otro nombre")
            << "otra/OTRO.mdb" << false << "Nombre de Fichero incorrecto. 'QZ190_BDE.MDB'";
        // Only the file name has to match, in any mix of case; the folder may differ from the one
        // in strBDE.
        QTest::newRow("otra carpeta y caja") << "otra/qz190_Bde.mdb" << true << "";
        // An existing folder does not count as the file. Its name is wrong too, so this row also
        // fixes the order of the checks: existence first, then the name.
        QTest::newRow("carpeta") << "otra" << false << "No existe el fichero.";
    }
    void aceptar()
    {
        QFETCH(QString, fichero);
        QFETCH(bool, aceptado);
        QFETCH(QString, mensaje);
        // mkpath() also succeeds when the folder exists already, so it can run again for each row.
        QDir(m_dir.path()).mkpath("otra");
        QVERIFY(testsupport::writeFile(m_dir.filePath("otra/OTRO.mdb"), "x"));
        QVERIFY(testsupport::writeFile(m_dir.filePath("otra/qz190_Bde.mdb"), "x"));
        const QString elegido = m_dir.filePath(fichero);
        platform::ScopedMessageRecorder rec;
        F_BUSCAR_BD w;
        // The blank at the end and the lower case must not matter: the message quotes the expected
        // name trimmed and in capitals, as 'QZ190_BDE.MDB'.
        w.strBDE = "C:\\ZEL\\MOD_190\\2003\\qz190_bde.mdb ";
        w.booRecuperarAñoAnterior = false;
        w.strTitulo = "Titulo";
        w.setWindowModality(Qt::NonModal);
        w.show();
        QVERIFY(testsupport::waitForExposure(&w));
        txt(w)->setText(elegido);
        pulsar(w, 1);
        QCOMPARE(w.booAceptado, aceptado);
        QCOMPARE(w.isVisible(), !aceptado);
        if (aceptado) {
            // On success strBDE takes over the path exactly as typed, its case included, and no
            // message appears.
            QCOMPARE(w.strBDE, elegido);
            QCOMPARE(rec->texts(), QStringList{});
        } else {
            QCOMPARE(rec->texts(), QStringList{mensaje});
            QCOMPARE(rec->titles(), QStringList{"Titulo"});
            QCOMPARE(rec->messages().front().icon, platform::Icon::Information);
            // After a refusal the user can correct the path at once: the focus is back in the box
            // and the text is untouched. focusWidget() answers for this window even while another
            // one is active.
            QCOMPARE(w.focusWidget(), txt(w));
            QCOMPARE(txt(w)->text(), elegido);
        }
    }

    void textos_data()
    {
        QTest::addColumn<bool>("anterior");
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QStringList>("botones");
        QTest::addColumn<bool>("nota");
        QTest::newRow("euskera") << false << "E" << QStringList{"&Bilatu", "&Onartu", "&Utzi"}
                                 << false;
        QTest::newRow("castellano")
            << false << "C" << QStringList{"Examinar", "&Aceptar", "&Cancelar"} << false;
        QTest::newRow("anterior en euskera")
            << true << "E" << QStringList{"&Bilatu", "&Onartu", "&Utzi"} << true;
        QTest::newRow("anterior en castellano")
            << true << "C" << QStringList{"Examinar", "&Aceptar", "&Cancelar"} << true;
    }
    void textos()
    {
        QFETCH(bool, anterior);
        QFETCH(QString, idioma);
        QFETCH(QStringList, botones);
        QFETCH(bool, nota);
        F_BUSCAR_BD w;
        // The name in the prompts comes from the end of this path with its case kept,
        // QZ110_BDE.mdb, and the whole path appears in the box.
        w.strBDE = "C:\\ZEL\\MOD_110\\2003\\QZ110_BDE.mdb";
        w.strIdioma = idioma;
        w.booRecuperarAñoAnterior = anterior;
        w.strAplicacion = "Modelo 110, 111";
        // This title and message are set in all four rows but expected only when
        // booRecuperarAñoAnterior is false. Otherwise the window composes its own, with
        // strAplicacion at the start of the title.
        w.strTitulo = "Inportatu";
        w.strMensaje = "Hautatu";
        w.setWindowModality(Qt::NonModal);
        w.show();
        QVERIFY(testsupport::waitForExposure(&w));
        QStringList b;
        for (int i = 0; i < 3; ++i)
            b << w.findChild<QPushButton *>(QStringLiteral("Cmd_%1").arg(i))->text();
        QCOMPARE(b, botones);
        QCOMPARE(w.findChild<QLabel *>("Lbl_1")->isVisible(), nota);
        QCOMPARE(txt(w)->text(), w.strBDE);
        if (anterior && idioma == "E") {
            QCOMPARE(w.windowTitle(), "Modelo 110, 111 - Aurreko bertsioko datuak berreskuratzea.");
            QCOMPARE(w.findChild<QLabel *>("Lbl_0")->text(),
                     "Adierazi QZ110_BDE.mdb fitxategiaren kokapena, aurreko bertsioan gordetako "
                     "datuak inportatu nahi badituzu.");
            QVERIFY(w.findChild<QLabel *>("Lbl_1")->text().startsWith("Oharra:"));
        } else if (anterior) {
            QCOMPARE(w.windowTitle(),
                     "Modelo 110, 111 - Recuperación de datos de la versión anterior.");
            QCOMPARE(
                w.findChild<QLabel *>("Lbl_0")->text(),
                "Indique la ubicación del archivo QZ110_BDE.mdb si desea importar los datos que "
                "tenía grabados en la versión anterior.");
        } else {
            QCOMPARE(w.windowTitle(), "Inportatu");
            QCOMPARE(w.findChild<QLabel *>("Lbl_0")->text(), "Hautatu");
        }
        // Setting QZ_CAPTURA to an existing folder saves a picture for each row, named after its
        // tag. It is taken before the caption check, so a failing row leaves its picture too.
        if (qEnvironmentVariableIsSet("QZ_CAPTURA"))
            w.grab().save(qEnvironmentVariable("QZ_CAPTURA") + "/F_BUSCAR_BD_" +
                          QTest::currentDataTag() + ".png");
        // Every caption whole, the title within the window.
        QZ_VERIFY_CAPTIONS(&w);
    }

    void filtros()
    {
        // The input lists descriptions and patterns in turn, separated by bars. Qt wants the
        // pattern in brackets after the description, so the second entry, which has none, gets "
        // (*.mdb)" once its trailing blank is dropped.
        QCOMPARE(
            F_BUSCAR_BD::filtros("Todos los archivos (*.*)|*.*|Archivos de Base de Datos |*.mdb"),
            (QStringList{"Todos los archivos (*.*)", "Archivos de Base de Datos (*.mdb)"}));
        QCOMPARE(F_BUSCAR_BD::filtros("Artxibo guztiak (*.*)|*.*|Datu-baseak (*.mdb)|*.mdb"),
                 (QStringList{"Artxibo guztiak (*.*)", "Datu-baseak (*.mdb)"}));
        // Brackets that name another pattern do not count: the real one is added behind them.
        QCOMPARE(F_BUSCAR_BD::filtros("Texto (*.txt)|*.mdb"), QStringList{"Texto (*.txt) (*.mdb)"});
        // Semicolons between patterns become blanks, as Qt expects, and the bar at the end adds no
        // empty entry.
        QCOMPARE(F_BUSCAR_BD::filtros("A|*.a;*.b|"), QStringList{"A (*.a *.b)"});
    }

    // The chooser shows "*.mdb" in any case; cancelling it leaves the path as it was, a
    // choice puts the file into the path box.
    void examinar()
    {
        QVERIFY(testsupport::writeFile(m_dir.filePath("QZ190_BDE.MDB"), "x"));
        F_BUSCAR_BD w;
        // The folder nada does not exist, so the chooser must also open from a path that leads
        // nowhere.
        w.strBDE = m_dir.filePath("nada/QZ190_BDE.MDB");
        w.setWindowModality(Qt::NonModal);
        w.show();
        QVERIFY(testsupport::waitForExposure(&w));
        whenModal<QFileDialog>([](QFileDialog &d) {
            QCOMPARE(d.selectedNameFilter(), "Archivos de Base de Datos (*.mdb)");
            QCOMPARE(d.labelText(QFileDialog::Accept), "&Abrir");
            QCOMPARE(d.labelText(QFileDialog::Reject), "&Cancelar");
            QCOMPARE(d.labelText(QFileDialog::LookIn), "Buscar en:");
            d.reject();
        });
        pulsar(w, 0);
        // Waits until the handler has run, so the next one is not registered while the first is
        // still due.
        QTRY_COMPARE(testsupport::pendingModals(), 0);
        QCOMPARE(txt(w)->text(), w.strBDE);
        const QString dir = m_dir.path();
        whenModal<QFileDialog>([dir](QFileDialog &d) {
            d.setDirectory(dir);
            d.selectFile(dir + "/QZ190_BDE.MDB");
            QVERIFY(!(d.filter() & QDir::CaseSensitive));
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object system.
            QMetaObject::invokeMethod(&d, "accept");
        });
        pulsar(w, 0);
        QTRY_COMPARE(testsupport::pendingModals(), 0);
        QCOMPARE(txt(w)->text(), m_dir.filePath("QZ190_BDE.MDB"));
        // Choosing a file only fills the box; the window counts as accepted only through its own
        // button.
        QVERIFY(!w.booAceptado);
    }

    // The chooser speaks the window's language.
    void examinarEnEuskera()
    {
        F_BUSCAR_BD w;
        w.strBDE = m_dir.filePath("QZ190_BDE.MDB");
        w.strIdioma = "E";
        w.setWindowModality(Qt::NonModal);
        w.show();
        QVERIFY(testsupport::waitForExposure(&w));
        QStringList textos;
        // The labels are collected here and compared after the dialog has gone. textos is captured
        // by reference, which holds because the test waits for the handler before it leaves.
        whenModal<QFileDialog>([&textos](QFileDialog &d) {
            for (auto l : {QFileDialog::Accept, QFileDialog::Reject, QFileDialog::LookIn,
                           QFileDialog::FileName, QFileDialog::FileType})
                textos << d.labelText(l);
            d.reject();
        });
        pulsar(w, 0);
        QTRY_COMPARE(testsupport::pendingModals(), 0);
        QCOMPARE(textos, (QStringList{"&Ireki", "&Utzi",
                                      "Bilatu hemen:", "Fitxategiaren izena:", "Fitxategi mota:"}));
    }
};

QZ_REGISTER_TEST(tst_F_BUSCAR_BD)
#include "tst_F_BUSCAR_BD.moc"
