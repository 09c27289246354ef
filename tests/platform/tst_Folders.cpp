/*
 * Runs path handling, folder lookup, copying in place, caseless file search and lock files against
 * a real file system. Each test and each data row runs between init and cleanup, which clear the
 * environment variables that steer the lookups, point HOME into a fresh temporary folder and later
 * put the old values back. Files are made under that folder, so the user's own settings and data
 * stay out of play. Functions ending in _data supply the rows for the test of the same name.
 */
#include "ReadOnlyFolder.h"
#include "TestRegistry.h"
#include "platform/Folders.h"
#include "platform/Profile.h"
#include "platform/TempFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {
// Any variable that a test here sets must be in this list, or its value would leak into the tests
// that follow.
const char *const kVariables[] = {"QZ_PROGRAM_DIR", "QZ_WINDOWS_DIR", "XDG_CONFIG_HOME",
                                  "XDG_DATA_HOME",  "HOME",           "TMPDIR"};
}

class tst_Folders : public QObject
{
    Q_OBJECT

private:
    // Holds nullopt for a variable that was not set. That differs from one set to an empty value,
    // and cleanup has to restore either state exactly.
    QHash<QByteArray, std::optional<QByteArray>> m_saved;
    // Null outside the span from init to cleanup. A new folder for each row means no row sees the
    // files of the one before.
    std::unique_ptr<QTemporaryDir> m_dir;

    // Only builds the path and makes nothing, so tests can also use it for names that must not
    // exist.
    QString sub(const QString &name) const { return m_dir->filePath(name); }

private Q_SLOTS:
    void init()
    {
        // The old value is saved before the variable is cleared; the other order would lose it.
        for (const char *name : kVariables) {
            m_saved[name] =
                qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
            qunsetenv(name);
        }
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Comes after the loop, which would otherwise save this value as the user's own and then
        // clear it. The folder itself is not made, so lookups must cope with a HOME that does not
        // exist yet.
        qputenv("HOME", QFile::encodeName(sub("home")));
        setProgramName(QStringLiteral("quelvix"));
    }

    void cleanup()
    {
        // Qt Test calls cleanup after a failed test too, so the environment is restored whatever
        // the outcome.
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            if (it.value())
                qputenv(it.key().constData(), *it.value());
            else
                qunsetenv(it.key().constData());
        }
        setProgramName(QString());
        m_dir.reset();
    }

    void paths_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("expected");
        // The values must be streamed in the order in which the columns were added above.
        auto row = [](const char *name, const char *function, const QString &a, const QString &b,
                      const QString &expected) {
            QTest::newRow(name) << QString::fromLatin1(function) << a << b << expected;
        };
        row("native", "native", "C:\\QZ\\Datos\\Mi.INI", "", "C:/QZ/Datos/Mi.INI");
        // Each backslash becomes one slash and runs are not merged: the two backslashes before c
        // come out as two slashes.
        row("native mixed", "native", "/tmp\\a/b\\\\c", "", "/tmp/a/b//c");
        row("join plain", "join", "/a", "b.ini", "/a/b.ini");
        row("join separators both sides", "join", "/a\\", "\\b\\c", "/a/b/c");
        // Unlike native, join removes the whole run of separators at the seam and puts in a single
        // one, so "/a//" and "//b" give "/a/b".
        row("join many separators", "join", "/a//", "//b", "/a/b");
        row("join root", "join", "/", "b", "/b");
        // With nothing in front no separator is added, since a leading slash would turn the
        // relative "b/c" into an absolute path.
        row("join nothing before", "join", "", "b\\c", "b/c");
        // An empty second part still gets the separator, so the result names the inside of the
        // folder.
        row("join nothing after", "join", "/a", "", "/a/");
        row("trailing added", "withTrailingSeparator", "\\a\\b", "", "/a/b/");
        row("trailing kept", "withTrailingSeparator", "/a/", "", "/a/");
        // Empty stays empty; adding a slash here would turn "no folder" into the root.
        row("trailing of nothing", "withTrailingSeparator", "", "", "");
        row("file name backslash", "fileName", "C:\\QZ\\BDL.MDB", "", "BDL.MDB");
        row("file name mixed", "fileName", "/a\\b/c.txt", "", "c.txt");
        row("file name alone", "fileName", "c.txt", "", "c.txt");
        row("file name of folder", "fileName", "/a/b/", "", "");
        row("folder backslash", "folderOf", "C:\\QZ\\BDL.MDB", "", "C:/QZ");
        row("folder mixed", "folderOf", "/a/b\\c.txt", "", "/a/b");
        // A name without a separator has no folder part, which is reported as empty and not as
        // ".".
        row("folder of bare name", "folderOf", "c.txt", "", "");
        // Here the slash is itself the folder, so it is kept, while "/a/b/c.txt" would lose the
        // one before the name.
        row("folder at root", "folderOf", "/c.txt", "", "/");
    }

    void paths()
    {
        QFETCH(QString, function);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, expected);
        QString got;
        // The row names the function to call. Any name not matched by the first four comparisons
        // ends in folderOf, so a misspelt row would test that one.
        if (function == QLatin1String("native"))
            got = path::native(a);
        else if (function == QLatin1String("join"))
            got = path::join(a, b);
        else if (function == QLatin1String("withTrailingSeparator"))
            got = path::withTrailingSeparator(a);
        else if (function == QLatin1String("fileName"))
            got = path::fileName(a);
        else
            got = path::folderOf(a);
        QCOMPARE(got, expected);
    }

    void joinThree() { QCOMPARE(path::join("/a\\", "b", "\\c.txt"), QStringLiteral("/a/b/c.txt")); }

    void programFolder_data()
    {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<QString>("expected");
        // The null byte array tells the test to leave the variable unset, so the lookup falls back
        // to the place of the executable.
        QTest::newRow("executable's folder")
            << QByteArray() << QCoreApplication::applicationDirPath();
        // The trailing slash is dropped, so callers get the same form whichever way the setting
        // was written.
        QTest::newRow("overridden") << QByteArray("/opt/qz/programa/") << "/opt/qz/programa";
        QTest::newRow("overridden, backslashes") << QByteArray("\\srv\\qz") << "/srv/qz";
    }

    void programFolder()
    {
        QFETCH(QByteArray, setting);
        QFETCH(QString, expected);
        if (!setting.isNull())
            qputenv("QZ_PROGRAM_DIR", setting);
        QCOMPARE(platform::programFolder(), expected);
    }

    void configFolders_data()
    {
        QTest::addColumn<QString>("windowsSetting");
        QTest::addColumn<QString>("xdgSetting");
        QTest::addColumn<QString>("expected");
        QTest::newRow("under home") << ""
                                    << ""
                                    << "home/.config/quelvix";
        QTest::newRow("XDG") << ""
                             << "xdg"
                             << "xdg/quelvix";
        // "rel" is a mark and not a folder: configFolders replaces it with a path that does not
        // start at the root. Such a value counts as not set.
        QTest::newRow("relative XDG ignored") << ""
                                              << "rel"
                                              << "home/.config/quelvix";
        // The override is taken whole and wins over XDG; the program name is not appended to it,
        // so the result is "win" and not "win/quelvix".
        QTest::newRow("overridden") << "win"
                                    << "xdg"
                                    << "win";
    }

    void configFolders()
    {
        QFETCH(QString, windowsSetting);
        QFETCH(QString, xdgSetting);
        QFETCH(QString, expected);
        if (!windowsSetting.isEmpty())
            qputenv("QZ_WINDOWS_DIR", QFile::encodeName(sub(windowsSetting)));
        if (xdgSetting == QLatin1String("rel"))
            qputenv("XDG_CONFIG_HOME", "relative/config");
        else if (!xdgSetting.isEmpty())
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(sub(xdgSetting)));
        // Makes the later checks meaningful: the folder is absent before the first lookup, so
        // whatever appears was made by the calls under test.
        QVERIFY(!QFileInfo::exists(sub(expected)));
        QCOMPARE(windowsFolder(), sub(expected));
        QCOMPARE(systemFolder(), windowsFolder());
        // Asking makes nothing; a setting written there makes the folder.
        QVERIFY(!QFileInfo::exists(sub(expected)));
        const QString zel = windowsFolder() + "/ZEL.INI";
        // Reading from a folder that does not exist yields the default and must not make the
        // folder as a side effect.
        QCOMPARE(platform::profile::getString(zel, "OPCIONES IMPRESION", "Impresora", "x"), "x");
        QVERIFY(!QFileInfo::exists(sub(expected)));
        QVERIFY(platform::profile::writeString(zel, "OPCIONES IMPRESION", "Impresora", "P"));
        QVERIFY(QFileInfo(sub(expected)).isDir());
        QCOMPARE(platform::profile::getString(zel, "OPCIONES IMPRESION", "Impresora", "x"), "P");
    }

    void dataFolder()
    {
        // HOME decides as long as XDG_DATA_HOME is unset; the next step sets it and the answer
        // changes at once, so the value is not kept between calls.
        QCOMPARE(userDataFolder(), sub("home/.local/share/quelvix"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(sub("data")));
        QCOMPARE(userDataFolder(), sub("data/quelvix"));
        // Unlike the settings folder, this one is made just by asking for it.
        QVERIFY(QFileInfo(sub("data/quelvix")).isDir());
    }

    void programName()
    {
        QCOMPARE(platform::programName(), QStringLiteral("quelvix"));
        // An empty name removes the override, and the application's own name is used again.
        // cleanup relies on the same rule.
        setProgramName(QString());
        QCOMPARE(platform::programName(), QStringLiteral("qztest")); // the test's application
    }

    void writableProgramFolder()
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(sub("data")));
        QVERIFY(QDir().mkpath(sub("prog")));
        qputenv("QZ_PROGRAM_DIR", QFile::encodeName(sub("prog")));
        QVERIFY(isFolderWritable(sub("prog")));
        QCOMPARE(platform::writableProgramFolder(), sub("prog"));
        // Hidden entries are listed as well, so a probe file left behind by the writability check
        // would show up here.
        QCOMPARE(
            QDir(sub("prog")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());

        // A folder that does not exist counts as not writable, which sends the caller to the
        // user's data folder.
        qputenv("QZ_PROGRAM_DIR", QFile::encodeName(sub("missing")));
        QVERIFY(!isFolderWritable(sub("missing")));
        QCOMPARE(platform::writableProgramFolder(), sub("data/quelvix"));

        qputenv("QZ_PROGRAM_DIR", QFile::encodeName(sub("prog")));
        testsupport::ReadOnlyFolder soloLectura(sub("prog"));
        // The folder may not become read-only under the current user or file system. The checks
        // below would then mean nothing, so the test is skipped with the reason given.
        if (!soloLectura.active())
            QSKIP(qPrintable(soloLectura.reason()));
        QVERIFY(!isFolderWritable(sub("prog")));
        QCOMPARE(platform::writableProgramFolder(), sub("data/quelvix"));
        // Restored by hand and not at the end of the scope, because the last two checks need the
        // folder writable again. They also show that the refusal is not remembered.
        soloLectura.restore();
        QVERIFY(isFolderWritable(sub("prog")));
        QCOMPARE(platform::writableProgramFolder(), sub("prog"));
    }

    void tempPath()
    {
        qputenv("TMPDIR", QFile::encodeName(m_dir->path()));
        // The result ends in a slash, so callers can append a file name directly.
        QCOMPARE(platform::tempPath(), m_dir->path() + "/");
    }

    // A TMPDIR that names no folder stays the temporary folder: nothing is made anywhere
    // else, and what would be made there fails.
    void tempPathMissing()
    {
        qputenv("TMPDIR", QFile::encodeName(sub("no/hay")));
        QCOMPARE(platform::tempPath(), sub("no/hay") + "/");
        // An empty name is how tempFileName reports failure.
        QCOMPARE(platform::tempFileName(platform::tempPath(), "ZEL"), QString());
        QVERIFY(!QFileInfo::exists(sub("no")));
    }

    // A copy in place: the destination holds the source's bytes, whatever it held before;
    // anything but a regular file at either end is refused at once, never waited on.
    void copyInPlace_data()
    {
        QTest::addColumn<QByteArray>("antes");
        QTest::addColumn<bool>("existe");
        QTest::newRow("none yet") << QByteArray() << false;
        // Longer than the 70000 bytes of the source: if the destination were not cut, 30000 old
        // bytes would remain at its end.
        QTest::newRow("longer before") << QByteArray(100000, 'x') << true;
        QTest::newRow("shorter before") << QByteArray("ab") << true;
        // The content alone cannot tell an empty file from a missing one, so the second column
        // does.
        QTest::newRow("empty before") << QByteArray() << true;
    }
    void copyInPlace()
    {
        QFETCH(QByteArray, antes);
        QFETCH(bool, existe);
        QByteArray origen;
        // 70000 bytes are more than 64 KiB, so a copy made in blocks of that size needs more than
        // one. The running alphabet makes a missing or misplaced piece visible in the comparison.
        for (int i = 0; i < 70000; ++i)
            origen += char('A' + i % 26);
        QFile f(sub("origen"));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(origen) == origen.size());
        // Closing flushes Qt's buffer; without it the copy could read a file that is still
        // incomplete.
        f.close();
        if (existe) {
            // Local to this block so that it is flushed and closed before the copy starts.
            QFile d(sub("destino"));
            QVERIFY(d.open(QIODevice::WriteOnly) && d.write(antes) == antes.size());
        }
        QVERIFY(platform::copyFileInPlace(sub("origen"), sub("destino")));
        QFile d(sub("destino"));
        QVERIFY(d.open(QIODevice::ReadOnly));
        QCOMPARE(d.readAll(), origen);
    }
    void copyInPlaceRefuses_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("FIFO destination") << "fifo destino";
        QTest::newRow("FIFO source") << "fifo origen";
        QTest::newRow("folder destination") << "carpeta";
        QTest::newRow("missing source") << "sin origen";
    }
    void copyInPlaceRefuses()
    {
        QFETCH(QString, caso);
        QFile f(sub("origen"));
        // The two excluded cases need the source name to be free, once for the FIFO made below and
        // once to stay missing.
        if (caso != "fifo origen" && caso != "sin origen") {
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("datos") == 5);
            f.close();
        }
        // No process opens the other end, so a blocking open of the FIFO would hang here instead
        // of failing.
        if (caso == "fifo origen")
            QVERIFY(::mkfifo(QFile::encodeName(sub("origen")).constData(), 0600) == 0);
        if (caso == "fifo destino")
            QVERIFY(::mkfifo(QFile::encodeName(sub("destino")).constData(), 0600) == 0);
        if (caso == "carpeta")
            QVERIFY(QDir().mkpath(sub("destino")));
        QString error;
        QVERIFY(!platform::copyFileInPlace(sub("origen"), sub("destino"), &error));
        QVERIFY(!error.isEmpty());
    }

    void findingAFileWithoutCase_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("sought");
        QTest::addColumn<QString>("found");
        QTest::newRow("exact") << QStringList{"QZ110_BDE.MDB"} << "QZ110_BDE.MDB"
                               << "QZ110_BDE.MDB";
        QTest::newRow("lower case on disk") << QStringList{"qz110_bde.mdb"} << "QZ110_BDE.MDB"
                                            << "qz110_bde.mdb";
        QTest::newRow("mixed") << QStringList{"Qz110_Bde.Mdb", "other"} << "QZ110_BDE.MDB"
                               << "Qz110_Bde.Mdb";
        QTest::newRow("exact wins") << QStringList{"bdv.mdb", "BDV.mdb"} << "BDV.mdb"
                                    << "BDV.mdb";
        // Neither file has the exact spelling, so name order decides: "B" (66) sorts before "b"
        // (98), which gives "BDV.mdb". The row needs a file system that tells the two names apart.
        QTest::newRow("first in name order") << QStringList{"bdv.MDB", "BDV.mdb"} << "Bdv.Mdb"
                                             << "BDV.mdb";
        QTest::newRow("absent") << QStringList{"QZ110_BDL.MDB"} << "QZ110_BDE.MDB"
                                << "";
        // The trailing slash asks the test to make a folder; it is cut off before the folder is
        // made. Folders are found in the same way as files.
        QTest::newRow("a folder") << QStringList{"_usuarios/"} << "_Usuarios"
                                  << "_usuarios";
    }

    void findingAFileWithoutCase()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, sought);
        QFETCH(QString, found);
        const QString folder = sub("Programa");
        QVERIFY(QDir().mkpath(folder));
        for (const QString &name : present) {
            if (name.endsWith('/')) {
                QVERIFY(QDir(folder).mkdir(name.chopped(1)));
            } else {
                QFile f(folder + '/' + name);
                QVERIFY(f.open(QIODevice::WriteOnly));
            }
        }
        QCOMPARE(findFileIgnoringCase(folder, sought),
                 found.isEmpty() ? QString() : folder + '/' + found);
        // The folder may be given with backslashes, yet the path returned has forward slashes.
        QCOMPARE(findFileIgnoringCase(QString(folder).replace('/', '\\'), sought),
                 found.isEmpty() ? QString() : folder + '/' + found);
        QCOMPARE(findFileIgnoringCase(sub("none"), sought), QString());
    }

    void lockedFiles()
    {
        const QString folder = sub("slots");
        QVERIFY(QDir().mkpath(folder));
        const QString a = folder + "/Usuario_0001.TXT";
        // The second argument allows the file to be made when it is missing, as the next checks
        // show.
        const int fd = lockfile::acquire(a, true);
        QVERIFY(fd >= 0);
        QVERIFY(QFileInfo::exists(a));
        QVERIFY(lockfile::namesOpenFile(fd, a));
        // The same process is refused as well, so the lock belongs to the open file. POSIX record
        // locks belong to the process and would have let this second call through.
        QCOMPARE(lockfile::acquire(a, true), lockfile::kHeld); // another open file
        QCOMPARE(lockfile::acquire(a, false), lockfile::kHeld);
        // The descriptor and its lock outlive the name, but they no longer guard what others find
        // under it. namesOpenFile tells the two situations apart.
        QFile::remove(a);
        QVERIFY(!lockfile::namesOpenFile(fd, a));
        const int again = lockfile::acquire(a, true); // a new file at the same name
        QVERIFY(again >= 0);
        ::close(again);
        ::close(fd);
        // A missing file that may not be made is reported like one held by somebody else; the next
        // check keeps kUnusable for a folder that is not there.
        QCOMPARE(lockfile::acquire(folder + "/missing.TXT", false), lockfile::kHeld);
        QCOMPARE(lockfile::acquire(sub("none") + "/x.TXT", true), lockfile::kUnusable);
        // The link's target does not exist. Following the link while making the file would create
        // "elsewhere", which is checked two lines below.
        QVERIFY(QFile::link(sub("elsewhere"), folder + "/Usuario_0002.TXT"));
        QCOMPARE(lockfile::acquire(folder + "/Usuario_0002.TXT", true), lockfile::kHeld);
        QVERIFY(!QFileInfo::exists(sub("elsewhere")));
        // A folder can never be locked as a slot, and the answer is the same as for one in use.
        QCOMPARE(lockfile::acquire(folder, true), lockfile::kHeld);
    }
};

QZ_REGISTER_TEST(tst_Folders)
#include "tst_Folders.moc"
