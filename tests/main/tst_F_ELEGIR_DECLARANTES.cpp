/*
 * Drives the declarant selection window the way a user does: it fills colNifs, shows the window,
 * clicks real check boxes and buttons, and reads the result from booAceptado and
 * colNifsSeleccionados. The helpers at the top find the widgets by object name and turn the result
 * collection into a plain list of NIFs that can be compared. Each test builds its own window and
 * waits for exposure before it clicks or measures, because positions are only meaningful once the
 * window is laid out.
 */
#include "TestRegistry.h"
#include "WindowActivation.h"
#include "main/F_ELEGIR_DECLARANTES.h"

#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using mainprogram::F_ELEGIR_DECLARANTES;

class tst_F_ELEGIR_DECLARANTES : public QObject
{
    Q_OBJECT

    static void llenar(F_ELEGIR_DECLARANTES &w)
    {
        for (const auto &[nif, nombre] :
             {std::pair{"A48000001", "ALFA SA"}, std::pair{"B95000002", "BETA"},
              std::pair{"C00000000", "GAMMA"}}) {
            // One keyed collection per line. The value comes first and the key second, so swapping
            // the arguments would store the field names as data.
            auto fila = runtime::newCollection();
            fila->add(QString::fromLatin1(nif), "NIF");
            fila->add(QString::fromLatin1(nombre), "NOMBRE");
            w.colNifs->add(fila);
        }
    }
    static QListWidget *lista(F_ELEGIR_DECLARANTES &w)
    {
        return w.findChild<QListWidget *>("LstElegir");
    }
    static QPushButton *boton(F_ELEGIR_DECLARANTES &w, int i)
    {
        return w.findChild<QPushButton *>(QStringLiteral("Cmd_%1").arg(i));
    }
    // The ticks, as the user would toggle them: click on the check box of the line.
    static void conmutar(F_ELEGIR_DECLARANTES &w, int fila)
    {
        auto *l = lista(w);
        const QRect r = l->visualItemRect(l->item(fila));
        // visualItemRect() gives viewport coordinates, so the click goes to the viewport and not
        // to the list. Eight pixels in from the left edge lands on the check box instead of the
        // text.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 8, r.center().y()));
    }
    static QStringList elegidos(F_ELEGIR_DECLARANTES &w)
    {
        QStringList r;
        // Collections count from 1, hence the inclusive upper bound.
        for (int i = 1; i <= w.colNifsSeleccionados->count(); ++i) {
            const auto c = w.colNifsSeleccionados->item(i).objectAs<runtime::Collection>();
            // A chosen line should hold exactly one value, its NIF. Any other count becomes "?",
            // which makes the comparison in the test fail visibly.
            r << (c->count() == 1 ? c->item(1).toString() : QStringLiteral("?"));
        }
        return r;
    }

private Q_SLOTS:
    void lineasYAceptar()
    {
        F_ELEGIR_DECLARANTES w;
        llenar(w);
        w.setWindowTitle("Seleccion Declarantes 190");
        // Set before show(), as Qt ignores a change of modality while a window is visible.
        w.setWindowModality(Qt::NonModal);
        w.show();
        QVERIFY(testsupport::waitForExposure(&w));
        QCOMPARE(lista(w)->count(), 3);
        QCOMPARE(lista(w)->item(0)->text(), "A48000001  ALFA SA");
        QVERIFY(lista(w)->font().fixedPitch());
        conmutar(w, 1);
        QCOMPARE(lista(w)->item(1)->checkState(), Qt::Unchecked);
        if (qEnvironmentVariableIsSet("QZ_CAPTURA"))
            w.grab().save(qEnvironmentVariable("QZ_CAPTURA") + "/F_ELEGIR_DECLARANTES.png");
        QTest::mouseClick(boton(w, 0), Qt::LeftButton);
        QVERIFY(w.booAceptado);
        QVERIFY(!w.isVisible());
        QCOMPARE(elegidos(w), (QStringList{"A48000001", "C00000000"}));
    }

    void ningunoYTodos()
    {
        F_ELEGIR_DECLARANTES w;
        llenar(w);
        w.strIdioma = "E";
        w.setWindowModality(Qt::NonModal);
        w.show();
        QVERIFY(testsupport::waitForExposure(&w));
        QCOMPARE(boton(w, 0)->text(), "&Onartu");
        QCOMPARE(boton(w, 1)->text(), "&Utzi");
        QCOMPARE(boton(w, 2)->text(), "&Hautatu denak");
        // Clicking each line once clears all three, which gives the "select all" button something
        // to restore. The same loop further down clears them again.
        for (int i = 0; i < 3; ++i)
            conmutar(w, i);
        QTest::mouseClick(boton(w, 2), Qt::LeftButton);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(lista(w)->item(i)->checkState(), Qt::Checked);
        // Button 2 only ticks the lines; it must not close the window.
        QVERIFY(w.isVisible());
        for (int i = 0; i < 3; ++i)
            conmutar(w, i);
        QTest::mouseClick(boton(w, 0), Qt::LeftButton);
        // Accepting with nothing ticked is still an acceptance, with an empty result.
        QVERIFY(w.booAceptado);
        QCOMPARE(elegidos(w), QStringList{});
    }

    void cancelar()
    {
        F_ELEGIR_DECLARANTES w;
        llenar(w);
        w.setWindowModality(Qt::NonModal);
        w.show();
        QVERIFY(testsupport::waitForExposure(&w));
        QTest::mouseClick(boton(w, 1), Qt::LeftButton);
        QVERIFY(!w.booAceptado);
        QVERIFY(!w.isVisible());
    }

    // Larger: list and frame grow by as much, the buttons keep to the right and bottom edges.
    void redimensionar()
    {
        F_ELEGIR_DECLARANTES w;
        llenar(w);
        w.setWindowModality(Qt::NonModal);
        w.show();
        QVERIFY(testsupport::waitForExposure(&w));
        // Sizes and positions are taken after exposure, so the later differences come from the
        // resize alone.
        const QSize l0 = lista(w)->size(), f0 = w.findChild<QFrame *>("Fra")->size();
        QPoint b0[3];
        for (int i = 0; i < 3; ++i)
            b0[i] = boton(w, i)->pos();
        w.resize(w.size() + QSize(100, 60));
        // The resize may take effect late, so the first comparison retries; after it the others
        // can be checked directly.
        QTRY_COMPARE(lista(w)->size(), l0 + QSize(100, 60));
        QCOMPARE(w.findChild<QFrame *>("Fra")->size(), f0 + QSize(100, 60));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(boton(w, i)->pos(), b0[i] + QPoint(100, 60));
    }
};

QZ_REGISTER_TEST(tst_F_ELEGIR_DECLARANTES)
#include "tst_F_ELEGIR_DECLARANTES.moc"
