/*
 * Checks the clsMD5 digest of texts, of data fed in pieces and of files, against published values,
 * Qt's own MD5 and the md5sum program. Text goes through DigestStrToHexStr and pieces through
 * MD5Init, MD5Update and MD5Final in that order, after which GetValues gives the digest.
 * DigestFileToHexStr takes a path, the length of a mark to leave off the end, and an optional key
 * that is digested as a 64-byte block before the data. After a file digest, booProcesoOK,
 * intError, strError and strMarcaFichero tell how that call went.
 */
#include "TestRegistry.h"
#include "TestSupport.h"
#include "externals/clsMD5.h"
#include "runtime/Error.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using externals::clsMD5;

namespace {

using testsupport::writeFile;

// Qt's implementation serves as the second opinion; the digits are put in capitals because QString
// comparison is case-sensitive and the class gives capitals.
QString md5Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

// The digest as coreutils' md5sum gives it.
QString md5sum(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("md5sum"), {path});
    if (!p.waitForFinished(60000))
        return QString();
    // md5sum prints the digest, then the file name, so the first 32 characters are the digest.
    // After a timeout the empty text returned above cannot equal a 32-digit digest, so the
    // comparing test fails.
    return QString::fromLatin1(p.readAllStandardOutput().left(32)).toUpper();
}

// Repeatable bytes without a random source: 7, 138, 13 and so on. As 131 is odd, all 256 byte
// values come up before the sequence repeats. The int product limits the length to about 16
// million.
QByteArray pattern(int length)
{
    QByteArray out(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        out[i] = char((i * 131 + 7) & 0xFF);
    return out;
}

} // namespace

class tst_clsMD5 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rfc1321Suite_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << ""
                               << "D41D8CD98F00B204E9800998ECF8427E";
        QTest::newRow("a") << "a"
                           << "0CC175B9C0F1B6A831C399E269772661";
        QTest::newRow("abc") << "abc"
                             << "900150983CD24FB0D6963F7D28E17F72";
        QTest::newRow("message digest") << "message digest"
                                        << "F96B697D7CB7938D525A2F31AAF161D0";
        QTest::newRow("a-z") << "abcdefghijklmnopqrstuvwxyz"
                             << "C3FCD3D76192E4007DFB496CCA67E13B";
        QTest::newRow("A-Za-z0-9")
            << "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
            << "D174AB98D277D9F5A5611C2C9F419D9F";
        QTest::newRow("digits x 8") << QString(QStringLiteral("1234567890")).repeated(8)
                                    << "57EDF4A22BE3C955AC49DA2E2107B67A";
    }

    void rfc1321Suite()
    {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        clsMD5 md5;
        QCOMPARE(md5.DigestStrToHexStr(text), digest);
        // The digest has to stay readable after the call that made it.
        QCOMPARE(md5.GetValues(), digest);
    }

    void textIsTakenAsWindows1252()
    {
        clsMD5 md5;
        const QString text = QStringLiteral("Declaraci\u00F3n \u20AC \u00D1");
        // The euro sign tells the code pages apart: it is byte 80 in Windows-1252 and has no place
        // in Latin-1. The other two letters have the same byte in both.
        QByteArray bytes("Declaraci\xF3n \x80 \xD1");
        QCOMPARE(md5.DigestStrToHexStr(text), md5Hex(bytes));
        try {
            // This character has no Windows-1252 byte, and the class must raise an error rather
            // than digest a substitute.
            md5.DigestStrToHexStr(QStringLiteral("\u4E2D"));
            QFAIL("no overflow error");
        } catch (const runtime::Error &e) {
            QCOMPARE(e.number(), runtime::err::Overflow);
        }
    }

    void piecesOfAnyLength()
    {
        const QByteArray data = pattern(10000);
        clsMD5 md5;
        md5.MD5Init();
        int at = 0;
        // The lengths run 0, 37, 74, 111, 148, 35 and so on, so pieces are empty, shorter than a
        // 64-byte block, or spread over several, and block edges fall inside them. The last piece
        // is cut to what is left.
        for (int piece = 0; at < data.size(); ++piece) {
            const int n = std::min<int>((piece * 37) % 150, int(data.size()) - at);
            md5.MD5Update(n, data.mid(at, n + 3)); // a longer buffer: only n bytes count
            at += n;
        }
        md5.MD5Final();
        QCOMPARE(md5.GetValues(), md5Hex(data));
    }

    void registersAreSigned()
    {
        clsMD5 md5;
        md5.MD5Init();
        // The four start values of MD5 read as signed 32-bit numbers: B starts as EFCDAB89 in
        // hexadecimal, which has its top bit set and so comes out as -271733879.
        QCOMPARE(md5.RegisterA(), QStringLiteral("1732584193"));
        QCOMPARE(md5.RegisterB(), QStringLiteral("-271733879"));
        QCOMPARE(md5.RegisterC(), QStringLiteral("-1732584194"));
        QCOMPARE(md5.RegisterD(), QStringLiteral("271733878"));
    }

    void leftRotate_data()
    {
        QTest::addColumn<qint32>("value");
        QTest::addColumn<qint32>("bits");
        QTest::addColumn<qint32>("result");
        QTest::addColumn<qint32>("bitsAfter");
        QTest::newRow("one") << qint32(1) << 1 << qint32(2) << 1;
        QTest::newRow("top bit wraps") << qint32(0x80000000u) << 1 << qint32(1) << 1;
        // 36 is taken modulo 32, so the value turns by 4 bits, one hexadecimal digit: the leading
        // 1 moves to the end. The count itself must come back as 4.
        QTest::newRow("modulo 32") << qint32(0x12345678) << 36 << qint32(0x23456781) << 4;
        QTest::newRow("full turn") << qint32(0x12345678) << 32 << qint32(0x12345678) << 0;
    }

    void leftRotate()
    {
        QFETCH(qint32, value);
        QFETCH(qint32, bits);
        QFETCH(qint32, result);
        QFETCH(qint32, bitsAfter);
        clsMD5 md5;
        // Both arguments are written back, so they have to be variables: value receives the result
        // and bits the reduced count.
        QCOMPARE(md5.LongLeftRotate(value, bits), result);
        QCOMPARE(value, result);
        QCOMPARE(bits, bitsAfter);
    }

    void updateErrors()
    {
        clsMD5 md5;
        md5.MD5Init();
        try {
            // The length given is 10 but the buffer holds 5 bytes, which must end in an error
            // instead of a read past its end.
            md5.MD5Update(10, QByteArray(5, 'x'));
            QFAIL("no error");
        } catch (const runtime::Error &e) {
            QCOMPARE(e.number(), runtime::err::SubscriptOutOfRange);
        }
    }

    // Key block plus data, for lengths around the block and padding edges; the file
    // digest must equal md5sum of the same bytes.
    void fileLengths_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("keyed");
        // MD5 padding takes at least 9 bytes, one marker and eight for the length. 55 bytes
        // therefore still fit in one block (55 + 9 = 64) while 56 need a second; 119 and 120 are
        // the same edge one block later.
        for (int length : {0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 128, 70000})
            for (bool keyed : {false, true})
                QTest::addRow("%d %s", length, keyed ? "keyed" : "plain") << length << keyed;
    }

    void fileLengths()
    {
        QFETCH(int, length);
        QFETCH(bool, keyed);
        QTemporaryDir dir;
        const QString key = QStringLiteral("CLAVE DE PRUEBA");
        const QByteArray data = pattern(length);
        // The expected input is built by hand: the 15-character key is filled with 49 blanks to 64
        // bytes and put before the data. A plain row has no block at all.
        const QByteArray digested =
            (keyed ? key.toLatin1().leftJustified(64, ' ') : QByteArray()) + data;
        const QString path = dir.filePath("datos.bin");
        const QString oracle = dir.filePath("oracle.bin");
        QVERIFY(writeFile(path, data));
        QVERIFY(writeFile(oracle, digested));
        clsMD5 md5;
        const QString digest =
            md5.DigestFileToHexStr(path, 0, keyed ? std::optional<QString>(key) : std::nullopt);
        QVERIFY(md5.booProcesoOK());
        QCOMPARE(md5.intError(), qint16(0));
        QCOMPARE(md5.strError(), QString());
        QCOMPARE(digest, md5sum(oracle));
    }

    void keyForms()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("datos.txt");
        QVERIFY(writeFile(path, "110200041T\r\n"));
        clsMD5 md5;
        const QString absent = md5.DigestFileToHexStr(path, 0);
        // An empty key is not the same as no key: it still puts a block of 64 blanks before the
        // data, so the two digests differ.
        const QString empty = md5.DigestFileToHexStr(path, 0, QString());
        QCOMPARE(absent, md5Hex("110200041T\r\n"));
        QCOMPARE(empty, md5Hex(QByteArray(64, ' ') + "110200041T\r\n"));
        QVERIFY(absent != empty);
        // 70 characters, of which only the first 64 may count.
        const QString key70 = QString(QStringLiteral("ABCDEFGHIJ")).repeated(7);
        QCOMPARE(md5.DigestFileToHexStr(path, 0, key70),
                 md5.DigestFileToHexStr(path, 0, key70.left(64)));
    }

    void trailingMark()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("sellado.txt");
        const QByteArray body = "LINEA UNO\r\nLINEA DOS";
        const QByteArray digits = "0123456789ABCDEF0123456789ABCDEF";
        QVERIFY(writeFile(path, body + "Z" + digits + "\r\n"));
        clsMD5 md5;
        // The mark of 35 bytes is the letter Z, 32 digits and the line end (1 + 32 + 2). It is
        // left out of the digest, and strMarcaFichero gives back its digits without the letter or
        // the line end.
        const QString digest = md5.DigestFileToHexStr(path, 35);
        QVERIFY(md5.booProcesoOK());
        QCOMPARE(md5.strMarcaFichero(), QString::fromLatin1(digits));
        QCOMPARE(digest, md5Hex(body));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint32>("mark");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing file")
            << "no.txt" << 0 << runtime::err::FileNotFound << "No se ha encontrado el archivo";
        QTest::newRow("missing folder") << "no/such/x.txt" << 0 << runtime::err::PathNotFound
                                        << "No se ha encontrado la ruta de acceso";
        QTest::newRow("a folder") << "." << 0 << runtime::err::PathFileAccess
                                  << "Error de acceso a la ruta o el archivo";
        // short.txt holds 16 bytes, fewer than the 35 asked for.
        QTest::newRow("mark longer than the file")
            << "short.txt" << 35 << int(runtime::err::InvalidCall)
            << "Argumento o llamada a procedimiento no válida";
        // long.txt holds 200 bytes, so the file is long enough and the limit of 64 on the mark is
        // what fails.
        QTest::newRow("mark over 64 bytes")
            << "long.txt" << 65 << int(runtime::err::SubscriptOutOfRange)
            << "Subíndice fuera del intervalo";
    }

    void failures()
    {
        QFETCH(QString, name);
        QFETCH(qint32, mark);
        QFETCH(int, error);
        QFETCH(QString, text);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("short.txt"), "only a few bytes"));
        QVERIFY(writeFile(dir.filePath("long.txt"), QByteArray(200, 'x')));
        clsMD5 md5;
        const QString digest = md5.DigestFileToHexStr(dir.filePath(name), mark);
        // A failed call still returns 32 characters, so a caller has to ask booProcesoOK and
        // cannot tell by the text.
        QCOMPARE(digest.size(), 32); // a text all the same
        QVERIFY(!md5.booProcesoOK());
        QCOMPARE(int(md5.intError()), error);
        QCOMPARE(md5.strError(), text);
        // The next digest starts clean.
        md5.DigestFileToHexStr(dir.filePath("short.txt"), 0);
        QVERIFY(md5.booProcesoOK());
        QCOMPARE(md5.strMarcaFichero(), QString());
    }

    void largeFileMatchesMd5sum()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("grande.bin");
        // 3 MiB is a whole number of 64-byte blocks, so the extra 17 bytes leave a partial last
        // block.
        QByteArray data = pattern(3 * 1024 * 1024 + 17);
        QVERIFY(writeFile(path, data));
        clsMD5 md5;
        QCOMPARE(md5.DigestFileToHexStr(path, 0), md5sum(path));
    }
};

QZ_REGISTER_TEST(tst_clsMD5)
#include "tst_clsMD5.moc"
