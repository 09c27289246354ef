/*
 * Drives the sort-order dialog with real mouse clicks and checks what its two lists show and what
 * is left in the manager's colOrden. A test fills a clsGesPresentacion with the columns, gives it
 * a starting order, hands it to the dialog and queues a whenModal handler. The handler has to be
 * queued before exec(), which blocks until the dialog closes. Inside it the buttons are clicked
 * and the lists copied, and most comparisons follow once exec() has returned.
 */
#include "Ayudas.h"
#include "Captions.h"
#include "DialogDriver.h"
#include "TestRegistry.h"
#include "platform/MessageService.h"
#include "submission/F_ORDEN.h"
#include "submission/clsGesPresentacion.h"

#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace submission;

namespace {

// Columns A to E; D is not sortable.
void columnas(clsGesPresentacion &g)
{
    // The order matters: A becomes item 1 and E item 5, and the list of available columns carries
    // these positions as its item data.
    for (const char *n : {"A", "B", "C", "D", "E"}) {
        auto c = std::make_shared<clsCampoConsulta>();
        c->strNombre = QString::fromLatin1(n);
        c->strDescripcion = QStringLiteral("Campo ") + c->strNombre;
        c->booOrdenable = c->strNombre != QLatin1String("D");
        g.colCampos->add(runtime::Variant(c), c->strNombre);
    }
}

// Puts the manager's own column objects in colOrden, not copies, under the same names. Each name
// must already be a key of colCampos, so columnas runs first.
void ordenar(clsGesPresentacion &g, const QStringList &nombres)
{
    g.colOrden->clear();
    for (const QString &n : nombres)
        g.colOrden->add(g.colCampos->item(n), n);
}

QStringList orden(const clsGesPresentacion &g)
{
    QStringList out;
    for (const runtime::Variant &v : *g.colOrden)
        out << v.objectAs<clsCampoConsulta>()->strNombre;
    return out;
}

// Each entry as "text=item data".
QStringList entradas(F_ORDEN &d, int i)
{
    // The list shows the description, and mid(6) drops its "Campo " prefix: "Campo C" with item
    // data 3 comes out as "C=3".
    QStringList out;
    auto *l = d.findChild<QListWidget *>(QStringLiteral("lst_%1").arg(i));
    for (int r = 0; r < l->count(); ++r)
        out << l->item(r)->text().mid(6) + "=" + l->item(r)->data(Qt::UserRole).toString();
    return out;
}

// Buttons by number: 0 moves the selected column into the order, 1 moves all sortable ones in, 2
// takes the selected one out, 3 empties the order.
void pulsar(F_ORDEN &d, int i)
{
    QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmd_%1").arg(i)), Qt::LeftButton);
}

// Item views take mouse events on their viewport, so the click goes there, at the middle of the
// row's rectangle. List 0 holds the available columns, list 1 the order.
void elegir(F_ORDEN &d, int lista, int fila)
{
    auto *l = d.findChild<QListWidget *>(QStringLiteral("lst_%1").arg(lista));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(fila)).center());
}

} // namespace

class tst_F_ORDEN : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { testsupport::clearModals(); }
    // A handler still pending means that its dialog was never shown, which would leave its checks
    // unrun.
    void cleanup() { QCOMPARE(testsupport::pendingModals(), 0); }

    // Every caption whole and the title within the window, in both languages.
    void captionsWhole_data() { testsupport::addLanguageRows(); }
    void captionsWhole()
    {
        QFETCH(QString, idioma);
        QTemporaryDir dir;
        clsGesPresentacion g;
        columnas(g);
        ordenar(g, {"B"});
        g.objGestorMensajes = ayudas::mensajes(dir.path(), ayudas::sqlMensajes(), idioma);
        QVERIFY(g.objGestorMensajes);
        F_ORDEN d;
        d.objGesPresentacion = &g;
        QStringList cortados;
        QString titulo;
        whenModal<F_ORDEN>([&](F_ORDEN &w) {
            titulo = w.windowTitle();
            cortados = testsupport::cutCaptions(&w);
            testsupport::saveShot(&w, "F_ORDEN_" + idioma);
            w.close();
        });
        d.exec();
        QCOMPARE(titulo, idioma == "C"
                             ? QString::fromUtf8("Definición de la ordenación de la lista")
                             : QStringLiteral("Zerrendaren ordenaren definizioa"));
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join('\n')));
    }

    // Adding and removing with no row selected must leave both the order and booDatosModificados
    // alone. B is not offered because it is already in the order, D because it is not sortable.
    void nothingSelectedChangesNothing()
    {
        platform::ScopedMessageRecorder rec;
        clsGesPresentacion g;
        columnas(g);
        ordenar(g, {"B"});
        F_ORDEN d;
        d.objGesPresentacion = &g;
        QStringList disponibles;
        whenModal<F_ORDEN>([&](F_ORDEN &w) {
            disponibles = entradas(w, 0);
            pulsar(w, 0);
            pulsar(w, 2);
            w.close();
        });
        d.exec();
        QCOMPARE(disponibles, (QStringList{"A=1", "C=3", "E=5"}));
        QVERIFY(!d.booDatosModificados);
        QCOMPARE(orden(g), QStringList{"B"});
    }

    // Moving everything in appends after what is there: C keeps place 1, and A, B and E follow as
    // 2, 3 and 4.
    void allInAndAllOut()
    {
        platform::ScopedMessageRecorder rec;
        clsGesPresentacion g;
        columnas(g);
        ordenar(g, {"C"});
        F_ORDEN d;
        d.objGesPresentacion = &g;
        QStringList tras, vacia;
        whenModal<F_ORDEN>([&](F_ORDEN &w) {
            pulsar(w, 1);
            tras = entradas(w, 1);
            QCOMPARE(entradas(w, 0), QStringList{});
            pulsar(w, 3);
            vacia = entradas(w, 1);
            QTest::mouseClick(w.findChild<QPushButton *>("cmdSalir"), Qt::LeftButton);
        });
        d.exec();
        QCOMPARE(tras, (QStringList{"C=1", "A=2", "B=3", "E=4"}));
        QCOMPARE(vacia, QStringList{});
        QVERIFY(d.booDatosModificados);
        QCOMPARE(orden(g), QStringList{});
        QCOMPARE(g.strListaOrdenacion(), QString());
    }

    // From A, D, E, row 1 of the order is D; taking it out renumbers E from 3 to 2. The available
    // list is then B, C, so its row 1 is C, which goes in last as 3. Item data is the place in the
    // order in list 1, but the place in colCampos in list 0.
    void removeTheMiddleOneAndAnUnsortableOne()
    {
        platform::ScopedMessageRecorder rec;
        clsGesPresentacion g;
        columnas(g);
        ordenar(g, {"A", "D", "E"});
        F_ORDEN d;
        d.objGesPresentacion = &g;
        QStringList antes, tras, disponibles, final;
        whenModal<F_ORDEN>([&](F_ORDEN &w) {
            antes = entradas(w, 1);
            elegir(w, 1, 1);
            pulsar(w, 2);
            tras = entradas(w, 1);
            // Not sortable: once out, never offered again.
            disponibles = entradas(w, 0);
            elegir(w, 0, 1);
            pulsar(w, 0);
            final = entradas(w, 1);
            w.close();
        });
        d.exec();
        QCOMPARE(antes, (QStringList{"A=1", "D=2", "E=3"}));
        QCOMPARE(tras, (QStringList{"A=1", "E=2"}));
        QCOMPARE(disponibles, (QStringList{"B=2", "C=3"}));
        QCOMPARE(final, (QStringList{"A=1", "E=2", "C=3"}));
        QCOMPARE(orden(g), (QStringList{"A", "E", "C"}));
        QVERIFY(d.booDatosModificados);
        // The same object as the column, under its name.
        QCOMPARE(g.colOrden->item(QStringLiteral("C")).objectAs<clsCampoConsulta>().get(),
                 g.colCampos->item(QStringLiteral("C")).objectAs<clsCampoConsulta>().get());
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
QZ_REGISTER_TEST(tst_F_ORDEN)
#include "tst_F_ORDEN.moc"
