#pragma once

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

// Waiting on what the window manager does. Under a window manager a window is mapped and
// activated when the window manager gets to it, which on a loaded machine may take long: the
// waits below end on the event itself (the exposure, the focus the window system gives), and
// their bound is only a guard against a hang, never a pace.
namespace testsupport {

constexpr int kWindowManagerGuardMs = 120000;

// Until the window system has given w's window the focus (the focus-in the window manager
// sends); then the widgets' own record must name it too. (QWindow::isActive() will not do:
// it holds for a dialog while its transient parent has the focus.)
inline bool waitForActivation(QWidget *w, int guardMs = kWindowManagerGuardMs)
{
    if (!w)
        return false;
    QPointer<QWidget> top = w->window();
    QPointer<QWindow> window = top->windowHandle();
    if (!window)
        return false;
    if (QGuiApplication::focusWindow() != window) {
        QEventLoop loop;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &loop, [&](QWindow *focus) {
            if (!window || focus == window)
                loop.quit();
        });
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        guard.start(guardMs);
        loop.exec();
    }
    return top && window && QGuiApplication::focusWindow() == window &&
           QApplication::activeWindow() == top;
}

// Until the window manager has mapped w's window and the server exposed it.
inline bool waitForExposure(QWidget *w, int guardMs = kWindowManagerGuardMs)
{
    return w && QTest::qWaitForWindowExposed(w, guardMs);
}

// Asks the window manager to activate w's window, as a click on it does, and waits for it.
// The window is on the screen first, as what a user clicks is: a request for a window not
// yet mapped is sent only once it is, and might then come after a later one for another.
inline bool activate(QWidget *w, int guardMs = kWindowManagerGuardMs)
{
    if (!waitForExposure(w, guardMs))
        return false;
    w->window()->activateWindow();
    return waitForActivation(w, guardMs);
}

} // namespace testsupport
