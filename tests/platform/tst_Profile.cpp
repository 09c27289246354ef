/*
 * Reads and edits INI files and compares the results byte for byte, because line ends, comments
 * and unknown lines must survive a change elsewhere in the file. Most tests have fixture() write
 * one file afresh, call the profile functions on its path and then look at the value returned or
 * the bytes left behind. Tests that need several processes or differently spelt names use a
 * temporary folder of their own. In the tables a null byte array stands for no file, and an empty
 * one for a file without content.
 */
#include "TestRegistry.h"
#include "TestSupport.h"
#include "platform/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace platform;

class tst_Profile : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests of the class. change() lists this folder and expects at most test.ini,
    // so a test that leaves another file here would break it.
    QTemporaryDir m_dir;

    // Replaces the file of the previous test or row, and with null content leaves none. The path
    // is returned in both cases. It stops the program on a write error because QVERIFY cannot be
    // used in a function that returns a value.
    QString fixture(const QByteArray &content)
    {
        const QString path = m_dir.filePath(QStringLiteral("test.ini"));
        QFile::remove(path);
        if (!content.isNull()) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
                qFatal("cannot write the fixture");
        }
        return path;
    }

    // A file that cannot be opened gives a null array, which compares equal to an empty one, so
    // callers that care must check separately that the file exists.
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        return file.readAll();
    }

private Q_SLOTS:
    // When this fails Qt Test runs none of the other tests, so they may take the folder for
    // granted.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void getString_data()
    {
        QTest::addColumn<QByteArray>("content"); // null: no file
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("defaultValue");
        QTest::addColumn<int>("bufferSize");
        QTest::addColumn<QString>("expected");

        const QString s = QStringLiteral("S");
        const QString k = QStringLiteral("K");
        const QString def = QStringLiteral("def");
        // A buffer size of 0 sets no limit; the rows with other sizes show how a result is cut.
        auto row = [&](const char *name, const QByteArray &content, const QString &section,
                       const QString &key, const QString &defaultValue, int bufferSize,
                       const QString &expected) {
            QTest::newRow(name) << content << section << key << defaultValue << bufferSize
                                << expected;
        };

        // The backslash at the end is an ordinary character and does not join the next line.
        row("plain", "[Datos]\r\nRuta=C:\\QZ\\\r\n", "Datos", "Ruta", def, 0, "C:\\QZ\\");
        row("names ignore case", "[DaToS]\r\nRuTa=a\r\n", "datos", "RUTA", def, 0, "a");
        row("value trimmed", "[S]\r\nK = \t val ue \t\r\n", s, k, def, 0, "val ue");
        row("key and header blanks", "  [S]  \r\n \tK  =v\r\n", s, k, def, 0, "v");
        row("lookup names trimmed", "[S]\r\nK=v\r\n", " S ", "\tK ", def, 0, "v");
        // Blanks are trimmed outside the quotes first and the quotes come off afterwards, so the
        // blanks within them survive.
        row("double quotes", "[S]\r\nK=\"  a b  \"\r\n", s, k, def, 0, "  a b  ");
        row("single quotes", "[S]\r\nK='x'\r\n", s, k, def, 0, "x");
        // Only the outer pair goes: two quotes on each side of x leave one on each side.
        row("one pair only", "[S]\r\nK=\"\"x\"\"\r\n", s, k, def, 0, "\"x\"");
        row("quotes not matching", "[S]\r\nK=\"x'\r\n", s, k, def, 0, "\"x'");
        // One character cannot be both the opening and the closing quote, so it stays as the
        // value.
        row("lone quote", "[S]\r\nK=\"\r\n", s, k, def, 0, "\"");
        row("inner quotes kept", "[S]\r\nK=a\"b\"\r\n", s, k, def, 0, "a\"b\"");
        // A key that is present with nothing after the equals sign gives an empty string; the
        // default is only for keys that are not found.
        row("empty value is not missing", "[S]\r\nK=\r\n", s, k, def, 0, "");
        row("blank value is not missing", "[S]\r\nK=  \t\r\n", s, k, def, 0, "");
        row("empty quoted value", "[S]\r\nK=\"\"\r\n", s, k, def, 0, "");
        // The first equals sign ends the key and later ones belong to the value.
        row("equals in value", "[S]\r\nK=a=b\r\n", s, k, def, 0, "a=b");
        row("key missing", "[S]\r\nJ=v\r\n", s, k, def, 0, def);
        row("section missing", "[T]\r\nK=v\r\n", s, k, def, 0, def);
        row("file missing", QByteArray(), s, k, def, 0, def);
        row("empty file", "", s, k, def, 0, def);
        row("key of other section", "[A]\r\nK=a\r\n[S]\r\nJ=b\r\n", s, k, def, 0, def);
        row("key before any section", "K=a\r\n[S]\r\nJ=b\r\n", s, k, def, 0, def);
        // Blanks at the end of the default are removed, as the Windows call does.
        row("default trailing blanks", "[S]\r\n", s, k, "def \t ", 0, def);
        row("empty default", "[S]\r\n", s, k, "", 0, "");
        // The size counts the terminating null of the Windows call, so 4 leaves room for three
        // characters.
        row("cut to buffer", "[S]\r\nK=abcdef\r\n", s, k, def, 4, "abc");
        // The quotes are removed before the cut. In the other order the three characters left
        // would be a quote, a and b.
        row("cut after unquoting", "[S]\r\nK=\"abcdef\"\r\n", s, k, def, 4, "abc");
        // A size of 1 has room for the terminator alone, which gives an empty string and not the
        // default.
        row("buffer of one", "[S]\r\nK=abcdef\r\n", s, k, def, 1, "");
        row("buffer just fits", "[S]\r\nK=abc\r\n", s, k, def, 4, "abc");
        row("default cut", "[S]\r\n", s, k, "default", 3, "de");
        row("comment", "[S]\r\n;K=c\r\nK=v\r\n", s, k, def, 0, "v");
        row("indented comment", "[S]\r\n  ;K=c\r\n", s, k, def, 0, def);
        row("line without equals", "[S]\r\nK\r\n", s, k, def, 0, def);
        // The second line has the same name in another case; the first match wins.
        row("first of two keys", "[S]\r\nK=1\r\nk=2\r\n", s, k, def, 0, "1");
        row("LF line ends", "[S]\nJ=1\nK=v\n", s, k, def, 0, "v");
        row("mixed line ends", "[A]\nJ=1\r\n[S]\r\nK=v\n", s, k, def, 0, "v");
        row("no final line end", "[S]\r\nK=v", s, k, def, 0, "v");
        // Byte F1 is ñ and 80 is the euro sign in Windows-1252. The literal is split because the
        // following "a" is a hexadecimal digit and would be read as part of the escape.
        row("Windows-1252",
            "[S]\r\nK=Espa\xF1"
            "a \x80\r\n",
            s, k, def, 0, QStringLiteral("Espa\u00F1a \u20AC"));
        // Case is ignored beyond ASCII too: byte D1 is Ñ and must match the ñ asked for.
        row("Windows-1252 names", "[A\xD1O]\r\nN\xBA=1\r\n", QStringLiteral("a\u00F1o"),
            QStringLiteral("n\u00BA"), def, 0, "1");
    }

    void getString()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, defaultValue);
        QFETCH(int, bufferSize);
        QFETCH(QString, expected);
        const QString path = fixture(content);
        QCOMPARE(profile::getString(path, section, key, defaultValue, bufferSize), expected);
    }

    void change_data()
    {
        QTest::addColumn<QByteArray>("before"); // null: no file
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after"); // null: still no file

        // The operation is a name that change() turns into a call. Deletions leave the value
        // empty, and deleting a section leaves the key empty as well.
        auto row = [](const char *name, const QByteArray &before, const char *operation,
                      const QString &section, const QString &key, const QString &value,
                      const QByteArray &after) {
            QTest::newRow(name) << before << QString::fromLatin1(operation) << section << key
                                << value << after;
        };

        row("creates the file", QByteArray(), "write", "Datos", "Ruta", "C:\\x",
            "[Datos]\r\nRuta=C:\\x\r\n");
        row("new section after a blank line", "[A]\r\nX=1\r\n", "write", "B", "K", "v",
            "[A]\r\nX=1\r\n\r\n[B]\r\nK=v\r\n");
        // The unfinished last line is completed first; otherwise the new header would be glued to
        // "X=1".
        row("new section, no final line end", "[A]\r\nX=1", "write", "B", "K", "v",
            "[A]\r\nX=1\r\n\r\n[B]\r\nK=v\r\n");
        // A blank line that is already there serves as the separator, so repeated additions do not
        // pile up empty lines.
        row("new section, blank line there", "[A]\r\nX=1\r\n\r\n", "write", "B", "K", "v",
            "[A]\r\nX=1\r\n\r\n[B]\r\nK=v\r\n");
        // With nothing before it the section gets no blank line in front.
        row("new section, empty file", "", "write", "B", "K", "v", "[B]\r\nK=v\r\n");
        // The key goes right after the last key and before the comment and blank line, so the gap
        // to [B] stays as it was. The section asked for as "a" keeps its header "[A]".
        row("new key after the last key", "[A]\r\nX=1\r\n; note\r\n\r\n[B]\r\nY=2\r\n", "write",
            "a", "K", "v", "[A]\r\nX=1\r\nK=v\r\n; note\r\n\r\n[B]\r\nY=2\r\n");
        row("new key in a section without keys", "[A]\r\n\r\n[B]\r\n", "write", "A", "K", "v",
            "[A]\r\nK=v\r\n\r\n[B]\r\n");
        // Only the line being completed and the new one get CR LF; the LF after the header is
        // kept, so the file ends up mixed.
        row("new key at the end of the file", "[A]\nX=1", "write", "A", "K", "v",
            "[A]\nX=1\r\nK=v\r\n");
        row("new key, same name in other section", "[A]\r\nK=1\r\n[B]\r\nJ=2\r\n", "write", "B",
            "K", "3", "[A]\r\nK=1\r\n[B]\r\nJ=2\r\nK=3\r\n");
        // The whole line is written anew: its indentation, its blanks and the old spelling of the
        // key go, while the header keeps its case.
        row("replaces, key as given", "[a]\r\n  ruta = old \r\nZ=1\r\n", "write", "A", "RUTA",
            "new", "[a]\r\nRUTA=new\r\nZ=1\r\n");
        row("other lines kept as they were",
            "; top\n[A]\n  X = 1 \t\nJunk line\n\n[B]\r\nY=2\r\n;end", "write", "B", "y", "3",
            "; top\n[A]\n  X = 1 \t\nJunk line\n\n[B]\r\ny=3\r\n;end");
        // Quotes are stored as given. They come off on reading, which is how a caller protects
        // blanks at the ends.
        row("value written as given", "", "write", "S", "K", "\"  q  \"", "[S]\r\nK=\"  q  \"\r\n");
        row("written in Windows-1252", "", "write", QStringLiteral("A\u00D1O"), "K",
            QStringLiteral("Espa\u00F1a \u20AC"),
            "[A\xD1O]\r\nK=Espa\xF1"
            "a \x80\r\n");
        // Windows-1252 assigns no character to 81, 8D, 8F, 90 and 9D. Decoding and encoding the
        // whole file could change them, so untouched lines have to keep their bytes.
        row("bytes of other lines kept", "[A]\r\nX=\x81\x8D\x8F\x90\x9D\xFF\r\n", "write", "A", "K",
            "v", "[A]\r\nX=\x81\x8D\x8F\x90\x9D\xFF\r\nK=v\r\n");
        row("delete key", "[A]\r\nX=1\r\nK=2\r\nY=3\r\n", "deleteKey", "a", "k", "",
            "[A]\r\nX=1\r\nY=3\r\n");
        row("delete key of one section only", "[A]\r\nK=1\r\n[B]\r\nK=2\r\n", "deleteKey", "B", "K",
            "", "[A]\r\nK=1\r\n[B]\r\n");
        // Deleting what is not there succeeds and changes nothing; even the lone LF at the end
        // stays.
        row("delete missing key", "[A]\r\nX=1\n", "deleteKey", "A", "K", "", "[A]\r\nX=1\n");
        row("delete key, no file", QByteArray(), "deleteKey", "A", "K", "", QByteArray());
        // A section reaches to the next header, so the blank line after "Y=2" goes with it and one
        // blank line remains between [A] and [C].
        row("delete middle section", "[A]\r\nX=1\r\n\r\n[B]\r\nY=2\r\n\r\n[C]\r\nZ=3\r\n",
            "deleteSection", "b", "", "", "[A]\r\nX=1\r\n\r\n[C]\r\nZ=3\r\n");
        row("delete last section", "[A]\r\nX=1\r\n[B]\r\nY=2", "deleteSection", "B", "", "",
            "[A]\r\nX=1\r\n");
        row("delete missing section", "[A]\r\nX=1\r\n", "deleteSection", "B", "", "",
            "[A]\r\nX=1\r\n");
        row("delete section, no file", QByteArray(), "deleteSection", "B", "", "", QByteArray());
    }

    void change()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, operation);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        const QString path = fixture(before);
        bool done = false;
        // Any operation other than the first two ends in deleteSection.
        if (operation == QLatin1String("write"))
            done = profile::writeString(path, section, key, value);
        else if (operation == QLatin1String("deleteKey"))
            done = profile::deleteKey(path, section, key);
        else
            done = profile::deleteSection(path, section);
        QVERIFY(done);
        // Compared on its own because the contents of a missing file and of an empty one look the
        // same to the comparison below.
        QCOMPARE(QFile::exists(path), !after.isNull());
        QCOMPARE(contents(path), after);
        // Nothing else left behind in the folder, not even the lock file.
        const QStringList left = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, after.isNull() ? QStringList() : QStringList{QStringLiteral("test.ini")});
    }

    void writeThenRead()
    {
        const QString path = fixture(QByteArray());
        QVERIFY(profile::writeString(path, "S", "K", "\"  padded  \""));
        // Stored as "E=", so that reading it later gives the empty value and not "def".
        QVERIFY(profile::writeString(path, "S", "E", ""));
        QCOMPARE(profile::getString(path, "s", "k", "def"), QStringLiteral("  padded  "));
        QCOMPARE(profile::getString(path, "s", "e", "def"), QString());
        QVERIFY(profile::deleteKey(path, "S", "K"));
        QCOMPARE(profile::getString(path, "s", "k", "def"), QStringLiteral("def"));
    }

    void keysAndSections()
    {
        // One file with every complication: a key before the first section, a comment, a line
        // without equals sign, a key repeated in another case and a section repeated in another
        // case.
        const QString path = fixture("top=1\r\n[One]\r\nb=1\r\n;c=2\r\nnoequals\r\nA=2\r\nB=3\r\n"
                                     "\r\n[two]\r\nx=1\r\n[ONE]\r\nz=9\r\n");
        // Names come in file order and in their first spelling, so B is dropped as a repeat of b.
        // The z under the second header [ONE] is not added to the first section.
        QCOMPARE(profile::getKeys(path, "one"), QStringList({"b", "A"}));
        QCOMPARE(profile::getKeys(path, "Two"), QStringList({"x"}));
        QCOMPARE(profile::getKeys(path, "three"), QStringList());
        QCOMPARE(profile::getSections(path), QStringList({"One", "two"}));
        // A missing file has no sections; it is not reported as an error.
        QCOMPARE(profile::getSections(fixture(QByteArray())), QStringList());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("empty section") << ""
                                       << "K"
                                       << "v";
        // A blank key is trimmed to nothing, so it is refused like an empty one.
        QTest::newRow("empty key") << "S"
                                   << " "
                                   << "v";
        // Written out, the line "K=J=v" would be read back as key K with the value "J=v".
        QTest::newRow("equals in key") << "S"
                                       << "K=J"
                                       << "v";
        // The line would start with a semicolon and be read as a comment, so the value could never
        // be found again.
        QTest::newRow("comment key") << "S"
                                     << ";K"
                                     << "v";
        // Written as it is, the value would add a second line that reads as a key b of its own.
        QTest::newRow("line break in value") << "S"
                                             << "K"
                                             << "a\r\nb=c";
        QTest::newRow("carriage return in key") << "S"
                                                << "K\rJ"
                                                << "v";
        // Key and value together make the line "[B=x]", which would open a new section and take
        // over the keys that follow it.
        QTest::newRow("key read as a section") << "A"
                                               << "[B"
                                               << "x]";
        QTest::newRow("bracket in section") << "S]x"
                                            << "K"
                                            << "v";
        // Omega has no byte in Windows-1252. The write is refused as a whole, so no substitute
        // character ends up in the file.
        QTest::newRow("section outside Windows-1252") << QString::fromUtf8("\u03a9mega") << "K"
                                                      << "v";
        QTest::newRow("key outside Windows-1252") << "S" << QString::fromUtf8("cl\u2713") << "v";
        QTest::newRow("value outside Windows-1252") << "S"
                                                    << "K" << QString::fromUtf8("\u4e2d");
    }

    void refusals()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QByteArray before = "[S]\r\nK=1\r\n";
        const QString path = fixture(before);
        QVERIFY(!profile::writeString(path, section, key, value));
        // A refusal has to come before anything is written, so the old bytes are compared and not
        // just the result.
        QCOMPARE(contents(path), before);
    }

    // Several processes writing different keys of one file lose none of them.
    void processesWritingOneFile()
    {
        // A folder of its own, so that the listing at the end shows only what these processes
        // left.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shared.ini"));
        constexpr int kProcesses = 4;
        constexpr int kKeys = 100;
        std::vector<pid_t> children;
        // p % 2 puts processes 0 and 2 in section P0 and 1 and 3 in P1. They compete for the
        // creation of the file, for new sections and for keys within one section.
        for (int p = 0; p < kProcesses; ++p) {
            const pid_t pid = ::fork();
            QVERIFY(pid >= 0);
            // The child leaves through _exit, which skips destructors and exit handlers. A normal
            // return would carry on with the test in the child and remove the folder the others
            // are still writing to.
            if (pid == 0) {
                bool all = true;
                // The write stands to the left of the "and", so it is carried out for every key
                // even after an earlier one failed.
                for (int k = 0; k < kKeys; ++k)
                    all = profile::writeString(path, QStringLiteral("P%1").arg(p % 2),
                                               QStringLiteral("K%1_%2").arg(p).arg(k),
                                               QString::number(k)) &&
                          all;
                ::_exit(all ? 0 : 1);
            }
            children.push_back(pid);
        }
        // Every child must have ended before the file is read, or keys still being written would
        // count as lost.
        for (const pid_t pid : children) {
            int status = 0;
            QCOMPARE(::waitpid(pid, &status, 0), pid);
            QVERIFY(WIFEXITED(status));
            QCOMPARE(WEXITSTATUS(status), 0);
        }
        // Each comparison adds 0 or 1, so nothing lost means 4 * 100 = 400.
        int found = 0;
        for (int p = 0; p < kProcesses; ++p)
            for (int k = 0; k < kKeys; ++k)
                found += profile::getString(path, QStringLiteral("P%1").arg(p % 2),
                                            QStringLiteral("K%1_%2").arg(p).arg(k),
                                            QStringLiteral("lost")) == QString::number(k);
        QCOMPARE(found, kProcesses * kKeys);
        // Which process makes its section first is a matter of chance, so the order in the file
        // cannot be compared.
        QStringList sections = profile::getSections(path);
        sections.sort();
        QCOMPARE(sections, (QStringList{"P0", "P1"}));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"shared.ini"});
    }

    // A file named in another case is the file there: read, written in place and emptied
    // of a key through any spelling of its name.
    void fileNameInAnyCase_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("asked");
        QTest::newRow("L.INI as l.ini") << "L.INI"
                                        << "l.ini";
        QTest::newRow("ZEL.INI as zel.ini") << "ZEL.INI"
                                            << "zel.ini";
        QTest::newRow("quelvix.INI as QUELVIX.ini") << "quelvix.INI"
                                                    << "QUELVIX.ini";
    }
    void fileNameInAnyCase()
    {
        QFETCH(QString, existing);
        QFETCH(QString, asked);
        QTemporaryDir dir;
        // Both names lie in the same folder and differ only in case; just the first is ever
        // written by the test itself.
        const QString real = dir.filePath(existing);
        const QString other = dir.filePath(asked);
        QVERIFY(testsupport::writeFile(real, "[PROGRAMAS DE AYUDA]\r\nJX03=C:\\ZEL\\J.INI\r\n"));
        QCOMPARE(profile::getString(other, "programas de ayuda", "jx03", "no"), "C:\\ZEL\\J.INI");
        QCOMPARE(profile::getSections(other), QStringList{"PROGRAMAS DE AYUDA"});
        QCOMPARE(profile::getKeys(other, "PROGRAMAS DE AYUDA"), QStringList{"JX03"});
        QVERIFY(profile::writeString(other, "PROGRAMAS DE AYUDA", "RJ03", "C:\\R.INI"));
        QVERIFY(profile::deleteKey(other, "PROGRAMAS DE AYUDA", "JX03"));
        // A write that went by the name as given would have left a second file beside the first.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{existing});
        QCOMPARE(contents(real), QByteArray("[PROGRAMAS DE AYUDA]\r\nRJ03=C:\\R.INI\r\n"));
        // Removing the last section leaves an empty file under its old name; the file itself is
        // not deleted.
        QVERIFY(profile::deleteSection(other, "PROGRAMAS DE AYUDA"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{existing});
        // With no file in any case, the name given is the one made.
        QVERIFY(profile::writeString(dir.filePath("nuevo.ini"), "S", "K", "v"));
        QVERIFY(QFileInfo::exists(dir.filePath("nuevo.ini")));
    }

    void missingFolder()
    {
        // The folder "none" is never made, so the write must report failure and leave nothing
        // behind.
        const QString path = m_dir.filePath(QStringLiteral("none/test.ini"));
        QVERIFY(!profile::writeString(path, "S", "K", "v"));
        QVERIFY(!QFile::exists(path));
    }
};

QZ_REGISTER_TEST(tst_Profile)
#include "tst_Profile.moc"
