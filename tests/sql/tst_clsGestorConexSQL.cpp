/*
 * Checks how rows of INTERFACES_BAS become mappings, tables and columns, and what can be read back
 * from them. Most cases pass rows through load() into an in-memory storage, let the builder read
 * them, and then compare either the design list flattened by designOf() or a single column lookup.
 * A refused load shows as a false result, and the message titles caught by a ScopedMessageRecorder
 * tell which level refused it. The recorder has to exist before the call it watches. Each case
 * creates its own objects, so a second load inside a case is deliberate.
 */
#include "SqlFixture.h"
#include "TestRegistry.h"

#include "platform/MessageService.h"
#include "sql/clsConexionCampo.h"
#include "sql/clsGestorConexSQL.h"

#include <QTest>

using namespace sqltest;

namespace {

// Loads the rows into a fresh builder; the storage keeps them for a second load.
bool load(sql::clsGestorConexSQL &builder, MemoryStorage &storage, const QList<QStringList> &rows)
{
    storage.setTable("INTERFACES_BAS", interfacesColumns(), rows);
    return builder.booCargarConexiones(storage);
}

// Flattens each design element into one string list, table name first and its columns after it,
// such as {"[T1]", "[A]"}, so that a whole design can be compared in one step, order included.
QList<QStringList> designOf(sql::clsGestorConexSQL &builder)
{
    runtime::Collection list;
    builder.DiseñoBaseDatos(list);
    QList<QStringList> out;
    for (const auto &item : list) {
        const auto element = item.toCollection();
        // CAMPOS holds a nested collection, so it is unpacked by textos() and appended behind the
        // table name.
        out << (QStringList{element->item("TABLA").toString()} +
                textos(*element->item("CAMPOS").toCollection()));
    }
    return out;
}

} // namespace

// Mappings between objects and tables: loading, the design list and the column lookup.
class tst_clsGestorConexSQL : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The lists must be filled by construction alone, as nothing is loaded here. The comparison is
    // order-sensitive: the sort list names the first three of the seven columns, which is what
    // keeps the rows of one mapping and table together.
    void loadListsAtCreation()
    {
        sql::clsGestorConexSQL builder;
        QCOMPARE(textos(builder.CARGA_Conexiones_Campos()),
                 QStringList(
                     {"CONEXION", "TABLA", "CAMPO", "CLAVE", "OBJETO", "PROPIEDAD", "TIPO_BAS"}));
        QCOMPARE(textos(builder.CARGA_Conexiones_Tablas()), QStringList({"INTERFACES_BAS"}));
        QCOMPARE(textos(builder.CARGA_Conexiones_Campos_Orden()),
                 QStringList({"CONEXION", "TABLA", "CAMPO"}));
        QCOMPARE(builder.CARGA_Conexiones_Opciones().count(), 0);
        QCOMPARE(builder.colTablasExternas().count(), 0);
    }

    // Rows arrive unsorted in the table; the storage sorts them, names are stored
    // trimmed and upper-cased and every level keeps ascending name order.
    void loadGroupsSortedRows()
    {
        platform::ScopedMessageRecorder rec;
        MemoryStorage storage;
        sql::clsGestorConexSQL builder;
        // ZETA is given first and NOMBRE before CODIGO, yet the design must start with SOCIOS of
        // ALFA and list CODIGO first. T2 is likewise given before T1 and must come after it.
        QVERIFY(load(builder, storage,
                     {{"ZETA", "T2", "B", "", "O", "P2", "NUM"},
                      {" ALFA ", "SOCIOS", "NOMBRE", "", "SOCIO", "NOMBRE", "TXT"},
                      {"ZETA", "T1", "A", "S", "O", "P1", "NUM"},
                      {" ALFA ", "SOCIOS", "CODIGO", "S", "SOCIO", "CODIGO", "NUM"}}));
        QCOMPARE(designOf(builder),
                 QList<QStringList>(
                     {{"[SOCIOS]", "[CODIGO]", "[NOMBRE]"}, {"[T1]", "[A]"}, {"[T2]", "[B]"}}));
        QCOMPARE(rec->messages().size(), size_t(0));
        // Four rows in two mappings still cost one request: the whole table is read at once, not
        // once per mapping.
        QCOMPARE(storage.requests, 1);
    }

    void lowerCaseNamesAreStoredUpperCase()
    {
        MemoryStorage storage;
        sql::clsGestorConexSQL builder;
        QVERIFY(load(builder, storage,
                     {{"datos_persona", "personas", " nif ", "s", "declarante", "nif", " txt "}}));
        // The mapping name may be given in any case, but object and property are passed in upper
        // case because they are matched as stored.
        QCOMPARE(builder.strNombreCampoBas("Datos_Persona", "DECLARANTE", "NIF"), QString("NIF"));
        QCOMPARE(designOf(builder), QList<QStringList>({{"[PERSONAS]", "[NIF]"}}));
    }

    // Only a lone S, after trimming and ignoring case, marks a key column. SI shows that the test
    // is on the whole value and not on its first letter.
    void keyFlag_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<bool>("key");
        QTest::newRow("S") << "S" << true;
        QTest::newRow("lower s") << "s" << true;
        QTest::newRow("S with blanks") << "  S " << true;
        QTest::newRow("N") << "N" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("SI") << "SI" << false;
    }
    void keyFlag()
    {
        QFETCH(QString, clave);
        QFETCH(bool, key);
        sql::clsConexionCampo campo;
        runtime::Collection row;
        // The row holds only the five values below the table level, in the order column, key flag,
        // object, property, type; mapping and table are passed separately.
        for (const QString &v : QStringList{"A", clave, "O", "P", "TXT"})
            row.add(v);
        // Loading succeeds for every flag value, so anything other than S means "not a key" and is
        // no error.
        QVERIFY(campo.booCargarPropiedades("M", "T", row));
        QCOMPARE(campo.booClave(), key);
    }

    void literalForm_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::newRow("TXT") << "TXT" << true << "";
        QTest::newRow("lower txt with blanks") << " txt " << true << "";
        QTest::newRow("NUM") << "NUM" << true << "";
        QTest::newRow("fec") << "fec" << true << "";
        // The row is written in lower case, but the message names DATOS_X,SOCIOS,CODIGO: the names
        // are already normalised when the text is built. NUMERO also shows that a type merely
        // starting with NUM is refused.
        QTest::newRow("NUMERO")
            << "NUMERO" << false
            << "Tipo de campo de conexión incorrecto: DATOS_X,SOCIOS,CODIGO de tipo 'NUMERO'";
        QTest::newRow("empty") << "" << false
                               << "Tipo de campo de conexión incorrecto: DATOS_X,SOCIOS,CODIGO "
                                  "de tipo ''";
    }
    void literalForm()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        platform::ScopedMessageRecorder rec;
        MemoryStorage storage;
        sql::clsGestorConexSQL builder;
        // One bad type makes the whole load return false, not just the column.
        QCOMPARE(
            load(builder, storage, {{"datos_x", "socios", "codigo", "S", "SOCIO", "CODIGO", tipo}}),
            ok);
        if (ok) {
            QCOMPARE(rec->messages().size(), size_t(0));
        } else {
            // Comparing the full list demands exactly one message, so the outer levels must pass
            // the failure on without reporting it again.
            QCOMPARE(rec->texts(), QStringList({message}));
            QCOMPARE(rec->titles(), QStringList({"Carga de Campo"}));
            QCOMPARE(rec->messages()[0].icon, platform::Icon::Information);
        }
    }

    // The expected title identifies the level that refuses the row. A duplicate is reported by the
    // level that holds the names, so a repeated table gives the title of the mapping and a
    // repeated column that of the table.
    void loadFailures_data()
    {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QString>("title");
        // Binary order puts lower case after upper case, so a name that differs only in
        // letter case comes back in a later group and is a duplicate.
        QTest::newRow("duplicate mapping")
            << QList<QStringList>{{"DATOS_A", "T", "A", "", "O", "P", "TXT"},
                                  {"DATOS_B", "T", "A", "", "O", "P", "TXT"},
                                  {"datos_a", "U", "A", "", "O", "P", "TXT"}}
            << "Cargar Conexiones";
        // In binary order the tables arrive as SOCIOS, TASAS, socios. The third is stored as
        // SOCIOS and collides with the first.
        QTest::newRow("duplicate table")
            << QList<QStringList>{{"M", "SOCIOS", "A", "", "O", "P", "TXT"},
                                  {"M", "TASAS", "A", "", "O", "P", "TXT"},
                                  {"M", "socios", "B", "", "O", "P", "TXT"}}
            << "Carga de Conexion";
        // The two rows for the column differ in property, P and Q, so the column name alone
        // decides. The reverse is allowed: columnLookup loads two columns for the same object and
        // property.
        QTest::newRow("duplicate column")
            << QList<QStringList>{{"M", "T", "CODIGO", "", "O", "P", "TXT"},
                                  {"M", "T", "NOMBRE", "", "O", "P", "TXT"},
                                  {"M", "T", "codigo", "", "O", "Q", "TXT"}}
            << "Cargar Tabla";
        // Names end up inside square brackets, where a closing bracket would end the name early,
        // so such a column is refused while loading.
        QTest::newRow("column name not plain")
            << QList<QStringList>{{"M", "T", "A] FROM X --", "", "O", "P", "TXT"}}
            << "Carga de Campo";
        // A table name is checked by the table itself, hence the same title as for a repeated
        // column inside it.
        QTest::newRow("table name not plain")
            << QList<QStringList>{{"M", "T;DROP", "A", "", "O", "P", "TXT"}} << "Cargar Tabla";
    }
    void loadFailures()
    {
        QFETCH(QList<QStringList>, rows);
        QFETCH(QString, title);
        platform::ScopedMessageRecorder rec;
        MemoryStorage storage;
        sql::clsGestorConexSQL builder;
        QVERIFY(!load(builder, storage, rows));
        QCOMPARE(rec->titles(), QStringList({title}));
    }

    void shortRowFailsWithMessage()
    {
        platform::ScopedMessageRecorder rec;
        MemoryStorage storage;
        // Five values where seven are expected: property and type are missing, and the load has to
        // report that instead of reading past the end of the row.
        storage.rawAnswer = QList<QStringList>{{"M", "T", "A", "S", "O"}};
        sql::clsGestorConexSQL builder;
        QVERIFY(!builder.booCargarConexiones(storage));
        QCOMPARE(rec->titles(), QStringList({"Cargar Propiedades"}));
    }

    void storageFailureLoadsNothing()
    {
        platform::ScopedMessageRecorder rec;
        MemoryStorage storage;
        sql::clsGestorConexSQL builder;
        // A good load comes first so that there are mappings to lose; the failed one must leave
        // none of them behind.
        QVERIFY(load(builder, storage, socioMappingRows()));
        storage.fail = true;
        QVERIFY(!builder.booCargarConexiones(storage));
        // A storage failure is told only through the false result; the builder adds no message of
        // its own.
        QCOMPARE(rec->messages().size(), size_t(0));
        QCOMPARE(designOf(builder).size(), 0);
    }

    void emptyTableLoadsNothing()
    {
        MemoryStorage storage;
        sql::clsGestorConexSQL builder;
        // No rows counts as success. The design is empty just as after a storage failure, so only
        // the return value tells the two apart.
        QVERIFY(load(builder, storage, {}));
        QCOMPARE(designOf(builder).size(), 0);
    }

    void secondLoadReplacesMappings()
    {
        MemoryStorage storage;
        sql::clsGestorConexSQL builder;
        QVERIFY(load(builder, storage, socioMappingRows("VIEJA")));
        QVERIFY(load(builder, storage, {{"NUEVA", "T", "A", "", "O", "P", "TXT"}}));
        QCOMPARE(builder.strNombreCampoBas("VIEJA", "SOCIO", "CODIGO"), QString());
        // This lookup also makes NUEVA the mapping last asked for, which the reload further down
        // depends on.
        QCOMPARE(builder.strNombreCampoBas("NUEVA", "O", "P"), QString("A"));
        QCOMPARE(designOf(builder), QList<QStringList>({{"[T]", "[A]"}}));
        // A mapping of the same name as the one last asked for is the new one.
        QVERIFY(load(builder, storage, {{"NUEVA", "T", "B", "", "O", "Q", "TXT"}}));
        QCOMPARE(builder.strNombreCampoBas("NUEVA", "O", "P"), QString());
        QCOMPARE(builder.strNombreCampoBas("NUEVA", "O", "Q"), QString("B"));
    }

    // The design list of the example, external tables by bracketed upper-case name, a
    // table of two mappings twice and the list emptied first.
    void designList()
    {
        MemoryStorage storage;
        sql::clsGestorConexSQL builder;
        QVERIFY(load(builder, storage,
                     {{"A_SOCIOS", "SOCIOS", "CODIGO", "S", "SOCIO", "CODIGO", "NUM"},
                      {"A_SOCIOS", "SOCIOS", "NOMBRE", "", "SOCIO", "NOMBRE", "TXT"},
                      {"B_LISTA", "SOCIOS", "NOMBRE", "", "ITEM", "NOMBRE", "TXT"},
                      {"C_PERSONA", "PERSONAS", "NIF", "S", "DECLARANTE", "NIF", "TXT"}}));
        // The name is given with blanks and in lower case and must still match PERSONAS. That
        // drops one of the three elements and leaves a count of 2.
        builder.colTablasExternas().add(QString(" personas "));
        runtime::Collection list;
        // Were the list not emptied first, this element would raise the count to 3.
        list.add(QString("old element"));
        builder.DiseñoBaseDatos(list);
        QCOMPARE(list.count(), 2);
        const auto first = list.item(1).toCollection();
        QCOMPARE(first->keyAt(1), QString("TABLA"));
        QCOMPARE(first->keyAt(2), QString("CAMPOS"));
        // This fills a second, new list, so the external table must stay excluded from one call to
        // the next. The columns of SOCIOS are not merged across its two mappings.
        QCOMPARE(designOf(builder), QList<QStringList>({{"[SOCIOS]", "[CODIGO]", "[NOMBRE]"},
                                                        {"[SOCIOS]", "[NOMBRE]"}}));
    }

    // An empty expected column stands for "not found".
    void columnLookup_data()
    {
        QTest::addColumn<QString>("mapping");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("column");
        QTest::newRow("found") << "LISTA_DECLARANTES"
                               << "LST01_ITEM"
                               << "C020_NOMBRE"
                               << "NOMBRE";
        QTest::newRow("mapping in any case") << "lista_declarantes"
                                             << "LST01_ITEM"
                                             << "NIF"
                                             << "NIF";
        // Unlike the mapping name, the object name is compared exactly.
        QTest::newRow("object in lower case") << "LISTA_DECLARANTES"
                                              << "lst01_item"
                                              << "NIF"
                                              << "";
        // SEGUNDA exists only in T2. The search stays within T1, the first table of the mapping,
        // and finds nothing.
        QTest::newRow("first table only") << "DOS_TABLAS"
                                          << "O"
                                          << "SEGUNDA"
                                          << "";
        // Columns B and A both carry O and P, with B given first. Sorting puts A ahead, so A is
        // the answer.
        QTest::newRow("first column in table order") << "DOS_TABLAS"
                                                     << "O"
                                                     << "P"
                                                     << "A";
        QTest::newRow("no such mapping") << "NINGUNA"
                                         << "O"
                                         << "P"
                                         << "";
    }
    void columnLookup()
    {
        QFETCH(QString, mapping);
        QFETCH(QString, object);
        QFETCH(QString, property);
        QFETCH(QString, column);
        MemoryStorage storage;
        sql::clsGestorConexSQL builder;
        QVERIFY(load(
            builder, storage,
            {{"LISTA_DECLARANTES", "DECLARANTES", "NIF", "S", "LST01_ITEM", "NIF", "TXT"},
             {"LISTA_DECLARANTES", "DECLARANTES", "NOMBRE", "", "LST01_ITEM", "C020_NOMBRE", "TXT"},
             {"DOS_TABLAS", "T1", "B", "", "O", "P", "TXT"},
             {"DOS_TABLAS", "T1", "A", "", "O", "P", "TXT"},
             {"DOS_TABLAS", "T2", "C", "", "O", "SEGUNDA", "TXT"}}));
        // Created after the load, so it counts only messages from the lookup, which must stay
        // silent even when nothing is found.
        platform::ScopedMessageRecorder rec;
        QCOMPARE(builder.strNombreCampoBas(mapping, object, property), column);
        QCOMPARE(rec->messages().size(), size_t(0));
    }
};

// The Q_OBJECT class is defined in this source file, so the moc output has to be included after
// it.
QZ_REGISTER_TEST(tst_clsGestorConexSQL)
#include "tst_clsGestorConexSQL.moc"
