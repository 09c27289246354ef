/*
 * Tests the functions that look a control up by name and kind, set its caption, read and write its
 * value as text and prepare its properties. Apart from the MDI case, the tests build a Ventana, a
 * window of sample controls, call the function on it and compare two things: the state of the
 * widget and the boxes held by a ScopedMessageRecorder. The recorder is created before the call,
 * since a rejected kind or value shows there as a title and a text. Titles are compared as whole
 * lists, so one box too many fails a test just as a missing one does.
 */
#include "TestRegistry.h"
#include "platform/MessageService.h"
#include "screens/B_Controles.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDynamicPropertyChangeEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace screens::B_Controles;

namespace prueba {

// Stands in for the program's formatted box: the same property names, and a log of the
// order in which they are set.
class ctlTextBox : public QWidget
{
    Q_OBJECT

public:
    explicit ctlTextBox(QWidget *parent) : QWidget(parent)
    {
        // A null QString still makes a valid QVariant, so each name becomes an existing dynamic
        // property; an invalid QVariant would leave it absent.
        for (const char *p :
             {"lngMaxLength", "strFormato", "booSigno", "booMayusculas", "lngDecimales",
              "lngNumeroMaximoDigitos", "strToolTipText", "intAlineacion", "booCualquierCaracter",
              "booAlfabeticos", "booDigitos", "booEspacios", "strOtrosCaracteres", "strProhibidos",
              "Text"})
            setProperty(p, QString());
        // Each setProperty above already reached event() and was logged, so the log is emptied to
        // hold only what a test causes.
        log.clear();
    }
    QStringList log;

protected:
    // Qt sends this event after storing the value, and it carries only the name, so the new value
    // is read back with property(). A bool becomes "true" or "false" and the number 15 becomes
    // "15". Setting a value equal to the stored one, of the same type, sends no event and leaves
    // no entry.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::DynamicPropertyChange) {
            const QByteArray n = static_cast<QDynamicPropertyChangeEvent *>(e)->propertyName();
            log << QString::fromLatin1(n) + QLatin1Char('=') + property(n.constData()).toString();
        }
        return QWidget::event(e);
    }
};

} // namespace prueba

class tst_B_Controles : public QObject
{
    Q_OBJECT

    struct Ventana : QWidget
    {
        // Builds the sample controls with this window as parent, directly or through the frame, so
        // they are destroyed with it and the raw pointers below need no delete.
        Ventana()
        {
            setObjectName(QStringLiteral("F_PRUEBA"));
            txt = hijo<QLineEdit>("txtNombre");
            cbo = hijo<QComboBox>("cboProvincia");
            // The value 7 appears twice, at indexes 1 and 2, so a search by value can be seen to
            // stop at the first match. The item text differs from its data: "item 7" against 7.
            for (int d : {3, 7, 7})
                cbo->addItem(QStringLiteral("item %1").arg(d), d);
            // Adding the first item to an empty combo selects it; this goes back to no selection,
            // the state readsValues starts from.
            cbo->setCurrentIndex(-1);
            chk = hijo<QCheckBox>("chkSocio");
            for (int i = 0; i < 2; ++i) {
                // The text behind qPrintable lives only until the end of this statement; hijo
                // turns it into a QString of its own before that.
                opt[i] = hijo<QRadioButton>(qPrintable(QStringLiteral("opt_%1").arg(i)));
                opt[i]->setProperty("index", i);
            }
            lbl = hijo<QLabel>("lblTitulo");
            for (int i = 0; i < 2; ++i) {
                cmd[i] = hijo<QPushButton>(qPrintable(QStringLiteral("cmd_%1").arg(i)));
                // The position is held twice, in the object name (cmd_1) and in the "index"
                // property, and the two must agree.
                cmd[i]->setProperty("index", i);
            }
            fra = hijo<QGroupBox>("fraDatos");
            mnu = new QAction(this);
            mnu->setObjectName(QStringLiteral("mnuSalir"));
            // The parent is the frame and not the window, so a search limited to direct children
            // would miss this control.
            custom = new prueba::ctlTextBox(fra);
            custom->setObjectName(QStringLiteral("txtImporte"));
        }
        // Creates a child of the window and names it. The name is taken as Latin-1, so plain ASCII
        // names are the simple choice.
        template <typename W> W *hijo(const char *nombre)
        {
            auto *w = new W(this);
            w->setObjectName(QLatin1String(nombre));
            return w;
        }
        QLineEdit *txt;
        QComboBox *cbo;
        QCheckBox *chk;
        QRadioButton *opt[2];
        QLabel *lbl;
        QPushButton *cmd[2];
        QGroupBox *fra;
        QAction *mnu;
        prueba::ctlTextBox *custom;
    };

private Q_SLOTS:
    // Each row gives the arguments of a lookup and the object name it must return. The empty
    // string in the last column also stands for a false result, so no separate column is needed
    // for it.
    void findsControls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("found"); // objectName, empty when not found
        // No control is called "cualquiera": with the kind FORM the name is ignored and the window
        // itself comes back.
        QTest::newRow("FORM is the window") << "cualquiera" << -1 << "FORM"
                                            << "F_PRUEBA";
        // The kind is matched exactly here, unlike the name, so "form" leads to a search for a
        // control called "cualquiera", which fails.
        QTest::newRow("lower-case form is a control name") << "cualquiera" << -1 << "form"
                                                           << "";
        QTest::newRow("single control") << "txtNombre" << -1 << "TEXTBOX"
                                        << "txtNombre";
        QTest::newRow("name in other case") << "TXTNOMBRE" << -1 << "TEXTBOX"
                                            << "txtNombre";
        QTest::newRow("array member 0") << "cmd" << 0 << "BOTON"
                                        << "cmd_0";
        QTest::newRow("array member 1") << "CMD" << 1 << "BOTON"
                                        << "cmd_1";
        // With index -1 the bare name is looked for, and only cmd_0 and cmd_1 exist.
        QTest::newRow("array without index") << "cmd" << -1 << "BOTON"
                                             << "";
        QTest::newRow("index past the array") << "cmd" << 2 << "BOTON"
                                              << "";
        QTest::newRow("inside a frame") << "txtImporte" << -1 << "CUSTOM_TEXTBOX"
                                        << "txtImporte";
        QTest::newRow("menu entry") << "mnuSalir" << -1 << "MENU"
                                    << "mnuSalir";
        QTest::newRow("missing") << "txtNada" << -1 << "TEXTBOX"
                                 << "";
    }

    // Runs one lookup for each row and checks the result, the pointer and the messages together.
    void findsControls()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(QString, kind);
        QFETCH(QString, found);
        platform::ScopedMessageRecorder rec;
        Ventana w;
        // A non-null start value that is never dereferenced. If the lookup failed without touching
        // its output argument, the pointer would stay at 1 and the null check below would catch
        // it.
        QObject *c = reinterpret_cast<QObject *>(1);
        QCOMPARE(booAsignarControl(&w, name, index, kind, c), !found.isEmpty());
        if (found.isEmpty()) {
            QVERIFY(!c);
            QCOMPARE(rec->titles(), QStringList{QStringLiteral("Asignar control")});
            QVERIFY(rec->texts().first().contains(name));
        } else {
            QVERIFY(c);
            QCOMPARE(c->objectName(), found);
            QVERIFY(rec->messages().empty());
        }
    }

    // Sets a caption on each kind that has one, with some kinds in lower case or with blanks
    // around them, which must make no difference. What counts as the caption depends on the
    // widget: text, title or window title.
    void captions()
    {
        platform::ScopedMessageRecorder rec;
        Ventana w;
        AsignarDescripcion(w.lbl, QStringLiteral(" label "), QStringLiteral("Nombre"));
        AsignarDescripcion(w.chk, QStringLiteral("CHECK"), QStringLiteral("Socio"));
        AsignarDescripcion(w.opt[1], QStringLiteral("option"), QStringLiteral("Otro"));
        AsignarDescripcion(&w, QStringLiteral("FORM"), QStringLiteral("Declarante"));
        AsignarDescripcion(w.cmd[0], QStringLiteral("BOTON"), QStringLiteral("&Aceptar"));
        AsignarDescripcion(w.fra, QStringLiteral("FRAME"), QStringLiteral("Datos"));
        AsignarDescripcion(w.mnu, QStringLiteral("MENU"), QStringLiteral("&Salir"));
        // COMBO and TEXTBOX are known kinds without a caption: the call must neither change the
        // control nor show a box, unlike the unknown kind further down.
        AsignarDescripcion(w.cbo, QStringLiteral("COMBO"), QStringLiteral("no"));
        AsignarDescripcion(w.txt, QStringLiteral("TEXTBOX"), QStringLiteral("no"));
        QVERIFY(rec->messages().empty());
        QCOMPARE(w.lbl->text(), QStringLiteral("Nombre"));
        QCOMPARE(w.chk->text(), QStringLiteral("Socio"));
        QCOMPARE(w.opt[1]->text(), QStringLiteral("Otro"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Declarante"));
        QCOMPARE(w.cmd[0]->text(), QStringLiteral("&Aceptar"));
        QCOMPARE(w.fra->title(), QStringLiteral("Datos"));
        QCOMPARE(w.mnu->text(), QStringLiteral("&Salir"));
        QCOMPARE(w.cbo->currentText(), QString());
        QCOMPARE(w.txt->text(), QString());

        // The box quotes the kind as it was passed, with its leading blank, and adds the object
        // name of the control.
        AsignarDescripcion(w.txt, QStringLiteral(" raro"), QStringLiteral("x"));
        QCOMPARE(rec->titles(), QStringList{QStringLiteral("Asignar Descripcion")});
        QCOMPARE(rec->texts(),
                 QStringList{QStringLiteral(
                     "No se encuentra el tipo de control ' raro' del control 'txtNombre'")});
    }

    // The form of an MDI child is the window its frame holds: its caption is the frame's.
    void mdiChildCaption()
    {
        platform::ScopedMessageRecorder rec;
        QMdiArea area;
        auto *form = new QWidget;
        // addSubWindow makes the form a child of a new frame inside the area, so the area destroys
        // both and the test deletes neither.
        QMdiSubWindow *marco = area.addSubWindow(form);
        AsignarDescripcion(form, QStringLiteral("FORM"), QStringLiteral("Lista de declarantes"));
        QVERIFY(rec->messages().empty());
        QCOMPARE(form->windowTitle(), QStringLiteral("Lista de declarantes"));
        QCOMPARE(marco->windowTitle(), QStringLiteral("Lista de declarantes"));
    }

    // Checks the text returned for each kind. Blanks around the value are removed, and check boxes
    // and options are read as "S" or "N".
    void readsValues()
    {
        platform::ScopedMessageRecorder rec;
        Ventana w;
        QCOMPARE(strRecuperarValorControl(w.cbo, QStringLiteral("COMBO")), QString());
        w.cbo->setCurrentIndex(1);
        // Index 1 holds the text "item 7" and the data 7; the expected "7" shows that the data is
        // what is returned.
        QCOMPARE(strRecuperarValorControl(w.cbo, QStringLiteral(" combo ")), QStringLiteral("7"));
        w.txt->setText(QStringLiteral("  Ana  "));
        QCOMPARE(strRecuperarValorControl(w.txt, QStringLiteral("textbox")), QStringLiteral("Ana"));
        w.custom->setProperty("Text", QStringLiteral(" 12,5 "));
        QCOMPARE(strRecuperarValorControl(w.custom, QStringLiteral("CUSTOM_TEXTBOX")),
                 QStringLiteral("12,5"));
        QCOMPARE(strRecuperarValorControl(w.chk, QStringLiteral("CHECK")), QStringLiteral("N"));
        w.chk->setChecked(true);
        QCOMPARE(strRecuperarValorControl(w.chk, QStringLiteral("CHECK")), QStringLiteral("S"));
        w.chk->setTristate(true);
        w.chk->setCheckState(Qt::PartiallyChecked);
        // isChecked() is also true for a partly checked box, so "N" here requires a test for the
        // full Qt::Checked state.
        QCOMPARE(strRecuperarValorControl(w.chk, QStringLiteral("CHECK")), QStringLiteral("N"));
        w.opt[0]->setChecked(true);
        QCOMPARE(strRecuperarValorControl(w.opt[0], QStringLiteral("OPTION")), QStringLiteral("S"));
        QCOMPARE(strRecuperarValorControl(w.opt[1], QStringLiteral("OPTION")), QStringLiteral("N"));
        w.lbl->setText(QStringLiteral(" Título "));
        QCOMPARE(strRecuperarValorControl(w.lbl, QStringLiteral("LABEL")),
                 QStringLiteral("Título"));
        QVERIFY(rec->messages().empty());

        // A button has no value to read: the result is an empty string and there is one box, so
        // the empty string alone does not tell this case from a combo without selection.
        QCOMPARE(strRecuperarValorControl(w.cmd[0], QStringLiteral("BOTON")), QString());
        QCOMPARE(rec->titles(), QStringList{QStringLiteral("Recuperar Valor")});
        QCOMPARE(rec->texts(), QStringList{QStringLiteral("Tipo de control no tratable: 'BOTON'")});
    }

    // The combo holds 3, 7 and 7 at indexes 0, 1 and 2. Rows that must select start from another
    // index, so a call that does nothing fails; rows that must keep the selection start from a
    // valid one, so clearing it fails too.
    void writesCombo_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("after");
        QTest::newRow("7 selects the first 7") << -1 << "7" << 1;
        // The comma is the decimal separator: "7,4" is read as 7.4, rounded to 7 and found at
        // index 1.
        QTest::newRow("7,4 rounds to 7") << 0 << "7,4" << 1;
        QTest::newRow("3") << 2 << "3" << 0;
        QTest::newRow("8 keeps the selection") << 2 << "8" << 2;
        QTest::newRow("empty keeps it") << 0 << "" << 0;
        QTest::newRow("blanks keep it") << 0 << "  " << 0;
        QTest::newRow("not a number keeps it") << 2 << "siete" << 2;
    }

    void writesCombo()
    {
        QFETCH(int, before);
        QFETCH(QString, value);
        QFETCH(int, after);
        platform::ScopedMessageRecorder rec;
        Ventana w;
        w.cbo->setCurrentIndex(before);
        AsignarValorControl(w.cbo, QStringLiteral("combo"), value);
        QCOMPARE(w.cbo->currentIndex(), after);
        // A value that matches no item, is blank or is not a number is passed over without a box.
        QVERIFY(rec->messages().empty());
    }

    // Unlike 8, which is merely absent from the list, 70000 brings up a box. Its title differs
    // from the one for an untreatable kind, and the selection must stay as it was.
    void comboValueOutsideTheRange()
    {
        platform::ScopedMessageRecorder rec;
        Ventana w;
        w.cbo->setCurrentIndex(0);
        AsignarValorControl(w.cbo, QStringLiteral("COMBO"), QStringLiteral("70000"));
        QCOMPARE(rec->titles(), QStringList{QStringLiteral("Control: Asignar Valor")});
        QCOMPARE(w.cbo->currentIndex(), 0);
    }

    // Writes each kind from text. The check box and the option go through both states, so a call
    // that has no effect cannot pass.
    void writesValues()
    {
        platform::ScopedMessageRecorder rec;
        Ventana w;
        AsignarValorControl(w.chk, QStringLiteral("CHECK"), QStringLiteral("s"));
        QCOMPARE(w.chk->checkState(), Qt::Checked);
        AsignarValorControl(w.chk, QStringLiteral("CHECK"), QStringLiteral("X"));
        QCOMPARE(w.chk->checkState(), Qt::Unchecked);
        // An empty value turns an option on, so only looking for "S" would not be enough here.
        AsignarValorControl(w.opt[1], QStringLiteral("OPTION"), QString());
        QVERIFY(w.opt[1]->isChecked());
        // The two options share a parent and are auto-exclusive, and Qt ignores setChecked(false)
        // on the checked button of such a group. A plain setChecked(false) in AsignarValorControl
        // would therefore leave this one on.
        AsignarValorControl(w.opt[1], QStringLiteral(" option"), QStringLiteral(" n "));
        QVERIFY(!w.opt[1]->isChecked());
        AsignarValorControl(w.txt, QStringLiteral("TEXTBOX"), QStringLiteral("B12345678"));
        QCOMPARE(w.txt->text(), QStringLiteral("B12345678"));
        AsignarValorControl(w.custom, QStringLiteral("CUSTOM_SINO"), QStringLiteral("S"));
        QCOMPARE(w.custom->property("Text").toString(), QStringLiteral("S"));
        AsignarValorControl(w.lbl, QStringLiteral("LABEL"), QStringLiteral("2004"));
        QCOMPARE(w.lbl->text(), QStringLiteral("2004"));
        QVERIFY(rec->messages().empty());

        AsignarValorControl(w.cmd[1], QStringLiteral("boton"), QStringLiteral("x"));
        QCOMPARE(rec->titles(), QStringList{QStringLiteral("Asignar Valor")});
        QCOMPARE(rec->texts(), QStringList{QStringLiteral("Tipo de control no tratable: 'boton'")});
        QCOMPARE(w.cmd[1]->text(), QString());
    }

    // Compares the whole log, so both the values and their order are fixed. The order is not that
    // of the arguments: the maximum length, 15, is passed in the middle but set first. The
    // alignment " der " must arrive as 1 in spite of blanks and case, and "Text" must not appear,
    // because preparing the box leaves its content alone.
    void preparesTheFormattedBoxInOrder()
    {
        platform::ScopedMessageRecorder rec;
        Ventana w;
        InicializarControl(w.custom, QStringLiteral("CUSTOM_TEXTBOX"), QStringLiteral(" der "),
                           QStringLiteral("IMPORTE"), true, false, 15, QStringLiteral("Importe"), 2,
                           13, true, false, true, false, QStringLiteral("-"), QStringLiteral("%"));
        QCOMPARE(
            w.custom->log,
            (QStringList{"lngMaxLength=15", "strFormato=IMPORTE", "booSigno=true",
                         "booMayusculas=false", "lngDecimales=2", "lngNumeroMaximoDigitos=13",
                         "strToolTipText=Importe", "intAlineacion=1", "booCualquierCaracter=true",
                         "booAlfabeticos=false", "booDigitos=true", "booEspacios=false",
                         "strOtrosCaracteres=-", "strProhibidos=%"}));
        QVERIFY(rec->messages().empty());
    }

    // Prepares the remaining kinds and checks how much each one takes from the same long argument
    // list.
    void preparesOtherKinds()
    {
        platform::ScopedMessageRecorder rec;
        Ventana w;
        InicializarControl(w.txt, QStringLiteral("TEXTBOX"), QStringLiteral("CEN"), QString(), true,
                           false, 8, QStringLiteral("NIF"), 0, 0, true, false, false, false,
                           QString(), QString());
        QCOMPARE(w.txt->maxLength(), 8);
        QCOMPARE(w.txt->toolTip(), QStringLiteral("NIF"));
        // The alignment also carries a vertical flag, so the horizontal one is tested as a bit and
        // not by equality.
        QVERIFY(w.txt->alignment() & Qt::AlignHCenter);

        // Not the exact upper-case word: only the tool tip.
        auto *otro = w.hijo<QLineEdit>("txtOtro");
        InicializarControl(otro, QStringLiteral("textbox"), QStringLiteral("DER"), QString(), true,
                           false, 8, QStringLiteral("Otro"), 0, 0, true, false, false, false,
                           QString(), QString());
        // 32767 is the default of QLineEdit, so the length 8 was not applied.
        QCOMPARE(otro->maxLength(), 32767);
        QVERIFY(otro->alignment() & Qt::AlignLeft);
        QCOMPARE(otro->toolTip(), QStringLiteral("Otro"));

        InicializarControl(w.custom, QStringLiteral("CUSTOM_SINO"), QString(),
                           QStringLiteral("TEXTO"), true, true, 1, QStringLiteral("Sí o no"), 0, 0,
                           true, false, false, false, QString(), QString());
        // Of all the values passed, only the tool tip may reach the box; a format or length would
        // add entries to the log.
        QCOMPARE(w.custom->log, QStringList{QStringLiteral("strToolTipText=Sí o no")});

        InicializarControl(w.cbo, QStringLiteral("COMBO"), QString(), QString(), true, false, 2,
                           QStringLiteral("Provincia"), 0, 0, true, false, false, false, QString(),
                           QString());
        QCOMPARE(w.cbo->toolTip(), QStringLiteral("Provincia"));
        QVERIFY(rec->messages().empty());

        // A control without the property: the step's failure box, the next steps still run.
        InicializarControl(w.lbl, QStringLiteral("TEXTBOX"), QStringLiteral("DER"), QString(), true,
                           false, 8, QStringLiteral("Etiqueta"), 0, 0, true, false, false, false,
                           QString(), QString());
        // A QLabel has no maxLength but does have an alignment and a tool tip, so exactly one step
        // fails.
        QCOMPARE(rec->titles(), QStringList{QStringLiteral("Inicializar Control")});
        QCOMPARE(w.lbl->toolTip(), QStringLiteral("Etiqueta"));
        QVERIFY(w.lbl->alignment() & Qt::AlignRight);
    }
};

// The .moc file is included below because classes with Q_OBJECT are defined in this .cpp and not
// in a header.
QZ_REGISTER_TEST(tst_B_Controles)
#include "tst_B_Controles.moc"
