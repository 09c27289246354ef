#pragma once

// The steps of a walk through the real program as a user takes them: clicks where the
// pointer lands, menus opened by their titles, and the check that the window a step comes
// back to is the one in front.

#include "../main/ProgramaCopiado.h"
#include "DialogDriver.h"
#include "TestSupport.h"
#include "WindowActivation.h"
#include "main/F_ESCUDO.h"
#include "main/F_RED.h"
#include "main/Mdi.h"
#include "main/QZ110_MAIN.h"
#include "platform/MessageService.h"
#include "screens/FlexGrid.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace recorrido {

// The print module may take a while on a loaded machine.
constexpr int kEsperaModulo = 240000;
// A window the program opens after its own work (the first start, a save): on a loaded
// machine that work may take long. Only a guard: the answer comes when the window shows.
constexpr int kEsperaVentana = testsupport::kWindowManagerGuardMs;

inline QPushButton *boton(QWidget *w, const QString &nombre)
{
    return w ? w->findChild<QPushButton *>(nombre) : nullptr;
}

// A click in the middle of a widget, through its window, as the pointer gives it.
inline void pulsar(QWidget *w)
{
    QVERIFY(w);
    QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    QTest::mouseClick(w, Qt::LeftButton);
    QApplication::processEvents();
}

// A row of a grid, clicked in a shown column.
inline void elegirFila(screens::FlexGrid *g, int fila, int columna)
{
    QVERIFY(g);
    QTableWidgetItem *celda = g->item(fila - g->FixedRows(), columna);
    QVERIFY(celda);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(celda).center());
    QApplication::processEvents();
}

// A menu of the main window opened by its title, then its item clicked.
inline void menu(mainprogram::Mdi *mdi, const char *titulo, const char *item)
{
    QMenuBar *barra = mdi->menuBar();
    QAction *aTitulo = mdi->findChild<QAction *>(QLatin1String(titulo));
    QAction *aItem = mdi->findChild<QAction *>(QLatin1String(item));
    QVERIFY(aTitulo && aItem && aTitulo->menu());
    QVERIFY(aTitulo->isVisible());
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(aTitulo).center());
    QMenu *m = aTitulo->menu();
    QTRY_VERIFY(m->isVisible());
    QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(aItem).center());
    QApplication::processEvents();
}

// The window is the one the user has in front: its child frame shown, maximised over the
// whole work area and active, in the active main window.
inline void delante(mainprogram::Mdi *mdi, QWidget *w)
{
    QVERIFY(w);
    auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    QVERIFY(sub);
    QTRY_VERIFY(sub->isVisible() && w->isVisible());
    QTRY_VERIFY2(
        sub->isMaximized(),
        qPrintable(w->objectName() + QString(" %1x%2").arg(sub->width()).arg(sub->height())));
    QTRY_COMPARE(mdi->mdiArea()->activeSubWindow(), sub);
    // The window manager gives the main window back when it gets to it.
    QVERIFY2(testsupport::waitForActivation(mdi),
             qPrintable(QString("active: %1")
                            .arg(QApplication::activeWindow()
                                     ? QApplication::activeWindow()->objectName()
                                     : QString("none"))));
    // The title bar names the window in front, as after any other way there.
    QTRY_COMPARE(mdi->windowTitle(), mdi->strTitulo() + " - [" + w->windowTitle() + "]");
    const QSize area = mdi->mdiArea()->viewport()->size();
    QVERIFY2(sub->width() >= area.width() && sub->height() >= area.height(),
             qPrintable(QString("%1: %2x%3 in %4x%5")
                            .arg(w->objectName())
                            .arg(sub->width())
                            .arg(sub->height())
                            .arg(area.width())
                            .arg(area.height())));
}

// QZ_CAPTURA=<folder>: the screen as the user sees it, saved to look at.
inline void foto(const QString &nombre)
{
    const QString carpeta = qEnvironmentVariable("QZ_CAPTURA");
    if (carpeta.isEmpty())
        return;
    QApplication::processEvents();
    if (QScreen *pantalla = QGuiApplication::primaryScreen())
        pantalla->grabWindow(0).save(
            QStringLiteral("%1/%2_%3_%4.png")
                .arg(carpeta, QString::fromLatin1(QTest::currentTestFunction()),
                     QString::fromLatin1(QTest::currentDataTag()), nombre));
}

// The first start of a local installation, with no previous year's program and no search:
// the main window (null when the start failed). `ini` is the settings file before it
// (empty: none).
inline mainprogram::Mdi *primerArranque(maintest::ProgramaCopiado &prog, const QByteArray &ini,
                                        platform::MessageRecorder &cajas)
{
    if (!ini.isEmpty() && !testsupport::writeFile(prog.ini(), ini))
        return nullptr;
    whenModal<mainprogram::F_RED>(
        [](mainprogram::F_RED &w) { pulsar(w.findChild<QPushButton *>("Cmd")); }, kEsperaVentana);
    cajas.script(platform::Answer::No);
    whenModal<mainprogram::F_ESCUDO>(
        [](mainprogram::F_ESCUDO &w) {
            QVERIFY(testsupport::waitForExposure(&w));
            QCOMPARE(w.windowTitle(), w.parentWidget()->window()->windowTitle());
            foto("F_ESCUDO");
            pulsar(w.findChild<QPushButton *>("cmd"));
        },
        kEsperaVentana);
    return mainprogram::QZ110_MAIN::Main();
}

} // namespace recorrido

// A step that comes back to a window: the walk stops when it is not in front.
#define QZ_DELANTE(mdi, w)                                                                         \
    do {                                                                                           \
        recorrido::delante(mdi, w);                                                                \
        recorrido::foto(QString::number(__LINE__));                                                \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)
