#include "TestRegistry.h"
#include "TestSupport.h"
#include "backup/KOV_FIC.h"
#include "platform/MessageService.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace backup;

class tst_KOV_FIC : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pathParts_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("carpeta");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("sinExtension");
        QTest::newRow("full path, blanks around") << "  /datos/a/QZ110_BDE.MDB "
                                                  << "/datos/a/"
                                                  << "QZ110_BDE.MDB"
                                                  << "QZ110_BDE";
        QTest::newRow("backslashes") << "C:\\A\\B.TXT"
                                     << "C:/A/"
                                     << "B.TXT"
                                     << "B";
        QTest::newRow("only the last extension") << "/x/A.B.MDB"
                                                 << "/x/"
                                                 << "A.B.MDB"
                                                 << "A.B";
        QTest::newRow("no extension") << "/x/DATOS"
                                      << "/x/"
                                      << "DATOS"
                                      << "DATOS";
        QTest::newRow("dot first") << "/x/.perfil"
                                   << "/x/"
                                   << ".perfil"
                                   << "";
        QTest::newRow("no folder") << "B.TXT"
                                   << ""
                                   << "B.TXT"
                                   << "B";
        QTest::newRow("folder only") << "/x/"
                                     << "/x/"
                                     << ""
                                     << "";
    }

    void pathParts()
    {
        QFETCH(QString, ruta);
        QFETCH(QString, carpeta);
        QFETCH(QString, nombre);
        QFETCH(QString, sinExtension);
        QCOMPARE(KOV_FIC::strExtraerRuta(ruta), carpeta);
        QCOMPARE(KOV_FIC::strExtraerNombreFichero(ruta), nombre);
        QCOMPARE(KOV_FIC::strExtraerNombreSinExtension(ruta), sinExtension);
    }

    void comparing_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("equal");
        const QByteArray big(12345, 'x');
        QByteArray bigLastDiffers = big;
        bigLastDiffers[12344] = 'y';
        QByteArray bigAtPiece = big;
        bigAtPiece[5000] = 'y';
        QTest::newRow("two empty files") << QByteArray() << QByteArray() << true;
        QTest::newRow("same length, other contents")
            << QByteArray("abc") << QByteArray("abd") << false;
        QTest::newRow("other length") << QByteArray("abc") << QByteArray("abcd") << false;
        QTest::newRow("several pieces, equal") << big << big << true;
        QTest::newRow("differs in the remainder") << big << bigLastDiffers << false;
        QTest::newRow("differs at a piece's start") << big << bigAtPiece << false;
        QTest::newRow("exactly two pieces")
            << QByteArray(10000, 'z') << QByteArray(10000, 'z') << true;
    }

    void comparing()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, equal);
        QTemporaryDir dir;
        QVERIFY(testsupport::writeFile(dir.filePath("a"), a));
        QVERIFY(testsupport::writeFile(dir.filePath("b"), b));
        platform::ScopedMessageRecorder recorder;
        QCOMPARE(KOV_FIC::booCompararFicheros(dir.filePath("a"), dir.filePath("b")), equal);
        QVERIFY(recorder->messages().empty());
    }

    void comparingAMissingFileSaysSo()
    {
        QTemporaryDir dir;
        QVERIFY(testsupport::writeFile(dir.filePath("a"), "abc"));
        platform::ScopedMessageRecorder recorder;
        QVERIFY(!KOV_FIC::booCompararFicheros(dir.filePath("a"), dir.filePath("missing")));
        QCOMPARE(recorder->titles(), QStringList{QStringLiteral("Comparar Ficheros")});
    }

    void deletingAReadOnlyFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ro");
        QVERIFY(testsupport::writeFile(path, "x"));
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        QVERIFY(KOV_FIC::booBorrarFichero(path));
        QVERIFY(!QFile::exists(path));
        QVERIFY(!KOV_FIC::booBorrarFichero(path));
    }

    void existence()
    {
        QTemporaryDir dir;
        QVERIFY(!KOV_FIC::booExisteRuta(QStringLiteral("   ")));
        QVERIFY(KOV_FIC::booExisteRuta(dir.path()));
        QVERIFY(!KOV_FIC::booExisteRuta(dir.filePath("none")));
        KOV_FIC::CrearCarpeta(dir.filePath("_bak"));
        KOV_FIC::CrearCarpeta(dir.filePath("_bak"));      // exists already: ignored
        KOV_FIC::CrearCarpeta(dir.filePath("no/parent")); // ignored
        QVERIFY(KOV_FIC::booExisteRuta(dir.filePath("_bak")));
        QVERIFY(!KOV_FIC::booExisteRuta(dir.filePath("no")));
    }
};

QZ_REGISTER_TEST(tst_KOV_FIC)
#include "tst_KOV_FIC.moc"
