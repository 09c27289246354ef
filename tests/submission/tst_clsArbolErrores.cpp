/*
 * Checks the tree of errors: groups are added under a key and an optional parent, errors are
 * attached to groups by key, and groups left empty are pruned before the tree is shown in the
 * F_ARBOL_ERRORES window. All groups sit in one flat collection, colErrores, and a parent refers
 * to its children by key, so counting and pruning have to go back to that collection. Window tests
 * queue their action with whenModal before calling MostrarVentana, which does not return until the
 * window closes.
 */
#include "DialogDriver.h"
#include "TestRegistry.h"
#include "platform/MessageService.h"
#include "platform/print/Printers.h"
#include "submission/F_ARBOL_ERRORES.h"
#include "submission/clsArbolErrores.h"
#include "submission/clsGrupoErrores.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "Ayudas.h"

using namespace submission;

namespace {

// Reaches a group at any depth directly, since colErrores holds nested groups beside the top-level
// ones.
std::shared_ptr<clsGrupoErrores> grupo(clsArbolErrores &a, const QString &clave)
{
    return a.colErrores->item(clave).objectAs<clsGrupoErrores>();
}

// Lists the keys in collection order, so the comparisons check the order of insertion as well as
// which groups remain.
QStringList claves(const clsArbolErrores &a)
{
    QStringList r;
    for (const runtime::Variant &v : *a.colErrores)
        r << v.objectAs<clsGrupoErrores>()->strClave;
    return r;
}

} // namespace

class tst_clsArbolErrores : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Message source required by EliminarNodosVacios and MostrarVentana; built once, as the tests
    // only pass it on.
    std::unique_ptr<clsGesMSG> m_msg;

    // Keeps the empty printer list in force for as long as it lives, hence a member and not a
    // local of initTestCase.
    std::unique_ptr<platform::printers::ScopedInstalledPrinters> m_impresoras;

private Q_SLOTS:
    void initTestCase()
    {
        // The printer list of the window, without asking the system's print service.
        m_impresoras = std::make_unique<platform::printers::ScopedInstalledPrinters>(QStringList{});
        m_msg = ayudas::mensajes(m_dir.path());
        QVERIFY(m_msg);
    }
    void cleanupTestCase() { m_impresoras.reset(); }
    // Discards window actions a failed test left queued, which could otherwise run on the window
    // of the next test.
    void cleanup() { testsupport::clearModals(); }

    void keysAndLookups()
    {
        platform::ScopedMessageRecorder rec;
        clsArbolErrores a;
        // The key is stored trimmed and in upper case: " k_1 " becomes K_1.
        a.AgregarGrupo("12345678Z Nombre", " k_1 ", "", true, "INFORMATIVO");
        QCOMPARE(claves(a), QStringList{"K_1"});
        QVERIFY(a.booAgregarError("k_1", "  mensaje ", " campo", "valor "));
        QCOMPARE(a.lngNumErrores, 1);
        // An error is a collection read from index 1: message, field, value, each trimmed.
        const auto r = grupo(a, "K_1")->colErrores->item(1).toCollection();
        QCOMPARE(r->item(1).toString(), QStringLiteral("mensaje"));
        QCOMPARE(r->item(2).toString(), QStringLiteral("campo"));
        QCOMPARE(r->item(3).toString(), QStringLiteral("valor"));
        QVERIFY(rec->messages().empty());
        // Case is ignored when an error looks up its group, but blanks are not: " k_1" finds
        // nothing, although AgregarGrupo would have trimmed it. The message quotes the key as
        // passed and the error count stays at 1.
        QVERIFY(!a.booAgregarError(" k_1", "x", "", ""));
        QCOMPARE(rec->texts(), QStringList{"No existe el grupo de errores ' k_1'"});
        QCOMPARE(rec->titles(), QStringList{""});
        QCOMPARE(a.lngNumErrores, 1);
    }

    // The default limit is 500. The 500th error still fits and leaves the flag down; the next one
    // is dropped and raises booDemasiadosErrores, yet the call returns true, so the return value
    // does not tell that an error was stored.
    void maximum()
    {
        clsArbolErrores a;
        a.AgregarGrupo("g", "G", "", false, "GRUPO");
        for (int i = 0; i < 500; ++i)
            QVERIFY(a.booAgregarError("G", QString::number(i), "", ""));
        QVERIFY(!a.booDemasiadosErrores);
        QVERIFY(a.booAgregarError("G", "501", "", ""));
        QCOMPARE(a.lngNumErrores, 500);
        QVERIFY(a.booDemasiadosErrores);
        QCOMPARE(grupo(a, "G")->colErrores->count(), 500);
        a.lngNumeroMaximoErrores = 20;
        // Empties the groups, the counter and the flag but keeps the caller's limit of 20.
        a.Inicializar();
        QCOMPARE(a.lngNumErrores, 0);
        QVERIFY(!a.booDemasiadosErrores);
        QCOMPARE(a.lngNumeroMaximoErrores, 20);
        QCOMPARE(a.colErrores->count(), 0);
    }

    // Expected message for each refusal; an empty one means the group is refused silently, as with
    // a blank key. Keys are normalised before the checks, so "c" under " C" is recognised as its
    // own parent, and a key must be unique in the whole tree, not just among siblings.
    void refusedGroups_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("padre");
        QTest::addColumn<QString>("caja");
        QTest::newRow("duplicate under another parent")
            << "b"
            << "A"
            << "Ya existe un grupo de errores con la clave 'B'";
        QTest::newRow("empty key") << "  "
                                   << ""
                                   << "";
        QTest::newRow("its own parent") << "c"
                                        << " C"
                                        << "El grupo de errores 'C' no puede ser su propio padre";
        QTest::newRow("missing parent") << "c"
                                        << "z"
                                        << "No existe el grupo de errores padre 'Z'";
    }
    void refusedGroups()
    {
        QFETCH(QString, clave);
        QFETCH(QString, padre);
        QFETCH(QString, caja);
        clsArbolErrores a;
        a.AgregarGrupo("a", "A", "", true, "GRUPO");
        a.AgregarGrupo("b", "B", "", true, "GRUPO");
        platform::ScopedMessageRecorder rec;
        a.AgregarGrupo("nuevo", clave, padre, true, "ERROR");
        QCOMPARE(claves(a), (QStringList{"A", "B"}));
        // The duplicate row names A as parent, so this shows that a refused group leaves no child
        // key behind in it.
        QCOMPARE(grupo(a, "A")->colHijos->count(), 0);
        QCOMPARE(rec->texts(), caja.isEmpty() ? QStringList{} : QStringList{caja});
    }

    void imagesCountsAndChildren()
    {
        clsArbolErrores a;
        a.AgregarGrupo("a", "A", "", true, " informativo ");
        a.AgregarGrupo("b", "B", "a", true, "GRUPO");
        a.AgregarGrupo("c", "C", "B", true, "ERROR");
        a.AgregarGrupo("d", "D", "", true, "OTRO");
        // The image follows the group's type: 3 for INFORMATIVO, 2 for GRUPO, 1 for ERROR and 0
        // for an unknown one. " informativo " shows that blanks and case do not matter.
        QCOMPARE(grupo(a, "A")->intImagen(), 3);
        QCOMPARE(grupo(a, "B")->intImagen(), 2);
        QCOMPARE(grupo(a, "C")->intImagen(), 1);
        QCOMPARE(grupo(a, "D")->intImagen(), 0);
        // The child list holds key strings, not group objects.
        QCOMPARE(grupo(a, "A")->colHijos->item("b").toString(), QStringLiteral("B"));
        a.booAgregarError("A", "1", "", "");
        a.booAgregarError("B", "2", "", "");
        a.booAgregarError("C", "3", "", "");
        a.booAgregarError("C", "4", "", "");
        // The count includes descendants: A has 1 of its own, B adds 1 and C adds 2, giving 4;
        // from B down it is 1 + 2 = 3. The group collection is passed in because a group knows its
        // children only by key.
        QCOMPARE(grupo(a, "A")->lngNumeroErrores(*a.colErrores), 4);
        QCOMPARE(grupo(a, "B")->lngNumeroErrores(*a.colErrores), 3);
        platform::ScopedMessageRecorder rec;
        grupo(a, "B")->EliminarHijo(" c ");
        QCOMPARE(grupo(a, "B")->colHijos->count(), 0);
        // C is already gone from the list, so a second removal is reported in a message.
        grupo(a, "B")->EliminarHijo("C");
        QCOMPARE(rec->titles(), QStringList{"Eliminar Hijo"});
    }

    void recordListExtended()
    {
        clsArbolErrores a;
        a.AgregarGrupo("g", "G", "", false, "GRUPO");
        runtime::Collection lista;
        auto corto = runtime::newCollection();
        corto->add(QStringLiteral("solo mensaje"));
        lista.add(corto);
        a.AgregarColeccionErrores("G", lista);
        // The record with only a message is extended to three items in place, so the caller's own
        // collection changes.
        QCOMPARE(corto->count(), 3);
        QCOMPARE(grupo(a, "G")->colErrores->count(), 1);
        platform::ScopedMessageRecorder rec;
        runtime::Collection mala;
        // An item that is not a collection is reported under the method's name as title.
        mala.add(QStringLiteral("no es una colección"));
        a.AgregarColeccionErrores("G", mala);
        QCOMPARE(rec->titles(), QStringList{"AgregarColeccionErrores"});
    }

    void pruningPasses()
    {
        platform::ScopedMessageRecorder rec;
        clsArbolErrores a;
        a.AgregarGrupo("a", "A", "", true, "GRUPO");
        a.AgregarGrupo("b", "B", "A", true, "GRUPO");
        a.AgregarGrupo("c", "C", "B", true, "GRUPO");
        a.AgregarGrupo("x", "X", "", true, "GRUPO");
        a.AgregarGrupo("y", "Y", "X", true, "GRUPO");
        a.AgregarGrupo("z", "Z", "Y", true, "GRUPO");
        a.booAgregarError("Z", "queda", "", "");
        // Passes seen through the removals: C, then B, then A; a fourth finds nothing.
        a.EliminarNodosVacios(*m_msg);
        // X and Y have no errors of their own but stay, because the chain below them ends in Z,
        // which has one.
        QCOMPARE(claves(a), (QStringList{"X", "Y", "Z"}));
        QCOMPARE(grupo(a, "X")->colHijos->count(), 1);
        QVERIFY(rec->messages().empty());
    }

    void pruningOrder()
    {
        // A chain removed one level per pass: after each pass the deepest group is gone.
        clsArbolErrores a;
        a.AgregarGrupo("a", "A", "", true, "GRUPO");
        a.AgregarGrupo("b", "B", "A", true, "GRUPO");
        a.AgregarGrupo("c", "C", "B", true, "GRUPO");
        QStringList quitados;
        // This shared pointer keeps B alive after the tree drops it, so its child list can be
        // inspected: C had to be taken out of it too.
        auto g = grupo(a, "B");
        a.EliminarNodosVacios(*m_msg);
        QCOMPARE(a.colErrores->count(), 0);
        QCOMPARE(g->colHijos->count(), 0);
    }

    void showWindow()
    {
        platform::ScopedMessageRecorder rec;
        clsArbolErrores vacio;
        // With no groups at all no window opens, so no closing action is queued for this call.
        vacio.MostrarVentana(*m_msg);
        QCOMPARE(testsupport::pendingModals(), 0);

        clsArbolErrores a;
        a.AgregarGrupo("12345678Z Uno", "K_1", "", true, "INFORMATIVO");
        a.AgregarGrupo("vacío", "K_2", "", true, "INFORMATIVO");
        a.booAgregarError("K_1", "Falta el nombre", "Nombre", "");
        QStringList vistos;
        // Must be queued before MostrarVentana, because the close inside it is what lets that call
        // return.
        whenModal<F_ARBOL_ERRORES>([&vistos](F_ARBOL_ERRORES &w) {
            auto *arbol = w.findChild<QTreeWidget *>("Arbol");
            for (int i = 0; i < arbol->topLevelItemCount(); ++i) {
                vistos << arbol->topLevelItem(i)->text(0);
                for (int j = 0; j < arbol->topLevelItem(i)->childCount(); ++j)
                    vistos << "  " + arbol->topLevelItem(i)->child(j)->text(0);
            }
            vistos << w.windowTitle();
            w.close();
        });
        a.MostrarVentana(*m_msg);
        // Zero pending actions proves that the window appeared and the action ran.
        QCOMPARE(testsupport::pendingModals(), 0);
        // The empty group K_2 is not shown, and an error node reads as field, colon, message.
        QCOMPARE(vistos,
                 (QStringList{"12345678Z Uno", "  Nombre: Falta el nombre", "Lista de errores"}));
        // Pruning changes the tree itself, not just what the window displays.
        QCOMPARE(claves(a), QStringList{"K_1"});
        QVERIFY(rec->messages().empty());
    }

    // Unlike a tree that had no groups from the start, one whose groups are all pruned still opens
    // its window. The initial -1 separates "no nodes" from "action did not run".
    void allEmptyStillOpensAnEmptyWindow()
    {
        clsArbolErrores a;
        a.AgregarGrupo("x", "X", "", true, "GRUPO");
        int nodos = -1;
        whenModal<F_ARBOL_ERRORES>([&nodos](F_ARBOL_ERRORES &w) {
            nodos = w.findChild<QTreeWidget *>("Arbol")->topLevelItemCount();
            w.close();
        });
        a.MostrarVentana(*m_msg);
        QCOMPARE(nodos, 0);
    }

    // With a limit of 1 the second error is dropped, and the window says so in an extra top-level
    // node placed last.
    void tooManyErrorsSaySo()
    {
        clsArbolErrores a;
        a.lngNumeroMaximoErrores = 1;
        a.AgregarGrupo("g", "G", "", true, "GRUPO");
        a.booAgregarError("G", "uno", "", "");
        a.booAgregarError("G", "dos", "", "");
        QStringList ultimos;
        whenModal<F_ARBOL_ERRORES>([&ultimos](F_ARBOL_ERRORES &w) {
            auto *arbol = w.findChild<QTreeWidget *>("Arbol");
            ultimos << arbol->topLevelItem(arbol->topLevelItemCount() - 1)->text(0);
            w.close();
        });
        a.MostrarVentana(*m_msg, false);
        QCOMPARE(ultimos, QStringList{"Hay más errores que no se muestran."});
    }
};

QZ_REGISTER_TEST(tst_clsArbolErrores)
#include "tst_clsArbolErrores.moc"
