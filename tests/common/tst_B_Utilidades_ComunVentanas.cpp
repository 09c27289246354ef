/*
 * Checks two window helpers: one appends a version suffix to a title, the other turns a key code
 * into a Tab move. The keyboard case takes the whole path: a key sent to the focused child reaches
 * the handler installed on the window, which stores 13, calls the Tab helper and returns true to
 * consume the key. The last case calls the helper directly.
 */
#include "TestRegistry.h"
#include "common/B_Utilidades_ComunVentanas.h"
#include "common/VistaPreviaTeclado.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace common;

class tst_B_Utilidades_ComunVentanas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void versionCaption()
    {
        QWidget w;
        w.setWindowTitle("Declaración y Liquidación");
        B_Utilidades_Comun::PonerVersionCaption(w);
        QCOMPARE(w.windowTitle(), "Declaración y Liquidación (v1.1)");
        // The suffix is appended without looking for an earlier one, so a second call on the same
        // window doubles it.
        B_Utilidades_Comun::PonerVersionCaption(w);
        QCOMPARE(w.windowTitle(), "Declaración y Liquidación (v1.1) (v1.1)");
    }

    // Enter through the window's key preview moves on like Tab, skipping what Tab skips,
    // and never reaches the box.
    void enterMovesLikeTab()
    {
        QWidget w;
        auto *a = new QLineEdit(&w);
        auto *etiqueta = new QLabel("x", &w);
        auto *oculto = new QLineEdit(&w);
        auto *apagado = new QLineEdit(&w);
        auto *b = new QLineEdit(&w);
        auto *boton = new QPushButton("ok", &w);
        Q_UNUSED(etiqueta);
        // Both boxes sit between a and b in creation order, which is the tab order, so landing on
        // b proves they were skipped.
        oculto->hide();
        apagado->setEnabled(false);
        int retornos = 0;
        connect(a, &QLineEdit::returnPressed, [&] { ++retornos; });
        int16_t codigo = -1;
        VistaPreviaTeclado::instalar(&w, [&](QKeyEvent &e) {
            if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
                return false;
            codigo = 13;
            B_Utilidades_Comun::EnviarTecla_Tab(codigo);
            return true;
        });
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        a->setFocus();
        QTest::keyClick(a, Qt::Key_Return);
        QVERIFY(b->hasFocus());
        // Zero, not the starting -1 or the 13 stored by the handler, shows that the helper ran and
        // cleared the code.
        QCOMPARE(codigo, int16_t(0));
        QCOMPARE(retornos, 0);
        QTest::keyClick(b, Qt::Key_Enter);
        QVERIFY(boton->hasFocus());
        QTest::keyClick(boton, Qt::Key_Return);
        QVERIFY(a->hasFocus()); // round the tab order
    }

    void withoutFocusTheCodeStillGoes()
    {
        int16_t codigo = 13;
        B_Utilidades_Comun::EnviarTecla_Tab(codigo);
        QCOMPARE(codigo, int16_t(0));
    }
};

QZ_REGISTER_TEST(tst_B_Utilidades_ComunVentanas)
#include "tst_B_Utilidades_ComunVentanas.moc"
