/*
 * Checks a container that packs several files into one, entry after entry: a 9-digit header, a
 * blank, a braced record, CR LF and the stored bytes. Containers are made either through
 * clsFicheroMultiple or byte by byte with entrada(), then opened, read by index and extracted into
 * temporary folders. Reported positions and sizes are compared with the raw file through tail,
 * head and cmp, so that a mistake in the class's own reading cannot hide one in its writing. The
 * message recorder is created before the calls under test, and its titles or texts are compared
 * after them. The test class has no members, so a test prepares what it needs by itself.
 */
#include "Ayudas.h"
#include "SmallFileSystem.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "platform/MessageService.h"
#include "records/B_FICHEROS_ESPECIALES.h"
#include "records/clsFicheroMultiple.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace ayudas;
using records::clsFicheroMultiple;
namespace llaves = records::B_FICHEROS_ESPECIALES;

namespace {

// An entry as a hostile sender could write it: the header of any record, then bytes.
QByteArray entrada(const QByteArray &registro, const QByteArray &datos = QByteArray())
{
    // The header counts the record plus its CR LF, not the stored bytes: {1},{a},{} has 10
    // characters and gives 000000012. Nothing ties datos to the size named in the record, which
    // lets a row announce 900 bytes and supply 3.
    return QByteArray::number(registro.size() + 2).rightJustified(9, '0') + ' ' + registro +
           "\r\n" + datos;
}

// `size` bytes from position `desde` (from 1), as `tail -c +N | head -c size` gives them.
QByteArray cortar(const QString &fichero, qint64 desde, qint64 tamano)
{
    QProcess tail, head;
    // The pipe has to be set before the processes start, because QProcess connects the channels
    // when it starts them.
    tail.setStandardOutputProcess(&head);
    tail.start(QStringLiteral("tail"), {"-c", "+" + QString::number(desde), fichero});
    head.start(QStringLiteral("head"), {"-c", QString::number(tamano)});
    // head first: it drains the pipe (tail may end on a broken pipe once head has enough).
    head.waitForFinished(30000);
    tail.waitForFinished(30000);
    return head.readAllStandardOutput();
}

// True when `cmp` finds the two files equal.
bool iguales(const QString &a, const QString &b)
{
    QProcess p;
    p.start(QStringLiteral("cmp"), {a, b});
    // cmp exits with 0 for equal files alone. If it cannot start, waitForFinished gives false, so
    // a machine without cmp fails the test instead of passing it.
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QStringList contenido(const QString &carpeta)
{
    // Hidden entries are listed too, so a leftover dot file also breaks a comparison. QDir sorts
    // by name unless told otherwise, hence the alphabetical lists in the tests.
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

class tst_clsFicheroMultiple : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void registroLlaves()
    {
        platform::ScopedMessageRecorder recorder;
        // Values are trimmed before they are put in braces: " a.txt " becomes {a.txt}.
        QCOMPARE(llaves::strComponerRegistroLlaves(*lista({"512", " a.txt ", "x"})),
                 QStringLiteral("{512},{a.txt},{x}"));
        QCOMPARE(llaves::strComponerRegistroLlaves(runtime::Collection()), QString());
        runtime::Collection items;
        items.add("viejo");
        // An item runs from its opening brace to the next closing one, and what lies between that
        // and the comma is dropped, so {b} vanishes. The earlier "viejo" must be gone too.
        QVERIFY(llaves::booDescomponerRegistroLlaves("{1},{a}{b},{c}", items));
        QCOMPARE(textos(items), (QStringList{"1", "a", "c"}));
        // Text before the first brace is skipped, an inner "{" or a comma belongs to the value,
        // and the last item is left out because it is not closed.
        QVERIFY(llaves::booDescomponerRegistroLlaves("x{ a{,b },{abierto", items));
        QCOMPARE(textos(items), QStringList{"a{,b"});
        QCOMPARE(recorder->texts(), QStringList());
    }

    void agregarYExtraer()
    {
        QTemporaryDir dir;
        QByteArray a(512, Qt::Uninitialized);
        // 7 shares no factor with 256, so the 512 bytes run through every byte value twice, NUL,
        // CR, LF and braces included. Content read as text would not survive this.
        for (int i = 0; i < a.size(); ++i)
            a[i] = char(i * 7);
        const QByteArray b(12000, 'b');
        QVERIFY(testsupport::writeFile(dir.filePath("a.txt"), a));
        QVERIFY(testsupport::writeFile(dir.filePath("b.bin"), b));
        QVERIFY(testsupport::writeFile(dir.filePath("vacio"), QByteArray()));
        const QString c = dir.filePath("c.mul");
        platform::ScopedMessageRecorder recorder;
        clsFicheroMultiple m;
        QVERIFY(m.booCrear(c));
        QCOMPARE(m.lngItemNumero(), 0);
        // The blanks around the path are trimmed; otherwise the file would not be found.
        QVERIFY(m.booAgregarFichero(" " + dir.filePath("a.txt") + " ", "x"));
        QVERIFY(m.booAgregarFichero(dir.filePath("b.bin"), "  dos } resto "));
        QVERIFY(m.booAgregarFichero(dir.filePath("vacio"), ""));
        QCOMPARE(m.lngItemNumero(), 3);
        // The worked example: a 19-byte header length, the record and CR LF, the bytes.
        QCOMPARE(testsupport::readFile(c).left(29), QByteArray("000000019 {512},{a.txt},{x}\r\n"));
        QVERIFY(
            testsupport::writeFile(dir.filePath("cabecera"), "000000019 {512},{a.txt},{x}\r\n"));
        QVERIFY(testsupport::writeFile(dir.filePath("principio"), cortar(c, 1, 29)));
        QVERIFY(iguales(dir.filePath("principio"), dir.filePath("cabecera")));
        // Positions count from 1: the 10 bytes of header and blank plus the 19 of record and CR LF
        // end at 29, so the data starts at 30.
        QCOMPARE(m.lngItemPosicion(1), qint64(30));
        QCOMPARE(m.lngItemTamaño(1), qint64(512));
        QCOMPARE(m.strItemNombre(1), QStringLiteral("a.txt"));
        QCOMPARE(m.strItemDescripcion(2), QStringLiteral("dos"));
        // "}" inside a description is written as given and cuts it on reading.
        QCOMPARE(m.lngItemPosicion(2), qint64(30 + 512 + 10 + 31));
        QCOMPARE(m.lngItemTamaño(3), qint64(0));
        // Indexes outside 1 to 3 give an empty name or position 0.
        QCOMPARE(m.strItemNombre(4), QString());
        QCOMPARE(m.lngItemPosicion(0), qint64(0));
        for (int i = 1; i <= 3; ++i) {
            const QByteArray original = testsupport::readFile(dir.filePath(m.strItemNombre(i)));
            // tail reads the data straight from the container at the reported position,
            // independently of booExtraerFichero. The empty third entry must give no bytes.
            QVERIFY(cortar(c, m.lngItemPosicion(i), m.lngItemTamaño(i)) == original);
        }
        // The last 26 bytes are an entry without data: 10 of header, 14 of {0},{vacio},{} and 2 of
        // CR LF.
        QCOMPARE(testsupport::readFile(c).size(), 29 + 512 + 41 + 12000 + 26);

        // Another instance sees the same index.
        clsFicheroMultiple otro;
        QVERIFY(otro.booAbrir(c));
        QCOMPARE(otro.lngItemPosicion(2), m.lngItemPosicion(2));

        QDir().mkpath(dir.filePath("salida"));
        QString ruta = " " + dir.filePath("salida") + " ";
        // Index 0 extracts all entries under their stored names, so the new name is not used. The
        // path is an in-out argument and comes back trimmed.
        QVERIFY(m.booExtraerFichero(0, ruta, "ignorado"));
        QCOMPARE(ruta, dir.filePath("salida"));
        QCOMPARE(contenido(dir.filePath("salida")), (QStringList{"a.txt", "b.bin", "vacio"}));
        QVERIFY(testsupport::readFile(dir.filePath("salida/b.bin")) == b);
        ruta.clear();
        // With an empty path the file goes to the container's own folder, and ruta returns that
        // folder with a final slash.
        QVERIFY(m.booExtraerFichero(1, ruta, "nuevo.txt"));
        QCOMPARE(ruta, dir.path() + "/");
        QVERIFY(testsupport::readFile(dir.filePath("nuevo.txt")) == a);
        QCOMPARE(recorder->texts(), QStringList());
        // Index 4 is past the last entry: the call fails and reports it once.
        QVERIFY(!m.booExtraerFichero(4, ruta, QString()));
        QCOMPARE(recorder->texts().size(), 1);

        // Creating again empties it.
        QVERIFY(m.booCrear(c));
        QCOMPARE(m.lngItemNumero(), 0);
        QCOMPARE(QFileInfo(c).size(), qint64(0));
    }

    void contenedoresHostiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("abre");
        QTest::addColumn<QStringList>("nombres"); // what extraction writes; empty: fails
        QTest::newRow("vacio") << QByteArray() << true << QStringList();
        QTest::newRow("12 bytes") << QByteArray("000000010 {}") << false << QStringList();
        // Folders in a stored name are cut off and the last part is kept, so ../x is written as x
        // inside the destination. The next two rows do the same for an absolute path and for a
        // backslash.
        QTest::newRow("ruta relativa") << entrada("{1},{../x},{}", "1") << true << QStringList{"x"};
        QTest::newRow("ruta absoluta")
            << entrada("{1},{/etc/x},{}", "1") << true << QStringList{"x"};
        QTest::newRow("barra invertida")
            << entrada("{1},{a\\b},{}", "1") << true << QStringList{"b"};
        // After the folders are cut, ".." and the empty name of "dir/" leave nothing usable as a
        // file name. The container still opens, but extraction fails.
        QTest::newRow("punto punto") << entrada("{1},{..},{}", "1") << true << QStringList();
        QTest::newRow("nombre vacio") << entrada("{1},{dir/},{}", "1") << true << QStringList();
        // One bad size makes the whole container fail to open, although the second entry is well
        // formed.
        QTest::newRow("tamano negativo")
            << entrada("{-5},{a},{}", "12345") + entrada("{1},{b},{}", "1") << false
            << QStringList();
        QTest::newRow("tamano no numerico")
            << entrada("{abc},{a},{}", "1") << false << QStringList();
        QTest::newRow("tamano decimal") << entrada("{1.5},{a},{}", "12") << false << QStringList();
        // 20 digits exceed a 64-bit integer, so opening fails. The 18 digits of the next row fit,
        // so that entry is listed and it is extraction that fails.
        QTest::newRow("tamano de 20 cifras")
            << entrada("{99999999999999999999},{a},{}", "1") << false << QStringList();
        QTest::newRow("tamano de 18 cifras")
            << entrada("{999999999999999999},{a},{}", "1") << true << QStringList();
        QTest::newRow("cabecera cero")
            << QByteArray("000000000 {1},{a},{}\r\n1") << false << QStringList();
        QTest::newRow("cabecera corta")
            << QByteArray("000000005 {1},{a},{}\r\n1") << false << QStringList();
        QTest::newRow("dos elementos") << entrada("{1},{a}", "1") << false << QStringList();
        QTest::newRow("cabecera sin blanco")
            << QByteArray("000000013x{1},{a},{}\r\n1") << false << QStringList();
        QTest::newRow("cabecera no numerica")
            << QByteArray("00000001x {1},{a},{}\r\n1") << false << QStringList();
        QTest::newRow("cabecera mas alla del final")
            << QByteArray("000000999 {1},{a},{}\r\n1") << false << QStringList();
        // The first entry is complete, but four trailing bytes are too few for another header, and
        // the container is refused as a whole.
        QTest::newRow("cabecera corta al final")
            << entrada("{1},{a},{}", "1") + "0000" << false << QStringList();
        // Listed as stored, but its bytes are not all there: extraction writes nothing.
        QTest::newRow("tamano mas alla del final")
            << entrada("{900},{a},{}", "123") << true << QStringList();
        QTest::newRow("correcto") << entrada("{2},{a},{}", "12") + entrada("{1},{b},{d}", "3")
                                  << true << QStringList{"a", "b"};
    }

    void contenedoresHostiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, abre);
        QFETCH(QStringList, nombres);
        QTemporaryDir dir;
        const QString c = dir.filePath("c.mul");
        QVERIFY(testsupport::writeFile(c, bytes));
        // The destination lies one level down, so that a file written to ../ would land in caja
        // and be seen by the checks at the end.
        const QString destino = dir.filePath("caja/destino");
        QDir().mkpath(destino);
        platform::ScopedMessageRecorder recorder;
        clsFicheroMultiple m;
        QCOMPARE(m.booAbrir(c), abre);
        // A container that failed to open leaves no name behind.
        QCOMPARE(m.strNombre(), abre ? c : QString());
        if (abre) {
            QString ruta = destino;
            // An empty name list means that extraction must fail, except for a container without
            // entries, where there is nothing to extract and the call succeeds.
            const bool bien = !nombres.isEmpty() || m.lngItemNumero() == 0;
            QCOMPARE(m.booExtraerFichero(0, ruta, QString()), bien);
            QCOMPARE(contenido(destino), nombres);
        }
        // Nothing beside the destination, nor above it.
        QCOMPARE(contenido(dir.filePath("caja")), QStringList{"destino"});
        QCOMPARE(contenido(dir.path()), (QStringList{"c.mul", "caja"}));
    }

    void enlaceEnElDestino()
    {
        QTemporaryDir dir;
        const QString c = dir.filePath("c.mul");
        QVERIFY(testsupport::writeFile(c, entrada("{2},{a},{}", "12")));
        QDir().mkpath(dir.filePath("d"));
        QVERIFY(testsupport::writeFile(dir.filePath("fuera"), "viejo"));
        // The name that entry "a" would take already exists as a link to a file outside the
        // folder. Extraction must refuse it, since writing through the link would replace "viejo".
        QVERIFY(QFile::link(dir.filePath("fuera"), dir.filePath("d/a")));
        platform::ScopedMessageRecorder recorder;
        clsFicheroMultiple m;
        QVERIFY(m.booAbrir(c));
        QString ruta = dir.filePath("d");
        QVERIFY(!m.booExtraerFichero(1, ruta));
        QCOMPARE(testsupport::readFile(dir.filePath("fuera")), QByteArray("viejo"));
    }

    // A copy that meets a full disk leaves the container as it was, index and bytes.
    void agregarConDiscoLleno_data()
    {
        QTest::addColumn<qint64>("libre"); // bytes left free before the append
        QTest::newRow("lleno") << qint64(0);
        QTest::newRow("a mitad de la copia") << qint64(40000);
    }

    void agregarConDiscoLleno()
    {
        QFETCH(qint64, libre);
        testsupport::SmallFileSystem fs("1m");
        // Mounting may not be possible where the tests run; the test is then skipped, not failed.
        if (!fs.mounted())
            QSKIP(qPrintable(fs.reason()));
        QTemporaryDir dir;
        QByteArray grande(600 * 1024, Qt::Uninitialized);
        // i * 13 repeats every 256 bytes and i / 256 moves each such block by one, so neighbouring
        // blocks differ and a block copied twice or left out shows.
        for (int i = 0; i < grande.size(); ++i)
            grande[i] = char(i * 13 + i / 256);
        QVERIFY(testsupport::writeFile(dir.filePath("a.txt"), QByteArray(5000, 'a')));
        QVERIFY(testsupport::writeFile(dir.filePath("grande.bin"), grande));
        const QString c = fs.filePath("c.mul");
        platform::ScopedMessageRecorder recorder;
        clsFicheroMultiple m;
        QVERIFY(m.booCrear(c));
        QVERIFY(m.booAgregarFichero(dir.filePath("a.txt"), "uno"));
        // The reference copy is kept off the small disk, which is about to be filled.
        QVERIFY(QFile::copy(c, dir.filePath("antes.mul")));
        QVERIFY(libre == 0 ? fs.fill() : fs.fillLeaving(libre));

        // With 0 bytes free nothing can be added; with 40000 the copy of 614400 bytes starts and
        // breaks off midway. In both cases the append has to be undone.
        QVERIFY(!m.booAgregarFichero(dir.filePath("grande.bin"), "dos"));
        QCOMPARE(recorder->titles(),
                 QStringList{"Agregar Archivo: '" + dir.filePath("grande.bin") + "'."});
        QCOMPARE(recorder->texts(), QStringList{"Disco lleno"});
        QVERIFY(iguales(c, dir.filePath("antes.mul")));
        QCOMPARE(m.lngItemNumero(), 1);
        // A second instance reads the index from the disk, which shows that the file agrees with
        // what m holds in memory.
        clsFicheroMultiple otro;
        QVERIFY(otro.booAbrir(c));
        QCOMPARE(otro.lngItemNumero(), 1);

        // With room again the same append works and follows the first entry.
        fs.unfill();
        recorder->clear();
        QVERIFY(m.booAgregarFichero(dir.filePath("grande.bin"), "dos"));
        QCOMPARE(recorder->texts(), QStringList());
        QCOMPARE(m.lngItemNumero(), 2);
        QVERIFY(cortar(c, m.lngItemPosicion(2), m.lngItemTamaño(2)) == grande);
        // The bytes of the first entry, header included, must not move when the second is added.
        QCOMPARE(testsupport::readFile(c).left(QFileInfo(dir.filePath("antes.mul")).size()),
                 testsupport::readFile(dir.filePath("antes.mul")));
    }

    void sinContenedorAbierto()
    {
        QTemporaryDir dir;
        QVERIFY(testsupport::writeFile(dir.filePath("a"), "a"));
        platform::ScopedMessageRecorder recorder;
        clsFicheroMultiple m;
        QVERIFY(!m.booAgregarFichero(dir.filePath("a"), "x"));
        QCOMPARE(recorder->titles(), QStringList{"Agregar Archivo: '" + dir.filePath("a") + "'."});
        QString ruta = dir.path();
        // With no container open there are no entries, so extracting all of them succeeds without
        // doing anything, while appending fails.
        QVERIFY(m.booExtraerFichero(0, ruta));
        QVERIFY(!m.booAgregarFichero(dir.filePath("falta"), "x"));
        QVERIFY(!m.booAbrir(dir.filePath("falta")));
        QCOMPARE(m.strNombre(), QString());
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in this .cpp and
// not in a header.
QZ_REGISTER_TEST(tst_clsFicheroMultiple)
#include "tst_clsFicheroMultiple.moc"
