/*
 * Follows the start-up window through its whole life in one test: obtained hidden from
 * clsGestorPantallas, given its fields, shown, updated through strMensaje and unloaded. The fields
 * reach the labels when the window is shown, so they must be set before show().
 */
#include "TestRegistry.h"
#include "screens/F_INICIO.h"
#include "screens/clsGestorPantallas.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

using screens::F_INICIO;

class tst_F_INICIO : public QObject
{
    Q_OBJECT

    static QString texto(F_INICIO &f, const char *etiqueta)
    {
        return f.findChild<QLabel *>(QLatin1String(etiqueta))->text();
    }

private Q_SLOTS:
    void startUpWindow()
    {
        screens::clsGestorPantallas g;
        F_INICIO *f = nullptr;
        g.ObtenerPantallaInicio(f);
        QVERIFY(f);
        QVERIFY(!f->isVisible());
        QCOMPARE(f->strCaption, QStringLiteral("Tarmendia"));
        QVERIFY(f->windowFlags() & Qt::FramelessWindowHint);
        // The mask leaves only the window type bits; with the frameless hint still in the value,
        // the comparison would fail.
        QCOMPARE(f->windowFlags() & Qt::WindowType_Mask, Qt::SplashScreen);
        f->strAplicacion = QStringLiteral("Modelo 110");
        f->strEjercicio = QStringLiteral("Ejercicio 2004");
        f->show();
        QCOMPARE(texto(*f, "lblCaption"), QStringLiteral("Tarmendia"));
        QCOMPARE(texto(*f, "lblAplicacion"), QStringLiteral("Modelo 110\nEjercicio 2004"));
        QCOMPARE(texto(*f, "lblMensaje"), QStringLiteral("Iniciando Aplicación ..."));
        f->strMensaje(QStringLiteral("Cargando el gestor de pantallas"));
        QCOMPARE(texto(*f, "lblMensaje"), QStringLiteral("Cargando el gestor de pantallas ..."));
        f->strMensaje(QString());
        QCOMPARE(texto(*f, "lblMensaje"), QStringLiteral(" ..."));
        // Fields set after the window was shown change nothing on it.
        f->strAplicacion = QStringLiteral("Otro");
        QCOMPARE(texto(*f, "lblAplicacion"), QStringLiteral("Modelo 110\nEjercicio 2004"));
        QPointer<F_INICIO> vigilado(f);
        f->Descargar();
        QVERIFY(!f->isVisible());
        // The test does not return to an event loop here, so the pending deletion is delivered by
        // hand. The QPointer then becomes null, which proves that Descargar also destroys the
        // window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(vigilado.isNull());
    }
};

QZ_REGISTER_TEST(tst_F_INICIO)
#include "tst_F_INICIO.moc"
