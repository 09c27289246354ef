#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `act` on the next modal window of type W as soon as it is shown, so that a test
// can drive a dialog that the code under test opens with exec().
template <typename W> void whenModal(std::function<void(W &)> act, int waitMs = 5000)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(5);
    auto waited = 0;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, waited, act, waitMs]() mutable {
        auto *window = qobject_cast<W *>(QApplication::activeModalWidget());
        if (window && window->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(*window);
            return;
        }
        waited += 5;
        if (waited > waitMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}
