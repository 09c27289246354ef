/*
 * Runs booObtenerValoresCalculados on small declarations and compares the properties it sets with
 * expected texts. Each test prepares an Entorno, lets cargar fill two collections from the
 * declaration's lines, one for the declaration (valores) and one for the batch (lote), and only
 * then calculates, because the calculation works on what was loaded. The helpers texto and entero
 * read the results back by object and property name from whichever collection they are given. A
 * message recorder lives through each calculation, so a test can also tell whether the user would
 * have seen a box.
 */
#include "Entorno.h"
#include "TestRegistry.h"
#include "platform/Clock.h"

#include <QTest>

using namespace entorno;
using runtime::Collection;
using runtime::Currency;

class tst_ValoresCalculados : public QObject
{
    Q_OBJECT

    QString texto(Entorno &e, Collection &v, const QString &obj, const QString &prop)
    {
        // A failed read gives a marker instead of an empty text. Many rows expect an empty value,
        // as in "DECLARANTE.ENTIDAD=", and would otherwise pass when the property could not be
        // read at all.
        QString s;
        if (!e.objetos.RecuperarValor(obj, prop, s, printmodule::instancia(v, obj)))
            return "<sin leer>";
        return s;
    }
    int entero(Entorno &e, Collection &v, const QString &obj, const QString &prop)
    {
        // The read's result is not looked at here. No expectation uses -99, so a read that leaves
        // n untouched shows up as a difference.
        int32_t n = -99;
        e.objetos.RecuperarValor(obj, prop, n, printmodule::instancia(v, obj));
        return n;
    }

private Q_SLOTS:
    // Qt Test runs this before the other tests and runs none of them if it fails, so a broken
    // build gives one clear message.
    void initTestCase()
    {
        // The build puts them there: without them the build is broken.
        QVERIFY2(QFile::exists(prn("F_ENT.TXT")), "the program folder has no print-module files");
    }

    void casos_data()
    {
        QTest::addColumn<bool>("internet");
        QTest::addColumn<qint64>("resultado"); // box 39 in cents
        QTest::addColumn<QStringList>("cuenta");
        QTest::addColumn<QString>("esperado"); // OBJ.PROP=value;... ("B:" for the batch set)
        // On paper the account is not carried over: the declaration brings 2095-1-12-123, yet
        // ENTIDAD and CUENTA must come out empty and DOMIC 0.
        QTest::newRow("papel con cuenta")
            << false << qint64(150000) << QStringList{"2095", "1", "12", "123"}
            << "DECLARANTE.ENTIDAD=;DECLARANTE.CUENTA=;OTROS.DOMIC=0;B:XMLIMP.XML_TIPO_RESULTADO=;"
               "B:XMLIMP.XML_RESULTADO=;OTROS.PDF_TIPO_ENTRADA=F;OTROS.PDF_TIPO_OPERACION=3;"
               "OTROS.PDF_ORIGEN_GRAB=1;OTROS.DAT_PDF=P;OTROS.LEID_PDF=S;OTROS.PDF_CAJA=;"
               "B:XMLIMP.XML_FORMA_PAGO=";
        // The account appears in two forms. PIE_PAG pads it (branch 1 to 0001, account 123 to
        // 0000000123), while XML_FORMA_PAGO keeps the parts as given, 2095-1-12-123. The 123450
        // cents are written 1.234,50.
        QTest::newRow("Internet con cuenta")
            << true << qint64(123450) << QStringList{"2095", "1", "12", "123"}
            << "#XMLIMP.XML_FP=2;#OTROS.XML_RDO_XML=3;B:XMLIMP.XML_TIPO_RESULTADO=I;OTROS.DOMIC=1;"
               "OTROS.PIE_PAG=2095-0001-12-0000000123;DECLARANTE.SUCURSAL=0001;"
               "B:XMLIMP.XML_FORMA_PAGO=2095-1-12-123;OTROS.XML_IMP_TOT=1.234,50;"
               "B:XMLIMP.XML_RESULTADO=1.234,50;OTROS.PDF_TIPO_ENTRADA=R;OTROS.PDF_CAJA=INTERNET;"
               "OTROS.DAT_PDF=;OTROS.PDF_ORIGEN_GRAB=2";
        // An account of zeros and blanks counts as none: the payment text becomes "Carta de pago"
        // and the account properties are emptied.
        QTest::newRow("Internet cuenta a cero")
            << true << qint64(100) << QStringList{"0000", "", "00", ""}
            << "#XMLIMP.XML_FP=1;OTROS.DOMIC=0;DECLARANTE.ENTIDAD=;DECLARANTE.DC=;"
               "B:XMLIMP.XML_FORMA_PAGO=Carta de pago;OTROS.PIE_PAG=";
        // With nothing to pay, the account is dropped although a full one is given, and XML_FP is
        // 3 rather than the 2 of a direct debit. The amount is still written, as 0,00.
        QTest::newRow("Internet resultado cero")
            << true << qint64(0) << QStringList{"2095", "1", "12", "123"}
            << "#XMLIMP.XML_FP=3;#OTROS.XML_RDO_XML=2;B:XMLIMP.XML_TIPO_RESULTADO=;"
               "OTROS.XML_IMP_TOT=0,00;DECLARANTE.ENTIDAD=;OTROS.DOMIC=0;B:XMLIMP.XML_FORMA_PAGO=;"
               "OTROS.PDF_TIPO_ENTRADA=D;OTROS.PDF_TIPO_OPERACION=1";
    }
    void casos()
    {
        QFETCH(bool, internet);
        QFETCH(qint64, resultado);
        QFETCH(QStringList, cuenta);
        QFETCH(QString, esperado);
        platform::ScopedMessageRecorder cajas;
        // The clock is fixed because the PDF_FEC_INGRESO and PDF_EJERCICIO_GF values checked below
        // derive from the current date: 20 April 2004 gives 20040420, 040420 and 04.
        platform::ScopedClock reloj(QDateTime(QDate(2004, 4, 20), QTime(10, 0)));
        Entorno e;
        QVERIFY(e.preparar(internet ? e.ruta("decl.110") : QString()));
        Declaracion d = Declaracion::valida(resultado);
        d.entidad = cuenta[0].isEmpty() ? " " : cuenta[0];
        d.sucursal = cuenta[1];
        d.dc = cuenta[2];
        d.cuenta = cuenta[3];
        Collection valores, lote, errs;
        QVERIFY(e.cargar(d.lineas(), valores, errs, &lote));
        QVERIFY(e.pv.booObtenerValoresCalculados(valores, lote, internet, false));
        // One pair at a time: "#XMLIMP.XML_FP=2" is read as a number from valores,
        // "B:XMLIMP.XML_RESULTADO=1.234,50" as text from lote. The value is everything after the
        // first "=", so it may hold dots and further "=" signs.
        for (const QString &par : esperado.split(';', Qt::SkipEmptyParts)) {
            QString destino = par.section('=', 0, 0);
            const QString valor = par.section('=', 1);
            Collection *set = &valores;
            bool numero = false;
            if (destino.startsWith("B:")) {
                set = &lote;
                destino = destino.mid(2);
            }
            // "#" asks for a numeric read through entero. It is looked for after "B:" has been cut
            // off, so a pair needing both must be written "B:#OBJ.PROP".
            if (destino.startsWith('#')) {
                numero = true;
                destino = destino.mid(1);
            }
            const QString obj = destino.section('.', 0, 0), prop = destino.section('.', 1);
            const QString real =
                numero ? QString::number(entero(e, *set, obj, prop)) : texto(e, *set, obj, prop);
            // The pair goes into the message because one row checks many properties and its name
            // alone would not tell which one failed.
            QVERIFY2(real == valor, qPrintable(par + " <> " + real));
        }
        // every run
        QCOMPARE(texto(e, valores, "OTROS", "VERSION"), QStringLiteral("V1.0 2-2003"));
        QCOMPARE(texto(e, lote, "XMLIMP", "XML_VERSION"), QStringLiteral("V1.0 2-2003"));
        QCOMPARE(texto(e, valores, "OTROS", "PDF_FEC_INGRESO_8"), QStringLiteral("20040420"));
        QCOMPARE(texto(e, valores, "OTROS", "PDF_FEC_INGRESO_6"), QStringLiteral("040420"));
        QCOMPARE(texto(e, valores, "OTROS", "PDF_EJERCICIO_GF"), QStringLiteral("04"));
        QCOMPARE(texto(e, lote, "XMLIMP", "XML_ORIGEN"), QStringLiteral("KNM11004"));
        QCOMPARE(texto(e, valores, "OTROS", "IMP_LIT_PERIODO"), e.mensaje("128", "MEN"));
        QCOMPARE(texto(e, lote, "XMLIMP", "XML_PERIODO"), e.mensaje("128", "MEN"));
        QCOMPARE(texto(e, lote, "XMLIMP", "XML_COD_PERIODO"), QStringLiteral("1"));
        QCOMPARE(texto(e, lote, "XMLIMP", "XML_NIF"), QStringLiteral("12345678Z"));
        // This date does not follow the fixed clock, which says April.
        QCOMPARE(texto(e, valores, "OTROS", "IMP_FECHA"), QStringLiteral("20 ENERO 2004"));
        QCOMPARE(entero(e, valores, "OTROS", "TELEFONO_PDF"), 9441234);
        // A successful calculation must not show any message, whatever the row.
        QCOMPARE(cajas->texts(), QStringList{});
    }

    void periodos_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("nombre"); // message code or literal
        QTest::addColumn<QString>("codigo");
        QTest::newRow("110/4") << "110"
                               << "4"
                               << "131"
                               << "4";
        // Period 5 has no name under 110: the text is a row of dashes, while the code is still
        // passed on as 5.
        QTest::newRow("110/5") << "110"
                               << "5"
                               << "----------------"
                               << "5";
        // Under 111 the code is a letter and not the period itself: 4 gives B and 12 gives D,
        // whereas 110 with the same period 4 gives 4.
        QTest::newRow("111/4") << "111"
                               << "4"
                               << "183"
                               << "B";
        QTest::newRow("111/12") << "111"
                                << "12"
                                << "191"
                                << "D";
    }
    void periodos()
    {
        QFETCH(QString, modelo);
        QFETCH(QString, periodo);
        QFETCH(QString, nombre);
        QFETCH(QString, codigo);
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar());
        Declaracion d = Declaracion::valida();
        d.modelo = modelo;
        d.periodo = periodo;
        Collection valores, lote, errs;
        QVERIFY(e.cargar(d.lineas(), valores, errs, &lote));
        QVERIFY(e.pv.booObtenerValoresCalculados(valores, lote, false, true));
        // A name starting with "-" is compared literally; the others are message codes, looked up
        // so that the test does not repeat the wording.
        QCOMPARE(texto(e, valores, "OTROS", "IMP_LIT_PERIODO"),
                 nombre.startsWith('-') ? nombre : e.mensaje(nombre, "MEN"));
        QCOMPARE(texto(e, valores, "OTROS", "PERIODO_PDF"), codigo);
        QCOMPARE(texto(e, valores, "OTROS", "PDF_ORIGEN_PDF"), QStringLiteral("1"));
    }

    // Deferral and debt: the debt's text stands; a lower-case language becomes "C".
    void textosYIdioma()
    {
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar());
        Collection valores, lote, errs;
        QStringList l = Declaracion::valida().lineas();
        // The last character of the first line is the language.
        l[0].replace(l[0].size() - 1, 1, "e");
        // The fourth line is replaced whole, so that its closing marks claim deferral and debt
        // together.
        l[3] = txt("R04", 5) + txt("", 15) + "SSS";
        QVERIFY(e.cargar(l, valores, errs, &lote));
        QVERIFY(e.pv.booObtenerValoresCalculados(valores, lote, false, false));
        QCOMPARE(texto(e, valores, "OTROS", "IMP_LIT_APLA_DEUDA"), e.mensaje("205", "MEN"));
        QCOMPARE(texto(e, valores, "OTROS", "DEC_COMPLEMENTARIA"), e.mensaje("206", "MEN"));
        QCOMPARE(texto(e, valores, "OTROS", "PDF_TIPO_OPERACION"), QStringLiteral("1"));
        QCOMPARE(texto(e, valores, "DEC110", "IDIOMA"), QStringLiteral("C"));
    }

    // A value the object manager refuses fails the operation instead of hiding behind True.
    void valorRechazado()
    {
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar());
        Collection valores, lote, errs;
        QVERIFY(e.cargar(Declaracion::valida().lineas(), valores, errs, &lote));
        // The property is taken out after loading and before calculating, so the batch object
        // exists but has nowhere to put the NIF. The refusal must reach the caller as False and
        // the user as a message.
        printmodule::instancia(lote, "XMLIMP").remove(QStringLiteral("XML_NIF"));
        QVERIFY(!e.pv.booObtenerValoresCalculados(valores, lote, false, false));
        QVERIFY(!cajas->texts().isEmpty());
    }
};

QZ_REGISTER_TEST(tst_ValoresCalculados)
#include "tst_ValoresCalculados.moc"
