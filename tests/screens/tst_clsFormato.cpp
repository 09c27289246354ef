/*
 * Loads clsFormato from a row of text columns and checks how each generic format reads, fixes or
 * ignores them. The helper fila makes such a row from a short list of changes, booCargar reads it,
 * and campos turns the resulting fields into one line that can be compared whole. Messages are
 * recorded, because a warning does not make the load fail, while an absent column does.
 */
#include "TestRegistry.h"
#include "platform/MessageService.h"
#include "screens/clsFormato.h"

#include <QTest>

using screens::clsFormato;

namespace {

// The columns that fila puts in a row. A name in its changes that is not listed here is dropped
// without notice.
const char *const kColumnas[] = {
    "FORMATO",          "FORMATO_GENERICO",   "SEPARADORES_MILES", "SIGNO",      "LONGITUD",
    "DECIMALES",        "CEROS_IZQUIERDA",    "CEROS_DERECHA",     "MAYUSCULAS", "MOSTRAR_CERO",
    "PUNTO_COMA",       "CUALQUIER_CARACTER", "ALFABETICOS",       "DIGITOS",    "ESPACIOS",
    "OTROS_CARACTERES", "PROHIBIDOS"};

// A row with every column empty but the name, then "COLUMN=value" pairs split by ";".
runtime::Collection fila(const QString &cambios, const QString &sinColumna = QString())
{
    QMap<QString, QString> valores;
    valores.insert(QStringLiteral("FORMATO"), QStringLiteral("F1"));
    // Skipping empty parts lets an empty string mean no changes. A value cannot contain a
    // semicolon, but its blanks are kept, so trimming by the class can be tested.
    for (const QString &c : cambios.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype at = c.indexOf(QLatin1Char('='));
        valores.insert(c.left(at), c.mid(at + 1));
    }
    runtime::Collection r;
    for (const char *columna : kColumnas) {
        const QString k = QLatin1String(columna);
        if (k != sinColumna)
            r.add(valores.value(k), k);
    }
    return r;
}

// Puts the fields in a fixed order with flags as 0 or 1. lngNumeroMaximoDigitos is not included.
QString campos(const clsFormato &f)
{
    auto b = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    return QStringLiteral("%1|%2|len=%3|dec=%4|signo=%5|miles=%6|izq=%7|der=%8|cero=%9|punto=%10|"
                          "may=%11|cualq=%12|alfa=%13|dig=%14|esp=%15|otros=%16|proh=%17")
        .arg(f.strFormato, f.strFormatoGenerico)
        .arg(f.lngLongitud)
        .arg(f.lngDecimales)
        .arg(b(f.booSigno), b(f.booSeparadoresMiles), b(f.booCerosIZQ), b(f.booCerosDER),
             b(f.booMostrarCero), b(f.booPuntoComa), b(f.booMayusculas), b(f.booCualquierCaracter),
             b(f.booAlfabeticos))
        .arg(b(f.booDigitos), b(f.booEspacios), f.strOtrosCaracteres, f.strProhibidos);
}

} // namespace

class tst_clsFormato : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initialValues()
    {
        clsFormato f;
        // These values matter later: a format that does not read a column leaves its field as it
        // is here, as with signo=1 for dates.
        QCOMPARE(campos(f),
                 QStringLiteral("||len=0|dec=0|signo=1|miles=0|izq=0|der=0|cero=0|"
                                "punto=0|may=0|cualq=1|alfa=0|dig=0|esp=0|otros=|proh="));
        QCOMPARE(f.lngNumeroMaximoDigitos, 0);
    }

    void booCargar_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("boxes"); // "title: text"

        const QString conflicto = QStringLiteral(
            "Cargar Formato: Error al cargar el formato de pantalla 'F1'\r\nEn un campo del tipo "
            "'TEXTO' si ha marcado la opción 'Cualquier Caracter', no puede utilizar ninguna de "
            "las siguientes opciones: 'Alfabetico', 'Digitos', 'Espacios', 'Otros Caracteres'.");

        // Name and generic format are trimmed and put in upper case. An empty length becomes 21
        // and decimals are 2 whatever the row says, so the 5 is lost; zeros to the left are not
        // read.
        QTest::newRow("importe lower case with blank, empty length")
            << "FORMATO= imp2 ;FORMATO_GENERICO=importe ;SIGNO=N;SEPARADORES_MILES=S;DECIMALES=5;"
               "MOSTRAR_CERO=x;PUNTO_COMA=S;CEROS_IZQUIERDA=S"
            << "IMP2|IMPORTE|len=21|dec=2|signo=0|miles=1|izq=0|der=0|cero=1|punto=1|may=0|"
               "cualq=1|alfa=0|dig=0|esp=0|otros=|proh="
            << QStringList();
        // Zero counts as no length and also gives 21. The empty SIGNO is read as no, which
        // replaces the initial yes.
        QTest::newRow("importe length 0")
            << "FORMATO_GENERICO=IMPORTE;LONGITUD=0"
            << "F1|IMPORTE|len=21|dec=2|signo=0|miles=0|izq=0|der=0|"
               "cero=0|punto=0|may=0|cualq=1|alfa=0|dig=0|esp=0|otros=|proh="
            << QStringList();
        QTest::newRow("importe length 15")
            << "FORMATO_GENERICO=IMPORTE;LONGITUD=15;SIGNO=S"
            << "F1|IMPORTE|len=15|dec=2|signo=1|miles=0|izq=0|"
               "der=0|cero=0|punto=0|may=0|cualq=1|alfa=0|dig=0|esp=0|otros=|proh="
            << QStringList();
        // A negative length is cut to 0 after the default has been decided, so it does not turn
        // into 21.
        QTest::newRow("importe negative length is 0, not 21")
            << "FORMATO_GENERICO=IMPORTE;LONGITUD=-3"
            << "F1|IMPORTE|len=0|dec=2|signo=0|miles=0|izq=0|der=0|cero=0|punto=0|may=0|cualq=1|"
               "alfa=0|dig=0|esp=0|otros=|proh="
            << QStringList();
        // Here decimals do come from the row, and MAYUSCULAS is ignored.
        QTest::newRow("numero negative length")
            << "FORMATO_GENERICO=NUMERO;LONGITUD=-3;DECIMALES=2;SIGNO=S;MAYUSCULAS=S"
            << "F1|NUMERO|len=0|dec=2|signo=1|miles=0|izq=0|der=0|cero=0|punto=0|may=0|cualq=1|"
               "alfa=0|dig=0|esp=0|otros=|proh="
            << QStringList();
        // The length is fixed at 10, and SIGNO=N has no effect because this format does not read
        // it. The time format below likewise fixes 8.
        QTest::newRow("fecha ignores length")
            << "FORMATO_GENERICO=FECHA;LONGITUD=99;SIGNO=N"
            << "F1|FECHA|len=10|dec=0|signo=1|miles=0|izq=0|"
               "der=0|cero=0|punto=0|may=0|cualq=1|alfa=0|dig=0|esp=0|otros=|proh="
            << QStringList();
        QTest::newRow("hora") << "FORMATO_GENERICO=HORA;LONGITUD=3"
                              << "F1|HORA|len=8|dec=0|signo=1|miles=0|izq=0|der=0|cero=0|punto=0|"
                                 "may=0|cualq=1|alfa=0|dig=0|esp=0|otros=|proh="
                              << QStringList();
        QTest::newRow("codigo")
            << "FORMATO_GENERICO=CODIGO;LONGITUD=5;DECIMALES=1;CEROS_IZQUIERDA=S;"
               "MOSTRAR_CERO=S;SIGNO=N"
            << "F1|CODIGO|len=5|dec=1|signo=1|miles=0|izq=1|der=0|cero=1|"
               "punto=0|may=0|cualq=1|alfa=0|dig=0|esp=0|otros=|proh="
            << QStringList();
        // Character classes are read only when CUALQUIER_CARACTER is off. The length of 40 is not
        // taken over. Blanks are trimmed from the other characters but kept in the forbidden ones,
        // where a blank can be meant.
        QTest::newRow("texto, any character empty reads the classes")
            << "FORMATO_GENERICO=TEXTO;LONGITUD=40;MAYUSCULAS=S;DIGITOS=S;ESPACIOS=X;"
               "OTROS_CARACTERES= -/ ;PROHIBIDOS= %"
            << "F1|TEXTO|len=0|dec=0|signo=1|miles=0|izq=0|der=0|cero=0|punto=0|may=1|cualq=0|"
               "alfa=0|dig=1|esp=1|otros=-/|proh= %"
            << QStringList();
        // Two conflicting options still give a single message, and the classes stay off.
        QTest::newRow("texto, any character with digits warns once")
            << "FORMATO_GENERICO=TEXTO;CUALQUIER_CARACTER=S;DIGITOS=S;ALFABETICOS=S"
            << "F1|TEXTO|len=0|dec=0|signo=1|miles=0|izq=0|der=0|cero=0|punto=0|may=0|cualq=1|"
               "alfa=0|dig=0|esp=0|otros=|proh="
            << QStringList{conflicto};
        QTest::newRow("texto, any character with other characters warns")
            << "FORMATO_GENERICO=TEXTO;CUALQUIER_CARACTER=X;OTROS_CARACTERES=-"
            << "F1|TEXTO|len=0|dec=0|signo=1|miles=0|izq=0|der=0|cero=0|punto=0|may=0|cualq=1|"
               "alfa=0|dig=0|esp=0|otros=|proh="
            << QStringList{conflicto};
        // Across these rows S, X, x, 1 and True count as yes; N, si, 0 and empty count as no.
        QTest::newRow("flag si is no, 1 and True are yes")
            << "FORMATO_GENERICO=NUMERO;SIGNO=si;SEPARADORES_MILES=1;MOSTRAR_CERO=True;PUNTO_COMA=0"
            << "F1|NUMERO|len=0|dec=0|signo=0|miles=1|izq=0|der=0|cero=1|punto=0|may=0|cualq=1|"
               "alfa=0|dig=0|esp=0|otros=|proh="
            << QStringList();
        // Only the two names are stored; the other fields keep their initial values.
        QTest::newRow("unknown generic format")
            << "FORMATO_GENERICO=MONEDA;LONGITUD=7;SIGNO=N"
            << "F1|MONEDA|len=0|dec=0|signo=1|miles=0|izq=0|der=0|cero=0|punto=0|may=0|cualq=1|"
               "alfa=0|dig=0|esp=0|otros=|proh="
            << QStringList{
                   QStringLiteral("Cargar Formatos: Formato Genérico desconocido: 'MONEDA'")};
        QTest::newRow("empty generic format")
            << ""
            << "F1||len=0|dec=0|signo=1|miles=0|izq=0|der=0|cero=0|punto=0|may=0|cualq=1|"
               "alfa=0|dig=0|esp=0|otros=|proh="
            << QStringList{QStringLiteral("Cargar Formatos: Formato Genérico desconocido: ''")};
    }

    void booCargar()
    {
        QFETCH(QString, row);
        QFETCH(QString, expected);
        QFETCH(QStringList, boxes);
        platform::ScopedMessageRecorder rec;
        clsFormato f;
        runtime::Collection valores = fila(row);
        // A well-formed row loads true, also when a warning was shown.
        QVERIFY(f.booCargar(valores));
        QCOMPARE(campos(f), expected);
        QStringList shown;
        for (const auto &m : rec->messages())
            shown << m.title + QStringLiteral(": ") + m.text;
        QCOMPARE(shown, boxes);
    }

    // Each column is read as a separate step: without SIGNO the load returns false and reports
    // once, yet length and decimals are still taken. The sign keeps its initial yes.
    void missingColumnFailsItsStepOnly()
    {
        platform::ScopedMessageRecorder rec;
        clsFormato f;
        runtime::Collection valores =
            fila(QStringLiteral("FORMATO_GENERICO=NUMERO;LONGITUD=9;DECIMALES=3"),
                 QStringLiteral("SIGNO"));
        QVERIFY(!f.booCargar(valores));
        QCOMPARE(rec->titles(), QStringList{QStringLiteral("Cargar")});
        QCOMPARE(f.lngLongitud, 9);
        QCOMPARE(f.lngDecimales, 3);
        QVERIFY(f.booSigno);
    }
};

// Q_OBJECT is used in a .cpp here, so the moc output is included at the end, after the class it
// refers to.
QZ_REGISTER_TEST(tst_clsFormato)
#include "tst_clsFormato.moc"
