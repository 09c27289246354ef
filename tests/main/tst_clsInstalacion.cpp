/*
 * Tests the resolving of folder macros in file names and the copying of installation files listed
 * in the settings file. The copy tests put a source file and an existing destination in a
 * temporary environment, write the settings of the data row and run booCompletarInstalacion. They
 * then compare the files found in the windows folder, their contents and the message titles with
 * the row. The names in those settings use the macros that the first test checks alone.
 */
#include "EntornoPrograma.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "main/clsInstalacion.h"
#include "platform/MessageService.h"

#include <QTest>

using namespace mainprogram;

class tst_clsInstalacion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The marks <prog> and <win> stand for folders that exist only while the test runs; resolving
    // fills them in.
    void resolving_data()
    {
        QTest::addColumn<QString>("fichero");
        QTest::addColumn<QString>("resuelto");
        // Backslashes come out as forward slashes, in the part after the macro too.
        QTest::newRow("program folder") << "($APPPATH)\\Datos\\x.dll"
                                        << "<prog>/Datos/x.dll";
        // Blanks around the macro are dropped, and the missing separator is put between folder and
        // name.
        QTest::newRow("program folder, blanks") << "  ($APPPATH)  Datos/x.dll "
                                                << "<prog>/Datos/x.dll";
        QTest::newRow("windows folder, lower case") << "($winpath)\\ZEL.INI"
                                                    << "<win>/ZEL.INI";
        // The system folder resolves to the same folder as the windows folder.
        QTest::newRow("system folder") << "($SYSPATH)/a.ocx"
                                       << "<win>/a.ocx";
        QTest::newRow("no macro, case kept") << " c:\\Temp\\x.dll "
                                             << "c:/Temp/x.dll";
        // A macro is replaced at the start of the name; elsewhere it stays as plain text.
        QTest::newRow("macro in the middle") << "/x/($APPPATH)/y"
                                             << "/x/($APPPATH)/y";
    }

    void resolving()
    {
        QFETCH(QString, fichero);
        QFETCH(QString, resuelto);
        maintest::EntornoPrograma entorno;
        resuelto.replace("<prog>", entorno.programa()).replace("<win>", entorno.windows());
        clsInstalacion c;
        QCOMPARE(c.strResolverFichero(fichero), resuelto);
    }

    // The column copiados lists the files that must appear in the windows folder, ok is the
    // expected result and titulos the titles of the messages shown.
    void completing_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("copiados");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("titulos");
        QTest::newRow("no settings file") << QByteArray() << QStringList() << true << QStringList();
        // A settings file without the section counts as nothing to install, not as a failure.
        QTest::newRow("no [Configuracion]")
            << QByteArray("[Opciones]\r\nIdioma=C\r\n") << QStringList() << true << QStringList();
        // The existing destination is left alone, and the blank NombreDestino3 ends the list, so
        // the fourth name is not copied although it is valid.
        QTest::newRow("two destinations, one existing")
            << QByteArray("[Configuracion]\r\nArchivosInstalacion=1\r\n"
                          "[ArchivosInstalacion1]\r\nNombreOrigen=($APPPATH)\\origen.txt\r\n"
                          "NombreDestino1=($WINPATH)\\nuevo.txt\r\n"
                          "NombreDestino2=($APPPATH)\\existe.txt\r\n"
                          "NombreDestino3= \r\nNombreDestino4=($APPPATH)\\tras_blanco.txt\r\n")
            << QStringList{"<win>/nuevo.txt"} << true << QStringList();
        // Destinations are read from number 1 upwards, so without NombreDestino1 the second one is
        // not reached.
        QTest::newRow("first destination missing")
            << QByteArray("[Configuracion]\r\nArchivosInstalacion=1\r\n"
                          "[ArchivosInstalacion1]\r\nNombreOrigen=($APPPATH)\\origen.txt\r\n"
                          "NombreDestino2=($WINPATH)\\nuevo.txt\r\n")
            << QStringList() << true << QStringList();
        // The first entry has no source file and the second begins with a folder that does not
        // exist. Neither stops the run: c.txt is still copied, the result is true and no message
        // appears.
        QTest::newRow("failed copies ignored")
            << QByteArray("[Configuracion]\r\nArchivosInstalacion=2\r\n"
                          "[ArchivosInstalacion1]\r\nNombreOrigen=($APPPATH)\\falta.txt\r\n"
                          "NombreDestino1=($WINPATH)\\a.txt\r\n"
                          "[ArchivosInstalacion2]\r\nNombreOrigen=($APPPATH)\\origen.txt\r\n"
                          "NombreDestino1=($WINPATH)\\no\\existe\\b.txt\r\n"
                          "NombreDestino2=($WINPATH)\\c.txt\r\n")
            << QStringList{"<win>/c.txt"} << true << QStringList();
        // A count that is no number is the one row that fails: nothing is copied, a message is
        // shown and the result is false.
        QTest::newRow("count not a number")
            << QByteArray("[Configuracion]\r\nArchivosInstalacion=dos\r\n"
                          "[ArchivosInstalacion1]\r\nNombreOrigen=($APPPATH)\\origen.txt\r\n"
                          "NombreDestino1=($WINPATH)\\nuevo.txt\r\n")
            << QStringList() << false << QStringList{"Completar Instalación"};
    }

    void completing()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, copiados);
        QFETCH(bool, ok);
        QFETCH(QStringList, titulos);
        maintest::EntornoPrograma entorno;
        QVERIFY(testsupport::writeFile(entorno.programa() + "/origen.txt", "origen"));
        // The content differs from that of the source, so an overwrite would show in the check at
        // the end.
        QVERIFY(testsupport::writeFile(entorno.programa() + "/existe.txt", "old"));
        if (!ini.isEmpty())
            QVERIFY(testsupport::writeFile(entorno.ini(), ini));
        const QStringList antes = QDir(entorno.windows()).entryList(QDir::Files);
        platform::ScopedMessageRecorder recorder;
        clsInstalacion c;
        QCOMPARE(c.booCompletarInstalacion(), ok);
        QCOMPARE(recorder->titles(), titulos);
        QStringList hechos;
        // Lists the whole folder rather than the expected names, so a copy that should not have
        // been made fails the comparison too.
        for (const QString &f : QDir(entorno.windows()).entryList(QDir::Files))
            hechos << entorno.windows() + '/' + f;
        QStringList esperados;
        // Taken by value because replace changes the string in place, and copiados is the row's
        // own list.
        for (QString f : copiados)
            esperados << f.replace("<win>", entorno.windows());
        QCOMPARE(hechos, esperados);
        for (const QString &f : hechos)
            QCOMPARE(testsupport::readFile(f), QByteArray("origen"));
        QCOMPARE(testsupport::readFile(entorno.programa() + "/existe.txt"), QByteArray("old"));
        QVERIFY(!QFile::exists(entorno.programa() + "/tras_blanco.txt"));
    }
};

QZ_REGISTER_TEST(tst_clsInstalacion)
#include "tst_clsInstalacion.moc"
