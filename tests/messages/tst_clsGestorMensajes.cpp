/*
 * Builds a small bilingual message table in a temporary database before each test and drives
 * clsGestorMensajes against it. Nearly every test loads a global and a local group through
 * booInicializar, then checks the texts returned, the SQL statements reported while a request ran,
 * and the message boxes caught by a ScopedMessageRecorder. An empty statement list shows that an
 * answer came from memory, while one statement shows a direct read. The recorder is created ahead
 * of the manager so that boxes raised during initialisation are caught too.
 */
#include "../platform/db/DbFixture.h"
#include "TestRegistry.h"
#include "messages/clsGestorMensajes.h"
#include "platform/MessageService.h"
#include "platform/db/Database.h"
#include "runtime/Error.h"

#include <QTemporaryDir>
#include <QTest>
#include <functional>

using messages::clsGestorMensajes;
using platform::db::Database;

namespace {

// NOCASE makes 'pan' and 'PAN' the same group, and the primary key refuses a second row with the
// same group and number. A test that needs such a duplicate has to rebuild the table without the
// key.
const QString kEsquema = QStringLiteral(
    "CREATE TABLE MENSAJES (OBJETO TEXT COLLATE NOCASE, CODIGO INTEGER, "
    "  TXT_CAS TEXT COLLATE NOCASE, TXT_EUS TEXT COLLATE NOCASE, PRIMARY KEY (OBJETO, CODIGO));");

// CON 7 carries outer blanks to exercise trimming. PAN 21, 22 and 23 have an empty, a blank and a
// null Spanish text beside a usable Basque one, so the result depends on the language asked for.
// The doubled quote is SQL escaping: the stored group is D'X.
const QString kFilas = QStringLiteral(
    "INSERT INTO MENSAJES VALUES ('CON', 1, 'Iniciando Aplicación', 'Aplikazioa abiarazten'),"
    "  ('CON', 7, ' Siete ', ' Zazpi '),"
    "  ('PAN', 20, 'Datos incorrectos', 'Datu okerrak'),"
    "  ('PAN', 21, '', 'Hutsik'),"
    "  ('PAN', 22, '   ', 'Zuriuneak'),"
    "  ('PAN', 23, NULL, 'Nulua'),"
    "  ('CLS', 3, 'Ya existe', 'Badago'),"
    "  ('D''X', 1, 'Con apóstrofo', 'Apostrofoarekin');");

// Statements run while an action runs.
QStringList sentencias(const std::function<void()> &accion)
{
    QStringList vistas;
    // The observer writes into a local list by reference, so it is valid only until this function
    // returns.
    Database::setStatementObserver([&](const QString &s) { vistas << s; });
    accion();
    // Clearing the observer stops later statements from reaching the list after it is gone. It
    // also keeps statements run between two measurements out of the next count.
    Database::setStatementObserver({});
    return vistas;
}

} // namespace

class tst_clsGestorMensajes : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_ruta;

    // The extra SQL runs after the standard rows, so it can add to them or reshape the table.
    // Tests call this a second time on the path that init() has already built, which works only if
    // the build starts from an empty file: CREATE TABLE would fail on an existing MENSAJES.
    void construir(const QString &extra = QString())
    {
        QString error;
        QVERIFY2(dbtest::buildDatabase(m_ruta, kEsquema + kFilas + extra, &error),
                 qPrintable(error));
    }

private Q_SLOTS:
    void init()
    {
        // Qt Test runs init() before every test function and every data row, so changes made to
        // the table by one case don't reach the next.
        m_ruta = m_dir.filePath("QZ110_BDL.MDB");
        construir();
    }

    void settings()
    {
        clsGestorMensajes gestor;
        QCOMPARE(gestor.strCampoCas, QStringLiteral("TXT_CAS"));
        QCOMPARE(gestor.strCampoEus, QStringLiteral("TXT_EUS"));
        QCOMPARE(gestor.strCampoObjeto, QStringLiteral("OBJETO"));
        QCOMPARE(gestor.strCampoCodigo, QStringLiteral("CODIGO"));
        QCOMPARE(gestor.strTabla, QStringLiteral("MENSAJES"));
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("grupo");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("leidas"); // statements of the first request
        QTest::newRow("loaded group, Spanish") << "CON" << 1 << "C"
                                               << "Iniciando Aplicación" << QStringList{};
        QTest::newRow("loaded group, Basque, trimmed") << "con" << 7 << "E"
                                                       << "Zazpi" << QStringList{};
        // The group is trimmed and upper-cased before it enters the statement: "pan " is searched
        // as 'PAN'. The language is also accepted in lower case.
        QTest::newRow("direct, Basque in lower case")
            << "pan " << 20 << "e"
            << "Datu okerrak"
            << QStringList{"SELECT * FROM MENSAJES WHERE OBJETO='PAN' AND CODIGO=20"};
        QTest::newRow("direct, empty language is Spanish")
            << "PAN" << 20 << ""
            << "Datos incorrectos"
            << QStringList{"SELECT * FROM MENSAJES WHERE OBJETO='PAN' AND CODIGO=20"};
        QTest::newRow("direct, other language is Spanish")
            << "CLS" << 3 << "X"
            << "Ya existe" << QStringList{"SELECT * FROM MENSAJES WHERE OBJETO='CLS' AND CODIGO=3"};
        // The group is upper-cased and its quote doubled, so d'x becomes 'D''X' in the statement
        // and still matches the stored row.
        QTest::newRow("apostrophe in the group")
            << "d'x" << 1 << "E"
            << "Apostrofoarekin"
            << QStringList{"SELECT * FROM MENSAJES WHERE OBJETO='D''X' AND CODIGO=1"};
    }

    void lookups()
    {
        QFETCH(QString, grupo);
        QFETCH(int, numero);
        QFETCH(QString, idioma);
        QFETCH(QString, texto);
        QFETCH(QStringList, leidas);
        platform::ScopedMessageRecorder recorder;
        clsGestorMensajes gestor;
        // Both names reduce to CON in spite of the blanks, so the CON rows of the data are
        // answered without a statement and the other groups need a direct read.
        QVERIFY(gestor.booInicializar(m_ruta, " con", "CON "));
        QCOMPARE(gestor.TablaGlobal().strNombre, QStringLiteral("CON"));
        QString respuesta;
        QCOMPARE(sentencias([&] { respuesta = gestor.strMensaje(grupo, numero, idioma); }), leidas);
        QCOMPARE(respuesta, texto);
        // A second request is answered from memory.
        QCOMPARE(sentencias([&] { respuesta = gestor.strMensaje(grupo, numero, idioma); }),
                 QStringList{});
        QCOMPARE(respuesta, texto);
        QCOMPARE(recorder->messages().size(), size_t(0));
    }

    // A key joins the upper-cased group, the number padded to six digits and the upper-cased
    // language. Language X keeps its own letter although it is answered in Spanish, so the same
    // text is held twice, under _C and _X.
    void cacheKeys()
    {
        platform::ScopedMessageRecorder recorder;
        clsGestorMensajes gestor;
        QVERIFY(gestor.booInicializar(m_ruta, "CON", "CON"));
        gestor.strMensaje("pan", 20, "c");
        gestor.strMensajeInmediato("pan", 20, "x");
        QCOMPARE(gestor.Inmediatos().count(), 2);
        // Positions in the collection start at 1 and follow the order of storing.
        QCOMPARE(gestor.Inmediatos().keyAt(1), QStringLiteral("PAN_000020_C"));
        QCOMPARE(gestor.Inmediatos().keyAt(2), QStringLiteral("PAN_000020_X"));
        QCOMPARE(gestor.Inmediatos().item(2).toString(), QStringLiteral("Datos incorrectos"));
    }

    // Messages that are missing, empty or blank are answered empty and never cached.
    void notCached_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("idioma");
        QTest::newRow("missing") << 99 << "C";
        QTest::newRow("empty text") << 21 << "C";
        QTest::newRow("blank text") << 22 << "C";
    }

    void notCached()
    {
        QFETCH(int, numero);
        QFETCH(QString, idioma);
        platform::ScopedMessageRecorder recorder;
        clsGestorMensajes gestor;
        QVERIFY(gestor.booInicializar(m_ruta, "CON", "CON"));
        // Two rounds are needed: a stored empty answer would make the second one run no statement.
        for (int vez = 0; vez < 2; ++vez) {
            // Starting from a non-empty text proves that the call itself produced the empty
            // answer.
            QString respuesta = QStringLiteral("x");
            QCOMPARE(
                sentencias([&] { respuesta = gestor.strMensaje("PAN", numero, idioma); }).size(),
                1);
            QCOMPARE(respuesta, QString());
        }
        QCOMPARE(recorder->messages().size(), size_t(0));
    }

    // A null text is reported with a box, unlike the empty and blank ones, which are answered
    // silently. Only the requested language matters: the Basque text of the same row is still
    // returned.
    void nullText()
    {
        platform::ScopedMessageRecorder recorder;
        clsGestorMensajes gestor;
        QVERIFY(gestor.booInicializar(m_ruta, "CON", "CON"));
        QCOMPARE(gestor.strMensaje("PAN", 23, "C"), QString());
        QCOMPARE(recorder->titles(), QStringList{"Mensaje Inmediato"});
        QCOMPARE(gestor.strMensaje("PAN", 23, "E"), QStringLiteral("Nulua"));
    }

    // A number absent from a group in memory raises a box, whereas a number not found by a direct
    // read is answered empty without one.
    void missingInLoadedGroup()
    {
        platform::ScopedMessageRecorder recorder;
        clsGestorMensajes gestor;
        QVERIFY(gestor.booInicializar(m_ruta, "CON", "CON"));
        QCOMPARE(gestor.strMensaje("CON", 7000, "E"), QString());
        QCOMPARE(recorder->titles(), QStringList{"Mensaje"});
        QCOMPARE(recorder->texts(),
                 QStringList{"No se encuentra el mensaje número '7000':'E' en la tabla 'CON'"});
    }

    // At most 500 direct answers, the oldest stored dropped first.
    void cacheLimit()
    {
        QString filas;
        // arg() replaces every %1 at once, so i = 1 gives the row ('BIG', 1, 'M1', 'E1'). BIG is
        // not a loaded group, so its messages go through the direct cache.
        for (int i = 1; i <= 501; ++i)
            filas +=
                QStringLiteral("INSERT INTO MENSAJES VALUES ('BIG', %1, 'M%1', 'E%1');").arg(i);
        construir(filas);
        platform::ScopedMessageRecorder recorder;
        clsGestorMensajes gestor;
        QVERIFY(gestor.booInicializar(m_ruta, "CON", "CON"));
        for (int i = 1; i <= 500; ++i)
            QCOMPARE(gestor.strMensaje("BIG", i, "C"), QStringLiteral("M%1").arg(i));
        QCOMPARE(gestor.Inmediatos().count(), 500);
        // This hit does not renew the age of message 1: storing 501 next still drops it, because
        // the order is that of storing and not of use.
        QCOMPARE(sentencias([&] { gestor.strMensaje("BIG", 1, "C"); }).size(), 0);
        QCOMPARE(sentencias([&] { gestor.strMensaje("BIG", 501, "C"); }).size(), 1);
        QCOMPARE(gestor.Inmediatos().count(), 500);
        QCOMPARE(gestor.Inmediatos().keyAt(1), QStringLiteral("BIG_000002_C"));
        // The first one is read again and stored anew, dropping the then oldest.
        QCOMPARE(sentencias([&] { gestor.strMensaje("BIG", 1, "C"); }).size(), 1);
        // Storing message 1 again pushed out message 2, so 3 is now the oldest and 1 sits last, at
        // position 500.
        QCOMPARE(gestor.Inmediatos().keyAt(1), QStringLiteral("BIG_000003_C"));
        QCOMPARE(gestor.Inmediatos().keyAt(500), QStringLiteral("BIG_000001_C"));
        // Message 2 was dropped a moment ago, so it has to be read from the database again.
        QCOMPARE(sentencias([&] { gestor.strMensaje("BIG", 2, "C"); }).size(), 1);
        QCOMPARE(recorder->messages().size(), size_t(0));
    }

    void localGroup()
    {
        platform::ScopedMessageRecorder recorder;
        clsGestorMensajes gestor;
        QVERIFY(gestor.booInicializar(m_ruta, "CON", "CON"));
        // A name that is blank after trimming is refused.
        QVERIFY(!gestor.booCargarTablaMensajes("  "));
        // CON is already in memory, so the load succeeds without touching the database. The checks
        // inside the lambda leave only the lambda when they fail, not the whole test.
        QCOMPARE(sentencias([&] { QVERIFY(gestor.booCargarTablaMensajes(" con ")); }),
                 QStringList{});
        // Group PAN holds a null text: that row is skipped and the load answers false.
        QCOMPARE(sentencias([&] { QVERIFY(!gestor.booCargarTablaMensajes("pan")); }),
                 QStringList{"SELECT * FROM MENSAJES WHERE OBJETO='PAN'"});
        // The failed load still replaces the local group: its name is set and the readable rows
        // remain usable, as the request for PAN 20 shows.
        QCOMPARE(gestor.TablaLocal().strNombre, QStringLiteral("PAN"));
        QCOMPARE(gestor.TablaGlobal().strNombre, QStringLiteral("CON"));
        QCOMPARE(recorder->titles(), QStringList{"Cargar Tabla"});
        QCOMPARE(sentencias([&] {
                     QCOMPARE(gestor.strMensaje("PAN", 20, "E"), QStringLiteral("Datu okerrak"));
                 }),
                 QStringList{});
        QCOMPARE(gestor.strMensaje("CON", 1, "E"), QStringLiteral("Aplikazioa abiarazten"));
    }

    // The global group is asked first when both hold the same group.
    void globalFirst()
    {
        platform::ScopedMessageRecorder recorder;
        clsGestorMensajes gestor;
        QVERIFY(gestor.booInicializar(m_ruta, "CLS", "CLS"));
        // This replaces the local CLS with CON and leaves the global CLS alone, so the two
        // requests below find their groups in different tables.
        QVERIFY(gestor.booCargarTablaMensajes("CON"));
        QCOMPARE(gestor.strMensaje("CLS", 3, "C"), QStringLiteral("Ya existe"));
        QCOMPARE(gestor.strMensaje("CON", 1, "C"), QStringLiteral("Iniciando Aplicación"));
    }

    void initialisationFailures_data()
    {
        QTest::addColumn<QString>("extra");
        // An empty file name stands for the database built by construir(); any other is looked up
        // in the temporary directory.
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<QString>("global");
        QTest::addColumn<QStringList>("titulos");
        QTest::newRow("missing database") << ""
                                          << "NADA.MDB"
                                          << "CON" << QStringList{"Conectar Servidor de Mensajes"};
        // CREATE TABLE AS copies the rows but not the primary key, so CON 1 can be inserted twice
        // before the copy takes the old name. The repeated row raises two boxes, one for each
        // language text.
        QTest::newRow("a number twice in the global group")
            << "CREATE TABLE M2 AS SELECT * FROM MENSAJES;"
               "INSERT INTO M2 VALUES ('CON', 1, 'Otra', 'Beste');"
               "DROP TABLE MENSAJES; ALTER TABLE M2 RENAME TO MENSAJES;"
            << ""
            << "CON" << QStringList{"Agregar Mensaje", "Agregar Mensaje"};
        QTest::newRow("no message table") << "DROP TABLE MENSAJES;"
                                          << ""
                                          << "CON" << QStringList{"Cargar Tabla"};
    }

    void initialisationFailures()
    {
        QFETCH(QString, extra);
        QFETCH(QString, archivo);
        QFETCH(QString, global);
        QFETCH(QStringList, titulos);
        construir(extra);
        platform::ScopedMessageRecorder recorder;
        clsGestorMensajes gestor;
        QVERIFY(!gestor.booInicializar(archivo.isEmpty() ? m_ruta : m_dir.filePath(archivo), global,
                                       "PAN"));
        // The exact list also proves that nothing further was reported, such as a second "Cargar
        // Tabla" for the local group.
        QCOMPARE(recorder->titles(), titulos);
        // The local group is not loaded after a failed global one.
        QCOMPARE(gestor.TablaLocal().strNombre, QString());
    }

    // Table and column settings reach the statements as plain names only.
    void settingsMustBePlainNames()
    {
        platform::ScopedMessageRecorder recorder;
        clsGestorMensajes gestor;
        QVERIFY(gestor.booInicializar(m_ruta, "CON", "CON"));
        // The name is rejected before any SQL is built from it: no statement is observed, the
        // answer is empty and one box appears.
        gestor.strTabla = QStringLiteral("MENSAJES; DROP TABLE MENSAJES");
        QCOMPARE(sentencias([&] { QCOMPARE(gestor.strMensaje("PAN", 20, "C"), QString()); }),
                 QStringList{});
        QCOMPARE(recorder->titles(), QStringList{"Mensaje Inmediato"});
        gestor.strTabla = QStringLiteral("MENSAJES");
        // The same manager recovers once the name is valid again, so the refused request left no
        // empty answer in the cache.
        QCOMPARE(gestor.strMensaje("PAN", 20, "C"), QStringLiteral("Datos incorrectos"));
    }

    // The database is opened shared and read-only: another program may hold it too.
    void sharedReadOnly()
    {
        platform::ScopedMessageRecorder recorder;
        clsGestorMensajes gestor;
        QVERIFY(gestor.booInicializar(m_ruta, "CON", "CON"));
        auto otra = Database::open(m_ruta, false, true);
        QVERIFY(otra->isOpen());
        bool exclusiva = true;
        try {
            // The handle in otra is still in scope, so the file has a holder when exclusive use is
            // requested and the open must throw. Only runtime::Error counts as the expected
            // refusal.
            Database::open(m_ruta, true, false);
        } catch (const runtime::Error &) {
            exclusiva = false;
        }
        QVERIFY(!exclusiva);
    }
};

// The moc output is included after this line because a Q_OBJECT class defined in a source file
// needs its generated code in the same translation unit.
QZ_REGISTER_TEST(tst_clsGestorMensajes)
#include "tst_clsGestorMensajes.moc"
