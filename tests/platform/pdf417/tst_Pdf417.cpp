/*
 * Drives Encoder through its call sequence (settings, input record, PDFEncode, output record,
 * PDFMakeImage) and judges the bitmaps by two outside witnesses, the decoder behind readPdf417 and
 * zint's own raster. PDFEncode is called again and again on one input record: it answers 1, 2, 3
 * and so on for each symbol, 0 when the data is used up and a negative number when it refuses. The
 * image of a symbol has to be made before the next PDFEncode call. encodeAll runs that loop for
 * the tests about row counts and capacity.
 */
#include "BarcodeReader.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "platform/pdf417/Pdf417.h"

#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <zint.h>

using namespace platform::pdf417;

namespace {

using testsupport::randomBytes;
using testsupport::writeFile;

// The settings the barcode class makes, in its order.
void configure(Encoder &e, qint16 rows)
{
    // A failed QCOMPARE returns from this helper only, so the calling test is marked as failed but
    // still goes on.
    QCOMPARE(e.PDFSetDimType(0), qint16(1));
    QCOMPARE(e.PDFSetRowCol(rows, 0), qint16(1));
    QCOMPARE(e.PDFSetECCPercent(10), qint16(1));
    e.MPDFEnable();
    // With -1 the sequences below run to as many as three symbols; blockLimit replaces it with 2
    // and the same amount of data is refused.
    e.MPDFBlockCount(-1);
}

// Writes the data, encodes every symbol and returns the bitmaps' heights and the decoded
// bytes joined; empty heights when the encoder refused.
struct Encoded
{
    // One entry for each symbol drawn, in order, so its size is also the number of symbols.
    QList<int> heights;
    QByteArray joined;
    // 1 when the first symbol was made, -1 when the data needs more symbols than allowed; stays 0
    // if the input file could not be written.
    int first = 0; // PDFEncode's first answer
};

Encoded encodeAll(const QByteArray &data, int rows, bool macro)
{
    Encoded r;
    QTemporaryDir dir;
    if (!writeFile(dir.filePath("d.bin"), data))
        return r;
    Encoder e;
    e.PDFSetDimType(0);
    e.PDFSetRowCol(qint16(rows), 0);
    e.PDFSetECCPercent(10);
    if (macro) {
        e.MPDFEnable();
        e.MPDFBlockCount(-1);
    }
    e.PDFOutputAsDIBFile(Encoder::kDibMonochrome, 0);
    ObjectRecord in, out;
    e.MakeFilenameObject(in, 1, dir.filePath("d.bin"));
    // There is no count to loop to: data that fills two symbols gives the answers 1, 2 and then 0,
    // which ends the loop.
    for (int i = 1;; ++i) {
        const qint16 answer = e.PDFEncode(in, 0);
        // Only the first answer tells a refusal from a success, as the last one is 0 after every
        // complete run.
        if (i == 1)
            r.first = answer;
        if (answer <= 0)
            break;
        const QString bmp = dir.filePath(QStringLiteral("s%1.bmp").arg(i));
        qint16 detail = 0;
        // The two calls report success differently: MakeFilenameObject with 1, PDFMakeImage with
        // 0.
        if (e.MakeFilenameObject(out, 2, bmp) != 1 || e.PDFMakeImage(out, detail) != 0)
            break;
        r.heights << QImage(bmp).height();
        r.joined += barcode::readPdf417(bmp).bytes;
    }
    return r;
}

// The bitmap height of a symbol of that many rows.
int heightOfRows(int rows)
{
    // One byte without Macro PDF417 gives a single symbol, padded out to the rows asked. If
    // nothing was drawn the height is -1, which no real bitmap matches.
    const Encoded one = encodeAll("x", rows, false);
    return one.heights.value(0, -1);
}

QByteArray textBytes(qsizetype size)
{
    // The 43-byte phrase is repeated past the size and then cut: for 4000 bytes, 94 copies make
    // 4042 and the last 42 are dropped. Capitals, digits and spaces pack more tightly than random
    // bytes.
    QByteArray out;
    while (out.size() < size)
        out += "R01 12345678Z MUNOZ IBANEZ 2004 0000012340 ";
    return out.left(size);
}

} // namespace

// Qt Test runs each slot once for every row that the slot of the same name ending in _data adds,
// and QFETCH reads the columns by name, so names and types must agree in both.
class tst_Pdf417 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void symbolsDecode_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("symbols");
        QTest::newRow("one byte, 38 rows") << 1 << 38 << 1;
        QTest::newRow("a record, 38 rows") << 300 << 38 << 1;
        QTest::newRow("a record, 58 rows") << 300 << 58 << 1;
        QTest::newRow("three symbols, 38 rows") << 2400 << 38 << 3;
        QTest::newRow("two symbols, 58 rows") << 1500 << 58 << 2;
    }

    void symbolsDecode()
    {
        QFETCH(int, size);
        QFETCH(int, rows);
        QFETCH(int, symbols);
        QTemporaryDir dir;
        const QByteArray data = randomBytes(size, quint32(size));
        QVERIFY(writeFile(dir.filePath("datos.bin"), data));
        Encoder e;
        configure(e, qint16(rows));
        ObjectRecord in, out;
        QCOMPARE(e.MakeFilenameObject(in, 1, dir.filePath("datos.bin")), qint16(1));
        QCOMPARE(e.PDFOutputAsDIBFile(Encoder::kDibMonochrome, 0), qint16(1));
        QByteArray joined;
        QString id;
        for (int i = 1; i <= symbols; ++i) {
            // The answer is the number of the symbol, from 1, while the total is already known at
            // the first symbol and stays the same through the sequence.
            QCOMPARE(e.PDFEncode(in, 0), qint16(i));
            QCOMPARE(e.MPDFQueryBlockCount(), symbols);
            const QString bmp = dir.filePath(QStringLiteral("s%1.bmp").arg(i));
            QCOMPARE(e.MakeFilenameObject(out, 2, bmp), qint16(1));
            // Starts at a value other than 0, so the check below proves that PDFMakeImage wrote
            // it.
            qint16 detail = -1;
            QCOMPARE(e.PDFMakeImage(out, detail), qint16(0));
            QCOMPARE(detail, qint16(0));
            const QImage image(bmp);
            QCOMPARE(image.format(), QImage::Format_Mono);
            const barcode::Decoded d = barcode::readPdf417(bmp);
            QVERIFY2(d.ok, qPrintable(bmp));
            // Although configure turns Macro PDF417 on, data that fits one symbol must carry no
            // sequence fields, so the decoder reports -1.
            if (symbols == 1) {
                QCOMPARE(d.count, -1);
            } else {
                // The decoder counts from 0 and the encoder from 1: the third symbol answers 3 and
                // decodes as index 2.
                QCOMPARE(d.index, i - 1);
                QCOMPARE(d.count, symbols);
                // The first symbol has no earlier id to match; each later one is compared with the
                // one before, which makes them all equal.
                if (i > 1)
                    QCOMPARE(d.id, id);
                id = d.id;
            }
            joined += d.bytes;
        }
        // One call past the last symbol must say that the data is used up, not start again.
        QCOMPARE(e.PDFEncode(in, 0), qint16(0));
        QVERIFY(joined == data);
        e.PDFAbort(in);
        e.PDFAbort(out);
    }

    // The bitmap is zint's own raster of the symbol, pixel for pixel, at every module size,
    // and says 200 dots per inch.
    void bitmapIsZintsRaster_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("scale");
        // Three sizes, two row counts and five scales make 30 cases.
        for (int size : {1, 150, 400})
            for (int rows : {38, 58})
                for (int scale : {50, 100, 150, 200, 125})
                    QTest::addRow("%d bytes, %d rows, %d%%", size, rows, scale)
                        << size << rows << scale;
    }
    void bitmapIsZintsRaster()
    {
        QFETCH(int, size);
        QFETCH(int, rows);
        QFETCH(int, scale);
        QTemporaryDir dir;
        const QByteArray data = randomBytes(size, quint32(size + rows));
        Encoder e;
        QCOMPARE(e.PDFSetDimType(0), qint16(1));
        QCOMPARE(e.PDFSetRowCol(qint16(rows), 0), qint16(1));
        QCOMPARE(e.PDFSetECCPercent(10), qint16(1));
        // The shift binds before the OR, so the percentage goes in the high 16 bits and the bitmap
        // kind, 1, in the low ones: 150 gives 0x00960001.
        QCOMPARE(e.PDFOutputAsDIBFile(qint32(scale) << 16 | 1, 0), qint16(1));
        ObjectRecord in, out;
        e.MakeDataObject(in, data);
        QCOMPARE(e.PDFEncode(in, 0), qint16(1));
        const QString bmp = dir.filePath("s.bmp");
        QCOMPARE(e.MakeFilenameObject(out, 2, bmp), qint16(1));
        qint16 detail = 0;
        QCOMPARE(e.PDFMakeImage(out, detail), qint16(0));
        const QImage ours(bmp);
        QCOMPARE(ours.format(), QImage::Format_Mono);
        // 200 dots per inch divided by 0.0254 metres is 7874.02, stored as a whole number.
        QCOMPARE(ours.dotsPerMeterX(), 7874);
        QCOMPARE(ours.dotsPerMeterY(), 7874);

        // The same symbol drawn by zint: byte compaction's data codewords give the level.
        zint_symbol *z = ZBarcode_Create();
        z->symbology = BARCODE_PDF417;
        z->input_mode = DATA_MODE;
        // Six bytes pack into five codewords and each left over takes one; the 2 adds the length
        // descriptor and the mode latch. For 400 bytes: 2 + 66 * 5 + 4 = 336. Both symbols need
        // the same level, or their codewords differ.
        z->option_1 = e.eccLevel(2 + size / 6 * 5 + size % 6);
        z->option_3 = rows;
        z->output_options = BARCODE_QUIET_ZONES;
        // zint takes a factor, not a percentage: 125 becomes 1.25.
        z->scale = float(scale) / 100.0f;
        // Codes below ZINT_ERROR are success or warnings, and a warning still leaves a bitmap to
        // compare.
        QVERIFY(
            ZBarcode_Encode_and_Buffer(z, reinterpret_cast<const unsigned char *>(data.constData()),
                                       int(data.size()), 0) < ZINT_ERROR);
        // The sizes must agree before the pixel loop, which uses our width and height to index
        // zint's buffer.
        QCOMPARE(ours.width(), z->bitmap_width);
        QCOMPARE(ours.height(), z->bitmap_height);
        // Counts the pixels that are dark in one bitmap and light in the other. zint's buffer
        // holds three bytes a pixel, hence the factor 3, and the first of them is enough for black
        // and white. The total is checked after zint's symbol is freed, since a failing QCOMPARE
        // returns at once.
        int distintos = 0;
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x)
                distintos += (qGray(ours.pixel(x, y)) < 128) !=
                             (z->bitmap[(size_t(y) * size_t(ours.width()) + size_t(x)) * 3] < 128);
        ZBarcode_Delete(z);
        QCOMPARE(distintos, 0);
        QVERIFY(barcode::readPdf417(bmp).bytes == data);
    }

    // Every symbol of a sequence has the rows asked, none more.
    void sequenceSymbolsKeepTheirRows_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("text");
        QTest::newRow("random, 38 rows") << 2400 << 38 << false;
        QTest::newRow("random, 58 rows") << 2400 << 58 << false;
        QTest::newRow("text, 38 rows") << 4000 << 38 << true;
    }

    void sequenceSymbolsKeepTheirRows()
    {
        QFETCH(int, size);
        QFETCH(int, rows);
        QFETCH(bool, text);
        const QByteArray data = text ? textBytes(size) : randomBytes(size, 3);
        const Encoded r = encodeAll(data, rows, true);
        // Without a real sequence the height check below would prove nothing.
        QVERIFY(r.heights.size() >= 2);
        const int height = heightOfRows(rows);
        for (int h : r.heights)
            QCOMPARE(h, height);
        QVERIFY(r.joined == data);
    }

    // At the edge of one symbol: the largest data that fits the rows asked, and one byte
    // more, which needs a second symbol (or fails without Macro PDF417).
    void edgeOfOneSymbol_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("text");
        QTest::newRow("random, 38 rows") << 38 << false;
        QTest::newRow("text, 38 rows") << 38 << true;
        QTest::newRow("random, 58 rows") << 58 << false;
    }

    void edgeOfOneSymbol()
    {
        QFETCH(int, rows);
        QFETCH(bool, text);
        const QByteArray all = text ? textBytes(4000) : randomBytes(4000, 9);
        // With Macro PDF417 off, an answer of 1 means that all n bytes went into one symbol.
        auto fits = [&](qsizetype n) { return encodeAll(all.left(n), rows, false).first == 1; };
        qsizetype low = 1, high = 3000;
        // Both ends are checked first because the search relies on them: low fits and high does
        // not.
        QVERIFY(fits(low));
        QVERIFY(!fits(high));
        // Halves the range while keeping low as a size that fits and high as one that does not.
        // The first midpoint is (1 + 3000) / 2 = 1500. When they are neighbours, low is the
        // largest size that fits and low + 1 the smallest that does not.
        while (high - low > 1) {
            const qsizetype mid = (low + high) / 2;
            (fits(mid) ? low : high) = mid;
        }
        const int height = heightOfRows(rows);
        const Encoded largest = encodeAll(all.left(low), rows, false);
        QCOMPARE(largest.heights, QList<int>{height});
        QVERIFY(largest.joined == all.left(low));
        QCOMPARE(encodeAll(all.left(low + 1), rows, false).first, 0 - 1);
        const Encoded more = encodeAll(all.left(low + 1), rows, true);
        // The second symbol, though nearly empty, is as tall as the first.
        QCOMPARE(more.heights, (QList<int>{height, height}));
        QVERIFY(more.joined == all.left(low + 1));
    }

    void blockLimit()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("d.bin"), randomBytes(2400, 1)));
        Encoder e;
        configure(e, 38);
        // Replaces the -1 from configure; 2400 random bytes at 38 rows take three symbols, one
        // over this limit.
        QCOMPARE(e.MPDFBlockCount(2), qint16(1));
        ObjectRecord in;
        QCOMPARE(e.MakeFilenameObject(in, 1, dir.filePath("d.bin")), qint16(1));
        QCOMPARE(e.PDFEncode(in, 0), qint16(-1));
        // The count needed can still be asked for after the refusal.
        QCOMPARE(e.MPDFQueryBlockCount(), 3);

        Encoder plain; // Macro PDF417 off: the data needs more than one symbol
        QCOMPARE(plain.PDFSetRowCol(38, 0), qint16(1));
        ObjectRecord in2;
        QCOMPARE(plain.MakeFilenameObject(in2, 1, dir.filePath("d.bin")), qint16(1));
        QCOMPARE(plain.PDFEncode(in2, 0), qint16(-1));
    }

    void refusedSettings_data()
    {
        // call picks the setter in the switch below, a and b are its arguments, and answer is 1
        // for accepted or 0 for refused.
        QTest::addColumn<int>("call");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("answer");
        QTest::newRow("dimension type 0") << 0 << 0 << 0 << 1;
        QTest::newRow("dimension type 1") << 0 << 1 << 0 << 0;
        QTest::newRow("rows 38") << 1 << 38 << 0 << 1;
        QTest::newRow("rows 58") << 1 << 58 << 0 << 1;
        // PDF417 allows 3 to 90 rows and at most 30 columns, so 91, 2 and 31 lie just outside. A 0
        // leaves that dimension open.
        QTest::newRow("rows 91") << 1 << 91 << 0 << 0;
        QTest::newRow("rows 2") << 1 << 2 << 0 << 0;
        QTest::newRow("columns 30") << 1 << 0 << 30 << 1;
        QTest::newRow("columns 31") << 1 << 0 << 31 << 0;
        QTest::newRow("ecc 10") << 2 << 10 << 0 << 1;
        QTest::newRow("ecc 100") << 2 << 100 << 0 << 0;
        QTest::newRow("dib monochrome") << 3 << Encoder::kDibMonochrome << 0 << 1;
        // The high half is 100, a scale accepted elsewhere, so only the kind 2 in the low half can
        // be the reason for refusal.
        QTest::newRow("other bitmap kind") << 3 << 0x00640002 << 0 << 0;
        QTest::newRow("dib with options") << 3 << Encoder::kDibMonochrome << 1 << 0;
    }

    void refusedSettings()
    {
        QFETCH(int, call);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, answer);
        Encoder e;
        // No row expects -9, so a call number without a case fails.
        qint16 got = -9;
        switch (call) {
        case 0:
            got = e.PDFSetDimType(qint16(a));
            break;
        case 1:
            got = e.PDFSetRowCol(qint16(a), qint16(b));
            break;
        case 2:
            got = e.PDFSetECCPercent(qint16(a));
            break;
        case 3:
            got = e.PDFOutputAsDIBFile(a, qint16(b));
            break;
        }
        QCOMPARE(int(got), answer);
    }

    void eccLevels_data()
    {
        // Level n gives 2^(n+1) correction codewords, and the lowest level that covers 10 percent
        // is expected. For 850 the need is 85: level 5 gives 64, too few, so level 6 with 128. For
        // 320 the need is exactly the 32 of level 4.
        QTest::addColumn<int>("codewords");
        QTest::addColumn<int>("level");
        QTest::newRow("tiny") << 5 << 0;  // 1 needed, 2 given
        QTest::newRow("40") << 40 << 1;   // 4
        QTest::newRow("100") << 100 << 3; // 10 -> 16
        QTest::newRow("320") << 320 << 4; // 32
        QTest::newRow("850") << 850 << 6; // 85 -> 128
    }

    void eccLevels()
    {
        QFETCH(int, codewords);
        QFETCH(int, level);
        Encoder e;
        e.PDFSetECCPercent(10);
        QCOMPARE(e.eccLevel(codewords), level);
    }

    void failures()
    {
        QTemporaryDir dir;
        Encoder e;
        configure(e, 38);
        ObjectRecord in, out;
        QCOMPARE(e.MakeFilenameObject(in, 1, dir.filePath("missing.bin")), qint16(0));
        // A record made from a missing file is refused with -2, apart from the -1 for too many
        // symbols.
        QCOMPARE(e.PDFEncode(in, 0), qint16(-2));
        QVERIFY(writeFile(dir.filePath("d.bin"), "DATOS"));
        QCOMPARE(e.MakeFilenameObject(in, 1, dir.filePath("d.bin")), qint16(1));
        QCOMPARE(e.PDFEncode(in, 0), qint16(1));
        QCOMPARE(e.MakeFilenameObject(out, 2, dir.filePath("a.bmp")), qint16(1));
        qint16 detail;
        QVERIFY(e.PDFMakeImage(out, detail) != 0); // no bitmap output asked for
        QVERIFY(!QFile::exists(dir.filePath("a.bmp")));
        // With the output now chosen, the missing folder is what makes the next image fail.
        QCOMPARE(e.PDFOutputAsDIBFile(Encoder::kDibMonochrome, 0), qint16(1));
        QCOMPARE(e.MakeFilenameObject(out, 2, dir.filePath("no/such/a.bmp")), qint16(1));
        QVERIFY(e.PDFMakeImage(out, detail) != 0);
    }
};

// The moc file is included below because a Q_OBJECT class defined in a .cpp file needs its
// meta-object code compiled in the same unit.
QZ_REGISTER_TEST(tst_Pdf417)
#include "tst_Pdf417.moc"
