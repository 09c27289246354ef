/*
 * Checks the conversions between Unicode text and the ANSI and OEM code pages, CP1252 and CP850.
 * Every byte value is compared with what glibc's iconv makes of it and then encoded back, and
 * separate rows cover text that a code page cannot hold. The last tests convert between the two
 * code pages and write and read whole files through the ANSI one.
 */
#include "TestRegistry.h"
#include "platform/CodePages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <iconv.h>
#include <set>

using namespace platform;

namespace {

// glibc's decoding of one byte: the code point, or -1 when the code page leaves it out.
int iconvDecode(const char *codePage, unsigned char byte)
{
    // Naming the byte order in UTF-32LE keeps iconv from putting a byte order mark before the
    // character, which would upset the count of output bytes below.
    iconv_t cd = iconv_open("UTF-32LE", codePage);
    if (cd == iconv_t(-1))
        qFatal("iconv cannot open %s", codePage);
    char in[1] = {char(byte)};
    unsigned char out[8] = {};
    char *inPtr = in;
    char *outPtr = reinterpret_cast<char *>(out);
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // Success means exactly one code point, 4 of the 8 output bytes used. An error or any other
    // length counts as undefined.
    if (result == size_t(-1) || outLeft != sizeof out - 4)
        return -1;
    // Joins the bytes from the lowest up: 0x80 in CP1252 arrives as AC 20 00 00 and gives 0x20AC,
    // the euro sign.
    return out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24;
}

} // namespace

class tst_CodePages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void allBytesAgainstIconv_data()
    {
        QTest::addColumn<QByteArray>("codePage");
        QTest::addColumn<QList<int>>("undefined");
        // These are the bytes for which iconv has no CP1252 character. CP850 assigns all 256,
        // hence the empty list.
        QTest::newRow("ANSI") << QByteArray("CP1252") << QList<int>{0x81, 0x8D, 0x8F, 0x90, 0x9D};
        QTest::newRow("OEM") << QByteArray("CP850") << QList<int>{};
    }

    // Takes each byte through decoding and back. Bytes without a character must survive as well,
    // so any binary content can pass through a string unchanged.
    void allBytesAgainstIconv()
    {
        QFETCH(QByteArray, codePage);
        QFETCH(QList<int>, undefined);
        const bool ansi = codePage == "CP1252";
        std::set<int> missing;
        for (int b = 0; b < 256; ++b) {
            const QByteArray byte(1, char(b));
            const QString ours = ansi ? fromAnsi(byte) : fromOem(byte);
            QCOMPARE(ours.size(), 1);
            const int expected = iconvDecode(codePage.constData(), uchar(b));
            if (expected < 0) {
                missing.insert(b);
                QCOMPARE(int(ours.at(0).unicode()), b); // the C1 control of that number
            } else {
                QCOMPARE(int(ours.at(0).unicode()), expected);
            }
            bool ok = false;
            // ok starts as false, so the encoder has to set it. Undefined bytes count as
            // representable here, since their control characters map back to the same byte.
            QCOMPARE(ansi ? toAnsi(ours, &ok) : toOem(ours, &ok), byte);
            QVERIFY(ok);
        }
        // Compares the bytes iconv rejected with the expected list, so a reference table that
        // differs from the assumed one is noticed.
        QCOMPARE(missing, std::set<int>(undefined.begin(), undefined.end()));
    }

    void encode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("oem");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("representable");
        QTest::newRow("ANSI Spanish") << QStringLiteral("A\u00F1o \u20AC \u00BA") << false
                                      << QByteArray("A\xF1o \x80 \xBA") << true;
        // The length 3 is given explicitly, because otherwise the array would end at the NUL.
        QTest::newRow("ANSI NUL kept") << QStringLiteral("a") + QChar(0) + QStringLiteral("b")
                                       << false << QByteArray("a\0b", 3) << true;
        QTest::newRow("ANSI missing")
            << QStringLiteral("x\u0100y") << false << QByteArray("x?y") << false;
        QTest::newRow("ANSI box drawing")
            << QStringLiteral("\u2500") << false << QByteArray("?") << false;
        // The emoji takes two UTF-16 units in the string but must yield a single question mark,
        // not two.
        QTest::newRow("ANSI pair as one")
            << QStringLiteral("a\U0001F600b") << false << QByteArray("a?b") << false;
        QTest::newRow("OEM Spanish") << QStringLiteral("\u00D1\u00F1\u00E1\u00BA") << true
                                     << QByteArray("\xA5\xA4\xA0\xA7") << true;
        QTest::newRow("OEM box drawing")
            << QStringLiteral("\u2500\u2502") << true << QByteArray("\xC4\xB3") << true;
        QTest::newRow("OEM missing euro")
            << QStringLiteral("1\u20AC") << true << QByteArray("1?") << false;
    }

    void encode()
    {
        QFETCH(QString, text);
        QFETCH(bool, oem);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, representable);
        // Starts as the opposite of the expected value, so the row passes only if the encoder
        // writes the flag itself.
        bool ok = !representable;
        QCOMPARE(oem ? toOem(text, &ok) : toAnsi(text, &ok), bytes);
        QCOMPARE(ok, representable);
    }

    void oemAndAnsi_data()
    {
        QTest::addColumn<QByteArray>("oemByte");
        QTest::addColumn<QByteArray>("ansiByte");
        QTest::newRow("\u00F1") << QByteArray("\xA4") << QByteArray("\xF1");
        QTest::newRow("\u00D1") << QByteArray("\xA5") << QByteArray("\xD1");
        QTest::newRow("\u00C7") << QByteArray("\x80") << QByteArray("\xC7");
        QTest::newRow("\u00BA") << QByteArray("\xA7") << QByteArray("\xBA");
        QTest::newRow("ASCII") << QByteArray("Az09") << QByteArray("Az09");
    }

    void oemAndAnsi()
    {
        // For the first row, byte A4 read as ANSI is the currency sign U+00A4; oemToAnsi() turns
        // it into U+00F1, which encodes as F1. The second comparison goes the opposite way.
        QFETCH(QByteArray, oemByte);
        QFETCH(QByteArray, ansiByte);
        // Strings hold bytes as the ANSI table reads them, as the program gets them.
        QCOMPARE(toAnsi(oemToAnsi(fromAnsi(oemByte))), ansiByte);
        QCOMPARE(toAnsi(ansiToOem(fromAnsi(ansiByte))), oemByte);
    }

    // Line ends must come through unchanged in both directions, and a failed read or write must
    // answer false.
    void files()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("a.txt"));
        bool representable = false;
        QVERIFY(writeAnsiFile(path, QStringLiteral("Espa\u00F1a\r\n\u20AC"), &representable));
        QVERIFY(representable);
        QFile raw(path);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        // The literal is split after \xF1 because the next letter, a, is a hexadecimal digit and
        // would otherwise become part of the escape.
        QCOMPARE(raw.readAll(), QByteArray("Espa\xF1"
                                           "a\r\n\x80"));
        raw.close();
        QString text;
        QVERIFY(readAnsiFile(path, text));
        QCOMPARE(text, QStringLiteral("Espa\u00F1a\r\n\u20AC"));

        // Text that the code page cannot hold is still written, with a question mark in its place.
        // The call succeeds, and only the flag tells of the loss.
        QVERIFY(writeAnsiFile(path, QStringLiteral("\u0100"), &representable));
        QVERIFY(!representable);
        QVERIFY(readAnsiFile(path, text));
        QCOMPARE(text, QStringLiteral("?"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("a.txt")});

        QVERIFY(!writeAnsiFile(dir.filePath(QStringLiteral("none/a.txt")), QStringLiteral("x")));
        QVERIFY(!readAnsiFile(dir.filePath(QStringLiteral("missing.txt")), text));
    }
};

QZ_REGISTER_TEST(tst_CodePages)
#include "tst_CodePages.moc"
