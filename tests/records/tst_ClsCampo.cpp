/*
 * Checks a single ClsCampo: a field is built from a collection of CPO_ properties and asked for
 * the fixed-width text it writes to a record, given a raw value or a collection searched by
 * counter, position or name. The data-driven slots take their rows from the _data slot of the same
 * name. Where messages matter, a ScopedMessageRecorder is set up before the calls that report, and
 * its titles and texts are compared as whole lists, so an extra message fails too.
 */
#include "Ayudas.h"
#include "TestRegistry.h"
#include "platform/MessageService.h"
#include "records/ClsCampo.h"

#include <QTest>

using namespace ayudas;
using records::ClsCampo;

namespace {

// Passes the complete set of eleven property keys, because a missing key would report a message of
// its own and upset the recorder checks. The name goes in padded and in lower case on purpose: the
// tests below find the field as CAMPO, which shows that it is trimmed and put in upper case.
std::shared_ptr<ClsCampo> campo(const QString &tipo, int longitud, const QString &ciego = {},
                                bool obligatorio = false, int contador = 0,
                                const QString &objeto = {}, const QString &propiedad = {})
{
    auto c = std::make_shared<ClsCampo>();
    c->AsignarPropiedades(*conClaves({{"CPO_CON", QString::number(contador)},
                                      {"CPO_NOM", " campo "},
                                      {"CPO_TIP", tipo},
                                      {"CPO_LON", QString::number(longitud)},
                                      {"CPO_CIE", ciego},
                                      {"CPO_DEF", ""},
                                      {"CPO_DES", "Campo"},
                                      {"CPO_OBL", obligatorio ? "s" : ""},
                                      {"CPO_OBJ", objeto},
                                      {"CPO_PRO", propiedad},
                                      {"CPO_VIS", ""}}),
                          true);
    return c;
}

} // namespace

class tst_ClsCampo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatear_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("longitud");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aceptado");
        auto fila = [](const char *nombre, const char *tipo, int l, const QString &v,
                       const QString &t, bool ok) {
            QTest::newRow(nombre) << QString::fromLatin1(tipo) << l << v << t << ok;
        };
        // Text is trimmed, padded with blanks on the right and cut at the length without a
        // refusal: ABCDEFG in 5 gives ABCDE. Tabs and line breaks are taken out, not replaced, so
        // the letters around them close up.
        fila("TXT corto", "TXT", 5, "AB", "AB   ", true);
        fila("TXT largo", "TXT", 5, "ABCDEFG", "ABCDE", true);
        fila("TXT con blancos", "TXT", 5, "  a b  ", "a b  ", true);
        fila("TXT con controles", "TXT", 5, "a\tb\nc\r", "abc  ", true);
        fila("TXT de un byte cada letra", "TXT", 5, QStringLiteral("€ñ"), QStringLiteral("€ñ   "),
             true);
        // A letter that the code page lacks becomes a question mark and still fills one position,
        // so the record keeps its width.
        fila("TXT fuera de la pagina", "TXT", 3, QStringLiteral("ő"), "?  ", true);
        fila("NUM", "NUM", 5, "42", "00042", true);
        // The length is checked after the leading zeros are gone: 000123 has six digits but fits
        // in 5 as 00123. A number that is really too long is not cut as text is; it gives all
        // zeros and a refusal.
        fila("NUM ceros delante", "NUM", 5, "000123", "00123", true);
        fila("NUM largo", "NUM", 5, "123456", "00000", false);
        fila("NUM negativo", "NUM", 5, "-5", "00000", false);
        fila("NUM con mas", "NUM", 5, "+5", "00000", false);
        fila("NUM vacio", "NUM", 5, "", "00000", true);
        // The sign takes one of the five positions and leaves four for digits, so 42 becomes +0042
        // and 12345 is refused. The blanks around -42 are accepted here.
        fila("NUM+-", "NUM+-", 5, "42", "+0042", true);
        fila("NUM+- negativo", "NUM+-", 5, " -42 ", "-0042", true);
        fila("NUM+- vacio", "NUM+-", 5, "", "+0000", true);
        fila("NUM+- solo signo", "NUM+-", 5, "-", "+0000", false);
        fila("NUM+- largo", "NUM+-", 5, "12345", "+0000", false);
        // In the plus-only types the length counts digits alone: with 5, the two-character prefix,
        // the sign, five digits and the closing # make nine characters. In the +- types further
        // down the sign counts inside the length, so -42 in 5 gives -0042 between the marks, eight
        // characters in all.
        fila("NE+", "NE+", 5, "42", "*@+00042#", true);
        fila("INE+", "INE+", 3, "7", "*\\+007#", true);
        fila("NNE+", "NNE+", 5, "42", "*&+00042#", true);
        fila("NE+-", "NE+-", 5, "-42", "*@-0042#", true);
        fila("NNE+-", "NNE+-", 4, "-5", "*&-005#", true);
        fila("NE+ rechazado", "NE+", 5, "4x", "*@+00000#", false);
        // Nine positions hold the sign, four integer digits, the point and three decimals. That is
        // why 12345.1 is refused, and a leading blank is refused too, unlike in NUM+-.
        fila("DEC3+-", "DEC3+-", 9, "-1.5", "-0001.500", true);
        fila("DEC3+- sin entero", "DEC3+-", 9, ".5", "+0000.500", true);
        fila("DEC3+- con blanco", "DEC3+-", 9, " 1.5", "+0000.000", false);
        fila("DEC3+- entero largo", "DEC3+-", 9, "12345.1", "+0000.000", false);
        // The value is written in hundredths without a point: 123.4 becomes 12340 and is padded to
        // 012340. At most two significant decimals are taken: 12.345 is refused rather than
        // rounded, while 12.3400 loses its closing zeros and passes as 1234. Unlike NUM, the
        // unsigned type accepts a plus sign and leaves it out of the text.
        fila("CENT", "CENT", 6, "123.4", "012340", true);
        fila("CENT dos decimales", "CENT", 6, "12.34", "001234", true);
        fila("CENT coma", "CENT", 6, "12,34", "000000", false);
        fila("CENT negativo", "CENT", 6, "-1", "000000", false);
        fila("CENT con mas", "CENT", 6, "+1", "000100", true);
        fila("CENT+-", "CENT+-", 6, "-12.5", "-01250", true);
        fila("CENT+- vacio", "CENT+-", 6, "", "+00000", true);
        fila("CENT+- sin redondeo", "CENT+-", 6, "12.345", "+00000", false);
        fila("CENT+- ceros al final", "CENT+-", 6, "12.3400", "+01234", true);
    }

    void formatear()
    {
        QFETCH(QString, tipo);
        QFETCH(int, longitud);
        QFETCH(QString, valor);
        QFETCH(QString, texto);
        QFETCH(bool, aceptado);
        auto c = campo(tipo, longitud);
        platform::ScopedMessageRecorder recorder;
        // Starts as the opposite of the expected result, so a call that leaves the flag untouched
        // fails the comparison.
        bool ok = !aceptado;
        QCOMPARE(c->strFormatearValorFichero(valor, &ok), texto);
        QCOMPARE(ok, aceptado);
        // The real length includes prefix, sign and closing mark, so it can exceed the declared
        // one: 9 for NE+ with length 5. It holds for refused values as well, whose zeros keep the
        // full width.
        QCOMPARE(int(texto.size()), c->lngLongRealCampo());
        QCOMPARE(recorder->titles(),
                 aceptado ? QStringList() : QStringList{"Formatear Valor Fichero"});
    }

    void tipoDesconocido()
    {
        auto c = campo("XYZ", 3);
        platform::ScopedMessageRecorder recorder;
        bool ok = false;
        // An unknown type is handled as text and accepted: ab is padded to three characters. The
        // only trace is the message, which has neither title nor icon.
        QCOMPARE(c->strValorFichero_Col(*lista({"ab"}), 1, &ok), QStringLiteral("ab "));
        QVERIFY(ok);
        // Once for the default, once for the formatting.
        QCOMPARE(recorder->texts(),
                 (QStringList(2, QStringLiteral("Tipo de campo desconocido 'XYZ'"))));
        QCOMPARE(recorder->messages().front().icon, platform::Icon::None);
        QCOMPARE(recorder->titles(), QStringList(2, QString()));
    }

    void valorPorDefecto_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("ciego");
        QTest::addColumn<QString>("defecto");
        QTest::newRow("NUM") << "NUM"
                             << ""
                             << "0";
        // The word filler has no effect on a numeric type: the default is still 0.
        QTest::newRow("NE+") << "NE+"
                             << "filler"
                             << "0";
        QTest::newRow("NUM+-") << "NUM+-"
                               << ""
                               << "+0";
        QTest::newRow("DEC3+-") << "DEC3+-"
                                << ""
                                << "+0.000";
        QTest::newRow("CENT") << "CENT"
                              << ""
                              << "";
        // For a text, filler means blank, whatever its case and surrounding blanks. Another fixed
        // value is trimmed and put in upper case, as the next row shows.
        QTest::newRow("TXT FILLER") << "TXT"
                                    << " Filler "
                                    << "";
        QTest::newRow("fijo en mayusculas") << "TXT"
                                            << " ab "
                                            << "AB";
    }

    void valorPorDefecto()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, ciego);
        QFETCH(QString, defecto);
        QCOMPARE(campo(tipo, 6, ciego)->strValorPorDefecto(), defecto);
    }

    void porContador()
    {
        platform::ScopedMessageRecorder recorder;
        bool ok = true;
        // A mandatory text whose counter is missing: both messages, blanks, refused.
        auto c = campo("TXT", 4, "", true, 5, "DECLARANTE", "NIF");
        // The field looks for key K_5 and the map has only K_6. The text still comes back at full
        // width, four blanks, so only the flag tells the caller that the mandatory value is
        // missing.
        QCOMPARE(c->strValorFichero_PorContador(*conClaves({{"K_6", "x"}}), &ok),
                 QStringLiteral("    "));
        QVERIFY(!ok);
        QCOMPARE(recorder->texts(),
                 (QStringList{"El campo CAMPOes obligatorio. No tiene valor",
                              "No se encuentra el contador '5' en el objeto 'DECLARANTE'."}));
        QCOMPARE(recorder->titles(), (QStringList{"Carga Maestro", "Valor Fichero"}));
        recorder->clear();

        // Counter 0 keeps its fixed value; a counter takes the map's value over it.
        QCOMPARE(
            campo("TXT", 3, "R01")->strValorFichero_PorContador(*conClaves({{"K_0", "X"}}), &ok),
            QStringLiteral("R01"));
        QVERIFY(ok);
        // The fixed value R01 gives way to the map because the counter is not 0. The key is
        // written k_4 here, so the search must ignore case.
        QCOMPARE(campo("TXT", 3, "R01", false, 4)
                     ->strValorFichero_PorContador(*conClaves({{"k_4", "abc"}})),
                 QStringLiteral("abc"));
        // A value that is no text counts as missing.
        auto nulo = runtime::newCollection();
        nulo->add(runtime::Variant::null(), "K_4");
        // The field is not mandatory, so the missing value is reported but accepted, and the
        // default 0 fills the width. The list checked below holds this one message, which also
        // proves that the two lookups before it were silent.
        QCOMPARE(campo("NUM", 3, "", false, 4)->strValorFichero_PorContador(*nulo, &ok),
                 QStringLiteral("000"));
        QVERIFY(ok);
        QCOMPARE(recorder->texts(),
                 QStringList{"No se encuentra el contador '4' en el objeto ''."});
    }

    void porPosicionYNombre()
    {
        platform::ScopedMessageRecorder recorder;
        // Positions count from 1. Position 2 of a one-item list falls back to the default 0,
        // padded to 000, without a message.
        QCOMPARE(campo("NUM", 3)->strValorFichero_Col(*lista({"1"}), 2), QStringLiteral("000"));
        // By position, the item found wins over the fixed value 7 even with counter 0, unlike the
        // lookup by counter above.
        QCOMPARE(campo("NUM", 3, "7")->strValorFichero_Col(*lista({"1", "2"}), 2),
                 QStringLiteral("002"));
        Collection vacia;
        QCOMPARE(campo("NUM+-", 3)->strValorFichero_PorNombre(vacia), QStringLiteral("+00"));
        QCOMPARE(campo("TXT", 2)->strValorFichero_PorNombre(*conClaves({{"CAMPO", "xy"}})),
                 QStringLiteral("xy"));
        QCOMPARE(recorder->texts(), QStringList());
        bool ok = true;
        // With an object named and the key absent, the lookup reports twice under the same title,
        // yet the blanks are accepted because the field is not mandatory.
        QCOMPARE(campo("TXT", 2, "", false, 0, "LINEA")
                     ->strValorFichero_PorNombre(*conClaves({{"OTRO", "xy"}}), &ok),
                 QStringLiteral("  "));
        QVERIFY(ok);
        QCOMPARE(recorder->titles(), (QStringList{"Valor Fichero", "Valor Fichero"}));
        QCOMPARE(recorder->texts().last(),
                 QStringLiteral("No se encuentra el Campo 'CAMPO' en el objeto 'LINEA'."));
    }

    void comprobacionesDeCaracteres_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("numerico");
        QTest::addColumn<bool>("conSigno");
        QTest::addColumn<bool>("decimal3");
        // The checks disagree on empty text: it passes as plain digits and as a decimal, but not
        // as a signed number, which needs at least one digit after the sign.
        QTest::newRow("vacio") << "" << true << false << true;
        QTest::newRow("digitos") << "0123" << true << false << false;
        QTest::newRow("blanco") << " 1" << false << false << false;
        QTest::newRow("signo solo") << "+" << false << false << true;
        QTest::newRow("signo y digitos") << "-12" << false << true << true; // no room for a point
        QTest::newRow("decimal") << "+0001.500" << false << false << true;
        QTest::newRow("decimal cero") << "-0.000" << false << false << true;
        QTest::newRow("decimal con coma") << "+0001,500" << false << false << false;
        QTest::newRow("decimal sin signo") << "00001.500" << false << false << false;
        // The point must stand just before the last three characters; here four digits follow it.
        QTest::newRow("punto corrido") << "+001.5000" << false << false << false;
    }

    void comprobacionesDeCaracteres()
    {
        QFETCH(QString, texto);
        QFETCH(bool, numerico);
        QFETCH(bool, conSigno);
        QFETCH(bool, decimal3);
        QCOMPARE(ClsCampo::booEsNumerico(texto), numerico);
        QCOMPARE(ClsCampo::booEsNumericoConSigno(texto), conSigno);
        QCOMPARE(ClsCampo::booEsNumericoDecimal(texto, 3), decimal3);
    }

    void descomponerNumero_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("partes");
        // The parts are sign, integer and decimals, stripped of padding zeros: +0120.500 gives +,
        // 120 and 5. An all-zero part keeps one 0, while an absent one stays empty, as the integer
        // of .5 does.
        QTest::newRow("entero") << "007" << true << QStringList{"", "7", ""};
        QTest::newRow("ceros") << "-000.000" << true << QStringList{"-", "0", "0"};
        QTest::newRow("decimales") << "+0120.500" << true << QStringList{"+", "120", "5"};
        QTest::newRow("sin entero") << ".5" << true << QStringList{"", "", "5"};
        QTest::newRow("blanco delante") << " 1" << false << QStringList{"", "", ""};
        QTest::newRow("dos puntos") << "1.2.3" << false << QStringList{"", "1", "2"};
        QTest::newRow("signo en medio") << "1-2" << false << QStringList{"", "1", ""};
    }

    void descomponerNumero()
    {
        QFETCH(QString, valor);
        QFETCH(bool, ok);
        QFETCH(QStringList, partes);
        QString signo, entero, decimal;
        QCOMPARE(ClsCampo::booDescomponerNumero(valor, ".", signo, entero, decimal), ok);
        // After a refusal the parts are not compared, so the values listed in the refused rows are
        // not checked and callers should not rely on them.
        if (ok)
            QCOMPARE((QStringList{signo, entero, decimal}), partes);
    }

    void quitarCeros()
    {
        // A run of zeros is reduced to a single 0, never to nothing; only empty input gives empty
        // output. The right-hand version touches closing zeros alone, so 05 stays as it is.
        QCOMPARE(ClsCampo::strQuitarCerosIzquierda("000"), QStringLiteral("0"));
        QCOMPARE(ClsCampo::strQuitarCerosIzquierda("0120"), QStringLiteral("120"));
        QCOMPARE(ClsCampo::strQuitarCerosIzquierda(""), QString());
        QCOMPARE(ClsCampo::strQuitarCerosDerecha("500"), QStringLiteral("5"));
        QCOMPARE(ClsCampo::strQuitarCerosDerecha("000"), QStringLiteral("0"));
        QCOMPARE(ClsCampo::strQuitarCerosDerecha("05"), QStringLiteral("05"));
    }

    void propiedadQueFalta()
    {
        platform::ScopedMessageRecorder recorder;
        ClsCampo c;
        // Four of the eleven keys are given. The counter does not fit in 32 bits and ends as 0
        // with one message; each of the seven absent keys adds another, which makes the eight
        // counted below. Loading goes on after each of them, so the length and the mandatory mark
        // are still set.
        c.AsignarPropiedades(
            *conClaves(
                {{"CPO_CON", "99999999999"}, {"CPO_NOM", "a"}, {"CPO_LON", "4"}, {"CPO_OBL", "S"}}),
            true);
        QCOMPARE(c.lngContador(), 0);
        QCOMPARE(c.strNombreCampo(), QStringLiteral("A"));
        QCOMPARE(c.strTipoCampo(), QStringLiteral(" "));
        QCOMPARE(c.intLongCampo(), int16_t(4));
        QVERIFY(c.booObligatorio());
        // The counter overflows; seven keys are missing.
        QCOMPARE(recorder->titles(), QStringList(8, QStringLiteral("Asignar Propiedades")));
    }
};

QZ_REGISTER_TEST(tst_ClsCampo)
#include "tst_ClsCampo.moc"
