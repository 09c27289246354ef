/*
 * Checks the string helpers that split a text at a separator, break it into a collection of pieces
 * and fit it to a fixed width. Three slots are table driven: Qt Test calls the slot ending in
 * _data first, then runs its namesake once per row, where QFETCH reads the columns by name and
 * exact type. Output arguments start with junk values, so old content left behind makes a row
 * fail. The two slots without a table also record the messages raised by a repeated key and a
 * negative width.
 */
#include "Colecciones.h"
#include "TestRegistry.h"
#include "common/FuncionesCadenas.h"
#include "platform/MessageService.h"

#include <QTest>

using runtime::Collection;
using testsupport::textos;

class tst_FuncionesCadenas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- Splitting ----

    void dividirCadena_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("separador");
        QTest::addColumn<bool>("recortar");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<QString>("primero");
        QTest::addColumn<QString>("resto");
        // The cut falls at the first separator and later ones stay in the remainder.
        QTest::newRow("corte") << "a|b|c"
                               << "|" << false << true << "a"
                               << "b|c";
        QTest::newRow("separador vacio") << "a|b"
                                         << "" << false << true << "a"
                                         << "b";
        // The separator is not matched as a whole, since ",;" never occurs in the text, and the
        // earlier ";" does not cut either. Only its first character counts, so the comma splits
        // "a;b,c" into "a;b" and "c".
        QTest::newRow("separador largo") << "a;b,c"
                                         << ",;" << false << true << "a;b"
                                         << "c";
        QTest::newRow("mayusculas cuentan") << "aXbxc"
                                            << "x" << false << true << "aXb"
                                            << "c";
        QTest::newRow("al final") << "ab "
                                  << " " << false << true << "ab"
                                  << "";
        QTest::newRow("al principio") << " ab"
                                      << " " << false << true << ""
                                      << "ab";
        // A missing separator is still a success: the whole text becomes the first part.
        QTest::newRow("sin separador") << "ab"
                                       << " " << false << true << "ab"
                                       << "";
        // The only row that returns false. Both outputs must still be cleared, not left at "x" and
        // "y".
        QTest::newRow("vacio") << ""
                               << " " << false << false << ""
                               << "";
        QTest::newRow("recortando") << " a | b "
                                    << "|" << true << true << "a"
                                    << "b";
    }

    void dividirCadena()
    {
        QFETCH(QString, texto);
        QFETCH(QString, separador);
        QFETCH(bool, recortar);
        QFETCH(bool, resultado);
        QFETCH(QString, primero);
        QFETCH(QString, resto);
        QString p = "x", r = "y";
        QCOMPARE(common::FuncionesCadenas::DividirCadena(texto, separador, p, r, recortar),
                 resultado);
        QCOMPARE(p, primero);
        QCOMPARE(r, resto);
    }

    void descomponerCadena_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("minimo");
        QTest::addColumn<bool>("recortar");
        QTest::addColumn<QStringList>("piezas");
        QTest::newRow("recortando")
            << "UNO  DOS TRES" << 0 << true << QStringList{"UNO", "DOS", "TRES"};
        QTest::newRow("sin recortar")
            << "UNO  DOS TRES" << 0 << false << QStringList{"UNO", "", "DOS", "TRES"};
        // Trimming drops the empty piece between two separators, but a leading separator still
        // yields an empty first piece.
        QTest::newRow("blanco delante")
            << " GARCIA LOPEZ" << 0 << true << QStringList{"", "GARCIA", "LOPEZ"};
        QTest::newRow("blanco detras")
            << "GARCIA LOPEZ " << 0 << true << QStringList{"GARCIA", "LOPEZ"};
        QTest::newRow("vacio") << "" << 0 << true << QStringList();
        // The minimum pads the collection with empty pieces until it holds that many.
        QTest::newRow("vacio minimo 3") << "" << 3 << true << QStringList(3, QString());
        QTest::newRow("una palabra minimo 3") << "UNA" << 3 << false << QStringList{"UNA", "", ""};
        // A trailing separator ends a piece without opening another, so a lone blank gives one
        // empty piece, not two.
        QTest::newRow("solo separador") << " " << 0 << false << QStringList{""};
    }

    void descomponerCadena()
    {
        QFETCH(QString, texto);
        QFETCH(int, minimo);
        QFETCH(bool, recortar);
        QFETCH(QStringList, piezas);
        Collection c;
        c.add("anterior");
        common::FuncionesCadenas::DescomponerCadena(texto, " ", c, int16_t(minimo), recortar,
                                                    false);
        QCOMPARE(textos(c), piezas);
    }

    // With the last argument true the pieces also serve as keys. The second "a" is refused with
    // one message, and the split carries on to store "c". Key lookup ignores case, hence "B" finds
    // "b".
    void descomponerComoClaves()
    {
        platform::ScopedMessageRecorder recorder;
        Collection c;
        common::FuncionesCadenas::DescomponerCadena("a,b,a,c", ",", c, 0, false, true);
        // The extra parentheses keep the preprocessor from splitting the braced list at its
        // commas.
        QCOMPARE(textos(c), (QStringList{"a", "b", "c"}));
        QVERIFY(c.contains("B"));
        QCOMPARE(recorder->titles(),
                 QStringList{"Funciones generales de cadenas de caracteres:DescomponerCadena"});
    }

    // ---- Justification ----

    void justificar_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("alineacion");
        QTest::addColumn<int>("ancho");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("derecha") << "  abc " << 31 << 10 << 6 << "   abc";
        QTest::newRow("izquierda") << "  abc " << 31 << 11 << 6 << "abc   ";
        // The text is trimmed before it is padded. Three blanks remain for "abc" in width 6, and
        // the odd one goes to the right.
        QTest::newRow("centro") << "  abc " << 31 << 12 << 6 << " abc  ";
        // An alignment other than 10, 11 or 12 trims the text but adds no padding.
        QTest::newRow("otra alineacion") << "  abc " << 31 << 13 << 6 << "abc";
        QTest::newRow("cortar texto") << "abcdefgh" << 31 << 11 << 5 << "abcde";
        // Cutting comes before the final trim: "AB CD" becomes "AB " at width 3, loses its blank
        // and is then aligned right.
        QTest::newRow("cortar y recortar") << "AB CD" << 31 << 10 << 3 << " AB";
        // Type 33 drops the sign and pads with zeros where type 31 pads with blanks.
        QTest::newRow("numero sin signo") << "-123" << 33 << 10 << 6 << "000123";
        // Type 33 keeps the last characters when cutting, whereas type 31 keeps the first ones.
        QTest::newRow("numero cortado") << "123456" << 33 << 12 << 4 << "3456";
        QTest::newRow("numero a la izquierda") << "12" << 33 << 11 << 4 << "1200";
        QTest::newRow("ancho cero") << "abc" << 33 << 10 << 0 << "";
    }

    void justificar()
    {
        QFETCH(QString, texto);
        QFETCH(int, tipo);
        QFETCH(int, alineacion);
        QFETCH(int, ancho);
        QFETCH(QString, resultado);
        QCOMPARE(common::FuncionesCadenas::strJustificar(texto, int16_t(tipo), int16_t(alineacion),
                                                         ancho),
                 resultado);
        // varJustificar takes no type and must agree with strJustificar for type 31, so the other
        // rows skip it.
        if (tipo == 31)
            QCOMPARE(common::FuncionesCadenas::varJustificar(texto, int16_t(alineacion), ancho)
                         .toString(),
                     resultado);
    }

    // A negative width raises one message, yet the result is still trimmed and stripped of its
    // sign, without padding.
    void justificarAnchoNegativo()
    {
        platform::ScopedMessageRecorder recorder;
        QCOMPARE(common::FuncionesCadenas::strJustificar(" +12 ", 33, 10, -1),
                 QStringLiteral("12"));
        QCOMPARE(recorder->titles(),
                 QStringList{"Funciones generales de cadenas de caracteres:strJustificar"});
    }
};

// Q_OBJECT sits in a .cpp file, so the moc output has to be included after the class definition.
QZ_REGISTER_TEST(tst_FuncionesCadenas)
#include "tst_FuncionesCadenas.moc"
