/*
 * Checks how an old Jet database becomes a private SQLite copy that the import can query, and how
 * refusals reach the user. The copy's contents come from one of three sources: an in-memory
 * reader, shell scripts put first on PATH, or the real mdbtools. The reader is a process-wide
 * setting of the jet module, so init() installs a new in-memory one before each test and tests
 * that need the tools clear it. TMPDIR points to a folder of the test's own, where any copy left
 * behind shows up. Expected messages rely on the message manager that initTestCase() loads.
 */
#include "../platform/db/DbFixture.h"
#include "ScopedEnv.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "main/BaseDatosJet.h"
#include "main/KOV_BAS_Importacion.h"
#include "main/VarGlobal.h"
#include "messages/clsGestorMensajes.h"
#include "platform/MessageService.h"
#include "platform/db/Database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <utility>

using namespace mainprogram;

namespace {

// Answers as mdbtools would for a small file.
class LectorPrueba : public jet::LectorJet
{
public:
    // Only PERSONAS should reach the copy. MAL NOMBRE and Otra;DROP fail on the table name, and
    // CAMPO_RARO has a plain name but a column called "Vit A". Otra;DROP has no CSV below, so
    // asking for its export would fail the whole preparation.
    QStringList tablas{"PERSONAS", "MAL NOMBRE", "Otra;DROP", "CAMPO_RARO"};
    // The first PERSONAS row packs the hard cases: a doubled quote, a comma, accents and a line
    // feed inside one quoted field, then a quoted empty field (empty text) and a bare empty one
    // (null). The second row swaps them, with a bare empty PRO_COD and a quoted empty NULO.
    QHash<QString, QByteArray> csv{
        {"PERSONAS", "NIF,NOMBRE,PRO_COD,IMPORTE,VACIO,NULO\n"
                     "\"A48000001\",\"O\"\"Brien, Ñandú\nsegunda\",48,12.5,\"\",\n"
                     "\"B95000002\",\"'); DROP TABLE PERSONAS; --\",,-3,\"x\",\"\"\n"},
        {"MAL NOMBRE", "A\n1\n"},
        {"CAMPO_RARO", "NIF,Vit A,\"B\"\n\"1\",2,3\n"},
    };
    bool booTablas(const QString &, QStringList &t, QString &) override
    {
        t = tablas;
        return true;
    }
    // Only the first name is a plain identifier, so copia() expects a single view.
    bool booConsultas(const QString &, QStringList &c, QString &) override
    {
        c = {"CONSULTA_X", "Con espacio"};
        return true;
    }
    bool booExportar(const QString &, const QString &tabla, QByteArray &c, QString &e) override
    {
        // Noted before the lookup, so a request for an unknown table is recorded too.
        exportadas << tabla;
        if (!csv.contains(tabla)) {
            e = "sin tabla";
            return false;
        }
        c = csv.value(tabla);
        return true;
    }
    // Tables asked for, in order. copia() uses it to prove that badly named tables are never
    // exported, and fifoRechazada() that nothing was read.
    QStringList exportadas;
};

} // namespace

// Qt Test runs the private slots that take no parameters and return void, feeding each from the
// slot of the same name ending in _data. The helpers among the slots take parameters, so they are
// not run as tests.
class tst_BaseDatosJet : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Kept apart from m_dir, which holds the input files and scripts, so that any file found here
    // was left by the code under test.
    QTemporaryDir m_tmp;
    QByteArray m_tmpAntes;
    std::shared_ptr<LectorPrueba> m_lector;

    // Has the header of a Jet file and nothing usable after it: 20 header bytes plus 2000 zeros.
    // The length is given explicitly because the text starts with a zero byte and would otherwise
    // be taken as empty. Each call rewrites the same path with the same bytes, so tests can also
    // call it to build the expected message.
    QString jetFalso()
    {
        const QString f = m_dir.filePath("QZ190_BDE.MDB");
        QByteArray b("\x00\x01\x00\x00Standard Jet DB\x00", 20);
        b.append(2000, '\0');
        testsupport::writeFile(f, b);
        return f;
    }
    QStringList temporales() const
    {
        // Hidden files count as well, so a leftover with a leading dot is not missed.
        return QDir(m_tmp.path()).entryList(QDir::Files | QDir::Hidden);
    }

    static bool mdbtoolsInstalado()
    {
        for (const char *n : {"mdb-tables", "mdb-queries", "mdb-export"})
            if (QStandardPaths::findExecutable(n).isEmpty())
                return false;
        return true;
    }
    struct Salida
    {
        // Stays -1 when the tool did not start, ran past the wait or died by a signal, so a check
        // against 0 fails in all those cases.
        int codigo = -1;
        QByteArray salida;
        QString error;
    };
    // One run of a tool, as the test's own reference.
    static Salida ejecutar(const QString &programa, const QStringList &argumentos)
    {
        QProcess p;
        p.start(programa, argumentos, QIODevice::ReadOnly);
        Salida s;
        if (!p.waitForFinished(120000))
            return s;
        s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        s.salida = p.readAllStandardOutput();
        s.error = QString::fromUtf8(p.readAllStandardError()).trimmed();
        return s;
    }
    struct CampoCsv
    {
        QString texto;
        // Tells "" (empty text) from a bare empty field (null); the text alone is the same for
        // both.
        bool entrecomillado = false;
    };
    // mdbtools' CSV (records end with a line feed; a quote inside quotes is doubled).
    static QList<QList<CampoCsv>> leerCsv(const QByteArray &csv)
    {
        const QString t = QString::fromUtf8(csv);
        QList<QList<CampoCsv>> registros;
        QList<CampoCsv> registro;
        CampoCsv campo;
        bool dentro = false;
        for (qsizetype i = 0; i < t.size(); ++i) {
            const QChar c = t.at(i);
            // Must come before the plain quote case, which would take the pair as a close and a
            // reopen and lose the character. For "O""Brien" the field becomes O"Brien.
            if (dentro && c == '"' && i + 1 < t.size() && t.at(i + 1) == '"') {
                campo.texto += c;
                ++i;
            } else if (c == '"') {
                dentro = !dentro;
                campo.entrecomillado = true;
            } else if (!dentro && c == ',') {
                // The exchange hands over the field and leaves a blank one, which also clears the
                // quoted mark for the next field.
                registro << std::exchange(campo, CampoCsv());
            } else if (!dentro && c == '\n') {
                registro << std::exchange(campo, CampoCsv());
                registros << std::exchange(registro, {});
            } else {
                campo.texto += c;
            }
        }
        // A last record without its line feed is not returned.
        return registros;
    }

private Q_SLOTS:
    // Stand-ins of mdbtools' tools in a folder put first on the path.
    QString herramientas(const QByteArray &guion)
    {
        // The three tools get the same script, and a later call overwrites the earlier one, so a
        // test uses one behaviour at a time.
        const QString carpeta = m_dir.filePath("herramientas");
        QDir().mkpath(carpeta);
        for (const char *n : {"mdb-tables", "mdb-queries", "mdb-export"}) {
            const QString f = carpeta + "/" + n;
            testsupport::writeFile(f, "#!/bin/sh\n" + guion);
            QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        return carpeta;
    }
    QString mensaje(int n, const QString &idioma)
    {
        return VarGlobal::goGestorMensajes->strMensaje("IMPORTAR", n, idioma);
    }
    static QString fallo(const QString &fichero, const QString &detalle)
    {
        // The Spanish text is written out here instead of being taken from the message table, so
        // the tests that use it also pin the wording and the layout: sentence, file, blank line,
        // detail.
        return "No se han podido leer los datos de la base de datos " + fichero + "\n\n" + detalle;
    }

    void initTestCase()
    {
        m_tmpAntes = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
        // The import's texts come from the definitions' message table.
        VarGlobal::goGestorMensajes = std::make_unique<messages::clsGestorMensajes>();
        QVERIFY(VarGlobal::goGestorMensajes->booInicializar(
            QStringLiteral(QZ_BINARY_DIR "/programa/QZ110_BDL.MDB"), "CON", "CON"));
    }
    void cleanupTestCase()
    {
        jet::setLector(nullptr);
        // Clears the short wait that the stuck-tool tests set, which would otherwise outlive this
        // class.
        jet::setEsperaMaxima(0);
        VarGlobal::goGestorMensajes.reset();
        qputenv("TMPDIR", m_tmpAntes);
    }
    void init()
    {
        m_lector = std::make_shared<LectorPrueba>();
        jet::setLector(m_lector);
    }

    void tipo()
    {
        QVERIFY(jet::booEsJet(jetFalso()));
        const QString s = m_dir.filePath("s.mdb");
        // An SQLite file with the .mdb ending: the answer has to come from the contents, not from
        // the name.
        QVERIFY(dbtest::buildDatabase(s, "CREATE TABLE T (A);"));
        QVERIFY(!jet::booEsJet(s));
        QVERIFY(!jet::booEsJet(m_dir.filePath("no-existe.mdb")));
        QVERIFY(jet::booIdentificadorSimple("GRAN_EMPRESA"));
        // One fault each: empty, leading digit, space, quote, non-ASCII letter, semicolon, hyphen.
        for (const char *n : {"", "1A", "A B", "A\"", "Ñ", "A;B", "A-B"})
            QVERIFY2(!jet::booIdentificadorSimple(n), n);
    }

    // Values bound as they came: quotes, commas, line breaks, accents, null against empty.
    void copia()
    {
        // Declared outside the block so that the path can still be checked once the object's
        // destructor has removed the copy.
        QString ruta;
        {
            jet::BaseDatosOrigen o;
            QString error;
            QVERIFY2(o.booPreparar(jetFalso(), error), qPrintable(error));
            QVERIFY(o.booCopia());
            ruta = o.strRuta();
            QVERIFY(ruta.startsWith(m_tmp.path()));
            const auto permisos = QFile::permissions(ruta);
            QVERIFY(permisos & QFile::ReadOwner);
            QVERIFY(!(permisos & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                                  QFile::WriteOther)));
            // An unquoted 48 has to be stored as an integer, the bare empty PRO_COD as null and
            // the quoted empty fields as empty text. The text that looks like SQL must arrive as
            // plain data.
            QCOMPARE(dbtest::rawQuery(ruta,
                                      "SELECT NIF, NOMBRE, PRO_COD, typeof(PRO_COD), IMPORTE, "
                                      "VACIO, NULO FROM PERSONAS ORDER BY NIF"),
                     (QList<QStringList>{{"A48000001", "O\"Brien, Ñandú\nsegunda", "48", "integer",
                                          "12.5", "", "<NULL>"},
                                         {"B95000002", "'); DROP TABLE PERSONAS; --", "<NULL>",
                                          "null", "-3", "x", ""}}));
            // Tables with odd names, or with an odd column name, are left out; a stored query
            // is an empty view of its name.
            QCOMPARE(dbtest::rawQuery(ruta, "SELECT type, name FROM sqlite_master ORDER BY name"),
                     (QList<QStringList>{{"view", "CONSULTA_X"}, {"table", "PERSONAS"}}));
            // CAMPO_RARO is exported although it is dropped later, because its column names are
            // known only from the header of the export. The other two are rejected by name before
            // any export.
            QCOMPARE(m_lector->exportadas, (QStringList{"PERSONAS", "CAMPO_RARO"}));
            // The query is found in lower case, so names match whatever their case.
            QVERIFY(KOV_BAS::booComprobarBaseDatos(o.strRuta(), 2, "consulta_x"));
        }
        QVERIFY(!QFile::exists(ruta));
        QCOMPARE(temporales(), QStringList{});
    }

    void rechazos_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("error");
        // The quote never closes, so the final line feed belongs to the field and the record has
        // no end. The next row has two columns in its header but one value.
        QTest::newRow("comilla sin cerrar")
            << QByteArray("NIF\n\"1\n") << "No se pueden leer los datos de la tabla 'PERSONAS'.";
        QTest::newRow("fila corta") << QByteArray("NIF,NOMBRE\n\"1\"\n")
                                    << "No se pueden leer los datos de la tabla 'PERSONAS'.";
    }
    // A refused file leaves no copy behind.
    void rechazos()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, error);
        m_lector->csv["PERSONAS"] = csv;
        jet::BaseDatosOrigen o;
        QString e;
        QVERIFY(!o.booPreparar(jetFalso(), e));
        QCOMPARE(e, fallo(jetFalso(), error));
        QCOMPARE(o.strRuta(), QString());
        QCOMPARE(temporales(), QStringList{});
        platform::ScopedMessageRecorder rec;
        // The same refusal through the import's own check, which answers false and shows the
        // reason in one message.
        QVERIFY(!KOV_BAS::booComprobarBaseDatos(jetFalso(), 1, "PERSONAS"));
        QCOMPARE(rec->titles(), QStringList{"Comprobar Base de Datos"});
        QCOMPARE(rec->texts(), QStringList{fallo(jetFalso(), error)});
    }

    // A FIFO (or any file that is not a regular one) named .mdb is refused before anything
    // opens it: opening it would wait for a writer for ever.
    void fifoRechazada_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::newRow("castellano") << "C";
        QTest::newRow("euskera") << "E";
    }
    void fifoRechazada()
    {
        QFETCH(QString, idioma);
        const QString fifo = m_dir.filePath("QZ190_BDE.MDB.fifo");
        // mkfifo fails if the path exists, and this test runs once per language.
        QFile::remove(fifo);
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QVERIFY(!jet::booEsJet(fifo));
        jet::BaseDatosOrigen o;
        o.strIdioma = idioma;
        QString e;
        QVERIFY(!o.booPreparar(fifo, e));
        QCOMPARE(e, mensaje(11, idioma) + " " + fifo + "\n\n" + mensaje(12, idioma));
        QVERIFY(e.startsWith(idioma == "C" ? "No se han podido leer" : "Ezin izan dira"));
        QCOMPARE(m_lector->exportadas, QStringList{});
        platform::ScopedMessageRecorder rec;
        QVERIFY(!KOV_BAS::booComprobarBaseDatos(fifo, 1, "PERSONAS", idioma));
        QCOMPARE(rec->texts(), QStringList{e});
        // A folder is no database either.
        QVERIFY(!KOV_BAS::booComprobarBaseDatos(m_dir.path(), 1, "PERSONAS", idioma));
        QCOMPARE(rec->texts().last(),
                 mensaje(11, idioma) + " " + m_dir.path() + "\n\n" + mensaje(12, idioma));
        QFile::remove(fifo);
    }

    // mdbtools' own text (English) is the detail under the user's language.
    void textoDeMdbtools_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::newRow("castellano") << "C";
        QTest::newRow("euskera") << "E";
    }
    void textoDeMdbtools()
    {
        QFETCH(QString, idioma);
        jet::setLector(nullptr);
        const QString carpeta = herramientas("echo \"Couldn't open database.\" >&2\nexit 1\n");
        // The old PATH stays behind the scripts' folder, because the scripts of other tests call
        // sleep from it.
        testsupport::ScopedEnv path("PATH", QFile::encodeName(carpeta) + ":" + qgetenv("PATH"));
        jet::BaseDatosOrigen o;
        o.strIdioma = idioma;
        QString e;
        QVERIFY(!o.booPreparar(jetFalso(), e));
        QCOMPARE(e, mensaje(11, idioma) + " " + jetFalso() + "\n\nCouldn't open database.");
        QCOMPARE(temporales(), QStringList{});
    }

    // A tool that never ends is stopped after the longest wait, and the copy fails.
    void herramientaAtascada()
    {
        jet::setLector(nullptr);
        jet::setEsperaMaxima(300);
        // With exec the shell becomes the sleep itself, so there is a single process to stop; the
        // next test covers a tool with a child.
        const QString carpeta = herramientas("exec sleep 30\n");
        testsupport::ScopedEnv path("PATH", QFile::encodeName(carpeta) + ":" + qgetenv("PATH"));
        jet::BaseDatosOrigen o;
        QString e;
        // Kept in a variable so that the wait is reset before a failing QVERIFY can leave the
        // function.
        const bool preparado = o.booPreparar(jetFalso(), e);
        jet::setEsperaMaxima(0);
        QVERIFY(!preparado);
        QCOMPARE(e, fallo(jetFalso(), mensaje(13, "C") + " (mdb-tables)"));
        QCOMPARE(temporales(), QStringList{});
    }

    // What the stuck tool started is ended with it: the whole process group goes.
    void herramientaAtascadaConHijo()
    {
        jet::setLector(nullptr);
        // Longer than in the previous test, as the shell needs time to start its child and write
        // down the process number.
        jet::setEsperaMaxima(1500);
        const QString pid = m_dir.filePath("nieto.pid");
        QFile::remove(pid);
        const QString carpeta =
            herramientas("sleep 300 &\necho $! > '" + QFile::encodeName(pid) + "'\nwait\n");
        testsupport::ScopedEnv path("PATH", QFile::encodeName(carpeta) + ":" + qgetenv("PATH"));
        jet::BaseDatosOrigen o;
        QString e;
        const bool preparado = o.booPreparar(jetFalso(), e);
        jet::setEsperaMaxima(0);
        QVERIFY(!preparado);
        QCOMPARE(e, fallo(jetFalso(), mensaje(13, "C") + " (mdb-tables)"));
        const pid_t nieto = testsupport::readFile(pid).trimmed().toInt();
        // Also guards the kill below: a missing or empty file gives 0, and kill with 0 would
        // signal the test's own process group.
        QVERIFY2(nieto > 0, "the tool had not started its child when it was ended");
        const auto vivo = [nieto] {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(nieto));
            if (!stat.open(QIODevice::ReadOnly))
                return false;
            const QByteArray linea = stat.readAll();
            // The state follows the command name, as in "4321 (sleep) Z 1". The last parenthesis
            // is sought because the name may contain some itself. Z is a process that has ended
            // but is not yet reaped, so it counts as gone. An unreadable line counts as alive, and
            // the next poll decides.
            const qsizetype fin = linea.lastIndexOf(')');
            return fin < 0 || linea.mid(fin + 2, 1) != "Z";
        };
        // A failed check leaves no sleeper behind.
        struct Limpiar
        {
            std::function<bool()> vivo;
            pid_t pid;
            ~Limpiar()
            {
                if (vivo())
                    ::kill(pid, SIGKILL);
            }
        } limpiar{vivo, nieto};
        // Ending a process is not instant, so this polls. The 20 seconds are far less than the
        // child's 300 second sleep, so it cannot pass because the child finished by itself.
        QTRY_VERIFY_WITH_TIMEOUT(!vivo(), 20000);
        QCOMPARE(temporales(), QStringList{});
    }

    // mdbtools itself on a file that only looks like a Jet database: its own error, no copy.
    void mdbtoolsFicheroMalo()
    {
        QVERIFY2(mdbtoolsInstalado(), "mdbtools is not installed (scripts/setup installs it)");
        jet::setLector(nullptr);
        jet::BaseDatosOrigen o;
        QString e;
        QVERIFY(!o.booPreparar(jetFalso(), e));
        // The tool is run directly on the same bytes, so the expected detail follows whatever the
        // installed mdbtools says.
        const Salida suya = ejecutar("mdb-tables", {"-1", jetFalso()});
        QVERIFY(suya.codigo != 0);
        QVERIFY(!suya.error.isEmpty());
        QCOMPARE(e, fallo(jetFalso(), suya.error));
        QCOMPARE(temporales(), QStringList{});
    }

    // A real Jet 4 file made by Access, read through mdbtools: the tables it lists, and each
    // table with plain names copied as mdbtools' own export gives it, row by row.
    void ficheroReal()
    {
        QVERIFY2(mdbtoolsInstalado(), "mdbtools is not installed (scripts/setup installs it)");
        const QString f = QStringLiteral(QZ_JET_FIXTURE);
        if (!QFile::exists(f)) {
            QString porque = QString::fromUtf8(testsupport::readFile(f + ".reason")).trimmed();
            if (porque.isEmpty())
                porque = "the build target qz_jet_fixture has not run";
            // The build brings it: its absence is a failure, with the reason.
            QFAIL(qPrintable("no real Jet file " + f + ": " + porque));
        }
        // The table names and the row count expected below hold for this exact file only.
        QCOMPARE(
            QCryptographicHash::hash(testsupport::readFile(f), QCryptographicHash::Sha256).toHex(),
            QByteArray(QZ_JET_FIXTURE_SHA256));
        jet::setLector(nullptr);
        QVERIFY(jet::booEsJet(f));
        QStringList tablas;
        QString e;
        QVERIFY2(jet::lector().booTablas(f, tablas, e), qPrintable(e));
        QCOMPARE(tablas,
                 (QStringList{"Fruit", "Fruit Salad", "Veggie Salad", "Muffin/Bread", "Dried"}));

        jet::BaseDatosOrigen o;
        QVERIFY2(o.booPreparar(f, e), qPrintable(e));
        QVERIFY(o.booCopia());
        const QString copia = o.strRuta();
        QStringList copiables;
        for (const QString &tabla : tablas) {
            // The "--" ends the options, so a name starting with a hyphen is still read as a name.
            const Salida exportada = ejecutar("mdb-export", {"--", f, tabla});
            QCOMPARE(exportada.codigo, 0);
            const QList<QList<CampoCsv>> registros = leerCsv(exportada.salida);
            QVERIFY2(!registros.isEmpty(), qPrintable(tabla));
            QStringList columnas;
            for (const CampoCsv &c : registros.first())
                columnas << c.texto;
            // The rule is restated here instead of calling the program's own check, so a mistake
            // there cannot hide itself.
            const auto simple = [](const QString &n) {
                return QRegularExpression("^[A-Za-z_][A-Za-z0-9_]*$").match(n).hasMatch();
            };
            if (!simple(tabla) || !std::all_of(columnas.cbegin(), columnas.cend(), simple))
                continue;
            copiables << tabla;
            QStringList selecciones;
            // Two results per column, the stored type and the value, matching the pairs built in
            // fila.
            for (const QString &c : columnas)
                selecciones << "typeof(\"" + c + "\")"
                            << "\"" + c + "\"";
            // The rowid order is the order of insertion, which has to be that of the export.
            const QList<QStringList> leidas =
                dbtest::rawQuery(copia, "SELECT " + selecciones.join(',') + " FROM \"" + tabla +
                                            "\" ORDER BY rowid");
            QList<QStringList> esperadas;
            for (qsizetype r = 1; r < registros.size(); ++r) {
                QStringList fila;
                for (const CampoCsv &c : registros.at(r)) {
                    // A quoted field is text even if it looks like a number. Without quotes, empty
                    // means null, 12.5 is real and 48 is an integer.
                    if (c.entrecomillado)
                        fila << "text" << c.texto;
                    else if (c.texto.isEmpty())
                        fila << "null"
                             << "<NULL>";
                    else
                        fila << (c.texto.contains('.') ? "real" : "integer") << c.texto;
                }
                esperadas << fila;
            }
            QCOMPARE(leidas, esperadas);
        }
        // The fixture's one table whose names are all plain; the others are passed over.
        QCOMPARE(copiables, QStringList{"Dried"});
        QCOMPARE(dbtest::rawQuery(copia, "SELECT type, name FROM sqlite_master ORDER BY name"),
                 (QList<QStringList>{{"table", "Dried"}}));
        QCOMPARE(dbtest::rawQuery(copia, "SELECT COUNT(*) FROM Dried"),
                 (QList<QStringList>{{"12"}}));
        platform::ScopedMessageRecorder rec;
        QVERIFY(KOV_BAS::booComprobarBaseDatos(f, 1, "dried"));
        // Fruit is in the original but not in the copy, because of its column names. That gives a
        // plain false with no message, unlike a file that cannot be read.
        QVERIFY(!KOV_BAS::booComprobarBaseDatos(f, 1, "Fruit"));
        QVERIFY(rec->messages().empty());
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is declared in a .cpp file.
QZ_REGISTER_TEST(tst_BaseDatosJet)
#include "tst_BaseDatosJet.moc"
