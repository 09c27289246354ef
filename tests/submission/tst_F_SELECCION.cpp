/*
 * Tests the selection screen on databases built anew before each test, and its printed list by
 * reading back the PDF. A Conductor plays the filing driver: the screen calls it and the tests
 * compare its log of calls. One helper loads a manager from the databases, another builds a small
 * one in memory for layout and printing. The manager is given to the screen before it is shown or
 * prints, and is declared ahead of it so that it outlives the screen. Environment variables and
 * the line printer are shared by the whole process, so the set-up and clean-up steps put them back
 * to known values.
 */
#include "Ayudas.h"
#include "Captions.h"
#include "DialogDriver.h"
#include "Fixtures.h"
#include "Pdf.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "platform/print/LinePrinter.h"
#include "platform/print/Printers.h"
#include "submission/F_ORDEN.h"
#include "submission/F_SELECCION.h"
#include "submission/F_VELHORIA.h"
#include "submission/clsGesPresentacion.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using namespace submission;

namespace {

// Records the call-backs; each answer and side effect set by the test.
class Conductor : public IFilingDriver
{
public:
    // One entry per call with the run type and the number of rows, such as "validar P 2". Tests
    // compare the whole list, so a call too many, or one out of order, fails as well.
    QStringList llamadas;
    QList<const runtime::Collection *> filas; // the rows of the last call
    bool validar = true;
    QString error = QStringLiteral("Seleccione alguna declaración");
    bool realizar = true;
    bool refrescar = false;
    bool modificar = true;
    std::function<void()> durante; // runs inside booRealizarPresentacion

    bool booValidarSeleccion(runtime::Collection &p_Datos, const QString &p_strTipo,
                             runtime::Collection &p_colErrores, bool) override
    {
        llamadas << "validar " + p_strTipo + " " + QString::number(p_Datos.count());
        // Raw pointers to the rows handed over, so that a test can show they are the manager's own
        // objects and not copies. They own nothing and hold good only while those rows live.
        filas.clear();
        for (const runtime::Variant &v : p_Datos)
            filas << v.toCollection().get();
        if (!validar)
            p_colErrores.add(error);
        return validar;
    }
    bool booRealizarPresentacion(runtime::Collection &p_Datos, const QString &p_strTipo,
                                 bool &p_booRefresh, clsGesPresentacion *p) override
    {
        // The flag is logged as it comes in, before it is overwritten below; an entry without "
        // refresh" shows that the screen passed false.
        llamadas << "realizar " + p_strTipo + " " + QString::number(p_Datos.count()) +
                        (p_booRefresh ? " refresh" : "") + (p ? " gestor" : "");
        // Runs before the answer is given, so the test sees the screen in the middle of a run.
        if (durante)
            durante();
        p_booRefresh = refrescar;
        return realizar;
    }
    // Here p_Datos is a single row, read by field name, while in the two calls above it is a
    // collection of rows.
    bool booModificarFormaPago(clsGesPresentacion *p, runtime::Collection &p_Datos) override
    {
        llamadas << "modificar " + p_Datos.item(QStringLiteral("NIF")).toString() +
                        (p ? " gestor" : "");
        return modificar;
    }
};

// Cuts the definitions script at the messages table and appends the script with the messages used
// here. Everything after that point of the script goes too, so nothing else the tests need may
// come after it.
QString conMensajes()
{
    QString d = subtest::definiciones();
    d.truncate(d.indexOf("CREATE TABLE PRESENTACION_MENSAJES"));
    return d + ayudas::sqlMensajes();
}

QTreeWidget *lista(QWidget &w)
{
    return w.findChild<QTreeWidget *>("lstPresentacion");
}
// Buttons by number: 0 opens the sort dialog, 1 runs a filing of type P, 2 one of type I, 3
// changes the payment form, 4 leaves the screen.
QPushButton *cmd(QWidget &w, int i)
{
    return w.findChild<QPushButton *>(QStringLiteral("cmd_%1").arg(i));
}
// The legend with the same number as its button; number 0 shows the current sort order, such as
// "NIF, Ejercicio".
QLabel *lbl(QWidget &w, int i)
{
    return w.findChild<QLabel *>(QStringLiteral("lbl_%1").arg(i));
}

// Reads the first column from top to bottom, so it checks the order of the rows as well as which
// ones are there.
QStringList nifs(QTreeWidget *l)
{
    QStringList out;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        out << l->topLevelItem(i)->text(0);
    return out;
}

// A plain click replaces the selection; with Qt::ControlModifier the row is added to it. Rows
// count from 0 here, while the manager's collections count from 1.
void pulsarFila(QTreeWidget *l, int fila, Qt::KeyboardModifiers m = {})
{
    QTest::mouseClick(l->viewport(), Qt::LeftButton, m,
                      l->visualItemRect(l->topLevelItem(fila)).center());
}

// Five groups of number, button and legend, "+" for enabled: "3--" means that button 3 and its
// legend are both off. Visibility is not reported, so a hidden button still has its group.
QString estados(QWidget &w)
{
    QString s;
    for (int i = 0; i < 5; ++i)
        s += QStringLiteral("%1%2%3 ")
                 .arg(i)
                 .arg(cmd(w, i)->isEnabled() ? "+" : "-")
                 .arg(lbl(w, i)->isEnabled() ? "+" : "-");
    return s.trimmed();
}

// A column of the given field, length and alignment, visible.
std::shared_ptr<clsCampoConsulta> columna(clsGesPresentacion &g, const QString &nombre, int largo,
                                          const QString &alineacion, const QString &titulo)
{
    // The column keeps a plain pointer to the manager, which must outlive it. Only the Spanish
    // field name is filled in; a test that prints in Basque has to set strCampoTablaEus itself.
    auto c = std::make_shared<clsCampoConsulta>();
    c->objGesPresentacion = &g;
    c->strNombre = nombre;
    c->strCampoTablaCas = nombre;
    c->lngLongitud = largo;
    c->strAlinecion = alineacion;
    c->strTitulo = titulo;
    c->strDescripcion = titulo;
    c->booVisible = true;
    c->booOrdenable = true;
    return c;
}

// The keys must match the field names of the columns built in gestorListado, since a value is
// looked up in its row by that name.
runtime::CollectionPtr fila(const QString &a, const QString &b)
{
    auto f = runtime::newCollection();
    f->add(a, "COD");
    f->add(b, "NOMBRE");
    return f;
}

// Closes the online prompt once it shows and says so (it is not modal, so the modal-window
// driver does not see it).
class CerrarAviso : public QObject
{
public:
    // Installed on the application, the filter sees the events of every window without needing a
    // pointer to the prompt, which the screen creates by itself. Qt drops the filter when this
    // object is destroyed.
    CerrarAviso() { qApp->installEventFilter(this); }
    int vistos = 0;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            if (auto *w = qobject_cast<F_VELHORIA *>(o)) {
                // Counted as the show event arrives, so the number is right even before the prompt
                // has closed. The close waits for the next turn of the event loop, because closing
                // a window inside its own show event would cut its showing short. The QPointer
                // turns null if the prompt is destroyed first.
                ++vistos;
                QPointer<F_VELHORIA> p(w);
                QTimer::singleShot(0, w, [p] {
                    if (p)
                        p->close();
                });
            }
        // False lets the event go on to its window; the filter only watches.
        return false;
    }
};

} // namespace

// Every title and text of the list whole in its column, and no column past the list.
static void textosEnteros(QTreeWidget *l)
{
    // A visible scroll bar would mean that the columns together are wider than the list.
    QVERIFY(!l->horizontalScrollBar()->isVisible());
    const QFontMetrics fm(l->font());
    for (int c = 0; c < l->columnCount(); ++c) {
        QVERIFY2(fm.horizontalAdvance(l->headerItem()->text(c)) < l->columnWidth(c),
                 qPrintable(l->headerItem()->text(c)));
        for (int r = 0; r < l->topLevelItemCount(); ++r)
            QVERIFY2(fm.horizontalAdvance(l->topLevelItem(r)->text(c)) < l->columnWidth(c),
                     qPrintable(l->topLevelItem(r)->text(c)));
    }
}

// Each test works in its own temporary folder, which holds the two databases, the remembered
// column widths and the PDF output.
class tst_F_SELECCION : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &n) const { return m_dir->filePath(n); }

    // Loads a manager from defs.db (definitions and messages) for the data in datos.db, both
    // written by init. Gives null if the configuration cannot be loaded. The caption set here is
    // the window title and also the title of most messages the tests expect.
    std::unique_ptr<clsGesPresentacion> gestor(bool formaPago = false,
                                               const QString &idioma = QStringLiteral("C"))
    {
        auto g = std::make_unique<clsGesPresentacion>();
        g->strIdioma = idioma;
        g->strBD = path("datos.db");
        g->strConsulta = "LST03";
        g->strCaption = "Declaraciones";
        g->strFicConfiguracion = path("Brondel.INI");
        g->booHabilitarFormaPago = formaPago;
        if (!g->booCargarConfiguracion(path("defs.db")))
            return nullptr;
        return g;
    }

    // A manager with two columns of lengths 4 and 6 and its rows, no databases.
    std::unique_ptr<clsGesPresentacion> gestorListado(int filas)
    {
        // Row i holds COD "i" and NOMBRE "Ni", so the last of 150 rows prints as "150 N150". Rows
        // go in without a key and are reached by position from 1. With filas 0 the list is empty,
        // which the layout test uses.
        auto g = std::make_unique<clsGesPresentacion>();
        g->colCampos->add(runtime::Variant(columna(*g, "COD", 4, "D", "Cod")), "COD");
        g->colCampos->add(runtime::Variant(columna(*g, "NOMBRE", 6, "I", "Nombre")), "NOMBRE");
        for (int i = 1; i <= filas; ++i)
            g->colDeclaraciones->add(
                runtime::Variant(fila(QString::number(i), QStringLiteral("N%1").arg(i))));
        g->objGestorMensajes = ayudas::mensajes(m_dir->path());
        return g;
    }

    // Gives an empty path both when there is no PDF and when there are several, so a caller that
    // checks for a non-empty result has checked for exactly one file.
    QString unicoPdf()
    {
        const QStringList l = pdfprueba::pdfs(path("pdf"));
        return l.size() == 1 ? path("pdf/" + l[0]) : QString();
    }

    // Held for the length of one test: set up with an empty list in init and dropped in cleanup.
    std::unique_ptr<platform::printers::ScopedInstalledPrinters> m_impresoras;

private Q_SLOTS:
    void init()
    {
        // Printers of the test, never the system's print service.
        m_impresoras = std::make_unique<platform::printers::ScopedInstalledPrinters>(QStringList{});
        // Comes before any use of path(), which reads m_dir. Replacing the old object also deletes
        // the folder of the previous test with its files.
        m_dir = std::make_unique<QTemporaryDir>();
        QString error;
        QVERIFY2(dbtest::buildDatabase(path("defs.db"), conMensajes(), &error), qPrintable(error));
        QVERIFY2(dbtest::buildDatabase(path("datos.db"), subtest::datos(), &error),
                 qPrintable(error));
        // Program and Windows folders both point into the test's folder, so lstPresentacion.INI is
        // written and looked for there. The PDFs get a subfolder of their own, which keeps them
        // apart from the databases when they are counted.
        qputenv("QZ_PROGRAM_DIR", QFile::encodeName(m_dir->path()));
        qputenv("QZ_WINDOWS_DIR", QFile::encodeName(m_dir->path()));
        qputenv("QZ_PDF_FOLDER", QFile::encodeName(path("pdf")));
        // Set again for every test because the variable lasts as long as the process and
        // noPrinterPrintsNothing changes it to "1".
        qputenv("QZ_HIDE_PDF_PRINTER", "0");
        testsupport::clearModals();
        // The opener given here opens nothing and reports success.
        F_VELHORIA::setAbridor([](const QString &) { return true; });
    }

    void cleanup()
    {
        m_impresoras.reset();
        // The line printer is one object for the whole process and printing a list leaves it in
        // landscape. Name and orientation are put back before the check below, since a failed
        // QCOMPARE returns at once.
        platform::linePrinter().setPrinterName(QString());
        platform::linePrinter().setOrientation(QPageLayout::Portrait);
        QCOMPARE(testsupport::pendingModals(), 0);
    }

    // Follows one print run from the selection to the driver: validation comes first, then the
    // run, with type P and the same two rows.
    void selectedRowsGoInListOrderAsTheRowsThemselves()
    {
        platform::ScopedMessageRecorder rec;
        auto g = gestor();
        QVERIFY(g);
        auto c = std::make_shared<Conductor>();
        g->objPresentacion = c;
        F_SELECCION w;
        w.objGesPresentacion = g.get();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Declaraciones"));
        QCOMPARE(nifs(lista(w)), (QStringList{"11111111H", "22222222J", "33333333P", "44444444A"}));
        QCOMPARE(lista(w)->columnCount(), 4); // the amount is hidden
        QCOMPARE(lbl(w, 0)->text(), QStringLiteral("NIF, Ejercicio"));
        QCOMPARE(cmd(w, 4)->text(), QStringLiteral("&Salir"));
        // Rows 3 then 1 picked: handed over as 1 and 3.
        pulsarFila(lista(w), 2);
        pulsarFila(lista(w), 0, Qt::ControlModifier);
        QTest::mouseClick(cmd(w, 1), Qt::LeftButton);
        QCOMPARE(c->llamadas, (QStringList{"validar P 2", "realizar P 2 gestor"}));
        QCOMPARE(c->filas.size(), 2);
        // Compares addresses, not contents. Position 1 of the collection is row 0 on the screen
        // and position 3 is row 2.
        QCOMPARE(c->filas[0], g->colDeclaraciones->item(1).toCollection().get());
        QCOMPARE(c->filas[1], g->colDeclaraciones->item(3).toCollection().get());
        QCOMPARE(c->filas[1]->item(QStringLiteral("NIF")).toString(), QStringLiteral("33333333P"));
        QVERIFY(rec->messages().empty());
        QTest::mouseClick(cmd(w, 4), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QVERIFY(!w.booActivo);
        // The column widths are remembered.
        QVERIFY(QFile::exists(path("lstPresentacion.INI")));
    }

    // With nothing selected the screen still asks the driver, passing 0 rows, and leaves the
    // refusal to it. The refusal stops the run, so the log has no "realizar" entry, and the
    // driver's text is shown. Afterwards the buttons are on again, except 3, since this manager
    // does not enable the payment form.
    void validationTextUnderTheCaption()
    {
        platform::ScopedMessageRecorder rec;
        auto g = gestor();
        auto c = std::make_shared<Conductor>();
        c->validar = false;
        g->objPresentacion = c;
        F_SELECCION w;
        w.objGesPresentacion = g.get();
        w.show();
        QTest::mouseClick(cmd(w, 2), Qt::LeftButton);
        QCOMPARE(c->llamadas, QStringList{"validar I 0"});
        QCOMPARE(rec->texts(), QStringList{QString::fromUtf8("Seleccione alguna declaración")});
        QCOMPARE(rec->titles(), QStringList{"Declaraciones"});
        QCOMPARE(estados(w), QStringLiteral("0++ 1++ 2++ 3-- 4++"));
        w.close();
    }

    // objPresentacion stays unset, so pressing a filing button has to end in a message and not in
    // a call.
    void noDriverSaysSo()
    {
        platform::ScopedMessageRecorder rec;
        auto g = gestor();
        F_SELECCION w;
        w.objGesPresentacion = g.get();
        w.show();
        QTest::mouseClick(cmd(w, 1), Qt::LeftButton);
        QCOMPARE(rec->texts(), QStringList{"No se ha establecido el objeto presentacion"});
        QCOMPARE(rec->titles(), QStringList{"Declaraciones"});
        w.close();
    }

    void reloadAfterARunRestoresTheButtons()
    {
        platform::ScopedMessageRecorder rec;
        auto g = gestor();
        auto c = std::make_shared<Conductor>();
        c->refrescar = true;
        F_SELECCION w;
        QString durante;
        bool visibleTrasCerrar = false, activo = false;
        // Runs inside the driver's call: notes the state of the buttons, tries to close the
        // window, then empties the table. Without the DELETE, a reloaded list would look just like
        // one that was not reloaded.
        c->durante = [&] {
            durante = estados(w);
            // The close box does nothing during a call-back.
            w.close();
            visibleTrasCerrar = w.isVisible();
            activo = w.booActivo;
            dbtest::rawQuery(path("datos.db"), "DELETE FROM DECL");
        };
        g->objPresentacion = c;
        w.objGesPresentacion = g.get();
        w.show();
        const QString antes = estados(w);
        auto *cbo = w.findChild<QComboBox *>("cboSeleccion_0");
        QCOMPARE(cbo->count(), 3); // all, 2004, 2005
        QTest::mouseClick(cmd(w, 1), Qt::LeftButton);
        QCOMPARE(durante, QStringLiteral("0-- 1-- 2-- 3-- 4--"));
        QVERIFY(visibleTrasCerrar);
        QVERIFY(activo);
        // Reloaded empty, combos refilled, buttons as before the command.
        QCOMPARE(lista(w)->topLevelItemCount(), 0);
        // Only the entry for all is left, because the years came from the rows just deleted.
        QCOMPARE(cbo->count(), 1);
        // The earlier state is restored as it was, even though the list is now empty; a screen
        // that opens on an empty list starts with buttons 1 and 2 off, as fiveCombosOfWidthZero
        // shows.
        QCOMPARE(estados(w), antes);
        QVERIFY(w.isVisible());
        QVERIFY(rec->messages().empty());
        w.close();
        QVERIFY(!w.isVisible());
    }

    void comboClickReloads()
    {
        platform::ScopedMessageRecorder rec;
        auto g = gestor();
        F_SELECCION w;
        w.objGesPresentacion = g.get();
        w.show();
        auto *cbo0 = w.findChild<QComboBox *>("cboSeleccion_0");
        auto *cbo1 = w.findChild<QComboBox *>("cboSeleccion_1");
        QVERIFY(cbo1);
        // Width 1200 from its definition; the second 100 twips to its right.
        QCOMPARE(cbo0->geometry(), platform::twipsRect(180, 480, 1200, 315));
        QCOMPARE(cbo1->geometry(), platform::twipsRect(180 + 1200 + 100, 480, 1515, 315));
        QCOMPARE(w.findChild<QLabel *>("lblCombo_1")->text(), QStringLiteral("Periodo"));
        QCOMPARE(cbo0->currentIndex(), 0);
        // End moves to the last entry, 2005, without opening the drop-down. The change of entry
        // must be enough to query again, which leaves the two rows of that year.
        QTest::keyClick(cbo0, Qt::Key_End);
        QCOMPARE(cbo0->currentText(), QStringLiteral("2005"));
        QCOMPARE(nifs(lista(w)), (QStringList{"33333333P", "44444444A"}));
        QVERIFY(rec->messages().empty());
        w.close();
    }

    // The combos get no width, so each takes 1515 twips, and no databases are needed as the list
    // has no rows.
    void fiveCombosOfWidthZero()
    {
        platform::ScopedMessageRecorder rec;
        auto g = gestorListado(0);
        for (int i = 0; i < 5; ++i) {
            auto d = std::make_shared<clsComboConsulta>();
            d->strDescripcion = QStringLiteral("C%1").arg(i);
            d->objGesPresentacion = g.get();
            g->colCombos->add(runtime::Variant(d));
        }
        F_SELECCION w;
        w.objGesPresentacion = g.get();
        w.show();
        for (int i = 0; i < 5; ++i) {
            auto *c = w.findChild<QComboBox *>(QStringLiteral("cboSeleccion_%1").arg(i));
            QVERIFY(c && c->isVisible());
            // Each step is the width of 1515 plus a gap of 100, so the fifth combo starts at 180 +
            // 4 * 1615 = 6640 twips.
            QCOMPARE(c->geometry(), platform::twipsRect(180 + i * 1615, 480, 1515, 315));
            QCOMPARE(w.findChild<QLabel *>(QStringLiteral("lblCombo_%1").arg(i))->text(),
                     QStringLiteral("C%1").arg(i));
        }
        // An empty list: the commands and their legends are off.
        QCOMPARE(estados(w), QStringLiteral("0++ 1-- 2-- 3-- 4++"));
        w.close();
    }

    // Goes through the three cases of button 3: no row selected does nothing, two rows give a
    // message without calling the driver, and one row calls it and reloads the list.
    void paymentForm()
    {
        platform::ScopedMessageRecorder rec;
        auto g = gestor(true);
        auto c = std::make_shared<Conductor>();
        g->objPresentacion = c;
        F_SELECCION w;
        w.objGesPresentacion = g.get();
        w.show();
        QVERIFY(cmd(w, 3)->isVisible());
        QVERIFY(lbl(w, 3)->isVisible());
        QTest::mouseClick(cmd(w, 3), Qt::LeftButton); // none selected
        QVERIFY(c->llamadas.isEmpty());
        QVERIFY(rec->messages().empty());
        pulsarFila(lista(w), 0);
        pulsarFila(lista(w), 1, Qt::ControlModifier);
        QTest::mouseClick(cmd(w, 3), Qt::LeftButton); // two
        QVERIFY(c->llamadas.isEmpty());
        QCOMPARE(rec->titles(), QStringList{"Cambiar Forma de Pago"});
        QCOMPARE(rec->texts(),
                 QStringList{QString::fromUtf8(
                     "Seleccione una sola declaración para cambiar su forma de pago.")});
        // A click without Ctrl drops the two rows selected before, so exactly one is left.
        pulsarFila(lista(w), 2);
        QTest::mouseClick(cmd(w, 3), Qt::LeftButton); // one
        QCOMPARE(c->llamadas, QStringList{"modificar 33333333P gestor"});
        // Reloaded, the same position selected again.
        QCOMPARE(lista(w)->selectedItems().size(), 1);
        QCOMPARE(lista(w)->selectedItems()[0]->text(0), QStringLiteral("33333333P"));
        w.close();
        // Basque title.
        g->strIdioma = "E";
        // A second screen on the same manager, now in Basque. The recorder still holds the message
        // of the first part, hence last() below.
        F_SELECCION e;
        e.objGesPresentacion = g.get();
        e.show();
        pulsarFila(lista(e), 0);
        pulsarFila(lista(e), 1, Qt::ControlModifier);
        QTest::mouseClick(cmd(e, 3), Qt::LeftButton);
        QCOMPARE(rec->titles().last(), QStringLiteral("Aldatu Ordainera"));
        e.close();
    }

    // Every caption of the screen whole, in both languages, the list without a needless
    // horizontal scroll bar.
    void captionsWhole_data() { testsupport::addLanguageRows(); }
    void captionsWhole()
    {
        QFETCH(QString, idioma);
        platform::ScopedMessageRecorder rec;
        // Long names: without remembered widths every column shows its texts whole.
        QVERIFY(
            dbtest::rawQuery(path("datos.db"),
                             "UPDATE DECL SET NOMBRE = 'ZUBIA ERAIKUNTZAK ETA ZERBITZUAK SA', "
                             "IZENA = 'ETXEBERRIA GOIKOETXEA ANE MIREN' WHERE NIF = '33333333P'")
                .isEmpty());
        auto g = gestor(true);
        g->strIdioma = idioma;
        // The message service has a language of its own, so both are switched to have headings and
        // messages in the same one.
        g->objGestorMensajes->strIdioma = idioma;
        F_SELECCION w;
        w.objGesPresentacion = g.get();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        testsupport::saveShot(&w, "F_SELECCION_" + idioma);
        QZ_VERIFY_CAPTIONS(&w);
        textosEnteros(lista(w));
        // A failed check in textosEnteros returns only from that helper, so the test has to look
        // for the failure and stop by itself.
        if (QTest::currentTestFailed())
            return;
        w.close();
    }

    // Remembered widths (the other language's, or narrow ones) never cut a title or a text
    // while the list has room for them.
    void rememberedWidthsShowWholeTexts_data()
    {
        // The rows cover both sources of widths: with "antes" filled in, a first showing saves
        // them and "ancho" is not used; with it empty, a file is written with "ancho" for every
        // column.
        QTest::addColumn<QString>("antes"); // the language of a first showing, or "" for none
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<int>("ancho"); // the width remembered for every column, twips
        QTest::newRow("Spanish widths, Basque") << "C"
                                                << "E" << 0;
        QTest::newRow("Basque widths, Spanish") << "E"
                                                << "C" << 0;
        QTest::newRow("narrow, Basque") << ""
                                        << "E" << 300;
        QTest::newRow("narrow, Spanish") << ""
                                         << "C" << 300;
    }
    void rememberedWidthsShowWholeTexts()
    {
        QFETCH(QString, antes);
        QFETCH(QString, idioma);
        QFETCH(int, ancho);
        platform::ScopedMessageRecorder rec;
        // Remembered widths: a showing in the other language, or a file of narrow ones.
        if (!antes.isEmpty()) {
            // This manager and screen are gone at the end of the block, so the second showing can
            // learn the widths only from the file. Leaving through button 4 is what saves them.
            auto g = gestor(true, antes);
            F_SELECCION w;
            w.objGesPresentacion = g.get();
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QTest::mouseClick(cmd(w, 4), Qt::LeftButton);
        } else {
            // Builds one section per column, from Columna1 to Columna5, each with Ancho=300. At 96
            // dots per inch 300 twips are 20 pixels, too narrow for any of the titles.
            QByteArray ini = "[Configuracion]\r\nColumnas=5\r\n";
            for (int c = 1; c <= 5; ++c)
                ini += "[Columna" + QByteArray::number(c) +
                       "]\r\nAncho=" + QByteArray::number(ancho) + "\r\n";
            QVERIFY(testsupport::writeFile(path("lstPresentacion.INI"), ini));
        }
        // Without the file the second showing would have no remembered widths and the checks below
        // would prove nothing.
        QVERIFY(QFile::exists(path("lstPresentacion.INI")));
        auto g = gestor(true, idioma);
        F_SELECCION w;
        w.objGesPresentacion = g.get();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The row's name becomes part of the picture's file name: "narrow, Basque" gives
        // "F_SELECCION_recordado_narrow_Basque".
        testsupport::saveShot(&w,
                              "F_SELECCION_recordado_" +
                                  QString::fromLatin1(QTest::currentDataTag()).replace(", ", "_"));
        textosEnteros(lista(w));
        if (QTest::currentTestFailed())
            return;
        w.close();
    }

    // Type and result are varied separately: a failed Internet run shows that the type alone is
    // not enough, and a good print run that success alone is not.
    void onlinePromptOnlyAfterAGoodInternetRun_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("realizar");
        QTest::addColumn<bool>("aviso");
        QTest::newRow("good Internet run") << "I" << true << true;
        QTest::newRow("failed Internet run") << "I" << false << false;
        QTest::newRow("print run") << "P" << true << false;
    }

    void onlinePromptOnlyAfterAGoodInternetRun()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, realizar);
        QFETCH(bool, aviso);
        platform::ScopedMessageRecorder rec;
        auto g = gestor();
        auto c = std::make_shared<Conductor>();
        c->realizar = realizar;
        g->objPresentacion = c;
        F_SELECCION w;
        w.objGesPresentacion = g.get();
        w.show();
        // Has to exist before the click, since the prompt may show while the click is still being
        // handled.
        CerrarAviso avisos;
        QTest::mouseClick(cmd(w, tipo == "I" ? 2 : 1), Qt::LeftButton);
        QCOMPARE(avisos.vistos, aviso ? 1 : 0);
        w.close();
    }

    void sortDialogChangesReload()
    {
        platform::ScopedMessageRecorder rec;
        auto g = gestor();
        F_SELECCION w;
        w.objGesPresentacion = g.get();
        w.show();
        // Closed without a change: the list is not queried again.
        whenModal<F_ORDEN>([](F_ORDEN &d) { d.close(); });
        // The row is deleted behind the screen's back, so the count tells whether the list was
        // queried again: 4 means it was not, 3 that it was.
        dbtest::rawQuery(path("datos.db"), "DELETE FROM DECL WHERE NIF = '44444444A'");
        QTest::mouseClick(cmd(w, 0), Qt::LeftButton);
        QCOMPARE(lista(w)->topLevelItemCount(), 4);
        // Queued before the click because the click does not return until the dialog has closed.
        // Button 3 of the dialog empties the order, which counts as a change, so the list is
        // reloaded and the legend of button 0 becomes empty.
        whenModal<F_ORDEN>([](F_ORDEN &d) {
            QTest::mouseClick(d.findChild<QPushButton *>("cmd_3"), Qt::LeftButton);
            QTest::mouseClick(d.findChild<QPushButton *>("cmdSalir"), Qt::LeftButton);
        });
        QTest::mouseClick(cmd(w, 0), Qt::LeftButton);
        QCOMPARE(lista(w)->topLevelItemCount(), 3);
        QCOMPARE(lbl(w, 0)->text(), QString());
        QVERIFY(rec->messages().empty());
        w.close();
    }

    void managerWaitsForTheScreen()
    {
        platform::ScopedMessageRecorder rec;
        auto g = gestor();
        g->booHabilitarInternet = false;
        bool mostrada = false, internetOculto = false;
        // booMostrarPantallaSeleccion does not return until the screen closes, so the checks and
        // the click on the exit button have to run from a timer inside its wait. The results go
        // into locals and are verified afterwards.
        QTimer::singleShot(0, [&] {
            auto *w = qobject_cast<F_SELECCION *>(g->frmSeleccion);
            mostrada = w && w->isVisible();
            if (!w)
                return;
            // Button 2 is hidden because Internet filing is switched off above, and button 3
            // because the payment form was never enabled.
            internetOculto =
                !cmd(*w, 2)->isVisible() && !lbl(*w, 2)->isVisible() && !cmd(*w, 3)->isVisible();
            QTest::mouseClick(cmd(*w, 4), Qt::LeftButton);
        });
        QVERIFY(g->booMostrarPantallaSeleccion());
        QVERIFY(mostrada);
        QVERIFY(internetOculto);
        // Once closed, the manager no longer points to the screen, and asking to activate it gives
        // an empty text.
        QVERIFY(!g->frmSeleccion);
        QVERIFY(g->booActivarFormularioSeleccion().isEmpty());
        QVERIFY(rec->messages().empty());
    }

    // The list's file on "Fichero PDF" is named after the list, in the user's language.
    void listFileName_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("C") << "C"
                           << "Lista de declaraciones-";
        QTest::newRow("E") << "E"
                           << "Aitorpenen zerrenda-";
    }
    void listFileName()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, nombre);
        platform::ScopedMessageRecorder rec;
        auto g = gestorListado(2);
        g->strIdioma = idioma;
        g->objGestorMensajes->strIdioma = idioma;
        // The columns of gestorListado have only a Spanish field name. Copying it lets the Basque
        // list find the same values in the rows.
        for (const runtime::Variant &v : *g->colCampos) {
            const auto c = v.objectAs<clsCampoConsulta>();
            c->strCampoTablaEus = c->strCampoTablaCas;
        }
        F_SELECCION w;
        w.objGesPresentacion = g.get();
        // Printing needs the manager but not a visible window, so the screen is never shown.
        w.ImprimirLista();
        QVERIFY2(rec->messages().empty(), qPrintable(rec->titles().join('|')));
        const QStringList pdfs = pdfprueba::pdfs(path("pdf"));
        QCOMPARE(pdfs.size(), 1);
        // Only the start is compared, as the name goes on after the dash.
        QVERIFY2(pdfs[0].startsWith(nombre), qPrintable(pdfs[0]));
    }

    void listPicture()
    {
        platform::ScopedMessageRecorder rec;
        platform::printers::ScopedInstalledPrinters ninguna({});
        auto g = gestorListado(2);
        // item() gives a reference, so this changes the row itself. The text has 12 characters for
        // a column of length 6 and must come out cut to "Nombre".
        g->colDeclaraciones->item(2).toCollection()->item(QStringLiteral("NOMBRE")) =
            QStringLiteral("Nombre largo");
        F_SELECCION w;
        w.objGesPresentacion = g.get();
        // Each column is a space and then its text fitted to its length, to the right for "D" and
        // to the left for "I". "Cod" in 4 places is " Cod", so the line begins with two spaces;
        // the value 2 becomes "   2", which gives four spaces before it.
        QCOMPARE(w.strLineaTitulos(), QStringLiteral("  Cod Nombre"));
        QCOMPARE(w.strLineaDeclaracion(*g->colDeclaraciones->item(2).toCollection()),
                 QStringLiteral("    2 Nombre"));
        w.ImprimirLista();
        QVERIFY(rec->messages().empty());
        const QString pdf = unicoPdf();
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(pdfprueba::numeroPaginas(pdf), 1);
        const auto paginas = pdfprueba::paginas(pdf);
        QCOMPARE(paginas.size(), 1);
        QStringList l = paginas[0];
        while (!l.isEmpty() && l.first().isEmpty())
            l.removeFirst();
        // Cut to the margin of the rules.
        const int margen = int(l.first().indexOf('-'));
        for (QString &s : l)
            s = s.mid(margen);
        // On paper the texts stand 5 characters in from the rules: "    2 Nombre", with four
        // spaces in front, is expected with nine.
        const QString r(22, '-');
        QCOMPARE(l, (QStringList{r, "     Lista de declaraciones", r, "       Cod Nombre", r, "",
                                 "         1 N1", "         2 Nombre", "", r,
                                 "     Número de declaraciones: 2", r}));
        QCOMPARE(platform::linePrinter().orientation(), QPageLayout::Landscape);
    }

    // With 150 rows the list must run to three pages without losing a row at a page break.
    void threePages()
    {
        platform::ScopedMessageRecorder rec;
        platform::printers::ScopedInstalledPrinters ninguna({});
        auto g = gestorListado(150);
        F_SELECCION w;
        w.objGesPresentacion = g.get();
        w.ImprimirLista();
        const QString pdf = unicoPdf();
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(pdfprueba::numeroPaginas(pdf), 3);
        const auto paginas = pdfprueba::paginas(pdf);
        QCOMPARE(paginas.size(), 3);
        // Lines of all pages go into one list, trimmed, so the check does not depend on where the
        // pages break. contains() compares whole lines, so "17 N17" cannot pass for "7 N7".
        QStringList todas;
        for (const QStringList &p : paginas)
            for (const QString &s : p)
                todas << s.trimmed();
        for (int i = 1; i <= 150; ++i)
            QVERIFY2(todas.contains(QStringLiteral("%1 N%1").arg(i)),
                     qPrintable(QString::number(i)));
        // Titles on the first page only; the count on the last.
        QCOMPARE(todas.count("Cod Nombre"), 1);
        QVERIFY(paginas[0].join('\n').contains("Cod Nombre"));
        QVERIFY(paginas[2].join('\n').contains("Número de declaraciones: 150"));
        QVERIFY(rec->messages().empty());
    }

    void failedListingLeavesNoPdf()
    {
        platform::ScopedMessageRecorder rec;
        platform::printers::ScopedInstalledPrinters ninguna({});
        auto g = gestorListado(3);
        // Puts a text where a row is expected, ahead of the third row, so two good rows come
        // before the failure.
        g->colDeclaraciones->addBefore(QStringLiteral("no es una fila"), QString(), 3);
        F_SELECCION w;
        w.objGesPresentacion = g.get();
        w.ImprimirLista();
        // One message is expected, and after it neither an open print job nor a PDF may remain.
        QCOMPARE(rec->titles(), QStringList{"Imprimir Lista"});
        QVERIFY(!platform::linePrinter().isJobOpen());
        QVERIFY(pdfprueba::pdfs(path("pdf")).isEmpty());
    }

    void noPrinterPrintsNothing()
    {
        platform::ScopedMessageRecorder rec;
        platform::printers::ScopedInstalledPrinters ninguna({});
        // The list of printers is empty and now the PDF printer is hidden too, so there is nothing
        // to print on. The list must then end without a message and without a file.
        qputenv("QZ_HIDE_PDF_PRINTER", "1");
        auto g = gestorListado(3);
        F_SELECCION w;
        w.objGesPresentacion = g.get();
        w.ImprimirLista();
        // Put back before the checks, because a failed one returns from the test at once.
        qputenv("QZ_HIDE_PDF_PRINTER", "0");
        QVERIFY(rec->messages().empty());
        QVERIFY(pdfprueba::pdfs(path("pdf")).isEmpty());
    }
};

QZ_REGISTER_TEST(tst_F_SELECCION)
#include "tst_F_SELECCION.moc"
