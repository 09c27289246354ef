/*
 * Checks that clsPDF turns a source file into PDF417 bitmaps from which the same bytes can be read
 * again. A test sets the rows and the most symbols allowed, then the source, and calls booGenerar;
 * the bitmaps appear in the folder named by TMPDIR. readBack takes the opposite path with a
 * separate barcode reader and decompressor. The fixture keeps the sources in one folder and the
 * temporary files in another, and cleanup fails a test that leaves anything in the second.
 */
#include "../platform/pdf417/BarcodeReader.h"
#include "StormOracle.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "externals/clsPDF.h"
#include "platform/MessageService.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using externals::clsPDF;

namespace {

using testsupport::randomBytes;
using testsupport::writeFile;

// A declaration's barcode record: fixed fields, amounts, blanks.
QByteArray declarationRecord()
{
    // Each of the 39 boxes adds 17 characters, a two-digit number and a 15-digit amount: box 3
    // gives 03 and then 000000000037035. The blanks and leading zeros make the record compress
    // well enough for one symbol.
    QByteArray r = "<T11001><AUX>110200041T12345678ZCONSTRUCCIONES LUR SL";
    r += QByteArray(20, ' ');
    for (int box = 1; box <= 39; ++box)
        r += QByteArray::number(box).rightJustified(2, '0') +
             QByteArray::number(box * 12345).rightJustified(15, '0');
    return r + "</T11001>\r\n";
}

// Decodes every bitmap, puts the symbols in sequence order and expands the stream with
// the reference decompressor.
QByteArray readBack(const clsPDF &pdf, bool *ok)
{
    *ok = false;
    // Keyed by the index read from the symbol, so the parts join in sequence order whichever
    // bitmap they came from. A repeated index would replace a part and the data would no longer
    // match.
    std::map<int, QByteArray> parts;
    for (qint16 i = 1; i <= pdf.intNum_Bloques(); ++i) {
        const barcode::Decoded d = barcode::readPdf417(pdf.strNF_Bloque(i));
        if (!d.ok)
            return QByteArray();
        // The count stored in the symbol is compared only when there are several bitmaps; for a
        // lone one it is not looked at.
        if (pdf.intNum_Bloques() > 1 && d.count != pdf.intNum_Bloques())
            return QByteArray();
        parts[d.index] = d.bytes;
    }
    QByteArray stream;
    for (const auto &part : parts)
        stream += part.second;
    QByteArray data;
    *ok = storm::decompress(stream, data) == 0;
    return data;
}

} // namespace

class tst_clsPDF : public QObject
{
    Q_OBJECT

    QTemporaryDir m_temp;
    // Sources stay out of m_temp, so that tempFiles lists just what the class under test has made.
    QTemporaryDir m_work;
    QByteArray m_oldTemp;

    QStringList tempFiles() const
    {
        return QDir(m_temp.path()).entryList(QDir::Files | QDir::Hidden);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
        QVERIFY(writeFile(m_work.filePath("registro.txt"), declarationRecord()));
        // Random bytes hardly compress, which forces several symbols. The same arguments must give
        // the same bytes, as threeSymbols builds the data again to compare.
        QVERIFY(writeFile(m_work.filePath("tres.bin"), randomBytes(1500, 1500)));
    }
    void cleanupTestCase() { qputenv("TMPDIR", m_oldTemp); }
    // Runs after each test and each data row. Objects local to the test are gone by then, so a
    // file found here was left behind; the names are shown in the failure.
    void cleanup() { QVERIFY2(tempFiles().isEmpty(), qPrintable(tempFiles().join(' '))); }

    void defaults()
    {
        clsPDF pdf;
        QCOMPARE(pdf.intFormato(), qint16(58));
        QCOMPARE(pdf.intNum_Maximo_Bloques(), qint16(1));
        QVERIFY(pdf.booBorrarBMPsCreados());
        QVERIFY(!pdf.booIniciado());
        // Asking for a bitmap before anything is generated gives an empty text, not an error.
        QCOMPARE(pdf.strNF_Bloque(1), QString());
    }

    void blankSource()
    {
        clsPDF pdf;
        pdf.setStrNF_Origen(QStringLiteral("   "));
        QVERIFY(!pdf.booIniciado());
        QVERIFY(!pdf.booGenerar());
        // A blank path counts as no source: generation is refused, yet no error code is set.
        QCOMPARE(pdf.intError(), qint16(0));
    }

    void oneSymbol_data()
    {
        QTest::addColumn<int>("formato");
        QTest::newRow("print module, 38") << 38;
        QTest::newRow("default, 58") << 58;
    }

    void oneSymbol()
    {
        QFETCH(int, formato);
        // Declared outside the block so that the file can still be looked for after the object is
        // destroyed.
        QString bitmap;
        {
            clsPDF pdf;
            pdf.setIntFormato(qint16(formato));
            // Any value but 0 would do: generation has to bring the counter back to 0.
            pdf.setIntContador(5);
            // The blanks around the path must be dropped, or the file would not be found.
            pdf.setStrNF_Origen("  " + m_work.filePath("registro.txt") + " ");
            QVERIFY(pdf.booIniciado());
            QCOMPARE(tempFiles().size(), 0); // the compressed data stays in memory
            QVERIFY(pdf.booGenerar());
            QVERIFY(pdf.booGenerado());
            QCOMPARE(pdf.intContador(), qint16(0));
            QCOMPARE(pdf.intNum_Bloques(), qint16(1));
            bitmap = pdf.strNF_Bloque(1);
            QVERIFY(QFileInfo(bitmap).fileName().startsWith("ZEL"));
            QCOMPARE(QDir(QFileInfo(bitmap).absolutePath()).absolutePath(),
                     QDir(m_temp.path()).absolutePath());
            QCOMPARE(tempFiles(), QStringList{QFileInfo(bitmap).fileName()}); // the bitmap only
            QCOMPARE(pdf.strNF_Bloque(2), QString());
            bool ok;
            QCOMPARE(readBack(pdf, &ok), declarationRecord());
            QVERIFY(ok);
        }
        QVERIFY(!QFile::exists(bitmap)); // released with the object
    }

    void tooManySymbols()
    {
        // The limit stays at its default of 1, while threeSymbols shows that this source takes 3
        // symbols at 38 rows; error 30 stands for that.
        clsPDF pdf;
        pdf.setIntFormato(38);
        pdf.setStrNF_Origen(m_work.filePath("tres.bin"));
        QVERIFY(!pdf.booGenerar());
        QCOMPARE(pdf.intError(), qint16(30));
        QCOMPARE(pdf.intNum_Bloques(), qint16(0));
        QVERIFY(tempFiles().isEmpty()); // no bitmap, and the compressed file is gone
    }

    // Near a symbol's capacity: one symbol of the 38 rows the form has room for, or the
    // error of too many symbols; never a taller symbol.
    void oneSymbolNearCapacity()
    {
        // Gives 0 on success, the class's own code on refusal, -1 when the source cannot be
        // written and -2 when the data reads back differently. The negative values cannot pass for
        // 0 or 30. The object dies with the call, and its bitmap with it.
        auto generar = [this](const QByteArray &data, int &height) {
            const QString source = m_work.filePath("cerca.bin");
            if (!writeFile(source, data))
                return qint16(-1);
            clsPDF pdf;
            pdf.setIntFormato(38);
            pdf.setStrNF_Origen(source);
            height = 0;
            if (!pdf.booGenerar())
                return pdf.intError();
            height = QImage(pdf.strNF_Bloque(1)).height();
            bool ok = false;
            if (readBack(pdf, &ok) != data || !ok)
                return qint16(-2);
            return qint16(0);
        };
        int height38 = 0;
        // One byte gives the reference height of a 38-row symbol.
        QCOMPARE(generar("x", height38), qint16(0));
        int fitted = 0, refused = 0;
        // 26 sizes from 560 to 760 bytes, chosen to lie on both sides of what one symbol can hold.
        for (int size = 560; size <= 760; size += 8) {
            int height = 0;
            const qint16 result = generar(randomBytes(size, quint32(size)), height);
            if (result == 0) {
                QCOMPARE(height, height38);
                ++fitted;
            } else {
                QCOMPARE(result, qint16(30));
                ++refused;
            }
        }
        // If one side were never reached, the range would have missed the capacity edge and the
        // loop would prove nothing.
        QVERIFY(fitted > 0 && refused > 0);
    }

    void threeSymbols()
    {
        clsPDF pdf;
        pdf.setIntFormato(38);
        pdf.setIntNum_Maximo_Bloques(3);
        pdf.setStrNF_Origen(m_work.filePath("tres.bin"));
        QVERIFY(pdf.booGenerar());
        QCOMPARE(pdf.intNum_Bloques(), qint16(3));
        QCOMPARE(tempFiles().size(), 3);
        for (qint16 i = 1; i <= 3; ++i)
            QVERIFY(QFile::exists(pdf.strNF_Bloque(i)));
        QCOMPARE(pdf.strNF_Bloque(4), QString());
        // Bitmaps are numbered from 1, so 0 is as much out of range as 4.
        QCOMPARE(pdf.strNF_Bloque(0), QString());
        bool ok;
        QVERIFY(readBack(pdf, &ok) == randomBytes(1500, 1500));
        QVERIFY(ok);
    }

    void keptBitmaps()
    {
        QString bitmap;
        {
            clsPDF pdf;
            pdf.setBooBorrarBMPsCreados(false);
            pdf.setStrNF_Origen(m_work.filePath("registro.txt"));
            QVERIFY(pdf.booGenerar());
            bitmap = pdf.strNF_Bloque(1);
        }
        QVERIFY(QFile::exists(bitmap));
        // The object no longer deletes it, so the test must, or cleanup would report it.
        QFile::remove(bitmap);
    }

    void newSourceClearsTheLastGeneration()
    {
        clsPDF pdf;
        pdf.setStrNF_Origen(m_work.filePath("registro.txt"));
        QVERIFY(pdf.booGenerar());
        const QString first = pdf.strNF_Bloque(1);
        // Setting a source drops the earlier result even when the path is the same.
        pdf.setStrNF_Origen(m_work.filePath("registro.txt"));
        QVERIFY(!QFile::exists(first));
        QVERIFY(!pdf.booGenerado());
        QCOMPARE(pdf.intNum_Bloques(), qint16(0));
        QCOMPARE(tempFiles().size(), 0);
        QVERIFY(pdf.booGenerar());
        // Removes the files at once, while the object is still alive.
        pdf.Borrar();
        QVERIFY(tempFiles().isEmpty());
    }

    void refusedRows()
    {
        clsPDF pdf;
        // PDF417 allows 90 rows at most, so 100 must be refused with code 20.
        pdf.setIntFormato(100);
        pdf.setStrNF_Origen(m_work.filePath("registro.txt"));
        QVERIFY(!pdf.booGenerar());
        QCOMPARE(pdf.intError(), qint16(20));
        // The code stays after a later success.
        pdf.setIntFormato(38);
        // Success has to be judged by the result of booGenerar, since intError may still hold the
        // code of an earlier failure.
        QVERIFY(pdf.booGenerar());
        QCOMPARE(pdf.intError(), qint16(20));
    }

    void missingSource()
    {
        platform::ScopedMessageRecorder boxes;
        clsPDF pdf;
        pdf.setStrNF_Origen(m_work.filePath("falta.txt"));
        QVERIFY(!pdf.booGenerar());
        // As with a blank source the code stays 0, so the false result is the only sign of a
        // missing file.
        QCOMPARE(pdf.intError(), qint16(0));
        QVERIFY(boxes->messages().empty());
    }

    // An empty source makes no barcode, without a message.
    void emptySource()
    {
        platform::ScopedMessageRecorder boxes;
        QVERIFY(writeFile(m_work.filePath("vacio.txt"), QByteArray()));
        clsPDF pdf;
        pdf.setStrNF_Origen(m_work.filePath("vacio.txt"));
        QVERIFY(!pdf.booGenerar());
        QCOMPARE(pdf.intError(), qint16(40));
        QCOMPARE(pdf.intNum_Bloques(), qint16(0));
        QVERIFY(boxes->messages().empty());
    }
};

QZ_REGISTER_TEST(tst_clsPDF)
#include "tst_clsPDF.moc"
