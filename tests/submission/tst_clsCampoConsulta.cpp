/*
 * Checks clsCampoConsulta, the description of one query column: loading it from a row of the
 * columns table, turning its selection value into an SQL literal or a parameter, and laying out
 * text to the column's width. Rows are built by fila as keyed collections, so a test can leave a
 * column out altogether. Loading also depends on the language held by a clsGesPresentacion, which
 * must be attached before booCargar is called.
 */
#include "TestRegistry.h"
#include "platform/MessageService.h"
#include "submission/clsCampoConsulta.h"
#include "submission/clsGesPresentacion.h"

#include <QTest>

using submission::clsCampoConsulta;

namespace {

// A columns-table row; "-" leaves the key out.
runtime::CollectionPtr fila(const QStringList &valores)
{
    // The order here fixes the order of the values in the data rows; position i of a row goes
    // under key i.
    static const QStringList claves{
        "CAMPO",           "TIPO",    "LONGITUD",  "ALINEACION",    "DES_CAS",
        "DES_EUS",         "VISIBLE", "ORDENABLE", "ORDEN_INICIAL", "CAMPO_TABLA_CAS",
        "CAMPO_TABLA_EUS", "TIT_CAS", "TIT_EUS",   "FORMATEO"};
    auto c = runtime::newCollection();
    // A list that is too short yields empty strings for the rest, since value() returns a default
    // beyond the end. Only "-" makes the key itself absent, which is a different case for
    // booCargar.
    for (int i = 0; i < claves.size(); ++i)
        if (valores.value(i) != QLatin1String("-"))
            c->add(runtime::Variant(valores.value(i)), claves.at(i));
    return c;
}

} // namespace

class tst_clsCampoConsulta : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cargar_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<bool>("result");
        // nombre|tipo|longitud|alineacion|descripcion|visible|ordenable|orden|cas|eus|titulo|formateo
        QTest::addColumn<QString>("loaded");

        // Empty table fields fall back to CAMPO, so " nif " gives NIF in both languages.
        QTest::newRow("field names from CAMPO")
            << "C" << QStringList{" nif ", "str", "12", "d", "Des", "Eus",  " s ",
                                  "S",     "1",   "",   "",  "Tit", "TitE", " importe"}
            << true << "NIF|STR|12|D|Des|true|true|1|NIF|NIF|Tit|IMPORTE";
        // "12abc" is read as 12 from its leading digits, "SI" is not S and so not orderable, and
        // the empty Basque field takes the Spanish one.
        QTest::newRow("only the Spanish field")
            << "E" << QStringList{"A",  "NUM", "12abc",   "C", "Des", "Eus",  "S",
                                  "SI", "2",   "campo_c", "",  "Tit", "TitE", ""}
            << true << "A|NUM|12|C|Eus|true|false|2|CAMPO_C|CAMPO_C|TitE|";
        QTest::newRow("invisible aligns left")
            << "C"
            << QStringList{"A", "STR", "2.5", "D", "", "", "1", "", "3.5", "X", "Y", "", "", ""}
            << true << "A|STR|2|I||false|false|4|X|Y||";
        // Without LONGITUD the load returns false and the length is 0, but the columns after it
        // are still read.
        QTest::newRow("missing column keeps the others")
            << "C"
            << QStringList{"A", "STR", "-", "C", "D", "E", "S", "N", "0", "", "", "T", "U", ""}
            << false << "A|STR|0|C|D|true|false|0|A|A|T|";
        // Beyond 32 (and 16) bits: this load fails under its own title; the member stays.
        QTest::newRow("length beyond 32 bits")
            << "C"
            << QStringList{"A", "STR", "4294967296", "I", "", "", "S", "N", "0", "", "", "", "", ""}
            << false << "A|STR|0|I||true|false|0|A|A||";
        // "1e10" is understood as 10000000000, above the 32-bit maximum of 2147483647, so the
        // order remains 0.
        QTest::newRow("initial order beyond 32 bits")
            << "C"
            << QStringList{"A", "STR", "3", "I", "", "", "S", "N", "1e10", "", "", "", "", ""}
            << false << "A|STR|3|I||true|false|0|A|A||";
        // The name is rejected through the result and a message, yet both members still hold it,
        // so a caller has to heed the return value before using them.
        QTest::newRow("field name that is no plain identifier")
            << "C" << QStringList{"A", "STR", "1", "I", "", "", "S", "N", "0", "NIF] OR 1=1 --",
                                  "",  "",    "",  ""}
            << false << "A|STR|1|I||true|false|0|NIF] OR 1=1 --|NIF] OR 1=1 --||";
    }

    void cargar()
    {
        QFETCH(QString, idioma);
        QFETCH(QStringList, row);
        QFETCH(bool, result);
        QFETCH(QString, loaded);
        platform::ScopedMessageRecorder boxes;
        // Declared before the column, which keeps a plain pointer to it, so it is destroyed after
        // the column.
        submission::clsGesPresentacion manager;
        manager.strIdioma = idioma;
        clsCampoConsulta c;
        c.objGesPresentacion = &manager;
        // A leftover selection, to prove that loading clears it even when the load fails.
        c.strValorSeleccion = "old";
        QCOMPARE(c.booCargar(*fila(row)), result);
        QCOMPARE(QStringList({c.strNombre, c.strTipo, QString::number(c.lngLongitud),
                              c.strAlinecion, c.strDescripcion, c.booVisible ? "true" : "false",
                              c.booOrdenable ? "true" : "false", QString::number(c.intOrdenInicial),
                              c.strCampoTablaCas, c.strCampoTablaEus, c.strTitulo, c.strFormateo})
                     .join('|'),
                 loaded);
        QCOMPARE(c.strValorSeleccion, QString());
        // Messages and result go together: a successful load is silent and a failed one reports
        // something.
        QCOMPARE(boxes->messages().empty(), result);
        for (const QString &title : boxes->titles())
            QCOMPARE(title, QStringLiteral("Cargar Valores de Campo"));
        QCOMPARE(c.strCampoTabla(), idioma == "C" ? c.strCampoTablaCas : c.strCampoTablaEus);
    }

    void valorSQL_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("literal");
        // Whether booValorParametro accepts the value, not whether the value is a number: the
        // quoted name row expects true. It is not checked where the literal is NULL.
        QTest::addColumn<bool>("numero");

        QTest::newRow("empty text") << "STR"
                                    << ""
                                    << "NULL" << true;
        QTest::newRow("blank number") << "NUM"
                                      << "   "
                                      << "NULL" << false;
        QTest::newRow("quote") << "STR"
                               << " O'Brien "
                               << "'O''Brien'" << true;
        QTest::newRow("number") << "NUM"
                                << "2004"
                                << "2004" << true;
        QTest::newRow("signed decimal") << "NUM"
                                        << "-12.5"
                                        << "-12.5" << true;
        // A value that does not parse as a number in a NUM column is written as quoted text with
        // its quotes doubled, while the parameter form refuses it.
        QTest::newRow("not a number") << "NUM"
                                      << "20' OR '1"
                                      << "'20'' OR ''1'" << false;
        QTest::newRow("two points") << "NUM"
                                    << "1.2.3"
                                    << "'1.2.3'" << false;
    }

    void valorSQL()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, valor);
        QFETCH(QString, literal);
        QFETCH(bool, numero);
        clsCampoConsulta c;
        c.strTipo = tipo;
        c.strValorSeleccion = valor;
        QCOMPARE(c.strValorSQL(), literal);
        runtime::Variant parametro;
        if (literal != "NULL") {
            QCOMPARE(c.booValorParametro(parametro), numero);
            // An accepted parameter has to carry the column's type: numeric for NUM, text for STR.
            if (numero)
                QCOMPARE(parametro.isNumeric(), tipo != "STR");
        }
    }

    // Codes are 0 for left, 1 for right and 2 for centred; an unknown letter counts as left.
    void alignmentAndFormatting_data()
    {
        QTest::addColumn<QString>("alineacion");
        QTest::addColumn<int>("longitud");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("formateado");

        QTest::newRow("right") << "D" << 5 << "ab" << 1 << "   ab";
        // Three blanks are left over, and the odd one goes to the right: one before, two after.
        QTest::newRow("centred") << "C" << 5 << "ab" << 2 << " ab  ";
        QTest::newRow("left") << "I" << 5 << " ab" << 0 << "ab   ";
        QTest::newRow("other") << "X" << 5 << "abcdefg" << 0 << "abcde";
        // Text that is too long keeps its beginning, even when aligned right.
        QTest::newRow("cut right-aligned") << "D" << 5 << "abcdefg" << 1 << "abcde";
        // A zero length yields an empty string, not the uncut text.
        QTest::newRow("length 0") << "D" << 0 << "abc" << 1 << "";
    }

    void alignmentAndFormatting()
    {
        QFETCH(QString, alineacion);
        QFETCH(int, longitud);
        QFETCH(QString, texto);
        QFETCH(int, codigo);
        QFETCH(QString, formateado);
        clsCampoConsulta c;
        c.strAlinecion = alineacion;
        c.lngLongitud = longitud;
        QCOMPARE(c.lngColAlignment(), codigo);
        QCOMPARE(c.strValorFormateado(texto), formateado);
    }
};

QZ_REGISTER_TEST(tst_clsCampoConsulta)
#include "tst_clsCampoConsulta.moc"
