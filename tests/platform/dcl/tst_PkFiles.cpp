/*
 * Runs the PK file calls against real files in a temporary folder: handles are opened, data goes
 * from one handle to another, the handles are closed and the result is read back. Packed output is
 * decoded by storm::decompress from the test support as well as by the module's own extraction, so
 * the two must agree on the format. The close of an output handle reports whether its file was
 * made, so the target is read only after it. The count of open handles is shared by the cases, and
 * a handle left open in one would show in a later one.
 */
#include "../../support/StormOracle.h"
#include "TestRegistry.h"
#include "platform/dcl/PkFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

using namespace platform::dcl;

namespace {

bool write(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// A file that cannot be opened reads as empty, so callers compare with content that is not empty
// or check existence separately.
QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_PkFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void compressHandleToHandle()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("Origen.txt");
        const QString target = dir.filePath("Destino.pk");
        QByteArray text;
        for (int i = 0; i < 5000; ++i)
            text += "110200041T12345678Z CONSTRUCCIONES LUR SL          " + QByteArray::number(i) +
                    "\r\n";
        QVERIFY(write(source, text));

        const qint32 out = PKCreateFile(target);
        const qint32 in = PKOpenFile(source);
        QVERIFY(out > 0 && in > 0 && out != in);
        // Starting at -1 shows that the call itself filled in both counts.
        qint32 read1 = -1, written = -1;
        QCOMPARE(PKCompressH2H(in, out, 4096, 1, read1, written), 0);
        QCOMPARE(read1, qint32(text.size()));
        QVERIFY(written > 0 && written < read1 / 4);
        // The output has to be closed before the target is read below; the returned 0 says that
        // the file was completed.
        QCOMPARE(PKCloseFile(out), 0);
        QCOMPARE(PKCloseFile(in), 0);
        QCOMPARE(openHandleCount(), 0);

        const QByteArray packed = read(target);
        QCOMPARE(packed.size(), qsizetype(written));
        // The two leading bytes repeat the arguments of the compression: type 1, then 6 for the
        // dictionary, as 64 << 6 = 4096.
        QCOMPARE(packed.left(2), QByteArray::fromHex("0106"));
        QByteArray theirs;
        QCOMPARE(storm::decompress(packed, theirs), 0u);
        QVERIFY(theirs == text);

        qint32 extracted = -1;
        const QString back = dir.filePath("Vuelta.txt");
        QCOMPARE(PKExtractFile2File(target, back, extracted), 0);
        QCOMPARE(extracted, qint32(text.size()));
        QVERIFY(read(back) == text);
    }

    void badHandles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty path") << QString();
        QTest::newRow("missing folder") << QStringLiteral("no/such/folder/file.pk");
    }

    void badHandles()
    {
        QFETCH(QString, path);
        QTemporaryDir dir;
        // The empty path is passed on as it is, because joining it to the folder would give a path
        // that is no longer empty.
        const QString full = path.isEmpty() ? path : dir.filePath(path);
        QCOMPARE(PKCreateFile(full), -1);
        QCOMPARE(PKOpenFile(full), -1);
        QCOMPARE(PKCloseFile(-1), -1);
        QCOMPARE(PKCloseFile(0), -1);
        qint32 a, b;
        QCOMPARE(PKCompressH2H(-1, 0, 4096, 1, a, b), int(InvalidHandle));
        QCOMPARE(openHandleCount(), 0);
    }

    // A compression that fails leaves no partial file: an earlier file stays as it was.
    void failedCompressionKeepsDestination()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("a.txt");
        const QString target = dir.filePath("b.pk");
        QVERIFY(write(source, "some data"));
        QVERIFY(write(target, "earlier"));
        const qint32 out = PKCreateFile(target);
        const qint32 in = PKOpenFile(source);
        qint32 r, w;
        // A refused size leaves both handles open, so the same pair can be tried again in the next
        // call.
        QCOMPARE(PKCompressH2H(in, out, 3000, 1, r, w), int(InvalidDictionarySize));
        QCOMPARE(PKCompressH2H(out, in, 4096, 1, r, w), int(InvalidHandle)); // swapped
        QCOMPARE(PKCloseFile(out), -1); // discarded, no success
        PKCloseFile(in);
        QCOMPARE(read(target), QByteArray("earlier"));
        // Hidden files count too, so a leftover temporary file would make this more than the
        // source and the target.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // A close from another thread during a compression waits for it: the output is then
    // whole, or (closed first) never made.
    void closeDuringCompression()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("big.txt");
        const QString target = dir.filePath("big.pk");
        QByteArray text;
        // The multiplier scatters the numbers to make the text less regular: i = 1 gives 7919, i =
        // 13 gives 102947 % 100003 = 2944. The largest product, 199999 * 7919 = 1583792081, still
        // fits in an int.
        for (int i = 0; i < 200000; ++i)
            text += "linea " + QByteArray::number(i * 7919 % 100003) + "\r\n";
        QVERIFY(write(source, text));
        for (int round = 0; round < 5; ++round) {
            // Without this the file of an earlier round would break the check that a refused
            // compression makes none.
            QFile::remove(target);
            const qint32 out = PKCreateFile(target);
            const qint32 in = PKOpenFile(source);
            int status = -1;
            std::thread worker([&] {
                qint32 r, w;
                status = PKCompressH2H(in, out, 4096, 1, r, w);
            });
            const qint32 closed = PKCloseFile(out);
            // The join comes before the checks for two reasons: status is written by the worker
            // without a lock, and a failing QCOMPARE returns at once, which would destroy a thread
            // still joinable and end the process.
            worker.join();
            PKCloseFile(in);
            if (status == Ok) {
                QCOMPARE(closed, 0);
                QByteArray back;
                QCOMPARE(explode(read(target), back), int(Ok));
                QCOMPARE(back, text);
            } else {
                QCOMPARE(status, int(InvalidHandle));
                QCOMPARE(closed, -1);
                QVERIFY(!QFile::exists(target));
            }
        }
        QCOMPARE(openHandleCount(), 0);
    }

    void extractionRefusesOtherFiles()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("plain.txt");
        QVERIFY(write(source, "not compressed at all"));
        qint32 n = -1;
        QVERIFY(PKExtractFile2File(source, dir.filePath("out.txt"), n) != 0);
        // The count goes from -1 to 0, so a refused extraction still sets it.
        QCOMPARE(n, 0);
        QVERIFY(!QFile::exists(dir.filePath("out.txt")));
        QCOMPARE(PKExtractFile2File(dir.filePath("missing.pk"), dir.filePath("out.txt"), n),
                 int(SourceNotOpened));
    }
};

QZ_REGISTER_TEST(tst_PkFiles)
#include "tst_PkFiles.moc"
