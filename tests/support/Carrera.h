#pragma once

// Two processes of one test program let loose at the same moment: each is started with its
// arguments and answers "READY"; then both are told "go", and each ends answering
// "OK <count>" with exit code 0.

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTest>

namespace testsupport {

class Carrera
{
public:
    // A failure is recorded in the running test: the caller checks QTest::currentTestFailed().
    void empezar(const QString &program, const QStringList (&args)[2])
    {
        for (int i = 0; i < 2; ++i) {
            m_p[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
            m_p[i].start(program, args[i]);
            QVERIFY(m_p[i].waitForStarted(10000));
        }
        for (auto &proc : m_p) {
            while (!proc.canReadLine())
                QVERIFY(proc.waitForReadyRead(20000));
            QCOMPARE(proc.readLine().trimmed(), QByteArray("READY"));
        }
        for (auto &proc : m_p) {
            proc.write("go\n");
            QVERIFY(proc.waitForBytesWritten(10000));
        }
    }

    void terminar(int milisegundos, int cada)
    {
        for (auto &proc : m_p) {
            QVERIFY(proc.waitForFinished(milisegundos));
            QCOMPARE(proc.readAll().trimmed(), QByteArray("OK ") + QByteArray::number(cada));
            QCOMPARE(proc.exitCode(), 0);
        }
    }

private:
    QProcess m_p[2];
};

} // namespace testsupport
