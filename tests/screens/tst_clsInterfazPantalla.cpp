/*
 * Checks how a screen set moves values between memory and its surroundings: into the controls of a
 * window and back, and into texts for grid rows and lists. Values travel as a collection that
 * holds an instance under its object name, and the set finds the property and the control for each
 * binding. The environment and the F_DECLARANTE set are loaded once in initTestCase and shared,
 * while windows and instances are made afresh in each test. Problems are expected as recorded
 * boxes, one per affected binding, with the remaining bindings still carried out.
 */
#include "PantallasPrueba.h"
#include "TestRegistry.h"
#include "platform/MessageService.h"
#include "screens/clsInterfazPantalla.h"

#include <QTest>

using namespace pantallas;
using runtime::Currency;
using runtime::Variant;

class tst_clsInterfazPantalla : public QObject
{
    Q_OBJECT

    Entorno e;
    // Stays null until initTestCase has run. The tests only call transfers on it, so they do not
    // depend on one another's order.
    std::shared_ptr<screens::clsInterfazPantalla> set;

    // One value for each of the eight bindings of F_DECLARANTE, keyed by property name. The types
    // matter: a Boolean goes to a check box, a number to the combo box and a Currency to the
    // formatted number boxes. Each call gives a new instance, so a test may change its own freely.
    static runtime::CollectionPtr declarante()
    {
        auto d = runtime::newCollection();
        d->add(QStringLiteral("B12345678"), QStringLiteral("NIF"));
        d->add(QStringLiteral("Ana"), QStringLiteral("NOMBRE"));
        d->add(true, QStringLiteral("SOCIO"));
        d->add(3, QStringLiteral("PROVINCIA"));
        d->add(Currency::fromDouble(12.5), QStringLiteral("CANTIDAD"));
        d->add(Currency::fromDouble(1234.5), QStringLiteral("IMPORTE"));
        d->add(QStringLiteral("943"), QStringLiteral("TEL1"));
        d->add(QString(), QStringLiteral("TEL2"));
        return d;
    }
    // Wraps an instance under its object name, the form the transfers expect. The collection holds
    // the shared pointer and not a copy, so what booPAN_MEM writes through it can be read from the
    // caller's instance.
    static runtime::Collection valores(const runtime::CollectionPtr &instancia,
                                       const QString &objeto)
    {
        runtime::Collection v;
        v.add(instancia, objeto);
        return v;
    }

private Q_SLOTS:
    // Qt Test calls this once before the other slots and runs none of them if it fails, so the
    // tests can use set without checking it again.
    void initTestCase()
    {
        QVERIFY2(e.construir(definiciones(), datos({})), qPrintable(e.error));
        QVERIFY(e.pantallas.booCargarGestorPantallas(e.definicion));
        set = e.pantallas.interfaz(QStringLiteral("F_DECLARANTE"));
        QVERIFY(set);
    }

    void preparesFromFormatsAndDefinitions()
    {
        platform::ScopedMessageRecorder rec;
        VentanaDeclarante w;
        e.pantallas.InicializarInterfaz(&w, e.objetos, QStringLiteral("F_DECLARANTE"),
                                        QStringLiteral("C"));
        QVERIFY(rec->messages().empty());
        // No format: the property's length.
        QCOMPARE(w.txtNIF->maxLength(), 9);
        QCOMPARE(w.txtNIF->toolTip(), QStringLiteral("NIF del declarante"));
        // NUMERO of length 0 on a property of length 5 with 2 decimals: 6, 2 and 5.
        QCOMPARE(
            w.txtCantidad->log,
            (QStringList{"lngMaxLength=6", "strFormato=NUMERO", "booSigno=false",
                         "booMayusculas=false", "lngDecimales=2", "lngNumeroMaximoDigitos=5",
                         "strToolTipText=Cantidad", "intAlineacion=1", "booCualquierCaracter=true",
                         "booAlfabeticos=false", "booDigitos=false", "booEspacios=false",
                         "strOtrosCaracteres=", "strProhibidos="}));
        // IMPORTE of length 15 keeps it, with 2 decimals and the property's 12 digits.
        QVERIFY(w.txtImporte->log.contains(QStringLiteral("lngMaxLength=15")));
        QVERIFY(w.txtImporte->log.contains(QStringLiteral("lngDecimales=2")));
        QVERIFY(w.txtImporte->log.contains(QStringLiteral("lngNumeroMaximoDigitos=12")));
        QVERIFY(w.txtImporte->log.contains(QStringLiteral("intAlineacion=1")));
        QVERIFY(w.txtNombre->log.contains(QStringLiteral("booMayusculas=true")));
        QVERIFY(w.txtNombre->log.contains(QStringLiteral("strProhibidos=<>")));
        // The digit limit is also written for a plain text property, as 0.
        QVERIFY(w.txtNombre->log.contains(QStringLiteral("lngNumeroMaximoDigitos=0")));
        QCOMPARE(w.cboProvincia->toolTip(), QStringLiteral("Provincia"));

        // A second, untouched window, so that the caption cannot be left over from the run in the
        // other language.
        VentanaDeclarante euskera;
        e.pantallas.InicializarInterfaz(&euskera, e.objetos, QStringLiteral("F_DECLARANTE"),
                                        QStringLiteral("E"));
        QCOMPARE(euskera.txtNIF->toolTip(), QStringLiteral("NIF del declarante EU"));
    }

    void memoryToScreenAndBack()
    {
        platform::ScopedMessageRecorder rec;
        VentanaDeclarante w;
        auto d = declarante();
        runtime::Collection v = valores(d, QStringLiteral("DECLARANTE"));
        // The name some callers spell.
        QVERIFY(set->boomem_pan(&w, v, e.objetos, QStringLiteral("C")));
        QVERIFY(rec->messages().empty());
        QCOMPARE(w.txtNIF->text(), QStringLiteral("B12345678"));
        QCOMPARE(w.txtNombre->property("Text").toString(), QStringLiteral("Ana"));
        QCOMPARE(w.chkSocio->checkState(), Qt::Checked);
        // In this combo box a code sits one place after its index: 3 selects index 2, and index 1
        // is read back below as 2.
        QCOMPARE(w.cboProvincia->currentIndex(), 2);
        // Both amounts are shown with two decimals after a comma, so 12.5 becomes 12,50. From a
        // thousand up a dot separates the groups: 1234.5 becomes 1.234,50.
        QCOMPARE(w.txtCantidad->property("Text").toString(), QStringLiteral("12,50"));
        QCOMPARE(w.txtImporte->property("Text").toString(), QStringLiteral("1.234,50"));
        QCOMPARE(w.txtTel[0]->text(), QStringLiteral("943"));

        w.chkSocio->setChecked(false);
        w.cboProvincia->setCurrentIndex(1);
        // Reading has to undo the formatting: the dot is dropped and the comma taken as the
        // decimal point, which gives 1234.56. Taking the dot as decimal would give a wrong amount.
        w.txtImporte->setProperty("Text", QStringLiteral("1.234,56"));
        // The blanks around the text are removed on the way to memory, so 688 is stored.
        w.txtTel[1]->setText(QStringLiteral(" 688 "));
        QVERIFY(set->booPAN_MEM(&w, v, e.objetos, QStringLiteral("C")));
        // d is the very instance inside v, so the values just read from the window are visible
        // here.
        QCOMPARE(d->item(QStringLiteral("SOCIO")), Variant(false));
        QCOMPARE(d->item(QStringLiteral("PROVINCIA")), Variant(2));
        QCOMPARE(d->item(QStringLiteral("IMPORTE")), Variant(Currency::fromDouble(1234.56)));
        QCOMPARE(d->item(QStringLiteral("TEL2")), Variant(QStringLiteral("688")));
        // The way back is repeated with the box checked, so that both states are seen to overwrite
        // the opposite value in memory.
        w.chkSocio->setChecked(true);
        QVERIFY(set->booPAN_MEM(&w, v, e.objetos, QStringLiteral("C")));
        QCOMPARE(d->item(QStringLiteral("SOCIO")), Variant(true));
        QVERIFY(rec->messages().empty());

        // An empty code leaves the combo box as it was.
        d->item(QStringLiteral("PROVINCIA")) = Variant(0);
        QVERIFY(set->booMEM_PAN(&w, v, e.objetos, QStringLiteral("C")));
        QCOMPARE(w.cboProvincia->currentIndex(), 1);
    }

    void aMissingControlFailsOnlyItsBinding()
    {
        platform::ScopedMessageRecorder rec;
        VentanaDeclarante w;
        // Destroying a child takes it out of its parent, so the set can no longer find it. Both
        // pointers in the window dangle from here on and must not be read again.
        delete w.txtTel[1];
        delete w.txtNIF;
        runtime::Collection v = valores(declarante(), QStringLiteral("DECLARANTE"));
        QVERIFY(!set->booMEM_PAN(&w, v, e.objetos, QStringLiteral("C")));
        // One box for each control removed. The result is false, yet TEL1, in the same control
        // array as the missing TEL2, and NOMBRE are still filled.
        QCOMPARE(rec->titles(), (QStringList{"Asignar control", "Asignar control"}));
        QCOMPARE(w.txtTel[0]->text(), QStringLiteral("943"));
        QCOMPARE(w.txtNombre->property("Text").toString(), QStringLiteral("Ana"));
    }

    // With no DECLARANTE in the values, every one of the eight bindings fails and reports by
    // itself. The transfer does not stop at the first failure, which is why the count is 8 and not
    // 1.
    void aMissingInstanceIsATransferFailure()
    {
        platform::ScopedMessageRecorder rec;
        VentanaDeclarante w;
        runtime::Collection v;
        QVERIFY(!set->booMEM_PAN(&w, v, e.objetos, QStringLiteral("C")));
        QCOMPARE(rec->titles().count(QStringLiteral("Transferencia")), 8);
    }

    void gridRowsAndLists()
    {
        platform::ScopedMessageRecorder rec;
        const auto lista = e.pantallas.interfaz(QStringLiteral("LST01_ITEM"));
        auto item = runtime::newCollection();
        // Creates the properties of the object inside item. NOMBRE gets no value afterwards but
        // does exist, so it gives an empty text without a box, unlike the removed properties
        // further down.
        QVERIFY(e.objetos.booCrearObjeto(QStringLiteral("LST01_ITEM"), *item));
        e.objetos.AsignarValor(QStringLiteral("LST01_ITEM"), QStringLiteral("NIF"),
                               QStringLiteral("A"), *item);
        e.objetos.AsignarValor(QStringLiteral("LST01_ITEM"), QStringLiteral("IMPORTE"),
                               Variant(Currency::fromDouble(1500)), *item);
        e.objetos.AsignarValor(QStringLiteral("LST01_ITEM"), QStringLiteral("ORDEN"), Variant(7),
                               *item);
        runtime::Collection v = valores(item, QStringLiteral("LST01_ITEM"));
        // A, empty, then the amount and the order: never a window.
        QCOMPARE(lista->strMEM_GRID(v, e.objetos, &e.pantallas, QStringLiteral("C")),
                 QStringLiteral("A\t\t1.500,00\t7"));
        runtime::Collection textos;
        // The same texts as the grid line, but one item per binding. Items count from 1, so the
        // amount is item 3.
        lista->MEM_LIST(v, e.objetos, &e.pantallas, QStringLiteral("C"), &textos);
        QCOMPARE(textos.count(), 4);
        QCOMPARE(textos.item(3).toString(), QStringLiteral("1.500,00"));
        // Without a collection to fill, the call must still go through and show no box.
        lista->MEM_LIST(v, e.objetos, &e.pantallas, QStringLiteral("C"), nullptr);
        QVERIFY(rec->messages().empty());

        // A missing property counts as an empty text, in its place.
        item->remove(QStringLiteral("NOMBRE"));
        item->remove(QStringLiteral("IMPORTE"));
        QCOMPARE(lista->strMEM_GRID(v, e.objetos, &e.pantallas, QStringLiteral("C")),
                 QStringLiteral("A\t\t\t7"));
        QCOMPARE(rec->titles(), (QStringList{"Transferencia", "Transferencia"}));
    }

    // Rows made with the formats kept from the first row give the texts and the boxes of
    // the long way, row after row: instances with their properties in another order, a
    // missing property or instance, a TAB in a text; a first row that shows a box keeps
    // nothing.
    void gridRowsWithKeptFormats_data()
    {
        QTest::addColumn<QList<int>>("filas"); // kinds of row, in order
        // 0 the usual instance; 1 its properties added in another order; 2 without NOMBRE;
        // 3 no instance; 4 a TAB in NOMBRE and a zero amount.
        QTest::newRow("usual rows") << QList<int>{0, 0, 0};
        QTest::newRow("every kind after a usual one") << QList<int>{0, 1, 2, 3, 4, 0, 1};
        QTest::newRow("a first row with a box") << QList<int>{2, 0, 1, 3, 0};
        QTest::newRow("a first row without instance") << QList<int>{3, 0, 4};
    }

    void gridRowsWithKeptFormats()
    {
        QFETCH(QList<int>, filas);
        const auto lista = e.pantallas.interfaz(QStringLiteral("LST01_ITEM"));
        const QString o = QStringLiteral("LST01_ITEM");
        // Builds the values for one row of the given kind. The number n goes into the texts and
        // amounts, so rows differ and a text kept by mistake from an earlier row would show: a
        // usual row 2 has N2 and 3000.50, where row 1 has N1 and 1500.25.
        auto fila = [&](int tipo, int n) {
            runtime::Collection v;
            auto item = runtime::newCollection();
            // Filled by hand, last column first, so a lookup by the positions remembered from a
            // usual row would put the order number in the first column. Only a lookup by key gives
            // the right texts.
            if (tipo == 1) {
                item->add(Variant(n), QStringLiteral("ORDEN"));
                item->add(Variant(Currency::fromDouble(n + 0.5)), QStringLiteral("IMPORTE"));
                item->add(QStringLiteral("Otro %1").arg(n), QStringLiteral("NOMBRE"));
                item->add(QStringLiteral("N%1").arg(n), QStringLiteral("NIF"));
            } else {
                e.objetos.booCrearObjeto(o, *item);
                e.objetos.AsignarValor(o, QStringLiteral("NIF"), QStringLiteral("N%1").arg(n),
                                       *item);
                e.objetos.AsignarValor(
                    o, QStringLiteral("NOMBRE"),
                    tipo == 4 ? QStringLiteral("a\tb") : QStringLiteral("D'Alba %1").arg(n), *item);
                e.objetos.AsignarValor(o, QStringLiteral("IMPORTE"),
                                       Variant(Currency::fromDouble(tipo == 4 ? 0 : 1500.25 * n)),
                                       *item);
                e.objetos.AsignarValor(o, QStringLiteral("ORDEN"), Variant(n), *item);
                if (tipo == 2)
                    item->remove(QStringLiteral("NOMBRE"));
            }
            // Kind 3 leaves the collection empty: the instance was built but is not handed over.
            if (tipo != 3)
                v.add(item, o);
            return v;
        };
        // Must live outside the loop. The first row fills it and later rows reuse it; a new one
        // for each row would leave the reuse untested.
        screens::clsInterfazPantalla::FormatosGrid formatos;
        for (int i = 0; i < filas.size(); ++i) {
            runtime::Collection v = fila(filas[i], i + 1);
            platform::ScopedMessageRecorder largo;
            // The long way gives the reference for both text and boxes, so nothing about the
            // expected row is written out by hand.
            const QString linea = lista->strMEM_GRID(v, e.objetos, &e.pantallas, "C");
            // Copied before the second recorder starts, which keeps the boxes of the two calls
            // apart.
            const QStringList cajas = largo->titles() + largo->texts();
            platform::ScopedMessageRecorder guardados;
            const QStringList textos = lista->MEM_GRID(v, e.objetos, formatos, "C");
            // Checked apart from the joined text, because once joined a TAB inside NOMBRE looks
            // the same as one between columns. A row without an instance must give four texts too.
            QCOMPARE(textos.size(), 4);
            QCOMPARE(textos.join(QLatin1Char('\t')), linea);
            QCOMPARE(guardados->titles() + guardados->texts(), cajas);
        }
    }

    // Uses its own environment because it needs one more screen, with a single binding. The line
    // is then the bare text, with no TAB before or after it. No window is involved, so the control
    // name is not looked up, and the call accepts a null manager.
    void oneBindingNeedsNoTab()
    {
        Entorno una;
        QVERIFY(una.construir(
            definiciones(QStringLiteral("INSERT INTO INTERFACES_PAN VALUES "
                                        "('SOLO','LST01_ITEM','NOMBRE','c','','TEXTBOX','','');")),
            datos({})));
        QVERIFY(una.pantallas.booCargarGestorPantallas(una.definicion));
        auto item = runtime::newCollection();
        QVERIFY(una.objetos.booCrearObjeto(QStringLiteral("LST01_ITEM"), *item));
        una.objetos.AsignarValor(QStringLiteral("LST01_ITEM"), QStringLiteral("NOMBRE"),
                                 QStringLiteral("Ana"), *item);
        runtime::Collection v = valores(item, QStringLiteral("LST01_ITEM"));
        QCOMPARE(una.pantallas.interfaz(QStringLiteral("SOLO"))
                     ->strMEM_GRID(v, una.objetos, nullptr, QStringLiteral("C")),
                 QStringLiteral("Ana"));
    }
};

QZ_REGISTER_TEST(tst_clsInterfazPantalla)
#include "tst_clsInterfazPantalla.moc"
