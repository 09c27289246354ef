/*
 * Tests how clsGestorRed gives each running program a numbered slot file and records its locks as
 * rows of BLOQUEOS in a shared database. Each test gets a new program folder and an empty table,
 * opens one or more managers and reads the rows back, so the stored state is checked along with
 * the return values. The working order of calls is booInicializar, then strBD_RED, then a connect
 * method, then locking. The last two tests repeat the slot and lock rules with separate processes,
 * which can be killed as well as ended normally.
 */
#include "../platform/db/DbFixture.h"
#include "EntornoPrograma.h"
#include "ProgramaRed.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "main/clsGestorRed.h"
#include "platform/MessageService.h"

#include <QTest>

using namespace mainprogram;

namespace {

// NOCASE on both columns makes the UNIQUE pair ignore ASCII case: 'declarante', 'x1' cannot be
// stored beside 'DECLARANTE', 'X1'.
const QString kBloqueos = QStringLiteral(
    "CREATE TABLE BLOQUEOS (OBJETO TEXT NOT NULL COLLATE NOCASE, VALOR TEXT NOT NULL COLLATE "
    "NOCASE, USUARIO TEXT NOT NULL, UNIQUE (OBJETO, VALOR));");

using Filas = QList<QStringList>;

} // namespace

// QtTest calls init before and cleanup after each test, and once per row for a test with a _data
// slot, so no test starts with the rows or slot files of another.
class tst_clsGestorRed : public QObject
{
    Q_OBJECT

private:
    // Owns the folder that the two paths below lie in. Managers are locals of a test, so they are
    // destroyed before cleanup drops the folder.
    std::unique_ptr<maintest::EntornoPrograma> m_entorno;
    QString m_bd;
    QString m_usuarios;

    // Reads the table with a query of its own instead of asking a manager. The sort makes the
    // comparisons independent of the order of insertion.
    Filas filas() const
    {
        return dbtest::rawQuery(m_bd, "SELECT OBJETO, VALOR, USUARIO FROM BLOQUEOS "
                                      "ORDER BY OBJETO, VALOR");
    }
    // Returns null when a step fails, because QVERIFY ends in a plain return and cannot be used in
    // a function with a result. With conectar false the manager has its slot but no connection, so
    // a test can watch the connection being refused.
    std::unique_ptr<clsGestorRed> gestor(bool conectar = true)
    {
        auto g = std::make_unique<clsGestorRed>();
        if (!g->booInicializar(m_usuarios))
            return nullptr;
        // Must be set before connecting: usageErrors shows that connecting without it fails.
        g->strBD_RED = m_bd;
        if (conectar && !g->booConectarAccesoCompartido())
            return nullptr;
        return g;
    }
    QString slot(const QString &nombre) const { return m_usuarios + '/' + nombre; }

private Q_SLOTS:
    void init()
    {
        m_entorno = std::make_unique<maintest::EntornoPrograma>();
        m_bd = m_entorno->programa() + "/WQ11003RED.MDB";
        m_usuarios = m_entorno->programa() + "/_Usuarios";
        QVERIFY(dbtest::buildDatabase(m_bd, kBloqueos));
    }

    void cleanup() { m_entorno.reset(); }

    // In one process, two managers hold two slot files as two programs would.
    void slotsAndRowsInOneProcess()
    {
        platform::ScopedMessageRecorder recorder;
        auto a = gestor();
        auto b = gestor();
        QVERIFY(a && b);
        QCOMPARE(a->strUsuario(), "Usuario_0001.TXT");
        QCOMPARE(b->strUsuario(), "Usuario_0002.TXT");
        QVERIFY(a->booActivo() && a->booConectado());
        // Object and value are trimmed and upper-cased before they are stored: " x1234567l "
        // becomes X1234567L, which is why the next call finds the same lock.
        QVERIFY(a->booBloquear("  declarante ", " x1234567l "));
        QVERIFY(a->booBloquear("DECLARANTE", "X1234567L")); // already ours: no second row
        // An empty value is accepted and stored as "-", whereas an empty object is refused further
        // down.
        QVERIFY(a->booBloquear("Periodo", ""));
        QCOMPARE(filas(), (Filas{{"DECLARANTE", "X1234567L", "Usuario_0001.TXT"},
                                 {"PERIODO", "-", "Usuario_0001.TXT"}}));
        // A refusal leaves the slot name of the holder in strUsuarioenLinea, so the caller can say
        // who has the lock.
        QVERIFY(!b->booBloquear("declarante", "X1234567L"));
        QCOMPARE(b->strUsuarioenLinea, "Usuario_0001.TXT");
        QVERIFY(!b->booBloquear("", "X"));
        QCOMPARE(recorder->texts(), QStringList{"Debe especificar el Objeto que desea bloquear."});
        QCOMPARE(recorder->titles(), QStringList{"Red"});
        a.reset(); // its end releases its rows and its slot
        QCOMPARE(filas(), Filas());
        QVERIFY(!QFile::exists(slot("Usuario_0001.TXT")));
        QVERIFY(b->booBloquear("DECLARANTE", "X1234567L"));
        // The new manager gets the lowest free number, 0001, although 0002 is still in use.
        auto c = gestor();
        QCOMPARE(c->strUsuario(), "Usuario_0001.TXT");
    }

    void connectionsClearRows()
    {
        // Rows left behind by a program that used slot 0001, and by a third.
        QVERIFY(dbtest::buildDatabase(
            m_bd, kBloqueos + "INSERT INTO BLOQUEOS VALUES ('A', '1', 'Usuario_0001.TXT');"
                              "INSERT INTO BLOQUEOS VALUES ('B', '2', 'Usuario_0003.TXT');"
                              "INSERT INTO BLOQUEOS VALUES ('C', 'O''Neil', 'Usuario_0003.TXT');"));
        // Connecting in shared mode deletes the rows under the manager's own slot name: it has
        // just taken slot 0001, so they must come from an earlier user of it. The rows of 0003
        // stay.
        auto a = gestor();
        QCOMPARE(filas(),
                 (Filas{{"B", "2", "Usuario_0003.TXT"}, {"C", "O'Neil", "Usuario_0003.TXT"}}));
        QVERIFY(a->booBloquear("D", "4"));
        // An exclusive connection empties the whole table: the two rows of 0003 go, and so does
        // the lock on D just taken.
        QVERIFY(a->booConectarAccesoExclusivo());
        QCOMPARE(filas(), Filas());
        QVERIFY(a->booBloquear("D", "4"));
        QVERIFY(a->booConectarAccesoCompartido()); // drops own locks
        QCOMPARE(filas(), Filas());
    }

    void exclusiveRefusedFallsBackToShared()
    {
        auto a = gestor();
        auto b = gestor();
        QVERIFY(b->booBloquear("DECLARANTE", "1"));
        // The other manager is connected, so exclusive access is refused. The call returns false
        // but leaves b connected in shared mode, which the lock taken below confirms.
        QVERIFY(!b->booConectarAccesoExclusivo());
        QVERIFY(b->booConectado());
        QCOMPARE(filas(), Filas()); // its own lock went with the reconnection
        QVERIFY(b->booBloquear("DECLARANTE", "1"));
        a.reset();
        // With the other manager gone the same call succeeds. From here b holds the database
        // exclusively, which is what refuses c.
        QVERIFY(b->booConectarAccesoExclusivo());
        // Left unconnected on purpose: with the default argument the helper would return null and
        // the refusal could not be examined.
        auto c = gestor(false);
        QVERIFY(!c->booConectarAccesoCompartido());
        QVERIFY(!c->booConectado());
        QVERIFY(!c->booBloquear("X", "1"));
    }

    void unlocking()
    {
        auto a = gestor();
        auto b = gestor();
        QVERIFY(a->booBloquear("DECLARANTE", "X"));
        QVERIFY(a->booBloquear("DECLARANTE", "Y"));
        QVERIFY(a->booBloquear("OTRO", "Z"));
        QVERIFY(b->booBloquear("DECLARANTE", "W"));
        // An empty value releases all of the caller's own rows for that object: X and Y go, while
        // OTRO and the lock W of the other manager stay.
        a->Desbloquear(" declarante", "");
        QCOMPARE(filas(), (Filas{{"DECLARANTE", "W", "Usuario_0002.TXT"},
                                 {"OTRO", "Z", "Usuario_0001.TXT"}}));
        a->Desbloquear("DECLARANTE", "w"); // another program's lock stays
        a->Desbloquear("otro", "z");
        QCOMPARE(filas(), (Filas{{"DECLARANTE", "W", "Usuario_0002.TXT"}}));
        // With both arguments empty, the caller's rows go whatever their object.
        b->Desbloquear("", "");
        QCOMPARE(filas(), Filas());
    }

    void usageErrors()
    {
        platform::ScopedMessageRecorder recorder;
        clsGestorRed g;
        QVERIFY(!g.booActivo());
        // Fails for want of a slot, with the first message of the list below.
        QVERIFY(!g.booConectarAccesoCompartido());
        QVERIFY(g.booInicializar(m_usuarios));
        // The slot now exists but strBD_RED is still empty, which gives the second message.
        QVERIFY(!g.booConectarAccesoCompartido());
        g.strBD_RED = m_entorno->ruta("none.mdb");
        // A database file that does not exist also makes the call fail, but without a message: the
        // list below has just two texts.
        QVERIFY(!g.booConectarAccesoCompartido());
        QCOMPARE(recorder->texts(),
                 (QStringList{"No se puede conectar si el usuario no está dado de alta.",
                              "Debe establecer la propiedad strBD_RED antes de utilizar la "
                              "función booConectar"}));
    }

    void aBrokenLockTableRefusesWithoutEvicting()
    {
        auto a = gestor();
        auto b = gestor();
        QVERIFY(a->booBloquear("DECLARANTE", "X"));
        // A DROP yields no rows, hence the check for an empty result.
        QVERIFY(dbtest::rawQuery(m_bd, "DROP TABLE BLOQUEOS").isEmpty());
        // The lock fails here because the table is gone, not because somebody holds it. The
        // manager must not mistake this for a stale holder, so the slot file of a stays and no
        // holder is named.
        QVERIFY(!b->booBloquear("DECLARANTE", "X"));
        QVERIFY(QFile::exists(slot(a->strUsuario())));
        QCOMPARE(b->strUsuarioenLinea, QString());
    }

    // The column usuarios is the folder, below the program folder, where the slot file is
    // expected.
    void settings_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("red");
        QTest::addColumn<QString>("usuarios");
        QTest::newRow("no settings file") << QByteArray() << true << "_Usuarios";
        QTest::newRow("no, lower case, blank")
            << QByteArray("[Configuracion Red]\r\nHabilitado=no \r\n") << false << "_Usuarios";
        // The value S leaves network mode on, and the folder given beside it is disregarded: the
        // slot still goes to _Usuarios.
        QTest::newRow("S is no setting") << QByteArray("[Configuracion Red]\r\nHabilitado=S\r\n"
                                                       "Carpeta Usuarios=/otro\r\n")
                                         << true << "_Usuarios";
        // Section and key names match in lower case too. The mark <w> is replaced by the program
        // folder when the test runs.
        QTest::newRow("own users folder")
            << QByteArray(
                   "[configuracion red]\r\nhabilitado=SI\r\nCarpeta Usuarios=<w>/Puestos\r\n")
            << true << "Puestos";
    }

    void settings()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, red);
        QFETCH(QString, usuarios);
        // Another settings file of the folder is never read.
        QVERIFY(testsupport::writeFile(m_entorno->programa() + "/AAA.INI",
                                       "[Configuracion Red]\r\nHabilitado=NO\r\n"));
        ini.replace("<w>", QFile::encodeName(m_entorno->programa()));
        if (!ini.isEmpty())
            QVERIFY(testsupport::writeFile(m_entorno->ini(), ini));
        platform::ScopedMessageRecorder recorder;
        clsGestorRed g;
        QCOMPARE(g.booModoRed(), red);
        // An empty folder argument leaves the choice to the settings file, or to _Usuarios when it
        // names none.
        QVERIFY(g.booInicializar(""));
        // Holds in both modes: a manager with network mode off still reports itself active.
        QCOMPARE(g.booActivo(), true);
        // With the mode off there is no slot file to look for and a message is shown;
        // disabledModeWritesNothing checks that case.
        if (red) {
            QVERIFY(QFile::exists(m_entorno->programa() + '/' + usuarios + "/Usuario_0001.TXT"));
            QVERIFY(recorder->messages().empty());
        }
    }

    void disabledModeWritesNothing()
    {
        QVERIFY(
            testsupport::writeFile(m_entorno->ini(), "[Configuracion Red]\r\nHabilitado= No\r\n"));
        // Comparing the bytes of the file also catches a write that would leave the rows
        // unchanged.
        const QByteArray antes = dbtest::fileBytes(m_bd);
        platform::ScopedMessageRecorder recorder;
        {
            // The inner block destroys the manager before the checks, so whatever its end does is
            // covered as well.
            clsGestorRed g;
            QVERIFY(g.booInicializar(m_usuarios));
            QCOMPARE(
                recorder->texts(),
                QStringList{"La Aplicación se ejecutará sin gestión de usuarios en Red.\r\n\r\n"
                            "Comprobar configuración en: '" +
                            m_entorno->ini() + "'."});
            QCOMPARE(recorder->messages().at(0).icon, platform::Icon::Exclamation);
            QCOMPARE(recorder->titles(), QStringList{"Tarmendia"});
            g.strBD_RED = m_bd;
            QVERIFY(g.booConectarAccesoCompartido());
            QVERIFY(g.booConectarAccesoExclusivo());
            QVERIFY(g.booBloquear("DECLARANTE", "X"));
            // Even an empty object is accepted with the mode off, and without the usual message:
            // the count below stays at one.
            QVERIFY(g.booBloquear("", ""));
            g.Desbloquear("", "");
            QVERIFY(g.booActivo() && g.booConectado());
        }
        QCOMPARE(recorder->messages().size(), size_t(1));
        QCOMPARE(dbtest::fileBytes(m_bd), antes);
        // The list is also empty when the folder does not exist, so the check holds whether or not
        // it was created.
        QCOMPARE(QDir(m_usuarios).entryList(QDir::Files), QStringList());
        QCOMPARE(QDir(m_entorno->programa()).entryList({"~*.lck"}), QStringList());
    }

    void slotsAcrossProcesses()
    {
        maintest::ProgramaRed a(m_entorno->programa());
        maintest::ProgramaRed b(m_entorno->programa());
        QCOMPARE(a.arrancar(m_usuarios, m_bd), "Usuario_0001.TXT");
        QCOMPARE(b.arrancar(m_usuarios, m_bd), "Usuario_0002.TXT");
        QVERIFY(maintest::bloqueadoPorOtro(slot("Usuario_0002.TXT")));
        QVERIFY(a.salir());
        QVERIFY(!QFile::exists(slot("Usuario_0001.TXT")));
        maintest::ProgramaRed c(m_entorno->programa());
        QCOMPARE(c.arrancar(m_usuarios, m_bd), "Usuario_0001.TXT");
        // A slot file left behind by a killed program is taken again.
        c.matar();
        // Killing the process leaves the file on disk but ends its hold on it. The existence of a
        // slot file therefore does not prove that its program is running; the hold does.
        QVERIFY(QFile::exists(slot("Usuario_0001.TXT")));
        QVERIFY(!maintest::bloqueadoPorOtro(slot("Usuario_0001.TXT")));
        maintest::ProgramaRed d(m_entorno->programa());
        QCOMPARE(d.arrancar(m_usuarios, m_bd), "Usuario_0001.TXT");
        QVERIFY(maintest::bloqueadoPorOtro(slot("Usuario_0001.TXT")));
    }

    void locksAcrossProcesses()
    {
        maintest::ProgramaRed a(m_entorno->programa());
        maintest::ProgramaRed b(m_entorno->programa());
        QCOMPARE(a.arrancar(m_usuarios, m_bd), "Usuario_0001.TXT");
        QCOMPARE(b.arrancar(m_usuarios, m_bd), "Usuario_0002.TXT");
        QCOMPARE(a.orden({"lock", "DECLARANTE", "12345678Z"}), "OK");
        QCOMPARE(a.orden({"lock", "OTRO", ""}), "OK");
        // The reply to a refused lock carries the slot name of the holder.
        QCOMPARE(b.orden({"lock", "declarante", "12345678z"}), "FAIL Usuario_0001.TXT");
        QCOMPARE(b.orden({"exclusive"}), "FAIL");
        QCOMPARE(filas(), (Filas{{"DECLARANTE", "12345678Z", "Usuario_0001.TXT"},
                                 {"OTRO", "-", "Usuario_0001.TXT"}}));
        // The holder killed: its rows and its slot file go, the requester gets the lock.
        a.matar();
        // The rows still name slot 0001, but nobody holds that file any more. The request clears
        // out that user completely: its row for OTRO goes too, although it was not asked for.
        QCOMPARE(b.orden({"lock", "DECLARANTE", "12345678Z"}), "OK");
        QCOMPARE(filas(), (Filas{{"DECLARANTE", "12345678Z", "Usuario_0002.TXT"}}));
        QVERIFY(!QFile::exists(slot("Usuario_0001.TXT")));
        QCOMPARE(b.orden({"exclusive"}), "OK");
        QCOMPARE(filas(), Filas());
        maintest::ProgramaRed c(m_entorno->programa());
        // Slot 0001 can be taken while b has the database exclusively, because initialising needs
        // just the users folder.
        QCOMPARE(c.orden({"init", m_usuarios}), "OK Usuario_0001.TXT");
        c.orden({"bd", m_bd});
        QCOMPARE(c.orden({"shared"}), "FAIL");
        // Going back to shared mode is what lets the other program connect on the next line.
        QCOMPARE(b.orden({"shared"}), "OK");
        QCOMPARE(c.orden({"shared"}), "OK");
        QCOMPARE(c.orden({"lock", "DECLARANTE", "1"}), "OK");
        // Unlocking answers OK even when no row was released, so the table has to be read to see
        // the effect.
        QCOMPARE(b.orden({"unlock", "DECLARANTE", "1"}), "OK"); // not its own: stays
        QCOMPARE(filas(), (Filas{{"DECLARANTE", "1", "Usuario_0001.TXT"}}));
        QVERIFY(c.salir());
        QCOMPARE(filas(), Filas());
        QVERIFY(b.salir());
        QCOMPARE(QDir(m_usuarios).entryList(QDir::Files), QStringList());
    }
};

QZ_REGISTER_TEST(tst_clsGestorRed)
#include "tst_clsGestorRed.moc"
