/*
 * Checks how ClsGestorErrores turns error records into fixed-width lines of a text file. A record
 * made by colRegistroError goes to booGrabarError, directly or through a list, and its description
 * is cut into pieces, the first on the record's own line and the rest on continuation lines. The
 * tests compare the file's lines with ones built by hand, then cover what happens when a record
 * cannot be written. preparar must run first, since it loads the record format and chooses the
 * file.
 */
#include "SmallFileSystem.h"
#include "TestRegistry.h"
#include "platform/MessageService.h"
#include "printservices/ClsGestorErrores.h"
#include "runtime/Strings.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "Ayudas.h"

using namespace printservices;
using runtime::Collection;

namespace {

// The errors file's record: number, reference, code, type and a ten-character text.
const QStringList kFormato = {
    "ERROR|1|CORRELATIVO|NUM|3", "ERROR|2|HUECO1|TXT|1", "ERROR|3|REFERENCIA|TXT|10",
    "ERROR|4|HUECO2|TXT|1",      "ERROR|5|CODIGO|TXT|3", "ERROR|6|HUECO3|TXT|1",
    "ERROR|7|TIPO_ERROR|TXT|5",  "ERROR|8|HUECO4|TXT|1", "ERROR|9|DESCRIPCION_ERROR|TXT|10",
};

// Builds a line independently of kFormato, so the two must be changed together: 3 + 10 + 3 + 5 +
// 10 characters with four separating blanks, 35 in all. numero and codigo are not padded and must
// be given with three characters. leftJustified pads but does not cut, so a text longer than its
// field would make the line too long.
QString linea(const char *numero, const char *ref, const char *codigo, const char *tipo,
              const QString &texto)
{
    return QString::fromLatin1(numero) + ' ' + QString::fromLatin1(ref).leftJustified(10) + ' ' +
           QString::fromLatin1(codigo) + ' ' + QString::fromLatin1(tipo).leftJustified(5) + ' ' +
           texto.leftJustified(10);
}

} // namespace

class tst_ClsGestorErrores : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Numbers the error files, ERR1.TXT, ERR2.TXT and so on, so that tests sharing the folder do
    // not read each other's lines.
    int m_n = 0;

    // Only the format file is written here. The errors file is just named, which lets tests check
    // that a refused record does not even create it.
    void preparar(ClsGestorErrores &g)
    {
        QVERIFY(g.booInicializar(ayudas::escribir(m_dir.path(), "F_LOG.TXT", kFormato)));
        g.strFicheroErrores = m_dir.filePath(QStringLiteral("ERR%1.TXT").arg(++m_n));
    }
    // An empty file gives an empty list. Otherwise the text must end in CR LF; if not, a marker
    // line is returned, which matches no expected line.
    QStringList lineas(const ClsGestorErrores &g)
    {
        QString texto = platform::fromAnsi(testsupport::readFile(g.strFicheroErrores));
        if (texto.isEmpty())
            return {};
        if (!texto.endsWith(QStringLiteral("\r\n")))
            return {QStringLiteral("<no final CR LF>")};
        // Without taking off the last CR LF, split would add an empty line at the end.
        texto.chop(2);
        return texto.split(QStringLiteral("\r\n"));
    }

private Q_SLOTS:
    void cutting_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("ancho");
        QTest::addColumn<QStringList>("trozos");
        // The blank at the cut is not lost but opens the next piece; the writer drops it later, as
        // goldenLinesWithContinuations shows.
        QTest::newRow("four words")
            << "abcd efgh ijkl mnop" << 10 << QStringList{"abcd efgh", " ijkl mnop"};
        QTest::newRow("one long word")
            << QString(25, 'x') << 10
            << QStringList{QString(10, 'x'), QString(10, 'x'), QString(5, 'x')};
        QTest::newRow("exactly w") << QString(10, 'x') << 10 << QStringList{QString(10, 'x')};
        QTest::newRow("w + 1") << QString(11, 'x') << 10 << QStringList{QString(10, 'x'), "x"};
        // A leading blank does not count towards the width: the second piece is the blank plus ten
        // letters, eleven characters, and only "u" is left over.
        QTest::newRow("leading blank kept")
            << "abcdefghij klmnopqrstu" << 10 << QStringList{"abcdefghij", " klmnopqrst", "u"};
        // Width 0 still advances one character at a time, so cutting ends.
        QTest::newRow("width 0") << "ab c" << 0 << QStringList{"a", "b", " ", "c"};
        // No pieces at all, not one empty piece, which is why emptyDescription needs its own
        // cases.
        QTest::newRow("empty") << "" << 10 << QStringList{};
    }
    void cutting()
    {
        QFETCH(QString, texto);
        QFETCH(int, ancho);
        QFETCH(QStringList, trozos);
        QCOMPARE(ClsGestorErrores::colTrozosDescripcion(texto, ancho), trozos);
    }

    // Continuation lines repeat the number and the reference but carry code "000" and type
    // "-----", so that one error is not counted as several. The 25 x's take three lines of 10, 10
    // and 5.
    void goldenLinesWithContinuations()
    {
        platform::ScopedMessageRecorder rec;
        ClsGestorErrores g;
        preparar(g);
        QVERIFY(g.booGrabarError(
            *colRegistroError(7, "115", "GRV", "abcd efgh ijkl mnop", "REF0000001")));
        QVERIFY(g.booGrabarError(*colRegistroError(8, "116", "AVI", QString(25, 'x'), "")));
        QCOMPARE(lineas(g), (QStringList{
                                linea("007", "REF0000001", "115", "GRV", "abcd efgh"),
                                linea("007", "REF0000001", "000", "-----", "ijkl mnop"),
                                linea("008", "", "116", "AVI", QString(10, 'x')),
                                linea("008", "", "000", "-----", QString(10, 'x')),
                                linea("008", "", "000", "-----", QString(5, 'x')),
                            }));
        QVERIFY(rec->messages().empty());

        // Read back with the record engine: only the first piece reads as grave.
        QStringList tipos;
        // TIPO_ERROR is five characters wide, so "GRV" comes back with blanks that must be
        // trimmed.
        for (const QString &l : lineas(g))
            tipos << runtime::trim(g.objProcesador().strFTO_ExtraerCampo(l, "TIPO_ERROR", "", 0));
        QCOMPARE(tipos, (QStringList{"GRV", "-----", "AVI", "-----", "-----"}));
    }

    void appendsAfterExistingLines()
    {
        ClsGestorErrores g;
        preparar(g);
        testsupport::writeFile(g.strFicheroErrores, "previa\r\n");
        QVERIFY(g.booGrabarError(*colRegistroError(1, "001", "MEN", "uno", "")));
        QVERIFY(g.booGrabarError(*colRegistroError(2, "002", "MEN", "dos", "")));
        QCOMPARE(lineas(g), (QStringList{"previa", linea("001", "", "001", "MEN", "uno"),
                                         linea("002", "", "002", "MEN", "dos")}));
    }

    // An empty description depends on the type: a MEN record succeeds but writes nothing and
    // creates no file, while a GRV record still gets its line with a blank text.
    void emptyDescription()
    {
        ClsGestorErrores g;
        preparar(g);
        QVERIFY(g.booGrabarError(*colRegistroError(1, "001", "MEN", "", "")));
        QVERIFY(!QFile::exists(g.strFicheroErrores));
        QVERIFY(g.booGrabarError(*colRegistroError(1, "002", "GRV", "", "R")));
        QCOMPARE(lineas(g), QStringList{linea("001", "R", "002", "GRV", "")});
    }

    void missingKeyWritesNothing()
    {
        platform::ScopedMessageRecorder rec;
        ClsGestorErrores g;
        preparar(g);
        auto registro = colRegistroError(1, "001", "GRV", "texto", "");
        // The record loses a key that the format asks for, so the write must fail as a whole
        // rather than leave a line with a gap.
        registro->remove(QStringLiteral("CORRELATIVO"));
        QVERIFY(!g.booGrabarError(*registro));
        QVERIFY(!QFile::exists(g.strFicheroErrores));
        QCOMPARE(rec->titles(), QStringList{"Escribir Fichero Errores"});
    }

    void refusedValueFailsTheWrite()
    {
        platform::ScopedMessageRecorder rec;
        ClsGestorErrores g;
        preparar(g);
        // A number too wide for its field.
        QVERIFY(!g.booGrabarError(*colRegistroError(1234, "001", "GRV", "texto", "")));
        QCOMPARE(g.objProcesador().colCamposRechazados(), QStringList{"CORRELATIVO"});
        QVERIFY(!QFile::exists(g.strFicheroErrores));
    }

    void listAndGraveRunError()
    {
        ClsGestorErrores g;
        preparar(g);
        Collection lista;
        QVERIFY(g.booActualizarColeccionErrores(3, "094", "MEN", "uno", "REF", lista));
        QVERIFY(g.booActualizarColeccionErrores(0, "210", "MEN", "dos", "", lista));
        QCOMPARE(lista.count(), 2);
        // Collection counts from 1, so item(1) is the first record added, with number 3.
        QCOMPARE(lista.item(1).toCollection()->item(QStringLiteral("CORRELATIVO")).toInteger(), 3);
        QVERIFY(g.booGrabarListaErrores(lista));
        QVERIFY(g.booGrabarErrorEjGrave("fallo", "REF9"));
        // Grave run errors take their code from this field, "000" until it is set. The change
        // affects only the call after it: "fallo" is written with 000 and "otro" with 099.
        g.strCodigoErroresEjecucion = QStringLiteral("099");
        QVERIFY(g.booGrabarErrorEjGrave("otro", ""));
        QCOMPARE(lineas(g), (QStringList{linea("003", "REF", "094", "MEN", "uno"),
                                         linea("000", "", "210", "MEN", "dos"),
                                         linea("000", "REF9", "000", "GRV", "fallo"),
                                         linea("000", "", "099", "GRV", "otro")}));
    }

    void unwritableFile()
    {
        platform::ScopedMessageRecorder rec;
        ClsGestorErrores g;
        preparar(g);
        // The folder does not exist and is not created, so the file cannot be opened. The title
        // differs from the one for a record with a missing key.
        g.strFicheroErrores = m_dir.filePath(QStringLiteral("no/existe/ERR.TXT"));
        QVERIFY(!g.booGrabarError(*colRegistroError(1, "001", "MEN", "x", "")));
        QCOMPARE(rec->titles(), QStringList{"Grabar Error"});
    }

    // A full disk is named as such, and the file keeps what it held.
    void fullDisk_data()
    {
        QTest::addColumn<QString>("disco");
        // Writes to /dev/full fail for lack of space but leave nothing to read back; the small
        // file system also shows what stays in the file.
        QTest::newRow("device that is always full") << "/dev/full";
        QTest::newRow("small file system filled up") << "tmpfs";
    }
    void fullDisk()
    {
        QFETCH(QString, disco);
        testsupport::SmallFileSystem pequeno;
        ClsGestorErrores g;
        preparar(g);
        if (disco == "tmpfs") {
            if (!pequeno.mounted())
                QSKIP(qPrintable(pequeno.reason()));
            g.strFicheroErrores = pequeno.filePath("ERR.TXT");
            // This record goes in before the disk is filled, so the file already holds a line that
            // the failure must not damage.
            QVERIFY(g.booGrabarError(*colRegistroError(1, "001", "MEN", "uno", "")));
            QVERIFY(pequeno.fill());
        } else {
            if (!QFileInfo(disco).isWritable())
                QSKIP("no /dev/full");
            g.strFicheroErrores = disco;
        }
        // Created after the setup, so the first message recorded belongs to the failing write.
        platform::ScopedMessageRecorder rec;
        // More than the page the first record left room in, each record two lines.
        Collection lista;
        // "dos dos dos" has 11 characters and needs two lines. At 37 bytes a line with CR LF, 400
        // records come to 29,600 bytes, well over a 4,096-byte page.
        for (int i = 0; i < 400; ++i)
            g.booActualizarColeccionErrores(2, "002", "AVI", "dos dos dos", "", lista);
        QVERIFY(!g.booGrabarListaErrores(lista));
        QCOMPARE(rec->titles().value(0), QStringLiteral("Escritura De Fichero Errores"));
        QCOMPARE(rec->texts().value(0), QStringLiteral("Disco lleno"));
        if (disco == "tmpfs") {
            // The records before the failing one are there whole, and nothing of it.
            const QStringList escritas = lineas(g);
            // One line from the first record plus two for each complete record gives an odd count,
            // such as 1 + 2 × 50 = 101. An even count would mean a record cut between its two
            // lines.
            QVERIFY(escritas.size() >= 1 && escritas.size() % 2 == 1);
            QCOMPARE(escritas.first(), linea("001", "", "001", "MEN", "uno"));
            for (int i = 1; i < escritas.size(); i += 2) {
                QCOMPARE(escritas[i], linea("002", "", "002", "AVI", "dos dos"));
                QCOMPARE(escritas[i + 1], linea("002", "", "000", "-----", "dos"));
            }
        }
    }
};

QZ_REGISTER_TEST(tst_ClsGestorErrores)
#include "tst_ClsGestorErrores.moc"
