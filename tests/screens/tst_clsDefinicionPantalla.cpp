/*
 * Applies a screen definition to a window and checks the captions for a language, the position and
 * the messages raised on the way. The environment must be built and booCargarGestorPantallas must
 * have run before definicion can look up a screen by name. Its booInicializarPantalla then sets
 * the title and control texts, and its last argument decides whether the window is centred.
 */
#include "PantallasPrueba.h"
#include "TestRegistry.h"
#include "platform/MessageService.h"
#include "screens/clsDefinicionPantalla.h"

#include <QTest>

using namespace pantallas;

class tst_clsDefinicionPantalla : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only an exact upper-case E selects the second set of captions. Any other value tried here,
    // even a lower-case e or nothing, gives the same texts as C.
    void captionsByLanguage_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QStringList>("captions"); // title, check, cmd 0, cmd 1, label
        const QStringList cas{"Declarante", "Socio", "&Aceptar", "&Cancelar", "Nombre"};
        QTest::newRow("C") << "C" << cas;
        QTest::newRow("E") << "E"
                           << QStringList{"Aitorpena egilea", "Bazkidea", "&Onartu", "&Utzi",
                                          "Izena"};
        QTest::newRow("lower-case e") << "e" << cas;
        QTest::newRow("empty") << "" << cas;
    }

    void captionsByLanguage()
    {
        QFETCH(QString, idioma);
        QFETCH(QStringList, captions);
        platform::ScopedMessageRecorder rec;
        Entorno e;
        QVERIFY(e.construir(definiciones(), datos({})));
        QVERIFY(e.pantallas.booCargarGestorPantallas(e.definicion));
        VentanaDeclarante w;
        // Position and text are set beforehand so that a change would show: without centring the
        // window must stay put, and a text box keeps its content.
        w.move(17, 23);
        w.txtNIF->setText(QStringLiteral("sin cambio"));
        e.pantallas.definicion(QStringLiteral("F_DECLARANTE"))
            ->booInicializarPantalla(&w, idioma, false);
        QCOMPARE((QStringList{w.windowTitle(), w.chkSocio->text(), w.cmd[0]->text(),
                              w.cmd[1]->text(), w.lblNombre->text()}),
                 captions);
        QCOMPARE(w.txtNIF->text(), QStringLiteral("sin cambio"));
        QCOMPARE(w.pos(), QPoint(17, 23));
        // The missing label is reported and skipped; the unknown kind named.
        QCOMPARE(rec->titles(), (QStringList{"Asignar control", "Asignar Descripcion"}));
        QVERIFY(rec->texts().first().contains(QStringLiteral("lblFalta")));
        QCOMPARE(rec->texts().last(),
                 QStringLiteral("No se encuentra el tipo de control 'RARO' del control 'lblRaro'"));
        QCOMPARE(w.lblRaro->text(), QString());
    }

    void centres()
    {
        platform::ScopedMessageRecorder rec;
        Entorno e;
        QVERIFY(e.construir(definiciones(), datos({})));
        QVERIFY(e.pantallas.booCargarGestorPantallas(e.definicion));
        QWidget w;
        w.setObjectName(QStringLiteral("MDI"));
        w.resize(200, 100);
        // From this corner the window's centre is near x = 100, away from the middle of an
        // ordinary screen, so the check needs a real move.
        w.move(0, 0);
        e.pantallas.definicion(QStringLiteral("MDI"))
            ->booInicializarPantalla(&w, QStringLiteral("E"), true);
        QCOMPARE(w.windowTitle(), QStringLiteral("Nagusia"));
        const QRect pantalla = w.screen()->geometry();
        // Integer division compares tens of pixels, so 712 and 719 count as equal. Only the
        // horizontal centre is compared.
        QCOMPARE(w.frameGeometry().center().x() / 10, pantalla.center().x() / 10);
        QVERIFY(rec->messages().empty());
    }
};

QZ_REGISTER_TEST(tst_clsDefinicionPantalla)
#include "tst_clsDefinicionPantalla.moc"
