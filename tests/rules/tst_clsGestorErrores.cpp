/*
 * Feeds hand-built result and message collections to clsGestorErrores, then checks what the report
 * file holds and which message boxes were raised. Small builders nest the input: error records go
 * into blocks, and blocks into a whole result. The in-process tests call booInicializar with
 * result, messages and path, and then booDetallarErrores, which does the writing. The concurrency
 * test instead runs a separate program twice through Carrera and inspects the file both copies
 * wrote to.
 */
#include "Carrera.h"
#include "TestRegistry.h"
#include "platform/CodePages.h"
#include "platform/MessageService.h"
#include "rules/clsGestorErrores.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using rules::clsGestorErrores;
using runtime::Collection;
using runtime::CollectionPtr;

namespace {

// One error record, read by key. The expected report line is built from COD, TIP, the message
// text, CMP1 and CMP2, in that order; the OBJ value does not show up in it.
CollectionPtr registro(int codigo, const QString &cmp1, const QString &cmp2 = QString())
{
    const CollectionPtr r = runtime::newCollection();
    r->add(codigo, "COD");
    r->add(QStringLiteral("DECLARANTE"), "OBJ");
    r->add(cmp1, "CMP1");
    r->add(cmp2, "CMP2");
    r->add(QStringLiteral("GRAVE"), "TIP");
    return r;
}

// A block has no keys of its own, so the order of the adds is its layout: heading at 1, name at 2,
// collection of records at 3. Without records the third item is still there, as an empty
// collection.
CollectionPtr bloque(const QString &cabecera, const QString &nombre,
                     const std::vector<CollectionPtr> &registros)
{
    const CollectionPtr errores = runtime::newCollection();
    for (const CollectionPtr &r : registros)
        errores->add(r);
    const CollectionPtr b = runtime::newCollection();
    b->add(cabecera);
    b->add(nombre);
    b->add(errores);
    return b;
}

// Messages are keyed "K_" plus the code, so code 9 sits under K_9. The expected reports carry the
// DES_CAS text and not DES_EUS. Code 104 is left out on purpose for codeWithoutMessage; adding it
// here would break that test.
Collection mensajes()
{
    Collection m;
    for (int codigo : {3, 9, 15}) {
        const CollectionPtr e = runtime::newCollection();
        e->add(QString::number(codigo), "CODIGO");
        e->add(QStringLiteral("Texto %1 ñ").arg(codigo), "DES_CAS");
        e->add(QStringLiteral("%1 testua").arg(codigo), "DES_EUS");
        m.add(e, QStringLiteral("K_%1").arg(codigo));
    }
    return m;
}

// Only the DECLARANTE block has errors. DEC110 has none, so its heading "Declaración" must be
// absent from kInforme.
Collection resultado()
{
    Collection r;
    r.add(bloque(" Modelo 110", "Declarante: ÁLAVA SA", {}), "Titulo");
    r.add(bloque("Declarante", "ÁLAVA SA", {registro(3, "NOMBRE"), registro(9, "DC", "CUENTA")}),
          "DECLARANTE");
    r.add(bloque("Declaración", "", {}), "DEC110");
    return r;
}

// The double blank after the first asterisk comes from the leading blank in " Modelo 110". The
// line for code 3 ends in a blank because its CMP2 is empty, while the line for code 9 ends right
// after CUENTA. A hex escape swallows every hex digit after it, so split the literal if a letter
// from A to F or a digit must follow \xC1 or \xF1.
const char *const kInforme = "-----------------------------------------\r\n"
                             " *  Modelo 110\r\n"
                             "   Declarante: \xC1LAVA SA * \r\n"
                             "-----------------------------------------\r\n"
                             " - Declarante \xC1LAVA SA - \r\n"
                             "   3 GRAVE Texto 3 \xF1 NOMBRE \r\n"
                             "   9 GRAVE Texto 9 \xF1 DC CUENTA\r\n";

} // namespace

// Every test works in its own QTemporaryDir, so no report is left over for the next one and the
// order of the tests does not matter.
class tst_clsGestorErrores : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Windows-1252 with CR LF; a block without errors is left out.
    void layout()
    {
        platform::ScopedMessageRecorder boxes;
        QTemporaryDir carpeta;
        const QString fichero = carpeta.filePath("Errores.txt");
        clsGestorErrores g;
        QVERIFY(g.booInicializar(resultado(), mensajes(), fichero));
        QVERIFY(g.booDetallarErrores());
        QFile f(fichero);
        // Opened without QIODevice::Text, so CR LF reaches the comparison untranslated.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray(kInforme));
        QVERIFY(boxes->messages().empty());
    }

    // A second report is appended to the first, not written over it. Each pass uses a new object,
    // so the appending cannot depend on state kept in the first one.
    void reportsFollowOneAnother()
    {
        platform::ScopedMessageRecorder boxes;
        QTemporaryDir carpeta;
        const QString fichero = carpeta.filePath("Errores.txt");
        for (int i = 0; i < 2; ++i) {
            clsGestorErrores g;
            g.booInicializar(resultado(), mensajes(), fichero);
            QVERIFY(g.booDetallarErrores());
        }
        QFile f(fichero);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray(kInforme) + QByteArray(kInforme));
        // Only the report itself may remain in the folder; a leftover working file would show up
        // in this list.
        QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files), QStringList{"Errores.txt"});
    }

    // A code with no message raises a box, yet the report goes on and the call still returns true.
    // The line keeps its separators: after GRAVE come three blanks, one each before the empty
    // message, CMP1 and CMP2.
    void codeWithoutMessage()
    {
        platform::ScopedMessageRecorder boxes;
        QTemporaryDir carpeta;
        const QString fichero = carpeta.filePath("Errores.txt");
        Collection r;
        r.add(bloque("", "", {}), "Titulo");
        r.add(bloque("D", "N", {registro(104, "", "")}), "DECLARANTE");
        clsGestorErrores g;
        g.booInicializar(r, mensajes(), fichero);
        QVERIFY(g.booDetallarErrores());
        QCOMPARE(boxes->titles(), QStringList{"Mensaje de Error"});
        QFile f(fichero);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // No heading texts: " * " and "   " + " * " stay; the empty message and the empty
        // fields keep their blanks.
        QCOMPARE(f.readAll(), QByteArray("-----------------------------------------\r\n"
                                         " * \r\n"
                                         "    * \r\n"
                                         "-----------------------------------------\r\n"
                                         " - D N - \r\n"
                                         "   104 GRAVE   \r\n"));
    }

    // A result without a title block is reported, not followed into a crash.
    void withoutTitleBlock()
    {
        platform::ScopedMessageRecorder boxes;
        QTemporaryDir carpeta;
        const QString fichero = carpeta.filePath("Errores.txt");
        clsGestorErrores g;
        QVERIFY(g.booInicializar(Collection(), mensajes(), fichero));
        QVERIFY(!g.booDetallarErrores());
        // Three boxes with the same title are expected for one call. The opening line of dashes is
        // in the file even though the call returns false.
        QCOMPARE(boxes->titles(), QStringList(3, "Detallar Errores"));
        QFile f(fichero);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("-----------------------------------------\r\n"));
    }

    // Two processes writing reports into one file at once: every report is there, whole.
    void reportsOfTwoProcesses()
    {
        constexpr int kCada = 300;
        QTemporaryDir carpeta;
        const QString fichero = carpeta.filePath("Errores.txt");
        const QString etiquetas[2] = {"UNO", "DOS"};
        testsupport::Carrera carrera;
        carrera.empezar(QStringLiteral(QZ_BINARY_DIR "/tests/informes_errores"),
                        {{fichero, etiquetas[0], QString::number(kCada)},
                         {fichero, etiquetas[1], QString::number(kCada)}});
        // A failed check inside a helper leaves only that helper, so the test has to ask whether
        // it failed before going on.
        QVERIFY(!QTest::currentTestFailed());
        carrera.terminar(120000, kCada);
        QVERIFY(!QTest::currentTestFailed());
        QFile f(fichero);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QList<QByteArray> lineas = f.readAll().split('\n');
        // The file ends in a line feed, so the split leaves one empty piece at the end. It is
        // taken off before counting.
        QCOMPARE(lineas.takeLast(), QByteArray());
        // A report here is six lines: dashes, two title lines, dashes, block heading and one
        // error. Two processes with 300 reports each give 3600 lines.
        QCOMPARE(lineas.size(), 2 * kCada * 6);
        QSet<QByteArray> titulos;
        for (int i = 0; i < lineas.size(); i += 6) {
            // The third line of a report, trimmed, reads like "UNO 17 *", and its first word is
            // the label. The block heading two lines below must carry the same label, which fails
            // if lines of the two processes were mixed.
            const QByteArray titulo = lineas[i + 2].trimmed();
            const QByteArray etiqueta = titulo.left(titulo.indexOf(' '));
            QCOMPARE(lineas[i], QByteArray(41, '-') + "\r");
            QCOMPARE(lineas[i + 1], QByteArray(" *  Modelo 110\r"));
            QCOMPARE(lineas[i + 3], QByteArray(41, '-') + "\r");
            QCOMPARE(lineas[i + 4], " - Declarante " + etiqueta + " - \r");
            QCOMPARE(lineas[i + 5], QByteArray("   3 GRAVE Texto 3 NOMBRE \r"));
            titulos.insert(titulo);
        }
        // There is room for exactly 600 reports, so finding all 600 different titles also proves
        // that none was written twice.
        for (const QString &e : etiquetas)
            for (int n = 1; n <= kCada; ++n)
                QVERIFY(titulos.contains(e.toLatin1() + ' ' + QByteArray::number(n) + " *"));
    }

    // A report that cannot be written is reported and leaves the file as it was.
    void unwritableFileIsLeftAlone()
    {
        platform::ScopedMessageRecorder boxes;
        QTemporaryDir carpeta;
        const QString fichero = carpeta.filePath("Errores.txt");
        clsGestorErrores g;
        // The folder "missing" is never created, so the file cannot be opened there.
        g.booInicializar(resultado(), mensajes(), carpeta.filePath("missing/Errores.txt"));
        QVERIFY(!g.booDetallarErrores());
        QCOMPARE(boxes->titles(), QStringList{"Escribir en fichero de errores"});

        // A folder in the file's place cannot be read back.
        boxes->clear();
        // The recorder was cleared just before, because the titles are compared as a whole list
        // and the box from the first half would still count.
        QVERIFY(QDir(carpeta.path()).mkdir("Errores.txt"));
        clsGestorErrores h;
        h.booInicializar(resultado(), mensajes(), fichero);
        QVERIFY(!h.booDetallarErrores());
        QCOMPARE(boxes->titles(), QStringList{"Escribir en fichero de errores"});
        QVERIFY(QFileInfo(fichero).isDir());
    }
};

QZ_REGISTER_TEST(tst_clsGestorErrores)
#include "tst_clsGestorErrores.moc"
