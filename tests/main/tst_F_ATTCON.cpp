/*
 * Checks how the window F_ATTCON takes its texts and closes up its rows, how the F_ESCUDO window
 * looks and behaves, and whether the emblem in three other windows matches the F_ESCUDO artwork.
 * The F_ATTCON tests rely on textos(), which init() installs as the screen initialiser before each
 * data row and cleanup() removes again. Public fields are set before show(), and the checks then
 * read child widgets by their object names. A test with a _data partner runs once for each row
 * that partner adds.
 */
#include "DialogDriver.h"
#include "TestRegistry.h"
#include "WindowActivation.h"
#include "main/F_ATTCON.h"
#include "main/F_DECLARACION110.h"
#include "main/F_DECLARACION_LISTA.h"
#include "main/F_DECLARANTE_LISTA.h"
#include "main/F_ESCUDO.h"
#include "main/PantallasPrograma.h"

#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace mainprogram;

namespace {

// Stands for the screen manager: each label gets its name and the language.
bool textos(const QString &clave, QWidget &w, const QString &idioma, bool centrar)
{
    // A different screen name, or a call without centring, leaves the window untouched and returns
    // false. The language test therefore also fails when F_ATTCON asks for its texts with other
    // arguments.
    if (clave != QLatin1String("F_ATTCON") || !centrar)
        return false;
    w.setWindowTitle(idioma == QLatin1String("E") ? "Kontsulten arreta" : "Atención a consultas");
    // Name and language together form the text, for example "LblDat_7/E", so one comparison shows
    // both that the label was reached and which language was passed.
    for (QLabel *l : w.findChildren<QLabel *>())
        l->setText(l->objectName() + '/' + idioma);
    return true;
}

// Gives the y position inside the parent widget. The name must belong to a child of w, because the
// pointer found is used directly.
int top(QWidget &w, const char *name)
{
    return w.findChild<QWidget *>(QString::fromLatin1(name))->y();
}

} // namespace

class tst_F_ATTCON : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() before and cleanup() after each data row, even a failed one, so the
    // initialiser does not outlast the row that uses it.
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
        // The language has to be set before show(): the texts are compared right after it, with no
        // further call that could fill them.
        w.strIdioma = idioma;
        w.show();
        QCOMPARE(w.windowTitle(), titulo);
        QCOMPARE(w.findChild<QLabel *>("LblDat_7")->text(), "LblDat_7/" + idioma);
        // The tags are dynamic properties, kept apart from the text, so they must survive textos()
        // overwriting the labels.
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
        // A child widget reports isVisible() only when its window is shown too, so these four
        // checks mean something only after the show() above.
        QCOMPARE(w.findChild<QLabel *>("Lbl_6")->isVisible(), !modoLV);
        QCOMPARE(w.findChild<QLabel *>("LblDat_1")->isVisible(), !modoLV);
        QCOMPARE(w.findChild<QLabel *>("Lbl_8")->isVisible(), !modoLV);
        QCOMPARE(w.findChild<QLabel *>("LblDat_5")->isVisible(), !modoLV);
        if (!modoLV) {
            // With both rows in use nothing may move: these widgets keep the places they have in
            // the window that was never shown.
            for (const char *n : {"Lbl_2", "LblDat_3", "Lbl_11", "LblDat_7", "Lbl_6"})
                QCOMPARE(top(w, n), top(diseno, n));
            return;
        }
        // Hours, telephone, e-mail without a gap.
        QCOMPARE(top(w, "Lbl_2"), top(diseno, "Lbl_6"));
        // Each remaining row takes the place freed above it: the Lbl_2 row goes where the hidden
        // Lbl_6 was, the Lbl_3 row where Lbl_2 was, Lbl_11 where the hidden Lbl_8 was, and Lbl_10
        // where Lbl_11 was. Lbl_5 must stay put.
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
        // Only this title is set, so lblTitulo_0 is expected to show its default text, XXX
        // included.
        w.strTituloCas = "Modelo 110";
        w.show();
        QCOMPARE(w.findChild<QLabel *>("lblTitulo_1")->text(), "Modelo 110");
        QCOMPARE(w.findChild<QLabel *>("lblTitulo_0")->text(), "Ereduaren Descripzioa - XXX");
        QCOMPARE(w.findChild<QLabel *>("lblMsg_3")->text(), w.strMsgCas2);
        QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
        QTest::keyClick(&w, Qt::Key_Return);
        QVERIFY(!w.isVisible());
        // The crop rectangle in emblemBesideTheTitles() is given in pixels of this image, so
        // another size here would make that crop miss the shield.
        QCOMPARE(F_ESCUDO::imagen().size(), QSize(649, 483));
    }

    // Under the window manager the shield window's title bar reads its caption, or the title
    // of the program's window when it has none, and the window cannot be maximised.
    void titleAndActionsUnderTheWindowManager_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("titulo");
        // An empty caption means the test sets no title, and the one of the QMainWindow is
        // expected instead.
        QTest::newRow("no caption") << QString() << "Declaraciones de prueba (v1.1)";
        QTest::newRow("own caption") << "Aviso"
                                     << "Aviso";
    }
    void titleAndActionsUnderTheWindowManager()
    {
        // The properties below exist only for X11 windows, so on another platform plugin the row
        // is skipped, not failed.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs the X server of the window tests");
        QFETCH(QString, caption);
        QFETCH(QString, titulo);
        QMainWindow programa;
        programa.setWindowTitle("Declaraciones de prueba (v1.1)");
        programa.show();
        QVERIFY(testsupport::waitForActivation(&programa));
        F_ESCUDO w(&programa);
        if (!caption.isEmpty())
            w.setWindowTitle(caption);
        // Qt applies a change of modality only to a window that is not visible, so this comes
        // before show().
        w.setWindowModality(Qt::NonModal);
        w.show();
        QVERIFY(testsupport::waitForExposure(&w));
        QCOMPARE(w.windowTitle(), titulo);
        // What the window manager was told and what it allows, read from the X server.
        const auto xprop = [&w](const char *propiedad) {
            // Each call starts the tool afresh and waits up to ten seconds. If it cannot start,
            // the result is empty and the first check below fails.
            QProcess p;
            p.start("xprop", {"-id", QString::number(w.winId()), QString::fromLatin1(propiedad)});
            p.waitForFinished(10000);
            return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        };
        // The window manager sets this property in its own time after the window appears, so it is
        // polled; the other properties are read only once the move action is listed.
        QTRY_VERIFY(xprop("_NET_WM_ALLOWED_ACTIONS").contains("_NET_WM_ACTION_MOVE"));
        // The tool prints the property, " = " and the quoted value. Taking everything from field 1
        // on leaves the quoted title.
        QCOMPARE(xprop("_NET_WM_NAME").section(" = ", 1), '"' + titulo + '"');
        const QString acciones = xprop("_NET_WM_ALLOWED_ACTIONS");
        // This one search covers both the horizontal and the vertical maximise action.
        QVERIFY2(!acciones.contains("MAXIMIZE"), qPrintable(acciones));
        QVERIFY2(!acciones.contains("_NET_WM_ACTION_RESIZE"), qPrintable(acciones));
        w.close();
    }

    // The emblem beside the titles of the list and declaration windows is the one of the
    // artwork: its shown pixels match the artwork's shield brought to the same size.
    void emblemBesideTheTitles_data()
    {
        QTest::addColumn<QString>("ventana");
        QTest::newRow("declarant list") << "F_DECLARANTE_LISTA";
        QTest::newRow("declaration list") << "F_DECLARACION_LISTA";
        QTest::newRow("declaration") << "F_DECLARACION110";
    }
    void emblemBesideTheTitles()
    {
        QFETCH(QString, ventana);
        std::unique_ptr<QWidget> w;
        if (ventana == "F_DECLARANTE_LISTA")
            w = std::make_unique<F_DECLARANTE_LISTA>();
        else if (ventana == "F_DECLARACION_LISTA")
            w = std::make_unique<F_DECLARACION_LISTA>();
        else
            w = std::make_unique<F_DECLARACION110>();
        auto *img = w->findChild<QLabel *>("imgEscudo");
        QVERIFY(img);
        // ARGB32 stores colours not multiplied by alpha, and both images are brought to it, so
        // their channels can be subtracted directly.
        const QImage emblema = img->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!emblema.isNull());
        QCOMPARE(emblema.size(), img->size());
        // The drawn part: the opaque pixels' bounding box.
        QRect caja;
        // Uniting a null rectangle with another gives the other one, so caja starts at the first
        // opaque pixel and grows from there. Partly transparent edge pixels, even with alpha 254,
        // stay out.
        for (int y = 0; y < emblema.height(); ++y)
            for (int x = 0; x < emblema.width(); ++x)
                if (qAlpha(emblema.pixel(x, y)) == 255)
                    caja |= QRect(x, y, 1, 1);
        // Rules out a nearly empty picture: in a 40 x 40 label the drawn part must be at least 20
        // wide and 30 high.
        QVERIFY(caja.width() >= img->width() / 2 && caja.height() >= img->height() * 3 / 4);
        // The artwork's shield, pen included, at that size.
        const QImage escudo =
            F_ESCUDO::imagen()
                .toImage()
                .copy(QRect(272, 20, 104, 142))
                .scaled(caja.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_ARGB32);
        qint64 diferencia = 0;
        int n = 0;
        for (int y = 0; y < caja.height(); ++y)
            for (int x = 0; x < caja.width(); ++x) {
                // The emblem is read from the corner of caja, while escudo starts at 0,0 and was
                // scaled to exactly that size, so x and y mean the same spot in both.
                const QRgb a = emblema.pixel(caja.x() + x, caja.y() + y);
                if (qAlpha(a) != 255)
                    continue;
                const QRgb b = escudo.pixel(x, y);
                diferencia += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) +
                              qAbs(qBlue(a) - qBlue(b));
                ++n;
            }
        // More than half of the box must have been compared. This also makes n at least 1, which
        // the divisions below need.
        QVERIFY(n > caja.width() * caja.height() / 2);
        // Mean difference per colour channel in whole numbers: for 1000 pixels a sum of 71999
        // gives 71999 / 3000 = 23 and passes, while 72000 gives 24 and fails.
        QVERIFY2(diferencia / (3 * n) < 24, qPrintable(QString::number(diferencia / (3 * n))));
    }
};

QZ_REGISTER_TEST(tst_F_ATTCON)
#include "tst_F_ATTCON.moc"
