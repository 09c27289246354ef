/*
 * Runs clsCompresorPkware on files in temporary folders and compares the bytes that come back with
 * the bytes that went in. Non-empty packed streams also go through a second decompressor, so a
 * mistake shared by the compressor and its own extractor cannot cancel itself out. The failure
 * cases check the returned value together with what is left on disk, and several tests also
 * require that no message box appeared and no handle stayed open.
 */
#include "StormOracle.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "externals/clsCompresorPkware.h"
#include "platform/MessageService.h"
#include "platform/dcl/PkFiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using externals::clsCompresorPkware;

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// Every record is 51 bytes: 1 + 2 + 15 + 1 + 30, plus 2 for the line end. The fixed seed gives the
// same bytes in each run, so a failure can be repeated.
QByteArray records(int count)
{
    QByteArray out;
    QRandomGenerator rnd(3);
    for (int i = 0; i < count; ++i)
        out += "2" + QByteArray::number(i % 100).rightJustified(2, '0') +
               QByteArray::number(rnd.bounded(1000000)).rightJustified(15, '0') + "N" +
               QByteArray(30, ' ') + "\r\n";
    return out;
}

} // namespace

class tst_clsCompresorPkware : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte") << QByteArray("A");
        // 80000 records of 51 bytes make 4,080,000 bytes, far beyond the 4096-byte dictionary.
        QTest::newRow("several megabytes") << records(80000);
    }

    void roundTrip()
    {
        QFETCH(QByteArray, data);
        QTemporaryDir dir;
        const QString source = dir.filePath("Origen.dat");
        const QString packed = dir.filePath("Comprimido.pk");
        const QString back = dir.filePath("Expandido.dat");
        QVERIFY(writeFile(source, data));
        platform::ScopedMessageRecorder boxes;
        clsCompresorPkware compressor;
        QVERIFY(compressor.bPKWCompress(source, packed));
        QVERIFY(compressor.bPKWExtract(packed, back));
        QVERIFY(readFile(back) == data);
        const QByteArray stream = readFile(packed);
        // Dictionary 4096, coded literals, nothing added.
        QCOMPARE(stream.left(2), QByteArray::fromHex("0106"));
        if (!data.isEmpty()) { // the reference refuses streams of four bytes or fewer
            QByteArray theirs;
            QCOMPARE(storm::decompress(stream, theirs), 0u);
            QVERIFY(theirs == data);
        }
        QVERIFY(boxes->messages().empty());
        // The compressor is still alive here, so the two calls must have closed their handles
        // themselves; its destructor cannot have done it.
        QCOMPARE(platform::dcl::openHandleCount(), 0);
    }

    void destinationCannotBeCreated()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("a.txt");
        QVERIFY(writeFile(source, "datos"));
        platform::ScopedMessageRecorder boxes;
        // The folder no/such is never made, so the source exists but the destination cannot be
        // opened.
        QVERIFY(!clsCompresorPkware().bPKWCompress(source, dir.filePath("no/such/b.pk")));
        QVERIFY(boxes->messages().empty());
        QCOMPARE(platform::dcl::openHandleCount(), 0);
    }

    void missingSourceLeavesNoDestination()
    {
        QTemporaryDir dir;
        QVERIFY(
            !clsCompresorPkware().bPKWCompress(dir.filePath("missing.txt"), dir.filePath("b.pk")));
        QVERIFY(!QFile::exists(dir.filePath("b.pk")));
        QCOMPARE(platform::dcl::openHandleCount(), 0);
    }

    void notCompressed()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("plano.txt");
        QVERIFY(writeFile(source, "esto no es un fichero comprimido"));
        const QString target = dir.filePath("destino.txt");
        QVERIFY(writeFile(target, "anterior"));
        platform::ScopedMessageRecorder boxes;
        QVERIFY(!clsCompresorPkware().bPKWExtract(source, target));
        QVERIFY(boxes->messages().empty());
        // A refused extraction must leave the target as it was, not emptied or half written.
        QCOMPARE(readFile(target), QByteArray("anterior"));
    }

    // Compressing a file onto itself replaces it by its compressed form without loss.
    void sameFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Datos.txt");
        const QByteArray data = records(500);
        QVERIFY(writeFile(path, data));
        clsCompresorPkware compressor;
        QVERIFY(compressor.bPKWCompress(path, path));
        // Without this size check, two calls that did nothing would leave the data equal and pass
        // the last comparison.
        QVERIFY(readFile(path).size() < data.size());
        QVERIFY(compressor.bPKWExtract(path, path));
        QVERIFY(readFile(path) == data);
    }
};

QZ_REGISTER_TEST(tst_clsCompresorPkware)
#include "tst_clsCompresorPkware.moc"
