/*
 * Builds small databases from SQL text and checks how ClsConversionBD compares their versions and
 * carries rows from an old design into the newest one. The conversion tests use three databases:
 * an origin with the rows, a template with the newest design, and a destination to be replaced.
 * The tables and the template must be set on the object before booTranspasarDatos() is called.
 * TMPDIR points into each test's own folder, so cleanup() can tell whether working files were left
 * behind.
 */
#include "../platform/db/DbFixture.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "main/ClsConversionBD.h"
#include "platform/MessageService.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace mainprogram;

namespace {

// Each number becomes one row, and the single arg() fills both places: versiones({1, 2}) inserts
// (1, 'v1') and (2, 'v2'). An empty list gives a table without rows.
QString versiones(const QList<int> &numeros)
{
    QString sql = QStringLiteral("CREATE TABLE T_VERSION (NUMERO INTEGER, DESCRIPCION TEXT);");
    for (int n : numeros)
        sql += QStringLiteral("INSERT INTO T_VERSION VALUES (%1, 'v%1');").arg(n);
    return sql;
}

// An old design: PERSONAS (NIF, NOMBRE), version 1.
const QString kAntigua = versiones({1}) +
                         "CREATE TABLE PERSONAS (NIF TEXT PRIMARY KEY, NOMBRE TEXT);"
                         "INSERT INTO PERSONAS VALUES ('12345678Z', 'Ane');"
                         "INSERT INTO PERSONAS VALUES ('X1234567L', 'Jon');"
                         "CREATE TABLE DECLARANTES (NIF TEXT, TELEFONO TEXT);"
                         "INSERT INTO DECLARANTES VALUES ('12345678Z', '944000000');";
// The newest design, columns in another order, a new column, a stale row: version 2.
const QString kPlantilla = versiones({1, 2}) +
                           "CREATE TABLE PERSONAS (NOMBRE TEXT, EXTRA TEXT DEFAULT 'd', "
                           "NIF TEXT PRIMARY KEY);"
                           "INSERT INTO PERSONAS VALUES ('Vieja', 'x', '00000000T');"
                           "CREATE TABLE DECLARANTES (TELEFONO TEXT, NIF TEXT, MOVIL TEXT);";

} // namespace

class tst_ClsConversionBD : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // The value of TMPDIR before the test, put back by cleanup().
    QByteArray m_tmpdir;

    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString build(const QString &name, const QString &sql)
    {
        QString error;
        const QString p = path(name);
        // A failure is only logged, because QVERIFY cannot be used in a function that returns a
        // value; the test then fails on its own checks.
        if (!dbtest::buildDatabase(p, sql, &error))
            qWarning() << error;
        return p;
    }
    // T_VERSION is registered as a new table, so its rows come from the template, while the rows
    // of PERSONAS and DECLARANTES come from the origin. The empty name must be harmless.
    static ClsConversionBD conversion(const QString &plantilla)
    {
        ClsConversionBD c;
        c.AgregarTablasNuevas("T_VERSION");
        c.AgregarTablas("PERSONAS");
        c.AgregarTablas("DECLARANTES");
        c.AgregarTablas("");
        c.StrBDVacia = plantilla;
        return c;
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_tmpdir = qgetenv("TMPDIR");
        // The folder has to exist before TMPDIR names it, or temporary files could not be created
        // there.
        QVERIFY(QDir().mkdir(path("tmp")));
        qputenv("TMPDIR", QFile::encodeName(path("tmp")));
    }

    void cleanup()
    {
        // The leftovers are listed while the folder still exists but compared last, since a
        // failing QCOMPARE returns at once and would skip restoring TMPDIR.
        const QStringList restos =
            QDir(path("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // qgetenv() gives an empty value for an unset variable too, so both cases end as unset.
        if (m_tmpdir.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_tmpdir);
        m_dir.reset();
        // Nothing left in the temporary folder.
        QCOMPARE(restos.join(","), QString());
    }

    // True means that the tested database is up to date. The rows fit a comparison of the highest
    // numbers: 3 against 3 is enough, 3 against 4 is not, and 5 against 3 is more than enough.
    void version_data()
    {
        QTest::addColumn<QString>("probada");
        QTest::addColumn<QString>("nueva");
        QTest::addColumn<bool>("esNueva");
        QTest::addColumn<QStringList>("titulos");
        QTest::newRow("1, 2, 3 against 3")
            << versiones({1, 2, 3}) << versiones({3}) << true << QStringList();
        QTest::newRow("1, 2, 3 against 4")
            << versiones({1, 2, 3}) << versiones({1, 4}) << false << QStringList();
        QTest::newRow("a later version")
            << versiones({3, 4, 5}) << versiones({1, 2, 3}) << true << QStringList();
        // A tested database whose version cannot be read counts as old without any message, so
        // that it can still be converted.
        QTest::newRow("no T_VERSION")
            << QString("CREATE TABLE X (A);") << versiones({1}) << false << QStringList();
        QTest::newRow("T_VERSION without NUMERO")
            << QString("CREATE TABLE T_VERSION (OTRO INTEGER); INSERT INTO T_VERSION VALUES (1);")
            << versiones({1}) << false << QStringList();
        // Here the newest database is the one without a version, and that is reported to the user.
        QTest::newRow("empty T_VERSION in the newest")
            << versiones({1}) << versiones({}) << false << QStringList{"Nueva Versión"};
    }

    void version()
    {
        QFETCH(QString, probada);
        QFETCH(QString, nueva);
        QFETCH(bool, esNueva);
        QFETCH(QStringList, titulos);
        const QString a = build("probada.mdb", probada);
        const QString b = build("nueva.mdb", nueva);
        platform::ScopedMessageRecorder recorder;
        ClsConversionBD c;
        // The comparison needs a registered version table; withoutVersionTablesOnlyOpens() shows
        // the result without one.
        c.AgregarTablasNuevas("T_VERSION");
        QCOMPARE(c.booEsNuevaVersion(a, b), esNueva);
        QCOMPARE(recorder->titles(), titulos);
    }

    void withoutVersionTablesOnlyOpens()
    {
        const QString a = build("a.mdb", "CREATE TABLE X (A);");
        platform::ScopedMessageRecorder recorder;
        ClsConversionBD c;
        // Neither side has T_VERSION, yet the answer is true, because with nothing registered it
        // is enough that both databases open.
        QVERIFY(c.booEsNuevaVersion(a, a));
        QVERIFY(!c.booEsNuevaVersion(a, path("none.mdb")));
        QCOMPARE(recorder->titles(), QStringList{"Abrir Base de Datos"});
    }

    // A data database that is no database at all is told as a database that cannot be
    // opened, naming it, whichever side it is on.
    void garbageDatabase_data()
    {
        QTest::addColumn<bool>("anterior");
        QTest::newRow("previous version") << true;
        QTest::newRow("newest version") << false;
    }
    void garbageDatabase()
    {
        QFETCH(bool, anterior);
        const QString bien = build("bien.mdb", versiones({1}));
        const QString basura = path("basura.mdb");
        // A run of 4096 equal letters has no valid database header, so the file exists but cannot
        // be read as a database.
        QVERIFY(testsupport::writeFile(basura, QByteArray(4096, 'Z')));
        platform::ScopedMessageRecorder recorder;
        ClsConversionBD c;
        c.AgregarTablasNuevas("T_VERSION");
        // The bad file takes one side and then the other. A single title is expected each time, so
        // the failure must be told only once.
        QVERIFY(
            !(anterior ? c.booEsNuevaVersion(basura, bien) : c.booEsNuevaVersion(bien, basura)));
        QCOMPARE(recorder->titles(), QStringList{"Abrir Base de Datos"});
        QVERIFY2(recorder->texts().value(0).contains("basura.mdb"),
                 qPrintable(recorder->texts().join('|')));
    }

    void emptyArguments()
    {
        platform::ScopedMessageRecorder recorder;
        ClsConversionBD c;
        // "x" names no database, but only the message about the empty parameter may appear, so the
        // arguments are checked before anything is opened.
        QVERIFY(!c.booEsNuevaVersion("", "x"));
        QVERIFY(!c.booEsNuevaVersion("x", ""));
        QVERIFY(!c.booTranspasarDatos("", "x", true));
        QVERIFY(!c.booTranspasarDatos("x", "", true));
        QCOMPARE(recorder->texts(),
                 (QStringList{"Debe establecer el parametro 'strVersionAnterior'.",
                              "Debe establecer el parametro 'strVersionActual'.",
                              "Debe establecer el parametro 'strBD_Origen'.",
                              "Debe establecer el parametro 'strBD_Destino'."}));
        QCOMPARE(recorder->titles(), QStringList(4, QString()));
    }

    void rowsCarriedByName_data()
    {
        QTest::addColumn<QString>("carpeta");
        QTest::newRow("plain folder") << "datos";
        // An apostrophe would end a quoted SQL string early if the path went into a statement
        // unescaped.
        QTest::newRow("apostrophe in the path") << "it's here";
    }

    // The old PERSONAS has NIF, NOMBRE and the template has NOMBRE, EXTRA, NIF, so copying by
    // position would put the NIF into NOMBRE.
    void rowsCarriedByName()
    {
        QFETCH(QString, carpeta);
        QVERIFY(QDir().mkdir(path(carpeta)));
        const QString origen = build(carpeta + "/copia.mdb", kAntigua);
        const QString plantilla = build("BDV.mdb", kPlantilla);
        const QString destino = build(carpeta + "/QZ110_BDE.MDB", kAntigua);
        const QByteArray plantillaAntes = dbtest::fileBytes(plantilla);
        platform::ScopedMessageRecorder recorder;
        ClsConversionBD c = conversion(plantilla);
        QVERIFY(c.booTranspasarDatos(origen, destino, true));
        QVERIFY(recorder->messages().empty());
        // The template's own row 'Vieja' must be gone, and EXTRA, which the origin lacks, takes
        // its default 'd'. MOVIL has no default and so stays null in the next check.
        QCOMPARE(dbtest::rawQuery(destino, "SELECT NIF, NOMBRE, EXTRA FROM PERSONAS ORDER BY NIF"),
                 (QList<QStringList>{{"12345678Z", "Ane", "d"}, {"X1234567L", "Jon", "d"}}));
        QCOMPARE(dbtest::rawQuery(destino, "SELECT NIF, TELEFONO, MOVIL FROM DECLARANTES"),
                 (QList<QStringList>{{"12345678Z", "944000000", "<NULL>"}}));
        // The origin has only version 1, so the 2 shows that these rows came from the template.
        QCOMPARE(dbtest::rawQuery(destino, "SELECT NUMERO FROM T_VERSION ORDER BY NUMERO"),
                 (QList<QStringList>{{"1"}, {"2"}}));
        // The template has to serve later conversions, so it must stay the same byte for byte.
        QCOMPARE(dbtest::fileBytes(plantilla), plantillaAntes);
    }

    void anOriginOfTheNewestVersionIsCopied()
    {
        const QString plantilla = build("BDV.mdb", kPlantilla);
        // Same version as the template but without people, so the byte comparison can tell a copy
        // of the origin from a copy of the template.
        const QString origen = build("copia.mdb", kPlantilla + "DELETE FROM PERSONAS;");
        const QString destino = build("QZ110_BDE.MDB", kAntigua);
        ClsConversionBD c = conversion(plantilla);
        QVERIFY(c.booTranspasarDatos(origen, destino, true));
        QCOMPARE(dbtest::fileBytes(destino), dbtest::fileBytes(origen));
        // Without the check the conversion runs anyway: the template's stale row goes.
        QVERIFY(c.booTranspasarDatos(plantilla, destino, false));
        // The template is also the origin here, so its row is carried back in. NIF is the primary
        // key, so the insert would clash if the template's own copy of the row had not been
        // removed first.
        QCOMPARE(dbtest::rawQuery(destino, "SELECT NIF FROM PERSONAS"),
                 (QList<QStringList>{{"00000000T"}}));
    }

    // The origin has a column RARA that the template lacks, so the rows of DECLARANTES cannot be
    // appended.
    void aFailingAppendLeavesTheDestination()
    {
        const QString origen =
            build("copia.mdb", kAntigua + "ALTER TABLE DECLARANTES ADD COLUMN RARA;");
        const QString plantilla = build("BDV.mdb", kPlantilla);
        // The additional row makes the destination differ from both the origin and the template,
        // so any partial replacement would change its bytes.
        const QString destino = build("QZ110_BDE.MDB", kAntigua + "INSERT INTO PERSONAS VALUES "
                                                                  "('A58818501', 'Sociedad');");
        const QByteArray antes = dbtest::fileBytes(destino);
        platform::ScopedMessageRecorder recorder;
        ClsConversionBD c = conversion(plantilla);
        QVERIFY(!c.booTranspasarDatos(origen, destino, true));
        QCOMPARE(recorder->titles(), QStringList{"Copia Registro de Tablas"});
        // The destination may be replaced only after every table has been carried.
        QCOMPARE(dbtest::fileBytes(destino), antes);
    }

    void aMissingTemplateFails()
    {
        const QString origen = build("copia.mdb", kAntigua);
        const QString destino = build("QZ110_BDE.MDB", kAntigua);
        const QByteArray antes = dbtest::fileBytes(destino);
        platform::ScopedMessageRecorder recorder;
        // No database is built under this name, so copying the template is the step that fails.
        ClsConversionBD c = conversion(path("BDV.mdb"));
        QVERIFY(!c.booTranspasarDatos(origen, destino, true));
        QCOMPARE(dbtest::fileBytes(destino), antes);
        // Only the presence of this title is required, so further messages after the failed copy
        // are allowed.
        QVERIFY(recorder->titles().contains("Funciones generales de ficheros:booCopiarFichero"));
    }
};

// As in the other tests, the moc output is included here because the Q_OBJECT class has no header.
QZ_REGISTER_TEST(tst_ClsConversionBD)
#include "tst_ClsConversionBD.moc"
