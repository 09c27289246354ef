/*
 * Tests the import of declarants from other programs' databases, both by calling ClsImportador
 * directly and through the main window's menu. A typical test builds a source database from SQL
 * text, writes a settings file beside it, names its folder in ZEL.INI, runs the import and
 * compares PERSONAS and DECLARANTES in the destination. Dialogs are answered by whenModal handlers
 * and message boxes by a recorder; both must be in place before the call that opens them. The
 * program is started anew before each test, so tests compare row counts from before and after
 * instead of assuming an empty database.
 */
#include "../platform/db/DbFixture.h"
#include "DialogDriver.h"
#include "ProgramaArrancado.h"
#include "ProgramaRed.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowActivation.h"
#include "main/ClsImportador.h"
#include "main/F_BUSCAR_BD.h"
#include "main/F_DECLARANTE_LISTA.h"
#include "main/F_ELEGIR_DECLARANTES.h"
#include "main/F_RED.h"
#include "main/Mdi.h"
#include "platform/MessageService.h"
#include "platform/db/Database.h"
#include "screens/FlexGrid.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace mainprogram;

namespace {

// Compared whole with the recorded message text, so the CR LF between the two sentences and the
// accents count.
const QString kPregunta = QStringLiteral(
    "No se ha encontrado la instalación del programa del ejercicio anterior.\r\n¿Desea intentar "
    "recuperar datos del Ejercicio anterior de todas formas?");
// Expected after kPregunta when the database picked by hand holds an EJERCICIO table, see
// bdAnterior.
const QString kNoAnterior =
    QStringLiteral("La base de datos escogida no corresponde al programa del ejercicio anterior");

// %1 takes further column definitions or an empty text. The comma belongs to the argument: ",
// GRAN_EMPRESA TEXT" makes an eighteenth column after the seventeen listed here.
const char kPersonas[] =
    "CREATE TABLE PERSONAS (NIF TEXT PRIMARY KEY, NOMBRE TEXT, SIGLAS TEXT, VIA TEXT, PORTAL "
    "TEXT, LETRA TEXT, ESCALERA TEXT, PISO TEXT, MANO TEXT, MUNICIPIO TEXT, PROVINCIA TEXT, "
    "PRO_COD INTEGER, CP TEXT, TELEFONO TEXT, ACT_CLA TEXT, ACT_EPI TEXT, ACT_PRAL TEXT%1);";

// A persons row of a sibling program.
QString persona(const QString &nif, const QString &nombre, const QString &extra = QString())
{
    // There is no column list, so the values must keep the order of kPersonas. An extra value
    // brings its own comma, such as ",'S'" for an added GRAN_EMPRESA. Texts are put between single
    // quotes as they come, so a name may hold double quotes but not a single one.
    return QStringLiteral("INSERT INTO PERSONAS VALUES ('%1','%2','CL','MAYOR','1','A','','2',"
                          "'D','BILBAO','BIZKAIA',48,'48001','944000000','1','00000','S'%3);")
        .arg(nif, nombre, extra);
}

// The previous year's data database: persons and declarants, columns in another order.
QString bdAnterior(bool ejercicio, const QString &extraDeclarantes = QString())
{
    // PERSONAS has just four columns here, with NOMBRE first, and DECLARANTES starts with
    // GRAN_EMPRESA, so a copy by position would put values in the wrong fields. The second person
    // has a NULL phone. The extra columns are appended to DECLARANTES and stay NULL, because the
    // inserts name their two columns.
    QString s =
        QStringLiteral(
            "CREATE TABLE PERSONAS (NOMBRE TEXT, TELEFONO TEXT, NIF TEXT PRIMARY KEY, CP TEXT);"
            "INSERT INTO PERSONAS VALUES ('ANTERIOR UNO','944111111','11111111H','48002');"
            "INSERT INTO PERSONAS VALUES ('ANTERIOR DOS',NULL,'22222222J','48003');"
            "CREATE TABLE DECLARANTES (GRAN_EMPRESA TEXT, NIF TEXT PRIMARY KEY%1);"
            "INSERT INTO DECLARANTES (GRAN_EMPRESA, NIF) VALUES ('S','11111111H');"
            "INSERT INTO DECLARANTES (GRAN_EMPRESA, NIF) VALUES ('N','22222222J');")
            .arg(extraDeclarantes);
    // The table stays empty: its presence is enough for the importer to refuse the database with
    // kNoAnterior.
    if (ejercicio)
        s += QStringLiteral("CREATE TABLE EJERCICIO (ANYO INTEGER);");
    return s;
}

} // namespace

class tst_ClsImportador : public QObject
{
    Q_OBJECT

    std::unique_ptr<maintest::ProgramaArrancado> m_p;

    // Goes through m_p, so it cannot be called after a test has released the program.
    // primerArranque does that and takes its paths from its own ProgramaCopiado.
    QString ruta(const QString &n) const { return m_p->ruta(n); }
    // Creates the folder when needed; mkpath also succeeds on one that exists, so the same name
    // can be asked for again.
    QString carpeta(const QString &n) const
    {
        QDir().mkpath(ruta(n));
        return ruta(n);
    }
    // ZEL.INI of the Windows folder; the paths with Windows separators before the name.
    void zel(const QList<std::pair<QString, QString>> &claves)
    {
        // The pair {"WQ02", a} becomes the line WQ02=<a>\PROGRAMA.EXE. The tests create no such
        // executable and the import still works, so what counts is the folder in front of it.
        QByteArray t = "[PROGRAMAS DE AYUDA]\r\n";
        for (const auto &[clave, dir] : claves)
            t += (clave + QLatin1Char('=') + dir + QStringLiteral("\\PROGRAMA.EXE\r\n")).toUtf8();
        const QString windows = qEnvironmentVariable("QZ_WINDOWS_DIR");
        QDir().mkpath(windows);
        QVERIFY(testsupport::writeFile(windows + "/ZEL.INI", t));
    }
    // Without a network folder the settings describe a LOCAL installation, whose database lies
    // beside the INI. With one they describe a RED installation and CarpetaRed says where the
    // database is. The INI name differs by source program, so the caller passes it.
    void ajustes(const QString &dir, const QString &ini, const QString &red = QString())
    {
        QVERIFY(testsupport::writeFile(
            dir + "/" + ini,
            red.isEmpty()
                ? QByteArray("[Instalacion]\r\nTipoInstalacion=LOCAL\r\n")
                : ("[Instalacion]\r\nTipoInstalacion=RED\r\nCarpetaRed=" + red.toUtf8() + "\r\n")));
    }
    // Reads the database file through the test helper instead of the importer. NULL comes back as
    // the text "<NULL>", and an INSERT gives an empty list, which menuIvaDuplicado uses to prepare
    // rows.
    QList<QStringList> destino(const QString &sql) { return dbtest::rawQuery(m_p->datos(), sql); }
    // value(0) on an empty result gives an empty text and so 0, which means a failed query looks
    // like an empty table here.
    int personas() { return destino("SELECT COUNT(*) FROM PERSONAS").value(0).value(0).toInt(); }
    int declarantes()
    {
        return destino("SELECT COUNT(*) FROM DECLARANTES").value(0).value(0).toInt();
    }

    // Set up for the previous year's program: no type and no query, unlike the 190 and VAT imports
    // further down. The code is spelt with a small v while ZEL.INI gets WQ02V2, and the expected
    // results hold only if the key is matched without regard to case.
    std::unique_ptr<ClsImportador> anteriorImportador()
    {
        auto imp = std::make_unique<ClsImportador>();
        imp->objDeclarante = nuevoDeclarante();
        imp->strCodigoPrograma = "WQ02v2";
        imp->strBaseDestino = m_p->datos();
        imp->strNombreBaseDatosAnterior = "QZ110_BDE.mdb";
        return imp;
    }

private Q_SLOTS:
    void init()
    {
        m_p = std::make_unique<maintest::ProgramaArrancado>();
        QVERIFY(m_p->ok());
    }
    void cleanup()
    {
        // Drops dialog handlers that a failed test left waiting, so that they cannot answer a
        // window of the next one.
        testsupport::clearModals();
        m_p.reset();
    }

    void anterior_data()
    {
        // copiadas is the growth expected in PERSONAS and equally in DECLARANTES. textos lists the
        // messages in the order they appear; "<bloqueo>" is replaced during the test by the text
        // really shown.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("copiadas");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("WQ02") << "WQ02" << 2 << QStringList{};
        QTest::newRow("WQ02V2 sin fichero") << "WQ02V2-falta" << 0 << QStringList{kPregunta};
        QTest::newRow("RED") << "RED" << 2 << QStringList{};
        QTest::newRow("sin programa, No") << "no" << 0 << QStringList{kPregunta};
        QTest::newRow("con EJERCICIO") << "EJERCICIO" << 0 << QStringList{kPregunta, kNoAnterior};
        QTest::newRow("examinar") << "examinar" << 2 << QStringList{kPregunta};
        QTest::newRow("bloqueada") << "bloqueada" << 0 << QStringList{"<bloqueo>", kPregunta};
    }
    void anterior()
    {
        QFETCH(QString, caso);
        QFETCH(int, copiadas);
        QFETCH(QStringList, textos);
        // Both counts are taken before the import, so the checks at the end do not depend on what
        // the program's own database holds.
        const int antes = personas();
        const int antesDec = declarantes();
        const QString a = carpeta("anterior");
        const QString b = carpeta("otra");
        // The file is written as qz110_bde.MDB while the importer is told QZ110_BDE.mdb, so the
        // rows that copy data also check that the name is found whatever its case.
        QVERIFY(dbtest::buildDatabase(a + "/qz110_bde.MDB", bdAnterior(false)));
        ajustes(a, "QZ110_2002.INI");
        // Declared outside the branch so that the process holding the lock lives until the import
        // has returned.
        std::unique_ptr<QProcess> bloqueo;
        platform::ScopedMessageRecorder rec;
        if (caso == "WQ02") {
            zel({{"WQ02", a}});
        } else if (caso == "WQ02V2-falta") {
            // Folder b gets settings but no database. The WQ02V2 entry still wins over WQ02, whose
            // folder has a usable database: the importer asks the question instead of falling back
            // and copying two rows.
            ajustes(b, "QZ110_2002.INI");
            zel({{"WQ02V2", b}, {"WQ02", a}});
            rec->script(platform::Answer::No);
        } else if (caso == "RED") {
            // Folder c holds nothing but the INI, whose CarpetaRed names folder a. Two copied rows
            // therefore show that the network folder was followed.
            const QString c = carpeta("red");
            ajustes(c, "QZ110_2002.INI", a);
            zel({{"WQ02V2", c}});
        } else if (caso == "no") {
            rec->script(platform::Answer::No);
        } else if (caso == "EJERCICIO" || caso == "examinar") {
            // No ZEL.INI entry is written here, so the importer asks, and Yes opens the file
            // window. The database picked there has an EJERCICIO table in one case and not in the
            // other.
            const QString otra = b + "/Qz110_Bde.mdb";
            QVERIFY(dbtest::buildDatabase(otra, bdAnterior(caso == "EJERCICIO")));
            rec->script(platform::Answer::Yes);
            // The path is captured by value because the handler runs later, when the window opens.
            // It first checks the proposed path, then types its own over it and accepts.
            whenModal<F_BUSCAR_BD>([otra](F_BUSCAR_BD &w) {
                QCOMPARE(w.windowTitle(),
                         "Modelo 110, 111 - Recuperación de datos de la versión anterior.");
                QVERIFY(w.findChild<QLineEdit *>("Txt_0")->text().endsWith(
                    "ZEL/MOD_110/2003/QZ110_BDE.mdb"));
                w.findChild<QLineEdit *>("Txt_0")->setText(otra);
                QTest::mouseClick(w.findChild<QPushButton *>("Cmd_1"), Qt::LeftButton);
            });
            // After the refusal the same window opens again and still shows the refused path. This
            // second handler is queued behind the first and leaves by the cancel button.
            if (caso == "EJERCICIO")
                whenModal<F_BUSCAR_BD>([otra](F_BUSCAR_BD &w) {
                    QCOMPARE(w.findChild<QLineEdit *>("Txt_0")->text(), otra);
                    QTest::mouseClick(w.findChild<QPushButton *>("Cmd_2"), Qt::LeftButton);
                });
        } else if (caso == "bloqueada") {
            zel({{"WQ02", a}});
            // The lock is taken by another process, as a second user of the database would do.
            // flock -x holds it while its sleep command runs, 30 seconds at most.
            const QString lck = platform::db::Database::lockFilePath(a + "/qz110_bde.MDB");
            QVERIFY(!lck.isEmpty());
            bloqueo = std::make_unique<QProcess>();
            bloqueo->start("flock", {"-x", lck, "sleep", "30"});
            QVERIFY(bloqueo->waitForStarted());
            // waitForStarted only says that flock is running, not that it has the lock. Without
            // this wait the import could open the database first.
            QTRY_VERIFY(maintest::bloqueadoPorOtro(lck));
            // Two boxes follow one another: Ok closes the notice about the lock, then No answers
            // kPregunta.
            rec->script(platform::Answer::Ok);
            rec->script(platform::Answer::No);
        }
        runtime::Collection datos;
        auto imp = anteriorImportador();
        // True in all seven rows: a refused question, a locked file or a cancelled window means
        // that nothing was imported, which does not count as a failure.
        QVERIFY(imp->booRecuperarDeclarantes(datos));
        if (bloqueo) {
            bloqueo->kill();
            bloqueo->waitForFinished();
        }
        // Empty even when two declarants were copied, because the previous year's import writes
        // straight to the destination and hands no objects back.
        QCOMPARE(datos.count(), 0);
        QTRY_COMPARE(testsupport::pendingModals(), 0);
        // Only the title of the lock notice is fixed here. Its text is copied into the expected
        // list, so the comparison below still checks the number and order of messages.
        if (caso == "bloqueada") {
            QCOMPARE(rec->titles().value(0), "Comprobar Base de Datos");
            textos[0] = rec->texts().value(0);
        }
        QCOMPARE(rec->texts(), textos);
        QCOMPARE(personas(), antes + copiadas);
        QCOMPARE(declarantes(), antesDec + copiadas);
        if (copiadas) {
            // By column name, whatever the order; missing columns take their defaults.
            QCOMPARE(
                destino("SELECT NOMBRE, TELEFONO, CP, SIGLAS FROM PERSONAS WHERE NIF='11111111H'"),
                (QList<QStringList>{{"ANTERIOR UNO", "944111111", "48002", "<NULL>"}}));
            QCOMPARE(destino("SELECT GRAN_EMPRESA FROM DECLARANTES WHERE NIF='22222222J'"),
                     (QList<QStringList>{{"N"}}));
        }
    }

    // A failure copying DECLARANTES leaves both tables as they were.
    void anteriorFallaDeclarantes()
    {
        const QString a = carpeta("anterior");
        // RARO is a column that the source has and the destination lacks, so copying DECLARANTES
        // fails and the error names it. Both counts must then equal those taken before, which
        // would not hold if the persons stayed without their declarants.
        QVERIFY(dbtest::buildDatabase(a + "/QZ110_BDE.mdb", bdAnterior(false, ", RARO TEXT")));
        ajustes(a, "QZ110_2002.INI");
        zel({{"WQ02", a}});
        const int antes = personas();
        const int antesDec = declarantes();
        platform::ScopedMessageRecorder rec;
        runtime::Collection datos;
        // Unlike the empty outcomes of the test above, a copy that breaks off answers false and
        // shows a box.
        QVERIFY(!anteriorImportador()->booRecuperarDeclarantes(datos));
        QCOMPARE(rec->titles(), QStringList{"Recuperar todos los declarantes"});
        QVERIFY2(rec->texts().value(0).contains("RARO"), qPrintable(rec->texts().value(0)));
        QCOMPARE(personas(), antes);
        QCOMPARE(declarantes(), antesDec);
        // The source was only read.
        QCOMPARE(dbtest::rawQuery(a + "/QZ110_BDE.mdb", "SELECT COUNT(*) FROM PERSONAS"),
                 (QList<QStringList>{{"2"}}));
    }

    // The first start of the first workstation brings the previous year's declarants.
    void primerArranque()
    {
        // Releases the program started by init, because this test starts its own copy under
        // different settings.
        m_p.reset();
        maintest::ProgramaCopiado prog;
        QVERIFY(prog.ok());
        const QString a = prog.ruta("anterior");
        QDir().mkpath(a);
        QVERIFY(dbtest::buildDatabase(a + "/QZ110_BDE.MDB", bdAnterior(false)));
        QVERIFY(testsupport::writeFile(a + "/QZ110_2002.INI",
                                       "[Instalacion]\r\nTipoInstalacion=LOCAL\r\n"));
        QDir().mkpath(prog.ruta("windows"));
        QVERIFY(testsupport::writeFile(
            prog.ruta("windows") + "/ZEL.INI",
            ("[PROGRAMAS DE AYUDA]\r\nWQ02V2=" + a + "\\X.EXE\r\n").toUtf8()));
        // PrimeraVez=S makes this a first start, which is why the F_RED handler below is needed.
        // The source database, its INI and ZEL.INI must be there already, since the import runs
        // inside Main.
        QVERIFY(testsupport::writeFile(prog.ini(), "[Instalacion]\r\nPrimeraVez=S\r\n"));
        whenModal<F_RED>(
            [](F_RED &w) { QTest::mouseClick(w.findChild<QPushButton *>("Cmd"), Qt::LeftButton); });
        whenModal<F_ESCUDO>(
            [](F_ESCUDO &w) {
                QTest::mouseClick(w.findChild<QPushButton *>("cmd"), Qt::LeftButton);
            },
            testsupport::kWindowManagerGuardMs);
        platform::ScopedMessageRecorder rec;
        std::unique_ptr<Mdi> mdi(QZ110_MAIN::Main());
        QVERIFY(mdi);
        // The notice may appear only after Main has returned, so the test waits until both
        // handlers have been used before it closes the window.
        QTRY_COMPARE_WITH_TIMEOUT(testsupport::pendingModals(), 0,
                                  testsupport::kWindowManagerGuardMs);
        // The window goes first and then the global network manager. cleanup cannot do this here,
        // as it knows only m_p.
        mdi.reset();
        VarGlobal::goGestorRed.reset();
        QCOMPARE(rec->texts(), QStringList{});
        QCOMPARE(dbtest::rawQuery(prog.programa() + "/QZ110_BDE.MDB",
                                  "SELECT NIF FROM DECLARANTES ORDER BY NIF"),
                 (QList<QStringList>{{"11111111H"}, {"22222222J"}}));
    }

    // Form 190 from the menu: only the persons of RETENEDOR, the ticked ones saved.
    void menu190()
    {
        const QString d = carpeta("m190");
        // Four persons but three rows in RETENEDOR, so X0000000T must not be offered. The rows are
        // inserted out of name order to make the sorting of the list visible.
        QVERIFY(dbtest::buildDatabase(
            d + "/QZ190_BDE.MDB",
            QString::fromLatin1(kPersonas).arg("") + persona("B95000003", "ZETA SL") +
                persona("A48000001", "ALFA SA") + persona("B95000002", "BETA ÑANDÚ \"Q\"") +
                persona("X0000000T", "NO RETENEDOR") +
                "CREATE TABLE RETENEDOR (NIF TEXT PRIMARY KEY);"
                "INSERT INTO RETENEDOR VALUES ('B95000003'),('A48000001'),('B95000002');"));
        ajustes(d, "QZ190_2003.INI");
        zel({{"JX03", d}});
        const int antes = personas();
        // An open declarant list shows the imported declarants at once.
        m_p->mdi()->findChild<QAction *>("MnuDec_1")->trigger();
        QApplication::processEvents();
        auto *lista = m_p->mdi()->findChild<F_DECLARANTE_LISTA *>();
        QVERIFY(lista);
        auto *g = lista->findChild<screens::FlexGrid *>("grdDeclarantes");
        // Row 1 is the first data row and is blank while there are no declarants. Two declarants
        // later give Rows() 3, as row 0 is not one of them.
        QCOMPARE(g->TextMatrix(1, 0), QString());
        QStringList lineas;
        whenModal<F_ELEGIR_DECLARANTES>([&lineas](F_ELEGIR_DECLARANTES &w) {
            QCOMPARE(w.windowTitle(), "Seleccion Declarantes 190");
            auto *l = w.findChild<QListWidget *>("LstElegir");
            // The lines are collected here and compared after the window has closed. They must all
            // start ticked.
            for (int i = 0; i < l->count(); ++i) {
                lineas << l->item(i)->text();
                QCOMPARE(l->item(i)->checkState(), Qt::Checked);
            }
            // Index 2 is ZETA SL in name order, so two of the three offered declarants are left to
            // be saved.
            l->item(2)->setCheckState(Qt::Unchecked);
            QTest::mouseClick(w.findChild<QPushButton *>("Cmd_0"), Qt::LeftButton);
        });
        platform::ScopedMessageRecorder rec;
        m_p->mdi()->findChild<QAction *>("mnuImportar190_0")->trigger();
        QTRY_COMPARE(testsupport::pendingModals(), 0);
        QCOMPARE(lineas, (QStringList{"A48000001  ALFA SA", "B95000002  BETA ÑANDÚ \"Q\"",
                                      "B95000003  ZETA SL"}));
        QCOMPARE(rec->texts(),
                 QStringList{"Se han importado los declarantes del programa del modelo 190."});
        QCOMPARE(personas(), antes + 2);
        // This source has no GRAN_EMPRESA column, and the import fills in "N". The VAT test below
        // has the column and expects its "S" to arrive.
        QCOMPARE(
            destino("SELECT P.NOMBRE, P.CP, D.GRAN_EMPRESA FROM PERSONAS P JOIN DECLARANTES D "
                    "ON D.NIF = P.NIF WHERE P.NIF IN ('A48000001','B95000002') ORDER BY P.NIF"),
            (QList<QStringList>{{"ALFA SA", "48001", "N"}, {"BETA ÑANDÚ \"Q\"", "48001", "N"}}));
        QCOMPARE(g->Rows(), 3);
        QCOMPARE(g->TextMatrix(1, 0) + "|" + g->TextMatrix(2, 0), "A48000001|B95000002");
        QCOMPARE(g->RowSel(), 1);
    }

    // VAT in Basque, one NIF already there: it is not saved, no success message, the other
    // saved and shown at once by the open declarant list.
    void menuIvaDuplicado()
    {
        const QString d = carpeta("iva");
        // The added column and the extra ",'S'" of each person go together. There is no RETENEDOR
        // table, so both persons are offered.
        QVERIFY(dbtest::buildDatabase(d + "/qziva_bde.mdb",
                                      QString::fromLatin1(kPersonas).arg(", GRAN_EMPRESA TEXT") +
                                          persona("A48000001", "ALFA SA", ",'S'") +
                                          persona("B95000002", "BETA SL", ",'S'")));
        ajustes(d, "QZIVA03.INI");
        zel({{"RJ03", d}});
        // Puts one of the two NIFs into both destination tables under another name, so that an
        // overwrite would show in the result.
        QVERIFY(destino("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('A48000001', 'YA ESTABA')")
                    .isEmpty());
        QVERIFY(destino("INSERT INTO DECLARANTES (NIF) VALUES ('A48000001')").isEmpty());
        m_p->mdi()->setStrIdioma("E");
        m_p->mdi()->findChild<QAction *>("MnuDec_1")->trigger();
        QApplication::processEvents();
        auto *lista = m_p->mdi()->findChild<F_DECLARANTE_LISTA *>();
        QVERIFY(lista);
        auto *g = lista->findChild<screens::FlexGrid *>("grdDeclarantes");
        QCOMPARE(g->Rows(), 2);
        QCOMPARE(g->TextMatrix(1, 0), "A48000001");
        whenModal<F_ELEGIR_DECLARANTES>([](F_ELEGIR_DECLARANTES &w) {
            QCOMPARE(w.windowTitle(), "Aitortzaileen Hautatu IVA");
            QTest::mouseClick(w.findChild<QPushButton *>("Cmd_0"), Qt::LeftButton);
        });
        platform::ScopedMessageRecorder rec;
        m_p->mdi()->findChild<QAction *>("mnuImportarIVA_0")->trigger();
        QTRY_COMPARE(testsupport::pendingModals(), 0);
        // The refused duplicate suppresses the success message, and no error box takes its place.
        QCOMPARE(rec->texts(), QStringList{});
        // The row that was there keeps its name and its NULL GRAN_EMPRESA; the new one arrives
        // with the values of the source.
        QCOMPARE(destino("SELECT P.NOMBRE, D.GRAN_EMPRESA FROM PERSONAS P JOIN DECLARANTES D ON "
                         "D.NIF = P.NIF WHERE P.NIF IN ('A48000001','B95000002') ORDER BY P.NIF"),
                 (QList<QStringList>{{"YA ESTABA", "<NULL>"}, {"BETA SL", "S"}}));
        QCOMPARE(g->Rows(), 3);
        // By name: the imported one before the one that was there.
        QCOMPARE(g->TextMatrix(1, 1) + "|" + g->TextMatrix(2, 1), "BETA SL|YA ESTABA");
    }

    void cancelaciones_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("lista cancelada") << "lista";
        QTest::newRow("examinar cancelado") << "examinar";
        QTest::newRow("sin filas") << "vacia";
    }
    // Nothing imported, true, and no message.
    void cancelaciones()
    {
        QFETCH(QString, caso);
        const QString d = carpeta("m190");
        // In the "vacia" case the person exists but RETENEDOR is empty, so the query finds nobody
        // to offer.
        QVERIFY(dbtest::buildDatabase(
            d + "/QZ190_BDE.MDB",
            QString::fromLatin1(kPersonas).arg("") + persona("A48000001", "ALFA SA") +
                "CREATE TABLE RETENEDOR (NIF TEXT PRIMARY KEY);" +
                (caso == "vacia" ? "" : "INSERT INTO RETENEDOR VALUES ('A48000001');")));
        ajustes(d, "QZ190_2003.INI");
        // Without the entry the importer opens the file window at once. It does not ask kPregunta
        // first as the previous year's import does, and the empty message list at the end checks
        // this.
        if (caso != "examinar")
            zel({{"JX03", d}});
        // No handler is queued for "vacia": with no rows the list window must not open at all.
        if (caso == "lista")
            whenModal<F_ELEGIR_DECLARANTES>([](F_ELEGIR_DECLARANTES &w) {
                QTest::mouseClick(w.findChild<QPushButton *>("Cmd_1"), Qt::LeftButton);
            });
        if (caso == "examinar")
            whenModal<F_BUSCAR_BD>([](F_BUSCAR_BD &w) {
                QCOMPARE(w.windowTitle(), "Importar declarantes del modelo 190");
                QCOMPARE(w.findChild<QLabel *>("Lbl_0")->text(),
                         "Seleccione la base de datos del programa del modelo 190.");
                QCOMPARE(w.strFiltro,
                         "Todos los archivos (*.*)|*.*|Archivos de Base de Datos |*.mdb");
                QVERIFY(w.findChild<QLineEdit *>("Txt_0")->text().endsWith(
                    "ZEL/MOD_190/2003/QZ190_BDE.MDB"));
                QTest::mouseClick(w.findChild<QPushButton *>("Cmd_2"), Qt::LeftButton);
            });
        platform::ScopedMessageRecorder rec;
        ClsImportador imp;
        imp.objDeclarante = nuevoDeclarante();
        imp.strTipo = "190";
        imp.strCodigoPrograma = "JX03";
        imp.strNombreBaseDatosAnterior = "QZ190_BDE.MDB";
        // The subquery limits the offer to persons who are also in RETENEDOR, and NOMBRE sets the
        // order of the list.
        imp.strConsultaRecuperacion = "SELECT NIF,NOMBRE FROM PERSONAS WHERE NIF IN (SELECT NIF "
                                      "FROM RETENEDOR) ORDER BY NOMBRE";
        imp.colConexionImportacion << "IMPORTAR_2003_T190_001";
        runtime::Collection datos;
        QVERIFY(imp.booRecuperarDeclarantes(datos));
        QTRY_COMPARE(testsupport::pendingModals(), 0);
        QCOMPARE(datos.count(), 0);
        QCOMPARE(rec->texts(), QStringList{});
    }

    // One NIF that fails to load makes the answer false; the others are still appended.
    void nifFallido()
    {
        // Takes the place of loading and saving, so the test decides which NIF fails at which step
        // without depending on the rules of the real object.
        struct Falso : DeclaranteImportacion
        {
            QStringList *guardados;
            bool booIMPORTACION_BAS_MEM(runtime::Collection &p, const QString &nif,
                                        const QStringList &, database::clsInterfazAlmacDAO36 &,
                                        const QString &, bool b190, bool bIva) override
            {
                // Fails for one NIF, and for the rest too unless the importer passes the VAT flag
                // without the 190 flag. The type is given below as " iva ", so this also checks
                // that blanks and case are ignored.
                if (nif == "B95000002" || !bIva || b190)
                    return false;
                auto inst = runtime::newCollection();
                inst->add(nif, "NIF");
                // C00000000 loads well but with an empty name, for the step that skips such
                // declarants.
                inst->add(nif == "C00000000" ? QString() : QStringLiteral("N ") + nif, "NOMBRE");
                p.add(inst, "DECLARANTE");
                return true;
            }
            bool booMEM_BAS(runtime::Collection &p, bool alta, const QString &, bool imp) override
            {
                // The NIF is noted before the answer is decided, so a refused save is listed as
                // well.
                const QString nif =
                    p.item("DECLARANTE").objectAs<runtime::Collection>()->item("NIF").toString();
                *guardados << nif;
                return alta && imp && nif != "A48000001";
            }
        };
        const QString d = carpeta("iva");
        QVERIFY(dbtest::buildDatabase(d + "/QZIVA_BDE.MDB",
                                      QString::fromLatin1(kPersonas).arg("") +
                                          persona("A48000001", "A") + persona("B95000002", "B") +
                                          persona("C00000000", "C") + persona("D00000000", "D")));
        ajustes(d, "QZIVA03.INI");
        zel({{"RJ03", d}});
        whenModal<F_ELEGIR_DECLARANTES>([](F_ELEGIR_DECLARANTES &w) {
            QTest::mouseClick(w.findChild<QPushButton *>("Cmd_0"), Qt::LeftButton);
        });
        // Declared before the importer, which takes ownership of the object pointing here; the
        // list must live longer than that object.
        QStringList guardados;
        auto falso = std::make_unique<Falso>();
        falso->guardados = &guardados;
        ClsImportador imp;
        imp.objDeclarante = std::move(falso);
        imp.strTipo = " iva ";
        imp.strNombreBaseDatosAnterior = "QZIVA_BDE.MDB";
        imp.strConsultaRecuperacion = "SELECT NIF, NOMBRE FROM PERSONAS ORDER BY NOMBRE";
        platform::ScopedMessageRecorder rec;
        runtime::Collection datos;
        QVERIFY(!imp.booRecuperarDeclarantes(datos));
        // Of A, B, C and D only B failed to load, so three are handed back although the answer is
        // false.
        QCOMPARE(datos.count(), 3);
        // An empty name is skipped; a refused save makes the answer false, the rest saved.
        QVERIFY(!imp.booCargadeTablas(datos));
        // A is tried and refused, C is skipped for its empty name and D is saved: two attempts are
        // listed.
        QCOMPARE(guardados, (QStringList{"A48000001", "D00000000"}));
        QCOMPARE(rec->texts(), QStringList{});
    }
};

QZ_REGISTER_TEST(tst_ClsImportador)
#include "tst_ClsImportador.moc"
