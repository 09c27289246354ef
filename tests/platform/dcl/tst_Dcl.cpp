/*
 * Checks the compressor and decompressor against a reference implementation, in both directions
 * and over the same table of data, modes and dictionary sizes. Further tests pin exact output
 * bytes, feed the data in tiny pieces, and go through the entry points for arrays, callbacks,
 * devices and files. The rest covers damaged streams, bad arguments, refusing callbacks and what
 * happens to files on failure. Data comes from seeded generators, so every run sees the same
 * bytes.
 */
#include "../../support/StormOracle.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "platform/dcl/Dcl.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using testsupport::randomBytes;

using namespace platform;

namespace {

// Fixed-format records as the declaration files hold them: codes, NIFs, padded names,
// zero-filled amounts, CR LF.
QByteArray declarationText(qsizetype size, quint32 seed = 7)
{
    static const char *names[] = {"GARCIA LOPEZ JUAN",     "ETXEBERRIA ARANA IKER",
                                  "CONSTRUCCIONES LUR SL", "TALLERES ARRASATE SCOOP",
                                  "ASESORIA DEUSTO SL",    "ZUBIAURRE OLANO MIKEL"};
    // The seed fixes the whole text. The digests in sameStreamEveryCall_data() depend on these
    // bytes, so changing the names, the layout or the draws makes them fail although the
    // compressor is unchanged.
    QRandomGenerator rnd(seed);
    QByteArray out;
    out.reserve(size + 256);
    while (out.size() < size) {
        const quint32 nif = rnd.bounded(100000000u);
        // The number is padded to eight digits and followed by a letter taken from its remainder
        // by 23: 1234567 gives 01234567 and, with remainder 19, T.
        out += QByteArray("1102004") + QByteArray::number(1 + rnd.bounded(4)) + "T" +
               QByteArray::number(nif).rightJustified(8, '0') + char('A' + nif % 23) +
               QByteArray(names[rnd.bounded(6)]).leftJustified(40, ' ') +
               QByteArray::number(48000 + rnd.bounded(999)) + "\r\n";
        // Three to seven detail lines follow each heading line.
        const int lines = 3 + int(rnd.bounded(5));
        for (int k = 1; k <= lines; ++k)
            out += "2" + QByteArray::number(k).rightJustified(2, '0') +
                   QByteArray::number(rnd.bounded(1000000)).rightJustified(15, '0') +
                   QByteArray::number(rnd.bounded(100)).rightJustified(2, '0') +
                   (rnd.bounded(2) ? "S" : "N") + QByteArray(27, ' ') + "\r\n";
    }
    // Records are added whole, so the text overshoots and is cut to the exact size; the last
    // record may end in the middle.
    out.truncate(size);
    return out;
}

// 37 is odd, so c * 37 modulo 256 takes each byte value exactly once per round: 0, 37, 74 and so
// on, with c = 7 giving 259 - 256 = 3. Each round shifts the values by one more.
QByteArray allByteValues(int rounds)
{
    QByteArray out;
    for (int r = 0; r < rounds; ++r)
        for (int c = 0; c < 256; ++c)
            out += char((c * 37 + r) & 0xFF);
    return out;
}

// Shared by both directions of the comparison with the reference. Eight sets in two modes and
// three dictionary sizes make 48 rows, and the two large inputs bring them to 50.
void addDataRows()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("dictionary");
    struct Set
    {
        const char *name;
        QByteArray data;
    };
    // From nothing at all to long runs and data that hardly compresses, so that literals, long
    // matches and the end code are all exercised.
    const Set sets[] = {
        {"empty", QByteArray()},
        {"one byte", QByteArray("Z")},
        {"two bytes", QByteArray("ZZ")},
        {"short text", QByteArray("AIAIAIAIAIAIA")},
        {"byte values", allByteValues(40)},
        {"zeros", QByteArray(300000, '\0')},
        {"random", randomBytes(200000, 11)},
        {"declarations", declarationText(400000)},
    };
    for (const Set &set : sets)
        for (int mode : {1, 0})
            for (int dictionary : {4096, 2048, 1024})
                QTest::addRow("%s, %s, %d", set.name, mode ? "ascii" : "binary", dictionary)
                    << set.data << mode << dictionary;
    QTest::addRow("declarations 3 MB, ascii, 4096") << declarationText(3 << 20) << 1 << 4096;
    QTest::addRow("random 2 MB, binary, 4096") << randomBytes(2 << 20, 5) << 0 << 4096;
}

// A reader that hands over at most a few bytes a call, to cross every buffer edge.
dcl::Reader trickle(const QByteArray &data, qsizetype &at)
{
    // The reader keeps references to both arguments, so they must outlive it. The position belongs
    // to the caller, who sets it to 0 before each use.
    return [&data, &at](char *buffer, qint64 size) -> qint64 {
        // From position 0 the pieces are 1, 2 and 4 bytes, then 1 again at position 7, and so on,
        // unless the buffer asks for less. At the end of the data the result is 0, which means no
        // more input.
        const qint64 n = std::min<qint64>({size, 1 + at % 7, data.size() - at});
        std::memcpy(buffer, data.constData() + at, size_t(n));
        at += n;
        return n;
    };
}

} // namespace

class tst_Dcl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oursReadByStorm_data() { addDataRows(); }
    void oursReadByStorm()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, mode);
        QFETCH(int, dictionary);
        QByteArray packed;
        QCOMPARE(dcl::implode(data, packed, dcl::Mode(mode), dictionary), int(dcl::Ok));
        // The stream opens with two header bytes: the mode, then the dictionary size as its power
        // of two less 6. 4096 is 2 to the 12th, so it is written as 6.
        QCOMPARE(quint8(packed.at(0)), quint8(mode));
        QCOMPARE(quint8(packed.at(1)), quint8(dictionary == 4096 ? 6 : dictionary == 2048 ? 5 : 4));
        QByteArray back;
        if (data.isEmpty()) {
            // The reference refuses streams of four bytes or fewer, its own empty one
            // included: ours must be that very stream.
            QByteArray theirs;
            QCOMPARE(storm::compress(data, theirs, unsigned(mode), unsigned(dictionary)), 0u);
            QCOMPARE(packed, theirs);
        } else {
            QCOMPARE(storm::decompress(packed, back), 0u);
            QVERIFY(back == data);
        }
        // And by ourselves.
        QCOMPARE(dcl::explode(packed, back), int(dcl::Ok));
        QVERIFY(back == data);
    }

    void stormReadByOurs_data() { addDataRows(); }
    void stormReadByOurs()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, mode);
        QFETCH(int, dictionary);
        QByteArray packed;
        // The other direction: the reference packs and our decompressor must give back the same
        // data, whichever matches the reference chose.
        QCOMPARE(storm::compress(data, packed, unsigned(mode), unsigned(dictionary)), 0u);
        QByteArray back;
        QCOMPARE(dcl::explode(packed, back), int(dcl::Ok));
        QVERIFY(back == data);
    }

    // Text compresses at least as well as the reference library manages.
    void noLargerThanStorm()
    {
        const QByteArray text = declarationText(2 << 20, 3);
        QByteArray ours, theirs;
        QCOMPARE(dcl::implode(text, ours), int(dcl::Ok));
        QCOMPARE(storm::compress(text, theirs, 1, 4096), 0u);
        // On failure the two sizes are shown.
        QVERIFY2(ours.size() <= theirs.size(),
                 qPrintable(QStringLiteral("%1 > %2").arg(ours.size()).arg(theirs.size())));
        // A bound that does not depend on the reference: these padded records must shrink to less
        // than a third.
        QVERIFY(ours.size() < text.size() / 3);
    }

    // The published example stream of the format.
    void knownStream()
    {
        const QByteArray packed = QByteArray::fromHex("00048224258f807f");
        QByteArray out;
        QCOMPARE(dcl::explode(packed, out), int(dcl::Ok));
        QCOMPARE(out, QByteArray("AIAIAIAIAIAIA"));
    }

    // implode is called without mode or dictionary, so the header bytes 01 and 06 also pin its
    // defaults, ASCII and 4096.
    void emptyInputGivesTheShortestStream()
    {
        QByteArray packed;
        QCOMPARE(dcl::implode(QByteArray(), packed), int(dcl::Ok));
        // Header, then the end code alone.
        QCOMPARE(packed, QByteArray::fromHex("010601ff"));
    }

    void streamsInSmallPieces()
    {
        // Compressible records followed by random bytes, so the stream changes character near its
        // end.
        const QByteArray data = declarationText(1200000, 9) + randomBytes(5000, 11);
        QByteArray whole;
        QCOMPARE(dcl::implode(data, whole), int(dcl::Ok));

        qsizetype at = 0;
        QByteArray pieces;
        const int packed = dcl::implode(trickle(data, at), [&](const char *d, qint64 n) {
            pieces.append(d, n);
            return true;
        });
        QCOMPARE(packed, int(dcl::Ok));
        // The pieces must give the very bytes of the one-call result, not just a stream that
        // unpacks to the same data.
        QVERIFY(pieces == whole);

        // The position still stands at the end of the uncompressed data and must go back to 0
        // before the packed stream is read with it.
        at = 0;
        QByteArray back;
        const int unpacked = dcl::explode(trickle(whole, at), [&](const char *d, qint64 n) {
            back.append(d, n);
            return true;
        });
        QCOMPARE(unpacked, int(dcl::Ok));
        QVERIFY(back == data);
    }

    // The compressed bytes are what the barcodes carry: every call gives the same stream
    // for the same data, whatever was compressed before it and however the data comes in.
    void sameStreamEveryCall_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("mode");
        // The digests pin the output itself. A change to the compressor can still give valid
        // streams and pass every round trip, and yet fail here.
        QTest::addColumn<QByteArray>("md5");
        QTest::newRow("one byte") << QByteArray("Z") << 1
                                  << QByteArray("d172ae3e15555878474f505cdbf59869");
        QTest::newRow("record 1 KB")
            << declarationText(1024, 4) << 1 << QByteArray("d3dcdfbaf188e542ad57e2211ea64cb3");
        QTest::newRow("records 100 KB")
            << declarationText(100000, 5) << 1 << QByteArray("055d5d267bff7098f62ffc529b0a318a");
        QTest::newRow("records 1.5 MB")
            << declarationText(1500000, 6) << 1 << QByteArray("c1d414131e74d76376978212cc944ad5");
        QTest::newRow("random 70 KB")
            << randomBytes(70000, 8) << 0 << QByteArray("69f11bcdb3490f7010892dfc132fe31e");
    }
    void sameStreamEveryCall()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, mode);
        QFETCH(QByteArray, md5);
        auto digest = [](const QByteArray &b) {
            return QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex();
        };
        QByteArray first;
        QCOMPARE(dcl::implode(data, first, dcl::Mode(mode)), int(dcl::Ok));
        // Compared with the stored digest first; the later calls are then compared with this
        // result byte for byte.
        QCOMPARE(digest(first), md5);
        // After other data, large and small, through the other entry points.
        QByteArray other;
        QCOMPARE(dcl::implode(declarationText(1200000, 2), other), int(dcl::Ok));
        QCOMPARE(dcl::implode(QByteArray("AIAIAIAIAIAIA"), other), int(dcl::Ok));
        QByteArray again;
        QCOMPARE(dcl::implode(data, again, dcl::Mode(mode)), int(dcl::Ok));
        QVERIFY(again == first);
        // The same data through devices; out has no array given to it and writes to a buffer of
        // its own.
        QBuffer in(&data), out;
        QVERIFY(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
        QCOMPARE(dcl::implode(in, out, dcl::Mode(mode)), int(dcl::Ok));
        QVERIFY(out.data() == first);
        qsizetype at = 0;
        QByteArray pieces;
        QCOMPARE(dcl::implode(
                     trickle(data, at),
                     [&](const char *d, qint64 n) {
                         pieces.append(d, n);
                         return true;
                     },
                     dcl::Mode(mode)),
                 int(dcl::Ok));
        QVERIFY(pieces == first);
    }

    // Each row damages one thing and names the status expected for it. The last row is the stream
    // of knownStream() with 82 turned into 83: the lowest bit of that byte marks the first token
    // as a match instead of a literal.
    void badStreams_data()
    {
        QTest::addColumn<QByteArray>("packed");
        QTest::addColumn<int>("status");
        QByteArray good;
        dcl::implode(declarationText(20000), good);
        // Too short for the two header bytes, which counts as bad data and not as a wrong mode.
        QTest::newRow("empty") << QByteArray() << int(dcl::BadData);
        QTest::newRow("one byte") << QByteArray("\x01", 1) << int(dcl::BadData);
        QTest::newRow("mode 2") << QByteArray::fromHex("0206ffff") << int(dcl::InvalidMode);
        // The accepted values are 4, 5 and 6; this row and the next take the ones just outside.
        // Mode and rest are valid, so the size alone is refused.
        QTest::newRow("dictionary 7")
            << QByteArray::fromHex("0107ffff") << int(dcl::InvalidDictionarySize);
        QTest::newRow("dictionary 3")
            << QByteArray::fromHex("0003ffff") << int(dcl::InvalidDictionarySize);
        QTest::newRow("cut short") << good.left(good.size() / 2) << int(dcl::BadData);
        // The end code is at the very end of the stream, so dropping two bytes removes it. Data
        // that merely runs out is not a finished stream.
        QTest::newRow("no end code") << good.left(good.size() - 2) << int(dcl::BadData);
        // The first token a match: it reaches before the start of the data.
        QTest::newRow("match at start")
            << QByteArray::fromHex("00048324258f807f") << int(dcl::BadData);
    }

    void badStreams()
    {
        QFETCH(QByteArray, packed);
        QFETCH(int, status);
        // Filled beforehand, so the check below shows that a failure empties the output and leaves
        // no part of the data in it.
        QByteArray out("left as it was");
        QCOMPARE(dcl::explode(packed, out), status);
        QVERIFY(out.isEmpty());
    }

    void badArguments()
    {
        QByteArray out;
        // 3000 lies between two accepted sizes and is refused, not rounded to either.
        QCOMPARE(dcl::implode(QByteArray("x"), out, dcl::Mode::Ascii, 3000),
                 int(dcl::InvalidDictionarySize));
        // The cast makes a Mode that is neither 0 nor 1, with a valid size, so the mode must be
        // what is reported.
        QCOMPARE(dcl::implode(QByteArray("x"), out, dcl::Mode(5), 4096), int(dcl::InvalidMode));
    }

    void outputRefusal()
    {
        const QByteArray data = declarationText(300000);
        qsizetype at = 0;
        // A writer that returns false stops the work, and the caller gets Aborted in both
        // directions.
        const int status =
            dcl::implode(trickle(data, at), [](const char *, qint64) { return false; });
        QCOMPARE(status, int(dcl::Aborted));
        QByteArray packed;
        dcl::implode(data, packed);
        // Back to the start, as the position was moved by the reader above.
        at = 0;
        QCOMPARE(dcl::explode(trickle(packed, at), [](const char *, qint64) { return false; }),
                 int(dcl::Aborted));
        // A negative count from the reader is a failed read. It must be kept apart from 0, the
        // normal end of input, or a broken source would pass for a short one.
        QCOMPARE(dcl::implode([](char *, qint64) -> qint64 { return -1; },
                              [](const char *, qint64) { return true; }),
                 int(dcl::ReadFailed));
    }

    void fileToFile_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte") << QByteArray("\n");
        // 5 << 20 is 5 MB, far more than the dictionary.
        QTest::newRow("several megabytes") << declarationText(5 << 20, 21);
    }

    void fileToFile()
    {
        QFETCH(QByteArray, data);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString source = dir.filePath("Declaracion.txt");
        const QString packed = dir.filePath("Declaracion.pk");
        const QString back = dir.filePath("Copia.txt");
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
        // Closed before the next step, so that all the bytes are in the file when implodeFile
        // opens it by name.
        f.close();
        QCOMPARE(dcl::implodeFile(source, packed), int(dcl::Ok));
        QCOMPARE(dcl::explodeFile(packed, back), int(dcl::Ok));
        QFile b(back);
        QVERIFY(b.open(QIODevice::ReadOnly));
        QVERIFY(b.readAll() == data);
        // The reference reads the file too.
        QFile p(packed);
        QVERIFY(p.open(QIODevice::ReadOnly));
        if (!data.isEmpty()) { // see oursReadByStorm
            QByteArray theirs;
            QCOMPARE(storm::decompress(p.readAll(), theirs), 0u);
            QVERIFY(theirs == data);
        }
    }

    void fileFailuresLeaveTheDestination()
    {
        QTemporaryDir dir;
        const QString bad = dir.filePath("bad.pk");
        const QString target = dir.filePath("target.txt");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The header is valid, ASCII and 4096, so the failure comes from the data after it and not
        // from the first two bytes.
        f.write("\x01\x06garbage that ends too soon");
        f.close();
        QFile t(target);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("previous contents");
        t.close();
        // The target already exists. A failed run must leave its contents alone, so the result
        // cannot be written straight over it.
        QCOMPARE(dcl::explodeFile(bad, target), int(dcl::BadData));
        QVERIFY(t.open(QIODevice::ReadOnly));
        QCOMPARE(t.readAll(), QByteArray("previous contents"));
        t.close();
        // With a source that does not exist the target must stay too. For the call after it any
        // readable source will do, as the folder of its destination is missing.
        QCOMPARE(dcl::implodeFile(dir.filePath("missing.txt"), target), int(dcl::SourceNotOpened));
        QCOMPARE(dcl::implodeFile(bad, dir.filePath("no/such/folder/x.pk")),
                 int(dcl::DestinationNotCreated));
        // Only the two files made here remain: no temporary left over.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void sameFileInPlace()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Datos.txt");
        const QByteArray data = declarationText(100000);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
        f.close();
        // Source and destination are one file. The source has to be read to its end before the
        // result takes its place; emptying the destination first would lose the data.
        QCOMPARE(dcl::implodeFile(path, path), int(dcl::Ok));
        QCOMPARE(dcl::explodeFile(path, path), int(dcl::Ok));
        // The path is opened afresh, so this reads the file as the second call left it.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll() == data);
    }
};

QZ_REGISTER_TEST(tst_Dcl)
#include "tst_Dcl.moc"
