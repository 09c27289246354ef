/*
 * Checks that clsZelMD5 seals a file by adding a mark with its keyed MD5, and later verifies that
 * mark against the content. booCodificarFichero works on a temporary copy owned by the object, or
 * on the file itself when booUtilizarTemporal is off; booDeCodificarFichero compares the mark with
 * a new digest. The key comes from the settings file in the program folder, from setStrClave, or
 * from a built-in one when the setting is absent. The fixture points QZ_PROGRAM_DIR and TMPDIR at
 * private folders and rewrites the setting before each test.
 */
#include "TestRegistry.h"
#include "TestSupport.h"
#include "externals/clsZelMD5.h"
#include "platform/MessageService.h"
#include "runtime/Error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using externals::clsZelMD5;

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// An independent digest to compare with, in capitals like the class's own.
QString md5Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

const QString kKey = QStringLiteral("CLAVE PRUEBA SELLO");
// 41 bytes with no line end, so the mark has to start right after the closing tag. It has no
// lower-case letters either, which tampering relies on.
const QByteArray kBody = "<T1100>0000000001\r\n<AUX>  12345678Z</AUX>";

// The key as it enters the digest: filled with blanks to 64 bytes. kKey has 18 characters and so
// gets 46 blanks.
QByteArray keyBlock(const QString &key)
{
    return key.toLatin1().leftJustified(64, ' ');
}

} // namespace

class tst_clsZelMD5 : public QObject
{
    Q_OBJECT

    QTemporaryDir m_program; // program folder with the installation's settings file
    QTemporaryDir m_temp;    // the temporary folder
    QTemporaryDir m_work;
    QByteArray m_oldProgram, m_oldTemp;

    // A null key just removes the file, which leaves the class without a setting; any other key
    // writes a new file. The old one goes first in both cases.
    void useSettingsKey(const QString &key)
    {
        QFile::remove(m_program.filePath("HALVENOR.INI"));
        if (!key.isNull())
            QVERIFY(writeFile(m_program.filePath("HALVENOR.INI"),
                              "[Sello]\r\nClave=\"" + key.toLatin1() + "\"\r\n"));
    }

    QStringList tempFiles() const
    {
        return QDir(m_temp.path()).entryList(QDir::Files | QDir::Hidden);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_oldProgram = qgetenv("QZ_PROGRAM_DIR");
        m_oldTemp = qgetenv("TMPDIR");
        qputenv("QZ_PROGRAM_DIR", QFile::encodeName(m_program.path()));
        qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
    }

    void cleanupTestCase()
    {
        qputenv("QZ_PROGRAM_DIR", m_oldProgram);
        qputenv("TMPDIR", m_oldTemp);
    }

    // Repeated before each test, because a check that fails inside builtInKey would return before
    // the setting is put back.
    void init() { useSettingsKey(kKey); }

    void sealTemporaryCopy()
    {
        const QString path = m_work.filePath("cuerpo.txt");
        QVERIFY(writeFile(path, kBody));
        // Outlives the sealing object, to show that the copy is deleted with it.
        QString copy;
        {
            clsZelMD5 seal;
            QVERIFY(seal.booUtilizarTemporal());
            QVERIFY(seal.booCodificarFichero(path));
            QCOMPARE(seal.intError(), qint16(0));
            // The seal is the MD5 of the key block followed by the body, without the mark.
            QCOMPARE(seal.strMD5(), md5Hex(keyBlock(kKey) + kBody));
            copy = seal.strFicheroCodificado();
            QVERIFY(QFileInfo(copy).fileName().startsWith("ZEL"));
            QCOMPARE(QFileInfo(copy).absolutePath(), QFileInfo(m_temp.path()).absoluteFilePath());
            QCOMPARE(readFile(path), kBody); // the file itself is untouched
            // The mark follows the last byte straight away.
            QCOMPARE(readFile(copy), kBody + "Z" + seal.strMD5().toLatin1() + "\r\n");

            // A second object verifies the copy while the first is still alive, since the copy
            // exists only that long. Verifying must not delete it.
            clsZelMD5 check;
            QVERIFY(check.booDeCodificarFichero(copy));
            QCOMPARE(check.intError(), qint16(0));
            QCOMPARE(check.strMarcaFichero(), seal.strMD5());
            QVERIFY(QFile::exists(copy));
        }
        // The sealed copy goes with the object.
        QVERIFY(!QFile::exists(copy));
        QVERIFY(tempFiles().isEmpty());
    }

    void sealInPlace()
    {
        const QString path = m_work.filePath("propio.txt");
        QVERIFY(writeFile(path, kBody));
        clsZelMD5 seal;
        seal.setBooUtilizarTemporal(false);
        QVERIFY(seal.booCodificarFichero(path));
        // In this mode the sealed file is the one passed in, and no temporary file may remain.
        QCOMPARE(seal.strFicheroCodificado(), path);
        QCOMPARE(readFile(path), kBody + "Z" + md5Hex(keyBlock(kKey) + kBody).toLatin1() + "\r\n");
        QVERIFY(seal.booDeCodificarFichero(path));
        QVERIFY(tempFiles().isEmpty());
        // Sealed twice: the outer mark covers the inner one.
        QVERIFY(seal.booCodificarFichero(path));
        QVERIFY(seal.booDeCodificarFichero(path));
        // Two marks of 35 bytes. The second seal covers the body and the first mark together.
        QCOMPARE(QFileInfo(path).size(), qint64(kBody.size() + 70));
    }

    void tampering_data()
    {
        // Offsets count back from the end of the sealed file: the letter is at 35, the digits run
        // from 34 to 3 and the line end takes the last two bytes.
        QTest::addColumn<int>("offset"); // from the end; -1 = none
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::newRow("untouched") << -1 << QByteArray() << true;
        // 40 is 5 bytes before the mark, where the slash of the closing tag becomes an x.
        QTest::newRow("a body byte") << 40 << QByteArray("x") << false;
        // The body's 41 bytes and the mark's 35 make 76, the whole file, so this changes its very
        // first byte.
        QTest::newRow("first body byte") << int(kBody.size() + 35) << QByteArray("?") << false;
        // The letter and the line end take no part in the comparison, so changing either leaves
        // the seal valid.
        QTest::newRow("mark letter") << 35 << QByteArray("Q") << true;
        QTest::newRow("line end") << 2 << QByteArray("ab") << true;
        // The digits are compared with case, so the right digest in lower case does not count.
        QTest::newRow("digit in lower case") << 0 << QByteArray("lower") << false;
    }

    void tampering()
    {
        QFETCH(int, offset);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        const QString path = m_work.filePath("sello.txt");
        QVERIFY(writeFile(path, kBody));
        clsZelMD5 seal;
        seal.setBooUtilizarTemporal(false);
        QVERIFY(seal.booCodificarFichero(path));
        QByteArray sealed = readFile(path);
        if (bytes == "lower")
            sealed = sealed.left(sealed.size() - 34) + sealed.right(34).toLower();
        else if (offset >= 0)
            sealed.replace(sealed.size() - offset, bytes.size(), bytes);
        // Guards the lower-case row: if the digest had no letter from A to F, lowering it would
        // change nothing. Lower-case letters can come only from the digest, as the body has none.
        QVERIFY(sealed.toUpper() != sealed || bytes != "lower"); // the digest has letters
        QVERIFY(writeFile(path, sealed));
        QCOMPARE(seal.booDeCodificarFichero(path), valid);
        QCOMPARE(seal.booClaveIncorrecta(), !valid);
        // A seal that does not match has its own code, apart from the runtime errors of a file
        // that cannot be read.
        QCOMPARE(seal.intError(), valid ? qint16(0) : clsZelMD5::kClaveIncorrecta);
        QCOMPARE(seal.strError(),
                 valid ? QString()
                       : QStringLiteral("La clave del fichero no coincide con su contenido."));
        QCOMPARE(readFile(path), sealed); // verification changes nothing
    }

    void otherKeyFails()
    {
        const QString path = m_work.filePath("otra.txt");
        QVERIFY(writeFile(path, kBody));
        clsZelMD5 seal;
        seal.setBooUtilizarTemporal(false);
        QVERIFY(seal.booCodificarFichero(path));
        clsZelMD5 other;
        // A key set here takes precedence over the one in the settings file, with which the file
        // was sealed.
        other.setStrClave(QStringLiteral("OTRA CLAVE"));
        QVERIFY(!other.booDeCodificarFichero(path));
        QVERIFY(other.booClaveIncorrecta());
    }

    void emptyKeyIsPlainMd5()
    {
        const QString path = m_work.filePath("llano.txt");
        QVERIFY(writeFile(path, kBody));
        clsZelMD5 seal;
        // An empty key means no key block at all, so the seal is the plain MD5. This differs from
        // passing an empty key to clsMD5, which digests 64 blanks.
        seal.setStrClave(QString());
        seal.setBooUtilizarTemporal(false);
        QVERIFY(seal.booCodificarFichero(path));
        QCOMPARE(seal.strMD5(), md5Hex(kBody));
        QVERIFY(seal.booDeCodificarFichero(path));
        // This object keeps the key of the settings file, so a plain seal must not satisfy it.
        clsZelMD5 keyed;
        QVERIFY(!keyed.booDeCodificarFichero(path));
        QVERIFY(keyed.booClaveIncorrecta());
    }

    void keyLengths()
    {
        const QString path = m_work.filePath("claves.txt");
        QVERIFY(writeFile(path, kBody));
        platform::ScopedMessageRecorder boxes;
        clsZelMD5 seal;
        // 64 characters fill the block exactly and leave no blanks to add.
        const QString key64 = QString(QStringLiteral("K")).repeated(64);
        seal.setStrClave(key64);
        QVERIFY(seal.booCodificarFichero(path));
        QCOMPARE(seal.strMD5(), md5Hex(key64.toLatin1() + kBody));
        // 65 characters are too many: one message box appears and the call changes nothing.
        seal.setStrClave(key64 + "X");
        QCOMPARE(boxes->messages().size(), size_t(1));
        QCOMPARE(boxes->messages()[0].title, QStringLiteral("ZEL"));
        QCOMPARE(boxes->messages()[0].icon, platform::Icon::Information);
        QCOMPARE(boxes->messages()[0].text,
                 QStringLiteral("La longitud de la clave no puede ser superior a 64 caracteres."));
        QVERIFY(seal.booCodificarFichero(path)); // the 64-character key stays in force
        QCOMPARE(seal.strMD5(), md5Hex(key64.toLatin1() + kBody));
    }

    void emptyFile()
    {
        const QString path = m_work.filePath("vacio.txt");
        QVERIFY(writeFile(path, QByteArray()));
        clsZelMD5 seal;
        QVERIFY(seal.booCodificarFichero(path));
        // With no content, the digest covers the key block alone and the copy is just the mark of
        // 35 bytes.
        QCOMPARE(seal.strMD5(), md5Hex(keyBlock(kKey)));
        QCOMPARE(QFileInfo(seal.strFicheroCodificado()).size(), qint64(35));
        QVERIFY(seal.booDeCodificarFichero(seal.strFicheroCodificado()));
    }

    // Without the installation setting the built-in key is used: keyed, and the same for
    // every object.
    void builtInKey()
    {
        useSettingsKey(QString());
        const QString path = m_work.filePath("interna.txt");
        QVERIFY(writeFile(path, kBody));
        clsZelMD5 seal;
        seal.setBooUtilizarTemporal(false);
        QVERIFY(seal.booCodificarFichero(path));
        QVERIFY(seal.strMD5() != md5Hex(kBody));
        QVERIFY(seal.strMD5() != md5Hex(keyBlock(kKey) + kBody));
        // Rules out a missing setting being treated as an empty key, which would give a block of
        // blanks.
        QVERIFY(seal.strMD5() != md5Hex(QByteArray(64, ' ') + kBody));
        clsZelMD5 other;
        // A second object without a setting must reach the same key, or files sealed by one could
        // not be verified by another.
        QVERIFY(other.booDeCodificarFichero(path));
        useSettingsKey(kKey);
        // Made after the setting is back, so it works with kKey and must reject the built-in seal.
        clsZelMD5 configured;
        QVERIFY(!configured.booDeCodificarFichero(path));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing") << "falta.txt" << runtime::err::FileNotFound
                                 << "No se ha encontrado el archivo";
        QTest::newRow("missing folder") << "no/hay/x.txt" << runtime::err::PathNotFound
                                        << "No se ha encontrado la ruta de acceso";
        QTest::newRow("shorter than a mark") << "corto.txt" << int(runtime::err::InvalidCall)
                                             << "Argumento o llamada a procedimiento no válida";
    }

    void failures()
    {
        QFETCH(QString, name);
        QFETCH(int, error);
        QFETCH(QString, text);
        QVERIFY(writeFile(m_work.filePath("corto.txt"), "abc"));
        platform::ScopedMessageRecorder boxes;
        clsZelMD5 seal;
        QCOMPARE(seal.booDeCodificarFichero(m_work.filePath(name)), false);
        QCOMPARE(int(seal.intError()), error);
        // A file that cannot be read is not reported as a wrong key; the two outcomes stay apart.
        QVERIFY(!seal.booClaveIncorrecta());
        QCOMPARE(seal.strError(), text);
        // The three-byte file is left out here because sealing has no minimum length; even an
        // empty file can be sealed.
        if (name != "corto.txt") {
            QVERIFY(!seal.booCodificarFichero(m_work.filePath(name)));
            QCOMPARE(int(seal.intError()), error);
        }
        QVERIFY(boxes->messages().empty()); // no box of its own
        // The class keeps the error to itself until asked; this call shows the stored text in a
        // box titled MD5.
        seal.MsgBoxError();
        QCOMPARE(boxes->titles(), QStringList{QStringLiteral("MD5")});
        QCOMPARE(boxes->texts(), QStringList{text});
        QVERIFY(tempFiles().isEmpty());
    }

    void noBoxWithoutError()
    {
        platform::ScopedMessageRecorder boxes;
        clsZelMD5 seal;
        seal.MsgBoxError();
        QVERIFY(boxes->messages().empty());
    }

    // When no temporary file can be made the seal fails and leaves nothing behind.
    void temporaryFolderGone()
    {
        const QString path = m_work.filePath("cuerpo.txt");
        QVERIFY(writeFile(path, kBody));
        qputenv("TMPDIR", QFile::encodeName(m_work.filePath("no/such/folder")));
        clsZelMD5 seal;
        const bool sealed = seal.booCodificarFichero(path);
        // Put back before any check, as a failing one would leave the next tests with a folder
        // that does not exist.
        qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
        QVERIFY(!sealed);
        QVERIFY(seal.intError() > 0);
        QCOMPARE(readFile(path), kBody);
    }
};

QZ_REGISTER_TEST(tst_clsZelMD5)
#include "tst_clsZelMD5.moc"
