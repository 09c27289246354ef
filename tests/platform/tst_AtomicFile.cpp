/*
 * Exercises the writers that replace a file whole, and requires that a target holds either its old
 * or its new contents, with no temporary file left beside it. Failures come from ScopedWriteFault,
 * which breaks a write after a given number of bytes, or from a small file system that is really
 * full. After each attempt the tests compare the result, the contents of the target and the
 * listing of its folder. A counter of sync calls shows which writes are made durable.
 */
#include "SmallFileSystem.h"
#include "TestRegistry.h"
#include "platform/AtomicFile.h"
#include "platform/CodePages.h"
#include "platform/Folders.h"
#include "platform/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

// A file that cannot be opened gives "<missing>" and not an empty array, so a lost file is not
// mistaken for an empty one.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Prepares files with plain QFile, so the setup does not go through the code under test. The flush
// matters: QFile buffers, and without it a write refused by a full disk would pass unnoticed here.
bool put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// Includes hidden and system entries, so that leftovers of any such kind make the comparison fail.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// An INI of many keys, a few KB.
QByteArray settings()
{
    // With 120 keys this comes to 2189 bytes: 9 for the section line, 16 for each of the first ten
    // keys, 18 for the next ninety and 20 for the last twenty.
    QByteArray ini = "[Datos]\r\n";
    for (int i = 0; i < 120; ++i)
        ini += "Clave" + QByteArray::number(i) + "=Valor " + QByteArray::number(i) + "\r\n";
    return ini;
}

} // namespace

class tst_AtomicFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replacesWholeFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.txt");
        QVERIFY(put(path, "old"));
        // Replacement puts a new file in place of the old one, so the mode has to be carried over.
        // 0640 is chosen because it differs from the 0644 that a usual umask would give.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
        QVERIFY(replaceFile(path, "new text"));
        QCOMPARE(contents(path), QByteArray("new text"));
        struct stat st;
        QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 07777), 0640);
        QCOMPARE(entries(dir.path()), QStringList{"a.txt"});
    }

    // Failures at the first byte, in the middle, and at the last buffered bytes that only
    // reach the disk on commit: the old file stays and nothing is left beside it.
    void injectedFailureKeepsOldFile_data()
    {
        // budget is the number of bytes that may be written before the fault. With 99 of 100 bytes
        // only the last one fails, and with 0 the first one does. The error codes vary to show
        // that the caller receives the one that occurred.
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("error");
        QTest::newRow("first byte, small") << qint64(0) << 100 << ENOSPC;
        QTest::newRow("buffered tail") << qint64(99) << 100 << ENOSPC;
        QTest::newRow("middle, large") << qint64(200000) << 500000 << EIO;
        QTest::newRow("last byte, large") << qint64(499999) << 500000 << EDQUOT;
    }
    void injectedFailureKeepsOldFile()
    {
        QFETCH(qint64, budget);
        QFETCH(int, size);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QString path = dir.filePath("a.txt");
        QVERIFY(put(path, "old contents"));
        int reported = 0;
        {
            // The fault lasts until the end of this block. The checks below and the second
            // replaceFile() run without it, which also proves that a failure does not prevent a
            // later write to the same path.
            testing::ScopedWriteFault fault(budget, error);
            QVERIFY(!replaceFile(path, QByteArray(size, 'n'), &reported));
        }
        QCOMPARE(reported, error);
        QCOMPARE(contents(path), QByteArray("old contents"));
        QCOMPARE(entries(dir.path()), QStringList{"a.txt"});
        QVERIFY(replaceFile(path, QByteArray(size, 'n')));
        QCOMPARE(contents(path).size(), size);
    }

    // Scratch files replace as whole as kept ones (a failed write keeps the old file), only
    // without syncing the file or its folder.
    void scratchReplacesWithoutSync_data()
    {
        QTest::addColumn<int>("writer"); // 0 replaceFile, 1 copyFileReplacing
        QTest::addColumn<bool>("synced");
        QTest::addColumn<qint64>("budget"); // bytes written before the fault; -1 none
        QTest::addColumn<int>("size");
        QTest::addColumn<qint64>("syncs");
        // A kept file costs two syncs, one for the file and one for its folder. The unsynced rows
        // expect zero, whether they succeed or fail.
        QTest::newRow("kept file") << 0 << true << qint64(-1) << 100 << qint64(2);
        QTest::newRow("kept copy") << 1 << true << qint64(-1) << 100 << qint64(2);
        QTest::newRow("scratch file") << 0 << false << qint64(-1) << 100 << qint64(0);
        QTest::newRow("scratch file, failing") << 0 << false << qint64(99) << 100 << qint64(0);
        QTest::newRow("scratch copy") << 1 << false << qint64(-1) << 300000 << qint64(0);
        QTest::newRow("scratch copy, failing at once")
            << 1 << false << qint64(0) << 100 << qint64(0);
        QTest::newRow("scratch copy, failing late")
            << 1 << false << qint64(200000) << 300000 << qint64(0);
    }
    void scratchReplacesWithoutSync()
    {
        QFETCH(int, writer);
        QFETCH(bool, synced);
        QFETCH(qint64, budget);
        QFETCH(int, size);
        QFETCH(qint64, syncs);
        QTemporaryDir dir;
        const QString path = dir.filePath("ZELPDF.TXT");
        const QString source = dir.filePath("origen.tmp");
        const QByteArray bytes(size, 's');
        QVERIFY(put(path, "old record"));
        QVERIFY(put(source, bytes));
        const AtomicFile::Durability durability =
            synced ? AtomicFile::Synced : AtomicFile::Unsynced;
        // The counter keeps running across tests, so only the difference counts.
        const qint64 before = testing::syncCount();
        bool ok = false;
        {
            // The optional stays empty for a budget of -1, and the write then runs without a
            // fault. When set, it ends with the block, before the files are read back.
            std::optional<testing::ScopedWriteFault> fault;
            if (budget >= 0)
                fault.emplace(budget, ENOSPC);
            ok = writer == 0 ? replaceFile(path, bytes, nullptr, durability)
                             : copyFileReplacing(source, path, nullptr, durability);
        }
        QCOMPARE(testing::syncCount() - before, syncs);
        QCOMPARE(ok, budget < 0);
        QCOMPARE(contents(path), ok ? bytes : QByteArray("old record"));
        // The source must still be there after a copy. It is created for the replaceFile rows too,
        // so one expected listing serves both writers.
        QCOMPARE(entries(dir.path()), (QStringList{"ZELPDF.TXT", "origen.tmp"}));
    }

    // A finished file renamed durably: synced before and its folder after; a missing file
    // renames nothing and leaves the target as it was.
    void durableRename()
    {
        QTemporaryDir dir;
        const QString origen = dir.filePath("ZEL1.tmp");
        const QString destino = dir.filePath("envio.110");
        QVERIFY(put(destino, "old archive"));
        QVERIFY(put(origen, "new archive"));
        const qint64 before = testing::syncCount();
        // Starts at -1, so the 0 expected after success must have been stored by renameDurably().
        int error = -1;
        QVERIFY(renameDurably(origen, destino, &error));
        QCOMPARE(error, 0);
        QCOMPARE(testing::syncCount() - before, qint64(2));
        QCOMPARE(contents(destino), QByteArray("new archive"));
        QCOMPARE(entries(dir.path()), QStringList{"envio.110"});

        // The first call has already moved the source away, so repeating it is the missing file
        // case.
        QVERIFY(!renameDurably(origen, destino, &error));
        QCOMPARE(error, ENOENT);
        QCOMPARE(contents(destino), QByteArray("new archive"));
    }

    // Many small writes must arrive complete and in order, and a file that is not committed must
    // leave the previous one alone, either through cancelWriting() or by simply going out of
    // scope.
    void streamedWritesAndCancel()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("s.bin");
        QByteArray expected;
        {
            AtomicFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            for (int i = 0; i < 3000; ++i) {
                // The pieces vary in length so that they do not line up with a buffer: for i = 100
                // it is "100" repeated 100 % 97 + 1 = 4 times, 12 bytes.
                const QByteArray piece = QByteArray::number(i).repeated(i % 97 + 1);
                expected += piece;
                QCOMPARE(out.write(piece), piece.size());
            }
            QVERIFY(out.commit());
        }
        QCOMPARE(contents(path), expected);
        {
            AtomicFile out(path);
            QVERIFY(out.open());
            out.write("partial");
            out.cancelWriting();
        }
        {
            AtomicFile out(path);
            QVERIFY(out.open());
            out.write("dropped without commit");
        }
        QCOMPARE(contents(path), expected);
        QCOMPARE(entries(dir.path()), QStringList{"s.bin"});
    }

    // Temporaries left by killed writers go at the process's first write in that folder;
    // one a live writer holds stays, and so do names of another pattern.
    void leftoversAreSwept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.ini");
        QVERIFY(put(path, "x"));
        QVERIFY(put(dir.filePath("a.ini.~Abc123"), "dead"));
        QVERIFY(put(dir.filePath("a.ini.~Live99"), "live"));
        // This leftover belongs to another target in the same folder and is expected to go too:
        // the sweep covers the folder, not just the file being written.
        QVERIFY(put(dir.filePath("b.ini.~Other1"), "other file"));
        QVERIFY(put(dir.filePath("notas.~txt"), "not ours"));
        // flock() locks belong to the open file description, so this separate open stands for
        // another live writer even though it is in the same process. The descriptor stays open
        // during replaceFile(), because closing it would release the lock.
        const int held = ::open(QFile::encodeName(dir.filePath("a.ini.~Live99")).constData(),
                                O_RDONLY | O_CLOEXEC);
        QVERIFY(held >= 0);
        QVERIFY(::flock(held, LOCK_EX) == 0);
        QVERIFY(replaceFile(path, "y"));
        ::close(held);
        QCOMPARE(entries(dir.path()), (QStringList{"a.ini", "a.ini.~Live99", "notas.~txt"}));
    }

    // A missing folder, a folder as target and an empty path are each refused. writeErrorNumber()
    // turns errno values into the program's own numbers; a read-only file system and a denied
    // permission share 70.
    void refusedTargets()
    {
        QTemporaryDir dir;
        int error = 0;
        QVERIFY(!replaceFile(dir.filePath("no/such/folder.txt"), "x", &error));
        QCOMPARE(writeErrorNumber(error), 76);
        QVERIFY(!replaceFile(dir.path(), "x", &error));
        QVERIFY(!replaceFile(QString(), "x", &error));
        QCOMPARE(writeErrorNumber(ENOSPC), 61);
        QCOMPARE(writeErrorNumber(EROFS), 70);
        QCOMPARE(writeErrorNumber(EACCES), 70);
    }

    // Every writer on a real full disk answers false and keeps the old file.
    void fullDisk_data()
    {
        QTest::addColumn<int>("writer");
        QTest::newRow("replaceFile") << 0;
        QTest::newRow("writeAnsiFile") << 1;
        QTest::newRow("profile, new key") << 2;
        QTest::newRow("profile, changed key") << 3;
        QTest::newRow("profile, deleted key") << 4;
    }
    void fullDisk()
    {
        QFETCH(int, writer);
        testsupport::SmallFileSystem fs;
        if (!fs.mounted())
            QSKIP(qPrintable(fs.reason()));
        const QString path = fs.filePath("QZ.INI");
        const QByteArray old = settings();
        QVERIFY(put(path, old));
        // The order matters: the old file needs room, so it is written before the disk is filled.
        QVERIFY(fs.fill());
        // Starts as true, so a row that no case handles would fail the check below.
        bool answer = true;
        switch (writer) {
        case 0:
            answer = replaceFile(path, old + "Otra=1\r\n");
            break;
        case 1:
            answer = writeAnsiFile(path, QString::fromLatin1(old) + "Otra=1\r\n");
            break;
        case 2:
            answer = profile::writeString(path, "Datos", "Nueva", "1");
            break;
        case 3:
            answer = profile::writeString(path, "Datos", "Clave7", "otro valor");
            break;
        // Deleting a key makes the contents shorter, yet on a full disk this must fail as well and
        // leave the old file untouched.
        case 4:
            answer = profile::deleteKey(path, "Datos", "Clave7");
            break;
        }
        QVERIFY(!answer);
        QCOMPARE(contents(path), old);
        fs.unfill();
        // A lock file beside the INI is tolerated. The result of remove() is ignored because a
        // writer that leaves no such file is fine too.
        QFile::remove(fs.filePath("QZ.INI.lck"));
        QCOMPARE(entries(fs.path()), QStringList{"QZ.INI"});
    }
};

QZ_REGISTER_TEST(tst_AtomicFile)
#include "tst_AtomicFile.moc"
