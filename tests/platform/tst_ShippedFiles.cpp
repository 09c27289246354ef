#include "TestRegistry.h"
#include "platform/ShippedFiles.h"

#include <QCryptographicHash>
#include <QTest>

using namespace platform::shipped;

class tst_ShippedFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only the lines count: the same lines ended by CR LF, by LF, by CR, or with the last
    // line's end missing, are the same file; a line more or less, or one byte, is not.
    void sameLines_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("iguales");
        const QByteArray crlf = "A|1\r\nB|2\r\n";
        QTest::newRow("the same") << crlf << crlf << true;
        QTest::newRow("last line end missing") << crlf << QByteArray("A|1\r\nB|2") << true;
        QTest::newRow("LF") << crlf << QByteArray("A|1\nB|2\n") << true;
        QTest::newRow("CR") << crlf << QByteArray("A|1\rB|2\r") << true;
        QTest::newRow("an empty line more") << crlf << QByteArray("A|1\r\nB|2\r\n\r\n") << false;
        QTest::newRow("the last line missing") << crlf << QByteArray("A|1\r\n") << false;
        QTest::newRow("cut mid-line") << crlf << QByteArray("A|1\r\nB|") << false;
        QTest::newRow("one byte") << crlf << QByteArray("A|1\r\nB|3\r\n") << false;
        QTest::newRow("empty") << crlf << QByteArray() << false;
    }
    void sameLines()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, iguales);
        QCOMPARE(digestOfLines(a) == digestOfLines(b), iguales);
    }

    // Size and digest of the lines with CR LF, as sha256sum gives them for such a file.
    void digestOfCrLfLines()
    {
        const QByteArray lineas = "PDF110|1|TIPO\r\nPDF110|2|NIF\r\n";
        const Digest d = digestOfLines("PDF110|1|TIPO\nPDF110|2|NIF");
        QCOMPARE(d.size, qint64(lineas.size()));
        QCOMPARE(d.sha256, QCryptographicHash::hash(lineas, QCryptographicHash::Sha256).toHex());
        QCOMPARE(digestOfLines(QByteArray()).size, qint64(0));
    }

    void manifest()
    {
        const Digest d = digestOfLines("X\r\n");
        QByteArray bytes = manifestLine("F_PDF.TXT", d) + manifestLine("Mensajes.txt", d);
        QHash<QString, Digest> e;
        QVERIFY(readManifest(bytes, e));
        QCOMPARE(e.size(), 2);
        QVERIFY(e.value("F_PDF.TXT") == d);
        QVERIFY(e.value("MENSAJES.TXT") == d);
        // A last line without its line end is whole.
        bytes.chop(2);
        QVERIFY(readManifest(bytes, e));
        QCOMPARE(e.size(), 2);
    }

    void badManifest_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray h(64, 'a');
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("two items") << QByteArray("F_PDF.TXT|12\r\n");
        QTest::newRow("size not a number") << "F_PDF.TXT|doce|" + h + "\r\n";
        QTest::newRow("short digest") << QByteArray("F_PDF.TXT|12|abc\r\n");
        QTest::newRow("digest not hexadecimal") << "F_PDF.TXT|12|" + QByteArray(64, 'z') + "\r\n";
        QTest::newRow("a name twice") << "F_PDF.TXT|12|" + h + "\r\nf_pdf.txt|12|" + h + "\r\n";
        QTest::newRow("cut") << "F_PDF.TXT|12|" + h + "\r\nF_ENT.TXT|1";
    }
    void badManifest()
    {
        QFETCH(QByteArray, bytes);
        QHash<QString, Digest> e;
        QVERIFY(!readManifest(bytes, e));
    }
};

QZ_REGISTER_TEST(tst_ShippedFiles)
#include "tst_ShippedFiles.moc"
