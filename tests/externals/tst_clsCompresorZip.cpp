/*
 * Exercises clsCompresorZip in both directions, with the zip and unzip command-line tools as the
 * independent judge of what it writes and the source of several archives it must read. Packing
 * follows one path: AddFile queues paths, booComprimir writes the archive and empties the queue.
 * Unpacking fills the same collection with entry names, from which strArchivo gives full paths.
 * The packing tests share one input file and one folder, while those that unpack work in temporary
 * folders of their own.
 */
#include "TestRegistry.h"
#include "TestSupport.h"
#include "externals/clsCompresorZip.h"
#include "platform/MessageService.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using externals::clsCompresorZip;

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// The first item of args is the program and the rest are its arguments, so the list must not be
// empty. A crash gives -1, which cannot be mistaken for the exit code 0 of a success.
int run(const QStringList &args, const QString &folder = QString(), QByteArray *out = nullptr)
{
    QProcess p;
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(args.first(), args.mid(1));
    p.waitForFinished(60000);
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// With -Z1 unzip prints bare entry names, one per line in archive order. Skipping empty parts
// drops the piece after the last line end, so an archive of one entry gives a list of one.
QStringList names(const QString &archive)
{
    QByteArray out;
    run({"unzip", "-Z1", archive}, QString(), &out);
    return QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class tst_clsCompresorZip : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set once in initTestCase and only read afterwards. The tests that pack it into m_dir each
    // use a different archive name, so none depends on what another left there.
    QString m_filing;

private Q_SLOTS:
    void initTestCase()
    {
        m_filing = m_dir.filePath("Envio/T110_2004_12345678Z.txt");
        QByteArray body;
        for (int i = 0; i < 500; ++i)
            body += "<T11001>110200041T12345678Z CONSTRUCCIONES LUR SL</T11001>\r\n";
        QVERIFY(writeFile(m_filing, body));
    }

    void packOneFile()
    {
        const QString archive = m_dir.filePath("Envio/Presentacion.zip");
        platform::ScopedMessageRecorder boxes;
        clsCompresorZip zip;
        zip.AddFile(m_filing);
        QCOMPARE(zip.colFiles()->count(), 1);
        QCOMPARE(zip.colFiles()->item(1).toString(), m_filing); // kept unchanged
        QVERIFY(zip.booComprimir(archive));
        // A successful packing empties the queue, so the same object can start on another archive
        // without carrying files over.
        QCOMPARE(zip.colFiles()->count(), 0);
        QVERIFY(QFile::exists(archive));
        QCOMPARE(run({"unzip", "-t", archive}), 0);
        QByteArray listing;
        QCOMPARE(run({"unzip", "-l", archive}, QString(), &listing), 0);
        QVERIFY(listing.contains("T110_2004_12345678Z.txt")); // letter case kept
        // Only the file name is stored: the Envio folder of the queued path does not appear in the
        // entry.
        QCOMPARE(names(archive), QStringList{"T110_2004_12345678Z.txt"});
        QVERIFY(boxes->messages().empty());
    }

    void packWithPassword()
    {
        const QString archive = m_dir.filePath("clave.zip");
        clsCompresorZip zip;
        zip.setStrPassword(QStringLiteral("S3creto"));
        zip.AddFile(m_filing);
        QVERIFY(zip.booComprimir(archive));
        QCOMPARE(run({"unzip", "-t", "-P", "S3creto", archive}), 0);
        // This is the check that proves encryption: unzip would accept an unprotected archive
        // whatever password it was given, so the line above alone is not enough.
        QVERIFY(run({"unzip", "-t", "-P", "otro", archive}) != 0);
        QByteArray content;
        run({"unzip", "-p", "-P", "S3creto", archive}, QString(), &content);
        QVERIFY(content == readFile(m_filing));
    }

    void listCleanedAndOldArchiveReplaced()
    {
        const QString archive = m_dir.filePath("lista.zip");
        const QString other = m_dir.filePath("Otro Fichero.TXT");
        QVERIFY(writeFile(other, "otro"));
        clsCompresorZip zip;
        zip.AddFile(m_filing);
        QVERIFY(zip.booComprimir(archive));
        // The null and blank paths must be dropped and the blanks around the real one trimmed. As
        // the listing then holds a single name, the second archive has replaced the first rather
        // than been added to it.
        zip.AddFile(QStringLiteral("   "));
        zip.AddFile(QString());
        zip.AddFile("  " + other + "  ");
        QVERIFY(zip.booComprimir(archive));
        QCOMPARE(names(archive), QStringList{"Otro Fichero.TXT"});
    }

    void packFailure()
    {
        const QString archive = m_dir.filePath("fallo.zip");
        QVERIFY(writeFile(archive, "an old archive"));
        platform::ScopedMessageRecorder boxes;
        clsCompresorZip zip;
        zip.AddFile(m_dir.filePath("falta.txt"));
        QVERIFY(!zip.booComprimir(archive));
        // The old file at the destination goes even though nothing takes its place, so a caller
        // cannot mistake an earlier archive for the result of the failed call.
        QVERIFY(!QFile::exists(archive));
        // The queue is emptied on failure too; otherwise falta.txt would still be there for the
        // next attempt and the blank-path case would not be tested by itself.
        QCOMPARE(zip.colFiles()->count(), 0);
        // Only blank paths: no archive, so no success either.
        zip.AddFile(QStringLiteral("  "));
        QVERIFY(!zip.booComprimir(archive));
        QVERIFY(!QFile::exists(archive));
        QVERIFY(boxes->messages().empty());
    }

    void unpackThreeEntries()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("src/Uno.txt"), "1"));
        QVERIFY(writeFile(dir.filePath("src/DOS.txt"), "22"));
        QVERIFY(writeFile(dir.filePath("src/tres.txt"), "333"));
        const QString archive = dir.filePath("tres.zip");
        QCOMPARE(run({"zip", "-q", archive, "Uno.txt", "DOS.txt", "tres.txt"}, dir.filePath("src")),
                 0);
        const QString target = dir.filePath("destino");
        clsCompresorZip zip;
        QVERIFY(zip.booDescomprimir(archive, target));
        QCOMPARE(zip.colFiles()->count(), 3);
        const QStringList expected{"Uno.txt", "DOS.txt", "tres.txt"};
        for (int i = 1; i <= 3; ++i) {
            // The collection counts from 1 and keeps the archive's order, hence expected[i - 1].
            // It holds the entry name, while strArchivo puts the target folder in front.
            QCOMPARE(zip.colFiles()->item(i).toString(), expected[i - 1]);
            QCOMPARE(zip.strArchivo(i), target + "/" + expected[i - 1]);
            // File i holds the digit i repeated i times: for i = 2 that is "22", so swapped
            // contents would show.
            QCOMPARE(readFile(zip.strArchivo(i)), QByteArray(i, char('0' + i)));
        }
        // Positions outside 1 to 3 give an empty string, with no error.
        QCOMPARE(zip.strArchivo(0), QString());
        QCOMPARE(zip.strArchivo(4), QString());

        // A failed unpacking forgets the earlier one.
        QVERIFY(writeFile(dir.filePath("roto.zip"), "PK\x03\x04 broken"));
        QVERIFY(!zip.booDescomprimir(dir.filePath("roto.zip"), target));
        QCOMPARE(zip.colFiles()->count(), 0);
        QCOMPARE(zip.strArchivo(1), QString());
    }

    void unpackRoundTripWithPassword()
    {
        QTemporaryDir dir;
        const QString archive = dir.filePath("ida.zip");
        clsCompresorZip zip;
        zip.setStrPassword("pw");
        zip.AddFile(m_filing);
        QVERIFY(zip.booComprimir(archive));
        // The same object, still holding its password, now unpacks. The queue was emptied by the
        // packing, so item 1 below comes from the archive.
        QVERIFY(zip.booDescomprimir(archive, dir.filePath("vuelta")));
        QVERIFY(readFile(zip.strArchivo(1)) == readFile(m_filing));
        clsCompresorZip wrong;
        wrong.setStrPassword("mal");
        QVERIFY(!wrong.booDescomprimir(archive, dir.filePath("mal")));
        // A wrong password must not leave a file under the entry's name, which could pass for a
        // good one.
        QVERIFY(!QFile::exists(dir.filePath("mal/T110_2004_12345678Z.txt")));
    }

    void emptyArchive()
    {
        QTemporaryDir dir;
        const QString archive = dir.filePath("vacio.zip");
        // Four signature bytes and 18 zeros form the 22-byte end record that is a whole zip file
        // with no entries. Unpacking it succeeds with nothing listed, whereas packing nothing
        // fails.
        QVERIFY(writeFile(archive, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')));
        clsCompresorZip zip;
        QVERIFY(zip.booDescomprimir(archive, dir.filePath("d")));
        QCOMPARE(zip.colFiles()->count(), 0);
    }

    void entryLeavingTheFolder()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("a/b/x.txt"), "x"));
        const QString archive = dir.filePath("malo.zip");
        // Info-ZIP stores "../" in a name as given.
        QCOMPARE(run({"zip", "-q", archive, "../b/x.txt"}, dir.filePath("a/b")), 0);
        QByteArray listing;
        run({"unzip", "-Z1", archive}, QString(), &listing);
        // Makes sure the archive really holds the climbing name; if zip had shortened it, the
        // refusal below would prove nothing.
        QVERIFY2(listing.contains(".."), listing.constData());
        platform::ScopedMessageRecorder boxes;
        clsCompresorZip zip;
        // From a/destino the entry would land in a/b/x.txt, outside the target. The whole archive
        // is refused, and the target folder is not even created.
        QVERIFY(!zip.booDescomprimir(archive, dir.filePath("a/destino")));
        QCOMPARE(boxes->titles(), QStringList{"Descomprimir"});
        QVERIFY(boxes->texts().first().contains("../b/x.txt"));
        QCOMPARE(zip.colFiles()->count(), 0);
        QVERIFY(!QFile::exists(dir.filePath("a/destino")));
    }

    void fileAndFolderOfOneName()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("uno/a"), "a"));
        QVERIFY(writeFile(dir.filePath("dos/a/x"), "x"));
        const QString archive = dir.filePath("doble.zip");
        QCOMPARE(run({"zip", "-q", archive, "a"}, dir.filePath("uno")), 0);
        // The names "a" and "a/x" cannot exist together in one folder on disk, so they come from
        // two folders, and -g adds the second to the existing archive.
        QCOMPARE(run({"zip", "-q", "-g", archive, "a/x"}, dir.filePath("dos")), 0);
        platform::ScopedMessageRecorder boxes;
        clsCompresorZip zip;
        QVERIFY(!zip.booDescomprimir(archive, dir.filePath("destino")));
        QCOMPARE(boxes->titles(), QStringList{"Descomprimir"});
        QVERIFY2(boxes->texts().first().contains("un fichero y una carpeta"),
                 qPrintable(boxes->texts().first()));
        QVERIFY(!QFile::exists(dir.filePath("destino")));
    }

    void countUntouched()
    {
        clsCompresorZip zip;
        zip.setLngFiles(7);
        zip.AddFile(m_filing);
        zip.booComprimir(m_dir.filePath("n.zip"));
        // One file was packed, yet the value stays 7: booComprimir does not overwrite what the
        // caller set.
        QCOMPARE(zip.lngFiles(), 7);
    }
};

QZ_REGISTER_TEST(tst_clsCompresorZip)
#include "tst_clsCompresorZip.moc"
