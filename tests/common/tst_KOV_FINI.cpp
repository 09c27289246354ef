/*
 * Checks how two modules read and write settings in INI files, and how the network folder of
 * another program is found. For every test init makes a new temporary folder with a small INI file
 * and points QZ_WINDOWS_DIR at a folder inside it; cleanup clears the variable and removes the
 * folder. The reading tests run the same keys through KOV_FINI::strLeerValorINI and
 * B_Utilidades_Comun::strLeerINI, whose trimming and length limits differ. What one module writes
 * is mostly read back through the other or compared byte by byte.
 */
#include "TestRegistry.h"
#include "TestSupport.h"
#include "common/B_Utilidades_Comun.h"
#include "common/KOV_FINI.h"
#include "platform/CodePages.h"
#include "platform/MessageService.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace common;

// Settings routines of both modules on real files.
class tst_KOV_FINI : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that init can start each test on a new folder; path() needs it set.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_ini;

    QString path(const QString &name) const { return m_dir->filePath(name); }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_ini = path("quelvix.INI");
        const QString largo = QString(300, QLatin1Char('x'));
        // The values are chosen for trimming and length: blanks around E and ABC, 300 characters
        // in Largo, and a quoted value whose first character is a blank.
        QVERIFY(testsupport::writeFile(
            m_ini, "[Opciones]\r\nIdioma= E \r\nBlancos=   ABC   \r\nLargo=" + largo.toLatin1() +
                       "\r\nCitado=\" e\"\r\n"));
        // This is only a name so far: init does not create the folder, so a test may run without
        // it.
        qputenv("QZ_WINDOWS_DIR", QFile::encodeName(path("windows")));
    }

    void cleanup()
    {
        // The variable belongs to the whole process and would reach the tests of other classes.
        qunsetenv("QZ_WINDOWS_DIR");
        m_dir.reset();
    }

    void readingByPath_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("defecto");
        QTest::addColumn<QString>("valor");
        QTest::newRow("trimmed") << "Blancos"
                                 << ""
                                 << "ABC";
        // This reader gives at most 255 characters; the 45 beyond that are lost without notice.
        QTest::newRow("300 characters cut to 255") << "Largo"
                                                   << "" << QString(255, 'x');
        QTest::newRow("missing key, default") << "Falta"
                                              << "C"
                                              << "C";
        // The default passes through the same trimming as a value that was found.
        QTest::newRow("missing key, default trimmed") << "Falta"
                                                      << "  C  "
                                                      << "C";
        QTest::newRow("missing key, no default") << "Falta"
                                                 << ""
                                                 << "";
        QTest::newRow("key without regard to case") << "IDIOMA"
                                                    << ""
                                                    << "E";
        // The quotes protect the blank while the file is read, giving " e", and the trimming that
        // follows takes it off.
        QTest::newRow("quotes keep the blank, trimmed after") << "Citado"
                                                              << ""
                                                              << "e";
    }

    void readingByPath()
    {
        QFETCH(QString, clave);
        QFETCH(QString, defecto);
        QFETCH(QString, valor);
        QCOMPARE(KOV_FINI::strLeerValorINI(m_ini, "Opciones", clave, defecto), valor);
    }

    void readingByFolder_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("valor");
        // The same entry as in the other reader's rows, but here the blank that the quotes kept
        // stays in the result.
        QTest::newRow("not trimmed again") << "Citado"
                                           << " e";
        QTest::newRow("300 characters kept") << "Largo" << QString(300, 'x');
        QTest::newRow("missing key") << "Falta"
                                     << "D";
    }

    void readingByFolder()
    {
        QFETCH(QString, clave);
        QFETCH(QString, valor);
        QCOMPARE(
            B_Utilidades_Comun::strLeerINI(m_dir->path(), "quelvix.INI", "Opciones", clave, "D"),
            valor);
    }

    void longValuesCutAt1023()
    {
        // Writing takes all 1500 characters; the cut to 1023 shows when the value is read.
        B_Utilidades_Comun::EscribirINIRuta(m_ini, "Opciones", "Enorme", QString(1500, 'y'));
        QCOMPARE(
            B_Utilidades_Comun::strLeerINI(m_dir->path(), "quelvix.INI", "Opciones", "Enorme", ""),
            QString(1023, 'y'));
    }

    void writingCreatesFileAndSection()
    {
        const QString nuevo = path("sub/Nuevo.ini");
        // Only the folder is made here, so the file itself has to come from the first write.
        QVERIFY(QDir().mkpath(path("sub")));
        KOV_FINI::EscribirValorINI(nuevo, "Instalacion", "PrimeraVez", "N");
        // Written as Instalacion and PrimeraVez and found in lower case; the default S would show
        // a missed key.
        QCOMPARE(KOV_FINI::strLeerValorINI(nuevo, "instalacion", "primeravez", "S"), "N");
        // The leading backslash in the name must still lead to the same file, now with a second
        // section.
        B_Utilidades_Comun::EscribirINI(path("sub"), "\\Nuevo.ini", "Opciones", "Idioma", "E");
        QCOMPARE(KOV_FINI::strLeerValorINI(nuevo, "Opciones", "Idioma", ""), "E");
        // Pins the layout: names keep the case they were written in, lines end in CR LF, and an
        // empty line parts a new section from the one before.
        QCOMPARE(testsupport::readFile(nuevo),
                 QByteArray("[Instalacion]\r\nPrimeraVez=N\r\n\r\n[Opciones]\r\nIdioma=E\r\n"));
    }

    void windowsFolderMacroAnyCase()
    {
        QVERIFY(testsupport::writeFile(path("windows/ZEL.INI"), "[OPCIONES IMPRESION]\r\nA=1\r\n"));
        // The macro is recognised with blanks around it and in lower case, and stands for the
        // folder in QZ_WINDOWS_DIR.
        QCOMPARE(B_Utilidades_Comun::strLeerINI("  ($windir) ", "ZEL.INI", "OPCIONES IMPRESION",
                                                "A", ""),
                 "1");
        B_Utilidades_Comun::EscribirINI("($WINDIR)", "ZEL.INI", "OPCIONES IMPRESION", "B", "2");
        // Reading by the plain path proves that the macro wrote to that very file.
        QCOMPARE(KOV_FINI::strLeerValorINI(path("windows/ZEL.INI"), "OPCIONES IMPRESION", "B", ""),
                 "2");
    }

    void emptyFolderIsTheCurrentFolder()
    {
        const QString previous = QDir::currentPath();
        // The current folder is shared by the whole process, so it is put back before the
        // comparisons, which leave the slot when they fail.
        QDir::setCurrent(m_dir->path());
        const QString value =
            B_Utilidades_Comun::strLeerINI("", "quelvix.INI", "Opciones", "Idioma", "");
        const QString full = B_Utilidades_Comun::strRutaCompleta("", "quelvix.INI");
        QDir::setCurrent(previous);
        QCOMPARE(value, "E");
        // The temporary folder may be reached through a symbolic link, while the current folder
        // comes back resolved; canonicalPath brings both to one form.
        QCOMPARE(full, QDir(m_dir->path()).canonicalPath() + "/quelvix.INI");
    }

    void fullPaths_data()
    {
        QTest::addColumn<QString>("carpeta");
        QTest::addColumn<QString>("fichero");
        QTest::addColumn<QString>("ruta");
        QTest::newRow("separator added") << "/a/Datos"
                                         << " x.ini "
                                         << "/a/Datos/x.ini";
        QTest::newRow("backslashes") << "C:\\A\\"
                                     << "x.ini"
                                     << "C:/A/x.ini";
        // The name's own separator is not dropped, so two stand together; KOV_FIC::strComponerRuta
        // would remove one.
        QTest::newRow("name's separator kept") << "/a"
                                               << "\\x.ini"
                                               << "/a//x.ini";
    }

    void fullPaths()
    {
        QFETCH(QString, carpeta);
        QFETCH(QString, fichero);
        QFETCH(QString, ruta);
        QCOMPARE(B_Utilidades_Comun::strRutaCompleta(carpeta, fichero), ruta);
    }

    void leftPart()
    {
        QCOMPARE(B_Utilidades_Comun::strParteIzquierda("ABCDE", 2), "AB");
        QCOMPARE(B_Utilidades_Comun::strParteIzquierda("ABCDE", 0), "");
        // A negative length counts as 0, and a length past the end, as 9 for AB, gives the whole
        // text.
        QCOMPARE(B_Utilidades_Comun::strParteIzquierda("ABCDE", -3), "");
        QCOMPARE(B_Utilidades_Comun::strParteIzquierda("AB", 9), "AB");
    }

    void versionCaption() { QCOMPARE(B_Utilidades_Comun::strVersionCaption(), " (v1.1)"); }

    void networkFolderOfAnotherProgram_data()
    {
        QTest::addColumn<QByteArray>("zel");
        QTest::addColumn<QByteArray>("sibling");
        QTest::addColumn<QString>("expected");
        // zel and sibling are file contents, and an empty one means that the file is not written.
        // <prog> stands for the other program's folder, known only at run time.
        QTest::newRow("not registered")
            << QByteArray("[PROGRAMAS DE AYUDA]\r\nOTRO=x\r\n") << QByteArray() << "";
        QTest::newRow("no ZEL.INI") << QByteArray() << QByteArray() << "";
        QTest::newRow("RED") << QByteArray("[PROGRAMAS DE AYUDA]\r\nQZ190=<prog>\\QZ190.EXE\r\n")
                             << QByteArray("[Instalacion]\r\nTipoInstalacion=RED\r\n"
                                           "CarpetaRed=/srv/Datos 190\r\n")
                             << "/srv/Datos 190";
        // The installation type is compared without its blanks and without regard to case.
        QTest::newRow("red in lower case")
            << QByteArray("[PROGRAMAS DE AYUDA]\r\nQZ190=<prog>/QZ190.EXE\r\n")
            << QByteArray("[Instalacion]\r\nTipoInstalacion= red \r\nCarpetaRed=/srv/x\r\n")
            << "/srv/x";
        // RED without CarpetaRed gives an empty text; it does not fall back to the program's
        // folder.
        QTest::newRow("RED without a folder")
            << QByteArray("[PROGRAMAS DE AYUDA]\r\nQZ190=<prog>/QZ190.EXE\r\n")
            << QByteArray("[Instalacion]\r\nTipoInstalacion=RED\r\n") << "";
        // CarpetaRed is present but must be ignored unless the type is RED. The program's own
        // folder comes back with its final separator.
        QTest::newRow("LOCAL: its own folder")
            << QByteArray("[PROGRAMAS DE AYUDA]\r\nQZ190=<prog>/QZ190.EXE\r\n")
            << QByteArray("[Instalacion]\r\nTipoInstalacion=LOCAL\r\nCarpetaRed=/srv/x\r\n")
            << "<prog>/";
        QTest::newRow("no settings file: its own folder")
            << QByteArray("[PROGRAMAS DE AYUDA]\r\nQZ190=<prog>/QZ190.EXE\r\n") << QByteArray()
            << "<prog>/";
    }

    void networkFolderOfAnotherProgram()
    {
        QFETCH(QByteArray, zel);
        QFETCH(QByteArray, sibling);
        QFETCH(QString, expected);
        // The blank in the folder name checks that the registered path is not cut at it.
        const QString prog = path("Programa 190");
        QVERIFY(QDir().mkpath(prog));
        QVERIFY(QDir().mkpath(path("windows")));
        // The contents are bytes, so the folder goes in encoded as a file name; expected is text
        // and takes it as it is.
        zel.replace("<prog>", QFile::encodeName(prog));
        if (!zel.isEmpty())
            QVERIFY(testsupport::writeFile(path("windows/ZEL.INI"), zel));
        if (!sibling.isEmpty())
            QVERIFY(testsupport::writeFile(prog + "/QZ190.INI", sibling));
        expected.replace("<prog>", prog);
        platform::ScopedMessageRecorder recorder;
        QCOMPARE(KOV_FINI::strCarpetaRed("QZ190", "QZ190.INI"), expected);
        // A missing file or key is an ordinary case and must not bring up a message box.
        QVERIFY(recorder->messages().empty());
    }
};

QZ_REGISTER_TEST(tst_KOV_FINI)
#include "tst_KOV_FINI.moc"
