#pragma once

#include "WindowActivation.h"
#include "main/ctlTextBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

// Typing into the program's text boxes ("txt_<i>") as a user does.
namespace maintest {

inline mainprogram::ctlTextBox *caja(QWidget &w, int i)
{
    return w.findChild<mainprogram::ctlTextBox *>(QStringLiteral("txt_%1").arg(i));
}
inline mainprogram::ctlTextBox *caja(QWidget *w, int i)
{
    return caja(*w, i);
}

// Replaces the box's text by typing; leaves it with Tab unless told otherwise
// (Qt::Key_unknown stays in the box). A user types into the active window: on a desktop a
// window just shown may not be active yet, and focus moves there raise no focus events.
// The user's click into the box asks the window manager for the window, and the typing
// waits until it has given it (never a record of activation the window system does not
// share, which nothing would mend once the window goes).
inline void escribir(QWidget &w, int i, const QString &texto, Qt::Key salida = Qt::Key_Tab)
{
    QLineEdit *e = caja(w, i)->cajaInterna();
    if (QWidget *ventana = e->window(); !ventana->isActiveWindow())
        QVERIFY2(testsupport::activate(ventana), qPrintable(ventana->objectName()));
    e->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, texto);
    if (salida != Qt::Key_unknown)
        QTest::keyClick(e, salida);
    QApplication::processEvents();
}
inline void escribir(QWidget *w, int i, const QString &texto, Qt::Key salida = Qt::Key_Tab)
{
    escribir(*w, i, texto, salida);
}

} // namespace maintest
