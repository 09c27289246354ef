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

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <sys/stat.h>

using namespace mainprogram;

namespace {

// Answers as mdbtools would for a small file.
class LectorPrueba : public jet::LectorJet
{
public:
    QStringList tablas{"PERSONAS", "MAL NOMBRE", "Otra;DROP"};
    QHash<QString, QByteArray> csv{
        {"PERSONAS", "NIF,NOMBRE,PRO_COD,IMPORTE,VACIO,NULO\n"
                     "\"A48000001\",\"O\"\"Brien, Ñandú\nsegunda\",48,12.5,\"\",\n"
                     "\"B95000002\",\"'); DROP TABLE PERSONAS; --\",,-3,\"x\",\"\"\n"},
        {"MAL NOMBRE", "A\n1\n"},
    };
    bool booTablas(const QString &, QStringList &t, QString &) override
    {
        t = tablas;
        return true;
    }
    bool booConsultas(const QString &, QStringList &c, QString &) override
    {
        c = {"CONSULTA_X", "Con espacio"};
        return true;
    }
    bool booExportar(const QString &, const QString &tabla, QByteArray &c, QString &e) override
    {
        exportadas << tabla;
        if (!csv.contains(tabla)) {
            e = "sin tabla";
            return false;
        }
        c = csv.value(tabla);
        return true;
    }
    QStringList exportadas;
};

} // namespace

class tst_BaseDatosJet : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QTemporaryDir m_tmp;
    QByteArray m_tmpAntes;
    std::shared_ptr<LectorPrueba> m_lector;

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
        return QDir(m_tmp.path()).entryList(QDir::Files | QDir::Hidden);
    }

private Q_SLOTS:
    // Stand-ins of mdbtools' tools in a folder put first on the path.
    QString herramientas(const QByteArray &guion)
    {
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
        QVERIFY(dbtest::buildDatabase(s, "CREATE TABLE T (A);"));
        QVERIFY(!jet::booEsJet(s));
        QVERIFY(!jet::booEsJet(m_dir.filePath("no-existe.mdb")));
        QVERIFY(jet::booIdentificadorSimple("GRAN_EMPRESA"));
        for (const char *n : {"", "1A", "A B", "A\"", "Ñ", "A;B", "A-B"})
            QVERIFY2(!jet::booIdentificadorSimple(n), n);
    }

    // Values bound as they came: quotes, commas, line breaks, accents, null against empty.
    void copia()
    {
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
            QCOMPARE(dbtest::rawQuery(ruta,
                                      "SELECT NIF, NOMBRE, PRO_COD, typeof(PRO_COD), IMPORTE, "
                                      "VACIO, NULO FROM PERSONAS ORDER BY NIF"),
                     (QList<QStringList>{{"A48000001", "O\"Brien, Ñandú\nsegunda", "48", "integer",
                                          "12.5", "", "<NULL>"},
                                         {"B95000002", "'); DROP TABLE PERSONAS; --", "<NULL>",
                                          "null", "-3", "x", ""}}));
            // Odd table names are left out; a stored query is an empty view of its name.
            QCOMPARE(dbtest::rawQuery(ruta, "SELECT type, name FROM sqlite_master ORDER BY name"),
                     (QList<QStringList>{{"view", "CONSULTA_X"}, {"table", "PERSONAS"}}));
            QCOMPARE(m_lector->exportadas, QStringList{"PERSONAS"});
            QVERIFY(KOV_BAS::booComprobarBaseDatos(o.strRuta(), 2, "consulta_x"));
        }
        QVERIFY(!QFile::exists(ruta));
        QCOMPARE(temporales(), QStringList{});
    }

    void rechazos_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("error");
        QTest::newRow("campo raro") << QByteArray("NIF,\"A B\"\n\"1\",\"2\"\n")
                                    << "Nombre de campo no admitido en la tabla 'PERSONAS'.";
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
        const QString carpeta = herramientas("exec sleep 30\n");
        testsupport::ScopedEnv path("PATH", QFile::encodeName(carpeta) + ":" + qgetenv("PATH"));
        jet::BaseDatosOrigen o;
        QString e;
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
        jet::setEsperaMaxima(1500);
        const QString pid = m_dir.filePath("nieto.pid");
        QFile::remove(pid);
        const QString carpeta = herramientas("sleep 300 &\necho $! > '" + QFile::encodeName(pid) +
                                             "'\nwait\n");
        testsupport::ScopedEnv path("PATH", QFile::encodeName(carpeta) + ":" + qgetenv("PATH"));
        jet::BaseDatosOrigen o;
        QString e;
        const bool preparado = o.booPreparar(jetFalso(), e);
        jet::setEsperaMaxima(0);
        QVERIFY(!preparado);
        QCOMPARE(e, fallo(jetFalso(), mensaje(13, "C") + " (mdb-tables)"));
        const pid_t nieto = testsupport::readFile(pid).trimmed().toInt();
        QVERIFY2(nieto > 0, "the tool had not started its child when it was ended");
        const auto vivo = [nieto] {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(nieto));
            if (!stat.open(QIODevice::ReadOnly))
                return false;
            const QByteArray linea = stat.readAll();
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
        QTRY_VERIFY_WITH_TIMEOUT(!vivo(), 20000);
        QCOMPARE(temporales(), QStringList{});
    }

    // mdbtools itself on a file that only looks like a Jet database: an error, no copy.
    void mdbtoolsFicheroMalo()
    {
        jet::setLector(nullptr);
        jet::BaseDatosOrigen o;
        QString e;
        QVERIFY(!o.booPreparar(jetFalso(), e));
        QVERIFY(!e.isEmpty());
        QCOMPARE(temporales(), QStringList{});
    }

    // A real Jet file, named by QZ_PRUEBA_MDB.
    void ficheroReal()
    {
        const QString f = qEnvironmentVariable("QZ_PRUEBA_MDB");
        if (f.isEmpty())
            QSKIP("QZ_PRUEBA_MDB names no Jet file");
        jet::setLector(nullptr);
        QVERIFY(jet::booEsJet(f));
        jet::BaseDatosOrigen o;
        QString e;
        QVERIFY2(o.booPreparar(f, e), qPrintable(e));
        auto bd = platform::db::Database::open(o.strRuta(), false, true);
        qInfo() << "tables" << bd->tableNames() << "queries" << bd->queryNames();
        QVERIFY(!bd->tableNames().isEmpty());
        if (bd->hasTable("PERSONAS"))
            qInfo()
                << "PERSONAS"
                << bd->openRecordset("SELECT COUNT(*) FROM PERSONAS")->field(0).value().toString();
    }
};

QZ_REGISTER_TEST(tst_BaseDatosJet)
#include "tst_BaseDatosJet.moc"
