/*
 * Runs one declaration through booProcesarDeclaracion and checks what comes out: the records, the
 * batch count, the PDFs and the progress. Each test builds its own Entorno, calls preparar before
 * using the rest, and turns the lines of a valid or spoiled Declaracion into the input collection.
 * The outcome is read back from the collections handed in, and registros reduces the records to
 * short strings, so a comparison covers their order as well as their content.
 */
#include "Entorno.h"
#include "TestRegistry.h"
#include "progress/frmProgreso.h"

#include <QPushButton>
#include <QTest>

using namespace entorno;
using runtime::Collection;

class tst_ProcesarDeclaracion : public QObject
{
    Q_OBJECT

    // Code and reference of every record.
    static QStringList registros(const Collection &errs)
    {
        QStringList r;
        for (const runtime::Variant &v : errs) {
            const Collection &c = *v.toCollection();
            // Only the reference is trimmed: padding after it is accepted, but a stray blank in
            // the code makes the comparison fail.
            r << c.item(QStringLiteral("CODIGO")).toString() + " " +
                     c.item(QStringLiteral("REFERENCIA")).toString().trimmed();
        }
        return r;
    }

private Q_SLOTS:
    // When this check fails, Qt Test skips the test functions, so one clear message replaces a
    // string of failures.
    void initTestCase()
    {
        // The build puts them there: without them the build is broken.
        QVERIFY2(QFile::exists(prn("F_ENT.TXT")), "the program folder has no print-module files");
    }

    void correcta()
    {
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar(QString(), 1, 0));
        Collection lineas = coleccion(Declaracion::valida().lineas()), lote, errs;
        e.pv.setIntNumeroDeclaracionProceso(3);
        QVERIFY(e.pv.booProcesarDeclaracion(lineas, lote, errs, "REF0000003", e.progreso));
        QCOMPARE(registros(errs), QStringList{"098 REF0000003"});
        // Collection positions start at 1, so this is the first and only record. Its CORRELATIVO
        // is the 3 set on e.pv above.
        QCOMPARE(errs.item(1).toCollection()->item(QStringLiteral("CORRELATIVO")).toInteger(),
                 int16_t(3));
        QVERIFY(e.progreso.curProgreso() >= runtime::Currency::fromLong(100));
        QCOMPARE(lote.count(), 4);
        QCOMPARE(e.pdfs().size(), 1);
        QCOMPARE(cajas->texts(), QStringList{});
    }

    // Step 1 carries the provisional reference; later steps the declaration's own.
    void formatoMalo()
    {
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar());
        Declaracion d = Declaracion::valida();
        d.referencia = "1100000000042";
        Collection lineas = coleccion(d.lineas() << "X99 basura"), lote, errs;
        QVERIFY(!e.pv.booProcesarDeclaracion(lineas, lote, errs, "REF0000003", e.progreso));
        const QStringList r = registros(errs);
        // The size is checked first because first() and last() need a filled list. How many
        // records lie between them is left open.
        QVERIFY(r.size() >= 2);
        QCOMPARE(r.first(), QStringLiteral("050 REF0000003"));
        QCOMPARE(r.last(), QStringLiteral("099 REF0000003"));
        QCOMPARE(lote.count(), 0);
        QVERIFY(e.pdfs().isEmpty());
    }

    void reglaRota()
    {
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar());
        Declaracion d = Declaracion::valida();
        d.referencia = "1100000000042";
        // Box 35 is the only figure changed, so 154 comes from that rule and 099 closes the list.
        d.casillas[35] = 1;
        Collection lineas = coleccion(d.lineas()), lote, errs;
        QVERIFY(!e.pv.booProcesarDeclaracion(lineas, lote, errs, "REF0000001", e.progreso));
        QCOMPARE(registros(errs), (QStringList{"154 1100000000042", "099 1100000000042"}));
        QVERIFY(e.pdfs().isEmpty());
    }

    // A cancel confirmed before the first step: no step runs, "111" and "099", result True.
    void canceladoAntes()
    {
        platform::ScopedMessageRecorder cajas;
        // The answer has to be queued before the click, because mouseClick delivers the event at
        // once and the question is asked inside it.
        cajas->script(platform::Answer::Yes);
        Entorno e;
        QVERIFY(e.preparar());
        e.progreso.Mostrar();
        auto *boton = e.progreso.ventana().findChild<QPushButton *>("cmdCancelar");
        QVERIFY(boton);
        QTest::mouseClick(boton, Qt::LeftButton);
        QVERIFY(e.progreso.booCancelado());
        Collection lineas = coleccion(Declaracion::valida().lineas()), lote, errs;
        QVERIFY(e.pv.booProcesarDeclaracion(lineas, lote, errs, "REF0000001", e.progreso));
        QCOMPARE(registros(errs), (QStringList{"111 REF0000001", "099 REF0000001"}));
        QCOMPARE(lote.count(), 0);
        QVERIFY(e.pdfs().isEmpty());
    }

    // The ZEL flag is the raw "S": a lower-case s is False here, while BooZel says True.
    void zelEnMinuscula()
    {
        platform::ScopedMessageRecorder cajas;
        Entorno e;
        QVERIFY(e.preparar(QString(), 1, 0, "s"));
        QVERIFY(e.parametros.BooZel());
        Collection lineas = coleccion(Declaracion::valida().lineas()), lote, errs;
        QVERIFY(e.pv.booProcesarDeclaracion(lineas, lote, errs, "REF0000001", e.progreso));
        QString zel;
        platform::readAnsiFile(e.ruta("ZELPDF.TXT"), zel);
        // ORIGEN_PDF follows the raw flag ("2"), the version the trimmed one ("1")
        QVERIFY2(zel.contains("V1.0 1-2003"), qPrintable(zel));
        // the barcode record: ... TIPO_OPERACION(1) ORIGEN_PDF(1) ORIGEN_GRAB(1) ...
        const int pos = 6 + 3 + 9 + 4 + 2 + 1 + 8 + 14 + 1;
        // The widths add up to 48, so mid reads the characters at 48 and 49, counted from zero:
        // ORIGEN_PDF "2" and then ORIGEN_GRAB "1".
        QCOMPARE(zel.mid(pos, 2), QStringLiteral("21"));
    }
};

// The moc output included below needs the full class, so it has to stay after it.
QZ_REGISTER_TEST(tst_ProcesarDeclaracion)
#include "tst_ProcesarDeclaracion.moc"
