/*
 * Exercises a manager that adapts controls to their window's size, saves and restores enabled
 * states, and keeps control values in an INI file. Each test builds its own window and manager, so
 * no registration passes from one to another. A window has to be bound before controls are
 * registered, and the tests then change its size and call Resize themselves. In most tests a
 * recorder captures the messages, so that both reported errors and silence can be checked.
 */
#include "TestRegistry.h"
#include "common/clsManejadorControles.h"
#include "platform/CodePages.h"
#include "platform/MessageService.h"
#include "platform/Profile.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using common::clsManejadorControles;

namespace {

// Window of 9000 by 6000 whose children have known positions, which lets the tests state expected
// results as plain sums. It contains a plain widget, a button with an ordinary name, and two
// buttons that share a base name and differ by index.
struct Ventana : QWidget
{
    Ventana()
    {
        setObjectName(QStringLiteral("F_PRUEBA"));
        resize(9000, 6000);
        grd = hijo<QWidget>("grdLista", 100, 100, 8000, 4000);
        boton = hijo<QPushButton>("cmdAceptar", 7000, 5000, 1000, 400);
        for (int i = 0; i < 2; ++i) {
            cmd[i] =
                hijo<QPushButton>(qPrintable(QStringLiteral("cmd_%1").arg(i)), 0, 5500, 1000, 400);
            // The suffix and this property mark the button as an element of a group: an error
            // about cmd_1 names it as 'cmd' with index 1.
            cmd[i]->setProperty("index", i);
        }
    }
    // The window is the parent and owns the child, so tests never have to delete it. A test that
    // does delete one early is still fine, because a destroyed child removes itself from its
    // parent.
    template <typename W> W *hijo(const char *nombre, int x, int y, int w, int h)
    {
        auto *c = new W(this);
        c->setObjectName(QLatin1String(nombre));
        c->setGeometry(x, y, w, h);
        return c;
    }
    QWidget *grd;
    QPushButton *boton;
    QPushButton *cmd[2];
};

// Points QZ_PROGRAM_DIR at a temporary folder for the life of the object.
struct CarpetaPrograma
{
    // Has to be created before the manager, whose configuration path is expected inside this
    // folder right after construction.
    CarpetaPrograma() : antes(qgetenv("QZ_PROGRAM_DIR"))
    {
        qputenv("QZ_PROGRAM_DIR", dir.path().toUtf8());
    }
    // The body runs before the members are destroyed, so the variable stops pointing at the folder
    // before the folder is removed.
    ~CarpetaPrograma() { qputenv("QZ_PROGRAM_DIR", antes); }
    QTemporaryDir dir;
    QByteArray antes;
};

} // namespace

class tst_clsManejadorControles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The window grows by 1000 by 600. Proportion 1 passes on the whole growth, so the grid's
    // width goes from 8000 to 9000 and the button's x from 7000 to 8000. Proportion 2 passes on
    // half, giving 8500 and 7500.
    void resizeExample_data()
    {
        QTest::addColumn<int>("proporcion");
        QTest::addColumn<QRect>("grid");
        QTest::addColumn<QPoint>("button");
        QTest::newRow("proportion 1") << 1 << QRect(100, 100, 9000, 4600) << QPoint(8000, 5600);
        QTest::newRow("proportion 2") << 2 << QRect(100, 100, 8500, 4300) << QPoint(7500, 5300);
    }

    void resizeExample()
    {
        QFETCH(int, proporcion);
        QFETCH(QRect, grid);
        QFETCH(QPoint, button);
        platform::ScopedMessageRecorder rec;
        Ventana w;
        clsManejadorControles m;
        m.InicializarFormularioNormal(&w);
        QCOMPARE(m.lngAnchoFormulario(), 9000);
        // The first two flags stretch width and height and the last two move the control. The grid
        // therefore keeps its corner, and the button keeps its size.
        m.AsignarControlAdaptable(w.grd, true, true, false, false, proporcion, proporcion);
        m.AsignarControlAdaptable(w.boton, false, false, true, true, proporcion, proporcion);
        w.resize(10000, 6600);
        m.Resize(&w);
        QCOMPARE(w.grd->geometry(), grid);
        QCOMPARE(w.boton->pos(), button);
        QCOMPARE(w.boton->size(), QSize(1000, 400));
        // Back at the bound size every control is where it was registered.
        w.resize(9000, 6000);
        m.Resize(&w);
        QCOMPARE(w.grd->geometry(), QRect(100, 100, 8000, 4000));
        QCOMPARE(w.boton->pos(), QPoint(7000, 5000));
        QVERIFY(rec->messages().empty());
    }

    // Half of the growth is added to a width of 1000: 25 gives 1012.5 and 35 gives 1017.5. Both
    // halves are needed, since rounding up would turn the first into 1013 and truncating would
    // turn the second into 1017. The last row has no fraction and must come out exact.
    void halvesGoToTheEvenNumber_data()
    {
        QTest::addColumn<int>("crece");
        QTest::addColumn<int>("ancho");
        QTest::newRow("1012.5") << 25 << 1012;
        QTest::newRow("1017.5") << 35 << 1018;
        QTest::newRow("1005") << 10 << 1005;
    }

    void halvesGoToTheEvenNumber()
    {
        QFETCH(int, crece);
        QFETCH(int, ancho);
        Ventana w;
        // Done before registration, because the size at that moment is the base for later
        // calculations.
        w.grd->resize(1000, 500);
        clsManejadorControles m;
        m.InicializarFormularioNormal(&w);
        // The divisor 2 applies to the horizontal growth and the 1 to the vertical.
        m.AsignarControlAdaptable(w.grd, true, false, false, false, 2, 1);
        w.resize(9000 + crece, 6000);
        m.Resize(&w);
        QCOMPARE(w.grd->width(), ancho);
    }

    // A computed position of exactly 0 is valid and must be applied, or the button would stay at
    // (100, 50) when the window returns to its bound size.
    void positionZeroComesBack()
    {
        Ventana w;
        w.cmd[0]->move(0, 0);
        clsManejadorControles m;
        m.InicializarFormularioNormal(&w);
        m.AsignarControlAdaptable(w.cmd[0], false, false, true, true, 1, 1);
        w.resize(9100, 6050);
        m.Resize(&w);
        QCOMPARE(w.cmd[0]->pos(), QPoint(100, 50));
        w.resize(9000, 6000);
        m.Resize(&w);
        QCOMPARE(w.cmd[0]->pos(), QPoint(0, 0));
        // Below 0 is still not applied.
        w.resize(8000, 5000);
        // The window is now 1000 smaller than bound in both directions, so the target would be
        // (-1000, -1000) and the button stays where it was.
        m.Resize(&w);
        QCOMPARE(w.cmd[0]->pos(), QPoint(0, 0));
    }

    // Width would become 8000 - 8000 = 0 and height 4000 - 4000 = 0. Neither is applied, so the
    // grid keeps its previous size.
    void sizeNeverGoesToZero()
    {
        Ventana w;
        clsManejadorControles m;
        m.InicializarFormularioNormal(&w);
        m.AsignarControlAdaptable(w.grd, true, true, false, false, 1, 1);
        w.resize(1000, 2000);
        m.Resize(&w);
        QCOMPARE(w.grd->size(), QSize(8000, 4000));
    }

    // A second registration adds to the first instead of replacing it. One moves the button by 200
    // across and the other by 300 down, from (0, 5500) to (200, 5800).
    void registeredTwiceAdaptsBoth()
    {
        Ventana w;
        clsManejadorControles m;
        m.InicializarFormularioNormal(&w);
        m.AsignarControlAdaptable(w.cmd[1], false, false, false, true, 1, 1);
        m.AsignarControlAdaptable(w.cmd[1], false, false, true, false, 1, 1);
        w.resize(9200, 6300);
        m.Resize(&w);
        QCOMPARE(w.cmd[1]->pos(), QPoint(200, 5800));
    }

    // Controls destroyed after registration are reported, not used. Resize carries on past the
    // first missing one, so there are two messages: one gives base name and index, the other the
    // full name.
    void missingControlsAreNamed()
    {
        platform::ScopedMessageRecorder rec;
        Ventana w;
        clsManejadorControles m;
        m.InicializarFormularioNormal(&w);
        m.AsignarControlAdaptable(w.cmd[1], false, false, true, false, 1, 1);
        m.AsignarControlAdaptable(w.boton, false, false, true, false, 1, 1);
        delete w.cmd[1];
        delete w.boton;
        w.resize(9500, 6000);
        m.Resize(&w);
        const QStringList textos = rec->texts();
        QCOMPARE(rec->titles().count(QStringLiteral("Resize Control")), 2);
        QVERIFY(textos.contains(
            QStringLiteral("No se pudo recuperar el control 'cmd' de índice '1'.")));
        QVERIFY(textos.contains(QStringLiteral("No se pudo recuperar el control 'cmdAceptar'.")));
    }

    // Without a bound window, Resize does nothing and stays silent, whereas registering a control
    // is reported. The rejected registration leaves no trace, so a later Resize does not touch the
    // grid.
    void unbound()
    {
        platform::ScopedMessageRecorder rec;
        Ventana w;
        clsManejadorControles m;
        m.Resize(&w);
        QVERIFY(rec->messages().empty());
        m.AsignarControlAdaptable(w.grd, true, true, false, false, 1, 1);
        QCOMPARE(rec->texts(),
                 QStringList{QStringLiteral("No ha inicializado todavía el control")});
        QCOMPARE(rec->titles(), QStringList{QStringLiteral("Desarrollo")});
        rec->clear();
        w.resize(9500, 6500);
        m.Resize(&w); // nothing registered
        QVERIFY(rec->messages().empty());
        QCOMPARE(w.grd->size(), QSize(8000, 4000));
    }

    // An MDI child has to be bound with its own method, which receives the reference size as
    // arguments, and a normal window is refused there. Each wrong pairing gives one message and
    // leaves the width at -1, the value of an unbound manager.
    void mdiChild()
    {
        platform::ScopedMessageRecorder rec;
        QMdiArea area;
        // Allocated on the heap because the MDI subwindow takes ownership of the widget placed in
        // it.
        auto *w = new Ventana;
        area.addSubWindow(w);
        clsManejadorControles m;
        m.InicializarFormularioNormal(w);
        QCOMPARE(rec->texts(), QStringList{QStringLiteral(
                                   "Lo formularios MDIChild deben inicilizarse con la función "
                                   "InicializarFormularioMDIChild")});
        QCOMPARE(m.lngAnchoFormulario(), -1);
        rec->clear();
        m.InicializarFormularioMdiChild(w, 500, 400);
        QCOMPARE(m.lngAnchoFormulario(), 500);
        Ventana suelta;
        clsManejadorControles n;
        n.InicializarFormularioMdiChild(&suelta, 500, 400);
        QCOMPARE(n.lngAnchoFormulario(), -1);
        QCOMPARE(rec->texts().size(), 1);
    }

    // Restoring returns each control to its saved state instead of enabling everything, so cmd_1,
    // disabled from the start, stays disabled.
    void enabledStates()
    {
        platform::ScopedMessageRecorder rec;
        Ventana w;
        w.cmd[1]->setEnabled(false);
        clsManejadorControles m;
        m.GuardarEstadoControles(&w);
        // Changed between the two saves to tell them apart: if the first one counted, this button
        // would come back enabled.
        w.boton->setEnabled(false);
        m.GuardarEstadoControles(&w); // only the second call counts
        m.DeshabilitarControles(&w);
        QVERIFY(!w.grd->isEnabled() && !w.cmd[0]->isEnabled());
        m.RecuperarEstadoControles(&w);
        QVERIFY(w.grd->isEnabled());
        QVERIFY(w.cmd[0]->isEnabled());
        QVERIFY(!w.cmd[1]->isEnabled());
        QVERIFY(!w.boton->isEnabled());
        // Restoring does not use up the saved states, so a second round works without saving
        // again.
        m.DeshabilitarControles(&w);
        m.RecuperarEstadoControles(&w);
        QVERIFY(w.cmd[0]->isEnabled());
        QVERIFY(rec->messages().empty());
        // A control that was saved but no longer exists is reported when the states are restored.
        delete w.cmd[0];
        m.RecuperarEstadoControles(&w);
        QVERIFY(rec->titles().contains(QStringLiteral("Restaurar Control")));
    }

    // Follows two values from the INI file to the controls and back. Nombre is not stored yet, so
    // its default is loaded, while the stored 1 for Socio wins over the default 0. Spaces around
    // section, key and value must not matter.
    void controlsWithMemory()
    {
        CarpetaPrograma carpeta;
        platform::ScopedMessageRecorder rec;
        Ventana w;
        auto *nombre = w.hijo<QLineEdit>("txtNombre", 0, 0, 100, 20);
        auto *socio = w.hijo<QCheckBox>("chkSocio", 0, 30, 100, 20);
        clsManejadorControles m;
        QCOMPARE(QDir(carpeta.dir.path()).relativeFilePath(m.strFicheroConfiguracion),
                 QStringLiteral("Scarvo.INI"));
        QCOMPARE(clsManejadorControles(QStringLiteral("Brondel")).strFicheroConfiguracion,
                 carpeta.dir.filePath(QStringLiteral("Brondel.INI")));
        QVERIFY(platform::profile::writeString(m.strFicheroConfiguracion, QStringLiteral("Datos"),
                                               QStringLiteral("Socio"), QStringLiteral("  1  ")));
        m.InicializarFormularioNormal(&w);
        m.AsignarControlConMemoria(nombre, QStringLiteral(" Datos "), QStringLiteral(" Nombre "),
                                   QStringLiteral("  Iñaki  "));
        m.AsignarControlConMemoria(socio, QStringLiteral("Datos"), QStringLiteral("Socio"),
                                   QStringLiteral("0"));
        m.CargarControlesConMemoria(&w);
        QCOMPARE(nombre->text(), QStringLiteral("Iñaki"));
        QCOMPARE(socio->checkState(), Qt::Checked);

        nombre->setText(QStringLiteral("Begoña"));
        socio->setChecked(false);
        // Saving writes the current contents under the trimmed names, so the check box now
        // replaces the stored 1 with 0.
        m.GuardarControlesConMemoria(&w);
        QVERIFY(rec->messages().empty());
        QString texto;
        QVERIFY(platform::readAnsiFile(m.strFicheroConfiguracion, texto));
        // Accepts both line endings, so the checks compare whole lines without a stray carriage
        // return.
        const QStringList lineas =
            texto.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
        QVERIFY2(lineas.contains(QStringLiteral("[Datos]")), qPrintable(texto));
        QVERIFY2(lineas.contains(QStringLiteral("Nombre=Begoña")), qPrintable(texto));
        QVERIFY2(lineas.contains(QStringLiteral("Socio=0")), qPrintable(texto));
        QVERIFY(QFile(m.strFicheroConfiguracion).open(QIODevice::ReadOnly));
        QFile f(m.strFicheroConfiguracion);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The ñ must be the single ANSI byte F1, not the two bytes of UTF-8. The literal is split
        // because a following a would be read as another hex digit of the escape.
        QVERIFY(f.readAll().contains("Bego\xf1"
                                     "a"));
    }

    // A plain widget has no text or check state to save. The key is then left alone: neither a
    // blank nor the default d overwrites it, and no message appears.
    void savingAnUnreadableValueKeepsTheStoredOne()
    {
        CarpetaPrograma carpeta;
        platform::ScopedMessageRecorder rec;
        Ventana w;
        clsManejadorControles m;
        QVERIFY(platform::profile::writeString(m.strFicheroConfiguracion, QStringLiteral("S"),
                                               QStringLiteral("K"), QStringLiteral("guardado")));
        m.InicializarFormularioNormal(&w);
        m.AsignarControlConMemoria(w.grd, QStringLiteral("S"), QStringLiteral("K"),
                                   QStringLiteral("d"));
        m.GuardarControlesConMemoria(&w);
        QCOMPARE(platform::profile::getString(m.strFicheroConfiguracion, QStringLiteral("S"),
                                              QStringLiteral("K"), QString()),
                 QStringLiteral("guardado"));
        QVERIFY(rec->messages().empty());
    }

    // The folder starts empty, so this shows that neither constructing the manager nor saving
    // without registered controls creates the file.
    void nothingRegisteredWritesNothing()
    {
        CarpetaPrograma carpeta;
        Ventana w;
        clsManejadorControles m;
        m.InicializarFormularioNormal(&w);
        m.GuardarControlesConMemoria(&w);
        QVERIFY(!QFile::exists(m.strFicheroConfiguracion));
    }
};

QZ_REGISTER_TEST(tst_clsManejadorControles)
#include "tst_clsManejadorControles.moc"
