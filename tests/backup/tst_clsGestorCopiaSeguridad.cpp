#include "Choosers.h"
#include "DialogDriver.h"
#include "FolderEntries.h"
#include "SmallFileSystem.h"
#include "StormOracle.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "backup/F_ELEGIR.h"
#include "backup/F_GUARDAR.h"
#include "backup/FolderTree.h"
#include "backup/clsGestorCopiaSeguridad.h"
#include "platform/MessageService.h"
#include "platform/TempFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace backup;
using backuptest::answerRestore;
using backuptest::answerSave;
using backuptest::cmd;
using testsupport::randomBytes;

Q_DECLARE_METATYPE(platform::Answer)

namespace {

const QString kClave = QStringLiteral("COP_110/111_2004");

void cancelSave()
{
    whenModal<F_GUARDAR>([](F_GUARDAR &w) { QTest::mouseClick(cmd(w, 1), Qt::LeftButton); });
}

// Every file under a folder with its contents, to prove that nothing changed.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(QDir(folder).relativeFilePath(path), testsupport::readFile(path));
    }
    return out;
}

} // namespace

class tst_clsGestorCopiaSeguridad : public QObject
{
    Q_OBJECT

private:
    struct Work
    {
        QTemporaryDir root;
        QString live() const { return root.filePath("trabajo"); }
        QString copies() const { return root.filePath("copias"); }
        Work()
        {
            QDir(root.path()).mkpath("trabajo/SUB");
            QDir(root.path()).mkpath("copias");
        }
    };

    static void prepare(clsGestorCopiaSeguridad &g, const QString &ruta,
                        const QList<QPair<QString, QString>> &files)
    {
        g.strIdioma = QStringLiteral("C");
        g.strClave = kClave;
        g.strModelo = QStringLiteral("110");
        g.intEjercicio = 2004;
        g.strRuta = ruta;
        for (const auto &f : files)
            QVERIFY(g.booAgregarFichero(f.first, f.second));
    }

    // Saves the listed files of `ruta` into copias/<name>.ZEL; answers the copy's path.
    static QString save(const Work &w, const QList<QPair<QString, QString>> &files,
                        const QString &name = QStringLiteral("copia"))
    {
        clsGestorCopiaSeguridad g;
        prepare(g, w.live(), files);
        answerSave(w.copies(), name);
        QString path;
        bool cancelled = true;
        if (!g.booSalvar(path, cancelled) || cancelled)
            return QString();
        return path;
    }

    static bool restore(const Work &w, const QString &copy,
                        const QList<QPair<QString, QString>> &files, bool *cancelled = nullptr,
                        const QString &ruta = QString())
    {
        clsGestorCopiaSeguridad g;
        prepare(g, ruta.isEmpty() ? w.live() : ruta, files);
        answerRestore(copy);
        bool c = true;
        const bool ok = g.booRestaurar(c);
        if (cancelled)
            *cancelled = c;
        return ok;
    }

    const QList<QPair<QString, QString>> kThree = {
        {QString(), QStringLiteral("QZ110_BDE.mdb")},
        {QStringLiteral("SUB"), QStringLiteral("Binario.dat")},
        {QString(), QStringLiteral("vacio.txt")}};

    static void writeThree(const Work &w, const QByteArray &text, const QByteArray &binary)
    {
        QVERIFY(testsupport::writeFile(w.live() + "/QZ110_BDE.mdb", text));
        QVERIFY(testsupport::writeFile(w.live() + "/SUB/Binario.dat", binary));
        QVERIFY(testsupport::writeFile(w.live() + "/vacio.txt", QByteArray()));
    }

    static QStringList tempLeftovers(const QString &folder)
    {
        return QDir(folder).entryList({"ZEL*.TMP"}, QDir::Files);
    }

    QTemporaryDir m_temp;

private Q_SLOTS:
    // A temporary folder of the test's own, to see that every temporary file goes away.
    void initTestCase()
    {
        QVERIFY(m_temp.isValid());
        qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
        QCOMPARE(QDir::tempPath(), m_temp.path());
    }

    void cleanup()
    {
        QCOMPARE(QDir(m_temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void saveThenRestore_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("binary");
        QByteArray text;
        for (int i = 0; i < 2000; ++i)
            text += "R01;B12345678;Declaración 110 periodo 1T;" + QByteArray::number(i) + "\r\n";
        QTest::newRow("small") << QByteArray("hola\r\n") << QByteArray("\x00\xff\x01", 3);
        QTest::newRow("larger") << text << randomBytes(300000, 300000);
    }

    void saveThenRestore()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, binary);
        Work w;
        writeThree(w, text, binary);
        platform::ScopedMessageRecorder recorder;
        const QString copy = save(w, kThree);
        QCOMPARE(copy, w.copies() + "/copia.ZEL");
        QVERIFY2(recorder->messages().empty(), qPrintable(recorder->texts().join('|')));

        // Change every live file, then put the copy back.
        writeThree(w, "otro", "otro binario");
        QVERIFY(restore(w, copy, kThree));
        QVERIFY2(recorder->texts() ==
                     QStringList{QStringLiteral(
                         "Al restaurar la copia de seguridad perderá todos los datos que tiene "
                         "en el programa en este momento , siendo sustituidos por los de la "
                         "copia de seguridad. ¿Desea continuar?")},
                 qPrintable(recorder->texts().join('|')));
        QCOMPARE(testsupport::readFile(w.live() + "/QZ110_BDE.mdb"), text);
        QCOMPARE(testsupport::readFile(w.live() + "/SUB/Binario.dat"), binary);
        QVERIFY(QFileInfo::exists(w.live() + "/vacio.txt"));
        QCOMPARE(QFileInfo(w.live() + "/vacio.txt").size(), 0);
        // The replaced contents are kept beside each file.
        QCOMPARE(testsupport::readFile(w.live() + "/_bak/QZ110_BDE1.BAK"), QByteArray("otro"));
        QCOMPARE(testsupport::readFile(w.live() + "/SUB/_bak/Binario1.BAK"),
                 QByteArray("otro binario"));
        QVERIFY(tempLeftovers(w.live()).isEmpty());
        QVERIFY(tempLeftovers(w.copies()).isEmpty());
    }

    // The main program's copy: one member, a 185-byte header, the stream right after it.
    void layoutOfTheWrittenCopy()
    {
        Work w;
        const QByteArray db = randomBytes(4000, 4000);
        QVERIFY(testsupport::writeFile(w.live() + "/QZ110_BDE.mdb", db));
        platform::ScopedMessageRecorder recorder;
        const QString copy = save(w, {{QString(), QStringLiteral("QZ110_BDE.mdb")}},
                                  QStringLiteral("Copia Seguridad 110 2004"));
        QCOMPARE(copy, w.copies() + "/Copia Seguridad 110 2004.ZEL");
        const QByteArray bytes = testsupport::readFile(copy);
        QVERIFY(bytes.size() > 185);
        const QByteArray header = bytes.left(185);
        const QRegularExpression line1(
            QStringLiteral("^185       COP_110/111_2004                        "
                           "\\d\\d/\\d\\d/\\d\\d\\d\\d  \\d\\d:\\d\\d:\\d\\d  "
                           "Comentario                              1     \r\n$"));
        QVERIFY2(line1.match(QString::fromLatin1(header.left(120))).hasMatch(),
                 header.left(120).constData());
        const qint64 tamComp = bytes.size() - 185;
        const QByteArray line2 = QByteArray(30, ' ') + "QZ110_BDE.mdb  " +
                                 QByteArray::number(tamComp).leftJustified(9, ' ') +
                                 QByteArray("4000").leftJustified(9, ' ') + "\r\n";
        QCOMPARE(header.mid(120), line2);
        // From offset 185 on lies a type 1, 4096-byte DCL stream that another
        // implementation expands back to the database's bytes.
        QCOMPARE(int(uchar(bytes.at(185))), 1);
        QCOMPARE(int(uchar(bytes.at(186))), 6);
        QByteArray expandido;
        QCOMPARE(storm::decompress(bytes.mid(185), expandido), 0u);
        QCOMPARE(expandido, db);
    }

    void emptyListWritesABareHeader()
    {
        Work w;
        platform::ScopedMessageRecorder recorder;
        const QString copy = save(w, {});
        QVERIFY(!copy.isEmpty());
        const QByteArray bytes = testsupport::readFile(copy);
        QCOMPARE(bytes.size(), 120);
        QVERIFY(bytes.startsWith("120       "));
        QVERIFY(bytes.endsWith("0     \r\n"));
    }

    void cancellingTheSave()
    {
        Work w;
        clsGestorCopiaSeguridad g;
        prepare(g, w.live(), {{QString(), QStringLiteral("QZ110_BDE.mdb")}});
        cancelSave();
        QString path = QStringLiteral("caller's value");
        bool cancelled = false;
        QVERIFY(g.booSalvar(path, cancelled));
        QVERIFY(cancelled);
        QCOMPARE(path, QStringLiteral("caller's value"));
        QVERIFY(QDir(w.copies()).isEmpty());
    }

    void anExistingCopyIsReplacedOnlyWhenConfirmed_data()
    {
        QTest::addColumn<platform::Answer>("answer");
        QTest::newRow("no") << platform::Answer::No;
        QTest::newRow("yes") << platform::Answer::Yes;
    }

    void anExistingCopyIsReplacedOnlyWhenConfirmed()
    {
        QFETCH(platform::Answer, answer);
        Work w;
        QVERIFY(testsupport::writeFile(w.live() + "/QZ110_BDE.mdb", "datos"));
        QVERIFY(testsupport::writeFile(w.copies() + "/copia.ZEL", "copia anterior"));
        platform::ScopedMessageRecorder recorder;
        recorder->script(answer);
        clsGestorCopiaSeguridad g;
        prepare(g, w.live(), {{QString(), QStringLiteral("QZ110_BDE.mdb")}});
        answerSave(w.copies(), QStringLiteral("copia"));
        QString path = QStringLiteral("caller's value");
        bool cancelled = false;
        QVERIFY(g.booSalvar(path, cancelled));
        QCOMPARE(recorder->messages().size(), size_t(1));
        QCOMPARE(recorder->messages().front().buttons, platform::Buttons::YesNo);
        QCOMPARE(recorder->messages().front().text,
                 "Ya existe el fichero " + w.copies() + "/copia.ZEL. ¿Desea sustituirlo?");
        if (answer == platform::Answer::No) {
            QVERIFY(cancelled);
            QCOMPARE(path, QStringLiteral("caller's value"));
            QCOMPARE(testsupport::readFile(w.copies() + "/copia.ZEL"),
                     QByteArray("copia anterior"));
        } else {
            QVERIFY(!cancelled);
            QCOMPARE(path, w.copies() + "/copia.ZEL");
            QVERIFY(testsupport::readFile(path).startsWith("185       COP_110/111_2004"));
        }
        QCOMPARE(QDir(w.copies()).entryList(QDir::Files), QStringList{"copia.ZEL"});
    }

    void aMissingSourceIsNotSaved()
    {
        Work w;
        platform::ScopedMessageRecorder recorder;
        clsGestorCopiaSeguridad g;
        prepare(g, w.live(), {{QString(), QStringLiteral("QZ110_BDE.mdb")}});
        answerSave(w.copies(), QStringLiteral("copia"));
        QString path;
        bool cancelled = true;
        QVERIFY(!g.booSalvar(path, cancelled));
        QVERIFY(!cancelled);
        QCOMPARE(path, w.copies() + "/copia.ZEL");
        QCOMPARE(recorder->texts(), QStringList{"No se ha podido comprimir el fichero"});
        QCOMPARE(recorder->titles(), QStringList{"ZEL"});
        QVERIFY(QDir(w.copies()).isEmpty());
    }

    void aCopyThatCannotBeWrittenEmptiesThePath()
    {
        Work w;
        QVERIFY(testsupport::writeFile(w.live() + "/QZ110_BDE.mdb", "datos"));
        const QString gone = w.root.filePath("desaparece");
        QVERIFY(QDir().mkdir(gone));
        platform::ScopedMessageRecorder recorder;
        clsGestorCopiaSeguridad g;
        prepare(g, w.live(), {{QString(), QStringLiteral("QZ110_BDE.mdb")}});
        answerSave(gone, QStringLiteral("copia"), [gone] { QDir(gone).removeRecursively(); });
        QString path;
        bool cancelled = true;
        QVERIFY(!g.booSalvar(path, cancelled));
        QVERIFY(!cancelled);
        QCOMPARE(path, QString());
        QCOMPARE(recorder->titles(), QStringList{"Crear fichero"});
    }

    void tooLongIsRefusedBeforeWriting_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("identifier of 41")
            << QString(41, 'K') << ""
            << "QZ110_BDE.mdb"
            << "Salvar fichero"
            << "El texto no cabe en su campo de 40 caracteres de la copia de seguridad: " +
                   QString(41, 'K');
        QTest::newRow("name of 16")
            << kClave << ""
            << "QZ110_BDE_2.mdb1"
            << "Agregar fichero"
            << "El texto no cabe en su campo de 15 caracteres de la copia de seguridad: "
               "QZ110_BDE_2.mdb1";
        QTest::newRow("subfolder of 31")
            << kClave << QString(31, 'S') << "A"
            << "Agregar fichero"
            << "El texto no cabe en su campo de 30 caracteres de la copia de seguridad: " +
                   QString(31, 'S');
        QTest::newRow("name with a folder")
            << kClave << ""
            << "SUB/A"
            << "Agregar fichero"
            << "El texto no es válido en la copia de seguridad: SUB/A";
        QTest::newRow("subfolder going up")
            << kClave << "../fuera"
            << "A"
            << "Agregar fichero"
            << "El texto no es válido en la copia de seguridad: ../fuera";
    }

    void tooLongIsRefusedBeforeWriting()
    {
        QFETCH(QString, clave);
        QFETCH(QString, sub);
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QString, message);
        Work w;
        QVERIFY(testsupport::writeFile(w.live() + "/QZ110_BDE.mdb", "datos"));
        platform::ScopedMessageRecorder recorder;
        clsGestorCopiaSeguridad g;
        g.strClave = clave;
        g.strRuta = w.live();
        const bool added = g.booAgregarFichero(sub, name);
        if (added) {
            // The chooser never opens: nothing to answer.
            QString path = QStringLiteral("caller's value");
            bool cancelled = true;
            QVERIFY(!g.booSalvar(path, cancelled));
            QVERIFY(!cancelled);
            QCOMPARE(path, QStringLiteral("caller's value"));
        }
        QCOMPARE(recorder->titles(), QStringList{title});
        QCOMPARE(recorder->texts(), QStringList{message});
        QVERIFY(QDir(w.copies()).isEmpty());
    }

    // Damaged copies: refused with their message, and no live file changes.
    void damagedCopiesAreRefused_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("texts");
        const QString noExpand = QStringLiteral("No se ha podido descomprimir el fichero");
        const QString claveMsg = QStringLiteral(
            "La clave no coincide con la de ésta copia de seguridad (COP_110/111_2004)");
        const QString pastEnd = QStringLiteral("La entrada sobrepasa el final del archivo");
        QTest::newRow("cut in the last stream")
            << "truncate-tail" << QStringList{"Recomponer ficheros"} << QStringList{pastEnd};
        QTest::newRow("cut in the header")
            << "truncate-header" << QStringList{"Recuperar cabeceras"} << QStringList{pastEnd};
        QTest::newRow("another kind of copy")
            << "key" << QStringList{"Restaurar copia de seguridad"} << QStringList{claveMsg};
        QTest::newRow("a stream length changed")
            << "tamcomp" << QStringList{"ZEL"} << QStringList{noExpand};
        QTest::newRow("the second stream's header changed")
            << "streamheader" << QStringList{"ZEL"} << QStringList{noExpand};
        QTest::newRow("the second stream's end changed")
            << "streamend" << QStringList{"ZEL"} << QStringList{noExpand};
        QTest::newRow("header length changed")
            << "headerlength" << QStringList{"Recomponer ficheros"}
            << QStringList{"No coinciden los tipos"};
        QTest::newRow("a member that was not asked for")
            << "name" << QStringList{"Restaurar copia de seguridad"}
            << QStringList{"La copia de seguridad contiene un fichero que no se puede "
                           "restaurar: SUB/../../evil"};
    }

    void damagedCopiesAreRefused()
    {
        QFETCH(QString, damage);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, texts);
        Work w;
        const QByteArray text = QByteArray("texto de la base de datos\r\n").repeated(300);
        const QByteArray binary = randomBytes(20000, 20000);
        writeThree(w, text, binary);
        const QString copy = save(w, kThree);
        QVERIFY(!copy.isEmpty());
        QByteArray bytes = testsupport::readFile(copy);
        const qint64 header = 120 + 3 * 65;
        const qint64 tamComp1 = bytes.mid(120 + 45, 9).trimmed().toLongLong();
        if (damage == "truncate-tail") {
            bytes.chop(5);
        } else if (damage == "truncate-header") {
            bytes.truncate(200);
        } else if (damage == "key") {
            bytes.replace(10, 16, "COP_110/111_2003");
        } else if (damage == "tamcomp") {
            bytes.replace(120 + 45, 9, QByteArray::number(tamComp1 - 7).leftJustified(9, ' '));
        } else if (damage == "streamheader") {
            bytes[header + tamComp1 + 1] = 9; // no such dictionary size
        } else if (damage == "streamend") {
            const qint64 tamComp2 = bytes.mid(120 + 65 + 45, 9).trimmed().toLongLong();
            bytes.replace(header + tamComp1 + tamComp2 - 2, 2, QByteArray(2, '\0'));
        } else if (damage == "headerlength") {
            bytes.replace(0, 10, "186       ");
        } else if (damage == "name") {
            bytes.replace(120 + 65 + 30, 15, "../../evil     ");
        }
        QVERIFY(testsupport::writeFile(copy, bytes));

        // The live files differ from the copy, so that any change would show.
        writeThree(w, "vivo", "vivo binario");
        const auto before = snapshot(w.live());
        platform::ScopedMessageRecorder recorder;
        bool cancelled = true;
        QVERIFY(!restore(w, copy, kThree, &cancelled));
        QVERIFY(!cancelled);
        // The first box is the chooser's warning.
        QCOMPARE(recorder->titles().mid(1), titles);
        QCOMPARE(recorder->texts().mid(1), texts);
        QCOMPARE(snapshot(w.live()), before);
    }

    void bakCopiesAreNumbered()
    {
        Work w;
        const QList<QPair<QString, QString>> files = {{QString(), "A.B.MDB"}};
        QVERIFY(testsupport::writeFile(w.live() + "/A.B.MDB", "uno"));
        platform::ScopedMessageRecorder recorder;
        const QString copy = save(w, files);
        QVERIFY(testsupport::writeFile(w.live() + "/A.B.MDB", "dos"));
        QVERIFY(restore(w, copy, files));
        QVERIFY(testsupport::writeFile(w.live() + "/A.B.MDB", "tres"));
        QVERIFY(restore(w, copy, files));
        QCOMPARE(testsupport::readFile(w.live() + "/A.B.MDB"), QByteArray("uno"));
        QCOMPARE(testsupport::readFile(w.live() + "/_bak/A.B1.BAK"), QByteArray("dos"));
        QCOMPARE(testsupport::readFile(w.live() + "/_bak/A.B2.BAK"), QByteArray("tres"));
    }

    // Another base folder, without the file: created there, without any copy. The name
    // keeps the program's own letter case, and the identifier's case does not matter.
    void restoreIntoAnotherFolder()
    {
        Work w;
        QVERIFY(testsupport::writeFile(w.live() + "/QZ110_BDE.mdb", "datos"));
        platform::ScopedMessageRecorder recorder;
        const QString copy = save(w, {{QString(), "QZ110_BDE.mdb"}});
        const QString other = w.root.filePath("otro");
        QVERIFY(QDir().mkdir(other));

        clsGestorCopiaSeguridad g;
        g.strClave = QStringLiteral("cop_110/111_2004");
        g.strRuta = other;
        QVERIFY(g.booAgregarFichero(QString(), "qz110_bde.MDB"));
        answerRestore(copy);
        bool cancelled = true;
        QVERIFY(g.booRestaurar(cancelled));
        QVERIFY(!cancelled);
        QCOMPARE(QDir(other).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"qz110_bde.MDB"});
        QCOMPARE(testsupport::readFile(other + "/qz110_bde.MDB"), QByteArray("datos"));
    }

    void cancellingTheRestore()
    {
        Work w;
        QVERIFY(testsupport::writeFile(w.live() + "/QZ110_BDE.mdb", "datos"));
        platform::ScopedMessageRecorder recorder;
        const QString copy = save(w, {{QString(), "QZ110_BDE.mdb"}});
        QVERIFY(testsupport::writeFile(w.live() + "/QZ110_BDE.mdb", "vivo"));
        recorder->script(platform::Answer::No); // the warning
        bool cancelled = false;
        QVERIFY(restore(w, copy, {{QString(), "QZ110_BDE.mdb"}}, &cancelled));
        QVERIFY(cancelled);
        QCOMPARE(testsupport::readFile(w.live() + "/QZ110_BDE.mdb"), QByteArray("vivo"));
        QVERIFY(!QFileInfo::exists(w.live() + "/_bak"));
    }

    // The restored file keeps the live file's permissions, not the temporary file's.
    void restoredFileKeepsItsPermissions()
    {
        Work w;
        const QString db = w.live() + "/QZ110_BDE.mdb";
        QVERIFY(testsupport::writeFile(db, "datos"));
        const auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup |
                           QFileDevice::WriteGroup | QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(db, perms));
        platform::ScopedMessageRecorder recorder;
        const QString copy = save(w, {{QString(), "QZ110_BDE.mdb"}});
        QVERIFY(restore(w, copy, {{QString(), "QZ110_BDE.mdb"}}));
        QCOMPARE(QFile::permissions(db), perms);
    }

    void aRestoreWithoutABaseFolderIsRefused()
    {
        platform::ScopedMessageRecorder recorder;
        clsGestorCopiaSeguridad g;
        g.strClave = kClave;
        QVERIFY(g.booAgregarFichero(QString(), "QZ110_BDE.mdb"));
        bool cancelled = true;
        QVERIFY(!g.booRestaurar(cancelled));
        QVERIFY(!cancelled);
        QCOMPARE(recorder->titles(), QStringList{"Restaurar"});
    }

    // A copy is outside input: a member that is not one of the listed files (a program
    // planted under the work folder, another name, the listed one twice) or a copy without
    // any member is refused before a file is touched.
    void unlistedMembersAreRefused_data()
    {
        QTest::addColumn<QStringList>("members"); // "sub|name" of the crafted copy
        QTest::addColumn<QString>("text");
        const QString ajeno =
            QStringLiteral("La copia de seguridad contiene un fichero que no se puede restaurar: ");
        QTest::newRow("program") << QStringList{"Vasquel|pelanor"} << ajeno + "Vasquel/pelanor";
        QTest::newRow("database and program")
            << QStringList{"|QZ110_BDE.mdb", "Vasquel|pelanor"} << ajeno + "Vasquel/pelanor";
        QTest::newRow("another name")
            << QStringList{"|QZ110_BDE.mdb", "|quelvix.INI"} << ajeno + "quelvix.INI";
        QTest::newRow("in a subfolder")
            << QStringList{"SUB|QZ110_BDE.mdb"} << ajeno + "SUB/QZ110_BDE.mdb";
        QTest::newRow("twice") << QStringList{"|QZ110_BDE.mdb", "|QZ110_BDE.mdb"}
                               << ajeno + "QZ110_BDE.mdb";
        QTest::newRow("none") << QStringList{}
                              << "La copia de seguridad no contiene ningún fichero que restaurar.";
    }
    void unlistedMembersAreRefused()
    {
        QFETCH(QStringList, members);
        QFETCH(QString, text);
        Work w;
        // The copy is made by the manager itself from a folder holding the members.
        const QString origin = w.root.filePath("origen");
        QList<QPair<QString, QString>> files;
        for (const QString &m : members) {
            const QString sub = m.section('|', 0, 0);
            const QString name = m.section('|', 1);
            QVERIFY(QDir().mkpath(origin + "/" + sub));
            QVERIFY(testsupport::writeFile(origin + "/" + sub + "/" + name,
                                           "#!/bin/sh\necho planted " + name.toUtf8() + "\n"));
            files.append({sub, name});
        }
        platform::ScopedMessageRecorder recorder;
        QString copy;
        {
            clsGestorCopiaSeguridad g;
            prepare(g, origin, files);
            answerSave(w.copies(), QStringLiteral("ajena"));
            bool cancelled = true;
            QVERIFY(g.booSalvar(copy, cancelled) && !cancelled);
        }
        QVERIFY(QDir().mkpath(w.live() + "/Vasquel"));
        QVERIFY(testsupport::writeFile(w.live() + "/QZ110_BDE.mdb", "vivo"));
        QVERIFY(testsupport::writeFile(w.live() + "/Vasquel/pelanor", "programa"));
        QVERIFY(QFile::setPermissions(w.live() + "/Vasquel/pelanor",
                                      QFile::permissions(w.live() + "/Vasquel/pelanor") |
                                          QFile::ExeOwner));
        const auto before = snapshot(w.root.path());
        const auto modes = QFile::permissions(w.live() + "/Vasquel/pelanor");
        recorder->clear();
        QVERIFY(!restore(w, copy, {{QString(), "QZ110_BDE.MDB"}}));
        QCOMPARE(recorder->titles().last(), QString("Restaurar copia de seguridad"));
        QCOMPARE(recorder->texts().last(), text);
        QCOMPARE(snapshot(w.root.path()), before);
        QCOMPARE(QFile::permissions(w.live() + "/Vasquel/pelanor"), modes);
        QVERIFY(!QFileInfo::exists(w.live() + "/_bak"));
        QVERIFY(!QFileInfo::exists(w.live() + "/SUB/_bak"));
    }

    // The listed file is found in the copy without regard to letter case and keeps the
    // program's own name; it never takes an execute bit, neither from the live file nor into
    // its numbered copy.
    void theListedFileRestoresWithoutExecuteBits()
    {
        Work w;
        const QString origin = w.root.filePath("origen");
        QVERIFY(QDir().mkpath(origin));
        QVERIFY(testsupport::writeFile(origin + "/qz110_bde.MDB", "copia"));
        platform::ScopedMessageRecorder recorder;
        QString copy;
        {
            clsGestorCopiaSeguridad g;
            prepare(g, origin, {{QString(), "qz110_bde.MDB"}});
            answerSave(w.copies(), QStringLiteral("copia"));
            bool cancelled = true;
            QVERIFY(g.booSalvar(copy, cancelled) && !cancelled);
        }
        const QString db = w.live() + "/QZ110_BDE.MDB";
        QVERIFY(testsupport::writeFile(db, "vivo"));
        QVERIFY(::chmod(QFile::encodeName(db).constData(), 04775) == 0);
        QVERIFY(restore(w, copy, {{QString(), "QZ110_BDE.MDB"}}));
        QCOMPARE(testsupport::readFile(db), QByteArray("copia"));
        QCOMPARE(QDir(w.live()).entryList(QDir::Files), QStringList{"QZ110_BDE.MDB"});
        const auto mode = [](const QString &f) {
            struct stat st;
            return ::stat(QFile::encodeName(f).constData(), &st) == 0 ? int(st.st_mode & 07777)
                                                                      : -1;
        };
        QCOMPARE(mode(db), 0664);
        QCOMPARE(testsupport::readFile(w.live() + "/_bak/QZ110_BDE1.BAK"), QByteArray("vivo"));
        QCOMPARE(mode(w.live() + "/_bak/QZ110_BDE1.BAK"), 0664);
    }

    // A restore that fails takes away the folders it made for its members.
    void aFailedRestoreLeavesNoNewFolder()
    {
        Work w;
        writeThree(w, "datos", randomBytes(5000, 5000));
        platform::ScopedMessageRecorder recorder;
        const QString copy = save(w, kThree);
        QVERIFY(!copy.isEmpty());
        // The last member records another length: it fails after the folders of the first
        // two members were made.
        QByteArray bytes = testsupport::readFile(copy);
        bytes.replace(120 + 2 * 65 + 54, 9, QByteArray("7").leftJustified(9, ' '));
        QVERIFY(testsupport::writeFile(copy, bytes));
        const QString other = w.root.filePath("otro/nuevo");
        QVERIFY(!restore(w, copy, kThree, nullptr, other));
        QCOMPARE(recorder->texts().last(), QString("No se ha podido descomprimir el fichero"));
        QVERIFY(!QFileInfo::exists(w.root.filePath("otro")));
        // A folder that was there stays.
        QVERIFY(QDir().mkpath(other));
        QVERIFY(!restore(w, copy, kThree, nullptr, other));
        QCOMPARE(QDir(other).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
    }

    // A member whose recorded place is not a plain relative path fails the whole restore.
    void unsafeMemberPlacesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("sub");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("root") << QByteArray("/tmp") << QByteArray("Binario.dat");
        QTest::newRow("backslash root") << QByteArray("\\tmp") << QByteArray("Binario.dat");
        QTest::newRow("drive") << QByteArray("C:\\datos") << QByteArray("Binario.dat");
        QTest::newRow("drive-relative") << QByteArray("C:datos") << QByteArray("Binario.dat");
        QTest::newRow("empty part") << QByteArray("SUB//X") << QByteArray("Binario.dat");
        QTest::newRow("dot part") << QByteArray("SUB/./X") << QByteArray("Binario.dat");
        QTest::newRow("up, backslash") << QByteArray("SUB\\..\\..") << QByteArray("Binario.dat");
        QTest::newRow("up in the name") << QByteArray("SUB") << QByteArray("..\\..\\x");
        QTest::newRow("dot name") << QByteArray("SUB") << QByteArray(".");
    }
    void unsafeMemberPlacesAreRefused()
    {
        QFETCH(QByteArray, sub);
        QFETCH(QByteArray, name);
        Work w;
        writeThree(w, "datos", "binario");
        platform::ScopedMessageRecorder recorder;
        const QString copy = save(w, kThree);
        QByteArray bytes = testsupport::readFile(copy);
        bytes.replace(120 + 65, 30, sub.leftJustified(30, ' '));
        bytes.replace(120 + 65 + 30, 15, name.leftJustified(15, ' '));
        QVERIFY(testsupport::writeFile(copy, bytes));
        writeThree(w, "vivo", "vivo binario");
        const auto before = snapshot(w.root.path());
        QVERIFY(!restore(w, copy, kThree));
        QCOMPARE(recorder->titles().last(), QString("Restaurar copia de seguridad"));
        QVERIFY(recorder->texts().last().startsWith(
            "La copia de seguridad contiene un fichero que no se puede restaurar"));
        QCOMPARE(snapshot(w.root.path()), before);
    }

    // A member whose stream expands past its recorded length is stopped there, not
    // expanded to the end first.
    void expansionStopsAtTheRecordedLength()
    {
        QFile io(QStringLiteral("/proc/self/io"));
        if (!io.open(QIODevice::ReadOnly))
            QSKIP("no /proc/self/io to count the bytes written");
        io.close();
        const auto written = [] {
            QFile f(QStringLiteral("/proc/self/io"));
            f.open(QIODevice::ReadOnly);
            const QRegularExpression wchar(QStringLiteral("wchar: (\\d+)"));
            return wchar.match(QString::fromLatin1(f.readAll())).captured(1).toLongLong();
        };
        Work w;
        const QList<QPair<QString, QString>> files = {{QString(), "QZ110_BDE.mdb"}};
        QVERIFY(testsupport::writeFile(w.live() + "/QZ110_BDE.mdb", QByteArray(30 << 20, '\0')));
        platform::ScopedMessageRecorder recorder;
        const QString copy = save(w, files);
        QVERIFY(!copy.isEmpty());
        QByteArray bytes = testsupport::readFile(copy);
        bytes.replace(120 + 54, 9, QByteArray("1000").leftJustified(9, ' '));
        QVERIFY(testsupport::writeFile(copy, bytes));
        QVERIFY(testsupport::writeFile(w.live() + "/QZ110_BDE.mdb", "vivo"));
        const qint64 before = written();
        QVERIFY(!restore(w, copy, files));
        QVERIFY(written() - before < (4 << 20));
        QCOMPARE(recorder->texts().last(), QString("No se ha podido descomprimir el fichero"));
        QCOMPARE(testsupport::readFile(w.live() + "/QZ110_BDE.mdb"), QByteArray("vivo"));
        QVERIFY(tempLeftovers(w.live()).isEmpty());
    }

    // A restore killed after rename k of n is completed by the next use of the manager in
    // that folder, or undone when an expanded member is missing; the user is told once.
    void killedRestoreIsMended_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<bool>("loseAMember");
        QTest::newRow("after 1 of 3") << 1 << false;
        QTest::newRow("after 2 of 3") << 2 << false;
        QTest::newRow("after 3 of 3") << 3 << false;
        QTest::newRow("after 1 of 3, a member lost") << 1 << true;
        QTest::newRow("after 2 of 3, a member lost") << 2 << true;
    }
    void killedRestoreIsMended()
    {
        QFETCH(int, k);
        QFETCH(bool, loseAMember);
        Work w;
        const QByteArray text = QByteArray("copia\r\n").repeated(500);
        const QByteArray binary = randomBytes(40000, 40000);
        writeThree(w, text, binary);
        const QString copy = save(w, kThree);
        QVERIFY(!copy.isEmpty());
        QVERIFY(testsupport::writeFile(w.live() + "/QZ110_BDE.mdb", "viejo"));
        QVERIFY(testsupport::writeFile(w.live() + "/SUB/Binario.dat", "viejo binario"));
        QVERIFY(QFile::remove(w.live() + "/vacio.txt"));

        const pid_t child = ::fork();
        if (child == 0) {
            platform::ScopedMessageRecorder recorder;
            testing::intCorteTrasRenombrar = k;
            restore(w, copy, kThree);
            ::_exit(3); // not reached when the cut works
        }
        int status = -1;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QVERIFY(QFileInfo::exists(w.live() + "/ZEL_RESTAURACION.TXT"));
        // What the killed process left in the temporary folder goes with the next process
        // that uses it.
        const pid_t sweeper = ::fork();
        if (sweeper == 0) {
            const QString own = platform::tempFileName(QDir::tempPath(), "ZEL");
            ::_exit(QFile::remove(own) ? 0 : 1);
        }
        QCOMPARE(::waitpid(sweeper, &status, 0), sweeper);
        QVERIFY(tempLeftovers(QDir::tempPath()).isEmpty());

        if (loseAMember) {
            const QStringList pending = tempLeftovers(w.live()) + tempLeftovers(w.live() + "/SUB");
            QVERIFY(!pending.isEmpty());
            for (const QString &dir : {w.live(), w.live() + "/SUB"})
                for (const QString &f : tempLeftovers(dir))
                    QVERIFY(QFile::remove(dir + "/" + f));
        }
        platform::ScopedMessageRecorder recorder;
        clsGestorCopiaSeguridad g;
        prepare(g, w.live(), kThree);
        QVERIFY(g.booRecuperarRestauracion());
        QCOMPARE(recorder->texts().size(), 1);
        if (loseAMember) {
            QVERIFY(recorder->texts().first().startsWith("Se ha deshecho"));
            QCOMPARE(testsupport::readFile(w.live() + "/QZ110_BDE.mdb"), QByteArray("viejo"));
            QCOMPARE(testsupport::readFile(w.live() + "/SUB/Binario.dat"),
                     QByteArray("viejo binario"));
            QVERIFY(!QFileInfo::exists(w.live() + "/vacio.txt"));
        } else {
            QVERIFY(recorder->texts().first().startsWith("Se ha completado"));
            QCOMPARE(testsupport::readFile(w.live() + "/QZ110_BDE.mdb"), text);
            QCOMPARE(testsupport::readFile(w.live() + "/SUB/Binario.dat"), binary);
            QVERIFY(QFileInfo::exists(w.live() + "/vacio.txt"));
        }
        QVERIFY(!QFileInfo::exists(w.live() + "/ZEL_RESTAURACION.TXT"));
        QVERIFY(tempLeftovers(w.live()).isEmpty());
        QVERIFY(tempLeftovers(w.live() + "/SUB").isEmpty());
        // Told once only.
        QVERIFY(g.booRecuperarRestauracion());
        QCOMPARE(recorder->texts().size(), 1);
    }

    // A recovery record planted in the work folder, naming anything but what a restore of
    // the listed files writes, or anything but regular files at those names: nothing is
    // renamed, copied or deleted in or out of the work folder; the record is set aside and
    // the user told once, in their language.
    void aPlantedRecordChangesNothing_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("plant");
        QTest::addColumn<QString>("idioma");
        const auto row = [](const char *name, const char *record, const char *plant = "",
                            const char *idioma = "C") {
            QTest::newRow(name) << QString(record) << QString(plant) << QString(idioma);
        };
        row("absolute member", "<fuera>/.bashrc|rc.txt||5");
        row("absolute member, in Basque", "<fuera>/.bashrc|rc.txt||5", "", "E");
        row("absolute member, own temporary", "<fuera>/.bashrc|ZEL1.TMP||5");
        row("absolute temporary", "QZ110_BDE.mdb|<fuera>/ZEL1.TMP||5");
        row("absolute copy, undone", "QZ110_BDE.mdb|ZEL2.TMP|<fuera>/QZ110_BDE1.BAK|4");
        row("climbing member", "../fuera/.profile|ZEL1.TMP||5");
        row("climbing into autostart", "../fuera/.config/autostart/x.desktop|ZEL1.TMP||5");
        row("climbing temporary", "QZ110_BDE.mdb|../fuera/ZEL1.TMP||5");
        row("climbing copy", "QZ110_BDE.mdb|ZEL2.TMP|_bak/../../fuera/QZ110_BDE1.BAK|4");
        row("climbing with backslashes", "..\\fuera\\.bashrc|ZEL1.TMP||5");
        row("drive", "C:\\fuera\\.bashrc|ZEL1.TMP||5");
        row("temporary in another folder", "QZ110_BDE.mdb|SUB/ZEL1.TMP||5", "sub-temporary");
        row("member in another folder", "SUB/QZ110_BDE.mdb|SUB/ZEL1.TMP||5", "sub-temporary");
        row("copy in another folder", "QZ110_BDE.mdb|ZEL2.TMP|SUB/_bak/QZ110_BDE1.BAK|4");
        row("name not from the list", "quelvix|ZEL1.TMP||5");
        row("temporary not the restore's", "QZ110_BDE.mdb|rc.txt||5");
        row("copy not the member's", "QZ110_BDE.mdb|ZEL2.TMP|_bak/vacio1.BAK|4");
        row("member twice", "QZ110_BDE.mdb|ZEL1.TMP||5\r\nqz110_bde.mdb|ZEL2.TMP||5");
        row("signed length", "QZ110_BDE.mdb|ZEL1.TMP||+5");
        row("three fields", "QZ110_BDE.mdb|ZEL1.TMP|5");
        row("empty record", "");
        row("link as the member", "QZ110_BDE.mdb|ZEL1.TMP|_bak/QZ110_BDE1.BAK|5", "link-member");
        row("link as the temporary", "QZ110_BDE.mdb|ZEL3.TMP||10", "link-temporary");
        row("link as the copy", "QZ110_BDE.mdb|ZEL2.TMP|_bak/QZ110_BDE2.BAK|4", "link-copy");
        row("_bak a link", "QZ110_BDE.mdb|ZEL2.TMP|_bak/QZ110_BDE1.BAK|4", "link-bak");
        row("member's folder a link", "SUB/Binario.dat|SUB/ZEL1.TMP||5", "link-sub");
        row("record a link", "", "link-record");
        row("record a FIFO", "", "fifo-record");
        row("record a folder", "", "folder-record");
        row("FIFO as the member", "QZ110_BDE.mdb|ZEL1.TMP|_bak/QZ110_BDE1.BAK|5", "fifo-member");
        row("FIFO as the temporary", "QZ110_BDE.mdb|ZEL3.TMP||5", "fifo-temporary");
        row("FIFO as the copy", "QZ110_BDE.mdb|ZEL2.TMP|_bak/QZ110_BDE2.BAK|4", "fifo-copy");
    }
    void aPlantedRecordChangesNothing()
    {
        QFETCH(QString, record);
        QFETCH(QString, plant);
        QFETCH(QString, idioma);
        Work w;
        const QString fuera = w.root.filePath("fuera");
        const QString live = w.live();
        for (const auto &[rel, bytes] : std::vector<std::pair<QString, QByteArray>>{
                 {"fuera/.bashrc", "rc de casa"},
                 {"fuera/.profile", "perfil"},
                 {"fuera/QZ110_BDE1.BAK", "ajeno"},
                 {"fuera/ZEL1.TMP", "ajeno"},
                 {"fuera/Binario.dat", "ajeno"},
                 {"fuera/registro.txt", "QZ110_BDE.mdb|ZEL1.TMP||5\r\n"},
                 {"trabajo/QZ110_BDE.mdb", "vivo"},
                 {"trabajo/SUB/Binario.dat", "binario"},
                 {"trabajo/vacio.txt", ""},
                 {"trabajo/_bak/QZ110_BDE1.BAK", "viejo"},
                 {"trabajo/ZEL1.TMP", "NUEVO"},
                 {"trabajo/rc.txt", "MALO!"}})
            QVERIFY(testsupport::writeFile(w.root.filePath(rel), bytes));
        QVERIFY(QDir().mkpath(fuera + "/.config/autostart"));
        const QString manifest = live + "/ZEL_RESTAURACION.TXT";
        const auto link = [](const QString &target, const QString &at) {
            QFile::remove(at);
            QDir(at).removeRecursively();
            return ::symlink(QFile::encodeName(target).constData(),
                             QFile::encodeName(at).constData()) == 0;
        };
        const auto fifo = [](const QString &at) {
            QFile::remove(at);
            return ::mkfifo(QFile::encodeName(at).constData(), 0600) == 0;
        };
        if (plant == "sub-temporary")
            QVERIFY(testsupport::writeFile(live + "/SUB/ZEL1.TMP", "NUEVO"));
        else if (plant == "link-member")
            QVERIFY(link(fuera + "/.bashrc", live + "/QZ110_BDE.mdb"));
        else if (plant == "link-temporary")
            QVERIFY(link(fuera + "/.bashrc", live + "/ZEL3.TMP"));
        else if (plant == "link-copy")
            QVERIFY(link(fuera + "/.bashrc", live + "/_bak/QZ110_BDE2.BAK"));
        else if (plant == "link-bak")
            QVERIFY(link(fuera, live + "/_bak"));
        else if (plant == "link-sub")
            QVERIFY(link(fuera, live + "/SUB"));
        else if (plant == "link-record")
            QVERIFY(link(fuera + "/registro.txt", manifest));
        else if (plant == "fifo-record")
            QVERIFY(fifo(manifest));
        else if (plant == "folder-record")
            QVERIFY(QDir().mkpath(manifest + "/dentro"));
        else if (plant == "fifo-member")
            QVERIFY(fifo(live + "/QZ110_BDE.mdb"));
        else if (plant == "fifo-temporary")
            QVERIFY(fifo(live + "/ZEL3.TMP"));
        else if (plant == "fifo-copy")
            QVERIFY(fifo(live + "/_bak/QZ110_BDE2.BAK"));
        if (!plant.endsWith("-record"))
            QVERIFY(testsupport::writeFile(manifest, record.replace("<fuera>", fuera).toUtf8()));

        const auto outside = testsupport::folderEntries(fuera);
        auto inside = testsupport::folderEntries(live);
        const QByteArray planted = inside.take("ZEL_RESTAURACION.TXT");
        QVERIFY(!planted.isEmpty());
        for (const QString &k : inside.keys())
            if (k.startsWith("ZEL_RESTAURACION.TXT/"))
                inside.insert("ZEL_RESTAURACION_ANULADA.TXT" + k.mid(20), inside.take(k));
        inside.insert("ZEL_RESTAURACION_ANULADA.TXT", planted);

        platform::ScopedMessageRecorder recorder;
        clsGestorCopiaSeguridad g;
        prepare(g, live, kThree);
        g.strIdioma = idioma;
        QVERIFY(!g.booRecuperarRestauracion());
        QCOMPARE(recorder->texts().size(), 1);
        QCOMPARE(recorder->titles().first(), QString("Restaurar copia de seguridad"));
        QVERIFY2(recorder->texts().first().startsWith(
                     idioma == "E" ? "Eten zen berreskurapen baten erregistroa ez da baliozkoa"
                                   : "El registro de una restauración interrumpida no es válido"),
                 qPrintable(recorder->texts().first()));
        QVERIFY(recorder->texts().first().contains(live + "/ZEL_RESTAURACION_ANULADA.TXT"));
        QCOMPARE(testsupport::folderEntries(fuera), outside);
        QCOMPARE(testsupport::folderEntries(live), inside);
        // Set aside, it is never carried out: the next use finds nothing to mend.
        QVERIFY(g.booRecuperarRestauracion());
        QCOMPARE(recorder->texts().size(), 1);
        QCOMPARE(testsupport::folderEntries(fuera), outside);
    }

    // A restore never reads, writes or waits through what is no regular file at the places
    // it uses: a link or FIFO as the live file, a link as its folder or as the folder of the
    // numbered copies is refused before any live file changes; a link at a numbered copy's
    // name is passed over.
    void aRestoreRefusesWhatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("plant");
        QTest::addColumn<bool>("restores");
        QTest::newRow("_bak a link") << "link-bak" << false;
        QTest::newRow("member a link") << "link-member" << false;
        QTest::newRow("member a FIFO") << "fifo-member" << false;
        QTest::newRow("member's folder a link") << "link-sub" << false;
        QTest::newRow("numbered copy a link") << "link-copy" << true;
        QTest::newRow("numbered copy a FIFO") << "fifo-copy" << true;
    }
    void aRestoreRefusesWhatIsNoRegularFile()
    {
        QFETCH(QString, plant);
        QFETCH(bool, restores);
        Work w;
        writeThree(w, "copia", "binario de la copia");
        platform::ScopedMessageRecorder recorder;
        const QString copy = save(w, kThree);
        QVERIFY(!copy.isEmpty());
        writeThree(w, "vivo", "binario vivo");
        const QString fuera = w.root.filePath("fuera");
        QVERIFY(testsupport::writeFile(fuera + "/.bashrc", "rc de casa"));
        QVERIFY(testsupport::writeFile(fuera + "/Binario.dat", "ajeno"));
        QVERIFY(QDir().mkpath(w.live() + "/_bak"));
        const auto at = [&](const QString &rel) { return QFile::encodeName(w.live() + "/" + rel); };
        if (plant == "link-bak") {
            QVERIFY(QDir(w.live() + "/_bak").removeRecursively());
            QVERIFY(::symlink(QFile::encodeName(fuera).constData(), at("_bak").constData()) == 0);
        } else if (plant == "link-member") {
            QVERIFY(QFile::remove(w.live() + "/QZ110_BDE.mdb"));
            QVERIFY(::symlink(QFile::encodeName(fuera + "/.bashrc").constData(),
                              at("QZ110_BDE.mdb").constData()) == 0);
        } else if (plant == "fifo-member") {
            QVERIFY(QFile::remove(w.live() + "/QZ110_BDE.mdb"));
            QVERIFY(::mkfifo(at("QZ110_BDE.mdb").constData(), 0600) == 0);
        } else if (plant == "link-sub") {
            QVERIFY(QDir(w.live() + "/SUB").removeRecursively());
            QVERIFY(::symlink(QFile::encodeName(fuera).constData(), at("SUB").constData()) == 0);
        } else if (plant == "link-copy") {
            QVERIFY(::symlink(QFile::encodeName(fuera + "/.bashrc").constData(),
                              at("_bak/QZ110_BDE1.BAK").constData()) == 0);
        } else if (plant == "fifo-copy") {
            QVERIFY(::mkfifo(at("_bak/QZ110_BDE1.BAK").constData(), 0600) == 0);
        }
        const auto outside = testsupport::folderEntries(fuera);
        const auto inside = testsupport::folderEntries(w.live());
        recorder->clear();
        QCOMPARE(restore(w, copy, kThree), restores);
        QCOMPARE(testsupport::folderEntries(fuera), outside);
        // After the chooser's question.
        const QStringList texts = recorder->texts().mid(1);
        if (restores) {
            QCOMPARE(texts, QStringList());
            QCOMPARE(testsupport::readFile(w.live() + "/QZ110_BDE.mdb"), QByteArray("copia"));
            QCOMPARE(testsupport::readFile(w.live() + "/_bak/QZ110_BDE2.BAK"), QByteArray("vivo"));
            QCOMPARE(testsupport::folderEntries(w.live()).value("_bak/QZ110_BDE1.BAK"),
                     inside.value("_bak/QZ110_BDE1.BAK"));
        } else {
            QCOMPARE(texts.size(), 1);
            QVERIFY2(texts.first().startsWith("En el lugar de "), qPrintable(texts.first()));
            QCOMPARE(testsupport::folderEntries(w.live()), inside);
        }
        QVERIFY(tempLeftovers(w.live()).isEmpty());
    }

    // The manifest of a restore still running (held under its lock) is left alone.
    void aRunningRestoreIsLeftAlone()
    {
        Work w;
        const QString manifest = w.live() + "/ZEL_RESTAURACION.TXT";
        QVERIFY(testsupport::writeFile(manifest, "QZ110_BDE.mdb|ZEL1.TMP||5\r\n"));
        const int fd = ::open(QFile::encodeName(manifest).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        const pid_t holder = ::fork();
        if (holder == 0) {
            // Another process's restore: it takes the lock and keeps it until killed.
            const int own = ::open(QFile::encodeName(manifest).constData(), O_RDONLY);
            ::flock(own, LOCK_EX);
            (void)!::write(1, "", 0);
            ::pause();
            ::_exit(0);
        }
        // Wait until the other process holds it.
        while (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::flock(fd, LOCK_UN);
            ::usleep(1000);
        }
        platform::ScopedMessageRecorder recorder;
        clsGestorCopiaSeguridad g;
        g.strRuta = w.live();
        QVERIFY(g.booRecuperarRestauracion());
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
        ::close(fd);
        QVERIFY(recorder->messages().empty());
        QVERIFY(QFileInfo::exists(manifest));
        QFile::remove(manifest);
    }

    // The sweep takes what killed restores left beside the listed files and in their _bak
    // folders, held files and other names staying; while a record of a restore is still
    // there, its temporaries wait for its recovery.
    void theSweepWaitsForAPendingRecord()
    {
        Work w;
        const QStringList sobras = {w.live() + "/ZEL1.TMP", w.live() + "/SUB/ZEL2.TMP",
                                    w.live() + "/_bak/ZEL3.TMP", w.live() + "/ZEL4.TMP.~abc123"};
        for (const QString &f : sobras)
            QVERIFY(testsupport::writeFile(f, "a medias"));
        QVERIFY(testsupport::writeFile(w.live() + "/ZELX.TMP", "otro nombre"));
        const QString manifest = w.live() + "/ZEL_RESTAURACION.TXT";
        QVERIFY(testsupport::writeFile(manifest, "QZ110_BDE.mdb|ZEL1.TMP||8\r\n"));
        const QString tenido = w.live() + "/ZEL5.TMP";
        QVERIFY(testsupport::writeFile(tenido, "en uso"));
        QProcess otro;
        otro.start("flock", {"-x", tenido, "sleep", "30"});
        QVERIFY(otro.waitForStarted());
        QTRY_COMPARE(QProcess::execute("flock", {"-n", tenido, "true"}), 1);
        {
            clsGestorCopiaSeguridad g;
            prepare(g, w.live(), kThree);
            g.BarrerTemporales();
        }
        for (const QString &f : sobras)
            QVERIFY2(QFileInfo::exists(f), qPrintable(f));
        QVERIFY(QFile::remove(manifest));
        {
            clsGestorCopiaSeguridad g;
            prepare(g, w.live(), kThree);
            g.BarrerTemporales();
        }
        otro.kill();
        otro.waitForFinished();
        for (const QString &f : sobras)
            QVERIFY2(!QFileInfo::exists(f), qPrintable(f));
        QVERIFY(QFileInfo::exists(tenido));
        QVERIFY(QFileInfo::exists(w.live() + "/ZELX.TMP"));
    }

    // A save into a folder that refuses files, and a numbered copy on a full disk, say so.
    void refusedFolderAndFullDiskAreNamed()
    {
        testsupport::SmallFileSystem fs("512k");
        if (!fs.mounted())
            QSKIP(qPrintable(fs.reason()));
        Work w;
        QVERIFY(testsupport::writeFile(w.live() + "/QZ110_BDE.mdb", "datos"));
        QVERIFY(fs.makeReadOnly());
        {
            platform::ScopedMessageRecorder recorder;
            clsGestorCopiaSeguridad g;
            prepare(g, w.live(), {{QString(), "QZ110_BDE.mdb"}});
            answerSave(fs.path(), QStringLiteral("copia"));
            QString path;
            bool cancelled = true;
            QVERIFY(!g.booSalvar(path, cancelled));
            QCOMPARE(recorder->texts(), QStringList{"Permiso denegado"});
        }

        testsupport::SmallFileSystem live("512k");
        QVERIFY(live.mounted());
        const QByteArray binary = randomBytes(150000, 150000);
        QVERIFY(testsupport::writeFile(live.filePath("QZ110_BDE.mdb"), binary));
        platform::ScopedMessageRecorder recorder;
        clsGestorCopiaSeguridad g;
        prepare(g, live.path(), {{QString(), "QZ110_BDE.mdb"}});
        answerSave(w.copies(), QStringLiteral("copia"));
        QString path;
        bool cancelled = true;
        QVERIFY(g.booSalvar(path, cancelled));
        QVERIFY(live.fillLeaving(200000));
        QVERIFY(!restore(w, path, {{QString(), "QZ110_BDE.mdb"}}, nullptr, live.path()));
        QCOMPARE(recorder->texts().last(), QString("Disco lleno"));
        live.unfill();
        QCOMPARE(testsupport::readFile(live.filePath("QZ110_BDE.mdb")), binary);
        // Not even the folder of the numbered copies stays.
        QCOMPARE(QDir(live.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"QZ110_BDE.mdb"});
    }

    // The proposed name of a new copy is in the user's language.
    void proposedName_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("C") << "C"
                           << "Copia Seguridad 110 2004";
        QTest::newRow("E") << "E"
                           << "Segurtasun Kopia 110 2004";
    }
    void proposedName()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, nombre);
        Work w;
        QVERIFY(testsupport::writeFile(w.live() + "/QZ110_BDE.mdb", "datos"));
        platform::ScopedMessageRecorder recorder;
        clsGestorCopiaSeguridad g;
        prepare(g, w.live(), {{QString(), "QZ110_BDE.mdb"}});
        g.strIdioma = idioma;
        QString propuesto;
        const QString copias = w.copies();
        whenModal<F_GUARDAR>([&propuesto, copias](F_GUARDAR &f) {
            propuesto = f.findChild<QLineEdit *>("txtArchivo")->text();
            f.findChild<FolderTree *>("Carpeta")->setPath(copias);
            QTest::mouseClick(cmd(f, 0), Qt::LeftButton);
        });
        QString path;
        bool cancelled = true;
        QVERIFY(g.booSalvar(path, cancelled));
        QCOMPARE(propuesto, nombre);
        QCOMPARE(path, copias + "/" + nombre + ".ZEL");
    }

    void basqueMessages()
    {
        Work w;
        platform::ScopedMessageRecorder recorder;
        clsGestorCopiaSeguridad g;
        prepare(g, w.live(), {{QString(), "QZ110_BDE.mdb"}});
        g.strIdioma = QStringLiteral("E");
        answerSave(w.copies(), QStringLiteral("copia"));
        QString path;
        bool cancelled = true;
        QVERIFY(!g.booSalvar(path, cancelled));
        QCOMPARE(recorder->texts(), QStringList{"Fitxategia ezin izan da konprimatu"});
    }
};

QZ_REGISTER_TEST(tst_clsGestorCopiaSeguridad)
#include "tst_clsGestorCopiaSeguridad.moc"
