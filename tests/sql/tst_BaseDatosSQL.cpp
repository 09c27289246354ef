/*
 * Takes one SOCIOS row through its whole life on real database files. The definitions are written
 * to one file and loaded through one clsInterfazAlmacDAO36, and the generated INSERT, UPDATE,
 * SELECT and DELETE run through a second one on the data file. The order matters, since each step
 * works on what the step before left in the table. The message recorder spans the whole run, and
 * its final count of zero means that no step raised a message, not even the duplicate key.
 */
#include "SqlFixture.h"
#include "TestRegistry.h"

#include "database/clsInterfazAlmacDAO36.h"
#include "objects/clsgestorObjetos.h"
#include "platform/MessageService.h"
#include "sql/clsGestorConexSQL.h"

#include <QTemporaryDir>
#include <QTest>

using namespace sqltest;

namespace {

// Values go in as quoted texts with their apostrophes doubled, so D'Alba becomes 'D''Alba'. They
// are matched to columns by position, so a row must follow the column order of its table.
QString insertRow(const QString &table, const QStringList &values)
{
    QStringList quoted;
    for (const QString &v : values)
        quoted << "'" + QString(v).replace("'", "''") + "'";
    return "INSERT INTO " + table + " VALUES (" + quoted.join(", ") + ")";
}

// A definitions database file with the example's object and mapping, and a data
// database file with its table.
bool makeDatabases(const QString &definitions, const QString &data)
{
    SqliteFile def(definitions);
    QStringList objetos, interfaces;
    for (const QString &c : objetosColumns())
        objetos << c + " TEXT";
    // NOCASE makes comparing and sorting on these columns ignore the case of ASCII letters.
    for (const QString &c : interfacesColumns())
        interfaces << c + " TEXT COLLATE NOCASE";
    if (!def.exec("CREATE TABLE OBJETOS (" + objetos.join(", ") + ")") ||
        !def.exec("CREATE TABLE INTERFACES_BAS (" + interfaces.join(", ") + ")"))
        return false;
    for (const QStringList &r : socioObjectRows())
        if (!def.exec(insertRow("OBJETOS", r)))
            return false;
    // Stored in an order of its own; the load asks for them sorted.
    QList<QStringList> mapping = socioMappingRows();
    std::reverse(mapping.begin(), mapping.end());
    for (const QStringList &r : mapping)
        if (!def.exec(insertRow("INTERFACES_BAS", r)))
            return false;
    SqliteFile dat(data);
    return dat.exec("CREATE TABLE SOCIOS (CODIGO INTEGER NOT NULL PRIMARY KEY, ALTA TEXT, "
                    "CUOTA NUMERIC, NOMBRE TEXT, VIGENTE TEXT)");
}

} // namespace

// The builder with the database interface: loaded from a definitions file, its design
// checked and its statements run on a data file.
class tst_BaseDatosSQL : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTripThroughTheDatabaseInterface()
    {
        QTemporaryDir dir;
        const QString definitions = dir.filePath("QZ110_BDL.MDB");
        const QString data = dir.filePath("datos.mdb");
        QVERIFY(makeDatabases(definitions, data));
        platform::ScopedMessageRecorder rec;

        database::clsInterfazAlmacDAO36 lectura;
        QVERIFY(lectura.booConectar(definitions, false, true));
        objects::clsgestorObjetos objetos;
        QVERIFY(objetos.booCargarGestorObjetos(lectura));
        sql::clsGestorConexSQL builder;
        QVERIFY(builder.booCargarConexiones(lectura));

        database::clsInterfazAlmacDAO36 escritura;
        QVERIFY(escritura.booConectar(data, false, false));
        runtime::Collection design;
        // The design comes from the loaded mappings, one entry for the single table SOCIOS, and is
        // then checked against the table that makeDatabases created.
        builder.DiseñoBaseDatos(design);
        QCOMPARE(design.count(), 1);
        QVERIFY(escritura.booValidarDiseñoBaseDatos(design));

        runtime::Collection statements;
        QVERIFY(builder.booGenerarINSERT("SOCIOS_ALTA", *socioSet(), objetos, statements));
        QVERIFY(escritura.booEjecutarSQL(statements.item(1).toString(), true, true));
        // A second insert of the same key is the duplicate-key failure.
        QVERIFY(!escritura.booEjecutarSQL(statements.item(1).toString(), false, false));
        QVERIFY(escritura.booClaveDuplicada());

        statements.clear();
        // The key 7 stays the same, so this changes the row just inserted; the new date, amount
        // and name are what the SELECT must bring back.
        QVERIFY(builder.booGenerarUPDATE("SOCIOS_ALTA", *socioSet("06-03-2004", 7, "20", "Sur"),
                                         objetos, statements));
        QVERIFY(escritura.booEjecutarSQL(statements.item(1).toString(), true, true, true));

        statements.clear();
        // Only the key of this set counts for the SELECT, so the old values in socioSet() do not
        // matter.
        QVERIFY(builder.booGenerarSELECT("SOCIOS_ALTA", *socioSet(), objetos, statements));
        runtime::Collection rows;
        QVERIFY(escritura.booRecuperarDatosSQL(statements.item(1).toString(), rows));
        QCOMPARE(rows.count(), 1);
        auto instance = runtime::newCollection();
        // The instance starts from its defaults, so the changed date, amount and name compared
        // below must come from the row.
        QVERIFY(objetos.booCrearObjeto("SOCIO", *instance));
        runtime::Collection set;
        set.add(instance, "SOCIO");
        QVERIFY(builder.booBAS_MEM("SOCIOS_ALTA", *rows.item(1).toCollection(), set, objetos));
        QCOMPARE(instance->item("FECHA_ALTA"), runtime::Variant("06-03-2004"));
        QCOMPARE(instance->item("CODIGO"), runtime::Variant::longValue(7));
        QCOMPARE(instance->item("CUOTA"), runtime::Variant(runtime::Currency::fromLong(20)));
        QCOMPARE(instance->item("NOMBRE"), runtime::Variant("Sur"));
        QCOMPARE(instance->item("VIGENTE"), runtime::Variant(true));

        statements.clear();
        QVERIFY(builder.booGenerarDELETE("SOCIOS_ALTA", *socioSet(), objetos, statements));
        QVERIFY(escritura.booEjecutarSQL(statements.item(1).toString(), true, true, true));
        // The collection still holds the row read before, so a count of 0 also shows that the call
        // empties what it is given.
        QVERIFY(escritura.booRecuperarDatosSQL("SELECT CODIGO FROM SOCIOS", rows));
        QCOMPARE(rows.count(), 0);
        QCOMPARE(rec->messages().size(), size_t(0));
    }
};

QZ_REGISTER_TEST(tst_BaseDatosSQL)
#include "tst_BaseDatosSQL.moc"
