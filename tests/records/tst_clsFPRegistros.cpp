/*
 * Builds formats in memory, without a settings file, and checks how they read and write
 * fixed-width records. nuevoCampo and formatoK make the fields, and GenerarDatosCalculados follows
 * once the last field is added. A record then goes one way through strExtraerValor,
 * booIdentificarRegistro and ObtenerValores, and values go the other way through
 * strGenerarRegistro, while booValidar judges a set of values. clsFPFichero stands on top and
 * picks the format, by its name or by the key in the record.
 */
#include "Ayudas.h"
#include "TestRegistry.h"
#include "platform/MessageService.h"
#include "records/clsFPFichero.h"

#include <QTest>

using namespace ayudas;
using records::clsFPCampo;
using records::clsFPFichero;
using records::clsFPFormato;

namespace {

// Positions count from 1. The field is made importable here, as the hidden case is set up by
// datosFormato alone.
std::shared_ptr<clsFPCampo> nuevoCampo(const QString &nombre, const QString &tipo, int desde,
                                       int largo, int contador = 0)
{
    auto c = std::make_shared<clsFPCampo>();
    c->strNombre = nombre;
    c->strTipo = tipo;
    c->lngPosicionInicial = desde;
    c->lnglongitud = largo;
    c->lngContador = contador;
    c->booImportable = true;
    return c;
}

// Format K: key "NUM" at 1-2 with default 1, a "TXT" at 3-7, a "NUM" at 8-10.
std::shared_ptr<clsFPFormato> formatoK(const QString &nombre = "K")
{
    auto f = std::make_shared<clsFPFormato>();
    f->strNombre = nombre;
    auto clave = nuevoCampo("TIPO", "NUM", 1, 2, 1);
    clave->booClave = true;
    clave->strValorDefecto = "1";
    auto texto = nuevoCampo("TEXTO", "TXT", 3, 5, 2);
    texto->booObligatorio = true;
    auto numero = nuevoCampo("NUMERO", "NUM", 8, 3, 3);
    numero->booObligatorio = true;
    // The collection key must be the field's own name, since the tests look fields up by it.
    for (const auto &c : {clave, texto, numero})
        f->colCampos.add(c, c->strNombre);
    // Called after the loop, when the fields and their key marks are complete.
    f->GenerarDatosCalculados();
    return f;
}

} // namespace

class tst_clsFPRegistros : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void extraer()
    {
        auto f = formatoK();
        auto texto = f->colCampos.item("TEXTO").objectAs<clsFPCampo>();
        // TEXTO is at 3 to 7. A record that ends early gives what there is, or an empty text, and
        // a leading blank is kept: the third record gives a blank and abcd.
        QCOMPARE(texto->strExtraerValor("01ab"), QStringLiteral("ab"));
        QCOMPARE(texto->strExtraerValor("01"), QString());
        QCOMPARE(texto->strExtraerValor("01 abcdefg"), QStringLiteral(" abcd"));
        // Position 0 lies before the first character and gives an empty text, not the start of the
        // record.
        QCOMPARE(nuevoCampo("X", "TXT", 0, 3)->strExtraerValor("abc"), QString());
    }

    void identificar_data()
    {
        QTest::addColumn<QString>("registro");
        QTest::addColumn<bool>("es");
        // The key is a NUM field with default 1, so it is compared as a number: 01, 1 with a blank
        // and 1A all match, while AB and 02 do not.
        QTest::newRow("01") << "01abc" << true;
        QTest::newRow("1 blanco") << "1 abc" << true;
        QTest::newRow("1A") << "1A" << true;
        QTest::newRow("AB") << "AB" << false;
        QTest::newRow("02") << "02" << false;
    }

    void identificar()
    {
        QFETCH(QString, registro);
        QFETCH(bool, es);
        QCOMPARE(formatoK()->booIdentificarRegistro(registro), es);
        clsFPFormato sinClave;
        sinClave.colCampos.add(nuevoCampo("A", "TXT", 1, 1), "A");
        sinClave.GenerarDatosCalculados();
        // A format without key fields matches no record, so it can be used only by name.
        QVERIFY(!sinClave.booIdentificarRegistro(registro));
    }

    void generar()
    {
        clsFPFichero fichero;
        auto f = std::make_shared<clsFPFormato>();
        f->strNombre = "G";
        f->colCampos.add(nuevoCampo("T", "TXT", 1, 5), "T");
        f->colCampos.add(nuevoCampo("N", "NUM", 6, 3), "N");
        f->GenerarDatosCalculados();
        fichero.colFormatos.add(f, "G");
        platform::ScopedMessageRecorder recorder;
        // The name is trimmed and its case ignored. T is filled with blanks to 5, and N, which is
        // not given, becomes zeros.
        QCOMPARE(fichero.strGenerarRegistro(" g ", *conClaves({{"T", "abc"}})),
                 QStringLiteral("abc  000"));
        // Text too long for its field is cut to 5 characters, without a message. The number is
        // trimmed and filled with zeros on the left: 42 becomes 042.
        QCOMPARE(fichero.strGenerarRegistro("G", *conClaves({{"T", "abcdefg"}, {"N", " 42 "}})),
                 QStringLiteral("abcde042"));
        QCOMPARE(recorder->texts(), QStringList());
        // Only the digits before the first letter are used: 1A4 becomes 1 and is written as 001.
        // The record is still made, with a message.
        QCOMPARE(fichero.strGenerarRegistro("G", *conClaves({{"N", "1A4"}})),
                 QStringLiteral("     001"));
        QCOMPARE(recorder->texts(),
                 QStringList{"Intenta asignar un valor no numérico '1A4' al campo 'N'.\r\nEl "
                             "valor que será asignado será: '1'"});
        // A number longer than its field is refused, not cut to its last digits.
        recorder->clear();
        // One refused value gives up the whole record, and the empty result is what tells the
        // caller.
        QCOMPARE(fichero.strGenerarRegistro("G", *conClaves({{"N", "1234"}})), QString());
        QCOMPARE(recorder->titles(), QStringList{"Obtener Valor Salida"});
        QVERIFY(recorder->texts().first().contains("'1234'"));
        recorder->clear();
        QCOMPARE(fichero.strGenerarRegistro("Q", *conClaves({{"N", "1"}})), QString());
        QCOMPARE(recorder->titles(), QStringList{"Generar Registro"});
    }

    void validar()
    {
        auto f = formatoK();
        runtime::Collection errores;
        // Blanks count as content in a TXT field, but zeros count as empty in a NUM field, so only
        // NUMERO is reported.
        QVERIFY(!f->booValidar(*conClaves({{"TIPO", "1"}, {"TEXTO", "   "}, {"NUMERO", "000"}}),
                               errores));
        QCOMPARE(textos(errores),
                 QStringList{QStringLiteral("Campo obligatorio vacío: 'NUMERO'.")});
        errores.clear();
        // The trailing blank in NUMERO is enough to make it not numeric, and both faults are
        // listed in field order.
        QVERIFY(
            !f->booValidar(*conClaves({{"TIPO", "1"}, {"TEXTO", ""}, {"NUMERO", "12 "}}), errores));
        QCOMPARE(textos(errores),
                 (QStringList{QStringLiteral("Campo obligatorio vacío: 'TEXTO'."),
                              QStringLiteral("El campo 'NUMERO' es númerico, pero tiene contenido "
                                             "alfanumérico: '12 '.")}));
        errores.clear();
        // With the last two arguments false the result is still false, but no reason is listed:
        // read the result here, not the size of the list.
        QVERIFY(!f->booValidar(*conClaves({{"TIPO", "1"}, {"TEXTO", ""}, {"NUMERO", "5"}}), errores,
                               false, false));
        QCOMPARE(errores.count(), 0);
    }

    void recuperar()
    {
        clsFPFichero fichero;
        fichero.colFormatos.add(formatoK(), "K");
        auto otro = formatoK("L"); // the same key: K, loaded first, is taken
        fichero.colFormatos.add(otro, "L");
        platform::ScopedMessageRecorder recorder;
        runtime::Collection valores, errores;
        // An old value that shows when the collection is replaced: it survives a failed reading
        // and is gone after a good one.
        valores.add("viejo");
        QString formato;
        QVERIFY(
            !fichero.booRecuperarValoresRegistro("99abc", valores, formato, true, false, &errores));
        QCOMPARE(formato, QString());
        QCOMPARE(textos(valores), QStringList{"viejo"});
        QCOMPARE(textos(errores),
                 QStringList{"El registro no pertenece a ninguno de los formatos posibles"});
        errores.clear();
        QVERIFY(fichero.booRecuperarValoresRegistro("01abcde042", valores, formato, true, false,
                                                    &errores));
        QCOMPARE(formato, QStringLiteral("K"));
        QCOMPARE(valores.item("TEXTO").toString(), QStringLiteral("abcde"));
        QCOMPARE(valores.count(), 3);
        // Cleared because a name left from the last call would be used as given.
        formato.clear();
        QVERIFY(fichero.booFTO_MAC("01abcde042", valores, formato, true));
        // This reading keys the values by format name and counter instead of field name: NUMERO
        // has counter 3, so K_3.
        QCOMPARE(valores.item("K_3").toString(), QStringLiteral("042"));
        // A given name is used without identification; the print module's reading ignores it.
        formato = "L";
        // NUMERO is obligatory and blank in this record, so the reading fails, and the given name
        // is kept.
        QVERIFY(!fichero.booRecuperarValoresRegistro("01abcde   ", valores, formato, true, false,
                                                     &errores));
        QCOMPARE(formato, QStringLiteral("L"));
        formato = "L";
        QVERIFY(fichero.booRecuperarValoresRegistroModuloImpresion("01abcde042", valores, formato,
                                                                   true));
        QCOMPARE(formato, QStringLiteral("K"));
        QCOMPARE(recorder->texts(), QStringList());
    }

    void contadorRepetido()
    {
        auto f = formatoK();
        // Gives NUMERO the counter of TEXTO, so both would be stored under K_2.
        f->colCampos.item("NUMERO").objectAs<clsFPCampo>()->lngContador = 2;
        platform::ScopedMessageRecorder recorder;
        runtime::Collection valores;
        f->ObtenerValores("01abcde042", valores);
        QCOMPARE(recorder->titles(), QStringList{"Obtener Valores"});
        // The repeated key is refused with a message and the first value stays, which leaves TIPO
        // and TEXTO.
        QCOMPARE(valores.count(), 2);
        QCOMPARE(valores.item("K_2").toString(), QStringLiteral("abcde"));
    }

    void datosFormato()
    {
        auto f = formatoK();
        f->colCampos.item("TEXTO").objectAs<clsFPCampo>()->booImportable = false;
        runtime::Collection filas;
        f->ObtenerDatosFormato(filas);
        QCOMPARE(filas.count(), 3);
        const QStringList segunda = textos(*filas[2].toCollection());
        QCOMPARE(segunda.size(), 13);
        // The columns are those of the engine's ObtenerDatosFormato: format, row number, first and
        // last position, length and type, with the name eighth. TEXTO ends at 3 + 5 - 1 = 7.
        QCOMPARE(segunda.mid(0, 8), (QStringList{"K", "2", "3", "7", "5", "TXT", "", "TEXTO"}));
        // The last column carries the mark of a field that is not importable, in the words that
        // the engine's attribute text uses.
        QCOMPARE(segunda.last(), QStringLiteral("IMPORTACION_OCULTO"));
        // A hidden field reads as "" unless asked.
        runtime::Collection valores;
        // The last argument keys the values by field name; without it, as in contadorRepetido, the
        // keys are K_1, K_2 and so on.
        f->ObtenerValores("01abcde042", valores, false, true);
        QCOMPARE(valores.item("TEXTO").toString(), QString());
        f->ObtenerValores("01abcde042", valores, true, true);
        QCOMPARE(valores.item("TEXTO").toString(), QStringLiteral("abcde"));
    }
};

QZ_REGISTER_TEST(tst_clsFPRegistros)
#include "tst_clsFPRegistros.moc"
