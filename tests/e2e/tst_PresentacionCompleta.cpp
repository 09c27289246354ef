// The whole road from the main program's objects: a declarant and a model 110 declaration
// saved by their business objects into a fresh work folder, loaded back as the declaration
// window holds them, then filed from that window's mode through the printing-options
// window, the payment-form notice and the errors viewer, with the real print module of the
// program folder run unattended.

#include "../main/DatosGuardados.h"
#include "../main/ProgramaArrancado.h"
#include "../platform/db/DbFixture.h"
#include "../platform/print/PdfTools.h"
#include "DialogDriver.h"
#include "ProgramaConstruido.h"
#include "SalidaModulo.h"
#include "ScopedEnv.h"
#include "SmallFileSystem.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "main/ClsPresentacion.h"
#include "main/VarGlobal.h"
#include "main/clsDeclaracion.h"
#include "main/clsDeclarante.h"
#include "objects/clsgestorObjetos.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "platform/print/Printers.h"
#include "runtime/Currency.h"
#include "submission/F_AVISOFORMAPAGO.h"
#include "submission/F_IMPRESORA.h"
#include "submission/F_MOSTRAR.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace mainprogram;
using runtime::Collection;
using runtime::CollectionPtr;
using runtime::Currency;
using runtime::Variant;

namespace {

// Gathers the recorded message boxes as "title: text" lines for a failure message. A box shown
// several times appears once, and a text with no matching title gets an empty one.
QString cajasDe(platform::MessageRecorder &r)
{
    QStringList l;
    for (int i = 0; i < r.texts().size(); ++i)
        l << r.titles().value(i) + ": " + r.texts().at(i);
    l.removeDuplicates();
    return l.join('\n');
}

// init() writes this key into the module's HALVENOR.INI and internet() checks the finished zip
// with it.
const QByteArray kClave = "CLAVE DE PRUEBA E2E";
const QString kNif = QStringLiteral("12345678Z");
const QString kNombre = QStringLiteral("ETXEBERRIA GOIKOETXEA MIREN");
// The print module may take a while on a loaded machine.
constexpr int kEsperaModulo = 240000;

// The object manager belongs to the started program, so call this only between init() and
// cleanup().
objects::clsgestorObjetos &om()
{
    return *VarGlobal::goGestorObjetos;
}

// Amounts are written here with a decimal point and no thousands separator, "1800.00", while the
// printed page shows "1.800,00".
Currency importe(const char *texto)
{
    Currency c;
    Currency::parse(QString::fromLatin1(texto), c);
    return c;
}

} // namespace

// Each test starts the program afresh on its own work folder, saves a declarant and a declaration,
// loads both back and files them through ClsPresentacion. The windows are answered by handlers
// queued beforehand, because the filing call does not return until they have closed. The results
// are read from the database stamp, the output folder and the module's errors file.
class tst_PresentacionCompleta : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_trabajo;
    // Held by pointer so that cleanup() can end the program before it restores the environment and
    // deletes the folders.
    std::unique_ptr<maintest::ProgramaArrancado> m_prog;
    std::unique_ptr<testsupport::ScopedEnv> m_desatendido, m_pdf;

    // Two folders are in play: the work folder has the databases and the PDFs, the program folder
    // has the module, its text files and the Internet output.
    QString trabajo(const QString &n = QString()) const { return m_trabajo->filePath(n); }
    QString programa(const QString &n) const { return m_prog->programa() + "/" + n; }
    QString datos() const { return trabajo("QZ110_BDE.MDB"); }

    // The Qt Test macros return without a value, so a helper that uses them has to be void.
    void guardarDeclarante(const QString &nif, bool conCuenta)
    {
        QVERIFY(maintest::guardarDeclarante(nif, kNombre, conCuenta));
    }
    // Returns the number under which the declaration was saved, which cargar() and sello() need to
    // find it again. The tests take anything not above zero as a failure.
    int guardarDeclaracion(const QString &nif, const Currency &base, const Currency &retencion)
    {
        return maintest::guardarDeclaracion(nif, base, retencion);
    }

    // The set the declaration window holds: both loaded back from the data database.
    Collection cargar(const QString &nif, int contador)
    {
        // The declarant is loaded first because the declaration is loaded for it. If either is not
        // found the collection comes back empty, which is why the tests check for a count of 2.
        Collection c;
        CollectionPtr decl, dec;
        if (!clsDeclarante().booBAS_MEM(decl, nif) ||
            !clsDeclaracion().booBAS_MEM(dec, decl, 2004, "1T", contador))
            return c;
        // The keys are part of the contract: reglaDelModulo() fetches the declaration from this
        // set as "DEC110".
        c.add(Variant(dec), "DEC110");
        c.add(Variant(decl), "DECLARANTE");
        return c;
    }

    // Date, time and destination as stored, read by SQL and not through the business objects under
    // test. Nulls become empty strings, so an unstamped declaration gives three empty values,
    // while a missing row gives an empty list and cannot be mistaken for it.
    QStringList sello(int contador)
    {
        const auto r =
            dbtest::rawQuery(datos(), QStringLiteral("SELECT IFNULL(FECHA, ''), IFNULL(HORA, ''), "
                                                     "IFNULL(DESTINO, '') FROM DECLARACION110 "
                                                     "WHERE CONTADOR = %1")
                                          .arg(contador));
        return r.value(0);
    }

    // The printing-options window of a paper run: place typed, today's date, copies as
    // proposed, "Fichero PDF" chosen from the list, accepted.
    static void opcionesPapel(submission::F_IMPRESORA &w)
    {
        auto *loc = w.findChild<QLineEdit *>("txt_0");
        loc->setFocus();
        // The window may propose a place; selecting it makes the typed text replace it and not add
        // to it.
        loc->selectAll();
        QTest::keyClicks(loc, "bilbao");
        auto *impresoras = w.findChild<QComboBox *>("cboImpresoras");
        impresoras->setFocus();
        // "Fichero PDF" is expected at the end of the list, after the installed printers, so the
        // End key reaches it; the comparison below confirms it.
        QTest::keyClick(impresoras, Qt::Key_End);
        QCOMPARE(impresoras->currentText(), platform::kPdfPrinterName);
        QTest::mouseClick(w.findChild<QPushButton *>("Cmd_0"), Qt::LeftButton);
    }

    // An Internet run: the proposed file kept, the information sheet on "Fichero PDF".
    static void opcionesInternet(submission::F_IMPRESORA &w, QString *fichero)
    {
        *fichero = w.findChild<QLineEdit *>("txtFichero")->text();
        auto *impresoras = w.findChild<QComboBox *>("cboImpresoras");
        impresoras->setFocus();
        QTest::keyClick(impresoras, Qt::Key_End);
        QCOMPARE(impresoras->currentText(), platform::kPdfPrinterName);
        // The file name was copied out before this click, since accepting ends the window that
        // holds it.
        QTest::mouseClick(w.findChild<QPushButton *>("Cmd_0"), Qt::LeftButton);
    }

    // Reports whether the notice was shown for a direct debit, then accepts it. The tests expect
    // true for a declarant with a bank account and false for one without.
    static void aceptarFormaPago(submission::F_AVISOFORMAPAGO &w, bool *domiciliacion)
    {
        *domiciliacion = w.booDomiciliacion;
        QTest::mouseClick(w.findChild<QPushButton *>("Cmd_0"), Qt::LeftButton);
    }

private Q_SLOTS:
    // The order counts: the work folder and its databases must exist before the program starts,
    // because its INI points there, and the program folder must exist before the module's key can
    // be written into it.
    void init()
    {
        // A network installation: the data lives in a work folder of its own.
        m_trabajo = std::make_unique<QTemporaryDir>();
        QVERIFY(m_trabajo->isValid());
        // The tests save and stamp declarations, so they work on copies of the shipped databases.
        for (const char *f : {"QZ110_BDE.MDB", "WQ11003RED.MDB"})
            QVERIFY(QFile::copy(testsupport::shippedFile(QLatin1String(f)), trabajo(f)));
        QDir().mkpath(trabajo("pdf"));
        // Set in this process so that the print module started from it inherits the value and runs
        // without asking anything.
        m_desatendido = std::make_unique<testsupport::ScopedEnv>("QZ_UNATTENDED", "1");
        m_pdf = std::make_unique<testsupport::ScopedEnv>("QZ_PDF_FOLDER",
                                                         QFile::encodeName(trabajo("pdf")));
        // The RED installation type together with CarpetaRed sends the data to the work folder;
        // the comparison below proves that the program took it from there.
        m_prog = std::make_unique<maintest::ProgramaArrancado>(
            "[Instalacion]\r\nPrimeraVez=N\r\nTipoInstalacion=RED\r\nCarpetaRed=" +
            QFile::encodeName(trabajo()) + "\r\n[VelHoria]\r\nMostrar=N\r\n");
        QVERIFY(m_prog->ok());
        QCOMPARE(VarGlobal::gstrCarpetaTrabajo, trabajo());
        // Checked here so that a program folder without the module stops the test before anything
        // is filed.
        QVERIFY(QFile::exists(programa("Vasquel/pelanor")));
        QVERIFY(testsupport::writeFile(programa("Vasquel/HALVENOR.INI"),
                                       "[Sello]\r\nClave=\"" + kClave + "\"\r\n"));
    }

    // Qt Test calls this after a failed test too. The program goes first, while its folder and
    // variables are still there, and the folder goes last. Clearing the window handlers keeps one
    // that was not used from answering a window of the next test.
    void cleanup()
    {
        m_prog.reset();
        testsupport::clearModals();
        m_pdf.reset();
        m_desatendido.reset();
        m_trabajo.reset();
    }

    void papel()
    {
        platform::ScopedMessageRecorder cajas;
        // The clock is fixed so that the stamp can be compared exactly, down to 10:30:00.
        platform::ScopedClock reloj(QDateTime(QDate(2004, 4, 20), QTime(10, 30, 0)));
        // Only "Laser" counts as installed, so the printer list does not depend on the machine
        // that runs the test.
        platform::printers::ScopedInstalledPrinters impresoras({"Laser"}, "Laser");
        guardarDeclarante(kNif, true);
        const int contador = guardarDeclaracion(kNif, importe("12000.00"), importe("1800.00"));
        QVERIFY(contador > 0);
        Collection c = cargar(kNif, contador);
        QCOMPARE(c.count(), 2);

        // Queued before the filing call, which blocks inside the window until something answers
        // it.
        whenModal<submission::F_IMPRESORA>(&tst_PresentacionCompleta::opcionesPapel);
        ClsPresentacion p;
        // Starts with the opposite of the expected value, so the check below shows that the call
        // really set it.
        bool refresco = false;
        QVERIFY2(p.booRealizarPresentacion(c, "P", refresco, nullptr), qPrintable(cajasDe(*cajas)));
        QCOMPARE(p.intCodigoSalida, 0);
        QVERIFY(refresco);
        // Zero means that the window which was waited for did open; a handler left over would show
        // that it never appeared.
        QCOMPARE(testsupport::pendingModals(), 0);
        QCOMPARE(cajas->texts(), QStringList{});
        QCOMPARE(sello(contador), (QStringList{"20/04/2004", "10:30:00", "P"}));

        // The folder is new for each test, so exactly one PDF means that this run wrote it.
        const QStringList pdfs = QDir(trabajo("pdf")).entryList({"*.pdf"});
        QCOMPARE(pdfs.size(), 1);
        const QString pdf = trabajo("pdf/" + pdfs.first());
        const QString texto = pdftools::pages(pdf).value(0).join('\n');
        for (const char *t :
             {"12345678Z", "ETXEBERRIA GOIKOETXEA MIREN", "BILBAO", "12.000,00", "1.800,00"})
            QVERIFY2(texto.contains(QString::fromUtf8(t)),
                     qPrintable(QString::fromUtf8(t) + "\n" + texto));
        // The page's barcode is the kept ZELPDF.TXT, compressed.
        const QByteArray codigo = e2e::codigoBarrasExpandido(pdf, trabajo("img"));
        // Without this check two empty arrays would pass the comparison below.
        QVERIFY(!codigo.isEmpty());
        QCOMPARE(codigo, e2e::leer(programa("Vasquel/ZELPDF.TXT")));
        QVERIFY(codigo.contains("12345678Z"));
    }

    // The "Fichero PDF" folder is full: the print module fails, no PDF is left, cut or
    // whole, and the declaration is not stamped as presented.
    void papelDiscoLleno()
    {
        testsupport::SmallFileSystem fs("2m");
        // Mounting a small file system is not possible everywhere, so the test is skipped with the
        // reason and not failed.
        if (!fs.mounted())
            QSKIP(qPrintable(fs.reason()));
        // The PDF must not fit in the 150000 bytes left, or the run would succeed and the test
        // would lose its purpose.
        QVERIFY(fs.fillLeaving(150000));
        // Takes the place of the folder set in init() for the length of this test only.
        testsupport::ScopedEnv carpeta("QZ_PDF_FOLDER", QFile::encodeName(fs.path()));
        platform::ScopedMessageRecorder cajas;
        platform::ScopedClock reloj(QDateTime(QDate(2004, 4, 20), QTime(10, 30, 0)));
        platform::printers::ScopedInstalledPrinters impresoras({"Laser"}, "Laser");
        guardarDeclarante(kNif, true);
        const int contador = guardarDeclaracion(kNif, importe("12000.00"), importe("1800.00"));
        QVERIFY(contador > 0);
        Collection c = cargar(kNif, contador);
        QCOMPARE(c.count(), 2);

        whenModal<submission::F_IMPRESORA>(&tst_PresentacionCompleta::opcionesPapel);
        bool visto = false;
        // The errors viewer opens once the module has ended, so its handler waits as long as a
        // whole module run may take. Closing it lets the filing call return.
        whenModal<submission::F_MOSTRAR>(
            [&visto](submission::F_MOSTRAR &w) {
                visto = true;
                w.close();
            },
            kEsperaModulo);
        ClsPresentacion p;
        bool refresco = true;
        QVERIFY(!p.booRealizarPresentacion(c, "P", refresco, nullptr));
        QCOMPARE(p.intCodigoSalida, 1);
        QVERIFY(visto);
        QCOMPARE(testsupport::pendingModals(), 0);
        // Three empty values mean that the row is there and unstamped; a lost declaration would
        // give an empty list and fail.
        QCOMPARE(sello(contador), (QStringList{"", "", ""}));
        // Hidden files are listed as well, so a temporary file with a leading dot would also be
        // found. Only the file that fills the disk may remain.
        QCOMPARE(QDir(fs.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"filler.bin"});
        const QStringList registros =
            e2e::registrosErrores(programa("ZELERR.TXT"), programa("Vasquel/_PRN/F_LOG.TXT"));
        // With an empty list the index is -1 and value() gives an empty string, so a missing
        // errors file fails the comparison without a crash.
        QCOMPARE(registros.value(registros.size() - 1), QStringLiteral("210 GRV"));
    }

    void internet()
    {
        platform::ScopedMessageRecorder cajas;
        platform::ScopedClock reloj(QDateTime(QDate(2004, 4, 20), QTime(10, 30, 0)));
        platform::printers::ScopedInstalledPrinters impresoras({"Laser"}, "Laser");
        guardarDeclarante(kNif, true);
        const int contador = guardarDeclaracion(kNif, importe("12000.00"), importe("1800.00"));
        QVERIFY(contador > 0);
        Collection c = cargar(kNif, contador);
        QCOMPARE(c.count(), 2);

        // A fresh program folder has no "Internet" folder: the run makes it.
        QVERIFY(!QFileInfo::exists(programa("Internet")));
        QString fichero;
        bool domiciliacion = false;
        // The lambda fits opcionesInternet() to the one-argument handler. Capturing by reference
        // is valid because the handler runs inside the filing call, while these locals still
        // exist.
        whenModal<submission::F_IMPRESORA>(
            [&fichero](submission::F_IMPRESORA &w) { opcionesInternet(w, &fichero); });
        whenModal<submission::F_AVISOFORMAPAGO>(
            [&domiciliacion](submission::F_AVISOFORMAPAGO &w) {
                aceptarFormaPago(w, &domiciliacion);
            },
            10000);
        ClsPresentacion p;
        bool refresco = false;
        QVERIFY2(p.booRealizarPresentacion(c, "I", refresco, nullptr), qPrintable(cajasDe(*cajas)));
        QCOMPARE(p.intCodigoSalida, 0);
        QVERIFY(refresco);
        // The declarant was saved with a bank account, so the notice has to speak of a direct
        // debit.
        QVERIFY(domiciliacion);
        QCOMPARE(testsupport::pendingModals(), 0);
        QCOMPARE(cajas->texts(), QStringList{});
        QCOMPARE(sello(contador), (QStringList{"20/04/2004", "10:30:00", "I"}));

        QCOMPARE(QFileInfo(fichero).absolutePath(), programa("Internet"));
        // The folder must hold the proposed file and nothing else, so leftovers from building the
        // zip would be noticed.
        QCOMPARE(QDir(programa("Internet")).entryList(QDir::Files),
                 QStringList{QFileInfo(fichero).fileName()});
        const QString fallos =
            e2e::fallosDelZip(fichero, e2e::leer(programa("Vasquel/ZELNET.TXT")), kClave);
        QVERIFY2(fallos.isEmpty(), qPrintable(fallos));
        const QByteArray sobre = e2e::leer(programa("Vasquel/ZELNET.TXT"));
        QVERIFY(sobre.contains("12345678Z"));
        QVERIFY(sobre.contains("2100"));
    }

    // Box 39 above 99999999.99 on an Internet filing without bank data: the main program
    // lets it through, the print module refuses it.
    void reglaDelModulo()
    {
        platform::ScopedMessageRecorder cajas;
        platform::ScopedClock reloj(QDateTime(QDate(2004, 4, 20), QTime(10, 30, 0)));
        guardarDeclarante(kNif, false);
        // The withholding of 100000000.01 is 0.02 above the limit, and the base is larger still,
        // so that the declaration can be saved and reach the module.
        const int contador =
            guardarDeclaracion(kNif, importe("800000000.00"), importe("100000000.01"));
        QVERIFY(contador > 0);
        Collection c = cargar(kNif, contador);
        QCOMPARE(c.count(), 2);
        // Box 39 is read from the set loaded back, not taken from the amount typed above, to prove
        // that the value over the limit survived saving.
        Currency casilla39;
        om().RecuperarValor("DEC110", "PARTIDA39", casilla39, *c.item("DEC110").toCollection());
        QVERIFY(casilla39 > importe("99999999.99"));

        QString fichero;
        // Starts as true, so that finding it false later shows that the notice opened and reported
        // no direct debit.
        bool domiciliacion = true;
        bool visto = false;
        whenModal<submission::F_IMPRESORA>(
            [&fichero](submission::F_IMPRESORA &w) { opcionesInternet(w, &fichero); });
        whenModal<submission::F_AVISOFORMAPAGO>(
            [&domiciliacion](submission::F_AVISOFORMAPAGO &w) {
                aceptarFormaPago(w, &domiciliacion);
            },
            10000);
        // The refusal reaches the user through this viewer, after the module has run, hence the
        // long wait.
        whenModal<submission::F_MOSTRAR>(
            [&visto](submission::F_MOSTRAR &w) {
                visto = true;
                w.close();
            },
            kEsperaModulo);
        ClsPresentacion p;
        // Starts as true so that the later check proves the failed filing cleared it.
        bool refresco = true;
        QVERIFY(!p.booRealizarPresentacion(c, "I", refresco, nullptr));
        QVERIFY(!domiciliacion);
        QVERIFY(visto);
        QVERIFY(!refresco);
        QVERIFY(p.intCodigoSalida != 0);
        QCOMPARE(testsupport::pendingModals(), 0);
        const QStringList registros =
            e2e::registrosErrores(programa("ZELERR.TXT"), programa("Vasquel/_PRN/F_LOG.TXT"));
        // 211 GRV has to be among the records and 210 GRV has to close them, the same pair that
        // the module's own test expects for this rule.
        QVERIFY2(registros.contains("211 GRV"), qPrintable(registros.join(',')));
        QCOMPARE(registros.value(registros.size() - 1), QStringLiteral("210 GRV"));
        QCOMPARE(sello(contador), (QStringList{"", "", ""}));
        // The path is the one proposed in the options window, so this also covers a file the
        // module might have begun before it refused.
        QVERIFY(!QFile::exists(fichero));
    }
};

QZ_REGISTER_TEST(tst_PresentacionCompleta)
#include "tst_PresentacionCompleta.moc"
