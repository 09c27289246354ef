#pragma once

// The selection screen ("Impresión/Internet") as a user opens it from the main window's
// menu bar, and the close requests that reach a window.

#include "WindowActivation.h"
#include "main/Mdi.h"
#include "submission/F_SELECCION.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <functional>

namespace maintest {

// Counts the close requests that reach a window.
class Cierres : public QObject
{
public:
    explicit Cierres(QWidget *w) { w->installEventFilter(this); }
    int n = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        n += e->type() == QEvent::Close;
        return false;
    }
};

// The selection screen shown, once the menu's wait has begun; null while there is none.
inline submission::F_SELECCION *seleccionAbierta()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<submission::F_SELECCION *>(w); s && s->isVisible())
            return s;
    return nullptr;
}

// Opens Impresión by a click on the menu bar and runs `enPantalla` on the selection screen
// once it is in front; the click returns when the screen has gone. A failed check closes the
// screen, so that the menu's wait ends. False when the screen never came.
inline bool conSeleccion(mainprogram::Mdi *mdi,
                         const std::function<void(submission::F_SELECCION *)> &enPantalla)
{
    bool vista = false;
    QTimer buscar;
    QObject::connect(&buscar, &QTimer::timeout, &buscar, [&] {
        submission::F_SELECCION *s = seleccionAbierta();
        if (!s)
            return;
        buscar.stop();
        vista = true;
        if (testsupport::waitForActivation(s))
            enPantalla(s);
        else
            QTest::qFail("the selection screen never came in front", __FILE__, __LINE__);
        if (QTest::currentTestFailed() && s->isVisible())
            s->close();
    });
    buscar.start(20);
    QMenuBar *barra = mdi->menuBar();
    QAction *impresion = mdi->findChild<QAction *>(QStringLiteral("MnuImpresion_0"));
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(impresion).center());
    buscar.stop();
    return vista;
}

} // namespace maintest
