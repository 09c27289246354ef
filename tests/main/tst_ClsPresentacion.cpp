/*
 * Tests the filing of stored declarations by ClsPresentacion, from checking the selection to
 * stamping the filed rows. init copies and starts the program, installs a small print module in
 * the Vasquel folder and stores two declarants with three declarations. During a run the printing
 * options are answered, a data file and a parameter file are written, the module is started and
 * its errors file decides whether the declarations are stamped. guion.txt tells the module how to
 * end, and the recibido files show what it was given. Scripts, window handlers and message answers
 * must be set before the run, because it blocks until it has finished.
 */
#include "../platform/db/DbFixture.h"
#include "DialogDriver.h"
#include "GestorVentanas.h"
#include "ProgramaCopiado.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowActivation.h"
#include "common/KOV_FINI.h"
#include "database/clsInterfazAlmacDAO36.h"
#include "main/ClsObjGrabarDatosBanco.h"
#include "main/ClsPresentacion.h"
#include "main/F_ESCUDO.h"
#include "main/Mdi.h"
#include "main/QZ110_MAIN.h"
#include "main/VarGlobal.h"
#include "main/clsGestorRed.h"
#include "objects/clsgestorObjetos.h"
#include "platform/Clock.h"
#include "platform/CodePages.h"
#include "platform/Folders.h"
#include "platform/MessageService.h"
#include "platform/db/Database.h"
#include "platform/print/Printers.h"
#include "records/clsProcesadorFicheros.h"
#include "rules/clsGesVal110.h"
#include "sql/clsGestorConexSQL.h"
#include "submission/F_ARBOL_ERRORES.h"
#include "submission/F_AVISOFORMAPAGO.h"
#include "submission/F_CAMBIARFP.h"
#include "submission/F_IMPRESORA.h"
#include "submission/F_MOSTRAR.h"
#include "submission/F_VELHORIA.h"
#include "submission/clsGesPresentacion.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace mainprogram;
using runtime::Collection;
using runtime::CollectionPtr;
using runtime::Variant;

namespace {

// In init this declarant gets bank data and declarations 1 and 2, while kNif2 has no bank data and
// declaration 3. Many expected results rest on that difference.
const QString kNif1 = QStringLiteral("12345678Z");
const QString kNif2 = QStringLiteral("87654321X");

// The printing-options window and the file viewer, answered by the test.
class VentanasPrueba : public IVentanasPresentacion
{
public:
    bool aceptar = true;
    // Values laid over those the run proposes; a key missing here keeps the proposed value.
    QHash<QString, QString> respuesta;
    // What the run proposed, copied before respuesta is applied. The tests read the name of the
    // Internet file from it under FIN.
    QHash<QString, QString> recibido;
    bool impresion = false;
    bool deudaAplaza = false;
    int veces = 0;
    QStringList ficheros; // contents of the files shown

    bool booOpcionesImpresion(submission::clsGesPresentacion &, const QString &,
                              bool p_booImpresion, bool p_booHabilDeudaAplaza,
                              QHash<QString, QString> &p_Valores) override
    {
        // The proposals are saved first and overwritten afterwards; in the other order recibido
        // would show the test's own answers.
        ++veces;
        impresion = p_booImpresion;
        deudaAplaza = p_booHabilDeudaAplaza;
        recibido = p_Valores;
        for (auto it = respuesta.cbegin(); it != respuesta.cend(); ++it)
            p_Valores.insert(it.key(), it.value());
        return aceptar;
    }
    void MostrarFichero(submission::clsGesPresentacion &, const QString &p_strFichero) override
    {
        // Keeps the contents instead of the path, so that a test can look at them after the run
        // even if the file is gone by then.
        ficheros << QString::fromLatin1(testsupport::readFile(p_strFichero));
    }
};

// Runs the action on the online filing prompt once it shows (it is not modal); a prompt the
// action leaves waiting is closed, so that a failing check never leaves the run waiting.
class AlPreguntar : public QObject
{
public:
    explicit AlPreguntar(std::function<void(submission::F_VELHORIA &)> accion)
        : m_accion(std::move(accion))
    {
        // Filters the events of the whole application, since the prompt is created inside the run
        // and the test has no pointer to it beforehand. Qt drops the filter when this object is
        // destroyed, so it must live as long as the run.
        qApp->installEventFilter(this);
    }
    bool visto = false;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Reacts to the first prompt shown and ignores later ones; visto lets the test check that
        // there was one.
        if (e->type() == QEvent::Show && !visto)
            if (auto *w = qobject_cast<submission::F_VELHORIA *>(o)) {
                visto = true;
                QPointer<submission::F_VELHORIA> p(w);
                // Put off until the event loop is reached again, so that the action finds a window
                // that has finished showing. With the window as context the call is dropped if the
                // window is destroyed first.
                QTimer::singleShot(0, w, [this, p] {
                    m_accion(*p);
                    // The action may have closed or even destroyed the prompt. The QPointer is
                    // then null, so the window is touched only while it still exists and waits.
                    if (p && p->booActivo)
                        p->close();
                });
            }
        // The event is only observed and goes on to its receiver.
        return false;
    }

private:
    std::function<void(submission::F_VELHORIA &)> m_accion;
};

// An errors-file line of the shipped "ERROR" record.
QByteArray lineaError(const char *tipo, const char *codigo = "163")
{
    // Five fields parted by bars, of which the first two are the same in each line. The type is
    // padded to 5 characters and the text to 80, so "GRV" becomes "GRV  " while "  GRV" already
    // fills its field.
    return QByteArray("00001|") + QByteArray(15, ' ') + "|" + codigo + "|" +
           QByteArray(tipo).leftJustified(5, ' ') + "|" +
           QByteArray("Texto").leftJustified(80, ' ');
}

CollectionPtr fila(const QString &nif, const QString &ejercicio, const QString &periodo,
                   const QString &contador, const QString &partida37 = "0,00",
                   const QString &partida39 = "0,00", const QString &entidad = QString())
{
    // A row as a selection window would hand it in, with texts in each field and a decimal comma
    // in the amounts. Of the bank fields only ENTIDAD can be chosen; the others stay empty unless
    // a test fills them.
    CollectionPtr f = runtime::newCollection();
    f->add(nif, "NIF");
    f->add(QStringLiteral("NOMBRE ") + nif, "NOMBRE");
    f->add(ejercicio, "EJERCICIO");
    f->add(periodo, "PERIODO");
    f->add(QStringLiteral("110"), "MODELO");
    f->add(contador, "CONTADOR");
    f->add(partida37, "PARTIDA37");
    f->add(partida39, "PARTIDA39");
    f->add(entidad, "ENTIDAD");
    f->add(QString(), "SUCURSAL");
    f->add(QString(), "DC");
    f->add(QString(), "CUENTA");
    return f;
}

} // namespace

class tst_ClsPresentacion : public QObject
{
    Q_OBJECT

private:
    // Declared before the window so that the window is destroyed first if cleanup has not done it.
    std::unique_ptr<maintest::ProgramaCopiado> m_prog;
    std::unique_ptr<Mdi> m_mdi;

    QString datos() const { return m_prog->programa() + "/QZ110_BDE.MDB"; }
    QString vasquel() const { return m_prog->programa() + "/Vasquel"; }
    // The copies ZELDAT.TXT, ZELERR.TXT and ZELPAR.TXT remain here after a run, when the temporary
    // files it worked with are gone.
    QString kept(const char *nombre) const
    {
        return QDir(platform::writableProgramFolder()).filePath(QLatin1String(nombre));
    }

    bool arrancar()
    {
        // PrimeraVez=N avoids the questions of a first start, and Mostrar=N keeps the online
        // filing prompt away. The keyboard test turns the prompt on again.
        testsupport::writeFile(m_prog->ini(),
                               "[Instalacion]\r\nPrimeraVez=N\r\n[VelHoria]\r\nMostrar=N\r\n");
        whenModal<F_ESCUDO>(
            [](F_ESCUDO &w) {
                QTest::mouseClick(w.findChild<QPushButton *>("cmd"), Qt::LeftButton);
            },
            testsupport::kWindowManagerGuardMs);
        m_mdi.reset(QZ110_MAIN::Main());
        if (!m_mdi)
            return false;
        // The notice comes at the main window's first activation, when the window manager
        // gets to it.
        (void)QTest::qWaitFor([] { return testsupport::pendingModals() == 0; },
                              testsupport::kWindowManagerGuardMs);
        return testsupport::pendingModals() == 0;
    }

    void ejecutar(const QString &sql)
    {
        // Works on the program's own write connection, so arrancar must have succeeded before rows
        // can be stored.
        QVERIFY(VarGlobal::goBDEscritura && VarGlobal::goBDEscritura->Dtb);
        VarGlobal::goBDEscritura->Dtb->execute(sql);
    }

    void declarante(const QString &nif, const QString &entidad, const QString &cp = "48001")
    {
        // One person and one declarant share the NIF. The postcode is a parameter so that a test
        // can store one that fails the rules.
        ejecutar("INSERT INTO PERSONAS (NIF, NOMBRE, SIGLAS, VIA, PORTAL, MUNICIPIO, PROVINCIA, "
                 "PRO_COD, CP) VALUES ('" +
                 nif +
                 "', 'GARCIA LOPEZ JUAN', 'CL', 'MAYOR', '1', "
                 "'BILBAO', 'ABERLIA', 48, '" +
                 cp + "')");
        // ENTIDAD decides about the whole account: "2100" gives 2100, 0418, 45 and 0200051332,
        // while an empty text leaves the four fields empty.
        ejecutar("INSERT INTO DECLARANTES (NIF, ACT_CLA, ACT_EPI, GRAN_EMPRESA, ENTIDAD, SUCURSAL, "
                 "DC, CUENTA) VALUES ('" +
                 nif + "', '1', '6011', 'N', '" + entidad + "', " +
                 (entidad.isEmpty() ? "'', '', ''" : "'0418', '45', '0200051332'") + ")");
    }

    void declaracion(const QString &nif, int contador, const QString &periodo = "1T",
                     const QString &partida38 = "0")
    {
        // The year 2004 and the boxes 01 = 2 and 12 = 1000 are fixed, and ficheroDeDatos expects
        // those amounts in its file. The first arg call fills %1 and %2 together; each later call
        // fills the lowest number left, so the counter must come before the amount.
        ejecutar(QStringLiteral("INSERT INTO DECLARACION110 (NIF, EJERCICIO, PERIODO, CONTADOR, "
                                "MODELO, PARTIDA01, PARTIDA12, PARTIDA38) VALUES ('%1', 2004, "
                                "'%2', %3, '110', 2, 1000, %4)")
                     .arg(nif, periodo)
                     .arg(contador)
                     .arg(partida38));
    }

    // Tells the print module how to behave: SALIDA sets its exit code and ERROR adds a line to its
    // errors file. A test that needs another ending calls this again before its run, in place of
    // the text from init.
    void guion(const QByteArray &texto) { testsupport::writeFile(vasquel() + "/guion.txt", texto); }

    QList<QStringList> sellos()
    {
        // One row for each stored declaration in counter order, so at(0), at(1) and at(2) are
        // declarations 1, 2 and 3. IFNULL turns a missing stamp into empty texts. In a row, mid(2)
        // is the whole stamp and at(4) the destination.
        return dbtest::rawQuery(datos(), "SELECT NIF, CONTADOR, IFNULL(FECHA, ''), "
                                         "IFNULL(HORA, ''), IFNULL(DESTINO, '') FROM "
                                         "DECLARACION110 ORDER BY CONTADOR");
    }

    // The manager a selection window would hand in.
    std::unique_ptr<submission::clsGesPresentacion> gestor()
    {
        // Passing this object makes a run behave as one from a selection window; the declaration
        // window's runs pass nullptr instead. The test keeps ownership and can look at the error
        // tree afterwards.
        auto g = std::make_unique<submission::clsGesPresentacion>();
        g->strBD = datos();
        g->strConsulta = "LST03";
        g->strFicConfiguracion = m_prog->ruta("Brondel.INI");
        g->booCargarConfiguracion(m_prog->programa() + "/QZ110_BDL.MDB");
        return g;
    }

    Collection seleccion(std::initializer_list<CollectionPtr> filas)
    {
        // The rows go in without keys, so their position is what identifies them;
        // declaranteIncorrecto finds its error group by it.
        Collection c;
        for (const CollectionPtr &f : filas)
            c.add(Variant(f));
        return c;
    }

    // The declaration window's object set of a stored declaration.
    Collection conjunto(const QString &nif, int contador)
    {
        ClsPresentacion p;
        CollectionPtr dec, decl;
        Collection c;
        // The year and period are fixed, so this finds only declarations stored with the default
        // period. If either load fails the collection comes back empty, which is why callers check
        // for a count of 2.
        if (!p.objCargador->booCargarDeclarante(decl, nif) ||
            !p.objCargador->booCargarDeclaracion(dec, nif, 2004, "1T", contador))
            return c;
        c.add(Variant(decl), "DECLARANTE");
        c.add(Variant(dec), "DEC110");
        return c;
    }

    QString parametrosEsperados(const QString &tipo, const QString &internet, const QString &int_,
                                const QString &adm, const QString &idioma)
    {
        // The paths are the run's temporary names, read back from what the module received.
        const QByteArray recibido = testsupport::readFile(vasquel() + "/recibido_parametros.txt");
        QString datosRuta, erroresRuta;
        // 13 and 15 are the lengths of the two key names with their equals sign, and trimmed
        // removes the CR left by splitting at LF. The two paths are taken over as received, so a
        // comparison with this text checks the other lines and the order, not the paths.
        for (const QByteArray &l : recibido.split('\n')) {
            if (l.startsWith("FICHERODATOS="))
                datosRuta = QString::fromLatin1(l.mid(13).trimmed());
            if (l.startsWith("FICHEROERRORES="))
                erroresRuta = QString::fromLatin1(l.mid(15).trimmed());
        }
        Q_UNUSED(tipo);
        return "[Parametros]\r\nFICHERODATOS=" + datosRuta + "\r\nFICHEROERRORES=" + erroresRuta +
               "\r\nFICHEROINTERNET=" + internet + "\r\nCOPIASINTERESADO=" + int_ +
               "\r\nCOPIASADMINISTRACION=" + adm +
               "\r\nIMPRESORA=Fichero PDF\r\nZEL=S\r\nIDIOMA=" + idioma + "\r\n";
    }

private Q_SLOTS:
    void init()
    {
        m_prog = std::make_unique<maintest::ProgramaCopiado>();
        QVERIFY(m_prog->ok());
        QDir().mkpath(vasquel());
        const QString modulo = vasquel() + "/pelanor";
        // QFile::copy does not overwrite, so an existing module has to go first or the copy would
        // fail.
        QFile::remove(modulo);
        QVERIFY(QFile::copy(QStringLiteral(QZ_BINARY_DIR "/tests/pelanor_prueba"), modulo));
        // The run starts this file as a program, so its owner needs the right to execute it.
        QFile::setPermissions(modulo, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
        // Must come before the rows below, which are stored through the connection that starting
        // the program opens.
        QVERIFY(arrancar());
        declarante(kNif1, "2100");
        declarante(kNif2, "");
        declaracion(kNif1, 1);
        declaracion(kNif1, 2);
        declaracion(kNif2, 3);
        // The default ending is exit code 0 with one message of type MEN, which does not stop the
        // declarations from being stamped.
        guion("SALIDA 0\nERROR " + lineaError("MEN", "209") + "\n");
    }

    void cleanup()
    {
        // The window closes first, then the network manager goes. The copied program folder is
        // removed last, since the others work with the databases in it.
        m_mdi.reset();
        VarGlobal::goGestorRed.reset();
        testsupport::clearModals();
        m_prog.reset();
    }

    // The fixture's declarants pass the declarant rules.
    void declarantesValidos()
    {
        // Guards the other tests: a run checks its declarants, so if these data broke a rule the
        // runs would fail for a reason that has nothing to do with what they test.
        for (const QString &nif : {kNif1, kNif2}) {
            Collection c = conjunto(nif, nif == kNif1 ? 1 : 3);
            QCOMPARE(c.count(), 2);
            Collection errores;
            VarGlobal::goGestorValidaciones->strIdioma("C");
            const bool ok = VarGlobal::goGestorValidaciones->booValidarDeclarante(
                *c.item("DECLARANTE").toCollection(), errores);
            // Gathers code and field of each broken rule so that a failure here says which datum
            // is wrong.
            QStringList r;
            for (const Variant &v : errores)
                r << v.toCollection()->item("COD").toString() + ":" +
                         v.toCollection()->item("CMP1").toString();
            QVERIFY2(ok, qPrintable(r.join(", ")));
        }
    }

    // ---- Selection check ----

    void seleccion_data()
    {
        // esperado holds the numbers of the VAL messages in order; an empty list means that the
        // selection is accepted.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QStringList>("nifs");
        QTest::addColumn<QStringList>("periodos");
        QTest::addColumn<QString>("partida37");
        QTest::addColumn<QList<int>>("esperado");
        const QStringList t3{"1T", "1T", "1T"};
        // Paper takes declarations of different periods together. The next row shows that the
        // Internet file does not and answers with message 13.
        QTest::newRow("paper, mixed periods")
            << "P" << QStringList{kNif1, kNif2, kNif1} << QStringList{"1T", "2T", "3T"} << "0,00"
            << QList<int>{};
        QTest::newRow("internet, mixed periods")
            << "I" << QStringList{kNif1, kNif2} << QStringList{"1T", "2T"} << "0,00"
            << QList<int>{13};
        // Three neighbouring rows of one NIF make two equal pairs but a single message 16.
        QTest::newRow("neighbouring nifs")
            << "I" << QStringList{kNif1, kNif1, kNif1, kNif2} << QStringList{"1T", "1T", "1T", "1T"}
            << "0,00" << QList<int>{16};
        // The same NIF twice with another one between passes, because the check looks at
        // neighbouring rows.
        QTest::newRow("nifs apart")
            << "I" << QStringList{kNif1, kNif2, kNif1} << t3 << "0,00" << QList<int>{};
        QTest::newRow("empty, internet")
            << "I" << QStringList{} << QStringList{} << "0,00" << QList<int>{10};
        QTest::newRow("empty, paper")
            << "P" << QStringList{} << QStringList{} << "0,00" << QList<int>{10};
        QTest::newRow("one, box 37 zero")
            << "I" << QStringList{kNif1} << QStringList{"1T"} << "0,00" << QList<int>{};
        // An amount in box 37 stops a single declaration for the Internet file with message 14;
        // the next row shows that paper accepts it.
        QTest::newRow("one, box 37 set")
            << "I" << QStringList{kNif1} << QStringList{"1T"} << "12,50" << QList<int>{14};
        QTest::newRow("one on paper, box 37 set")
            << "P" << QStringList{kNif1} << QStringList{"1T"} << "12,50" << QList<int>{};
    }

    void seleccion()
    {
        QFETCH(QString, tipo);
        QFETCH(QStringList, nifs);
        QFETCH(QStringList, periodos);
        QFETCH(QString, partida37);
        QFETCH(QList<int>, esperado);
        Collection filas;
        for (int i = 0; i < nifs.size(); ++i)
            filas.add(
                Variant(fila(nifs[i], "2004", periodos[i], QString::number(i + 1), partida37)));
        ClsPresentacion p;
        Collection errores;
        // The return value and the list must agree: true exactly when no message is expected.
        QCOMPARE(p.booValidarSeleccion(filas, tipo, errores), esperado.isEmpty());
        QStringList textos, previstos;
        for (const Variant &v : errores)
            textos << v.toString();
        // The expected texts come from the program's own message table, so a change of wording
        // does not break the test while a wrong number does.
        for (int n : esperado)
            previstos << QZ110_MAIN::strObtenerMensaje("VAL", n, "C").toString();
        QCOMPARE(textos, previstos);
    }

    void seleccionDeCienYCiento()
    {
        // 100 declarations are the most that an Internet file takes, and the next one brings
        // message 11. The NIFs alternate by odd and even index so that no two neighbours are
        // equal, which would add message 16.
        for (int n : {100, 101}) {
            Collection filas;
            for (int i = 0; i < n; ++i)
                filas.add(Variant(fila(i % 2 ? kNif1 : kNif2, "2004", "1T", QString::number(i))));
            ClsPresentacion p;
            Collection errores;
            QCOMPARE(p.booValidarSeleccion(filas, "I", errores), n == 100);
            QCOMPARE(errores.count(), n == 100 ? 0 : 1);
            // item counts from 1, so this is the single message.
            if (n == 101)
                QCOMPARE(errores.item(1).toString(),
                         QZ110_MAIN::strObtenerMensaje("VAL", 11, "C").toString());
        }
    }

    void seleccionDesdePantalla()
    {
        Collection c = conjunto(kNif1, 1);
        QVERIFY(c.count() == 2);
        // Changed in the loaded object only; the stored declaration stays as it is. The last
        // argument of the calls below says that the collection is the declaration window's object
        // set and not a list of rows.
        VarGlobal::goGestorObjetos->AsignarValor("DEC110", "DEUDA", QStringLiteral("S"),
                                                 *c.item("DEC110").toCollection());
        ClsPresentacion p;
        Collection errores;
        QVERIFY(p.booValidarSeleccion(c, "P", errores, true));
        // errores still has to be empty after the accepted paper check above, as the count of 1
        // covers both calls.
        QVERIFY(!p.booValidarSeleccion(c, "I", errores, true));
        QCOMPARE(errores.count(), 1);
        QCOMPARE(errores.item(1).toString(),
                 QZ110_MAIN::strObtenerMensaje("VAL", 18, "C").toString());
    }

    // ---- Runs against the stand-in print module ----

    void papelPrestado()
    {
        platform::ScopedMessageRecorder boxes;
        // With a fixed clock the stamps can be compared as 05/03/2004 and 09:07:03, with their
        // leading zeros.
        platform::ScopedClock reloj(QDateTime(QDate(2004, 3, 5), QTime(9, 7, 3)));
        auto g = gestor();
        auto ventanas = std::make_shared<VentanasPrueba>();
        // LOC and FEC go into the data file as place and date. IMP, INT and ADM return in the
        // parameter file as printer and numbers of copies: 2 for INT and 1 for ADM.
        ventanas->respuesta = {{"LOC", "BILBAO"}, {"FEC", "05/03/2004"}, {"IMP", "Fichero PDF"},
                               {"INT", "2"},      {"ADM", "1"},          {"DEU", "N"},
                               {"APL", "N"}};
        ClsPresentacion p;
        p.objVentanas = ventanas;
        // Declaration 2 has the same NIF, year and period as declaration 1 and is left out on
        // purpose: if the stamp went by NIF and period alone it would be marked too.
        Collection filas =
            seleccion({fila(kNif1, "2004", "1T", "1"), fila(kNif2, "2004", "1T", "3")});
        bool refresco = false;
        QVERIFY2(p.booRealizarPresentacion(filas, "P", refresco, g.get()),
                 qPrintable(boxes->texts().join("\n")));
        QVERIFY(refresco);
        QVERIFY(ventanas->impresion);
        // Both rows have 0,00 in PARTIDA39. cancelar repeats the paper run with 12,00 and expects
        // this flag to be set.
        QVERIFY(!ventanas->deudaAplaza);
        QCOMPARE(p.intCodigoSalida, 0);
        QCOMPARE(boxes->texts(), QStringList{});
        // Only the two filed declarations are stamped, not the second one of the first NIF.
        QCOMPARE(sellos(), (QList<QStringList>{{kNif1, "1", "05/03/2004", "09:07:03", "P"},
                                               {kNif1, "2", "", "", ""},
                                               {kNif2, "3", "05/03/2004", "09:07:03", "P"}}));
        QCOMPARE(QString::fromLatin1(testsupport::readFile(vasquel() + "/recibido_parametros.txt")),
                 parametrosEsperados("P", "", "2", "1", "C"));
        const QByteArray recibido = testsupport::readFile(vasquel() + "/recibido_datos.txt");
        // Byte for byte: Windows-1252, CR LF, the first declaration with its bank record.
        QCOMPARE(recibido,
                 testsupport::readFile(QStringLiteral(QZ_TEST_DATA_DIR "/ZELDAT_papel.txt")));
        QCOMPARE(testsupport::readFile(kept("ZELDAT.TXT")), recibido);
        QCOMPARE(testsupport::readFile(kept("ZELPAR.TXT")),
                 testsupport::readFile(vasquel() + "/recibido_parametros.txt"));
        // The default script's message is kept even though the run succeeded, closed by the CR LF
        // that the script itself does not contain.
        QCOMPARE(testsupport::readFile(kept("ZELERR.TXT")), lineaError("MEN", "209") + "\r\n");
        // Two declarations, each from "R01"; the one with bank data carries "R03" and its footer.
        const QList<QByteArray> lineas = recibido.split('\n');
        // A record's type stands in its first five characters. Only the declaration of kNif1 has
        // an account, hence two R01 but one R03.
        QStringList tipos;
        for (const QByteArray &l : lineas)
            if (!l.isEmpty())
                tipos << QString::fromLatin1(l.left(5).trimmed());
        QCOMPARE(tipos.count("R01"), 2);
        QCOMPARE(tipos.count("R03"), 1);
        QVERIFY(recibido.contains("2100-0418-45-0200051332"));
        QVERIFY(recibido.contains("BILBAO"));
        // The month name comes from the date typed in the options; its case is left open here.
        QVERIFY(recibido.contains("marzo") || recibido.contains("MARZO") ||
                recibido.contains("Marzo"));
        QVERIFY(recibido.endsWith("\r\n"));
        // The temporary names are gone.
        const QString datosRuta = parametrosEsperados("P", "", "", "", "")
                                      .section("FICHERODATOS=", 1)
                                      .section("\r\n", 0, 0);
        // The name is cut out of the text rebuilt from the received parameters, as the run chose
        // it itself. The file must no longer exist, so the kept copy is the one that remains.
        QVERIFY(!QFile::exists(datosRuta));
    }

    void internetPropio()
    {
        platform::ScopedMessageRecorder boxes;
        platform::ScopedClock reloj(QDateTime(QDate(2004, 3, 5), QTime(9, 7, 3)));
        auto ventanas = std::make_shared<VentanasPrueba>();
        // Copies are asked for here, yet the Internet file must go out with 0 and 0: the numbers
        // of copies apply to paper.
        ventanas->respuesta = {{"IMP", "Fichero PDF"}, {"INT", "3"}, {"ADM", "3"}};
        ClsPresentacion p;
        p.strIdioma = "E";
        p.objVentanas = ventanas;
        Collection c = conjunto(kNif1, 2);
        QCOMPARE(c.count(), 2);
        bool refresco = false;
        // With no manager handed in, the run has to make its own, as it does for the declaration
        // window.
        QVERIFY2(p.booRealizarPresentacion(c, "I", refresco, nullptr),
                 qPrintable(boxes->texts().join("\n")));
        QVERIFY(refresco);
        QVERIFY(!ventanas->impresion);
        // The name follows from the data: year 2004, period 1T turned into T01, and the NIF
        // 12345678Z without its letter. With several rows the last part differs, see
        // internetPrestadoVarias.
        QVERIFY(ventanas->recibido.value("FIN").endsWith("2004T01i12345678.110"));
        // Declaration 1 shares NIF and period with the filed one and must stay unstamped.
        QCOMPARE(sellos(), (QList<QStringList>{{kNif1, "1", "", "", ""},
                                               {kNif1, "2", "05/03/2004", "09:07:03", "I"},
                                               {kNif2, "3", "", "", ""}}));
        QCOMPARE(QString::fromLatin1(testsupport::readFile(vasquel() + "/recibido_parametros.txt")),
                 parametrosEsperados("I", ventanas->recibido.value("FIN"), "0", "0", "E"));
        // One argument: the parameter file, a "ZEL" temporary name.
        const QString argumentos =
            QString::fromLocal8Bit(testsupport::readFile(vasquel() + "/recibido_argumentos.txt"));
        // A line break would mean that the module was given more than one argument.
        QVERIFY(!argumentos.contains('\n'));
        QVERIFY(QFileInfo(argumentos).fileName().startsWith("ZEL"));
    }

    // After an Internet run the online filing prompt takes the keyboard from the main
    // window behind it, as every question does: the keys the user presses answer it.
    void elAvisoTomaElTeclado_data()
    {
        // tecla 0 stands for closing by the window manager. abiertas lists the addresses that the
        // answer must open, one for yes and none for no or for closing.
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QStringList>("abiertas");
        QTest::newRow("Spanish, Enter")
            << "C" << int(Qt::Key_Return) << QStringList{"https://uno.example/es"};
        QTest::newRow("Spanish, Esc") << "C" << int(Qt::Key_Escape) << QStringList();
        QTest::newRow("Basque, Enter")
            << "E" << int(Qt::Key_Enter) << QStringList{"https://uno.example/eu"};
        QTest::newRow("Basque, Esc") << "E" << int(Qt::Key_Escape) << QStringList();
        // 0: the window manager's close box instead of a key.
        QTest::newRow("Spanish, close box") << "C" << 0 << QStringList();
        QTest::newRow("Basque, close box") << "E" << 0 << QStringList();
    }
    void elAvisoTomaElTeclado()
    {
        // Activation and the close box need a real window manager, so the other platforms skip the
        // test.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs the X server of the window tests");
        QFETCH(QString, idioma);
        QFETCH(int, tecla);
        QFETCH(QStringList, abiertas);
        const QList<std::pair<const char *, const char *>> ajustes = {
            {"Mostrar", "S"},
            {"WWWCas", "https://uno.example/es"},
            {"WWWEus", "https://uno.example/eu"}};
        // Must be written before the run, since arrancar has switched the prompt off in the same
        // INI. Each language has its own address, so the opened one also shows which language was
        // used.
        for (const auto &[clave, valor] : ajustes)
            common::KOV_FINI::EscribirValorINI(m_prog->ini(), "Velhoria", clave, valor);
        QStringList abiertasAhora;
        // Takes the place of opening a browser: the address is only noted and reported as opened.
        submission::F_VELHORIA::setAbridor([&abiertasAhora](const QString &d) {
            abiertasAhora << d;
            return true;
        });
        // The opener is static and refers to a local list, so it has to be removed even when a
        // failing check leaves the test early.
        const auto sinAbridor = qScopeGuard([] { submission::F_VELHORIA::setAbridor(nullptr); });
        m_mdi->show();
        m_mdi->activateWindow();
        // The main window must hold the keyboard before the run; otherwise the prompt becoming
        // active would not show that it took the keyboard over.
        QVERIFY(QTest::qWaitForWindowActive(m_mdi.get()));
        platform::ScopedMessageRecorder boxes;
        platform::ScopedClock reloj(QDateTime(QDate(2004, 3, 5), QTime(9, 7, 3)));
        auto ventanas = std::make_shared<VentanasPrueba>();
        ventanas->respuesta = {{"IMP", "Fichero PDF"}};
        ClsPresentacion p;
        p.strIdioma = idioma;
        p.objVentanas = ventanas;
        Collection c = conjunto(kNif1, 2);
        QCOMPARE(c.count(), 2);
        bool activa = false;
        QString boton;
        AlPreguntar aviso([&](submission::F_VELHORIA &w) {
            // The results are stored and checked after the run, because a failing check in here
            // would leave the prompt without its answer.
            activa = QTest::qWaitForWindowActive(&w);
            boton =
                QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            // Optional picture of the screen, taken when the variable names a folder. The row
            // "Spanish, Enter" gives velhoria_Spanish_Enter.png.
            if (qEnvironmentVariableIsSet("QZ_CAPTURA"))
                QGuiApplication::primaryScreen()->grabWindow(0).save(
                    qEnvironmentVariable("QZ_CAPTURA") + "/velhoria_" +
                    QString::fromLatin1(QTest::currentDataTag()).replace(", ", "_") + ".png");
            if (tecla == 0) {
                // Asks the window manager to close the window instead of calling close, so the
                // path a user would take is tested. The wait makes sure that the prompt has
                // reacted before the action ends.
                QVERIFY(testsupport::pedirCierreAlGestor(&w));
                QTRY_VERIFY(!w.booActivo);
                return;
            }
            // Where the user's key goes: the window that has the keyboard.
            QWidget *destino = QApplication::focusWidget() ? QApplication::focusWidget()
                                                           : QApplication::activeWindow();
            // The key goes to whatever has the focus and not to the prompt directly. Had the main
            // window kept the keyboard, the prompt would stay unanswered and the test would fail.
            QVERIFY(destino);
            QTest::keyClick(destino, Qt::Key(tecla));
        });
        bool refresco = false;
        QVERIFY2(p.booRealizarPresentacion(c, "I", refresco, nullptr),
                 qPrintable(boxes->texts().join("\n")));
        // Without this check a run that showed no prompt could pass the rows that expect nothing
        // to be opened.
        QVERIFY(aviso.visto);
        QVERIFY(activa);
        // The yes button has the focus from the start, which is why Enter alone opens the address.
        QCOMPARE(boton, "cmd_0");
        QCOMPARE(abiertasAhora, abiertas);
        QCOMPARE(p.booVelHoriaMostrado, !abiertas.isEmpty());
        QCOMPARE(boxes->texts(), QStringList());
        // Answered no or closed, the main window has the keyboard again (a yes leaves it to
        // the browser).
        if (abiertas.isEmpty())
            QTRY_COMPARE(QApplication::activeWindow(), m_mdi.get());
    }

    // The declaration window's paper run through the manager's own printing options.
    void papelPropioConLaVentana()
    {
        platform::ScopedMessageRecorder boxes;
        platform::ScopedClock reloj(QDateTime(QDate(2004, 3, 5), QTime(9, 7, 3)));
        // Makes one known printer the installed one, so that the options window and the IMPRESORA
        // line do not depend on the machine.
        platform::printers::ScopedInstalledPrinters impresoras({"Laser"}, "Laser");
        ClsPresentacion p;
        Collection c = conjunto(kNif2, 3);
        QCOMPARE(c.count(), 2);
        // No objVentanas is set in this test, so the run opens the real options window and this
        // handler fills it in.
        whenModal<submission::F_IMPRESORA>([](submission::F_IMPRESORA &d) {
            auto *loc = d.findChild<QLineEdit *>("txt_0");
            // Selecting first makes the typing replace the proposed text instead of adding to it.
            // The place is typed in small letters and must reach the data file as GETXO.
            loc->selectAll();
            QTest::keyClicks(loc, "getxo");
            auto *fec = d.findChild<QLineEdit *>("txt_3");
            fec->selectAll();
            QTest::keyClicks(fec, "05/03/2004");
            QTest::mouseClick(d.findChild<QPushButton *>("Cmd_0"), Qt::LeftButton);
        });
        bool refresco = false;
        QVERIFY2(p.booRealizarPresentacion(c, "P", refresco, nullptr),
                 qPrintable(boxes->texts().join("\n")));
        QVERIFY(refresco);
        QCOMPARE(sellos().at(2), (QStringList{kNif2, "3", "05/03/2004", "09:07:03", "P"}));
        QCOMPARE(sellos().at(0).mid(2), (QStringList{"", "", ""}));
        const QByteArray recibido = testsupport::readFile(vasquel() + "/recibido_datos.txt");
        QVERIFY(recibido.contains("GETXO"));
        // The line break in the pattern limits the search to the start of a record, because the
        // letters R03 inside another field would not matter. kNif2 has no account, so there is no
        // bank record.
        QVERIFY(!recibido.contains("\nR03"));
        QVERIFY(testsupport::readFile(vasquel() + "/recibido_parametros.txt")
                    .contains("\r\nIMPRESORA=Laser\r\n"));
    }

    // A grave error shows the errors file in the manager's viewer.
    void graveConElVisor()
    {
        guion("SALIDA 0\nERROR " + lineaError("GRV") + "\n");
        platform::ScopedMessageRecorder boxes;
        auto g = gestor();
        auto ventanas = std::make_shared<VentanasPrueba>();
        ventanas->respuesta = {{"IMP", "Fichero PDF"}};
        ClsPresentacion p;
        p.objVentanas = ventanas;
        // The viewer is the manager's own.
        struct Visor : VentanasPrueba
        {
            // Hands the file to the manager, whose own viewer opens F_MOSTRAR; the base class
            // would only collect the contents.
            void MostrarFichero(submission::clsGesPresentacion &g, const QString &f) override
            {
                g.booMostrarFichero(f);
            }
        };
        auto visor = std::make_shared<Visor>();
        visor->respuesta = ventanas->respuesta;
        p.objVentanas = visor;
        bool visto = false;
        whenModal<submission::F_MOSTRAR>([&](submission::F_MOSTRAR &w) {
            visto = true;
            w.close();
        });
        Collection filas = seleccion({fila(kNif1, "2004", "1T", "1")});
        // Starts as true so that the check below shows that the failing run really cleared it.
        bool refresco = true;
        QVERIFY(!p.booRealizarPresentacion(filas, "P", refresco, g.get()));
        QVERIFY(visto);
        QVERIFY(!refresco);
        QCOMPARE(sellos().at(0).mid(2), (QStringList{"", "", ""}));
        // The errors file is kept after a failed run too, so its contents can still be consulted.
        QCOMPARE(testsupport::readFile(kept("ZELERR.TXT")), lineaError("GRV") + "\r\n");
    }

    // Several rows for the Internet file: one payment message before the first is written.
    void internetPrestadoVarias_data()
    {
        QTest::addColumn<bool>("aceptar");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }

    void internetPrestadoVarias()
    {
        QFETCH(bool, aceptar);
        platform::ScopedMessageRecorder boxes;
        // The single box announces the forms of payment; Ok lets the run go on and Cancel ends it.
        boxes->script(aceptar ? platform::Answer::Ok : platform::Answer::Cancel);
        platform::ScopedClock reloj(QDateTime(QDate(2004, 3, 5), QTime(9, 7, 3)));
        auto g = gestor();
        auto ventanas = std::make_shared<VentanasPrueba>();
        ventanas->respuesta = {{"IMP", "Fichero PDF"}, {"DEU", "S"}, {"APL", "S"}};
        ClsPresentacion p;
        p.objVentanas = ventanas;
        // Both amounts are above zero, one with a bank and one without, so each form of payment is
        // counted once. That is why both message parts below end in 1.
        Collection filas = seleccion({fila(kNif1, "2004", "1T", "1", "0,00", "10,00", "2100"),
                                      fila(kNif2, "2004", "1T", "3", "0,00", "5,00")});
        bool refresco = false;
        QCOMPARE(p.booRealizarPresentacion(filas, "I", refresco, g.get()), aceptar);
        QCOMPARE(refresco, aceptar);
        // This flag is false for the Internet file even with amounts to pay; the paper run in
        // cancelar expects true.
        QVERIFY(!ventanas->deudaAplaza);
        QVERIFY(ventanas->recibido.value("FIN").endsWith("2004T01cE000001.110"));
        QCOMPARE(boxes->texts().size(), 1);
        QCOMPARE(boxes->titles().at(0), g->strTexto("M_MENTITULO"));
        QVERIFY(boxes->texts().at(0).contains(g->strTexto("M_MENSAJE1") + "1"));
        QVERIFY(boxes->texts().at(0).contains(g->strTexto("M_MENSAJE2") + "1"));
        // The module writes this file when it is started, so its absence shows that Cancel stopped
        // the run before that point.
        QCOMPARE(QFile::exists(vasquel() + "/recibido_parametros.txt"), aceptar);
        // Both declarations share one outcome: stamped together or not at all.
        QCOMPARE(sellos().at(0).at(4), QString(aceptar ? "I" : ""));
        QCOMPARE(sellos().at(2).at(4), QString(aceptar ? "I" : ""));
        if (aceptar) {
            QCOMPARE(
                QString::fromLatin1(testsupport::readFile(vasquel() + "/recibido_parametros.txt")),
                parametrosEsperados("I", ventanas->recibido.value("FIN"), "0", "0", "C"));
            QCOMPARE(testsupport::readFile(kept("ZELDAT.TXT")),
                     testsupport::readFile(vasquel() + "/recibido_datos.txt"));
        }
    }

    // The second of three declarants fails the rules: only the first is written, the tree
    // shows the failing one's group and the print module is not started.
    void declaranteIncorrecto()
    {
        const QString kNif3 = QStringLiteral("11111111H");
        // The postcode 4800 is one digit short, which makes this declarant break the rules.
        declarante(kNif3, "", "4800");
        declaracion(kNif3, 4);
        platform::ScopedMessageRecorder boxes;
        auto g = gestor();
        auto ventanas = std::make_shared<VentanasPrueba>();
        ventanas->respuesta = {{"IMP", "Fichero PDF"}};
        ClsPresentacion p;
        p.objVentanas = ventanas;
        bool arbol = false;
        whenModal<submission::F_ARBOL_ERRORES>([&](submission::F_ARBOL_ERRORES &w) {
            arbol = true;
            w.close();
        });
        // The failing declarant stands between two valid ones, to show what happens both before
        // and after it.
        Collection filas =
            seleccion({fila(kNif1, "2004", "1T", "1"), fila(kNif3, "2004", "1T", "4"),
                       fila(kNif2, "2004", "1T", "3")});
        bool refresco = false;
        QVERIFY(!p.booRealizarPresentacion(filas, "P", refresco, g.get()));
        QVERIFY(arbol);
        // Groups are named by position in the selection: the second row gives K_2, and the valid
        // rows get no group.
        QVERIFY(g->objArbolErrores->colErrores->contains("K_2"));
        QVERIFY(!g->objArbolErrores->colErrores->contains("K_1"));
        QVERIFY(!g->objArbolErrores->colErrores->contains("K_3"));
        QVERIFY(!QFile::exists(vasquel() + "/recibido_parametros.txt"));
        // The kept parameter file is empty because the run stopped before writing its parameters.
        QCOMPARE(QFileInfo(kept("ZELPAR.TXT")).size(), 0);
        // Counts declarations by their first record. A single one means that writing stopped at
        // the bad declarant and did not go on to the valid third one.
        int r01 = 0;
        for (const QByteArray &l : testsupport::readFile(kept("ZELDAT.TXT")).split('\n'))
            r01 += l.startsWith("R01");
        QCOMPARE(r01, 1);
        // The first declaration was written to the file but not filed, so it must not be stamped
        // either.
        for (const QStringList &s : sellos())
            QCOMPARE(s.at(4), QString());
    }

    void finalSinSello_data()
    {
        // muestraFichero says whether the errors file is shown, caja whether a box with the run's
        // title appears.
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("muestraFichero");
        QTest::addColumn<bool>("caja");
        // The module ends with 0, yet one grave line is enough to refuse the run. It comes last,
        // after an ERROR without text, and its type has a leading blank.
        QTest::newRow("grave error") << QByteArray("SALIDA 0\nERROR " + lineaError("MEN") +
                                                   "\nERROR\nERROR " + lineaError(" GRV") + "\n")
                                     << true << false;
        // With exit code 1 the user gets both the errors file and a box, even though the line is
        // not grave.
        QTest::newRow("exit 1") << QByteArray("SALIDA 1\nERROR " + lineaError("AVI") + "\n") << true
                                << true;
        QTest::newRow("exit 2") << QByteArray("SALIDA 2\n") << false << true;
        QTest::newRow("killed") << QByteArray("MATAR\n") << false << true;
        // Exit code 0 is not enough: with no errors file to read, the run cannot be taken as good.
        QTest::newRow("no errors file") << QByteArray("SALIDA 0\nSINERRORES\n") << false << true;
    }

    void finalSinSello()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, muestraFichero);
        QFETCH(bool, caja);
        guion(script);
        platform::ScopedMessageRecorder boxes;
        auto g = gestor();
        auto ventanas = std::make_shared<VentanasPrueba>();
        ventanas->respuesta = {{"IMP", "Fichero PDF"}};
        ClsPresentacion p;
        p.objVentanas = ventanas;
        Collection filas =
            seleccion({fila(kNif1, "2004", "1T", "1"), fila(kNif2, "2004", "1T", "3")});
        bool refresco = true;
        // Whatever the ending, the run answers false, clears refresco and leaves the three
        // declarations unstamped.
        QVERIFY(!p.booRealizarPresentacion(filas, "I", refresco, g.get()));
        QVERIFY(!refresco);
        for (const QStringList &s : sellos())
            QCOMPARE(s.mid(2), (QStringList{"", "", ""}));
        QCOMPARE(ventanas->ficheros.size(), muestraFichero ? 1 : 0);
        QCOMPARE(boxes->titles().count(QStringLiteral("Realizar Presentaci\u00F3n")), caja ? 1 : 0);
        // The data file is kept although nothing was filed.
        QVERIFY(QFile::exists(kept("ZELDAT.TXT")));
    }

    // A declaration removed elsewhere during the run: the run says it was not recorded.
    void selloPerdido()
    {
        struct Borrador : ICargadorDeclaraciones
        {
            // The loader the run would have used. It does the real work, and this class only steps
            // in after it.
            std::shared_ptr<ICargadorDeclaraciones> real;
            bool booCargarDeclarante(CollectionPtr &d, const QString &n) override
            {
                return real->booCargarDeclarante(d, n);
            }
            bool booCargarDeclaracion(CollectionPtr &d, const QString &n, qint32 e,
                                      const QString &p, qint32 c) override
            {
                // Loads first and deletes afterwards, so the declaration reaches the data file
                // while its row is gone by the time it should be stamped.
                const bool ok = real->booCargarDeclaracion(d, n, e, p, c);
                if (c == 3)
                    VarGlobal::goBDEscritura->Dtb->execute(
                        "DELETE FROM DECLARACION110 WHERE CONTADOR = 3");
                return ok;
            }
        };
        platform::ScopedMessageRecorder boxes;
        auto g = gestor();
        auto ventanas = std::make_shared<VentanasPrueba>();
        ventanas->respuesta = {{"IMP", "Fichero PDF"}};
        ClsPresentacion p;
        p.objVentanas = ventanas;
        auto borrador = std::make_shared<Borrador>();
        // The original loader must be saved before it is replaced, or the wrapper would end up
        // calling itself.
        borrador->real = p.objCargador;
        p.objCargador = borrador;
        Collection filas =
            seleccion({fila(kNif1, "2004", "1T", "1"), fila(kNif2, "2004", "1T", "3")});
        bool refresco = false;
        // Still true: the module accepted the file, so the filing took place. The missing row is
        // reported in one box that ends with its NIF.
        QVERIFY(p.booRealizarPresentacion(filas, "P", refresco, g.get()));
        QVERIFY(refresco);
        QCOMPARE(boxes->texts().size(), 1);
        QCOMPARE(boxes->titles().at(0), QStringLiteral("Realizar Presentaci\u00F3n"));
        QVERIFY(boxes->texts().at(0).endsWith(kNif2));
        QCOMPARE(sellos().at(0).at(4), QStringLiteral("P"));
    }

    void cancelar()
    {
        platform::ScopedMessageRecorder boxes;
        // Old contents are put in so that the checks below can tell an emptied file from one left
        // alone.
        for (const char *n : {"ZELDAT.TXT", "ZELERR.TXT", "ZELPAR.TXT"})
            testsupport::writeFile(kept(n), "anterior");
        // A mark in the file that the module would overwrite; finding it unchanged shows that the
        // module was not started.
        testsupport::writeFile(vasquel() + "/recibido_parametros.txt", "nada");
        auto g = gestor();
        auto ventanas = std::make_shared<VentanasPrueba>();
        ventanas->aceptar = false;
        ClsPresentacion p;
        p.objVentanas = ventanas;
        Collection filas = seleccion({fila(kNif1, "2004", "1T", "1", "0,00", "12,00")});
        bool refresco = true;
        QVERIFY(!p.booRealizarPresentacion(filas, "P", refresco, g.get()));
        QVERIFY(!refresco);
        // Paper with 12,00 in PARTIDA39 makes the deferral option available.
        QVERIFY(ventanas->deudaAplaza);
        for (const char *n : {"ZELDAT.TXT", "ZELERR.TXT", "ZELPAR.TXT"}) {
            // Cancelling must leave the three copies present but empty, so that nothing from an
            // earlier run can be mistaken for this one.
            QVERIFY(QFile::exists(kept(n)));
            QCOMPARE(QFileInfo(kept(n)).size(), 0);
        }
        QCOMPARE(testsupport::readFile(vasquel() + "/recibido_parametros.txt"), QByteArray("nada"));
        QCOMPARE(boxes->texts(), QStringList{});
    }

    // ---- Parts ----

    void errorGrave_data()
    {
        // grave is true when some line has the type GRV. Blanks around the type do not matter and
        // blank lines are passed over, but small letters do not count.
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<bool>("grave");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("MEN and AVI") << lineaError("MEN") + "\r\n" + lineaError("AVI") + "\r\n"
                                     << false;
        // The grave line is the third, and the unreadable text after it must not change the
        // answer.
        QTest::newRow("GRV third") << lineaError("MEN") + "\r\n" + lineaError("AVI") + "\r\n" +
                                          lineaError("GRV") + "\r\nbasura\r\n"
                                   << true;
        QTest::newRow("padded") << lineaError("  GRV") + "\r\n" << true;
        QTest::newRow("lower case") << lineaError("grv") + "\r\n" << false;
        QTest::newRow("blank lines") << "\r\n   \r\n" + lineaError("GRV") + "\r\n" << true;
    }

    void errorGrave()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(bool, grave);
        QTemporaryDir dir;
        const QString f = dir.filePath("err.txt");
        testsupport::writeFile(f, contenido);
        ClsPresentacion p;
        bool leido = false;
        // The second argument names the format description of the errors file, the third tells
        // whether the file could be read.
        QCOMPARE(p.booHayErrorGrave(f, vasquel() + "/_PRN/F_LOG.TXT", &leido), grave);
        QVERIFY(leido);
        // A missing errors file also answers false, just as a file without grave lines does. leido
        // is what tells the two apart, so a caller must look at it as well.
        QVERIFY(!p.booHayErrorGrave(dir.filePath("no.txt"), vasquel() + "/_PRN/F_LOG.TXT", &leido));
        QVERIFY(!leido);
        // The errors file exists here but its format description does not, which counts as not
        // read.
        QVERIFY(!p.booHayErrorGrave(f, dir.filePath("F_LOG.TXT"), &leido));
        QVERIFY(!leido);
    }

    void sello()
    {
        platform::ScopedClock reloj(QDateTime(QDate(2004, 3, 5), QTime(9, 7, 3)));
        ClsPresentacion p;
        Collection r;
        r.add(kNif1, "NIF");
        r.add(QStringLiteral("2004"), "EJERCICIO");
        r.add(QStringLiteral("1T"), "PERIODO");
        QVERIFY(p.booActualizarTabla(r, "I"));
        // Without a counter every row of the declarant and period.
        QCOMPARE(sellos().at(0).mid(2), (QStringList{"05/03/2004", "09:07:03", "I"}));
        QCOMPARE(sellos().at(1).mid(2), (QStringList{"05/03/2004", "09:07:03", "I"}));
        // No declaration has counter 9, so no row is changed and the answer is false.
        r.add(QStringLiteral("9"), "CONTADOR");
        QVERIFY(!p.booActualizarTabla(r, "P"));
        Collection q;
        // The quote belongs to the value: it has to be compared as a NIF that nobody has. If it
        // became part of the condition, every row would match and declaration 3 would be stamped.
        q.add(QStringLiteral("X' OR '1'='1"), "NIF");
        q.add(QStringLiteral("2004"), "EJERCICIO");
        q.add(QStringLiteral("1T"), "PERIODO");
        QVERIFY(!p.booActualizarTabla(q, "P"));
        QCOMPARE(sellos().at(2).mid(2), (QStringList{"", "", ""}));
    }

    void formaPago_data()
    {
        // importes and entidades run in parallel, one pair for each row. domi counts the payments
        // by direct debit, carta those without a bank.
        QTest::addColumn<QStringList>("importes");
        QTest::addColumn<QStringList>("entidades");
        QTest::addColumn<int>("domi");
        QTest::addColumn<int>("carta");
        // 10,00 with bank 1234 adds one to domi, 0,00 is left out, and 5,00 with two blanks for a
        // bank adds one to carta.
        QTest::newRow("10, 0, 5") << QStringList{"10,00", "0,00", "5,00"}
                                  << QStringList{"1234", "", "  "} << 1 << 1;
        QTest::newRow("all zero") << QStringList{"0,00", "0,00"} << QStringList{"1234", ""} << 0
                                  << 0;
        // The bank 0000 counts as filled in here, while cambioFormaPago does not propose direct
        // debit for it.
        QTest::newRow("0000") << QStringList{"1,00"} << QStringList{"0000"} << 1 << 0;
    }

    void formaPago()
    {
        QFETCH(QStringList, importes);
        QFETCH(QStringList, entidades);
        QFETCH(int, domi);
        QFETCH(int, carta);
        Collection filas;
        for (int i = 0; i < importes.size(); ++i)
            filas.add(Variant(fila(kNif1, "2004", "1T", "1", "0,00", importes[i], entidades[i])));
        ClsPresentacion p;
        // Starting from -1 shows that both counters are set by the call, even when the result is
        // 0.
        qint32 d = -1, c = -1;
        p.CalcularFormaPago(d, c, filas);
        QCOMPARE(d, domi);
        QCOMPARE(c, carta);
    }

    void sinOpcionCambio()
    {
        platform::ScopedMessageRecorder boxes;
        auto g = gestor();
        ClsPresentacion p;
        // With nothing to pay in PARTIDA39 there is no form of payment to change, although the row
        // has a bank.
        CollectionPtr f = fila(kNif1, "2004", "1T", "1", "0,00", "0,00", "2100");
        // Answers true without opening the window and shows one message; cambioFormaPago covers
        // the case with an amount.
        QVERIFY(p.booModificarFormaPago(g.get(), *f));
        QCOMPARE(boxes->texts(), QStringList{g->strTexto("M_MENSAJE3")});
    }

    void cambioFormaPago_data()
    {
        QTest::addColumn<QString>("entidad");
        QTest::addColumn<bool>("domiciliacion");
        QTest::newRow("1234") << "1234" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("0000") << "0000" << false;
    }

    void cambioFormaPago()
    {
        QFETCH(QString, entidad);
        QFETCH(bool, domiciliacion);
        platform::ScopedMessageRecorder boxes;
        auto g = gestor();
        ClsPresentacion p;
        CollectionPtr f = fila(kNif1, "2004", "1T", "1", "0,00", "10,00", entidad);
        // The account is filled in for each row of the table, so the expected choice depends on
        // ENTIDAD alone.
        f->item("CUENTA") = QStringLiteral("0200051332");
        // Starts as the opposite of what is expected, so the check fails if the handler does not
        // set it.
        bool visto = false, preset = !domiciliacion;
        QString nif;
        whenModal<submission::F_CAMBIARFP>([&](submission::F_CAMBIARFP &w) {
            visto = true;
            preset = w.booDomiciliacion;
            nif = w.strNif;
            QTest::keyClick(&w, Qt::Key_Escape);
        });
        // Leaving the window with Esc changes nothing and answers false.
        QVERIFY(!p.booModificarFormaPago(g.get(), *f));
        QVERIFY(visto);
        QCOMPARE(preset, domiciliacion);
        QCOMPARE(nif, kNif1);
        // The call must also have given the manager the object that saves bank data, since the
        // window would store a change through it.
        QVERIFY(std::dynamic_pointer_cast<ClsObjGrabarDatosBanco>(g->objGrabDatosBanco));
    }

    void avisoInternet_data()
    {
        // aviso says whether the window opens, domiciliacion which form of payment it proposes.
        QTest::addColumn<QString>("importe");
        QTest::addColumn<QString>("entidad");
        QTest::addColumn<bool>("aviso");
        QTest::addColumn<bool>("domiciliacion");
        QTest::newRow("nothing to pay") << "0"
                                        << "2100" << false << false;
        // The declarant keeps the rest of its account, and direct debit is proposed. For a
        // selection row cambioFormaPago expects the opposite with the same bank 0000.
        QTest::newRow("0000 with an account") << "10"
                                              << "0000" << true << true;
        QTest::newRow("no bank data") << "10"
                                      << "" << true << false;
    }

    void avisoInternet()
    {
        QFETCH(QString, importe);
        QFETCH(QString, entidad);
        QFETCH(bool, aviso);
        QFETCH(bool, domiciliacion);
        platform::ScopedMessageRecorder boxes;
        auto g = gestor();
        ClsPresentacion p;
        Collection c = conjunto(kNif1, 1);
        auto &go = *VarGlobal::goGestorObjetos;
        go.AsignarValor("DEC110", "PARTIDA39", runtime::Currency::fromDouble(importe.toDouble()),
                        *c.item("DEC110").toCollection());
        go.AsignarValor("DECLARANTE", "ENTIDAD", entidad, *c.item("DECLARANTE").toCollection());
        // The stored declarant has a full account, so the other three fields must be cleared too
        // before it counts as having no bank data.
        if (entidad.isEmpty())
            for (const char *prop : {"SUCURSAL", "DC", "CUENTA"})
                go.AsignarValor("DECLARANTE", prop, QString(),
                                *c.item("DECLARANTE").toCollection());
        bool visto = false, preset = false;
        // The handler is queued only when the window is expected, so that none stays waiting after
        // the row with nothing to pay.
        if (aviso)
            whenModal<submission::F_AVISOFORMAPAGO>([&](submission::F_AVISOFORMAPAGO &w) {
                visto = true;
                preset = w.booDomiciliacion;
                QTest::keyClick(&w, Qt::Key_Escape);
            });
        // modificado starts as true, so the check below shows that the call cleared it.
        bool cancelado = false, modificado = true;
        p.AvisoInternetDatosBancarios(*g, c, cancelado, modificado, nullptr);
        QCOMPARE(visto, aviso);
        QCOMPARE(preset, domiciliacion);
        QCOMPARE(cancelado, aviso);
        QVERIFY(!modificado);
        // Esc must leave the loaded object as it was, whatever the window proposed.
        QString e;
        go.RecuperarValor("DECLARANTE", "ENTIDAD", e, *c.item("DECLARANTE").toCollection());
        QCOMPARE(e, entidad);
    }

    void grabarBanco()
    {
        platform::ScopedMessageRecorder boxes;
        ClsObjGrabarDatosBanco w;
        w.strNif = kNif1;
        // The bank fields are left empty, and empty texts are stored as NULL instead of as empty
        // strings.
        QVERIFY(w.booMEM_BAS());
        QCOMPARE(dbtest::rawQuery(datos(), "SELECT IFNULL(ENTIDAD, '<N>'), IFNULL(CUENTA, '<N>') "
                                           "FROM DECLARANTES WHERE NIF = '" +
                                               kNif1 + "'"),
                 (QList<QStringList>{{"<N>", "<N>"}}));
        // No declarant has this NIF, so there is no row to change and the answer is false.
        w.strNif = "99999999R";
        QVERIFY(!w.booMEM_BAS());
    }

    // The values are bound to the statement, never written into its text: a quote in
    // them is stored as typed and the statement is the same whatever they hold.
    void grabarBancoConParametros()
    {
        platform::ScopedMessageRecorder boxes;
        ClsObjGrabarDatosBanco w;
        w.strNif = kNif1;
        // Each of the four bank values holds a single quote, which would end a text literal early
        // if it were pasted into the statement.
        w.strEntidad = "21'0";
        w.strSucursal = "04'8";
        w.strDC = "4'";
        w.strCuenta = "0200'51332";
        QStringList sentencias;
        {
            // The observer notes the text of the statements as they are executed. The inner block
            // limits it to this one save, and the guard removes it even if the check fails.
            platform::db::Database::setStatementObserver(
                [&sentencias](const QString &s) { sentencias << s; });
            auto fin = qScopeGuard([] { platform::db::Database::setStatementObserver({}); });
            QVERIFY(w.booMEM_BAS());
        }
        QCOMPARE(boxes->texts(), QStringList{});
        QCOMPARE(dbtest::rawQuery(datos(), "SELECT ENTIDAD, SUCURSAL, DC, CUENTA FROM DECLARANTES "
                                           "WHERE NIF = '" +
                                               kNif1 + "'"),
                 (QList<QStringList>{{"21'0", "04'8", "4'", "0200'51332"}}));
        // Exactly one UPDATE is expected; the other statements of the save are not looked at.
        const QStringList cambios = sentencias.filter("UPDATE", Qt::CaseInsensitive);
        QCOMPARE(cambios.size(), 1);
        // The NIF is checked as well, so the condition of the statement has to use a parameter
        // just as the values do.
        for (const QString &valor : {w.strNif, w.strEntidad, w.strSucursal, w.strDC, w.strCuenta})
            QVERIFY2(!cambios.first().contains(valor), qPrintable(cambios.first()));
    }

    // A mapping that yields two statements stores nothing.
    void grabarBancoDosSentencias()
    {
        platform::ScopedMessageRecorder boxes;
        // Adds a second table to the DATOS_BANCARIOS mapping: NIF as the key of PERSONAS and
        // TELEFONO filled from the account. One save then needs a statement for each table.
        QVERIFY(
            dbtest::rawQuery(m_prog->programa() + "/QZ110_BDL.MDB",
                             "INSERT INTO INTERFACES_BAS (CONEXION, TABLA, CAMPO, CLAVE, OBJETO, "
                             "PROPIEDAD, TIPO_BAS) VALUES ('DATOS_BANCARIOS', 'PERSONAS', 'NIF', "
                             "'S', 'DECLARANTE', 'NIF', 'TXT'), ('DATOS_BANCARIOS', 'PERSONAS', "
                             "'TELEFONO', 'N', 'DECLARANTE', 'CUENTA', 'TXT')")
                .isEmpty());
        // The mappings are held in memory, so the new rows have no effect until they are loaded
        // again.
        QVERIFY(VarGlobal::goGestorConexSQL->booCargarConexiones(*VarGlobal::goBDLectura));
        ClsObjGrabarDatosBanco w;
        w.strNif = kNif1;
        w.strCuenta = "1";
        QVERIFY(!w.booMEM_BAS());
        QCOMPARE(boxes->texts(), QStringList{});
        // The old account and the empty phone must both still be there: neither of the two
        // statements may have been carried out.
        QCOMPARE(dbtest::rawQuery(datos(), "SELECT D.CUENTA, IFNULL(P.TELEFONO, '<N>') FROM "
                                           "DECLARANTES D JOIN PERSONAS P ON P.NIF = D.NIF WHERE "
                                           "D.NIF = '" +
                                               kNif1 + "'"),
                 (QList<QStringList>{{"0200051332", "<N>"}}));
    }

    void ficheroDeDatos()
    {
        platform::ScopedMessageRecorder boxes;
        ClsPresentacion p;
        Collection c = conjunto(kNif1, 1);
        QCOMPARE(c.count(), 2);
        // booCrearFichero puts the page footer into this object, so it has to be in the collection
        // next to the declarant and the declaration.
        CollectionPtr otros = runtime::newCollection();
        QVERIFY(VarGlobal::goGestorObjetos->booCrearObjeto("OTROS", *otros));
        c.add(Variant(otros), "OTROS");
        auto &go = *VarGlobal::goGestorObjetos;
        CollectionPtr dec = c.item("DEC110").toCollection();
        CollectionPtr decl = c.item("DECLARANTE").toCollection();
        go.AsignarValor("DEC110", "PARTIDA38", runtime::Currency::fromDouble(-12.34), *dec);
        // Both values are shorter than their place in the footer and get leading zeros there: 21
        // becomes 0021 and 5 becomes 05.
        go.AsignarValor("DECLARANTE", "ENTIDAD", QStringLiteral("21"), *decl);
        go.AsignarValor("DECLARANTE", "DC", QStringLiteral("5"), *decl);
        QTemporaryDir dir;
        const QString f = dir.filePath("d.txt");
        QVERIFY(p.booCrearFichero(c, f));
        QString pie;
        go.RecuperarValor("OTROS", "PIE_PAG", pie, *otros);
        QCOMPARE(pie, QZ110_MAIN::strObtenerMensaje("IMP", 1, "C").toString() +
                          " 0021-0418-05-0200051332");
        const QByteArray bytes = testsupport::readFile(f);
        // Amounts are written as a sign and thirteen digits counted in cents: -12.34 gives - and
        // 1234, and 1000 gives + and 100000.
        QVERIFY(bytes.contains("P00IM38-0000000001234"));
        QVERIFY(bytes.contains("P00IM12+0000000100000"));
        // Whole-number boxes have nine digits and no cents, so the 2 stored in PARTIDA01 stays 2.
        // The next check shows that a zero is written with a minus sign.
        QVERIFY(bytes.contains("P00N001+000000002"));
        QVERIFY(bytes.contains("P00N002-000000000"));
        // No bank data: no R03, empty footer; all amounts zero: only whole-number boxes.
        for (const char *prop : {"PARTIDA38", "PARTIDA12"})
            go.AsignarValor("DEC110", prop, runtime::Currency(), *dec);
        go.AsignarValor("DECLARANTE", "ENTIDAD", QString(), *decl);
        const QString g = dir.filePath("g.txt");
        QVERIFY(p.booCrearFichero(c, g));
        QStringList tipos;
        for (const QByteArray &l : testsupport::readFile(g).split('\n'))
            if (!l.isEmpty())
                tipos << QString::fromLatin1(l.left(5).trimmed());
        // Without an account R03 is missing between R02 and R04, and the order of the others stays
        // the same.
        QCOMPARE(tipos.mid(0, 5), (QStringList{"R01", "R02", "R04", "R05", "R06"}));
        // Cutting at five characters makes P00N001 and its kind all read P00N0. The twelve
        // whole-number boxes are written even at zero, while amounts at zero are left out.
        QCOMPARE(tipos.mid(5), QStringList(12, "P00N0"));
        // The same object was used for the first file, so an empty footer shows that the earlier
        // text was cleared.
        go.RecuperarValor("OTROS", "PIE_PAG", pie, *otros);
        QCOMPARE(pie, QString());
        QCOMPARE(boxes->texts(), QStringList{});
    }

    void registroRechazado()
    {
        platform::ScopedMessageRecorder boxes;
        QTemporaryDir dir;
        // The shipped formats, with a number field given the declarant's NIF.
        QByteArray formatos = testsupport::readFile(vasquel() + "/_PRN/F_ENT.TXT");
        // The text is split at LF alone, so each line keeps its CR, and the replacement line
        // brings its own to match.
        QList<QByteArray> filas = formatos.split('\n');
        for (QByteArray &l : filas)
            if (l.startsWith("R01|") && l.contains("|EJERCICIO|NUM|4|"))
                l = "R01|" + filas.at(1).split('|').at(1) +
                    "|EJERCICIO|NUM|4|||Ejercicio||"
                    "DECLARANTE|NIF\r";
        formatos = filas.join('\n');
        testsupport::writeFile(dir.filePath("F.TXT"), formatos);
        records::clsProcesadorFicheros motor;
        // Loaded into a separate object, so the formats that the running program uses stay
        // untouched.
        QVERIFY(motor.booFormatos_Cargar(dir.filePath("F.TXT")));
        ClsPresentacion p;
        // The test keeps ownership of this object, which is declared before p and so lives longer.
        p.objFicheros = &motor;
        Collection c = conjunto(kNif1, 1);
        CollectionPtr otros = runtime::newCollection();
        QVERIFY(VarGlobal::goGestorObjetos->booCrearObjeto("OTROS", *otros));
        c.add(Variant(otros), "OTROS");
        const QString f = dir.filePath("d.txt");
        // The NIF 12345678Z cannot go into a numeric field of four places, so the first record is
        // refused and so is the whole file.
        QVERIFY(!p.booCrearFichero(c, f));
        QVERIFY(!QFile::exists(f) || QFileInfo(f).size() == 0);
        // The message names the record and the field, which is what a user needs to find the wrong
        // datum.
        QVERIFY2(boxes->texts().join("\n").contains("R01.EJERCICIO"),
                 qPrintable(boxes->texts().join("\n")));
    }
};

QZ_REGISTER_TEST(tst_ClsPresentacion)
#include "tst_ClsPresentacion.moc"
