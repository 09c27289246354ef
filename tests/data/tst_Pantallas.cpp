/*
 * Loads the screen definitions from a temporary copy of the definitions database, then checks that
 * the expected screens, interfaces and formats are there and that captions reach real Qt controls.
 * initTestCase connects and fills the shared manager once, and the later slots only read it, so
 * QtTest skips them when that load fails. The load and the caption test also expect no message
 * box.
 */
#include "DatosPrograma.h"
#include "TestRegistry.h"

#include "database/clsInterfazAlmacDAO36.h"
#include "platform/MessageService.h"
#include "screens/clsDefinicionPantalla.h"
#include "screens/clsGestorPantallas.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// The parent form owns the control and deletes it. Name and index are kept in step:
// control<QLabel>(&form, "Lbl", 1) gives the object name Lbl_1 and the property index 1.
template <typename W> W *control(QWidget *form, const QString &nombre, int indice)
{
    auto *w = new W(form);
    w->setObjectName(nombre + "_" + QString::number(indice));
    w->setProperty("index", indice);
    return w;
}

} // namespace

// The screens of the definitions database through the screen manager.
class tst_Pantallas : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Members are destroyed in reverse order, so the manager goes first, then this connection, and
    // the temporary directory last, when nothing holds a file in it.
    database::clsInterfazAlmacDAO36 m_bd;
    screens::clsGestorPantallas m_pantallas;

private Q_SLOTS:
    void initTestCase()
    {
        platform::ScopedMessageRecorder rec;
        QVERIFY(m_bd.booConectar(datos::copia(m_tmp, datos::bdl()), false, true));
        QVERIFY(m_pantallas.booCargarGestorPantallas(m_bd));
        QCOMPARE(rec->texts(), QStringList());
    }

    void claves()
    {
        // A plain loop instead of data rows: the first missing name ends the slot, and the second
        // argument of QVERIFY2 puts that name in the failure text.
        for (const char *p : {"MDI", "F_DECLARANTE_LISTA", "F_DECLARANTE", "F_DECLARACIONES_LISTA",
                              "F_PERIODO", "F_DECLARACION110", "F_NIF", "F_ATTCON"})
            QVERIFY2(m_pantallas.definicion(p), p);
        for (const char *p :
             {"F_DECLARANTE", "F_DECLARACION110", "F_NIF", "LST01_ITEM", "LST02_ITEM"})
            QVERIFY2(m_pantallas.interfaz(p), p);
        for (const char *f : {"NIF", "TEXTO", "TEXTO_MAY", "LETRAS_MAY", "DIGITOS", "SECCION",
                              "IMPORTE", "CONTADOR_CASILLA"})
            QVERIFY2(m_pantallas.booExisteFormato(f), f);
    }

    // Captions reach the controls the window creates, in both languages.
    void captions_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QStringList>("textos"); // title, Lbl(0), Lbl(1), Cmd(0), Cmd(1)
        QTest::newRow("C") << "C"
                           << QStringList{"Nif del Declarante", "Nif",
                                          "Introdisca el nuevo Nif del declarante", "&Aceptar",
                                          "&Cancelar"};
        QTest::newRow("E") << "E"
                           << QStringList{"Aitortzailearen IFZ", "IFZ",
                                          "Idatzi aitortzailearen IFZ berria", "&Onartu", "&Utzi"};
    }
    void captions()
    {
        QFETCH(QString, idioma);
        QFETCH(QStringList, textos);
        platform::ScopedMessageRecorder rec;
        QWidget form;
        form.setObjectName("F_NIF");
        control<QGroupBox>(&form, "fra", 0);
        auto *l0 = control<QLabel>(&form, "Lbl", 0);
        auto *l1 = control<QLabel>(&form, "Lbl", 1);
        auto *c0 = control<QPushButton>(&form, "Cmd", 0);
        auto *c1 = control<QPushButton>(&form, "Cmd", 1);
        QVERIFY(m_pantallas.definicion("F_NIF")->booInicializarPantalla(&form, idioma, false));
        QCOMPARE((QStringList{form.windowTitle(), l0->text(), l1->text(), c0->text(), c1->text()}),
                 textos);
        QCOMPARE(rec->texts(), QStringList());
    }
};

QZ_REGISTER_TEST(tst_Pantallas)
#include "tst_Pantallas.moc"
