/*
 * Exercises temporary file names of the form prefix, hexadecimal number and .TMP, on a real folder
 * and with real processes. Without a number, tempFileName searches for a free one, creates the
 * file and keeps it locked; with a number it just composes the name. The lock is what tells a file
 * in use from a leftover: the first use of a folder by a process sweeps the files of the pattern
 * that nobody holds. The later tests look at that lock from outside, through forked children and
 * the flock command, and follow it through replacement, release and a race with another sweep.
 */
#include "TestRegistry.h"
#include "platform/AtomicFile.h"
#include "platform/FolderHandle.h"
#include "platform/TempFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

using namespace platform;

// Each test works in a QTemporaryDir of its own, so numbers taken and sweeps done in one cannot
// affect another. QVERIFY and QCOMPARE return from the slot on failure, so whatever must be undone
// cannot simply wait at its end.
class tst_TempFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The number is written in upper case hexadecimal without padding, after at most three
    // characters of the prefix, whose case is kept.
    void givenNumber_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<uint>("unique");
        QTest::addColumn<QString>("name");
        QTest::newRow("hex upper case") << "QZ" << 0x1a2bu << "QZ1A2B.TMP";
        QTest::newRow("prefix cut to three") << "ABCDEF" << 0xffu << "ABCFF.TMP";
        QTest::newRow("no prefix") << "" << 1u << "1.TMP";
        QTest::newRow("largest") << "t" << 0xffffu << "tFFFF.TMP";
        // 0x12345 loses its leading 1 and leaves 0x2345, so two numbers that differ just above bit
        // 15 share a name.
        QTest::newRow("low 16 bits only") << "t" << 0x12345u << "t2345.TMP";
    }

    void givenNumber()
    {
        QFETCH(QString, prefix);
        QFETCH(uint, unique);
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QCOMPARE(tempFileName(dir.path(), prefix, unique), dir.path() + "/" + name);
        // Either separator, with or without a final one.
        QCOMPARE(tempFileName(dir.path() + "\\", prefix, unique), dir.path() + "/" + name);
        // A call with a number leaves nothing on disk; the caller creates the file, as
        // allNumbersTaken does with createExclusive.
        QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    void created_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("used");
        QTest::newRow("none") << ""
                              << "";
        QTest::newRow("short") << "Q"
                               << "Q";
        QTest::newRow("three") << "BDL"
                               << "BDL";
        QTest::newRow("long") << "ZIPPED"
                              << "ZIP";
        // The cut counts characters, not bytes: the three kept here take four bytes in UTF-8.
        QTest::newRow("Spanish") << QStringLiteral("\u00F1and\u00FA") << QStringLiteral("\u00F1an");
    }

    void created()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, used);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = tempFileName(dir.path(), prefix);
        QVERIFY(!path.isEmpty());
        QCOMPARE(QFileInfo(path).absolutePath(), dir.path());
        // The prefix is escaped so that it matches literally, and the anchors reject anything
        // before or after the expected name.
        const auto match =
            QRegularExpression(
                QStringLiteral("^%1([0-9A-F]{1,4})\\.TMP$").arg(QRegularExpression::escape(used)))
                .match(QFileInfo(path).fileName());
        QVERIFY2(match.hasMatch(), qPrintable(path));
        bool ok = false;
        const uint number = match.captured(1).toUInt(&ok, 16);
        QVERIFY(ok && number >= 1 && number <= 0xffff);
        // Zero is not given out and the digits are not padded: 7 gives 7, not 0007.
        QVERIFY(!match.captured(1).startsWith('0'));

        struct stat st
        {
        };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QVERIFY(S_ISREG(st.st_mode));
        // The mask drops the file type and keeps the permission and special bits, so this demands
        // read and write for the owner and nothing else.
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        QCOMPARE(st.st_size, off_t(0));
    }

    void distinct()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QSet<QString> names;
        for (int i = 0; i < 300; ++i) {
            const QString path = tempFileName(dir.path(), QStringLiteral("QZ"));
            QVERIFY(!path.isEmpty());
            names.insert(path);
        }
        // The set would shrink on a repeated name; the folder count below also shows that each
        // name has its file.
        QCOMPARE(names.size(), 300);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 300);
    }

    void allNumbersTaken()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Fills the whole range, 1 to 65535, so the search that follows has no number left.
        for (uint n = 1; n <= 0xffff; ++n)
            QVERIFY(createExclusive(tempFileName(dir.path(), QStringLiteral("T"), n)));
        // A full range ends in an empty string, not in an endless search or a reused name.
        QCOMPARE(tempFileName(dir.path(), QStringLiteral("T")), QString());
        // The one number set free is found wherever the search starts.
        const QString freed = dir.filePath(QStringLiteral("T7.TMP"));
        QVERIFY(QFile::remove(freed));
        QCOMPARE(tempFileName(dir.path(), QStringLiteral("T")), freed);
        // Numbers are counted per prefix: T being full again does not hinder U.
        QCOMPARE(tempFileName(dir.path(), QStringLiteral("U")).isEmpty(), false);
    }

    // Files of the pattern a killed process left go at this process's first use of the
    // folder; one a live process holds, other names and other prefixes stay.
    void leftoversOfKilledProcessesAreSwept()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        int ready[2];
        QVERIFY(::pipe(ready) == 0);
        // Forks a process that makes two files, then stays or exits. The parent blocks on the pipe
        // until the byte arrives, so both files exist when this returns. The child leaves through
        // _exit and never runs the parent's destructors, which would remove the folder.
        auto child = [&](bool keepRunning) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                const QString a = tempFileName(dir.path(), QStringLiteral("ZEL"));
                const QString b = tempFileName(dir.path(), QStringLiteral("ZEL"));
                const char made = !a.isEmpty() && !b.isEmpty() ? 1 : 0;
                (void)!::write(ready[1], &made, 1);
                // Staying alive is what keeps this child's locks.
                if (keepRunning)
                    ::pause();
                ::_exit(0);
            }
            char made = 0;
            (void)!::read(ready[0], &made, 1);
            return made ? pid : pid_t(-1);
        };
        const pid_t live = child(true);
        // This check must come before the guard below: kill with a pid of -1 would signal every
        // process it may.
        QVERIFY(live > 0);
        // Ends and reaps the waiting child on every way out of the test, a failed check included.
        struct Reaper
        {
            pid_t pid;
            ~Reaper()
            {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        } reaper{live};
        // Waiting for this child to end, below, ensures that its locks are gone and its two files
        // are true leftovers before the sweep.
        const pid_t dead = child(false);
        QVERIFY(dead > 0);
        ::waitpid(dead, nullptr, 0);
        QVERIFY(createExclusive(dir.filePath(QStringLiteral("QZ12.TMP"))));
        // A pattern name with a further suffix counts as a leftover too, though the ZEL*.TMP
        // filter below does not list it.
        QFile halfWritten(dir.filePath(QStringLiteral("ZEL12.TMP.~Abc123")));
        QVERIFY(halfWritten.open(QIODevice::WriteOnly));
        halfWritten.close();
        QFile other(dir.filePath(QStringLiteral("ZELNOTE.TXT")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        // Two files from each child. This process must not have asked for a name in the folder
        // yet, or its first-use sweep would already be spent.
        QCOMPARE(QDir(dir.path()).entryList({"ZEL*.TMP"}, QDir::Files).size(), 4);

        const QString mine = tempFileName(dir.path(), QStringLiteral("ZEL"));
        QVERIFY(!mine.isEmpty());
        for (int fd : ready)
            ::close(fd);
        QStringList left = QDir(dir.path()).entryList({"ZEL*.TMP"}, QDir::Files);
        // The live child's two, and ours.
        QCOMPARE(left.size(), 3);
        QVERIFY(left.contains(QFileInfo(mine).fileName()));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("QZ12.TMP"))));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("ZELNOTE.TXT"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("ZEL12.TMP.~Abc123"))));

        // A file this process made and holds is passed over by another process's sweep.
        const pid_t sweeper = ::fork();
        if (sweeper == 0) {
            ::_exit(tempFileName(dir.path(), QStringLiteral("ZEL")).isEmpty() ? 1 : 0);
        }
        // Should waitpid store nothing, -1 does not read as a normal exit, so the check below
        // fails instead of passing by chance.
        int status = -1;
        ::waitpid(sweeper, &status, 0);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QVERIFY(QFile::exists(mine));
    }

    // A temporary file rewritten whole at its name (copied over, replaced atomically) stays
    // held, so another process's sweep cannot take it while this one still uses it.
    void aReplacedTemporaryFileStaysHeld()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = tempFileName(dir.path(), QStringLiteral("ZEL"));
        QVERIFY(!name.isEmpty());
        // Asks from another process whether the lock can be had: with -n, flock gives up at once
        // when it is held, and otherwise runs true and returns 0.
        const auto freeToLock = [&name] {
            return QProcess::execute(QStringLiteral("flock"),
                                     {QStringLiteral("-n"), name, QStringLiteral("true")}) == 0;
        };
        QVERIFY(!freeToLock());
        // A lock belongs to the open file, not to its name, so new content put at the name by
        // replacement needs the lock carried over to it.
        QVERIFY(replaceFile(name, "datos"));
        QFile f(name);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("datos"));
        QVERIFY(!freeToLock());
        releaseTempFile(name);
        // This also shows that the flock command works; if it could not start, the two negative
        // checks above would pass for nothing.
        QVERIFY(freeToLock());
    }

    // Another process's sweep that finds a new file before this process has locked it
    // deletes it: the name is not given out, another one is, and that one is held.
    void aFileSweptBeforeItIsLockedIsNotGivenOut()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString barrido;
        // Doubles as a flag: once it holds a descriptor the hook returns at once, so just the
        // first file created is taken and the next attempt goes through.
        int cerrojo = -1;
        QString nombre;
        {
            // The hook runs between the creation of a file and its locking; the inner block limits
            // it to this one call.
            testing::ScopedAfterTempFileCreated barrer([&](const QString &ruta) {
                if (cerrojo >= 0)
                    return;
                // What the sweep does first: its own open of the file, locked.
                cerrojo = ::open(QFile::encodeName(ruta).constData(), O_RDWR | O_CLOEXEC);
                if (cerrojo >= 0 && ::flock(cerrojo, LOCK_EX | LOCK_NB) == 0)
                    barrido = ruta;
            });
            nombre = tempFileName(dir.path(), QStringLiteral("ZEL"));
        }
        // Set only if the hook got the lock, which proves that it came before this process's own.
        QVERIFY(!barrido.isEmpty());
        // Then it deletes the file and lets go.
        QVERIFY(::unlink(QFile::encodeName(barrido).constData()) == 0);
        ::close(cerrojo);
        QVERIFY(!nombre.isEmpty());
        QVERIFY(nombre != barrido);
        QVERIFY(QFile::exists(nombre));
        // Exactly 1 is flock's answer for a held lock; a command that failed to start would give
        // another value.
        QCOMPARE(QProcess::execute(QStringLiteral("flock"),
                                   {QStringLiteral("-n"), nombre, QStringLiteral("true")}),
                 1);
    }

    // A temporary file is written through the file this process made, whatever is put at
    // its name afterwards (a link to another's file), and read back only while the name is
    // still that file.
    void aHeldTemporaryFileIsNeverReachedThroughItsName()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString ajeno = dir.filePath("ajeno.txt");
        QFile f(ajeno);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("ajeno") == 5);
        f.close();
        const QString name = tempFileNameIn(FolderHandle::open(dir.path()), QStringLiteral("ZEL"));
        QVERIFY(!name.isEmpty());
        QCOMPARE(QFileInfo(name).absolutePath(), dir.path());
        // The file made moves to another name and a link to a foreign file takes its place, so the
        // name and the held file now differ.
        const QString aside = dir.filePath("aparte");
        QVERIFY(::rename(QFile::encodeName(name).constData(),
                         QFile::encodeName(aside).constData()) == 0);
        QVERIFY(::symlink(QFile::encodeName(ajeno).constData(),
                          QFile::encodeName(name).constData()) == 0);
        // Opening for writing reaches the file now called aparte; opening for reading, further
        // down, gives -1 because the name no longer leads to it.
        const int fd = openHeldTempFile(name, true);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "propio", 6), ssize_t(6));
        ::close(fd);
        QCOMPARE(openHeldTempFile(name, false), -1);
        QFile a(ajeno);
        QVERIFY(a.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), QByteArray("ajeno"));
        QFile b(aside);
        QVERIFY(b.open(QIODevice::ReadOnly));
        QCOMPARE(b.readAll(), QByteArray("propio"));
        // A name this process was not given has no held file to open.
        QCOMPARE(openHeldTempFile(dir.filePath("ZEL1.TMP"), true), -1);
        releaseTempFile(name);
    }

    // The sweep takes the unheld files of the pattern and leaves links, FIFOs, held files
    // and other names, unopened.
    void theSweepTakesOnlyUnheldPlainFiles()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto at = [&](const char *n) { return QFile::encodeName(dir.filePath(n)); };
        // The file closes on return, so it is left unheld.
        const auto make = [&](const char *n) {
            QFile f(dir.filePath(n));
            return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
        };
        // G is not a hexadecimal digit, so ZELG.TMP falls outside the pattern; the $ signs of the
        // other prefix must be taken literally.
        QVERIFY(make("ZEL1.TMP") && make("_$$A2.TMP") && make("ZEL3.TMP") && make("otro.txt") &&
                make("ZELG.TMP"));
        QVERIFY(make("destino"));
        QVERIFY(::symlink(at("destino").constData(), at("ZEL4.TMP").constData()) == 0);
        // Opening a FIFO can block until the other end is opened, so the sweep has to tell it
        // apart without opening it.
        QVERIFY(::mkfifo(at("ZEL5.TMP").constData(), 0600) == 0);
        QProcess otro;
        otro.start(QStringLiteral("flock"), {QStringLiteral("-x"), dir.filePath("ZEL3.TMP"),
                                             QStringLiteral("sleep"), QStringLiteral("30")});
        QVERIFY(otro.waitForStarted());
        // A started process does not yet have its lock. Polling until flock answers 1 keeps the
        // sweep from running too early and taking ZEL3.TMP.
        QTRY_COMPARE(QProcess::execute(
                         QStringLiteral("flock"),
                         {QStringLiteral("-n"), dir.filePath("ZEL3.TMP"), QStringLiteral("true")}),
                     1);
        sweepTempFiles(dir.path(), QStringLiteral("ZEL"));
        sweepTempFiles(dir.path(), QStringLiteral("_$$"));
        otro.kill();
        otro.waitForFinished();
        // Of eight entries six remain: ZEL1.TMP and _$$A2.TMP are gone. QDir::System is needed for
        // the FIFO to be listed.
        QCOMPARE(
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
            QStringList({"ZEL3.TMP", "ZEL4.TMP", "ZEL5.TMP", "ZELG.TMP", "destino", "otro.txt"}));
    }

    void failures()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString missing = dir.filePath(QStringLiteral("missing"));
        // A missing folder is not created, and even a call with a number, which makes no file,
        // returns an empty string for it.
        QCOMPARE(tempFileName(missing, QStringLiteral("QZ")), QString());
        QCOMPARE(tempFileName(missing, QStringLiteral("QZ"), 5), QString());
        // An empty folder does not stand for the current one.
        QCOMPARE(tempFileName(QString(), QStringLiteral("QZ")), QString());

        const QString path = dir.filePath(QStringLiteral("x.TMP"));
        QVERIFY(createExclusive(path));
        // An existing file makes the creation fail, so two callers cannot both get the same name.
        QVERIFY(!createExclusive(path));
    }
};

QZ_REGISTER_TEST(tst_TempFiles)
#include "tst_TempFiles.moc"
