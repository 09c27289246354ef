/*
 * Takes a clsGesPresentacion through its life: creation with its windows, loading of columns,
 * order and combos from a definitions database, the list query over a data database, and Cerrar,
 * which writes the personal settings and lets go of what it holds. init rebuilds both databases in
 * a new folder before a test, manager() only sets names and paths, and booCargarConfiguracion has
 * to come before the list is asked for. Other tests use a bare manager for internet file names,
 * launched programs and common values. Handlers for modal windows are armed before the call that
 * blocks on them.
 */
#include "DialogDriver.h"
#include "Fixtures.h"
#include "ProgramaConstruido.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "main/FicherosPrograma.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "platform/print/Printers.h"
#include "submission/clsGesPresentacion.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <QTest>
#include <algorithm>

#include <memory>

using submission::clsCampoConsulta;
using submission::clsGesPresentacion;

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// Hands out the manager's own column object, not a copy, so a test that sets strValorSeleccion on
// it changes the filter of the next list query.
std::shared_ptr<clsCampoConsulta> columna(const clsGesPresentacion &g, const QString &nombre)
{
    return g.colCampos->item(nombre).objectAs<clsCampoConsulta>();
}

QStringList nombres(const runtime::Collection &c)
{
    QStringList out;
    for (const runtime::Variant &v : c)
        out << v.objectAs<clsCampoConsulta>()->strNombre;
    return out;
}

// Each row as "value|value|...", in column order.
QStringList filas(const runtime::Collection &rows)
{
    QStringList out;
    for (const runtime::Variant &v : rows) {
        QStringList values;
        const runtime::Collection &row = *v.toCollection();
        // Collections count from 1. The key goes before each value, as in NIF=11111111H, so a
        // column that changed place or name shows up too.
        for (int i = 1; i <= row.count(); ++i)
            values << row.keyAt(i) + "=" + row.item(i).toString();
        out << values.join('|');
    }
    return out;
}

class Writer : public submission::InterfazGrabarDatosBanco
{
public:
    bool booMEM_BAS() override { return true; }
};

// Records each call as its name and arguments.
class Driver : public submission::IFilingDriver
{
public:
    QStringList calls;
    bool booValidarSeleccion(runtime::Collection &p_Datos, const QString &p_strTipo,
                             runtime::Collection &, bool p_booPantalla) override
    {
        calls << QStringLiteral("booValidarSeleccion %1 %2 %3")
                     .arg(p_Datos.count())
                     .arg(p_strTipo)
                     .arg(p_booPantalla);
        return true;
    }
    bool booRealizarPresentacion(runtime::Collection &p_Datos, const QString &p_strTipo,
                                 bool &p_booRefresh, submission::clsGesPresentacion *p) override
    {
        // Changes the caller's variable, which shows in driverThroughItsInterface that the flag is
        // passed by reference.
        p_booRefresh = false;
        calls << QStringLiteral("booRealizarPresentacion %1 %2 %3")
                     .arg(p_Datos.count())
                     .arg(p_strTipo)
                     .arg(p != nullptr);
        return true;
    }
    bool booModificarFormaPago(submission::clsGesPresentacion *, runtime::Collection &) override
    {
        calls << QStringLiteral("booModificarFormaPago");
        return true;
    }
};

} // namespace

class tst_clsGesPresentacion : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // Holds for the current test only, since init replaces the folder and QTemporaryDir deletes
    // the old one.
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // A manager configured on the test databases.
    std::unique_ptr<clsGesPresentacion> manager(const QString &idioma = "C")
    {
        // Nothing is loaded yet. The settings file is named here, so a test can write it before
        // booCargarConfiguracion reads it and compare it after Cerrar.
        auto g = std::make_unique<clsGesPresentacion>();
        g->strIdioma = idioma;
        g->strBD = path("datos.db");
        g->strConsulta = "LST03";
        g->strFicConfiguracion = path("Quelvix.INI");
        return g;
    }

private Q_SLOTS:
    void init()
    {
        // Replacing the pointer deletes the folder of the test before, with its databases and
        // settings, so no filter or order carries over.
        m_dir = std::make_unique<QTemporaryDir>();
        QString error;
        QVERIFY2(dbtest::buildDatabase(path("defs.db"), subtest::definiciones(), &error),
                 qPrintable(error));
        QVERIFY2(dbtest::buildDatabase(path("datos.db"), subtest::datos(), &error),
                 qPrintable(error));
        // A manager that is given no settings file takes its default from this folder, where
        // creation expects Brondel.INI, so that default stays inside the temporary folder.
        qputenv("QZ_PROGRAM_DIR", QFile::encodeName(m_dir->path()));
    }

    void creation()
    {
        clsGesPresentacion g;
        QCOMPARE(g.strNombre, QStringLiteral("PRESENTACION"));
        QCOMPARE(g.strIdioma, QStringLiteral("C"));
        QCOMPARE(g.booExclusivo, false);
        QCOMPARE(g.booHabilitarFormaPago, false);
        QCOMPARE(g.booHabilitarInternet, true);
        QCOMPARE(g.strFicConfiguracion, path("Brondel.INI"));
        // The collections exist, though empty, before any load, so they can be counted without a
        // null check; after Cerrar colCampos and colOrden are null.
        for (const auto &c : {g.colCampos, g.colCombos, g.colDeclaraciones, g.colOrden}) {
            QVERIFY(c);
            QCOMPARE(c->count(), 0);
        }
        QVERIFY(!g.dtbW);
        QVERIFY(!g.objPresentacion);
        QVERIFY(!g.objGrabDatosBanco);
        QVERIFY(!g.frmSeleccion);
        QVERIFY(g.frmAvance && !g.frmAvance->isVisible());
        QVERIFY(g.frmAvisoCartaPago && !g.frmAvisoCartaPago->isVisible());
        QVERIFY(g.frmCambiarFP && !g.frmCambiarFP->isVisible());
        QVERIFY(g.objArbolErrores);
        QVERIFY(g.objGestorMensajes);
        QCOMPARE(g.frmCambiarFP->objGesPresentacion, g.interfaz());
        QCOMPARE(g.frmAvisoCartaPago->objGesPresentacion, g.interfaz());
        // Set after creation and read through the interface: it must look at the manager's present
        // value and not at a copy from the constructor.
        g.strIdioma = "E";
        QCOMPARE(g.interfaz()->strIdioma(), QStringLiteral("E"));
        auto writer = std::make_shared<Writer>();
        g.objGrabDatosBanco = writer;
        QCOMPARE(g.interfaz()->objGrabDatosBanco().get(), writer.get());
    }

    void windowsMadeInOrder()
    {
        // Every widget made while the manager is created, in the order they were made.
        struct Creadas : QObject
        {
            QList<QObject *> orden;
            bool eventFilter(QObject *o, QEvent *e) override
            {
                // Qt sends Create from the QWidget constructor, when the derived part does not
                // exist yet, so only the pointer is kept here and matched later.
                if (e->type() == QEvent::Create)
                    orden << o;
                return false;
            }
        } creadas;
        qApp->installEventFilter(&creadas);
        clsGesPresentacion g;
        qApp->removeEventFilter(&creadas);
        QVERIFY(g.frmImpresora && !g.frmImpresora->isVisible());
        const QList<qsizetype> posiciones{creadas.orden.indexOf(g.frmImpresora.get()),
                                          creadas.orden.indexOf(g.frmAvance.get()),
                                          creadas.orden.indexOf(g.frmAvisoCartaPago.get()),
                                          creadas.orden.indexOf(g.frmCambiarFP.get())};
        // indexOf gives -1 for a window that was not seen. Were the first one missing, -1 would
        // still sort before the rest and the order check would pass.
        QVERIFY(!posiciones.contains(-1));
        QVERIFY(std::is_sorted(posiciones.begin(), posiciones.end()));
        // The printing options keep their values from creation.
        QCOMPARE(g.frmImpresora->strIdioma, QStringLiteral("C"));
        QVERIFY(g.frmImpresora->booImpresion);
        QVERIFY(g.frmImpresora->booAdministracion);
        QCOMPARE(g.frmImpresora->strValorParametro("INT"), QStringLiteral("1"));
        g.Cerrar();
        QVERIFY(!g.frmImpresora);
    }

    void printingOptionsShownModally()
    {
        qputenv("QZ_WINDOWS_DIR", QFile::encodeName(m_dir->path()));
        platform::ScopedMessageRecorder boxes;
        // An empty list stands for a machine with no printer; the window must still open and close
        // with no message box.
        platform::printers::ScopedInstalledPrinters impresoras({});
        clsGesPresentacion g;
        g.frmImpresora->booImpresion = false;
        // With a second argument strValorParametro sets the value, with one it reads it; the value
        // must outlive the closing of the window.
        g.frmImpresora->strValorParametro("FIN", path("nuevo.110"));
        // Armed first, since MostrarFormularioImpresion does not return until the window closes;
        // the handler clicks Cmd_0 from inside that wait.
        whenModal<submission::F_IMPRESORA>([](submission::F_IMPRESORA &w) {
            QTest::mouseClick(w.findChild<QPushButton *>("Cmd_0"), Qt::LeftButton);
        });
        g.MostrarFormularioImpresion();
        QVERIFY(g.frmImpresora->booAceptarPulsado);
        QCOMPARE(g.frmImpresora->strValorParametro("FIN"), path("nuevo.110"));
        QVERIFY(boxes->messages().empty());
        QCOMPARE(testsupport::pendingModals(), 0);
    }

    void messageTableInTheLanguage()
    {
        platform::ScopedMessageRecorder boxes;
        auto g = manager("E");
        QVERIFY(g->booCargarConfiguracion(path("defs.db")));
        QCOMPARE(g->objGestorMensajes->strTabla, QStringLiteral("PRESENTACION_MENSAJES"));
        QCOMPARE(g->strTexto("M_MENSAJE3"), QStringLiteral("Ez dago ordaintzekorik"));
        QCOMPARE(boxes->texts(), QStringList{});
    }

    void progressWindow()
    {
        auto g = manager();
        QVERIFY(g->booCargarConfiguracion(path("defs.db")));
        g->MostrarFormularioAvance();
        QVERIFY(g->frmAvance->isVisible());
        QCOMPARE(g->frmAvance->findChild<QLabel *>("lblTitulo")->text(),
                 QStringLiteral("Transmitiendo"));
        // Cerrar drops the window even while it is still visible, and code that uses frmAvance
        // afterwards meets a null pointer.
        g->Cerrar();
        QVERIFY(!g->frmAvance);
    }

    void noticeHidesTheCallersWindow()
    {
        auto g = manager();
        QVERIFY(g->booCargarConfiguracion(path("defs.db")));
        QWidget window;
        window.show();
        // The checks in the handler run only if the window appears, so seen proves that it did. A
        // failing QVERIFY in there leaves the lambda, not the test.
        bool seen = false;
        whenModal<submission::F_AVISOFORMAPAGO>([&](submission::F_AVISOFORMAPAGO &w) {
            seen = true;
            QVERIFY(!window.isVisible());
            QTest::keyClick(&w, Qt::Key_Escape);
        });
        g->MostrarFormularioAvisoCartaPago(&window);
        QVERIFY(seen);
        QVERIFY(window.isVisible());
        QCOMPARE(testsupport::pendingModals(), 0);
    }

    void onlinePromptSwitchedOff()
    {
        auto g = manager();
        // The switch has to be in the settings file before the load. With N the call answers false
        // and opens no window, so no handler is armed.
        QVERIFY(writeFile(path("Quelvix.INI"), "[VelHoria]\r\nMostrar=N\r\n"));
        QVERIFY(g->booCargarConfiguracion(path("defs.db")));
        QVERIFY(!g->booMostrarConexionVelHoria());
    }

    void loadsConfiguration_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::newRow("Spanish") << "C";
        QTest::newRow("Basque") << "E";
    }

    void loadsConfiguration()
    {
        QFETCH(QString, idioma);
        platform::ScopedMessageRecorder boxes;
        auto g = manager(idioma);
        QVERIFY(g->booCargarConfiguracion(path("defs.db")));
        QCOMPARE(boxes->titles().join("|") + boxes->texts().join("|"), QString());
        // Column names are the same in both languages; the language shows in the descriptions of
        // the order list and in the keys of the rows, where NOMBRE becomes IZENA.
        QCOMPARE(nombres(*g->colCampos),
                 (QStringList{"NIF", "NOMBRE", "EJERCICIO", "PERIODO", "PARTIDA39"}));
        QCOMPARE(nombres(*g->colOrden), (QStringList{"NIF", "EJERCICIO"}));
        QCOMPARE(g->colCombos->count(), 2);
        QVERIFY(g->dtbW && g->dtbW->isOpen() && !g->dtbW->isReadOnly());
        QCOMPARE(g->strListaOrdenacion(), idioma == "C" ? QStringLiteral("NIF, Ejercicio")
                                                        : QStringLiteral("IFZ, Ekitaldia"));
        QVERIFY(g->booCargarDeclaraciones());
        QCOMPARE(g->colDeclaraciones->count(), 4);
        const QString nombre = idioma == "C" ? "NOMBRE" : "IZENA";
        QCOMPARE(g->colDeclaraciones->item(1).toCollection()->keyAt(2), nombre);
        g->Cerrar();
        QVERIFY(!g->dtbW);
    }

    void initialOrder()
    {
        // Initial order numbers 2, 0, 1, 6, 0: the third column, then the first.
        QString script = subtest::definiciones();
        // 1 and 2 give the rank, 0 leaves a column out, and 6 lies beyond the 5 columns, so
        // PERIODO stays out too. replace() does nothing when the text is not found: if the fixture
        // script changes, the old order NIF, EJERCICIO remains and the comparison fails.
        script.replace("'S','S','1','',''", "'S','S','2','',''")
            .replace("'Ejercicio','Ekitaldia','S','S','2'", "'Ejercicio','Ekitaldia','S','S','1'")
            .replace("'Periodo','Aldia','S','N','0'", "'Periodo','Aldia','S','N','6'");
        QVERIFY(dbtest::buildDatabase(path("defs.db"), script));
        auto g = manager();
        QVERIFY(g->booCargarConfiguracion(path("defs.db")));
        QCOMPARE(nombres(*g->colOrden), (QStringList{"EJERCICIO", "NIF"}));
    }

    void missingDefinitionsStillOpensData()
    {
        platform::ScopedMessageRecorder boxes;
        auto g = manager();
        QVERIFY(!g->booCargarConfiguracion(path("none.db")));
        QCOMPARE(boxes->titles().value(0),
                 QStringLiteral("Cargar Configuracion Gestor de Presentacion"));
        // The data database opens even when the definitions cannot be read, and the columns stay
        // empty; a false result does not mean that nothing was opened.
        QVERIFY(g->dtbW && g->dtbW->isOpen());
        QCOMPARE(g->colCampos->count(), 0);
    }

    void duplicateColumnStopsTheLoad()
    {
        // A sixth row repeats the name NIF. The five columns before it stay, while combos and
        // order, which come after the columns, are not loaded.
        QVERIFY(dbtest::buildDatabase(
            path("defs.db"), subtest::definiciones(
                                 ",(6,'NIF','STR','9','I','x','x','S','S','0','','','x','x','')")));
        platform::ScopedMessageRecorder boxes;
        auto g = manager();
        QVERIFY(!g->booCargarConfiguracion(path("defs.db")));
        QCOMPARE(boxes->titles(), QStringList{"Cargar Campos"});
        QCOMPARE(g->colCampos->count(), 5);
        QCOMPARE(g->colCombos->count(), 0);
        QCOMPARE(g->colOrden->count(), 0);
    }

    void refusedNames_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QString>("title");
        QTest::newRow("definition name") << "PRESENTACION]; DROP TABLE X; --"
                                         << "LST03"
                                         << "Cargar Configuracion Gestor de Presentacion";
        QTest::newRow("query name") << "PRESENTACION"
                                    << "LST03] --"
                                    << "Cargar";
    }

    void refusedNames()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, consulta);
        QFETCH(QString, title);
        platform::ScopedMessageRecorder boxes;
        auto g = manager();
        g->strNombre = nombre;
        g->strConsulta = consulta;
        g->booCargarConfiguracion(path("defs.db"));
        QVERIFY(boxes->titles().contains(title));
        // The query name goes into the SELECT text itself, so a refused one has to leave the
        // statement empty.
        if (consulta != "LST03")
            QCOMPARE(g->strSQL_SELECT(), QString());
        QVERIFY(!g->booCargarDeclaraciones());
        QCOMPARE(g->colDeclaraciones->count(), 0);
    }

    void listQueries_data()
    {
        QTest::addColumn<QStringList>("filters"); // column=value
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("rows"); // NIF of each row

        const QString campos =
            "SELECT [NIF],[NOMBRE],[EJERCICIO],[PERIODO],[PARTIDA39] FROM [LST03]";
        QTest::newRow("no filter, no order")
            << QStringList{} << QStringList{} << campos
            << QStringList{"11111111H", "22222222J", "33333333P", "44444444A"};
        // Text goes between quotes with an inner quote doubled, so O'Brien becomes 'O''Brien'; the
        // number 2005 in the next row goes in bare.
        QTest::newRow("quote in a filter value")
            << QStringList{"NOMBRE=O'Brien"} << QStringList{"NIF"}
            << campos + " WHERE [NOMBRE] = 'O''Brien' ORDER BY [NIF]"
            << QStringList{"11111111H", "44444444A"};
        QTest::newRow("two filters")
            << QStringList{"NOMBRE=O'Brien", "EJERCICIO=2005"} << QStringList{"NIF"}
            << campos + " WHERE [NOMBRE] = 'O''Brien' AND [EJERCICIO] = 2005 ORDER BY [NIF]"
            << QStringList{"44444444A"};
        // By period first: the three 1T rows, of them the one of 2004 before the two of 2005, and
        // these two by NIF; the 2T row of 22222222J comes last.
        QTest::newRow("three order columns")
            << QStringList{} << QStringList{"PERIODO", "EJERCICIO", "NIF"}
            << campos + " ORDER BY [PERIODO],[EJERCICIO],[NIF]"
            << QStringList{"11111111H", "33333333P", "44444444A", "22222222J"};
        // Each quote is doubled, so the whole value is one text to compare with NIF. No row has
        // it, and the list is empty instead of holding all four.
        QTest::newRow("filter holding SQL")
            << QStringList{"NIF=x' OR '1'='1"} << QStringList{}
            << campos + " WHERE [NIF] = 'x'' OR ''1''=''1'" << QStringList{};
    }

    void listQueries()
    {
        QFETCH(QStringList, filters);
        QFETCH(QStringList, order);
        QFETCH(QString, statement);
        QFETCH(QStringList, rows);
        platform::ScopedMessageRecorder boxes;
        auto g = manager();
        QVERIFY(g->booCargarConfiguracion(path("defs.db")));
        // The name ends at the first '=', and section('=', 1) keeps all that follows, so the value
        // x' OR '1'='1 arrives whole.
        for (const QString &f : filters)
            columna(*g, f.section('=', 0, 0))->strValorSeleccion = f.section('=', 1);
        // The load has already filled the order with NIF and EJERCICIO; it has to go, or each
        // statement would carry it.
        g->colOrden->clear();
        for (const QString &o : order)
            g->colOrden->add(runtime::Variant(columna(*g, o)), o);
        QCOMPARE(g->strSQL_SELECT(), statement);
        QVERIFY(g->booCargarDeclaraciones());
        QStringList nifs;
        for (const runtime::Variant &v : *g->colDeclaraciones)
            nifs << v.toCollection()->item("NIF").toString();
        QCOMPARE(nifs, rows);
        QCOMPARE(boxes->texts(), QStringList{});
    }

    // Names order as the user's language orders them, accented capitals among the others.
    void orderByNameInTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("campo");
        QTest::newRow("Spanish") << "C"
                                 << "NOMBRE";
        QTest::newRow("Basque") << "E"
                                << "IZENA";
    }
    void orderByNameInTheUsersLanguage()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, campo);
        platform::ScopedMessageRecorder boxes;
        // As code points, Á comes after z, which would put both accented names last. In the
        // language's order Á counts as a, and l before v sets Álava before Ávila.
        QVERIFY(dbtest::rawQuery(path("datos.db"),
                                 "UPDATE DECL SET NOMBRE = CASE NIF WHEN '11111111H' THEN 'zeta' "
                                 "WHEN '22222222J' THEN '\u00C1vila' WHEN '33333333P' THEN "
                                 "'\u00C1lava' ELSE 'burgos' END")
                    .isEmpty());
        // In Basque the NOMBRE column reads IZENA, so both columns need the same names.
        QVERIFY(dbtest::rawQuery(path("datos.db"), "UPDATE DECL SET IZENA = NOMBRE").isEmpty());
        platform::setMessageLanguage(idioma);
        auto g = manager(idioma);
        QVERIFY(g->booCargarConfiguracion(path("defs.db")));
        g->colOrden->clear();
        g->colOrden->add(runtime::Variant(columna(*g, "NOMBRE")), "NOMBRE");
        // Kept in a variable, because a failing QVERIFY returns at once and the language, which is
        // not the manager's own, has to be C again for the tests that follow.
        const bool cargado = g->booCargarDeclaraciones();
        platform::setMessageLanguage("C");
        QVERIFY(cargado);
        QStringList nombres;
        for (const runtime::Variant &v : *g->colDeclaraciones)
            nombres << v.toCollection()->item(campo).toString();
        QCOMPARE(nombres, (QStringList{"\u00C1lava", "\u00C1vila", "burgos", "zeta"}));
        QCOMPARE(boxes->texts(), QStringList{});
    }

    void amountsReplacedInPlace()
    {
        auto g = manager();
        QVERIFY(g->booCargarConfiguracion(path("defs.db")));
        g->colOrden->clear();
        QVERIFY(g->booCargarDeclaraciones());
        // PARTIDA39 stays the fifth value with its key; only its content becomes text with a point
        // for thousands and a comma for decimals, 1.234,50. An empty amount stays empty and does
        // not become 0,00.
        QCOMPARE(filas(*g->colDeclaraciones),
                 (QStringList{
                     "NIF=11111111H|NOMBRE=O'Brien|EJERCICIO=2004|PERIODO=1T|PARTIDA39=1.234,50",
                     QStringLiteral("NIF=22222222J|NOMBRE=Garc\u00EDa|EJERCICIO=2004|PERIODO=2T|"
                                    "PARTIDA39="),
                     "NIF=33333333P|NOMBRE=Zubia|EJERCICIO=2005|PERIODO=1T|PARTIDA39=",
                     "NIF=44444444A|NOMBRE=O'Brien|EJERCICIO=2005|PERIODO=1T|PARTIDA39=-7,25"}));
    }

    void numberFilterThatIsNoNumber()
    {
        platform::ScopedMessageRecorder boxes;
        auto g = manager();
        QVERIFY(g->booCargarConfiguracion(path("defs.db")));
        // A letter O in place of the zero. EJERCICIO is a number column and goes in without
        // quotes, so a value that is no number must stop the query; the box names it.
        columna(*g, "EJERCICIO")->strValorSeleccion = "20O4";
        QVERIFY(!g->booCargarDeclaraciones());
        QCOMPARE(g->colDeclaraciones->count(), 0);
        QCOMPARE(boxes->titles(), QStringList{"strSQL_SELECT"});
        QVERIFY(boxes->texts().first().contains("20O4"));
    }

    void personalConfigurationRoundTrip()
    {
        {
            auto g = manager();
            QVERIFY(g->booCargarConfiguracion(path("defs.db")));
            columna(*g, "NOMBRE")->strValorSeleccion = "O'Brien";
            columna(*g, "EJERCICIO")->strValorSeleccion = "2005";
            g->colOrden->clear();
            g->colOrden->add(runtime::Variant(columna(*g, "PERIODO")), "PERIODO");
            g->colOrden->add(runtime::Variant(columna(*g, "NIF")), "NIF");
            g->Cerrar();
            // After the first call the columns and the order are gone; the second one must not
            // write the file again from nothing, or the counts below would be lost.
            g->Cerrar();
        }
        // All five columns get a section, also those with an empty filter, and lines end in \r\n.
        // The sections keep the order of the definitions; only Campo Ordenacion follows the user's
        // order.
        const QByteArray expected =
            "[Gestion de Presentaciones - PRESENTACION]\r\n"
            "Numero Campos=5\r\n"
            "Numero Campos Ordenacion=2\r\n"
            "Campo Ordenacion 1=PERIODO\r\n"
            "Campo Ordenacion 2=NIF\r\n"
            "\r\n[PRESENTACION - Campo 1]\r\nNombre=NIF\r\nValor Seleccion=\r\n"
            "\r\n[PRESENTACION - Campo 2]\r\nNombre=NOMBRE\r\nValor Seleccion=O'Brien\r\n"
            "\r\n[PRESENTACION - Campo 3]\r\nNombre=EJERCICIO\r\nValor Seleccion=2005\r\n"
            "\r\n[PRESENTACION - Campo 4]\r\nNombre=PERIODO\r\nValor Seleccion=\r\n"
            "\r\n[PRESENTACION - Campo 5]\r\nNombre=PARTIDA39\r\nValor Seleccion=\r\n";
        QCOMPARE(readFile(path("Quelvix.INI")), expected);

        // A new manager reads the same file: the saved order replaces NIF, EJERCICIO from the
        // definitions, and the two filters together leave 44444444A alone.
        auto g = manager();
        QVERIFY(g->booCargarConfiguracion(path("defs.db")));
        QCOMPARE(nombres(*g->colOrden), (QStringList{"PERIODO", "NIF"}));
        QCOMPARE(columna(*g, "NOMBRE")->strValorSeleccion, QStringLiteral("O'Brien"));
        QCOMPARE(columna(*g, "EJERCICIO")->strValorSeleccion, QStringLiteral("2005"));
        QVERIFY(g->booCargarDeclaraciones());
        QCOMPARE(g->colDeclaraciones->count(), 1);
    }

    void closeWithoutLoadLeavesSettings_data()
    {
        QTest::addColumn<bool>("attempt");
        QTest::newRow("bare manager") << false;
        QTest::newRow("failed load") << true;
    }

    void closeWithoutLoadLeavesSettings()
    {
        QFETCH(bool, attempt);
        const QByteArray before = "[Gestion de Presentaciones - PRESENTACION]\r\n"
                                  "Numero Campos Ordenacion=1\r\nCampo Ordenacion 1=PERIODO\r\n";
        QVERIFY(writeFile(path("Quelvix.INI"), before));
        platform::ScopedMessageRecorder boxes;
        {
            // The manager is destroyed at the end of this block with no call to Cerrar. Having no
            // columns, it must not save, or the order already in the file would be lost.
            auto g = manager();
            if (attempt)
                QVERIFY(!g->booCargarConfiguracion(path("none.db")));
        }
        QCOMPARE(readFile(path("Quelvix.INI")), before);
    }

    void unknownColumnStopsPersonalConfiguration()
    {
        // Reading stops at NOSUCH: PERIODO, read before it, stays in the order, NIF after it is
        // not reached, and the filter X is not applied either. The load as a whole still succeeds.
        QVERIFY(writeFile(path("Quelvix.INI"),
                          "[Gestion de Presentaciones - PRESENTACION]\r\n"
                          "Numero Campos Ordenacion=3\r\nCampo Ordenacion 1=PERIODO\r\n"
                          "Campo Ordenacion 2=NOSUCH\r\nCampo Ordenacion 3=NIF\r\n"
                          "Numero Campos=1\r\n[PRESENTACION - Campo 1]\r\nNombre=NIF\r\n"
                          "Valor Seleccion=X\r\n"));
        platform::ScopedMessageRecorder boxes;
        auto g = manager();
        QVERIFY(g->booCargarConfiguracion(path("defs.db")));
        QCOMPARE(boxes->titles(), QStringList{"Cargar Configuracion Personal"});
        QCOMPARE(nombres(*g->colOrden), QStringList{"PERIODO"});
        QCOMPARE(columna(*g, "NIF")->strValorSeleccion, QString());
        g->Cerrar();
        // What was read is what Cerrar saves, so the file drops from 3 order columns to 1.
        QVERIFY(readFile(path("Quelvix.INI")).contains("Numero Campos Ordenacion=1\r\n"));
    }

    void closeReleasesBorrowedObjects()
    {
        auto driver = std::make_shared<Driver>();
        auto writer = std::make_shared<Writer>();
        std::weak_ptr<Driver> weak = driver;
        std::weak_ptr<Writer> weakWriter = writer;
        auto g = manager();
        g->objPresentacion = driver;
        g->objGrabDatosBanco = writer;
        // The manager becomes the only owner, so the weak pointers tell when it lets go. g itself
        // lives on, which shows that Cerrar and not the destructor releases them.
        driver.reset();
        writer.reset();
        QVERIFY(!weak.expired() && !weakWriter.expired());
        g->Cerrar();
        QVERIFY(weak.expired());
        QVERIFY(weakWriter.expired());
        QVERIFY(!g->objGestorMensajes && !g->objArbolErrores && !g->frmCambiarFP);
        QVERIFY(!g->colCampos && !g->colOrden);
    }

    void driverThroughItsInterface()
    {
        auto driver = std::make_shared<Driver>();
        auto g = manager();
        g->objPresentacion = driver;
        auto rows = runtime::newCollection();
        rows->add(runtime::newCollection());
        auto errores = runtime::newCollection();
        bool refresh = true;
        // The fourth argument comes from the default in the interface, since Driver declares none;
        // the log shows it as 0.
        QVERIFY(g->objPresentacion->booValidarSeleccion(*rows, "I", *errores));
        QVERIFY(g->objPresentacion->booRealizarPresentacion(*rows, "P", refresh, g.get()));
        QVERIFY(!refresh);
        QCOMPARE(driver->calls,
                 (QStringList{"booValidarSeleccion 1 I 0", "booRealizarPresentacion 1 P 1"}));
    }

    void commonField_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<bool>("result");
        // With no row or one there is nothing to differ, so the answer is true.
        QTest::newRow("none") << QStringList{} << true;
        QTest::newRow("one") << QStringList{"x"} << true;
        QTest::newRow("blanks around") << QStringList{"2004", " 2004 "} << true;
        QTest::newRow("letter case") << QStringList{"1t", "1T"} << true;
        // The first two agree and only the third differs, so comparing one pair is not enough.
        QTest::newRow("different") << QStringList{"1T", "1T", "2T"} << false;
    }

    void commonField()
    {
        QFETCH(QStringList, values);
        QFETCH(bool, result);
        auto rows = runtime::newCollection();
        for (const QString &v : values) {
            auto row = runtime::newCollection();
            row->add(runtime::Variant(v), "PERIODO");
            rows->add(row);
        }
        clsGesPresentacion g;
        QCOMPARE(g.booComprobarCampoComun("PERIODO", *rows), result);
    }

    void commonFieldMissing()
    {
        auto rows = runtime::newCollection();
        for (int i = 0; i < 2; ++i)
            rows->add(runtime::newCollection());
        platform::ScopedMessageRecorder boxes;
        clsGesPresentacion g;
        QVERIFY(!g.booComprobarCampoComun("PERIODO", *rows));
        QCOMPARE(boxes->titles(), QStringList{QString()});
    }

    void internetFileName_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("periodicity");
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("nif");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("boxes");

        // Year, letter, two-digit period, then for one declaration i and the NIF: blanks go, and 8
        // characters are kept, so the z is cut. The letter is put in upper case.
        QTest::newRow("one declaration") << 2004 << "t" << 1 << 1 << " 12345678z"
                                         << "110"
                                         << "2004T01i12345678.110" << QStringList{};
        // With A the period 7 becomes 00 without a box, and the blanks around the model go.
        QTest::newRow("long NIF cut") << 2004 << "A" << 7 << 1 << "123456789X"
                                      << " 110 "
                                      << "2004A00i12345678.110" << QStringList{};
        // With a count other than 1, here 3 and in the next row 0, the name takes cE and a
        // six-digit number instead of the NIF, so the slash in it plays no part.
        QTest::newRow("several") << 2004 << "M" << 12 << 3 << "ignored/"
                                 << "111"
                                 << "2004M12cE000001.111" << QStringList{};
        // Ten thousand does not fit four digits; the year comes from the clock, which the test
        // sets to 2026.
        QTest::newRow("year 10000")
            << 10000 << "S" << 2 << 0 << ""
            << "110"
            << "2026S02cE000001.110" << QStringList{"Ejercicio incorrecto '10000' se asume '2026'"};
        QTest::newRow("5 with T") << 2004 << "T" << 5 << 2 << ""
                                  << "110"
                                  << "2004T00cE000001.110"
                                  << QStringList{QStringLiteral(
                                         "N\u00FAmero de periodo err\u00F3neo '5' para una "
                                         "periodicidad 'T'.(Se asume 0).")};
        // An unknown letter becomes X but the period is kept, here 07; in the row above the letter
        // is kept and the period becomes 00.
        QTest::newRow("Q gives X") << 2004 << " q" << 7 << 2 << ""
                                   << "110"
                                   << "2004X07cE000001.110"
                                   << QStringList{"Periodicidad para el nombre del fichero de "
                                                  "internet incorrecta: 'Q'"};
        QTest::newRow("period 13")
            << 2004 << "M" << 13 << 2 << ""
            << "110"
            << "2004M00cE000001.110"
            << QStringList{QStringLiteral("N\u00FAmero de periodo err\u00F3neo '13' se asume 0")};
        // An empty name means that none is given: a separator in the NIF or the model would turn
        // the name into a path, and there is no value to assume instead. The asterisks ask for a
        // part of the box text only.
        QTest::newRow("NIF with a separator") << 2004 << "T" << 1 << 1 << "12/45678"
                                              << "110"
                                              << "" << QStringList{"*12/45678*"};
        QTest::newRow("model leaving the folder") << 2004 << "T" << 1 << 2 << ""
                                                  << "..\\x"
                                                  << "" << QStringList{"*..\\X*"};
    }

    void internetFileName()
    {
        QFETCH(int, year);
        QFETCH(QString, periodicity);
        QFETCH(int, period);
        QFETCH(int, count);
        QFETCH(QString, nif);
        QFETCH(QString, model);
        QFETCH(QString, name);
        QFETCH(QStringList, boxes);
        platform::ScopedClock clock(QDateTime(QDate(2026, 12, 26), QTime(10, 0)));
        platform::ScopedMessageRecorder recorder;
        clsGesPresentacion g;
        const QString folder = path("Internet");
        QVERIFY(QDir().mkpath(folder));
        const QString result = g.strNombreFicheroInternet(qint16(year), periodicity, qint16(period),
                                                          count, nif, model, folder);
        QCOMPARE(result, name.isEmpty() ? QString() : folder + "/" + name);
        QCOMPARE(recorder->texts().size(), boxes.size());
        for (int i = 0; i < boxes.size(); ++i) {
            if (boxes[i].startsWith('*'))
                QVERIFY2(recorder->texts()[i].contains(boxes[i].mid(1, boxes[i].size() - 2)),
                         qPrintable(recorder->texts()[i]));
            else
                QCOMPARE(recorder->texts()[i], boxes[i]);
        }
        for (const auto &m : recorder->messages()) {
            QCOMPARE(m.icon, platform::Icon::None);
            QCOMPARE(m.buttons, platform::Buttons::Ok);
        }
    }

    void internetFileSequence()
    {
        platform::ScopedMessageRecorder boxes;
        clsGesPresentacion g;
        const QString folder = path("Internet");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeFile(folder + "/2004M12cE000001.111", "x"));
        QCOMPARE(g.strNombreFicheroInternet(2004, "M", 12, 3, "", "111", folder),
                 folder + "/2004M12cE000002.111");
        // Takes 2 to 4999 as well, so with file 1 no number up to 4999 is free; the call then
        // gives no name and its one box holds 004999.
        for (int n = 2; n < 5000; ++n)
            QVERIFY(writeFile(folder + QStringLiteral("/2004M12cE%1.111").arg(n, 6, 10, QChar('0')),
                              ""));
        QCOMPARE(g.strNombreFicheroInternet(2004, "M", 12, 3, "", "111", folder), QString());
        QCOMPARE(boxes->texts().size(), 1);
        QVERIFY(boxes->texts().first().contains("004999"));
        // One declaration uses the NIF and no number, so the used-up numbers do not matter; X1 is
        // shorter than 8 and is not padded.
        QCOMPARE(g.strNombreFicheroInternet(2004, "M", 12, 1, "X1", "111", folder),
                 folder + "/2004M12iX1.111");
    }

    void launchProcess_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("text"); // the system's description of a failed start

        QTest::newRow("true") << "/bin/true" << QStringList{} << true << 0 << "";
        // A blank program starts nothing yet counts as success, and the caller's code stays at 99.
        QTest::newRow("blank") << "   " << QStringList{} << true << 99 << "";
        QTest::newRow("missing") << "/no/such/program" << QStringList{} << false << 99
                                 << "No se ha encontrado el archivo";
        QTest::newRow("not on the path") << "no-such-program-qz" << QStringList{} << false << 99
                                         << "No se ha encontrado el archivo";
        // The path is not known here: the data slot runs before init has made the folder for the
        // row, so launchProcess replaces the mark.
        QTest::newRow("not executable")
            << "<noexec>" << QStringList{} << false << 99 << "Permiso denegado";
        QTest::newRow("a folder") << "/tmp" << QStringList{} << false << 99 << "Permiso denegado";
        QTest::newRow("exit 3") << "sh" << QStringList{"-c", "exit 3"} << true << 3 << "";
        // The shell kills itself with a signal, so there is no exit code and -1 is given.
        QTest::newRow("crash") << "sh" << QStringList{"-c", "kill -SEGV $$"} << true << -1 << "";
    }

    void launchProcess()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(bool, started);
        QFETCH(int, exitCode);
        QFETCH(QString, text);
        if (program == "<noexec>") {
            program = path("datos.txt");
            QVERIFY(writeFile(program, "no program"));
        }
        platform::ScopedMessageRecorder boxes;
        clsGesPresentacion g;
        // A value the programs here do not return, so that 99 afterwards shows the variable was
        // not written.
        int code = 99;
        QCOMPARE(g.booLlamarBrekovar(program, arguments, &code), started);
        QCOMPARE(code, exitCode);
        QCOMPARE(boxes->titles(), started ? QStringList{} : QStringList{"booLanzarProceso"});
        QCOMPARE(boxes->texts(), started ? QStringList{} : QStringList{text});
    }

    void launchWaitsForTheEnd()
    {
        // The child writes its mark after a pause; the call returns only after it.
        const QString mark = path("mark");
        clsGesPresentacion g;
        QVERIFY(g.booLlamarBrekovar("sh", {"-c", "sleep 1; echo done > \"$0\"", mark}));
        QCOMPARE(readFile(mark), QByteArray("done\n"));
    }

    void launchProgramInFolderWithBlank()
    {
        const QString folder = path("Pelanor dir");
        QVERIFY(QDir().mkpath(folder));
        const QString program = folder + "/print module";
        // Ends with 7 only when the first argument arrives whole as 'param file.txt'; split at the
        // blank it would end with 1. The blanks in the folder and the program name are tried in
        // the same call.
        QVERIFY(
            writeFile(program, "#!/bin/sh\n[ \"$1\" = \"param file.txt\" ] && exit 7\nexit 1\n"));
        QVERIFY(
            QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        clsGesPresentacion g;
        int code = 0;
        QVERIFY(g.booLlamarBrekovar(program, {"param file.txt"}, &code));
        QCOMPARE(code, 7);
    }

    void paymentFormCounts_data()
    {
        QTest::addColumn<int>("domi");
        QTest::addColumn<int>("cp");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("shown");
        QTest::newRow("3 and 0") << 3 << 0 << false << 1;
        QTest::newRow("0 and 2, cancelled") << 0 << 2 << true << 1;
        QTest::newRow("0 and 0") << 0 << 0 << false << 0;
    }

    void paymentFormCounts()
    {
        QFETCH(int, domi);
        QFETCH(int, cp);
        QFETCH(bool, cancel);
        QFETCH(int, shown);
        auto g = manager();
        QVERIFY(g->booCargarConfiguracion(path("defs.db")));
        platform::ScopedMessageRecorder boxes;
        if (cancel)
            boxes->script(platform::Answer::Cancel);
        QWidget window;
        window.show();
        // Starts as true, so for 0 and 0, where no box appears, the call itself has to set it to
        // false.
        bool cancelled = true;
        g->MostrarMensajeDomiciliacionCartaPago(qint16(domi), qint16(cp), cancelled, &window);
        QCOMPARE(cancelled, cancel);
        QVERIFY(window.isVisible());
        QCOMPARE(int(boxes->messages().size()), shown);
        if (shown) {
            const auto &m = boxes->messages().front();
            QCOMPARE(m.buttons, platform::Buttons::OkCancel);
            QCOMPARE(m.title, g->strTexto("M_MENTITULO"));
            // The number of the first kind ends in \r\n, that of the second does not: 3 gives
            // M_MENSAJE1 plus '3\r\n', 2 gives M_MENSAJE2 plus '2'.
            QCOMPARE(m.text,
                     domi ? g->strTexto("M_MENSAJE1") + "3\r\n" : g->strTexto("M_MENSAJE2") + "2");
        }
    }

    void noPaymentFormChange()
    {
        auto g = manager();
        QVERIFY(g->booCargarConfiguracion(path("defs.db")));
        platform::ScopedMessageRecorder boxes;
        // The argument is a code and not a text; the blanks around it are dropped before the
        // lookup.
        g->MostrarMensajeSinOpcionCambioFP(" M_MENSAJE3 ");
        QCOMPARE(boxes->texts(), QStringList{g->strTexto("M_MENSAJE3")});
        QCOMPARE(boxes->titles(), QStringList{g->strTexto("M_MENTITULO2")});
    }

    // The shipped list definition on a copy of the built data database.
    void shippedDefinitions_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::newRow("Spanish") << "C";
        QTest::newRow("Basque") << "E";
    }

    void shippedDefinitions()
    {
        QFETCH(QString, idioma);
        namespace f = mainprogram::ficheros;
        const QString programa = testsupport::shippedFile() + "/";
        QVERIFY2(QFileInfo::exists(programa + f::BD_DEFINICIONES) &&
                     QFileInfo::exists(programa + f::BD_DATOS),
                 "the shipped databases are not built");
        QVERIFY(QFile::copy(programa + f::BD_DEFINICIONES, path("bdl.mdb")));
        QVERIFY(QFile::copy(programa + f::BD_DATOS, path("bde.mdb")));
        // QFile::copy keeps the permissions of the source, which may be read-only, and the rows
        // below have to be written.
        QFile::setPermissions(path("bde.mdb"), QFile::ReadOwner | QFile::WriteOwner);
        {
            // One row in each table, tied by the NIF, gives one declaration with name, account and
            // amounts. The connection is closed before the manager opens the same file.
            auto db = platform::db::Database::open(path("bde.mdb"), false, false);
            db->execute("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('11111111H', 'Zubia')");
            db->execute("INSERT INTO DECLARANTES (NIF, ENTIDAD, SUCURSAL, DC, CUENTA) "
                        "VALUES ('11111111H', '2100', '0418', '45', '0200051332')");
            db->execute("INSERT INTO DECLARACION110 (NIF, EJERCICIO, PERIODO, CONTADOR, MODELO, "
                        "PARTIDA37, PARTIDA39) VALUES ('11111111H', 2004, '1T', 1, '110', 0, "
                        "1234.5)");
            db->close();
        }
        platform::ScopedMessageRecorder boxes;
        auto g = manager(idioma);
        g->strBD = path("bde.mdb");
        QVERIFY(g->booCargarConfiguracion(path("bdl.mdb")));
        QVERIFY(g->booCargarDeclaraciones());
        QCOMPARE(boxes->texts(), QStringList{});
        QCOMPARE(g->colDeclaraciones->count(), 1);
        const runtime::Collection &row = *g->colDeclaraciones->item(1).toCollection();
        // The keys are checked in both languages, with NOMBRE also in Basque, unlike the fixture
        // definitions, where it is IZENA.
        for (const char *campo : {"NIF", "NOMBRE", "EJERCICIO", "PERIODO", "MODELO", "CONTADOR",
                                  "PARTIDA37", "PARTIDA39", "ENTIDAD", "SUCURSAL", "DC", "CUENTA"})
            QVERIFY2(row.contains(QString::fromLatin1(campo)), campo);
        QCOMPARE(row.item(QStringLiteral("PARTIDA39")).toString(), QStringLiteral("1.234,50"));
        QCOMPARE(row.item(QStringLiteral("CUENTA")).toString(), QStringLiteral("0200051332"));
        // One declaration gives each combo one value; the second entry is the one for all, chosen
        // at index 0 while there is no filter.
        for (int i = 1; i <= g->colCombos->count(); ++i) {
            QComboBox cbo;
            g->colCombos->item(i).objectAs<submission::clsComboConsulta>()->CargarComboBox(&cbo);
            QCOMPARE(cbo.count(), 2);
            QCOMPARE(cbo.currentIndex(), 0);
        }
        QCOMPARE(boxes->texts(), QStringList{});
    }

    void activateWithoutSelectionScreen()
    {
        clsGesPresentacion g;
        // A bare manager has no frmSeleccion, so there is nothing to activate and the answer is
        // empty.
        QVERIFY(g.booActivarFormularioSeleccion().isEmpty());
    }
};

QZ_REGISTER_TEST(tst_clsGesPresentacion)
#include "tst_clsGesPresentacion.moc"
