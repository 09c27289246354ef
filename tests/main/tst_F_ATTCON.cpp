#include "DialogDriver.h"
#include "TestRegistry.h"
#include "main/F_ATTCON.h"
#include "main/F_ESCUDO.h"
#include "main/PantallasPrograma.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace mainprogram;

namespace {

// Stands for the screen manager: each label gets its name and the language.
bool textos(const QString &clave, QWidget &w, const QString &idioma, bool centrar)
{
    if (clave != QLatin1String("F_ATTCON") || !centrar)
        return false;
    w.setWindowTitle(idioma == QLatin1String("E") ? "Kontsulten arreta" : "Atención a consultas");
    for (QLabel *l : w.findChildren<QLabel *>())
        l->setText(l->objectName() + '/' + idioma);
    return true;
}

int top(QWidget &w, const char *name)
{
    return w.findChild<QWidget *>(QString::fromLatin1(name))->y();
}

} // namespace

class tst_F_ATTCON : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { setInicializadorPantalla(textos); }
    void cleanup() { setInicializadorPantalla({}); }

    void textsInTheLanguage_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("Spanish") << "C"
                                 << "Atención a consultas";
        QTest::newRow("Basque") << "E"
                                << "Kontsulten arreta";
    }

    void textsInTheLanguage()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, titulo);
        F_ATTCON w;
        w.strIdioma = idioma;
        w.show();
        QCOMPARE(w.windowTitle(), titulo);
        QCOMPARE(w.findChild<QLabel *>("LblDat_7")->text(), "LblDat_7/" + idioma);
        QCOMPARE(w.findChild<QLabel *>("Lbl_1")->property("tag").toString(), "COSTO");
        QCOMPARE(w.findChild<QLabel *>("LblDat_4")->property("tag").toString(), "SORVAN_HOR_LJ");
    }

    void oneHoursRowPerSection_data()
    {
        QTest::addColumn<bool>("modoLV");
        QTest::newRow("booModoLV") << true;
        QTest::newRow("both rows") << false;
    }

    void oneHoursRowPerSection()
    {
        QFETCH(bool, modoLV);
        F_ATTCON diseno; // design places, never shown
        F_ATTCON w;
        w.booModoLV = modoLV;
        w.show();
        QCOMPARE(w.findChild<QLabel *>("Lbl_6")->isVisible(), !modoLV);
        QCOMPARE(w.findChild<QLabel *>("LblDat_1")->isVisible(), !modoLV);
        QCOMPARE(w.findChild<QLabel *>("Lbl_8")->isVisible(), !modoLV);
        QCOMPARE(w.findChild<QLabel *>("LblDat_5")->isVisible(), !modoLV);
        if (!modoLV) {
            for (const char *n : {"Lbl_2", "LblDat_3", "Lbl_11", "LblDat_7", "Lbl_6"})
                QCOMPARE(top(w, n), top(diseno, n));
            return;
        }
        // Hours, telephone, e-mail without a gap.
        QCOMPARE(top(w, "Lbl_2"), top(diseno, "Lbl_6"));
        QCOMPARE(top(w, "LblDat_2"), top(diseno, "Lbl_6"));
        QCOMPARE(top(w, "Lbl_3"), top(diseno, "Lbl_2"));
        QCOMPARE(top(w, "LblDat_3"), top(diseno, "Lbl_2"));
        QCOMPARE(top(w, "Lbl_11"), top(diseno, "Lbl_8"));
        QCOMPARE(top(w, "Lbl_10"), top(diseno, "Lbl_11"));
        QCOMPARE(top(w, "LblDat_7"), top(diseno, "Lbl_11"));
        QCOMPARE(top(w, "Lbl_5"), top(diseno, "Lbl_5"));
    }

    void shieldWindowShowsItsFields()
    {
        F_ESCUDO w;
        w.strTituloCas = "Modelo 110";
        w.show();
        QCOMPARE(w.findChild<QLabel *>("lblTitulo_1")->text(), "Modelo 110");
        QCOMPARE(w.findChild<QLabel *>("lblTitulo_0")->text(), "Ereduaren Descripzioa - XXX");
        QCOMPARE(w.findChild<QLabel *>("lblMsg_3")->text(), w.strMsgCas2);
        QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
        QTest::keyClick(&w, Qt::Key_Return);
        QVERIFY(!w.isVisible());
        QCOMPARE(F_ESCUDO::imagen().size(), QSize(649, 483));
    }
};

QZ_REGISTER_TEST(tst_F_ATTCON)
#include "tst_F_ATTCON.moc"
