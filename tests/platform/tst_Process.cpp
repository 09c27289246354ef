/*
 * Starts real programs, probes whether they live and collects their exit codes, on a Unix system
 * with /bin/sh. A failed start hands back the errno value through an optional pointer, from both
 * the waiting and the non-waiting call. For a started process the order is start, probe, wait: a
 * successful wait delivers the exit code and forgets the process, so a second wait fails. Tests
 * that alter PATH or file permissions undo it through objects tied to their scope.
 */
#include "ScopedEnv.h"
#include "TestRegistry.h"
#include "platform/Process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

class tst_Process : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A start that fails tells the system's reason.
    void startErrors_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("error");
        QTest::newRow("missing") << "/no/such/program" << ENOENT;
        QTest::newRow("not on the path") << "no-such-program-qz" << ENOENT;
        // The folder exists, so the answer is a refusal and not "not found": the system does not
        // execute folders.
        QTest::newRow("a folder") << "/tmp" << EACCES;
    }
    void startErrors()
    {
        QFETCH(QString, program);
        QFETCH(int, error);
        int reason = 0;
        QVERIFY(!platform::runAndWait(program, {}, nullptr, &reason));
        QCOMPARE(reason, error);
        // Cleared so that the second call has to deliver the reason itself and cannot pass on the
        // first one's value.
        reason = 0;
        QCOMPARE(platform::startProcess(program, {}, &reason), qint64(0));
        QCOMPARE(reason, error);
    }

    // A folder of PATH the user may not look into does not turn "not found" into a refusal.
    void notFoundPastAClosedFolder()
    {
        if (::geteuid() == 0) {
            // Root looks into every folder: the check runs as a user, in a child of this test.
            QProcess hijo;
            // The child is this same executable, told to run just this test. It no longer has user
            // id 0, so it skips this branch and cannot start children without end.
            hijo.start(QStringLiteral("setpriv"),
                       {"--reuid=nobody", "--regid=nogroup", "--clear-groups", "--",
                        QCoreApplication::applicationFilePath(), "tst_Process",
                        "notFoundPastAClosedFolder"});
            QVERIFY2(hijo.waitForFinished(60000), "setpriv (util-linux) did not run");
            const QByteArray salida = hijo.readAllStandardOutput() + hijo.readAllStandardError();
            // The exit code alone could be 0 without this check having run, so the PASS line is
            // required too. On failure the child's output becomes the message.
            QVERIFY2(hijo.exitCode() == 0 &&
                         salida.contains("PASS   : tst_Process::notFoundPastAClosedFolder()"),
                     salida.constData());
            return;
        }
        // Declared before the guard below and therefore destroyed after it, when the inner folder
        // can be entered and removed again.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString cerrada = dir.filePath(QStringLiteral("cerrada"));
        QVERIFY(QDir().mkdir(cerrada));
        QVERIFY(::chmod(QFile::encodeName(cerrada).constData(), 0) == 0);
        // Opened again whatever the outcome, for the temporary folder to go.
        const auto abrir =
            qScopeGuard([&] { ::chmod(QFile::encodeName(cerrada).constData(), 0700); });
        // The closed folder comes first, so the search meets EACCES there before the other folders
        // answer ENOENT. The later answer must be the one reported.
        testsupport::ScopedEnv path("PATH", QFile::encodeName(cerrada) + ":/usr/bin:/bin");
        int reason = 0;
        QVERIFY(!platform::runAndWait(QStringLiteral("no-such-program-qz"), {}, nullptr, &reason));
        QCOMPARE(reason, ENOENT);
    }

    // The reason is found in any locale, also for files that are there but cannot run.
    void startErrorsOfFiles_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<bool>("onPath");
        QTest::addColumn<int>("error");
        QTest::newRow("not executable")
            << QByteArray("#!/bin/sh\n") << 0644 << "" << false << EACCES;
        // The script itself is there and executable; ENOENT is about the interpreter in its first
        // line. The " -e" checks that an option after the interpreter is not taken for part of its
        // path.
        QTest::newRow("interpreter missing")
            << QByteArray("#!/no/such/sh -e\n") << 0755 << "" << false << ENOENT;
        // The tail makes the path "qz-program/x", which treats a regular file as a folder, hence
        // ENOTDIR.
        QTest::newRow("a file on the way")
            << QByteArray("#!/bin/sh\n") << 0755 << "/x" << false << ENOTDIR;
        // A matching name without execute permission is reported as EACCES, even though the
        // remaining PATH folders do not have the program at all.
        QTest::newRow("on the path, not executable")
            << QByteArray("#!/bin/sh\n") << 0644 << "" << true << EACCES;
        QTest::newRow("on the path, interpreter missing")
            << QByteArray("#!/no/such/sh\n") << 0755 << "" << true << ENOENT;
    }
    void startErrorsOfFiles()
    {
        QFETCH(QByteArray, head);
        QFETCH(int, mode);
        QFETCH(QString, tail);
        QFETCH(bool, onPath);
        QFETCH(int, error);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("qz-program"));
        {
            // The block closes the file before it is run; Linux refuses to execute a file that is
            // still open for writing, with ETXTBSY, which would hide the expected error.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.write(head + "exit 0\n") > 0);
        }
        // Set explicitly because a file made by QFile has no execute permission, and the umask
        // affects the rest.
        QVERIFY(::chmod(QFile::encodeName(file).constData(), mode_t(mode)) == 0);
        testsupport::ScopedEnv path("PATH", QFile::encodeName(dir.path()) + ":/usr/bin:/bin");
        // A bare name is looked up on PATH, while a path with slashes is used as it is; the tail
        // only applies to the second form.
        const QString program = onPath ? QStringLiteral("qz-program") : file + tail;
        int reason = 0;
        QVERIFY(!platform::runAndWait(program, {}, nullptr, &reason));
        QCOMPARE(reason, error);
        reason = 0;
        QCOMPARE(platform::startProcess(program, {}, &reason), qint64(0));
        QCOMPARE(reason, error);
    }

    void runAndWait_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("exitCode");
        const QString sh = QStringLiteral("/bin/sh");
        QTest::newRow("exit 3") << sh << QStringList{"-c", "exit 3"} << true << 3;
        QTest::newRow("exit 0") << sh << QStringList{"-c", "exit 0"} << true << 0;
        // Arguments reach the program whole: no splitting, globbing or expansion.
        QTest::newRow("no shell") << sh
                                  << QStringList{"-c", "test \"$1\" = 'a b *;$HOME'", "sh",
                                                 "a b *;$HOME"}
                                  << true << 0;
        QTest::newRow("program found on PATH") << "false" << QStringList{} << true << 1;
        // -99 is the value the test puts in beforehand, so this row checks that a failed start
        // leaves the exit code untouched.
        QTest::newRow("missing program") << "/nonexistent/qz-none" << QStringList{} << false << -99;
    }

    void runAndWait()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(bool, started);
        QFETCH(int, exitCode);
        int code = -99;
        QCOMPARE(platform::runAndWait(program, arguments, &code), started);
        QCOMPARE(code, exitCode);
    }

    void startAndWait()
    {
        // The child lives until it is let go through a FIFO, whatever the machine's speed.
        QTemporaryDir dir;
        const QString gate = dir.filePath(QStringLiteral("gate"));
        QVERIFY(::mkfifo(QFile::encodeName(gate).constData(), 0600) == 0);
        // With sh -c the argument after the script becomes $0, here the FIFO. The shell blocks on
        // opening it until a writer comes, then reads one line and exits with 5.
        const qint64 pid =
            startProcess(QStringLiteral("/bin/sh"), {"-c", "read x < \"$0\"; exit 5", gate});
        QVERIFY(pid > 0);
        QVERIFY(isProcessAlive(pid));
        {
            // Opening for writing waits until the shell has opened its end for reading, so neither
            // side can miss the other.
            QFile open(gate);
            QVERIFY(open.open(QIODevice::WriteOnly));
            QVERIFY(open.write("go\n") == 3);
        }
        int code = -1;
        QVERIFY(waitForProcess(pid, &code));
        QCOMPARE(code, 5);
        QVERIFY(!isProcessAlive(pid));
        QVERIFY(!waitForProcess(pid, &code)); // no longer known
    }

    void endsUnwatched()
    {
        // Ended but not yet waited for: dead to the caller, exit code still there.
        const qint64 pid = startProcess(QStringLiteral("/bin/sh"), {"-c", "exit 7"});
        QVERIFY(pid > 0);
        QElapsedTimer timer;
        timer.start();
        // Bounded to ten seconds, so a child that never ends fails the next check instead of
        // hanging the run. Signal 0 still succeeds on an ended child nobody has waited for, so the
        // probe must look further than that.
        while (isProcessAlive(pid) && timer.elapsed() < 10000)
            sleepMs(10);
        QVERIFY(!isProcessAlive(pid));
        int code = -1;
        // The repeated probing above must not use up the exit code; it is still delivered here.
        QVERIFY(waitForProcess(pid, &code));
        QCOMPARE(code, 7);
    }

    void startFailure() { QCOMPARE(startProcess(QStringLiteral("/nonexistent/qz-none"), {}), 0); }

    void liveness_data()
    {
        QTest::addColumn<qint64>("pid");
        QTest::addColumn<bool>("alive");
        QTest::newRow("own") << currentProcessId() << true;
        QTest::newRow("init") << qint64(1) << true; // not ours: EPERM still means alive
        // To kill(), zero and negative numbers mean process groups, so passing them on would
        // report life where no single process was asked for.
        QTest::newRow("zero") << qint64(0) << false;
        QTest::newRow("negative") << qint64(-1) << false;
        // 1 + 0x7fffffff is 2147483648, one more than a 32-bit pid_t holds. Narrowed without a
        // check it would turn negative.
        QTest::newRow("out of range") << qint64(1) + 0x7fffffff << false;
    }

    void liveness()
    {
        QFETCH(qint64, pid);
        QFETCH(bool, alive);
        QCOMPARE(isProcessAlive(pid), alive);
    }

    void waitUnknown()
    {
        int code = 42;
        // The test's own process exists but was not started by startProcess, so there is nothing
        // to wait for and the 42 must survive.
        QVERIFY(!waitForProcess(currentProcessId(), &code));
        QCOMPARE(code, 42);
    }

    void ownId() { QCOMPARE(currentProcessId(), QCoreApplication::applicationPid()); }

    void sleeps()
    {
        QElapsedTimer timer;
        timer.start();
        sleepMs(60);
        // Only the lower bound is checked, since a busy machine may wake the process much later.
        QVERIFY(timer.elapsed() >= 60);
    }

    void hostName() { QVERIFY(!computerName().isEmpty()); }
};

QZ_REGISTER_TEST(tst_Process)
#include "tst_Process.moc"
