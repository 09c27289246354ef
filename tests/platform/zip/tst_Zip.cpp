/*
 * Checks packing, listing and extracting against independent tools: unzip reads what zip::pack
 * writes, and zip or libzip itself makes the archives that zip::list and zip::extract read. Tests
 * that touch the disk work in a temporary folder of their own. Those for refused archives check
 * the status, often the entry name reported, and also that nothing reached the disk. The unzip and
 * zip programs have to be installed for the tests that call them.
 */
#include "TestRegistry.h"
#include "TestSupport.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

#include <cstring>

using namespace platform;

namespace {

using testsupport::readFile;
using testsupport::writeFile;

struct Run
{
    int code = -1;
    QByteArray out;
};

// Runs a program and waits up to 60 seconds for it. A crash gives -1, because Qt's exit code has
// no meaning after one. Without a folder the program runs in the current one, so callers then pass
// full paths.
Run run(const QString &program, const QStringList &args, const QString &folder = QString())
{
    QProcess p;
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(program, args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput()};
}

// Entry names as `unzip -Z1` prints them.
QStringList unzipNames(const QString &archive)
{
    const Run r = run("unzip", {"-Z1", archive});
    // The output ends with a newline, which would otherwise add an empty last name.
    QStringList names = QString::fromUtf8(r.out).split('\n', Qt::SkipEmptyParts);
    return names;
}

// An archive with whatever entry names, as a hostile sender could make it.
bool rawArchive(const QString &path, const QStringList &names)
{
    int error = 0;
    // ZIP_TRUNCATE drops whatever the file held, so a test can build several archives in turn at
    // one path.
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        return false;
    for (const QString &name : names) {
        // libzip doesn't copy this buffer and reads it only in zip_close, so it has to outlive the
        // loop; static storage ensures that. The size leaves out the closing zero, which makes
        // each entry 9 bytes long.
        static const char text[] = "contenido";
        zip_source_t *s = zip_source_buffer(z, text, sizeof text - 1, 0);
        // A successful add hands the source over to the archive. Only after a failed one does it
        // still belong to this function and need freeing.
        if (zip_file_add(z, name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(s);
            zip_discard(z);
            return false;
        }
    }
    // The file is written here, not by the adds above, so this result decides whether the archive
    // exists.
    return zip_close(z) == 0;
}

} // namespace

class tst_Zip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The row with an empty password covers an archive without encryption: unzip then gets no -P
    // and must still open it.
    void packCheckedByUnzip_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << QString();
        QTest::newRow("password") << QStringLiteral("Cl4ve");
    }

    void packCheckedByUnzip()
    {
        QFETCH(QString, password);
        QTemporaryDir dir;
        const QString a = dir.filePath("Datos/Presentacion110.txt");
        const QString b = dir.filePath("Datos/anexo.BIN");
        QByteArray text;
        // The line is 44 bytes long, so the text has 88000. Stored uncompressed it would break the
        // size check below, which allows less than 22000 for the whole archive.
        for (int i = 0; i < 2000; ++i)
            text += "110200041T12345678Z  CONSTRUCCIONES LUR SL\r\n";
        QVERIFY(writeFile(a, text));
        // The length is given because the data starts with a zero byte, where a plain C string
        // would end. Repeating the 4 bytes gives 400, with values that aren't text.
        QVERIFY(writeFile(b, QByteArray("\x00\x01\x02\xff", 4).repeated(100)));
        const QString archive = dir.filePath("Envio.zip");
        QCOMPARE(zip::pack(archive, {a, b}, password), int(zip::Ok));

        QStringList testArgs{"-t"};
        if (!password.isEmpty())
            testArgs << "-P" << password;
        QCOMPARE(run("unzip", testArgs << archive).code, 0);
        // Both sources lie in Datos, yet the entries carry the bare file names, in the order they
        // were passed.
        QCOMPARE(unzipNames(archive), (QStringList{"Presentacion110.txt", "anexo.BIN"}));
        const Run listed = run("unzip", {"-l", archive});
        QCOMPARE(listed.code, 0);
        QVERIFY(listed.out.contains("Presentacion110.txt"));
        QStringList printArgs{"-p"};
        if (!password.isEmpty())
            printArgs << "-P" << password;
        QVERIFY(run("unzip", printArgs << archive << "Presentacion110.txt").out == text);
        QVERIFY(QFileInfo(archive).size() < text.size() / 4); // deflated
        if (!password.isEmpty()) {
            // unzip ignores -P for entries that aren't encrypted, so the checks above would pass
            // even if pack dropped the password. Only the failure with another password shows that
            // it was used.
            QVERIFY(run("unzip", {"-t", "-P", "otra", archive}).code != 0);
            QStringList names;
            QCOMPARE(zip::list(archive, names), int(zip::Ok)); // names need no password
            QCOMPARE(names.size(), 2);
        }
    }

    void packReplacesAnOldArchive()
    {
        QTemporaryDir dir;
        const QString archive = dir.filePath("a.zip");
        QVERIFY(writeFile(dir.filePath("uno.txt"), "1"));
        QVERIFY(writeFile(dir.filePath("dos.txt"), "2"));
        QCOMPARE(zip::pack(archive, {dir.filePath("uno.txt")}), int(zip::Ok));
        // If this call added to the existing file, unzip would list uno.txt as well.
        QCOMPARE(zip::pack(archive, {dir.filePath("dos.txt")}), int(zip::Ok));
        QCOMPARE(unzipNames(archive), QStringList{"dos.txt"});
    }

    void packFailures()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("a/x.txt"), "1"));
        QVERIFY(writeFile(dir.filePath("b/x.txt"), "2"));
        const QString archive = dir.filePath("out.zip");
        QCOMPARE(zip::pack(archive, {dir.filePath("falta.txt")}), int(zip::SourceMissing));
        QCOMPARE(zip::pack(archive, {}), int(zip::NothingToPack));
        // The paths differ, but entries take only the file name, so both would become x.txt.
        QCOMPARE(zip::pack(archive, {dir.filePath("a/x.txt"), dir.filePath("b/x.txt")}),
                 int(zip::DuplicateName));
        // None of the three refused calls may leave a file behind, not even an empty one.
        QVERIFY(!QFile::exists(archive));
        // The source exists here, so the missing target folder is what makes it fail. Any status
        // but 0 will do.
        QVERIFY(zip::pack(dir.filePath("no/such/folder/out.zip"), {dir.filePath("a/x.txt")}) != 0);
    }

    // An archive made by Info-ZIP's zip: listed in its order and extracted whole.
    void listAndExtractZipToolArchive()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("src/Uno.TXT"), "uno"));
        QVERIFY(writeFile(dir.filePath("src/sub/dos.txt"), "dos"));
        QVERIFY(writeFile(dir.filePath("src/tres.txt"), "tres"));
        const QString archive = dir.filePath("tool.zip");
        // zip runs inside src so that it stores the relative names as given, with sub/ kept in the
        // second one.
        QCOMPARE(
            run("zip", {"-q", archive, "Uno.TXT", "sub/dos.txt", "tres.txt"}, dir.filePath("src"))
                .code,
            0);
        QStringList names;
        QCOMPARE(zip::list(archive, names), int(zip::Ok));
        QCOMPARE(names, (QStringList{"Uno.TXT", "sub/dos.txt", "tres.txt"}));
        const QString target = dir.filePath("destino");
        // Neither destino nor its sub folder exists yet, so extract has to create both.
        QCOMPARE(zip::extract(archive, target), int(zip::Ok));
        QCOMPARE(readFile(target + "/Uno.TXT"), QByteArray("uno"));
        QCOMPARE(readFile(target + "/sub/dos.txt"), QByteArray("dos"));
        QCOMPARE(readFile(target + "/tres.txt"), QByteArray("tres"));
    }

    void unsafeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "../fuera.txt";
        // One step down and two up ends above the target, although the name doesn't begin with
        // "..".
        QTest::newRow("parent inside") << "a/../../fuera.txt";
        QTest::newRow("absolute") << "/tmp/fuera.txt";
        // On Unix a backslash is an ordinary character in a file name, but on Windows it separates
        // folders. Such names are refused on every platform the test runs on.
        QTest::newRow("backslash parent") << "..\\fuera.txt";
        QTest::newRow("backslash absolute") << "\\fuera.txt";
        QTest::newRow("drive") << "C:/fuera.txt";
        // Qt takes a path that starts with a colon as one of its built-in resources, not as a file
        // on disk.
        QTest::newRow("resource") << ":fuera/x.txt";
        // On NTFS the part after the colon names a second data stream of a.txt.
        QTest::newRow("stream") << "a.txt:oculto";
    }

    void unsafeNames()
    {
        QFETCH(QString, name);
        QVERIFY(!zip::isSafeEntryName(name));
        QTemporaryDir dir;
        const QString archive = dir.filePath("malo.zip");
        // The good entry goes first, so an extraction that wrote entries while still checking
        // would leave it behind.
        QVERIFY(rawArchive(archive, {"bueno.txt", name}));
        // The parent folder caja doesn't exist either. A name that climbs one level would land in
        // it, and the listing below would then show caja beside the archive.
        const QString target = dir.filePath("caja/destino");
        QString offending;
        QCOMPARE(zip::extract(archive, target, QString(), &offending), int(zip::UnsafeName));
        QCOMPARE(offending, name);
        // Nothing written at all, the good entry neither.
        QVERIFY(!QFile::exists(target + "/bueno.txt"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"malo.zip"});
    }

    void safeNames()
    {
        // Two dots are refused only as a whole part of the path: inside or at the start of a
        // longer name they are ordinary characters. The final slash marks a folder entry.
        for (const char *name : {"a.txt", "sub/a.txt", "a..b.txt", "..a", "sub/"})
            QVERIFY2(zip::isSafeEntryName(name), name);
    }

    // The entry name has the same harmless form as sub/a.txt in safeNames. The refusal has to come
    // from looking at the disk, where enlace is a link that leads out of the target folder.
    void linkInTargetFolder()
    {
        QTemporaryDir dir;
        const QString outside = dir.filePath("fuera");
        QDir().mkpath(outside);
        const QString target = dir.filePath("destino");
        QDir().mkpath(target);
        QVERIFY(QFile::link(outside, target + "/enlace"));
        const QString archive = dir.filePath("enlace.zip");
        QVERIFY(rawArchive(archive, {"enlace/x.txt"}));
        QCOMPARE(zip::extract(archive, target), int(zip::UnsafeName));
        QVERIFY(QDir(outside).isEmpty());
    }

    void resourceNameMakesNothing()
    {
        QTemporaryDir dir;
        const QString archive = dir.filePath("r.zip");
        QVERIFY(rawArchive(archive, {":uno/dos/x.txt"}));
        const QString antes = QDir::currentPath();
        // A relative path made from this name would be resolved against the current folder. Moving
        // that into the temporary folder makes anything created by mistake show up in the listing
        // at the end.
        QVERIFY(QDir::setCurrent(dir.path()));
        QString offending;
        const int status = zip::extract(archive, dir.filePath("destino"), QString(), &offending);
        // Restored before the checks, because a failing QCOMPARE returns at once and would leave
        // later tests in a folder that is deleted with dir.
        QDir::setCurrent(antes);
        QCOMPARE(status, int(zip::UnsafeName));
        QCOMPARE(offending, QStringLiteral(":uno/dos/x.txt"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"r.zip"});
    }

    // Unlike linkInTargetFolder, the entry needs a new folder below the link. Creating sub before
    // testing the path would already change the folder outside, even if the file itself were then
    // refused.
    void noFolderThroughALink()
    {
        QTemporaryDir dir;
        const QString outside = dir.filePath("fuera");
        QDir().mkpath(outside);
        const QString target = dir.filePath("destino");
        QDir().mkpath(target);
        QVERIFY(QFile::link(outside, target + "/lnk"));
        const QString archive = dir.filePath("l.zip");
        QVERIFY(rawArchive(archive, {"bueno.txt", "lnk/sub/evil.txt"}));
        QString offending;
        QCOMPARE(zip::extract(archive, target, QString(), &offending), int(zip::UnsafeName));
        QCOMPARE(offending, QStringLiteral("lnk/sub/evil.txt"));
        QVERIFY(QDir(outside).isEmpty());
        QVERIFY(!QFile::exists(target + "/bueno.txt"));
    }

    void fileAndFolderOfOneName_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("offending");
        QTest::newRow("file first") << QStringList{"bueno.txt", "a", "a/x"} << "a/x";
        // The entry reported is the one that needs the other as a folder, whichever comes first:
        // here a/x is named although the clash only appears with a.
        QTest::newRow("folder first") << QStringList{"a/x", "a"} << "a/x";
        QTest::newRow("folder entry") << QStringList{"a", "a/"} << "a/";
        // The clash needn't be with the direct parent: a/b is a file, and a/b/c/d needs it as a
        // folder two levels up.
        QTest::newRow("deeper") << QStringList{"a/b", "a/b/c/d"} << "a/b/c/d";
    }

    // Checked before anything is written: no partial extraction, and the cause named.
    void fileAndFolderOfOneName()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, offending);
        QTemporaryDir dir;
        const QString archive = dir.filePath("c.zip");
        QVERIFY(rawArchive(archive, names));
        const QString target = dir.filePath("destino");
        QString refused;
        QCOMPARE(zip::extract(archive, target, QString(), &refused), int(zip::NameConflict));
        QCOMPARE(refused, offending);
        // Not even the target folder may be created for a refused archive.
        QVERIFY(!QFile::exists(target));
    }

    void existingItemOfTheOtherKind()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("destino");
        // The target starts with a folder and a file. The first archive needs the file as a
        // folder, the second would put a file in place of the folder.
        QDir().mkpath(target + "/carpeta");
        QVERIFY(writeFile(target + "/fichero", "viejo"));
        const QString archive = dir.filePath("e.zip");
        QVERIFY(rawArchive(archive, {"nuevo.txt", "fichero/x.txt"}));
        QString refused;
        QCOMPARE(zip::extract(archive, target, QString(), &refused), int(zip::NameConflict));
        QCOMPARE(refused, QStringLiteral("fichero/x.txt"));
        QVERIFY(rawArchive(archive, {"nuevo.txt", "carpeta"}));
        QCOMPARE(zip::extract(archive, target, QString(), &refused), int(zip::NameConflict));
        QCOMPARE(refused, QStringLiteral("carpeta"));
        // nuevo.txt comes first in both archives and clashes with nothing, so its absence shows
        // that the whole list is checked before writing.
        QVERIFY(!QFile::exists(target + "/nuevo.txt"));
        QCOMPARE(readFile(target + "/fichero"), QByteArray("viejo"));
        // Folders that are there already, and "." parts, are fine.
        QVERIFY(rawArchive(archive, {"carpeta/./x.txt", "./y.txt"}));
        QCOMPARE(zip::extract(archive, target), int(zip::Ok));
        QCOMPARE(readFile(target + "/carpeta/x.txt"), QByteArray("contenido"));
        QCOMPARE(readFile(target + "/y.txt"), QByteArray("contenido"));
    }

    // A damaged later entry fails the extraction before the earlier ones are written.
    void damagedLaterEntryWritesNothing()
    {
        QTemporaryDir dir;
        const QString archive = dir.filePath("d.zip");
        {
            int error = 0;
            zip_t *z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE, &error);
            QVERIFY(z);
            static const char uno[] = "uno-uno-uno-uno";
            static const char dos[] = "dos-dos-dos-dos";
            for (const char *text : {uno, dos}) {
                zip_source_t *src = zip_source_buffer(z, text, std::strlen(text), 0);
                const zip_int64_t i =
                    zip_file_add(z, text == uno ? "a.txt" : "b.txt", src, ZIP_FL_ENC_UTF_8);
                QVERIFY(i >= 0);
                // Stored without compression, the text appears unchanged in the archive and can be
                // found there byte by byte.
                QCOMPARE(zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0), 0);
            }
            QCOMPARE(zip_close(z), 0);
        }
        QByteArray bytes = readFile(archive);
        const qsizetype at = bytes.indexOf("dos-dos-dos-dos");
        QVERIFY(at > 0);
        // The text has 15 characters, so offset 14 is its last letter. The size stays the same and
        // the headers are untouched; only the checksum of b.txt no longer fits, which can't be
        // known without reading the data.
        bytes[at + 14] = 'X';
        QVERIFY(writeFile(archive, bytes));
        const QString target = dir.filePath("destino");
        QVERIFY(zip::extract(archive, target) != int(zip::Ok));
        QVERIFY(!QFile::exists(target));
    }

    void damagedAndWrongPassword()
    {
        QTemporaryDir dir;
        // The first four bytes are the signature of a zip entry, so the file starts like an
        // archive but has no directory of entries at its end.
        QVERIFY(
            writeFile(dir.filePath("basura.zip"), QByteArray("PK\x03\x04") + " esto no es un zip"));
        // Filled beforehand to show that a failed list empties the caller's names instead of
        // leaving old ones.
        QStringList names{"x"};
        QVERIFY(zip::list(dir.filePath("basura.zip"), names) != 0);
        QVERIFY(names.isEmpty());
        QVERIFY(zip::extract(dir.filePath("basura.zip"), dir.filePath("d")) != 0);

        QVERIFY(writeFile(dir.filePath("secreto.txt"), "secreto"));
        QCOMPARE(zip::pack(dir.filePath("s.zip"), {dir.filePath("secreto.txt")}, "buena"),
                 int(zip::Ok));
        // The same archive and target are used again with the right password, so the failed
        // attempt must neither leave the file nor get in the way of the next one.
        QVERIFY(zip::extract(dir.filePath("s.zip"), dir.filePath("d"), "mala") != 0);
        QVERIFY(!QFile::exists(dir.filePath("d/secreto.txt")));
        QCOMPARE(zip::extract(dir.filePath("s.zip"), dir.filePath("d"), "buena"), int(zip::Ok));
        QCOMPARE(readFile(dir.filePath("d/secreto.txt")), QByteArray("secreto"));
    }
};

QZ_REGISTER_TEST(tst_Zip)
#include "tst_Zip.moc"
