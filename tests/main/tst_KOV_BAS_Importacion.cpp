/*
 * Tests the database check used when importing and the message boxes around the search for the
 * previous year's program. The data table varies the file, the mode and the object name, and each
 * row compares both the returned value and whether a box appeared. An object that is not found
 * gives a quiet false, while a file that cannot be opened gives false together with an information
 * box.
 */
#include "../platform/db/DbFixture.h"
#include "ProgramaRed.h"
#include "TestRegistry.h"
#include "main/KOV_BAS_Importacion.h"
#include "platform/MessageService.h"
#include "platform/db/Database.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace mainprogram;

class tst_KOV_BAS_Importacion : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void comprobar_data()
    {
        QTest::addColumn<QString>("fichero");
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<bool>("caja");
        // Mode 1 looks for a table and mode 2 for a view, and neither accepts the other kind. The
        // lower-case name finds EJERCICIO, so the comparison ignores case.
        QTest::newRow("tabla") << "bd" << 1 << "ejercicio" << true << false;
        QTest::newRow("tabla que falta") << "bd" << 1 << "OTRA" << false << false;
        QTest::newRow("vista como tabla") << "bd" << 1 << "V_PERSONAS" << false << false;
        QTest::newRow("consulta") << "bd" << 2 << "v_personas" << true << false;
        QTest::newRow("tabla como consulta") << "bd" << 2 << "EJERCICIO" << false << false;
        // A mode other than 1 or 2 finds nothing, even for a name that exists.
        QTest::newRow("modo 3") << "bd" << 3 << "EJERCICIO" << false << false;
        QTest::newRow("no existe") << "nada" << 1 << "EJERCICIO" << false << true;
        QTest::newRow("no es base de datos") << "texto" << 1 << "EJERCICIO" << false << true;
        QTest::newRow("bloqueada") << "bloqueada" << 1 << "EJERCICIO" << false << true;
    }
    void comprobar()
    {
        QFETCH(QString, fichero);
        QFETCH(int, modo);
        QFETCH(QString, nombre);
        QFETCH(bool, resultado);
        QFETCH(bool, caja);
        // Built again for each row at the same path, even when the row then opens another file.
        const QString bd = m_dir.filePath("bd.mdb");
        QVERIFY(dbtest::buildDatabase(bd, "CREATE TABLE EJERCICIO (A); CREATE TABLE PERSONAS (NIF);"
                                          "CREATE VIEW V_PERSONAS AS SELECT NIF FROM PERSONAS;"));
        QString ruta = bd;
        if (fichero == "nada")
            ruta = m_dir.filePath("nada.mdb");
        if (fichero == "texto") {
            ruta = m_dir.filePath("texto.mdb");
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A file that exists but has no database header, unlike "nada", which is never
            // created.
            f.write(QByteArray(4096, 'x'));
        }
        std::unique_ptr<QProcess> bloqueo;
        // The lock is held by another process, as it would be with a second program using the
        // file.
        if (fichero == "bloqueada") {
            const QString lck = platform::db::Database::lockFilePath(bd);
            QVERIFY(!lck.isEmpty());
            bloqueo = std::make_unique<QProcess>();
            bloqueo->start("flock", {"-x", lck, "sleep", "30"});
            QVERIFY(bloqueo->waitForStarted());
            // waitForStarted() only tells that the process runs, not that it already holds the
            // lock.
            QTRY_VERIFY(maintest::bloqueadoPorOtro(lck));
        }
        // Created after the preparation, so it records only what the check itself shows.
        platform::ScopedMessageRecorder rec;
        QCOMPARE(KOV_BAS::booComprobarBaseDatos(ruta, modo, nombre), resultado);
        if (bloqueo) {
            bloqueo->kill();
            bloqueo->waitForFinished();
        }
        QCOMPARE(rec->titles(), caja ? QStringList{"Comprobar Base de Datos"} : QStringList{});
        if (caja) {
            QCOMPARE(rec->messages().front().icon, platform::Icon::Information);
            // Only the presence of a text is required; its wording is not fixed here.
            QVERIFY(!rec->texts().front().isEmpty());
        }
    }

    void mensajes()
    {
        platform::ScopedMessageRecorder rec;
        // Answers are used up in order: the first call gets Yes and returns true, the second gets
        // No and returns false.
        rec->script(platform::Answer::Yes);
        rec->script(platform::Answer::No);
        QVERIFY(KOV_BAS::booConfirmarBusquedaAnterior());
        QVERIFY(!KOV_BAS::booConfirmarBusquedaAnterior());
        KOV_BAS::MostrarBaseDatosNoAnterior();
        // Two questions and one notice share the same title, so the notice is message 2 in the
        // checks below.
        QCOMPARE(rec->titles(), (QStringList{"Tarmendia", "Tarmendia", "Tarmendia"}));
        QCOMPARE(rec->messages()[0].buttons, platform::Buttons::YesNo);
        QCOMPARE(rec->messages()[0].icon, platform::Icon::Question);
        QCOMPARE(rec->texts()[0],
                 "No se ha encontrado la instalación del programa del ejercicio "
                 "anterior.\r\n¿Desea intentar recuperar datos del Ejercicio anterior "
                 "de todas formas?");
        QCOMPARE(rec->messages()[2].icon, platform::Icon::Information);
        QCOMPARE(rec->texts()[2],
                 "La base de datos escogida no corresponde al programa del ejercicio anterior");
    }
};

QZ_REGISTER_TEST(tst_KOV_BAS_Importacion)
#include "tst_KOV_BAS_Importacion.moc"
