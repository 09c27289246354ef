/*
 * Runs the declaration entry window F_DECLARACION110 inside a started program with its own
 * database, and checks what it shows, computes, stores and passes to the filing driver. abrir()
 * loads or creates the declaration data, hands it to a new window and shows that in the MDI area;
 * the tests then type with escribir(), click the buttons and compare labels, fields and raw table
 * rows. Grabadora replaces the filing driver in most filing tests and notes which rows were stored
 * at the moment of each call. init() builds a fresh program for each data row, and cleanup()
 * removes the windows before it.
 */
#include "../platform/db/DbFixture.h"
#include "Captions.h"
#include "DialogDriver.h"
#include "ProgramaArrancado.h"
#include "Teclado.h"
#include "TestRegistry.h"
#include "WindowActivation.h"
#include "main/F_DECLARACION110.h"
#include "main/FabricaPresentacion.h"
#include "main/VarGlobal.h"
#include "main/clsDeclaracion.h"
#include "main/clsDeclarante.h"
#include "main/ctlTextBox.h"
#include "objects/clsgestorObjetos.h"
#include "platform/MessageService.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <chrono>

using namespace mainprogram;
using maintest::caja;
using maintest::escribir;
using namespace mainprogram::VarGlobal;

namespace {

// init() stores this declarant, and abrir() loads it for each window.
const QString kNif = "A58818501";

// Labels read by the tests: 1 and 2 hold the declarant's number and name, 4 the period's name, 6
// and 8 its first and last day, and 24 to 27 the computed totals.
QString etiqueta(QWidget *w, int i)
{
    return w->findChild<QLabel *>(QStringLiteral("Lbl_%1").arg(i))->text();
}
// Button 0 accepts, 1 cancels, 2 files on paper and 3 files by Internet.
QPushButton *boton(QWidget *w, int i)
{
    return w->findChild<QPushButton *>(QStringLiteral("cmd_%1").arg(i));
}
// The focus sits in the line edit inside the control, not in the control itself, so that is the
// widget to ask.
bool enfocada(QWidget *w, int i)
{
    return caja(w, i)->cajaInterna()->hasFocus();
}

// The filing driver's calls, with the stored rows seen at each call.
struct Llamada
{
    // "validar" or "realizar", with a "?" added when the call came with an argument the tests do
    // not expect.
    QString metodo;
    QString tipo;
    // Counter of the declaration passed in, starting from -1 so that a value never filled in
    // stands out.
    int contador;
    // The whole table as it was during the call, not at the end of the test; this is what shows
    // that saving came first.
    QList<QStringList> filas;
};

class Grabadora : public submission::IFilingDriver
{
public:
    Grabadora(QList<Llamada> &p_Log, QString p_strBd, QString p_strError)
        : m_Log(p_Log), m_strBd(std::move(p_strBd)), m_strError(std::move(p_strError))
    {}
    bool booValidarSeleccion(runtime::Collection &p_Datos, const QString &p_strTipo,
                             runtime::Collection &p_colErrores, bool p_booPantalla) override
    {
        // The window is expected to pass true for p_booPantalla; with false the entry reads
        // "validar?" and the comparison in the test fails.
        anotar(QStringLiteral("validar") + (p_booPantalla ? QString() : QStringLiteral("?")),
               p_Datos, p_strTipo);
        if (m_strError.isEmpty())
            return true;
        // A non-empty m_strError plays the refusal: the message goes into the error collection and
        // the result is false, which must keep booRealizarPresentacion() from being called.
        p_colErrores.add(m_strError);
        return false;
    }
    bool booRealizarPresentacion(runtime::Collection &p_Datos, const QString &p_strTipo,
                                 bool &p_booRefresh, submission::clsGesPresentacion *p) override
    {
        // A null p is the expected case; another value is logged as "realizar?".
        anotar(p ? QStringLiteral("realizar?") : QStringLiteral("realizar"), p_Datos, p_strTipo);
        p_booRefresh = false;
        return true;
    }
    bool booModificarFormaPago(submission::clsGesPresentacion *, runtime::Collection &) override
    {
        // This call is not logged, so the log sizes in the tests count only the other two methods.
        return false;
    }

private:
    // Reads the counter from the DEC110 collection inside p_Datos and the rows straight from the
    // database, so that the data passed and the data stored can be compared.
    void anotar(const QString &metodo, runtime::Collection &p_Datos, const QString &tipo)
    {
        int32_t n = -1;
        goGestorObjetos->RecuperarValor("DEC110", "CONTADOR", n,
                                        *p_Datos.item("DEC110").objectAs<runtime::Collection>());
        m_Log.append(
            {metodo, tipo, n,
             dbtest::rawQuery(m_strBd, "SELECT CONTADOR, PERIODO, PARTIDA01, PARTIDA12, "
                                       "PARTIDA36 FROM DECLARACION110 ORDER BY CONTADOR")});
    }
    QList<Llamada> &m_Log;
    QString m_strBd;
    QString m_strError;
};

} // namespace

// The tests share m_prog and the list of opened windows; both are emptied after each row, so no
// row sees another's data.
class tst_F_DECLARACION110 : public QObject
{
    Q_OBJECT

    std::unique_ptr<maintest::ProgramaArrancado> m_prog;
    // Many tests delete their window themselves. The QPointer then turns null, and deleting null
    // in cleanup() does nothing.
    QList<QPointer<F_DECLARACION110>> m_ventanas;

    // Also used for INSERT, CREATE and DROP, which give no rows; there the tests check for an
    // empty list.
    QList<QStringList> q(const QString &sql) { return dbtest::rawQuery(m_prog->datos(), sql); }
    QMdiArea *area() { return m_prog->mdi()->mdiArea(); }

    // Opens the entry window on a declaration of the declarant for 2004 and the period.
    F_DECLARACION110 *abrir(const QString &periodo, const QString &idioma = "C",
                            int32_t contador = 0)
    {
        runtime::CollectionPtr oDeclarante;
        // The declarant comes first, because reading a stored declaration below needs it.
        if (!clsDeclarante().booBAS_MEM(oDeclarante, kNif))
            return nullptr;
        runtime::CollectionPtr oDec;
        clsDeclaracion oDeclaracion;
        // Counter 0 means a new declaration, of which only year and period are filled in. Another
        // value loads the stored one with that counter, and nullptr comes back if it cannot be
        // read.
        if (contador == 0) {
            oDeclaracion.booNUEVA(oDec);
            goGestorObjetos->AsignarValor("DEC110", "EJERCICIO", 2004, *oDec);
            goGestorObjetos->AsignarValor("DEC110", "PERIODO", periodo, *oDec);
        } else if (!oDeclaracion.booBAS_MEM(oDec, oDeclarante, 2004, periodo, contador)) {
            return nullptr;
        }
        auto *w = new F_DECLARACION110;
        // Noted as soon as it exists, so cleanup() can delete it even when activation fails below
        // and the caller gets only nullptr.
        m_ventanas << w;
        w->strIdioma = idioma;
        w->booAlta = contador == 0;
        w->lngContador = contador;
        // The window finds its input in Datos under these two keys, and both have to be there
        // before Mostrar().
        w->Datos->add(runtime::Variant(oDeclarante), "DECLARANTE");
        w->Datos->add(runtime::Variant(oDec), "DEC110");
        w->Mostrar(area());
        if (!testsupport::activate(m_prog->mdi()))
            return nullptr;
        // Lets pending activation and focus events arrive, so that callers find the focus already
        // in box 1.
        QApplication::processEvents();
        return w;
    }
    // A declaration the rules accept: one row filled.
    static void rellenar(QWidget *w)
    {
        // The row is made up of boxes 1, 12 and 23: a count and two amounts. The decimal comma is
        // the form typed; the database gives back 1000.5.
        escribir(w, 1, "2");
        escribir(w, 12, "1000,5");
        escribir(w, 23, "150");
    }

private Q_SLOTS:
    void init()
    {
        // A new program for each data row, so the declaration table starts empty and counters
        // begin at 1.
        m_prog = std::make_unique<maintest::ProgramaArrancado>();
        QVERIFY(m_prog->ok());
        m_prog->mdi()->show();
        QVERIFY(q(QString("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('%1', 'ZETA SA')").arg(kNif))
                    .isEmpty());
        QVERIFY(q(QString("INSERT INTO DECLARANTES (NIF) VALUES ('%1')").arg(kNif)).isEmpty());
    }
    void cleanup()
    {
        // The windows sit in the program's MDI area and work on its data, so they go before m_prog
        // does.
        for (const auto &w : std::as_const(m_ventanas))
            delete w.data();
        m_ventanas.clear();
        m_prog.reset();
        testsupport::clearModals();
    }

    // The header and the period's dates for every shipped period, the last day checked
    // against the calendar.
    void headerAndDates()
    {
        using namespace std::chrono;
        // The list comes from the program's own database: the code first, then its name in Spanish
        // and in Basque.
        const auto periodos = dbtest::rawQuery(m_prog->programa() + "/QZ110_BDL.MDB",
                                               "SELECT CODIGO, TXTCAS, TXTEUS FROM LISTA_PERIODOS "
                                               "ORDER BY ORDEN");
        QCOMPARE(periodos.size(), 16);
        platform::ScopedMessageRecorder rec;
        for (const QStringList &p : periodos) {
            const QString codigo = p[0];
            // The number is the code without its last letter, and toInt() drops a leading zero:
            // "02M" gives 2 and "4T" gives 4.
            const int n = codigo.left(codigo.size() - 1).toInt();
            const bool mensual = codigo.endsWith('M');
            QVERIFY2(mensual || codigo.endsWith('T'), qPrintable(codigo));
            // For quarter 4 this gives months 3 * 4 - 2 = 10 to 3 * 4 = 12; a month starts and
            // ends in itself.
            const unsigned desde = mensual ? n : 3 * n - 2;
            const unsigned hasta = mensual ? n : 3 * n;
            // The calendar type finds the last day by itself, so for "02M" the expected date is
            // 29/2/2004, 2004 being a leap year.
            const year_month_day_last ultimo{year{2004} / month{hasta} / last};
            for (const QString idioma : {"C", "E"}) {
                F_DECLARACION110 *w = abrir(codigo, idioma);
                QVERIFY(w);
                QCOMPARE(etiqueta(w, 6), QString("1/%1/2004").arg(desde));
                QCOMPARE(etiqueta(w, 8),
                         QString("%1/%2/2004").arg(unsigned(ultimo.day())).arg(hasta));
                QCOMPARE(etiqueta(w, 4), idioma == "C" ? p[1] : p[2]);
                QCOMPARE(etiqueta(w, 1), kNif);
                QCOMPARE(etiqueta(w, 2), "ZETA SA");
                // The spy is connected before the click, and the count is read right after it:
                // cancelling must emit descargada once and without delay.
                QSignalSpy fin(w, &F_DECLARACION110::descargada);
                QTest::mouseClick(boton(w, 1), Qt::LeftButton);
                QCOMPARE(fin.count(), 1);
                delete w;
            }
        }
        // Messages from all the windows opened above are joined, so an unexpected one appears in
        // the failure text.
        QCOMPARE(rec->texts().join("|"), QString());
    }

    // Every caption of the entry window whole, in both languages and both models.
    void captionsWhole_data()
    {
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("idioma");
        QTest::newRow("110 C") << "1T"
                               << "C";
        QTest::newRow("110 E") << "1T"
                               << "E";
        QTest::newRow("111 C") << "02M"
                               << "C";
        QTest::newRow("111 E") << "02M"
                               << "E";
    }
    void captionsWhole()
    {
        QFETCH(QString, periodo);
        QFETCH(QString, idioma);
        F_DECLARACION110 *w = abrir(periodo, idioma);
        QVERIFY(w);
        testsupport::saveShot(m_prog->mdi(),
                              QStringLiteral("F_DECLARACION110_") + QTest::currentDataTag());
        // The result is kept while the window is closed and deleted, and checked only afterwards,
        // so a failure does not leave the window open.
        const QStringList cortados = testsupport::cutCaptions(w);
        QTest::mouseClick(boton(w, 1), Qt::LeftButton);
        delete w;
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join('\n')));
    }

    // Every amount box shows its whole text at the longest length it takes, while typed and
    // once formatted, and so do the totals computed from such amounts.
    void amountsShownWhole_data() { testsupport::addLanguageRows(); }
    void amountsShownWhole()
    {
        QFETCH(QString, idioma);
        platform::ScopedMessageRecorder rec;
        F_DECLARACION110 *w = abrir("1T", idioma);
        QVERIFY(w);
        QStringList cortadas;
        // Notes a box whose text needs more room than its line edit offers. Failures are gathered,
        // so one run lists them all with the width needed and the width there is.
        const auto entera = [&cortadas](ctlTextBox *c) {
            const QLineEdit *e = c->cajaInterna();
            // The line edit's own margins and its cursor.
            const int necesita = QFontMetrics(e->font()).horizontalAdvance(e->text()) + 2 * 2 + 2;
            if (necesita > e->contentsRect().width())
                cortadas << QStringLiteral("%1 \"%2\": %3 > %4")
                                .arg(c->objectName(), e->text())
                                .arg(necesita)
                                .arg(e->contentsRect().width());
        };
        QList<int> importes;
        for (int i = 12; i <= 33; ++i)
            importes << i;
        importes << 34 << 35; // boxes 37 and 38
        for (int i : importes) {
            ctlTextBox *c = caja(w, i);
            // With a length of 0 the text typed below would be empty and the width check would
            // prove nothing.
            QVERIFY(c->lngMaxLength() > 0);
            // Typed up to the length the box takes, in its widest characters.
            escribir(w, i, QString(c->lngMaxLength(), QLatin1Char('9')), Qt::Key_unknown);
            // Qt::Key_unknown leaves the focus in the box, so this is the raw text before
            // formatting.
            QCOMPARE(c->cajaInterna()->text().size(), c->lngMaxLength());
            entera(c);
            // The largest amount it holds, negative, as shown once left.
            escribir(w, i, "-99999999999,99");
            // Once left, the box shows group separators, which make the text longer than what was
            // typed; that is why it is measured a second time.
            QCOMPARE(c->Text(), "-99.999.999.999,99");
            entera(c);
        }
        // Fills a count box with nine digits, so that the total in label 24 is at its widest as
        // well.
        escribir(w, 1, "999999999");
        QVERIFY2(cortadas.isEmpty(), qPrintable(cortadas.join('\n')));
        // Eleven such amounts in a total, and every other caption, whole.
        QCOMPARE(etiqueta(w, 25), "-1.099.999.999.999,89");
        QCOMPARE(etiqueta(w, 24), "999999999");
        testsupport::saveShot(m_prog->mdi(), QStringLiteral("F_DECLARACION110_importes_") + idioma);
        QZ_VERIFY_CAPTIONS(w);
        QTest::mouseClick(boton(w, 1), Qt::LeftButton);
        delete w;
    }

    void windowShape()
    {
        F_DECLARACION110 *w = abrir("1T");
        QVERIFY(w);
        // The window's parent is the MDI child frame, which carries the maximised state and the
        // flags.
        auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        QVERIFY(sub && sub->isMaximized());
        QVERIFY(!(sub->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(w->windowTitle(), "Declaración");
        QVERIFY(w->booActivo);
        // The main menus give way to the window's empty one while it is active.
        for (QAction *a : m_prog->mdi()->menuBar()->actions())
            QVERIFY2(!a->isVisible(), qPrintable(a->objectName()));
        // Computed boxes and the header are not entered.
        QVERIFY(!w->findChild<QLabel *>("Lbl_1")->isEnabled());
        // This window is not deleted here but by cleanup(). After the click it must have given up
        // its active state and let the main menus return.
        QTest::mouseClick(boton(w, 1), Qt::LeftButton);
        QVERIFY(!w->booActivo);
        QVERIFY(m_prog->mdi()->menuBar()->actions().first()->isVisible());
    }

    void recomputeOnLeavingChangedBox()
    {
        platform::ScopedMessageRecorder rec;
        F_DECLARACION110 *w = abrir("02M");
        QVERIFY(w);
        // A new window starts with the focus in box 1.
        QVERIFY(enfocada(w, 1));
        escribir(w, 1, "3");
        // Counts take no sign.
        escribir(w, 2, "-1");
        // The minus is dropped and the digit stays, so the total in label 24 is 3 + 1 = 4.
        QCOMPARE(caja(w, 2)->Text(), "1");
        QCOMPARE(etiqueta(w, 24), "4");
        escribir(w, 12, "1000,5");
        escribir(w, 13, "0,25");
        escribir(w, 23, "150");
        escribir(w, 24, "-0,75");
        escribir(w, 34, "10");
        escribir(w, 35, "1234,56");
        // Label 25 adds the first amounts: 1000,50 + 0,25. Label 26 adds the second ones: 150 -
        // 0,75 = 149,25, so a minus is allowed there.
        QCOMPARE(etiqueta(w, 25), "1.000,75");
        QCOMPARE(etiqueta(w, 26), "149,25");
        // Label 27 adds the two last boxes to label 26: 149,25 + 10 + 1234,56 = 1393,81.
        QCOMPARE(etiqueta(w, 27), "1.393,81");
        // Every box is rewritten in its display form.
        QCOMPARE(caja(w, 12)->Text(), "1.000,50");
        QCOMPARE(caja(w, 35)->Text(), "1.234,56");

        // Leaving a box without a change does not recompute.
        w->findChild<QLabel *>("Lbl_24")->setText("sin calcular");
        // The marker text stands in for a total: a recompute would overwrite it, so its survival
        // shows that passing through box 5 computed nothing.
        caja(w, 5)->cajaInterna()->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(caja(w, 5)->cajaInterna(), Qt::Key_Tab);
        QCOMPARE(etiqueta(w, 24), "sin calcular");
        escribir(w, 5, "4");
        // The real change brings the total back: 3 + 1 + 4 = 8, with the marker gone.
        QCOMPARE(etiqueta(w, 24), "8");
        QCOMPARE(rec->texts().join("|"), QString());

        // Enter moves on as Tab does.
        escribir(w, 6, "1", Qt::Key_Return);
        // The focus runs along the row: from the count in box 6 to the amount in box 17, eleven
        // further on, just as 1 is followed by 12.
        QVERIFY(enfocada(w, 17));
        QCOMPARE(etiqueta(w, 24), "9");
        // Nothing of it is stored until an action saves it.
        QCOMPARE(q("SELECT COUNT(*) FROM DECLARACION110"), (QList<QStringList>{{"0"}}));
        QTest::mouseClick(boton(w, 1), Qt::LeftButton);
        // Cancelling leaves DatosGrabados empty, which tells the caller that nothing was stored.
        QVERIFY(!w->DatosGrabados);
        QCOMPARE(q("SELECT COUNT(*) FROM DECLARACION110"), (QList<QStringList>{{"0"}}));
    }

    // Esc in a box does what Cancelar does: the window closes at once, nothing is saved.
    // Cancelar keeps nothing and asks nothing: a stray Esc must not throw away what was typed.
    void escapeKeepsWhatWasTyped_data() { testsupport::addLanguageRows(); }
    void escapeKeepsWhatWasTyped()
    {
        QFETCH(QString, idioma);
        platform::ScopedMessageRecorder rec;
        F_DECLARACION110 *w = abrir("1T", idioma);
        QVERIFY(w);
        QSignalSpy fin(w, &F_DECLARACION110::descargada);
        escribir(w, 1, "2");
        // The amount is still being typed, so the key below reaches a box whose text has not been
        // formatted yet.
        escribir(w, 12, "1000,5", Qt::Key_unknown);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        // After Esc the window has not unloaded and both boxes hold their text, the amount still
        // in its typed form "1000,5".
        QCOMPARE(fin.count(), 0);
        QVERIFY(w->booActivo);
        QCOMPARE(caja(w, 1)->Text(), QString("2"));
        QCOMPARE(caja(w, 12)->cajaInterna()->text(), QString("1000,5"));
        QTest::mouseClick(boton(w, 0), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(fin.count(), 1, 2000);
        QVERIFY(w->booAceptado);
        // Accepting afterwards stores both values, which shows that the data survived the key
        // press and not just the display.
        QCOMPARE(q("SELECT PARTIDA01, PARTIDA12 FROM DECLARACION110"),
                 (QList<QStringList>{{"2", "1000.5"}}));
        QCOMPARE(rec->texts().join("|"), QString());
    }

    void acceptSavesAndUnloads()
    {
        platform::ScopedMessageRecorder rec;
        F_DECLARACION110 *w = abrir("1T");
        QVERIFY(w);
        QSignalSpy fin(w, &F_DECLARACION110::descargada);
        escribir(w, 1, "2");
        escribir(w, 12, "1000,5");
        // Still in the box when accepting by the access key: its leaving step (which cuts
        // the amount to two decimals) and the recompute run first.
        escribir(w, 23, "150,456", Qt::Key_unknown);
        // The key goes to the widget that has the focus, as from a real keyboard; Alt+A is the
        // access key of the accept button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE_WITH_TIMEOUT(fin.count(), 1, 2000);
        QCOMPARE(rec->texts().join("|"), QString());
        QVERIFY(!w->booActivo);
        QVERIFY(w->booAceptado);
        QVERIFY(w->DatosGrabados);
        // The third decimal is cut, not rounded: 150,456 becomes 150.45, where rounding would give
        // 150.46. The computed fields are stored too: the count in PARTIDA34 and the sums in
        // PARTIDA36 and PARTIDA39.
        QCOMPARE(q("SELECT NIF, EJERCICIO, PERIODO, CONTADOR, MODELO, PARTIDA01, PARTIDA12, "
                   "PARTIDA23, PARTIDA34, PARTIDA36, PARTIDA39 FROM DECLARACION110"),
                 (QList<QStringList>{{kNif, "2004", "1T", "1", "110", "2", "1000.5", "150.45", "2",
                                      "150.45", "150.45"}}));
        int32_t n = 0;
        // DatosGrabados must carry the counter given when saving, so a caller can find the new
        // row.
        goGestorObjetos->RecuperarValor(
            "DEC110", "CONTADOR", n,
            *w->DatosGrabados->item("DEC110").objectAs<runtime::Collection>());
        QCOMPARE(n, 1);
        // The MDI frame may be gone or merely hidden by now; both count as closed.
        QTRY_VERIFY(area()->subWindowList().isEmpty() ||
                    !area()->subWindowList().first()->isVisible());
        delete w;

        // A modification keeps its counter and updates the row.
        w = abrir("1T", "C", 1);
        QVERIFY(w);
        QCOMPARE(caja(w, 12)->Text(), "1.000,50");
        escribir(w, 1, "3");
        QTest::mouseClick(boton(w, 0), Qt::LeftButton);
        QVERIFY(w->booAceptado);
        // One row with counter 1 shows an update; a second insert would have added a row.
        QCOMPARE(q("SELECT CONTADOR, PARTIDA01, PARTIDA34 FROM DECLARACION110"),
                 (QList<QStringList>{{"1", "3", "3"}}));
        QCOMPARE(rec->texts().join("|"), QString());
    }

    // A finding of the rules: its box shown, the focus on the box it names, nothing saved.
    void findingStopsAccept_data()
    {
        QTest::addColumn<QStringList>("entradas"); // "box=text" typed in order
        QTest::addColumn<int>("foco");
        // Box 12 has an amount while the count in box 1 is empty, so the focus has to go back to
        // box 1.
        QTest::newRow("amount without recipients") << QStringList{"12=1000"} << 1;
        QTest::newRow("surcharge below 5 %")
            << QStringList{"1=2", "12=1000", "23=150", "34=1"} << 34;
    }
    void findingStopsAccept()
    {
        QFETCH(QStringList, entradas);
        QFETCH(int, foco);
        platform::ScopedMessageRecorder rec;
        F_DECLARACION110 *w = abrir("1T");
        QVERIFY(w);
        // "12=1000" is split at the first "=": box 12 receives the text 1000.
        for (const QString &e : entradas)
            escribir(w, e.section('=', 0, 0).toInt(), e.section('=', 1));
        // The focus is elsewhere before the click, so finding it there afterwards proves that the
        // finding moved it.
        QVERIFY(!enfocada(w, foco));
        QTest::mouseClick(boton(w, 0), Qt::LeftButton);
        QCOMPARE(rec->messages().size(), size_t(1));
        // Findings of the window's own rules carry this title, while refusals by the filing driver
        // carry "Declaración"; later tests tell the two apart by it.
        QCOMPARE(rec->titles().value(0), "Tarmendia");
        QVERIFY(w->booActivo);
        QVERIFY(!w->booAceptado);
        QVERIFY(!w->DatosGrabados);
        QVERIFY(enfocada(w, foco));
        QCOMPARE(q("SELECT COUNT(*) FROM DECLARACION110"), (QList<QStringList>{{"0"}}));
        // Cancel closes at once, without a question.
        QSignalSpy fin(w, &F_DECLARACION110::descargada);
        QTest::mouseClick(boton(w, 1), Qt::LeftButton);
        QCOMPARE(fin.count(), 1);
        // The count is still 1, so cancelling added no message of its own.
        QCOMPARE(rec->messages().size(), size_t(1));
        QVERIFY(!w->booActivo);
        QVERIFY(!w->booAceptado);
        QCOMPARE(q("SELECT COUNT(*) FROM DECLARACION110"), (QList<QStringList>{{"0"}}));
    }

    // Paper and Internet save first and file the stored row; the window stays open.
    void filingSavesFirst_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("paper") << 2 << "P";
        QTest::newRow("Internet") << 3 << "I";
    }
    void filingSavesFirst()
    {
        // The local variable hides the function of the same name, which is why the calls below are
        // written ::boton.
        QFETCH(int, boton);
        QFETCH(QString, tipo);
        platform::ScopedMessageRecorder rec;
        QList<Llamada> log;
        FabricaPresentacion::ScopedFabrica fabrica([&](const QString &idioma) {
            // A failing QCOMPARE ends in a plain return, which a lambda that returns a driver
            // cannot contain, so the check runs inside a small void lambda called on the spot.
            [&] { QCOMPARE(idioma, "C"); }();
            return std::make_unique<Grabadora>(log, m_prog->datos(), QString());
        });
        // Another declarant's row: the counter is the table's.
        QVERIFY(q("INSERT INTO DECLARACION110 (NIF, EJERCICIO, PERIODO, CONTADOR) VALUES "
                  "('B00000000', 2004, '1T', 7)")
                    .isEmpty());
        F_DECLARACION110 *w = abrir("2T");
        QVERIFY(w);
        QSignalSpy fin(w, &F_DECLARACION110::descargada);
        rellenar(w);
        QTest::mouseClick(::boton(w, boton), Qt::LeftButton);
        QCOMPARE(rec->texts().join("|"), QString());
        // Two calls in a fixed order: the selection is validated, then filed.
        QCOMPARE(log.size(), 2);
        QCOMPARE(log[0].metodo, "validar");
        QCOMPARE(log[1].metodo, "realizar");
        QCOMPARE(log[0].tipo, tipo);
        // The next counter is 7 + 1 = 8 although the existing row has another declarant and
        // period, so it is counted over the whole table.
        QCOMPARE(log[0].contador, 8);
        const QList<QStringList> guardadas{{"7", "1T", "<NULL>", "<NULL>", "<NULL>"},
                                           {"8", "2T", "2", "1000.5", "150"}};
        // The new row is already in the table at the first driver call. Columns the other row
        // never set read as <NULL>.
        QCOMPARE(log[0].filas, guardadas);
        QVERIFY(w->booActivo);
        QVERIFY(w->booAceptado);
        // Once saved, the window is no longer a new declaration and knows its counter; without
        // that the next click would insert a second row.
        QVERIFY(!w->booAlta);
        QCOMPARE(w->lngContador, 8);
        QVERIFY(w->DatosGrabados);
        QCOMPARE(fin.count(), 0);

        // Filed again after a change: the same row, updated.
        escribir(w, 12, "2000");
        QTest::mouseClick(::boton(w, boton), Qt::LeftButton);
        QCOMPARE(log.size(), 4);
        QCOMPARE(log[2].contador, 8);
        QCOMPARE(log[2].filas.size(), 2);
        // The changed amount has reached the table before the driver is called again, and the row
        // count above is still 2.
        QCOMPARE(log[2].filas[1], (QStringList{"8", "2T", "2", "2000", "150"}));
        // Accept now updates the row filed.
        QTest::mouseClick(::boton(w, 0), Qt::LeftButton);
        // Only accepting unloads the window; the two filings before it left it open.
        QCOMPARE(fin.count(), 1);
        QCOMPARE(q("SELECT COUNT(*) FROM DECLARACION110"), (QList<QStringList>{{"2"}}));
        QCOMPARE(rec->texts().join("|"), QString());
    }

    void filingFindingStopsBeforeDriver()
    {
        platform::ScopedMessageRecorder rec;
        QList<Llamada> log;
        FabricaPresentacion::ScopedFabrica fabrica([&](const QString &) {
            return std::make_unique<Grabadora>(log, m_prog->datos(), QString());
        });
        F_DECLARACION110 *w = abrir("3T");
        QVERIFY(w);
        // A second amount without a count breaks a rule of the window, so the checks must stop it
        // before anything is saved.
        escribir(w, 23, "10");
        QTest::mouseClick(boton(w, 2), Qt::LeftButton);
        QCOMPARE(rec->messages().size(), size_t(1));
        QCOMPARE(rec->titles().value(0), "Tarmendia");
        // Not even the validation call was made, so the window's own rules run before the
        // driver's.
        QVERIFY(log.isEmpty());
        QVERIFY(!w->booAceptado);
        QVERIFY(w->booAlta);
        QVERIFY(!w->DatosGrabados);
        QCOMPARE(q("SELECT COUNT(*) FROM DECLARACION110"), (QList<QStringList>{{"0"}}));
    }

    // A refused save stops before the driver too; the window stays a new declaration.
    void failedSaveStopsBeforeDriver()
    {
        platform::ScopedMessageRecorder rec;
        QList<Llamada> log;
        FabricaPresentacion::ScopedFabrica fabrica([&](const QString &) {
            return std::make_unique<Grabadora>(log, m_prog->datos(), QString());
        });
        // The trigger makes the database refuse inserts, which gives a save that fails after the
        // window's own rules have passed.
        QVERIFY(q("CREATE TRIGGER NO_ALTAS BEFORE INSERT ON DECLARACION110 "
                  "BEGIN SELECT RAISE(ABORT, 'sin altas'); END")
                    .isEmpty());
        F_DECLARACION110 *w = abrir("1T");
        QVERIFY(w);
        rellenar(w);
        QTest::mouseClick(boton(w, 2), Qt::LeftButton);
        QVERIFY(!rec->messages().empty());
        QVERIFY(log.isEmpty());
        // The window's state must not run ahead of the database: still a new declaration, counter
        // 0 and no stored data.
        QVERIFY(w->booAlta);
        QCOMPARE(w->lngContador, 0);
        QVERIFY(!w->DatosGrabados);
        QVERIFY(!w->booAceptado);
        QVERIFY(w->booActivo);
        // Once the database takes it, the same window saves it as new.
        QVERIFY(q("DROP TRIGGER NO_ALTAS").isEmpty());
        // Drops the messages of the failed attempt, so that the check below sees only those of the
        // second click.
        rec->clear();
        QTest::mouseClick(boton(w, 2), Qt::LeftButton);
        QCOMPARE(rec->texts().join("|"), QString());
        QCOMPARE(log.size(), 2);
        // The failed attempt used up no counter: the first row stored gets 1.
        QCOMPARE(log[0].contador, 1);
        QCOMPARE(q("SELECT CONTADOR FROM DECLARACION110"), (QList<QStringList>{{"1"}}));
    }

    // The driver's refusal of the selection: its first message under the window's caption,
    // nothing run.
    void selectionRefusedByDriver()
    {
        platform::ScopedMessageRecorder rec;
        QList<Llamada> log;
        FabricaPresentacion::ScopedFabrica fabrica([&](const QString &) {
            return std::make_unique<Grabadora>(log, m_prog->datos(), QStringLiteral("No se puede"));
        });
        F_DECLARACION110 *w = abrir("4T");
        QVERIFY(w);
        rellenar(w);
        QTest::mouseClick(boton(w, 3), Qt::LeftButton);
        // Exactly one message, the text the driver put into the error collection, appears.
        QCOMPARE(rec->texts(), QStringList{"No se puede"});
        QCOMPARE(rec->titles(), QStringList{"Declaración"});
        // Only the validation was called; a second entry would mean the filing ran in spite of the
        // refusal.
        QCOMPARE(log.size(), 1);
        QVERIFY(!w->booAceptado);
        QVERIFY(w->booActivo);
    }

    // The program's own driver refuses Internet filing with a surcharge, before any run.
    void internetWithSurchargeRefused()
    {
        platform::ScopedMessageRecorder rec;
        F_DECLARACION110 *w = abrir("1T");
        QVERIFY(w);
        rellenar(w);
        // No factory is replaced in this test, so the click reaches the program's own driver. Box
        // 34 is what makes it refuse.
        escribir(w, 34, "10");
        QTest::mouseClick(boton(w, 3), Qt::LeftButton);
        QCOMPARE(rec->messages().size(), size_t(1));
        // This title shows that the refusal came from the driver and not from the window's own
        // rules. The wording is left open; it only has to exist.
        QCOMPARE(rec->titles().value(0), "Declaración");
        QVERIFY(!rec->texts().value(0).isEmpty());
        QVERIFY(!w->booAceptado);
        QVERIFY(w->booActivo);
    }

    // A code missing from the list keeps its own code when saved.
    void unknownPeriodSavesItsCode()
    {
        platform::ScopedMessageRecorder rec;
        F_DECLARACION110 *w = abrir("7T");
        QVERIFY(w);
        // With no entry for "7T" in the list, the name and both dates stay empty instead of
        // showing something computed from the code.
        QCOMPARE(etiqueta(w, 4), QString());
        QCOMPARE(etiqueta(w, 6), QString());
        QCOMPARE(etiqueta(w, 8), QString());
        rellenar(w);
        QTest::mouseClick(boton(w, 0), Qt::LeftButton);
        QVERIFY(w->booAceptado);
        // The period is saved from the declaration's data and not from the empty label, so the
        // code survives.
        QCOMPARE(q("SELECT PERIODO, MODELO FROM DECLARACION110"),
                 (QList<QStringList>{{"7T", "110"}}));
        QCOMPARE(rec->texts().join("|"), QString());
    }

    void focusOnFirstBoxAtActivation()
    {
        F_DECLARACION110 *w = abrir("1T");
        QVERIFY(w);
        QVERIFY(enfocada(w, 1));
        // The text is left unfinished in box 23, so the change of window below is what makes the
        // focus leave it.
        escribir(w, 23, "5", Qt::Key_unknown);
        QVERIFY(enfocada(w, 23));
        auto *otra = new QWidget;
        otra->setObjectName("otra");
        QMdiSubWindow *subOtra = area()->addSubWindow(otra);
        subOtra->show();
        // Activating another MDI child stands for the user switching windows.
        area()->setActiveSubWindow(subOtra);
        QApplication::processEvents();
        QVERIFY(!enfocada(w, 23));
        // The main menus come back while another child is active.
        QVERIFY(m_prog->mdi()->menuBar()->actions().first()->isVisible());
        area()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(w->parentWidget()));
        QApplication::processEvents();
        // Coming back puts the focus in box 1 again, not in box 23 where it was.
        QVERIFY(enfocada(w, 1));
        // Losing the focus to another window counts as leaving the box: the 5 typed there is
        // already in the total.
        QCOMPARE(etiqueta(w, 26), "5,00");
        QTest::mouseClick(boton(w, 1), Qt::LeftButton);
        // This frame is not in m_ventanas, so the test removes it itself; the widget inside goes
        // with it.
        delete subOtra;
    }
};

QZ_REGISTER_TEST(tst_F_DECLARACION110)
#include "tst_F_DECLARACION110.moc"
