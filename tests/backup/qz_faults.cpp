// Fault runs, by hand (minutes; full-disk runs need root):
//   qz_faults kill <runs>     kill -9 at a random moment of an INI write, a backup save, a
//                             restore and a database commit; counts half-written or mixed results
//   qz_faults procs <runs>    2 and 8 processes on one INI and one database: lost updates and
//                             double grants
//   qz_faults fulldisk        each writer on a full tmpfs: false successes
// Every figure printed but the kill counts should be 0: the exit code is 1 when one is not
// (something lost, doubled, half-written or left behind), 77 when a run could not be made
// (the full-disk run without root), 0 otherwise.

#include "../support/SmallFileSystem.h"
#include "Choosers.h"
#include "DialogDriver.h"
#include "TestSupport.h"
#include "backup/clsGestorCopiaSeguridad.h"
#include "externals/clsZelMD5.h"
#include "platform/AtomicFile.h"
#include "platform/CodePages.h"
#include "platform/MessageService.h"
#include "platform/Profile.h"
#include "platform/TempFiles.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/dcl/Dcl.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace backup;
using testsupport::randomBytes;

namespace {

// A file that cannot be opened reads as empty, so one lost in a kill compares unequal to its
// expected bytes and is counted.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening for writing truncates, so nothing of a longer earlier file stays behind the new bytes.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Saving and restoring share these values, so a copy is restored under the same model, year and
// key it was made with.
void prepare(clsGestorCopiaSeguridad &g, const QString &ruta)
{
    g.strIdioma = QStringLiteral("C");
    g.strClave = QStringLiteral("COP_110/111_2004");
    g.strModelo = QStringLiteral("110");
    g.intEjercicio = 2004;
    g.strRuta = ruta;
}

bool save(const QString &live, const QString &copies, const QString &name)
{
    clsGestorCopiaSeguridad g;
    prepare(g, live);
    g.booAgregarFichero(QString(), "QZ110_BDE.mdb");
    g.booAgregarFichero("SUB", "Binario.dat");
    // The answer has to be armed before booSalvar: that call blocks in its modal window, and the
    // driver's timer fires from the window's own event loop.
    backuptest::answerSave(copies, name);
    QString path;
    bool cancelled = false;
    const bool saved = g.booSalvar(path, cancelled) && !cancelled;
    // A chooser that did not open is not waited for by the next run.
    testsupport::clearModals();
    return saved;
}

// answerRestore cancels the chooser when the copy is not listed, so a missing copy ends as false
// here instead of leaving the window open.
bool restore(const QString &live, const QString &copy)
{
    clsGestorCopiaSeguridad g;
    prepare(g, live);
    g.booAgregarFichero(QString(), "QZ110_BDE.mdb");
    g.booAgregarFichero("SUB", "Binario.dat");
    backuptest::answerRestore(copy);
    bool cancelled = false;
    const bool restored = g.booRestaurar(cancelled) && !cancelled;
    testsupport::clearModals();
    return restored;
}

// The figures that should be 0, added up over the whole run, and the runs not made.
int g_faults = 0;
bool g_skipped = false;

// Hands the figure back so that it can be counted while it is being printed; each figure must
// therefore pass through once only. The absolute value keeps opposite signs from cancelling: 3
// lost and 3 doubled updates (3 and -3) add 6.
int fault(int figure)
{
    g_faults += figure < 0 ? -figure : figure;
    return figure;
}

// Runs `work` in a child and kills it after a random delay up to `maxMs`; true when the
// kill came before the work ended.
bool killDuring(const std::function<void()> &work, int maxMs)
{
    // The child starts with a copy of the parent's objects. It leaves by _exit or by the kill, so
    // no destructor runs in it and the parent's temporary folders are not deleted under it.
    const pid_t pid = ::fork();
    if (pid == 0) {
        work();
        ::_exit(0);
    }
    ::usleep(useconds_t(QRandomGenerator::global()->bounded(maxMs * 1000)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that finished first stays a zombie until waitpid, so the late kill hits no other
    // process; its status then shows a normal exit and the run is not counted as killed.
    return WIFSIGNALED(status);
}

int tempLeftovers(const QString &folder)
{
    const QStringList left =
        QDir(folder).entryList({"ZEL*.TMP", "*.~*"}, QDir::Files | QDir::Hidden);
    if (qEnvironmentVariableIsSet("QZ_FAULTS_VERBOSE") && !left.isEmpty())
        std::printf("  left in %s: %s\n", qPrintable(folder), qPrintable(left.join(' ')));
    return int(left.size());
}

// ---- kill -9 ----

void killIni(int runs)
{
    QTemporaryDir dir;
    // The file stays from run to run, so each child goes on from whatever the previous kill left.
    const QString ini = dir.filePath("QZ.INI");
    int bad = 0, killedMid = 0;
    for (int run = 0; run < runs; ++run) {
        // Every state the file may be in: keys K0..K<n> of one writer, in order.
        killedMid += killDuring(
            [&] {
                // Endless, so that only the kill stops it. Keys repeat after 200 writes and values
                // change length, which makes the file both grow and shrink: write 0 stores K0=v0,
                // and write 200 stores K0 again with seven v and 200.
                for (int i = 0;; ++i)
                    platform::profile::writeString(ini, "Datos", "K" + QString::number(i % 200),
                                                   QString(i % 97 + 1, QLatin1Char('v')) +
                                                       QString::number(i));
            },
            30);
        QString text;
        // No file at all is no fault, since the kill may come before the first write; a file that
        // exists but cannot be read is one.
        if (QFileInfo::exists(ini) && !platform::readAnsiFile(ini, text))
            ++bad;
        const QStringList lines = text.split("\r\n", Qt::SkipEmptyParts);
        // Whole means the section line first and then nothing but complete entries. A line cut
        // before its number, such as K5=vv, does not match.
        bool whole = lines.isEmpty() || lines.first() == "[Datos]";
        for (qsizetype i = 1; i < lines.size(); ++i)
            whole = whole && QRegularExpression("^K\\d+=v+\\d+$").match(lines[i]).hasMatch();
        bad += !whole;
    }
    // The next write sweeps what the kills left.
    platform::profile::writeString(ini, "Datos", "fin", "1");
    std::printf("INI write    killed %d/%d, half-written %d, temporaries left %d\n", killedMid,
                runs, fault(bad), fault(tempLeftovers(dir.path())));
}

void killBackup(int runs)
{
    QTemporaryDir dir;
    const QString live = dir.filePath("trabajo");
    const QString copies = dir.filePath("copias");
    QDir().mkpath(live + "/SUB");
    QDir().mkpath(copies);
    // Four seeds give four different contents, so old and new cannot be mistaken for each other.
    // The live folder starts with the new ones, which are what the good copy will hold; the
    // restore runs put the old ones back first.
    const QByteArray oldDb = randomBytes(300000, 1), oldBin = randomBytes(200000, 2);
    const QByteArray newDb = randomBytes(300000, 3), newBin = randomBytes(200000, 4);
    writeAll(live + "/QZ110_BDE.mdb", newDb);
    writeAll(live + "/SUB/Binario.dat", newBin);
    // Kept out of this process, so that each child is a process's first use of its folders.
    const auto timed = [](const std::function<bool()> &work) {
        QElapsedTimer t;
        t.start();
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(work() ? 0 : 1);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The time is at least 2 ms, so the random delay has a range to fall in; -1 tells that the
        // work failed.
        return WEXITSTATUS(status) == 0 ? std::max<int>(2, int(t.elapsed())) : -1;
    };
    // Kills are spread over the measured length of one undisturbed save, so they can fall at its
    // start, middle or end.
    const int saveMs = timed([&] { return save(live, copies, "buena"); });
    if (saveMs < 0) {
        std::printf("backup: the reference save failed\n");
        fault(1);
        return;
    }
    const int restoreMs = timed([&] { return restore(live, copies + "/buena.ZEL"); });
    // The _bak folders go now and again after each run, so no killed restore starts with those of
    // an earlier one.
    QDir(live + "/_bak").removeRecursively();
    QDir(live + "/SUB/_bak").removeRecursively();
    const QString good = copies + "/buena.ZEL";
    const QByteArray goodBytes = readAll(good);

    int badSave = 0, killedSave = 0;
    for (int run = 0; run < runs; ++run) {
        // Removed first, so that a copy found after the kill can only come from this run.
        QFile::remove(copies + "/otra.ZEL");
        killedSave += killDuring([&] { save(live, copies, "otra"); }, saveMs);
        // The copy is there whole or not at all.
        if (QFileInfo::exists(copies + "/otra.ZEL")) {
            const QByteArray made = readAll(copies + "/otra.ZEL");
            // Both copies were made from the same live files, so they must agree in size and in
            // everything from byte 140 on; the first 140 bytes are not compared.
            badSave += made.size() != goodBytes.size() || made.mid(140) != goodBytes.mid(140);
        }
    }
    // A save in a new process sweeps what the killed saves left beside the copies.
    const pid_t sweeper = ::fork();
    // Its result is not looked at: only what remains in the folders afterwards counts.
    if (sweeper == 0)
        ::_exit(save(live, copies, "barrido") ? 0 : 1);
    ::waitpid(sweeper, nullptr, 0);
    std::printf("backup save  killed %d/%d, half-written %d, temporaries left %d (copies), "
                "%d (temp folder)\n",
                killedSave, runs, fault(badSave), fault(tempLeftovers(copies)),
                fault(tempLeftovers(QDir::tempPath())));

    int mixed = 0, killedRestore = 0;
    for (int run = 0; run < runs; ++run) {
        // Each run starts from the old contents, so afterwards old means untouched and new means
        // fully restored.
        writeAll(live + "/QZ110_BDE.mdb", oldDb);
        writeAll(live + "/SUB/Binario.dat", oldBin);
        killedRestore += killDuring([&] { restore(live, good); }, restoreMs);
        // Mended by the next use of the manager in that folder.
        const pid_t mender = ::fork();
        if (mender == 0) {
            platform::ScopedMessageRecorder recorder;
            clsGestorCopiaSeguridad g;
            // Recovery is given the folder alone, without model, year or key.
            g.strRuta = live;
            ::_exit(g.booRecuperarRestauracion() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(mender, &status, 0);
        const QByteArray db = readAll(live + "/QZ110_BDE.mdb");
        const QByteArray bin = readAll(live + "/SUB/Binario.dat");
        const bool allOld = db == oldDb && bin == oldBin;
        const bool allNew = db == newDb && bin == newBin;
        // The two files have to change together: a new database beside an old Binario.dat is a
        // fault, and so is a missing file, which reads as empty. A mender that reports failure
        // counts even when the files agree.
        mixed += !(allOld || allNew) || WEXITSTATUS(status) != 0;
        QDir(live + "/_bak").removeRecursively();
        QDir(live + "/SUB/_bak").removeRecursively();
    }
    const pid_t sweeper2 = ::fork();
    if (sweeper2 == 0) {
        // Only the calls matter here. The file under each returned name is removed at once, so
        // this step adds nothing to the leftovers counted next.
        QFile::remove(platform::tempFileName(live, "ZEL"));
        QFile::remove(platform::tempFileName(live + "/SUB", "ZEL"));
        ::_exit(0);
    }
    ::waitpid(sweeper2, nullptr, 0);
    std::printf("restore      killed %d/%d, mixed or unmended %d, temporaries left %d\n",
                killedRestore, runs, fault(mixed),
                fault(tempLeftovers(live) + tempLeftovers(live + "/SUB")));
}

bool buildDb(const QString &path, const char *sql)
{
    // A database from before would make CREATE TABLE fail, and sqlite3_exec stops at the first
    // statement in error.
    QFile::remove(path);
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    const bool ok = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The first field of the first row as text, which is why the callers compare with "1" and "ok".
QString scalar(platform::db::Database &db, const QString &sql)
{
    auto rs = db.openRecordset(sql);
    return rs->field(0).value().toString();
}

void killCommit(int runs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("QZ110_BDE.MDB");
    // A and B start equal and each transaction raises both by one, so they are equal in any state
    // that was committed whole.
    buildDb(path, "CREATE TABLE A (N INTEGER); CREATE TABLE B (N INTEGER);"
                  "INSERT INTO A VALUES (0); INSERT INTO B VALUES (0);"
                  "CREATE TABLE R (X TEXT);");
    int bad = 0, killed = 0;
    for (int run = 0; run < runs; ++run) {
        killed += killDuring(
            [&] {
                // When the database cannot be opened the child ends by itself, and the run is not
                // counted as killed.
                try {
                    auto db = platform::db::Database::open(path, false, false);
                    for (;;) {
                        platform::db::Transaction t(*db);
                        db->execute("UPDATE A SET N = N + 1");
                        // Three rows of 600 hexadecimal digits each, between the two updates, give
                        // the transaction more pages to write and a kill more chances to land
                        // between A and B.
                        db->execute("INSERT INTO R SELECT hex(randomblob(300)) FROM "
                                    "(SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3)");
                        db->execute("UPDATE B SET N = N + 1");
                        t.commit();
                    }
                } catch (...) {
                }
            },
            60);
        try {
            // Read-only first: a killed commit must not stop it.
            auto db = platform::db::Database::open(path, false, true);
            // SQLite answers the comparison with 1 or 0, so A at 6 and B at 5 gives 0 and counts
            // as mixed. The same database serves all the runs, so damage that lasts is counted
            // again in each later run.
            bad += scalar(*db, "SELECT (SELECT N FROM A) = (SELECT N FROM B)") != "1" ||
                   scalar(*db, "PRAGMA integrity_check") != "ok";
        } catch (...) {
            ++bad;
        }
    }
    std::printf("commit       killed %d/%d, mixed or unreadable %d\n", killed, runs, fault(bad));
}

// ---- several processes ----

void procsIni(int processes, int keys)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("RED.INI");
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Each key has one writer, so its final value is known, while processes share sections
            // and the file: with 8 processes, 0, 3 and 6 all write to S0. A key can then only go
            // missing when one process writes back a file without another's change.
            for (int k = 0; k < keys; ++k)
                platform::profile::writeString(ini, "S" + QString::number(p % 3),
                                               QString("P%1K%2").arg(p).arg(k), QString::number(k));
            ::_exit(0);
        }
        children.push_back(pid);
    }
    // All writers must have ended before the file is read, or a key not yet written would look
    // lost.
    for (pid_t pid : children)
        ::waitpid(pid, nullptr, 0);
    int lost = 0;
    // The default "lost" is no number, so a missing key differs from its expected value just as a
    // wrong one does.
    for (int p = 0; p < processes; ++p)
        for (int k = 0; k < keys; ++k)
            lost += platform::profile::getString(ini, "S" + QString::number(p % 3),
                                                 QString("P%1K%2").arg(p).arg(k),
                                                 "lost") != QString::number(k);
    std::printf("INI, %d processes x %d keys: lost updates %d\n", processes, keys, fault(lost));
}

void procsDb(int processes, int rounds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("QZ110_BDE.MDB");
    buildDb(path, "CREATE TABLE C (N INTEGER); INSERT INTO C VALUES (0);");
    const QString link = dir.filePath("ENLACE.MDB");
    // A second name for the same file, so that about half of the opens go through the link:
    // exclusion has to hold for the file, not for the path used.
    QFile::link(path, link);
    // Two witnesses kept apart from the database's own locking: the marker exists while an
    // exclusive open lasts, and the count file holds one byte for each shared open.
    const QByteArray marker = QFile::encodeName(dir.filePath("exclusive.marker"));
    const QByteArray sharedCount = QFile::encodeName(dir.filePath("shared.count"));
    std::vector<pid_t> children;
    // Created before the forks so that each child inherits the writing end.
    int pipes[2];
    (void)!::pipe(pipes);
    for (int p = 0; p < processes; ++p) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            int doubles = 0, increments = 0;
            // A seed for each process gives them different sequences of opens that are the same in
            // each run of the program.
            QRandomGenerator g(quint32(p + 1));
            for (int r = 0; r < rounds; ++r) {
                // About one open in four is exclusive.
                const bool exclusive = g.bounded(4) == 0;
                const QString name = g.bounded(2) ? path : link;
                // A refused open is a legitimate answer here: the round passes without adding to
                // either count.
                try {
                    auto db = platform::db::Database::open(name, exclusive, false);
                    if (exclusive) {
                        // Nobody else may be inside: neither another exclusive nor a shared.
                        const int fd =
                            ::open(marker.constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
                        // O_CREAT with O_EXCL fails when the file exists, so a marker already
                        // there means two exclusive opens at once.
                        if (fd < 0)
                            ++doubles;
                        else
                            ::close(fd);
                        // A file not yet created has size 0, so this is right before the first
                        // shared open as well.
                        if (QFileInfo(QFile::decodeName(sharedCount)).size() > 0)
                            ++doubles;
                        ::usleep(200);
                        ::unlink(marker.constData());
                    } else {
                        // Seen from the other side: the marker of an exclusive open must not be
                        // there once a shared one was granted.
                        if (::access(marker.constData(), F_OK) == 0)
                            ++doubles;
                        // One byte in the count file for as long as this shared open lasts.
                        struct Presence
                        {
                            QString path;
                            int fd;
                            // The file lock keeps arrivals and departures apart. Without it, a
                            // byte added between the destructor's reading of the size and its
                            // resize would be cut off, and a later exclusive open could miss a
                            // shared one still inside.
                            explicit Presence(const QString &p) : path(p)
                            {
                                fd = ::open(QFile::encodeName(p).constData(),
                                            O_CREAT | O_WRONLY | O_APPEND, 0600);
                                ::flock(fd, LOCK_EX);
                                (void)!::write(fd, "x", 1);
                                ::flock(fd, LOCK_UN);
                            }
                            ~Presence()
                            {
                                ::flock(fd, LOCK_EX);
                                QFile f(path);
                                f.resize(std::max<qint64>(0, f.size() - 1));
                                ::flock(fd, LOCK_UN);
                                ::close(fd);
                            }
                        } presence(QFile::decodeName(sharedCount));
                        // Declared after db and presence, so it is destroyed first, then the byte
                        // goes, and the database closes last: the count never claims a shared open
                        // that has already ended.
                        platform::db::Transaction t(*db);
                        db->execute("UPDATE C SET N = N + 1");
                        t.commit();
                        // Counted only once commit has returned, so an update that raised is not
                        // expected in the table.
                        ++increments;
                    }
                } catch (...) {
                }
            }
            // Eight bytes or so fit well within what a pipe writes in one piece, so the results of
            // different children do not mix.
            const int result[2] = {doubles, increments};
            (void)!::write(pipes[1], result, sizeof result);
            ::_exit(0);
        }
        children.push_back(pid);
    }
    int doubles = 0, increments = 0;
    // One read for each child, in whatever order they finish; only the sums are needed.
    for (size_t i = 0; i < children.size(); ++i) {
        int result[2] = {0, 0};
        (void)!::read(pipes[0], result, sizeof result);
        doubles += result[0];
        increments += result[1];
    }
    for (pid_t pid : children)
        ::waitpid(pid, nullptr, 0);
    auto db = platform::db::Database::open(path, false, true);
    // With 100 updates made, 98 counted gives 2 lost, and 101 gives -1, which fault() still adds
    // as 1.
    const int counted = scalar(*db, "SELECT N FROM C").toInt();
    // Fewer counted than made is a lost update, more a doubled one.
    std::printf("database, %d processes x %d opens (through a link too): double grants %d, "
                "lost (or, below 0, doubled) updates %d\n",
                processes, rounds, fault(doubles), fault(increments - counted));
}

// ---- full disk ----

void fullDisk()
{
    testsupport::SmallFileSystem fs("1m");
    if (!fs.mounted()) {
        std::printf("full disk: skipped (%s)\n", qPrintable(fs.reason()));
        // A skipped run is no fault, but main must not report it as a success either.
        g_skipped = true;
        return;
    }
    const QString target = fs.filePath("OBJETIVO.DAT");
    // Contents that are also a valid INI file, since the settings writer has to add its key to
    // them.
    const QByteArray old = "[Datos]\r\nClave=antiguo\r\n";
    const QByteArray big = randomBytes(300000, 9);
    // The packed stream lies outside the small file system, so it takes none of its room and can
    // be read when that is full.
    QTemporaryDir elsewhere;
    const QString stream = elsewhere.filePath("flujo.dcl");
    QByteArray packed;
    platform::dcl::implode(big, packed, platform::dcl::Mode::Binary);
    writeAll(stream, packed);
    struct Writer
    {
        const char *name;
        std::function<bool()> write;
        std::function<bool(const QByteArray &)> written; // the new contents are there whole
    };
    const std::vector<Writer> writers = {
        {"settings file",
         [&] {
             return platform::profile::writeString(target, "Datos", "Nueva", QString(2000, 'x'));
         },
         [&](const QByteArray &b) {
             // The old entries must still be there in front of the new one: a file holding the new
             // key alone is not whole.
             return b.startsWith(old) && b.contains("Nueva=" + QByteArray(2000, 'x'));
         }},
        {"text file", [&] { return platform::writeAnsiFile(target, QString(5000, 'x')); },
         [&](const QByteArray &b) { return b == QByteArray(5000, 'x'); }},
        {"atomic file", [&] { return platform::replaceFile(target, big); },
         [&](const QByteArray &b) { return b == big; }},
        {"codec output", [&] { return platform::dcl::explodeFile(stream, target) == 0; },
         [&](const QByteArray &b) { return b == big; }},
        {"sealed file",
         [&] {
             externals::clsZelMD5 seal;
             seal.setBooUtilizarTemporal(false);
             return seal.booCodificarFichero(target);
         },
         [&](const QByteArray &b) { return b.startsWith(old) && b.size() == old.size() + 35; }},
    };
    int falseSuccess = 0, damaged = 0, refusals = 0;
    for (const Writer &w : writers) {
        // Three amounts of free room for five writers make the 15 writes of the report. 100000
        // bytes can take the 2000 and 5000 character texts but not the 300000 bytes of big.
        for (qint64 leave : {qint64(0), qint64(4096), qint64(100000)}) {
            // The room is given back first, or writing the old contents could itself fail and
            // spoil the comparison.
            fs.unfill();
            writeAll(target, old);
            fs.fillLeaving(leave);
            const bool answered = w.write();
            const QByteArray now = readAll(target);
            // Refusing is a correct answer on a full disk. The faults are a success without the
            // whole new contents, and a refusal after which the old file is no longer intact.
            falseSuccess += answered && !w.written(now);
            damaged += !answered && now != old;
            refusals += !answered;
        }
    }
    // The backup save onto a full disk.
    fs.unfill();
    QTemporaryDir work;
    QDir().mkpath(work.filePath("SUB"));
    writeAll(work.filePath("QZ110_BDE.mdb"), big);
    writeAll(work.filePath("SUB/Binario.dat"), big.left(1000));
    fs.fillLeaving(100000);
    platform::ScopedMessageRecorder recorder;
    // 300000 random bytes do not compress into 100000, so a save that reports success here cannot
    // be true.
    if (save(work.path(), fs.path(), "copia"))
        ++falseSuccess;
    std::printf("full disk: false successes %d, refusals that damaged the old file %d "
                "(refusals %d of 15 writes, and the backup save)\n",
                fault(falseSuccess), fault(damaged), refusals);
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication, which picks its platform plugin when constructed; offscreen lets
    // the choosers open without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A temporary folder of its own, so that what is left there is ours to count.
    QTemporaryDir tmp;
    // Set after tmp was made in the usual place and before any run, so that this process and its
    // children resolve the temporary folder to it.
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    platform::ScopedMessageRecorder recorder; // answers every question Yes
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const int runs = argc > 2 ? std::atoi(argv[2]) : 200;
    if (mode == "kill") {
        killIni(runs);
        killBackup(runs);
        killCommit(runs);
    } else if (mode == "procs") {
        // The INI rounds are fixed at 400 writes each; the argument only scales the database
        // rounds, where the default 200 gives 1000 opens for each process.
        procsIni(2, 200);
        procsIni(8, 50);
        procsDb(2, runs * 5);
        procsDb(8, runs * 5);
    } else if (mode == "fulldisk") {
        fullDisk();
    } else {
        std::fprintf(stderr, "qz_faults kill|procs|fulldisk [runs]\n");
        return 2;
    }
    // Faults are looked at before the skip, so a run that was only partly made still reports what
    // it found.
    if (g_faults > 0) {
        std::printf("qz_faults: %d faults\n", g_faults);
        return 1;
    }
    return g_skipped ? 77 : 0;
}
