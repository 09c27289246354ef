/*
 * Checks a class that claims a numbered file in a folder as a slot and keeps it locked while in
 * use. strCrear tries codes upwards until it can take a file, passing over slots held by others
 * and names that are not plain files. booCerrar gives up the lock but leaves the file, while
 * booBorrar or the end of the object removes it. Locks are checked from outside with the flock
 * tool, so the tests depend on separate processes and on the order in which holders start and end.
 */
#include "TestRegistry.h"
#include "general/clsFicheroUnico.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>
#include <vector>

using general::clsFicheroUnico;

namespace {

// Asks another process (util-linux flock) whether the file is free to lock.
bool freeForAnotherProcess(const QString &path)
{
    // With -n flock gives up at once when the lock is taken and exits with a nonzero code;
    // otherwise it runs "true" and exits with 0. A timeout or a failed start also reads as not
    // free.
    QProcess p;
    p.start(QStringLiteral("flock"), {QStringLiteral("-n"), path, QStringLiteral("true")});
    if (!p.waitForFinished(10000))
        return false;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Another process that holds the lock of a file until it is killed.
class Holder
{
public:
    // flock runs the shell command after it has obtained the lock, so reading "held" proves that
    // the lock is in place before the test goes on. Without that wait the slot could still be free
    // when strCrear looks at it.
    bool start(const QString &path)
    {
        m_process.start(QStringLiteral("flock"),
                        {path, QStringLiteral("-c"), QStringLiteral("echo held; exec sleep 60")});
        return m_process.waitForReadyRead(10000) && m_process.readAll().startsWith("held");
    }
    ~Holder()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
};

bool writeText(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readText(const QString &path)
{
    QFile f(path);
    // The marker keeps a file that cannot be opened apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class tst_clsFicheroUnico : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before the other tests and skips them if it fails. Without the tool
    // freeForAnotherProcess would return false, and a check that a file is locked would pass for
    // the wrong reason.
    void initTestCase()
    {
        // scripts/setup installs it.
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("flock")).isEmpty(),
                 "util-linux flock is not installed");
    }

    void firstSlot()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("Ranuras");
        QVERIFY(QDir().mkpath(folder));
        clsFicheroUnico u;
        // The 8 is the length of prefix and code together: "SLOT" takes 4, which leaves 4 digits,
        // and start 1 gives 0001.
        const QString path =
            u.strCrear(folder, QStringLiteral("SLOT"), int16_t(8), QStringLiteral("txt"), 1);
        QCOMPARE(path, folder + "/SLOT0001.txt");
        QCOMPARE(u.strPath(), folder + "/");
        QCOMPARE(u.strCodigo(), QString("0001"));
        QCOMPARE(u.strFileName(), QString("SLOT0001.txt"));
        QVERIFY(u.booAbierto());
        QVERIFY(QFile::exists(path));
        QVERIFY(!freeForAnotherProcess(path));
        // While a slot is held a further call is refused and the current code stays.
        QCOMPARE(u.strCrear(), QString());
        QCOMPARE(u.strCodigo(), QString("0001"));
    }

    void slotsAcrossInstancesAndRelease()
    {
        QTemporaryDir dir;
        auto first = std::make_unique<clsFicheroUnico>();
        const QString one = first->strCrear(dir.path(), QStringLiteral("SLOT"), int16_t(8),
                                            QStringLiteral("txt"), 1);
        clsFicheroUnico second;
        const QString two = second.strCrear(dir.path(), QStringLiteral("SLOT"), int16_t(8),
                                            QStringLiteral("txt"), 1);
        QCOMPARE(QFileInfo(two).fileName(), QString("SLOT0002.txt"));
        // Destroying the holder deletes its file and frees code 1. The third instance then gets
        // code 1 again although code 2 is still held, because the search begins at the start
        // number.
        first.reset();
        QVERIFY(!QFile::exists(one));
        clsFicheroUnico third;
        QCOMPARE(third.strCrear(dir.path(), QStringLiteral("SLOT"), int16_t(8),
                                QStringLiteral("txt"), 1),
                 one);
    }

    void freeExistingFileIsTakenAndEmptied()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("SLOT0001.txt");
        // A leftover file that nobody locks counts as free, and its 7 bytes are dropped when the
        // slot is taken.
        QVERIFY(writeText(path, "antiguo"));
        clsFicheroUnico u;
        QCOMPARE(
            u.strCrear(dir.path(), QStringLiteral("SLOT"), int16_t(8), QStringLiteral("txt"), 1),
            path);
        QCOMPARE(QFileInfo(path).size(), 0);
    }

    // A slot another process holds is passed over and keeps its contents.
    void slotHeldByAnotherProcessIsNotEmptied()
    {
        QTemporaryDir dir;
        const QString held = dir.filePath("SLOT0001.txt");
        QVERIFY(writeText(held, "en uso"));
        Holder holder;
        // The holder must own the lock before strCrear runs, and it lives until the end of the
        // test so that the contents are read while the slot is still taken.
        QVERIFY(holder.start(held));
        clsFicheroUnico u;
        const QString path =
            u.strCrear(dir.path(), QStringLiteral("SLOT"), int16_t(8), QStringLiteral("txt"), 1);
        QCOMPARE(QFileInfo(path).fileName(), QString("SLOT0002.txt"));
        QCOMPARE(readText(held), QByteArray("en uso"));
    }

    // What sits at a slot name and is not a plain file of ours is passed over untouched.
    void notAPlainFileIsPassedOver_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a file") << "link";
        QTest::newRow("dangling link") << "dangling";
        QTest::newRow("fifo") << "fifo";
    }
    void notAPlainFileIsPassedOver()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString slot = dir.filePath("SLOT0001.txt");
        const QString target = elsewhere.filePath("precious.txt");
        // Each kind would do harm if opened carelessly: following the link would empty the target,
        // following the dangling link would create it, and opening a fifo for writing can block
        // until a reader comes.
        if (kind == "link") {
            QVERIFY(writeText(target, "precious"));
            QVERIFY(QFile::link(target, slot));
        } else if (kind == "dangling") {
            QVERIFY(QFile::link(target, slot));
        } else {
            QVERIFY(::mkfifo(QFile::encodeName(slot).constData(), 0600) == 0);
        }
        clsFicheroUnico u;
        const QString path =
            u.strCrear(dir.path(), QStringLiteral("SLOT"), int16_t(8), QStringLiteral("txt"), 1);
        QCOMPARE(QFileInfo(path).fileName(), QString("SLOT0002.txt"));
        if (kind == "link")
            QCOMPARE(readText(target), QByteArray("precious"));
        if (kind == "dangling")
            QVERIFY(!QFile::exists(target));
        QVERIFY(u.booBorrar() == false);
        // lstat looks at the name itself and not at what a link points to, so this shows that the
        // original link or fifo is still there after booBorrar.
        struct stat st;
        QVERIFY(::lstat(QFile::encodeName(slot).constData(), &st) == 0);
        QVERIFY(!S_ISREG(st.st_mode));
    }

    void closedSlotIsFreeAgain()
    {
        QTemporaryDir dir;
        clsFicheroUnico u;
        const QString path =
            u.strCrear(dir.path(), QStringLiteral("S"), int16_t(3), QStringLiteral(".dat"));
        QCOMPARE(QFileInfo(path).fileName(), QString("S00.dat"));
        // Both booCerrar and booBorrar return false here after doing their work, so callers must
        // not read false as a failure.
        QVERIFY(!u.booCerrar());
        QVERIFY(!u.booAbierto());
        QVERIFY(freeForAnotherProcess(path));
        // The name outlives the close, which lets booBorrar still find the file.
        QCOMPARE(u.strFileName(), QString("S00.dat"));
        QVERIFY(!u.booBorrar());
        QVERIFY(!QFile::exists(path));
    }

    // A slot closed and then taken by someone else is not deleted under them.
    void borrarAfterCerrarLeavesTheNewHolder()
    {
        QTemporaryDir dir;
        clsFicheroUnico a;
        const QString path = a.strCrear(dir.path(), QStringLiteral("S"), int16_t(3));
        a.booCerrar();
        clsFicheroUnico b;
        // The second instance takes the very file the first one closed. The first still remembers
        // the path, so its booBorrar has to notice that the slot now belongs to someone else.
        QCOMPARE(b.strCrear(dir.path(), QStringLiteral("S"), int16_t(3)), path);
        a.booBorrar();
        QVERIFY(QFile::exists(path));
        QVERIFY(b.booAbierto());
    }

    void digitsAndLimits()
    {
        QTemporaryDir dir;
        clsFicheroUnico none;
        // A length of 4 is used up by "SLOT" and leaves no room for a digit, and a length of 0 is
        // refused as well.
        QCOMPARE(none.strCrear(dir.path(), QStringLiteral("SLOT"), int16_t(4)), QString());
        QCOMPARE(none.strCrear(dir.path(), QStringLiteral("SLOT"), int16_t(0)), QString());

        // The instances are kept alive in the vector because destroying one would free its slot.
        // Length 5 leaves one digit, so codes 0 to 9 fill the folder and an eleventh request
        // fails.
        std::vector<std::unique_ptr<clsFicheroUnico>> all;
        for (int i = 0; i < 10; ++i) {
            all.push_back(std::make_unique<clsFicheroUnico>());
            const QString p = all.back()->strCrear(dir.path(), QStringLiteral("SLOT"), int16_t(5));
            QCOMPARE(QFileInfo(p).fileName(), QStringLiteral("SLOT%1").arg(i));
        }
        clsFicheroUnico eleventh;
        QCOMPARE(eleventh.strCrear(dir.path(), QStringLiteral("SLOT"), int16_t(5)), QString());
        QCOMPARE(eleventh.strCodigo(), QString());
        QVERIFY(!eleventh.booAbierto());

        // Start 150 with one digit: a single attempt with the number 0.
        clsFicheroUnico start;
        QCOMPARE(start.strCrear(dir.path(), QStringLiteral("SLOT"), int16_t(5), std::nullopt, 150),
                 QString());
        // Frees code 0, the one number the next call tries.
        all.front().reset();
        // The values left out are taken from the previous call, even though that call failed. The
        // start number is passed again.
        QCOMPARE(
            QFileInfo(start.strCrear(std::nullopt, std::nullopt, std::nullopt, std::nullopt, 150))
                .fileName(),
            QString("SLOT0"));
    }

    void missingOrUnusableFolder()
    {
        QTemporaryDir dir;
        clsFicheroUnico u;
        // No folder has been given yet, so there is nowhere to search.
        QCOMPARE(u.strCrear(), QString());
        QCOMPARE(u.strCrear(dir.filePath("no"), QStringLiteral("S"), int16_t(4)), QString());
        // Nothing can be created there: the search ends at once instead of trying each of
        // the 10^11 codes (which would not return within the test's time).
        QCOMPARE(u.strCrear(QStringLiteral("/proc"), QStringLiteral("S"), int16_t(12)), QString());
        QVERIFY(!u.booAbierto());
    }

    void extensionAndFolder_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        QTest::newRow("no dot") << "txt"
                                << ".txt";
        QTest::newRow("dot") << ".txt"
                             << ".txt";
        QTest::newRow("only a dot") << "."
                                    << ".old";
        QTest::newRow("blank") << " "
                               << ".old";
        QTest::newRow("two dots") << ".tar.gz"
                                  << ".old";
    }
    void extensionAndFolder()
    {
        QFETCH(QString, written);
        QFETCH(QString, read);
        clsFicheroUnico u;
        // A known earlier value shows whether the second write was accepted or ignored: the rows
        // that expect ".old" are refused extensions.
        u.strFileExt("old");
        u.strFileExt(written);
        QCOMPARE(u.strFileExt(), read);
    }

    void folderKeepsCase()
    {
        clsFicheroUnico u;
        // The outer blanks are trimmed, the backslash becomes a slash and a closing slash is
        // added, while the capitals stay. A blank folder afterwards is ignored.
        u.strPath("  /srv/Datos\\Ranuras ");
        QCOMPARE(u.strPath(), QString("/srv/Datos/Ranuras/"));
        u.strPath("   ");
        QCOMPARE(u.strPath(), QString("/srv/Datos/Ranuras/"));
    }
};

QZ_REGISTER_TEST(tst_clsFicheroUnico)
#include "tst_clsFicheroUnico.moc"
