/*
 * Takes the parameter manager through its steps: load the definitions, read an INI file against
 * them, validate the values, then get or set them by name. A definition line holds a mandatory
 * flag, a type, the INI section and key, the parameter's name and, further on, a default and the
 * kind of control. The order matters, since values are read for the definitions loaded at that
 * moment. Recorders catch the message boxes, and the printer tests put a fixed list in place of
 * the system's printers.
 */
#include "TestRegistry.h"
#include "platform/MessageService.h"
#include "platform/print/Printers.h"
#include "printservices/clsGestorParametros.h"

#include <QTemporaryDir>
#include <QTest>

#include "Ayudas.h"

using namespace printservices;
using ayudas::escribir;

namespace {
// Common start of the validation errors, kept apart so that the data rows hold only the part that
// differs.
const QString kFallo = QStringLiteral("Error en Fichero de Parámetros. ");
}

class tst_clsGestorParametros : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Definitions and values go to files of different names in the same directory, so that a test
    // can have both at once.
    QString definiciones(const QStringList &lineas)
    {
        return escribir(m_dir.path(), QStringLiteral("PAR_ENTRADA.TXT"), lineas);
    }
    QString parametros(const QStringList &lineas)
    {
        return escribir(m_dir.path(), QStringLiteral("PAR.INI"), lineas);
    }

private Q_SLOTS:
    void definitionsSkipBlankLinesAndKeepShortOnes()
    {
        platform::ScopedMessageRecorder rec;
        clsGestorParametros g;
        QVERIFY(g.booCargar_FicConfiguracion(
            definiciones({"S|TXT|Parametros|FICHERODATOS|F_DATOS|1||x.txt|SFC", "   \t",
                          "N|NUM|Parametros|COPIAS|COP_INT"})));
        QCOMPARE(g.colDefiniciones().count(), 2);
        QCOMPARE(
            ayudas::textos(*g.colDefiniciones().item(QStringLiteral("COP_INT")).toCollection()),
            (QStringList{"N", "NUM", "Parametros", "COPIAS", "COP_INT", "", "", "", ""}));
        bool aceptado = false;
        QVERIFY(g.booCargar_FicParametros(parametros({"[Parametros]"}), aceptado));
        QVERIFY(aceptado);
        // COP_INT has neither a value in the file nor a default, so it reads as empty without a
        // box. The name is found in any case.
        QCOMPARE(g.strParametro(QStringLiteral("cop_int")), QString());
        QCOMPARE(g.strParametro(QStringLiteral("F_DATOS")), QStringLiteral("x.txt"));
        QVERIFY(rec->messages().empty());
    }

    // ZEL is a reserved name, recognised after trimming and in any case. The load stops there:
    // NOMBRE_A, read before it, stays, and NOMBRE_B is not reached.
    void zelRefusedInAnyCase()
    {
        platform::ScopedMessageRecorder rec;
        clsGestorParametros g;
        QVERIFY(!g.booCargar_FicConfiguracion(
            definiciones({"S|TXT|Parametros|A|NOMBRE_A", "S|TXT|Parametros|ZEL| zel ",
                          "S|TXT|Parametros|B|NOMBRE_B"})));
        QCOMPARE(rec->texts(), QStringList{"No se puede utilizar ZEL como parametro"});
        QCOMPARE(rec->messages().front().buttons, platform::Buttons::Ok);
        QCOMPARE(g.colDefiniciones().count(), 1);
        QVERIFY(g.colDefiniciones().contains(QStringLiteral("NOMBRE_A")));
    }

    void definitionFileFailures()
    {
        platform::ScopedMessageRecorder rec;
        clsGestorParametros g;
        QVERIFY(!g.booCargar_FicConfiguracion(m_dir.filePath(QStringLiteral("NO.TXT"))));
        QCOMPARE(rec->titles(), QStringList{"Cargar Configuración"});
        rec->clear();
        // Names are keys without regard to case, so UNO and Uno are duplicates even though their
        // INI keys A and B differ.
        QVERIFY(!g.booCargar_FicConfiguracion(definiciones({"S|TXT|P|A|UNO", "S|TXT|P|B|Uno"})));
        QCOMPARE(rec->titles(), QStringList{"Cargar Configuración"});
    }

    void valuesAndDefaults_data()
    {
        QTest::addColumn<QStringList>("ini");
        QTest::addColumn<QString>("valor");
        QTest::newRow("missing key") << QStringList{"[Parametros]", "OTRA=1"} << "def";
        // A key that is present but empty counts as missing, so a file cannot blank out a
        // parameter that has a default.
        QTest::newRow("empty value") << QStringList{"[Parametros]", "CLAVE="} << "def";
        // Section and key are matched in any case, and the blanks around the value are dropped.
        QTest::newRow("value") << QStringList{"[parametros]", "clave = abc "} << "abc";
        QTest::newRow("no file section") << QStringList{} << "def";
    }
    void valuesAndDefaults()
    {
        QFETCH(QStringList, ini);
        QFETCH(QString, valor);
        platform::ScopedMessageRecorder rec;
        clsGestorParametros g;
        QVERIFY(g.booCargar_FicConfiguracion(
            definiciones({"N|TXT|Parametros|CLAVE|NOMBRE|1||def|TXT"})));
        bool aceptado = false;
        const QString fichero = parametros(ini);
        QVERIFY(g.booCargar_FicParametros(fichero, aceptado));
        QCOMPARE(g.strFicheroParametros, fichero);
        QCOMPARE(g.strParametro(QStringLiteral("NOMBRE")), valor);
        // The same value can be asked for by number. Number 2 has no parameter here and gives an
        // empty string.
        QCOMPARE(g.strParametroCont(1), valor);
        QCOMPARE(g.strParametroCont(2), QString());
    }

    // The mark $(printer) in the default field is replaced by a printer's name. With no printer at
    // all the result is empty, not the mark itself; with only the PDF file available, that is the
    // default.
    void printerDefault_data()
    {
        QTest::addColumn<QStringList>("instaladas");
        QTest::addColumn<bool>("conPdf");
        QTest::addColumn<QString>("valor");
        QTest::newRow("no printer") << QStringList{} << false << "";
        QTest::newRow("only the PDF file") << QStringList{} << true << "Fichero PDF";
        QTest::newRow("printers") << QStringList{"Laser", "Tinta"} << true << "Laser";
    }
    void printerDefault()
    {
        QFETCH(QStringList, instaladas);
        QFETCH(bool, conPdf);
        QFETCH(QString, valor);
        ayudas::ImpresorasPrueba imp(instaladas, conPdf);
        clsGestorParametros g;
        QVERIFY(g.booCargar_FicConfiguracion(
            definiciones({"S|TXT|Parametros|IMPRESORA|IMPRESORA|1|| $(printer) |PRI"})));
        bool aceptado = false;
        QVERIFY(g.booCargar_FicParametros(parametros({"[Parametros]"}), aceptado));
        QCOMPARE(g.strParametro(QStringLiteral("IMPRESORA")), valor);
    }

    // The system's printers are asked for only when the file names no printer.
    void printerDefaultOnlyWhenNeeded_data()
    {
        QTest::addColumn<QStringList>("fichero");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("preguntado");
        // The named value is taken as it stands, although it is not among the two printers of the
        // list.
        QTest::newRow("named") << QStringList{"[Parametros]", "IMPRESORA=Fichero PDF"}
                               << "Fichero PDF" << false;
        QTest::newRow("empty") << QStringList{"[Parametros]", "IMPRESORA="} << "Laser" << true;
        QTest::newRow("missing") << QStringList{"[Parametros]"} << "Laser" << true;
    }
    void printerDefaultOnlyWhenNeeded()
    {
        QFETCH(QStringList, fichero);
        QFETCH(QString, valor);
        QFETCH(bool, preguntado);
        platform::printers::ScopedInstalledPrinters imp({"Laser", "Tinta"}, "Laser");
        clsGestorParametros g;
        QVERIFY(g.booCargar_FicConfiguracion(
            definiciones({"S|TXT|Parametros|IMPRESORA|IMPRESORA|1||$(PRINTER)|PRI"})));
        bool aceptado = false;
        QVERIFY(g.booCargar_FicParametros(parametros(fichero), aceptado));
        QCOMPARE(g.strParametro(QStringLiteral("IMPRESORA")), valor);
        // The count of queries shows whether the list was asked for; comparing the value alone
        // would not reveal a needless query.
        QCOMPARE(imp.queries() > 0, preguntado);
    }

    void validation_data()
    {
        QTest::addColumn<QString>("definicion");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("error"); // after the common start; "" passes
        const QString mayor = QStringLiteral(
            "Se espera un valor numérico mayor que 0 en la entrada 'CLAVE' de la sección 'Sec'");
        const QString numerico =
            QStringLiteral("No hay un dato numérico en la entrada 'CLAVE' de la sección 'Sec'");
        QTest::newRow("mandatory 0") << "S|NUM"
                                     << "0" << mayor;
        QTest::newRow("mandatory -1") << "S|NUM"
                                      << "-1" << mayor;
        // An empty mandatory number gets the "greater than 0" message, not the "not numeric" one,
        // so the test for an empty value comes ahead of the numeric one.
        QTest::newRow("mandatory empty") << "S|NUM"
                                         << "" << mayor;
        QTest::newRow("mandatory letters") << "S|num"
                                           << "abc" << numerico;
        QTest::newRow("mandatory 2") << "S|NUM"
                                     << "2"
                                     << "";
        QTest::newRow("optional empty") << "N|NUM"
                                        << ""
                                        << "";
        QTest::newRow("optional letters") << "N|NUM"
                                          << "abc" << numerico;
        // Only a capital S makes an entry mandatory. With "s" the value 0 passes, whereas "S"
        // rejects it. The type, in contrast, is accepted in small letters and with blanks around
        // it.
        QTest::newRow("small s is optional") << "s|NUM"
                                             << "0"
                                             << "";
        QTest::newRow("mandatory text empty")
            << "S| txt "
            << ""
            << "Se espera un valor en la entrada 'CLAVE' de la sección 'Sec'";
        // Types other than TXT and NUM are not checked, so even an empty mandatory value passes.
        QTest::newRow("other type") << "S|FEC"
                                    << ""
                                    << "";
    }
    void validation()
    {
        QFETCH(QString, definicion);
        QFETCH(QString, valor);
        QFETCH(QString, error);
        platform::ScopedMessageRecorder rec;
        clsGestorParametros g;
        // The line ends at the name, so there is no default, and an empty value in the file
        // reaches the check as empty.
        QVERIFY(g.booCargar_FicConfiguracion(definiciones({definicion + "|Sec|CLAVE|NOMBRE"})));
        bool aceptado = false;
        QVERIFY(g.booCargar_FicParametros(parametros({"[Sec]", "CLAVE=" + valor}), aceptado));
        // The starting text must be gone after a check that passes: the call clears it, and a
        // caller may test it for emptiness.
        QString texto = QStringLiteral("x");
        QCOMPARE(g.booValidarParametros(texto), error.isEmpty());
        QCOMPARE(texto, error.isEmpty() ? QString() : kFallo + error);
        QVERIFY(rec->messages().empty());
    }

    // Both B and C lack a value and would fail. The check goes in the order of the definitions and
    // reports PRIMERA only, leaving SEGUNDA for the next run.
    void onlyTheFirstFailure()
    {
        clsGestorParametros g;
        QVERIFY(g.booCargar_FicConfiguracion(
            definiciones({"N|NUM|S|BIEN|A", "S|TXT|S|PRIMERA|B", "S|NUM|S|SEGUNDA|C"})));
        bool aceptado = false;
        QVERIFY(g.booCargar_FicParametros(parametros({"[S]", "BIEN=3"}), aceptado));
        QString texto;
        QVERIFY(!g.booValidarParametros(texto));
        QCOMPARE(texto, kFallo + "Se espera un valor en la entrada 'PRIMERA' de la sección 'S'");
    }

    // B has no stored value, so its step fails without a text; A=1 is valid but must not turn the
    // result back to true. A caller can therefore get false together with an empty text.
    void aFailedStepKeepsTheCheckFailed()
    {
        clsGestorParametros g;
        QVERIFY(g.booCargar_FicConfiguracion(definiciones({"S|NUM|S|A|A"})));
        bool aceptado = false;
        QVERIFY(g.booCargar_FicParametros(parametros({"[S]", "A=1"}), aceptado));
        // Definitions replaced without reading their values: the first has none.
        QVERIFY(g.booCargar_FicConfiguracion(definiciones({"S|NUM|S|B|B", "S|NUM|S|A|A"})));
        QString texto;
        QVERIFY(!g.booValidarParametros(texto));
        QCOMPARE(texto, QString());
    }

    void zelFromTheFile()
    {
        platform::ScopedMessageRecorder rec;
        clsGestorParametros g;
        // Before a parameter file is loaded the answer is false, with a warning, so the order of
        // calls matters here.
        QVERIFY(!g.BooZel());
        QCOMPARE(rec->texts(),
                 QStringList{"No se puede recupera Zel antes de cargar el fichero de parámetros"});
        rec->clear();
        QVERIFY(g.booCargar_FicConfiguracion(definiciones({"N|TXT|Parametros|X|X"})));
        bool aceptado = false;
        // ZEL is read from the section Parametros although no definition names it; " s " is
        // trimmed and upper-cased to S.
        QVERIFY(g.booCargar_FicParametros(parametros({"[Parametros]", "ZEL= s "}), aceptado));
        QVERIFY(g.BooZel());
        QCOMPARE(g.strParametro(QStringLiteral(" zel ")), QStringLiteral("S"));
        QVERIFY(g.booCargar_FicParametros(parametros({"[Parametros]", "ZEL=SI"}), aceptado));
        // Only S alone means yes: SI is stored as N. The second read on the same manager also
        // replaces the S of the first.
        QCOMPARE(g.strParametro(QStringLiteral("ZEL")), QStringLiteral("N"));
        QVERIFY(rec->messages().empty());
    }

    void gettersAndSetter()
    {
        platform::ScopedMessageRecorder rec;
        clsGestorParametros g;
        QVERIFY(
            g.booCargar_FicConfiguracion(definiciones({"N|NUM|S|N|COPIAS", "N|TXT|S|T|TEXTO"})));
        bool aceptado = false;
        QVERIFY(g.booCargar_FicParametros(parametros({"[S]", "N=12", "T=abc"}), aceptado));
        QCOMPARE(g.lngParametro(QStringLiteral("COPIAS")), 12);
        // A text that is no number gives 0 and a box, so 0 by itself does not tell a failure from
        // a real zero.
        QCOMPARE(g.lngParametro(QStringLiteral("TEXTO")), 0);
        QCOMPARE(rec->titles(), QStringList{"lngParametro"});
        rec->clear();
        QCOMPARE(g.strParametro(QStringLiteral("NADA")), QString());
        QCOMPARE(rec->titles(), QStringList{"strParametro"});
        rec->clear();
        g.setStrParametro(QStringLiteral("copias"), QStringLiteral("3"));
        QCOMPARE(g.strParametro(QStringLiteral("COPIAS")), QStringLiteral("3"));
        // An unknown name is reported but stored all the same. Changing a known one, as with
        // "copias" above, opens no box: the single title recorded comes from NUEVO.
        g.setStrParametro(QStringLiteral("NUEVO"), QStringLiteral("v"));
        QCOMPARE(rec->titles(), QStringList{"Establecer valor Parámetro"});
        QCOMPARE(g.strParametro(QStringLiteral("NUEVO")), QStringLiteral("v"));
    }
};

QZ_REGISTER_TEST(tst_clsGestorParametros)
#include "tst_clsGestorParametros.moc"
