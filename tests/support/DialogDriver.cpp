/*
 * Answers modal windows from an event filter on the application, so that code blocked in exec()
 * can be tested. Expectations wait in a queue, and a modal window being shown is compared with the
 * front one only: a match takes it off the queue and schedules its answer for the event loop. A
 * mismatch or a passed deadline fails the running test and closes the window in the way, so that
 * exec() returns. The free functions share one driver, built on first use, so the QApplication
 * must exist before any of them is called.
 */
#include "DialogDriver.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <deque>
#include <memory>

namespace testsupport {

namespace {

struct Expectation
{
    QByteArray typeName;
    ModalMatcher matches;
    ModalAction act;
    // Owned here so that dropping the expectation, whether answered, expired or cleared, also
    // cancels its timeout; the raw pointer held by that timeout therefore never outlives its
    // target.
    std::unique_ptr<QTimer> deadline;
};

// QZ_CAPTURA=<folder>: every answered window is saved there as a picture first, to look at.
void capturar(QWidget *w)
{
    static const QString carpeta = qEnvironmentVariable("QZ_CAPTURA");
    if (carpeta.isEmpty())
        return;
    static int n = 0;
    // A window of class a::Foo shown in function f without a data tag gives "Foo_f_", and the
    // first picture of the process is then Foo_f__1.png.
    const QString nombre = QString::fromLatin1(w->metaObject()->className()).section(':', -1) +
                           QLatin1Char('_') + QString::fromLatin1(QTest::currentTestFunction()) +
                           QLatin1Char('_') + QString::fromLatin1(QTest::currentDataTag());
    w->grab().save(QStringLiteral("%1/%2_%3.png").arg(carpeta, nombre).arg(++n));
}

void closeWindow(QWidget *w)
{
    if (auto *dialog = qobject_cast<QDialog *>(w))
        dialog->reject();
    else
        w->close();
}

class Driver : public QObject
{
public:
    Driver() { qApp->installEventFilter(this); }

    void expect(const char *typeName, ModalMatcher matches, ModalAction act, int waitMs)
    {
        auto e = std::make_unique<Expectation>();
        e->typeName = typeName;
        e->matches = std::move(matches);
        e->act = std::move(act);
        e->deadline = std::make_unique<QTimer>();
        e->deadline->setSingleShot(true);
        Expectation *raw = e.get();
        QObject::connect(e->deadline.get(), &QTimer::timeout, this,
                         [this, raw]() { expired(raw); });
        e->deadline->start(waitMs);
        m_pending.push_back(std::move(e));
    }

    int pending() const { return int(m_pending.size()); }
    void clear() { m_pending.clear(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (!w->isWindow() || w->windowModality() == Qt::NonModal)
            return false;
        // Order matters: a window that matches a later expectation still counts as unexpected, and
        // the front one stays queued with its deadline running.
        if (m_pending.empty() || !m_pending.front()->matches(w)) {
            const QByteArray what =
                QByteArray("unexpected modal window ") + w->metaObject()->className() + " \"" +
                w->objectName().toUtf8() + "\"" +
                (m_pending.empty() ? QByteArray()
                                   : " (expected " + m_pending.front()->typeName + ")");
            QTest::qFail(what.constData(), __FILE__, __LINE__);
            QPointer<QWidget> guard(w);
            // Closing is put off because Show arrives before exec() has entered its loop; a close
            // made now would leave that loop to start with nothing to end it.
            QTimer::singleShot(0, w, [guard]() {
                if (guard)
                    closeWindow(guard);
            });
            return false;
        }
        std::unique_ptr<Expectation> e = std::move(m_pending.front());
        m_pending.pop_front();
        QPointer<QWidget> guard(w);
        // Taken out of the expectation, which is destroyed when this function returns, before the
        // answer runs.
        ModalAction act = std::move(e->act);
        // Answer once the window's own event loop runs.
        QTimer::singleShot(0, w, [guard, act]() {
            if (!guard)
                return;
            capturar(guard);
            // The answer may delete the window, hence the second look at guard afterwards.
            act(guard);
            // A check that failed inside the answer leaves the window up: close it, so the
            // failure ends the test instead of blocking it.
            if (guard && guard->isVisible() && QTest::currentTestFailed())
                closeWindow(guard);
        });
        return false;
    }

private:
    void expired(Expectation *raw)
    {
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
            if (it->get() != raw)
                continue;
            // The text is built before the erase, which destroys raw.
            const QByteArray what = "expected modal window " + raw->typeName + " did not appear";
            m_pending.erase(it);
            QTest::qFail(what.constData(), __FILE__, __LINE__);
            // Whatever modal window is up instead would block the test: close it.
            if (QWidget *modal = QApplication::activeModalWidget())
                closeWindow(modal);
            return;
        }
    }

    std::deque<std::unique_ptr<Expectation>> m_pending;
};

Driver &driver()
{
    static Driver *d = new Driver; // lives with the application
    return *d;
}

} // namespace

void expectModal(const char *typeName, ModalMatcher matches, ModalAction act, int waitMs)
{
    driver().expect(typeName, std::move(matches), std::move(act), waitMs);
}

// Zero also follows an expiry or a clear, so it does not prove by itself that each window was
// answered.
int pendingModals()
{
    return driver().pending();
}

void clearModals()
{
    driver().clear();
}

} // namespace testsupport
