/*
 * Checks how a database opened through Database::open is locked, shared and recovered when several
 * connections, processes or users meet on one file. Each test builds a small database in its own
 * temporary directory, opens it in chosen modes, and compares the error number of a competing open
 * with the expected one. Competitors run in forked children, which hand back a number through a
 * pipe or their exit status. Final contents are read back outside Database, by a raw query.
 */
#include "DbFixture.h"
#include "EngineCheck.h"
#include "TestRegistry.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::db::Database;
using namespace platform::db::engine;
using dbtest::errorOf;

namespace {

// Used as both the user id and the group id of the child.
constexpr uid_t kNobody = 65534;

const QString kScript = QStringLiteral("CREATE TABLE T (N INTEGER PRIMARY KEY, V TEXT);"
                                       "INSERT INTO T VALUES (1, 'antes');");

// Runs `work` in a child process, as `uid` when given, and answers its result (-1 when the
// child could not run it).
int inChild(const std::function<int()> &work, uid_t uid = uid_t(-1))
{
    // The result travels through a pipe because an exit status keeps only eight bits: -1 would
    // arrive as 255.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        // Stays -1 when the switch of user fails. The group must change first, since after setuid
        // the process no longer has the right to change it.
        int result = -1;
        if (uid == uid_t(-1) || (::setgid(uid) == 0 && ::setuid(uid) == 0))
            result = work();
        (void)!::write(pipeFds[1], &result, sizeof result);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    // The parent has closed its write end by now, so a child that dies without writing gives end
    // of file here instead of a hang, and the answer is -1.
    int result = -1;
    if (child < 0 || ::read(pipeFds[0], &result, sizeof result) != ssize_t(sizeof result))
        result = -1;
    ::close(pipeFds[0]);
    // Reaps the child and makes sure it has ended, with whatever locks it held, before the caller
    // goes on.
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    return result;
}

// A writer killed in the middle of a commit: pages of the new rows already in the file,
// the journal that undoes them beside it.
bool killedMidCommit(const QString &path)
{
    // The child leaves inside the lambda, before inChild writes to the pipe, so the result is
    // always -1 and says nothing; the journal is the evidence.
    const int done = inChild([&] {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // The 2999 new rows carry 400 characters each, about 1.2 MB. With a cache of one page
        // SQLite has to spill changed pages into the database file before any commit.
        sqlite3_exec(db,
                     "PRAGMA cache_size=1; BEGIN;"
                     "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i+1 FROM n WHERE i<3000)"
                     " INSERT INTO T SELECT i, hex(randomblob(200)) FROM n;"
                     "UPDATE T SET V='despues' WHERE N=1;",
                     nullptr, nullptr, nullptr);
        ::_exit(0); // dies with the transaction open
        return 0;
    });
    (void)done;
    // An orderly close would have rolled back and removed the journal, so a non-empty one shows
    // the transaction was cut short.
    const QFileInfo journal(path + QStringLiteral("-journal"));
    return journal.exists() && journal.size() > 0;
}

QString valueOfRow1(const QString &path)
{
    // Gives value and row count together, "antes/1" for a fresh file. The count exposes rows left
    // over from an undone insert, which the value alone would miss.
    const auto rows = dbtest::rawQuery(path, "SELECT V, (SELECT count(*) FROM T) FROM T WHERE N=1");
    return rows.isEmpty() ? QString() : rows.first().join(QLatin1Char('/'));
}

} // namespace

class tst_DatabaseLocks : public QObject
{
    Q_OBJECT

    QString fresh(const QTemporaryDir &dir)
    {
        const QString path = dir.filePath(QStringLiteral("QZ110_BDE.MDB"));
        QString error;
        // QVERIFY returns without a value, so it can't be used in a function that answers a
        // string; qFatal ends the run instead.
        if (!dbtest::buildDatabase(path, kScript, &error))
            qFatal("fixture: %s", qPrintable(error));
        return path;
    }

private Q_SLOTS:
    // One file opened through two names meets one lock.
    void linksShareTheLock_data()
    {
        QTest::addColumn<bool>("symbolic");
        QTest::addColumn<bool>("firstExclusive");
        QTest::addColumn<int>("error");
        // The expected error depends on the mode of the first holder, not on the kind of link.
        QTest::newRow("symbolic link, exclusive first") << true << true << OpenedExclusively;
        QTest::newRow("symbolic link, shared first") << true << false << FileInUse;
        QTest::newRow("hard link, exclusive first") << false << true << OpenedExclusively;
        QTest::newRow("hard link, shared first") << false << false << FileInUse;
    }
    void linksShareTheLock()
    {
        QFETCH(bool, symbolic);
        QFETCH(bool, firstExclusive);
        QFETCH(int, error);
        QTemporaryDir dir;
        QTemporaryDir other;
        const QString path = fresh(dir);
        // The symbolic link lives in another directory, so a lock placed beside the name as given
        // would miss the first one. The hard link stays in the same directory, and so on the same
        // file system.
        const QString link = symbolic ? other.filePath(QStringLiteral("enlace.mdb"))
                                      : dir.filePath(QStringLiteral("DURO.MDB"));
        if (symbolic)
            QVERIFY(QFile::link(path, link));
        else
            QCOMPARE(
                ::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()),
                0);
        auto first = Database::open(path, firstExclusive, false);
        // Asking for the opposite mode makes every row a conflict between one exclusive and one
        // shared connection.
        QCOMPARE(errorOf([&] { Database::open(link, !firstExclusive, false); }), error);
        first->close();
        QCOMPARE(errorOf([&] { Database::open(link, true, false)->close(); }), 0);
    }

    // The lock file goes with the last connection that holds it, in this process or another.
    void lockFileGoesWithLastHolder()
    {
        QTemporaryDir dir;
        const QString path = fresh(dir);
        const QString lck = Database::lockFilePath(path);
        auto a = Database::open(path, false, false);
        QVERIFY(QFileInfo::exists(lck));
        auto b = Database::open(path, false, true);
        a->close();
        QVERIFY(QFileInfo::exists(lck));
        // Another process's connection comes and goes; this one still holds the file.
        QCOMPARE(inChild([&] { return errorOf([&] { Database::open(path, false, false); }); }), 0);
        QVERIFY(QFileInfo::exists(lck));
        // Being refused shows that b's lock itself survived the child's visit, not just the lock
        // file's name.
        QCOMPARE(inChild([&] { return errorOf([&] { Database::open(path, true, false); }); }),
                 FileInUse);
        b->close();
        // Hidden files are listed too, so any leftover beside the database fails the comparison.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"QZ110_BDE.MDB"});
        // The next connection makes it again, and still keeps others out.
        auto c = Database::open(path, true, false);
        QVERIFY(QFileInfo::exists(lck));
        QCOMPARE(inChild([&] { return errorOf([&] { Database::open(path, false, true); }); }),
                 OpenedExclusively);
        c->close();
        QVERIFY(!QFileInfo::exists(lck));
    }

    // Exclusive connections of several processes, each reading a value and writing it back
    // one higher in two statements, never overlap while lock files come and go.
    void exclusiveWhileLockFilesComeAndGo()
    {
        QTemporaryDir dir;
        const QString path = fresh(dir);
        // Row 1 becomes a counter starting at zero.
        Database::open(path, false, false)->execute("UPDATE T SET V='0' WHERE N=1");
        constexpr int kProcesses = 4;
        constexpr int kTurns = 40;
        std::vector<pid_t> children;
        for (int p = 0; p < kProcesses; ++p) {
            const pid_t pid = ::fork();
            QVERIFY(pid >= 0);
            if (pid == 0) {
                // A turn counts only after its close; a refused open simply tries again, so each
                // child makes exactly 40 increments.
                for (int turn = 0; turn < kTurns;) {
                    try {
                        auto db = Database::open(path, true, false);
                        auto r = db->openRecordset("SELECT V FROM T WHERE N=1");
                        // If two processes overlapped here, both could read 7 and both write 8,
                        // losing one increment.
                        const int v = r->field(0).value().toString().toInt();
                        r->close();
                        db->execute("UPDATE T SET V=? WHERE N=1", {QString::number(v + 1)});
                        db->close();
                        ++turn;
                    } catch (const runtime::Error &e) {
                        // Refusals are expected; any other error ends the child with status 1,
                        // which the parent checks below.
                        if (e.number() != FileInUse && e.number() != OpenedExclusively)
                            ::_exit(1);
                    }
                }
                ::_exit(0);
            }
            children.push_back(pid);
        }
        for (const pid_t pid : children) {
            int status = 0;
            QCOMPARE(::waitpid(pid, &status, 0), pid);
            QVERIFY(WIFEXITED(status));
            QCOMPARE(WEXITSTATUS(status), 0);
        }
        // 4 processes times 40 turns must give "160/1"; a lost increment leaves less.
        QCOMPARE(valueOfRow1(path), QStringLiteral("%1/1").arg(kProcesses * kTurns));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"QZ110_BDE.MDB"});
    }

    // The lock file made under a strict umask still serves every user who may open the file.
    void lockFileForOtherUsers()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to open the file as another user");
        QTemporaryDir dir;
        // QTemporaryDir creates a directory only its owner can enter; the other user must reach
        // the file and create a journal beside it.
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0777) == 0);
        const QString path = fresh(dir);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0666) == 0);
        // Under this mask an ordinary creation with 0666 would end as 0600. The mask belongs to
        // the whole process, so it is put back right after the open.
        const mode_t old = ::umask(077);
        auto holder = Database::open(path, true, false);
        ::umask(old);
        struct stat lock;
        QVERIFY(::stat(QFile::encodeName(Database::lockFilePath(path)).constData(), &lock) == 0);
        QCOMPARE(int(lock.st_mode & 0777), 0666);
        // Refused, not slipped past the exclusive holder.
        QCOMPARE(
            inChild([&] { return errorOf([&] { Database::open(path, false, true); }); }, kNobody),
            OpenedExclusively);
        holder->close();
        QCOMPARE(inChild(
                     [&] {
                         return errorOf([&] {
                             auto db = Database::open(path, false, false);
                             db->execute("UPDATE T SET V='otro' WHERE N=1");
                         });
                     },
                     kNobody),
                 0);
        QCOMPARE(valueOfRow1(path), QString("otro/1"));
    }

    // Even a read-only open must roll the interrupted transaction back, which means writing to the
    // file.
    void readOnlyOpenAfterKilledCommit()
    {
        QTemporaryDir dir;
        const QString path = fresh(dir);
        QVERIFY(killedMidCommit(path));
        std::shared_ptr<Database> db;
        QCOMPARE(errorOf([&] { db = Database::open(path, false, true); }), 0);
        auto rs = db->openRecordset("SELECT V FROM T WHERE N = 1");
        QCOMPARE(rs->field(0).value().toString(), QString("antes"));
        db->close();
        // Checked before valueOfRow1 opens the file, so the recovery can't be the work of that
        // later read.
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
        QCOMPARE(valueOfRow1(path), QString("antes/1"));
    }

    // The other user can read the database and its journal but can change neither the file nor the
    // directory, so the rollback is out of reach.
    void killedCommitNotWritableHere()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to open the file as another user");
        QTemporaryDir dir;
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        const QString path = fresh(dir);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        QVERIFY(killedMidCommit(path));
        QVERIFY(::chmod(QFile::encodeName(path + "-journal").constData(), 0644) == 0);
        const int answer = inChild(
            [&] {
                QString text;
                const int number = errorOf([&] { Database::open(path, false, true); }, &text);
                // Folds error number and message into one int for the pipe: 1 when both match,
                // otherwise the number itself to show in the failure.
                return number == CannotOpen && text.contains("necesita recuperarse") ? 1 : number;
            },
            kNobody);
        QCOMPARE(answer, 1);
        // Its owner's open then recovers it.
        QCOMPARE(errorOf([&] { Database::open(path, false, true)->close(); }), 0);
        QCOMPARE(valueOfRow1(path), QString("antes/1"));
    }
};

QZ_REGISTER_TEST(tst_DatabaseLocks)
#include "tst_DatabaseLocks.moc"
