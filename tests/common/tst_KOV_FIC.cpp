/*
 * Checks path splitting and joining on plain text, and the file and folder routines on real files
 * in temporary folders. The text tests take their rows from the matching _data slot, which Qt runs
 * first; many rows are given once with backslashes and once with "/". Tests that touch the disk
 * write their own files, and several keep a ScopedMessageRecorder alive so that message boxes can
 * be counted and read. A failed check returns from its slot at once, which is why process-wide
 * state is put back before the comparisons.
 */
#include "ReadOnlyFolder.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "common/FuncionesCadenas.h"
#include "common/KOV_FIC.h"
#include "platform/Folders.h"
#include "platform/MessageService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace common;

namespace {
// A row in the backslash form and in the "/" form.
void bothForms(const char *name, const QString &a, const QString &b, const QString &expected)
{
    // Both rows share one expected text, so the result must not depend on the separator of the
    // input. Where neither a nor b holds a backslash, as with B.TXT, the second row repeats the
    // first.
    QTest::newRow(name) << a << b << expected;
    const QString slashed = QString::fromLatin1(name) + QStringLiteral(" (/)");
    // The converted name is a temporary that dies at the end of this statement; newRow keeps its
    // own copy.
    QTest::newRow(slashed.toUtf8().constData())
        << platform::path::native(a) << platform::path::native(b) << expected;
}
} // namespace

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
        // Outer blanks go before the split, and the case of the name and the extension is kept.
        QTest::newRow("full path, blanks around") << "  /datos/a/QZ110_BDE.MDB "
                                                  << "/datos/a/"
                                                  << "QZ110_BDE.MDB"
                                                  << "QZ110_BDE";
        QTest::newRow("backslashes") << "C:\\A\\B.TXT"
                                     << "C:/A/"
                                     << "B.TXT"
                                     << "B";
        // The cut is made at the last dot, so A.B.MDB loses .MDB and keeps A.B.
        QTest::newRow("only the last extension") << "/x/A.B.MDB"
                                                 << "/x/"
                                                 << "A.B.MDB"
                                                 << "A.B";
        QTest::newRow("no extension") << "/x/DATOS"
                                      << "/x/"
                                      << "DATOS"
                                      << "DATOS";
        // The last dot is also the first character, so nothing is left in front of it and the name
        // without extension is empty.
        QTest::newRow("dot first") << "/x/.perfil"
                                   << "/x/"
                                   << ".perfil"
                                   << "";
        QTest::newRow("no folder") << "B.TXT"
                                   << ""
                                   << "B.TXT"
                                   << "B";
        // A final separator means that all of the text is folder; both name routines give an empty
        // text.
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

    void splitting_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("expected");
        bothForms("ruta, blanks around", "  C:\\A\\B.TXT  ", "ruta", "C:/A/");
        bothForms("ruta without separator", "B.TXT", "ruta", "");
        bothForms("ruta of a folder", "C:\\A\\", "ruta", "C:/A/");
        bothForms("nombre", "C:\\A\\B.TXT", "nombre", "B.TXT");
        bothForms("nombre without separator", "B.TXT", "nombre", "B.TXT");
        bothForms("nombre of a folder", "C:\\A\\", "nombre", "");
        bothForms("nombre keeps case", "\\Datos\\Qz110_Bde.mdb", "nombre", "Qz110_Bde.mdb");
    }

    void splitting()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, expected);
        // Column b picks the routine: "ruta" asks for the folder, and other values ask for the
        // file name.
        QCOMPARE(b == QLatin1String("ruta") ? KOV_FIC::strExtraerRuta(a)
                                            : KOV_FIC::strExtraerNombreFichero(a),
                 expected);
    }

    void composing_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("expected");
        bothForms("folder and name", "C:\\A", "B.TXT", "C:/A/B.TXT");
        // The folder already ends in a separator and the name starts with one; the result holds a
        // single one between A and B.TXT.
        bothForms("one leading separator goes", "C:\\A\\", "\\B.TXT", "C:/A/B.TXT");
        bothForms("no folder", "", "  B.TXT  ", "B.TXT");
        // An empty name still leaves the folder with its final separator, C:/A/.
        bothForms("no name", "C:\\A", "", "C:/A/");
        // Just one leading separator is taken from the name. Of the two here one stays, and it
        // follows the one that ends the folder: C:/A//B.
        bothForms("two leading separators keep one", "C:\\A", "\\\\B", "C:/A//B");
        bothForms("case kept", "/Home/Usuario", "Datos.MDB", "/Home/Usuario/Datos.MDB");
    }

    void composing()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, expected);
        QCOMPARE(KOV_FIC::strComponerRuta(a, b), expected);
    }

    void searchingFromTheEnd_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("caracter");
        QTest::addColumn<int>("posicion");
        // Positions count from 1 at the start of the text although the search runs from the end:
        // in A\B\C the last backslash is the fourth character. 0 means not found.
        QTest::newRow("backslash") << "A\\B\\C"
                                   << "\\" << 4;
        QTest::newRow("absent") << "A\\B\\C"
                                << "x" << 0;
        QTest::newRow("empty character") << "A\\B\\C"
                                         << "" << 0;
        QTest::newRow("empty text") << ""
                                    << "A" << 0;
        // Of "AB" only the A is looked for, and its last place in ABA is 3. A search for the whole
        // text would give 1.
        QTest::newRow("first character only") << "ABA"
                                              << "AB" << 3;
        // The A at position 3 does not match a lower-case a, so the search goes on back to
        // position 1.
        QTest::newRow("case counts") << "abA"
                                     << "a" << 1;
    }

    void searchingFromTheEnd()
    {
        QFETCH(QString, texto);
        QFETCH(QString, caracter);
        QFETCH(int, posicion);
        QCOMPARE(FuncionesCadenas::strBurcarCaracterDesdeElFinal(texto, caracter), posicion);
    }

    void filesAndFolders()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("Datos.MDB");
        QVERIFY(testsupport::writeFile(file, "x"));
        // Blanks around the path must not hide the file; the next check does the same for
        // backslashes.
        QVERIFY(KOV_FIC::booExisteFichero("  " + file + " "));
        QVERIFY(KOV_FIC::booExisteFichero(QString(file).replace('/', '\\')));
        // Differs from Datos.MDB in case alone and must not be found.
        QVERIFY(!KOV_FIC::booExisteFichero(dir.filePath("datos.mdb")));
        // A folder exists under this path, but it does not count as a file.
        QVERIFY(!KOV_FIC::booExisteFichero(dir.path()));
        QVERIFY(!KOV_FIC::booExisteFichero(QString()));
        QVERIFY(KOV_FIC::booEsDirectorio(dir.path()));
        QVERIFY(!KOV_FIC::booEsDirectorio(file));
        QVERIFY(!KOV_FIC::booEsDirectorio(dir.filePath("none")));
        QVERIFY(KOV_FIC::booCrearDirectorio(dir.filePath("nueva")));
        QVERIFY(!KOV_FIC::booCrearDirectorio(dir.filePath("nueva"))); // exists: a failure
        // One level is made per call, so a missing parent is a failure; booCrearRuta is the
        // routine that makes several levels.
        QVERIFY(!KOV_FIC::booCrearDirectorio(dir.filePath("no/parent")));
    }

    void makingAPath_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<bool>("ok");
        QTest::newRow("three new levels") << "<tmp>/a/b/c" << true;
        QTest::newRow("backslashes, final separator") << "<tmp>\\a\\b\\c\\" << true;
        QTest::newRow("all exist") << "<tmp>" << true;
        // An empty path leaves nothing to make and counts as success.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("a share") << "\\\\server\\share" << false;
        QTest::newRow("relative") << "DATOS\\RED" << false;
        // makingAPath writes "file" as a plain file, so no folder can be made below it.
        QTest::newRow("through a file") << "<tmp>/file/sub" << false;
    }

    void makingAPath()
    {
        QFETCH(QString, ruta);
        QFETCH(bool, ok);
        QTemporaryDir dir;
        QVERIFY(testsupport::writeFile(dir.filePath("file"), "x"));
        // The temporary folder is known only when the test runs, so the rows carry <tmp> in its
        // place.
        ruta.replace(QLatin1String("<tmp>"), dir.path());
        platform::ScopedMessageRecorder recorder;
        QCOMPARE(KOV_FIC::booCrearRuta(ruta), ok);
        // The empty path succeeds without naming a folder, so there is nothing to look for on
        // disk.
        if (ok && !ruta.isEmpty())
            QVERIFY(QFileInfo(platform::path::native(ruta)).isDir());
        // The relative row, DATOS\RED, must be refused before its first level is made in the
        // current folder.
        QVERIFY(!QDir(QStringLiteral("DATOS")).exists());
        // Failures are told through the return value alone, with no message box.
        QVERIFY(recorder->messages().empty());
    }

    void copying()
    {
        QTemporaryDir dir;
        const QString origen = dir.filePath("origen.mdb");
        const QString destino = dir.filePath("destino.mdb");
        QVERIFY(testsupport::writeFile(origen, QByteArray(100000, 'n')));
        // The destination exists with other, shorter contents, so the copy has to replace it and
        // not merely create it.
        QVERIFY(testsupport::writeFile(destino, "old"));
        platform::ScopedMessageRecorder recorder;
        QVERIFY(KOV_FIC::booCopiarFichero(origen, QString(destino).replace('/', '\\')));
        QCOMPARE(testsupport::readFile(destino), QByteArray(100000, 'n'));
        QVERIFY(recorder->messages().empty());
        // Origin and destination are all that may remain; a leftover working copy would make it
        // three.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    }

    void aFailedCopyLeavesTheDestinationWhole()
    {
        QTemporaryDir dir;
        const QString destino = dir.filePath("destino.mdb");
        QVERIFY(testsupport::writeFile(destino, "old"));
        platform::ScopedMessageRecorder recorder;
        const QString falta = dir.filePath("falta.mdb");
        QVERIFY(!KOV_FIC::booCopiarFichero(falta, destino));
        QCOMPARE(testsupport::readFile(destino), QByteArray("old"));
        QCOMPARE(recorder->titles(),
                 QStringList{QStringLiteral("Funciones generales de ficheros:booCopiarFichero")});
        // value(0) gives an empty text when no box was recorded, so the check fails instead of
        // reading past the end.
        const QString text = recorder->texts().value(0);
        // Only the start is compared, up to "Error: ", as the words after it are not fixed here.
        QVERIFY2(text.startsWith("Origen: " + falta + "\r\nDestino: " + destino + "\r\nError: "),
                 qPrintable(text));
        QCOMPARE(recorder->messages().at(0).icon, platform::Icon::Information);
        // The failed copy must leave neither the missing origin nor a partial file behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"destino.mdb"});
    }

    void copyingIntoAFolderThatCannotBeWritten()
    {
        QTemporaryDir dir;
        const QString origen = dir.filePath("origen");
        QVERIFY(testsupport::writeFile(origen, "new"));
        QVERIFY(QDir().mkdir(dir.filePath("ro")));
        QVERIFY(testsupport::writeFile(dir.filePath("ro/destino"), "old"));
        testsupport::ReadOnlyFolder ro(dir.filePath("ro"));
        // Where the folder could not be made read-only the copy might succeed, so the test is
        // skipped with the reason given.
        if (!ro.active())
            QSKIP(qPrintable(ro.reason()));
        platform::ScopedMessageRecorder recorder;
        QVERIFY(!KOV_FIC::booCopiarFichero(origen, dir.filePath("ro/destino")));
        // Write access is put back before the checks below, since one that fails leaves the slot
        // at once.
        ro.restore();
        QCOMPARE(testsupport::readFile(dir.filePath("ro/destino")), QByteArray("old"));
        QCOMPARE(recorder->messages().size(), size_t(1));
        // Hidden files are listed too, so a working copy whose name starts with a dot would also
        // be noticed.
        QCOMPARE(QDir(dir.filePath("ro")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"destino"});
    }

    void windowsFoldersKeepTheirCase()
    {
        QTemporaryDir dir;
        const QString windows = dir.filePath("Windows Folder");
        qputenv("QZ_WINDOWS_DIR", QFile::encodeName(windows));
        // Both results are taken first and the variable is cleared before they are compared. A
        // failed QCOMPARE would otherwise leave it set for the tests that follow. The folder is
        // never created, so this is a check of the text alone, its blank and capitals included.
        const QString w = KOV_FIC::strDirectorioWindows();
        const QString s = KOV_FIC::strDirectorioSystem();
        qunsetenv("QZ_WINDOWS_DIR");
        QCOMPARE(w, windows);
        QCOMPARE(s, windows);
    }

    void comparing_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("equal");
        // The rows are built around pieces of 5000 bytes: 12345 is two full pieces and a remainder
        // of 2345. Byte 12344 is the very last one, and byte 5000 is the first of the second
        // piece.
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
        // 10000 bytes end exactly at a piece's end, so the remainder is empty and must not be
        // taken for a difference.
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
        // The result false is the same as for unequal files; the box is what tells a missing file
        // apart.
        QCOMPARE(recorder->titles(), QStringList{QStringLiteral("Comparar Ficheros")});
    }

    void deletingAReadOnlyFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ro");
        QVERIFY(testsupport::writeFile(path, "x"));
        // The owner may read but not write, and the deletion must still succeed. A second call
        // finds no file and reports failure.
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        QVERIFY(KOV_FIC::booBorrarFichero(path));
        QVERIFY(!QFile::exists(path));
        QVERIFY(!KOV_FIC::booBorrarFichero(path));
    }

    void existence()
    {
        QTemporaryDir dir;
        // Blanks alone count as no path.
        QVERIFY(!KOV_FIC::booExisteRuta(QStringLiteral("   ")));
        QVERIFY(KOV_FIC::booExisteRuta(dir.path()));
        QVERIFY(!KOV_FIC::booExisteRuta(dir.filePath("none")));
        KOV_FIC::CrearCarpeta(dir.filePath("_bak"));
        KOV_FIC::CrearCarpeta(dir.filePath("_bak"));      // exists already: ignored
        KOV_FIC::CrearCarpeta(dir.filePath("no/parent")); // ignored
        QVERIFY(KOV_FIC::booExisteRuta(dir.filePath("_bak")));
        // The missing parent was not made on the way to no/parent.
        QVERIFY(!KOV_FIC::booExisteRuta(dir.filePath("no")));
    }

    void extensionFichero_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("110") << "C:\\ZEL\\DECLARA.110"
                             << "110";
        QTest::newRow("barras") << " /home/ana/envio.tar.110 "
                                << "110";
        // The text after the final dot is empty, and so is the result.
        QTest::newRow("punto final") << "C:\\ZEL\\DECLARA."
                                     << "";
        // With no dot in the name the whole name comes back, not an empty text.
        QTest::newRow("sin punto") << "/tmp/DECLARA"
                                   << "DECLARA";
        // The dot belongs to the folder a.b. Only the part after the last separator is searched,
        // so this ends like a name without a dot.
        QTest::newRow("punto en la carpeta") << "/tmp/a.b/DECLARA"
                                             << "DECLARA";
        QTest::newRow("vacía") << ""
                               << "";
    }

    void extensionFichero()
    {
        QFETCH(QString, ruta);
        QTEST(KOV_FIC::strExtensionFichero(ruta), "esperado");
    }
};

QZ_REGISTER_TEST(tst_KOV_FIC)
#include "tst_KOV_FIC.moc"
