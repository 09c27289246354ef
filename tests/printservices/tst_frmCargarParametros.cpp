/*
 * Drives the form in which the user fills in parameters, both on its own and through the parameter
 * manager's load. Definitions are copied into the form, booCrearControles builds one numbered row
 * for each visible one, and accepting writes the rows to an INI file that a later form or the
 * manager reads back. The tests share that file's path, which depends on an environment variable,
 * so it is set before a form exists and the file is removed before each test.
 */
#include "DialogDriver.h"
#include "TestRegistry.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "printservices/clsGestorParametros.h"
#include "printservices/frmCargarParametros.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "Ayudas.h"

using namespace printservices;

namespace {

// OCULTA has the control kind NINGUNO and gets no row, so IDIOMA is definition 4 but row 3. Tests
// that use row numbers rely on this shift.
const QStringList kDefiniciones = {
    "S|TXT|Parametros|FICHERODATOS|F_DATOS|1||datos.txt|SFC",
    "S|NUM|Parametros|COPIASINTERESADO|COP_INT|2||1|TXT",
    "N|TXT|Parametros|INTERNA|OCULTA|3|||NINGUNO",
    "S|TXT|Parametros|IDIOMA|IDIOMA|4||C|TXT",
};

// Finds a control by its object name, the base name plus "_" and the row number, and returns null
// if there is none; some tests expect that null.
template <typename W> W *control(QWidget &w, const char *nombre, int i)
{
    return w.findChild<W *>(QStringLiteral("%1_%2").arg(QLatin1String(nombre)).arg(i));
}

} // namespace

class tst_frmCargarParametros : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_ini;

    // Reads the definitions with a throwaway manager and copies each with its key, in file order,
    // since that order decides the rows. It returns void because QVERIFY leaves the function on
    // failure.
    void llenar(frmCargarParametros &f, const QStringList &lineas)
    {
        clsGestorParametros g;
        QVERIFY(g.booCargar_FicConfiguracion(
            ayudas::escribir(m_dir.path(), QStringLiteral("PAR_ENTRADA.TXT"), lineas)));
        for (int i = 1; i <= g.colDefiniciones().count(); ++i)
            f.colPlantillaForm.add(g.colDefiniciones().item(i), g.colDefiniciones().keyAt(i));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The form takes its file path from this directory when it is constructed, so the variable
        // has to be set before the first form.
        qputenv("QZ_PROGRAM_DIR", QFile::encodeName(m_dir.path()));
        m_ini = m_dir.filePath(QStringLiteral("~FicPar.ini"));
    }
    // Runs before each test, so values accepted in one do not show up as the starting values of
    // the next.
    void init() { QFile::remove(m_ini); }

    void layoutInTwips()
    {
        // XYZ is an unknown kind and gets no row. The three rows start at 200 and lie 500 apart,
        // and the height is 700 plus 500 for each row: 2200 here, 700 with none.
        const auto d = frmCargarParametros::disposicion({"TXT", "TXT", "SFC", "XYZ"});
        QCOMPARE(d.filas.size(), 3);
        QCOMPARE(d.filas[0].intTop, 200);
        QCOMPARE(d.filas[1].intTop, 700);
        QCOMPARE(d.filas[2].intTop, 1200);
        QCOMPARE(d.filas[2].intIndice, 3);
        QCOMPARE(d.intAlto, 2200);
        QCOMPARE(d.intTopAceptar, 750);
        QCOMPARE(d.intTopCancelar, 1200);
        QCOMPARE(frmCargarParametros::disposicion({}).intAlto, 700);
    }

    void rowsFromTheDefinitions()
    {
        frmCargarParametros f;
        QCOMPARE(f.strFicheroINI, m_ini);
        llenar(f, kDefiniciones);
        QVERIFY(f.booCrearControles());
        QCOMPARE(f.size(), platform::twipsSize(10035, 2200));
        QCOMPARE(f.findChild<QPushButton *>("cmdAceptar")->geometry(),
                 platform::twipsRect(8640, 750, 1215, 375));
        QCOMPARE(f.findChild<QPushButton *>("cmdCancelar")->geometry(),
                 platform::twipsRect(8640, 1200, 1215, 375));
        auto *lbl1 = control<QLabel>(f, "lblEntradaTexto", 1);
        QVERIFY(lbl1);
        QCOMPARE(lbl1->text(), QStringLiteral("FICHERODATOS:"));
        // The label shows the INI key, while the Tag carries the parameter's name, which ties the
        // row to its definition.
        QCOMPARE(lbl1->property("Tag").toString(), QStringLiteral("F_DATOS"));
        QCOMPARE(control<QLineEdit>(f, "txtEntradaParametro", 3)->property("Tag").toString(),
                 QStringLiteral("IDIOMA"));
        QCOMPARE(control<QLineEdit>(f, "txtEntradaParametro", 2)->geometry(),
                 platform::twipsRect(3360, 700, 4515, 315));
        QVERIFY(control<QPushButton>(f, "cmdEscogerFichero", 1));
        QVERIFY(!control<QPushButton>(f, "cmdEscogerFichero", 2));
        QVERIFY(!control<QLineEdit>(f, "txtEntradaParametro", 4));
        // Index 0 exists but stays hidden; the visible rows count from 1.
        QVERIFY(control<QLineEdit>(f, "txtEntradaParametro", 0)->isHidden());
    }

    void acceptWritesTheFileAndASecondStartShowsIt()
    {
        {
            frmCargarParametros f;
            llenar(f, kDefiniciones);
            QVERIFY(f.booCrearControles());
            f.setModal(false);
            f.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            QTest::keyClicks(control<QLineEdit>(f, "txtEntradaParametro", 1), "/tmp/d.txt");
            QTest::keyClicks(control<QLineEdit>(f, "txtEntradaParametro", 3), "E");
            QTest::mouseClick(f.findChild<QPushButton *>("cmdAceptar"), Qt::LeftButton);
            QVERIFY(f.booAceptar);
            QVERIFY(f.isHidden());
            // Row 2 was left empty and stays empty here and in the file; its default "1" is
            // neither shown nor written. Defaults are applied later, when the manager reads the
            // file.
            QCOMPARE(ayudas::textos(f.colValores), (QStringList{"/tmp/d.txt", "", "E"}));
        }
        QCOMPARE(platform::fromAnsi(testsupport::readFile(m_ini)),
                 QStringLiteral("[Parametros]\r\nFICHERODATOS=/tmp/d.txt\r\n"
                                "COPIASINTERESADO=\r\nIDIOMA=E\r\n"));
        frmCargarParametros f;
        llenar(f, kDefiniciones);
        QVERIFY(f.booCrearControles());
        QCOMPARE(control<QLineEdit>(f, "txtEntradaParametro", 1)->text(),
                 QStringLiteral("/tmp/d.txt"));
        QCOMPARE(control<QLineEdit>(f, "txtEntradaParametro", 3)->text(), QStringLiteral("E"));
    }

    void cancelWritesNothingAndTheRunReadsTheFile()
    {
        platform::ScopedMessageRecorder rec;
        clsGestorParametros g;
        QVERIFY(g.booCargar_FicConfiguracion(
            ayudas::escribir(m_dir.path(), QStringLiteral("PAR_ENTRADA.TXT"), kDefiniciones)));
        // The handler has to be registered first, because the load opens the form modally and does
        // not return until it is closed.
        whenModal<frmCargarParametros>([](frmCargarParametros &f) {
            QTest::keyClicks(control<QLineEdit>(f, "txtEntradaParametro", 3), "E");
            QTest::mouseClick(f.findChild<QPushButton *>("cmdCancelar"), Qt::LeftButton);
        });
        // Starts as true to prove that cancelling sets it to false. The load itself still returns
        // true, so a caller must look at both.
        bool aceptado = true;
        QVERIFY(g.booCargar_FicParametros(QString(), aceptado));
        QCOMPARE(testsupport::pendingModals(), 0);
        QVERIFY(!aceptado);
        QVERIFY(!QFile::exists(m_ini));
        QCOMPARE(g.strFicheroParametros, m_ini);
        // With the form cancelled and no file written, the values come from the defaults, and the
        // typed E is lost.
        QCOMPARE(g.strParametro(QStringLiteral("IDIOMA")), QStringLiteral("C"));
    }

    void acceptedThroughTheParameterLoad()
    {
        clsGestorParametros g;
        QVERIFY(g.booCargar_FicConfiguracion(
            ayudas::escribir(m_dir.path(), QStringLiteral("PAR_ENTRADA.TXT"), kDefiniciones)));
        whenModal<frmCargarParametros>([](frmCargarParametros &f) {
            QTest::keyClicks(control<QLineEdit>(f, "txtEntradaParametro", 2), "4");
            // Return in a row has the effect of the accept button, so the form closes with the 4
            // stored.
            QTest::keyClick(control<QLineEdit>(f, "txtEntradaParametro", 2), Qt::Key_Return);
        });
        bool aceptado = false;
        QVERIFY(g.booCargar_FicParametros(QString(), aceptado));
        QVERIFY(aceptado);
        QCOMPARE(g.lngParametro(QStringLiteral("COP_INT")), 4);
        // This row was accepted empty, and an empty entry in the file gives way to the default.
        QCOMPARE(g.strParametro(QStringLiteral("F_DATOS")), QStringLiteral("datos.txt"));
    }

    void printerRowListsThePrintersAndShowsTheFileValue()
    {
        ayudas::ImpresorasPrueba imp({"Laser"}, true);
        ayudas::escribir(m_dir.path(), QStringLiteral("~FicPar.ini"),
                         {"[Parametros]", "IMPRESORA=Otra"});
        frmCargarParametros f;
        llenar(f, {"S|TXT|Parametros|IMPRESORA|IMPRESORA|1||$(PRINTER)|PRI"});
        QVERIFY(f.booCrearControles());
        auto *cbo = control<QComboBox>(f, "cboLista", 1);
        QVERIFY(cbo);
        QCOMPARE(cbo->count(), 2);
        QCOMPARE(cbo->itemText(0), QStringLiteral("Laser"));
        QCOMPARE(cbo->itemText(1), QStringLiteral("Fichero PDF"));
        // The file names a printer that is not in the list. It is shown as the current text
        // without becoming a third entry, so a stored choice survives a printer's absence.
        QCOMPARE(cbo->currentText(), QStringLiteral("Otra"));
    }

    void fileChooserFillsItsRow()
    {
        const QString elegido =
            ayudas::escribir(m_dir.path(), QStringLiteral("elegido.txt"), {"x"});
        frmCargarParametros f;
        llenar(f, kDefiniciones);
        QVERIFY(f.booCrearControles());
        whenModal<QFileDialog>([elegido](QFileDialog &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Seleccione un Archivo"));
            d.selectFile(elegido);
            // accept() is protected in QFileDialog; calling it by name through the meta-object
            // gets round that.
            QMetaObject::invokeMethod(&d, "accept");
        });
        QTest::mouseClick(control<QPushButton>(f, "cmdEscogerFichero", 1), Qt::LeftButton);
        QCOMPARE(control<QLineEdit>(f, "txtEntradaParametro", 1)->text(), elegido);
        // Cancelling the chooser must leave the row's earlier text alone.
        whenModal<QFileDialog>([](QFileDialog &d) { d.reject(); });
        QTest::mouseClick(control<QPushButton>(f, "cmdEscogerFichero", 1), Qt::LeftButton);
        QCOMPARE(control<QLineEdit>(f, "txtEntradaParametro", 1)->text(), elegido);
    }
};

QZ_REGISTER_TEST(tst_frmCargarParametros)
#include "tst_frmCargarParametros.moc"
