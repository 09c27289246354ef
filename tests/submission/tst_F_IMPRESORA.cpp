/*
 * Drives the modal print options window with simulated keys and clicks, then checks what it
 * returns, what it saves in ZEL.INI and which messages it raises. A test hands whenModal a lambda
 * before calling exec(), because exec() blocks until the window closes; the lambda works the open
 * window and must end by closing it. What the lambda sees goes into locals, which are compared
 * after exec() returns together with booAceptarPulsado and the values from strValorParametro. The
 * settings folder and printer list are set up anew by init() for each test run, so a value can
 * only persist between two showings inside one test.
 */
#include "Captions.h"
#include "DialogDriver.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "platform/print/Printers.h"
#include "submission/F_IMPRESORA.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using submission::F_IMPRESORA;

namespace {

// Looks the box up by object name, so the names used in the tests must match those the window
// gives its children; findChild returns null for a name it does not find.
QLineEdit *caja(F_IMPRESORA &w, const char *nombre)
{
    return w.findChild<QLineEdit *>(nombre);
}
// Builds the object name from the index: 0 gives Cmd_0, the accept button, and 1 gives Cmd_1, the
// cancel button.
QPushButton *boton(F_IMPRESORA &w, int i)
{
    return w.findChild<QPushButton *>(QStringLiteral("Cmd_%1").arg(i));
}

// Replaces a box's text as a user does: select all, type.
void teclear(QLineEdit *t, const QString &texto)
{
    // Focus goes to the box first and stays there afterwards, so a key sent to the window next
    // reaches this box.
    t->setFocus();
    t->selectAll();
    // Deleting the selection first means the box ends up empty even when texto is empty, and old
    // text never mixes with the new.
    QTest::keyClick(t, Qt::Key_Delete);
    // Characters as key presses, also those beyond ASCII.
    for (const QChar c : texto) {
        // The event carries key code 0 and only the text, which is what a line edit inserts; that
        // lets a character such as ñ through without a matching key constant. sendEvent delivers
        // at once and does not take ownership, so an event on the stack is enough.
        QKeyEvent pulsada(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(t, &pulsada);
        QKeyEvent soltada(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(t, &soltada);
    }
}

} // namespace

// Each slot builds its own window, and a second exec() on the same object stands for the user
// opening it again.
class tst_F_IMPRESORA : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Valid only once init() has created m_dir. It names the file in the folder that init() also
    // puts in QZ_WINDOWS_DIR, so test and window share one file.
    QString zel() const { return m_dir->filePath("ZEL.INI"); }
    // Opens the file anew on each call, after the window has had its chance to write. A missing
    // key gives an empty string, which internetFileExists uses to show that nothing was saved.
    QString leer(const QString &clave) const
    {
        QSettings s(zel(), QSettings::IniFormat);
        return s.value("OPCIONES IMPRESION/" + clave).toString();
    }

    // Holds the base printer list for one test run. A test that needs other printers declares its
    // own scope as a local, which ends before cleanup() releases this one.
    std::unique_ptr<platform::printers::ScopedInstalledPrinters> m_impresoras;

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so rows do not see
    // each other's settings.
    void init()
    {
        // Printers of the test, never the system's print service.
        m_impresoras = std::make_unique<platform::printers::ScopedInstalledPrinters>(QStringList{});
        // Replacing the pointer destroys the previous QTemporaryDir, which removes its folder. The
        // new one has no ZEL.INI, so the window starts from its defaults unless a test writes the
        // file first.
        m_dir = std::make_unique<QTemporaryDir>();
        // Has to follow the creation of m_dir, whose path it uses, and comes before a test builds
        // its window.
        qputenv("QZ_WINDOWS_DIR", QFile::encodeName(m_dir->path()));
        qputenv("QZ_HIDE_PDF_PRINTER", "0");
        testsupport::clearModals();
    }

    // A lambda whose window never opened would take its checks with it unnoticed; the count of
    // pending modals must be 0 so that such a test fails.
    void cleanup()
    {
        m_impresoras.reset();
        QCOMPARE(testsupport::pendingModals(), 0);
    }

    // The column devuelta holds the date as the window should hand it back, with two-digit day and
    // month and slashes. It stays empty in rejected rows, where dates() does not compare it. The
    // column conIntro chooses Enter instead of the accept button.
    void dates_data()
    {
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<bool>("aceptada");
        QTest::addColumn<QString>("devuelta");
        QTest::addColumn<bool>("conIntro");
        QTest::newRow("31 April") << "31/04/2004" << false << "" << false;
        // 1900 divides by 100 but not by 400, so its February has 28 days; 2000 divides by 400 and
        // keeps the 29th.
        QTest::newRow("1900 no leap year") << "29/02/1900" << false << "" << false;
        QTest::newRow("2004 leap year") << "29/02/2004" << true << "29/02/2004" << false;
        QTest::newRow("2000 leap year") << "29/02/2000" << true << "29/02/2000" << false;
        QTest::newRow("other separator") << "1-3-2004" << true << "01/03/2004" << false;
        // Enter in the date box accepts the window as the button does.
        QTest::newRow("Enter, digits only") << "29022004" << true << "29/02/2004" << true;
        QTest::newRow("Enter, short day") << "1/3/2004" << true << "01/03/2004" << true;
        QTest::newRow("Enter, dashes") << "29-02-2004" << true << "29/02/2004" << true;
        QTest::newRow("Enter, 31 April") << "31/04/2004" << false << "" << true;
    }

    // Runs one row through a single acceptance. A good date closes the window and comes back
    // normalised, as 1-3-2004 becomes 01/03/2004; a bad one leaves it open with one message.
    void dates()
    {
        QFETCH(QString, fecha);
        QFETCH(bool, aceptada);
        QFETCH(QString, devuelta);
        QFETCH(bool, conIntro);
        platform::ScopedMessageRecorder rec;
        platform::printers::ScopedInstalledPrinters impresoras({"Laser"}, "Laser");
        F_IMPRESORA w;
        bool abierta = false;
        whenModal<F_IMPRESORA>([&](F_IMPRESORA &d) {
            // Active, as the user has it: the boxes get their focus events.
            d.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            // The locality is mandatory, so it is filled in to keep its own message from standing
            // in for the date's. Lower case here also lets the result show the conversion to
            // BILBAO.
            teclear(caja(d, "txt_0"), "bilbao");
            teclear(caja(d, "txt_3"), fecha);
            // The key goes to the native window, not to the box, so Qt routes it to whatever has
            // the focus, here txt_3 after teclear.
            if (conIntro)
                QTest::keyClick(d.windowHandle(), Qt::Key_Return);
            else
                QTest::mouseClick(boton(d, 0), Qt::LeftButton);
            // Read straight after the attempt: still visible means the date was refused. The
            // cancel button then ends exec(), which would otherwise not return.
            abierta = d.isVisible();
            if (abierta)
                QTest::mouseClick(boton(d, 1), Qt::LeftButton);
        });
        w.exec();
        QCOMPARE(abierta, !aceptada);
        QCOMPARE(w.booAceptarPulsado, aceptada);
        if (aceptada) {
            QVERIFY(rec->messages().empty());
            QCOMPARE(w.strValorParametro("FEC"), devuelta);
            QCOMPARE(w.strValorParametro("LOC"), QStringLiteral("BILBAO"));
        } else {
            QCOMPARE(rec->texts(), QStringList{"Fecha incorrecta"});
            QCOMPARE(rec->titles(), QStringList{QString::fromUtf8("Opciones de Impresión")});
        }
    }

    // Tries to accept three times in one showing: with a blank locality, with no copies at all,
    // and with good values. The first two must leave the window open with the focus on the box at
    // fault. A second showing then checks what was remembered.
    void copiesAndMandatoryLocality()
    {
        platform::ScopedMessageRecorder rec;
        // The window proposes today's date, so the clock is fixed to make that 15/07/2004 on
        // whatever day the test runs. No printer is installed, yet accepting works because init()
        // leaves the PDF printer unhidden.
        platform::ScopedClock reloj(QDateTime(QDate(2004, 7, 15), QTime(10, 0)));
        F_IMPRESORA w;
        QString fechaMostrada;
        bool focoLocalidad = false, focoCopias = false, abiertaTrasCeros = false;
        whenModal<F_IMPRESORA>([&](F_IMPRESORA &d) {
            fechaMostrada = caja(d, "txt_3")->text();
            // Spaces alone count as a missing locality.
            teclear(caja(d, "txt_0"), "   ");
            QTest::mouseClick(boton(d, 0), Qt::LeftButton);
            focoLocalidad = d.focusWidget() == caja(d, "txt_0");
            teclear(caja(d, "txt_0"), "getxo");
            // Only when both counts are 0 is the window refused; 0 in one box with 5 in the other
            // passes below.
            teclear(caja(d, "txt_1"), "0");
            teclear(caja(d, "txt_2"), "0");
            QTest::mouseClick(boton(d, 0), Qt::LeftButton);
            abiertaTrasCeros = d.isVisible();
            focoCopias = d.focusWidget() == caja(d, "txt_1");
            // Text that is no number ends as 0, and a leading zero is dropped, so x and 05 become
            // 0 and 5.
            teclear(caja(d, "txt_1"), "x");
            teclear(caja(d, "txt_2"), "05");
            caja(d, "txt_0")->setFocus(); // leaving the box shows the value
            QTest::mouseClick(boton(d, 0), Qt::LeftButton);
        });
        w.exec();
        QCOMPARE(fechaMostrada, QStringLiteral("15/07/2004"));
        QCOMPARE(rec->texts(),
                 (QStringList{"Falta dato obligatorio",
                              QString::fromUtf8("El número de copias no puede ser 0")}));
        QVERIFY(focoLocalidad);
        QVERIFY(abiertaTrasCeros);
        QVERIFY(focoCopias);
        QVERIFY(w.booAceptarPulsado);
        // INT comes from txt_1 and adm from txt_2. The lower-case key shows that case does not
        // matter when reading.
        QCOMPARE(w.strValorParametro("INT"), QStringLiteral("0"));
        QCOMPARE(w.strValorParametro("adm"), QStringLiteral("5"));
        QCOMPARE(w.strValorParametro("LOC"), QStringLiteral("GETXO"));
        // Written in both modes; read again at the next showing, with FEC back to today.
        QCOMPARE(leer("Localidad"), QStringLiteral("GETXO"));
        QCOMPARE(leer("Interesado"), QStringLiteral("0"));
        QCOMPARE(leer("Administracion"), QStringLiteral("5"));
        // An old date is planted so that the second showing proves FEC goes back to today, while
        // the other values are kept.
        w.strValorParametro("FEC", "01/01/1999");
        QStringList vistos;
        whenModal<F_IMPRESORA>([&](F_IMPRESORA &d) {
            vistos << caja(d, "txt_0")->text() << caja(d, "txt_1")->text()
                   << caja(d, "txt_2")->text() << caja(d, "txt_3")->text();
            d.close();
        });
        w.exec();
        QCOMPARE(vistos, (QStringList{"GETXO", "0", "5", "15/07/2004"}));
        // The first run left this flag true; closing without accepting must turn it false again,
        // or a caller would take the old acceptance for a new one.
        QVERIFY(!w.booAceptarPulsado);
    }

    // The PDF printer shows its name in the window's language and is the same printer in
    // both: the one chosen in one language is chosen again in the other, kept and handed on
    // by its one name.
    void pdfPrinterInBothLanguages_data()
    {
        QTest::addColumn<QString>("primero");
        QTest::addColumn<QString>("despues");
        QTest::newRow("Spanish, then Basque") << "C"
                                              << "E";
        QTest::newRow("Basque, then Spanish") << "E"
                                              << "C";
    }
    void pdfPrinterInBothLanguages()
    {
        QFETCH(QString, primero);
        QFETCH(QString, despues);
        platform::ScopedMessageRecorder rec;
        platform::printers::ScopedInstalledPrinters impresoras({"Laser"}, "Laser");
        // Gives the label expected on screen for a language. The stored and returned name is
        // compared with kPdfPrinterName instead, whatever the language.
        const auto nombre = [](const QString &idioma) {
            return idioma == "E" ? QStringLiteral("PDF fitxategia") : QStringLiteral("Fichero PDF");
        };
        F_IMPRESORA w;
        w.booImpresion = false;
        // The path names a file that does not exist, so accepting raises no overwrite question and
        // the recorder can be required to stay empty. The window must not create it either, as the
        // second run accepts the same path.
        w.strValorParametro("FIN", m_dir->filePath("nuevo.110"));
        w.strIdioma = primero;
        QStringList lista;
        whenModal<F_IMPRESORA>([&](F_IMPRESORA &d) {
            auto *cbo = d.findChild<QComboBox *>("cboImpresoras");
            for (int i = 0; i < cbo->count(); ++i)
                lista << cbo->itemText(i);
            cbo->setFocus();
            // End moves to the last entry, which is the PDF printer because it is listed after the
            // installed ones. Laser is the default, so this is a real change of choice.
            QTest::keyClick(cbo, Qt::Key_End);
            QTest::mouseClick(boton(d, 0), Qt::LeftButton);
        });
        w.exec();
        QCOMPARE(lista, (QStringList{"Laser", nombre(primero)}));
        QVERIFY(w.booAceptarPulsado);
        QCOMPARE(w.strValorParametro("IMP"), platform::kPdfPrinterName);
        QCOMPARE(leer("Impresora"), platform::kPdfPrinterName);
        // The next run, in the other language: the same printer chosen.
        w.strIdioma = despues;
        QString elegida;
        whenModal<F_IMPRESORA>([&](F_IMPRESORA &d) {
            elegida = d.findChild<QComboBox *>("cboImpresoras")->currentText();
            QTest::mouseClick(boton(d, 0), Qt::LeftButton);
        });
        w.exec();
        QCOMPARE(elegida, nombre(despues));
        QCOMPARE(w.strValorParametro("IMP"), platform::kPdfPrinterName);
        QCOMPARE(leer("Impresora"), platform::kPdfPrinterName);
        QVERIFY(rec->messages().empty());
    }

    // A setting that names the PDF printer by its Basque name chooses it too.
    void pdfPrinterByItsBasqueName()
    {
        platform::printers::ScopedInstalledPrinters impresoras({"Laser"}, "Laser");
        // Written before the window is built. Laser is the system default, so finding the PDF
        // printer chosen shows that the stored name wins.
        testsupport::writeFile(zel(), "[OPCIONES IMPRESION]\r\nImpresora=PDF fitxategia\r\n");
        F_IMPRESORA w;
        w.booImpresion = false;
        w.strValorParametro("FIN", m_dir->filePath("nuevo.110"));
        QString elegida;
        whenModal<F_IMPRESORA>([&](F_IMPRESORA &d) {
            elegida = d.findChild<QComboBox *>("cboImpresoras")->currentText();
            QTest::mouseClick(boton(d, 0), Qt::LeftButton);
        });
        w.exec();
        // The language was left at its default, so the entry appears under its Spanish label
        // although the setting holds the Basque one.
        QCOMPARE(elegida, QStringLiteral("Fichero PDF"));
        QCOMPARE(w.strValorParametro("IMP"), platform::kPdfPrinterName);
    }

    // The answers travel as int, which QTest columns accept without registering the enum as a
    // metatype.
    void internetFileExists_data()
    {
        QTest::addColumn<int>("respuesta");
        QTest::newRow("yes") << int(platform::Answer::Yes);
        QTest::newRow("no") << int(platform::Answer::No);
    }

    // Accepting with a file already at the path in FIN must ask first. Yes accepts and saves the
    // settings; No keeps the window open and writes nothing.
    void internetFileExists()
    {
        QFETCH(int, respuesta);
        platform::ScopedMessageRecorder rec;
        // The answer is set ahead of time, since the question comes up inside the click on accept
        // and that click waits for it.
        rec->script(platform::Answer(respuesta));
        platform::printers::ScopedInstalledPrinters impresoras({"Laser", "Tinta"}, "Laser");
        const QString fichero = m_dir->filePath("2004T01i12345678.110");
        QVERIFY(testsupport::writeFile(fichero, "x"));
        // Tinta is deliberately not the default printer, so seeing it selected shows that it was
        // read from the file. Interesado is left out, which makes its later presence a sign of
        // saving.
        testsupport::writeFile(zel(),
                               "[OPCIONES IMPRESION]\r\nImpresora=Tinta\r\nLocalidad=ZARAUTZ\r\n");
        F_IMPRESORA w;
        w.booImpresion = false;
        w.strValorParametro("FIN", fichero);
        bool abierta = false;
        QString impresora, titulo;
        whenModal<F_IMPRESORA>([&](F_IMPRESORA &d) {
            impresora = d.findChild<QComboBox *>("cboImpresoras")->currentText();
            titulo = d.windowTitle();
            // isVisibleTo asks whether the frame would show along with the window, so it checks
            // the frame's own state: in Internet mode Fra_0 is hidden and Fra_1 takes its place.
            QVERIFY(!d.findChild<QWidget *>("Fra_0")->isVisibleTo(&d));
            QVERIFY(d.findChild<QWidget *>("Fra_1")->isVisibleTo(&d));
            QTest::mouseClick(boton(d, 0), Qt::LeftButton);
            abierta = d.isVisible();
            if (abierta)
                d.close();
        });
        w.exec();
        QCOMPARE(impresora, QStringLiteral("Tinta"));
        QCOMPARE(titulo, QStringLiteral("Obtener fichero para presentar por Internet"));
        QCOMPARE(rec->messages().size(), size_t(1));
        QCOMPARE(rec->messages()[0].buttons, platform::Buttons::YesNo);
        QCOMPARE(rec->texts()[0],
                 QString::fromUtf8("El Fichero ya existe ¿Desea sobreescribirlo?"));
        const bool si = respuesta == int(platform::Answer::Yes);
        QCOMPARE(abierta, !si);
        QCOMPARE(w.booAceptarPulsado, si);
        QCOMPARE(leer("Impresora"), si ? QStringLiteral("Tinta") : QStringLiteral("Tinta"));
        if (si) {
            QCOMPARE(w.strValorParametro("IMP"), QStringLiteral("Tinta"));
            QCOMPARE(w.strValorParametro("FIN"), fichero);
            // The number of copies was never typed, so the saved 1 is the default. After No the
            // key must still be absent.
            QCOMPARE(leer("Interesado"), QStringLiteral("1"));
        } else {
            QVERIFY(leer("Interesado").isEmpty());
        }
    }

    // Every caption whole and the title within the window, in both languages and modes.
    void captionsWhole_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<bool>("impresion");
        QTest::newRow("C printing") << "C" << true;
        QTest::newRow("E printing") << "E" << true;
        QTest::newRow("C Internet") << "C" << false;
        QTest::newRow("E Internet") << "E" << false;
    }
    // Each row opens the window once, gathers the captions that do not fit and saves a picture; a
    // failure prints the cut captions one per line.
    void captionsWhole()
    {
        QFETCH(QString, idioma);
        QFETCH(bool, impresion);
        platform::ScopedMessageRecorder rec;
        F_IMPRESORA w;
        w.strIdioma = idioma;
        w.booImpresion = impresion;
        // Both optional strips are switched on so that their captions are measured too.
        w.booHabilDeudaAplaza = true;
        w.booHabilCompleSustit = true;
        QStringList cortados;
        whenModal<F_IMPRESORA>([&](F_IMPRESORA &d) {
            cortados = testsupport::cutCaptions(&d);
            // The data tag goes into the picture's name, so the four rows do not overwrite each
            // other.
            testsupport::saveShot(&d, QStringLiteral("F_IMPRESORA_") + QTest::currentDataTag());
            d.close();
        });
        w.exec();
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join('\n')));
    }

    // Checks the Basque texts, the optional strips that make the window taller, and the check
    // boxes that exclude each other, first with one strip and then with both.
    void basqueStripsAndBoxes()
    {
        platform::ScopedMessageRecorder rec;
        F_IMPRESORA w;
        w.strIdioma = "E";
        w.booHabilDeudaAplaza = true;
        // Taken before any showing, as the base height against which the growth is measured.
        const int alto = w.height();
        QStringList textos;
        int altoDeuda = 0;
        whenModal<F_IMPRESORA>([&](F_IMPRESORA &d) {
            textos << d.windowTitle() << boton(d, 0)->text() << boton(d, 1)->text();
            altoDeuda = d.height();
            auto *aplaza = d.findChild<QCheckBox *>("Chk_0");
            auto *deuda = d.findChild<QCheckBox *>("Chk_1");
            // Ticking the second box must clear the first, so after both clicks only Chk_1 is
            // checked.
            QTest::mouseClick(aplaza, Qt::LeftButton);
            QTest::mouseClick(deuda, Qt::LeftButton);
            QVERIFY(!aplaza->isChecked() && deuda->isChecked());
            teclear(caja(d, "txt_0"), "donostia");
            QTest::mouseClick(boton(d, 0), Qt::LeftButton);
        });
        w.exec();
        QCOMPARE(textos, (QStringList{"Inprimatzeko aukerak", "&Onartu", "&Utzi"}));
        // The sum is divided as a whole with integer division, so the rounding matches the
        // window's: 2465 / 15 is 164 and 2025 / 15 is 135, a growth of 29. With both strips below,
        // 2905 / 15 is 193, a growth of 58.
        QCOMPARE(altoDeuda - alto, (2025 + 440) / 15 - 2025 / 15);
        QVERIFY(w.booAceptarPulsado);
        QCOMPARE(w.strValorParametro("APL"), QStringLiteral("N"));
        QCOMPARE(w.strValorParametro("DEU"), QStringLiteral("S"));
        // The strip for these two was not enabled, so they return a single space, distinct from
        // the N of a box that was shown and left unticked.
        QCOMPARE(w.strValorParametro("SUS"), QStringLiteral(" "));
        QCOMPARE(w.strValorParametro("COM"), QStringLiteral(" "));
        // Every box unticked again at the next showing; both strips stack.
        w.booHabilCompleSustit = true;
        bool desmarcada = false;
        QRect deuda, sustit;
        whenModal<F_IMPRESORA>([&](F_IMPRESORA &d) {
            desmarcada = !d.findChild<QCheckBox *>("Chk_1")->isChecked();
            deuda = d.findChild<QWidget *>("Fra_2")->geometry();
            sustit = d.findChild<QWidget *>("Fra_3")->geometry();
            altoDeuda = d.height();
            d.close();
        });
        w.exec();
        QVERIFY(desmarcada);
        QVERIFY(!deuda.intersects(sustit));
        QCOMPARE(altoDeuda - alto, (2025 + 2 * 440) / 15 - 2025 / 15);
        QVERIFY(rec->messages().empty());
    }

    // With no installed printer and the PDF printer hidden there is nothing to choose, so accept
    // is disabled and Enter changes its role. Typing must still turn to upper case, ñ included.
    void keysAndUpperCase()
    {
        platform::ScopedMessageRecorder rec;
        platform::printers::ScopedInstalledPrinters ninguna({});
        qputenv("QZ_HIDE_PDF_PRINTER", "1");
        F_IMPRESORA w;
        bool aceptarActivo = true;
        QString tecleado;
        // Points at a child of w. It stays valid after the window closes because w lives until the
        // end of the test.
        QWidget *foco = nullptr;
        whenModal<F_IMPRESORA>([&](F_IMPRESORA &d) {
            aceptarActivo = boton(d, 0)->isEnabled();
            teclear(caja(d, "txt_0"), QString::fromUtf8("añorga b"));
            tecleado = caja(d, "txt_0")->text();
            // Without Aceptar, Enter moves on like Tab.
            QTest::keyClick(caja(d, "txt_0"), Qt::Key_Return);
            foco = d.focusWidget();
            d.close();
        });
        w.exec();
        // Put back before the checks, since a failing QVERIFY returns from the function at once
        // and would leave the variable set.
        qputenv("QZ_HIDE_PDF_PRINTER", "0");
        QVERIFY(!aceptarActivo);
        QCOMPARE(tecleado, QString::fromUtf8("AÑORGA B"));
        QVERIFY(foco && foco->objectName() != QStringLiteral("txt_0"));
        QVERIFY(!w.booAceptarPulsado);
        QVERIFY(rec->messages().empty());
    }

    // Works on the object without showing it: the call with one argument reads a parameter and the
    // call with two writes it. An unknown key is reported in both directions, with an empty string
    // returned on reading. The defaults seen are a space for SUS and 1 for INT.
    void parameterKeys()
    {
        platform::ScopedMessageRecorder rec;
        F_IMPRESORA w;
        QCOMPARE(w.strValorParametro("XYZ"), QString());
        w.strValorParametro("loc", "IRUN");
        QCOMPARE(w.strValorParametro("LOC"), QStringLiteral("IRUN"));
        w.strValorParametro("QQ", "1");
        QCOMPARE(w.strValorParametro("SUS"), QStringLiteral(" "));
        QCOMPARE(w.strValorParametro("int"), QStringLiteral("1"));
        QCOMPARE(rec->texts(), (QStringList{"No existe la clave: XYZ",
                                            "Intentaba insertar una Clave QQ incorrecta"}));
        QCOMPARE(rec->titles(), (QStringList{"Get Parametros", "Let Parametro"}));
    }
};

// The test class is declared in a .cpp file, so the moc output included below is needed for its
// slots to be found and run.
QZ_REGISTER_TEST(tst_F_IMPRESORA)
#include "tst_F_IMPRESORA.moc"
