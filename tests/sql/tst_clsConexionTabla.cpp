/*
 * Checks the way from mapped objects to SQL and back. Definitions loads the object manager and the
 * builder from the same in-memory tables, the tests generate statements from a set of instances,
 * and booBAS_MEM loads a row into such a set again. Most expectations are exact statement texts,
 * and some tests also run the statements on SQLite to show that the texts do what they say.
 * Failures are judged by three things together: the return value, what was left in the output, and
 * the message boxes caught by a ScopedMessageRecorder, which has to exist before the call it
 * watches.
 */
#include "SqlFixture.h"
#include "TestRegistry.h"

#include "objects/clsgestorObjetos.h"
#include "platform/MessageService.h"
#include "runtime/Currency.h"
#include "sql/clsGestorConexSQL.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace sqltest;

namespace {

// The result of parse is not checked, so pass only well-formed amounts with a decimal point, such
// as "12.5".
runtime::Currency cur(const char *text)
{
    runtime::Currency c;
    runtime::Currency::parse(QString::fromLatin1(text), c);
    return c;
}

// The object manager and the builder loaded from the same definition tables.
struct Definitions
{
    MemoryStorage storage;
    objects::clsgestorObjetos objetos;
    sql::clsGestorConexSQL builder;

    // The extra rows let a test add its own mappings and objects to the shared ones. Objects and
    // mappings must agree, because a mapping names its object and property by text.
    explicit Definitions(const QList<QStringList> &extraMappings = {},
                         const QList<QStringList> &extraObjects = {})
    {
        QList<QStringList> objectRows = socioObjectRows() + extraObjects;
        // P has one property for each kind of value the literal tests need, with CUR2 and CUR0
        // differing only in their decimals. R holds a property of type DBL, which the row loader
        // does not handle; rowLoadFailures depends on that.
        objectRows << objetoRow("OTRO", 1, "CODIGO", "LNG", 5) << objetoRow("P", 1, "K", "LNG", 5)
                   << objetoRow("P", 2, "TXT", "STR", 5) << objetoRow("P", 3, "CUR2", "CUR", 2)
                   << objetoRow("P", 4, "CUR0", "CUR", 0) << objetoRow("P", 5, "LNG", "LNG", 5)
                   << objetoRow("P", 6, "BOO", "BOO", 1) << objetoRow("P", 7, "FECHA", "STR", 10)
                   << objetoRow("R", 1, "K", "LNG", 5) << objetoRow("R", 2, "DBL", "DBL", 5);
        storage.setTable("OBJETOS", objetosColumns(), objectRows);
        QList<QStringList> mappings = socioMappingRows();
        // B_OTROS is given before A_SOCIOS on purpose: twoTablesInTableOrder expects A_SOCIOS
        // first, which then cannot come from the order of these rows. SIN_CLAVE has no key column
        // and SOLO_CLAVES has nothing else.
        mappings << QStringList{"DOS_TABLAS", "B_OTROS", "CODIGO", "S", "OTRO", "CODIGO", "NUM"}
                 << QStringList{"DOS_TABLAS", "A_SOCIOS", "CODIGO", "S", "SOCIO", "CODIGO", "NUM"}
                 << QStringList{"DOS_TABLAS", "A_SOCIOS", "NOMBRE", "", "SOCIO", "NOMBRE", "TXT"}
                 << QStringList{"SIN_CLAVE", "T_SIN", "NOMBRE", "", "SOCIO", "NOMBRE", "TXT"}
                 << QStringList{"SOLO_CLAVES", "T_CLAVES", "CODIGO", "S", "SOCIO", "CODIGO", "NUM"}
                 << extraMappings;
        storage.setTable("INTERFACES_BAS", interfacesColumns(), mappings);
        // This recorder lives only as long as the constructor, so messages raised by loading do
        // not reach the counts that the tests make with their own recorders.
        platform::ScopedMessageRecorder rec;
        // The mappings are loaded only if the objects were, so the messages printed on failure
        // start with the first cause.
        ok = objetos.booCargarGestorObjetos(storage) && builder.booCargarConexiones(storage);
        if (!ok)
            qWarning() << rec->texts();
    }
    // Tests that check this first fail at the loading itself instead of at a puzzling statement
    // later.
    bool ok = false;

    // A fresh instance of an object with its defaults, in a set under its name.
    runtime::CollectionPtr newSet(const QString &object)
    {
        // The instance is stored under the object's name because that is how a mapping finds it:
        // with no SOCIO in the set, the columns mapped to SOCIO have no value.
        auto instance = runtime::newCollection();
        objetos.booCrearObjeto(object, *instance);
        auto set = runtime::newCollection();
        set->add(instance, object);
        return set;
    }
};

// The columns stand in alphabetical order. The values show the conversions: the date 05-03-2004 is
// turned round, 12.5 gets the two decimals of its property, the apostrophe is doubled and true
// becomes 'S'.
const QString kInsert =
    QStringLiteral("INSERT INTO [SOCIOS] ([ALTA], [CODIGO], [CUOTA], [NOMBRE], [VIGENTE]) VALUES "
                   "('2004-03-05', 7, 12.50, 'D''Alba', 'S')");
// The key column appears only in the WHERE, never in the SET list, so an update cannot change the
// key.
const QString kUpdate = QStringLiteral(
    "UPDATE [SOCIOS] SET [ALTA]='2004-03-05', [CUOTA]=12.50, [NOMBRE]='D''Alba', [VIGENTE]='S' "
    "WHERE [CODIGO]=7");
// The column order here is also the order in which booBAS_MEM expects the values of a row.
const QString kSelect = QStringLiteral(
    "SELECT [ALTA], [CODIGO], [CUOTA], [NOMBRE], [VIGENTE] FROM [SOCIOS] WHERE [CODIGO]=7");
const QString kDelete = QStringLiteral("DELETE FROM [SOCIOS] WHERE [CODIGO]=7");
// CODIGO comes first in the table but second in the statements, so a statement that relied on the
// table's own order would put values in the wrong columns.
const QString kCreateSocios = QStringLiteral(
    "CREATE TABLE SOCIOS (CODIGO INTEGER NOT NULL PRIMARY KEY, ALTA TEXT, CUOTA NUMERIC, "
    "NOMBRE TEXT, VIGENTE TEXT)");

// The test tables carry these as int and cast them back with Kind(kind), which spares the enum a
// registration as a Qt metatype.
enum Kind { Insert, Update, Delete, Select };

// Into statement texts or into bound statements alike.
template <typename Statements>
bool generate(Definitions &d, Kind kind, const QString &mapping, runtime::Collection &set,
              Statements &statements)
{
    // The output type chooses the builder's overload, so one body serves both a Collection of
    // texts and a Sentencias list. There is no default case, which lets a compiler warn when a new
    // Kind is left out.
    switch (kind) {
    case Insert:
        return d.builder.booGenerarINSERT(mapping, set, d.objetos, statements);
    case Update:
        return d.builder.booGenerarUPDATE(mapping, set, d.objetos, statements);
    case Delete:
        return d.builder.booGenerarDELETE(mapping, set, d.objetos, statements);
    case Select:
        return d.builder.booGenerarSELECT(mapping, set, d.objetos, statements);
    }
    // Reached only by a value outside the enum, which a cast from int could produce.
    return false;
}

// PROPIEDAD is filled with a text that names nothing. The expected statements take the value
// through the column in CAMPO, so this entry must have no effect on them.
runtime::CollectionPtr condition(const QString &campo, const QString &operador)
{
    auto c = runtime::newCollection();
    c->add(campo, "CAMPO");
    c->add(operador, "OPERADOR");
    c->add(QString("ignored"), "PROPIEDAD");
    return c;
}

// An order item carries its own direction. The other accepted form is a bare text with the column
// name, which sorts ascending.
runtime::CollectionPtr orderItem(const QString &campo, const QString &tipo)
{
    auto c = runtime::newCollection();
    c->add(campo, "CAMPO");
    c->add(tipo, "TIPO_ORDEN");
    return c;
}

// The values are added without keys, so they can be reached by position only, and they are all
// texts, like those of a row read with SqliteFile.
runtime::CollectionPtr row(const QStringList &values)
{
    auto r = runtime::newCollection();
    for (const QString &v : values)
        r->add(v);
    return r;
}

} // namespace

// Needed for the runtime::Variant column of literals_data. The macro specialises a Qt template, so
// it must stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(runtime::Variant)

// Statements built from a mapping and a set of instances, and rows loaded back.
class tst_clsConexionTabla : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void golden_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("statement");
        QTest::newRow("INSERT") << int(Insert) << kInsert;
        QTest::newRow("UPDATE") << int(Update) << kUpdate;
        QTest::newRow("SELECT") << int(Select) << kSelect;
        QTest::newRow("DELETE") << int(Delete) << kDelete;
    }
    void golden()
    {
        QFETCH(int, kind);
        QFETCH(QString, statement);
        Definitions d;
        QVERIFY(d.ok);
        platform::ScopedMessageRecorder rec;
        runtime::Collection statements;
        // The mapping was loaded as SOCIOS_ALTA and is asked for in lower case, so the lookup must
        // ignore case.
        QVERIFY(generate(d, Kind(kind), "socios_alta", *socioSet(), statements));
        QCOMPARE(textos(statements), QStringList({statement}));
        QCOMPARE(rec->messages().size(), size_t(0));
    }

    // With the values bound: one "?" per value in the order of the statement, one
    // statement text whatever the values, the very statement above once written in, and
    // the same boxes when it cannot be made.
    void boundStatements_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("cuota");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("caja");
        // The third entry is the title of the box shown when the key has no value. It is empty for
        // INSERT and SELECT because those are still made without a key.
        for (const auto &[kind, name, title] :
             {std::tuple{Insert, "INSERT", ""}, std::tuple{Update, "UPDATE", "Generar Update"},
              std::tuple{Select, "SELECT", ""}, std::tuple{Delete, "DELETE", "Generar Delete"}}) {
            QTest::addRow("%s", name) << int(kind) << "05-03-2004" << 7 << "12.5"
                                      << "D'Alba"
                                      << "";
            // An empty date, a zero amount and an empty name all turn into NULL, which must be
            // passed as a bound value like the rest.
            QTest::addRow("%s, empty values", name) << int(kind) << "" << 7 << "0"
                                                    << ""
                                                    << "";
            // Code 0 counts as no key. The amount adds a negative number with more decimals than
            // its property keeps, which both forms of the INSERT must write alike.
            QTest::addRow("%s, no key", name) << int(kind) << "05-03-2004" << 0 << "-0.125"
                                              << "x" << QString(title);
        }
    }
    void boundStatements()
    {
        QFETCH(int, kind);
        QFETCH(QString, fecha);
        QFETCH(int, codigo);
        QFETCH(QString, cuota);
        QFETCH(QString, nombre);
        QFETCH(QString, caja);
        Definitions d;
        runtime::Collection texts;
        QStringList textBoxes;
        {
            // The inner block ends this recorder before the next one starts, so the boxes of the
            // two runs are collected apart and can be compared.
            platform::ScopedMessageRecorder rec;
            generate(d, Kind(kind), "SOCIOS_ALTA", *socioSet(fecha, codigo, cuota, nombre), texts);
            textBoxes = rec->texts();
        }
        platform::ScopedMessageRecorder rec;
        sql::clsGestorConexSQL::Sentencias bound;
        const bool ok =
            generate(d, Kind(kind), "SOCIOS_ALTA", *socioSet(fecha, codigo, cuota, nombre), bound);
        QCOMPARE(rec->texts(), textBoxes);
        QCOMPARE(rec->titles(), caja.isEmpty() ? QStringList() : QStringList{caja});
        QCOMPARE(ok, caja.isEmpty());
        // This holds on failure too: both lists are then empty, since the key is checked before
        // anything is appended.
        QCOMPARE(int(bound.size()), texts.count());
        if (!ok)
            return;
        // The bound form keeps the statement and its literals apart; text() writes the literals in
        // and must give exactly what the text form gave.
        QCOMPARE(bound[0].text(), texts.item(1).toString());
        QCOMPARE(int(bound[0].sql.count(QLatin1Char('?'))), int(bound[0].literals.size()));
        // With no apostrophe left in the statement, no text value can have been written into it.
        QVERIFY(!bound[0].sql.contains(QLatin1Char('\'')));
        sql::clsGestorConexSQL::Sentencias other;
        // The second set has a value in every column. In the row with empty values this proves
        // that NULL does not change the statement, so one prepared statement could serve both.
        QVERIFY(generate(d, Kind(kind), "SOCIOS_ALTA", *socioSet("01-01-2005", 9, "3", "Zubia"),
                         other));
        QCOMPARE(other[0].sql, bound[0].sql);
    }

    void zeroAndEmptyAreWrittenAsNull()
    {
        Definitions d;
        runtime::Collection statements;
        // The set has the amount 0 and an empty name. Neither column is left out of the SET list:
        // writing NULL is what clears a value stored earlier.
        QVERIFY(d.builder.booGenerarUPDATE("SOCIOS_ALTA", *socioSet("05-03-2004", 7, "0", ""),
                                           d.objetos, statements));
        QCOMPARE(textos(statements),
                 QStringList({"UPDATE [SOCIOS] SET [ALTA]='2004-03-05', [CUOTA]=NULL, "
                              "[NOMBRE]=NULL, [VIGENTE]='S' WHERE [CODIGO]=7"}));
    }

    // The statements do on a real database what they say, and the row read back loads
    // the same values.
    void statementsRunOnSqlite()
    {
        Definitions d;
        QTemporaryDir dir;
        SqliteFile db(dir.filePath("datos.db"));
        // QVERIFY2 shows the database's own error text when the statement is refused, which a
        // plain QVERIFY would hide.
        QVERIFY2(db.exec(kCreateSocios), qPrintable(db.lastError));
        platform::ScopedMessageRecorder rec;

        runtime::Collection statements;
        QVERIFY(d.builder.booGenerarINSERT("SOCIOS_ALTA", *socioSet(), d.objetos, statements));
        // Both calls append to the same collection, which counts from 1, so the INSERT is item 1
        // and the SELECT item 2.
        QVERIFY(d.builder.booGenerarSELECT("SOCIOS_ALTA", *socioSet(), d.objetos, statements));
        QVERIFY2(db.exec(statements.item(1).toString()), qPrintable(db.lastError));
        QList<QStringList> rows;
        QVERIFY2(db.query(statements.item(2).toString(), rows), qPrintable(db.lastError));
        // The statement wrote 12.50, but the NUMERIC column stores a number and gives back 12.5.
        // The date stays in the form it was written in, as that column is TEXT.
        QCOMPARE(rows, QList<QStringList>({{"2004-03-05", "7", "12.5", "D'Alba", "S"}}));

        auto loaded = d.newSet("SOCIO");
        // Loading turns the conversions back: 2004-03-05 becomes 05-03-2004, "7" a long, "12.5" a
        // currency and "S" true. Values are taken in the order of the SELECT's columns.
        QVERIFY(d.builder.booBAS_MEM("SOCIOS_ALTA", *row(rows[0]), *loaded, d.objetos));
        const auto socio = loaded->item("SOCIO").toCollection();
        QCOMPARE(socio->item("FECHA_ALTA"), runtime::Variant("05-03-2004"));
        QCOMPARE(socio->item("CODIGO"), runtime::Variant::longValue(7));
        QCOMPARE(socio->item("CUOTA"), runtime::Variant(cur("12.5")));
        QCOMPARE(socio->item("NOMBRE"), runtime::Variant("D'Alba"));
        QCOMPARE(socio->item("VIGENTE"), runtime::Variant(true));

        statements.clear();
        // Each column but the key changes. The empty date and the zero amount must come out as
        // real NULLs, shown by the fixture as <NULL>, and false as N.
        QVERIFY(d.builder.booGenerarUPDATE("SOCIOS_ALTA", *socioSet("", 7, "0", "O'Neil", false),
                                           d.objetos, statements));
        QVERIFY2(db.exec(statements.item(1).toString()), qPrintable(db.lastError));
        // An UPDATE that matches no row also succeeds in SQL, so the number of changed rows is
        // what proves that the key was found.
        QCOMPARE(db.changes(), 1);
        QVERIFY(db.query("SELECT ALTA, CODIGO, CUOTA, NOMBRE, VIGENTE FROM SOCIOS", rows));
        QCOMPARE(rows, QList<QStringList>({{"<NULL>", "7", "<NULL>", "O'Neil", "N"}}));

        statements.clear();
        // The set still has the first values while the row now has others. The row is removed all
        // the same, because the WHERE holds the key alone.
        QVERIFY(d.builder.booGenerarDELETE("SOCIOS_ALTA", *socioSet(), d.objetos, statements));
        QVERIFY2(db.exec(statements.item(1).toString()), qPrintable(db.lastError));
        QCOMPARE(db.changes(), 1);
        QVERIFY(db.query("SELECT COUNT(*) FROM SOCIOS", rows));
        QCOMPARE(rows, QList<QStringList>({{"0"}}));
        QCOMPARE(rec->messages().size(), size_t(0));
    }

    void literals_data()
    {
        // Each row names a property of P, the form its column is mapped with, the value assigned,
        // and the literal expected. The property's type and the column's form decide together how
        // the value is written.
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("form");
        QTest::addColumn<runtime::Variant>("value");
        QTest::addColumn<QString>("literal");
        using runtime::Variant;
        // Zero in a numeric property stands for no value and becomes NULL; any other number,
        // negative ones included, is written as it is.
        QTest::newRow("long zero") << "LNG"
                                   << "NUM" << Variant::longValue(0) << "NULL";
        QTest::newRow("long negative") << "LNG"
                                       << "NUM" << Variant::longValue(-12) << "-12";
        QTest::newRow("currency zero") << "CUR2"
                                       << "NUM" << Variant(cur("0")) << "NULL";
        QTest::newRow("currency two decimals") << "CUR2"
                                               << "NUM" << Variant(cur("12.5")) << "12.50";
        // Rounding goes half away from zero: 0.005 gives 0.01 at two decimals and 12.5 gives 13 at
        // none.
        QTest::newRow("currency rounded up") << "CUR2"
                                             << "NUM" << Variant(cur("0.005")) << "0.01";
        // NULL is decided on the amount before rounding. 0.004 is not zero, so it is written as
        // 0.00 and not as NULL.
        QTest::newRow("currency rounding to zero") << "CUR2"
                                                   << "NUM" << Variant(cur("0.004")) << "0.00";
        QTest::newRow("currency no decimals") << "CUR0"
                                              << "NUM" << Variant(cur("12.5")) << "13";
        QTest::newRow("currency negative") << "CUR2"
                                           << "NUM" << Variant(cur("-3.456")) << "-3.46";
        // The outer blanks are dropped before the test for emptiness, so a text of blanks alone
        // ends as NULL, like the empty text.
        QTest::newRow("text trimmed") << "TXT"
                                      << "TXT" << Variant(" ab  ") << "'ab'";
        QTest::newRow("text empty") << "TXT"
                                    << "TXT" << Variant("") << "NULL";
        QTest::newRow("text blanks") << "TXT"
                                     << "TXT" << Variant("   ") << "NULL";
        QTest::newRow("text apostrophe") << "TXT"
                                         << "TXT" << Variant("D'Al") << "'D''Al'";
        // A text property in a numeric column is written bare only if it is a plain number.
        // Anything else is quoted, so that it cannot become part of the statement.
        QTest::newRow("text of letters in NUM") << "TXT"
                                                << "NUM" << Variant("AB") << "'AB'";
        // The digits are copied as text and not converted, so the leading zero of 042 remains.
        QTest::newRow("text of digits in NUM") << "TXT"
                                               << "NUM" << Variant("042") << "042";
        QTest::newRow("text expression in NUM") << "TXT"
                                                << "NUM" << Variant("1 OR") << "'1 OR'";
        QTest::newRow("date") << "FECHA"
                              << "FEC" << Variant("05-03-2004") << "'2004-03-05'";
        QTest::newRow("date empty") << "FECHA"
                                    << "FEC" << Variant("") << "NULL";
        // 31 February fits the pattern but is no day of the calendar. It becomes NULL without a
        // message, just as an empty date does.
        QTest::newRow("date not a date") << "FECHA"
                                         << "FEC" << Variant("31-02-2004") << "NULL";
        // The conversion to year, month and day belongs to the form FEC. The same property in a
        // TXT column keeps its text unchanged.
        QTest::newRow("date as text") << "FECHA"
                                      << "TXT" << Variant("05-03-2004") << "'05-03-2004'";
        QTest::newRow("true") << "BOO"
                              << "TXT" << Variant(true) << "'S'";
        QTest::newRow("false") << "BOO"
                               << "TXT" << Variant(false) << "'N'";
    }
    void literals()
    {
        QFETCH(QString, property);
        QFETCH(QString, form);
        QFETCH(runtime::Variant, value);
        QFETCH(QString, literal);
        // Two mapping rows are enough: a fixed key K and a column V under test. Only the literal
        // of V varies in the statement compared below.
        Definitions d({{"LITERAL", "T", "K", "S", "P", "K", "NUM"},
                       {"LITERAL", "T", "V", "", "P", property, form}});
        QVERIFY(d.ok);
        auto set = d.newSet("P");
        auto p = set->item("P").toCollection();
        d.objetos.AsignarValor("P", "K", runtime::Variant::longValue(1), *p);
        platform::ScopedMessageRecorder rec;
        // The value goes through AsignarValor, as it would in normal use, and the recorder is
        // already active, so a complaint about the assignment would show in the final count.
        QVERIFY(d.objetos.AsignarValor("P", property, value, *p));
        runtime::Collection statements;
        QVERIFY(d.builder.booGenerarINSERT("LITERAL", *set, d.objetos, statements));
        QCOMPARE(statements.item(1).toString(),
                 QString("INSERT INTO [T] ([K], [V]) VALUES (1, %1)").arg(literal));
        QCOMPARE(rec->messages().size(), size_t(0));
    }

    // A value that cannot be produced fails the generation; nothing is appended.
    void valueNotProduced_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("case_");
        QTest::addColumn<QString>("message");
        const QString missing = "Argumento o llamada a procedimiento no válida";
        // The key is part of all four statements, so a missing instance or a missing key property
        // stops each of them. The number in the row name keeps the names distinct.
        for (int kind : {int(Insert), int(Update), int(Delete), int(Select)}) {
            const QByteArray k = QByteArray::number(kind);
            QTest::newRow(("no instance " + k).constData()) << kind << "no instance" << missing;
            QTest::newRow(("no key property " + k).constData())
                << kind << "no key property" << missing;
        }
        // These faults lie in columns outside the key, whose values only INSERT and UPDATE write.
        // SELECT names those columns without reading their values.
        for (int kind : {int(Insert), int(Update)}) {
            const QByteArray k = QByteArray::number(kind);
            QTest::newRow(("no property " + k).constData()) << kind << "no property" << missing;
            QTest::newRow(("no memory type " + k).constData())
                << kind << "no memory type"
                << "Variable de tipo no tratable '5'";
            // NOMBRE admits 40 characters and the test puts in 41, the smallest length that fails;
            // textOfLengthFits covers the 40 that pass.
            QTest::newRow(("text too long " + k).constData())
                << kind << "text too long"
                << QStringLiteral(
                       "El valor de «NOMBRE» tiene 41 caracteres; admite como máximo 40.");
        }
    }
    void valueNotProduced()
    {
        // The trailing underscore is there because case is a C++ keyword; QFETCH needs the
        // variable to have the column's name.
        QFETCH(int, kind);
        QFETCH(QString, case_);
        QFETCH(QString, message);
        Definitions d;
        auto set = socioSet();
        auto socio = set->item("SOCIO").toCollection();
        // The first three cases remove an entry. The others overwrite a value in the collection
        // itself, without AsignarValor, so that the generator is the one to find the wrong type or
        // length.
        if (case_ == "no instance")
            set->remove("SOCIO");
        else if (case_ == "no key property")
            socio->remove("CODIGO");
        else if (case_ == "no property")
            socio->remove("NOMBRE");
        else if (case_ == "no memory type")
            socio->item("CUOTA") = runtime::Variant(12.5);
        else
            socio->item("NOMBRE") = runtime::Variant(QString(41, QLatin1Char('x')));
        platform::ScopedMessageRecorder rec;
        runtime::Collection statements;
        // An entry already present tells a collection left alone from one that was emptied on
        // failure.
        statements.add(QString("previous"));
        QVERIFY(!generate(d, Kind(kind), "SOCIOS_ALTA", *set, statements));
        QCOMPARE(textos(statements), QStringList({"previous"}));
        // The text is looked for among the boxes, not compared with the whole list, so other boxes
        // may come with it.
        QVERIFY(rec->texts().contains(message));
    }

    // A removal reads the key only: what the other columns hold does not matter.
    void deleteNeedsOnlyTheKey_data()
    {
        // These are cases that make INSERT and UPDATE fail in valueNotProduced, repeated here with
        // the opposite outcome.
        QTest::addColumn<QString>("case_");
        QTest::newRow("no property") << "no property";
        QTest::newRow("no memory type") << "no memory type";
        QTest::newRow("text too long") << "text too long";
    }
    void deleteNeedsOnlyTheKey()
    {
        QFETCH(QString, case_);
        Definitions d;
        auto set = socioSet();
        auto socio = set->item("SOCIO").toCollection();
        if (case_ == "no property")
            socio->remove("NOMBRE");
        else if (case_ == "no memory type")
            socio->item("CUOTA") = runtime::Variant(12.5);
        else
            socio->item("NOMBRE") = runtime::Variant(QString(41, QLatin1Char('x')));
        platform::ScopedMessageRecorder rec;
        runtime::Collection statements;
        // A record with a bad value can therefore still be removed. Reading all columns here would
        // block that.
        QVERIFY(d.builder.booGenerarDELETE("SOCIOS_ALTA", *set, d.objetos, statements));
        QCOMPARE(textos(statements), QStringList({kDelete}));
        QCOMPARE(rec->texts(), QStringList());
    }

    // The box of a text too long names it by the description the screens show.
    void tooLongTextNamedByItsDescription()
    {
        // The definition row is edited by position: index 3 and index 4 take the two descriptions.
        // The message expected at the end quotes the one at index 3.
        QStringList nombre = objetoRow("SOCIO_D", 2, "NOMBRE", "STR", 3);
        nombre[3] = QStringLiteral("Nombre del socio");
        nombre[4] = QStringLiteral("Bazkidearen izena");
        Definitions d({{"SOCIO_D", "SOCIOS", "CODIGO", "S", "SOCIO_D", "CODIGO", "NUM"},
                       {"SOCIO_D", "SOCIOS", "NOMBRE", "", "SOCIO_D", "NOMBRE", "TXT"}},
                      {objetoRow("SOCIO_D", 1, "CODIGO", "LNG", 5), nombre});
        QVERIFY(d.ok);
        auto set = d.newSet("SOCIO_D");
        set->item("SOCIO_D").toCollection()->item("CODIGO") = runtime::Variant(int32_t(7));
        // "Ane " has four characters with its blank, yet fits a limit of 3, so the length is taken
        // after trimming.
        set->item("SOCIO_D").toCollection()->item("NOMBRE") = runtime::Variant(QString("Ane "));
        runtime::Collection statements;
        QVERIFY(d.builder.booGenerarINSERT("SOCIO_D", *set, d.objetos, statements));
        // Five characters exceed the limit of 3. The text is refused, not cut, and the message
        // gives both numbers.
        set->item("SOCIO_D").toCollection()->item("NOMBRE") = runtime::Variant(QString("Aneko"));
        platform::ScopedMessageRecorder rec;
        QVERIFY(!d.builder.booGenerarINSERT("SOCIO_D", *set, d.objetos, statements));
        QCOMPARE(rec->texts(),
                 QStringList{QStringLiteral(
                     "El valor de «Nombre del socio» tiene 5 caracteres; admite como máximo 3.")});
    }

    // What a column reads of the definitions (the property's type and length) is that of
    // the object manager it is given each time: another one's definitions, or the same
    // one's loaded again, are read anew.
    void definitionsOfTheManagerGiven()
    {
        Definitions d;
        QVERIFY(d.ok);
        runtime::Collection statements;
        QVERIFY(d.builder.booGenerarINSERT("SOCIOS_ALTA", *socioSet(), d.objetos, statements));
        QCOMPARE(textos(statements), QStringList({kInsert}));

        // CUOTA with no decimals, NOMBRE of at most 3 characters.
        MemoryStorage otras;
        QList<QStringList> filas = {objetoRow("SOCIO", 1, "CODIGO", "LNG", 5),
                                    objetoRow("SOCIO", 2, "NOMBRE", "STR", 3),
                                    objetoRow("SOCIO", 3, "CUOTA", "CUR", 0),
                                    objetoRow("SOCIO", 4, "FECHA_ALTA", "STR", 10),
                                    objetoRow("SOCIO", 5, "VIGENTE", "BOO", 1)};
        otras.setTable("OBJETOS", objetosColumns(), filas);
        // A second manager with its own definitions of SOCIO, used with the same builder. Anything
        // the builder kept from the first manager would show as a wrong number of decimals or a
        // wrong length.
        objects::clsgestorObjetos otro;
        QVERIFY(otro.booCargarGestorObjetos(otras));
        statements.clear();
        auto corto = socioSet("05-03-2004", 7, "12.5", "Ane");
        // With no decimals, 12.5 is now written as 13 where the first manager gave 12.50.
        QVERIFY(d.builder.booGenerarINSERT("SOCIOS_ALTA", *corto, otro, statements));
        QCOMPARE(textos(statements),
                 QStringList({"INSERT INTO [SOCIOS] ([ALTA], [CODIGO], [CUOTA], [NOMBRE], "
                              "[VIGENTE]) VALUES ('2004-03-05', 7, 13, 'Ane', 'S')"}));
        auto cargado = d.newSet("SOCIO");
        // Loading follows the given manager as well: 2.5 is rounded to 3 and Anabel is cut to Ana.
        // A text that is too long is shortened on its way in from a row, while generating a
        // statement refuses it.
        QVERIFY(d.builder.booBAS_MEM("SOCIOS_ALTA", *row({"2004-03-05", "7", "2.5", "Anabel", "S"}),
                                     *cargado, otro));
        QCOMPARE(cargado->item("SOCIO").toCollection()->item("CUOTA"), runtime::Variant(cur("3")));
        QCOMPARE(cargado->item("SOCIO").toCollection()->item("NOMBRE"), runtime::Variant("Ana"));

        // The first manager again, loaded once more from its own rows.
        QVERIFY(d.objetos.Objetos->count() > 0);
        statements.clear();
        // Back to the first manager, the amount must have two decimals again and the longer name
        // must pass, so nothing of the second one may linger.
        QVERIFY(d.builder.booGenerarINSERT("SOCIOS_ALTA", *socioSet(), d.objetos, statements));
        QCOMPARE(textos(statements), QStringList({kInsert}));
    }

    void textOfLengthFits()
    {
        Definitions d;
        runtime::Collection statements;
        // The name has 42 characters with its two blanks and exactly 40 without them, which is the
        // limit. The literal below must hold the 40 and no blanks.
        QVERIFY(d.builder.booGenerarINSERT(
            "SOCIOS_ALTA", *socioSet("", 7, "0", QString(40, QLatin1Char('x')) + "  "), d.objetos,
            statements));
        QVERIFY(statements.item(1).toString().contains("'" + QString(40, QLatin1Char('x')) + "'"));
    }

    // A change or removal without its key would match nothing and report success.
    void nullKeyIsRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::newRow("UPDATE") << int(Update) << "Generar Update";
        QTest::newRow("DELETE") << int(Delete) << "Generar Delete";
    }
    void nullKeyIsRefused()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        Definitions d;
        platform::ScopedMessageRecorder rec;
        runtime::Collection statements;
        // The key 0 is treated as no value, so the WHERE would read [CODIGO]=NULL, which is true
        // for no row. Refusing it turns a silent loss into a visible failure.
        QVERIFY(!generate(d, Kind(kind), "SOCIOS_ALTA", *socioSet("05-03-2004", 0), statements));
        QCOMPARE(statements.count(), 0);
        QCOMPARE(rec->titles(), QStringList({title}));
        // The message names column, table and mapping, so the caller can see which definition is
        // concerned.
        QCOMPARE(rec->texts(),
                 QStringList({"El campo clave [CODIGO] de la tabla [SOCIOS] (conexión "
                              "'SOCIOS_ALTA') no tiene valor."}));
    }

    // A SELECT by a zero key is still made and finds nothing.
    void selectByNullKeyFindsNothing()
    {
        Definitions d;
        QTemporaryDir dir;
        SqliteFile db(dir.filePath("datos.db"));
        QVERIFY(db.exec(kCreateSocios));
        // A row whose key really is 0 exists, so the empty result comes from the comparison with
        // NULL and not from an empty table.
        QVERIFY(db.exec("INSERT INTO SOCIOS (CODIGO) VALUES (0)"));
        runtime::Collection statements;
        QVERIFY(d.builder.booGenerarSELECT("SOCIOS_ALTA", *socioSet("", 0), d.objetos, statements));
        // In SQL a comparison with NULL by the equals sign is never true, not even for a NULL
        // column, so the statement is valid and returns nothing.
        QVERIFY(statements.item(1).toString().endsWith(" WHERE [CODIGO]=NULL"));
        QList<QStringList> rows;
        QVERIFY(db.query(statements.item(1).toString(), rows));
        QCOMPARE(rows.size(), 0);
    }

    // Without key columns the statement ends in " WHERE " and the database refuses it,
    // so it never touches the whole table.
    void tableWithoutKey_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("statement");
        // INSERT is missing from this table because it has no WHERE and does not need a key.
        QTest::newRow("UPDATE") << int(Update) << "UPDATE [T_SIN] SET [NOMBRE]='D''Alba' WHERE ";
        QTest::newRow("SELECT") << int(Select) << "SELECT [NOMBRE] FROM [T_SIN] WHERE ";
        QTest::newRow("DELETE") << int(Delete) << "DELETE FROM [T_SIN] WHERE ";
    }
    void tableWithoutKey()
    {
        QFETCH(int, kind);
        QFETCH(QString, statement);
        Definitions d;
        QTemporaryDir dir;
        SqliteFile db(dir.filePath("datos.db"));
        QVERIFY(db.exec("CREATE TABLE T_SIN (NOMBRE TEXT); INSERT INTO T_SIN VALUES ('a')"));
        runtime::Collection statements;
        // The generator itself reports success here, without a key to put in the condition. The
        // refusal comes from the database, which rejects a WHERE with nothing after it as a syntax
        // error.
        QVERIFY(generate(d, Kind(kind), "SIN_CLAVE", *socioSet(), statements));
        QCOMPARE(statements.item(1).toString(), statement);
        QVERIFY(!db.exec(statement));
        QList<QStringList> rows;
        QVERIFY(db.query("SELECT NOMBRE FROM T_SIN", rows));
        // The row is still there with its old value, so neither the UPDATE nor the DELETE ran in
        // part.
        QCOMPARE(rows, QList<QStringList>({{"a"}}));
    }

    void tableOfKeysOnly()
    {
        Definitions d;
        runtime::Collection statements;
        // With no column besides the key, the SET list is the empty text, which leaves two blanks
        // before WHERE. The call still returns true.
        QVERIFY(d.builder.booGenerarUPDATE("SOLO_CLAVES", *socioSet(), d.objetos, statements));
        QCOMPARE(textos(statements), QStringList({"UPDATE [T_CLAVES] SET  WHERE [CODIGO]=7"}));
    }

    void twoTablesInTableOrder()
    {
        Definitions d;
        auto set = socioSet();
        auto otro = runtime::newCollection();
        // This instance is made by hand with the one property that the mapping uses, which is
        // enough: the generator reads only the mapped properties.
        otro->add(runtime::Variant::longValue(3), "CODIGO");
        set->add(otro, "OTRO");
        runtime::Collection statements;
        statements.add(QString("previous"));
        // One call gives one statement per table, added after what the collection already held.
        // Each key is taken from its own object, 7 from SOCIO and 3 from OTRO.
        QVERIFY(d.builder.booGenerarDELETE("DOS_TABLAS", *set, d.objetos, statements));
        QCOMPARE(textos(statements),
                 QStringList({"previous", "DELETE FROM [A_SOCIOS] WHERE [CODIGO]=7",
                              "DELETE FROM [B_OTROS] WHERE [CODIGO]=3"}));
    }

    void failingSecondTableKeepsFirst()
    {
        Definitions d;
        platform::ScopedMessageRecorder rec;
        runtime::Collection statements;
        // The set has no OTRO, so A_SOCIOS succeeds and B_OTROS fails. The first statement stays
        // in the collection, so a caller must look at the return value before running what it
        // finds there.
        QVERIFY(!d.builder.booGenerarINSERT("DOS_TABLAS", *socioSet(), d.objetos, statements));
        QCOMPARE(
            textos(statements),
            QStringList({"INSERT INTO [A_SOCIOS] ([CODIGO], [NOMBRE]) VALUES (7, 'D''Alba')"}));
        QCOMPARE(rec->titles(), QStringList({"strValorBAS"}));
    }

    void unknownMapping()
    {
        Definitions d;
        platform::ScopedMessageRecorder rec;
        runtime::Collection statements;
        QVERIFY(!d.builder.booGenerarUPDATE("NINGUNA", *socioSet(), d.objetos, statements));
        QCOMPARE(statements.count(), 0);
        QCOMPARE(rec->titles(), QStringList({"Generar SQL"}));
        QString sql;
        // One empty collection serves as both the order and the conditions; the mapping is not
        // found, so neither matters.
        runtime::Collection none;
        QVERIFY(!d.builder.booGenerarCONSULTA("NINGUNA", *socioSet(), none, none, d.objetos, sql));
        QVERIFY(!d.builder.booBAS_MEM("NINGUNA", *row({"1"}), *socioSet(), d.objetos));
        // The recorder gathers across the three calls, and each adds one box with the title of its
        // own operation.
        QCOMPARE(rec->titles(), QStringList({"Generar SQL", "Generar CONSULTA", "BAS->MEM"}));
    }

    void listQuery_data()
    {
        // In the order column a list of one text stands for a bare column name and a list of two
        // for an item with a direction; listQuery builds the matching form.
        QTest::addColumn<QList<QStringList>>("conditions");
        QTest::addColumn<QList<QStringList>>("order");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("statement");
        const QString head = "SELECT DISTINCT [ALTA], [CODIGO], [CUOTA], [NOMBRE], [VIGENTE] "
                             "FROM [SOCIOS]";
        // The set always has CUOTA 0, which counts as no value, so the condition on CUOTA is left
        // out and only the one on NOMBRE is seen.
        const QList<QStringList> both{{"NOMBRE", "="}, {"CUOTA", ">"}};
        QTest::newRow("example, order as texts")
            << both << QList<QStringList>{{"NOMBRE"}, {"CODIGO"}} << "Norte"
            << head + " WHERE [NOMBRE] = 'Norte' ORDER BY [NOMBRE] ASC, [CODIGO] ASC";
        QTest::newRow("order as items")
            << both << QList<QStringList>{{"NOMBRE", "ASC"}, {"CODIGO", "DESC"}} << "Norte"
            << head + " WHERE [NOMBRE] = 'Norte' ORDER BY [NOMBRE] ASC, [CODIGO] DESC";
        // An empty direction is accepted and writes neither ASC nor DESC, while a bare text gets
        // ASC. Column names and directions in lower case come out in capitals.
        QTest::newRow("order item without direction")
            << both << QList<QStringList>{{"NOMBRE", ""}, {"codigo", "desc"}} << "Norte"
            << head + " WHERE [NOMBRE] = 'Norte' ORDER BY [NOMBRE], [CODIGO] DESC";
        // With an empty name too, both conditions drop out and the word WHERE goes with them, so
        // the whole table is listed. This differs from a mapping without a key, where WHERE stays.
        QTest::newRow("every condition left out") << both << QList<QStringList>{} << "" << head;
        // Operator and column are trimmed and upper-cased. The percent sign of the value is passed
        // on, so it works as the wildcard of LIKE.
        QTest::newRow("operator in lower case")
            << QList<QStringList>{{"nombre", " like "}} << QList<QStringList>{} << "N%"
            << head + " WHERE [NOMBRE] LIKE 'N%'";
        QTest::newRow("value with quotes")
            << QList<QStringList>{{"NOMBRE", "<>"}} << QList<QStringList>{} << "x' OR '1'='1"
            << head + " WHERE [NOMBRE] <> 'x'' OR ''1''=''1'";
    }
    void listQuery()
    {
        QFETCH(QList<QStringList>, conditions);
        QFETCH(QList<QStringList>, order);
        QFETCH(QString, nombre);
        QFETCH(QString, statement);
        Definitions d;
        runtime::Collection where, orden;
        for (const QStringList &c : conditions)
            where.add(condition(c[0], c[1]));
        for (const QStringList &o : order) {
            if (o.size() == 1)
                orden.add(o[0]);
            else
                orden.add(orderItem(o[0], o[1]));
        }
        platform::ScopedMessageRecorder rec;
        QString sql;
        // The order comes before the conditions in the arguments. Both are collections, so the
        // compiler would not notice if they were swapped.
        QVERIFY(d.builder.booGenerarCONSULTA("SOCIOS_ALTA", *socioSet("", 7, "0", nombre), orden,
                                             where, d.objetos, sql));
        QCOMPARE(sql, statement);
        QCOMPARE(rec->messages().size(), size_t(0));
    }

    // Every operator of the known set is accepted as written; anything else is refused.
    void listQueryOperators_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<bool>("ok");
        // The operator is written into the statement as it stands and cannot be quoted like a
        // value, so only a fixed list is let through.
        for (const char *op : {"=", "<>", "<", ">", "<=", ">=", "LIKE"})
            QTest::newRow(op) << QString(op) << true;
        // The != operator is refused although SQLite knows it; <> is the accepted spelling. The
        // empty operator gets a row name of its own so that it can be picked out in the output.
        for (const char *op : {"", "==", "IN", "= 'x' OR 1=1 --", "; DROP TABLE SOCIOS", "!="})
            QTest::newRow(op[0] ? op : "empty") << QString(op) << false;
    }
    void listQueryOperators()
    {
        QFETCH(QString, op);
        QFETCH(bool, ok);
        Definitions d;
        runtime::Collection where, orden;
        where.add(condition("CODIGO", op));
        platform::ScopedMessageRecorder rec;
        QString sql;
        // The key 7 is the value compared, so the condition always has a value and is not left
        // out; the outcome depends on the operator alone.
        QCOMPARE(
            d.builder.booGenerarCONSULTA("SOCIOS_ALTA", *socioSet(), orden, where, d.objetos, sql),
            ok);
        if (ok) {
            QVERIFY(sql.endsWith(" WHERE [CODIGO] " + op + " 7"));
        } else {
            // A refusal leaves the statement empty, so there is nothing a caller could run by
            // mistake.
            QCOMPARE(sql, QString());
            QCOMPARE(rec->titles(), QStringList({"Generar CONSULTA"}));
            QCOMPARE(rec->texts(),
                     QStringList({"Operador de comparación no admitido: '" + op + "'"}));
        }
    }

    void listQueryRefusals_data()
    {
        QTest::addColumn<QList<QStringList>>("order");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("mapping");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("order direction")
            << QList<QStringList>{{"NOMBRE", "DESC; DROP TABLE X"}} << ""
            << "SOCIOS_ALTA"
            << "Generar CONSULTA"
            << "Tipo de ordenación no admitido: 'DESC; DROP TABLE X'";
        // A column name in the order is refused when it is not a simple name, and brackets are not
        // used to make it acceptable.
        QTest::newRow("order name") << QList<QStringList>{{"NOMBRE, (SELECT 1)"}} << ""
                                    << "SOCIOS_ALTA"
                                    << "Generar CONSULTA"
                                    << "Campo de ordenación no admitido: 'NOMBRE, (SELECT 1)'";
        // APELLIDO is well formed but is not a column of the mapping, so there is no property to
        // take its value from.
        QTest::newRow("condition column not in table")
            << QList<QStringList>{} << "APELLIDO"
            << "SOCIOS_ALTA"
            << "Generar CONSULTA"
            << "Argumento o llamada a procedimiento no válida";
        QTest::newRow("two tables")
            << QList<QStringList>{} << ""
            << "DOS_TABLAS"
            << "Desarrollo"
            << "Solo pueden efectuarse consultas sobre conexiones con una sola tabla.";
    }
    void listQueryRefusals()
    {
        QFETCH(QList<QStringList>, order);
        QFETCH(QString, condition);
        QFETCH(QString, mapping);
        QFETCH(QString, title);
        QFETCH(QString, message);
        Definitions d;
        runtime::Collection where, orden;
        // The local variable fetched above hides the helper of the same name, so the call needs
        // the leading :: to reach the function.
        if (!condition.isEmpty())
            where.add(::condition(condition, "="));
        for (const QStringList &o : order) {
            if (o.size() == 1)
                orden.add(o[0]);
            else
                orden.add(orderItem(o[0], o[1]));
        }
        platform::ScopedMessageRecorder rec;
        // Starting from a text that is not empty shows that the refusal clears it and does not
        // merely leave it alone.
        QString sql = "old";
        QVERIFY(!d.builder.booGenerarCONSULTA(mapping, *socioSet(), orden, where, d.objetos, sql));
        QCOMPARE(sql, QString());
        QCOMPARE(rec->titles(), QStringList({title}));
        QCOMPARE(rec->texts(), QStringList({message}));
    }

    // The list query filters and sorts on a real database; a value with quotes is data.
    void listQueryRunsOnSqlite()
    {
        Definitions d;
        QTemporaryDir dir;
        SqliteFile db(dir.filePath("datos.db"));
        QVERIFY(db.exec(kCreateSocios));
        runtime::Collection statements;
        // Two rows share a name, so that the sorting can be seen, and the fourth name holds quotes
        // and an OR, so that it can be searched for as data.
        const QList<std::pair<int, QString>> socios{
            {1, "Norte"}, {2, "Sur"}, {3, "Norte"}, {4, "x' OR '1'='1"}};
        for (const auto &[codigo, nombre] : socios)
            QVERIFY(d.builder.booGenerarINSERT("SOCIOS_ALTA",
                                               *socioSet("01-01-2004", codigo, "1", nombre),
                                               d.objetos, statements));
        // The inserts are gathered first and run here one after the other; each is a statement of
        // its own.
        for (const auto &s : statements)
            QVERIFY2(db.exec(s.toString()), qPrintable(db.lastError));

        runtime::Collection where, orden;
        where.add(condition("NOMBRE", "="));
        orden.add(orderItem("CODIGO", "DESC"));
        QString sql;
        QList<QStringList> rows;
        // The key in this set is 0 and does not matter, because a list query uses only the columns
        // named in its conditions.
        QVERIFY(d.builder.booGenerarCONSULTA("SOCIOS_ALTA", *socioSet("", 0, "0", "Norte"), orden,
                                             where, d.objetos, sql));
        QVERIFY(db.query(sql, rows));
        QCOMPARE(rows.size(), 2);
        // Index 1 is CODIGO, the second column in alphabetical order. Rows 1 and 3 match, and DESC
        // puts 3 first.
        QCOMPARE(rows[0][1], QString("3"));
        QCOMPARE(rows[1][1], QString("1"));

        QVERIFY(d.builder.booGenerarCONSULTA("SOCIOS_ALTA", *socioSet("", 0, "0", "x' OR '1'='1"),
                                             orden, where, d.objetos, sql));
        QVERIFY(db.query(sql, rows));
        // If the quotes in the value ended the literal, the OR would be true for each row and all
        // four would come back. One row shows that it was compared as a text.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][3], QString("x' OR '1'='1"));
    }

    void booleanFromRow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("value");
        QTest::newRow("S") << "S" << true;
        // The text is trimmed and compared without regard to case, but it must then be the single
        // letter S: SI gives false.
        QTest::newRow("lower s with blanks") << " s " << true;
        QTest::newRow("SI") << "SI" << false;
        QTest::newRow("N") << "N" << false;
        QTest::newRow("empty") << "" << false;
    }
    void booleanFromRow()
    {
        QFETCH(QString, text);
        QFETCH(bool, value);
        Definitions d;
        auto set = d.newSet("SOCIO");
        // The property starts with the opposite of the expected value, so a load that skipped it
        // would be noticed.
        set->item("SOCIO").toCollection()->item("VIGENTE") = runtime::Variant(!value);
        // The name of the mapping is found in lower case and with a blank at its end. VIGENTE is
        // the fifth column, and the sixth value, past the last column, is ignored without failing.
        QVERIFY(d.builder.booBAS_MEM(
            "socios_alta ", *row({"", "1", "", "", text, "beyond the columns"}), *set, d.objetos));
        QCOMPARE(set->item("SOCIO").toCollection()->item("VIGENTE"), runtime::Variant(value));
    }

    // A short row fails but the columns it has are loaded.
    void shortRowLoadsWhatItHas()
    {
        Definitions d;
        auto set = d.newSet("SOCIO");
        platform::ScopedMessageRecorder rec;
        // Two values stand against five columns. Loading does not stop at the first missing one:
        // each of CUOTA, NOMBRE and VIGENTE raises its own box, which gives the three titles
        // below.
        QVERIFY(!d.builder.booBAS_MEM("SOCIOS_ALTA", *row({"2004-03-05", "7"}), *set, d.objetos));
        const auto socio = set->item("SOCIO").toCollection();
        QCOMPARE(socio->item("FECHA_ALTA"), runtime::Variant("05-03-2004"));
        QCOMPARE(socio->item("CODIGO"), runtime::Variant::longValue(7));
        QCOMPARE(rec->titles(), QStringList({"BAS->MEM", "BAS->MEM", "BAS->MEM"}));
    }

    void rowLoadFailures()
    {
        // V is given before K, but the row below is read as K and then V, so "5" goes to K and
        // "1.5" to V.
        Definitions d(
            {{"RARO", "T", "V", "", "R", "DBL", "NUM"}, {"RARO", "T", "K", "S", "R", "K", "NUM"}});
        platform::ScopedMessageRecorder rec;
        runtime::Collection empty;
        // The row is complete, but the set has no SOCIO to receive it. Only the first title is
        // checked, so the number of boxes is left open.
        QVERIFY(!d.builder.booBAS_MEM("SOCIOS_ALTA", *row({"2004-03-05", "7", "1", "a", "S"}),
                                      empty, d.objetos));
        QCOMPARE(rec->titles().first(), QString("BAS->MEM"));

        rec->clear();
        // A row has no mark of which table a value belongs to, and a mapping of two tables is
        // refused with the title Desarrollo, as the list query does.
        QVERIFY(!d.builder.booBAS_MEM("DOS_TABLAS", *row({"7"}), *socioSet(), d.objetos));
        QCOMPARE(rec->texts(), QStringList({"Solo pueden efectuarse recuperaciones de datos "
                                            "conexiones con una sola tabla."}));
        QCOMPARE(rec->titles(), QStringList({"Desarrollo"}));

        // A property of no known memory type shows its message and does not fail the load.
        rec->clear();
        auto set = d.newSet("R");
        // The return value is true although a box appears, so here the caller cannot rely on it
        // alone. K is loaded all the same.
        QVERIFY(d.builder.booBAS_MEM("RARO", *row({"5", "1.5"}), *set, d.objetos));
        QVERIFY(rec->texts().contains("Error en el tipo de la propiedad 'DBL' del objeto 'R', "
                                      "el tipo 'DBL' no es tratable."));
        QCOMPARE(set->item("R").toCollection()->item("K"), runtime::Variant::longValue(5));
    }
};

// The moc include that follows is needed because the class with Q_OBJECT is defined in a source
// file and not in a header.
QZ_REGISTER_TEST(tst_clsConexionTabla)
#include "tst_clsConexionTabla.moc"
