/*
 * Loads one definition of two formats into a clsProcesadorFicheros and checks what the engine
 * lists from it: the report as a text file and as a PDF, the grid rows and the master listing.
 * initTestCase fills m_motor once and later tests read it, so a change to that definition changes
 * the expected rows, positions and golden text. Tests that need other formats or fields build an
 * engine or a ClsCampo of their own. The line printer belongs to the process, so a test that
 * redirects it puts it back before checking the result.
 */
#include "Ayudas.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "platform/print/LinePrinter.h"
#include "platform/print/Printers.h"
#include "records/clsProcesadorFicheros.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace ayudas;
using records::clsProcesadorFicheros;

// Listings and reports of the loaded formats.
class tst_FormatosListados : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Filled by initTestCase, which QTest runs before the other slots, and shared by the tests
    // that list G or H.
    clsProcesadorFicheros m_motor;

private Q_SLOTS:
    void initTestCase()
    {
        // The reports go to the process's printer, as the programs bind it.
        platform::setLineOutput(&platform::linePrinter());
        // G has a key field, a field whose name is longer than the report's 40-character column,
        // and a table TAB of 2 rows of 3 fields. H has no table, which gives rejilla its contrast.
        const QString ruta = escribirDefinicion(
            m_dir.path(), "F.TXT",
            {"G|1|A|TXT|3|AB|S|Uno|S|OBJ|PA|OCULTO,",
             "G|-|BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBXYZ|DEC3+-|9", "G|TAB|T|2|3",
             "G|-|C|NUM|2", "G|-|D|NE+|1", "G|-|E|TXT|1", "H|-|X|TXT|1"});
        platform::ScopedMessageRecorder recorder;
        QVERIFY(m_motor.booFormatos_Cargar(ruta));
    }

    // Undoes the binding of initTestCase, so that it does not outlast this class.
    void cleanupTestCase() { platform::setLineOutput(nullptr); }

    void informe()
    {
        QTemporaryDir dir;
        platform::ScopedMessageRecorder recorder;
        // Blanks around the name and its case do not matter: " g " finds G.
        QVERIFY(m_motor.booFormato_A_Fichero(" g ", dir.filePath("I.TXT")));
        const QString raya(100, QLatin1Char('-'));
        // One expected row in fixed columns: four numbers of 5, the counter of 5 set to the right,
        // the type cut to 5, the default to 10 and the name to 40. No blank follows the type, so
        // DEC3+- loses its last sign and touches its default: DEC3++0.000.
        auto linea = [](int n, int desde, int hasta, int largo, const QString &contador,
                        const QString &tipo, const QString &defecto, const QString &nombre) {
            // A zero shows as blanks, the same rule that strAlinearNumero follows.
            auto num = [](int v) {
                return v == 0 ? QString(5, ' ') : QString::number(v).rightJustified(5);
            };
            return num(n) + ' ' + num(desde) + ' ' + num(hasta) + ' ' + num(largo) + ' ' +
                   contador.rightJustified(5) + ' ' + tipo.leftJustified(5).left(5) +
                   defecto.leftJustified(10).left(10) + nombre.leftJustified(40).left(40);
        };
        // Row 1 of the group, then row 2: each field of a row is 2 + 5 + 1 = 8 long.
        const QStringList esperado = {raya,
                                      "    Formato: G",
                                      raya,
                                      linea(1, 1, 3, 3, "1", "TXT", "AB", "A"),
                                      linea(2, 4, 12, 9, "", "DEC3+-", "+0.000", QString(40, 'B')),
                                      linea(3, 13, 14, 2, "", "NUM", "0", "C"),
                                      linea(4, 15, 19, 1, "", "NE+", "0", "D"),
                                      linea(5, 20, 20, 1, "", "TXT", "", "E"),
                                      linea(6, 21, 22, 2, "", "NUM", "0", "C"),
                                      linea(7, 23, 27, 1, "", "NE+", "0", "D"),
                                      linea(8, 28, 28, 1, "", "TXT", "", "E"),
                                      "",
                                      "    Formato: G  tiene longitud de Registro 28"};
        // Field A ends at 3 and the DEC3+- field at 12; two table rows of 8 then reach 28, the
        // record length in the last line. NE+ takes 5 positions, 15 to 19, though its length
        // column says 1. Each line, the last one too, ends in CR LF.
        QCOMPARE(platform::fromAnsi(testsupport::readFile(dir.filePath("I.TXT"))),
                 esperado.join("\r\n") + "\r\n");
        // A name no format has: an empty file.
        QVERIFY(m_motor.booFormato_A_Fichero("Q", dir.filePath("V.TXT")));
        QCOMPARE(testsupport::readFile(dir.filePath("V.TXT")), QByteArray());
        QCOMPARE(recorder->texts(), QStringList());

        Collection datos;
        m_motor.ObtenerDatosFormato("G", datos);
        QCOMPARE(datos.count(), 8);
        // Collections count from 1, so this is the row numbered 7: field D in the second table
        // row, at 23 to 27. Table fields are listed once for each row of the table, which makes 8
        // rows out of 5 defined fields.
        const auto septimo = datos[7].toCollection();
        QCOMPARE(septimo->count(), 13);
        QCOMPARE(septimo->item(1).toString(), QStringLiteral("G"));
        QCOMPARE(septimo->item(2).toString(), QStringLiteral("7"));
        QCOMPARE(septimo->item(3).toString(), QStringLiteral("23"));
        QCOMPARE(septimo->item(4).toString(), QStringLiteral("27"));
        QCOMPARE(septimo->item(8).toString(), QStringLiteral("D"));
    }

    // The printed report, as pdftotext reads it, against the golden text.
    void informeImpreso()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("informe.pdf");
        platform::linePrinter().setPdfFile(pdf);
        platform::ScopedMessageRecorder recorder;
        const bool impreso = m_motor.booFormato_A_Impresora("g");
        // Reset before the checks: a failing QVERIFY returns at once and would leave the shared
        // printer writing to this PDF.
        platform::linePrinter().setPdfFile(QString());
        QVERIFY(impreso);
        QVERIFY(!platform::linePrinter().isJobOpen());
        QCOMPARE(recorder->texts(), QStringList());
        QStringList esperado =
            QString::fromUtf8(testsupport::readFile(datos("INFORME_G.txt"))).split('\n');
        // The split leaves a piece after the last newline of the golden text; it is no line of the
        // report.
        esperado.removeLast();
        // Courier New of 8 points: 4.8 points a character.
        QCOMPARE(textoPdf(pdf, 4.8), esperado);

        // A PDF that cannot be written is a failure, shown.
        platform::linePrinter().setPdfFile(dir.filePath("falta/informe.pdf"));
        // The folder falta does not exist. The call must return false, leave no print job open and
        // not create the folder.
        const bool fallido = m_motor.booFormato_A_Impresora("G");
        platform::linePrinter().setPdfFile(QString());
        QVERIFY(!fallido);
        QVERIFY(!platform::linePrinter().isJobOpen());
        QCOMPARE(recorder->titles(), QStringList{"COL_IMP"});
        QVERIFY(!QFile::exists(dir.filePath("falta")));
    }

    // Without a name every format is a print job, and so a document, of its own.
    void informeDeCadaFormato()
    {
        QTemporaryDir dir;
        const QString ruta = escribirDefinicion(
            dir.path(), "T.TXT", {"A|-|UNO|TXT|1", "B|-|DOS|NUM|2", "C|-|TRES|TXT|3"});
        clsProcesadorFicheros motor;
        platform::ScopedMessageRecorder recorder;
        QVERIFY(motor.booFormatos_Cargar(ruta));
        QDir().mkpath(dir.filePath("pdf"));
        // The output folder comes from the environment and the list of installed printers is
        // emptied, so the result does not depend on the machine.
        qputenv("QZ_PDF_FOLDER", QFile::encodeName(dir.filePath("pdf")));
        platform::printers::ScopedInstalledPrinters ninguna({});
        platform::ScopedClock reloj(QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)));
        platform::linePrinter().setPrinterName(QStringLiteral("Fichero PDF"));
        const bool impreso = motor.booFormato_A_Impresora("");
        // The printer name and the variable are process-wide, so both are restored before the
        // first check can leave the function.
        platform::linePrinter().setPrinterName(QString());
        qunsetenv("QZ_PDF_FOLDER");
        QVERIFY(impreso);
        QCOMPARE(recorder->texts(), QStringList());
        const QStringList pdfs = QDir(dir.filePath("pdf")).entryList({"*.pdf"}, QDir::Files);
        // Three formats must give three files, so no job may overwrite the document of another.
        QCOMPARE(pdfs.size(), 3);
        QStringList formatos;
        for (const QString &f : pdfs) {
            const QStringList texto = textoPdf(dir.filePath("pdf/" + f), 4.8);
            // A format of one field prints six lines: rule, title, rule, the field, a blank line
            // and the record length.
            QCOMPARE(texto.size(), 6);
            QVERIFY(texto.at(1).startsWith("    Formato: "));
            // The title's prefix is 13 characters long, so what follows is the format's name.
            formatos << texto.at(1).mid(13);
        }
        // The folder lists by file name, which need not follow the order of the formats.
        formatos.sort();
        QCOMPARE(formatos, (QStringList{"A", "B", "C"}));
    }

    void rejilla()
    {
        platform::ScopedMessageRecorder recorder;
        Collection lista;
        // The grid cannot show a table: loading stops at TAB with a message and a false result,
        // and the two fields before it stay in the list.
        QVERIFY(!m_motor.booGridCampos_Formato("G", lista));
        QCOMPARE(recorder->texts(),
                 QStringList{"Esta intentando cargar una Tabla en un Grid Campos"});
        QCOMPARE(lista.count(), 2);
        QCOMPARE(lista[1].toString(),
                 QStringLiteral("1\tA\tTXT\t3\tAB\tS\tUno\tS\tOBJ\tPA\tOCULTO,"));
        QVERIFY(lista[2].toString().startsWith("-\tBBBB"));
        Collection marcas;
        QVERIFY(m_motor.booFormat_Con_Sin_Tabla(marcas));
        // Each format's entry holds an item under the key TAB: the text TAB when the format has a
        // table, an empty text when it has none.
        QCOMPARE(marcas.item("G").toCollection()->item("TAB").toString(), QStringLiteral("TAB"));
        QCOMPARE(marcas.item("H").toCollection()->item("TAB").toString(), QString());
    }

    void atributos_data()
    {
        QTest::addColumn<QString>("visor");
        QTest::addColumn<QStringList>("atributos");
        QTest::addColumn<bool>("importable");
        // An attribute counts only when a comma closes it, so OCULTO alone gives no attribute and
        // the field stays importable. The later rows show that names are trimmed and put in upper
        // case, that empty ones are skipped, and that text after the last comma is dropped.
        QTest::newRow("sin coma") << "OCULTO" << QStringList() << true;
        QTest::newRow("con coma") << "oculto," << QStringList{"OCULTO"} << false;
        QTest::newRow("relleno") << " FILLER , x" << QStringList{"FILLER"} << false;
        QTest::newRow("importacion")
            << "A,,IMPORTACION_OCULTO," << QStringList{"A", "IMPORTACION_OCULTO"} << false;
        QTest::newRow("otros") << ",NUMERO,FECHA," << QStringList{"NUMERO", "FECHA"} << true;
    }

    void atributos()
    {
        QFETCH(QString, visor);
        QFETCH(QStringList, atributos);
        QFETCH(bool, importable);
        // The 12 values stand in the order of a definition line, as in initTestCase, with the
        // attribute text last.
        auto datos = lista({"", "1", "A", "TXT", "1", "", "", "", "", "", "", visor});
        records::ClsCampo c;
        c.AsignarPropiedades(*datos, false);
        Collection a;
        c.ObtenerAtributosTipoVisor(a);
        QCOMPARE(textos(a), atributos);
        QCOMPARE(c.booImportable(), importable);
    }

    void atributoRepetido()
    {
        records::ClsCampo c;
        c.AsignarPropiedades(*lista({"", "1", "A", "TXT", "1", "", "", "", "", "", "", "X,X,"}),
                             false);
        platform::ScopedMessageRecorder recorder;
        Collection a;
        c.ObtenerAtributosTipoVisor(a);
        // The second X is refused with a message and the first is kept. The text ends with the
        // field's name, its attribute text and the repeated attribute.
        QCOMPARE(textos(a), QStringList{"X"});
        QCOMPARE(recorder->titles(), QStringList{"Obtener Atributos Tipo Visor"});
        QVERIFY(recorder->texts().first().endsWith("\r\nA(X,X,|X)"));
    }

    // The listing takes the map's values in order, so a second listing misses them.
    void listadoMaestro()
    {
        platform::ScopedMessageRecorder recorder;
        auto mao = runtime::newCollection();
        // Outer key OBJ and inner key PA match the object and property that field A of G names in
        // its definition; the listing finds the value through them.
        mao->add(conClaves({{"PA", "valor"}}), QStringLiteral("OBJ"));
        Collection lista;
        QVERIFY(m_motor.booLstbox_Maestro_For("G", *mao, lista));
        QCOMPARE(textos(lista),
                 (QStringList{QString(100, '-'), "    Formato: G", QString(100, '-'), " ",
                              "    Objeto: OBJ", " ", "    Propiedad  PA valor"}));
        QCOMPARE(recorder->texts(), QStringList());
        QVERIFY(!m_motor.booLstbox_Maestro_For("G", *mao, lista));
        QCOMPARE(recorder->titles(), QStringList{"Carga de Listbox"});
        Collection vacio;
        recorder->clear();
        // An empty map returns true and only warns, while the used map above returns false.
        QVERIFY(m_motor.booLstbox_Maestro_For("G", vacio, lista));
        QCOMPARE(recorder->texts(), QStringList{"La colección esta incompleta ,faltan datos"});
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its .moc must be included here; without it
// the meta-object code would be missing at link time.
QZ_REGISTER_TEST(tst_FormatosListados)
#include "tst_FormatosListados.moc"
