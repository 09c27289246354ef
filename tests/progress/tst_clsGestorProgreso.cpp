/*
 * Tests the progress window and the manager that feeds it texts, a percentage and a language.
 * Values set on the manager are read back from the window's labels, with positions in twips, and
 * an event filter counts paints to show that a step repaints only what changed. The cancel button
 * and the close box lead to the same question, whose answer ends up in booCancelado. Several tests
 * set the language first, since it fixes the button's caption once.
 */
#include "TestRegistry.h"
#include "platform/MessageService.h"
#include "progress/clsGestorProgreso.h"
#include "progress/frmProgreso.h"

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

using namespace progress;
using runtime::Currency;

namespace {

// Converts the label's width from pixels at 15 twips each, so that it can be used with the bar's
// twips.
int etiquetaEnTwips(const frmProgreso &f)
{
    return f.lblPorcentajeProgreso->width() * 15;
}

// Imitates a click on the close box: the spontaneous flag is what tells the user's close from the
// program's own. The cast is needed because event() is protected in QWidget but public in QObject.
// Returns whether the window agreed to close.
bool cierreDelUsuario(frmProgreso &f)
{
    QCloseEvent evento;
    QSpontaneKeyEvent::setSpontaneous(&evento);
    // Delivered as the window system delivers it (sendEvent would clear the flag).
    static_cast<QObject &>(f).event(&evento);
    return evento.isAccepted();
}

// Counts the paint events each widget of a window receives.
class Pintadas : public QObject
{
public:
    QMap<QString, int> veces;
    explicit Pintadas(QWidget *w)
    {
        w->installEventFilter(this);
        for (QWidget *hijo : w->findChildren<QWidget *>())
            hijo->installEventFilter(this);
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++veces[o->objectName()];
        // False lets the event go on to the widget; true would swallow the paint and change what
        // is being measured.
        return false;
    }
};

} // namespace

class tst_clsGestorProgreso : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawing_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("leido");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("centrado");
        QTest::addColumn<bool>("azul");
        QTest::newRow("over 100") << 150 << 100 << "100%" << true << true;
        QTest::newRow("100") << 100 << 100 << "100%" << true << true;
        QTest::newRow("45") << 45 << 45 << "45%" << true << true;
        QTest::newRow("6 centred") << 6 << 6 << "6%" << true << true;
        // At 3 the bar is 149.85 twips wide, and the label stands at the bar's start in the
        // window's colour; at 6, with 299.7 twips, it is centred on blue.
        QTest::newRow("3 at the start") << 3 << 3 << "3%" << false << false;
    }
    void drawing()
    {
        QFETCH(int, p);
        QFETCH(int, leido);
        QFETCH(QString, texto);
        QFETCH(bool, centrado);
        QFETCH(bool, azul);
        clsGestorProgreso g;
        g.setStrIdioma(QStringLiteral("C"));
        g.setCurProgreso(Currency::fromLong(p));
        frmProgreso &f = g.ventana();
        QCOMPARE(g.curProgreso(), Currency::fromLong(leido));
        QCOMPARE(f.lblPorcentajeProgreso->text(), texto);
        QVERIFY(!f.lblProgreso->isHidden());
        QVERIFY(!f.lblPorcentajeProgreso->isHidden());
        // The full bar is 4995 twips, so 45 gives 2247.75. Anything over 100 is cut to 100 before
        // the width is worked out.
        const double ancho = qMin(p, 100) * 4995.0 / 100;
        QCOMPARE(f.dblAnchoBarra(), ancho);
        // 60 is the bar's left edge. For 45, half the bar is 1123 after truncation, so the label
        // starts at 1183 less half its own width.
        const int izquierda = centrado ? 60 + int(ancho / 2) - etiquetaEnTwips(f) / 2 : 60;
        QCOMPARE(f.intLeftPorcentaje(), izquierda);
        QCOMPARE(f.colorFondoPorcentaje() == QColor(0, 0, 255), azul);
        if (!azul)
            QCOMPARE(f.colorFondoPorcentaje(), QApplication::palette().color(QPalette::Window));
    }

    // What changed is painted once a step, when the next step's text is set, without a
    // yield: that step's text, the bar the step before moved and the general process in
    // one pass; what is left shows at the yield. Only what changed: the cancel button is
    // never painted again; the same values again paint nothing.
    void paintsOncePerStep()
    {
        clsGestorProgreso g;
        g.setStrIdioma(QStringLiteral("C"));
        g.Mostrar();
        QVERIFY(QTest::qWaitForWindowExposed(&g.ventana()));
        // Lets the first paints of the new window pass, so that the counts below start from a
        // settled state.
        QCoreApplication::processEvents();
        Pintadas p(&g.ventana());
        g.setStrProcesoGeneral(QStringLiteral("Procesando la declaración número 1"));
        g.setCurProgreso(Currency());
        // Setting the general text only marks it; it is painted together with the first step's
        // text below.
        QCOMPARE(p.veces.value("lblProcesoGeneral"), 0);
        for (int paso = 1; paso <= 6; ++paso) {
            g.setStrProcesoEnCurso(QStringLiteral("Paso %1").arg(paso));
            QCOMPARE(p.veces.value("lblProceso"), paso);
            // The bar is one paint behind: in step 2 it has been painted once, with the 15 set in
            // step 1. Painting it at once would cost an extra pass for each step.
            QCOMPARE(p.veces.value("lblProgreso"), paso - 1);
            QCOMPARE(p.veces.value("lblProcesoGeneral"), 1);
            QCOMPARE(g.ventana().lblProceso->text(), QStringLiteral("Paso %1").arg(paso));
            // Six steps of 15 bring the bar to 90, the value set again further down to show that
            // it paints nothing.
            g.setCurProgreso(g.curProgreso() + Currency::fromLong(15));
            QCOMPARE(p.veces.value("lblProgreso"), paso - 1);
        }
        QCOMPARE(p.veces.value("cmdCancelar"), 0);
        QCoreApplication::processEvents();
        // The sixth change of the bar had no following text to paint it, so it appears at this
        // yield.
        QCOMPARE(p.veces.value("lblProgreso"), 6);
        QCOMPARE(p.veces.value("lblProceso"), 6);
        g.setStrProcesoEnCurso(QStringLiteral("Paso 6"));
        g.setCurProgreso(Currency::fromLong(90));
        g.setStrProcesoGeneral(QStringLiteral("Procesando la declaración número 1"));
        QCoreApplication::processEvents();
        QCOMPARE(p.veces.value("lblProceso"), 6);
        QCOMPARE(p.veces.value("lblProgreso"), 6);
        QCOMPARE(p.veces.value("lblProcesoGeneral"), 1);
        QCOMPARE(g.ventana().lblPorcentajeProgreso->text(), QStringLiteral("90%"));
        QCOMPARE(p.veces.value("cmdCancelar"), 0);
    }

    // The general process is never cut: a longer text is set smaller, a short one again in
    // the window's letter.
    void generalProcessNeverCut()
    {
        clsGestorProgreso g;
        g.setStrIdioma(QStringLiteral("C"));
        g.Mostrar();
        QLabel *l = g.ventana().lblProcesoGeneral;
        // The order is part of the test: the short text comes after the long one, to show that a
        // reduced letter size does not stick.
        for (const QString &t : {QStringLiteral("Procesando la declaración número 36"),
                                 QStringLiteral("Procesando la declaración número 12345"),
                                 QStringLiteral("Aitorpen hau prozesatzen: 7")}) {
            g.setStrProcesoGeneral(t);
            QCOMPARE(l->text(), t);
            // Measured with the label's own font after any reduction, against the space inside its
            // margins.
            QVERIFY2(l->fontMetrics().horizontalAdvance(t) <= l->contentsRect().width(),
                     qPrintable(t));
            QVERIFY(l->font().pointSizeF() <= g.ventana().font().pointSizeF());
        }
        QCOMPARE(l->font().pointSizeF(), g.ventana().font().pointSizeF());
    }

    void zeroHides()
    {
        clsGestorProgreso g;
        g.setCurProgreso(Currency::fromLong(50));
        g.setCurProgreso(Currency::fromLong(0));
        QCOMPARE(g.curProgreso(), Currency::fromLong(0));
        QVERIFY(g.ventana().lblProgreso->isHidden());
        QVERIFY(g.ventana().lblPorcentajeProgreso->isHidden());
        // At 0 both labels are only hidden and the text is not renewed, so the old 50% remains; go
        // by curProgreso, not by the label.
        QCOMPARE(g.ventana().lblPorcentajeProgreso->text(), QStringLiteral("50%"));
    }

    void readingAndRaising()
    {
        clsGestorProgreso g;
        g.setCurProgreso(Currency::fromLong(15));
        g.setCurProgreso(g.curProgreso() + Currency::fromLong(30));
        QCOMPARE(g.curProgreso(), Currency::fromLong(45));
    }

    void captionByLanguage_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("texto");
        QTest::newRow("c with blanks") << " c "
                                       << "&Cancelar";
        // Here an empty language gives the Basque caption, unlike the message table, where it
        // falls back to the text for "C".
        QTest::newRow("empty") << ""
                               << "&Ezeztatu";
        QTest::newRow("E") << "E"
                           << "&Ezeztatu";
    }
    void captionByLanguage()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, texto);
        clsGestorProgreso g;
        g.setStrIdioma(idioma);
        g.setStrTituloProceso(QStringLiteral("Pelanor"));
        QCOMPARE(g.ventana().cmdCancelar->text(), texto);
        QCOMPARE(g.ventana().windowTitle(), QStringLiteral("Pelanor"));
        // Chosen once.
        g.setStrIdioma(idioma == QLatin1String(" c ") ? QStringLiteral("E") : QStringLiteral("C"));
        g.setStrProcesoEnCurso(QStringLiteral("Paso"));
        QCOMPARE(g.ventana().cmdCancelar->text(), texto);
        QCOMPARE(g.ventana().lblProceso->text(), QStringLiteral("Paso"));
    }

    void cancelButtonAsks()
    {
        platform::ScopedMessageRecorder rec;
        clsGestorProgreso g;
        g.setStrIdioma(QStringLiteral("C"));
        g.setStrTituloProceso(QStringLiteral("Título"));
        g.setStrMensajeCancelacion(QStringLiteral("¿Cancelar?"));
        g.Mostrar();
        QVERIFY(g.ventana().isVisible());
        QVERIFY(!g.ventana().isModal());
        // One answer is scripted, for the first click only; the second question is answered by the
        // recorder itself, which counts as a yes.
        rec->script(platform::Answer::No);
        QTest::mouseClick(g.ventana().cmdCancelar, Qt::LeftButton);
        QVERIFY(!g.booCancelado());
        QVERIFY(g.ventana().isVisible());
        QTest::mouseClick(g.ventana().cmdCancelar, Qt::LeftButton);
        QVERIFY(g.booCancelado());
        // Cancelling only raises the flag. The window stays open, and the running process must
        // read booCancelado and stop by itself.
        QVERIFY(g.ventana().isVisible());
        QCOMPARE(rec->texts(), (QStringList{"¿Cancelar?", "¿Cancelar?"}));
        QCOMPARE(rec->titles().first(), QStringLiteral("Título"));
        QCOMPARE(rec->messages().front().buttons, platform::Buttons::YesNo);
        QCOMPARE(rec->messages().front().icon, platform::Icon::Question);
    }

    void closeBoxAsksOnlyTheUser()
    {
        platform::ScopedMessageRecorder rec;
        // Held by pointer so that the manager can be destroyed in the middle of the test and the
        // effects of that checked.
        auto g = std::make_unique<clsGestorProgreso>();
        g->setStrIdioma(QStringLiteral("C"));
        g->Mostrar();
        rec->script(platform::Answer::No);
        // A "no" makes the window refuse the close event and the process goes on; the following
        // "yes" accepts it and marks the process as cancelled.
        QVERIFY(!cierreDelUsuario(g->ventana()));
        QVERIFY(!g->booCancelado());
        QVERIFY(cierreDelUsuario(g->ventana()));
        QVERIFY(g->booCancelado());
        QCOMPARE(rec->texts().size(), 2);
        rec->clear();
        // The program's own close asks nothing.
        g.reset();
        QVERIFY(rec->messages().empty());
        // Destroying the manager must also leave no override cursor behind, or the whole
        // application would keep showing it.
        QVERIFY(!QApplication::overrideCursor());
    }

    void defaultQuestionAndIcon()
    {
        clsGestorProgreso g;
        QCOMPARE(g.ventana().strMensajeCancelacion,
                 QStringLiteral("¿Está Vd. seguro que desea cancelar el proceso?"));
        const qint64 antes = g.ventana().windowIcon().cacheKey();
        g.setStrIconoAplicacion(QStringLiteral("/no/existe/zel.ico"));
        // A file that cannot be loaded leaves the icon as it was; the cache key identifies the
        // icon without comparing pixels.
        QCOMPARE(g.ventana().windowIcon().cacheKey(), antes);
        // shown, it has a built-in icon of its own
        g.setStrIdioma(QStringLiteral("C"));
        g.Mostrar();
        QVERIFY(!g.ventana().windowIcon().isNull());
        QVERIFY(g.ventana().windowIcon().cacheKey() != QApplication::windowIcon().cacheKey());
    }

    // A loaded icon stays when the window shows.
    void loadedIconStays()
    {
        QTemporaryDir dir;
        QImage imagen(32, 32, QImage::Format_ARGB32);
        imagen.fill(Qt::darkGreen);
        const QString fichero = dir.filePath(QStringLiteral("zel.png"));
        QVERIFY(imagen.save(fichero));
        clsGestorProgreso g;
        g.setStrIdioma(QStringLiteral("C"));
        g.setStrIconoAplicacion(fichero);
        // The key is taken before the window shows, when a built-in icon could replace the loaded
        // one; the pixel check then confirms that it is really the green image.
        const qint64 cargado = g.ventana().windowIcon().cacheKey();
        g.Mostrar();
        QCOMPARE(g.ventana().windowIcon().cacheKey(), cargado);
        QCOMPARE(g.ventana().windowIcon().pixmap(32).toImage().pixelColor(16, 16),
                 QColor(Qt::darkGreen));
    }
};

QZ_REGISTER_TEST(tst_clsGestorProgreso)
#include "tst_clsGestorProgreso.moc"
