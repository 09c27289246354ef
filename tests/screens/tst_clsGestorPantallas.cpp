/*
 * Checks the screen manager from loading to use. An Entorno is built from SQL definition rows,
 * booCargarGestorPantallas turns them into formats, screen sets and captions, and the manager is
 * then asked for controls by screen, object and property. Failures show in the return value and in
 * the boxes caught by a ScopedMessageRecorder, so a recorder is in place before the manager is
 * called. Control operations need a loaded manager; the pick list works on one that has loaded
 * nothing.
 */
#include "DialogDriver.h"
#include "PantallasPrueba.h"
#include "TestRegistry.h"
#include "platform/MessageService.h"
#include "screens/F_LISTA.h"
#include "screens/clsDefinicionPantalla.h"
#include "screens/clsInterfazPantalla.h"

#include <QTest>

using namespace pantallas;
using screens::clsGestorPantallas;

namespace {

// Answers false for one table, and otherwise as the database does.
class AlmacenQueFalla : public common::InterfazAlmacenamiento
{
public:
    // Keeps a reference to the wrapped storage, which must therefore outlive this object. The
    // table name is later compared exactly, case included.
    AlmacenQueFalla(common::InterfazAlmacenamiento &real, const QString &tabla)
        : m_real(real), m_tabla(tabla)
    {}
    bool booRecuperarDatos(runtime::Collection &c, runtime::Collection &t, runtime::Collection &o,
                           runtime::Collection &ord, runtime::Collection &d) override
    {
        // Noted before the refusal, so pedidas also names the request that failed and shows where
        // the loader stopped. Collections count from 1, so item(1) is the first table asked for.
        pedidas << t.item(1).toString();
        if (t.item(1).toString() == m_tabla)
            return false;
        return m_real.booRecuperarDatos(c, t, o, ord, d);
    }
    QStringList pedidas;

private:
    common::InterfazAlmacenamiento &m_real;
    QString m_tabla;
};

// The codes go in as 10 and then 9, which is text order but not numeric order, so a caller that
// gets 9 first knows that the order of the collection was not simply kept.
runtime::CollectionPtr listaCodigos()
{
    auto l = runtime::newCollection();
    for (const auto &[c, cas, eus] :
         {std::tuple{"10", "Diez", "Hamar"}, std::tuple{"9", "Nueve", "Bederatzi"}}) {
        auto i = runtime::newCollection();
        i->add(QString::fromUtf8(c), QStringLiteral("CODIGO"));
        i->add(QString::fromUtf8(cas), QStringLiteral("DES_CAS"));
        i->add(QString::fromUtf8(eus), QStringLiteral("DES_EUS"));
        l->add(i, QStringLiteral("K_") + QString::fromUtf8(c));
    }
    return l;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data feeds the slot of the same
// name once per row. No fixture is shared: a test that needs definitions builds its own Entorno,
// so a failed or altered load cannot reach the next test.
class tst_clsGestorPantallas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loads()
    {
        platform::ScopedMessageRecorder rec;
        Entorno e;
        QVERIFY2(e.construir(definiciones(), datos({})), qPrintable(e.error));
        QVERIFY(e.pantallas.booCargarGestorPantallas(e.definicion));
        QCOMPARE(e.pantallas.Formatos->count(), 4);
        QCOMPARE(e.pantallas.Interfaces->count(), 2);
        QCOMPARE(e.pantallas.Definiciones->count(), 2);
        QVERIFY(rec->messages().empty());
        // Keys compare without regard to case.
        const auto set = e.pantallas.Interfaces->item(QStringLiteral("f_declarante"))
                             .objectAs<screens::clsInterfazPantalla>();
        QVERIFY(set);
        QCOMPARE(set->strPantalla, QStringLiteral("F_DECLARANTE"));
        QCOMPARE(set->Controles->count(), 8);
        QVERIFY(set->Controles->contains(QStringLiteral("DECLARANTE_TEL2")));
        // The set points back at the manager that loaded it, so the manager has to stay at the
        // same address for as long as the set is used.
        QCOMPARE(set->GestorPantallas, &e.pantallas);
        QCOMPARE(e.pantallas.definicion(QStringLiteral("mdi"))->Controles->count(), 1);
        // A name of blanks counts as existing, while " importe " has to be trimmed and matched
        // without regard to case to be found.
        QVERIFY(e.pantallas.booExisteFormato(QStringLiteral("   ")));
        QVERIFY(e.pantallas.booExisteFormato(QStringLiteral(" importe ")));
        QVERIFY(!e.pantallas.booExisteFormato(QStringLiteral("NADA")));
        // The key is both names trimmed, put in upper case and joined by an underscore. Controles
        // is searched with keys of this form, as with DECLARANTE_TEL2 above.
        QCOMPARE(e.pantallas.strClaveCampoInterfaz(QStringLiteral(" declarante "),
                                                   QStringLiteral("nif ")),
                 QStringLiteral("DECLARANTE_NIF"));
        // A second load replaces everything.
        QVERIFY(e.pantallas.booCargarGestorPantallas(e.definicion));
        QCOMPARE(e.pantallas.Interfaces->count(), 2);
    }

    // The rows fix the order of the load: formats, bindings, captions. In each row pedidas ends
    // with the refused table, because nothing may be requested after a refusal.
    void failingRequestStopsTheLoad_data()
    {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QStringList>("pedidas");
        QTest::addColumn<int>("interfaces");
        QTest::newRow("formats") << "INTERFACES_PAN_FORMATOS"
                                 << QStringList{"INTERFACES_PAN_FORMATOS"} << 0;
        QTest::newRow("bindings") << "INTERFACES_PAN"
                                  << QStringList{"INTERFACES_PAN_FORMATOS", "INTERFACES_PAN"} << 0;
        // Captions are requested last, when both screen sets are already built, so this failure
        // leaves 2 sets in the manager instead of 0. A failed load is not rolled back.
        QTest::newRow("captions") << "DEFINICIONES_PAN"
                                  << QStringList{"INTERFACES_PAN_FORMATOS", "INTERFACES_PAN",
                                                 "DEFINICIONES_PAN"}
                                  << 2;
    }

    void failingRequestStopsTheLoad()
    {
        QFETCH(QString, tabla);
        QFETCH(QStringList, pedidas);
        QFETCH(int, interfaces);
        platform::ScopedMessageRecorder rec;
        Entorno e;
        QVERIFY(e.construir(definiciones(), datos({})));
        // Tables other than the refused one are still answered with the real rows, so the loader
        // reaches the failing request in its normal state.
        AlmacenQueFalla almacen(e.definicion, tabla);
        QVERIFY(!e.pantallas.booCargarGestorPantallas(almacen));
        QCOMPARE(almacen.pedidas, pedidas);
        QCOMPARE(e.pantallas.Interfaces->count(), interfaces);
        QCOMPARE(e.pantallas.Definiciones->count(), 0);
    }

    void duplicatesFail_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("titulo");
        // The database takes this row, since the spelling differs from the existing one. The
        // manager's keys ignore case, so declarante with Nif meets the DECLARANTE_NIF already
        // bound on F_DECLARANTE.
        QTest::newRow("binding in other case")
            << "INSERT INTO INTERFACES_PAN VALUES "
               "('F_DECLARANTE','declarante','Nif','txtOtro','-1','TEXTBOX','','');"
            << "Cargar Interfaces";
        QTest::newRow("format in other case")
            << "INSERT INTO INTERFACES_PAN_FORMATOS VALUES "
               "('importe','IMPORTE','','','','','','','','','','','','','','','');"
            << "Cargar Formatos";
    }

    void duplicatesFail()
    {
        QFETCH(QString, extra);
        QFETCH(QString, titulo);
        platform::ScopedMessageRecorder rec;
        Entorno e;
        QVERIFY2(e.construir(definiciones(extra), datos({})), qPrintable(e.error));
        QVERIFY(!e.pantallas.booCargarGestorPantallas(e.definicion));
        // One box only, titled after the step that met the duplicate. The load stops there, so the
        // captions are not reached and their count stays 0.
        QCOMPARE(rec->titles(), QStringList{titulo});
        QCOMPARE(e.pantallas.Definiciones->count(), 0);
    }

    // A format missing from its table is reported but not fatal: the load succeeds and the binding
    // is kept, unlike a duplicate key. The index 2 of the binding appears in the text as txtX(2).
    void unknownFormatOnlyWarns()
    {
        platform::ScopedMessageRecorder rec;
        Entorno e;
        QVERIFY(e.construir(definiciones(QStringLiteral(
                                "INSERT INTO INTERFACES_PAN VALUES "
                                "('F_OTRA','DECLARANTE','NIF','txtX','2','TEXTBOX','NADA','');")),
                            datos({})));
        QVERIFY(e.pantallas.booCargarGestorPantallas(e.definicion));
        QCOMPARE(rec->titles(), QStringList{QStringLiteral("Cargar Interfaces")});
        QCOMPARE(rec->texts(),
                 QStringList{QStringLiteral(
                     "Error en el control 'txtX(2) de la pantalla 'F_OTRA: Su formato 'NADA' "
                     "no está definido en la tabla INTERFACES_PAN_FORMATOS.")});
        QVERIFY(e.pantallas.interfaz(QStringLiteral("F_OTRA"))
                    ->Controles->contains(QStringLiteral("DECLARANTE_NIF")));
    }

    void controlOperations()
    {
        platform::ScopedMessageRecorder rec;
        Entorno e;
        QVERIFY(e.construir(definiciones(), datos({})));
        QVERIFY(e.pantallas.booCargarGestorPantallas(e.definicion));
        VentanaDeclarante w;
        auto &g = e.pantallas;
        const QString D = QStringLiteral("DECLARANTE"), P = QStringLiteral("F_DECLARANTE");

        // Disabling also takes the control out of the tab order, and enabling must put it back.
        // The two are checked apart because a Qt widget keeps its focus policy when it is
        // disabled.
        g.DesHabilitar(D, QStringLiteral("nif"), &w, P);
        QVERIFY(!w.txtNIF->isEnabled());
        QVERIFY(!(w.txtNIF->focusPolicy() & Qt::TabFocus));
        g.Habilitar(D, QStringLiteral("NIF"), &w, P);
        QVERIFY(w.txtNIF->isEnabled());
        QVERIFY(w.txtNIF->focusPolicy() & Qt::TabFocus);

        g.DesHabilitar(D, QStringLiteral("IMPORTE"), &w, P);
        // This control logs the properties set on it, so the comparison covers their order as well
        // as their values. The background colour is set on disabling only.
        QCOMPARE(w.txtImporte->log,
                 (QStringList{"Enabled=false", "lngBackColor=12648447", "booTabStop=false"}));
        // Without this the list compared next would still begin with the three entries from
        // DesHabilitar.
        w.txtImporte->log.clear();
        g.Habilitar(D, QStringLiteral("IMPORTE"), &w, P);
        QCOMPARE(w.txtImporte->log, (QStringList{"Enabled=true", "booTabStop=true"}));

        // A real choice is made first, so that the empty text afterwards can only come from
        // Vaciar.
        w.cboProvincia->setCurrentIndex(1);
        g.Vaciar(D, QStringLiteral("PROVINCIA"), &w, P);
        QCOMPARE(w.cboProvincia->currentText(), QString());
        g.EnviarValor(D, QStringLiteral("NOMBRE"), runtime::Variant(QStringLiteral("Ana")), &w, P);
        QCOMPARE(w.txtNombre->property("Text").toString(), QStringLiteral("Ana"));
        // TEL1 and TEL2 are bound to elements 0 and 1 of one control array. The number 943 arrives
        // in the line edit as text.
        g.EnviarValor(D, QStringLiteral("TEL2"), runtime::Variant(943), &w, P);
        QCOMPARE(w.txtTel[1]->text(), QStringLiteral("943"));
        QVERIFY(rec->messages().empty());

        QObject *c = nullptr;
        QVERIFY(g.booObtenerReferenciaControl(&w, QStringLiteral("f_declarante"), D,
                                              QStringLiteral("tel1"), c));
        QCOMPARE(c, w.txtTel[0]);

        // A property the screen does not bind.
        g.EnviarValor(D, QStringLiteral("NADA"), runtime::Variant(QStringLiteral("x")), &w, P);
        QCOMPARE(rec->titles(), QStringList{QStringLiteral("Obtener Control")});
        rec->clear();
        // A screen that is not registered.
        QVERIFY(!g.booObtenerReferenciaControl(&w, QStringLiteral("F_NADA"), D,
                                               QStringLiteral("NIF"), c));
        QVERIFY(!c);
        QCOMPARE(rec->titles(), QStringList{QStringLiteral("Obtener Referencia de Control")});
    }

    void pickList()
    {
        platform::ScopedMessageRecorder rec;
        clsGestorPantallas g;
        QString titulo;
        // The handler is set before the call because booDesplegarListaDescripciones does not
        // return until its modal window closes. The form is only used inside the handler, so the
        // title is copied out here.
        whenModal<screens::F_LISTA>([&](screens::F_LISTA &f) {
            titulo = f.windowTitle();
            QTest::keyClick(&f, Qt::Key_Escape);
        });
        // Filled beforehand so that cancelling is seen to empty both texts, not merely to leave
        // them alone.
        QString codigo = QStringLiteral("x"), descripcion = QStringLiteral("y");
        QVERIFY(!g.booDesplegarListaDescripciones(listaCodigos(), QStringLiteral("C"), codigo,
                                                  descripcion, QString()));
        QCOMPARE(titulo, QStringLiteral(" Tarmendia"));
        QVERIFY(codigo.isEmpty() && descripcion.isEmpty());

        whenModal<screens::F_LISTA>([&](screens::F_LISTA &f) {
            QTest::keyClick(f.findChild<QWidget *>(QStringLiteral("grdLista")), Qt::Key_Return);
        });
        // Return accepts 9, the entry added second, so the grid does not just offer the first
        // entry of the collection. With "E" the description comes from DES_EUS: Bederatzi, not
        // Nueve.
        QVERIFY(g.booDesplegarListaDescripciones(listaCodigos(), QStringLiteral("E"), codigo,
                                                 descripcion, QStringLiteral("Probintzia")));
        QCOMPARE(codigo, QStringLiteral("9"));
        QCOMPARE(descripcion, QStringLiteral("Bederatzi"));
        // Both handlers were used up, so both calls really opened a window.
        QCOMPARE(testsupport::pendingModals(), 0);
        QVERIFY(rec->messages().empty());
    }
};

QZ_REGISTER_TEST(tst_clsGestorPantallas)
#include "tst_clsGestorPantallas.moc"
