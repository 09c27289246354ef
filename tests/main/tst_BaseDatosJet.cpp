#include "../platform/db/DbFixture.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "main/BaseDatosJet.h"
#include "main/KOV_BAS_Importacion.h"
#include "platform/MessageService.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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
    void initTestCase()
    {
        m_tmpAntes = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
    }
    void cleanupTestCase()
    {
        jet::setLector(nullptr);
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
        QCOMPARE(e, error);
        QCOMPARE(o.strRuta(), QString());
        QCOMPARE(temporales(), QStringList{});
        platform::ScopedMessageRecorder rec;
        QVERIFY(!KOV_BAS::booComprobarBaseDatos(jetFalso(), 1, "PERSONAS"));
        QCOMPARE(rec->titles(), QStringList{"Comprobar Base de Datos"});
        QCOMPARE(rec->texts(), QStringList{error});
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
