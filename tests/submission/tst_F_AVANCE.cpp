/*
 * Exercises the progress window by calling its stepping methods and reading the bar and label back
 * through their object names. Options set before show() take effect when the window loads;
 * stepping has no effect before that, nor after Descargar or Clear. Each test builds its own
 * window, so no state passes between them.
 */
#include "TestRegistry.h"
#include "submission/F_AVANCE.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace submission;

class tst_F_AVANCE : public QObject
{
    Q_OBJECT

    static QProgressBar *barra(F_AVANCE &f) { return f.findChild<QProgressBar *>("Pgb"); }
    static QString mensaje(F_AVANCE &f) { return f.findChild<QLabel *>("lblMensaje")->text(); }

private Q_SLOTS:
    void freshWindow()
    {
        F_AVANCE f;
        // A step before the window is shown is lost: value 1 and an empty message are expected
        // below.
        f.Avanzar(QStringLiteral("antes"));
        f.show();
        QVERIFY(!f.isModal());
        QCOMPARE(f.windowTitle(), QStringLiteral("Tarmendia"));
        QVERIFY(f.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(barra(f)->minimum(), 1);
        QCOMPARE(barra(f)->maximum(), 100);
        QCOMPARE(f.valor(), 1);
        QCOMPARE(mensaje(f), QString());
        QVERIFY(!f.findChild<QPushButton *>("cmdCancelar")->isEnabled());
        // 99 steps from 1 reach 100, and one more stays there.
        for (int i = 0; i < 99; ++i)
            f.Avanzar(F_AVANCE::kSinCambio);
        QCOMPARE(f.valor(), 100);
        f.Avanzar(F_AVANCE::kSinCambio);
        QCOMPARE(f.valor(), 100);
    }

    void standsOneHeightAboveTheCentre()
    {
        F_AVANCE f;
        f.show();
        const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(f.x(), pantalla.x() + (pantalla.width() - f.width()) / 2);
        // Centred, then raised by its own height: on a screen 1080 high, a window of 100 stands at
        // 490 - 100 = 390.
        QCOMPARE(f.y(), pantalla.y() + (pantalla.height() - f.height()) / 2 - f.height());
    }

    void autoReverse()
    {
        F_AVANCE f;
        f.lngMinimo = 1;
        f.lngMaximo = 3;
        f.booAutoReverse = true;
        f.show();
        QList<int> valores;
        for (int i = 0; i < 5; ++i) {
            f.Avanzar(F_AVANCE::kSinCambio);
            valores << f.valor();
        }
        // After the maximum comes 2 and then 3 again; the bar does not walk back down to 1.
        QCOMPARE(valores, (QList<int>{2, 3, 2, 3, 2}));
    }

    void stepCappedAndMessages()
    {
        F_AVANCE f;
        f.setStrMensaje(QStringLiteral("inicio"));
        f.show();
        QCOMPARE(mensaje(f), QStringLiteral("inicio"));
        f.Incrementar(97, QStringLiteral("Nombre Apellido"));
        QCOMPARE(f.valor(), 98);
        QCOMPARE(mensaje(f), QStringLiteral("Nombre Apellido"));
        // 98 + 5 would be 103, so it stops at the maximum. kSinCambio keeps the text, whereas an
        // empty string clears it.
        f.Incrementar(5, F_AVANCE::kSinCambio);
        QCOMPARE(f.valor(), 100);
        QCOMPARE(mensaje(f), QStringLiteral("Nombre Apellido"));
        f.Avanzar(QString());
        QCOMPARE(mensaje(f), QString());
    }

    void runOut_data()
    {
        QTest::addColumn<int>("paso");
        QTest::addColumn<int>("final");
        QTest::newRow("from 1, 99 steps") << 1 << 100;
        // Such a step could never reach the maximum, so running out has to stop at once instead of
        // looping.
        QTest::newRow("a step of 0 ends") << 0 << 1;
        QTest::newRow("a negative step ends") << -2 << 1;
    }
    void runOut()
    {
        QFETCH(int, paso);
        QFETCH(int, final);
        F_AVANCE f;
        f.lngIncremento = paso;
        f.show();
        int pasos = 0;
        // Connected after show(), so that only the changes made while running out are counted.
        connect(barra(f), &QProgressBar::valueChanged, this, [&pasos] { ++pasos; });
        f.Descargar(true);
        QCOMPARE(f.valor(), final);
        QCOMPARE(pasos, final - 1);
        QVERIFY(f.isHidden());
        QVERIFY(!f.booMostrado());
        f.Avanzar(F_AVANCE::kSinCambio);
        QCOMPARE(f.valor(), final);
    }

    void cancelOnlyRecordsThePress()
    {
        F_AVANCE f;
        f.booHabilitarCancelar = true;
        f.setStrCancelar(QStringLiteral("&Cancelar"));
        f.show();
        auto *cmd = f.findChild<QPushButton *>("cmdCancelar");
        QCOMPARE(cmd->text(), QStringLiteral("&Cancelar"));
        QTest::mouseClick(cmd, Qt::LeftButton);
        QVERIFY(f.booCancelarPulsado);
        // The window does not clear the flag between presses; here the test does. Escape counts as
        // a press too, and neither closes the window.
        f.booCancelarPulsado = false;
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(f.booCancelarPulsado);
        QVERIFY(f.isVisible());
    }

    void refusedBoundsAndClear()
    {
        F_AVANCE f;
        f.lngMinimo = 5;
        f.lngMaximo = 5;
        f.show();
        QCOMPARE(barra(f)->minimum(), 5);
        // A maximum equal to the minimum is refused and the bar keeps 100.
        QCOMPARE(barra(f)->maximum(), 100);
        f.Clear();
        QCOMPARE(f.lngMinimo, 1);
        QCOMPARE(f.dblSegundos, 0.3);
        const int antes = f.valor();
        f.Avanzar(QStringLiteral("x"));
        // Clear leaves the window unloaded, so the step changes nothing.
        QCOMPARE(f.valor(), antes);
    }

    void timerStartsAtLoad()
    {
        F_AVANCE f;
        f.booAutoIncremento = true;
        f.show();
        auto *timer = f.findChild<QTimer *>("Timer");
        QVERIFY(timer->isActive());
        // 0.3 seconds in milliseconds.
        QCOMPARE(timer->interval(), 300);
        F_AVANCE g;
        g.show();
        QVERIFY(!g.findChild<QTimer *>("Timer")->isActive());
    }
};

QZ_REGISTER_TEST(tst_F_AVANCE)
#include "tst_F_AVANCE.moc"
